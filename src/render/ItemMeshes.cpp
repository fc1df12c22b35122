/*
 * Builds the geometry of item models and block icons as plain vertices, runs and quads, leaving
 * the drawing to the caller. Sprites become two full faces plus walls along the outline of their
 * opaque pixels. Blocks are described through the tiles in BlockRegistry, either as ranges of a
 * cube mesh or as shaded quads in a unit square. The block functions write into caller-owned
 * arrays, which must have room for six entries.
 */
#include "render/ItemMeshes.h"

#include "block/BlockRegistry.h"

#include <glm/vec3.hpp>

namespace tevak2::itemmodel {

namespace {

// Splits a quad into triangles 0-1-2 and 0-2-3. The corners must therefore run around the
// perimeter, and their order sets the winding, which is why opposite walls list theirs
// differently.
void pushQuad(std::vector<Vertex>& out, const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], float shade)
{
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({p[i].x, p[i].y, p[i].z, uv[i], shade});
}

// Positions outside the sprite count as transparent, so opaque pixels on the border get a wall
// too. An alpha of 77 out of 255, about 30%, is the lowest that counts as opaque.
bool spriteOpaque(const uint8_t* rgba, int n, int c, int r)
{
    return c >= 0 && r >= 0 && c < n && r < n && rgba[(static_cast<size_t>(r) * n + c) * 4 + 3] >= 77;
}

} // namespace

std::vector<Vertex> extrudeSprite(const uint8_t* rgba, int size, float thickness)
{
    std::vector<Vertex> out;
    if (rgba == nullptr || size <= 0)
        return out;
    const int N = size;
    const float fn = static_cast<float>(N);
    const float h = thickness / 2.0f;
    // Both faces cover the whole square, even where the sprite is clear, so only the texture's
    // alpha can hide those pixels. The back face keeps the same u for the same x, which lines its
    // outline up with the front and the walls.
    pushQuad(out, {{-0.5f, -0.5f, h}, {0.5f, -0.5f, h}, {0.5f, 0.5f, h}, {-0.5f, 0.5f, h}},
             {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1.0f);
    pushQuad(out, {{0.5f, -0.5f, -h}, {-0.5f, -0.5f, -h}, {-0.5f, 0.5f, -h}, {0.5f, 0.5f, -h}},
             {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, 0.86f);
    // Horizontal walls: dir -1 looks at the row above, +1 at the row below. Neighbouring exposed
    // pixels merge into one quad: in a 16-pixel row, columns 3 to 5 give one wall from 3/16 - 0.5
    // = -0.3125 to 6/16 - 0.5 = -0.125.
    for (int r = 0; r < N; ++r)
        for (int dir = -1; dir <= 1; dir += 2)
            for (int c = 0; c < N;) {
                if (!(spriteOpaque(rgba, N, c, r) && !spriteOpaque(rgba, N, c, r + dir))) {
                    ++c;
                    continue;
                }
                const int i = c;
                while (c < N && spriteOpaque(rgba, N, c, r) && !spriteOpaque(rgba, N, c, r + dir))
                    ++c;
                const float xi = static_cast<float>(i) / fn - 0.5f, xj = static_cast<float>(c) / fn - 0.5f;
                // Sampling the middle of the pixel row gives the wall the colour of its own pixel;
                // on the boundary, the clear neighbour could bleed in.
                const float vr = (static_cast<float>(r) + 0.5f) / fn;
                const float ui = static_cast<float>(i) / fn, uj = static_cast<float>(c) / fn;
                if (dir < 0) {
                    const float y = 0.5f - static_cast<float>(r) / fn;
                    pushQuad(out, {{xi, y, h}, {xj, y, h}, {xj, y, -h}, {xi, y, -h}},
                             {{ui, vr}, {uj, vr}, {uj, vr}, {ui, vr}}, 0.96f);
                } else {
                    const float y = 0.5f - static_cast<float>(r + 1) / fn;
                    pushQuad(out, {{xi, y, -h}, {xj, y, -h}, {xj, y, h}, {xi, y, h}},
                             {{ui, vr}, {uj, vr}, {uj, vr}, {ui, vr}}, 0.62f);
                }
            }
    // The same scan along columns for the vertical walls. Rows count downwards while y points up,
    // so the run's start yi is above its end yj.
    for (int c = 0; c < N; ++c)
        for (int dir = -1; dir <= 1; dir += 2)
            for (int r = 0; r < N;) {
                if (!(spriteOpaque(rgba, N, c, r) && !spriteOpaque(rgba, N, c + dir, r))) {
                    ++r;
                    continue;
                }
                const int i = r;
                while (r < N && spriteOpaque(rgba, N, c, r) && !spriteOpaque(rgba, N, c + dir, r))
                    ++r;
                const float yi = 0.5f - static_cast<float>(i) / fn, yj = 0.5f - static_cast<float>(r) / fn;
                const float uc = (static_cast<float>(c) + 0.5f) / fn;
                const float vi = static_cast<float>(i) / fn, vj = static_cast<float>(r) / fn;
                if (dir < 0) {
                    const float x = static_cast<float>(c) / fn - 0.5f;
                    pushQuad(out, {{x, yj, -h}, {x, yj, h}, {x, yi, h}, {x, yi, -h}},
                             {{uc, vj}, {uc, vj}, {uc, vi}, {uc, vi}}, 0.72f);
                } else {
                    const float x = static_cast<float>(c + 1) / fn - 0.5f;
                    pushQuad(out, {{x, yj, h}, {x, yj, -h}, {x, yi, -h}, {x, yi, h}},
                             {{uc, vj}, {uc, vj}, {uc, vi}, {uc, vi}}, 0.78f);
                }
            }
    return out;
}

int blockCubeRuns(BlockId block, bool frontFirst, FaceRun* runs)
{
    const BlockDef& def = BlockRegistry::get(block);
    // Mesh order +Z, -Z, +X, -X, +Y, -Y; tiles indexed -X, +X, -Y, +Y, -Z, +Z.
    uint32_t tiles[6] = {def.tiles[5], def.tiles[4], def.tiles[1], def.tiles[0], def.tiles[3], def.tiles[2]};
    // Swaps the +Z and -Z tiles, which exchanges front and back on an oriented block without
    // touching the mesh.
    if (frontFirst && def.oriented)
        std::swap(tiles[0], tiles[1]);
    int n = 0;
    for (uint32_t face = 0; face < 6; ++face) {
        // Only neighbours in mesh order can merge, because a run is one contiguous vertex range.
        // Four equal sides with a different top and bottom give {0, 24}, {24, 6} and {30, 6}; six
        // equal tiles give a single run of 36.
        if (n > 0 && runs[n - 1].layer == tiles[face]) {
            runs[n - 1].count += 6;
            continue;
        }
        runs[n++] = {6 * face, 6, tiles[face]};
    }
    return n;
}

int isoBlockIcon(BlockId block, IsoQuad* quads)
{
    const BlockDef& def = BlockRegistry::get(block);
    const BlockShape shape = def.shape;
    if (shape == BlockShape::Empty || def.liquid ||
        (shape != BlockShape::Cube && shape != BlockShape::Slab && shape != BlockShape::Stairs))
        return 0;
    const uint32_t top = def.tiles[3];
    // Oriented blocks show their -Z tile on the left face, others their +Z tile.
    const uint32_t left = def.oriented ? def.tiles[4] : def.tiles[5];
    const uint32_t right = def.tiles[1];
    auto quad = [&](int i, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 ua, glm::vec2 ub,
                    glm::vec2 uc, glm::vec2 ud, uint32_t layer, float shade) {
        const glm::vec2 corners[4] = {a, b, c, d};
        // Insets the icon by 6% on each side: a corner at 0 lands on 0.06 and one at 1 on 0.94.
        for (int k = 0; k < 4; ++k)
            quads[i].pos[k] = glm::vec2(0.06f) + 0.88f * corners[k];
        quads[i].uv[0] = ua;
        quads[i].uv[1] = ub;
        quads[i].uv[2] = uc;
        quads[i].uv[3] = ud;
        quads[i].layer = layer;
        quads[i].shade = shade;
    };
    if (shape == BlockShape::Cube) {
        quad(0, {0.5f, 0}, {1, 0.25f}, {0.5f, 0.5f}, {0, 0.25f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, top, 1.0f);
        quad(1, {0, 0.25f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0.75f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, left, 0.82f);
        quad(2, {0.5f, 0.5f}, {1, 0.25f}, {1, 0.75f}, {0.5f, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, right, 0.64f);
        return 3;
    }
    // The slab's top lies 0.25 lower than the cube's, and its sides use v from 0.5 to 1, the lower
    // half of the tile, so the texture isn't squashed.
    quad(0, {0.5f, 0.25f}, {1, 0.5f}, {0.5f, 0.75f}, {0, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, top, 1.0f);
    quad(1, {0, 0.5f}, {0.5f, 0.75f}, {0.5f, 1}, {0, 0.75f}, {0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}, left, 0.82f);
    quad(2, {0.5f, 0.75f}, {1, 0.5f}, {1, 0.75f}, {0.5f, 1}, {0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}, right, 0.64f);
    if (shape == BlockShape::Slab)
        return 3;
    // Stairs add a half-depth step over the slab quads. The step overlaps the slab's top face, so
    // the quads must be painted in array order.
    quad(3, {0.5f, 0}, {1, 0.25f}, {0.75f, 0.375f}, {0.25f, 0.125f}, {0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}, top, 1.0f);
    quad(4, {0.25f, 0.125f}, {0.75f, 0.375f}, {0.75f, 0.625f}, {0.25f, 0.375f}, {0, 0}, {1, 0}, {1, 0.5f},
         {0, 0.5f}, left, 0.82f);
    quad(5, {0.75f, 0.375f}, {1, 0.25f}, {1, 0.5f}, {0.75f, 0.625f}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f},
         right, 0.64f);
    return 6;
}

} // namespace tevak2::itemmodel
