/*
 * Chooses how hard to stream chunks around a landing spot, then runs that plan until the streaming
 * goes quiet. warmUpPlan depends on its arguments alone; warmUpChunksAround takes the radius,
 * stream budget and pass limit from the plan and does not read the upload budget. Each pass
 * updates the chunk manager first, then runs the view or drops the results, and only then tests
 * for idleness.
 */
#include "server/LandingWarmup.h"

#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/World.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace tevak2 {

namespace {

constexpr auto kPause = std::chrono::milliseconds(3);
constexpr int kMinPasses = 9; // done no earlier than the tenth pass

} // namespace

WarmUpPlan warmUpPlan(bool benchmark, bool capture, int32_t renderDistance, int32_t fullRenderCap, bool travelling)
{
    WarmUpPlan p;
    // A benchmark wins over travelling, which then only lowers the upload budget from 64 to 4. A
    // capture within the cap falls through to the cases below.
    if (benchmark || (capture && renderDistance > fullRenderCap)) {
        p.mode = WarmUpMode::Full;
        p.radius = std::min(renderDistance, fullRenderCap);
        p.streamBudget = 64;
        p.uploadBudget = travelling ? 4 : 64;
        p.passLimit = 12000;
    } else if (travelling) {
        p.mode = WarmUpMode::Travel;
        p.radius = std::min(renderDistance, 3);
        p.streamBudget = 1;
        p.uploadBudget = 4;
        p.passLimit = 1800;
    } else {
        p.mode = WarmUpMode::Plain;
        p.radius = std::min(renderDistance, 8);
        p.streamBudget = 8;
        p.uploadBudget = 64;
        p.passLimit = 4000;
    }
    return p;
}

bool warmUpChunksAround(ChunkManager& chunks, const World& world, const WarmUpPlan& plan, const glm::vec3& pos,
                        const WarmUpView& view)
{
    const auto viewBusy = [&view] { return view.busy && view.busy(); };
    for (int i = 0; i < plan.passLimit; ++i) {
        chunks.update(pos, plan.radius, plan.streamBudget);
        WarmUpPass pass;
        if (view.pass) {
            pass = view.pass();
        } else {
            // Nobody takes the meshes: they go at once rather than keep the stream busy.
            chunks.drainRemovals(std::numeric_limits<int>::max());
            chunks.drainMeshResults(std::numeric_limits<int>::max());
        }
        if (pass.stop)
            break;
        if (!chunks.busy() && i >= kMinPasses && !viewBusy())
            break;
        // A plain plan that never settles and is never paced sleeps at least 4000 * 3 ms = 12 s
        // before it gives up.
        if (!pass.paced)
            std::this_thread::sleep_for(kPause);
    }
    // Asked afresh because a stop or the pass limit also ends the loop: a stop with nothing left
    // to load still returns true.
    const bool busy = chunks.busy() || viewBusy();
    if (busy)
        logWarn("chunk warmup stopped before streaming completed (rd=%d loaded=%zu meshes=%zu)", plan.radius,
                world.loadedCount(), view.meshCount ? view.meshCount() : size_t{0});
    return !busy;
}

} // namespace tevak2
