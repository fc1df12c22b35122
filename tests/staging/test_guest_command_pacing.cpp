// The joined game's scripted checks build on the host through command lines.
// The host runs at most one command of a guest every 0.5 s and keeps the rest
// as plain chat, so lines queued in one frame are shown but mostly never run;
// lines paced by guestCommandDue all run.

#include "net/Client.h"
#include "net/Host.h"
#include "staging/NetworkChecks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace tevak2 {
namespace {

constexpr int kPacedLines = 6;

struct CommandLink {
    net::Host host;
    net::Client client;
    net::PlayerState state;
    double now = 1.0;
    size_t commandsRun = 0;

    bool join()
    {
        state.pos = {4.0f, 70.0f, -2.0f};
        if (!host.startDirect("127.0.0.1", 0, 31) ||
            !client.connect("127.0.0.1", host.transport().localPort(), "builder"))
            return false;
        for (int i = 0; i < 400 && !client.connected(); ++i)
            frame();
        return client.connected();
    }
    void frame()
    {
        now += 0.05;
        host.update(now, state);
        client.update(now, state);
        commandsRun += host.drainCommands().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static std::string line(int i)
    {
        const std::string z = std::to_string(i);
        return "/fill 0 70 " + z + " 1 70 " + z + " stone";
    }
};

TEST(GuestCommandPacing, LinesOfOneFrameMostlyGoUnrunButPacedLinesAllRun)
{
    CommandLink burst;
    ASSERT_TRUE(burst.join());
    for (int i = 0; i < kPacedLines; ++i)
        ASSERT_TRUE(burst.client.sendChat(CommandLink::line(i)));
    for (int i = 0; i < 400 && burst.client.pendingChatCount() > 0; ++i)
        burst.frame();
    EXPECT_EQ(burst.client.pendingChatCount(), 0u) << "every line reached the host as chat";
    EXPECT_LT(burst.commandsRun, static_cast<size_t>(kPacedLines));

    CommandLink paced;
    ASSERT_TRUE(paced.join());
    double echoedAt = -1.0;
    int sent = 0;
    for (int i = 0; i < 800 && paced.commandsRun < static_cast<size_t>(kPacedLines); ++i) {
        const bool due = sent == 0 || guestCommandDue(paced.client.pendingChatCount(), paced.now, echoedAt);
        if (sent < kPacedLines && due) {
            ASSERT_TRUE(paced.client.sendChat(CommandLink::line(sent)));
            echoedAt = -1.0;
            ++sent;
        }
        paced.frame();
    }
    EXPECT_EQ(sent, kPacedLines);
    EXPECT_EQ(paced.commandsRun, static_cast<size_t>(kPacedLines));
}

// Nothing is due while a line waits for its echo, and the spacing counts from
// when the queue was first seen empty, not from when the line was sent.
TEST(GuestCommandPacing, DueOnlyAfterTheEchoAndTheSpacing)
{
    double echoedAt = 5.0;
    EXPECT_FALSE(guestCommandDue(1, 10.0, echoedAt));
    EXPECT_LT(echoedAt, 0.0);
    EXPECT_FALSE(guestCommandDue(0, 10.2, echoedAt));
    EXPECT_DOUBLE_EQ(echoedAt, 10.2);
    EXPECT_FALSE(guestCommandDue(0, 10.7, echoedAt));
    EXPECT_TRUE(guestCommandDue(0, 10.85, echoedAt));
}

} // namespace
} // namespace tevak2
