#pragma once

// Where a captured text was drawn from, read without knowing the face's glyph
// shapes: its glyphs' box against the same text drawn at the origin.

#include "support/UiCapture.h"

#include <string>
#include <vector>

namespace tevak2::uitest {

inline glm::vec2 textOrigin(const Shape& drawn, const std::string& text, float scale)
{
    CaptureHud ref;
    ref.hud.text(0, 0, scale, {1, 1, 1, 1}, text);
    const std::vector<Shape> s = ref.take();
    return s.empty() ? glm::vec2{-1e6f} : glm::vec2{drawn.x0 - s[0].x0, drawn.y0 - s[0].y0};
}

} // namespace tevak2::uitest
