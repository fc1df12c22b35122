// Slab sub-allocation, deferred frees by completed frame, mesh ownership and the
// render-map hand-over, beyond what the arena self-check pins.

#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "render/BiomeTints.h"
#include "render/ChunkArena.h"
#include "render/rhi/ArenaTestDevice.h"
#include "world/ChunkManager.h"
#include "world/ChunkMesher.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

using namespace tevak2;
using Range = ChunkArena::Range;

namespace {

constexpr uint64_t kMiB = 1ull << 20;

// The vertices are value-initialised, as the tests look at spans and draw calls and not at
// geometry.
std::vector<ChunkVertex> quadVertices()
{
    return std::vector<ChunkVertex>(4);
}

std::vector<uint32_t> quadIndices()
{
    return {0, 1, 2, 0, 2, 3};
}

// A mesh of n bytes of vertices (stride 1) and a tiny index list, read by nobody.
ChunkArena::Span uploadBytes(ChunkArena& arena, uint64_t vertexBytes, uint32_t indexCount = 3)
{
    // A stride of 1 makes the vertex count equal the byte count and divides every granule, so only
    // the sizes decide whether an upload succeeds.
    static const uint32_t index = 0;
    static const uint8_t byte = 0;
    return arena.upload(&byte, static_cast<uint32_t>(vertexBytes), 1, &index, indexCount);
}

} // namespace

TEST(ChunkArenaLists, ReleasedNeighboursMergeInAnyOrder)
{
    // Three adjacent 256-byte ranges between free space on both sides.
    const std::array<int, 3> orders[] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // The orders cover a piece that touches nothing, one side or both sides. With {1, 0, 2},
    // 768..1024 first stands alone, then 512..768 joins it to the range at 0, and 1024..1280
    // closes the last gap, giving 0..2048.
    for (const auto& order : orders) {
        std::vector<Range> list = {{0, 512}, {1280, 768}};
        const Range pieces[3] = {{512, 256}, {768, 256}, {1024, 256}};
        for (int i : order)
            ChunkArena::releaseTo(list, pieces[i]);
        ASSERT_EQ(list.size(), 1u) << order[0] << order[1] << order[2];
        EXPECT_EQ(list[0].offset, 0u);
        EXPECT_EQ(list[0].size, 2048u);
    }
}

TEST(ChunkArenaLists, ReleaseKeepsTheListSortedAndIgnoresEmptyRanges)
{
    std::vector<Range> list;
    ChunkArena::releaseTo(list, {4096, 256});
    ChunkArena::releaseTo(list, {0, 256});
    // A range of size 0 must add no entry, otherwise the list would hold four. The other three do
    // not touch each other, so nothing merges and only the order is tested.
    ChunkArena::releaseTo(list, {1024, 0});
    ChunkArena::releaseTo(list, {2048, 512});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].offset, 0u);
    EXPECT_EQ(list[1].offset, 2048u);
    EXPECT_EQ(list[2].offset, 4096u);
}

TEST(ChunkArenaLists, FirstFitTakesTheLowestRangeThatIsLargeEnough)
{
    std::vector<Range> list = {{0, 256}, {1024, 1024}, {4096, 4096}};
    uint64_t off = 0;
    // The 256-byte range at 0 is too small for 512, so the front of the range at 1024 is taken and
    // 512 bytes of it stay free. The next request fits the range at 0 exactly and removes it.
    ASSERT_TRUE(ChunkArena::allocFrom(list, 512, off));
    EXPECT_EQ(off, 1024u);
    ASSERT_TRUE(ChunkArena::allocFrom(list, 256, off));
    EXPECT_EQ(off, 0u);
    EXPECT_EQ(list.size(), 2u); // the exhausted range is gone
    // Free space is not added up across ranges: the largest single range here is 4096 bytes.
    EXPECT_FALSE(ChunkArena::allocFrom(list, 8192, off));
}

TEST(ChunkArena, SizeLimitsOfOneSlab)
{
    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device);
    EXPECT_TRUE(uploadBytes(arena, 16 * kMiB).valid);
    EXPECT_FALSE(uploadBytes(arena, 16 * kMiB + 1).valid);
    // Indices take 4 bytes each, so 4194304 of them fill exactly 16 MiB, the same limit as for
    // vertices, and one more no longer fits.
    EXPECT_TRUE(uploadBytes(arena, 256, 4194304).valid);
    EXPECT_FALSE(uploadBytes(arena, 256, 4194305).valid);
    EXPECT_FALSE(uploadBytes(arena, 0).valid);
    EXPECT_FALSE(uploadBytes(arena, 256, 0).valid);
    // A stride that does not divide the granule could not be drawn from its range.
    const std::vector<uint8_t> vertices(240);
    const uint32_t indices[3] = {0, 1, 2};
    // The granule is 256 bytes and 256 / 24 is not whole, so a range starting at 256 would have no
    // integer base vertex.
    EXPECT_FALSE(arena.upload(vertices.data(), 10, 24, indices, 3).valid);
}

TEST(ChunkArena, SpansRoundToTheGranuleAndCarryTheBaseVertex)
{
    rendertest::RecordingDevice device;
    ChunkArena arena(&device);
    std::vector<uint8_t> vertices(40 * 8);
    std::vector<uint32_t> indices(60);
    ChunkArena::Span a = arena.upload(vertices.data(), 40, 8, indices.data(), 60);
    ChunkArena::Span b = arena.upload(vertices.data(), 40, 8, indices.data(), 60);
    ASSERT_TRUE(a.valid && b.valid);
    // 40 vertices of 8 bytes are 320 bytes, rounded up to 512; 60 indices of 4 bytes are 240,
    // rounded up to 256. The second mesh therefore starts at vertex 512 / 8 = 64 and index 256 / 4
    // = 64, while its index count stays 60.
    EXPECT_EQ(a.vBytes, 512u);
    EXPECT_EQ(a.iBytes, 256u);
    EXPECT_EQ(b.vOff, 512u);
    EXPECT_EQ(b.baseVertex, 64);
    EXPECT_EQ(b.iOff, 256u);
    EXPECT_EQ(b.firstIndex, 64u);
    EXPECT_EQ(b.indexCount, 60u);
    // The writes carry the unrounded lengths.
    ASSERT_EQ(device.rangeWrites.size(), 4u);
    // Each upload writes its vertices first and then its indices, so entries 2 and 3 belong to the
    // second mesh.
    EXPECT_EQ(device.rangeWrites[2].offset, 512u);
    EXPECT_EQ(device.rangeWrites[2].size, 320u);
    EXPECT_EQ(device.rangeWrites[3].size, 240u);
}

TEST(ChunkArena, FreesWaitForTheFreeingFrameAndStayInOrder)
{
    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device);
    ChunkArena::Span a = uploadBytes(arena, 1024);
    ChunkArena::Span b = uploadBytes(arena, 1024);
    ASSERT_EQ(b.vOff, 1024u);

    device.frame = 5;
    arena.free(b); // due once frame 5 has completed
    device.frame = 0;
    arena.free(a); // due already at 1, but queued behind b
    device.completedFrame = 1;
    arena.beginFrame();
    // The queue is drained from its head and stops at the first entry that is not due. Both ranges
    // therefore still count as used, and the next upload lands behind them at 2048.
    EXPECT_EQ(arena.pending.size(), 2u);
    EXPECT_EQ(uploadBytes(arena, 1024).vOff, 2048u);

    device.completedFrame = 6;
    arena.beginFrame();
    EXPECT_TRUE(arena.pending.empty());
    // With both ranges returned, first fit goes back to the lowest offset.
    EXPECT_EQ(uploadBytes(arena, 1024).vOff, 0u);
}

TEST(ChunkArena, NewSlabsReuseTheLowestDeadSlot)
{
    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device);
    // 9 MiB is more than half of a 16 MiB slab, so no two of these meshes can share one and each
    // upload opens a new slab.
    ChunkArena::Span s0 = uploadBytes(arena, 9 * kMiB);
    ChunkArena::Span s1 = uploadBytes(arena, 9 * kMiB);
    ChunkArena::Span s2 = uploadBytes(arena, 9 * kMiB);
    ASSERT_EQ(arena.slabCount(), 3);
    arena.free(s1);
    arena.free(s2);
    device.completedFrame = 1;
    arena.beginFrame(); // one slab per frame, from the top
    EXPECT_EQ(arena.slabCount(), 2);
    EXPECT_FALSE(arena.slabs[2].live);
    arena.beginFrame();
    EXPECT_EQ(arena.slabCount(), 1);
    arena.beginFrame(); // the last live slab stays
    EXPECT_EQ(arena.slabCount(), 1);
    // Dead slabs keep their slot in the vector, so the slab index stored in a live span still
    // points to the right slab. Only the live count goes down.
    EXPECT_EQ(arena.slabs.size(), 3u);

    ChunkArena::Span again = uploadBytes(arena, 9 * kMiB);
    // Slots 1 and 2 are both dead; the lower one is filled again before the vector grows.
    EXPECT_EQ(again.slab, 1u);
    EXPECT_EQ(s0.slab, 0u);
}

TEST(ChunkArena, BindSlabSkipsBadIndicesAndDeadSlots)
{
    rendertest::RecordingDevice device;
    ChunkArena arena(&device);
    // This mesh keeps slab 0 live, so slab 1 is not the last live slab and can be torn down once
    // its own mesh is freed.
    ChunkArena::Span a = uploadBytes(arena, 9 * kMiB);
    ChunkArena::Span b = uploadBytes(arena, 9 * kMiB);
    arena.bindSlab(device.encoder, b.slab);
    ASSERT_EQ(device.encoder.vertexBinds.size(), 1u);
    EXPECT_EQ(device.encoder.vertexBinds[0], arena.slabs[1].vertexBuffer.id);
    EXPECT_EQ(device.encoder.indexBinds[0], arena.slabs[1].indexBuffer.id);

    arena.free(b);
    device.completed = 1;
    arena.beginFrame();
    device.encoder.clear();
    // Slot 1 exists but is dead, and 7 is past the end of the vector. Both calls must leave the
    // encoder untouched.
    arena.bindSlab(device.encoder, 1);
    arena.bindSlab(device.encoder, 7);
    EXPECT_TRUE(device.encoder.vertexBinds.empty());
    EXPECT_TRUE(device.encoder.indexBinds.empty());
    EXPECT_TRUE(a.valid);
}

TEST(ChunkArena, NoDeviceMeansNoUploads)
{
    // An arena without a device stays usable: uploads return invalid spans, and beginFrame has no
    // slabs to work on.
    ChunkArena arena(nullptr);
    EXPECT_FALSE(uploadBytes(arena, 256).valid);
    arena.beginFrame();
    EXPECT_EQ(arena.slabCount(), 0);
}

TEST(ChunkArena, DestructionReturnsEveryLiveSlab)
{
    rhi::ArenaTestDevice device(true);
    {
        // The inner scope ends the arena while the device still exists, because the destructor
        // hands its buffers back to it. Two slabs with a vertex and an index buffer each make
        // four, although neither span was freed first.
        ChunkArena arena(&device);
        uploadBytes(arena, 9 * kMiB);
        uploadBytes(arena, 9 * kMiB);
    }
    EXPECT_EQ(device.destroyedBuffers, 4u);
}

TEST(ChunkMesh, DrawsItsSpanAndFreesOnDestroy)
{
    rendertest::RecordingDevice device;
    ChunkArena arena(&device);
    ChunkMesh mesh;
    mesh.upload(arena, quadVertices(), quadIndices());
    ASSERT_TRUE(mesh.span.valid);
    mesh.draw(device.encoder);
    ASSERT_EQ(device.encoder.draws.size(), 1u);
    // Indices stay relative to the mesh, and the base vertex of the draw shifts them to the mesh's
    // place in the shared vertex buffer.
    EXPECT_EQ(device.encoder.draws[0].kind, rendertest::RecordedDraw::IndexedBaseVertex);
    EXPECT_EQ(device.encoder.draws[0].count, 6u);

    mesh.upload(arena, quadVertices(), quadIndices()); // a re-mesh frees the old span
    EXPECT_EQ(arena.pending.size(), 1u);
    // An upload without indices still frees the previous span but gets no new one, so the draw
    // that follows records nothing.
    mesh.upload(arena, quadVertices(), {});
    EXPECT_FALSE(mesh.span.valid);
    EXPECT_EQ(arena.pending.size(), 2u);
    device.encoder.clear();
    mesh.draw(device.encoder);
    EXPECT_TRUE(device.encoder.draws.empty());
}

TEST(ChunkMesh, MovesTransferOwnership)
{
    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device);
    ChunkMesh a;
    a.upload(arena, quadVertices(), quadIndices());
    ChunkMesh b(std::move(a));
    EXPECT_FALSE(a.span.valid);
    EXPECT_TRUE(b.span.valid);
    a.destroy();
    EXPECT_TRUE(arena.pending.empty()); // the moved-from mesh owns nothing

    ChunkMesh c;
    c.upload(arena, quadVertices(), quadIndices());
    c = std::move(b); // c's own span is freed first
    EXPECT_EQ(arena.pending.size(), 1u);
    // Assigning a mesh to itself must neither free its span nor lose it, so the pending count
    // stays at one from the assignment before.
    ChunkMesh& alias = c;
    c = std::move(alias);
    EXPECT_TRUE(c.span.valid);
    EXPECT_EQ(arena.pending.size(), 1u);
}

TEST(RenderMap, HandOverRaisesTheRevisionAndKeepsFirstTints)
{
    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device);
    WorldGen gen(1337);
    ChunkRenderMap renders;

    uint64_t rev = arena.meshRevision;
    // Dropping an empty list changes nothing in the map, so the revision must hold still.
    dropChunkRenders(arena, renders, {});
    EXPECT_EQ(arena.meshRevision, rev);

    MeshData md;
    md.opaque = quadVertices();
    md.opaqueIdx = quadIndices();
    md.opaqueMinY = 60;
    md.opaqueMaxY = 66;
    md.sectionVis.fill(0x1234);
    applyMeshResult(arena, gen, renders, ChunkPos{2, -3}, md);
    EXPECT_EQ(arena.meshRevision, rev + 1);
    ChunkRender& r = renders.at(ChunkPos{2, -3});
    EXPECT_TRUE(r.tintsReady);
    EXPECT_TRUE(r.opaque.span.valid);
    // The mesh data has no transparent geometry, so only the opaque mesh receives a span.
    EXPECT_FALSE(r.transparent.span.valid);
    EXPECT_EQ(r.opaqueMinY, 60);
    EXPECT_EQ(r.transparentMaxY, 256);
    EXPECT_EQ(r.sectionVis[7], 0x1234);

    r.grassTint[0] = glm::vec3(9.0f); // a re-mesh must not recompute the tints
    applyMeshResult(arena, gen, renders, ChunkPos{2, -3}, md);
    EXPECT_EQ(renders.at(ChunkPos{2, -3}).grassTint[0], glm::vec3(9.0f));
    // The single pending entry is the opaque span that the second result replaced.
    EXPECT_EQ(arena.pending.size(), 1u);

    // Column (50, 50) is not in the map and is skipped. The revision ends at rev + 3: two results
    // applied and one column removed.
    dropChunkRenders(arena, renders, {ChunkPos{2, -3}, ChunkPos{50, 50}});
    EXPECT_EQ(arena.meshRevision, rev + 3);
    EXPECT_TRUE(renders.empty());
    // One entry comes from the re-mesh and one from the dropped column.
    EXPECT_EQ(arena.pending.size(), 2u);
}

// Real streaming (worker threads, hence "Concurrent" for the thread-sanitizer run):
// columns arrive through syncMeshes, leave when the anchor moves away, and every
// change of the map moves the arena's meshRevision.
TEST(RenderMapConcurrent, SyncMeshesFollowsStreamingInAndOut)
{
    BlockRegistry::init();
    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device); // outlives the map, whose meshes free into it
    ChunkRenderMap renders;
    World world;
    ChunkManager cm(world, 7, GenMode::Superflat, 2, SuperflatConfig{});

    // Nothing streamed yet: no notices, no results, no change.
    uint64_t rev = arena.meshRevision;
    EXPECT_TRUE(syncMeshes(arena, cm, renders, 4).empty());
    EXPECT_EQ(arena.meshRevision, rev);

    // Collects the columns at most r away from c on each axis, so r = 1 gives nine.
    auto square = [](ChunkPos c, int r) {
        std::set<std::pair<int, int>> s;
        for (int z = c.z - r; z <= c.z + r; ++z)
            for (int x = c.x - r; x <= c.x + r; ++x)
                s.insert({x, z});
        return s;
    };
    auto keys = [&] {
        std::set<std::pair<int, int>> s;
        for (const auto& [pos, r] : renders)
            s.insert({pos.x, pos.z});
        return s;
    };
    const glm::vec3 home{8.0f, 80.0f, 8.0f};
    const std::set<std::pair<int, int>> homeSquare = square({0, 0}, 1);

    // Stream in with a cap of one result per call: each call adds at most one
    // column, and the revision moves by exactly one per result.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Waiting for the manager to go idle as well as for the nine keys keeps late results out of
    // the checks below. The deadline is shared by all three streaming loops, so a stall ends in a
    // failed assertion and not in an endless run.
    while (!(keys() == homeSquare && !cm.busy()) && std::chrono::steady_clock::now() < deadline) {
        cm.update(home, 1, 8);
        const size_t before = renders.size();
        const uint64_t revBefore = arena.meshRevision;
        const std::vector<ChunkPos> removed = syncMeshes(arena, cm, renders, 1);
        ASSERT_TRUE(removed.empty());
        ASSERT_LE(arena.meshRevision - revBefore, 1u);
        // A result for a column already in the map raises the revision without adding an entry,
        // hence an upper bound and not equality. The differences are unsigned, so a value that
        // went down would wrap to a huge number and fail too.
        ASSERT_LE(renders.size() - before, arena.meshRevision - revBefore);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(keys(), homeSquare);
    EXPECT_GE(arena.meshRevision - rev, homeSquare.size());
    size_t spans = 0;
    for (const auto& [pos, r] : renders) {
        SCOPED_TRACE(pos.x * 100 + pos.z);
        EXPECT_TRUE(r.opaque.span.valid); // flat ground has a top
        // Counts the spans held by the home columns, to be compared with the pending frees once
        // these columns are dropped.
        spans += 1 + (r.transparent.span.valid ? 1 : 0);
        EXPECT_LT(r.opaqueMaxY, 256);
        EXPECT_LE(r.opaqueMinY, r.opaqueMaxY);
        ASSERT_TRUE(r.tintsReady);
        // Tint entry 3 belongs to the corner at +16, +16 of the column; for column (1, -1) that is
        // block (32, 0). Exact equality works because the same function is called with the same
        // position.
        const BiomeTints far = blendedBiomeTints(cm.gen(), pos.x * 16 + 16, pos.z * 16 + 16);
        EXPECT_EQ(r.waterTint[3], far.water);
        EXPECT_EQ(r.grassTint[3], far.grass);
    }
    // beginFrame is not called in this test, so any span freed so far would still be queued here.
    EXPECT_TRUE(arena.pending.empty());

    // Move far away and let the manager unload the home columns before the next
    // hand-over: one call then drops every one of them and frees its meshes.
    const glm::vec3 away{40 * 16 + 8.0f, 80.0f, 8.0f};
    auto homeLoaded = [&] {
        for (const auto& [x, z] : homeSquare) {
            if (world.getChunk({x, z}) != nullptr)
                return true;
        }
        return false;
    };
    // syncMeshes is not called in this loop, so the removals pile up until the single call below.
    // The eye is at x = 648, which is in column 40.
    while (homeLoaded() && std::chrono::steady_clock::now() < deadline) {
        cm.update(away, 1, 8);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(homeLoaded());
    const uint64_t revAway = arena.meshRevision;
    std::set<std::pair<int, int>> reported;
    for (const ChunkPos& p : syncMeshes(arena, cm, renders, 32))
        reported.insert({p.x, p.z});
    for (const auto& p : homeSquare) {
        EXPECT_EQ(reported.count(p), 1u) << p.first << "," << p.second;
        EXPECT_EQ(renders.count({p.first, p.second}), 0u) << p.first << "," << p.second;
    }
    // The same call may also apply results for the new neighbourhood, so the exact step is not
    // known.
    EXPECT_GT(arena.meshRevision, revAway);
    // Each home span must be queued exactly once: fewer entries would mean a leaked span, more a
    // double free.
    EXPECT_EQ(arena.pending.size(), spans);

    // The new neighbourhood streams in.
    const std::set<std::pair<int, int>> awaySquare = square({40, 0}, 1);
    while (!(keys() == awaySquare && !cm.busy()) && std::chrono::steady_clock::now() < deadline) {
        cm.update(away, 1, 8);
        syncMeshes(arena, cm, renders, 32);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(keys(), awaySquare);
}

TEST(ChunkArena, MeshesDrawTheirSolidAndCutoutRangesApart)
{
    rendertest::RecordingDevice device;
    ChunkArena arena(&device);
    const std::vector<ChunkVertex> vertices(8);
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    struct MeshRangeCase {
        uint32_t solid;
        uint32_t kept; // whole triangles within the mesh
    };
    // The solid count is cut to whole triangles and to the mesh size: 7 becomes 6, and 99 becomes
    // 12, the full index count.
    for (const MeshRangeCase& c : {MeshRangeCase{6, 6}, MeshRangeCase{0, 0}, MeshRangeCase{12, 12},
                                   MeshRangeCase{7, 6}, MeshRangeCase{99, 12}}) {
        ChunkMesh mesh;
        mesh.upload(arena, vertices, indices, c.solid);
        ASSERT_EQ(mesh.solidIndices, c.kept) << c.solid;
        rendertest::RecordingEncoder& enc = device.encoder;
        enc.draws.clear();
        EXPECT_EQ(mesh.drawSolid(enc), c.kept);
        EXPECT_EQ(mesh.drawCutout(enc), 12u - c.kept);
        EXPECT_EQ(mesh.draw(enc), 12u);
        // Empty ranges issue no draw; the cutouts start where the solid faces end.
        const size_t ranges = (c.kept != 0 ? 1 : 0) + (c.kept != 12 ? 1 : 0);
        // The extra draw is the whole-mesh draw(), which covers both ranges in one call because
        // they are contiguous.
        ASSERT_EQ(enc.draws.size(), ranges + 1) << c.solid;
        if (c.kept != 12) {
            // With 6 solid indices there are two ranged draws, and draws[1] starts 6 indices after
            // the span's first index.
            EXPECT_EQ(enc.draws[ranges - 1].first, mesh.span.firstIndex + c.kept);
        }
        ChunkMesh moved = std::move(mesh);
        EXPECT_EQ(moved.solidIndices, c.kept);
        // The move must reset the split along with the span, so the source no longer describes a
        // range it does not own.
        EXPECT_EQ(mesh.solidIndices, 0u);
    }
}

TEST(ChunkArena, RunSelectionKeepsSectionsAndFaceGroupsThatCanBeSeen)
{
    // Part 0: section 0 with all seven groups, section 1 with the six faces;
    // part 1: section 1 with "any" only. Six indices a run, three for the last.
    std::array<uint32_t, kMeshGroupRuns> lengths{};
    for (int g = 0; g < kFaceGroups; ++g)
        lengths[meshRunIndex(0, 0, g)] = 6;
    for (int g = 0; g < kFaceGroupAny; ++g)
        lengths[meshRunIndex(0, 1, g)] = 6;
    lengths[meshRunIndex(1, 1, kFaceGroupAny)] = 3;
    MeshRunTable runs{};
    // Builds running sums, so run k covers the indices from runs[k] up to runs[k + 1]. The table
    // has one entry more than there are runs, and its last entry is the total: 42 + 36 + 3 = 81.
    for (int k = 0; k < kMeshGroupRuns; ++k)
        runs[k + 1] = runs[k] + lengths[k];
    ASSERT_EQ(runs.back(), 81u);
    // Bit s of the result stands for section s: parts 0 and 1 together use both sections, part 1
    // only section 1.
    EXPECT_EQ(sectionsWithRuns(runs.data(), 0, 1), 0b11);
    EXPECT_EQ(sectionsWithRuns(runs.data(), 1, 1), 0b10);

    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>; // (first, count)
    // Each case lists the index ranges that should remain, with touching runs joined. An eye at
    // (8, 8, 8) lies below section 1, so only that section's +Y run, 60..66, is left out. What
    // remains is 0..60 and 66..81, the latter running on into part 1, hence {0, 60} and {66, 15}.
    struct RunSelectCase {
        const char* what;
        glm::vec3 eye;
        int partLo;
        int partHi;
        uint16_t sections;
        Ranges want;
    };
    // Section 0 runs: 0 -X, 6 +X, 12 -Y, 18 +Y, 24 -Z, 30 +Z, 36 any; section 1: 42 .. 72; part 1: 78.
    const RunSelectCase cases[] = {
        {"inside section 0: section 1 shows no top", {8, 8, 8}, 0, 1, 0xFFFF, {{0, 60}, {66, 15}}},
        {"west and above: no +X, no -Y", {-5, 40, 8}, 0, 1, 0xFFFF, {{0, 6}, {18, 30}, {60, 21}}},
        {"just west of the west plane is behind +X", {-0.02f, 8, 8}, 0, 0, 0b01, {{0, 6}, {12, 30}}},
        {"on the west plane is within the margin", {0, 8, 8}, 0, 0, 0b01, {{0, 42}}},
        {"just east of the east plane is behind -X", {16.02f, 8, 8}, 0, 0, 0b01, {{6, 36}}},
        {"south-east, below: no -X, no +Y, no -Z", {20, -1, 20}, 0, 0, 0b10, {{48, 12}, {72, 6}}},
        {"cutout part only", {8, 8, 8}, 1, 1, 0xFFFF, {{78, 3}}},
        {"an empty section left out keeps touching runs one range", {8, 8, 8}, 0, 1, 0b10, {{42, 18}, {66, 15}}},
        {"no section asked", {8, 8, 8}, 0, 1, 0, {}},
    };
    std::vector<uint32_t> allFirsts;
    std::vector<uint32_t> allCounts;
    // Without an eye no run can face away, so all runs join into a single range of 81 indices.
    EXPECT_EQ(selectMeshRuns(runs.data(), 0, 1, 0xFFFF, nullptr, 0, allFirsts, allCounts), 81u) << "no eye: all";
    EXPECT_EQ(allCounts.size(), 1u);
    for (const RunSelectCase& c : cases) {
        // Both lists start with an entry, to show that selectMeshRuns appends and does not clear
        // them. The value 100 is the first index of the mesh, added to each new start and
        // subtracted again below before comparing.
        std::vector<uint32_t> firsts{7};
        std::vector<uint32_t> counts{1};
        const uint32_t total = selectMeshRuns(runs.data(), c.partLo, c.partHi, c.sections, &c.eye, 100, firsts, counts);
        Ranges got;
        uint32_t sum = 0;
        for (size_t i = 1; i < firsts.size(); ++i) {
            got.emplace_back(firsts[i] - 100, counts[i]);
            sum += counts[i];
        }
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(total, sum) << c.what;
        EXPECT_EQ(firsts[0], 7u) << c.what << ": earlier ranges are kept";
    }

    // A run called hidden is left out like one facing away; only runs that hold
    // indices and face the eye are asked.
    struct Asked {
        std::vector<int> runs;
        int hide = 0;
    } asked;
    asked.hide = meshRunIndex(0, 0, FACE_POS_Y);
    // The lambda captures nothing and gets its state through the context pointer. Casting away
    // const is allowed because the object behind it, asked, is not const itself.
    const MeshRunHidden hideOne = [](const void* c, int run) {
        auto& a = *static_cast<Asked*>(const_cast<void*>(c));
        a.runs.push_back(run);
        return run == a.hide;
    };
    std::vector<uint32_t> firsts;
    std::vector<uint32_t> counts;
    const glm::vec3 westAbove(-5, 40, 8);
    // From this eye 57 indices face the viewer; hiding the +Y run of section 0 takes away 6. That
    // run is 18..24, so the second range now starts at 24.
    EXPECT_EQ(selectMeshRuns(runs.data(), 0, 1, 0xFFFF, &westAbove, 0, firsts, counts, hideOne, &asked), 51u);
    EXPECT_EQ(firsts, (std::vector<uint32_t>{0, 24, 60}));
    EXPECT_EQ(counts, (std::vector<uint32_t>{6, 24, 21}));
    // Runs are asked in table order, and the hidden run is among them. The "any" run of section 1
    // in part 0 is missing because it is empty.
    const std::vector<int> wantAsked = {meshRunIndex(0, 0, FACE_NEG_X), meshRunIndex(0, 0, FACE_POS_Y),
                                        meshRunIndex(0, 0, FACE_NEG_Z), meshRunIndex(0, 0, FACE_POS_Z),
                                        meshRunIndex(0, 0, kFaceGroupAny), meshRunIndex(0, 1, FACE_NEG_X),
                                        meshRunIndex(0, 1, FACE_POS_Y), meshRunIndex(0, 1, FACE_NEG_Z),
                                        meshRunIndex(0, 1, FACE_POS_Z), meshRunIndex(1, 1, kFaceGroupAny)};
    EXPECT_EQ(asked.runs, wantAsked);

    // A mesh keeps a table only when it ends at its own index count.
    rendertest::RecordingDevice device;
    ChunkArena arena(&device);
    const std::vector<ChunkVertex> vertices(4);
    const std::vector<uint32_t> indices(81, 0);
    ChunkMesh mesh;
    mesh.upload(arena, vertices, indices, 60, &runs);
    EXPECT_EQ(mesh.runs.size(), runs.size());
    MeshRunTable shortTable = runs;
    // The table now ends at 78 while the mesh has 81 indices. The upload must drop it and also
    // forget the table kept from the previous upload, or later selections would use runs that do
    // not match the mesh.
    shortTable.back() = 78;
    mesh.upload(arena, vertices, indices, 60, &shortTable);
    EXPECT_TRUE(mesh.runs.empty());
}
