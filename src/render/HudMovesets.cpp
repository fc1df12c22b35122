/*
 * Paints three alternative HUD overlays from the player's state, one of which also reads a weapon
 * arsenal. The functions only read their arguments and issue rect and text calls in HUD units, so
 * begin must already have set the width and projection. Nothing is depth-sorted: a panel goes down
 * first, then bar tracks, then fills and labels over them. Quantities are clamped or wrapped
 * before they become bar lengths. The global alpha is multiplied in by rect and text, so the
 * colours here carry only their own opacity.
 */
#include "render/HudRenderer.h"

#include "entity/Player.h"
#include "player/UltraArsenal.h"
#include "player/UltraMoveset.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {

namespace {

constexpr glm::vec4 kSolGreen{0.36f, 1.0f, 0.44f, 1.0f};
constexpr glm::vec4 kSolPanel{0.01f, 0.045f, 0.03f, 0.8f};
constexpr glm::vec4 kUltraPanel{0.04f, 0.02f, 0.03f, 0.82f};

// Replaces the alpha outright, so withA(kSolPanel, 0.6f) gives 0.6 and not 0.8 * 0.6.
glm::vec4 withA(glm::vec4 c, float a)
{
    c.a = a;
    return c;
}

glm::vec4 rankColor(uint8_t rank)
{
    static const glm::vec4 kColors[9] = {
        {0.55f, 0.5f, 0.48f, 1.0f}, {0.7f, 0.7f, 0.7f, 1.0f},  {0.92f, 0.92f, 0.94f, 1.0f},
        {0.4f, 0.95f, 0.42f, 1.0f}, {0.3f, 0.92f, 0.95f, 1.0f}, {1.0f, 0.86f, 0.18f, 1.0f},
        {1.0f, 0.55f, 0.12f, 1.0f}, {1.0f, 0.22f, 0.18f, 1.0f}, {1.0f, 0.2f, 0.62f, 1.0f},
    };
    // A rank above 8 borrows the colour of rank 0 instead of reading past the table.
    return kColors[rank <= 8 ? rank : 0];
}

// The score band [lo, hi) of a rank, for the style bar.
void rankBand(uint8_t rank, float& lo, float& hi)
{
    // Ten bounds for nine ranks: the extra 820 closes the band of rank 8, so rank + 1 stays a
    // valid index. The bounds must keep rising, because the style bar divides by hi - lo.
    static const float kFrom[10] = {0, 20, 50, 90, 150, 230, 330, 460, 620, 820};
    if (rank <= 8) {
        lo = kFrom[rank];
        hi = kFrom[rank + 1];
    } else {
        lo = 0.0f;
        hi = 820.0f;
    }
}

} // namespace

void HudRenderer::renderSolHud(const Player& player)
{
    const float W = width;
    rect(14, 46, 178, 38, kSolPanel);
    rect(14, 46, 178, 2, withA(kSolGreen, 0.6f));
    rect(27, 59, 12, 12, kSolGreen);
    for (const auto& p : {glm::vec2(31, 53), glm::vec2(31, 73), glm::vec2(21, 63), glm::vec2(41, 63)})
        rect(p.x, p.y, 4, 4, kSolGreen);
    char buf[32];
    // The clamp keeps the counter to two digits; 7 prints as "x 07" and 120 as "x 99".
    std::snprintf(buf, sizeof buf, "x %02d", std::clamp(player.solLives, 0, 99));
    text(56, 56, 1.9f, {0.98f, 0.94f, 0.72f, 1.0f}, buf);
    rect(56, 75, 120, 4, {0.05f, 0.12f, 0.07f, 0.9f});
    // C++ remainders keep the sign of the dividend, so adding 5 and reducing again maps negative
    // counts into 0..4 too. 7 kills give 2, a bar of 48 of the 120 units; the fifth kill empties
    // it.
    const int kills = ((player.solKills % 5) + 5) % 5;
    rect(56, 75, static_cast<float>(kills) / 5.0f * 120.0f, 4, withA(kSolGreen, 0.85f));

    const float ratio = player.maxHealth > 0.0f ? player.health / player.maxHealth : -1.0f;
    // Written as !(ratio >= 0) rather than ratio < 0 so that a NaN ratio counts as invalid along
    // with negative health. An invalid ratio turns the ring red and leaves its eight segments
    // unlit.
    const bool invalid = player.maxHealth <= 0.0f || !(ratio >= 0.0f);
    const float f = invalid ? 0.0f : std::min(ratio, 1.0f);
    const glm::vec4 ring = invalid ? glm::vec4(1.0f, 0.3f, 0.24f, 1.0f)
                           : f > 0.6f ? kSolGreen
                           : f > 0.3f ? glm::vec4(1.0f, 0.78f, 0.2f, 1.0f)
                                      : glm::vec4(1.0f, 0.3f, 0.24f, 1.0f);
    const float cx = W - 78.0f;
    const float cy = 88.0f;
    for (int k = 0; k < 8; ++k) {
        // Segment 0 sits at -90 degrees, the top of the ring, and with y pointing down the rising
        // angles run clockwise.
        const float a = (static_cast<float>(k) * 45.0f - 90.0f) * kPi / 180.0f;
        const float px = cx + 44.0f * std::cos(a);
        const float py = cy + 44.0f * std::sin(a);
        rect(px - 8, py - 8, 16, 16, {0.02f, 0.07f, 0.05f, 0.88f});
        // Spreads the health fraction over eight segments. At f = 0.6 the product is 4.8: segments
        // 0 to 3 are full, segment 4 gets 0.8 and is drawn at alpha 0.87, and the rest show only
        // their dark backing.
        const float p = invalid ? 0.0f : std::clamp(8.0f * f - static_cast<float>(k), 0.0f, 1.0f);
        if (p > 0.02f)
            rect(px - 6, py - 6, 12, 12, withA(ring, 0.35f + 0.65f * p));
    }
    rect(W - 99, 73, 42, 30, kSolPanel);
    // Rounding up keeps a sliver of health such as 0.2 readable as 1 instead of 0.
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(std::max(player.health, 0.0f))));
    // Repeats the scaling and the 0.8 floor that text applies, so the measured width is that of
    // the drawn number. The text call itself gets the unscaled 1.5.
    const float size = std::max(0.8f, 1.5f * textScale);
    text(cx - TextRenderer::measure(buf, size) * 0.5f, 82, 1.5f, ring, buf);
}

void HudRenderer::renderUltraHud(const Player& player, const UltraArsenal* arsenal)
{
    const float W = width;
    const float style = player.ultraHud.style;
    const auto rank = static_cast<uint8_t>(ultraRankFromStyle(style));
    const glm::vec4 rc = rankColor(rank);
    const float l = W - 210.0f;
    rect(l - 8, 40, 198, 86, kUltraPanel);
    rect(l - 8, 40, 198, 2, withA(rc, 0.75f));
    text(l, 48, 0.95f, withA(rc, 0.7f), "STYLE");
    const std::string name = ultraRankName(static_cast<UltraRank>(rank));
    // The top rank's name is set smaller than the others, and a rank without a name shows a dash.
    if (!name.empty())
        text(l, 64, rank == 8 ? 1.55f : 2.35f, rc, name);
    else
        text(l, 70, 1.4f, {0.45f, 0.4f, 0.38f, 0.9f}, "-");
    float lo = 0.0f;
    float hi = 0.0f;
    rankBand(rank, lo, hi);
    rect(l, 106, 170, 7, {0.1f, 0.06f, 0.06f, 0.9f});
    // Progress inside the current band, not the total score: rank 3 spans 90 to 150, so a style of
    // 120 fills 85 of the 170 units.
    rect(l, 106, 170.0f * std::clamp((style - lo) / (hi - lo), 0.0f, 1.0f), 7, rc);

    rect(16, 46, 118, 28, kUltraPanel);
    for (int i = 0; i < 3; ++i) {
        const float x = 22.0f + 36.0f * static_cast<float>(i);
        rect(x, 52, 28, 16, {0.12f, 0.08f, 0.08f, 0.95f});
        // Counts above 3 light all three cells and negative counts light none.
        if (i < player.ultraHud.dashCharges)
            rect(x + 2, 54, 24, 12, {0.95f, 0.82f, 0.22f, 0.95f});
    }
    const float slam = player.ultraHud.slamStorage;
    if (slam > 0.01f) {
        rect(16, 79, 118, 24, kUltraPanel);
        text(22, 84, 0.78f, {0.45f, 0.78f, 1.0f, 0.9f}, "SLAM STORED");
        rect(22, 96, 106, 4, {0.08f, 0.08f, 0.12f, 0.9f});
        // The bar is full at 12; a stored value of 3 fills 26.5 of the 106 units.
        rect(22, 96, 106.0f * std::clamp(slam / 12.0f, 0.0f, 1.0f), 4, {0.28f, 0.68f, 1.0f, 1.0f});
    }
    // The parts above need only the player; the weapon panel below reads the arsenal throughout.
    if (arsenal == nullptr)
        return;

    static const glm::vec4 kVariants[3] = {{0.22f, 0.66f, 1.0f, 1.0f}, {0.26f, 1.0f, 0.38f, 1.0f},
                                           {1.0f, 0.24f, 0.18f, 1.0f}};
    // The clamped slot indexes variants and forms and picks the highlighted number, while the name
    // lookups receive the arsenal's own slot value.
    const int slot = std::clamp(static_cast<int>(arsenal->slot), 0, 4);
    const int variant = arsenal->variants[slot];
    const glm::vec4 vc = kVariants[std::clamp(variant, 0, 2)];
    const float px = W - 322.0f;
    const float py = 720.0f - 208.0f;
    rect(px, py, 300, 90, kUltraPanel);
    rect(px, py, 300, 3, vc);
    text(px + 12, py + 10, 1.18f, vc, arsenal->displayName());
    text(px + 12, py + 30, 0.76f, {0.76f, 0.72f, 0.7f, 0.9f},
         std::string(ultraWeaponSlotName(arsenal->slot)) + "  /  " +
             ultraWeaponFormName(arsenal->slot, static_cast<UltraWeaponForm>(arsenal->forms[slot])));
    for (int i = 1; i <= 5; ++i) {
        const float kx = px + 12.0f + 35.0f * static_cast<float>(i - 1);
        // Slots count from 0 but are labelled from 1, so slot 2 highlights the cell marked 3.
        const bool current = slot + 1 == i;
        rect(kx, py + 55, 27, 20, current ? vc : glm::vec4(0.12f, 0.1f, 0.1f, 0.95f));
        text(kx + 9, py + 60, 0.78f, current ? glm::vec4(0.02f, 0.02f, 0.02f, 1.0f) : glm::vec4(1.0f, 0.92f, 0.78f, 1.0f),
             std::to_string(i));
    }
    // The charge gauge serves slots 0 and 1, and slot 4 unless its variant is 2. Whichever gauge
    // is chosen, 1.0 fills the bar.
    const char* label = "CHARGE";
    float gauge = arsenal->charge;
    if (slot == 2) {
        label = "HEAT";
        gauge = arsenal->heat;
    } else if (slot == 3) {
        label = "RAIL";
        gauge = arsenal->railCharge;
    } else if (slot == 4 && variant == 2) {
        label = "OIL";
        gauge = arsenal->fuel;
    }
    text(px + 198, py + 52, 0.68f, {0.7f, 0.66f, 0.64f, 0.9f}, label);
    rect(px + 198, py + 68, 88, 6, {0.1f, 0.07f, 0.07f, 0.95f});
    rect(px + 198, py + 68, 88.0f * std::clamp(gauge, 0.0f, 1.0f), 6, vc);
}

void HudRenderer::renderTerraHud(const Player& player)
{
    rect(16, 46, 148, 42, {0.02f, 0.05f, 0.08f, 0.82f});
    rect(16, 46, 148, 2, {0.3f, 0.82f, 1.0f, 0.75f});
    text(22, 52, 0.9f, {0.3f, 0.82f, 1.0f, 0.75f}, "SPEED");
    // Shown as a rounded whole number, 40 per unit of speed: 0.28 gives 11.2 and prints 11.
    const std::string value = std::to_string(static_cast<int>(std::lround(player.terraSpeed * 40.0f)));
    text(22, 68, 1.85f, {0.86f, 0.94f, 1.0f, 1.0f}, value);
    // Measured at the size text will really use, floor included, so the "U" stays 8 units behind
    // the number at different text scales.
    const float w = TextRenderer::measure(value, std::max(0.8f, 1.85f * textScale));
    text(22 + w + 8, 74, 0.95f, {0.55f, 0.7f, 0.8f, 0.9f}, "U");
}

} // namespace tevak2
