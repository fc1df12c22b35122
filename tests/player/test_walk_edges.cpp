// The walking controller on flat stone: slick footing, portal throws, riding and the
// sword charge, each where a neighbouring case would hide a slip.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

constexpr int kForward = 87; // W
constexpr int kJump = 32;
constexpr double kDt = 1.0 / 60.0;
constexpr int kFrames = 12;  // 0.2 s: short of every cap
constexpr float kWalk = 4.3f;

class FlatWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        SuperflatConfig flat;
        flat.layers = {{BlockId::Bedrock, 1}, {BlockId::Stone, 63}};
        WorldGen gen(77, GenMode::Superflat, flat);
        for (int cx = 0; cx < 3; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, 0});
            gen.generateChunk(*chunk);
            Lighting::computeChunk(*chunk);
            chunk->setState(Chunk::State::Stitched);
            world.insertChunk(chunk);
        }
        controller.world = &world;
        controller.inventory = &inventory;
    }

    void frame(bool forward, bool jump = false)
    {
        input.keyPrev = input.keyNow;
        input.keyNow[kForward] = forward ? 1 : 0;
        input.keyNow[kJump] = jump ? 1 : 0;
        clock += kDt;
        controller.update(input, kDt, false, clock, 0.12f);
    }

    void standOnStone(float feetY)
    {
        player = Player();
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        player.pos = {4.5f, feetY, 8.5f};
        player.fallStartY = feetY;
        input.keyNow.fill(0);
        input.keyPrev.fill(0);
    }

    World world;
    Inventory inventory;
    Player player;
    PlayerController controller{player};
    Input input;
    double clock = 0.0;
};

TEST_F(FlatWalk, SlickFootingGathersSpeedAtItsOwnRate)
{
    struct Case {
        const char* what;
        BlockId floor; // laid at the feet, on the stone
        bool lubricated;
        float feetY;
        float rate; // walking speeds gained per second; 0: at walking speed at once
    };
    const Case cases[] = {
        {"lubricant gel", BlockId::LubricantGel, false, 64.0f, 3.4f},
        {"lubricant gel, coated too", BlockId::LubricantGel, true, 64.0f, 3.4f},
        {"coated, on bare stone", BlockId::Air, true, 64.0f, 2.2f},
        {"coated, in the air", BlockId::Air, true, 90.0f, 0.6f},
        {"propulsion gel", BlockId::GelPropulsion, false, 64.0f, 7.0f},
        {"bare stone", BlockId::Air, false, 64.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 48; ++x)
                world.setBlock(x, 64, z, c.floor);
        player = Player();
        player.camera.yaw = 0.0f;
        player.camera.pitch = 0.0f;
        player.pos = {4.5f, c.feetY, 8.5f};
        player.fallStartY = c.feetY;
        player.lubricated = c.lubricated;
        input.keyNow.fill(0);
        input.keyPrev.fill(0);
        if (c.feetY < 65.0f) {
            for (int i = 0; i < 5; ++i)
                frame(false);
            ASSERT_TRUE(player.onGround) << c.what;
        }
        for (int i = 0; i < kFrames; ++i)
            frame(true);
        const float speed = glm::length(glm::vec2(player.vel.x, player.vel.z));
        const float expected = c.rate > 0.0f ? c.rate * kWalk * static_cast<float>(kFrames * kDt) : kWalk;
        EXPECT_NEAR(speed, expected, 0.05f * expected) << c.what;
        EXPECT_GT(player.vel.x, 0.0f) << c.what;
    }
}

TEST_F(FlatWalk, ASlowPortalThrowSteersTowardWalkingSpeedOverSeveralFrames)
{
    standOnStone(90.0f);
    player.vel = {1.0f, 0.0f, 0.0f};
    controller.portalMomentum = true;
    frame(true);
    // A fifth of the way from 1 to 4.3 in one frame at 60 a second.
    EXPECT_NEAR(player.vel.x, 1.0f + 0.2f * (kWalk - 1.0f), 1e-3f);
    EXPECT_TRUE(controller.hasPortalMomentum());
}

TEST_F(FlatWalk, ASingleJumpTapAfterARideDoesNotToggleFlight)
{
    standOnStone(64.0f);
    player.mode = GameMode::Creative;
    for (int i = 0; i < 5; ++i)
        frame(false);
    player.riding = true;
    for (int i = 0; i < 60; ++i)
        frame(false);
    player.riding = false;
    frame(false);
    frame(false, true);
    EXPECT_FALSE(player.flying);
    for (int i = 0; i < 10; ++i)
        frame(false);
    frame(false, true);
    EXPECT_TRUE(player.flying); // a real double tap, off the ground, still does
}

TEST_F(FlatWalk, NoSwordChargeWithoutASwordAndTheButton)
{
    struct Case {
        const char* what;
        ItemId held;
        bool button;
        bool charges;
    };
    const Case cases[] = {
        {"empty hand, button held", ItemId{}, true, false},
        {"empty hand, idle", ItemId{}, false, false},
        {"sword, idle", items::IronSword, false, false},
        {"sword, button held", items::IronSword, true, true},
    };
    for (const Case& c : cases) {
        standOnStone(64.0f);
        controller.sword = SwordCharge();
        inventory = Inventory();
        inventory.slot(inventory.selectedHotbar()) = c.held == ItemId{} ? ItemStack() : ItemStack(c.held, 1);
        bool charged = false;
        for (int i = 0; i < 5; ++i) {
            frame(false);
            charged |= controller.sword.active();
        }
        EXPECT_FALSE(charged) << c.what << ": before the button";
        input.mouseNow[1] = c.button ? 1 : 0;
        for (int i = 0; i < 10; ++i) {
            input.mousePrev = input.mouseNow;
            frame(false);
            charged |= controller.sword.active();
        }
        input.mouseNow[1] = 0;
        EXPECT_EQ(charged, c.charges) << c.what;
    }
}

// After a rush the sword recovers for a quarter of a second: the charge counts
// as active then, but only a charge or a rush keeps the off-hand from placing.
TEST_F(FlatWalk, ARushRecoversActiveWhileTheOffhandPlacesAgain)
{
    standOnStone(64.0f);
    controller.sword = SwordCharge();
    inventory = Inventory();
    inventory.slot(inventory.selectedHotbar()) = ItemStack(items::IronSword, 1);
    inventory.offhand() = ItemStack(static_cast<ItemId>(BlockId::Cobblestone), 4);
    input.mouseNow[1] = 1; // held, looking over the flat: nothing to place on
    for (int i = 0; i < 40 && !controller.sword.rushing(); ++i) {
        input.mousePrev = input.mouseNow;
        frame(false);
    }
    ASSERT_TRUE(controller.sword.rushing());
    input.mousePrev = input.mouseNow;
    input.mouseNow[1] = 0;
    frame(false);
    ASSERT_EQ(controller.sword.phase, SwordCharge::Phase::Recovering);
    EXPECT_TRUE(controller.sword.active()) << "the recovery is part of the charge's run";
    player.camera.pitch = -40.0f; // the floor a little ahead
    player.vel = glm::vec3(0.0f);
    input.mousePrev = input.mouseNow;
    input.mouseNow[1] = 1;
    frame(false);
    EXPECT_EQ(inventory.offhand().count, 3) << "the off-hand places during the recovery";
    input.mousePrev = input.mouseNow;
    input.mouseNow[1] = 0;
    for (int i = 0; i < 20; ++i) {
        input.mousePrev = input.mouseNow;
        frame(false);
    }
    EXPECT_FALSE(controller.sword.active()) << "idle a quarter of a second on";
}

// Before the game points the controller at a world, a frame only moves its clock.
TEST(ControllerFrame, WithoutAWorldOnlyTheClockMoves)
{
    Player player;
    player.pos = {3.0f, 70.0f, -2.0f};
    player.vel = {1.0f, 0.0f, 0.0f};
    PlayerController controller(player);
    Input input;
    input.beginFrame(0.0);
    const float tap = controller.jumpTapTimer;
    // Half a minute of frames the game did not step, as after a long load.
    controller.update(input, kDt, true, 30.0, 0.12f);
    EXPECT_EQ(controller.now, 30.0);
    EXPECT_EQ(controller.jumpTapTimer, tap);
    EXPECT_EQ(player.pos, glm::vec3(3.0f, 70.0f, -2.0f));
    EXPECT_EQ(player.vel, glm::vec3(1.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace tevak2
