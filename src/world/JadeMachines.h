#pragma once

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

// The multiblock structure the player is building, shown as ghost blocks.
// Declared with no effect until the machines land: no preview is ever active.
struct JadeStructurePreview {
    struct Part {
        glm::ivec3 offset{0};
        BlockId expected = BlockId::Air;
    };
    bool active = false;
    glm::ivec3 anchor{0};
    BlockId block = BlockId::Air;
    uint8_t rotation = 0;
    std::vector<Part> parts;
};

// The catalogue of the Jade tech tree's machine blocks.
class JadeMachines {
public:
    // Every Jade machine plus the four item-taking container machines; the
    // item transfer wire itself is not one.
    static bool acceptsItemTransferWire(BlockId id);
    // Declared with no effect until the multiblocks land: no block is a
    // multiblock controller yet.
    static bool isMultiblockController(BlockId id) { return false; }
};

} // namespace tevak2
