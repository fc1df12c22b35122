/*
 * Checks generated chunks against the generator's own point queries, and checks the command-line
 * tools that map, probe and time the same terrain. A typical terrain test scans world columns for
 * a feature with queries such as riverSampleAt or ravineSlot, generates the chunk holding that
 * column, and compares its cells with what the query promised. Searches run with a fixed seed, and
 * an assertion follows them so that a missing feature fails the test instead of skipping it.
 * Digest tests fold whole chunks into one number to notice any changed cell. Tool tests pass built
 * argument lists to the parsers or the dispatcher and inspect captured stdout, exit status and PNG
 * size.
 */
#include "block/BlockRegistry.h"
#include "staging/ToolModes.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Flora.h"
#include "world/Noise.h"
#include "world/gen/Dodivuv.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkRules.h"

#include "support/TempDir.h"
#include "support/ChunkImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

using testsupport::ChunkImage;

ChunkImage capture(Chunk& c)
{
    return testsupport::captureGenerated(c);
}

ChunkImage generateImage(const WorldGen& gen, ChunkPos pos)
{
    return testsupport::generateImage(gen, pos, capture);
}

// Takes chunk coordinates, so callers shift a world column right by 4 before calling. The chunk
// arrives freshly constructed and is owned by the caller.
std::unique_ptr<Chunk> generated(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Owns a command line in the form main receives it. The pointers in ptrs lead into the strings of
// text, so text must stay unchanged and the object must outlive the call that reads argv.
struct ArgList {
    std::vector<std::string> text;
    std::vector<char*> ptrs;
    explicit ArgList(std::vector<std::string> t) : text(std::move(t))
    {
        // Reads the member, not the parameter t, which has been moved from by now.
        for (std::string& s : text)
            ptrs.push_back(s.data());
        // The closing null follows the argv convention. argc counts text, not ptrs, so the null is
        // not included in the count.
        ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(text.size()); }
    char** argv() { return ptrs.data(); }
};

// Width and height from a PNG's header.
std::optional<std::pair<int, int>> pngSize(const std::string& path)
{
    // A PNG opens with 8 signature bytes, then a 4-byte length and the 4-byte IHDR tag, which puts
    // the width at byte 16 and the height at byte 20. A missing file or one shorter than 24 bytes
    // fails the read and gives nullopt.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        return std::nullopt;
    // PNG integers are big-endian: the bytes 0, 0, 4, 0 give 4 << 8 = 1024.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return std::make_pair(be(16), be(20));
}

std::string captured(const std::function<void()>& run)
{
    // GoogleTest allows one stdout capture at a time, so run must not call captured itself.
    // Expectations that fail inside run print to stdout too and end up in the returned text.
    testing::internal::CaptureStdout();
    run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

class ChunkGenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }

    // The first column of a square scan that satisfies the predicate.
    template <class Pred>
    static std::optional<glm::ivec2> findColumn(int from, int to, int step, Pred pred)
    {
        // Rows of z are walked from low to high, and x within each row, so the same generator
        // gives the same column each time. The result's y component holds world z.
        for (int z = from; z <= to; z += step)
            for (int x = from; x <= to; x += step)
                if (pred(x, z))
                    return glm::ivec2(x, z);
        return std::nullopt;
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // generator of this seed.
    WorldGen gen{1337u};
};

} // namespace

TEST_F(ChunkGenTest, EightThreadsGenerateTheSameChunkBitForBit)
{
    WorldGen::Volcano v;
    ASSERT_TRUE(gen.nearestVolcano(0, 0, 8192, v));
    auto fall = findColumn(-3000, 3000, 3, [&](int x, int z) { return gen.riverSampleAt(x, z).waterfall; });
    ASSERT_TRUE(fall.has_value());
    // A crater, a waterfall and a plain fixed position cover different generator paths. The shift
    // rounds down for negative columns as well: -1 >> 4 is chunk -1, where -1 / 16 would give
    // chunk 0.
    const ChunkPos targets[] = {{v.cx >> 4, v.cz >> 4}, {fall->x >> 4, fall->y >> 4}, {7, -3}};

    for (ChunkPos target : targets) {
        // The expected image comes from a separate generator used by this thread alone, so it
        // cannot be influenced by the shared one.
        WorldGen reference(1337u);
        const ChunkImage expected = generateImage(reference, target);

        // Each thread has a different history of memo entries before the
        // shared chunk, and all of them generate it at the same moment.
        WorldGen shared(1337u);
        // Sized before the threads start: each thread writes only its own element and the vector
        // never reallocates, so no lock is needed.
        std::vector<ChunkImage> results(8);
        std::latch ready(8);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs.
            threads.emplace_back([&, t] {
                // Thread t first makes t chunks of the 3 x 3 square around the target, row by row.
                // Thread 0 makes none; k = 4 gives offset (0, 0), so threads 5 to 7 have already
                // generated the target once before the latch.
                for (int k = 0; k < t; ++k)
                    generateImage(shared, ChunkPos{target.x + (k % 3) - 1, target.z + (k / 3) - 1});
                // The latch opens when all 8 threads have arrived, so its count must match the
                // number of threads or they would wait forever.
                ready.arrive_and_wait();
                results[static_cast<size_t>(t)] = generateImage(shared, target);
            });
        }
        // Joining comes before the comparison: it makes the writes to results visible here, and
        // the threads use locals of this loop body by reference.
        for (std::thread& th : threads)
            th.join();
        for (int t = 0; t < 8; ++t)
            EXPECT_TRUE(results[static_cast<size_t>(t)] == expected) << "thread " << t << " chunk " << target.x << ","
                                                                    << target.z;
        EXPECT_EQ(expected.state, Chunk::State::Generated);
    }
}

namespace {

// A dungeon room replaces whatever the caves left in its 9 x 9 columns.
bool caveScanDungeonColumn(const WorldGen& gen, int x, int z)
{
    // Division rounded down. Plain division truncates toward zero and would put x = -1 in cell 0;
    // here it becomes -((1 + cell - 1) / cell) = -1, and x = -cell is still in cell -1.
    const int cx = x >= 0 ? x / Structures::kDungeonCell : -((-x + Structures::kDungeonCell - 1) / Structures::kDungeonCell);
    const int cz = z >= 0 ? z / Structures::kDungeonCell : -((-z + Structures::kDungeonCell - 1) / Structures::kDungeonCell);
    // A room can reach over the border of its cell, so the eight neighbouring cells are asked too.
    // A distance of at most 4 on both axes is the 9 x 9 footprint.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            glm::ivec3 at;
            if (Structures::dungeonInfo(gen, cx + dx, cz + dz, at) && std::abs(at.x - x) <= 4 && std::abs(at.z - z) <= 4)
                return true;
        }
    return false;
}

} // namespace

// Holds two routes to the same answer together: the cells written by chunk generation and the
// per-cell query caveCarved. Any change to the cave rule has to reach both.
TEST_F(ChunkGenTest, CaveScanAgreesWithCaveCarvedEverywhere)
{
    // Chunks near the origin, far out (coarser float inputs) and in Ohio.
    std::vector<ChunkPos> chunks = {{0, 0},      {-40, 25},    {300, 300},   {2000, -1500}, {-9000, 8000}, {150, -220},
                                    {-600, -600}, {40, 900}, {-300, 450}, {700, 120},   {-1200, -80},  {90, -2500}};
    if (auto ohio = findColumn(-4000, 4000, 48, [&](int x, int z) { return gen.biomeAt(x, z) == Biome::Ohio; }))
        chunks.push_back({ohio->x >> 4, ohio->y >> 4});
    // Ohio's edge with both columns in one block of the shared cave scan.
    if (auto edge = findColumn(-4000, 4000, 16, [&](int x, int z) {
            // The scan visits multiples of 16, so x is local column 0 and x + 1 is local column 1
            // of the same chunk. Generating that one chunk covers both sides of the border.
            return gen.biomeAt(x, z) == Biome::Ohio && gen.biomeAt(x + 1, z) != Biome::Ohio && (x & 1) == 0;
        }))
        chunks.push_back({edge->x >> 4, edge->y >> 4});
    // Twelve fixed chunks plus the two found by search. Without this check a failed search would
    // quietly drop its case.
    ASSERT_EQ(chunks.size(), 14u);

    int compared = 0;
    for (ChunkPos p : chunks) {
        std::unique_ptr<Chunk> c = generated(gen, p.x, p.z);
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                int x = p.x * 16 + lx, z = p.z * 16 + lz;
                Biome b = gen.biomeAt(x, z);
                // Columns where only the cave rule decides between rock and hollow.
                if (gen.terrainAmpAt(x, z) >= 0.5f || gen.riverSampleAt(x, z).valley > 0.0f
                    || gen.ravineColumn(x, z) || b == Biome::Volcanic || b == Biome::TevakCreek
                    || caveScanDungeonColumn(gen, x, z)
                    || (gen.dodivuvEnabled() && Dodivuv::core(x, z))) // the story town lays its own ground
                    continue;
                int h = gen.surfaceHeight(x, z);
                // Starts at 1 because y = 0 is the bedrock floor.
                for (int y = 1; y <= h; ++y) {
                    BlockId id = c->getBlock(lx, y, lz);
                    bool hollow = id == BlockId::Air || id == BlockId::Water;
                    // The exception goes one way only: a hollow surface cell that no cave explains
                    // is accepted, while a surface cell that caveCarved claims but the chunk left
                    // solid still fails below.
                    if (y == h && hollow && !gen.caveCarved(x, y, z, h, b == Biome::Ohio))
                        continue; // creek or puddle water on the surface
                    // Equality catches both errors, a cave missing from the chunk and a hollow the
                    // query denies. ASSERT ends the test at the first bad cell, since a broken
                    // rule would report thousands.
                    ASSERT_EQ(hollow, gen.caveCarved(x, y, z, h, b == Biome::Ohio))
                        << "cell " << x << "," << y << "," << z;
                    ++compared;
                }
            }
        }
    }
    // Guards the filter above: if it came to skip nearly every column, the loop would pass without
    // having tested much.
    EXPECT_GT(compared, 50000);
}

TEST(NoiseSlope, NoLayerRisesFasterThanTheCaveScanAssumes)
{
    // Along y, steps included, a layer changes by less than 8 per unit of its
    // input; the exact promise the cave scan relies on is checked with the noise.
    NoiseDesc d;
    d.seed = 4001;
    d.frequency = 1.0f;
    d.fractal = FractalType::None;
    NoiseLayer n(d);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-300.0f, 300.0f);
    float steepest = 0.0f;
    for (int i = 0; i < 2000000; ++i) {
        float x = u(rng), y = u(rng), z = u(rng);
        // A finite difference along y. Near 300, floats lie about 0.00003 apart, so the step of
        // 0.004 still spans some 130 of them; a far smaller step would measure mostly rounding.
        steepest = std::max(steepest, std::fabs(n.sample(x, y + 0.004f, z) - n.sample(x, y, z)) / 0.004f);
    }
    EXPECT_LT(steepest, 8.0f);
    // The lower bound shows that the samples reached steep places. A flat or wrongly scaled layer
    // would satisfy the upper bound alone.
    EXPECT_GT(steepest, 4.0f);
}

TEST_F(ChunkGenTest, BedrockFloorAndSeaFill)
{
    // A surface below 50 leaves at least 12 cells of sea over the found column, as the fill ends
    // at y = 62.
    auto sea = findColumn(-4000, 4000, 64, [&](int x, int z) {
        Biome b = gen.biomeAt(x, z);
        return (b == Biome::Ocean || b == Biome::DeepOcean) && gen.surfaceHeight(x, z) < 50;
    });
    ASSERT_TRUE(sea.has_value());
    std::unique_ptr<Chunk> c = generated(gen, sea->x >> 4, sea->y >> 4);
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            int x = c->pos().x * 16 + lx, z = c->pos().z * 16 + lz;
            EXPECT_EQ(c->getBlock(lx, 0, lz), BlockId::Bedrock);
            // Terrain height and fluid are asked for each column, since the chunk may hold
            // shallower ground or another biome than the column that was found. With top = 45 the
            // fill runs from 46 to 62, which is 17 cells.
            int top = gen.terrainHeightAt(x, z);
            BlockId fill = gen.biomeAt(x, z) == Biome::SulfurSea ? BlockId::SulfuricWater : BlockId::Water;
            for (int y = top + 1; y <= 62; ++y)
                EXPECT_EQ(c->getBlock(lx, y, lz), fill) << x << "," << y << "," << z;
            EXPECT_EQ(c->getBlock(lx, 63, lz), BlockId::Air);
        }
    }
}

TEST_F(ChunkGenTest, RiversAboveSeaLevelAndWaterfallsKeepTheirWater)
{
    auto high = findColumn(-3000, 3000, 5, [&](int x, int z) {
        // waterY above 70 is well over the sea's top at 62, so the water found here cannot come
        // from the sea fill.
        RiverSample s = gen.riverSampleAt(x, z);
        return s.feature == 1 && !s.waterfall && s.waterY > 70 && gen.terrainAmpAt(x, z) < 0.5f;
    });
    ASSERT_TRUE(high.has_value());
    {
        RiverSample s = gen.riverSampleAt(high->x, high->y);
        std::unique_ptr<Chunk> c = generated(gen, high->x >> 4, high->y >> 4);
        int h = gen.surfaceHeight(high->x, high->y);
        for (int y = h + 1; y <= s.waterY; ++y)
            EXPECT_EQ(c->getBlock(high->x & 15, y, high->y & 15), BlockId::Water) << "y " << y;
        // Air directly above waterY pins the river's surface exactly: one layer too many fails
        // here, one too few fails in the loop.
        EXPECT_EQ(c->getBlock(high->x & 15, s.waterY + 1, high->y & 15), BlockId::Air);
    }

    auto fall = findColumn(-3000, 3000, 3, [&](int x, int z) {
        RiverSample s = gen.riverSampleAt(x, z);
        // A drop of at least 3 gives the curtain loop cells to check: waterY = 70 and fallTopY =
        // 73 cover y = 71 to 73.
        return s.waterfall && s.fallTopY - s.waterY >= 3 && gen.terrainAmpAt(x, z) < 0.5f;
    });
    ASSERT_TRUE(fall.has_value());
    RiverSample s = gen.riverSampleAt(fall->x, fall->y);
    std::unique_ptr<Chunk> c = generated(gen, fall->x >> 4, fall->y >> 4);
    // Masking with 15 gives a local column from 0 to 15 for negative positions too: -1 & 15 is 15,
    // while -1 % 16 would be -1.
    const int lx = fall->x & 15, lz = fall->y & 15;
    // Above the pool the curtain is falling water; the pool itself is at rest.
    for (int y = s.waterY + 1; y <= s.fallTopY; ++y) {
        EXPECT_EQ(c->getBlock(lx, y, lz), BlockId::Water) << "y " << y;
        EXPECT_EQ(c->getBlockState(lx, y, lz), 255) << "y " << y;
    }
    EXPECT_EQ(c->getBlockState(lx, s.waterY, lz), 0);
}

TEST_F(ChunkGenTest, DeepRavinesFloorWithLavaAndStayOpenAbove)
{
    std::optional<glm::ivec2> deep;
    int floorY = 0;
    // Scans by hand instead of with findColumn because the floor height from ravineSlot is needed
    // along with the column. The break leaves only the x loop, so the z loop tests deep as well.
    for (int z = -4000; z <= 4000 && !deep; z += 3) {
        for (int x = -4000; x <= 4000; x += 3) {
            int f = 0;
            // The conditions keep other rules out of the column: a surface of 64 or more lies
            // above the sea fill, and volcanic ground is left out because a ravine does not cut
            // through a crater's floor.
            if (gen.ravineSlot(x, z, f) && f < 17 && gen.surfaceHeight(x, z) >= 64 && gen.terrainAmpAt(x, z) < 0.5f
                && gen.biomeAt(x, z) != Biome::Volcanic) {
                deep = glm::ivec2(x, z);
                floorY = f;
                break;
            }
        }
    }
    ASSERT_TRUE(deep.has_value());
    std::unique_ptr<Chunk> c = generated(gen, deep->x >> 4, deep->y >> 4);
    const int lx = deep->x & 15, lz = deep->y & 15;
    int h = gen.surfaceHeight(deep->x, deep->y);
    // Lava covers the ravine from its floor through y = 16. With floorY = 12 that is five cells,
    // 12 to 16, and the open shaft begins at 17.
    for (int y = floorY; y < 17; ++y)
        EXPECT_EQ(c->getBlock(lx, y, lz), BlockId::Lava) << "y " << y;
    for (int y = 17; y <= std::max(h, 62); ++y)
        EXPECT_EQ(c->getBlock(lx, y, lz), BlockId::Air) << "y " << y;
}

TEST_F(ChunkGenTest, CraterLavaFillsUpToItsSurface)
{
    WorldGen::Volcano v;
    ASSERT_TRUE(gen.nearestVolcano(0, 0, 8192, v));
    std::unique_ptr<Chunk> c = generated(gen, v.cx >> 4, v.cz >> 4);
    int h = gen.surfaceHeight(v.cx, v.cz);
    // The crater floor has to lie below the lava surface, or the loop below would have no cell to
    // check.
    ASSERT_LT(h, v.lavaY);
    for (int y = h + 1; y <= v.lavaY; ++y)
        EXPECT_EQ(c->getBlock(v.cx & 15, y, v.cz & 15), BlockId::Lava) << "y " << y;
    EXPECT_EQ(c->getBlock(v.cx & 15, v.lavaY + 1, v.cz & 15), BlockId::Air);
}

TEST(ChunkGenVolcano, RavineCrossingACraterLeavesItsLavaLakeAFloor)
{
    // A ravine line of this seed runs through a crater; carving it there
    // would hang the lava lake over an open shaft.
    BlockRegistry::init();
    WorldGen gen(98765u);
    const int x = 9375, z = -3650;
    WorldGen::Volcano v;
    // The assertions up to the chunk's creation prove that the fixed column still shows the case:
    // inside the crater, on a ravine line, with the ravine's floor under the ground and the ground
    // under the lake. If generation changes move the crater, the test fails here rather than
    // passing on unrelated terrain.
    ASSERT_TRUE(gen.volcanoAt(x, z, v, 0.0f));
    ASSERT_LT(v.distance, v.craterR);
    int floorY = 0;
    ASSERT_TRUE(gen.ravineSlot(x, z, floorY));
    ASSERT_EQ(gen.biomeAt(x, z), Biome::Volcanic);
    const int h = gen.surfaceHeight(x, z);
    ASSERT_GE(h, 64);
    ASSERT_LT(floorY, h);
    ASSERT_LT(h, v.lavaY);

    // Shift and mask split a column the same way: z = -3650 is chunk -229, which starts at -3664,
    // and local column 14.
    std::unique_ptr<Chunk> c = generated(gen, x >> 4, z >> 4);
    // Every cell from above the bedrock up to the crater floor must be filled, so neither the
    // ravine nor a cave may open under the lake.
    for (int y = 1; y <= h; ++y)
        EXPECT_NE(c->getBlock(x & 15, y, z & 15), BlockId::Air) << "y " << y;
    for (int y = h + 1; y <= v.lavaY; ++y)
        EXPECT_EQ(c->getBlock(x & 15, y, z & 15), BlockId::Lava) << "y " << y;
}

TEST_F(ChunkGenTest, RaidAltarStandsOnItsSeaFloorPad)
{
    std::optional<glm::ivec3> altar;
    for (int cz = -20; cz <= 20 && !altar; ++cz) {
        for (int cx = -20; cx <= 20; ++cx) {
            glm::ivec3 a;
            if (gen.raidAltarAtCell(cx, cz, a)) {
                altar = a;
                break;
            }
        }
    }
    ASSERT_TRUE(altar.has_value());
    const glm::ivec3 a = *altar;
    std::unique_ptr<Chunk> c = generated(gen, a.x >> 4, a.z >> 4);
    EXPECT_EQ(c->getBlock(a.x & 15, a.y, a.z & 15), BlockId::HomeroomAltar);
    EXPECT_EQ(c->getBlock(a.x & 15, a.y - 1, a.z & 15), BlockId::DeepOceanFloor);
    EXPECT_EQ(c->getBlock(a.x & 15, a.y - 2, a.z & 15), BlockId::DeepOceanFloor);
    // Four marker blocks stand two columns from the altar. Only those inside the generated chunk
    // can be read: with the altar at local x = 15, the one at +2 belongs to the next chunk and is
    // skipped.
    for (glm::ivec2 d : {glm::ivec2(2, 0), glm::ivec2(-2, 0), glm::ivec2(0, 2), glm::ivec2(0, -2)}) {
        int x = a.x + d.x, z = a.z + d.y;
        if ((x >> 4) != c->pos().x || (z >> 4) != c->pos().z)
            continue;
        EXPECT_EQ(c->getBlock(x & 15, a.y, z & 15), BlockId::Lumenite);
    }
    // A pad column at distance 5 gets coral sand in place of its surface block.
    int ex = a.x + 5, ez = a.z;
    // Five columns over may cross the chunk border, so this column's chunk is generated on its
    // own.
    std::unique_ptr<Chunk> edge = generated(gen, ex >> 4, ez >> 4);
    EXPECT_EQ(edge->getBlock(ex & 15, gen.surfaceHeight(ex, ez), ez & 15), BlockId::CoralSand);

    WorldGen inferno(1337u, GenMode::Inferno);
    glm::ivec3 out;
    EXPECT_FALSE(inferno.raidAltarAtCell(0, 0, out));
}

TEST_F(ChunkGenTest, OhioGateHasItsPortalFrame)
{
    std::optional<glm::ivec3> gate;
    for (int cz = -25; cz <= 25 && !gate; ++cz) {
        for (int cx = -25; cx <= 25; ++cx) {
            glm::ivec3 g;
            if (gen.ohioPortalCenter(cx, cz, g)) {
                gate = g;
                break;
            }
        }
    }
    ASSERT_TRUE(gate.has_value());
    const glm::ivec3 g = *gate;
    // One column through the frame, three blocks from the centre, is enough: upward from g.y it
    // reads one lapis block, four portal cells, one lapis block, then air. A single column also
    // needs only one chunk.
    const int px = g.x - 3;
    std::unique_ptr<Chunk> c = generated(gen, px >> 4, g.z >> 4);
    const int lx = px & 15, lz = g.z & 15;
    EXPECT_EQ(c->getBlock(lx, g.y - 1, lz), BlockId::OhioCavestone);
    EXPECT_EQ(c->getBlock(lx, g.y, lz), BlockId::BlockOfLapisLazuli);
    for (int y = g.y + 1; y <= g.y + 4; ++y)
        EXPECT_EQ(c->getBlock(lx, y, lz), BlockId::ZodazedPortal);
    EXPECT_EQ(c->getBlock(lx, g.y + 5, lz), BlockId::BlockOfLapisLazuli);
    EXPECT_EQ(c->getBlock(lx, g.y + 6, lz), BlockId::Air);
}

// Beyond the gate's pad the causeway climbs in all five lanes: a three-deep
// deck, stairs on the odd steps, glowcaps on the outer lanes every eighth step
// from the sixteenth, and three free cells above.
TEST_F(ChunkGenTest, OhioGateCausewayKeepsItsPlan)
{
    glm::ivec3 gate{0};
    bool found = false;
    // Both loops test found before the next call, so gate keeps the position written by the call
    // that succeeded.
    for (int cz = -25; cz <= 25 && !found; ++cz)
        for (int cx = -25; cx <= 25 && !found; ++cx)
            found = gen.ohioPortalCenter(cx, cz, gate);
    ASSERT_TRUE(found);
    // The causeway is longer than a chunk, so the chunks around it go into a World and are read by
    // world position. The generated range, 12 columns before the gate to 58 beyond, contains every
    // column checked below.
    World cave;
    for (int cz = (gate.z - 12) >> 4; cz <= (gate.z + 12) >> 4; ++cz)
        for (int cx = (gate.x - 12) >> 4; cx <= (gate.x + 58) >> 4; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            gen.generateChunk(*chunk);
            cave.insertChunk(chunk);
        }
    // Each comparison adds 0 or 1, so a shifted causeway gives one failure with a count instead of
    // one for each of the 1645 cells compared.
    int wrong = 0;
    for (int x = 10; x <= 56; ++x)
        for (int dz = -2; dz <= 2; ++dz) {
            // The deck rises one block every two columns: x = 10 and 11 give gate.y + 1, x = 12
            // gives gate.y + 2, and x = 56 gives gate.y + 24.
            const int deck = gate.y + (x - 8) / 2, wx = gate.x + x, wz = gate.z + dz;
            for (int y = deck - 2; y <= deck; ++y)
                wrong += cave.getBlock(wx, y, wz) != BlockId::OhioCavestone;
            BlockId step = BlockId::Air;
            // A stair at odd x sits one above its deck, level with the deck of the next column: at
            // x = 11 it is at gate.y + 2, which is the deck height at x = 12.
            if (x % 2 == 1 && x <= 55)
                step = BlockId::StoneStairs;
            else if (std::abs(dz) == 2 && x % 8 == 0 && x >= 16)
                step = BlockId::ZodazedGlowcap;
            wrong += cave.getBlock(wx, deck + 1, wz) != step;
            wrong += step == BlockId::StoneStairs && cave.getBlockState(wx, deck + 1, wz) != 3;
            for (int y = deck + 2; y <= deck + 4; ++y)
                wrong += cave.getBlock(wx, y, wz) != BlockId::Air;
        }
    EXPECT_EQ(wrong, 0) << "cells of the causeway off its plan";
}

TEST_F(ChunkGenTest, SpawnSafetyLooksAtTheWholeSquare)
{
    auto rav = findColumn(-5000, 5000, 7, [&](int x, int z) { return gen.ravineColumn(x, z); });
    ASSERT_TRUE(rav.has_value());
    // A column beside the ravine that is no ravine itself.
    std::optional<glm::ivec2> beside;
    // Walks in +x to the first column outside the ravine, so gap is the exact distance back to the
    // last ravine column found by the scan's start point.
    for (int dx = 1; dx <= 40 && !beside; ++dx)
        if (!gen.ravineColumn(rav->x + dx, rav->y))
            beside = glm::ivec2(rav->x + dx, rav->y);
    ASSERT_TRUE(beside.has_value());
    const int gap = beside->x - rav->x;

    EXPECT_FALSE(gen.safeOverworldSpawnColumn(rav->x, rav->y, 0));
    // A negative margin is accepted like 0 and looks at the column itself. With the margin equal
    // to gap, the square just reaches the ravine column, so the same spot is refused below.
    EXPECT_TRUE(gen.safeOverworldSpawnColumn(beside->x, beside->y, -3));
    EXPECT_TRUE(gen.safeOverworldSpawnColumn(beside->x, beside->y, 0));
    EXPECT_FALSE(gen.safeOverworldSpawnColumn(beside->x, beside->y, gap));

    WorldGen inferno(1337u, GenMode::Inferno);
    // The overworld refuses this column even with margin 0; in Inferno mode the ravine does not
    // count.
    EXPECT_TRUE(inferno.safeOverworldSpawnColumn(rav->x, rav->y, 5));
}

// Where a cave mouth opens at the surface no new player is put: seed 1337 opens
// one at the origin, where a first spawn used to drop into its shaft.
TEST_F(ChunkGenTest, SpawnSafetyRefusesCaveMouths)
{
    EXPECT_FALSE(gen.safeOverworldSpawnColumn(0, 0, 0));
    int mouths = 0, open = 0;
    for (int z = -48; z <= 48; z += 3)
        for (int x = -48; x <= 48; x += 3) {
            const int h = gen.terrainHeightAt(x, z);
            const bool ohio = gen.biomeAt(x, z) == Biome::Ohio;
            // A mouth is a column where the cave rule carves any of the top three cells, from h -
            // 2 to h.
            bool mouth = false;
            for (int y = h - 2; y <= h; ++y)
                mouth = mouth || gen.caveCarved(x, y, z, h, ohio);
            if (mouth) {
                ++mouths;
                EXPECT_FALSE(gen.safeOverworldSpawnColumn(x, z, 0)) << x << "," << z;
            } else if (!gen.ravineColumn(x, z)) {
                // Ravine columns without a mouth are counted on neither side, because they are
                // refused for another reason. Every remaining column must be accepted, so a check
                // that refuses too much fails as well.
                ++open;
                EXPECT_TRUE(gen.safeOverworldSpawnColumn(x, z, 0)) << x << "," << z;
            }
        }
    // Both kinds must occur among the 33 x 33 columns scanned, otherwise one branch would go
    // untested.
    EXPECT_GT(mouths, 0);
    EXPECT_GT(open, mouths);
}

TEST_F(ChunkGenTest, OtherModesStillPassThroughTheGenerationStates)
{
    WorldGen fractal(1337u, GenMode::Fractal);
    Chunk c(ChunkPos{3, 4});
    fractal.generateChunk(c);
    // A mode that places nothing here must still finish as Generated; the empty chunk keeps zero
    // heights and air.
    EXPECT_EQ(c.state(), Chunk::State::Generated);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(c.heightmap()[i], 0);
    EXPECT_EQ(c.getBlock(0, 0, 0), BlockId::Air);

    // A mode value past the table generates overworld terrain.
    WorldGen beyond(1337u, static_cast<GenMode>(200));
    Chunk o(ChunkPos{0, 0});
    beyond.generateChunk(o);
    EXPECT_EQ(o.getBlock(0, 0, 0), BlockId::Bedrock);
    EXPECT_GT(o.height(0, 0), 0);
}

TEST(FloraSettle, BuriedGrassTurnsToItsSoil)
{
    BlockRegistry::init();
    Chunk c(ChunkPos{0, 0});
    struct Case {
        int x;
        BlockId ground;
        BlockId cover;
        BlockId expected;
    };
    // Each case has its own column x, so the cases cannot touch one another. Sand under stone
    // shows that blocks other than turf stay as they are.
    const Case cases[] = {
        {0, BlockId::Grass, BlockId::Stone, BlockId::Dirt},
        {1, BlockId::Grass, BlockId::Water, BlockId::Dirt},
        {2, BlockId::Grass, BlockId::Air, BlockId::Grass},
        {3, BlockId::OhioGrass, BlockId::Stone, BlockId::CursedDirt},
        {4, BlockId::SakuraGrass, BlockId::Lava, BlockId::SakuraDirt},
        {5, BlockId::ZodazedTurf, BlockId::Stone, BlockId::ZodazedSoil},
        {6, BlockId::Sand, BlockId::Stone, BlockId::Sand},
    };
    for (const Case& k : cases) {
        c.setBlock(k.x, 40, 0, k.ground);
        c.setBlock(k.x, 41, 0, k.cover);
        // Ground below the walk's lowest cell stays as it is.
        c.setBlock(k.x, 0, 0, k.ground);
        // The lowest ground is always covered, with stone standing in where the case's cover is
        // air. That way grass at y = 0 stays grass because of its depth and not because it is open
        // to the air.
        c.setBlock(k.x, 1, 0, k.cover == BlockId::Air ? BlockId::Stone : k.cover);
    }
    // Runs after the last setBlock so that the heights match the columns when settling starts.
    c.computeHeightmap();
    Flora::settleGenerated(c);
    for (const Case& k : cases) {
        EXPECT_EQ(c.getBlock(k.x, 40, 0), k.expected) << "column " << k.x;
        EXPECT_EQ(c.getBlock(k.x, 0, 0), k.ground) << "column " << k.x;
    }
}

TEST(WorldgenDigest, FoldsEveryCellInLayerOrder)
{
    Chunk c(ChunkPos{0, 0});
    // The chunk mixes storage forms on purpose: section 1 holds a single block with a state,
    // section 2 is filled with one block, and the rest is empty. The digest must read them all as
    // plain cells.
    c.setBlock(3, 17, 5, BlockId::Stone);
    c.setBlockState(3, 17, 5, 9);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            for (int y = 32; y < 48; ++y)
                c.setBlock(x, y, z, BlockId::Dirt);
    c.compact(); // section 2 becomes uniform, without an index array

    // The reference goes cell by cell through the getters, y outermost and x innermost, block
    // before state. The multiplication after each xor makes the order count; unsigned overflow
    // simply wraps modulo 2^64.
    uint64_t h = kWorldgenDigestStart;
    for (int y = 0; y < 256; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                h = (h ^ static_cast<uint16_t>(c.getBlock(x, y, z))) * 0x100000001B3ull;
                h = (h ^ c.getBlockState(x, y, z)) * 0x100000001B3ull;
            }
        }
    }
    EXPECT_EQ(worldgenDigest(kWorldgenDigestStart, c), h);
    // Rules out a digest that ignores the contents: an empty chunk must give another value.
    EXPECT_NE(worldgenDigest(kWorldgenDigestStart, c), worldgenDigest(kWorldgenDigestStart, Chunk(ChunkPos{0, 0})));
}

// Every world kind fills a few chunks around its origin with the cells it
// always has: a change to any generator shows here as a changed digest.
TEST(WorldgenDigest, EveryKindGeneratesItsRecordedCells)
{
    BlockRegistry::init();
    struct Case {
        GenMode mode;
        uint64_t digest;
    };
    // Some kinds leave these chunks empty: their generators are not written
    // yet, or nothing of theirs stands near the origin.
    const Case cases[] = {
        {GenMode::Overworld, 0xb93ffb901c444ca3ull},
        {GenMode::Inferno, 0xd4d64036103331a9ull},
        {GenMode::Second, 0x812037ff9f49472cull},
        {GenMode::RevavAri, 0x8b0b2fce49de3925ull},
        {GenMode::Jade, 0xcf351543080e62f1ull},
        {GenMode::Weed, 0x9f53e32f85f4f80eull},
        {GenMode::Skyblock, 0xa1877073e18cc7b4ull},
        {GenMode::NoahsArk, 0x9b8c9cdb9b9b7f11ull},
        {GenMode::Fractal, 0x0feb61957bfd0383ull},
        {GenMode::Poop, 0x629c65e144ce7465ull},
        {GenMode::Skygrid, 0x68aeb354b8650111ull},
        {GenMode::Superflat, 0x763be3483b2d4383ull},
        {GenMode::Dungeon, 0x5cc32177dd671e0aull},
        {GenMode::Cirrus, 0x2d496609a8377172ull},
        {GenMode::Zodazed, 0x89c6b52cca7aa4afull},
        {GenMode::JorvPocket, 0xcfd8d5c5c765b6bfull},
        {GenMode::Crucible, 0xe9a6becfba95f237ull},
    };
    // The digest of one chunk is the start value for the next, so the order of these positions is
    // part of the recorded numbers, as are the seed and the positions themselves.
    const ChunkPos positions[] = {{0, 0}, {-1, 0}, {2, -3}, {-4, 5}};
    for (const Case& k : cases) {
        WorldGen gen(1337u, k.mode);
        uint64_t digest = kWorldgenDigestStart;
        for (ChunkPos p : positions) {
            Chunk chunk(p);
            gen.generateChunk(chunk);
            digest = worldgenDigest(digest, chunk);
        }
        // The message prints the digest just computed in the table's hex form, with the mode
        // first, while the stream is still decimal.
        EXPECT_EQ(digest, k.digest) << "mode " << static_cast<int>(k.mode) << " digest 0x" << std::hex << digest;
    }
}

TEST(ToolModes, BenchDigestIsStableAcrossRuns)
{
    WorldgenBenchRequest req;
    req.seed = 1337u;
    req.span = 2;
    auto line = [&req] { return captured([&req] { EXPECT_EQ(runWorldgenBench(req), 0); }); };
    std::string first = line();
    std::string second = line();
    // rfind with position 0 can match only at the start, so this is a prefix test. A span of 2
    // means 2 x 2 = 4 chunks.
    ASSERT_EQ(first.rfind("worldgen bench: 4 chunks, ", 0), 0u) << first;
    // Only the text from the digest on has to repeat; what stands between the chunk count and the
    // digest is left open.
    EXPECT_EQ(first.substr(first.find("digest")), second.substr(second.find("digest")));
    // The sample string fixes the length: 16 hex digits, leading zeros included, and a newline at
    // the end of the output.
    EXPECT_EQ(first.substr(first.find("digest")).size(), std::string("digest 0123456789abcdef\n").size());
}

TEST(ToolModes, ArgumentsAreReadAndClamped)
{
    struct Case {
        std::vector<std::string> args;
        int radius;
        int pixels;
    };
    // The radius is raised to at least 128 and pixels are held between 128 and 2048. Options may
    // stand before the mode's own flag, digits before other characters still count (5000xyz is
    // 5000), and a trailing --pixels without a value keeps 1024.
    const Case riverCases[] = {
        {{"t", "--rivergraph-map", "m.png"}, 4096, 1024},
        {{"t", "--rivergraph-map", "m.png", "--radius", "10", "--pixels", "99999"}, 128, 2048},
        // A radius that is no number reads as 0 and is raised like any small one.
        {{"t", "--pixels", "5", "--rivergraph-map", "m.png", "--radius", "abc"}, 128, 128},
        {{"t", "--rivergraph-map", "m.png", "--radius", "5000xyz", "--pixels"}, 5000, 1024},
    };
    for (const Case& c : riverCases) {
        ArgList a(c.args);
        auto req = parseRiverMapArgs(a.argc(), a.argv());
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->path, "m.png");
        EXPECT_EQ(req->radius, c.radius);
        EXPECT_EQ(req->pixels, c.pixels);
    }
    // The world map shares the river map's defaults but not its limits: the radius is at least 64
    // and pixels lie between 64 and 4096. A value of -7 is read as a number, not taken for an
    // option, and then raised to 64.
    const Case worldCases[] = {
        {{"t", "--world-map", "w.png"}, 4096, 1024},
        {{"t", "--world-map", "w.png", "--radius", "10", "--pixels", "99999"}, 64, 4096},
        {{"t", "--world-map", "w.png", "--radius", "-7", "--pixels", "10"}, 64, 64},
        {{"t", "--world-map", "w.png", "--radius", "1", "--pixels", "10"}, 64, 64},
    };
    for (const Case& c : worldCases) {
        ArgList a(c.args);
        auto req = parseWorldMapArgs(a.argc(), a.argv());
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->radius, c.radius);
        EXPECT_EQ(req->pixels, c.pixels);
    }

    {
        ArgList a({"t", "--world-map", "w.png", "--seed", "42", "--center", "-100", "250", "--story"});
        auto req = parseWorldMapArgs(a.argc(), a.argv());
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->seed, 42u);
        EXPECT_EQ(req->centerX, -100);
        EXPECT_EQ(req->centerZ, 250);
        EXPECT_TRUE(req->story);
    }
    {
        // Sub-options without their arguments keep their defaults.
        ArgList a({"t", "--world-map", "w.png", "--center", "5"});
        // --center needs two numbers. With only one given, neither coordinate changes.
        auto req = parseWorldMapArgs(a.argc(), a.argv());
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->centerX, 0);
        EXPECT_EQ(req->centerZ, 0);
        EXPECT_EQ(req->seed, 1337u);
        EXPECT_FALSE(req->story);
    }

    // The five numbers are two columns and a step count, and x1 is the third of them. Steps are
    // held between 1 and 4096; "many" reads as 0 and so becomes 1.
    const std::pair<std::vector<std::string>, int> probeCases[] = {
        {{"t", "--probe-columns", "0", "0", "100", "0", "4"}, 4},
        {{"t", "--probe-columns", "0", "0", "100", "0", "0"}, 1},
        {{"t", "--probe-columns", "0", "0", "100", "0", "99999"}, 4096},
        {{"t", "--probe-columns", "0", "0", "100", "0", "many"}, 1},
    };
    for (const auto& [args, steps] : probeCases) {
        ArgList a(args);
        auto req = parseProbeColumnsArgs(a.argc(), a.argv());
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->steps, steps);
        EXPECT_EQ(req->x1, 100);
    }

    // The span defaults to 12 and is held between 1 and 64.
    const std::pair<std::vector<std::string>, int> spanCases[] = {
        {{"t", "--bench-worldgen"}, 12},
        {{"t", "--bench-worldgen", "--span", "0"}, 1},
        {{"t", "--bench-worldgen", "--span", "100"}, 64},
    };
    for (const auto& [args, span] : spanCases) {
        ArgList a(args);
        auto req = parseWorldgenBenchArgs(a.argc(), a.argv());
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->span, span);
    }

    // Options that lack their required arguments are no mode at all.
    const std::vector<std::string> absent[] = {
        {"t", "--rivergraph-map"},
        {"t", "--world-map"},
        {"t", "--probe-columns", "0", "0", "100", "0"},
        {"t", "--selftest"},
    };
    // Each list goes through all parsers and the dispatcher, so a parser that accepts another
    // mode's flag fails too. An empty result from runTerrainToolMode means no mode was chosen,
    // which differs from a mode that ran and returned a status.
    for (const auto& args : absent) {
        ArgList a(args);
        EXPECT_FALSE(parseRiverMapArgs(a.argc(), a.argv()).has_value());
        EXPECT_FALSE(parseWorldMapArgs(a.argc(), a.argv()).has_value());
        EXPECT_FALSE(parseProbeColumnsArgs(a.argc(), a.argv()).has_value());
        EXPECT_FALSE(parseWorldgenBenchArgs(a.argc(), a.argv()).has_value());
        EXPECT_FALSE(runTerrainToolMode(a.argc(), a.argv()).has_value());
    }

    // Integers are read up to the first character that is no digit, give 0 when nothing can be
    // read, and stop at the int limit instead of wrapping.
    EXPECT_EQ(parseIntArg("-42"), -42);
    EXPECT_EQ(parseIntArg("12abc"), 12);
    EXPECT_EQ(parseIntArg("x12"), 0);
    EXPECT_EQ(parseIntArg("99999999999"), 2147483647);
    // The largest 32-bit seed does not fit an int, so seeds have a parser of their own.
    EXPECT_EQ(parseSeedArg("4294967295"), 4294967295u);
    EXPECT_EQ(parseSeedArg("seed"), 0u);
}

TEST(ToolModes, ProbeComesBeforeTheWorldMapAndPrintsOneLinePerColumn)
{
    const std::filesystem::path out = testsupport::freshTempDir("tevak2_probe_not_written") / "map.png";
    ArgList a({"t", "--world-map", out.string(), "--probe-columns", "0", "0", "100", "0", "4"});
    std::optional<int> status;
    std::string text = captured([&] { status = runTerrainToolMode(a.argc(), a.argv()); });
    // An empty optional is unequal to 0, so this also fails when no mode was recognised.
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // Four steps make five columns, as both ends are printed: x = 0, 25, 50, 75 and 100. ASSERT is
    // needed because the lines are indexed below.
    ASSERT_EQ(lines.size(), 5u) << text;
    const char* xs[] = {"     0      0  surf=", "    25      0  surf=", "    50      0  surf=", "    75      0  surf=",
                        "   100      0  surf="};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(lines[i].rfind(xs[i], 0), 0u) << lines[i];
    EXPECT_NE(lines[0].find(" t=+"), std::string::npos);
}

TEST(ToolModes, WorldMapWritesAClampedImageIntoNewFolders)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_world_map_test");
    // The folders a and b are not created here, so the export has to make them before it can
    // write.
    const std::string path = (dir / "a" / "b" / "map.png").string();
    WorldMapRequest req;
    req.path = path;
    req.radius = 64;
    req.pixels = 64;
    std::string text;
    text = captured([&] { EXPECT_EQ(runWorldMap(req), 0); });
    EXPECT_NE(text.find("  steepest step "), std::string::npos) << text;
    EXPECT_NE(text.find("exported world map: " + path + " (seed=1337 center=0,0 radius=64)\n"), std::string::npos) << text;
    auto size = pngSize(path);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, 64);
    EXPECT_EQ(size->second, 64);

    // Sizes below the limit are raised to it by the export itself too.
    WorldGen gen(1337u);
    const std::string small = (dir / "small.png").string();
    // Calls the export directly, past the argument parser, so the limit of 64 must be enforced
    // inside it as well.
    captured([&] { EXPECT_TRUE(gen.exportWorldMap(small, 0, 0, 10, 10)); });
    EXPECT_EQ(pngSize(small), std::make_optional(std::make_pair(64, 64)));

    // A path that cannot be written fails and says so.
    WorldMapRequest bad = req;
    // On Linux no folder can be created under /proc, even by root, so the failure does not depend
    // on the rights of the user running the tests.
    bad.path = "/proc/tevak2-no-such-dir/map.png";
    text = captured([&] { EXPECT_EQ(runWorldMap(bad), 1); });
    EXPECT_NE(text.find("failed to export world map: "), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

TEST(ToolModes, RiverMapLineAndImage)
{
    const std::filesystem::path out = testsupport::freshTempDir("tevak2_river_map_test") / "map.png";
    ArgList a({"t", "--rivergraph-map", out.string(), "--radius", "10", "--pixels", "10"});
    std::optional<int> status;
    std::string text = captured([&] { status = runTerrainToolMode(a.argc(), a.argv()); });
    EXPECT_EQ(status, 0);
    // The radius of 10 appears as 128, so the clamped value is the one used and reported. The
    // prefix ends before the hash, whose value is left open.
    EXPECT_EQ(text.rfind("exported river graph map: " + out.string() + "\nseed=1337 center=0,0 radius=128 hash=", 0), 0u)
        << text;
    EXPECT_EQ(pngSize(out.string()), std::make_optional(std::make_pair(128, 128)));
    std::filesystem::remove_all(out.parent_path());
}
