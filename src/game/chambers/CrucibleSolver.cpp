/*
 * Finds the cells of a chamber that a player, with or without a cube in hand, can get to. The
 * constructor copies the chamber's box into flat arrays and lists the panel faces that can take a
 * portal. reach then floods from its starts: walking, jumping and gel moves run per cell, and when
 * the queue is dry, platform rides, adhesion walks and portals look at the whole set and may feed
 * the queue again. The caller may open doors, start platforms or paint gel between two calls of
 * reach but not during one, because it works from a snapshot. What has been seen of the faces is
 * kept from call to call.
 */
#include "game/chambers/CrucibleSolver.h"

#include "block/BlockRegistry.h"
#include "block/FaceSteps.h"
#include "collision/LiquidGun.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2::crucible {

namespace {

constexpr BlockId kSolverPanel = BlockId::CruciblePanel;
constexpr BlockId kSolverButton = BlockId::CrucibleButton;
constexpr BlockId kSolverDoor = BlockId::CrucibleDoor;
constexpr BlockId kSolverSludge = BlockId::Sludge;
constexpr uint16_t kSolverFirstGel = 409;
constexpr BlockId kSolverAdhesion = BlockId::AdhesionGel;
// Bit 30 of a zone key, just above the bits 0 to 29 that zoneOf gives to the grills.
constexpr int32_t kZoneInGrill = 0x40000000;
constexpr int kLongestFall = 20;
constexpr uint8_t kCellOpen = 0, kCellSolid = 1, kCellDoor = 2;
// Results of a sight test: 0 is clear, 1 is blocked for good, and 2 + d is blocked by shut door d.
// Door 250 gives 252, which still fits in the byte.
constexpr uint8_t kSightNever = 1, kSightDoor = 2;

const glm::ivec3 kSolverUp{0, 1, 0};
const glm::ivec3 kFourDirs[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

bool boxHolds(const glm::ivec3& lo, const glm::ivec3& hi, const glm::ivec3& c)
{
    return c.x >= lo.x && c.y >= lo.y && c.z >= lo.z && c.x <= hi.x && c.y <= hi.y && c.z <= hi.z;
}

// floor() without the library call the sight lines would make a million times;
// the same for every coordinate a chamber box holds.
inline int floorInt(float v)
{
    // The cast cuts towards zero, so -0.5 first gives 0 and is then moved down to -1, while an
    // exact -2.0 stays at -2.
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

inline glm::ivec3 floorCell(const glm::vec3& p)
{
    return {floorInt(p.x), floorInt(p.y), floorInt(p.z)};
}

} // namespace

// The state of one flood. Cells are appended to the queue and head moves along it without removing
// them, so the queue doubles as the list of all reached cells, which portalMoves depends on.
struct Solver::Search {
    ReachedCells reached;
    std::vector<glm::ivec3> queue;
    size_t head = 0;
    bool carry = false;
    const Solver* solver = nullptr;

    // Adds a cell if it is in the box, new and fit to stand in. The result is true only for a cell
    // just added, which is how callers learn that a pass changed something; duplicates cost one
    // lookup.
    bool visit(const glm::ivec3& c)
    {
        if (!solver->inside(c))
            return false;
        const int i = solver->index(c);
        if (reached[static_cast<size_t>(i)] || !solver->standable(c, carry))
            return false;
        reached[static_cast<size_t>(i)] = 1;
        queue.push_back(c);
        return true;
    }
    bool has(const glm::ivec3& c) const { return solver->inside(c) && reached[static_cast<size_t>(solver->index(c))]; }
};

// The steps build on each other: blocks are read first, the per-cell kinds are worked out from
// them, and the portal faces come last. A face's position in the list is its number in the sight
// caches and in portal pairs, so the list must stay as it is afterwards.
Solver::Solver(const Chamber& c, const CrucibleBlockSource& source, bool device, const CrucibleSolveRules& r)
    : chamber(c), lo(c.lo), hi(c.hi), size(c.hi - c.lo + glm::ivec3(1)), haveDevice(device), rules(r)
{
    const size_t cells = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(size.z);
    blocks.assign(cells, BlockId::Air);
    gel.assign(cells, 0);
    // 255 marks a cell without adhesion gel; the facings stored below are at most 7, so the two
    // can't be confused.
    adhesionFacing.assign(cells, 255);
    blocked.assign(cells, 0);
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 p(x, y, z);
                uint8_t state = 0;
                const uint16_t raw = source(p, state);
                const auto i = static_cast<size_t>(index(p));
                blocks[i] = static_cast<BlockId>(raw);
                if (raw < kSolverFirstGel || raw > kSolverFirstGel + 4)
                    continue;
                // The low three bits of the state name the coated face, and only gel with code 0
                // goes into the map that the jump and bounce moves read. Block 410 gives kind 2
                // there with code 0 and leaves the cell bare with code 3.
                if ((state & 7) == 0)
                    gel[i] = static_cast<uint8_t>(raw - kSolverFirstGel + 1);
                if (blocks[i] == kSolverAdhesion) {
                    adhesionFacing[i] = static_cast<uint8_t>(state & 7);
                    hasAdhesion = true;
                }
            }
    cellKind.assign(cells, kCellOpen);
    cellDoor.assign(cells, -1);
    cellGrill.assign(cells, 0);
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 p(x, y, z);
                const auto i = static_cast<size_t>(index(p));
                // Where door boxes overlap, the first door in the chamber's list owns the cell.
                for (size_t d = 0; d < c.doors.size(); ++d)
                    if (boxHolds(c.doors[d].lo, c.doors[d].hi, p)) {
                        cellDoor[i] = static_cast<int16_t>(d);
                        break;
                    }
                for (const Region& g : c.grills)
                    if (boxHolds(g.lo, g.hi, p)) {
                        cellGrill[i] = 1;
                        break;
                    }
                // Doors get their own kind because their solidity changes during a solve. Buttons
                // stay open so the player can be in their cell, whatever the registry says of
                // them.
                const BlockId b = blocks[i];
                if (b == kSolverDoor)
                    cellKind[i] = kCellDoor;
                else if (b != kSolverButton && BlockRegistry::get(b).solid)
                    cellKind[i] = kCellSolid;
            }
    doorOpen.assign(c.doors.size(), 0);
    platformRunning.assign(c.platforms.size(), 0);
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 p(x, y, z);
                if (blockOf(p) != kSolverPanel)
                    continue;
                // A panel side counts if the block before it, inside the box, is not solid by the
                // registry. What blocks a face later, such as a running platform, is tested when
                // the face is aimed at.
                for (const glm::ivec3& d : kNeighbourSteps) {
                    const glm::ivec3 n = p + d;
                    if (inside(n) && !BlockRegistry::get(blockOf(n)).solid)
                        faces.push_back({p, d});
                }
            }
}

BlockId Solver::blockOf(const glm::ivec3& c) const
{
    return inside(c) ? blocks[static_cast<size_t>(index(c))] : BlockId::Air;
}

// The per-cell array covers the box only; a position outside it is checked against the grill boxes
// themselves.
bool Solver::inGrill(const glm::ivec3& c) const
{
    if (inside(c))
        return cellGrill[static_cast<size_t>(index(c))] != 0;
    for (const Region& g : chamber.grills)
        if (boxHolds(g.lo, g.hi, c))
            return true;
    return false;
}

int Solver::doorOf(const glm::ivec3& c) const
{
    if (inside(c))
        return cellDoor[static_cast<size_t>(index(c))];
    for (size_t i = 0; i < chamber.doors.size(); ++i)
        if (boxHolds(chamber.doors[i].lo, chamber.doors[i].hi, c))
            return static_cast<int>(i);
    return -1;
}

// Running platforms are solid whatever block lies there. A door block is solid until its door
// opens, and one that belongs to no door box stays solid.
bool Solver::solidAt(size_t i) const
{
    if (blocked[i])
        return true;
    if (cellKind[i] != kCellDoor)
        return cellKind[i] == kCellSolid;
    const int d = cellDoor[i];
    return d < 0 || !doorOpen[static_cast<size_t>(d)];
}

// Grills stop only a player who carries a cube; sludge stops both.
bool Solver::passableAt(const glm::ivec3& c, bool carry) const
{
    if (solid(c) || blockOf(c) == kSolverSludge)
        return false;
    return !(carry && inGrill(c));
}

// Tells on which side of each grill a cell lies, one bit per grill, so cells with equal keys are
// not parted by one. The side is measured along the grill's thinnest axis. For a grill one cell
// thick at x = 10 the middle is 10.5: a cell at x = 12 has its centre at 12.5 and sets the bit,
// one at x = 9 does not. Cells inside a grill get a bit of their own.
int32_t Solver::zoneOf(const glm::ivec3& c) const
{
    int32_t key = 0;
    for (size_t i = 0; i < chamber.grills.size() && i < 30; ++i) {
        const Region& g = chamber.grills[i];
        const glm::ivec3 span = g.hi - g.lo;
        int m = 2;
        if (span.x <= span.y && span.x <= span.z)
            m = 0;
        else if (span.y < span.z)
            m = 1;
        if (static_cast<float>(c[m]) + 0.5f > static_cast<float>(g.lo[m] + g.hi[m] + 1) / 2.0f)
            key |= 1 << i;
    }
    if (inGrill(c))
        key |= kZoneInGrill;
    return key;
}

// A wall portal is two cells high: both must be panels, and both cells in front must be free at
// this moment.
bool Solver::wallPortalFits(const PanelFace& face, int lowerY) const
{
    for (int k = 0; k < 2; ++k) {
        const glm::ivec3 p(face.cell.x, lowerY + k, face.cell.z);
        if (!inside(p) || blockOf(p) != kSolverPanel || solid(p + face.normal))
            return false;
    }
    return true;
}

// Works out the point on a face that the player aims at, and two directions along the face for the
// shifted sight lines. Returns false for a wall with no room for a portal.
bool Solver::aimAt(const PanelFace& face, Aim& aim) const
{
    const glm::vec3 n(face.normal);
    float t = 0.0f;
    if (face.normal.y != 0) {
        t = static_cast<float>(face.cell.y) + 0.5f + 0.5f * n.y;
    } else {
        // The face's cell is tried as the upper half first, then as the lower. For a cell at y 5
        // the aim is at height 5 if cells 4 and 5 fit, otherwise at 6. A platform that starts can
        // thus move the aim, which updateSeen watches for.
        int lowerY = face.cell.y - 1;
        if (!wallPortalFits(face, lowerY)) {
            lowerY = face.cell.y;
            if (!wallPortalFits(face, lowerY))
                return false;
        }
        t = static_cast<float>(lowerY + 1);
    }
    aim.n = n;
    aim.target = glm::vec3(static_cast<float>(face.cell.x) + 0.5f + 0.5f * n.x, t,
                           static_cast<float>(face.cell.z) + 0.5f + 0.5f * n.z);
    if (face.normal.y == 0) {
        aim.a = glm::vec3(0, 1, 0);
        aim.b = glm::normalize(glm::vec3(-n.z, 0.0f, n.x));
    } else {
        aim.a = glm::vec3(1, 0, 0);
        aim.b = glm::vec3(0.0f, 0.0f, -n.y);
    }
    return true;
}

// Tests whether a player standing in cell e can see the face well enough to place a portal. The
// eye is 1.6 above the cell's floor, and five parallel lines, the middle one and four shifted by
// 0.2, must all be free. The first obstacle met decides the result: a shut door is named so that
// the test can be repeated once it opens.
uint8_t Solver::sightBlock(const PanelFace& face, const Aim& aim, const glm::ivec3& e) const
{
    static constexpr float kOffsets[5][2] = {{0, 0}, {0.2f, 0}, {-0.2f, 0}, {0, 0.2f}, {0, -0.2f}};
    if (doorOf(e) >= 0)
        return kSightNever;
    const glm::vec3& n = aim.n;
    const glm::vec3 eye(static_cast<float>(e.x) + 0.5f, static_cast<float>(e.y) + 1.6f, static_cast<float>(e.z) + 0.5f);
    // The normal is one axis, so an eye behind the face fails the slant test below
    // by the sign alone, before any root.
    if (glm::dot(eye - aim.target, n) < 0.0f)
        return kSightNever;
    // The face must be within 48 blocks, and the view no more than about 75 degrees off its
    // normal, whose cosine is 0.26.
    const float d = glm::length(aim.target - eye);
    if (d > 48.0f || glm::dot((eye - aim.target) / d, n) < 0.26f)
        return kSightNever;
    for (const auto& off : kOffsets) {
        const glm::vec3 o = off[0] * aim.a + off[1] * aim.b;
        // The end point lies slightly inside the panel, so the line ends in the panel's cell and
        // not on its boundary.
        const glm::vec3 from = eye + o, to = aim.target + o - 0.01f * n;
        const float len = glm::length(to - from);
        glm::ivec3 last(face.cell);
        for (int k = 0;; ++k) {
            const float s = 0.3f + 0.2f * static_cast<float>(k);
            if (!(s < len - 0.05f))
                break;
            const glm::ivec3 q = floorCell(from + (to - from) * (s / len));
            if (q == face.cell)
                break;
            // Samples fall five to a cell: a cell passed once passes again.
            if (q == last)
                continue;
            last = q;
            if (!inside(q))
                return kSightNever;
            const auto i = static_cast<size_t>(index(q));
            // During a flood the snapshot answers; the driver also calls seen between floods, when
            // the snapshot may be out of date and the live state has to be used. Grills block
            // sight even though they are not solid.
            if (!(searching ? (cellNow[i] & kNowSolid) != 0 : solidAt(i)) && !cellGrill[i])
                continue;
            // Only a shut door ever clears; walls, grills and running platforms stay.
            if (cellGrill[i])
                return kSightNever;
            const int door = cellDoor[i];
            if (blocked[i] || cellKind[i] != kCellDoor || door < 0 || door > 250)
                return kSightNever;
            // Door 3 gives 5, and updateSeen takes the 2 off again to find the door.
            return static_cast<uint8_t>(kSightDoor + door);
        }
    }
    return 0;
}

// Tests one face afresh from all given cells and stops at the first that sees it. It uses no
// cache, so it suits single questions, while updateSeen serves the flood.
bool Solver::seen(const PanelFace& face, const ReachedCells& zoneCells) const
{
    Aim aim;
    if (!aimAt(face, aim))
        return false;
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 e(x, y, z);
                if (zoneCells[static_cast<size_t>(index(e))] && sightBlock(face, aim, e) == 0)
                    return true;
            }
    return false;
}

// Sets cache[f] for faces that come into sight from the zone's cells, without tracing lines whose
// result can't have changed. Each cell gets a row of verdicts, one per face, kept between calls.
// unsettled[f] counts the rows face f still has to look at, and doorVerdicts counts the rows that
// wait for a given door. A stored 0 means not looked at yet, since a clear view ends the work on
// that face.
void Solver::updateSeen(int32_t key, const std::vector<glm::ivec3>& cells, std::vector<uint8_t>& cache)
{
    SeenProgress& p = seenProgress[key];
    const size_t n = faces.size(), doors = doorOpen.size();
    // Past 250 doors a verdict cannot name its door: each pass then starts afresh.
    bool keep = p.ready && doors <= 250 && p.doorOpen.size() == doors && p.blocked.size() == blocked.size();
    // Old verdicts stay true only while doors open and blocked cells are added. If a door has shut
    // or a blocked cell has become free, everything is worked out anew.
    for (size_t d = 0; keep && d < doors; ++d)
        keep = !p.doorOpen[d] || doorOpen[d];
    for (size_t i = 0; keep && i < blocked.size(); ++i)
        keep = !p.blocked[i] || blocked[i];
    if (!keep) {
        p.ready = true;
        p.rows = 0;
        p.row.assign(blocks.size(), -1);
        p.verdicts.clear();
        p.aimY.assign(n, 0.0f);
        p.aimed.assign(n, 0);
        p.unsettled.assign(n, 0);
        p.doorVerdicts.assign(n * doors, 0);
    } else {
        // Rows a door opening stopped now need another look.
        for (size_t d = 0; d < doors; ++d)
            if (!p.doorOpen[d] && doorOpen[d])
                for (size_t f = 0; f < n; ++f) {
                    // All rows that waited on this door become open questions again, and the
                    // door's count starts over.
                    p.unsettled[f] += p.doorVerdicts[f * doors + d];
                    p.doorVerdicts[f * doors + d] = 0;
                }
    }
    p.doorOpen = doorOpen;
    p.blocked = blocked;
    const size_t stride = std::max<size_t>(n, 1);
    int32_t added = 0;
    for (const glm::ivec3& c : cells) {
        // A cell keeps the row it got when it was first met, so the table only grows at its end
        // and old verdicts stay in place.
        int32_t& r = p.row[static_cast<size_t>(index(c))];
        if (r < 0) {
            r = p.rows++;
            ++added;
        }
    }
    p.verdicts.resize(static_cast<size_t>(p.rows) * stride, 0);
    for (size_t f = 0; f < n; ++f) {
        // Added before the checks that skip a face, so one that has no aim at the moment still
        // owes the new rows a look when it gets one.
        p.unsettled[f] += added;
        Aim aim;
        if (cache[f] || cells.empty() || !aimAt(faces[f], aim))
            continue;
        // The aim is new or has moved to another height, so all verdicts of this face, one in
        // every n entries, are void and all its rows are open again.
        if (!p.aimed[f] || p.aimY[f] != aim.target.y) {
            for (size_t r = f; r < p.verdicts.size(); r += n)
                p.verdicts[r] = 0;
            p.aimed[f] = 1;
            p.aimY[f] = aim.target.y;
            p.unsettled[f] = p.rows;
            std::fill_n(p.doorVerdicts.begin() + static_cast<std::ptrdiff_t>(f * doors), doors, 0);
        }
        // Every row has its verdict and none waits on an open door: nothing new to see.
        if (p.unsettled[f] == 0)
            continue;
        for (const glm::ivec3& c : cells) {
            uint8_t& v = p.verdicts[static_cast<size_t>(p.row[static_cast<size_t>(index(c))]) * n + f];
            // A verdict of 5 is passed over while door 3 is shut; once it opens, the line is
            // traced again and may be clear, blocked for good or stopped by another door.
            if (v == kSightNever || (v >= kSightDoor && !doorOpen[v - kSightDoor]))
                continue;
            // The row is settled by the look that follows; if that names a shut door, it is
            // entered in the door's count below.
            --p.unsettled[f];
            v = sightBlock(faces[f], aim, c);
            if (v == 0) {
                cache[f] = 1;
                break;
            }
            if (v >= kSightDoor)
                ++p.doorVerdicts[f * doors + (v - kSightDoor)];
        }
    }
}

// Keeps each text once, as several platforms or gel sources may report the same thing.
void Solver::note(const std::string& text)
{
    for (const std::string& n : notes)
        if (n == text)
            return;
    notes.push_back(text);
}

// Tries the moves on foot from c in one direction: a level step, a jump up one block, a drop over
// an edge, and a leap over a gap. visit still checks that each target can be stood in.
void Solver::horizontalMoves(Search& s, const glm::ivec3& c, const glm::ivec3& d) const
{
    const bool carry = s.carry;
    s.visit(c + d);
    // Jumping up needs a free cell above the head at the take-off point.
    if (passable(c + 2 * kSolverUp, carry))
        s.visit(c + d + kSolverUp);
    if (passable(c + d, carry) && passable(c + d + kSolverUp, carry)) {
        glm::ivec3 f = c + d;
        while (f.y > lo.y && passable(f, carry) && !solid(f - kSolverUp))
            --f.y;
        // A drop of 20 levels is allowed and one of 21 is not, unless the landing cell has gel
        // kind 2, which takes a fall from any height.
        if (passable(f, carry) && (c.y - f.y <= kLongestFall || gel[static_cast<size_t>(index(f))] == 2))
            s.visit(f);
    }
    // n = 2 leaps one cell and n = 3 two, landing level or one lower. Cells crossed need three
    // free levels, for the body and the jump; if the short leap is blocked, so is the long one.
    for (int n = 2; n <= 3; ++n) {
        bool open = true;
        for (int k = 1; k < n && open; ++k) {
            const glm::ivec3 g = c + k * d;
            open = passable(g, carry) && passable(g + kSolverUp, carry) && passable(g + 2 * kSolverUp, carry);
        }
        if (!open)
            break;
        s.visit(c + n * d);
        s.visit(c + n * d - kSolverUp);
    }
}

// Finds what a bounce from gel kind 2 reaches: floors up to 6 cells away sideways and up to h
// levels higher. h is how far the player can rise before the head hits something, at most 60; with
// the first obstacle five cells above the feet it is 3.
void Solver::repulsionBounce(Search& s, const glm::ivec3& c) const
{
    const bool carry = s.carry;
    int h = 0;
    while (h < 60 && passable(c + (h + 2) * kSolverUp, carry))
        ++h;
    // Consecutive passable cells of the take-off column from the feet up.
    int column = 0;
    while (column < h + 4 && passable(c + column * kSolverUp, carry))
        ++column;
    for (int dz = -6; dz <= 6; ++dz)
        for (int dx = -6; dx <= 6; ++dx) {
            const int r = std::max(std::abs(dx), std::abs(dz));
            // Most of the column is open air: the floor test rules those out first.
            for (int e = 0; e <= h && e + 2 < column; ++e) {
                const glm::ivec3 L(c.x + dx, c.y + e, c.z + dz);
                if (!solid(L - kSolverUp))
                    continue;
                if (!inside(L) || s.reached[static_cast<size_t>(index(L))] || solid(L) ||
                    blockOf(L) == kSolverSludge || (carry && inGrill(L)))
                    continue;
                if (!passable(L + kSolverUp, carry))
                    continue;
                // The flight is checked as a straight line one level above the landing, for feet
                // and head. For dx = 6 and dz = 3, step 2 tests the column 2 along x and 1 along
                // z. Straight up, r is 0 and the loop does not run, so nothing is divided by zero.
                bool free = true;
                for (int st = 1; st <= r && free; ++st) {
                    const int px = c.x + static_cast<int>(std::round(static_cast<float>(dx * st) / static_cast<float>(r)));
                    const int pz = c.z + static_cast<int>(std::round(static_cast<float>(dz * st) / static_cast<float>(r)));
                    free = passable({px, L.y + 1, pz}, carry) && passable({px, L.y + 2, pz}, carry);
                }
                if (free)
                    s.visit(L);
            }
        }
}

// A long jump from gel kind 1. The caller has checked the gel under c, and two more cells of it
// behind c are needed as a run-up. Landings lie 2 to 10 cells ahead and up to 4 levels lower.
void Solver::propulsionJump(Search& s, const glm::ivec3& c) const
{
    const bool carry = s.carry;
    auto gelAt = [this](const glm::ivec3& p) { return inside(p) ? gel[static_cast<size_t>(index(p))] : 0; };
    for (const glm::ivec3& d : kFourDirs) {
        if (gelAt(c - d) != 1 || gelAt(c - 2 * d) != 1)
            continue;
        for (int n = 2; n <= 10; ++n) {
            bool open = true;
            for (int k = 1; k < n && open; ++k) {
                const glm::ivec3 g = c + k * d;
                // The time to the near edge region of cell k at 16.8 cells a second gives the
                // height of the jump there. From k = 3 to k = 8 the height is at least 1, so the
                // cell at foot level may be blocked and the player passes over it; at k = 2 it is
                // about 0.68 and the cell must be free.
                const float t = (static_cast<float>(k) - 0.5f) / 16.8f;
                const float arc = 9.0f * t - 15.0f * t * t;
                open = passable(g + kSolverUp, carry) && passable(g + 2 * kSolverUp, carry) &&
                       (arc >= 1.0f || passable(g, carry));
            }
            if (!open)
                break;
            for (int m = 0; m <= 4; ++m)
                s.visit(c + n * d - m * kSolverUp);
        }
    }
}

// Joins the two stops of each running platform: if a cell on top is reached at one stop, the cells
// on top at the other become reached too. The second pass does the same for the way back. New
// cells go straight into the queue, so their own moves are explored next.
bool Solver::platformRides(Search& s) const
{
    const bool carry = s.carry;
    bool changed = false;
    for (size_t i = 0; i < chamber.platforms.size(); ++i) {
        if (!platformRunning[i])
            continue;
        const Platform& p = chamber.platforms[i];
        for (int pass = 0; pass < 2; ++pass) {
            const glm::ivec3 from = pass == 0 ? glm::ivec3(0) : p.travel;
            const glm::ivec3 to = pass == 0 ? p.travel : glm::ivec3(0);
            bool any = false;
            for (int z = p.lo.z; z <= p.hi.z && !any; ++z)
                for (int x = p.lo.x; x <= p.hi.x && !any; ++x)
                    any = s.has(glm::ivec3(x, p.hi.y + 1, z) + from);
            if (!any)
                continue;
            for (int z = p.lo.z; z <= p.hi.z; ++z)
                for (int x = p.lo.x; x <= p.hi.x; ++x) {
                    const glm::ivec3 T = glm::ivec3(x, p.hi.y + 1, z) + to;
                    // The solid cell below is the platform itself, which is marked as blocked at
                    // both stops when it starts.
                    if (!inside(T) || s.reached[static_cast<size_t>(index(T))] || !passable(T, carry) ||
                        !passable(T + kSolverUp, carry) || !solid(T - kSolverUp))
                        continue;
                    s.reached[static_cast<size_t>(index(T))] = 1;
                    s.queue.push_back(T);
                    changed = true;
                }
        }
    }
    return changed;
}

// Walks over adhesion gel and returns the cells where the player can let go and stand. It is a
// flood of its own whose states are a cell and the direction of the surface the player sticks to,
// so one cell may be visited once per face. The result can hold duplicates, which visit drops.
std::vector<glm::ivec3> Solver::adhesionLandings(const ReachedCells& reached, bool carry) const
{
    std::vector<glm::ivec3> result;
    std::vector<uint8_t> visited(blocks.size() * 6, 0);
    std::vector<std::pair<glm::ivec3, glm::ivec3>> queue;
    auto attach = [&](const glm::ivec3& cell, const glm::ivec3& dir) {
        if (!inside(cell))
            return;
        const auto i = static_cast<size_t>(index(cell));
        // Adhesion gel records the face it coats in the liquid gun's face code.
        const int code = gelStateForDir(dir);
        // Sticking needs gel on that very face, a solid block behind it, and room for a body two
        // cells long standing out from the surface.
        if (adhesionFacing[i] != code || !solid(cell + dir) || !passable(cell, carry) || !passable(cell - dir, carry))
            return;
        uint8_t& v = visited[i * 6 + static_cast<size_t>(code)];
        if (v)
            return;
        v = 1;
        queue.emplace_back(cell, dir);
    };
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::ivec3 c(x, y, z);
                if (!reached[static_cast<size_t>(index(c))])
                    continue;
                // The player gets on from a reached cell, at a wall beside the feet or the head.
                for (const glm::ivec3& w : kFourDirs) {
                    attach(c, w);
                    attach(c + kSolverUp, w);
                }
            }
    for (size_t head = 0; head < queue.size(); ++head) {
        const glm::ivec3 cell = queue[head].first, dir = queue[head].second;
        // Under a ceiling the body hangs down into the cell below, so the fall begins there.
        glm::ivec3 f = dir.y > 0 ? cell - kSolverUp : cell;
        const int fromY = f.y;
        while (f.y > lo.y && passable(f, carry) && !solid(f - kSolverUp))
            --f.y;
        if (standable(f, carry) && (fromY - f.y <= kLongestFall || gel[static_cast<size_t>(index(f))] == 2))
            result.push_back(f);
        if (dir.y < 0 && standable(cell, carry))
            result.push_back(cell);
        for (const glm::ivec3& sdir : kNeighbourSteps) {
            if (sdir == dir || sdir == -dir)
                continue;
            const glm::ivec3 n = cell + sdir;
            // Going one cell sideways, the player stays on the same surface or moves on to one
            // that faces the way they go.
            attach(n, dir);
            attach(n, sdir);
            // An inner corner: a solid block is in the way, and its side is taken from this cell
            // or from the one further out from the surface.
            if (solid(n)) {
                attach(cell, sdir);
                attach(cell - dir, sdir);
                continue;
            }
            // An outer corner: the surface ends here, so the player goes round its edge and sticks
            // to the side of the same block, which now lies in direction -sdir.
            if (solid(n + dir))
                continue;
            if (passable(n, carry))
                attach(n + dir, -sdir);
        }
    }
    return result;
}

// Gives the highest speed at which a player from the zone can enter a portal on this face, or -1
// if none can get in. Falls use the square root of 60 times the height, matching the pull of 30
// blocks/s per second in exitLandings: 15 blocks give 30.
float Solver::entrySpeed(const PanelFace& e, const ReachedCells& zone, bool carry) const
{
    const glm::ivec3 c = e.cell;
    auto inZone = [&](const glm::ivec3& p) { return inside(p) && zone[static_cast<size_t>(index(p))]; };
    auto gelAt = [&](const glm::ivec3& p) { return inside(p) ? gel[static_cast<size_t>(index(p))] : 0; };
    auto freeAbove = [&](const glm::ivec3& from) {
        int b = 0;
        while (b < 40 && passable(from + b * kSolverUp, carry))
            ++b;
        return b;
    };
    float v = -1.0f;
    if (e.normal.y > 0) {
        for (int i = -1; i <= 1 && v < 0.0f; ++i)
            for (int j = -1; j <= 1; ++j)
                if (inZone({c.x + i, c.y + 1, c.z + j})) {
                    // Standing on or next to a floor portal is enough to step in at this low
                    // speed.
                    v = 3.36f;
                    break;
                }
        // Searches the columns over the portal upwards until one is blocked. A reached cell in the
        // column or beside it is a ledge to drop from, and the highest one found counts.
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                for (int h = c.y + 2; h <= hi.y; ++h) {
                    const glm::ivec3 col(c.x + i, h, c.z + j);
                    if (!passable(col, carry))
                        break;
                    bool near = inZone(col);
                    for (const glm::ivec3& d : kFourDirs)
                        near = near || inZone(col + d);
                    if (near)
                        v = std::max(v, std::sqrt(static_cast<float>(h - (c.y + 1)) * 60.0f));
                    if (inZone(col) && gelAt(col) == 2) {
                        // A bounce from gel at this height adds the free cells above it to the
                        // fall.
                        const int b = freeAbove(col + 2 * kSolverUp);
                        v = std::max(v, std::sqrt(static_cast<float>(h - c.y - 1 + b) * 60.0f));
                    }
                }
        for (int j = -4; j <= 4; ++j)
            for (int i = -4; i <= 4; ++i) {
                const glm::ivec3 pad(c.x + i, c.y + 1, c.z + j);
                if (!inZone(pad) || gelAt(pad) != 2)
                    continue;
                const int b = freeAbove({pad.x, c.y + 3, pad.z});
                // A bounce pad level with the portal and up to 4 cells away also gives a fall,
                // less 4 levels: 10 free cells count as 6 and give about 19.
                v = std::max(v, std::sqrt(static_cast<float>(std::max(b - 4, 0)) * 60.0f));
            }
        return v;
    }
    if (e.normal.y < 0) {
        // A ceiling portal is entered from a cell whose head end is right under it or one lower.
        if (inZone({c.x, c.y - 2, c.z}) || inZone({c.x, c.y - 3, c.z}))
            v = 2.8f;
        return v;
    }
    for (int y0 = c.y - 1; y0 <= c.y; ++y0) {
        if (!wallPortalFits(e, y0))
            continue;
        for (int f = y0 - 1; f <= y0; ++f) {
            const glm::ivec3 front(c.x + e.normal.x, f, c.z + e.normal.z);
            if (!inZone(front))
                continue;
            // Walking in gives 5.6; three more cells of gel kind 1 in a straight line before the
            // wall raise that to 16.8.
            v = std::max(v, 5.6f);
            bool run = true;
            for (int k = 2; k <= 4 && run; ++k) {
                const glm::ivec3 p(c.x + k * e.normal.x, f, c.z + k * e.normal.z);
                run = inZone(p) && gelAt(p) == 1;
            }
            if (run)
                v = std::max(v, 16.8f);
        }
    }
    return v;
}

// Appends the cells where a player who leaves exit x at speed v can come to stand. Targets may
// repeat or be known already; visit sorts that out.
void Solver::exitLandings(const PanelFace& x, float v, bool carry, std::vector<glm::ivec3>& out) const
{
    const glm::ivec3 c = x.cell;
    if (x.normal.y < 0) {
        // From a ceiling the player drops straight down, so the speed plays no part.
        glm::ivec3 f(c.x, c.y - 2, c.z);
        while (f.y > lo.y && passable(f, carry) && !solid(f - kSolverUp))
            --f.y;
        if (standable(f, carry))
            out.push_back(f);
        return;
    }
    if (x.normal.y > 0) {
        // The rise is the fall formula turned round: a speed of 30 gives 900 / 60 = 15 blocks.
        // Floors within two cells sideways and up to one level above that height count.
        const int H = static_cast<int>(v * v / 60.0f);
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i)
                for (int k = 0; k <= H + 1; ++k) {
                    const glm::ivec3 L(c.x + i, c.y + 1 + k, c.z + j);
                    if (passable(L, carry) && passable(L + kSolverUp, carry) && solid(L - kSolverUp))
                        out.push_back(L);
                }
        return;
    }
    for (int y0 = c.y - 1; y0 <= c.y; ++y0) {
        if (!wallPortalFits(x, y0))
            continue;
        // Out of a wall the flight is followed in steps of 0.01 s, for 6 s at most, at full and at
        // 85 percent speed, so that a somewhat slower entry also gives its landing.
        for (const float factor : {1.0f, 0.85f}) {
            glm::vec3 p(static_cast<float>(c.x + x.normal.x) + 0.5f, static_cast<float>(y0),
                        static_cast<float>(c.z + x.normal.z) + 0.5f);
            glm::vec3 vel = factor * v * glm::vec3(x.normal);
            for (int step = 0; step < 600; ++step) {
                const glm::vec3 next = p + vel * 0.01f;
                const glm::ivec3 q = floorCell(next);
                // Sludge, the edge of the box and, with a cube in hand, a grill end the flight
                // with no landing.
                if (!inside(q) || blockOf(q) == kSolverSludge || (carry && (inGrill(q) || inGrill(q + kSolverUp))))
                    break;
                vel.y = std::max(vel.y - 0.3f, -60.0f);
                // A wall at the present height takes away the sideways speed, and the player
                // slides down in the column they are in.
                if (solid({q.x, floorInt(p.y + 0.1f), q.z})) {
                    vel.x = 0.0f;
                    vel.z = 0.0f;
                    continue;
                }
                // What is solid here but free at the present height is a floor, so the landing is
                // the cell above it, under the same fall limit as on foot.
                if (solid(q)) {
                    const glm::ivec3 L(q.x, floorInt(p.y), q.z);
                    if (inside(L) && passable(L, carry) && passable(L + kSolverUp, carry) && solid(L - kSolverUp) &&
                        (y0 - L.y <= kLongestFall || gel[static_cast<size_t>(index(L))] == 2))
                        out.push_back(L);
                    break;
                }
                p = next;
            }
        }
    }
}

struct Solver::Zone {
    ReachedCells cells;
    std::vector<glm::ivec3> list; // the same cells in the order they were reached
};

// Applies portals to the cells reached so far, zone by zone, because both portals of a pair must
// be placed from the same side of the grills. The zones are copies, so cells added here do not
// count as places to enter from until the next call.
bool Solver::portalMoves(Search& s)
{
    if (!haveDevice && !chamber.hasFixedPortals)
        return false;
    // Every reached cell went through the queue once, so it lists them all.
    std::map<int32_t, Zone> zones;
    for (const glm::ivec3& c : s.queue) {
        Zone& zone = zones[zoneOf(c)];
        if (zone.cells.empty())
            zone.cells.assign(blocks.size(), 0);
        zone.cells[static_cast<size_t>(index(c))] = 1;
        zone.list.push_back(c);
    }
    bool changed = false;
    // Where an exit throws the player hangs only on the exit and the speed, so
    // each is worked out once per call however many entrances feed it.
    std::map<std::pair<size_t, float>, std::vector<glm::ivec3>> exits;
    std::vector<float> speeds(faces.size());
    std::vector<uint8_t> speedKnown(faces.size());
    for (const auto& [key, zone] : zones) {
        const ReachedCells& cells = zone.cells;
        std::vector<std::pair<size_t, size_t>> pairs;
        if (haveDevice) {
            std::vector<uint8_t>& cache = seenCache[key];
            cache.resize(faces.size(), 0);
            updateSeen(key, zone.list, cache);
            std::vector<size_t> visible;
            for (size_t i = 0; i < faces.size(); ++i)
                if (cache[i])
                    visible.push_back(i);
            // Pairs are ordered, since going in at a and out at b is a different trip from the
            // reverse; four visible faces make 12.
            for (size_t a : visible)
                for (size_t b : visible)
                    if (a != b)
                        pairs.emplace_back(a, b);
        }
        if (chamber.hasFixedPortals) {
            // Fixed portals need no line of sight. They work in both directions, provided both
            // walls are among the listed faces.
            int found[2] = {-1, -1};
            for (int k = 0; k < 2; ++k)
                for (size_t i = 0; i < faces.size() && found[k] < 0; ++i)
                    if (faces[i].cell == chamber.fixedPortals[k].wall && faces[i].normal == chamber.fixedPortals[k].normal)
                        found[k] = static_cast<int>(i);
            if (found[0] >= 0 && found[1] >= 0) {
                pairs.emplace_back(static_cast<size_t>(found[0]), static_cast<size_t>(found[1]));
                pairs.emplace_back(static_cast<size_t>(found[1]), static_cast<size_t>(found[0]));
            }
        }
        // Entry speeds depend on the zone's cells and are forgotten for each zone, whereas the
        // exits' landings do not and are kept.
        std::fill(speedKnown.begin(), speedKnown.end(), 0);
        for (const auto& [entrance, exit] : pairs) {
            if (!speedKnown[entrance]) {
                speeds[entrance] = entrySpeed(faces[entrance], cells, s.carry);
                speedKnown[entrance] = 1;
            }
            const float v = speeds[entrance];
            if (v < 0.0f)
                continue;
            auto [at, added] = exits.try_emplace({exit, v});
            if (added)
                exitLandings(faces[exit], v, s.carry, at->second);
            for (const glm::ivec3& L : at->second) {
                // Under this rule a carried cube may not end up on the other side of a grill, even
                // by portal.
                if (rules.oldGrillRule && s.carry && zoneOf(L) != key)
                    continue;
                if (s.visit(L)) {
                    changed = true;
                    if (haveDevice)
                        deviceUsed = true;
                }
            }
        }
    }
    return changed;
}

// Returns one byte per cell of the box, 1 where the player can get to. Starts that can't be stood
// in are ignored, so the caller may pass doorways and stale cells.
ReachedCells Solver::reach(const std::vector<glm::ivec3>& starts, bool carry)
{
    // Packs solidity, sludge and grills into one byte per cell, to spare the many tests of a flood
    // the longer checks. Doors, platforms and blocks must therefore not change until the function
    // returns.
    cellNow.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        cellNow[i] = static_cast<uint8_t>((solidAt(i) ? kNowSolid : 0) | (blocks[i] == kSolverSludge ? kNowSludge : 0) |
                                          (cellGrill[i] ? kNowGrill : 0));
    searching = true;
    Search s;
    s.reached.assign(blocks.size(), 0);
    s.carry = carry;
    s.solver = this;
    for (const glm::ivec3& c : starts)
        s.visit(c);
    // The moves of single cells are used up first; the passes over the whole set cost more and
    // wait until the queue is dry. The flood ends when such a round adds nothing.
    for (;;) {
        while (s.head < s.queue.size()) {
            const glm::ivec3 c = s.queue[s.head++];
            for (const glm::ivec3& d : kFourDirs)
                horizontalMoves(s, c, d);
            const uint8_t g = gel[static_cast<size_t>(index(c))];
            if (g == 2)
                repulsionBounce(s, c);
            if (g == 1)
                propulsionJump(s, c);
        }
        bool changed = platformRides(s);
        if (hasAdhesion && !rules.adhesionAsPaint)
            for (const glm::ivec3& L : adhesionLandings(s.reached, carry))
                changed = s.visit(L) || changed;
        changed = portalMoves(s) || changed;
        if (s.head >= s.queue.size() && !changed) {
            // Has to be cleared before returning, or later questions would be answered from this
            // call's snapshot after doors have changed.
            searching = false;
            // The set is a member of s, which a plain return would copy; the move hands it over.
            return std::move(s.reached);
        }
    }
}

} // namespace tevak2::crucible
