/*
 * Builds a box's model matrix column by column, three scaled axes and then the centre; the axes
 * aren't normalised, so their own length multiplies the size.
 */
#include "session/world/ActiveWorld.h"

namespace tevak2 {

void pushGlowBox(std::vector<MobRenderer::GlowBox>& boxes, const glm::vec3& centre, const glm::vec3& a1,
                 const glm::vec3& a2, const glm::vec3& a3, const glm::vec3& size, const glm::vec4& colour)
{
    MobRenderer::GlowBox b;
    b.model[0] = glm::vec4(a1 * size.x, 0.0f);
    b.model[1] = glm::vec4(a2 * size.y, 0.0f);
    b.model[2] = glm::vec4(a3 * size.z, 0.0f);
    b.model[3] = glm::vec4(centre, 1.0f);
    b.color = colour;
    boxes.push_back(b);
}

} // namespace tevak2
