#pragma once

// The client's landing warm-up: the world's (server/LandingWarmup.h) with the
// current dimension's meshes uploaded, the far terrain built and the travel
// screen drawn each pass.

#include "render/ChunkArena.h"
#include "server/LandingWarmup.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class ChunkManager;
class FarTerrain;
class World;
class WorldGen;
struct ClientWorldRefs;

// What one warm-up drives. The far terrain and the callbacks are optional.
struct WarmUpTarget {
    ChunkManager& chunks;
    World& world;
    ChunkArena& arena;
    ChunkRenderMap& renders;
    FarTerrain* farTerrain = nullptr; // built in the full mode
    const WorldGen* generator = nullptr;
    int32_t renderDistance = 8;
    bool travelling = false;
    // Draws the travel screen at a progress 0..1 with a status line; false when
    // nothing was drawn (start-up not done, a capture without the travel preview).
    std::function<bool(float progress, const char* status)> drawTravelScreen;
    std::function<bool()> shouldClose;
    std::function<void()> recoverInput; // drops keys and clicks queued during the stall
    bool* benchWarmupComplete = nullptr; // cleared when a benchmark's warm-up stops early
    std::function<void()> eachPass;      // run once a pass (a joining client's network step)
};

// Streams until the chunk manager (and in the full mode the far terrain) is idle,
// from the tenth pass on, or the pass limit runs out (a warning). True when idle.
bool warmUpChunksAt(WarmUpTarget& target, const WarmUpPlan& plan, const glm::vec3& pos);

// The warm-up of the current dimension around pos; eachPass, when set, runs
// once a pass.
bool warmUpChunksAt(ClientWorldRefs& s, const glm::vec3& pos, std::function<void()> eachPass = {});

} // namespace tevak2
