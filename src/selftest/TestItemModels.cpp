/*
 * Checks the geometry behind 3D items on the CPU: sprites extruded into thin meshes, block cubes
 * split into runs by texture layer, and isometric icons. Small hand-made RGBA sprites go through
 * the extruder, and the resulting triangles are compared with the pixels they came from. The cube
 * and icon checks compare layers with the tiles in the block table, so both registries must be
 * initialised first. The last checks confirm which geometry the mob renderer picks for an item.
 */
#include "block/BlockRegistry.h"
#include "block/CellFaces.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "render/AtlasBuilder.h"
#include "render/ItemMeshes.h"
#include "render/MobRenderer.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace tevak2 {

namespace {

constexpr int kItemSpriteSize = 16;
// The sprite spans one unit, so this makes the extruded item exactly one pixel thick.
constexpr float kItemSpriteDepth = 1.0f / kItemSpriteSize;

using ItemSprite = std::vector<uint8_t>;

// Four bytes per pixel, all zero, so every pixel starts fully transparent.
ItemSprite blankItemSprite()
{
    return ItemSprite(kItemSpriteSize * kItemSpriteSize * 4, 0);
}

// A row is 16 * 4 = 64 bytes and alpha is the fourth byte of a pixel: row 4, column 3 is byte 256
// + 12 + 3 = 271. There is no range check, so row and col must stay within 0 to 15.
void setItemAlpha(ItemSprite& s, int row, int col, uint8_t a)
{
    s[static_cast<size_t>(row * 64 + col * 4 + 3)] = a;
}

bool itemPixelOpaque(const ItemSprite& s, int row, int col)
{
    return s[static_cast<size_t>(row * 64 + col * 4 + 3)] >= 77;
}

// Each quad is two separate triangles, hence six vertices and no sharing.
size_t itemQuads(const std::vector<itemmodel::Vertex>& mesh)
{
    return mesh.size() / 6;
}

uint32_t itemModelTileLayer(BlockId block, int face)
{
    return static_cast<uint32_t>(layerOf(static_cast<Tile>(BlockRegistry::get(block).tiles[face])));
}

void extrusionChecks()
{
    const ItemSprite tile = blankItemSprite();
    ItemSprite one = blankItemSprite();
    setItemAlpha(one, 4, 3, 255);
    const ItemSprite full(kItemSpriteSize * kItemSpriteSize * 4, 255);
    // Even a blank sprite gets its front and back quads. One pixel adds four walls, making 6, and
    // a full sprite also gives 6 because walls along a straight edge merge into one quad.
    CHECK(itemQuads(itemmodel::extrudeSprite(tile.data(), kItemSpriteSize, kItemSpriteDepth)) == 2);
    CHECK(itemQuads(itemmodel::extrudeSprite(one.data(), kItemSpriteSize, kItemSpriteDepth)) == 6);
    CHECK(itemQuads(itemmodel::extrudeSprite(full.data(), kItemSpriteSize, kItemSpriteDepth)) == 6);

    // An L shape: column 4 from row 2 to 11, then row 11 out to column 9. Its inner corner gives
    // walls that face other parts of the shape, which a rectangle would not.
    ItemSprite ell = blankItemSprite();
    for (int row = 2; row <= 11; ++row)
        setItemAlpha(ell, row, 4, 255);
    for (int col = 4; col <= 9; ++col)
        setItemAlpha(ell, 11, col, 255);
    const std::vector<itemmodel::Vertex> mesh = itemmodel::extrudeSprite(ell.data(), kItemSpriteSize, kItemSpriteDepth);

    const float zLimit = (0.5f + 0.0001f) * kItemSpriteDepth;
    bool boundsOk = true;
    bool uvOk = true;
    bool wallsOk = true;
    size_t walls = 0;
    auto inSprite = [](int v) { return v >= 0 && v < kItemSpriteSize; };
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const itemmodel::Vertex* tri = &mesh[i];
        for (int k = 0; k < 3; ++k) {
            const itemmodel::Vertex& v = tri[k];
            boundsOk = boundsOk && std::fabs(v.x) <= 0.5001f && std::fabs(v.y) <= 0.5001f && std::fabs(v.z) <= zLimit;
            uvOk = uvOk && v.uv.x >= -0.0001f && v.uv.x <= 1.0001f && v.uv.y >= -0.0001f && v.uv.y <= 1.0001f;
        }
        const glm::vec3 a{tri[0].x, tri[0].y, tri[0].z};
        const glm::vec3 b{tri[1].x, tri[1].y, tri[1].z};
        const glm::vec3 c{tri[2].x, tri[2].y, tri[2].z};
        // The normal comes from the vertex order, so the wall test also proves the winding: a
        // flipped triangle would swap its inner and outer pixel.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // Triangles facing along z belong to the front and back quads; only side walls are
        // examined further.
        if (std::fabs(n.z) > 0.5f)
            continue;
        ++walls;
        const float cx = (a.x + b.x + c.x) / 3.0f;
        const float cy = (a.y + b.y + c.y) / 3.0f;
        // Steps 1/64, a quarter of a pixel, from the wall's centre back into the solid side, clear
        // of the pixel border. For the left wall of column 4, x is -0.25 and n.x is -1, so (-0.25
        // + 0.015625 + 0.5) * 16 = 4.25, column 4. Rows count downwards while y points up, so the
        // row formula is mirrored.
        const int inCol = static_cast<int>(std::floor((cx - n.x / 64.0f + 0.5f) * 16.0f));
        const int inRow = static_cast<int>(std::floor((0.5f - (cy - n.y / 64.0f)) * 16.0f));
        if (!inSprite(inCol) || !inSprite(inRow) || !itemPixelOpaque(ell, inRow, inCol))
            wallsOk = false;
        const int outCol = static_cast<int>(std::floor((cx + n.x / 64.0f + 0.5f) * 16.0f));
        const int outRow = static_cast<int>(std::floor((0.5f - (cy + n.y / 64.0f)) * 16.0f));
        // The pixel on the outer side must be transparent. A position off the sprite counts as
        // transparent, which allows walls on the sprite's border.
        if (inSprite(outCol) && inSprite(outRow) && itemPixelOpaque(ell, outRow, outCol))
            wallsOk = false;
    }
    CHECK(boundsOk);
    CHECK(uvOk);
    CHECK(wallsOk);
    // Every quad apart from front and back must have been seen as a wall, at two triangles each.
    CHECK(walls == (itemQuads(mesh) - 2) * 2);
    bool sampledBar = false;
    // 0.28125 is 4.5 / 16, the middle of column 4. Walls should sample pixel centres, where
    // neighbouring colours cannot bleed in.
    for (const itemmodel::Vertex& v : mesh)
        sampledBar = sampledBar || std::fabs(v.uv.x - 0.28125f) < 0.0001f;
    CHECK(sampledBar);
}

void cubeRunChecks()
{
    itemmodel::FaceRun runs[6] = {};
    // Stone has one tile on all sides, so its six faces collapse into a single run of 6 * 6 = 36
    // vertices.
    CHECK(itemmodel::blockCubeRuns(BlockId::Stone, false, runs) == 1);
    CHECK(runs[0].count == 36 && runs[0].layer == itemModelTileLayer(BlockId::Stone, FACE_POS_Y));

    const int grassRuns = itemmodel::blockCubeRuns(BlockId::Grass, false, runs);
    CHECK(grassRuns == 3);
    uint32_t total = 0;
    // The extra limit of 6 keeps the loop inside the array should the returned count be wrong.
    for (int i = 0; i < grassRuns && i < 6; ++i)
        total += runs[i].count;
    CHECK(grassRuns >= 1 && total == 36);
    CHECK(runs[0].layer == itemModelTileLayer(BlockId::Grass, FACE_POS_Z) && runs[0].count == 24);
    // A run starts at its face index times six, because each face takes six vertices of the cube.
    CHECK(runs[1].layer == itemModelTileLayer(BlockId::Grass, FACE_POS_Y) && runs[1].first == itemmodel::CubePosY * 6);
    CHECK(runs[2].layer == itemModelTileLayer(BlockId::Grass, FACE_NEG_Y));

    // Searches the table for an oriented cube whose front and back tiles differ, as only such a
    // block can show which way it is turned. Air doubles as the "not found" value.
    BlockId facing = BlockId::Air;
    for (int id = 0; id < 448 && facing == BlockId::Air; ++id) {
        const BlockDef& def = BlockRegistry::get(static_cast<BlockId>(id));
        if (def.shape == BlockShape::Cube && def.oriented && def.tiles[FACE_NEG_Z] != def.tiles[FACE_POS_Z])
            facing = static_cast<BlockId>(id);
    }
    CHECK(facing != BlockId::Air);
    if (facing != BlockId::Air) {
        // With the flag set, the first run must carry the FACE_NEG_Z tile, whereas grass without
        // the flag starts with FACE_POS_Z.
        itemmodel::blockCubeRuns(facing, true, runs);
        CHECK(runs[0].first == 0 && runs[0].layer == itemModelTileLayer(facing, FACE_NEG_Z));
    }
}

void isoIconChecks()
{
    itemmodel::IsoQuad iso[6];
    CHECK(itemmodel::isoBlockIcon(BlockId::Grass, iso) == 3);
    CHECK(iso[0].layer == itemModelTileLayer(BlockId::Grass, FACE_POS_Y) && iso[0].shade == 1.0f);
    // The three visible faces have falling brightness, top first, so the edges between them stay
    // readable.
    CHECK(iso[1].shade > iso[2].shade && iso[2].shade > 0.5f);
    bool inside = true;
    for (int q = 0; q < 3; ++q)
        for (const glm::vec2& p : iso[q].pos)
            inside = inside && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
    CHECK(inside);
    const float cubeTop = iso[0].pos[0].y;

    CHECK(itemmodel::isoBlockIcon(BlockId::StoneSlab, iso) == 3);
    // Icon y grows downwards, so the slab's lower top has the larger value.
    CHECK(iso[0].pos[0].y > cubeTop + 0.1f);
    // Stairs fill all six entries, the full size of the array passed in.
    CHECK(itemmodel::isoBlockIcon(BlockId::StoneStairs, iso) == 6);
    // A count of zero means the block has no isometric icon; tall grass is confirmed below to use
    // sprite geometry instead.
    for (BlockId flat : {BlockId::TallGrass, BlockId::Torch, BlockId::Water})
        CHECK(itemmodel::isoBlockIcon(flat, iso) == 0);

    CHECK(MobRenderer::itemGeometry(static_cast<uint16_t>(BlockId::TallGrass)) == MobRenderer::ItemGeometry::Sprite);
    CHECK(MobRenderer::itemGeometry(static_cast<uint16_t>(BlockId::StoneSlab)) == MobRenderer::ItemGeometry::Cube);
    CHECK(MobRenderer::blockItemIsBox(static_cast<uint16_t>(BlockId::Grass)));
    CHECK(!MobRenderer::blockItemIsBox(items::Stick));
}

} // namespace

void testItemModels()
{
    selftest::describe("3D items: extruded sprites, per-face block items, isometric icons");
    BlockRegistry::init();
    ItemRegistry::init();
    extrusionChecks();
    cubeRunChecks();
    isoIconChecks();
}

} // namespace tevak2
