#include "block/BlockRegistry.h"
#include "softbody/SoftbodyLattice.h"
#include "entity/Player.h"
#include "player/PlayerRagdoll.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "collision/PortalMotion.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kGravity = 30.0f;
constexpr size_t kTorso = static_cast<size_t>(RagdollPart::Torso);

void stoneFloor(World& w, int half)
{
    for (int z = -half; z <= half; ++z)
        for (int x = -half; x <= half; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
}

Player playerAt(const glm::vec3& feet, const glm::vec3& vel, float yaw)
{
    Player p;
    p.pos = feet;
    p.camera.pos = feet + glm::vec3(0.0f, 1.62f, 0.0f);
    p.vel = vel;
    p.camera.yaw = yaw;
    return p;
}

// One frame; the view direction is the camera's front unless ragdollFront is asked for.
void frame(PlayerRagdoll& r, const World& w, Player& p, glm::vec2 move = glm::vec2(0.0f), bool jump = false,
           bool useRagdollFront = false)
{
    const glm::vec3 view = useRagdollFront ? p.ragdollFront : p.camera.front();
    r.update(w, p, kDt, kGravity, move, jump, view);
}

glm::vec3 torsoUp(const PlayerRagdoll& r) { return r.pose().body[kTorso].rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

float torsoTiltDegrees(const PlayerRagdoll& r)
{
    return std::acos(std::clamp(torsoUp(r).y, -1.0f, 1.0f)) * 57.29578f;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool boxesClear(const PlayerRagdoll& r, const World& w)
{
    for (const PlayerRagdollPose::Body& b : r.pose().body)
        if (Physics::orientedBoxCollides(w, {b.center, b.size, b.rotation}))
            return false;
    return true;
}

void tumble(const World& floor, Player& player, PlayerRagdoll& ragdoll)
{
    ragdoll.launch(player, glm::vec3(0.0f, 1.5f, 0.0f), false, false);
    CHECK(ragdoll.active() && player.ragdolled);
    CHECK(glm::length(player.eyePos() - ragdoll.pose().body[0].center) < 0.4f);
    CHECK(std::fabs(glm::length(player.ragdollFront) - 1.0f) < 0.05f);
    CHECK(ragdoll.getUpProgress() == 0.0f);

    float worstPen = 0.0f;
    float worstJoint = 0.0f;
    float worstAttach = 0.0f;
    float worstTilt = 0.0f;
    for (int i = 0; i < 120; ++i) {
        frame(ragdoll, floor, player, i < 30 ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f), i == 45);
        worstPen = std::max(worstPen, ragdoll.maximumSelfPenetration());
        worstJoint = std::max(worstJoint, ragdoll.maximumJointError());
        worstAttach = std::max(worstAttach, ragdoll.maximumAttachmentError());
        worstTilt = std::max(worstTilt, torsoTiltDegrees(ragdoll));
    }
    for (const PlayerRagdollPose::Body& b : ragdoll.pose().body) {
        CHECK(finite(b.center));
        CHECK(Physics::orientedBoxBounds({b.center, b.size, b.rotation}).min.y >= 63.97f);
    }
    std::printf("[selftest]   ragdoll worst penetration %.5f, joint error %.5f, attachment error %.5f, torso tilt "
                "%.3f deg\n",
                worstPen, worstJoint, worstAttach, worstTilt);
    CHECK(worstPen < 0.06f);
    CHECK(worstJoint < 0.06f);
    CHECK(worstTilt > 35.0f);
    CHECK(worstAttach < 0.035f);
    CHECK(glm::length(player.eyePos() - ragdoll.pose().body[0].center) < 0.35f);
    CHECK(std::isfinite(player.ragdollFront.x) && glm::length(player.ragdollFront) > 0.5f);
}

void standingCollapse(const World& floor)
{
    Player p = playerAt({0.5f, 64.001f, 0.5f}, glm::vec3(0.0f), -90.0f);
    PlayerRagdoll standDoll;
    standDoll.launch(p, glm::vec3(0.0f), false, false);
    float worstPen = 0.0f;
    for (int i = 0; i < 90; ++i) {
        frame(standDoll, floor, p);
        worstPen = std::max(worstPen, standDoll.maximumSelfPenetration());
    }
    const float tilt = torsoTiltDegrees(standDoll);
    const float torsoY = standDoll.pose().body[kTorso].center.y;
    std::printf("[selftest]   standing ragdoll tilt %.2f deg, torsoY %.3f, worst pen %.4f\n", tilt, torsoY, worstPen);
    CHECK(tilt > 40.0f);
    CHECK(torsoY < 64.70f);
    CHECK(worstPen < 0.09f);
    CHECK(standDoll.maximumAttachmentError() < 0.035f);
}

void getUp(const World& floor)
{
    Player getUpPlayer = playerAt({0.5f, 64.001f, 0.5f}, glm::vec3(0.0f), -90.0f);
    PlayerRagdoll getUpDoll;
    getUpDoll.launch(getUpPlayer, glm::vec3(0.0f), false, false);
    for (int i = 0; i < 80; ++i)
        frame(getUpDoll, floor, getUpPlayer, glm::vec2(0.0f), true, true);
    CHECK(getUpDoll.active());
    CHECK(getUpDoll.getUpProgress() > 0.80f && getUpDoll.getUpProgress() < 1.0f);
    for (int i = 0; i < 20; ++i)
        frame(getUpDoll, floor, getUpPlayer, glm::vec2(0.0f), true, true);
    CHECK(!getUpDoll.active() && !getUpPlayer.ragdolled);
    CHECK(getUpDoll.getUpProgress() == 0.0f);
}

void failedGetUp(const World& floor)
{
    Player flopHoldPlayer = playerAt({0.5f, 64.001f, 0.5f}, glm::vec3(0.0f), -90.0f);
    PlayerRagdoll flopHoldDoll;
    flopHoldDoll.launch(flopHoldPlayer, glm::vec3(0.0f), false, false);
    for (int i = 0; i < 50; ++i)
        frame(flopHoldDoll, floor, flopHoldPlayer);
    const float flopY = flopHoldDoll.pose().body[kTorso].center.y;
    const float flopUp = torsoUp(flopHoldDoll).y;
    for (int i = 0; i < 50; ++i)
        frame(flopHoldDoll, floor, flopHoldPlayer, glm::vec2(0.0f), true, true);
    CHECK(flopHoldDoll.active());
    CHECK(flopHoldDoll.getUpProgress() > 0.45f && flopHoldDoll.getUpProgress() < 0.90f);
    const float riseY = flopHoldDoll.pose().body[kTorso].center.y;
    const float riseUp = torsoUp(flopHoldDoll).y;
    std::printf("[selftest]   get-up drive flopY %.3f riseY %.3f flopUpY %.3f riseUpY %.3f\n", flopY, riseY, flopUp,
                riseUp);
    CHECK(riseY > flopY + 0.05f);
    CHECK(riseUp > flopUp);
    frame(flopHoldDoll, floor, flopHoldPlayer, glm::vec2(0.0f), false, true);
    CHECK(flopHoldDoll.active());
    CHECK(flopHoldDoll.getUpProgress() == 0.0f);
    for (int i = 0; i < 40; ++i)
        frame(flopHoldDoll, floor, flopHoldPlayer, glm::vec2(0.0f), false, true);
    CHECK(flopHoldDoll.active() && flopHoldPlayer.ragdolled);
    const float afterY = flopHoldDoll.pose().body[kTorso].center.y;
    const float afterUp = torsoUp(flopHoldDoll).y;
    std::printf("[selftest]   get-up fail afterY %.3f afterUpY %.3f\n", afterY, afterUp);
    CHECK(afterUp < riseUp - 0.08f);
}

void recovery(const World& floor, Player& player, PlayerRagdoll& ragdoll)
{
    ragdoll.recover(floor, player);
    CHECK(!ragdoll.active() && !player.ragdolled);
    CHECK(!Physics::boxCollides(floor, AABB::fromFeet(player.pos, player.modeBodySize())));
    CHECK(player.fallDamageNegated);
}

void softBody(const World& floor)
{
    Player softPlayer = playerAt({0.5f, 64.001f, 0.5f}, glm::vec3(0.0f), -90.0f);
    PlayerRagdoll soft;
    soft.launch(softPlayer, glm::vec3(0.0f, 1.0f, 0.0f), false, true);
    CHECK(soft.active() && soft.softbody());
    const SoftbodyLattice* torso = soft.pose().body[kTorso].lattice;
    CHECK(torso != nullptr);
    if (torso)
        CHECK(torso->count() == 27);
    CHECK(soft.maximumPoseColliderMismatch() < 1.0e-5f);

    for (int i = 0; i < 18; ++i)
        frame(soft, floor, softPlayer);
    CHECK(soft.active() && soft.softbody());
    const glm::mat3& d = soft.pose().body[kTorso].stretch;
    const float jellyOff = std::fabs(d[0][0] - 1.0f) + std::fabs(d[1][1] - 1.0f) + std::fabs(d[2][2] - 1.0f) +
                           std::fabs(d[0][1]) + std::fabs(d[1][0]);
    CHECK(jellyOff > 1.0e-4f);

    float worstJoint = 0.0f;
    for (int i = 0; i < 90; ++i) {
        frame(soft, floor, softPlayer);
        worstJoint = std::max(worstJoint, soft.maximumAttachmentError());
        for (const PlayerRagdollPose::Body& part : soft.pose().body) {
            CHECK(part.lattice != nullptr);
            if (!part.lattice)
                continue;
            const float v = part.lattice->volumeRatio();
            CHECK(std::isfinite(v));
            CHECK(v > 0.65f && v < 1.35f);
            float lowest = 1e9f;
            for (const glm::vec3& q : part.lattice->surface())
                lowest = std::min(lowest, part.lattice->deformPoint(q).y);
            CHECK(lowest >= 63.995f);
        }
    }
    std::printf("[selftest]   soft-body attachment error %.5f\n", worstJoint);
    CHECK(worstJoint < 0.12f);

    for (int i = 0; i < 92 && soft.active(); ++i)
        frame(soft, floor, softPlayer, glm::vec2(0.0f), true);
    CHECK(!soft.active() && !softPlayer.ragdolled);
    CHECK(!Physics::boxCollides(floor, AABB::fromFeet(softPlayer.pos, softPlayer.modeBodySize())));
    soft.reset(softPlayer);
    CHECK(!soft.active() && !soft.softbody());
}

void pushedFromTheWall()
{
    World ledgeWorld;
    stoneFloor(ledgeWorld, 8);
    for (int y = 64; y <= 69; ++y)
        for (int z = -3; z <= 3; ++z)
            ledgeWorld.setBlock(2, y, z, BlockId::Stone);
    Player p = playerAt({1.35f, 64.01f, 0.5f}, glm::vec3(0.0f), 0.0f);
    PlayerRagdoll ledgeRagdoll;
    ledgeRagdoll.launch(p, glm::vec3(-1.0f, 1.0f, 0.0f), false, false);
    const float startX = ledgeRagdoll.pose().body[kTorso].center.x;
    for (int i = 0; i < 150; ++i)
        frame(ledgeRagdoll, ledgeWorld, p, glm::vec2(-1.0f, 0.0f), i == 70);
    CHECK(ledgeRagdoll.pose().body[kTorso].center.x < startX - 0.15f);
    CHECK(ledgeRagdoll.maximumAttachmentError() < 0.035f);
    CHECK(boxesClear(ledgeRagdoll, ledgeWorld));
}

bool near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    return glm::length(a - b) <= tolerance * std::max(1.0f, glm::length(b));
}

glm::quat yawTurn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// A lying body is not tipped, nor one in the air, nor one whose owner holds
// the get-up key; an upright one tips toward its lean, its spin, or +x.
void groundTipRows()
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
    const Row rows[] = {
        {"leaning far to +x", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.0f, kDt, {1, 0, 0}, 26.0f * far},
        {"leaning a little to -z", {0.0f, std::sqrt(1.0f - little * little), -little}, {}, true, 0.0f, kDt,
         {0, 0, -1}, 5.72f},
        {"upright, spinning", {0, 1, 0}, {0.0f, 0.0f, -2.0f}, true, 0.0f, kDt, {-1, 0, 0}, 5.72f},
        {"upright and still", {0, 1, 0}, {}, true, 0.0f, kDt, {1, 0, 0}, 5.72f},
        {"key held just 0.04 s", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.04f, kDt, {1, 0, 0},
         26.0f * far},
        {"key held longer", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.05f, kDt, {}, 0.0f},
        {"in the air", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, false, 0.0f, kDt, {}, 0.0f},
        {"no time", {far, std::sqrt(1.0f - far * far), 0.0f}, {}, true, 0.0f, 0.0f, {}, 0.0f},
        {"lying down", {0.98f, 0.2f, 0.0f}, {}, true, 0.0f, kDt, {}, 0.0f},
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
        const glm::vec3 want = row.dt * up.y * row.gain * glm::vec3(row.toward.z, 0.0f, -row.toward.x);
        const bool tipsToward = row.gain == 0.0f || glm::dot(glm::cross(turn, up), row.toward) > 0.0f;
        const bool ok = near(turn, want, 1e-3f) && tipsToward;
        if (!ok)
            std::printf("[selftest]   ground tip, %s: turn (%.5f %.5f %.5f)\n", row.what, turn.x, turn.y, turn.z);
        CHECK(ok);
    }
}

// The knock-back of an abandoned hold throws every body back against the
// hold's facing and down; the torso's spin grows with the body scale, the
// limbs spin mirrored side to side.
void knockBackRows()
{
    struct Row {
        float yaw;
        float hold;
        float scale;
        float strength;
    };
    const Row rows[] = {
        {0.0f, 0.05f, 1.0f, 0.12f}, // never weaker than a 0.12 s attempt
        {90.0f, 0.9f, 1.0f, 0.6f},
        {-135.0f, 2.0f, 0.5f, 1.0f}, // never stronger than a full one
    };
    for (const Row& row : rows) {
        PlayerRagdoll r;
        r.getUpHold = row.hold;
        r.getUpFacing = yawTurn(row.yaw);
        const glm::vec3 f = r.getUpFacing * glm::vec3(0.0f, 0.0f, 1.0f);
        r.applyGetUpFailImpulse(row.scale);
        const float p = row.strength;
        for (size_t i = 0; i < r.bodies.size(); ++i) {
            const PlayerRagdoll::Body& b = r.bodies[i];
            const bool left = i == static_cast<size_t>(RagdollPart::LeftArm) ||
                              i == static_cast<size_t>(RagdollPart::LeftLeg);
            const float side = left ? -1.0f : 1.0f;
            const glm::vec3 push = i == kTorso ? -2.6f * p * f + glm::vec3(0.0f, -1.1f * p, 0.0f)
                                               : -1.1f * p * f + glm::vec3(0.0f, -0.45f * p, 0.0f);
            const glm::vec3 spin = i == kTorso ? glm::vec3(4.4f + 3.6f * p, 0.55f, 2.1f * p) * row.scale
                                               : glm::vec3(2.4f * p, side * 1.8f * p, side * 2.4f * p);
            const bool ok = near(b.velocity, push) && near(b.angularVelocity, spin);
            if (!ok)
                std::printf("[selftest]   knock-back at yaw %.0f, body %zu: v (%.3f %.3f %.3f) w (%.3f %.3f %.3f)\n",
                            row.yaw, i, b.velocity.x, b.velocity.y, b.velocity.z, b.angularVelocity.x,
                            b.angularVelocity.y, b.angularVelocity.z);
            CHECK(ok);
        }
    }
}

// One frame of the get-up drive on bodies at rest: each is pulled toward its
// place between the crouch and the standing pose, eased along the 1.5 s hold.
void getUpDriveRows()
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
    const Row rows[] = {
        {0.0f, kDt, 1.0f, 0.0f, -1.0f},  {0.03f, kDt, 1.0f, 0.0f, -1.0f}, {0.6f, 0.0f, 1.0f, 0.0f, -1.0f},
        {0.375f, kDt, 1.0f, 0.0f, 0.25f}, {0.75f, kDt, 1.0f, 90.0f, 0.5f}, {1.2f, kDt, 0.5f, 180.0f, 0.8f},
        {3.0f, kDt, 1.0f, -60.0f, 1.0f},
    };
    for (const Row& row : rows) {
        PlayerRagdoll r;
        r.getUpHold = row.hold;
        r.getUpFacing = yawTurn(row.yaw);
        r.getUpAnchor = glm::vec3(0.2f, 0.0f, 0.7f);
        for (size_t i = 0; i < r.bodies.size(); ++i)
            r.bodies[i].center = glm::vec3(0.5f + 0.1f * static_cast<float>(i), 64.9f - 0.1f * static_cast<float>(i),
                                           -0.3f + 0.2f * static_cast<float>(i));
        const std::array<PlayerRagdoll::Body, kRagdollParts> before = r.bodies;
        r.applyGetUpDrive(row.dt, row.scale);
        float floorY = 1e9f;
        for (const PlayerRagdoll::Body& b : before)
            floorY = std::min(floorY, b.center.y - 0.18f * row.scale);
        const float p = row.progress;
        const float e = p * p * (3.0f - 2.0f * p);
        const float damp = std::pow(0.9f, 60.0f * row.dt * e) * e + (1.0f - e);
        const float k = (0.4f + 0.6f * e) * 38.0f * row.dt;
        for (size_t i = 0; i < r.bodies.size(); ++i) {
            glm::vec3 want(0.0f);
            if (p >= 0.0f) {
                const glm::vec3 target = glm::vec3(0.2f, floorY, 0.7f) +
                                         r.getUpFacing * (((1.0f - e) * crouch[i] + e * standing[i]) * row.scale);
                const glm::vec3 d = target - before[i].center;
                want = damp * (k * d + glm::vec3(0.0f, d.y > 0.0f ? 0.85f * k * d.y : 0.0f, 0.0f));
            }
            const bool still = p >= 0.0f || r.bodies[i].angularVelocity == glm::vec3(0.0f);
            const bool ok = near(r.bodies[i].velocity, want) && still;
            if (!ok)
                std::printf("[selftest]   get-up drive at hold %.3f, body %zu: v (%.4f %.4f %.4f) want (%.4f %.4f "
                            "%.4f)\n",
                            row.hold, i, r.bodies[i].velocity.x, r.bodies[i].velocity.y, r.bodies[i].velocity.z,
                            want.x, want.y, want.z);
            CHECK(ok);
        }
    }
}

} // namespace

void testPlayerRagdoll()
{
    selftest::describe("optional player ragdoll");
    BlockRegistry::init();
    World floor;
    stoneFloor(floor, 16);

    Player player = playerAt({0.5f, 64.001f, 0.5f}, {2.0f, 4.0f, 0.5f}, 25.0f);
    PlayerRagdoll ragdoll;
    tumble(floor, player, ragdoll);
    standingCollapse(floor);
    getUp(floor);
    failedGetUp(floor);
    recovery(floor, player, ragdoll);
    softBody(floor);
    pushedFromTheWall();
    groundTipRows();
    knockBackRows();
    getUpDriveRows();
}

} // namespace tevak2
