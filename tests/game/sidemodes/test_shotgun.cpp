// The pump shotgun's cycle, reload rules and pellet cone, and the ring of
// bullet holes its pellets leave.

#include "game/sidemodes/BulletHoles.h"
#include "game/sidemodes/Shotgun.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

// shells is the whole content of the tube and drillShells the part of it that is drill shells, so
// drills must not exceed shells. The other fields keep their defaults, which leaves the gun idle
// and rested.
ShotgunState shotgunLoaded(int shells, int drills = 0)
{
    ShotgunState s;
    s.shells = shells;
    s.drillShells = drills;
    return s;
}

TEST(PumpShotgun, ShotStaysInsideItsConeAndCyclesBackToIdle)
{
    ShotgunState s = shotgunLoaded(5);
    uint32_t seed = 0; // a zero seed must not stick
    std::vector<glm::vec3> pellets;
    const glm::vec3 aim = glm::normalize(glm::vec3(0.3f, -0.95f, 0.1f)); // steep: the other basis
    // Read before firing, because the shot itself widens the spread from 4.7 to 6 degrees. The
    // extra 1e-4 absorbs rounding in the angle measured below.
    const float limit = shotgunSpreadRadians(s) + 1e-4f;
    EXPECT_NEAR(limit, 4.7f * 3.14159265f / 180.0f + 1e-4f, 1e-4f) << "a first shot after a pause";
    // The aim is passed with length 4, while the pellets must come back with length 1, so a caller
    // need not normalise it. The last argument may be null when the kind of shell does not matter.
    ASSERT_TRUE(shotgunFire(s, aim * 4.0f, seed, pellets, nullptr));
    EXPECT_NEAR(shotgunSpreadRadians(s), 6.0f * 3.14159265f / 180.0f, 1e-5f) << "a follow-up shot";
    ASSERT_EQ(pellets.size(), static_cast<size_t>(kShotgunPellets));
    EXPECT_NE(seed, 0u);
    // The first pellet flies exactly along the aim; only the others scatter.
    EXPECT_LT(glm::length(pellets[0] - aim), 1e-5f);
    float widest = 0.0f;
    for (const glm::vec3& p : pellets) {
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-4f);
        // Rounding can lift the dot product of two unit vectors just above 1, where acos returns
        // NaN, so it is clamped first.
        widest = std::max(widest, std::acos(std::clamp(glm::dot(p, aim), -1.0f, 1.0f)));
    }
    EXPECT_LE(widest, limit);
    // Without a lower bound, a cone that had collapsed into a single line would pass as well.
    EXPECT_GT(widest, 0.5f * 3.14159265f / 180.0f);

    EXPECT_FALSE(shotgunFire(s, aim, seed, pellets, nullptr)) << "mid-cycle";
    // A refused shot empties the list, so the pellets of the previous shot cannot be used twice.
    EXPECT_TRUE(pellets.empty());
    float peak = 0.0f, cycle = 0.0f;
    bool pumped = false;
    for (int i = 0; i < 200 && !pumped; ++i) {
        pumped = tickShotgun(s, 1.0f / 60.0f, 0, 0).pumped;
        peak = std::max(peak, s.pump);
        cycle += 1.0f / 60.0f;
    }
    ASSERT_TRUE(pumped);
    // 0.56 s is 33.6 frames and the cycle can only end on a whole one, hence a tolerance of two
    // frames.
    EXPECT_NEAR(cycle, 0.56f, 2.0f / 60.0f);
    EXPECT_GT(peak, 0.9f);
    EXPECT_EQ(s.phase, ShotgunPhase::Idle);
    EXPECT_LT(s.recoil, 0.35f);
    EXPECT_TRUE(shotgunCanFire(s));
}

TEST(PumpShotgun, ReloadTakesDrillShellsFirstAndStopsWhenTheReserveRunsOut)
{
    struct Case {
        int shells, reserve, drills; // before the reload
        int endShells, endDrillShells, reserveLeft, drillsLeft;
    };
    // A full tube holds 5 shells: in the first row 4 of the 8 in reserve go in and 4 stay behind.
    const Case cases[] = {
        {1, 8, 0, 5, 0, 4, 0}, // fills the tube
        {0, 0, 2, 2, 2, 0, 0}, // drill shells only: ends with the last one
        {3, 1, 1, 5, 1, 0, 0}, // one of each: the drill shell goes first
        {0, 2, 0, 2, 0, 0, 0}, // ends after the last buckshot
    };
    for (const Case& c : cases) {
        ShotgunState s = shotgunLoaded(c.shells);
        int reserve = c.reserve, drills = c.drills;
        shotgunBeginReload(s, reserve, drills);
        ASSERT_EQ(s.phase, ShotgunPhase::Reload) << c.shells << " " << c.reserve;
        for (int i = 0; i < 2000 && s.phase == ShotgunPhase::Reload; ++i) {
            const ShotgunTick t = tickShotgun(s, 1.0f / 60.0f, reserve, drills);
            // tickShotgun only reports that a shell went in; the caller takes it off its own count
            // and passes the new count on the next tick. The conditional selects the variable
            // itself, so the subtraction changes drills or reserve directly.
            if (t.shellLoaded)
                (t.drillLoaded ? drills : reserve) -= 1;
        }
        EXPECT_EQ(s.shells, c.endShells) << c.shells << " " << c.reserve;
        EXPECT_EQ(s.drillShells, c.endDrillShells) << c.shells << " " << c.reserve;
        EXPECT_EQ(reserve, c.reserveLeft);
        EXPECT_EQ(drills, c.drillsLeft);
    }
    ShotgunState empty;
    EXPECT_FALSE(shotgunCanReload(empty, 0, 0));
    // With nothing to load, beginning a reload must leave the gun idle and not start a phase that
    // has no shell to wait for.
    shotgunBeginReload(empty, 0, 0);
    EXPECT_EQ(empty.phase, ShotgunPhase::Idle);
    ShotgunState full = shotgunLoaded(5);
    EXPECT_FALSE(shotgunCanReload(full, 9, 9));

    // Both shells are drill shells, so one shot lowers the total and the drill count together,
    // from 2 to 1.
    ShotgunState drilled = shotgunLoaded(2, 2);
    uint32_t seed = 7;
    std::vector<glm::vec3> pellets;
    bool drill = false;
    ASSERT_TRUE(shotgunFire(drilled, glm::vec3(0.0f), seed, pellets, &drill));
    EXPECT_TRUE(drill);
    EXPECT_EQ(drilled.shells, 1);
    EXPECT_EQ(drilled.drillShells, 1);
    EXPECT_LT(glm::length(pellets[0] - glm::vec3(0, 0, -1)), 1e-6f) << "a zero aim fires along -z";
}

TEST(PumpShotgun, DamageKickPoseAndJointsFollowTheState)
{
    // A negative distance gives a finite 5 per pellet.
    EXPECT_FLOAT_EQ(shotgunPelletDamage(-1.0f), 5.0f);
    // Multiplied by the pellet count, this is the damage when every pellet hits: 42.9 at distance
    // 1 and 3.67 at 30.
    EXPECT_NEAR(shotgunPelletDamage(1.0f) * kShotgunPellets, 42.9f, 0.05f);
    EXPECT_NEAR(shotgunPelletDamage(30.0f) * kShotgunPellets, 3.67f, 0.05f);
    EXPECT_EQ(shotgunPelletDamage(kShotgunRange), 0.0f);

    // The two states differ only in recoil, so subtracting their poses isolates the kick: 0.16
    // along z and 15 degrees of pitch, twice the 7.5 degrees the camera gets.
    ShotgunState idle, kicked;
    kicked.recoil = 1.0f;
    EXPECT_FLOAT_EQ(shotgunCameraKickDeg(kicked), 7.5f);
    const ShotgunPose a = shotgunPose(idle, 0.0f, 0.0f, false);
    const ShotgunPose b = shotgunPose(kicked, 0.0f, 0.0f, false);
    EXPECT_NEAR(b.offset.z - a.offset.z, 0.16f, 1e-5f);
    EXPECT_NEAR(b.eulerDeg.x - a.eulerDeg.x, 15.0f, 1e-4f);
    EXPECT_LT(std::fabs(shotgunPose(idle, 0.0f, 0.0f, true).offset.x), std::fabs(a.offset.x));

    ShotgunState reloading;
    reloading.phase = ShotgunPhase::Reload;
    reloading.phaseTime = 0.21f;
    EXPECT_NEAR(shotgunPose(reloading, 0.0f, 0.0f, false).offset.y, -0.34f - 0.14f, 1e-5f) << "deepest dip";

    ShotgunState pumping;
    pumping.phase = ShotgunPhase::Pump;
    pumping.phaseTime = 0.23f;
    pumping.pump = 1.0f;
    EXPECT_NEAR(shotgunJointOffset("Pump", pumping, 2.0f).z, 0.24f, 1e-6f);
    EXPECT_GT(shotgunJointOffset("Shell", pumping, 1.0f).x, 0.3f) << "the spent shell flies out";
    // Joints that the pump does not move must get a zero offset, or they would drift from their
    // place in the model.
    EXPECT_EQ(shotgunJointOffset("Trigger", pumping, 1.0f), glm::vec3(0.0f));
    EXPECT_EQ(shotgunJointOffset("Barrel", pumping, 1.0f), glm::vec3(0.0f));
}

TEST(BulletHoleRing, FullRingOverwritesTheOldestAndKeepsItsSlots)
{
    BulletHoles holes;
    holes.add({4.0f, 70.0f, 2.0f}, {0.0f, 0.0f, -3.0f}, 0.1f);
    ASSERT_EQ(holes.holes().size(), 1u);
    // The normal has length 3 and is normalised before the offset: 2 - 0.02 = 1.98. The hole thus
    // sits slightly in front of the surface and not in the same plane.
    EXPECT_NEAR(holes.holes()[0].pos.z, 1.98f, 1e-5f);
    EXPECT_NEAR(glm::length(holes.holes()[0].normal), 1.0f, 1e-6f);
    holes.add({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.1f);
    EXPECT_EQ(holes.holes()[1].normal, glm::vec3(0.0f, 1.0f, 0.0f)) << "a zero normal points up";
    // Two holes are already there, so k = 0 to 253 fill slots 2 to 255. Then k = 254 replaces slot
    // 0 and k = 255 slot 1, while slot 2 still holds k = 0.
    for (int k = 0; k < 256; ++k)
        holes.add({static_cast<float>(k), 70.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.1f);
    ASSERT_EQ(holes.holes().size(), BulletHoles::kMax);
    EXPECT_FLOAT_EQ(holes.holes()[0].pos.x, 254.0f) << "slot 0 went to the 255th of the later holes";
    EXPECT_FLOAT_EQ(holes.holes()[2].pos.x, 0.0f);
    // Age 170 lies within the fade, and the further 200 takes the holes past its end.
    holes.update(170.0f);
    const float mid = BulletHoles::fade(holes.holes()[0]);
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    holes.update(200.0f);
    // Spent holes stay in place with a fade of 0, so whoever draws them has to go by fade and not
    // by the size of the list.
    EXPECT_EQ(holes.holes().size(), BulletHoles::kMax) << "a full ring keeps its slots";
    EXPECT_EQ(BulletHoles::fade(holes.holes()[0]), 0.0f);
}

// Shells taken out of the inventory while the tube fills: the next shell time finds no reserve
// and ends the reload without loading, for buckshot and for drill shells alike.
TEST(PumpShotgun, AReserveEmptiedMidReloadLoadsNothingMore)
{
    for (const bool drills : {false, true}) {
        ShotgunState s = shotgunLoaded(1);
        // Only one kind is in stock on each pass, so the two kinds are tested apart.
        int reserve = drills ? 0 : 6;
        int drill = drills ? 6 : 0;
        shotgunBeginReload(s, reserve, drill);
        ASSERT_EQ(s.phase, ShotgunPhase::Reload);
        int loaded = 0;
        for (int i = 0; i < 600 && s.phase == ShotgunPhase::Reload; ++i) {
            const ShotgunTick t = tickShotgun(s, 1.0f / 60.0f, reserve, drill);
            loaded += t.shellLoaded ? 1 : 0;
            // Emptied while the gun is still in its reload phase, so the next tick is the first to
            // see the missing stock. The shell already loaded stays, which takes the tube from 1
            // to 2.
            if (loaded == 1)
                reserve = drill = 0; // taken away after the first shell
        }
        EXPECT_EQ(s.phase, ShotgunPhase::Idle) << drills;
        EXPECT_EQ(loaded, 1) << drills;
        EXPECT_EQ(s.shells, 2) << drills;
        EXPECT_EQ(s.drillShells, drills ? 1 : 0);
    }
}

// An aim no longer than the shortest one counted is no aim and fires along -z; one just past it
// is kept, in each way.
TEST(PumpShotgun, AnAimAtTheShortestLengthFiresAlongMinusZAndOnePastItIsKept)
{
    const glm::vec3 shortest(1e-4f, 0.0f, 0.0f);
    // The length comes from a square and a root, which may round. The first row tests the limit
    // itself only if the result is exactly 1e-4.
    ASSERT_EQ(glm::length(shortest), 1e-4f);
    struct Case {
        glm::vec3 aim;
        glm::vec3 along;
    };
    // Each length is tried along x and along -y, so the limit has to apply to the length and not
    // to one component. A kept aim is normalised: 2e-4 along x fires along (1, 0, 0).
    const Case cases[] = {
        {shortest, {0.0f, 0.0f, -1.0f}},
        {glm::vec3(0.0f, -1e-4f, 0.0f), {0.0f, 0.0f, -1.0f}},
        {glm::vec3(2e-4f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}},
        {glm::vec3(0.0f, -2e-4f, 0.0f), {0.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ShotgunState s = shotgunLoaded(1, 1);
        uint32_t seed = 3;
        std::vector<glm::vec3> pellets;
        bool drill = false;
        ASSERT_TRUE(shotgunFire(s, c.aim, seed, pellets, &drill));
        ASSERT_TRUE(drill);
        // The first pellet has no scatter, so it shows the direction that was used.
        EXPECT_LT(glm::length(pellets[0] - c.along), 1e-6f) << c.aim.x << " " << c.aim.y;
    }
}

} // namespace
} // namespace tevak2
