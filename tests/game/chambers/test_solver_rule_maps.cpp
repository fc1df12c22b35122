/*
 * Turns rooms drawn as text into chambers, runs the crucible solver over them and checks what it
 * reaches or reports. The fixture holds one room at a time: build() replaces the grid, the chamber
 * and the start cells, source() lets a solver read that grid, and map() draws the solver's answer
 * back in the layout of the plan. Tests therefore change the chamber or the grid only after
 * build() and before they make a Solver. The movement and portal tests collect long texts and
 * compare each with a stored record, while the test of doors, cubes, platforms and gel compares
 * single report lines with strings written beside each case.
 */
#include "block/BlockRegistry.h"
#include "game/chambers/CrucibleSolver.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using crucible::ReachedCells;
using crucible::Solver;

// A room drawn as layers from the top down, each `depth` rows (z from 0) of
// one character per x. '#' metal, 'P' panel, 'D' door block, 'b' button,
// '~' sludge, '>' propulsion gel, '^' repulsion gel, adhesion coats by the
// side they cling to: 'f' floor, 'c' ceiling, 'x' -x, 'X' +x, 'z' -z, 'Z' +z.
// 'S' is a start cell, 'L' the lift block.
struct Plan {
    // Printed as the heading of the plan's maps, so a new name changes the recorded text as well
    // as the failure messages.
    const char* name;
    int depth;
    std::vector<std::string> rows;
    // Adds what characters can't draw, such as grills, doors, buttons and platforms. An empty
    // function, written {} in the plans, is skipped; otherwise build() calls it last, when the
    // bounds, start and lift are already set.
    std::function<void(crucible::Chamber&)> extra;
};

// One grid cell as the solver's block source reports it. The default, block 0 with state 0, is
// what '.', 'S' and every character cellOf() doesn't list turn into.
struct Cell {
    uint16_t block = 0;
    uint8_t state = 0;
};

// 'L' gives the same block as '#', so the lift differs from plain metal only by the position
// build() stores. Adhesion is one block whose state, 0 to 5, carries the side it clings to, which
// is why six letters share the id 412. A mistyped character silently becomes an empty cell.
Cell cellOf(char ch)
{
    switch (ch) {
    case '#': case 'L': return {400, 0};
    case 'P': return {399, 0};
    case 'D': return {403, 0};
    case 'b': return {402, 0};
    case '~': return {95, 0};
    case '>': return {409, 0};
    case '^': return {410, 0};
    case 'f': return {412, 0};
    case 'c': return {412, 1};
    case 'x': return {412, 2};
    case 'X': return {412, 3};
    case 'z': return {412, 4};
    case 'Z': return {412, 5};
    default: return {};
    }
}

class SolverRuleMaps : public ::testing::Test {
protected:
    // Runs before each test, so the block ids used by cellOf() are registered before a solver asks
    // about them.
    void SetUp() override { BlockRegistry::init(); }

    // Loads a plan into the fixture, discarding the previous room and anything a test changed in
    // it. The plan needs at least one row and a depth of 1 or more.
    void build(const Plan& plan)
    {
        depth = plan.depth;
        rows = plan.rows;
        // An ASSERT in a void helper returns from the helper alone, so after a badly drawn plan
        // the calling test carries on with a half built room. Read the first failure, which names
        // the plan, before the later ones.
        ASSERT_EQ(rows.size() % static_cast<size_t>(depth), 0u) << plan.name;
        for (const std::string& row : rows)
            ASSERT_EQ(row.size(), rows.front().size()) << plan.name << ": " << row;
        width = static_cast<int>(rows.front().size());
        height = static_cast<int>(rows.size()) / depth;
        // Starting from a fresh chamber drops the doors, droppers, gel pipes and fixed portals of
        // the last room. The case loops rely on this, since they edit the chamber in place after
        // each build().
        chamber = crucible::Chamber{};
        // With the low corner at zero, a room position is also a grid position, so at(), charAt()
        // and the solver's coordinates agree without an offset. The high corner is inclusive,
        // hence the minus ones.
        chamber.lo = glm::ivec3(0);
        chamber.hi = glm::ivec3(width - 1, height - 1, depth - 1);
        cells.assign(static_cast<size_t>(width * height * depth), {});
        starts.clear();
        for (int y = 0; y < height; ++y)
            for (int z = 0; z < depth; ++z)
                for (int x = 0; x < width; ++x) {
                    const char ch = charAt({x, y, z});
                    cells[at({x, y, z})] = cellOf(ch);
                    // Every 'S' is kept as a search start, in order of y, then z, then x. The
                    // first one found, in the lowest layer, also becomes the chamber's own start
                    // below.
                    if (ch == 'S')
                        starts.push_back({x, y, z});
                    // A room has a single lift, so a second 'L' would replace the first. Without
                    // any 'L' the lift keeps the chamber's default, which the plans that only map
                    // reached cells can afford.
                    if (ch == 'L')
                        chamber.lift = {x, y, z};
                }
        // The start is a point rather than a cell: half a cell in on x and z, and on the cell's
        // bottom in y.
        if (!starts.empty())
            chamber.start = glm::vec3(starts.front()) + glm::vec3(0.5f, 0.0f, 0.5f);
        if (plan.extra)
            plan.extra(chamber);
    }
    char charAt(const glm::ivec3& p) const
    {
        // Layers are written from the top down while y grows upward, so the layer index is
        // flipped. In the door room, 6 layers of 5 rows, the position 3,1,3 gives row (6 - 1 - 1)
        // * 5 + 3 = 23, whose character at x 3 is the switch 'b'.
        return rows[static_cast<size_t>((height - 1 - p.y) * depth + p.z)][static_cast<size_t>(p.x)];
    }
    // Here y isn't flipped: x runs fastest, then z, then y from the bottom. In the door room, 13
    // wide and 5 deep, 3,1,3 gives (1 * 5 + 3) * 13 + 3 = 107.
    size_t at(const glm::ivec3& p) const { return static_cast<size_t>((p.y * depth + p.z) * width + p.x); }
    CrucibleBlockSource source() const
    {
        // The lambda holds the fixture and not a copy of the grid, so it reads whatever the cells
        // contain when it is called, including edits made after build(). It checks no bounds:
        // positions have to lie inside the room.
        return [this](const glm::ivec3& p, uint8_t& state) {
            state = cells[at(p)].state;
            return cells[at(p)].block;
        };
    }

    // The plan again with every reached cell drawn as 'o'.
    std::string map(const Solver& s, const ReachedCells& r) const
    {
        // Walks layers and rows in the order the plan is written, so a map can be held against the
        // drawing. The reached mark wins over the plan's character, so a reached pad, coat or
        // start cell shows as 'o'. A blank line parts the layers of rooms deeper than one row.
        std::string t;
        for (int y = height - 1; y >= 0; --y) {
            for (int z = 0; z < depth; ++z) {
                t += "  ";
                for (int x = 0; x < width; ++x)
                    t += r[static_cast<size_t>(s.index({x, y, z}))] ? 'o' : charAt({x, y, z});
                t += "\n";
            }
            if (depth > 1 && y > 0)
                t += "\n";
        }
        return t;
    }

    // Where a walk and a carry reach from the start cells, with and without the device.
    std::string reachMaps(const Plan& plan, bool devices)
    {
        // Leaves the plan's room loaded when it returns. Both record tests count on that and make
        // further solvers from the same chamber and start cells.
        build(plan);
        std::string t = "== " + std::string(plan.name) + "\n";
        for (const bool device : {false, true}) {
            if (device && !devices)
                continue;
            const CrucibleBlockSource src = source();
            // Declared inside the device loop, so a carry is compared with the walk under the same
            // device setting and never with one from the other setting.
            std::string walkMap;
            for (const bool carry : {false, true}) {
                // A new solver for each run keeps deviceUsed and other search state from passing
                // from the walk to the carry.
                Solver s(chamber, src, device, {});
                const ReachedCells r = s.reach(starts, carry);
                const std::string m = map(s, r);
                t += std::string(carry ? "carry" : "walk") + (device ? " with the device" : "") + ", " +
                     std::to_string(std::count(r.begin(), r.end(), uint8_t{1})) + " cells" +
                     (s.deviceUsed ? ", device used" : "");
                // An equal map is replaced by a short remark, which keeps the record small and
                // makes the rooms where carrying matters stand out. The cell count and the device
                // note are already written by then, so they appear either way.
                if (carry && m == walkMap) {
                    t += ": as the walk\n";
                    continue;
                }
                t += "\n" + m;
                walkMap = m;
            }
        }
        return t;
    }

    // The loaded room. build() sets all of these together, and the sizes have to match the grid
    // because charAt(), at() and map() compute their indexes from them.
    int width = 0, height = 0, depth = 1;
    std::vector<std::string> rows;
    crucible::Chamber chamber;
    std::vector<Cell> cells;
    std::vector<glm::ivec3> starts;
};

// Side views, one cell deep: steps, headroom, jumps over gaps, drops and sludge.
const Plan kLanes[] = {
    {"steps under ceilings",
     1,
     {
         "##############################",
         "..........#......#............",
         "..............................",
         "......#...........#.......#...",
         "S...###.....##...##......##...",
         "##############################",
     },
     {}},
    {"gaps of one, two and three",
     1,
     {
         "..................................",
         "..................................",
         "..............#...................",
         "S.................................",
         "###.####..####..##...###...####.##",
         "##################################",
     },
     {}},
    {"jumps down a step and a wall in the way",
     1,
     {
         "..........................",
         "..........................",
         "S.........................",
         "####..###.#####...#....#..",
         "#####.###..####..##.#..##.",
         "##########################",
     },
     {}},
    {"drops of twenty and twenty one, onto repulsion gel and into sludge",
     1,
     {
         "...............",
         "...............",
         "S..............",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##.##",
         "###.##.##.##~##",
         "######.##^#####",
     },
     {}},
    {"sludge in the floor and at head height",
     1,
     {
         "......~.......",
         "..............",
         "S..~.......~..",
         "##############",
     },
     {}},
    {"propulsion run ups over pits, bumps and under ceilings",
     1,
     {
         "...............#..............#.............#.................#..........#..........",
         "...............#..............#.............#.................#.......#..#....#.....",
         "...............#..............#.............#.................#..........#..........",
         "S>>>..#........#S>>>.#........#S>>..........#S>>>.............#S>>>......#S>>>......",
         "#####.#.....##########......#######.......########..........########...########...##",
         "#####.#.....##########......#######.......########..........########...########...##",
         "#####.#.....##########......#######.......########..........########...########...##",
         "####################################################################################",
     },
     {}},
    {"repulsion bounces to ledges",
     1,
     {
         "..........#.........",
         "....................",
         "###.................",
         "....................",
         "..............###...",
         "....................",
         "......##........##..",
         "....................",
         "S...^......#......^.",
         "####################",
     },
     {}},
    {"repulsion bounces past a block at the feet or the head of the flight, or over the pad",
     1,
     {
         "..........#..........#..........#..........#",
         "..........#..........#..........#..........#",
         "..........#..........#......#...#....#.....#",
         "..........#......#...#..........#..........#",
         "..........#..........#..........#..........#",
         "........###........###........###........###",
         "........###........###........###........###",
         "S...^...###S...^...###S...^...###S...^...###",
         "############################################",
     },
     {}},
};

// Rooms in three dimensions: bounces sideways, adhesion walls, grills and platforms.
const Plan kRooms[] = {
    {"a repulsion pad between pillars and ledges on every side",
     7,
     {
         ".......", ".......", ".......", ".......", ".......", ".......", ".......",
         ".......", ".......", ".......", ".......", ".......", ".......", ".......",
         ".......", ".......", ".......", ".......", ".......", ".......", ".......",
         ".......", ".......", ".......", ".......", ".......", ".......", "#......",
         ".......", ".......", ".......", ".......", ".......", ".......", ".......",
         "###....", ".......", ".......", ".......", ".......", ".......", "....###",
         ".......", ".......", ".......", ".......", ".......", ".......", ".......",
         ".......", ".....#.", ".......", ".......", ".......", ".#.....", ".......",
         ".......", ".......", ".......", "...^...", ".......", ".......", "S......",
         "#######", "#######", "#######", "#######", "#######", "#######", "#######",
     },
     {}},
    {"adhesion up a wall, along the ceiling and down into a walled pit",
     1,
     {
         "##########",
         "xccccccc..",
         "x.........",
         "x.....#.#.",
         "x.....#.#.",
         "S.....#.#.",
         "##########",
     },
     {}},
    {"adhesion up a tall wall: landings from higher than twenty, and no crawl above walls with no room",
     1,
     {
         "#########",
         "xcccccccc",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "x..#.#.#.",
         "S..#.#^##",
         "#########",
     },
     {}},
    {"coats on every face, some with nothing behind them",
     3,
     {
         "#######", "#######", "#######",
         "...c...", "..c....", "c......",
         "z......", "..Z..X.", ".x....x",
         "S.ff...", "....X..", "Z......",
         "#######", "#######", "#######",
     },
     {}},
    {"grills across, along and over the room",
     5,
     {
         "...........", "...........", "...........", "...........", "...........",
         "...........", "...........", "...........", "...........", "...........",
         "...........", "...........", "...........", "...........", "...........",
         "S..........", "...........", "...........", "...........", "...........",
         "###########", "###########", "###########", "###########", "###########",
     },
     [](crucible::Chamber& c) {
         // Stands at x 5 from z 0 to 3 and two cells high, which leaves the row at z 4 open as a
         // way round and the space from y 3 up open above it.
         c.grills.push_back({{5, 1, 0}, {5, 2, 3}});
         // Runs the other way, along x from 0 to 3 at z 2, so the way round it is the cell at x 4,
         // just before the first grill.
         c.grills.push_back({{0, 1, 2}, {3, 2, 2}});
         // Lies flat at y 3 over the whole depth of the room at x 7 to 10, above the heads of
         // players walking on the floor.
         c.grills.push_back({{7, 3, 0}, {10, 3, 4}});
     }},
    {"a deck across a pit and a lift to a ledge",
     5,
     {
         "...........", "...........", "...........", "...........", "...........",
         "...........", "...........", "...........", "...........", "...........",
         "...........", "...........", "...........", "...........", "...........",
         "...........", "S..........", "...........", "...........", ".......####",
         "###......##", "###......##", "###......##", "###......##", "###....####",
         "###......##", "###......##", "###......##", "###......##", "###....####",
         "###########", "###########", "###########", "###########", "###########",
     },
     [](crucible::Chamber& c) {
         // The deck is level with the ledges' top layer, y 2. Its ends cover x 3 to 4 and x 7 to 8
         // of a pit that spans x 3 to 8, so with both ends filled a gap of two cells remains in
         // the middle.
         c.platforms.push_back({{3, 2, 1}, {4, 2, 2}, {4, 0, 0}});
         // A single block that rises from y 1 to y 3, where its top is level with the ledge
         // beginning at x 7 in the same row.
         c.platforms.push_back({{6, 1, 4}, {6, 1, 4}, {0, 2, 0}});
     }},
};

// Change detector: every lane's reached cells as drawn maps.
TEST_F(SolverRuleMaps, EveryMovementRuleOnItsOwnLaneRecord)
{
    std::string t;
    for (const Plan& p : kLanes)
        t += reachMaps(p, false);
    for (const Plan& p : kRooms) {
        t += reachMaps(p, false);
        // Works on the room reachMaps() has just left loaded. The same solver then serves the
        // landings, the zones and the platform runs below.
        Solver s(chamber, source(), false, {});
        if (s.hasAdhesion) {
            const ReachedCells walk = s.reach(starts, false);
            // Takes the finished walk as input, so the search has to come first. The landings are
            // listed in the order the solver returns them, which makes that order part of the
            // record.
            std::vector<glm::ivec3> landings = s.adhesionLandings(walk, false);
            t += "landings " + std::to_string(landings.size()) + ":";
            for (const glm::ivec3& l : landings)
                t += " " + std::to_string(l.x) + "," + std::to_string(l.y) + "," + std::to_string(l.z);
            t += "\n";
        }
        if (!chamber.grills.empty()) {
            t += "zones at y 1 and y 3\n";
            // The two upright grills cross y 1 and the flat one lies at y 3, so these two layers
            // between them cut through all three. Each cell prints its zone value in hex.
            for (const int y : {1, 3})
                for (int z = 0; z < depth; ++z) {
                    t += " ";
                    for (int x = 0; x < width; ++x) {
                        char v[16];
                        std::snprintf(v, sizeof v, " %x", static_cast<unsigned>(s.zoneOf({x, y, z})));
                        t += v;
                    }
                    t += "\n";
                }
        }
        if (!chamber.platforms.empty()) {
            // As the rounds start them: both ends of each deck's travel are filled.
            std::fill(s.platformRunning.begin(), s.platformRunning.end(), uint8_t{1});
            // Adding the travel to each cell gives the far end. The first deck fills x 3, 4, 7 and
            // 8 at y 2 for z 1 and 2; the single block fills 6,1,4 and 6,3,4. Cells in between
            // stay free.
            for (const crucible::Platform& pl : chamber.platforms)
                for (const glm::ivec3& shift : {glm::ivec3(0), pl.travel})
                    for (int y = pl.lo.y; y <= pl.hi.y; ++y)
                        for (int z = pl.lo.z; z <= pl.hi.z; ++z)
                            for (int x = pl.lo.x; x <= pl.hi.x; ++x)
                                s.blocked[static_cast<size_t>(s.index(glm::ivec3(x, y, z) + shift))] = 1;
            // Searches again on the solver whose blocked cells were just changed, so these maps
            // differ from the ones above only by the platforms.
            for (const bool carry : {false, true}) {
                const ReachedCells r = s.reach(starts, carry);
                t += std::string(carry ? "carry" : "walk") + " with the platforms running, " +
                     std::to_string(std::count(r.begin(), r.end(), uint8_t{1})) + " cells\n" + map(s, r);
            }
        }
    }
    // All plans go into one text, so their order, their names and the wording between the maps are
    // recorded along with the reached cells.
    testsupport::expectMatchesRecord("solver_rule_maps", t);
}

// Folds a solve into one line so that a case can be checked with a single string: result, device
// use, cell count, then the reason after a comma and each note after a semicolon. The notes keep
// the report's order, so "took the device; opened door 0" also checks which came first.
std::string reportLine(const CrucibleSolveReport& r)
{
    std::string t = std::string(r.solvable ? "solved" : "unsolved") + (r.deviceUsed ? ", device used" : "") + ", " +
                    std::to_string(r.cells) + " cells";
    if (!r.reason.empty())
        t += ", " + r.reason;
    for (const std::string& n : r.notes)
        t += "; " + n;
    return t + "\n";
}

// A room cut in two by a wall with a door: the start side holds a switch, a
// socket, the pedestal spot and two floor panels, one in a far corner and one
// by the door; the lift is behind the door.
const Plan kDoorRoom = {
    "door room",
    5,
    {
        ".............", ".............", ".............", ".............", ".............",
        ".............", ".............", ".............", ".............", ".............",
        "......#......", "......#......", "......D......", "......#......", "......#......",
        "......#......", "......#......", "......D......", "......#......", "......#......",
        "......#......", ".S....#......", "......D......", "...b..#......", "......#......",
        "#############", "P############", "####P########", "#############", "##########L##",
    },
    [](crucible::Chamber& c) {
        // The box matches the three 'D' cells of the drawing. Door 0 keeps its default mode and an
        // empty button mask until a case changes them.
        c.doors.push_back({{6, 1, 2}, {6, 3, 2}});
        // Position in this list is the bit in a door's mask and the index in a platform: the
        // switch is mask 1, the socket mask 2, both together mask 3. Swapping the two lines would
        // change the meaning of every case.
        c.buttons.push_back({{3, 1, 3}, crucible::ButtonKind::Switch});
        c.buttons.push_back({{1, 1, 3}, crucible::ButtonKind::Socket});
    }};

// A ledge, a pit no jump clears and the lift's ledge beyond, along x and along
// z: a propulsion pipe over the ledge's third cell paints the run up.
const Plan kPipeLanes[] = {
    {"along x",
     3,
     {
        "...............", "...............", "...............",
        "...............", "...............", "...............",
        "...............", "S..............", "...............",
        "#####.......###", "#####.......#L#", "#####.......###",
        "#####.......###", "#####.......###", "#####.......###",
        "#####.......###", "#####.......###", "#####.......###",
        "###############", "###############", "###############",
     },
     [](crucible::Chamber& c) { c.gelSources.push_back({{2.5f, 6.5f, 1.5f}, {0.0f, -1.0f, 0.0f}, 0}); }},
    {"along z",
     15,
     {
        "...", "...", "...", "...", "...",
        "...", "...", "...", "...", "...",
        "...", "...", "...", "...", "...",
        "...", "...", "...", "...", "...",
        "...", "...", "...", "...", "...",
        "...", "...", "...", "...", "...",
        ".S.", "...", "...", "...", "...",
        "...", "...", "...", "...", "...",
        "...", "...", "...", "...", "...",
        "###", "###", "###", "###", "###",
        "...", "...", "...", "...", "...",
        "...", "...", "###", "#L#", "###",
        "###", "###", "###", "###", "###",
        "...", "...", "...", "...", "...",
        "...", "...", "###", "###", "###",
        "###", "###", "###", "###", "###",
        "...", "...", "...", "...", "...",
        "...", "...", "###", "###", "###",
        "###", "###", "###", "###", "###",
        "###", "###", "###", "###", "###",
        "###", "###", "###", "###", "###",
     },
     [](crucible::Chamber& c) { c.gelSources.push_back({{1.5f, 6.5f, 2.5f}, {0.0f, -1.0f, 0.0f}, 0}); }},
};

// Each door mode, cube, platform and gel pipe over the door room, as the rounds decide it. The
// start side holds 30 cells and the whole room 61. A hold door opens with every button of its
// mask held by cubes (an empty mask at once), a latched one also with the player on one switch and
// cubes on the rest, a timed one only from a switch whose walk to the door is at most
// seconds x 4.76 steps: 4 from the near switch (0.85 s and up), 8 from the far corner (1.7 s),
// or 4 with the device through the corner's panel (0.85 s). A cube counts only where it lands
// within 2 cells of the walk; a stuck solve counts the round that made no progress.
TEST_F(SolverRuleMaps, DoorsCubesPlatformsAndGelOverTheRounds)
{
    // The start side is 6 columns by 5 rows, 30 cells. The lift side adds another 30 and the
    // doorway one, which makes 61; the tops of the wall are not reached.
    const char* const kOpened = "solved, 61 cells; opened door 0";
    const char* const kStuck = "unsolved, 30 cells, stuck after 1 rounds";
    using crucible::Chamber;
    using crucible::DoorMode;
    // Builds a change for a door timed from the switch. The inner lambda copies the seconds, so it
    // stays usable after this call has returned. 0.84 s allows 0.84 x 4.76 = 3.998 steps, just
    // short of the 4 needed, and 0.85 s allows 4.046.
    const auto timed = [](float seconds) {
        return [seconds](Chamber& c) {
            c.doors[0].buttons = 1;
            c.doors[0].mode = DoorMode::Timed;
            c.doors[0].seconds = seconds;
        };
    };
    // The change is applied to a freshly built door room, so a case states only how it differs
    // from that room and can't affect the next one.
    struct Case {
        const char* name;
        std::function<void(Chamber&)> change;
        const char* want;
    };
    const Case cases[] = {
        {"hold, no buttons", [](Chamber&) {}, kOpened},
        {"hold, the switch", [](Chamber& c) { c.doors[0].buttons = 1; }, kStuck},
        {"hold, the switch, a cube", [](Chamber& c) {
             c.doors[0].buttons = 1;
             // Drops straight above the start cell, so the cube lands on the floor inside the walk
             // and can be carried to any button on the start side.
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
         }, kOpened},
        {"hold, both buttons, one cube", [](Chamber& c) {
             // Mask 3 asks for the switch and the socket, and a hold door needs a cube on each, so
             // one cube is not enough.
             c.doors[0].buttons = 3;
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
         }, kStuck},
        {"hold, both buttons, two cubes", [](Chamber& c) {
             c.doors[0].buttons = 3;
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
             // The second dropper is at 4,1,0, also on the start side, which gives one cube for
             // each of the two buttons.
             c.droppers.push_back({{4.5f, 1.5f, 0.5f}});
         }, kOpened},
        {"hold, a button past the list", [](Chamber& c) {
             // Mask 4 is bit 2, but the list has only buttons 0 and 1. The door has to stay shut
             // even with a cube at hand, rather than count the unknown button as held.
             c.doors[0].buttons = 4;
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
         }, kStuck},
        {"latched, the switch", [](Chamber& c) {
             c.doors[0].buttons = 1;
             c.doors[0].mode = DoorMode::Latched;
         }, kOpened},
        {"latched, the socket", [](Chamber& c) {
             // Standing on a switch can latch a door, but the player can't stand in for a cube in
             // a socket, so with no dropper the door stays shut.
             c.doors[0].buttons = 2;
             c.doors[0].mode = DoorMode::Latched;
         }, kStuck},
        {"latched, both, a cube for the socket", [](Chamber& c) {
             c.doors[0].buttons = 3;
             c.doors[0].mode = DoorMode::Latched;
             // One cube is enough for two buttons here: it goes into the socket while the player
             // stands on the switch. The hold door above needed two.
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
         }, kOpened},
        {"latched, both, no cube", [](Chamber& c) {
             c.doors[0].buttons = 3;
             c.doors[0].mode = DoorMode::Latched;
         }, kStuck},
        {"timed 0.5 s", timed(0.5f), kStuck},
        {"timed 0.84 s", timed(0.84f), kStuck},
        {"timed 0.85 s", timed(0.85f), kOpened},
        {"timed 2 s", timed(2.0f), kOpened},
        {"timed, the socket only", [](Chamber& c) {
             c.doors[0].buttons = 2;
             c.doors[0].mode = DoorMode::Timed;
             // Nine seconds would allow over 42 steps, so the time is not what fails. A cube is
             // there too, which leaves the missing switch as the only reason.
             c.doors[0].seconds = 9.0f;
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
         }, kStuck},
        {"a cube behind the door", [](Chamber& c) {
             c.doors[0].buttons = 1;
             // The cube lies on the lift side at x 9, and the only door to it needs that cube, so
             // the first round already makes no progress.
             c.droppers.push_back({{9.5f, 3.5f, 1.5f}});
         }, kStuck},
        {"a cube out of reach on the wall top", [](Chamber& c) {
             c.doors[0].buttons = 1;
             // The wall is filled up to y 3, so the cube rests at y 4, three layers above the walk
             // at y 1 and beyond the 2 cells allowed.
             c.droppers.push_back({{6.5f, 4.5f, 0.5f}});
         }, kStuck},
        {"a cube two cells from the walk", [](Chamber& c) {
             c.doors[0].buttons = 1;
             // Lands at x 8 while the walk ends at x 5. Two columns lie between them, the wall and
             // x 7, but the distance is 3, one more than a cube may be away.
             c.droppers.push_back({{8.5f, 3.5f, 0.5f}});
         }, kStuck},
        {"the pedestal near", [](Chamber& c) {
             c.hasPedestal = true;
             // The device is taken from a cell the walk already reaches. The door has no buttons,
             // so both notes appear, and the device is noted without "device used".
             c.pedestal = {3, 1, 1};
         }, "solved, 61 cells; took the device; opened door 0"},
        {"the pedestal behind the door", [](Chamber& c) {
             c.doors[0].buttons = 1;
             c.hasPedestal = true;
             c.pedestal = {10, 1, 1};
         }, kStuck},
        {"a platform always running", [](Chamber& c) { c.platforms.push_back({{2, 3, 0}, {2, 3, 0}, {0, 0, 1}}); }, "solved, 61 cells; opened door 0; platform running"},
        {"a platform on the switch, a cube", [](Chamber& c) {
             c.doors[0].buttons = 1;
             c.doors[0].mode = DoorMode::Latched;
             // The last value is the index of the button that runs the platform, here the switch.
             // The deck moves at y 3, over the heads of the walk, so the count stays at 61.
             c.platforms.push_back({{2, 3, 0}, {2, 3, 0}, {0, 0, 1}, 1.0f, 0});
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
         }, "solved, 61 cells; opened door 0; platform running"},
        {"a platform on the socket, no cube", [](Chamber& c) {
             c.platforms.push_back({{2, 3, 0}, {2, 3, 0}, {0, 0, 1}, 1.0f, 1});
         }, kOpened},
        {"a platform on a button past the list", [](Chamber& c) {
             // Index 5 is past the two buttons, so the platform never runs and no note about it
             // appears, while the door with its empty mask still opens.
             c.platforms.push_back({{2, 3, 0}, {2, 3, 0}, {0, 0, 1}, 1.0f, 5});
             c.droppers.push_back({{1.5f, 3.5f, 1.5f}});
         }, kOpened},
        {"gel piped onto the floor", [](Chamber& c) {
             c.doors[0].buttons = 1;
             // Ends after two rounds where the other stuck cases end after one: the first round
             // lays the gel, which counts as progress, and the second finds nothing new. The
             // reached cells remain the 30 of the start side.
             c.gelSources.push_back({{2.5f, 4.5f, 2.5f}, {0.0f, -1.0f, 0.0f}, 1});
         }, "unsolved, 30 cells, stuck after 2 rounds"},
        {"gel piped onto the lift side", [](Chamber& c) {
             c.gelSources.push_back({{9.5f, 4.5f, 2.5f}, {0.0f, -1.0f, 0.0f}, 0});
         }, kOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for every case, because the changes before it edited the fixture's chamber in
        // place.
        build(kDoorRoom);
        c.change(chamber);
        EXPECT_EQ(reportLine(solveCrucibleRecord(chamber, source(), false, {})), std::string(c.want) + "\n");
    }
    // A propulsion run up piped onto the floor lets the player leap the gap; without it the
    // start side is all there is.
    for (const Plan& p : kPipeLanes) {
        SCOPED_TRACE(p.name);
        build(p);
        // The room is 15 cells long and 3 wide: 5 x 3 on the first ledge, 7 x 3 on the pit floor
        // and 3 x 3 on the far ledge, 45 in all. Without the leap the far ledge's 9 are lost,
        // which leaves the 36 expected below.
        EXPECT_EQ(reportLine(solveCrucibleRecord(chamber, source(), false, {})), "solved, 45 cells\n");
        // Removing the pipe is enough for the second solve. Paint can't have stayed in the grid
        // from the first one, since source() only hands out copies of the cells.
        chamber.gelSources.clear();
        EXPECT_EQ(reportLine(solveCrucibleRecord(chamber, source(), false, {})),
                  "unsolved, 36 cells, stuck after 1 rounds\n");
    }
    // The switch moved to the far corner: eight steps to the door, or one to
    // the corner's panel, one through and two from the panel by the door.
    struct Corner {
        // The same timed door from the farther switch. The times sit on both sides of the limits:
        // 1.6 s allows 7.6 steps and 1.7 s allows 8.09 for a walk of 8, while the 4 steps through
        // the panels need 0.85 s.
        float seconds;
        bool device;
        const char* want;
    };
    // With 1.7 s the walk alone is in time, so that case expects no "device used" although the
    // device is at hand. This string is for the times at which only the portal route is fast
    // enough.
    const char* const kByPortal = "solved, device used, 61 cells; opened door 0";
    const Corner corners[] = {
        {0.8f, false, kStuck},  {0.85f, false, kStuck},   {1.0f, false, kStuck},    {1.6f, false, kStuck},
        {1.7f, false, kOpened}, {0.8f, true, kStuck},     {0.85f, true, kByPortal}, {1.0f, true, kByPortal},
        {1.6f, true, kByPortal}, {1.7f, true, kOpened},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(testing::Message() << "timed " << c.seconds << " s from the corner" << (c.device ? " with the device" : ""));
        build(kDoorRoom);
        timed(c.seconds)(chamber);
        // Moves the list entry alone; the drawn 'b' block stays at 3,1,3. It has to follow
        // build(), which puts the switch back in its first place.
        chamber.buttons[0].pos = {0, 1, 0};
        EXPECT_EQ(reportLine(solveCrucibleRecord(chamber, source(), c.device, {})), std::string(c.want) + "\n");
    }
}


// A floor room and a ledge against the back wall: panels in the front wall
// (one pair with a propulsion run up to it), in the ledge's wall, in the floor
// (one plain, one by a repulsion coat on a step, one by a repulsion pad, one in
// a corner under a block, entered from the side) and in the ceiling. Walled off beside it, a floor panel among shelves of heights 2
// to 8: the shelves a throw out of it lands on tell its speed.
const std::vector<std::string> kPortalRoomRows = {
    "###############", "###############", "###############", "######P########",
    "###############", "######P########", "###############", "###############",
    "###############", "###############", "###############", "###############",
    "###############", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", "####P##########",
    "###############", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", "####P##########",
    "###############", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#....#", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", "###############",
    "###############", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", ".........##....",
    ".........#.....", ".........#.....", ".........#.....", "###############",
    "###############", ".........#.....", ".........#.....", ".........#....#",
    ".........#.....", ".........#.....", ".........#.....", ".........#.....",
    "##########.....", "##########.....", "##########.....", "###############",
    "###############", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", ".........#..#..",
    "##########.....", "##########.....", "##########.....", "###############",
    "###############", ".........#.....", ".........#.....", ".........#..#..",
    ".........#.....", ".........#.....", ".........#.....", ".........#.....",
    "##########.....", "##########.....", "##########.....", "###############",
    "###############", ".........#.....", ".........#.....", ".........#.....",
    ".........#.....", ".........#.....", ".........#.....", ".........#....#",
    "##########.....", "##########.....", "##########.....", "###############",
    "##P#P##########", ".......^.#.....", ".........#.....", ".........##....",
    ".........#.....", ".........#.....", ".........#.....", "#........#.....",
    "##########.....", "##########.....", "##########.....", "###############",
    "##P#P##########", ".^.....#.#.....", "....>....#.....", "....>....#.....",
    "....>....#.....", "...S.....#.....", "#........#.....", ".........#.....",
    "##########.....", "##########.....", "##########.....", "###############",
    "###############", "###############", "######P########", "##P############",
    "###############", "######P#####P##", "###############", "P##############",
    "###############", "###############", "###############", "###############",
};

// All four share one drawing and differ in what is added, so a difference between their maps comes
// from the grill or from the fixed pair.
const Plan kPortalRooms[] = {
    {"panels on every side of a room with a ledge", 12, kPortalRoomRows, {}},
    {"the same with a grill across the room", 12, kPortalRoomRows,
     [](crucible::Chamber& c) { c.grills.push_back({{0, 1, 7}, {8, 6, 7}}); }},
    {"the same with a fixed pair from the floor to the ledge", 12, kPortalRoomRows,
     [](crucible::Chamber& c) {
         c.hasFixedPortals = true;
         // Enters by the floor panel at 6,0,5 and leaves through the back wall above the ledge,
         // with the normal pointing along -z into the room.
         c.fixedPortals[0] = {{6, 0, 5}, {0, 1, 0}};
         c.fixedPortals[1] = {{4, 10, 11}, {0, 0, -1}};
     }},
    {"the same with a fixed pair into the wall", 12, kPortalRoomRows,
     [](crucible::Chamber& c) {
         c.hasFixedPortals = true;
         c.fixedPortals[0] = {{6, 0, 5}, {0, 1, 0}};
         // The same wall cell with the normal turned round. One cell along it is z 12, outside a
         // room whose last z is 11, so this exit leads nowhere.
         c.fixedPortals[1] = {{4, 10, 11}, {0, 0, 1}};
     }},
};

// Change detector: the reached cells of each panel room as drawn maps.
TEST_F(SolverRuleMaps, PortalsBetweenFloorWallAndCeilingPanelsRecord)
{
    std::string t;
    for (const Plan& p : kPortalRooms) {
        t += reachMaps(p, true);
        CrucibleSolveRules old;
        // Repeats the carry with the device under the other grill rule, in the rooms without a
        // grill too, so the record shows where the two rules part.
        old.oldGrillRule = true;
        Solver s(chamber, source(), true, old);
        const ReachedCells r = s.reach(starts, true);
        t += "carry with the device by the old grill rule, " + std::to_string(std::count(r.begin(), r.end(), uint8_t{1})) +
             " cells" + (s.deviceUsed ? ", device used" : "") + "\n" + map(s, r);
    }
    // Each face: whether a wall portal fits with its lower half at the face's
    // cell or the one below, and every standing cell it is seen from.
    build(kPortalRooms[0]);
    Solver s(chamber, source(), true, {});
    // A reached set that holds one cell at a time. Passing it to seen() asks whether the face is
    // visible from that cell alone.
    crucible::ReachedCells one(s.blocks.size(), 0);
    // Faces stand only on panel blocks, read back as the chamber's blocks.
    for (const crucible::PanelFace& f : s.faces)
        EXPECT_EQ(s.blockOf(f.cell), BlockId::CruciblePanel);
    for (const crucible::PanelFace& f : s.faces) {
        char head[96];
        std::snprintf(head, sizeof head, "face %d,%d,%d to %d,%d,%d fits %d%d seen from", f.cell.x, f.cell.y, f.cell.z,
                      f.normal.x, f.normal.y, f.normal.z, s.wallPortalFits(f, f.cell.y - 1),
                      s.wallPortalFits(f, f.cell.y));
        t += head;
        int count = 0;
        uint64_t h = testsupport::kRecordHashStart;
        for (int i = 0; i < static_cast<int>(one.size()); ++i) {
            // Undoes the solver's index, assuming the same order as at(). For the start cell 3,1,5
            // in this room, 15 wide and 12 deep, i is 258: 258 % 15 = 3, 17 % 12 = 5 and 258 / 180
            // = 1.
            const int x = i % width, z = (i / width) % depth, y = i / (width * depth);
            if (!s.standable({x, y, z}, false))
                continue;
            one[static_cast<size_t>(i)] = 1;
            if (s.seen(f, one)) {
                ++count;
                // The count alone would miss one cell traded for another. Hashing the indexes in
                // ascending order catches that without listing every cell in the record.
                h = testsupport::recordHashValue(h, static_cast<uint64_t>(i), 4);
            }
            // Cleared again before the next cell; otherwise the set would grow and later cells
            // would count as seeing the face through earlier ones.
            one[static_cast<size_t>(i)] = 0;
        }
        char tail[64];
        std::snprintf(tail, sizeof tail, " %d cells %016llx\n", count, static_cast<unsigned long long>(h));
        t += tail;
    }
    // A wall of door blocks over the ledge's edge hides its panels from the
    // floor: the search again on one solver as the door opens, shuts, opens
    // and a platform fills a cell.
    build(kPortalRooms[0]);
    // The door wall fills x 0 to 8 and y 7 to 10 at z 7, from just above the ledge's top layer up
    // to the ceiling. The blocks go into the grid before the solver is made, and the door entry
    // after the loop covers the same box.
    for (int y = 7; y <= 10; ++y)
        for (int x = 0; x <= 8; ++x)
            cells[at({x, y, 7})] = {403, 0};
    chamber.doors.push_back({{0, 7, 7}, {8, 10, 7}});
    Solver d(chamber, source(), true, {});
    // The steps change one solver in place and build on each other: the last one blocks a cell
    // while the door is still open. States come back on purpose, so anything a search kept from an
    // earlier state would show as a different count.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"shut", [] {}},
        {"opened", [&] { d.doorOpen[0] = 1; }},
        {"shut again", [&] { d.doorOpen[0] = 0; }},
        {"opened again", [&] { d.doorOpen[0] = 1; }},
        {"a platform in the door", [&] { d.blocked[static_cast<size_t>(d.index({4, 8, 7}))] = 1; }},
    };
    for (const auto& [name, change] : steps) {
        change();
        for (const bool carry : {false, true}) {
            const ReachedCells r = d.reach(starts, carry);
            t += std::string("door ") + name + (carry ? ", carry " : ", walk ") +
                 std::to_string(std::count(r.begin(), r.end(), uint8_t{1})) + " cells" +
                 (d.deviceUsed ? ", device used" : "") + "\n";
        }
    }
    // Each entrance paired with the shelf room's floor panel: the cells the
    // throw out of it reaches.
    const crucible::FixedPortal entrances[] = {
        {{6, 0, 5}, {0, 1, 0}}, {{6, 0, 2}, {0, 1, 0}}, {{2, 0, 3}, {0, 1, 0}}, {{4, 1, 0}, {0, 0, 1}},
        {{2, 1, 0}, {0, 0, 1}}, {{6, 11, 3}, {0, -1, 0}}, {{4, 9, 11}, {0, 0, -1}}, {{0, 0, 7}, {0, 1, 0}},
    };
    for (const crucible::FixedPortal& e : entrances) {
        build(kPortalRooms[0]);
        // The wall at x 9 closes the shelf room off from floor to ceiling and these solvers get no
        // device, so the fixed pair is the only way in. Whatever is reached from x 10 on comes
        // from the throw.
        chamber.hasFixedPortals = true;
        chamber.fixedPortals[0] = e;
        chamber.fixedPortals[1] = {{12, 0, 5}, {0, 1, 0}};
        char head[64];
        std::snprintf(head, sizeof head, "from %d,%d,%d to %d,%d,%d:", e.wall.x, e.wall.y, e.wall.z, e.normal.x,
                      e.normal.y, e.normal.z);
        t += head;
        for (const bool carry : {false, true}) {
            Solver s(chamber, source(), false, {});
            const ReachedCells r = s.reach(starts, carry);
            // Adds up the 0 or 1 of each floor cell at y 1. Higher cells are listed one by one
            // instead, at the cell stood in, so the shelf block at 10,2,3 would show as 10,3,3.
            int floor = 0;
            for (int z = 0; z < depth; ++z)
                for (int x = 10; x < width; ++x)
                    floor += r[static_cast<size_t>(s.index({x, 1, z}))];
            t += std::string(carry ? "\n  carry, floor " : "\n  walk, floor ") + std::to_string(floor) + ", shelves";
            for (int y = 2; y < height; ++y)
                for (int z = 0; z < depth; ++z)
                    for (int x = 10; x < width; ++x)
                        if (r[static_cast<size_t>(s.index({x, y, z}))])
                            t += " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
        }
        t += "\n";
    }
    testsupport::expectMatchesRecord("solver_portal_rooms", t);
}

} // namespace
} // namespace tevak2
