/*
 * Checks the mesh storage arena and the occlusion culling of chunk columns, using a test device
 * and hand-built section masks. The arena half drives uploads and frees frame by frame, setting
 * completedFrame by hand to say how far the GPU has got. The culling half first checks the masks
 * that the mesher derives from blocks, then feeds masks straight into VisibilityGraph on small
 * maps. For random masks the expected answer comes from referenceFlood, a plain breadth-first
 * search whose start has to match the camera used by the test.
 */
#include "block/BlockRegistry.h"
#include "render/ChunkArena.h"
#include "render/Culling.h"
#include "render/rhi/ArenaTestDevice.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

namespace tevak2 {

namespace {

// Gives the whole column one mask: 0 lets no face reach another, kSectionAllOpen joins each pair.
ChunkRender renderWithSections(uint16_t mask)
{
    ChunkRender r;
    r.sectionVis.fill(mask);
    return r;
}

// The reference flood over the 3 x 3 columns x, z in -1..1, written independently of
// VisibilityGraph: seen flags per (column, section, entry), entry 6 = the camera.
std::array<bool, 9> referenceFlood(const ChunkRenderMap& renders)
{
    // Faces come in opposite pairs, -x/+x, -y/+y, -z/+z, so j ^ 1 is the facing side: leaving by
    // +x (1) enters the neighbour by its -x face (0). Reordering the table breaks that and the
    // face numbers used with the masks.
    static const int kStep[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    struct Item {
        int cx;
        int sy;
        int cz;
        int entry;
    };
    std::array<bool, 9> visible{};
    // Kept per entry face, because the exits open to the flood depend on where it came in. One
    // flag per section would drop routes that a second entry allows.
    std::vector<bool> seen(9 * 16 * 7, false);
    auto seenIndex = [](int cx, int sy, int cz, int entry) {
        // Unique for the 9 * 16 * 7 = 1008 states: the far corner (1, 15, 1, 6) gives ((2 * 3 + 2)
        // * 16 + 15) * 7 + 6 = 1007.
        return (((cz + 1) * 3 + (cx + 1)) * 16 + sy) * 7 + entry;
    };
    std::deque<Item> queue;
    // Section 4 holds the test camera, since y 70 / 16 = 4, so moving the camera to another
    // section means changing this start too.
    queue.push_back({0, 4, 0, 6});
    seen[seenIndex(0, 4, 0, 6)] = true;
    visible[4] = true;
    while (!queue.empty()) {
        Item it = queue.front();
        queue.pop_front();
        uint16_t mask = renders.at(ChunkPos{it.cx, it.cz}).sectionVis[static_cast<size_t>(it.sy)];
        for (int j = 0; j < 6; ++j) {
            // The camera sees out through all six faces whatever the mask of its section. A flood
            // that later comes back into that section through a face is bound by the mask.
            if (it.entry != 6) {
                if (j == it.entry)
                    continue;
                if (((mask >> kFacePairBit(it.entry, j)) & 1) == 0)
                    continue;
            }
            int nx = it.cx + kStep[j][0];
            int ny = it.sy + kStep[j][1];
            int nz = it.cz + kStep[j][2];
            // Must come before seenIndex, which has no range check of its own. It also keeps
            // positions outside the 3 x 3 map out of the queue, where renders.at would fail on
            // them.
            if (nx < -1 || nx > 1 || nz < -1 || nz > 1 || ny < 0 || ny > 15)
                continue;
            int entry = j ^ 1;
            if (seen[seenIndex(nx, ny, nz, entry)])
                continue;
            seen[seenIndex(nx, ny, nz, entry)] = true;
            // A column counts as visible once the flood enters one of its sections, even if that
            // section's mask lets nothing through.
            visible[static_cast<size_t>((nz + 1) * 3 + (nx + 1))] = true;
            queue.push_back({nx, ny, nz, entry});
        }
    }
    return visible;
}

} // namespace

void testChunkArenaReclaimsEmptySlabs()
{
    selftest::describe("chunk arena releases empty slabs");

    // Base-vertex device: empty slabs go back only after the GPU passed the freeing frame.
    rhi::ArenaTestDevice device(true);
    ChunkArena arena(&device);
    const uint8_t placeholderByte = 0;
    const uint32_t placeholderIndex = 0;
    // Each upload asks for 9 MiB of one-byte vertices and 0x240000 four-byte indices, another 9
    // MiB, and the two must land in separate slabs.
    ChunkArena::Span a = arena.upload(&placeholderByte, 0x900000, 1, &placeholderIndex, 0x240000);
    ChunkArena::Span b = arena.upload(&placeholderByte, 0x900000, 1, &placeholderIndex, 0x240000);
    CHECK(a.valid && b.valid && arena.slabCount() == 2);
    arena.free(b);
    arena.beginFrame();
    // completedFrame has not moved yet, so the emptied slab must survive this beginFrame.
    CHECK(arena.slabCount() == 2);
    device.completedFrame = 1;
    arena.beginFrame();
    CHECK(arena.slabCount() == 1);
    // Dropping one slab destroys two buffers, while the slab holding a stays.
    CHECK(device.destroyedBuffers == 2);

    // Without base-vertex draws the arena rebases the indices itself.
    rhi::ArenaTestDevice browserDevice(false);
    ChunkArena browserArena(&browserDevice);
    const std::vector<uint8_t> vertices(128, 0);
    const uint32_t indices[3] = {0, 1, 2};
    ChunkArena::Span first = browserArena.upload(vertices.data(), 4, 32, indices, 3);
    ChunkArena::Span second = browserArena.upload(vertices.data(), 4, 32, indices, 3);
    CHECK(first.valid && second.valid && second.vOff > first.vOff);
    CHECK(first.baseVertex == 0 && second.baseVertex == 0);
    // Indices 0, 1, 2 moved up by 8 vertices. At 32 bytes each that is byte 256, beyond the 128
    // bytes the first upload filled.
    CHECK((browserDevice.lastIndices == std::vector<uint32_t>{8, 9, 10}));
    browserArena.free(first);
    browserDevice.completedFrame = 1;
    // With the frame completed, beginFrame makes the freed range available, so an upload of the
    // same size lands at the old offset with its indices unshifted.
    browserArena.beginFrame();
    ChunkArena::Span reused = browserArena.upload(vertices.data(), 4, 32, indices, 3);
    CHECK(reused.vOff == first.vOff && reused.baseVertex == 0);
    CHECK((browserDevice.lastIndices == std::vector<uint32_t>{0, 1, 2}));
}

void testOcclusionCulling()
{
    selftest::describe("occlusion culling");
    BlockRegistry::init();

    // Section masks from the mesher's flood.
    ChunkSnapshot snap;
    // Six faces make 15 pairs, so 0x7FFF has the bit of each pair set: an empty section joins
    // everything.
    CHECK(ChunkMesher::sectionVisBits(snap, 0) == 0x7FFF);
    // Rows 32 to 47 are exactly section 2. Filled with stone, it joins no faces.
    for (int y = 32; y < 48; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                snap.blocks[ChunkSnapshot::paddedIndex(x, y, z)] = BlockId::Stone;
    CHECK(ChunkMesher::sectionVisBits(snap, 2) == 0);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            snap.blocks[ChunkSnapshot::paddedIndex(x, 8, z)] = BlockId::Stone;
    // A one-block layer at y 8 splits section 0: bottom (2) and top (3) are cut apart, while the
    // sides still connect to each other and to both halves.
    uint16_t slab = ChunkMesher::sectionVisBits(snap, 0);
    CHECK((slab & (1u << kFacePairBit(2, 3))) == 0);
    CHECK((slab & (1u << kFacePairBit(0, 1))) != 0);
    CHECK((slab & (1u << kFacePairBit(2, 0))) != 0);
    CHECK((slab & (1u << kFacePairBit(3, 1))) != 0);

    const glm::vec3 camera(8.0f, 70.0f, 8.0f);

    // One open column among solid ones: only it and the faces around it are seen.
    {
        ChunkRenderMap renders;
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                renders.emplace(ChunkPos{x, z}, renderWithSections(0));
        renders[ChunkPos{0, 0}] = renderWithSections(kSectionAllOpen);
        VisibilityGraph vg;
        vg.compute(renders, camera);
        CHECK(vg.chunkVisible(ChunkPos{0, 0}));
        CHECK(vg.chunkVisible(ChunkPos{1, 0}));
        CHECK(vg.chunkVisible(ChunkPos{0, -1}));
        CHECK(!vg.chunkVisible(ChunkPos{1, 1}));
        CHECK(!vg.chunkVisible(ChunkPos{-1, -1}));
        // The map has no entry for (5, 5), and a column the graph knows nothing of must count as
        // visible.
        CHECK(vg.chunkVisible(ChunkPos{5, 5}));
    }

    // All open: everything is seen.
    {
        ChunkRenderMap renders;
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                renders.emplace(ChunkPos{x, z}, renderWithSections(kSectionAllOpen));
        VisibilityGraph vg;
        vg.compute(renders, camera);
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                CHECK(vg.chunkVisible(ChunkPos{x, z}));
    }

    // A column a million away: the grid would be too large, so nothing is culled.
    {
        ChunkRenderMap renders;
        renders.emplace(ChunkPos{0, 0}, renderWithSections(kSectionAllOpen));
        renders.emplace(ChunkPos{1000000, -1000000}, renderWithSections(kSectionAllOpen));
        VisibilityGraph vg;
        vg.compute(renders, camera);
        CHECK(vg.chunkVisible(ChunkPos{0, 0}) && vg.chunkVisible(ChunkPos{1000000, -1000000}));
        renders.erase(ChunkPos{1000000, -1000000});
        // The same object is computed again, so it must recover from the oversized case without
        // being rebuilt.
        vg.compute(renders, camera);
        CHECK(vg.chunkVisible(ChunkPos{0, 0}));
    }

    // Random worlds against the reference flood.
    uint32_t state = 1729;
    auto next = [&state]() {
        // The product wraps modulo 2^32, which is defined for unsigned values, so each run yields
        // the same masks. The upper half is used, cut to 15 bits, one per face pair.
        state = state * 1664525u + 1013904223u;
        return static_cast<uint16_t>((state >> 16) & 0x7FFF);
    };
    for (int trial = 0; trial < 32; ++trial) {
        ChunkRenderMap renders;
        for (int z = -1; z <= 1; ++z) {
            for (int x = -1; x <= 1; ++x) {
                ChunkRender& r = renders[ChunkPos{x, z}];
                for (int s = 0; s < 16; ++s)
                    r.sectionVis[static_cast<size_t>(s)] = next();
            }
        }
        std::array<bool, 9> expected = referenceFlood(renders);
        VisibilityGraph vg;
        vg.compute(renders, camera);
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                CHECK(vg.chunkVisible(ChunkPos{x, z}) == expected[static_cast<size_t>((z + 1) * 3 + (x + 1))]);
    }

    // The flood walks around a solid column.
    {
        // Column (0, 1) blocks the straight way to (0, 2), which leaves the route (0, 0), (1, 0),
        // (1, 1), (1, 2), (0, 2).
        ChunkRenderMap renders;
        renders.emplace(ChunkPos{0, 0}, renderWithSections(kSectionAllOpen));
        renders.emplace(ChunkPos{0, 1}, renderWithSections(0));
        renders.emplace(ChunkPos{1, 0}, renderWithSections(kSectionAllOpen));
        renders.emplace(ChunkPos{1, 1}, renderWithSections(kSectionAllOpen));
        renders.emplace(ChunkPos{1, 2}, renderWithSections(kSectionAllOpen));
        renders.emplace(ChunkPos{0, 2}, renderWithSections(kSectionAllOpen));
        VisibilityGraph vg;
        vg.compute(renders, camera);
        CHECK(vg.chunkVisible(ChunkPos{1, 2}));
        CHECK(vg.chunkVisible(ChunkPos{0, 2}));
    }
}

} // namespace tevak2
