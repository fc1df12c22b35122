#pragma once

#include "block/BlockId.h"
#include "util/AABB.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevak2 {

class World;

// The carved content of one chiseled_block cell: 16 x 16 x 16 sub-cells, each
// empty (palette index 0) or one material. Stored in chunks as an immutable
// shared value; an edit copies it.
struct BitVolume {
    static constexpr int kBits = 4096;

    static constexpr int index(int x, int y, int z) { return x + (z << 4) + (y << 8); }

    std::vector<BlockId> palette{BlockId::Air};
    std::vector<uint8_t> bits = std::vector<uint8_t>(kBits, 0);
    std::vector<uint16_t> counts{static_cast<uint16_t>(kBits)};
    std::vector<AABB> boxes;
    AABB bounds;

    // Recounts, drops unused palette entries and refreshes boxes and bounds.
    void rebuild();
    int filled() const { return kBits - (counts.empty() ? kBits : counts[0]); }
    BlockId soleMaterial() const;
    std::vector<BlockId> materials() const;
};

namespace Chisel {
// A group of sub-cells a stroke works on: the cell, the group's origin
// sub-cell (a multiple of size on each axis) and the group's edge in sub-cells.
struct Target {
    glm::ivec3 cell{0};
    glm::ivec3 group{0};
    int size = 1;
};

// The group under a hit point on the face whose normal is given, half a sub-cell
// back into the surface that was hit; size is clamped to 1..16.
Target carveTarget(const glm::ivec3& cell, const glm::ivec3& normal, const glm::vec3& hitPoint, int size);
// The group half a sub-cell out of the hit surface, in whichever cell that lands.
Target placeTarget(const glm::ivec3& cell, const glm::ivec3& normal, const glm::vec3& hitPoint, int size);
// The group's box in world units, never past its cell.
AABB groupBox(const Target& target);

// Appends the volume's self-delimiting byte form.
void encode(const BitVolume& volume, std::vector<uint8_t>& out);
// Reads one volume at pos; false (pos unchanged) on truncated or malformed bytes.
bool decode(const uint8_t* data, size_t size, size_t& pos, BitVolume& out);
} // namespace Chisel

} // namespace tevak2
