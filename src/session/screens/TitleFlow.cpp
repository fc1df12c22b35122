/*
 * Runs the title, the menus and the loading screen. Each frame menuDispatch leaves a lost session,
 * lets noteStateChange prepare a newly entered state, then calls the function of the current
 * state. The states share FrameState: a state changes screens by writing gameState, which the next
 * dispatch follows. They draw their page first, end it, and mostly act on its answers afterwards.
 * Capture runs take the same paths, but stageBootStartScreen sets where they begin and capture()
 * holds back steps such as the end of the notice.
 */
#include "session/screens/TitleFlow.h"

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "dimension/Dimension.h"
#include "game/progression/Achievements.h"
#include "input/Input.h"
#include "net/Playit.h"
#include "platform/Window.h"
#include "render/HudRenderer.h"
#include "render/Screenshots.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "server/WorldSession.h"
#include "session/screens/AccountPage.h"
#include "session/screens/ExtraGames.h"
#include "session/screens/JoinLoading.h"
#include "session/screens/MenuNavigation.h"
#include "session/screens/MenuPage.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/MenuTones.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/SkinCreatorPage.h"
#include "session/screens/WorldPages.h"
#include "session/state/FrameState.h"
#include "session/state/GameState.h"
#include "session/state/MenuCues.h"
#include "session/state/ModeGuide.h"
#include "session/world/Streaming.h"
#include "settings/Settings.h"
#include "ui/Chat.h"
#include "ui/FirstRunSplash.h"
#include "ui/LoadingScreen.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/SkinCreatorScreen.h"
#include "ui/UIContext.h"
#include "ui/bootshells/BootShells.h"
#include "util/KeyCodes.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/themed/TutorialWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace tevak2 {

namespace {

constexpr int kMusicPick = 26; // the orbital menu's music panel

// In seconds, like the two below: no press skips anything in the first 0.18 of the title, and the
// notice stands for at least 0.7 and at most 4.5.
constexpr double kSkipGrace = 0.18;
constexpr double kNoticeMinimum = 0.7;
constexpr double kNoticeLength = 4.5;
constexpr float kFirstRunSplashLength = 10.0f;

// The address of the community chat that "REPORT BUGS HERE" opens; none is set.
const std::string kBugReportLink;

const glm::vec4 kWhite(1.0f);
const glm::vec4 kRed(0.85f, 0.25f, 0.25f, 1.0f);

// The states whose entry restarts the menu clock and marks held keys stale in noteStateChange.
// Loading is left out because it restarts the clock only, and the errors screen because
// mainMenuAction sets its clock.
bool isMenuEntryState(int32_t state)
{
    switch (state) {
    case GameState::MainMenu:
    case GameState::WorldList:
    case GameState::CreateWorld:
    case GameState::OnlinePlay:
    case GameState::Paused:
    case GameState::SettingsMenu:
    case GameState::Dead:
    case GameState::PhotosensitivityWarning:
    case GameState::SkinCreator:
    case GameState::Account:
        return true;
    default:
        return false;
    }
}

bool capture(const ScreenRefs& s)
{
    return s.world.args.captureRun();
}

// The HUD and the widgets over the back buffer; cleared when no world shows behind.
void beginMenuScreen(ScreenRefs& s, bool worldBehind)
{
    // The world goes first, since the page drawn over it is then begun without clearing.
    if (worldBehind)
        s.renderWorldView();
    beginMenuPage(s, !worldBehind, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void enterMainMenu(ScreenRefs& s)
{
    s.frame.gameState = GameState::MainMenu;
    // The start-up pose captured the pointer for play; the menus need it free to click.
    s.window->setCursorCaptured(false);
    // bootMusicStarted means the boot already started the menu music, which then plays on without
    // a restart. The flag is reset below, so a later entry asks for music again, though only when
    // none is playing.
    if (!s.frame.bootMusicStarted && s.startMenuMusic)
        s.startMenuMusic(true);
    s.frame.bootMusicStarted = false;
}

// A sweep glides from fromHz to toHz; a plain tone uses fromHz alone.
void playBootCues(AudioManager& audio, const BootCues& cues)
{
    for (const BootCue& c : cues) {
        if (c.sweep)
            audio.playMenuSweep(c.fromHz, c.toHz, c.seconds, c.volume);
        else
            audio.playMenuTone(c.fromHz, c.seconds, c.volume);
    }
}

// The shell's boot, a pure drawing of its clock; the cues play as their steps
// fall due, and a click or the pad's first button skips to the menu.
void bootState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    // The clock starts on the first frame only. stageBootStartScreen sets bootStarted itself with
    // an earlier start time, and this block must leave that alone.
    if (!f.bootStarted) {
        f.bootStarted = true;
        f.bootStartTime = s.world.now;
        f.bootCueStep = -1;
    }
    const BootShell shell = f.runBootShell;
    const float t = static_cast<float>(s.world.now - f.bootStartTime);
    beginMenuScreen(s, false);
    drawBoot(s.hud, shell, t, s.settings.reduceMenuMotion);
    endMenuPage(s);
    const int step = bootToneStep(shell, t);
    // Cues play once, when the step changes. A slow frame that jumps from step 2 to step 4 plays
    // the cues of step 4 only.
    if (step != f.bootCueStep && !capture(s)) {
        playBootCues(s.audio, bootCues(shell, step));
        f.bootCueStep = step;
    }
    // This shell brings in its music during the boot instead of at the menu. The flag stops a
    // second start on the next frame and tells enterMainMenu that music is already running.
    if (shell == BootShell::Herocard && !capture(s) && !f.bootMusicStarted && t >= herocard::musicStartTime()) {
        if (s.startMenuMusic)
            s.startMenuMusic(false);
        f.bootMusicStarted = true;
    }
    const bool skipped = s.input.mousePressed(0) || s.input.padPressed(kPadA);
    if (!bootComplete(shell, t) && !skipped)
        return;
    // Without this the click that skipped the boot could also press a button of the main menu.
    if (skipped)
        s.input.consumeCurrentPresses();
    s.cues.playEnterCue();
    enterMainMenu(s);
}

// Title

bool titleSkip(const ScreenRefs& s)
{
    // Time counts from titleStartTime, so a press carried over from the screen before skips
    // nothing: one at 0.10 seconds is ignored, one at 0.20 counts.
    if (s.world.now - s.frame.titleStartTime <= kSkipGrace)
        return false;
    return s.input.firstKeyPressed() > 0 || s.input.padPressed(kPadA) || s.input.mousePressed(0);
}

void drawNotice(ScreenRefs& s)
{
    HudRenderer& hud = s.hud;
    hud.rect(0.0f, 0.0f, hud.width, hud.height, glm::vec4(0.016f, 0.012f, 0.019f, 1.0f));
    const float mid = hud.height * 0.5f;
    hud.rect((hud.width - 460.0f) * 0.5f, mid - 113.0f - 1.5f, 460.0f, 3.0f, kRed);
    centredText(s, mid - 80.0f, 2.6f, kWhite, kNoticeLine);
    centredText(s, mid - 30.0f, 1.8f, kRed, "WILL NOT BE TOLERATED.");
    centredText(s, mid + 40.0f, 1.0f, glm::vec4(0.7f, 0.7f, 0.72f, 1.0f), "PRESS ANY KEY TO CONTINUE");
}

// The first-run splash: ten seconds, or up to a skip; then the main menu.
void firstRunSplashState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    // Uses the same start flag and clock as bootState; titleState runs only one of the two in a
    // frame.
    if (!f.bootStarted) {
        f.bootStarted = true;
        f.bootStartTime = s.world.now;
    }
    const float t = static_cast<float>(s.world.now - f.bootStartTime);
    beginMenuScreen(s, false);
    renderFirstRunSplash(s.hud, s.splash1, s.splash2, t);
    endMenuPage(s);
    const bool skipped = titleSkip(s);
    if (t < kFirstRunSplashLength && !skipped)
        return;
    if (skipped)
        s.input.consumeCurrentPresses();
    if (s.world.interactiveRun)
        s.saveSettingsShown();
    enterMainMenu(s);
    // Clears what titleState tests before it picks the notice or the splash, so a later title in
    // this run goes to the shell's boot.
    f.noticeFlag = false;
    f.firstRun = false;
    f.bootPhase = 0;
}

void titleState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    beginMenuScreen(s, false);
    if (f.noticeFlag) {
        // A negative start time means the notice has not been shown yet; its clock starts with its
        // first drawn frame.
        if (f.noticeStartTime < 0.0)
            f.noticeStartTime = s.world.now;
        drawNotice(s);
        const double shown = s.world.now - f.noticeStartTime;
        // A press at 0.5 seconds does nothing, one at 1 second ends the notice, and 4.5 seconds
        // end it without a press. In a capture run it stays up until something else clears the
        // flag.
        const bool skipped = shown > kNoticeMinimum && titleSkip(s);
        const bool ends = !capture(s) && (shown >= kNoticeLength || skipped);
        if (ends)
            f.noticeFlag = false;
        // The press that skipped the notice is spent here: held, repeating or
        // typed, it reaches no screen after it.
        if (ends && skipped)
            s.input.consumeCurrentPresses();
        endMenuPage(s);
        return;
    }
    // The splash and the boot begin and end a page of their own, so this one is closed first.
    endMenuPage(s);
    // An odd bootPhase asks for the splash even when this is no first run, as the splash captures
    // do.
    if (f.firstRun || (f.bootPhase & 1u) != 0)
        firstRunSplashState(s);
    else
        bootState(s);
}

// Main menu

void openBugReport()
{
    if (kBugReportLink.empty() || !playit::openUrl(kBugReportLink.c_str()))
        logWarn("could not open bug-report Discord link");
}

// The orbital menu's music panel: a picked file plays, anything else brings
// the menu music back.
void playPickedTrack(ScreenRefs& s)
{
    const int track = orbital::pickedTrack();
    // A negative pick, an index past the end of the list and a file that playFile refuses all fall
    // through to the menu music.
    if (track >= 0 && static_cast<size_t>(track) < s.musicFiles.size() &&
        s.music.playFile(s.musicFiles[static_cast<size_t>(track)]))
        return;
    if (s.startMenuMusic)
        s.startMenuMusic(false);
}

// Carries out the menu's answer once its page has ended. Most choices only prepare the next
// screen's state and write gameState; that screen is drawn from the next dispatch on.
void mainMenuAction(ScreenRefs& s, int action)
{
    FrameState& f = s.frame;
    // A frame without a choice must leave before the confirm sound, or the sound would play on
    // every frame.
    if (action < 1 || action > 26)
        return;
    s.cues.playConfirmCue();
    switch (action) {
    case MenuAction::NewGame:
        resetNewWorldForm(s);
        f.gameState = GameState::CreateWorld;
        break;
    case MenuAction::LoadWorld:
        s.worldPages.scanned = false;
        s.worldPages.selected = 0;
        f.gameState = GameState::WorldList;
        break;
    case MenuAction::Link: openOnlinePage(s); break;
    case MenuAction::Speedrun: startSpeedrun(s); break;
    case MenuAction::Tutorial:
        if (s.settings.photosensitivityAccepted) {
            s.startTutorialWorld(s.world.now);
        } else {
            // Has photosensitivityState start the tutorial once the warning is accepted.
            f.tutorialPending = true;
            f.warningReturnState = GameState::MainMenu;
            f.gameState = GameState::PhotosensitivityWarning;
        }
        break;
    case MenuAction::Quit: s.window->setShouldClose(true); break;
    case MenuAction::OpenSettings:
        f.settingsReturnState = GameState::MainMenu;
        f.gameState = GameState::SettingsMenu;
        break;
    case MenuAction::SkinCreator:
        s.skinCreator.open(s.skin);
        f.gameState = GameState::SkinCreator;
        break;
    case MenuAction::Account:
        f.onlineStatusText.clear();
        // A visit from the friends page left its own way back and status behind.
        s.accountPage = AccountPageState{};
        f.gameState = GameState::Account;
        break;
    case MenuAction::Errors:
        // The errors screen is no menu entry state, so noteStateChange does not set this clock for
        // it.
        f.menuEntryTime = s.world.now;
        f.gameState = GameState::ErrorsJoke;
        break;
    case kMusicPick: playPickedTrack(s); break;
    default:
        // The first extra maps to index 0 of kExtraGames, so the table must keep the order of the
        // action numbers.
        if (action >= MenuAction::FirstExtra && action <= MenuAction::LastExtra)
            launchExtra(kExtraGames[action - MenuAction::FirstExtra]);
        break;
    }
}

// One frame of the shell's own main menu, or of the default one.
int shellMainMenu(ScreenRefs& s, bool hasSave, float now, int side, int row, bool confirm, bool back, float entered)
{
    UIContext& ui = s.ui;
    HudRenderer& hud = s.hud;
    // The shells differ in their last parameters: two take entered before back, one back before
    // entered, one no back at all. bool and float convert to each other silently, so a swapped
    // pair would still compile.
    switch (s.frame.runBootShell) {
    case BootShell::Orbital: return orbital::mainMenu(ui, hud, hasSave, now, side, row, confirm, entered, back);
    case BootShell::CubeBoot: return cubeboot::mainMenu(ui, hud, hasSave, now, side, row, confirm, entered, back);
    case BootShell::Corvanel: return corvanel::mainMenu(ui, hud, hasSave, now, side, row, confirm, entered);
    case BootShell::Whitespace: return whitespace::mainMenu(ui, hud, hasSave, now, side, row, confirm, back, entered);
    default:
        return Menus::mainMenu(ui, hud, s.menus.main, hasSave, &s.titleBackground, &s.dreamscape, now, side, row,
                               confirm, entered);
    }
}

// bottomMargin keeps the line and button clear of a shell's own prompt row.
void drawDefaultMenuExtras(ScreenRefs& s, float bottomMargin)
{
    const float bottom = s.hud.height - bottomMargin;
    centredText(s, bottom, 1.0f, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), "WARNING: DO NOT EMBELLISH!");
    if (s.ui.button(s.hud.width - 220.0f, bottom - 8.0f, 200.0f, 34.0f, "REPORT BUGS HERE")) {
        s.cues.playConfirmCue();
        openBugReport();
    }
}

// Puts the frame number before the extension: "menu.png" and "menu" both give "menu-3.png" for
// frame 3. A name of four characters or fewer is never cut, so a bare ".png" is kept as the stem.
std::string navShotPath(const std::string& screenshot, int frame)
{
    std::string stem = screenshot;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0)
        stem.resize(stem.size() - 4);
    return stem + "-" + std::to_string(frame) + ".png";
}

// One scripted frame of a navigation check: the script's keys and an off-screen
// pointer replace live input, on a fixed clock and without a save, and the
// menu's answer is checked instead of acted on.
void navigationFrame(ScreenRefs& s, const MenuNavScript& nav)
{
    FrameState& f = s.frame;
    const int k = f.menuNavFrame;
    const MenuNavStep& step = nav.steps[k];
    beginMenuScreen(s, false);
    // Both buttons are reported as up, so only the script's steps and its select can choose an
    // entry.
    s.ui.begin(&s.hud, {step.pointerX, step.pointerY}, false, false, static_cast<float>(s.world.now));
    // The clocks depend on the frame number alone: step 5 runs at 100.5, 2.5 seconds after entry.
    // Animations therefore look the same in each run, whatever the machine's speed.
    const float clock = 100.0f + 0.1f * static_cast<float>(k);
    const int action =
        shellMainMenu(s, false, clock, step.side, step.row, step.select, step.back, 2.0f + 0.1f * static_cast<float>(k));
    endMenuPage(s);
    // Read after the menu has run, because the step itself may open or close a view. Both the
    // action and the view must match for the step to pass.
    const int view = shellOpenView(nav.shell);
    const bool fail = action != step.expectedAction || view != step.expectedView;
    if (fail)
        ++f.menuCheckFailures[static_cast<size_t>(nav.failureSlot)];
    logInfo("%s", menuNavLine(nav, k, action, view, fail).c_str());
    if (!writeScreenshot(*s.device, navShotPath(s.world.args.screenshot, k), s.window->fbWidth, s.window->fbHeight))
        logWarn("menu check: could not write the frame %d screenshot", k);
    ++f.menuNavFrame;
    // Only the script with failure slot 2 signals its end, in the frame that ran its last step.
    if (nav.failureSlot == 2 && f.menuNavFrame == nav.count) {
        logInfo("Extras navigation: TEVAK 8 action=%d expected=%d", action, step.expectedAction);
        f.extrasCheckFinished = true;
    }
}

void mainMenuState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    // The script lookup is made in capture runs only; in normal play the menu always takes live
    // input.
    const MenuNavScript* nav = capture(s) ? menuNavScript(s.world.args.menu) : nullptr;
    if (nav != nullptr) {
        if (f.menuNavFrame < nav->count) {
            navigationFrame(s, *nav);
        } else {
            // With the script finished the menu is still drawn, but on a fixed clock and without
            // input, so the picture stands still. After 8 steps the clock stays at 100.8.
            beginMenuScreen(s, false);
            shellMainMenu(s, false, 100.0f + 0.1f * static_cast<float>(nav->count), 0, 0, false, false, 3.0f);
            endMenuPage(s);
        }
        return;
    }
    const bool themed = shellHasMenus(f.runBootShell);
    beginMenuScreen(s, !themed);
    s.cues.tickAmbientChime(s.world.now, f.nextMenuTick);
    // An Escape in the same frame as the pad's B or Start does not quit the game.
    const bool padBack = s.input.padPressed(kPadB) || s.input.padPressed(kPadStart);
    // Read before the menu runs: the Escape that closes a panel or window must not also quit.
    const bool shellKeepsEscape =
        f.runBootShell == BootShell::CubeBoot || orbital::panelOpen() || whitespace::windowOpen();
    const int action =
        shellMainMenu(s, s.worldPages.anyWorld, static_cast<float>(s.world.now), menuSideStep(s.input),
                      menuRowStep(s.input), menuConfirm(s.input), menuBack(s.input),
                      static_cast<float>(s.world.now - f.menuEntryTime));
    // Only the stone, block and blank menus leave out the warning and the bug button.
    if (!themed)
        drawDefaultMenuExtras(s, 70.0f);
    else if (f.runBootShell == BootShell::Orbital)
        drawDefaultMenuExtras(s, 110.0f);
    endMenuPage(s);
    // Comes before the Escape check, which tests gameState again: a choice that has just opened
    // another screen must not also close the window.
    mainMenuAction(s, action);
    // Escape belongs to the Cubeboot menu and to open panels and windows.
    if (f.gameState == GameState::MainMenu && s.input.keyPressed(kKeyEscape) && !padBack && !shellKeepsEscape) {
        s.cues.playBackCue();
        s.window->setShouldClose(true);
    }
}

// Settings from the title

void settingsState(ScreenRefs& s)
{
    // The menu edits the settings in place, and the code after it passes them on to the window,
    // the sound and the camera on every frame. A change is therefore felt while the menu is still
    // open, and only writing the file waits for the close.
    FrameState& f = s.frame;
    beginMenuScreen(s, true);
    if (s.input.padPressed(5))
        Menus::settingsMenuPadCategory(s.menus.settings, 1);
    if (s.input.padPressed(4))
        Menus::settingsMenuPadCategory(s.menus.settings, -1);
    int key = s.input.firstKeyPressed();
    // Pad button 6 stands in for Enter and replaces any key pressed in the same frame.
    if (s.input.padPressed(6))
        key = kKeyEnter;
    // Opened from the game, the menu also edits the difficulty and the world's rules. A joined
    // game's rules and hidden items are the host's: its guest gets the menu of no open world.
    const bool fromGame = f.settingsReturnState == GameState::Paused && f.client == nullptr;
    // Taken before the menu runs, because the menu changes alwaysDay through a pointer.
    const bool dayBefore = s.world.level.alwaysDay;
    LevelData& l = s.world.level;
    // Null pointers stand for values that cannot be edited here. From the title, or as a guest in
    // a joined game, the difficulty and all four rules are passed as null.
    const int answer = Menus::settingsMenu(
        s.ui, s.hud, s.menus.settings, s.settings, fromGame ? &s.world.player.difficulty : nullptr,
        fromGame ? &l.keepItemsOnDeath : nullptr, fromGame ? &l.journalEnabled : nullptr,
        fromGame ? &l.journalRewardsEnabled : nullptr, fromGame ? &l.alwaysDay : nullptr,
        fromGame && TutorialWorld::isSeed(s.world.seed), static_cast<float>(s.world.now), menuRowStep(s.input),
        menuConfirm(s.input), menuBack(s.input), static_cast<float>(s.world.now - f.menuEntryTime), key);
    endMenuPage(s);
    if (fromGame) {
        // The menu edits the player's difficulty; the level's copy follows it here.
        l.difficulty = static_cast<int32_t>(s.world.player.difficulty);
        // Acts only in the frame that switches the rule on. Testing the rule alone would set the
        // time again on every frame the menu is open.
        if (l.alwaysDay && !dayBefore)
            s.world.weather.timeOfDay = 0.5f;
    }
    if (answer == MenuAction::GiveHiddenItem) {
        s.world.inventory.add(items::WobbleToy, 1);
        s.chat.addLine("[DEV] Gave 1 wobble_toy");
        s.audio.play(SoundId::Pickup, 0.3f);
    }
    const int shell = s.settings.bootShell;
    // Accepts 1 to 8 and 10; with any other number the running shell stays as it is. The music
    // restarts only when the shell really changes, not on each frame.
    if ((shell >= 1 && shell <= 8) || shell == 10) {
        if (static_cast<int>(f.runBootShell) != shell) {
            f.runBootShell = static_cast<BootShell>(shell);
            if (s.startMenuMusic)
                s.startMenuMusic(false);
        }
    }
    Settings::setLowMemoryActive(s.settings.lowMemory);
    // The lower bound is applied last and wins: a setting of 2 becomes 3, and one above the
    // maximum is cut down to it.
    f.renderDistance = std::max(std::min(Settings::maxRenderDistance(), s.settings.renderDistance), 3);
    s.world.args.rd = f.renderDistance;
    s.world.player.camera.fovDeg = s.settings.fov;
    // A slider moved from the pause menu counts in the game being played.
    f.lookSensitivity = s.settings.sensitivity;
    s.world.inventory.collectToHotbar = s.settings.collectIntoHotbarFirst;
    s.audio.setMasterVolume(s.settings.volume);
    s.audio.setMusicVolume(s.settings.musicVolume);
    s.audio.setSfxVolume(s.settings.sfxVolume);
    s.window->setVsync(s.settings.vsync);
    s.device->setVsync(s.settings.vsync);
    setAchievementNotifier(s.settings.achievementPopups);
    // The mode is switched only when it differs, while the plain values above are simply set again
    // each frame.
    if (s.window->fullscreen != s.settings.fullscreen)
        s.window->setFullscreen(s.settings.fullscreen);
    if (answer == MenuAction::CloseSettings) {
        s.cues.playBackCue();
        if (s.world.interactiveRun)
            s.saveSettingsShown();
        // Goes back to the screen that opened the settings. Only a return straight into play takes
        // the pointer again; the menus need it free.
        f.gameState = f.settingsReturnState;
        if (f.gameState == GameState::Playing)
            s.window->setCursorCaptured(true);
    }
}

// Loading a world

void loadingState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    beginMenuScreen(s, false);
    // While this returns true the join has the frame to itself. On false it has either finished,
    // and the loading below goes on, or failed and changed gameState, which the next check
    // catches.
    if (f.joinInProgress && joinLoadingStep(s)) {
        endMenuPage(s);
        return;
    }
    if (f.gameState != GameState::Loading) { // the join failed
        endMenuPage(s);
        return;
    }
    Dimension* d = currentDimension(s.world);
    // Progress is measured over at most 3 chunks around the anchor, whatever the render distance,
    // so a far view does not lengthen the wait.
    const int radius = std::min(f.renderDistance, 3);
    // A join warmed up its whole view already: streaming only the near ground
    // here would unload the rest and make it again in play.
    s.streamAround(f.loadingAnchor, f.client ? f.renderDistance : radius);
    // The floor must come before the shift: x = -0.5 becomes -1 and lies in chunk -1, where a
    // plain cast would give 0 and chunk 0. x = 17.9 gives 17 and chunk 1.
    const ChunkPos centre{static_cast<int32_t>(std::floor(f.loadingAnchor.x)) >> 4,
                          static_cast<int32_t>(std::floor(f.loadingAnchor.z)) >> 4};
    const ChunkCoverage c = chunkCoverage(*d, centre, radius);
    // Holes count against the lit chunks. With 49 chunks, 47 lit and 1 hole, p is 46/49, about
    // 0.94, which is enough to enter and gives jingle step 11. The minimum of 1 avoids a division
    // by zero.
    const float p = static_cast<float>(c.lit - c.holes) / static_cast<float>(std::max(c.total, 1));
    const double elapsed = s.world.now - f.menuEntryTime;
    const int step = std::min(static_cast<int>(std::floor(12.0f * p)), 12);
    // lastJingleStep changes only when a sound is due, so a step reached in the first 0.08 seconds
    // is played just after them instead of being lost.
    if (step != f.lastJingleStep && elapsed > 0.08) {
        playLoadingStep(s.audio, capture(s), false, step);
        f.lastJingleStep = step;
    }
    renderDashboardLoading(s.hud, "GENERATING WORLD", p, "carving caves and oceans...", static_cast<float>(elapsed));
    endMenuPage(s);
    const bool captureMayEnter = !capture(s) || s.captureNetwork;
    // Entry needs 92 percent after 0.15 seconds, so a few slow chunks do not hold it up. After 25
    // seconds play starts whatever the progress. A capture run stays on this screen unless
    // captureNetwork is set.
    if (((elapsed > 0.15 && p >= 0.92f) || elapsed > 25.0) && captureMayEnter) {
        // The player starts at rest with the fall measured from the present height, so nothing
        // from before or during loading counts as a fall.
        s.world.player.vel = glm::vec3(0.0f);
        s.world.player.fallStartY = s.world.player.pos.y;
        s.world.player.clearEffects();
        f.gameState = GameState::Playing;
        s.window->setCursorCaptured(true);
        switchGameMode(s.modeGuide, s.world.player.mode, true, s.world.args, s.settings, s.world.now);
        s.cues.playEnterCue();
        if (f.speedrunPending) {
            f.speedrunPending = false;
            // The run's clock starts on entry into play, so loading does not count towards the
            // time. Until now it stood at the -1 that startSpeedrun set.
            f.speedrunStart = s.world.now;
        }
    }
}

// The warning and the joke screens

void photosensitivityState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    beginMenuScreen(s, false);
    HudRenderer& hud = s.hud;
    const float top = hud.height * 0.5f - 170.0f;
    menukit::icon(hud, menukit::Icon::Burst, hud.width * 0.5f, top - 40.0f, 22.0f, glm::vec4(1.0f, 0.8f, 0.3f, 1.0f),
                  static_cast<float>(s.world.now));
    centredText(s, top, 2.2f, glm::vec4(1.0f, 0.8f, 0.3f, 1.0f), "PHOTOSENSITIVITY WARNING");
    const char* lines[] = {
        "THIS GAME CONTAINS FLASHING LIGHTS, RAPID COLOR CHANGES,",
        "DISTORTION, KALEIDOSCOPIC PATTERNS, AND HIGH-SATURATION EFFECTS.",
        "STOP PLAYING IMMEDIATELY IF YOU FEEL DIZZY, DISORIENTED, OR UNWELL.",
        "PLAY IN A WELL-LIT ROOM AND TAKE REGULAR BREAKS.",
    };
    for (int i = 0; i < 4; ++i)
        centredText(s, top + 70.0f + 30.0f * static_cast<float>(i), 1.0f, kWhite, lines[i]);
    const bool clicked = s.ui.button((hud.width - 380.0f) * 0.5f, top + 230.0f, 380.0f, 52.0f, "I UNDERSTAND - CONTINUE");
    endMenuPage(s);
    if (clicked || s.input.keyPressed(kKeyEnter) || s.input.keyPressed(kKeySpace)) {
        s.cues.playConfirmCue();
        s.settings.photosensitivityAccepted = true;
        if (s.world.interactiveRun)
            s.saveSettingsShown();
        // Written before the tutorial starts, so that a state set by startTutorialWorld is not
        // overwritten by the way back.
        f.gameState = f.warningReturnState;
        if (f.tutorialPending) {
            f.tutorialPending = false;
            s.startTutorialWorld(s.world.now);
        }
    }
}

void errorsState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    beginMenuScreen(s, true);
    HudRenderer& hud = s.hud;
    const float w = 760.0f;
    const float x = (hud.width - w) * 0.5f;
    hud.rect(x, 40.0f, w, 640.0f, glm::vec4(0.05f, 0.05f, 0.07f, 0.94f));
    centredText(s, 56.0f, 1.6f, kRed, "ERRORS (37 OF 37 VERY REAL)");
    // Rows are 13 apart from 96 down: the 37th starts at 564, above the buttons at 590. A longer
    // list would run into them.
    for (int i = 0; i < kJokeErrorCount; ++i)
        s.hud.text(x + 24.0f, 96.0f + 13.0f * static_cast<float>(i), 0.9f, kWhite, kJokeErrors[i]);
    const bool ignore = s.ui.button(x + 24.0f, 590.0f, 300.0f, 44.0f, "IGNORE ALL ERRORS");
    const bool restart = s.ui.button(x + w - 384.0f, 590.0f, 360.0f, 44.0f, "RESTART GAME (FIXES EVERYTHING)");
    // The chat is not drawn over the menus: the list itself says the restart failed.
    if (f.restartFailed)
        centredText(s, 648.0f, 1.0f, kRed, kRestartFailedLine);
    endMenuPage(s);
    if (ignore || s.input.keyPressed(kKeyEscape)) {
        // Cleared on leaving, so the failure line does not greet the next visit.
        f.restartFailed = false;
        f.gameState = GameState::MainMenu;
    } else if (restart && restartFromErrors(paths::exeDir() + "/tevak2", s.chat, f)) {
        // Reached only when the restart reported success. After a failure the window stays open
        // and the next frame shows the failure line.
        s.window->setShouldClose(true);
    }
}

void piracyState(ScreenRefs& s)
{
    FrameState& f = s.frame;
    beginMenuScreen(s, false);
    HudRenderer& hud = s.hud;
    const float top = hud.height * 0.5f - 220.0f;
    // Without a loaded texture the picture is left out and the text keeps its place.
    if (s.antiPiracy.handle.id != 0)
        hud.imageContain((hud.width - 240.0f) * 0.5f, top, 240.0f, 160.0f, s.antiPiracy, kWhite);
    centredText(s, top + 180.0f, 1.8f, kRed, "ANTI-PIRACY SCREEN (PROBABLY)");
    centredText(s, top + 230.0f, 1.0f, kWhite, "WE DETECTED THAT YOU OPENED THE GAME A SUSPICIOUS NUMBER OF TIMES.");
    centredText(s, top + 260.0f, 1.0f, kWhite, "No files were harmed. This is an extremely rare joke event.");
    const bool ok = s.ui.button((hud.width - 320.0f) * 0.5f, top + 310.0f, 320.0f, 48.0f, "I OWN TEVAK 7 - CONTINUE");
    endMenuPage(s);
    if (ok || s.input.keyPressed(kKeyEnter)) {
        s.cues.playEnterCue();
        // Starts the title's grace period now, so the press that closed this screen does not also
        // skip the notice or the splash.
        f.titleStartTime = s.world.now;
        f.gameState = GameState::Title;
    }
}

// Prepares a state change before the state's first frame is drawn, so the new screen starts with a
// fresh clock and its selection in place. It compares with previousState, which also catches
// changes made outside the menus since the last dispatch.
void noteStateChange(ScreenRefs& s)
{
    FrameState& f = s.frame;
    if (f.focusLostPause && f.gameState == GameState::Playing) {
        f.gameState = GameState::Paused;
        s.window->setCursorCaptured(false);
    }
    // Cleared in every state: a focus loss noted in a menu must not pause the game once play
    // resumes.
    f.focusLostPause = false;
    if (f.gameState != f.previousState) {
        // Back from the settings the pause menu keeps its SETTINGS row.
        if (f.gameState == GameState::Paused && f.previousState != GameState::SettingsMenu)
            openPauseOnFirstRow(s);
        if (f.gameState == GameState::SettingsMenu)
            openSettingsOnFirstRow(s);
        f.previousState = f.gameState;
        if (isMenuEntryState(f.gameState)) {
            f.menuEntryTime = s.world.now;
            // A key still held from play repeats into no field of the new screen.
            s.input.markHeldKeysStale();
        }
        // Restarts the clock that loadingState measures its 0.15 and 25 second limits with.
        if (f.gameState == GameState::Loading)
            f.menuEntryTime = s.world.now;
    }
}

// One named capture of a shell's boot: which shell to run and at which moment to begin.
struct BootStartScreen {
    const char* menu;
    BootShell shell;
    float seconds; // how far into the boot the capture starts
};

// Captures of the first-run splash, with the shell left as chosen.
struct SplashStartScreen {
    const char* menu;
    float seconds;
    // True sends titleState to the first-run splash through bootPhase; false leaves bootPhase at
    // 0.
    bool splashStep;
};

const SplashStartScreen kSplashStartScreens[] = {
    {"opening-first-run", 2.5f, false}, {"splash1", 2.5f, true}, {"splash2", 7.5f, true}};

const BootStartScreen kBootStartScreens[] = {
    {"opening", BootShell::FirstRun, 7.65f},     {"opening-write", BootShell::FirstRun, 3.35f},
    {"opening-spiral", BootShell::FirstRun, 6.15f}, {"ribbonboot", BootShell::Ribbonmenu, 2.2f},
    {"ribbonboot-warning", BootShell::Ribbonmenu, 5.6f}, {"mdboot", BootShell::Tonal3, 1.4f},
    {"mdboot-open", BootShell::Tonal3, 3.7f},    {"herocard", BootShell::Herocard, 2.6f},
    {"herocard-slam", BootShell::Herocard, 0.46f}, {"dcboot", BootShell::Orbital, 3.6f},
    {"dcboot-swirl", BootShell::Orbital, 1.7f},  {"rmboot", BootShell::Portalverse, 25.4f},
    {"rmboot-portal", BootShell::Portalverse, 1.1f}, {"rmboot-cut", BootShell::Portalverse, 8.2f},
    {"rmboot-chase", BootShell::Portalverse, 0.55f}, {"gcboot", BootShell::CubeBoot, 3.92f},
    {"gcboot-build", BootShell::CubeBoot, 1.72f}, {"mcboot", BootShell::Corvanel, 1.0f},
    {"wsboot", BootShell::Whitespace, 3.4f},     {"wsboot-voxels", BootShell::Whitespace, 6.7f},
};

// Sets the shell and the menu skin together, so the widgets match the shell being shown.
void useShell(ScreenRefs& s, BootShell shell)
{
    s.frame.runBootShell = shell;
    menukit::setSkin(menukit::skinForBootShell(static_cast<int>(shell)));
}

} // namespace

// A throw-away world for a timed run from a random seed; nothing of it is saved.
void startSpeedrun(ScreenRefs& s)
{
    FrameState& f = s.frame;
    // The clock is mixed in so that the seed still varies where random_device gives the same
    // sequence each time.
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint32_t seed = std::random_device{}() ^ static_cast<uint32_t>(ticks);
    // Set before the world is made. While interactiveRun is false the settings, warning and splash
    // screens here also leave the settings file alone.
    s.world.interactiveRun = false;
    s.world.worldState.savingEnabled = false;
    f.speedrunPending = true;
    f.speedrunStart = -1.0;
    s.world.player.mode = GameMode::Survival;
    s.world.player.difficulty = Difficulty::Normal;
    WorldRefs refs = s.worldRefs(s.world.worldState);
    // Always under /tmp: a TMPDIR naming a missing folder must not stop the menu.
    resetGameSession(refs, seed, "/tmp/tevak2-pobbleton-speedrun-" + std::to_string(seed));
    createNewWorld(refs);
    s.world.level.worldName = "Pobbleton speedrun";
    s.world.worldLoaded = true;
    f.menuEntryTime = s.world.now;
    // Read after the world is made, so loading streams around the place where the player now
    // stands.
    f.loadingAnchor = s.world.player.pos;
    // No step equals -1, so the first step of the jingle, 0, is played too.
    f.lastJingleStep = -1;
    f.gameState = GameState::Loading;
}

// Puts a capture run straight into the screen named by its menu argument, trying the boots first,
// then the splashes, the navigation scripts and "main". A name found in none of them changes
// nothing.
void stageBootStartScreen(ScreenRefs& s)
{
    FrameState& f = s.frame;
    for (const BootStartScreen& screen : kBootStartScreens) {
        if (s.world.args.menu == screen.menu) {
            useShell(s, screen.shell);
            f.gameState = GameState::Title;
            f.noticeFlag = false;
            // The start is dated back so the boot is already under way: "opening" begins 7.65
            // seconds in. bootStarted must be set as well, or bootState would restart the clock at
            // zero.
            f.bootStartTime = s.world.clock() - static_cast<double>(screen.seconds);
            f.bootStarted = true;
            f.bootPhase = 0;
            return;
        }
    }
    for (const SplashStartScreen& screen : kSplashStartScreens) {
        if (s.world.args.menu == screen.menu) {
            f.gameState = GameState::Title;
            f.noticeFlag = false;
            f.bootStartTime = s.world.clock() - static_cast<double>(screen.seconds);
            f.bootStarted = true;
            f.bootPhase = screen.splashStep ? 1 : 0;
            return;
        }
    }
    // A navigation script names its own shell, because its expected actions and views belong to
    // that shell's menu.
    if (const MenuNavScript* nav = menuNavScript(s.world.args.menu)) {
        useShell(s, nav->shell);
        f.gameState = GameState::MainMenu;
        f.noticeFlag = false;
    } else if (s.world.args.menu == "main") {
        f.gameState = GameState::MainMenu;
        f.noticeFlag = false;
    }
}

// Shared by the log, the chat and the errors screen, so all three show the same words.
const char* const kRestartFailedLine = "[ERRORS] Restart failed. The error menu has become self-aware.";

bool restartFromErrors(const std::string& program, Chat& chat, FrameState& frame)
{
    if (restartCurrentExecutable(program))
        return true;
    logWarn("%s", kRestartFailedLine);
    chat.addLine(kRestartFailedLine);
    // Read by errorsState, which draws the line from the next frame until the player leaves the
    // screen.
    frame.restartFailed = true;
    return false;
}

// False means a menu has taken the frame; true leaves it to the game and the screens over it.
bool menuDispatch(ScreenRefs& s)
{
    // Comes first, so a state set while leaving the lost session is noticed by noteStateChange and
    // drawn in this same frame.
    if (s.frame.sessionLost)
        leaveLostSession(s);
    noteStateChange(s);
    switch (s.frame.gameState) {
    case GameState::Title: titleState(s); return false;
    case GameState::MainMenu: mainMenuState(s); return false;
    case GameState::SettingsMenu: settingsState(s); return false;
    case GameState::Loading: loadingState(s); return false;
    case GameState::PhotosensitivityWarning: photosensitivityState(s); return false;
    case GameState::ErrorsJoke: errorsState(s); return false;
    case GameState::PiracyJoke: piracyState(s); return false;
    case GameState::WorldList: worldListPage(s); return false;
    case GameState::CreateWorld: newWorldPage(s); return false;
    case GameState::OnlinePlay: onlinePage(s); return false;
    case GameState::SkinCreator: skinCreatorPage(s); return false;
    case GameState::Account: accountPage(s); return false;
    default: return true; // playing, paused, dead and any value above the last
    }
}

} // namespace tevak2
