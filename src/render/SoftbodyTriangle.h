#pragma once

// One triangle of a deformed soft body, with fur strands when fuzzy.

#include "render/MobRenderer.h"

#include <glm/vec2.hpp>

namespace tevak2 {

// A deformed ball's vertex keeps the mob vertex layout (position, uv, shade).
using SoftbodyVertex = EntityVertex;

void softbodyTriangle(std::vector<SoftbodyVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 uvA,
                      glm::vec2 uvB, glm::vec2 uvC, bool fuzzy, uint32_t seed);

} // namespace tevak2
