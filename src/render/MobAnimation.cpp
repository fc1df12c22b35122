/*
 * Derives a mob's walk, turn, head and grazing motion from how its position and yaw change between
 * frames. The poseFor method looks up the state stored for a mob, and animateMob moves that state
 * on to the present time and then computes a pose from it. The sweep drops the states of mobs that
 * are no longer drawn. A separate test tells which entities suit this kind of animation.
 */
#include "render/MobRenderer.h"

#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kAnimPi = 3.14159265f;
// The grazePose of a remote copy: the renderer decides whether it grazes.
constexpr uint8_t kHeadDipUnknown = 0xFF;

// Any real movement counts as at least 0.3, so a slow mob still visibly steps. With a moveSpeed of
// 2, a speed of 0.8 gives 0.5.
float gaitOf(float speed, float moveSpeed)
{
    return speed <= 0.12f ? 0.0f : std::clamp(speed / (0.8f * moveSpeed), 0.3f, 1.0f);
}

// Brings an angle into -180 up to but not including 180, so 190 becomes -170. The negative branch
// is needed because fmod keeps the sign of its input.
float wrapYaw(float x)
{
    const float r = std::fmod(x + 180.0f, 360.0f);
    return r < 0.0f ? r + 180.0f : r - 180.0f;
}

// A repeatable draw from 0 up to but not including 1: the same id, bucket and salt give the same
// number, so a choice holds for the whole bucket without being stored.
float bucketDraw(uint32_t id, uint32_t bucket, uint32_t salt)
{
    uint32_t x = (id * 0x9E3779B1u) ^ (bucket * 0x85EBCA6Bu - salt);
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    return static_cast<float>((x >> 12) ^ (x & 0xFFFFFFu)) / 16777216.0f;
}

float horizontal(const glm::vec3& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// The world's address goes into the upper half, so equal net ids in two worlds do not share a
// state.
uint64_t animationKey(const World& world, uint32_t netId)
{
    const uint64_t tag = static_cast<uint32_t>((reinterpret_cast<uintptr_t>(&world) / 16u) * 0x9E3779B1u);
    return tag << 32 | netId;
}

} // namespace

MobRenderer::MobPose MobRenderer::animateMob(MobAnim& s, const Entity& e, double now, float legLength,
                                             bool inLiquid)
{
    const EntityType t = canonicalEntityType(e.type);
    const MobDef& def = mobDef(t);
    const uint32_t looks = def.drawing.flags;
    const float ms = std::max(def.moveSpeed, 0.5f);
    const uint32_t id = e.netId;
    const float dt = static_cast<float>(now - s.lastTime);
    const float moved = horizontal(e.pos - s.lastPos);
    // A new or changed mob, a clock that ran backwards, a gap over 0.3 seconds or a jump over 4
    // units starts afresh, since smoothing across them would show a false sprint or spin. With dt
    // exactly zero neither branch runs, and a second draw at the same time reuses the state.
    if (!s.valid || s.type != static_cast<uint8_t>(t) || dt < 0.0f || dt > 0.3f || moved > 4.0f) {
        s = MobAnim{};
        s.valid = true;
        s.type = static_cast<uint8_t>(t);
        s.yaw = e.yaw;
        s.speed = std::min(horizontal(e.vel), 2.5f * ms);
        s.gait = gaitOf(s.speed, ms);
        s.phase = static_cast<float>(id % 628) * 0.01f;
        s.lastPos = e.pos;
        s.lastTime = now;
    } else if (dt > 0.0f) {
        s.lastPos = e.pos;
        s.lastTime = now;
        // The exponential form makes the smoothing independent of the frame rate. At 60 frames a
        // second each step closes about 21% of the gap.
        s.speed += (moved / dt - s.speed) * (1.0f - std::exp(-14.0f * dt));
        s.stillTime = s.speed < 0.45f && !inLiquid ? s.stillTime + dt : 0.0f;
        const float target = inLiquid ? 0.8f : gaitOf(s.speed, ms);
        s.gait += (target - s.gait) * (1.0f - std::exp(-(target > s.gait ? 12.0f : 8.0f) * dt));
        if (s.gait < 0.004f && target == 0.0f)
            s.gait = 0.0f;
        const float stride = legLength > 0.12f ? 2.0f * legLength : 0.24f;
        const float amp = s.gait < 0.3f ? 0.18f : 0.6f * s.gait;
        // The phase follows the distance covered, so the feet do not slide. With legs of 0.5 and a
        // gait of 1, moving 0.1 adds about 0.56 radians. The amplitude is at least 0.18, which
        // keeps the divisor above zero.
        const float advance = inLiquid ? 5.0f * dt : std::min(16.0f * dt, moved * kAnimPi / (stride * std::sin(amp)));
        s.phase = std::fmod(s.phase + advance, 4.0f * kAnimPi);
        const float diff = wrapYaw(e.yaw - s.yaw);
        // A difference of 90 degrees turns at 810 degrees a second. The step is later capped by
        // the difference itself, so the yaw cannot overshoot.
        const float step = std::max(std::clamp(9.0f * std::fabs(diff), 200.0f, 1440.0f) * dt, 0.0f);
        const float sign = diff > 0.0f ? 1.0f : diff < 0.0f ? -1.0f : 0.0f;
        s.yaw = wrapYaw(s.yaw + sign * std::min(step, std::fabs(diff)));
        float h = std::clamp(0.9f * diff, -45.0f, 45.0f);
        if (s.stillTime > 1.2f && s.graze < 0.3f && std::fabs(h) < 5.0f && e.alert <= 0.0f && !e.angry) {
            // Time is cut into spans of 2.3 seconds, shifted by id so that mobs do not all glance
            // at once.
            const uint32_t b = static_cast<uint32_t>(static_cast<double>(id % 97) * 0.37 + now / 2.3);
            if (bucketDraw(id, b, 900632889u) < 0.4f)
                h = (2.0f * bucketDraw(id, b ^ 0x5BD1E995u, 900632889u) - 1.0f) * 38.0f;
        }
        s.headYaw += (h - s.headYaw) * (1.0f - std::exp(-7.0f * dt));
        bool grazing = e.grazePose == 1;
        if (e.grazePose == kHeadDipUnknown && (looks & MobLookFlag::Grazes) != 0 && s.stillTime > 2.5f) {
            const uint32_t b = static_cast<uint32_t>(static_cast<double>(id % 89) * 0.41 + now / 6.5);
            grazing = bucketDraw(id, b, 483331806u) < 0.45f;
        }
        const float gt = grazing ? 1.0f : 0.0f;
        s.graze += (gt - s.graze) * (1.0f - std::exp(-(grazing ? 4.5f : 7.0f) * dt));
    }

    MobPose pose;
    const float g = s.gait, p = s.phase;
    const float v = static_cast<float>(id % 1021) * 0.618f;
    const float T = static_cast<float>(now);
    pose.yaw = s.yaw;
    pose.swing = g * 0.6f * std::sin(p) * (e.grandparent ? 0.7f : 1.0f);
    pose.bob = (0.5f + 0.5f * std::sin(1.9f * T + v)) * 0.012f * (0.35f + 0.65f * (1.0f - g)) +
               g * std::fabs(std::sin(p)) * 0.018f;
    pose.hop = (looks & MobLookFlag::Hops) != 0 ? g * std::fabs(std::sin(p / 2.0f)) * 0.22f : 0.0f;
    pose.sway = (1.0f - g) * 0.035f * std::sin(0.43f * T + v) * (0.5f + 0.5f * std::sin(0.19f * T + 1.7f * v)) +
                g * 0.03f * std::sin(p);
    pose.headYaw = s.headYaw;
    pose.headPitch = (1.0f - g) * 0.03f * std::sin(0.9f * T + v) + g * 0.05f * std::sin(2.0f * p);
    if (s.graze > 0.001f) {
        const bool pecks = (looks & MobLookFlag::Pecks) != 0;
        const float pk = std::max(std::sin(6.5f * T + v), 0.0f);
        const float E = pecks ? 0.3f + 0.7f * pk * pk : 0.8f + 0.05f * std::sin(4.5f * T + v);
        pose.headPitch += s.graze * E;
    }
    return pose;
}

MobRenderer::MobPose MobRenderer::poseFor(const World& world, const Entity& entity, double now, float legLength,
                                          bool inLiquid)
{
    return animateMob(animationStates[animationKey(world, entity.netId)], entity, now, legLength, inLiquid);
}

void MobRenderer::sweepAnimationStates(double now)
{
    // The lower bound lets the sweep run when the clock has jumped back. After a sweep at 10 the
    // next is due at 12, but a time of 3 sweeps at once. Dropping a state costs little, as
    // animateMob restarts after 0.3 seconds anyway.
    if (nextSweepTime - 4.0 < now && now < nextSweepTime)
        return;
    for (auto it = animationStates.begin(); it != animationStates.end();) {
        const double age = now - it->second.lastTime;
        it = age > 1.5 || age < 0.0 ? animationStates.erase(it) : std::next(it);
    }
    nextSweepTime = now + 2.0;
}

bool MobRenderer::usesDerivedAnimation(const Entity& e)
{
    const EntityType t = canonicalEntityType(e.type);
    if (!isMobType(t) || e.netId == 0 || e.ridden || e.vehicleNetId != 0 || e.heldByPlayer || e.thrownTime > 0.0f)
        return false;
    const MobDef& def = mobDef(t);
    return (def.drawing.flags & MobLookFlag::OwnPoses) == 0 && !def.flying && !isAquatic(t);
}

} // namespace tevak2
