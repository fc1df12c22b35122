/*
 * Builds a chunk column by column: first a school or open land with caves, floating islands and
 * trees, then the ceiling and its spires, and last the gate, so a later step may overwrite what an
 * earlier one placed. Islands, trees, spires and gates are drawn from hashes of grid cells. A
 * column finds the ones that reach it by scanning its own cell and the eight around it, so
 * neighbouring chunks agree without writing into one another.
 */
#include "world/gen/ThemedWorlds.h"

#include "world/Chunk.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/EndlessSchool.h"
#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

using gen::clampi;
using gen::floorDiv;
using gen::roundHalfAway;

namespace {

// Water fills a column up to and including this height, so ground at 51 is already dry and gets
// turf.
constexpr int kZodazedSea = 51;
constexpr int kZodazedCeiling = 151;
// One salt for each kind of feature keeps their draws apart where cell coordinates coincide.
// Changing a salt moves that feature in chunks generated afterwards.
constexpr uint32_t kSpireSalt = 0x1A7E47EDu;
constexpr uint32_t kIslandSalt = 0xF0BE5701u;
constexpr uint32_t kFourTreeSalt = 0x7EE4B10Eu;
constexpr uint32_t kGlowcapSalt = 0x61055EEDu;
constexpr uint32_t kLatteGateSalt = 0x1A77E6A7u;

float zodazedDistance(int x, int z, int cx, int cz)
{
    const float dx = static_cast<float>(x - cx);
    const float dz = static_cast<float>(z - cz);
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

// One column of the chunk being built.
struct ZodazedColumn {
    Chunk& chunk;
    int lx, lz;

    void put(int y, BlockId id, uint8_t state = 0) const
    {
        // Heights outside the world are dropped, so callers need not test each one.
        if (y < 0 || y > 255)
            return;
        chunk.setBlock(lx, y, lz, id);
        // A cell written over keeps no mark of what stood there: a fall's state is its direction.
        if (state != 0 || chunk.getBlockState(lx, y, lz) != 0)
            chunk.setBlockState(lx, y, lz, state);
    }
    // Both ends are included. A range that starts above its end writes nothing, which a fall
    // relies on when the ground reaches its source.
    void fill(int y0, int y1, BlockId id, uint8_t state = 0) const
    {
        for (int y = std::max(y0, 0); y <= std::min(y1, 255); ++y)
            put(y, id, state);
    }
    // Unlike put, this has no range test, so the caller checks the height first.
    BlockId at(int y) const { return chunk.getBlock(lx, y, lz); }
};

// Tests one point of a canopy shaped like a 4: an upright stem, a crossbar and a stroke on the
// negative side. l is half the stem's thickness: n = 5 gives 1.1, and a small n stops at 0.55.
bool WorldGen::zodazedFourCanopyContains(float along, float across, int row, int n, int height)
{
    if (height < row || row < -2 || n <= 0 || height <= 0)
        return false;
    const float l = std::max(0.22f * static_cast<float>(n), 0.55f);
    if (std::abs(across) > l)
        return false;
    if (std::abs(along) <= l)
        return true;
    const float fn = static_cast<float>(n);
    const int m = height / 3;
    // With n = 5 and height = 9, the stroke covers along -5 to -2.8 from row 3 up, and the bar
    // covers -5 to 5 in rows 2 to 4.
    if (along <= 2.0f * l - fn && row >= m)
        return along >= -fn;
    if (row >= m - 1 && row <= m + 1)
        return along >= -fn && along <= fn;
    return false;
}

// Picks the nearest gate from nine cells of 512 blocks. Each cell yields one, so in this mode the
// search succeeds; in any other mode it returns false and leaves the outputs untouched.
bool WorldGen::zodazedLatteGateNear(int x, int z, int& gateX, int& gateZ, int& gateY) const
{
    if (mode_ != GenMode::Zodazed)
        return false;
    const int ox = x >> 9;
    const int oz = z >> 9;
    bool found = false;
    int64_t best = 0;
    for (int cz = oz - 1; cz <= oz + 1; ++cz) {
        for (int cx = ox - 1; cx <= ox + 1; ++cx) {
            const uint32_t h = cellHash(cx, cz, kLatteGateSalt);
            int px = 512 * cx + 96 + static_cast<int>((h >> 4) % 320u);
            int pz = 512 * cz + 96 + static_cast<int>((h >> 14) % 320u);
            // The cell at the origin places its gate on a circle of radius 170 around the origin
            // instead. The remainder, in thousandths, covers one full turn in radians.
            if (cx == 0 && cz == 0) {
                const float a = static_cast<float>(h % 6283u) * 0.001f;
                px = roundHalfAway(170.0f * std::cos(a));
                pz = roundHalfAway(170.0f * std::sin(a));
            }
            int sx = 0;
            int sz = 0;
            // A gate that falls inside a school steps 120 blocks along x until it is clear, four
            // steps at most. The school centre written to sx and sz is not used.
            for (int moves = 0; moves < 4 && zodazedSchoolCenterAt(px, pz, sx, sz); ++moves)
                px += 120;
            const int64_t dx = px - x;
            const int64_t dz = pz - z;
            const int64_t d = dx * dx + dz * dz;
            // The strict comparison lets the first cell scanned win a tie.
            if (!found || d < best) {
                found = true;
                best = d;
                gateX = px;
                gateZ = pz;
            }
        }
    }
    // The lower bound keeps the platform above the sea at 51 even where the ground is under water.
    gateY = clampi(zodazedHeight(gateX, gateZ), 52, 116);
    return true;
}

void ThemedWorldGenerator::zodazed(Chunk& chunk) const
{
    const WorldGen& wg = wg_;
    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx;
            const int z = z0 + lz;
            const ZodazedColumn c{chunk, lx, lz};
            const int w = wg.terrainHeightAt(x, z);
            int sx = 0;
            int sz = 0;
            if (wg.zodazedSchoolCenterAt(x, z, sx, sz))
                school::buildColumn(chunk, lx, lz, x - sx, z - sz, w, wg.seed());
            else
                zodazedWilderness(c, x, z, w);
            // School columns get this pass too. It must follow the ground, because spires clear
            // the air above it before they are built.
            zodazedCeilingAndSpires(c, x, z);
        }
    }
    // Last, so that the gate can clear trees and spires off its platform.
    zodazedLatteGate(chunk, x0, z0);
}

void ThemedWorldGenerator::zodazedWilderness(const ZodazedColumn& c, int x, int z, int w) const
{
    const WorldGen& wg = wg_;
    c.put(0, BlockId::Bedrock);
    // Ground at 60 gives stone to 56, soil from 57 to 59 and turf at 60. Ground at 45 gives stone
    // to 41, soil from 42 to 45 and water from 46 to 51.
    for (int y = 1; y <= std::max(w, kZodazedSea); ++y) {
        if (y < w - 3)
            c.put(y, BlockId::ZodazedStone);
        else if (y < w)
            c.put(y, BlockId::ZodazedSoil);
        else if (y == w)
            c.put(y, w < kZodazedSea ? BlockId::ZodazedSoil : BlockId::ZodazedTurf);
        else
            c.put(y, BlockId::Water);
    }
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    // Caves stop three blocks short of the top, so the surface and the two blocks below it stay
    // whole and water above has a floor. Carving comes before the islands, which therefore stay
    // solid.
    for (int y = 5; y < w - 2; ++y)
        if (wg.cavernNoise_.sample(fx, 1.25f * static_cast<float>(y), fz) > 0.78f)
            c.put(y, BlockId::Air);

    // Floating islands and the falls they pour.
    const int icx = floorDiv(x, 96);
    const int icz = floorDiv(z, 96);
    for (int cz = icz - 1; cz <= icz + 1; ++cz) {
        for (int cx = icx - 1; cx <= icx + 1; ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kIslandSalt);
            // Centres lie 16 to 79 blocks into a cell of 96 and radii run from 9 to 20, so an
            // island can stick out by 4 blocks and the neighbouring cells must be scanned.
            const int ix = 96 * cx + 16 + static_cast<int>((h >> 3) & 63u);
            const int iz = 96 * cz + 16 + static_cast<int>((h >> 11) & 63u);
            const float r = static_cast<float>(9u + (h >> 25) % 12u);
            const int a = 96 + static_cast<int>((h >> 19) % 26u);
            const float d = zodazedDistance(x, z, ix, iz);
            if (d <= r) {
                // s falls from 1 at the centre to 0 at the rim. With r = 20 and a = 100 the centre
                // spans 82 to 103, while the rim is just soil at 99 under turf at 100.
                const float s = 1.0f - d / r;
                const int top = roundHalfAway(2.5f * s);
                const int depth = roundHalfAway(0.85f * s * s * r);
                for (int y = std::max(a - 1 - depth, 1); y <= std::min(a + top, 255); ++y)
                    c.put(y, y == a + top ? BlockId::ZodazedTurf
                                          : (y < a + top - 2 ? BlockId::ZodazedStone : BlockId::ZodazedSoil));
            }
            // One cell in three pours a fall, two blocks by two. It is written after the island
            // and cuts through its body up to a - 2. Over deep water it starts at 51, in place of
            // the top water block.
            if (h % 3u == 0) {
                const int fallX = ix + static_cast<int>((h >> 7) % 5u) - 2;
                const int fallZ = iz + static_cast<int>((h >> 15) % 5u) - 2;
                if (x >= fallX && x <= fallX + 1 && z >= fallZ && z <= fallZ + 1)
                    c.fill(std::max(w, 50) + 1, a - 2, BlockId::ZodazedFall);
            }
        }
    }

    if (w >= kZodazedSea)
        zodazedFourTrees(c, x, z);

    const int cap = w + 1;
    // About one column in 997. The test for air comes after water, trees and falls are placed, so
    // a glowcap replaces none of them.
    if (wg.cellHash(x, z, kGlowcapSalt) % 997u == 0 && cap <= 255 && c.at(cap) == BlockId::Air)
        c.put(cap, BlockId::ZodazedGlowcap);
}

void ThemedWorldGenerator::zodazedFourTrees(const ZodazedColumn& c, int x, int z) const
{
    const WorldGen& wg = wg_;
    const int tcx = floorDiv(x, 13);
    const int tcz = floorDiv(z, 13);
    for (int cz = tcz - 1; cz <= tcz + 1; ++cz) {
        for (int cx = tcx - 1; cx <= tcx + 1; ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kFourTreeSalt);
            // 62 of 100 hash remainders give a tree.
            if (h % 100u > 61u)
                continue;
            const int tx = 13 * cx + static_cast<int>((h >> 2) % 13u);
            const int tz = 13 * cz + static_cast<int>((h >> 7) % 13u);
            // Heights count from the ground at the trunk, not in this column, so all columns of a
            // tree agree on its levels even on a slope.
            const int g = wg.zodazedHeight(tx, tz);
            if (g <= 50)
                continue;
            const int s = static_cast<int>((h >> 12) % 27u);
            const bool wide = s > 13;
            const int tw = wide ? 2 : 1;
            if (x >= tx && x < tx + tw && z >= tz && z < tz + tw) {
                c.fill(g + 1, g + s + 16, BlockId::ZodazedBark, decor::naturalTreeMark);
                // About one tree in 23 has a sign as its second trunk block. Its state of 0 also
                // wipes the mark the trunk fill has just left there.
                if (x == tx && z == tz && (h >> 23) % 23u == 3u)
                    c.put(g + 2, BlockId::ZodazedSign);
            }
            const int n = 3 + static_cast<int>((h >> 17) % 3u);
            const float l = std::max(0.22f * static_cast<float>(n), 0.55f);
            float dx = static_cast<float>(x - tx);
            float dz = static_cast<float>(z - tz);
            // A trunk two blocks wide has its middle between blocks, so the canopy is centred half
            // a block further on.
            if (wide) {
                dx -= 0.5f;
                dz -= 0.5f;
            }
            const float reach = static_cast<float>(n) + 0.5f;
            if (std::abs(dx) > reach || std::abs(dz) > reach)
                continue;
            // Hashing the trunk's position, not the column's, turns the whole canopy the same way,
            // along x or along z.
            const bool swap = (wg.cellHash(tx, tz, 0) & 1u) != 0;
            const float along = swap ? dz : dx;
            const float across = swap ? dx : dz;
            if (std::abs(across) > l)
                continue;
            const float fn = static_cast<float>(n);
            const BlockId canopy = (h >> 20) % 5u == 0 ? BlockId::ZodazedGlowcap : BlockId::ZodazedCanopy;
            // The lowest canopy row is g + s + 14 and the trunk ends at g + s + 16, so the stem
            // takes over the top three trunk blocks and no gap appears.
            for (int k = -6; k <= n - 1; ++k) {
                const int y = g + s + 20 + k;
                if (y <= g || y > 255)
                    continue;
                // For a narrow trunk with n = 4, l is 0.88: the stem is one block wide, the bar
                // runs from -4 to 4, and the stroke covers -4 and -3.
                const bool stem = std::abs(along) <= l;
                const bool bar = k >= -3 && k <= -1 && along >= -fn && along <= fn;
                const bool stroke = k >= -2 && along >= -fn && along <= 2.0f * l - fn;
                if (stem || bar || stroke)
                    c.put(y, canopy, decor::naturalTreeMark);
            }
        }
    }
}

void ThemedWorldGenerator::zodazedCeilingAndSpires(const ZodazedColumn& c, int x, int z) const
{
    const WorldGen& wg = wg_;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    // A noise sample of 0.4 gives a dip of 2, so the ceiling starts at 149 there.
    const int dip = roundHalfAway(5.0f * wg.detailNoise_.sample(0.8f * fx, 0.8f * fz));
    c.fill(kZodazedCeiling - dip, 255, BlockId::ZodazedStone);
    if (wg.biomeAt(x, z) == Biome::EndlessSchool)
        return;

    const int scx = floorDiv(x, 112);
    const int scz = floorDiv(z, 112);
    const int g = wg.zodazedHeight(x, z);
    for (int cz = scz - 1; cz <= scz + 1; ++cz) {
        for (int cx = scx - 1; cx <= scx + 1; ++cx) {
            const uint32_t h = wg.cellHash(cx, cz, kSpireSalt);
            if (h % 100u > 79u)
                continue;
            // Centres lie 24 to 87 blocks into the cell and a spire reaches at most 25.5, just
            // past the cell's edge.
            const int X = 112 * cx + 24 + static_cast<int>((h >> 8) & 63u);
            const int Z = 112 * cz + 24 + static_cast<int>((h >> 16) & 63u);
            const float K = static_cast<float>(15u + (h >> 24) % 10u);
            const float d = zodazedDistance(x, z, X, Z);
            // The centre's biome decides for the whole spire, so it is not cut into a partial cone
            // by its own position.
            if (d > K + 1.5f || wg.biomeAt(X, Z) == Biome::EndlessSchool)
                continue;
            const int G = std::max(wg.zodazedHeight(X, Z), kZodazedSea);
            // Clears land features and the ceiling's lowest blocks first; the cones and the fall
            // are then set into the gap.
            if (g <= 154)
                c.fill(g + 1, 155, BlockId::Air);
            const int t = 16 + static_cast<int>((h >> 12) % 9u);
            for (int y = g + 1; y <= G + t; ++y) {
                // The radius shrinks from 2 + K at G to 2 at the tip. Where the ground lies below
                // G the ratio would exceed 1, so the clamp keeps the foot from widening further.
                const float f = std::clamp(static_cast<float>(G + t - y) / static_cast<float>(t), 0.0f, 1.0f);
                if (d <= 2.0f + K * f)
                    c.put(y, BlockId::ZodazedStone);
            }
            const int u = 20 + static_cast<int>((h >> 4) % 13u);
            // Length and start share one draw, so their sum is 156 and the hanging cone ends at
            // 155: a draw of 5 gives 25 rows from 131.
            const int hangTop = 136 - static_cast<int>((h >> 4) % 13u);
            for (int i = 0; i < u && hangTop + i <= 155; ++i)
                if (d <= 2.0f + K * static_cast<float>(i) / static_cast<float>(u))
                    c.put(hangTop + i, BlockId::ZodazedStone);
            // Written after both cones, so the fall runs through their cores. The state comes from
            // the spire's hash and is the same in each of its columns.
            if (d <= 1.5f && G <= 154)
                c.fill(G + 1, 155, BlockId::ZodazedFall, static_cast<uint8_t>((h >> 3) & 1u));
        }
    }
}

void ThemedWorldGenerator::zodazedLatteGate(Chunk& chunk, int x0, int z0) const
{
    const WorldGen& wg = wg_;
    int gx = 0;
    int gz = 0;
    int gy = 0;
    // The chunk's middle stands for all its columns, so the search runs once per chunk.
    if (!wg.zodazedLatteGateNear(x0 + 8, z0 + 8, gx, gz, gy))
        return;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = x0 + lx;
            const int z = z0 + lz;
            const float e = zodazedDistance(x, z, gx, gz);
            if (e > 11.5f)
                continue;
            const ZodazedColumn c{chunk, lx, lz};
            const int dx = x - gx;
            const int dz = z - gz;
            const int g = wg.zodazedHeight(x, z);
            c.fill(gy + 1, std::min(gy, 128) + 16, BlockId::Air);
            // The platform is at least four blocks thick and reaches down to lower ground: gy = 60
            // over ground at 50 fills 50 to 60.
            for (int y = std::min(gy - 3, g); y <= gy; ++y) {
                BlockId b = BlockId::EspressoStone;
                if (y == gy) {
                    if (e > 9.5f)
                        b = BlockId::CaramelSand;
                    else
                        b = ((dx + dz) & 1) != 0 ? BlockId::LatteWhippedCream : BlockId::LatteStrawberryFoam;
                }
                c.put(y, b);
            }
            // The frame is six wide and seven high around an opening of four by five.
            if (dz == 0 && dx >= -3 && dx <= 2) {
                c.put(gy + 1, BlockId::EspressoStone);
                c.put(gy + 7, BlockId::EspressoStone);
                c.fill(gy + 2, gy + 6, dx == -3 || dx == 2 ? BlockId::EspressoStone : BlockId::CirrusPortal);
            }
            // The posts stand at equal distances from the frame, whose middle lies at -0.5.
            if (dz == 0 && (dx == 5 || dx == -6)) {
                c.fill(gy + 1, gy + 4, BlockId::BiscottiLog);
                c.put(gy + 5, BlockId::FluorescentLight);
            }
            // The fall ends nine clear blocks above the platform, and the height test ensures it
            // has at least one block.
            if (dx == 0 && dz == 3 && gy <= 133)
                c.fill(gy + 10, 143, BlockId::ZodazedFall, 1);
            if (dx == -1 && dz == 2)
                c.put(gy + 1, BlockId::ZodazedSign);
        }
    }
}

} // namespace tevak2
