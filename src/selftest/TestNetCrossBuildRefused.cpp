/*
 * Runs a relay, a host and two clients in turn inside one process, and checks that a client whose
 * build number is one too high is refused with a readable reason. A client with the matching build
 * then joins the same session, which shows that the refusal left host and relay usable. Everything
 * advances through one shared frame step on a simulated clock.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayProtocol.h"
#include "net/RelayServer.h"

#include <cstdio>

namespace tevak2 {

void testNetCrossBuildRefused()
{
    selftest::describe("a different build is refused, not silently desynced");
    net::RelayConfig cfg;
    cfg.bindHost = selftest::kLoopbackAddress;
    cfg.port = 0;
    // Far beyond the suite's simulated time, so the host's registration never expires.
    cfg.sessionTimeout = 600.0;
    net::RelayServer relay;
    if (!relay.start(cfg)) {
        selftest::skip("could not bind relay test port");
        return;
    }
    // Port 0 lets the system pick a free port, so the number both peers need can only be read back
    // after the start.
    const uint16_t relayPort = relay.localPort();
    net::RelaySessionOptions opts;
    opts.name = "builds";
    opts.isPublic = false;
    opts.maxPlayers = 4;
    net::Host host;
    if (!host.startRelay(selftest::kLoopbackAddress, relayPort, 55, opts)) {
        selftest::skip("could not open relay host");
        relay.stop();
        return;
    }
    const net::PlayerState hostState = selftest::fixturePlayerState({0.0f, 80.0f, 0.0f});
    const net::PlayerState guestState = selftest::fixturePlayerState({2.0f, 80.0f, 2.0f});
    double now = 0.0;
    auto frame = [&](net::Client* client) {
        // The loops below run at most 200 + 900 + 900 frames, so the clock ends at 40 simulated
        // seconds or less.
        now += 0.02;
        relay.update(now);
        host.update(now, hostState);
        if (client)
            client->update(now, guestState);
        selftest::sleepOneMillisecond();
    };
    for (int i = 0; i < 200 && !host.relayReady(); ++i)
        frame(nullptr);
    CHECK(host.relayReady());

    net::Client stale;
    stale.setBuildOverride(net::kBuildVersion + 1);
    CHECK(stale.connectInvite(host.sessionCode(), selftest::kLoopbackAddress, relayPort, "", "stale",
                              "stale-install"));
    // Either outcome ends the loop, so a wrongly accepted client reaches the checks at once
    // instead of using up all 900 frames.
    for (int i = 0; i < 900 && stale.phase() != net::ConnectionPhase::Failed && !stale.connected(); ++i)
        frame(&stale);
    CHECK(!stale.connected());
    CHECK(stale.phase() == net::ConnectionPhase::Failed);
    CHECK(stale.failureReason() == "Incompatible game build");
    stale.disconnect();

    net::Client current;
    CHECK(current.connectInvite(host.sessionCode(), selftest::kLoopbackAddress, relayPort, "", "ok",
                                "ok-install"));
    for (int i = 0; i < 900 && !current.connected() && current.phase() != net::ConnectionPhase::Failed; ++i)
        frame(&current);
    CHECK(current.connected());
    CHECK(current.phase() != net::ConnectionPhase::Failed);
    current.disconnect();
    host.stop();
    relay.stop();
}

} // namespace tevak2
