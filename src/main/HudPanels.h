#pragma once

// The small panels of the HUD frame over the world: the hotbar's motion, the
// compass lines, the burning and liquid overlays, the held item's name, the
// portal placement banner and the ragdoll prompt. Main thread only.

#include <glm/vec3.hpp>

#include <string>

namespace tevak2 {

struct Session;

struct HudPanelState {
    int lastSlot = -1;
    double slotChangedAt = -1e9; // the held item's name shows for 2 s after
};

// "S", "N", then "E" or "W" for offsets beyond 2 blocks (z grows south); "HERE" when both are within.
std::string deathDirection(float dx, float dz);
// "LAST DEATH %s  D %d  XYZ %d %d %d" from the player's and the death's positions.
std::string lastDeathLine(const glm::vec3& player, const glm::vec3& death);
// The held item's display name: underscores shown as blanks, upper case.
std::string heldItemLabel(const char* name);
// The overlay colour and item-atlas tile while the eye is in that block.
struct LiquidOverlay {
    float r, g, b, a;
    int tile;
};
LiquidOverlay liquidOverlayFor(int block);

// Before the core HUD: the hotbar's eased selection.
void prepareHud(Session& s);
// After the core HUD, in their order.
void drawHudPanels(Session& s);

} // namespace tevak2
