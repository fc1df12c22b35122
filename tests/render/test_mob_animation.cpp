// The walk cycle, body turn and grazing that the mob renderer derives from what
// it observes of an entity, and the bookkeeping of the states.

#include "entity/Entity.h"
#include "render/MobRenderer.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

using MR = MobRenderer;
// The tests move the clock by hand at 60 frames a second, so every speed, rate and timeout below
// follows from a frame count and not from how fast the machine runs.
constexpr double kAnimDt = 1.0 / 60.0;

// The netId must not be zero, since an entity without one gets no derived animation. A grazePose
// of 0 holds the head up, 1 puts it down, and 0xFF leaves the choice to the renderer.
Entity animCow()
{
    Entity e;
    e.type = EntityType::Cow;
    e.netId = 7;
    e.pos = {0.5f, 65.0f, 0.5f};
    e.grazePose = 0;
    return e;
}

// The first call has no earlier position to compare with, so it can only yield a standing pose.
// From then on the gait is worked out from how far the entity moved between two calls, because
// nothing here tells the renderer that the cow walks.
TEST(MobAnimation, WalkingBuildsTheGaitAndStrideMatchesTheLegs)
{
    Entity cow = animCow();
    MR::MobAnim s;
    double t = 10.0;
    MR::MobPose pose = MR::animateMob(s, cow, t, 0.4f, false);
    EXPECT_EQ(s.gait, 0.0f);
    EXPECT_EQ(pose.swing, 0.0f);
    EXPECT_EQ(pose.yaw, cow.yaw);
    float phaseSum = 0.0f, travelled = 0.0f, peak = 0.0f;
    for (int i = 1; i <= 240; ++i) {
        // A step of 0.018666668 in a sixtieth of a second is 1.12 units a second, the speed
        // checked further down.
        cow.pos.x += 0.018666668f;
        t += kAnimDt;
        const float before = s.phase;
        pose = MR::animateMob(s, cow, t, 0.4f, false);
        if (i == 1) {
            EXPECT_GT(s.gait, 0.0f);
            EXPECT_LT(s.gait, 0.4f);
        }
        // The first two seconds are left out so that the gait has finished building up before the
        // stride is measured.
        if (i > 120) {
            // The phase wraps at 4 pi, so a negative difference means it passed the end. About
            // 15.6 radians go by in the measured frames, more than one full wrap, and the sum
            // would be wrong without this correction.
            float d = s.phase - before;
            if (d < 0.0f)
                d += 4.0f * 3.14159265f;
            phaseSum += d;
            travelled += 0.018666668f;
            peak = std::max(peak, std::fabs(pose.swing));
        }
    }
    EXPECT_GT(s.gait, 0.95f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.6001f);
    // Feet stay planted when half a cycle, pi of phase, covers the ground one leg sweeps: twice
    // the leg length times the sine of the peak swing. With a leg of 0.4 and a swing of 0.6 that
    // is 3.1416 / 0.4517, about 6.96 radians per unit travelled.
    const float expected = 3.14159265f / (2.0f * 0.4f * std::sin(0.6f));
    EXPECT_NEAR(phaseSum / travelled, expected, expected * 0.03f);
    EXPECT_NEAR(s.speed, 1.12f, 0.05f);
    // A second call with an unchanged clock must not advance the phase, so posing the same mob
    // twice in one frame is harmless.
    const MR::MobAnim kept = s;
    const MR::MobPose again = MR::animateMob(s, cow, t, 0.4f, false);
    EXPECT_EQ(again.swing, pose.swing);
    EXPECT_EQ(s.phase, kept.phase);
    for (int i = 0; i < 90; ++i)
        pose = MR::animateMob(s, cow, t += kAnimDt, 0.4f, false);
    EXPECT_LT(s.gait, 0.01f);
    EXPECT_LT(std::fabs(pose.swing), 0.01f);
    // Forty units in one frame is a teleport and not a sprint: the gait must drop to exactly zero
    // instead of whirling the legs.
    cow.pos.x += 40.0f;
    pose = MR::animateMob(s, cow, t += kAnimDt, 0.4f, false);
    EXPECT_EQ(s.gait, 0.0f);
    EXPECT_EQ(pose.swing, 0.0f);
}

// The body chases the entity's yaw over several frames while the head turns ahead of it, so both
// the time taken and the largest head angle are bounded.
TEST(MobAnimation, BodyTurnsWithinItsRatesAndTheHeadLeads)
{
    Entity cow = animCow();
    MR::MobAnim s;
    double t = 1.0;
    MR::animateMob(s, cow, t, 0.4f, false);
    cow.yaw = 170.0f;
    MR::MobPose pose = MR::animateMob(s, cow, t += kAnimDt, 0.4f, false);
    EXPECT_GT(std::fabs(pose.yaw), 1.0f);
    // The cap of 1440 degrees a second allows 24 degrees in one frame, so a turn of 170 degrees
    // needs at least 8 frames to come within one degree.
    EXPECT_LE(std::fabs(pose.yaw), 1440.0f * kAnimDt + 0.01f);
    int frames = 1;
    float lead = std::fabs(pose.headYaw);
    // The difference is not wrapped, so the loop ends early only if the body turns the short way
    // up to 170. The limit of 60 frames keeps a body that never arrives from hanging the test.
    while (std::fabs(pose.yaw - cow.yaw) > 1.0f && frames < 60) {
        pose = MR::animateMob(s, cow, t += kAnimDt, 0.4f, false);
        lead = std::max(lead, std::fabs(pose.headYaw));
        ++frames;
    }
    EXPECT_GT(frames, 6);
    EXPECT_LT(frames, 30);
    EXPECT_GT(lead, 8.0f);
    EXPECT_LE(lead, 45.0f);
}

TEST(MobAnimation, GrazingFollowsTheHeadDipAndOnlyAnimalsGuess)
{
    Entity cow = animCow();
    MR::MobAnim s;
    double t = 1.0;
    cow.grazePose = 1;
    MR::MobPose pose;
    for (int i = 0; i < 90; ++i)
        pose = MR::animateMob(s, cow, t += kAnimDt, 0.4f, false);
    EXPECT_GT(pose.headPitch, 0.6f);
    cow.grazePose = 0;
    for (int i = 0; i < 90; ++i)
        pose = MR::animateMob(s, cow, t += kAnimDt, 0.4f, false);
    EXPECT_LT(pose.headPitch, 0.1f);
    Entity zombie = animCow();
    zombie.type = EntityType::Zombie;
    zombie.netId = 42;
    // With 0xFF nothing is known about the pose. The cow then has to dip its head from time to
    // time by itself, while the zombie must keep its head up.
    zombie.grazePose = 0xFF;
    Entity remote = animCow();
    remote.netId = 41;
    remote.grazePose = 0xFF;
    MR::MobAnim zs, rs;
    int cowDown = 0, zombieDown = 0;
    t = 5.0;
    // This is 90 seconds of frames. The cow must spend more than 5 seconds with its head down and
    // more than 5 with it up, so being stuck in either pose fails.
    for (int i = 0; i < 5400; ++i) {
        t += kAnimDt;
        cowDown += MR::animateMob(rs, remote, t, 0.4f, false).headPitch > 0.6f;
        // The zombie's threshold is lower than the cow's, so that even a partial dip would be
        // counted.
        zombieDown += MR::animateMob(zs, zombie, t, 0.85f, false).headPitch > 0.2f;
    }
    EXPECT_GT(cowDown, 300);
    EXPECT_LT(cowDown, 5400 - 300);
    EXPECT_EQ(zombieDown, 0);
}

TEST(MobAnimation, HopsAndPecksComeFromTheRow)
{
    struct Case {
        EntityType kind;
        bool hops;
        bool pecks;
    };
    const Case cases[] = {
        {EntityType::Rabbit, true, false},
        {EntityType::Fowl, false, true},
        {EntityType::Chicken, false, true},
        {EntityType::Cow, false, false},
    };
    for (const Case& c : cases) {
        Entity e = animCow();
        e.type = c.kind;
        MR::MobAnim s;
        double t = 10.0;
        float hop = 0.0f;
        for (int i = 0; i < 120; ++i) {
            e.pos.x += 0.02f;
            hop = std::max(hop, MR::animateMob(s, e, t += kAnimDt, 0.3f, false).hop);
        }
        EXPECT_EQ(hop > 0.05f, c.hops) << static_cast<int>(c.kind);
        // Grazing: a pecker's head bobs between a shallow and a deep dip, a grazer's stays low.
        e.grazePose = 1;
        float low = 10.0f, high = -10.0f;
        for (int i = 0; i < 600; ++i) {
            const float pitch = MR::animateMob(s, e, t += kAnimDt, 0.3f, false).headPitch;
            // The first five seconds are skipped: the head is still coming down from the walking
            // pose then, and that one movement would pass for a peck.
            if (i >= 300) {
                low = std::min(low, pitch);
                high = std::max(high, pitch);
            }
        }
        EXPECT_EQ(high - low > 0.4f, c.pecks) << static_cast<int>(c.kind);
    }
}

// Riding, being held and a netId of 0 each switch the derived animation off on an otherwise
// suitable cow. The second half checks that states are kept per world and netId, and that unused
// ones are dropped.
TEST(MobAnimation, WhoIsAnimatedAndStatesPerWorld)
{
    const Entity cow = animCow();
    EXPECT_TRUE(MR::usesDerivedAnimation(cow));
    for (EntityType t : {EntityType::Buffalo, EntityType::BoilerBot, EntityType::Bird, EntityType::Fish,
                         EntityType::ToskoCube, EntityType::Zorvek, EntityType::Arrow}) {
        Entity e = cow;
        e.type = t;
        EXPECT_FALSE(MR::usesDerivedAnimation(e)) << static_cast<int>(t);
    }
    Entity ridden = cow, held = cow, local = cow;
    ridden.ridden = true;
    held.heldByPlayer = true;
    local.netId = 0;
    EXPECT_FALSE(MR::usesDerivedAnimation(ridden));
    EXPECT_FALSE(MR::usesDerivedAnimation(held));
    EXPECT_FALSE(MR::usesDerivedAnimation(local));

    MobRenderer renderer;
    World a, b;
    Entity sheep;
    sheep.type = EntityType::Sheep;
    for (uint32_t id = 1; id <= 500; ++id) {
        sheep.netId = id;
        renderer.poseFor(a, sheep, 100.0, 0.5f, false);
    }
    EXPECT_EQ(renderer.animationStateCount(), 500u);
    // The same netId in another world is another mob, so it adds a state instead of sharing the
    // first one.
    sheep.netId = 1;
    renderer.poseFor(b, sheep, 100.0, 0.5f, false);
    EXPECT_EQ(renderer.animationStateCount(), 501u);
    // Five seconds pass in which only ids 1 to 3 of the first world are posed. The sweep has to
    // drop the other 497 and the one from the second world, all last posed at 100.0, without
    // touching those still in use.
    for (int w = 1; w <= 300; ++w) {
        const double now = 100.0 + w / 60.0;
        for (uint32_t id = 1; id <= 3; ++id) {
            sheep.netId = id;
            renderer.poseFor(a, sheep, now, 0.5f, false);
        }
        renderer.sweepAnimationStates(now);
    }
    EXPECT_EQ(renderer.animationStateCount(), 3u);
}

} // namespace
} // namespace tevak2
