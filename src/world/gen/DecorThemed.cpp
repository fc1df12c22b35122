/*
 * Builds the themed set pieces of single biomes: hairdryers, a roadside store, meme pillars and
 * chip foundries. The two cell functions turn a cell hash into a chance and a position, while
 * memePillar and chipFoundry get their column from the tree pass. Heights and biomes are asked of
 * WorldGen and not read from blocks, so chunks that share an object agree on its place and level.
 * Ground that must be replaced is written with put; parts that should yield to existing blocks use
 * putIfAir.
 */
#include "world/gen/DecorPasses.h"

#include "world/structures/Structures.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2::decor {
namespace {

constexpr uint32_t kHairdryerSalt = 0xA17D2E2u;
constexpr uint32_t kMemePillarSalt = 0xA10u;
constexpr uint32_t kRoadsideStoreSalt = 0x48765431u;

// A column along the hairdryer's axis: k steps forward, side -1/0/+1 across it.
struct HairdryerAxis {
    int x, z;
    bool alongX;
    int forward;

    // With alongX set, forward = -1 and x = 100, step k = 4 lies at x = 96, and side moves along z
    // instead.
    int colX(int k, int side) const { return alongX ? x + forward * k : x + side; }
    int colZ(int k, int side) const { return alongX ? z + side : z + forward * k; }
};

void stampHairdryer(Stamper& st, const WorldGen& gen, int x, int z, uint32_t seed)
{
    if (gen.biomeAt(x, z) != Biome::HairdryerFields || Structures::nearSurfaceStructure(gen, x, z, 5))
        return;
    // Bit 0 picks the axis and bit 1 the direction, which gives four orientations.
    const uint32_t e = cellHash(seed ^ kHairdryerSalt, x, z);
    const HairdryerAxis a{x, z, (e & 1u) != 0, (e & 2u) != 0 ? 1 : -1};

    // The nine footprint columns: A(-2)..A(4) and both sides of A(-2).
    int top = -1000;
    int low = 1000;
    // Besides testing the biome, each call widens the top..low range, so the slope test below is
    // valid only after all nine columns have been visited.
    auto footprint = [&](int k, int side) {
        const int cx = a.colX(k, side);
        const int cz = a.colZ(k, side);
        if (gen.biomeAt(cx, cz) != Biome::HairdryerFields)
            return false;
        const int h = gen.terrainHeightAt(cx, cz);
        top = std::max(top, h);
        low = std::min(low, h);
        return true;
    };
    for (int k = -2; k <= 4; ++k)
        if (!footprint(k, 0))
            return;
    if (!footprint(-2, 1) || !footprint(-2, -1))
        return;
    // The highest part sits at top + 5, so a limit of 250 keeps it within y 255. Ground that
    // differs by more than one block is refused.
    if (top > 250 || top - low > 1)
        return;

    // The base starts at the highest ground level of the footprint. A base column one block lower
    // has air there and is filled with metal; one at full height keeps its ground block.
    const int w = top;
    auto put = [&](int k, int side, int y, BlockId id) { st.putIfAir(a.colX(k, side), y, a.colZ(k, side), id); };
    put(-1, 0, w, BlockId::SheetMetal);
    put(-1, 0, w + 1, BlockId::SheetMetal);
    put(-1, 0, w + 2, BlockId::Plaster);
    put(-1, 0, w + 3, BlockId::Plaster);
    put(-2, 0, w, BlockId::SheetMetal);
    put(-2, 0, w + 1, BlockId::Pipe);
    for (int k = -2; k <= 2; ++k)
        put(k, 0, w + 4, BlockId::SheetMetal);
    for (int k = -1; k <= 1; ++k)
        put(k, 0, w + 5, BlockId::Plaster);
    put(-2, 1, w + 4, BlockId::Glass);
    put(-2, -1, w + 4, BlockId::Glass);
    put(-2, 0, w + 5, BlockId::Magma);
    put(3, 0, w + 4, BlockId::Pipe);
    put(4, 0, w + 4, BlockId::Faucet);
}

} // namespace

void hairdryerCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    if (h % 100u >= 58u)
        return;
    stampHairdryer(st, gen, cx * 13 + static_cast<int>((h >> 8) % 13u), cz * 13 + static_cast<int>((h >> 16) % 13u),
                   gen.seed());
}

void roadsideStoreCell(Stamper& st, const WorldGen& gen, int cx, int cz, uint32_t h)
{
    if (h % 5u != 0)
        return;
    // The offset is 96..927 and the store reaches 11 blocks along x and 6 along z, so it stays
    // inside its 1024-block cell and cannot meet the store of another.
    const int x = cx * 1024 + 96 + static_cast<int>(h % 832u);
    const int z = cz * 1024 + 96 + static_cast<int>((h >> 11) % 832u);
    if (gen.biomeAt(x, z) != Biome::PurpleIce)
        return;
    // The centre's height sets the level of the whole floor; slopes inside the building are
    // cleared up to H + 5, and the roof lies at H + 6.
    const int H = gen.terrainHeightAt(x, z);

    for (int xx = x - 11; xx <= x + 11; ++xx) {
        for (int zz = z - 6; zz <= z + 6; ++zz) {
            st.put(xx, H, zz, BlockId::StoneBricks);
            st.put(xx, H + 6, zz, BlockId::StoneBricks);
            const bool outline = zz == z - 6 || zz == z + 6 || xx == x - 11 || xx == x + 11;
            if (!outline) {
                for (int y = H + 1; y <= H + 5; ++y)
                    st.put(xx, y, zz, BlockId::Air);
                continue;
            }
            const BlockId base = xx >= x ? BlockId::Plaster : BlockId::Bricks;
            // Odd x + z gives glass, so windows and wall alternate along each side.
            const bool window = ((xx + zz) & 1) != 0;
            st.put(xx, H + 1, zz, base);
            for (int y = H + 2; y <= H + 4; ++y)
                st.put(xx, y, zz, window ? BlockId::Glass : base);
            st.put(xx, H + 5, zz, xx < x ? BlockId::RedPlaster : BlockId::LavenderBricks);
        }
    }
    // The doorway, three wide and three high, is cut after the walls, which would otherwise close
    // it again.
    for (int xx = x - 1; xx <= x + 1; ++xx)
        for (int y = H + 1; y <= H + 3; ++y)
            st.put(xx, y, z - 6, BlockId::Air);
    for (int xx = x - 3; xx <= x + 3; ++xx)
        st.put(xx, H + 2, z + 5, BlockId::GrocerTacoSign);
    // Left empty: the loot of a stamped chest is rolled when it is first opened.
    st.put(x - 7, H + 1, z + 3, BlockId::Chest);
    // The furniture has to follow the loop above, which clears the interior to air.
    st.put(x + 7, H + 1, z + 3, BlockId::Furnace);
}

void memePillar(Stamper& st, const WorldGen& gen, int x, int z)
{
    if (gen.biomeAt(x, z) != Biome::Ohio)
        return;
    const uint32_t g = cellHash(gen.seed() ^ kMemePillarSalt, x, z);
    const int H = gen.terrainHeightAt(x, z);
    // The pillar is 1..3 blocks high.
    const int height = static_cast<int>(g % 3u) + 1;
    for (int i = 1; i <= height; ++i)
        st.putIfAir(x, H + i, z, BlockId::CursedMemeBlock);
    const int loose = static_cast<int>((g >> 8) % 3u) + 1;
    for (int i = 0; i < loose; ++i) {
        // Offsets are -2..2 on both axes, and each loose block stands on the ground of its own
        // column. One that falls on the pillar's column finds H + 1 taken and adds nothing.
        const int lx = x + static_cast<int>((g >> (5 * i)) % 5u) - 2;
        const int lz = z + static_cast<int>((g >> (5 * i + 3)) % 5u) - 2;
        if (gen.biomeAt(lx, lz) == Biome::Ohio)
            st.putIfAir(lx, gen.terrainHeightAt(lx, lz) + 1, lz, BlockId::CursedMemeBlock);
    }
}

void chipFoundry(Stamper& st, const WorldGen& gen, int x, int z)
{
    const int H = gen.terrainHeightAt(x, z);
    // The biome is not tested here; the caller has to do that. The slab replaces the ground at the
    // centre's height, and the chimneys, 4 blocks high around a middle one of 5, fill air only.
    for (int dx = -3; dx <= 3; ++dx)
        for (int dz = -2; dz <= 2; ++dz)
            st.put(x + dx, H, z + dz, BlockId::FABCOFoundry);
    constexpr int kChimneys[6][2] = {{-2, -1}, {0, -1}, {2, -1}, {-2, 1}, {0, 1}, {2, 1}};
    for (const auto& c : kChimneys)
        for (int y = H + 1; y <= H + 4; ++y)
            st.putIfAir(x + c[0], y, z + c[1], BlockId::FABCOFoundry);
    for (int y = H + 1; y <= H + 5; ++y)
        st.putIfAir(x, y, z, BlockId::FABCOFoundry);
}

} // namespace tevak2::decor
