#pragma once

// The checks every guest request shares on the host: numbers a packet may carry
// that are not numbers, the cell a point lies in, and a dimension id as a byte.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>

namespace tevak2 {

inline bool finiteVec(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline glm::ivec3 cellOf(const glm::vec3& p)
{
    return glm::ivec3(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                      static_cast<int>(std::floor(p.z)));
}

// A dimension as requests and replicated states name it.
constexpr uint8_t dimByte(DimId id)
{
    return static_cast<uint8_t>(id);
}
constexpr bool isDim(uint8_t dim, DimId id)
{
    return dim == static_cast<uint8_t>(id);
}

} // namespace tevak2
