// Value types of the race: world points and byte colours, with the few vector
// helpers everything uses. World: +y up, the course runs along +z.
#pragma once

#include <math.h>
#include <stdint.h>

struct Vec3 {
    float x, y, z;
};

struct Col {
    uint8_t r, g, b;
};

constexpr float PI_F = 3.14159265358979f;
constexpr float TAU_F = 6.28318530717959f;

inline Vec3 vec_add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 vec_sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 vec_scale(Vec3 a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
inline float vec_dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 vec_cross(Vec3 a, Vec3 b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float vec_len(Vec3 a) { return sqrtf(vec_dot(a, a)); }

// A vector shorter than 1e-9 has no direction and normalises to zero.
inline Vec3 vec_norm(Vec3 a)
{
    float l = vec_len(a);
    return l < 1e-9f ? Vec3{0, 0, 0} : vec_scale(a, 1.0f / l);
}

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Each channel times k, clamped to a byte and truncated.
inline Col col_scale(Col c, float k)
{
    return Col{(uint8_t)clampf(c.r * k, 0, 255), (uint8_t)clampf(c.g * k, 0, 255), (uint8_t)clampf(c.b * k, 0, 255)};
}
