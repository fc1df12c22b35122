#pragma once

#include <string>

namespace tevak2 {

class HudRenderer;

// The scale to draw a text at so that it fits a width: scale itself when the text,
// measured as HudRenderer::text draws it, is at most maxWidth (or at most one unit)
// wide, else maxWidth * scale / width; never below 0.
float invFitScale(const HudRenderer& hud, const std::string& text, float maxWidth, float scale);

} // namespace tevak2
