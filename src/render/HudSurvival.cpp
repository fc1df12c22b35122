/*
 * Draws the survival HUD in one pass: crosshair, hotbar, offhand slot, hearts, hunger, stats line
 * and the panel of the current game mode. renderHud works out the shared anchors x0 and rowTop and
 * sets the member alpha before each section, and the draw helpers rely on that alpha instead of
 * taking one. Vertical positions are fixed in a layout 720 units high, while most horizontal ones
 * follow width. The classicHotbar flag chooses between two hotbar styles and also changes the row
 * height and the hunger display.
 */
#include "render/HudRenderer.h"

#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "render/Texture.h"
#include "inventory/Inventory.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

constexpr float kCentreY = 360.0f;
constexpr float kSlotPitch = 52.0f;
constexpr float kSlotTop = 654.0f;
constexpr int kHeartEmptyLayer = 60;
constexpr int kHeartFullLayer = 61;
constexpr int kHungerFullLayer = 62;
constexpr int kHungerEmptyLayer = 63;

constexpr glm::vec4 kAmber{0.98f, 0.78f, 0.36f, 1.0f};
constexpr glm::vec4 kSteel{0.36f, 0.49f, 0.64f, 1.0f};
constexpr glm::vec4 kTeal{0.48f, 0.8f, 0.82f, 1.0f};
constexpr glm::vec4 kCountText{0.96f, 0.93f, 0.84f, 1.0f};

// Tier colours of the heart row: each 20 health points complete one tier.
constexpr glm::vec4 kHeartTier[10] = {
    {0.88f, 0.16f, 0.16f, 1.0f}, {0.96f, 0.55f, 0.13f, 1.0f}, {0.95f, 0.86f, 0.22f, 1.0f},
    {0.38f, 0.82f, 0.34f, 1.0f}, {0.48f, 0.8f, 0.96f, 1.0f},  {0.2f, 0.4f, 0.88f, 1.0f},
    {0.62f, 0.32f, 0.86f, 1.0f}, {0.95f, 0.28f, 0.86f, 1.0f}, {0.97f, 0.97f, 0.99f, 1.0f},
    {1.0f, 0.42f, 0.8f, 1.0f},
};

glm::vec4 rgba(const glm::vec4& c, float a)
{
    return {c.r, c.g, c.b, a};
}

// Both Sol modes count here, so the crosshair treats them alike, as the switch in renderHud does.
bool solMode(GameMode m)
{
    return m == GameMode::Sol || m == GameMode::SolQuorrin;
}

// Both tests matter: a stack with an id but a count of 0 is empty, and so is a positive count of
// ITEM_NONE.
bool holdsItem(const ItemStack& s)
{
    return s.count > 0 && s.id != ITEM_NONE;
}

// Sets the HUD alpha of one section: its dissolve window times the entry alpha.
struct SectionAlpha {
    HudRenderer& hud;
    // The alpha at entry, copied once. Multiplying by hud.alpha instead would compound the fades,
    // as that member is overwritten by each section: two windows of 0.5 would leave the second at
    // 0.25.
    float base;

    void operator()(float window, const char* name) const
    {
        hud.alpha = std::clamp(window * base, 0.0f, 1.0f);
        hud.drawingSection = name;
    }
};

} // namespace

void HudRenderer::renderHud(const Player& player, Inventory& inventory, const Texture& blockAtlas, float attackCharge,
                            float dissolve, const UltraArsenal* arsenal, bool hideCrosshair)
{
    const SectionAlpha section{*this, alpha};
    const HudVisibility vis = whitespaceVisibility(dissolve);
    const float cx = width * 0.5f;
    // Left edge of the hotbar and of the rows above it. 232 is half of 464, the width of nine
    // 48-unit slots at a pitch of 52 (8 * 52 + 48).
    const float x0 = cx - 232.0f;
    // Top of the heart and hunger rows: 628 over the classic bar, 602 over the lifted one, whose
    // slots move upwards and need the extra 26 units.
    const float rowTop = classicHotbar ? 720.0f - 66.0f - 26.0f : 720.0f - 66.0f - 52.0f;

    section(vis.crosshair, "crosshair");
    if (!hideCrosshair)
        drawCrosshair(player, attackCharge);
    section(vis.hotbar, "hotbar");
    if (classicHotbar)
        drawClassicHotbar(inventory, blockAtlas, x0);
    else
        drawLiftedHotbar(inventory, blockAtlas, x0);
    // The offhand slot shares the hotbar's window and so fades together with it; the moveset panel
    // below shares the stats line's window in the same way.
    section(vis.hotbar, "offhand");
    drawOffhand(inventory.offhand(), blockAtlas);
    section(vis.hearts, "hearts");
    drawHearts(player.health, blockAtlas, x0, rowTop);
    section(vis.hunger, "hunger");
    drawHunger(player.hunger, blockAtlas, x0, rowTop);
    section(vis.status, "stats");
    drawStatsLine(player, rowTop);
    section(vis.status, "moveset");
    switch (player.mode) {
    case GameMode::Sol:
    case GameMode::SolQuorrin:
        renderSolHud(player);
        break;
    case GameMode::Ultra:
        renderUltraHud(player, arsenal);
        break;
    case GameMode::Terra:
        renderTerraHud(player);
        break;
    default:
        break;
    }
    // Puts the entry alpha back, clamped to 0..1, so that whatever is drawn next doesn't inherit
    // the fade of the last section.
    alpha = std::clamp(section.base, 0.0f, 1.0f);
    drawingSection = "";
}

void HudRenderer::drawCrosshair(const Player& player, float attackCharge)
{
    const float cx = width * 0.5f;
    const bool sol = solMode(player.mode);
    // Sol aims with the avatar's body, not the camera: only the centre mark.
    if (!sol) {
        const glm::vec4 bar{0.95f, 0.94f, 0.88f, 0.8f};
        rect(cx - 7.0f, kCentreY - 0.75f, 14.0f, 1.5f, bar);
        rect(cx - 0.75f, kCentreY - 7.0f, 1.5f, 14.0f, bar);
    }
    rect(cx - 3.0f, kCentreY - 3.0f, 6.0f, 6.0f, rgba(kAmber, 0.3f));
    // The charge bar shows only while an attack is recharging. It is 36 * attackCharge wide, so 18
    // units at 0.5, and turns amber from 0.95 until it disappears at 0.999.
    if (attackCharge >= 0.999f || sol)
        return;
    const float bx = cx - 18.0f, by = kCentreY + 13.0f;
    rect(bx - 2.0f, by - 2.0f, 40.0f, 9.0f, rgba(kSteel, 0.24f));
    rect(bx, by, 36.0f, 5.0f, {0.01f, 0.052f, 0.03f, 0.85f});
    rect(bx, by, 36.0f * attackCharge, 5.0f, attackCharge >= 0.95f ? kAmber : glm::vec4{0.48f, 0.8f, 0.82f, 0.95f});
}

void HudRenderer::drawClassicHotbar(Inventory& inventory, const Texture& blockAtlas, float x0)
{
    rect(x0 - 10.0f, 644.0f, 484.0f, 68.0f, rgba(kSteel, 0.1f));
    rect(x0 - 5.0f, 649.0f, 474.0f, 58.0f, rgba(kSteel, 0.3f));
    rect(x0 - 3.0f, 651.0f, 470.0f, 54.0f, {0.008f, 0.04f, 0.026f, 0.72f});
    // The order matters because the passes overlap: the selection glow reaches 5 units past its
    // slot while the gap between slots is 4, and counts drawn last stay untinted by it.
    const int selected = inventory.selectedHotbar();
    // Backgrounds, icons, the selection frame and then the counts, each over all slots.
    for (int i = 0; i < Inventory::kHotbarSize; ++i) {
        const float x = x0 + kSlotPitch * static_cast<float>(i);
        rect(x, kSlotTop, 48.0f, 48.0f, {0.015f, 0.07f, 0.04f, 0.78f});
        rect(x, kSlotTop, 48.0f, 2.0f, rgba(kSteel, 0.35f));
    }
    for (int i = 0; i < Inventory::kHotbarSize; ++i) {
        const ItemStack& s = inventory.slot(i);
        if (holdsItem(s))
            itemIcon(x0 + kSlotPitch * static_cast<float>(i) + 6.0f, 660.0f, 36.0f, 36.0f, s.id, blockAtlas);
    }
    // An index outside the bar draws no frame, and the slots themselves are unaffected.
    if (selected >= 0 && selected < Inventory::kHotbarSize) {
        const float x = x0 + kSlotPitch * static_cast<float>(selected);
        rect(x - 5.0f, 649.0f, 58.0f, 58.0f, rgba(kAmber, 0.16f));
        rect(x - 3.0f, 651.0f, 54.0f, 3.0f, rgba(kAmber, 1.0f));
        rect(x - 3.0f, 702.0f, 54.0f, 3.0f, rgba(kAmber, 0.86f));
        rect(x - 3.0f, 651.0f, 3.0f, 54.0f, rgba(kAmber, 0.86f));
        rect(x + 48.0f, 651.0f, 3.0f, 54.0f, rgba(kAmber, 0.72f));
    }
    for (int i = 0; i < Inventory::kHotbarSize; ++i) {
        const ItemStack& s = inventory.slot(i);
        if (s.count > 1 && s.id != ITEM_NONE)
            text(x0 + kSlotPitch * static_cast<float>(i) + 28.0f, 684.0f, 1.6f, kCountText, std::to_string(s.count));
    }
}

void HudRenderer::drawLiftedHotbar(Inventory& inventory, const Texture& blockAtlas, float x0)
{
    constexpr float kBox = 47.84f;
    const int selected = inventory.selectedHotbar();
    // Count labels are measured at a scale of at least 0.8. lineHeight has the same floor, since
    // 0.8 * 12 = 9.6, so the patch behind a count fits in both directions.
    const float countSize = std::max(0.8f, textScale);
    const float lineHeight = textScale < 0.8f ? 9.6f : textScale * 12.0f;
    for (int i = 0; i < Inventory::kHotbarSize; ++i) {
        // The lift follows animatedHotbarSlot, whereas the thick border below follows the selected
        // index at once, so the two can disagree while the animation is catching up.
        const float lift = hotbarLift(animatedHotbarSlot, static_cast<float>(i));
        // The 0.08 centres the 47.84 box in a 48-unit slot: (48 - 47.84) / 2. Vertically, 23.92 is
        // half the box, which puts its centre at 678 when there is no lift.
        const float u = x0 + kSlotPitch * static_cast<float>(i) + 0.08f;
        const float t = 678.0f - lift - 23.92f;
        const bool isSelected = i == selected;
        rect(u + 2.0f, t + 3.0f, kBox, kBox, {0.0f, 0.0f, 0.0f, 0.3f});
        rect(u, t, kBox, kBox, {0.05f, 0.185f, 0.38f, 0.82f});
        const float b = isSelected ? 3.0f : 1.0f;
        const glm::vec4 border{1.0f, 1.0f, 1.0f, isSelected ? 1.0f : 0.55f};
        rect(u, t, kBox, b, border);
        rect(u, t + kBox - b, kBox, b, border);
        // The side borders start below the top strip and end above the bottom one. Overlapping
        // corners would blend twice and look brighter at the unselected alpha of 0.55.
        rect(u, t + b, b, kBox - 2.0f * b, border);
        rect(u + kBox - b, t + b, b, kBox - 2.0f * b, border);

        const ItemStack& s = inventory.slot(i);
        if (holdsItem(s)) {
            // The hook is optional and runs before the icon, so the icon lands on top of whatever
            // it draws.
            if (stickyNote)
                stickyNote(*this, u, t, kBox, kBox, s.id, 1.0f, glm::vec4(0.0f));
            // The icon takes 68% of the box with a 16% margin on each side: 7.6544 + 32.5312 +
            // 7.6544 = 47.84.
            itemIcon(u + 7.6544f, t + 7.6544f, 32.5312f, 32.5312f, s.id, blockAtlas);
            if (s.count >= 2) {
                const std::string count = std::to_string(s.count);
                const float m = TextRenderer::measure(count, countSize);
                // An opaque patch in the box colour keeps the digits readable over the icon. It
                // grows leftwards with the text and ends 2 units inside the right and bottom
                // edges.
                rect(u + kBox - m - 6.0f, t + kBox - lineHeight - 3.0f, m + 4.0f, lineHeight + 1.0f,
                     {0.05f, 0.185f, 0.38f, 1.0f});
                text(u + kBox - m - 4.0f, t + kBox - lineHeight - 3.0f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, count);
            }
        } else {
            text(u + 5.0f, t + 4.0f, 0.72f, {1.0f, 1.0f, 1.0f, 0.55f}, std::to_string(i + 1));
        }
    }
}

// Sits at a fixed place near the left edge, whatever the width, and draws nothing at all for an
// empty stack.
void HudRenderer::drawOffhand(const ItemStack& offhand, const Texture& blockAtlas)
{
    if (!holdsItem(offhand))
        return;
    rect(16.0f, 646.0f, 62.0f, 62.0f, rgba(kTeal, 0.12f));
    rect(24.0f, 654.0f, 46.0f, 46.0f, {0.01f, 0.06f, 0.04f, 0.8f});
    rect(21.0f, 651.0f, 52.0f, 3.0f, rgba(kTeal, 0.95f));
    rect(21.0f, 700.0f, 52.0f, 3.0f, rgba(kTeal, 0.76f));
    rect(21.0f, 651.0f, 3.0f, 52.0f, rgba(kTeal, 0.76f));
    rect(70.0f, 651.0f, 3.0f, 52.0f, rgba(kTeal, 0.58f));
    itemIcon(30.0f, 660.0f, 34.0f, 34.0f, offhand.id, blockAtlas);
    if (offhand.count > 1)
        text(51.0f, 683.0f, 1.55f, kCountText, std::to_string(offhand.count));
}

void HudRenderer::drawHearts(float health, const Texture& blockAtlas, float x0, float rowTop)
{
    // The clamp keeps the tier in 0..10, which the colour lookups below depend on. Health 47 gives
    // tier 2 and filled 3.5: ten hearts in colour 1, then three whole hearts and a half share of a
    // fourth in colour 2.
    const float h = std::clamp(health, 0.0f, 200.0f);
    const int tier = static_cast<int>(h / 20.0f);
    const int done = std::min(tier, 10);
    const float filled = (h - static_cast<float>(done) * 20.0f) / 2.0f;
    for (int k = 0; k < 10; ++k) {
        const float x = x0 + 18.0f * static_cast<float>(k);
        // The row first shows the last completed tier, then the tier being filled over it.
        if (tier == 0)
            icon(x, rowTop, 16.0f, 16.0f, kHeartEmptyLayer, blockAtlas, 1.0f);
        else
            iconEx(x, rowTop, 16.0f, 16.0f, kHeartFullLayer, blockAtlas, kHeartTier[done - 1], 0.0f, 1.0f);
        const float f = std::clamp(filled - static_cast<float>(k), 0.0f, 1.0f);
        // At 200 health the tier is 10 and filled is 0, so nothing is drawn over the last colour;
        // the min keeps the index within the ten entries.
        if (f > 0.001f)
            iconEx(x, rowTop, 16.0f, 16.0f, kHeartFullLayer, blockAtlas, kHeartTier[std::min(tier, 9)], 0.0f, f);
    }
}

void HudRenderer::drawHunger(float hunger, const Texture& blockAtlas, float x0, float rowTop)
{
    // The classic row fills from the right and has no partial icons: hunger 7 passes 2, 4 and 6,
    // so three are full. Its right edge, x0 + 464, lines up with the last slot.
    if (classicHotbar) {
        for (int i = 0; i < 10; ++i) {
            const bool full = hunger >= 2.0f * static_cast<float>(i + 1);
            icon(x0 + 448.0f - 18.0f * static_cast<float>(i), rowTop, 16.0f, 16.0f,
                 full ? kHungerFullLayer : kHungerEmptyLayer, blockAtlas, 1.0f);
        }
        return;
    }
    text(x0 + 286.0f, rowTop - 3.0f, 0.85f, {0.65f, 0.73f, 0.82f, 0.92f}, "ENERGY");
    const glm::vec4 fill = hunger <= 6.0f ? glm::vec4{0.96f, 0.4f, 0.32f, 1.0f} : kAmber;
    for (int k = 0; k < 10; ++k) {
        const float x = x0 + 286.0f + 18.0f * static_cast<float>(k);
        rect(x, rowTop + 10.0f, 15.0f, 5.0f, {0.08f, 0.13f, 0.2f, 0.92f});
        // Each cell stands for 2 hunger points and fills from the left: at hunger 7 the fourth
        // cell (k = 3) gets (7 - 6) / 2 = 0.5 of its width.
        const float part = std::clamp((hunger - 2.0f * static_cast<float>(k)) / 2.0f, 0.0f, 1.0f);
        if (part > 0.0f)
            rect(x, rowTop + 10.0f, 15.0f * part, 5.0f, fill);
    }
}

void HudRenderer::drawStatsLine(const Player& player, float rowTop)
{
    const std::string line = "ATK " + std::to_string(player.stat(StatKind::Attack).level) + "  DEF "
                           + std::to_string(player.stat(StatKind::Defense).level) + "  SPD "
                           + std::to_string(player.stat(StatKind::Speed).level) + "  HP "
                           + std::to_string(player.stat(StatKind::Health).level) + "  MIN "
                           + std::to_string(player.stat(StatKind::Mining).level);
    const float s = std::max(0.8f, textScale);
    const float m = TextRenderer::measure(line, s);
    // The panel stays 472 wide until the text exceeds 444, then grows to keep 14 units of padding
    // on each side.
    const float pw = std::max(m + 28.0f, 472.0f);
    roundedRect((width - pw) * 0.5f, rowTop - 26.0f, pw, 22.0f, 6.0f, {0.035f, 0.065f, 0.1f, 0.88f});
    text((width - m) * 0.5f, rowTop - 23.0f, 1.0f, kCountText, line);
}

} // namespace tevak2
