// The soak run mode's command line: defaults, duration, client count and an
// outside relay.

#include "staging/MultiplayerSoak.h"
#include "support/ArgvWords.h"
#include "net/RelayServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

TEST(MultiplayerSoak, CommandLineFillsTheOptions)
{
    struct Case {
        std::vector<std::string> args;
        double duration;
        int clients;
        std::string host;
        uint16_t port;
        bool local;
    };
    const Case cases[] = {
        {{"tevak2", "--soak"}, 120.0, 2, "127.0.0.1", 25667, true},
        {{"tevak2", "--soak", "60", "--soak-clients", "4"}, 60.0, 4, "127.0.0.1", 25667, true},
        {{"tevak2", "--soak", "--soak-clients", "4"}, 120.0, 4, "127.0.0.1", 25667, true},
        {{"tevak2", "--soak", "5", "--soak-relay", "relay.test:28000"}, 5.0, 2, "relay.test", 28000, false},
        {{"tevak2", "--soak-relay", "relay.test", "--soak", "abc"}, 0.0, 2, "relay.test", 25667, false},
        {{"tevak2", "--soak", "--soak-clients"}, 120.0, 2, "127.0.0.1", 25667, true},
    };
    for (const Case& c : cases) {
        test::ArgvWords a(c.args);
        SoakOptions o;
        ASSERT_TRUE(parseSoakOptions(static_cast<int>(c.args.size()), a.ptrs.data(), o)) << c.args.size();
        EXPECT_EQ(o.durationSeconds, c.duration) << c.args.back();
        EXPECT_EQ(o.clients, c.clients) << c.args.back();
        EXPECT_EQ(o.relayHost, c.host) << c.args.back();
        EXPECT_EQ(o.relayPort, c.port) << c.args.back();
        EXPECT_EQ(o.localRelay, c.local) << c.args.back();
    }
    test::ArgvWords none({"tevak2", "--selftest"});
    SoakOptions o;
    EXPECT_FALSE(parseSoakOptions(2, none.ptrs.data(), o));
}

// The soak's own relay takes the port it is given; where another holds it, it
// goes on on one the system picks and says so.
TEST(MultiplayerSoak, TheLocalRelayTakesItsPortOrSaysWhereItWent)
{
    uint16_t port = 0;
    {
        net::RelayServer probe;
        net::RelayConfig cfg;
        cfg.port = 0;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(probe.start(cfg));
        testing::internal::GetCapturedStderr();
        port = probe.localPort();
    }
    net::RelayServer first, second;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const uint16_t firstPort = startSoakRelay(first, port);
    const uint16_t secondPort = startSoakRelay(second, port);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(firstPort, port);
    EXPECT_NE(secondPort, 0);
    EXPECT_NE(secondPort, port);
    EXPECT_EQ(secondPort, second.localPort());
    EXPECT_EQ(out, "  relay port " + std::to_string(port) + " is taken; the local relay listens on " +
                       std::to_string(secondPort) + "\n");
}

// The opening lines come in a fixed order, the relay first, before anything
// is started, so a run that stops at its first step has already said where
// it went.
TEST(MultiplayerSoak, TheOpeningLinesNameTheRelayFirst)
{
    struct Case {
        SoakOptions options;
        std::string lines;
    };
    SoakOptions outside;
    outside.relayHost = "relay.test";
    outside.relayPort = 28000;
    outside.localRelay = false;
    outside.durationSeconds = 5.0;
    outside.clients = 0;
    const Case cases[] = {
        {SoakOptions{}, "==== Tevak 2 multiplayer soak ====\n"
                        "relay      : 127.0.0.1:25667  (local, started by this process)\n"
                        "duration   : 120 s\n"
                        "clients    : 2\n"
                        "world blob : 2097152 bytes\n"},
        {outside, "==== Tevak 2 multiplayer soak ====\n"
                  "relay      : relay.test:28000  (external)\n"
                  "duration   : 5 s\n"
                  "clients    : 0\n"
                  "world blob : 2097152 bytes\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soakOpeningLines(c.options), c.lines);
}

} // namespace
} // namespace tevak2
