// The frame cap and its limiter, the pacing switch, and the small rules of the
// session start.

#include "session/run/FrameHead.h"
#include "session/state/FrameState.h"
#include "session/run/Present.h"
#include "settings/Settings.h"
#include "session/state/GameState.h"
#include "net/NetAddress.h"
#include "session/run/SessionStart.h"
#include "net/Account.h"
#include "server/Args.h"
#include "support/TempHome.h"
#include "world/dynamics/Weather.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

TEST(FrameCap, CapByFocusStreamModeAndVsync)
{
    struct Case {
        int fpsCap;
        bool stream, vsync, background;
        int bench;
        bool capture;
        int pacing;
        int cap;
        bool limiter;
    };
    const Case cases[] = {
        {0, false, true, false, 0, false, 0, 0, false},    // unlimited in the foreground
        {0, true, true, false, 0, false, 0, 60, true},     // stream mode: 60
        {0, false, true, true, 0, false, 0, 30, true},     // background: 30
        {144, false, true, true, 0, false, 0, 30, true},
        {20, false, true, true, 0, false, 0, 20, true},
        {144, true, true, false, 0, false, 0, 60, true},
        {45, true, true, false, 0, false, 0, 45, true},
        {29, false, true, true, 0, false, 0, 29, true},   // the background keeps a cap below 30
        {59, true, true, false, 0, false, 0, 59, true},   // stream mode keeps a cap below 60
        {1, false, false, true, 0, false, 0, 1, true},    // the smallest cap still sleeps
        {60, false, true, false, 0, false, 0, 60, false},  // vsync paces the focused window
        {60, false, false, false, 0, false, 0, 60, true},
        {60, false, false, false, 600, false, 0, 60, false}, // a benchmark never sleeps
        {60, false, false, true, 0, true, 0, 30, false},     // nor a capture
        {60, false, false, false, 0, false, 10, 60, false},  // nor a pacing run
        {60, false, false, false, 1, false, 0, 60, false},   // a one-frame benchmark counts too
        {60, false, false, false, 0, false, 1, 60, false},   // and a one-pass pacing run
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.fpsCap = c.fpsCap;
        settings.discordStreamMode = c.stream;
        settings.vsync = c.vsync;
        const FrameCap f = frameCapOf(settings, c.background, c.bench, c.capture, c.pacing);
        EXPECT_EQ(f.cap, c.cap) << c.fpsCap << " " << c.stream << c.vsync << c.background;
        EXPECT_EQ(f.limiter, c.limiter) << c.fpsCap << " " << c.stream << c.vsync << c.background;
    }
}

TEST(FrameCap, DeadlineMovesByWholeIntervals)
{
    const double interval = 1.0 / 30.0;
    double deadline = 0.0;
    EXPECT_EQ(frameCapSleep(10.0, interval, deadline), 0.0); // behind: restart, no sleep
    EXPECT_DOUBLE_EQ(deadline, 10.0 + interval);
    const double wait = frameCapSleep(10.01, interval, deadline);
    EXPECT_NEAR(wait, interval - 0.01, 1e-12);
    EXPECT_DOUBLE_EQ(deadline, 10.0 + 2 * interval); // a short oversleep does not add up
    // A frame longer than two intervals restarts the deadline without sleeping.
    EXPECT_EQ(frameCapSleep(11.0, interval, deadline), 0.0);
    EXPECT_DOUBLE_EQ(deadline, 11.0 + interval);
    // A deadline implausibly far ahead (a clock that went back) restarts too.
    deadline = 100.0;
    EXPECT_EQ(frameCapSleep(11.0, interval, deadline), 0.0);
    EXPECT_DOUBLE_EQ(deadline, 11.0 + interval);
}

TEST(FrameCap, PacingOnlyUnderVsyncAtThirtyHertzOrMore)
{
    EXPECT_TRUE(pacingActive(true, 0, false, 60));
    EXPECT_TRUE(pacingActive(true, 0, false, 30));
    EXPECT_FALSE(pacingActive(true, 0, false, 29));
    EXPECT_FALSE(pacingActive(true, 0, false, 0));
    EXPECT_FALSE(pacingActive(false, 0, false, 60));
    EXPECT_FALSE(pacingActive(true, 600, false, 60));
    EXPECT_FALSE(pacingActive(true, 0, true, 60));
}

TEST(SessionStart, RelayAndJoinAddresses)
{
    struct Relay {
        const char* text;
        const char* host;
        uint16_t port;
    };
    const Relay relays[] = {
        {"relay.test:4000", "relay.test", 4000}, {"relay.test:0", "relay.test", 25667},
        {"relay.test:70000", "relay.test", 25667}, {"relay.test", "relay.test", 25667},
        {"[::1]:9", "[::1]", 9}, {"relay.test:12x", "relay.test", 12},
    };
    for (const Relay& r : relays) {
        std::string host;
        uint16_t port = 0;
        splitRelayEndpoint(r.text, host, port);
        EXPECT_EQ(host, r.host) << r.text;
        EXPECT_EQ(port, r.port) << r.text;
    }
    std::string address;
    int32_t port = 0;
    splitJoinAddress("10.0.0.5:4000", 25666, address, port);
    EXPECT_EQ(address, "10.0.0.5");
    EXPECT_EQ(port, 4000);
    splitJoinAddress("10.0.0.5", 25666, address, port);
    EXPECT_EQ(address, "10.0.0.5");
    EXPECT_EQ(port, 25666);
}

TEST(SessionStart, FloraSeedIsNeverZero)
{
    EXPECT_EQ(floraSeedFor(0xF10A17u), 0x51F10A17u);
    EXPECT_EQ(floraSeedFor(1337u), 1337u ^ 0xF10A17u);
}

TEST(SessionStart, StartTimeAndStagedRain)
{
    struct Row {
        float time, want;
    } rows[] = {{-1.0f, 0.3f}, {0.0f, 0.0f}, {0.75f, 0.75f}, {2.25f, 0.25f}, {std::nanf(""), 0.3f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(startTimeOfDay(r.time), r.want) << r.time;

    Weather w;
    w.timeOfDay = 0.5f;
    stageRain(w);
    EXPECT_TRUE(w.raining);
    EXPECT_GT(w.rainLevel(), 0.5f) << "the first frame already shows the rain";
    EXPECT_NEAR(w.timeOfDay, 0.5f + 18.0f / w.dayLength, 1e-4f) << "the day clock runs with it";
}

TEST(Present, SystemCursorHiddenUnderTheGamesOwnPointer)
{
    namespace G = GameState;
    EXPECT_TRUE(systemCursorHidden(G::Paused, false)) << "the pause menu draws its pointer";
    EXPECT_TRUE(systemCursorHidden(G::Dead, false));
    EXPECT_TRUE(systemCursorHidden(G::Title, false));
    EXPECT_TRUE(systemCursorHidden(G::Playing, true)) << "the inventory screen draws its own";
    EXPECT_FALSE(systemCursorHidden(G::Playing, false)) << "other screens of play use the system's";
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// "--forget-host-pin ADDRESS" on its own is a whole run: it forgets that pin
// and says so, or says that none was there; beside "--join" it leaves the
// forgetting to the join.
TEST(SessionStartRules, ForgetHostPinAloneSaysWhatItDid)
{
    testsupport::TempHome home("forget-pin-alone");
    ASSERT_TRUE(account::pinHostKey("10.0.0.2:4000", "ABCDE12345ABCDE12345ABCDE12345"));
    ASSERT_TRUE(account::pinHostKey("10.0.0.3:4000", "FGHJK12345FGHJK12345FGHJK12345"));
    Args args;
    args.forgetHostPin = "10.0.0.2:4000";
    args.joinAddress = "10.0.0.2:4000";
    EXPECT_FALSE(forgetHostPinAlone(args).has_value()) << "a join forgets it itself";
    EXPECT_FALSE(account::pinnedHostKey("10.0.0.2:4000").empty());
    args.joinAddress.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(forgetHostPinAlone(args), std::optional<int>(0));
    const std::string forgot = testing::internal::GetCapturedStdout();
    EXPECT_NE(forgot.find("Forgot the pinned identity of 10.0.0.2:4000"), std::string::npos) << forgot;
    EXPECT_TRUE(account::pinnedHostKey("10.0.0.2:4000").empty());
    EXPECT_FALSE(account::pinnedHostKey("10.0.0.3:4000").empty()) << "only the named address";
    testing::internal::CaptureStdout();
    EXPECT_EQ(forgetHostPinAlone(args), std::optional<int>(1));
    const std::string none = testing::internal::GetCapturedStdout();
    EXPECT_NE(none.find("No host identity is pinned for 10.0.0.2:4000"), std::string::npos) << none;
    args.forgetHostPin.clear();
    EXPECT_FALSE(forgetHostPinAlone(args).has_value()) << "without the option the game runs";
}

} // namespace
} // namespace tevak2
