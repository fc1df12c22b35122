#pragma once

// Small drawing helpers of the in-game HUD panels.

#include <glm/vec4.hpp>

#include <string>

namespace tevak2 {

class HudRenderer;
namespace menukit {
enum class Icon : int;
}

// The bordered box behind the HUD's compass and status lines: a shadow, a thin
// border in the accent colour, the body in the fill colour and an accent bar.
void hudDigitalFrame(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& accent,
                     const glm::vec4& fill);

// "%-8s %6.2f ms  (max %6.2f)" at (8, y), scale 1.1; y grows by 18.
void drawProfilerRow(HudRenderer& hud, float& y, const glm::vec4& colour, const char* zone, double ms, double maxMs);
// The text at (x + 18, y), scale 0.96; y grows by 19.
void drawInspectorRow(HudRenderer& hud, float x, float& y, const std::string& text, const glm::vec4& colour);
// The part of the rectangle inside the band left..left + width; nothing when none is.
void fillClippedRect(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& colour, float left,
                     float width);

// An icon, a label at x + 28 and a value at x + 182 in their colours with the row's
// alpha; y grows by 27.
void drawWorldInfoRow(HudRenderer& hud, menukit::Icon icon, const std::string& label, const std::string& value,
                      float x, float& y, float alpha, float time, const glm::vec4& labelColour,
                      const glm::vec4& valueColour);
// A glass chip with an icon and a line of text; the advance to the next chip, or
// 0 with nothing drawn when the chip would cross the band's right edge.
float drawInfoChip(HudRenderer& hud, menukit::Icon icon, const std::string& text, float x, float y, float bandLeft,
                   float bandWidth, float alpha, float time);

// Text centred on cx by its width as HudRenderer::text draws it at that scale.
void hudCenterText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& text);

} // namespace tevak2
