/*
 * Draws the journey's overlay straight from the journey's current state, which it reads through a
 * const reference and never changes. The contact flag picks one of two layouts: before contact the
 * list of items, if it is open, and after contact the passage with its answers and the glowing
 * point. The phase name comes first in both cases, and the flash and the leave bar come last, over
 * either layout.
 */
#include "render/JourneyScreen.h"

#include "game/sidemodes/FractalJourney.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

void journeyCentred(HudRenderer& hud, float y, float size, const glm::vec4& color, const std::string& s)
{
    // The measuring scale never drops below 0.8, so the line is truly centred only while hud.text
    // draws at that same scale.
    const float w = TextRenderer::measure(s, std::max(hud.textScale * size, 0.8f));
    hud.text((hud.width - w) * 0.5f, y, size, color, s);
}

void journeyInventory(HudRenderer& hud, const FractalJourney& j)
{
    const float w = std::min(hud.width * 0.6f, 520.0f);
    const float x = (hud.width - w) * 0.5f;
    const float y = hud.height * 0.22f;
    hud.roundedRect(x, y, w, 260.0f, 10.0f, {0.04f, 0.02f, 0.08f, 0.82f});
    hud.text(x + 18.0f, y + 14.0f, 1.3f, {0.95f, 0.85f, 1.0f, 1.0f}, j.impossibleMode());
    hud.text(x + 18.0f, y + 36.0f, 0.9f, {0.75f, 0.7f, 0.95f, 1.0f}, j.impossibleDimension());
    for (int k = 0; k < 8; ++k) {
        // The list starts at the selected slot and wraps: with the last slot selected, the second
        // row shows slot 0, printed as 1.
        const int slot = (j.selectedSlot + k) % FractalJourney::kSlots;
        const glm::vec4 c = k == 0 ? glm::vec4(1.0f, 0.95f, 0.6f, 1.0f) : glm::vec4(0.8f, 0.8f, 0.9f, 0.85f);
        hud.text(x + 24.0f, y + 66.0f + 22.0f * static_cast<float>(k), 1.1f, c,
                 std::to_string(slot + 1) + "  " + j.impossibleItem(slot));
    }
}

void journeyPassage(HudRenderer& hud, const FractalJourney& j, bool reduceMotion)
{
    const float w = std::min(hud.width * 0.7f, 720.0f);
    const float x = (hud.width - w) * 0.5f;
    const float y = hud.height * 0.52f;
    hud.roundedRect(x - 12.0f, y - 8.0f, w + 24.0f, 110.0f, 10.0f, {0.02f, 0.01f, 0.05f, 0.55f});
    hud.textBox(x, y, w, 94.0f, 1.6f, {1.0f, 0.96f, 0.9f, 1.0f}, j.text(), true);
    if (j.choosing()) {
        const auto& answers = FractalJourney::answers();
        // The first answer starts 20 units below the panel, whose lower edge is at y + 102.
        for (int k = 0; k < 3; ++k)
            journeyCentred(hud, y + 122.0f + 28.0f * static_cast<float>(k), 1.25f, {0.85f, 0.95f, 1.0f, 1.0f},
                           std::to_string(k + 1) + ". " + answers[static_cast<size_t>(k)]);
    }
    const glm::vec2 b = j.ball();
    // The halo's radius swings between 70% and 100% of 22, or stays at 22 with reduced motion.
    const float glow = reduceMotion ? 1.0f : 0.85f + 0.15f * std::sin(j.secondsInside() * 4.0f);
    hud.disk(b.x * hud.width, b.y * hud.height, 22.0f * glow, {1.0f, 0.9f, 0.6f, 0.28f});
    hud.disk(b.x * hud.width, b.y * hud.height, 11.0f, {1.0f, 0.97f, 0.85f, 0.95f});
}

} // namespace

void renderAveldra(HudRenderer& hud, const FractalJourney& journey, bool reduceMotion)
{
    journeyCentred(hud, 28.0f, 1.4f, {0.95f, 0.9f, 1.0f, 0.9f}, journey.phaseName());
    if (!journey.contact()) {
        if (journey.inventoryOpen())
            journeyInventory(hud, journey);
    } else {
        journeyPassage(hud, journey, reduceMotion);
    }
    if (journey.flash() > 0.0f)
        hud.rect(0.0f, 0.0f, hud.width, hud.height, {1.0f, 1.0f, 1.0f, 0.35f * journey.flash()});
    if (journey.leaveHold() > 0.0f)
        hud.rect(0.0f, hud.height - 6.0f, hud.width * journey.leaveHold() / 2.0f, 6.0f, {0.9f, 0.8f, 1.0f, 0.8f});
}

} // namespace tevak2
