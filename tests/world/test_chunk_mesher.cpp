/*
 * Fills a padded block snapshot, meshes it and checks the vertices, indices, section runs, boxes
 * and visibility masks that come out. A test writes cells through Snap and then calls mesh, which
 * reads what the snapshot holds at that moment; the helpers unpack vertices and check winding,
 * index ranges and unused corners. Block definitions come from one registry, which is initialised
 * before the tests build meshes. For cube faces and section visibility, slow plain implementations
 * give the expected result on pseudo-random worlds. The last test meshes equal snapshots on
 * several threads and compares the results.
 */
#include "block/BlockRegistry.h"
#include "world/Chisel.h"
#include "world/ChunkMesher.h"
#include "world/ChunkMesherPasses.h"
#include "world/ChunkSnapshot.h"
#include "world/machines/PowerGrid.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

// An open-air snapshot (sky 15 everywhere) that a test fills cell by cell.
struct Snap {
    std::unique_ptr<ChunkSnapshot> snap = std::make_unique<ChunkSnapshot>();

    // Takes chunk coordinates including the border: the tests write x and z from -1 to 16 and y
    // from -1 to 256. Leaving out the state resets it to 0, so a cell written twice keeps nothing
    // of its first block. Light is left alone: a stone set here still holds sky 15, which matters
    // only if a light average were to count opaque cells.
    void set(int x, int y, int z, BlockId id, uint8_t state = 0)
    {
        const int i = ChunkSnapshot::paddedIndex(x, y, z);
        snap->blocks[i] = id;
        snap->states[i] = state;
    }
    // Both ends are included, so fill(4, 70, 4, 5, 71, 5) writes 2 x 2 x 2 = 8 cells. Later fills
    // overwrite earlier ones; the visibility test relies on that to carve air out of solid
    // sections. An end below its start writes nothing.
    void fill(int x0, int y0, int z0, int x1, int y1, int z1, BlockId id)
    {
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    set(x, y, z, id);
    }
    void sky(int x, int y, int z, uint8_t level) { snap->skyLight[ChunkSnapshot::paddedIndex(x, y, z)] = level; }
    MeshData mesh() const { return ChunkMesher::mesh(*snap); }
};

// Positions are stored in steps of 1/32 of a block, so cell edges and sixteenths come back exactly
// and may be compared with ==. Other values need a tolerance for the rounding.
glm::vec3 pos(const ChunkVertex& v)
{
    return {v.x(), v.y(), v.z()};
}

// Counts by indices, not vertices: two triangles of three indices make a quad, so a lone cube
// gives 36 / 6 = 6. Both buckets are added together.
size_t quadCount(const MeshData& md)
{
    return (md.opaqueIdx.size() + md.transparentIdx.size()) / 6;
}

// Every opaque triangle faces away from the given centre (counter-clockwise from outside).
void expectOutward(const MeshData& md, glm::vec3 centre)
{
    int inward = 0;
    for (size_t i = 0; i + 2 < md.opaqueIdx.size(); i += 3) {
        const glm::vec3 a = pos(md.opaque[md.opaqueIdx[i]]);
        const glm::vec3 b = pos(md.opaque[md.opaqueIdx[i + 1]]);
        const glm::vec3 c = pos(md.opaque[md.opaqueIdx[i + 2]]);
        // The cross product is the triangle's normal and is compared with the direction from the
        // centre to the triangle's middle. On the +x face of a unit cube that is (1, 0, 0) against
        // an x distance of 0.5, giving 0.5. Written as "not greater than zero" so that a triangle
        // without area, whose normal is zero, is counted as well. The test suits convex shapes
        // around the centre.
        if (!(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) > 0.0f))
            ++inward;
    }
    EXPECT_EQ(inward, 0);
}

// An ASSERT in a helper leaves the helper and not the calling test, so a caller goes on after a
// failure here. The remainders check that both lists consist of whole quads of six indices.
void expectIndicesInBucket(const MeshData& md)
{
    for (uint32_t i : md.opaqueIdx)
        ASSERT_LT(i, md.opaque.size());
    for (uint32_t i : md.transparentIdx)
        ASSERT_LT(i, md.transparent.size());
    EXPECT_EQ(md.opaqueIdx.size() % 6, 0u);
    EXPECT_EQ(md.transparentIdx.size() % 6, 0u);
}

// No vertex is pushed that no triangle uses: each would still be shaded.
void expectEveryVertexUsed(const MeshData& md)
{
    // One bitmap serves both buckets: opaque vertices come first and transparent ones follow,
    // shifted by md.opaque.size(). Its indexing is unchecked, so the mesh has to meet what
    // expectIndicesInBucket checks.
    std::vector<bool> used(md.opaque.size() + md.transparent.size());
    for (uint32_t i : md.opaqueIdx)
        used[i] = true;
    for (uint32_t i : md.transparentIdx)
        used[md.opaque.size() + i] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
}

// The corners of each quad of an index list, in its order 0 1 2, 0 2 3.
std::vector<std::array<uint32_t, 4>> quadsOf(const std::vector<uint32_t>& idx)
{
    std::vector<std::array<uint32_t, 4>> quads;
    // Positions 3 and 4 of the six repeat corners 0 and 2, so the fourth corner is at position 5:
    // {8, 9, 10, 8, 10, 11} becomes {8, 9, 10, 11}. An incomplete group at the end is dropped.
    for (size_t q = 0; q + 5 < idx.size(); q += 6)
        quads.push_back({idx[q], idx[q + 1], idx[q + 2], idx[q + 5]});
    return quads;
}

class ChunkMesherTest : public testing::Test {
protected:
    // Runs once, before the first test of this suite. A plain TEST does not go through the
    // fixture, which is why the thread test calls init itself.
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

TEST_F(ChunkMesherTest, VertexPackingRoundTrips)
{
    MeshData md;
    // The arguments after the bucket flag are position, the two texture corners, layer, shade,
    // sky, block light, face axis and the explicit uv flag. This first vertex sits at the upper
    // end of each position range, and the next two lie below and above the ranges to show that
    // values are clamped: 17, 300, 99 reads back as 16, 256, 16, and a light of 2 as 15.
    pushVert(md, false, 16.0f, 256.0f, 16.0f, 0, 0, 0, 1, 1, 1, 0, false);
    pushVert(md, false, -3.0f, -1.0f, -0.5f, 0, 0, 0, -1, -1, -1, 0, false);
    pushVert(md, false, 17.0f, 300.0f, 99.0f, 0, 0, 0, 2, 2, 2, 0, false);
    // Texture corners are rounded to 0 or 1 with the limit at one half, so 0.49 gives 0 and 0.5
    // gives 1. With explicit uv set, the axis passed as 2 reads back as 0.
    pushVert(md, true, 1, 1, 1, 0.49f, 0.5f, 5, 0.62f, 1.0f, 13 / 15.0f, 2, true);
    ASSERT_EQ(md.opaque.size(), 3u);
    ASSERT_EQ(md.transparent.size(), 1u);
    EXPECT_TRUE(md.opaqueIdx.empty());

    const ChunkVertex top = md.opaque[0];
    EXPECT_EQ(pos(top), glm::vec3(16, 256, 16));
    // x takes the ten lowest bits in steps of 1/32: 16 * 32 = 512. Likewise y takes fourteen bits
    // from bit 20, where 256 * 32 = 8192.
    EXPECT_EQ(top.bits & 0x3FF, 512u);
    EXPECT_EQ((top.bits >> 20) & 0x3FFF, 8192u);
    EXPECT_EQ(pos(md.opaque[1]), glm::vec3(0, 0, 0));
    EXPECT_EQ(md.opaque[1].shade(), 0.0f);
    EXPECT_EQ(md.opaque[1].sky(), 0);
    EXPECT_EQ(pos(md.opaque[2]), glm::vec3(16, 256, 16));
    EXPECT_EQ(md.opaque[2].shade(), 1.0f);
    EXPECT_EQ(md.opaque[2].block(), 15);

    const ChunkVertex t = md.transparent[0];
    EXPECT_TRUE(t.explicitUv());
    EXPECT_EQ(t.faceAxis(), 0);
    EXPECT_EQ(t.uCorner(), 0);
    EXPECT_EQ(t.vCorner(), 1);
    // Shade has six bits, 0 to 63: 0.62 * 63 = 39.06 is stored as 39 and reads back as about
    // 0.619. That is why shades are compared within 1/63 throughout.
    EXPECT_EQ((t.bits >> 44) & 0x3F, 39u);
    EXPECT_NEAR(t.shade(), 0.62f, 1.0f / 63.0f);
    EXPECT_EQ(t.sky(), 15);
    EXPECT_EQ(t.block(), 13);

    MeshData layers;
    // The values lie on both sides of 1024, where the layer's highest bit is needed. That bit is
    // stored apart from the others, as bit 63, so 1023 leaves it clear and 1024 sets it; axis and
    // uv flag must be unaffected in both cases.
    for (int layer : {0, 7, 1023, 1024, 1060, 2047}) {
        layers.opaque.clear();
        pushVert(layers, false, 0, 0, 0, 0, 0, static_cast<float>(layer), 0, 0, 0, 1, false);
        const ChunkVertex v = layers.opaque[0];
        EXPECT_EQ(v.layer(), layer);
        EXPECT_EQ((v.bits >> 63) != 0, layer >= 1024) << layer;
        EXPECT_EQ(v.faceAxis(), 1);
        EXPECT_FALSE(v.explicitUv());
    }
}

TEST_F(ChunkMesherTest, EmptySnapshotMeshesNothingAndIsOpenEverywhere)
{
    Snap s;
    const MeshData md = s.mesh();
    EXPECT_TRUE(md.opaque.empty() && md.opaqueIdx.empty() && md.transparent.empty() && md.transparentIdx.empty());
    // A bucket without geometry reports the whole column, 0 to 256, as its y bounds. The single
    // stone further down shows the same for its empty transparent bucket.
    EXPECT_EQ(md.opaqueMinY, 0);
    EXPECT_EQ(md.opaqueMaxY, 256);
    EXPECT_EQ(md.transparentMinY, 0);
    EXPECT_EQ(md.transparentMaxY, 256);
    // Six section faces make fifteen pairs with one bit each, so 0x7FFF means that every face can
    // be reached from every other.
    for (uint16_t m : md.sectionVis)
        EXPECT_EQ(m, 0x7FFF);
}

TEST_F(ChunkMesherTest, OpaqueCubesCullSharedFacesAndMergeFlatFaces)
{
    {
        Snap s;
        s.set(8, 64, 8, BlockId::Stone);
        const MeshData md = s.mesh();
        // Six faces with four corners each: neighbouring faces do not share vertices, since axis
        // and shade are stored per vertex. The indices are 6 * 6 = 36.
        EXPECT_EQ(md.opaque.size(), 24u);
        EXPECT_EQ(md.opaqueIdx.size(), 36u);
        EXPECT_TRUE(md.transparent.empty());
        EXPECT_EQ(md.opaqueMinY, 64);
        EXPECT_EQ(md.opaqueMaxY, 65);
        EXPECT_EQ(md.transparentMinY, 0);
        EXPECT_EQ(md.transparentMaxY, 256);
        expectOutward(md, {8.5f, 64.5f, 8.5f});
        // Only +x and -z faces carry the mirror flag.
        int mirrored = 0;
        // The mirror flag is the stored u corner, and it is the same on all four corners of a
        // face. Two mirrored faces of four corners give the 8 expected below.
        for (const ChunkVertex& v : md.opaque) {
            EXPECT_FALSE(v.explicitUv());
            if (v.uCorner()) {
                ++mirrored;
                EXPECT_TRUE((v.faceAxis() == 0 && v.x() == 9.0f) || (v.faceAxis() == 2 && v.z() == 8.0f));
            }
        }
        EXPECT_EQ(mirrored, 8);
    }
    {
        // Cubes of two kinds side by side: the shared face pair disappears.
        Snap s;
        s.set(8, 64, 8, BlockId::Stone);
        s.set(9, 64, 8, BlockId::Dirt);
        // Two lone cubes have 12 faces; the touching pair is hidden, which leaves 10. Stone and
        // dirt faces lying in one plane stay separate quads because their tiles differ.
        EXPECT_EQ(quadCount(s.mesh()), 10u);
    }
    {
        // A 2 x 2 x 2 cube in open air merges each side into one quad.
        Snap s;
        s.fill(4, 70, 4, 5, 71, 5, BlockId::Stone);
        const MeshData md = s.mesh();
        EXPECT_EQ(quadCount(md), 6u);
        expectOutward(md, {5.0f, 71.0f, 5.0f});
    }
    {
        // A floor running on into the border: one top quad, one bottom quad, no sides.
        Snap s;
        // Border cells act as neighbours but get no faces of their own. The stone at -1 and 16
        // therefore hides the sides of the floor's edge cells, and since nothing stands on the
        // floor, corner shade and light are equal everywhere and the 256 tops merge.
        s.fill(-1, 64, -1, 16, 64, 16, BlockId::Stone);
        const MeshData md = s.mesh();
        ASSERT_EQ(quadCount(md), 2u);
        for (const ChunkVertex& v : md.opaque)
            EXPECT_EQ(v.faceAxis(), 1);
        expectIndicesInBucket(md);
    }
}

TEST_F(ChunkMesherTest, NonOpaqueNeighbourRules)
{
    struct Case {
        BlockId a;
        BlockId b;
        size_t quads;        // both blocks together; equal faces of one block merge
        size_t transparent;  // quads in the transparent bucket
    };
    // Two equal blocks hide both touching faces, and the rest merges into 4 long sides and 2 ends,
    // 6 quads. An opaque block hides the face of a glass or ice neighbour, but its own face stays
    // visible through it: stone beside glass is 6 + 5 = 11. Two different see-through blocks hide
    // nothing from each other, which gives 12. Leaves and glass count as opaque-bucket quads, ice
    // as transparent ones.
    const Case cases[] = {
        {BlockId::Stone, BlockId::Stone, 6, 0},
        {BlockId::Glass, BlockId::Glass, 6, 0},
        {BlockId::LeavesOak, BlockId::LeavesOak, 6, 0},
        {BlockId::Glass, BlockId::LeavesOak, 12, 0},
        {BlockId::Stone, BlockId::Glass, 11, 0},
        {BlockId::Ice, BlockId::Ice, 6, 6},
        {BlockId::Ice, BlockId::Stone, 11, 5},
        {BlockId::Ice, BlockId::Glass, 12, 6},
    };
    for (const Case& c : cases) {
        Snap s;
        s.set(8, 64, 8, c.a);
        s.set(9, 64, 8, c.b);
        const MeshData md = s.mesh();
        EXPECT_EQ(quadCount(md), c.quads) << static_cast<int>(c.a) << " next to " << static_cast<int>(c.b);
        EXPECT_EQ(md.transparentIdx.size() / 6, c.transparent) << static_cast<int>(c.a);
        expectIndicesInBucket(md);
    }
}

TEST_F(ChunkMesherTest, AmbientOcclusionAndSmoothLightAtCorners)
{
    // The top face of (8, 64, 8) at its (-x, -z) corner: both sides and the
    // diagonal opaque. The blocks below the sides hide the sides' bottoms, so
    // only that top face has a y-facing vertex at (8, 65, 8).
    Snap s;
    s.set(8, 64, 8, BlockId::Stone);
    s.set(7, 64, 8, BlockId::Stone);
    s.set(8, 64, 7, BlockId::Stone);
    s.set(7, 64, 7, BlockId::Stone);
    s.set(7, 65, 8, BlockId::Stone);
    s.set(8, 65, 7, BlockId::Stone);
    s.set(7, 65, 7, BlockId::Stone);
    // Only the cell in front of the face gets sky 9; the three stones around the corner still hold
    // 15. Opaque cells are left out of the average, so the corner reads 9 / 1 = 9. Counting them
    // would give (9 + 45) / 4 = 13.
    s.sky(8, 65, 8, 9);
    int seen = 0;
    // The loop binds to a member of the temporary mesh, which keeps the whole MeshData alive until
    // the loop ends. A call that returned a reference into a temporary would not do so.
    for (const ChunkVertex& v : s.mesh().opaque) {
        if (pos(v) != glm::vec3(8, 65, 8) || v.faceAxis() != 1)
            continue;
        // Without this count the test would pass if no vertex matched. It also shows that exactly
        // one upward or downward face has a corner here.
        ++seen;
        EXPECT_NEAR(v.shade(), 0.45f, 1.0f / 63.0f);
        EXPECT_EQ(v.sky(), 9);
    }
    EXPECT_EQ(seen, 1);

    // Both sides opaque gives the darkest level whatever the diagonal holds;
    // one side open gives level 1 (0.62) with the diagonal open.
    Snap open;
    open.set(8, 64, 8, BlockId::Stone);
    open.set(7, 64, 8, BlockId::Stone);
    open.set(8, 64, 7, BlockId::Stone);
    open.set(7, 65, 8, BlockId::Stone);
    open.set(8, 65, 7, BlockId::Stone);
    seen = 0;
    for (const ChunkVertex& v : open.mesh().opaque) {
        if (pos(v) == glm::vec3(8, 65, 8) && v.faceAxis() == 1) {
            ++seen;
            EXPECT_NEAR(v.shade(), 0.45f, 1.0f / 63.0f);
        }
        // At the (+x, -z) corner of the same top face only (8, 65, 7) is opaque. One of three
        // cells is taken, so the level is 3 - 1 = 2, which is shade 0.8.
        if (pos(v) == glm::vec3(9, 65, 8) && v.faceAxis() == 1) {
            EXPECT_NEAR(v.shade(), 0.8f, 1.0f / 63.0f);
        }
    }
    EXPECT_EQ(seen, 1);
}

TEST_F(ChunkMesherTest, OrientedBlocksShowTheirFront)
{
    // Chest in state 1 faces +x.
    EXPECT_EQ(tileForState(BlockId::Chest, 1, FACE_POS_X), 34);
    // States 0 to 3 turn the front to -z, +x, +z and -x in that order. The chest in state 1
    // therefore shows its front, 34, on +x and the plain side on -z, while the furnace lines below
    // check states 0 and 2.
    EXPECT_EQ(tileForState(BlockId::Chest, 1, FACE_NEG_Z), 35);
    EXPECT_EQ(tileForState(BlockId::Chest, 1, FACE_POS_Y), 36);
    EXPECT_EQ(tileForState(BlockId::Furnace, 0, FACE_NEG_Z), 31);
    EXPECT_EQ(tileForState(BlockId::Furnace, 2, FACE_POS_Z), 31);
    EXPECT_EQ(tileForState(BlockId::Furnace, 2, FACE_NEG_Z), 32);
    EXPECT_EQ(tileForState(BlockId::ElectricSmelter, 3, FACE_NEG_X), 611);
    EXPECT_EQ(tileForState(BlockId::SweetPotatoCrop0, 9, 0), 198);
    EXPECT_EQ(tileForState(BlockId::ZodazedFall, 7, 0), 971);
    EXPECT_EQ(tileForState(BlockId::ZodazedSchoolSign, 0x10, 0), 990);
    EXPECT_EQ(tileForState(BlockId::ZodazedSchoolSign, 0x0B, 0), 994);

    const BlockDef& oriented = BlockRegistry::get(BlockId::SaturationChamber);
    ASSERT_TRUE(oriented.oriented);
    // Tiles of an oriented block are defined as if the front were at -z. In state 3 the front is
    // at -x, so that face takes the -z tile, and the -z face, now a side, takes the tile defined
    // for +z.
    EXPECT_EQ(tileForState(BlockId::SaturationChamber, 3, FACE_NEG_X), oriented.tiles[FACE_NEG_Z]);
    EXPECT_EQ(tileForState(BlockId::SaturationChamber, 3, FACE_NEG_Z), oriented.tiles[FACE_POS_Z]);

    // In a mesh, the chest's +x face (the vertices at x = 9) carries the front tile.
    Snap s;
    s.set(8, 64, 8, BlockId::Chest, 1);
    for (const ChunkVertex& v : s.mesh().opaque) {
        if (v.faceAxis() == 0 && v.x() == 9.0f) {
            EXPECT_EQ(v.layer(), 34);
        } else if (v.faceAxis() != 1) {
            EXPECT_EQ(v.layer(), 35);
        }
    }
}

TEST_F(ChunkMesherTest, EveryShapeStaysInsideItsCell)
{
    // A sample of the state byte: all values of the low four bits, then some with higher bits set,
    // up to 255. Shapes have to stay in bounds even for states that do not belong to them.
    static constexpr uint8_t kStates[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                          16, 17, 24, 25, 26, 32, 33, 64, 96, 127, 255};
    const int x = 8, y = 64, z = 8;
    int shapes = 0;
    for (int i = 0; i < BlockRegistry::count(); ++i) {
        const BlockId id = fromIndex(static_cast<uint16_t>(i));
        const BlockDef& def = BlockRegistry::get(id);
        // Selects shapes by their position in the enum, so this needs the shaped kinds to stay
        // contiguous from Cross to Furniture. Cubes before that range or after it would be
        // skipped; the count at the end of the test fails if the range comes to match too few
        // blocks.
        if (def.shape < BlockShape::Cross || def.shape > BlockShape::Furniture)
            continue;
        ++shapes;
        // Fence posts stand 1.24 high by design.
        const float top = def.shape == BlockShape::Fence ? y + 1.24f + 1 / 32.0f : y + 1.0f;
        for (uint8_t state : kStates) {
            Snap s;
            s.set(x, y, z, id, state);
            const MeshData md = s.mesh();
            ASSERT_FALSE(md.opaque.empty()) << def.name << " state " << int(state);
            EXPECT_TRUE(md.transparent.empty()) << def.name;
            expectIndicesInBucket(md);
            expectEveryVertexUsed(md);
            // The bounds are exact at the cell's edges because those are whole multiples of the
            // 1/32 storage step. The fence's 1.24 is not one, so its limit has one step added.
            for (const ChunkVertex& v : md.opaque) {
                const bool inside = v.x() >= x && v.x() <= x + 1 && v.z() >= z && v.z() <= z + 1 && v.y() >= y &&
                                    v.y() <= top;
                ASSERT_TRUE(inside) << def.name << " state " << int(state) << " vertex " << v.x() << "," << v.y()
                                    << "," << v.z();
            }
        }
    }
    EXPECT_GT(shapes, 50);
}

TEST_F(ChunkMesherTest, ShapedBlockVertexCounts)
{
    struct Case {
        BlockId id;
        uint8_t state;
        size_t explicitVerts;
        size_t positionVerts;
    };
    // A box with six faces has 24 vertices, and a plane seen from both sides has 8. So fire is 2
    // planes, the chair 7 boxes and the lit campfire 3 boxes with 2 planes. The stairs go from 2
    // boxes' worth to 3 when the bits in 3 << 3 are set.
    const Case cases[] = {
        {BlockId::Fire, 0, 16, 0},
        {BlockId::TorchLit, 0, 16, 24},
        {BlockId::JadeCrystalBrickSlab, 0, 0, 24},
        {BlockId::Fence, 0, 24, 0},
        {BlockId::Seashell, 0, 8, 0},
        {BlockId::Chair, 0, 0, 7 * 24},
        {BlockId::CampfireLit, 0, 16, 3 * 24},
        {BlockId::Faucet, 0, 24, 0},
        {BlockId::JadeCrystalBrickStairs, 0, 0, 48},
        {BlockId::JadeCrystalBrickStairs, 3 << 3, 0, 72},
        {BlockId::ZodazedSchoolDesk, 0, 0, 5 * 24},
        {BlockId::Wire, 0, 0, 24},
    };
    for (const Case& c : cases) {
        Snap s;
        s.set(8, 64, 8, c.id, c.state);
        const MeshData md = s.mesh();
        size_t ex = 0;
        for (const ChunkVertex& v : md.opaque)
            ex += v.explicitUv() ? 1 : 0;
        EXPECT_EQ(ex, c.explicitVerts) << BlockRegistry::get(c.id).name;
        EXPECT_EQ(md.opaque.size() - ex, c.positionVerts) << BlockRegistry::get(c.id).name;
    }

    // Cross quads: v corner 1 at the foot, 0 at the top.
    Snap fire;
    fire.set(8, 64, 8, BlockId::Fire);
    for (const ChunkVertex& v : fire.mesh().opaque)
        EXPECT_EQ(v.vCorner(), v.y() > 64.5f ? 0 : 1);

    // Each fence or solid cube beside a fence adds two rails.
    Snap fences;
    fences.set(8, 64, 8, BlockId::Fence);
    fences.set(9, 64, 8, BlockId::Fence);
    fences.set(8, 64, 9, BlockId::Stone);
    const MeshData md = fences.mesh();
    // Only explicit uv vertices are counted, which leaves out the stone cube's own faces. A post
    // is 24 and each connected side 48, two rails of 24, so the total is 24 + 96 + 24 + 48 = 192.
    size_t fenceVerts = 0;
    for (const ChunkVertex& v : md.opaque)
        fenceVerts += v.explicitUv() ? 1 : 0;
    // Fence at 8: post + 2 sides; fence at 9: post + 1 side.
    EXPECT_EQ(fenceVerts, 24u + 2 * 48 + 24 + 48);

    // Two joined wires each grow an arm and a plug towards the other.
    Snap wires;
    wires.set(8, 64, 8, BlockId::Wire);
    wires.set(8, 65, 8, BlockId::Wire);
    EXPECT_EQ(wires.mesh().opaque.size(), 2 * (24u + 48));

    // An item transfer wire follows its mask bits (here -z, bit 32) even
    // where the neighbour is no wire; its arm and plug reach the -z side.
    Snap item;
    item.set(8, 64, 8, BlockId::ItemTransferWire);
    // The mask is written straight into the snapshot with air on all sides, so an arm can come
    // only from this bit. A mesher that looked at the neighbour instead would give the 24 core
    // vertices alone.
    item.snap->wireMasks[ChunkSnapshot::paddedIndex(8, 64, 8)] = PowerGrid::WireNegZ;
    const MeshData itemMd = item.mesh();
    ASSERT_EQ(itemMd.opaque.size(), 24u + 48);
    float minZ = 99.0f;
    for (const ChunkVertex& v : itemMd.opaque)
        minZ = std::min(minZ, v.z());
    // The core by itself does not touch the cell's side; the smallest z is exactly 8 only if the
    // arm or plug runs up to the -z boundary.
    EXPECT_EQ(minZ, 8.0f);
}

// A plant's planes are seen from both sides through back-face culling: each
// front quad of four corners is followed by its back, the same four corners
// again in reverse order, wound the other way.
TEST_F(ChunkMesherTest, PlantPlanesShowBothSides)
{
    struct Case {
        BlockId id;
        size_t planes;
    };
    const Case cases[] = {{BlockId::Flower, 2}, {BlockId::Fire, 2}, {BlockId::LilyPad, 1}, {BlockId::Carpet, 1}};
    for (const Case& c : cases) {
        Snap s;
        s.set(8, 64, 8, c.id);
        const MeshData md = s.mesh();
        const char* name = BlockRegistry::get(c.id).name;
        ASSERT_EQ(md.opaque.size(), 8 * c.planes) << name;
        ASSERT_EQ(md.opaqueIdx.size(), 12 * c.planes) << name;
        expectEveryVertexUsed(md);
        auto normalOf = [&md](uint32_t a, uint32_t b, uint32_t c) {
            return glm::cross(pos(md.opaque[b]) - pos(md.opaque[a]), pos(md.opaque[c]) - pos(md.opaque[a]));
        };
        const auto quads = quadsOf(md.opaqueIdx);
        for (size_t p = 0; p < c.planes; ++p) {
            // Quads come in pairs, front then back, so plane p has them at 2p and 2p + 1. The back
            // has vertices of its own, 4 more per plane, and its corner k equals the front's
            // corner 3 - k in all packed bits, not just in position.
            const auto& front = quads[2 * p];
            const auto& back = quads[2 * p + 1];
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(md.opaque[back[k]].bits, md.opaque[front[3 - k]].bits) << name << " plane " << p;
            // A front without area would have a zero normal and say nothing about direction, so
            // its length is checked first. A negative product of the two normals then means they
            // point opposite ways.
            const glm::vec3 n = normalOf(front[0], front[1], front[2]);
            EXPECT_GT(glm::dot(n, n), 0.0f) << name << ": a flat triangle";
            EXPECT_LT(glm::dot(n, normalOf(back[0], back[1], back[2])), 0.0f) << name << ": a back facing the front's way";
        }
    }
}

// A bed keeps its facing where a slab keeps its doubled bit: every facing, foot
// or head, is drawn half high, while a doubled slab fills its cell.
TEST_F(ChunkMesherTest, BedsLieHalfHighInEveryFacing)
{
    struct Case {
        BlockId id;
        uint8_t state;
        float top;
    };
    // Bed states 2, 6, 10 and 14 carry the bit of value 2, which on StoneSlab makes the block
    // reach 65. A shape that read this bit without looking at the block would draw those beds full
    // height. Slab state 1 reaches 65 too.
    const Case cases[] = {
        {BlockId::Bed, 0, 64.5f},  {BlockId::Bed, 2, 64.5f},  {BlockId::Bed, 4, 64.5f},
        {BlockId::Bed, 6, 64.5f},  {BlockId::Bed, 10, 64.5f}, {BlockId::Bed, 14, 64.5f},
        {BlockId::StoneSlab, 2, 65.0f}, {BlockId::StoneSlab, 1, 65.0f}, {BlockId::StoneSlab, 0, 64.5f},
    };
    for (const Case& c : cases) {
        Snap s;
        s.set(8, 64, 8, c.id, c.state);
        float top = 0.0f;
        for (const ChunkVertex& v : s.mesh().opaque)
            top = std::max(top, v.y());
        EXPECT_FLOAT_EQ(top, c.top) << BlockRegistry::get(c.id).name << " state " << int(c.state);
    }
}

TEST_F(ChunkMesherTest, PlantJitterDependsOnlyOnTheWorldCell)
{
    // Returns the plant's first vertex, or -1 in all axes if there is none. The clutter lies at y
    // 10 to 12, so the test for y above 20 skips it and leaves the plant at y 70. With clutter the
    // plant has other vertices in the mesh around it and must still come out at the same place.
    auto firstVertex = [](ChunkPos cp, int x, int y, int z, bool clutter) {
        Snap s;
        s.snap->pos = cp;
        s.set(x, y, z, BlockId::Flower);
        if (clutter)
            s.fill(0, 10, 0, 15, 12, 15, BlockId::Stone);
        const MeshData md = s.mesh();
        for (const ChunkVertex& v : md.opaque) {
            if (v.y() > 20)
                return pos(v);
        }
        return glm::vec3(-1);
    };
    const glm::vec3 a = firstVertex({3, -2}, 5, 70, 9, false);
    EXPECT_EQ(a, firstVertex({3, -2}, 5, 70, 9, true));
    // Without jitter the first corner is 0.146 into the cell, as for the fire below. The tolerance
    // allows a shift of up to 0.125 either way and one storage step for rounding.
    EXPECT_NEAR(a.x - 5.0f, 0.146f, 0.125f + 1.0f / 32);
    EXPECT_NEAR(a.z - 9.0f, 0.146f, 0.125f + 1.0f / 32);
    // Some neighbouring cell sits differently.
    bool differs = false;
    for (int x = 0; x < 16 && !differs; ++x) {
        const glm::vec3 b = firstVertex({3, -2}, x, 70, 9, false);
        // The cell's own x is subtracted so that offsets within cells are compared. The smallest
        // possible difference is one storage step, 0.03125, which is above the 0.01 limit. x = 5
        // is the cell of a itself and cannot differ, so another one has to.
        differs = std::fabs((b.x - x) - (a.x - 5.0f)) > 0.01f;
    }
    EXPECT_TRUE(differs);
    // Fire is no plant: no jitter.
    Snap s;
    s.set(5, 70, 9, BlockId::Fire);
    EXPECT_NEAR(s.mesh().opaque.front().x(), 5.146f, 1.0f / 32.0f);
}

TEST_F(ChunkMesherTest, ChiseledVolumeMeshesItsBits)
{
    // Makes a volume with a single solid bit: palette entry 1 is stone, and bits left at 0 refer
    // to entry 0, air.
    auto volume = [](int sx, int sy, int sz) {
        auto v = std::make_shared<BitVolume>();
        v->palette = {BlockId::Air, BlockId::Stone};
        v->bits[BitVolume::index(sx, sy, sz)] = 1;
        return std::shared_ptr<const BitVolume>(v);
    };
    {
        Snap s;
        s.set(8, 64, 8, BlockId::ChiseledBlock);
        s.snap->chisels[Chunk::cellKey(8, 64, 8)] = volume(5, 5, 5);
        const MeshData md = s.mesh();
        EXPECT_EQ(md.opaque.size(), 24u);
        // A bit is 1/16 of a block wide, so bit 5 runs from 5/16 to 6/16 and has its middle at
        // 5.5/16. Its edges are multiples of 1/32 and are stored exactly.
        expectOutward(md, {8 + 5.5f / 16, 64 + 5.5f / 16, 8 + 5.5f / 16});
        for (const ChunkVertex& v : md.opaque)
            EXPECT_EQ(v.layer(), BlockRegistry::get(BlockId::Stone).tiles[0]);
    }
    {
        // A bit on the -x boundary next to stone loses that face.
        Snap s;
        s.set(8, 64, 8, BlockId::ChiseledBlock);
        s.set(7, 64, 8, BlockId::Stone);
        s.snap->chisels[Chunk::cellKey(8, 64, 8)] = volume(0, 5, 5);
        // Five faces of the bit plus the stone's own six.
        EXPECT_EQ(s.mesh().opaqueIdx.size(), (5u + 6) * 6);
    }
    {
        // A damaged volume (index past the palette) and a missing one mesh nothing.
        Snap s;
        s.set(8, 64, 8, BlockId::ChiseledBlock);
        s.set(9, 64, 8, BlockId::ChiseledBlock);
        auto bad = std::make_shared<BitVolume>();
        // Sets each bit's palette index to 7 without supplying a palette that long. The cell at x
        // = 9 has no entry in the chisel map at all. Neither may lead to a read past the palette
        // or leave stray vertices behind.
        std::memset(bad->bits.data(), 7, bad->bits.size());
        s.snap->chisels[Chunk::cellKey(8, 64, 8)] = bad;
        EXPECT_TRUE(s.mesh().opaque.empty());
    }
}

TEST_F(ChunkMesherTest, LiquidSurfacesAndLevels)
{
    {
        // Water at level 4 in open air: every corner pulled to 0.75 / 4 above the floor.
        Snap s;
        s.set(8, 64, 8, BlockId::Water, 4);
        const MeshData md = s.mesh();
        EXPECT_TRUE(md.opaque.empty());
        // Five quads: the top and four sides. There is no bottom, although the cell below is air.
        ASSERT_EQ(md.transparent.size(), 20u);
        expectIndicesInBucket(md);
        int surface = 0;
        for (const ChunkVertex& v : md.transparent) {
            EXPECT_TRUE(v.explicitUv());
            // The corner averages four cells, three of them empty: 0.75 / 4 = 0.1875. The
            // tolerance of 1/64 is half a storage step, the most that rounding to the nearest step
            // can add.
            EXPECT_TRUE(v.y() == 64.0f || std::fabs(v.y() - 64.1875f) <= 1.0f / 64.0f) << v.y();
            if (v.surface()) {
                ++surface;
                EXPECT_GT(v.y(), 64.0f);
            }
        }
        // The top has 4 surface corners, and each of the 4 sides has 2 on its upper edge, 12 in
        // all. The lower edges rest on the floor and are not flagged.
        EXPECT_EQ(surface, 4 + 4 * 2);
        EXPECT_EQ(md.transparentMinY, 64);
        EXPECT_EQ(md.transparentMaxY, 65);
    }
    {
        // Stacked sources: the lower has no top and full-height sides; the upper has a top.
        Snap s;
        s.set(8, 64, 8, BlockId::Water);
        s.set(8, 65, 8, BlockId::Water);
        const MeshData md = s.mesh();
        EXPECT_EQ(md.transparent.size(), 4u * 9);
        int topsAt66 = 0;
        // Stepping by four works because each liquid quad has four vertices of its own, in a row.
        // The total of 9 quads is 4 sides for each cell and one top.
        for (size_t q = 0; q < md.transparent.size(); q += 4) {
            bool flat = true;
            for (size_t k = 0; k < 4; ++k)
                flat = flat && md.transparent[q + k].y() == md.transparent[q].y();
            if (flat) {
                // A full cell weighs 10 against each open neighbour's 1: 10 / 13.
                EXPECT_NEAR(md.transparent[q].y(), 65.0f + 10.0f / 13.0f, 1.0f / 64.0f);
                ++topsAt66;
            }
        }
        EXPECT_EQ(topsAt66, 1);
    }
    {
        // Equal neighbours hide the side between them; a lower neighbour shows a step.
        Snap same;
        same.set(8, 64, 8, BlockId::Water, 4);
        same.set(9, 64, 8, BlockId::Water, 4);
        EXPECT_EQ(same.mesh().transparent.size(), 4u * (2 + 6)) << "each top and side of its own four corners";

        Snap step;
        step.set(8, 64, 8, BlockId::Water);
        step.set(9, 64, 8, BlockId::Water, 12);
        step.fill(7, 63, 7, 10, 63, 9, BlockId::Stone);
        const MeshData md = step.mesh();
        int stepQuads = 0;
        for (const auto& q : quadsOf(md.transparentIdx)) {
            const ChunkVertex& v = md.transparent[q[0]];
            // Keeps quads that lie in the plane x = 9 between the two cells and start above the
            // floor. A top also touches x = 9 but has only one of its first two corners there, so
            // both are checked.
            if (v.x() == 9.0f && md.transparent[q[1]].x() == 9.0f && v.y() > 64.0f)
                ++stepQuads;
        }
        EXPECT_EQ(stepQuads, 1);
    }
    {
        // Stone above does not hide the top; stone beside hides that side.
        Snap s;
        s.set(8, 64, 8, BlockId::Water);
        s.set(8, 65, 8, BlockId::Stone);
        s.set(7, 64, 8, BlockId::Stone);
        const MeshData md = s.mesh();
        // Four quads remain: the top and the three sides that are not against stone.
        EXPECT_EQ(md.transparent.size(), 4u * 4);
    }
    {
        // Lava at level 3 is a quarter full; falling water uses its own tile.
        Snap s;
        s.set(8, 64, 8, BlockId::Lava, 3);
        // Stone on all eight cells around the lava keeps empty cells out of the corner average, so
        // the surface shows the level's own height of 0.25. It hides the four sides as well,
        // leaving just the top's 4 vertices.
        s.fill(7, 64, 7, 9, 64, 7, BlockId::Stone);
        s.fill(7, 64, 9, 9, 64, 9, BlockId::Stone);
        s.set(7, 64, 8, BlockId::Stone);
        s.set(9, 64, 8, BlockId::Stone);
        const MeshData md = s.mesh();
        ASSERT_EQ(md.transparent.size(), 4u);
        for (const ChunkVertex& v : md.transparent)
            EXPECT_NEAR(v.y(), 64.25f, 1.0f / 64.0f);

        Snap fall;
        fall.set(8, 64, 8, BlockId::Water, 255);
        for (const ChunkVertex& v : fall.mesh().transparent)
            EXPECT_EQ(v.layer(), 946);
    }
    {
        // Liquid quads come before transparent cubes in their bucket.
        Snap s;
        // The ice has the lower coordinates, so an order by position would put it first. Water at
        // the front shows that the order follows the passes. The last quad is the ice's +z face,
        // as +z is the last direction of the cube pass.
        s.set(2, 64, 2, BlockId::Ice);
        s.set(12, 80, 12, BlockId::Water);
        const MeshData md = s.mesh();
        ASSERT_FALSE(md.transparent.empty());
        EXPECT_EQ(md.transparent.front().layer(), BlockRegistry::get(BlockId::Water).tiles[FACE_POS_Y]);
        EXPECT_EQ(md.transparent.back().layer(), BlockRegistry::get(BlockId::Ice).tiles[FACE_POS_Z]);
    }
}

// Each top of an open sea is a quad of its own four surface corners, with the
// tile, light and heights its own cell gives them, whatever lies beside it.
TEST_F(ChunkMesherTest, LiquidTopsAreQuadsOfTheirOwnCorners)
{
    struct Case {
        const char* name;
        bool levels;   // a pattern of levels instead of sources
        bool lightCut; // sky 12 above x >= 8, 15 elsewhere
        bool lava;     // lava over x >= 12
    };
    const Case cases[] = {
        {"open sea", false, false, false},
        {"levels", true, false, false},
        {"light cut", false, true, false},
        {"lava beside water", false, false, true},
    };
    for (const Case& c : cases) {
        Snap s;
        // The sea and its floor run one cell into the border, so corners at the chunk's edge have
        // liquid neighbours to average with, as those in the middle do.
        s.fill(-1, 63, -1, 16, 63, 16, BlockId::Stone);
        for (int z = -1; z <= 16; ++z) {
            for (int x = -1; x <= 16; ++x) {
                const BlockId id = c.lava && x >= 12 ? BlockId::Lava : BlockId::Water;
                const int maxLevel = id == BlockId::Lava ? 3 : 7;
                s.set(x, 64, z, id, c.levels ? static_cast<uint8_t>((x * 3 + z * 5) % (maxLevel + 1)) : 0);
                if (c.lightCut && x >= 8)
                    s.sky(x, 65, z, 12);
            }
        }
        const MeshData md = s.mesh();
        expectIndicesInBucket(md);
        expectEveryVertexUsed(md);

        size_t tops = 0;
        for (const auto& q : quadsOf(md.transparentIdx)) {
            const ChunkVertex& first = md.transparent[q[0]];
            // Corners 0 and 2 lie diagonally opposite. On a side quad one of them is on the upper
            // edge and the other on the lower, so both are surface corners only on a top.
            if (!(first.surface() && md.transparent[q[2]].surface()))
                continue;
            ++tops;
            EXPECT_EQ(q[0] % 4, 0u) << c.name << ": a top on another quad's corners";
            EXPECT_EQ(q[1], q[0] + 1);
            EXPECT_EQ(q[2], q[0] + 2);
            EXPECT_EQ(q[3], q[0] + 3);
            // The first corner of a top is the (-x, -z) one, so it names the cell. The corners
            // then follow in the order of kSign.
            const int x = static_cast<int>(first.x());
            const int z = static_cast<int>(first.z());
            const BlockId id = s.snap->block(x, 64, z);
            const float fill = mesher::liquidFill(id, s.snap->state(x, 64, z));
            static constexpr int kSign[4][2] = {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}};
            for (int k = 0; k < 4; ++k) {
                const ChunkVertex& v = md.transparent[q[k]];
                EXPECT_TRUE(v.surface()) << c.name;
                EXPECT_EQ(v.layer(), BlockRegistry::get(id).tiles[FACE_POS_Y]) << c.name;
                EXPECT_EQ(v.sky(), s.snap->getSky(x, 65, z)) << c.name << " at " << x << "," << z;
                EXPECT_EQ(v.x(), static_cast<float>(x + (kSign[k][0] > 0)));
                EXPECT_EQ(v.z(), static_cast<float>(z + (kSign[k][1] > 0)));
                // The expected height comes from the mesher's own corner function, so this checks
                // that each corner gets the value of its own cell and direction. The heights
                // themselves are pinned by numbers in the test of surfaces and levels.
                const float h =
                    64.0f + mesher::liquidCornerHeight(*s.snap, id, x, 64, z, kSign[k][0], kSign[k][1], fill);
                EXPECT_NEAR(v.y(), h, 1.0f / 64.0f) << c.name << " at " << x << "," << z << " corner " << k;
            }
        }
        // One top for each of the 16 x 16 columns: equal neighbours are not merged, even in the
        // open sea.
        EXPECT_EQ(tops, 256u) << c.name;
    }
}

TEST_F(ChunkMesherTest, SectionVisibilityOfTypicalSections)
{
    // Pairs are numbered (0,1), (0,2) up to (4,5), whichever face is named first. Five pairs start
    // with face 0, so (1,2) is bit 5 and (1,3) is 6; the pair of bottom and top, (2,3), is 9.
    EXPECT_EQ(kFacePairBit(3, 1), 6);
    EXPECT_EQ(kFacePairBit(1, 3), 6);
    EXPECT_EQ(kFacePairBit(2, 0), 1);
    EXPECT_EQ(kFacePairBit(4, 5), 14);

    Snap s;
    // Sections are 16 high and independent of each other, so each gets one layout. The fills that
    // write air must come after the stone of the same section.
    s.fill(0, 16, 0, 15, 31, 15, BlockId::Stone);                 // section 1: solid
    s.fill(0, 32, 0, 15, 47, 15, BlockId::Stone);                 // section 2: hollow
    s.fill(3, 35, 3, 12, 44, 12, BlockId::Air);
    s.fill(0, 48, 0, 15, 63, 15, BlockId::Stone);                 // section 3: one air cell
    s.set(7, 55, 7, BlockId::Air);
    s.fill(0, 64, 0, 15, 79, 15, BlockId::Stone);                 // section 4: vertical shaft
    s.fill(4, 64, 4, 5, 79, 5, BlockId::Air);
    s.fill(0, 80, 0, 15, 95, 15, BlockId::Stone);                 // section 5: tunnel along x
    s.fill(0, 86, 7, 15, 87, 8, BlockId::Air);
    s.fill(0, 104, 0, 15, 104, 15, BlockId::Stone);               // section 6: floor at y 8
    s.fill(0, 112, 0, 15, 127, 15, BlockId::Glass);               // section 7: glass is open
    s.fill(0, 128, 0, 15, 143, 15, BlockId::Stone);               // section 8: L-bend -x to +y
    s.fill(0, 136, 8, 8, 136, 8, BlockId::Air);
    s.fill(8, 136, 8, 8, 143, 8, BlockId::Air);
    s.fill(0, 144, 0, 15, 159, 15, BlockId::Stone);               // section 9: dead end off -x
    s.fill(0, 150, 6, 14, 150, 6, BlockId::Air);

    const MeshData md = s.mesh();
    EXPECT_EQ(md.sectionVis[0], 0x7FFF);
    EXPECT_EQ(md.sectionVis[1], 0);
    EXPECT_EQ(md.sectionVis[2], 0);
    EXPECT_EQ(md.sectionVis[3], 0);
    // The shaft opens at the bottom and top, faces 2 and 3, and thus sets bit 9. The tunnel along
    // x joins faces 0 and 1, bit 0. The hollow touches no face and the dead end just one, so
    // neither makes a pair.
    EXPECT_EQ(md.sectionVis[4], 1 << 9);
    EXPECT_EQ(md.sectionVis[5], 1 << 0);
    // The floor cuts the section into a lower and an upper region. Each reaches the four sides, so
    // side to bottom and side to top are joined, but no region touches both bottom and top.
    const uint16_t floor = md.sectionVis[6];
    EXPECT_FALSE(floor & (1 << 9));
    EXPECT_TRUE(floor & (1 << 0));
    EXPECT_TRUE(floor & (1 << kFacePairBit(0, 2)));
    EXPECT_TRUE(floor & (1 << kFacePairBit(1, 3)));
    EXPECT_FALSE(floor & (1 << kFacePairBit(2, 3)));
    EXPECT_EQ(md.sectionVis[7], 0x7FFF);
    EXPECT_EQ(md.sectionVis[8], 1 << kFacePairBit(0, 3));
    EXPECT_EQ(md.sectionVis[9], 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ChunkMesher::sectionVisBits(*s.snap, i), md.sectionVis[i]) << i;
}

// The greedy cube pass written out plainly, cell by cell and slice by slice:
// culling, corner AO, smooth light, merging, push order and diagonal choice.
MeshData referenceGreedy(const ChunkSnapshot& snap)
{
    // Everything that must agree for two faces to merge. The fields take 1 + 1 + 2 + 12 = 16 bytes
    // with no padding, which lets same compare them with memcmp; a field that brings in padding
    // would make equal cells differ at random.
    struct Cell {
        uint8_t present = 0;
        uint8_t translucent = 0;
        uint16_t tile = 0;
        uint8_t ao[4] = {3, 3, 3, 3};
        uint8_t sky[4] = {15, 15, 15, 15};
        uint8_t block[4] = {0, 0, 0, 0};
    };
    struct Dir {
        int axis, dir, uAxis, vAxis;
        float shade;
    };
    // The order of directions, -x, +x, -y, +y, -z, +z, is also the face number given to
    // tileForState and the order in which faces are pushed.
    static constexpr Dir kFd[6] = {{0, -1, 2, 1, 0.62f}, {0, 1, 2, 1, 0.62f}, {1, -1, 0, 2, 0.5f},
                                   {1, 1, 0, 2, 1.0f},   {2, -1, 0, 1, 0.8f}, {2, 1, 0, 1, 0.8f}};
    static constexpr int kDims[3] = {16, 256, 16};
    static constexpr float kAo[4] = {0.45f, 0.62f, 0.8f, 1.0f};
    static constexpr int kSign[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto at = [&snap](const int (&p)[3]) { return ChunkSnapshot::paddedIndex(p[0], p[1], p[2]); };
    auto opaque = [&snap](int i) { return BlockRegistry::get(snap.blocks[i]).opaque ? 1 : 0; };
    auto same = [](const Cell& a, const Cell& b) { return std::memcmp(&a, &b, sizeof(Cell)) == 0; };

    MeshData md;
    // Cutout indices are collected apart and appended at the end, so the solid ones form one block
    // whose length is opaqueSolidIndices. Their vertices still go into the common opaque list.
    std::vector<uint32_t> cutout;
    for (int f = 0; f < 6; ++f) {
        const Dir& d = kFd[f];
        const int W = kDims[d.uAxis];
        const int H = kDims[d.vAxis];
        std::vector<Cell> mask(static_cast<size_t>(W * H));
        for (int s = 0; s < kDims[d.axis]; ++s) {
            // Clearing the flag is enough between slices: a stale cell has present 0 and so never
            // equals a visible face, and a visible face rewrites all the other fields.
            for (Cell& c : mask)
                c.present = 0;
            for (int v = 0; v < H; ++v) {
                for (int u = 0; u < W; ++u) {
                    int p[3];
                    p[d.axis] = s;
                    p[d.uAxis] = u;
                    p[d.vAxis] = v;
                    const BlockId id = snap.blocks[at(p)];
                    const BlockDef& def = BlockRegistry::get(id);
                    if (def.shape != BlockShape::Cube || def.liquid)
                        continue;
                    int fr[3] = {p[0], p[1], p[2]};
                    fr[d.axis] += d.dir;
                    const int front = at(fr);
                    // An opaque cube shows a face unless an opaque block is in front. Other cubes
                    // also lose it against a block of their own kind, so the inside of a glass
                    // wall stays empty. At the chunk's edge the front cell is read from the
                    // border.
                    const bool visible = def.layer == RenderLayer::Opaque
                                             ? !opaque(front)
                                             : snap.blocks[front] != id && !opaque(front);
                    if (!visible)
                        continue;
                    Cell& c = mask[static_cast<size_t>(v * W + u)];
                    c.present = 1;
                    c.translucent = static_cast<uint8_t>(def.layer); // cutout faces go last, drawn alpha-tested
                    c.tile = tileForState(id, snap.states[at(p)], f);
                    for (int k = 0; k < 4; ++k) {
                        int s1[3] = {fr[0], fr[1], fr[2]};
                        int s2[3] = {fr[0], fr[1], fr[2]};
                        s1[d.uAxis] += kSign[k][0];
                        s2[d.vAxis] += kSign[k][1];
                        int cr[3] = {s1[0], s1[1], s1[2]};
                        cr[d.vAxis] += kSign[k][1];
                        const int cells[4] = {front, at(s1), at(s2), at(cr)};
                        const int o1 = opaque(cells[1]);
                        const int o2 = opaque(cells[2]);
                        const int oc = opaque(cells[3]);
                        // Two opaque sides close the corner, so the diagonal does not matter and
                        // the level is 0. Otherwise each opaque cell takes one off: a single side
                        // gives 2, a side and the diagonal 1.
                        c.ao[k] = static_cast<uint8_t>(o1 && o2 ? 0 : 3 - (o1 + o2 + oc));
                        int count = 0, sky = 0, blk = 0;
                        for (int i : cells) {
                            if (opaque(i))
                                continue;
                            ++count;
                            sky += snap.skyLight[i];
                            blk += snap.blockLight[i];
                        }
                        // Whole-number division cuts off the fraction: 15 and 12 average to 27 / 2
                        // = 13. The front cell of a visible face is not opaque, so count is at
                        // least 1 at this point.
                        c.sky[k] = static_cast<uint8_t>(count ? sky / count : 0);
                        c.block[k] = static_cast<uint8_t>(count ? blk / count : 0);
                    }
                }
            }
            for (int v = 0; v < H; ++v) {
                for (int u = 0; u < W; ++u) {
                    // A copy, because the mask entry is cleared further down while the values are
                    // still compared. The quad grows along u first and then by whole rows along v;
                    // the other order would give different quads and no longer match the mesher.
                    const Cell c = mask[static_cast<size_t>(v * W + u)];
                    if (!c.present)
                        continue;
                    int w = 1;
                    while (u + w < W && same(mask[static_cast<size_t>(v * W + u + w)], c))
                        ++w;
                    int h = 1;
                    // Faces along y end at each section boundary.
                    for (bool ok = true; ok && v + h < H;) {
                        // v is y on side faces, and a quad may not cross a multiple of 16 there,
                        // so that each index run belongs to one section. A face starting at y 10
                        // ends after 15, and the next begins at 16.
                        ok = d.vAxis != 1 || (v + h) % 16 != 0;
                        for (int k = 0; k < w && ok; ++k)
                            ok = same(mask[static_cast<size_t>((v + h) * W + u + k)], c);
                        if (ok)
                            ++h;
                    }
                    const int cu[4] = {u, u + w, u + w, u};
                    const int cv[4] = {v, v, v + h, v + h};
                    // Chooses the winding that is counter-clockwise from outside. For x and y
                    // faces u cross v points to the negative side (z cross y is -x), so corners
                    // run 0 1 2 3 for direction -1. For z faces x cross y is +z, so that order
                    // belongs to +1.
                    const bool abcd = d.dir == (d.axis == 2 ? 1 : -1);
                    const int order[4] = {0, abcd ? 1 : 3, 2, abcd ? 3 : 1};
                    for (int k : order) {
                        float q[3];
                        q[d.axis] = static_cast<float>(s + (d.dir > 0 ? 1 : 0));
                        q[d.uAxis] = static_cast<float>(cu[k]);
                        q[d.vAxis] = static_cast<float>(cv[k]);
                        pushVert(md, c.translucent == 2, q[0], q[1], q[2], (f == 1 || f == 4) ? 1.0f : 0.0f,
                                 k < 2 ? 1.0f : 0.0f, c.tile, d.shade * kAo[c.ao[k]], c.sky[k] / 15.0f,
                                 c.block[k] / 15.0f, static_cast<uint8_t>(d.axis), false);
                    }
                    const bool see = c.translucent == 2;
                    std::vector<uint32_t>& idx = see ? md.transparentIdx : c.translucent == 1 ? cutout : md.opaqueIdx;
                    const uint32_t n = static_cast<uint32_t>(see ? md.transparent.size() : md.opaque.size());
                    // The split runs through the opposite corners with the lower AO sum. With
                    // levels {3, 0, 3, 3} it is 6 against 3, and the diagonal joins corners 1 and
                    // 3, through the dark one. On a tie it joins 0 and 2. n is read after the four
                    // pushes, so the quad starts at n - 4.
                    if (c.ao[0] + c.ao[2] > c.ao[1] + c.ao[3])
                        idx.insert(idx.end(), {n - 3, n - 2, n - 1, n - 3, n - 1, n - 4});
                    else
                        idx.insert(idx.end(), {n - 4, n - 3, n - 2, n - 4, n - 2, n - 1});
                    for (int hh = 0; hh < h; ++hh)
                        for (int ww = 0; ww < w; ++ww)
                            mask[static_cast<size_t>((v + hh) * W + u + ww)].present = 0;
                }
            }
        }
    }
    md.opaqueSolidIndices = static_cast<uint32_t>(md.opaqueIdx.size());
    md.opaqueIdx.insert(md.opaqueIdx.end(), cutout.begin(), cutout.end());
    return md;
}

TEST_F(ChunkMesherTest, GreedyPassMatchesThePlainCellByCellPass)
{
    // Cubes of every layer, oriented and state-dependent tiles, and non-cube
    // neighbours (liquid, slab, plant) that open faces without being meshed here.
    static constexpr BlockId kCubes[] = {BlockId::Stone,     BlockId::Dirt,  BlockId::Grass,
                                         BlockId::Glass,     BlockId::LeavesOak, BlockId::Ice,
                                         BlockId::Chest,     BlockId::Furnace,   BlockId::SaturationChamber};
    static constexpr BlockId kOthers[] = {BlockId::Water, BlockId::StoneSlab, BlockId::Flower};
    // A fixed seed makes each run produce the same worlds, so a failing trial can be repeated. The
    // shift steps would stay at zero if they started there.
    uint32_t rng = 4242;
    auto next = [&rng] {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return rng;
    };
    for (int trial = 0; trial < 6; ++trial) {
        Snap s;
        // Blocky light regions, so that equal corners meet and merge.
        const uint32_t seed = next();
        for (int y = -1; y <= 256; ++y) {
            for (int z = -1; z <= 16; ++z) {
                for (int x = -1; x <= 16; ++x) {
                    const int i = ChunkSnapshot::paddedIndex(x, y, z);
                    // Adding 1 maps the border cell -1 to region 0, so cells share light in boxes
                    // of 6 x 5 x 6 that start at the border. The shifts below reduce the mixed
                    // value to four bits, 0 to 15. Trial 0 has full sky, and the first two trials
                    // have no block light.
                    const uint32_t region = seed ^ static_cast<uint32_t>((x + 1) / 6 * 73 + (y + 1) / 5 * 131 + (z + 1) / 6 * 17);
                    s.snap->skyLight[i] = static_cast<uint8_t>(trial == 0 ? 15 : (region * 2654435761u) >> 28);
                    s.snap->blockLight[i] = static_cast<uint8_t>(trial < 2 ? 0 : (region * 40503u) >> 12 & 15);
                }
            }
        }
        // A rough floor with holes, scattered blocks above it, all running into the border.
        for (int z = -1; z <= 16; ++z) {
            for (int x = -1; x <= 16; ++x) {
                const int top = 60 + static_cast<int>(next() % 3);
                for (int y = 50; y <= 72; ++y) {
                    // A percentage: up to the floor's top, 8 in 100 are holes, 52 the trial's main
                    // block and 40 a random cube; above it, 25 are cubes, 5 other blocks and the
                    // rest air.
                    const uint32_t r = next() % 100;
                    BlockId id = BlockId::Air;
                    if (y <= top)
                        id = r < 8 ? BlockId::Air : (r < 60 ? kCubes[trial % 3] : kCubes[next() % std::size(kCubes)]);
                    else if (r < 25)
                        id = kCubes[next() % std::size(kCubes)];
                    else if (r < 30)
                        id = kOthers[next() % std::size(kOthers)];
                    s.set(x, y, z, id, static_cast<uint8_t>(next() % 4));
                }
            }
        }
        // Half the trials also reach the bottom and top layers of the column.
        if (trial % 2) {
            // At y 0 and 255 the cell in front of the face lies in the border layers at -1 and
            // 256.
            s.set(3, 0, 3, BlockId::Stone);
            s.set(4, 255, 4, BlockId::Glass);
        }

        const MeshData ref = referenceGreedy(*s.snap);
        const MeshData md = s.mesh();
        ASSERT_GT(ref.opaque.size(), 1000u);
        ASSERT_GT(ref.transparent.size(), 100u);
        // The greedy pass comes after the liquids in the transparent bucket and
        // before the shaped blocks in the opaque one.
        expectIndicesInBucket(md);
        ASSERT_GE(md.opaqueIdx.size(), ref.opaqueIdx.size());
        ASSERT_GE(md.transparentIdx.size(), ref.transparentIdx.size());
        // Triangle by triangle, each drawn corner is the reference's, byte for
        // byte. Ordered into the same runs, each solid run matches and each other
        // run begins with the cube faces; the shaped blocks follow them.
        MeshData sortedRef = ref;
        // The reference comes in push order and has to be put into the mesher's run order before
        // comparing. Only the indices are taken from the sorted copy while vertices are read from
        // ref, so this relies on the ordering leaving vertex numbers as they are.
        mesher::orderOpaqueRuns(sortedRef, 0, ref.opaqueSolidIndices);
        size_t badCorners = 0;
        for (int k = 0; k < kMeshGroupRuns; ++k) {
            const uint32_t refAt = sortedRef.opaqueRuns[k];
            const uint32_t refLen = sortedRef.opaqueRuns[k + 1] - refAt;
            const uint32_t at = md.opaqueRuns[k];
            const uint32_t len = md.opaqueRuns[k + 1] - at;
            // Runs before meshRunIndex(1, 0, 0) are solid and must have equal length. Later ones
            // may be longer in the mesh, since slabs and plants follow the cube faces. Corners are
            // compared by their packed bits and not by index, because the two meshes may number
            // their vertices differently.
            badCorners += k < meshRunIndex(1, 0, 0) ? len != refLen : len < refLen;
            for (uint32_t i = 0; i < std::min(refLen, len); ++i)
                badCorners += md.opaque[md.opaqueIdx[at + i]].bits != ref.opaque[sortedRef.opaqueIdx[refAt + i]].bits;
        }
        // Liquids come first in the transparent bucket, so the surplus of indices over the
        // reference is the offset at which the cube faces begin.
        const size_t liquidIdx = md.transparentIdx.size() - ref.transparentIdx.size();
        for (size_t i = 0; i < ref.transparentIdx.size(); ++i)
            badCorners +=
                md.transparent[md.transparentIdx[liquidIdx + i]].bits != ref.transparent[ref.transparentIdx[i]].bits;
        EXPECT_EQ(badCorners, 0u) << "trial " << trial;
        EXPECT_EQ(md.opaqueSolidIndices, ref.opaqueSolidIndices) << "trial " << trial;
        EXPECT_GT(md.opaqueSolidIndices, 0u);
        EXPECT_LT(md.opaqueSolidIndices, ref.opaqueIdx.size()) << "the trials hold leaves and glass";
    }
}

TEST_F(ChunkMesherTest, OpaqueIndicesRunBySectionAndFaceGroup)
{
    Snap s;
    s.fill(3, 10, 5, 3, 40, 5, BlockId::Stone); // a pillar through sections 0 to 2
    s.set(8, 70, 8, BlockId::LeavesOak);         // a cutout cube in section 4
    s.set(12, 100, 12, BlockId::Flower);         // a cross in section 6
    s.set(1, 130, 1, BlockId::StoneSlab);        // a shaped box in section 8
    const MeshData md = s.mesh();
    const MeshRunTable& runs = md.opaqueRuns;
    ASSERT_EQ(runs.back(), md.opaqueIdx.size());
    ASSERT_TRUE(std::is_sorted(runs.begin(), runs.end()));
    // Run k spans runs[k] to runs[k + 1], so the table has one entry more than there are runs.
    // Part 0 holds the solid faces and part 1 the rest, which makes the start of part 1 the solid
    // count.
    EXPECT_EQ(md.opaqueSolidIndices, runs[meshRunIndex(1, 0, 0)]);
    for (int section = 0; section < kMeshSections; ++section) {
        const MeshBox box = sectionBoxOf(md.opaqueRunBoxes, section);
        if (!box.empty()) {
            // Box coordinates are in the vertex steps of 1/32, so a section is 16 * 32 = 512 high.
            EXPECT_TRUE(box.lo[1] >= section * 512 && box.hi[1] <= section * 512 + 512) << "no overhang, " << section;
        }
    }
    auto length = [&runs](int part, int section, int group) {
        const int k = meshRunIndex(part, section, group);
        return runs[k + 1] - runs[k];
    };

    // Every triangle of a run lies in its section and, for a face group, in a
    // plane of that axis, facing that way.
    for (int k = 0; k < kMeshGroupRuns; ++k) {
        // Undoes meshRunIndex: the group changes fastest, then the section, then the part, which
        // the remainder drops here.
        const int section = k / kFaceGroups % kMeshSections;
        const int group = k % kFaceGroups;
        for (uint32_t i = runs[k]; i < runs[k + 1]; i += 3) {
            const glm::vec3 a = pos(md.opaque[md.opaqueIdx[i]]);
            const glm::vec3 b = pos(md.opaque[md.opaqueIdx[i + 1]]);
            const glm::vec3 c = pos(md.opaque[md.opaqueIdx[i + 2]]);
            EXPECT_GE(std::min({a.y, b.y, c.y}), section * 16.0f) << "run " << k;
            EXPECT_LE(std::max({a.y, b.y, c.y}), section * 16.0f + 16.0f) << "run " << k;
            if (group == kFaceGroupAny)
                continue;
            // Groups follow the face order: half the number is the axis and an odd number means
            // the positive side, so group 3 is +y.
            glm::vec3 want(0.0f);
            want[group / 2] = group % 2 ? 1.0f : -1.0f;
            const glm::vec3 n = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(n, want), 0.0f) << "run " << k;
            // A normal is as long as its part along the axis only if it has no other part, so this
            // shows the triangle lies flat in a plane of that axis.
            EXPECT_FLOAT_EQ(glm::length(n), std::abs(glm::dot(n, want))) << "run " << k;
        }
    }

    // The pillar's side faces are cut at y 16 and 32; its ends are in the end sections.
    for (int g : {FACE_NEG_X, FACE_POS_X, FACE_NEG_Z, FACE_POS_Z})
        for (int section = 0; section < 3; ++section)
            EXPECT_EQ(length(0, section, g), 6u) << g << " " << section;
    EXPECT_EQ(length(0, 0, FACE_NEG_Y), 6u);
    EXPECT_EQ(length(0, 2, FACE_POS_Y), 6u);
    // The pillar's four sides are cut into three sections each, 12 quads, and its two ends make
    // 14. The leaves, flower and slab are all in part 1.
    EXPECT_EQ(md.opaqueSolidIndices, 14u * 6u);
    for (int g = 0; g < kFaceGroupAny; ++g) {
        EXPECT_EQ(length(1, 4, g), 6u) << "leaves, group " << g;
        EXPECT_GT(length(1, 8, g), 0u) << "slab, group " << g;
        EXPECT_EQ(length(1, 6, g), 0u) << "flower, group " << g;
    }
    EXPECT_GT(length(1, 6, kFaceGroupAny), 0u);

    // Each section's box is the tightest around its triangles; the rest are empty.
    std::array<glm::vec3, kMeshSections> lo;
    std::array<glm::vec3, kMeshSections> hi;
    // Starting with lo above hi lets the first vertex set both. A section without vertices keeps
    // them reversed, which is how the check below recognises it.
    lo.fill(glm::vec3(1e9f));
    hi.fill(glm::vec3(-1e9f));
    for (int k = 0; k < kMeshGroupRuns; ++k) {
        const int section = k / kFaceGroups % kMeshSections;
        for (uint32_t i = runs[k]; i < runs[k + 1]; ++i) {
            lo[section] = glm::min(lo[section], pos(md.opaque[md.opaqueIdx[i]]));
            hi[section] = glm::max(hi[section], pos(md.opaque[md.opaqueIdx[i]]));
        }
    }
    for (int section = 0; section < kMeshSections; ++section) {
        const MeshBox box = sectionBoxOf(md.opaqueRunBoxes, section);
        const bool has = lo[section].x <= hi[section].x;
        ASSERT_EQ(!box.empty(), has) << "section " << section;
        if (!has)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(box.lo[axis] / 32.0f, lo[section][axis]) << section << " " << axis;
            EXPECT_FLOAT_EQ(box.hi[axis] / 32.0f, hi[section][axis]) << section << " " << axis;
        }
    }
    // And each run's box the tightest around that run's triangles.
    for (int k = 0; k < kMeshGroupRuns; ++k) {
        const MeshBox& box = md.opaqueRunBoxes[static_cast<size_t>(k)];
        // A box is empty exactly when its run is. A flat run, such as the pillar's top with lo and
        // hi equal in y, is not empty, so emptiness cannot be read off a zero height.
        ASSERT_EQ(box.empty(), runs[k] == runs[k + 1]) << "run " << k;
        glm::vec3 runLo(1e9f);
        glm::vec3 runHi(-1e9f);
        for (uint32_t i = runs[k]; i < runs[k + 1]; ++i) {
            runLo = glm::min(runLo, pos(md.opaque[md.opaqueIdx[i]]));
            runHi = glm::max(runHi, pos(md.opaque[md.opaqueIdx[i]]));
        }
        for (int axis = 0; axis < 3 && !box.empty(); ++axis) {
            EXPECT_FLOAT_EQ(box.lo[axis] / 32.0f, runLo[axis]) << k << " " << axis;
            EXPECT_FLOAT_EQ(box.hi[axis] / 32.0f, runHi[axis]) << k << " " << axis;
        }
    }
    const MeshBox& top = md.opaqueRunBoxes[static_cast<size_t>(meshRunIndex(0, 2, FACE_POS_Y))];
    EXPECT_EQ(top.lo[1], top.hi[1]) << "the pillar's top is flat, at y 41";
    EXPECT_FLOAT_EQ(top.lo[1] / 32.0f, 41.0f);
    EXPECT_FLOAT_EQ(sectionBoxOf(md.opaqueRunBoxes, 1).lo[0] / 32.0f, 3.0f) << "the pillar's middle: one block wide";
    EXPECT_FLOAT_EQ(sectionBoxOf(md.opaqueRunBoxes, 1).hi[0] / 32.0f, 4.0f);
    EXPECT_FLOAT_EQ(sectionBoxOf(md.opaqueRunBoxes, 1).lo[1] / 32.0f, 16.0f);
    EXPECT_FLOAT_EQ(sectionBoxOf(md.opaqueRunBoxes, 1).hi[1] / 32.0f, 32.0f);
}

// The plain per-cell flood: regions of open cells joined across faces, each
// adding every pair of section faces it touches.
uint16_t referenceSectionVis(const ChunkSnapshot& snap, int section)
{
    std::vector<uint8_t> open(4096);
    // Packs a cell as x in the low four bits, z in the next four and y above them, the same layout
    // as n further down.
    for (int c = 0; c < 4096; ++c)
        open[c] = !BlockRegistry::get(snap.block(c & 15, section * 16 + (c >> 8), (c >> 4) & 15)).opaque;
    uint16_t mask = 0;
    std::vector<int> stack;
    for (int c = 0; c < 4096; ++c) {
        if (!open[c])
            continue;
        // A cell is closed as soon as it is put on the stack, not when taken off, so none is
        // pushed twice. The outer loop then starts once for each connected region.
        open[c] = 0;
        stack.assign(1, c);
        int touched = 0;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            const int p[3] = {cell & 15, cell >> 8, (cell >> 4) & 15};
            for (int axis = 0; axis < 3; ++axis) {
                for (int dir = -1; dir <= 1; dir += 2) {
                    int q[3] = {p[0], p[1], p[2]};
                    q[axis] += dir;
                    if (q[axis] < 0 || q[axis] > 15) {
                        // A step out of the section marks that face for the region and goes no
                        // further; cells of the next section have no say.
                        touched |= 1 << (axis * 2 + (dir > 0 ? 1 : 0));
                        continue;
                    }
                    const int n = q[0] | q[2] << 4 | q[1] << 8;
                    if (open[n]) {
                        open[n] = 0;
                        stack.push_back(n);
                    }
                }
            }
        }
        // Pairs are added per region and then united. Two separate pockets that touch one face
        // each add nothing, while a region touching three faces adds three pairs.
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
                if ((touched >> a & 1) && (touched >> b & 1))
                    mask = static_cast<uint16_t>(mask | 1 << kFacePairBit(a, b));
    }
    return mask;
}

TEST_F(ChunkMesherTest, SectionVisibilityMatchesPlainFloodOnRandomCaves)
{
    uint32_t rng = 1729;
    auto next = [&rng] {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return rng;
    };
    int partial = 0;
    for (int trial = 0; trial < 8; ++trial) {
        Snap s;
        // Each section a different share of stone, from sparse to nearly solid.
        for (int y = 0; y < 256; ++y) {
            // The share runs from 30 to 99 percent: in trial 0 section 0 has 30 and section 13 has
            // 30 + 65 = 95, and section 14 wraps back to 30. One in eight of the placed blocks is
            // glass, which counts as open.
            const uint32_t solidPercent = 30 + ((y >> 4) * 5 + trial * 3) % 70;
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    if (next() % 100 < solidPercent)
                        s.set(x, y, z, (next() & 7) ? BlockId::Stone : BlockId::Glass);
        }
        const MeshData md = s.mesh();
        for (int section = 0; section < 16; ++section) {
            const uint16_t expected = referenceSectionVis(*s.snap, section);
            EXPECT_EQ(md.sectionVis[section], expected) << "trial " << trial << " section " << section;
            EXPECT_EQ(ChunkMesher::sectionVisBits(*s.snap, section), expected);
            // Counts masks that are neither closed nor fully open. Without a good number of them,
            // the comparison would say little about how regions are joined.
            partial += expected != 0 && expected != 0x7FFF;
        }
    }
    EXPECT_GT(partial, 16);
}

// Shared fixture of the thread test: terrain, a cave, water, plants, shapes
// and a carved cell, so that every pass contributes.
void buildBusySnapshot(ChunkSnapshot& snap)
{
    auto set = [&snap](int x, int y, int z, BlockId id, uint8_t state) {
        const int i = ChunkSnapshot::paddedIndex(x, y, z);
        snap.blocks[i] = id;
        snap.states[i] = state;
    };
    // The position takes part in plant jitter, so it has to be the same in all copies for their
    // flowers to match.
    snap.pos = {5, -3};
    for (int z = -1; z <= 16; ++z) {
        for (int x = -1; x <= 16; ++x) {
            const int top = 60 + (x * 7 + z * 3) % 9;
            for (int y = 0; y <= top; ++y)
                set(x, y, z, y < top - 3 ? BlockId::Stone : (y == top ? BlockId::Grass : BlockId::Dirt), 0);
            for (int y = top + 1; y <= 64; ++y)
                set(x, y, z, BlockId::Water, static_cast<uint8_t>((x + z) % 3));
            for (int y = 0; y <= 256; ++y)
                snap.skyLight[ChunkSnapshot::paddedIndex(x, y, z)] = static_cast<uint8_t>(y > top ? 15 : (x + y) % 4);
            // Flowers stand only on columns whose top is at 64 or higher, where the water loop
            // above places nothing.
            if ((x * 5 + z) % 11 == 0 && top >= 64)
                set(x, top + 1, z, BlockId::Flower, 0);
        }
    }
    for (int y = 20; y < 40; ++y)
        for (int x = 2; x < 14; ++x)
            set(x, y, 8, BlockId::Air, 0);
    set(3, 70, 3, BlockId::Fence, 0);
    set(4, 70, 3, BlockId::Fence, 0);
    set(6, 70, 6, BlockId::JadeCrystalBrickStairs, 0x0D);
    set(7, 70, 6, BlockId::Glass, 0);
    set(8, 70, 6, BlockId::Ice, 0);
    set(9, 70, 6, BlockId::TorchLit, 0);
    set(10, 70, 6, BlockId::Chest, 2);
    set(11, 70, 6, BlockId::ChiseledBlock, 0);
    auto vol = std::make_shared<BitVolume>();
    vol->palette = {BlockId::Air, BlockId::Stone, BlockId::Planks};
    // Spreads the indices 0 to 2 in a repeating pattern, all of them within the palette of three,
    // so the carved cell has many small faces.
    for (int i = 0; i < BitVolume::kBits; ++i)
        vol->bits[i] = static_cast<uint8_t>((i * 7 / 13) % 3);
    snap.chisels[Chunk::cellKey(11, 70, 6)] = vol;
}

bool sameMesh(const MeshData& a, const MeshData& b)
{
    // Sizes are compared first, so memcmp reads the same number of bytes from both sides. Order
    // counts as well: the same quads pushed in another order are a different mesh.
    auto same = [](const auto& x, const auto& y) {
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
    };
    return same(a.opaque, b.opaque) && same(a.opaqueIdx, b.opaqueIdx) && same(a.transparent, b.transparent) &&
           same(a.transparentIdx, b.transparentIdx) && a.opaqueMinY == b.opaqueMinY && a.opaqueMaxY == b.opaqueMaxY &&
           a.transparentMinY == b.transparentMinY && a.transparentMaxY == b.transparentMaxY &&
           a.sectionVis == b.sectionVis;
}

TEST(ChunkMesherThread, IdenticalSnapshotsMeshIdenticallyOnManyThreadsAtOnce)
{
    // Called before the threads start, because all of them read the one registry.
    BlockRegistry::init();
    ChunkSnapshot shared;
    buildBusySnapshot(shared);
    const MeshData reference = ChunkMesher::mesh(shared);
    ASSERT_GT(reference.opaque.size(), 1000u);
    ASSERT_GT(reference.transparent.size(), 100u);
    expectIndicesInBucket(reference);

    constexpr int kThreads = 6;
    // Sized in advance so that the vector does not grow while threads are running. Each thread
    // writes just its own int, which needs no lock.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &shared, &reference, &mismatches] {
            // Half the threads mesh the one shared snapshot, half their own copy.
            ChunkSnapshot own;
            buildBusySnapshot(own);
            // Meshing several times on one thread would show state left over from the run before.
            // Threads with an odd number use their own copy, the others the shared snapshot, which
            // nobody writes to meanwhile.
            for (int i = 0; i < 4; ++i) {
                const MeshData md = ChunkMesher::mesh(t % 2 ? own : shared);
                if (!sameMesh(md, reference))
                    ++mismatches[t];
            }
        });
    }
    // The counts are read after all threads have been joined, so their writes are finished and
    // visible, and the expectations run on the main thread.
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

} // namespace
} // namespace tevak2
