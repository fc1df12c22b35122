#pragma once

// Walking on adhesion coats: the body's box on any surface, grip, which coated
// wall to step onto, and one step along the surface that hands the body over
// to coated walls and around coated outer corners. Reads the world only.

#include "util/AABB.h"

#include <glm/vec3.hpp>

#include <cmath>

namespace tevak2 {

class World;

namespace gelwalk {

struct State {
    glm::vec3 pos{0.0f}; // feet: centre of the box face on the surface
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 vel{0.0f};
    bool walking = false;
};

// Dominant axis of v (x, then y, then z on ties) and its sign.
inline int dominantAxis(const glm::vec3& v, float& sign)
{
    const glm::vec3 a(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
    const int axis = (a.x >= a.y && a.x >= a.z) ? 0 : (a.y >= a.z ? 1 : 2);
    sign = v[axis] < 0.0f ? -1.0f : 1.0f;
    return axis;
}

inline AABB bodyBox(const glm::vec3& pos, const glm::vec3& up, const glm::vec3& size)
{
    float sign = 1.0f;
    const int axis = dominantAxis(up, sign);
    glm::vec3 centre = pos;
    centre[axis] += sign * size.y * 0.5f;
    glm::vec3 half(size.x * 0.5f);
    half[axis] = size.y * 0.5f;
    return {centre - half, centre + half};
}

inline glm::vec3 baseOf(const AABB& box, const glm::vec3& up)
{
    float sign = 1.0f;
    const int axis = dominantAxis(up, sign);
    glm::vec3 centre = (box.min + box.max) * 0.5f;
    centre[axis] -= sign * (box.max[axis] - box.min[axis]) * 0.5f;
    return centre;
}

bool coatedFace(const World& world, const glm::ivec3& cell, const glm::ivec3& dir);
bool grip(const World& world, const glm::vec3& pos, const glm::vec3& up, float radius);
glm::vec3 wallToTake(const World& world, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& wish);
State step(const World& world, State state, const glm::vec3& wish, bool jump, float speed, float dt,
           const glm::vec3& size);

} // namespace gelwalk

} // namespace tevak2
