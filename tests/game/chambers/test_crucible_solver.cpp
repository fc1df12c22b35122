#include "block/BlockRegistry.h"
#include "game/chambers/CrucibleSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tevak2 {
namespace {

constexpr uint16_t kTestStone = 1, kTestSludge = 95, kTestPanel = 399, kTestButton = 402, kTestDoor = 403;
constexpr uint16_t kTestRepulsion = 410, kTestPropulsion = 409;

// A chamber record over a box of air with a one-block stone floor at y 0.
class SolverRoom : public ::testing::Test {
protected:
    void SetUp() override { BlockRegistry::init(); }

    void shape(glm::ivec3 hi)
    {
        chamber.lo = glm::ivec3(0);
        chamber.hi = hi;
        cells.assign(static_cast<size_t>((hi.x + 1) * (hi.y + 1) * (hi.z + 1)), {0, 0});
        fill({0, 0, 0}, {hi.x, 0, hi.z}, kTestStone);
        chamber.start = glm::vec3(1.5f, 1.0f, 1.5f);
    }
    size_t at(const glm::ivec3& p) const
    {
        const glm::ivec3 s = chamber.hi + glm::ivec3(1);
        return static_cast<size_t>((p.y * s.z + p.z) * s.x + p.x);
    }
    void fill(glm::ivec3 a, glm::ivec3 b, uint16_t block, uint8_t state = 0)
    {
        for (int y = a.y; y <= b.y; ++y)
            for (int z = a.z; z <= b.z; ++z)
                for (int x = a.x; x <= b.x; ++x)
                    cells[at({x, y, z})] = {block, state};
    }
    CrucibleBlockSource source() const
    {
        return [this](const glm::ivec3& p, uint8_t& state) {
            state = cells[at(p)].second;
            return cells[at(p)].first;
        };
    }
    std::unique_ptr<crucible::Solver> solver(bool device = false, CrucibleSolveRules rules = {})
    {
        keep = source();
        return std::make_unique<crucible::Solver>(chamber, keep, device, rules);
    }
    CrucibleSolveReport solve(bool device = false, CrucibleSolveRules rules = {})
    {
        return solveCrucibleRecord(chamber, source(), device, rules);
    }
    static bool hit(const crucible::ReachedCells& r, const crucible::Solver& s, glm::ivec3 p)
    {
        return s.inside(p) && r[static_cast<size_t>(s.index(p))];
    }

    crucible::Chamber chamber;
    std::vector<std::pair<uint16_t, uint8_t>> cells;
    CrucibleBlockSource keep;
};

TEST_F(SolverRoom, CellRulesOfTheBoxButtonsDoorsAndGrills)
{
    shape({9, 6, 9});
    fill({2, 1, 2}, {2, 1, 2}, kTestButton);
    fill({4, 1, 4}, {4, 2, 4}, kTestDoor);
    fill({6, 1, 6}, {6, 1, 6}, kTestDoor); // in no door's box
    chamber.doors.push_back({{4, 1, 4}, {4, 2, 4}});
    chamber.grills.push_back({{7, 1, 0}, {7, 4, 9}});
    auto s = solver();
    EXPECT_TRUE(s->solid({-1, 1, 1}));
    EXPECT_FALSE(s->passable({10, 1, 1}, false));
    EXPECT_FALSE(s->standable({1, 7, 1}, false));
    EXPECT_TRUE(s->standable({1, 1, 1}, false));
    EXPECT_FALSE(s->solid({2, 1, 2})) << "a button is no obstacle";
    EXPECT_TRUE(s->standable({2, 1, 2}, false));
    EXPECT_TRUE(s->solid({4, 1, 4}));
    s->doorOpen[0] = 1;
    EXPECT_FALSE(s->solid({4, 1, 4}));
    EXPECT_TRUE(s->solid({6, 1, 6})) << "a door block of no door stays shut";
    EXPECT_TRUE(s->passable({7, 1, 3}, false));
    EXPECT_FALSE(s->passable({7, 1, 3}, true)) << "a cube never crosses a grill field";
    EXPECT_EQ(s->zoneOf({7, 1, 3}), 0x40000000) << "inside the field, not beyond its middle";
    EXPECT_EQ(s->zoneOf({3, 1, 3}), 0);
    EXPECT_EQ(s->zoneOf({8, 1, 3}), 1);
    s->blocked[static_cast<size_t>(s->index({2, 1, 2}))] = 1;
    EXPECT_TRUE(s->solid({2, 1, 2})) << "a running platform fills the button cell";
    s->note("platform running");
    s->note("platform running");
    EXPECT_EQ(s->notes.size(), 1u);
}

TEST_F(SolverRoom, PanelFacesAndTheirVisibility)
{
    shape({11, 8, 40});
    fill({0, 1, 5}, {11, 8, 5}, kTestStone);
    fill({3, 1, 5}, {3, 2, 5}, kTestPanel); // a two-panel wall facing +z... and -z
    fill({8, 3, 5}, {8, 3, 5}, kTestPanel); // a lone panel
    auto s = solver();
    const auto face = [&](glm::ivec3 c, glm::ivec3 n) {
        const auto it = std::find_if(s->faces.begin(), s->faces.end(), [&](const crucible::PanelFace& f) {
            return f.cell == c && f.normal == n;
        });
        EXPECT_NE(it, s->faces.end());
        return it != s->faces.end() ? *it : crucible::PanelFace{c, n};
    };
    const crucible::PanelFace pair = face({3, 1, 5}, {0, 0, 1}), lone = face({8, 3, 5}, {0, 0, 1});
    EXPECT_TRUE(s->wallPortalFits(pair, 1));
    EXPECT_FALSE(s->wallPortalFits(lone, 3));
    crucible::ReachedCells zone(s->blocks.size(), 0);
    const auto stand = [&](glm::ivec3 p) {
        std::fill(zone.begin(), zone.end(), 0);
        zone[static_cast<size_t>(s->index(p))] = 1;
    };
    stand({3, 1, 9});
    EXPECT_TRUE(s->seen(pair, zone));
    EXPECT_FALSE(s->seen(lone, zone)) << "a wall portal needs two stacked panels";
    stand({3, 1, 39});
    EXPECT_TRUE(s->seen(pair, zone));
    stand({11, 1, 6});
    EXPECT_FALSE(s->seen(pair, zone)) << "too oblique";
    stand({3, 1, 3});
    EXPECT_FALSE(s->seen(pair, zone)) << "from behind";
    fill({3, 1, 8}, {3, 3, 8}, kTestStone);
    s = solver();
    stand({3, 1, 9});
    EXPECT_FALSE(s->seen(pair, zone)) << "blocked line of sight";
}

TEST_F(SolverRoom, FallsLandWithinTwentyCellsOrOnRepulsionGel)
{
    shape({6, 26, 4});
    for (const int fall : {20, 21}) {
        fill({0, 1, 0}, {6, 26, 4}, 0);
        fill({0, 1, 0}, {2, fall, 4}, kTestStone);
        auto s = solver();
        EXPECT_EQ(hit(s->reach({{1, fall + 1, 2}}, false), *s, {3, 1, 2}), fall == 20) << fall;
    }
    fill({3, 1, 2}, {3, 1, 2}, kTestRepulsion);
    auto s = solver();
    EXPECT_TRUE(hit(s->reach({{1, 22, 2}}, false), *s, {3, 1, 2}));

    fill({0, 1, 0}, {6, 26, 4}, 0);
    fill({0, 1, 0}, {2, 5, 4}, kTestStone);
    fill({3, 1, 2}, {3, 1, 2}, kTestSludge);
    s = solver();
    crucible::ReachedCells r = s->reach({{1, 6, 2}}, false);
    EXPECT_FALSE(hit(r, *s, {3, 1, 2})) << "sludge is never a landing";
    EXPECT_TRUE(hit(r, *s, {3, 1, 1}));
    r = s->reach({{1, 9, 2}, {5, 5, 2}}, false);
    EXPECT_EQ(std::count(r.begin(), r.end(), 1), 0) << "no standable start, nothing reached";
}

TEST_F(SolverRoom, GapJumpsAndThePropulsionRunUp)
{
    shape({24, 8, 4});
    fill({0, 0, 0}, {24, 3, 4}, kTestStone);
    fill({4, 0, 0}, {5, 3, 4}, 0);
    auto s = solver();
    EXPECT_TRUE(hit(s->reach({{1, 4, 2}}, false), *s, {6, 4, 2})) << "a three-cell jump clears two";
    fill({4, 6, 0}, {4, 6, 4}, kTestStone);
    s = solver();
    crucible::ReachedCells r = s->reach({{1, 4, 2}}, false);
    EXPECT_FALSE(hit(r, *s, {6, 4, 2})) << "a block at head height stops both jumps";
    EXPECT_TRUE(hit(r, *s, {4, 0, 2})) << "the gap's bottom is a landing";

    // A seven-cell gap only a propulsion run clears; two gel cells are not enough.
    fill({0, 0, 0}, {24, 3, 4}, kTestStone);
    fill({4, 6, 0}, {4, 6, 4}, 0);
    fill({8, 0, 0}, {14, 3, 4}, 0);
    fill({5, 4, 2}, {7, 4, 2}, kTestPropulsion);
    s = solver();
    EXPECT_TRUE(hit(s->reach({{1, 4, 2}}, false), *s, {16, 4, 2}));
    fill({5, 4, 2}, {5, 4, 2}, 0);
    s = solver();
    EXPECT_FALSE(hit(s->reach({{1, 4, 2}}, false), *s, {16, 4, 2}));
}

TEST_F(SolverRoom, DriverRoundsDoorsPlatformsAndThePedestal)
{
    shape({12, 5, 4});
    chamber.lift = {10, 0, 2};
    CrucibleSolveReport r = solve();
    EXPECT_TRUE(r.solvable);
    EXPECT_TRUE(r.notes.empty());
    EXPECT_TRUE(r.reason.empty());
    EXPECT_FALSE(r.deviceUsed);

    fill({6, 1, 0}, {6, 5, 4}, kTestStone);
    fill({6, 1, 2}, {6, 2, 2}, kTestDoor);
    chamber.doors.push_back({{6, 1, 2}, {6, 2, 2}});
    r = solve();
    EXPECT_TRUE(r.solvable);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "opened door 0") << "a hold door of no buttons opens at once";

    chamber.buttons.push_back({{3, 1, 3}, crucible::ButtonKind::Switch});
    chamber.doors[0].buttons = 1;
    r = solve();
    EXPECT_FALSE(r.solvable) << "no cube holds the button";
    EXPECT_EQ(r.reason, "stuck after 1 rounds");
    chamber.doors[0].mode = crucible::DoorMode::Latched;
    EXPECT_TRUE(solve().solvable) << "standing on the switch latches it";
    chamber.doors[0].mode = crucible::DoorMode::Timed;
    chamber.doors[0].seconds = 0.5f; // 2.38 steps: the door is 4 away
    EXPECT_FALSE(solve().solvable);
    chamber.doors[0].seconds = 1.0f;
    EXPECT_TRUE(solve().solvable);

    chamber.doors[0].mode = crucible::DoorMode::Hold;
    chamber.droppers.push_back({{1.5f, 4.5f, 3.5f}});
    r = solve();
    EXPECT_TRUE(r.solvable) << "the cube is set on the button";
    chamber.droppers[0].pos = {9.5f, 4.5f, 1.5f};
    EXPECT_FALSE(solve().solvable) << "a cube behind the door cannot be fetched";

    chamber.droppers.clear();
    chamber.doors[0].buttons = 0;
    chamber.platforms.push_back({{1, 3, 0}, {1, 3, 0}, {0, 0, 0}});
    r = solve();
    EXPECT_EQ(std::count(r.notes.begin(), r.notes.end(), "platform running"), 1);

    chamber.platforms.clear();
    chamber.hasPedestal = true;
    chamber.pedestal = {2, 1, 2};
    r = solve();
    EXPECT_EQ(r.notes.front(), "took the device");
}

TEST_F(SolverRoom, PortalsReachALedgeOnlyWithTheDevice)
{
    // A floor room and a ledge 6 up against the back wall, both walls with panels.
    shape({8, 16, 20});
    fill({0, 1, 14}, {8, 6, 20}, kTestStone);
    fill({0, 7, 20}, {8, 16, 20}, kTestStone);
    fill({3, 11, 20}, {4, 12, 20}, kTestPanel);
    fill({0, 1, 0}, {8, 16, 0}, kTestStone);
    fill({3, 1, 0}, {4, 2, 0}, kTestPanel);
    chamber.start = {4.5f, 1.0f, 6.5f};
    chamber.lift = {4, 6, 17};
    CrucibleSolveReport r = solve(false);
    EXPECT_FALSE(r.solvable);
    EXPECT_EQ(r.reason, "stuck after 1 rounds");
    r = solve(true);
    EXPECT_TRUE(r.solvable) << r.reason;
    EXPECT_TRUE(r.deviceUsed);
    CrucibleSolveRules old;
    old.oldGrillRule = true;
    EXPECT_TRUE(solve(true, old).solvable) << "no grill, the old rule changes nothing";

    // A fixed pair works without the device.
    chamber.hasFixedPortals = true;
    chamber.fixedPortals[0] = {{3, 1, 0}, {0, 0, 1}};
    chamber.fixedPortals[1] = {{3, 11, 20}, {0, 0, -1}};
    r = solve(false);
    EXPECT_TRUE(r.solvable);
    EXPECT_FALSE(r.deviceUsed);
    chamber.fixedPortals[1].normal = {0, 0, 1}; // into the wall: no such face
    EXPECT_FALSE(solve(false).solvable);
}

} // namespace
} // namespace tevak2
