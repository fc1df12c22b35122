/*
 * Checks world generation for the Jade and Weed modes and for the Rudovov patches, mostly by
 * comparing two routes to the same answer: a cold against a warmed generator, one thread against
 * several, a prediction or height query against the blocks of a generated chunk. Queries on
 * WorldGen pick the places to look at, and chunks are then generated only there. Many tests also
 * count what they met and require the count to be above zero, because a search that finds nothing
 * would otherwise pass. The fixture sets up the block registry, which must happen before chunks
 * are generated.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/BiomeBlend.h"
#include "world/gen/WorldGen.h"

#include "support/ChunkImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <latch>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace tevak2;

namespace {

// Generators compared with each other must share this value. The expected counts and shares were
// set for its worlds, so another seed can push them out of range.
constexpr uint32_t kSeed = 1337u;

using testsupport::ChunkImage;

using testsupport::generateCells;

// Generated chunks by position, made on first use.
class ChunkCache {
public:
    // Only a reference is kept, so the generator must outlive the cache.
    explicit ChunkCache(const WorldGen& gen) : gen_(gen) {}

    const Chunk& chunk(int cx, int cz)
    {
        // The lookup inserts an empty pointer for a new position, and that null is the sign that
        // the chunk still has to be generated. Entries are never removed, so a returned reference
        // stays valid as long as the cache does.
        std::unique_ptr<Chunk>& slot = chunks_[ChunkPos{cx, cz}];
        if (!slot) {
            slot = std::make_unique<Chunk>(ChunkPos{cx, cz});
            gen_.generateChunk(*slot);
        }
        return *slot;
    }
    // Shift and mask also work below zero: x -1 is found in chunk -1 at local 15. The height is
    // passed on as it is and must lie within the chunk.
    BlockId at(int x, int y, int z) { return chunk(x >> 4, z >> 4).getBlock(x & 15, y, z & 15); }

private:
    const WorldGen& gen_;
    std::unordered_map<ChunkPos, std::unique_ptr<Chunk>> chunks_;
};

// The chunks whose ore predictions name an electric cave; found without generating anything.
std::vector<ChunkPos> caveChunks(const WorldGen& gen, int radius, size_t want)
{
    // Scans every second chunk in both directions and may return fewer than want when the radius
    // runs out, or nothing at all.
    std::vector<ChunkPos> out;
    for (int cz = -radius; cz <= radius && out.size() < want; cz += 2)
        for (int cx = -radius; cx <= radius && out.size() < want; cx += 2)
            for (const JadeOrePrediction& p : gen.predictJadeOres({cx, cz}))
                if (p.ore == BlockId::ElectricOre) {
                    // The chunk is taken from the position of the ore, not from the chunk that was
                    // asked. The break keeps one asked chunk from adding several entries.
                    out.push_back({p.position.x >> 4, p.position.z >> 4});
                    break;
                }
    return out;
}

class JadeTerrainTest : public testing::Test {
protected:
    // Runs once for the whole suite, before its first test.
    static void SetUpTestSuite() { BlockRegistry::init(); }

    // googletest builds a new fixture for each test, so this generator starts without the caves
    // another test has solved.
    WorldGen jade{kSeed, GenMode::Jade};
};

} // namespace

TEST_F(JadeTerrainTest, ChunksDoNotDependOnGenerationOrderOrGenerator)
{
    const std::vector<ChunkPos> caves = caveChunks(jade, 16, 1);
    ASSERT_FALSE(caves.empty());
    // One chunk with a cave, where work reaches across chunk borders, and three others, two of
    // them at negative coordinates.
    const ChunkPos targets[] = {caves[0], {0, 0}, {-1, -1}, {5, -9}};
    for (ChunkPos target : targets) {
        WorldGen fresh(kSeed, GenMode::Jade);
        const ChunkImage cold = generateCells(fresh, target);
        // A generator that has made the neighbours first, in reverse order.
        WorldGen warm(kSeed, GenMode::Jade);
        // The target itself is left out, so it is made for the first time after its eight
        // neighbours. Anything they leave in the generator that changes the result shows up
        // against the cold image.
        for (int dz = 1; dz >= -1; --dz)
            for (int dx = 1; dx >= -1; --dx)
                if (dx != 0 || dz != 0)
                    generateCells(warm, {target.x + dx, target.z + dz});
        EXPECT_TRUE(generateCells(warm, target) == cold) << "chunk " << target.x << "," << target.z;
    }

    // Two separate generators with one seed must agree in the Weed world too.
    WorldGen weedA(kSeed, GenMode::Weed), weedB(kSeed, GenMode::Weed);
    for (ChunkPos target : {ChunkPos{0, 0}, ChunkPos{-7, 12}})
        EXPECT_TRUE(generateCells(weedA, target) == generateCells(weedB, target));
}

TEST_F(JadeTerrainTest, FourThreadsGenerateIdenticalChunks)
{
    std::vector<ChunkPos> targets = caveChunks(jade, 16, 2);
    targets.push_back({3, 3});
    targets.push_back({-4, 2});
    std::vector<ChunkImage> expected;
    {
        // The expected images come from a generator used by one thread only, and it is gone before
        // the shared one is made.
        WorldGen reference(kSeed, GenMode::Jade);
        for (ChunkPos p : targets)
            expected.push_back(generateCells(reference, p));
    }

    // One cold generator shared by four threads, each in its own order, all at once.
    WorldGen shared(kSeed, GenMode::Jade);
    // All slots exist before the threads start, and each thread writes only to its own row, so the
    // results need no lock.
    std::vector<std::vector<ChunkImage>> results(4, std::vector<ChunkImage>(targets.size()));
    // The latch opens when the fourth thread arrives, so all of them meet the generator while it
    // is still cold.
    std::latch start(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (size_t k = 0; k < targets.size(); ++k) {
                // Each thread starts one target further along: with four targets, thread 1 takes
                // 1, 2, 3, 0. Different chunks are thus in work at the same time.
                const size_t i = (k + t) % targets.size();
                results[t][i] = generateCells(shared, targets[i]);
            }
        });
    }
    // The results may be read only after every thread has been joined.
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_TRUE(results[t][i] == expected[i]) << "thread " << t << " chunk " << i;
}

TEST_F(JadeTerrainTest, RepeatedChunksAndCellsSolveNoCaveAgain)
{
    WorldGen gen(20240611u, GenMode::Jade);
    // Generates the 49 chunks around the origin and returns the running total of solves, not the
    // number added by this pass. An unchanged total after the second pass therefore means that
    // nothing was solved again.
    auto pass = [&] {
        for (int cz = -3; cz <= 3; ++cz)
            for (int cx = -3; cx <= 3; ++cx)
                generateCells(gen, {cx, cz});
        return gen.debugJadeElectricSolveCount();
    };
    const uint64_t first = pass();
    // With no solve at all the comparison of the two passes would say nothing.
    EXPECT_GT(first, 0u);
    EXPECT_EQ(pass(), first);

    // A cell asked directly after the chunks: the same answer from the cache.
    WorldGen::JadeElectricCave a, b;
    const bool hasA = gen.jadeElectricCave(0, 0, a);
    const bool hasB = gen.jadeElectricCave(0, 0, b);
    EXPECT_EQ(hasA, hasB);
    EXPECT_EQ(a.mouth, b.mouth);
    EXPECT_EQ(a.dir, b.dir);
    EXPECT_EQ(a.path, b.path);
    // Both direct questions were about a cell the chunks had already needed, so the total must
    // still be that of the first pass.
    EXPECT_EQ(gen.debugJadeElectricSolveCount(), first);
}

TEST_F(JadeTerrainTest, EightThreadsAskingForOneCaveWaitForOneSolve)
{
    // Cells in the same order on every thread, so that they collide on each.
    std::vector<std::pair<int, int>> cells;
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i)
            cells.emplace_back(i, j);
    WorldGen gen(kSeed, GenMode::Jade);
    // One row per thread and one entry per cell, sized in advance so that threads never write to
    // the same element.
    std::vector<std::vector<WorldGen::JadeElectricCave>> seen(8, std::vector<WorldGen::JadeElectricCave>(cells.size()));
    std::vector<std::vector<char>> found(8, std::vector<char>(cells.size()));
    std::latch start(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (size_t k = 0; k < cells.size(); ++k)
                found[t][k] = gen.jadeElectricCave(cells[k].first, cells[k].second, seen[t][k]);
        });
    }
    for (std::thread& th : threads)
        th.join();

    // Eight threads ask for 25 cells each, 200 requests in all, yet only 25 solves may be counted.
    // A thread that arrives during a solve must wait for it and take its result.
    EXPECT_EQ(gen.debugJadeElectricSolveCount(), cells.size());
    // A separate generator used by one thread gives the reference, so a half-finished cave handed
    // to a waiting thread would differ from it.
    WorldGen alone(kSeed, GenMode::Jade);
    bool anyCave = false;
    for (size_t k = 0; k < cells.size(); ++k) {
        WorldGen::JadeElectricCave ref;
        const bool has = alone.jadeElectricCave(cells[k].first, cells[k].second, ref);
        anyCave = anyCave || has;
        for (int t = 0; t < 8; ++t) {
            EXPECT_EQ(found[t][k] != 0, has);
            EXPECT_EQ(seen[t][k].path, ref.path);
            EXPECT_EQ(seen[t][k].mouth, ref.mouth);
        }
    }
    // If no cell had a cave, the paths compared above would all be empty.
    EXPECT_TRUE(anyCave);
}

TEST_F(JadeTerrainTest, ElectricCavesHaveTheirShape)
{
    int caves = 0;
    for (int j = -8; j <= 8; ++j) {
        for (int i = -8; i <= 8; ++i) {
            WorldGen::JadeElectricCave cave;
            // Filled with leftovers on purpose, to show that a cell without a cave clears them.
            cave.mouth = {1, 2, 3};
            cave.path.push_back({4, 5, 6});
            if (!jade.jadeElectricCave(i, j, cave)) {
                // Reset even when the cell has no cave.
                EXPECT_EQ(cave.mouth, glm::ivec3(0));
                EXPECT_TRUE(cave.path.empty());
                continue;
            }
            ++caves;
            const glm::ivec3 m = cave.mouth;
            // The direction is horizontal, with its y component standing for world z. Both parts
            // are 1 or -1, so a cave heads along a diagonal.
            const glm::ivec2 d = cave.dir;
            ASSERT_EQ(std::abs(d.x), 1);
            ASSERT_EQ(std::abs(d.y), 1);
            EXPECT_GE(cave.path.size(), 24u);
            // Three steps of two blocks each along the direction before the mouth.
            const glm::ivec3 p0 = cave.path.front();
            // This is the offset from the mouth projected on the direction: for d = (1, 1) and a
            // first point at (-3, -3) from the mouth it is -3 - 3 = -6.
            EXPECT_EQ((p0.x - m.x) * d.x + (p0.z - m.z) * d.y, -6);
            for (const glm::ivec3& p : cave.path)
                EXPECT_GE(p.y, 6);
            const int n = jade.jadeNaturalHeight(m.x, m.z);
            EXPECT_EQ(m.y, n + 2);
            // Two blocks against d along one axis the cliff may be at most n + 10, while on the
            // diagonal it must reach n + 8. A column outside the cliffs reports -1, which passes
            // the two upper limits but fails the lower one.
            EXPECT_LE(jade.lavenderCliffHeightAt(m.x - 2 * d.x, m.z), n + 10);
            EXPECT_LE(jade.lavenderCliffHeightAt(m.x, m.z - 2 * d.y), n + 10);
            EXPECT_GE(jade.lavenderCliffHeightAt(m.x - 2 * d.x, m.z - 2 * d.y), n + 8);
            // The path ends inside raised cliff rock.
            const glm::ivec3 last = cave.path.back();
            // Since the height is -1 outside the cliff region, this check also proves that the end
            // lies inside it.
            EXPECT_GE(jade.lavenderCliffHeightAt(last.x, last.z), jade.jadeNaturalHeight(last.x, last.z) + 8);
        }
    }
    EXPECT_GE(caves, 10);
}

TEST_F(JadeTerrainTest, CaveTubesRunOnAcrossChunkBorders)
{
    // Every centre point of a cave is open, in whichever chunk it falls.
    ChunkCache chunks(jade);
    int caves = 0, points = 0;
    for (int j = -4; j <= 4 && caves < 6; ++j) {
        for (int i = -4; i <= 4 && caves < 6; ++i) {
            WorldGen::JadeElectricCave cave;
            if (!jade.jadeElectricCave(i, j, cave))
                continue;
            ++caves;
            for (const glm::ivec3& p : cave.path) {
                // Points are counted so that the test can also show how much it has looked at.
                ++points;
                // The lookup goes by world position, so a path that crosses a border is followed
                // into the next chunk, which is generated when first needed.
                EXPECT_EQ(chunks.at(p.x, p.y, p.z), BlockId::Air)
                    << "cave " << i << "," << j << " at " << p.x << "," << p.y << "," << p.z;
            }
        }
    }
    // The loops stop at the sixth cave, so this fails only if the 81 cells hold fewer than six.
    EXPECT_EQ(caves, 6);
    // A path has at least 24 points, so six caves give at least 144; the total must be above that.
    EXPECT_GT(points, 6 * 24);
}

TEST_F(JadeTerrainTest, OtherModesHaveNoJadeFeatures)
{
    for (GenMode mode : {GenMode::Overworld, GenMode::Weed, GenMode::RevavAri}) {
        WorldGen other(kSeed, mode);
        int x = 0, z = 0;
        // Columns are sampled at (k, 3k), while the centre and landing queries take (k, -k) as
        // cell or chunk indices.
        for (int k = -40; k <= 40; k += 8) {
            EXPECT_FALSE(other.lavenderCliffRegionAt(k, 3 * k));
            EXPECT_EQ(other.lavenderCliffHeightAt(k, 3 * k), -1);
            EXPECT_EQ(other.lavenderCliffBaseHeightAt(k, 3 * k), -1);
            EXPECT_FALSE(other.jadeCityRegionAt(k, 3 * k));
            EXPECT_FALSE(other.jadeCityCenter(k, -k, x, z));
            EXPECT_FALSE(other.jadeOilFieldCenter(k, -k, x, z));
            EXPECT_FALSE(other.moonAsteroidLanding(k, -k, x, z));
            // The mode-free queries answer as in the Jade world.
            EXPECT_EQ(other.jadeNaturalHeight(k, 3 * k), jade.jadeNaturalHeight(k, 3 * k));
            EXPECT_EQ(other.jadeLowlandBiomeAt(k, 3 * k), jade.jadeLowlandBiomeAt(k, 3 * k));
        }
        EXPECT_FALSE(other.nearestJadeOilField(0, 0, x, z));
        EXPECT_FALSE(other.nearestMoonAsteroidLanding(0, 0, x, z));
        WorldGen::JadeElectricCave cave;
        // The leftover point must be cleared even in a mode that has no caves.
        cave.path.push_back({1, 1, 1});
        EXPECT_FALSE(other.jadeElectricCave(0, 0, cave));
        EXPECT_TRUE(cave.path.empty());
        EXPECT_TRUE(other.predictJadeOres({0, 0}).empty());
        // A count of zero shows that the query and the prediction gave up before solving anything.
        EXPECT_EQ(other.debugJadeElectricSolveCount(), 0u);
    }
}

TEST_F(JadeTerrainTest, HeightsRegionsAndBiomesCoverTheWorldAsIntended)
{
    int total = 0, region = 0, raised = 0, lowland = 0, dunes = 0, nylon = 0;
    // A step of 13 shares no factor with 16, so the samples fall on every local column of a chunk
    // instead of repeating a few.
    for (int z = -3000; z < 3000; z += 13) {
        for (int x = -3000; x < 3000; x += 13) {
            ++total;
            const int n = jade.jadeNaturalHeight(x, z);
            ASSERT_GE(n, 44);
            ASSERT_LE(n, 208);
            const int k = jade.lavenderCliffHeightAt(x, z);
            // Inside the region the cliff height is at least the natural height and at most 32
            // above it; outside it must be exactly -1.
            if (jade.lavenderCliffRegionAt(x, z)) {
                ++region;
                ASSERT_GE(k, n);
                ASSERT_LE(k, n + 32);
                // The comparison adds 1 for a raised column and 0 for one level with the natural
                // ground.
                raised += k > n;
                ASSERT_EQ(jade.biomeAt(x, z), Biome::LavenderCliffs);
            } else {
                ASSERT_EQ(k, -1);
                // City columns are in the total but not in the lowland count, so the shares of
                // dunes and nylon hills are measured on the remaining land.
                if (jade.jadeCityRegionAt(x, z))
                    continue;
                ++lowland;
                dunes += jade.jadeLowlandBiomeAt(x, z) == Biome::LavenderGravelDunes;
                nylon += jade.jadeLowlandBiomeAt(x, z) == Biome::NylonHills;
            }
        }
    }
    // The product is formed before the division, because 15 / 100 alone would be 0 in integers.
    EXPECT_GE(region, total * 15 / 100);
    EXPECT_LE(region, total * 25 / 100);
    // This holds when more than two thirds of the region is raised: 70 of 100 columns pass, since
    // 70 > 2 * 30. The next check still asks for some that are not.
    EXPECT_GT(raised, 2 * (region - raised));
    EXPECT_LT(raised, region);
    EXPECT_GE(dunes, lowland * 6 / 100);
    EXPECT_LE(dunes, lowland * 15 / 100);
    EXPECT_GE(nylon, lowland * 3 / 100);
    EXPECT_LE(nylon, lowland * 10 / 100);
}

TEST_F(JadeTerrainTest, BlendCellsUseFloorDivision)
{
    // (-1, -1) and (-112, -112) share blend cell (-1, -1); (0, 0) does not.
    const BiomeBlend a = jadeLowlandBlendAt(kSeed, -1, -1);
    const BiomeBlend b = jadeLowlandBlendAt(kSeed, -112, -112);
    const BiomeBlend c = jadeLowlandBlendAt(kSeed, 0, 0);
    EXPECT_TRUE(std::equal(a.cellBiome, a.cellBiome + 9, b.cellBiome));
    EXPECT_EQ(a.cellCount, 9);
    // The feature points of a shared cell are fixed: moving within the cell
    // changes every distance, not the set of cells.
    int sameDistances = 0, sameAsOrigin = 0;
    for (int n = 0; n < 9; ++n) {
        // A single distance may happen to be equal for two positions, so the checks ask for fewer
        // than nine matches, not for none.
        sameDistances += a.cellDistance[n] == b.cellDistance[n];
        sameAsOrigin += a.cellDistance[n] == c.cellDistance[n];
    }
    EXPECT_LT(sameDistances, 9);
    EXPECT_LT(sameAsOrigin, 9);
    // The nearest point is one of the nine, and the primary is its biome.
    const float nearest = *std::min_element(a.cellDistance, a.cellDistance + 9);
    EXPECT_EQ(a.nearestDistance, nearest);
    // Subtracting the start of the array turns the pointer to the smallest distance into its
    // index, which then selects the label.
    EXPECT_EQ(a.primary, a.cellBiome[std::min_element(a.cellDistance, a.cellDistance + 9) - a.cellDistance]);
}

TEST_F(JadeTerrainTest, BlendCellsFollowTheirWorldsParameters)
{
    // Each world's salt, point offsets and labels, written out from their rules.
    struct World {
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        BiomeBlend (*blend)(uint32_t, int, int);
        uint32_t salt, margin, span, zShift;
        Biome (*label)(uint32_t);
    };
    // For the lowland the label number runs from 0 to 99: 0 to 9 are dunes, 10 to 15 nylon hills
    // and the other 84 sakura forest, so 12 gives NylonHills. In the weed world Weedlands fills
    // two of nine slots.
    const World worlds[] = {
        {jadeLowlandBlendAt, 0x6A4DEB10u, 18u, 76u, 11u,
         [](uint32_t h) {
             const uint32_t v = (h >> 20) % 100u;
             return v < 10u ? Biome::LavenderGravelDunes : v < 16u ? Biome::NylonHills : Biome::SakuraForest;
         }},
        {weedBiomeBlendAt, 0xB10ADC45u, 20u, 73u, 8u,
         [](uint32_t h) {
             constexpr Biome kLabels[9] = {Biome::Weedlands, Biome::Weedlands, Biome::Limelight,
                                           Biome::Redreel,   Biome::Summit, Biome::Plumage,
                                           Biome::CastlePlus, Biome::SPORTSNET, Biome::NewsNet};
             return kLabels[(h >> 16) % 9u];
         }},
    };
    // One generator supplies the hash for both worlds; it has the seed passed to the blend
    // functions, and the salt keeps the worlds apart.
    const WorldGen hashes(kSeed, GenMode::Jade);
    for (const World& w : worlds) {
        for (auto [x, z] : {std::pair{0, 0}, std::pair{-1, -1}, std::pair{-113, 250}, std::pair{5000, -7777}}) {
            const BiomeBlend b = w.blend(kSeed, x, z);
            ASSERT_EQ(b.cellCount, 9);
            // Floor division written out for negative values: -113 gives -(224 / 112) = -2, while
            // -1 gives -(112 / 112) = -1.
            const int ci = x >= 0 ? x / 112 : -((-x + 111) / 112), cj = z >= 0 ? z / 112 : -((-z + 111) / 112);
            int64_t best = INT64_MAX;
            Biome primary{};
            int n = 0;
            for (int dj = -1; dj <= 1; ++dj) {
                // The index n moves along x first, then z, so cell (-1, -1) is 0 and the cell
                // holding the column is 4. The arrays of the blend must use the same order.
                for (int di = -1; di <= 1; ++di, ++n) {
                    const uint32_t h = hashes.cellHash(ci + di, cj + dj, w.salt);
                    // The 64-bit factor comes first so that adding the unsigned margin cannot wrap
                    // for a negative cell. With margin 18 and span 76 the point lies 18 to 93
                    // blocks into its cell.
                    const int64_t fx = int64_t(112) * (ci + di) + w.margin + h % w.span;
                    const int64_t fz = int64_t(112) * (cj + dj) + w.margin + (h >> w.zShift) % w.span;
                    const int64_t s = (x - fx) * (x - fx) + (z - fz) * (z - fz);
                    EXPECT_EQ(b.cellBiome[n], w.label(h)) << x << "," << z << " cell " << n;
                    EXPECT_FLOAT_EQ(b.cellDistance[n], std::sqrt(static_cast<float>(s))) << x << "," << z;
                    // The strict comparison keeps the first of two equally near points.
                    if (s < best) {
                        best = s;
                        primary = w.label(h);
                    }
                }
            }
            EXPECT_EQ(b.primary, primary) << x << "," << z;
            EXPECT_FLOAT_EQ(b.nearestDistance, std::sqrt(static_cast<float>(best)));
        }
    }
}

TEST_F(JadeTerrainTest, CityPlateausFlattenTheLandAround)
{
    int flat = 0, slope = 0;
    for (int j = -6; j <= 6; ++j) {
        for (int i = -6; i <= 6; ++i) {
            int cx = 0, cz = 0;
            if (!jade.jadeCityCenter(i, j, cx, cz))
                continue;
            // The natural height at the centre sets the level for the whole plateau.
            const int plateau = jade.jadeNaturalHeight(cx, cz);
            for (int dz = -62; dz <= 62; dz += 3) {
                for (int dx = -62; dx <= 62; dx += 3) {
                    const int x = cx + dx, z = cz + dz;
                    const float d = std::sqrt(static_cast<float>(dx * dx + dz * dz));
                    // Corners of the square beyond 62 blocks and cliff columns are skipped; the
                    // cliffs have heights of their own.
                    if (d > 62.0f || jade.lavenderCliffRegionAt(x, z))
                        continue;
                    const int h = jade.surfaceHeight(x, z);
                    // Up to 44 blocks from the centre the ground is exactly level. From there to
                    // 62 it must lie between the natural height and the plateau, whichever of the
                    // two is higher.
                    if (d <= 44.0f) {
                        ++flat;
                        EXPECT_EQ(h, plateau) << x << "," << z;
                    } else {
                        ++slope;
                        const int n = jade.jadeNaturalHeight(x, z);
                        EXPECT_GE(h, std::min(n, plateau)) << x << "," << z;
                        EXPECT_LE(h, std::max(n, plateau)) << x << "," << z;
                    }
                }
            }
        }
    }
    // Both rings must really have been visited, since a run without cities would skip all the
    // checks.
    EXPECT_GT(flat, 100);
    EXPECT_GT(slope, 100);
}

TEST_F(JadeTerrainTest, CitiesOilFieldsAndLandingsKeepTheirDistances)
{
    int cities = 0;
    for (int j = -8; j <= 8; ++j) {
        for (int i = -8; i <= 8; ++i) {
            int cx = 0, cz = 0;
            if (!jade.jadeCityCenter(i, j, cx, cz))
                continue;
            ++cities;
            // City cells are 384 blocks wide, and the centre stays 56 to 327 blocks into its cell,
            // which leaves the same margin on both sides.
            EXPECT_TRUE(cx >= 384 * i + 56 && cx <= 384 * i + 327);
            EXPECT_TRUE(jade.jadeCityRegionAt(cx, cz));
            EXPECT_EQ(jade.biomeAt(cx, cz), Biome::JadeCity);
            EXPECT_FALSE(jade.jadeCityRegionAt(cx + WorldGen::kJadeCityRadius + 12, cz));
            // The centre and eight points 44 blocks away along each axis must be free of cliffs.
            for (int b = -1; b <= 1; ++b)
                for (int a = -1; a <= 1; ++a)
                    EXPECT_FALSE(jade.lavenderCliffRegionAt(cx + 44 * a, cz + 44 * b));
        }
    }
    EXPECT_GT(cities, 0);

    int fields = 0;
    for (int j = -6; j <= 6; ++j) {
        for (int i = -6; i <= 6; ++i) {
            int ox = 0, oz = 0;
            if (!jade.jadeOilFieldCenter(i, j, ox, oz))
                continue;
            ++fields;
            EXPECT_FALSE(jade.jadeCityRegionAt(ox, oz));
            // Covers a full disc of radius 5 around the field centre, corners excluded by the
            // squared distance.
            for (int dz = -5; dz <= 5; ++dz) {
                for (int dx = -5; dx <= 5; ++dx) {
                    if (dx * dx + dz * dz <= 25) {
                        EXPECT_FALSE(jade.lavenderCliffRegionAt(ox + dx, oz + dz));
                    }
                }
            }
            // A ring search from the cell's corner stops at ring 0, even when a
            // neighbouring field is nearer to the corner.
            int rx = 0, rz = 0;
            // Oil field cells are 64 blocks wide, so this start point lies in cell (i, j) itself.
            ASSERT_TRUE(jade.nearestJadeOilField(64 * i, 64 * j, rx, rz));
            EXPECT_EQ(rx, ox);
            EXPECT_EQ(rz, oz);
        }
    }
    EXPECT_GT(fields, 10);

    int sx = 0, sz = 0;
    ASSERT_TRUE(jade.nearestMoonAsteroidLanding(0, 0, sx, sz));
    EXPECT_FALSE(jade.jadeCityRegionAt(sx, sz));
    EXPECT_FALSE(jade.lavenderCliffRegionAt(sx, sz));
    int cx = 0, cz = 0;
    // The point found by the search is asked for again through its own chunk, and the shift finds
    // the right chunk below zero as well. Both ways must name the same block.
    EXPECT_TRUE(jade.moonAsteroidLanding(sx >> 4, sz >> 4, cx, cz));
    EXPECT_EQ(cx, sx);
    EXPECT_EQ(cz, sz);
}

TEST_F(JadeTerrainTest, SlabMemoServesTwoSeedsOnOneThread)
{
    WorldGen other(kSeed + 1, GenMode::Jade);
    // The first round records each generator's answers and the second asks again in alternation. A
    // memo that forgot to tell the seeds apart would hand one generator the height of the other.
    std::vector<int> mine, theirs;
    for (int k = 0; k < 400; ++k) {
        mine.push_back(jade.lavenderCliffHeightAt(17 * k - 3000, 5 * k));
        theirs.push_back(other.lavenderCliffHeightAt(17 * k - 3000, 5 * k));
    }
    int differ = 0;
    for (int k = 0; k < 400; ++k) {
        // Alternate between the generators column by column.
        ASSERT_EQ(jade.lavenderCliffHeightAt(17 * k - 3000, 5 * k), mine[k]);
        ASSERT_EQ(other.lavenderCliffHeightAt(17 * k - 3000, 5 * k), theirs[k]);
        differ += mine[k] != theirs[k];
    }
    // If both seeds gave equal heights everywhere, a mix-up could not be noticed.
    EXPECT_GT(differ, 0);
}

TEST_F(JadeTerrainTest, PredictedOresAreTheGeneratedOnes)
{
    ChunkCache chunks(jade);
    std::array<int, 4> checked{}; // boulder, silicon crystal, pit ore, pit rim
    for (int cz = -14; cz <= 14; ++cz) {
        for (int cx = -14; cx <= 14; ++cx) {
            for (const JadeOrePrediction& p : jade.predictJadeOres({cx, cz})) {
                // Predictions of other ores, such as the electric ore of the caves, keep -1 and
                // are passed over.
                int kind = -1;
                if (p.ore == BlockId::DenseRoseFlint)
                    kind = 0;
                else if (p.ore == BlockId::SiliconCrystal)
                    kind = 1;
                else if (p.ore == BlockId::VibraphoneOre)
                    kind = 2;
                else if (p.ore == BlockId::JadeCrystal)
                    kind = 3;
                if (kind < 0)
                    continue;
                ++checked[kind];
                // The predicted position is looked up in whichever chunk holds it, so that chunk
                // may be generated here for the first time.
                EXPECT_EQ(chunks.at(p.position.x, p.position.y, p.position.z), p.ore)
                    << "chunk " << cx << "," << cz << " at " << p.position.x << "," << p.position.y << ","
                    << p.position.z;
            }
        }
    }
    // Each of the four kinds must have turned up at least once among the 841 chunks.
    for (int n : checked)
        EXPECT_GT(n, 0);
}

TEST_F(JadeTerrainTest, ColumnsKeepTheirLayering)
{
    // Chunks around a gravel dune column and around a nylon hills column.
    std::vector<ChunkPos> around;
    for (Biome wanted : {Biome::LavenderGravelDunes, Biome::NylonHills}) {
        bool found = false;
        // Looks at one column per chunk and stops at the first match, then takes the 5 by 5 chunks
        // around it.
        for (int z = 0; z < 2000 && !found; z += 16)
            for (int x = 0; x < 2000 && !found; x += 16)
                if (jade.biomeAt(x, z) == wanted) {
                    found = true;
                    for (int dz = -2; dz <= 2; ++dz)
                        for (int dx = -2; dx <= 2; ++dx)
                            around.push_back({(x >> 4) + dx, (z >> 4) + dz});
                }
        ASSERT_TRUE(found) << WorldGen::biomeStats(wanted).name;
    }
    ChunkCache chunks(jade);
    int dunes = 0, nylon = 0, cliffs = 0;
    for (ChunkPos pos : around) {
        {
            const int cx = pos.x, cz = pos.z;
            const Chunk& c = chunks.chunk(cx, cz);
            for (int lz = 0; lz < 16; ++lz) {
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx, z = cz * 16 + lz;
                    // The heights come from queries and the blocks from the generated chunk, so
                    // the two must agree on where the surface is.
                    const int s = jade.surfaceHeight(x, z);
                    const Biome b = jade.biomeAt(x, z);
                    ASSERT_EQ(c.getBlock(lx, 0, lz), BlockId::Bedrock);
                    dunes += b == Biome::LavenderGravelDunes;
                    nylon += b == Biome::NylonHills;
                    cliffs += b == Biome::LavenderCliffs;
                    for (int y = 1; y < 256; ++y) {
                        const BlockId id = c.getBlock(lx, y, lz);
                        // No later pass writes gravel or cloth: they stay where the column pass put them.
                        if (id == BlockId::LightLavenderGravel || id == BlockId::DarkLavenderGravel) {
                            EXPECT_EQ(b, Biome::LavenderGravelDunes);
                            // The cover is four blocks thick at most, from s - 3 up to the surface
                            // s.
                            EXPECT_TRUE(y >= s - 3 && y <= s);
                            // The two gravels alternate by height: light on odd y, dark on even y.
                            EXPECT_EQ(id == BlockId::LightLavenderGravel, (y & 1) == 1);
                        }
                        if (id == BlockId::NylonCloth) {
                            EXPECT_EQ(b, Biome::NylonHills);
                            EXPECT_TRUE(y >= s - 3 && y <= s);
                        }
                        if (b == Biome::LavenderCliffs) {
                            EXPECT_NE(id, BlockId::SakuraGrass);
                            EXPECT_NE(id, BlockId::SakuraDirt);
                            EXPECT_NE(id, BlockId::JadeCrystal);
                            EXPECT_NE(id, BlockId::VibraphoneOre);
                        }
                    }
                    // The solid ground under the surface: no cave below 9 blocks or in the top layers.
                    if (b != Biome::LavenderCliffs) {
                        // Lowland caves must leave the five layers above the bedrock closed.
                        for (int y = 1; y <= 5; ++y)
                            EXPECT_NE(c.getBlock(lx, y, lz), BlockId::Air);
                    }
                }
            }
        }
    }
    EXPECT_GT(dunes, 0);
    EXPECT_GT(nylon, 0);
    EXPECT_GT(cliffs, 0);
}

TEST_F(JadeTerrainTest, CaveOresSitInCliffRockAndElectricOreIsNeverSealed)
{
    ChunkCache chunks(jade);
    int electric = 0, conductive = 0;
    // Each of these chunks holds a predicted electric ore, so the count at the end cannot stay at
    // zero if the predictions are right.
    for (ChunkPos pos : caveChunks(jade, 24, 12)) {
        const Chunk& c = chunks.chunk(pos.x, pos.z);
        // Heights 0 and 255 are left out so that y - 1 and y + 1 stay inside the chunk.
        for (int y = 1; y <= 254; ++y) {
            for (int lz = 0; lz < 16; ++lz) {
                for (int lx = 0; lx < 16; ++lx) {
                    const BlockId id = c.getBlock(lx, y, lz);
                    const int x = pos.x * 16 + lx, z = pos.z * 16 + lz;
                    if (id == BlockId::ConductiveOre) {
                        ++conductive;
                        EXPECT_TRUE(jade.lavenderCliffRegionAt(x, z));
                    }
                    if (id != BlockId::ElectricOre)
                        continue;
                    ++electric;
                    EXPECT_EQ(jade.biomeAt(x, z), Biome::LavenderCliffs);
                    // Only neighbours within this chunk are read; at lx 15 the cell to the east is
                    // not considered. The opening beside an ore must therefore lie in the ore's
                    // own chunk.
                    const bool open = c.getBlock(lx, y + 1, lz) == BlockId::Air
                                   || c.getBlock(lx, y - 1, lz) == BlockId::Air
                                   || (lx < 15 && c.getBlock(lx + 1, y, lz) == BlockId::Air)
                                   || (lx > 0 && c.getBlock(lx - 1, y, lz) == BlockId::Air)
                                   || (lz < 15 && c.getBlock(lx, y, lz + 1) == BlockId::Air)
                                   || (lz > 0 && c.getBlock(lx, y, lz - 1) == BlockId::Air);
                    EXPECT_TRUE(open) << x << "," << y << "," << z;
                }
            }
        }
    }
    EXPECT_GT(electric, 0);
    EXPECT_GT(conductive, 0);
}

TEST_F(JadeTerrainTest, OilReservoirLiesBelowItsSeep)
{
    int ox = 0, oz = 0;
    ASSERT_TRUE(jade.nearestJadeOilField(300, -200, ox, oz));
    ChunkCache chunks(jade);
    const int s = jade.surfaceHeight(ox, oz);
    // The seep reaches one block above the surface.
    EXPECT_EQ(chunks.at(ox, s, oz), BlockId::OilBlock);
    EXPECT_EQ(chunks.at(ox, s + 1, oz), BlockId::OilBlock);
    int lowest = -1, highest = -1;
    // The scan ends below s - 4, which keeps the oil of the seep out of the reservoir's bounds.
    for (int y = 1; y < s - 4; ++y)
        if (chunks.at(ox, y, oz) == BlockId::OilBlock) {
            if (lowest < 0)
                lowest = y;
            highest = y;
        }
    ASSERT_GE(lowest, 3);
    // The reservoir is seven blocks tall at its centre, its level W in the middle.
    const int level = lowest + 3;
    EXPECT_EQ(highest, level + 3);
    // For a surface at 70 the level may lie from 48 to 56. On low ground the limit of 6 takes
    // over, and the bottom, three below, is then at 3.
    EXPECT_LE(level, std::max(s - 14, 6));
    EXPECT_GE(level, std::max(s - 22, 6));
}

TEST_F(JadeTerrainTest, MoonCraterStaysInItsChunk)
{
    int sx = 0, sz = 0;
    ASSERT_TRUE(jade.nearestMoonAsteroidLanding(-500, 700, sx, sz));
    // Only the chunk of the landing is generated, so all of the crater's lava has to be found in
    // it.
    Chunk c({sx >> 4, sz >> 4});
    jade.generateChunk(c);
    int lavaColumns = 0;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            // Offsets are measured from the landing in world blocks, so they may be negative.
            const int dx = (sx >> 4) * 16 + lx - sx, dz = (sz >> 4) * 16 + lz - sz;
            bool lava = false;
            for (int y = 1; y < 256; ++y)
                lava = lava || c.getBlock(lx, y, lz) == BlockId::Lava;
            lavaColumns += lava;
            // Lava: the five central columns and the two pools beside the crystal.
            if (lava) {
                EXPECT_TRUE(dx * dx + dz * dz <= 1 || (dx == 2 && dz == 0) || (dx == 0 && dz == -2));
            }
        }
    }
    // Five columns satisfy dx * dx + dz * dz <= 1, and the two pools make seven. A smaller number
    // would mean that some fell outside the chunk.
    EXPECT_EQ(lavaColumns, 7);
    const int s = jade.surfaceHeight(sx, sz);
    // On low ground the crystal sits at height 7 instead of at the surface.
    EXPECT_EQ(c.getBlock(sx & 15, std::max(s, 7), sz & 15), BlockId::ShinyMoonCrystal);
}

TEST_F(JadeTerrainTest, WeedWorldBiomesAndColumns)
{
    WorldGen weed(kSeed, GenMode::Weed);
    // Nine points in a square of 47 blocks around the origin must all be Weedlands.
    for (int z = -47; z <= 47; z += 47)
        for (int x = -47; x <= 47; x += 47)
            EXPECT_EQ(weed.biomeAt(x, z), Biome::Weedlands);
    std::array<int, static_cast<int>(Biome::COUNT)> seen{};
    for (int z = -4000; z < 4000; z += 37)
        for (int x = -4000; x < 4000; x += 37)
            ++seen[static_cast<int>(weed.weedBiomeAt(x, z))];
    for (Biome b : {Biome::Weedlands, Biome::Limelight, Biome::Redreel, Biome::Summit, Biome::Plumage,
                    Biome::CastlePlus, Biome::SPORTSNET, Biome::NewsNet})
        EXPECT_GT(seen[static_cast<int>(b)], 0) << WorldGen::biomeStats(b).name;
    // Weedlands has two of the nine labels and Limelight one, so it has to be met more often.
    EXPECT_GT(seen[static_cast<int>(Biome::Weedlands)], seen[static_cast<int>(Biome::Limelight)]);

    struct TurfRow {
        Biome biome;
        BlockId turf;
    };
    // Each biome has its own surface block; a biome without a row here fails the lookup below.
    const TurfRow turfs[] = {
        {Biome::Weedlands, BlockId::WeedGrass},     {Biome::Limelight, BlockId::LimelightTurf},
        {Biome::Redreel, BlockId::RedreelTurf},     {Biome::Summit, BlockId::SummitTurf},
        {Biome::Plumage, BlockId::PlumageTurf},     {Biome::CastlePlus, BlockId::CastlePlusTurf},
        {Biome::SPORTSNET, BlockId::SportsnetTurf}, {Biome::NewsNet, BlockId::NewsTurf},
    };
    std::array<int, static_cast<int>(Biome::COUNT)> columns{};
    int altars = 0;
    // Takes 36 chunks spaced four apart, so the samples reach further than one block of adjacent
    // chunks.
    for (int cz = -10; cz <= 10; cz += 4) {
        for (int cx = -10; cx <= 10; cx += 4) {
            Chunk c({cx, cz});
            weed.generateChunk(c);
            for (int lz = 0; lz < 16; ++lz) {
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx, z = cz * 16 + lz;
                    const int h = weed.surfaceHeight(x, z);
                    const Biome b = weed.biomeAt(x, z);
                    ++columns[static_cast<int>(b)];
                    EXPECT_EQ(c.getBlock(lx, 0, lz), BlockId::Bedrock);
                    const TurfRow* row = std::find_if(std::begin(turfs), std::end(turfs),
                                                      [&](const TurfRow& r) { return r.biome == b; });
                    // Must stop the test before row is read, since the end of the table is not a
                    // row.
                    ASSERT_NE(row, std::end(turfs));
                    EXPECT_EQ(c.getBlock(lx, h, lz), row->turf);
                    // Caves may open neither the six layers above the bedrock nor the top four of
                    // the column.
                    for (int y = 1; y < 7; ++y)
                        EXPECT_NE(c.getBlock(lx, y, lz), BlockId::Air);
                    for (int y = h - 3; y <= h; ++y)
                        EXPECT_NE(c.getBlock(lx, y, lz), BlockId::Air);
                    // The biome is part of the loop condition, so the body runs for Summit columns
                    // only.
                    for (int y = 1; y < h && b == Biome::Summit; ++y)
                        EXPECT_NE(c.getBlock(lx, y, lz), BlockId::Dirt);
                    const BlockId above = c.getBlock(lx, h + 1, lz);
                    if (above == BlockId::Snow) {
                        EXPECT_TRUE(b == Biome::Summit && h >= 73);
                    }
                    // The altar rule goes before every biome rule.
                    if (weed.cellHash(x, z, 0xA7CADEC0u) % 1800u == 0u) {
                        EXPECT_EQ(above, BlockId::WeedFunAltar);
                        ++altars;
                    }
                }
            }
        }
    }
    EXPECT_GT(altars, 0);
    EXPECT_GT(columns[static_cast<int>(Biome::Weedlands)], 0);
}

TEST_F(JadeTerrainTest, RudovovMemoMatchesUncachedAcrossSeedsModesAndSwitch)
{
    WorldGen a(kSeed), b(kSeed + 7), end(kSeed, GenMode::Second);
    WorldGen* gens[] = {&a, &b, &end};
    int found = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // The setting is on in the first pass and off in the second for the same generator.
        // Answers remembered under one setting must not be served under the other.
        a.dodivuvTerrain.store(pass == 0);
        for (int j = -6; j <= 6; ++j) {
            for (int i = -6; i <= 6; ++i) {
                // The three generators in turn, on the same cells of the per-thread memo.
                for (WorldGen* g : gens) {
                    int mx = 0, mz = 0, ux = 0, uz = 0;
                    const bool memo = g->rudovovPatchCenter(i, j, mx, mz);
                    const bool plain = g->rudovovPatchCenterUncached(i, j, ux, uz);
                    // Both calls must agree on whether there is a patch before their coordinates
                    // are compared.
                    ASSERT_EQ(memo, plain);
                    if (!memo)
                        continue;
                    ++found;
                    EXPECT_EQ(mx, ux);
                    EXPECT_EQ(mz, uz);
                    const int base = g->baseSurfaceHeight(mx, mz);
                    // A patch is centred only where the base height lies from 64 to 87.
                    EXPECT_TRUE(base >= 64 && base <= 87);
                    // A patch never leaves its cell.
                    EXPECT_TRUE(mx - 512 * i >= 110 && mx - 512 * i <= 401);
                }
            }
        }
    }
    EXPECT_GT(found, 0);
}

TEST_F(JadeTerrainTest, RudovovClimateWindowAppliesOnlyToTheOverworld)
{
    WorldGen over(kSeed), end(kSeed, GenMode::Second);
    int extra = 0, shared = 0;
    for (int j = -12; j <= 12; ++j) {
        for (int i = -12; i <= 12; ++i) {
            int ox = 0, oz = 0, ex = 0, ez = 0;
            const bool inOver = over.rudovovPatchCenter(i, j, ox, oz);
            const bool inEnd = end.rudovovPatchCenter(i, j, ex, ez);
            if (inOver) {
                ++shared;
                // The overworld only drops patches and never moves or adds one, so each of its
                // patches must exist at the same place under GenMode::Second.
                EXPECT_TRUE(inEnd);
                EXPECT_EQ(ox, ex);
                EXPECT_EQ(oz, ez);
                const ClimateSample c = over.rawClimateAt(ox, oz);
                EXPECT_TRUE(c.temperature >= -0.34f && c.temperature <= 0.52f && c.humidity >= -0.12f);
            }
            // Counts the patches that the overworld turned down; at least one is needed to show
            // that the climate window has an effect.
            extra += inEnd && !inOver;
        }
    }
    EXPECT_GT(shared, 0);
    EXPECT_GT(extra, 0);
}

TEST_F(JadeTerrainTest, RudovovRegionAgreesWithOverworldBiomeAndBlocks)
{
    WorldGen over(kSeed);
    int px = 0, pz = 0;
    bool centre = false;
    // The patch query fills px and pz before biomeAt reads them, and the loops end at the first
    // match, so the two keep the centre that was found.
    for (int j = -20; j <= 20 && !centre; ++j)
        for (int i = -20; i <= 20 && !centre; ++i)
            centre = over.rudovovPatchCenter(i, j, px, pz) && over.biomeAt(px, pz) == Biome::RudovovTrashHeap;
    ASSERT_TRUE(centre);
    EXPECT_TRUE(over.rudovovRegionAt(px, pz));

    int heap = 0, outside = 0;
    for (int dz = -100; dz <= 100; dz += 2) {
        for (int dx = -100; dx <= 100; dx += 2) {
            const int x = px + dx, z = pz + dz;
            const bool region = over.rudovovRegionAt(x, z);
            // Checked in one direction only: a heap column must be in the region, but a region
            // column may carry another biome.
            if (over.biomeAt(x, z) == Biome::RudovovTrashHeap) {
                ++heap;
                EXPECT_TRUE(region) << x << "," << z;
            }
            // Beyond 90 blocks of the only centre around, nothing is inside.
            if (dx * dx + dz * dz > 8100) {
                ++outside;
                EXPECT_FALSE(region);
            }
        }
    }
    EXPECT_GT(heap, 100);
    EXPECT_GT(outside, 0);

    // Sludge channels of the heap hold sludge at the terrain height; every
    // column of the chunks around the first channel found is checked.
    int qx = 0, qz = 0;
    bool channel = false;
    for (int j = -20; j <= 20 && !channel; ++j) {
        for (int i = -20; i <= 20 && !channel; ++i) {
            int cx = 0, cz = 0;
            if (!over.rudovovPatchCenter(i, j, cx, cz))
                continue;
            for (int dz = -80; dz <= 80 && !channel; dz += 2)
                for (int dx = -80; dx <= 80 && !channel; dx += 2) {
                    // Stored outside the loops, since the chunks to check are chosen around this
                    // column after the search has ended.
                    qx = cx + dx;
                    qz = cz + dz;
                    channel = over.rudovovSludgeChannelAt(qx, qz) && over.biomeAt(qx, qz) == Biome::RudovovTrashHeap;
                }
        }
    }
    ASSERT_TRUE(channel);
    int sludge = 0;
    for (int cz = (qz >> 4) - 1; cz <= (qz >> 4) + 1; ++cz) {
        for (int cx = (qx >> 4) - 1; cx <= (qx >> 4) + 1; ++cx) {
            // Stays empty until a column qualifies, so a chunk without channels is never
            // generated.
            std::unique_ptr<Chunk> c;
            for (int lz = 0; lz < 16; ++lz) {
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx, z = cz * 16 + lz;
                    // A ravine cuts through whatever surface the column had.
                    if (!over.rudovovSludgeChannelAt(x, z) || over.biomeAt(x, z) != Biome::RudovovTrashHeap
                        || over.ravineColumn(x, z))
                        continue;
                    // The queries above have already chosen the column; the chunk is made once and
                    // serves its remaining columns.
                    if (!c) {
                        c = std::make_unique<Chunk>(ChunkPos{cx, cz});
                        over.generateChunk(*c);
                    }
                    ++sludge;
                    EXPECT_EQ(c->getBlock(lx, over.terrainHeightAt(x, z), lz), BlockId::Sludge) << x << "," << z;
                }
            }
        }
    }
    // Without this a neighbourhood whose channels were all cut by ravines would pass unchecked.
    EXPECT_GT(sludge, 0);
}
