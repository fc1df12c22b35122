#pragma once

// The world's half of the landing warm-up: before the player is placed after a
// travel, a respawn or a teleport, the chunks around the spot are streamed and
// lit in a tight loop on the main thread, with a pass limit so that a stream
// that never settles cannot hang the game. What the client does each pass
// (meshes, far terrain, the travel screen) goes through WarmUpView.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tevak2 {

class ChunkManager;
class World;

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

// What a pass of the client's did after the stream.
struct WarmUpPass {
    bool stop = false;  // the window is closing: no more passes
    bool paced = false; // a screen was drawn, which took the pass's pause
};

// The client's work of each pass; a dedicated host leaves them empty (then the
// finished meshes are dropped each pass).
struct WarmUpView {
    std::function<WarmUpPass()> pass;  // after each pass's stream
    std::function<bool()> busy;        // its own loading goes on (the far terrain)
    std::function<size_t()> meshCount; // for the warning of a warm-up that stopped early
};

// Streams until the chunk manager (and the view) is idle, from the tenth pass
// on, or the pass limit runs out (a warning). True when idle.
bool warmUpChunksAround(ChunkManager& chunks, const World& world, const WarmUpPlan& plan, const glm::vec3& pos,
                        const WarmUpView& view);

} // namespace tevak2
