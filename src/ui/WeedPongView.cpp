/*
 * Paints a pong match over a darkened screen: frame, captions, dashed centre line, two paddles and
 * the ball. It only reads the state, whose positions are fractions of the court scaled here to HUD
 * units.
 */
#include "ui/WeedPongView.h"

#include "game/WeedPong.h"
#include "render/HudRenderer.h"
#include "ui/HudFrames.h"

#include <algorithm>

namespace tevak2 {

void renderWeedPong(HudRenderer& hud, const WeedPongState& state)
{
    if (!state.active)
        return;
    const float W = hud.size().x, H = hud.size().y;
    hud.rect(0, 0, W, H, {0.01f, 0.02f, 0.015f, 0.76f});
    const float cw = std::min(W - 100, 820.0f), x0 = (W - cw) / 2;
    // The extra 24 moves the court down to make room for the captions above it.
    const float ch = std::min(H - 170, 480.0f), y0 = (H - ch) / 2 + 24;
    hudDigitalFrame(hud, x0 - 12, y0 - 58, cw + 24, ch + 82, {0.42f, 1.0f, 0.36f, 0.94f},
                    {0.02f, 0.05f, 0.03f, 0.96f});
    hudCenterText(hud, W / 2, y0 - 45, 2.0f, {0.72f, 1.0f, 0.52f, 1.0f}, "ULTRA FUN PONG");
    hudCenterText(hud, W / 2, y0 - 19, 1.0f, {0.8f, 0.92f, 0.76f, 0.9f},
                  "W/S or arrows - score once to win - E quits");
    for (float y = y0; y < y0 + ch; y += 26)
        hud.rect(x0 + cw / 2 - 2, y, 4, 13, {0.7f, 0.9f, 0.68f, 0.5f});
    // Paddle positions are centres, so half the height is subtracted: with ch = 480 and playerY =
    // 0.5 the paddle is 134.4 high and starts at y0 + 172.8.
    const float ph = 0.28f * ch;
    hud.rect(x0 + 20, y0 + state.playerY * ch - ph / 2, 13, ph, {0.55f, 0.9f, 1.0f, 1.0f});
    hud.rect(x0 + cw - 33, y0 + state.cpuY * ch - ph / 2, 13, ph, {1.0f, 0.42f, 0.35f, 1.0f});
    hud.rect(x0 + state.ball.x * cw - 7, y0 + state.ball.y * ch - 7, 14, 14, {1.0f, 1.0f, 0.58f, 1.0f});
}

} // namespace tevak2
