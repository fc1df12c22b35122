// The Sol moveset on a stone strip: a slide let go brakes by one step either
// way, a punch or kick into a wall stops dead, a capped long jump lands
// running, and water sinks a player slowly unless jump is held.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "player/SolMoveset.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

// The braking test builds its expected speed from this same step, so the two change together.
constexpr float kDt = 1.0f / 60.0f;
using SolM = SolMoveset;

// A stone strip at y 64 over x -80..400 and z 4..12, the player settled on it facing +x.
struct Strip {
    World w;
    Player p;
    SolMoveset sm;
    SolInput in;

    // The registries are set up before the first block is placed. The stone fills y 64 to 65, so a
    // body at y 65 starts with its feet on the top face.
    Strip()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        for (int x = -80; x <= 400; ++x)
            for (int z = 4; z <= 12; ++z)
                w.setBlock(x, 64, z, BlockId::Stone);
        p.mode = GameMode::Sol;
        p.size = {0.6f, 1.8f, 0.6f};
        p.pos = {0.5f, 65.0f, 8.5f};
        sm.reset(0.0f);
        // Twenty ticks with no input let the moveset find the ground before a test sets its own
        // speed or action.
        for (int i = 0; i < 20; ++i)
            tick();
    }
    // Runs one step, then drops the press flags so that a press lasts a single tick. The held
    // flags and the stick stay as the test set them.
    SolStepOut tick()
    {
        const SolStepOut out = sm.update(p, w, in, kDt, 30.0f);
        in.jumpPressed = false;
        in.crouchPressed = false;
        in.attackPressed = false;
        return out;
    }
};

} // namespace

TEST(SolTuning, TheLiftReachAndCameraLimitsAreOrdered)
{
    EXPECT_GT(SolM::kBirdLiftTime, 0.0f);
    EXPECT_GT(SolM::kGrabReach, 1.0f);
    EXPECT_LT(SolM::kCamPitchMin, SolM::kCamRest);
    EXPECT_LT(SolM::kCamRest, SolM::kCamPitchMax);
}

TEST(SolStrip, ALetGoSlideBrakesByOneStepEitherWay)
{
    for (const float v0 : {5.0f, -5.0f}) {
        auto r = std::make_unique<Strip>();
        r->sm.forwardSpeed = v0;
        r->tick();
        // The brake works towards zero from either sign: 22 / 60 is about 0.367, so 5 becomes
        // 4.633 and -5 becomes -4.633.
        const float want = v0 > 0.0f ? v0 - 22.0f * kDt : v0 + 22.0f * kDt;
        EXPECT_NEAR(r->sm.forwardSpeed, want, 1e-3f) << v0;
    }
}

TEST(SolStrip, APunchOrKickIntoAWallStopsDead)
{
    for (const SolAction a : {SolAction::Punch1, SolAction::Punch2, SolAction::Kick}) {
        auto r = std::make_unique<Strip>();
        for (int y = 65; y <= 110; ++y)
            for (int z = 4; z <= 12; ++z)
                r->w.setBlock(2, y, z, BlockId::Stone);
        // Half the 0.6 width puts the centre at 1.699 and the leading face at 1.999, just short of
        // the wall at x 2. One tick at speed 3 would cover 0.05, so the body meets the wall at
        // once.
        r->p.pos.x = 2.0f - 0.5f * r->p.size.x - 0.001f;
        r->sm.action = a;
        r->sm.actionTime = 0.1f;
        r->sm.forwardSpeed = 3.0f;
        r->tick();
        EXPECT_EQ(r->sm.forwardSpeed, 0.0f) << static_cast<int>(a);
    }
}

TEST(SolStrip, ALongJumpAtTheCapLandsRunning)
{
    auto r = std::make_unique<Strip>();
    // Starting at the cap shows that the launch adds nothing beyond it, hence the exact comparison
    // after the tick.
    r->sm.forwardSpeed = SolM::kLongJumpCap;
    r->in.move = {0.0f, 1.0f};
    r->in.crouchHeld = true;
    r->in.jumpHeld = true;
    r->in.jumpPressed = true;
    r->tick();
    EXPECT_EQ(r->sm.action, SolAction::LongJump);
    EXPECT_EQ(r->sm.forwardSpeed, SolM::kLongJumpCap);
    // Crouch and jump are let go for the flight while the stick stays forward, so the landing goes
    // into a run.
    r->in.crouchHeld = false;
    r->in.jumpHeld = false;
    SolStepOut land{};
    // The limit of 600 ticks, ten seconds, ends the loop even if no landing is reported.
    for (int i = 0; i < 600 && !land.landed; ++i)
        land = r->tick();
    EXPECT_TRUE(land.landed);
    EXPECT_EQ(r->sm.action, SolAction::Run);
}

TEST(SolStrip, WaterSinksSlowlyUnlessJumpIsHeld)
{
    for (const bool hold : {false, true}) {
        auto r = std::make_unique<Strip>();
        for (int y = 65; y <= 80; ++y)
            for (int z = 4; z <= 12; ++z)
                for (int x = -4; x <= 4; ++x)
                    r->w.setBlock(x, y, z, BlockId::Water);
        // The body is moved from the strip into the middle of the water, and its velocity is
        // cleared so both cases start from rest.
        r->p.pos = {0.5f, 72.0f, 8.5f};
        r->p.vel = glm::vec3(0.0f);
        r->in.jumpHeld = hold;
        for (int i = 0; i < 30; ++i)
            r->tick();
        if (hold) {
            EXPECT_GT(r->p.pos.y, 73.0f);
            EXPECT_NEAR(r->p.vel.y, 4.0f, 1e-3f);
        } else {
            EXPECT_LT(r->p.pos.y, 72.0f);
            EXPECT_GT(r->p.pos.y, 70.5f);
            EXPECT_LT(r->p.vel.y, -3.0f);
            // The sinking speed levels off at 4, with a little room for rounding.
            EXPECT_GE(r->p.vel.y, -4.001f);
        }
    }
}

} // namespace tevak2
