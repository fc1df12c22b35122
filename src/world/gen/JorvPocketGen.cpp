/*
 * Fills a chunk column by column from the installed genome's profile. generate first settles
 * whether the landmark cell around the chunk holds a landmark, then takes a surface height for
 * each column from WorldGen and lays bedrock, rock, caves, soil, ground and liquid up to it. Snow
 * and landmark blocks go on top afterwards, while the flat arrival pad around the origin gets
 * neither.
 */
#include "world/gen/JorvPocketGen.h"

#include "world/gen/WorldGen.h"

#include "world/Chunk.h"
#include "world/gen/GenMath.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tevak2 {

using gen::floorDiv;

namespace {

// Counted from the centre column, so the pad spans 21 by 21 columns.
constexpr int kPadHalf = 10;
constexpr int kLandmarkCell = 64;
constexpr uint32_t kLandmarkSalt = 0xC137C0DEu;
constexpr uint8_t kFloatingIslands = 1;

bool onArrivalPad(int x, int z)
{
    return std::abs(x) <= kPadHalf && std::abs(z) <= kPadHalf;
}

// Genomes reach us from files and the network: an id past the block table
// counts as none, like air.
BlockId genomeBlock(BlockId id)
{
    return static_cast<int>(id) < kBlockCount ? id : BlockId::Air;
}

// Whether layer n (1 up) of a landmark holds the cell at offset (dx, dz) from its centre.
bool landmarkHolds(uint8_t kind, int dx, int dz, int n)
{
    const int ax = std::abs(dx);
    const int az = std::abs(dz);
    const int c = std::max(ax, az);
    switch (kind) {
    case 0: // gate: two pillars under a lintel
        return az <= 1 && ax <= 4 && n <= 12 && (n >= 10 || ax >= 3);
    case 1: // stepped pyramid
        // The half width shrinks by one every two layers: 6 at n = 1, 5 at n = 2 and 3, and 0 at n
        // = 12.
        return n <= 12 && c <= 6 - n / 2;
    case 2: // hollow tower with a roof
        // The roof in layer 14 is the highest layer of the four shapes, which is why generate
        // stops at 14.
        return c <= 3 && (c == 3 || n == 14);
    case 3: // mushroom
        return (ax <= 1 && az <= 1 && n <= 9) || (dx * dx + dz * dz <= 25 && n >= 10 && n <= 12);
    default:
        return false;
    }
}

} // namespace

int JorvPocketGenerator::arrivalY() const
{
    return wg_.jorvGenome()->arrivalY;
}

void JorvPocketGenerator::generate(Chunk& chunk) const
{
    // Holding the pointer for the whole call keeps the profile behind p alive.
    const std::shared_ptr<const JorvGenome> genome = wg_.jorvGenome();
    const JorvDimensionProfile& p = genome->env;
    const BlockId ground = genomeBlock(p.surface);
    const BlockId subsoil = genomeBlock(p.filler);
    const BlockId rock = genomeBlock(p.rock);
    const BlockId liquid = genomeBlock(p.fluid);
    const BlockId landmarkBlock = genomeBlock(p.landmarkBlock);
    const bool islands = p.kind == kFloatingIslands;
    const int seaLevel = p.fluidLevel;

    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;

    // Landmark cells are 64 blocks wide, so the whole chunk shares one.
    bool landmark = false;
    int markX = 0;
    int markZ = 0;
    int markLayers = 0;
    int markGround = 0;
    {
        // Rounds down for negative positions too: x0 = -16 belongs to cell -1, where plain
        // division would give 0.
        const int cellX = floorDiv(x0, kLandmarkCell);
        const int cellZ = floorDiv(z0, kLandmarkCell);
        const uint32_t m = wg_.cellHash(cellX, cellZ, kLandmarkSalt);
        if ((m & 3u) != 0) {
            // The centre lies 16 to 47 blocks into its cell. The widest shape reaches 6 blocks, so
            // a landmark stays inside its own cell and neighbouring chunks agree on it.
            markX = kLandmarkCell * cellX + 16 + static_cast<int>((m >> 4) & 31u);
            markZ = kLandmarkCell * cellZ + 16 + static_cast<int>((m >> 10) & 31u);
            // A centre at least 21 blocks out on one axis, less a reach of 6, stays clear of the
            // pad.
            if (std::abs(markX) > 20 || std::abs(markZ) > 20) {
                markGround = wg_.baseSurfaceHeight(markX, markZ);
                if (markGround < 255) {
                    landmark = true;
                    // Keeps the highest landmark layer at or below y = 255.
                    markLayers = std::min(14, 255 - markGround);
                }
            }
        }
    }

    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx;
            const int z = z0 + lz;
            const int h = wg_.baseSurfaceHeight(x, z);
            const bool pad = onArrivalPad(x, z);

            // Gaps between the floating islands stay empty from top to bottom.
            if (!pad && islands
                && wg_.themeNoise_.sample(0.54f * static_cast<float>(x), 0.54f * static_cast<float>(z)) < -0.12f)
                continue;

            // Air is skipped, not written, so a layer without a block leaves what the chunk
            // already holds.
            auto put = [&](int y, BlockId id) {
                if (id != BlockId::Air)
                    chunk.setBlock(lx, y, lz, id);
            };

            const int start = islands ? std::max(h - 12, 0) : 0;
            const int top = std::min(std::max(h, seaLevel), 255);
            for (int y = start; y <= top; ++y) {
                if (y > h) {
                    put(y, liquid);
                } else if (y == 0) {
                    put(y, BlockId::Bedrock);
                } else if (pad) {
                    put(y, y == h ? BlockId::Paleslate : BlockId::Stone);
                } else if (y == h) {
                    put(y, ground);
                } else if (y >= h - 3) {
                    // The order of the cases sets the layers. For h = 80 ground is at 80, subsoil
                    // at 77 to 79, solid rock at 76, and caves can open from 6 to 75.
                    put(y, subsoil);
                } else if (y >= 6 && y < h - 4
                           && wg_.cavernNoise_.sample(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z))
                                  > p.caveThreshold) {
                    // A cave.
                } else {
                    put(y, rock);
                }
            }
            if (pad)
                continue;

            // Snow needs room below the height limit and a surface that is not under the liquid.
            if (p.temperature < -0.3f && h <= 254 && h >= seaLevel)
                chunk.setBlock(lx, h + 1, lz, BlockId::Snow);

            if (landmark) {
                for (int n = 1; n <= markLayers; ++n)
                    if (landmarkHolds(p.landmark, x - markX, z - markZ, n))
                        put(markGround + n, landmarkBlock);
            }
        }
    }
}

} // namespace tevak2
