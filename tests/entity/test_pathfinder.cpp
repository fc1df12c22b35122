// Path search over standing cells: stairs, doors, drops, lava, water, halls of
// different sizes, the node budget and the cases with no path at all.

#include "support/EntityTestWorld.h"

#include "entity/Pathfinder.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tevak2 {
namespace {

using testsupport::fillCells;
using Route = std::vector<glm::ivec3>;
using Agent = Pathfinder::AgentProfile;

// Door state as these tests build it: 1 sets how the panel faces, and 4 is a separate bit that is
// ORed on, so 1 | 4 = 5 is an open door facing the same way.
constexpr uint8_t kDoorAcrossX = 1; // the panel spans the doorway of a wall at constant x
constexpr uint8_t kDoorOpen = 4;

// Sets the box and the drop limit only. Jumping, fire immunity and water avoidance keep the
// defaults of AgentProfile, so a test that needs one of those changed sets the field itself.
Agent walker(float w, float h, float d, int maxDrop = 3)
{
    Agent a;
    a.width = w;
    a.height = h;
    a.depth = d;
    a.maxDrop = maxDrop;
    return a;
}

// Each test gets a newly built fixture, and with it an empty world of its own. The helpers below
// work on that member, so a test that builds a local World has to fill and check it by other
// means.
class PathfinderTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::initBlockTables(); }

    // With the default y of 64 the walker's standing cells are at 65, the height used for starts
    // and goals in most tests here.
    void floor(int x0, int x1, int z0, int z1, int y = 64) { fillCells(world, {x0, y, z0}, {x1, y, z1}, BlockId::Stone); }

    // Neighbouring columns only, and the walker's box clear at every cell.
    void expectWalkable(const Route& route, const glm::ivec3& start, const Agent& a)
    {
        // Routes leave out the start cell. Comparing the first cell with the start therefore also
        // checks that the search did not repeat it, since that would be a move without a change of
        // column.
        glm::ivec3 prev = start;
        for (const glm::ivec3& c : route) {
            EXPECT_LE(std::abs(c.x - prev.x), 1);
            EXPECT_LE(std::abs(c.z - prev.z), 1);
            EXPECT_FALSE(c.x == prev.x && c.z == prev.z) << "a move always changes column";
            // The box is centred on the column and lifted by 0.02 so that it does not count the
            // floor it stands on. A 0.6 wide walker in cell x = 2, y = 65 covers x from 2.2 to 2.8
            // and starts at 65.02.
            const AABB body{{c.x + 0.5f - a.width / 2, c.y + 0.02f, c.z + 0.5f - a.depth / 2},
                            {c.x + 0.5f + a.width / 2, c.y + 0.02f + a.height, c.z + 0.5f + a.depth / 2}};
            EXPECT_FALSE(Physics::boxCollides(world, body)) << c.x << "," << c.y << "," << c.z;
            prev = c;
        }
    }

    World world;
};

TEST_F(PathfinderTest, ClimbsStairsOneStepAtATime)
{
    floor(0, 12, 0, 2);
    // The stair block of column 4 + k lies at 65 + k, on stone where k is above 0. Columns 4, 5
    // and 6 thus top out at 65, 66 and 67, and the plateau behind them is level with the last
    // stair, which puts the goal's feet at 68.
    for (int k = 0; k < 3; ++k) {
        fillCells(world, {4 + k, 65, 0}, {4 + k, 64 + k, 2}, BlockId::Stone);
        fillCells(world, {4 + k, 65 + k, 0}, {4 + k, 65 + k, 2}, BlockId::StoneStairs, 0);
    }
    fillCells(world, {7, 65, 0}, {10, 67, 2}, BlockId::Stone);
    const glm::ivec3 start(1, 65, 1);
    const glm::ivec3 goal(9, 68, 1);
    const Route up = Pathfinder::findPath(world, start, goal, 2000);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.back(), goal);
    expectWalkable(up, start, Agent{});
    // Only rises are bounded, and only between cells of the route; the move from the start to the
    // first cell is not measured here.
    for (size_t i = 1; i < up.size(); ++i)
        EXPECT_LE(up[i].y - up[i - 1].y, 1);

    // Without the step up the goal is out of reach, so the search may hand back a partial route.
    // What is held is that no cell of it leaves the floor level.
    Agent legless;
    legless.canJump = false;
    const Route flat = Pathfinder::findPath(world, start, goal, legless, 2000);
    for (const glm::ivec3& c : flat)
        EXPECT_EQ(c.y, 65) << "a walker that cannot step up stays below the stairs";
}

TEST_F(PathfinderTest, DoorsPassOnlyWhenOpen)
{
    floor(0, 8, 0, 6);
    // The wall fills the whole depth of the floor and is four blocks high, so the doorway at z = 3
    // is the only way to the goal.
    fillCells(world, {4, 65, 0}, {4, 68, 6}, BlockId::Stone);
    const glm::ivec3 start(2, 65, 3);
    const glm::ivec3 goal(6, 65, 3);
    struct Case {
        uint8_t state;
        bool passes;
    };
    for (const Case c : {Case{kDoorAcrossX, false}, {kDoorAcrossX | kDoorOpen, true}}) {
        // Both halves of the door are written again for each case over the same wall, so the
        // second pass replaces the closed door (state 1) with the open one (state 5).
        fillCells(world, {4, 65, 3}, {4, 66, 3}, BlockId::ZodazedSchoolDoor, c.state);
        const Route route = Pathfinder::findPath(world, start, goal, 1000);
        SCOPED_TRACE(static_cast<int>(c.state));
        if (c.passes) {
            ASSERT_FALSE(route.empty());
            EXPECT_EQ(route.back(), goal);
            expectWalkable(route, start, Agent{});
        } else {
            // A blocked search can still return the cells that bring it closest. They may come up
            // to the wall's own column, x = 4, but not beyond it.
            for (const glm::ivec3& cell : route)
                EXPECT_LT(cell.x, 5) << "nothing walks through a closed door";
        }
    }
}

TEST_F(PathfinderTest, TakesDropsUpToItsLimitOnly)
{
    floor(0, 8, 0, 2);
    // The cliff's top block is at 69, so feet stand at 70 above and at 65 below: a drop of exactly
    // five, with no ledge between.
    fillCells(world, {0, 65, 0}, {3, 69, 2}, BlockId::Stone); // a cliff five blocks high
    const glm::ivec3 start(1, 70, 1);
    const glm::ivec3 below(6, 65, 1);
    const Route down = Pathfinder::findPath(world, start, below, walker(0.6f, 1.9f, 0.6f, 5), 1000);
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(down.back(), below);
    bool jumped = false;
    glm::ivec3 prev = start;
    for (const glm::ivec3& c : down) {
        // Looks for one single move that falls all five blocks. A route that came down in smaller
        // steps would reach the goal too, but would leave this false.
        jumped |= prev.y - c.y == 5;
        prev = c;
    }
    EXPECT_TRUE(jumped);
    // A limit of 4 is one short of the cliff, 0 forbids drops, and a negative limit must act the
    // same way. In each case the whole route stays on the top at 70.
    for (const int drop : {4, 0, -1}) {
        const Route stays = Pathfinder::findPath(world, start, below, walker(0.6f, 1.9f, 0.6f, drop), 1000);
        for (const glm::ivec3& c : stays)
            EXPECT_EQ(c.y, 70) << "drop limit " << drop;
    }
}

TEST_F(PathfinderTest, LavaIsCrossedOnlyByTheFireImmuneAndAvoidedWhenItCan)
{
    floor(0, 10, 0, 2);
    fillCells(world, {5, 63, 0}, {5, 63, 2}, BlockId::Stone);
    // The lava replaces the floor blocks of column 5 over the full depth, with stone beneath it,
    // so there is no dry way across until the bridge is laid below.
    fillCells(world, {5, 64, 0}, {5, 64, 2}, BlockId::Lava);
    const glm::ivec3 start(1, 65, 1);
    const glm::ivec3 goal(9, 65, 1);

    const Route blocked = Pathfinder::findPath(world, start, goal, 2000);
    for (const glm::ivec3& c : blocked)
        EXPECT_LT(c.x, 5);
    Agent salamander;
    salamander.fireImmune = true;
    const Route through = Pathfinder::findPath(world, start, goal, salamander, 2000);
    ASSERT_FALSE(through.empty());
    EXPECT_EQ(through.back(), goal);

    // With a stone bridge at the far side both walkers take it rather than the lava.
    fillCells(world, {5, 64, 2}, {5, 64, 2}, BlockId::Stone);
    // The fire-immune walker could still go straight through, so its route shows that lava is a
    // last resort for it and not merely permitted.
    for (const Agent& a : {Agent{}, salamander}) {
        const Route route = Pathfinder::findPath(world, start, goal, a, 2000);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(route.back(), goal);
        // Checks the cell itself and the one under it, because a walker crossing the strip may be
        // placed in the lava's cell at 64 or just above it at 65.
        for (const glm::ivec3& c : route)
            EXPECT_FALSE(world.getBlock(c.x, c.y, c.z) == BlockId::Lava ||
                         world.getBlock(c.x, c.y - 1, c.z) == BlockId::Lava);
    }
}

TEST_F(PathfinderTest, WaterIsWadedUnlessTheWalkerAvoidsIt)
{
    floor(0, 10, 0, 2);
    fillCells(world, {5, 63, 0}, {6, 63, 2}, BlockId::Stone);
    // The water spans the full depth of the floor and two columns, 5 and 6. The default walker can
    // only arrive by wading, and the one that avoids water has to stop before column 5.
    fillCells(world, {5, 64, 0}, {6, 64, 2}, BlockId::Water);
    const glm::ivec3 start(1, 65, 1);
    const glm::ivec3 goal(9, 65, 1);
    const Route wade = Pathfinder::findPath(world, start, goal, 2000);
    ASSERT_FALSE(wade.empty());
    EXPECT_EQ(wade.back(), goal);
    Agent dry;
    dry.avoidWater = true;
    for (const glm::ivec3& c : Pathfinder::findPath(world, start, goal, dry, 2000))
        EXPECT_LT(c.x, 5);
}

// A hall through a block of stone: the walker passes only when its box fits.
// Walkers stand at cell centres, so the halls are an odd number of cells wide.
TEST_F(PathfinderTest, HallsAdmitOnlyWalkersThatFit)
{
    struct Case {
        int width;  // of the hall, in blocks
        int height;
        Agent agent;
        bool passes;
    };
    // The hall runs along x, so a walker's depth is what must fit its width. In the 3 wide hall a
    // depth of 2.35 leaves 0.325 on each side, while 3.35 does not fit. A height of 2.45 needs the
    // 3 high hall, since 2 blocks are too low for it.
    const Case cases[] = {
        {1, 2, walker(0.6f, 1.9f, 0.6f), true},     {1, 2, walker(1.2f, 0.8f, 1.2f), false},
        {3, 2, walker(1.2f, 0.8f, 1.2f), true},     {3, 2, walker(0.9f, 2.5f, 0.9f), false},
        {3, 2, walker(2.35f, 2.45f, 3.35f), false}, {3, 3, walker(2.35f, 2.45f, 2.35f), true},
        {3, 3, walker(2.35f, 2.45f, 3.35f), false}, {1, 1, walker(0.6f, 1.9f, 0.6f), false},
        {1, 1, walker(0.5f, 0.45f, 0.5f), true},
    };
    for (const Case& c : cases) {
        World hall;
        fillCells(hall, {0, 64, 0}, {14, 64, 8}, BlockId::Stone);
        // The block is one layer higher than the hall, which gives the hall its roof, and it
        // covers the full depth of the floor so that nobody can walk round it.
        fillCells(hall, {4, 65, 0}, {9, 64 + c.height + 1, 8}, BlockId::Stone);
        fillCells(hall, {4, 65, 2}, {9, 64 + c.height, 1 + c.width}, BlockId::Air);
        // The hall starts at z = 2, so its middle cell is 2 for a width of 1 and 3 for a width of
        // 3. Start and goal lie on that line.
        const int lane = 2 + (c.width - 1) / 2;
        const glm::ivec3 start(1, 65, lane);
        const glm::ivec3 goal(12, 65, lane);
        const Route route = Pathfinder::findPath(hall, start, goal, c.agent, 4000);
        SCOPED_TRACE(testing::Message() << "hall " << c.width << "x" << c.height << " walker " << c.agent.width
                                        << "x" << c.agent.height << "x" << c.agent.depth);
        if (c.passes) {
            ASSERT_FALSE(route.empty());
            EXPECT_EQ(route.back(), goal);
        } else {
            // The block ends at column 9. A walker that does not fit may have cells before or
            // inside it, but none past its far side.
            for (const glm::ivec3& cell : route)
                EXPECT_LT(cell.x, 10);
        }
    }
}

TEST_F(PathfinderTest, BudgetBoundsTheSearch)
{
    floor(-40, 40, -40, 40);
    const glm::ivec3 start(0, 65, 0);
    const glm::ivec3 far(300, 65, 0); // beyond the floor: never reached
    Pathfinder::resetStats();

    // A budget of 0 still counts as a query, yet expands no cell and gives no route.
    EXPECT_TRUE(Pathfinder::findPath(world, start, far, 0).empty());
    EXPECT_EQ(Pathfinder::stats().queries, 1u);
    EXPECT_EQ(Pathfinder::stats().expanded, 0u);

    for (const int budget : {25, 650, 900}) {
        // The counter adds up over searches since the last reset, so each budget is compared with
        // the growth alone. The floor has 81 x 81 = 6561 cells, enough for even 900 expansions to
        // be used up in full.
        const uint32_t before = Pathfinder::stats().expanded;
        const Route partial = Pathfinder::findPath(world, start, far, budget);
        EXPECT_EQ(Pathfinder::stats().expanded - before, static_cast<uint32_t>(budget));
        ASSERT_FALSE(partial.empty()) << budget;
        EXPECT_GT(partial.back().x, start.x) << "a partial route heads toward the goal";
        expectWalkable(partial, start, Agent{});
    }
    // One search with budget 0 and three from the loop.
    EXPECT_EQ(Pathfinder::stats().queries, 4u);
}

TEST_F(PathfinderTest, NoPathWhereNoneExists)
{
    // A one-cell shaft three blocks deep: nothing is nearer the goal than the start.
    floor(0, 8, 0, 8);
    fillCells(world, {3, 65, 3}, {5, 67, 5}, BlockId::Stone);
    fillCells(world, {4, 65, 4}, {4, 67, 4}, BlockId::Air);
    EXPECT_TRUE(Pathfinder::findPath(world, {4, 65, 4}, {7, 65, 7}, 900).empty());

    Pathfinder::resetStats();
    EXPECT_TRUE(Pathfinder::findPath(world, {4, 120, 4}, {7, 65, 7}, 900).empty()) << "no footing near the start";
    EXPECT_EQ(Pathfinder::stats().queries, 1u);
    EXPECT_EQ(Pathfinder::stats().expanded, 0u);

    // A start that is already the goal also gives an empty route, so a caller cannot take empty to
    // mean unreachable without comparing the two cells first.
    EXPECT_TRUE(Pathfinder::findPath(world, {1, 65, 1}, {1, 65, 1}, 900).empty());
}

TEST_F(PathfinderTest, UnstandableEndsAreMovedToTheNearestFooting)
{
    floor(0, 10, 0, 4);
    fillCells(world, {2, 65, 0}, {2, 65, 4}, BlockId::Stone);
    // The start lies inside the ridge: the search starts on top of it.
    const Route route = Pathfinder::findPath(world, {2, 65, 2}, {8, 64, 2}, 1000);
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.back(), glm::ivec3(8, 65, 2)) << "the goal inside the floor moves up onto it";
    expectWalkable(route, {2, 66, 2}, Agent{});
}

// Every diagonal, with the pillar on either side of the corner: the step that
// would brush it is never taken.
TEST_F(PathfinderTest, NoDiagonalBrushesAPillarOnEitherSide)
{
    // The pillar takes one of the two cells that flank the diagonal. For (1, 1) along x it stands
    // at (3, 65, 2), which leaves (2, 65, 3) free as the way round to (3, 65, 3).
    const struct {
        int dx, dz;
        bool pillarAlongX; // the pillar stands at (x + dx, z), else at (x, z + dz)
    } corners[] = {
        {1, 1, true},  {1, 1, false},  {-1, 1, true},  {-1, 1, false},
        {1, -1, true}, {1, -1, false}, {-1, -1, true}, {-1, -1, false},
    };
    for (const auto& k : corners) {
        World open;
        fillCells(open, {0, 64, 0}, {4, 64, 4}, BlockId::Stone);
        const glm::ivec3 from(2, 65, 2);
        const glm::ivec3 to(2 + k.dx, 65, 2 + k.dz);
        const glm::ivec3 pillar = k.pillarAlongX ? glm::ivec3(to.x, 65, 2) : glm::ivec3(2, 65, to.z);
        // Two blocks high, at 65 and 66, so that the pillar cannot be used as a step.
        fillCells(open, pillar, pillar + glm::ivec3(0, 1, 0), BlockId::Stone);
        const Route path = Pathfinder::findPath(open, from, to, walker(0.6f, 1.9f, 0.6f), 200);
        EXPECT_TRUE(!path.empty() && path.back() == to) << k.dx << "," << k.dz << " " << k.pillarAlongX;
        // As routes omit the start, a path whose first cell is the target took the diagonal
        // directly. The line before requires that the target is still reached.
        EXPECT_TRUE(path.empty() || path.front() != to) << k.dx << "," << k.dz << " " << k.pillarAlongX;
    }
}

// A pool across the straight way against a dry detour about six steps longer:
// wading water costs less than the detour, lava (to a walker it cannot burn)
// costs more.
TEST_F(PathfinderTest, WadingBeatsADetourAndLavaDoesNot)
{
    // The fields are given by position: box, drop limit 3, may jump, fire immune, does not avoid
    // water. One profile that may enter both fluids serves both pools, so only the cost of the
    // cells can decide the route.
    const Agent fireproof{0.6f, 1.9f, 0.6f, 3, true, true, false};
    const struct {
        BlockId fill;
        bool crossed;
    } pools[] = {{BlockId::Water, true}, {BlockId::Lava, false}};
    for (const auto& pool : pools) {
        World w;
        fillCells(w, {0, 63, 0}, {10, 64, 6}, BlockId::Stone);
        // The pool covers z 0 to 5 of column 5 and leaves z = 6 as stone. Start and goal are both
        // at z = 0, so the dry way goes to the far edge and back.
        fillCells(w, {5, 64, 0}, {5, 64, 5}, pool.fill);
        const glm::ivec3 goal(9, 65, 0);
        const Route path = Pathfinder::findPath(w, {1, 65, 0}, goal, fireproof, 4000);
        EXPECT_TRUE(!path.empty() && path.back() == goal) << static_cast<int>(pool.fill);
        bool crossed = false;
        // Column 5 has to be passed in either case; z tells where. Below 6 the cell is over the
        // pool, at 6 it is on the dry row.
        for (const glm::ivec3& c : path)
            crossed = crossed || (c.x == 5 && c.z < 6);
        EXPECT_EQ(crossed, pool.crossed) << static_cast<int>(pool.fill);
    }
}

// Each search counts once in the thread's counters.
TEST_F(PathfinderTest, EachSearchCountsOnce)
{
    floor(0, 8, 0, 2);
    Pathfinder::resetStats();
    // The same query is repeated on purpose: a repeat has to count just as the first one does.
    for (int i = 0; i < 3; ++i)
        Pathfinder::findPath(world, {1, 65, 1}, {7, 65, 1}, walker(0.6f, 1.9f, 0.6f), 1000);
    EXPECT_EQ(Pathfinder::stats().queries, 3u);
}

} // namespace
} // namespace tevak2
