/*
 * Turns a sapling into a trunk and canopy, or changes nothing. growSapling checks the ground, the
 * height limit and the trunk and canopy cells before it writes the first block, so a blocked tree
 * leaves no half-built remains. The returned cells are the ones set here, not the whole shape.
 */
#include "server/SaplingGrowth.h"

#include "block/BlockRegistry.h"
#include "world/World.h"

#include <cstdlib>

namespace tevak2 {

namespace {

constexpr uint8_t kGrownState = 128;
constexpr int kTopLimit = 254;

struct TreeKind {
    BlockId log, leaves;
    int height;
    int canopyCentre; // y of the canopy's centre layer
};

bool freeCell(const World& world, const glm::ivec3& c)
{
    const BlockId b = world.getBlock(c.x, c.y, c.z);
    return BlockRegistry::get(b).replaceable || b == BlockId::SakuraLeaves || b == BlockId::GoldwoodLeaves;
}

// The canopy's cells: four layers from two below the centre to one above.
std::vector<glm::ivec3> canopyCells(const glm::ivec3& cell, bool goldwood, int centre)
{
    std::vector<glm::ivec3> cells;
    for (int d = -2; d <= 1; ++d) {
        const int r = goldwood ? (d == 1 ? 1 : 2) : 3;
        for (int a = -r; a <= r; ++a) {
            for (int b = -r; b <= r; ++b) {
                if (goldwood && std::abs(a) == 2 && std::abs(b) == 2)
                    continue;
                // A flattened ball: the centre layer reaches (3, 1), since 9 + 1 is 10, the layers
                // next to it stop at (2, 2), and the one two below keeps a 3 by 3 square.
                if (!goldwood && a * a + b * b + 2 * d * d > 10)
                    continue;
                cells.push_back({cell.x + a, centre + d, cell.z + b});
            }
        }
    }
    return cells;
}

} // namespace

int sakuraTreeHeight(uint32_t seed, int x, int z)
{
    // Unsigned arithmetic wraps, so negative coordinates hash without overflow; two bits of the
    // mix add 0 to 3 to the base of 5.
    const uint32_t h = ((seed ^ 0x5A4B4Au) - 0x61C88647u) ^ (static_cast<uint32_t>(x) * 374761393u) ^
                       (static_cast<uint32_t>(z) * 668265263u);
    return 5 + static_cast<int>((((h ^ (h >> 13)) * 106337u) >> 16) & 3u);
}

std::vector<glm::ivec3> growSapling(World& world, const glm::ivec3& cell, BlockId sapling, uint32_t seed)
{
    if (world.getBlock(cell.x, cell.y, cell.z) != sapling ||
        world.getBlock(cell.x, cell.y - 1, cell.z) != BlockId::TilledSakuraGrass)
        return {};
    const bool goldwood = sapling == BlockId::GoldwoodSapling;
    const int height = goldwood ? 6 : sakuraTreeHeight(seed, cell.x, cell.z);
    const TreeKind kind{goldwood ? BlockId::GoldwoodLog : BlockId::SakuraWood,
                        goldwood ? BlockId::GoldwoodLeaves : BlockId::SakuraLeaves, height,
                        goldwood ? cell.y + 5 : cell.y + height};
    // One above the last log. A sakura's uppermost leaves are at top + 1, so a cell at y 246 with
    // height 8 gives top 254 and leaves up to 255.
    const int top = cell.y + height;
    if (top > kTopLimit)
        return {};
    for (int y = cell.y + 1; y < top; ++y) {
        if (!freeCell(world, {cell.x, y, cell.z}))
            return {};
    }
    const std::vector<glm::ivec3> canopy = canopyCells(cell, goldwood, kind.canopyCentre);
    for (const glm::ivec3& c : canopy) {
        if (!freeCell(world, c))
            return {};
    }
    std::vector<glm::ivec3> written;
    for (int y = cell.y; y < top; ++y) {
        world.setBlockWithState(cell.x, y, cell.z, kind.log, kGrownState);
        written.push_back({cell.x, y, cell.z});
    }
    for (const glm::ivec3& c : canopy) {
        // Tested again now that the trunk is in, so logs and older leaves, unless replaceable, are
        // neither overwritten nor added to the result here.
        if (!BlockRegistry::get(world.getBlock(c.x, c.y, c.z)).replaceable)
            continue;
        world.setBlockWithState(c.x, c.y, c.z, kind.leaves, kGrownState);
        written.push_back(c);
    }
    return written;
}

} // namespace tevak2
