/*
 * Computes a fade curve and draws the frame for a given second; no time is kept between calls, so
 * the caller owns the clock.
 */
#include "ui/FirstRunSplash.h"

#include "render/HudRenderer.h"
#include "render/Texture.h"

#include <algorithm>

namespace tevak2 {

float firstRunSplashAlpha(float s)
{
    // At 0.625 seconds e is 0.5 and so is the result; at or outside 0 and 5 the clamp gives 0.
    const float e = std::clamp(std::min((5.0f - s) / 1.25f, s / 1.25f), 0.0f, 1.0f);
    return e * e * (3.0f - 2.0f * e);
}

void renderFirstRunSplash(HudRenderer& hud, const Texture& first, const Texture& second, float seconds)
{
    const float W = hud.size().x, H = hud.size().y;
    hud.rect(0, 0, W, H, {1.0f, 1.0f, 1.0f, 1.0f});
    const bool early = seconds < 5.0f;
    const Texture& picture = early ? first : second;
    const float s = early ? seconds : seconds - 5.0f;
    const float w = static_cast<float>(std::max(picture.width, 1));
    const float h = static_cast<float>(std::max(picture.height, 1));
    // Keeps at least 30 units free on each side and enlarges at most 1.5 times.
    const float k = std::min({(W - 60) / w, (H - 60) / h, 1.5f});
    hud.image((W - k * w) / 2, (H - k * h) / 2, k * w, k * h, picture, {1.0f, 1.0f, 1.0f, firstRunSplashAlpha(s)});
}

} // namespace tevak2
