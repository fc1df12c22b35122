/*
 * Covers a newly opened menu screen with a short effect that clears by itself. The caller passes
 * the elapsed seconds and nothing is kept between frames, so the picture depends only on time,
 * skin and screen size. Whitespace fades out a black cover; the other skins pull a panel off to
 * the right.
 */
#include "ui/MenuTransition.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using menukit::MaterialRole;
using menukit::mdColor;
using menukit::Skin;

void renderMenuTransition(HudRenderer& hud, float t)
{
    const Skin skin = menukit::skin();
    const float W = hud.width, H = hud.height;
    if (skin == Skin::Tonal3 && menukit::reducedMotion())
        return;
    if (skin == Skin::Whitespace) {
        const float k = std::clamp(t / 0.3f, 0.0f, 1.0f);
        if (k < 1.0f)
            hud.rect(0, 0, W, H, {0, 0, 0, 0.85f * (1.0f - k)});
        return;
    }
    const bool tonal = skin == Skin::Tonal3;
    const float D = tonal ? 0.5f : 0.48f;
    // Written as a negation so that a NaN time draws nothing either.
    if (!(t >= 0.0f) || t >= D)
        return;
    const float p = 1.0f - t / D;
    const float e = p * p * p;
    const float a = 0.92f * p;
    // Halfway through, p is 0.5 and e 0.125, so the panel covers only the right eighth.
    const float u = W - e * W;
    hud.rect(u, 0, e * W, H, tonal ? mdColor(MaterialRole::SurfaceContainerHigh, a) : glm::vec4(0.008f, 0.035f, 0.14f, a));
    if (e * W > 2.0f) {
        hud.rect(u - 14, 0, 14, H, tonal ? mdColor(MaterialRole::Primary, 0.12f * a) : glm::vec4(0.48f, 0.78f, 1, 0.22f * a));
        hud.rect(u - 2, 0, 2, H, tonal ? mdColor(MaterialRole::Primary, a) : glm::vec4(0.9f, 0.97f, 1, a));
        if (!tonal)
            for (int i = 0; i < 7; ++i) {
                const float fi = static_cast<float>(i);
                // Each streak falls at its own speed and wraps from 40 below the screen to 40
                // above it.
                const float y = std::fmod(t * (220 + 17 * fi) + 103 * fi, H + 80) - 40;
                hud.rect(u - 52 - 18 * fi, y, 64 + 18 * fi, 1, {0.62f, 0.86f, 1, a * (0.24f - 0.02f * fi)});
            }
    }
    hud.rect(0, 0, W, H, tonal ? mdColor(MaterialRole::Primary, 0.08f * e) : glm::vec4(0.12f, 0.36f, 0.78f, 0.1f * e));
}

} // namespace tevak2
