// Two game processes play together over loopback through a third, a dedicated
// host: the first places a block and walks, the second sees the block and sees
// it walk; both quit, join again and find the block. Each game renders in its
// own window of the display, on the scripted input of the play tests.
//
// Three software-rendered games cost a few CPU-minutes, so the test runs only
// when TEVAK2_PROCESS_PLAY is set (and a display is there).

#include "support/ChildProcess.h"
#include "support/Items.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "block/BlockId.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Host.h"
#include "session/view/WorldPass.h"
#include "inventory/Inventory.h"
#include "net/Client.h"
#include "net/Socket.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "render/Screenshots.h"
#include "session/world/Streaming.h"
#include "settings/Settings.h"
#include "util/Paths.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tevak2 {
namespace {

constexpr uint32_t kTwoGamesSeed = 424242;
constexpr int kTwoGamesKeyW = 87;
constexpr int kTwoGamesKeyS = 83;
constexpr int kTwoGamesKeyD = 68;
constexpr int kTwoGamesKeySpace = 32;
constexpr int kTwoGamesRejoinFrames = 300;
constexpr double kTwoGamesDeadline = 45.0; // seconds of wall time for one game run

double twoGamesClock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A port nothing holds now, for the dedicated host to take: a fixed one could
// be held by another run on the machine.
uint16_t twoGamesFreePort()
{
    net::UdpSocket probe;
    return probe.open(0, "") ? probe.localPort() : 0;
}

// This process's own saves and settings, with the given player name.
void twoGamesHome(const std::filesystem::path& root, const char* name)
{
    const std::filesystem::path home = root / name;
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    Settings settings;
    settings.playerName = name;
    settings.gameModeHints = false;
    settings.save();
}

Args twoGamesArgs()
{
    Args args;
    testsupport::usePlayWindow(args);
    args.vsync = false;
    args.mute = true;
    args.rd = 3;
    return args;
}

BlockId twoGamesBlock(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

// A joined game is in play: welcomed, playing, and a second of frames past it.
struct TwoGamesPlay {
    int pass = 0;
    int playing = -1;
    double startedAt = twoGamesClock();
    void note(Session& s)
    {
        ++pass;
        if (pass == 1) {
            s.input.device = nullptr; // the scripted source from here on
            s.frame.noticeFlag = false;
        }
        s.input.scripted.keys.fill(0);
        s.input.scripted.mouse.fill(0);
        const bool in = s.frame.gameState == GameState::Playing && s.frame.client && s.frame.client->connected();
        if (in && playing < 0) {
            playing = pass;
            s.frame.hudPanels.trailCardShown = true;
            s.frame.hudPanels.trailCardStart = -1.0;
        }
    }
    int frames() const { return playing < 0 ? -1 : pass - playing; }
    bool late() const { return twoGamesClock() - startedAt > kTwoGamesDeadline; }

};

void twoGamesSay(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::perror("two games: write");
}

// One line from a non-blocking pipe, once it has arrived whole.
std::optional<std::string> twoGamesHear(int fd, std::string& buffer)
{
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n') {
            std::string line = buffer;
            buffer.clear();
            return line;
        }
        buffer.push_back(c);
    }
    return std::nullopt;
}

std::string twoGamesHearBlocking(int fd)
{
    std::string buffer;
    const double start = twoGamesClock();
    while (twoGamesClock() - start < 2 * kTwoGamesDeadline) {
        if (std::optional<std::string> line = twoGamesHear(fd, buffer))
            return *line;
        ::usleep(20000);
    }
    return {};
}

// The walker: places dirt in front of itself (along -z), steps right past it
// and walks a second on, waits for the word to quit, then joins again and
// reports whether the dirt is still there.
int runTwoGamesWalker(const std::filesystem::path& root, uint16_t port, int toWatcher, int fromWatcher)
{
    twoGamesHome(root, "walker");
    Args args = twoGamesArgs();
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    glm::ivec3 cell{0};
    bool placed = false;
    std::string heard;
    {
        TwoGamesPlay play;
        // The walk is timed in game seconds, not frames: a faster renderer
        // must not shorten it.
        double walkFrom = -1.0;
        bool walkedSaid = false;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            play.note(s);
            if (play.late())
                s.window->setShouldClose(true);
            const int f = play.frames();
            if (f < 0)
                return;
            Player& p = s.world.player;
            if (f == 60) {
                p.mode = GameMode::Creative;
                s.world.inventory.slot(s.world.inventory.selectedHotbar()) = test::stackOf(test::item("dirt"), 8);
                p.camera.yaw = -90.0f;
                p.camera.pitch = -50.0f;
                p.syncCamera();
            }
            if (f == 70 && s.play.hit.hit) {
                cell = s.play.hit.cell + s.play.hit.normal;
                s.input.scripted.mouse[1] = 1;
            }
            if (f > 70 && !placed && twoGamesBlock(s, cell) == BlockId::Dirt) {
                placed = true;
                twoGamesSay(toWatcher, "placed " + std::to_string(cell.x) + " " + std::to_string(cell.y) + " " +
                                           std::to_string(cell.z));
                p.camera.pitch = 0.0f;
                p.syncCamera();
                walkFrom = s.world.now + 1.0;
            }
            // Clear of its own block first, then on past it, hopping up the steps round spawn: a host
            // started from the command line makes its world under a fresh seed, so the ground differs each run.
            const double t = walkFrom >= 0.0 ? s.world.now - walkFrom : -1.0;
            if (t >= 0.0 && t < 0.8)
                s.input.scripted.keys[kTwoGamesKeyD] = 1;
            if (t >= 0.8 && t < 3.2)
                s.input.scripted.keys[kTwoGamesKeyW] = 1;
            if (t >= 0.0 && t < 3.2)
                s.input.scripted.keys[kTwoGamesKeySpace] = 1;
            if (t >= 3.2 && !walkedSaid) {
                walkedSaid = true;
                twoGamesSay(toWatcher, "walked");
            }
            if (twoGamesHear(fromWatcher, heard) == std::string("quit") || (f > 200 && !placed))
                s.window->setShouldClose(true);
        };
        if (runGame(args, driver, stagedRuns()) != 0 || !placed)
            return 2;
    }
    if (twoGamesHearBlocking(fromWatcher) != "rejoin")
        return 3;
    bool found = false;
    {
        TwoGamesPlay play;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            play.note(s);
            // The block's chunk may come a little after the first frames.
            if (play.frames() >= 60 && !found) {
                found = twoGamesBlock(s, cell) == BlockId::Dirt;
                if (found || play.frames() >= kTwoGamesRejoinFrames)
                    s.window->setShouldClose(true);
            }
            if (play.late())
                s.window->setShouldClose(true);
        };
        if (runGame(args, driver, stagedRuns()) != 0)
            return 4;
    }
    twoGamesSay(toWatcher, found ? "found" : "missing");
    return 0;
}

// The watcher's first run: the block arrives, the walker moves, a picture of
// the walker in view; the second run finds the block again.
struct TwoGamesSeen {
    glm::ivec3 cell{0};
    bool placedHeard = false;
    bool blockSeen = false;
    double blockLatency = -1.0;
    bool walkerSeen = false;
    float walkerMoved = 0.0f;
    bool shot = false;
    bool foundAfterRejoin = false;
};

void watchTwoGames(Session& s, TwoGamesPlay& play, TwoGamesSeen& seen, int fromWalker, std::string& heard,
                   double& heardAt, glm::vec3& walkerStart, int& shotAt)
{
    play.note(s);
    if (play.late())
        s.window->setShouldClose(true);
    if (play.frames() < 0 || !s.frame.client)
        return;
    if (const std::optional<std::string> line = twoGamesHear(fromWalker, heard)) {
        if (line->rfind("placed ", 0) == 0 &&
            std::sscanf(line->c_str(), "placed %d %d %d", &seen.cell.x, &seen.cell.y, &seen.cell.z) == 3) {
            seen.placedHeard = true;
            heardAt = twoGamesClock();
        }
        if (*line == "walked")
            shotAt = play.frames() + 50;
    }
    if (seen.placedHeard && !seen.blockSeen && twoGamesBlock(s, seen.cell) == BlockId::Dirt) {
        seen.blockSeen = true;
        seen.blockLatency = twoGamesClock() - heardAt;
    }
    const net::Client& c = *s.frame.client;
    for (const net::PlayerState& other : c.playerStates()) {
        if (other.playerId == c.myId() || other.playerId == 0)
            continue;
        // The walk is measured from where the walker stood when it placed its block.
        if (seen.placedHeard && !seen.walkerSeen) {
            seen.walkerSeen = true;
            walkerStart = other.pos;
        }
        if (seen.walkerSeen)
            seen.walkerMoved = std::max(seen.walkerMoved, glm::distance(other.pos, walkerStart));
        if (shotAt >= 0 && play.frames() >= shotAt - 10) {
            s.world.player.camera.lookAt(other.pos + glm::vec3(0.0f, 1.0f, 0.0f));
            s.world.player.syncCamera();
        }
    }
    // Backs away along +z first, so that the block and the walker beyond it are both in view.
    if (shotAt >= 0 && play.frames() < shotAt - 10) {
        s.world.player.camera.yaw = -90.0f;
        s.world.player.camera.pitch = 0.0f;
        s.input.scripted.keys[kTwoGamesKeyS] = 1;
    }
    if (shotAt >= 0 && play.frames() == shotAt) {
        writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_watcher.png", s.window->fbWidth,
                        s.window->fbHeight);
        seen.shot = true;
        s.window->setShouldClose(true);
    }
}

TEST(TwoGameProcesses, ABlockAndAWalkReachTheOtherGameAndOutliveARejoin)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play three games at once";
    testsupport::TempHome home("two-games");
    const std::filesystem::path root = home.dir();
    // A game that ended early must fail its checks, not end this process.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    const uint16_t port = twoGamesFreePort();
    ASSERT_NE(port, 0);

    const pid_t host = ::fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        twoGamesHome(root, "host");
        Args args = twoGamesArgs();
        args.host = true;
        args.hostPort = port;
        args.dedicated = true;
        args.serverSeed = kTwoGamesSeed;
        ::_exit(runGame(args, {}, stagedRuns()));
    }
    ::sleep(2); // the host binds its port

    int toWatcher[2];
    int fromWatcher[2];
    ASSERT_EQ(::pipe(toWatcher), 0);
    ASSERT_EQ(::pipe(fromWatcher), 0);
    const pid_t walker = ::fork();
    ASSERT_GE(walker, 0);
    if (walker == 0) {
        ::close(toWatcher[0]);
        ::close(fromWatcher[1]);
        ::fcntl(fromWatcher[0], F_SETFL, O_NONBLOCK);
        ::_exit(runTwoGamesWalker(root, port, toWatcher[1], fromWatcher[0]));
    }
    ::close(toWatcher[1]);
    ::close(fromWatcher[0]);
    ::fcntl(toWatcher[0], F_SETFL, O_NONBLOCK);

    twoGamesHome(root, "watcher");
    Args args = twoGamesArgs();
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    TwoGamesSeen seen;
    {
        TwoGamesPlay play;
        std::string heard;
        double heardAt = 0.0;
        glm::vec3 walkerStart{0.0f};
        int shotAt = -1;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            watchTwoGames(s, play, seen, toWatcher[0], heard, heardAt, walkerStart, shotAt);
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    }
    twoGamesSay(fromWatcher[1], "quit");
    twoGamesSay(fromWatcher[1], "rejoin");
    {
        TwoGamesPlay play;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            play.note(s);
            if (play.frames() >= 60 && !seen.foundAfterRejoin) {
                seen.foundAfterRejoin = twoGamesBlock(s, seen.cell) == BlockId::Dirt;
                if (seen.foundAfterRejoin || play.frames() >= kTwoGamesRejoinFrames)
                    s.window->setShouldClose(true);
            }
            if (play.late())
                s.window->setShouldClose(true);
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    }
    const std::string walkerFound = twoGamesHearBlocking(toWatcher[0]);
    const std::optional<int> walkerWaited = testsupport::waitForChild(walker, std::chrono::seconds(300));
    ASSERT_TRUE(walkerWaited.has_value()) << "the child was still running after 300 s";
    const int walkerStatus = *walkerWaited;
    ::kill(host, SIGTERM);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(120));
    ASSERT_TRUE(hostWaited.has_value()) << "the child was still running after 120 s";
    const int hostStatus = *hostWaited;

    EXPECT_TRUE(WIFEXITED(walkerStatus) && WEXITSTATUS(walkerStatus) == 0) << "walker status " << walkerStatus;
    EXPECT_TRUE(WIFEXITED(hostStatus) && WEXITSTATUS(hostStatus) == 0) << "the host saves and exits on SIGTERM, status "
                                                                        << hostStatus;
    EXPECT_TRUE(seen.placedHeard) << "the walker placed its block";
    EXPECT_TRUE(seen.blockSeen) << "the watcher's world got the block";
    std::printf("two games: the block reached the watcher %.3f s after the walker saw it placed\n",
                seen.blockLatency);
    EXPECT_TRUE(seen.walkerSeen);
    EXPECT_GT(seen.walkerMoved, 1.5f) << "the watcher saw the walker walk";
    EXPECT_TRUE(seen.shot);
    EXPECT_TRUE(seen.foundAfterRejoin) << "the block is there after the watcher joins again";
    EXPECT_EQ(walkerFound, "found") << "the block is there after the walker joins again";
    ::close(toWatcher[0]);
    ::close(fromWatcher[1]);
    std::signal(SIGPIPE, oldPipeHandler);
}


// A windowed host and a guest in a second process: the host's zombie bites the
// guest, the guest in Sol mode hoists the host's cow and throws it, and the
// guest's death lays it down on the host's screen. The guest says what it felt
// over a pipe; the host measures its own world and takes a picture.
struct HostedGuestSeen {
    bool guestArrived = false;
    bool bitten = false;
    float heldRise = -1.0f;   // the cow's feet over the guest's while held
    float thrownFar = -1.0f;  // how far off the cow came down
    bool lyingDrawn = false;  // the host's renderer is given the dead guest lying
    bool shot = false;
};

// The guest: stands where the host put it, says when it is bitten, grabs and
// throws the creature the host names, dies when told.
int runHostedGuest(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost)
{
    twoGamesHome(root, "guest");
    Args args = twoGamesArgs();
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    TwoGamesPlay play;
    std::string heard;
    float watchFrom = -1.0f;
    uint32_t cow = 0;
    int grabAt = -1;
    bool quit = false;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || quit)
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        Player& p = s.world.player;
        if (const std::optional<std::string> line = twoGamesHear(fromHost, heard)) {
            if (*line == "watch")
                watchFrom = p.health;
            else if (line->rfind("grab ", 0) == 0)
                cow = static_cast<uint32_t>(std::strtoul(line->c_str() + 5, nullptr, 10)), grabAt = f + 20;
            else if (*line == "die")
                p.health = 0.0f;
            else if (*line == "quit")
                quit = true;
        }
        if (watchFrom > 0.0f && p.health < watchFrom) {
            twoGamesSay(toHost, "bitten");
            watchFrom = -1.0f;
            p.health = p.maxHealth;
        }
        if (grabAt >= 0 && f >= grabAt - 20 && f < grabAt) {
            for (const Entity& e : s.frame.client->entities)
                if (e.netId == cow)
                    p.camera.lookAt(e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f));
            p.syncCamera();
        }
        if (grabAt >= 0 && f >= grabAt && f < grabAt + 50)
            s.input.scripted.mouse[1] = 1; // held: hoisted over the head
        if (grabAt >= 0 && f >= grabAt + 40 && f < grabAt + 50) {
            p.camera.pitch = 8.0f; // up a little, over the ground
            p.syncCamera();
        }
        if (grabAt >= 0 && f == grabAt + 50) {
            twoGamesSay(toHost, "thrown");
            grabAt = -1;
        }
    };
    return runGame(args, driver, stagedRuns()) == 0 ? 0 : 2;
}

struct HostScript {
    int phase = 0;
    int since = 0; // frames in this phase
    uint8_t guest = 0;
    uint32_t cow = 0;
    std::string heard;
    void next()
    {
        ++phase;
        since = 0;
    }
};

const net::PlayerState* hostedGuest(Session& s, uint8_t id)
{
    static net::PlayerState found;
    for (const net::PlayerState& p : s.world.host->remoteStates())
        if ((id == 0 || p.playerId == id) && p.dimension == static_cast<uint8_t>(s.world.activeDim)) {
            found = p;
            return &found;
        }
    return nullptr;
}

// A flat stone pad round the guest's feet with room above it, as the host's own edits.
void padAround(Session& s, const glm::vec3& feet)
{
    Dimension& d = *currentDimension(s.world);
    const glm::ivec3 at(glm::floor(feet));
    for (int dx = -4; dx <= 4; ++dx)
        for (int dz = -8; dz <= 4; ++dz)
            for (int dy = -1; dy <= 4; ++dy) {
                const glm::ivec3 c = at + glm::ivec3(dx, dy, dz);
                const BlockId b = dy < 0 ? BlockId::Stone : BlockId::Air;
                d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
                s.world.edits.recordBlockEdit(s.world.activeDim, c, b, 0, 0);
            }
}

void hostTheGuest(Session& s, TwoGamesPlay& play, HostScript& h, HostedGuestSeen& seen, int fromGuest, int toGuest)
{
    play.note(s);
    if (play.late())
        s.window->setShouldClose(true);
    if (!s.world.host || s.frame.gameState != GameState::Playing)
        return;
    ++h.since;
    const std::optional<std::string> said = twoGamesHear(fromGuest, h.heard);
    const net::PlayerState* g = hostedGuest(s, h.guest);
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return;
    EntityManager& em = *d->entities;
    s.world.player.health = s.world.player.maxHealth; // the host only watches
    if (h.phase > 0 && g == nullptr) {
        s.window->setShouldClose(true); // the guest is gone: nothing more to see
        return;
    }
    switch (h.phase) {
    case 0: // the guest arrives and stands a while
        if (g == nullptr)
            h.since = 0;
        else if (h.since >= 180) {
            seen.guestArrived = true;
            h.guest = g->playerId;
            padAround(s, g->pos);
            s.world.player.pos = g->pos + glm::vec3(3.0f, 0.0f, 3.0f);
            h.next();
        }
        break;
    case 1: // a zombie at its side
        if (h.since == 60) {
            em.spawn(EntityType::Zombie, g->pos + glm::vec3(0.0f, 0.0f, -1.5f));
            twoGamesSay(toGuest, "watch");
        }
        if (said && *said == "bitten")
            seen.bitten = true;
        if (seen.bitten || h.since > 900) {
            for (Entity& e : em.mutableEntities())
                e.alive = e.alive && e.type != EntityType::Zombie;
            net::AdminAction sol;
            sol.kind = static_cast<uint8_t>(net::AdminActionKind::GameMode);
            sol.a = static_cast<int32_t>(GameMode::Sol);
            s.world.host->sendAdminAction(h.guest, sol);
            h.next();
        }
        break;
    case 2: // a cow before it, to hoist and throw
        if (h.since == 60) {
            Entity& cow = em.spawn(EntityType::Cow, g->pos + glm::vec3(0.0f, 0.0f, -2.2f));
            h.cow = cow.netId;
            em.flushPending();
            twoGamesSay(toGuest, "grab " + std::to_string(h.cow));
        }
        if (const Entity* cow = h.cow != 0 ? em.entityByNetId(h.cow) : nullptr) {
            if (cow->heldByPlayer)
                seen.heldRise = std::max(seen.heldRise, cow->pos.y - g->pos.y);
            if (said && *said == "thrown")
                h.since = 1000;
            if (h.since >= 1090) {
                seen.thrownFar = glm::length(glm::vec2(cow->pos.x - g->pos.x, cow->pos.z - g->pos.z));
                h.next();
            }
        }
        if (h.since > 900 && h.since < 1000)
            h.next();
        break;
    case 3: // nothing between the host and the guest, standing, in a picture
        for (Entity& e : em.mutableEntities())
            e.alive = false;
        s.world.player.pos = g->pos + glm::vec3(2.5f, 0.0f, 2.5f);
        s.world.player.camera.lookAt(g->pos + glm::vec3(0.0f, 0.6f, 0.0f));
        s.world.player.syncCamera();
        if (h.since == 40) {
            writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_standing_guest.png", s.window->fbWidth,
                            s.window->fbHeight);
            twoGamesSay(toGuest, "die");
            h.next();
        }
        break;
    case 4: { // its death, on the host's screen
        const net::RemotePlayer* drawn = nullptr;
        for (const net::RemotePlayer& r : s.world.host->players)
            if (r.id == h.guest)
                drawn = &r;
        if (drawn != nullptr && !(drawn->health > 0.0f)) {
            const std::optional<SolPose> pose = remotePlayerPose(*drawn);
            seen.lyingDrawn = pose && pose->bodyRollDeg == 90.0f;
            for (Entity& e : em.mutableEntities())
                e.alive = false;
            if (h.since >= 60 && !seen.shot) {
                writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_dead_guest.png", s.window->fbWidth,
                                s.window->fbHeight);
                seen.shot = true;
                twoGamesSay(toGuest, "quit");
                s.window->setShouldClose(true);
            }
        } else {
            h.since = 0;
        }
        if (play.frames() > 5000)
            s.window->setShouldClose(true);
        break;
    }
    default: break;
    }
}

TEST(TwoGameProcesses, TheHostsWorldBitesCarriesAndLaysDownAGuest)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    testsupport::TempHome home("hosted-guest");
    const std::filesystem::path root = home.dir();
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    const uint16_t port = twoGamesFreePort();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t guest = ::fork();
    ASSERT_GE(guest, 0);
    if (guest == 0) {
        ::close(toHost[0]);
        ::close(toGuest[1]);
        ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
        ::sleep(3); // the host binds its port and opens its world
        ::_exit(runHostedGuest(root, port, toHost[1], toGuest[0]));
    }
    ::close(toHost[1]);
    ::close(toGuest[0]);
    ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);

    twoGamesHome(root, "host");
    Args args = twoGamesArgs();
    args.host = true;
    args.hostPort = port;
    args.serverSeed = kTwoGamesSeed;
    HostedGuestSeen seen;
    {
        TwoGamesPlay play;
        play.startedAt = twoGamesClock() + 30.0; // the guest's deadline counts too
        HostScript script;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) { hostTheGuest(s, play, script, seen, toHost[0], toGuest[1]); };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    }
    twoGamesSay(toGuest[1], "quit");
    const std::optional<int> guestWaited = testsupport::waitForChild(guest, std::chrono::seconds(120));
    ASSERT_TRUE(guestWaited.has_value()) << "the guest was still running after 120 s";
    EXPECT_TRUE(WIFEXITED(*guestWaited) && WEXITSTATUS(*guestWaited) == 0) << "guest status " << *guestWaited;
    EXPECT_TRUE(seen.guestArrived);
    EXPECT_TRUE(seen.bitten) << "the host's zombie bit the guest";
    EXPECT_GT(seen.heldRise, 1.5f) << "the host held the cow over the guest's head";
    EXPECT_GT(seen.thrownFar, 5.0f) << "the guest's throw carried it off";
    EXPECT_TRUE(seen.lyingDrawn) << "the host draws the dead guest lying";
    EXPECT_TRUE(seen.shot);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    std::signal(SIGPIPE, oldPipeHandler);
}

} // namespace
} // namespace tevak2
