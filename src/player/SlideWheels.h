#pragma once

// Two small motion models of the walking step, on horizontal velocities (x, z)
// in blocks per second: the crouch slide of a running player, and the rolling
// of skateboard and rollerblades with their steering in the air.

#include <glm/vec2.hpp>

namespace tevak2 {

namespace Slide {

// A slide never runs faster than this many times the sprint speed.
inline constexpr float kMaxFactor = 3.4f;

struct State {
    bool active = false;
    float time = 0.0f;       // since the slide started
    float cooldown = 0.0f;   // before a new slide may start; the walking step counts it down
    float uphillTime = 0.0f; // 0.35 after climbing; no early-jump bonus meanwhile
    glm::vec2 velocity{0.0f};
};

// sprint: the player's sprint speed.
void start(State& s, float vx, float vz, float sprint);
// False once the slide has ended (key released, 1.25 s, or slower than 0.75 x baseSpeed).
bool step(State& s, bool sneakHeld, bool onGround, float wishX, float wishZ, float baseSpeed, float dt);
// Adjusts the slide for a change dy of the feet height (negative = down).
void slope(State& s, float dy, float sprint);
// Ends the slide with a jump: the new horizontal velocity and the jump height factor.
glm::vec2 jumpOut(State& s, float sprint, float* jumpMultiplier);

} // namespace Slide

namespace Wheels {

struct Tuning {
    float speedFactor = 1.0f;
    float grip = 0.0f;  // rate toward the wish
    float coast = 0.0f; // decay rate without a wish
    float jumpFactor = 1.0f;
};

inline constexpr Tuning kSkateboard{2.1f, 2.6f, 0.3f, 1.18f};
inline constexpr Tuning kRollerblades{1.6f, 5.0f, 0.85f, 1.0f};
inline constexpr Tuning kNone{};

glm::vec2 step(const Tuning& t, glm::vec2 v, glm::vec2 wish, float speed, float dt);
// Turns v toward the wish keeping its speed.
glm::vec2 steerAirMomentum(glm::vec2 v, glm::vec2 wish, float dt);

} // namespace Wheels

} // namespace tevak2
