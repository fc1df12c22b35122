/*
 * Generates chunks in the themed world modes and compares their blocks, states and heights with
 * expected values. Most tests build a WorldGen from a fixed seed and mode, fill chunks through
 * generated() or ChunkCache, and check the cells against the generator's own height and terrain
 * queries or a hand-written table. For scattered features the tests recompute positions from
 * cellHash, so that arithmetic has to stay in step with the generator. Counters such as falls,
 * trees or columns guard against a search that finds nothing and so checks nothing. The block
 * registry is initialised once, before the first test of the suite runs.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include "support/ChunkImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

// One past the last valid block id, so it cannot collide with a real block. The ark tests compare
// arkBlockAt against it to tell "the ship has no say here" from Air, which is a cell the ship
// keeps empty even below sea level.
constexpr BlockId kNoShip = static_cast<BlockId>(kBlockCount);

using testsupport::ChunkImage;

// The image holds cells and heights and is kept after its chunk has gone out of scope, which lets
// the determinism test compare chunks made at different times and on different threads.
ChunkImage capture(const Chunk& c)
{
    return testsupport::captureCellsAndHeights(c);
}

// Takes chunk coordinates, not block coordinates: cx = -1 covers blocks -16 to -1. The caller owns
// the returned chunk.
std::unique_ptr<Chunk> generated(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Integer division in C++ rounds toward zero, which would put block -1 in chunk 0. The quotient is
// lowered by one when there is a remainder and the signs differ: -17 / 16 gives -1 with remainder
// -1, so the result is -2, while -16 / 16 has no remainder and stays -1. b must not be zero.
int floorDiv(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Reads world cells from a set of generated chunks, generating each on first use.
class ChunkCache {
public:
    // Keeps a reference to the generator, so the generator has to outlive the cache.
    explicit ChunkCache(const WorldGen& gen) : gen_(gen) {}

    // Takes block coordinates. A miss generates the chunk and inserts it, so even a read changes
    // the map and one cache must not be shared between threads. The returned reference lasts as
    // long as the cache, since entries are not removed.
    const Chunk& chunkAt(int x, int z)
    {
        const std::pair<int, int> key{floorDiv(x, 16), floorDiv(z, 16)};
        auto it = chunks_.find(key);
        if (it == chunks_.end())
            it = chunks_.emplace(key, generated(gen_, key.first, key.second)).first;
        return *it->second;
    }
    // The mask x & 15 pairs with floorDiv for negative coordinates too: x = -1 gives chunk -1 and
    // local 15, and -1 * 16 + 15 is -1 again. The remainder operator would give -1, which is no
    // local index.
    BlockId block(int x, int y, int z) { return chunkAt(x, z).getBlock(x & 15, y, z & 15); }
    uint8_t state(int x, int y, int z) { return chunkAt(x, z).getBlockState(x & 15, y, z & 15); }

private:
    const WorldGen& gen_;
    // Grows with the area read: the chest test walks blocks -180 to 179 on both axes, which is 24
    // x 24 = 576 chunks held at once.
    std::map<std::pair<int, int>, std::unique_ptr<Chunk>> chunks_;
};

// Layers are listed from the bottom of the world upward. An empty list is allowed and gives a
// world of air.
SuperflatConfig flat(std::vector<SuperflatLayer> layers)
{
    SuperflatConfig c;
    c.layers = std::move(layers);
    return c;
}

// A legacy pocket genome with a plain palette; tests change what they look at.
JorvGenome legacyGenome()
{
    JorvGenome g;
    // The tests further down see legacy() true together with version 1 and false with version 2.
    g.version = 1;
    g.env.terrainScale = 1.0f;
    g.env.terrainAmplitude = 10.0f;
    g.env.caveThreshold = 2.0f; // no caves
    // Base height lies above the fluid level set next, so ground at its mean height is dry unless
    // a test raises the sea.
    g.env.baseHeight = 80;
    g.env.fluidLevel = 75;
    g.env.kind = 0;
    g.env.temperature = 0.0f;
    g.env.landmark = 0;
    g.env.surface = BlockId::Grass;
    g.env.filler = BlockId::Dirt;
    g.env.rock = BlockId::Stone;
    g.env.fluid = BlockId::Water;
    // The column tests expect nothing but ground, sea and snow, so a visible landmark block here
    // would break them. The landmark test sets its own block.
    g.env.landmarkBlock = BlockId::Air;
    g.arrivalY = 112;
    return g;
}

// The constructor already gives a pocket a genome derived from the seed. This replaces it before
// anything is sampled, while the seed still drives the noise and cell hashes.
std::unique_ptr<WorldGen> jorvPocket(uint32_t seed, const JorvGenome& genome)
{
    auto gen = std::make_unique<WorldGen>(seed, GenMode::JorvPocket);
    gen->setJorvGenome(genome);
    return gen;
}

class ThemedTerrainTest : public testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each test, so the
    // tests share one initialised registry.
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

} // namespace

// Every mode's chunks depend only on seed, mode and position: a second
// generator with a different history, four threads at once and any order of
// chunks all give the same blocks, states and heights.
TEST_F(ThemedTerrainTest, ThemedChunksAreIdenticalAcrossGeneratorsAndFourThreads)
{
    struct Case {
        GenMode mode;
        std::vector<ChunkPos> chunks;
    };
    // Each list must hold at least one chunk, because the repeat check below uses chunks[0].
    // Negative and distant positions are mixed in, so coordinate rounding is exercised as well.
    const Case cases[] = {
        {GenMode::Inferno, {{0, 0}, {-3, 5}, {40, -71}, {-1, -1}}},
        {GenMode::Second, {{0, 0}, {-1, 2}, {6, 6}, {-30, 12}}},
        {GenMode::Skyblock, {{0, 0}, {-1, -1}, {-1, 0}, {3, 3}}},
        {GenMode::NoahsArk, {{0, 0}, {-4, -2}, {3, 1}, {4, 0}}},
        {GenMode::Skygrid, {{0, 0}, {-7, 3}, {100, -100}}},
        {GenMode::Superflat, {{0, 0}, {-9, 4}}},
        {GenMode::Dungeon, {{0, 0}, {-1, 0}, {12, -13}, {-50, 37}}},
        {GenMode::JorvPocket, {{0, 0}, {-1, -1}, {9, -4}, {-20, 31}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const uint32_t seed = 424242u;
        WorldGen reference(seed, c.mode);
        std::vector<ChunkImage> expected;
        for (ChunkPos p : c.chunks) {
            Chunk chunk(p);
            reference.generateChunk(chunk);
            expected.push_back(capture(chunk));
        }
        // The same generator again, now with warm memos.
        Chunk again(c.chunks[0]);
        // Chunk 0 was generated first, before the others had left their traces in the generator.
        // Making it again last shows that the state built up since then does not leak into the
        // blocks.
        reference.generateChunk(again);
        EXPECT_TRUE(capture(again) == expected[0]);

        // One generator serves all four threads at once, so this also exercises generateChunk
        // under concurrent calls. It starts without history, unlike the reference.
        WorldGen shared(seed, c.mode);
        // Sized in full before any thread starts. Each thread writes just its own row got[t], so
        // the vectors never reallocate under another thread and need no lock.
        std::vector<std::vector<ChunkImage>> got(4, std::vector<ChunkImage>(c.chunks.size()));
        std::vector<std::thread> threads;
        for (size_t t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while earlier threads are
            // running. Everything else is captured by reference and stays alive until the joins
            // below.
            threads.emplace_back([&, t] {
                // Each thread walks the chunks from a different start, so the
                // chunks meet different memo histories.
                for (size_t k = 0; k < c.chunks.size(); ++k) {
                    // With four chunks, thread 1 visits 1, 2, 3, 0 and thread 2 visits 2, 3, 0, 1.
                    // Results are stored under the chunk index i, not the visiting order k, so
                    // they line up with expected.
                    size_t i = (k + t) % c.chunks.size();
                    Chunk chunk(c.chunks[i]);
                    shared.generateChunk(chunk);
                    got[t][i] = capture(chunk);
                }
            });
        }
        // Joining comes before any read of got, and a std::thread still joinable when destroyed
        // would terminate the program.
        for (std::thread& th : threads)
            th.join();
        for (size_t t = 0; t < 4; ++t)
            for (size_t i = 0; i < c.chunks.size(); ++i)
                EXPECT_TRUE(got[t][i] == expected[i]) << "thread " << t << " chunk " << i;
    }
}

TEST_F(ThemedTerrainTest, SurfaceHeightsOfTheSimpleModes)
{
    struct Case {
        GenMode mode;
        int height;
    };
    // These heights are constants of the mode and not read from blocks. Skyblock reports -1000
    // even at column 0, 0, where the island stands with ground at y 64. Superflat's 4 is the top
    // of its default layers.
    const Case cases[] = {
        {GenMode::Skyblock, -1000}, {GenMode::Fractal, -1000}, {GenMode::Skygrid, 64},
        {GenMode::Crucible, 64},    {GenMode::Dungeon, 60},    {GenMode::Superflat, 4},
    };
    const std::pair<int, int> columns[] = {{0, 0}, {-1, -1}, {1234, -98765}, {-3000000, 40}};
    for (const Case& c : cases) {
        WorldGen gen(99u, c.mode);
        // All three height queries have to agree in these modes, including at negative and far-off
        // columns.
        for (auto [x, z] : columns) {
            EXPECT_EQ(gen.baseSurfaceHeight(x, z), c.height) << static_cast<int>(c.mode);
            EXPECT_EQ(gen.surfaceHeight(x, z), c.height) << static_cast<int>(c.mode);
            EXPECT_EQ(gen.terrainHeightAt(x, z), c.height) << static_cast<int>(c.mode);
        }
    }

    // Superflat reports its top layer, counting air layers, cut at the world top.
    EXPECT_EQ(WorldGen(1u, GenMode::Superflat, flat({})).surfaceHeight(5, 5), 0);
    // The top layer index is the total thickness minus one, held at 255: 300 layers would give 299
    // and are cut.
    EXPECT_EQ(WorldGen(1u, GenMode::Superflat, flat({{BlockId::Stone, 300}})).surfaceHeight(5, 5), 255);
    // Air layers count toward the height, so seven of them report 7 - 1 = 6 although the column
    // holds no solid block.
    EXPECT_EQ(WorldGen(1u, GenMode::Superflat, flat({{BlockId::Air, 7}})).surfaceHeight(5, 5), 6);
    EXPECT_EQ(WorldGen(1u, GenMode::Superflat, flat({{BlockId::Stone, 200}, {BlockId::Dirt, 200}})).surfaceHeight(0, 0),
              255);

    // Noah's Ark sea floor, Revav Ari and Zodazed stay in their bands.
    WorldGen ark(7u, GenMode::NoahsArk);
    WorldGen revav(7u, GenMode::RevavAri);
    WorldGen zodazed(7u, GenMode::Zodazed);
    // The steps 173 and 149 are not multiples of 16, so the samples fall on varying positions
    // inside chunks. The grid has 47 rows of 54 points.
    for (int z = -4000; z <= 4000; z += 173) {
        for (int x = -4000; x <= 4000; x += 149) {
            int a = ark.surfaceHeight(x, z);
            EXPECT_TRUE(a >= 44 && a <= 52) << a;
            int r = revav.surfaceHeight(x, z);
            EXPECT_TRUE(r >= 42 && r <= 246) << r;
            int zh = zodazed.terrainHeightAt(x, z);
            EXPECT_TRUE(zh >= 8 && zh <= 196) << zh;
        }
    }

    // The Scatling world's arrival disc is flat at 64 strictly inside distance 13.
    WorldGen poop(7u, GenMode::Poop);
    // The test is on the squared distance, 13 * 13 = 169, and is strict: column (12, 4) gives 160
    // and is checked, column (12, 5) gives exactly 169 and is not.
    for (int z = -12; z <= 12; ++z)
        for (int x = -12; x <= 12; ++x)
            if (x * x + z * z < 169) {
                EXPECT_EQ(poop.surfaceHeight(x, z), 64);
            }
}

TEST_F(ThemedTerrainTest, ZodazedGroundLevelsOutAroundSchools)
{
    WorldGen gen(2024u, GenMode::Zodazed);
    int checked = 0;
    // The limit of 20 is tested between grid points, while one point can add up to four checks, so
    // the count may end as high as 23. Neighbouring grid points can find the same school again, so
    // 20 checks do not mean 20 schools.
    for (int z = -6000; z <= 6000 && checked < 20; z += 37) {
        for (int x = -6000; x <= 6000 && checked < 20; x += 41) {
            int sx = 0, sz = 0;
            if (!gen.zodazedSchoolCenterAt(x, z, sx, sz))
                continue;
            // Within 55 blocks of a school centre the ground is flat at 62.
            for (auto [dx, dz] : {std::pair{0, 0}, {30, 0}, {0, -38}, {-20, 20}}) {
                // An offset point may lie outside the school's area or belong to another school,
                // so the centre is looked up again and the height is checked just when it is the
                // same one. The offsets reach at most 38 blocks from the centre, well inside 55.
                int qx = 0, qz = 0;
                if (gen.zodazedSchoolCenterAt(sx + dx, sz + dz, qx, qz) && qx == sx && qz == sz) {
                    EXPECT_EQ(gen.terrainHeightAt(sx + dx, sz + dz), 62);
                    ++checked;
                }
            }
        }
    }
    // Without this the test would pass when no school was found at all.
    EXPECT_GT(checked, 0);
}

TEST_F(ThemedTerrainTest, InfernoColumnSampleOnlyInTheInferno)
{
    WorldGen inferno(5150u, GenMode::Inferno);
    for (int z = -3000; z <= 3000; z += 97) {
        for (int x = -3000; x <= 3000; x += 89) {
            InfernoTerrain t = inferno.infernoTerrainAt(x, z);
            // The region query and the biome must give the same answer everywhere, since other
            // tests use either one to decide which floor rules apply.
            bool hairdryer = inferno.infernoHairdryerRegionAt(x, z);
            EXPECT_EQ(hairdryer, inferno.biomeAt(x, z) == Biome::HairdryerFields);
            // The two floor bands do not overlap: 43 to 47 in the hairdryer fields, 4 to 20
            // elsewhere. Lava can stand as high as 48, so in both kinds of region the floor may
            // lie under the sea.
            if (hairdryer)
                EXPECT_TRUE(t.floorY >= 43 && t.floorY <= 47) << t.floorY;
            else
                EXPECT_TRUE(t.floorY >= 4 && t.floorY <= 20) << t.floorY;
            EXPECT_TRUE(t.lavaY >= 8 && t.lavaY <= 48);
            EXPECT_TRUE(t.ledgeY >= 48 && t.ledgeY <= 172);
            EXPECT_TRUE(t.pillar >= 0.0f && t.pillar <= 1.0f);
            EXPECT_EQ(inferno.surfaceHeight(x, z), t.floorY);
        }
    }

    // Outside the Inferno the sample comes back zeroed, so a floorY of 0 there says nothing about
    // real terrain.
    for (GenMode mode : {GenMode::Overworld, GenMode::Jade, GenMode::Skygrid, GenMode::JorvPocket}) {
        WorldGen other(5150u, mode);
        InfernoTerrain t = other.infernoTerrainAt(100, -200);
        EXPECT_EQ(t.floorY, 0);
        EXPECT_EQ(t.ceilingY, 0);
        EXPECT_EQ(t.lavaY, 0);
        EXPECT_EQ(t.ledgeY, 0);
        EXPECT_EQ(t.pillar, 0.0f);
        EXPECT_FALSE(other.infernoHairdryerRegionAt(100, -200));
    }
}

// Bedrock floor and roof, solid ground up to the floor and under the roof
// crust, lava in the open cells of the lava sea, ashrock as the rock.
TEST_F(ThemedTerrainTest, InfernoChunksHaveBedrockFloorAndRoofAndALavaSea)
{
    WorldGen gen(5150u, GenMode::Inferno);
    int ashrock = 0;
    int seaLava = 0;
    for (ChunkPos p : {ChunkPos{0, 0}, ChunkPos{-7, 3}, ChunkPos{25, -40}}) {
        std::unique_ptr<Chunk> c = generated(gen, p.x, p.z);
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                const int x = p.x * 16 + lx;
                const int z = p.z * 16 + lz;
                // The sample takes world coordinates, whereas the chunk is read with local ones.
                // Using the same generator for both shows that the built column follows the
                // sampled numbers.
                const InfernoTerrain t = gen.infernoTerrainAt(x, z);
                const bool hairdryer = gen.biomeAt(x, z) == Biome::HairdryerFields;
                EXPECT_EQ(c->getBlock(lx, 0, lz), BlockId::Bedrock);
                EXPECT_EQ(c->getBlock(lx, 240, lz), BlockId::Bedrock);
                // The bedrock roof lies at 240 and not at the world top, leaving 15 cells of air
                // above it.
                for (int y = 241; y < 256; ++y)
                    EXPECT_EQ(c->getBlock(lx, y, lz), BlockId::Air);
                for (int y = 1; y < 240; ++y) {
                    const BlockId b = c->getBlock(lx, y, lz);
                    const bool cleared = hairdryer && y > t.floorY && y <= t.floorY + 12;
                    // Ground up to the floor and the crust from 231 to 239 must be solid. Lava is
                    // ruled out along with air, so a lava pocket in either band would fail.
                    if ((y <= t.floorY || y >= 231) && !cleared) {
                        EXPECT_NE(b, BlockId::Air) << x << "," << y << "," << z;
                        EXPECT_NE(b, BlockId::Lava) << x << "," << y << "," << z;
                    }
                    // With a floor at 10 and lava at 30 this covers cells 11 to 30. They may hold
                    // rock as well as lava, so the check is just that none is air. When lavaY is
                    // at or below floorY the range is empty.
                    if (y > t.floorY && y <= t.lavaY) {
                        EXPECT_NE(b, BlockId::Air) << "open cell below the lava level " << x << "," << y << "," << z;
                    }
                    // Lava above the lava level is left out, so lava falling from higher up cannot
                    // satisfy the sea check alone.
                    if (b == BlockId::Lava && y <= t.lavaY)
                        ++seaLava;
                    ashrock += b == BlockId::Ashrock;
                }
            }
        }
    }
    // Three chunks have 3 * 256 * 239 = 183552 cells between floor and roof bedrock, so this asks
    // for a little over one cell in twenty.
    EXPECT_GT(ashrock, 10000);
    EXPECT_GT(seaLava, 0);
}

TEST_F(ThemedTerrainTest, InfernoHairdryerFieldsHaveAClearedIndustrialFloor)
{
    WorldGen gen(5150u, GenMode::Inferno);
    std::optional<ChunkPos> found;
    // Both loops stop once a region is found. Steps of 64 blocks land on the first column of every
    // fourth chunk, so column 0, 0 of the chosen chunk lies in the region.
    for (int z = -4096; z <= 4096 && !found; z += 64)
        for (int x = -4096; x <= 4096 && !found; x += 64)
            if (gen.infernoHairdryerRegionAt(x, z))
                found = ChunkPos{floorDiv(x, 16), floorDiv(z, 16)};
    // Has to be an ASSERT, since the code below dereferences the optional.
    ASSERT_TRUE(found.has_value());

    std::unique_ptr<Chunk> c = generated(gen, found->x, found->z);
    int columns = 0;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = found->x * 16 + lx;
            const int z = found->z * 16 + lz;
            // A region border can cut through the chunk, so columns outside the fields are skipped
            // instead of failing.
            if (gen.biomeAt(x, z) != Biome::HairdryerFields)
                continue;
            ++columns;
            const InfernoTerrain t = gen.infernoTerrainAt(x, z);
            const BlockId top = c->getBlock(lx, t.floorY, lz);
            EXPECT_TRUE(top == BlockId::Gravel || top == BlockId::Cobblestone || top == BlockId::StoneBricks);
            // With a floor at 45 the column is expected to be ashrock from 1 to 41, stone from 42
            // to 44, the industrial surface at 45, and the cleared space from 46 to 57.
            for (int y = t.floorY - 3; y < t.floorY; ++y)
                EXPECT_EQ(c->getBlock(lx, y, lz), BlockId::Stone);
            for (int y = 1; y < t.floorY - 3; ++y)
                EXPECT_EQ(c->getBlock(lx, y, lz), BlockId::Ashrock);
            for (int y = t.floorY + 1; y <= t.floorY + 12; ++y) {
                const BlockId b = c->getBlock(lx, y, lz);
                // The cleared space is tested by what it must not contain, because it need not be
                // air: where the lava level is above the floor, its lower cells hold lava.
                EXPECT_TRUE(b != BlockId::Ashrock && b != BlockId::AshSand && b != BlockId::InfernoQuartzOre
                            && b != BlockId::Lumenite && b != BlockId::Stone)
                    << x << "," << y << "," << z;
                if (y <= t.lavaY) {
                    EXPECT_EQ(b, BlockId::Lava);
                }
            }
        }
    }
    EXPECT_GT(columns, 0);
}

TEST_F(ThemedTerrainTest, InfernoLavafallsPourFromRoofToSea)
{
    WorldGen gen(5150u, GenMode::Inferno);
    int falls = 0;
    for (int j = -6; j <= 6 && falls < 3; ++j) {
        for (int i = -6; i <= 6 && falls < 3; ++i) {
            // Repeats the placement rule for lavafalls. The constant, the bit shifts and the cell
            // size have to match the generator, or the test looks in the wrong columns.
            const uint32_t h = gen.cellHash(i, j, 0x1A4AF411u);
            // About 22 cells in 100 carry a fall. Of the 169 cells searched that is around 37, so
            // three are soon found.
            if (h % 100u >= 22u)
                continue;
            // The offset runs from 24 to 151 inside a cell 176 wide, which leaves at least 24
            // blocks to either side. For i = 1 and hash bits of 50, px is 176 + 24 + 50 = 250, in
            // chunk 15 at local 10.
            const int px = 176 * i + 24 + static_cast<int>((h >> 7) & 127u);
            const int pz = 176 * j + 24 + static_cast<int>((h >> 17) & 127u);
            std::unique_ptr<Chunk> c = generated(gen, floorDiv(px, 16), floorDiv(pz, 16));
            int lava = 0;
            for (int y = 1; y < 240; ++y) {
                const BlockId b = c->getBlock(px & 15, y, pz & 15);
                // The column through the centre of a fall may pass through rock, so it need not be
                // all lava, but an air cell would mean that the stream is broken.
                EXPECT_NE(b, BlockId::Air) << px << "," << y << "," << pz;
                lava += b == BlockId::Lava;
            }
            EXPECT_GT(lava, 0);
            ++falls;
        }
    }
    // Falls are counted one at a time and both loops stop at three, so anything else means that
    // too few were found.
    EXPECT_EQ(falls, 3);
}

// A glow tree whose trunk stands on a chunk's east edge still spreads its
// canopy into the chunk east of it: no canopy cell there is left as air.
TEST_F(ThemedTerrainTest, InfernoGlowTreesContinueAcrossChunkBorders)
{
    WorldGen gen(5150u, GenMode::Inferno);
    int trees = 0;
    int canopyAcross = 0;
    for (int j = -200; j <= 200 && trees < 6; ++j) {
        for (int i = -200; i <= 200 && trees < 6; ++i) {
            const uint32_t h = gen.cellHash(i, j, 0x0E8B3A61u);
            // Trees sit in cells of 12 blocks, at an offset of 3 to 8 on each axis. As with the
            // lavafalls, this repeats the generator's arithmetic and must change with it.
            const int fx = 12 * i + 3 + static_cast<int>(h % 6u);
            const int fz = 12 * j + 3 + static_cast<int>((h >> 8) % 6u);
            // Keeps trunks in the last column of a chunk, so all canopy cells with dx of 1 or more
            // fall in the next chunk. A hash whose low two bits are zero, one cell in four, has no
            // tree.
            if ((fx & 15) != 15 || (h & 3u) == 0)
                continue;
            const InfernoTerrain t = gen.infernoTerrainAt(fx, fz);
            // No tree is expected where lava reaches the floor or outside the Ember Grove.
            if (t.lavaY >= t.floorY || gen.biomeAt(fx, fz) != Biome::EmberGrove)
                continue;
            ++trees;
            const int height = 4 + static_cast<int>((h >> 18) & 3u);
            // Height is 4 to 7 and counts from the cell above the floor. With a floor at 12 and
            // height 5 the layer examined is y 18.
            const int y = t.floorY + 1 + height;
            std::unique_ptr<Chunk> east = generated(gen, floorDiv(fx + 1, 16), floorDiv(fz, 16));
            for (int dz = -3; dz <= 3; ++dz) {
                for (int dx = 1; dx <= 3; ++dx) {
                    // The layer is a disc with squared radius 10: offset (1, 3) gives 10 and
                    // belongs to it, (2, 3) gives 13 and does not. Cells that cross into the chunk
                    // to the north or south are skipped, as just the eastern chunk is generated.
                    if (dx * dx + dz * dz > 10 || floorDiv(fz + dz, 16) != floorDiv(fz, 16))
                        continue;
                    const BlockId b = east->getBlock((fx + dx) & 15, y, (fz + dz) & 15);
                    // Terrain may already occupy a canopy cell, so any block is accepted here. The
                    // counter on the next line makes sure that real canopy was seen too.
                    EXPECT_NE(b, BlockId::Air) << fx + dx << "," << y << "," << fz + dz;
                    canopyAcross += b == BlockId::ZodazedCanopy;
                }
            }
        }
    }
    EXPECT_GT(trees, 0);
    EXPECT_GT(canopyAcross, 0);
}

TEST_F(ThemedTerrainTest, SuperflatFillsExactlyTheConfiguredLayers)
{
    struct Case {
        std::vector<SuperflatLayer> layers;
        std::vector<std::pair<int, BlockId>> column; // first y of each run, bottom up; air to the top after
    };
    const Case cases[] = {
        {{{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}},
         {{0, BlockId::Bedrock}, {1, BlockId::Dirt}, {4, BlockId::Grass}, {5, BlockId::Air}}},
        {{{BlockId::Bedrock, 1}, {BlockId::Air, 3}, {BlockId::Dirt, 2}},
         {{0, BlockId::Bedrock}, {1, BlockId::Air}, {4, BlockId::Dirt}, {6, BlockId::Air}}},
        {{{BlockId::Stone, 300}, {BlockId::Dirt, 5}}, {{0, BlockId::Stone}}},
        {{}, {{0, BlockId::Air}}},
        {{{BlockId::Sand, 0}, {BlockId::Glass, 2}}, {{0, BlockId::Glass}, {2, BlockId::Air}}},
        // An id past the block table is left empty, like air.
        {{{BlockId::Stone, 2}, {static_cast<BlockId>(9000), 2}, {BlockId::Dirt, 1}},
         {{0, BlockId::Stone}, {2, BlockId::Air}, {4, BlockId::Dirt}, {5, BlockId::Air}}},
    };
    for (const Case& c : cases) {
        WorldGen gen(3u, GenMode::Superflat, flat(c.layers));
        for (ChunkPos p : {ChunkPos{0, 0}, ChunkPos{-5, 17}}) {
            std::unique_ptr<Chunk> chunk = generated(gen, p.x, p.z);
            for (int y = 0; y < 256; ++y) {
                BlockId want = BlockId::Air;
                // Runs are sorted by their first y, and the last one that has started wins. In the
                // second case y 5 passes the starts 0, 1 and 4 but not 6, so dirt is wanted.
                for (auto [from, id] : c.column)
                    if (y >= from)
                        want = id;
                // Steps of 5 and 3 both begin at 0 and end at 15, so the sampled columns include
                // the chunk's edges and corners.
                for (int lz = 0; lz < 16; lz += 5)
                    for (int lx = 0; lx < 16; lx += 3)
                        ASSERT_EQ(chunk->getBlock(lx, y, lz), want) << "y " << y;
            }
        }
    }

    // The reported surface is the top block of the default world.
    WorldGen gen(3u, GenMode::Superflat);
    std::unique_ptr<Chunk> chunk = generated(gen, 2, 2);
    // Block column 32, 32 is local 0, 0 of chunk 2, 2, which is why the height is asked with one
    // pair and the block read with the other.
    EXPECT_EQ(chunk->getBlock(0, gen.surfaceHeight(32, 32), 0), BlockId::Grass);
    EXPECT_EQ(chunk->getBlock(0, gen.surfaceHeight(32, 32) + 1, 0), BlockId::Air);
}

TEST_F(ThemedTerrainTest, SkygridPlacesOneBlockEveryFourCells)
{
    for (uint32_t seed : {0u, 77u, 0xFFFFFFFFu}) {
        WorldGen gen(seed, GenMode::Skygrid);
        int bedrock = 0;
        for (ChunkPos p : {ChunkPos{0, 0}, ChunkPos{-1, -1}, ChunkPos{13, -8}, ChunkPos{-40, 3}}) {
            std::unique_ptr<Chunk> c = generated(gen, p.x, p.z);
            for (int lz = 0; lz < 16; ++lz) {
                for (int lx = 0; lx < 16; ++lx) {
                    const bool gridColumn = lx % 4 == 0 && lz % 4 == 0;
                    for (int y = 0; y < 256; ++y) {
                        const BlockId b = c->getBlock(lx, y, lz);
                        // Grid layers run from 4 to 248 in steps of 4, which makes 62 layers.
                        // Cells 0 and 252 are multiples of four as well but must stay empty.
                        const bool gridCell = gridColumn && y >= 4 && y <= 248 && y % 4 == 0;
                        if (!gridCell) {
                            ASSERT_EQ(b, BlockId::Air) << lx << "," << y << "," << lz;
                            continue;
                        }
                        ASSERT_NE(b, BlockId::Air);
                        // The drawn id has to lie inside the block table, since a random pick
                        // could otherwise produce an id with no block behind it.
                        ASSERT_LT(static_cast<int>(b), kBlockCount);
                        ASSERT_NE(b, BlockId::CornGuardSpawner);
                        bedrock += y == 4 && b == BlockId::Bedrock;
                    }
                }
            }
            // The block at the origin is fixed for each seed tested, at the same y 64 that Skygrid
            // reports as its surface height.
            if (p.x == 0 && p.z == 0) {
                EXPECT_EQ(c->getBlock(0, 64, 0), BlockId::Grass);
            }
        }
        // One grid block in sixteen at y 4 is bedrock; 64 such cells here.
        EXPECT_GT(bedrock, 0);
    }
}

TEST_F(ThemedTerrainTest, SkyblockIsOneSmallIslandInTheVoid)
{
    WorldGen gen(123u, GenMode::Skyblock);
    std::map<BlockId, int> counts;
    // The island straddles the origin, so its cells are spread over the four chunks that meet
    // there and must be counted together.
    for (int cz = -1; cz <= 0; ++cz) {
        for (int cx = -1; cx <= 0; ++cx) {
            std::unique_ptr<Chunk> c = generated(gen, cx, cz);
            for (int y = 0; y < 256; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        if (c->getBlock(x, y, z) != BlockId::Air)
                            ++counts[c->getBlock(x, y, z)];
        }
    }
    // Grass under the tree's trunk settles into dirt.
    EXPECT_EQ(counts[BlockId::Dirt] + counts[BlockId::Grass], 21 + 29 + 45);
    EXPECT_EQ(counts[BlockId::WoodOak], 5);
    EXPECT_EQ(counts[BlockId::LeavesOak], 43);
    EXPECT_EQ(counts[BlockId::CreativeBatteryBlock], 1);
    EXPECT_EQ(counts[BlockId::Chest], 1);
    // Looking up a missing key in a std::map inserts it, so by now all six names above are
    // present. A size of six therefore means that no other kind of block was found.
    EXPECT_EQ(counts.size(), 6u);

    std::unique_ptr<Chunk> origin = generated(gen, 0, 0);
    EXPECT_EQ(origin->getBlock(0, 65, 0), BlockId::CreativeBatteryBlock);
    EXPECT_EQ(origin->getBlock(2, 65, 1), BlockId::Chest);
    EXPECT_EQ(origin->getBlock(3, 64, 2), BlockId::Grass);
    EXPECT_EQ(origin->getBlock(2, 63, 2), BlockId::Dirt);
    EXPECT_EQ(origin->getBlock(2, 62, 2), BlockId::Air);
    std::unique_ptr<Chunk> trunk = generated(gen, -1, -1);
    // Local 14, 15 in chunk -1, -1 is world column -2, -1. These five cells are the five logs
    // counted above.
    for (int y = 65; y <= 69; ++y)
        EXPECT_EQ(trunk->getBlock(14, y, 15), BlockId::WoodOak);
    EXPECT_EQ(trunk->getBlock(14, 70, 15), BlockId::LeavesOak);

    for (ChunkPos p : {ChunkPos{1, 0}, ChunkPos{0, 1}, ChunkPos{-2, -1}, ChunkPos{500, -500}}) {
        std::unique_ptr<Chunk> c = generated(gen, p.x, p.z);
        // Empty columns have a heightmap entry of 0, not the -1000 that the mode's height queries
        // return.
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(c->heightmap()[i], 0);
        for (int y = 0; y < 256; ++y)
            EXPECT_EQ(c->getBlock(7, y, 7), BlockId::Air);
    }
}

TEST_F(ThemedTerrainTest, DungeonWallsCorridorsAndGate)
{
    // The element is the seed modulo 11: 12345 - 11 * 1122 = 3. The floor and gate states below
    // are the element plus one, hence 4.
    const uint32_t seed = 12345u; // element 3: leaf bricks
    WorldGen gen(seed, GenMode::Dungeon);
    ChunkCache world(gen);

    for (int z = -40; z < 40; ++z) {
        for (int x = -40; x < 40; ++x) {
            EXPECT_EQ(world.block(x, 59, z), BlockId::DungeonFloor);
            EXPECT_EQ(world.block(x, 60, z), BlockId::DungeonFloor);
            EXPECT_EQ(world.state(x, 60, z), 4);
            EXPECT_EQ(world.block(x, 58, z), BlockId::Air);
            EXPECT_EQ(world.block(x, 71, z), BlockId::Air);
            const BlockId w = world.block(x, 65, z);
            EXPECT_TRUE(w == BlockId::Air || w == BlockId::LeafBricks);
            // A wall is a full column of ten bricks.
            for (int y = 62; y <= 70; ++y)
                EXPECT_EQ(world.block(x, y, z), w);
        }
    }
    // The corridor of the cell row through the origin runs open along x.
    for (int x = -200; x <= 200; ++x)
        for (int z = 3; z <= 5; ++z)
            EXPECT_EQ(world.block(x, 65, z), BlockId::Air) << x << "," << z;
    // The clearing in front of the gate.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 10; ++z)
            EXPECT_EQ(world.block(x, 65, z), BlockId::Air);
    EXPECT_EQ(world.block(0, 61, 0), BlockId::DungeonGate);
    EXPECT_EQ(world.state(0, 61, 0), 4);

    // The passages form a tree rooted at the origin cell, and every cell's
    // ancestors lie nearer the axes: so within any square around the origin
    // every cell centre is reachable from the gate without leaving it.
    const int lo = -9 * 6;
    const int hi = 9 * 6 - 1;
    // A flood fill from the gate column at y 65, which is above the gate and chests at 61, so
    // these do not block the way. Cells are marked when queued, so each enters the queue once.
    std::set<std::pair<int, int>> seen{{0, 0}};
    std::queue<std::pair<int, int>> open;
    open.push({0, 0});
    while (!open.empty()) {
        auto [x, z] = open.front();
        open.pop();
        for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx;
            const int nz = z + dz;
            if (nx < lo || nx > hi || nz < lo || nz > hi || seen.count({nx, nz}))
                continue;
            if (world.block(nx, 65, nz) != BlockId::Air)
                continue;
            seen.insert({nx, nz});
            open.push({nx, nz});
        }
    }
    // lo is an exact multiple of 9, so the truncating division gives -6 without floorDiv, and hi /
    // 9 is 53 / 9 = 5. For a = -6 the centre column is 9 * -6 + 4 = -50.
    for (int b = lo / 9; b <= hi / 9; ++b)
        for (int a = lo / 9; a <= hi / 9; ++a)
            EXPECT_TRUE(seen.count({9 * a + 4, 9 * b + 4})) << "cell " << a << "," << b;
    // Walls exist: the maze is not an open floor.
    EXPECT_LT(seen.size(), static_cast<size_t>((hi - lo + 1) * (hi - lo + 1)) * 3 / 4);
}

TEST_F(ThemedTerrainTest, DungeonChestsStandAtCellCentres)
{
    WorldGen gen(12345u, GenMode::Dungeon);
    ChunkCache world(gen);
    int chests = 0;
    for (int z = -9 * 20; z < 9 * 20; ++z) {
        for (int x = -9 * 20; x < 9 * 20; ++x) {
            const BlockId b = world.block(x, 61, z);
            if (b != BlockId::Chest && b != BlockId::LockedElementalChest)
                continue;
            ++chests;
            // Adding 9 before the second remainder makes negative coordinates come out right: -5 %
            // 9 is -5, plus 9 is 4, the centre of the cell from -9 to -1.
            EXPECT_EQ(((x % 9) + 9) % 9, 4);
            EXPECT_EQ(((z % 9) + 9) % 9, 4);
            EXPECT_EQ(world.block(x, 62, z), BlockId::Air);
        }
    }
    // About one cell in nineteen of these 1600.
    EXPECT_GT(chests, 40);
    // 1600 / 19 is about 84. The bounds are wide enough for chance variation but catch chests that
    // are missing or placed in most cells.
    EXPECT_LT(chests, 150);
}

TEST_F(ThemedTerrainTest, DungeonOfTheMixedElementDrawsEveryBrick)
{
    uint32_t seed = 10u; // seed % 11 == 10
    WorldGen gen(seed, GenMode::Dungeon);
    ChunkCache world(gen);
    std::set<BlockId> kinds;
    int differingNeighbours = 0;
    for (int z = -60; z < 60; ++z) {
        for (int x = -60; x < 60; ++x) {
            const BlockId b = world.block(x, 61, z);
            if (b == BlockId::Air || b == BlockId::DungeonGate || b == BlockId::Chest
                || b == BlockId::LockedElementalChest)
                continue;
            // The ten elemental bricks have consecutive ids, so a range check is enough to catch a
            // foreign block in a wall. Renumbering the blocks would break it.
            EXPECT_GE(static_cast<int>(b), 290);
            EXPECT_LE(static_cast<int>(b), 299);
            kinds.insert(b);
            const BlockId east = world.block(x + 1, 61, z);
            if (east != BlockId::Air && east != b)
                ++differingNeighbours;
        }
    }
    // Element 10 plus one, following the same rule as the 4 in the test above.
    EXPECT_EQ(world.state(0, 61, 0), 11);
    EXPECT_EQ(kinds.size(), 10u);
    // Shows that the brick changes from one wall cell to the next, not just between distant parts
    // of the maze.
    EXPECT_GT(differingNeighbours, 100);
}

TEST_F(ThemedTerrainTest, TheSecondHasItsCentralIslandLens)
{
    WorldGen gen(31u, GenMode::Second);
    std::unique_ptr<Chunk> c = generated(gen, 0, 0);
    // The lens spans at least 55..60 at its centre whatever the relief noise.
    for (int y = 55; y <= 60; ++y)
        EXPECT_NE(c->getBlock(0, y, 0), BlockId::Air) << y;
    // Far out, the outer islands still generate.
    int stone = 0;
    // Chunk 625000 starts at block 10000000. Single chunks may fall in the void between islands,
    // so eight spread positions are added up before asking for any stone.
    for (int k = 0; k < 8; ++k) {
        std::unique_ptr<Chunk> far = generated(gen, 625000 + 3 * k, 5 * k);
        for (int y = 0; y < 256; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    stone += far->getBlock(x, y, z) == BlockId::SecondStone;
    }
    EXPECT_GT(stone, 0);
}

TEST_F(ThemedTerrainTest, ArkShipCellsAtItsLandmarks)
{
    WorldGen gen(1u, GenMode::NoahsArk);
    struct Case {
        int x, y, z;
        BlockId want;
    };
    // The table separates Air from kNoShip on purpose: (0, 60, 1) is below the sea surface yet
    // kept dry by the ship, while (0, 51, 0) is left to the surrounding world. Several pairs sit
    // on either side of an edge, such as wool at z 11 and nothing at z 12.
    const Case cases[] = {
        {0, 64, 0, BlockId::Planks},           {0, 60, 1, BlockId::Air},
        {0, 58, 0, BlockId::WoodOak},          {0, 60, 0, BlockId::WoodOak},
        {0, 63, 0, BlockId::TorchLit},         {0, 56, 3, BlockId::Planks},
        {0, 55, 3, BlockId::Air},              {-40, 60, 0, BlockId::Glass},
        {16, 66, 14, BlockId::TorchLit},       {-12, 65, 0, BlockId::SleepyStarAltar},
        {6, 104, 0, BlockId::WoodOak},         {-30, 93, 0, BlockId::Planks},
        {-30, 94, 0, BlockId::WoodOak},        {-30, 94, 1, BlockId::Planks},
        {36, 68, 0, BlockId::Planks},          {36, 69, 0, BlockId::WoodOak},
        {28, 65, 0, kNoShip},                  {38, 70, 0, kNoShip},
        {-50, 66, 0, BlockId::WoodOak},        {-60, 72, 0, BlockId::TorchLit},
        {-60, 71, 0, BlockId::WoodOak},        {-45, 66, 0, BlockId::Air},
        {-38, 65, 0, kNoShip},                 {-38, 65, 2, BlockId::Planks},
        {6, 80, 11, BlockId::Wool},            {6, 80, 12, kNoShip},
        {6, 96, 12, BlockId::WoodOak},         {40, 74, 0, BlockId::TorchLit},
        {41, 74, 0, BlockId::Air},             {38, 72, 5, BlockId::Glass},
        {-32, 63, 0, BlockId::TorchLit},       {0, 52, 0, BlockId::WoodOak},
        {0, 51, 0, kNoShip},                   {56, 64, 0, kNoShip},
        {0, 105, 0, kNoShip},                  {0, 64, 22, kNoShip},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gen.arkBlockAt(c.x, c.y, c.z), c.want) << c.x << "," << c.y << "," << c.z;
    // Not a function of the seed.
    WorldGen other(987654u, GenMode::NoahsArk);
    for (const Case& c : cases)
        EXPECT_EQ(other.arkBlockAt(c.x, c.y, c.z), c.want);
}

// Every chunk is the sea over sand, with the ship's cells laid over it where
// the ship has a say; the ship's chunks fit together at their borders.
TEST_F(ThemedTerrainTest, ArkWorldIsTheSeaWithTheShip)
{
    WorldGen gen(77u, GenMode::NoahsArk);
    int shipCells = 0;
    // These 60 chunks span x from -80 to 79 and z from -48 to 47, which takes in all the ship
    // cells listed in the landmark table.
    for (int cz = -3; cz <= 2; ++cz) {
        for (int cx = -5; cx <= 4; ++cx) {
            std::unique_ptr<Chunk> c = generated(gen, cx, cz);
            for (int lz = 0; lz < 16; ++lz) {
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx;
                    const int z = cz * 16 + lz;
                    const int h = gen.surfaceHeight(x, z);
                    ASSERT_TRUE(h >= 44 && h <= 52);
                    for (int y = 0; y < 256; ++y) {
                        // The order of the tests matters, as each one relies on those before it.
                        // With h = 48 the column is bedrock at 0, stone 1 to 47, sand at 48, water
                        // 49 to 62 and air from 63.
                        BlockId want = y == 0 ? BlockId::Bedrock
                                     : y < h  ? BlockId::Stone
                                     : y == h ? BlockId::Sand
                                     : y <= 62 ? BlockId::Water
                                               : BlockId::Air;
                        const BlockId ship = gen.arkBlockAt(x, y, z);
                        // The ship replaces whatever the sea would have put there, and its Air
                        // cells count as well. Without that, water would be expected inside the
                        // hull.
                        if (ship != kNoShip) {
                            want = ship;
                            ++shipCells;
                        }
                        ASSERT_EQ(c->getBlock(lx, y, lz), want) << x << "," << y << "," << z;
                    }
                }
            }
        }
    }
    EXPECT_GT(shipCells, 10000);
    std::unique_ptr<Chunk> altar = generated(gen, -1, 0);
    // Local 4 in chunk -1 is world x -12, the altar's position in the landmark table.
    EXPECT_EQ(altar->getBlock(4, 65, 0), BlockId::SleepyStarAltar);
}

TEST_F(ThemedTerrainTest, LegacyGenomeWrapsTheAddressProfile)
{
    for (uint32_t address : {0u, 1u, 0x5151A7A7u, 0xDEADBEEFu}) {
        const JorvGenome g = jorvGenomeLegacy(address);
        const JorvDimensionProfile p = jorvDimensionProfile(address);
        EXPECT_EQ(g.version, 1);
        EXPECT_TRUE(g.legacy());
        EXPECT_EQ(g.address, address);
        EXPECT_EQ(g.arrivalY, 112);
        EXPECT_EQ(g.env.baseHeight, p.baseHeight);
        EXPECT_EQ(g.env.surface, p.surface);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(g.zenithColor[c], p.sky[c]);
            // The sky colour is scaled by 0.7 and lifted by 0.21, so a channel of 0.5 becomes
            // 0.56. EXPECT_FLOAT_EQ allows for the last bits of rounding.
            EXPECT_FLOAT_EQ(g.horizonColor[c], 0.7f * p.sky[c] + 0.21f);
            EXPECT_FLOAT_EQ(g.fogColor[c], 0.7f * p.sky[c] + 0.21f);
        }
        // The profile has four fauna entries and the genome six, so the first two are repeated at
        // the end.
        const uint8_t fauna[6] = {p.fauna[0], p.fauna[1], p.fauna[2], p.fauna[3], p.fauna[0], p.fauna[1]};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(g.fauna[i], fauna[i]);
        // A storm of kind 3 is always cold.
        if (p.storm == 3) {
            EXPECT_EQ(p.temperature, -0.85f);
        }
        EXPECT_TRUE(p.fluidLevel >= 48 && p.fluidLevel <= 89);
        EXPECT_TRUE(p.baseHeight >= 62 && p.baseHeight <= 109);
        EXPECT_TRUE(p.fluid == BlockId::Air || p.fluid == BlockId::Water || p.fluid == BlockId::Lava
                    || p.fluid == BlockId::WateryStool);
    }
}

TEST_F(ThemedTerrainTest, JorvPocketGenomeAndArrivalHeight)
{
    WorldGen overworld(8u);
    // A genome is present outside the pocket mode as well, here of the newer version. Both
    // versions give the same arrival height.
    EXPECT_FALSE(overworld.jorvGenome()->legacy());
    EXPECT_EQ(overworld.jorvGenome()->version, 2);
    EXPECT_EQ(overworld.jorvArrivalY(), 112);

    for (uint32_t seed : {8u, 0x5151A7A7u}) {
        WorldGen pocket(seed, GenMode::JorvPocket);
        EXPECT_TRUE(pocket.jorvGenome()->legacy());
        EXPECT_EQ(pocket.jorvGenome()->address, seed);
        EXPECT_EQ(pocket.jorvArrivalY(), 112);
        for (int z = -10; z <= 10; ++z)
            for (int x = -10; x <= 10; ++x)
                EXPECT_EQ(pocket.surfaceHeight(x, z), 112);

        // The arrival pad: stone under paleslate at 112 and nothing above.
        std::unique_ptr<Chunk> c = generated(pocket, 0, 0);
        // Kind 1 is the floating island relief, whose ground is a slab and not a full column. Its
        // lowest cell is 112 - 12 = 100, with void instead of bedrock at the bottom.
        const bool islands = pocket.jorvGenome()->env.kind == 1;
        EXPECT_EQ(c->getBlock(0, 112, 0), BlockId::Paleslate);
        for (int y = islands ? 100 : 1; y < 112; ++y)
            EXPECT_EQ(c->getBlock(0, y, 0), BlockId::Stone) << y;
        EXPECT_EQ(c->getBlock(0, 0, 0), islands ? BlockId::Air : BlockId::Bedrock);
        for (int y = 113; y < 256; ++y)
            EXPECT_EQ(c->getBlock(0, y, 0), BlockId::Air) << y;
    }
}

// Ground, subsoil and rock of the genome, its sea up to its level, caves only
// in the rock band, snow in a cold pocket, nothing at all with air blocks.
TEST_F(ThemedTerrainTest, LegacyJorvPocketBuildsFromTheGenome)
{
    struct Case {
        const char* name;
        BlockId fluid;
        int seaLevel;
        float caveThreshold;
        float temperature;
    };
    // The cold case has its sea at 48, far below the base height of 80, because snow is expected
    // just on ground that is not under the sea. The case without liquid sets a high level of 120
    // to show that an Air fluid leaves nothing there.
    const Case cases[] = {
        {"sea", BlockId::Water, 84, 2.0f, 0.0f},
        {"no liquid", BlockId::Air, 120, 2.0f, 0.0f},
        {"lava sea with caves", BlockId::Lava, 78, 0.3f, 0.0f},
        {"cold", BlockId::Water, 48, 2.0f, -0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        JorvGenome g = legacyGenome();
        g.env.fluid = k.fluid;
        g.env.fluidLevel = k.seaLevel;
        g.env.caveThreshold = k.caveThreshold;
        g.env.temperature = k.temperature;
        auto gen = jorvPocket(4711u, g);
        int caveCells = 0;
        // Both chunks lie away from the origin, where the flat arrival pad would replace the
        // genome's own ground.
        for (ChunkPos p : {ChunkPos{5, 5}, ChunkPos{-9, 3}}) {
            std::unique_ptr<Chunk> c = generated(*gen, p.x, p.z);
            for (int lz = 0; lz < 16; ++lz) {
                for (int lx = 0; lx < 16; ++lx) {
                    const int h = gen->surfaceHeight(p.x * 16 + lx, p.z * 16 + lz);
                    ASSERT_TRUE(h >= 24 && h <= 170);
                    for (int y = 0; y < 256; ++y) {
                        const BlockId b = c->getBlock(lx, y, lz);
                        BlockId want;
                        // With h = 80 this wants bedrock at 0, stone 1 to 76, dirt 77 to 79 and
                        // grass at 80. The sea is tested before snow, so a flooded column gets no
                        // snow.
                        if (y == 0)
                            want = BlockId::Bedrock;
                        else if (y < h - 3)
                            want = BlockId::Stone;
                        else if (y < h)
                            want = BlockId::Dirt;
                        else if (y == h)
                            want = b == BlockId::Dirt ? BlockId::Dirt : BlockId::Grass; // grass under snow settles
                        else if (y <= k.seaLevel)
                            want = k.fluid;
                        else if (y == h + 1 && k.temperature < -0.3f && h >= k.seaLevel)
                            want = BlockId::Snow;
                        else
                            want = BlockId::Air;
                        // Air in place of stone counts as a cave, from y 6 up to five cells below
                        // the surface. With h = 80 that is 6 to 75, so a hole in the lowest rock
                        // or in the soil still fails below.
                        if (want == BlockId::Stone && b == BlockId::Air && y >= 6 && y < h - 4) {
                            ++caveCells;
                            continue;
                        }
                        ASSERT_EQ(b, want) << lx << "," << y << "," << lz << " h " << h;
                    }
                }
            }
        }
        // A threshold of 2 must give no caves at all, whereas 0.3 has to open some.
        if (k.caveThreshold < 1.0f)
            EXPECT_GT(caveCells, 0);
        else
            EXPECT_EQ(caveCells, 0);
    }
}

TEST_F(ThemedTerrainTest, LegacyJorvReliefStyles)
{
    // Floating islands: a slab of thirteen cells under each island column,
    // and whole columns of void between the islands.
    JorvGenome g = legacyGenome();
    g.env.kind = 1;
    g.env.fluid = BlockId::Air;
    auto islands = jorvPocket(99u, g);
    int gaps = 0;
    int slabs = 0;
    // The island pattern is a few hundred blocks wide: look far apart.
    for (int k = 1; k <= 24; ++k) {
        // Each step moves 592 blocks in x and 368 in z, so the 24 chunks sample separate parts of
        // the pattern.
        const int cx = 37 * k;
        const int cz = -23 * k;
        std::unique_ptr<Chunk> c = generated(*islands, cx, cz);
        for (int lz = 0; lz < 16; ++lz) {
            for (int lx = 0; lx < 16; ++lx) {
                const int h = islands->surfaceHeight(cx * 16 + lx, cz * 16 + lz);
                int lowest = -1;
                int highest = -1;
                for (int y = 0; y < 256; ++y) {
                    if (c->getBlock(lx, y, lz) != BlockId::Air) {
                        if (lowest < 0)
                            lowest = y;
                        highest = y;
                    }
                }
                // An entirely empty column is a gap between islands. The height query is not
                // compared there, as no block exists to compare it with.
                if (lowest < 0) {
                    ++gaps;
                    continue;
                }
                ++slabs;
                // From h - 12 to h inclusive is thirteen cells: a surface at 100 has its underside
                // at 88.
                EXPECT_EQ(lowest, h - 12);
                EXPECT_EQ(highest, h);
            }
        }
    }
    EXPECT_GT(gaps, 0);
    EXPECT_GT(slabs, 0);

    // Terraced relief rounds the noise down to sixths: never above the plain
    // relief and at most a sixth of the amplitude below it. Sharpened relief
    // only rises above the base height (give or take the jitter).
    g = legacyGenome();
    g.env.terrainAmplitude = 60.0f;
    // All three generators share seed 99 and differ just in kind, so their heights can be compared
    // column by column. The kind has to be set before each call.
    auto plain = jorvPocket(99u, g);
    g.env.kind = 2;
    auto terraced = jorvPocket(99u, g);
    g.env.kind = 3;
    auto sharp = jorvPocket(99u, g);
    int lower = 0;
    int plainBelowBase = 0;
    // Starting at z 100 keeps the samples off the arrival pad, which is flat whatever the relief
    // style.
    for (int z = 100; z < 2000; z += 13) {
        for (int x = -2000; x < 2000; x += 17) {
            const int p = plain->surfaceHeight(x, z);
            const int t = terraced->surfaceHeight(x, z);
            EXPECT_LE(t, p);
            // A sixth of the amplitude is 60 / 6 = 10, and one more block allows for rounding to
            // whole heights.
            EXPECT_GE(t, p - 11);
            lower += t < p;
            EXPECT_GE(sharp->surfaceHeight(x, z), g.env.baseHeight - 4);
            // Counts places where plain relief drops below the limit used for sharp relief. If
            // there were none, the sharp check would hold for any relief and prove nothing.
            plainBelowBase += p < g.env.baseHeight - 4;
        }
    }
    EXPECT_GT(lower, 0);
    EXPECT_GT(plainBelowBase, 0);
}

// Landmarks stand on the ground of their centre with the genome's block and
// the kind's shape, whole even where they span several chunks.
TEST_F(ThemedTerrainTest, LegacyJorvLandmarkShapes)
{
    // The counts follow from the shapes. Gate: 2 * (2 * 3 * 9) + 9 * 3 * 3 = 189. Tower: a ring of
    // 24 cells times 14 layers plus 25 to close the roof = 361. Mushroom: 9 * 9 + 3 * 81 = 324,
    // where 81 is the number of cells in a disc of radius 5.
    const std::pair<uint8_t, int> kinds[] = {
        {0, 189}, // gate: two 2 x 3 pillars nine high under a 9 x 3 lintel three thick
        {1, 740}, // stepped pyramid on a 13 x 13 base
        {2, 361}, // hollow 7 x 7 tower of 14 layers with a roof
        {3, 324}, // mushroom: 3 x 3 stem of nine under a disc of radius 5, three thick
    };
    for (auto [kind, cells] : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        JorvGenome g = legacyGenome();
        g.env.landmark = kind;
        // Obsidian is not in the plain palette, so every obsidian cell counted below belongs to a
        // landmark.
        g.env.landmarkBlock = BlockId::Obsidian;
        auto gen = jorvPocket(31337u, g);

        int found = 0;
        for (int q = -4; q <= 4 && found < 2; ++q) {
            for (int p = -4; p <= 4 && found < 2; ++p) {
                const uint32_t m = gen->cellHash(p, q, 0xC137C0DEu);
                // The centre lies 16 to 47 blocks into its 64-block cell. The window of 8 blocks
                // each way therefore stays inside the cell, and a neighbour's landmark cannot add
                // to the count.
                const int cx = 64 * p + 16 + static_cast<int>((m >> 4) & 31u);
                const int cz = 64 * q + 16 + static_cast<int>((m >> 10) & 31u);
                // A quarter of the cells have no landmark, and centres within 20 blocks of the
                // origin on both axes are left out too.
                if ((m & 3u) == 0 || (std::abs(cx) <= 20 && std::abs(cz) <= 20))
                    continue;
                ++found;
                const int ground = gen->surfaceHeight(cx, cz);
                // A window 17 blocks wide touches two chunks on each axis, so the landmark is put
                // together from four chunks generated separately. A part lost or doubled at a
                // border changes the total.
                ChunkCache world(*gen);
                int count = 0;
                for (int z = cz - 8; z <= cz + 8; ++z) {
                    for (int x = cx - 8; x <= cx + 8; ++x) {
                        for (int y = 0; y < 256; ++y) {
                            if (world.block(x, y, z) != BlockId::Obsidian)
                                continue;
                            ++count;
                            EXPECT_TRUE(y > ground && y <= ground + 14) << y;
                        }
                    }
                }
                EXPECT_EQ(count, cells);
            }
        }
        EXPECT_EQ(found, 2);
    }
}
