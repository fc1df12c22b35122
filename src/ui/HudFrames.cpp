#include "ui/HudFrames.h"

#include "render/HudRenderer.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cstdio>

namespace tevak2 {

void hudDigitalFrame(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& accent,
                     const glm::vec4& fill)
{
    const float r = std::min(0.2f * h, 12.0f);
    hud.roundedRect(x, y + 3, w, h, r, {0.01f, 0.02f, 0.04f, accent.a * 0.32f});
    hud.roundedRect(x - 1, y - 1, w + 2, h + 2, r + 1, {accent.r, accent.g, accent.b, accent.a * 0.36f});
    hud.roundedRect(x, y, w, h, r, fill);
    hud.roundedRect(x + 3, y + 8, 3, std::max(h - 16, 1.0f), 1.5f, accent);
}

void drawProfilerRow(HudRenderer& hud, float& y, const glm::vec4& colour, const char* zone, double ms, double maxMs)
{
    char line[96];
    std::snprintf(line, sizeof line, "%-8s %6.2f ms  (max %6.2f)", zone, ms, maxMs);
    hud.text(8.0f, y, 1.1f, colour, line);
    y += 18.0f;
}

void drawInspectorRow(HudRenderer& hud, float x, float& y, const std::string& text, const glm::vec4& colour)
{
    hud.text(x + 18.0f, y, 0.96f, colour, text);
    y += 19.0f;
}

void fillClippedRect(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& colour, float left,
                     float width)
{
    const float x0 = std::max(x, left);
    const float x1 = std::min(x + w, left + width);
    if (x1 > x0)
        hud.rect(x0, y, x1 - x0, h, colour);
}

void hudCenterText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& text)
{
    hud.text(cx - 0.5f * uidraw::textWidth(hud, text, scale), y, scale, colour, text);
}

} // namespace tevak2
