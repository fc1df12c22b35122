#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

// Whether p lies in the rectangle r = (x, y, width, height), edges included.
inline bool inside(const glm::vec4& r, glm::vec2 p)
{
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

} // namespace tevak2
