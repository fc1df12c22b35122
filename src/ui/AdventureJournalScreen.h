#pragma once

// The adventure journal screen. Declared with no effect until the feature
// screens land: it never opens.

#include "game/progression/AdventureJournal.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct Input;
class HudRenderer;
class Texture;

// What the journal asks of the game after a pass: one-shot requests.
struct JournalRequests {
    int32_t pinQuest = -1; // a quest whose pin is toggled
    bool pageChosen = false;
    bool claimHiatusShard = false;
};

class AdventureJournalScreen {
public:
    bool isOpen() const;
    void open(AdventureQuest quest);
    void close();
    void update(Input& input, HudRenderer& hud, glm::vec2 pointer, const std::vector<uint8_t>& pinned);
    // The requests of the last update, cleared.
    JournalRequests takeRequests();
    void render(HudRenderer& hud, const Texture& items, AdventureJournalState& state, AdventureContext& context);
};

} // namespace tevak2
