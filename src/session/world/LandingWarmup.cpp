/*
 * Prepares the chunks around a landing position before play goes on there. The session overload
 * gathers the current dimension, renderer, window and input into a WarmUpTarget; the other one
 * turns that into callbacks and hands them to warmUpChunksAround, which runs the passes. Each pass
 * uploads meshes, advances the far terrain, runs the caller's step and then draws the travel
 * screen.
 */
#include "session/world/LandingWarmup.h"

#include "session/world/DimensionRenders.h"
#include "dimension/Dimension.h"
#include "input/Input.h"
#include "platform/Window.h"
#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/world/ClientWorldRefs.h"
#include "render/FarTerrain.h"
#include "util/Log.h"
#include "settings/Settings.h"
#include "world/ChunkManager.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

int32_t chunkOf(float v)
{
    // Floors before shifting, because a plain cast rounds toward zero: -0.5 would land in block 0
    // and chunk 0 instead of block -1 and chunk -1.
    return static_cast<int32_t>(std::floor(v)) >> 4;
}

// The share of the landing square that already has a mesh.
float meshedShare(const ChunkRenderMap& renders, const glm::vec3& pos, int32_t r)
{
    const int32_t cx = chunkOf(pos.x), cz = chunkOf(pos.z);
    int32_t n = 0;
    for (int32_t z = cz - r; z <= cz + r; ++z)
        for (int32_t x = cx - r; x <= cx + r; ++x)
            n += renders.count(ChunkPos{x, z}) != 0 ? 1 : 0;
    // Radius 2 gives a 5 by 5 square, so 10 meshed chunks are a share of 0.4 and the travel screen
    // shows 0.12 + 0.8 * 0.4 = 0.44.
    const int32_t side = 2 * r + 1;
    return static_cast<float>(n) / static_cast<float>(side * side);
}

} // namespace

bool warmUpChunksAt(WarmUpTarget& t, const WarmUpPlan& plan, const glm::vec3& pos)
{
    const bool full = plan.mode == WarmUpMode::Full;
    // Stays null outside the full mode or without a generator, and the pass and busy callbacks
    // then skip the far terrain. The clearing below happens in every mode, so no terrain of the
    // place left behind remains.
    FarTerrain* far = full && t.generator != nullptr ? t.farTerrain : nullptr;
    if (t.farTerrain != nullptr)
        t.farTerrain->clear();
    WarmUpView view;
    // Captures the parameters by reference, so the view must not be kept beyond this call.
    view.pass = [&t, &plan, &pos, far] {
        syncMeshes(t.arena, t.chunks, t.renders, plan.uploadBudget);
        if (far != nullptr)
            far->update(*t.generator, pos, t.renderDistance);
        if (t.eachPass)
            t.eachPass();
        WarmUpPass pass;
        // Closing the window can stop the warm-up only while travelling with a screen; otherwise
        // the pass keeps its default result.
        if (t.travelling && t.drawTravelScreen) {
            // Only a screen that was presented took the pass's pause.
            pass.paced = t.drawTravelScreen(0.12f + 0.8f * meshedShare(t.renders, pos, plan.radius),
                                            "Preparing a safe landing...");
            pass.stop = t.shouldClose && t.shouldClose();
        }
        return pass;
    };
    view.busy = [far] { return far != nullptr && far->loading(); };
    view.meshCount = [&t] { return t.renders.size(); };
    const bool idle = warmUpChunksAround(t.chunks, t.world, plan, pos, view);
    // The flag is only ever cleared here, so its owner must set it beforehand.
    if (!idle && t.benchWarmupComplete != nullptr)
        *t.benchWarmupComplete = false;
    if (t.recoverInput)
        t.recoverInput();
    return idle;
}

bool warmUpChunksAt(ClientWorldRefs& s, const glm::vec3& pos, std::function<void()> eachPass)
{
    Dimension* d = currentDimension(s.world);
    // False also means there was nothing to warm up, either no current dimension or no mesh arena
    // yet.
    if (d == nullptr || s.arena == nullptr)
        return false;
    const bool benchmark = s.world.args.benchFrames > 0;
    const bool travelling = s.world.travel.status.travelling;
    // The options' distance: staging warms up before the session clamps it.
    const WarmUpPlan plan = warmUpPlan(benchmark, !s.world.args.screenshot.empty(), s.world.args.rd, Settings::fullRenderCap(),
                                       travelling);
    // Filled by position, so the order must follow the fields of WarmUpTarget; the references have
    // to be bound here, the optional parts are set below.
    WarmUpTarget t{*d->cm, d->world, *s.arena, ensureChunkRenders(*d), nullptr, nullptr, 8, false, {}, {}, {}, nullptr, {}};
    t.farTerrain = &s.farTerrain;
    t.generator = &d->generator();
    t.renderDistance = s.world.args.rd;
    t.travelling = travelling;
    // Travel installs its hooks before it warms up, so the screen is drawn through them.
    if (s.world.travelHooks.drawScreen)
        t.drawTravelScreen = [draw = s.world.travelHooks.drawScreen](float progress, const char* status) {
            return draw(progress, status);
        };
    std::optional<Window>* window = &s.window;
    Input* input = &s.input;
    // Looks at the optional window on each call; a missing window counts as not closing.
    t.shouldClose = [window] { return *window && (*window)->shouldClose(); };
    t.recoverInput = [input] { input->recoverAfterStall(); };
    if (benchmark)
        t.benchWarmupComplete = &s.frame.bench.warmupComplete;
    t.eachPass = std::move(eachPass);
    return warmUpChunksAt(t, plan, pos);
}

} // namespace tevak2
