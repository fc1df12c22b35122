#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/RegionManager.h"
#include "world/World.h"

#include <glm/vec3.hpp>

#include <chrono>
#include <limits>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

using Anchors = std::vector<ChunkManager::StreamAnchor>;
using ChunkSet = std::set<std::pair<int, int>>;

glm::vec3 chunkCentre(ChunkPos p)
{
    return {static_cast<float>(p.x) * 16.0f + 8.0f, 80.0f, static_cast<float>(p.z) * 16.0f + 8.0f};
}

// A loaded chunk the generator never touched, so streaming only keeps or drops it.
std::shared_ptr<Chunk> placeStitched(World& world, ChunkPos p)
{
    auto c = std::make_shared<Chunk>(p);
    c->setState(Chunk::State::Stitched);
    c->setMeshDirty(false);
    world.insertChunk(c);
    return c;
}

ChunkSet loadedSet(const World& world)
{
    ChunkSet s;
    for (const ChunkPos& p : world.loadedKeys())
        s.insert({p.x, p.z});
    return s;
}

ChunkSet square(ChunkPos c, int r)
{
    ChunkSet s;
    for (int z = c.z - r; z <= c.z + r; ++z)
        for (int x = c.x - r; x <= c.x + r; ++x)
            s.insert({x, z});
    return s;
}

// Streams until nothing has been pending for ten updates in a row (more than
// the eight between idle rescans), draining meshes into `meshed`. False after 10 s.
bool settle(ChunkManager& cm, const Anchors& anchors, ChunkSet& meshed)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int idle = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        cm.updateAnchors(anchors, 8);
        for (const MeshResult& r : cm.drainMeshResults(1 << 16))
            meshed.insert({r.pos.x, r.pos.z});
        idle = cm.busy() ? 0 : idle + 1;
        if (idle >= 10)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
}

// Anchors that are not numbers or lie beyond 3.0e7, or none at all: no
// stitching, scheduling or unloading.
void checkIgnoredAnchors()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<glm::vec3> cases[] = {
        {}, {{nan, 64, 0}}, {{0, 64, inf}}, {{3.1e7f, 64, 0}}, {{0, 64, -3.1e7f}, {-inf, 64, 0}},
    };
    for (const std::vector<glm::vec3>& positions : cases) {
        World world;
        ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
        placeStitched(world, {500, 500});
        cm.update(positions, 2, 4, true);
        CHECK(world.loadedCount() == 1);
        CHECK(!cm.busy());
        CHECK(cm.drainRemovals(10).empty());
    }
}

// The radius is clamped to 0..28 and chunks stay loaded up to radius + 2; the
// first one further out is unloaded, saved first because it is dirty.
void checkKeepDistance()
{
    struct Case {
        int radius;
        int kept;    // radius + 2 after clamping
        int dropped; // radius + 3 after clamping
    };
    const Case cases[] = {{-5, 2, 3}, {0, 2, 3}, {2, 4, 5}, {28, 30, 31}, {40, 30, 31}};
    for (const Case& k : cases) {
        ScratchFolder dir("tevak2_streaming");
        if (!dir.ok())
            return;
        World world;
        RegionManager regions(dir.path);
        std::vector<ChunkPos> removed;
        {
            ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
            cm.regions = &regions;
            placeStitched(world, {k.kept, 0});
            placeStitched(world, {0, -k.kept});
            auto gone = placeStitched(world, {-k.dropped, 0});
            gone->setBlock(1, 1, 1, BlockId::Lumenite);
            gone->setDirty(true);
            cm.update(chunkCentre({0, 0}), k.radius, 1);
            removed = cm.drainRemovals(100);
        }
        CHECK(world.getChunk({k.kept, 0}) != nullptr);
        CHECK(world.getChunk({0, -k.kept}) != nullptr);
        CHECK(world.getChunk({-k.dropped, 0}) == nullptr);
        CHECK(removed.size() == 1 && removed[0] == (ChunkPos{-k.dropped, 0}));
        Chunk back(ChunkPos{-k.dropped, 0});
        CHECK(regions.loadChunk(back.pos(), back) && back.getBlock(1, 1, 1) == BlockId::Lumenite);
    }
}

// Radius 0 generates the anchor's chunk and its ring of eight, and meshes only
// the anchor's chunk.
void checkRadiusZero()
{
    World world;
    ChunkManager cm(world, 7, GenMode::Superflat, 2, SuperflatConfig{});
    const ChunkPos c{-4, 9};
    ChunkSet meshed;
    CHECK(settle(cm, {{chunkCentre(c), 0, true}}, meshed));
    CHECK(loadedSet(world) == square(c, 1));
    CHECK(meshed == (ChunkSet{{c.x, c.z}}));
    for (const ChunkPos& p : world.loadedKeys())
        CHECK(world.getChunk(p)->state() == Chunk::State::Stitched);
}

// A chunk due for a mesh waits until all eight neighbours are stitched: here
// one is still missing when the rescan finds the chunk.
void checkMeshWaitsForNeighbours()
{
    World world;
    ChunkManager cm(world, 5, GenMode::Superflat, 1, SuperflatConfig{});
    const ChunkPos c{6, 6};
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 1 || dz != 1)
                placeStitched(world, {c.x + dx, c.z + dz});
    world.getChunk(c)->setMeshDirty(true);
    const Anchors anchors{{chunkCentre(c), 0, true}};
    cm.updateAnchors(anchors, 8);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (cm.waitingResults() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    CHECK(cm.waitingResults() == 0);
    ChunkSet meshed;
    CHECK(settle(cm, anchors, meshed));
    CHECK(meshed == (ChunkSet{{c.x, c.z}}));
}

// Two anchors in one chunk merge into the larger radius; only 32 distinct
// chunks are anchors, so the 33rd keeps nothing.
void checkAnchorMerge()
{
    World world;
    ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
    Anchors anchors;
    anchors.push_back({{1.0f, 64, 1.0f}, 0, true});
    anchors.push_back({{15.0f, 64, 15.0f}, 3, true});
    for (int i = 1; i <= 32; ++i)
        anchors.push_back({chunkCentre({i * 100, 0}), 0, false});
    placeStitched(world, {5, 0});
    placeStitched(world, {31 * 100 + 2, 0});
    placeStitched(world, {32 * 100 + 2, 0});
    cm.updateAnchors(anchors, 1);
    CHECK(world.getChunk({5, 0}) != nullptr);
    CHECK(world.getChunk({31 * 100 + 2, 0}) != nullptr);
    CHECK(world.getChunk({32 * 100 + 2, 0}) == nullptr);
}

// A remote player's anchor generates and stitches without meshing; once an
// anchor that wants meshes covers the chunks they are meshed, not regenerated.
void checkAnchorWithoutMeshes()
{
    World world;
    ChunkManager cm(world, 9, GenMode::Superflat, 2, SuperflatConfig{});
    int ready = 0;
    cm.onChunkReady = [&](Chunk&) { ++ready; };
    const ChunkPos c{3, 3};
    ChunkSet meshed;
    CHECK(settle(cm, {{chunkCentre(c), 1, false}}, meshed));
    CHECK(ready == 25);
    CHECK(meshed.empty());
    CHECK(loadedSet(world) == square(c, 2));
    CHECK(settle(cm, {{chunkCentre(c), 1, true}}, meshed));
    CHECK(meshed == square(c, 1));
    CHECK(ready == 25);
}

// A mesh finished before an urgent remesh request is dropped when drained, and
// the chunk is meshed again; without the request the same mesh is delivered.
void checkUrgentRemeshDropsOlderMesh()
{
    for (bool urgent : {false, true}) {
        World world;
        ChunkManager cm(world, 7, GenMode::Superflat, 1, SuperflatConfig{});
        const ChunkPos c{2, -3};
        const Anchors anchors{{chunkCentre(c), 0, true}};
        ChunkSet meshed;
        CHECK(settle(cm, anchors, meshed));
        CHECK(meshed == (ChunkSet{{c.x, c.z}}));

        cm.markRemesh(c);
        cm.updateAnchors(anchors, 8);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (cm.waitingResults() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        CHECK(cm.waitingResults() == 1);
        if (urgent)
            cm.markUrgentRemesh(c);
        CHECK(cm.drainMeshResults(64).size() == (urgent ? 0u : 1u));

        meshed.clear();
        CHECK(settle(cm, anchors, meshed));
        CHECK(meshed == (urgent ? ChunkSet{{c.x, c.z}} : ChunkSet{}));
    }
}

} // namespace

void testChunkStreaming()
{
    selftest::describe("chunk streaming edge cases");
    BlockRegistry::init();
    checkIgnoredAnchors();
    checkKeepDistance();
    checkRadiusZero();
    checkMeshWaitsForNeighbours();
    checkAnchorMerge();
    checkAnchorWithoutMeshes();
    checkUrgentRemeshDropsOlderMesh();
}

} // namespace tevak2
