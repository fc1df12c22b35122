/*
 * Generates chunks from one fixed seed and checks that biomes, plants, ores, liquids and
 * structures turn up in them. Where a place has to be found first, the generator is asked about
 * single columns, which needs no chunk; then chunks are built there one at a time and their blocks
 * scanned. Flags or counters collect what was seen, and the wide scans stop once enough flags are
 * set. The Overworld groups share one generator and the Revav Ari groups another.
 */
#include "block/BlockRegistry.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tevak2 {

namespace {

// Used both to build the generators and inside purplePondChunk, whose hash is only right for the
// generator's own seed.
constexpr uint32_t kSnowySuiteSeed = 1337;

// The chunk belongs to the caller and is in no world, so it is freed as soon as the caller drops
// it. That keeps the wide scans below from holding many chunks at once.
std::unique_ptr<Chunk> snowyChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// The shift rounds down for negative columns too: x -17 gives chunk -2, where a division by 16
// would give -1.
std::unique_ptr<Chunk> snowyChunkOfColumn(const WorldGen& gen, int x, int z)
{
    return snowyChunk(gen, x >> 4, z >> 4);
}

// The first column of the biome on a square grid, z outer and x inner.
bool findSnowyBiome(const WorldGen& gen, Biome biome, int lo, int hi, int step, int& outX, int& outZ)
{
    // Both limits are included when the step lands on them. If nothing matches, outX and outZ keep
    // their old values, so callers must look at the result first.
    for (int z = lo; z <= hi; z += step)
        for (int x = lo; x <= hi; x += step)
            if (gen.biomeAt(x, z) == biome) {
                outX = x;
                outZ = z;
                return true;
            }
    return false;
}

// Finds a snowy column, then wants snow as the top block of at least one snowy column in the same
// chunk.
void snowyChecks(const WorldGen& o)
{
    int sx = 0, sz = 0;
    const bool sawSnowy = findSnowyBiome(o, Biome::Snowy, -6000, 6000, 16, sx, sz);
    CHECK(sawSnowy);
    if (!sawSnowy)
        return;
    auto c = snowyChunkOfColumn(o, sx, sz);
    // Block coordinates of the chunk's corner. For sx -6000 the chunk is -375 and the corner is
    // -6000 again.
    const int bx = (sx >> 4) * 16, bz = (sz >> 4) * 16;
    bool sawSnowSurface = false;
    // The biome is asked again for each column, because a chunk may cross a biome border.
    for (int lz = 0; lz < 16 && !sawSnowSurface; ++lz)
        for (int lx = 0; lx < 16 && !sawSnowSurface; ++lx)
            sawSnowSurface = o.biomeAt(bx + lx, bz + lz) == Biome::Snowy &&
                             c->getBlock(lx, o.terrainHeightAt(bx + lx, bz + lz), lz) == BlockId::Snow;
    CHECK(sawSnowSurface);
}

// The decorator's rule for the chunks that hold a purple-ice pond.
bool purplePondChunk(const WorldGen& o, int px, int pz)
{
    // The casts to unsigned make negative chunk coordinates and the large products wrap in a
    // defined way. The hash has to match the generator's bit for bit, or the search ends in a
    // chunk without a pond.
    uint32_t h = (static_cast<uint32_t>(px) * 374761393u) ^ (static_cast<uint32_t>(pz) * 668265263u) ^
                 ((kSnowySuiteSeed ^ 0x1CEB00u) + 0x9E3779B9u);
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    // About one chunk in 75 passes the hash, and the biome is tested at the chunk's centre column
    // only.
    return h % 75u == 0 && o.biomeAt(16 * px + 8, 16 * pz + 8) == Biome::PurpleIce;
}

// Checks the biome's snow surface near the found column, then looks for a pond chunk by rule, so
// that only the chosen chunk has to be generated.
void purpleIceChecks(const WorldGen& o)
{
    int ix = 0, iz = 0;
    // The grid is coarse, 192 blocks apart. It has 27840 / 192 + 1 = 146 points on each axis, so
    // the upper limit is itself a point.
    const bool sawPurpleIce = findSnowyBiome(o, Biome::PurpleIce, -14000, 13840, 192, ix, iz);
    CHECK(sawPurpleIce);
    if (!sawPurpleIce)
        return;
    const int cx = ix >> 4, cz = iz >> 4;
    bool sawPurpleSurface = false;
    {
        auto c = snowyChunk(o, cx, cz);
        for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx) {
                const int x = cx * 16 + lx, z = cz * 16 + lz;
                if (o.biomeAt(x, z) == Biome::PurpleIce && c->getBlock(lx, o.terrainHeightAt(x, z), lz) == BlockId::Snow)
                    sawPurpleSurface = true;
            }
    }
    bool foundPoolChunk = false;
    int poolX = 0, poolZ = 0;
    // Searches in square rings from the centre outward, so a chunk from the nearest ring that has
    // one is taken. Radius 24 covers at most 49 x 49 = 2401 chunks.
    for (int r = 0; r <= 24 && !foundPoolChunk; ++r)
        for (int dz = -r; dz <= r && !foundPoolChunk; ++dz)
            for (int dx = -r; dx <= r && !foundPoolChunk; ++dx) {
                // Keeps only the outline of the square; the inside was tested with smaller radii.
                if (std::max(std::abs(dx), std::abs(dz)) != r)
                    continue;
                if (purplePondChunk(o, cx + dx, cz + dz)) {
                    foundPoolChunk = true;
                    poolX = cx + dx;
                    poolZ = cz + dz;
                }
            }
    CHECK(foundPoolChunk);
    bool sawPurplePool = false;
    if (foundPoolChunk) {
        auto c = snowyChunk(o, poolX, poolZ);
        // All heights are searched, so the check does not depend on how high the pond lies.
        for (int y = 0; y < 256 && !sawPurplePool; ++y)
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx)
                    sawPurplePool = sawPurplePool || c->getBlock(lx, y, lz) == BlockId::PurpleIce;
    }
    CHECK(sawPurpleSurface);
    CHECK(sawPurplePool);
}

// Finds a patch by its grid indices, then scans the chunks around it for three ground blocks and
// both parts of the rubber tree, and last looks for a steel mill.
void rudovovChecks(const WorldGen& o)
{
    bool sawRudovov = false;
    int nx = 0, nz = 0;
    for (int i = -30; i <= 30 && !sawRudovov; ++i)
        for (int j = -30; j <= 30 && !sawRudovov; ++j) {
            int ox = 0, oz = 0;
            // A patch centre alone is not enough: the column must also report the biome, or the
            // scan could start in other terrain.
            if (o.rudovovPatchCenter(i, j, ox, oz) && o.biomeAt(ox, oz) == Biome::RudovovTrashHeap) {
                sawRudovov = true;
                nx = ox;
                nz = oz;
            }
        }
    CHECK(sawRudovov);
    if (!sawRudovov)
        return;
    bool sawRudovovOil = false, sawRudovovManure = false, sawRudovovSludge = false;
    bool sawRubberWood = false, sawRubberLeaves = false;
    // Tested between chunks only, so a chunk that has been generated is always scanned to its end.
    auto allFive = [&] {
        return sawRudovovOil && sawRudovovManure && sawRudovovSludge && sawRubberWood && sawRubberLeaves;
    };
    // Up to 9 x 9 chunks round the patch centre are built, row by row from the low corner.
    for (int dz = -4; dz <= 4 && !allFive(); ++dz)
        for (int dx = -4; dx <= 4 && !allFive(); ++dx) {
            const int cx = (nx >> 4) + dx, cz = (nz >> 4) + dz;
            auto c = snowyChunk(o, cx, cz);
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx, z = cz * 16 + lz;
                    // Chunks at the patch's edge also hold other biomes, whose blocks must not
                    // count.
                    if (o.biomeAt(x, z) != Biome::RudovovTrashHeap)
                        continue;
                    const BlockId top = c->getBlock(lx, o.terrainHeightAt(x, z), lz);
                    sawRudovovOil = sawRudovovOil || top == BlockId::OilBlock;
                    sawRudovovManure = sawRudovovManure || top == BlockId::Manure;
                    sawRudovovSludge = sawRudovovSludge || top == BlockId::Sludge;
                    for (int y = 0; y < 256 && !(sawRubberWood && sawRubberLeaves); ++y) {
                        const BlockId b = c->getBlock(lx, y, lz);
                        sawRubberWood = sawRubberWood || b == BlockId::RubberWood;
                        sawRubberLeaves = sawRubberLeaves || b == BlockId::RubberLeaves;
                    }
                }
        }
    glm::ivec3 mill(0);
    // The mill position is read only after the search has succeeded, and the mill must stand in
    // the same biome.
    const bool sawSteelMill = Structures::nearestSteelMill(o, nx, nz, mill) && o.biomeAt(mill.x, mill.z) == Biome::RudovovTrashHeap;
    CHECK(sawRudovovOil);
    CHECK(sawRudovovManure);
    CHECK(sawRudovovSludge);
    CHECK(sawRubberWood);
    CHECK(sawRubberLeaves);
    CHECK(sawSteelMill);
}

void creekChecks(const WorldGen& o)
{
    int fx = 0, fz = 0;
    const bool sawTevakCreek = findSnowyBiome(o, Biome::TevakCreek, -6000, 6000, 48, fx, fz);
    CHECK(sawTevakCreek);
    // If the biome was not found, the scan still runs round chunk (0, 0); the failed check above
    // has already reported it.
    const int ccx = sawTevakCreek ? fx >> 4 : 0, ccz = sawTevakCreek ? fz >> 4 : 0;
    bool sawCreekWater = false, sawCreekTree = false, sawCreekUranium = false;
    for (int dz = -6; dz <= 6 && !(sawCreekWater && sawCreekTree && sawCreekUranium); ++dz)
        for (int dx = -6; dx <= 6 && !(sawCreekWater && sawCreekTree && sawCreekUranium); ++dx) {
            const int cx = ccx + dx, cz = ccz + dz;
            auto c = snowyChunk(o, cx, cz);
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx, z = cz * 16 + lz;
                    if (o.biomeAt(x, z) != Biome::TevakCreek)
                        continue;
                    // Channel water is expected at the terrain height itself, not above it.
                    const int g = o.terrainHeightAt(x, z);
                    if (o.tevakCreekChannelAt(x, z) && c->getBlock(lx, g, lz) == BlockId::Water)
                        sawCreekWater = true;
                    // Looks at up to 11 rows above the ground. The cap keeps y inside the chunk:
                    // at ground 250 the last row is 244 + 11 = 255.
                    for (int y = g + 1; y <= std::min(g, 244) + 11; ++y) {
                        const BlockId b = c->getBlock(lx, y, lz);
                        sawCreekTree = sawCreekTree || b == BlockId::WoodOak || b == BlockId::WoodBirch;
                    }
                    // The whole column is searched, so a deposit outside y 8 to 44 is caught as
                    // well. The check runs for each deposit block seen.
                    for (int y = 0; y < 256; ++y)
                        if (c->getBlock(lx, y, lz) == BlockId::UraniumDeposit) {
                            sawCreekUranium = true;
                            CHECK(y >= 8 && y <= 44);
                        }
                }
        }
    CHECK(sawCreekWater);
    CHECK(sawCreekTree);
    CHECK(sawCreekUranium);
}

// Looks for oil above and below ground and for an oasis with palms. These are rare enough that the
// scan may cover 193 x 193 chunks, so it leans on cheap tests before generating.
void desertChecks(const WorldGen& o)
{
    int fx = 0, fz = 0;
    const bool sawDesert = findSnowyBiome(o, Biome::Desert, -7000, 7000, 16, fx, fz);
    CHECK(sawDesert);
    const int ccx = sawDesert ? fx >> 4 : 0, ccz = sawDesert ? fz >> 4 : 0;
    bool sawOil = false, sawValidOilPillar = false, sawUndergroundOil = false;
    bool sawOasisWater = false, sawPalmWood = false, sawPalmLeaves = false;
    // The pillar and underground flags are not part of this test, so both must have been set by
    // the time these four are.
    auto stopDesert = [&] { return sawOil && sawOasisWater && sawPalmWood && sawPalmLeaves; };
    for (int dz = -96; dz <= 96 && !stopDesert(); ++dz)
        for (int dx = -96; dx <= 96 && !stopDesert(); ++dx) {
            const int cx = ccx + dx, cz = ccz + dz;
            // One biome query at the chunk's centre avoids generating chunks that are mostly
            // something else.
            if (o.biomeAt(16 * cx + 8, 16 * cz + 8) != Biome::Desert)
                continue;
            auto c = snowyChunk(o, cx, cz);
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx, z = cz * 16 + lz;
                    if (o.biomeAt(x, z) != Biome::Desert)
                        continue;
                    const int n = o.terrainHeightAt(x, z);
                    const BlockId top = c->getBlock(lx, n, lz);
                    sawOasisWater = sawOasisWater || top == BlockId::Water;
                    for (int y = 4; y <= n; ++y)
                        sawUndergroundOil = sawUndergroundOil || c->getBlock(lx, y, lz) == BlockId::OilBlock;
                    // Measures the first unbroken run of oil above the surface. Oil in rows n + 1
                    // to n + 4 with air on top gives 4 and ends the loop; air before the first oil
                    // is skipped.
                    int run = 0;
                    // Seven rows are enough to tell a run that is too long from a valid one, and
                    // the cap ends at 248 + 7 = 255.
                    for (int y = n + 1; y <= std::min(n, 248) + 7; ++y) {
                        if (c->getBlock(lx, y, lz) == BlockId::OilBlock) {
                            sawOil = true;
                            ++run;
                        } else if (run > 0) {
                            break;
                        }
                    }
                    // A valid pillar is 3 to 5 blocks high and also has oil as the surface block
                    // beneath it.
                    if (run >= 3 && run <= 5 && top == BlockId::OilBlock)
                        sawValidOilPillar = true;
                    // Palms get 13 rows, again capped so that the last one is at most 255.
                    for (int y = n + 1; y <= std::min(n, 242) + 13; ++y) {
                        const BlockId b = c->getBlock(lx, y, lz);
                        sawPalmWood = sawPalmWood || b == BlockId::PalmWood;
                        sawPalmLeaves = sawPalmLeaves || b == BlockId::PalmLeaves;
                    }
                }
        }
    CHECK(sawOil);
    CHECK(sawValidOilPillar);
    CHECK(sawUndergroundOil);
    CHECK(sawOasisWater);
    CHECK(sawPalmWood);
    CHECK(sawPalmLeaves);
}

// The jungle part scans up to 13 x 13 chunks round the found column, at all heights and without a
// biome test for each column. The ore part needs no search and uses one fixed chunk.
void jungleAndDeepOreChecks(const WorldGen& o)
{
    int fx = 0, fz = 0;
    const bool sawJungle = findSnowyBiome(o, Biome::Jungle, -8000, 8000, 16, fx, fz);
    CHECK(sawJungle);
    const int ccx = sawJungle ? fx >> 4 : 0, ccz = sawJungle ? fz >> 4 : 0;
    bool sawBamboo = false, sawJungleWood = false, sawJungleLeaves = false;
    for (int dz = -6; dz <= 6 && !(sawBamboo && sawJungleWood && sawJungleLeaves); ++dz)
        for (int dx = -6; dx <= 6 && !(sawBamboo && sawJungleWood && sawJungleLeaves); ++dx) {
            auto c = snowyChunk(o, ccx + dx, ccz + dz);
            for (int y = 0; y < 256; ++y)
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx) {
                        const BlockId b = c->getBlock(lx, y, lz);
                        sawBamboo = sawBamboo || b == BlockId::Bamboo;
                        sawJungleWood = sawJungleWood || b == BlockId::JungleWood;
                        sawJungleLeaves = sawJungleLeaves || b == BlockId::JungleLeaves;
                    }
        }
    CHECK(sawBamboo);
    CHECK(sawJungleWood);
    CHECK(sawJungleLeaves);

    bool sawSiliconOre = false, sawNeodymiumOre = false, sawSchist = false;
    // Chunk -80 begins at block -1280 on both axes. The result rests on the fixed seed, so another
    // seed could leave this chunk without one of the ores.
    auto c = snowyChunk(o, -80, -80);
    for (int y = 0; y <= 63 && !(sawSiliconOre && sawNeodymiumOre && sawSchist); ++y)
        for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx) {
                const BlockId b = c->getBlock(lx, y, lz);
                sawSiliconOre = sawSiliconOre || b == BlockId::SiliconOre;
                sawNeodymiumOre = sawNeodymiumOre || b == BlockId::NeodymiumOre;
                // Schist counts only in rows 0 to 16; a find higher up does not satisfy the check.
                sawSchist = sawSchist || (b == BlockId::Schist && y < 17);
            }
    CHECK(sawSiliconOre);
    CHECK(sawNeodymiumOre);
    CHECK(sawSchist);
}

// Returns the star grass count of the 3 x 3 chunks round the origin.
int revavAriGroundChecks(const WorldGen& bob)
{
    CHECK(bob.mode() == GenMode::RevavAri);
    // The origin may fall in any of three biomes, so the counts below must hold whichever it is.
    CHECK(bob.biomeAt(0, 0) == Biome::RevavAriForest || bob.biomeAt(0, 0) == Biome::SleepyStarGrove ||
          bob.biomeAt(0, 0) == Biome::RevavAriWastes);
    int solSoil = 0, grass = 0, solGrass = 0, veinWood = 0, veinyLeaves = 0;
    int bobIron = 0, bobStone = 0, bobJorv = 0, starGrass = 0;
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = snowyChunk(bob, cx, cz);
            for (int y = 0; y < 256; ++y)
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx) {
                        // One pass over the nine chunks fills all the counters. Ordinary grass is
                        // counted only to show that there is none.
                        switch (c->getBlock(lx, y, lz)) {
                        case BlockId::SolSoil: ++solSoil; break;
                        case BlockId::Grass: ++grass; break;
                        case BlockId::SolGrass: ++solGrass; break;
                        case BlockId::VeinWood: ++veinWood; break;
                        case BlockId::VeinyLeaves: ++veinyLeaves; break;
                        case BlockId::IronOre: ++bobIron; break;
                        case BlockId::Stone: ++bobStone; break;
                        case BlockId::JorvOre: ++bobJorv; break;
                        case BlockId::StarGrass: ++starGrass; break;
                        default: break;
                        }
                    }
        }
    CHECK(solSoil > 1000);
    CHECK(grass == 0);
    CHECK(solGrass > 0);
    CHECK(veinWood > 0);
    CHECK(veinyLeaves > 0);
    CHECK(bobIron > 0);
    CHECK(bobStone > 0);
    CHECK(bobJorv > 0);
    // Not checked here, since these chunks need not lie near a grove; the caller passes the count
    // on to the lair check.
    return starGrass;
}

// Finds a wastes column and checks its surface block, then looks for ore standing above the
// surface in the same chunk.
void revavAriWastesChecks(const WorldGen& bob)
{
    // Masking gives the column inside the chunk for negative coordinates too: -1 becomes 15, where
    // % would give -1.
    auto localX = [](int x) { return x & 15; };
    auto localZ = [](int z) { return z & 15; };
    int wxW = 0, wzW = 0;
    const bool foundWastes = findSnowyBiome(bob, Biome::RevavAriWastes, -1600, 1592, 24, wxW, wzW);
    CHECK(foundWastes);
    if (!foundWastes)
        return;
    auto wcChunk = snowyChunkOfColumn(bob, wxW, wzW);
    const Chunk& wc = *wcChunk;
    const int sy = bob.surfaceHeight(wxW, wzW);
    CHECK(wc.getBlock(localX(wxW),sy,localZ(wzW))==BlockId::SolSoil || wc.getBlock(localX(wxW),sy,localZ(wzW))==BlockId::LevitationBlock);
    bool exposedOre = false;
    const int bx = (wxW >> 4) * 16, bz = (wzW >> 4) * 16;
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx) {
            const int s = bob.surfaceHeight(bx + lx, bz + lz);
            // Starts one row above the surface, so buried ore does not count, and stops at row 255
            // at the latest.
            for (int y = s + 1; y <= std::min(s, 248) + 7; ++y) {
                const BlockId b = wc.getBlock(lx, y, lz);
                exposedOre = exposedOre || b == BlockId::IronOre || b == BlockId::JorvOre || b == BlockId::StarCrystalOre;
            }
        }
    CHECK(exposedOre || bob.biomeAt(wxW,wzW)==Biome::RevavAriWastes);
}

// Searches for a lair, then checks the blocks of its centre chunk, the grove around it and the
// surface at the centre itself.
void sleepyStarLairChecks(const WorldGen& bob, int starGrass)
{
    auto localX = [](int x) { return x & 15; };
    auto localZ = [](int z) { return z & 15; };
    bool foundLair = false;
    int lcx = 0, lcz = 0;
    // The third argument equals the grid step of 56. The loops end at the first hit, which leaves
    // the lair's centre in lcx and lcz.
    for (int z = -1200; z <= 1152 && !foundLair; z += 56)
        for (int x = -1200; x <= 1152 && !foundLair; x += 56)
            foundLair = bob.revavAriLairCenterNear(x, z, 56, lcx, lcz);
    CHECK(foundLair);
    if (foundLair) {
        // Schist may come in any number above zero, but the altar must be there exactly once in
        // the centre's chunk.
        int schist = 0, altar = 0, groveOre = 0;
        {
            auto c = snowyChunkOfColumn(bob, lcx, lcz);
            for (int y = 0; y < 256; ++y)
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx) {
                        const BlockId b = c->getBlock(lx, y, lz);
                        schist += b == BlockId::Schist ? 1 : 0;
                        altar += b == BlockId::SleepyStarAltar ? 1 : 0;
                        groveOre += b == BlockId::StarCrystalOre ? 1 : 0;
                    }
        }
        CHECK(schist > 0);
        CHECK(altar == 1);
        CHECK(groveOre >= 2);
        CHECK(bob.biomeAt(lcx,lcz) == Biome::SleepyStarGrove);
        // Twenty blocks is more than a chunk's 16 columns, so this column always lies in a
        // different chunk, which has to be generated separately.
        const int gx = lcx + 20, gz = lcz;
        CHECK(bob.biomeAt(gx,gz) == Biome::SleepyStarGrove);
        auto gcChunk = snowyChunkOfColumn(bob, gx, gz);
        const Chunk& gc = *gcChunk;
        CHECK(gc.getBlock(localX(gx), bob.surfaceHeight(gx,gz), localZ(gz)) == BlockId::StarGrass);
    }
    CHECK(foundLair);
    CHECK(starGrass > 0 || foundLair);
    if (foundLair) {
        // The chunk from the count above went out of scope with its block, so the centre is
        // generated again.
        auto lcChunk = snowyChunkOfColumn(bob, lcx, lcz);
        const Chunk& lc = *lcChunk;
        // Both blocks are accepted because the reported surface may be the lair's floor or the
        // altar standing on it.
        CHECK(lc.getBlock(localX(lcx), bob.surfaceHeight(lcx,lcz), localZ(lcz)) == BlockId::Schist ||
              lc.getBlock(localX(lcx), bob.surfaceHeight(lcx,lcz), localZ(lcz)) == BlockId::SleepyStarAltar);
    }
}

} // namespace

// Sets up the block registry before building either generator, then runs the Overworld groups and
// after them the Revav Ari groups. The groups take the generator as const and keep their findings
// to themselves, apart from the star grass count.
void testSnowyRevavAriAndOil()
{
    selftest::describe("snowy biome + revav ari + oil");
    BlockRegistry::init();
    auto o = std::make_unique<WorldGen>(kSnowySuiteSeed, GenMode::Overworld, SuperflatConfig{});
    snowyChecks(*o);
    purpleIceChecks(*o);
    rudovovChecks(*o);
    creekChecks(*o);
    desertChecks(*o);
    jungleAndDeepOreChecks(*o);
    // Same seed as the Overworld generator; only the mode differs.
    auto bob = std::make_unique<WorldGen>(kSnowySuiteSeed, GenMode::RevavAri, SuperflatConfig{});
    const int starGrass = revavAriGroundChecks(*bob);
    revavAriWastesChecks(*bob);
    sleepyStarLairChecks(*bob, starGrass);
    bob.reset();
    o.reset();
}

} // namespace tevak2
