/*
 * Tests world generation by asking a WorldGen about columns and comparing the answers with each
 * other, with fixed limits, or with the blocks of chunks it generates. Each test sets up the block
 * registry before building its own generators from fixed seeds, so results repeat and no generator
 * is shared between tests. The usual pattern is a cheap scan over column queries to find a
 * suitable place, followed by generating a few chunks there, since filling whole chunks costs far
 * more than a query. Scans are bounded, and a feature that never turns up fails its check.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "world/gen/Dodivuv.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint32_t kDensitySeed = 20260702u;

bool sameBlocks(const Chunk& a, const Chunk& b)
{
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if (a.getBlock(x, y, z) != b.getBlock(x, y, z))
                    return false;
    return true;
}

std::unique_ptr<Chunk> generated(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

} // namespace

void testGenFluidSeeds()
{
    selftest::describe("worldgen fluid seeds");
    BlockRegistry::init();
    WorldGen gen(kDensitySeed, GenMode::Overworld, SuperflatConfig{});

    int scanned = 0;
    // The index unrolls into rows of 750 columns, one per chunk: i = 751 gives x = -5984, z =
    // -2984. Chunks without a river channel or ravine at the sampled column are skipped, and the
    // scan ends at 120 chunks.
    for (int i = 0; i < 40000 && scanned < 120; ++i) {
        int x = (i % 750) * 16 - 6000;
        int z = (i / 750) * 16 - 3000;
        if (!gen.riverChannelAt(x, z) && !gen.ravineColumn(x, z))
            continue;
        std::unique_ptr<Chunk> chunk = generated(gen, x >> 4, z >> 4);
        Chunk& c = *chunk;
        for (const glm::ivec3& p : c.takeFluidSeeds()) {
            // A seed outside 0..255 reads air and fails.
            const int lx = p.x & 15;
            const int lz = p.z & 15;
            CHECK(c.getBlock(lx, p.y, lz) == BlockId::Lava);
        }
        // The loop above has already taken the seeds, so a second take must come back empty;
        // taking hands them over once.
        CHECK(c.takeFluidSeeds().empty());
        ++scanned;
    }
    CHECK(scanned >= 120);

    // Repeats the hand-over with known seeds on a chunk that was never generated, so the count and
    // the first entry can be checked exactly.
    Chunk hand(ChunkPos{0, 0});
    hand.addFluidSeed(glm::ivec3(1, 2, 3));
    hand.addFluidSeed(glm::ivec3(4, 5, 6));
    std::vector<glm::ivec3> taken = hand.takeFluidSeeds();
    CHECK(taken.size() == 2);
    CHECK(taken[0] == glm::ivec3(1, 2, 3));
    CHECK(hand.takeFluidSeeds().empty());
}

void testDensityTerrain()
{
    selftest::describe("3d density terrain");
    BlockRegistry::init();

    {
        // Two separate generators with the same seed must agree block for block, so output may
        // depend on seed and position but not on the instance.
        WorldGen g1(kDensitySeed, GenMode::Overworld, SuperflatConfig{});
        WorldGen g2(kDensitySeed, GenMode::Overworld, SuperflatConfig{});
        std::unique_ptr<Chunk> a = generated(g1, 7, -3);
        std::unique_ptr<Chunk> b = generated(g2, 7, -3);
        bool same = sameBlocks(*a, *b);
        CHECK(same);
    }

    {
        WorldGen g1(kDensitySeed, GenMode::Overworld, SuperflatConfig{});
        WorldGen g2(kDensitySeed, GenMode::Overworld, SuperflatConfig{});
        // Covers the column just below zero and coordinates beyond 65536 in size. Asking g1 twice
        // also shows that an earlier query doesn't change the answer.
        const glm::ivec2 points[] = {{-1, -1}, {-65537, 29}, {41, -70001}, {-90000, -80000}};
        for (const glm::ivec2& p : points) {
            int a = g1.terrainHeightAt(p.x, p.y);
            CHECK(a == g1.terrainHeightAt(p.x, p.y));
            CHECK(a == g2.terrainHeightAt(p.x, p.y));
        }
    }

    WorldGen gen(kDensitySeed, GenMode::Overworld, SuperflatConfig{});

    // Low amplitude: the density surface is the height map.
    int checked = 0;
    // The loop stops at 50 matches, so the exact comparison after it fails only if 4000 columns
    // hold too few flat ones.
    for (int j = 0; j < 4000 && checked < 50; ++j) {
        int wx = (j % 750) * 16 - 6000;
        int wz = (j / 750) * 16 - 6000;
        if (gen.terrainAmpAt(wx, wz) >= 0.5f)
            continue;
        CHECK(gen.terrainHeightAt(wx, wz) == gen.surfaceHeight(wx, wz));
        ++checked;
    }
    CHECK(checked == 50);

    // High amplitude: the surface departs from the height map and overhangs.
    bool foundAmp = false;
    bool foundDelta = false;
    bool foundOverhang = false;
    int chunksMade = 0;
    // Walks down from the solid top of each column and reports an overhang once it meets air and
    // then a block again below that air.
    auto chunkHasOverhang = [&](const Chunk& c) {
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                int h = gen.terrainHeightAt(c.pos().x * 16 + lx, c.pos().z * 16 + lz);
                // At h = 65 the walk sees y 64 and 63, just enough for one air cell above one
                // solid cell. A lower top leaves no room for an overhang.
                if (h < 65 || h > 255 || c.getBlock(lx, h, lz) == BlockId::Air)
                    continue;
                // Limits the walk to 19 cells under the top and keeps it above y 62, so deep caves
                // don't count: h = 100 scans y 99 down to 81.
                int floor = std::max(h - 20, 62);
                bool sawAir = false;
                for (int y = h - 1; y > floor; --y) {
                    bool air = c.getBlock(lx, y, lz) == BlockId::Air;
                    if (air)
                        sawAir = true;
                    else if (sawAir)
                        return true;
                }
            }
        }
        return false;
    };
    // Runs until both an overhang and a large height difference are found, as they may come from
    // different columns.
    for (int l = 0; l < 20000 && !(foundOverhang && foundDelta); ++l) {
        int x = (l % 750) * 16 - 6000;
        int z = (l / 750) * 16 - 6000;
        if (gen.terrainAmpAt(x, z) < 8.0f)
            continue;
        foundAmp = true;
        int delta = std::abs(gen.terrainHeightAt(x, z) - gen.surfaceHeight(x, z));
        if (delta > 3)
            foundDelta = true;
        // The height difference picks out promising chunks before any are generated, and at most
        // 12 are made. A difference of exactly 3 is enough to try a chunk but not to set
        // foundDelta.
        if (!foundOverhang && delta >= 3 && chunksMade < 12) {
            std::unique_ptr<Chunk> c = generated(gen, x >> 4, z >> 4);
            ++chunksMade;
            foundOverhang = chunkHasOverhang(*c);
        }
    }
    CHECK(foundAmp);
    CHECK(foundDelta);
    CHECK(foundOverhang);

    // The reported height is where the blocks are.
    {
        std::unique_ptr<Chunk> c = generated(gen, 13, 21);
        int mismatches = 0;
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                int h = gen.terrainHeightAt(13 * 16 + lx, 21 * 16 + lz);
                // The range test comes first, so getBlock isn't asked for a height outside 1..255.
                if (h < 1 || h > 255 || c->getBlock(lx, h, lz) == BlockId::Air)
                    ++mismatches;
            }
        }
        // The chunk has 256 columns, and up to 39 may disagree with the reported height.
        CHECK(mismatches < 40);
    }

    bool has[static_cast<int>(Biome::COUNT)] = {};
    for (int m = 0; m < 20000; ++m) {
        // Rows are 1500 samples wide at 8-block steps, so 20000 samples cover a strip about 112
        // blocks deep in z, and the listed biomes must all occur within it.
        int x = (m % 1500) * 8 - 6000;
        int z = (m / 1500) * 8 - 6000;
        has[static_cast<int>(gen.biomeAt(x, z))] = true;
    }
    for (int i : {0, 1, 2, 3, 4, 5, 16})
        CHECK(has[i]);
}

void testWorldGenShape()
{
    selftest::describe("worldgen: oceans, rivers, caves, ravines");
    BlockRegistry::init();
    WorldGen gen(1337u, GenMode::Overworld, SuperflatConfig{});
    auto localX = [](int x) { return x & 15; };
    auto localZ = [](int z) { return z & 15; };

    int oceanCols = 0, landCols = 0, deepestDepth = 0;
    for (int z = -4000; z <= 4000; z += 40) {
        for (int x = -4000; x <= 4000; x += 40) {
            if (WorldGen::biomeStats(gen.biomeAt(x, z)).aquatic) {
                ++oceanCols;
                // Depth is measured down from y 62, so the limit of 25 below needs a column whose
                // surface is at y 37 or lower.
                deepestDepth = std::max(deepestDepth, 62 - gen.surfaceHeight(x, z));
            } else {
                ++landCols;
            }
        }
    }
    CHECK(oceanCols > 0 && landCols > 0);
    CHECK(deepestDepth >= 25);
    // Whole-number form of "at least one fifth": with 201 x 201 = 40401 samples, 8081 aquatic ones
    // are needed.
    CHECK(oceanCols * 5 >= (oceanCols + landCols));

    bool foundRiver = false;
    int riverX = 0, riverZ = 0;
    // The break leaves just the inner loop; the flag in the outer condition ends the search, so
    // the first hit is kept.
    for (int z = -4000; z <= 4000 && !foundRiver; z += 4) {
        for (int x = -4000; x <= 4000; x += 4) {
            if (gen.biomeAt(x, z) == Biome::River) {
                foundRiver = true;
                riverX = x;
                riverZ = z;
                break;
            }
        }
    }
    CHECK(foundRiver);
    if (foundRiver) {
        RiverSample river = gen.riverSampleAt(riverX, riverZ);
        int floor = gen.terrainHeightAt(riverX, riverZ);
        std::unique_ptr<Chunk> chunk = generated(gen, riverX >> 4, riverZ >> 4);
        const Chunk& c = *chunk;
        // Compares three views of one column: the terrain height may not rise above the sampled
        // bed, and the generated chunk must hold water at the sampled water level.
        CHECK(floor <= river.bedY);
        CHECK(c.getBlock(localX(riverX), river.waterY, localZ(riverZ)) == BlockId::Water);
    }

    bool land = false;
    int landX = 0, landZ = 0;
    for (int z = -4000; z <= 4000 && !land; z += 16) {
        for (int x = -4000; x <= 4000; x += 16) {
            if (static_cast<int>(gen.biomeAt(x, z)) >= 2 && gen.surfaceHeight(x, z) > 66) {
                land = true;
                landX = x;
                landZ = z;
                break;
            }
        }
    }
    CHECK(land);
    {
        std::unique_ptr<Chunk> c = generated(gen, landX >> 4, landZ >> 4);
        int caveAir = 0;
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                int h = gen.terrainHeightAt(c->pos().x * 16 + lx, c->pos().z * 16 + lz);
                if (h < 11)
                    continue;
                // Stops five blocks under the surface so that open air and shallow dips aren't
                // counted as cave. Columns lower than 11 are skipped because the range would be
                // empty; at h = 11 it is the single cell y 6.
                for (int y = 6; y <= std::min(h - 5, 255); ++y)
                    caveAir += c->getBlock(lx, y, lz) == BlockId::Air;
            }
        }
        CHECK(caveAir > 60);
    }

    bool foundRav = false;
    int rx = 0, rz = 0;
    for (int z = -5000; z <= 4996 && !foundRav; z += 7) {
        for (int x = -5000; x <= 4996; x += 7) {
            if (gen.ravineColumn(x, z)) {
                foundRav = true;
                rx = x;
                rz = z;
                break;
            }
        }
    }
    CHECK(foundRav);
    if (!foundRav)
        return;
    // A ravine column must be refused as a spawn point, and the search below demands the same of a
    // column beside it.
    CHECK(!gen.safeOverworldSpawnColumn(rx, rz));
    bool checkedLip = false;
    // Takes the first column within five blocks that isn't ravine itself. The scan begins at
    // offset (-5, -5), so the refusal has to reach that far when that corner lies outside the
    // ravine.
    for (int dz = -5; dz <= 5 && !checkedLip; ++dz) {
        for (int dx = -5; dx <= 5; ++dx) {
            if ((dx == 0 && dz == 0) || gen.ravineColumn(rx + dx, rz + dz))
                continue;
            CHECK(!gen.safeOverworldSpawnColumn(rx + dx, rz + dz));
            checkedLip = true;
            break;
        }
    }
    CHECK(checkedLip);
    std::unique_ptr<Chunk> c = generated(gen, rx >> 4, rz >> 4);
    int air = 0;
    // Of the 42 cells from y 20 to 61, at least 15 must be air; they needn't be in one run.
    for (int y = 20; y <= 61; ++y)
        air += c->getBlock(rx & 15, y, rz & 15) == BlockId::Air;
    CHECK(air >= 15);
}

void testMacroWorldgenV16()
{
    selftest::describe("v16 macro geography and colossal Inferno");
    BlockRegistry::init();
    const uint32_t seed = 539363346u;
    WorldGen g(seed, GenMode::Overworld, SuperflatConfig{});

    float minCont = 1.0f, maxCont = -1.0f;
    float minRain = 1.0f, maxRain = -1.0f;
    float maxPlate = 0.0f;
    bool rangeContinues = false;
    for (int z = -6144; z <= 6144; z += 192) {
        for (int x = -6144; x <= 6144; x += 192) {
            MacroTerrain s = g.macroTerrainAt(x, z, false);
            CHECK(s.upgraded);
            minCont = std::min(minCont, s.continentalness);
            maxCont = std::max(maxCont, s.continentalness);
            minRain = std::min(minRain, s.humidity);
            maxRain = std::max(maxRain, s.humidity);
            maxPlate = std::max(maxPlate, s.tectonic);
            // Once a strong tectonic value turns up, looks half a grid step further along x and
            // along z. Taking the larger of the two lets a range run in either direction.
            if (s.tectonic > 0.58f && !rangeContinues) {
                float along = std::max(g.macroTerrainAt(x + 96, z, false).tectonic,
                                       g.macroTerrainAt(x, z + 96, false).tectonic);
                rangeContinues = along > 0.22f;
            }
        }
    }
    CHECK(maxCont-minCont>.65f);
    CHECK(maxRain-minRain>.55f);
    CHECK(maxPlate>.58f&&rangeContinues);

    WorldGen jade(seed, GenMode::Jade, SuperflatConfig{});
    // Calls report directly, so the label is the text given here, which leaves out the third
    // argument.
    selftest::report(!jade.macroTerrainAt(1024, -2048, false).upgraded, "!jade.macroTerrainAt(1024,-2048).upgraded",
                     __FILE__, __LINE__);
    CHECK(jade.terrainAmpAt(1024,-2048)==0.0f);
    CHECK(jade.infernoTerrainAt(1024,-2048).ceilingY==0);

    {
        // The jade generator has already answered queries, while this one is new. Equal chunks
        // show that those queries left no trace in the output.
        WorldGen fresh(seed, GenMode::Jade, SuperflatConfig{});
        std::unique_ptr<Chunk> a = generated(jade, 11, -7);
        std::unique_ptr<Chunk> b = generated(fresh, 11, -7);
        bool jadeSame = sameBlocks(*a, *b);
        CHECK(jadeSame);
    }

    WorldGen inferno(seed, GenMode::Inferno, SuperflatConfig{});
    int minLava = 999, maxLava = -999;
    float maxPillar = 0.0f;
    for (int z = -2048; z <= 1984; z += 96) {
        for (int x = -2048; x <= 1984; x += 96) {
            InfernoTerrain s = inferno.infernoTerrainAt(x, z);
            // The ceiling is fixed and the floor stays within 4..47 at each sample; lava level and
            // pillar strength are judged afterwards by spread and peak.
            CHECK(s.ceilingY==240&&s.floorY>=4&&s.floorY<=47);
            minLava = std::min(minLava, s.lavaY);
            maxLava = std::max(maxLava, s.lavaY);
            maxPillar = std::max(maxPillar, s.pillar);
        }
    }
    CHECK(maxLava-minLava>=12);
    CHECK(maxPillar>.70f);

    bool hundredBlockVoid = false;
    bool midairRock = false;
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            const std::unique_ptr<Chunk> chunk = generated(inferno, cx, cz);
            const Chunk& c = *chunk;
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    CHECK(c.getBlock(x,240,z)==BlockId::Bedrock);
                    int run = 0;
                    // Counts consecutive air cells upwards over 185 heights. Any other block, lava
                    // included, resets the run, so the 100 must be unbroken within one column.
                    for (int y = 45; y <= 229; ++y) {
                        BlockId id = c.getBlock(x, y, z);
                        if (id == BlockId::Air) {
                            if (++run == 100)
                                hundredBlockVoid = true;
                            continue;
                        }
                        run = 0;
                        // Accepts any block other than air or lava from y 62 to 208, well clear of
                        // the sampled floor and ceiling. It doesn't test that the rock is
                        // detached, so a pillar counts too.
                        if (id != BlockId::Lava && y > 61 && y < 209)
                            midairRock = true;
                    }
                }
            }
        }
    }
    CHECK(hundredBlockVoid);
    CHECK(midairRock);
}

void testOverworldV21Revamp()
{
    selftest::describe("v21 overworld: continuity, coherent climate, new biomes");
    BlockRegistry::init();
    WorldGen g(1337u, GenMode::Overworld, SuperflatConfig{});
    // Set before the first query, so the samples from g describe plain overworld terrain; g2
    // further down covers the other setting.
    g.dodivuvTerrain.store(false);

    int worstStep = 0;
    const glm::ivec2 centres[] = {{0, 0}, {3000, -2000}, {-2500, 2500}, {2155, 2988}, {-1076, 740}};
    for (const glm::ivec2& c : centres) {
        for (int z = c.y - 160; z <= c.y + 159; ++z) {
            for (int x = c.x - 160; x <= c.x + 158; x += 2) {
                // Drops the comparison if the column or either neighbour it is measured against
                // lies in a river valley, since banks may be steeper than the limit for open land.
                if (g.riverSampleAt(x, z).valley != 0.0f || g.riverSampleAt(x + 1, z).valley != 0.0f
                    || g.riverSampleAt(x, z + 1).valley != 0.0f)
                    continue;
                int h = g.surfaceHeight(x, z);
                int step = std::max(std::abs(h - g.surfaceHeight(x + 1, z)), std::abs(h - g.surfaceHeight(x, z + 1)));
                worstStep = std::max(worstStep, step);
            }
        }
    }
    std::printf("[selftest] v21 steepest non-river step: %d\n", worstStep);
    CHECK(worstStep <= 16);

    float worstPlate = 0.0f;
    // The odd strides 97 and 89 shift the position within a chunk from sample to sample. Each
    // sample is compared with the column one block east, so this measures a local jump and not the
    // range of values.
    for (int z = -6000; z <= 5931; z += 97) {
        for (int x = -6000; x <= 5926; x += 89) {
            float d = std::fabs(g.macroTerrainAt(x, z, false).tectonic - g.macroTerrainAt(x + 1, z, false).tectonic);
            worstPlate = std::max(worstPlate, d);
        }
    }
    std::printf("[selftest] v21 worst plate step: %.4f\n", static_cast<double>(worstPlate));
    CHECK(worstPlate < 0.08f);

    // Biome patches on a 512 x 512 grid of 8-block steps.
    constexpr int kGrid = 512;
    std::vector<uint8_t> grid(kGrid * kGrid);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            grid[j * kGrid + i] = static_cast<uint8_t>(g.biomeAt(-2048 + 8 * i, -2048 + 8 * j));
    auto aquatic = [&](int cell) { return WorldGen::biomeStats(static_cast<Biome>(grid[cell])).aquatic; };
    auto rare = [](uint8_t b) { return b == 6 || b == 7 || b == 10 || b == 12 || b == 18 || b == 19; };
    std::vector<uint8_t> visited(grid.size(), 0);
    std::vector<int> stack;
    int patches = 0, tiny = 0, rarePatches = 0, rareCells = 0;
    for (int start = 0; start < kGrid * kGrid; ++start) {
        if (visited[start] || aquatic(start))
            continue;
        const uint8_t biome = grid[start];
        int cells = 0;
        bool touchesWater = false;
        visited[start] = 1;
        // Flood fill over equal neighbours with an explicit stack, as a patch could span up to
        // 262144 cells and recursion might run out of call stack. Patches that touch only at a
        // corner count separately.
        stack.assign(1, start);
        while (!stack.empty()) {
            int cell = stack.back();
            stack.pop_back();
            ++cells;
            int i = cell % kGrid, j = cell / kGrid;
            const int next[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (const auto& n : next) {
                // Without this test the left neighbour of column 0 would be the last cell of the
                // previous row, joining patches on opposite edges.
                if (n[0] < 0 || n[0] >= kGrid || n[1] < 0 || n[1] >= kGrid)
                    continue;
                int ncell = n[1] * kGrid + n[0];
                // Looked at before the biome comparison because a water cell never matches the
                // land biome and so isn't entered.
                if (aquatic(ncell))
                    touchesWater = true;
                if (!visited[ncell] && grid[ncell] == biome) {
                    // Marked when pushed, not when popped, so a cell reached from two sides is
                    // stacked and counted once.
                    visited[ncell] = 1;
                    stack.push_back(ncell);
                }
            }
        }
        ++patches;
        // Fewer than 16 cells means under 1024 square blocks. Slivers next to water are left out,
        // as a coastline can cut a patch short.
        if (cells < 16 && !touchesWater)
            ++tiny;
        if (rare(biome)) {
            ++rarePatches;
            rareCells += cells;
        }
    }
    std::printf("[selftest] v21 biome patches: %d (%d specks), rare-biome patches %d over %d cells\n", patches, tiny,
                rarePatches, rareCells);
    CHECK(patches < 1150);
    CHECK(tiny < 580);
    CHECK(rarePatches > 0 && rarePatches < 40);
    // Keeps rare biomes below one twelfth of the whole grid, water included: at most 21845 cells.
    CHECK(rareCells * 12 < 512 * 512);

    // The first column of each of the five newer biomes.
    bool seen[5] = {};
    glm::ivec2 at[5] = {};
    for (int z = -6000; z <= 6000; z += 24) {
        for (int x = -6000; x <= 6000; x += 24) {
            // Offset from Taiga, so the five biomes numbered from there map to 0..4 and anything
            // else falls outside the range test.
            int b = static_cast<int>(g.biomeAt(x, z)) - static_cast<int>(Biome::Taiga);
            if (b >= 0 && b < 5 && !seen[b]) {
                seen[b] = true;
                at[b] = glm::ivec2(x, z);
            }
        }
    }
    for (bool b : seen)
        CHECK(b);

    int regions = 0, consistent = 0;
    for (int cellZ = -8; cellZ <= 8; ++cellZ) {
        for (int cellX = -8; cellX <= 8; ++cellX) {
            Biome b;
            int cx = 0, cz = 0;
            float radius = 0.0f;
            // A false result means the cell has no region, so the output values are used only
            // after this test.
            if (!g.specialRegionCell(cellX, cellZ, b, cx, cz, radius))
                continue;
            ++regions;
            SpecialRegionSample s = g.specialRegionAt(cx, cz);
            if (s.weight > 0.99f && s.biome == b)
                ++consistent;
            const WorldGen& gen = g;
            // The box surrounds the region's own centre, so ruling it out would mean a region
            // could be missed.
            CHECK(gen.specialRegionMayTouch(b, cx - 5, cz - 5, cx + 5, cz + 5));
        }
    }
    CHECK(regions > 20);
    // Nine in ten centres must report their own biome at nearly full weight: 21 regions need 19.
    CHECK(consistent * 10 >= regions * 9);

    // Whether a block stands at height 58 or more within r chunks of a column.
    auto chunkHas = [&g](glm::ivec2 column, BlockId block, int r) {
        if (r < 0)
            return false;
        for (int cz = (column.y >> 4) - r; cz <= (column.y >> 4) + r; ++cz) {
            for (int cx = (column.x >> 4) - r; cx <= (column.x >> 4) + r; ++cx) {
                std::unique_ptr<Chunk> c = generated(g, cx, cz);
                for (int y = 58; y <= 255; ++y)
                    for (int z = 0; z < 16; ++z)
                        for (int x = 0; x < 16; ++x)
                            if (c->getBlock(x, y, z) == block)
                                return true;
            }
        }
        return false;
    };
    CHECK(chunkHas(at[0], BlockId::WoodSpruce, 2));
    CHECK(chunkHas(at[1], BlockId::WoodBirch, 2));
    CHECK(chunkHas(at[2], BlockId::WoodOak, 3));
    CHECK(chunkHas(at[4], BlockId::Flower, 2));

    WorldGen g2(1337u, GenMode::Overworld, SuperflatConfig{});
    g2.dodivuvTerrain.store(true);
    int worstBlend = 0;
    for (int z = -150; z <= 150; z += 3) {
        for (int x = -150; x <= 359; ++x) {
            // Together these tests leave pairs outside the core where at least one column has some
            // Dodivuv weight, which is the zone where the two terrains blend. Pairs with a river
            // feature are dropped as well.
            if (Dodivuv::core(x, z) || Dodivuv::core(x + 1, z))
                continue;
            if (Dodivuv::terrainWeight(x, z) == 0.0f && Dodivuv::terrainWeight(x + 1, z) == 0.0f)
                continue;
            if (g2.riverSampleAt(x, z).feature != 0 || g2.riverSampleAt(x + 1, z).feature != 0)
                continue;
            worstBlend = std::max(worstBlend, std::abs(g2.surfaceHeight(x, z) - g2.surfaceHeight(x + 1, z)));
        }
    }
    std::printf("[selftest] v21 worst Dodivuv blend step: %d\n", worstBlend);
    CHECK(worstBlend <= 8);
}

} // namespace tevak2
