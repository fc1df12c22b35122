#pragma once

// The quick hotbar search held open with Tab. Declared with no effect until the
// search lands with the in-game overlays: it finds nothing and equips nothing.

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
    int count = 0;
    int priority = 0;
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

void refreshQuickSearch(QuickHotbarSearchState& state, Inventory& inventory);
// Commits the selection with equip set, then resets the state.
void closeQuickSearch(QuickHotbarSearchState& state, Inventory& inventory, double now, bool equip);

// Draws the open overlay or the equipped banner; nothing until the search lands.
void renderQuickHotbarSearch(HudRenderer& hud, const Texture& items, QuickHotbarSearchState& state, double now);

} // namespace tevak2
