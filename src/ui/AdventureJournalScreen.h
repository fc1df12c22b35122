#pragma once

// The full-screen adventure journal: chapter tabs, a pannable and zoomable
// graph of the chapter's quests, the selected quest's side panel, a pin
// button for the compass bar and a tracking bar.

#include "game/progression/AdventureJournal.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct Input;
class HudRenderer;
class Texture;

// A prerequisite line of the side panel: clicking it jumps to its quest.
struct AdventureJournalLink {
    float x = 0, y = 0, w = 0, h = 0;
    uint8_t quest = 0;
};

// Main thread only. The caller copies the world's pins in before update and
// takes pinRequest and trackRequest (resetting them to -1) afterwards.
struct AdventureJournalScreen {
    std::vector<AdventureJournalLink> links; // left by the last render
    bool shown = false;
    bool needsFit = true;
    bool dragging = false;
    int32_t trackRequest = -1; // 0 stop tracking, 1..4 a Target, -1 none
    int32_t pinRequest = -1;   // a quest to pin or unpin, -1 none
    std::vector<uint8_t> pins;
    uint64_t maxPins = 4;
    std::array<float, 4> pinButton{}; // x, y, w, h of the last render; w 0 before it
    uint8_t tracked = 0;
    bool trackable = false;
    int32_t page = 0;
    uint8_t selected = 0;
    uint8_t nextStep = kAdventureQuestCount;
    float zoom = 1.0f;
    glm::vec2 pan{0.0f};
    glm::vec2 mouse{0.0f};
    glm::vec2 dragFrom{0.0f};

    bool isOpen() const { return shown; }
    void close() { shown = false; }
    void open();
    // On quest q's chapter with q selected; COUNT keeps the page and selection.
    void open(AdventureQuest q);
    bool pinned(uint8_t q) const;
    void selectPage(int p);
    void turnPage(int delta);
    // x, y, w, h of the graph canvas on a HUD of that size.
    std::array<float, 4> canvas(glm::vec2 size) const;
    glm::vec2 position(uint8_t q) const;
    void fit(glm::vec2 size);
    void navigate(glm::vec2 direction);
    void update(Input& input, HudRenderer& hud, glm::vec2 mousePos);
    void render(HudRenderer& hud, const Texture& itemAtlas, const AdventureJournalState& state,
                const AdventureContext& context);
};

// Draws text word-wrapped to maxWidth from (x, y); the y below the last line.
float adventureJournalWrap(HudRenderer& hud, float x, float y, float maxWidth, float size, const glm::vec4& colour,
                           const std::string& text);

} // namespace tevak2
