/*
 * Replaces underground rock with ore and shapes the caves, caverns and sinkholes of the Ohio
 * biome. The stream passes draw positions from a DecorStream, so the order and number of their
 * draws is part of the world a seed produces, and they write only inside the chunk. The cell
 * passes derive a shape from one hash and ask WorldGen for height and biome, so chunks given the
 * same hash work out the same cavern or sinkhole and stamp their own share. Veins test the block
 * they replace, and a placed ore is no host for a later one.
 */
#include "world/gen/DecorPasses.h"

#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2::decor {
namespace {

struct OreRow {
    BlockId ore;
    int veins;
    // Highest y a block of the vein can reach, for values of 7 and up; the lowest is 5.
    int topY;
    int blocksPerVein;
};

// In the order the veins are placed; one stream draws them all.
constexpr OreRow kOreTable[] = {
    {BlockId::CoalOre, 8, 120, 7},
    {BlockId::IronOre, 6, 62, 6},
    {BlockId::GoldOre, 2, 32, 5},
    {BlockId::DiamondOre, 1, 16, 4},
    {BlockId::CinnabarOre, 3, 18, 6},
    {BlockId::LapisOre, 2, 28, 5},
    {BlockId::SiliconOre, 3, 46, 6},
    {BlockId::NeodymiumOre, 2, 22, 4},
};

bool oreHost(BlockId b)
{
    return b == BlockId::Stone || b == BlockId::Schist || b == BlockId::OhioCavestone;
}

bool inChunk(int lx, int lz)
{
    // The cast turns a negative coordinate into a huge value, so one comparison rejects both
    // sides.
    return static_cast<unsigned>(lx) < 16u && static_cast<unsigned>(lz) < 16u;
}

bool ohioColumn(const WorldGen& gen, const Stamper& st, int lx, int lz)
{
    return gen.biomeAt(st.x0 + lx, st.z0 + lz) == Biome::Ohio;
}

// Biomes of the chunk's own columns, asked once each at most.
struct ColumnBiomes {
    const WorldGen& gen;
    const Stamper& st;
    // An entry holds a real answer only once its known flag is set.
    Biome biome[256];
    bool known[256] = {};

    Biome at(int lx, int lz)
    {
        const int i = lx + lz * 16;
        if (!known[i]) {
            biome[i] = gen.biomeAt(st.x0 + lx, st.z0 + lz);
            known[i] = true;
        }
        return biome[i];
    }
};

// Shell and hollow of one cavern; liquid and floor blocks follow.
void carveCavern(Stamper& st, const WorldGen& gen, int x, int z, int cy, int rx, int ry, int rz)
{
    const uint32_t shellKey = gen.seed() ^ 0xB10Bu;
    const int yTo = std::min(cy + ry + 1, 255);
    for (int wz = z - rz - 1; wz <= z + rz + 1; ++wz) {
        for (int wx = x - rx - 1; wx <= x + rx + 1; ++wx) {
            if (!st.contains(wx, 0, wz) || gen.biomeAt(wx, wz) != Biome::Ohio)
                continue;
            // The radii are divisors and must not be zero; ohioCavernCell passes 3..6 for rx and
            // rz and 2..4 for ry.
            const float fx = static_cast<float>(wx - x) / static_cast<float>(rx);
            const float fz = static_cast<float>(wz - z) / static_cast<float>(rz);
            for (int y = cy - ry - 1; y <= yTo; ++y) {
                const float fy = static_cast<float>(y - cy) / static_cast<float>(ry);
                const float d = fx * fx + fy * fy + fz * fz;
                if (d > 1.12f)
                    continue;
                // d is 1 on the ellipsoid's surface: up to 0.82 is hollow, from there to 1.12 is
                // shell. Cells at cy - ry or lower are shell whatever their d, which gives the
                // cavern a solid bottom.
                if (y <= cy - ry || d > 0.82f) {
                    // The hash takes two coordinates, so y is folded into both; without it a
                    // column would get the same block at every height.
                    const uint32_t g = cellHash(shellKey, wx + 31 * y, wz - 17 * y);
                    st.put(wx, y, wz, g % 37u == 0 ? BlockId::OhioMemeOre : BlockId::OhioCavestone);
                } else {
                    st.put(wx, y, wz, BlockId::Air);
                }
            }
        }
    }
}

// The veins of one row of the table.
void placeOres(Stamper& st, DecorStream& rng, const OreRow& row)
{
    if (row.veins < 1)
        return;
    Chunk& c = st.chunk;
    // The minimum of 7 keeps the modulus below at 1 or more. With topY = 120 a vein starts at
    // 5..118, and the block offsets of 0..2 bring it to 120 at most.
    const uint32_t T = static_cast<uint32_t>(std::max(row.topY, 7));
    for (int v = 0; v < row.veins; ++v) {
        // A row without blocks still spends the three position draws of each vein.
        if (row.blocksPerVein < 1) {
            rng.next();
            rng.next();
            rng.next();
            continue;
        }
        const int lx = static_cast<int>(rng.next() & 15u);
        const int lz = static_cast<int>(rng.next() & 15u);
        const int y0 = static_cast<int>(rng.next() % (T - 6u)) + 5;
        // Cells come from a 3x3x3 box and may repeat or miss the rock, so a vein can hold fewer
        // than blocksPerVein blocks.
        for (int b = 0; b < row.blocksPerVein; ++b) {
            // All three draws are made even for cells that are cut off.
            const int x = lx - 1 + static_cast<int>(rng.next() % 3u);
            const int y = y0 + static_cast<int>(rng.next() % 3u);
            const int z = lz - 1 + static_cast<int>(rng.next() % 3u);
            // The bounds are tested before getBlock so that it gets only cells of this chunk.
            // Where veins cross, the earlier one stays, because its ore is no host.
            if (y <= 255 && inChunk(x, z) && oreHost(c.getBlock(x, y, z)))
                c.setBlock(x, y, z, row.ore);
        }
    }
}

} // namespace

void oreVeins(Stamper& st, DecorStream& rng)
{
    // The rows share rng, so adding, removing or resizing one moves the veins of the rows after
    // it. Coal alone spends 8 * (3 + 7 * 3) = 192 draws.
    for (const OreRow& row : kOreTable)
        placeOres(st, rng, row);
}

void uraniumDeposits(Stamper& st, const WorldGen& gen, DecorStream& rng)
{
    if (rng.next() % 3u != 0)
        return;
    ColumnBiomes biomes{gen, st, {}};
    int lx = -1, lz = -1;
    // Five random columns are tried at most, so a chunk with only a sliver of creek can end up
    // without a deposit.
    for (int t = 0; t < 5; ++t) {
        const int x = static_cast<int>(rng.next() & 15u);
        const int z = static_cast<int>(rng.next() & 15u);
        if (biomes.at(x, z) == Biome::TevakCreek) {
            lx = x;
            lz = z;
            break;
        }
    }
    if (lx < 0)
        return;
    // y0 is 8..44, and the clamp in the loop holds the jittered y to the same range.
    const int y0 = static_cast<int>(rng.next() % 37u) + 8;
    const int n = static_cast<int>(rng.next() % 5u) + 3;
    Chunk& c = st.chunk;
    for (int i = 0; i < n; ++i) {
        // Clamping folds cells beyond the border back onto the edge columns instead of cutting
        // them off, so several may land on one block.
        const int x = std::clamp(lx + static_cast<int>(rng.next() % 5u) - 2, 0, 15);
        const int y = std::clamp(y0 + static_cast<int>(rng.next() % 3u) - 1, 8, 44);
        const int z = std::clamp(lz + static_cast<int>(rng.next() % 5u) - 2, 0, 15);
        if (biomes.at(x, z) != Biome::TevakCreek)
            continue;
        const BlockId b = c.getBlock(x, y, z);
        if (b == BlockId::Schist || b == BlockId::Stone)
            c.setBlock(x, y, z, BlockId::UraniumDeposit);
    }
}

void ohioMemeOre(Stamper& st, const WorldGen& gen, DecorStream& rng)
{
    Chunk& c = st.chunk;
    for (int t = 0; t < 7; ++t) {
        const int lx = static_cast<int>(rng.next() & 15u);
        const int lz = static_cast<int>(rng.next() & 15u);
        if (!ohioColumn(gen, st, lx, lz))
            continue;
        // y0 is 0..67, so the blocks land at y 6..77.
        const int y0 = static_cast<int>(rng.next() % 68u);
        for (int i = 0; i < 6; ++i) {
            const int x = lx - 2 + static_cast<int>(rng.next() % 5u);
            // The draw for y is taken between those for x and z; reordering them would give other
            // positions for the same seed.
            const uint32_t a = rng.next();
            const int z = lz - 2 + static_cast<int>(rng.next() % 5u);
            const int y = y0 + 6 + static_cast<int>(a % 5u);
            if (inChunk(x, z) && c.getBlock(x, y, z) == BlockId::OhioCavestone)
                c.setBlock(x, y, z, BlockId::OhioMemeOre);
        }
    }
}

void ohioCaveFloorColumn(Stamper& st, const WorldGen& gen, int x, int z)
{
    if (gen.biomeAt(x, z) != Biome::Ohio)
        return;
    // The cap of 85 ends the scan at y 81. A top of 12 is the lowest that leaves a cell to test, y
    // = 8.
    const int top = std::min(gen.terrainHeightAt(x, z), 85);
    if (top <= 11)
        return;
    Chunk& c = st.chunk;
    const int lx = x - st.x0, lz = z - st.z0;
    const uint32_t key = gen.seed() ^ 0xCA5E0u;
    BlockId below = c.getBlock(lx, 7, lz);
    for (int y = 8; y <= top - 4; ++y) {
        const BlockId here = c.getBlock(lx, y, lz);
        // A floor cell is air directly above cave dirt, stone or meme ore. below follows the
        // blocks set here, and neither of them is in that list, so they do not stack.
        if (here == BlockId::Air
            && (below == BlockId::CursedDirt || below == BlockId::OhioCavestone || below == BlockId::OhioMemeOre)) {
            // Out of 1000 rolls, 7 give the rarer block (993..999) and 22 the common one
            // (971..992).
            const uint32_t q = cellHash(key, x + 17 * y, z - 11 * y) % 1000u;
            if (q >= 993) {
                c.setBlock(lx, y, lz, BlockId::UltraDankDeepfriedMemeBlock);
                below = BlockId::UltraDankDeepfriedMemeBlock;
                continue;
            }
            if (q >= 971) {
                c.setBlock(lx, y, lz, BlockId::CursedMemeBlock);
                below = BlockId::CursedMemeBlock;
                continue;
            }
        }
        below = here;
    }
}

void ohioCavernCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    if (h % 100u > 17)
        return;
    // The centre lies 3..9 blocks into the cell and rx + 1 is at most 7, so a cavern can cover
    // -4..16 of its 13-block cell and may run into a neighbour's.
    const int x = cx * 13 + 3 + static_cast<int>(h % 7u);
    const int z = cz * 13 + 3 + static_cast<int>((h >> 8) % 7u);
    const int rx = static_cast<int>((h >> 4) & 3u) + 3;
    const int rz = static_cast<int>((h >> 12) & 3u) + 3;
    if (x + rx + 1 < st.x0 || x - rx - 1 > st.x0 + 15 || z + rz + 1 < st.z0 || z - rz - 1 > st.z0 + 15)
        return;
    if (gen.biomeAt(x, z) != Biome::Ohio)
        return;
    const int top = std::min(gen.terrainHeightAt(x, z), 86);
    // A top of at least 24 keeps the modulus top - 17 at 7 or more. cy is then 10..16, and 10..78
    // at the cap of 86.
    if (top <= 23)
        return;
    const int cy = static_cast<int>((h >> 16) % static_cast<uint32_t>(top - 17)) + 10;
    const int ry = static_cast<int>((h >> 20) % 3u) + 2;
    carveCavern(st, gen, x, z, cy, rx, ry, rz);

    // Lava in the deep caverns, water higher up.
    const bool lava = cy - 10 < 24;
    // The lowest hollow layer, directly above the solid bottom at cy - ry.
    const int floorY = cy - ry + 1;
    const int rp = static_cast<int>((h >> 28) & 1u) + 1;
    if (cy - ry < 255) {
        // The pool is written with put after carving, so in a narrow cavern it also replaces
        // shell: with rx = 3 and ry = 4, two blocks out along x, d is about 0.44 + 0.56 = 1.0,
        // which is wall.
        for (int wz = z - rp; wz <= z + rp; ++wz)
            for (int wx = x - rp; wx <= x + rp; ++wx)
                if ((wx - x) * (wx - x) + (wz - z) * (wz - z) <= rp * rp && st.contains(wx, floorY, wz)
                    && gen.biomeAt(wx, wz) == Biome::Ohio)
                    st.put(wx, floorY, wz, lava ? BlockId::Lava : BlockId::Water);
    }
    // Two to five items. The largest shift below is 7 + 5 * 4 = 27; a sixth item would shift a
    // 32-bit value by 32, which is undefined.
    const int items = static_cast<int>((h >> 24) & 3u) + 2;
    for (int i = 0; i < items; ++i) {
        const int wx = x - rx + static_cast<int>((h >> (3 * i)) % static_cast<uint32_t>(2 * rx + 1));
        const int wz = z - rz + static_cast<int>((h >> (7 + 5 * i)) % static_cast<uint32_t>(2 * rz + 1));
        if (floorY > 255 || !st.contains(wx, floorY, wz) || gen.biomeAt(wx, wz) != Biome::Ohio)
            continue;
        // The pool is already in place, so an item that falls on liquid or wall is dropped.
        st.putIfAir(wx, floorY, wz,
                    lava && i == 0 ? BlockId::UltraDankDeepfriedMemeBlock : BlockId::CursedMemeBlock);
    }
}

void ohioSinkholeCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    if (h % 100u > 23)
        return;
    const int x = cx * 17 + 4 + static_cast<int>(h % 9u);
    const int z = cz * 17 + 4 + static_cast<int>((h >> 9) % 9u);
    const int rx = static_cast<int>((h >> 4) % 3u) + 2;
    const int rz = static_cast<int>((h >> 12) % 3u) + 2;
    if (x + rx < st.x0 || x - rx > st.x0 + 15 || z + rz < st.z0 || z - rz > st.z0 + 15)
        return;
    if (gen.biomeAt(x, z) != Biome::Ohio)
        return;
    const int H = gen.terrainHeightAt(x, z);
    // With H at 104 or more, cy is at least 94, so the blocks at cy - 3 stay above the caverns,
    // which end at y 83 or lower.
    if (H < 104)
        return;
    const int cy = std::min(H - static_cast<int>((h >> 18) % 7u) - 4, 248);
    auto ohioInChunk = [&](int wx, int y, int wz) {
        return st.contains(wx, y, wz) && gen.biomeAt(wx, wz) == Biome::Ohio;
    };
    for (int y = cy - 2; y <= std::min(cy + 2, 255); ++y) {
        const float fy = 0.5f * static_cast<float>(y - cy);
        for (int wz = z - rz; wz <= z + rz; ++wz) {
            for (int wx = x - rx; wx <= x + rx; ++wx) {
                const float fx = static_cast<float>(wx - x) / static_cast<float>(rx);
                const float fz = static_cast<float>(wz - z) / static_cast<float>(rz);
                // fy halves the vertical distance, so the bowl is five layers high whatever rx and
                // rz are. The limit just over 1 keeps cells exactly on the radius in spite of
                // float rounding.
                if (fx * fx + fz * fz + fy * fy <= 1.05f && ohioInChunk(wx, y, wz))
                    st.put(wx, y, wz, BlockId::Air);
            }
        }
    }
    // The shaft clears one block above the terrain height.
    for (int y = cy; y <= std::min(H, 254) + 1; ++y)
        for (int wz = z - 1; wz <= z + 1; ++wz)
            for (int wx = x - 1; wx <= x + 1; ++wx)
                if (ohioInChunk(wx, y, wz))
                    st.put(wx, y, wz, BlockId::Air);
    // The bowl's lowest cleared layer is cy - 2, so these two blocks lie in its floor.
    if (ohioInChunk(x, cy - 3, z))
        st.put(x, cy - 3, z, BlockId::CursedMemeBlock);
    if (ohioInChunk(x + 1, cy - 3, z))
        st.put(x + 1, cy - 3, z, BlockId::OhioMemeOre);
}

} // namespace tevak2::decor
