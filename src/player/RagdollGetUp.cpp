/*
 * Gets the fallen body back on its feet. While the key is held, holdGetUpKey counts getUpHold up
 * and lets applyGetUpDrive steer each body's velocity towards a pose that goes from crouching to
 * standing. Letting go too early calls applyGetUpFailImpulse, which throws the body back. recover
 * ends the ragdoll itself: it picks a free spot through standingFeet and gives position, velocity
 * and view back to the player. The drive and the impulse change velocities only, never positions.
 */
#include "player/PlayerRagdoll.h"

#include "entity/Player.h"
#include "player/RagdollMath.h"
#include "util/AABB.h"
#include "collision/Physics.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace ragdoll;

namespace {

// A failed attempt knocks back only after a real try.
constexpr float kFailMinHold = 0.12f;
constexpr float kMinRecoverAge = 0.65f;
constexpr float kMaxStandUpSpeed = 8.0f;

struct PoseRow {
    glm::vec3 crouch; // offsets above the floor in the hold's facing frame, at scale 1
    glm::vec3 standing;
    glm::quat crouchTurn; // in the body's own frame, after the facing
};

// glm's constructor takes w first, so the cosine leads. The inputs belong to half the angle:
// 0.17364818 is the sine of 10 degrees and gives a turn of 20.
glm::quat rotX(float sinHalf, float cosHalf) { return {cosHalf, sinHalf, 0.0f, 0.0f}; }
glm::quat rotZ(float sinHalf, float cosHalf) { return {cosHalf, 0.0f, 0.0f, sinHalf}; }

// Half-angle sines and cosines of 20, 44, 78, 102 and 16 degrees.
const PoseRow kPose[kRagdollParts] = {
    {{0.0f, 1.04f, 0.28f}, {0.0f, 1.575f, 0.0f}, rotX(0.17364818f, 0.9848077f)},
    {{0.0f, 0.58f, 0.12f}, {0.0f, 1.0125f, 0.0f}, rotX(0.37460658f, 0.92718387f)},
    {{-0.32f, 0.34f, 0.42f}, {-0.225f, 0.675f, 0.0f},
     rotX(0.7771459f, 0.62932044f) * rotZ(-0.1391731f, 0.99026805f)},
    {{0.32f, 0.34f, 0.42f}, {0.225f, 0.675f, 0.0f}, rotX(0.7771459f, 0.62932044f) * rotZ(0.1391731f, 0.99026805f)},
    {{-0.14f, 0.26f, -0.24f}, {-0.1125f, 0.3375f, 0.0f}, rotX(0.62932044f, 0.7771459f)},
    {{0.14f, 0.26f, -0.24f}, {0.1125f, 0.3375f, 0.0f}, rotX(0.62932044f, 0.7771459f)},
};

// Shortest-arc interpolation; a plain normalised blend when the two nearly agree.
glm::quat slerpShortest(const glm::quat& a, glm::quat b, float t)
{
    float c = glm::dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way.
    if (c < 0.0f) {
        b = -b;
        c = -c;
    }
    // Here the sine of the angle is almost zero, and the division below would blow up.
    if (c > 0.9999999f)
        return normalizeOrIdentity(a * (1.0f - t) + b * t);
    const float angle = std::acos(std::min(c, 1.0f));
    const float s = std::sin(angle);
    return normalizeOrIdentity(a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s));
}

// The rotation vector (axis times angle) that turns from onto to.
glm::vec3 rotationError(const glm::quat& from, const glm::quat& to)
{
    // With the inverse on the right, the error is in world axes, like angularVelocity.
    glm::quat e = to * glm::inverse(from);
    // Picks the form that turns by at most 180 degrees, so a body never goes the long way round.
    if (e.w < 0.0f)
        e = -e;
    const glm::vec3 v(e.x, e.y, e.z);
    const float len = glm::length(v);
    if (len < 1e-6f)
        return glm::vec3(0.0f);
    return v / len * (2.0f * std::atan2(len, e.w));
}

} // namespace

void PlayerRagdoll::holdGetUpKey(bool held, float d, float s, const glm::vec3& facing)
{
    if (!held) {
        // The small margin keeps rounding in the summed frame times from turning a finished hold
        // into a failed one. The impulse reads getUpHold and getUpFacing, so it must come before
        // the reset below.
        if (getUpHolding && getUpHold > kFailMinHold && getUpHold + 0.0001f < kGetUpSeconds)
            applyGetUpFailImpulse(s);
        getUpHold = 0.0f;
        getUpHolding = false;
        return;
    }
    // Heading and anchor are fixed on the first held frame, so the target does not wander with the
    // body it pulls.
    if (!getUpHolding) {
        const Body& torso = bodies[kTorso];
        const glm::vec3 forward = torso.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        glm::vec3 h(forward.x, 0.0f, forward.z);
        // A torso lying on its back or face points its front up or down, within about 4.6 degrees
        // of vertical here, and gives no usable heading.
        if (glm::length(h) < 0.08f)
            h = glm::vec3(facing.x, 0.0f, facing.z);
        h = normalizeOr(h, glm::vec3(0.0f, 0.0f, 1.0f));
        // Angle about +y that takes +z onto h: 0 for +z, 90 degrees for +x.
        getUpFacing = glm::angleAxis(std::atan2(h.x, h.z), glm::vec3(0.0f, 1.0f, 0.0f));
        getUpAnchor = glm::vec3(torso.center.x, 0.0f, torso.center.z);
    }
    getUpHold += d;
    getUpHolding = true;
    applyGetUpDrive(d, s);
}

void PlayerRagdoll::applyGetUpDrive(float dt, float s)
{
    const float p = std::min(getUpHold / kGetUpSeconds, 1.0f);
    // The first 2 percent of the hold have no effect. The negated comparison also turns away a NaN
    // dt.
    if (getUpHold <= 0.0f || !(dt > 0.0f) || p <= 0.02f)
        return;
    // Smoothstep, with a gentle start and end: p = 0.25 gives about 0.16, and p = 0.5 gives 0.5.
    const float e = p * p * (3.0f - 2.0f * p);
    // Velocity kept per step. It is 1 at the start, so nothing is damped, and 0.9 per sixtieth of
    // a second at the end, which settles the body into its pose.
    const float t = std::pow(0.9f, 60.0f * dt * e) * e + (1.0f - e);
    // The pull grows from 15.2 to 38 over the hold.
    const float gain = (0.4f + 0.6f * e) * 38.0f;
    const float k = gain * dt;
    const float kUp = 0.85f * k;
    const float j = gain * (0.62f + 0.22f * (1.0f - e)) * dt;

    // The floor is estimated from the lowest body centre, without asking the world, and is found
    // again on every step.
    float floorY = bodies[0].center.y - 0.18f * s;
    for (const Body& b : bodies)
        floorY = std::min(floorY, b.center.y - 0.18f * s);
    const glm::vec3 base(getUpAnchor.x, floorY, getUpAnchor.z);

    for (int i = 0; i < kRagdollParts; ++i) {
        Body& b = bodies[static_cast<size_t>(i)];
        const PoseRow& row = kPose[i];
        const glm::vec3 target = base + getUpFacing * (((1.0f - e) * row.crouch + e * row.standing) * s);
        const glm::vec3 d = target - b.center;
        b.velocity.x = t * (b.velocity.x + k * d.x);
        b.velocity.z = t * (b.velocity.z + k * d.z);
        // Upward pull is 1.85 times the sideways pull; downward pull gets no extra.
        b.velocity.y = t * (b.velocity.y + k * d.y + (d.y > 0.0f ? kUp * d.y : 0.0f));
        const glm::quat aim = slerpShortest(getUpFacing * row.crouchTurn, getUpFacing, e);
        b.angularVelocity = t * (b.angularVelocity + j * rotationError(b.rotation, aim));
    }
}

void PlayerRagdoll::applyGetUpFailImpulse(float s)
{
    // Here kFailMinHold is the lowest fraction of the hold, while holdGetUpKey uses it as seconds.
    // Half a hold gives p = 0.5 and throws the torso back at 1.3 and down at 0.55.
    const float p = std::clamp(getUpHold / kGetUpSeconds, kFailMinHold, 1.0f);
    const glm::vec3 f = getUpFacing * glm::vec3(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < kRagdollParts; ++i) {
        Body& b = bodies[static_cast<size_t>(i)];
        if (i == kTorso) {
            b.velocity += -2.6f * p * f + glm::vec3(0.0f, -1.1f * p, 0.0f);
            b.angularVelocity += glm::vec3(4.4f + 3.6f * p, 0.55f, 2.1f * p) * s;
            continue;
        }
        b.velocity += -1.1f * p * f + glm::vec3(0.0f, -0.45f * p, 0.0f);
        // The head spins with the right limbs; the left ones get mirrored y and z spin, so the
        // body twists apart.
        const bool right = i == static_cast<int>(RagdollPart::Head) || i == static_cast<int>(RagdollPart::RightArm) ||
                           i == static_cast<int>(RagdollPart::RightLeg);
        b.angularVelocity += right ? glm::vec3(2.4f * p, 1.8f * p, 2.4f * p) : glm::vec3(2.4f * p, -1.8f * p, -2.4f * p);
    }
}

std::optional<glm::vec3> PlayerRagdoll::standingFeet(const World& world, const Player& p) const
{
    const Body& torso = bodies[kTorso];
    const float s = p.modeScale();
    // Starts from the torso's height, so a lying body begins with feet below the ground and the
    // search works upwards.
    const float foot = torso.center.y - 0.95f * s;
    const float width = 0.6f * s * p.attributes.get(AttributeId::Width);
    const float height = (p.crawling ? 0.8f : 1.8f) * s * p.attributes.get(AttributeId::Height);
    // Tries 17 heights, from 0 to 4 units up in steps of 0.25. The lowest free one wins, and x and
    // z never change.
    for (int k = 0; k <= 16; ++k) {
        const glm::vec3 trial(torso.center.x, foot + 0.25f * static_cast<float>(k), torso.center.z);
        if (!Physics::boxCollides(world, AABB::fromFeet(trial, glm::vec3(width, height, width))))
            return trial;
    }
    return std::nullopt;
}

void PlayerRagdoll::recover(const World& world, Player& p)
{
    if (!isActive || age < kMinRecoverAge)
        return;
    const Body& torso = bodies[kTorso];
    const glm::vec3 feet = standingFeet(world, p).value_or(launchPosition);
    glm::vec3 v = torso.velocity;
    // Downward speed is dropped; speed above 8 is then scaled down with its direction kept, so 16
    // is halved.
    v.y = std::max(v.y, 0.0f);
    const float speed = glm::length(v);
    if (speed > kMaxStandUpSpeed)
        v *= kMaxStandUpSpeed / speed;
    const glm::vec3 forward = torso.rotation * glm::vec3(0.0f, 0.0f, 1.0f);

    isActive = false;
    fromImpact = false;
    isSoftbody = false;
    getUpHold = 0.0f;
    getUpHolding = false;

    p.ragdolled = false;
    p.pos = feet;
    p.vel = v;
    p.onGround = false;
    // Fall height counts from the new feet, not from wherever the tumble began.
    p.fallStartY = feet.y;
    p.fallDamageNegated = true; // the landing after getting up deals no damage
    p.camera.worldUp = glm::vec3(0.0f, 1.0f, 0.0f);
    p.camera.pos = p.pos + glm::vec3(0.0f, p.eyeHeight, 0.0f);

    // The view turns to where the body faced.
    glm::vec3 g(forward.x, 0.0f, forward.z);
    // With the torso facing straight up or down, the head's direction from the last refreshPose is
    // used, then -z. After both tests g is long enough to normalise.
    if (glm::length(g) < 0.08f)
        g = glm::vec3(p.ragdollFront.x, 0.0f, p.ragdollFront.z);
    if (glm::length(g) < 0.08f)
        g = glm::vec3(0.0f, 0.0f, -1.0f);
    g = glm::normalize(g);
    p.camera.lookAt(p.camera.pos + g);
    p.camera.pitch = std::clamp(p.camera.pitch, -18.0f, 12.0f);
}

} // namespace tevak2
