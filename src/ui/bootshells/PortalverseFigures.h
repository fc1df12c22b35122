#pragma once

// The portalverse cold open's drawn pieces: the swirling portal and the two
// adventurers.

namespace tevak2 {

class HudRenderer;

namespace portalverse {

void portal(HudRenderer& hud, float cx, float cy, float rx, float ry, float spin, float open, float alpha);
// pose 1 standing, 2 holding the portal device; facing +1 or -1.
void adventurer(HudRenderer& hud, float x, float hipY, float height, float facing, int pose, float alpha, bool tall);

} // namespace portalverse
} // namespace tevak2
