#pragma once

#include "block/BlockId.h"
#include "world/ChunkPos.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

namespace tevak2 {

class World;
struct ChunkSnapshot;

// One vertex of the "chunk" pipeline, packed into 64 bits (read on the GPU as
// two u32 at attribute location 0, stride 8):
//   0-9 x*32 | 10-19 z*32 | 20-33 y*32 | 34-43 layer bits 0-9 | 44-49 shade*63
//   50-53 sky | 54-57 block light | 58-59 face axis (explicit mode: bit 58 is
//   the liquid surface bit)
//   60 explicit UV | 61 u corner or mirror flag | 62 v corner
//   63 layer bit 10
struct ChunkVertex {
    uint64_t bits = 0;

    static constexpr uint64_t kSurfaceBit = 1ull << 58;
    static constexpr uint64_t kExplicitBit = 1ull << 60;

    float x() const { return static_cast<float>(bits & 0x3FF) / 32.0f; }
    float z() const { return static_cast<float>((bits >> 10) & 0x3FF) / 32.0f; }
    float y() const { return static_cast<float>((bits >> 20) & 0x3FFF) / 32.0f; }
    uint16_t layer() const
    {
        return static_cast<uint16_t>(((bits >> 34) & 0x3FF) | (((bits >> 63) & 1) << 10));
    }
    float shade() const { return static_cast<float>((bits >> 44) & 0x3F) / 63.0f; }
    uint8_t sky() const { return static_cast<uint8_t>((bits >> 50) & 0xF); }
    uint8_t block() const { return static_cast<uint8_t>((bits >> 54) & 0xF); }
    uint8_t faceAxis() const { return static_cast<uint8_t>((bits >> 58) & 3); }
    bool explicitUv() const { return ((bits >> 60) & 1) != 0; }
    uint8_t uCorner() const { return static_cast<uint8_t>((bits >> 61) & 1); }
    uint8_t vCorner() const { return static_cast<uint8_t>((bits >> 62) & 1); }
    bool surface() const { return explicitUv() && (bits & kSurfaceBit) != 0; }
    // A liquid surface among the explicit-UV vertices (bits 58 and 60).
    bool liquidWave() const { return (bits & (kSurfaceBit | kExplicitBit)) == (kSurfaceBit | kExplicitBit); }
};
static_assert(sizeof(ChunkVertex) == 8, "ChunkVertex is the 8-byte GPU vertex");

// Opaque indices run by part (0 solid, 1 the rest, alpha-tested), then by 16-high
// section, then by face group: the six cube face numbers (FACE_NEG_X ..), whose
// triangles all lie in a plane of that axis and face that way, and "any" for the
// rest. A triangle's section is that of its centroid; a greedy face never crosses
// a section boundary.
inline constexpr int kMeshSections = 16;
inline constexpr int kFaceGroups = 7;
inline constexpr int kFaceGroupAny = 6;
inline constexpr int kMeshGroupRuns = 2 * kMeshSections * kFaceGroups;

constexpr int meshRunIndex(int part, int section, int group)
{
    return (part * kMeshSections + section) * kFaceGroups + group;
}

// Start of every run in the opaque indices, and the end of the last one.
using MeshRunTable = std::array<uint32_t, kMeshGroupRuns + 1>;

// The box around some of a column's opaque triangles, in 1/32 blocks of its
// packed positions; lo above hi on an axis when there are none.
struct MeshBox {
    std::array<int16_t, 3> lo{INT16_MAX, INT16_MAX, INT16_MAX};
    std::array<int16_t, 3> hi{INT16_MIN, INT16_MIN, INT16_MIN};
    bool empty() const { return lo[0] > hi[0]; }
};
using MeshRunBoxes = std::array<MeshBox, kMeshGroupRuns>; // one per run, same order

// The box around all runs of one section.
inline MeshBox sectionBoxOf(const MeshRunBoxes& runs, int section)
{
    MeshBox box;
    for (int part = 0; part < 2; ++part) {
        for (int g = 0; g < kFaceGroups; ++g) {
            const MeshBox& r = runs[static_cast<size_t>(meshRunIndex(part, section, g))];
            for (size_t axis = 0; axis < 3; ++axis) {
                box.lo[axis] = std::min(box.lo[axis], r.lo[axis]);
                box.hi[axis] = std::max(box.hi[axis], r.hi[axis]);
            }
        }
    }
    return box;
}

// The mesh of one chunk column. Built by a mesh worker, moved to the main
// thread, uploaded and dropped. Indices are local to their own bucket.
struct MeshData {
    std::vector<ChunkVertex> opaque;       // opaque and cutout geometry, back faces culled
    std::vector<uint32_t> opaqueIdx;      // the solid cube faces first, drawn without the alpha test
    uint32_t opaqueSolidIndices = 0;       // how many of opaqueIdx those are
    MeshRunTable opaqueRuns{};             // all zero: the indices are in no known order
    MeshRunBoxes opaqueRunBoxes{};         // per run of opaqueRuns
    std::vector<ChunkVertex> transparent;  // liquids first, then transparent cubes
    std::vector<uint32_t> transparentIdx;
    int32_t opaqueMinY = 0;                // floor of the lowest opaque vertex
    int32_t opaqueMaxY = 256;              // ceiling of the highest opaque vertex
    int32_t transparentMinY = 0;
    int32_t transparentMaxY = 256;
    std::array<uint16_t, 16> sectionVis{}; // face-pair connectivity per 16-high section
};

// Packs one vertex into md.transparent (translucent) or md.opaque; appends no
// index. tile is a whole number; sky and block are level / 15.
void pushVert(MeshData& md, bool translucent, float x, float y, float z, float u, float v, float tile, float shade,
              float sky, float block, uint8_t faceAxis, bool explicitUv);

// Bit index (0..14) of the unordered pair of section faces a != b.
constexpr int kFacePairBit(int a, int b)
{
    constexpr int kBase[] = {0, 5, 9, 12, 14};
    static_assert(std::size(kBase) == 5);
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    return kBase[lo] + (hi - lo - 1);
}

inline constexpr uint16_t kSectionAllOpen = 0x7FFF;

// Atlas tile of one face of a block in a given state (facing, crop stage, ...).
uint16_t tileForState(BlockId id, uint8_t state, int face);

// Stateless; every function is safe on any number of threads at once. Reads
// only the snapshot and the immutable block table.
class ChunkMesher {
public:
    static MeshData mesh(const ChunkSnapshot& snap);
    // Synchronous form for tools and checks: snapshots the column itself.
    static MeshData mesh(const World& world, ChunkPos pos);
    // Connectivity mask of section 0..15 (y 16s..16s+15) of the snapshot.
    static uint16_t sectionVisBits(const ChunkSnapshot& snap, int section);
};

} // namespace tevak2
