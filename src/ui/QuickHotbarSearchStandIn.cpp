// No-op bodies of the quick hotbar search until it lands with the in-game
// overlays; closing still resets the state.

#include "ui/QuickHotbarSearch.h"

namespace tevak2 {

void refreshQuickSearch(QuickHotbarSearchState& state, Inventory& inventory) {}

void closeQuickSearch(QuickHotbarSearchState& state, Inventory& inventory, double now, bool equip)
{
    state.active = false;
    state.query.clear();
    state.choices.clear();
    state.aim = {0.0f, -92.0f};
    state.selected = 0;
    state.firstVisible = 0;
}

void renderQuickHotbarSearch(HudRenderer& hud, const Texture& items, QuickHotbarSearchState& state, double now) {}

} // namespace tevak2
