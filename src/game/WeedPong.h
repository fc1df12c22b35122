#pragma once

// "ULTRA FUN PONG", the one-point pong match of the Weed altar, played in an
// overlay over the world: the player's paddle left, the computer's right.
// ui/WeedPongView.h draws it.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Input;

struct WeedPongState {
    bool active = false;
    bool challenge = false;   // the altar's second challenge
    bool altarLinked = false; // set with challenge; the reward needs both
    glm::ivec3 altar{0};
    float playerY = 0.5f; // paddle centres, 0..1 of the court height
    float cpuY = 0.5f;
    glm::vec2 ball{0.5f};
    glm::vec2 ballVel{0.58f, 0.31f}; // court units per second
};

// 1 the player scored (the match ends), 2 the player quit, 0 still running.
// Takes the frame's typed text and key edits so they reach nothing else.
int32_t weedPongUpdate(WeedPongState& state, Input& input, float dt);

// A new match at an altar, as its challenge or as freeplay.
void startWeedPong(WeedPongState& state, const glm::ivec3& altar, bool challenge);

} // namespace tevak2
