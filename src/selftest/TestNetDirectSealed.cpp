// A host in direct (LAN) mode takes only sealed transport datagrams, and a
// flood of handshakes that never finish cannot keep a real player out.

#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayProtocol.h"
#include "net/Socket.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace tevak2 {

namespace {

struct SealedLanRun {
    net::Host host;
    net::PlayerState hostState;
    net::PlayerState clientState;
    net::Address target;
    double t = 0.0;

    void hostStep(double dt, bool sleep)
    {
        t += dt;
        host.update(t, hostState);
        if (sleep)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Sends one datagram from a fresh socket ten times, stepping the host after each.
    void sendTenTimes(const std::vector<uint8_t>& datagram)
    {
        net::UdpSocket socket;
        CHECK(socket.open(0, ""));
        for (int i = 0; i < 10; ++i) {
            socket.send(target, datagram.data(), datagram.size());
            hostStep(0.02, true);
        }
    }
    // Steps host and client until the client is connected (or failed, when asked).
    void join(net::Client& client, int bound, double dt, bool stopOnFailure)
    {
        for (int i = 0; i < bound && !client.connected(); ++i) {
            if (stopOnFailure && client.failed())
                break;
            t += dt;
            host.update(t, hostState);
            client.update(t, clientState);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void leave(net::Client& client)
    {
        client.disconnect();
        for (int i = 0; i < 40 && host.clientCount() > 0; ++i)
            hostStep(0.02, false);
    }
};

// A join the host would take if it came in clear: this build's protocol byte.
std::vector<uint8_t> sealedLanPlaintextJoin()
{
    return {0xA2, 0x01, static_cast<uint8_t>(net::kProtocolVersion), 7, 0, 's', 'n', 'i', 'f', 'f', 'e', 'r'};
}

std::vector<uint8_t> sealedLanForgedData()
{
    std::vector<uint8_t> d = {0xB7, 0x09, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 32, 0};
    for (int i = 0; i < 32; ++i)
        d.push_back(static_cast<uint8_t>(1 + 7 * i));
    return d;
}

std::vector<uint8_t> sealedLanForgedHello(int j)
{
    std::vector<uint8_t> d = {0xB7, 0x15};
    for (int k = 0; k < 32; ++k)
        d.push_back(static_cast<uint8_t>(j + k));
    d.push_back(static_cast<uint8_t>(net::kProtocolVersion & 0xFF));
    d.push_back(static_cast<uint8_t>(net::kProtocolVersion >> 8));
    for (int b = 0; b < 4; ++b)
        d.push_back(static_cast<uint8_t>(net::kBuildVersion >> (8 * b)));
    return d;
}

} // namespace

void testNetDirectSealed()
{
    selftest::describe("LAN sealed handshake (no plaintext, bounded peer table)");
    SealedLanRun run;
    run.clientState.pos = glm::vec3(1.0f, 80.0f, 1.0f);
    if (!run.host.startDirect("127.0.0.1", 0, 5150)) {
        selftest::skip("could not bind test port");
        return;
    }
    const uint16_t port = run.host.transport().localPort();
    run.target = net::Address::resolve("127.0.0.1", port);

    run.sendTenTimes(sealedLanPlaintextJoin());
    CHECK(run.host.clientCount() == 0);
    run.sendTenTimes(sealedLanForgedData());
    CHECK(run.host.clientCount() == 0);

    net::Client client;
    CHECK(client.connect("127.0.0.1", port, "lan-player"));
    run.join(client, 200, 0.02, false);
    CHECK(client.connected());
    CHECK(client.seed() == 5150);
    CHECK(run.host.clientCount() == 1);
    run.leave(client);

    // Handshakes that never authenticate fill the host's peer table.
    std::vector<std::unique_ptr<net::UdpSocket>> flood;
    for (int j = 0; j < 32; ++j) {
        flood.push_back(std::make_unique<net::UdpSocket>());
        CHECK(flood.back()->open(0, ""));
        const std::vector<uint8_t> hello = sealedLanForgedHello(j);
        flood.back()->send(run.target, hello.data(), hello.size());
    }
    for (int i = 0; i < 60; ++i)
        run.hostStep(0.02, true);

    net::Client blocked;
    CHECK(blocked.connect("127.0.0.1", port, "blocked"));
    run.join(blocked, 200, 0.02, true);
    CHECK(blocked.connected());
    CHECK(!blocked.failed());
    CHECK(run.host.clientCount() == 1);
    run.leave(blocked);

    // Past both idle limits the flood's slots are reclaimed.
    run.t += 45.0;
    for (int i = 0; i < 40; ++i)
        run.hostStep(0.05, true);
    net::Client afterFlood;
    CHECK(afterFlood.connect("127.0.0.1", port, "after-flood"));
    run.join(afterFlood, 400, 0.05, false);
    CHECK(afterFlood.connected());
    CHECK(afterFlood.phase() == net::ConnectionPhase::Live);

    afterFlood.disconnect();
    run.host.stop();
}

} // namespace tevak2
