// Two game processes play together over loopback through a third, a dedicated
// host: the first places a block and walks, the second sees the block and sees
// it walk; both quit, join again and find the block, and the first has every
// stack it carried and stands where it left. Each game renders in its
// own window of the display, on the scripted input of the play tests.
//
// Three software-rendered games cost a few CPU-minutes, so the test runs only
// when TEVAK2_PROCESS_PLAY is set (and a display is there).

#include "support/ChildProcess.h"
#include "support/GameProcesses.h"
#include "support/InfernoLedge.h"
#include "support/Items.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "session/view/WorldPass.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/RegionManager.h"
#include "world/dynamics/Weather.h"
#include "server/GuestTravel.h"
#include "server/PlayerTravel.h"
#include "server/DimensionTable.h"
#include "world/structures/ScatlingLandmarks.h"
#include "server/DimensionTravel.h"
#include "session/state/HudState.h"
#include "session/hud/HudPanels.h"
#include "entity/MobData.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "game/progression/ArkProgression.h"
#include "inventory/Inventory.h"
#include "net/Account.h"
#include "net/Client.h"
#include "net/Socket.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/PlayWiring.h"
#include "session/play/ChatInput.h"
#include "session/play/PlayRefs.h"
#include "net/Host.h"
#include "render/Screenshots.h"
#include "session/netplay/EditPath.h"
#include "session/world/Streaming.h"
#include "settings/Settings.h"
#include "util/Paths.h"
#include "staging/StagedRuns.h"
#include "support/HudPointer.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/ScreenRefs.h"
#include "session/run/ScreenWiring.h"
#include "ui/Menus.h"
#include "server/TravelStatus.h"
#include "ui/Chat.h"
#include "util/KeyCodes.h"
#include "world/crucible/CrucibleChambers.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <functional>
#include <sstream>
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
// The block the walker places: one nothing in the world turns into another
// (grass spreads onto dirt), so that what comes back is what was placed.
constexpr BlockId kTwoGamesPlaced = BlockId::Cobblestone;
// Seconds of wall time for one game run. A deadline bounds only a run that
// fails, so they leave room for a slow machine running other tests beside.
constexpr double kTwoGamesDeadline = 120.0;

// A port nothing holds now, for the dedicated host to take: a fixed one could
// be held by another run on the machine.
uint16_t twoGamesFreePort()
{
    net::UdpSocket probe;
    return probe.open(0, "") ? probe.localPort() : 0;
}

// A game that hosts its world on the port, in a window of its own.
Args twoGamesHostArgs(uint16_t port)
{
    Args args = testsupport::playWindowArgs(3);
    args.host = true;
    args.hostPort = port;
    return args;
}

// A game that joins the host on the port over loopback.
Args twoGamesJoinArgs(uint16_t port)
{
    Args args = testsupport::playWindowArgs(3);
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    return args;
}

// The walker's own account, so that the host knows it again when it comes back.
void twoGamesAccount()
{
    account::Identity id;
    if (!id.create())
        std::fprintf(stderr, "two games: the walker's account was not saved\n");
}

// Stacks in every part of the inventory, the hand on slot 6.
void twoGamesStock(Inventory& inv)
{
    inv.selected = 6;
    inv.slot(4) = test::stackOf(test::item("torch"), 5);
    inv.slot(Inventory::ARMOR_BASE) = test::stackOf(test::item("iron_helmet"), 1);
    inv.offhand() = test::stackOf(test::item("bread"), 3);
    inv.addToStorage(test::stackOf(test::item("cobblestone"), 17));
}

// Everything the player carries, slot by slot, and the slot in hand.
std::string twoGamesCarried(const Inventory& inv)
{
    std::string text = "hand " + std::to_string(inv.selectedHotbar());
    const auto add = [&text](const char* where, int i, const ItemStack& st) {
        if (!st.empty())
            text += std::string("; ") + where + " " + std::to_string(i) + ": " + ItemRegistry::resourceId(st.id) +
                    " x" + std::to_string(st.count);
    };
    for (int i = 0; i < Inventory::kSlotCount; ++i)
        add("slot", i, inv.slot(i));
    for (size_t i = 0; i < inv.storage().size(); ++i)
        add("storage", static_cast<int>(i), inv.storage()[i]);
    return text;
}

BlockId twoGamesBlock(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

// Where a block placed at the aimed face goes: in front of the face, a plant
// aimed at included.
glm::ivec3 twoGamesPlacedCell(Session& s)
{
    return s.play.hit.cell + s.play.hit.normal;
}

// A joined game is in play: welcomed, playing, and a second of frames past it.
struct TwoGamesPlay {
    int pass = 0;
    int playing = -1;
    double startedAt = testsupport::processClock();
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
    bool late() const { return testsupport::processClock() - startedAt > kTwoGamesDeadline; }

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

// One line, waiting for it; what came when the other game has closed its end
// (it has ended: nothing more comes) or the time is up.
std::string twoGamesHearBlocking(int fd)
{
    std::string buffer;
    const double start = testsupport::processClock();
    while (testsupport::processClock() - start < 2 * kTwoGamesDeadline) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n == 1 && c == '\n')
            return buffer;
        if (n == 1)
            buffer.push_back(c);
        else if (n == 0)
            return buffer;
        else
            ::usleep(20000);
    }
    return {};
}

// Several software-rendered games cost minutes of CPU: only when asked, and with a display.
bool twoGamesWanted()
{
    return std::getenv("TEVAK2_PROCESS_PLAY") != nullptr && std::getenv("DISPLAY") != nullptr;
}

// A child's wait status: it exited, with status 0.
bool twoGamesExitedCleanly(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One test's games: a scratch HOME that holds each game's own folder, a free
// port for the host, and SIGPIPE ignored, so that a game that ended early
// makes the checks fail rather than ending this process.
class TwoGamesRig {
public:
    explicit TwoGamesRig(const char* name)
        : home_(name), oldPipeHandler_(std::signal(SIGPIPE, SIG_IGN)), port_(twoGamesFreePort())
    {
    }
    ~TwoGamesRig() { std::signal(SIGPIPE, oldPipeHandler_); }
    TwoGamesRig(const TwoGamesRig&) = delete;
    TwoGamesRig& operator=(const TwoGamesRig&) = delete;

    const std::filesystem::path& root() const { return home_.dir(); }
    uint16_t port() const { return port_; }
    std::filesystem::path hostLog() const { return root() / "host.log"; }
    std::string hostLogText() const { return testsupport::fileText(hostLog()); }

    // A game in a process of its own, its log written to `log` when one is
    // named; the process exits with what `game` returns. -1 when no process
    // could be made.
    pid_t forkGame(const std::function<int()>& game, const std::filesystem::path& log = {}) const
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        if (!log.empty()) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
                ::dup2(fd, 2);
        }
        ::_exit(game());
    }

    // Until the host's log says it hosts its world (it made the world and bound
    // its port, however slowly the machine runs), at most `tenths` tenths of a
    // second; then `settle` seconds more.
    void awaitHosting(int tenths, unsigned settle) const
    {
        for (int i = 0; i < tenths && hostLogText().find("hosting world") == std::string::npos; ++i)
            ::usleep(100000);
        ::sleep(settle);
    }

private:
    testsupport::TempHome home_;
    void (*oldPipeHandler_)(int);
    uint16_t port_;
};

// The walker, with an account and stacks in every part of its inventory:
// places a block in front of itself (along -z), steps right past it and walks a
// second on, waits for the word to quit, then joins again and reports whether
// the block is still there, whether it carries what it left with and how far
// from where it left it stands.
int runTwoGamesWalker(const std::filesystem::path& root, uint16_t port, int toWatcher, int fromWatcher)
{
    testsupport::playerHome(root, "walker");
    twoGamesAccount();
    std::string carried;
    glm::vec3 left{0.0f};
    Args args = twoGamesJoinArgs(port);
    glm::ivec3 cell{0};
    bool placed = false;
    std::string heard;
    {
        TwoGamesPlay play;
        // The walk is timed in game seconds, not frames: a faster renderer
        // must not shorten it.
        double walkFrom = -1.0;
        bool walkedSaid = false;
        bool stocked = false;
        int stockedAt = 0;
        double playingSince = -1.0;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            play.note(s);
            if (play.late())
                s.window->setShouldClose(true);
            const int f = play.frames();
            if (f < 0)
                return;
            if (playingSince < 0.0)
                playingSince = testsupport::processClock();
            Player& p = s.world.player;
            // The block it places is one the host handed it: a Survival pack holds only what the
            // host saw it get. Into the hand once picked up, as the player moves it on its screen.
            Inventory& inv = s.world.inventory;
            if (f >= 60 && !stocked && inv.count(test::item("cobblestone")) >= 8) {
                inv.remove(test::item("cobblestone"), 8);
                twoGamesStock(inv);
                inv.slot(inv.selectedHotbar()) = test::stackOf(test::item("cobblestone"), 8);
                p.camera.yaw = -90.0f;
                p.camera.pitch = -50.0f;
                p.syncCamera();
                stocked = true;
                stockedAt = f;
            }
            if (stocked && f == stockedAt + 10 && s.play.hit.hit) {
                cell = twoGamesPlacedCell(s);
                s.input.scripted.mouse[1] = 1;
            }
            if (stocked && f > stockedAt + 10 && !placed && twoGamesBlock(s, cell) == kTwoGamesPlaced) {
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
            // A minute of the wall clock for the stones and the placing: a loaded machine
            // slows the host's drop, not the walker's frames.
            if (twoGamesHear(fromWatcher, heard) == std::string("quit") ||
                (!placed && testsupport::processClock() - playingSince > 60.0)) {
                if (!placed)
                    std::fprintf(stderr,
                                 "two games: the walker gives up: %d stones, stocked %d, aimed %d at (%d %d %d), "
                                 "stands at (%.2f %.2f %.2f) %s\n",
                                 inv.count(test::item("cobblestone")), stocked ? 1 : 0, s.play.hit.hit ? 1 : 0,
                                 s.play.hit.cell.x, s.play.hit.cell.y, s.play.hit.cell.z, p.pos.x, p.pos.y, p.pos.z,
                                 p.onGround ? "on the ground" : "in the air");
                s.window->setShouldClose(true);
                carried = twoGamesCarried(s.world.inventory);
                left = p.pos;
            }
        };
        if (runGame(args, driver, stagedRuns()) != 0 || !placed)
            return 2;
    }
    if (twoGamesHearBlocking(fromWatcher) != "rejoin")
        return 3;
    bool found = false;
    BlockId there = BlockId::Air;
    std::string carriedBack;
    float stoodFrom = -1.0f;
    {
        TwoGamesPlay play;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            play.note(s);
            if (play.frames() == 60) {
                carriedBack = twoGamesCarried(s.world.inventory);
                stoodFrom = glm::distance(s.world.player.pos, left);
            }
            // The block's chunk may come a little after the first frames.
            if (play.frames() >= 60 && !found) {
                there = twoGamesBlock(s, cell);
                found = there == kTwoGamesPlaced;
                if (found || play.frames() >= kTwoGamesRejoinFrames)
                    s.window->setShouldClose(true);
            }
            if (play.late())
                s.window->setShouldClose(true);
        };
        if (runGame(args, driver, stagedRuns()) != 0)
            return 4;
    }
    twoGamesSay(toWatcher, found ? "found" : "missing: block " + std::to_string(static_cast<int>(there)) + " there");
    twoGamesSay(toWatcher, carriedBack == carried ? "carried" : "carried before: " + carried + " / now: " + carriedBack);
    twoGamesSay(toWatcher, "stood " + std::to_string(stoodFrom) + " from where it left");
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
            heardAt = testsupport::processClock();
        }
        if (*line == "walked")
            shotAt = play.frames() + 50;
    }
    if (seen.placedHeard && !seen.blockSeen && twoGamesBlock(s, seen.cell) == kTwoGamesPlaced) {
        seen.blockSeen = true;
        seen.blockLatency = testsupport::processClock() - heardAt;
    }
    const net::Client& c = *s.frame.client;
    for (const net::PlayerState& other : c.players()) {
        if (other.id == c.myId() || other.id == 0)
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

// The host's side of the walk: the walker's stones, handed to it once a second
// after it is first seen, as the host hands over a pickup. Not dropped at its
// feet: the watcher stands a block away, and takes a drop there whenever the
// host happens to look at the watcher's pickups first.
LoopDriver twoGamesWalkersStones()
{
    LoopDriver driver;
    auto seenAt = std::make_shared<double>(-1.0);
    auto dropped = std::make_shared<bool>(false);
    driver.afterFrame = [seenAt, dropped](Session& s) {
        if (*dropped || !s.world.host || currentDimension(s.world) == nullptr)
            return;
        uint8_t walker = 0;
        for (const net::PlayerProfile& p : s.world.host->profiles())
            walker = p.name == "walker" ? p.id : walker;
        for (const net::PlayerState& g : s.world.host->clientStates()) {
            if (walker == 0 || g.id != walker)
                continue;
            if (*seenAt < 0.0)
                *seenAt = s.world.now;
            if (s.world.now - *seenAt < 1.0)
                continue;
            s.world.host->sendStackGrant(walker, ItemStack(itemOfBlock(kTwoGamesPlaced), 8));
            *dropped = true;
        }
    };
    return driver;
}

TEST(TwoGameProcesses, ABlockAndAWalkReachTheOtherGameAndOutliveARejoin)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play three games at once";
    TwoGamesRig rig("two-games");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);

    const pid_t host = rig.forkGame(
        [&] {
            testsupport::playerHome(root, "host");
            Args args = twoGamesHostArgs(port);
            args.dedicated = true;
            // The world is made under the test's own seed, so that every run plays on the same ground.
            args.serverWorld = paths::worldDir("two-games");
            args.serverSeed = kTwoGamesSeed;
            return runGame(args, twoGamesWalkersStones(), stagedRuns());
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::sleep(2); // the host binds its port

    int toWatcher[2];
    int fromWatcher[2];
    ASSERT_EQ(::pipe(toWatcher), 0);
    ASSERT_EQ(::pipe(fromWatcher), 0);
    const pid_t walker = rig.forkGame([&] {
        ::close(toWatcher[0]);
        ::close(fromWatcher[1]);
        ::fcntl(fromWatcher[0], F_SETFL, O_NONBLOCK);
        return runTwoGamesWalker(root, port, toWatcher[1], fromWatcher[0]);
    });
    ASSERT_GE(walker, 0);
    ::close(toWatcher[1]);
    ::close(fromWatcher[0]);
    ::fcntl(toWatcher[0], F_SETFL, O_NONBLOCK);

    testsupport::playerHome(root, "watcher");
    Args args = twoGamesJoinArgs(port);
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
                seen.foundAfterRejoin = twoGamesBlock(s, seen.cell) == kTwoGamesPlaced;
                if (seen.foundAfterRejoin || play.frames() >= kTwoGamesRejoinFrames)
                    s.window->setShouldClose(true);
            }
            if (play.late())
                s.window->setShouldClose(true);
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    }
    const std::string walkerFound = twoGamesHearBlocking(toWatcher[0]);
    const std::string walkerCarried = twoGamesHearBlocking(toWatcher[0]);
    const std::string walkerStood = twoGamesHearBlocking(toWatcher[0]);
    const std::optional<int> walkerWaited = testsupport::waitForChild(walker, std::chrono::seconds(700));
    ASSERT_TRUE(walkerWaited.has_value()) << "the child was still running after 300 s";
    const int walkerStatus = *walkerWaited;
    ::kill(host, SIGTERM);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the child was still running after 120 s";
    const int hostStatus = *hostWaited;

    EXPECT_TRUE(twoGamesExitedCleanly(walkerStatus)) << "walker status " << walkerStatus << "\n"
                                                     << rig.hostLogText();
    EXPECT_TRUE(twoGamesExitedCleanly(hostStatus)) << "the host saves and exits on SIGTERM, status " << hostStatus;
    EXPECT_TRUE(seen.placedHeard) << "the walker placed its block";
    EXPECT_TRUE(seen.blockSeen) << "the watcher's world got the block";
    std::printf("two games: the block reached the watcher %.3f s after the walker saw it placed\n",
                seen.blockLatency);
    EXPECT_TRUE(seen.walkerSeen);
    EXPECT_GT(seen.walkerMoved, 1.5f) << "the watcher saw the walker walk";
    EXPECT_TRUE(seen.shot);
    EXPECT_TRUE(seen.foundAfterRejoin) << "the block is there after the watcher joins again";
    EXPECT_EQ(walkerFound, "found") << "the block is there after the walker joins again";
    EXPECT_EQ(walkerCarried, "carried") << "the walker has every stack it left with when it joins again";
    float stood = -1.0f;
    EXPECT_EQ(std::sscanf(walkerStood.c_str(), "stood %f", &stood), 1) << walkerStood;
    EXPECT_TRUE(stood >= 0.0f && stood < 1.0f) << "the walker stands where it left, not where the host put joiners: "
                                               << walkerStood;
    // Each game agrees with the host on where it stands: where the host put it when it joined, and where it went.
    const std::string log = rig.hostLogText();
    EXPECT_EQ(log.find("set back"), std::string::npos) << log;
    ::close(toWatcher[0]);
    ::close(fromWatcher[1]);
}


// The host teleports a guest into the ground below it, as its player types
// "/tp walker x y z" into the chat: the guest is set down on the ground, as
// the host's own player would be, and walks off with no set-back, on the
// guest's screen and on the host's.
struct TwoGamesTeleport {
    bool sent = false;
    double sentAt = -1.0;
    glm::vec3 target{0.0f};
    std::optional<glm::vec3> landed;
    float moved = 0.0f;
};

// A cell under the guest's feet with solid ground above it too: into the ground.
std::optional<glm::vec3> twoGamesGroundBelow(Session& s, const glm::vec3& feet)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return std::nullopt;
    const int x = static_cast<int>(std::floor(feet.x)), z = static_cast<int>(std::floor(feet.z));
    for (int y = static_cast<int>(std::floor(feet.y)) - 2; y > static_cast<int>(feet.y) - 12; --y)
        if (d->world.isSolid(x, y, z) && d->world.isSolid(x, y + 1, z) && d->world.isSolid(x, y + 2, z))
            return glm::vec3(x + 0.5f, static_cast<float>(y), z + 0.5f);
    return std::nullopt;
}

// The host's side: once the guest has stood a few seconds, the "/tp" into
// the ground below it; then where the host holds it while it walks.
void hostTeleportsTheGuest(Session& s, TwoGamesTeleport& tp, double& guestSince, int toWalker)
{
    if (s.frame.gameState != GameState::Playing || !s.world.host)
        return;
    const std::vector<net::PlayerState> guests = s.world.host->clientStates();
    if (guests.empty()) {
        guestSince = -1.0;
        return;
    }
    const net::PlayerState& g = guests.front();
    if (guestSince < 0.0)
        guestSince = s.world.now;
    if (!tp.sent && s.world.now - guestSince > 6.0) {
        const std::optional<glm::vec3> into = twoGamesGroundBelow(s, g.pos);
        if (!into)
            return;
        tp.sent = true;
        tp.sentAt = s.world.now;
        tp.target = *into;
        std::fprintf(stderr, "two games: teleport sent\n");
        char line[96];
        std::snprintf(line, sizeof line, "/tp walker %.1f %.1f %.1f", into->x, into->y, into->z);
        PlayRefs play = playRefs(s);
        submitChatLine(play, line);
        twoGamesSay(toWalker, "teleported");
        return;
    }
    if (!tp.sent)
        return;
    if (!tp.landed && s.world.now - tp.sentAt > 1.0)
        tp.landed = g.pos;
    if (tp.landed)
        tp.moved = std::max(tp.moved, glm::distance(glm::vec2(g.pos.x, g.pos.z), glm::vec2(tp.landed->x, tp.landed->z)));
}

// The way along which the ground beside the player is open for three blocks
// (feet and head, a step up allowed, though not onto a fence or furniture, which
// a hop does not clear): a house or a tree in front is no fault of the host's.
float twoGamesOpenYaw(Session& s)
{
    const Dimension* d = currentDimension(s.world);
    const glm::vec3 p = s.world.player.pos;
    int best = -1;
    float bestYaw = s.world.player.camera.yaw;
    for (const float yaw : {0.0f, 90.0f, 180.0f, -90.0f, 45.0f, 135.0f, -135.0f, -45.0f}) {
        const glm::vec3 dir(std::cos(glm::radians(yaw)), 0.0f, std::sin(glm::radians(yaw)));
        int open = 0;
        for (int k = 1; k <= 3 && d != nullptr; ++k) {
            const glm::vec3 at = p + dir * static_cast<float>(k);
            const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y)),
                      z = static_cast<int>(std::floor(at.z));
            const BlockDef& feet = BlockRegistry::get(d->world.getBlock(x, y, z));
            const bool step = !feet.solid || feet.shape == BlockShape::Cube || feet.shape == BlockShape::Slab ||
                              feet.shape == BlockShape::Stairs;
            if (!step || d->world.isSolid(x, y + 1, z) || d->world.isSolid(x, y + 2, z))
                break;
            ++open;
        }
        if (open > best) {
            best = open;
            bestYaw = yaw;
        }
    }
    return bestYaw;
}

// The guest's side: stands until told, then a second on walks and hops forward
// for two; says how far it got on its own screen.
int runTwoGamesTeleportee(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost)
{
    testsupport::playerHome(root, "walker");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    double walkFrom = -1.0;
    glm::vec3 start{0.0f};
    bool started = false;
    float walked = -1.0f;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late())
            s.window->setShouldClose(true);
        if (play.frames() < 0)
            return;
        const std::optional<std::string> line = twoGamesHear(fromHost, heard);
        if (line == std::string("teleported"))
            walkFrom = s.world.now + 2.0;
        if (line == std::string("quit"))
            s.window->setShouldClose(true);
        const double t = walkFrom >= 0.0 ? s.world.now - walkFrom : -1.0;
        // The first frame of the walk, however long the frames take on a loaded machine.
        if (t >= 0.0 && !started) {
            started = true;
            start = s.world.player.pos;
            s.world.player.camera.yaw = twoGamesOpenYaw(s);
            s.world.player.camera.pitch = 0.0f;
            s.world.player.syncCamera();
        }
        if (t >= 0.0 && t < 2.0) {
            s.input.scripted.keys[kTwoGamesKeyW] = 1;
            s.input.scripted.keys[kTwoGamesKeySpace] = 1;
        }
        if (t >= 2.5 && walked < 0.0) {
            walked = glm::distance(glm::vec2(s.world.player.pos.x, s.world.player.pos.z), glm::vec2(start.x, start.z));
            // What held it, when it did not get far: the number comes first, the host reads it.
            const glm::vec3 at = s.world.player.pos;
            const BlockId feet = twoGamesBlock(s, glm::ivec3(glm::floor(at)));
            twoGamesSay(toHost, "walked " + std::to_string(walked) + " from " + std::to_string(start.x) + " " +
                                    std::to_string(start.y) + " " + std::to_string(start.z) + ", at y " +
                                    std::to_string(at.y) + " in " + BlockRegistry::get(feet).name +
                                    (s.world.player.onGround ? ", on ground" : ", off ground") +
                                    (worldInputRuns(s) ? "" : ", its world input held"));
            writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_teleported.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
    };
    return runGame(args, driver, stagedRuns()) == 0 && walked >= 0.0f ? 0 : 2;
}

// The host, in a window of its own: teleports the guest, hears how far it
// walked on its own screen, and exits 0 when it held the guest landed and
// walking off too.
int runTeleportingHost(const std::filesystem::path& root, uint16_t port, int toWalker, int fromWalker)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    TwoGamesTeleport tp;
    double guestSince = -1.0;
    std::string heard;
    std::string walkedLine;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        s.input.device = nullptr;
        s.input.scripted.keys.fill(0);
        hostTeleportsTheGuest(s, tp, guestSince, toWalker);
        if (const std::optional<std::string> line = twoGamesHear(fromWalker, heard))
            walkedLine = *line;
        const bool done = !walkedLine.empty() && tp.landed && s.world.now - tp.sentAt > 6.0;
        if (done || testsupport::processClock() - startedAt > 2 * kTwoGamesDeadline)
            s.window->setShouldClose(true);
    };
    const int status = runGame(args, driver, stagedRuns());
    twoGamesSay(toWalker, "quit");
    std::fprintf(stderr, "two games: target %.1f %.1f %.1f landed %.1f %.1f %.1f moved %.2f; guest says %s\n",
                 tp.target.x, tp.target.y, tp.target.z, tp.landed ? tp.landed->x : 0.0f,
                 tp.landed ? tp.landed->y : 0.0f, tp.landed ? tp.landed->z : 0.0f, tp.moved, walkedLine.c_str());
    const bool walked = walkedLine.rfind("walked ", 0) == 0 && std::stof(walkedLine.substr(7)) > 1.0f;
    return status == 0 && tp.landed && tp.moved > 1.0f && walked ? 0 : 3;
}

TEST(TwoGameProcesses, AGuestTheHostTeleportsIntoTheGroundIsSetDownOnItAndWalksOff)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-tp");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toWalker[2];
    int toHost[2];
    ASSERT_EQ(::pipe(toWalker), 0);
    ASSERT_EQ(::pipe(toHost), 0);

    // The host plays in a window of its own; its log goes to a file the test reads.
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toWalker[0]);
            ::close(toHost[1]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runTeleportingHost(root, port, toWalker[1], toHost[0]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    rig.awaitHosting(900, 1);

    const pid_t walker = rig.forkGame([&] {
        ::close(toWalker[1]);
        ::close(toHost[0]);
        ::fcntl(toWalker[0], F_SETFL, O_NONBLOCK);
        return runTwoGamesTeleportee(root, port, toHost[1], toWalker[0]);
    });
    ASSERT_GE(walker, 0);
    ::close(toWalker[0]);
    ::close(toWalker[1]);
    ::close(toHost[0]);
    ::close(toHost[1]);
    const std::optional<int> walkerWaited = testsupport::waitForChild(walker, std::chrono::seconds(700));
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(700));
    ASSERT_TRUE(walkerWaited.has_value() && hostWaited.has_value()) << "a game was still running after 300 s";
    const std::string log = rig.hostLogText();
    const size_t sent = log.find("two games: teleport sent");
    ASSERT_NE(sent, std::string::npos) << "the host never teleported the guest\n" << log;
    const size_t summary = log.find("two games: target");
    if (summary != std::string::npos)
        std::printf("%s", log.substr(summary, log.find('\n', summary) - summary + 1).c_str());
    EXPECT_EQ(log.find("set back", sent), std::string::npos) << "no set-back after the teleport\n" << log.substr(sent);
    EXPECT_TRUE(twoGamesExitedCleanly(*walkerWaited)) << "guest status " << *walkerWaited;
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited))
        << "the host set the guest down and saw it walk off, status " << *hostWaited << "\n" << log.substr(sent);
}


// A guest types a /fill over ground forty chunks from anyone, which no
// generator has made: the host keeps it, and its save on quitting stores every
// filled cell laid over that ground.
struct TwoGamesFarFill {
    glm::ivec3 lo{0}, hi{0};
    int typedAt = -1;
    bool replied = false;
};

void fillFarAway(Session& s, TwoGamesPlay& play, TwoGamesFarFill& fill)
{
    play.note(s);
    const int f = play.frames();
    if (play.late())
        s.window->setShouldClose(true);
    if (f < 120)
        return;
    if (fill.typedAt < 0) {
        const glm::ivec3 at = glm::ivec3(glm::floor(s.world.player.pos)) + glm::ivec3(640, 0, 0);
        fill.lo = {(at.x & ~15) + 4, 58, (at.z & ~15) + 4};
        fill.hi = fill.lo + glm::ivec3(2, 14, 1);
        fill.typedAt = f;
    }
    if (f == fill.typedAt)
        s.input.scripted.keys[84] = 1; // T: the chat
    if (f == fill.typedAt + 2) {
        const std::string line = "/fill " + std::to_string(fill.lo.x) + " " + std::to_string(fill.lo.y) + " " +
                                 std::to_string(fill.lo.z) + " " + std::to_string(fill.hi.x) + " " +
                                 std::to_string(fill.hi.y) + " " + std::to_string(fill.hi.z) + " glass";
        for (char c : line)
            s.input.onChar(static_cast<unsigned>(c));
    }
    if (f == fill.typedAt + 3)
        s.input.onKey(257, 1, 0); // Enter
    if (f > fill.typedAt + 3 && !fill.replied) {
        const std::vector<std::string> said = s.chat.transcript();
        fill.replied = std::any_of(said.begin(), said.end(),
                                   [](const std::string& t) { return t.find("Filled 90 blocks") != std::string::npos; });
    }
    if ((fill.replied && f > fill.typedAt + 30) || f > fill.typedAt + 600) {
        for (const std::string& t : s.chat.transcript())
            std::fprintf(stderr, "two games: the guest's chat: %s\n", t.c_str());
        s.window->setShouldClose(true);
    }
}

// A host whose player stands by in its own window until it is told "quit" on
// `fromTest` (when that is a pipe, else -1) or `limit` seconds have passed.
int runStandingHost(const Args& args, int fromTest, double limit)
{
    std::string heard;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        s.input.device = nullptr;
        s.input.scripted.keys.fill(0);
        s.input.scripted.mouse.fill(0);
        const std::optional<std::string> line = fromTest >= 0 ? twoGamesHear(fromTest, heard) : std::nullopt;
        // A command line the test hands it is typed into the host's chat.
        if (line && line->rfind('/', 0) == 0 && s.frame.gameState == GameState::Playing) {
            PlayRefs refs = playRefs(s);
            submitChatLine(refs, *line);
        }
        if ((line && *line == "quit") || testsupport::processClock() - startedAt > limit)
            s.window->setShouldClose(true);
    };
    return runGame(args, driver, stagedRuns());
}

TEST(TwoGameProcesses, AGuestsFillOverGroundNotMadeYetIsInTheHostsSave)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-fill");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    ASSERT_EQ(::pipe(toHost), 0);
    const std::string worldFolder = (root / "fill-world").string();

    // A host in a window of its own (a public one runs no guest's /fill), quitting when told.
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            testsupport::playerHome(root, "host");
            Args args = twoGamesHostArgs(port);
            args.serverWorld = worldFolder;
            args.serverSeed = kTwoGamesSeed;
            return runStandingHost(args, toHost[0], 2 * kTwoGamesDeadline);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    rig.awaitHosting(900, 1);

    testsupport::playerHome(root, "guest");
    Args args = twoGamesJoinArgs(port);
    TwoGamesFarFill fill;
    {
        TwoGamesPlay play;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) { fillFarAway(s, play, fill); };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    }
    twoGamesSay(toHost[1], "quit");
    ::close(toHost[1]);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited)) << "host status " << *hostWaited;
    EXPECT_NE(rig.hostLogText().find("world saved to " + worldFolder), std::string::npos)
        << "the host saved on quitting\n" << rig.hostLogText();
    ASSERT_TRUE(fill.replied) << "the host never said the fill was done\n" << rig.hostLogText();

    RegionManager regions(dimDir(worldFolder, DimId::Overworld));
    Chunk far(ChunkPos{fill.lo.x >> 4, fill.lo.z >> 4});
    ASSERT_TRUE(regions.loadChunk(far.pos(), far)) << "the filled chunk is not in the host's save";
    int glass = 0;
    for (int y = fill.lo.y; y <= fill.hi.y; ++y)
        for (int z = fill.lo.z; z <= fill.hi.z; ++z)
            for (int x = fill.lo.x; x <= fill.hi.x; ++x)
                glass += far.getBlock(x & 15, y, z & 15) == BlockId::Glass ? 1 : 0;
    EXPECT_EQ(glass, 90) << "filled cells in the host's save";
    EXPECT_EQ(far.getBlock(fill.lo.x & 15, 0, fill.lo.z & 15), BlockId::Bedrock) << "laid over the ground";
}


// An honest Survival guest's play on a host in a window of its own: it pillars up five
// blocks by jumping and placing below itself, glides down off the top with a
// glider in its offhand, digs the block it pillared from and runs and hops
// about. The host's log holds no refusal and no set-back of it.
struct TwoGamesHonestPlay {
    int placed = 0;
    float top = 0.0f;
    bool glided = false;
    float slowestFall = 0.0f;
    int phase = 0;
    double phaseAt = 0.0;
    glm::vec3 base{0.0f};
    // How much the host had logged when the play began: the join before it is no part of it.
    size_t logFrom = 0;
    std::filesystem::path hostLog;
    int toHost = -1;   // the host's command lines
    bool asked = false; // for the dirt and the glider, which the host gives
    bool stocked = false;
    int movedOn = 0; // pillars left when a body came into their column
    glm::vec3 endedAt{0.0f};
    bool endedOnGround = false;
    int jumps = 0, pillarFrames = 0, dirtLeft = -1;
    bool wasOnGround = true;
};

// Nothing solid in the cells over the player's head, and no other player or
// creature in them (a joined game places no block into another body): room to
// pillar.
bool twoGamesOpenAbove(Session& s)
{
    const Dimension* d = currentDimension(s.world);
    const glm::vec3 p = s.world.player.pos;
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
              z = static_cast<int>(std::floor(p.z));
    for (int k = 0; k < 9 && d != nullptr; ++k)
        if (d->world.isSolid(x, y + k, z) || !d->world.getChunk(ChunkPos{x >> 4, z >> 4}) ||
            (s.frame.client && blockInOthers(*s.frame.client, s.world.activeDim, {x, y + k, z}, BlockId::Dirt, 0)))
            return false;
    return d != nullptr;
}

void playHonestly(Session& s, TwoGamesPlay& play, TwoGamesHonestPlay& h)
{
    play.note(s);
    if (play.late())
        s.window->setShouldClose(true);
    const int f = play.frames();
    if (f < 0)
        return;
    Player& p = s.world.player;
    Inventory& inv = s.world.inventory;
    h.endedAt = p.pos;
    h.endedOnGround = p.onGround;
    const auto next = [&](int phase) {
        h.phase = phase;
        h.phaseAt = s.world.now;
    };
    const double t = s.world.now - h.phaseAt;
    switch (h.phase) {
    case 0: // settle on the ground under open sky, then the stack and the glider
        if (f >= 180 && p.onGround && !twoGamesOpenAbove(s)) {
            // A roof or a tree over it: a few steps on.
            p.camera.yaw = twoGamesOpenYaw(s);
            p.syncCamera();
            s.input.scripted.keys[kTwoGamesKeyW] = 1;
            s.input.scripted.keys[kTwoGamesKeySpace] = 1;
            break;
        }
        if (f >= 180 && p.onGround && !h.asked) {
            // What it builds and glides with is its host's gift, as a player's pack is the host's.
            twoGamesSay(h.toHost, "/give builder dirt 64");
            twoGamesSay(h.toHost, "/give builder cloud_glider 1");
            h.asked = true;
        }
        if (f >= 180 && p.onGround && h.asked && !h.stocked && inv.count(test::item("dirt")) >= 64 &&
            inv.count(items::CloudGlider) >= 1) {
            // Into the hand and the offhand, as a player moves them on its screen.
            inv.remove(test::item("dirt"), 64);
            inv.remove(items::CloudGlider, 1);
            inv.slot(inv.selectedHotbar()) = test::stackOf(test::item("dirt"), 64);
            inv.offhand() = test::stackOf(items::CloudGlider, 1);
            h.stocked = true;
        }
        if (f >= 180 && p.onGround && h.stocked) {
            h.base = p.pos;
            h.top = 0.0f;
            if (h.logFrom == 0)
                h.logFrom = testsupport::fileText(h.hostLog).size();
            next(1);
        }
        break;
    case 1: // pillar: jump, and place below while in the air
        // A creature or a player walked into the column: a pillar elsewhere.
        if (p.onGround && !twoGamesOpenAbove(s) && h.top < 5.0f) {
            ++h.movedOn;
            next(0);
            break;
        }
        p.camera.pitch = -89.9f;
        p.syncCamera();
        ++h.pillarFrames;
        h.jumps += h.wasOnGround && !p.onGround ? 1 : 0;
        h.wasOnGround = p.onGround;
        h.dirtLeft = inv.count(test::item("dirt"));
        s.input.scripted.keys[kTwoGamesKeySpace] = 1;
        // Held through the jump, as a player pillars: the block goes in the first
        // frame the body is clear of its cell, however few frames a slow machine draws.
        if (!p.onGround)
            s.input.scripted.mouse[1] = 1;
        h.top = std::max(h.top, p.pos.y - h.base.y);
        if (h.top >= 5.0f || t > 20.0)
            next(2);
        break;
    case 2: // off the top, gliding down with jump held
        p.camera.yaw = twoGamesOpenYaw(s);
        p.camera.pitch = 0.0f;
        p.syncCamera();
        s.input.scripted.keys[kTwoGamesKeyW] = t < 0.6 ? 1 : 0;
        s.input.scripted.keys[kTwoGamesKeySpace] = 1;
        if (!p.onGround && p.vel.y < 0.0f)
            h.slowestFall = std::max(h.slowestFall, -p.vel.y);
        if (!p.onGround && t > 1.0)
            h.glided = true;
        if ((p.onGround && t > 1.5) || t > 12.0)
            next(3);
        break;
    case 3: // dig the ground in front, then run and hop about
        p.camera.pitch = t < 3.0 ? -55.0f : 0.0f;
        p.syncCamera();
        if (t < 3.0)
            s.input.scripted.mouse[0] = 1;
        else if (t < 6.0) {
            s.input.scripted.keys[kTwoGamesKeyW] = 1;
            s.input.scripted.keys[kTwoGamesKeySpace] = (f / 10) % 2;
            p.camera.yaw += 1.5f;
        } else {
            s.window->setShouldClose(true);
        }
        break;
    }
}

TEST(TwoGameProcesses, AnHonestSurvivalGuestBuildsGlidesDigsAndRunsWithNoRefusal)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-honest");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    ASSERT_EQ(::pipe(toHost), 0);
    // The host's player stands by in its own window until the guest is done.
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            testsupport::playerHome(root, "host");
            // The test's own seed, so that every run pillars on the same ground: under a fresh
            // one a run could start under a tree and spend its time looking for the sky.
            Args args = twoGamesHostArgs(port);
            args.serverWorld = paths::worldDir("two-games-honest");
            args.serverSeed = kTwoGamesSeed;
            return runStandingHost(args, toHost[0], 3 * kTwoGamesDeadline);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    // A guest that joins while the host's player has yet to stand at its
    // spawn starts where that player stood before.
    rig.awaitHosting(600, 6);
    testsupport::playerHome(root, "builder");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    TwoGamesHonestPlay h;
    h.hostLog = rig.hostLog();
    h.toHost = toHost[1];
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) { playHonestly(s, play, h); };
    driver.beforePresent = [&](Session& s) {
        if (h.phase == 2 && h.glided && !play.late() && s.world.now - h.phaseAt > 1.2 && s.world.now - h.phaseAt < 1.25)
            writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_gliding.png", s.window->fbWidth,
                            s.window->fbHeight);
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ::kill(host, SIGTERM);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ::close(toHost[1]);
    ASSERT_TRUE(hostWaited.has_value());
    const std::string whole = rig.hostLogText();

    const std::string log = whole.substr(std::min(h.logFrom, whole.size()));
    std::printf("two games: pillared %.1f up, glided %d (slowest fall %.2f a second), %d pillars left for a body in "
                "the way\n",
                h.top, h.glided ? 1 : 0, h.slowestFall, h.movedOn);
    EXPECT_GE(h.top, 2.0f) << "it built itself up; it ended in phase " << h.phase << (h.asked ? ", asked" : "")
                           << (h.stocked ? ", stocked" : "") << ", at " << h.endedAt.x << " " << h.endedAt.y << " "
                           << h.endedAt.z << (h.endedOnGround ? " on the ground" : " in the air") << "; it pillared "
                           << h.pillarFrames << " frames, " << h.jumps << " jumps, " << h.dirtLeft << " dirt left\n"
                           << whole;
    EXPECT_TRUE(h.glided);
    EXPECT_LT(h.slowestFall, 3.0f) << "the glider held it";
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("set back"), std::string::npos) << log;
}


// A guest's trip through an Inferno portal it lit, and back, and the field
// notes on a creature, read by two guests of a dedicated host. The host builds
// an obsidian frame and pins a hurt cow beside the way, and says each quarter
// second where it holds each guest; its own player waits in the Inferno over
// the frame's far side, which it first fills with rock. The traveller reads
// the cow's card, lights the frame and walks in: with nowhere to land it hears
// it stays, and steps out; once the host has laid a floor there it walks in
// again, stays, finds the return portal the host built beside it and walks
// home. The witness reads the same card and watches where the traveller is.

constexpr int kTripKeyW = 87;
constexpr int kTripKeySpace = 32;
constexpr double kTripDeadline = 300.0; // seconds of wall time for the whole trip
constexpr float kTripCowHealth = 4.0f;
constexpr double kTripStay = 5.0; // seconds in the Inferno before the way home

struct TripPlan {
    glm::ivec3 frame{0}; // the frame's lower left: x0, y0 (its bottom row) and its z
    uint32_t cow = 0;
    bool known() const { return cow != 0; }
    // Where a trip through the frame arrives in the Inferno before its landing is looked for.
    glm::vec3 farSide() const { return glm::vec3((frame.x + 2.0f) * 0.125f, 80.0f, (frame.z + 0.5f) * 0.125f); }
};

constexpr int kTripRockReach = 17; // columns around the far side past every landing the host may look for

// The host's Inferno around the frame's far side, from the floor up to y top,
// made of one block, and air above up to y clear; false while that ground is
// not made yet.
bool tripFillFarSide(Session& s, const TripPlan& plan, int top, int clear)
{
    Dimension* inferno = s.world.dimensions[static_cast<size_t>(DimId::Inferno)].get();
    if (inferno == nullptr)
        return false;
    const glm::ivec3 c(glm::floor(plan.farSide()));
    for (int cz = (c.z - kTripRockReach) >> 4; cz <= (c.z + kTripRockReach) >> 4; ++cz)
        for (int cx = (c.x - kTripRockReach) >> 4; cx <= (c.x + kTripRockReach) >> 4; ++cx) {
            const auto chunk = inferno->world.getChunk(ChunkPos{cx, cz});
            if (!chunk || chunk->state() < Chunk::State::Generated)
                return false;
        }
    for (int z = c.z - kTripRockReach; z <= c.z + kTripRockReach; ++z)
        for (int x = c.x - kTripRockReach; x <= c.x + kTripRockReach; ++x)
            for (int y = 1; y <= clear; ++y)
                inferno->world.setBlockWithState(x, y, z, y <= top ? BlockId::Stone : BlockId::Air, 0);
    return true;
}

// The frame stands upright along x at z, its opening x0+1..x0+2 by y0+1..y0+3,
// on a stone floor cleared above, in front of where the host's player stands.
bool tripBuildOnHost(Session& s, TripPlan& plan)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || !d->entities)
        return false;
    const glm::ivec3 p(glm::floor(s.world.player.pos));
    for (int cz = (p.z - 10) >> 4; cz <= (p.z + 4) >> 4; ++cz)
        for (int cx = (p.x - 6) >> 4; cx <= (p.x + 6) >> 4; ++cx) {
            const auto chunk = d->world.getChunk(ChunkPos{cx, cz});
            if (!chunk || chunk->state() < Chunk::State::Generated)
                return false;
        }
    const int y0 = p.y - 1, z = p.z - 6, x0 = p.x - 1;
    const auto put = [&](int x, int y, int zz, BlockId b) {
        d->world.setBlockWithState(x, y, zz, b, 0);
        s.world.edits.recordBlockEdit(s.world.activeDim, {x, y, zz}, b, 0, 0);
    };
    for (int zz = p.z - 9; zz <= p.z + 2; ++zz)
        for (int x = p.x - 4; x <= p.x + 5; ++x) {
            put(x, y0, zz, BlockId::Stone);
            for (int y = y0 + 1; y <= y0 + 6; ++y)
                put(x, y, zz, BlockId::Air);
        }
    for (int y = y0; y <= y0 + 4; ++y)
        for (int x = x0; x <= x0 + 3; ++x)
            if (!(x > x0 && x < x0 + 3 && y > y0 && y < y0 + 4))
                put(x, y, z, BlockId::Obsidian);
    Entity& cow = d->entities->spawn(EntityType::Cow, glm::vec3(p.x + 4.5f, y0 + 1.0f, p.z - 2.5f));
    plan.cow = cow.netId;
    d->entities->flushPending();
    plan.frame = glm::ivec3(x0, y0, z);
    return true;
}

// The host: builds once its ground is there, keeps the cow where it was put and
// hurt, and says where it holds each guest.
int runTripHost(const std::filesystem::path& root, uint16_t port, int toWitness, int toTraveller, int fromTraveller)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    args.dedicated = true;
    // A world folder of its own is made under the seed given: the same ground each run.
    args.serverWorld = (root / "host" / "trip-world").string();
    args.serverSeed = kTwoGamesSeed;
    TripPlan plan;
    glm::vec3 cowAt{0.0f};
    double toldAt = 0.0;
    bool rock = false, floorLaid = false;
    double bothIn = -1.0;
    std::string heard;
    LoopDriver driver;
    driver.afterFrame = [&](Session& s) {
        if (!s.world.host)
            return;
        // A guest joins in the world of the host's player: both are in before it leaves.
        if (bothIn < 0.0 && s.world.host->clientStates().size() == 2)
            bothIn = s.world.now;
        if (!plan.known() && bothIn >= 0.0 && s.world.now - bothIn > 2.0 && tripBuildOnHost(s, plan)) {
            cowAt = currentDimension(s.world)->entities->entityByNetId(plan.cow)->pos;
            // The host's player flies over the far side, so that world stays loaded.
            s.world.player.mode = GameMode::Creative;
            s.world.player.flying = true;
            DimensionTable table = dimensionTable(s.world);
            const glm::vec3 above = plan.farSide() + glm::vec3(0.0f, 120.0f, 0.0f);
            travelToDimension(s.world, table, DimId::Inferno, above, false, 0, true, false);
        }
        if (!plan.known())
            return;
        if (!rock && tripFillFarSide(s, plan, 180, 180)) {
            rock = true;
            const std::string frame = "frame " + std::to_string(plan.frame.x) + " " + std::to_string(plan.frame.y) +
                                      " " + std::to_string(plan.frame.z) + " " + std::to_string(plan.cow);
            twoGamesSay(toTraveller, frame);
            twoGamesSay(toWitness, frame);
            // The flint and steel the frame is lit with is the host's to hand over.
            for (const net::PlayerState& g : s.world.host->clientStates())
                s.world.host->sendAdminAction(g.id, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                           items::FlintAndSteel, 1, 0});
        }
        if (twoGamesHear(fromTraveller, heard) == std::string("lay a floor") && !floorLaid) {
            floorLaid = tripFillFarSide(s, plan, 100, 110);
            twoGamesSay(toTraveller, floorLaid ? "floor laid" : "no floor");
        }
        Dimension* d = s.world.dimensions[0].get();
        Entity* cow = d != nullptr && d->entities ? d->entities->entityByNetId(plan.cow) : nullptr;
        if (cow != nullptr) {
            cow->pos = cowAt;
            cow->vel = glm::vec3(0.0f);
            cow->health = kTripCowHealth;
        }
        if (s.world.now - toldAt < 0.25)
            return;
        toldAt = s.world.now;
        if (cow != nullptr)
            twoGamesSay(toWitness, "cow " + threatCardName(static_cast<int>(cow->type)) + "|health " +
                                       std::to_string(std::lround(100.0f * cow->health / mobDef(cow->type).maxHealth)));
        for (const net::PlayerState& g : s.world.host->clientStates()) {
            std::ostringstream line;
            line << "guest " << int(g.id) << " " << int(s.world.host->clientDimension(g.id)) << " "
                 << g.pos.x << " " << g.pos.y << " " << g.pos.z;
            twoGamesSay(toWitness, line.str());
        }
    };
    return runGame(args, driver, stagedRuns());
}

// The card under the cross-hair as the last frame drew it: its title and its
// health mark, "" when none was drawn.
std::string tripCardOf(const std::vector<HudLine>& drawn)
{
    std::string title, health;
    for (const HudLine& l : drawn) {
        if (l.panel != kPanelThreatGuide)
            continue;
        if (title.empty() && l.text.rfind('#', 0) != 0)
            title = l.text;
        if (l.text.rfind("#health ", 0) == 0)
            health = l.text.substr(1);
    }
    return title.empty() ? std::string() : title + "|" + health;
}

const Entity* tripCowSeenBy(Session& s, uint32_t cow)
{
    if (!s.frame.client)
        return nullptr;
    for (const Entity& e : s.frame.client->entities)
        if (e.netId == cow)
            return &e;
    return nullptr;
}

// Walks at a point: faces it and holds W (and Space, up the steps on the way).
void tripSteer(Session& s, const glm::vec3& to, bool hop)
{
    Player& p = s.world.player;
    p.camera.yaw = glm::degrees(std::atan2(to.z - p.pos.z, to.x - p.pos.x));
    p.camera.pitch = 0.0f;
    p.syncCamera();
    s.input.scripted.keys[kTripKeyW] = 1;
    if (hop)
        s.input.scripted.keys[kTripKeySpace] = 1;
}

float tripFlatDistance(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The way into the nearest portal cell of the player's own copy of its world,
// within reach: the cell, or, from beside the frame, first a point a block and
// a half before its face, so that the frame's side is not walked into.
std::optional<glm::vec3> tripNearestPortal(Session& s, BlockId portal)
{
    const Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return std::nullopt;
    const glm::vec3 feet = s.world.player.pos;
    const glm::ivec3 c(glm::floor(feet));
    std::optional<glm::ivec3> best;
    const auto centre = [](const glm::ivec3& cell) { return glm::vec3(cell) + glm::vec3(0.5f, 0.0f, 0.5f); };
    for (int y = c.y - 6; y <= c.y + 6; ++y)
        for (int z = c.z - 24; z <= c.z + 24; ++z)
            for (int x = c.x - 24; x <= c.x + 24; ++x)
                if (d->world.getBlock(x, y, z) == portal &&
                    (!best || glm::distance(centre({x, y, z}), feet) < glm::distance(centre(*best), feet)))
                    best = glm::ivec3(x, y, z);
    if (!best)
        return std::nullopt;
    const glm::vec3 at = centre(*best);
    const glm::ivec3 b = *best;
    // The frame stands across the axis its portal cells run along.
    const bool alongX = d->world.getBlock(b.x + 1, b.y, b.z) == portal || d->world.getBlock(b.x - 1, b.y, b.z) == portal;
    const bool alongZ = d->world.getBlock(b.x, b.y, b.z + 1) == portal || d->world.getBlock(b.x, b.y, b.z - 1) == portal;
    if (alongX == alongZ)
        return at;
    const float side = alongX ? feet.x - at.x : feet.z - at.z;
    const float before = alongX ? feet.z - at.z : feet.x - at.x;
    if (std::fabs(side) <= 0.2f)
        return at;
    const float face = before >= 0.0f ? 1.5f : -1.5f;
    return alongX ? glm::vec3(at.x, at.y, at.z + face) : glm::vec3(at.x + face, at.y, at.z);
}

std::string tripPlace(const char* word, const Session& s)
{
    std::ostringstream line;
    line << word << " " << int(s.frame.client ? s.frame.client->myId() : 0) << " " << s.world.player.pos.x << " "
         << s.world.player.pos.y << " " << s.world.player.pos.z;
    return line.str();
}

// The traveller's steps, in order.
enum class TripStep { Plan, Card, ToFrame, Light, IntoRock, StepOut, AwaitFloor, WalkIn, Stay, WalkHome, Home, Done };

constexpr const char* kTripStillHere = "[MULTIPLAYER] The destination request was not accepted. You are still here.";

int runTripTraveller(const std::filesystem::path& root, uint16_t port, int fromHost, int toHost, int toWitness)
{
    testsupport::playerHome(root, "traveller");
    Args args = twoGamesJoinArgs(port);
    TripPlan plan;
    std::string heard;
    std::vector<HudLine> drawn;
    TripStep step = TripStep::Plan;
    double since = -1.0; // when the step began, in game seconds
    int dimensionChanges = 0;
    bool struck = false, floorLaid = false;
    size_t chatMark = 0;
    DimId last = DimId::Overworld;
    const double startedAt = testsupport::processClock();
    TwoGamesPlay play;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        const std::string card = tripCardOf(drawn);
        drawn.clear();
        s.frame.hudPanels.record = &drawn;
        if (testsupport::processClock() - startedAt > kTripDeadline) {
            twoGamesSay(toWitness, "late " + std::to_string(static_cast<int>(step)));
            s.window->setShouldClose(true);
        }
        while (const std::optional<std::string> line = twoGamesHear(fromHost, heard)) {
            std::sscanf(line->c_str(), "frame %d %d %d %u", &plan.frame.x, &plan.frame.y, &plan.frame.z, &plan.cow);
            floorLaid = floorLaid || *line == "floor laid";
        }
        if (play.frames() < 30 || !s.frame.client)
            return;
        dimensionChanges += s.world.activeDim != last ? 1 : 0;
        last = s.world.activeDim;
        const auto next = [&](TripStep n) {
            step = n;
            since = s.world.now;
        };
        const double t = since < 0.0 ? 0.0 : s.world.now - since;
        Player& p = s.world.player;
        const glm::ivec3 f = plan.frame;
        const glm::vec3 front(f.x + 2.0f, f.y + 1.0f, f.z + 3.5f);
        switch (step) {
        case TripStep::Plan:
            if (plan.known() && twoGamesBlock(s, {f.x, f.y + 4, f.z}) == BlockId::Obsidian &&
                tripCowSeenBy(s, plan.cow) != nullptr && s.world.inventory.count(items::FlintAndSteel) > 0) {
                // The host's flint and steel into the hand.
                Inventory& inv = s.world.inventory;
                std::vector<ItemStack*> stacks = inv.hotbarPointers();
                for (ItemStack* st : inv.storagePointers())
                    stacks.push_back(st);
                for (ItemStack* st : stacks)
                    if (st != nullptr && st->id == items::FlintAndSteel && st->count > 0) {
                        std::swap(*st, inv.slot(inv.selectedHotbar()));
                        break;
                    }
                next(TripStep::Card);
            }
            break;
        case TripStep::Card:
            if (const Entity* cow = tripCowSeenBy(s, plan.cow)) {
                p.camera.lookAt(cow->pos + glm::vec3(0.0f, cow->size.y * 0.5f, 0.0f));
                p.syncCamera();
            }
            if (t > 1.5) {
                writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_card.png", s.window->fbWidth,
                                s.window->fbHeight);
                twoGamesSay(toWitness, "card " + card);
                next(TripStep::ToFrame);
            }
            break;
        case TripStep::ToFrame:
            if (tripFlatDistance(p.pos, front) > 0.3f && t < 10.0)
                tripSteer(s, front, false);
            else
                next(TripStep::Light);
            break;
        case TripStep::Light:
            p.camera.lookAt(glm::vec3(f.x + 1.5f, f.y + 1.02f, f.z + 0.5f));
            p.syncCamera();
            if (t > 0.3 && !struck) {
                struck = true;
                s.input.scripted.mouse[1] = 1;
            }
            if (t > 1.5 && twoGamesBlock(s, {f.x + 1, f.y + 1, f.z}) == BlockId::InfernoPortal) {
                chatMark = s.chat.transcript().size();
                next(TripStep::IntoRock);
            }
            else if (t > 6.0) {
                twoGamesSay(toWitness, "unlit");
                next(TripStep::Done);
            }
            break;
        case TripStep::IntoRock: {
            const auto& said = s.chat.transcript();
            if (s.world.activeDim != DimId::Overworld) {
                twoGamesSay(toWitness, tripPlace("landed in rock", s));
                next(TripStep::Done);
            } else if (std::find(said.begin() + static_cast<long>(std::min(chatMark, said.size())), said.end(),
                                 kTripStillHere) != said.end()) {
                twoGamesSay(toWitness, tripPlace("kept", s));
                next(TripStep::StepOut);
            } else if (t > 40.0) {
                twoGamesSay(toWitness, tripPlace("held in the portal", s));
                next(TripStep::Done);
            } else if (!s.world.travel.status.requested) {
                tripSteer(s, glm::vec3(f.x + 2.0f, f.y + 1.0f, f.z + 0.5f), false);
            }
            break;
        }
        case TripStep::StepOut:
            if (tripFlatDistance(p.pos, front) < 0.3f) {
                twoGamesSay(toHost, "lay a floor");
                next(TripStep::AwaitFloor);
            } else if (t > 40.0) {
                twoGamesSay(toWitness, tripPlace("held in the portal", s));
                next(TripStep::Done);
            } else if (!s.world.travel.status.requested) {
                tripSteer(s, front, false);
            }
            break;
        case TripStep::AwaitFloor:
            if (floorLaid)
                next(TripStep::WalkIn);
            break;
        case TripStep::WalkIn:
            if (s.world.activeDim == DimId::Inferno) {
                twoGamesSay(toWitness, tripPlace("inferno", s));
                dimensionChanges = 0;
                next(TripStep::Stay);
            } else if (t > 30.0) {
                twoGamesSay(toWitness, "no trip");
                next(TripStep::Done);
            } else if (!s.world.travel.status.requested) {
                tripSteer(s, glm::vec3(f.x + 2.0f, f.y + 1.0f, f.z + 0.5f), false);
            }
            break;
        case TripStep::Stay:
            if (t > kTripStay) {
                writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_inferno.png", s.window->fbWidth,
                                s.window->fbHeight);
                twoGamesSay(toWitness, tripPlace(s.world.activeDim == DimId::Inferno && dimensionChanges == 0
                                                     ? "stayed"
                                                     : "left",
                                                 s));
                next(s.world.activeDim == DimId::Inferno ? TripStep::WalkHome : TripStep::Done);
            }
            break;
        case TripStep::WalkHome:
            if (s.world.activeDim == DimId::Overworld) {
                twoGamesSay(toWitness, tripPlace("home", s));
                dimensionChanges = 0;
                next(TripStep::Home);
            } else if (t > 40.0) {
                twoGamesSay(toWitness, tripPlace("no way home", s));
                next(TripStep::Done);
            } else if (!s.world.travel.status.requested) {
                if (const std::optional<glm::vec3> warp = tripNearestPortal(s, BlockId::InfernoPortal))
                    tripSteer(s, *warp, true);
            }
            break;
        case TripStep::Home:
            if (t > 3.0) {
                twoGamesSay(toWitness, tripPlace(dimensionChanges == 0 ? "settled" : "unsettled", s));
                next(TripStep::Done);
            }
            break;
        case TripStep::Done:
            twoGamesSay(toWitness, "done");
            s.window->setShouldClose(true);
            break;
        }
    };
    return runGame(args, driver, stagedRuns()) == 0 ? 0 : 2;
}

// Where the host or a guest has a player: its dimension and feet.
struct TripSeen {
    int dim = -1;
    glm::vec3 pos{0.0f};
};

// The witness's record of the trip, each taken when the traveller said it.
struct TripWitnessed {
    std::string hostCow, travellerCard, witnessCard;
    std::vector<std::string> traveller; // the traveller's lines, in order
    TripSeen hostKept, witnessKept, hostInInferno, witnessInInferno, hostAtHome, witnessAtHome;
    glm::vec3 kept{0.0f}, inferno{0.0f}, home{0.0f};
};

TEST(TwoGameProcesses, AGuestTakesAPortalItLitToTheInfernoAndBackAndReadsACreatureCard)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play three games at once";
    TwoGamesRig rig("two-games-trip");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int hostToWitness[2], hostToTraveller[2], travellerToWitness[2], travellerToHost[2];
    ASSERT_EQ(::pipe(hostToWitness), 0);
    ASSERT_EQ(::pipe(hostToTraveller), 0);
    ASSERT_EQ(::pipe(travellerToWitness), 0);
    ASSERT_EQ(::pipe(travellerToHost), 0);
    const pid_t host = rig.forkGame([&] {
        ::close(hostToWitness[0]);
        ::close(hostToTraveller[0]);
        ::close(travellerToHost[1]);
        ::fcntl(travellerToHost[0], F_SETFL, O_NONBLOCK);
        return runTripHost(root, port, hostToWitness[1], hostToTraveller[1], travellerToHost[0]);
    });
    ASSERT_GE(host, 0);
    ::close(hostToWitness[1]);
    ::close(hostToTraveller[1]);
    ::close(travellerToHost[0]);
    ::sleep(2); // the host binds its port
    const pid_t traveller = rig.forkGame([&] {
        ::close(travellerToWitness[0]);
        ::fcntl(hostToTraveller[0], F_SETFL, O_NONBLOCK);
        return runTripTraveller(root, port, hostToTraveller[0], travellerToHost[1], travellerToWitness[1]);
    });
    ASSERT_GE(traveller, 0);
    ::close(hostToTraveller[0]);
    ::close(travellerToWitness[1]);
    ::close(travellerToHost[1]);
    ::fcntl(hostToWitness[0], F_SETFL, O_NONBLOCK);
    ::fcntl(travellerToWitness[0], F_SETFL, O_NONBLOCK);

    testsupport::playerHome(root, "witness");
    Args args = twoGamesJoinArgs(port);
    TripWitnessed w;
    TripPlan plan;
    std::map<int, TripSeen> hostHolds;
    std::string fromHost, fromTraveller;
    std::vector<HudLine> drawn;
    const double startedAt = testsupport::processClock();
    double lookedSince = -1.0;
    // A guest's copy of another player: its dimension and feet; none when not listed.
    const auto witnessHolds = [](Session& s, int id) {
        TripSeen seen;
        for (const net::PlayerState& p : s.frame.client->players())
            if (p.id == id)
                seen = TripSeen{p.dimension, p.pos};
        return seen;
    };
    {
        TwoGamesPlay play;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) {
            play.note(s);
            const std::string card = tripCardOf(drawn);
            drawn.clear();
            s.frame.hudPanels.record = &drawn;
            if (testsupport::processClock() - startedAt > kTripDeadline + 10.0)
                s.window->setShouldClose(true);
            while (const std::optional<std::string> line = twoGamesHear(hostToWitness[0], fromHost)) {
                int id = 0, dim = 0;
                glm::vec3 at{0.0f};
                if (std::sscanf(line->c_str(), "guest %d %d %f %f %f", &id, &dim, &at.x, &at.y, &at.z) == 5)
                    hostHolds[id] = TripSeen{dim, at};
                else if (line->rfind("cow ", 0) == 0)
                    w.hostCow = line->substr(4);
                else
                    std::sscanf(line->c_str(), "frame %d %d %d %u", &plan.frame.x, &plan.frame.y, &plan.frame.z,
                                &plan.cow);
            }
            if (play.frames() < 0 || !s.frame.client)
                return;
            // The cow's card, read from a step beside where the traveller walks.
            if (const Entity* cow = tripCowSeenBy(s, plan.cow); cow != nullptr && w.witnessCard.empty()) {
                s.world.player.camera.lookAt(cow->pos + glm::vec3(0.0f, cow->size.y * 0.5f, 0.0f));
                s.world.player.syncCamera();
                lookedSince = lookedSince < 0.0 ? s.world.now : lookedSince;
                if (s.world.now - lookedSince > 1.5)
                    w.witnessCard = card.empty() ? "none" : card;
            }
            while (const std::optional<std::string> line = twoGamesHear(travellerToWitness[0], fromTraveller)) {
                w.traveller.push_back(*line);
                int id = 0;
                glm::vec3 at{0.0f};
                char word[16] = {0};
                if (line->rfind("card ", 0) == 0)
                    w.travellerCard = line->substr(5);
                if (std::sscanf(line->c_str(), "%15s %d %f %f %f", word, &id, &at.x, &at.y, &at.z) != 5)
                    continue;
                if (std::string(word) == "kept") {
                    w.kept = at;
                    w.hostKept = hostHolds[id];
                    w.witnessKept = witnessHolds(s, id);
                }
                if (std::string(word) == "stayed") {
                    w.inferno = at;
                    w.hostInInferno = hostHolds[id];
                    w.witnessInInferno = witnessHolds(s, id);
                }
                if (std::string(word) == "settled") {
                    w.home = at;
                    w.hostAtHome = hostHolds[id];
                    w.witnessAtHome = witnessHolds(s, id);
                }
            }
            if (!w.traveller.empty() && (w.traveller.back() == "done" || w.traveller.back().rfind("late", 0) == 0))
                s.window->setShouldClose(true);
        };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    }
    const std::optional<int> travellerWaited = testsupport::waitForChild(traveller, std::chrono::seconds(400));
    ASSERT_TRUE(travellerWaited.has_value()) << "the traveller was still running after 120 s";
    ::kill(host, SIGTERM);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    EXPECT_TRUE(twoGamesExitedCleanly(*travellerWaited)) << *travellerWaited;
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited)) << *hostWaited;

    std::string said;
    for (const std::string& l : w.traveller)
        said += l + "\n";
    SCOPED_TRACE("the traveller said:\n" + said);
    // The card: the host's cow, as both guests read it.
    EXPECT_EQ(w.hostCow, "COW|health 40");
    EXPECT_EQ(w.travellerCard, w.hostCow) << "the traveller's card";
    EXPECT_EQ(w.witnessCard, w.hostCow) << "the witness's card";
    // With nowhere to land it stayed before the frame, for the host and the witness too.
    EXPECT_EQ(w.hostKept.dim, static_cast<int>(DimId::Overworld)) << "the host keeps it in the overworld";
    EXPECT_LT(glm::distance(w.hostKept.pos, w.kept), 1.0f);
    EXPECT_EQ(w.witnessKept.dim, static_cast<int>(DimId::Overworld));
    EXPECT_LT(glm::distance(w.witnessKept.pos, w.kept), 1.5f);
    // In the Inferno five seconds after it arrived, for itself, the host and the witness.
    EXPECT_EQ(w.hostInInferno.dim, static_cast<int>(DimId::Inferno)) << "the host holds it there";
    EXPECT_LT(glm::distance(w.hostInInferno.pos, w.inferno), 1.0f);
    EXPECT_EQ(w.witnessInInferno.dim, static_cast<int>(DimId::Inferno)) << "the witness has it there";
    // Home again, and staying there.
    EXPECT_EQ(w.hostAtHome.dim, static_cast<int>(DimId::Overworld));
    EXPECT_LT(glm::distance(w.hostAtHome.pos, w.home), 1.0f) << "the host holds it where it stands";
    EXPECT_EQ(w.witnessAtHome.dim, static_cast<int>(DimId::Overworld));
    EXPECT_LT(glm::distance(w.witnessAtHome.pos, w.home), 1.5f) << "the witness sees it where it stands";
    ::close(hostToWitness[0]);
    ::close(travellerToWitness[0]);
}

// A windowed host and a guest in a second process: an orb of the host's world
// by the guest is the guest's experience, the host's zombie bites the
// guest, the guest in Sol mode hoists the host's cow and throws it, and the
// guest's death lays it down on the host's screen. The guest says what it felt
// over a pipe; the host measures its own world and takes a picture.
struct HostedGuestSeen {
    bool guestArrived = false;
    int orbXp = 0;        // what the guest's game gained from the orb by it
    int hostOrbXp = 0;    // and the host's own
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
    testsupport::playerHome(root, "guest");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    float watchFrom = -1.0f;
    int32_t xpFrom = -1;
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
            if (*line == "orb")
                xpFrom = p.xp;
            else if (*line == "watch")
                watchFrom = p.health;
            else if (line->rfind("grab ", 0) == 0)
                cow = static_cast<uint32_t>(std::strtoul(line->c_str() + 5, nullptr, 10)), grabAt = f + 20;
            else if (*line == "die")
                p.health = 0.0f;
            else if (*line == "quit")
                quit = true;
        }
        if (xpFrom >= 0 && p.xp > xpFrom) {
            twoGamesSay(toHost, "xp " + std::to_string(p.xp - xpFrom));
            xpFrom = -1;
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
    int32_t hostXp = 0;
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
    for (const net::PlayerState& p : s.world.host->clientStates())
        if ((id == 0 || p.id == id) && p.dimension == static_cast<uint8_t>(s.world.activeDim)) {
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
            h.guest = g->id;
            padAround(s, g->pos);
            s.world.player.pos = g->pos + glm::vec3(3.0f, 0.0f, 3.0f);
            h.next();
        }
        break;
    case 1: // an orb by it, out of the host's reach
        if (h.since == 60) {
            h.hostXp = s.world.player.xp;
            em.spawnXp(g->pos + glm::vec3(0.0f, 0.6f, -1.5f), 7);
            twoGamesSay(toGuest, "orb");
        }
        if (said && said->rfind("xp ", 0) == 0)
            seen.orbXp = std::atoi(said->c_str() + 3);
        if (seen.orbXp > 0 || h.since > 660) {
            seen.hostOrbXp = s.world.player.xp - h.hostXp;
            h.next();
        }
        break;
    case 2: // a zombie at its side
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
            sol.value = static_cast<int32_t>(GameMode::Sol);
            s.world.host->sendAdminAction(h.guest, sol);
            h.next();
        }
        break;
    case 3: // a cow before it, to hoist and throw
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
    case 4: // nothing between the host and the guest, standing, in a picture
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
    case 5: { // its death, on the host's screen
        const net::RemotePlayer* drawn = nullptr;
        for (const net::RemotePlayer& r : s.world.host->remotePlayers)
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
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("hosted-guest");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t guest = rig.forkGame([&] {
        ::close(toHost[0]);
        ::close(toGuest[1]);
        ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
        ::sleep(3); // the host binds its port and opens its world
        return runHostedGuest(root, port, toHost[1], toGuest[0]);
    });
    ASSERT_GE(guest, 0);
    ::close(toHost[1]);
    ::close(toGuest[0]);
    ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);

    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    args.serverSeed = kTwoGamesSeed;
    HostedGuestSeen seen;
    {
        TwoGamesPlay play;
        play.startedAt = testsupport::processClock() + 30.0; // the guest's deadline counts too
        HostScript script;
        LoopDriver driver;
        driver.afterEvents = [&](Session& s) { hostTheGuest(s, play, script, seen, toHost[0], toGuest[1]); };
        EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    }
    twoGamesSay(toGuest[1], "quit");
    const std::optional<int> guestWaited = testsupport::waitForChild(guest, std::chrono::seconds(400));
    ASSERT_TRUE(guestWaited.has_value()) << "the guest was still running after 120 s";
    EXPECT_TRUE(twoGamesExitedCleanly(*guestWaited)) << "guest status " << *guestWaited;
    EXPECT_TRUE(seen.guestArrived);
    EXPECT_EQ(seen.orbXp, 7) << "the orb by the guest is its experience";
    EXPECT_EQ(seen.hostOrbXp, 0) << "and not the host's";
    EXPECT_TRUE(seen.bitten) << "the host's zombie bit the guest";
    EXPECT_GT(seen.heldRise, 1.5f) << "the host held the cow over the guest's head";
    EXPECT_GT(seen.thrownFar, 5.0f) << "the guest's throw carried it off";
    EXPECT_TRUE(seen.lyingDrawn) << "the host draws the dead guest lying";
    EXPECT_TRUE(seen.shot);
    ::close(toHost[0]);
    ::close(toGuest[1]);
}


// The dealership's display case stands a step north of the feet (it stands
// 5.5 north of the site), its showroom empty of cars, its gun in the case.
void twoGamesDealershipBeside(Session& s, const glm::ivec3& feet)
{
    WorldStepState& st = s.world.worldState;
    const Dimension& over = *s.world.dimensions[0];
    st.dealershipGenerator = &over.generator();
    st.dealershipSeed = over.generator().seed();
    st.dealershipFound = true;
    st.dealershipSite = feet - glm::ivec3(0, 0, 6);
    s.world.level.dealershipCarsTaken = 0x1F;
    s.world.level.dealershipShotgunTaken = false;
    s.world.level.nightmareLocked = false;
}

// The guest stands by the case, uses it with an empty hand, takes the gun in
// spite of the warning and tells what its hands hold then.
int runShotgunTaker(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, std::string& holds)
{
    testsupport::playerHome(root, "taker");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    int phase = 0;
    int phaseAt = 0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || phase == 5)
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        const std::optional<std::string> line = twoGamesHear(fromHost, heard);
        Inventory& inv = s.world.inventory;
        const auto next = [&] { ++phase, phaseAt = f; };
        switch (phase) {
        case 0: // standing a while where it joined
            if (f >= 120) {
                inv.slot(inv.selectedHotbar()) = ItemStack{};
                const glm::ivec3 feet(glm::floor(s.world.player.pos));
                twoGamesDealershipBeside(s, feet);
                twoGamesSay(toHost, "site " + std::to_string(feet.x) + " " + std::to_string(feet.y) + " " +
                                        std::to_string(feet.z));
                next();
            }
            break;
        case 1:
            if (line && *line == "ready")
                next();
            break;
        case 2: // a use by the case raises the warning
            s.input.scripted.mouse[1] = f - phaseAt < 3 ? 1 : 0;
            if (s.play.screens.heist.pending)
                next();
            break;
        case 3: // taken anyway
            s.input.scripted.keys[89] = f - phaseAt < 3 ? 1 : 0;
            if (inv.count(items::Shotgun) > 0)
                next();
            break;
        case 4:
            if (f - phaseAt == 30) {
                holds = std::to_string(inv.count(items::Shotgun)) + " shotgun " +
                        std::to_string(inv.count(items::ShotgunShell)) + " shells " +
                        std::to_string(s.world.worldState.shotgun.shells) + " loaded" +
                        (s.world.level.dealershipShotgunTaken ? " case empty" : " case full") +
                        // The host's world locked at the heist, and so the guest's.
                        (s.world.level.nightmareLocked && s.world.player.difficulty == Difficulty::Nightmare
                             ? ", nightmare locked"
                             : ", not locked");
                twoGamesSay(toHost, "done");
                next();
            }
            break;
        default: break;
        }
    };
    driver.beforePresent = [&](Session& s) {
        if (phase == 4 && play.frames() - phaseAt == 20)
            writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_shotgun.png", s.window->fbWidth,
                            s.window->fbHeight);
    };
    return runGame(args, driver, stagedRuns());
}

// The host, in a window of its own: the case where the guest says it stands,
// and whether the guest's use emptied it by the host's own hand.
int runShotgunHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false, caseEmpty = false, given = false;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0; // the guest's deadline counts too
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState != GameState::Playing)
            return;
        if (const std::optional<std::string> line = twoGamesHear(fromGuest, heard)) {
            glm::ivec3 feet(0);
            if (std::sscanf(line->c_str(), "site %d %d %d", &feet.x, &feet.y, &feet.z) == 3) {
                twoGamesDealershipBeside(s, feet);
                twoGamesSay(toGuest, "ready");
            } else if (*line == "done") {
                done = true;
            }
        }
        caseEmpty = s.world.level.dealershipShotgunTaken;
        for (const net::PlayerState& g : s.world.host->clientStates())
            given = given || s.world.host->gaveItem(g.id, items::Shotgun);
    };
    const int status = runGame(args, driver, stagedRuns());
    std::fprintf(stderr, "two games: the host's case %s, the gun %s\n", caseEmpty ? "empty" : "full",
                 given ? "given" : "not given");
    return status == 0 && caseEmpty && given ? 0 : 3;
}

// A joined player takes the dealership's shotgun as its own game shows it:
// the host opens its case (once per world) and hands the gun and its shells
// over, and its own case stands empty after.
TEST(TwoGameProcesses, AGuestTakesTheDealershipsShotgunFromTheHost)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-shotgun");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runShotgunHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    // The host opens its world and its player stands at its spawn.
    rig.awaitHosting(600, 6);
    std::string holds;
    EXPECT_EQ(runShotgunTaker(root, port, toHost[1], toGuest[0], holds), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    const std::string log = rig.hostLogText();
    EXPECT_EQ(holds, "1 shotgun 12 shells 5 loaded case empty, nightmare locked");
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited))
        << "the host's case emptied by its own hand, status " << *hostWaited << "\n" << log;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}

// The relic finder: told where it is, says so once it stands (or swims) in the
// sewer, and says how many relics it carries once it holds two.
int runRelicFinder(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, int& carried)
{
    testsupport::playerHome(root, "finder");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    int phase = 0;
    int phaseAt = 0;
    float restY = 0.0f;
    int restSince = 0, arrivedAt = 0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || phase == 4)
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        twoGamesHear(fromHost, heard);
        const Player& p = s.world.player;
        carried = s.world.inventory.count(items::PreFlushRelic);
        const auto next = [&] { ++phase, phaseAt = f; };
        switch (phase) {
        case 0:
            if (f >= 120) {
                twoGamesSay(toHost, "ready");
                next();
            }
            break;
        case 1: // the host's command takes it into the sewer, where it comes down to rest (afloat on the sea)
            if (s.world.activeDim != DimId::Poop)
                arrivedAt = f;
            if (s.world.activeDim != DimId::Poop || std::fabs(p.pos.y - restY) > 0.05f)
                restY = p.pos.y, restSince = f;
            if (s.world.activeDim == DimId::Poop && f - restSince >= 30 && f - arrivedAt >= 180)
                next();
            break;
        case 2:
            if (f - phaseAt == 10) {
                twoGamesSay(toHost, "landed");
                next();
            }
            break;
        case 3: // a second with the relics in hand, for the capture
            if (carried < 2)
                phaseAt = f;
            else if (f - phaseAt > 60) {
                twoGamesSay(toHost, "carried " + std::to_string(carried));
                next();
            }
            break;
        default: break;
        }
    };
    bool shot = false;
    driver.beforePresent = [&](Session& s) {
        if (phase == 3 && carried >= 2 && play.frames() - phaseAt == 30 && !shot) {
            shot = true;
            const std::string at = paths::exeDir() + "/play_two_games_relics.png";
            writeScreenshot(*s.device, at, s.window->fbWidth, s.window->fbHeight);
        }
    };
    return runGame(args, driver, stagedRuns()) == 0 ? 0 : 2;
}

// The host, staying in the overworld: sends the finder into the sewer with its
// own command, lays two relics where the finder stands there, and reads its
// campaign's count.
int runRelicHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false, laid = false;
    int counted = -1;
    int hostDim = -1;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0; // the guest's deadline counts too
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState != GameState::Playing)
            return;
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        if (line && *line == "ready") {
            PlayRefs refs = playRefs(s);
            submitChatLine(refs, "/dimension 9 finder");
        } else if (line && *line == "landed" && !laid) {
            Dimension* sewer = s.world.dimensions[static_cast<size_t>(DimId::Poop)].get();
            for (const net::PlayerState& g : s.world.host->clientStates())
                if (sewer != nullptr && sewer->entities && g.dimension == static_cast<uint8_t>(DimId::Poop)) {
                    sewer->entities->spawnDrop(g.pos + glm::vec3(0.0f, 0.3f, 0.0f), items::PreFlushRelic, 2);
                    laid = true;
                    std::fprintf(stderr, "two games: relics laid at (%.1f, %.1f, %.1f)\n", g.pos.x, g.pos.y, g.pos.z);
                }
        } else if (line && line->rfind("carried ", 0) == 0) {
            done = true;
        }
        counted = s.world.level.scatlingCampaign.relicsRecovered;
        hostDim = static_cast<int>(s.world.activeDim);
    };
    const int status = runGame(args, driver, stagedRuns());
    std::fprintf(stderr, "two games: the host's campaign counts %d relics, the host in dimension %d\n", counted, hostDim);
    return status == 0 && counted == 2 ? 0 : 3;
}

// A joined player picks up two relics in the sewer while the host stays
// away: the host's campaign counts them, as it counts its own player's.
TEST(TwoGameProcesses, AGuestsRelicsInTheSewerCountForTheHostsCampaign)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-relics");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runRelicHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 6);
    int carried = 0;
    EXPECT_EQ(runRelicFinder(root, port, toHost[1], toGuest[0], carried), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    const std::string log = rig.hostLogText();
    EXPECT_EQ(carried, 2);
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited))
        << "the host's campaign counts the guest's relics, status " << *hostWaited << "\n" << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}

// The Ark's fight, as a guest fights it alone: where the host puts the guest
// on a floor in the Ark's arena, and the boss two steps ahead of it.
const glm::vec3 kArkFeet(8.5f, 65.0f, 8.5f);
const glm::vec3 kArkBoss(8.5f, 65.0f, 6.5f);

// The guest stands a while, says so, and once the host has put it in the Ark
// before the boss strikes it down with a diamond sword; then it waits for its
// own game to tell it the fight is won.
int runArkGuest(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, std::string& saw)
{
    testsupport::playerHome(root, "fighter");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    uint32_t boss = 0;
    int phase = 0, phaseAt = 0;
    bool shot = false, struck = false;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || phase == 4)
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        const std::optional<std::string> line = twoGamesHear(fromHost, heard);
        const auto next = [&] { ++phase, phaseAt = f; };
        const Entity* seen = nullptr;
        for (const Entity& e : s.frame.client->entities)
            if (boss != 0 && e.netId == boss && e.alive)
                seen = &e;
        switch (phase) {
        case 0:
            if (f >= 120) {
                twoGamesSay(toHost, "ready");
                next();
            }
            break;
        case 1:
            if (line && std::sscanf(line->c_str(), "boss %u", &boss) == 1)
                next();
            break;
        case 2: // in the Ark with the boss before it: struck until it falls
            if (seen == nullptr) {
                if (struck || f - phaseAt > 900) {
                    saw = struck ? "felled" : "never saw the boss";
                    next();
                }
                break;
            }
            struck = true;
            s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::DiamondSword, 1);
            s.world.player.camera.lookAt(seen->pos + glm::vec3(0.0f, 0.9f, 0.0f));
            s.world.player.syncCamera();
            s.input.scripted.mouse[0] = (f - phaseAt) % 30 == 0 ? 1 : 0;
            break;
        case 3: // its own game says the fight is won
            if (hasAchievement(s.world.level.achievements, static_cast<AchievementId>(34))) {
                saw += ", won";
                twoGamesSay(toHost, "done");
                next();
            } else if (f - phaseAt > 900) {
                saw += ", not won";
                twoGamesSay(toHost, "done");
                next();
            }
            break;
        default: break;
        }
    };
    driver.beforePresent = [&](Session& s) {
        if (phase == 3 && !shot && hasAchievement(s.world.level.achievements, static_cast<AchievementId>(34))) {
            shot = true;
            writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_ark.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
    };
    return runGame(args, driver, stagedRuns());
}

// The host, in a window of its own, its player staying in the overworld: it
// opens the fight in the Ark (the altar's own kill handler not installed),
// lays a floor there, puts the guest on it and the boss before it, and ends
// with the fight won in its world or not.
int runArkHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false, placed = false, told = false;
    uint8_t guest = 0;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState != GameState::Playing)
            return;
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        if (line && *line == "done")
            done = true;
        if (line && *line == "ready" && !s.world.host->clientStates().empty()) {
            guest = s.world.host->clientStates().front().id;
            Dimension& ark = *getOrCreateDimension(s.world, DimId::NoahsArk, true);
            const glm::ivec3 at(glm::floor(kArkFeet));
            for (int dx = -3; dx <= 3; ++dx)
                for (int dz = -5; dz <= 2; ++dz)
                    for (int dy = -1; dy <= 3; ++dy) {
                        const glm::ivec3 c = at + glm::ivec3(dx, dy, dz);
                        const BlockId b = dy < 0 ? BlockId::Stone : BlockId::Air;
                        ark.world.setBlockWithState(c.x, c.y, c.z, b, 0);
                        s.world.edits.recordBlockEdit(DimId::NoahsArk, c, b, 0, 0);
                    }
            placed = s.world.host->transitionClient(guest, static_cast<uint8_t>(DimId::NoahsArk), kArkFeet);
            s.world.level.progression.deposited = 63;
            ArkProgression::beginEncounter(s.world.level.progression);
        }
        Dimension* ark = s.world.dimensions[static_cast<size_t>(DimId::NoahsArk)].get();
        const auto chunk = ark ? ark->world.getChunk(ChunkPos{8 >> 4, 6 >> 4}) : nullptr;
        if (placed && !told && chunk && chunk->state() >= Chunk::State::Generated) {
            Entity& boss = ark->entities->spawn(EntityType::Zuvovoz, kArkBoss);
            boss.health = 1.0f;
            boss.stunTime = 60.0f; // it waits for the blow
            ark->entities->flushPending();
            twoGamesSay(toGuest, "boss " + std::to_string(boss.netId));
            told = true;
        }
    };
    const int status = runGame(args, driver, stagedRuns());
    // Read after the loop: the world's record of the fight, and where the host's player stood.
    std::fprintf(stderr, "two games: the host's fight %s\n", placed && told ? "opened" : "never opened");
    return status;
}

// A joined player fells the Ark's boss while the host's own player is in the
// overworld and the altar's kill handler is not installed (a fight reopened, a
// boss the world made): the host's world records the fight won, and the
// guest's own game says so.
TEST(TwoGameProcesses, AGuestFellsTheArkBossWhileTheHostIsAwayAndTheFightIsWon)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-ark");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runArkHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 6);
    std::string saw;
    EXPECT_EQ(runArkGuest(root, port, toHost[1], toGuest[0], saw), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    const std::string log = rig.hostLogText();
    EXPECT_EQ(saw, "felled, won");
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited)) << log;
    // The host's world file holds the won fight.
    ArkProgression::State onDisk;
    bool found = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "host"))
        if (e.path().filename() == "progression.dat" && ArkProgression::load(e.path().string(), onDisk))
            found = true;
    EXPECT_TRUE(found) << "no progression file in the host's world";
    EXPECT_EQ(onDisk.encounter, static_cast<uint8_t>(ArkProgression::Encounter::Complete));
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}

// The guest plays Sol; once the host has put it high over the ground and then,
// while it falls, back on the ground, it says what health it has four
// seconds on.
int runFallingGuest(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, std::string& after,
                    std::string& bounce)
{
    testsupport::playerHome(root, "faller");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    int placedAt = -1;
    int doughAt = -1;
    float rise = 0.0f;
    bool fell = false; // past the top of its own jump
    bool said = false;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late())
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        const std::optional<std::string> line = twoGamesHear(fromHost, heard);
        if (f == 120)
            twoGamesSay(toHost, "ready");
        if (line && *line == "placed")
            placedAt = f;
        if (placedAt >= 0 && f - placedAt == 240 && !said) {
            char text[96];
            std::snprintf(text, sizeof text, "%s, health %.0f of %.0f", gmName(s.world.player.mode),
                          s.world.player.health, s.world.player.maxHealth);
            after = text;
            said = true;
            writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_fall_ended.png", s.window->fbWidth,
                            s.window->fbHeight);
            twoGamesSay(toHost, "done");
        }
        // A jump that comes down on a dough: the spring up is this game's own, as for a player alone.
        if (line && *line == "dough")
            doughAt = f;
        if (doughAt >= 0 && f - doughAt < 4)
            s.input.scripted.keys[kTwoGamesKeySpace] = 1;
        if (doughAt >= 0 && f - doughAt >= 4 && s.world.player.vel.y < 0.0f)
            fell = true;
        if (fell)
            rise = std::max(rise, s.world.player.vel.y);
        if (doughAt >= 0 && f - doughAt == 40) {
            s.world.player.camera.yaw = -90.0f; // down on the dough, north of it
            s.world.player.camera.pitch = -60.0f;
            s.world.player.syncCamera();
            writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_dough_bounce.png", s.window->fbWidth,
                            s.window->fbHeight);
        }
        if (doughAt >= 0 && f - doughAt == 180) {
            char text[64];
            std::snprintf(text, sizeof text, "rose at %.1f", rise);
            bounce = text;
            twoGamesSay(toHost, "bounced");
            doughAt = -1;
        }
        if (line && *line == "quit")
            s.window->setShouldClose(true);
    };
    return runGame(args, driver, stagedRuns());
}

// The host, in a window of its own: grants the guest Sol, types a /tp that
// puts it 30 blocks over where it stands and, once it falls, another that
// puts it back on its ground.
int runFallHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false;
    int step = 0;
    double stepAt = 0.0;
    glm::vec3 ground{0.0f};
    uint32_t creature = 0;
    glm::vec3 from{0.0f};
    float shoved = 0.0f;
    bool shot = false;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState != GameState::Playing || s.world.host->clientStates().empty())
            return;
        const net::PlayerState g = s.world.host->clientStates().front();
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        const bool landed = line && *line == "done";
        if (line && *line == "bounced") {
            twoGamesSay(toGuest, "quit");
            done = true;
        }
        const auto type = [&](const glm::vec3& at) {
            char text[96];
            std::snprintf(text, sizeof text, "/tp faller %.1f %.1f %.1f", at.x, at.y, at.z);
            PlayRefs refs = playRefs(s);
            submitChatLine(refs, text);
            stepAt = s.world.now;
            ++step;
        };
        if (step == 0 && line && *line == "ready") {
            net::AdminAction sol;
            sol.kind = static_cast<uint8_t>(net::AdminActionKind::GameMode);
            sol.value = static_cast<int32_t>(GameMode::Sol);
            s.world.host->sendAdminAction(g.id, sol);
            ground = g.pos;
            stepAt = s.world.now;
            step = 1;
        } else if (step == 1 && s.world.now - stepAt > 1.5 && g.gameMode == static_cast<uint8_t>(GameMode::Sol)) {
            type(ground + glm::vec3(0.0f, 30.0f, 0.0f));
        } else if (step == 2 && g.pos.y > ground.y + 20.0f && g.pos.y < ground.y + 27.0f) {
            type(ground); // on its way down
            twoGamesSay(toGuest, "placed");
        } else if (step == 3 && landed) {
            padAround(s, g.pos);
            stepAt = s.world.now;
            step = 4;
        }
        Dimension* d = currentDimension(s.world);
        if (d == nullptr || !d->entities)
            return;
        EntityManager& em = *d->entities;
        if (step == 4 && s.world.now - stepAt > 1.5) {
            // A cow 0.3 into the standing guest's body, north of it: the guest's body shoves it on north.
            Entity& cow = em.spawn(EntityType::Cow, g.pos + glm::vec3(0.0f, 0.0f, -0.45f));
            creature = cow.netId;
            from = cow.pos;
            em.flushPending();
            stepAt = s.world.now;
            step = 5;
        } else if (step == 5) {
            if (Entity* cow = em.entityByNetId(creature)) {
                shoved = std::max(shoved, from.z - cow->pos.z);
                s.world.player.camera.lookAt(g.pos + glm::vec3(0.0f, 0.6f, 0.0f));
                s.world.player.syncCamera();
                if (!shot && s.world.now - stepAt > 0.5) {
                    writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_cow_shoved.png",
                                    s.window->fbWidth, s.window->fbHeight);
                    shot = true;
                }
                if (s.world.now - stepAt > 1.0) {
                    std::fprintf(stderr, "two games: the guest shoved the cow %.2f north in a second\n", shoved);
                    cow->alive = false;
                    stepAt = s.world.now;
                    step = 6;
                }
            }
        } else if (step == 6 && s.world.now - stepAt > 1.0) {
            // Just clear of the guest, so that a jump straight up comes down on its top.
            Entity& dough = em.spawn(EntityType::DealDough, g.pos + glm::vec3(0.0f, 0.0f, -0.87f));
            creature = dough.netId;
            from = dough.pos;
            em.flushPending();
            stepAt = s.world.now;
            step = 7;
        }
        if (Entity* dough = step >= 7 ? em.entityByNetId(creature) : nullptr) {
            dough->pos.x = from.x; // kept where it was put, not wandering off
            dough->pos.z = from.z;
            dough->vel.x = dough->vel.z = 0.0f;
        }
        if (step == 7 && s.world.now - stepAt > 0.5) {
            if (const Entity* dough = em.entityByNetId(creature))
                std::fprintf(stderr, "two games: the dough at %.2f %.2f %.2f, the guest at %.2f %.2f %.2f\n",
                             dough->pos.x, dough->pos.y, dough->pos.z, g.pos.x, g.pos.y, g.pos.z);
            twoGamesSay(toGuest, "dough");
            step = 8;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// A joined Sol player the host puts back on its ground while it falls lands
// unhurt, as a player alone the host's word had moved would.
TEST(TwoGameProcesses, AGuestFallingWhenTheHostSetsItOnItsGroundLandsUnhurt)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-fall");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runFallHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 6);
    std::string after;
    std::string bounce;
    EXPECT_EQ(runFallingGuest(root, port, toHost[1], toGuest[0], after, bounce), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    const std::string log = rig.hostLogText();
    EXPECT_EQ(after, std::string(gmName(GameMode::Sol)) + ", health 20 of 20") << log;
    EXPECT_EQ(log.find("set back"), std::string::npos) << log;
    float shoved = -1.0f;
    const size_t at = log.find("the guest shoved the cow ");
    if (at != std::string::npos)
        std::sscanf(log.c_str() + at, "the guest shoved the cow %f", &shoved);
    EXPECT_GT(shoved, 0.2f) << "the host's cow, 0.3 into the standing guest, is shoved out of it\n" << log;
    EXPECT_EQ(bounce, "rose at 10.8") << "landing on the host's dough springs the guest up\n" << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}

// A guest and then the host's own player walk through a lit obsidian frame
// into an Inferno whose nearest standing place is the rim of a ledge over a
// drop to a lava sea. Each stands a minute (the host half of one) beside the
// return sheet formed for it, takes a few steps each way off its landing, and
// walks home through that sheet to the frame it left by. The guest reads the
// warp's line as the host's player does, stays in the Inferno until it walks
// back, and is never set back.
constexpr double kLedgeDeadline = 480.0; // seconds of wall time for both trips
constexpr double kLedgeGuestStay = 60.0;
constexpr double kLedgeHostStay = 30.0;
constexpr const char* kLedgeWarpLine = "[INFERNO] A return warp has formed beside your safe landing point.";

// The frame stands upright along x at z, its opening x0+1..x0+2 by y0+1..y0+3
// (lit), on a stone floor cleared above, before where the guest stands.
glm::ivec3 ledgeFrameBefore(Session& s, const glm::vec3& feet)
{
    Dimension& d = *currentDimension(s.world);
    const glm::ivec3 p(glm::floor(feet));
    const int y0 = p.y - 1, z = p.z - 6, x0 = p.x - 1;
    const auto put = [&](int x, int y, int zz, BlockId b) {
        d.world.setBlockWithState(x, y, zz, b, 0);
        s.world.edits.recordBlockEdit(s.world.activeDim, {x, y, zz}, b, 0, 0);
    };
    for (int zz = p.z - 9; zz <= p.z + 2; ++zz)
        for (int x = p.x - 4; x <= p.x + 5; ++x) {
            put(x, y0, zz, BlockId::Stone);
            for (int y = y0 + 1; y <= y0 + 6; ++y)
                put(x, y, zz, BlockId::Air);
        }
    for (int y = y0; y <= y0 + 4; ++y)
        for (int x = x0; x <= x0 + 3; ++x)
            put(x, y, z, x > x0 && x < x0 + 3 && y > y0 && y < y0 + 4 ? BlockId::InfernoPortal : BlockId::Obsidian);
    return glm::ivec3(x0, y0, z);
}

// Where a walk through the frame leads in the Inferno.
glm::vec3 ledgeFarSide(const glm::ivec3& frame)
{
    return glm::vec3((frame.x + 2.0f) * 0.125f, 80.0f, (frame.z + 0.5f) * 0.125f);
}

// One traveller's trip, step by step: into the frame, a stay, steps off the
// landing each way and back, home through the sheet. `said` gets one line per
// step that went wrong or ended, "home" last when all went well.
struct LedgeTrip {
    enum class Step { Idle, In, Stay, Walk, Back, Home, Done } step = Step::Idle;
    glm::ivec3 frame{0};
    double stay = 0.0;
    double since = 0.0;
    glm::vec3 landed{0.0f};
    int walk = 0;
    std::vector<std::string> said;
    size_t chatMark = 0;

    void start(Session& s, const glm::ivec3& f, double stayFor)
    {
        frame = f;
        stay = stayFor;
        chatMark = s.chat.transcript().size();
        begin(s, Step::In);
    }
    void begin(Session& s, Step n)
    {
        step = n;
        since = s.world.now;
    }
    void note(Session& s, const std::string& what)
    {
        std::ostringstream line;
        line << what << " at " << s.world.player.pos.x << " " << s.world.player.pos.y << " " << s.world.player.pos.z;
        said.push_back(line.str());
    }
    bool alive(Session& s) const
    {
        return s.frame.gameState == GameState::Playing && s.world.player.health > 0.0f;
    }
    // One pass; true once done.
    bool pass(Session& s)
    {
        Player& p = s.world.player;
        const double t = s.world.now - since;
        const glm::vec3 sheet(frame.x + 2.0f, frame.y + 1.0f, frame.z + 0.5f);
        switch (step) {
        case Step::Idle:
        case Step::Done: return step == Step::Done;
        case Step::In:
            if (s.world.activeDim == DimId::Inferno && p.onGround) {
                landed = p.pos;
                note(s, "landed");
                begin(s, Step::Stay);
            } else if (s.world.activeDim == DimId::Overworld && (!p.onGround || s.world.travel.status.requested) &&
                       t < 40.0) {
                // Still set down before the frame (its ground may be made again, slowly on a
                // loaded machine): the walk's time starts on the ground.
                since = s.world.now;
            } else if (t > 40.0) {
                note(s, std::string("never landed (in dimension ") + std::to_string(static_cast<int>(s.world.activeDim)) +
                            (p.onGround ? ", on the ground" : ", in the air") +
                            (s.world.travel.status.requested ? ", a trip asked)" : ")"));
                begin(s, Step::Done);
            } else if (s.world.activeDim == DimId::Overworld && !s.world.travel.status.requested) {
                tripSteer(s, sheet, false);
            }
            break;
        case Step::Stay:
            if (!alive(s) || s.world.activeDim != DimId::Inferno) {
                note(s, alive(s) ? "left the Inferno while it stood" : "died while it stood");
                begin(s, Step::Done);
            } else if (t > stay) {
                if (glm::distance(p.pos, landed) > 0.5f || p.health < p.maxHealth) {
                    char text[64];
                    std::snprintf(text, sizeof text, "moved or hurt standing, health %.0f", p.health);
                    note(s, text);
                }
                begin(s, Step::Walk);
                walk = 0;
            }
            break;
        case Step::Walk: {
            // Half a second each way in each of four directions, at a walk. The drop is on the
            // rim's -x side: that way is walked only coming back, so the lag of a slow frame's
            // turn never carries the body past where it landed.
            static constexpr float kLegYaw[8] = {0.0f, 180.0f, 90.0f, 270.0f, 270.0f, 90.0f, 0.0f, 180.0f};
            const int leg = static_cast<int>(t / 0.5);
            if (!alive(s) || s.world.activeDim != DimId::Inferno || p.pos.y < landed.y - 0.5f) {
                note(s, "fell walking off its landing");
                begin(s, Step::Done);
            } else if (leg >= 8) {
                begin(s, Step::Back);
            } else {
                p.camera.yaw = kLegYaw[leg];
                p.camera.pitch = 0.0f;
                p.syncCamera();
                s.input.scripted.keys[kTripKeyW] = 1;
            }
            break;
        }
        case Step::Back:
            if (s.world.activeDim == DimId::Overworld) {
                begin(s, Step::Home);
            } else if (t > 40.0 || !alive(s)) {
                note(s, "no way home");
                begin(s, Step::Done);
            } else if (!s.world.travel.status.requested) {
                if (const std::optional<glm::vec3> warp = tripNearestPortal(s, BlockId::InfernoPortal))
                    tripSteer(s, *warp, true);
            }
            break;
        case Step::Home:
            if (t > 3.0) {
                if (tripFlatDistance(p.pos, sheet) > 6.0f || s.world.activeDim != DimId::Overworld)
                    note(s, "home away from its frame");
                const auto& lines = s.chat.transcript();
                const long told = std::count(lines.begin() + static_cast<long>(std::min(chatMark, lines.size())),
                                             lines.end(), kLedgeWarpLine);
                if (told != 1)
                    note(s, "told of the warp " + std::to_string(told) + " times");
                note(s, "home");
                begin(s, Step::Done);
            }
            break;
        }
        return false;
    }
};

// The guest: once told the frame, takes its trip, then says what it met.
int runLedgeGuest(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost)
{
    testsupport::playerHome(root, "climber");
    Args args = twoGamesJoinArgs(port);
    std::string heard;
    LedgeTrip trip;
    bool told = false;
    const double startedAt = testsupport::processClock();
    TwoGamesPlay play;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (testsupport::processClock() - startedAt > kLedgeDeadline)
            s.window->setShouldClose(true);
        if (play.frames() < 30 || !s.frame.client)
            return;
        if (const std::optional<std::string> line = twoGamesHear(fromHost, heard)) {
            glm::ivec3 f(0);
            if (std::sscanf(line->c_str(), "frame %d %d %d", &f.x, &f.y, &f.z) == 3)
                trip.start(s, f, kLedgeGuestStay);
            if (*line == "quit")
                s.window->setShouldClose(true);
        }
        if (trip.pass(s) && !told) {
            told = true;
            for (const std::string& l : trip.said)
                twoGamesSay(toHost, "guest " + l);
            twoGamesSay(toHost, "guest done");
        }
    };
    return runGame(args, driver, stagedRuns());
}

// The host, in a window: builds and lights the frame before the guest, makes
// the Inferno beyond it a ledge's rim, watching from above, tells the guest;
// once the guest is home takes the same trip itself, then writes what both met.
int runLedgeHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    int phase = 0;
    double since = 0.0;
    glm::ivec3 frame(0);
    LedgeTrip trip;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (testsupport::processClock() - play.startedAt > kLedgeDeadline)
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState == GameState::Title)
            return;
        while (const std::optional<std::string> line = twoGamesHear(fromGuest, heard)) {
            std::fprintf(stderr, "two games: %s\n", line->c_str());
            if (*line == "guest done" && phase == 2)
                phase = 3;
        }
        const std::vector<net::PlayerState> guests = s.world.host->clientStates();
        if (phase == 0 && !guests.empty() && s.world.now - since > 3.0 && since > 0.0) {
            frame = ledgeFrameBefore(s, guests.front().pos);
            s.world.player.mode = GameMode::Creative;
            s.world.player.flying = true;
            DimensionTable table = dimensionTable(s.world);
            travelToDimension(s.world, table, DimId::Inferno, ledgeFarSide(frame) + glm::vec3(0.0f, 120.0f, 0.0f), false,
                              0, true, false);
            phase = 1;
        } else if (phase == 0 && !guests.empty() && since <= 0.0) {
            since = s.world.now;
        } else if (phase == 1) {
            Dimension* inferno = s.world.dimensions[static_cast<size_t>(DimId::Inferno)].get();
            const glm::vec3 far = ledgeFarSide(frame);
            if (inferno != nullptr && arrivalTerrainReady(*inferno, far) &&
                arrivalTerrainReady(*inferno, far + glm::vec3(static_cast<float>(testsupport::kLedgeReach), 0.0f,
                                                              static_cast<float>(testsupport::kLedgeReach))) &&
                arrivalTerrainReady(*inferno, far - glm::vec3(static_cast<float>(testsupport::kLedgeReach), 0.0f,
                                                              static_cast<float>(testsupport::kLedgeReach)))) {
                testsupport::shapeInfernoLedge(inferno->world, far, 5);
                twoGamesSay(toGuest, "frame " + std::to_string(frame.x) + " " + std::to_string(frame.y) + " " +
                                         std::to_string(frame.z));
                phase = 2;
            }
        } else if (phase == 3) {
            // Home before the frame, as a walking player, and through it.
            DimensionTable table = dimensionTable(s.world);
            const glm::vec3 before(frame.x + 2.0f, frame.y + 1.0f, frame.z + 3.5f);
            travelToDimension(s.world, table, DimId::Overworld, before, false, 0, true, false);
            s.world.player.mode = GameMode::Survival;
            s.world.player.flying = false;
            s.world.player.health = s.world.player.maxHealth;
            trip.start(s, frame, kLedgeHostStay);
            phase = 4;
        } else if (phase == 4 && trip.pass(s)) {
            for (const std::string& l : trip.said)
                std::fprintf(stderr, "two games: host %s\n", l.c_str());
            twoGamesSay(toGuest, "quit");
            s.window->setShouldClose(true);
        }
    };
    return runGame(args, driver, stagedRuns());
}

TEST(TwoGameProcesses, AGuestAndTheHostLandOnALedgesRimInTheInfernoStayAndComeBackByTheirFrame)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-ledge");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runLedgeHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 6);
    EXPECT_EQ(runLedgeGuest(root, port, toHost[1], toGuest[0]), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    const std::string log = rig.hostLogText();
    std::vector<std::string> guestSaid, hostSaid;
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("two games: guest ", 0) == 0 && l != "two games: guest done")
            guestSaid.push_back(l.substr(17, l.find(" at ") - 17));
        if (l.rfind("two games: host ", 0) == 0)
            hostSaid.push_back(l.substr(16, l.find(" at ") - 16));
    }
    const std::vector<std::string> wellTravelled = {"landed", "home"};
    EXPECT_EQ(guestSaid, wellTravelled) << log;
    EXPECT_EQ(hostSaid, wellTravelled) << log;
    EXPECT_EQ(log.find("set back"), std::string::npos) << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}

// Whether a line starting with head is in the chat.
bool twoGamesChatHas(const Session& s, const std::string& head)
{
    return std::any_of(s.chat.lines.begin(), s.chat.lines.end(),
                       [&head](const auto& line) { return line.text.rfind(head, 0) == 0; });
}

// The host of the bed and the lava: a stone pad 24 blocks east of the guest,
// a bed on it and a lava hole in its floor; the guest is put on the pad, uses
// the bed, and is then put into the lava.
int runBedHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    int step = 0;
    double stepAt = 0.0;
    glm::ivec3 pad{0};
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 40.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late())
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState != GameState::Playing || s.world.host->clientStates().empty())
            return;
        s.world.player.health = s.world.player.maxHealth; // the host only watches
        const net::PlayerState g = s.world.host->clientStates().front();
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        if (line && *line == "quit")
            s.window->setShouldClose(true);
        Dimension* d = currentDimension(s.world);
        if (d == nullptr)
            return;
        const auto tp = [&](const glm::vec3& at) {
            char text[96];
            std::snprintf(text, sizeof text, "/tp sleeper %.1f %.1f %.1f", at.x, at.y, at.z);
            PlayRefs refs = playRefs(s);
            submitChatLine(refs, text);
        };
        if (step == 0 && line && *line == "ready") {
            net::AdminAction survival;
            survival.kind = static_cast<uint8_t>(net::AdminActionKind::GameMode);
            survival.value = static_cast<int32_t>(GameMode::Survival);
            s.world.host->sendAdminAction(g.id, survival);
            const int x = static_cast<int>(std::floor(g.pos.x)) + 24, z = static_cast<int>(std::floor(g.pos.z));
            pad = glm::ivec3(x, d->generator().terrainHeightAt(x, z) + 1, z);
            padAround(s, glm::vec3(pad));
            // The bed's foot two east of the pad's middle, its head east of it.
            const glm::ivec3 foot = pad + glm::ivec3(2, 0, 0);
            constexpr uint8_t kFacingEast = 3 << 1, kHead = 8;
            for (const auto& [cell, state] : {std::pair{foot, kFacingEast},
                                              std::pair{foot + glm::ivec3(1, 0, 0), uint8_t(kFacingEast | kHead)}}) {
                d->world.setBlockWithState(cell.x, cell.y, cell.z, BlockId::Bed, state);
                s.world.edits.recordBlockEdit(s.world.activeDim, cell, BlockId::Bed, state, 0);
            }
            stepAt = s.world.now;
            step = 1;
        } else if (step == 1 && s.world.now - stepAt > 1.5) {
            tp(glm::vec3(pad) + glm::vec3(0.5f, 0.0f, 0.5f));
            twoGamesSay(toGuest, "bed " + std::to_string(pad.x + 2) + " " + std::to_string(pad.y) + " " +
                                     std::to_string(pad.z));
            step = 2;
        } else if (step == 2 && line && *line == "spawn set") {
            stepAt = s.world.now; // the bed's use reaches the host before the guest moves on
            step = 3;
        } else if (step == 3 && s.world.now - stepAt > 1.5) {
            tp(glm::vec3(pad) + glm::vec3(-1.5f, 0.0f, -5.5f)); // six north of the bed's row, clear of it
            stepAt = s.world.now;
            step = 4;
        } else if (step == 4 && s.world.now - stepAt > 1.5 &&
                   glm::distance(g.pos, glm::vec3(pad) + glm::vec3(-1.5f, 0.0f, -5.5f)) < 0.8f) {
            // A shaft of stone round the guest, filled with lava where it stands: a death no walk escapes.
            const glm::ivec3 at = pad + glm::ivec3(-2, 0, -6);
            for (int dy = 0; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dz = -1; dz <= 1; ++dz) {
                        const glm::ivec3 c = at + glm::ivec3(dx, dy, dz);
                        const BlockId b = dx == 0 && dz == 0 ? BlockId::Lava : BlockId::Stone;
                        d->world.setBlockWithState(c.x, c.y, c.z, b, 0);
                        s.world.edits.recordBlockEdit(s.world.activeDim, c, b, 0, 0);
                    }
            step = 5;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// What the sleeper saw of its respawn, for the checks.
struct BedWaking {
    glm::ivec3 bed{0};
    float fromBed = -1.0f;      // the feet from where the bed puts a waking player
    bool died = false;
    bool woke = false;          // standing again after the respawn
    float health = -1.0f, maxHealth = -1.0f;
    float burning = -1.0f;      // the burn left three seconds after waking
    bool wokeLine = false;      // "[SPAWN] You wake at your bed."
};

// The sleeper: sleeps in the host's bed, dies in its lava, respawns with Enter
// on the death screen and looks where it wakes and how it stands three seconds on.
int runBedGuest(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, BedWaking& seen)
{
    testsupport::playerHome(root, "sleeper");
    twoGamesAccount();
    Args args = twoGamesJoinArgs(port);
    std::string heard;
    int bedAt = -1, deadAt = -1, wokeAt = -1;
    bool spawnSaid = false;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 40.0;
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
            s.world.inventory.selected = 8; // an empty hand
            twoGamesSay(toHost, "ready");
        }
        const std::optional<std::string> line = twoGamesHear(fromHost, heard);
        if (line && std::sscanf(line->c_str(), "bed %d %d %d", &seen.bed.x, &seen.bed.y, &seen.bed.z) == 3)
            bedAt = f;
        // On the pad: the bed is looked at and used until it says the spawn is set.
        if (bedAt >= 0 && !spawnSaid && f - bedAt > 40) {
            p.camera.lookAt(glm::vec3(seen.bed) + glm::vec3(0.5f, 0.3f, 0.5f));
            p.syncCamera();
            if ((f - bedAt) % 20 == 0 && s.play.hit.hit && twoGamesBlock(s, s.play.hit.cell) == BlockId::Bed)
                s.input.scripted.mouse[1] = 1;
            if (twoGamesChatHas(s, "[BED] Spawn set.")) {
                spawnSaid = true;
                twoGamesSay(toHost, "spawn set");
            }
        }
        if (s.frame.gameState == GameState::Dead && deadAt < 0) {
            seen.died = true;
            deadAt = f;
        }
        if (deadAt >= 0 && f == deadAt + 40)
            s.input.scripted.keys[kKeyEnter] = 1; // RESPAWN
        const TravelStatus& t = s.world.travel.status;
        if (deadAt >= 0 && wokeAt < 0 && f > deadAt + 40 && s.frame.gameState == GameState::Playing &&
            !t.respawnAwaited && !t.requested && p.health > 0.0f) {
            wokeAt = f;
            seen.woke = true;
            seen.fromBed = glm::distance(p.pos, glm::vec3(seen.bed) + glm::vec3(0.5f, 1.01f, 0.5f));
        }
        if (wokeAt >= 0 && f == wokeAt + 180) {
            seen.health = p.health;
            seen.maxHealth = p.maxHealth;
            seen.burning = p.burnTime;
            seen.wokeLine = twoGamesChatHas(s, "[SPAWN] You wake at your bed.");
            twoGamesSay(toHost, "quit");
            s.window->setShouldClose(true);
        }
    };
    return runGame(args, driver, stagedRuns());
}

// A joined guest that dies in lava and respawns wakes at the bed it slept in,
// whole and unburnt: the host decides where it wakes, and it wakes only there.
TEST(TwoGameProcesses, AGuestThatDiesInLavaWakesAtItsBedWholeAndUnburnt)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-bed");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runBedHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 6);
    BedWaking seen;
    EXPECT_EQ(runBedGuest(root, port, toHost[1], toGuest[0], seen), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    const std::string log = rig.hostLogText();
    ASSERT_TRUE(seen.died) << "the guest put into the lava dies there\n" << log;
    ASSERT_TRUE(seen.woke) << log;
    EXPECT_LT(seen.fromBed, 1.5f) << "the guest wakes at its bed, not at the world spawn\n" << log;
    EXPECT_EQ(seen.health, seen.maxHealth) << "three seconds after waking the guest is whole\n" << log;
    EXPECT_EQ(seen.burning, 0.0f) << "no fire of the lava follows the guest to its bed\n" << log;
    EXPECT_TRUE(seen.wokeLine) << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}


// A host of the world in the folder: it hosts when told "host" (at once when
// `wait` is false), and quits when told "quit".
int runLeavingHost(const std::filesystem::path& root, const std::filesystem::path& world, uint16_t port,
                   int fromGuest, bool wait)
{
    // Told once the guest is back at the menus, which may take minutes on a slow machine.
    // A closed pipe (the guest gave up) ends the wait.
    std::string told;
    for (const double from = testsupport::processClock(); wait && told != "host\n" && testsupport::processClock() - from < 240.0;) {
        char c = 0;
        const ssize_t n = ::read(fromGuest, &c, 1);
        if (n == 0)
            return 3;
        if (n == 1)
            told.push_back(c);
        else
            ::usleep(50000);
    }
    if (wait && told != "host\n")
        return 3;
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    args.serverWorld = world.string();
    std::string heard;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 60.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        s.world.player.health = s.world.player.maxHealth; // the host only watches
        if (play.late() || twoGamesHear(fromGuest, heard) == std::string("quit"))
            s.window->setShouldClose(true);
    };
    return runGame(args, driver, stagedRuns());
}

// What the guest of a host that quits met.
struct LostHost {
    float keptHealth = -1.0f;   // while the host was heard
    bool copyHurt = false;      // its copy took a wound once the host fell silent
    double toMenus = -1.0;      // seconds from the host's quit to the online page
    std::string status;         // the online page's status line
    bool netLine = false;       // "[NET] " and the reason in the chat
    int32_t subPage = -1;
    std::string joinText;       // the direct join field
    bool rejoined = false;
    float rejoinHealth = -1.0f;
};

// The guest: wounded to 14 while the host is heard, tells the first host to
// quit; its copy takes a wound to 3 once the host is silent. Back at the online
// page it presses JOIN DIRECT IP once the second host hosts, and reads its health.
int runLostGuest(const std::filesystem::path& root, uint16_t port, int toFirst, int toSecond,
                 const std::filesystem::path& secondLog, LostHost& seen)
{
    testsupport::playerHome(root, "stayer");
    twoGamesAccount();
    Args args = twoGamesJoinArgs(port);
    double quitAt = -1.0;
    double hostingAt = -1.0;
    int pressAt = -1;
    int pass = 0;
    bool wasPlaying = false;
    int rejoinedAt = -1;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 90.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        ++pass;
        if (play.late())
            s.window->setShouldClose(true);
        const int f = play.frames();
        Player& p = s.world.player;
        if (f == 60 && quitAt < 0.0) {
            p.health = 14.0f;
            p.hunger = p.maxHunger;
        }
        if (f == 150 && quitAt < 0.0) {
            seen.keptHealth = p.health;
            twoGamesSay(toFirst, "quit");
            quitAt = testsupport::processClock();
        }
        // The host is silent: what the copy does from here is not the host's world's.
        if (quitAt >= 0.0 && !seen.copyHurt && s.frame.client && !s.frame.client->connected() &&
            s.frame.gameState == GameState::Playing) {
            p.health = 3.0f;
            seen.copyHurt = true;
        }
        if (s.frame.gameState == GameState::OnlinePlay && seen.toMenus < 0.0) {
            seen.toMenus = testsupport::processClock() - quitAt;
            seen.status = s.frame.onlineStatusText;
            seen.netLine = twoGamesChatHas(s, "[NET] " + s.frame.onlineStatusText);
            seen.subPage = s.onlinePage.subPage;
            seen.joinText = s.onlinePage.directJoinText;
            twoGamesSay(toSecond, "host");
        }
        if (seen.toMenus >= 0.0 && hostingAt < 0.0 &&
            testsupport::fileText(secondLog).find("hosting world") != std::string::npos)
            hostingAt = testsupport::processClock();
        // The page's own button, pressed as a hand would, two seconds after the host is back.
        if (hostingAt >= 0.0 && pressAt < 0 && testsupport::processClock() - hostingAt > 2.0 &&
            s.frame.gameState == GameState::OnlinePlay) {
            const float x = std::max(0.12f * s.hud.width, 80.0f);
            s.input.scripted.cursor = testsupport::hudToWindow(*s.window, {x + 120.0f, 226.0f + 276.0f + 20.0f});
            pressAt = pass;
        }
        if (pressAt >= 0 && pass == pressAt + 10) {
            const glm::dvec2 w = s.input.scripted.cursor;
            s.input.onMouseButton(0, 1, w.x, w.y);
        }
        if (pressAt >= 0 && pass >= pressAt + 10 && pass < pressAt + 14)
            s.input.scripted.mouse[0] = 1;
        if (pressAt >= 0 && pass == pressAt + 14) {
            const glm::dvec2 w = s.input.scripted.cursor;
            s.input.onMouseButton(0, 0, w.x, w.y);
        }
        const bool playing = s.frame.gameState == GameState::Playing && s.frame.client && s.frame.client->connected();
        if (pressAt >= 0 && playing && !wasPlaying)
            rejoinedAt = pass;
        wasPlaying = playing;
        if (rejoinedAt >= 0 && pass == rejoinedAt + 90) {
            seen.rejoined = true;
            seen.rejoinHealth = p.health;
            twoGamesSay(toSecond, "quit");
            s.window->setShouldClose(true);
        }
    };
    return runGame(args, driver, stagedRuns());
}

// A host that quits to the title leaves its guest no copy to play on: the
// guest is told why, as the connection's failure words it, and is at the
// online page with the same join to press again; joining the world hosted
// again, it has what the host last knew of it, not the copy's wound.
TEST(TwoGameProcesses, AGuestWhoseHostQuitsIsBackAtTheMenusAndRejoinsWithoutTheCopysWound)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play three games at once";
    TwoGamesRig rig("two-games-lost-host");
    const std::filesystem::path& root = rig.root();
    const std::filesystem::path world = root / "hosted-world";
    const std::filesystem::path secondLog = root / "host2.log";
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toFirst[2];
    int toSecond[2];
    ASSERT_EQ(::pipe(toFirst), 0);
    ASSERT_EQ(::pipe(toSecond), 0);
    const pid_t second = rig.forkGame(
        [&] {
            ::close(toFirst[0]);
            ::close(toFirst[1]);
            ::close(toSecond[1]);
            ::fcntl(toSecond[0], F_SETFL, O_NONBLOCK);
            return runLeavingHost(root, world, port, toSecond[0], true);
        },
        secondLog);
    ASSERT_GE(second, 0);
    const pid_t first = rig.forkGame(
        [&] {
            ::close(toFirst[1]);
            ::close(toSecond[0]);
            ::close(toSecond[1]);
            ::fcntl(toFirst[0], F_SETFL, O_NONBLOCK);
            return runLeavingHost(root, world, port, toFirst[0], false);
        },
        rig.hostLog());
    ASSERT_GE(first, 0);
    ::close(toFirst[0]);
    ::close(toSecond[0]);
    rig.awaitHosting(600, 6);
    LostHost seen;
    EXPECT_EQ(runLostGuest(root, port, toFirst[1], toSecond[1], secondLog, seen), 0);
    ::close(toFirst[1]);
    ::close(toSecond[1]);
    const std::optional<int> firstWaited = testsupport::waitForChild(first, std::chrono::seconds(200));
    const std::optional<int> secondWaited = testsupport::waitForChild(second, std::chrono::seconds(400));
    ASSERT_TRUE(firstWaited.has_value() && secondWaited.has_value()) << "a host was still running";
    const std::string logs = rig.hostLogText() + "\n--- hosted again ---\n" + testsupport::fileText(secondLog);
    ASSERT_TRUE(seen.copyHurt) << "the guest heard its host fall silent\n" << logs;
    ASSERT_GE(seen.toMenus, 0.0) << "the guest is brought back to the online page\n" << logs;
    // Five seconds of silence, the route dropped after eight, then ten more looking for it.
    EXPECT_LT(seen.toMenus, 30.0) << logs;
    EXPECT_EQ(seen.status, "Lost the tunnel to the host") << logs;
    EXPECT_TRUE(seen.netLine) << "the chat says it too";
    EXPECT_EQ(seen.subPage, 3) << "the page opens where the direct join is";
    EXPECT_EQ(seen.joinText, "127.0.0.1:" + std::to_string(port)) << "with the address it joined";
    ASSERT_TRUE(seen.rejoined) << "JOIN DIRECT IP joins the world hosted again\n" << logs;
    EXPECT_GE(seen.rejoinHealth, seen.keptHealth) << "the guest has its health as the host last knew it, not "
                                                     "the copy's "
                                                  << logs;
    EXPECT_GE(seen.keptHealth, 14.0f);
}

// The visitor: by its own commands into Jade and home, into The Second and
// home, into the sea and then the Zodazed, telling after each arrival what
// stands and what it was told there; the host is told to quit at the end.
int runVisitor(const std::filesystem::path& root, uint16_t port, int toHost, std::string& saw)
{
    testsupport::playerHome(root, "visitor");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 150.0; // six trips, each with its world's first chunks
    struct Leg {
        const char* command; // typed once the last arrival has settled
        DimId into;
    };
    // The Zodazed last: a plain trip out of it goes back where it came from.
    const Leg legs[] = {{"/dimension 4", DimId::Jade},     {"/dimension 0", DimId::Overworld},
                        {"/dimension 2", DimId::Second},   {"/dimension 0", DimId::Overworld},
                        {"/dimension 9", DimId::Poop},     {"/dimension 12", DimId::Zodazed}};
    constexpr int kLegs = static_cast<int>(std::size(legs));
    int leg = -1, typedAt = 0, restSince = 0, enteredAt = -1;
    size_t mark = 0;
    float restY = 0.0f;
    glm::vec3 landedAt{0.0f}; // where the host put it, before any air of the world lifts it
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || leg >= kLegs)
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 120 || leg >= kLegs)
            return;
        const Player& p = s.world.player;
        if (std::fabs(p.pos.y - restY) > 0.05f || !(p.onGround || p.inLiquid))
            restY = p.pos.y, restSince = f;
        const bool there = leg >= 0 && s.world.activeDim == legs[leg].into && f - typedAt >= 30;
        if (there && enteredAt < 0) {
            enteredAt = f;
            landedAt = p.pos;
        }
        // The Second's shoals may lift it off its floor: two seconds there do.
        const bool lifted = there && legs[leg].into == DimId::Second && f - enteredAt >= 120;
        const bool settled = leg < 0 || (there && ((f - restSince >= 60 && f - typedAt >= 240) || lifted));
        if (!settled)
            return;
        if (leg >= 0) {
            const auto& all = s.chat.transcript();
            const std::vector<std::string> told(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
            const auto count = [&](const std::string& line) { return std::count(told.begin(), told.end(), line); };
            const World& w = currentDimension(s.world)->world;
            const glm::ivec3 c(glm::floor(landedAt));
            const auto any = [&](BlockId b, int reach, int below, int above) {
                for (int y = c.y - below; y <= c.y + above; ++y)
                    for (int z = c.z - reach; z <= c.z + reach; ++z)
                        for (int x = c.x - reach; x <= c.x + reach; ++x)
                            if (w.getBlock(x, y, z) == b)
                                return true;
                return false;
            };
            std::ostringstream out;
            switch (legs[leg].into) {
            case DimId::Jade: {
                // Two cells east, where the ground there takes one.
                const bool room = BlockRegistry::get(w.getBlock(c.x + 2, c.y, c.z)).replaceable &&
                                  w.isSolid(c.x + 2, c.y - 1, c.z);
                out << "jade: gate " << (any(BlockId::JadeDimensionalGate, 6, 3, 3) || !room) << ", line "
                    << count(kJadeGateLine);
                break;
            }
            case DimId::Second:
                out << "second: floor " << (c.y == 63 && w.getBlock(c.x, 62, c.z) == BlockId::Obsidian)
                    << ", achievement " << ((s.world.level.achievements >> 15) & 1u);
                break;
            case DimId::Zodazed:
                out << "zodazed: portal " << any(BlockId::ZodazedPortal, 4, 1, 4) << ", line "
                    << count(kZodazedReturnLine);
                break;
            case DimId::Poop: {
                const glm::vec3 dock = Structures::scatlingDockArrival();
                out << "sea: dock " << (glm::distance(glm::vec2(p.pos.x, p.pos.z), glm::vec2(dock.x, dock.z)) < 3.0f)
                    << ", lines " << count(scatlingArrivalLines()[0]) + count(scatlingArrivalLines()[3]);
                break;
            }
            default: out << "home"; break;
            }
            std::fprintf(stderr, "two games: %s at (%.1f, %.1f, %.1f)\n", out.str().c_str(), p.pos.x, p.pos.y, p.pos.z);
            saw += (saw.empty() ? "" : "; ") + out.str();
        }
        if (++leg >= kLegs) {
            twoGamesSay(toHost, "quit");
            return;
        }
        mark = s.chat.transcript().size();
        PlayRefs refs = playRefs(s);
        submitChatLine(refs, legs[leg].command);
        typedAt = f;
        enteredAt = -1;
    };
    return runGame(args, driver, stagedRuns()) == 0 ? 0 : 2;
}

// A joined player goes by its own commands into Jade, The Second, the sea and
// the Zodazed, and home from the first two: each arrival builds and says there
// what it does for the host's player, and every way home is open.
TEST(TwoGameProcesses, AGuestVisitsJadeTheSecondTheSeaAndTheZodazedAsTheHostDoes)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-worlds");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    ASSERT_EQ(::pipe(toHost), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            testsupport::playerHome(root, "host");
            return runStandingHost(twoGamesHostArgs(port), toHost[0], 240.0);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    rig.awaitHosting(600, 6);
    std::string saw;
    EXPECT_EQ(runVisitor(root, port, toHost[1], saw), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 120 s";
    const std::string log = rig.hostLogText();
    EXPECT_EQ(saw, "jade: gate 1, line 1; home; second: floor 1, achievement 1; home; sea: dock 1, lines 2; "
                   "zodazed: portal 1, line 1")
        << log;
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited)) << "status " << *hostWaited << "\n" << log;
    ::close(toHost[1]);
}

// The mean brightness of the sky on the left of the frame drawn (above the
// chat, beside the toasts and cards), 0..255.
double lightningBrightness(Session& s)
{
    const int w = s.window->fbWidth, h = s.window->fbHeight;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
    s.device->readbackBackbuffer(w, h, rgb.data());
    double sum = 0.0;
    int n = 0;
    for (int y = h / 10; y < h * 6 / 10; y += 3)
        for (int x = 0; x < w * 3 / 10; x += 3, ++n) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
            sum += (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3.0;
        }
    return n != 0 ? sum / n : 0.0;
}

// The host rains hard at midnight with no lightning of its own until the guest
// watches the sky, then strikes once.
int runLightningHost(const std::filesystem::path& root, uint16_t port, int fromGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool raining = false, struck = false, done = false;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        Weather& w = s.world.weather;
        if (line && *line == "ready")
            raining = true;
        if (line && *line == "watch") {
            w.flash = 1.0f;
            struck = true;
        }
        if (line && *line == "done")
            done = true;
        if (raining) {
            w.raining = true;
            w.rainIntensity = 1.0f;
            w.changeTimer = 1000.0f;
            w.timeOfDay = 0.0f;
            if (!struck)
                w.flash = 0.0f;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// The guest looks up into the host's rain: the sky's brightness before the
// host's strike and the brightest frame in the second after it.
int runLightningGuest(const std::filesystem::path& root, uint16_t port, int toHost, double& calm, double& peak)
{
    testsupport::playerHome(root, "skywatcher");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    int wetAt = -1, watchAt = -1, calmFrames = 0;
    calm = peak = 0.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late())
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        s.world.player.camera.pitch = 35.0f;
        s.world.player.syncCamera();
        if (f == 120)
            twoGamesSay(toHost, "ready");
        if (wetAt < 0 && f > 120 && s.world.weather.rainIntensity > 0.95f)
            wetAt = f;
    };
    driver.beforePresent = [&](Session& s) {
        const int f = play.frames();
        if (wetAt < 0 || f < wetAt + 30)
            return;
        if (watchAt < 0) {
            calm += lightningBrightness(s);
            if (++calmFrames == 10) {
                calm /= calmFrames;
                writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_rain_calm.png", s.window->fbWidth,
                                s.window->fbHeight);
                twoGamesSay(toHost, "watch");
                watchAt = f;
            }
            return;
        }
        const double now = lightningBrightness(s);
        if (now > peak) {
            peak = now;
            if (peak > calm + 25.0)
                writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_rain_flash.png", s.window->fbWidth,
                                s.window->fbHeight);
        }
        if (f - watchAt > 90) {
            twoGamesSay(toHost, "done");
            s.window->setShouldClose(true);
        }
    };
    return runGame(args, driver, stagedRuns());
}

// The host's lightning lights the guest's sky as it lights the host's.
TEST(TwoGameProcesses, TheHostsLightningFlashesOnTheGuestsScreen)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-lightning");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    ASSERT_EQ(::pipe(toHost), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runLightningHost(root, port, toHost[0]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    rig.awaitHosting(600, 6);
    double calm = 0.0, peak = 0.0;
    EXPECT_EQ(runLightningGuest(root, port, toHost[1], calm, peak), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(200));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running";
    std::fprintf(stderr, "two games: the guest's sky %.1f in the rain, %.1f at the host's strike\n", calm, peak);
    EXPECT_GT(calm, 0.0) << "the guest never saw the host's rain\n" << rig.hostLogText();
    EXPECT_GT(peak, calm + 25.0) << "the sky of the guest: " << calm << " in the rain, at most " << peak
                                 << " after the host's strike";
    ::close(toHost[1]);
}


// The host throws blood at the ground before the guest when it says where it
// looks, and ends when the guest has seen it.
int runBloodHost(const std::filesystem::path& root, uint16_t port, int fromGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        glm::vec3 at;
        if (line && std::sscanf(line->c_str(), "ready %f %f %f", &at.x, &at.y, &at.z) == 3)
            if (Dimension* d = currentDimension(s.world); d != nullptr && d->entities)
                d->entities->fireDislocator(at + glm::vec3(0.0f, 1.6f, 0.0f), {0.0f, -1.0f, 0.0f}, 0, 0, 1.0f,
                                            0.085f, 7u);
        if (line && *line == "done")
            done = true;
    };
    return runGame(args, driver, stagedRuns());
}

// The guest looks down at the ground two blocks ahead, tells the host where,
// and watches its own game draw the pools there.
int runBloodGuest(const std::filesystem::path& root, uint16_t port, int toHost, size_t& pools, float& nearest)
{
    testsupport::playerHome(root, "bloodwatcher");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    int seenAt = -1;
    glm::vec3 target(0.0f);
    pools = 0;
    nearest = 1e9f;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late())
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        s.world.player.camera.pitch = -55.0f;
        s.world.player.syncCamera();
        if (f == 120) {
            glm::vec3 ahead = s.world.player.camera.front();
            ahead.y = 0.0f;
            target = s.world.player.pos + 2.0f * glm::normalize(ahead);
            char line[96];
            std::snprintf(line, sizeof line, "ready %.3f %.3f %.3f", target.x, target.y, target.z);
            twoGamesSay(toHost, line);
        }
        const Dimension* d = currentDimension(s.world);
        if (f > 120 && seenAt < 0 && d != nullptr && d->entities && !d->entities->bloodPools().pools().empty())
            seenAt = f;
    };
    driver.beforePresent = [&](Session& s) {
        if (seenAt < 0 || play.frames() < seenAt + 60)
            return;
        const Dimension* d = currentDimension(s.world);
        pools = d->entities->bloodPools().pools().size();
        for (const BloodPool& p : d->entities->bloodPools().pools())
            nearest = std::min(nearest, glm::length(glm::vec2(p.pos.x - target.x, p.pos.z - target.z)));
        writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_blood_pools.png", s.window->fbWidth,
                        s.window->fbHeight);
        twoGamesSay(toHost, "done");
        s.window->setShouldClose(true);
    };
    return runGame(args, driver, stagedRuns());
}

// Blood the host's world throws pools on the ground, and the guest's game
// draws the host's pools where they lie.
TEST(TwoGameProcesses, TheHostsBloodPoolsLieInTheGuestsGame)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-blood");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    ASSERT_EQ(::pipe(toHost), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runBloodHost(root, port, toHost[0]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    rig.awaitHosting(600, 6);
    size_t pools = 0;
    float nearest = 0.0f;
    EXPECT_EQ(runBloodGuest(root, port, toHost[1], pools, nearest), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(200));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running";
    std::fprintf(stderr, "two games: the guest draws %zu pools, the nearest %.2f from where it looked\n", pools,
                 nearest);
    EXPECT_GE(pools, 1u) << rig.hostLogText();
    EXPECT_LT(nearest, 0.5f) << "the pool lies where the host threw the blood";
    ::close(toHost[1]);
}


// The host's player stays in the overworld; the host sends the guest into a
// test chamber that has an overseer, cubes and turrets, once its game says it
// is in. The guest's game counts the host's ones it shows there.
int runChamberHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int chamber)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false, sent = false;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        if (line && *line == "ready" && !sent && s.world.host)
            for (const net::PlayerState& g : s.world.host->clientStates())
                sent = sent || s.world.host->transitionClient(g.id, static_cast<uint8_t>(DimId::Crucible),
                                                              crucible::chamber(chamber).start);
        if (line && *line == "done")
            done = true;
    };
    return runGame(args, driver, stagedRuns());
}

struct ChamberSight {
    int overseers = 0, cubes = 0, turrets = 0, own = 0;
    bool arrived = false;
};

int runChamberGuest(const std::filesystem::path& root, uint16_t port, int toHost, int chamber, ChamberSight& seen)
{
    testsupport::playerHome(root, "chamberguest");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    int arrivedAt = -1;
    LoopDriver driver;
    const auto count = [chamber](const std::vector<Entity>& list, EntityType type) {
        int n = 0;
        for (const Entity& e : list)
            n += e.alive && e.type == type && crucible::chamberAt(e.pos) == chamber ? 1 : 0;
        return n;
    };
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late())
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f == 60)
            twoGamesSay(toHost, "ready");
        if (f > 60 && arrivedAt < 0 && s.world.activeDim == DimId::Crucible &&
            crucible::chamberAt(s.world.player.pos) == chamber) {
            arrivedAt = f;
            seen.arrived = true;
        }
    };
    driver.beforePresent = [&](Session& s) {
        if (arrivedAt < 0)
            return;
        const std::vector<Entity>& mirror = s.frame.client->entities;
        seen.overseers = count(mirror, EntityType::Tevak8dos);
        seen.cubes = count(mirror, EntityType::CrucibleCube);
        seen.turrets = count(mirror, EntityType::CrucibleTurret);
        const bool all = seen.overseers > 0 && seen.cubes > 0 && seen.turrets > 0;
        if (!all && play.frames() < arrivedAt + 900)
            return;
        // Nothing of the guest's own world of the wing.
        if (const Dimension* d = currentDimension(s.world); d != nullptr && d->entities)
            for (const EntityType t : {EntityType::Tevak8dos, EntityType::CrucibleCube, EntityType::CrucibleTurret})
                seen.own += count(d->entities->entities(), t);
        s.world.player.camera.yaw = 0.0f;
        s.world.player.syncCamera();
        writeScreenshot(*s.device, paths::exeDir() + "/play_two_games_chamber_props.png", s.window->fbWidth,
                        s.window->fbHeight);
        twoGamesSay(toHost, "done");
        s.window->setShouldClose(true);
    };
    return runGame(args, driver, stagedRuns());
}

TEST(TwoGameProcesses, AGuestAloneInATestChamberMeetsTheHostsOverseerCubesAndTurrets)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    int chamber = -1;
    for (int k = 0; k < 24 && chamber < 0; ++k)
        if (!crucible::chamber(k).droppers.empty() && !crucible::chamber(k).turrets.empty())
            chamber = k;
    ASSERT_GE(chamber, 0);
    TwoGamesRig rig("two-games-chamber");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    ASSERT_EQ(::pipe(toHost), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runChamberHost(root, port, toHost[0], chamber);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    rig.awaitHosting(600, 6);
    ChamberSight seen;
    EXPECT_EQ(runChamberGuest(root, port, toHost[1], chamber, seen), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(200));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running";
    std::fprintf(stderr, "two games: in chamber %d the guest shows %d overseer(s), %d cube(s), %d turret(s)\n", chamber,
                 seen.overseers, seen.cubes, seen.turrets);
    ASSERT_TRUE(seen.arrived) << rig.hostLogText();
    EXPECT_EQ(seen.overseers, 1) << rig.hostLogText();
    EXPECT_EQ(seen.cubes, static_cast<int>(crucible::chamber(chamber).droppers.size()));
    EXPECT_EQ(seen.turrets, static_cast<int>(crucible::chamber(chamber).turrets.size()));
    EXPECT_EQ(seen.own, 0) << "the guest's game makes none itself";
    ::close(toHost[1]);
}


// What a game in its settings, opened from its pause menu, and its peer saw:
// whether the guest ever stopped counting itself joined, and how it ended.
struct SettingsPause {
    bool hostInSettings = false;   // the host's settings stood open twenty seconds
    bool guestInSettings = false;  // then the guest's
    bool guestFellBack = false;    // the guest re-joined or was lost meanwhile
    int hostDropped = 0;           // the host's log: the guest timed out
    bool joinedAfter = false;      // the guest still plays in the session after both
};

// The settings page as the pause menu opens it, left open `seconds`, then
// closed with Escape as a hand would, and play resumed from the pause menu.
struct SettingsStay {
    double openedAt = -1.0;
    bool closing = false;
    bool done = false;
    void step(Session& s, double seconds)
    {
        if (done)
            return;
        ScreenRefs screens = screenRefs(s);
        if (openedAt < 0.0) {
            if (s.frame.gameState != GameState::Playing)
                return;
            s.frame.gameState = GameState::Paused;
            pauseAnswer(screens, MenuAction::OpenSettings);
            openedAt = testsupport::processClock();
            return;
        }
        if (s.frame.gameState == GameState::SettingsMenu && testsupport::processClock() - openedAt > seconds)
            s.input.scripted.keys[kKeyEscape] = 1;
        if (s.frame.gameState == GameState::Paused) {
            pauseAnswer(screens, MenuAction::Resume);
            done = true;
        }
    }
};

// A host that opens its settings when the guest says "settings" and tells it
// "back" once they are closed; "quit" ends it.
int runSettingsHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    args.serverSeed = kTwoGamesSeed;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 90.0;
    std::string heard;
    bool asked = false, told = false;
    SettingsStay stay;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        s.world.player.health = s.world.player.maxHealth; // the host only waits
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        if (play.late() || line == std::string("quit"))
            s.window->setShouldClose(true);
        asked = asked || line == std::string("settings");
        if (asked)
            stay.step(s, 20.0);
        if (stay.done && !told) {
            told = true;
            twoGamesSay(toGuest, "back");
        }
    };
    return runGame(args, driver, stagedRuns());
}

// The guest: asks the host into its settings, watches its own session
// meanwhile, then sits in its own settings as long, and tells what it saw.
int runSettingsGuest(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, SettingsPause& seen)
{
    testsupport::playerHome(root, "waiter");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 120.0;
    std::string heard;
    bool hostBack = false;
    int endsAt = -1;
    SettingsStay stay;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late())
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        s.world.player.health = s.world.player.maxHealth;
        s.world.player.hunger = s.world.player.maxHunger;
        if (f == 120) {
            twoGamesSay(toHost, "settings");
            seen.hostInSettings = true;
        }
        hostBack = hostBack || twoGamesHear(fromHost, heard) == std::string("back");
        const net::Client* c = s.frame.client.get();
        if (f > 120 && (c == nullptr || !c->connected()))
            seen.guestFellBack = true;
        if (seen.guestFellBack && c == nullptr) { // lost: nothing more to see
            twoGamesSay(toHost, "quit");
            s.window->setShouldClose(true);
            return;
        }
        if (hostBack && !stay.done) {
            stay.step(s, 20.0);
            seen.guestInSettings = stay.openedAt >= 0.0;
        }
        if (stay.done && endsAt < 0)
            endsAt = f + 180;
        if (f == endsAt) {
            seen.joinedAfter = c != nullptr && c->connected() && s.frame.gameState == GameState::Playing;
            twoGamesSay(toHost, "quit");
            s.window->setShouldClose(true);
        }
    };
    return runGame(args, driver, stagedRuns());
}

// A game in its settings, opened from the pause menu, still serves its session
// as a paused game does: the host's guest is not lost meanwhile, nor is a
// guest dropped by its host while it reads its own settings.
TEST(TwoGameProcesses, AGameInItsSettingsKeepsItsSessionAsAPausedOneDoes)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-settings");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runSettingsHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 3);
    SettingsPause seen;
    EXPECT_EQ(runSettingsGuest(root, port, toHost[1], toGuest[0], seen), 0);
    ::close(toHost[1]);
    ::close(toGuest[0]);
    const std::optional<int> waited = testsupport::waitForChild(host, std::chrono::seconds(200));
    ASSERT_TRUE(waited.has_value()) << "the host was still running";
    const std::string log = rig.hostLogText();
    ASSERT_TRUE(seen.hostInSettings && seen.guestInSettings) << log;
    EXPECT_FALSE(seen.guestFellBack) << "the guest stayed joined all along\n" << log;
    EXPECT_EQ(log.find("timed out"), std::string::npos) << "the host never dropped its guest\n" << log;
    EXPECT_TRUE(seen.joinedAfter) << log;
}

// Moves the first stack of the item the pack holds into the hand; false for none.
bool twoGamesToHand(Inventory& inv, ItemId item)
{
    std::vector<ItemStack*> stacks = inv.hotbarPointers();
    for (ItemStack* st : inv.storagePointers())
        stacks.push_back(st);
    for (ItemStack* st : stacks)
        if (st != nullptr && !st->empty() && st->id == item) {
            std::swap(*st, inv.slot(inv.selectedHotbar()));
            return true;
        }
    return false;
}

// The keeper: picks up the empty cage the host drops at its feet, cages the cow
// the host sets before it, lets it out on the floor beside it and tells what
// its hands hold then.
int runCageKeeper(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, std::string& holds)
{
    testsupport::playerHome(root, "keeper");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    int phase = 0;
    double phaseAt = 0.0; // the keeper's clock, in seconds
    double pressedAt = -10.0;
    int pressFrames = 0;
    uint32_t cow = 0;
    glm::vec3 feet(0.0f);
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || phase == 6)
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        const std::optional<std::string> line = twoGamesHear(fromHost, heard);
        Inventory& inv = s.world.inventory;
        Player& p = s.world.player;
        const double t = s.world.now - phaseAt;
        // The first press a second into a step, once the host has seen the hand.
        const auto next = [&] { ++phase, phaseAt = s.world.now, pressedAt = s.world.now - 1.0, pressFrames = 0; };
        // A press held two frames, then time for the host's answer before the next.
        const auto press = [&] {
            if (pressFrames == 0 && s.world.now - pressedAt > 2.0) {
                pressedAt = s.world.now;
                pressFrames = 2;
            }
            s.input.scripted.mouse[1] = pressFrames > 0 ? 1 : 0;
            pressFrames = std::max(pressFrames - 1, 0);
        };
        const auto give = [&](const char* why) {
            holds = why;
            twoGamesSay(toHost, "done");
            phase = 6;
        };
        switch (phase) {
        case 0: // standing a while where it joined
            if (f >= 120) {
                inv.slot(inv.selectedHotbar()) = ItemStack{};
                feet = glm::floor(p.pos);
                twoGamesSay(toHost, "at " + std::to_string(static_cast<int>(feet.x)) + " " +
                                        std::to_string(static_cast<int>(feet.y)) + " " +
                                        std::to_string(static_cast<int>(feet.z)));
                next();
            }
            break;
        case 1: // the cow in sight and the cage picked up
            if (line)
                std::sscanf(line->c_str(), "cow %u", &cow);
            if (cow != 0 && tripCowSeenBy(s, cow) != nullptr && twoGamesToHand(inv, items::EmptyAnimalCage))
                next();
            else if (t > 30.0)
                give("no cage or no cow");
            break;
        case 2: // the cow caged
            if (const Entity* e = tripCowSeenBy(s, cow)) {
                p.camera.lookAt(e->pos + glm::vec3(0.0f, e->size.y * 0.5f, 0.0f));
                p.syncCamera();
            }
            press();
            if (inv.count(items::AnimalCage) > 0)
                next();
            else if (t > 20.0)
                give("no capture");
            break;
        case 3: // its cage in hand, the floor beside it in sight
            s.input.scripted.mouse[1] = 0;
            twoGamesToHand(inv, items::AnimalCage);
            p.camera.lookAt(feet + glm::vec3(-1.5f, -0.1f, 0.5f));
            p.syncCamera();
            if (t > 0.5)
                next();
            break;
        case 4: // let out
            p.camera.lookAt(feet + glm::vec3(-1.5f, -0.1f, 0.5f));
            p.syncCamera();
            press();
            if (inv.count(items::AnimalCage) == 0)
                next();
            else if (t > 20.0)
                give("no release");
            break;
        case 5:
            s.input.scripted.mouse[1] = 0;
            if (t > 1.0)
                give((std::to_string(inv.count(items::EmptyAnimalCage)) + " empty cage " +
                      std::to_string(inv.count(items::AnimalCage)) + " caged")
                         .c_str());
            break;
        default: break;
        }
    };
    return runGame(args, driver, stagedRuns()) == 0 ? 0 : 2;
}

// The host: a floor where the keeper stands, a cow before it and an empty cage
// at its feet; at the end, the cows there and what the host counts the keeper holding.
int runCageHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false;
    glm::ivec3 feet(0);
    bool placed = false;
    int cows = -1;
    uint32_t empty = 0, caged = 1;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0; // the guest's deadline counts too
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState != GameState::Playing)
            return;
        Dimension& d = *s.world.dimensions[0];
        if (const std::optional<std::string> line = twoGamesHear(fromGuest, heard)) {
            if (!placed && std::sscanf(line->c_str(), "at %d %d %d", &feet.x, &feet.y, &feet.z) == 3) {
                placed = true;
                // The host's own player steps aside: the cage is the keeper's to pick up.
                for (int dx = -4; dx <= 14; ++dx)
                    for (int dz = -4; dz <= 5; ++dz)
                        for (int dy = -1; dy <= 3; ++dy) {
                            const glm::ivec3 c = feet + glm::ivec3(dx, dy, dz);
                            const BlockId b = dy < 0 ? BlockId::Stone : BlockId::Air;
                            d.world.setBlockWithState(c.x, c.y, c.z, b, 0);
                            s.world.edits.recordBlockEdit(DimId::Overworld, c, b, 0, 0);
                        }
                for (Entity& e : d.entities->mutableEntities())
                    if (e.type == EntityType::Cow)
                        e.alive = false;
                s.world.player.pos = glm::vec3(feet) + glm::vec3(12.5f, 0.0f, 0.5f);
                s.world.player.vel = glm::vec3(0.0f);
                Entity& c = d.entities->spawn(EntityType::Cow, glm::vec3(feet) + glm::vec3(0.5f, 0.0f, 3.0f));
                d.entities->spawnDrop(glm::vec3(feet) + glm::vec3(0.5f, 0.3f, 0.5f), items::EmptyAnimalCage, 1);
                twoGamesSay(toGuest, "cow " + std::to_string(c.netId));
            } else if (*line == "done") {
                done = true;
            }
        }
        cows = 0;
        for (const Entity& e : d.entities->entities())
            cows += e.alive && e.type == EntityType::Cow && glm::distance(e.pos, glm::vec3(feet)) < 12.0f ? 1 : 0;
        for (const net::PlayerState& g : s.world.host->clientStates()) {
            empty = s.world.host->givenCount(g.id, items::EmptyAnimalCage);
            caged = s.world.host->givenCount(g.id, items::AnimalCage);
        }
    };
    const int status = runGame(args, driver, stagedRuns());
    std::fprintf(stderr, "two games: %d cow(s) by the keeper, its pack %u empty cage(s) and %u caged\n", cows, empty,
                 caged);
    return status == 0 && cows == 1 && empty == 1 && caged == 0 ? 0 : 3;
}

// A joined player cages the host's cow and lets it out again: the host
// hands the animal over and takes back the very one it handed.
TEST(TwoGameProcesses, AGuestCagesTheHostsCowAndLetsItOutAgain)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-cage");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runCageHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 6);
    std::string holds;
    EXPECT_EQ(runCageKeeper(root, port, toHost[1], toGuest[0], holds), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running";
    const std::string log = rig.hostLogText();
    EXPECT_EQ(holds, "1 empty cage 0 caged");
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited)) << "the host saw one cow and the cage back empty, status "
                                                    << *hostWaited << "\n" << log;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}

// The guest takes the wooden pick the host gave, stands before a cow held still
// and strikes it three times, each as soon as its own game shows the pick
// charged; it says what its game dealt, and hears what the cow lost.
int runChargedGuest(const std::filesystem::path& root, uint16_t port, int toHost, int fromHost, float& dealt,
                    float& lost)
{
    testsupport::playerHome(root, "striker");
    Args args = twoGamesJoinArgs(port);
    TwoGamesPlay play;
    std::string heard;
    uint32_t cow = 0;
    int phase = 0, phaseAt = 0, blows = 0, afterLast = 0;
    bool down = false;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || phase == 4)
            s.window->setShouldClose(true);
        const int f = play.frames();
        if (f < 0)
            return;
        const std::optional<std::string> line = twoGamesHear(fromHost, heard);
        const auto next = [&] { ++phase, phaseAt = f; };
        s.input.scripted.mouse[0] = 0;
        switch (phase) {
        case 0:
            if (f >= 120) {
                twoGamesSay(toHost, "ready");
                next();
            }
            break;
        case 1:
            if (line && std::sscanf(line->c_str(), "cow %u", &cow) == 1)
                next();
            break;
        case 2: { // before the cow: struck whenever the pick is charged
            const Entity* seen = nullptr;
            for (const Entity& e : s.frame.client->entities)
                if (e.netId == cow && e.alive)
                    seen = &e;
            if (f - phaseAt > 1800) {
                dealt = 0.0f; // fewer than three blows
                twoGamesSay(toHost, "struck 0 0");
                next();
                break;
            }
            if (seen == nullptr || f - phaseAt < 60)
                break;
            s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::WoodPickaxe, 1);
            // A seasoned fighter: its charged blow is more than the fifth of the
            // pick's hardest that the host allows a blow struck at once.
            s.world.player.attackStat.level = 150;
            s.world.player.camera.lookAt(seen->pos + glm::vec3(0.0f, 0.6f, 0.0f));
            s.world.player.syncCamera();
            if (down) {
                // Struck when the charge began again (a click past the cow strikes nothing): a
                // charged blow of its own game, the pick's damage at its own attack factor,
                // never critical on the ground.
                down = false;
                if (s.controller->attackCharge() < 0.5f) {
                    ++blows;
                    dealt += ItemRegistry::get(items::WoodPickaxe).attackDamage * s.world.player.attackMultiplier();
                }
            } else if (blows < 3 && s.world.player.onGround && s.controller->attackCharge() >= 1.0f) {
                s.input.scripted.mouse[0] = 1;
                down = true;
            }
            // Said a while after the last: the pipe is quicker than the way.
            if (blows == 3 && ++afterLast > 90) {
                twoGamesSay(toHost, "struck 3 " + std::to_string(dealt));
                next();
            }
            break;
        }
        case 3:
            if (line && std::sscanf(line->c_str(), "lost %f", &lost) == 1)
                next();
            else if (f - phaseAt > 900)
                next();
            break;
        default: break;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// The host lays a floor where the guest stands, hands it a wooden pick and puts
// a cow before it, holds the cow where it stands, and once the guest has
// struck tells it what the cow lost.
int runChargedHost(const std::filesystem::path& root, uint16_t port, int fromGuest, int toGuest)
{
    testsupport::playerHome(root, "host");
    Args args = twoGamesHostArgs(port);
    std::string heard;
    bool done = false;
    uint32_t cow = 0;
    glm::vec3 cowAt(0.0f);
    float lostInAll = 0.0f;
    TwoGamesPlay play;
    play.startedAt = testsupport::processClock() + 30.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        play.note(s);
        if (play.late() || done)
            s.window->setShouldClose(true);
        if (!s.world.host || s.frame.gameState != GameState::Playing)
            return;
        const std::optional<std::string> line = twoGamesHear(fromGuest, heard);
        Dimension* d = currentDimension(s.world);
        if (d == nullptr || !d->entities)
            return;
        EntityManager& em = *d->entities;
        if (line && *line == "ready" && !s.world.host->clientStates().empty()) {
            const net::PlayerState g = s.world.host->clientStates().front();
            padAround(s, g.pos);
            s.world.player.pos = g.pos + glm::vec3(3.0f, 0.0f, 3.0f);
            s.world.host->sendStackGrant(g.id, ItemStack(items::WoodPickaxe, 1));
            cowAt = g.pos + glm::vec3(0.0f, 0.0f, -2.0f);
            cow = em.spawn(EntityType::Cow, cowAt).netId;
            em.flushPending();
            twoGamesSay(toGuest, "cow " + std::to_string(cow));
        }
        // No other creature comes between the guest and the cow.
        if (cow != 0)
            for (Entity& e : em.mutableEntities())
                if (e.netId != cow && isMobType(e.type) && glm::distance(e.pos, cowAt) < 12.0f)
                    e.alive = false;
        // Held where it stands, whole again each frame: what it lost is summed.
        Entity* held = cow != 0 ? em.entityByNetId(cow) : nullptr;
        if (held != nullptr) {
            const float whole = mobDef(EntityType::Cow).maxHealth;
            lostInAll += std::max(whole - held->health, 0.0f);
            held->health = whole;
            held->pos = cowAt;
            held->vel = glm::vec3(0.0f);
        }
        int blows = 0;
        float dealt = 0.0f;
        if (line && std::sscanf(line->c_str(), "struck %d %f", &blows, &dealt) == 2) {
            const float lost = held != nullptr ? lostInAll : -1.0f;
            std::fprintf(stderr, "two games: %d blows of %.3f, the cow lost %.3f\n", blows, dealt, lost);
            twoGamesSay(toGuest, "lost " + std::to_string(lost));
            done = true;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// A joined player's charged blows land whole over the way, as they do alone:
// the host's own clock of its blows allows for the way, so a pick struck as
// soon as it is charged is never taken as struck too soon. (The cow is made
// whole each frame on the host, and what it lost summed.)
TEST(TwoGameProcesses, AGuestsChargedBlowsLandWhole)
{
    if (!twoGamesWanted())
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    TwoGamesRig rig("two-games-charge");
    const std::filesystem::path& root = rig.root();
    const uint16_t port = rig.port();
    ASSERT_NE(port, 0);
    int toHost[2];
    int toGuest[2];
    ASSERT_EQ(::pipe(toHost), 0);
    ASSERT_EQ(::pipe(toGuest), 0);
    const pid_t host = rig.forkGame(
        [&] {
            ::close(toHost[1]);
            ::close(toGuest[0]);
            ::fcntl(toHost[0], F_SETFL, O_NONBLOCK);
            return runChargedHost(root, port, toHost[0], toGuest[1]);
        },
        rig.hostLog());
    ASSERT_GE(host, 0);
    ::close(toHost[0]);
    ::close(toGuest[1]);
    ::fcntl(toGuest[0], F_SETFL, O_NONBLOCK);
    rig.awaitHosting(600, 6);
    float dealt = 0.0f, lost = -2.0f;
    EXPECT_EQ(runChargedGuest(root, port, toHost[1], toGuest[0], dealt, lost), 0);
    const std::optional<int> hostWaited = testsupport::waitForChild(host, std::chrono::seconds(400));
    ASSERT_TRUE(hostWaited.has_value()) << "the host was still running after 400 s";
    const std::string log = rig.hostLogText();
    EXPECT_GT(dealt, 0.0f) << "the guest never struck three charged blows";
    EXPECT_NEAR(lost, dealt, 0.01f) << log;
    EXPECT_TRUE(twoGamesExitedCleanly(*hostWaited)) << log;
    EXPECT_EQ(log.find("stronger than its held item"), std::string::npos) << log;
    ::close(toHost[1]);
    ::close(toGuest[0]);
}

} // namespace
} // namespace tevak2
