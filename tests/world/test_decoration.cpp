/*
 * Checks world decoration from the smallest pieces up: the random stream and hash, the clipped
 * cell writers, whole generated chunks, the far view of single columns and the rewriting of legacy
 * chunks. Most tests build a WorldGen from a fixed seed, fill a Chunk with it and compare the
 * cells with a second, independent result, such as another generator, a map of expected cells or a
 * picture taken earlier. Tests that need a certain kind of terrain first scan for a matching
 * column and stop if there is none. The block table has to be initialised before chunks are
 * generated, which the shared fixture does once, while the one plain test that generates chunks
 * does it itself.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/DecorPasses.h"
#include "world/gen/Decorator.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"

#include "support/ChunkImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

using namespace tevak2;
using decor::DecorStream;
using decor::Stamper;

namespace {

using testsupport::ChunkImage;

using testsupport::captureCells;
using testsupport::generateCells;

// First column of a coarse scan that satisfies the predicate.
template <class Pred>
std::optional<std::pair<int, int>> findColumn(int from, int to, int step, Pred pred)
{
    // Both bounds are included and x runs fastest, so the match with the lowest z wins, then the
    // one with the lowest x. For a given predicate the result is therefore repeatable.
    for (int z = from; z <= to; z += step)
        for (int x = from; x <= to; x += step)
            if (pred(x, z))
                return std::make_pair(x, z);
    // Callers assert on the result before using it, so a scan that hits nothing fails the test
    // rather than reading an empty optional.
    return std::nullopt;
}

// Shared fixture for tests that touch blocks. It holds no per-test state, so the tests stay
// independent of each other and of their order.
class DecorationTest : public testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

} // namespace

TEST(DecorStreamTest, ZeroSeedStartsFromA53C)
{
    // Zero is a fixed point of xorshift: shifting and xoring 0 gives 0 for ever. The stream
    // therefore has to replace a zero seed with a non-zero state.
    DecorStream zero(0);
    EXPECT_EQ(zero.state, 0xA53Cu);
    // xorshift32 (13, 17, 5): each value is the state after one full step.
    EXPECT_EQ(zero.next(), 0x8042C28Fu);
    EXPECT_EQ(zero.next(), 0xDA7A9E46u);
    EXPECT_EQ(zero.next(), 0xBFF1497Fu);

    // A non-zero seed is taken as the state unchanged. Seeding with the first output above
    // therefore continues that sequence at its second value.
    DecorStream other(0x8042C28Fu);
    EXPECT_EQ(other.next(), 0xDA7A9E46u);
}

TEST(DecorStreamTest, ChunkWhoseStreamHashIsZero)
{
    // The hash's final mixing keeps 0 at 0, so this key zeroes it for the chunk.
    const int32_t cx = -3, cz = 7;
    const uint32_t salt = 0x5Eu;
    // The casts to unsigned make the products and the subtraction wrap modulo 2^32. With the
    // negative cx a signed product would overflow, which is undefined.
    const uint32_t key = ((static_cast<uint32_t>(cx) * 374761393u) ^ (static_cast<uint32_t>(cz) * 668265263u)) - 0x9E3779B9u;
    // The salt is xored in here so that it cancels later: (key ^ salt) ^ salt is key again, the
    // value that reaches the hash.
    const uint32_t seed = key ^ salt;
    // Guards the setup. If the hash's constants change, this key no longer gives 0 and the checks
    // below would be testing an ordinary chunk.
    ASSERT_EQ(decor::cellHash(seed ^ salt, cx, cz), 0u);

    DecorStream s = DecorStream::forChunk(seed, cx, cz, salt);
    EXPECT_EQ(s.state, 0xA53Cu);
    EXPECT_EQ(s.next(), 0x8042C28Fu);
    // Another salt on the same chunk is an ordinary stream.
    EXPECT_NE(DecorStream::forChunk(seed, cx, cz, 0xA70C1u).state, 0xA53Cu);

    // Such a chunk decorates like any other: twice the same.
    BlockRegistry::init();
    // Two separate generators, so the second result cannot come from anything the first one has
    // stored.
    WorldGen a(seed), b(seed);
    EXPECT_TRUE(generateCells(a, ChunkPos{cx, cz}) == generateCells(b, ChunkPos{cx, cz}));
}

TEST(DecorHashTest, KeyedHashIsTheGeneratorsPlacementHash)
{
    // The cases cover negative cells, both ends of the int32 range, a zero seed, an all-ones seed
    // and a zero salt. The lowest int is written as -2147483647 - 1 because 2147483648 does not
    // fit an int literal.
    const std::tuple<uint32_t, int32_t, int32_t, uint32_t> cases[] = {
        {1337u, 0, 0, 0x7EEu},
        {1337u, -1, -1, 0xB0517u},
        {0u, 123456, -654321, 0x48765431u},
        {0xFFFFFFFFu, -2147483647 - 1, 2147483647, 0xA17D2E2u},
        {42u, 5, -9, 0u},
    };
    for (const auto& [seed, a, b, salt] : cases) {
        WorldGen gen(seed, GenMode::Fractal);
        // The two functions take their arguments differently: the free one wants seed and salt
        // already xored into one key, the generator's applies its own seed. Code may swap one for
        // the other only while they agree bit for bit.
        EXPECT_EQ(decor::cellHash(seed ^ salt, a, b), gen.cellHash(a, b, salt)) << a << "," << b;
    }
}

TEST(DecorHashTest, CellValueNoiseIsSmoothAndHitsItsCorners)
{
    const uint32_t key = 1337u ^ 0x5011u;
    for (int size : {7, 9, 11, 23, 31}) {
        // The steepest slope of the smoothstep is 1.5 over one cell.
        const float maxStep = 1.5f / static_cast<float>(size) + 1e-5f;
        // Rows on both sides of zero. For size 7 they are -8, -1, 0 and 38, so rounding towards
        // zero instead of down would show up in the negative ones.
        for (int z : {-size - 1, -1, 0, 5 * size + 3}) {
            // Starts one column before the loop, so the first comparison also spans exactly one
            // step. For size 7 this is x = -23 and the loop runs from -22 to 23, crossing several
            // cell borders and zero.
            float prev = decor::cellValueNoise(key, size, -3 * size - 2, z);
            for (int x = -3 * size - 1; x <= 3 * size + 2; ++x) {
                const float v = decor::cellValueNoise(key, size, x, z);
                ASSERT_GE(v, 0.0f);
                ASSERT_LE(v, 1.0f);
                // A jump at a cell border is what this catches. For size 7 neighbouring columns
                // may differ by at most 1.5 / 7, about 0.214, plus a little room for float
                // rounding.
                ASSERT_LE(std::fabs(v - prev), maxStep) << "size " << size << " at " << x << "," << z;
                prev = v;
            }
        }
        // Lattice points, also below zero, carry their corner's value.
        for (int i : {-3, -1, 0, 2}) {
            for (int j : {-2, 0, 1}) {
                // The low 16 bits of the hash divided by 65535 cover 0 to 1 with both ends
                // included, which is why the range checks above allow exactly 1.
                const float corner = static_cast<float>(decor::cellHash(key, i, j) & 0xFFFFu) / 65535.0f;
                EXPECT_FLOAT_EQ(decor::cellValueNoise(key, size, i * size, j * size), corner);
            }
        }
    }
}

TEST_F(DecorationTest, PutTreeWritesAirOnlyInsideTheChunkAndMarksIt)
{
    // The chunk covers world x 32 to 47 and z -16 to -1. World column (35, -12) used below is
    // local column (3, 4).
    Chunk c(ChunkPos{2, -1});
    Stamper st(c);
    ASSERT_EQ(st.x0, 32);
    ASSERT_EQ(st.z0, -16);
    c.setBlock(3, 70, 4, BlockId::Stone);

    // Order matters from here on: the stone is already in place, and the leaves aimed at y 71 come
    // after the log, so both rules about occupied cells are exercised.
    st.putTree(35, 70, -12, BlockId::WoodOak);  // on stone: kept
    st.putTree(35, 71, -12, BlockId::WoodOak);  // air: written and marked
    st.putTree(35, 71, -12, BlockId::LeavesOak); // first writer keeps the cell
    st.putTree(31, 71, -12, BlockId::WoodOak);  // west neighbour
    st.putTree(48, 71, -12, BlockId::WoodOak);  // east neighbour
    // One row before z0. A writer that masked coordinates instead of clipping them would put this
    // log at local z 15.
    st.putTree(35, 71, -17, BlockId::WoodOak);  // north neighbour
    st.putTree(35, 256, -12, BlockId::WoodOak); // above the world
    st.putTree(35, -1, -12, BlockId::WoodOak);  // below it

    EXPECT_EQ(c.getBlock(3, 70, 4), BlockId::Stone);
    // The refused write must leave the state byte alone too. Otherwise the stone would carry the
    // tree mark and be taken for part of a tree.
    EXPECT_EQ(c.getBlockState(3, 70, 4), 0);
    EXPECT_EQ(c.getBlock(3, 71, 4), BlockId::WoodOak);
    EXPECT_EQ(c.getBlockState(3, 71, 4), decor::naturalTreeMark);
    // Counts the whole chunk, so a stray write that wrapped round to some other cell is noticed as
    // well. The two expected cells are the stone and the one log.
    int nonAir = 0;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                nonAir += c.getBlock(x, y, z) != BlockId::Air;
    EXPECT_EQ(nonAir, 2);

    // The other write classes clip the same way; state bytes stay with their cell.
    st.put(47, 0, -1, BlockId::Water);
    // World (47, 0, -1) is the last column of the chunk, local (15, 0, 15). The value 255 shows
    // that a full byte survives.
    st.putState(47, 0, -1, 255);
    // One column past the east edge, so it must be dropped.
    st.put(48, 0, -1, BlockId::Water);
    st.putIfAir(35, 70, -12, BlockId::Dirt);
    EXPECT_EQ(c.getBlock(15, 0, 15), BlockId::Water);
    EXPECT_EQ(c.getBlockState(15, 0, 15), 255);
    EXPECT_EQ(c.getBlock(3, 70, 4), BlockId::Stone);
    // Outside the chunk the answer is false even though nothing is known about the cell. A caller
    // that asks before writing is thus held back at the border.
    EXPECT_FALSE(st.isAir(31, 100, -12));
    EXPECT_TRUE(st.isAir(32, 100, -12));
}

TEST_F(DecorationTest, LeafRingShapes)
{
    // radius -> cells written on an empty layer
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {1, 9}, {2, 21}, {3, 45}};
    // The ring is a filled square of side 2r + 1 that loses its four corners from radius 2 on: 25
    // - 4 = 21 and 49 - 4 = 45. Radius 1 keeps all 9 cells, and -1 is an empty range that writes
    // nothing.
    for (auto [r, cells] : cases) {
        Chunk c(ChunkPos{0, 0});
        Stamper st(c);
        decor::leafRing(st, 8, 100, 8, r, BlockId::LeavesOak);
        int n = 0;
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                n += c.getBlock(x, 100, z) == BlockId::LeavesOak;
        EXPECT_EQ(n, cells) << "radius " << r;
        // Shows which cells are missing: the corner itself is air, while the cell right beside it
        // along the edge is still leaf.
        if (r >= 2) {
            EXPECT_EQ(c.getBlock(8 + r, 100, 8 + r), BlockId::Air);
            EXPECT_EQ(c.getBlock(8 + r, 100, 8 + r - 1), BlockId::LeavesOak);
        }
    }
    Chunk c(ChunkPos{0, 0});
    Stamper st(c);
    // One layer above the world, so the whole ring is dropped. The ring at 255 lands in the top
    // layer.
    decor::leafRing(st, 8, 256, 8, 2, BlockId::LeavesOak);
    decor::leafRing(st, 8, 255, 8, 1, BlockId::LeavesOak);
    EXPECT_EQ(c.getBlock(9, 255, 9), BlockId::LeavesOak);
    // Section 15 holds y 240 to 255. Its counter must equal the 9 cells of the second ring, so the
    // dropped ring may not have been counted either.
    EXPECT_EQ(c.section(15).nonAir, 9);
}

// Trees rooted around the corner where four chunks meet, stamped into each
// chunk alone, join into the picture that one big canvas gives: every chunk
// holds exactly its own cells of every tree, the first writer of a cell wins.
TEST_F(DecorationTest, FeaturesAcrossChunkBordersWriteOnlyTheirOwnCells)
{
    // Root column, trunk height, leaf radius and the two blocks of one tree. The trunk starts at y
    // 65.
    struct Tree {
        int x, z, trunk, radius;
        BlockId log, leaves;
    };
    // The first tree has radius 2 around (-1, -1), so its leaves cover x and z from -3 to 1 and
    // touch all four chunks. The last one also reaches x 17 and z -18, beyond the four chunks;
    // those cells are never looked up.
    const Tree trees[] = {
        {-1, -1, 5, 2, BlockId::WoodOak, BlockId::LeavesOak},
        {1, -2, 6, 3, BlockId::WoodSpruce, BlockId::SpruceLeaves},
        {-3, 2, 4, 1, BlockId::WoodBirch, BlockId::LeavesBirch},
        {0, 0, 7, 2, BlockId::JungleWood, BlockId::JungleLeaves},
        {14, -15, 5, 3, BlockId::WoodOak, BlockId::LeavesOak},
    };
    // The order of trees, and of logs before leaves, decides who owns a shared cell, so it must
    // match the canvas below. With trunk 5 the logs fill y 65 to 69 and the rings lie at 69 and
    // 70; the centre of the lower ring stays a log.
    auto stampAll = [&](Stamper& st) {
        for (const Tree& t : trees) {
            for (int y = 65; y < 65 + t.trunk; ++y)
                st.putTree(t.x, y, t.z, t.log);
            decor::leafRing(st, t.x, 64 + t.trunk, t.z, t.radius, t.leaves);
            decor::leafRing(st, t.x, 65 + t.trunk, t.z, t.radius - 1, t.leaves);
        }
    };

    // The canvas: a picture of what a seamless world holds, keyed by world cell.
    std::map<std::tuple<int, int, int>, BlockId> canvas;
    for (const Tree& t : trees) {
        // emplace leaves an existing entry as it is, which gives the map the same first-writer
        // rule as putTree. Assigning with operator[] would let later trees win.
        auto put = [&](int x, int y, int z, BlockId id) { canvas.emplace(std::make_tuple(x, y, z), id); };
        for (int y = 65; y < 65 + t.trunk; ++y)
            put(t.x, y, t.z, t.log);
        // Written out by hand instead of calling leafRing, so the expected picture does not depend
        // on the code under test.
        for (int k = 0; k < 2; ++k) {
            const int r = t.radius - k;
            for (int dz = -r; dz <= r; ++dz)
                for (int dx = -r; dx <= r; ++dx)
                    if (r < 2 || std::abs(dx) != r || std::abs(dz) != r)
                        put(t.x + dx, 64 + t.trunk + k, t.z + dz, t.leaves);
        }
    }

    // The four chunks that share the corner at world (0, 0). Each is stamped with the full list of
    // trees and has to discard what lies outside it.
    for (ChunkPos p : {ChunkPos{-1, -1}, ChunkPos{0, -1}, ChunkPos{-1, 0}, ChunkPos{0, 0}}) {
        Chunk c(p);
        Stamper st(c);
        stampAll(st);
        for (int y = 0; y < 256; ++y) {
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    auto it = canvas.find({st.x0 + x, y, st.z0 + z});
                    const BlockId want = it == canvas.end() ? BlockId::Air : it->second;
                    ASSERT_EQ(c.getBlock(x, y, z), want) << st.x0 + x << "," << y << "," << st.z0 + z;
                    // Logs and leaves both carry the mark, and air cells must have state 0, so a
                    // state byte written to a cell that was refused would be seen.
                    ASSERT_EQ(c.getBlockState(x, y, z), want == BlockId::Air ? 0 : decor::naturalTreeMark);
                }
            }
        }
    }
}

// Chunks of a forested square decorated on four threads in a shuffled order,
// among unrelated chunks, come out exactly as when decorated one by one.
TEST_F(DecorationTest, AnyOrderOnFourThreadsGivesIdenticalChunks)
{
    // Used by one thread only, to find the place and to make the expected images. The threads get
    // a generator of their own.
    WorldGen reference(1337u);
    auto forest = findColumn(-2000, 2000, 48, [&](int x, int z) { return reference.biomeAt(x, z) == Biome::Forest; });
    ASSERT_TRUE(forest.has_value());
    // The shift rounds down for negative coordinates as well: column -1 belongs to chunk -1,
    // whereas -1 / 16 would give 0.
    const int bx = forest->first >> 4, bz = forest->second >> 4;

    std::vector<ChunkPos> square;
    // Sixteen chunks from two before to one after the forest chunk on each axis, so neighbours
    // that share trees across their borders are all included.
    for (int dz = -2; dz <= 1; ++dz)
        for (int dx = -2; dx <= 1; ++dx)
            square.push_back({bx + dx, bz + dz});
    std::vector<ChunkImage> expected;
    for (ChunkPos p : square)
        expected.push_back(generateCells(reference, p));

    WorldGen shared(1337u);
    // The threads walk through this list of indices. Results are stored by original index, so
    // shuffling changes the order of work but not where an image ends up.
    std::vector<size_t> jobs(square.size());
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i] = i;
    std::shuffle(jobs.begin(), jobs.end(), std::mt19937(7));
    // Sized in advance: the threads then assign to separate elements and the vector never
    // reallocates under them.
    std::vector<ChunkImage> results(square.size());
    std::atomic<size_t> nextJob{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads start. The rest is
        // shared by reference and outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            // A different history of generated chunks on every thread.
            generateCells(shared, ChunkPos{bx + 40 + t, bz - 30});
            // The atomic increment hands each index to exactly one thread, so no result slot has
            // two writers and no lock is needed. A thread stops at its first index past the end.
            for (size_t j = nextJob++; j < jobs.size(); j = nextJob++)
                results[jobs[j]] = generateCells(shared, square[jobs[j]]);
        });
    }
    // The joins must come before the comparison; until then a result may still be being written.
    for (std::thread& th : threads)
        th.join();
    for (size_t i = 0; i < square.size(); ++i)
        EXPECT_TRUE(results[i] == expected[i]) << "chunk " << square[i].x << "," << square[i].z;

    // Decorating one chunk position again gives the same chunk.
    EXPECT_TRUE(generateCells(shared, square[5]) == expected[5]);
}

TEST_F(DecorationTest, HairdryerPassWritesNothingOutsideHairdryerFields)
{
    WorldGen gen(1337u);
    Chunk c(ChunkPos{3, 4});
    // The chunk is fully generated first, so the pass meets real ground, plants and trees rather
    // than air.
    gen.generateChunk(c);
    bool hairdryer = false;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            hairdryer = hairdryer || gen.biomeAt(48 + x, 64 + z) == Biome::HairdryerFields;
    // The test means something only if none of the chunk's 256 columns, x 48 to 63 and z 64 to 79,
    // has that biome.
    ASSERT_FALSE(hairdryer);
    const ChunkImage before = captureCells(c);
    Decorator::decorateHairdryerFields(gen, c);
    EXPECT_TRUE(captureCells(c) == before);
}

// The far view of a column mirrors the generated chunk: its top is the
// chunk's top solid or liquid cell and its colour the chunk's top block,
// apart from the details the cheap rule leaves out (carved mouths, scree,
// steep rock).
TEST_F(DecorationTest, DistantColumnsAgreeWithGeneratedChunks)
{
    WorldGen gen(1337u);
    WorldGen other(1337u);
    int columns = 0, sameTop = 0, sameSurface = 0;
    // A small xorshift picks the chunks. The start value must not be 0, or each position would be
    // the same.
    uint32_t s = 0x12345u;
    for (int i = 0; i < 60; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The cast comes before the subtraction, so the result can go negative: positions run from
        // -200 to 199. The z coordinate uses higher bits of s than x does.
        const ChunkPos pos{static_cast<int>(s % 400u) - 200, static_cast<int>((s >> 12) % 400u) - 200};
        Chunk c(pos);
        gen.generateChunk(c);
        // Structures stamped into an otherwise empty chunk. Whatever is not air in it belongs to a
        // building, which cannot be told from the finished chunk.
        Chunk structuresOnly(pos);
        Structures::stamp(gen, structuresOnly);
        for (int lz = 0; lz < 16; lz += 5) {
            for (int lx = 0; lx < 16; lx += 5) {
                const int x = pos.x * 16 + lx, z = pos.z * 16 + lz;
                const WorldGen::DistantColumn d = gen.distantColumnAt(x, z);
                // Buildings stand above the ground the far view shows.
                bool built = false;
                // Only cells above the reported top count. A structure that stays at or below the
                // ground does not exclude the column.
                for (int y = d.top + 1; y < 256 && !built; ++y)
                    built = structuresOnly.getBlock(lx, y, lz) != BlockId::Air;
                if (built)
                    continue;
                // Plants and tree parts stand on the ground; the far view shows the ground.
                int top = 255;
                // Walks down past air, past blocks that are neither opaque nor liquid, and past
                // cells with the tree mark. Without the mark a log, which may be opaque, could
                // pass for the ground.
                for (; top > 0; --top) {
                    const BlockId b = c.getBlock(lx, top, lz);
                    const BlockDef& def = BlockRegistry::get(b);
                    if (b != BlockId::Air && (def.opaque || def.liquid)
                        && c.getBlockState(lx, top, lz) != decor::naturalTreeMark)
                        break;
                }
                const BlockId block = c.getBlock(lx, top, lz);
                ++columns;
                sameTop += top == d.top;
                sameSurface += static_cast<uint16_t>(block) == d.surface;
                // Holds for every compared column, unlike the shares counted above: the generated
                // ground may be lower than the far view, for instance at a carved mouth, but not
                // higher.
                EXPECT_LE(top, d.top) << x << "," << z;
                EXPECT_EQ(d.bottom, 0);
                EXPECT_EQ(d.extraUnderside, -1);
                EXPECT_EQ(d.biome, static_cast<uint16_t>(gen.biomeAt(x, z)));
                if (d.surface == static_cast<uint16_t>(BlockId::Water)) {
                    EXPECT_TRUE(BlockRegistry::get(c.getBlock(lx, d.top, lz)).liquid) << x << "," << z;
                }
                // This generator has built no chunks, so equal answers show that the far view does
                // not depend on what was generated before.
                const WorldGen::DistantColumn e = other.distantColumnAt(x, z);
                EXPECT_EQ(std::make_tuple(e.top, e.bottom, e.surface, e.biome),
                          std::make_tuple(d.top, d.bottom, d.surface, d.biome));
            }
        }
    }
    // Whole-number form of a percentage: with 900 compared columns at least 855 tops must match.
    // The surface gets a wider margin.
    EXPECT_GE(sameTop * 100, columns * 95) << sameTop << " of " << columns;
    EXPECT_GE(sameSurface * 100, columns * 90) << sameSurface << " of " << columns;
}

TEST_F(DecorationTest, DistantOverworldSeaAndModesWithoutFarTerrain)
{
    WorldGen gen(1337u);
    // Wants open sea: ocean biome, ground below 62 and no river feature, so that the water level
    // alone decides the top.
    auto sea = findColumn(-4000, 4000, 64, [&](int x, int z) {
        return gen.biomeAt(x, z) == Biome::Ocean && gen.terrainHeightAt(x, z) < 62 && gen.riverSampleAt(x, z).feature == 0;
    });
    ASSERT_TRUE(sea.has_value());
    const WorldGen::DistantColumn d = gen.distantColumnAt(sea->first, sea->second);
    EXPECT_EQ(d.top, 62);
    EXPECT_EQ(d.surface, static_cast<uint16_t>(BlockId::Water));

    // These modes answer with a fixed empty column: top -1 marks that there is nothing to draw,
    // and grass and plains are just fillers.
    for (GenMode mode : {GenMode::Jade, GenMode::Skyblock, GenMode::Fractal, GenMode::Dungeon, GenMode::Crucible}) {
        WorldGen g(99u, mode);
        for (auto [x, z] : {std::pair{0, 0}, std::pair{-513, 2049}, std::pair{40000, -7}}) {
            const WorldGen::DistantColumn c = g.distantColumnAt(x, z);
            EXPECT_EQ(c.top, -1) << static_cast<int>(mode);
            EXPECT_EQ(c.bottom, 0);
            EXPECT_EQ(c.surface, static_cast<uint16_t>(BlockId::Grass));
            EXPECT_EQ(c.biome, static_cast<uint16_t>(Biome::Plains));
        }
    }
}

TEST_F(DecorationTest, DistantSuperflatTopIsTheHighestFilledLayer)
{
    using L = SuperflatLayer;
    struct Case {
        std::vector<L> layers;
        int top;
        BlockId surface;
    };
    // Layers stack upwards from y 0. One bedrock and three dirt fill y 0 to 3, and the air above
    // adds nothing, so the top is 3. With 250 stone the dirt starts at 250 and is cut at 255; with
    // 256 stone it would start above the world, so stone stays on top.
    const Case cases[] = {
        {{{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Air, 5}}, 3, BlockId::Dirt},
        {{{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}}, 4, BlockId::Grass},
        {{{BlockId::Air, 10}}, -1, BlockId::Grass},
        {{}, -1, BlockId::Grass},
        {{{BlockId::Stone, 300}}, 255, BlockId::Stone},
        {{{BlockId::Stone, 250}, {BlockId::Dirt, 10}}, 255, BlockId::Dirt},
        {{{BlockId::Stone, 256}, {BlockId::Dirt, 3}}, 255, BlockId::Stone},
        {{{BlockId::Stone, 4}, {BlockId::Dirt, 0}}, 3, BlockId::Stone},
        // An id past the block table generates nothing, so it is not the top either.
        {{{BlockId::Stone, 4}, {static_cast<BlockId>(kBlockCount + 52), 3}}, 3, BlockId::Stone},
    };
    for (const Case& k : cases) {
        SuperflatConfig cfg;
        cfg.layers = k.layers;
        cfg.biome = Biome::Desert;
        WorldGen g(5u, GenMode::Superflat, cfg);
        // Column (-70, 300) lies in chunk (-5, 18) at local (10, 12), since -5 * 16 + 10 = -70 and
        // 18 * 16 + 12 = 300. The generated chunk below is read at that spot.
        const WorldGen::DistantColumn c = g.distantColumnAt(-70, 300);
        EXPECT_EQ(c.top, k.top) << "layers " << k.layers.size() << " top " << k.top;
        EXPECT_EQ(c.surface, static_cast<uint16_t>(k.surface));
        EXPECT_EQ(c.biome, static_cast<uint16_t>(Biome::Desert));
        // The far view shows what the generator builds.
        Chunk chunk(ChunkPos{-5, 18});
        g.generateChunk(chunk);
        // Stays -1 for a column of nothing but air, the same value the far view uses for an empty
        // column.
        int built = -1;
        for (int y = 0; y < 256; ++y)
            if (chunk.getBlock(10, y, 12) != BlockId::Air)
                built = y;
        EXPECT_EQ(built, k.top);
        // Nothing can be read at y -1, and the grass reported for an empty column is not a block
        // that was built.
        if (built >= 0) {
            EXPECT_EQ(static_cast<uint16_t>(chunk.getBlock(10, built, 12)), c.surface);
        }
    }
}

TEST_F(DecorationTest, DistantThemedModes)
{
    const uint32_t seed = 2024u;
    {
        WorldGen g(seed, GenMode::NoahsArk);
        const WorldGen::DistantColumn c = g.distantColumnAt(300, -40);
        EXPECT_EQ(c.top, 62);
        EXPECT_EQ(c.surface, static_cast<uint16_t>(BlockId::Water));
    }
    {
        WorldGen g(seed, GenMode::Poop);
        for (int x = -400; x <= 400; x += 37) {
            const int t = g.terrainHeightAt(x, 11);
            const WorldGen::DistantColumn c = g.distantColumnAt(x, 11);
            EXPECT_EQ(c.top, std::max(t, 62));
            // The limit is strict: at height 62 the ground itself is the top and shows manure,
            // while at 61 the liquid covers it, still with top 62.
            EXPECT_EQ(c.surface, static_cast<uint16_t>(t < 62 ? BlockId::WateryStool : BlockId::Manure));
        }
    }
    for (auto [mode, surface] : {std::pair{GenMode::RevavAri, BlockId::SolGrass}, std::pair{GenMode::Weed, BlockId::WeedGrass}}) {
        WorldGen g(seed, mode);
        const WorldGen::DistantColumn c = g.distantColumnAt(123, 456);
        EXPECT_EQ(c.top, g.terrainHeightAt(123, 456));
        EXPECT_EQ(c.surface, static_cast<uint16_t>(surface));
    }
    {
        WorldGen g(seed, GenMode::Zodazed);
        int sx = 0, sz = 0;
        auto school = findColumn(-3000, 3000, 40, [&](int x, int z) { return g.zodazedSchoolCenterAt(x, z, sx, sz); });
        ASSERT_TRUE(school.has_value());
        // Fills sx and sz with the centre that belongs to the column found. They are used before
        // the next scan, which passes the same two variables again.
        ASSERT_TRUE(g.zodazedSchoolCenterAt(school->first, school->second, sx, sz));
        const WorldGen::DistantColumn roof = g.distantColumnAt(sx, sz);
        EXPECT_EQ(roof.top, 71);
        EXPECT_EQ(roof.surface, static_cast<uint16_t>(BlockId::ZodazedSchoolCeiling));
        // Looks for a column away from any school, where the plain ground must show instead of the
        // roof.
        auto open = findColumn(-3000, 3000, 40, [&](int x, int z) { return !g.zodazedSchoolCenterAt(x, z, sx, sz); });
        ASSERT_TRUE(open.has_value());
        const WorldGen::DistantColumn ground = g.distantColumnAt(open->first, open->second);
        EXPECT_EQ(ground.top, g.terrainHeightAt(open->first, open->second));
        EXPECT_EQ(ground.surface, static_cast<uint16_t>(BlockId::ZodazedTurf));
    }
    {
        WorldGen g(seed, GenMode::Second);
        const WorldGen::DistantColumn centre = g.distantColumnAt(0, 0);
        EXPECT_GE(centre.bottom, 40);
        EXPECT_LE(centre.bottom, centre.top);
        EXPECT_LE(centre.top, 80);
        EXPECT_EQ(centre.surface, static_cast<uint16_t>(BlockId::SecondStone));
        // Both points lie 50 from the origin, as 30, 40, 50 is a right triangle. They check the
        // gap around the centre island on an axis and off it.
        EXPECT_EQ(g.distantColumnAt(50, 0).top, -1);
        EXPECT_EQ(g.distantColumnAt(-30, 40).top, -1);
        int islands = 0;
        for (int x = 100; x < 1100; x += 10) {
            const WorldGen::DistantColumn c = g.distantColumnAt(x, 333);
            if (c.top < 0)
                continue;
            // Counted so that the bounds above cannot pass merely because all sampled columns were
            // gaps.
            ++islands;
            EXPECT_GE(c.bottom, 40);
            EXPECT_LE(c.bottom, c.top);
            EXPECT_LE(c.top, 80);
        }
        EXPECT_GT(islands, 0);
    }
}

TEST_F(DecorationTest, DistantLegacyJorvPocket)
{
    WorldGen g(77u, GenMode::JorvPocket);
    JorvGenome genome = jorvGenomeLegacy(77u);
    genome.env.kind = 1; // floating islands
    genome.env.fluid = BlockId::Air;
    genome.env.fluidLevel = 200; // above every legacy height
    genome.env.surface = BlockId::Gravel;
    g.setJorvGenome(genome);

    // Inside the arrival square there are no gaps; outside some columns are gaps.
    auto gap = findColumn(-600, 600, 7, [&](int x, int z) {
        // Leaves out the square from -10 to 10 on both axes, which is checked column by column
        // further down.
        return (std::abs(x) > 10 || std::abs(z) > 10) && g.distantColumnAt(x, z).top == -1;
    });
    ASSERT_TRUE(gap.has_value());
    // A gap reports the grass filler, not the gravel set in the genome.
    EXPECT_EQ(g.distantColumnAt(gap->first, gap->second).surface, static_cast<uint16_t>(BlockId::Grass));
    auto land = findColumn(-600, 600, 7, [&](int x, int z) { return g.distantColumnAt(x, z).top >= 0; });
    ASSERT_TRUE(land.has_value());
    const int t = g.terrainHeightAt(land->first, land->second);
    WorldGen::DistantColumn c = g.distantColumnAt(land->first, land->second);
    // A pocket without a liquid shows its ground even below the sea level.
    EXPECT_EQ(c.top, t);
    // Floating land is given an underside 12 below its top: ground at 70 would have its bottom at
    // 58.
    EXPECT_EQ(c.bottom, t - 12);
    EXPECT_EQ(c.surface, static_cast<uint16_t>(BlockId::Gravel));
    for (int z = -10; z <= 10; ++z)
        for (int x = -10; x <= 10; ++x)
            ASSERT_GE(g.distantColumnAt(x, z).top, 0) << x << "," << z;

    // The same column again with another kind and a real liquid. The level of 200 now hides the
    // ground, and the column reaches down to 0 instead of ending in an underside.
    genome.env.kind = 0;
    genome.env.fluid = BlockId::Water;
    g.setJorvGenome(genome);
    c = g.distantColumnAt(land->first, land->second);
    EXPECT_EQ(c.top, 200);
    EXPECT_EQ(c.bottom, 0);
    EXPECT_EQ(c.surface, static_cast<uint16_t>(BlockId::Water));
}

TEST_F(DecorationTest, LegacyMigrationSwapsSpawnersBothWays)
{
    struct Cell {
        int x, y, z;
        BlockId id;
    };
    // Two spawners, one block that a single mode rewrites, and stone as a control that must stay.
    // They sit in different sections, two of them at the chunk's edges.
    const Cell cells[] = {
        {0, 1, 0, BlockId::MobSpawner},
        {15, 40, 15, BlockId::CornGuardSpawner},
        {7, 255, 3, BlockId::Sludge},
        {8, 100, 8, BlockId::Stone},
    };
    struct Case {
        GenMode mode;
        BlockId want[4];
    };
    // The four wanted blocks are in the order of the cells above. In Poop the mob spawner and the
    // sludge change; in the other two modes the corn guard spawner does.
    const Case cases[] = {
        {GenMode::Overworld, {BlockId::MobSpawner, BlockId::MobSpawner, BlockId::Sludge, BlockId::Stone}},
        {GenMode::Inferno, {BlockId::MobSpawner, BlockId::MobSpawner, BlockId::Sludge, BlockId::Stone}},
        {GenMode::Poop, {BlockId::CornGuardSpawner, BlockId::CornGuardSpawner, BlockId::WateryStool, BlockId::Stone}},
    };
    for (const Case& k : cases) {
        WorldGen g(3u, k.mode);
        Chunk c(ChunkPos{1, 1});
        for (const Cell& cell : cells) {
            c.setBlock(cell.x, cell.y, cell.z, cell.id);
            // Any non-zero state would do. It lets a cleared state be told from one that was kept.
            c.setBlockState(cell.x, cell.y, cell.z, 9);
        }
        EXPECT_TRUE(g.migrateLegacyChunk(c)) << static_cast<int>(k.mode);
        for (int i = 0; i < 4; ++i) {
            const Cell& cell = cells[i];
            EXPECT_EQ(c.getBlock(cell.x, cell.y, cell.z), k.want[i]) << static_cast<int>(k.mode) << " cell " << i;
            // A rewritten cell loses its old state; the others keep theirs.
            EXPECT_EQ(c.getBlockState(cell.x, cell.y, cell.z), k.want[i] == cell.id ? 9 : 0);
        }
        // The palette still lists the old ids; nothing is left to change.
        const ChunkImage after = captureCells(c);
        // A second run must report no change, so a chunk that is migrated on each load is not
        // counted as modified again.
        EXPECT_FALSE(g.migrateLegacyChunk(c)) << static_cast<int>(k.mode);
        EXPECT_TRUE(captureCells(c) == after);
    }
}

TEST_F(DecorationTest, LegacyMigrationLeavesOtherChunksAlone)
{
    WorldGen g(3u);
    Chunk empty(ChunkPos{0, 0});
    EXPECT_FALSE(g.migrateLegacyChunk(empty));

    // A chunk fresh from the current generator needs no migration, and its cells must come through
    // untouched.
    Chunk terrain(ChunkPos{2, 5});
    g.generateChunk(terrain);
    const ChunkImage before = captureCells(terrain);
    EXPECT_FALSE(g.migrateLegacyChunk(terrain));
    EXPECT_TRUE(captureCells(terrain) == before);

    // A palette entry that no cell uses any more is not a change.
    Chunk stale(ChunkPos{0, 0});
    stale.setBlock(1, 20, 1, BlockId::Stone);
    stale.setBlock(2, 20, 2, BlockId::CornGuardSpawner);
    // Overwrites the spawner at once. The cell is stone again, but the section's palette keeps the
    // spawner's entry.
    stale.setBlock(2, 20, 2, BlockId::Stone);
    // Checks that the stale entry really is there, in section 1, which holds y 16 to 31. If the
    // palette dropped unused ids, the last check would prove nothing.
    ASSERT_NE(std::find(stale.section(1).palette.begin(), stale.section(1).palette.end(), BlockId::CornGuardSpawner),
              stale.section(1).palette.end());
    EXPECT_FALSE(g.migrateLegacyChunk(stale));
}

// A savanna canopy leans up to five columns past its trunk. A tree standing
// five columns before a chunk must still lay its leaf edge in that chunk.
// (Savanna trees sit in the first two rows of their cells, so only a canopy
// leaning toward +x can start a whole tree cell before the chunk.)
TEST_F(DecorationTest, SavannaCanopyEdgeReachesTheNextChunk)
{
    WorldGen gen(1337u);
    const uint32_t seed = gen.seed();
    bool found = false;
    // Chunks whose first column lies five past the last column of a tree cell.
    for (int k = -96; k <= 96 && !found; ++k) {
        // The double modulo gives a remainder from 0 to 4 for negative k too. For k = 4 the chunk
        // starts at 64 and 64 % 5 = 4; the trunk column is 59, the last of tree cell 55 to 59.
        if (((16 * k) % 5 + 5) % 5 != 4)
            continue;
        const int trunkX = 16 * k - 5;
        // trunkX - 4 is the first column of the cell and a multiple of 5, so the division is exact
        // below zero as well: k = -1 gives -21, then -25 / 5 = -5.
        const int cx = (trunkX - 4) / 5;
        for (int cz = -400; cz <= 400 && !found; ++cz) {
            const uint32_t h = decor::cellHash(seed ^ 0x7EEu, cx, cz);
            // One hash value decides whether the cell has a tree and where. A trunk in column 4
            // with h % 100 below 6 means h % 100 is 4, and then h / 5 is a multiple of 20, so the
            // row is 0.
            const int z = cz * 5 + static_cast<int>((h / 5u) % 5u);
            if (h % 100u >= 6u || cx * 5 + static_cast<int>(h % 5u) != trunkX)
                continue;
            // Leaning toward +x (t & 3 == 0).
            if ((decor::cellHash(seed ^ 0x700u, trunkX, z) & 3u) != 0 || gen.biomeAt(trunkX, z) != Biome::Savanna)
                continue;
            // A tree needs ground it may stand on; a candidate that fails here would give no
            // canopy to look for.
            if (!decor::columnPlaceable(gen, trunkX, z, gen.terrainHeightAt(trunkX, z)))
                continue;
            // The chunk just east of the one that holds the trunk, in the trunk's own row of
            // chunks.
            const ChunkPos edge{k, z >> 4};

            // The tree's own cells in that chunk, stamped alone into air.
            Chunk alone(edge);
            decor::Stamper st(alone);
            decor::stampTree(st, gen, trunkX, z, seed);
            Chunk generated(edge);
            gen.generateChunk(generated);
            int leaves = 0;
            for (int y = 0; y < 256; ++y) {
                for (int lz = 0; lz < 16; ++lz) {
                    for (int lx = 0; lx < 16; ++lx) {
                        // Only cells the lone tree wrote are compared. The rest of the generated
                        // chunk may hold anything.
                        if (alone.getBlock(lx, y, lz) == BlockId::Air)
                            continue;
                        ++leaves;
                        // Ground or a building may stand there; nothing may leave it empty.
                        EXPECT_NE(generated.getBlock(lx, y, lz), BlockId::Air)
                            << "tree at " << trunkX << "," << z << " cell " << st.x0 + lx << "," << y << ","
                            << st.z0 + lz;
                    }
                }
            }
            // The canopy must really cross the border. With no cells in this chunk the loop above
            // would have compared nothing.
            ASSERT_GT(leaves, 0) << trunkX << "," << z;
            found = true;
        }
    }
    // At least one suitable tree has to turn up in the scanned area, otherwise the test would pass
    // without having looked at any.
    EXPECT_TRUE(found);
}
