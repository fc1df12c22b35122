#pragma once

// Geometry of items with no graphics calls: 16 x 16 sprites given one pixel of
// thickness, the face runs of a block item's cube, and the three-face
// isometric icons of block items. Pure functions.

#include "block/BlockId.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace tevak2::itemmodel {

// The entity vertex layout: position, uv (v = 0 at the top row), shade.
struct Vertex {
    float x, y, z;
    glm::vec2 uv;
    float shade;
};
static_assert(sizeof(Vertex) == 24);

struct FaceRun {
    uint32_t first = 0; // first vertex in the unit cube mesh
    uint32_t count = 0;
    uint32_t layer = 0; // block-atlas layer
};

struct IsoQuad {
    glm::vec2 pos[4]; // unit icon square, y down
    glm::vec2 uv[4];
    uint32_t layer = 0;
    float shade = 1.0f;
};

constexpr uint32_t CubePosY = 4;

// size x size RGBA pixels, rows from the top; thickness is usually 1 / size.
std::vector<Vertex> extrudeSprite(const uint8_t* rgba, int size, float thickness);
// Writes 1 to 6 runs into room for six and returns their number.
int blockCubeRuns(BlockId block, bool frontFirst, FaceRun* runs);
// Writes 0, 3 or 6 quads into room for six; 0: draw the flat icon instead.
int isoBlockIcon(BlockId block, IsoQuad* quads);

} // namespace tevak2::itemmodel
