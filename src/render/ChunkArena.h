#pragma once

// Chunk meshes live in a few shared 16 MiB vertex and index buffers ("slabs")
// instead of one buffer each: fewer device objects, fewer binds. Ranges freed
// while the GPU may still read them are released only once the device reports
// the freeing frame as completed. Everything here is main-thread only.

#include "render/rhi/Rhi.h"
#include "world/ChunkMesher.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace tevak2 {

class ChunkManager;
class WorldGen;

class ChunkArena {
public:
    static constexpr uint64_t kSlabBytes = 16ull << 20; // each of the vertex and the index buffer
    static constexpr uint64_t kGranule = 256;           // every range is a multiple of this, so offsets are too

    struct Range {
        uint64_t offset = 0;
        uint64_t size = 0; // never 0 inside a list
    };

    struct Slab {
        rhi::BufferHandle vertexBuffer;
        rhi::BufferHandle indexBuffer;
        std::vector<Range> vertexFree; // sorted by offset, no two touching
        std::vector<Range> indexFree;
        bool live = false; // false: buffers given back; the slot is reused by the next new slab
    };

    // One uploaded mesh; all zero when not valid.
    struct Span {
        uint32_t slab = 0;
        int32_t baseVertex = 0; // 0 when the device cannot draw with a base vertex
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        uint64_t vOff = 0;
        uint64_t vBytes = 0; // rounded
        uint64_t iOff = 0;
        uint64_t iBytes = 0; // rounded
        bool valid = false;
    };

    // A free waiting for the GPU to finish the frame that was recorded when it was asked for.
    struct Pending {
        uint64_t frame = 0;
        uint32_t slab = 0;
        Range vertex;
        Range index;
    };

    explicit ChunkArena(rhi::Device* device);
    // Destroys the buffers of every live slab; pending frees are dropped unprocessed.
    ~ChunkArena();
    ChunkArena(const ChunkArena&) = delete;
    ChunkArena& operator=(const ChunkArena&) = delete;

    // Copies one mesh in; an invalid span when it is empty, too large, has a stride
    // that does not divide kGranule, or no device exists.
    Span upload(const void* vertices, uint32_t vertexCount, uint32_t stride, const uint32_t* indices,
                uint32_t indexCount);
    // Deferred: the ranges return to their lists in a later beginFrame. Invalid spans are ignored.
    void free(const Span& span);
    // Releases the frees whose frame has completed, then gives back at most one empty slab.
    void beginFrame();
    // Vertex and 32-bit index buffer of a slab; nothing for a bad index or a dead slot.
    void bindSlab(rhi::CommandEncoder& encoder, uint32_t slab) const;
    int slabCount() const; // live slabs

    // First fit from the lowest offset.
    static bool allocFrom(std::vector<Range>& list, uint64_t size, uint64_t& offset);
    // Sorted insert that merges with both neighbours when they touch.
    static void releaseTo(std::vector<Range>& list, Range range);
    static bool fullyFree(const Slab& slab);
    uint32_t newSlab();
    void trimOneEmptySlab();

    rhi::Device* device = nullptr;
    std::vector<Slab> slabs; // indexed by Span::slab; never shrinks
    std::deque<Pending> pending;
    // Raised whenever a render map whose meshes live here changes; the visibility
    // graph's caller compares it.
    uint64_t meshRevision = 0;

private:
    std::vector<uint32_t> rebased_; // index copy for devices without base-vertex draws
};

// One mesh's claim on an arena range. Move-only; freeing is deferred through the arena,
// which must outlive the mesh.
class ChunkMesh {
public:
    ChunkMesh() = default;
    ~ChunkMesh();
    ChunkMesh(ChunkMesh&& other) noexcept;
    ChunkMesh& operator=(ChunkMesh&& other) noexcept;
    ChunkMesh(const ChunkMesh&) = delete;
    ChunkMesh& operator=(const ChunkMesh&) = delete;

    // Frees the previous span first; empty indices leave the mesh empty. The
    // first solidIndices indices draw faces that need no alpha test. A run table
    // that does not end at the index count is not kept.
    void upload(ChunkArena& arena, const std::vector<ChunkVertex>& vertices, const std::vector<uint32_t>& indices,
                uint32_t solidIndices = 0, const MeshRunTable* runs = nullptr);
    // The caller has bound the pipeline and this mesh's slab. Each returns the
    // number of indices drawn.
    uint32_t draw(rhi::CommandEncoder& encoder) const;
    uint32_t drawSolid(rhi::CommandEncoder& encoder) const;
    uint32_t drawCutout(rhi::CommandEncoder& encoder) const; // all but the solid ones
    void destroy();

    ChunkArena* arena = nullptr;
    ChunkArena::Span span;
    uint32_t solidIndices = 0;
    std::vector<uint32_t> runs; // empty, or the mesh's MeshRunTable
};

// Index ranges of the runs of parts partLo..partHi whose section is in `sections`
// (bit s) and whose face group can face an eye at eyeLocal, relative to the
// column's block origin (no eye: every group). A +X run's planes lie at x >= 0,
// so it is all back faces when eyeLocal.x <= 0; a -X run's at x <= 16; a +Y run's
// at y >= 16s; a -Y run's at y <= 16s + 16. An eye within kFacingMargin of such a
// bound still counts as in front, for an eye known only approximately. Touching
// ranges merge; firsts are offset by base. Returns the number of indices appended.
inline constexpr float kFacingMargin = 1.0f / 64.0f;
// A run that hidden(context, run) calls hidden is left out like one facing away;
// it is asked only of runs that hold indices and could face the eye.
using MeshRunHidden = bool (*)(const void* context, int run);
uint32_t selectMeshRuns(const uint32_t* runs, int partLo, int partHi, uint16_t sections, const glm::vec3* eyeLocal,
                        uint32_t base, std::vector<uint32_t>& firsts, std::vector<uint32_t>& counts,
                        MeshRunHidden hidden = nullptr, const void* hiddenContext = nullptr);
// Bit s for every section holding indices of parts partLo..partHi.
uint16_t sectionsWithRuns(const uint32_t* runs, int partLo, int partHi);

// The render record of one chunk column: its two meshes and what the world pass
// needs to tint and cull them. Tint corners: (x0, z0), (x0 + 16, z0), (x0, z0 + 16),
// (x0 + 16, z0 + 16) with x0, z0 the column's block origin.
struct ChunkRender {
    ChunkMesh opaque;
    ChunkMesh transparent;
    std::array<glm::vec3, 4> waterTint{};
    std::array<glm::vec3, 4> grassTint{};
    std::array<glm::vec3, 4> foliageTint{};
    bool tintsReady = false;
    int32_t opaqueMinY = 0;
    int32_t opaqueMaxY = 256;
    int32_t transparentMinY = 0;
    int32_t transparentMaxY = 256;
    std::array<uint16_t, 16> sectionVis{}; // bottom section first
    MeshRunBoxes opaqueRunBoxes{};         // what each run of the opaque mesh holds
};

// One per dimension, owned by the main program beside that dimension's chunk streaming.
using ChunkRenderMap = std::unordered_map<ChunkPos, ChunkRender>;

// The two steps of the per-frame hand-over from chunk streaming: unloaded columns
// leave the map, finished meshes are uploaded into it. Both raise the arena's meshRevision.
void dropChunkRenders(ChunkArena& arena, ChunkRenderMap& renders, const std::vector<ChunkPos>& removed);
void applyMeshResult(ChunkArena& arena, const WorldGen& gen, ChunkRenderMap& renders, ChunkPos pos,
                     const MeshData& mesh);

// The once-per-frame hand-over: every unload notice of the manager leaves the map,
// then at most maxResults finished meshes are uploaded into it. Returns the removed
// positions, so that the caller can drop its own records of them.
std::vector<ChunkPos> syncMeshes(ChunkArena& arena, ChunkManager& manager, ChunkRenderMap& renders, int maxResults);

} // namespace tevak2
