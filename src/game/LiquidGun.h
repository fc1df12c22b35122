#pragma once

// The liquid gun's gels and what a body touches of them. Declared with no
// effect until the liquid gun lands: no body ever touches a coat.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class World;

enum class GelKind : uint8_t {
    Propulsion = 0,
    Repulsion = 1,
    Conversion = 2,
    Adhesion = 3,
    Lubricant = 4,
    None = 5,
};

// The coat under the feet, and a wall coat beside the body with the direction to it.
struct GelContact {
    GelKind floor = GelKind::None;
    GelKind wall = GelKind::None;
    glm::ivec3 wallDir{0};
};

inline GelContact gelContactAt(const World& world, const glm::vec3& feet, float radius, float height)
{
    return {};
}

} // namespace tevak2
