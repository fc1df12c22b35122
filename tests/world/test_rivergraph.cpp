/*
 * Checks the river graph against small synthetic terrains whose rivers can be predicted, and
 * against digests pinned for the overworld. A Terrain bundles the three callbacks a graph needs;
 * makeGraph gives the cached public interface, while makeImpl builds single basins directly, so a
 * test can inspect the pieces and compare them with what the graph answers. Counting calls of the
 * height callback shows how many grid nodes were sampled, and thereby which basins or samples were
 * reused. Several tests query from fresh threads, because a thread's own basin cache would
 * otherwise hide what the graph itself keeps.
 */
#include "world/gen/RiverGraph.h"
#include "world/gen/RiverGraphImpl.h"
#include "world/gen/WorldGen.h"
#include "world/Noise.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace tevak2;

namespace {

constexpr int kSeaLevel = 62;
// One build samples a cell of 48 x 48 nodes, 64 blocks apart, plus a margin of 80 nodes on each
// side: 48 + 2 * 80 = 208 nodes a side, 43264 in total. The tests that count height calls rest on
// this number.
constexpr int kGridCellsPerBuild = 208 * 208;

// Callbacks take block coordinates (x, z) and may run on several threads at once, so anything they
// capture must bear concurrent calls. The terrains below return a negative continent value where
// they mean sea.
struct Terrain {
    std::function<int(int, int)> height;
    std::function<float(int, int)> continent;
    std::function<float(int, int)> wetness;
};

// Land rising gently to the east from a straight coast at x = 600, with low
// ripples too weak to make pits: every river runs west into the sea.
Terrain coastPlane()
{
    // The noise sits in a shared_ptr so that it lives as long as the last copy of the callback,
    // and because std::function needs a copyable target.
    auto ripple = std::make_shared<NoiseLayer>(NoiseDesc{.seed = 7, .frequency = 0.0015f, .fractal = FractalType::FBm, .octaves = 2});
    // One block of height per 16 blocks of distance: x = 1400 gives 62 + 800 / 16 = 112 before the
    // ripple. The division truncates towards zero, so without the ripple the columns from x = 585
    // to 615 lie exactly at sea level.
    return {
        [ripple](int x, int z) { return kSeaLevel + (x - 600) / 16 + static_cast<int>(std::lround(6.0f * ripple->sample(float(x), float(z)))); },
        [](int x, int) { return x < 600 ? -1.0f : 0.5f; },
        [](int, int) { return 0.0f; },
    };
}

// An inland cone around the centre of cell (0, 0): everything drains into one pit.
Terrain bowl()
{
    return {
        [](int x, int z) {
            // The point (1568, 1568) is the middle of node 24 on each axis, as 24 * 64 + 32 =
            // 1568. Height is 70 there and gains one block per 32 blocks of distance, so 320
            // blocks out it is 80. Since the pit lies above sea level and the continent value is
            // positive everywhere, the water can end in a lake but in no sea.
            const double dx = x - 1568.0, dz = z - 1568.0;
            return 70 + static_cast<int>(std::lround(std::sqrt(dx * dx + dz * dz) / 32.0));
        },
        [](int, int) { return 0.5f; },
        [](int, int) { return 0.2f; },
    };
}

// Noise continents with coasts, hills, pits and varying wetness.
Terrain hills()
{
    // The continent noise is shared by two callbacks, so height and continent value agree on where
    // the land is. The shared_ptr copies keep it alive for both.
    auto cont = std::make_shared<NoiseLayer>(NoiseDesc{.seed = 11, .frequency = 0.00025f, .fractal = FractalType::FBm, .octaves = 3});
    auto detail = std::make_shared<NoiseLayer>(NoiseDesc{.seed = 12, .frequency = 0.004f, .fractal = FractalType::FBm, .octaves = 3});
    auto wet = std::make_shared<NoiseLayer>(NoiseDesc{.seed = 13, .frequency = 0.0009f});
    return {
        [cont, detail](int x, int z) {
            // The same offset of 0.1 is added in the continent callback below; changing one
            // without the other would shift the coast in the heights but not in the continent
            // values.
            const float c = cont->sample(float(x), float(z)) + 0.1f;
            return kSeaLevel + static_cast<int>(120.0f * c + 14.0f * detail->sample(float(x), float(z)));
        },
        [cont](int x, int z) { return cont->sample(float(x), float(z)) + 0.1f; },
        [wet](int x, int z) { return wet->sample(float(x), float(z)); },
    };
}

Terrain allOcean()
{
    return {[](int, int) { return 30; }, [](int, int) { return -1.0f; }, [](int, int) { return 0.0f; }};
}

// Narrow ridges between seas: every slope reaches the sea before any runoff gathers.
Terrain narrowRidges()
{
    // C++ remainders take the sign of the dividend, so 2048 is added before the second remainder:
    // x = -1 gives -1 + 2048 = 2047, not -1. The strips then repeat unbroken across x = 0.
    auto across = [](int x) { return ((x % 2048) + 2048) % 2048; };
    // Each period of 2048 blocks has one land strip 448 blocks wide. Its crest at 224 is 90 high,
    // and at 0 it falls to 90 - 224 / 8 = 62, which is sea level, so no slope is longer than 224
    // blocks.
    return {
        [across](int x, int) { return 90 - std::abs(across(x) - 224) / 8; },
        [across](int x, int) { return across(x) < 448 ? 0.3f : -1.0f; },
        [](int, int) { return 1.0f; },
    };
}

// Goes through the public class, with its caches, holding and locking. Queries on it take block
// coordinates.
std::unique_ptr<RiverGraph> makeGraph(uint32_t seed, const Terrain& t)
{
    return std::make_unique<RiverGraph>(seed, kSeaLevel, t.height, t.continent, t.wetness);
}

// Gives access to build(), which takes node coordinates rather than blocks and hands back the
// whole basin. With the same seed and terrain it serves as the reference for what makeGraph's
// queries answer.
std::unique_ptr<RiverGraph::Impl> makeImpl(uint32_t seed, const Terrain& t)
{
    return std::make_unique<RiverGraph::Impl>(seed, kSeaLevel, t.height, t.continent, t.wetness);
}

// Floats are compared exactly on purpose: the tests demand the same result, not a close one. A new
// field of RiverSample has to be added here, or a difference in it would go unnoticed.
bool sameSample(const RiverSample& a, const RiverSample& b)
{
    return a.feature == b.feature && a.valley == b.valley && a.depthFactor == b.depthFactor && a.width == b.width &&
           a.waterY == b.waterY && a.bedY == b.bedY && a.fallTopY == b.fallTopY && a.order == b.order &&
           a.basin == b.basin && a.source == b.source && a.confluence == b.confluence &&
           a.waterfall == b.waterfall && a.outlet == b.outlet;
}

bool sameStats(const RiverGraphStats& a, const RiverGraphStats& b)
{
    return a.hash == b.hash && a.maxWidth == b.maxWidth && a.nodes == b.nodes && a.edges == b.edges &&
           a.sources == b.sources && a.confluences == b.confluences && a.outlets == b.outlets && a.lakes == b.lakes &&
           a.acyclic == b.acyclic && a.allReachOcean == b.allReachOcean &&
           a.downstreamWidthMonotonic == b.downstreamWidthMonotonic;
}

bool sameBasin(const Basin& a, const Basin& b)
{
    // Sizes are compared first, which lets the loops below index b by the size of a.
    if (a.id != b.id || a.segments.size() != b.segments.size() || a.lakes.size() != b.lakes.size() ||
        !sameStats(a.stats, b.stats) || a.segmentTiles.items != b.segmentTiles.items ||
        a.segmentTiles.start != b.segmentTiles.start || a.lakeTiles.items != b.lakeTiles.items)
        return false;
    for (size_t i = 0; i < a.segments.size(); ++i) {
        const RiverSegment& s = a.segments[i];
        const RiverSegment& t = b.segments[i];
        if (s.x0 != t.x0 || s.z0 != t.z0 || s.x1 != t.x1 || s.z1 != t.z1 || s.width0 != t.width0 ||
            s.width1 != t.width1 || s.waterY0 != t.waterY0 || s.waterY1 != t.waterY1 || s.order != t.order ||
            s.source != t.source || s.confluence != t.confluence || s.waterfall != t.waterfall || s.outlet != t.outlet)
            return false;
    }
    for (size_t i = 0; i < a.lakes.size(); ++i) {
        const BasinLake& l = a.lakes[i];
        const BasinLake& m = b.lakes[i];
        if (l.x != m.x || l.z != m.z || l.radius != m.radius || l.phase0 != m.phase0 || l.waterY != m.waterY ||
            l.bedY != m.bedY || l.order != m.order)
            return false;
    }
    return true;
}

// Distance from a point to the piece, not to its endless line. For a piece from (0, 0) to (10, 0)
// and the point (13, 4), the raw t of 1.3 is clamped to 1, so the distance is hypot(3, 4) = 5. The
// clamped t also goes to tOut, where callers use it to interpolate the width.
float distToSegment(const RiverSegment& s, float x, float z, float* tOut = nullptr)
{
    const float dx = s.x1 - s.x0, dz = s.z1 - s.z0;
    const float len2 = dx * dx + dz * dz;
    // A piece with hardly any length counts as its start point, which avoids dividing by zero.
    float t = len2 > 0.0001f ? ((x - s.x0) * dx + (z - s.z0) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (tOut)
        *tOut = t;
    return std::hypot(x - (s.x0 + dx * t), z - (s.z0 + dz * t));
}

// Both edges are inclusive. A positive grow widens the square on all four sides and a negative one
// shrinks it: size 3072 with grow -200 accepts 200 to 2872.
bool insideSquare(float x, float z, float x0, float z0, float size, float grow)
{
    return x >= x0 - grow && x <= x0 + size + grow && z >= z0 - grow && z <= z0 + size + grow;
}

// For each piece, the piece that starts where it ends (rivers are chains of
// pieces; a confluence has several pieces ending at the start of one).
std::vector<int> successors(const Basin& b)
{
    // Start points are hashed into squares of 2 blocks, so finding a successor looks at a few
    // candidates instead of comparing each piece with each other one.
    std::unordered_map<uint64_t, std::vector<int>> byStart;
    // floor keeps the squares equally large on both sides of zero, and the casts through uint32_t
    // stop a negative z from spilling its sign bits into the half that holds x.
    auto key = [](float x, float z) {
        return (uint64_t(uint32_t(int32_t(std::floor(x / 2.0f)))) << 32) | uint32_t(int32_t(std::floor(z / 2.0f)));
    };
    for (size_t i = 0; i < b.segments.size(); ++i)
        byStart[key(b.segments[i].x0, b.segments[i].z0)].push_back(int(i));
    // -1 marks a piece with no successor, where a walk downstream ends.
    std::vector<int> next(b.segments.size(), -1);
    for (size_t i = 0; i < b.segments.size(); ++i) {
        const RiverSegment& s = b.segments[i];
        // The neighbouring squares are searched too, because two nearly equal points can fall on
        // either side of a border: an end at x = 3.99 lies in square 1 and a start at x = 4.01 in
        // square 2, although they are 0.02 apart and count as joined.
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                auto it = byStart.find(key(s.x1 + 2.0f * dx, s.z1 + 2.0f * dz));
                if (it == byStart.end())
                    continue;
                for (int j : it->second) {
                    if (j != int(i) && std::hypot(b.segments[j].x0 - s.x1, b.segments[j].z0 - s.z1) < 0.05f)
                        next[i] = j;
                }
            }
        }
    }
    return next;
}

TEST(RiverGraph, RoundsHalvesAwayFromZero)
{
    // std::lround is the reference, as it rounds halves away from zero. Values just below a half
    // matter most: 0.49999997f + 0.5f rounds up to 1.0f in float, so a plain floor(v + 0.5f) would
    // give 1 instead of 0. 8388607.5f is the largest float that still has a fraction.
    for (float v : {-2.5f, -1.5f, -0.5f, -0.49999997f, -0.0f, 0.49999997f, 0.5f, 1.5f, 2.4999998f, 62.5f, -1e6f - 0.5f, 8388607.5f})
        EXPECT_EQ(RiverGraph::Impl::roundHalfAway(v), std::lround(v)) << v;
}

// Two ways to get no river: no land at all, and land where too little water gathers. Both must
// give a complete basin with zero counts and flags that hold for want of counterexamples, not a
// null or half-filled result.
TEST(RiverGraph, EmptyBasins)
{
    struct Case {
        const char* name;
        Terrain terrain;
    };
    const Case cases[] = {{"all ocean", allOcean()}, {"narrow ridges", narrowRidges()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto impl = makeImpl(5, c.terrain);
        auto basin = impl->build(0, 0);
        EXPECT_TRUE(basin->segments.empty());
        EXPECT_TRUE(basin->lakes.empty());
        EXPECT_EQ(basin->stats.hash, mix64(basin->id));
        EXPECT_EQ(basin->stats.nodes + basin->stats.edges + basin->stats.sources + basin->stats.confluences +
                      basin->stats.outlets + basin->stats.lakes, 0);
        EXPECT_TRUE(basin->stats.acyclic && basin->stats.allReachOcean && basin->stats.downstreamWidthMonotonic);

        auto graph = makeGraph(5, c.terrain);
        EXPECT_TRUE(sameStats(graph->statsNear(100, 100), basin->stats));
        for (int x : {-5000, 0, 1234})
            EXPECT_TRUE(sameSample(graph->sample(x, 77), RiverSample{}));
        // The marker value shows that a search without a hit returns false and leaves the caller's
        // struct as it was.
        RiverCrossing untouched;
        untouched.x = 42.0f;
        EXPECT_FALSE(graph->nearestMainStem(100, 100, 4000, untouched));
        EXPECT_FALSE(graph->nearestWaterfall(100, 100, 4000, untouched));
        EXPECT_EQ(untouched.x, 42.0f);
    }
}

TEST(RiverGraph, CellsSplitOnFloorDivision)
{
    // Empty basins hash to mix64 of their id, so equal hashes mean the same cell.
    auto graph = makeGraph(9, allOcean());
    struct Case {
        int x, z;
        int cellX, cellZ;
    };
    // The cases sit on both sides of cell borders. Truncating division would put x = -1 into cell
    // 0 and merge it with the cell to the east. At the ends of int, 2147483647 / 3072 is
    // 699050.67, hence cell 699050, while the lowest int floors to -699051.
    const Case cases[] = {
        {0, 0, 0, 0},          {3071, 3071, 0, 0},   {3072, 0, 1, 0},      {-1, 0, -1, 0},
        {-3072, 3071, -1, 0},  {-3073, 0, -2, 0},    {0, -1, 0, -1},       {-6144, -6145, -2, -3},
        {2147483647, 0, 699050, 0}, {-2147483647 - 1, 0, -699051, 0},
    };
    std::unordered_map<uint64_t, std::pair<int, int>> cellOfHash;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        const RiverGraphStats s = graph->statsNear(c.x, c.z);
        // emplace keeps the first cell seen for a hash. The check after it catches two cells
        // answering with one hash, and the loop below catches one cell answering with two.
        auto [it, fresh] = cellOfHash.emplace(s.hash, std::make_pair(c.cellX, c.cellZ));
        EXPECT_EQ(it->second, std::make_pair(c.cellX, c.cellZ));
        for (const auto& [hash, cell] : cellOfHash) {
            if (hash != s.hash) {
                EXPECT_NE(cell, std::make_pair(c.cellX, c.cellZ));
            }
        }
    }
}

// One seed and terrain must give one answer however the graph is asked: forwards, backwards on
// another thread and another graph, from eight threads at once, and by building the cell directly.
TEST(RiverGraph, DeterministicAcrossQueryOrderThreadsAndRebuilds)
{
    const Terrain t = hills();
    auto a = makeGraph(1337, t);
    auto b = makeGraph(1337, t);

    // A window over four cells around the origin.
    std::vector<std::pair<int, int>> window;
    for (int z = -1500; z <= 1500; z += 37)
        for (int x = -1500; x <= 1500; x += 41)
            window.emplace_back(x, z);

    std::vector<RiverSample> forward(window.size());
    for (size_t i = 0; i < window.size(); ++i)
        forward[i] = a->sample(window[i].first, window[i].second);

    std::vector<RiverSample> reverse(window.size());
    std::thread([&] {
        for (size_t i = window.size(); i-- > 0;)
            reverse[i] = b->sample(window[i].first, window[i].second);
    }).join();

    std::vector<RiverSample> interleaved(window.size());
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w) {
        // Worker w takes the indices w, w + 8, w + 16 and so on. No two workers write the same
        // element, so the results need no lock.
        workers.emplace_back([&, w] {
            for (size_t i = size_t(w); i < window.size(); i += 8)
                interleaved[i] = a->sample(window[i].first, window[i].second);
        });
    }
    for (std::thread& th : workers)
        th.join();

    int water = 0;
    for (size_t i = 0; i < window.size(); ++i) {
        ASSERT_TRUE(sameSample(forward[i], reverse[i])) << window[i].first << "," << window[i].second;
        ASSERT_TRUE(sameSample(forward[i], interleaved[i])) << window[i].first << "," << window[i].second;
        water += forward[i].feature != 0;
    }
    EXPECT_GT(water, 0) << "the window should cross some water";

    auto impl = makeImpl(1337, t);
    // Nodes -48 to -1 belong to cell -1 and nodes 0 to 47 to cell 0, so (-1, 5) and (-48, 47) name
    // the same cell. Block (-5, 2000), asked further down, lies in it as well.
    auto first = impl->build(-1, 5); // two nodes of cell (-1, 0)
    auto second = impl->build(-48, 47);
    EXPECT_FALSE(first->segments.empty());
    EXPECT_TRUE(sameBasin(*first, *second));
    EXPECT_TRUE(sameStats(first->stats, a->statsNear(-5, 2000)));
}

// FNV-1a over every field a basin keeps, floats by their bits.
struct BasinDigest {
    uint64_t h = 0xcbf29ce484222325ull;
    // Feeds eight bytes, lowest first. Shifting instead of reading memory makes the result
    // independent of the machine's byte order, and hashing field by field leaves out struct
    // padding, whose content is undefined.
    void add(uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    // Hashes the bit pattern, so this is stricter than ==: 0.0f and -0.0f compare equal but give
    // different digests.
    void add(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        add(uint64_t{u});
    }
    // Passing through uint32_t avoids sign extension: -1 enters as 0xFFFFFFFF with four zero bytes
    // above it.
    void add(int32_t v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void add(bool v) { add(uint64_t{v}); }
    void add(uint8_t v) { add(uint64_t{v}); }
    // The length goes in before the elements, here and for the lists of a basin. Without it, an
    // element moving from the end of one list to the start of the next could leave the byte stream
    // unchanged.
    void add(const RiverTileIndex& t)
    {
        add(t.tileX0);
        add(t.tileZ0);
        add(t.tilesX);
        add(t.tilesZ);
        add(static_cast<uint64_t>(t.start.size()));
        for (uint32_t v : t.start)
            add(uint64_t{v});
        add(static_cast<uint64_t>(t.items.size()));
        for (uint32_t v : t.items)
            add(uint64_t{v});
    }
    // The order of the add calls is part of the pinned digests. Reordering, adding or dropping a
    // field changes the result for the same basin, and the numbers in BasinsAreUnchanged would
    // have to be pinned anew.
    void add(const Basin& b)
    {
        add(b.id);
        add(static_cast<uint64_t>(b.segments.size()));
        for (const RiverSegment& s : b.segments) {
            // The named loop type matters in this and the other lists, since it selects the
            // overload of add and with it how the value is widened.
            for (float f : {s.x0, s.z0, s.x1, s.z1, s.width0, s.width1})
                add(f);
            add(s.waterY0);
            add(s.waterY1);
            add(s.order);
            for (bool v : {s.source, s.confluence, s.waterfall, s.outlet})
                add(v);
        }
        add(static_cast<uint64_t>(b.lakes.size()));
        for (const BasinLake& l : b.lakes) {
            for (float f : {l.x, l.z, l.radius, l.phase0, l.phase1, l.phase2})
                add(f);
            add(l.waterY);
            add(l.bedY);
            add(l.order);
            add(l.outlet);
        }
        add(b.segmentTiles);
        add(b.lakeTiles);
        const RiverGraphStats& st = b.stats;
        add(st.hash);
        add(st.maxWidth);
        for (int32_t v : {st.nodes, st.edges, st.sources, st.confluences, st.outlets, st.lakes})
            add(v);
        for (bool v : {st.acyclic, st.allReachOcean, st.downstreamWidthMonotonic})
            add(v);
    }
};

// The lambdas hold a reference, so the WorldGen must outlive the returned Terrain and any graph
// built from it.
Terrain overworldTerrain(const WorldGen& gen)
{
    // The callbacks the overworld hands its own river graph.
    return {
        [&gen](int x, int z) { return gen.baseSurfaceHeight(x, z); },
        [&gen](int x, int z) { return gen.continentalnessAt(x, z); },
        [&gen](int x, int z) { return gen.rawClimateAt(x, z).humidity; },
    };
}

// Every field of the basins of 4 x 4 neighbouring cells, pinned per terrain
// and seed: a cheaper build must make the very same basins.
TEST(RiverGraph, BasinsAreUnchanged)
{
    struct Case {
        const char* terrain;
        Terrain (*synthetic)(); // null: the overworld of the seed
        uint32_t seed;
        int cellX, cellZ; // the block's north-west cell
        uint64_t digest;
        size_t segments;
        size_t lakes;
    };
    // The piece and lake totals are there to show roughly what changed when a digest differs,
    // which the hash alone can't tell.
    const Case cases[] = {
        {"overworld", nullptr, 1337u, -2, -2, 0xb98a80aeecaacb9aull, 28591, 64},
        {"overworld", nullptr, 4242u, 3, -1, 0x2812a5b008fd5b3bull, 21633, 39},
        {"overworld", nullptr, 20260101u, -7, 5, 0xe6e88a4654cfdbdcull, 24041, 49},
        {"overworld", nullptr, 0x9E3779B9u, 40, -33, 0x8708ae1272dbe1a8ull, 23746, 54},
        {"hills", hills, 1337u, -2, -2, 0x430611df4d691ec5ull, 43035, 13},
        {"coast", coastPlane, 21u, 0, -1, 0x890c1bfe0392117cull, 250847, 0},
        {"bowl", bowl, 5u, -1, -1, 0x054373cb46f48fc7ull, 225504, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.terrain << " seed " << c.seed);
        // Declared before t and impl, so it is destroyed after them; their callbacks refer to it.
        std::unique_ptr<WorldGen> gen;
        Terrain t;
        if (c.synthetic) {
            t = c.synthetic();
        } else {
            gen = std::make_unique<WorldGen>(c.seed);
            t = overworldTerrain(*gen);
        }
        auto impl = makeImpl(c.seed, t);
        BasinDigest all;
        size_t segments = 0;
        size_t lakes = 0;
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                // build takes nodes, hence 48 per cell. The digest runs on through all 16 basins,
                // so the order of the two loops, west to east and then north to south, is part of
                // the pinned value.
                auto basin = impl->build(48 * (c.cellX + i), 48 * (c.cellZ + j));
                all.add(*basin);
                segments += basin->segments.size();
                lakes += basin->lakes.size();
            }
        }
        // On failure the new value is printed in the form the table uses.
        EXPECT_EQ(all.h, c.digest) << std::hex << "0x" << all.h << "ull";
        EXPECT_EQ(segments, c.segments);
        EXPECT_EQ(lakes, c.lakes);
    }
}

TEST(RiverGraph, RiversRunDownhillToTheSea)
{
    auto impl = makeImpl(21, coastPlane());
    auto basin = impl->build(0, 0);
    const RiverGraphStats& st = basin->stats;
    EXPECT_GT(st.nodes, 0);
    EXPECT_GT(st.outlets, 0);
    EXPECT_GT(st.sources, 0);
    EXPECT_TRUE(st.acyclic && st.allReachOcean && st.downstreamWidthMonotonic);
    ASSERT_FALSE(basin->segments.empty());

    // Pieces point downstream, from (x0, z0) to (x1, z1). Width may not shrink and water may not
    // rise, both within a piece and, as the walk below checks, from one piece to the next.
    const std::vector<int> next = successors(*basin);
    int outletsReached = 0;
    for (size_t i = 0; i < basin->segments.size(); ++i) {
        const RiverSegment& s = basin->segments[i];
        ASSERT_GE(s.width1, s.width0);
        ASSERT_LE(s.waterY1, s.waterY0);
        ASSERT_GE(s.width0, 3.0f);
        ASSERT_LE(s.width1, 36.0f);
        if (!insideSquare(s.x0, s.z0, 0, 0, 3072, 0))
            continue;
        // Walk down from every piece that starts inside the cell.
        size_t steps = 0;
        int cur = int(i);
        // The walk ends at a mouth even if another piece starts at that point, or where no
        // successor was kept.
        while (next[cur] >= 0 && !basin->segments[cur].outlet) {
            const RiverSegment& a = basin->segments[cur];
            const RiverSegment& b = basin->segments[next[cur]];
            // The small tolerance allows for float rounding where two widths meet; water levels
            // are whole blocks and are compared exactly.
            ASSERT_GE(b.width0 + 0.001f, a.width1);
            ASSERT_LE(b.waterY0, a.waterY1);
            ASSERT_GE(b.order, a.order);
            cur = next[cur];
            // A path without a loop visits each piece at most once, so it takes fewer steps than
            // there are pieces. Reaching that number means that the walk came round again, and the
            // assertion ends it.
            ASSERT_LT(++steps, basin->segments.size()) << "a river loops";
        }
        const RiverSegment& last = basin->segments[cur];
        if (last.outlet) {
            ++outletsReached;
            EXPECT_EQ(last.waterY1, kSeaLevel);
        } else {
            // Pieces are kept within 128 blocks plus their reach of the cell,
            // so a river can only stop where the kept area ends.
            EXPECT_FALSE(insideSquare(last.x1, last.z1, 0, 0, 3072, 128)) << last.x1 << "," << last.z1;
        }
    }
    EXPECT_GT(outletsReached, 0);
}

TEST(RiverGraph, LakeSurfaceIsLevelAndRiversEndInside)
{
    auto graph = makeGraph(3, bowl());
    auto impl = makeImpl(3, bowl());
    auto basin = impl->build(0, 0);
    ASSERT_EQ(basin->lakes.size(), 1u);
    const BasinLake& lake = basin->lakes[0];
    EXPECT_EQ(graph->statsNear(0, 0).lakes, 1);
    EXPECT_GT(lake.waterY, lake.bedY);

    int lakeColumns = 0, shallowest = 1000, deepest = 0, shore = 0;
    const int cx = int(std::lround(lake.x)), cz = int(std::lround(lake.z));
    // Scans 501 x 501 columns around the lake's centre. The lake is expected to fit inside, since
    // both its shallow rim and its full depth have to turn up.
    for (int z = cz - 250; z <= cz + 250; ++z) {
        for (int x = cx - 250; x <= cx + 250; ++x) {
            const RiverSample s = graph->sample(x, z);
            if (s.feature != 2) {
                // Counts dry columns right beside the water: feature 0, but with the valley at
                // nearly full strength and the lake's own level, so the terrain around the lake
                // knows where its surface is.
                shore += s.feature == 0 && s.valley > 0.99f && s.waterY == lake.waterY;
                continue;
            }
            ++lakeColumns;
            ASSERT_EQ(s.waterY, lake.waterY) << x << "," << z;
            ASSERT_TRUE(s.outlet);
            ASSERT_EQ(s.valley, 1.0f);
            shallowest = std::min(shallowest, s.waterY - s.bedY);
            deepest = std::max(deepest, s.waterY - s.bedY);
        }
    }
    EXPECT_GT(lakeColumns, 1000);
    // The bed has to slope: one block of water at the rim, growing to the full depth given by the
    // basin's lake.
    EXPECT_EQ(shallowest, 1);
    EXPECT_EQ(deepest, lake.waterY - lake.bedY);
    EXPECT_GT(shore, 0);

    // Rivers run into the lake's centre, yet the lake wins there.
    bool channelAtCentre = false;
    // Half of width0 is the narrower end of the piece, so a column counted here lies in the
    // channel whatever its position along it.
    for (const RiverSegment& s : basin->segments)
        channelAtCentre |= distToSegment(s, float(cx), float(cz)) <= 0.5f * s.width0;
    EXPECT_TRUE(channelAtCentre);
    // Feature 2 is a lake. At the centre both apply, and the lake must win with the marks of the
    // river piece cleared.
    const RiverSample centre = graph->sample(cx, cz);
    EXPECT_EQ(centre.feature, 2);
    EXPECT_FALSE(centre.source || centre.confluence || centre.waterfall);
}

TEST(RiverGraph, SampleFollowsARiverWithoutJumps)
{
    auto graph = makeGraph(21, coastPlane());
    auto basin = makeImpl(21, coastPlane())->build(0, 0);
    const std::vector<int> next = successors(*basin);
    // Marks pieces that another one flows into. Those left unmarked are the upper ends, where the
    // walks start.
    std::vector<int> hasPrev(basin->segments.size(), 0);
    for (int n : next)
        if (n >= 0)
            hasPrev[n] = 1;

    int walked = 0, own = 0, other = 0, falls = 0;
    for (size_t i = 0; i < basin->segments.size() && walked < 40; ++i) {
        const RiverSegment& head = basin->segments[i];
        // Starting 200 blocks or more inside the cell leaves some room to follow the river before
        // it reaches the edge of the basin.
        if (hasPrev[i] || !insideSquare(head.x0, head.z0, 0, 0, 3072, -200))
            continue;
        ++walked;
        RiverSample prev{};
        bool havePrev = false;
        for (int cur = int(i); cur >= 0; cur = next[cur]) {
            const RiverSegment& s = basin->segments[cur];
            // A piece of zero length skips the loop below, so the division by len is not reached
            // with zero.
            const float len = std::hypot(s.x1 - s.x0, s.z1 - s.z0);
            // 1.5-block steps keep the rounded columns in order along the piece.
            for (float d = 0.0f; d < len; d += 1.5f) {
                const float x = s.x0 + (s.x1 - s.x0) * d / len;
                const float z = s.z0 + (s.z1 - s.z0) * d / len;
                if (!insideSquare(x, z, 0, 0, 3072, -2))
                    break;
                const int ix = int(std::lround(x)), iz = int(std::lround(z));
                const RiverSample q = graph->sample(ix, iz);
                ASSERT_NE(q.feature, 0) << x << "," << z;
                ASSERT_EQ(q.valley, 1.0f);
                ASSERT_GT(q.waterY, q.bedY);
                // Meandering rivers may cross; where another channel is
                // nearer its centre, the column belongs to that one.
                float t = 0.0f;
                distToSegment(s, float(ix), float(iz), &t);
                // The column counts as this river's when both its order and its width at the
                // nearest point of the piece match. Others are counted and skipped, and prev is
                // left alone, so that the next level is compared with this river's last one.
                if (q.order != s.order || std::abs(q.width - (s.width0 + (s.width1 - s.width0) * t)) > 0.01f) {
                    ++other;
                    continue;
                }
                ++own;
                // Levels may change by one block without a mark. A larger change must be a
                // waterfall of at least 3 blocks whose top is the previous level: 80 to 79 passes,
                // 80 to 77 needs the mark, and 80 to 78 fails.
                if (havePrev && std::abs(q.waterY - prev.waterY) > 1) {
                    ASSERT_TRUE(q.waterfall) << x << "," << z << " level " << prev.waterY << " -> " << q.waterY;
                    ASSERT_EQ(q.fallTopY, prev.waterY);
                    ASSERT_GE(q.fallTopY - q.waterY, 3);
                    ++falls;
                }
                prev = q;
                havePrev = true;
            }
            if (s.outlet)
                break;
        }
    }
    EXPECT_GT(walked, 0);
    // Fewer than about one column in twenty may belong to another channel. Otherwise the skipping
    // above could hide real faults: 100 skipped columns need more than 2000 followed ones.
    EXPECT_GT(own, 20 * other);
    EXPECT_GT(falls, 0) << "the plane's rivers should step down in falls";
}

TEST(RiverGraph, PointsInsideAnyChannelAreWater)
{
    // Checks the tile index: every channel a column lies in must be found.
    const Terrain t = hills();
    auto graph = makeGraph(77, t);
    auto basin = makeImpl(77, t)->build(0, 0);
    ASSERT_FALSE(basin->segments.empty());
    // A fixed seed makes the choice of pieces the same on each run. About a quarter of them are
    // tried.
    std::mt19937 rng(4);
    int inside = 0;
    for (const RiverSegment& s : basin->segments) {
        if (rng() % 4 != 0)
            continue;
        for (float f : {0.0f, 0.3f, 0.7f}) {
            const int x = int(std::lround(s.x0 + (s.x1 - s.x0) * f));
            const int z = int(std::lround(s.z0 + (s.z1 - s.z0) * f));
            // Rounding can move a column out of a narrow channel, so the distance is measured
            // again from the rounded position, against the narrower end of the piece.
            if (!insideSquare(float(x), float(z), 0, 0, 3071, 0) || distToSegment(s, float(x), float(z)) > 0.5f * s.width0)
                continue;
            ++inside;
            // Any feature but 0 will do, since a lake may cover the channel.
            ASSERT_NE(graph->sample(x, z).feature, 0) << x << "," << z;
        }
    }
    EXPECT_GT(inside, 100);
}

TEST(RiverGraph, OneBuildForConcurrentCallers)
{
    std::atomic<int> heightCalls{0};
    Terrain t = hills();
    auto inner = t.height;
    t.height = [&heightCalls, inner](int x, int z) {
        // fetch_add returns the old value, so one call alone sees 0 and sleeps. That holds the
        // first build open while the other callers come in.
        if (heightCalls.fetch_add(1) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let every caller arrive
        return inner(x, z);
    };
    auto graph = makeGraph(1337, t);
    // The latch releases the eight threads together. Without it, the first could finish its build
    // before the last was even started.
    std::latch go(8);
    std::vector<RiverGraphStats> stats(8);
    std::vector<RiverSample> samples(8);
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i) {
        callers.emplace_back([&, i] {
            go.arrive_and_wait();
            samples[i] = graph->sample(700 + i, 900);
            stats[i] = graph->statsNear(700, 900);
        });
    }
    for (std::thread& th : callers)
        th.join();
    // Exactly one grid of samples for eight callers with two queries each: the others waited for
    // the running build instead of starting their own.
    EXPECT_EQ(heightCalls.load(), kGridCellsPerBuild);
    for (int i = 1; i < 8; ++i) {
        EXPECT_TRUE(sameStats(stats[i], stats[0]));
        EXPECT_EQ(samples[i].basin, samples[0].basin);
    }
    // Column (3000, 3000) is still in cell (0, 0), which ends at 3071, so prewarming it must
    // sample nothing.
    graph->prewarm(3000, 3000);
    EXPECT_EQ(heightCalls.load(), kGridCellsPerBuild);
}

TEST(RiverGraph, BuildsOfDifferentCellsRunInParallel)
{
    // The first build waits inside its callback (on whichever thread samples
    // that node) until a second thread has finished a query on another cell:
    // that only works if no lock is held.
    std::atomic<bool> otherDone{false};
    std::atomic<bool> waited{false};
    std::atomic<bool> sawOther{false};
    Terrain t = allOcean();
    t.height = [&](int, int) {
        // exchange lets the very first height call wait and no other. The second build's calls
        // find the flag set and return at once, or else it would block as well.
        if (!waited.exchange(true)) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!otherDone.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawOther = otherDone.load();
        }
        return 30;
    };
    auto graph = makeGraph(2, t);
    std::thread slow([&] { graph->sample(0, 0); });
    // Makes sure that the first build is already inside its callback before the second thread
    // starts. The deadlines here and in the callback turn a deadlock into a failed check.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!waited.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    std::thread fast([&] {
        // Block 50000 lies in cell 16 on both axes, too far from cell 0 for the two grids to share
        // nodes.
        graph->sample(50000, 50000);
        otherDone = true;
    });
    fast.join();
    slow.join();
    EXPECT_TRUE(sawOther.load());
}

TEST(RiverGraph, FailedOrReentrantBuildsDoNotHang)
{
    // A callback that throws fails the build; waiters and later askers retry.
    std::atomic<int> attempts{0};
    Terrain throwing = allOcean();
    throwing.height = [&attempts](int, int) -> int {
        if (attempts.fetch_add(1) == 0)
            throw std::runtime_error("terrain unavailable");
        return 30;
    };
    auto flaky = makeGraph(6, throwing);
    // The failed build doesn't throw at the caller: the answer is the plain default, meaning no
    // river. The next query finds no stored failure, builds again, and must match a basin whose
    // terrain never threw.
    EXPECT_TRUE(sameSample(flaky->sample(10, 10), RiverSample{}));
    EXPECT_EQ(flaky->statsNear(10, 10).hash, makeImpl(6, allOcean())->build(0, 0)->stats.hash);

    // A callback that asks the graph for the cell being built gets no river
    // instead of waiting for itself.
    RiverGraph* self = nullptr;
    Terrain reentrant = allOcean();
    // A nested answer of feature 0 leaves the height at 30, so the terrain stays ocean.
    reentrant.height = [&self](int, int) { return 30 + self->sample(10, 10).feature; };
    auto graph = makeGraph(6, reentrant);
    self = graph.get();
    EXPECT_EQ(graph->sample(10, 10).feature, 0);
}

TEST(RiverGraph, ExpiredBasinIsRebuiltIdentically)
{
    std::atomic<int> heightCalls{0};
    Terrain t = hills();
    auto inner = t.height;
    t.height = [&heightCalls, inner](int x, int z) {
        heightCalls.fetch_add(1);
        return inner(x, z);
    };
    auto graph = makeGraph(8, t);
    RiverGraphStats before;
    // Fresh threads have empty basin caches, so only the recent list keeps
    // basins. Cells five apart share no grid nodes, and thirteen of them
    // push the first cell's samples out as well.
    std::thread([&] { before = graph->statsNear(0, 0); }).join();
    // Cells five apart are 240 nodes apart while a grid is 208 wide, which leaves 32 nodes between
    // two grids. Each of the 13 builds therefore samples a full grid.
    std::thread([&] {
        for (int i = 1; i <= 13; ++i)
            graph->prewarm(i * 5 * 3072, 0);
    }).join();
    EXPECT_EQ(heightCalls.load(), 14 * kGridCellsPerBuild);
    RiverGraphStats after;
    std::thread([&] { after = graph->statsNear(0, 0); }).join();
    // One more full grid shows that both the basin and its samples were gone, so the comparison
    // below is with a real rebuild, not with a cached copy.
    EXPECT_EQ(heightCalls.load(), 15 * kGridCellsPerBuild);
    EXPECT_TRUE(sameStats(before, after));
}

// A basin's grid reaches 80 nodes past its cell: a neighbour samples only the
// nodes the first build did not, and builds the same basin as a graph that
// never built the first.
TEST(RiverGraph, NeighboursShareGridSamplesAndBuildAlike)
{
    struct Case {
        int firstX, firstZ, secondX, secondZ;
        int newNodes;
    };
    // Grids share samples in patches of 16 x 16 nodes, and 208 / 16 = 13 patches make a side. A
    // neighbouring cell is 48 nodes or 3 patches further, so it needs 3 new rows of 13 patches: 3
    // * 13 * 256 = 9984 nodes. Diagonally, 10 x 10 patches overlap, which leaves 43264 - 25600 =
    // 17664 to sample.
    constexpr int kPatchRow = 13 * 256; // one row of 16 x 16 patches across a grid
    const Case cases[] = {
        {0, 0, 3072, 0, 3 * kPatchRow},                            // east
        {0, 0, 0, -3072, 3 * kPatchRow},                           // north
        {0, 0, 3072, 3072, kGridCellsPerBuild - 10 * 10 * 256},    // diagonal
        {0, 0, 6144, 0, 6 * kPatchRow},                            // two cells on
        {0, 0, 5 * 3072, 0, kGridCellsPerBuild},                   // too far to share
    };
    for (const Case& c : cases) {
        std::atomic<int> heightCalls{0};
        Terrain t = hills();
        auto inner = t.height;
        t.height = [&heightCalls, inner](int x, int z) {
            heightCalls.fetch_add(1);
            return inner(x, z);
        };
        auto graph = makeGraph(77, t);
        graph->prewarm(c.firstX, c.firstZ);
        ASSERT_EQ(heightCalls.load(), kGridCellsPerBuild);
        const RiverGraphStats shared = graph->statsNear(c.secondX, c.secondZ);
        EXPECT_EQ(heightCalls.load(), kGridCellsPerBuild + c.newNodes) << c.secondX << "," << c.secondZ;

        // This graph builds the second cell without having seen the first, so its answers can't
        // depend on shared samples.
        auto alone = makeGraph(77, hills());
        EXPECT_TRUE(sameStats(shared, alone->statsNear(c.secondX, c.secondZ))) << c.secondX << "," << c.secondZ;
        for (int z = c.secondZ; z < c.secondZ + 3072; z += 97)
            for (int x = c.secondX; x < c.secondX + 3072; x += 89)
                ASSERT_TRUE(sameSample(graph->sample(x, z), alone->sample(x, z))) << x << "," << z;
    }
}

TEST(RiverGraph, HeldBasinsOutliveTheRecentListUntilLetGo)
{
    std::atomic<int> heightCalls{0};
    Terrain t = hills();
    auto inner = t.height;
    t.height = [&heightCalls, inner](int x, int z) {
        heightCalls.fetch_add(1);
        return inner(x, z);
    };
    auto graph = makeGraph(9, t);
    auto reference = makeGraph(9, hills());
    // The 3 x 3 cells around (100, 100) share their grids: 19 x 19 patches.
    graph->holdAround({{100, 100}});
    // Three cells and the margins span 3 * 48 + 2 * 80 = 304 nodes, or 19 patches a side. Nine
    // separate grids would take 9 * 43264 samples; the shared ones take 92416.
    EXPECT_EQ(heightCalls.load(), 19 * 19 * 256);
    // Builds 13 distant cells to push older basins and samples out of the recent list. It uses a
    // fresh thread, so the caller's own cache plays no part. At z = 40000 the cells are in row 13,
    // clear of the held ones in rows -1 to 1.
    auto evictRecent = [&](int offset) {
        std::thread([&] {
            for (int i = 1; i <= 13; ++i)
                graph->prewarm(offset + i * 5 * 3072, 40000);
        }).join();
    };
    evictRecent(0);
    const int afterEviction = heightCalls.load();
    std::vector<std::pair<int, int>> columns;
    // The steps -3000, -1500, 0, 1500, 3000 and 4500 fall into cells -1, 0 and 1, so each of the
    // nine held cells is asked.
    for (int z = -3000; z < 6000; z += 1500)
        for (int x = -3000; x < 6000; x += 1500)
            columns.emplace_back(x, z);
    std::thread([&] {
        for (const auto& [x, z] : columns)
            EXPECT_TRUE(sameStats(graph->statsNear(x, z), reference->statsNear(x, z))) << x << "," << z;
    }).join();
    EXPECT_EQ(heightCalls.load(), afterEviction) << "a held basin was built again";

    // An empty list lets go of the held basins. After another round of distant builds nothing
    // keeps them, and the query below has to sample terrain again.
    graph->holdAround({});
    evictRecent(100000);
    const int afterRelease = heightCalls.load();
    std::thread([&] { EXPECT_TRUE(sameStats(graph->statsNear(100, 100), reference->statsNear(100, 100))); }).join();
    EXPECT_GT(heightCalls.load(), afterRelease) << "a basin let go stayed alive";
}

// Holding moves with two walkers while other threads query the same cells;
// every answer is the one a graph that never held anything gives.
TEST(RiverGraph, HoldAroundConcurrentWithQueriesAnswersAlike)
{
    const Terrain t = coastPlane();
    auto graph = makeGraph(31, t);
    auto reference = makeGraph(31, t);
    std::vector<std::pair<int, int>> columns;
    for (int z = -1000; z <= 4000; z += 211)
        for (int x = 0; x <= 5000; x += 197)
            columns.emplace_back(x, z);
    // The expected answers come from a graph that neither holds nor sees other threads, and are
    // complete before the threads start.
    std::vector<RiverSample> expected(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        expected[i] = reference->sample(columns[i].first, columns[i].second);

    std::vector<RiverSample> got(columns.size());
    // Moves the held areas while the askers run, then releases them, so that basins change from
    // held to merely recent in the middle of queries.
    std::thread holder([&] {
        for (int step = 0; step < 3; ++step)
            graph->holdAround({{step * 1500, 0}, {0, step * 1500}});
        graph->holdAround({});
    });
    // Each asker writes its own third of the result, and the comparison waits until the threads
    // are joined.
    std::vector<std::thread> askers;
    for (int w = 0; w < 3; ++w)
        askers.emplace_back([&, w] {
            for (size_t i = size_t(w); i < columns.size(); i += 3)
                got[i] = graph->sample(columns[i].first, columns[i].second);
        });
    holder.join();
    for (std::thread& th : askers)
        th.join();
    for (size_t i = 0; i < columns.size(); ++i)
        ASSERT_TRUE(sameSample(got[i], expected[i])) << columns[i].first << "," << columns[i].second;
}

TEST(RiverGraph, ThreadCachesNeverAnswerForAnotherGraph)
{
    // Both graphs are queried from this same thread, with the same seed and column, so a cache
    // that matched by cell or seed alone would return the other graph's river.
    auto rivers = makeGraph(21, coastPlane());
    auto basin = makeImpl(21, coastPlane())->build(0, 0);
    // A column on a river inside the cell.
    int rx = 0, rz = 0;
    for (const RiverSegment& s : basin->segments) {
        if (insideSquare(s.x0, s.z0, 0, 0, 3072, -100) && !s.waterfall) {
            rx = int(std::lround(s.x0));
            rz = int(std::lround(s.z0));
            break;
        }
    }
    ASSERT_NE(rivers->sample(rx, rz).feature, 0);
    auto ocean = makeGraph(21, allOcean());
    EXPECT_EQ(ocean->sample(rx, rz).feature, 0);
    EXPECT_NE(rivers->sample(rx, rz).feature, 0);
    // The new graph may be allocated at the address of the destroyed one. A cache that told graphs
    // apart by address alone could then answer with the old river.
    rivers.reset();
    auto again = makeGraph(21, allOcean());
    EXPECT_EQ(again->sample(rx, rz).feature, 0);
    EXPECT_EQ(again->statsNear(rx, rz).nodes, 0);
}

// Compares the search with a plain loop over the pieces of the query's own cell. A main river held
// by a neighbouring basin alone is not expected, even within the radius, which is why the hit must
// carry this basin's id.
TEST(RiverGraph, NearestMainStemMatchesAFullScan)
{
    const Terrain t = hills();
    auto graph = makeGraph(77, t);
    auto basin = makeImpl(77, t)->build(0, 0);
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> coord(0, 3071);
    int found = 0;
    for (int radius : {0, 30, 200, 512}) {
        for (int k = 0; k < 60; ++k) {
            const int x = coord(rng), z = coord(rng);
            // A hit needs a distance below radius + 1, so radius 0 still reaches rivers closer
            // than one block, and radius 30 accepts 30.9 but not 31.
            float best = float(radius) + 1.0f;
            uint8_t bestOrder = 0;
            for (const RiverSegment& s : basin->segments) {
                const float d = distToSegment(s, float(x), float(z));
                // Order 2 and above count as main rivers. Orders start at 1 for a hit here, so
                // bestOrder 0 can stand for none found.
                if (s.order >= 2 && d < best) {
                    best = d;
                    bestOrder = s.order;
                }
            }
            RiverCrossing c;
            c.x = -1.0f;
            const bool hit = graph->nearestMainStem(x, z, radius, c);
            SCOPED_TRACE(testing::Message() << x << "," << z << " radius " << radius);
            ASSERT_EQ(hit, bestOrder != 0);
            if (!hit) {
                EXPECT_EQ(c.x, -1.0f);
                continue;
            }
            ++found;
            // Distances are compared rather than pieces, because two joined pieces are equally
            // near at their common point.
            EXPECT_NEAR(std::hypot(c.x - float(x), c.z - float(z)), best, 0.01f);
            EXPECT_GE(c.order, 2);
            EXPECT_NEAR(std::hypot(c.dirX, c.dirZ), 1.0f, 1e-4f);
            EXPECT_GE(c.width, 3.0f);
            EXPECT_EQ(c.basin, basin->id);
        }
    }
    EXPECT_GT(found, 20);

    // Radius 0 still finds a main river within a block of the query.
    for (const RiverSegment& s : basin->segments) {
        if (s.order < 2 || !insideSquare(s.x0, s.z0, 0, 0, 3072, -10))
            continue;
        RiverCrossing c;
        // Rounding moves the point by at most half a block on each axis, about 0.71 in all, which
        // is within the reach of radius 0.
        EXPECT_TRUE(graph->nearestMainStem(int(std::lround(s.x0)), int(std::lround(s.z0)), 0, c));
        break;
    }
}

TEST(RiverGraph, NearestWaterfallIsAConfirmedFall)
{
    auto graph = makeGraph(21, coastPlane());
    auto basin = makeImpl(21, coastPlane())->build(0, 0);
    const RiverSegment* fall = nullptr;
    for (const RiverSegment& s : basin->segments)
        if (s.waterfall && insideSquare(s.x0, s.z0, 0, 0, 3072, -100)) {
            fall = &s;
            break;
        }
    ASSERT_NE(fall, nullptr);
    const int x = int(std::lround(fall->x0)), z = int(std::lround(fall->z0));

    RiverCrossing c;
    // A marker again: the refused search must not have written to c.
    c.order = 99;
    EXPECT_FALSE(graph->nearestWaterfall(x, z, 0, c));
    EXPECT_EQ(c.order, 99);

    ASSERT_TRUE(graph->nearestWaterfall(x, z, 200, c));
    // The crossing's position lies on the lower side of the fall, while its waterY is the level
    // above it. The sample there must agree on the top, and its own level must be at least 3
    // blocks lower.
    const RiverSample below = graph->sample(int(std::lround(c.x)), int(std::lround(c.z)));
    EXPECT_TRUE(below.waterfall);
    EXPECT_EQ(below.fallTopY, c.waterY);
    EXPECT_GE(c.waterY - below.waterY, 3);
    EXPECT_NEAR(std::hypot(c.dirX, c.dirZ), 1.0f, 1e-4f);
}

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Asks for three channels whatever the file holds, so rgb has three bytes per pixel. If the file
// can't be read, rgb stays empty and the size checks in the test fail.
Png readPng(const std::string& path)
{
    Png png;
    int comp = 0;
    uint8_t* data = stbi_load(path.c_str(), &png.width, &png.height, &comp, 3);
    if (data) {
        // Widening to size_t before multiplying keeps the byte count from overflowing int. The
        // copy is made before the decoder's buffer is freed.
        png.rgb.assign(data, data + size_t(png.width) * png.height * 3);
        stbi_image_free(data);
    }
    return png;
}

TEST(RiverGraph, MapExport)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "rivergraph_map";
    // Removes what an earlier run may have left, so that the exports have to create the folders
    // themselves, including the nested one.
    std::filesystem::remove_all(dir);

    auto ocean = makeGraph(4, allOcean());
    struct Case {
        int size;
        int pixels;
    };
    // The image side is clamped to 128 to 2048 pixels: 10 becomes 128, 200 stays, and 10000
    // becomes 2048.
    for (const Case& c : {Case{10, 128}, Case{200, 200}, Case{10000, 2048}}) {
        const std::string path = (dir / "nested" / ("ocean" + std::to_string(c.size) + ".png")).string();
        ASSERT_TRUE(ocean->exportMap(path, 0, 0, 10, c.size));
        const Png png = readPng(path);
        ASSERT_EQ(png.width, c.pixels);
        ASSERT_EQ(png.height, c.pixels);
        // The captured counter runs through the bytes, so its remainder by 3 selects the red,
        // green or blue value to compare.
        const bool allSea = std::all_of(png.rgb.begin(), png.rgb.end(), [i = 0](uint8_t v) mutable {
            static constexpr uint8_t kSea[3] = {18, 49, 82};
            return v == kSea[i++ % 3];
        });
        EXPECT_TRUE(allSea);
    }

    // The coast: sea, land tint, river channels and their mouths.
    auto coast = makeGraph(21, coastPlane());
    const std::string coastPath = (dir / "coast.png").string();
    // The arguments are centre, radius in blocks and image side. Centre 900 with radius 600 covers
    // x from 300 to 1500 at 2 blocks per pixel, so the coast at x = 600 lies in the picture.
    ASSERT_TRUE(coast->exportMap(coastPath, 900, 1536, 600, 600));
    const Png png = readPng(coastPath);
    ASSERT_EQ(png.width, 600);
    // Counts exact colour matches, so blended or shaded pixels don't count.
    auto count = [&](uint8_t r, uint8_t g, uint8_t b) {
        int n = 0;
        for (size_t i = 0; i < png.rgb.size(); i += 3)
            n += png.rgb[i] == r && png.rgb[i + 1] == g && png.rgb[i + 2] == b;
        return n;
    };
    EXPECT_GT(count(18, 49, 82), 0);
    EXPECT_GT(count(245, 190, 52), 0);
    EXPECT_GT(count(38, 145, 220) + count(38, 117, 220), 0);

    // A square of 18 x 18 cells: each is built once although the recent list
    // keeps only nine, and neighbours share their grids' nodes, so every node
    // of the square and its 80-node margin is sampled once.
    std::atomic<int> heightCalls{0};
    Terrain counted = allOcean();
    counted.height = [&heightCalls](int, int) {
        heightCalls.fetch_add(1);
        return 30;
    };
    auto wide = makeGraph(4, counted);
    // A radius of 25000 reaches from cell -9 to cell 8, as 25000 / 3072 is 8.14, which gives the
    // 18 cells a side.
    ASSERT_TRUE(wide->exportMap((dir / "wide.png").string(), 0, 0, 25000, 300));
    EXPECT_EQ(heightCalls.load(), (18 * 48 + 2 * 80) * (18 * 48 + 2 * 80)); // sea pixels ask no height

    // A parent that is a file cannot become a directory.
    const std::string blocker = (dir / "file").string();
    // The temporary stream closes at the end of this statement, so the file exists before the
    // export tries to use it as a folder.
    std::ofstream(blocker) << "x";
    EXPECT_FALSE(ocean->exportMap(blocker + "/map.png", 0, 0, 128, 128));
    EXPECT_FALSE(std::filesystem::exists(blocker + "/map.png"));
    std::filesystem::remove_all(dir);
}

} // namespace
