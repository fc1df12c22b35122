/*
 * Launches players as ragdolls over stone and steps them at 60 frames per second, measuring
 * joints, overlap, tilt and height as they fall, get up or are recovered. Most scenes build their
 * own player, but the first player and ragdoll are shared: the tumble leaves them active and the
 * later recovery ends that state, so those two must keep their order. The floor is built once and
 * is read by the scenes that follow, while the wall scene makes a world of its own.
 */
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

// Fills one layer at cell height 63, so feet rest at y 64. A half of 16 gives 33 by 33 blocks,
// since both ends are included.
void stoneFloor(World& w, int half)
{
    for (int z = -half; z <= half; ++z)
        for (int x = -half; x <= half; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
}

// Feet are the reference point and the eye is set 1.62 above them by hand, because launch and the
// eye checks depend on a camera that matches the body.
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

// Turns the torso's own up axis into world space. Its y part is 1 when upright, 0 when lying flat
// and negative when upside down.
glm::vec3 torsoUp(const PlayerRagdoll& r) { return r.pose().body[kTorso].rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

float torsoTiltDegrees(const PlayerRagdoll& r)
{
    // Rounding can push the y part slightly past 1, where acos gives NaN, and std::max with the
    // running value first would then drop it silently. A y part of 0.766 comes out as 40 degrees.
    return std::acos(std::clamp(torsoUp(r).y, -1.0f, 1.0f)) * 57.29578f;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Tests the turned boxes themselves and not their upright bounds, which would report contact for a
// tilted limb that is merely close to a wall.
bool boxesClear(const PlayerRagdoll& r, const World& w)
{
    for (const PlayerRagdollPose::Body& b : r.pose().body)
        if (Physics::orientedBoxCollides(w, {b.center, b.size, b.rotation}))
            return false;
    return true;
}

// Leaves player and ragdoll active on purpose, as recovery picks them up later.
void tumble(const World& floor, Player& player, PlayerRagdoll& ragdoll)
{
    ragdoll.launch(player, glm::vec3(0.0f, 1.5f, 0.0f), false, false);
    CHECK(ragdoll.active() && player.ragdolled);
    // The eye has to stay with body 0, both right after launch and at the end of the fall.
    CHECK(glm::length(player.eyePos() - ragdoll.pose().body[0].center) < 0.4f);
    CHECK(std::fabs(glm::length(player.ragdollFront) - 1.0f) < 0.05f);
    CHECK(ragdoll.getUpProgress() == 0.0f);

    float worstPen = 0.0f;
    float worstJoint = 0.0f;
    float worstAttach = 0.0f;
    float worstTilt = 0.0f;
    for (int i = 0; i < 120; ++i) {
        // Two seconds in all: steering for the first half second, then a single frame of jump at
        // frame 45, which must not tear the joints.
        frame(ragdoll, floor, player, i < 30 ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f), i == 45);
        worstPen = std::max(worstPen, ragdoll.maximumSelfPenetration());
        worstJoint = std::max(worstJoint, ragdoll.maximumJointError());
        worstAttach = std::max(worstAttach, ragdoll.maximumAttachmentError());
        worstTilt = std::max(worstTilt, torsoTiltDegrees(ragdoll));
    }
    for (const PlayerRagdollPose::Body& b : ragdoll.pose().body) {
        CHECK(finite(b.center));
        // Uses the lowest corner of the turned box; 0.03 blocks of sinking below the floor top at
        // y 64 are allowed.
        CHECK(Physics::orientedBoxBounds({b.center, b.size, b.rotation}).min.y >= 63.97f);
    }
    std::printf("[selftest]   ragdoll worst penetration %.5f, joint error %.5f, attachment error %.5f, torso tilt "
                "%.3f deg\n",
                worstPen, worstJoint, worstAttach, worstTilt);
    CHECK(worstPen < 0.06f);
    CHECK(worstJoint < 0.06f);
    // The one lower bound in this group: a doll that stayed stiff and upright would pass the error
    // limits but fail here.
    CHECK(worstTilt > 35.0f);
    CHECK(worstAttach < 0.035f);
    CHECK(glm::length(player.eyePos() - ragdoll.pose().body[0].center) < 0.35f);
    CHECK(std::isfinite(player.ragdollFront.x) && glm::length(player.ragdollFront) > 0.5f);
}

// With no speed and no push the doll must still fold up under gravity alone. Tilt and torso height
// are read after 1.5 seconds, so a short wobble isn't enough to pass.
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
    // Jump is held throughout. After 80 frames the progress must be near its end but not there,
    // and within 100 frames the doll must have stood up and cleared it.
    for (int i = 0; i < 80; ++i)
        frame(getUpDoll, floor, getUpPlayer, glm::vec2(0.0f), true, true);
    CHECK(getUpDoll.active());
    CHECK(getUpDoll.getUpProgress() > 0.80f && getUpDoll.getUpProgress() < 1.0f);
    for (int i = 0; i < 20; ++i)
        frame(getUpDoll, floor, getUpPlayer, glm::vec2(0.0f), true, true);
    CHECK(!getUpDoll.active() && !getUpPlayer.ragdolled);
    CHECK(getUpDoll.getUpProgress() == 0.0f);
}

// Lets go of jump halfway through getting up. The doll goes limp for 50 frames, rises for 50, then
// is released and has to sink back while still a ragdoll.
void failedGetUp(const World& floor)
{
    Player flopHoldPlayer = playerAt({0.5f, 64.001f, 0.5f}, glm::vec3(0.0f), -90.0f);
    PlayerRagdoll flopHoldDoll;
    flopHoldDoll.launch(flopHoldPlayer, glm::vec3(0.0f), false, false);
    for (int i = 0; i < 50; ++i)
        frame(flopHoldDoll, floor, flopHoldPlayer);
    // The resting height and tilt are the base line, so the rise is measured against this very
    // flop and not against fixed numbers.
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
    // A single frame without jump must drop the progress to zero, with no slow decay and no end to
    // the ragdoll.
    frame(flopHoldDoll, floor, flopHoldPlayer, glm::vec2(0.0f), false, true);
    CHECK(flopHoldDoll.active());
    CHECK(flopHoldDoll.getUpProgress() == 0.0f);
    for (int i = 0; i < 40; ++i)
        frame(flopHoldDoll, floor, flopHoldPlayer, glm::vec2(0.0f), false, true);
    CHECK(flopHoldDoll.active() && flopHoldPlayer.ragdolled);
    const float afterY = flopHoldDoll.pose().body[kTorso].center.y;
    const float afterUp = torsoUp(flopHoldDoll).y;
    std::printf("[selftest]   get-up fail afterY %.3f afterUpY %.3f\n", afterY, afterUp);
    // The torso has to lean over again after release; 0.08 is taken from the y part of its up
    // axis, not from an angle.
    CHECK(afterUp < riseUp - 0.08f);
}

// Needs the doll from tumble to be still active. The player must come back in a spot where the
// standing body fits, with damage from the fall cancelled.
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
    // The last argument selects the soft body; the other scenes pass false there and get rigid
    // parts.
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
    // An undeformed part has the identity as its stretch, so this sum is zero at rest. A diagonal
    // of 0.98, 1.01, 1.01 without shear gives 0.04, well over the limit.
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
            // Starts far above any real height, so the first surface point replaces it.
            float lowest = 1e9f;
            for (const glm::vec3& q : part.lattice->surface())
                lowest = std::min(lowest, part.lattice->deformPoint(q).y);
            CHECK(lowest >= 63.995f);
        }
    }
    std::printf("[selftest]   soft-body attachment error %.5f\n", worstJoint);
    CHECK(worstJoint < 0.12f);

    // Stops as soon as the doll has stood up; if 92 frames of holding jump don't do it, the next
    // check fails.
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
    // The body is 0.35 blocks from the wall face at x = 2 if it is 0.6 wide, so limbs can touch
    // stone while the launch pushes it the other way.
    Player p = playerAt({1.35f, 64.01f, 0.5f}, glm::vec3(0.0f), 0.0f);
    PlayerRagdoll ledgeRagdoll;
    ledgeRagdoll.launch(p, glm::vec3(-1.0f, 1.0f, 0.0f), false, false);
    const float startX = ledgeRagdoll.pose().body[kTorso].center.x;
    for (int i = 0; i < 150; ++i)
        frame(ledgeRagdoll, ledgeWorld, p, glm::vec2(-1.0f, 0.0f), i == 70);
    CHECK(ledgeRagdoll.pose().body[kTorso].center.x < startX - 0.15f);
    CHECK(ledgeRagdoll.maximumAttachmentError() < 0.035f);
    // After 150 frames no part may be left inside the wall or the floor.
    CHECK(boxesClear(ledgeRagdoll, ledgeWorld));
}

} // namespace

// Blocks are registered before the floor is laid. The first player starts with speed of its own,
// so tumble tests a moving launch.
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
}

} // namespace tevak2
