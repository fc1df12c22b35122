/*
 * Draws a HUD overlay with one page of achievement cells under a title, an unlocked count and a
 * progress bar. The screen keeps just an open flag and a page number; the unlock bits are passed
 * in on each draw. render turns the page into a range of display slots, slotAchievement maps a
 * slot to an achievement id, and drawAchievementCell paints that id as locked or unlocked.
 */
#include "ui/AchievementsScreen.h"

#include "game/progression/Achievements.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"

#include <algorithm>

namespace tevak2 {

namespace {

const glm::vec4 kAchievementGold{0.95f, 0.78f, 0.28f, 1.0f};

glm::vec4 achievementCountColour()
{
    switch (menukit::skinNumber()) {
    case 3: return menukit::mdColor(static_cast<menukit::MaterialRole>(8), 1.0f);
    case 1: return {0.43f, 0.28f, 0.02f, 1.0f};
    default: return {0.99f, 0.9f, 0.58f, 1.0f};
    }
}

void drawAchievementCell(HudRenderer& hud, const Texture& blocks, int id, bool unlocked, float cx, float cy, float c)
{
    const AchievementDef& d = achievementDef(id);
    menukit::glass(hud, cx, cy + 2, c, 42, unlocked ? 0.28f : 0.05f, 1.0f);
    if (unlocked) {
        hud.rect(cx, cy + 2, c, 42, {0.85f, 0.62f, 0.15f, 0.1f});
        hud.rect(cx, cy + 2, 3, 42, kAchievementGold);
    }
    if (d.iconTile == kAchievementNoTile)
        hud.itemIcon(cx + 8, cy + 6, 34, 34, d.iconItem, blocks);
    else
        hud.icon(cx + 8, cy + 6, 34, 34, d.iconTile, blocks, 1.0f);
    // The veil comes after the icon so that it darkens it.
    if (!unlocked)
        hud.rect(cx + 8, cy + 6, 34, 34, {0.01f, 0.03f, 0.085f, 0.78f});
    hud.text(cx + 50, cy + 8, 1.25f, unlocked ? menukit::colBright() : menukit::colDim(), d.title);
    hud.text(cx + 50, cy + 27, 0.92f, unlocked ? menukit::colText() : menukit::colMuted(), d.description);
}

} // namespace

void AchievementsScreen::openAt(int32_t firstPage)
{
    open = true;
    page = std::clamp(firstPage, 0, kPages - 1);
}

void AchievementsScreen::turnPage(int delta)
{
    // Paging stops at both ends and does not wrap: from page 3 a delta of 1 gives 4, clamped back
    // to 3.
    page = std::clamp(page + delta, 0, kPages - 1);
}

int AchievementsScreen::slotAchievement(int slot)
{
    // Slots 0 to 48 are their own ids; from 49 on the id is one higher, so slot 49 gives 50 and
    // slot 63 gives 64.
    return slot < 49 ? slot : slot + 1;
}

void AchievementsScreen::render(HudRenderer& hud, const Texture& blocks, uint64_t bits, uint64_t bitsHigh,
                                const std::string& hint)
{
    if (!open)
        return;
    const float W = hud.width;
    const float H = hud.height;
    hud.rect(0, 0, W, H, {0.004f, 0.01f, 0.05f, 0.72f});
    page = std::clamp(page, 0, kPages - 1);

    const float w = std::min(W - 40.0f, 1160.0f);
    const float x = (W - w) / 2;
    const float y = (H - 398.0f) / 2;
    glm::vec4 surface = menukit::colSurface();
    surface.a *= 0.94f;
    hud.rect(x, y, w, 398, surface);
    menukit::glass(hud, x, y, w, 398, 0.22f, 1.0f);
    hud.rect(x, y, w, 2, {0.95f, 0.78f, 0.28f, 0.85f});

    menukit::glow(hud, x + 44, y + 36, 17, {1.0f, 0.85f, 0.35f, 1.0f}, 0.85f, 0.0f);
    menukit::icon(hud, menukit::Icon::Trophy, x + 44, y + 36, 17, {0.99f, 0.88f, 0.5f, 1.0f}, 0.0f);
    hud.text(x + 78, y + 18, 2.2f, menukit::colTitle(), "ACHIEVEMENTS");

    const int n = achievementsUnlocked(bits, bitsHigh); // the Sol run is neither shown nor counted
    const std::string count = std::to_string(n) + " / " + std::to_string(kShown);
    const float m = TextRenderer::measure(count, std::max(1.7f * hud.textScale, 0.8f));
    hud.text(x + w - 26 - m, y + 22, 1.7f, achievementCountColour(), count);

    // The bar ends 18 pixels left of the count, so it shrinks as the count text widens. With 16 of
    // 64 unlocked a quarter of it is filled.
    const float b = w - 78 - 44 - m;
    const float done = b * static_cast<float>(n) / static_cast<float>(kShown);
    hud.rect(x + 78, y + 56, b, 4, {0.03f, 0.085f, 0.2f, 0.95f});
    hud.rect(x + 78, y + 56, done, 4, {0.95f, 0.78f, 0.28f, 0.9f});
    menukit::knob(hud, x + 78 + done, y + 58, 5, {0.99f, 0.92f, 0.6f, 1.0f});

    // Three columns with 24 pixel margins and 16 pixel gaps: a 1160 wide panel gives (1160 - 48 -
    // 32) / 3 = 360 each.
    const float c = (w - 48 - 32) / 3;
    const int first = kPerPage * page;
    // The last page is short: page 3 starts at slot 54 and stops at 64, so it draws ten cells.
    const int last = std::min(first + kPerPage, kShown);
    for (int slot = first; slot < last; ++slot) {
        const int k = slot - first;
        const float cx = x + 24 + static_cast<float>(k % 3) * (c + 16);
        const float cy = y + 76 + static_cast<float>(k / 3) * 48;
        const int id = slotAchievement(slot);
        drawAchievementCell(hud, blocks, id, hasAchievement(bits, bitsHigh, static_cast<AchievementId>(id)), cx, cy, c);
    }

    hud.text(x + 26, y + 398 - 26, 0.95f, menukit::colMuted(),
             "PAGE " + std::to_string(page + 1) + " / " + std::to_string(kPages) + "  -  WHEEL OR PAGE UP/DOWN  -  " +
                 hint);
}

} // namespace tevak2
