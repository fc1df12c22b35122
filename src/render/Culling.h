#pragma once

// Which chunk columns the world pass draws: a view-frustum box test, and cave
// culling by flooding from the camera's section through the face pairs each
// section leaves connected. Plain values, main thread only.

#include "render/ChunkArena.h"
#include "world/ChunkPos.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace tevak2 {

struct Frustum {
    // (a, b, c, d): a x + b y + c z + d >= 0 inside; left, right, bottom, top, near, far.
    std::array<glm::vec4, 6> planes{};

    // Planes of a view-projection matrix in the -w <= z <= w clip convention.
    void extract(const glm::mat4& m);
    // False only when the box lies wholly outside some plane; touching counts as inside.
    bool aabbVisible(const glm::vec3& min, const glm::vec3& max) const;
};

class VisibilityGraph {
public:
    struct Node {
        uint16_t x = 0; // grid column
        uint16_t z = 0;
        uint8_t y = 0;    // section 0..15
        uint8_t from = 0; // entry face 0..5, or 6 for the start section
    };

    static constexpr int kMaxColumns = 65536;
    static constexpr int kMaxSpan = 65535;

    // Rebuilds the grid over the map's key rectangle and floods from the camera.
    void compute(const ChunkRenderMap& renders, const glm::vec3& camera);
    // True outside the grid (always for an empty graph); else whether the flood reached the column.
    bool chunkVisible(ChunkPos pos) const;
    // Bit s for every section of the column the flood entered; all bits where
    // chunkVisible holds without a flood (outside the grid, camera off the grid).
    uint16_t sectionsEntered(ChunkPos pos) const;

    int32_t originX = 0; // chunk coordinates of grid column (0, 0)
    int32_t originZ = 0;
    int32_t width = 0; // 0 with depth 0: empty graph
    int32_t depth = 0;
    // The caller's bookkeeping for when to recompute.
    uint64_t lastRevision = ~0ull;
    int32_t lastCellX = std::numeric_limits<int32_t>::min();
    int32_t lastCellZ = std::numeric_limits<int32_t>::min();
    int32_t lastCellY = std::numeric_limits<int32_t>::min();
    int32_t staleFrames = 0;
    std::vector<uint8_t> columnVisible; // width * depth
    std::vector<uint8_t> entered;       // per section: bit f entered through face f, bit 6 the start
    std::vector<uint16_t> connectivity; // per section; all pairs connected for absent columns
    std::vector<uint8_t> exitsDone;     // per section: bit f once left through face f
    std::vector<Node> queue;
};

} // namespace tevak2
