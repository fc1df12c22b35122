// The ragdoll's launch from the player's body and view, its published pose,
// the soft mode's lattices, and who may be knocked over.

#include "block/BlockRegistry.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerRagdoll.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace tevak2 {
namespace {

// Gives a player running along +x and facing the same way. The mode is set before
// refreshBodyShape, since half-size modes have another body, and syncCamera comes last so that it
// works from the final position and shape.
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

// Rejects NaN as well as infinities, which a plain range comparison could let through unnoticed.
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
        // The eye need not sit at the centre of the head, but it has to stay close to it; the
        // camera is then placed exactly at that eye.
        EXPECT_LT(glm::length(p.ragdollEye - head.center), 0.4f);
        EXPECT_NEAR(glm::length(p.ragdollFront), 1.0f, 0.05f);
        EXPECT_EQ(p.camera.pos, p.ragdollEye);
        for (const PlayerRagdoll::Body& b : r.bodies) {
            EXPECT_TRUE(finite(b.center) && finite(b.velocity));
            // The run gives 5.6 along x, so a limit of 4 leaves room for what the launch adds to
            // single parts.
            EXPECT_GT(b.velocity.x, 4.0f); // carried along by the run
        }
        // Facing the camera's heading, +x, the right arm sits on the player's right, +z.
        const PlayerRagdoll::Body& arm = r.bodies[static_cast<size_t>(RagdollPart::RightArm)];
        EXPECT_GT(arm.center.z, r.bodies[static_cast<size_t>(RagdollPart::Torso)].center.z + 0.4f);
        EXPECT_LT(r.maximumJointError(), 1e-3f);
        // The soft body's attachments may be off by 0.05, fifty times the limit for the
        // articulated one.
        EXPECT_LT(r.maximumAttachmentError(), soft ? 0.05f : 1e-3f);
        EXPECT_LT(r.maximumPoseColliderMismatch(), 1e-5f);
        if (soft) {
            EXPECT_EQ(r.lattices[static_cast<size_t>(RagdollPart::Torso)].count(), 27);
            // The pose points at the ragdoll's own lattice and holds no copy, so this pointer is
            // valid just as long as the ragdoll. Articulated bodies publish a null pointer, which
            // users of the pose have to expect.
            EXPECT_EQ(r.pose().body[1].lattice, &r.lattices[1]);
        } else {
            EXPECT_EQ(r.pose().body[1].lattice, nullptr);
        }
        // A second launch while one runs changes nothing.
        const glm::vec3 torso = r.bodies[1].center;
        // The player is moved 10 along each axis first, so a launch that rebuilt the bodies would
        // shift the torso visibly.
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
    // Parts are compared one by one at the same index, and halving applies to all three box
    // dimensions.
    for (int i = 0; i < kRagdollParts; ++i)
        EXPECT_LT(glm::length(b.bodies[static_cast<size_t>(i)].size - 0.5f * a.bodies[static_cast<size_t>(i)].size),
                  1e-5f);
}

TEST(PlayerRagdoll, ResetLeavesTheBodiesAndStandsTheCameraUp)
{
    Player p = runningPlayer(GameMode::Survival);
    PlayerRagdoll r;
    r.launch(p, glm::vec3(0.0f), false, false);
    // Head and feet are recorded before the reset, because both must come out unchanged to the
    // last bit. Just the flags and the camera change, the camera returning from the ragdoll's eye
    // to eye height above the feet.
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
    // Mode 0 is off, 1 articulated and 2 soft. The first four rows each break one condition; the
    // last two launch.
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
        // These are set after the controller was built on p, so the controller has to refer to
        // this player and not to a copy.
        p.riding = c.riding;
        p.health = c.health;
        // The earlier launch goes straight to the ragdoll, past the controller's own checks.
        if (c.already)
            controller.ragdoll.launch(p, glm::vec3(0.0f), false, false);
        // Taken before the trigger, so that a refused one can be shown to leave the torso where it
        // was.
        const glm::vec3 torso = controller.ragdoll.bodies[1].center;
        EXPECT_EQ(controller.triggerRagdoll(glm::vec3(0.0f, 2.0f, 0.0f), true), c.launches);
        EXPECT_EQ(controller.ragdoll.active(), c.launches || c.already);
        if (c.launches)
            EXPECT_EQ(controller.ragdoll.softbody(), c.mode == 2);
        else
            EXPECT_EQ(controller.ragdoll.bodies[1].center, torso);
    }
}

} // namespace
} // namespace tevak2
