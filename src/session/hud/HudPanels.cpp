/*
 * Draws the HUD's panels over the running game and builds the texts, colours and bar shares they
 * show. drawHudPanels runs the panels in a fixed order, and each one decides from the session
 * state whether it has anything to show, so a panel that returns early simply leaves its place
 * empty. Text goes through hudSay and shapes are noted with hudMark, which both add to an optional
 * record of what was shown. Timers and remembered values live in the frame's HudPanelState, so
 * some panels change state as they draw and rely on being called regularly. A panel that lowers
 * the HUD's shared alpha must put it back to 1 before it returns.
 */
#include "session/hud/HudPanels.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "ui/DebugSuite.h"
#include "game/sidemodes/Cars.h"
#include "game/progression/ArkProgression.h"
#include "game/commands/Commands.h"
#include "game/portalguns/JorvSample.h"
#include "game/portalguns/GelBlobs.h"
#include "game/portalguns/PortalGun.h"
#include "level/LevelData.h"
#include "game/sidemodes/Shotgun.h"
#include "server/DimensionTable.h"
#include "session/hud/HudRefs.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "session/state/VehicleSeat.h"
#include "input/Input.h"
#include "player/PlayerController.h"
#include "render/Texture.h"
#include "settings/Settings.h"
#include "ui/InventoryScreen.h"
#include "server/ProgressionInPlay.h"
#include "player/SwordCharge.h"
#include "render/HudRenderer.h"
#include "inventory/ArmorPoints.h"
#include "ui/HudFrames.h"
#include "ui/UiDraw.h"
#include "util/KeyCodes.h"
#include "dimension/Dimension.h"
#include "world/structures/Structures.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {

namespace {

// Held in either hand, this one brings up the player's position and the gate target's line in
// compassLines.
constexpr ItemId kArkCompass = 561;
// This one also brings up the position, but its distance line appears only in the Jade dimension.
constexpr ItemId kFirehouseCompass = 583;
// Counted on the world's clock from the moment the selected slot changes; the last of these
// seconds is the fade.
constexpr double kHeldNameSeconds = 2.0;
// The hold that fills the bar when ragdollGetUpShare works it out.
constexpr float kGetUpSeconds = 1.5f;

bool holding(const Inventory& inv, ItemId id)
{
    const ItemStack& held = inv.slot(inv.selected);
    const ItemStack& off = inv.offhand();
    // Either hand will do. The count is tested too, because a stack with an id and a count of 0 is
    // not a held item.
    return (held.id == id && held.count > 0) || (off.id == id && off.count > 0);
}

ItemId heldId(const Inventory& inv)
{
    const ItemStack& held = inv.slot(inv.selected);
    // The selected slot only, never the off hand; an empty stack gives ITEM_NONE whatever id it
    // still carries.
    return held.count > 0 ? held.id : ITEM_NONE;
}

bool offhandHolds(const Inventory& inv, ItemId id)
{
    const ItemStack& off = inv.offhand();
    return off.id == id && off.count > 0;
}

bool inGame(const HudRefs& s)
{
    return s.frame.gameState == GameState::Playing;
}

bool inventoryOpen(const HudRefs& s)
{
    // A missing screen counts as closed, so the panels still draw without one.
    return s.inventoryScreen && s.inventoryScreen->isOpen();
}

std::string keyLabel(const HudRefs& s, Bind bind)
{
    // Read from the settings on each call, so a prompt follows a key the player has rebound.
    return Settings::keyName(s.settings.key(bind));
}

// A centred line in a dark rounded box.
void boxedLine(HudRefs& s, int32_t panel, float cy, float scale, const glm::vec4& colour, const std::string& text)
{
    HudRenderer& hud = s.hud;
    const float w = uidraw::textWidth(hud, text, scale);
    const float x = (hud.width - w) / 2;
    // The height passed in is the top of the text, not the middle of the box, which starts 6 above
    // it. At scale 1 and text scale 1 the box is 12 + 12 = 24 high.
    hud.roundedRect(x - 14, cy - 6, w + 28, 12 * scale * hud.textScale + 12, 6, {0.01f, 0.02f, 0.04f, 0.78f});
    hudSay(s, panel, x, cy, scale, colour, text);
}

glm::ivec3 blockPos(const glm::vec3& p)
{
    // Rounds down on all axes, so (-0.5, 64.2, 3.9) is block (-1, 64, 3); a plain cast would put
    // the first at 0.
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

// The Scatling-world generator whose strongholds the eye of the Second finds,
// kept until the world seed changes.
const WorldGen& scatlingGenerator(HudRefs& s)
{
    HudPanelState& st = s.frame.hudPanels;
    // The seed is derived from the world's by a fixed XOR, so one world gives the same strongholds
    // every time. It must stay the same value as the one that world is generated with, or the line
    // points at nothing.
    const uint32_t seed = s.world.seed ^ 0x504F4F50u;
    // Building a generator on each frame would be wasted work, so it is made on first use and
    // again when the derived seed differs. A rebuild may end the life of the reference returned
    // earlier; do not store it.
    if (!st.strongholdGen || st.strongholdSeed != seed) {
        st.strongholdGen = std::make_shared<WorldGen>(seed, GenMode::Poop);
        st.strongholdSeed = seed;
    }
    return *st.strongholdGen;
}

// The gate target's name and the line towards its site.
std::string arkCompassLine(const HudRefs& s)
{
    const ArkProgression::Target target = s.world.level.guidance.target;
    const std::string name = ArkProgression::targetName(target);
    const ArkTargetSite at = arkTargetSite(s.world.level, target);
    const bool inferno = at.dim == DimId::Inferno;
    std::string line;
    // A known site gives the direction line. With no site yet, a target in the Inferno asks a
    // player elsewhere to go there first.
    if (at.site.valid)
        line = ArkProgression::compassLine(target, static_cast<int32_t>(at.dim), at.site.pos,
                                           static_cast<int32_t>(s.world.activeDim), s.world.player.pos);
    else if (inferno && s.world.activeDim != DimId::Inferno)
        line = "Enter the Inferno to locate";
    // Catches both the case with no site and an empty answer from compassLine, so the frame always
    // has some text in it.
    if (line.empty())
        line = "Searching for a landmark";
    return name.empty() ? line : name + "  " + line;
}

// The compass lines at the top right, one digital frame each, downwards.
void compassLines(HudRefs& s)
{
    std::vector<std::string> lines;
    const Inventory& inv = s.world.inventory;
    const glm::ivec3 b = blockPos(s.world.player.pos);
    // With this item in the main hand the stronghold and ore gadget lines are left out; the other
    // lines are not affected.
    const bool dislocator = heldId(inv) == items::CervicalDislocator;
    // One buffer serves several lines. Each is copied into the list before the next snprintf
    // writes over it.
    char line[160];
    // The eye works from the off hand only, unlike the two compasses below. A failed search adds
    // no line.
    if (offhandHolds(inv, items::EyeOfTheSecond) && !dislocator) {
        glm::ivec3 stronghold{0};
        if (Structures::nearestStronghold(scatlingGenerator(s), b.x, b.z, stronghold)) {
            std::snprintf(line, sizeof line, "YOU  %d %d %d    STRONGHOLD  %d %d %d  [SCATLING]", b.x, b.y, b.z,
                          stronghold.x, stronghold.y, stronghold.z);
            lines.emplace_back(line);
        }
    }
    if (holding(inv, kArkCompass) || holding(inv, kFirehouseCompass)) {
        std::snprintf(line, sizeof line, "XYZ %d %d %d", b.x, b.y, b.z);
        lines.emplace_back(line);
    }
    Dimension* d = currentDimension(s.world);
    glm::ivec3 firehouse{0};
    // The tests run left to right, so the dimension is known to exist before its generator is
    // used, and the search is not run without the compass in hand.
    if (holding(inv, kFirehouseCompass) && s.world.activeDim == DimId::Jade && d &&
        Structures::nearestFirehouse(d->generator(), b.x, b.z, firehouse)) {
        // Distance on the ground, height left out: 30 blocks east and 40 south reads "D 50".
        const int distance = static_cast<int>(std::lround(std::hypot(firehouse.x - b.x, firehouse.z - b.z)));
        std::snprintf(line, sizeof line, "FIREHOUSE %d %d  D %d", firehouse.x, firehouse.z, distance);
        lines.emplace_back(line);
    }
    if (holding(inv, kArkCompass))
        lines.push_back(arkCompassLine(s));
    const LevelData& l = s.world.level;
    // A death in another dimension gives no line, as its coordinates would mean nothing here.
    if (l.lastDeathValid && l.lastDeathDim == static_cast<int32_t>(s.world.activeDim))
        lines.push_back(lastDeathLine(s.world.player.pos, glm::vec3(static_cast<float>(l.lastDeathX),
                                                              static_cast<float>(l.lastDeathY),
                                                              static_cast<float>(l.lastDeathZ))));
    if (offhandHolds(inv, items::OreGadget) && !inventoryOpen(s) && !dislocator) {
        std::snprintf(line, sizeof line, "ORE GADGET  XYZ %d %d %d", b.x, b.y, b.z);
        lines.emplace_back(line);
    }
    HudRenderer& hud = s.hud;
    // Below the time badge while it shows.
    float y = inGame(s) && s.frame.clock.scale != 1.0f ? 54.0f : 16.0f;
    for (const std::string& text : lines) {
        const float w = uidraw::textWidth(hud, text, 0.9f) + 32;
        const float x = hud.width - w - 16;
        hudDigitalFrame(hud, x, y, w, 28, {0.42f, 0.9f, 1, 0.9f}, {0.01f, 0.03f, 0.06f, 0.82f});
        hudSay(s, kPanelCompass, x + 16, y + 7, 0.9f, {0.86f, 0.96f, 1, 1}, text);
        // A frame of 28 and a gap of 8.
        y += 36;
    }
    // A negative start means no run is being timed. The clock is centred at the top, apart from
    // the list on the right.
    if (s.frame.speedrunStart >= 0.0) {
        const std::string text = speedrunLine(s.world.now - s.frame.speedrunStart);
        const float w = uidraw::textWidth(hud, text, 1.0f) + 32;
        hudDigitalFrame(hud, (hud.width - w) / 2, 16, w, 30, {1, 0.78f, 0.3f, 0.9f}, {0.03f, 0.02f, 0.01f, 0.82f});
        hudSay(s, kPanelCompass, (hud.width - w) / 2 + 16, 23, 1.0f, {1, 0.92f, 0.7f, 1}, text);
    }
}

void burningAndLiquid(HudRefs& s)
{
    HudRenderer& hud = s.hud;
    const float W = hud.width, H = hud.height;
    const float now = static_cast<float>(s.world.now);
    if (s.world.player.burnTime > 0.0f) {
        // The tint breathes with the sine, its alpha moving between 0.07 and 0.095.
        hud.rect(0, 0, W, H, {1.0f, 0.16f, 0.01f, 0.07f + 0.025f * (0.5f + 0.5f * std::sin(9 * now))});
        hud.alpha = 0.68f;
        // Flames 94 wide set 70 apart overlap by 24, so no gap shows between them. The row starts
        // left of the screen and ends past its right edge, and the x term in the sine makes
        // neighbours bob out of step.
        for (float x = -20; x < W + 94; x += 70)
            hud.icon(x, H - 84 + 9 * std::sin(7 * now + 0.035f * x), 94, 94, kBurningFlameTile, s.blockAtlas, 1.0f);
        // The alpha belongs to the HUD, not to this panel: left at 0.68 it would fade whatever is
        // drawn next.
        hud.alpha = 1.0f;
    }
    Dimension* d = currentDimension(s.world);
    if (!d || s.world.activeDim == DimId::Poop)
        return;
    // The block at the eyes decides, so wading with the head above the surface shows no overlay.
    const glm::ivec3 eye = blockPos(s.world.player.eyePos());
    const BlockId block = d->world.getBlock(eye.x, eye.y, eye.z);
    // The water curse keeps the eye under water out of any liquid too.
    const bool liquid = BlockRegistry::get(block).liquid;
    if (!liquid && !s.world.player.hasEffect(EffectType::DungeonWater))
        return;
    // Under the curse with no liquid at the eyes the look of water is used; in a real liquid that
    // liquid's own look wins.
    const LiquidOverlay o = liquidOverlayFor(static_cast<int>(liquid ? block : BlockId::Water));
    hud.rect(0, 0, W, H, {o.r, o.g, o.b, o.a});
    hud.alpha = 0.52f;
    // The tiles drift up at 10 and right at 18 units a second. The offsets wrap at 96, the tile
    // size, so the jump back cannot be seen. After 10 s the first column starts at 84 - 96 = -12,
    // which still covers the left edge.
    for (float y = -96 - std::fmod(10 * now, 96.0f); y < H + 96; y += 96)
        for (float x = std::fmod(18 * now, 96.0f) - 96; x < W + 96; x += 96)
            hud.icon(x, y, 96, 96, o.tile, s.blockAtlas, 1.0f);
    hud.alpha = 1.0f;
}

void heldItemName(HudRefs& s)
{
    HudPanelState& st = s.frame.hudPanels;
    const int slot = s.world.inventory.selected;
    // Only a change of slot starts the timer; a new item in the same slot does not. A negative
    // stored slot means none has been seen yet.
    if (slot != st.lastSlot) {
        // The first pass only learns the slot.
        if (st.lastSlot >= 0)
            st.heldNameUntil = s.world.now + kHeldNameSeconds;
        st.lastSlot = slot;
    }
    const double left = st.heldNameUntil - s.world.now;
    const ItemStack& held = s.world.inventory.slot(slot);
    // The stack is read now, so moving to an empty slot shows nothing even while the timer runs.
    if (left <= 0.0 || held.empty())
        return;
    HudRenderer& hud = s.hud;
    const std::string label = heldItemLabel(ItemRegistry::get(held.id).name);
    const float w = uidraw::textWidth(hud, label, 1.8f);
    // Above the stats line's panel, the top of the hearts and energy rows, in either hotbar style.
    const float statsTop = hud.height - 66.0f - (hud.classicHotbar ? 26.0f : 52.0f) - 26.0f;
    // The alpha is the time left, capped at 1: full for the first second, then 0.5 with half a
    // second to go.
    hudSay(s, kPanelHeldName, (hud.width - w) / 2, statsTop - 6.0f - 12.0f * 1.8f, 1.8f,
           {0.96f, 0.93f, 0.84f, static_cast<float>(std::min(left, 1.0))}, label);
}

void portalPlacementBanner(HudRefs& s)
{
    if (s.world.now >= s.play.portalBannerUntil)
        return;
    HudRenderer& hud = s.hud;
    const std::string text = s.play.portalSnap ? "PORTAL PLACEMENT  BLOCK SNAP" : "PORTAL PLACEMENT  FREE";
    const float len = static_cast<float>(text.size());
    // The width is reckoned at 10 a character, so half is 5. "PORTAL PLACEMENT  FREE" has 22
    // characters: on a 1280 screen it starts at 640 - 110 = 530, in a box 240 wide.
    const float x = hud.width / 2 - 5 * len;
    hud.rect(x - 10, hud.height - 118, 20 + 10 * len, 29, {0.01f, 0.02f, 0.04f, 0.9f});
    hudSay(s, kPanelPortalPlacement, x, hud.height - 112, 1.25f, {0.38f, 0.82f, 1, 1}, text);
}

void ragdollPrompt(HudRefs& s)
{
    HudPanelState& st = s.frame.hudPanels;
    // Standing up clears the counter, so the next fall starts from an empty bar.
    if (!s.world.player.ragdolled) {
        st.ragdollHold = 0.0f;
        return;
    }
    HudRenderer& hud = s.hud;
    const int32_t jumpKey = s.settings.key(Bind::Jump);
    // The hold must be unbroken, as one step with the key up sets it back to zero. It grows by the
    // step length, so this should run once a step.
    st.ragdollHold = s.input.keyDown(jumpKey) ? st.ragdollHold + s.world.stepLength : 0.0f;
    const std::string first = "HOLD " + Settings::keyName(jumpKey) + " TO GET UP";
    const std::string second = "WASD WRIGGLE   F5 CAMERA   RELEASE FLOPS";
    const float w = std::max(uidraw::textWidth(hud, first, 1.2f), uidraw::textWidth(hud, second, 0.8f)) + 40;
    const float x = (hud.width - w) / 2, y = hud.height - 290;
    hudDigitalFrame(hud, x, y, w, 66, {1, 0.7f, 0.3f, 0.9f}, {0.04f, 0.02f, 0.01f, 0.82f});
    hudSay(s, kPanelRagdoll, x + 20, y + 8, 1.2f, {1, 0.9f, 0.7f, 1}, first);
    // The ragdoll's own hold is the one that stands the player up (the pad's button counts too).
    const PlayerRagdoll* doll = s.controller ? &s.controller->ragdoll : nullptr;
    // Without an active ragdoll the bar falls back on the counter kept here: 0.6 s of 1.5 s fills
    // 0.4 of it.
    const float share = doll && doll->active() ? doll->getUpProgress() : ragdollGetUpShare(st.ragdollHold);
    hud.rect(x + 20, y + 32, w - 40, 5, {0.1f, 0.06f, 0.03f, 0.9f});
    hud.rect(x + 20, y + 32, (w - 40) * share, 5, {1, 0.74f, 0.3f, 1});
    hudMark(s, kPanelRagdoll, x + 20, y + 32, "get-up " + std::to_string(static_cast<int>(share * 100)));
    hudSay(s, kPanelRagdoll, x + 20, y + 44, 0.8f, {0.9f, 0.8f, 0.7f, 0.9f}, second);
}

// Panel 4: the sword's charge under the cross-hair.
void swordChargeMeter(HudRefs& s)
{
    if (!inGame(s) || inventoryOpen(s) || s.world.player.mode == GameMode::Spectator || !s.controller)
        return;
    if (!isSwordItem(heldId(s.world.inventory)))
        return;
    int tone = 0;
    // Between rushes the bar is the cooldown left before the next charge.
    const SwordCharge& sword = s.controller->swordCharge();
    // The tone is set by the call and picks the colour below. A negative fill means there is
    // nothing to show, which differs from 0, an empty bar that is still drawn.
    const float fill = swordMeterFill(sword, sword.cooldown, tone);
    if (fill < 0.0f)
        return;
    HudRenderer& hud = s.hud;
    const float x = hud.width / 2 - 33, y = hud.height / 2 + 21;
    hud.roundedRect(x, y, 66, 6, 3, {0.02f, 0.02f, 0.03f, 0.8f});
    const glm::vec4 colour = tone == 2   ? glm::vec4(1, 0.95f, 0.55f, 1)
                             : tone == 1 ? glm::vec4(0.85f, 0.9f, 1, 0.9f)
                                         : glm::vec4(0.55f, 0.55f, 0.58f, 0.9f);
    // The bar is 64 wide inside a groove of 66, which leaves a border of 1 all round.
    hud.rect(x + 1, y + 1, 64 * fill, 4, colour);
    hudMark(s, kPanelSwordCharge, x, y, "sword " + std::to_string(static_cast<int>(std::lround(fill * 100))));
}

// Panel 5: the world's time speed when it is not 1.
void timeBadge(HudRefs& s)
{
    const WorldClock& clock = s.frame.clock;
    if (!inGame(s) || clock.scale == 1.0f)
        return;
    HudRenderer& hud = s.hud;
    const std::string text = timeBadgeText(clock.scale, clock.affectPlayer);
    const float w = uidraw::textWidth(hud, text, 1.0f) + 24;
    const float x = hud.width - 16 - w, y = 16;
    // The badge fades with the whitespace effect through the HUD's alpha, which is put back to 1
    // after the text.
    const float fade = HudRenderer::whitespaceVisibility(s.frame.whitespaceDissolve).status;
    hud.alpha = fade;
    hud.roundedRect(x, y, w, 30, 8, {0.02f, 0.03f, 0.05f, 0.82f});
    hudSay(s, kPanelTimeBadge, x + 12, y + 8, 1.0f, timeBadgeColour(clock.scale), text);
    hud.alpha = 1.0f;
}

// Panel 6: the aimed weapons' cross-hair.
void weaponCrosshairPanel(HudRefs& s)
{
    const ItemId held = heldId(s.world.inventory);
    const bool shotgun = held == items::Shotgun;
    // The portal guns share this panel with the shotgun; any other held item leaves it. A
    // ragdolled player has no aim to show.
    if (!inGame(s) || inventoryOpen(s) || s.world.player.ragdolled || (!shotgun && heldGunOf(held) == HeldGun::None))
        return;
    HudRenderer& hud = s.hud;
    const float spread = shotgun ? shotgunSpreadRadians(s.world.worldState.shotgun) : 0.0f;
    // The spread's half angle over the vertical field of view gives the ring's radius.
    const float fov = glm::radians(std::max(s.settings.fov, 1.0f));
    // With a field of view of 90 degrees on a HUD 720 high, a spread of 0.05 gives about 0.05 / 1
    // * 360 = 18. The portal guns have no spread and get the smallest ring, 10.
    const float radius = std::max(10.0f, std::tan(spread) / std::tan(fov / 2) * hud.height / 2);
    // The arcs take the colours of the gun's portals: green for the pocket gun,
    // and on the device a pip for each opening of the hand's pair that is open.
    const HeldGun gun = heldGunOf(held);
    const bool green = gun == HeldGun::Jorv;
    const int slot = s.world.inventory.selectedHotbar();
    // The double remainder brings any slot into 0 to 8 before it is used as an index: 9 becomes 0,
    // and -1, whose remainder is -1 in C++, becomes 8.
    const PortalPair& pair = s.world.portalGun.pairs[static_cast<size_t>(((slot % 9) + 9) % 9)];
    const bool leftPip = gun == HeldGun::Crucible && pair.p[0].open;
    const bool rightPip = gun == HeldGun::Crucible && pair.p[1].open;
    // The ready state matters for the shotgun alone; the portal guns count as ready.
    const bool ready = !shotgun || shotgunCanFire(s.world.worldState.shotgun);
    hud.weaponCrosshair({hud.width / 2, hud.height / 2}, radius, !shotgun, green, leftPip, rightPip, spread, ready);
    hudMark(s, kPanelWeaponCrosshair, hud.width / 2, hud.height / 2, shotgun ? "ring" : "arcs");
}

// Panel 44: a red wedge round the cross-hair pointing where the last blow came from.
void hitMarkerPanel(HudRefs& s)
{
    const Player& p = s.world.player;
    if (!inGame(s) || p.hitFromTime <= 0.0f)
        return;
    const glm::vec2 u = hitMarkerDirection(p.pos, p.camera.yaw, p.hitFrom);
    // Zero means the blow came from the player's own spot, so there is no direction to point in.
    if (u == glm::vec2(0.0f))
        return;
    HudRenderer& hud = s.hud;
    const glm::vec2 c(hud.width / 2, hud.height / 2);
    const glm::vec2 side(-u.y, u.x);
    // Full strength until half a second is left, then down evenly: 0.25 s gives 0.5.
    const float fade = std::min(p.hitFromTime / 0.5f, 1.0f);
    const glm::vec4 red(1.0f, 0.16f, 0.1f, 0.88f * fade);
    const float r = 84.0f;
    // A bar across the direction with an arrow tip beyond it.
    hud.quad(c + u * r - side * 30.0f, c + u * (r + 8.0f) - side * 24.0f, c + u * (r + 8.0f) + side * 24.0f,
             c + u * r + side * 30.0f, red);
    // The two middle corners are the same point, which folds the four-sided shape into a triangle.
    hud.quad(c + u * (r + 8.0f) - side * 14.0f, c + u * (r + 24.0f), c + u * (r + 24.0f),
             c + u * (r + 8.0f) + side * 14.0f, red);
    hudMark(s, kPanelHitMarker, c.x + u.x * r, c.y + u.y * r, "hit");
}

// Panel 7: the pause menu's mode guide over the running game.
void modeGuidePanel(HudRefs& s)
{
    if (!s.modeGuide.open || !inGame(s))
        return;
    s.hud.renderModeGuide(static_cast<GameMode>(s.modeGuide.guideMode));
    hudMark(s, kPanelModeGuide, 0, 0, "guide " + std::to_string(s.modeGuide.guideMode));
}

// The creature in Sol's hands: a joined game finds it among the host's
// creatures it is shown, as the host holds it.
const Entity* carriedCreature(HudRefs& s, uint32_t netId)
{
    // A net id of 0 stands for empty hands.
    if (netId == 0)
        return nullptr;
    if (s.frame.client) {
        // The pointer goes into the client's list, or below into the dimension's, so it holds only
        // while that list is unchanged. carryingPanel uses it at once.
        for (const Entity& e : s.frame.client->entities)
            if (e.netId == netId)
                return &e;
        return nullptr;
    }
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return nullptr;
    const int i = d->entities->indexOfNetId(netId);
    return i < 0 ? nullptr : &d->entities->entities()[static_cast<size_t>(i)];
}

// Panel 9: what Sol carries.
void carryingPanel(HudRefs& s)
{
    if (!gmIsSol(s.world.player.mode) || !s.controller)
        return;
    const PlayerController& c = *s.controller;
    if (c.carriedBlock == BlockId::Air && c.carriedMob == 0)
        return;
    HudRenderer& hud = s.hud;
    const float x = (hud.width - 224) / 2, y = hud.height - 300;
    hudDigitalFrame(hud, x, y, 224, 44, {1, 0.8f, 0.3f, 0.9f}, {0.04f, 0.03f, 0.01f, 0.82f});
    hudSay(s, kPanelCarrying, x + 12, y + 6, 0.8f, {1, 0.85f, 0.5f, 1}, "CARRYING");
    // This name stays when a creature is carried but cannot be found in the list, and no icon is
    // drawn then.
    std::string name = "CREATURE";
    ItemId icon = ITEM_NONE;
    if (const Entity* mob = carriedCreature(s, c.carriedMob)) {
        icon = spawnEggForEntity(mob->type);
        name = heldItemLabel(entityDebugName(mob->type).c_str());
    }
    // Tested after the creature, so a carried block takes over both the icon and the name if both
    // are set.
    if (c.carriedBlock != BlockId::Air) {
        icon = itemOfBlock(c.carriedBlock);
        name = heldItemLabel(ItemRegistry::get(icon).name);
    }
    if (icon != ITEM_NONE) {
        hud.itemIcon(x + 12, y + 20, 20, 20, icon, s.blockAtlas);
        hudMark(s, kPanelCarrying, x + 12, y + 20, std::string("icon ") + ItemRegistry::get(icon).name);
    }
    hudSay(s, kPanelCarrying, x + 40, y + 22, 1.0f, {1, 1, 1, 1}, name);
}

// Panel 10: the Sol speed banner.
void solSpeedBanner(HudRefs& s)
{
    const HudPanelState& st = s.frame.hudPanels;
    if (!gmIsSol(s.world.player.mode) || st.speedBanner.empty() || s.world.now >= st.speedBannerUntil)
        return;
    HudRenderer& hud = s.hud;
    // Solid until the last 0.45 s, then fading: 0.225 s left gives 0.5. Box and text share the
    // value.
    const float a = std::clamp(static_cast<float>(st.speedBannerUntil - s.world.now) / 0.45f, 0.0f, 1.0f);
    const float w = uidraw::textWidth(hud, st.speedBanner, 2.4f);
    hud.rect((hud.width - w) / 2 - 18, 108, w + 36, 44, {0.01f, 0.045f, 0.03f, 0.82f * a});
    hudSay(s, kPanelSpeedBanner, (hud.width - w) / 2, 118, 2.4f, {0.40f, 1.0f, 0.48f, a}, st.speedBanner);
}

// Panel 13: the bus's speed, nitro and controls.
void busPanel(HudRefs& s)
{
    const BusDriveState& bus = s.world.bus;
    if (!bus.driving)
        return;
    HudRenderer& hud = s.hud;
    const std::string speed = speedReadout(bus.speed);
    const float w = uidraw::textWidth(hud, speed, 1.6f) + 40;
    const float x = (hud.width - w) / 2, y = hud.height - 250;
    hudDigitalFrame(hud, x, y, w, 40, {1, 0.8f, 0.2f, 0.9f}, {0.03f, 0.03f, 0.01f, 0.85f});
    hudSay(s, kPanelBus, x + 20, y + 10, 1.6f, {1, 0.94f, 0.7f, 1}, speed);
    const float bx = (hud.width - 200) / 2, by = y + 48;
    // A full tank is 100, so 30 fills 0.3 of the bar, 60 of its 200. The clamp keeps a larger or
    // negative amount inside the groove. At a quarter or less the colour changes.
    const float nitro = std::clamp(bus.fuel / 100.0f, 0.0f, 1.0f);
    hud.rect(bx, by, 200, 8, {0.05f, 0.05f, 0.08f, 0.85f});
    hud.rect(bx, by, 200 * nitro, 8, nitro > 0.25f ? glm::vec4(0.3f, 0.8f, 1, 1) : glm::vec4(1, 0.4f, 0.2f, 1));
    hudSay(s, kPanelBus, bx, by + 12, 0.8f, {0.8f, 0.9f, 1, 1}, bus.flying ? "NITRO  -  FLYING" : "NITRO");
    const std::string controls = "W GAS  S BRAKE  A/D STEER  SPACE FLY UP  CTRL NITRO  SHIFT BRAKE/DIVE  E EXIT";
    const float cw = uidraw::textWidth(hud, controls, 0.75f);
    hudSay(s, kPanelBus, (hud.width - cw) / 2, hud.height - 22, 0.75f, {0.8f, 0.84f, 0.9f, 0.9f}, controls);
}

// Panel 15: the pump shotgun's shells.
void shotgunPanel(HudRefs& s)
{
    // At the wheel the car panel shows instead.
    if (heldId(s.world.inventory) != items::Shotgun || s.vehicleSeat.drivenCar >= 0)
        return;
    const ShotgunState& gun = s.world.worldState.shotgun;
    // The loaded shells come from the gun's state and the spare ones from the inventory, so the
    // line shows both without either being changed.
    const std::string text = shotgunLine(gun.shells, s.world.inventory.count(items::ShotgunShell), gun.drillShells,
                                         s.world.inventory.count(items::DrillShell), gun.phase == ShotgunPhase::Pump,
                                         gun.phase == ShotgunPhase::Reload);
    HudRenderer& hud = s.hud;
    const float w = uidraw::textWidth(hud, text, 1.0f) + 28;
    const float x = hud.width - w - 24, y = hud.height - 64;
    hudDigitalFrame(hud, x, y, w, 30, {1, 0.55f, 0.2f, 0.9f}, {0.03f, 0.02f, 0.01f, 0.85f});
    hudSay(s, kPanelShotgun, x + 14, y + 8, 1.0f, {1, 0.9f, 0.8f, 1}, text);
}

// Panel 17: the "NO FUN ALLOWED" flash and text.
void noFunBanner(HudRefs& s)
{
    const HudPanelState& st = s.frame.hudPanels;
    HudRenderer& hud = s.hud;
    const double now = s.world.now;
    // The flash and the text run on separate timers, and either can show without the other.
    if (now < st.noFunFlashUntil) {
        // The time left over 10, held between the two limits: strongest with 4.8 s or more to go,
        // 0.3 at 3 s, and steady at 0.18 for the last 1.8 s before it cuts off.
        const float a = std::clamp(static_cast<float>(st.noFunFlashUntil - now) / 10.0f, 0.18f, 0.48f);
        hud.rect(0, 0, hud.width, hud.height, {0.72f, 0.02f, 0.04f, a});
        hudMark(s, kPanelNoFun, 0, 0, "flash");
    }
    if (now < st.noFunTextUntil) {
        const std::string text = "NO FUN ALLOWED";
        const float w = uidraw::textWidth(hud, text, 4.2f);
        // The text throbs between alpha 0.1 and 1, a little more than twice a second.
        hudSay(s, kPanelNoFun, (hud.width - w) / 2, 0.38f * hud.height, 4.2f,
               {1.0f, 0.12f, 0.12f, 0.55f + 0.45f * static_cast<float>(std::sin(14 * now))}, text);
    }
}

// Panel 43: the latest save failed; stays until a save succeeds.
void saveProblemBanner(HudRefs& s)
{
    if (!inGame(s) || s.world.worldState.saveProblem.empty())
        return;
    boxedLine(s, kPanelSaveProblem, 52, 1.0f, {1.0f, 0.42f, 0.36f, 1.0f}, "NOT SAVED: " + s.world.worldState.saveProblem);
}

// Panel 19: air bubbles, then armour and lube.
void airAndArmour(HudRefs& s)
{
    s.hud.renderAir(s.world.player);
    // The bubbles are drawn by the call above; this only notes them. The 0.01 allows for rounding,
    // so full air is not noted as used.
    if (s.world.player.air < s.world.player.maxAir - 0.01f && s.world.player.maxAir > 0.0f)
        hudMark(s, kPanelAirArmour, s.hud.width / 2, 0, "air");
    // These two modes get no armour or lube row, but the air above is handled for them too.
    if (s.world.player.mode == GameMode::Creative || s.world.player.mode == GameMode::Spectator)
        return;
    const float lube = s.world.player.lubricantCoat;
    // Lube above a fifth of a coat lifts the speed cap.
    if (s.hud.renderArmorLube(playerArmorPoints(s.world.inventory), lube, lube > 0.2f, s.world.now) > 0.0f)
        hudMark(s, kPanelAirArmour, s.hud.width / 2 - 232, 0, "armour " + std::to_string(playerArmorPoints(s.world.inventory)));
}

// Panel 21: the game mode's label after a change.
void gameModeLabelPanel(HudRefs& s)
{
    if (inventoryOpen(s) || s.world.now >= s.modeGuide.actionBarUntil)
        return;
    const std::string text = gameModeLabel(static_cast<GameMode>(s.modeGuide.hudMode));
    // An out-of-range mode gives an empty label, and then the box is left out as well.
    if (!text.empty())
        boxedLine(s, kPanelGameMode, s.hud.height - 240, 1.2f, {0.9f, 0.95f, 1, 1}, text);
}

// Panel 22: the liquid gun's mode and ammunition.
void liquidGunPanel(HudRefs& s)
{
    if (heldId(s.world.inventory) != items::LiquidDispersalGun || inventoryOpen(s) || s.world.player.mode == GameMode::Spectator)
        return;
    const int mode = s.play.gunMode;
    int loaded = 0;
    int carried = 0;
    // Modes below 5 spray gel from the level's tanks. Mode 5 fires water and the rest lava, with
    // charges kept on the gun.
    if (mode < 5) {
        // What is left in the tank, and what the carried gel would refill it with.
        const int tank = liquidModeTank(static_cast<uint8_t>(mode));
        const ItemId gel = liquidModeAmmo(static_cast<uint8_t>(mode));
        // A negative tank means the mode has none, so it must not be used as an index. A part-used
        // spray is not counted: 7.6 left shows 7, and anything below zero shows 0.
        if (tank >= 0)
            loaded = static_cast<int>(std::floor(std::max(s.world.level.gelSpray[static_cast<size_t>(tank)], 0.0f)));
        carried = gel != ITEM_NONE ? s.world.inventory.count(gel) : 0;
    } else {
        const LiquidGunState& gun = s.world.portalGun.liquid;
        loaded = std::max(mode == 5 ? gun.waterCharges : gun.lavaCharges, 0);
        carried = s.world.inventory.count(mode == 5 ? items::WaterBucket : items::LavaBucket);
    }
    std::string name = liquidModeName(static_cast<LiquidMode>(mode));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string ammo = liquidAmmoText(mode, s.world.player.mode == GameMode::Creative, loaded, carried);
    HudRenderer& hud = s.hud;
    const glm::vec3 c = liquidModeColor(static_cast<LiquidMode>(mode));
    const float x = hud.width - 284, y = hud.height - 118;
    hudDigitalFrame(hud, x, y, 260, 48, {c.r, c.g, c.b, 0.9f}, {0.01f, 0.02f, 0.04f, 0.85f});
    hudSay(s, kPanelLiquidGun, x + 12, y + 6, 1.0f, {c.r, c.g, c.b, 1}, name + ammo);
    hudSay(s, kPanelLiquidGun, x + 12, y + 28, 0.75f, {0.75f, 0.8f, 0.9f, 0.9f}, "R  NEXT    SHIFT+R  BACK");
}

// Panel 23: the pocket-dimension gun's tuning.
void pocketGunPanel(HudRefs& s)
{
    if (heldId(s.world.inventory) != items::JorvsPortalGun || inventoryOpen(s) || s.world.player.mode == GameMode::Spectator)
        return;
    HudRenderer& hud = s.hud;
    const std::string tuned = "TUNED: " + describeJorvTuning(s.world.level.jorvSamples);
    const std::string hint = keyLabel(s, Bind::Sneak) + "SNEAK+LMB  SAMPLE    " + keyLabel(s, Bind::JorvWheel) +
                             "  TUNING WHEEL";
    // The wider of the two lines sets the frame, each measured at the scale it is drawn in.
    const float w = std::max(uidraw::textWidth(hud, tuned, 0.95f), uidraw::textWidth(hud, hint, 0.75f)) + 24;
    const float x = hud.width - w - 24, y = hud.height - 118;
    hudDigitalFrame(hud, x, y, w, 48, {0.75f, 0.45f, 1, 0.9f}, {0.02f, 0.01f, 0.04f, 0.85f});
    hudSay(s, kPanelPocketGun, x + 12, y + 6, 0.95f, {0.92f, 0.84f, 1, 1}, tuned);
    hudSay(s, kPanelPocketGun, x + 12, y + 28, 0.75f, {0.75f, 0.7f, 0.9f, 0.9f}, hint);
}

// Panel 24: the elemental area and dungeon spawn element after a change.
void dungeonTools(HudRefs& s)
{
    if (inventoryOpen(s) || !s.controller)
        return;
    const PlayerController& c = *s.controller;
    const double now = s.world.now;
    HudRenderer& hud = s.hud;
    float y = hud.height - 280;
    if (now < c.aoeShownUntil) {
        boxedLine(s, kPanelDungeonTools, y, 1.1f, {0.9f, 0.95f, 1, 1},
                  "ELEMENTAL AOE  " + std::to_string(c.aoeSize) + "x");
        // The second label moves up only when the first one is showing; alone, it takes the lower
        // place.
        y -= 34;
    }
    if (c.showDungeonSpawnElement(now)) {
        const std::string text = std::string("DUNGEON MOB  ") + VoroRadeveve::elementName(c.dungeonSpawnElement());
        const glm::vec3 sky = VoroRadeveve::skyColor(c.dungeonSpawnElement());
        const float w = uidraw::textWidth(hud, text, 1.1f) + 28;
        hud.rect((hud.width - w) / 2, y - 6, w, 28, {sky.r, sky.g, sky.b, 0.85f});
        hudSay(s, kPanelDungeonTools, (hud.width - w) / 2 + 14, y, 1.1f, {1, 1, 1, 1}, text);
    }
}

// Panel 26: the Zodazed current under the aim.
void currentPanel(HudRefs& s)
{
    const ItemId held = heldId(s.world.inventory);
    // Either form of the block in either hand will do, but the line also needs the aimed block
    // itself to be one of the two.
    const bool fallItem = holding(s.world.inventory, itemOfBlock(BlockId::ZodazedFall)) ||
                          holding(s.world.inventory, itemOfBlock(BlockId::CompactZodazedFall));
    if (!fallItem || s.world.player.ragdolled || !s.play.hit.hit)
        return;
    (void)held;
    Dimension* d = currentDimension(s.world);
    if (!d)
        return;
    const glm::ivec3 c = s.play.hit.cell;
    const BlockId block = d->world.getBlock(c.x, c.y, c.z);
    if (block != BlockId::ZodazedFall && block != BlockId::CompactZodazedFall)
        return;
    // The order must follow the facing numbers kept in the block state, as the state is used
    // directly as the index.
    static const char* const kDirections[6] = {"DOWN", "UP", "NORTH", "SOUTH", "WEST", "EAST"};
    // The remainder keeps the index inside the six names whatever the state holds: 8 reads as 2,
    // "NORTH".
    const uint8_t facing = d->world.getBlockState(c.x, c.y, c.z) % 6;
    boxedLine(s, kPanelCurrent, s.hud.height / 2 + 40, 1.0f, {0.6f, 0.95f, 1, 1}, currentLine(kDirections[facing]));
}

} // namespace

std::string deathDirection(float dx, float dz)
{
    std::string dir;
    // South is +z and east is +x. Offsets of 2 or less on an axis are left out: 10 east and 5
    // north give "NE", and (1, 1) gives "HERE".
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
    // The distance takes in height, the direction does not: a death 3 east and 4 up reads "E  D
    // 5", and one straight below reads "HERE" with its depth as the distance.
    const int distance = static_cast<int>(std::lround(std::hypot(off.x, off.y, off.z)));
    const glm::ivec3 b = blockPos(death);
    char line[128];
    std::snprintf(line, sizeof line, "LAST DEATH %s  D %d  XYZ %d %d %d", deathDirection(off.x, off.z).c_str(),
                  distance, b.x, b.y, b.z);
    return line;
}

std::string heldItemLabel(const char* name)
{
    // A null name becomes an empty label. Underscores turn into spaces, so "iron_sword" reads
    // "IRON SWORD".
    std::string out = name ? name : "";
    for (char& c : out)
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

LiquidOverlay liquidOverlayFor(int block)
{
    // The cases are block ids as plain numbers and must follow the block list if ids change. Each
    // gives a tint, its alpha and the tile to scroll; an id not listed gets the default look.
    switch (block) {
    case 108: return {0.18f, 0.30f, 0.03f, 0.20f, 276};
    case 137: return {0.28f, 0.15f, 0.05f, 0.22f, 463};
    case 95: return {0.16f, 0.12f, 0.08f, 0.20f, 256};
    case 16: return {0.52f, 0.14f, 0.02f, 0.30f, 19};
    default: return {0.03f, 0.18f, 0.38f, 0.20f, 18};
    }
}


void hudSay(HudRefs& s, int32_t panel, float x, float y, float scale, const glm::vec4& colour, const std::string& text)
{
    // The text is drawn whether or not there is a record. Text drawn straight on the HUD would be
    // missing from the record, so panels should come through here.
    s.hud.text(x, y, scale, colour, text);
    if (s.frame.hudPanels.record)
        s.frame.hudPanels.record->push_back({panel, x, y, text});
}

void hudMark(HudRefs& s, int32_t panel, float x, float y, const std::string& what)
{
    // Draws nothing. The "#" tells a noted shape apart from text that hudSay put in the same
    // record.
    if (s.frame.hudPanels.record)
        s.frame.hudPanels.record->push_back({panel, x, y, "#" + what});
}

glm::vec2 hitMarkerDirection(const glm::vec3& pos, float yawDeg, const glm::vec3& source)
{
    const glm::vec2 d(source.x - pos.x, source.z - pos.z);
    const float n = glm::length(d);
    // Closer than 0.05 there is no useful direction, and the division below would be by almost
    // nothing.
    if (n < 0.05f)
        return glm::vec2(0.0f);
    const float yaw = glm::radians(yawDeg);
    const glm::vec2 front(std::cos(yaw), std::sin(yaw));
    const glm::vec2 right(-front.y, front.x);
    // Turns the world offset into screen axes, y downwards. At yaw 0 the front is +x: a source 10
    // ahead gives (0, -1), up the screen, and one 10 towards +z gives (1, 0), to the right. Height
    // is ignored, and dividing by the distance makes the length 1.
    return glm::vec2(glm::dot(d, right), -glm::dot(d, front)) / n;
}

std::string portalPeekHint(bool peeking, const std::string& sneakKey)
{
    if (peeking)
        return "PEEKING THROUGH PORTAL  |  Release Sneak to lean back";
    return sneakKey + "  Hold Sneak to peek through portal";
}

float swordMeterFill(const SwordCharge& sword, float comboTimer, int& tone)
{
    if (sword.phase == SwordCharge::Phase::Charging || sword.phase == SwordCharge::Phase::Rushing) {
        // Tone 2 is the rush and 1 the charge. Both show the sword's own meter and take precedence
        // over the timer.
        tone = sword.phase == SwordCharge::Phase::Rushing ? 2 : 1;
        return std::clamp(sword.meter(), 0.0f, 1.0f);
    }
    tone = 0;
    // A timer of 2.3 s fills the bar, so 1.15 s shows half and longer ones stay full.
    if (comboTimer > 0.0f)
        return std::min(comboTimer / 2.3f, 1.0f);
    // Negative, because 0 would be a valid empty bar; the caller takes it as nothing to draw.
    return -1.0f;
}

std::string timeBadgeText(float speed, bool playerToo)
{
    if (speed == 1.0f)
        return {};
    std::string text = "TIME ";
    // Zero and negative speeds both read as frozen, matching the grey in timeBadgeColour.
    text += speed <= 0.0f ? std::string("FROZEN") : Commands::timeScaleText(speed);
    if (playerToo)
        text += "  +YOU";
    return text;
}

glm::vec4 timeBadgeColour(float speed)
{
    if (speed <= 0.0f)
        return {0.62f, 0.64f, 0.68f, 1};
    return speed < 1.0f ? glm::vec4(1, 0.74f, 0.22f, 1) : glm::vec4(1, 1, 1, 1);
}

std::string oreVeinLine(const std::string& name, int x, int y, int z, int distance)
{
    char line[160];
    // Fixed column widths keep several veins lined up under each other. A name over 24 characters
    // pushes its numbers right, and snprintf cuts the line at the buffer's end.
    std::snprintf(line, sizeof line, "%-24s  %5d %4d %5d   (%d blocks)", name.c_str(), x, y, z, distance);
    return line;
}

std::string speedBannerText(float speed)
{
    // Converting an infinite or NaN speed to an integer is undefined, so those read 0. The
    // fraction is dropped: 123.9 shows 123.
    return "BLJ  " + std::to_string(static_cast<int64_t>(std::isfinite(speed) ? speed : 0.0f)) + " B/S";
}

const char* gearLetter(float speed)
{
    // Between -0.3 and 0.3 the letter is N, so a vehicle that barely rolls does not flicker
    // between D and R.
    return speed > 0.3f ? "D" : speed < -0.3f ? "R" : "N";
}

std::string speedReadout(float speed)
{
    const float v = std::isfinite(speed) ? std::fabs(speed) : 0.0f;
    // Metres a second times 3.6 are kilometres an hour. The sign shows in the gear letter alone:
    // -10 reads "R   36 KM/H".
    return std::string(gearLetter(speed)) + "   " + std::to_string(std::lround(v * 3.6f)) + " KM/H";
}

std::string carBoostLabel(float launchCharge, bool driftBoost, bool drifting, float drift)
{
    // The first state that holds wins: a launch charge hides the drift boost, and that hides a
    // running drift. A charge of 0.456 reads "LAUNCH 46%".
    if (launchCharge > 0.0f)
        return "LAUNCH " + std::to_string(std::lround(launchCharge * 100)) + "%";
    if (driftBoost)
        return "DRIFT BOOST";
    if (drifting)
        return "DRIFT " + std::to_string(std::lround(drift * 100));
    return "NITRO / REGEN";
}

std::string shotgunLine(int loaded, int carried, int drillLoaded, int drillCarried, bool pumping, bool reloading)
{
    // Pumping comes before reloading, and both before the count, so an empty gun being loaded
    // reads "RELOADING". Drill shells do not stop it reading empty. 3 loaded, 12 carried and drill
    // 1 and 4 give "3 / 12  DRILL 1+4  READY".
    const char* word = pumping ? "PUMP" : reloading ? "RELOADING" : loaded <= 0 ? "EMPTY - R" : "READY";
    return std::to_string(loaded) + " / " + std::to_string(carried) + "  DRILL " + std::to_string(drillLoaded) + "+" +
           std::to_string(drillCarried) + "  " + word;
}

std::string heistChoiceLine(int target)
{
    // Target 1 is the one that can be paid for; any other gets the two-way choice.
    if (target == 1)
        return "[ P ] PAY 4096 DRUG CREDITS     [ Y ] STEAL     [ N ] BACK AWAY";
    return "[ Y ] TAKE IT ANYWAY        [ N ] BACK AWAY";
}

std::string liquidAmmoText(int mode, bool creative, int loaded, int carried)
{
    // Conversion and adhesion gel come from no tank and no item: they never run out.
    const bool bottomless = mode >= 0 && mode < 5 && liquidModeTank(static_cast<uint8_t>(mode)) < 0;
    if (creative || bottomless)
        return "  INFINITE";
    // A carried gel counts as 10 sprays: 7 loaded and 2 carried read " 27 SPRAYS". For water and
    // lava a bucket counts as 4 shots, so 1 and 2 read " 9 SHOTS".
    if (mode < 5)
        return " " + std::to_string(loaded + 10 * carried) + " SPRAYS";
    return " " + std::to_string(loaded + 4 * carried) + " SHOTS";
}

std::string gameModeLabel(GameMode mode)
{
    const int m = static_cast<int>(mode);
    // Modes 0 to 9 have a label. The rest give an empty text, which the panel takes as nothing to
    // show, and gmName is not asked about them.
    if (m < 0 || m >= 10)
        return {};
    std::string name = gmName(mode);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "GAMEMODE  " + name;
}

std::string currentLine(const std::string& direction)
{
    return "CURRENT: " + direction + "   SHIFT TO TURN";
}

float ragdollGetUpShare(float heldSeconds)
{
    return std::clamp(heldSeconds / kGetUpSeconds, 0.0f, 1.0f);
}

std::string speedrunLine(double seconds)
{
    // Part seconds are dropped and a negative time reads 00:00. 125.8 s gives "02:05"; there is no
    // hours field, so 3660 s gives "61:00".
    const int total = std::max(0, static_cast<int>(seconds));
    char line[64];
    std::snprintf(line, sizeof line, "POBBLETON SPEEDRUN  %02d:%02d", total / 60, total % 60);
    return line;
}

void showSpeedBanner(HudPanelState& st, float speed, double now)
{
    st.speedBanner = speedBannerText(speed);
    // Calling this again replaces the text and starts the time afresh. solSpeedBanner shows it
    // until then and fades it over the end.
    st.speedBannerUntil = now + 1.6;
}

void drawPortalPeekHint(HudRefs& s)
{
    if (!inGame(s))
        return;
    const glm::vec3 eye = s.world.player.eyePos();
    const glm::vec3 front = s.world.player.camera.front();
    bool possible = false;
    // Both openings of every pair are tried from the eye with a reach of 1.5; once one can be
    // peeked through, the rest are not computed.
    for (const PortalPair& pair : s.world.portalGun.pairs)
        possible = possible || portalPeek(pair.p[0], eye, front, 1.5f).active ||
                   portalPeek(pair.p[1], eye, front, 1.5f).active;
    if (!possible)
        return;
    HudRenderer& hud = s.hud;
    const bool peeking = s.frame.peekTarget >= 0; // the view looks through an opening now
    hud.rect(20, hud.height - 190, hud.width - 40, 28, {0.01f, 0.02f, 0.04f, 0.78f});
    hudSay(s, kPanelPortalPeek, 32, hud.height - 183, 0.9f, {0.7f, 0.9f, 1, 1},
           portalPeekHint(peeking, keyLabel(s, Bind::Sneak)));
}

void prepareHud(HudRefs& s)
{
    // The preview switch counts only in a capture run; in ordinary play the player's setting
    // decides alone.
    const bool classic = s.settings.classicHotbar || (s.world.args.captureRun() && s.world.args.classicHudPreview);
    s.hud.updateHotbar(classic, s.world.inventory.selected, s.world.stepLength, s.settings.reduceMenuMotion);
}

void drawHudPanels(HudRefs& s)
{
    // Read once, so the three panels left out under an open inventory agree within a frame.
    // heldItemName is one of them: a slot changed meanwhile is noticed after closing, and the name
    // shows then.
    const bool inventory = inventoryOpen(s);
    swordChargeMeter(s);
    timeBadge(s);
    weaponCrosshairPanel(s);
    drawOreGadgetPanel(s);
    carryingPanel(s);
    solSpeedBanner(s);
    drawFishingPanel(s);
    compassLines(s);
    busPanel(s);
    drawCarPanel(s);
    shotgunPanel(s);
    drawHeistNotice(s);
    noFunBanner(s);
    saveProblemBanner(s);
    if (!inventory)
        burningAndLiquid(s);
    airAndArmour(s);
    if (!inventory)
        heldItemName(s);
    gameModeLabelPanel(s);
    liquidGunPanel(s);
    pocketGunPanel(s);
    dungeonTools(s);
    if (!inventory)
        portalPlacementBanner(s);
    currentPanel(s);
    // Called on every pass, even with nobody down, because it also counts the hold and clears it.
    ragdollPrompt(s);
    hitMarkerPanel(s);
    // Drawn after the panels above, so the prompts and cards lie over them wherever they meet.
    drawGuidancePanels(s);
    // Last: the guide's card covers the hints and labels drawn before it.
    modeGuidePanel(s);
}

} // namespace tevak2
