#include "ui/bootshells/BootDraw.h"

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"

#include <algorithm>

namespace tevak2::bootdraw {

float clampf(float v, float lo, float hi)
{
    return std::min(std::max(v, lo), hi);
}

float lerpf(float a, float b, float f)
{
    return a + (b - a) * f;
}

float ramp(float t, float a, float b)
{
    const float u = clampf((t - a) / (b - a), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

int stepOf(float t, const float* thresholds, int count)
{
    int step = -1;
    for (int i = 0; i < count; ++i) {
        if (t >= thresholds[i])
            step = i;
    }
    return step;
}

float hash01(uint32_t n)
{
    uint32_t x = n ^ (n >> 16);
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return static_cast<float>((x & 0xFFFFFFu) ^ (x >> 16)) / 16777215.0f;
}

void fill(HudRenderer& hud, const glm::vec4& colour)
{
    hud.rect(0.0f, 0.0f, hud.width, hud.height, colour);
}

float textWidth(const HudRenderer& hud, const std::string& text, float size)
{
    return TextRenderer::measure(text, std::max(0.8f, size * hud.textScale));
}

void centredText(HudRenderer& hud, float cx, float y, float size, const glm::vec4& colour, const std::string& text)
{
    hud.text(cx - textWidth(hud, text, size) * 0.5f, y, size, colour, text);
}

void rightText(HudRenderer& hud, float rightX, float y, float size, const glm::vec4& colour, const std::string& text)
{
    hud.text(rightX - textWidth(hud, text, size), y, size, colour, text);
}

glm::vec4 withAlpha(glm::vec4 c, float a)
{
    c.a = a;
    return c;
}

} // namespace tevak2::bootdraw
