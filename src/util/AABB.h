#pragma once

#include <glm/vec3.hpp>

namespace tevak2 {

// Axis-aligned box in blocks.
struct AABB {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // The box of a body standing with its feet at `feet`.
    static AABB fromFeet(const glm::vec3& feet, const glm::vec3& size)
    {
        return {{feet.x - size.x * 0.5f, feet.y, feet.z - size.z * 0.5f},
                {feet.x + size.x * 0.5f, feet.y + size.y, feet.z + size.z * 0.5f}};
    }
    bool intersects(const AABB& o) const
    {
        return min.x < o.max.x && max.x > o.min.x && min.y < o.max.y && max.y > o.min.y && min.z < o.max.z &&
               max.z > o.min.z;
    }
    bool operator==(const AABB&) const = default;
};

} // namespace tevak2
