/*
 * Runs a host and a client in one process over the loopback address and pumps frames by hand to
 * move two world blobs. The first is caught mid-flight and dropped when the host moves the client
 * to another dimension; the second must then arrive whole under the new epoch. The client has to
 * be connected and on the host's awaiting list before a transfer is begun.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/CataclysmSnapshot.h"
#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/Host.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {
namespace {

// Byte k is (mul * k + add) mod 256, so 31 and 7 give 7, 38, 69, while 17 and 90 give 90, 107,
// 124. The two blobs differ from the first byte on, and leftovers of one would show up in the
// other.
std::vector<uint8_t> worldSyncPattern(size_t size, unsigned mul, unsigned add)
{
    std::vector<uint8_t> blob(size);
    for (size_t k = 0; k < size; ++k)
        blob[k] = static_cast<uint8_t>((mul * k + add) % 256);
    return blob;
}

} // namespace

// A whole-world transfer, and one abandoned halfway by a move to another
// dimension: the destination's transfer follows under the new world epoch.
void testNetWorldSync()
{
    selftest::describe("net world sync (reliable bulk transfer)");
    constexpr uint8_t kRevavAri = 3;
    net::Host host;
    // A host that cannot start skips the test rather than failing it.
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 7777)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t port = host.transport().localPort();
    const glm::vec3 joinSpawn(12.5f, 70.0f, -8.5f);
    net::Client client;
    CHECK(client.connect(selftest::kLoopbackAddress, port, "tester"));
    double t = 0.0;
    selftest::LoopbackPump pump(t, host, {&client});
    // Set before the first frame, because the client's spawn is later compared with this position
    // exactly.
    pump.hostState = selftest::fixturePlayerState(joinSpawn);
    pump.waitFor([&client] { return client.connected(); }, 80, true);
    CHECK(client.connected());

    host.sendPristineChunk(client.myId(), {2, -1});
    pump.frames(8);
    const std::vector<ChunkPos> pristine = client.drainPristineChunks();
    CHECK(pristine.size() == 1);
    // CHECK records a failure and carries on, hence the size guard. The doubled parentheses keep
    // the comma in the braces from splitting the macro argument.
    if (pristine.size() == 1)
        CHECK((pristine[0] == ChunkPos{2, -1}));
    CHECK(client.spawn() == joinSpawn);

    std::vector<uint8_t> awaiting = host.takeClientsAwaitingSync();
    CHECK(awaiting.size() == 1);
    const uint8_t syncClient = awaiting.empty() ? 0 : awaiting[0];

    const std::vector<uint8_t> source = worldSyncPattern(180000, 31, 7);
    const std::vector<uint8_t> destination = worldSyncPattern(50000, 17, 90);
    if (!awaiting.empty())
        host.beginWorldSync(syncClient, source, 0.42f, 0.6f);
    // Stops at the first sign of progress, so that the large blob is still incomplete when the
    // next checks run.
    pump.waitFor([&client] { return client.worldSyncProgress() > 0.0f; }, 20, true);
    CHECK(client.worldSyncProgress() > 0.0f);
    CHECK(client.worldSyncProgress() < 1.0f);
    CHECK(!client.worldSyncReady());

    // Kept from before the move, as the transition has to change it.
    const uint32_t sourceEpoch = host.clientWorldEpoch(client.myId());
    net::CataclysmSnapshot envelope;
    envelope.sourceDimension = kRevavAri;
    envelope.hostPosition = {200.0f, 90.0f, 300.0f};
    host.setDimensionSnapshot(kRevavAri, net::TornadoState{}, envelope, {});
    CHECK(host.transitionClient(client.myId(), kRevavAri, envelope.hostPosition));
    if (pump.clientStates.empty())
        pump.clientStates.push_back(selftest::fixturePlayerState({0.0f, 80.0f, 0.0f}));
    pump.clientStates[0].pos = envelope.hostPosition; // a guest goes where the host moved it
    CHECK(host.clientWorldEpoch(client.myId()) != sourceEpoch);
    // No frame has run since the transition, so the client is not yet due for a sync; it turns up
    // on this list only after the frames below.
    CHECK(host.takeClientsAwaitingSync().empty());

    for (int i = 0; i < 30; ++i) {
        pump.frame();
        selftest::sleepOneMillisecond();
    }
    CHECK(client.hostDimensionFresh(t));
    CHECK(client.cataclysm().worldEpoch == host.clientWorldEpoch(client.myId()));
    CHECK(client.cataclysm().sourceDimension == kRevavAri);
    CHECK(!client.worldSyncReady());
    CHECK(client.worldSyncProgress() == 0.0f);

    awaiting = host.takeClientsAwaitingSync();
    CHECK(awaiting.size() == 1);
    const uint8_t destClient = awaiting.empty() ? 0 : awaiting[0];
    if (!awaiting.empty())
        host.beginWorldSync(destClient, destination, 0.73f, 0.95f);
    pump.waitFor([&client] { return client.worldSyncReady(); }, 500, false);
    CHECK(client.worldSyncReady());
    CHECK(client.worldSyncEpoch() == host.clientWorldEpoch(client.myId()));
    CHECK(client.worldSyncDimension() == kRevavAri);

    // Read before the blob is taken, since taking it ends the ready state.
    const float syncTime = client.worldSyncTime();
    const float syncRain = client.worldSyncRain();
    const glm::vec3 syncSpawn = client.worldSyncSpawn();
    const std::vector<uint8_t> taken = client.takeWorldSyncBlob();
    CHECK(taken.size() == destination.size());
    CHECK(taken == destination);
    CHECK(taken != source);
    CHECK(std::fabs(syncTime - 0.73f) < 1e-5f);
    CHECK(std::fabs(syncRain - 0.95f) < 1e-5f);
    CHECK(syncSpawn == envelope.hostPosition);
    CHECK(!client.worldSyncReady());
    CHECK(host.maxPacketSent() <= net::kMaxPacket);

    // The client being ready does not mean the host has finished, so a few more frames run before
    // the host is asked.
    pump.frames(8);
    CHECK(!host.clientSyncing(destClient));
    client.disconnect();
    host.stop();
}

} // namespace tevak2
