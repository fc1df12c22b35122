#pragma once

#include <cstddef>
#include <string>

namespace tevak2 {

class HudRenderer;

// The scale to draw a text at so that it fits a width: scale itself when the text,
// measured as HudRenderer::text draws it, is at most maxWidth (or at most one unit)
// wide, else maxWidth * scale / width; never below 0.
float invFitScale(const HudRenderer& hud, const std::string& text, float maxWidth, float scale);

// Width of the bytes begin..min(end, size) of a text at the HUD's text scale
// times 1.12, where carets of that size are placed. begin must not pass the size.
float measureTextSpan(const HudRenderer& hud, const std::string& text, size_t begin, size_t end);

} // namespace tevak2
