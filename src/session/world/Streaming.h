#pragma once

// The client's half of the world's chunk streaming (server/Streaming.h): the
// meshes, far terrain, rain splashes and the hub screen at their places in the
// pass; the loading screen's stream around a place; and the chunk coverage
// counts that the run reports read.

#include "render/ChunkArena.h"
#include "server/Streaming.h"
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
class InventoryScreen;
struct ClientChunkBook;
struct ClientWorldRefs;
struct DodivuvState;
struct StoryScene;

// An open machine-management hub screen rebuilds its overview while its block stands.
void rebuildOpenHub(InventoryScreen* screen, Dimension* d);

// The story camera's target while a story scene plays and dim is the
// overworld, where its scenes play; nothing otherwise. Both the streaming
// anchors and a client's chunk requests follow it.
std::optional<glm::vec3> storySceneCentre(const StoryScene& scene, const DodivuvState& dodivuv, DimId dim);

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

// The client's view work of the world's streaming pass: meshes, far terrain,
// rain splashes and the hub screen. The view keeps pointers to the records, not
// to the refs.
StreamView streamView(ClientWorldRefs& s);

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

// One streaming step of the active dimension around pos alone, with its meshes
// uploaded (the local loading screen).
void streamAround(ClientWorldRefs& s, const glm::vec3& pos, int32_t radius);

} // namespace tevak2
