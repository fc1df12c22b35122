// The ragdoll's ground tip, the knock-back of an abandoned get-up and the
// get-up drive, one frame each on bodies set up by hand, row by row.
#include "player/PlayerRagdoll.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tevak2 {
namespace {

// Checks three ragdoll steps in isolation by setting up bodies, calling one apply method once and
// comparing the resulting velocities with a formula written out in the test. No world and no
// joints take part, so a failure points at the step itself. Each test walks a table of rows with a
// fresh PlayerRagdoll per row, and the expected values repeat the tuning constants, which means
// that retuning the ragdoll requires changing them here too.
constexpr float kDriveDt = 1.0f / 60.0f;
constexpr size_t kDriveTorso = static_cast<size_t>(RagdollPart::Torso);

// The tolerance is absolute up to a length of 1 for b and relative beyond it, so the expected
// vector belongs in b and may be zero.
bool driveNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    return glm::length(a - b) <= tolerance * std::max(1.0f, glm::length(b));
}

// Positive angles turn +z toward +x, so a yaw of 90 faces +x.
glm::quat driveYaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// A lying body is not tipped, nor one in the air, nor one whose owner holds
// the get-up key; an upright one tips toward its lean, its spin, or +x.
TEST(RagdollDrive, GroundTipTurnsAnUprightBodyTowardItsLean)
{
    struct Row {
        const char* what;
        glm::vec3 up;
        glm::vec3 spin;
        bool grounded;
        float hold;
        float dt;
        glm::vec3 toward; // zero: left alone
        float gain;       // per second, before the body's uprightness
    };
    const float far = 0.3f;
    const float little = 0.1f;
    // The gain is 26 times the sideways lean, but not below 5.72: a lean of 0.3 gives 7.8, while
    // 0.1 would give 2.6 and is raised to 5.72. The two hold rows pin the cut-off between 0.04 s
    // and 0.05 s.
    const Row rows[] = {
        {"leaning far to +x", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.0f, kDriveDt, {1, 0, 0}, 26.0f * far},
        {"leaning a little to -z", {0.0f, std::sqrt(1.0f - little * little), -little}, {}, true, 0.0f, kDriveDt,
         {0, 0, -1}, 5.72f},
        {"upright, spinning", {0, 1, 0}, {0.0f, 0.0f, -2.0f}, true, 0.0f, kDriveDt, {-1, 0, 0}, 5.72f},
        {"upright and still", {0, 1, 0}, {}, true, 0.0f, kDriveDt, {1, 0, 0}, 5.72f},
        {"key held just 0.04 s", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.04f, kDriveDt, {1, 0, 0},
         26.0f * far},
        {"key held longer", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.05f, kDriveDt, {}, 0.0f},
        {"in the air", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, false, 0.0f, kDriveDt, {}, 0.0f},
        {"no time", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.0f, 0.0f, {}, 0.0f},
        {"lying down", {0.98f, 0.2f, 0.0f}, {}, true, 0.0f, kDriveDt, {}, 0.0f},
    };
    for (const Row& row : rows) {
        PlayerRagdoll r;
        r.getUpHold = row.hold;
        PlayerRagdoll::Body b;
        b.rotation = PlayerRagdoll::alignAxis(glm::vec3(0.0f, 1.0f, 0.0f), row.up);
        b.angularVelocity = row.spin;
        r.applyGroundTip(b, row.grounded, row.dt);
        const glm::vec3 turn = b.angularVelocity - row.spin;
        const glm::vec3 up = glm::normalize(row.up);
        // The axis is +y crossed with the wanted direction, so tipping toward +x means spinning
        // about -z. For the first row this gives 7.8 * 0.954 / 60, about 0.124 added in the frame.
        const glm::vec3 want = row.dt * up.y * row.gain * glm::vec3(row.toward.z, 0.0f, -row.toward.x);
        // Rows without a gain have no direction to check; their turn only has to be zero.
        const bool tipsToward = row.gain == 0.0f || glm::dot(glm::cross(turn, up), row.toward) > 0.0f;
        const bool ok = driveNear(turn, want, 1e-3f) && tipsToward;
        EXPECT_TRUE(ok) << row.what << ": turn (" << turn.x << ' ' << turn.y << ' ' << turn.z << ')';
    }
}

// The knock-back of an abandoned hold throws every body back against the
// hold's facing and down; the torso's spin grows with the body scale, the
// limbs spin mirrored side to side.
TEST(RagdollDrive, AbandonedHoldThrowsEveryBodyBack)
{
    struct Row {
        float yaw;
        float hold;
        float scale;
        float strength;
    };
    // Strength is the hold as a share of 1.5 s, kept within 0.12 and 1: 0.9 s gives 0.6, 2.0 s is
    // capped at 1, and 0.05 s would give 0.033 and is raised to 0.12.
    const Row rows[] = {
        {0.0f, 0.05f, 1.0f, 0.12f}, // never weaker than a 0.12 s attempt
        {90.0f, 0.9f, 1.0f, 0.6f},
        {-135.0f, 2.0f, 0.5f, 1.0f}, // never stronger than a full one
    };
    for (const Row& row : rows) {
        PlayerRagdoll r;
        r.getUpHold = row.hold;
        r.getUpFacing = driveYaw(row.yaw);
        const glm::vec3 f = r.getUpFacing * glm::vec3(0.0f, 0.0f, 1.0f);
        r.applyGetUpFailImpulse(row.scale);
        const float p = row.strength;
        for (size_t i = 0; i < r.bodies.size(); ++i) {
            const PlayerRagdoll::Body& b = r.bodies[i];
            // Only the left arm and leg are mirrored; every other body apart from the torso spins
            // with the positive sign.
            const bool left = i == static_cast<size_t>(RagdollPart::LeftArm) ||
                              i == static_cast<size_t>(RagdollPart::LeftLeg);
            const float side = left ? -1.0f : 1.0f;
            // At strength 0.6 and yaw 90 the torso gets (-1.56, -0.66, 0) and the others (-0.66,
            // -0.27, 0).
            const glm::vec3 push = i == kDriveTorso ? -2.6f * p * f + glm::vec3(0.0f, -1.1f * p, 0.0f)
                                               : -1.1f * p * f + glm::vec3(0.0f, -0.45f * p, 0.0f);
            // Unlike the push, the spin is not turned by the facing, and only the torso's part is
            // multiplied by the scale.
            const glm::vec3 spin = i == kDriveTorso ? glm::vec3(4.4f + 3.6f * p, 0.55f, 2.1f * p) * row.scale
                                               : glm::vec3(2.4f * p, side * 1.8f * p, side * 2.4f * p);
            const bool ok = driveNear(b.velocity, push) && driveNear(b.angularVelocity, spin);
            EXPECT_TRUE(ok) << "yaw " << row.yaw << ", body " << i << ": v (" << b.velocity.x << ' ' << b.velocity.y
                            << ' ' << b.velocity.z << ") w (" << b.angularVelocity.x << ' ' << b.angularVelocity.y << ' '
                            << b.angularVelocity.z << ')';
        }
    }
}

// One frame of the get-up drive on bodies at rest: each is pulled toward its
// place between the crouch and the standing pose, eased along the 1.5 s hold.
TEST(RagdollDrive, HoldPullsEachBodyBetweenCrouchAndStanding)
{
    const glm::vec3 crouch[kRagdollParts] = {{0.0f, 1.04f, 0.28f},  {0.0f, 0.58f, 0.12f},  {-0.32f, 0.34f, 0.42f},
                                             {0.32f, 0.34f, 0.42f}, {-0.14f, 0.26f, -0.24f}, {0.14f, 0.26f, -0.24f}};
    const glm::vec3 standing[kRagdollParts] = {{0.0f, 1.575f, 0.0f},   {0.0f, 1.0125f, 0.0f},
                                               {-0.225f, 0.675f, 0.0f}, {0.225f, 0.675f, 0.0f},
                                               {-0.1125f, 0.3375f, 0.0f}, {0.1125f, 0.3375f, 0.0f}};
    struct Row {
        float hold;
        float dt;
        float scale;
        float yaw;
        float progress; // negative: the drive does nothing
    };
    // Progress is the hold over 1.5 s, so 0.375 s is 0.25 and 3.0 s stops at 1. A hold of 0.03 s
    // or a zero time step must leave the bodies untouched.
    const Row rows[] = {
        {0.0f, kDriveDt, 1.0f, 0.0f, -1.0f},  {0.03f, kDriveDt, 1.0f, 0.0f, -1.0f}, {0.6f, 0.0f, 1.0f, 0.0f, -1.0f},
        {0.375f, kDriveDt, 1.0f, 0.0f, 0.25f}, {0.75f, kDriveDt, 1.0f, 90.0f, 0.5f}, {1.2f, kDriveDt, 0.5f, 180.0f, 0.8f},
        {3.0f, kDriveDt, 1.0f, -60.0f, 1.0f},
    };
    for (const Row& row : rows) {
        PlayerRagdoll r;
        r.getUpHold = row.hold;
        r.getUpFacing = driveYaw(row.yaw);
        r.getUpAnchor = glm::vec3(0.2f, 0.0f, 0.7f);
        for (size_t i = 0; i < r.bodies.size(); ++i)
            r.bodies[i].center = glm::vec3(0.5f + 0.1f * static_cast<float>(i), 64.9f - 0.1f * static_cast<float>(i),
                                           -0.3f + 0.2f * static_cast<float>(i));
        const std::array<PlayerRagdoll::Body, kRagdollParts> before = r.bodies;
        r.applyGetUpDrive(row.dt, row.scale);
        // The pose stands on a floor derived from the bodies, not on the anchor's height: the
        // lowest centre is 64.4, so at scale 1 the floor is 64.22. The copy taken before the drive
        // keeps this independent of what the call changes.
        float floorY = 1e9f;
        for (const PlayerRagdoll::Body& b : before)
            floorY = std::min(floorY, b.center.y - 0.18f * row.scale);
        const float p = row.progress;
        // Smoothstep easing: progress 0.25 becomes 0.156, 0.5 stays 0.5 and 0.8 becomes 0.896.
        const float e = p * p * (3.0f - 2.0f * p);
        // Damping blends in with the easing: at 0.5 in a 1/60 s frame the factor is 0.949 * 0.5 +
        // 0.5, about 0.974.
        const float damp = std::pow(0.9f, 60.0f * row.dt * e) * e + (1.0f - e);
        const float k = (0.4f + 0.6f * e) * 38.0f * row.dt;
        for (size_t i = 0; i < r.bodies.size(); ++i) {
            glm::vec3 want(0.0f);
            if (p >= 0.0f) {
                const glm::vec3 target = glm::vec3(0.2f, floorY, 0.7f) +
                                         r.getUpFacing * (((1.0f - e) * crouch[i] + e * standing[i]) * row.scale);
                const glm::vec3 d = target - before[i].center;
                // A body below its target gets 1.85 times the vertical pull; one above it gets the
                // plain pull, so lifting is favoured.
                want = damp * (k * d + glm::vec3(0.0f, d.y > 0.0f ? 0.85f * k * d.y : 0.0f, 0.0f));
            }
            // Spin is checked only in the rows where the drive must do nothing.
            const bool still = p >= 0.0f || r.bodies[i].angularVelocity == glm::vec3(0.0f);
            const bool ok = driveNear(r.bodies[i].velocity, want) && still;
            EXPECT_TRUE(ok) << "hold " << row.hold << ", body " << i << ": v (" << r.bodies[i].velocity.x << ' '
                            << r.bodies[i].velocity.y << ' ' << r.bodies[i].velocity.z << ") want (" << want.x << ' '
                            << want.y << ' ' << want.z << ')';
        }
    }
}

} // namespace
} // namespace tevak2
