/*
 * Moves the player's body one step at a time from a wish direction, with separate rules for
 * ground, air and liquid. update() settles duck and ground state first, then jump, then friction
 * and acceleration, and only then moves the box and corrects the velocity for steps, ramps and
 * walls. The ground flag, coyote timer and fall peak carry over between steps, so steps must run
 * in sequence or the state be reset. The result goes to the Player, while the returned
 * TerraStepOut reports jumps, landings and the velocity from before the collisions.
 */
#include "player/TerraMoveset.h"

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kDuckSpeed = 0.333333f;
constexpr float kDuckHeight = 0.55f;
constexpr float kGroundAccel = 10.0f;
constexpr float kFriction = 4.0f;
constexpr float kStopSpeed = 2.5f;
constexpr float kAirAccel = 100.0f;
constexpr float kAirCap = 0.75f;
constexpr float kSwimSpeed = 3.75f;
constexpr float kSwimAccel = 10.0f;
constexpr float kCoyote = 0.08f;
constexpr float kStepUp = 0.45f;
constexpr float kProbe = 0.02f;
// rampNormal() yields a y of 0.7071 or -0.7071, so this limit alone makes only the downward
// normals surf; upright ramps need the speed test with kSurfFactor.
constexpr float kRampLimit = 0.7f;
constexpr float kSurfFactor = 1.05f;
constexpr float kSprintFlag = 5.3125f;

bool isStairs(const World& w, const glm::ivec3& c)
{
    return BlockRegistry::get(w.getBlock(c.x, c.y, c.z)).shape == BlockShape::Stairs;
}

bool groundProbe(const Physics::MoveContext& w, const glm::vec3& feet, const glm::vec3& size)
{
    return Physics::boxCollides(w, AABB::fromFeet(feet - glm::vec3(0.0f, kProbe, 0.0f), size));
}

int floorInt(float v) { return static_cast<int>(std::floor(v)); }

} // namespace

glm::vec3 TerraMoveset::accelerate(glm::vec3 vel, glm::vec3 wishDir, float wishSpeed, float accel, float dt)
{
    const float len = glm::length(wishDir);
    if (wishSpeed <= 0.0f || dt <= 0.0f || len < 0.00001f)
        return vel;
    const glm::vec3 d = wishDir / len;
    // Only the speed along the wish is compared with the target, so sideways speed is neither
    // counted nor removed. With wish speed 6.25, accel 10 and dt 0.05 a step adds at most 3.125.
    float add = wishSpeed - glm::dot(vel, d);
    if (add <= 0.0f)
        return vel;
    add = std::min(add, accel * dt * wishSpeed);
    return vel + d * add;
}

glm::vec3 TerraMoveset::airAccelerate(glm::vec3 vel, glm::vec3 wishDir, float wishSpeed, float accel, float dt)
{
    const float len = glm::length(wishDir);
    if (wishSpeed <= 0.0f || dt <= 0.0f || len < 0.00001f)
        return vel;
    const glm::vec3 d = wishDir / len;
    // The cap limits the speed along the wish, while the step below still scales with the full
    // wish speed. Flying at 8 along x and wishing along z adds up to 0.75 on z, for a total of
    // about 8.04; wishing along x adds nothing.
    float add = std::min(wishSpeed, kAirCap) - glm::dot(vel, d);
    if (add <= 0.0f)
        return vel;
    add = std::min(add, accel * dt * wishSpeed);
    return vel + d * add;
}

glm::vec3 TerraMoveset::applyFriction(glm::vec3 vel, float friction, float stopSpeed, float dt)
{
    const float s = glm::length(vel);
    if (s < 0.025f)
        return glm::vec3(0.0f);
    // Below stopSpeed the loss stays constant, so the body really stops instead of creeping. With
    // friction 4, stop speed 2.5 and dt 0.05, a speed of 6.25 drops to 5 and a speed of 1 drops to
    // 0.5.
    return vel * (std::max(s - std::max(s, stopSpeed) * friction * dt, 0.0f) / s);
}

glm::vec3 TerraMoveset::clipVelocity(glm::vec3 vel, glm::vec3 normal, float overbounce)
{
    const float len = glm::length(normal);
    if (len < 0.00001f)
        return vel;
    const glm::vec3 n = normal / len;
    float b = glm::dot(vel, n);
    // With an overbounce of 1 both cases remove the whole normal part, also when the body is
    // leaving the surface. The second pass below takes out what rounding leaves pointing inward.
    b = b < 0.0f ? b * overbounce : b / std::max(overbounce, 0.0001f);
    glm::vec3 r = vel - n * b;
    const float back = glm::dot(r, n);
    if (back < 0.0f)
        r -= n * back;
    return r;
}

bool TerraMoveset::rampNormal(const World& world, const glm::vec3& feet, const glm::vec3& size, const glm::vec3& vel,
                              glm::vec3& normal)
{
    // Four cells are tried in order: just under the feet, the one above it, then the same pair
    // 0.55 ahead along the motion. The last two need a horizontal speed above 0.05 to have a
    // direction.
    const int y = floorInt(feet.y - 0.15f);
    glm::ivec3 cell(floorInt(feet.x), y, floorInt(feet.z));
    bool found = isStairs(world, cell);
    if (!found) {
        ++cell.y;
        found = isStairs(world, cell);
    }
    const float h = std::sqrt(vel.x * vel.x + vel.z * vel.z);
    if (!found && h > 0.05f) {
        const float ux = vel.x / h;
        const float uz = vel.z / h;
        cell = {floorInt(feet.x + 0.55f * ux), y, floorInt(feet.z + 0.55f * uz)};
        found = isStairs(world, cell);
        if (!found) {
            ++cell.y;
            found = isStairs(world, cell);
        }
    }
    if (!found)
        return false;
    const uint8_t state = world.getBlockState(cell.x, cell.y, cell.z);
    // Bit 2 of the state turns the ramp over, so its normal points down; the low two bits choose
    // which way it leans.
    const float u = (state & 4) ? -1.0f : 1.0f;
    glm::vec3 n;
    switch (state & 3) {
    case 0: n = {0.0f, u, -u}; break;
    case 1: n = {u, u, 0.0f}; break;
    case 2: n = {0.0f, u, u}; break;
    default: n = {-u, u, 0.0f}; break;
    }
    normal = glm::normalize(n);
    return true;
}

glm::vec3 TerraMoveset::wishDir(const TerraInput& in) const
{
    const float t = in.cameraYawDeg * 0.017453292f;
    const float c = std::cos(t);
    const float s = std::sin(t);
    glm::vec3 d(in.move.y * c - in.move.x * s, 0.0f, in.move.y * s + in.move.x * c);
    const float len = glm::length(d);
    return len > 1.0f ? d / len : d;
}

bool TerraMoveset::applyDuck(Player& p, World& world, bool duck)
{
    const glm::vec3 full = p.modeBodySize();
    const glm::vec3 small(full.x, full.y * kDuckHeight, full.z);
    // A released key does not stand the body up while the full-height box would collide, so it
    // stays ducked under a low ceiling.
    ducked = duck || Physics::boxCollides(world, AABB::fromFeet(p.pos, full));
    p.size = ducked ? small : full;
    p.sneaking = ducked;
    return ducked;
}

TerraStepOut TerraMoveset::update(Player& p, World& world, const TerraInput& in, float dtIn, float gravity)
{
    TerraStepOut out;
    const float dt = std::clamp(dtIn, 0.0f, 0.05f);
    if (dt <= 0.0f)
        return out;
    glm::vec3 v = p.vel;
    const Physics::MoveContext moves = in.moves ? *in.moves : Physics::MoveContext(world);
    p.flying = false;
    p.inLiquid = Physics::boxInLiquid(world, p.pos, p.size);
    out.inLiquid = p.inLiquid;
    out.ducked = applyDuck(p, world, in.duckHeld);

    const bool sprint = in.sprintHeld && !ducked;
    const float maxSpeed = (sprint ? kSprintSpeed : kMaxSpeed) * (ducked ? kDuckSpeed : 1.0f) *
                           p.movementSpeedMultiplier(sprint) * p.movementScale();
    const float w = std::max(in.surfaceSpeed, 0.05f) * maxSpeed;

    // Taken before the probe below, so a body that the probe puts on the ground in this step still
    // counts as landing.
    const bool wasOnGround = onGround;
    if (!onGround && v.y <= 0.0f && groundProbe(moves, p.pos, p.size)) {
        onGround = true;
        v.y = 0.0f;
    }
    bool jumpAllowed;
    if (onGround) {
        coyoteTimer = kCoyote;
        jumpAllowed = true;
    } else {
        // A jump stays possible shortly after leaving the ground. With dt 0.05 the first airborne
        // step has 0.03 s left and may jump, the second may not; a jump clears the timer so it
        // cannot repeat in the air.
        jumpAllowed = coyoteTimer - dt > 0.0f;
        coyoteTimer = std::max(coyoteTimer - dt, 0.0f);
    }
    if (jumpAllowed && !p.inLiquid && (in.jumpHeld || in.jumpPressed)) {
        v.y = kJump * p.jumpVelocityScale();
        onGround = false;
        coyoteTimer = 0.0f;
        out.jumped = true;
        peakY = p.pos.y;
    }

    // A gravity of 30 becomes 20 here, the value kJump is matched to; zero or less falls back to
    // 20.
    const float g = gravity > 0.0f ? gravity * 20.0f / 30.0f : 20.0f;
    const glm::vec3 d = wishDir(in);
    const float m = glm::length(d);
    if (p.inLiquid) {
        glm::vec3 swim = d;
        if (in.jumpHeld)
            swim.y += 1.0f;
        if (in.duckHeld)
            swim.y -= 1.0f;
        const float len = glm::length(swim);
        if (len > 1.0f)
            swim /= len;
        v = accelerate(v, swim, kSwimSpeed, kSwimAccel, dt);
        v.y = std::max(v.y - 0.35f * g * dt, -6.0f);
        if (in.jumpHeld)
            v.y = std::max(v.y, 3.6f);
        // The fall reference follows the body in liquid, so a drop into it leaves no height to
        // count later.
        peakY = p.pos.y;
    } else {
        // Letting go of jump while rising faster than 2 adds 35% more gravity, which makes a tap
        // hop lower than a hold.
        if (v.y > 2.0f && !in.jumpHeld)
            v.y -= 0.35f * g * dt;
        v.y = std::max(v.y - g * dt, -50.0f);
        glm::vec3 h(v.x, 0.0f, v.z);
        if (onGround && !out.jumped) {
            const float f = std::max(in.surfaceFriction, 0.0f);
            // Friction runs before acceleration, so a running body regains its loss within the
            // same step. The stop speed shrinks on slick ground but does not grow on sticky
            // ground.
            h = applyFriction(h, kFriction * f, kStopSpeed * std::min(f, 1.0f), dt);
            const float a = in.surfaceAccel > 0.0f ? in.surfaceAccel : 0.0f;
            if (m > 0.01f && w > 0.0f)
                h = accelerate(h, d, w, kGroundAccel * a, dt);
        } else if (m > 0.01f && w > 0.0f) {
            h = airAccelerate(h, d, w, kAirAccel, dt);
        }
        v.x = h.x;
        v.z = h.z;
    }

    out.velocity = v;
    const glm::vec3 before = p.pos;
    const glm::vec3 move = v * dt;
    MoveResult r = Physics::moveEntity(moves, p.pos, p.size, v, move);
    const glm::vec3 horizontal(move.x, 0.0f, move.z);
    // A blocked horizontal move is tried again from the starting position as a step up. Success
    // clears the hit flags, which keeps the wall branch below from clipping the speed.
    if (!r.onGround && (r.hitX || r.hitZ) && glm::length(horizontal) > 0.0001f) {
        glm::vec3 stepped;
        if (Physics::tryStepUp(world, before, p.size, horizontal, kStepUp * p.stepHeightScale(), stepped)) {
            p.pos = stepped;
            v.y = 0.0f;
            r.onGround = true;
            r.hitX = r.hitZ = false;
        }
    }

    surfing = false;
    const glm::vec3 vb = out.velocity;
    glm::vec3 n;
    if (rampNormal(world, p.pos, p.size, vb, n) && (r.hitX || r.hitY || r.hitZ || !onGround)) {
        // Clipping starts from the velocity before the collisions, so the speed along the surface
        // survives the hit.
        v = clipVelocity(vb, n, 1.0f);
        if (n.y < kRampLimit || std::sqrt(vb.x * vb.x + vb.z * vb.z) > kSurfFactor * w)
            surfing = true;
    } else if (!r.onGround && (r.hitX || r.hitZ)) {
        glm::vec3 wall(r.hitX ? (vb.x > 0.0f ? -1.0f : 1.0f) : 0.0f, 0.0f,
                       r.hitZ ? (vb.z > 0.0f ? -1.0f : 1.0f) : 0.0f);
        if (glm::length(wall) >= 0.0001f)
            v = clipVelocity(vb, glm::normalize(wall), 1.0f);
    }

    bool grounded;
    // Surfing wins over ground contact, so a sliding body is left airborne.
    if (surfing) {
        grounded = false;
    } else if (r.onGround) {
        grounded = true;
    } else if (v.y > 0.0f) {
        grounded = false;
    } else {
        grounded = groundProbe(moves, p.pos, p.size);
        if (grounded)
            v.y = std::max(v.y, 0.0f);
    }

    if (grounded) {
        onGround = true;
        p.onGround = true;
        if (!wasOnGround) {
            out.landed = true;
            out.fallDistance = std::max(peakY - p.pos.y, 0.0f);
        }
    } else {
        onGround = false;
        p.onGround = false;
        out.surfing = surfing;
        // Walking off an edge starts the peak here, while a jump or flight keeps the highest
        // point. A jump from y 64 that peaks at 65.125 and lands at 60 reports a fall of 5.125.
        if (wasOnGround && !out.jumped)
            peakY = p.pos.y;
        else
            peakY = std::max(peakY, p.pos.y);
    }
    p.vel = v;
    speed = std::sqrt(v.x * v.x + v.z * v.z);
    p.terraSpeed = speed;
    p.sprinting = !ducked && in.sprintHeld && speed > kSprintFlag;
    return out;
}

} // namespace tevak2
