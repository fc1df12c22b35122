// The world save at shutdown: a streamed overworld with 100 changed chunks
// writes them to its region files (queued and flushed) and then the level file.

#include "block/BlockRegistry.h"
#include "world/ChunkManager.h"
#include "world/Dimension.h"
#include "world/LevelData.h"
#include "world/LevelFile.h"
#include "world/RegionManager.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace tevak2;

namespace {

// Streams the area around the anchor first, then repeats an untimed edit pass followed by a timed
// save. The save order is fixed: saveDirty() hands over the changed chunks, flushAndWait() waits
// for the region work, and the level file comes last. The process id in the folder name keeps
// parallel runs apart.
void BM_ShutdownSave100DirtyChunks(benchmark::State& state)
{
    BlockRegistry::init();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tevak2_bench_save." + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Dimension d(DimId::Overworld, 1337, folder.string(), true, GenMode::Overworld, SuperflatConfig{});
    const glm::vec3 anchor(8.0f, 80.0f, 8.0f);
    // Radius 5 streams 11 x 11 = 121 chunks; wait until they are all in.
    for (int i = 0; i < 20000 && d.world.loadedCount() < 121; ++i) {
        // The attempt limit ends the wait even if chunks are still absent; the loaded counter
        // reports how many were there.
        d.cm->update({anchor}, 5, 16, false);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    LevelData level;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int changed = 0;
        // Changes one block per chunk: nine rows of 11 give 99, and the tenth row adds one.
        // Alternating dirt and stone makes each round a real change, since rewriting the same
        // block would alter nothing.
        for (int cz = -5; cz <= 5 && changed < 100; ++cz)
            for (int cx = -5; cx <= 5 && changed < 100; ++cx, ++changed)
                d.world.setBlock(cx * 16 + 3, 120, cz * 16 + 3, round % 2 ? BlockId::Stone : BlockId::Dirt);
        ++round;
        state.ResumeTiming();
        d.cm->saveDirty();
        d.regions->flushAndWait();
        benchmark::DoNotOptimize(saveLevel((folder / "level.dat").string(), level));
    }
    state.counters["loaded"] = static_cast<double>(d.world.loadedCount());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ShutdownSave100DirtyChunks)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
