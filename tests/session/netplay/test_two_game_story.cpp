// A dedicated host of a story world and a guest in two game processes on
// loopback: the host's story turns to the robbery while it holds the guest at
// the account stand, and the guest's game ends on the lamp road with an empty
// bag; when the host's story recovers what was taken, the bag comes back. A
// robbed guest that quits before that and joins again holds its bag.
//
// Runs only when TEVAK2_PROCESS_PLAY is set (and a display is there).

#include "support/ChildProcess.h"
#include "support/GameProcesses.h"
#include "support/PlayWindow.h"
#include "support/TempHome.h"
#include "block/ItemIds.h"
#include "game/sidemodes/DodivuvStory.h"
#include "inventory/Inventory.h"
#include "net/Account.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/Socket.h"
#include "server/Args.h"
#include "session/Session.h"
#include "session/run/GameLoop.h"
#include "staging/StagedRuns.h"
#include "ui/Chat.h"
#include "util/Log.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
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

// Each game counts this from its own start. A guest closes its window at 150 s and the host raises
// SIGTERM on itself at 180 s, so a stuck run ends by itself.
constexpr double kStoryDeadline = 150.0;
constexpr int kGift = 5;
// Matched against whole chat lines, so the prefix and the punctuation must be exactly what the
// game prints.
constexpr const char* kRobbedLine = "[DODIVUV] Everything you carried was confiscated. Follow the lamps to Wick.";
constexpr const char* kReturnedLine = "[DODIVUV] Your confiscated possessions have been returned.";

// The target of the hearing's beat is also the position stepStory hands in when it ends the
// hearing, so a guest put here stands where that step is taken.
glm::vec3 standPoint()
{
    return Dodivuv::beat(static_cast<int>(DodivuvStage::Hearing)).target;
}

// Height is left out, so uneven ground does not count: (0, 64, 0) and (3, 70, 4) are 5 apart.
float flatDistance(glm::vec3 a, glm::vec3 b)
{
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// One story step at the beat's own place, the first route at the branch.
bool stepStory(DodivuvState& story)
{
    const int choice = story.stage == DodivuvStage::ChooseRoute ? 1 : 0;
    // The revision is read afresh for each step. A false return means the step was refused, and
    // the callers' loops stop on it.
    return Dodivuv::advance(story, story.revision, choice, Dodivuv::beat(story.stage).target);
}

// The host: its story walked up to the hearing; the guest given diamonds and
// put at the account stand; the hearing ended while the host holds it there;
// and, once it has stood on the lamp road a while, the story walked on until
// the taken goods are recovered. A host that never recovers them says, once a
// robbed guest went and came back, what it counts that guest holding.
int runStoryHost(const std::filesystem::path& root, uint16_t port, bool recovers = true)
{
    testsupport::playerHome(root, "host");
    Args args = testsupport::playWindowArgs(2);
    args.host = true;
    args.hostPort = port;
    args.dedicated = true;
    args.story = true;
    args.serverWorld = (root / "host" / "town").string();
    args.serverSeed = 616161;
    // A negative time means "not yet"; each is set to the clock when its wait begins.
    double seenSince = -1.0, atStandSince = -1.0, exiledSince = -1.0;
    bool placed = false, robbed = false, gone = false, told = false;
    double backSince = -1.0;
    const double startedAt = testsupport::processClock();
    LoopDriver driver;
    driver.afterFrame = [&](Session& s) {
        const double now = testsupport::processClock();
        if (now - startedAt > kStoryDeadline + 30.0)
            std::raise(SIGTERM);
        net::Host* h = s.world.host.get();
        DodivuvState& story = s.world.level.dodivuv;
        if (h == nullptr || !story.enabled)
            return;
        // At most eight steps a frame. Without the check on robbed, this loop would walk the story
        // on as soon as the robbery takes it past the hearing.
        for (int i = 0; i < 8 && story.stage != DodivuvStage::Hearing && !robbed; ++i)
            if (!stepStory(story))
                break;
        // Stays set once the robbed guest's seat is seen empty, which is how a guest that came
        // back is told from one that never left.
        gone = gone || (robbed && h->clientStates().empty());
        for (const net::PlayerState& g : h->clientStates()) {
            // Past this check every path returns, so one frame deals with the first guest found in
            // dimension 0 and no other.
            if (g.dimension != 0)
                continue;
            if (gone && !told) {
                // Holds the time of the first frame the guest is back; the count is read more than
                // 3 s after that.
                backSince = backSince < 0.0 ? now : backSince;
                if (now - backSince > 3.0) {
                    told = true;
                    // The rejoin test looks this line up in host.log and compares its text to the
                    // end of the line, so the wording here and there must change together.
                    logInfo("story test: the guest came back holding %u diamonds",
                            h->givenCount(g.id, items::Diamond));
                }
                return;
            }
            if (seenSince < 0.0)
                seenSince = now;
            if (!placed && now - seenSince > 4.0) {
                h->sendAdminAction(g.id, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give),
                                                                items::Diamond, kGift, 0});
                // The robbery waits for placed, which is set only when the move to the stand
                // succeeds.
                placed = h->transitionClient(g.id, 0, standPoint());
                return;
            }
            if (placed && !robbed) {
                const bool there = glm::distance(g.pos, standPoint()) < 3.0f;
                // The stay must be unbroken: a guest there at 40 s, away at 42 s and back at 43 s
                // is robbed after 46 s, not 43 s.
                atStandSince = there ? (atStandSince < 0.0 ? now : atStandSince) : -1.0;
                // A refused step leaves robbed false, so it is tried again on the next frame.
                if (there && now - atStandSince > 3.0)
                    robbed = stepStory(story); // the hearing ends: the robbery
                return;
            }
            if (recovers && robbed && !story.recovered && flatDistance(g.pos, Dodivuv::exile) < 1.5f) {
                // Unlike the time at the stand, this one is not reset if the guest strays.
                if (exiledSince < 0.0)
                    exiledSince = now;
                // Nothing moves for the first 6 s. That leaves the guest's game time to be seen on
                // the lamp road with an empty bag before the goods come back.
                for (int i = 0; i < 8 && now - exiledSince > 6.0 && !story.recovered; ++i)
                    if (!stepStory(story))
                        break;
            }
            return;
        }
    };
    return runGame(args, driver, stagedRuns());
}

// Searches the whole transcript, so a line still counts after others have followed it.
bool saidLine(const Session& s, const char* line)
{
    const auto& all = s.chat.transcript();
    return std::find(all.begin(), all.end(), line) != all.end();
}

// Filled in by the guest's frame hook and checked after its game has ended. The held counts start
// at -1 so that a count never taken cannot pass for an empty bag.
struct RobberySeen {
    bool gifted = false;
    bool robbed = false;
    glm::vec3 robbedAt{0.0f};
    int heldRobbed = -1;
    int keptDiamonds = 0;
    bool returned = false;
    int heldReturned = -1;
    size_t keptReturned = 0;
};

} // namespace

// The child process plays the host and this one the guest. The guest's hook only watches its own
// bag, chat, place and escrow; the host's hook drives the story. Results are asserted after the
// host has been stopped, since a failed ASSERT leaves the test at once.
TEST(TwoGameProcesses, AGuestAtTheAccountStandIsRobbedByTheHostsStoryAndGivenItBack)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    testsupport::TempHome home("two-games-story-robbery");
    const std::filesystem::path& root = home.dir();
    // Set before the fork, so the host process ignores SIGPIPE as well.
    void (*oldPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    net::UdpSocket probe;
    // Opening port 0 lets the system choose a free port. The probe is closed before the fork so
    // that the host can bind that number; 0 stands for a failed open.
    const uint16_t port = probe.open(0, "") ? probe.localPort() : 0;
    probe.close();
    ASSERT_NE(port, 0);
    const std::filesystem::path hostLog = root / "host.log";
    const pid_t host = ::fork();
    // The child's stderr becomes host.log, which the parent reads both to learn that the host is
    // up and to explain failures. Leaving by _exit keeps the child out of the rest of the test and
    // the destructors it inherited.
    if (host == 0) {
        const int fd = ::open(hostLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::dup2(fd, 2);
        ::_exit(runStoryHost(root, port));
    }
    ASSERT_GT(host, 0);
    // Waits up to 600 × 0.1 s = 60 s for the host to say it is hosting. If it never does, the
    // guest starts all the same and the assertions below print the log.
    for (int i = 0; i < 600 && testsupport::fileText(hostLog).find("hosting world") == std::string::npos; ++i)
        ::usleep(100000);

    testsupport::playerHome(root, "guest");
    Args args = testsupport::playWindowArgs(2);
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    RobberySeen seen;
    const double startedAt = testsupport::processClock();
    double returnedAt = -1.0;
    LoopDriver driver;
    driver.afterEvents = [&](Session& s) {
        const double now = testsupport::processClock();
        // Stands ahead of the connection check so that a guest that never gets in still stops.
        if (now - startedAt > kStoryDeadline)
            s.window->setShouldClose(true);
        net::Client* c = s.frame.client.get();
        if (c == nullptr || !c->connected() || s.frame.joinInProgress)
            return;
        const int held = s.world.inventory.count(items::Diamond);
        // Remembered because a bag with no diamonds is also what the guest starts with; only a
        // loss after the gift counts as the robbery.
        seen.gifted = seen.gifted || held == kGift;
        if (seen.gifted && !seen.robbed && held == 0 && saidLine(s, kRobbedLine) &&
            flatDistance(s.world.player.pos, Dodivuv::exile) < 1.5f) {
            seen.robbed = true;
            seen.robbedAt = s.world.player.pos;
            seen.heldRobbed = held;
            // Summed over stacks, and only once, since robbed is already set by the next frame.
            for (const ItemStack& kept : s.world.level.dodivuvEscrow)
                seen.keptDiamonds += kept.id == items::Diamond ? kept.count : 0;
        }
        if (seen.robbed && !seen.returned && held == kGift && saidLine(s, kReturnedLine)) {
            seen.returned = true;
            returnedAt = now;
        }
        // A moment more: the bag comes back once.
        if (seen.returned && now - returnedAt > 2.0) {
            // Counted again 2 s after the return: a bag handed back twice would show 10 diamonds
            // here instead of 5.
            seen.heldReturned = s.world.inventory.count(items::Diamond);
            seen.keptReturned = s.world.level.dodivuvEscrow.size();
            s.window->setShouldClose(true);
        }
    };
    EXPECT_EQ(runGame(args, driver, stagedRuns()), 0);
    ::kill(host, SIGTERM);
    // The host gets 60 s to shut down before it is killed. The log is read after that, so it holds
    // the host's last lines too.
    const std::optional<int> waited = testsupport::waitForChild(host, std::chrono::seconds(60));
    if (!waited)
        ::kill(host, SIGKILL);
    std::signal(SIGPIPE, oldPipe);
    const std::string log = testsupport::fileText(hostLog);
    // The assertions follow the order of the story, so the first to fail names the stage that was
    // not reached.
    ASSERT_TRUE(seen.gifted) << "the host's diamonds never reached the guest\n" << log;
    ASSERT_TRUE(seen.robbed) << "the guest at the stand was never robbed and placed on the lamp road\n" << log;
    EXPECT_EQ(seen.heldRobbed, 0);
    EXPECT_EQ(seen.keptDiamonds, kGift) << "the diamonds went into the guest's keeping";
    ASSERT_TRUE(seen.returned) << "the guest's bag never came back\n" << log;
    EXPECT_EQ(seen.heldReturned, kGift);
    EXPECT_EQ(seen.keptReturned, 0u);
}

// A guest robbed at the stand that quits before the story's return and joins
// again holds its bag: in its game, and by its host's count.
TEST(TwoGameProcesses, AGuestRobbedAtTheAccountStandThatQuitsAndRejoinsHoldsItsBag)
{
    if (std::getenv("TEVAK2_PROCESS_PLAY") == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "set TEVAK2_PROCESS_PLAY (and a display) to play two games at once";
    testsupport::TempHome home("two-games-story-rejoin");
    const std::filesystem::path& root = home.dir();
    void (*oldPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    net::UdpSocket probe;
    const uint16_t port = probe.open(0, "") ? probe.localPort() : 0;
    probe.close();
    ASSERT_NE(port, 0);
    const std::filesystem::path hostLog = root / "host.log";
    const pid_t host = ::fork();
    // This host is told not to recover the goods, so diamonds the guest holds after joining again
    // do not come from the story's return.
    if (host == 0) {
        const int fd = ::open(hostLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            ::dup2(fd, 2);
        ::_exit(runStoryHost(root, port, false));
    }
    ASSERT_GT(host, 0);
    for (int i = 0; i < 600 && testsupport::fileText(hostLog).find("hosting world") == std::string::npos; ++i)
        ::usleep(100000);

    testsupport::playerHome(root, "guest");
    account::Identity identity; // so that its host knows it again
    ASSERT_TRUE(identity.create());
    Args args = testsupport::playWindowArgs(2);
    args.joinAddress = "127.0.0.1";
    args.joinPort = port;
    // One clock for both of the guest's runs: if the first takes 100 s, the second has 50 s left.
    const double startedAt = testsupport::processClock();
    bool gifted = false, robbed = false;
    LoopDriver first;
    first.afterEvents = [&](Session& s) {
        if (testsupport::processClock() - startedAt > kStoryDeadline)
            s.window->setShouldClose(true);
        net::Client* c = s.frame.client.get();
        if (c == nullptr || !c->connected() || s.frame.joinInProgress)
            return;
        const int held = s.world.inventory.count(items::Diamond);
        gifted = gifted || held == kGift;
        // The escrow must hold something before the guest quits, so it leaves with its goods in
        // keeping and not merely with an empty bag.
        if (gifted && held == 0 && saidLine(s, kRobbedLine) && !s.world.level.dodivuvEscrow.empty()) {
            robbed = true;
            s.window->setShouldClose(true); // it quits on the lamp road, before the return
        }
    };
    EXPECT_EQ(runGame(args, first, stagedRuns()), 0);

    // Both start at values the checks below reject, so a second run that never joins cannot pass.
    int heldBack = -1;
    size_t keptBack = 1;
    double joinedAt = -1.0, lookedAt = 0.0;
    std::string told;
    LoopDriver second;
    second.afterEvents = [&](Session& s) {
        const double now = testsupport::processClock();
        if (now - startedAt > kStoryDeadline)
            s.window->setShouldClose(true);
        net::Client* c = s.frame.client.get();
        if (!robbed || c == nullptr || !c->connected() || s.frame.joinInProgress)
            return;
        joinedAt = joinedAt < 0.0 ? now : joinedAt;
        // Overwritten every joined frame, so the values checked are those of the last frame before
        // the window closes.
        heldBack = s.world.inventory.count(items::Diamond);
        keptBack = s.world.level.dodivuvEscrow.size();
        // The host's log is read from disk at most twice a second, not every frame.
        if (now - lookedAt > 0.5) {
            lookedAt = now;
            const std::string log = testsupport::fileText(hostLog);
            const size_t at = log.find("story test: the guest came back holding");
            // The host's line ends the run, but not until the guest has been in for 2 s.
            if (at != std::string::npos && now - joinedAt > 2.0) {
                // Cuts from "story test" to the end of the line, dropping whatever the logger puts
                // in front. With no newline yet, it takes the rest of the text.
                told = log.substr(at, log.find('\n', at) - at);
                s.window->setShouldClose(true);
            }
        }
    };
    // Without a robbery there is nothing to rejoin for; the test goes on to stop the host and
    // fails on robbed below.
    if (robbed) {
        EXPECT_EQ(runGame(args, second, stagedRuns()), 0);
    }
    ::kill(host, SIGTERM);
    const std::optional<int> waited = testsupport::waitForChild(host, std::chrono::seconds(60));
    if (!waited)
        ::kill(host, SIGKILL);
    std::signal(SIGPIPE, oldPipe);
    const std::string log = testsupport::fileText(hostLog);
    ASSERT_TRUE(gifted) << "the host's diamonds never reached the guest\n" << log;
    ASSERT_TRUE(robbed) << "the guest at the stand was never robbed\n" << log;
    ASSERT_GE(joinedAt, 0.0) << "the guest never joined again\n" << log;
    EXPECT_EQ(heldBack, kGift) << "its game holds its bag again";
    EXPECT_EQ(keptBack, 0u);
    // The host's own count must agree with the guest's. If the line was never found, told is empty
    // and this fails.
    EXPECT_EQ(told, "story test: the guest came back holding " + std::to_string(kGift) + " diamonds") << log;
}

} // namespace tevak2
