// The joined game's scripted checks build on the host through command lines.
// The host runs at most one command of a guest every 0.5 s and keeps the rest
// as plain chat, so lines queued in one frame are shown but mostly never run;
// lines paced by guestCommandDue all run.

#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "session/Session.h"
#include "session/state/GameState.h"
#include "staging/NetworkChecks.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// The water check starts only in a joined game that is playing: not while the
// world loads, not without the option, a connected client or a world, and not
// again once done. Its first step closes the mode guide, notes its start and
// asks the host for Creative; past its time limit it fails.
TEST(GuestCommandPacing, WaterCheckStartsOnlyInAJoinedGameThatIsPlaying)
{
    net::Host host;
    ASSERT_TRUE(host.startDirect("127.0.0.1", 0, 31));
    auto joined = std::make_unique<net::Client>();
    ASSERT_TRUE(joined->connect("127.0.0.1", host.transport().localPort(), "builder"));
    net::PlayerState state;
    state.pos = {4.0f, 70.0f, -2.0f};
    double now = 1.0;
    for (int i = 0; i < 400 && !joined->connected(); ++i) {
        now += 0.05;
        host.update(now, state);
        joined->update(now, state);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(joined->connected());

    Session s;
    s.frame.client = std::move(joined);
    const double at = 100.0;
    struct Case {
        const char* name;
        int32_t gameState;
        bool option;
        int32_t phase;
        int client;     // 0 none, 1 the joined one, 2 one that never connected
        bool world;
        double started; // the check's start before the step, negative: not yet
        int32_t result;
        bool starts;    // closes the guide and notes its start
        bool asks;      // sends the mode line
    };
    const Case cases[] = {
        {"playing", GameState::Playing, true, 0, 1, true, -1.0, 0, true, true},
        {"loading", GameState::Loading, true, 0, 1, true, -1.0, 0, false, false},
        {"paused", GameState::Paused, true, 0, 1, true, -1.0, 0, true, true},
        {"no option", GameState::Playing, false, 0, 1, true, -1.0, 0, false, false},
        {"done", GameState::Playing, true, 3, 1, true, -1.0, 0, false, false},
        {"no client", GameState::Playing, true, 0, 0, true, -1.0, 0, false, false},
        {"not connected", GameState::Playing, true, 0, 2, true, -1.0, 0, false, false},
        {"no world", GameState::Playing, true, 0, 1, false, -1.0, 0, true, false},
        {"at the limit", GameState::Playing, true, 0, 1, true, at - 30.0, 0, true, true},
        {"past the limit", GameState::Playing, true, 0, 1, true, at - 30.01, -1, true, false},
    };
    std::unique_ptr<net::Client> kept;
    std::unique_ptr<net::Client> idle = std::make_unique<net::Client>();
    for (const Case& c : cases) {
        s.world.dimensions[0].reset();
        if (c.world)
            s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                                SuperflatConfig{});
        s.world.activeDim = DimId::Overworld;
        if (s.frame.client)
            (s.frame.client->connected() ? kept : idle) = std::move(s.frame.client);
        if (c.client != 0)
            s.frame.client = std::move(c.client == 1 ? kept : idle);
        s.world.args.fluidNetCheck = c.option;
        s.frame.gameState = c.gameState;
        s.play.fluidCheck = FluidNetCheck{};
        s.play.fluidCheck.phase = c.phase;
        s.play.fluidCheck.startTime = c.started;
        s.modeGuide.open = true;
        testing::internal::CaptureStderr();
        EXPECT_EQ(fluidNetworkQaStep(s, at), c.result) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("timed out") != std::string::npos, c.result < 0) << c.name << ": " << log;
        EXPECT_EQ(!s.modeGuide.open, c.starts) << c.name;
        EXPECT_EQ(s.play.fluidCheck.startTime, c.starts && c.started < 0.0 ? at : c.started) << c.name;
        EXPECT_EQ(s.play.fluidCheck.modeAsked, c.asks) << c.name;
        EXPECT_EQ(s.play.fluidCheck.fillsSent, 0) << c.name;
    }
    s.world.dimensions[0].reset();
}

} // namespace
} // namespace tevak2
