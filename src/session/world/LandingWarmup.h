#pragma once

// The landing warm-up: before the player is placed after a travel, a respawn or a
// teleport, the current dimension's chunks around the spot are streamed, lit and
// meshed in a tight loop on the main thread, with a pass limit so that a stream
// that never settles cannot hang the game.

#include "render/ChunkArena.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class ChunkManager;
class FarTerrain;
class World;
class WorldGen;
struct Session;

enum class WarmUpMode : uint8_t { Full, Travel, Plain };

struct WarmUpPlan {
    WarmUpMode mode = WarmUpMode::Plain;
    int32_t radius = 8;       // chunks
    int32_t streamBudget = 8; // per pass
    int32_t uploadBudget = 64;
    int32_t passLimit = 4000;
};

// Full: a benchmark, or a capture beyond the full-renderer cap; travel: while
// travelling; plain: otherwise.
WarmUpPlan warmUpPlan(bool benchmark, bool capture, int32_t renderDistance, int32_t fullRenderCap, bool travelling);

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
    // Draws the travel screen at a progress 0..1 with a status line.
    std::function<void(float progress, const char* status)> drawTravelScreen;
    std::function<bool()> shouldClose;
    std::function<void()> recoverInput; // drops keys and clicks queued during the stall
    bool* benchWarmupComplete = nullptr; // cleared when a benchmark's warm-up stops early
};

// Streams until the chunk manager (and in the full mode the far terrain) is idle,
// from the tenth pass on, or the pass limit runs out (a warning). True when idle.
bool warmUpChunksAt(WarmUpTarget& target, const WarmUpPlan& plan, const glm::vec3& pos);

// The session's warm-up of the current dimension around pos.
bool warmUpChunksAt(Session& s, const glm::vec3& pos);

} // namespace tevak2
