#include "session/run/GameLoop.h"

#include "dimension/Dimension.h"
#include "game/progression/Achievements.h"
#include "server/DedicatedHost.h"
#include "session/hud/DiagnosticOverlay.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/netplay/HostStep.h"
#include "session/play/PlayInput.h"
#include "session/play/PlayPass.h"
#include "session/play/ScreenInput.h"
#include "session/run/FrameHead.h"
#include "session/run/HudWiring.h"
#include "session/run/NetplayWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/Present.h"
#include "session/run/ScreenWiring.h"
#include "session/run/SessionStart.h"
#include "session/run/Startup.h"
#include "session/run/StoryWiring.h"
#include "session/run/ViewWiring.h"
#include "session/run/WorldEventDrain.h"
#include "session/run/WorldStep.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/PlayScreens.h"
#include "session/screens/TitleFlow.h"
#include "session/screens/WorldScreens.h"
#include "session/story/StoryStep.h"
#include "session/view/FrameGrading.h"
#include "session/view/WorldView.h"
#include "ui/AveldraScreen.h"
#include "util/PassClock.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace tevak2 {

namespace {

// Only time spent playing counts, and only in runs whose world a player keeps.
void countPlayTime(Session& s)
{
    if (s.frame.gameState == GameState::Playing && s.world.interactiveRun)
        s.world.level.playTime += static_cast<float>(s.world.frameDelta);
}

// Escape in play with the chat closed: the first open screen or game closes, else the pause menu opens.
void pauseOnEscape(PlayRefs& play)
{
    escapeChain(play);
}

// The HUD over the world while playing, paused or dead, then the pause menu or
// the death screen and their answers.
void drawOverWorld(Session& s, HudRefs& hud, ScreenRefs& screens)
{
    FrameState& f = s.frame;
    const int32_t state = f.gameState;
    if (state != GameState::Playing && state != GameState::Paused && state != GameState::Dead)
        return;
    PassClock::get().enter(PassClock::Hud);
    beginOverWorld(screens);
    // A clean capture and a benchmark show the world alone; the Fractal
    // dimension in play shows only its journey's own overlay.
    const bool fractal = state == GameState::Playing && s.world.activeDim == DimId::Fractal;
    const bool alone = s.world.args.worldAlone();
    if (!alone && !fractal) {
        prepareHud(hud);
        drawPortalPeekHint(hud);
        const float attack = s.world.args.attackBar ? 0.45f : s.controller ? s.controller->attackCharge() : 1.0f;
        const UltraArsenal* arsenal =
            s.controller && s.world.player.mode == GameMode::Ultra ? &s.controller->arsenal : nullptr;
        s.hud.renderHud(s.world.player, s.world.inventory, s.blockAtlas, attack, f.whitespaceDissolve, arsenal,
                        state != GameState::Playing);
        drawHudPanels(hud);
        drawScreensOverWorld(screens);
        drawDiagnosticOverlays(hud);
    } else if (fractal && !alone) {
        renderAveldra(s.hud, s.journey, s.world.inventory, s.blockAtlas, s.input.usingPad);
    }
    drawMenusOverWorld(screens, state);
}

// Whether the world part of this pass runs (portal previews, world input, host,
// client and world step).
bool worldSimulates(const Session& s)
{
    const Args& a = s.world.args;
    SimulationGate g;
    g.state = steppedState(s.frame);
    g.networked = s.world.host != nullptr || s.frame.client != nullptr;
    g.capture = a.captureRun();
    g.bossIntro = bossIntroRunning(s.story);
    g.liveCapture = a.streamTest || a.portalCurrent >= 0 || a.portalWater || a.portalOcean || a.fluidStress ||
                    a.tripInteractive || a.liquidGun || a.liveSim || s.captureNetwork;
    return simulationRuns(g);
}

double steadySeconds()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

bool worldInputRuns(const Session& s)
{
    return s.frame.gameState == GameState::Playing && !s.world.travel.status.requested && !bossIntroRunning(s.story) &&
           !s.frame.storyScene.running;
}

int runDedicatedLoop(Session& s, const LoopDriver& driver)
{
    // The world runs alone: the client keeps only the world's chat and the driver's look.
    DedicatedHostRun run;
    run.passesPerSecond = s.settings.fpsCap;
    run.renderDistance = s.frame.renderDistance;
    run.stop = &gShutdownRequested;
    run.drainEvents = [&s] { drainWorldEvents(s); };
    if (driver.afterFrame)
        run.afterPass = [&s, &driver] { driver.afterFrame(s); };
    run.endAtOnce = [&s] { return s.frame.endAtOnce; };
    runDedicatedHost(s.world, run);
    return s.frame.exitStatus;
}

int runFrameLoop(Session& s, const LoopDriver& driver)
{
    StoryRefs story = storyRefs(s);
    ScreenRefs screens = screenRefs(s);
    PlayRefs play = playRefs(s);
    HudRefs hud = hudRefs(s);
    ViewRefs view = viewRefs(s);
    NetplayRefs netplay = netplayRefs(s);
    while (frameHead(s, driver)) {
        disasterStep(view);
        musicThemeStep(view);
        storyStep(story);
        earlyEscape(play);
        if (menuDispatch(screens)) {
            playPass(play);
            if (worldSimulates(s)) {
                if (worldInputRuns(s)) {
                    pauseOnEscape(play);
                    inputPhase(play);
                }
                countPlayTime(s);
                hostStep(netplay);
                clientStep(netplay);
                worldStep(s);
            }
            drainWorldEvents(s);
            renderWorldView(view);
            drawOverWorld(s, hud, screens);
        } else if (s.frame.gameState == GameState::SettingsMenu && worldSimulates(s)) {
            // A peer would hear this game fall silent while its player reads the settings.
            hostStep(netplay);
            clientStep(netplay);
            worldStep(s);
        }
        drainWorldEvents(s);
        drawScreenTop(screens);
        if (driver.beforePresent)
            driver.beforePresent(s);
        presentFrame(s);
        if (driver.afterFrame)
            driver.afterFrame(s);
        if (s.frame.endAtOnce)
            break;
    }
    return s.frame.exitStatus;
}

namespace {

// The early end: the network objects and the dimensions are destroyed without
// being stopped or saved first, the dimensions in reverse id order.
void endEarly(Session& s)
{
    s.frame.client.reset();
    s.world.host.reset();
    const auto forget = [](Dimension* d) {
        if (d != nullptr)
            d->statePath.clear(); // a pocket writes its state on destruction
    };
    forget(s.world.dimensionRuns.pocket);
    forget(s.world.dimensionRuns.dungeonRun.get());
    for (auto& [address, pocket] : s.world.dimensionRuns.pockets)
        forget(pocket.get());
    for (size_t i = s.world.dimensions.size(); i-- > 0;) {
        forget(s.world.dimensions[i].get());
        s.world.dimensions[i].reset();
    }
    s.world.dimensionRuns.dungeonRun.reset();
    s.world.dungeons.reset();
}

} // namespace

int runGame(const Args& args, const LoopDriver& driver, const SessionStaging& staging)
{
    if (auto status = forgetHostPinAlone(args))
        return *status;
    Session session;
    session.staging = staging;
    if (driver.clock)
        session.world.clock = driver.clock;
    else if (args.dedicated)
        session.world.clock = steadySeconds;
    else
        session.world.clock = [] { return glfwGetTime(); };
    Session* s = &session;
    const AchievementBinding achievements({&session.world.level.achievements, &session.world.level.achievementsHigh,
                                           [s](const std::string& line) { s->chat.addLine(line); },
                                           [s] { s->audio.play(SoundId::Pickup, 0.9f); }, session.world.clock});
    if (auto status = startUp(session, args))
        return *status;
    if (auto status = startSession(session)) {
        shutDown(session, false);
        return *status;
    }
    int status = args.dedicated ? runDedicatedLoop(session, driver) : runFrameLoop(session, driver);
    if (session.frame.endAtOnce) {
        endEarly(session);
        return status;
    }
    shutDown(session);
    // A failed menu check of a capture run fails the run.
    for (int32_t failures : session.frame.menuCheckFailures)
        if (failures != 0)
            status = 1;
    return status;
}

} // namespace tevak2
