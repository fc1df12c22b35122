/*
 * Packs chunk meshes into large shared vertex and index buffers and keeps the render record of
 * each chunk. syncMeshes drops unloaded chunks, then sends each new mesh through ChunkMesh::upload
 * into a range of a slab. Replaced or dropped ranges wait in a queue until beginFrame finds that
 * the GPU has finished with them, and only then become free for reuse. To draw, the slab of a mesh
 * must be bound first; selectMeshRuns narrows a mesh to the index ranges worth drawing.
 */
#include "render/ChunkArena.h"

#include "render/BiomeTints.h"
#include "world/ChunkManager.h"
#include "world/ChunkMesher.h"

#include <algorithm>
#include <limits>

namespace tevak2 {

namespace {

// Rounds up to whole granules: one byte over a granule takes two, and zero stays zero.
uint64_t roundUp(uint64_t bytes)
{
    return (bytes + ChunkArena::kGranule - 1) / ChunkArena::kGranule * ChunkArena::kGranule;
}

} // namespace

ChunkArena::ChunkArena(rhi::Device* dev) : device(dev) {}

// Buffers go at once, whatever is still queued. Meshes holding a valid span must be destroyed
// earlier, since their destructors call back into this arena.
ChunkArena::~ChunkArena()
{
    if (device == nullptr)
        return;
    for (Slab& s : slabs) {
        if (!s.live)
            continue;
        device->destroyBuffer(s.vertexBuffer);
        device->destroyBuffer(s.indexBuffer);
    }
}

// First fit: cuts the request from the front of the first range that is large enough. Moving that
// range's start up keeps the list sorted by offset, which releaseTo depends on. On failure the
// list and offset are unchanged.
bool ChunkArena::allocFrom(std::vector<Range>& list, uint64_t size, uint64_t& offset)
{
    for (size_t i = 0; i < list.size(); ++i) {
        Range& r = list[i];
        if (r.size < size)
            continue;
        offset = r.offset;
        r.offset += size;
        r.size -= size;
        if (r.size == 0)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// Inserts by offset and merges with touching neighbours, so no two free ranges are ever adjacent.
// Releasing {256, 256} between {0, 256} and {512, 256} leaves the single range {0, 768}. Overlap
// is not checked: a range must be returned only once.
void ChunkArena::releaseTo(std::vector<Range>& list, Range range)
{
    if (range.size == 0)
        return;
    auto it = std::lower_bound(list.begin(), list.end(), range.offset,
                               [](const Range& r, uint64_t off) { return r.offset < off; });
    // Taken as an index before the insert, which may invalidate the iterator.
    size_t i = static_cast<size_t>(it - list.begin());
    list.insert(it, range);
    // The upper neighbour is merged first because that leaves slot i in place; the lower merge
    // then removes slot i itself.
    if (i + 1 < list.size() && list[i].offset + list[i].size == list[i + 1].offset) {
        list[i].size += list[i + 1].size;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    if (i > 0 && list[i - 1].offset + list[i - 1].size == list[i].offset) {
        list[i - 1].size += list[i].size;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Relies on releaseTo merging everything: an unused slab has exactly one range, covering the whole
// buffer, in each list.
bool ChunkArena::fullyFree(const Slab& s)
{
    return s.live && s.vertexFree.size() == 1 && s.vertexFree[0].offset == 0 && s.vertexFree[0].size == kSlabBytes &&
           s.indexFree.size() == 1 && s.indexFree[0].offset == 0 && s.indexFree[0].size == kSlabBytes;
}

uint32_t ChunkArena::newSlab()
{
    Slab s;
    s.vertexBuffer = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, kSlabBytes, nullptr);
    s.indexBuffer = device->createBuffer(rhi::BufferKind::Index, rhi::BufferUsage::Static, kSlabBytes, nullptr);
    s.vertexFree.push_back({0, kSlabBytes});
    s.indexFree.push_back({0, kSlabBytes});
    s.live = true;
    // Reuses a dead slot where there is one. Existing slots never move, because spans refer to
    // slabs by index.
    for (size_t i = 0; i < slabs.size(); ++i) {
        if (!slabs[i].live) {
            slabs[i] = std::move(s);
            return static_cast<uint32_t>(i);
        }
    }
    slabs.push_back(std::move(s));
    return static_cast<uint32_t>(slabs.size() - 1);
}

// Takes both ranges from the same slab, since bindSlab binds its two buffers as a pair. Every
// refusal returns a span that was never marked valid, with nothing left allocated.
ChunkArena::Span ChunkArena::upload(const void* vertices, uint32_t vertexCount, uint32_t stride,
                                    const uint32_t* indices, uint32_t indexCount)
{
    Span span;
    // Ranges start on granule boundaries, so only a stride that divides the granule
    // lets the first vertex be addressed as a whole base vertex.
    if (device == nullptr || vertexCount == 0 || indexCount == 0 || stride == 0 || kGranule % stride != 0)
        return span;
    // Widened before multiplying, so that large counts cannot wrap in 32 bits.
    uint64_t vertexBytes = static_cast<uint64_t>(vertexCount) * stride;
    uint64_t indexBytes = static_cast<uint64_t>(indexCount) * 4;
    uint64_t vNeed = roundUp(vertexBytes);
    uint64_t iNeed = roundUp(indexBytes);
    // Such a mesh would not fit even an empty slab, so it is refused before a new one is created.
    if (vNeed > kSlabBytes || iNeed > kSlabBytes)
        return span;

    uint32_t slab = 0;
    uint64_t vOff = 0;
    uint64_t iOff = 0;
    bool placed = false;
    for (size_t i = 0; i < slabs.size() && !placed; ++i) {
        Slab& s = slabs[i];
        if (!s.live || !allocFrom(s.vertexFree, vNeed, vOff))
            continue;
        if (!allocFrom(s.indexFree, iNeed, iOff)) {
            // No span records this range yet, so it would be lost if it were not handed back
            // before trying the next slab.
            releaseTo(s.vertexFree, {vOff, vNeed});
            continue;
        }
        slab = static_cast<uint32_t>(i);
        placed = true;
    }
    if (!placed) {
        slab = newSlab();
        Slab& s = slabs[slab];
        if (!allocFrom(s.vertexFree, vNeed, vOff))
            return span;
        if (!allocFrom(s.indexFree, iNeed, iOff)) {
            releaseTo(s.vertexFree, {vOff, vNeed});
            return span;
        }
    }

    const Slab& s = slabs[slab];
    device->updateBufferRange(s.vertexBuffer, vertices, vOff, vertexBytes);
    // Divides exactly, because vOff is a multiple of the granule and the stride divides the
    // granule.
    uint64_t base = vOff / stride;
    bool baseVertex = device->supportsBaseVertex();
    if (baseVertex) {
        device->updateBufferRange(s.indexBuffer, indices, iOff, indexBytes);
    } else {
        // Buffer-relative indices: every index shifted by the range's first vertex.
        rebased_.assign(indices, indices + indexCount);
        for (uint32_t& idx : rebased_)
            idx += static_cast<uint32_t>(base);
        device->updateBufferRange(s.indexBuffer, rebased_.data(), iOff, indexBytes);
    }

    span.slab = slab;
    // Zero when the indices were already shifted; otherwise the offset would be applied twice.
    span.baseVertex = baseVertex ? static_cast<int32_t>(base) : 0;
    // Counted in indices, not bytes: byte offset 1024 is index 256.
    span.firstIndex = static_cast<uint32_t>(iOff / 4);
    span.indexCount = indexCount;
    span.vOff = vOff;
    // The rounded size is stored, so that freeing returns exactly what was taken.
    span.vBytes = vNeed;
    span.iOff = iOff;
    span.iBytes = iNeed;
    span.valid = true;
    return span;
}

// Only queues the ranges, as frames in flight may still read them. The caller must then forget its
// span, as ChunkMesh::destroy does, or the same ranges would be queued twice.
void ChunkArena::free(const Span& span)
{
    if (!span.valid)
        return;
    uint64_t frame = device != nullptr ? device->frameIndex() : 0;
    pending.push_back({frame, span.slab, {span.vOff, span.vBytes}, {span.iOff, span.iBytes}});
}

// Call once per frame to recycle memory. An entry stamped with frame 10 is released when the
// completed index reaches 11.
void ChunkArena::beginFrame()
{
    if (device == nullptr)
        return;
    uint64_t completed = device->completedFrameIndex();
    // Strictly in order: an entry not yet due holds back the ones behind it.
    while (!pending.empty() && pending.front().frame + 1 <= completed) {
        const Pending& p = pending.front();
        if (p.slab < slabs.size() && slabs[p.slab].live) {
            releaseTo(slabs[p.slab].vertexFree, p.vertex);
            releaseTo(slabs[p.slab].indexFree, p.index);
        }
        pending.pop_front();
    }
    // Runs after the releases so that a slab they have just emptied can go in the same call.
    trimOneEmptySlab();
}

// Destroys at most one slab per call and always keeps one live. A range still in the queue is not
// in the free lists, so a slab that the GPU may be reading does not count as empty.
void ChunkArena::trimOneEmptySlab()
{
    if (slabCount() < 2)
        return;
    for (size_t i = slabs.size(); i-- > 0;) {
        Slab& s = slabs[i];
        if (!fullyFree(s))
            continue;
        device->destroyBuffer(s.vertexBuffer);
        device->destroyBuffer(s.indexBuffer);
        s.vertexBuffer = {};
        s.indexBuffer = {};
        s.vertexFree = {};
        s.indexFree = {};
        // The slot stays in the vector, so the indices of later slabs remain correct, and newSlab
        // can fill it again.
        s.live = false;
        return;
    }
}

// Must precede the draws of meshes in this slab. For a dead or out-of-range index it does nothing,
// leaving the previous buffers bound.
void ChunkArena::bindSlab(rhi::CommandEncoder& encoder, uint32_t slab) const
{
    if (slab >= slabs.size() || !slabs[slab].live)
        return;
    encoder.bindVertexBuffer(slabs[slab].vertexBuffer);
    encoder.bindIndexBuffer(slabs[slab].indexBuffer, rhi::IndexType::U32);
}

// Counts live slabs only, so it can be less than slabs.size().
int ChunkArena::slabCount() const
{
    int n = 0;
    for (const Slab& s : slabs)
        n += s.live ? 1 : 0;
    return n;
}

ChunkMesh::~ChunkMesh()
{
    destroy();
}

ChunkMesh::ChunkMesh(ChunkMesh&& other) noexcept
    : arena(other.arena), span(other.span), solidIndices(other.solidIndices), runs(std::move(other.runs))
{
    // Emptying the source leaves one owner of the span; otherwise both destructors would free it.
    other.span = {};
    other.solidIndices = 0;
    other.runs.clear();
}

ChunkMesh& ChunkMesh::operator=(ChunkMesh&& other) noexcept
{
    // Without this test, a self-move would free the mesh it is meant to keep.
    if (this == &other)
        return *this;
    destroy();
    arena = other.arena;
    span = other.span;
    solidIndices = other.solidIndices;
    runs = std::move(other.runs);
    other.span = {};
    other.solidIndices = 0;
    other.runs.clear();
    return *this;
}

// Harmless to repeat, since the first call clears the span.
void ChunkMesh::destroy()
{
    if (arena != nullptr && span.valid)
        arena->free(span);
    span = {};
    solidIndices = 0;
    runs.clear();
}

void ChunkMesh::upload(ChunkArena& target, const std::vector<ChunkVertex>& vertices,
                       const std::vector<uint32_t>& indices, uint32_t solid, const MeshRunTable* table)
{
    // The old range is only queued for release, so the new data lands elsewhere and frames in
    // flight keep drawing the old mesh. If the upload then fails, the mesh is empty and its draws
    // return 0.
    destroy();
    arena = &target;
    if (indices.empty() || vertices.empty() || vertices.size() > UINT32_MAX || indices.size() > UINT32_MAX)
        return;
    span = target.upload(vertices.data(), static_cast<uint32_t>(vertices.size()), sizeof(ChunkVertex), indices.data(),
                         static_cast<uint32_t>(indices.size()));
    // Whole triangles only, and never past the end.
    solidIndices = span.valid ? std::min(solid - solid % 3, span.indexCount) : 0;
    // A run table is kept only if it ends at the index count, never decreases and cuts between
    // triangles. Otherwise runs stays empty.
    if (span.valid && table != nullptr && table->back() == span.indexCount &&
        std::is_sorted(table->begin(), table->end()) &&
        std::all_of(table->begin(), table->end(), [](uint32_t at) { return at % 3 == 0; }))
        runs.assign(table->begin(), table->end());
}

// Appends the visible index ranges of the chosen parts and sections to firsts and counts, without
// clearing them, and returns the number of indices added. Run k spans runs[k] to runs[k + 1], so
// the table needs a closing entry after the last run.
uint32_t selectMeshRuns(const uint32_t* runs, int partLo, int partHi, uint16_t sections, const glm::vec3* eyeLocal,
                        uint32_t base, std::vector<uint32_t>& firsts, std::vector<uint32_t>& counts,
                        MeshRunHidden hidden, const void* hiddenContext)
{
    constexpr float kLo = -kFacingMargin;
    constexpr float kHi = 16.0f + kFacingMargin;
    uint32_t total = 0;
    bool open = false; // the last range appended may still grow
    for (int part = partLo; part <= partHi; ++part) {
        for (int s = 0; s < kMeshSections; ++s) {
            if (((sections >> s) & 1) == 0) {
                // A section left out breaks the range only where it holds indices.
                open = open && runs[meshRunIndex(part, s + 1, 0)] == runs[meshRunIndex(part, s, 0)];
                continue;
            }
            const float y0 = static_cast<float>(s * 16);
            // Without an eye position, the centre of each section stands in, which lies on the
            // visible side of all six directions.
            const glm::vec3 e = eyeLocal != nullptr ? *eyeLocal : glm::vec3(8.0f, y0 + 8.0f, 8.0f);
            // A face pointing towards -x can be seen only from a smaller x, and none in the
            // section lies beyond 16, so an eye well past that drops group 0. Only the y limits
            // move with the section. The last group has no single direction and always passes.
            const bool facing[kFaceGroups] = {e.x < kHi,      e.x > kLo,      e.y < y0 + kHi, e.y > y0 + kLo,
                                              e.z < kHi,      e.z > kLo,      true};
            for (int g = 0; g < kFaceGroups; ++g) {
                const size_t k = static_cast<size_t>(meshRunIndex(part, s, g));
                const uint32_t n = runs[k + 1] - runs[k];
                // An empty run puts nothing between its neighbours, so an open range may continue
                // across it.
                if (n == 0)
                    continue;
                if (!facing[g] || (hidden != nullptr && hidden(hiddenContext, static_cast<int>(k)))) {
                    open = false;
                    continue;
                }
                // Runs 0-6 and 6-12, both kept, become one range of 12 indices. If a run between
                // two kept ones is skipped, a second range starts.
                if (open) {
                    counts.back() += n;
                } else {
                    firsts.push_back(base + runs[k]);
                    counts.push_back(n);
                    open = true;
                }
                total += n;
            }
        }
    }
    return total;
}

// Sets bit s when section s holds indices in at least one of the given parts.
uint16_t sectionsWithRuns(const uint32_t* runs, int partLo, int partHi)
{
    uint16_t bits = 0;
    for (int part = partLo; part <= partHi; ++part) {
        for (int s = 0; s < kMeshSections; ++s) {
            if (runs[meshRunIndex(part, s + 1, 0)] != runs[meshRunIndex(part, s, 0)])
                bits = static_cast<uint16_t>(bits | (1u << s));
        }
    }
    return bits;
}

// Expects the mesh's slab to be bound already. Returns the number of indices drawn, 0 for an empty
// mesh.
uint32_t ChunkMesh::draw(rhi::CommandEncoder& encoder) const
{
    if (!span.valid || span.indexCount == 0)
        return 0;
    encoder.drawIndexedBaseVertex(span.indexCount, span.firstIndex, span.baseVertex);
    return span.indexCount;
}

uint32_t ChunkMesh::drawSolid(rhi::CommandEncoder& encoder) const
{
    if (!span.valid || solidIndices == 0)
        return 0;
    encoder.drawIndexedBaseVertex(solidIndices, span.firstIndex, span.baseVertex);
    return solidIndices;
}

// Solid indices come first in the range: with 300 indices of which 99 are solid, this draws 201,
// starting 99 further on.
uint32_t ChunkMesh::drawCutout(rhi::CommandEncoder& encoder) const
{
    if (!span.valid || span.indexCount <= solidIndices)
        return 0;
    encoder.drawIndexedBaseVertex(span.indexCount - solidIndices, span.firstIndex + solidIndices, span.baseVertex);
    return span.indexCount - solidIndices;
}

void dropChunkRenders(ChunkArena& arena, ChunkRenderMap& renders, const std::vector<ChunkPos>& removed)
{
    // Destroying a record frees its two meshes (deferred) through their destructors.
    for (const ChunkPos& pos : removed)
        renders.erase(pos);
    if (!removed.empty())
        ++arena.meshRevision;
}

void applyMeshResult(ChunkArena& arena, const WorldGen& gen, ChunkRenderMap& renders, ChunkPos pos,
                     const MeshData& mesh)
{
    ++arena.meshRevision;
    // Creates the record on first use, even when both meshes turn out to be empty.
    ChunkRender& r = renders[pos];
    r.opaque.upload(arena, mesh.opaque, mesh.opaqueIdx, mesh.opaqueSolidIndices, &mesh.opaqueRuns);
    r.transparent.upload(arena, mesh.transparent, mesh.transparentIdx);
    if (!r.tintsReady) {
        // Re-meshes keep the first tints: biomes of a column do not change.
        int x0 = pos.x * 16;
        int z0 = pos.z * 16;
        // Bit 0 of the corner number selects x and bit 1 selects z. The + 16 corners are the
        // neighbouring chunks' first columns, so tints match across the border.
        const int corners[4][2] = {{x0, z0}, {x0 + 16, z0}, {x0, z0 + 16}, {x0 + 16, z0 + 16}};
        for (int c = 0; c < 4; ++c) {
            BiomeTints t = blendedBiomeTints(gen, corners[c][0], corners[c][1]);
            r.waterTint[c] = t.water;
            r.grassTint[c] = t.grass;
            r.foliageTint[c] = t.foliage;
        }
        r.tintsReady = true;
    }
    r.opaqueMinY = mesh.opaqueMinY;
    r.opaqueMaxY = mesh.opaqueMaxY;
    r.transparentMinY = mesh.transparentMinY;
    r.transparentMaxY = mesh.transparentMaxY;
    r.sectionVis = mesh.sectionVis;
    r.opaqueRunBoxes = mesh.opaqueRunBoxes;
}

// maxResults limits only the new meshes; removals are all taken, and returned to the caller.
std::vector<ChunkPos> syncMeshes(ChunkArena& arena, ChunkManager& manager, ChunkRenderMap& renders, int maxResults)
{
    // Removals first: a column unloaded and meshed again within one call stays present.
    std::vector<ChunkPos> removed = manager.drainRemovals(std::numeric_limits<int32_t>::max());
    dropChunkRenders(arena, renders, removed);
    for (const MeshResult& r : manager.drainMeshResults(maxResults))
        applyMeshResult(arena, manager.gen(), renders, r.pos, r.mesh);
    return removed;
}

} // namespace tevak2
