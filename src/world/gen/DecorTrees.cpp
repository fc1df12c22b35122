/*
 * Grows trees, bushes, stumps and boulders, and supplies the column tests that keep them off water
 * courses and away from structures. treeCell and shrubCell turn a cell hash into one candidate
 * column, drop it if it is too far from the chunk, and let biome and roll choose what grows. The
 * chosen function then tests the ground and takes size and shape from a hash of the position or
 * the cell. Since no step draws from a running stream, neighbouring chunks given the same cell
 * hash compute the same plant and each can stamp its part.
 */
#include "world/gen/DecorPasses.h"

#include "world/structures/Structures.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <cstdlib>

namespace tevak2::decor {
namespace {

// The farthest a tree reaches sideways from its trunk (the savanna canopy); a
// tree rooted farther from the chunk writes nothing and is not looked at.
constexpr int kTreeReach = 5;
// Boulders reach three columns out, bushes one.
constexpr int kShrubReach = 3;

// Both ends of the 16-block chunk are widened by reach. A reach smaller than an object's real
// extent would cut it off at chunk borders.
bool nearChunk(const Stamper& st, int x, int z, int reach)
{
    return x >= st.x0 - reach && x <= st.x0 + 15 + reach && z >= st.z0 - reach && z <= st.z0 + 15 + reach;
}

bool mossyBiome(Biome b)
{
    switch (b) {
    case Biome::Forest:
    case Biome::Jungle:
    case Biome::TevakCreek:
    case Biome::Taiga:
    case Biome::BirchForest:
    case Biome::Swamp:
        return true;
    default:
        return false;
    }
}

// stampTree returns early for a biome missing here, so a new tree biome needs an entry in this
// list, in that function's switch and in treeCell.
bool treeBiome(Biome b)
{
    switch (b) {
    case Biome::Plains:
    case Biome::Forest:
    case Biome::Mountains:
    case Biome::Snowy:
    case Biome::TevakCreek:
    case Biome::Taiga:
    case Biome::BirchForest:
    case Biome::Savanna:
    case Biome::Swamp:
    case Biome::Meadow:
        return true;
    default:
        return false;
    }
}

// Both ends are included, so H + 1 to H + n gives n logs.
void trunk(Stamper& st, int x, int z, int fromY, int toY, BlockId log)
{
    for (int y = fromY; y <= toY; ++y)
        st.putTree(x, y, z, log);
}

void oakOrBirch(Stamper& st, int x, int z, int H, int n, bool birch)
{
    const BlockId log = birch ? BlockId::WoodBirch : BlockId::WoodOak;
    const BlockId leaves = birch ? BlockId::LeavesBirch : BlockId::LeavesOak;
    trunk(st, x, z, H + 1, H + n, log);
    // The two wide rings lie below the top log and the two narrow ones at and above it, so the
    // crown closes one block over the trunk.
    const int top = H + n;
    leafRing(st, x, top - 2, z, 2, leaves);
    leafRing(st, x, top - 1, z, 2, leaves);
    leafRing(st, x, top, z, 1, leaves);
    leafRing(st, x, top + 1, z, 1, leaves);
}

// Rings narrow towards the top and alternate between wide and narrow layers.
int spruceRingRadius(int n, int k)
{
    // For n = 8 and k = 2..8 the radii are 2, 1, 2, 1, 1, 0, 0. The first would be 3, as d = 6,
    // but the cap for short trees cuts it to 2.
    if (k >= n - 1)
        return 0;
    const bool even = (k & 1) == 0;
    const int d = n - k;
    int r;
    if (d >= 6)
        r = even ? 3 : 2;
    else if (d >= 3)
        r = even ? 2 : 1;
    else
        r = 1;
    if (n <= 8)
        r = std::min(r, even ? 2 : 1);
    return r;
}

void spruce(Stamper& st, int x, int z, int H, int n)
{
    trunk(st, x, z, H + 1, H + n, BlockId::WoodSpruce);
    // Ring k lies at H + 1 + k, so the lowest is at H + 3 and the two bottom logs stay bare.
    for (int k = 2; k <= n; ++k)
        leafRing(st, x, H + 1 + k, z, spruceRingRadius(n, k), BlockId::SpruceLeaves);
    st.putTree(x, H + n + 1, z, BlockId::SpruceLeaves);
}

void savannaTree(Stamper& st, int x, int z, int H, uint32_t t)
{
    static constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Three separate parts of t shape the tree: bits 0 and 1 the direction of the lean, bit 3 an
    // extra log, bit 6 a second limb.
    const int dx = kDirs[t & 3][0];
    const int dz = kDirs[t & 3][1];
    const bool tall = (t & 8u) != 0;
    st.putTree(x, H + 1, z, BlockId::WoodOak);
    st.putTree(x, H + 2, z, BlockId::WoodOak);
    // The trunk leans: each of these logs is one block higher and one farther out, ending two
    // columns from the root.
    st.putTree(x + dx, H + 3, z + dz, BlockId::WoodOak);
    st.putTree(x + 2 * dx, H + 4, z + 2 * dz, BlockId::WoodOak);
    if (tall)
        st.putTree(x + 2 * dx, H + 5, z + 2 * dz, BlockId::WoodOak);
    const int cxw = x + 2 * dx, czw = z + 2 * dz;
    // One level above the last log. The canopy spans 3 blocks around a point 2 away from the root,
    // which makes up the reach of 5 in kTreeReach.
    const int C = tall ? H + 6 : H + 5;
    for (int j = -3; j <= 3; ++j)
        for (int i = -3; i <= 3; ++i)
            if (std::abs(i) + std::abs(j) <= 4)
                st.putTree(cxw + i, C, czw + j, BlockId::LeavesOak);
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i)
            if (std::abs(i) + std::abs(j) <= 2)
                st.putTree(cxw + i, C + 1, czw + j, BlockId::LeavesOak);
    // The second limb leans the opposite way with a small 3x3 crown, and so reaches only 3 blocks
    // from the root.
    if (t & 64u) {
        st.putTree(x - dx, H + 3, z - dz, BlockId::WoodOak);
        st.putTree(x - 2 * dx, H + 4, z - 2 * dz, BlockId::WoodOak);
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                st.putTree(x - 2 * dx + i, H + 5, z - 2 * dz + j, BlockId::LeavesOak);
    }
}

void swampTree(Stamper& st, int x, int z, int H, uint32_t t)
{
    const int n = static_cast<int>(t % 3u) + 4;
    trunk(st, x, z, H + 1, H + n, BlockId::WoodOak);
    leafRing(st, x, H + n - 1, z, 3, BlockId::LeavesOak);
    leafRing(st, x, H + n, z, 3, BlockId::LeavesOak);
    leafRing(st, x, H + n + 1, z, 1, BlockId::LeavesOak);
    // Hanging strands along the rim of the wide rings.
    for (int j = 0; j < 10; ++j) {
        // The tree's own hash serves as seed and j shifts the position, so each of the ten tries
        // gets its own value.
        const uint32_t f = cellHash(t, x + 7 * j, z - 13 * j);
        const int dx = static_cast<int>(f % 7u) - 3;
        const int dz = static_cast<int>((f >> 3) % 7u) - 3;
        // Only offsets on the square rim at distance 3 get a strand; the others are skipped, so a
        // tree has ten strands at most.
        if (std::max(std::abs(dx), std::abs(dz)) != 3)
            continue;
        // Strands are 1..3 leaves long and start directly under the lower wide ring.
        const int len = static_cast<int>((f >> 6) % 3u) + 1;
        for (int k = 0; k < len; ++k)
            st.putTree(x + dx, H + n - 2 - k, z + dz, BlockId::LeavesOak);
    }
}

void jungleTree(Stamper& st, const WorldGen& gen, int x, int z)
{
    if (gen.biomeAt(x, z) != Biome::Jungle)
        return;
    const int H = gen.terrainHeightAt(x, z);
    if (!columnPlaceable(gen, x, z, H))
        return;
    const uint32_t g = cellHash(gen.seed() ^ 0xD6E1u, x, z);
    // Trunks are 7..11 logs high.
    const int n = static_cast<int>(g % 5u) + 7;
    trunk(st, x, z, H + 1, H + n, BlockId::JungleWood);
    const int top = H + n;
    // Pairs of height relative to the top log and ring radius; the crown is widest one and two
    // blocks below the top.
    static constexpr int kRings[5][2] = {{-3, 2}, {-2, 3}, {-1, 3}, {0, 2}, {1, 1}};
    for (const auto& ring : kRings)
        leafRing(st, x, top + ring[0], z, ring[1], BlockId::JungleLeaves);
}

void rubberTree(Stamper& st, const WorldGen& gen, int x, int z)
{
    // Besides the river and creek tests in columnPlaceable, this biome has sludge channels of its
    // own to keep clear.
    if (gen.biomeAt(x, z) != Biome::RudovovTrashHeap || gen.rudovovSludgeChannelAt(x, z))
        return;
    const int H = gen.terrainHeightAt(x, z);
    if (!columnPlaceable(gen, x, z, H))
        return;
    const uint32_t g = cellHash(gen.seed() ^ 0xB00Bu, x, z);
    const int n = static_cast<int>(g % 3u) + 4;
    trunk(st, x, z, H + 1, H + n, BlockId::RubberWood);
    const int top = H + n;
    leafRing(st, x, top - 1, z, 2, BlockId::RubberLeaves);
    leafRing(st, x, top, z, 2, BlockId::RubberLeaves);
    leafRing(st, x, top + 1, z, 1, BlockId::RubberLeaves);
}

void stump(Stamper& st, int x, int z, int H, Biome b, uint32_t h)
{
    BlockId log = BlockId::WoodOak;
    if (b == Biome::Jungle)
        log = BlockId::JungleWood;
    else if (b == Biome::BirchForest)
        log = BlockId::WoodBirch;
    else if (b == Biome::Taiga)
        log = BlockId::WoodSpruce;
    st.putTree(x, H + 1, z, log);
    static constexpr BlockId kTops[4] = {BlockId::BrownMushroom, BlockId::RedMushroom, BlockId::Fern, BlockId::Air};
    // Bits 5 and 6 pick the topping; the Air entry leaves one stump in four bare.
    const BlockId top = kTops[(h >> 5) & 3u];
    if (top != BlockId::Air)
        st.putIfAir(x, H + 2, z, top);
}

// Below the biome's limit on q, a bush; 0 where bushes never grow.
int bushLimit(Biome b)
{
    switch (b) {
    case Biome::Plains: return 45;
    case Biome::Forest:
    case Biome::Taiga:
    case Biome::BirchForest: return 60;
    case Biome::Savanna: return 120;
    case Biome::Meadow: return 30;
    default: return 0;
    }
}

void bush(Stamper& st, const WorldGen& gen, int x, int z, int H, Biome b, uint32_t h)
{
    const BlockId leaves = b == Biome::Taiga ? BlockId::SpruceLeaves : BlockId::LeavesOak;
    st.putTree(x, H + 1, z, leaves);
    static constexpr int kSides[4][3] = {{3, 1, 0}, {4, -1, 0}, {5, 0, 1}, {6, 0, -1}};
    // Bits 3..6 of the hash each switch one side leaf.
    for (const auto& s : kSides) {
        // Only onto ground of the same height, so a bush never hangs over a step.
        if ((h >> s[0]) & 1u) {
            const int nx = x + s[1], nz = z + s[2];
            if (gen.terrainHeightAt(nx, nz) == H)
                st.putTree(nx, H + 1, nz, leaves);
        }
    }
    // One bush in three gets a second leaf on top.
    if ((h >> 8) % 3u == 0)
        st.putTree(x, H + 2, z, leaves);
}

} // namespace

bool clearOfWaterCourses(const WorldGen& gen, int x, int z)
{
    if (gen.riverChannelAt(x, z))
        return false;
    return !(gen.tevakCreekRegionAt(x, z) && gen.tevakCreekChannelAt(x, z));
}

bool columnPlaceable(const WorldGen& gen, int x, int z, int H)
{
    return H >= WorldGen::kSeaLevel && clearOfWaterCourses(gen, x, z)
        && !Structures::nearSurfaceStructure(gen, x, z, 3);
}

void stampTree(Stamper& st, const WorldGen& gen, int x, int z, uint32_t seed)
{
    const Biome b = gen.biomeAt(x, z);
    if (!treeBiome(b))
        return;
    const int H = gen.terrainHeightAt(x, z);
    // Mountains have a tree line: above height 131 nothing grows.
    if (!columnPlaceable(gen, x, z, H) || (b == Biome::Mountains && H > 131))
        return;
    const uint32_t t = cellHash(seed ^ 0x700u, x, z);
    // c serves as both species and height roll. In Forest and Meadow, c = 0 is a birch of 0 + 4 +
    // 2 = 6 logs, while c = 1 and 2 are oaks of 5 and 6.
    const int c = static_cast<int>(t % 3u);
    switch (b) {
    case Biome::Forest:
    case Biome::Meadow: {
        const bool birch = c == 0;
        oakOrBirch(st, x, z, H, c + 4 + (birch ? 2 : 0), birch);
        return;
    }
    case Biome::BirchForest: {
        // Six trees in seven are birches, with 7..9 logs; the oaks between them have 5..7.
        const bool birch = t % 7u != 0;
        oakOrBirch(st, x, z, H, c + 4 + (birch ? 2 : 0) + 1, birch);
        return;
    }
    case Biome::Plains:
    case Biome::TevakCreek:
        oakOrBirch(st, x, z, H, c + 4, false);
        return;
    case Biome::Mountains:
    case Biome::Snowy:
        spruce(st, x, z, H, c + 7);
        return;
    case Biome::Taiga:
        // Taiga spruces have 8..13 logs, so most of them pass the cap for short trees in
        // spruceRingRadius.
        spruce(st, x, z, H, static_cast<int>(t % 6u) + 8);
        return;
    case Biome::Savanna:
        savannaTree(st, x, z, H, t);
        return;
    case Biome::Swamp:
        swampTree(st, x, z, H, t);
        return;
    default:
        return;
    }
}

void stampPalmTree(Stamper& st, const WorldGen& gen, int x, int z, uint32_t seed)
{
    if (gen.biomeAt(x, z) != Biome::Desert)
        return;
    const int H = gen.terrainHeightAt(x, z);
    if (H < WorldGen::kSeaLevel || !clearOfWaterCourses(gen, x, z))
        return;
    const uint32_t t = cellHash(seed ^ 0xA515u, x, z);
    // Trunks are 5..7 logs high.
    const int n = static_cast<int>(t % 3u) + 5;
    trunk(st, x, z, H + 1, H + n, BlockId::PalmWood);
    const int crown = H + n + 1;
    st.putTree(x, crown, z, BlockId::PalmLeaves);
    // Four straight fronds of 3 leaves lie one block above the trunk; the diagonal ones that
    // follow are shorter and one block lower, so the crown appears to droop.
    for (int d = 1; d <= 3; ++d) {
        st.putTree(x + d, crown, z, BlockId::PalmLeaves);
        st.putTree(x - d, crown, z, BlockId::PalmLeaves);
        st.putTree(x, crown, z + d, BlockId::PalmLeaves);
        st.putTree(x, crown, z - d, BlockId::PalmLeaves);
    }
    for (int d = 1; d <= 2; ++d) {
        st.putTree(x + d, H + n, z + d, BlockId::PalmLeaves);
        st.putTree(x + d, H + n, z - d, BlockId::PalmLeaves);
        st.putTree(x - d, H + n, z + d, BlockId::PalmLeaves);
        st.putTree(x - d, H + n, z - d, BlockId::PalmLeaves);
    }
}

void stampBoulder(Stamper& st, const WorldGen& gen, int x, int z, uint32_t h)
{
    const int H = gen.terrainHeightAt(x, z);
    if (H < WorldGen::kSeaLevel || !clearOfWaterCourses(gen, x, z) || Structures::nearSurfaceStructure(gen, x, z, 3))
        return;
    const bool mossy = mossyBiome(gen.biomeAt(x, z));
    // The low two bits give a radius of 1.2, 1.55, 1.9 or 2.25.
    const float r = static_cast<float>(h & 3u) * 0.35f + 1.2f;
    const int e = static_cast<int>(std::ceil(r));
    for (int dy = -1; dy <= e; ++dy) {
        for (int dz = -e; dz <= e; ++dz) {
            for (int dx = -e; dx <= e; ++dx) {
                // The factor 1.4 flattens the boulder. Even at r = 2.25 a height of 2 costs 5.6
                // against r * r of about 5.06, so nothing rises above H + 1; at r = 1.2 the block
                // at H + 1 still fits, as the root of 1.4 is about 1.18.
                const float d2 = static_cast<float>(dx * dx) + 1.4f * static_cast<float>(dy * dy)
                               + static_cast<float>(dz * dz);
                if (std::sqrt(d2) > r)
                    continue;
                const int cx = x + dx, cy = H + dy, cz = z + dz;
                if (!st.contains(cx, cy, cz))
                    continue;
                // World position and offset go into the hash, so the mix of stones does not depend
                // on the chunk that is being stamped.
                const uint32_t g = cellHash(h, x + 31 * dx + 7 * dy, z + 17 * dz);
                BlockId id = BlockId::Cobblestone;
                // One block in five is stone; in mossy biomes about two thirds of the others turn
                // mossy.
                if (g % 5u == 0)
                    id = BlockId::Stone;
                else if (mossy && g % 3u != 0)
                    id = BlockId::MossyCobblestone;
                // The lower layers sit in the ground; the top only fills air.
                if (dy <= 0)
                    st.put(cx, cy, cz, id);
                else
                    st.putIfAir(cx, cy, cz, id);
            }
        }
    }
}

void treeCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    const int x = cx * 5 + static_cast<int>(h % 5u);
    const int z = cz * 5 + static_cast<int>((h / 5u) % 5u);
    // The test comes before the biome lookup, so far candidates cost no terrain queries. The reach
    // also covers the pillars (2) and foundries (3) started from here.
    if (!nearChunk(st, x, z, kTreeReach))
        return;
    // p is the cell's chance in percent: p < 70 puts a tree in about 70 of 100 Forest cells,
    // before the ground tests refuse some.
    const uint32_t p = h % 100u;
    switch (gen.biomeAt(x, z)) {
    case Biome::Plains:
        if (p < 4)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::Forest:
        if (p < 70)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::Mountains:
    case Biome::Meadow:
        if (p < 3)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::Snowy:
        if (p < 9)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::TevakCreek:
        if (p < 52 && !gen.tevakCreekChannelAt(x, z))
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::Taiga:
        if (p < 58)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::BirchForest:
        if (p < 66)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::Savanna:
        if (p < 6)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::Swamp:
        if (p < 24)
            stampTree(st, gen, x, z, gen.seed());
        return;
    case Biome::Jungle:
        if (p < 82)
            jungleTree(st, gen, x, z);
        return;
    case Biome::RudovovTrashHeap:
        if (p < 55)
            rubberTree(st, gen, x, z);
        return;
    case Biome::Ohio:
        if (p < 24)
            memePillar(st, gen, x, z);
        return;
    case Biome::Taiwan:
        if (p < 14)
            chipFoundry(st, gen, x, z);
        return;
    default:
        return;
    }
}

void shrubCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    const int x = cx * 9 + static_cast<int>((h >> 8) % 9u);
    const int z = cz * 9 + static_cast<int>((h >> 16) % 9u);
    if (!nearChunk(st, x, z, kShrubReach))
        return;
    const uint32_t q = h % 1000u;
    const Biome b = gen.biomeAt(x, z);
    // The bands are tested in order and the boulders come first. In Taiga, with a bush limit of
    // 60, rolls 0..25 are boulders and bushes keep 26..59; in Meadow only 26..29 are left for
    // them.
    if (q <= 25 && (b == Biome::Mountains || b == Biome::Snowy || b == Biome::Taiga || b == Biome::Meadow)) {
        // Above height 141 in the mountains the roll is spent without placing anything.
        if (!(b == Biome::Mountains && gen.terrainHeightAt(x, z) > 141))
            stampBoulder(st, gen, x, z, h);
        return;
    }
    if (q >= 940 && q <= 951 && mossyBiome(b)) {
        stampBoulder(st, gen, x, z, h);
        return;
    }
    // This band follows directly on the mossy boulders' 940..951 and covers 38 rolls in 1000.
    if (q >= 952 && q <= 989 && mossyBiome(b)) {
        const int H = gen.terrainHeightAt(x, z);
        if (columnPlaceable(gen, x, z, H))
            stump(st, x, z, H, b, h);
        return;
    }
    // A limit of 0 makes this false for every q, so biomes without bushes need no test of their
    // own.
    if (q < static_cast<uint32_t>(bushLimit(b))) {
        const int H = gen.terrainHeightAt(x, z);
        if (columnPlaceable(gen, x, z, H))
            bush(st, gen, x, z, H, b, h);
    }
}

} // namespace tevak2::decor
