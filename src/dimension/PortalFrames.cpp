/*
 * Recognises portal frames in the world and fills them with portal blocks. An Inferno frame is an
 * upright pocket edged with obsidian, found by a flood fill in one of two planes; the other kind
 * is a flat ring of twelve frame blocks round a 3 x 3 opening. The igniting and activating calls
 * write blocks and return the cells they changed, while the two "around" checks only read and
 * report whether a cell lies in a whole frame. An empty list means that nothing was found to open.
 */
#include "dimension/PortalFrames.h"

#include "block/BlockId.h"
#include "world/World.h"

#include <array>
#include <deque>
#include <set>
#include <tuple>

namespace tevak2::Portal {

namespace {

// A frame whose pocket holds more air than this leaks into the open.
constexpr size_t kMaxInfernoInterior = 80;

using CellKey = std::tuple<int, int, int>;

BlockId blockAt(const World& w, const glm::ivec3& c)
{
    return w.getBlock(c.x, c.y, c.z);
}

// Portal cells count as openings, so a ring stays whole after it opens and a partly opened one can
// be completed.
bool secondOpening(BlockId b)
{
    return b == BlockId::Air || b == BlockId::SecondPortal;
}

// The ring of twelve frames around a 3 x 3 opening on one layer, the corners
// not looked at, with nothing but openings inside.
bool secondRingWhole(const World& w, const glm::ivec3& c)
{
    for (int dz = -1; dz <= 1; ++dz) {
        if (blockAt(w, {c.x - 2, c.y, c.z + dz}) != BlockId::SecondPortalFrame ||
            blockAt(w, {c.x + 2, c.y, c.z + dz}) != BlockId::SecondPortalFrame)
            return false;
        for (int dx = -1; dx <= 1; ++dx)
            if (!secondOpening(blockAt(w, {c.x + dx, c.y, c.z + dz})))
                return false;
    }
    for (int dz : {-2, 2})
        for (int dx = -1; dx <= 1; ++dx)
            if (blockAt(w, {c.x + dx, c.y, c.z + dz}) != BlockId::SecondPortalFrame)
                return false;
    return true;
}

// Opens every inside cell of a whole ring that is not a portal yet.
std::vector<glm::ivec3> openSecondRing(World& w, const glm::ivec3& c)
{
    if (!secondRingWhole(w, c))
        return {};
    std::vector<glm::ivec3> opened;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const glm::ivec3 cell{c.x + dx, c.y, c.z + dz};
            if (blockAt(w, cell) == BlockId::SecondPortal)
                continue;
            w.setBlock(cell.x, cell.y, cell.z, BlockId::SecondPortal);
            opened.push_back(cell);
        }
    // A ring that is already fully open gives an empty list, just like a broken one, so a caller
    // goes on to look for another ring.
    return opened;
}

} // namespace

// Collects the pocket round the cell, or returns nothing if it is not closed. Only the four
// neighbours in the plane are looked at, so the frame's corners may be missing and the pocket need
// not be a rectangle.
std::vector<glm::ivec3> infernoOpening(const World& world, const glm::ivec3& cell, bool planeYZ, bool lit)
{
    static constexpr std::array<glm::ivec3, 4> kPlaneXY{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}};
    static constexpr std::array<glm::ivec3, 4> kPlaneYZ{{{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    const std::array<glm::ivec3, 4>& steps = planeYZ ? kPlaneYZ : kPlaneXY;
    // Without lit, a portal block counts as a gap, so only a pocket made up wholly of air can be
    // ignited.
    const auto open = [lit](BlockId b) { return b == BlockId::Air || (lit && b == BlockId::InfernoPortal); };

    std::deque<glm::ivec3> queue{cell};
    std::set<CellKey> visited{{cell.x, cell.y, cell.z}};
    std::vector<glm::ivec3> interior;
    bool closed = true;
    while (!queue.empty()) {
        const glm::ivec3 c = queue.front();
        queue.pop_front();
        // Only the first cell can fail here, since the others are tested before they are queued.
        // The pocket is then empty and the size test at the end rejects it.
        if (!open(blockAt(world, c)))
            continue;
        interior.push_back(c);
        if (interior.size() > kMaxInfernoInterior)
            return {};
        for (const glm::ivec3& d : steps) {
            const glm::ivec3 n = c + d;
            const BlockId b = blockAt(world, n);
            if (b == BlockId::Obsidian)
                continue;
            // A gap in the outline spoils the frame, but the whole pocket is still
            // walked so a leak into the open is told apart from a broken frame.
            if (!open(b)) {
                closed = false;
                continue;
            }
            // Cells are marked when queued, not when taken out, so one reached from two sides
            // enters the pocket once.
            if (visited.insert({n.x, n.y, n.z}).second)
                queue.push_back(n);
        }
    }
    if (!closed || interior.size() < 2)
        return {};
    return interior;
}

std::vector<glm::ivec3> tryPlane(World& world, const glm::ivec3& cell, bool planeYZ)
{
    const std::vector<glm::ivec3> interior = infernoOpening(world, cell, planeYZ, false);
    // The search has finished before the first write; cells lit midway would be read as gaps by
    // the unlit rule.
    for (const glm::ivec3& c : interior)
        world.setBlock(c.x, c.y, c.z, BlockId::InfernoPortal);
    return interior;
}

bool infernoFrameAround(const World& world, const glm::ivec3& cell)
{
    return !infernoOpening(world, cell, false, true).empty() || !infernoOpening(world, cell, true, true).empty();
}

bool secondRingAround(const World& world, const glm::ivec3& cell)
{
    // Takes the cell as each of the nine inside positions in turn. With the cell at x 10, z 5,
    // offsets dx 1 and dz -1 test the ring centred on x 9, z 6.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (secondRingWhole(world, {cell.x - dx, cell.y, cell.z - dz}))
                return true;
    return false;
}

std::vector<glm::ivec3> igniteInferno(World& world, const glm::ivec3& cell)
{
    if (blockAt(world, cell) != BlockId::Air)
        return {};
    // The XY plane goes first, so a cell framed in both planes lights only that one.
    std::vector<glm::ivec3> lit = tryPlane(world, cell, false);
    if (!lit.empty())
        return lit;
    return tryPlane(world, cell, true);
}

// Tries the cell as a ring's centre, then as one of its frame blocks, and stops at the first ring
// that opens. A frame block shared by two closed rings therefore opens one per call.
std::vector<glm::ivec3> activateSecond(World& world, const glm::ivec3& cell)
{
    std::vector<glm::ivec3> opened = openSecondRing(world, cell);
    if (!opened.empty())
        return opened;
    // The centres for which the cell is one of the twelve frame positions.
    for (int n = 2; n >= -2; --n) {
        // Rows two away hold three centres each and the three rows between hold two each: 2 * 3 +
        // 3 * 2 = 12, one for each frame position.
        const bool endRow = n == 2 || n == -2;
        const std::array<int, 3> rowOffsets{1, 0, -1};
        const std::array<int, 2> sideOffsets{2, -2};
        if (endRow) {
            for (int dx : rowOffsets)
                if (opened = openSecondRing(world, {cell.x + dx, cell.y, cell.z + n}); !opened.empty())
                    return opened;
        } else {
            for (int dx : sideOffsets)
                if (opened = openSecondRing(world, {cell.x + dx, cell.y, cell.z + n}); !opened.empty())
                    return opened;
        }
    }
    return {};
}

} // namespace tevak2::Portal
