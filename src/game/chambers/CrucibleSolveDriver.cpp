/*
 * Decides whether a chamber can be finished by growing the set of cells the player can reach,
 * round by round. ChamberRounds::run asks the Solver for that set, tests the cell above the lift,
 * and then lets the device, cubes, doors, platforms and gel react to it. Those steps write their
 * results into the Solver's own state (open doors, running platforms, painted cells), which the
 * next round's reach reads. cubeRegions must be rebuilt before doors and platforms are tried, as
 * both look cubes up there. The search ends when the exit is reached, when a round changes
 * nothing, or when the rounds run out.
 */
#include "game/chambers/CrucibleSolver.h"

#include "block/BlockId.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace tevak2 {

namespace {

using crucible::ReachedCells;
using crucible::Solver;

// A chamber whose steps depend on each other in a chain needing more than 12 reach passes is
// reported as out of rounds, not as solved.
constexpr int kSolveRounds = 12;
constexpr BlockId kDriverPanel = BlockId::CruciblePanel;
constexpr BlockId kDriverSludge = BlockId::Sludge;
const glm::ivec3 kDriverUp{0, 1, 0};
const glm::ivec3 kDriverFourDirs[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

// Rounds down before the cast, which by itself would cut towards zero: -0.5 has to land in cell
// -1, not 0.
glm::ivec3 driverFloor(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

// One solve: the solver and the round state the mechanisms react to.
class ChamberRounds {
public:
    // Keeps references to the solver and its chamber, so the solver must outlive this object.
    ChamberRounds(Solver& solver) : m(solver), c(solver.chamber) {}

    // Looks for a reached cell within r cells of p sideways and one level up or down; r = 1 covers
    // 27 cells. An empty set stands for a cube that could not be fetched and is answered before it
    // is indexed.
    bool reachedNear(const ReachedCells& set, const glm::ivec3& p, int r) const
    {
        if (set.empty())
            return false;
        for (int k = -1; k <= 1; ++k)
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i) {
                    const glm::ivec3 q = p + glm::ivec3(i, k, j);
                    if (m.inside(q) && set[static_cast<size_t>(m.index(q))])
                        return true;
                }
        return false;
    }

    // Tells whether the fetched cubes can hold down all buttons in the mask at the same time,
    // apart from skip, the one the player presses by hand (-1 for none). With mask 0b101 and skip
    // 2, only button 0 still needs a cube.
    bool cubesHold(uint8_t mask, int skip) const
    {
        std::vector<int> hold;
        for (int b = 0; b < 8; ++b)
            if ((mask >> b) & 1 && b != skip)
                hold.push_back(b);
        // Nothing is left to hold, as when the door's sole button is the one being pressed.
        if (hold.empty())
            return true;
        if (hold.size() > cubeRegions.size())
            return false;
        // One cube serves one button, so assignments are tried in turn: button hold[i] gets cube
        // order[i], and cubes past the last button sit out. The order must start sorted, because
        // next_permutation reports the end when it wraps round to sorted order. Three cubes give
        // up to 6 tries, and the number grows as a factorial.
        std::vector<size_t> order(cubeRegions.size());
        std::iota(order.begin(), order.end(), size_t{0});
        do {
            bool works = true;
            for (size_t i = 0; i < hold.size() && works; ++i) {
                const size_t b = static_cast<size_t>(hold[i]);
                // A mask bit beyond the chamber's button list can't be held, so it fails the
                // assignment instead of indexing past the end.
                works = b < c.buttons.size() && !cubeRegions[order[i]].empty() &&
                        reachedNear(cubeRegions[order[i]], c.buttons[b].pos, 1);
            }
            if (works)
                return true;
        } while (std::next_permutation(order.begin(), order.end()));
        return false;
    }

    // The door at the feet decides; the head's cell is looked at only when the feet are in no
    // door.
    bool inDoor(const glm::ivec3& n, int door) const
    {
        const int d = m.doorOf(n);
        if (d >= 0)
            return d == door;
        return m.doorOf(n + kDriverUp) == door;
    }

    bool walkable(const glm::ivec3& n) const
    {
        return !m.solid(n) && m.blockOf(n) != kDriverSludge && !m.solid(n + kDriverUp) &&
               m.blockOf(n + kDriverUp) != kDriverSludge && m.solid(n - kDriverUp);
    }

    // Breadth-first walk that gives the number of steps from a cell, or -1 where it does not get.
    // One step goes to a side neighbour on the same level or one above or below, so a stair three
    // along and three up costs 3. The queue is first in, first out, so the first number written to
    // a cell is its smallest.
    std::vector<int32_t> walkSteps(const glm::ivec3& from, int door) const
    {
        std::vector<int32_t> steps(m.blocks.size(), -1);
        if (!m.inside(from))
            return steps;
        std::vector<glm::ivec3> queue{from};
        steps[static_cast<size_t>(m.index(from))] = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            const glm::ivec3 cell = queue[head];
            const int32_t here = steps[static_cast<size_t>(m.index(cell))];
            for (const glm::ivec3& d : kDriverFourDirs)
                for (int dy = -1; dy <= 1; ++dy) {
                    const glm::ivec3 n = cell + d + glm::ivec3(0, dy, 0);
                    if (!m.inside(n) || steps[static_cast<size_t>(m.index(n))] >= 0)
                        continue;
                    // Cells of the door under test are let through without the floor and headroom
                    // checks that other cells have to pass.
                    if (!inDoor(n, door) && !walkable(n))
                        continue;
                    steps[static_cast<size_t>(m.index(n))] = here + 1;
                    queue.push_back(n);
                }
        }
        return steps;
    }

    // Fewest steps to a cell of the door. If the walk touched none, the result stays at 1 << 30,
    // which is far above a real time budget and so reads as out of reach.
    int32_t nearestDoorCell(const std::vector<int32_t>& steps, int door) const
    {
        const crucible::Door& v = c.doors[static_cast<size_t>(door)];
        int32_t best = 1 << 30;
        for (int x = v.lo.x - 1; x <= v.hi.x + 1; ++x)
            for (int y = v.lo.y - 1; y <= v.hi.y; ++y)
                for (int z = v.lo.z - 1; z <= v.hi.z + 1; ++z) {
                    const glm::ivec3 p(x, y, z);
                    if (!m.inside(p) || m.doorOf(p) != door)
                        continue;
                    const int32_t s = steps[static_cast<size_t>(m.index(p))];
                    if (s >= 0)
                        best = std::min(best, s);
                }
        return best;
    }

    // Tells whether the player can get from the button to the door before it shuts, on foot or
    // through one pair of portals. The budget is in steps: 5.6 a second less 15 percent for
    // delays, so a 5 second door allows 23.8, and 23 steps pass where 24 do not.
    bool timedDoorReachable(int door, int button)
    {
        const crucible::Door& v = c.doors[static_cast<size_t>(door)];
        const float budget = (v.seconds * 5.6f) * 0.85f;
        const glm::ivec3 press = c.buttons[static_cast<size_t>(button)].pos;
        uint8_t& flag = m.doorOpen[static_cast<size_t>(door)];
        // Opens the door for the length of the walk only. It has to be shut again afterwards, or a
        // button that fails would still leave the door open for the next reach.
        flag = 1;
        const std::vector<int32_t> walk = walkSteps(press, door);
        const int32_t best = nearestDoorCell(walk, door);
        flag = 0;
        if (budget >= static_cast<float>(best))
            return true;
        if (!m.haveDevice)
            return false;
        // Holds the portal faces that earlier reach calls saw from the button's side of the
        // grills. For a side that was not visited this makes an all-zero list, and no portal pair
        // is found.
        std::vector<uint8_t>& cache = m.seenCache[m.zoneOf(press)];
        cache.resize(m.faces.size(), 0);
        std::vector<int32_t> fromExit(m.faces.size(), -2);
        for (size_t ei = 0; ei < m.faces.size(); ++ei) {
            if (!cache[ei])
                continue;
            const glm::ivec3 e = m.faces[ei].cell + m.faces[ei].normal;
            if (!m.inside(e) || walk[static_cast<size_t>(m.index(e))] < 0)
                continue;
            for (size_t xi = 0; xi < m.faces.size(); ++xi) {
                if (!cache[xi] || xi == ei)
                    continue;
                const glm::ivec3 x = m.faces[xi].cell + m.faces[xi].normal;
                if (!m.inside(x) || !m.standable(x, false))
                    continue;
                // -2 means not yet walked. A walk from an exit covers the whole box, so its result
                // is kept and shared by the entrances tried later.
                if (fromExit[xi] == -2) {
                    flag = 1;
                    fromExit[xi] = nearestDoorCell(walkSteps(x, door), door);
                    flag = 0;
                }
                // The route is the walk to the entrance, one step through, and the walk from the
                // exit to the door: 8 + 1 + 14 = 23 fits a budget of 23.8.
                if (budget >= static_cast<float>(fromExit[xi]) + static_cast<float>(walk[static_cast<size_t>(m.index(e))]) + 1.0f) {
                    m.deviceUsed = true;
                    return true;
                }
            }
        }
        return false;
    }

    // Drops a 3 by 3 patch of gel, each cell falling on its own until it lies on something solid.
    // Returns true only if a bare cell was painted; run counts on that, since otherwise a gel
    // source would report progress in each round and the search would not notice that it is stuck.
    bool splashGel(const glm::ivec3& p, uint8_t kind)
    {
        bool painted = false;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                glm::ivec3 q(p.x + i, p.y, p.z + j);
                if (q.y > m.lo.y)
                    while (q.y > m.lo.y && m.inside(q) && !m.solid(q) && m.blockOf(q) != kDriverSludge &&
                           !m.solid(q - kDriverUp))
                        --q.y;
                if (!m.inside(q) || m.solid(q) || m.blockOf(q) == kDriverSludge || m.solid(q + kDriverUp) ||
                    m.blockOf(q + kDriverUp) == kDriverSludge || !m.solid(q - kDriverUp))
                    continue;
                uint8_t& g = m.gel[static_cast<size_t>(m.index(q))];
                // The first gel on a cell stays; a later kind neither replaces it nor counts as
                // progress.
                if (g == 0) {
                    g = kind;
                    painted = true;
                }
            }
        return painted;
    }

    // Splits the reached cells by the side of the grills they lie on, so that routeGel can ask for
    // both portals to be seen from the same side. Each set covers the whole box and is sized when
    // its first cell turns up.
    std::map<int32_t, ReachedCells> zonesOf(const ReachedCells& reached) const
    {
        std::map<int32_t, ReachedCells> zones;
        for (int y = m.lo.y; y <= m.hi.y; ++y)
            for (int z = m.lo.z; z <= m.hi.z; ++z)
                for (int x = m.lo.x; x <= m.hi.x; ++x) {
                    const glm::ivec3 p(x, y, z);
                    const auto i = static_cast<size_t>(m.index(p));
                    if (!reached[i])
                        continue;
                    ReachedCells& set = zones[m.zoneOf(p)];
                    if (set.empty())
                        set.assign(m.blocks.size(), 0);
                    set[i] = 1;
                }
        return zones;
    }

    // Sends gel that lands on the panel c0 through a portal on its top and out of another face.
    // Both faces must be in sight of reached cells in one zone. A ceiling exit drops the gel
    // straight down, a wall exit throws it over the four cells in front, and a floor exit paints
    // nothing.
    bool routeGel(const glm::ivec3& c0, uint8_t kind, const ReachedCells& reached)
    {
        const crucible::PanelFace floorFace{c0, kDriverUp};
        bool painted = false;
        for (const auto& [key, cells] : zonesOf(reached)) {
            if (!m.seen(floorFace, cells))
                continue;
            for (const crucible::PanelFace& x : m.faces) {
                if ((x.cell == floorFace.cell && x.normal == floorFace.normal) || !m.seen(x, cells))
                    continue;
                if (x.normal.y < 0)
                    painted = splashGel(x.cell - kDriverUp, kind) || painted;
                else if (x.normal.y == 0)
                    for (int k = 1; k <= 4; ++k)
                        painted = splashGel(x.cell + k * x.normal, kind) || painted;
            }
        }
        return painted;
    }

    CrucibleSolveReport run()
    {
        CrucibleSolveReport report;
        // The small lift puts a start that lies a hair under a block edge into the cell above it:
        // 63.98 becomes 64.03 and so cell 64.
        starts.assign(1, driverFloor(c.start + glm::vec3(0.0f, 0.05f, 0.0f)));
        for (int r = 0; r < kSolveRounds; ++r) {
            const ReachedCells reached = m.reach(starts, false);
            report.cells = static_cast<int32_t>(std::count(reached.begin(), reached.end(), uint8_t{1}));
            const glm::ivec3 exit = c.lift + kDriverUp;
            if (m.inside(exit) && reached[static_cast<size_t>(m.index(exit))]) {
                report.solvable = true;
                report.deviceUsed = m.deviceUsed;
                report.notes = m.notes;
                return report;
            }
            bool progress = false;
            // Taking the device has no effect on this round's set; it pays off in the next reach,
            // which may then place portals.
            if (!m.haveDevice && c.hasPedestal && reachedNear(reached, c.pedestal, 2)) {
                m.haveDevice = true;
                progress = true;
                m.notes.push_back("took the device");
            }
            fetchCubes(reached);
            // The call stands to the left of ||, so each mechanism gets its turn even after an
            // earlier one made progress.
            progress = openDoors(reached) || progress;
            progress = startPlatforms() || progress;
            progress = pipeGel(reached) || progress;
            // With nothing changed, the next reach would return the same cells, so the search
            // stops here.
            if (!progress) {
                report.reason = "stuck after " + std::to_string(r + 1) + " rounds";
                break;
            }
            // Carries all reached cells over, so ground already won is not lost when a platform
            // starts and blocks the way there. Duplicates and cells that can no longer be stood in
            // are dropped when reach visits its starts.
            for (int y = m.lo.y; y <= m.hi.y; ++y)
                for (int z = m.lo.z; z <= m.hi.z; ++z)
                    for (int x = m.lo.x; x <= m.hi.x; ++x) {
                        const glm::ivec3 p(x, y, z);
                        if (reached[static_cast<size_t>(m.index(p))])
                            starts.push_back(p);
                    }
        }
        // The reason is still empty only when the loop used up its rounds, because getting stuck
        // sets one.
        if (report.reason.empty())
            report.reason = "ran out of rounds";
        report.notes = m.notes;
        return report;
    }

private:
    // Rebuilds one region per dropper: where the player can carry that cube. The cube falls from
    // its dropper to the floor and the player has to get within two cells of it. A cube out of
    // reach gets an empty region.
    void fetchCubes(const ReachedCells& reached)
    {
        cubeRegions.clear();
        for (const crucible::Dropper& d : c.droppers) {
            glm::ivec3 p = driverFloor(d.pos);
            while (p.y > m.lo.y && !m.solid(p) && m.blockOf(p) != kDriverSludge && !m.solid(p - kDriverUp))
                --p.y;
            if (!m.standable(p, false) || !reachedNear(reached, p, 2)) {
                cubeRegions.emplace_back();
                continue;
            }
            // The carrying search starts from the reached cells round the cube, where the player
            // stands when picking it up. Cells in a grill are left out because a cube can't be
            // carried there.
            std::vector<glm::ivec3> cubeStarts;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i)
                    for (int k = -1; k <= 1; ++k) {
                        const glm::ivec3 q = p + glm::ivec3(i, k, j);
                        if (m.inside(q) && reached[static_cast<size_t>(m.index(q))] && !m.inGrill(q))
                            cubeStarts.push_back(q);
                    }
            cubeRegions.push_back(m.reach(cubeStarts, true));
        }
    }

    bool pressable(int b, const ReachedCells& reached) const
    {
        const crucible::Button& button = c.buttons[static_cast<size_t>(b)];
        return button.kind == crucible::ButtonKind::Switch && m.inside(button.pos) &&
               reached[static_cast<size_t>(m.index(button.pos))];
    }

    // Opens the doors whose buttons can be worked. Hold doors need cubes on all their buttons;
    // Latched doors accept that or one pressed switch with cubes on the rest; the remaining mode
    // needs the press and a walk that beats the timer. A door opened here stays open for the rest
    // of the solve.
    bool openDoors(const ReachedCells& reached)
    {
        bool progress = false;
        for (size_t v = 0; v < c.doors.size(); ++v) {
            if (m.doorOpen[v])
                continue;
            const crucible::Door& door = c.doors[v];
            bool open = false;
            if (door.mode == crucible::DoorMode::Hold || door.mode == crucible::DoorMode::Latched)
                open = cubesHold(door.buttons, -1);
            if (!open && door.mode != crucible::DoorMode::Hold)
                for (int b = 0; b < static_cast<int>(c.buttons.size()) && b < 8 && !open; ++b) {
                    // With buttons 0 and 1 in the mask, the player may press 1 while a cube holds
                    // 0, or the other way round.
                    if (!((door.buttons >> b) & 1) || !pressable(b, reached) || !cubesHold(door.buttons, b))
                        continue;
                    open = door.mode == crucible::DoorMode::Latched || timedDoorReachable(static_cast<int>(v), b);
                }
            if (!open)
                continue;
            m.doorOpen[v] = 1;
            progress = true;
            char text[32];
            std::snprintf(text, sizeof text, "opened door %d", static_cast<int>(v));
            m.notes.emplace_back(text);
            // The doorway's cells become starting points, so the next reach goes on from inside
            // the door.
            for (int y = door.lo.y; y <= door.hi.y; ++y)
                for (int z = door.lo.z; z <= door.hi.z; ++z)
                    for (int x = door.lo.x; x <= door.hi.x; ++x)
                        starts.push_back({x, y, z});
        }
        return progress;
    }

    // Starts platforms that have no button at once, and the others when a cube can be brought next
    // to their button. Only cubes count here, not the player's own weight.
    bool startPlatforms()
    {
        bool progress = false;
        for (size_t i = 0; i < c.platforms.size(); ++i) {
            if (m.platformRunning[i])
                continue;
            const crucible::Platform& p = c.platforms[i];
            bool go = p.button < 0;
            if (!go && static_cast<size_t>(p.button) < c.buttons.size())
                for (const ReachedCells& region : cubeRegions)
                    if (reachedNear(region, c.buttons[static_cast<size_t>(p.button)].pos, 1)) {
                        go = true;
                        break;
                    }
            if (!go)
                continue;
            m.platformRunning[i] = 1;
            progress = true;
            // Marks the platform's cells as solid at both ends of its travel but not in between. A
            // one-block platform at y 10 with a travel of 5 up blocks y 10 and y 15, which gives
            // the player a floor at either stop.
            for (const glm::ivec3& shift : {glm::ivec3(0), p.travel})
                for (int y = p.lo.y; y <= p.hi.y; ++y)
                    for (int z = p.lo.z; z <= p.hi.z; ++z)
                        for (int x = p.lo.x; x <= p.hi.x; ++x) {
                            const glm::ivec3 q = glm::ivec3(x, y, z) + shift;
                            if (m.inside(q))
                                m.blocked[static_cast<size_t>(m.index(q))] = 1;
                        }
            m.note("platform running");
        }
        return progress;
    }

    bool pipeGel(const ReachedCells& reached)
    {
        bool progress = false;
        for (const crucible::GelSource& g : c.gelSources) {
            glm::ivec3 p = driverFloor(g.pos);
            while (p.y > m.lo.y && !m.solid(p))
                --p.y;
            // Stored one higher than the source's value, because 0 marks a bare cell.
            const auto kind = static_cast<uint8_t>(g.gel + 1);
            progress = splashGel(p + kDriverUp, kind) || progress;
            // Gel can be led on only if it falls on a panel, where a portal can catch it, and if
            // the player holds the device to place the pair.
            if (m.haveDevice && m.inside(p) && m.blockOf(p) == kDriverPanel && routeGel(p, kind, reached)) {
                m.deviceUsed = true;
                m.note("gel routed through a portal");
                progress = true;
            }
        }
        return progress;
    }

    Solver& m;
    const crucible::Chamber& c;
    std::vector<ReachedCells> cubeRegions;
    std::vector<glm::ivec3> starts; // only ever appended to
};

} // namespace

CrucibleSolveReport solveCrucibleRecord(const crucible::Chamber& chamber, const CrucibleBlockSource& blocks,
                                        bool haveDevice, const CrucibleSolveRules& rules)
{
    Solver solver(chamber, blocks, haveDevice, rules);
    ChamberRounds rounds(solver);
    return rounds.run();
}

CrucibleSolveReport solveCrucibleChamber(int chamber, bool haveDevice, const CrucibleSolveRules& rules)
{
    // The whole box read in one pass, not cell by cell through every op.
    const crucible::Chamber& c = crucible::chamber(chamber);
    std::vector<uint16_t> blocks;
    std::vector<uint8_t> states;
    crucible::blocksIn(c.lo, c.hi, blocks, states);
    const glm::ivec3 size = c.hi - c.lo + glm::ivec3(1);
    // Turns a position into an index with x running fastest, then z, then y: in a box 10 wide and
    // 8 deep, offset (3, 2, 1) is (2 * 8 + 1) * 10 + 3 = 173. There is no bounds check, so it may
    // be asked only for cells of the chamber's box, which is what the Solver's constructor does.
    const CrucibleBlockSource geometry = [&](const glm::ivec3& p, uint8_t& state) {
        const glm::ivec3 q = p - c.lo;
        const auto i = static_cast<size_t>((q.y * size.z + q.z) * size.x + q.x);
        state = states[i];
        return blocks[i];
    };
    return solveCrucibleRecord(c, geometry, haveDevice, rules);
}

} // namespace tevak2
