/*
 * Builds the ark world chunk by chunk: first a sea bed under water, then a ship computed cell by
 * cell from formulas and the mast table. generate fills each column from bedrock to the sea's top
 * and, in chunks near the origin, asks blockAt for every cell of the ship's height range. blockAt
 * is a chain of tests in which the first match wins, so masts and cabins take precedence over deck
 * and hull. It depends on coordinates alone, so a ship spanning several chunks joins up whatever
 * order they are generated in.
 */
#include "world/gen/NoahsArkGen.h"

#include "world/gen/WorldGen.h"

#include "world/Chunk.h"

#include <cstdlib>
#include <iterator>

namespace tevak2 {
namespace {

// Differs from Air: generate skips this value and keeps the cell, while Air is written and clears
// water out of the hull.
constexpr BlockId kNoShip = static_cast<BlockId>(kBlockCount);
constexpr int kSeaTop = 62;

// One mast on the centre line, with its platform ("top"), the rail on the
// platform's sides, the yard carrying the sail and the sail itself.
struct Mast {
    int x;
    int trunkBottom;
    int trunkTop;
    int topY;
    int railY;
    int yardY;
    int sailBottom;
    int sailTop;
};

// The last trunk starts at 69 because it stands on the stern castle's roof at 68. The middle one
// ends at 104, the upper limit in both blockAt and generate, so a taller mast needs both raised.
constexpr Mast kMasts[] = {
    {-30, 65, 98, 93, 94, 90, 69, 89},
    {6, 65, 104, 99, 100, 96, 69, 95},
    {36, 69, 92, 87, 88, 84, 73, 83},
};
static_assert(std::size(kMasts) == 3);

// Multiples in the floor sense: -40 counts as a multiple of 10.
bool multipleOf(int v, int n)
{
    return v % n == 0;
}

} // namespace

BlockId ArkGenerator::blockAt(int x, int y, int z) const
{
    if (x < -61 || x > 55 || y < 51 || y > 104 || z < -21 || z > 21)
        return kNoShip;
    if (x == -12 && y == 65 && z == 0)
        return BlockId::SleepyStarAltar;

    const int az = std::abs(z);
    if (z == 0) {
        // Bowsprit, rising one block every two toward the bow, with a lamp at its tip.
        if (x >= -60 && x <= -50) {
            // Integer division makes the steps: x = -50 gives v = 0 and y = 66, x = -51 gives 67,
            // and x = -60 gives 71 with the lamp at 72.
            const int v = (-x - 49) / 2; // -x - 49 is at least 1 here
            if (y == 66 + v)
                return BlockId::WoodOak;
            if (x == -60 && y == 67 + v)
                return BlockId::TorchLit;
        }
        for (const Mast& m : kMasts) {
            // Tested before the trunk, so the platform's centre cell is planks although the trunk
            // runs on above it.
            if (y == m.topY && std::abs(x - m.x) <= 1)
                return BlockId::Planks;
            if (x == m.x && y >= m.trunkBottom && y <= m.trunkTop)
                return BlockId::WoodOak;
        }
    }
    if (az == 1) {
        for (const Mast& m : kMasts) {
            if (y == m.topY && std::abs(x - m.x) <= 1)
                return BlockId::Planks;
            if (x == m.x) {
                if (y == m.yardY)
                    return BlockId::WoodOak;
                if (y == m.railY)
                    return BlockId::Planks;
                if (y >= m.sailBottom && y <= m.sailTop)
                    return BlockId::Wool;
            }
        }
    }
    if (az >= 2 && az <= 12) {
        for (const Mast& m : kMasts) {
            if (x != m.x)
                continue;
            if (y == m.yardY)
                return BlockId::WoodOak;
            if (az <= 11 && y >= m.sailBottom && y <= m.sailTop)
                return BlockId::Wool;
        }
    }

    // Stern castle with the upper cabin on its roof.
    if (x >= 28 && x <= 50 && az <= 10) {
        if (y == 68)
            return BlockId::Planks;
        if (y >= 65 && y <= 67) {
            if (x == 28)
                return (az <= 1 && y <= 66) ? kNoShip : BlockId::Planks;
            if (x == 50 || az == 10)
                return BlockId::Planks;
            return BlockId::Air;
        }
        if (x >= 38 && x <= 48 && az <= 6 && y >= 69 && y <= 75) {
            if (y == 75)
                return BlockId::Planks;
            if (x == 38 || x == 48 || az == 6) {
                // The doorway is tested before the windows, which would otherwise put glass in its
                // top row at y = 71.
                if (x == 38 && az <= 1 && y <= 71)
                    return kNoShip;
                return (y == 71 || y == 72) ? BlockId::Glass : BlockId::Planks;
            }
            return (y == 74 && multipleOf(x, 5)) ? BlockId::TorchLit : BlockId::Air;
        }
    }

    // Bow cabin, open toward the bow.
    if (x >= -51 && x <= -38 && az <= 8) {
        if (y == 67)
            return BlockId::Planks;
        if (y == 65 || y == 66) {
            if (x == -38)
                return az <= 1 ? kNoShip : BlockId::Planks;
            if (az == 8)
                return BlockId::Planks;
            return BlockId::Air;
        }
    }

    const double fx = static_cast<double>(x);
    const double fz = static_cast<double>(z);
    // Deck ellipse, 52 long and 15 wide from the centre; e is 1 on its edge. At x = 0 the
    // bulwark's band below takes z = 14 and 15 on either side.
    const double e = (fx / 52.0) * (fx / 52.0) + (fz / 15.0) * (fz / 15.0);
    if (y == 64 && e <= 1.0)
        return BlockId::Planks;
    if ((y == 65 || y == 66) && e > 0.84 && e <= 1.02) {
        if (y == 65)
            return BlockId::Planks;
        return multipleOf(x, 8) ? BlockId::TorchLit : kNoShip;
    }
    if (y < 52 || y >= 64)
        return kNoShip;

    // The hull narrows with depth.
    const double f = 0.42 + 0.58 * static_cast<double>(y - 52) / 12.0;
    const double hx = fx / (52.0 * f);
    const double hz = fz / (15.0 * f);
    const double v = hx * hx + hz * hz;
    if (v > 1.0)
        return kNoShip;
    if (y == 52)
        return BlockId::WoodOak;
    // The shell comes before floor and posts, so neither can break through it.
    if (v > 0.76)
        return (y == 60 && multipleOf(x, 10) && std::abs(x) <= 43) ? BlockId::Glass : BlockId::WoodOak;
    if (y == 56)
        return BlockId::Planks;
    if (z == 0 && multipleOf(x, 16) && std::abs(x) <= 39 && y >= 57)
        return y == 63 ? BlockId::TorchLit : BlockId::WoodOak;
    return BlockId::Air;
}

void ArkGenerator::generate(Chunk& chunk) const
{
    const int cx = chunk.pos().x;
    const int cz = chunk.pos().z;
    const int x0 = cx * 16;
    const int z0 = cz * 16;

    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int h = wg_.surfaceHeight(x0 + lx, z0 + lz);
            chunk.setBlock(lx, 0, lz, BlockId::Bedrock);
            for (int y = 1; y <= kSeaTop; ++y) {
                BlockId id = y < h ? BlockId::Stone : (y == h ? BlockId::Sand : BlockId::Water);
                chunk.setBlock(lx, y, lz, id);
            }
        }
    }

    // Only these chunks reach the ship's bounds (x -61..55, z -21..21).
    if (cx < -4 || cx > 3 || cz < -2 || cz > 1)
        return;
    // Runs after the sea fill, since the ship must replace water and sand already written.
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            for (int y = 51; y <= 104; ++y) {
                const BlockId b = blockAt(x0 + lx, y, z0 + lz);
                if (b != kNoShip)
                    chunk.setBlock(lx, y, lz, b);
            }
        }
    }
}

} // namespace tevak2
