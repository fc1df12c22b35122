/*
 * Checks that river sampling does not depend on query order or thread, and that rivers, lakes and
 * bridges come out as usable terrain. Two generators with the same seed are compared over one
 * window of points in opposite order, then one is queried from four threads, then fresh ones are
 * built. Generator a next serves a coarse search for a lake and a river, whose positions drive the
 * checks on depth, shore, biome and generated blocks. The last part looks at the bridge nearest
 * the origin, which both generators must place alike.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "world/Chunk.h"
#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

using Window = std::vector<std::pair<int32_t, int32_t>>;

Window sampleWindow()
{
    // Yields 21 x 22 = 462 points. The steps 37 and 41 are odd, so the points fall on changing
    // offsets within the 16-block chunks instead of on one fixed place.
    Window w;
    for (int z = -384; z <= 356; z += 37)
        for (int x = -768; x <= 93; x += 41)
            w.emplace_back(x, z);
    return w;
}

// Thread t takes points t, t + 4, t + 8 and so on. The stride must equal the number of threads
// started: then no two threads write the same element and out needs no lock, provided it was sized
// beforehand.
void sampleInterleaved(int t, const Window& window, std::vector<RiverSample>& out, const WorldGen& gen)
{
    for (size_t i = static_cast<size_t>(t); i < window.size(); i += 4)
        out[i] = gen.riverSampleAt(window[i].first, window[i].second);
}

// Takes the owning pointer by reference, so the caller must keep it alive until the thread is
// joined.
void sampleWhole(const Window& window, std::vector<RiverSample>& out, const std::unique_ptr<WorldGen>& gen)
{
    for (size_t i = 0; i < window.size(); ++i)
        out[i] = gen->riverSampleAt(window[i].first, window[i].second);
}

} // namespace

void testRiverGraph()
{
    selftest::describe("deterministic watershed river graph");
    WorldGen a(1337u, GenMode::Overworld, SuperflatConfig{});
    WorldGen b(1337u, GenMode::Overworld, SuperflatConfig{});

    RiverGraphStats sa = a.riverGraphStatsNear(-256, 0);
    RiverGraphStats sb = b.riverGraphStatsNear(-256, 0);
    // Two zero hashes would compare equal as well, so zero is ruled out first.
    CHECK(sa.hash != 0 && sa.hash == sb.hash);
    CHECK(sa.nodes > 0 && sa.edges > 0 && sa.sources > 0 && sa.outlets > 0);
    CHECK(sa.confluences > 0);
    CHECK(sa.acyclic && sa.allReachOcean && sa.downstreamWidthMonotonic);

    // The same samples whatever the order of the queries.
    const Window window = sampleWindow();
    std::vector<RiverSample> A(window.size()), B(window.size());
    for (size_t i = 0; i < window.size(); ++i)
        A[i] = a.riverSampleAt(window[i].first, window[i].second);
    // The test i-- > 0 compares before it decrements, so the body runs from the last index down to
    // 0 without the unsigned counter wrapping inside it.
    for (size_t i = window.size(); i-- > 0;)
        B[i] = b.riverSampleAt(window[i].first, window[i].second);
    {
        bool same = true;
        for (size_t i = 0; i < window.size(); ++i) {
            const RiverSample& p = A[i];
            const RiverSample& q = B[i];
            // Width gets a tolerance, while the other fields must match exactly. Only the first
            // mismatch is printed.
            if (p.feature != q.feature || p.waterY != q.waterY || p.bedY != q.bedY || p.order != q.order
                || p.basin != q.basin || std::fabs(p.width - q.width) > 0.001f) {
                std::printf("  river mismatch at %d,%d feature=%d/%d water=%d/%d bed=%d/%d order=%u/%u "
                            "width=%.3f/%.3f basin=%llx/%llx\n",
                            window[i].first, window[i].second, p.feature, q.feature, p.waterY, q.waterY, p.bedY,
                            q.bedY, p.order, q.order, static_cast<double>(p.width), static_cast<double>(q.width),
                            static_cast<unsigned long long>(p.basin), static_cast<unsigned long long>(q.basin));
                same = false;
                break;
            }
        }
        CHECK(same);
    }

    // Four threads at once on one generator.
    {
        std::vector<RiverSample> C(window.size());
        std::vector<std::thread> threads;
        // std::thread copies its arguments, so cref and ref are needed to share the window, the
        // results and the generator itself.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(sampleInterleaved, t, std::cref(window), std::ref(C), std::cref(a));
        for (std::thread& t : threads)
            t.join();
        bool same = true;
        for (size_t i = 0; i < window.size(); ++i) {
            if (C[i].feature != A[i].feature || C[i].waterY != A[i].waterY || C[i].basin != A[i].basin) {
                same = false;
                break;
            }
        }
        CHECK(same);
    }

    // A fresh generator built right after another was destroyed.
    for (int pass = 0; pass < 4; ++pass) {
        {
            // warm is gone before g is built. M is then sampled on this thread, which has already
            // queried warm, and T on a new thread, which has not, so leftovers kept per thread
            // could make the two differ.
            WorldGen warm(1337u, GenMode::Overworld, SuperflatConfig{});
            warm.dodivuvTerrain.store(false);
            for (const auto& p : window)
                (void)warm.riverSampleAt(p.first, p.second);
        }
        auto g = std::make_unique<WorldGen>(1337u, GenMode::Overworld, SuperflatConfig{});
        std::vector<RiverSample> M(window.size()), T(window.size());
        for (size_t i = 0; i < window.size(); ++i)
            M[i] = g->riverSampleAt(window[i].first, window[i].second);
        std::thread worker(sampleWhole, std::cref(window), std::ref(T), std::cref(g));
        // The join must come before the comparison and before g ends, since the worker uses both T
        // and g by reference.
        worker.join();
        bool agree = true;
        for (size_t i = 0; i < window.size(); ++i) {
            if (M[i].feature != T[i].feature || M[i].waterY != T[i].waterY || M[i].bedY != T[i].bedY) {
                agree = false;
                break;
            }
        }
        CHECK(agree);
    }

    bool foundLake = false, foundRiver = false;
    int lakeX = 0, lakeZ = 0, riverX = 0, riverZ = 0;
    // Looks at up to 384 x 384 points and stops once both kinds are found. Feature 2 is taken as
    // lake and 1 as river. Both coordinates stay multiples of 16.
    for (int z = 0; z <= 6128 && !(foundLake && foundRiver); z += 16) {
        for (int x = -6144; x <= -16 && !(foundLake && foundRiver); x += 16) {
            RiverSample s = a.riverSampleAt(x, z);
            if (s.feature == 2 && !foundLake) {
                foundLake = true;
                lakeX = x;
                lakeZ = z;
            } else if (s.feature == 1 && !foundRiver) {
                foundRiver = true;
                riverX = x;
                riverZ = z;
            }
        }
    }
    CHECK(foundRiver);

    if (!foundLake) {
        // Can only fail here: it reports the missing lake, while the checks that need a lake
        // position are skipped.
        CHECK(foundLake);
    } else {
        RiverSample l = a.riverSampleAt(lakeX, lakeZ);
        int shallowest = 100, deepest = 0, shoreSamples = 0, shoreCliffs = 0;
        for (int z = lakeZ - 192; z <= lakeZ + 192; ++z) {
            for (int x = lakeX - 192; x <= lakeX + 192; ++x) {
                RiverSample q = a.riverSampleAt(x, z);
                if (q.feature != 2)
                    continue;
                int depth = q.waterY - q.bedY;
                shallowest = std::min(shallowest, depth);
                deepest = std::max(deepest, depth);
                // Only the neighbour on the +x side is looked at. It is a shore sample if it has
                // feature 0, the lake's water level and a valley value above 0.99. A rise of 3
                // blocks towards it counts as a cliff, a rise of 2 does not.
                RiverSample s = a.riverSampleAt(x + 1, z);
                if (s.feature == 0 && s.waterY == q.waterY && s.valley > 0.99f) {
                    ++shoreSamples;
                    if (a.terrainHeightAt(x + 1, z) - a.terrainHeightAt(x, z) > 2)
                        ++shoreCliffs;
                }
            }
        }
        std::printf("  lake profile: depths %d..%d, abrupt shore cliffs %d/%d\n", shallowest, deepest, shoreCliffs,
                    shoreSamples);
        CHECK(shallowest==1);
        CHECK(deepest>=4);
        // Without any shore samples the next check would pass with nothing measured.
        CHECK(shoreSamples>0);
        CHECK(shoreCliffs==0);
        // The y member of this vector holds the world z.
        glm::ivec2 lakeAt(lakeX, lakeZ);
        CHECK(a.biomeAt(lakeAt.x,lakeAt.y)==Biome::Lake);
        CHECK(a.biomeStats(Biome::Lake).aquatic);
        CHECK(l.waterY>l.bedY && l.outlet);
        // Lake columns next to each other must share one water level, so the surface has no steps.
        for (int z = lakeZ - 2; z <= lakeZ + 2; ++z) {
            for (int x = lakeX - 2; x <= lakeX + 2; ++x) {
                RiverSample q = a.riverSampleAt(x, z);
                if (q.feature == 2)
                    CHECK(q.waterY==l.waterY);
            }
        }

        // The shift rounds down for negative coordinates too, and & 15 gives the matching offset:
        // x -6144 is chunk -384, offset 0. As the search moved in steps of 16, lx and lz are 0
        // here.
        Chunk c(ChunkPos{lakeX >> 4, lakeZ >> 4});
        a.generateChunk(c);
        const int lx = lakeX & 15, lz = lakeZ & 15;
        bool waterSeeded = false;
        // Seeds carry world positions. Those outside this chunk are passed over, since getBlock is
        // asked with local coordinates 0 to 15.
        for (const glm::ivec3& p : c.takeFluidSeeds()) {
            int sx = p.x - c.pos().x * 16, sz = p.z - c.pos().z * 16;
            if (sx >= 0 && sx < 16 && sz >= 0 && sz < 16 && c.getBlock(sx, p.y, sz) == BlockId::Water)
                waterSeeded = true;
        }
        CHECK(c.getBlock(lx,l.bedY,lz)==BlockId::Riverbed);
        CHECK(c.getBlock(lx,l.waterY,lz)==BlockId::Water);
        // Lake water must be generated at rest, so no water block of this chunk may be listed as a
        // fluid seed.
        CHECK(!waterSeeded);
    }

    if (foundRiver) {
        RiverSample r = a.riverSampleAt(riverX, riverZ);
        RiverCrossing ca, cb;
        bool ha = a.nearestMainRiver(riverX, riverZ, 512, ca);
        bool hb = b.nearestMainRiver(riverX, riverZ, 512, cb);
        // The extra 0.01 leaves room for float rounding above a width of 20.
        CHECK(r.width>=3.0f&&r.width<=20.01f);
        CHECK(r.waterY>r.bedY);
        // Finding no main river is allowed, as long as both generators agree.
        CHECK(ha==hb);
        if (ha)
            CHECK(std::abs(ca.x-cb.x)<0.001f&&std::abs(ca.z-cb.z)<0.001f&&ca.order>=2);
    }

    RiverCrossing bridgeA, bridgeB;
    const bool hasBridgeA = Structures::nearestRiverBridge(a, 0, 0, bridgeA);
    const bool hasBridgeB = Structures::nearestRiverBridge(b, 0, 0, bridgeB);
    CHECK(hasBridgeA&&hasBridgeB);
    if (!(hasBridgeA && hasBridgeB))
        return;
    CHECK(std::abs(bridgeA.x-bridgeB.x)<0.001f&&std::abs(bridgeA.z-bridgeB.z)<0.001f);
    // Rounded first, then shifted: -20.4 becomes -20 and chunk -2, where dividing by 16 would give
    // -1.
    const int bx = static_cast<int>(std::lround(bridgeA.x));
    const int bz = static_cast<int>(std::lround(bridgeA.z));
    Chunk bridgeChunk(ChunkPos{bx >> 4, bz >> 4});
    a.generateChunk(bridgeChunk);
    int deck = 0;
    int rails = 0;
    // Counting starts one layer above the water and covers 17 layers, capped at y 255, so
    // cobblestone below the surface is not taken for a bridge. Each comparison adds 0 or 1.
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx)
            for (int y = bridgeA.waterY + 1; y <= std::min(bridgeA.waterY + 17, 255); ++y) {
                const BlockId id = bridgeChunk.getBlock(lx, y, lz);
                deck += id == BlockId::Cobblestone || id == BlockId::Planks;
                rails += id == BlockId::Fence || id == BlockId::TorchLit;
            }
    CHECK(deck>=6);
    CHECK(rails>0);
}

} // namespace tevak2
