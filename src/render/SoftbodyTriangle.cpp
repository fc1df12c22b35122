/*
 * Appends one flat-shaded triangle and, when fuzzy, thin strands scattered over it. The randomness
 * comes from the seed alone, so the same seed keeps strands in place on the surface as it deforms.
 */
#include "render/SoftbodyTriangle.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

float furUnit(uint32_t x)
{
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(x >> 8) / 16777216.0f;
}

void furVertex(std::vector<SoftbodyVertex>& out, glm::vec3 p, glm::vec2 uv, float shade)
{
    out.push_back({p.x, p.y, p.z, uv.x, uv.y, shade});
}

} // namespace

void softbodyTriangle(std::vector<SoftbodyVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 uvA,
                      glm::vec2 uvB, glm::vec2 uvC, bool fuzzy, uint32_t seed)
{
    const glm::vec3 N = glm::cross(b - a, c - a);
    const float len = glm::length(N);
    // Skips a triangle with almost no area, whose normal would divide by nearly zero.
    if (len < 1e-9f)
        return;
    const glm::vec3 n = N / len;
    const float s = 0.7f + 0.25f * std::max(n.y, 0.0f) + 0.05f * n.z;
    furVertex(out, a, uvA, s);
    furVertex(out, b, uvB, s);
    furVertex(out, c, uvC, s);
    if (!fuzzy)
        return;
    // len is twice the area: 0.02 gives 32 strands, 0.04 or more gives 64.
    int count = std::min(static_cast<int>(1600.0f * len), 64);
    if (count < 2)
        count = 1;
    const glm::vec3 t1 = glm::normalize(b - a);
    const glm::vec3 t2 = glm::cross(n, t1);
    uint32_t S = seed;
    for (int i = 0; i < count; ++i) {
        const float phi = 6.2831853f * furUnit(S * static_cast<uint32_t>(-1354167659) - 775096599u);
        // The square root spreads points evenly by area instead of crowding them at a.
        const float r1 = std::sqrt(furUnit(S * 1664525u + 1013904223u));
        const float r2 = furUnit(S * 389569705u + 1196435762u);
        const float wa = 1.0f - r1, wb = r1 * (1.0f - r2), wc = r1 * r2;
        const glm::vec3 p = a * wa + b * wb + c * wc;
        const glm::vec2 uv = uvA * wa + uvB * wb + uvC * wc;
        const glm::vec3 d = t1 * std::cos(phi) + t2 * std::sin(phi);
        S = S * 158984081u - 1426500812u;
        const float length = 0.035f + 0.03f * furUnit(S);
        const glm::vec3 tip = p + n * length + d * 0.009f;
        const glm::vec3 l = p - 0.0025f * d, r = p + 0.0025f * d;
        furVertex(out, l, uv, 0.8f * s);
        furVertex(out, r, uv, 0.8f * s);
        furVertex(out, tip, uv, 1.1f * s);
        // The strand is repeated with reversed winding so that it survives back-face culling.
        furVertex(out, r, uv, 0.8f * s);
        furVertex(out, l, uv, 0.8f * s);
        furVertex(out, tip, uv, 1.1f * s);
    }
}

} // namespace tevak2
