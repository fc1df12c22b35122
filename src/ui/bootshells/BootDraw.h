#pragma once

// Small drawing helpers the boot themes share: the smoothstep ramp, the cue step
// of a threshold list, the layout hash, and whole-screen fills and centred text.

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

class HudRenderer;

namespace bootdraw {

// S(a, b) at t: the smoothstep of clamp((t - a)/(b - a), 0, 1).
float ramp(float t, float a, float b);
// -1 before the first threshold, then the number passed minus one (t >= threshold passes).
int stepOf(float t, const float* thresholds, int count);
// The lowbias32 hash cut to 24 bits and scaled to 0..1.
float hash01(uint32_t n);
float clampf(float v, float lo, float hi);
float lerpf(float a, float b, float f);

void fill(HudRenderer& hud, const glm::vec4& colour);
void centredText(HudRenderer& hud, float cx, float y, float size, const glm::vec4& colour, const std::string& text);
// Ends at rightX.
void rightText(HudRenderer& hud, float rightX, float y, float size, const glm::vec4& colour, const std::string& text);

} // namespace bootdraw
} // namespace tevak2
