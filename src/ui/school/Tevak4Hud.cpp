/*
 * Draws the flat overlay of the playing view from the game's own fields and changes none of them:
 * notebook count, stamina, pockets, detention, message and machine prompt. Detention and messages
 * are timed against clock, which pauses during a quiz, while the pulsing border follows wall time.
 * Positions are measured from the edges or the centre of the HUD area.
 */
#include "ui/school/Tevak4Game.h"

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

void Tevak4Game::renderHudLayer(HudRenderer& hud, double now)
{
    const float W = hud.width, H = hud.height;
    if (notebookCount > 6) {
        // Opacity swings between 0.16 and 0.26, since the sine is first mapped to the range 0 to
        // 1.
        const glm::vec4 c{0.7f, 0.05f, 0.05f, 0.16f + 0.1f * (0.5f + 0.5f * static_cast<float>(std::sin(5.0 * now)))};
        hud.rect(0, 0, W, 26, c);
        hud.rect(0, H - 26, W, 26, c);
        hud.rect(0, 0, 26, H, c);
        hud.rect(W - 26, 0, 26, H, c);
    }

    hud.rect(14, 12, 176, 44, {0.05f, 0.07f, 0.10f, 0.72f});
    hud.rect(14, 12, 4, 44, {0.86f, 0.24f, 0.22f, 0.9f});
    sheetImage(hud, 24, 18, 32, 32, {0, 192, 32, 224}, {1, 1, 1, 1});
    hud.text(64, 22, 1.5f, {0.98f, 0.95f, 0.85f, 1.0f}, std::to_string(notebookCount) + " / 7");
    if (notebookCount > 6)
        hud.text(64, 42, 0.72f, {1.0f, 0.55f, 0.45f, 0.95f}, "GET OUT");

    hud.text(16, H - 60, 0.78f, {0.9f, 0.92f, 0.85f, 0.9f}, "STAMINA");
    hud.rect(16, H - 44, 190, 16, {0.04f, 0.05f, 0.07f, 0.78f});
    const float f = stamina / 100.0f;
    const glm::vec4 fill = f > 0.5f    ? glm::vec4(0.42f, 0.86f, 0.36f, 0.95f)
                           : f > 0.25f ? glm::vec4(0.92f, 0.78f, 0.25f, 0.95f)
                                       : glm::vec4(0.92f, 0.3f, 0.22f, 0.95f);
    hud.rect(18, H - 42, 186 * f, 12, fill);

    // Three boxes 52 wide at a pitch of 60 end 16 short of the right edge: 188 - 120 - 52.
    const float x0 = W - 188, y0 = H - 66;
    static const char* const kSlotLabels[3] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i) {
        const float xi = x0 + 60.0f * i;
        hud.rect(xi - 2, y0 - 2, 56, 56,
                 i == selectedSlot ? glm::vec4(0.95f, 0.85f, 0.35f, 0.9f) : glm::vec4(0.10f, 0.12f, 0.16f, 0.7f));
        hud.rect(xi, y0, 52, 52, {0.06f, 0.08f, 0.11f, 0.82f});
        const int k = static_cast<int>(slots[i]);
        // The icon column comes from the enum value: LuckyCoin is 4, so it reads x from 128 to
        // 160. Reordering ItemKind would swap the icons; column 0 is the icon beside the notebook
        // count.
        if (k >= 1 && k <= 4)
            sheetImage(hud, xi + 8, y0 + 8, 36, 36, {32.0f * k, 192, 32.0f * k + 32, 224}, {1, 1, 1, 1});
        hud.text(xi + 4, y0 + 2, 0.7f, {0.75f, 0.78f, 0.72f, 0.9f}, kSlotLabels[i]);
    }
    if (selectedSlot >= 0 && selectedSlot < 3 && slots[selectedSlot] != ItemKind::None)
        hud.text(x0, y0 - 20, 0.82f, {0.95f, 0.92f, 0.8f, 0.95f}, itemName(slots[selectedSlot]));

    if (detentionUntil > clock) {
        hud.rect(W / 2 - 110, 14, 220, 34, {0.45f, 0.05f, 0.05f, 0.8f});
        // Rounded up, so the last fraction of a second reads 1 and not 0.
        const int left = static_cast<int>(std::ceil(detentionUntil - clock));
        textCentred(hud, W / 2, 22, 1.3f, {1.0f, 0.9f, 0.85f, 1.0f}, "DETENTION  " + std::to_string(left));
    }

    if (clock < messageUntil && !message.empty()) {
        const std::string said = speaker + ": " + message;
        const float w = TextRenderer::measure(said, std::max(0.8f, hud.textScale * 0.95f)) + 30.0f;
        hud.rect(W / 2 - w / 2, H - 92, w, 26, {0.03f, 0.04f, 0.06f, 0.78f});
        textCentred(hud, W / 2, H - 86, 0.95f, {0.97f, 0.94f, 0.82f, 1.0f}, said);
    }

    const glm::vec2 dir{std::cos(playerYaw), std::sin(playerYaw)};
    // The same probe distances as in vend, so the prompt shows where E finds a machine. It doesn't
    // look at the pockets, so it also appears without a coin.
    for (const float dist : {0.4f, 0.65f, 0.9f, 1.15f, 1.4f}) {
        const glm::vec2 p = playerPos + dir * dist;
        const char g = mapCell(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
        if (!wallGlyph(g))
            continue;
        if (g == 'Z' || g == 'V')
            textCentred(hud, W / 2, H / 2 + 40, 0.9f, {0.95f, 0.9f, 0.6f, 0.9f}, "E - INSERT QUARTER");
        break;
    }

    hud.rect(W / 2 - 2, H / 2 - 2, 4, 4, {1, 1, 1, 0.55f});
}

} // namespace tevak2
