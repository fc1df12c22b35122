// The world step on the world record alone, as a dedicated host runs it: no
// client view is hooked in, the chunks around the player still load and light,
// and the meshes nobody takes do not keep the streaming busy for ever.

#include "support/TempDir.h"

#include "server/DimensionTable.h"
#include "server/FluidStep.h"
#include "server/WorldSession.h"
#include "server/WorldStep.h"
#include "server/WorldStepFacts.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;

TEST(WorldStepAlone, StreamsAroundThePlayerWithoutAClientAndSettles)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_world_step_alone");
    auto w = std::make_unique<WorldSession>();
    w->worldFolder = dir.string();
    w->args.dedicated = true;
    Dimension* over = getOrCreateDimension(*w, DimId::Overworld, false);
    ASSERT_NE(over, nullptr);
    w->player.pos = glm::vec3(0.5f, 90.0f, 0.5f);
    const float startOfDay = w->weather.timeOfDay;

    WorldStepFacts f;
    f.renderDistance = 2;
    std::vector<AABB> holes;
    FluidRunStats stats;
    bool settled = false;
    for (int frame = 0; frame < 3000 && !settled; ++frame) {
        w->frameDelta = 1.0 / 60.0;
        w->stepLength = 1.0f / 60.0f;
        w->now += w->frameDelta;
        f.frameCounter = frame;
        ASSERT_EQ(stepWorld(*w, f, WorldStepView{}, holes, stats), over);
        settled = frame >= 10 && !over->cm->busy();
        if (!settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(settled) << "finished meshes that no view takes are dropped, not left waiting";
    const std::shared_ptr<Chunk> home = over->world.getChunk(ChunkPos{0, 0});
    ASSERT_NE(home, nullptr);
    EXPECT_GE(static_cast<int>(home->state()), static_cast<int>(Chunk::State::Stitched));
    EXPECT_EQ(over->cm->waitingResults(), 0u);
    EXPECT_NE(w->weather.timeOfDay, startOfDay) << "the weather moves on with the world";
    w.reset();
    std::filesystem::remove_all(dir);
}
