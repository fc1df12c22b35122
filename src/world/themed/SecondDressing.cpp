/*
 * Dresses a chunk in three passes: zone blocks on the ground, then terrain features, then
 * landmarks, with later passes overwriting earlier ones. A structure may span several chunks, so
 * each chunk stamps the whole of every nearby site and ChunkPut drops the cells outside it. The
 * pieces meet at the borders because sites, heights and variants come from the seed and world
 * coordinates. A choice that depended on the current chunk would break structures apart.
 */
#include "world/themed/SecondContent.h"

#include "block/BlockId.h"
#include "world/Chunk.h"
#include "world/themed/SecondPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

namespace {

using B = BlockId;
using namespace SecondPlacement;

// Writes in world coordinates, clipped to the chunk being dressed.
struct ChunkPut {
    Chunk& chunk;
    // World coordinates of the chunk's lowest corner; chunk -1 has base -16, so world x -3 becomes
    // local 13.
    int baseX;
    int baseZ;

    void operator()(int x, int y, int z, BlockId b) const
    {
        const int lx = x - baseX;
        const int lz = z - baseZ;
        if (lx >= 0 && lx <= 15 && lz >= 0 && lz <= 15)
            chunk.setBlock(lx, y, lz, b);
    }
};

// A round island with a flat top and a belly that thins toward the rim. The radius must be above
// 0, as it is a divisor.
void islandFill(const ChunkPut& put, int cx, int cz, int radius, int top)
{
    const int r2 = radius * radius;
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dz = -radius; dz <= radius; ++dz) {
            const int d2 = dx * dx + dz * dz;
            if (d2 > r2)
                continue;
            const float frac = 4.0f * std::sqrt(static_cast<float>(d2)) / static_cast<float>(radius);
            // The depth falls from 5 at the centre to 1 at the rim. Both ends of the loop below
            // count, so that is 6 blocks down to 2; with radius 12, a cell 6 out has depth 3 and
            // gets 4 blocks.
            const int depth = std::max(1, 5 - static_cast<int>(frac));
            for (int y = top - depth; y <= top; ++y)
                put(cx + dx, y, cz + dz, B::SecondStone);
        }
}

// Every cell of a disc (d² in [lo, hi]) at one height.
void discLayer(const ChunkPut& put, int fx, int fz, int y, int lo, int hi, BlockId b)
{
    // Finds the whole-number root of hi by counting, so the square scanned just holds the disc: 49
    // gives 7. A lo above 0 leaves a ring.
    int reach = 0;
    while ((reach + 1) * (reach + 1) <= hi)
        ++reach;
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dz = -reach; dz <= reach; ++dz) {
            const int d2 = dx * dx + dz * dz;
            if (d2 >= lo && d2 <= hi)
                put(fx + dx, y, fz + dz, b);
        }
}

// hx and hz are half sizes around the centre: 1 and 10 cover 3 by 21 cells.
void squareLayer(const ChunkPut& put, int fx, int fz, int y, int hx, int hz, BlockId b)
{
    for (int dx = -hx; dx <= hx; ++dx)
        for (int dz = -hz; dz <= hz; ++dz)
            put(fx + dx, y, fz + dz, b);
}

void squareBorder(const ChunkPut& put, int fx, int fz, int y, int half, BlockId b)
{
    for (int dx = -half; dx <= half; ++dx)
        for (int dz = -half; dz <= half; ++dz)
            if (std::abs(dx) == half || std::abs(dz) == half)
                put(fx + dx, y, fz + dz, b);
}

void columnOf(const ChunkPut& put, int x, int z, int y0, int y1, BlockId b)
{
    // Both ends are included, and nothing is written when y1 lies below y0.
    for (int y = y0; y <= y1; ++y)
        put(x, y, z, b);
}

void obsidianArch(const ChunkPut& put, uint32_t seed, int fx, int fz, int F)
{
    const uint32_t h = cellHash(seed, 0, fx, fz);
    // The direction comes from the arch's centre, so all chunks it crosses turn it the same way.
    const bool alongX = ((h ^ (h >> 16)) & 1u) != 0;
    for (int w = -7; w <= 7; ++w) {
        // A flattened half circle: n is 4 in the middle, 2 at w = 6 and 0 at w = 7. The crown
        // therefore sits at F + 8, and the two outer cells on each side are filled down to F as
        // legs.
        const int n = static_cast<int>(0.6f * std::sqrt(static_cast<float>(49 - w * w)));
        const int x = alongX ? fx + w : fx;
        const int z = alongX ? fz : fz + w;
        if (std::abs(w) >= 6)
            columnOf(put, x, z, F, F + 4 + n, B::Obsidian);
        else
            put(x, F + 4 + n, z, B::Obsidian);
    }
}

void spiralTower(const ChunkPut& put, int fx, int fz, int F)
{
    for (int l = 0; l < 24; ++l) {
        // Whole-number division widens the radius by 1 every 3 blocks, up to 7, and l / 5 lifts
        // the spiral by at most 4. The 24 blocks make a little over two turns; the first three
        // share the centre cell.
        const float r = static_cast<float>(l / 3);
        const float a = 0.62f * static_cast<float>(l);
        put(fx + static_cast<int>(r * std::cos(a)), F + l / 5, fz + static_cast<int>(r * std::sin(a)), B::SecondStone);
    }
}

void stampFeature(const ChunkPut& put, uint32_t seed, int kind, int fx, int fz)
{
    if (kind < 0 || kind >= kFeatureKinds)
        return;
    // The base height, 58 to 70, is hashed from the site and kind, not from the ground below, so
    // each chunk the feature crosses gets the same value.
    const int F = 58 + static_cast<int>(siteHash(seed, kFeatureLevelSalt, fx, fz, kind) % 13u);
    switch (kind) {
    case 0: islandFill(put, fx, fz, 12, F); break;
    case 1:
        // Five small islands about 9.8 blocks apart, just under two radii, so neighbours touch.
        // Odd ones sit a block higher; the bit test also works for -1.
        for (int i = -2; i <= 2; ++i)
            islandFill(put, fx + 9 * i, fz + 4 * i, 5, (i & 1) != 0 ? F + 1 : F);
        break;
    case 2:
        // All six columns end at F - 10, and their tops rise toward the middle, giving lengths of
        // 6, 8 and 10.
        columnOf(put, fx - 5, fz - 2, F - 10, F - 5, B::SecondStone);
        columnOf(put, fx + 5, fz + 2, F - 10, F - 5, B::SecondStone);
        columnOf(put, fx - 3, fz - 1, F - 10, F - 3, B::SecondStone);
        columnOf(put, fx + 3, fz + 1, F - 10, F - 3, B::SecondStone);
        columnOf(put, fx - 1, fz, F - 10, F - 1, B::SecondStone);
        columnOf(put, fx + 1, fz, F - 10, F - 1, B::SecondStone);
        break;
    case 3:
        for (int i = -8; i <= 8; ++i) {
            put(fx + i, F, fz, B::SecondStone);
            if (i % 4 == 0)
                put(fx + i, F + 1, fz, B::SecondStone);
        }
        break;
    case 4: obsidianArch(put, seed, fx, fz, F); break;
    case 5:
        for (int y = F - 2; y <= F + 5; ++y)
            discLayer(put, fx, fz, y, 0, 4, y == F + 5 ? B::Lumenite : B::SecondStone);
        break;
    case 6:
        // A diamond centred on F + 2 and cut by the loop limits: 11 wide at F + 2, 9 at F and 7 at
        // F + 5.
        for (int y = F; y <= F + 5; ++y)
            for (int dx = -5; dx <= 5; ++dx)
                if (std::abs(dx) + std::abs(y - (F + 2)) <= 6)
                    put(fx + dx, y, fz, B::Glass);
        break;
    case 7:
        for (int i = -8; i <= 8; ++i)
            put(fx + i, F, fz + i / 3, (i & 1) != 0 ? B::BlockOfLapisLazuli : B::SecondStone);
        break;
    case 8:
        for (int i = -7; i <= 7; ++i)
            put(fx + i, F, fz - i / 2, i % 3 == 0 ? B::BlockOfGold : B::SecondStone);
        break;
    case 9: discLayer(put, fx, fz, F, 0, 16, B::LevitationBlock); break;
    case 10: discLayer(put, fx, fz, F, 25, 49, B::Gravel); break;
    case 11:
        discLayer(put, fx, fz, F, 16, 36, B::Bedrock);
        // Must follow the ring: the cleared 7 by 7 square also removes the ring's cells at its
        // corners, where 9 + 9 = 18 lies within 16 to 36.
        squareLayer(put, fx, fz, F, 3, 3, B::Air);
        break;
    case 12: squareLayer(put, fx, fz, F, 1, 10, B::SecondStone); break;
    case 13:
        // The trail runs one way only, so its last island ends 37 blocks from the site, the
        // longest reach of the features here. The search margin in generateChunk has to cover it.
        for (int v = 0; v < 8; ++v)
            islandFill(put, fx + 5 * v, fz + 3 * v, 2, F + v % 3);
        break;
    case 14:
        discLayer(put, fx, fz, F, 49, 81, B::Lumenite);
        put(fx, F + 1, fz, B::Chest);
        break;
    case 15: discLayer(put, fx, fz, F, 0, 9, B::Water); break;
    case 16: discLayer(put, fx, fz, F, 0, 4, B::Lava); break;
    case 17: discLayer(put, fx, fz, F, 0, 25, B::PurpleIce); break;
    case 18:
        // The bands follow world height, not the pole's foot: from F = 58, wool lands at 60 and
        // 63.
        for (int y = F; y <= F + 7; ++y)
            put(fx, y, fz, y % 3 == 0 ? B::Wool : B::Fence);
        break;
    case 19:
        columnOf(put, fx, fz, F, F + 10, B::Bedrock);
        columnOf(put, fx + 1, fz, F, F + 10, B::SecondStone);
        break;
    case 20: spiralTower(put, fx, fz, F); break;
    case 21:
        discLayer(put, fx, fz, F, 9, 25, B::Glass);
        squareLayer(put, fx, fz, F + 1, 2, 2, B::Air);
        break;
    case 22:
        squareLayer(put, fx, fz, F, 3, 3, B::SecondStone);
        // Written after the floor, so the frame replaces its outer row.
        squareBorder(put, fx, fz, F, 3, B::SecondPortalFrame);
        break;
    case 23:
        discLayer(put, fx, fz, F, 9, 25, B::Water);
        put(fx, F + 1, fz, B::Lumenite);
        break;
    case 24:
        squareLayer(put, fx, fz, F, 3, 3, B::Glass);
        squareBorder(put, fx, fz, F + 1, 3, B::Glass);
        put(fx, F + 2, fz, B::Lumenite);
        break;
    default: break;
    }
}

// The surface change of each zone: on top (y + 1) or in place (y).
struct ZoneDressing {
    BlockId block;
    bool onTop;
};

// Indexed by Zone, so the rows must keep the enum's order. Air in place, for VoidFogBasins, means
// the ground block is removed.
const ZoneDressing kZoneDressing[15] = {
    {B::Flower, true},           {B::JadeCrystal, true},        {B::Obsidian, true},       {B::Glass, false},
    {B::BlockOfLapisLazuli, false}, {B::BlockOfGold, false},    {B::Lumenite, true},       {B::LevitationBlock, false},
    {B::Air, false},             {B::Gravel, false},            {B::PurpleIce, false},     {B::Bedrock, true},
    {B::Wool, true},             {B::Water, false},             {B::Lava, false},
};

void dressSurface(const ChunkPut& put, uint32_t seed)
{
    for (int lx = 0; lx < 16; ++lx)
        for (int lz = 0; lz < 16; ++lz) {
            // Looks down from 120 for the top block; ground above that is not seen, and a column
            // that is empty down to 1 is left alone. This has to run before the stamps, or it
            // would dress them as ground.
            int y = 120;
            while (y >= 1 && put.chunk.getBlock(lx, y, lz) == B::Air)
                --y;
            if (y < 1)
                continue;
            const int x = put.baseX + lx;
            const int z = put.baseZ + lz;
            const uint32_t full = siteHash(seed, 0xD1A510u, x, z, y);
            // Remainders 0 to 17 go on, so about 18 of 100 columns are dressed.
            if (full % 100u > 17u)
                continue;
            const SecondContent::Zone zone = SecondContent::zoneAt(seed, x, z);
            const ZoneDressing& d = kZoneDressing[zone];
            if (zone == SecondContent::ObsidianNeedleFields)
                columnOf(put, x, z, y + 1, y + 2 + static_cast<int>(full % 6u), d.block);
            else if (zone == SecondContent::VoidFogBasins) {
                // Since 4 divides 100, this keeps remainders 0, 4, 8, 12 and 16 of those let
                // through above, so about 5 of 100 columns lose their top block.
                if ((full & 3u) == 0)
                    put(x, y, z, d.block);
            } else
                put(x, d.onTop ? y + 1 : y, z, d.block);
        }
}

// Indexed by landmark kind; the shell uses it for the floor's rim, the wall tops and the pillars.
constexpr BlockId landmarkAccent[kLandmarkKinds] = {
    B::Glass,          B::Flower,      B::Gravel,       B::Bookshelf,   B::Glass,          B::Obsidian,    B::Lumenite,
    B::SecondPortalFrame, B::Planks,   B::Lumenite,     B::Fence,       B::JadeCrystal,    B::BlockOfGold, B::PurpleIce,
    B::Lumenite,       B::Water,       B::Cobblestone,  B::Bookshelf,   B::Bookshelf,      B::BlockOfGold,
};

void landmarkShell(const ChunkPut& put, const LandmarkSite& l, int S, BlockId A)
{
    const int L = l.level;
    // Kinds 5 and 16 stay open at the sides.
    const bool walls = l.kind != 5 && l.kind != 16;
    for (int dx = -S; dx <= S; ++dx)
        for (int dz = -S; dz <= S; ++dz) {
            const bool border = std::abs(dx) == S || std::abs(dz) == S;
            const int x = l.x + dx;
            const int z = l.z + dz;
            // Kind 15 has water as its accent, so its floor keeps a stone rim.
            put(x, L, z, border && l.kind != 15 ? A : B::SecondStone);
            if (border && walls) {
                columnOf(put, x, z, L + 1, L + 3, B::SecondStone);
                put(x, L + 4, z, A);
            }
        }
    // Pillars start 2 cells inside the wall and repeat every 6. A half size of 11 puts them at -9,
    // -3, 3 and 9, while 16 gives -14, -8, -2, 4 and 10, which is not symmetric.
    for (int px = l.x - S + 2; px <= l.x + S - 2; px += 6)
        for (int pz = l.z - S + 2; pz <= l.z + S - 2; pz += 6) {
            columnOf(put, px, pz, L + 1, L + 4, A);
            put(px, L + 5, pz, B::Lumenite);
        }
}

void bookshelfColumns(const ChunkPut& put, const LandmarkSite& l)
{
    // A grid of 25 columns on even offsets; the shell's pillars for these kinds stand on odd ones,
    // so the two never meet.
    for (int dx = -8; dx <= 8; dx += 4)
        for (int dz = -8; dz <= 8; dz += 4)
            columnOf(put, l.x + dx, l.z + dz, l.level + 1, l.level + 3, B::Bookshelf);
}

// Runs after landmarkShell and overwrites it where they overlap: the pool of kind 15, for one,
// replaces the foot of the pillars at 3, 3.
void landmarkFurniture(const ChunkPut& put, const LandmarkSite& l)
{
    const int L = l.level;
    switch (l.kind) {
    case 1: discLayer(put, l.x, l.z, L + 1, 0, 16, B::Flower); break;
    case 3:
    case 18: bookshelfColumns(put, l); break;
    case 7:
        squareBorder(put, l.x, l.z, L + 1, 3, B::SecondPortalFrame);
        squareLayer(put, l.x, l.z, L + 1, 2, 2, B::Air);
        break;
    case 12:
        for (int dx = -5; dx <= 5; ++dx)
            for (int dz = -5; dz <= 5; ++dz)
                if (((dx + dz) & 1) == 0)
                    put(l.x + dx, L + 1, l.z + dz, B::BlockOfGold);
        break;
    case 14: discLayer(put, l.x, l.z, L + 1, 36, 64, B::Lumenite); break;
    case 15:
        discLayer(put, l.x, l.z, L + 1, 0, 25, B::Water);
        put(l.x, L + 1, l.z, B::Lumenite);
        break;
    // The strip runs 18 cells each way, past the floor's 11, which works because this kind has no
    // walls.
    case 16: squareLayer(put, l.x, l.z, L + 1, 1, 18, B::Gravel); break;
    case 19: squareBorder(put, l.x, l.z, L + 5, 9, B::BlockOfLapisLazuli); break;
    default: break;
    }
}

void stampLandmark(const ChunkPut& put, const LandmarkSite& l)
{
    const BlockId A = landmarkAccent[l.kind];
    // The island's top lies one below the floor and reaches past its corners: 11 cells out
    // diagonally is about 15.6, within 17, and 16 is about 22.6, within 24.
    islandFill(put, l.x, l.z, l.kind == 19 ? 24 : 17, l.level - 1);
    landmarkShell(put, l, l.kind == 19 ? 16 : 11, A);
    landmarkFurniture(put, l);
    // Chests go last, since furniture would bury them: kind 16 has its chest in the middle of the
    // gravel strip.
    const LandmarkChests chests = landmarkChests(l.kind);
    for (int i = 0; i < chests.count; ++i)
        put(l.x + chests.offsets[i][0], l.level + chests.offsets[i][1], l.z + chests.offsets[i][2], B::Chest);
}

} // namespace

void SecondContent::generateChunk(Chunk& chunk, uint32_t seed)
{
    const ChunkPos pos = chunk.pos();
    const ChunkPut put{chunk, 16 * pos.x, 16 * pos.z};
    dressSurface(put, seed);
    // Visits the grid cells touching the chunk and a margin of about 96 blocks around it. A
    // feature reaching beyond the margin would be cut off at a chunk border. The fixed order of
    // cells also makes overlapping features win the same way in all chunks.
    for (int cz = floorDivSecond(put.baseZ - 96, kFeatureGrid); cz <= floorDivSecond(put.baseZ + 112, kFeatureGrid); ++cz)
        for (int cx = floorDivSecond(put.baseX - 96, kFeatureGrid); cx <= floorDivSecond(put.baseX + 112, kFeatureGrid);
             ++cx) {
            const FeatureSite f = featureSite(seed, cx, cz);
            stampFeature(put, seed, f.kind, f.x, f.z);
        }
    // Landmarks reach at most 24 blocks from their centre, so a margin of 80 is enough. Coming
    // last, they replace any feature in their way.
    for (int cz = floorDivSecond(put.baseZ - 80, kLandmarkGrid); cz <= floorDivSecond(put.baseZ + 96, kLandmarkGrid);
         ++cz)
        for (int cx = floorDivSecond(put.baseX - 80, kLandmarkGrid);
             cx <= floorDivSecond(put.baseX + 96, kLandmarkGrid); ++cx)
            stampLandmark(put, landmarkSite(seed, cx, cz));
}

} // namespace tevak2
