#pragma once

// The session locals of the frame loop that several stages read and write:
// screen state, timers, the frame's time step, the measuring run modes' series,
// the network slots and the per-frame values the world step leaves for the
// render pass. Owned by runGame through the Session; main thread only.

#include "collision/LiquidGun.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/FluidStep.h"
#include "server/SurvivalStep.h"
#include "session/state/Camera.h"
#include "session/state/DisasterView.h"
#include "session/state/GameState.h"
#include "session/state/Hands.h"
#include "session/state/HudState.h"
#include "session/state/InstrumentState.h"
#include "session/state/MusicTheme.h"
#include "session/state/SkinBanner.h"
#include "session/state/WorldScreensState.h"
#include "ui/bootshells/BootShellNames.h"
#include "util/PassClock.h"
#include "world/ChunkManager.h"
#include "world/DimId.h"
#include "world/WorldClock.h"
#include "world/dynamics/FloraSystem.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tevak2 {

// The series of a "--bench" run, one sample per frame after its warm-up share.
struct BenchSeries {
    std::vector<double> frameMs;
    std::vector<double> cpuMs; // the frame less its present: what the frame cost before the wait for the display
    std::vector<double> gpuMs; // only where the driver measures it
    std::vector<double> draws;
    std::vector<double> triangles;
    bool warmupComplete = false; // the chunks in reach were meshed when sampling began
    bool started = false;
    // Every few frames one is split pass by pass; those stay out of the series above.
    std::vector<std::array<double, PassClock::kPassCount>> passMs;
    std::vector<double> splitFrameMs;
    bool passesOnGpu = false; // the driver's timers gave the passes' figures
};

class Dimension;

// Where the staged fluid captures put their water, for the run-end counts: the
// portal chamber's column and floor, or the ocean portal's receiving basin
// floor, and in a cross-dimension run the receiving room's column and floor.
struct FluidCaptureSite {
    glm::ivec3 basin{0};
    glm::ivec3 destination{0};
};

// The story scene the camera plays, started and run by the story step; its
// camera target is streamed like the player.
struct StoryScene {
    bool running = false;
    int32_t index = 0;
    double clock = 0.0;
};

// The previous state before the run's first pass, which no state has.
constexpr int32_t kNoPassYet = -1;
// When a run's first screen enters, on the frame clock, unless "--menuenter" says.
constexpr double kStagedMenuEntry = 2.0;

struct FrameState {
    // Screen state and title flow.
    int32_t gameState = GameState::Title;
    int32_t previousState = kNoPassYet;
    double menuEntryTime = 0.0;
    double pauseSavedAt = -1.0; // when the pause menu's SAVE last wrote the world
    // A hosting row of the pause menu pressed once: what it would open is asked
    // first, and only a second press of the same row, while the question stands, opens it.
    int32_t hostAsked = 0; // a MenuAction, 0 for none
    glm::vec3 loadingAnchor{0.0f}; // local loading streams around it
    double titleStartTime = 0.0;
    bool restartFailed = false; // the error list's restart could not start the game again
    double noticeStartTime = -1.0;
    bool noticeFlag = false;
    // The boot of the shell: its clock's start (a capture may start it earlier
    // to show a later moment), the cue step last played, and whether the theme
    // music already started under it.
    bool bootStarted = false;
    uint8_t bootPhase = 0; // bit 0: the first-run splash plays in place of the boot
    double bootStartTime = 0.0;
    int32_t bootCueStep = -1;
    bool bootMusicStarted = false;
    bool menuMusicPlaying = false; // the shell's menu music was started and counts as playing
    int32_t menuNavFrame = 0; // the next frame of a scripted menu navigation check
    bool firstRun = false;
    int32_t lastJingleStep = -1;
    int32_t settingsReturnState = GameState::MainMenu;
    int32_t warningReturnState = GameState::MainMenu;
    bool tutorialPending = false;
    bool focusLostPause = false;
    double nextMenuTick = 0.0;

    // World entry and the network session.
    BootShell runBootShell = BootShell::Ribbonmenu;
    std::string effectiveRelayHost;
    uint16_t effectiveRelayPort = 25667;
    std::string pendingInviteText;
    std::string onlineStatusText;
    std::string pendingJoinAddress;
    // A line held back at world entry (a first join's host check) until the
    // mode guide no longer covers it, so that later lines cannot push it away unseen.
    std::string heldNotice;
    bool joinInProgress = false;
    // The joined session failed while played: the menus take the player back
    // to the online page at the next pass.
    bool sessionLost = false;
    bool welcomeHandled = false;
    double joinStartTime = 0.0;
    // A speedrun world was made; its timer starts when play begins (-1: none runs).
    bool speedrunPending = false;
    double speedrunStart = -1.0;
    std::unique_ptr<net::Client> client;
    std::string publicRelayEndpoint;
    int32_t exitStatus = 0;
    bool endAtOnce = false; // a failed check: the loop stops after this pass, nothing is saved
    int32_t renderDistance = 8; // the session's, clamped to 3 .. the settings' maximum
    float lookSensitivity = 0.12f;

    // The frame head.
    double lastFrameTime = 0.0;
    double rawDelta = 0.0;
    double pacingResidual = 0.0;
    WorldClock& clock = WorldClock::get(); // the process-wide clock
    int32_t refreshRate = 0;
    double nextRefreshCheck = 0.0;
    double lastPresence = 0.0;
    double smoothedFps = 0.0;
    int32_t overlayLevel = 0; // the frame-rate overlay: 0 off, 1 frame rate, 2 with profiler rows
    // A client's packet rates for the network line, counted over one-second windows,
    // and when the host was last heard from (a frame in which packets arrived).
    uint32_t netRxSeen = 0, netTxSeen = 0; // at the window's start
    uint32_t netRxLastFrame = 0;
    double netWindowStart = -1.0, netLastHeard = -1.0;
    float netRxRate = 0.0f, netTxRate = 0.0f;
    // The player list's biome at the world spawn when playing alone, found once per world seed.
    int32_t soloSpawnBiome = -1;
    uint32_t soloSpawnSeed = 0;
    double lastProfileLine = 0.0;
    int32_t frameCounter = 0;
    float healthBeforeFrame = 20.0f;
    SkinBanner skinMessage;
    bool timeSpeedApplied = false;
    bool titlePicturesReleased = false; // low-memory mode gave the title pictures back while playing
    std::vector<double> pacingCpu;
    std::vector<double> pacingStep;
    double pacingStart = -1.0;
    std::vector<double> streamTestMs;
    BenchSeries bench;

    // Present and frame cap.
    double nextFrameDeadline = 0.0;
    glm::vec2 pointer{0.0f}; // HUD units

    // Session objects of the wiring after the first dimension.
    uint32_t splashRandom = 0x2545F491u; // the rain splashes' xorshift state
    GelAudioState gelAudio;
    double lastGelBounce = -1e9;
    bool gelSlideLoop = false; // the gel slide holds its loop slot
    FluidRunStats fluidStats;            // the fluid captures' tick statistics
    FluidCaptureSite fluidSite;          // set by the fluid capture's staging
    StoryScene storyScene;
    float whitespaceDissolve = 0.0f;

    // The world step and what it leaves for the render pass.
    EffectClocks effects;  // the hurt flash, the thunder curse's flash and the screen flicker
    bool thumbnailTaken = false;      // this world's list picture was written this session
    double thumbnailDue = -1.0;       // clock reading when it is taken; -1: not yet counted
    double checkpointCardUntil = 0.0; // the "BACK AT THE CHECKPOINT" card shows until then (clock)
    double lastStepSound = 0.0;
    double lastSwimSound = 0.0;
    int32_t stepCounter = 0; // alternates the step and swim sounds
    float graceTimer = 0.0f;
    bool fellOut = false;
    bool solForfeit = false; // the last Sol life was spent this frame
    bool postTarget = false; // the player's view goes to the post-effect target
    bool postNeeded = false; // some post effect is asked for this frame
    float monoBlend = 0.0f;  // the blank room's grey, 0..1, eased once a frame
    CaptureWeaponPose capturePose; // the weapon state a capture's viewmodel pose forces
    int32_t peekTarget = -1;       // the opening peeked through (0..17), -1 none
    bool hideViewmodel = false;    // an overlay asks for no hands this frame; cleared when read
    float peekBlend = 0.0f;
    int32_t straddledOpening = -1; // the linked opening the body straddles (0..17), -1 none
    RagdollCamera ragdollCamera;
    bool stalled = false;    // a client waiting for its chunks: small streaming radius

    // The menus over the world.
    bool jadeEntryConfirmed = false; // the Jade notice was answered with "enter anyway"
    bool jadeNotice = false;        // the pause state shows the Jade notice instead of the pause menu
    bool solWorldDeleted = false;   // the forfeited world's folder was already handled
    InstrumentState instrument;     // the vibraphone's keyboard over the world
    HudPanelState hudPanels;
    WorldScreensState screens;      // controller prompt bar, credits picture
    MusicThemeState musicTheme;     // the theme playing and the Blank Room's fade
    DisasterView disasters;         // the disasters drawn this pass
    // Failures of the capture runs' three menu checks: CubeBoot, Blank Room or
    // Orbital, Extras; and whether the Extras check reached its end.
    std::array<int32_t, 3> menuCheckFailures{};
    bool extrasCheckFinished = false;
};

// A capture check that failed ends the run with its own status after the
// current pass, without the shut-down's saves: the world, the settings and a
// pocket's own state stay as they were; the objects are only destroyed.
void endRunAtOnce(FrameState& frame, int32_t status);

// The state the world's steps go by: the settings opened from the pause menu
// stand for that pause, so a hosted or joined session goes on behind them.
int32_t steppedState(const FrameState& frame);

// The creatures this game shows of its dimension: the host's, as they are
// mirrored here, while joined; else the dimension's own. Null: none.
const std::vector<Entity>* entitiesShown(const FrameState& frame, const Dimension* d);

} // namespace tevak2
