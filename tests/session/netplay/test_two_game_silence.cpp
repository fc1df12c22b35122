// A dedicated host and a guest in two game processes on loopback, the line
// between them down for 17 s while both play on: the host drops the silent
// guest, whose game joins again once the line is back and is seated anew.
// What the host hands the guest on its new seat reaches it, as what it handed
// before the silence did.
//
// Runs only when TEVAK2_PROCESS_PLAY is set (and a display is there).

#include "support/ChildProcess.h"
#include "support/GameProcesses.h"
#include "support/LossyLink.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "inventory/Inventory.h"
#include "net/Host.h"
#include "net/Socket.h"
#include "server/Args.h"
#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "settings/Settings.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace tevak2 {
namespace {

constexpr double kSilenceSeconds = 17.0; // past the host's 15 s, short of the guest's giving up
constexpr double kSilenceDeadline = 150.0;
constexpr int kBeforeCount = 3, kAfterCount = 5;

ItemId beforeItem()
{
    return ItemRegistry::fromResourceId("stick");
}

ItemId afterItem()
{
    return ItemRegistry::fromResourceId("planks");
}

// The host: the guest's sticks once it is first seen; its planks once it is
// back after the host dropped it.
int runSilenceHost(const std::filesystem::path& root, uint16_t port)
{
    testsupport::playerHome(root, "host");
    Args args = testsupport::playWindowArgs(2);
    args.host = true;
    args.hostPort = port;
    args.dedicated = true;
    args.serverWorld = (root / "host" / "silence").string();
    args.serverSeed = 626262;
    enum class Step { Waiting, Given, Dropped, Back, Done } step = Step::Waiting;
    double backAt = 0.0;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterFrame = [&](Session& s) {
        if (testsupport::processClock() - startedAt > kSilenceDeadline + 30.0)
            std::raise(SIGTERM);
        if (!s.world.host || currentDimension(s.world) == nullptr)
            return;
        uint8_t guest = 0;
        for (const net::PlayerProfile& p : s.world.host->profiles())
            guest = p.name == "guest" ? p.id : guest;
        bool seen = false;
        for (const net::PlayerState& g : s.world.host->clientStates())
            seen = seen || (guest != 0 && g.id == guest);
        switch (step) {
        case Step::Waiting:
            if (seen) {
                s.world.host->sendStackGrant(guest, ItemStack(beforeItem(), kBeforeCount));
                step = Step::Given;
            }
            break;
        case Step::Given:
            if (guest == 0)
                step = Step::Dropped;
            break;
        case Step::Dropped:
            if (seen) {
                backAt = testsupport::processClock();
                step = Step::Back;
            }
            break;
        case Step::Back:
            if (guest != 0 && testsupport::processClock() - backAt > 2.0) {
                s.world.host->sendStackGrant(guest, ItemStack(afterItem(), kAfterCount));
                step = Step::Done;
            }
            break;
        case Step::Done: break;
        }
    };
    return runGame(args, driver, stagedRuns());
}

struct SilenceSeen {
    bool before = false;   // the sticks arrived before the silence
    bool severed = false;  // the line went down
    bool restored = false; // and came back
    bool after = false;    // the planks arrived on the new seat
};

} // namespace

TEST(TwoGameProcesses, AGuestTheHostDroppedInASilenceIsHandedWhatItsNewSeatGives)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    testsupport::TempHome home("two-games-silence");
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
        ::_exit(runSilenceHost(root, port));
    }
    ASSERT_GT(host, 0);
    for (int i = 0; i < 600 && testsupport::fileText(hostLog).find("hosting world") == std::string::npos; ++i)
        ::usleep(100000);

    testsupport::playerHome(root, "guest");
    Args args = testsupport::playWindowArgs(2);
    testsupport::LinkFaults clean{0, 0, 0, 0, 0.0, 0.0, 0};
    testsupport::LossyLink link(626, clean);
    ASSERT_TRUE(link.open(net::Address::resolve("127.0.0.1", port)));
    args.joinAddress = "127.0.0.1";
    args.joinPort = link.port();
    std::atomic<bool> carrying{true};
    std::thread carrier([&] {
        while (carrying) {
            link.pump(testsupport::processClock());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    SilenceSeen seen;
    double severedAt = 0.0;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        const double now = testsupport::processClock();
        if (now - startedAt > kSilenceDeadline)
            s.window->setShouldClose(true);
        if (!seen.before && s.world.inventory.count(beforeItem()) >= kBeforeCount) {
            seen.before = true;
            seen.severed = true;
            severedAt = now;
            link.severed = true;
        }
        if (seen.severed && !seen.restored && now - severedAt > kSilenceSeconds) {
            seen.restored = true;
            link.severed = false;
        }
        if (seen.restored && s.world.inventory.count(afterItem()) >= kAfterCount) {
            seen.after = true;
            s.window->setShouldClose(true);
        }
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    carrying = false;
    carrier.join();
    ::kill(host, SIGTERM);
    const std::optional<int> waited = testsupport::waitForChild(host, std::chrono::seconds(60));
    if (!waited)
        ::kill(host, SIGKILL);
    std::signal(SIGPIPE, oldPipe);
    const std::string log = testsupport::fileText(hostLog);
    ASSERT_TRUE(seen.before) << "the host's first stack reached the guest\n" << log;
    ASSERT_TRUE(seen.restored);
    EXPECT_NE(log.find("timed out"), std::string::npos) << "the host dropped the silent guest\n" << log;
    EXPECT_TRUE(seen.after) << "what the host handed the guest on its new seat never reached it\n" << log;
}

} // namespace tevak2
