/*
 * Checks a running relay from the outside by using it. It reads the relay's counters, opens a host
 * session and joins it with a client in the same process, sends one block edit across, then reads
 * the counters again and requires three of them to have risen. Direct connections are disabled on
 * both sides so that the traffic has to pass through the relay. Progress and failures go to
 * standard output, and the result is 0 for success or 1 for failure.
 */
#include "staging/RelayHealthCheck.h"

#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "net/Socket.h"
#include "world/ByteIO.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace tevak2 {

namespace {

// Seconds on a clock that never runs backwards. The starting point is arbitrary, so only
// differences between two readings mean anything.
double healthClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void healthNap(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Returns the failing exit status, so a caller can print and leave in one statement.
int healthFail(const char* text)
{
    std::printf("FAIL: %s\n", text);
    return 1;
}

} // namespace

// Tries for up to 5 seconds. On false, whether from a socket that did not open, a reply that is
// too short or no reply at all, out is left as it was.
bool queryHealth(const net::Address& relay, net::RelayHealth& out)
{
    net::UdpSocket socket;
    if (!socket.open(0, ""))
        return false;
    const uint8_t query[2] = {net::kRelayMarker, static_cast<uint8_t>(net::RelayMsg::Health)};
    const double start = healthClock();
    double lastSend = -1.0;
    // One byte more than a datagram may hold, so that a longer one shows.
    uint8_t buf[net::kMaxDatagram + 1];
    while (healthClock() - start < 5.0) {
        // The negative start value sends the first query at once. After that it is repeated every
        // half second, because UDP may lose either the query or the answer.
        if (lastSend < 0.0 || healthClock() - lastSend >= 0.5) {
            socket.send(relay, query, sizeof query);
            lastSend = healthClock();
        }
        net::Address from;
        const int n = socket.recv(buf, sizeof buf, from);
        // Only the relay asked answers, and only in one whole datagram.
        if (from == relay && n >= 2 && static_cast<size_t>(n) <= net::kMaxDatagram && buf[0] == net::kRelayMarker &&
            buf[1] == static_cast<uint8_t>(net::RelayMsg::HealthResult)) {
            if (n < 52)
                return false;
            ByteReader r(buf + 2, static_cast<size_t>(n) - 2);
            out.sessions = r.u32();
            out.peers = r.u32();
            out.registrations = r.u64();
            out.resolves = r.u64();
            out.introductions = r.u64();
            out.dataForwarded = r.u64();
            out.bytesForwarded = r.u64();
            out.uptime = r.u32();
            out.protocol = r.u16();
            out.build = r.u32();
            return true;
        }
        healthNap(2);
    }
    return false;
}

// The budget in seconds is one clock for the whole session, started once the host side is open:
// registration may run to 30 % of it, the join to 70 %, the edit to the end. With a budget of 10
// those limits are 3, 7 and 10 s. The two health queries have their own 5 s each on top.
int runRelayHealthCheck(const std::string& host, uint16_t port, double budget)
{
    std::printf("==== relay health: %s:%u ====\n", host.c_str(), port);
    const net::Address relay = net::Address::resolve(host, port);
    if (!relay.valid()) {
        std::printf("FAIL: could not resolve %s\n", host.c_str());
        return 1;
    }
    net::RelayHealth before;
    if (!queryHealth(relay, before))
        return healthFail("no HealthResult within 5 s (relay down, unreachable, or too old)");
    std::printf("reachable: protocol %u build 0x%08x, up %u s, %u session(s), %u peer(s)\n", before.protocol,
                before.build, before.uptime, before.sessions, before.peers);
    // Tested before any session is opened, so that a version mismatch is reported as such and not
    // as a join that fails later.
    if (before.protocol != net::kProtocolVersion) {
        std::printf("FAIL: relay speaks protocol %u, this build speaks %d\n", before.protocol,
                    static_cast<int>(net::kProtocolVersion));
        return 1;
    }
    {
        net::Host hostSide;
        net::RelaySessionOptions options;
        options.name = "health";
        options.maxPlayers = 2;
        // The check is of the relay's forwarding: both sides of a loopback session
        // would otherwise punch a direct path at once and leave the relay idle.
        hostSide.transport().punchEnabled = false;
        if (!hostSide.startRelay(host, port, 41340, options))
            return healthFail("could not open a session against the relay");
        const double t0 = healthClock();
        auto elapsed = [t0] { return healthClock() - t0; };
        net::PlayerState hostState, clientState;
        hostState.pos = glm::vec3(0.0f, 80.0f, 0.0f);
        clientState.pos = glm::vec3(2.0f, 80.0f, 2.0f);
        // Only the host is driven here, as the client needs the session code of a registered host
        // before it can start.
        while (!hostSide.relayReady()) {
            if (elapsed() >= 0.3 * budget)
                return healthFail("relay never acknowledged a registration");
            hostSide.update(elapsed(), hostState);
            healthNap(10);
        }
        std::printf("registered: session %s in %.2f s\n", hostSide.sessionCode().c_str(), elapsed());
        net::Client client;
        client.setPunchEnabled(false);
        if (!client.connectInvite(hostSide.sessionCode(), host, port, "", "health", "health-check"))
            return healthFail("could not start a join");
        // Both sides run on this one thread and advance only when updated, so every wait after the
        // join begins must go through tick.
        auto tick = [&] {
            hostSide.update(elapsed(), hostState);
            client.update(elapsed(), clientState);
            healthNap(10);
        };
        // The loop ends on success, failure or time running out; the two tests after it tell these
        // apart.
        while (!client.connected() && client.phase() != net::ConnectionPhase::Failed && elapsed() < 0.7 * budget)
            tick();
        if (client.phase() == net::ConnectionPhase::Failed) {
            std::printf("FAIL: join failed in %s: %s\n", net::connectionPhaseName(client.phase()),
                        client.failureReason().c_str());
            return 1;
        }
        if (!client.connected()) {
            std::printf("FAIL: join did not complete within the budget (phase %s)\n",
                        net::connectionPhaseName(client.phase()));
            return 1;
        }
        std::printf("joined: client reached %s in %.2f s\n", net::connectionPhaseName(client.phase()), elapsed());
        hostSide.recordEdit(7, 44, 7, 21, 0);
        bool arrived = false;
        while (!arrived) {
            if (elapsed() >= budget)
                return healthFail("an authoritative edit never reached the client");
            tick();
            // The edit is recognised by its position alone; block and state are not compared.
            for (const net::EditRecord& e : client.drainEdits())
                arrived = arrived || (e.x == 7 && e.y == 44 && e.z == 7);
        }
        std::printf("forwarded: edit round-tripped in %.2f s\n", elapsed());
        client.disconnect();
        hostSide.stop();
    }
    net::RelayHealth after;
    if (!queryHealth(relay, after))
        return healthFail("relay stopped answering after the session");
    std::printf("counters advanced: +%llu registration(s), +%llu resolve(s), +%llu forwarded datagram(s)\n",
                static_cast<unsigned long long>(after.registrations - before.registrations),
                static_cast<unsigned long long>(after.resolves - before.resolves),
                static_cast<unsigned long long>(after.dataForwarded - before.dataForwarded));
    // All three counters are tested even after one fails, so a single run reports everything that
    // is wrong. The counters cover the whole relay, so other sessions can add to the differences
    // printed above.
    bool failed = false;
    if (after.registrations <= before.registrations)
        failed = healthFail("the relay did not count our registration") != 0;
    // healthFail stands on the left of the || on purpose: with failed first, an earlier failure
    // would short-circuit the call and this message would not be printed.
    if (after.resolves <= before.resolves)
        failed = healthFail("the relay did not count our join-code lookup") != 0 || failed;
    if (after.dataForwarded <= before.dataForwarded)
        failed = healthFail("the relay forwarded no datagrams for our session") != 0 || failed;
    std::printf("==== relay health %s ====\n", failed ? "FAILED" : "OK");
    return failed ? 1 : 0;
}

} // namespace tevak2
