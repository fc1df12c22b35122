/*
 * Turns a time in seconds or a seed into numbers the boot themes draw with, and places fills and
 * text from measured sizes. The functions keep no state, so equal arguments give equal numbers.
 */
#include "ui/bootshells/BootDraw.h"

#include "render/HudRenderer.h"
#include "ui/UiDraw.h"
#include "util/Numeric.h"

#include <algorithm>

namespace tevak2::bootdraw {

float clampf(float v, float lo, float hi)
{
    // The upper bound is applied last, so hi wins if lo exceeds it.
    return std::min(std::max(v, lo), hi);
}

float lerpf(float a, float b, float f)
{
    return a + (b - a) * f;
}

float ramp(float t, float a, float b)
{
    // a and b must differ. ramp(1.5, 1, 3) has u = 0.25 and gives 0.15625.
    const float u = clampf((t - a) / (b - a), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

int stepOf(float t, const float* thresholds, int count)
{
    int step = -1;
    for (int i = 0; i < count; ++i) {
        // No early exit: the last passed index wins, so thresholds must ascend.
        if (t >= thresholds[i])
            step = i;
    }
    return step;
}

float hash01(uint32_t n)
{
    return static_cast<float>(lowbias32(n) & 0xFFFFFFu) / 16777215.0f;
}

void fill(HudRenderer& hud, const glm::vec4& colour)
{
    hud.rect(0.0f, 0.0f, hud.width, hud.height, colour);
}

void centredText(HudRenderer& hud, float cx, float y, float size, const glm::vec4& colour, const std::string& text)
{
    hud.text(cx - uidraw::textWidth(hud, text, size) * 0.5f, y, size, colour, text);
}

void rightText(HudRenderer& hud, float rightX, float y, float size, const glm::vec4& colour, const std::string& text)
{
    hud.text(rightX - uidraw::textWidth(hud, text, size), y, size, colour, text);
}

} // namespace tevak2::bootdraw
