// The steps between start-up and the first pass of the frame loop: the start
// pose, the boot shell, world entry and the network session.

#include "session/run/SessionStart.h"

#include "session/run/GameLoop.h"
#include "net/NetAddress.h"
#include "net/Account.h"
#include "net/SessionCode.h"
#include "session/run/NetplayWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/TitleFlow.h"
#include "ui/bootshells/BootShells.h"

#include "session/netplay/ClientChunks.h"
#include "server/HostWorld.h"
#include "session/netplay/HostWorldChoice.h"
#include "session/run/WorldWiring.h"
#include "server/DimensionWiring.h"
#include "server/WorldFiles.h"
#include "game/progression/Achievements.h"
#include "session/run/StatusFile.h"
#include "session/screens/WorldList.h"
#include "session/screens/WorldPages.h"
#include "session/run/WorldViews.h"
#include "session/Session.h"
#include "session/netplay/HostSetup.h"
#include "ui/MenuKit.h"
#include "session/screens/OnlineActions.h"
#include "util/Paths.h"
#include "util/Log.h"
#include "session/play/CommandActions.h"
#include "session/play/ScreenInput.h"
#include "world/ByteIO.h"
#include "world/ChunkManager.h"
#include "world/dynamics/FloraSystem.h"
#include "world/dynamics/Weather.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <filesystem>
#include <system_error>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace tevak2 {

namespace fs = std::filesystem;

namespace {

// Puts the saved settings and the command line's overrides to work. A non-interactive run skips
// the volumes, field of view and window part, and takes its render distance from the options
// instead of the settings.
void applyWorkingSettings(Session& s)
{
    Settings& w = s.settings;
    if (s.world.interactiveRun) {
        s.identity.load();
        std::string refused;
        if (!s.friends.load(&refused))
            tellStartProblem(s, "FRIENDS LIST REFUSED AND KEPT ASIDE; IT STARTS EMPTY",
                             "friends.cfg refused: " + refused + ". The list starts empty.");
    }
    // These cuts are made on the live settings, but chooseBootShell's save leaves dedicated runs
    // out, so it does not write them. A saved distance of 12 becomes 4 here.
    if (s.world.args.dedicated) {
        w.vsync = false;
        w.fpsCap = 30;
        w.volume = w.musicVolume = w.sfxVolume = 0.0f;
        w.renderDistance = std::min(w.renderDistance, 4);
    }
    if (s.world.args.noOcclusion)
        w.occlusionCulling = false;
    setAchievementNotifier(w.achievementPopups);
    const int32_t maxRd = Settings::maxRenderDistance();
    // std::clamp needs a low bound no higher than the high one, so maxRenderDistance() must be at
    // least 3. An option of 1 is raised to 3.
    s.frame.renderDistance = std::clamp(s.world.args.rd, 3, maxRd);
    if (s.world.interactiveRun) {
        s.frame.renderDistance = std::clamp(w.renderDistance, 3, maxRd);
        s.world.player.camera.fovDeg = w.fov;
        s.audio.setMasterVolume(w.volume);
        s.audio.setMusicVolume(w.musicVolume);
        s.audio.setSfxVolume(w.sfxVolume);
        // A run without a window still gets its volumes above, but no vsync or fullscreen call.
        if (s.window) {
            s.window->setVsync(w.vsync);
            s.device->setVsync(w.vsync);
            if (w.fullscreen)
                s.window->setFullscreen(true);
        }
    }
    // The last audio call here, made after the volumes so that they cannot follow the mute.
    if (s.world.args.mute || s.world.args.captureRun())
        s.audio.mute();
    s.frame.lookSensitivity = w.sensitivity;
    s.world.inventory.collectToHotbar = w.collectIntoHotbarFirst;
    // The render pass reads the session's render distance through the options.
    s.world.args.rd = s.frame.renderDistance;
}

// Places the player for the first frame. A returned value is an exit status that startSession
// passes straight on; nothing lets the start continue.
std::optional<int> startPose(Session& s)
{
    // A staged capture pose decides alone: the level, spawn and cursor steps below are skipped
    // even when it returns nothing.
    if (s.world.args.captureRun() && s.staging.capturePose)
        return s.staging.capturePose(s);
    if (s.world.worldLoaded) {
        WorldRefs refs = worldRefs(s, s.world.worldState);
        applyLevel(refs);
        logInfo("loaded world (seed %u) player at (%.1f,%.1f,%.1f)", s.world.seed, s.world.player.pos.x, s.world.player.pos.y,
                s.world.player.pos.z);
    } else {
        // The spawn is the centre of column (0, 0), two above the terrain height: a height of 64
        // gives (0.5, 66, 0.5).
        const int h = currentDimension(s.world)->generator().terrainHeightAt(0, 0);
        s.world.player.pos = glm::vec3(0.5f, static_cast<float>(h + 2), 0.5f);
        logInfo("new world (seed %u)", s.world.seed);
    }
    // The position was set without the camera, so the camera has to be brought along before a
    // frame is drawn from it.
    s.world.player.syncCamera();
    if (s.window)
        s.window->setCursorCaptured(true);
    return std::nullopt;
}

// Boot shell, world entry and the network session

void firstGameState(Session& s)
{
    FrameState& f = s.frame;
    // A plain interactive start opens on the title with the notice flag raised. With a named menu
    // it still opens on the title, but the flag is raised only for "notice". A non-interactive run
    // goes straight to Playing. The network step may replace the state later.
    if (s.world.interactiveRun && s.world.args.menu.empty()) {
        f.noticeFlag = true;
        f.gameState = GameState::Title;
    } else {
        f.noticeFlag = s.world.args.menu == "notice";
        f.gameState = s.world.interactiveRun ? GameState::Title : GameState::Playing;
    }
    // Comes last, so that the joke screen wins over the choices above.
    if (s.jokeScreen)
        f.gameState = GameState::PiracyJoke;
}

// Mixes the steady clock with the wall clock so that the shell draw varies from start to start.
// The arithmetic is unsigned, so the product may wrap.
uint64_t shellSeed()
{
    const uint64_t steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return steady ^ (static_cast<uint64_t>(std::time(nullptr)) * 0x9E3779B9ull);
}

// Settles the shell of this run by rank: the --boot option, a saved choice of 1 to 8 or 10, a
// shuffle for 9, and the automatic pick for other values. The automatic pick gives Whitespace
// until that has been seen once, and afterwards works from the mask of seen shells.
void chooseBootShell(Session& s)
{
    FrameState& f = s.frame;
    Settings& w = s.settings;
    // Assigned first, so there is a shell to run even when --boot names none that the parser
    // knows.
    f.runBootShell = BootShell::Ribbonmenu;
    if (!s.world.args.boot.empty()) {
        if (!parseBootShell(s.world.args.boot, &f.runBootShell))
            logWarn("--boot %s: expected ribbonmenu, herocard, orbital, portalverse, tonal3, cubeboot, corvanel, "
                    "first-run or whitespace",
                    s.world.args.boot.c_str());
    } else if ((w.bootShell >= 1 && w.bootShell <= 8) || w.bootShell == 10) {
        f.runBootShell = static_cast<BootShell>(w.bootShell);
    } else if (w.bootShell == 9) {
        f.runBootShell = shuffleBootShell(shellSeed());
    } else {
        f.runBootShell = w.seenWhitespace ? automaticBootShell(w.seenBootShells, shellSeed()) : BootShell::Whitespace;
    }
    f.firstRun = f.runBootShell == BootShell::FirstRun;
    // Only an ordinary interactive start counts as seeing a shell; a dedicated host or a start
    // with a named menu leaves the record alone. Whitespace has a flag of its own and the others
    // share a bit mask, so showing a shell again adds nothing.
    if (s.world.interactiveRun && !s.world.args.dedicated && s.world.args.menu.empty()) {
        if (f.runBootShell == BootShell::Whitespace)
            w.seenWhitespace = true;
        else
            w.seenBootShells |= bootShellBit(f.runBootShell);
        w.save();
    }
    logInfo("boot shell: %s", bootShellName(f.runBootShell));
    // The skin follows from the shell, so this waits until runBootShell is final. The menu pointer
    // is later drawn to match the same skin.
    menukit::configureTonal3(w.materialDark, w.materialContrast, w.reduceMenuMotion);
    menukit::setSkin(menukit::skinForBootShell(static_cast<int>(f.runBootShell)));
}

// A host's persistent world: reopened from its folder, or made there and
// written at once so a restart finds it.
// kind names it in the log: "cloud" through a relay, "hosted" on a port.
// False, said in the log, when the folder cannot hold a world or its level
// file is refused.
bool openPersistentWorld(Session& s, const std::string& folder, const char* kind)
{
    // Passing an error code keeps these calls from throwing. Its value is not read, because
    // is_directory below decides whether the folder can be used, whether it was just made or was
    // there before.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    if (!fs::is_directory(folder, ignored)) {
        logError("the %s world %s is not a folder and none can be made there; nothing is hosted", kind,
                 folder.c_str());
        return false;
    }
    WorldRefs refs = worldRefs(s, s.world.worldState);
    const std::string levelPath = folder + "/level.dat";
    // symlink_status looks at the link itself, so a level.dat that is a link to nothing still
    // counts as present, and the folder is not taken for an empty one.
    const bool hasLevel = fs::exists(fs::symlink_status(levelPath, ignored));
    // loadWorld is tried only when a level file is there. If it fails, hasLevel is what separates
    // a refused file from a folder that needs a new world.
    if (hasLevel && loadWorld(refs, folder)) {
        warmUpChunksAt(s, s.world.player.pos);
        logInfo("restored persistent %s world '%s' from %s", kind, s.world.level.worldName.c_str(), folder.c_str());
        return true;
    }
    // A level file that is there but refused belongs to a world that still has
    // its chunks and players: a new world must not be made over it.
    if (hasLevel) {
        logError("the %s world %s is not opened: its level file was refused (the reason and the kept copy are "
                 "logged above); no new world is made over it and nothing is hosted",
                 kind, folder.c_str());
        if (!s.world.args.dedicated)
            tellStartProblem(s, "WORLD NOT HOSTED: ITS LEVEL FILE IS DAMAGED AND KEPT ASIDE",
                             folder + "/level.dat refused; it is kept, and no new world is made over it.");
        return false;
    }
    s.world.player.mode = GameMode::Survival;
    s.world.player.difficulty = Difficulty::Normal;
    resetGameSession(refs, s.world.args.serverSeed, folder);
    // A first save that a kill cut off left its temporaries; this world's writers have not started.
    removeLeftoverTemporaries(folder);
    createNewWorld(refs);
    warmUpChunksAt(s, s.world.player.pos);
    // Filled in before saveWorld, so the first level file already carries the name, the difficulty
    // and the cleared records.
    LevelData& l = s.world.level;
    l.worldName = s.world.args.serverName;
    l.difficulty = 2;
    clearPerWorldRecords(l);
    s.world.worldLoaded = true;
    if (!saveWorld(refs)) {
        logError("the new %s world could not be written to %s; nothing is hosted", kind, folder.c_str());
        return false;
    }
    logInfo("created persistent %s world '%s' (seed %u) at %s", kind, l.worldName.c_str(), l.seed, folder.c_str());
    return true;
}

// A persistent world hosted through a relay. False: the session could not start.
bool hostThroughRelay(Session& s)
{
    FrameState& f = s.frame;
    // The world is opened before the host is made, because startRelay below is given its seed.
    if (!openPersistentWorld(s, s.world.args.serverWorld.empty() ? paths::worldDir("public-server")
                                                                 : s.world.args.serverWorld,
                             "cloud"))
        return false;
    const RelayAddress relay = splitRelayAddressCopy(s.world.args.hostRelay);
    net::RelaySessionOptions options;
    options.name = s.world.args.serverName;
    options.password = s.world.args.serverPassword;
    options.isPublic = s.world.args.isPublic;
    options.maxPlayers = static_cast<uint8_t>(s.world.args.maxPlayers);
    // The host is configured before it starts, so it does not run half set up. If the start fails
    // it is dropped again, since a host that is not null counts as hosting elsewhere, as in
    // updateDiscordStatus.
    s.world.host = std::make_unique<net::Host>();
    NetplayRefs netplay = netplayRefs(s);
    configureHost(netplay, s.world.host.get());
    if (s.world.host->startRelay(relay.host, relay.port, s.world.seed, options)) {
        f.gameState = GameState::Playing;
        if (!s.world.args.dedicated)
            s.window->setCursorCaptured(true);
        logInfo("cloud host '%s' starting through relay %s:%u (public=%d, max=%d)", s.world.args.serverName.c_str(),
                relay.host.c_str(), relay.port, s.world.args.isPublic ? 1 : 0, s.world.args.maxPlayers);
        return true;
    }
    logError("cloud host could not start relay session at %s:%u", relay.host.c_str(), relay.port);
    s.world.host.reset();
    return false;
}

// A pin is forgotten only when asked for by its address, one at a time.
void forgetAskedPin(const std::string& address)
{
    // An empty address means that no pin was asked to be forgotten.
    if (address.empty())
        return;
    if (account::forgetHostPin(address))
        logInfo("net: forgot the pinned identity of %s; the next join there is a first join", address.c_str());
    else
        logWarn("net: no pinned identity of %s was forgotten", address.c_str());
}

// Direct join: "address:port" splits at the first colon.
void joinAddress(Session& s)
{
    FrameState& f = s.frame;
    s.world.interactiveRun = false;
    std::string address;
    int32_t port = 0;
    std::string text = s.world.args.joinAddress;
    // The fingerprint is taken from a copy of the option before the address is split, and goes
    // back on as "?k=" in the pending address. Text without a colon gets the port added there:
    // "myhost" with port 4000 becomes "myhost:4000".
    const std::string fingerprint = net::takeHostFingerprint(text);
    splitJoinAddress(text, s.world.args.joinPort, address, port);
    // Done before the connect, so that this same join already meets the host without its old pin.
    forgetAskedPin(s.world.args.forgetHostPin);
    // A join that cannot start goes to the online page with its reason, as the
    // page's own join does, instead of dialling some other port or waiting.
    if (address.empty() || port < 1 || port > 65535) {
        logError("could not join %s: the port must be a number from 1 to 65535", s.world.args.joinAddress.c_str());
        f.onlineStatusText = "Enter an address and a port from 1 to 65535.";
    } else {
        // The port is now known to lie within 1 to 65535, so the narrowing to 16 bits keeps its
        // value; 70000 would have turned into 4464.
        f.client = std::make_unique<net::Client>();
        NetplayRefs netplay = netplayRefs(s);
        configureClient(netplay, f.client.get());
        if (!f.client->connect(address, static_cast<uint16_t>(port), s.settings.playerName, fingerprint,
                               s.settings.bindAddress)) {
            logError("could not join %s: no socket at local bind address %s", s.world.args.joinAddress.c_str(),
                     s.settings.bindAddress.c_str());
            // Drops the client that could not start, while the status text keeps the reason for
            // the player.
            f.client.reset();
            f.onlineStatusText = "Could not reach " + address + " from local bind IP " + s.settings.bindAddress + ".";
        }
    }
    // The whole address, so that the online page offers this join again as it was made.
    f.pendingJoinAddress = (text.find(':') == std::string::npos ? address + ":" + std::to_string(port) : text) +
                           (fingerprint.empty() ? std::string() : "?k=" + fingerprint);
    // Set on the failing paths too. In those cases f.client is null and onlineStatusText holds the
    // reason, while the state is Loading either way.
    f.joinInProgress = true;
    f.welcomeHandled = false;
    f.joinStartTime = s.world.clock();
    f.gameState = GameState::Loading;
    logInfo("joining host %s ...", s.world.args.joinAddress.c_str());
}

// Joins by invite text, with the effective relay that startSession read from the settings. On
// success the state becomes Loading and the start time is noted; on failure the client is dropped
// and the online page shows why.
void joinInvite(Session& s)
{
    FrameState& f = s.frame;
    s.world.interactiveRun = false;
    f.client = std::make_unique<net::Client>();
    NetplayRefs netplay = netplayRefs(s);
    configureClient(netplay, f.client.get());
    if (f.client->connectInvite(s.world.args.invite, f.effectiveRelayHost, f.effectiveRelayPort, "",
                                s.settings.playerName, s.settings.installId)) {
        f.pendingInviteText = s.world.args.invite;
        f.joinInProgress = true;
        f.welcomeHandled = false;
        f.joinStartTime = s.world.clock();
        f.gameState = GameState::Loading;
        logInfo("joining Tevak 2 Link invite ...");
        return;
    }
    f.client.reset();
    // The run was marked non-interactive for the join. With the invite refused it becomes
    // interactive again, unless it is a capture run, so that the player can act on the online
    // page.
    s.world.interactiveRun = !s.world.args.captureRun();
    f.onlineStatusText = "Invalid Tevak 2 Link invite";
    f.gameState = GameState::OnlinePlay;
}

// A dedicated host remembers its world so that the next start reopens it.
// False when the world to host could not be opened or made.
bool openHostWorld(Session& s)
{
    const std::string saveDir = paths::saveDir();
    // The last hosted folder is looked up for a dedicated host alone; another host passes an empty
    // string in its place.
    const HostWorldChoice choice = chooseHostWorld(s.captureNetwork, s.world.args.dedicated, s.world.args.serverWorld,
                                                   s.world.args.dedicated ? lastHostedWorld(saveDir) : std::string());
    switch (choice.source) {
    // A staged world is taken as it stands: nothing is opened or saved here, and it is not
    // remembered as the last hosted one.
    case HostWorldSource::Staged:
        return true;
    case HostWorldSource::ServerWorld:
    case HostWorldSource::LastHosted:
        if (!openPersistentWorld(s, choice.folder, "hosted"))
            return false;
        break;
    case HostWorldSource::NewHosted: {
        // A host started from the command line plays a world of its own under a new seed.
        ScreenRefs screens = screenRefs(s);
        makeHostedWorld(screens, randomSeed(s.world.clock()));
        // Written at once, so that the remembered folder holds a level file.
        s.world.worldLoaded = true;
        if (s.world.args.dedicated)
            saveInteractiveWorld(s, false);
        break;
    }
    }
    // Opened and newly made worlds both come through here, once worldFolder is settled. A failed
    // note affects the next start and not this one, so it is a warning and hosting goes on.
    if (s.world.args.dedicated && !rememberHostedWorld(saveDir, s.world.worldFolder))
        logWarn("net: could not remember the hosted world %s", s.world.worldFolder.c_str());
    return true;
}

// False: the host could not start.
bool hostOnPort(Session& s)
{
    FrameState& f = s.frame;
    // The world has to be open before the host starts, because the seed given to start() and the
    // spawn position in the log are read from it.
    if (!openHostWorld(s))
        return false;
    s.world.worldLoaded = true;
    s.world.host = std::make_unique<net::Host>();
    NetplayRefs netplay = netplayRefs(s);
    configureHost(netplay, s.world.host.get());
    if (s.world.host->start(static_cast<uint16_t>(s.world.args.hostPort), s.world.seed)) {
        f.gameState = GameState::Playing;
        if (!s.captureNetwork && s.window)
            s.window->setCursorCaptured(true);
        logInfo("hosting world (seed %u) on port %d \xE2\x80\x94 spawn (%.1f,%.1f,%.1f) \xE2\x80\x94 clients join with "
                "--join <your-ip>",
                s.world.seed, s.world.args.hostPort, s.world.player.pos.x, s.world.player.pos.y, s.world.player.pos.z);
        logInfo("net: share %s to join; it names this host's identity key",
                net::directAddressText("<your-ip>", static_cast<uint16_t>(s.world.args.hostPort),
                                       s.world.host->transport().hostFingerprint())
                    .c_str());
        return true;
    }
    // Leaves the session without a host. The game state is not touched, so a game that is not
    // dedicated stays on the screen it was on.
    s.world.host.reset();
    if (s.world.args.dedicated)
        logError("net: the dedicated host cannot host on port %d (the reason is above); it stops with status 2",
                 s.world.args.hostPort);
    else
        logWarn("could not start host; staying in menu");
    return false;
}

// Nothing, or the exit status of a dedicated host that cannot host.
std::optional<int> startNetworkSession(Session& s)
{
    // A run takes one role, by rank: host through a relay, host on a port, join by invite, then
    // join by address. When a screenshot is asked for, the invite is passed over and the address
    // is tried instead.
    const bool hosting = !s.world.args.hostRelay.empty() || s.world.args.host;
    if (hosting) {
        const bool started = !s.world.args.hostRelay.empty() ? hostThroughRelay(s) : hostOnPort(s);
        // A dedicated host that cannot host has nothing left to do and ends with status 2. Another
        // game carries on without a host.
        if (!started && s.world.args.dedicated) {
            s.frame.exitStatus = 2;
            return 2;
        }
        return std::nullopt;
    }
    if (!s.world.args.invite.empty() && s.world.args.screenshot.empty()) {
        FrameState& f = s.frame;
        if (confirmForeignRelay(s.world.args.invite, f.effectiveRelayHost, f.effectiveRelayPort, f.pendingInviteText,
                                f.onlineStatusText, f.gameState))
            return std::nullopt; // the online page asks the player first
        joinInvite(s);
    }
    else if (!s.world.args.joinAddress.empty())
        joinAddress(s);
    return std::nullopt;
}

void handOverToTheLoop(Session& s)
{
    FrameState& f = s.frame;
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    // Unset and empty both end as an empty path, but only the empty one gets the warning below.
    const char* status = std::getenv("TEVAK2_STATUS_FILE");
    s.world.statusFilePath = status != nullptr ? status : "";
    // A rewrite a kill cut off left the status file's temporary behind.
    if (!s.world.statusFilePath.empty())
        removeStaleTemporary(s.world.statusFilePath);
    if (status != nullptr && status[0] == '\0')
        logWarn("status: TEVAK2_STATUS_FILE is set but names no file; no status file is written");
    // The environment variable wins over the option, even when it is set to an empty string. The
    // endpoint has to be settled before the status writer below is made from it.
    f.publicRelayEndpoint = s.world.args.hostRelay;
    if (const char* endpoint = std::getenv("TEVAK2_PUBLIC_RELAY_ENDPOINT"))
        f.publicRelayEndpoint = endpoint;
    s.world.writeStatusFile = makeStatusFileWriter(s.world.statusFilePath, s.world.host, s.world.args, f.publicRelayEndpoint);
    // Autosave timing counts from the end of the start-up steps, not from program start, and the
    // title's time begins at the same instant.
    s.world.autosaveClock = s.world.clock();
    f.titleStartTime = s.world.autosaveClock;
}

} // namespace

uint32_t floraSeedFor(uint32_t worldSeed)
{
    return FloraSystem::seedFor(worldSeed);
}

// Brings a requested time into the range from 0 up to but not including 1 by keeping its fraction:
// 2.25 gives 0.25 and 1 gives 0. Negative, infinite and not-a-number values give 0.3. The negated
// comparison is what catches not-a-number, for which a plain "less than 0" test would be false.
float startTimeOfDay(float time)
{
    if (!(time >= 0.0f) || !std::isfinite(time))
        return 0.3f;
    return time - std::floor(time);
}

// Starts rain and runs the weather ahead before the first frame: 60 steps of 0.3 add up to 18,
// short of the 30 given to changeTimer.
void stageRain(Weather& weather)
{
    weather.raining = true;
    weather.changeTimer = 30.0f;
    for (int i = 0; i < 60; ++i)
        weather.update(0.3f, false);
}

// Handles a start that asks only to forget a pin: 0 when it was forgotten, 1 when none was pinned
// or the pins file was not written. With a join address it returns nothing, because joinAddress
// forgets the pin itself before connecting.
std::optional<int> forgetHostPinAlone(const Args& args)
{
    if (args.forgetHostPin.empty() || !args.joinAddress.empty())
        return std::nullopt;
    const std::string& address = args.forgetHostPin;
    // Looked up first, so that an address without a pin and a failed write get different messages.
    if (account::pinnedHostKey(address).empty()) {
        std::printf("No host identity is pinned for %s; nothing was forgotten.\n", address.c_str());
        return 1;
    }
    if (!account::forgetHostPin(address)) {
        std::printf("The pinned identity of %s could not be forgotten: the pins file was not written.\n",
                    address.c_str());
        return 1;
    }
    std::printf("Forgot the pinned identity of %s; the next join there is a first join and pins what answers.\n",
                address.c_str());
    return 0;
}

// Runs the start-up steps in order. It returns nothing when the frame loop may begin, or an exit
// status as soon as the pose, the staged checks or the network step gives one; the steps after
// that are then skipped.
std::optional<int> startSession(Session& s)
{
    // A clock set beforehand is kept; otherwise GLFW's timer serves, in seconds. It must be in
    // place before the frame time, the joins and the autosave clock read it.
    if (!s.world.clock)
        s.world.clock = [] { return glfwGetTime(); };
    s.ui.input = &s.input;
    s.ui.window = s.window ? s.window->handle : nullptr;
    s.settings.effectiveRelay(s.frame.effectiveRelayHost, s.frame.effectiveRelayPort);

    s.world.worldState.storyDefault = s.world.args.story;
    s.world.worldState.startTimeOfDay = s.world.args.time; // worlds made later start there too
    s.world.worldState.savingEnabled = s.world.interactiveRun;
    wirePlay(s);
    if (auto status = startPose(s))
        return status;
    // Follows startPose, so the field of view and the hotbar preference are set after a level has
    // been applied, not before.
    applyWorkingSettings(s);
    applyAttributeOptions(s.world);
    // A negative option means that no time was asked for, so the weather keeps the time it has and
    // does not fall to the 0.3 of startTimeOfDay.
    if (s.world.args.time >= 0.0f)
        s.world.weather.timeOfDay = startTimeOfDay(s.world.args.time);
    // get() waits for the sound font to finish loading. valid() is false when there is no load to
    // wait for, and get() must not be called then.
    if (s.soundFontLoad.valid())
        s.soundFontLoad.get();
    // Read after the wait for the sound font, so a step measured from it leaves that wait out.
    s.frame.lastFrameTime = s.world.clock();

    if (s.staging.startupChecks)
        if (auto status = s.staging.startupChecks(s))
            return status;
    firstGameState(s);
    s.worldPages.anyWorld = anyWorldExists();
    chooseBootShell(s);
    if (s.staging.startScreen)
        s.staging.startScreen(s);
    ScreenRefs screens = screenRefs(s);
    stageBootStartScreen(screens);
    // A tornado also gets the rain, and before its own staging hook runs.
    if (s.world.args.rain || s.world.args.tornado)
        stageRain(s.world.weather);
    if (s.world.args.tornado && s.staging.tornado)
        s.staging.tornado(s);
    // Comes after firstGameState and the start screen, so that the state set by a host or a join,
    // such as Playing or Loading, is not overwritten by them.
    if (auto status = startNetworkSession(s))
        return status;
    // Needs the network step behind it, because the status file writer is handed the host as that
    // step left it.
    handOverToTheLoop(s);
    if (s.staging.afterNetworkStart)
        s.staging.afterNetworkStart(s);
    return std::nullopt;
}

} // namespace tevak2
