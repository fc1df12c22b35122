#pragma once

// Small helpers shared by the entity manager's sources.

#include "entity/Entity.h"
#include "util/AABB.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>

namespace tevak2::detail {

inline constexpr float kRadToDeg = 57.29578f;

inline uint32_t xorshift32(uint32_t x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The low 24 bits as a value in [0, 1].
inline float unitOf(uint32_t x) { return static_cast<float>(x & 0xFFFFFF) / 16777215.0f; }

// The non-negative remainder of a signed roll.
inline int rollMod(int roll, int n) { return ((roll % n) + n) % n; }

inline float horizontalLength(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

inline float horizontalDistance(const glm::vec3& a, const glm::vec3& b) { return horizontalLength(a - b); }

// The unit horizontal direction of v, or zero when it is shorter than 0.0001.
inline glm::vec3 flatUnit(const glm::vec3& v)
{
    const float len = horizontalLength(v);
    return len < 0.0001f ? glm::vec3(0.0f) : glm::vec3(v.x / len, 0.0f, v.z / len);
}

// Degrees; 0 faces +x, 90 faces +z.
inline float yawOf(float dx, float dz) { return std::atan2(dz, dx) * kRadToDeg; }

inline AABB bodyBox(const Entity& e) { return AABB::fromFeet(e.pos, e.size); }

// A remote player's body where the host last heard of it; small in the modes
// that shrink the body.
inline AABB guestBodyAt(const glm::vec3& feet, uint32_t gameMode)
{
    const float s = (gameMode == 5 || gameMode == 7) ? 0.5f : 1.0f;
    return AABB::fromFeet(feet, glm::vec3(0.6f * s, 1.8f * s, 0.6f * s));
}

// The game modes whose players mobs go for.
inline bool attacksInMode(uint32_t mode) { return mode == 0 || mode == 2 || (mode >= 5 && mode <= 9); }

inline int floorInt(float v) { return static_cast<int>(std::floor(v)); }

inline glm::ivec3 cellOf(const glm::vec3& p) { return {floorInt(p.x), floorInt(p.y), floorInt(p.z)}; }

// A per-entity choice of side: the netId, or the record's address for an
// entity that has none yet.
inline uint64_t sideKey(const Entity& e)
{
    return e.netId != 0 ? e.netId : static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&e) >> 4);
}

} // namespace tevak2::detail
