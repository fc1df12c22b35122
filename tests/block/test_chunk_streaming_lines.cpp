// The chunk streamer's report line for a chunk that does not show, and the
// hand-over of unloaded chunks: both read only the manager's own tables, so
// they are checked here with no job ever scheduled.

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tevak2::streaminglines {
namespace {

void placeChunk(World& w, ChunkPos p, Chunk::State s)
{
    auto c = std::make_shared<Chunk>(p);
    c->setState(s);
    c->setMeshDirty(false);
    w.insertChunk(c);
}

// A change detector: the output is held against the kept record, not a rule.
TEST(ChunkStreamingLines, TheMeshReportForEachViewerNeighbourhoodAndPoolSizeRecord)
{
    BlockRegistry::init();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::ostringstream os;
    for (uint32_t threads : {1u, 3u}) {
        World world;
        ChunkManager cm(world, 1, GenMode::Superflat, threads, SuperflatConfig{});
        // A full ring round (0,0) with the lowest state at one corner, and a
        // ring round (5,-3) whose lowest is a chunk that is not there.
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                placeChunk(world, {dx, dz}, Chunk::State::Stitched);
        placeChunk(world, {1, 1}, Chunk::State::Generated);
        placeChunk(world, {-1, 1}, Chunk::State::Generating);
        placeChunk(world, {5, -3}, Chunk::State::Stitched);
        placeChunk(world, {4, -3}, Chunk::State::Generated);
        const struct {
            ChunkPos pos;
            glm::vec3 viewer;
            int radius;
        } cases[] = {
            {{0, 0}, {8.0f, 80.0f, 8.0f}, 0},
            {{0, 0}, {-0.5f, 80.0f, 15.99f}, 0},
            {{0, 0}, {-0.5f, 80.0f, 16.0f}, 1},
            {{5, -3}, {8.0f, 80.0f, 8.0f}, 4},
            {{5, -3}, {8.0f, 80.0f, 8.0f}, 5},
            {{5, -3}, {8.0f, 80.0f, 8.0f}, 6},
            {{5, -3}, {95.0f, 80.0f, -40.0f}, 0},
            {{5, -3}, {kNaN, 80.0f, kInf}, 5},
            {{5, -3}, {-1.0e12f, 80.0f, 1.0e12f}, 2},
            {{-7, 9}, {-112.0f, 0.0f, 159.0f}, 0},
        };
        for (const auto& c : cases)
            os << threads << ": " << cm.meshDiag(c.pos, c.viewer, c.radius) << "\n";
        // A finished mesh waiting for the main thread is named on its own chunk's line only.
        ASSERT_TRUE(cm.scheduleMesh({0, 0}, false));
        for (int i = 0; i < 20000 && (cm.waitingResults() == 0 || cm.meshDiag({0, 0}, {}, 0).find(" inMesh=0/") == std::string::npos);
             ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        for (ChunkPos p : {ChunkPos{0, 0}, ChunkPos{5, -3}})
            os << threads << " waiting: " << cm.meshDiag(p, {8.0f, 80.0f, 8.0f}, 2) << "\n";
        EXPECT_EQ(cm.drainMeshResults(4).size(), 1u);
    }
    testsupport::expectMatchesRecord("chunk_mesh_reports", os.str());
}

TEST(ChunkStreamingLines, SuspendedChunksAreHandedOverInBoundedBatches)
{
    BlockRegistry::init();
    World world;
    ChunkManager cm(world, 1, GenMode::Superflat, 1, SuperflatConfig{});
    std::set<std::pair<int, int>> placed;
    for (int i = 0; i < 5; ++i) {
        placeChunk(world, {i, -i}, Chunk::State::Stitched);
        placed.insert({i, -i});
    }
    EXPECT_FALSE(cm.busy());
    EXPECT_TRUE(cm.drainRemovals(10).empty());
    cm.suspend();
    EXPECT_EQ(world.loadedCount(), 0u);
    EXPECT_FALSE(cm.busy());
    std::set<std::pair<int, int>> handed;
    const std::pair<int, size_t> batches[] = {{-3, 0}, {0, 0}, {2, 2}, {1, 1}, {std::numeric_limits<int>::max(), 2}, {4, 0}};
    for (const auto& [max, expected] : batches) {
        const std::vector<ChunkPos> batch = cm.drainRemovals(max);
        EXPECT_EQ(batch.size(), expected) << max;
        for (const ChunkPos& p : batch)
            EXPECT_TRUE(handed.insert({p.x, p.z}).second) << "handed over twice: " << p.x << "," << p.z;
    }
    EXPECT_EQ(handed, placed);
}

} // namespace
} // namespace tevak2::streaminglines
