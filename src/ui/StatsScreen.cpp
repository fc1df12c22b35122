/*
 * Draws the stats overlay as five cards over a dimmed screen, working out bonuses and progress
 * from each stat's level and experience. The row number ties it together: it selects the label,
 * the icon, the bonus formula and the player's stat, so their orders must agree. render does
 * nothing while the screen is closed and changes nothing in the player.
 */
#include "ui/StatsScreen.h"

#include "entity/Player.h"
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

struct StatRowLook {
    const char* label;
    // A printf format that must take exactly one int; %% prints a percent sign.
    const char* bonusFormat;
};

constexpr StatRowLook kStatRows[5] = {
    {"ATTACK", "+%d%% DAMAGE"}, {"DEFENSE", "+%d ARMOR"},   {"SPEED", "+%d%% SPEED"},
    {"HEALTH", "+%d MAX HP"},   {"MINING", "+%d%% MINING"},
};

constexpr menukit::Icon kStatIcons[5] = {menukit::Icon::Swords, menukit::Icon::Shield, menukit::Icon::Bolt,
                                         menukit::Icon::Heart, menukit::Icon::Pickaxe};

// The experience needed to leave a level: 26 at level 0, 52 at level 1, 1186 at level 10. It is
// above 0 for levels from 0 up, so progress can divide by it.
float statRequirement(int level)
{
    const float l = static_cast<float>(level);
    return 10.0f * l * l + 16.0f * l + 26.0f;
}

int statBonus(int kind, int level)
{
    // Levels outside 0 to 180 count as the nearest end.
    const int l = std::clamp(level, 0, StatsScreen::kMaxLevel);
    switch (kind) {
    // Adding 0.5 before the floor rounds halves up: level 1 gives 2.5, shown as 3, and level 3
    // gives 7.5, shown as 8.
    case 0: return static_cast<int>(std::floor(2.5f * static_cast<float>(l) + 0.5f));
    // Whole division, so armor grows every second level: level 1 gives 0, level 3 gives 1. The cap
    // of 90 is met exactly at level 180.
    case 1: return std::min(l / 2, 90);
    case 2: return static_cast<int>(std::floor(3.5f * static_cast<float>(l) + 0.5f));
    case 3: return l;
    default: return 4 * l;
    }
}

} // namespace

std::string StatsScreen::bonusText(int kind, int level)
{
    char line[48];
    // snprintf cuts a text too long for the buffer and still ends it, so the return is a valid
    // string.
    std::snprintf(line, sizeof line, kStatRows[std::clamp(kind, 0, 4)].bonusFormat, statBonus(kind, level));
    return line;
}

float StatsScreen::progress(int level, float xp)
{
    // The highest level has no next one, so its bar is full whatever the experience.
    if (level >= kMaxLevel)
        return 1.0f;
    // Level 1 with 26 experience gives 26 / 52 = 0.5. The clamps keep negative or surplus
    // experience inside the bar.
    return std::clamp(xp / statRequirement(std::max(level, 0)), 0.0f, 1.0f);
}

void StatsScreen::render(HudRenderer& hud, const Player& player, const std::string& hint)
{
    if (!open)
        return;
    // Centres the 620 by 446 panel: a width of 1280 gives 330.
    const float X = (hud.width - 620.0f) / 2;
    const float Y = (hud.height - 446.0f) / 2;
    hud.rect(0, 0, hud.width, hud.height, {0.004f, 0.01f, 0.05f, 0.72f});
    glm::vec4 surface = menukit::colSurface();
    surface.a *= 0.94f;
    hud.rect(X, Y, 620, 446, surface);
    menukit::glass(hud, X, Y, 620, 446, 0.22f, 1.0f);
    menukit::glow(hud, X + 46, Y + 42, 18, menukit::colGlow(), 0.8f, 0.0f);
    menukit::icon(hud, menukit::Icon::Person, X + 46, Y + 42, 18, menukit::colIcon(1.0f), 0.0f);
    hud.text(X + 82, Y + 22, 2.2f, menukit::colTitle(), "STATS");
    hud.text(X + 84, Y + 54, 0.9f, menukit::colMuted(), "DREAMER PROGRESSION");
    glm::vec4 accent = menukit::colAccent();
    accent.a *= 0.35f;
    hud.rect(X + 26, Y + 78, 568, 1, accent);

    for (int i = 0; i < 5; ++i) {
        const PlayerStat& st = player.stat(static_cast<StatKind>(i));
        const bool max = st.level >= kMaxLevel;
        // A card is 56 high and the next starts 64 lower, leaving a gap of 8. The fifth ends at Y
        // + 406, above the hint at Y + 422.
        const float R = Y + 94 + 64.0f * static_cast<float>(i);
        menukit::glass(hud, X + 22, R, 576, 56, max ? 0.45f : 0.14f, 1.0f);
        menukit::icon(hud, kStatIcons[i], X + 46, R + 28, 13,
                      max ? glm::vec4(0.98f, 0.88f, 0.45f, 1.0f) : glm::vec4(0.80f, 0.90f, 1.0f, 0.95f), 0.0f);
        hud.text(X + 72, R + 8, 1.35f, menukit::colText(),
                 std::string(kStatRows[i].label) + "  LV " + std::to_string(st.level));
        const std::string bonus = bonusText(i, st.level);
        // Measured with the HUD's text scale and a floor of 0.8, so that the text can end at X +
        // 586, the right end of the bar (72 + 514).
        const float bw = TextRenderer::measure(bonus, std::max(1.05f * hud.textScale, 0.8f));
        hud.text(X + 586 - bw, R + 10, 1.05f, max ? glm::vec4(0.72f, 0.52f, 0.04f, 1.0f) : menukit::colBright(),
                 bonus);
        const float p = progress(st.level, st.xp);
        hud.rect(X + 72, R + 40, 514, 4, {0.03f, 0.085f, 0.2f, 0.95f});
        hud.rect(X + 72, R + 40, 514 * p, 4,
                 max ? glm::vec4(0.95f, 0.80f, 0.35f, 0.95f) : glm::vec4(0.30f, 0.66f, 1.0f, 0.85f));
        // Centred on the end of the filled part: the bar is 4 high from R + 40, so its middle is R
        // + 42.
        menukit::knob(hud, X + 72 + 514 * p, R + 42, 5,
                      max ? glm::vec4(0.99f, 0.92f, 0.60f, 1.0f) : glm::vec4(0.85f, 0.94f, 1.0f, 0.98f));
        // The casts drop fractions, so 25.9 experience at level 0 reads "25 / 26 XP" and the text
        // does not show a full count early.
        const std::string line =
            max ? std::string("MAX LEVEL")
                : std::to_string(static_cast<int>(st.xp)) + " / " +
                      std::to_string(static_cast<int>(statRequirement(st.level))) + " XP";
        hud.text(X + 72, R + 48, 0.8f, menukit::colMuted(), line);
    }
    hud.text(X + 26, Y + 422, 0.95f, menukit::colMuted(), hint);
}

} // namespace tevak2
