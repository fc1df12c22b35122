#pragma once

// The quick hotbar search held open with Tab: the typed text filters the items
// carried, the matches sit on a ring of up to eight tiles, and releasing Tab
// puts the pointed one into the selected hotbar slot.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class HudRenderer;
class Inventory;
class Texture;

struct QuickInventoryChoice {
    uint16_t item = 0;
    int count = 0;    // over every merged stack
    int priority = 0; // the best location rank; lower is better
};

struct QuickHotbarSearchState {
    bool active = false;
    std::string query;
    glm::vec2 aim{0.0f, -92.0f};
    int selected = 0;
    int firstVisible = 0;
    std::vector<QuickInventoryChoice> choices;
    std::string equippedName;
    double equippedUntil = 0.0;
};

// The ranked matches of the query (any case) among the carried stacks.
std::vector<QuickInventoryChoice> quickInventoryChoices(const Inventory& inventory, const std::string& query);
// The window of at most eight choices starting at firstVisible (clamped).
std::vector<QuickInventoryChoice> quickVisibleChoices(const QuickHotbarSearchState& state);
void quickUpdateSelectionFromAim(QuickHotbarSearchState& state);
// The item's name upper-cased with spaces for underscores.
std::string quickPrettyItemName(uint16_t item);

void refreshQuickSearch(QuickHotbarSearchState& state, const Inventory& inventory);
// With equip set, moves the selected item into the selected hotbar slot and
// starts the banner; then resets the state. True when an item was equipped
// (the caller plays the confirm cue).
bool closeQuickSearch(QuickHotbarSearchState& state, Inventory& inventory, double now, bool equip);

// Draws the open overlay, or the equipped banner while it lasts.
void renderQuickHotbarSearch(HudRenderer& hud, const Texture& items, const QuickHotbarSearchState& state, double now);

} // namespace tevak2
