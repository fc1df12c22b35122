/*
 * Checks the data that chunk meshing produces: packed vertices, winding, quad counts, draw order
 * and biome tints at chunk corners. Most cases place a few blocks in an empty world or snapshot,
 * run ChunkMesher on it and inspect the vertices and indices that come back. The fluid edit case
 * builds no mesh and looks at the chunk's dirty flag instead.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "render/BiomeTints.h"
#include "render/SelectionRenderer.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSize.h"
#include "world/ChunkSnapshot.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

namespace tevak2 {

namespace {

glm::vec3 positionOf(const ChunkVertex& v)
{
    return {v.x(), v.y(), v.z()};
}

// One block at (1, 64, 1) of an otherwise empty world, meshed through a snapshot.
MeshData meshSingleBlock(BlockId id, uint8_t state)
{
    World w;
    w.setBlockWithState(1, 64, 1, id, state);
    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(w, {0, 0});
    return ChunkMesher::mesh(*snap);
}

void checkCornerTints()
{
    static constexpr uint32_t kSeeds[] = {1, 1337};
    static constexpr ChunkPos kChunks[] = {{0, 0}, {-7, 19}, {43, -21}};
    for (uint32_t seed : kSeeds) {
        // One generator serves all the chunks of a seed, so tints that depended on the order of
        // the queries would show up as mismatches below.
        WorldGen tintGen(seed, GenMode::Overworld, SuperflatConfig{});
        auto corners = [&tintGen](ChunkPos cp, BiomeTints (&out)[4]) {
            // Bit 0 of the corner number steps along x and bit 1 along z, so corner 2 is the near
            // x, far z corner.
            for (int corner = 0; corner < 4; ++corner)
                out[corner] = blendedBiomeTints(tintGen, (cp.x + (corner & 1)) * CHUNK_W, (cp.z + (corner >> 1)) * CHUNK_W);
        };
        auto waters = [&corners](ChunkPos cp, glm::vec3 (&out)[4]) {
            BiomeTints all[4];
            corners(cp, all);
            for (int corner = 0; corner < 4; ++corner)
                out[corner] = all[corner].water;
        };
        for (ChunkPos cp : kChunks) {
            glm::vec3 tints[4];
            waters(cp, tints);
            for (int corner = 0; corner < 4; ++corner)
                CHECK(tints[corner] == blendedBiomeTints(tintGen, (cp.x + (corner & 1)) * CHUNK_W, (cp.z + (corner >> 1)) * CHUNK_W).water);

            glm::vec3 right[4];
            glm::vec3 ahead[4];
            waters({cp.x + 1, cp.z}, right);
            waters({cp.x, cp.z + 1}, ahead);
            // Corner 1 of chunk (0, 0) and corner 0 of chunk (1, 0) are the same world column. The
            // comparison is exact because even a small difference would show as a colour seam
            // between chunks.
            CHECK(tints[1] == right[0] && tints[3] == right[2]);
            CHECK(tints[2] == ahead[0] && tints[3] == ahead[1]);

            BiomeTints all[4];
            BiomeTints nextX[4];
            BiomeTints nextZ[4];
            corners(cp, all);
            corners({cp.x + 1, cp.z}, nextX);
            corners({cp.x, cp.z + 1}, nextZ);
            CHECK(all[1].grass==nextX[0].grass && all[3].grass==nextX[2].grass);
            CHECK(all[2].grass==nextZ[0].grass && all[3].grass==nextZ[1].grass);
            CHECK(all[1].foliage==nextX[0].foliage && all[3].foliage==nextX[2].foliage);
            CHECK(all[2].foliage==nextZ[0].foliage && all[3].foliage==nextZ[1].foliage);
        }
    }
}

void checkFluidCellEdits()
{
    World w;
    std::shared_ptr<Chunk> chunk = w.getOrCreateChunk({0, 0});
    chunk->setState(Chunk::State::Stitched);
    for (int y = 63; y <= 67; ++y) {
        for (int z = 6; z <= 10; ++z) {
            for (int x = 6; x <= 10; ++x)
                w.setBlock(x, y, z, BlockId::Stone);
        }
    }
    // The water fills the inside of the stone box, leaving (8, 65, 8) with water on all six sides.
    for (int y = 64; y <= 66; ++y) {
        for (int z = 7; z <= 9; ++z) {
            for (int x = 7; x <= 9; ++x)
                w.setBlockWithState(x, y, z, BlockId::Water, 0);
        }
    }
    // Cleared after the setup, so that the flag reflects only the two fluid edits that follow.
    chunk->setMeshDirty(false);
    chunk->setFluidMeshOnly(false);

    // A level change in a cell enclosed by water alters nothing visible. It is stored but reports
    // false and requests no new mesh, whereas removing water from the top layer below does both.
    CHECK(!w.setFluidCell(8, 65, 8, BlockId::Water, 4));
    CHECK(!chunk->meshDirty());
    CHECK(w.getBlockState(8, 65, 8) == 4);
    CHECK(w.setFluidCell(8, 66, 8, BlockId::Air, 0));
    CHECK(chunk->meshDirty());
    CHECK(w.getBlock(8, 66, 8) == BlockId::Air);
}

void checkLiquidAndBlockMeshes()
{
    {
        const MeshData md = meshSingleBlock(BlockId::Water, 4);
        bool sawFractionalWaterY = false;
        int waveVertices = 0;
        int staticVertices = 0;
        for (const ChunkVertex& v : md.transparent) {
            if (v.y() > 64.01f && v.y() < 64.99f)
                sawFractionalWaterY = true;
            // The constant has to be 64 bits wide, since shifting a plain int by 62 is undefined.
            // Water needs vertices of both kinds, so neither count may be 0.
            if (v.bits & (1ull << 62))
                ++waveVertices;
            else
                ++staticVertices;
        }
        CHECK(sawFractionalWaterY);
        CHECK(waveVertices > 0);
        CHECK(staticVertices > 0);
    }
    {
        const MeshData md = meshSingleBlock(BlockId::JadeCrystalBrickSlab, 0);
        bool sawHalfHeight = false;
        bool allPositionUV = true;
        for (const ChunkVertex& v : md.opaque) {
            if (std::fabs(v.y() - 64.5f) < 0.001f)
                sawHalfHeight = true;
            if (v.bits & (1ull << 60))
                allPositionUV = false;
        }
        bool allOutward = true;
        // Middle of a slab that reaches from y 64 to 64.5.
        const glm::vec3 centre(1.5f, 64.25f, 1.5f);
        for (size_t i = 0; i + 2 < md.opaqueIdx.size(); i += 3) {
            const glm::vec3 a = positionOf(md.opaque[md.opaqueIdx[i]]);
            const glm::vec3 b = positionOf(md.opaque[md.opaqueIdx[i + 1]]);
            const glm::vec3 c = positionOf(md.opaque[md.opaqueIdx[i + 2]]);
            const glm::vec3 centroid = (a + b + c) / 3.0f;
            // The normal implied by the index order must point away from the centre, which works
            // because the slab is convex. Writing the test as a negated comparison also rejects
            // triangles with no area, whose result is 0.
            if (!(glm::dot(glm::cross(b - a, c - a), centroid - centre) > 0.0f))
                allOutward = false;
        }
        // Six faces with four vertices and six indices each.
        CHECK(md.opaque.size() == 24);
        CHECK(md.opaqueIdx.size() == 36);
        CHECK(sawHalfHeight);
        CHECK(allPositionUV);
        CHECK(allOutward);
    }
    {
        const MeshData md = meshSingleBlock(BlockId::Fire, 0);
        CHECK(md.opaque.size() == 16);
        CHECK(md.opaqueIdx.size() == 24);
        CHECK(md.transparent.empty());
    }
    for (BlockId id : {BlockId::TorchLit, BlockId::CampfireLit}) {
        const MeshData mesh = meshSingleBlock(id, 0);
        int crossVertices = 0;
        for (const ChunkVertex& v : mesh.opaque) {
            // Vertices with bit 60 clear are skipped, so any plain cube faces in the mesh do not
            // affect the count. The slab above must have no vertex with this bit set.
            if (!(v.bits & (1ull << 60)))
                continue;
            // The texture's v corner is 0 at the top and 1 at the bottom, which keeps the picture
            // upright.
            CHECK(v.vCorner()==(v.y()>64.5f ? 0:1));
            ++crossVertices;
        }
        CHECK(crossVertices==16);
        CHECK(mesh.transparent.empty());
    }
}

} // namespace

// Packs one vertex into 64 bits and reads it back, allowing for the rounding of each field. The
// values 16 and 256 are the far edges of a chunk and must survive packing, not wrap round to 0.
void testPackedChunkVertex()
{
    selftest::describe("packed chunk vertex");
    CHECK(SelectionRenderer::crackCubeWindingOutward());
    CHECK(sizeof(ChunkVertex) == sizeof(uint64_t));

    MeshData md;
    pushVert(md, false, 16.0f, 256.0f, 0.146f, 0.0f, 0.0f, 0.0f, 0.62f, 15 / 15.0f, 13 / 15.0f, 0, false);
    const ChunkVertex v = md.opaque.empty() ? ChunkVertex{} : md.opaque.front();
    CHECK(std::fabs(v.x() - 16.0f) < 0.0001f);
    CHECK(std::fabs(v.y() - 256.0f) < 0.0001f);
    CHECK(std::fabs(v.z() - 0.146f) <= 1.0f / 32.0f);
    CHECK(std::is_trivially_copyable_v<ChunkVertex>);
    CHECK(std::fabs(v.shade() - 0.62f) <= 1.0f / 63.0f);
    CHECK(v.sky() == 15 && v.block() == 13);
    // Six faces form 15 unordered pairs, numbered 0-1, 0-2 and so on up to 4-5. Pairs with face 0
    // take bits 0 to 4 and 1-2 takes 5, so 1-3 is 6 in either argument order. All 15 bits set is
    // 0x7FFF.
    CHECK(kFacePairBit(3, 1) == 6);
    CHECK(kFacePairBit(2, 0) == 1);
    CHECK(kFacePairBit(4, 5) == 14);
    CHECK(kSectionAllOpen == 0x7FFF);
}

void testTransparentMeshOrder()
{
    selftest::describe("transparent mesh order: liquids before transparent cubes");
    BlockRegistry::init();
    ChunkSnapshot snap;
    std::memset(snap.skyLight, 0, ChunkSnapshot::kCells);
    // The layers run one cell past the chunk on each side, so ice at the border has ice next to it
    // and should produce no side faces.
    for (int z = -1; z <= 16; ++z) {
        for (int x = -1; x <= 16; ++x) {
            snap.blocks[ChunkSnapshot::paddedIndex(x, 63, z)] = BlockId::Water;
            snap.blocks[ChunkSnapshot::paddedIndex(x, 64, z)] = BlockId::Ice;
        }
    }
    const MeshData md = ChunkMesher::mesh(snap);
    const uint16_t waterTile = BlockRegistry::get(BlockId::Water).tiles[FACE_POS_Y];
    const uint16_t iceTile = BlockRegistry::get(BlockId::Ice).tiles[FACE_POS_Y];

    size_t lastWater = 0;
    // Starts past the end, so a mesh without any ice fails the first check below.
    size_t firstIce = md.transparent.size();
    int iceQuads = 0;
    int borderSides = 0;
    for (size_t k = 0; k < md.transparent.size(); ++k) {
        const ChunkVertex& v = md.transparent[k];
        if (v.layer() == waterTile)
            lastWater = k;
        if (v.layer() == iceTile) {
            if (k < firstIce)
                firstIce = k;
            // Quads have four vertices, so counting the first of each gives the number of quads.
            if (k % 4 == 0)
                ++iceQuads;
            if (v.faceAxis() != 1)
                ++borderSides;
        }
    }
    CHECK(firstIce < md.transparent.size());
    CHECK(lastWater < firstIce);
    // Two quads for 256 ice blocks means that their faces were merged into large ones.
    CHECK(iceQuads == 2);
    CHECK(borderSides == 0);
}

void testFluidMountainFlowTintAndMesh()
{
    // Fixed at build time: the tint tables cover every biome number the generator has.
    CHECK(static_cast<int>(Biome::COUNT) == 66);
    // Nine floats are three RGB colours with no padding between them.
    CHECK(sizeof(BiomeTints) == 9 * sizeof(float));
    CHECK(sizeof(ChunkVertex) == 8);

    checkCornerTints();
    checkFluidCellEdits();
    checkLiquidAndBlockMeshes();
}

} // namespace tevak2
