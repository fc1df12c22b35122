/*
 * Puts the session on the screen that the menu argument names, or stages a tornado near the
 * player. The name is looked up in a table for its game state, then the page fields of that screen
 * are set from the same name. The tornado staging stands apart from the menus: for a screenshot it
 * also runs the storm ahead and places the camera.
 */
#include "session/run/StartScreen.h"

#include "dimension/Dimension.h"
#include "game/storms/TornadoSystem.h"
#include "session/GameState.h"
#include "session/Session.h"
#include "session/world/LandingWarmup.h"
#include "session/world/Streaming.h"
#include "ui/Menus.h"

#include <cmath>

#include <algorithm>
#include <initializer_list>

namespace tevak2 {
namespace {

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

struct SettingsPageName {
    const char* name;
    int page;
};

// The names here also stand in the SettingsMenu row above, which is what brings the settings
// screen up. "settings" and "first-run-settings" are left out: the first names no page, the second
// jumps to its page separately.
const SettingsPageName kStartSettingsPages[] = {
    {"video", 0}, {"display", 1}, {"audio", 2}, {"controls", 3}, {"game", 4}, {"game-ingame", 4},
    {"ragdoll", 5}, {"physics", 5}, {"lighting", 6}, {"developer", 7}, {"developer-ingame", 7},
};

// Runs only for a non-empty name. A name that no branch knows still resets the online sub-page,
// the account variants and the settings return state.
void stageStartPages(Session& s)
{
    const std::string& m = s.args.menu;
    OnlinePageState& online = s.onlinePage;
    online.subPage = m == "multiplayer-host" ? 1 : m == "multiplayer-join" ? 2 : m == "multiplayer-direct" ? 3 : 0;
    NewWorldForm& form = s.worldPages.form;
    if (m == "gamerules" || m == "gamerules-scroll") {
        form.rulesOpen = true;
        // The step of 2 is clamped to 1, so a scroll of 0 ends at 1.
        if (m == "gamerules-scroll")
            form.rulesPage.scroll = std::clamp(form.rulesPage.scroll + 2, 0, 1);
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
    Menus::settingsMenuJumpToPart(settings, s.args.settingsPart);
    for (const SettingsPageName& p : kStartSettingsPages)
        if (m == p.name) {
            Menus::settingsMenuJumpToPage(settings, p.page);
            if (p.page == 7)
                s.settings.developerMode = true;
        }
    s.frame.settingsReturnState = m == "game-ingame" || m == "developer-ingame" ? GameState::Paused
                                                                                 : GameState::MainMenu;
    if (m == "load-delete")
        s.worldPages.confirmOpen = true;
    // All three names share the world type of "create-flat"; the name decides which one of the
    // editors is open.
    if (m == "superflat" || m == "superflat-blocks" || m == "superflat-biomes") {
        form.worldType = 11;
        form.editors.layersOpen = m == "superflat";
        form.editors.blockOpen = m == "superflat-blocks";
        form.editors.biomeOpen = m == "superflat-biomes";
    }
    s.accountPage.newVariant = m == "account-new";
    s.accountPage.fullVariant = m == "account-full";
    // "death" and "solgameover" both map to the Dead state; only this mode tells them apart.
    if (m == "solgameover")
        s.player.mode = static_cast<GameMode>(6);
}

} // namespace

// The match is exact and case-sensitive; an unknown or empty name gives MainMenu.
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
    const std::string& m = s.args.menu;
    s.frame.jadeNotice = m == "jade-notice";
    // An empty name must leave here, as the lookup below would turn it into MainMenu and overwrite
    // the current state.
    if (m.empty())
        return;
    s.frame.gameState = startScreenState(m);
    s.frame.noticeFlag = m == "notice";
    stageStartPages(s);
    if (s.frame.gameState == GameState::SkinCreator)
        s.skinCreator.open(s.skin);
}

void stageTornado(Session& s)
{
    Dimension* d = activeDimension(s);
    if (d == nullptr || !d->tornado)
        return;
    TornadoSystem& t = *d->tornado;
    t.forceStart(s.player.pos, 5, 0.0f, TornadoKind::Wedge, -1.0f);
    // Without a screenshot the storm is only started, and the player stays in place.
    if (s.args.screenshot.empty())
        return;
    const double t0 = s.clock();
    warmUpChunksAt(s, t.state.pos);
    // 160 ticks of 0.1 s carry the storm through 16 s at once; the funnel particles below are
    // spawned for that same moment, t0 + 16.
    for (int k = 0; k < 160; ++k)
        t.tick(t0 + 0.1 * k, 0.1f, 1.0f, t.state.pos, nullptr);
    const TornadoState& st = t.state;
    glm::vec2 n(st.velocity.x, st.velocity.z);
    const float len = std::hypot(n.x, n.y);
    // A storm that hardly moves has no usable heading, so +x stands in and the division by zero is
    // avoided.
    n = len > 1e-4f ? n / len : glm::vec2(1.0f, 0.0f);
    // The distance grows with the storm but never drops below 105: radius 40 gives 66, raised to
    // 105, while radius 100 gives 165.
    const float back = std::max(1.65f * st.radius, 105.0f);
    // The eye sits behind the storm on its path, a little to one side, and at most 48 above its
    // base: height 100 gives 34, height 200 would give 68 and is cut to 48.
    const glm::vec3 eye = st.pos - back * glm::vec3(n.x, 0.0f, n.y) + 0.16f * st.radius * glm::vec3(-n.y, 0.0f, n.x) +
                          glm::vec3(0.0f, std::min(0.34f * st.height, 48.0f), 0.0f);
    s.player.pos = eye;
    s.player.flying = true;
    s.player.syncCamera();
    // The eye is at least 105 away from the storm, so its surroundings need their own warm-up.
    warmUpChunksAt(s, eye);
    // Aims from the synced camera position, so it follows syncCamera; a height of 100 puts the
    // target 32 above the base.
    s.player.camera.lookAt(st.pos + glm::vec3(0.0f, 0.32f * st.height, 0.0f));
    s.particles.spawnTornadoFunnel(st, t0 + 16.0);
}

} // namespace tevak2
