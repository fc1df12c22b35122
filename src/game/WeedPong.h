#pragma once

// The pong mini-game of the altar. Declared with no effect until it lands: it
// never runs.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class HudRenderer;
struct Input;

struct WeedPongState {
    bool active = false;
    bool altarChallenge = false;
    glm::ivec3 altar{0}; // the altar of the challenge
};

// 1 won, 2 abandoned, 0 still running.
int32_t weedPongUpdate(WeedPongState& state, Input& input, float dt);

// Starts a match at an altar, as its challenge or as freeplay. Declared with no
// effect until the game lands: no match starts.
void startWeedPong(WeedPongState& state, const glm::ivec3& altar, bool challenge);

// Draws the match while it is active.
void renderWeedPong(HudRenderer& hud, WeedPongState& state);

} // namespace tevak2
