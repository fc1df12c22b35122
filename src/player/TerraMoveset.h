#pragma once

// The Terra mode's movement: a wish direction accelerates the body toward a
// wish speed against friction with a stop speed; the air only adds speed
// along the wish up to a small cap (so turning while strafing gains speed);
// a held jump hops again on landing without friction on that tick; a duck
// key shrinks the hull; water is swum in three dimensions; and a body that
// meets a stair ramp in the air, or faster than it could run, slides along it.
// A plain value member of the controller. Main thread only.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tevak2 {

namespace Physics {
struct MoveContext;
}

class World;
struct Player;

struct TerraInput {
    glm::vec2 move{0.0f}; // x strafe (right positive), y forward
    float cameraYawDeg = 0.0f;
    bool jumpHeld = false;
    bool jumpPressed = false;
    bool duckHeld = false;
    bool sprintHeld = false;
    float surfaceFriction = 1.0f;
    float surfaceAccel = 1.0f;
    float surfaceSpeed = 1.0f;
    // The holes and portal record the body's moves pass through; null: the plain world.
    const Physics::MoveContext* moves = nullptr;
};

struct TerraStepOut {
    bool jumped = false;
    bool landed = false;
    float fallDistance = 0.0f;
    bool ducked = false;
    bool surfing = false;
    bool inLiquid = false;
    glm::vec3 velocity{0.0f}; // after acceleration and gravity, before collisions
};

struct TerraMoveset {
    static constexpr float kMaxSpeed = 6.25f;
    static constexpr float kSprintSpeed = 8.0f;
    static constexpr float kJump = 6.7082037f; // rises 1.125 blocks under gravity 20

    bool ducked = false;
    bool surfing = false;
    bool onGround = true;
    float speed = 0.0f;
    float peakY = 0.0f; // the reference of a fall
    float coyoteTimer = 0.0f;

    static glm::vec3 accelerate(glm::vec3 vel, glm::vec3 wishDir, float wishSpeed, float accel, float dt);
    static glm::vec3 airAccelerate(glm::vec3 vel, glm::vec3 wishDir, float wishSpeed, float accel, float dt);
    static glm::vec3 applyFriction(glm::vec3 vel, float friction, float stopSpeed, float dt);
    static glm::vec3 clipVelocity(glm::vec3 vel, glm::vec3 normal, float overbounce);
    // A stair under, at or just ahead of the feet, and the normal of its ramp.
    static bool rampNormal(const World& world, const glm::vec3& feet, const glm::vec3& size, const glm::vec3& vel,
                           glm::vec3& normal);

    void reset() { *this = TerraMoveset{}; }
    // Another step moves the body this frame.
    void park()
    {
        ducked = false;
        surfing = false;
    }
    glm::vec3 wishDir(const TerraInput& in) const;
    bool applyDuck(Player& p, World& world, bool duck);
    TerraStepOut update(Player& p, World& world, const TerraInput& in, float dt, float gravity);
};

} // namespace tevak2
