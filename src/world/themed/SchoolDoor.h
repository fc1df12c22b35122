#pragma once

// The two-cell school door: state bits 0-1 the facing, bit 2 open, bit 3 the
// upper half.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class World;

namespace SchoolDoor {

constexpr uint8_t kOpen = 4;
constexpr uint8_t kUpper = 8;

// Opens or closes the door that the cell belongs to; after writing each half it
// calls written (cell, block, state). False, changing nothing, unless the cell
// is part of a well-formed pair.
bool setOpen(World& world, const glm::ivec3& cell, bool open,
             const std::function<void(const glm::ivec3&, BlockId, uint8_t)>& written);

} // namespace SchoolDoor
} // namespace tevak2
