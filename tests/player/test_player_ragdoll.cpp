// The ragdoll's launch from the player's body and view, its published pose,
// the soft mode's lattices, who may be knocked over, how the body comes to
// rest on the ground, and getting up again.

#include "block/BlockRegistry.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerRagdoll.h"
#include "util/AABB.h"
#include "input/Input.h"
#include "collision/Physics.h"
#include "world/Chunk.h"
#include "collision/PortalMotion.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tevak2 {
namespace {

Player runningPlayer(GameMode mode)
{
    Player p;
    p.mode = mode;
    p.pos = {0.5f, 64.0f, 0.5f};
    p.vel = {5.6f, 0.0f, 0.0f};
    p.onGround = true;
    p.sprinting = true;
    p.camera.yaw = 0.0f;
    p.refreshBodyShape();
    p.syncCamera();
    return p;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(PlayerRagdoll, LaunchBuildsTheBodyAroundThePlayer)
{
    for (const bool soft : {false, true}) {
        SCOPED_TRACE(soft ? "soft" : "articulated");
        Player p = runningPlayer(GameMode::Survival);
        PlayerRagdoll r;
        r.launch(p, glm::vec3(0.0f, 3.0f, 0.0f), true, soft);
        ASSERT_TRUE(r.active());
        EXPECT_EQ(r.softbody(), soft);
        EXPECT_TRUE(p.ragdolled);
        EXPECT_FALSE(p.sprinting);
        EXPECT_EQ(r.getUpProgress(), 0.0f);
        const PlayerRagdoll::Body& head = r.bodies[static_cast<size_t>(RagdollPart::Head)];
        EXPECT_LT(glm::length(p.ragdollEye - head.center), 0.4f);
        EXPECT_NEAR(glm::length(p.ragdollFront), 1.0f, 0.05f);
        EXPECT_EQ(p.camera.pos, p.ragdollEye);
        for (const PlayerRagdoll::Body& b : r.bodies) {
            EXPECT_TRUE(finite(b.center) && finite(b.velocity));
            EXPECT_GT(b.velocity.x, 4.0f); // carried along by the run
        }
        // Facing the camera's heading, +x, the right arm sits on the player's right, +z.
        const PlayerRagdoll::Body& arm = r.bodies[static_cast<size_t>(RagdollPart::RightArm)];
        EXPECT_GT(arm.center.z, r.bodies[static_cast<size_t>(RagdollPart::Torso)].center.z + 0.4f);
        EXPECT_LT(r.maximumJointError(), 1e-3f);
        EXPECT_LT(r.maximumAttachmentError(), soft ? 0.05f : 1e-3f);
        EXPECT_LT(r.maximumPoseColliderMismatch(), 1e-5f);
        if (soft) {
            EXPECT_EQ(r.lattices[static_cast<size_t>(RagdollPart::Torso)].count(), 27);
            EXPECT_EQ(r.pose().body[1].lattice, &r.lattices[1]);
        } else {
            EXPECT_EQ(r.pose().body[1].lattice, nullptr);
        }
        // A second launch while one runs changes nothing.
        const glm::vec3 torso = r.bodies[1].center;
        p.pos += glm::vec3(10.0f);
        r.launch(p, glm::vec3(0.0f), false, soft);
        EXPECT_EQ(r.bodies[1].center, torso);
    }
}

TEST(PlayerRagdoll, HalfSizeModesBuildHalfSizeBoxes)
{
    Player full = runningPlayer(GameMode::Survival);
    Player half = runningPlayer(GameMode::DaloQuorrin);
    PlayerRagdoll a;
    PlayerRagdoll b;
    a.launch(full, glm::vec3(0.0f), false, false);
    b.launch(half, glm::vec3(0.0f), false, false);
    for (int i = 0; i < kRagdollParts; ++i)
        EXPECT_LT(glm::length(b.bodies[static_cast<size_t>(i)].size - 0.5f * a.bodies[static_cast<size_t>(i)].size),
                  1e-5f);
}

TEST(PlayerRagdoll, ResetLeavesTheBodiesAndStandsTheCameraUp)
{
    Player p = runningPlayer(GameMode::Survival);
    PlayerRagdoll r;
    r.launch(p, glm::vec3(0.0f), false, false);
    const glm::vec3 head = r.bodies[0].center;
    const glm::vec3 feet = p.pos;
    r.reset(p);
    EXPECT_FALSE(r.active());
    EXPECT_FALSE(p.ragdolled);
    EXPECT_EQ(r.bodies[0].center, head);
    EXPECT_EQ(p.pos, feet);
    EXPECT_EQ(p.camera.pos, p.pos + glm::vec3(0.0f, p.eyeHeight, 0.0f));
}

// Knocking over is refused while ragdolls are off, while one runs, while
// riding and at zero health; otherwise it launches in the chosen mode.
TEST(PlayerRagdoll, WhoMayBeKnockedOver)
{
    struct Case {
        uint8_t mode;
        bool riding;
        float health;
        bool already;
        bool launches;
    };
    const Case cases[] = {
        {0, false, 20.0f, false, false}, {1, true, 20.0f, false, false}, {1, false, 0.0f, false, false},
        {1, false, 20.0f, true, false},  {1, false, 20.0f, false, true},  {2, false, 20.0f, false, true},
    };
    for (const Case& c : cases) {
        Player p = runningPlayer(GameMode::Survival);
        PlayerController controller(p);
        controller.ragdollMode = c.mode;
        p.riding = c.riding;
        p.health = c.health;
        if (c.already)
            controller.ragdoll.launch(p, glm::vec3(0.0f), false, false);
        const glm::vec3 torso = controller.ragdoll.bodies[1].center;
        EXPECT_EQ(controller.triggerRagdoll(glm::vec3(0.0f, 2.0f, 0.0f), true), c.launches);
        EXPECT_EQ(controller.ragdoll.active(), c.launches || c.already);
        if (c.launches)
            EXPECT_EQ(controller.ragdoll.softbody(), c.mode == 2);
        else
            EXPECT_EQ(controller.ragdoll.bodies[1].center, torso);
    }
}

constexpr float kRagdollDt = 1.0f / 60.0f;
constexpr float kGround = 64.0f; // top of the stone floor

// Stone up to y 63 over chunks -2..2, optionally with a one-block ledge on
// the +x side starting at x = ledgeX.
class RagdollRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        for (int cz = -2; cz <= 2; ++cz) {
            for (int cx = -2; cx <= 2; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 40; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                chunk->setState(Chunk::State::Stitched);
                world.insertChunk(chunk);
            }
        }
    }

    void ledge(int fromX)
    {
        for (int z = -8; z <= 8; ++z)
            for (int x = fromX; x < fromX + 4; ++x)
                world.setBlock(x, 64, z, BlockId::Stone);
    }

    void step(PlayerRagdoll& r, Player& p, int frames, bool getUp = false, float dt = kRagdollDt)
    {
        for (int i = 0; i < frames && r.active(); ++i)
            r.update(world, p, dt, 30.0f, glm::vec2(0.0f), getUp, p.ragdollFront);
    }

    World world;
};

// Lowest point of a body's box.
float lowestPoint(const PlayerRagdoll::Body& b)
{
    float reach = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 e(0.0f);
        e[axis] = 1.0f;
        reach += std::fabs((b.rotation * e).y) * b.size[axis] * 0.5f;
    }
    return b.center.y - reach;
}

float torsoUpY(const PlayerRagdoll& r) { return (r.bodies[1].rotation * glm::vec3(0.0f, 1.0f, 0.0f)).y; }

float torsoTiltDeg(const PlayerRagdoll& r) { return glm::degrees(std::acos(std::clamp(torsoUpY(r), -1.0f, 1.0f))); }

float lowestOfAll(const PlayerRagdoll& r)
{
    float low = 1e9f;
    for (const PlayerRagdoll::Body& b : r.bodies)
        low = std::min(low, lowestPoint(b));
    return low;
}

// Knocked over from a run or from standing still, the articulated body
// comes to rest lying on the floor, joints intact and nothing sunk in.
TEST_F(RagdollRig, ComesToRestOnFlatGround)
{
    struct Case {
        const char* name;
        glm::vec3 vel;
        glm::vec3 impulse;
        float minTilt;
        float maxOverlap;
    };
    const Case cases[] = {
        {"from a run", {5.6f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, 35.0f, 0.06f},
        {"standing still", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 40.0f, 0.09f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p = runningPlayer(GameMode::Survival);
        p.vel = c.vel;
        PlayerRagdoll r;
        r.launch(p, c.impulse, true, false);
        float lowest = 1e9f;
        for (int i = 0; i < 240; ++i) {
            step(r, p, 1);
            if (i > 30)
                lowest = std::min(lowest, lowestOfAll(r));
        }
        ASSERT_TRUE(r.active());
        EXPECT_GE(lowest, kGround - 0.03f) << "final " << lowestOfAll(r);
        EXPECT_LT(r.maximumSelfPenetration(), c.maxOverlap);
        EXPECT_LT(r.maximumJointError(), 0.06f);
        EXPECT_LT(r.maximumAttachmentError(), 0.035f);
        EXPECT_GT(torsoTiltDeg(r), c.minTilt);
        EXPECT_LT(glm::length(r.bodies[1].velocity), 0.5f); // at rest
        if (c.vel == glm::vec3(0.0f)) {
            EXPECT_LT(r.bodies[1].center.y - kGround, 0.70f);
        }
        for (const PlayerRagdoll::Body& b : r.bodies)
            EXPECT_TRUE(finite(b.center) && finite(b.rotation * glm::vec3(1.0f)));
        // The player follows the torso and is still down.
        EXPECT_TRUE(p.ragdolled);
        EXPECT_LT(glm::length(p.camera.pos - p.ragdollEye), 1e-5f);
    }
}

TEST_F(RagdollRig, ComesToRestAgainstALedgeOutsideTheBlocks)
{
    ledge(3);
    Player p = runningPlayer(GameMode::Survival);
    p.vel = {7.0f, 0.0f, 0.0f};
    PlayerRagdoll r;
    r.launch(p, glm::vec3(0.0f, 2.0f, 0.0f), true, false);
    step(r, p, 300);
    ASSERT_TRUE(r.active());
    for (const PlayerRagdoll::Body& b : r.bodies)
        EXPECT_FALSE(Physics::orientedBoxCollides(world, {b.center, b.size, b.rotation}))
            << &b - &r.bodies[0] << " at " << b.center.x << "," << b.center.y << "," << b.center.z << " low "
            << lowestPoint(b);
    EXPECT_LT(r.maximumAttachmentError(), 0.035f);
    EXPECT_LT(r.bodies[1].center.x, 3.0f); // stopped by the ledge, not through it
}

// Soft bodies keep their volume, stay above the floor and stay joined.
TEST_F(RagdollRig, SoftBodyComesToRestOnFlatGround)
{
    Player p = runningPlayer(GameMode::Survival);
    PlayerRagdoll r;
    r.launch(p, glm::vec3(0.0f, 2.0f, 0.0f), true, true);
    float lowest = 1e9f;
    float worstAttach = 0.0f;
    for (int i = 0; i < 180; ++i) {
        step(r, p, 1);
        const float v = r.lattices[1].volumeRatio();
        EXPECT_GT(v, 0.65f);
        EXPECT_LT(v, 1.35f);
        for (const SoftbodyLattice& l : r.lattices)
            for (const glm::vec3& q : l.surface())
                lowest = std::min(lowest, l.deformPoint(q).y);
        worstAttach = std::max(worstAttach, r.maximumAttachmentError());
    }
    EXPECT_GE(lowest, kGround - 0.005f);
    EXPECT_LT(worstAttach, 0.12f);
    EXPECT_LT(r.bodies[1].center.y, kGround + 1.0f);
}

// Long frames are stepped as 1/30 s; in soft mode an empty frame publishes nothing.
TEST_F(RagdollRig, FrameTimeIsCapped)
{
    Player p1 = runningPlayer(GameMode::Survival);
    Player p2 = runningPlayer(GameMode::Survival);
    PlayerRagdoll a;
    PlayerRagdoll b;
    a.launch(p1, glm::vec3(0.0f), false, false);
    b.launch(p2, glm::vec3(0.0f), false, false);
    step(a, p1, 3, false, 0.2f);
    step(b, p2, 3, false, 1.0f / 30.0f);
    for (int i = 0; i < kRagdollParts; ++i)
        EXPECT_EQ(a.bodies[static_cast<size_t>(i)].center, b.bodies[static_cast<size_t>(i)].center);
    EXPECT_NEAR(a.age, 0.1f, 1e-5f);

    PlayerRagdoll soft;
    Player p3 = runningPlayer(GameMode::Survival);
    soft.launch(p3, glm::vec3(0.0f), false, true);
    const glm::vec3 pos = p3.pos;
    p3.pos += glm::vec3(1.0f); // a published pose would move the player back onto the torso
    for (float dt : {0.0f, -1.0f})
        soft.update(world, p3, dt, 30.0f, glm::vec2(0.0f), false, p3.ragdollFront);
    EXPECT_EQ(p3.pos, pos + glm::vec3(1.0f));
}

// Held from the launch the get-up completes after 1.5 s: still down at 80
// frames, standing a few frames later, on a free spot and without fall damage.
TEST_F(RagdollRig, HoldingTheKeyStandsThePlayerUp)
{
    for (const bool soft : {false, true}) {
        SCOPED_TRACE(soft ? "soft" : "articulated");
        Player p = runningPlayer(GameMode::Survival);
        p.vel = glm::vec3(0.0f);
        p.camera.yaw = 30.0f;
        PlayerRagdoll r;
        r.launch(p, glm::vec3(0.0f), false, soft);
        step(r, p, 80, true);
        ASSERT_TRUE(r.active());
        EXPECT_GE(r.getUpProgress(), 0.80f);
        EXPECT_LE(r.getUpProgress(), 1.0f);
        step(r, p, 12, true);
        EXPECT_FALSE(r.active());
        EXPECT_FALSE(p.ragdolled);
        EXPECT_EQ(r.getUpProgress(), 0.0f);
        EXPECT_TRUE(p.fallDamageNegated);
        EXPECT_GE(p.vel.y, 0.0f);
        EXPECT_LE(glm::length(p.vel), 8.0f + 1e-4f);
        EXPECT_FALSE(Physics::boxCollides(world, AABB::fromFeet(p.pos, glm::vec3(0.6f, 1.8f, 0.6f))));
        EXPECT_LT(std::fabs(p.pos.y - kGround), 0.6f);
        EXPECT_EQ(p.fallStartY, p.pos.y);
        EXPECT_EQ(p.camera.worldUp, glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_GE(p.camera.pitch, -18.0f);
        EXPECT_LE(p.camera.pitch, 12.0f);
    }
}

// A partial hold lifts the body toward standing; letting go knocks it back.
TEST_F(RagdollRig, AbandonedGetUpKnocksTheBodyBack)
{
    Player p = runningPlayer(GameMode::Survival);
    p.vel = glm::vec3(0.0f);
    PlayerRagdoll r;
    r.launch(p, glm::vec3(0.0f), false, false);
    step(r, p, 180);
    const float flatY = r.bodies[1].center.y;
    const float flatUp = torsoUpY(r);
    step(r, p, 60, true);
    ASSERT_GT(r.getUpProgress(), 0.45f);
    ASSERT_LT(r.getUpProgress(), 0.90f);
    EXPECT_GT(r.bodies[1].center.y, flatY + 0.05f);
    const float heldUp = torsoUpY(r);
    EXPECT_GT(heldUp, flatUp);
    float lowestUp = heldUp;
    for (int i = 0; i < 30; ++i) {
        step(r, p, 1);
        lowestUp = std::min(lowestUp, torsoUpY(r));
    }
    EXPECT_LT(lowestUp, heldUp - 0.08f);
    EXPECT_EQ(r.getUpProgress(), 0.0f);
    EXPECT_TRUE(r.active());
}

// Only a release after more than 0.12 s of holding knocks back: compare with
// a twin whose hold is forgotten just before the release.
TEST_F(RagdollRig, OnlyARealAttemptKnocksBack)
{
    struct Case {
        int frames;
        bool knocks;
    };
    for (const Case c : {Case{5, false}, Case{7, false}, Case{30, true}}) {
        SCOPED_TRACE(c.frames);
        Player p1 = runningPlayer(GameMode::Survival);
        Player p2 = runningPlayer(GameMode::Survival);
        PlayerRagdoll a;
        PlayerRagdoll b;
        a.launch(p1, glm::vec3(0.0f), false, false);
        b.launch(p2, glm::vec3(0.0f), false, false);
        step(a, p1, 60);
        step(b, p2, 60);
        step(a, p1, c.frames, true);
        step(b, p2, c.frames, true);
        b.getUpHolding = false;
        step(a, p1, 1);
        step(b, p2, 1);
        EXPECT_EQ(a.bodies[1].velocity != b.bodies[1].velocity, c.knocks);
    }
}

// With no free standing height above a buried torso the player goes back
// to where the fall began; a hold completed early waits for 0.65 s of age.
TEST_F(RagdollRig, RecoverFallsBackToTheLaunchSpotAndWaitsForAge)
{
    Player p = runningPlayer(GameMode::Survival);
    PlayerRagdoll r;
    r.launch(p, glm::vec3(0.0f), false, false);
    const glm::vec3 start = r.launchPosition;
    r.bodies[1].center = {0.5f, 50.0f, 0.5f};
    r.recover(world, p); // too young
    EXPECT_TRUE(r.active());
    r.age = 1.0f;
    r.recover(world, p);
    EXPECT_FALSE(r.active());
    EXPECT_EQ(p.pos, start);

    PlayerRagdoll early;
    Player q = runningPlayer(GameMode::Survival);
    early.launch(q, glm::vec3(0.0f), false, false);
    early.getUpHold = 1.49f;
    early.getUpHolding = true;
    int frames = 0;
    while (early.active() && frames < 100) {
        step(early, q, 1, true);
        ++frames;
        if (early.active()) {
            EXPECT_LT(early.age, 0.65f);
        }
    }
    EXPECT_FALSE(early.active());
    EXPECT_NEAR(static_cast<float>(frames) * kRagdollDt, 0.65f, 2.0f * kRagdollDt);
}

// The controller runs the ragdoll instead of walking and reads the jump key
// as the get-up key.
TEST_F(RagdollRig, ControllerStepsTheRagdollAndTheJumpKeyGetsUp)
{
    Player p = runningPlayer(GameMode::Survival);
    PlayerController c(p);
    c.world = &world;
    c.ragdollMode = 1;
    ASSERT_TRUE(c.triggerRagdoll(glm::vec3(0.0f, 2.0f, 0.0f), true));
    Input input;
    double clock = 0.0;
    for (int i = 0; i < 120; ++i) {
        clock += kRagdollDt;
        c.update(input, kRagdollDt, false, clock, 0.12f);
    }
    ASSERT_TRUE(c.ragdoll.active());
    EXPECT_LT(lowestOfAll(c.ragdoll), kGround + 0.5f);
    input.keyNow[32] = 1;
    for (int i = 0; i < 100 && c.ragdoll.active(); ++i) {
        clock += kRagdollDt;
        c.update(input, kRagdollDt, false, clock, 0.12f);
        input.keyPrev[32] = 1;
    }
    EXPECT_FALSE(c.ragdoll.active());
    EXPECT_FALSE(p.ragdolled);
}

} // namespace
} // namespace tevak2
