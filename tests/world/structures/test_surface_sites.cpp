/*
 * Checks that surface structures land in the same places whichever way they are asked for. Most
 * tests build a WorldGen from a fixed seed, query Structures, and hold the answer against a slower
 * or plainer reference: an uncached search, a rule written out here, or an answer from another
 * thread. Positions are two-part vectors whose y carries the world z, so cell.y and center.y are
 * horizontal. Where a property could hold merely for want of samples, the test also counts what it
 * met.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

using namespace tevak2;

namespace {

// Orders by kind, then cell x, then cell y. Centre and radius take no part, so two sites of one
// kind in one cell count as equal and may stand in either order.
bool surfaceSiteLess(const SurfaceStructureSite& a, const SurfaceStructureSite& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind;
    return a.cell.x != b.cell.x ? a.cell.x < b.cell.x : a.cell.y < b.cell.y;
}

} // namespace

TEST(SurfaceSites, CellHashMatchesItsWrittenSteps)
{
    // h = (a * 374761393) ^ (b * 668265263) ^ ((seed ^ salt) + 0x9E3779B9), then mixed.
    const uint32_t seed = 1337u, salt = 0xB41D1Cu;
    const int a = -3, b = 5;
    // The casts come before the multiplications so the products wrap modulo 2^32: -3 enters as
    // 4294967293. As signed ints, 5 * 668265263 would already overflow.
    uint32_t h = (static_cast<uint32_t>(a) * 374761393u) ^ (static_cast<uint32_t>(b) * 668265263u) ^
                 ((seed ^ salt) + 0x9E3779B9u);
    h ^= h >> 13;
    const uint32_t m = h * 1274126177u;
    // cellHashMixed stops before the last shift; cellHash adds it, folding the high half into the
    // low half.
    EXPECT_EQ(Structures::cellHashMixed(seed, a, b, salt), m);
    EXPECT_EQ(Structures::cellHash(seed, a, b, salt), m ^ (m >> 16));
}

TEST(SurfaceSites, OnlyTheOverworldHasSites)
{
    BlockRegistry::init();
    // The seed matches the one used for the default mode below, so an empty answer comes from the
    // mode and not from an unlucky seed.
    for (GenMode mode : {GenMode::Inferno, GenMode::Weed, GenMode::Poop, GenMode::Superflat}) {
        WorldGen gen(1337u, mode);
        EXPECT_TRUE(Structures::surfaceSitesNear(gen, -400, 400, -400, 400).empty()) << static_cast<int>(mode);
        EXPECT_TRUE(Structures::surfaceSitesNearTiled(gen, -100, 100, -100, 100).empty());
        EXPECT_FALSE(Structures::nearSurfaceStructure(gen, 0, 0, 500));
    }
}

TEST(SurfaceSites, AcceptedSitesNeverCrowdAndTheDealershipStandsOnce)
{
    BlockRegistry::init();
    WorldGen gen(1337u);
    const EvcoDealershipCell dealer = Structures::evcoUniqueSite(gen);
    // Within 18 rings of a base cell that is itself within 3 cells of the origin.
    EXPECT_LE(std::max(std::abs(dealer.cell.x), std::abs(dealer.cell.y)), 21);

    const int cx = dealer.anchor.x;
    const int cz = dealer.anchor.y;
    // The window is centred on the dealership, so the count below cannot miss it. The uncached
    // call keeps earlier queries out of the answer.
    const auto sites = Structures::acceptedSurfaceSitesUncached(gen, cx - 300, cx + 300, cz - 300, cz + 300);
    int dealers = 0;
    for (size_t i = 0; i < sites.size(); ++i) {
        EXPECT_NE(sites[i].kind, SurfaceStructureKind::Village);
        if (sites[i].kind == SurfaceStructureKind::EVCODealership) {
            ++dealers;
            EXPECT_EQ(sites[i].cell, dealer.cell);
            EXPECT_EQ(sites[i].center, dealer.anchor);
        }
        for (size_t j = i + 1; j < sites.size(); ++j) {
            // Two squares must be clear of each other by more than 4 blocks on at least one axis.
            // Radii 10 and 12 give a reach of 26: centres 27 apart in x pass, centres 26 apart in
            // both x and z fail.
            const int reach = sites[i].radius + sites[j].radius + 4;
            EXPECT_TRUE(std::abs(sites[i].center.x - sites[j].center.x) > reach ||
                        std::abs(sites[i].center.y - sites[j].center.y) > reach)
                << i << " and " << j;
        }
    }
    EXPECT_EQ(dealers, 1);
    // The stamping window of a chunk at the dealership sees it too.
    const auto near = Structures::acceptedSurfaceSites(gen, cx - 8, cx + 8, cz - 8, cz + 8, false);
    EXPECT_TRUE(std::any_of(near.begin(), near.end(),
                            [](const SurfaceStructureSite& s) { return s.kind == SurfaceStructureKind::EVCODealership; }));
    EXPECT_TRUE(Structures::nearSurfaceStructure(gen, cx, cz, 0));
}

TEST(SurfaceSites, TiledAnswerDoesNotDependOnCallOrderOrThreads)
{
    BlockRegistry::init();
    WorldGen gen(99173u);
    struct Window {
        int minX, maxX, minZ, maxZ;
    };
    // The first window lies inside the last, so their answers come from overlapping ground; the
    // other two are far away from both.
    const Window windows[] = {{-32, 48, -32, 48}, {100, 180, -300, -220}, {-500, -420, 260, 340}, {-64, 64, -64, 64}};
    std::vector<std::vector<SurfaceStructureSite>> forward;
    for (const Window& w : windows)
        forward.push_back(Structures::surfaceSitesNearTiled(gen, w.minX, w.maxX, w.minZ, w.maxZ));

    // Sized before a thread starts, so the vector never reallocates and each thread writes its own
    // element without a lock. Eight slots mean two threads ask for each window.
    std::vector<std::vector<SurfaceStructureSite>> fromThreads(std::size(windows) * 2);
    std::vector<std::thread> workers;
    for (size_t t = 0; t < fromThreads.size(); ++t)
        workers.emplace_back([&, t] {
            // Runs through the windows backwards: t = 0 and t = 4 take window 3, t = 3 and t = 7
            // take window 0. The comparison after the joins uses the same index.
            const Window& w = windows[std::size(windows) - 1 - t % std::size(windows)];
            fromThreads[t] = Structures::surfaceSitesNearTiled(gen, w.minX, w.maxX, w.minZ, w.maxZ);
        });
    for (std::thread& w : workers)
        w.join();
    for (size_t t = 0; t < fromThreads.size(); ++t)
        EXPECT_EQ(fromThreads[t], forward[std::size(windows) - 1 - t % std::size(windows)]) << t;

    for (const auto& list : forward)
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), surfaceSiteLess));
}

// The dealership is searched once per world and shared: threads that ask at
// once, for two worlds taking turns, each get their own world's cell.
TEST(SurfaceSites, TheDealershipAskedFromManyThreadsForTwoWorldsIsEachWorldsOwn)
{
    BlockRegistry::init();
    WorldGen first(1337u);
    WorldGen second(4242u);
    const WorldGen* worlds[] = {&first, &second};
    std::vector<EvcoDealershipCell> answers(8 * 2);
    std::vector<std::thread> askers;
    for (size_t t = 0; t < 8; ++t)
        askers.emplace_back([&, t] {
            // Neighbouring threads start with different worlds: thread 0 asks for first then
            // second, thread 1 for second then first. Slot t * 2 + k belongs to one thread alone.
            for (size_t k = 0; k < 2; ++k)
                answers[t * 2 + k] = Structures::evcoUniqueSite(*worlds[(t + k) % 2]);
        });
    for (std::thread& a : askers)
        a.join();

    const EvcoDealershipCell expected[] = {Structures::evcoUniqueSiteUncached(first),
                                           Structures::evcoUniqueSiteUncached(second)};
    // With equal anchors, an answer handed to the wrong world would pass unnoticed.
    ASSERT_NE(expected[0].anchor, expected[1].anchor);
    for (size_t t = 0; t < 8; ++t)
        for (size_t k = 0; k < 2; ++k) {
            const EvcoDealershipCell& got = answers[t * 2 + k];
            const EvcoDealershipCell& want = expected[(t + k) % 2];
            EXPECT_EQ(got.cell, want.cell) << t << " " << k;
            EXPECT_EQ(got.anchor, want.anchor) << t << " " << k;
        }
    // Asks once more after both worlds have been served, so an answer replaced by the other
    // world's would show.
    EXPECT_EQ(Structures::evcoUniqueSite(first).anchor, expected[0].anchor);
    EXPECT_EQ(Structures::evcoUniqueSite(second).anchor, expected[1].anchor);
}

namespace {

bool dryGround(const WorldGen& gen, int x, int z)
{
    const RiverSample s = gen.riverSampleAt(x, z);
    return s.feature == 0 && s.valley <= 0.42f && gen.surfaceHeight(x, z) >= 64;
}

// The rule as written: every footprint judged alone, ring by ring.
glm::ivec2 dryAnchorByRule(const WorldGen& gen, int x, int z, int r)
{
    // Judges nine points: the centre, the corners and the middles of the sides of a square
    // reaching r each way. One wet point rejects the footprint; ground between the points is not
    // looked at.
    auto footprint = [&](int cx, int cz) {
        for (int ox : {-r, 0, r})
            for (int oz : {-r, 0, r})
                if (!dryGround(gen, cx + ox, cz + oz))
                    return false;
        return true;
    };
    if (footprint(x, z))
        return {x, z};
    // Rings widen by 4 up to 48, and the maximum keeps the border of each: at d = 8 the offset
    // (-4, 4) is passed over, having been tried at d = 4. Within a ring the lowest dz wins, then
    // the lowest dx, so the loop order is part of the rule.
    for (int d = 4; d <= 48; d += 4)
        for (int dz = -d; dz <= d; dz += 4)
            for (int dx = -d; dx <= d; dx += 4)
                if (std::max(std::abs(dx), std::abs(dz)) == d && footprint(x + dx, z + dz))
                    return {x + dx, z + dz};
    // No dry footprint within 48 blocks: the starting point comes back unchanged, just as when it
    // was dry from the start.
    return {x, z};
}

} // namespace

// Anchors on land, at coasts, by rivers and at sea, for each footprint size
// the sites use: the search that judges each point once finds the same spot.
TEST(SurfaceSites, AnchorsMoveToTheFirstDryFootprintOfTheRule)
{
    BlockRegistry::init();
    WorldGen gen(1337u);
    int stayed = 0, moved = 0, nowhere = 0;
    // Walks a slanting line from (-3000, 700) to (2889, -3083), 40 points with three sizes each.
    for (int i = 0; i < 40; ++i) {
        const int x = -3000 + 151 * i;
        const int z = 700 - 97 * i;
        for (int r : {10, 12, 14}) {
            const glm::ivec2 want = dryAnchorByRule(gen, x, z, r);
            EXPECT_EQ(Structures::dryAnchorNear(gen, x, z, r), want) << x << " " << z << " r " << r;
            if (want != glm::ivec2{x, z})
                ++moved;
            else if (dryGround(gen, x, z))
                ++stayed;
            else
                ++nowhere;
        }
    }
    // The table reaches every outcome of the search.
    EXPECT_GT(stayed, 0);
    EXPECT_GT(moved, 0);
    EXPECT_GT(nowhere, 0);
}

// Truck stops skip the biome where the continentalness alone rules a beach out.
TEST(SurfaceSites, NoOverworldBeachAboveTheCoastalContinentalness)
{
    BlockRegistry::init();
    WorldGen gen(4242u);
    int beaches = 0;
    // A grid of 70 by 67 samples.
    for (int z = -6000; z <= 6000; z += 173)
        for (int x = -6000; x <= 6000; x += 181) {
            if (gen.biomeAt(x, z) != Biome::Beach)
                continue;
            ++beaches;
            EXPECT_LT(gen.continentalnessAt(x, z) + 0.14f, 0.018f) << x << " " << z;
        }
    // Without one beach the loop would pass having checked nothing.
    EXPECT_GT(beaches, 0);
}

// The story valley reshapes the ground near the origin, so a world with it and
// one without share no memo even with one seed.
TEST(SurfaceSites, TheStoryValleySwitchIsPartOfEveryMemo)
{
    constexpr uint32_t kSeed = 1337u;
    constexpr int kHalf = 384; // wider than a tile query: the searched path
    // Keeps the parts of a site that are compared here; the radius is left out.
    struct Key {
        int kind, cx, cz, x, z;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const
        {
            return std::tie(kind, cx, cz, x, z) < std::tie(o.kind, o.cx, o.cz, o.x, o.z);
        }
    };
    // Sorting lets the searched and the tiled answer be compared whatever order each returns.
    auto keys = [](const std::vector<SurfaceStructureSite>& sites) {
        std::vector<Key> out;
        for (const SurfaceStructureSite& s : sites)
            out.push_back({static_cast<int>(s.kind), s.cell.x, s.cell.y, s.center.x, s.center.y});
        std::sort(out.begin(), out.end());
        return out;
    };
    auto sitesOf = [&](bool story, bool tiled) {
        WorldGen gen(kSeed);
        // Set before the first query, since the answer depends on it.
        gen.dodivuvTerrain.store(story);
        return keys(tiled ? Structures::surfaceSitesNearTiled(gen, -kHalf, kHalf, -kHalf, kHalf)
                          : Structures::surfaceSitesNear(gen, -kHalf, kHalf, -kHalf, kHalf));
    };
    // Each answer from a thread that has asked nothing before.
    std::vector<Key> with, without;
    std::thread([&] { with = sitesOf(true, false); }).join();
    std::thread([&] { without = sitesOf(false, false); }).join();
    // If both answers were alike, a memo shared between the two worlds could not be noticed below.
    ASSERT_NE(with, without) << "the fixture needs a site that the valley moves";

    // One thread alternates the switch on purpose: a memo kept by seed alone would hand the second
    // round the first round's sites.
    std::thread([&] {
        for (bool story : {false, true, false, true}) {
            EXPECT_EQ(sitesOf(story, false), story ? with : without) << "searched, story " << story;
            EXPECT_EQ(sitesOf(story, true), story ? with : without) << "tiled, story " << story;
        }
    }).join();
}
