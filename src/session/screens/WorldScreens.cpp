/*
 * Draws the 2D layers that lie over a running world: minimap, boss bars, storm notices, wheels,
 * pages, chat, toasts and cards. drawScreensOverWorld is the entry point; it decides what the
 * current state allows and calls the helpers in a fixed order. The helpers read game state through
 * ScreenRefs and draw into s.hud, while the functions after the anonymous namespace turn plain
 * values into text, colours, fades or small view structs. A view with an empty title or line, or
 * zero alpha, is how those functions tell a helper to draw nothing. The helpers share s.hud.alpha,
 * so a pass that changes it has to put it back before the next one draws.
 */
#include "session/screens/WorldScreens.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "game/progression/Achievements.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "input/Input.h"
#include "render/BiomeTints.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "server/DimensionTable.h"
#include "server/ProgressionInPlay.h"
#include "server/WorldSession.h"
#include "render/PlayerSkinRenderer.h"
#include "session/screens/ScreenRefs.h"
#include "session/state/DisasterView.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/HudState.h"
#include "session/state/ModeGuide.h"
#include "session/state/PlayState.h"
#include "session/state/StoryState.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "ui/HudFrames.h"
#include "ui/InventoryScreen.h"
#include "ui/UiDraw.h"
#include "ui/WeedPongView.h"
#include "world/Chunk.h"
#include "world/dynamics/Tornado.h"
#include "world/gen/WorldGen.h"
#include "net/Client.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

// Measured in blocks on the horizontal plane, so a boss far above or below the player still
// counts. It limits which boss gets the bar and which raiders are summed, but not the gang that
// shields Zorvek.
constexpr float kBossReach = 80.0f;
// Minimap cells start with this colour and keep it when their chunk is not loaded.
constexpr glm::vec4 kUnloadedCell{0.02f, 0.03f, 0.025f, 0.94f};

// The kinds that get a bar, and their titles.
struct BossKind {
    EntityType type;
    const char* title;
    bool finalBoss;
};
// An entity type missing from this table never gets a bar. The final flag turns on the
// health-dependent fill colour and the two marks at one and two thirds.
constexpr BossKind kBosses[] = {
    {EntityType::SleepyStar, "SLEEPY STAR", false},
    {EntityType::HostileFirehouseEmployee, "HOSTILE FIREHOUSE EMPLOYEE", false},
    {EntityType::Zorvek, "Z O R V E K", true},
    {EntityType::HomeroomRaider, "HOMEROOM RAID", false},
    {EntityType::Zuvovoz, "O D D C A R D - FINAL BOSS", true},
    {EntityType::Vantosh, "V A N T O S H", false},
};

// Returns a pointer into the constant table, or null for a type without a bar. nearestBossBar uses
// the null as its filter, which is why it can dereference the second lookup without a test.
const BossKind* bossKind(EntityType t)
{
    for (const BossKind& k : kBosses)
        if (k.type == t)
            return &k;
    return nullptr;
}

// The three kinds whose living members shield Zorvek, wherever they are.
bool isZorvekGang(EntityType t)
{
    return t == EntityType::HomeroomRaider || t == EntityType::Orange || t == EntityType::MiniSleepyStar;
}

// Height is left out on purpose of every distance shown or compared here: a tornado at x 3, z 4
// from the player is 5 blocks away whatever its y.
float horizontalDistance(const glm::vec3& a, const glm::vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A range test, so it depends on the order of the EffectType enumerators: an effect inserted
// between DungeonWater and DungeonFire would also get the damage text in effectRowText.
bool isCurse(EffectType t)
{
    return t >= EffectType::DungeonWater && t <= EffectType::DungeonFire;
}

// Either hand will do. The count is tested along with the id, so a slot that still carries the id
// with no items left does not show the map.
bool minimapHeld(const ScreenRefs& s)
{
    const ItemStack& held = s.world.inventory.slot(s.world.inventory.selected);
    const ItemStack& offhand = s.world.inventory.offhand();
    return (held.id == items::Minimap && held.count > 0) || (offhand.id == items::Minimap && offhand.count > 0);
}

// The top block of a loaded column and whether its chunk is loaded.
bool topBlock(const World& world, int x, int z, BlockId& block)
{
    // The shift and the mask below agree for negative coordinates too: x = -1 gives chunk -1 and
    // local column 15, where a division by 16 would round to chunk 0.
    const ChunkPos cp{x >> 4, z >> 4};
    const std::shared_ptr<Chunk> chunk = world.getChunk(cp);
    if (!chunk)
        return false;
    // The height is one past the top block, hence h - 1. An empty column has height 0 and reports
    // Air, yet still returns true because its chunk is loaded; on false, block is left untouched.
    const int h = chunk->height(x & 15, z & 15);
    block = h >= 1 ? world.getBlock(x, h - 1, z) : BlockId::Air;
    return true;
}

// Panel positions are fixed pixels shared with minimapColumn and minimapFacingMark. Cell 15, 15 is
// drawn at 18 + 60 = 78 and 72 + 60 = 132, which is where the player's marker and the origin of
// the facing mark sit, so moving the grid means changing all of them.
void drawMinimap(ScreenRefs& s, Dimension& d)
{
    HudRenderer& hud = s.hud;
    const Player& p = s.world.player;
    // Floor rather than a plain cast, which rounds toward zero: at x = -0.5 the player stands in
    // block -1, not 0.
    const int bx = static_cast<int>(std::floor(p.pos.x)), bz = static_cast<int>(std::floor(p.pos.z));
    const WorldGen& gen = d.generator();
    hudDigitalFrame(hud, 11, 46, 138, 178, {0.3f, 0.92f, 0.2f, 0.78f}, {0.01f, 0.052f, 0.03f, 0.82f});
    MinimapCells cells;
    minimapCellColours(d, bx, bz, cells);
    for (int i = 0; i < kMinimapCells; ++i)
        for (int j = 0; j < kMinimapCells; ++j)
            hud.rect(18.0f + 4.0f * static_cast<float>(j), 72.0f + 4.0f * static_cast<float>(i), 4, 4,
                     cells[static_cast<size_t>(i * kMinimapCells + j)]);
    const glm::vec4 centre = cells[static_cast<size_t>(kMinimapCells / 2 * kMinimapCells + kMinimapCells / 2)];
    hud.rect(77, 131, 6, 6, minimapMarkerBorder(centre));
    // The inverse of the cell's colour stands out except near mid grey, where 1 - 0.5 is 0.5
    // again; the black or white border drawn just before keeps the marker visible there.
    hud.rect(78, 132, 4, 4, {1 - centre.r, 1 - centre.g, 1 - centre.b, 1});
    const glm::vec3 front = p.camera.front();
    hud.rect(minimapFacingMark({front.x, front.z}).x, minimapFacingMark({front.x, front.z}).y, 4, 4,
             {1.0f, 0.22f, 0.12f, 1.0f});
    const Biome biome = gen.biomeAt(bx, bz);
    const ClimateSample climate = gen.climateAt(bx, bz);
    hud.text(18, 53, 1.05f, {0.78f, 1.0f, 0.12f, 1.0f}, std::string("MINIMAP - ") + WorldGen::biomeStats(biome).name);
    char line[160];
    std::snprintf(line, sizeof line, "X %d  Z %d  %s  TEMP %.2f  DANGER %.2f", bx, bz, climateName(climate.climate),
                  static_cast<double>(climate.temperature), static_cast<double>(WorldGen::biomeStats(biome).danger));
    // Shrunk to stay inside the frame where the text is wider than it.
    const float width = uidraw::textWidth(hud, line, 0.75f);
    const float scale = width > 124.0f ? 0.75f * 124.0f / width : 0.75f;
    hud.text(18, 204, scale, {0.82f, 1.0f, 0.66f, 0.92f}, line);
}

void drawBossBar(ScreenRefs& s, const BossBar& bar)
{
    // nearestBossBar leaves the title empty when no boss is in reach.
    if (bar.title.empty())
        return;
    HudRenderer& hud = s.hud;
    const float W = hud.width;
    const float w = std::min(W - 80, 560.0f), x = (W - w) / 2, y = 28;
    // The divisor is at least 1, so a bar with no maximum health gives a share of 0 instead of
    // dividing by zero, and the clamp keeps the fill inside its frame.
    const float share = std::clamp(bar.health / std::max(bar.maxHealth, 1.0f), 0.0f, 1.0f);
    glm::vec4 fill{0.86f, 0.16f, 0.22f, 1};
    // A final boss's bar is violet above 66 percent, orange above 33 and the ordinary red below,
    // roughly in step with the white marks drawn at the thirds.
    if (bar.finalBoss)
        fill = share > 0.66f ? glm::vec4(0.72f, 0.3f, 1, 1) : share > 0.33f ? glm::vec4(1, 0.5f, 0.16f, 1) : fill;
    // The title sits on its own dark plate with a shadow: bare light text vanished against a day sky.
    const float titleScale = 1.4f, tw = uidraw::textWidth(hud, bar.title, titleScale);
    const float tx = x + (w - tw) / 2, ty = y - 12;
    hud.rect(tx - 12, ty - 4, tw + 24, 30, {0.02f, 0.01f, 0.03f, 0.78f});
    hud.text(tx + 1.5f, ty + 1.5f, titleScale, {0, 0, 0, 0.9f}, bar.title);
    s.hudSay(kScreenBoss, tx, ty, titleScale, {1, 0.95f, 0.88f, 1}, bar.title);
    hud.rect(x - 2, y + 20, w + 4, 12, {0.02f, 0.01f, 0.02f, 0.85f});
    hud.rect(x, y + 22, w * share, 8, fill);
    s.hudMark(kScreenBoss, x, y + 22, "health " + std::to_string(static_cast<int>(std::lround(share * 100))));
    if (bar.finalBoss)
        for (float third : {1.0f / 3.0f, 2.0f / 3.0f})
            hud.rect(x + w * third - 1, y + 20, 2, 12, {1, 1, 1, 0.8f});
    // Running y for the optional parts under the bar: the gang bar moves it down 14, so the shield
    // line takes the gang bar's place when that one is not drawn.
    float below = y + 38;
    if (bar.gangMaxHealth > 0.0f) {
        const float gw = w * 0.6f, gx = (W - gw) / 2;
        const float gang = std::clamp(bar.gangHealth / bar.gangMaxHealth, 0.0f, 1.0f);
        hud.rect(gx - 2, below, gw + 4, 8, {0.02f, 0.01f, 0.02f, 0.85f});
        hud.rect(gx, below + 2, gw * gang, 4, {0.35f, 0.85f, 1, 1});
        s.hudMark(kScreenBoss, gx, below, "gang " + std::to_string(static_cast<int>(std::lround(gang * 100))));
        below += 14;
    }
    if (bar.gangShield) {
        const std::string line = "HEROCARD - DEFEAT THE GAMER GANG!";
        const float lw = uidraw::textWidth(hud, line, 1.0f);
        hud.rect((W - lw) / 2 - 8, below - 2, lw + 16, 20, {0.02f, 0.01f, 0.02f, 0.7f});
        s.hudSay(kScreenBoss, (W - lw) / 2, below, 1.0f, {1, 0.8f, 0.35f, 1}, line);
    }
}

// After the final-boss cards: the Ark fight's phase banner while its time runs.
void drawPhaseBanner(ScreenRefs& s)
{
    const StoryState& st = s.story;
    const float a = phaseBannerAlpha(st.bannerTimer);
    // Written as a negated comparison so that a NaN alpha also counts as nothing to draw.
    if (st.banner.empty() || !(a > 0.0f))
        return;
    HudRenderer& hud = s.hud;
    const float W = hud.width, scale = 3.0f;
    const float w = uidraw::textWidth(hud, st.banner, scale);
    const float y = hud.height * 0.3f;
    hud.rect((W - w) / 2 - 36, y - 18, w + 72, 66, {0.03f, 0.0f, 0.02f, 0.78f * a});
    hud.rect((W - w) / 2 - 36, y - 18, w + 72, 2, {0.95f, 0.3f, 0.2f, 0.9f * a});
    hud.rect((W - w) / 2 - 36, y + 46, w + 72, 2, {0.95f, 0.3f, 0.2f, 0.9f * a});
    s.hudSay(kScreenBoss, (W - w) / 2, y, scale, {1, 0.86f, 0.7f, a}, st.banner);
}

void drawEffects(ScreenRefs& s)
{
    HudRenderer& hud = s.hud;
    const Player& p = s.world.player;
    float y = hud.height * 0.32f;
    // y advances only after a row is drawn, so an expired effect still in the list leaves no gap.
    // Rows are aligned to the right edge, and their width follows the text plus 40 for the colour
    // swatch and margins.
    for (const ActiveEffect& e : p.effects) {
        if (e.timeLeft <= 0.0f)
            continue;
        glm::vec3 c;
        effectColor(e.type, c.r, c.g, c.b);
        const std::string text =
            effectRowText(static_cast<uint8_t>(e.type), e.amplifier, e.timeLeft, p.maxHealthPenalty);
        const float w = uidraw::textWidth(hud, text, 0.85f) + 40;
        const float x = hud.width - w - 16;
        hudDigitalFrame(hud, x, y, w, 26, {c.r, c.g, c.b, 0.9f}, {0.01f, 0.02f, 0.04f, 0.8f});
        hud.rect(x + 12, y + 8, 10, 10, {c.r, c.g, c.b, 1});
        s.hudSay(kScreenEffects, x + 28, y + 6, 0.85f, {0.94f, 0.96f, 1, 1}, text);
        y += 32;
    }
}

// The gameplay prompt bar, then the action menu.
void drawControllerPrompts(ScreenRefs& s)
{
    FrameState& f = s.frame;
    const ScreenInputState& sc = s.play.screens;
    PromptBarView view;
    // Tells the prompt bar that something else holds the screen. The bar is still called when
    // covered, so it gets the state every pass; a new full-screen page has to be added to this
    // condition or reach it through pageScreenOpen.
    view.covered = (s.inventoryScreen && s.inventoryScreen->isOpen()) || s.chat.isOpen || f.instrument.open ||
                   pageScreenOpen(sc, s.modeGuide) || sc.trade.isOpen() || sc.catCreator.isOpen() ||
                   sc.actionMenu.isOpen() || miniGameRuns(sc) || f.gameState != GameState::Playing;
    view.mode = s.world.player.mode;
    view.inVehicle = s.world.player.inVehicle || s.world.bus.driving;
    s.drawControllerPromptBar(s.hud, s.input, f.screens.promptBar, view, s.world.now);
    if (s.play.screens.actionMenu.isOpen())
        s.play.screens.actionMenu.render(s.hud, s.input.padStyle, static_cast<float>(s.world.now));
}

// The chat over every screen of the world but the inventory, which hides its
// closed lines; they age all the while.
void drawChat(ScreenRefs& s)
{
    s.chat.tick(s.world.stepLength);
    if (s.inventoryScreen && s.inventoryScreen->isOpen() && !s.chat.isOpen)
        return;
    HudRenderer& hud = s.hud;
    const float before = hud.alpha;
    // An open chat is drawn at full strength, while closed lines follow the HUD's whitespace
    // dissolve. The previous alpha is restored after the render so later layers are not dimmed.
    hud.alpha = s.chat.isOpen ? 1.0f : HudRenderer::whitespaceVisibility(s.frame.whitespaceDissolve).status;
    s.chat.render(hud, static_cast<float>(s.world.now));
    hud.alpha = before;
    // Recording is optional: the pointer is null when nobody collects the panels drawn in this
    // pass.
    if (s.frame.hudPanels.record)
        s.frame.hudPanels.record->push_back({kScreenChat, 0, 0, s.chat.isOpen ? "#chat open" : "#chat"});
}

// The crystal bookcase's credits page.
void drawCredits(ScreenRefs& s)
{
    WorldScreensState& st = s.frame.screens;
    if (!s.play.screens.bookcasePage)
        return;
    HudRenderer& hud = s.hud;
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.01f, 0.012f, 0.02f, 0.94f});
    auto centred = [&](float y, float scale, const glm::vec4& colour, const std::string& text) {
        const float w = uidraw::textWidth(hud, text, scale);
        s.hudSay(kScreenCredits, (W - w) / 2, y, scale, colour, text);
    };
    centred(70, 2.2f, {0.74f, 0.9f, 1, 1}, "CRYSTAL BOOKCASE CREDITS");
    // The picture: a crystal shelf of glowing book spines.
    const float pw = std::min(W - 120, 520.0f), px = (W - pw) / 2, py = 130, ph = 220;
    hud.roundedRect(px, py, pw, ph, 10, {0.05f, 0.08f, 0.14f, 1});
    for (int i = 0; i < 24; ++i) {
        // Divided by 23, not 24, so that t runs from exactly 0 on the first spine to 1 on the last
        // and the colour ramp uses its whole range.
        const float t = static_cast<float>(i) / 23.0f;
        const float bw = (pw - 40) / 24;
        // Spine heights stay between 70 and 170, under the 200 available between the shelf and the
        // top of the picture.
        const float bh = 120 + 50 * std::sin(static_cast<float>(i) * 1.7f);
        hud.rect(px + 20 + bw * static_cast<float>(i), py + ph - 20 - bh, bw - 3, bh,
                 {0.35f + 0.5f * t, 0.55f + 0.3f * std::sin(static_cast<float>(i)), 1.0f - 0.4f * t, 0.9f});
    }
    hud.rect(px + 10, py + ph - 20, pw - 20, 6, {0.6f, 0.85f, 1, 0.9f});
    // The picture is drawn here, never loaded, so the thanks line always follows it.
    st.creditsPictureShown = true;
    if (s.creditsLine.width > 0 && !st.creditsFont.empty()) {
        // Keeps the 1400 by 180 shape of the thanks image: at the widest, 700, it is 90 high.
        const float lw = std::min(W - 80, 700.0f), lh = lw * 180.0f / 1400.0f;
        hud.image((W - lw) / 2, py + ph + 12, lw, lh, s.creditsLine, {1, 0.9f, 0.6f, 1});
    } else {
        centred(py + ph + 30, 1.5f, {1, 0.9f, 0.6f, 1}, "SPECIAL THANKS: VANTOSH!");
    }
    // With a font name the line sits at 104 because the image starts at 12 and may be 90 high,
    // ending at 102. Without one, the single fallback line above needs less room.
    centred(py + ph + (st.creditsFont.empty() ? 74 : 104), 1.0f, {0.7f, 0.8f, 0.9f, 1}, creditsFontLine(st.creditsFont));
    centred(H - 60, 1.0f, {0.6f, 0.7f, 0.8f, 1}, "ESC: CLOSE");
}

// The storm banner and the tornado frame, from the pass's disasters: a joined
// game's are the host's.
void drawStormNotices(ScreenRefs& s, Dimension& d)
{
    HudRenderer& hud = s.hud;
    const float W = hud.width;
    const float now = static_cast<float>(s.world.now);
    const DimId dim = s.world.activeDim;
    const DisasterView& view = s.frame.disasters;
    const TornadoState* single = &view.tornado;
    // Only the warning and active phases count as an alert. An alert replaces the general storm
    // banner with the tornado frame, so the two never share the same strip of the screen.
    const bool alert = single->phase == TornadoPhase::Warning || single->phase == TornadoPhase::Active;
    if (dim == DimId::RevavAri && d.cataclysm && !alert) {
        // In a joined game no cataclysm system is passed, so the banner is built from the received
        // view alone instead of from this side's own simulation.
        const std::string line = stormBannerLine(stormViewOf(view, s.frame.client ? nullptr : d.cataclysm.get()));
        if (!line.empty()) {
            const float w = std::min(W - 24, 440.0f), x = (W - w) / 2, y = 102 - 20;
            // Swings between 0.5 * 0.95 = 0.475 and 0.95, so the border pulses without vanishing.
            const float pulse = (0.75f + 0.25f * std::sin(5 * now)) * 0.95f;
            hud.rect(x - 2, y - 2, w + 4, 44, {1, 0.5f, 0.2f, pulse});
            hud.rect(x, y, w, 40, {0.05f, 0.03f, 0.02f, 0.92f});
            s.hudSay(kScreenStorm, x + 18, 113, 1.1f, {1, 0.86f, 0.7f, 1}, line);
        }
    }
    if (!alert || (dim != DimId::Overworld && dim != DimId::RevavAri))
        return;
    const glm::vec3 p = s.world.player.pos;
    // Starts at the single tornado, which remains the answer when the list is empty. In Revav Ari
    // the closest one then supplies position, category, kind and stage, while the alert phase and
    // the frame colour still come from the single one.
    const TornadoState* nearest = single;
    const bool revav = dim == DimId::RevavAri && d.cataclysm;
    if (revav) {
        float best = 1e30f;
        for (const TornadoState& t : view.tornadoes) {
            const float dist = horizontalDistance(t.pos, p);
            if (dist < best) {
                best = dist;
                nearest = &t;
            }
        }
    }
    const TornadoState& t = *nearest;
    const float dist = horizontalDistance(t.pos, p);
    const bool exposed = d.tornado->exposed(d.world, p);
    const char* kind = tornadoKindDisplayName(t.kind);
    const float w = std::min(W - 24, revav ? 720.0f : 660.0f), h = revav ? 78.0f : 68.0f;
    const float x = (W - w) / 2, y = 102 - h / 2;
    // The border is red while the tornado is active and amber during the warning.
    hud.rect(x - 2, y - 2, w + 4, h + 4, {1, single->phase == TornadoPhase::Active ? 0.2f : 0.7f, 0.1f, 0.9f});
    hud.rect(x, y, w, h, {0.04f, 0.03f, 0.03f, 0.92f});
    std::vector<std::string> lines;
    if (revav) {
        lines.push_back("REVAV ARI STORM - EF" + std::to_string(t.category));
        char line[200];
        // The same buffer serves both formatted lines; each is copied into the list before the
        // next snprintf overwrites it, and snprintf cuts a line that is too long instead of
        // overrunning.
        std::snprintf(line, sizeof line, "HURRICANE %s  |  TSUNAMI %s  |  QUAKE %s",
                      view.hurricane.active ? "ACTIVE" : "CLEAR", view.tsunami.active ? "ACTIVE" : "RE-FORMING",
                      view.earthquake.active ? "ACTIVE" : "RE-LOADING");
        lines.emplace_back(line);
        std::snprintf(line, sizeof line, "NEAREST: EF%d %s  |  %s  |  %.0f BLOCKS  |  %s", t.category, kind,
                      tornadoPhaseWord(static_cast<int>(t.stage)), static_cast<double>(dist), exposed ? "EXPOSED" : "SHELTERED");
        lines.emplace_back(line);
    } else {
        lines.push_back(tornadoTitle(t.category, kind, static_cast<int>(single->phase)));
        lines.push_back(tornadoDetailLine(exposed, static_cast<int>(t.stage), dist, t.secondsRemaining));
    }
    s.hudSay(kScreenStorm, x + 18, y + 8, 1.42f, {1, 0.9f, 0.8f, 1}, lines[0]);
    // The first line is the large title. The others step by 20 from y + 38, so the two detail
    // lines in Revav Ari land at y + 38 and y + 58 inside the 78 high frame.
    for (size_t i = 1; i < lines.size(); ++i)
        s.hudSay(kScreenStorm, x + 18, y + 14 + 20 * static_cast<float>(i) + 4, 0.85f, {0.9f, 0.85f, 0.8f, 1},
                 lines[i]);
}

// The tuning wheel with its hovered sample and the current tuning.
void drawJorvWheel(ScreenRefs& s)
{
    JorvTuningWheel& wheel = s.play.screens.jorvWheel;
    if (!wheel.isOpen())
        return;
    // The hover text is worked out anew each pass from the wheel's entries and the level's current
    // samples, so it follows changes made while the wheel is open.
    const std::string hover = jorvWheelHoverText(wheel.entries(), wheel.hovered, s.world.level.jorvSamples);
    wheel.render(s.hud, s.blockAtlas, describeJorvTuning(s.world.level.jorvSamples), hover);
}

// Achievements, the adventure journal and the crafting viewer.
void drawProgressScreens(ScreenRefs& s)
{
    ScreenInputState& sc = s.play.screens;
    if (sc.achievements.isOpen())
        sc.achievements.render(s.hud, s.blockAtlas, s.world.level.achievements, s.world.level.achievementsHigh,
                               Settings::keyName(s.settings.key(Bind::Achievements)) + " OR ESC CLOSES");
    if (sc.journal.isOpen()) {
        // Built only while the journal is open, since nothing else here needs it.
        AdventureContext context = adventureContextOf(s.world);
        sc.journal.render(s.hud, s.blockAtlas, s.world.worldState.journal, context);
    }
    if (sc.viewer.isOpen())
        sc.viewer.render(s.hud, s.blockAtlas);
}

// The final boss's entrance card, or Zuvovoz's defeat card.
void drawFinalBossCard(ScreenRefs& s)
{
    const FinalBossCard card = finalBossCard(s.story);
    // An empty title means that neither the entrance nor the defeat card is due.
    if (card.title.empty() || !(card.alpha > 0.0f))
        return;
    HudRenderer& hud = s.hud;
    const float W = hud.width, H = hud.height, a = card.alpha;
    const float band = 150, y = H * 0.5f - band * 0.5f;
    hud.rect(0, y, W, band, {0, 0, 0, 0.72f * a});
    hud.rect(0, y, W, 2, {0.9f, 0.75f, 0.3f, 0.9f * a});
    hud.rect(0, y + band - 2, W, 2, {0.9f, 0.75f, 0.3f, 0.9f * a});
    auto centred = [&](float ty, float scale, const glm::vec4& colour, const std::string& text) {
        const float w = uidraw::textWidth(hud, text, scale);
        s.hudSay(kScreenToast, (W - w) / 2, ty, scale, colour, text);
    };
    centred(y + 28, 3.2f, {1, 0.93f, 0.78f, a}, card.title);
    centred(y + 90, 1.3f, {0.95f, 0.78f, 0.4f, a}, card.subtitle);
    if (card.skipHint)
        centred(y + band + 14, 1.05f, {0.9f, 0.92f, 0.95f, a}, "CLICK TO SKIP");
}

// The achievement toast.
void drawAchievementToast(ScreenRefs& s)
{
    const AchievementToast toast = achievementToast();
    // A negative id means no toast; it has to be ruled out before the id is used to look up the
    // definition.
    if (toast.id < 0 || !(toast.timeLeft > 0.0f))
        return;
    HudRenderer& hud = s.hud;
    const AchievementDef& def = achievementDef(toast.id);
    const float w = 440, x = (hud.width - w) / 2, y = 86;
    // Set on the HUD as a whole so that the frame, icon and text fade together.
    hud.alpha = achievementToastAlpha(toast.timeLeft, s.world.args.achievement);
    hudDigitalFrame(hud, x, y, w, 70, {1, 0.82f, 0.3f, 0.95f}, {0.03f, 0.025f, 0.01f, 0.9f});
    // An achievement shows either an atlas tile or an item; kAchievementNoTile marks the second
    // case.
    if (def.iconTile != kAchievementNoTile)
        hud.icon(x + 14, y + 15, 40, 40, def.iconTile, s.blockAtlas, 1.0f);
    else
        hud.itemIcon(x + 14, y + 15, 40, 40, def.iconItem, s.blockAtlas);
    s.hudSay(kScreenToast, x + 66, y + 8, 0.8f, {1, 0.8f, 0.35f, 1}, "ACHIEVEMENT UNLOCKED");
    s.hudSay(kScreenToast, x + 66, y + 26, 1.1f, {1, 1, 1, 1}, def.title);
    s.hudSay(kScreenToast, x + 66, y + 48, 0.75f, {0.85f, 0.85f, 0.8f, 1}, def.description);
    hud.alpha = 1.0f;
}

} // namespace

// Fills the grid row by row, with rows along z and columns along x, at index row * kMinimapCells +
// column. drawMinimap reads it with the same formula, so the two must change together.
void minimapCellColours(const Dimension& d, int blockX, int blockZ, MinimapCells& out)
{
    const WorldGen& gen = d.generator();
    for (int i = 0; i < kMinimapCells; ++i)
        for (int j = 0; j < kMinimapCells; ++j) {
            const glm::ivec2 c = minimapColumn(blockX, blockZ, i, j);
            glm::vec4 colour = kUnloadedCell;
            BlockId block = BlockId::Air;
            if (topBlock(d.world, c.x, c.y, block))
                colour = minimapCellColor(block, gen.biomeAt(c.x, c.y));
            out[static_cast<size_t>(i * kMinimapCells + j)] = colour;
        }
}

// One cell stands for 4 blocks and samples a single column. For a player at x = 100, column 0
// looks at x = 40 and column 15 at x = 100, the player's own.
glm::ivec2 minimapColumn(int blockX, int blockZ, int row, int column)
{
    return {blockX - 60 + 4 * column, blockZ - 60 + 4 * row};
}

glm::vec4 minimapMarkerBorder(const glm::vec4& c)
{
    // Weighted by how bright each channel looks: pure green gives 0.7152 and a black border, pure
    // red 0.2126 and a white one.
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return luminance > 0.5f ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
}

glm::vec2 minimapFacingMark(glm::vec2 front)
{
    // Pitch shortens the horizontal part of the view direction, so it is normalised to keep the
    // mark 8 pixels from the centre. A front of (0, -1) gives (78, 124). Looking straight up or
    // down leaves almost no horizontal part, and the mark then rests on the centre instead of
    // dividing by nearly zero.
    const float len = std::hypot(front.x, front.y);
    if (!(len > 0.0001f))
        return {78, 132};
    return glm::vec2(78, 132) + 8.0f * front / len;
}

// Picks the nearest living boss, then fills the bar by type: Zorvek adds the gang's totals, a
// homeroom raider stands for the whole raid, and the others show their own health. The result has
// an empty title when nothing is in reach.
BossBar nearestBossBar(const std::vector<Entity>& entities, const glm::vec3& player)
{
    BossBar bar;
    const Entity* nearest = nullptr;
    float best = kBossReach;
    for (const Entity& e : entities) {
        if (!e.alive || !bossKind(e.type))
            continue;
        const float d = horizontalDistance(e.pos, player);
        // Starting from kBossReach makes this one comparison both the reach test and the search. A
        // boss at exactly 80 blocks counts, and of two equally near ones the later in the list
        // wins.
        if (d <= best) {
            best = d;
            nearest = &e;
        }
    }
    if (!nearest)
        return bar;
    const BossKind& kind = *bossKind(nearest->type);
    bar.title = kind.title;
    bar.finalBoss = kind.finalBoss;
    if (nearest->type == EntityType::Vantosh && nearest->shielded)
        bar.title = "V A N T O S H  -  SHIELDED BY ITS MINIONS";
    if (nearest->type == EntityType::Zorvek) {
        // Only living members are summed, in the maximum as well. Two members of 20 health each,
        // at 10 and 20, give 30 of 40, or 75 percent; when the hurt one dies the bar reads 20 of
        // 20, full again.
        for (const Entity& e : entities)
            if (e.alive && isZorvekGang(e.type)) {
                bar.gangHealth += std::max(e.health, 0.0f);
                bar.gangMaxHealth += mobDef(e.type).maxHealth;
            }
        // Needs both the boss's shield flag and a living gang, so the line asking to defeat the
        // gang is not shown once nobody is left.
        bar.gangShield = nearest->shielded && bar.gangMaxHealth > 0.0f;
    }
    if (nearest->type != EntityType::HomeroomRaider) {
        bar.health = nearest->health;
        bar.maxHealth = mobDef(nearest->type).maxHealth;
        return bar;
    }
    // One bar for the whole raid within reach.
    bar.health = bar.maxHealth = 0.0f;
    // Health below zero counts as 0, so one raider's overkill cannot eat into the others' share.
    // Raiders out of reach add to neither sum.
    for (const Entity& e : entities)
        if (e.alive && e.type == EntityType::HomeroomRaider && horizontalDistance(e.pos, player) <= kBossReach) {
            bar.health += std::max(e.health, 0.0f);
            bar.maxHealth += mobDef(e.type).maxHealth;
        }
    return bar;
}

std::string effectRowText(uint8_t type, int32_t amplifier, float timeLeft, float heartsLost)
{
    const auto t = static_cast<EffectType>(type);
    // Shows the hearts lost in place of a time. The cast drops the fraction, so 2.7 reads as 2.
    if (t == EffectType::RabbitCurse)
        return "RABBIT CURSE -" + std::to_string(static_cast<int>(heartsLost)) + " HEARTS  ";
    std::string text = effectName(t);
    if (isCurse(t))
        text += " +" + std::to_string(amplifier + 1) + " DMG";
    // Rounded up, so the last moments read 1s rather than 0s. A curse with amplifier 2 and 9.1
    // seconds left reads its name, then +3 DMG and 10s, because amplifiers count from 0.
    return text + "  " + std::to_string(static_cast<int>(std::ceil(std::max(timeLeft, 0.0f)))) + "s";
}


std::string jorvWheelHoverText(const std::vector<JorvTuningWheel::Entry>& entries, int hovered,
                               const std::vector<JorvSample>& samples)
{
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    if (hovered < 0 || static_cast<size_t>(hovered) >= entries.size())
        return {};
    const JorvTuningWheel::Entry& e = entries[static_cast<size_t>(hovered)];
    if (e.fromInventory)
        return describeJorvSample(sampleFromBlock(static_cast<BlockId>(e.block))) + " (FROM INVENTORY)";
    // An entry that is not from the inventory only holds an index into the samples, so it is
    // checked against the list's present length before use.
    if (e.sample < 0 || static_cast<size_t>(e.sample) >= samples.size())
        return {};
    return describeJorvSample(samples[static_cast<size_t>(e.sample)]);
}

// The entrance card needs a running fight and time on the intro timer; the defeat card needs the
// fight to be over and the boss to have been Zuvovoz. Any other state returns the default card
// with an empty title.
FinalBossCard finalBossCard(const StoryState& ark)
{
    constexpr double kIntro = 6.5, kDefeat = 5.0, kFade = 0.6;
    FinalBossCard card;
    // Fades in and out over 0.6 s by taking the smaller of time shown and time left. With the 6.5
    // s intro, 6.2 s left means 0.3 s shown and alpha 0.5; 3 s left gives 1; 0.3 s left gives 0.5
    // again.
    auto fade = [&](double left, double length) {
        const double shown = length - left;
        return static_cast<float>(std::clamp(std::min(shown, left) / kFade, 0.0, 1.0));
    };
    if (ark.fight && ark.introTimer > 0.0) {
        const bool zuvovoz = ark.bossType == EntityType::Zuvovoz;
        card.title = zuvovoz ? "ZUVOVOZ" : "ZORVEK";
        card.subtitle = zuvovoz ? "THE FINAL BOSS" : "FLOOD-GOD OF THE ARK";
        card.alpha = fade(std::min(ark.introTimer, kIntro), kIntro);
        card.skipHint = true;
    } else if (!ark.fight && ark.defeatTimer > 0.0 && ark.bossType == EntityType::Zuvovoz) {
        card.title = "ZUVOVOZ DEFEATED";
        card.subtitle = "THE FLOOD RECEDES";
        card.alpha = fade(std::min(ark.defeatTimer, kDefeat), kDefeat);
    }
    return card;
}

// A null system means a joined game: the threat then comes from the view and the countdowns keep
// their StormView defaults. The active flags are taken from the view in both cases.
StormView stormViewOf(const DisasterView& view, const CataclysmSystem* running)
{
    StormView v;
    // A joined game's threat is the host's storms it shows.
    v.threat = running != nullptr ? running->stormThreat() : view.storm;
    v.hurricane = view.hurricane.active;
    v.tsunami = view.tsunami.active;
    if (running != nullptr) {
        // The order is fixed by kKinds in stormBannerLine, which names the countdowns by index.
        v.countdowns[0] = running->countdown(CataclysmKind::Hurricane);
        v.countdowns[1] = running->countdown(CataclysmKind::Tsunami);
        v.countdowns[2] = running->tornadoCountdown();
    }
    return v;
}

// Returns at most one message: an active hurricane comes before an active tsunami, and either
// before any countdown. Without a threat the line is empty even if countdowns are running.
std::string stormBannerLine(const StormView& v)
{
    if (!(v.threat > 0.0f))
        return {};
    if (v.hurricane)
        return "HURRICANE: STAY LOW AND SHELTERED";
    if (v.tsunami)
        return "TSUNAMI: GET TO HIGH GROUND";
    static const char* const kKinds[3] = {"HURRICANE", "TSUNAMI", "FUNNEL CLOUD"};
    int soonest = -1;
    // A negative countdown means that kind is not on its way. The strict comparison lets the
    // earlier kind win a tie. Countdowns of -1, 12.3 and 40 give STORM WARNING: TSUNAMI IN 13 S.
    for (int i = 0; i < 3; ++i)
        if (v.countdowns[i] >= 0.0f && (soonest < 0 || v.countdowns[i] < v.countdowns[soonest]))
            soonest = i;
    if (soonest < 0)
        return {};
    const int seconds = static_cast<int>(std::ceil(v.countdowns[soonest]));
    return std::string("STORM WARNING: ") + kKinds[soonest] + " IN " + std::to_string(seconds) + " S";
}

// The caller passes the tornado phase as a number, so this depends on the values of the
// TornadoPhase enumerators: 2 reads WARNING, every other value WATCH. A null kind name becomes
// empty text, since adding a null pointer to a string is undefined.
std::string tornadoTitle(int category, const char* kindName, int alert)
{
    return "EF" + std::to_string(category) + " " + (kindName ? kindName : "") +
           (alert == 2 ? " TORNADO WARNING" : " TORNADO WATCH");
}

// Any stage other than 0 or 1 reads ROPING OUT, including values out of range.
const char* tornadoPhaseWord(int stage)
{
    return stage == 0 ? "DEVELOPING" : stage == 1 ? "MATURE" : "ROPING OUT";
}

// Distance and time are rounded to the nearest whole number, and a time below zero shows as 0.
// Exposed, stage 1, 42.6 blocks and 8.2 seconds give EXPOSED, MATURE, 43 BLOCKS and 8 SEC.
std::string tornadoDetailLine(bool exposed, int stage, float distance, float countdown)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s  |  %s  |  %.0f BLOCKS  |  %.0f SEC", exposed ? "EXPOSED" : "SHELTERED",
                  tornadoPhaseWord(stage), static_cast<double>(distance),
                  static_cast<double>(std::max(countdown, 0.0f)));
    return line;
}

float phaseBannerAlpha(double timeLeft)
{
    constexpr double kFade = 0.35;
    if (!(timeLeft > 0.0))
        return 0.0f;
    // The time left is capped at the full length so that the time shown cannot go negative. Both
    // ends fade over 0.35 s: with 0.07 s left after a longer showing, alpha is 0.07 / 0.35 = 0.2.
    const double shown = kBannerSeconds - std::min(timeLeft, kBannerSeconds);
    return static_cast<float>(std::clamp(std::min(shown, timeLeft) / kFade, 0.0, 1.0));
}

// No fade in: the toast is full at once and fades during its last second, so 0.4 s left gives 0.4.
// Capture mode holds it at full strength whatever the timer says.
float achievementToastAlpha(float timeLeft, bool capture)
{
    return capture ? 1.0f : std::clamp(timeLeft, 0.0f, 1.0f);
}

std::string creditsFontLine(const std::string& fontName)
{
    return fontName.empty() ? "FONT: BUILT-IN FALLBACK" : "RANDOM INSTALLED FONT: " + fontName;
}

// Call order matters, since backdrops would hide what was drawn before them: the minimap, wheels
// and pages come first, and the toast, boss bar, cards, banner and effects last. The dimension may
// be null, and whatever depends on it is skipped then.
void drawScreensOverWorld(ScreenRefs& s)
{
    FrameState& f = s.frame;
    const bool playing = f.gameState == GameState::Playing;
    ScreenInputState& sc = s.play.screens;
    const bool inventoryOpen = s.inventoryScreen && s.inventoryScreen->isOpen();
    // The two mini-games take over the screen, so the quick search is held back while either runs.
    if (!sc.pong.active && !sc.worldCup.open())
        renderQuickHotbarSearch(s.hud, s.blockAtlas, sc.quick, s.world.now);
    if (sc.school.open() && s.device) {
        // The cabinet covers the screen whatever the HUD's fade.
        const float alpha = s.hud.alpha;
        s.hud.alpha = 1.0f;
        sc.school.render(s.hud, *s.device, s.world.now);
        s.hud.alpha = alpha;
    }
    if (sc.pong.active)
        renderWeedPong(s.hud, sc.pong);
    if (sc.worldCup.open())
        sc.worldCup.render(s.hud);
    if (playing && inventoryOpen) {
        // Its equipment pane shows the player in its own skin.
        const PlayerSkinRenderer::ResolvedSkin skin = s.skins.resolve(nullptr, PlayerSkin::Model::Classic);
        // Set before the render call, which draws the equipment pane with these fields. The skin
        // is resolved anew each pass, so a changed skin shows up while the inventory is open.
        s.inventoryScreen->skinTexture_ = skin.texture;
        s.inventoryScreen->skinSlim_ = skin.model == PlayerSkin::Model::Slim;
        s.inventoryScreen->render(s.hud, s.blockAtlas, static_cast<float>(s.world.now));
    }
    if (sc.trade.isOpen())
        sc.trade.render(s.hud, s.blockAtlas);
    if (sc.catCreator.isOpen())
        sc.catCreator.render(s.hud, s.blockAtlas);
    Dimension* d = currentDimension(s.world);
    // The map gives way to the inventory, stats and journal screens, even with the item in hand.
    if (d && minimapHeld(s) && !inventoryOpen && !sc.stats.open && !sc.journal.isOpen())
        drawMinimap(s, *d);
    if (sc.stats.open)
        sc.stats.render(s.hud, s.world.player, Settings::keyName(s.settings.key(Bind::Stats)) + " OR ESC CLOSES");
    drawJorvWheel(s);
    s.play.modeWheel.render(s.hud);
    drawProgressScreens(s);
    drawControllerPrompts(s);
    drawChat(s);
    drawCredits(s);
    if (playing)
        s.drawInstrument(s.hud, f.instrument, f.pointer, s.world.now);
    if (d)
        drawStormNotices(s, *d);
    drawAchievementToast(s);
    // A joined game's bosses are the host's, with the health the host holds.
    if (s.frame.client)
        drawBossBar(s, nearestBossBar(s.frame.client->entities, s.world.player.pos));
    else if (d && d->entities)
        drawBossBar(s, nearestBossBar(d->entities->entities(), s.world.player.pos));
    drawFinalBossCard(s);
    drawPhaseBanner(s);
    drawEffects(s);
}

} // namespace tevak2
