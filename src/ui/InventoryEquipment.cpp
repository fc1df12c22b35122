// The equipment pane: worn armour, offhand and compass on the player's own skin.

#include "render/HudRenderer.h"
#include "render/MobRenderer.h"
#include "render/Texture.h"
#include "inventory/Inventory.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"

#include <array>
#include <string>

namespace tevak2 {

namespace {

// The order is the row order of the loop in renderEquipment: 0 to 3 are the armour slots, 4 is the
// offhand and 5 the compass. A name appears, dimmed, only while its slot is empty.
constexpr std::array<const char*, 6> kEquipmentParts{"Head", "Body", "Legs", "Feet", "Offhand", "Compass"};

// Rectangles painted over the figure per armour slot; x offsets by the arm width A.
struct ArmorRect {
    // The final x is ax * A + x and the final width is w + aw * A. The last body rectangle has x 8
    // and w 0 with both multipliers 1, so it lands at 12 with width 4 for A = 4, and at 11 with
    // width 3 for A = 3.
    float ax; // multiplier of A added to x
    float x, y, w, h;
    float aw; // multiplier of A added to w
};

// The outer index is the slot number given to inventory_.armor(). The all-zero entry only fills
// the last row up to three; its zero width makes the drawing loop skip it.
constexpr std::array<std::array<ArmorRect, 3>, 4> kArmorRects{{
    {{{1, -0.5f, -0.5f, 9, 2.5f, 0}, {1, -0.5f, 2, 1.5f, 5.5f, 0}, {1, 7, 2, 1.5f, 5.5f, 0}}},
    {{{1, 0, 8, 8, 12, 0}, {0, 0, 8, 0, 5, 1}, {1, 8, 8, 0, 5, 1}}},
    {{{1, 0, 20, 8, 2, 0}, {1, 0, 22, 3.8f, 6, 0}, {1, 4.2f, 22, 3.8f, 6, 0}}},
    {{{1, -0.3f, 28, 4.1f, 4, 0}, {1, 4.2f, 28, 4.1f, 4, 0}, {0, 0, 0, 0, 0, 0}}},
}};

// Scales the colour only. Alpha stays 1, so the lighter and darker edge strips are as opaque as
// the fill.
glm::vec4 rgb(const glm::vec3& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, 1.0f};
}

} // namespace

void InventoryScreen::renderEquipment(HudRenderer& hud, const Texture& items)
{
    const glm::vec4 pane = equipmentPanelRect(hud.size());
    const float px = pane.x;
    const float py = pane.y;
    // The pane is laid out in 400 units across, and u turns those into window units: a pane 500
    // wide gives 1.25.
    const float u = pane.z / 400.0f;

    invPaneFrame(hud, px, py, pane.z, pane.w);
    invPanelHeader(hud, px, py, 400.0f * u, "Equipment", u, "");

    const float bx = px + 14.0f * u;
    const float by = py + 58.0f * u;
    hud.rect(bx - 1.5f, by - 1.5f, 100.0f * u + 3.0f, 278.0f * u + 3.0f, kInvInk);
    hud.rect(bx - 1.5f, by - 1.5f, 100.0f * u + 3.0f, 278.0f * u + 3.0f, {1.0f, 1.0f, 1.0f, 0.5f});
    hud.rect(bx, by, 100.0f * u, 278.0f * u, kInvInk);

    // Both offsets centre the figure at 64, the middle of the frame (14 + 50). Two arms and a body
    // 8 wide make 16 * 5.5 = 88, so 20 + 44; slim arms make 14 * 5.5 = 77, so 25.5 + 38.5.
    const float a = skinSlim_ ? 25.5f : 20.0f;
    if (skinTexture_ != nullptr && skinTexture_->handle.id != 0)
        hud.skinAvatar(*skinTexture_, skinSlim_, px + a * u, py + 98.0f * u, 5.5f * u, false);

    // Has to follow the same flag as the avatar drawn above, or the sleeves would not line up with
    // its arms.
    const float A = skinSlim_ ? 3.0f : 4.0f;
    for (int slot = 0; slot < 4; ++slot) {
        const ItemStack& worn = inventory_.armor(slot);
        if (worn.empty())
            continue;
        const glm::vec3 tint = MobRenderer::armorTint(worn.id);
        for (const ArmorRect& r : kArmorRects[static_cast<size_t>(slot)]) {
            const float w = r.w + r.aw * A;
            if (w <= 0.0f || r.h <= 0.0f)
                continue;
            const float X = r.ax * A + r.x;
            const float rx = px + (a + 5.5f * X) * u;
            hud.rect(rx, py + (98.0f + 5.5f * r.y) * u, 5.5f * w * u, 5.5f * r.h * u, rgb(tint, 1.0f));
            hud.rect(rx, py + (98.0f + 5.5f * r.y) * u, 5.5f * w * u, 2.2f * u, rgb(tint, 1.18f));
            // The strip is 0.4 figure units high, which is 2.2 pane units, so it ends exactly on
            // the rectangle's lower edge.
            hud.rect(rx, py + (98.0f + 5.5f * (r.y + r.h - 0.4f)) * u, 5.5f * w * u, 2.2f * u, rgb(tint, 0.58f));
        }
    }
    if (!inventory_.offhand().empty())
        hud.itemIcon(px + 78.0f * u, py + 244.0f * u, 30.0f * u, 30.0f * u, inventory_.offhand().id, items);

    int total = 0;
    for (int i = 0; i < 6; ++i) {
        const ItemStack& s = i < 4 ? inventory_.armor(i) : (i == 4 ? inventory_.offhand() : inventory_.compass());
        const float ty = py + (77.0f + 56.0f * static_cast<float>(i)) * u;
        const bool held = !s.empty();
        const std::string name = held ? prettyName(ItemRegistry::get(s.id).name) : kEquipmentParts[static_cast<size_t>(i)];
        // Names start at 182 and are allowed 160, so they end by 342, before the points column at
        // 352.
        hud.text(px + 182.0f * u, ty, invFitSize(hud, name, 0.95f * u, 160.0f * u),
                 {1.0f, 1.0f, 1.0f, held ? 1.0f : 0.38f}, name);
        if (i < 4 && held) {
            const int points = ItemRegistry::get(s.id).armorPoints;
            // Only worn armour counts. The sum is complete once the loop ends, which is why the
            // summary is built after it.
            total += points;
            if (points > 0) {
                const std::string plus = "+" + std::to_string(points);
                hud.text(px + 352.0f * u, ty, invFitSize(hud, plus, 0.95f * u, 32.0f * u), kInvSand, plus);
            }
        }
    }
    hud.rect(px + 18.0f * u, py + 405.0f * u, 364.0f * u, 1.5f * u, {1.0f, 1.0f, 1.0f, 0.5f});
    const std::string summary =
        std::to_string(total) + " defense    " + std::to_string(armorBlockedPercent(total)) + "% damage blocked";
    hud.text(px + 18.0f * u, py + 420.0f * u, invFitSize(hud, summary, 0.95f * u, 364.0f * u), kInvText, summary);

    const float R = px + pane.z;
    const float B = py + pane.w;
    // Three bars of 4, 9 and 14 form the resize corner. They are not scaled by u, like the fixed
    // 18 unit grip that startPaneGesture tests.
    hud.rect(R - 5.0f, B - 2.0f, 4.0f, 2.0f, kInvSand);
    hud.rect(R - 10.0f, B - 7.0f, 9.0f, 2.0f, kInvSand);
    hud.rect(R - 15.0f, B - 12.0f, 14.0f, 2.0f, kInvSand);
}

} // namespace tevak2
