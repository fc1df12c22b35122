// Chat and the host's level values between a host and two real clients on
// loopback: what each guest reads of a command line, of a line told to one
// guest alone, of a refused command, and the sea's campaign on the way.

#include "selftest/LoopbackSession.h"

#include "net/Client.h"
#include "net/Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

size_t countOf(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

struct ChatSession : ::testing::Test {
    net::Host host;
    net::Client a, b;
    double now = 0.0;
    std::vector<std::string> hostLines;
    selftest::LoopbackPump pump{now, host, {&a, &b}};

    void SetUp() override
    {
        ASSERT_TRUE(host.startDirect(selftest::kLoopbackAddress, 0, 910));
        host.setLocalProfile("Host", "", "");
        host.onChat = [this](uint8_t, const std::string& line) { hostLines.push_back(line); };
        const uint16_t port = host.transport().localPort();
        ASSERT_TRUE(a.connect(selftest::kLoopbackAddress, port, "Alice"));
        ASSERT_TRUE(b.connect(selftest::kLoopbackAddress, port, "Bob"));
        pump.step = 0.02;
        pump.sleep = selftest::LoopbackPump::Sleep::AfterEveryFrame;
        pump.clientStates = {selftest::fixturePlayerState({2.0f, 80.0f, 0.0f}),
                             selftest::fixturePlayerState({4.0f, 80.0f, 0.0f})};
        ASSERT_TRUE(pump.waitFor([&] { return a.connected() && b.connected(); }, 500, true));
        // A second of play first, so each guest types in the world it has settled in.
        pump.frames(50);
        a.drainChatLines();
        b.drainChatLines();
    }
    void TearDown() override
    {
        a.disconnect();
        b.disconnect();
        host.stop();
    }
};

} // namespace

// The sea's campaign reaches a guest field by field, the highest purifier choice included.
TEST_F(ChatSession, TheSeaCampaignReachesEachGuest)
{
    ScatlingCampaignState campaign;
    campaign.reputation = 412;
    campaign.jobsCompleted = 7;
    campaign.pumpsRepaired = 3;
    campaign.relicsRecovered = 2;
    campaign.purifierChoice = static_cast<uint8_t>(PurifierChoice::Overload);
    campaign.greatClogDefeated = true;
    host.scatlingCampaign = campaign;
    pump.frames(50);
    EXPECT_TRUE(b.hostScatlingCampaign() == campaign);
    EXPECT_TRUE(a.hostScatlingCampaign() == campaign);
}

// Everyone reads a command line the game runs; a line told to one guest reaches
// that one alone, and the other guest's lines go on after it with no gap. A
// command the game refuses goes back to its sender alone and is still handed
// to the game, which tells the sender why.
TEST_F(ChatSession, CommandLinesToldLinesAndRefusedCommands)
{
    ASSERT_TRUE(a.sendChat("/gamemode creative @s"));
    pump.frames(80);
    host.tellChatLine(a.myId(), "[WORLD 1] Alice alone reads this");
    host.broadcastChatLine("everyone reads this");
    pump.frames(80);
    const std::vector<std::string> aAfter = a.drainChatLines(), bAfter = b.drainChatLines();
    EXPECT_EQ(countOf(aAfter, "<Alice> /gamemode creative @s"), 1u);
    EXPECT_EQ(countOf(aAfter, "[WORLD 1] Alice alone reads this"), 1u);
    EXPECT_EQ(countOf(aAfter, "everyone reads this"), 1u);
    EXPECT_EQ(bAfter, (std::vector<std::string>{"<Alice> /gamemode creative @s", "everyone reads this"}));
    EXPECT_EQ(countOf(hostLines, "<Alice> /gamemode creative @s"), 1u);
    EXPECT_EQ(host.drainCommands().size(), 1u);

    hostLines.clear();
    host.commandRefused = [](uint8_t, const std::string& line) { return line.rfind("/give", 0) == 0; };
    ASSERT_TRUE(a.sendChat("/give @s diamond 64"));
    pump.frames(80);
    EXPECT_EQ(countOf(a.drainChatLines(), "<Alice> /give @s diamond 64"), 1u);
    EXPECT_TRUE(b.drainChatLines().empty());
    EXPECT_TRUE(hostLines.empty());
    EXPECT_EQ(host.drainCommands().size(), 1u);
}

} // namespace tevak2
