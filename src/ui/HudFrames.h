#pragma once

// Small drawing helpers of the in-game HUD panels.

#include <glm/vec4.hpp>

#include <string>

namespace tevak2 {

class HudRenderer;

// The bordered box behind the HUD's compass and status lines: a shadow, a thin
// border in the accent colour, the body in the fill colour and an accent bar.
void hudDigitalFrame(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& accent,
                     const glm::vec4& fill);

// Text centred on cx by its width as HudRenderer::text draws it at that scale.
void hudCenterText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& text);

} // namespace tevak2
