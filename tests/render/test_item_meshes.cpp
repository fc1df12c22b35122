// Item geometry: sprite extrusion, the face runs of block items and the
// isometric block icons; and the geometry kinds the renderer picks.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/ItemMeshes.h"
#include "render/MobRenderer.h"
#include "support/Items.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace tevak2 {
namespace {

// Builds a 16 by 16 sprite of four-byte pixels from (column, row) pairs. Only the alpha byte is
// written, so the colour of an opaque pixel stays zero.
std::vector<uint8_t> spriteWith(std::initializer_list<std::pair<int, int>> opaque, uint8_t alpha = 255)
{
    std::vector<uint8_t> px(16 * 16 * 4, 0);
    for (auto [c, r] : opaque)
        px[(static_cast<size_t>(r) * 16 + c) * 4 + 3] = alpha;
    return px;
}

// Counts the front and back faces along with the walls, at six vertices a quad.
size_t quadsOf(const std::vector<uint8_t>& px)
{
    return itemmodel::extrudeSprite(px.data(), 16, 1.0f / 16.0f).size() / 6;
}

// An item mesh is uploaded as it stands into the entity pipeline: position at
// byte 0, uv at 12, shade at 20.
TEST(ItemMeshes, VertexIsTheEntityVertexLayout)
{
    EXPECT_EQ(offsetof(itemmodel::Vertex, uv), 12u);
    EXPECT_EQ(offsetof(itemmodel::Vertex, shade), 20u);
    EXPECT_EQ(sizeof(itemmodel::Vertex), 24u);
}

TEST(ItemMeshes, ExtrusionWallsFollowTheOpaqueBorder)
{
    // The two faces are there even when no pixel is opaque. A lone pixel adds four walls, which
    // makes six.
    EXPECT_EQ(quadsOf(spriteWith({})), 2u);
    EXPECT_EQ(quadsOf(spriteWith({{5, 5}})), 6u);
    // Alpha 76 counts as clear and 77 as opaque, which pins the cutoff between them.
    EXPECT_EQ(quadsOf(spriteWith({{5, 5}}, 76)), 2u);
    EXPECT_EQ(quadsOf(spriteWith({{5, 5}}, 77)), 6u);
    std::vector<uint8_t> full(16 * 16 * 4, 255);
    // Walls merge along a straight border: the full sprite gets one per side, 2 + 4 quads, and not
    // one for each of its 64 border pixel edges.
    EXPECT_EQ(quadsOf(full), 6u);
    EXPECT_TRUE(itemmodel::extrudeSprite(nullptr, 16, 0.1f).empty());

    std::vector<std::pair<int, int>> ell;
    for (int r = 2; r < 12; ++r)
        ell.push_back({3, r});
    for (int c = 4; c < 9; ++c)
        ell.push_back({c, 11});
    std::vector<uint8_t> px(16 * 16 * 4, 0);
    for (auto [c, r] : ell)
        px[(static_cast<size_t>(r) * 16 + c) * 4 + 3] = 255;
    const std::vector<itemmodel::Vertex> mesh = itemmodel::extrudeSprite(px.data(), 16, 1.0f / 16.0f);
    // Walls: top of the column, top of the row, bottom, left, right of the column, right of the row.
    EXPECT_EQ(mesh.size() / 6, 2u + 6u);
    for (const itemmodel::Vertex& v : mesh) {
        EXPECT_LE(std::fabs(v.x), 0.5f);
        EXPECT_LE(std::fabs(v.y), 0.5f);
        // The sprite is one pixel thick, 1/16, and centred on z = 0, so no vertex lies further out
        // than 1/32.
        EXPECT_LE(std::fabs(v.z), 1.0f / 32.0f + 1e-6f);
    }
    // Quads 0 and 1 are taken to be the faces, so the walls start at 2. The mean uv of a wall must
    // fall in an opaque pixel: the wall on top of the column averages (3.5/16, 2.5/16), which
    // truncates to column 3, row 2. A bottom wall sampled right on its edge would read the clear
    // row beneath.
    for (size_t q = 2; q < mesh.size() / 6; ++q) {
        float u = 0.0f, w = 0.0f;
        for (size_t k = 0; k < 6; ++k) {
            u += mesh[q * 6 + k].uv.x / 6.0f;
            w += mesh[q * 6 + k].uv.y / 6.0f;
        }
        const int c = static_cast<int>(u * 16.0f), r = static_cast<int>(w * 16.0f);
        EXPECT_EQ(px[(static_cast<size_t>(r) * 16 + c) * 4 + 3], 255) << "wall " << q;
    }
}

TEST(ItemMeshes, CubeRunsAndIsometricIcons)
{
    BlockRegistry::init();
    ItemRegistry::init();
    itemmodel::FaceRun runs[6];
    // Faces that can be drawn together form one run, so stone needs a single run of 6 faces times
    // 6 vertices.
    ASSERT_EQ(itemmodel::blockCubeRuns(BlockId::Stone, false, runs), 1);
    EXPECT_EQ(runs[0].count, 36u);
    const BlockDef& grass = BlockRegistry::get(BlockId::Grass);
    // Grass splits into three runs: four faces with tiles[0] (24 vertices), then the CubePosY
    // face, then one with tiles[2]. A run starts at its face index times six.
    ASSERT_EQ(itemmodel::blockCubeRuns(BlockId::Grass, false, runs), 3);
    EXPECT_EQ(runs[0].first, 0u);
    EXPECT_EQ(runs[0].count, 24u);
    EXPECT_EQ(runs[0].layer, grass.tiles[0]);
    EXPECT_EQ(runs[1].first, itemmodel::CubePosY * 6);
    EXPECT_EQ(runs[1].layer, grass.tiles[3]);
    EXPECT_EQ(runs[2].layer, grass.tiles[2]);

    itemmodel::IsoQuad quads[6];
    // The first icon quad carries the same layer as the CubePosY run, so the top comes first,
    // followed by two sides of unequal shade.
    ASSERT_EQ(itemmodel::isoBlockIcon(BlockId::Grass, quads), 3);
    EXPECT_EQ(quads[0].layer, grass.tiles[3]);
    EXPECT_GT(quads[1].shade, quads[2].shade);
    EXPECT_GT(quads[2].shade, 0.5f);
    // Zero quads means that the block has no isometric icon.
    EXPECT_EQ(itemmodel::isoBlockIcon(BlockId::TallGrass, quads), 0);
    EXPECT_EQ(itemmodel::isoBlockIcon(BlockId::Water, quads), 0);
}

TEST(ItemMeshes, GeometryKinds)
{
    BlockRegistry::init();
    ItemRegistry::init();
    using MR = MobRenderer;
    // Block ids are passed as item ids here, and a block is not always a cube: TallGrass takes the
    // sprite path.
    EXPECT_EQ(MR::itemGeometry(static_cast<uint16_t>(BlockId::TallGrass)), MR::ItemGeometry::Sprite);
    EXPECT_EQ(MR::itemGeometry(static_cast<uint16_t>(BlockId::Dirt)), MR::ItemGeometry::Cube);
    for (uint16_t gun : {926, 935, 974, 539, 953})
        EXPECT_EQ(MR::itemGeometry(gun), MR::ItemGeometry::Model);
    EXPECT_EQ(MR::itemGeometry(448), MR::ItemGeometry::Sprite);
    EXPECT_TRUE(MR::blockItemIsBox(static_cast<uint16_t>(BlockId::Grass)));
    EXPECT_FALSE(MR::blockItemIsBox(448));
}

// A wall shows the sprite point under each corner, half a pixel in from the edge.
TEST(ItemMeshes, WallCornersSampleHalfAPixelInside)
{
    std::vector<std::pair<int, int>> ell;
    for (int r = 2; r <= 11; ++r)
        ell.push_back({4, r});
    // Pixel (4, 11) is listed twice, by the column and by the row, which only sets its alpha
    // again.
    for (int c = 4; c <= 9; ++c)
        ell.push_back({c, 11});
    std::vector<uint8_t> px(16 * 16 * 4, 0);
    for (auto [c, r] : ell)
        px[(static_cast<size_t>(r) * 16 + c) * 4 + 3] = 255;
    const std::vector<itemmodel::Vertex> mesh = itemmodel::extrudeSprite(px.data(), 16, 1.0f / 16.0f);
    int walls = 0;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const itemmodel::Vertex* tri = &mesh[i];
        const glm::vec3 a{tri[0].x, tri[0].y, tri[0].z};
        const glm::vec3 b{tri[1].x, tri[1].y, tri[1].z};
        const glm::vec3 c{tri[2].x, tri[2].y, tri[2].z};
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // The front and back faces have normals along z and are skipped, leaving the walls, whose
        // normals lie in the xy plane.
        if (std::fabs(n.z) > 0.5f)
            continue;
        ++walls;
        for (int k = 0; k < 3; ++k) {
            // Position plus 0.5 gives the uv on the edge, and the normal term moves it inward by
            // 1/32, half a pixel. On the right wall of the column x is 5/16 - 0.5, so u is 5/16 -
            // 1/32 = 4.5/16, the middle of column 4. The sign flips for v because it grows
            // downward.
            EXPECT_NEAR(tri[k].uv.x, tri[k].x + 0.5f - n.x / 32.0f, 1e-4f) << "triangle " << i / 3;
            EXPECT_NEAR(tri[k].uv.y, 0.5f - tri[k].y + n.y / 32.0f, 1e-4f) << "triangle " << i / 3;
        }
    }
    // Keeps the test from passing when every triangle was skipped as a face.
    EXPECT_GT(walls, 0);
}


} // namespace
} // namespace tevak2
