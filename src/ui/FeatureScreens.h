#pragma once

// The small feature screens over play: villager trade, stats, achievements,
// the adventure journal and the cat creator, and the World Cup match. Declared
// with no effect until the feature screens land: none of them ever opens.

#include "game/progression/AdventureJournal.h"
#include "ui/JorvTuningWheel.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace tevak2 {

class Inventory;
struct Input;
struct ItemStack;
class HudRenderer;
struct Player;
class Texture;

class VillagerTradeScreen {
public:
    // One pass of the open screen; true when a trade completed.
    bool update(glm::vec2 pointer, glm::vec2 screen, bool leftClick, Inventory& inventory);
    bool isOpen() const;
    // Opens the trades of one villager (its family id, else its net id) at the
    // village's reputation and prosperity.
    void open(uint32_t villager, int32_t reputation, int32_t prosperity);
    void close();
    // The village project of the screen's villager, -1 for none.
    int32_t project() const;
    void render(HudRenderer& hud, const Texture& items);
};

class StatsScreen {
public:
    bool isOpen() const;
    void open();
    void close();
    void render(HudRenderer& hud, Player& player, const std::string& hint);
};

class AchievementsScreen {
public:
    bool isOpen() const;
    void open(int32_t page);
    void close();
    void previousPage();
    void nextPage();
    // bits, bitsHigh: the world's achievement words; hint closes the footer.
    void render(HudRenderer& hud, const Texture& blocks, uint64_t bits, uint64_t bitsHigh, const std::string& hint);
};

// What the journal asks of the game after a pass: one-shot requests.
struct JournalRequests {
    int32_t pinQuest = -1; // a quest whose pin is toggled
    bool pageChosen = false;
    bool claimHiatusShard = false;
};

// The quest the journal tracks next.
struct AdventureQuest {
    int32_t id = -1;
};
AdventureQuest nextAdventureStep(AdventureJournalState&, AdventureContext&);
// A quest's title and the number of its objectives.
struct AdventureQuestDef {
    const char* title = "";
    int32_t objectives = 0;
};
AdventureQuestDef adventureQuestDef(const AdventureQuest&);
bool adventureQuestComplete(const AdventureJournalState&, const AdventureQuest&);
bool adventureObjectiveDone(const AdventureJournalState&, const AdventureContext&, const AdventureQuest&, int);
// The objective's text with its progress, "" when the quest has no such objective.
std::string adventureObjectiveCount(const AdventureContext&, const AdventureQuest&, int);
// How to go on with a quest in a dimension.
std::string adventureHowLine(const AdventureQuest&, int32_t dim);
int adventureShardsSecured(const AdventureContext&);
// Where a quest leads: a kind (0 none), its dimension and its place.
struct AdventureTarget {
    int32_t kind = 0;
    int32_t dim = 0;
    glm::vec3 pos{0.0f};
};
AdventureTarget adventureTrackingTarget(const AdventureQuest&);

class AdventureJournalScreen {
public:
    bool isOpen() const;
    void open(const AdventureQuest& quest);
    void close();
    void update(Input& input, HudRenderer& hud, glm::vec2 pointer, const std::vector<uint8_t>& pinned);
    // The requests of the last update, cleared.
    JournalRequests takeRequests();
    void render(HudRenderer& hud, const Texture& items, AdventureJournalState& state, AdventureContext& context);
};

class CatCreatorScreen {
public:
    bool isOpen() const;
    // Opens on the held stack and the inventory; it never opens until the cats land.
    void open(const ItemStack& held, Inventory& inventory);
    void close();
    // One pass of the screen's input; bit 0 a tick, bit 1 the closing chime.
    int update(Input& input, GLFWwindow* window, glm::vec2 pointer, glm::vec2 screenSize);
    void render(HudRenderer& hud, const Texture& items);
};

// The World Cup match: 1 won, 2 lost, 3 forfeited, 0 still running.
class WorldCupMatch {
public:
    bool active() const;
    int32_t update(bool kick, bool secondary, float dt, glm::vec2 move);
    void start();
    void stop();
    void render(HudRenderer& hud);
};

} // namespace tevak2
