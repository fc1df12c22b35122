#include "session/run/FrameHead.h"

#include "net/Client.h"
#include "session/screens/SkinImport.h"
#include "session/run/FramePacing.h"
#include "server/WorldTime.h"

#include "session/run/GameLoop.h"
#include "session/hud/DiagnosticOverlay.h"
#include "session/state/KeyBindings.h"
#include "session/run/WorldViews.h"
#include "session/run/PresenceText.h"
#include "session/run/ScreenWiring.h"
#include "session/run/WorldWiring.h"
#include "session/world/JoinedCarry.h"
#include "session/run/Startup.h"
#include "player/PlayerController.h"
#include "settings/Settings.h"
#include "softbody/SoftbodyLattice.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"
#include "util/FrameProfiler.h"
#include "util/Log.h"
#include "world/ChunkManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tevak2 {

namespace {

// A text field has the keyboard: the chat line, the hotbar quick search, or the
// inventory screen's search or one of its panels' fields.
bool textFieldHasKeyboard(const Session& s)
{
    return s.chat.isOpen || s.play.screens.quick.active ||
           (s.inventoryScreen && s.inventoryScreen->capturesKeyboard(s.input));
}

constexpr double kPresencePeriod = 1.5;
constexpr double kRefreshCheckPeriod = 2.0;
constexpr double kStallSeconds = 0.2;
constexpr double kProfileLinePeriod = 5.0;

void selectTextFace(const Session& s)
{
    TextFace face = TextFace::Sans;
    if (s.frame.gameState != GameState::Playing) {
        if (s.frame.runBootShell == BootShell::Whitespace)
            face = TextFace::Tevak;
        else if (s.frame.runBootShell == BootShell::Corvanel)
            face = TextFace::Pixel;
    }
    TextRenderer::setFace(face);
}

void applyClockRequests(Session& s)
{
    WorldClock& clock = s.frame.clock;
    if (s.frame.gameState == GameState::MainMenu) {
        // No trip outlives its world: the menus show none of it, not even one
        // the command line asked for.
        resetTripState(s);
        clock.scale = 1.0f;
        clock.affectPlayer = false;
    }
    if (s.frame.gameState == GameState::Playing && !s.frame.timeSpeedApplied && s.world.args.timeSpeed >= 0.0f) {
        applyTimeSpeedOption(s.world.args, clock);
        s.frame.timeSpeedApplied = true;
    }
    if (gShutdownRequested.load() && s.window)
        s.window->setShouldClose(true);
}

// The world's clock and autosave run while the player plays (a dedicated host's
// own loop runs them always).
bool worldRuns(const Session& s)
{
    return s.frame.gameState == GameState::Playing;
}

void backgroundServices(Session& s)
{
    FrameState& f = s.frame;
    if (s.world.now - f.lastPresence > kPresencePeriod) {
        f.lastPresence = s.world.now;
        updateDiscordStatus(f.gameState, s.world.activeDim, s.world.player, s.world.host.get(), f.client.get());
    }
    if (s.world.saveRequested) {
        s.world.saveRequested = false;
        saveInteractiveWorld(s, false);
    }
    // A joined player's stacks are its own to keep, whatever the run's world is,
    // while the host is heard: what a silent host never saw is not its world's.
    if (f.client && !f.joinInProgress && f.client->connected())
        keepJoinedCarry(s.world, s.hostState.client, false);
    if (s.world.interactiveRun && worldRuns(s) && s.world.now - s.world.autosaveClock > kAutosavePeriod) {
        saveInteractiveWorld(s, false);
        s.world.autosaveClock = s.world.now;
    }
    if (s.world.now >= f.nextRefreshCheck) {
        f.nextRefreshCheck = s.world.now + kRefreshCheckPeriod;
        if (s.window)
            f.refreshRate = s.window->refreshRate();
    }
}

void timeStep(Session& s)
{
    FrameState& f = s.frame;
    f.rawDelta = s.world.now - f.lastFrameTime;
    if (pacingActive(s.settings.vsync, s.world.args.benchFrames, s.world.args.captureRun(), f.refreshRate)) {
        s.world.frameDelta = pacedFrameDt(f.rawDelta, 1.0 / f.refreshRate, f.pacingResidual);
    } else {
        f.pacingResidual = 0.0;
        s.world.frameDelta = f.rawDelta;
    }
    s.world.stepLength = std::min(static_cast<float>(s.world.frameDelta), kMaxStepLength);
    f.healthBeforeFrame = s.world.player.health;
    const double worldDelta = worldRuns(s) ? f.rawDelta : 0.0;
    s.world.clockStep = f.clock.advance(s.world.now, worldDelta, s.world.stepLength);
    f.lastFrameTime = s.world.now;
}

void pacingRun(Session& s)
{
    FrameState& f = s.frame;
    if (s.world.args.pacing < 1 || f.gameState != GameState::Playing)
        return;
    if (f.pacingStart < 0.0)
        f.pacingStart = s.world.now + 2.0;
    if (s.world.now < f.pacingStart)
        return;
    f.pacingCpu.push_back(f.rawDelta * 1000.0);
    f.pacingStep.push_back(s.world.frameDelta * 1000.0);
    if (s.world.now >= f.pacingStart + s.world.args.pacing && f.pacingCpu.size() > 10) {
        printPacingReport("cpu", f.pacingCpu, s.device->backendName(), s.settings.vsync, f.refreshRate);
        printPacingReport("step", f.pacingStep, s.device->backendName(), s.settings.vsync, f.refreshRate);
        s.window->setShouldClose(true);
    }
}

void measuringModes(Session& s)
{
    FrameState& f = s.frame;
    if (s.world.args.streamTest && f.frameCounter >= 6)
        f.streamTestMs.push_back(s.world.frameDelta * 1000.0);
    pacingRun(s);
    if (s.world.frameDelta > 1e-6) {
        const double fps = 1.0 / s.world.frameDelta;
        f.smoothedFps = f.smoothedFps == 0.0 ? fps : 0.9 * f.smoothedFps + 0.1 * fps;
    }
}

} // namespace

void pushSoftbodyTune(const Settings& settings, SoftbodyTune& tune)
{
    tune.stiffness = settings.softbodyStiffness;
    tune.damping = settings.softbodyDamping;
    tune.volume = settings.softbodyVolume;
    tune.jiggle = settings.softbodyJiggle;
}

uint8_t ragdollModeFor(const Settings& settings)
{
    return settings.playerRagdolls ? std::min<uint8_t>(settings.playerPhysicsMode, 2) : 0;
}

namespace {

void pushSettings(Session& s)
{
    s.hud.textScale = s.settings.uiTextScale;
    menukit::configureTonal3(s.settings.materialDark, s.settings.materialContrast, s.settings.reduceMenuMotion);
    // The world pass reads the two lighting options from the settings each pass.
    pushSoftbodyTune(s.settings, softbodyTune());
    // A change on the settings page takes hold in the running game; mode 0 drops an active ragdoll.
    if (s.controller)
        s.controller->ragdollMode = ragdollModeFor(s.settings);
}

void profileLine(Session& s)
{
    FrameState& f = s.frame;
    if (!s.world.args.profile || s.world.now - f.lastProfileLine <= kProfileLinePeriod)
        return;
    f.lastProfileLine = s.world.now;
    const FrameProfiler& p = FrameProfiler::get();
    using Z = FrameProfiler;
    logInfo("profile: frame %.2fms | world %.2f fluid %.2f light %.2f stream %.2f upload %.2f | render %.2f (opaque "
            "%.2f entities %.2f transp %.2f) present %.2f | draws %.0f culled %.0f occl %.0f tris %.0f",
            p.avgMs(Z::Frame), p.avgMs(Z::WorldStep), p.avgMs(Z::FluidStep), p.avgMs(Z::Light), p.avgMs(Z::Stream),
            p.avgMs(Z::Upload), p.avgMs(Z::Render), p.avgMs(Z::Opaque), p.avgMs(Z::Entities),
            p.avgMs(Z::Transparent), p.avgMs(Z::Present), p.avgCount(Z::ChunkDraws), p.avgCount(Z::FrustumCulled),
            p.avgCount(Z::OcclusionCulled), p.avgCount(Z::Triangles));
}

void profilerFrame(Session& s)
{
    FrameProfiler& p = FrameProfiler::get();
    if (s.frame.frameCounter > 0)
        p.zoneMs[FrameProfiler::Frame] += s.world.frameDelta * 1000.0;
    p.beginFrame();
}

// Low-memory mode gives the title pictures back once play starts; the title
// screen does without them for the rest of the run.
void releaseTitlePictures(Session& s)
{
    FrameState& f = s.frame;
    if (f.gameState != GameState::Playing || !s.settings.lowMemory || f.titlePicturesReleased)
        return;
    if (s.titleBackground.handle.id == 0 && s.lightbulbs.handle.id == 0)
        return;
    s.titleBackground.destroy();
    s.lightbulbs.destroy();
    f.titlePicturesReleased = true;
}

// Dropped files, tried in order until one is a usable skin.
void droppedFiles(Session& s)
{
    FrameState& f = s.frame;
    for (const std::string& path : s.window->consumeDroppedFiles()) {
        PlayerSkin skin;
        std::string error;
        if (f.gameState == GameState::SkinCreator) {
            if (s.skinCreator.importPng(path, error)) {
                f.skinMessage.text = "SKIN LOADED INTO CREATOR - SAVE TO APPLY";
                f.skinMessage.until = s.world.now + 4.0;
                return;
            }
        } else if (PlayerSkin::loadPng(path, skin, error)) {
            if (applyImportedSkin(skin, s.skin, s.skins, s.settings, s.world.interactiveRun, f.skinMessage, s.world.now)) {
                ScreenRefs screens = screenRefs(s);
                shareSkinWithSession(screens);
                return;
            }
            continue;
        }
        f.skinMessage.text = "SKIN IMPORT FAILED: " + error;
        f.skinMessage.until = s.world.now + 5.0;
    }
}

void eventsAndInput(Session& s, const LoopDriver& driver)
{
    // Typing a frame left unread belongs to no field that opens later.
    s.input.dropUnread();
    s.window->pollEvents();
    // Only a focus lost while playing asks for the pause; one lost in a menu is spent.
    // Nobody plays at the window when the keys come from a script (no input device)
    // or in a capture run: other windows on the display may take the focus then.
    const bool playedAtWindow = s.input.device != nullptr && !s.world.args.captureRun();
    // Without a window manager, a window that opens under the resting pointer is told
    // of a focus-out as it takes the focus it opened with: before the first frame is
    // shown, only a focus the window still lacks after the poll is lost.
    const bool lost = std::exchange(s.window->focusLost, false) && (s.frame.frameCounter > 0 || !s.window->focused);
    if (lost && s.frame.gameState == GameState::Playing && playedAtWindow)
        s.frame.focusLostPause = true;
    if (driver.afterEvents)
        driver.afterEvents(s);
    static_assert(std::tuple_size_v<decltype(s.input.bindKeys)> == kBindCount);
    for (int i = 0; i < kBindCount; ++i)
        s.input.bindKeys[static_cast<size_t>(i)] = s.settings.keys[static_cast<size_t>(i)];
    s.input.beginFrame(s.world.now);
    menukit::setPadPrompts(s.input.usingPad);
    if (textFieldHasKeyboard(s))
        spendTypingKeys(s.input);
    if (s.captureNetwork) {
        s.input.recoverAfterStall();
        s.input.consumeCurrentPresses();
    }
    droppedFiles(s);
    stepOverlayKey(s.frame.overlayLevel, s.input, s.chat.isOpen, s.world.args.captureRun());
    if (s.world.frameDelta > kStallSeconds)
        s.input.settleAfterSlowFrame();
}

} // namespace

bool pacingActive(bool vsync, int benchFrames, bool capture, int refreshRate)
{
    return vsync && benchFrames == 0 && !capture && refreshRate >= 30;
}

float particleDensityFor(float setting)
{
    return setting > 0.0f ? std::min(setting, 1.0f) : 0.0f;
}

bool frameHead(Session& s, const LoopDriver& driver)
{
    if (s.window->shouldClose())
        return false;
    selectTextFace(s);
    applyClockRequests(s);
    s.world.now = s.world.clock();
    backgroundServices(s);
    timeStep(s);
    measuringModes(s);
    pushSettings(s);
    profilerFrame(s);
    if (s.staging.benchmarkPass)
        s.staging.benchmarkPass(s);
    profileLine(s);
    releaseTitlePictures(s);
    eventsAndInput(s, driver);
    s.device->beginFrame(s.window->fbWidth, s.window->fbHeight);
    s.arena->beginFrame();
    if (s.staging.firstPass)
        s.staging.firstPass(s);
    s.particles.density = particleDensityFor(s.settings.particleDensity);
    return true;
}

} // namespace tevak2
