// The dislocator's phases, fan and pose, the blood pools its globs leave and
// the curse soak that standing in them brings.

#include "entity/BloodPools.h"
#include "game/progression/CurseSoak.h"
#include "entity/Dislocator.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

// One frame at 60 per second on the ground, the common input for the phase tests. A test that
// needs another frame length changes dt on the returned copy.
DislocatorInput dislocatorFrame(bool trigger, bool reload = false)
{
    DislocatorInput in;
    in.dt = 1.0f / 60.0f;
    in.grounded = true;
    in.trigger = trigger;
    in.reload = reload;
    return in;
}

// Holds the trigger for ten seconds and counts the events each tick reports, then checks the
// counts against one another. A change of timing moves the totals but must keep these relations.
TEST(Dislocator, HeldTriggerFiresTwiceThenReloadsByItself)
{
    DislocatorState g;
    // Equipping starts the draw, which holds back the first shot until about 0.62 s.
    dislocatorEquip(g);
    int shots = 0, vialOuts = 0, vialIns = 0, reloads = 0, cycles = 0;
    // Below zero means not seen yet, so the first occurrence alone is stored.
    float firstShot = -1.0f, emptied = -1.0f, refilled = -1.0f;
    for (int n = 0; n < 600; ++n) {
        const float t = static_cast<float>(n) / 60.0f;
        const DislocatorTick e = tickDislocator(g, dislocatorFrame(true));
        if (e.fired) {
            ++shots;
            if (firstShot < 0.0f)
                firstShot = t;
            // The tick that reports the shot has already taken it off loaded, so zero here marks
            // the last shot of the first load.
            if (g.loaded == 0 && emptied < 0.0f)
                emptied = t;
        }
        vialOuts += e.vialOut;
        vialIns += e.vialIn;
        cycles += e.cycled;
        if (e.reloaded) {
            ++reloads;
            if (refilled < 0.0f)
                refilled = t;
        }
    }
    EXPECT_NEAR(firstShot, 0.62f, 1.5f / 60.0f) << "no shot while it is drawn";
    EXPECT_GE(refilled - emptied, kDislocatorReloadTime - 0.05f);
    // Shots are full loads used up plus what is gone from the present one. With a capacity of 2,
    // three reloads and one shot left loaded, that is 2 * 3 + 1 = 7.
    EXPECT_EQ(shots, 2 * reloads + (g.loaded < kDislocatorCapacity ? kDislocatorCapacity - g.loaded : 0));
    // The vial leaves and returns before the reload is reported done, so a run that stops in
    // mid-reload may be one ahead, never more and never behind.
    EXPECT_GE(vialOuts - reloads, 0);
    EXPECT_LE(vialOuts - reloads, 1);
    EXPECT_GE(vialIns - reloads, 0);
    EXPECT_LE(vialIns - reloads, 1);
    EXPECT_GE(cycles, reloads);

    // A fresh state that was not equipped has no draw to wait for, so the reload key acts in the
    // very first tick.
    DislocatorState full;
    tickDislocator(full, dislocatorFrame(false, true));
    EXPECT_EQ(full.phase, DislocatorPhase::Inspect) << "R on a full gun inspects";
    EXPECT_TRUE(tickDislocator(full, dislocatorFrame(true)).fired) << "a pull cuts the inspection short";
    DislocatorState half;
    // One shot missing is enough to turn the same key press from an inspection into a reload.
    half.loaded = 1;
    EXPECT_TRUE(tickDislocator(half, dislocatorFrame(false, true)).reloadStarted);
    EXPECT_EQ(half.phase, DislocatorPhase::Reload);
}

// Two guns fire the same shot; one then gets a single frame of 0.5 s, the other 30 frames of 1/60
// s. Both cover the same time, so their springs must end within 0.02 of each other.
TEST(Dislocator, LongFramesSplitIntoStableSpringSteps)
{
    DislocatorState a, b;
    tickDislocator(a, dislocatorFrame(true));
    tickDislocator(b, dislocatorFrame(true));
    DislocatorInput slow = dislocatorFrame(false);
    slow.dt = 0.5f;
    tickDislocator(a, slow);
    for (int i = 0; i < 30; ++i)
        tickDislocator(b, dislocatorFrame(false));
    EXPECT_TRUE(std::isfinite(a.kick));
    EXPECT_NEAR(a.kick, b.kick, 0.02f);
    EXPECT_NEAR(a.ear, b.ear, 0.02f);
}

TEST(Dislocator, FanAndPoseStayInsideTheirBounds)
{
    DislocatorState s;
    s.heat = 2.0f;
    uint32_t seed = 7;
    std::vector<glm::vec3> fan;
    const glm::vec3 up(0.0f, 1.0f, 0.0f); // straight up: the fallback axis
    for (const glm::vec3& aim : {glm::vec3(0, 0, -1), up}) {
        dislocatorFan(s, aim, seed, fan);
        // The vector is reused for the second aim, so the fan has to replace its contents;
        // appending would double the size here.
        ASSERT_EQ(fan.size(), static_cast<size_t>(kDislocatorGlobs));
        EXPECT_EQ(fan[0], aim);
        for (const glm::vec3& d : fan) {
            EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN, hence the clamp.
            EXPECT_LE(std::acos(std::clamp(glm::dot(d, aim), -1.0f, 1.0f)), dislocatorSpreadRadians(s) + 1e-4f);
        }
    }
    // Damage falls with distance but does not reach zero: at 40 it is still 0.8.
    EXPECT_GT(dislocatorGlobDamage(1.0f), dislocatorGlobDamage(kDislocatorRange));
    EXPECT_FLOAT_EQ(dislocatorGlobDamage(40.0f), 0.8f);

    const DislocatorState idle;
    const DislocatorPose rest = dislocatorPose(idle, 0.0f);
    // A point in the gun's own space, turned and then moved by the gun's transform. At rest the
    // left hand must hold exactly there.
    const glm::vec3 fore = rest.gun.pos + rest.gun.rot * glm::vec3(0.0f, 0.0275f, -0.275f);
    EXPECT_LT(glm::length(rest.leftHand.pos - fore), 1e-3f);
    EXPECT_TRUE(rest.look.vialAttached);
    DislocatorState reload;
    reload.phase = DislocatorPhase::Reload;
    // At 0.4 of the reload the vial is off the gun and the left hand has left the fore grip by
    // more than 0.05.
    reload.phaseTime = 0.4f * kDislocatorReloadTime;
    const DislocatorPose mid = dislocatorPose(reload, 0.0f);
    EXPECT_FALSE(mid.look.vialAttached);
    EXPECT_GT(glm::length(mid.leftHand.pos - fore), 0.05f);
    DislocatorState aimed;
    aimed.ads = 1.0f;
    // Fully aimed, the gun sits almost on the middle line of the view.
    EXPECT_LT(std::fabs(dislocatorPose(aimed, 0.0f).gun.pos.x), 0.02f);
    // The right arm's up axis reaches for the shoulder.
    const glm::vec3 toShoulder = glm::normalize(glm::vec3(0.52f, -1.22f, -0.42f) - rest.rightHand.pos);
    // A dot product above 0.999 allows the arm to be off by about 2.5 degrees.
    EXPECT_GT(glm::dot(rest.rightHand.rot * glm::vec3(0, 1, 0), toShoulder), 0.999f);
}

TEST(BloodPoolStore, MergesStandsInAndDriesUp)
{
    BloodPools pools;
    pools.add({0.0f, 10.0f, 0.0f}, 0.5f, 0.0f);
    // Only 0.1 away at the same height, so it joins the first pool. Areas add, not radii:
    // sqrt(0.25 + 0.25) is about 0.707.
    pools.add({0.1f, 10.0f, 0.0f}, 0.5f, 0.0f);
    ASSERT_EQ(pools.pools().size(), 1u);
    EXPECT_NEAR(pools.pools()[0].radius, std::sqrt(0.5f), 1e-5f);
    pools.add({0.1f, 11.0f, 0.0f}, 0.5f, 0.0f);
    EXPECT_EQ(pools.pools().size(), 2u) << "a pool a block higher is another pool";
    // Both values are out of range on purpose: the radius is cut to 1.6 and the negative age
    // raised to 0.
    pools.add({6.0f, 10.0f, 0.0f}, 9.0f, -3.0f);
    ASSERT_EQ(pools.pools().size(), 3u);
    EXPECT_FLOAT_EQ(pools.pools()[2].radius, 1.6f);
    EXPECT_FLOAT_EQ(pools.pools()[2].age, 0.0f);
    pools.update(2.0f);
    EXPECT_TRUE(pools.standingIn({0.2f, 10.0f, 0.1f}));
    // This point lies between the pools: the first reaches x 0.8 at most, the one at x 6 begins at
    // 4.4.
    EXPECT_FALSE(pools.standingIn({3.0f, 10.0f, 0.0f}));
    EXPECT_FALSE(pools.standingIn({0.0f, 13.0f, 0.0f}));
    pools.update(70.0f); // 72 s: faded below a quarter
    EXPECT_FALSE(pools.standingIn({0.2f, 10.0f, 0.1f}));
    // That makes 75 s in all, past the life of a pool; a faded pool stops counting for standingIn
    // before it is removed.
    pools.update(3.0f);
    EXPECT_TRUE(pools.pools().empty());

    BloodPools crowd;
    // Four apart with radius 0.2, no two of these merge, so the last one has to push out the pool
    // at x 0.
    for (int i = 0; i < 161; ++i)
        crowd.add({static_cast<float>(4 * i), 0.0f, 0.0f}, 0.2f, 0.0f);
    ASSERT_EQ(crowd.pools().size(), BloodPools::kMax);
    EXPECT_FLOAT_EQ(crowd.pools()[0].pos.x, 4.0f) << "the oldest gave way";
}

TEST(CurseSoakTimer, TakesHoldAfterItsTimeAndDrainsOutside)
{
    CurseSoak soak;
    int ticks = 0;
    bool took = false;
    // The limit of 600 ticks, ten seconds, ends the loop even if the soak never takes hold.
    while (!took && ticks < 600) {
        took = soak.tick(true, 1.0f / 60.0f, false);
        ++ticks;
    }
    EXPECT_TRUE(took);
    EXPECT_NEAR(ticks / 60.0f, kCurseSoakSeconds, 0.05f);
    // Taking hold empties the soak, so the next one starts from nothing.
    EXPECT_EQ(soak.soak, 0.0f);
    // With the last argument true even ten seconds at once do not take hold, and nothing is
    // stored: the sum below starts at 0.
    EXPECT_FALSE(soak.tick(true, 10.0f, true));
    for (int i = 0; i < 60; ++i)
        soak.tick(true, 1.0f / 60.0f, false);
    soak.tick(false, 1.0f, false);
    // Sixty ticks inside bring the soak to 1.0, and one second outside drains 0.35, leaving 0.65.
    EXPECT_NEAR(soak.soak, 1.0f - 0.35f, 1e-4f);
    // Ten more seconds would drain 3.5, far more than is left; the soak stops at 0 and does not go
    // negative.
    for (int i = 0; i < 600; ++i)
        soak.tick(false, 1.0f / 60.0f, false);
    EXPECT_EQ(soak.soak, 0.0f);
}


// The vial throbs at 9 rad/s, and at 30 while the reload squeezes it (the
// first half of the ritual, 0.1 to 0.6 of the 2.9 s).
TEST(Dislocator, VialPulseQuickensOnlyWhileSqueezed)
{
    struct Case {
        const char* what;
        DislocatorPhase phase;
        float fraction, time, rate;
    };
    // The reload rows lie on both sides of the squeeze: 0.05 is before it, 0.3 and 0.58 inside,
    // 0.8 after. The clock values differ so that the two rates give different pulses.
    const Case cases[] = {
        {"idle", DislocatorPhase::Idle, 0.0f, 0.37f, 9.0f},
        {"cycling", DislocatorPhase::Cycle, 0.5f, 1.21f, 9.0f},
        {"reload before the squeeze", DislocatorPhase::Reload, 0.05f, 0.37f, 9.0f},
        {"squeezed", DislocatorPhase::Reload, 0.3f, 0.37f, 30.0f},
        {"squeezed late", DislocatorPhase::Reload, 0.58f, 2.9f, 30.0f},
        {"reload after the squeeze", DislocatorPhase::Reload, 0.8f, 2.9f, 9.0f},
    };
    for (const Case& c : cases) {
        DislocatorState s;
        s.phase = c.phase;
        const float length = c.phase == DislocatorPhase::Reload ? kDislocatorReloadTime : 0.66f;
        // The fraction is turned into seconds of the phase, 0.5 of a cycle being 0.33 s.
        s.phaseTime = c.fraction * length;
        const float pulse = dislocatorPose(s, c.time).look.pulse;
        // The throb runs on the pose's clock, not on phaseTime. Idle at 0.37 s gives 9 * 0.37 =
        // 3.33 rad, so a pulse of about 0.41.
        EXPECT_NEAR(pulse, 0.5f + 0.5f * std::sin(c.rate * c.time), 1e-5f) << c.what;
        EXPECT_GE(pulse, 0.0f) << c.what;
        EXPECT_LE(pulse, 1.0f) << c.what;
    }
}

} // namespace
} // namespace tevak2
