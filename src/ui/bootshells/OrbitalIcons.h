#pragma once

// The four pictures of the orbital main menu's icons, drawn in units of L around
// their centre.

namespace tevak2 {

class HudRenderer;

namespace orbital {

// index 0 Play (a gamepad), 1 File (a memory unit), 2 Music (notes), 3 Settings (a clock).
void iconPicture(HudRenderer& hud, int index, float x, float y, float size, float alpha, float now);

} // namespace orbital
} // namespace tevak2
