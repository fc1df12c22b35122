#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2::Bed {

// The foot cell of the bed whose cell pos has the given state byte: bit 3 marks
// the head half, bits 1-2 the facing (0 -z, 1 +x, 2 +z, 3 -x) from head to foot.
glm::ivec3 foot(const glm::ivec3& pos, uint8_t state);

} // namespace tevak2::Bed
