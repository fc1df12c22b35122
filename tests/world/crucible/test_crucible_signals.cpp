/*
 * These tests check the chamber catalogue and the geometry, timing and routing helpers built on
 * it, mostly against fixed world coordinates. Wall and floor checks ask the chunk generator's
 * block function directly, so only the body test has to build chunks and a World. The block
 * registry is the one thing the tests share, and it is filled before any of them runs. Many
 * expected numbers describe the present layout, so moving a chamber, button, door or grill means
 * updating them here too.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleSignals.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <string>

using namespace tevak2;
using namespace tevak2::crucible;

namespace {

// Floors the point to its cell, so negative coordinates go down to the right cell instead of
// towards zero. A point exactly on a block face falls in the cell on its higher side, which is why
// callers first step 0.25 along a normal.
bool signalSolid(const glm::vec3& p)
{
    uint8_t state = 0;
    const glm::ivec3 c(glm::floor(p));
    return BlockRegistry::get(blockAt(c.x, c.y, c.z, state)).solid;
}

class CrucibleSignalsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

TEST_F(CrucibleSignalsTest, LinesRunFromEachButtonToItsTarget)
{
    int links = 0, timed = 0;
    for (int k = 0; k < kChambers; ++k) {
        const Chamber& c = chamber(k);
        for (const SignalLink& l : signalLinks(k)) {
            SCOPED_TRACE("chamber " + std::to_string(k) + " button " + std::to_string(l.button));
            ++links;
            timed += l.timed;
            ASSERT_FALSE(l.dots.empty()) << "every link of the catalogue has a route";
            // The loop below reads both lists with one index, so a length mismatch has to stop the
            // test here.
            ASSERT_EQ(l.dots.size(), l.normals.size());
            const glm::vec3 button = glm::vec3(c.buttons[l.button].pos) + 0.5f;
            EXPECT_LT(glm::length(l.dots.front() - button), 1.6f);
            glm::ivec3 lo, hi;
            // A link without a door index is taken to drive a platform, and both give an inclusive
            // box of cells.
            if (l.door >= 0) {
                lo = c.doors[l.door].lo;
                hi = c.doors[l.door].hi;
            } else {
                lo = c.platforms[l.platform].lo;
                hi = c.platforms[l.platform].hi;
            }
            // Stepping outwards picks the open cell in front of the face: a floor dot at y 65.0
            // with an upward normal gives 65.25, cell 65.
            const glm::ivec3 cell(glm::floor(l.dots.back() + 0.25f * l.normals.back()));
            // The box is grown by one cell on every side, so touching the target diagonally also
            // counts.
            const bool near = glm::all(glm::greaterThanEqual(cell, lo - 1)) && glm::all(glm::lessThanEqual(cell, hi + 1));
            EXPECT_TRUE(near) << "the line ends next to its target";
            for (size_t i = 0; i < l.dots.size(); ++i) {
                // Every dot lies on the face of a solid block, its normal pointing out.
                EXPECT_TRUE(signalSolid(l.dots[i] - 0.25f * l.normals[i])) << i;
                EXPECT_FALSE(signalSolid(l.dots[i] + 0.25f * l.normals[i])) << i;
            }
        }
    }
    EXPECT_EQ(links, 19);
    EXPECT_EQ(timed, 5);
    const auto& first = signalLinks(0);
    ASSERT_EQ(first.size(), 1u);
    // From x 14.5 to 19.5 in steps of 0.5 makes eleven dots, both ends included.
    EXPECT_EQ(first[0].dots.front(), glm::vec3(14.5f, 65.0f, 1.5f));
    EXPECT_EQ(first[0].dots.back(), glm::vec3(19.5f, 65.0f, 1.5f));
    for (size_t i = 1; i < first[0].dots.size(); ++i)
        EXPECT_NEAR(glm::length(first[0].dots[i] - first[0].dots[i - 1]), 0.5f, 1e-5f) << "a straight run";
    // Comparing addresses shows that an out-of-range chamber falls back to chamber 0 and that the
    // list is returned by reference, not rebuilt for each call.
    EXPECT_EQ(&signalLinks(-3), &signalLinks(0));
}

TEST_F(CrucibleSignalsTest, TimerSignsHangOnTheButtonSideAboveTheirDoors)
{
    int signs = 0;
    for (int k = 0; k < kChambers; ++k) {
        for (const TimerSign& s : timerSigns(k)) {
            ++signs;
            const Door& d = chamber(k).doors[s.door];
            EXPECT_EQ(d.mode, DoorMode::Timed);
            EXPECT_TRUE(signalSolid(s.center - 0.25f * s.normal)) << k;
            EXPECT_FALSE(signalSolid(s.center + 0.25f * s.normal)) << k;
            // The top cell hi.y is inclusive, so the door's upper edge is at hi.y + 1 and the
            // sign's centre must be above that.
            EXPECT_GT(s.center.y, d.hi.y + 1.0f);
            EXPECT_EQ(s.normal.y, 0.0f);
        }
    }
    // Signs are counted apart from links: the catalogue has five timed links but four signs.
    EXPECT_EQ(signs, 4);
    ASSERT_EQ(timerSigns(2).size(), 1u);
    EXPECT_EQ(timerSigns(2)[0].center, glm::vec3(219.0f, 68.0f, 0.0f));
    EXPECT_EQ(timerSigns(2)[0].normal, glm::vec3(-1.0f, 0.0f, 0.0f));
}

TEST_F(CrucibleSignalsTest, GrillFieldsTouchSweepAndStopShots)
{
    ASSERT_EQ(grillCount(), 3);
    // Grill indices run on across chambers: chamber 14 takes the first two, so chamber 23's first
    // grill is 2. A pair that names no grill gives -1.
    EXPECT_EQ(grillIndex(14, 1), 1);
    EXPECT_EQ(grillIndex(23, 0), 2);
    EXPECT_EQ(grillIndex(14, 2), -1);
    EXPECT_EQ(grillIndex(3, 0), -1);
    // Lookup by index clamps instead of failing, so -1 gives the first grill and 99 the last.
    EXPECT_EQ(grillByIndex(-1).lo, grillByIndex(0).lo);
    EXPECT_EQ(grillByIndex(99).lo, grillByIndex(2).lo);

    const Region& g = chamber(14).grills[0];
    const glm::vec3 m(1364.5f, 66.0f, 0.0f);
    EXPECT_TRUE(grillSwept(g, m - glm::vec3(0.6f, 0, 0), m + glm::vec3(0.6f, 0, 0)));
    // This path runs along z at x 1363.3, beside the field and 0.7 short of its near face at 1364.
    EXPECT_FALSE(grillSwept(g, m - glm::vec3(1.2f, 0, 0), m - glm::vec3(1.2f, 0, -2)));
    EXPECT_TRUE(grillTouches(g, m - 0.4f, m + 0.4f));
    EXPECT_FALSE(grillTouches(g, m - glm::vec3(1.9f, 0.4f, 0.4f), m - glm::vec3(1.1f, -0.4f, -0.4f)));

    const glm::vec3 eye(1355.5f, 66.6f, 0.0f);
    glm::vec3 hit(0.0f);
    // The shot runs from x 1355.5 to 1370.5; the result is the grill's index, and hit receives the
    // point where the shot enters the field.
    EXPECT_EQ(grillStopsShot(eye, m + glm::vec3(6, 0, 0), &hit), 0);
    EXPECT_NEAR(hit.x, 1364.0f, 1e-4f);
    // Climbing 8 over 20 blocks, the shot is at about y 70 when it reaches x 1364. The null
    // pointer shows that the hit point is optional.
    EXPECT_EQ(grillStopsShot(eye, eye + glm::vec3(20, 8, 0), nullptr), -1) << "a shot above the field";
    EXPECT_EQ(grillStopsShot(glm::vec3(-50.0f, 65.0f, 0.0f), glm::vec3(50.0f, 65.0f, 0.0f), nullptr), -1);
}

TEST_F(CrucibleSignalsTest, BodiesAndBoxesInsideTheirChamber)
{
    World world;
    // Both chunks are needed because the wall case below stands at negative z while the chamber
    // also reaches positive z.
    for (int cz = -1; cz <= 0; ++cz) {
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, cz});
        generate(*chunk);
        world.insertGeneratedChunk(chunk);
    }
    const glm::vec3 body(0.6f, 1.8f, 0.6f);
    const glm::vec3 start = chamber(0).start;
    EXPECT_TRUE(bodyContained(world, start, body, false));
    EXPECT_FALSE(bodyContained(world, start - glm::vec3(0, 1.5f, 0), body, false)) << "in the floor";
    // With the last argument true, solid blocks no longer count, but the chamber's bounds still
    // do, as the case west of the chamber shows.
    EXPECT_TRUE(bodyContained(world, start - glm::vec3(0, 1.5f, 0), body, true));
    EXPECT_FALSE(bodyContained(world, {3.5f, 65.0f, -6.0f}, body, false)) << "in the south wall";
    EXPECT_TRUE(bodyContained(world, {3.5f, 65.0f, -6.0f}, body, true));
    EXPECT_FALSE(bodyContained(world, start - glm::vec3(20, 0, 0), body, true)) << "west of the chamber";
    const Chamber& c = chamber(5);
    // The hi cell is inclusive, so the box's far corner is hi + 1, and touching the bounds exactly
    // still counts as inside.
    EXPECT_TRUE(boxInside(c, glm::vec3(c.lo), glm::vec3(c.hi + 1)));
    EXPECT_FALSE(boxInside(c, glm::vec3(c.lo) - 0.01f, glm::vec3(c.hi)));
}

TEST_F(CrucibleSignalsTest, PlatformsDockAndTravel)
{
    // One period goes out and back, so the far end is reached at 6.0. The dock time is centred on
    // each end: 0.4 * 1.8 = 0.72, so the platform is still at 15 at both 5.28 and 6.72.
    Platform p;
    p.travel = {15, 0, 0};
    p.period = 12.0f;
    p.dockSeconds = 1.8f;
    const float dock = 1.8f;
    const struct {
        double t;
        float x;
    } cases[] = {{0.0, 0.0f}, {0.4 * dock, 0.0f}, {6.0, 15.0f}, {6.0 - 0.4 * dock, 15.0f}, {6.0 + 0.4 * dock, 15.0f},
                 {3.0, 7.5f}, {12.0 + 3.0, 7.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(platformTravel(p, c.t, 0.0).x, c.x, 1e-4f) << c.t;
    p.button = 0;
    // Once a button is set, the last argument replaces world time: 3.0 is ignored and a driven
    // clock of 0 leaves the platform at its start.
    EXPECT_NEAR(platformTravel(p, 3.0, 0.0).x, 0.0f, 1e-6f) << "a driven platform follows its own clock";
    EXPECT_EQ(platformOffset(p, 0.0, 3.0), glm::ivec3(8, 0, 0)) << "halves round away from zero";
}

TEST_F(CrucibleSignalsTest, TripHomeAndLiftDeparture)
{
    const glm::vec3 spawn(1, 70, 1), away(40, 64, 40);
    EXPECT_EQ(exitRoute(false, 0, away, 0, spawn, 14).size(), 1u);
    // A saved place in another dimension comes first and the spawn last. The route shrinks to one
    // stop when nothing is saved or the saved place is almost at the spawn.
    const auto two = exitRoute(true, 2, away, 0, spawn, 14);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].dim, 2);
    EXPECT_EQ(two[1].feet, spawn);
    EXPECT_EQ(exitRoute(true, 0, spawn + glm::vec3(0.3f, 0, 0), 0, spawn, 14).size(), 1u);
    // A saved place in dimension 14, the one passed as the last argument, is not used as a first
    // stop.
    EXPECT_EQ(exitRoute(true, 14, away, 0, spawn, 14)[0].dim, 0);

    LiftDeparture lift;
    // Update returns true only on the call that starts a wait, while ready() tells when the wait
    // is over. Passing -1 clears the progress, so the earlier 0.5 does not count towards the next
    // wait.
    EXPECT_TRUE(lift.update(0, 0.0f));
    EXPECT_FALSE(lift.ready());
    EXPECT_FALSE(lift.update(0, 0.5f));
    EXPECT_FALSE(lift.ready());
    EXPECT_FALSE(lift.update(-1, 0.0f));
    EXPECT_EQ(lift.progress(), 0.0f);
    EXPECT_TRUE(lift.update(0, 0.0f));
    EXPECT_FALSE(lift.update(0, 1.0f));
    EXPECT_TRUE(lift.ready());
    // Changing from lift 0 to 23 restarts the wait even without a -1 between them. Chamber 23 also
    // waits longer: 2.0 is not enough but 2.3 is, while 1.0 was enough for chamber 0.
    EXPECT_TRUE(lift.update(23, 0.0f));
    EXPECT_FALSE(lift.ready());
    lift.update(23, 2.0f);
    EXPECT_FALSE(lift.ready());
    lift.update(23, 0.3f);
    EXPECT_TRUE(lift.ready());
}

} // namespace
