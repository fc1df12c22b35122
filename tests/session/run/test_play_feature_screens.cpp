// The feature screens in the real loop: the skin creator reached through the
// main menu's extras paints a pixel, saves, and the player wears the skin.

#include "support/PlayHarness.h"

#include "player/PlayerSkin.h"
#include "session/run/GameLoop.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "render/Screenshots.h"
#include "support/GlTestSupport.h"
#include "util/Paths.h"
#include "staging/StagedRuns.h"

#include <array>

namespace tevak2 {
namespace {

using namespace playtest;

// HUD units to the 640 x 360 play window's points.
glm::dvec2 creatorCursor(float hudX, float hudY)
{
    // The HUD spans 1280 by 720 units and the window is half that each way, so the HUD point (144,
    // 544) becomes (72, 272).
    return {hudX * 0.5, hudY * 0.5};
}

// The frame callbacks fill this in while the loop runs, and the checks read it after the loop has
// ended. openedAt is also the zero from which the steps inside the creator are timed; -1 means the
// screen never opened.
struct SkinCreatorRun {
    int openedAt = -1;
    bool saved = false;
    bool wornByRenderer = false;
    std::string skinFile;
    std::array<uint8_t, 4> headPixel{};
    PlayerSkin worn;
};

// The way to the creator follows the state the game shows, while the work inside it follows frames
// counted from its opening, so a slow start does not shift the strokes.
TEST(PlayFeatureScreens, TheSkinCreatorSavesASkinThePlayerWears)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_skin_creator");
    SkinCreatorRun r;
    bool menuKeysSent = false;
    const int code = play(
        [&](Session& s, Script& script, int frame) {
            const int32_t state = s.frame.gameState;
            if (state == GameState::Title && script.idle()) {
                // A notice over the title takes a key first; the click that leaves the title waits
                // for a later idle frame.
                if (s.frame.noticeFlag)
                    script.key(kAnyKey);
                else
                    script.mouse(0);
                return;
            }
            if (state == GameState::MainMenu && r.openedAt < 0 && !menuKeysSent && script.idle()) {
                // The extras category, its first row.
                for (int i = 0; i < 3; ++i)
                    script.key(kRight);
                // The Rights go out once. A second batch would move the selection on while Enter
                // is still being tried.
                menuKeysSent = true;
                return;
            }
            // The row answers once the menu's entrance has settled.
            if (state == GameState::MainMenu && menuKeysSent && script.idle() && frame % 30 == 0)
                script.key(kEnter);
            if (state == GameState::SkinCreator && r.openedAt < 0)
                r.openedAt = frame;
            if (r.openedAt < 0)
                return;
            const int t = frame - r.openedAt;
            Input& in = s.input;
            // The cursor is placed a frame before the click, so the press lands where the pointer
            // already rests: x is 42 + 90 + 12 = 144.
            if (t == 4) // palette swatch 3
                in.scripted.cursor = creatorCursor(42 + 30 * 3 + 12, 544);
            if (t == 5)
                script.mouse(0);
            // A texel is 6 HUD units wide here and the extra 3 aims at its middle, so column 9,
            // row 9 is at HUD (99, 161). The same texel is read back after the save.
            if (t == 10) { // the head's front, base layer
                in.scripted.cursor = creatorCursor(42 + 6 * 9 + 3, 104 + 6 * 9 + 3);
                script.holdMouse = 0;
            }
            // The button has been down since frame 10; -1 lets it go, which ends the stroke before
            // the pointer travels to the save button.
            if (t == 14)
                script.holdMouse = -1;
            if (t == 20)
                in.scripted.cursor = creatorCursor(1280 - 192 + 75, 597);
            if (t == 22)
                script.mouse(0);
            // Coming back to the main menu after the click counts as the save. The first such
            // frame takes the copies and asks the window to close.
            if (t > 22 && state == GameState::MainMenu && !r.saved) {
                r.saved = true;
                r.worn = s.skin;
                r.skinFile = s.settings.skinFile;
                // The renderer holds its own active skin, so the two are compared by hash to show
                // that the save reached it as well as the player.
                r.wornByRenderer = s.skins.activeSkin().hashHex() == s.skin.hashHex();
                // The skin is 64 texels wide with 4 bytes a texel, so column 9 of row 9 starts at
                // byte (576 + 9) * 4 = 2340.
                const uint8_t* p = &s.skin.pixels[(9 * 64 + 9) * 4];
                r.headPixel = {p[0], p[1], p[2], p[3]};
                s.window->setShouldClose(true);
            }
            // If the save never comes, the run still ends 200 frames after opening, and the check
            // on saved fails instead of the test hanging.
            if (t > 200)
                s.window->setShouldClose(true);
        },
        [&](Session& s, int frame) {
            // Frame 18 falls after the stroke ends at 14 and before the cursor leaves for the save
            // button at 20, so the picture shows the painted head.
            if (r.openedAt >= 0 && frame == r.openedAt + 18)
                writeScreenshot(*s.device, paths::exeDir() + "/play_skin_creator.png", s.window->fbWidth,
                                s.window->fbHeight);
        });
    EXPECT_EQ(code, 0);
    ASSERT_GE(r.openedAt, 0) << "the extras row opens the skin creator";
    ASSERT_TRUE(r.saved) << "SAVE SKIN returns to the main menu";
    EXPECT_EQ(r.headPixel, (std::array<uint8_t, 4>{0x97, 0x1F, 0x37, 0xFF})) << "the painted pixel is worn";
    EXPECT_TRUE(r.wornByRenderer) << "the renderer draws the saved skin";
    EXPECT_EQ(r.skinFile, r.worn.hashHex() + ".png") << "the settings name the library file";
    PlayerSkin stored;
    std::string error;
    // The skin is read back from its file, so this covers what was written to the library and not
    // just what the session held.
    ASSERT_TRUE(PlayerSkin::loadPng(PlayerSkin::libraryPath(r.skinFile), stored, error)) << error;
    EXPECT_EQ(stored.pixels, r.worn.pixels);
}

// Every field starts at a value its check rejects, so a step that never ran fails. The page starts
// at -1 because 0 could pass for a real page.
struct OverWorldScreensRun {
    int playStart = -1;
    bool statsOpened = false, statsClosed = false;
    bool achievementsOpened = false, achievementsClosed = false;
    int32_t achievementsPage = -1;
    bool paletteOpened = false, pieFiltered = false, pieShown = false, paletteClosed = false;
    bool cupRunning = false, cupMoved = false, cupForfeited = false;
};

// The whole line has to match, not a part of it.
bool chatSays(const Session& s, const std::string& text)
{
    for (const Chat::Line& l : s.chat.lines)
        if (l.text == text)
            return true;
    return false;
}

// Stats, achievements, the debug palette and the World Cup match over a world,
// each opened by its key (the match as a pipe terminal starts it) and shot.
TEST(PlayFeatureScreens, StatsAchievementsDebugPaletteAndTheWorldCupOverPlay)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::TempHome home("tevak2_play_world_screens");
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.rd = 2;
    // Time is made by the test: afterFrame adds a sixtieth of a second a pass, so holds measured
    // in seconds come out the same on a slow machine.
    double clock = 10.0;
    int pass = 0;
    OverWorldScreensRun r;
    Script script;
    LoopDriver driver;
    driver.clock = [&clock] { return clock; };
    const auto shoot = [](Session& s, const char* name) {
        writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
    };
    driver.afterEvents = [&](Session& s) {
        // The first pass skips the title and menus by putting the game straight into loading.
        if (pass == 0) {
            s.frame.noticeFlag = false;
            s.frame.gameState = GameState::Loading;
            s.settings.gameModeHints = false;
        }
        // Passes since play began, or -1 before that, which matches no step below. pass changes
        // only in afterFrame, so beforePresent sees the same t within a pass.
        const int t = r.playStart < 0 ? -1 : pass - r.playStart;
        ScreenInputState& sc = s.play.screens;
        // A key goes out a few passes before its result is read, which gives the loop time to act
        // on it: the stats key at 5 is read at 8.
        switch (t) {
        case 5: script.key(s.settings.key(Bind::Stats)); break;
        case 8:
            r.statsOpened = sc.stats.open;
            break;
        case 10: script.key(s.settings.key(Bind::Stats)); break;
        case 13:
            r.statsClosed = !sc.stats.open;
            script.key(s.settings.key(Bind::Achievements));
            break;
        case 16: script.key(267); break; // Page Down
        case 19:
            r.achievementsOpened = sc.achievements.isOpen();
            r.achievementsPage = sc.achievements.page;
            break;
        case 21: script.key(s.settings.key(Bind::Achievements)); break;
        case 24:
            r.achievementsClosed = !sc.achievements.isOpen();
            script.held.insert(292); // F3 held past the palette's 0.34 s
            break;
        // F3 has been down for 26 passes by now, about 0.43 s, which is past the 0.34 s the
        // palette asks for.
        case 50:
            r.paletteOpened = s.debugSuite.paletteOpen;
            for (char c : std::string("pie"))
                s.input.onChar(static_cast<unsigned>(c));
            break;
        // The filter must leave the pie as the single view, since the Enter that follows acts on
        // the list.
        case 52:
            r.pieFiltered = s.debugSuite.filteredViews() == std::vector<DebugView>{DebugView::ProfilerPie};
            s.input.onKey(257, 1, 0);
            break;
        case 56: script.held.erase(292); break;
        case 60:
            r.paletteClosed = !s.debugSuite.paletteOpen;
            r.pieShown = s.debugSuite.showing(DebugView::ProfilerPie);
            sc.worldCup.start(); // what a pipe terminal at the pump does
            break;
        // The match has run for 80 passes, about 1.3 s, with D held throughout.
        case 140:
            r.cupRunning = sc.worldCup.open();
            r.cupMoved = sc.worldCup.positions[0].x > 0.3f;
            break;
        case 142: script.key(kEscape); break;
        // A closed match alone would not show a forfeit, so the chat line is required too.
        case 146: r.cupForfeited = !sc.worldCup.open() && chatSays(s, "[WORLD CUP] Match forfeited. Use a Pipe Terminal to retry."); break;
        default: break;
        }
        // Walk the footballer up the pitch while the match runs.
        if (t >= 60 && t < 140)
            script.held.insert(68);
        else
            script.held.erase(68);
        // This comes after the steps and the held keys above, so that what they set reaches the
        // input in this same pass.
        script.apply(s.input);
        // The pointer is set free while the stats or achievements are open and captured again once
        // they close.
        s.input.scripted.captured = !(sc.stats.open || sc.achievements.isOpen());
    };
    driver.beforePresent = [&](Session& s) {
        const int t = r.playStart < 0 ? -1 : pass - r.playStart;
        if (t == 8)
            shoot(s, "play_stats.png");
        else if (t == 19)
            shoot(s, "play_achievements.png");
        else if (t == 51)
            shoot(s, "play_debug_palette.png");
        else if (t == 62)
            shoot(s, "play_debug_pie.png");
        else if (t == 138)
            shoot(s, "play_world_cup.png");
    };
    driver.afterFrame = [&](Session& s) {
        ++pass;
        clock += 1.0 / 60.0;
        if (s.frame.gameState == GameState::Playing && r.playStart < 0)
            r.playStart = pass;
        // The last step is at 146, so 150 leaves room for it. The limit of 3000 ends a run whose
        // world never loads, and playStart then fails its check.
        if ((r.playStart >= 0 && pass - r.playStart > 150) || pass > 3000)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ASSERT_GE(r.playStart, 0) << "the world never finished loading";
    EXPECT_TRUE(r.statsOpened) << "the stats key opens the stats";
    EXPECT_TRUE(r.statsClosed) << "and closes them";
    EXPECT_TRUE(r.achievementsOpened) << "the achievements key opens the achievements";
    EXPECT_EQ(r.achievementsPage, 1) << "Page Down turns a page";
    EXPECT_TRUE(r.achievementsClosed);
    EXPECT_TRUE(r.paletteOpened) << "holding F3 opens the quick debug palette";
    EXPECT_TRUE(r.pieFiltered) << "typing filters its list";
    EXPECT_TRUE(r.pieShown) << "Enter switches the pie on and shows the overlay";
    EXPECT_TRUE(r.paletteClosed) << "letting go of F3 closes the palette";
    EXPECT_TRUE(r.cupRunning);
    EXPECT_TRUE(r.cupMoved) << "D runs the footballer towards the turtles' goal";
    EXPECT_TRUE(r.cupForfeited) << "Escape forfeits the match";
}

} // namespace
} // namespace tevak2
