/*
 * Runs a host and two clients in one process and moves them forward together on a simulated clock.
 * Host lines arrive through a callback, while client lines and commands are polled with drain
 * calls that empty their buffer, so each stage counts only what came since the last drain. The
 * stages build on one another: connect, replicate the level and portal state, then send chat and
 * commands, and change the sender's world last.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "net/Client.h"
#include "net/Host.h"
#include "world/DimId.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Counts whole, exact matches. Comparing the result with 1 catches both a lost line, which gives
// 0, and one delivered twice, which gives 2.
size_t countLine(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

} // namespace

// Chat over a direct loopback session of a host and two clients: every line
// exactly once, cleaned and prefixed; host lines unprefixed; command lines run
// once and never from a world the sender has left; the host's level values
// and a peer's portal visual on the way.
void testNetChat()
{
    selftest::describe("reliable multiplayer chat");
    net::Host host;
    // Port 0 lets the system pick a free one, which is why the real port is read back below. A
    // failed bind skips the test instead of failing it.
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 909)) {
        selftest::skip("could not bind chat test port");
        return;
    }
    const uint16_t port = host.transport().localPort();
    host.setLocalProfile("Host", "", "");
    std::vector<std::string> hostLines;
    // The callback holds hostLines by reference, so the list must live for as long as the host can
    // deliver chat; host.stop() at the end comes before it goes away.
    host.onChat = [&hostLines](uint8_t, const std::string& line) { hostLines.push_back(line); };

    net::Client a, b;
    CHECK(a.connect(selftest::kLoopbackAddress, port, "Alice"));
    CHECK(b.connect(selftest::kLoopbackAddress, port, "Bob"));
    double now = 0.0;
    selftest::LoopbackPump pump(now, host, {&a, &b});
    pump.step = 0.02;
    pump.sleep = selftest::LoopbackPump::Sleep::AfterEveryFrame;
    // The states follow the order of the clients above: index 0 is Alice, index 1 is Bob.
    pump.clientStates = {selftest::fixturePlayerState({2.0f, 80.0f, 0.0f}),
                         selftest::fixturePlayerState({4.0f, 80.0f, 0.0f})};
    pump.waitFor([&] { return a.connected() && b.connected(); }, 500, true);
    CHECK(a.connected());
    CHECK(b.connected());

    // 0.75 and 0.5 have exact binary forms, so the client's copies can be compared with == below.
    host.setReplicatedWorld(909, 0.75f, 0.5f);
    host.gameRules.spawnMobs = false;
    host.gameRules.freezeTime = true;
    host.gameRules.creativeBlockBreakingSpeed = 17;
    WinterQuest::State quest;
    quest.stage = WinterQuest::Stage::Trail;
    quest.village = {-143, 54, 269};
    host.winterQuest = quest;
    // A reference into the pump, so changes made here go out with the following frames.
    net::PlayerState& aState = pump.clientStates[0];
    aState.held = items::JorvsPortalGun;
    aState.jorvPortal.state = 2;
    aState.jorvPortal.position = {3.0f, 81.0f, -4.0f};
    aState.jorvPortal.open = 1.0f;
    pump.frames(50);
    CHECK(b.worldEnvironmentFresh(now));
    CHECK(b.environmentTime() == 0.75);
    CHECK(b.environmentRain() == 0.5f);
    const GameRules& rules = b.gameRules();
    CHECK(!rules.spawnMobs && rules.freezeTime && rules.creativeBlockBreakingSpeed == 17);
    CHECK(b.winterQuest().stage == quest.stage && b.winterQuest().village == quest.village);
    // Stays false when Alice is missing from Bob's list, so an absent peer fails as well as a
    // wrong portal.
    bool peerPortal = false;
    for (const net::PlayerState& p : b.players())
        if (p.id == a.myId())
            peerPortal = p.held == items::JorvsPortalGun && p.jorvPortal.state == 2 &&
                         p.jorvPortal.position == glm::vec3(3.0f, 81.0f, -4.0f);
    CHECK(peerPortal);

    // The portal is cleared, with size and both directions set to zero; Bob must then see state 0
    // instead of the earlier open portal.
    aState.jorvPortal = net::JorvPortalState{};
    aState.jorvPortal.size = 0.0f;
    aState.jorvPortal.up = glm::vec3(0.0f);
    aState.jorvPortal.normal = glm::vec3(0.0f);
    pump.frames(50);
    for (const net::PlayerState& p : b.players())
        if (p.id == a.myId())
            CHECK(p.jorvPortal.state == 0);
    // Empties whatever gathered during the setup, so the counts below start from nothing.
    a.drainChatLines();
    b.drainChatLines();

    // Bob reads nothing for 0.6 s, then catches up.
    CHECK(a.sendChat("hello\nworld"));
    // This pump leaves Bob out but shares the clock, so he falls behind while Alice and the host
    // go on.
    selftest::LoopbackPump onlyA(now, host, {&a});
    onlyA.step = 0.02;
    onlyA.sleep = selftest::LoopbackPump::Sleep::AfterEveryFrame;
    onlyA.clientStates = {aState};
    onlyA.frames(30);
    pump.frames(80);
    const std::vector<std::string> aLines = a.drainChatLines(), bLines = b.drainChatLines();
    CHECK(countLine(hostLines, "<Alice> hello world") == 1);
    CHECK(countLine(aLines, "<Alice> hello world") == 1);
    CHECK(countLine(bLines, "<Alice> hello world") == 1);

    host.broadcastChatLine("Server maintenance soon");
    pump.frames(80);
    CHECK(countLine(a.drainChatLines(), "Server maintenance soon") == 1);
    CHECK(countLine(b.drainChatLines(), "Server maintenance soon") == 1);

    CHECK(a.sendChat("/gamemode creative @s"));
    pump.frames(80);
    const std::vector<net::InCommand> commands = host.drainCommands();
    CHECK(commands.size() == 1);
    // CHECK does not stop the test, so an empty list must not be indexed.
    if (!commands.empty()) {
        CHECK(commands[0].clientId == a.myId());
        CHECK(commands[0].text == "/gamemode creative @s");
        CHECK(commands[0].epoch == host.clientWorldEpoch(a.myId()));
    }
    // Another 80 frames, 1.6 seconds, give a repeated delivery time to show up as a second
    // command.
    pump.frames(80);
    CHECK(host.drainCommands().empty());

    // Typed in the world the sender is about to leave: never run.
    CHECK(a.sendChat("/setblock ~ ~ ~ stone"));
    // No frame runs between sending and this change, so the host moves Alice before it handles her
    // command.
    CHECK(host.transitionClient(a.myId(), static_cast<uint8_t>(DimId::Inferno), {0.0f, 80.0f, 0.0f}));
    pump.frames(80);
    CHECK(host.drainCommands().empty());

    // Nothing but line breaks and a tab leaves no text to send, so the call must refuse it.
    CHECK(!a.sendChat("\n\r\t"));
    a.disconnect();
    b.disconnect();
    host.stop();
}

} // namespace tevak2
