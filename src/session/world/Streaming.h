#pragma once

// Chunk streaming of every loaded dimension each frame, the weather and the
// machine ticks; the warm-up that streams a place fully before a capture; and
// the chunk coverage counts that the run reports read.

#include "render/ChunkArena.h"
#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tevak2 {

class ChunkManager;
class Dimension;
struct ClientChunkBook;
struct Session;

// An open machine-management hub screen rebuilds its overview while its block stands.
void rebuildOpenHub(Session& s);

// The story camera's target while a story scene plays and dim is the
// overworld, where its scenes play; nothing otherwise. Both the streaming
// anchors and a client's chunk requests follow it.
std::optional<glm::vec3> storySceneCentre(const Session& s, DimId dim);

// The next ruin cell of the story town's endings whose chunk is not ready yet:
// the overworld streams the chunks within kRuinLoadRadius of it, except on a
// client (its host clears the ruins). Nothing while the queue is empty.
inline constexpr int32_t kRuinLoadRadius = 2;
std::optional<glm::vec3> ruinLoadCentre(const std::vector<glm::ivec3>& ruinCells, bool client, DimId dim);

// The order in which dimensions with extra anchors take their turns: by id, then instance.
bool streamAnchorOrder(const Dimension* a, const Dimension* b);

// Chunks that unloaded leave the client's received, pristine and requested
// sets, so that they are asked for again.
void forgetUnloadedChunks(ClientChunkBook& book, const std::vector<ChunkPos>& unloaded);

// Chunks in the square of (2r + 1)^2 columns around a chunk.
struct ChunkCoverage {
    int32_t lit = 0;         // stitched with their neighbours' light
    int32_t holes = 0;       // lit but without an uploaded mesh
    int32_t ungenerated = 0; // missing, or not generated yet
    int32_t total = 0;
};
ChunkCoverage chunkCoverage(const Dimension& d, ChunkPos centre, int32_t radius);

// The streaming stretch of the world step: relight, anchors, far terrain, mesh
// upload of the active dimension; suspension of the others; weather; machines.
void streamDimensions(Session& s);

// Fixed-rate machine ticks (0.05 s each): the clock gains dt, capped at four
// ticks per simulation sub-step (at least one sub-step); the ticks due are taken
// from it and the remainder stays.
int machineTicksDue(float& clock, float dt, int subSteps);

// The frame's mesh upload: `budget` meshes as the frame rate allows, then more
// while the finished meshes wait and less than sliceSeconds has passed. A slow
// renderer (a few frames a second) otherwise uploads far fewer meshes per
// second than a moving player needs, and the backlog, drained oldest first,
// leaves the nearest chunks without meshes. Returns the chunks that unloaded.
std::vector<ChunkPos> uploadFinishedMeshes(ChunkArena& arena, ChunkManager& cm, ChunkRenderMap& renders, int budget,
                          double sliceSeconds);

// How long the mesh upload may go on past its frame-rate budget: 4 % of the
// last frame, between 1 and 6 ms.
double uploadSliceSeconds(double frameDelta);

// Chunks stitched at least per frame: 2 per 60th of a second of frame time, at most 48.
int stitchBudgetFor(double frameDelta);

// The next value of a frame's xorshift generator (state never 0).
uint32_t nextXorshift(uint32_t& state);

// One streaming step of the active dimension around pos alone, with its meshes
// uploaded (the local loading screen).
void streamAround(Session& s, const glm::vec3& pos, int32_t radius);

} // namespace tevak2
