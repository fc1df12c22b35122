#include "ui/TextFit.h"

#include "ui/UiDraw.h"

#include <algorithm>

namespace tevak2 {

float invFitScale(const HudRenderer& hud, const std::string& text, float maxWidth, float scale)
{
    const float w = uidraw::textWidth(hud, text, scale);
    if (w <= maxWidth || w <= 1.0f)
        return scale;
    return std::max(0.0f, std::max(maxWidth, 0.0f) * scale / w);
}

} // namespace tevak2
