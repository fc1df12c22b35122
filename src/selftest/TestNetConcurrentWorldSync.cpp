/*
 * Joins eight guests to one host, then hands the host the same 512 KiB blob for each of them
 * within a single frame. After a short run each guest must show some progress, and after a longer
 * one each must hold a byte-for-byte copy. The waits are counted in frames, so a stalled or
 * unfairly slow transfer ends in a failed check and not in a hang.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

// Eight whole-world transfers begun in one frame must all move at once: the
// host shares its per-pass budget instead of serving one client to the end.
void testNetConcurrentWorldSync()
{
    selftest::describe("net concurrent world transfers make progress together");
    constexpr int kConcurrentSyncClients = 8;
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 7777)) {
        // A port that cannot be bound counts as a failure here, not as a skip.
        CHECK(false);
        return;
    }
    const uint16_t port = host.transport().localPort();
    std::array<std::unique_ptr<net::Client>, kConcurrentSyncClients> clients;
    for (int i = 0; i < kConcurrentSyncClients; ++i) {
        clients[i] = std::make_unique<net::Client>();
        CHECK(clients[i]->connect(selftest::kLoopbackAddress, port, "sync" + std::to_string(i)));
    }
    std::vector<uint8_t> blob(524288);
    // Byte 0 is 17 and byte 8 is (248 + 17) % 256 = 9. As 31 is odd, 256 bytes in a row are all
    // different.
    for (size_t k = 0; k < blob.size(); ++k)
        blob[k] = static_cast<uint8_t>((31 * k + 17) % 256);

    double t = 0.0;
    selftest::LoopbackPump pump(t, host);
    pump.hostState = selftest::fixturePlayerState({0.0f, 0.0f, 0.0f});
    for (auto& c : clients) {
        // clients and clientStates are parallel lists, so both grow in the same pass.
        pump.clients.push_back(c.get());
        pump.clientStates.push_back(selftest::fixturePlayerState({0.0f, 0.0f, 0.0f}));
    }
    pump.sleep = selftest::LoopbackPump::Sleep::AfterEveryFrame;

    auto allConnected = [&clients] {
        for (const auto& c : clients)
            if (!c->connected())
                return false;
        return true;
    };
    pump.waitFor(allConnected, 160, false);
    CHECK(allConnected());

    const std::vector<uint8_t> awaiting = host.takeClientsAwaitingSync();
    CHECK(awaiting.size() == clients.size());
    for (uint8_t id : awaiting)
        host.beginWorldSync(id, std::vector<uint8_t>(blob), 0.4f, 0.0f);

    pump.frames(40);
    for (const auto& c : clients)
        CHECK(c->worldSyncProgress() > 0.0f);

    auto allReady = [&clients] {
        for (const auto& c : clients)
            if (!c->worldSyncReady())
                return false;
        return true;
    };
    pump.waitFor(allReady, 120, false);
    for (auto& c : clients) {
        CHECK(c->worldSyncReady());
        CHECK(c->takeWorldSyncBlob() == blob);
        c->disconnect();
    }
    CHECK(host.maxPacketSent() <= net::kMaxPacket);
    host.stop();
}

} // namespace tevak2
