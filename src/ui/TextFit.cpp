/*
 * Measures text for layout: one function shrinks a scale until a text fits, the other finds the
 * width of a byte range.
 */
#include "ui/TextFit.h"

#include "render/TextRenderer.h"
#include "ui/UiDraw.h"

#include <algorithm>

namespace tevak2 {

float invFitScale(const HudRenderer& hud, const std::string& text, float maxWidth, float scale)
{
    const float w = uidraw::textWidth(hud, text, scale);
    // The one-unit test also keeps a zero width out of the division below.
    if (w <= maxWidth || w <= 1.0f)
        return scale;
    return std::max(0.0f, std::max(maxWidth, 0.0f) * scale / w);
}

float measureTextSpan(const HudRenderer& hud, const std::string& text, size_t begin, size_t end)
{
    // Clamped so that substr stays inside the text.
    const size_t stop = std::min(end, text.size());
    if (begin >= stop)
        return 0.0f;
    return TextRenderer::measureView(std::string_view(text).substr(begin, stop - begin),
                                     uidraw::effectiveScale(hud, 1.12f));
}

} // namespace tevak2
