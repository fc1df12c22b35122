// The host's block edit and the chunk meshes: a mesh copied before the edit's
// light is repaired never reaches the screen.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "server/HostWorld.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/Lighting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

// A lit, stitched floor of stone (top at 64) over chunks -1..1 x -1..1.
void stoneFloor(World& w)
{
    for (int cz = -1; cz <= 1; ++cz) {
        for (int cx = -1; cx <= 1; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            for (int y = 60; y <= 64; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        chunk->setBlock(x, y, z, BlockId::Stone);
            Lighting::computeChunk(*chunk);
            chunk->setState(Chunk::State::Stitched);
            w.insertChunk(chunk);
        }
    }
}

// Waits for the given number of finished jobs and takes what is kept of them,
// then waits until the jobs are over: a job hands in its mesh before it lets go
// of its chunk, which may be scheduled again only then. The bound only keeps a
// broken worker from hanging the run.
std::vector<MeshResult> finishedMeshes(ChunkManager& cm, size_t jobs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cm.waitingResults() < jobs && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(cm.waitingResults(), jobs);
    std::vector<MeshResult> kept = cm.drainMeshResults(64);
    while (cm.busy() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(cm.busy());
    return kept;
}

} // namespace

// A mesh job already under way when the edit lands copied the chunk at some
// moment of the edit, perhaps with the new block beside its old light; its
// result is dropped, inside the chunk and across the edge it touches.
TEST(HostEdits, MeshesCopiedBeforeTheLightRepairAreDropped)
{
    BlockRegistry::init();
    Lighting::setIncremental(true);
    struct Case {
        glm::ivec3 cell;
        ChunkPos neighbour;
    };
    const Case cases[] = {{{5, 65, 5}, {0, 0}}, {{15, 65, 5}, {1, 0}}, {{3, 65, 0}, {0, -1}}};
    for (const Case& c : cases) {
        Dimension dim(DimId::Overworld, 7, "", false, GenMode::Superflat, SuperflatConfig{});
        stoneFloor(dim.world);
        ASSERT_TRUE(dim.cm->scheduleMesh({0, 0}, false));
        const bool edge = c.neighbour != ChunkPos{0, 0};
        if (edge) {
            ASSERT_TRUE(dim.cm->scheduleMesh(c.neighbour, false));
        }
        writeEdit(dim, c.cell.x, c.cell.y, c.cell.z, BlockId::Stone, 0, 0.0);
        for (const MeshResult& r : finishedMeshes(*dim.cm, edge ? 2 : 1))
            ADD_FAILURE() << "a mesh of chunk (" << r.pos.x << "," << r.pos.z << ") copied before the edit at x "
                          << c.cell.x << " z " << c.cell.z << " was kept";
        EXPECT_TRUE(dim.world.getChunk({0, 0})->meshDirty()) << "the edited chunk waits for a new mesh";
        EXPECT_TRUE(dim.world.getChunk(c.neighbour)->meshDirty());

        // A job asked for after the edit copies the repaired chunk, and is kept.
        ASSERT_TRUE(dim.cm->scheduleMesh({0, 0}, false));
        EXPECT_EQ(finishedMeshes(*dim.cm, 1).size(), 1u);
    }
}
