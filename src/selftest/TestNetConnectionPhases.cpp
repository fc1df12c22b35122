/*
 * Walks clients and a relay-bound host through their connection states on a simulated clock.
 * Silence is made by not updating the other side, so long deadlines pass in a moment of real time.
 * The order is: a port that never answers, a join followed by a lost host, a second guest whose
 * host comes back in time, a whole-world transfer, and a host whose relay appears late. The
 * sessions share one clock, which goes back to zero just where a fresh host starts being updated.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayServer.h"
#include "net/Socket.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

bool phasesFailed(const net::Client& client)
{
    return client.phase() == net::ConnectionPhase::Failed;
}

// Byte i of the 512 KiB world: the i / 8192 term shifts the pattern every 8 KiB
// so that a frame delivered at the wrong offset shows.
std::vector<uint8_t> phasesWorldBlob()
{
    std::vector<uint8_t> blob(524288);
    // 31 * i alone repeats every 256 bytes, so a block moved by 8192 would look right. With the
    // second term byte 0 is 0 and byte 8192 is 1.
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<uint8_t>((31 * i + i / 8192) % 256);
    return blob;
}

// The suite's simulated clock and the two ways it steps a session.
struct PhasesClock {
    double now = 0.0;

    // No host runs here, so to the client the far end has gone silent while 0.05 s passes.
    void clientStep(net::Client& client, const net::PlayerState& state)
    {
        now += 0.05;
        client.update(now, state);
    }

    // The host goes first, so that what it sends can be read by the client in the same frame. The
    // real sleep gives the loopback sockets time to deliver.
    void hostFrame(net::Host& host, const net::PlayerState& hostState, net::Client& client,
                   const net::PlayerState& state)
    {
        now += 0.02;
        host.update(now, hostState);
        client.update(now, state);
        selftest::sleepOneMillisecond();
    }
};

} // namespace

void testNetConnectionPhases()
{
    selftest::describe("connection phases: named states, per-phase deadlines");
    const net::PlayerState hostState = selftest::fixturePlayerState({0.0f, 80.0f, 0.0f});
    const net::PlayerState guestState = selftest::fixturePlayerState({3.0f, 80.0f, 3.0f});
    PhasesClock clock;

    {
        // A bound socket that never reads: no one else can answer on its port.
        net::UdpSocket silent;
        // Port 0 asks the system for a free port, which localPort then reports.
        silent.open(0, selftest::kLoopbackAddress);
        net::Client c;
        CHECK(c.connect(selftest::kLoopbackAddress, silent.localPort(), "nobody-home"));
        CHECK(c.phase() == net::ConnectionPhase::Resolving);
        CHECK(!phasesFailed(c));
        // 400 steps of 0.05 s allow 20 s, but the check below wants the failure before 12 s; the
        // bound is there to stop a hang.
        for (int i = 0; i < 400 && !phasesFailed(c); ++i)
            clock.clientStep(c, hostState);
        CHECK(phasesFailed(c));
        CHECK(c.phase() == net::ConnectionPhase::Failed);
        CHECK(!c.failureReason().empty());
        // The direct path it names, with no relay in it, is a unit test's.
        CHECK(c.failureReason().find("Session not found") != std::string::npos);
        CHECK(clock.now < 12.0);
        // Another 2.5 s of updates must neither revive the client nor reword its reason.
        // disconnect then takes it from Failed to Idle.
        const std::string settled = c.failureReason();
        for (int i = 0; i < 50; ++i)
            clock.clientStep(c, hostState);
        CHECK(c.phase() == net::ConnectionPhase::Failed);
        CHECK(c.failureReason() == settled);
        c.disconnect();
        CHECK(c.phase() == net::ConnectionPhase::Idle);
    }

    net::Host phaseHost;
    if (!phaseHost.startDirect(selftest::kLoopbackAddress, 0, 77)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t hostPort = phaseHost.transport().localPort();
    net::Client c;
    CHECK(c.connect(selftest::kLoopbackAddress, hostPort, "phased"));
    // Possible here because neither this host nor this client has been updated yet; setting the
    // clock back later would make time run backwards for them.
    clock.now = 0.0;
    // Handshaking is a passing state, so it is sampled after each frame and not checked at the
    // end.
    bool sawHandshaking = false;
    for (int i = 0; i < 400 && !c.connected(); ++i) {
        clock.hostFrame(phaseHost, hostState, c, guestState);
        if (c.phase() == net::ConnectionPhase::Handshaking)
            sawHandshaking = true;
    }
    CHECK(c.connected());
    CHECK(sawHandshaking);
    CHECK(c.phase() == net::ConnectionPhase::Live);
    CHECK(c.failureReason().empty());
    CHECK(c.statusLine() == "Connected");

    // The host gets no more updates from here, and the client has 10 s of clock to notice.
    for (int i = 0; i < 200 && c.phase() != net::ConnectionPhase::Recovering; ++i)
        clock.clientStep(c, guestState);
    CHECK(c.phase() == net::ConnectionPhase::Recovering);
    CHECK(!phasesFailed(c));
    CHECK(c.statusLine() == "Reconnecting");
    // The transport drops its route after 8 s of silence, so the Resolving
    // deadline ends the client before the Recovering one would.
    for (int i = 0; i < 2000 && !phasesFailed(c); ++i)
        clock.clientStep(c, guestState);
    CHECK(phasesFailed(c));
    CHECK(c.failureReason() == "Lost the tunnel to the host");
    c.disconnect();

    // The host object sat idle through the silence above and its next pass sees a much later
    // clock, so this also shows that it still takes a guest.
    net::Client back;
    CHECK(back.connect(selftest::kLoopbackAddress, hostPort, "back"));
    for (int i = 0; i < 400 && !back.connected(); ++i)
        clock.hostFrame(phaseHost, hostState, back, guestState);
    CHECK(back.connected());
    for (int i = 0; i < 200 && back.phase() != net::ConnectionPhase::Recovering; ++i)
        clock.clientStep(back, guestState);
    CHECK(back.phase() == net::ConnectionPhase::Recovering);
    // The host resumes before the client has failed, so the same client returns to Live without a
    // second connect.
    for (int i = 0; i < 600 && back.phase() != net::ConnectionPhase::Live; ++i)
        clock.hostFrame(phaseHost, hostState, back, guestState);
    CHECK(back.phase() == net::ConnectionPhase::Live);
    CHECK(!phasesFailed(back));
    back.disconnect();
    phaseHost.stop();

    net::Host syncHost;
    if (!syncHost.startDirect(selftest::kLoopbackAddress, 0, 78)) {
        selftest::skip("could not bind sync port");
        return;
    }
    net::Client sc;
    CHECK(sc.connect(selftest::kLoopbackAddress, syncHost.transport().localPort(), "syncer"));
    const std::vector<uint8_t> blob = phasesWorldBlob();
    bool handed = false, sawSyncing = false;
    for (int i = 0; i < 4000 && !sc.worldSyncReady(); ++i) {
        clock.now += 0.02;
        syncHost.update(clock.now, hostState);
        sc.update(clock.now, guestState);
        // The guest turns up in the awaiting list some frames after the loop starts, so the list
        // is polled. The latch hands the world over once.
        if (!handed) {
            const std::vector<uint8_t> waiting = syncHost.takeClientsAwaitingSync();
            if (!waiting.empty()) {
                handed = true;
                for (uint8_t id : waiting)
                    syncHost.beginWorldSync(id, blob, 0.5f, 0.0f);
            }
        }
        if (sc.phase() == net::ConnectionPhase::Syncing)
            sawSyncing = true;
        selftest::sleepOneMillisecond();
    }
    CHECK(handed);
    CHECK(sawSyncing);
    CHECK(sc.worldSyncReady());
    CHECK(sc.takeWorldSyncBlob() == blob);
    CHECK(!phasesFailed(sc));
    // The blob has been taken by now; the client gets up to 200 frames, 4 s of clock, to move on
    // to Live.
    for (int i = 0; i < 200 && sc.phase() != net::ConnectionPhase::Live; ++i) {
        clock.now += 0.02;
        syncHost.update(clock.now, hostState);
        sc.update(clock.now, guestState);
    }
    CHECK(sc.phase() == net::ConnectionPhase::Live);
    sc.disconnect();
    syncHost.stop();

    net::RelaySessionOptions opts;
    opts.name = "orphan";
    opts.isPublic = false;
    opts.maxPlayers = 2;
    // The relay's port is held by a socket that never answers until the relay takes it over.
    net::UdpSocket relayPlace;
    relayPlace.open(0, selftest::kLoopbackAddress);
    const uint16_t relayPort = relayPlace.localPort();
    net::Host orphan;
    clock.now = 0.0;
    // Starting succeeds although nothing answers on that port; the silence shows up later through
    // relayUnreachable.
    CHECK(orphan.startRelay(selftest::kLoopbackAddress, relayPort, 79, opts));
    CHECK(!orphan.relayUnreachable());
    for (int i = 0; i < 400 && !orphan.relayUnreachable(); ++i) {
        clock.now += 0.05;
        orphan.update(clock.now, hostState);
    }
    CHECK(orphan.relayUnreachable());
    CHECK(!orphan.relayReady());
    CHECK(clock.now < 17.0);
    {
        net::RelayConfig relayConfig;
        relayConfig.bindHost = selftest::kLoopbackAddress;
        relayConfig.port = relayPort;
        net::RelayServer relay;
        // The port has to be free before the relay can bind it. If the relay still cannot start,
        // the recovery checks are passed over.
        relayPlace.close();
        if (relay.start(relayConfig)) {
            // The host is not restarted: it has to find the relay by itself within 1200 steps, 60
            // s of clock.
            for (int i = 0; i < 1200 && !orphan.relayReady(); ++i) {
                clock.now += 0.05;
                relay.update(clock.now);
                orphan.update(clock.now, hostState);
                selftest::sleepOneMillisecond();
            }
            CHECK(orphan.relayReady());
            CHECK(!orphan.relayUnreachable());
            CHECK(!orphan.sessionCode().empty());
            relay.stop();
        }
    }
    orphan.stop();
    // When the relay could not start, the flag is still set at this point, so stop has to clear
    // it.
    CHECK(!orphan.relayUnreachable());
}

} // namespace tevak2
