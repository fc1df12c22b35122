/*
 * Places the water and ice features of a chunk: ponds, kelp and coral, desert oases, purple ice
 * discs and spires, and cliff falls with their pools. The pond, spire and fall passes work on grid
 * cells and may cross chunk borders. They take position and size from world coordinates, the cell
 * hash and WorldGen queries, so neighbouring chunks agree on the feature and each stamps its own
 * part. Oases and ice discs are drawn once per chunk, and their discs are cut at its border.
 * Blocks left by earlier passes are read through the Stamper.
 */
#include "world/gen/DecorPasses.h"

#include "block/BlockRegistry.h"
#include "world/structures/Structures.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>

namespace tevak2::decor {
namespace {

constexpr uint8_t kFallingWaterState = 255;

// Percentage of pond cells that hold a pond, judged by the biome at the pond's centre. Zero rules
// ponds out, as no hash remainder is below it.
int pondChance(Biome b)
{
    switch (b) {
    case Biome::Plains:
    case Biome::Forest:
    case Biome::BirchForest: return 26;
    case Biome::Jungle:
    case Biome::TevakCreek:
    case Biome::Taiga: return 20;
    case Biome::Savanna: return 8;
    case Biome::Swamp: return 70;
    case Biome::Meadow: return 34;
    default: return 0;
    }
}

// Each cell of a pond has its own edge radius, so the shore is ragged.
bool insidePond(int x, int z, int dx, int dz, int r, uint32_t h)
{
    const uint32_t v = cellHash(h, x + 3 * dx, z + 5 * dz);
    // For r = 2 the radius runs from 3.8 to 4.592, so a cell 4 columns out may be water and one 5
    // out cannot. Even r = 0 gives 1.8, which always takes in the centre 3 x 3.
    const float e = (static_cast<float>(r) + 1.8f) + static_cast<float>(v % 100u) * 0.008f;
    return static_cast<float>(dx * dx + dz * dz) <= e * e;
}

// Asks WorldGen rather than the chunk, because the square may extend into neighbours and they must
// all reach the same verdict. The square is wider than the water, so the bank is level too and
// holds the pond in.
bool pondIsFlat(const WorldGen& gen, int x, int z, int half, int H)
{
    for (int j = -half; j <= half; ++j)
        for (int i = -half; i <= half; ++i)
            if (gen.terrainHeightAt(x + i, z + j) != H || gen.riverChannelAt(x + i, z + j))
                return false;
    return true;
}

bool opaqueAt(const Stamper& st, int x, int y, int z)
{
    return BlockRegistry::get(st.block(x, y, z)).opaque;
}

void pondCellBlocks(Stamper& st, int x, int z, int dx, int dz, int r, int H, uint32_t h)
{
    const int wx = x + dx, wz = z + dz;
    const uint32_t u = cellHash(h ^ 0x90D5u, wx, wz);
    if (insidePond(x, z, dx, dz, r, h)) {
        // A cell under a log or a boulder stays dry.
        if (opaqueAt(st, wx, H + 1, wz))
            return;
        // Clears non-opaque plants that earlier passes left above the new water.
        st.put(wx, H + 1, wz, BlockId::Air);
        st.put(wx, H, wz, BlockId::Water);
        // True for the centre 3 x 3 only, where the squared distance is at most 2: water there is
        // two deep, elsewhere one.
        if (dx * dx + dz * dz < 3) {
            st.put(wx, H - 1, wz, BlockId::Water);
            st.put(wx, H - 2, wz, u % 3u == 0 ? BlockId::Gravel : BlockId::Dirt);
        } else {
            st.put(wx, H - 1, wz, (u & 3u) == 0 ? BlockId::Gravel : BlockId::Dirt);
        }
        if (u % 100u < 14 && st.isAir(wx, H + 1, wz))
            st.put(wx, H + 1, wz, BlockId::LilyPad);
        return;
    }
    // Lets 38 of 100 bank cells, remainders 0 to 37, go on to the reed test.
    if (u % 100u > 37)
        return;
    // Repeats the shore test for the four neighbours with the same centre and hash, so it matches
    // the shape stamped there, even when that neighbour lies in another chunk.
    if (insidePond(x, z, dx - 1, dz, r, h) || insidePond(x, z, dx + 1, dz, r, h) || insidePond(x, z, dx, dz - 1, r, h)
        || insidePond(x, z, dx, dz + 1, r, h))
        st.putIfAir(wx, H + 1, wz, BlockId::Reeds);
}

// Visits the columns within `half` of (x, z) that fall inside the chunk.
template <class Visit>
void forChunkColumnsAround(const Stamper& st, int x, int z, int half, Visit&& visit)
{
    // Clamping leaves from above to when the square misses the chunk, so nothing is visited.
    const int zFrom = std::max(z - half, st.z0), zTo = std::min(z + half, st.z0 + 15);
    const int xFrom = std::max(x - half, st.x0), xTo = std::min(x + half, st.x0 + 15);
    for (int wz = zFrom; wz <= zTo; ++wz)
        for (int wx = xFrom; wx <= xTo; ++wx)
            visit(wx, wz);
}

// One fall line: level along the cliff top, down in one column where the
// ground falls away, then downhill until the spring's own line reaches the foot.
void springLine(Stamper& st, const WorldGen& gen, const WorldGen::CliffSpring& s, int sx, int sz)
{
    const int y = s.topY, dx = s.dirX, dz = s.dirZ;
    st.put(sx, y, sz, BlockId::Water);
    st.put(sx, y + 1, sz, BlockId::Air);
    st.put(sx - dx, y, sz - dz, BlockId::Water);
    st.put(sx - dx, y + 1, sz - dz, BlockId::Air);
    int level = y;
    // The spring query puts the foot at most three steps out; the cap only
    // guards against a foot that does not lie on the line.
    for (int j = 1; j <= 16; ++j) {
        const int cx = sx + j * dx, cz = sz + j * dz;
        const int t = gen.terrainHeightAt(cx, cz);
        // Takes at least one cell per step and never climbs. From level 80 over ground at 70, 70
        // and 68, the steps fill 71..80, then 71, then 69..71.
        const int lo = std::min(level - 1, t);
        for (int cy = lo + 1; cy <= level; ++cy) {
            if (!st.contains(cx, cy, cz) || opaqueAt(st, cx, cy, cz))
                continue;
            st.put(cx, cy, cz, BlockId::Water);
            st.putState(cx, cy, cz, kFallingWaterState);
        }
        level = lo + 1;
        // Tests the spring's own line instead of sx and sz: a second line runs beside it and would
        // never meet the foot. Both lines thus end after the same number of steps.
        if (s.x + j * dx == s.footX && s.z + j * dz == s.footZ)
            break;
    }
}

void springPool(Stamper& st, const WorldGen& gen, const WorldGen::CliffSpring& s)
{
    const int px = s.footX, pz = s.footZ, py = s.footY;
    for (int dz = -2; dz <= 2; ++dz) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int d2 = dx * dx + dz * dz;
            // Drops the four corners of the 5 x 5 square, whose squared distance is 8.
            if (d2 > 5 || !st.contains(px + dx, py, pz + dz))
                continue;
            const int t = gen.terrainHeightAt(px + dx, pz + dz);
            // Only ground level with the pool or one block higher takes water; the higher block is
            // removed below.
            if (t < py || t > py + 1)
                continue;
            st.put(px + dx, py, pz + dz, BlockId::Water);
            if (d2 <= 2)
                st.put(px + dx, py - 1, pz + dz, BlockId::Water);
            if (t > py)
                st.put(px + dx, py + 1, pz + dz, BlockId::Air);
        }
    }
}

} // namespace

void pondCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    // The centre lies 6 to 30 blocks into its 37-block cell. With a reach of at most 6, reeds
    // included, a pond stays in its own cell and cannot meet another.
    const int x = cx * 37 + 6 + static_cast<int>((h >> 8) % 25u);
    const int z = cz * 37 + 6 + static_cast<int>((h >> 16) % 25u);
    const int r = static_cast<int>((h >> 3) % 3u);
    const int half = r + 3;
    // Reeds stand one column beyond the square at most.
    if (x + half + 1 < st.x0 || x - half - 1 > st.x0 + 15 || z + half + 1 < st.z0 || z - half - 1 > st.z0 + 15)
        return;
    if (h % 100u >= static_cast<uint32_t>(pondChance(gen.biomeAt(x, z))))
        return;
    if (Structures::nearSurfaceStructure(gen, x, z, r + 6))
        return;
    const int H = gen.terrainHeightAt(x, z);
    if (H <= 63 || !pondIsFlat(gen, x, z, half, H))
        return;
    // The top write is at H + 1, which this keeps at 255 or lower.
    if (H > 254)
        return;
    for (int dz = -half; dz <= half; ++dz) {
        for (int dx = -half; dx <= half; ++dx) {
            if (st.contains(x + dx, H, z + dz))
                pondCellBlocks(st, x, z, dx, dz, r, H, h);
        }
    }
}

void waterPlantColumn(Stamper& st, const WorldGen& gen, int x, int z, uint32_t k)
{
    const uint32_t q = k % 100u;
    if (q >= 22)
        return;
    const Biome b = gen.biomeAt(x, z);
    if (b == Biome::KelpForest) {
        const int H = gen.terrainHeightAt(x, z);
        if (H > 60)
            return;
        const int n = static_cast<int>((k >> 8) % 5u) + 2;
        for (int i = 0; i < n; ++i) {
            const int y = H + 1 + i;
            // Stops the stalk at 61. On ground at 58 a stalk of five ends after three blocks, at
            // 59, 60 and 61.
            if (i > 0 && y > 61)
                break;
            st.put(x, y, z, BlockId::Kelp);
        }
    } else if (b == Biome::CoralReef && q < 18) {
        const int H = gen.terrainHeightAt(x, z);
        st.put(x, H + 1, z, BlockId::Coral);
        // As 4 divides 100, these bits equal q & 3, so the second block comes for q = 0, 4, 8, 12
        // and 16.
        if ((k & 3u) == 0)
            st.put(x, H + 2, z, BlockId::Coral);
    }
}

void desertOasis(Stamper& st, const WorldGen& gen, uint32_t h)
{
    if (h % 700u != 0)
        return;
    const int x = st.x0 + 3 + static_cast<int>((h >> 8) % 10u);
    const int z = st.z0 + 3 + static_cast<int>((h >> 16) % 10u);
    if (gen.biomeAt(x, z) != Biome::Desert)
        return;
    const int H = gen.terrainHeightAt(x, z);
    const int a = static_cast<int>((h >> 24) % 3u);
    const int water2 = (a + 3) * (a + 3), shore2 = (a + 4) * (a + 4);
    forChunkColumnsAround(st, x, z, a + 4, [&](int wx, int wz) {
        if (gen.biomeAt(wx, wz) != Biome::Desert)
            return;
        const int t = gen.terrainHeightAt(wx, wz);
        // Water is set at each column's own height, so columns over two blocks off the centre's
        // height are left alone.
        if (std::abs(t - H) > 2)
            return;
        const int d2 = (wx - x) * (wx - x) + (wz - z) * (wz - z);
        if (d2 <= water2) {
            st.put(wx, t, wz, BlockId::Water);
            st.put(wx, t + 1, wz, BlockId::Air);
        } else if (d2 <= shore2) {
            st.put(wx, t, wz, BlockId::Sand);
        }
    });
    // The palms stand a + 5 out, one column past the widest shore.
    stampPalmTree(st, gen, x + a + 5, z, gen.seed());
    stampPalmTree(st, gen, x - a - 5, z + 1, gen.seed());
    stampPalmTree(st, gen, x, z - a - 5, gen.seed());
}

void purpleIceRing(Stamper& st, const WorldGen& gen, uint32_t h)
{
    if (h % 75u != 0)
        return;
    const int x = st.x0 + 3 + static_cast<int>((h >> 8) % 10u);
    const int z = st.z0 + 3 + static_cast<int>((h >> 16) % 10u);
    if (gen.biomeAt(x, z) != Biome::PurpleIce)
        return;
    const int H = gen.terrainHeightAt(x, z);
    const int a = static_cast<int>((h >> 24) % 3u);
    // Ice reaches 2 to 4 columns out, with a snow rim one column wider.
    const int ice2 = (a + 2) * (a + 2), snow2 = (a + 3) * (a + 3);
    forChunkColumnsAround(st, x, z, a + 3, [&](int wx, int wz) {
        if (gen.biomeAt(wx, wz) != Biome::PurpleIce)
            return;
        const int t = gen.terrainHeightAt(wx, wz);
        if (std::abs(t - H) > 2)
            return;
        const int d2 = (wx - x) * (wx - x) + (wz - z) * (wz - z);
        if (d2 <= ice2) {
            st.put(wx, t, wz, BlockId::PurpleIce);
            st.put(wx, t + 1, wz, BlockId::Air);
        } else if (d2 <= snow2) {
            st.put(wx, t, wz, BlockId::Snow);
        }
    });
}

void purpleIceSpireCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    const int bx = cx * 82, bz = cz * 82;
    // Rules out cells without the biome before the search below, which can cost 400 samples.
    if (!gen.specialRegionMayTouch(Biome::PurpleIce, bx, bz, bx + 81, bz + 81))
        return;
    int x = bx + 12 + static_cast<int>(h % 58u);
    int z = bz + 12 + static_cast<int>((h >> 9) % 58u);
    if (gen.biomeAt(x, z) != Biome::PurpleIce) {
        bool found = false;
        // Scans every fourth column in a fixed order and takes the first match, so all chunks
        // settle on the same centre. A centre found here may lie 2 blocks from the cell's edge,
        // letting the spire cross it.
        for (int rz = bz + 2; rz <= bz + 78 && !found; rz += 4) {
            for (int rx = bx + 2; rx <= bx + 78; rx += 4) {
                if (gen.biomeAt(rx, rz) == Biome::PurpleIce) {
                    x = rx;
                    z = rz;
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            return;
    }
    const int R = static_cast<int>((h >> 18) & 3u) + 4;
    if (x + R < st.x0 || x - R > st.x0 + 15 || z + R < st.z0 || z - R > st.z0 + 15)
        return;
    const float P = static_cast<float>((h >> 23) % 15u + 14u);
    // Every column of a spire rises from the centre's height.
    const int H = gen.terrainHeightAt(x, z);
    for (int dz = -R; dz <= R; ++dz) {
        for (int dx = -R; dx <= R; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dz * dz)) / static_cast<float>(R);
            // Must precede the pow call, which would give NaN for a negative base.
            if (d > 1.0f || !st.contains(x + dx, H + 1, z + dz))
                continue;
            // With P = 20 the centre is 20 high, halfway out 13, and the rim, where the power is
            // 0, is raised to 1.
            const int n = std::max(1, static_cast<int>(std::round(P * std::pow(1.0f - d, 0.62f))));
            for (int y = H + 1; y <= H + n; ++y)
                st.put(x + dx, y, z + dz, BlockId::PurpleIce);
        }
    }
}

void cliffSpringFalls(Stamper& st, const WorldGen& gen, int cx, int cz)
{
    WorldGen::CliffSpring s{};
    s.width = 1;
    if (!gen.cliffSpringCell(cx, cz, s))
        return;
    // The fall, its source and the pool stay within four columns of the line.
    const int reach = 5 + std::max(std::abs(s.footX - s.x), std::abs(s.footZ - s.z));
    if (s.x + reach < st.x0 || s.x - reach > st.x0 + 15 || s.z + reach < st.z0 || s.z - reach > st.z0 + 15)
        return;
    const int width = std::clamp(s.width, 1, 2);
    for (int i = 0; i < width; ++i)
        springLine(st, gen, s, s.x - s.dirZ * i, s.z + s.dirX * i);
    springPool(st, gen, s);
}

} // namespace tevak2::decor
