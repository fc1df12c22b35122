#pragma once

// Small drawing helpers of the in-game HUD panels.

#include <glm/vec4.hpp>

namespace tevak2 {

class HudRenderer;

// The bordered box behind the HUD's compass and status lines: a shadow, a thin
// border in the accent colour, the body in the fill colour and an accent bar.
void hudDigitalFrame(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& accent,
                     const glm::vec4& fill);

} // namespace tevak2
