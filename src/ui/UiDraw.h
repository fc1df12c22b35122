#pragma once

// Small drawing helpers shared by the widget and menu-kit sources.

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"

#include "ui/TextFit.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <string>

namespace tevak2::uidraw {

// The size HudRenderer::text really draws at for a requested scale.
inline float effectiveScale(const HudRenderer& hud, float scale)
{
    return std::max(hud.textScale * scale, 0.8f);
}

// Width of a text as HudRenderer::text draws it at that scale.
inline float textWidth(const HudRenderer& hud, const std::string& text, float scale)
{
    return TextRenderer::measure(text, effectiveScale(hud, scale));
}

inline glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t)
{
    return a * (1.0f - t) + b * t;
}

inline glm::vec4 rgba(const glm::vec4& c, float alpha)
{
    return {c.r, c.g, c.b, alpha};
}

} // namespace tevak2::uidraw
