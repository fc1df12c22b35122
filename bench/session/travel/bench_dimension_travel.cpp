// One dimension travel from the overworld to the Inferno with its warm-up (the
// travel plan: three chunks around the landing, streamed, lit and meshed), the
// landing search and the return warp, at a spot never generated before.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "session/world/DimensionRenders.h"
#include "session/travel/TravelScreen.h"
#include "session/world/LandingWarmup.h"
#include "entity/Player.h"
#include "render/rhi/ArenaTestDevice.h"
#include "server/WorldEvents.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace tevak2;

namespace {

// Times a single trip to the Inferno per iteration, on a world built afresh each time. The table
// creates dimensions and its wire callback gives them their chunk renders; the warmUp callback is
// how travelToDimension gets the chunks around the landing ready before it returns. Set-up stays
// outside the figure because the clock is read by hand around the travel call and handed to the
// library.
void BM_TravelToInfernoWithWarmUp(benchmark::State& state)
{
    BlockRegistry::init();
    ItemRegistry::init();
    rhi::ArenaTestDevice device;
    int spot = 0;
    for (auto _ : state) {
        ChunkArena arena(&device); // outlives the dimensions' meshes
        std::array<std::unique_ptr<Dimension>, kDimCount> slots;
        DimensionRuns runs;
        LevelData level;
        SuperflatConfig flat;
        DimensionTable table{slots, runs, level, 1337u, "", GenMode::Overworld, flat, DimId::Overworld, false, {}, {}};
        table.wire = [&](DimId d) { ensureChunkRenders(*slots[static_cast<size_t>(d)]); };
        getOrCreateDimension(table, DimId::Overworld, false);
        DimId active = DimId::Overworld;
        Player player;
        WorldEvents events;
        TravelState travel;
        DimensionTravelRefs refs{table, active, level, player, nullptr, events, travel};
        // Looks the dimension up when the callback runs rather than capturing one here, because
        // the trip changes which dimension is current.
        refs.warmUp = [&](const glm::vec3& pos) {
            Dimension* d = currentDimension(table);
            WarmUpTarget t{*d->cm, d->world, arena, ensureChunkRenders(*d), nullptr, nullptr, 8, true, {}, {}, {},
                           nullptr, {}};
            return warmUpChunksAt(t, warmUpPlan(false, false, 8, 12, travel.status.travelling), pos);
        };
        // Steps 4096 blocks (256 chunks) per iteration: x is 24096.5 on the first, 28192.5 on the
        // second. The half keeps the position in the middle of a block.
        const glm::vec3 pos(20000.5f + 4096.0f * static_cast<float>(++spot), 90.0f, -30000.5f);
        player.pos = pos;
        const auto t0 = std::chrono::steady_clock::now();
        const bool moved = travelToDimension(refs, DimId::Inferno, pos, false, JadeTravel::Cause::Ordinary, false);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!moved)
            state.SkipWithError(events.pending.empty() ? "refused" : events.pending.back().text.c_str());
        // Locals are destroyed in reverse order, so without this the dimensions would outlive the
        // level and runs declared after them.
        for (auto& s : slots)
            s.reset();
    }
}

} // namespace

BENCHMARK(BM_TravelToInfernoWithWarmUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
