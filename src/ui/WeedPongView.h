#pragma once

// The pong match's overlay.

namespace tevak2 {

class HudRenderer;
struct WeedPongState;

// Draws the match while it is active.
void renderWeedPong(HudRenderer& hud, const WeedPongState& state);

} // namespace tevak2
