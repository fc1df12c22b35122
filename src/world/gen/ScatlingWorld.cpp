/*
 * Fills one chunk of a themed world column by column, from bedrock through stone and soil to a
 * surface block, with WateryStool above it up to sea level, and then adds decorations and clouds.
 * Height and biome come from the shared WorldGen. The random choices are hashes of world
 * coordinates, so neighbouring chunks agree on whatever crosses their border without exchanging
 * data. The decoration helpers work in chunk-local coordinates and receive the surface height and
 * column hash already computed. The clouds need a second pass because one cloud can span several
 * chunks.
 */
#include "world/gen/ThemedWorlds.h"

#include "world/Chunk.h"
#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2 {

using gen::floorDiv;

namespace {

constexpr int kScatlingSea = 62;
constexpr uint32_t kScatlingColumnSalt = 0x504F4F50u;
constexpr uint32_t kScatlingReefSalt = 0xC02A2EEFu;
constexpr int kScatlingCloudCell = 112;
constexpr uint32_t kScatlingCloudSalt = 0xC10D5CA7u;

int scatlingMod18(int v)
{
    // The remainder of a negative number is negative in C++: -1 % 18 is -1, which becomes 17 here.
    // This keeps the 18-block street grid unbroken across the origin.
    const int m = v % 18;
    return m < 0 ? m + 18 : m;
}

BlockId scatlingTop(Biome b, int s, int u, int v)
{
    // The first two columns of each 18-block period on either axis are street, which leaves a 16 x
    // 16 lot of asphalt.
    if (b == Biome::Homeroom)
        return (u < 2 || v < 2) ? BlockId::StoneBricks : BlockId::Asphalt;
    if (b == Biome::CornReef && s < kScatlingSea)
        return BlockId::CornBricks;
    return BlockId::Manure;
}

void scatlingPut(Chunk& chunk, int lx, int y, int lz, BlockId id)
{
    // The surface may lie as high as 255, so a decoration at s + 1 can fall outside the chunk;
    // such a block is dropped.
    if (y >= 0 && y <= 255)
        chunk.setBlock(lx, y, lz, id);
}

// The town's iron stands, shelves and rugs on its street grid.
void scatlingHomeroomDecor(Chunk& chunk, int lx, int lz, int s, int u, int v, uint32_t c)
{
    // The furniture ranges start at 5, so none of it stands on the two-block streets. The altar is
    // the last case and may appear in whatever column the furniture leaves free, streets included.
    if ((u == 5 || u == 6) && v >= 5 && v <= 12) {
        // With s at most 253 both blocks fit below 256, so an iron stand is either whole or
        // absent.
        if (s < 254) {
            scatlingPut(chunk, lx, s + 1, lz, BlockId::BlockIron);
            scatlingPut(chunk, lx, s + 2, lz, BlockId::BlockIron);
        }
    } else if ((u == 11 || u == 12) && v >= 5 && v <= 12) {
        scatlingPut(chunk, lx, s + 1, lz, BlockId::Bookshelf);
    } else if ((u == 8 || u == 9) && (v == 8 || v == 9)) {
        scatlingPut(chunk, lx, s + 1, lz, BlockId::Carpet);
    } else if (c % 953u == 0u) {
        scatlingPut(chunk, lx, s + 1, lz, BlockId::HomeroomAltar);
    }
}

void scatlingWildDecor(Chunk& chunk, int lx, int lz, int s, Biome b, uint32_t c)
{
    // The divisor sets the density of corn: one column in 7 on the reef, one in 29 in the delta,
    // one in 47 elsewhere.
    const uint32_t m = b == Biome::CornReef ? 7u : (b == Biome::SewageDelta ? 29u : 47u);
    if (c % m == 0u)
        scatlingPut(chunk, lx, s + 1, lz, BlockId::Corn);
    // The tests share one hash and later writes win. A pile of 2 to 5 blocks covers corn placed at
    // s + 1, and a vent or geyser below replaces only the lowest block of a pile.
    if (c % 173u == 0u) {
        const int n = 2 + static_cast<int>((c >> 8) & 3u);
        for (int i = 1; i <= n; ++i)
            scatlingPut(chunk, lx, s + i, lz, BlockId::Manure);
    }
    if (b == Biome::MethaneMarsh) {
        if (c % 137u == 0u)
            scatlingPut(chunk, lx, s + 1, lz, BlockId::MethaneVent);
    } else if ((b == Biome::CornReef || b == Biome::SewageDelta) && c % 211u == 0u) {
        scatlingPut(chunk, lx, s + 1, lz, b == Biome::CornReef ? BlockId::PopcornGeyser : BlockId::ManureGeyser);
    }
}

} // namespace

void ThemedWorldGenerator::scatling(Chunk& chunk) const
{
    const WorldGen& wg = wg_;
    const ChunkPos cp = chunk.pos();
    const int x0 = cp.x * 16, z0 = cp.z * 16;

    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx, z = z0 + lz;
            // The cap keeps the fill loop, which runs up to s, inside the chunk's 256 layers.
            const int s = std::min(wg.surfaceHeight(x, z), 255);
            const Biome b = wg.biomeAt(x, z);
            const int u = scatlingMod18(x), v = scatlingMod18(z);
            chunk.setBlock(lx, 0, lz, BlockId::Bedrock);
            const int top = std::max(s, kScatlingSea);
            for (int y = 1; y <= top; ++y) {
                // The default is what remains above the surface. For s = 70 stone fills 1 to 66,
                // soil 67 to 69 and the top block 70; for s = 50 the liquid fills 51 to 62.
                BlockId id = BlockId::WateryStool;
                if (y < s - 3)
                    id = BlockId::Stone;
                else if (y < s)
                    id = b == Biome::Homeroom ? BlockId::Cobblestone : BlockId::CursedDirt;
                else if (y == s)
                    id = scatlingTop(b, s, u, v);
                chunk.setBlock(lx, y, lz, id);
            }
            const uint32_t c = wg.cellHash(x, z, kScatlingColumnSalt);
            if (s >= kScatlingSea) {
                if (b == Biome::Homeroom)
                    scatlingHomeroomDecor(chunk, lx, lz, s, u, v, c);
                else
                    scatlingWildDecor(chunk, lx, lz, s, b, c);
            }
            if (b == Biome::CornReef && s >= 57 && s <= 61) {
                const uint32_t c2 = wg.cellHash(x, z, kScatlingReefSalt);
                if (c2 % 13u == 0u) {
                    // The cap at 61 keeps the corn below the sea's top layer. With s = 58 and an
                    // extra of 3 the sum is 63, so corn fills 59 to 61; with s = 61 the loop
                    // places nothing.
                    const int end = std::min(s + static_cast<int>((c2 >> 8) & 3u) + 2, 61);
                    for (int y = s + 1; y <= end; ++y)
                        chunk.setBlock(lx, y, lz, BlockId::Corn);
                }
            }
        }
    }

    // Clouds of fluffy manure, only over land.
    for (int cz = floorDiv(z0 - 12, kScatlingCloudCell); cz <= floorDiv(z0 + 28, kScatlingCloudCell); ++cz) {
        for (int cx = floorDiv(x0 - 12, kScatlingCloudCell); cx <= floorDiv(x0 + 28, kScatlingCloudCell); ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kScatlingCloudSalt);
            if (h % 9u != 0u)
                continue;
            // The centre lies 18 to 93 blocks into the cell and the half-width is at most 11, so a
            // cloud stays within blocks 7 to 104 of its own cell.
            const int X = kScatlingCloudCell * cx + 18 + static_cast<int>((h >> 4) % 76u);
            const int Z = kScatlingCloudCell * cz + 18 + static_cast<int>((h >> 13) % 76u);
            // Only the ground under the centre decides, so the rim of a cloud may still hang over
            // water.
            if (wg.surfaceHeight(X, Z) < kScatlingSea)
                continue;
            const int rx = 7 + static_cast<int>((h >> 8) % 5u);
            const int rz = 5 + static_cast<int>((h >> 16) & 3u);
            const int a = 108 + static_cast<int>((h >> 22) % 25u);
            for (int dz = -rz; dz <= rz; ++dz) {
                for (int dx = -rx; dx <= rx; ++dx) {
                    const int x = X + dx, z = Z + dz;
                    // Each chunk walks the whole cloud and keeps just its own columns.
                    if (x < x0 || x >= x0 + 16 || z < z0 || z >= z0 + 16)
                        continue;
                    const float ex = static_cast<float>(dx) / static_cast<float>(rx);
                    const float ez = static_cast<float>(dz) / static_cast<float>(rz);
                    const float e = ex * ex + ez * ez;
                    if (e > 1.0f)
                        continue;
                    // The value e runs from 0 at the centre to 1 at the rim, which makes a stepped
                    // dome. With rx = 8 and dz = 0, dx = 4 gives 0.25 and three layers, dx = 6
                    // gives 0.56 and two, dx = 8 gives one.
                    const int layers = e < 0.38f ? 3 : (e < 0.72f ? 2 : 1);
                    for (int i = 0; i < layers; ++i) {
                        const int y = a + i;
                        // The height is mixed into the salt so that stacked layers choose their
                        // blocks separately.
                        const uint32_t k = wg.cellHash(x, z, static_cast<uint32_t>(y) ^ 0x5EC04Du);
                        chunk.setBlock(x - x0, y, z - z0, k % 19u == 0u ? BlockId::Secondcloud : BlockId::FluffyManure);
                    }
                }
            }
        }
    }
}

} // namespace tevak2
