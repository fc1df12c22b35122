/*
 * Tests how the host bounds chunk requests and how both sides give up on a chunk transfer that has
 * stalled. Time is simulated: a side whose update is not called stands still while the clock goes
 * on for the other, and this is how floods and stalls are made. The host only queues requests
 * here; the test drains them itself and, in the second test, answers them with made-up data.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/Host.h"

#include <climits>
#include <cstdio>
#include <vector>

namespace tevak2 {

// Hostile chunk requests: far outside the world or beyond 128 chunks of the
// player never queue, a repeat queues once, and a flood stays bounded.
void testNetChunkRequestValidation()
{
    selftest::describe("hostile chunk requests: coordinate + proximity bounds");
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 4242)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    net::Client client;
    CHECK(client.connect(selftest::kLoopbackAddress, host.transport().localPort(), "hostile"));
    double t = 0.0;
    selftest::LoopbackPump pump(t, host, {&client});
    pump.step = 0.02;
    pump.sleep = selftest::LoopbackPump::Sleep::AfterEveryFrame;
    pump.clientStates = {selftest::fixturePlayerState({8.0f, 80.0f, 8.0f})};
    pump.waitFor([&client] { return client.connected(); }, 400, true);
    CHECK(client.connected());
    pump.frames(30);
    // Clears requests left from connecting, since the helper below counts everything in the queue.
    host.drainChunkRequests();

    // Sends the same list the given number of times, runs 20 frames, 0.4 seconds, and returns what
    // the host queued. Draining empties the queue, so each call is counted on its own.
    auto ask = [&](const std::vector<ChunkPos>& chunks, int calls) {
        for (int i = 0; i < calls; ++i)
            client.requestChunks(chunks);
        pump.frames(20);
        return host.drainChunkRequests();
    };
    CHECK(ask({{1, 1}, {-2, 3}}, 1).size() == 2);
    // Names one chunk 24 times, twice in each of 12 calls, and expects a single entry.
    const std::vector<net::InChunkRequest> duplicates = ask({{3, 4}, {3, 4}}, 12);
    CHECK(duplicates.size() == 1);
    if (!duplicates.empty())
        CHECK((duplicates[0].cp == ChunkPos{3, 4}));
    // The extreme values are where a plain 32-bit subtraction or absolute value would overflow and
    // could make a distant chunk look near.
    CHECK(ask({{INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN}, {2000000, 2000000}, {-2000000, -2000000}}, 1)
              .empty());
    CHECK(ask({{100000, 100000}, {0, 5000}, {-900, 0}}, 1).empty());
    // The limit itself is allowed: the player is in chunk 0, 0, so 128 away passes on either axis
    // and 129 is refused.
    CHECK(ask({{128, 0}, {0, -128}}, 1).size() == 2);
    CHECK(ask({{129, 0}}, 1).empty());

    std::vector<ChunkPos> flood;
    for (int32_t i = 0; i < 64; ++i)
        flood.push_back({i, 0});
    // Forty calls with 64 chunks make 2560 entries, each within the allowed distance, so the
    // distance rule does not thin out this flood.
    for (int i = 0; i < 40; ++i)
        client.requestChunks(flood);
    // Only the client runs here, so its packets pile up and the host meets them in the single
    // update that follows.
    for (int i = 0; i < 40; ++i) {
        t += 0.001;
        client.update(t, pump.clientStates[0]);
    }
    host.update(t + 0.02, pump.hostState);
    CHECK(host.drainChunkRequests().size() <= 512);
    client.disconnect();
    host.stop();
}

// A chunk transfer that stops making progress: the stalled client keeps its
// acknowledgements few and drops the transfer, the host drops it too, and a
// new client still gets the chunk whole.
void testNetChunkTransferBound()
{
    selftest::describe("chunk transfers are bounded on progress, both sides");
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 606)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t port = host.transport().localPort();
    const net::PlayerState hostState = selftest::fixturePlayerState({0.0f, 80.0f, 0.0f});
    const net::PlayerState guestState = selftest::fixturePlayerState({1.0f, 80.0f, 1.0f});
    std::vector<uint8_t> blob(400000);
    // The bytes run 7, 38, 69 and so on. Neighbours differ, so pieces lost or put in the wrong
    // place can show up in the final comparison.
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<uint8_t>((31 * i + 7) % 256);
    const ChunkPos wanted{5, 9};
    double t = 0.0;
    // Plays the game's part: every request drained from the host is answered with the same blob.
    auto serve = [&] {
        for (const net::InChunkRequest& r : host.drainChunkRequests())
            host.sendChunk(r.clientId, r.cp, blob);
    };
    // One frame for both sides. The loops that stall a transfer call a single update instead.
    auto full = [&](net::Client& c) {
        t += 0.02;
        host.update(t, hostState);
        c.update(t, guestState);
        selftest::sleepOneMillisecond();
    };

    net::Client client;
    CHECK(client.connect(selftest::kLoopbackAddress, port, "chunker"));
    for (int i = 0; i < 400 && !client.connected(); ++i)
        full(client);
    CHECK(client.connected());
    const uint8_t clientId = client.myId();
    // Asks again every 25 frames, half a second, until the host has a transfer open.
    for (int i = 0; i < 400 && host.pendingChunkTransfers(clientId) == 0; ++i) {
        if (i % 25 == 0)
            client.requestChunks({wanted});
        full(client);
        serve();
    }
    CHECK(host.pendingChunkTransfers(clientId) == 1);
    // Few frames on purpose: the client must have begun to receive, but the transfer must still be
    // open when the host goes quiet.
    for (int i = 0; i < 8 && client.pendingChunkTransfers() == 0; ++i)
        full(client);
    CHECK(client.pendingChunkTransfers() == 1);

    // For one second the client is updated 100 times and hears nothing; it may send at most 12
    // acknowledgement packets, not one for each update.
    const uint32_t chunkAcksBefore = client.chunkAckPacketCount();
    for (int i = 0; i < 100; ++i) {
        t += 0.01;
        client.update(t, guestState);
    }
    CHECK(client.chunkAckPacketCount() - chunkAcksBefore <= 12);
    const double stalledAt = t;
    // The loop could run for 24 seconds, so the check on elapsed time sets the real limit of 16.
    for (int i = 0; i < 1200 && client.pendingChunkTransfers() != 0; ++i) {
        t += 0.02;
        client.update(t, guestState);
    }
    CHECK(client.pendingChunkTransfers() == 0);
    CHECK(t - stalledAt < 16.0);
    // Now only the host runs. Its own wait is measured from here, separately from the client's.
    const double hostStalledAt = t;
    for (int i = 0; i < 1200 && host.pendingChunkTransfers(clientId) != 0; ++i) {
        t += 0.02;
        host.update(t, hostState);
    }
    CHECK(host.pendingChunkTransfers(clientId) == 0);
    CHECK(t - hostStalledAt < 12.0);

    net::Client second;
    CHECK(second.connect(selftest::kLoopbackAddress, port, "chunker2"));
    for (int i = 0; i < 600 && !second.connected(); ++i)
        full(second);
    CHECK(second.connected());
    bool delivered = false;
    for (int i = 0; i < 2000 && !delivered; ++i) {
        if (i % 25 == 0)
            second.requestChunks({wanted});
        t += 0.02;
        host.update(t, hostState);
        second.update(t, guestState);
        serve();
        // Other chunks are passed over. A damaged blob fails the checks but still ends the loop,
        // so the failure is reported once.
        for (const net::ChunkBlob& c : second.drainChunks()) {
            if (!(c.cp == wanted))
                continue;
            CHECK(c.bytes.size() == blob.size());
            CHECK(c.bytes == blob);
            delivered = true;
        }
        selftest::sleepOneMillisecond();
    }
    CHECK(delivered);
    second.disconnect();
    client.disconnect();
    host.stop();
}

} // namespace tevak2
