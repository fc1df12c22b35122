#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/Lighting.h"
#include "world/RegionManager.h"
#include "world/World.h"
#include "world/ChunkRecord.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

// Reaches the scheduler's private state for the cases no public call shows.
struct ChunkManagerTestAccess {
    static bool settled(const ChunkManager& cm) { return cm.settled_; }
    static std::deque<ChunkPos>& stitchQueue(ChunkManager& cm) { return cm.stitchQueue_; }
    static std::vector<MeshResult>& results(ChunkManager& cm) { return cm.results_; }
    // A copy of the stitch queue: every entry is one finished generation job.
    static std::vector<ChunkPos> stitchQueueCopy(ChunkManager& cm)
    {
        std::lock_guard<std::mutex> lock(cm.stitchMutex_);
        return {cm.stitchQueue_.begin(), cm.stitchQueue_.end()};
    }
    static bool jobsIdle(const ChunkManager& cm) { return cm.inGen_.load() == 0 && cm.inMesh_.load() == 0; }
};

namespace {

using Access = ChunkManagerTestAccess;

// Every manager runs worker threads, so every test here belongs to the
// thread-sanitizer run (its filter selects "Concurrent").

glm::vec3 chunkCentre(ChunkPos p) { return {p.x * 16.0f + 8.0f, 80.0f, p.z * 16.0f + 8.0f}; }

int chebyshev(ChunkPos a, ChunkPos b) { return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z)); }

std::shared_ptr<Chunk> stitchedChunk(World& w, ChunkPos p)
{
    auto c = std::make_shared<Chunk>(p);
    c->setState(Chunk::State::Stitched);
    c->setMeshDirty(false);
    w.insertChunk(c);
    return c;
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        static int serial = 0;
        path = std::filesystem::temp_directory_path() /
               ("tevak2_stream_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Streams around the anchors until a rescan finds no work and nothing is
// pending; calls before() and after() around every update. False on time-out.
template <typename Before, typename After>
bool settleWith(ChunkManager& cm, const std::vector<ChunkManager::StreamAnchor>& anchors, int budget,
                Before&& before, After&& after)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        before();
        cm.updateAnchors(anchors, budget);
        after();
        if (Access::settled(cm) && !cm.busy())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

template <typename After>
bool settle(ChunkManager& cm, const std::vector<ChunkManager::StreamAnchor>& anchors, int budget, After&& after)
{
    return settleWith(cm, anchors, budget, [] {}, after);
}

// Meshes are drained as the game does; waiting ones keep the manager busy.
bool settle(ChunkManager& cm, const std::vector<ChunkManager::StreamAnchor>& anchors, int budget = 8)
{
    return settle(cm, anchors, budget, [&] { cm.drainMeshResults(1 << 20); });
}

std::vector<ChunkManager::StreamAnchor> one(ChunkPos p, int radius, bool wantMeshes = true)
{
    return {{chunkCentre(p), radius, wantMeshes}};
}

std::set<std::pair<int, int>> loadedSet(const World& w)
{
    std::set<std::pair<int, int>> s;
    for (const ChunkPos& p : w.loadedKeys())
        s.insert({p.x, p.z});
    return s;
}

std::set<std::pair<int, int>> square(ChunkPos c, int r)
{
    std::set<std::pair<int, int>> s;
    for (int z = c.z - r; z <= c.z + r; ++z) {
        for (int x = c.x - r; x <= c.x + r; ++x)
            s.insert({x, z});
    }
    return s;
}

// The streaming run: an anchor of radius 6 walks 40 chunks east and back,
// settling after every chunk, over a superflat world (cheap to generate, so
// the run stays short under the thread sanitizer) with region files.
TEST(ChunkManagerConcurrent, MovingAnchorKeepsResidentSetWholeAndSavesEdits)
{
    BlockRegistry::init();
    constexpr int kRadius = 6;
    TempDir dir;
    World world;
    RegionManager regions(dir.path.string());
    ChunkManager cm(world, 4242, GenMode::Superflat, 6, SuperflatConfig{});
    cm.regions = &regions;

    // Per residency: generation jobs finished for each chunk (counted from the
    // stitch queue, which every update empties: the budget covers it whole),
    // the chunk object made ready, and whether it was meshed.
    std::unordered_map<ChunkPos, int, ChunkPosHash> genJobs;
    std::unordered_map<ChunkPos, const Chunk*, ChunkPosHash> readyObject;
    std::unordered_set<ChunkPos, ChunkPosHash> meshed;
    int doubleGen = 0;
    int doubleReady = 0;
    int replacedWhileResident = 0;
    cm.onChunkReady = [&](Chunk& c) {
        if (readyObject.count(c.pos()) != 0)
            ++doubleReady;
        readyObject[c.pos()] = &c;
    };
    auto beforeUpdate = [&] {
        const std::vector<ChunkPos> queued = Access::stitchQueueCopy(cm);
        ASSERT_LE(queued.size(), 256u);
        for (const ChunkPos& p : queued) {
            if (++genJobs[p] > 1)
                ++doubleGen;
        }
    };
    auto drain = [&] {
        for (MeshResult& r : cm.drainMeshResults(1 << 20))
            meshed.insert(r.pos);
        for (const ChunkPos& p : cm.drainRemovals(std::numeric_limits<int>::max())) {
            genJobs.erase(p);
            readyObject.erase(p);
            meshed.erase(p);
        }
    };
    constexpr int kWholeQueue = 1 << 20;

    auto checkAround = [&](ChunkPos anchor) {
        for (int dz = -(kRadius + 1); dz <= kRadius + 1; ++dz) {
            for (int dx = -(kRadius + 1); dx <= kRadius + 1; ++dx) {
                const ChunkPos p{anchor.x + dx, anchor.z + dz};
                const std::shared_ptr<Chunk> c = world.getChunk(p);
                ASSERT_TRUE(c) << "hole at " << p.x << "," << p.z << " around " << anchor.x;
                EXPECT_EQ(c->state(), Chunk::State::Stitched) << p.x << "," << p.z;
                if (readyObject.count(p) != 0 && readyObject[p] != c.get())
                    ++replacedWhileResident;
                if (chebyshev(p, anchor) <= kRadius) {
                    EXPECT_FALSE(c->meshDirty()) << p.x << "," << p.z;
                    EXPECT_EQ(meshed.count(p), 1u) << "no mesh for " << p.x << "," << p.z;
                }
            }
        }
        for (const ChunkPos& p : world.loadedKeys())
            EXPECT_LE(chebyshev(p, anchor), kRadius + 2) << "left behind: " << p.x << "," << p.z;
    };

    // Edit a few chunks at the start; they fall far behind on the way east.
    const ChunkPos start{0, 0};
    ASSERT_TRUE(settleWith(cm, one(start, kRadius), kWholeQueue, beforeUpdate, drain));
    checkAround(start);
    const glm::ivec3 edits[] = {{5, 40, 7}, {-60, 33, 20}, {40, 70, -90}, {-1, 10, -1}};
    std::map<std::pair<int, int>, std::vector<uint8_t>> editedRecords;
    for (const glm::ivec3& e : edits) {
        world.setBlock(e.x, e.y, e.z, BlockId::Lumenite);
        const ChunkPos p{e.x >> 4, e.z >> 4};
        ASSERT_TRUE(world.getChunk(p)->dirty());
        editedRecords[{p.x, p.z}] = RegionManager::serializeChunk(*world.getChunk(p));
    }

    for (int x = 1; x <= 40; ++x) {
        const ChunkPos at{x, 0};
        ASSERT_TRUE(settleWith(cm, one(at, kRadius), kWholeQueue, beforeUpdate, drain)) << "not settled at " << x;
        checkAround(at);
    }

    // Unloaded edits are in the region store; written whole by a flush, and
    // untouched chunks were never written.
    for (const auto& [key, record] : editedRecords)
        EXPECT_EQ(world.getChunk({key.first, key.second}), nullptr);
    ASSERT_TRUE(regions.flushAndWait());
    {
        RegionManager reread(dir.path.string());
        for (const auto& [key, record] : editedRecords) {
            Chunk c(ChunkPos{key.first, key.second});
            ASSERT_TRUE(reread.loadChunk(c.pos(), c)) << key.first << "," << key.second;
            EXPECT_EQ(RegionManager::serializeChunk(c), record);
        }
        Chunk untouched(ChunkPos{3, 3});
        EXPECT_FALSE(reread.loadChunk(untouched.pos(), untouched));
    }

    for (int x = 39; x >= 0; --x) {
        const ChunkPos at{x, 0};
        ASSERT_TRUE(settleWith(cm, one(at, kRadius), kWholeQueue, beforeUpdate, drain)) << "not settled at " << x << " on the way back";
        checkAround(at);
    }

    // Back home: the edits came back from the region store unchanged.
    for (const glm::ivec3& e : edits)
        EXPECT_EQ(world.getBlock(e.x, e.y, e.z), BlockId::Lumenite);
    for (const auto& [key, record] : editedRecords) {
        const std::shared_ptr<Chunk> c = world.getChunk({key.first, key.second});
        ASSERT_TRUE(c);
        EXPECT_EQ(RegionManager::serializeChunk(*c), record);
        EXPECT_FALSE(c->dirty()) << "a reloaded chunk needs no second save";
    }
    EXPECT_GT(genJobs.size(), 0u);
    EXPECT_EQ(doubleGen, 0);
    EXPECT_EQ(doubleReady, 0);
    EXPECT_EQ(replacedWhileResident, 0);
}

// Radius clamping and the keep distance: a loaded chunk radius + 2 away stays,
// radius + 3 away is unloaded (dirty ones saved first).
TEST(ChunkManagerConcurrent, KeepsChunksUpToRadiusPlusTwo)
{
    BlockRegistry::init();
    struct Case {
        int radius;
        int kept;
        int dropped;
    };
    const Case cases[] = {{-5, 2, 3}, {2, 4, 5}, {40, 30, 31}};
    for (const Case& k : cases) {
        TempDir dir;
        World world;
        RegionManager regions(dir.path.string());
        std::vector<ChunkPos> removed;
        {
            ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
            cm.regions = &regions;
            stitchedChunk(world, {k.kept, 0});
            auto gone = stitchedChunk(world, {-k.dropped, 0});
            gone->setBlock(1, 1, 1, BlockId::Lumenite);
            gone->setDirty(true);
            cm.update(chunkCentre({0, 0}), k.radius, 1);
            removed = cm.drainRemovals(100);
        }
        SCOPED_TRACE(k.radius);
        EXPECT_NE(world.getChunk({k.kept, 0}), nullptr);
        EXPECT_EQ(world.getChunk({-k.dropped, 0}), nullptr);
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0], (ChunkPos{-k.dropped, 0}));
        Chunk back(ChunkPos{-k.dropped, 0});
        ASSERT_TRUE(regions.loadChunk(back.pos(), back));
        EXPECT_EQ(back.getBlock(1, 1, 1), BlockId::Lumenite);
    }
}

// With radius 0 the anchor's chunk and its eight neighbours are generated and
// only the anchor's chunk is meshed.
TEST(ChunkManagerConcurrent, RadiusZeroGeneratesNeighboursAndMeshesOnlyTheCentre)
{
    BlockRegistry::init();
    World world;
    ChunkManager cm(world, 7, GenMode::Superflat, 2, SuperflatConfig{});
    std::set<std::pair<int, int>> meshedAt;
    const ChunkPos c{-4, 9};
    ASSERT_TRUE(settle(cm, one(c, -5), 8, [&] {
        for (const MeshResult& r : cm.drainMeshResults(64))
            meshedAt.insert({r.pos.x, r.pos.z});
    }));
    EXPECT_EQ(loadedSet(world), square(c, 1));
    EXPECT_EQ(meshedAt, (std::set<std::pair<int, int>>{{c.x, c.z}}));
}

// Anchors that are not numbers or lie beyond 3.0e7 do nothing at all.
TEST(ChunkManagerConcurrent, IgnoredAnchorsChangeNothing)
{
    BlockRegistry::init();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<glm::vec3> bad[] = {
        {},
        {{nan, 64, 0}},
        {{0, 64, inf}},
        {{3.1e7f, 64, 0}},
        {{0, 64, -3.1e7f}, {-inf, 0, 0}},
    };
    for (const std::vector<glm::vec3>& positions : bad) {
        World world;
        ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
        stitchedChunk(world, {500, 500});
        cm.update(positions, 2, 4, true);
        EXPECT_EQ(world.loadedCount(), 1u);
        EXPECT_FALSE(cm.busy());
        EXPECT_TRUE(cm.drainRemovals(10).empty());
    }
}

// Anchors in one chunk merge with the larger radius; a 33rd chunk is ignored.
TEST(ChunkManagerConcurrent, MergesAnchorsPerChunkAndIgnoresThe33rd)
{
    BlockRegistry::init();
    World world;
    ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
    std::vector<ChunkManager::StreamAnchor> anchors;
    // Two anchors in chunk (0, 0): radius 0 and 3 keep chunks 5 away.
    anchors.push_back({{1.0f, 64, 1.0f}, 0, true});
    anchors.push_back({{15.0f, 64, 15.0f}, 3, true});
    // 32 more chunks far apart; only the first 31 fit.
    for (int i = 1; i <= 32; ++i)
        anchors.push_back({chunkCentre({i * 100, 0}), 0, false});
    stitchedChunk(world, {5, 0});
    stitchedChunk(world, {31 * 100 + 2, 0});
    stitchedChunk(world, {32 * 100 + 2, 0});
    cm.updateAnchors(anchors, 1);
    EXPECT_NE(world.getChunk({5, 0}), nullptr);
    EXPECT_NE(world.getChunk({31 * 100 + 2, 0}), nullptr);
    EXPECT_EQ(world.getChunk({32 * 100 + 2, 0}), nullptr);
}

// Remote players' anchors generate and stitch but never mesh, until an anchor
// that wants meshes covers the same chunks.
TEST(ChunkManagerConcurrent, AnchorWithoutMeshesOnlyGenerates)
{
    BlockRegistry::init();
    World world;
    ChunkManager cm(world, 9, GenMode::Superflat, 2, SuperflatConfig{});
    int ready = 0;
    cm.onChunkReady = [&](Chunk&) { ++ready; };
    size_t meshes = 0;
    auto count = [&] { meshes += cm.drainMeshResults(64).size(); };
    ASSERT_TRUE(settle(cm, one({3, 3}, 1, false), 8, count));
    EXPECT_EQ(ready, 25);
    EXPECT_EQ(meshes, 0u);
    for (const ChunkPos& p : world.loadedKeys())
        EXPECT_EQ(world.getChunk(p)->state(), Chunk::State::Stitched);
    ASSERT_TRUE(settle(cm, one({3, 3}, 1, true), 8, count));
    EXPECT_EQ(meshes, 9u);
    EXPECT_EQ(ready, 25);
}

// A long stitch queue gives up at least a 64th of itself, closest first, and
// the first chunk even when it is over the time budget.
TEST(ChunkManagerConcurrent, StitchTakesTheClosestSixtyFourth)
{
    BlockRegistry::init();
    World world;
    ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
    std::deque<ChunkPos>& q = Access::stitchQueue(cm);
    // Unloaded positions 2 to 1001 chunks from the anchor: stitching them is
    // a no-op, only the selection shows.
    for (int i = 0; i < 1000; ++i)
        q.push_back({1001 - i, 7});
    cm.updateAnchors(one({0, 7}, 0), 1);
    // The update also started generation around the anchor (|x| <= 1), whose
    // jobs append to the queue: read it once they are done.
    for (int i = 0; i < 200000 && !Access::jobsIdle(cm); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_TRUE(Access::jobsIdle(cm));
    std::set<int> left;
    for (const ChunkPos& p : q) {
        if (p.z == 7 && p.x >= 2)
            left.insert(p.x);
    }
    EXPECT_GE(left.size(), 985u);
    EXPECT_LE(left.size(), 999u);
    // Whatever was taken came from the 15 closest (x 2 to 16).
    for (int x = 17; x <= 1001; ++x)
        EXPECT_EQ(left.count(x), 1u) << x;
    EXPECT_EQ(left.count(2), 0u) << "the closest entry is always stitched";
}

// drainMeshResults bounds its scan and drops results of chunks no longer loaded.
TEST(ChunkManagerConcurrent, DrainLooksAtBoundedResults)
{
    BlockRegistry::init();
    World world;
    ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
    std::vector<MeshResult>& results = Access::results(cm);
    for (int i = 0; i < 100; ++i)
        results.push_back(MeshResult{{i, 0}, MeshData{}, static_cast<uint64_t>(i + 1), {}});
    EXPECT_TRUE(cm.drainMeshResults(0).empty());
    EXPECT_EQ(results.size(), 100u);
    EXPECT_TRUE(cm.drainMeshResults(8).empty());
    EXPECT_EQ(results.size(), 36u);
    EXPECT_TRUE(cm.busy());

    auto live = stitchedChunk(world, {0, 5});
    results.push_back(MeshResult{{0, 5}, MeshData{}, 200, live});
    std::vector<MeshResult> out = cm.drainMeshResults(1000);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pos, (ChunkPos{0, 5}));
    EXPECT_FALSE(cm.busy());
}

// A generation job that finds no anchor near its chunk only releases it.
TEST(ChunkManagerConcurrent, GenerationWithoutAnchorsDropsItsChunk)
{
    BlockRegistry::init();
    World world;
    ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
    cm.scheduleGen({40, 40});
    for (int i = 0; i < 20000 && cm.busy(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_FALSE(cm.busy());
    EXPECT_EQ(world.loadedCount(), 0u);
    EXPECT_NE(cm.meshDiag({40, 40}, {0, 0, 0}, 2).find("pendGen=0"), std::string::npos);
}

// Chunks loaded from an older save are migrated and marked for saving again;
// chunks that need nothing are not dirty.
TEST(ChunkManagerConcurrent, LoadedChunksAreMigratedAndMarked)
{
    BlockRegistry::init();
    TempDir dir;
    {
        RegionManager writer(dir.path.string());
        Chunk old(ChunkPos{0, 0});
        old.setBlock(3, 40, 3, BlockId::CornGuardSpawner);
        old.setBlock(3, 41, 3, BlockId::Stone);
        old.compact();
        writer.saveChunk(old);
        Chunk plain(ChunkPos{1, 0});
        plain.setBlock(4, 40, 4, BlockId::Stone);
        plain.compact();
        writer.saveChunk(plain);
        ASSERT_TRUE(writer.flushAndWait());
    }
    World world;
    RegionManager regions(dir.path.string());
    ChunkManager cm(world, 1, GenMode::Overworld, 2, SuperflatConfig{});
    cm.regions = &regions;
    // Radius 0: the 3 x 3 around chunk (0, 0); the rest are generated.
    ASSERT_TRUE(settle(cm, one({0, 0}, 0)));
    const std::shared_ptr<Chunk> migrated = world.getChunk({0, 0});
    const std::shared_ptr<Chunk> plain = world.getChunk({1, 0});
    ASSERT_TRUE(migrated && plain);
    EXPECT_EQ(migrated->getBlock(3, 40, 3), BlockId::MobSpawner);
    EXPECT_TRUE(migrated->dirty());
    EXPECT_TRUE(migrated->hasAuthoritativeData());
    EXPECT_EQ(plain->getBlock(4, 40, 4), BlockId::Stone);
    EXPECT_FALSE(plain->dirty());
}

// suspend unloads everything, saving dirty chunks into the region cache.
TEST(ChunkManagerConcurrent, SuspendUnloadsAndSavesDirtyChunks)
{
    BlockRegistry::init();
    TempDir dir;
    World world;
    RegionManager regions(dir.path.string());
    ChunkManager cm(world, 3, GenMode::Superflat, 2, SuperflatConfig{});
    cm.regions = &regions;
    ASSERT_TRUE(settle(cm, one({0, 0}, 1)));
    world.setBlock(8, 100, 8, BlockId::Lumenite);
    const size_t loaded = world.loadedCount();
    cm.drainRemovals(1 << 20);

    cm.suspend();
    EXPECT_EQ(world.loadedCount(), 0u);
    EXPECT_EQ(cm.drainRemovals(1 << 20).size(), loaded);
    Chunk back(ChunkPos{0, 0});
    ASSERT_TRUE(regions.loadChunk(back.pos(), back));
    EXPECT_EQ(back.getBlock(8, 100, 8), BlockId::Lumenite);

    // The next update streams again, from the saved chunk.
    ASSERT_TRUE(settle(cm, one({0, 0}, 1)));
    EXPECT_EQ(world.getBlock(8, 100, 8), BlockId::Lumenite);
}

// An edit of a chunk the generator has not reached yet (a /fill over far
// ground, a guest's block, a blast's edge) writes into a placeholder; what it
// wrote, air and states included, is laid over the land made there, whichever
// way that land comes: generated near an anchor, made beyond every anchor, made
// by a save or a suspension that cannot wait, read back from an earlier save.
TEST(ChunkManagerConcurrent, EditsAheadOfTheGeneratorAreLaidOverTheLand)
{
    BlockRegistry::init();
    enum class Way { Streamed, LeftBehind, Saved, Suspended };
    struct Case {
        const char* name;
        Way way;
        ChunkPos chunk;
        bool savedBefore; // the chunk has a stored copy, with a block of its own
    };
    const Case cases[] = {
        {"generated near the anchor", Way::Streamed, {1, -1}, false},
        {"read back near the anchor", Way::Streamed, {1, -1}, true},
        {"beyond every anchor", Way::LeftBehind, {40, 0}, false},
        {"beyond every anchor, read back", Way::LeftBehind, {40, 0}, true},
        {"saved before the land is made", Way::Saved, {40, 0}, false},
        {"saved before a stored copy is read", Way::Saved, {40, 0}, true},
        {"suspended before the land is made", Way::Suspended, {40, 0}, false},
    };
    // Superflat land: bedrock at y 0, dirt at 1..3, grass at 4. A row of glass
    // along the chunk's edge, a dug cell, a state alone, a pool of water.
    const glm::ivec3 sky{0, 100, 0}, dug{4, 2, 4}, stated{5, 4, 5}, pool{7, 4, 7}, own{9, 50, 9};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        RegionManager regions(dir.path.string());
        const uint32_t seed = 11;
        if (k.savedBefore) {
            WorldGen gen(seed, GenMode::Superflat, SuperflatConfig{});
            Chunk stored(k.chunk);
            gen.generateChunk(stored);
            stored.setBlock(own.x, own.y, own.z, BlockId::Lumenite);
            regions.saveChunk(stored);
            ASSERT_TRUE(regions.flushAndWait());
        }
        World world;
        ChunkManager cm(world, seed, GenMode::Superflat, 2, SuperflatConfig{});
        cm.regions = &regions;
        if (k.way != Way::Streamed) {
            ASSERT_TRUE(settle(cm, one({0, 0}, 1)));
        }
        const int x0 = k.chunk.x * 16, z0 = k.chunk.z * 16;
        for (int x = 0; x < 16; ++x)
            world.setBlock(x0 + x, sky.y, z0 + sky.z, BlockId::Glass);
        world.setBlock(x0 + dug.x, dug.y, z0 + dug.z, BlockId::Air);
        world.setBlock(x0 + pool.x, pool.y, z0 + pool.z, BlockId::Water);
        world.setBlockState(x0 + stated.x, stated.y, z0 + stated.z, 3);
        ASSERT_EQ(world.getChunk(k.chunk)->state(), Chunk::State::Empty);

        switch (k.way) {
        case Way::Streamed:
        case Way::LeftBehind: ASSERT_TRUE(settle(cm, one({0, 0}, 1))); break;
        case Way::Saved: cm.saveDirty(); break;
        case Way::Suspended: cm.suspend(); break;
        }
        if (k.way == Way::Streamed) {
            EXPECT_EQ(world.getBlock(x0 + sky.x, sky.y, z0 + sky.z), BlockId::Glass);
            EXPECT_EQ(world.getBlock(x0 + dug.x, dug.y, z0 + dug.z), BlockId::Air);
            EXPECT_EQ(world.getBlock(x0 + 8, 4, z0 + 8), BlockId::Grass) << "the land is there";
            const std::vector<glm::ivec3> seeds = world.getChunk(k.chunk)->takeFluidSeeds();
            EXPECT_NE(std::find(seeds.begin(), seeds.end(), glm::ivec3(x0 + pool.x, pool.y, z0 + pool.z)), seeds.end())
                << "the water flows once its chunk is ready";
        }
        if (k.way == Way::LeftBehind) {
            EXPECT_EQ(world.getChunk(k.chunk), nullptr) << "unloaded once its land was made and saved";
        }
        cm.saveDirty();
        ASSERT_TRUE(regions.flushAndWait());

        RegionManager reread(dir.path.string());
        Chunk back(k.chunk);
        ASSERT_TRUE(reread.loadChunk(back.pos(), back));
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(back.getBlock(x, sky.y, sky.z), BlockId::Glass) << "x " << x;
        EXPECT_EQ(back.getBlock(pool.x, pool.y, pool.z), BlockId::Water);
        EXPECT_EQ(back.getBlock(dug.x, dug.y, dug.z), BlockId::Air);
        EXPECT_EQ(back.getBlock(dug.x, dug.y - 1, dug.z), BlockId::Dirt);
        EXPECT_EQ(back.getBlock(stated.x, stated.y, stated.z), BlockId::Grass);
        EXPECT_EQ(back.getBlockState(stated.x, stated.y, stated.z), 3);
        EXPECT_EQ(back.getBlock(8, 0, 8), BlockId::Bedrock);
        EXPECT_EQ(back.getBlock(8, 4, 8), BlockId::Grass);
        EXPECT_EQ(back.getBlock(own.x, own.y, own.z), k.savedBefore ? BlockId::Lumenite : BlockId::Air);
    }
}

// A stale stitch entry whose chunk was unloaded and then stood in for by an
// edit's placeholder leaves the placeholder to the generator: no Stitched
// mark, no ready hook, none of its default light in the neighbours.
TEST(ChunkManagerConcurrent, StaleStitchEntryLeavesAPlaceholderToTheGenerator)
{
    BlockRegistry::init();
    World world;
    for (int z = -2; z <= 2; ++z) {
        for (int x = -2; x <= 2; ++x) {
            if (x == 0 && z == 0)
                continue;
            auto c = stitchedChunk(world, {x, z});
            for (int y = 0; y <= 100; ++y)
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx)
                        c->setBlock(lx, y, lz, BlockId::Stone);
            c->setBlock(0, 50, 8, BlockId::Air); // a cave cell on the west border
            Lighting::computeChunk(*c);
        }
    }
    world.setBlock(8, 200, 8, BlockId::Glass);
    const std::shared_ptr<Chunk> placeholder = world.getChunk({0, 0});
    ASSERT_EQ(placeholder->state(), Chunk::State::Empty);

    ChunkManager cm(world, 5, GenMode::Superflat, 1, SuperflatConfig{});
    int ready = 0;
    cm.onChunkReady = [&](Chunk& c) {
        if (&c == placeholder.get())
            ++ready;
    };
    Access::stitchQueue(cm).push_back({0, 0});
    cm.updateAnchors(one({0, 0}, 1), 8);
    EXPECT_EQ(placeholder->state(), Chunk::State::Empty);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(world.getSky(16, 50, 8), 0);

    ASSERT_TRUE(settle(cm, one({0, 0}, 1)));
    const std::shared_ptr<Chunk> healed = world.getChunk({0, 0});
    ASSERT_TRUE(healed);
    EXPECT_NE(healed, placeholder);
    EXPECT_EQ(healed->state(), Chunk::State::Stitched);
}

// The ready hook hears of each stitched chunk object once: also of one that a
// region relight made Stitched before its turn, never twice of one chunk.
TEST(ChunkManagerConcurrent, ReadyHookOncePerChunk)
{
    BlockRegistry::init();
    World world;
    for (int z = -2; z <= 2; ++z) {
        for (int x = -2; x <= 2; ++x) {
            if (x != 0 || z != 0)
                Lighting::computeChunk(*stitchedChunk(world, {x, z}));
        }
    }
    auto fresh = std::make_shared<Chunk>(ChunkPos{0, 0});
    Lighting::computeChunk(*fresh);
    fresh->setState(Chunk::State::Generated);
    world.insertGeneratedChunk(fresh);
    Lighting::computeRegion(world, {0, 0}, 1);
    ASSERT_EQ(fresh->state(), Chunk::State::Stitched);

    ChunkManager cm(world, 5, GenMode::Superflat, 1, SuperflatConfig{});
    std::vector<const Chunk*> told;
    cm.onChunkReady = [&](Chunk& c) { told.push_back(&c); };
    Access::stitchQueue(cm).push_back({0, 0});
    cm.updateAnchors(one({0, 0}, 1), 8);
    EXPECT_EQ(told, (std::vector<const Chunk*>{fresh.get()}));
    Access::stitchQueue(cm).push_back({0, 0});
    cm.updateAnchors(one({0, 0}, 1), 8);
    EXPECT_EQ(told.size(), 1u);
}

// Fluid-only remeshes wait for their interval; a full remesh does not.
TEST(ChunkManagerConcurrent, FluidRemeshIsThrottledFullRemeshIsNot)
{
    BlockRegistry::init();
    World world;
    for (int z = -2; z <= 2; ++z) {
        for (int x = -2; x <= 2; ++x)
            stitchedChunk(world, {x, z});
    }
    ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
    ASSERT_TRUE(settle(cm, one({0, 0}, 1)));
    const std::shared_ptr<Chunk> c = world.getChunk({1, 0});
    c->setLastMeshTime(1e300); // meshed "just now", as far as any clock goes
    c->requestFluidRemesh();
    ASSERT_TRUE(c->fluidMeshOnly());
    cm.markRemesh({0, 2}); // wakes the scheduler; (0, 2) lies outside the mesh radius
    for (int i = 0; i < 5; ++i)
        cm.update(chunkCentre({0, 0}), 1, 1);
    EXPECT_TRUE(c->meshDirty());
    EXPECT_TRUE(c->fluidMeshOnly());

    cm.markRemesh({1, 0});
    bool delivered = false;
    for (int i = 0; i < 20000 && !delivered; ++i) {
        cm.update(chunkCentre({0, 0}), 1, 1);
        for (const MeshResult& r : cm.drainMeshResults(8))
            delivered = delivered || r.pos == ChunkPos{1, 0};
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_TRUE(delivered);
    EXPECT_FALSE(c->meshDirty());
}

} // namespace
} // namespace tevak2
