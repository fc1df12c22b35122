/*
 * Checks the rules behind the first-person hand (swing, hiding, lean), along with the sun-facing
 * angles, the pose variant and the frame values for traced shadows. No device or session is made:
 * the tests pass plain inputs and compare the returned numbers. Only the swing timer carries state
 * from one call to the next. Only the item test needs the block and item registries filled first.
 */
#include "session/view/Viewmodel.h"

#include "block/ItemRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

TEST(Viewmodel, ClickingEveryFrameSwingsOncePerSwing)
{
    SwingTimer t;
    int restarts = 0;
    double last = t.timer;
    for (int frame = 0; frame < 60; ++frame) { // one second at 60 frames
        t.advance(1.0 / 60.0, true);
        // A restart shows only as the timer falling below the previous frame's value, so last has
        // to follow it every frame. At 60 frames a 0.28 s swing takes 17 frames (17/60 = 0.283).
        if (t.timer < last)
            ++restarts;
        last = t.timer;
    }
    EXPECT_EQ(restarts, 4); // 0.28 s a swing: restarts at 0, 0.28+, 0.57+, 0.85+
    // A click mid-swing does not restart it.
    SwingTimer mid;
    mid.advance(0.0, true);
    mid.advance(0.1, true);
    EXPECT_NEAR(mid.timer, 0.1, 1e-9);
    EXPECT_NEAR(mid.progress(), 0.1f / 0.28f, 1e-5f);
    // 0.1 + 0.5 is past the 0.28 s swing and nothing was clicked, so progress reads 0 rather than
    // something above 1.
    mid.advance(0.5, false);
    EXPECT_EQ(mid.progress(), 0.0f);
}

TEST(Viewmodel, AnyHidingConditionHidesTheHands)
{
    EXPECT_TRUE(viewmodelShown(ViewmodelGate{.playing = true}));
    // Pointers to members let the loop raise one flag at a time, so each has to hide the hands by
    // itself. A new hiding flag needs an entry here to be covered.
    bool ViewmodelGate::*const hiding[] = {&ViewmodelGate::cleanCapture,   &ViewmodelGate::suppressed,
                                           &ViewmodelGate::spectatorOrSol, &ViewmodelGate::inventoryOpen,
                                           &ViewmodelGate::miniGame,       &ViewmodelGate::ragdolled,
                                           &ViewmodelGate::peeking,        &ViewmodelGate::fractal};
    for (auto field : hiding) {
        ViewmodelGate g{.playing = true};
        g.*field = true;
        EXPECT_FALSE(viewmodelShown(g));
    }
    EXPECT_FALSE(viewmodelShown(ViewmodelGate{.playing = true, .firstPerson = false}));
    EXPECT_FALSE(viewmodelShown(ViewmodelGate{}));
}

TEST(Viewmodel, HandLeansWithChargeSwordAndUltraMoves)
{
    const HandPose base;
    // A tool at no charge leans fully back; at full charge not at all.
    HandPose p = leanHand(base, {.toolOrSword = true, .attackCharge = 0.0f});
    EXPECT_NEAR(p.offset.y, -0.28f, 1e-6f);
    EXPECT_NEAR(p.pitchDeg, 18.0f, 1e-6f);
    p = leanHand(base, {.toolOrSword = true, .attackCharge = 1.0f});
    EXPECT_EQ(p.offset, base.offset);
    // Ultra ignores the charge lean but takes the dash kick and slide lean.
    p = leanHand(base, {.ultra = true, .toolOrSword = true, .attackCharge = 0.0f, .dashKick = 1.0f, .slideLean = 1.0f});
    EXPECT_NEAR(p.offset.z, -0.14f, 1e-6f);
    EXPECT_NEAR(p.offset.y, -0.08f, 1e-6f);
    EXPECT_NEAR(p.pitchDeg, -12.0f, 1e-6f);
    EXPECT_NEAR(p.rollDeg, 8.0f, 1e-6f);
    // A rushing sword pushes the hand forward; a charging one pulls it back by the meter.
    p = leanHand(base, {.swordPhase = 2});
    EXPECT_NEAR(p.offset.x, -0.16f, 1e-6f);
    EXPECT_NEAR(p.pitchDeg, -24.0f, 1e-6f);
    // At a full meter the pull is 0.22 * 0.45 = 0.099 towards the viewer.
    p = leanHand(base, {.swordPhase = 1, .swordMeter = 1.0f});
    EXPECT_NEAR(p.offset.z, 0.22f * 0.45f, 1e-6f);
    p = leanHand(base, {.swordPhase = 3, .swordMeter = 1.0f});
    EXPECT_EQ(p.offset, base.offset);
}

TEST(Viewmodel, SunFacingCameraClampsPitchAndFlipsABelowHorizonSun)
{
    // The result is heading in x and pitch in y, in degrees. A sun on the horizon gives -6, so the
    // pitch sits 6 below the sun's height; overhead that would be 84, hence the clamp.
    glm::vec2 a = faceSunAngles({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(a.x, 0.0f, 1e-4f);
    EXPECT_NEAR(a.y, -6.0f, 1e-4f);
    a = faceSunAngles({0.0f, 1.0f, 0.0f}); // overhead: clamped to 60
    EXPECT_NEAR(a.y, 60.0f, 1e-4f);
    // Flipped to (0, 0.5, 1), the sun lies along +z, which is heading 90.
    a = faceSunAngles({0.0f, -0.5f, -1.0f}); // below the horizon: the opposite direction
    EXPECT_NEAR(a.x, 90.0f, 1e-3f);
    EXPECT_GT(a.y, 0.0f);
}

TEST(Viewmodel, PoseVariantFollowsTheCurrentBlocksFacing)
{
    // 7 % 6 = 1 and 4 % 6 = 4, so the two slots cannot be mistaken for each other.
    const std::array<uint8_t, 2> facing{7, 4};
    EXPECT_EQ(poseVariant(facing, 344), 1) << "the first facing, modulo 6";
    EXPECT_EQ(poseVariant(facing, 358), 4) << "the second current block keeps its own facing";
    EXPECT_EQ(poseVariant({255, 0}, 1), 255 % 6);
}

TEST(Viewmodel, TracedShadowsGetTheFramesRangeShaftsAndAspect)
{
    struct Case {
        int renderDistance, width, height;
        float range, aspect;
    };
    // The range is the render distance in blocks: 12 * 16 = 192. With a height of 0 the aspect
    // falls back to 1 instead of dividing by zero.
    const Case cases[] = {
        {12, 1280, 720, 192.0f, 1280.0f / 720.0f},
        {4, 540, 720, 64.0f, 0.75f},
        {8, 1280, 0, 128.0f, 1.0f}, // a minimised window has no picture to fit
    };
    for (const Case& c : cases) {
        const RayShadowFrame f = rayShadowFrame(c.renderDistance, c.width, c.height);
        EXPECT_FLOAT_EQ(f.range, c.range) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(f.aspect, c.aspect) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(f.shaftFactor, 0.9f) << "the frame's light-shaft factor";
    }
}

TEST(Viewmodel, OnlySwordsAndAxesLeanBackWithTheAttackCharge)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        const char* item;
        bool leans;
    };
    const Case cases[] = {
        {"stone_sword", true},     {"iron_axe", true},  {"wooden_pickaxe", false},
        {"stone_shovel", false},   {"rose_flint_shears", false},   {"bread", false},
    };
    for (const Case& c : cases) {
        const ItemId id = ItemRegistry::byName(c.item);
        // A misspelt name has to stop the test here, or a missing item could pass for one that
        // does not lean.
        ASSERT_NE(id, ITEM_NONE) << c.item;
        EXPECT_EQ(leansWithAttackCharge(ItemRegistry::get(id).tool), c.leans) << c.item;
    }
}
