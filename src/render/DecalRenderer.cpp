/*
 * Turns a centre, normal and size into a surface-aligned quad and queues it in the batch for
 * drawing.
 */
#include "render/DecalRenderer.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

void DecalRenderer::add(const glm::vec3& centre, const glm::vec3& normal, float size, float alpha)
{
    // Written as negated comparisons so that NaN is rejected too.
    if (!(size > 0.0001f) || !(alpha > 0.01f))
        return;
    const float len = glm::length(normal);
    const glm::vec3 n = len > 0.0001f ? normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // Near-vertical normals switch reference axis, since a cross product of almost parallel
    // vectors has no usable direction.
    const glm::vec3 ref = std::fabs(n.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 t = glm::normalize(glm::cross(n, ref)) * size;
    const glm::vec3 b = glm::normalize(glm::cross(n, t)) * size;
    batch.addQuad(centre, t, b, 2.0f * alpha);
}

} // namespace tevak2
