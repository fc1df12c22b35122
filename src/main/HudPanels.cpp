/*
 * Draws the HUD's small panels from the session's state, once per frame and straight into the
 * shared HUD renderer. The inventory, player, level data and frame clock are read here; what is
 * kept between frames is the last selected slot and the time it changed. Positions are HUD units
 * from the top left, so elements near the bottom subtract from the height. Panels that dim the
 * renderer's shared alpha set it back to 1 before they finish, because the next panel draws with
 * whatever is left there. The text and colour helpers at the end take plain values and need no
 * session.
 */
#include "main/HudPanels.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "main/DimensionTable.h"
#include "main/Startup.h"
#include "render/HudRenderer.h"
#include "ui/HudFrames.h"
#include "ui/UiDraw.h"
#include "util/KeyCodes.h"
#include "world/Dimension.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {

namespace {

constexpr ItemId kArkCompass = 561;
constexpr ItemId kFirehouseCompass = 583;
constexpr int kFlameTile = 505;
constexpr double kHeldNameSeconds = 2.0;

// Either hand will do. A stack that still carries the id but has a count of zero is not held.
bool holding(const Inventory& inv, ItemId id)
{
    const ItemStack& held = inv.slot(inv.selected);
    const ItemStack& off = inv.offhand();
    return (held.id == id && held.count > 0) || (off.id == id && off.count > 0);
}

glm::ivec3 blockPos(const glm::vec3& p)
{
    // Floor, not a cast alone: a cast rounds towards zero, so x = -0.5 would give block 0 instead
    // of block -1.
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

// The compass lines at the top right, one digital frame each, downwards.
void compassLines(Session& s)
{
    std::vector<std::string> lines;
    const glm::ivec3 b = blockPos(s.player.pos);
    // The coordinates need one of the two compasses in hand. The death line below does not, so it
    // can be the only line and then moves up to the first place.
    if (holding(s.inventory, kArkCompass) || holding(s.inventory, kFirehouseCompass)) {
        char line[96];
        std::snprintf(line, sizeof line, "XYZ %d %d %d", b.x, b.y, b.z);
        lines.emplace_back(line);
    }
    const LevelData& l = s.level;
    // The death line shows only in the dimension where the death happened, since distance and
    // direction mean nothing across dimensions.
    if (l.lastDeathValid && l.lastDeathDim == static_cast<int32_t>(s.frame.activeDim))
        lines.push_back(lastDeathLine(s.player.pos, glm::vec3(static_cast<float>(l.lastDeathX),
                                                              static_cast<float>(l.lastDeathY),
                                                              static_cast<float>(l.lastDeathZ))));
    HudRenderer& hud = s.hud;
    float y = 16;
    for (const std::string& line : lines) {
        // The frame is 16 units wider than the text on both sides and is placed from the right
        // edge, so lines of different length end flush.
        const float w = uidraw::textWidth(hud, line, 0.9f) + 32;
        const float x = hud.width - w - 16;
        hudDigitalFrame(hud, x, y, w, 28, {0.42f, 0.9f, 1, 0.9f}, {0.01f, 0.03f, 0.06f, 0.82f});
        hud.text(x + 16, y + 7, 0.9f, {0.86f, 0.96f, 1, 1}, line);
        // A frame is 28 high, which leaves a gap of 8: the first sits at y = 16, the second at y =
        // 52.
        y += 36;
    }
}

void burningAndLiquid(Session& s)
{
    HudRenderer& hud = s.hud;
    const float W = hud.width, H = hud.height;
    const float now = static_cast<float>(s.frame.now);
    if (s.player.burnTime > 0.0f) {
        // The red wash pulses with the sine mapped to 0..1, so its alpha runs between 0.07 and
        // 0.095.
        hud.rect(0, 0, W, H, {1.0f, 0.16f, 0.01f, 0.07f + 0.025f * (0.5f + 0.5f * std::sin(9 * now))});
        hud.alpha = 0.68f;
        // Tiles are 94 wide but 70 apart, so neighbours overlap by 24 and the row has no gaps. The
        // x term in the sine shifts the phase from tile to tile, which makes the row ripple
        // instead of bobbing as one.
        for (float x = -20; x < W + 94; x += 70)
            hud.icon(x, H - 84 + 9 * std::sin(7 * now + 0.035f * x), 94, 94, kFlameTile, s.itemAtlas, 1.0f);
        hud.alpha = 1.0f;
    }
    Dimension* d = currentDimension(s);
    if (!d || s.frame.activeDim == DimId::Poop)
        return;
    // The eye's block decides, not the feet's, so wading in a liquid with the head above it draws
    // no overlay.
    const glm::ivec3 eye = blockPos(s.player.eyePos());
    const BlockId block = d->world.getBlock(eye.x, eye.y, eye.z);
    if (!BlockRegistry::get(block).liquid)
        return;
    const LiquidOverlay o = liquidOverlayFor(static_cast<int>(block));
    hud.rect(0, 0, W, H, {o.r, o.g, o.b, o.a});
    hud.alpha = 0.52f;
    // The tiles drift right and up. Both offsets wrap at 96, one tile, so the jump back lands on
    // an identical grid and is not seen. Starting at least one tile outside the screen keeps the
    // edges covered at every offset.
    for (float y = -96 - std::fmod(10 * now, 96.0f); y < H + 96; y += 96)
        for (float x = std::fmod(18 * now, 96.0f) - 96; x < W + 96; x += 96)
            hud.icon(x, y, 96, 96, o.tile, s.itemAtlas, 1.0f);
    hud.alpha = 1.0f;
}

void heldItemName(Session& s)
{
    HudPanelState& st = s.frame.hudPanels;
    const int slot = s.inventory.selected;
    // The timer restarts on a change of slot only. Another item arriving in the same slot changes
    // the text but does not show the name again once the time is up.
    if (slot != st.lastSlot) {
        // The first pass only learns the slot.
        if (st.lastSlot >= 0)
            st.slotChangedAt = s.frame.now;
        st.lastSlot = slot;
    }
    // Before the first change slotChangedAt is -1e9, so this is far below zero and no name appears
    // when play begins.
    const double left = kHeldNameSeconds - (s.frame.now - st.slotChangedAt);
    const ItemStack& held = s.inventory.slot(slot);
    if (left <= 0.0 || held.empty())
        return;
    HudRenderer& hud = s.hud;
    const std::string label = heldItemLabel(ItemRegistry::get(held.id).name);
    const float w = uidraw::textWidth(hud, label, 1.8f);
    // Alpha is the time left, capped at 1: opaque for the first second, then a linear fade, for
    // example 0.5 with half a second left.
    hud.text((hud.width - w) / 2, hud.height - 130, 1.8f,
             {0.96f, 0.93f, 0.84f, static_cast<float>(std::min(left, 1.0))}, label);
}

void portalPlacementBanner(Session& s)
{
    if (s.frame.now >= s.play.portalBannerUntil)
        return;
    HudRenderer& hud = s.hud;
    const std::string text = s.play.portalSnap ? "PORTAL PLACEMENT  BLOCK SNAP" : "PORTAL PLACEMENT  FREE";
    // The width is reckoned at 10 units per character, not measured. The 22 characters of the FREE
    // text give 220, and the plate adds 10 on either side for 240. A change of text scale needs
    // this figure changed too.
    const float len = static_cast<float>(text.size());
    const float x = hud.width / 2 - 5 * len;
    hud.rect(x - 10, hud.height - 118, 20 + 10 * len, 29, {0.01f, 0.02f, 0.04f, 0.9f});
    hud.text(x, hud.height - 112, 1.25f, {0.38f, 0.82f, 1, 1}, text);
}

void ragdollPrompt(Session& s)
{
    if (!s.player.ragdolled)
        return;
    HudRenderer& hud = s.hud;
    const std::string jump = Settings::keyName(s.settings.key(Bind::Jump));
    const std::string first = "HOLD " + jump + " TO GET UP";
    const std::string second = "WASD WRIGGLE   F5 CAMERA   RELEASE FLOPS";
    // The wider of the two lines sets the frame, plus 20 on each side. The first line varies with
    // the name of the bound jump key.
    const float w = std::max(uidraw::textWidth(hud, first, 1.2f), uidraw::textWidth(hud, second, 0.8f)) + 40;
    const float x = (hud.width - w) / 2, y = hud.height - 190;
    hudDigitalFrame(hud, x, y, w, 56, {1, 0.7f, 0.3f, 0.9f}, {0.04f, 0.02f, 0.01f, 0.82f});
    hud.text(x + 20, y + 8, 1.2f, {1, 0.9f, 0.7f, 1}, first);
    hud.text(x + 20, y + 34, 0.8f, {0.9f, 0.8f, 0.7f, 0.9f}, second);
}

} // namespace

std::string deathDirection(float dx, float dz)
{
    // The z letter is added before the x letter, so dx = 5, dz = -3 reads "NE". An offset of
    // exactly 2 still counts as within.
    std::string dir;
    if (dz > 2.0f)
        dir += "S";
    else if (dz < -2.0f)
        dir += "N";
    if (dx > 2.0f)
        dir += "E";
    else if (dx < -2.0f)
        dir += "W";
    return dir.empty() ? "HERE" : dir;
}

std::string lastDeathLine(const glm::vec3& player, const glm::vec3& death)
{
    const glm::vec3 off = death - player;
    // The distance includes height while the direction does not. An offset of (3, 4, 12) gives D
    // 13 and "SE"; a death 30 blocks straight below reads "HERE" with D 30.
    const int distance = static_cast<int>(std::lround(std::hypot(off.x, off.y, off.z)));
    const glm::ivec3 b = blockPos(death);
    char line[128];
    std::snprintf(line, sizeof line, "LAST DEATH %s  D %d  XYZ %d %d %d", deathDirection(off.x, off.z).c_str(),
                  distance, b.x, b.y, b.z);
    return line;
}

std::string heldItemLabel(const char* name)
{
    // A null name becomes an empty label.
    std::string out = name ? name : "";
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char above 127 can have.
    for (char& c : out)
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

LiquidOverlay liquidOverlayFor(int block)
{
    // The cases are raw block numbers and must follow the block registry. Any other number,
    // including that of a liquid added later, gets the default colour and tile.
    switch (block) {
    case 108: return {0.18f, 0.30f, 0.03f, 0.20f, 276};
    case 137: return {0.28f, 0.15f, 0.05f, 0.22f, 463};
    case 95: return {0.16f, 0.12f, 0.08f, 0.20f, 256};
    case 16: return {0.52f, 0.14f, 0.02f, 0.30f, 19};
    default: return {0.03f, 0.18f, 0.38f, 0.20f, 18};
    }
}

void prepareHud(Session& s)
{
    s.hud.updateHotbar(s.settings.classicHotbar, s.inventory.selected, s.frame.stepLength,
                       s.settings.reduceMenuMotion);
}

void drawHudPanels(Session& s)
{
    // The screen pointer may be null, which counts as closed. An open inventory hides the
    // overlays, the item name and the banner, while the compass lines and the ragdoll prompt stay.
    const bool inventoryOpen = s.inventoryScreen && s.inventoryScreen->isOpen();
    compassLines(s);
    if (!inventoryOpen)
        burningAndLiquid(s);
    if (!inventoryOpen)
        heldItemName(s);
    if (!inventoryOpen)
        portalPlacementBanner(s);
    ragdollPrompt(s);
}

} // namespace tevak2
