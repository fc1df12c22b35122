#pragma once

// Shared by the mesher's passes only; not part of the mesher's interface.

#include "block/CellFaces.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace tevak2 {

struct BitVolume;

namespace mesher {

// Per-cell flags of a snapshot, built once per mesh call.
inline constexpr uint8_t kCellOpaque = 1;     // BlockDef::opaque
inline constexpr uint8_t kCellGreedy = 2;     // full cube that is not a liquid
inline constexpr uint8_t kCellSolidCube = 4;  // solid full cube (fence rails attach)
inline constexpr uint8_t kCellShaped = 8;     // shapes Cross..Chiseled
inline constexpr uint8_t kCellLiquid = 16;    // one of the five meshed liquids

// Padded index steps along x, y and z.
inline constexpr int kStride[] = {1, ChunkSnapshot::kLayer, ChunkSnapshot::kSide};
static_assert(std::size(kStride) == 3);

// Brightness of a cube face by its face number: the sides darker than the top.
inline constexpr float kFaceShade[] = {0.62f, 0.62f, 0.5f, 1.0f, 0.8f, 0.8f};
static_assert(std::size(kFaceShade) == kFaceCount);

// What every pass reads: the snapshot, its cell flags (kCells entries) and,
// per layer y 0..255 of the column itself, the union of its cells' flags and
// its count of opaque cells, so that passes skip layers with nothing to do.
struct MeshInput {
    const ChunkSnapshot& snap;
    const uint8_t* flags;
    const uint8_t* layerFlags;
    const uint16_t* layerOpaque;
    const uint32_t (*opaqueRows)[ChunkSnapshot::kSide];  // bit x + 1 for cell x, by padded y and z
};

// Packs one vertex word; pushVert appends it.
uint64_t packVertex(float x, float y, float z, float u, float v, float tile, float shade, float sky, float block,
                    uint8_t faceAxis, bool explicitUv);

// Appends the six indices of the quad just pushed to the chosen bucket.
void pushQuadIndices(MeshData& md, bool translucent);

bool isMeshedLiquid(BlockId id);

// Surface height of a liquid cell above its floor, 1/16..1 (lava 1/4..1).
float liquidFill(BlockId id, uint8_t state);
// Surface height (0..1 above the floor) at the corner of cell (x, y, z) towards (dx, dz).
float liquidCornerHeight(const ChunkSnapshot& snap, BlockId id, int x, int y, int z, int dx, int dz, float ownFill);

// Stable-sorts md.opaqueIdx into runs (see MeshRunTable): indices
// [solidBegin, solidEnd) form part 0, all others part 1. Fills opaqueRuns,
// opaqueSolidIndices and opaqueRunBoxes.
void orderOpaqueRuns(MeshData& md, uint32_t solidBegin, uint32_t solidEnd);

void emitLiquid(const MeshInput& in, MeshData& md);
void meshShapedBlocks(const MeshInput& in, MeshData& md);
// Connectivity mask of a section from the opaque row bits and per-layer opaque counts.
uint16_t sectionVisFromRows(const uint32_t (*opaqueRows)[ChunkSnapshot::kSide], const uint16_t* layerOpaque,
                            int section);

} // namespace mesher
} // namespace tevak2
