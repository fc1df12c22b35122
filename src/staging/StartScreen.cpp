/*
 * Puts a session straight onto a menu screen or in front of a running tornado. For a menu, a name
 * table gives the game state, stageStartPages then sets the details of the page behind that name,
 * and stageStartScreen fills in what particular states need, such as the world list or the skin
 * editor. For a storm, the systems are ticked ahead by hand on times counted from the world clock,
 * and the camera is placed from the storm's resulting position, size and heading. Both paths write
 * directly into the session's own state.
 */
#include "staging/StartScreen.h"

#include "dimension/Dimension.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "session/play/ScreenInput.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/MenuNavigation.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/WorldScreens.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "session/screens/WorldList.h"
#include "ui/Menus.h"
#include "util/Log.h"

#include <cmath>

#include <algorithm>
#include <string>
#include <initializer_list>

namespace tevak2 {
namespace {

constexpr uint64_t kCreditsCaptureSeed = 20260;

// One state and the menu names that open it. Both name lookups walk the same rows, so a new name
// added to a row is at once known and mapped.
struct StartScreenRow {
    std::initializer_list<const char*> names;
    int32_t state;
};

// Compared in this order; the first match wins.
const StartScreenRow kStartScreenRows[] = {
    {{"warning"}, GameState::PhotosensitivityWarning},
    {{"notice", "opening", "opening-write", "opening-spiral", "opening-first-run", "splash1", "splash2", "herocard",
      "herocard-slam", "dcboot", "dcboot-swirl", "rmboot", "rmboot-portal", "rmboot-cut", "rmboot-chase", "gcboot",
      "gcboot-build", "mcboot", "wsboot", "wsboot-voxels", "ribbonboot", "ribbonboot-warning", "mdboot",
      "mdboot-open"},
     GameState::Title},
    {{"video", "audio", "settings", "controls", "game", "game-ingame", "display", "first-run-settings", "ragdoll",
      "physics", "lighting", "developer", "developer-ingame"},
     GameState::SettingsMenu},
    {{"pause", "jade-notice"}, GameState::Paused},
    {{"death", "solgameover"}, GameState::Dead},
    {{"skin"}, GameState::SkinCreator},
    {{"gamerules", "gamerules-scroll", "create", "create-flat", "create-grid", "superflat", "superflat-blocks",
      "superflat-biomes"},
     GameState::CreateWorld},
    {{"loading"}, GameState::Loading},
    {{"load", "load-delete"}, GameState::WorldList},
    {{"account", "account-new", "account-full"}, GameState::Account},
    {{"friends", "friends-demo", "multiplayer-host", "multiplayer-join", "multiplayer-direct"}, GameState::OnlinePlay},
    {{"errors"}, GameState::ErrorsJoke},
    {{"antipiracy"}, GameState::PiracyJoke},
    {{"crystalcredits"}, GameState::Playing},
};

// A settings page index by menu name; several names may share a page, as "ragdoll" and "physics"
// do.
struct SettingsPageName {
    const char* name;
    int page;
};

const SettingsPageName kStartSettingsPages[] = {
    {"video", 0}, {"display", 1}, {"audio", 2}, {"controls", 3}, {"game", 4}, {"game-ingame", 4},
    {"ragdoll", 5}, {"physics", 5}, {"lighting", 6}, {"developer", 7}, {"developer-ingame", 7},
};

// Names of the eight demo friends, in key order.
const char* const kDemoLabels[8] = {"orla", "tamsin", "brindle", "juniper", "fenwick", "marlow", "pim", "sable"};

void stageFriendsDemo(Session& s)
{
    if (!s.onlinePage.loaded) {
        ScreenRefs screens = screenRefs(s);
        loadOnlinePage(screens); // the page's own load would drop the previews
    }
    for (int k = 0; k < 8; ++k) {
        // Byte i of key k is (1 + 7i + 31k) mod 256, so key 0 starts 1, 8, 15 and key 1 starts 32,
        // 39, 46. The keys are fixed and differ from one another, which keeps the codes equal from
        // run to run.
        std::array<uint8_t, 32> key{};
        for (int i = 0; i < 32; ++i)
            key[static_cast<size_t>(i)] = static_cast<uint8_t>((1 + 7 * i + 31 * k) % 256);
        const std::string code = account::encodeBech32("t2pub", key);
        s.friends.addPreview(code, kDemoLabels[k]);
        // Two of the friends also get a server listing. It carries the friend's own key, so
        // listing and friend refer to the same account.
        if (k == 1 || k == 4) {
            net::ServerListing l;
            l.code = "DEMO" + std::to_string(k);
            l.name = k == 1 ? "tamsin's survival world" : "fenwick's garden";
            l.players = k == 1 ? 3 : 1;
            l.accountPublic = key;
            s.onlinePage.demoListings.push_back(l);
        }
    }
}

void stageStartPages(Session& s)
{
    const std::string& m = s.world.args.menu;
    OnlinePageState& online = s.onlinePage;
    // Any name other than the three multiplayer ones resets the sub-page to 0.
    online.subPage = m == "multiplayer-host" ? 1 : m == "multiplayer-join" ? 2 : m == "multiplayer-direct" ? 3 : 0;
    NewWorldForm& form = s.worldPages.form;
    if (m == "friends-demo")
        stageFriendsDemo(s);
    if (m == "gamerules" || m == "gamerules-scroll") {
        form.rulesOpen = true;
        // The page as opening it makes it: its field holds the tick count.
        form.rulesPage.text = std::to_string(form.rules.creativeBlockBreakingSpeed);
        form.rulesPage.edit.moveTo(form.rulesPage.text, static_cast<int>(form.rulesPage.text.size()), false);
        if (m == "gamerules-scroll") {
            // Two rows down, as two presses of the down key leave the page: the
            // selection on the tick rule, scrolled so that it shows.
            Menus::GameRulesMenuState& page = form.rulesPage;
            // From row 0 this selects row 2, and 2 - 1 > 0 gives scroll 1. A selection clamped to
            // row 3 leaves the scroll as it was.
            page.list.selected = std::clamp(page.list.selected + 2, 0, 3);
            if (page.list.selected <= 2)
                page.scroll = page.list.selected - 1 > 0 ? 1 : 0;
        }
    }
    if (m == "create-flat")
        form.worldType = 11;
    else if (m == "create-grid")
        form.worldType = 10;
    Menus::SettingsMenuState& settings = s.menus.settings;
    if (m == "first-run-settings") {
        s.settings.bootShell = 8;
        Menus::settingsMenuJumpToPage(settings, 1);
    }
    // The part is applied before the page names below, so a menu name that has a page makes the
    // later jump.
    Menus::settingsMenuJumpToPart(settings, s.world.args.settingsPart);
    for (const SettingsPageName& p : kStartSettingsPages)
        if (m == p.name) {
            Menus::settingsMenuJumpToPage(settings, p.page);
            if (p.page == 7)
                s.settings.developerMode = true;
        }
    // The two in-game variants lead back to the pause screen; any other name, settings page or
    // not, gets the main menu as its return.
    s.frame.settingsReturnState = m == "game-ingame" || m == "developer-ingame" ? GameState::Paused
                                                                                 : GameState::MainMenu;
    if (m == "load-delete")
        s.worldPages.confirmOpen = true;
    if (m == "superflat" || m == "superflat-blocks" || m == "superflat-biomes") {
        form.worldType = 11;
        // The three editor flags are assigned together from the name, so exactly one of them is
        // open.
        form.editors.layersOpen = m == "superflat";
        form.editors.blockOpen = m == "superflat-blocks";
        form.editors.biomeOpen = m == "superflat-biomes";
    }
    s.accountPage.newVariant = m == "account-new";
    s.accountPage.fullVariant = m == "account-full";
    if (m == "solgameover") {
        s.world.player.mode = static_cast<GameMode>(6);
        s.world.player.solLives = 0;
    }
}

// Revav Ari: every disaster at once, run 8 s on, framed from beside the line
// of its tornadoes.
void stageCataclysm(Session& s, CataclysmSystem& c, double t0)
{
    // Expects the single tornado to have been run for 16 s from t0 already: the disasters go on
    // from t0 + 16, and 80 ticks of 0.1 s bring them to t0 + 24, the time given to the funnels.
    // The pose set here replaces the one framed for the single tornado.
    c.forceAll(s.world.player.pos);
    for (int k = 0; k < 80; ++k)
        c.tick(t0 + 16.0 + 0.1 * k, 0.1f, s.world.player.pos, nullptr);
    const std::vector<TornadoState>& storms = c.tornadoes();
    // Without storms there is no centre to average, and the division below would be by zero; the
    // earlier pose then stays.
    if (storms.empty())
        return;
    glm::vec3 centre(0.0f);
    for (const TornadoState& t : storms) {
        s.particles.spawnTornadoFunnel(t, t0 + 24.0);
        centre += t.pos;
    }
    centre /= static_cast<float>(storms.size());
    // farthest starts below zero so that the first storm, at distance 0 from itself, is accepted.
    // A lone storm therefore keeps the direction (1, 0).
    float reach = 0.0f, height = 0.0f, farthest = -1.0f;
    glm::vec2 dir(1.0f, 0.0f);
    const glm::vec3 first = storms.front().pos;
    for (const TornadoState& t : storms) {
        // The reach is measured from the centre to a storm's outer edge, so a wide storm counts
        // for more than its position alone.
        reach = std::max(reach, std::hypot(t.pos.x - centre.x, t.pos.z - centre.z) + t.radius);
        height = std::max(height, t.height);
        const glm::vec2 away(t.pos.x - first.x, t.pos.z - first.z);
        const float len = std::hypot(away.x, away.y);
        // The line runs from the first storm to the one farthest from it, and the camera is later
        // set out from the centre along this direction.
        if (len > farthest) {
            farthest = len;
            dir = len > 0.001f ? away / len : glm::vec2(1.0f, 0.0f);
        }
    }
    // A reach of 100 gives 245 blocks; a reach under about 94 is held at 230 and one over about
    // 175 at 430.
    const float back = std::clamp(2.45f * reach, 230.0f, 430.0f);
    s.world.player.pos = centre + back * glm::vec3(dir.x, 0.0f, dir.y) + glm::vec3(0.0f, std::min(0.42f * height, 68.0f), 0.0f);
    s.world.player.flying = true;
    s.world.player.syncCamera();
    // The chunks are warmed at the new eye position, which can lie hundreds of blocks from the
    // storm's surroundings.
    warmUpChunksAt(s, s.world.player.pos);
    s.world.player.camera.lookAt(centre + glm::vec3(0.0f, 0.3f * height, 0.0f));
}

// The run starts on the staged screen as if it had been there a pass already,
// so that the first pass keeps the staged entry time; the screen is opened as
// entering it would.
void enterStagedScreen(Session& s)
{
    // With both states equal, the first pass sees no change of screen and does not start the entry
    // afresh.
    s.frame.previousState = s.frame.gameState;
    ScreenRefs refs = screenRefs(s);
    if (s.frame.gameState == GameState::Paused)
        openPauseOnFirstRow(refs);
    if (s.frame.gameState == GameState::SettingsMenu)
        openSettingsOnFirstRow(refs);
}

} // namespace

bool knownStartScreen(const std::string& menu)
{
    // "main" has no table row because the main menu is the fallback state, and the navigation
    // scripts have names of their own, so both are accepted before the table is searched.
    if (menu == "main" || menuNavScript(menu) != nullptr)
        return true;
    for (const StartScreenRow& row : kStartScreenRows)
        for (const char* name : row.names)
            if (menu == name)
                return true;
    return false;
}

int32_t startScreenState(const std::string& menu)
{
    for (const StartScreenRow& row : kStartScreenRows)
        for (const char* name : row.names)
            if (menu == name)
                return row.state;
    return GameState::MainMenu;
}

void stageStartScreen(Session& s)
{
    const std::string& m = s.world.args.menu;
    s.frame.jadeNotice = m == "jade-notice";
    // A negative menuEnter means that no entry time was asked for. The default is also stored when
    // no menu is named, as this line runs before the early return.
    s.frame.menuEntryTime = !m.empty() && s.world.args.menuEnter >= 0.0f ? s.world.args.menuEnter : kStagedMenuEntry;
    if (m.empty())
        return;
    if (!knownStartScreen(m))
        logWarn("--menu %s: no start page has this name; the main menu opens", m.c_str());
    // The state is set before the pages and the checks below, which choose their work by it.
    s.frame.gameState = startScreenState(m);
    s.frame.noticeFlag = m == "notice";
    stageStartPages(s);
    // The list is read here and marked as scanned, so the page shows it from the start; without a
    // device both are left alone.
    if (s.frame.gameState == GameState::WorldList && s.device) {
        s.worldPages.worlds = scanWorlds(*s.device);
        s.worldPages.scanned = true;
    }
    if (s.frame.gameState == GameState::SkinCreator)
        s.skinCreator.open(s.skin);
    if (s.frame.gameState == GameState::Loading)
        s.frame.loadingAnchor = glm::vec3(5000.0f, 70.0f, 5000.0f);
    // The credits capture always shows the same installed font on one machine.
    if (m == "crystalcredits") {
        s.play.screens.bookcasePage = true;
        if (s.device)
            renderCreditsLine(s.creditsLine, s.frame.screens.creditsFont, *s.device, kCreditsCaptureSeed);
    }
    // Asked for, the entry time holds through the first pass. Without it the
    // first screen enters at its first pass, as a menu opened in play does: a
    // fixed time on the frame clock would catch a quick start-up's capture
    // still under the entry veil.
    if (s.world.args.menuEnter >= 0.0f)
        enterStagedScreen(s);
}

void stageTornado(Session& s)
{
    Dimension* d = currentDimension(s.world);
    // Dimensions without a tornado system stage nothing.
    if (d == nullptr || !d->tornado)
        return;
    TornadoSystem& t = *d->tornado;
    t.forceStart(s.world.player.pos, 5, 0.0f, TornadoKind::Wedge, -1.0f);
    // A live run ends here with the storm just started. The rest runs time ahead and moves the
    // player, which suits a still picture.
    if (s.world.args.screenshot.empty())
        return;
    // The clock is read once, so the ticks, the funnel and the cataclysm share one time base.
    const double t0 = s.world.clock();
    warmUpChunksAt(s, t.state().pos);
    // 160 ticks of 0.1 s make 16 s. The storm's present position is passed anew at each tick, so
    // the reference point travels with it.
    for (int k = 0; k < 160; ++k)
        t.tick(t0 + 0.1 * k, 0.1f, 1.0f, t.state().pos, nullptr);
    const TornadoState& st = t.state();
    glm::vec2 n(st.velocity.x, st.velocity.z);
    const float len = std::hypot(n.x, n.y);
    // A storm that hardly moves has no usable heading; the fixed one avoids dividing by nearly
    // zero.
    n = len > 1e-4f ? n / len : glm::vec2(1.0f, 0.0f);
    // The distance grows with the radius but is at least 105 blocks, a floor that holds up to a
    // radius of about 63.
    const float back = std::max(1.65f * st.radius, 105.0f);
    // The eye is set back against the heading, 0.16 radii to one side, and raised by 0.34 of the
    // height up to 48 blocks. A storm of radius 100 and height 100 is seen from 165 back, 16 aside
    // and 34 up.
    const glm::vec3 eye = st.pos - back * glm::vec3(n.x, 0.0f, n.y) + 0.16f * st.radius * glm::vec3(-n.y, 0.0f, n.x) +
                          glm::vec3(0.0f, std::min(0.34f * st.height, 48.0f), 0.0f);
    s.world.player.pos = eye;
    s.world.player.flying = true;
    s.world.player.syncCamera();
    warmUpChunksAt(s, eye);
    s.world.player.camera.lookAt(st.pos + glm::vec3(0.0f, 0.32f * st.height, 0.0f));
    s.particles.spawnTornadoFunnel(st, t0 + 16.0);
    // This comes last because it continues the time line after these 16 s and, when it finds
    // storms, takes over the player's position and look.
    if (d->cataclysm)
        stageCataclysm(s, *d->cataclysm, t0);
}

} // namespace tevak2
