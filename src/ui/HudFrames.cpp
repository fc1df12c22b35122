#include "ui/HudFrames.h"

#include "render/HudRenderer.h"
#include "ui/UiDraw.h"

#include <algorithm>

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

void hudCenterText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& text)
{
    hud.text(cx - 0.5f * uidraw::textWidth(hud, text, scale), y, scale, colour, text);
}

} // namespace tevak2
