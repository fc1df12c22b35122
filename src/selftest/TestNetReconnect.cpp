#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace tevak2 {

namespace {

net::PlayerState reconnectFixtureState(float x, float z)
{
    net::PlayerState s;
    s.pos = glm::vec3(x, 80.0f, z);
    return s;
}

std::vector<uint8_t> hostClientIds(const net::Host& host)
{
    std::vector<uint8_t> ids;
    for (const net::PlayerProfile& p : host.profiles())
        if (p.id != 0)
            ids.push_back(p.id);
    return ids;
}

bool idsUnique(std::vector<uint8_t> ids)
{
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

bool allInRange(const std::vector<uint8_t>& ids)
{
    return std::all_of(ids.begin(), ids.end(), [](uint8_t id) { return id >= 1 && id <= 31; });
}

} // namespace

void testNetReconnect()
{
    selftest::describe("net self-heal (re-join after host timeout)");
    net::Host host;
    if (!host.startDirect("127.0.0.1", 0, 7)) {
        selftest::skip("could not bind test port");
        return;
    }
    const uint16_t port = host.transport().localPort();
    const net::PlayerState hostState = reconnectFixtureState(0.0f, 0.0f);
    const net::PlayerState clientState = reconnectFixtureState(2.0f, 2.0f);
    net::Client client;
    CHECK(client.connect("127.0.0.1", port, "zombie"));
    double now = 0.0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += 0.05;
            host.update(now, hostState);
            client.update(now, clientState);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    frames(60);
    CHECK(client.connected());
    CHECK(host.clientCount() == 1);
    now += 20.0;
    for (int i = 0; i < 60 && host.clientCount() > 0; ++i) {
        now += 1.0;
        host.update(now, hostState);
    }
    CHECK(host.clientCount() == 0);
    frames(200);
    CHECK(client.connected());
    CHECK(host.clientCount() == 1);
    client.disconnect();
    host.stop();
}

void testNetPlayerIdRecycling()
{
    selftest::describe("net player-id pool (no uint8 wrap, no aliasing a live client)");
    net::Host host;
    if (!host.startDirect("127.0.0.1", 0, 11)) {
        selftest::skip("could not bind test port");
        return;
    }
    const uint16_t port = host.transport().localPort();
    const net::PlayerState hostState = reconnectFixtureState(0.0f, 0.0f);
    const net::PlayerState clientState = reconnectFixtureState(2.0f, 2.0f);
    std::vector<std::unique_ptr<net::Client>> residents;
    std::unique_ptr<net::Client> churn;
    double now = 0.0;
    auto pump = [&] {
        now += 0.05;
        host.update(now, hostState);
        for (auto& r : residents)
            r->update(now, clientState);
        if (churn)
            churn->update(now, clientState);
    };
    auto waitFor = [&](int bound, auto done) {
        for (int i = 0; i < bound && !done(); ++i) {
            pump();
            if (i >= 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    for (int i = 0; i < 3; ++i) {
        residents.push_back(std::make_unique<net::Client>());
        CHECK(residents.back()->connect("127.0.0.1", port, "resident" + std::to_string(i)));
    }
    waitFor(150, [&] { return host.clientCount() >= 3; });
    CHECK(host.clientCount() == 3);
    const std::vector<uint8_t> residentIds = hostClientIds(host);
    CHECK(residentIds.size() == 3);
    for (int cycle = 0; cycle < 300; ++cycle) {
        churn = std::make_unique<net::Client>();
        CHECK(churn->connect("127.0.0.1", port, "churn" + std::to_string(cycle)));
        waitFor(150, [&] { return host.clientCount() >= 4; });
        CHECK(host.clientCount() >= 4);
        const std::vector<uint8_t> ids = hostClientIds(host);
        CHECK(ids.size() == host.clientCount());
        CHECK(idsUnique(ids));
        CHECK(allInRange(ids));
        waitFor(150, [&] { return churn->connected(); });
        CHECK(churn->connected());
        churn->disconnect();
        waitFor(400, [&] { return host.clientCount() <= 3; });
        CHECK(host.clientCount() <= 3);
        churn.reset();
    }
    const std::vector<uint8_t> finalIds = hostClientIds(host);
    CHECK(idsUnique(finalIds));
    for (uint8_t id : finalIds)
        CHECK(id >= 1 && id <= 31);
    for (auto& r : residents)
        r->disconnect();
    host.stop();
}

} // namespace tevak2
