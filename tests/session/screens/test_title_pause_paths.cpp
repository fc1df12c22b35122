// Where the title flow's keys and the pause and death answers lead: each main
// menu row confirmed from the keyboard, the warning, joke and splash screens
// left by their keys, and every pause, death and Jade notice answer carried
// out, each on a fresh session behind a window with no client API.

#include "support/AudioTestSupport.h"
#include "support/GlTestSupport.h"
#include "support/RecordedText.h"
#include "support/TempHome.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "platform/Window.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/Session.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/AccountPage.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/TitleFlow.h"
#include "session/screens/WorldPages.h"
#include "session/screens/WorldScreens.h"
#include "session/state/StoryState.h"
#include "session/state/GameState.h"
#include "staging/StartScreen.h"
#include "ui/Menus.h"
#include "ui/bootshells/BootShells.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace title_pause_paths {

namespace {

struct Rig {
    testsupport::TempHome home{"tevak2-title-paths"};
    std::unique_ptr<Session> s = std::make_unique<Session>();
    uitest::CaptureDevice* dev = nullptr;
    double now = 40.0;

    explicit Rig(int32_t state)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        s->window.emplace(1280, 720, "paths", false, false, false);
        s->window->width = s->window->fbWidth = 1280;
        s->window->height = s->window->fbHeight = 720;
        auto d = std::make_unique<uitest::CaptureDevice>();
        dev = d.get();
        s->device = std::move(d);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s->hud.init(*s->device));
        testing::internal::GetCapturedStderr();
        s->input.device = nullptr;
        s->captureNetwork = true;
        s->frame.noticeFlag = false;
        s->frame.firstRun = false;
        s->frame.gameState = state;
        s->frame.previousState = state;
        s->frame.menuEntryTime = 0.0;
    }
    // One pass of the menu dispatch with a key down (or none).
    void pass(int key = -1)
    {
        s->input.scripted.cursor = {-400, -400};
        s->input.scripted.mouse.fill(0);
        s->input.scripted.keys.fill(0);
        if (key >= 0)
            s->input.scripted.keys[static_cast<size_t>(key)] = 1;
        s->input.scripted.captured = false;
        now += 1.0 / 60.0;
        s->world.now = now;
        s->input.beginFrame(now);
        ScreenRefs refs = screenRefs(*s);
        refs.renderWorldView = [] {};
        refs.startTutorialWorld = [this](double) { ++tutorialsStarted; };
        menuDispatch(refs);
    }
    int tutorialsStarted = 0;
    // The whole draw of one pass with no key down.
    std::string drawn()
    {
        dev->shapes.clear();
        pass();
        std::string out = uitest::shapesSumText(dev->shapes);
        dev->shapes.clear();
        return out;
    }
    // A key pressed afresh and let go.
    void press(int key)
    {
        pass(key);
        pass();
    }
    std::string state() const
    {
        const FrameState& f = s->frame;
        return "state " + std::to_string(f.gameState) + " back " + std::to_string(f.settingsReturnState) + " warn " +
               std::to_string(f.warningReturnState) + " tutorial " + std::to_string(f.tutorialPending) + " close " +
               std::to_string(s->window->shouldClose()) + " accepted " +
               std::to_string(s->settings.photosensitivityAccepted);
    }
};

} // namespace

// The default main menu's rows by category, each confirmed with Enter: the
// screen it opens and what it leaves for the way back. CONTINUE without a
// world is disabled, so the game rows open on NEW GAME; the extras and the
// speedrun start programs and worlds and are left out.
TEST(TitlePausePaths, EachMainMenuRowOpensItsScreen)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Case {
        int side, row;
        int32_t want;
    };
    const Case cases[] = {
        {0, 0, GameState::CreateWorld},       {0, 1, GameState::PhotosensitivityWarning},
        {1, 0, GameState::OnlinePlay},
        {1, 1, GameState::Account},           {2, 0, GameState::SettingsMenu},
        {3, 0, GameState::SkinCreator},       {4, 0, GameState::ErrorsJoke},
        {4, 1, GameState::MainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " row " << c.row);
        Rig rig(GameState::MainMenu);
        for (int i = 0; i < 3; ++i)
            rig.pass();
        for (int i = 0; i < c.side; ++i)
            rig.press(kKeyRight);
        for (int i = 0; i < c.row; ++i)
            rig.press(kKeyDown);
        for (int i = 0; i < 40; ++i) // the rows ease into place before they take a press
            rig.pass();
        rig.pass(kKeyEnter);
        EXPECT_EQ(rig.s->frame.gameState, c.want) << rig.state();
        const bool quit = c.side == 4 && c.row == 1;
        EXPECT_EQ(rig.s->window->shouldClose(), quit);
        if (c.want == GameState::SettingsMenu) {
            EXPECT_EQ(rig.s->frame.settingsReturnState, GameState::MainMenu);
        }
        if (c.want == GameState::PhotosensitivityWarning) {
            EXPECT_TRUE(rig.s->frame.tutorialPending);
            EXPECT_EQ(rig.s->frame.warningReturnState, GameState::MainMenu);
        }
        if (c.want == GameState::ErrorsJoke) {
            EXPECT_DOUBLE_EQ(rig.s->frame.menuEntryTime, rig.now);
        }
    }
    // Escape on the menu closes the game; the stone menu keeps its Escape.
    Rig plain(GameState::MainMenu);
    plain.pass();
    plain.pass(kKeyEscape);
    EXPECT_TRUE(plain.s->window->shouldClose());
    EXPECT_EQ(plain.s->frame.gameState, GameState::MainMenu);
    Rig stone(GameState::MainMenu);
    stone.s->frame.runBootShell = BootShell::CubeBoot;
    stone.pass();
    stone.pass(kKeyEscape);
    EXPECT_FALSE(stone.s->window->shouldClose());
}

// The warning is accepted by Enter or Space and returns where it was asked
// from; the piracy joke goes on to the title; the error list goes back on
// Escape; the first run's splash runs its ten seconds or ends on a key.
TEST(TitlePausePaths, WarningJokesAndSplashLeaveByTheirKeys)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    for (const int key : {kKeyEnter, kKeySpace, kKeyA}) {
        Rig rig(GameState::PhotosensitivityWarning);
        rig.s->frame.warningReturnState = GameState::Account;
        rig.s->settings.photosensitivityAccepted = false;
        rig.pass();
        rig.pass(key);
        const bool accepts = key != kKeyA;
        EXPECT_EQ(rig.s->frame.gameState, accepts ? GameState::Account : GameState::PhotosensitivityWarning) << key;
        EXPECT_EQ(rig.s->settings.photosensitivityAccepted, accepts) << key;
    }
    {
        Rig rig(GameState::PhotosensitivityWarning);
        rig.s->frame.warningReturnState = GameState::MainMenu;
        rig.s->frame.tutorialPending = true;
        rig.pass();
        EXPECT_EQ(rig.tutorialsStarted, 0);
        rig.pass(kKeyEnter);
        EXPECT_EQ(rig.tutorialsStarted, 1) << "the tutorial asked for starts once the warning is read";
        EXPECT_FALSE(rig.s->frame.tutorialPending);
        rig.press(kKeyEnter);
        EXPECT_EQ(rig.tutorialsStarted, 1);
    }
    for (const int key : {kKeyEnter, kKeySpace}) {
        Rig rig(GameState::PiracyJoke);
        rig.pass();
        rig.pass(key);
        const bool leaves = key == kKeyEnter;
        EXPECT_EQ(rig.s->frame.gameState, leaves ? GameState::Title : GameState::PiracyJoke) << key;
        if (leaves) {
            EXPECT_DOUBLE_EQ(rig.s->frame.titleStartTime, rig.now);
        }
    }
    {
        Rig rig(GameState::ErrorsJoke);
        rig.s->frame.restartFailed = true;
        rig.pass();
        EXPECT_EQ(rig.s->frame.gameState, GameState::ErrorsJoke);
        rig.pass(kKeyEscape);
        EXPECT_EQ(rig.s->frame.gameState, GameState::MainMenu);
        EXPECT_FALSE(rig.s->frame.restartFailed);
    }
    // The splash on its own clock: still up just before ten seconds, the main
    // menu from ten on; a key after the grace ends it at once.
    for (const bool skip : {false, true}) {
        Rig rig(GameState::Title);
        rig.s->frame.firstRun = true;
        rig.s->frame.titleStartTime = -100.0;
        int passes = 0;
        while (rig.s->frame.gameState == GameState::Title && passes < 700) {
            rig.pass(skip && passes == 30 ? kKeyEnter : -1);
            ++passes;
        }
        EXPECT_EQ(rig.s->frame.gameState, GameState::MainMenu) << skip;
        EXPECT_FALSE(rig.s->frame.firstRun);
        EXPECT_EQ(rig.s->frame.bootPhase, 0u);
        if (skip)
            EXPECT_EQ(passes, 31);
        else
            EXPECT_NEAR(passes, 601, 1);
    }
}

// The menu music of the shell in use: the Whitespace shell's theme file plays
// when its boot ends and when the settings pick that shell.
TEST(TitlePausePaths, TheWhitespaceShellsMenusPlayItsTheme)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    audiotest::ScratchDir sounds;
    const std::string theme = sounds.file("blank_room.wav");
    audiotest::writeMono(theme, audiotest::tone(44100, 330.0f, 0.2f));
    struct Case {
        const char* what;
        int32_t state;
    };
    const Case cases[] = {{"the boot ends", GameState::Title}, {"the settings pick the shell", GameState::SettingsMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.state);
        Session& s = *rig.s;
        s.audio.initOffline(sounds.path.string(), true);
        s.audio.setMusicVolume(0.0f);
        s.whitespaceTheme = theme;
        s.frame.runBootShell = c.state == GameState::Title ? BootShell::Whitespace : BootShell::Ribbonmenu;
        s.settings.bootShell = static_cast<int>(BootShell::Whitespace);
        s.frame.bootStarted = true;
        s.frame.bootStartTime = rig.now - 100.0; // the boot's time is up
        rig.pass();
        EXPECT_EQ(s.frame.runBootShell, BootShell::Whitespace);
        EXPECT_EQ(s.music.currentFile(), theme);
        EXPECT_TRUE(s.frame.menuMusicPlaying);
        s.audio.shutdown();
    }
}

// Every answer of the pause menu, the death menu and the Jade notice from a
// fresh pause: the state it leaves and what it opens.
TEST(TitlePausePaths, EveryPauseDeathAndJadeAnswer)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Case {
        const char* menu;
        int answer;
        int32_t state;
    };
    const Case cases[] = {
        {"pause", MenuAction::None, GameState::Paused},
        {"pause", MenuAction::Resume, GameState::Playing},
        {"pause", MenuAction::Save, GameState::Paused},
        {"pause", MenuAction::QuitToMenu, GameState::MainMenu},
        {"pause", MenuAction::OpenSettings, GameState::SettingsMenu},
        {"pause", MenuAction::ModeGuide, GameState::Playing},
        {"pause", MenuAction::Quit, GameState::Paused},
        {"death", MenuAction::None, GameState::Dead},
        {"death", MenuAction::Resume, GameState::Playing},
        {"death", MenuAction::QuitToMenu, GameState::MainMenu},
        {"death", MenuAction::Save, GameState::Dead},
        {"forfeit", MenuAction::Resume, GameState::MainMenu},
        {"jade", MenuAction::None, GameState::Paused},
        {"jade", MenuAction::CloseSettings, GameState::Playing},
        {"jade", MenuAction::ClaimJadeShard, GameState::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.answer);
        const bool death = c.menu[0] == 'd' || c.menu[0] == 'f';
        Rig rig(death ? GameState::Dead : GameState::Paused);
        Session& s = *rig.s;
        s.world.now = rig.now;
        s.world.player.mode = GameMode::Adventure;
        s.frame.hostAsked = MenuAction::HostOnline;
        s.frame.jadeNotice = c.menu[0] == 'j';
        s.frame.solForfeit = c.menu[0] == 'f';
        s.frame.graceTimer = 0.0f;
        ScreenRefs refs = screenRefs(s);
        if (death)
            deathAnswer(refs, c.answer);
        else
            applyPauseAnswer(refs, {c.answer, c.menu[0] == 'j'});
        EXPECT_EQ(s.frame.gameState, c.state);
        EXPECT_FALSE(s.frame.jadeNotice && c.answer != MenuAction::None);
        const bool asked = death || (c.menu[0] == 'p' && c.answer == MenuAction::None) || c.menu[0] == 'j';
        EXPECT_EQ(s.frame.hostAsked, asked ? MenuAction::HostOnline : 0) << "any other answer takes the question back";
        if (c.menu[0] == 'p' && c.answer == MenuAction::OpenSettings) {
            EXPECT_EQ(s.frame.settingsReturnState, GameState::Paused);
        }
        if (c.menu[0] == 'p' && c.answer == MenuAction::ModeGuide) {
            EXPECT_TRUE(s.modeGuide.open);
            EXPECT_EQ(s.modeGuide.guideMode, static_cast<int32_t>(GameMode::Adventure));
        } else {
            EXPECT_FALSE(s.modeGuide.open);
        }
        if (c.menu[0] == 'j' && c.answer != MenuAction::None) {
            EXPECT_FLOAT_EQ(s.frame.graceTimer, 3.0f);
        }
        if (c.menu[0] == 'f') {
            EXPECT_FALSE(s.frame.solForfeit);
            EXPECT_FALSE(s.world.worldLoaded);
        }
        EXPECT_EQ(s.frame.pauseSavedAt >= 0.0, false) << "no save outside a played run";
    }
}

// A joined player whose last Sol life is spent leaves the session as one who
// quits does: the host hears it go at once, not only at its silence limit,
// and the seat is free for the player's next join.
TEST(TitlePausePaths, AJoinedSolForfeitTellsTheHostItLeft)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    Rig rig(GameState::Dead);
    Session& s = *rig.s;
    net::Host host;
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, 5u));
    std::vector<uint8_t> left;
    host.onClientLeft = [&left](uint8_t id, const std::string&) { left.push_back(id); };
    s.frame.client = std::make_unique<net::Client>();
    ASSERT_TRUE(s.frame.client->connect("127.0.0.1", host.transport().localPort(), "forfeiter"));
    double t = 10.0;
    const net::PlayerState still;
    const auto pump = [&](int passes, const std::function<bool()>& done) {
        for (int i = 0; i < passes && !done(); ++i) {
            t += 0.05;
            host.update(t, still);
            if (s.frame.client)
                s.frame.client->update(t, still);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pump(400, [&] { return s.frame.client->connected(); })) << "joined";
    const uint8_t id = s.frame.client->myId();
    s.world.now = rig.now;
    s.world.player.mode = GameMode::Sol;
    s.frame.solForfeit = true;
    ScreenRefs refs = screenRefs(s);
    deathAnswer(refs, MenuAction::Resume);
    ASSERT_EQ(s.frame.gameState, GameState::MainMenu);
    EXPECT_EQ(s.frame.client, nullptr);
    EXPECT_TRUE(pump(20, [&] { return !left.empty(); })) << "the host heard it leave within a second";
    EXPECT_EQ(left, std::vector<uint8_t>{id});
    host.stop();
}

// Settings opened from play: in a world of one's own the first row of the
// developer page gives the hidden item and the first world-rules row steps the
// difficulty; a joined guest's settings touch neither, the host holds both.
TEST(TitlePausePaths, SettingsFromPlayEditTheWorldOnlyInOnesOwn)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Case {
        const char* name;
        bool joined;
        int toys;
        Difficulty difficulty;
    };
    const Case cases[] = {
        {"own world", false, 1, Difficulty::Hard},
        {"joined guest", true, 0, Difficulty::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(GameState::SettingsMenu);
        Session& s = *rig.s;
        s.frame.settingsReturnState = GameState::Paused;
        s.settings.developerMode = true;
        s.world.player.difficulty = Difficulty::Normal;
        if (c.joined)
            s.frame.client = std::make_unique<net::Client>();
        for (const int page : {7, 11}) {
            Menus::settingsMenuJumpToPage(s.menus.settings, page);
            rig.pass();
            rig.press(kKeyEnter);
        }
        EXPECT_EQ(s.world.inventory.count(items::WobbleToy), c.toys);
        EXPECT_EQ(s.world.player.difficulty, c.difficulty);
        EXPECT_EQ(s.frame.gameState, GameState::SettingsMenu);
    }
}

// The notice, the warning, the jokes, the splash on its clock and the pause
// menu with each of its notes and the Jade notice, drawn whole; what the pause
// frame answers with no key and with Escape.
TEST(TitlePausePaths, NoticeWarningJokesSplashAndPauseNotesDrawAsRecorded)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    std::string text;
    {
        Rig rig(GameState::Title);
        rig.s->frame.noticeFlag = true;
        rig.s->frame.noticeStartTime = -1.0;
        text += "== notice\n" + rig.drawn();
    }
    {
        Rig rig(GameState::PhotosensitivityWarning);
        text += "== warning\n" + rig.drawn();
    }
    {
        Rig rig(GameState::PiracyJoke);
        text += "== piracy\n" + rig.drawn();
    }
    for (const bool failed : {false, true}) {
        Rig rig(GameState::ErrorsJoke);
        rig.s->frame.restartFailed = failed;
        text += "== errors " + std::to_string(failed) + "\n" + rig.drawn();
    }
    {
        Rig rig(GameState::Title);
        rig.s->frame.firstRun = true;
        for (const int at : {1, 300, 590}) {
            while (rig.s->world.now < 40.0 + at / 60.0)
                rig.pass();
            text += "== splash " + std::to_string(at) + "\n" + rig.drawn();
        }
    }
    struct Pause {
        const char* name;
        std::function<void(Session&, double)> set;
    };
    const Pause pauses[] = {
        {"plain", [](Session&, double) {}},
        {"not saved", [](Session& s, double) { s.world.worldState.saveProblem = "disk full"; }},
        {"saved", [](Session& s, double now) { s.frame.pauseSavedAt = now - 2.9; }},
        {"saved long ago", [](Session& s, double now) { s.frame.pauseSavedAt = now - 3.1; }},
        {"host asked", [](Session& s, double) { s.frame.hostAsked = MenuAction::HostDirect; }},
        // Asked a while ago: the question stands until an answer takes it back.
        {"host asked long ago", [](Session& s, double) { s.frame.hostAsked = MenuAction::HostDirect; }},
        {"jade", [](Session& s, double) { s.frame.jadeNotice = true; }},
        {"jade shard signal", [](Session& s, double) {
             s.frame.jadeNotice = true;
             s.world.worldState.journal.signals = 1u << 19;
         }},
        {"jade shard in hand", [](Session& s, double) {
             s.frame.jadeNotice = true;
             s.world.inventory.offhand() = ItemStack(items::ZuvovozShardJade, 1);
         }},
        {"jade shard in the bag", [](Session& s, double) {
             s.frame.jadeNotice = true;
             s.world.inventory.slot(20) = ItemStack(items::ZuvovozShardJade, 1);
         }},
    };
    size_t menuShapes = 0;
    for (const Pause& p : pauses) {
        for (const int mode : {0, 1, 2}) { // no key, Escape, Enter
            const bool back = mode == 1;
            Rig rig(GameState::Paused);
            Session& s = *rig.s;
            rig.pass();
            s.world.now = rig.now += 1.0 / 60.0;
            p.set(s, rig.now);
            s.input.scripted.keys[kKeyEnter] = mode == 2 ? 1 : 0;
            s.input.beginFrame(rig.now);
            rig.dev->shapes.clear();
            ScreenRefs refs = screenRefs(s);
            const PauseAnswer answer = drawPauseState(refs, 2.0f, back);
            text += "== pause " + std::string(p.name) + (mode == 1 ? " back" : mode == 2 ? " enter" : "") + " answers " +
                    std::to_string(answer.code) + " jade " + std::to_string(answer.jadeNotice) + "\n";
            // The menu itself is the same under every note: only what is drawn after it is kept.
            if (mode == 0) {
                std::vector<uitest::Shape>& shapes = rig.dev->shapes;
                if (menuShapes == 0)
                    menuShapes = shapes.size();
                text += std::to_string(shapes.size()) + " shapes\n";
                if (shapes.size() >= menuShapes)
                    shapes.erase(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(menuShapes));
                text += uitest::shapesSumText(shapes);
            }
            rig.dev->shapes.clear();
        }
    }
    testsupport::expectMatchesRecord("title_paths_draws", text);
}

// The new world form walked from the keyboard for each world type: every row
// focused with Down, stepped Right once and Left twice, and Enter pressed on
// each switch and page row; the form's values after each key, and Escape back
// to the main menu at the end. A change detector: the form's values after every key.
TEST(TitlePausePaths, TheNewWorldFormKeysRowByRowRecord)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    std::string text;
    for (const uint8_t type : {uint8_t{0}, uint8_t{10}, uint8_t{11}}) {
        Rig rig(GameState::CreateWorld);
        NewWorldForm& f = rig.s->worldPages.form;
        f.worldType = type;
        const auto values = [&](const std::string& what) {
            text += what + ": mode " + std::to_string(f.gameMode) + " diff " + std::to_string(f.difficulty) + " type " +
                    std::to_string(f.worldType) + " switches " + std::to_string(f.journal) +
                    std::to_string(f.journalRewards) + std::to_string(f.alwaysDay) + std::to_string(f.keepItemsOnDeath) +
                    std::to_string(f.story) + " open " + std::to_string(f.rulesOpen) +
                    std::to_string(f.editors.layersOpen) + std::to_string(f.editors.biomeOpen) + " row " +
                    std::to_string(f.focusedRow) + " state " + std::to_string(rig.s->frame.gameState) + "\n";
        };
        text += "== type " + std::to_string(type) + "\n";
        rig.pass();
        const size_t n = newWorldRows(f.worldType).size();
        for (size_t i = 0; i < n + 1; ++i) {
            const std::vector<FormRow> rows = newWorldRows(f.worldType);
            const FormRow row = rows[static_cast<size_t>(f.focusedRow) % rows.size()];
            const std::string name = row.label;
            rig.press(kKeyRight);
            values(name + " right");
            // The focused mode's tagline stands under the form.
            if (type == 0 && name == "GAME MODE")
                text += rig.drawn();
            rig.press(kKeyLeft);
            rig.press(kKeyLeft);
            values(name + " left left");
            if (row.kind == 2 || row.kind == 3) {
                rig.press(kKeyEnter);
                values(name + " enter");
                f.rulesOpen = false;
                f.editors = SuperflatEditorState{};
            }
            rig.press(kKeyDown);
        }
        rig.press(kKeyUp);
        values("up");
        rig.press(kKeyEscape);
        values("escape");
    }
    testsupport::expectMatchesRecord("new_world_form_keys", text);
}

// HOST DIRECT IP confirmed on the loopback address: the world opens there and
// the chat names that address; an address of no interface here opens nothing.
TEST(TitlePausePaths, HostingDirectNamesTheBoundAddressOrWhyNot)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    for (const char* bind : {"127.0.0.1", "203.0.113.7"}) {
        SCOPED_TRACE(bind);
        Rig rig(GameState::Paused);
        Session& s = *rig.s;
        s.world.now = rig.now;
        s.settings.bindAddress = bind;
        s.settings.hostPort = 0;
        ScreenRefs refs = screenRefs(s);
        pauseAnswer(refs, MenuAction::HostDirect);
        pauseAnswer(refs, MenuAction::HostDirect);
        ASSERT_FALSE(s.chat.lines.empty());
        const std::string line = s.chat.lines.back().text;
        const bool opens = std::string(bind) == "127.0.0.1";
        EXPECT_EQ(static_cast<bool>(s.world.host), opens);
        EXPECT_EQ(s.frame.gameState, opens ? GameState::Playing : GameState::Paused);
        if (opens)
            EXPECT_EQ(line.rfind("CURRENT WORLD HOSTED AT 127.0.0.1:0", 0), 0u) << line;
        else
            EXPECT_EQ(line, "Could not bind 203.0.113.7:0; configure Advanced Direct-IP first");
        if (s.world.host)
            s.world.host->stop();
    }
}

// The final boss's card over play: each boss's opening card as it fades in,
// stands and fades out, and the defeat card; none once its time is over.
TEST(TitlePausePaths, TheFinalBossCardsOverPlayAsRecorded)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Card {
        const char* name;
        bool fight;
        EntityType boss;
        double intro, defeat;
    };
    const Card cards[] = {
        {"zorvek fading in", true, EntityType::Zorvek, 6.3, 0.0},
        {"zorvek standing", true, EntityType::Zorvek, 3.0, 0.0},
        {"zuvovoz fading out", true, EntityType::Zuvovoz, 0.3, 0.0},
        {"zuvovoz defeated", false, EntityType::Zuvovoz, 0.0, 2.5},
        {"zorvek defeated", false, EntityType::Zorvek, 0.0, 2.5},
        {"over", true, EntityType::Zuvovoz, 0.0, 0.0},
    };
    std::string text;
    for (const Card& c : cards) {
        Rig rig(GameState::Playing);
        Session& s = *rig.s;
        s.story.fight = c.fight;
        s.story.bossType = c.boss;
        s.story.introTimer = c.intro;
        s.story.defeatTimer = c.defeat;
        s.world.now = rig.now;
        s.input.beginFrame(rig.now);
        s.hud.begin(1280, 720, 1280, 720);
        rig.dev->shapes.clear();
        ScreenRefs refs = screenRefs(s);
        refs.renderWorldView = [] {};
        drawScreensOverWorld(refs);
        text += "== " + std::string(c.name) + "\n" + uitest::shapesSumText(rig.dev->shapes);
        rig.dev->shapes.clear();
    }
    testsupport::expectMatchesRecord("final_boss_cards", text);
}

// A staged start screen with "--menuenter" enters at that time and keeps it
// through the run's first pass; without it the first screen enters at its
// first pass; a later change of screen enters at that pass's time.
TEST(TitlePausePaths, AStagedScreenEntersAtItsStagedTime)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Case {
        const char* menu;
        float menuEnter; // -1: not given
        int32_t state;
        double entry;
    };
    const Case cases[] = {
        {"pause", 0.75f, GameState::Paused, 0.75},
        {"settings", 0.0f, GameState::SettingsMenu, 0.0},
        {"main", 12.5f, GameState::MainMenu, 12.5},
        {"jade-notice", 3.0f, GameState::Paused, 3.0},
        {"account", -1.0f, GameState::Account, -1.0},
        {"", 5.0f, GameState::Title, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        Rig rig(GameState::Title);
        rig.s->frame.previousState = kNoPassYet;
        rig.s->world.args.menu = c.menu;
        rig.s->world.args.menuEnter = c.menuEnter;
        stageStartScreen(*rig.s);
        rig.pass();
        EXPECT_EQ(rig.s->frame.gameState, c.state);
        EXPECT_DOUBLE_EQ(rig.s->frame.menuEntryTime, c.entry < 0.0 ? rig.now : c.entry);
        rig.s->frame.gameState = GameState::WorldList;
        rig.pass();
        EXPECT_DOUBLE_EQ(rig.s->frame.menuEntryTime, rig.now);
    }
}

// The account row opens the page on its first view: whatever a visit from the
// friends page left (its way back, a status line, an armed button, a field in
// focus) is gone, and BACK leads to the main menu.
TEST(TitlePausePaths, TheAccountRowOpensItsFirstViewAndGoesBackToTheMenu)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    Rig rig(GameState::MainMenu);
    AccountPageState& page = rig.s->accountPage;
    page.returnState = GameState::OnlinePlay;
    page.status = "Your friend code is on the clipboard.";
    page.signOutArmed = page.copySecretArmed = true;
    page.focused = 2;
    for (int i = 0; i < 3; ++i)
        rig.pass();
    rig.press(kKeyRight);
    rig.press(kKeyDown);
    for (int i = 0; i < 40; ++i)
        rig.pass();
    rig.pass(kKeyEnter);
    ASSERT_EQ(rig.s->frame.gameState, GameState::Account) << rig.state();
    EXPECT_EQ(page.returnState, GameState::MainMenu);
    EXPECT_EQ(page.status, "");
    EXPECT_FALSE(page.signOutArmed);
    EXPECT_FALSE(page.copySecretArmed);
    EXPECT_EQ(page.focused, 0);
    rig.pass();
    rig.pass(kKeyEscape);
    EXPECT_EQ(rig.s->frame.gameState, GameState::MainMenu);
}

// The bug button sits on every main menu but the stone, block and blank
// ones: a click on its middle tries the link (none is set, so the warning is
// logged).
TEST(TitlePausePaths, TheBugButtonShowsOnEveryMenuButThreeThemedOnes)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Case {
        BootShell shell;
        bool button;
        int buttonY; // the button's middle; the ring menu keeps it above its prompt row
    };
    const Case cases[] = {
        {BootShell::Ribbonmenu, true, 720 - 61}, {BootShell::Herocard, true, 720 - 61},
        {BootShell::Orbital, true, 720 - 101},   {BootShell::CubeBoot, false, 720 - 61},
        {BootShell::Corvanel, false, 720 - 61},  {BootShell::Whitespace, false, 720 - 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shell));
        Rig rig(GameState::MainMenu);
        rig.s->frame.runBootShell = c.shell;
        for (int i = 0; i < 3; ++i)
            rig.pass();
        auto at = [&rig, &c](bool down) {
            rig.s->input.scripted.cursor = {1280 - 120, c.buttonY};
            rig.s->input.scripted.mouse.fill(0);
            rig.s->input.scripted.mouse[0] = down ? 1 : 0;
            rig.s->input.scripted.keys.fill(0);
            rig.now += 1.0 / 60.0;
            rig.s->world.now = rig.now;
            rig.s->input.beginFrame(rig.now);
            ScreenRefs refs = screenRefs(*rig.s);
            refs.renderWorldView = [] {};
            menuDispatch(refs);
        };
        testing::internal::CaptureStderr();
        at(false);
        at(true);
        at(false);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("could not open bug-report Discord link") != std::string::npos, c.button) << log;
    }
}

} // namespace title_pause_paths

namespace title_pause_paths {

// A themed pause menu keeps its row for the whole process: left on SETTINGS,
// the next pause opens there, so Enter opens the settings again. The common
// menu opens on RESUME every time.
TEST(TitlePausePaths, AThemedPauseMenuKeepsItsRowAcrossPauses)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Case {
        const char* what;
        BootShell shell;
        int downs;  // from the first row to the settings row
        int answer; // Enter on the second pause
    };
    const Case cases[] = {
        {"orbital", BootShell::Orbital, 3, MenuAction::OpenSettings},
        {"cubeboot", BootShell::CubeBoot, 3, MenuAction::OpenSettings},
        {"corvanel", BootShell::Corvanel, 2, MenuAction::OpenSettings},
        {"whitespace", BootShell::Whitespace, 3, MenuAction::OpenSettings},
        {"the common menu", BootShell::Ribbonmenu, 3, MenuAction::Resume},
    };
    const auto resetAll = [] {
        orbital::resetPauseMenu();
        cubeboot::resetPauseMenu();
        corvanel::resetPauseMenu();
        whitespace::resetPauseMenu();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAll();
        Rig rig(GameState::Paused);
        Session& s = *rig.s;
        s.frame.runBootShell = c.shell;
        s.world.player.mode = GameMode::Survival;
        // One pause frame with a key pressed afresh (or none); its answer.
        const auto frame = [&](int key) {
            s.input.scripted.keys.fill(0);
            if (key >= 0)
                s.input.scripted.keys[static_cast<size_t>(key)] = 1;
            s.world.now = rig.now += 1.0 / 60.0;
            s.input.beginFrame(rig.now);
            ScreenRefs refs = screenRefs(s);
            return drawPauseState(refs, 2.0f, false).code;
        };
        ScreenRefs refs = screenRefs(s);
        openPauseOnFirstRow(refs);
        frame(-1);
        for (int i = 0; i < c.downs; ++i) {
            EXPECT_EQ(frame(kKeyDown), MenuAction::None);
            frame(-1);
        }
        // Left there, and paused again as Escape in play does.
        openPauseOnFirstRow(refs);
        frame(-1);
        EXPECT_EQ(frame(kKeyEnter), c.answer);
    }
    resetAll();
}
} // namespace title_pause_paths

namespace title_pause_paths {
// The death screen and the Jade notice open on the choice last used: leaving
// either one without choosing keeps its place for the next opening.
TEST(TitlePausePaths, DeathScreenAndJadeNoticeReopenOnTheLastChoice)
{
    Rig rig(GameState::Dead);
    Session& s = *rig.s;
    s.world.player.mode = GameMode::Survival;
    const auto frame = [&](int key, bool fresh, const std::function<int(ScreenRefs&)>& draw) {
        s.input.scripted.keys.fill(0);
        if (key >= 0)
            s.input.scripted.keys[static_cast<size_t>(key)] = 1;
        s.world.now = rig.now += 1.0 / 60.0;
        s.input.beginFrame(rig.now);
        s.frame.previousState = fresh ? GameState::Playing : GameState::Dead;
        ScreenRefs refs = screenRefs(s);
        refs.renderWorldView = [] {};
        return draw(refs);
    };
    const auto death = [](ScreenRefs& r) { return drawDeathState(r, 2.0f); };
    frame(-1, true, death);
    frame(kKeyDown, false, death);
    frame(-1, false, death); // on QUIT TO MENU, then the player is revived elsewhere
    frame(-1, true, death);  // the next death
    frame(-1, false, death);
    EXPECT_EQ(frame(kKeyEnter, false, death), MenuAction::QuitToMenu);

    s.frame.gameState = GameState::Paused;
    s.frame.jadeNotice = true;
    const auto notice = [](ScreenRefs& r) { return drawPauseState(r, 2.0f, false).code; };
    ScreenRefs refs = screenRefs(s);
    openPauseOnFirstRow(refs);
    frame(-1, false, notice);
    frame(kKeyDown, false, notice); // on ENTER JADE ANYWAY, then closed another way
    frame(-1, false, notice);
    openPauseOnFirstRow(refs);
    frame(-1, false, notice);
    EXPECT_EQ(frame(kKeyEnter, false, notice), MenuAction::EnterJade);
}
} // namespace title_pause_paths
