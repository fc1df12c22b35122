/*
 * Tests the chamber solver on two levels: small hand-made rooms pin single rules, and a table of
 * recorded answers pins the result for each built chamber. The room fixture keeps a chamber record
 * beside an array of blocks. A test shapes the room first, then carves blocks and edits the
 * record, and either builds a Solver to ask about cells, panel faces and reach, or runs the whole
 * search and reads its report. Doors and running platforms can also be switched directly on a
 * Solver. After the blocks change, the tests build a new Solver before asking again.
 */
#include "block/BlockRegistry.h"
#include "game/chambers/CrucibleSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

namespace tevak2 {
namespace {

// These ids are written as plain numbers and go to the solver unchanged, so they have to agree
// with the ids it knows these blocks by. Id 0 serves as air throughout the fixture.
constexpr uint16_t kTestStone = 1, kTestSludge = 95, kTestPanel = 399, kTestButton = 402, kTestDoor = 403;
constexpr uint16_t kTestRepulsion = 410, kTestPropulsion = 409;

// A chamber record over a box of air with a one-block stone floor at y 0.
class SolverRoom : public ::testing::Test {
protected:
    void SetUp() override { BlockRegistry::init(); }

    // The upper corner is inclusive, so {9, 6, 9} makes 10 * 7 * 10 = 700 cells. This must run
    // before any fill, because the box gives the array both its size and its indexing. It wipes
    // the blocks but leaves doors, buttons and other record entries as they are.
    void shape(glm::ivec3 hi)
    {
        chamber.lo = glm::ivec3(0);
        chamber.hi = hi;
        cells.assign(static_cast<size_t>((hi.x + 1) * (hi.y + 1) * (hi.z + 1)), {0, 0});
        fill({0, 0, 0}, {hi.x, 0, hi.z}, kTestStone);
        chamber.start = glm::vec3(1.5f, 1.0f, 1.5f);
    }
    // Cells are laid out with x running fastest, then z, then y. In a {9, 6, 9} box, cell {2, 1,
    // 3} is (1 * 10 + 3) * 10 + 2 = 132. There is no range check, so callers must stay inside the
    // box. Arrays that belong to a Solver are indexed with its own index method instead.
    size_t at(const glm::ivec3& p) const
    {
        const glm::ivec3 s = chamber.hi + glm::ivec3(1);
        return static_cast<size_t>((p.y * s.z + p.z) * s.x + p.x);
    }
    // Both corners are included, and each coordinate of the first must not exceed that of the
    // second, or nothing is written. Later fills overwrite earlier ones, which is how the tests
    // set panels into walls and carve gaps with id 0.
    void fill(glm::ivec3 a, glm::ivec3 b, uint16_t block, uint8_t state = 0)
    {
        for (int y = a.y; y <= b.y; ++y)
            for (int z = a.z; z <= b.z; ++z)
                for (int x = a.x; x <= b.x; ++x)
                    cells[at({x, y, z})] = {block, state};
    }
    // The returned function reads the array at the time of each call, returning the block id and
    // passing the state out through the reference. It holds a pointer to the fixture and must not
    // outlive it.
    CrucibleBlockSource source() const
    {
        return [this](const glm::ivec3& p, uint8_t& state) {
            state = cells[at(p)].second;
            return cells[at(p)].first;
        };
    }
    // The source is stored in a member so that it lives on after this function returns, along with
    // the Solver that was built from it. Each call replaces the stored source.
    std::unique_ptr<crucible::Solver> solver(bool device = false, CrucibleSolveRules rules = {})
    {
        keep = source();
        return std::make_unique<crucible::Solver>(chamber, keep, device, rules);
    }
    // Every call is a complete new run over the current record and blocks, so a test can edit one
    // detail and solve again without resetting anything.
    CrucibleSolveReport solve(bool device = false, CrucibleSolveRules rules = {})
    {
        return solveCrucibleRecord(chamber, source(), device, rules);
    }
    // A cell outside the box counts as not reached, and the check comes first so that such a cell
    // never becomes an array index.
    static bool hit(const crucible::ReachedCells& r, const crucible::Solver& s, glm::ivec3 p)
    {
        return s.inside(p) && r[static_cast<size_t>(s.index(p))];
    }

    crucible::Chamber chamber;
    // The first of each pair is the block id, the second its state byte.
    std::vector<std::pair<uint16_t, uint8_t>> cells;
    CrucibleBlockSource keep;
};

// Walks through the basic cell questions on one Solver. The door and platform checks flip flags on
// that same object, so the order of the lines matters.
TEST_F(SolverRoom, CellRulesOfTheBoxButtonsDoorsAndGrills)
{
    shape({9, 6, 9});
    fill({2, 1, 2}, {2, 1, 2}, kTestButton);
    fill({4, 1, 4}, {4, 2, 4}, kTestDoor);
    fill({6, 1, 6}, {6, 1, 6}, kTestDoor); // in no door's box
    chamber.doors.push_back({{4, 1, 4}, {4, 2, 4}});
    chamber.grills.push_back({{7, 1, 0}, {7, 4, 9}});
    auto s = solver();
    // The three cells lie just past the low x side, the high x side and the top. Outside the box
    // everything counts as solid, so nothing can pass or stand there.
    EXPECT_TRUE(s->solid({-1, 1, 1}));
    EXPECT_FALSE(s->passable({10, 1, 1}, false));
    EXPECT_FALSE(s->standable({1, 7, 1}, false));
    EXPECT_TRUE(s->standable({1, 1, 1}, false));
    EXPECT_FALSE(s->solid({2, 1, 2})) << "a button is no obstacle";
    EXPECT_TRUE(s->standable({2, 1, 2}, false));
    EXPECT_TRUE(s->solid({4, 1, 4}));
    // The flag has the door's position in the chamber's list as its index. Setting it opens the
    // cells of that door's box and no others, as the separate door block at {6, 1, 6} shows.
    s->doorOpen[0] = 1;
    EXPECT_FALSE(s->solid({4, 1, 4}));
    EXPECT_TRUE(s->solid({6, 1, 6})) << "a door block of no door stays shut";
    EXPECT_TRUE(s->passable({7, 1, 3}, false));
    EXPECT_FALSE(s->passable({7, 1, 3}, true)) << "a cube never crosses a grill field";
    // With one field at x 7, the near side is zone 0 and the far side zone 1. A cell in the field
    // itself gets a value of its own, so it matches neither side.
    EXPECT_EQ(s->zoneOf({7, 1, 3}), 0x40000000) << "inside the field, not beyond its middle";
    EXPECT_EQ(s->zoneOf({3, 1, 3}), 0);
    EXPECT_EQ(s->zoneOf({8, 1, 3}), 1);
    // The same button cell was free a few lines above. The blocked flag makes it solid without any
    // change to the blocks.
    s->blocked[static_cast<size_t>(s->index({2, 1, 2}))] = 1;
    EXPECT_TRUE(s->solid({2, 1, 2})) << "a running platform fills the button cell";
    // Noting the same text twice must leave one entry, so repeated events do not swell the report.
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
    // Finds a face by its panel cell and outward normal. A miss is recorded as a failure and
    // yields a made-up face, so the end iterator is never dereferenced.
    const auto face = [&](glm::ivec3 c, glm::ivec3 n) {
        const auto it = std::find_if(s->faces.begin(), s->faces.end(), [&](const crucible::PanelFace& f) {
            return f.cell == c && f.normal == n;
        });
        EXPECT_NE(it, s->faces.end());
        return it != s->faces.end() ? *it : crucible::PanelFace{c, n};
    };
    const crucible::PanelFace pair = face({3, 1, 5}, {0, 0, 1}), lone = face({8, 3, 5}, {0, 0, 1});
    // The second arguments, 1 and 3, are the rows of the panels themselves. The pair fills rows 1
    // and 2, while the lone panel at row 3 has stone above and below it.
    EXPECT_TRUE(s->wallPortalFits(pair, 1));
    EXPECT_FALSE(s->wallPortalFits(lone, 3));
    crucible::ReachedCells zone(s->blocks.size(), 0);
    // Marks a single cell as the place to look from. The zone is cleared first, or an earlier
    // viewpoint would still count and could hide a failure.
    const auto stand = [&](glm::ivec3 p) {
        std::fill(zone.begin(), zone.end(), 0);
        zone[static_cast<size_t>(s->index(p))] = 1;
    };
    stand({3, 1, 9});
    EXPECT_TRUE(s->seen(pair, zone));
    EXPECT_FALSE(s->seen(lone, zone)) << "a wall portal needs two stacked panels";
    // The viewer is 34 cells from the wall here, so distance alone does not hide a face.
    stand({3, 1, 39});
    EXPECT_TRUE(s->seen(pair, zone));
    // This cell is 1 in front of the wall and 8 to the side, about 83 degrees off the face's
    // normal.
    stand({11, 1, 6});
    EXPECT_FALSE(s->seen(pair, zone)) << "too oblique";
    stand({3, 1, 3});
    EXPECT_FALSE(s->seen(pair, zone)) << "from behind";
    // A stone column at z 8 now stands between the wall at z 5 and the viewer at z 9, whose view
    // of the pair was clear before.
    fill({3, 1, 8}, {3, 3, 8}, kTestStone);
    s = solver();
    stand({3, 1, 9});
    EXPECT_FALSE(s->seen(pair, zone)) << "blocked line of sight";
}

TEST_F(SolverRoom, FallsLandWithinTwentyCellsOrOnRepulsionGel)
{
    shape({6, 26, 4});
    for (const int fall : {20, 21}) {
        // Clearing starts at y 1, so the floor stays while the previous tower goes. Standing on a
        // tower of height h means y h + 1, and landing on the floor means y 1, so the drop is
        // exactly h: 20 is survived, 21 is not.
        fill({0, 1, 0}, {6, 26, 4}, 0);
        fill({0, 1, 0}, {2, fall, 4}, kTestStone);
        auto s = solver();
        EXPECT_EQ(hit(s->reach({{1, fall + 1, 2}}, false), *s, {3, 1, 2}), fall == 20) << fall;
    }
    // The tower of 21 from the last pass is still standing. The same drop that just failed now
    // succeeds, because the landing cell holds the gel.
    fill({3, 1, 2}, {3, 1, 2}, kTestRepulsion);
    auto s = solver();
    EXPECT_TRUE(hit(s->reach({{1, 22, 2}}, false), *s, {3, 1, 2}));

    fill({0, 1, 0}, {6, 26, 4}, 0);
    fill({0, 1, 0}, {2, 5, 4}, kTestStone);
    // Only one cell at the tower's foot holds sludge. The drop of 5 is harmless, so the neighbour
    // at z 1 is still reached and the block alone makes the difference.
    fill({3, 1, 2}, {3, 1, 2}, kTestSludge);
    s = solver();
    crucible::ReachedCells r = s->reach({{1, 6, 2}}, false);
    EXPECT_FALSE(hit(r, *s, {3, 1, 2})) << "sludge is never a landing";
    EXPECT_TRUE(hit(r, *s, {3, 1, 1}));
    // Both starts hang in the air, at y 9 above a tower top where one stands at y 6, and at y 5
    // above the bare floor. They are dropped, not moved down to the ground.
    r = s->reach({{1, 9, 2}, {5, 5, 2}}, false);
    EXPECT_EQ(std::count(r.begin(), r.end(), 1), 0) << "no standable start, nothing reached";
}

TEST_F(SolverRoom, GapJumpsAndThePropulsionRunUp)
{
    shape({24, 8, 4});
    // The ground is raised to y 3, so one walks at y 4. The gap at x 4 and 5 is cut down through y
    // 0, where its bottom rests on the underside of the box, which counts as solid.
    fill({0, 0, 0}, {24, 3, 4}, kTestStone);
    fill({4, 0, 0}, {5, 3, 4}, 0);
    auto s = solver();
    EXPECT_TRUE(hit(s->reach({{1, 4, 2}}, false), *s, {6, 4, 2})) << "a three-cell jump clears two";
    // The bar spans the whole width in z, so there is no way round it. The gap can still be
    // entered by falling 4.
    fill({4, 6, 0}, {4, 6, 4}, kTestStone);
    s = solver();
    crucible::ReachedCells r = s->reach({{1, 4, 2}}, false);
    EXPECT_FALSE(hit(r, *s, {6, 4, 2})) << "a block at head height stops both jumps";
    EXPECT_TRUE(hit(r, *s, {4, 0, 2})) << "the gap's bottom is a landing";

    // A seven-cell gap only a propulsion run clears; two gel cells are not enough.
    fill({0, 0, 0}, {24, 3, 4}, kTestStone);
    // Moves the gap to x 8 through 14 and takes the bar away. The three gel cells at x 5 to 7 lead
    // right up to the edge. The gap's far wall is 4 high, so its bottom offers no other way
    // across.
    fill({4, 6, 0}, {4, 6, 4}, 0);
    fill({8, 0, 0}, {14, 3, 4}, 0);
    fill({5, 4, 2}, {7, 4, 2}, kTestPropulsion);
    s = solver();
    EXPECT_TRUE(hit(s->reach({{1, 4, 2}}, false), *s, {16, 4, 2}));
    fill({5, 4, 2}, {5, 4, 2}, 0);
    s = solver();
    EXPECT_FALSE(hit(s->reach({{1, 4, 2}}, false), *s, {16, 4, 2}));
}

// One room grows step by step through this test. Each solve sees everything added so far, so
// moving or removing a block of lines changes what the later ones mean.
TEST_F(SolverRoom, DriverRoundsDoorsPlatformsAndThePedestal)
{
    shape({12, 5, 4});
    chamber.lift = {10, 0, 2};
    CrucibleSolveReport r = solve();
    EXPECT_TRUE(r.solvable);
    EXPECT_TRUE(r.notes.empty());
    EXPECT_TRUE(r.reason.empty());
    EXPECT_FALSE(r.deviceUsed);

    // The wall at x 6 fills the room's full height and width, so the two-high doorway is the only
    // way to the lift at x 10.
    fill({6, 1, 0}, {6, 5, 4}, kTestStone);
    fill({6, 1, 2}, {6, 2, 2}, kTestDoor);
    chamber.doors.push_back({{6, 1, 2}, {6, 2, 2}});
    r = solve();
    EXPECT_TRUE(r.solvable);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "opened door 0") << "a hold door of no buttons opens at once";

    // Once the door depends on a button, the search opens nothing in its first round and gives up
    // there, which is the count that the reason reports.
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
    // Twice the time allows 4.76 steps, which covers the 4 from the button at x 3, z 3 to the door
    // at x 6, z 2: 3 along x and 1 along z.
    chamber.doors[0].seconds = 1.0f;
    EXPECT_TRUE(solve().solvable);

    // Back in Hold mode the door needs a lasting weight. The dropper at x 1.5 is on the start's
    // side of the wall, so its cube can be brought to the button.
    chamber.doors[0].mode = crucible::DoorMode::Hold;
    chamber.droppers.push_back({{1.5f, 4.5f, 3.5f}});
    r = solve();
    EXPECT_TRUE(r.solvable) << "the cube is set on the button";
    chamber.droppers[0].pos = {9.5f, 4.5f, 1.5f};
    EXPECT_FALSE(solve().solvable) << "a cube behind the door cannot be fetched";

    chamber.droppers.clear();
    // Without a button the door opens by itself again, so the platform and pedestal checks below
    // do not depend on a cube.
    chamber.doors[0].buttons = 0;
    chamber.platforms.push_back({{1, 3, 0}, {1, 3, 0}, {0, 0, 0}});
    r = solve();
    // The count must be exactly one, however many rounds find the platform running.
    EXPECT_EQ(std::count(r.notes.begin(), r.notes.end(), "platform running"), 1);

    chamber.platforms.clear();
    chamber.hasPedestal = true;
    chamber.pedestal = {2, 1, 2};
    r = solve();
    // Notes keep the order of events: the device is picked up before door 0 is opened.
    EXPECT_EQ(r.notes.front(), "took the device");
}

TEST_F(SolverRoom, PortalsReachALedgeOnlyWithTheDevice)
{
    // A floor room and a ledge 6 up against the back wall, both walls with panels.
    shape({8, 16, 20});
    // The ledge fills z 14 to 20 up to y 6, so one stands on it at y 7. Its panels are at y 11 and
    // 12 in the back wall, and the floor room's are at y 1 and 2 in the opposite wall. Leaving the
    // upper portal means a fall of 4 onto the ledge.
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
    // Each fixed portal is given by the lower cell of a panel pair and the direction it faces,
    // here toward each other along z.
    chamber.fixedPortals[0] = {{3, 1, 0}, {0, 0, 1}};
    chamber.fixedPortals[1] = {{3, 11, 20}, {0, 0, -1}};
    r = solve(false);
    EXPECT_TRUE(r.solvable);
    EXPECT_FALSE(r.deviceUsed);
    // From z 20, the last layer of the box, this normal points outside. The pair then has only one
    // usable end and leads nowhere.
    chamber.fixedPortals[1].normal = {0, 0, 1}; // into the wall: no such face
    EXPECT_FALSE(solve(false).solvable);
}

TEST_F(SolverRoom, APortalFaceBehindADoorIsSeenOnceTheDoorOpens)
{
    // The ledge room of the portal test, with a wall of door blocks standing on
    // the ledge's near edge that hides the ledge's panels from the floor.
    shape({8, 16, 20});
    fill({0, 1, 14}, {8, 6, 20}, kTestStone);
    fill({0, 7, 20}, {8, 16, 20}, kTestStone);
    fill({3, 11, 20}, {4, 12, 20}, kTestPanel);
    fill({0, 1, 0}, {8, 16, 0}, kTestStone);
    fill({3, 1, 0}, {4, 2, 0}, kTestPanel);
    fill({0, 7, 14}, {8, 16, 14}, kTestDoor);
    chamber.doors.push_back({{0, 7, 14}, {8, 16, 14}});
    auto s = solver(true);
    const glm::ivec3 start{4, 1, 6}, ledge{4, 7, 17};
    EXPECT_FALSE(hit(s->reach({start}, false), *s, ledge));
    // Having the device is not enough to set this flag. It stays false until a portal actually
    // helps the search along.
    EXPECT_FALSE(s->deviceUsed);
    // The same Solver is asked again on purpose: whatever it remembers about unseen faces from the
    // first search must not survive the door opening.
    s->doorOpen[0] = 1;
    EXPECT_TRUE(hit(s->reach({start}, false), *s, ledge)) << "what the shut door hid is looked at again";
    EXPECT_TRUE(s->deviceUsed);
    // A platform filling cells only takes sight away; what was seen stays seen.
    s->blocked[static_cast<size_t>(s->index({4, 3, 8}))] = 1;
    EXPECT_TRUE(hit(s->reach({start}, false), *s, ledge));
}

// What the built chambers answer, recorded: any change to the search that moves
// a single cell, note or reason shows here. Rules: 0 plain, 1 the old grill
// rule, 2 adhesion as paint.
struct RecordedSolve {
    // The first three fields say which solve was run, and the rest hold its answer.
    int chamber;
    bool device;
    int rules;
    bool solvable;
    bool deviceUsed;
    int32_t cells;
    uint64_t text; // reason and notes
};

// Folds the reason and the notes into one number, sensitive to the notes' order. The bar before
// each note keeps {"ab"} apart from {"a", "b"}, which become "|ab" and "|a|b".
uint64_t textHash(const CrucibleSolveReport& r)
{
    std::string all = r.reason;
    for (const std::string& n : r.notes)
        all += "|" + n;
    // A report with neither reason nor notes skips the loop and yields this start value,
    // 0x14650fb0739d0383, seen in many rows below. Changing the start value or the multiplier
    // would invalidate every recorded text.
    uint64_t h = 1469598103934665603ull;
    for (const char ch : all)
        h = (h ^ static_cast<uint8_t>(ch)) * 1099511628211ull;
    return h;
}

// Rows come in groups of three, one per rule set, without the device first and then with it.
// Chambers 0 to 2 have no rows with it. Comparing within a group shows where a rule matters:
// chamber 14 with the device drops from 639 cells to 416 and becomes unsolvable under rule 1, and
// chamber 19 falls from 194 to 91 under rule 2.
const RecordedSolve kRecordedSolves[] = {
    {0, false, 0, true, false, 214, 0x768d03cd4bf79478ull},
    {0, false, 1, true, false, 214, 0x768d03cd4bf79478ull},
    {0, false, 2, true, false, 214, 0x768d03cd4bf79478ull},
    {1, false, 0, true, false, 197, 0x14650fb0739d0383ull},
    {1, false, 1, true, false, 197, 0x14650fb0739d0383ull},
    {1, false, 2, true, false, 197, 0x14650fb0739d0383ull},
    {2, false, 0, true, false, 298, 0x768d03cd4bf79478ull},
    {2, false, 1, true, false, 298, 0x768d03cd4bf79478ull},
    {2, false, 2, true, false, 298, 0x768d03cd4bf79478ull},
    {3, false, 0, true, true, 297, 0x4511080e225e0c09ull},
    {3, false, 1, true, true, 297, 0x4511080e225e0c09ull},
    {3, false, 2, true, true, 297, 0x4511080e225e0c09ull},
    {3, true, 0, true, true, 297, 0x14650fb0739d0383ull},
    {3, true, 1, true, true, 297, 0x14650fb0739d0383ull},
    {3, true, 2, true, true, 297, 0x14650fb0739d0383ull},
    {4, false, 0, false, false, 209, 0xf9678b724a01e969ull},
    {4, false, 1, false, false, 209, 0xf9678b724a01e969ull},
    {4, false, 2, false, false, 209, 0xf9678b724a01e969ull},
    {4, true, 0, true, true, 264, 0x14650fb0739d0383ull},
    {4, true, 1, true, true, 264, 0x14650fb0739d0383ull},
    {4, true, 2, true, true, 264, 0x14650fb0739d0383ull},
    {5, false, 0, false, false, 286, 0xf9678b724a01e969ull},
    {5, false, 1, false, false, 286, 0xf9678b724a01e969ull},
    {5, false, 2, false, false, 286, 0xf9678b724a01e969ull},
    {5, true, 0, true, true, 370, 0x768d03cd4bf79478ull},
    {5, true, 1, true, true, 370, 0x768d03cd4bf79478ull},
    {5, true, 2, true, true, 370, 0x768d03cd4bf79478ull},
    {6, false, 0, false, false, 141, 0xed946253d20181deull},
    {6, false, 1, false, false, 141, 0xed946253d20181deull},
    {6, false, 2, false, false, 141, 0xed946253d20181deull},
    {6, true, 0, true, true, 364, 0x14650fb0739d0383ull},
    {6, true, 1, true, true, 364, 0x14650fb0739d0383ull},
    {6, true, 2, true, true, 364, 0x14650fb0739d0383ull},
    {7, false, 0, true, false, 206, 0x86b30ed49f8e4a5dull},
    {7, false, 1, true, false, 206, 0x86b30ed49f8e4a5dull},
    {7, false, 2, true, false, 206, 0x86b30ed49f8e4a5dull},
    {7, true, 0, true, false, 206, 0x86b30ed49f8e4a5dull},
    {7, true, 1, true, false, 206, 0x86b30ed49f8e4a5dull},
    {7, true, 2, true, false, 206, 0x86b30ed49f8e4a5dull},
    {8, false, 0, true, false, 334, 0xb6c9ea52d4b88434ull},
    {8, false, 1, true, false, 334, 0xb6c9ea52d4b88434ull},
    {8, false, 2, true, false, 334, 0xb6c9ea52d4b88434ull},
    {8, true, 0, true, false, 334, 0xb6c9ea52d4b88434ull},
    {8, true, 1, true, false, 334, 0xb6c9ea52d4b88434ull},
    {8, true, 2, true, false, 334, 0xb6c9ea52d4b88434ull},
    {9, false, 0, true, false, 441, 0x14650fb0739d0383ull},
    {9, false, 1, true, false, 441, 0x14650fb0739d0383ull},
    {9, false, 2, true, false, 441, 0x14650fb0739d0383ull},
    {9, true, 0, true, false, 441, 0x14650fb0739d0383ull},
    {9, true, 1, true, false, 441, 0x14650fb0739d0383ull},
    {9, true, 2, true, false, 441, 0x14650fb0739d0383ull},
    {10, false, 0, true, false, 1885, 0x14650fb0739d0383ull},
    {10, false, 1, true, false, 1885, 0x14650fb0739d0383ull},
    {10, false, 2, true, false, 1885, 0x14650fb0739d0383ull},
    {10, true, 0, true, false, 1885, 0x14650fb0739d0383ull},
    {10, true, 1, true, false, 1885, 0x14650fb0739d0383ull},
    {10, true, 2, true, false, 1885, 0x14650fb0739d0383ull},
    {11, false, 0, false, false, 319, 0x5a75a750138dd45eull},
    {11, false, 1, false, false, 319, 0x5a75a750138dd45eull},
    {11, false, 2, false, false, 319, 0x5a75a750138dd45eull},
    {11, true, 0, true, true, 441, 0x1c42dd1eb9b5a30eull},
    {11, true, 1, true, true, 441, 0x1c42dd1eb9b5a30eull},
    {11, true, 2, true, true, 441, 0x1c42dd1eb9b5a30eull},
    {12, false, 0, true, false, 489, 0x768d03cd4bf79478ull},
    {12, false, 1, true, false, 489, 0x768d03cd4bf79478ull},
    {12, false, 2, true, false, 489, 0x768d03cd4bf79478ull},
    {12, true, 0, true, false, 489, 0x768d03cd4bf79478ull},
    {12, true, 1, true, false, 489, 0x768d03cd4bf79478ull},
    {12, true, 2, true, false, 489, 0x768d03cd4bf79478ull},
    {13, false, 0, true, false, 384, 0x13e88d77f07fe068ull},
    {13, false, 1, true, false, 384, 0x13e88d77f07fe068ull},
    {13, false, 2, true, false, 384, 0x13e88d77f07fe068ull},
    {13, true, 0, true, false, 384, 0x13e88d77f07fe068ull},
    {13, true, 1, true, false, 384, 0x13e88d77f07fe068ull},
    {13, true, 2, true, false, 384, 0x13e88d77f07fe068ull},
    {14, false, 0, false, false, 416, 0xf9678b724a01e969ull},
    {14, false, 1, false, false, 416, 0xf9678b724a01e969ull},
    {14, false, 2, false, false, 416, 0xf9678b724a01e969ull},
    {14, true, 0, true, true, 639, 0x768d03cd4bf79478ull},
    {14, true, 1, false, false, 416, 0xf9678b724a01e969ull},
    {14, true, 2, true, true, 639, 0x768d03cd4bf79478ull},
    {15, false, 0, false, false, 627, 0xf9678b724a01e969ull},
    {15, false, 1, false, false, 627, 0xf9678b724a01e969ull},
    {15, false, 2, false, false, 627, 0xf9678b724a01e969ull},
    {15, true, 0, true, true, 654, 0x768d03cd4bf79478ull},
    {15, true, 1, true, true, 654, 0x768d03cd4bf79478ull},
    {15, true, 2, true, true, 654, 0x768d03cd4bf79478ull},
    {16, false, 0, true, false, 347, 0xe652966a2db4dd96ull},
    {16, false, 1, true, false, 347, 0xe652966a2db4dd96ull},
    {16, false, 2, true, false, 347, 0xe652966a2db4dd96ull},
    {16, true, 0, true, false, 347, 0xe652966a2db4dd96ull},
    {16, true, 1, true, false, 347, 0xe652966a2db4dd96ull},
    {16, true, 2, true, false, 347, 0xe652966a2db4dd96ull},
    {17, false, 0, false, false, 121, 0xf9678b724a01e969ull},
    {17, false, 1, false, false, 121, 0xf9678b724a01e969ull},
    {17, false, 2, false, false, 121, 0xf9678b724a01e969ull},
    {17, true, 0, true, true, 364, 0x14650fb0739d0383ull},
    {17, true, 1, true, true, 364, 0x14650fb0739d0383ull},
    {17, true, 2, true, true, 364, 0x14650fb0739d0383ull},
    {18, false, 0, false, false, 242, 0x5a75a750138dd45eull},
    {18, false, 1, false, false, 242, 0x5a75a750138dd45eull},
    {18, false, 2, false, false, 242, 0x5a75a750138dd45eull},
    {18, true, 0, true, true, 573, 0x1c42dd1eb9b5a30eull},
    {18, true, 1, true, true, 573, 0x1c42dd1eb9b5a30eull},
    {18, true, 2, true, true, 573, 0x1c42dd1eb9b5a30eull},
    {19, false, 0, true, false, 194, 0x14650fb0739d0383ull},
    {19, false, 1, true, false, 194, 0x14650fb0739d0383ull},
    {19, false, 2, false, false, 91, 0xf9678b724a01e969ull},
    {19, true, 0, true, false, 194, 0x14650fb0739d0383ull},
    {19, true, 1, true, false, 194, 0x14650fb0739d0383ull},
    {19, true, 2, false, false, 91, 0xf9678b724a01e969ull},
    {20, false, 0, false, false, 132, 0xf9678b724a01e969ull},
    {20, false, 1, false, false, 132, 0xf9678b724a01e969ull},
    {20, false, 2, false, false, 132, 0xf9678b724a01e969ull},
    {20, true, 0, true, true, 298, 0x768d03cd4bf79478ull},
    {20, true, 1, true, true, 298, 0x768d03cd4bf79478ull},
    {20, true, 2, true, true, 298, 0x768d03cd4bf79478ull},
    {21, false, 0, true, false, 441, 0x768d03cd4bf79478ull},
    {21, false, 1, true, false, 441, 0x768d03cd4bf79478ull},
    {21, false, 2, false, false, 297, 0xf9678b724a01e969ull},
    {21, true, 0, true, false, 441, 0x768d03cd4bf79478ull},
    {21, true, 1, true, false, 441, 0x768d03cd4bf79478ull},
    {21, true, 2, false, false, 297, 0xf9678b724a01e969ull},
    {22, false, 0, false, false, 444, 0x10dbd5911c3975b7ull},
    {22, false, 1, false, false, 444, 0x10dbd5911c3975b7ull},
    {22, false, 2, false, false, 444, 0x10dbd5911c3975b7ull},
    {22, true, 0, true, true, 979, 0x8deaebb49a1d106dull},
    {22, true, 1, true, true, 979, 0x8deaebb49a1d106dull},
    {22, true, 2, false, false, 889, 0x9c68f649ce5eab74ull},
    {23, false, 0, false, false, 3012, 0xe3cc34aa5863f1e1ull},
    {23, false, 1, false, false, 3012, 0xe3cc34aa5863f1e1ull},
    {23, false, 2, false, false, 3012, 0xe3cc34aa5863f1e1ull},
    {23, true, 0, true, true, 3020, 0xb6c9ea52d4b88434ull},
    {23, true, 1, false, false, 3012, 0xe3cc34aa5863f1e1ull},
    {23, true, 2, true, true, 3020, 0xb6c9ea52d4b88434ull},
};

TEST(CrucibleChambers, EverySolveAnswersAsRecorded)
{
    BlockRegistry::init();
    std::vector<RecordedSolve> solves;
    // The nesting of chamber, device and rules must match the order of the recorded rows, since
    // the two lists are compared by position.
    for (int k = 0; k < crucible::kChambers; ++k)
        for (const bool device : {false, true}) {
            if (device && !crucible::chamber(k).deviceAvailable)
                continue;
            for (int rules = 0; rules < 3; ++rules) {
                CrucibleSolveRules r;
                // At most one switch is on at a time: 0 leaves both off, 1 sets the first and 2
                // the second.
                r.oldGrillRule = rules == 1;
                r.adhesionAsPaint = rules == 2;
                const CrucibleSolveReport got = solveCrucibleChamber(k, device, r);
                solves.push_back({k, device, rules, got.solvable, got.deviceUsed, got.cells, textHash(got)});
            }
        }
    std::string table;
    for (const RecordedSolve& s : solves) {
        char line[128];
        // Each answer is printed in the very form of a table row, with the hash padded to 16
        // digits, so the output can be pasted over the recorded rows.
        std::snprintf(line, sizeof line, "    {%d, %s, %d, %s, %s, %d, 0x%016" PRIx64 "ull},\n", s.chamber,
                      s.device ? "true" : "false", s.rules, s.solvable ? "true" : "false",
                      s.deviceUsed ? "true" : "false", s.cells, s.text);
        table += line;
    }
    // The sizes must agree before the loop indexes the recorded rows, or it could read past their
    // end. On a mismatch the whole new table is printed.
    ASSERT_EQ(solves.size(), std::size(kRecordedSolves)) << table;
    for (size_t i = 0; i < solves.size(); ++i) {
        const RecordedSolve &got = solves[i], &want = kRecordedSolves[i];
        SCOPED_TRACE("chamber " + std::to_string(got.chamber) + (got.device ? " with" : " without") +
                     " the device, rules " + std::to_string(got.rules));
        // The three keys are asserted because a shifted row would make all further comparisons
        // meaningless. The answers are only expected, so one run shows every field that changed.
        ASSERT_EQ(got.chamber, want.chamber);
        ASSERT_EQ(got.device, want.device);
        ASSERT_EQ(got.rules, want.rules);
        EXPECT_EQ(got.solvable, want.solvable);
        EXPECT_EQ(got.deviceUsed, want.deviceUsed);
        EXPECT_EQ(got.cells, want.cells);
        EXPECT_EQ(got.text, want.text) << "reason or notes";
    }
}

} // namespace
} // namespace tevak2
