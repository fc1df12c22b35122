#pragma once

// The client's half of the per-frame update of the surroundings: inside a test
// chamber, the glow boxes the world pass draws for the chamber's buttons, lift,
// signals, timer signs and turret lasers. Main thread only.

#include "render/MobRenderer.h"
#include "server/ActiveWorld.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace tevak2 {

// The glow boxes of chamber c as the update left it, appended to out; the
// turrets' lasers are those of the creatures shown (the host's while joined).
void chamberGlowBoxes(std::vector<MobRenderer::GlowBox>& out, const ActiveWorldRefs& r, int c,
                      const std::vector<Entity>* shown);

// Appends one glow box: the axes scaled by size.x, size.y and size.z.
void pushGlowBox(std::vector<MobRenderer::GlowBox>& boxes, const glm::vec3& centre, const glm::vec3& a1,
                 const glm::vec3& a2, const glm::vec3& a3, const glm::vec3& size, const glm::vec4& colour);

} // namespace tevak2
