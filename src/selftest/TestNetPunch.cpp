#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayServer.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace tevak2 {

namespace {

struct PunchSuiteSession {
    net::RelayServer relay;
    net::Host host;
    net::Client client;
    net::PlayerState hostState;
    net::PlayerState clientState;
    double t = 0.0;

    PunchSuiteSession(float clientX, float clientZ)
    {
        hostState.pos = glm::vec3(0.0f, 80.0f, 0.0f);
        clientState.pos = glm::vec3(clientX, 80.0f, clientZ);
    }
    void iterate(bool stepRelay = true, bool stepHost = true)
    {
        t += 0.02;
        if (stepRelay)
            relay.update(t);
        if (stepHost)
            host.update(t, hostState);
        client.update(t, clientState);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The host's path to the client, found by the player id the host gave it.
    bool hostPathToClient() const { return host.clientDirectPath(client.myId()); }
    uint16_t hostPort() { return host.transport().localPort(); }
    uint16_t clientPort() const { return client.transport().localPort(); }
    uint16_t relayPort() const { return relay.localPort(); }
};

bool punchSuiteStart(PunchSuiteSession& s, double sessionTimeout, uint32_t seed, const char* name)
{
    net::RelayConfig cfg;
    cfg.bindHost = "127.0.0.1";
    cfg.port = 0;
    cfg.sessionTimeout = sessionTimeout;
    if (!s.relay.start(cfg)) {
        selftest::skip("could not bind relay test port");
        return false;
    }
    net::RelaySessionOptions options;
    options.name = name;
    if (!s.host.startRelay("127.0.0.1", s.relayPort(), seed, options)) {
        selftest::skip("could not open relay host");
        s.relay.stop();
        return false;
    }
    return true;
}

} // namespace

void testNetPunchthrough()
{
    selftest::describe("NAT punchthrough (relay introduce -> probe/echo -> direct)");
    PunchSuiteSession s(6.0f, 6.0f);
    if (!punchSuiteStart(s, 30.0, 2600, "Punchthrough"))
        return;
    for (int i = 0; i < 100 && !s.host.relayReady(); ++i)
        s.iterate();
    CHECK(s.host.relayReady());
    CHECK(s.client.connectInvite(s.host.invite(), "", s.relayPort(), "", "puncher", "install-nat"));
    for (int i = 0; i < 200 && !s.client.connected(); ++i)
        s.iterate();
    CHECK(s.client.connected());
    for (int i = 0; i < 400 && !(s.client.hostDirectPath() && s.hostPathToClient()); ++i)
        s.iterate();
    CHECK(s.client.hostDirectPath());
    CHECK(s.hostPathToClient());
    CHECK(s.host.directGameBytes() > 0);
    CHECK(s.client.directGameBytes() > 0);
    const uint64_t hostRelayAfterPunch = s.host.relayGameBytes();
    const uint64_t clientRelayAfterPunch = s.client.relayGameBytes();
    {
        net::UdpSocket attacker;
        CHECK(attacker.open(0, ""));
        uint8_t forged[41] = {0xB7, 0x1B, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 25, 0};
        for (int k = 0; k < 25; ++k)
            forged[16 + k] = static_cast<uint8_t>((3 + 11 * k) % 256);
        const net::Address hostAddr = net::Address::resolve("127.0.0.1", s.hostPort());
        const net::Address clientAddr = net::Address::resolve("127.0.0.1", s.clientPort());
        for (int i = 0; i < 20; ++i)
            attacker.send(i % 2 == 0 ? hostAddr : clientAddr, forged, sizeof forged);
        for (int i = 0; i < 20; ++i)
            s.iterate();
        CHECK(s.client.hostDirectPath());
        CHECK(s.hostPathToClient());
    }
    {
        s.host.recordEdit(51, 44, 52, 61, 2);
        s.client.requestEdit(61, 45, 62, 71, 0, 459, 0);
        bool sawHostEdit = false, sawClientEdit = false;
        for (int i = 0; i < 120 && !(sawHostEdit && sawClientEdit); ++i) {
            s.iterate(false);
            for (const net::EditRecord& e : s.client.drainEdits())
                sawHostEdit = sawHostEdit || (e.x == 51 && e.y == 44 && e.z == 52 && e.block == 61);
            for (const net::ClientEdit& e : s.host.drainClientEdits())
                sawClientEdit = sawClientEdit || (e.x == 61 && e.y == 45 && e.z == 62 && e.block == 71);
        }
        CHECK(sawHostEdit);
        CHECK(sawClientEdit);
    }
    CHECK(s.host.relayGameBytes() == hostRelayAfterPunch);
    CHECK(s.client.relayGameBytes() == clientRelayAfterPunch);
    CHECK(s.client.hostDirectPath());
    CHECK(s.hostPathToClient());
    CHECK(s.client.connected());
    s.client.disconnect();
    s.host.stop();
    s.relay.stop();
}

void testNetPathMigration()
{
    selftest::describe("net relay -> punched direct path (same sealed channel)");
    PunchSuiteSession s(4.0f, 4.0f);
    if (!punchSuiteStart(s, 30.0, 31337, "Punch City"))
        return;
    for (int i = 0; i < 100 && !s.host.relayReady(); ++i)
        s.iterate();
    CHECK(s.host.relayReady());
    CHECK(s.client.connectInvite(s.host.invite(), "", s.relayPort(), "", "puncher", "install-punch"));
    for (int i = 0; i < 200 && !s.client.connected(); ++i)
        s.iterate();
    CHECK(s.client.connected());
    CHECK(s.host.clientCount() == 1);
    const uint8_t clientId = s.client.myId();
    auto clearBoth = [&] {
        s.host.clearClientDirectPath(clientId);
        s.client.clearHostDirectPath();
    };
    clearBoth();
    CHECK(!s.client.hostDirectPath());
    CHECK(!s.hostPathToClient());
    const net::Address hostAddr = net::Address::resolve("127.0.0.1", s.hostPort());
    const net::Address clientAddr = net::Address::resolve("127.0.0.1", s.clientPort());
    CHECK(hostAddr.port != 0 && clientAddr.port != 0);
    CHECK(s.client.setHostDirectPath(hostAddr));
    CHECK(s.host.setClientDirectPath(clientId, clientAddr));
    CHECK(s.client.hostDirectPath());
    CHECK(s.hostPathToClient());
    const uint64_t hostRelayAtPunch = s.host.relayGameBytes();
    const uint64_t clientRelayAtPunch = s.client.relayGameBytes();
    {
        s.host.recordEdit(11, 40, 12, 77, 3);
        s.client.requestEdit(21, 41, 22, 88, 0, 459, 0);
        bool sawHostEdit = false, sawClientEdit = false;
        for (int i = 0; i < 120 && !(sawHostEdit && sawClientEdit); ++i) {
            s.iterate(false);
            for (const net::EditRecord& e : s.client.drainEdits())
                sawHostEdit = sawHostEdit || (e.x == 11 && e.y == 40 && e.z == 12 && e.block == 77);
            for (const net::ClientEdit& e : s.host.drainClientEdits())
                sawClientEdit = sawClientEdit || (e.x == 21 && e.y == 41 && e.z == 22 && e.block == 88);
        }
        CHECK(sawHostEdit);
        CHECK(sawClientEdit);
    }
    CHECK(s.host.directGameBytes() > 0);
    CHECK(s.client.directGameBytes() > 0);
    CHECK(s.host.relayGameBytes() == hostRelayAtPunch);
    CHECK(s.client.relayGameBytes() == clientRelayAtPunch);
    clearBoth();
    CHECK(!s.client.hostDirectPath());
    CHECK(!s.hostPathToClient());
    s.host.recordEdit(31, 42, 32, 99, 1);
    bool sawRelayedEdit = false;
    for (int i = 0; i < 200 && !sawRelayedEdit; ++i) {
        s.iterate();
        for (const net::EditRecord& e : s.client.drainEdits())
            sawRelayedEdit = sawRelayedEdit || (e.x == 31 && e.y == 42 && e.z == 32 && e.block == 99);
    }
    CHECK(sawRelayedEdit);
    CHECK(s.host.relayGameBytes() > hostRelayAtPunch);
    CHECK(s.client.connected());
    {
        net::UdpSocket attacker;
        CHECK(attacker.open(0, ""));
        const uint8_t forged[2] = {0xB7, 0x11};
        for (int i = 0; i < 10; ++i)
            attacker.send(clientAddr, forged, sizeof forged);
        for (int i = 0; i < 30; ++i)
            s.iterate();
        CHECK(s.client.transport().rejectionText().empty());
        CHECK(s.client.connected());
    }
    s.client.disconnect();
    s.host.stop();
    s.relay.stop();
}

void testNetPunchKeepalive()
{
    selftest::describe("punched path survives a peer that never punches back");
    PunchSuiteSession s(6.0f, 6.0f);
    if (!punchSuiteStart(s, 600.0, 1234, "keepalive"))
        return;
    s.host.transport().punchEnabled = false;
    for (int i = 0; i < 200 && !s.host.relayReady(); ++i)
        s.iterate();
    CHECK(s.host.relayReady());
    CHECK(s.client.connectInvite(s.host.sessionCode(), "127.0.0.1", s.relayPort(), "", "ka", "ka-install"));
    for (int i = 0; i < 600 && !s.client.connected(); ++i)
        s.iterate();
    CHECK(s.client.connected());
    for (int i = 0; i < 600 && !s.client.hostDirectPath(); ++i)
        s.iterate();
    CHECK(s.client.hostDirectPath());
    CHECK(!s.hostPathToClient());
    const double held = s.t;
    for (int i = 0; i < 900; ++i)
        s.iterate();
    const double now = s.t;
    CHECK(now - held > 15.0);
    CHECK(s.client.hostDirectPath());
    CHECK(s.client.directGameBytes() > 0);
    CHECK(s.client.phase() == net::ConnectionPhase::Live);
    CHECK(!s.client.failed());
    s.host.stop();
    for (int i = 0; i < 600 && s.client.hostDirectPath(); ++i) {
        s.t += 0.02;
        s.client.update(s.t, s.clientState);
    }
    CHECK(!s.client.hostDirectPath());
    s.client.disconnect();
    s.relay.stop();
}

} // namespace tevak2

namespace tevak2 {

void testNetIpv6Punchthrough()
{
    selftest::describe("IPv6 end-to-end: relay, session, and punched path over ::1");
    {
        net::UdpSocket probe;
        if (!probe.open(0, "") || !probe.dualStack()) {
            selftest::skip("no IPv6 stack");
            return;
        }
    }
    PunchSuiteSession s(9.0f, 9.0f);
    net::RelayConfig cfg;
    cfg.bindHost = "::1";
    cfg.port = 0;
    cfg.sessionTimeout = 30.0;
    if (!s.relay.start(cfg)) {
        selftest::skip("could not bind IPv6 relay port");
        return;
    }
    net::RelaySessionOptions options;
    options.name = "v6";
    if (!s.host.startRelay("::1", s.relayPort(), 6006, options)) {
        selftest::skip("could not open IPv6 relay host");
        s.relay.stop();
        return;
    }
    for (int i = 0; i < 100 && !s.host.relayReady(); ++i)
        s.iterate();
    CHECK(s.host.relayReady());
    CHECK(s.client.connectInvite(s.host.sessionCode(), "::1", s.relayPort(), "", "v6-player", "install-v6"));
    for (int i = 0; i < 200 && !s.client.connected(); ++i)
        s.iterate();
    CHECK(s.client.connected());
    CHECK(s.client.seed() == 6006);
    for (int i = 0; i < 400 && !(s.client.hostDirectPath() && s.hostPathToClient()); ++i)
        s.iterate();
    CHECK(s.client.hostDirectPath());
    CHECK(s.hostPathToClient());
    const uint64_t hostRelayAfterPunch = s.host.relayGameBytes();
    s.host.recordEdit(71, 46, 72, 51, 1);
    s.client.requestEdit(81, 47, 82, 41, 0, 459, 0);
    bool sawHostEdit = false, sawClientEdit = false;
    for (int i = 0; i < 120 && !(sawHostEdit && sawClientEdit); ++i) {
        s.iterate(false);
        for (const net::EditRecord& e : s.client.drainEdits())
            sawHostEdit = sawHostEdit || (e.x == 71 && e.y == 46 && e.z == 72 && e.block == 51);
        for (const net::ClientEdit& e : s.host.drainClientEdits())
            sawClientEdit = sawClientEdit || (e.x == 81 && e.y == 47 && e.z == 82 && e.block == 41);
    }
    CHECK(sawHostEdit);
    CHECK(sawClientEdit);
    CHECK(s.host.relayGameBytes() == hostRelayAfterPunch);
    CHECK(s.client.connected());
    s.client.disconnect();
    s.host.stop();
    s.relay.stop();
}

} // namespace tevak2
