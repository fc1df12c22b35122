// A dedicated host and a guest in two game processes on loopback, the guest
// dying in the host's world as a player alone dies: it falls off its mount,
// wakes on its own feet where the host puts it, and picks up nothing while it
// lies dead.
//
// Runs only when TEVAK2_PROCESS_PLAY is set (and a display is there).

#include "support/ChildProcess.h"
#include "support/GameProcesses.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/Socket.h"
#include "server/Args.h"
#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/PlayScreens.h"
#include "staging/StagedRuns.h"
#include "block/ItemIds.h"
#include "inventory/Inventory.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace tevak2 {
namespace {

// Seconds on testsupport::processClock, counted by each process from its own start. At this age
// the guest asks its window to close; a host waits 30 seconds more, so until 180 on its own clock.
constexpr double kRideDeadline = 150.0;

// The host: a donkey tamed for the guest beside it, once the guest has stood
// in the world a while.
int runStableHost(const std::filesystem::path& root, uint16_t port)
{
    testsupport::playerHome(root, "host");
    Args args = testsupport::playWindowArgs(2);
    args.host = true;
    args.hostPort = port;
    args.dedicated = true;
    args.serverWorld = (root / "host" / "stable").string();
    args.serverSeed = 515151;
    double seenSince = -1.0;
    bool given = false;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterFrame = [&](Session& s) {
        const double now = testsupport::processClock();
        // Ends the host when no SIGTERM comes from the test process, for instance because that
        // process died first.
        if (now - startedAt > kRideDeadline + 30.0)
            std::raise(SIGTERM);
        Dimension* d = currentDimension(s.world);
        // Once the donkey is given every later frame stops here. The earlier frames pass only when
        // the host, the current dimension and its entities all exist, as the code below uses all
        // three.
        if (given || !s.world.host || d == nullptr || !d->entities)
            return;
        for (const net::PlayerState& g : s.world.host->clientStates()) {
            if (g.dimension != 0)
                continue;
            if (seenSince < 0.0)
                seenSince = now;
            // seenSince is set once and not reset, so the four seconds run from the first frame
            // that showed a guest in dimension 0. The return leaves the whole callback, so the
            // next frame looks again.
            if (now - seenSince < 4.0)
                return;
            // The donkey stands 1.5 to the side of the guest's feet. Tameness and owner go in
            // through the returned reference before flushPending, so it is already the guest's own
            // when it is flushed.
            Entity& donkey = d->entities->spawn(EntityType::Donkey, g.pos + glm::vec3(1.5f, 0.0f, 0.0f));
            donkey.tamed = true;
            donkey.ownerPlayer = g.id;
            d->entities->flushPending();
            given = true;
            return;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// What the guest's callback has got through so far. The flags are set in the order asked, rode,
// died, woke, and each step tests the one before it, so a run that stalls leaves the later flags
// false and the test can tell where it stopped.
struct RideSeen {
    // 0 means no donkey chosen yet; afterwards it holds the one netId the run follows.
    uint32_t donkey = 0;
    bool asked = false;
    bool rode = false;
    double deadAt = -1.0;
    bool died = false;
    bool woke = false;
    double wokeAt = 0.0;
    // Starts at 1 because 0 is the passing value: only a real reading at the end can make it 0.
    uint32_t riddenAfter = 1;
    glm::vec3 wokeAt3{0.0f}, after{0.0f};
};

// The host: three sticks dropped at the feet of the guest once it has lain
// dead a second.
int runDroppingHost(const std::filesystem::path& root, uint16_t port)
{
    testsupport::playerHome(root, "host");
    Args args = testsupport::playWindowArgs(2);
    args.host = true;
    args.hostPort = port;
    args.dedicated = true;
    args.serverWorld = (root / "host" / "graveside").string();
    args.serverSeed = 525252;
    double deadSince = -1.0;
    bool dropped = false;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterFrame = [&](Session& s) {
        const double now = testsupport::processClock();
        if (now - startedAt > kRideDeadline + 30.0)
            std::raise(SIGTERM);
        Dimension* d = currentDimension(s.world);
        if (dropped || !s.world.host || d == nullptr || !d->entities)
            return;
        for (const net::PlayerState& g : s.world.host->clientStates()) {
            // A living guest is passed over. The health is the one in the guest's player state, so
            // the wait below starts when the host learns of the death, a little after the guest's
            // own clock has it.
            if (g.dimension != 0 || g.health > 0.0f)
                continue;
            if (deadSince < 0.0)
                deadSince = now;
            if (now - deadSince < 1.0)
                return;
            // Dropped 0.2 above the place the dead guest reports, which puts the sticks within
            // reach of a player who could pick things up.
            d->entities->spawnDrop(g.pos + glm::vec3(0.0f, 0.2f, 0.0f), items::Stick, 3);
            d->entities->flushPending();
            dropped = true;
            return;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// Forks the host, plays the guest with the driver, stops the host; the host's log.
std::string playWithHost(const std::filesystem::path& root, int (*hostGame)(const std::filesystem::path&, uint16_t),
                         const LoopDriver& driver)
{
    // Writing to a pipe or socket whose other end is gone would otherwise kill the test process.
    // The forked host inherits the setting; the old handler comes back below.
    void (*oldPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    // Opening port 0 lets the system choose a free port. The probe is closed again before the fork
    // so that the host can bind the same number.
    net::UdpSocket probe;
    const uint16_t port = probe.open(0, "") ? probe.localPort() : 0;
    probe.close();
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this function
    // returns a string.
    EXPECT_NE(port, 0);
    const std::filesystem::path hostLog = root / "host.log";
    // The fork comes before runGame in this process, so the child starts its game without a window
    // or game state copied from the guest.
    const pid_t host = ::fork();
    if (host == 0) {
        // The host's stderr goes to a file, which the parent polls for the start message and later
        // prints with a failure.
        const int fd = ::open(hostLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::dup2(fd, 2);
        ::_exit(hostGame(root, port));
    }
    EXPECT_GT(host, 0);
    // At most 600 waits of 0.1 seconds, about a minute. When the message never comes the guest
    // still starts, and the test's own checks then report the failure.
    for (int i = 0; i < 600 && testsupport::fileText(hostLog).find("hosting world") == std::string::npos; ++i)
        ::usleep(100000);
    testsupport::playerHome(root, "guest");
    Args args = testsupport::playWindowArgs(2);
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ::kill(host, SIGTERM);
    const std::optional<int> waited = testsupport::waitForChild(host, std::chrono::seconds(60));
    if (!waited)
        ::kill(host, SIGKILL);
    std::signal(SIGPIPE, oldPipe);
    // Read after the wait for the host, so that lines written while it shut down are included.
    return testsupport::fileText(hostLog);
}

} // namespace

TEST(TwoGameProcesses, AGuestLyingDeadPicksUpNothingDroppedAtItsFeet)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    testsupport::TempHome home("two-games-graveside");
    double joinedAt = -1.0, deadAt = -1.0;
    bool sawDrop = false, done = false;
    // -1 stands for never counted, so it can't be mistaken for an empty pack.
    int sticks = -1;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        const double now = testsupport::processClock();
        if (now - startedAt > kRideDeadline)
            s.window->setShouldClose(true);
        net::Client* c = s.frame.client.get();
        if (c == nullptr || !c->connected() || s.frame.joinInProgress)
            return;
        if (joinedAt < 0.0)
            joinedAt = now;
        // Until the death screen shows, each Playing frame from four seconds after joining empties
        // the pack and sets health to 0. With the pack emptied, any stick counted at the end was
        // picked up after that.
        if (deadAt < 0.0) {
            if (now - joinedAt > 4.0 && s.frame.gameState == GameState::Playing) {
                s.world.inventory.clearAll();
                s.world.player.health = 0.0f;
            }
            if (s.frame.gameState == GameState::Dead)
                deadAt = now;
            return;
        }
        // Remembered across frames, so a drop that was seen and then vanished still counts as
        // seen. Without this a host that dropped nothing would let the stick count pass.
        for (const Entity& e : c->entities)
            sawDrop = sawDrop || (e.alive && e.type == EntityType::DroppedItem);
        // The host drops about one second after it sees the death, so by seven seconds the sticks
        // have lain there for nearly six. The guest doesn't answer its death screen, so it is dead
        // throughout.
        if (!done && now - deadAt > 7.0) {
            done = true;
            sticks = s.world.inventory.count(items::Stick);
            s.window->setShouldClose(true);
        }
    };
    const std::string log = playWithHost(home.dir(), runDroppingHost, driver);
    ASSERT_TRUE(done) << "the guest never lay dead long enough\n" << log;
    EXPECT_TRUE(sawDrop) << "the host's drop was never seen\n" << log;
    EXPECT_EQ(sticks, 0) << "a dead guest picked up the drop at its feet";
}

TEST(TwoGameProcesses, AGuestThatDiesOnItsMountWakesOnItsOwnFeet)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    testsupport::TempHome home("two-games-ride-death");
    const std::filesystem::path& root = home.dir();
    void (*oldPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    net::UdpSocket probe;
    const uint16_t port = probe.open(0, "") ? probe.localPort() : 0;
    probe.close();
    ASSERT_NE(port, 0);
    const std::filesystem::path hostLog = root / "host.log";
    const pid_t host = ::fork();
    if (host == 0) {
        const int fd = ::open(hostLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::dup2(fd, 2);
        ::_exit(runStableHost(root, port));
    }
    ASSERT_GT(host, 0);
    for (int i = 0; i < 600 && testsupport::fileText(hostLog).find("hosting world") == std::string::npos; ++i)
        ::usleep(100000);

    testsupport::playerHome(root, "guest");
    Args args = testsupport::playWindowArgs(2);
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    RideSeen seen;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        const double now = testsupport::processClock();
        if (now - startedAt > kRideDeadline)
            s.window->setShouldClose(true);
        net::Client* c = s.frame.client.get();
        if (c == nullptr)
            return;
        ClientStepState& cs = s.hostState.client;
        const Entity* mount = nullptr;
        // Before the request any living donkey will do, and the last in the list is taken.
        // Afterwards only the chosen netId matches.
        for (const Entity& e : c->entities)
            if (e.alive && e.type == EntityType::Donkey && (seen.donkey == 0 || e.netId == seen.donkey))
                mount = &e;
        if (!seen.asked && mount != nullptr && s.frame.gameState == GameState::Playing) {
            seen.donkey = mount->netId;
            net::GameplayRequest r;
            r.kind = static_cast<uint8_t>(net::GameplayActionKind::Ride);
            r.entityNetId = mount->netId;
            r.pos = s.world.player.pos;
            r.yaw = s.world.player.camera.yaw;
            // If requestGameplay returns false, asked stays false and the next frame tries again
            // with the same donkey.
            seen.asked = c->requestGameplay(r);
            return;
        }
        // The ride counts only once the client's state names this donkey as ridden, not when the
        // request is sent. The test against 0 keeps "no mount" from equalling "no donkey chosen".
        if (seen.asked && !seen.rode && cs.ridden == seen.donkey && seen.donkey != 0) {
            seen.rode = true;
            s.world.player.health = 0.0f; // struck down on its back
            return;
        }
        // It reads its death screen a moment, as a player does, then respawns.
        if (seen.rode && !seen.died && s.frame.gameState == GameState::Dead) {
            if (seen.deadAt < 0.0)
                seen.deadAt = now;
            if (now - seen.deadAt < 1.5)
                return;
            seen.died = true;
            ScreenRefs screens = screenRefs(s);
            deathAnswer(screens, MenuAction::Resume);
            return;
        }
        // The Playing state alone isn't enough: health must be back and the travel screen gone, so
        // that the position noted here is the one the guest wakes at.
        if (seen.died && !seen.woke && s.frame.gameState == GameState::Playing && s.world.player.health > 0.0f &&
            !s.world.travel.status.screenVisible) {
            seen.woke = true;
            seen.wokeAt = now;
            seen.wokeAt3 = s.world.player.pos;
            return;
        }
        // Four seconds leave time for a late mount state or a moved position to arrive from the
        // host before both are read again.
        if (seen.woke && now - seen.wokeAt > 4.0) {
            seen.riddenAfter = cs.ridden;
            seen.after = s.world.player.pos;
            s.window->setShouldClose(true);
        }
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ::kill(host, SIGTERM);
    const std::optional<int> waited = testsupport::waitForChild(host, std::chrono::seconds(60));
    if (!waited)
        ::kill(host, SIGKILL);
    std::signal(SIGPIPE, oldPipe);
    const std::string log = testsupport::fileText(hostLog);
    // These stop the test in the order of the steps, because the mount and distance checks mean
    // nothing for a guest that never rode, died and woke.
    ASSERT_TRUE(seen.rode) << "the guest never rode the host's donkey\n" << log;
    ASSERT_TRUE(seen.died);
    ASSERT_TRUE(seen.woke) << "the host never woke the guest\n" << log;
    EXPECT_EQ(seen.riddenAfter, 0u) << "still on the mount after the respawn";
    // Leaves room for settling on the ground: a drop of 0.5 after waking passes, while being
    // carried 3 away fails.
    EXPECT_LT(glm::distance(seen.after, seen.wokeAt3), 2.0f) << "it stays where the host woke it";
}

} // namespace tevak2
