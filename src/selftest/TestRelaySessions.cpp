#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/Host.h"
#include "net/RelayDirectory.h"
#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "net/SessionCode.h"
#include "world/DimId.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace tevak2 {

namespace {

net::PlayerState relayFixtureState(float x, float y, float z)
{
    net::PlayerState s;
    s.pos = glm::vec3(x, y, z);
    return s;
}

// Fixed finite values inside the wire bounds, so the snapshot survives the host's checks.
net::CataclysmSnapshot relayCatastropheSnapshot()
{
    net::CataclysmSnapshot c;
    c.valid = true;
    c.sourceDimension = static_cast<uint8_t>(DimId::RevavAri);
    c.hostPosition = glm::vec3(123.25f, 74.5f, -98.75f);
    c.tornadoCount = 4;
    // Each tornado differs so that entries can be told apart. For i = 3 the category is 4, the
    // position (130, 70, -105) and the radius 15, still below the target of 16.
    for (uint8_t i = 0; i < 4; ++i) {
        net::TornadoState& t = c.tornadoes[i];
        t.phase = 1;
        t.category = static_cast<uint8_t>(i + 1);
        t.kind = 1;
        t.visualSeed = 0x544F5200u + i;
        t.pos = glm::vec3(100.0f + 10.0f * i, 70.0f, -90.0f - 5.0f * i);
        t.velocity = glm::vec3(2.0f, 0.0f, -1.0f);
        t.radius = 12.0f + i;
        t.targetRadius = 16.0f;
        t.height = 90.0f;
        t.intensity = 0.5f;
        t.secondsRemaining = 40.0f;
        t.ageSeconds = 3.0f;
    }
    // Hurricane, tsunami and earthquake each get their own seed, which the loopback test compares
    // after the trip through the relay.
    c.hurricane.active = 1;
    c.hurricane.center = glm::vec3(140.0f, 72.0f, -60.0f);
    c.hurricane.radius = 300.0f;
    c.hurricane.intensity = 0.8f;
    c.hurricane.ageSeconds = 12.0f;
    c.hurricane.seed = 0x48555252u;
    c.tsunami.active = 1;
    c.tsunami.origin = glm::vec3(-200.0f, 63.0f, 50.0f);
    c.tsunami.direction = glm::vec3(1.0f, 0.0f, 0.0f);
    // The front is the origin moved 50 along the direction: x goes from -200 to -150, with y and z
    // unchanged.
    c.tsunami.front = glm::vec3(-150.0f, 63.0f, 50.0f);
    c.tsunami.intensity = 0.6f;
    c.tsunami.ageSeconds = 5.0f;
    c.tsunami.secondsRemaining = 60.0f;
    c.tsunami.seed = 0x57415645u;
    c.earthquake.active = 1;
    c.earthquake.epicenter = glm::vec3(110.0f, 60.0f, -100.0f);
    c.earthquake.magnitude = 6.5f;
    c.earthquake.intensity = 0.7f;
    c.earthquake.ageSeconds = 2.0f;
    c.earthquake.secondsRemaining = 20.0f;
    c.earthquake.seed = 0x5155414Bu;
    return c;
}

// Sleeps for a real millisecond so loopback packets have time to arrive. It has no effect on the
// simulated clock.
void relaySuiteNap()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// One round of a relayed session: relay, host, then the clients, each on the same clock.
struct RelaySessionPump {
    // All pointers in this struct are borrowed. Whatever they point to must outlive the last
    // round, or be taken out of the pump first; a null relay or host is simply skipped.
    net::RelayServer* relay = nullptr;
    net::Host* host = nullptr;
    std::vector<std::pair<net::Client*, net::PlayerState>> clients;
    net::PlayerState hostState = relayFixtureState(0.0f, 80.0f, 0.0f);
    // Simulated seconds. Everyone in the session sees this clock, so code that steps a party
    // outside round() has to advance it too.
    double now = 0.0;

    // Passing stepRelay as false freezes the relay while time goes on for host and clients.
    // Passing nap as false drops the real sleep, which keeps long loops with many clients quick.
    void round(double step, bool stepRelay = true, bool nap = true)
    {
        now += step;
        // The relay goes first, so packets sent in the previous round can be passed on before host
        // and clients are updated.
        if (relay != nullptr && stepRelay)
            relay->update(now);
        if (host != nullptr)
            host->update(now, hostState);
        for (auto& [c, state] : clients)
            c->update(now, state);
        if (nap)
            relaySuiteNap();
    }
};

} // namespace

// Follows one password-protected public session from registration to shutdown: listing, friend
// lookup, a refused join, a good join, a dimension change with its weather snapshot, and the host
// leaving.
void testRelayLoopback()
{
    selftest::describe("relay registration/auth/browser/host-loss");
    net::RelayConfig cfg;
    cfg.bindHost = "127.0.0.1";
    // Port 0 lets the system choose a free port, so the real number must be read from localPort()
    // after start.
    cfg.port = 0;
    cfg.sessionTimeout = 30.0;
    // The fixture's account key has no signer; the relay keeps unsigned keys only when told to.
    cfg.requireSignedAccount = false;
    net::RelayServer relay;
    if (!relay.start(cfg)) {
        selftest::skip("could not bind relay test port");
        return;
    }
    const uint16_t relayPort = relay.localPort();
    net::RelaySessionOptions options;
    options.name = "Loopback City";
    options.password = "lune";
    options.isPublic = true;
    options.pvp = true;
    options.maxPlayers = 2;
    // Fills the 32-byte key with 7 to 38. The friends query below finds the session by this same
    // key.
    for (int i = 0; i < 32; ++i)
        options.accountPublic[i] = static_cast<uint8_t>(i + 7);
    net::Host host;
    CHECK(host.startRelay("127.0.0.1", relayPort, 424242, options));
    RelaySessionPump pump;
    pump.relay = &relay;
    pump.host = &host;
    // At most 100 rounds of 0.02, or 2 simulated seconds.
    for (int i = 0; i < 100 && !host.relayReady(); ++i)
        pump.round(0.02);
    CHECK(host.relayReady());
    CHECK(net::validSessionCode(host.sessionCode()));
    CHECK(relay.sessionCount() == 1);

    net::RelayDirectory directory, friendsDirectory;
    CHECK(directory.query("127.0.0.1", relayPort));
    // Directories aren't part of the pump, so this loop moves the shared clock by hand. Updating
    // the directory on both sides of the relay step lets a request and its answer pass in one
    // turn. The host isn't stepped meanwhile: 200 turns of 0.01 are 2 seconds, well inside the
    // 30-second session timeout.
    for (int i = 0; i < 200 && !directory.done(); ++i) {
        pump.now += 0.01;
        directory.update(pump.now);
        relay.update(pump.now);
        directory.update(pump.now);
        relaySuiteNap();
    }
    CHECK(directory.done());
    CHECK(directory.listings().size() == 1);
    // Guards the index below when the list came back empty.
    if (!directory.listings().empty())
        CHECK(directory.listings()[0].name == "Loopback City");

    CHECK(friendsDirectory.queryFriends("127.0.0.1", relayPort, {options.accountPublic}));
    for (int i = 0; i < 200 && !friendsDirectory.done(); ++i) {
        pump.now += 0.01;
        friendsDirectory.update(pump.now);
        relay.update(pump.now);
        friendsDirectory.update(pump.now);
        relaySuiteNap();
    }
    CHECK(friendsDirectory.done());
    CHECK(friendsDirectory.listings().size() == 1);
    if (!friendsDirectory.listings().empty())
        CHECK(friendsDirectory.listings()[0].accountPublic == options.accountPublic);

    net::Client bad;
    CHECK(bad.connectInvite(host.sessionCode(), "127.0.0.1", relayPort, "zixel", "bad", "bad-install"));
    pump.clients = {{&bad, relayFixtureState(0.0f, 0.0f, 0.0f)}};
    // Waits for a rejection, so a client that was wrongly let in would use up all 100 rounds and
    // fail the check on the reason.
    for (int i = 0; i < 100 && bad.rejectionReason().empty(); ++i)
        pump.round(0.02);
    CHECK(bad.rejectionReason() == "Wrong password");
    bad.disconnect();

    net::Client client;
    CHECK(client.connectInvite(host.invite(), "", relayPort, "lune", "relay-player", "install-1"));
    // Assigning a new list also drops the rejected client from the pump, so it's no longer
    // updated.
    pump.clients = {{&client, relayFixtureState(3.0f, 80.0f, 3.0f)}};
    for (int i = 0; i < 200 && !client.connected(); ++i)
        pump.round(0.02);
    CHECK(client.connected());
    // 424242 was given to startRelay, so seeing it here proves the world seed reached the client.
    CHECK(client.seed() == 424242u);
    CHECK(host.clientCount() == 1);
    CHECK(host.maxPacketSent() <= net::kMaxPacket);

    const net::CataclysmSnapshot relayCatastrophe = relayCatastropheSnapshot();
    const auto revav = static_cast<uint8_t>(DimId::RevavAri);
    // The snapshot is stored for the dimension before the client is moved there, so it's ready to
    // send on arrival.
    host.setDimensionSnapshot(revav, net::TornadoState{}, relayCatastrophe, {});
    CHECK(host.transitionClient(client.myId(), revav, relayCatastrophe.hostPosition));
    for (int i = 0; i < 80 && !client.cataclysmFresh(pump.now, revav); ++i)
        pump.round(0.02);
    CHECK(client.cataclysmFresh(pump.now, revav));
    const net::CataclysmSnapshot& seen = client.cataclysm();
    CHECK(seen.tornadoCount == 4);
    // Positions are compared with a small tolerance; the seeds below must match exactly.
    CHECK(glm::distance(seen.hostPosition, relayCatastrophe.hostPosition) < 0.001f);
    CHECK(seen.hurricane.seed == relayCatastrophe.hurricane.seed);
    CHECK(seen.tsunami.seed == relayCatastrophe.tsunami.seed);
    CHECK(seen.earthquake.seed == relayCatastrophe.earthquake.seed);
    CHECK(host.maxPacketSent() <= net::kSafePayload);

    host.stop();
    // Takes the stopped host out of the pump. The relay keeps running so the client can still
    // learn why the session ended.
    pump.host = nullptr;
    for (int i = 0; i < 200 && client.rejectionReason().empty(); ++i)
        pump.round(0.02);
    CHECK(client.rejectionReason() == "Host ended the session");
    client.disconnect();
    relay.stop();
}

// Turns hole punching off at both ends and checks that the game still works through the relay, and
// that the relay's counters and the client's byte counts agree on the route.
void testNetRelayHealthAndFallback()
{
    selftest::describe("relay health counters + relayed fallback when punching is off");
    net::RelayConfig cfg;
    cfg.bindHost = "127.0.0.1";
    cfg.port = 0;
    cfg.sessionTimeout = 60.0;
    net::RelayServer relay;
    if (!relay.start(cfg)) {
        selftest::skip("could not bind relay test port");
        return;
    }
    const uint16_t relayPort = relay.localPort();
    const net::RelayHealth idle = relay.health();
    CHECK(idle.sessions == 0);
    CHECK(idle.protocol == net::kProtocolVersion);
    net::RelaySessionOptions options;
    options.name = "health";
    options.maxPlayers = 4;
    net::Host host;
    if (!host.startRelay("127.0.0.1", relayPort, 4242, options)) {
        selftest::skip("could not open relay host");
        return;
    }
    // Set before the first round, together with the client's switch below, so no direct path can
    // come up in the meantime.
    host.transport().punchEnabled = false;
    net::Client client;
    client.setPunchEnabled(false);
    RelaySessionPump pump;
    pump.relay = &relay;
    pump.host = &host;
    // The client is pumped before it has an invite to follow, because connectInvite needs the
    // session code the host gets on registration.
    pump.clients = {{&client, relayFixtureState(5.0f, 80.0f, 5.0f)}};
    for (int i = 0; i < 200 && !host.relayReady(); ++i)
        pump.round(0.02);
    CHECK(host.relayReady());
    CHECK(relay.health().registrations >= 1);
    CHECK(client.connectInvite(host.sessionCode(), "127.0.0.1", relayPort, "", "health", "health-install"));
    for (int i = 0; i < 400 && !client.connected(); ++i)
        pump.round(0.02);
    CHECK(client.connected());
    CHECK(relay.health().resolves >= 1);
    CHECK(relay.health().peers == 1);

    {
        host.recordEdit(7, 44, 7, 21, 0);
        bool sawEdit = false;
        // drainEdits empties the client's queue each round, so a match is kept in sawEdit instead
        // of being looked up again later.
        for (int i = 0; i < 200 && !sawEdit; ++i) {
            pump.round(0.02);
            for (const net::EditRecord& e : client.drainEdits())
                sawEdit = sawEdit || (e.x == 7 && e.y == 44 && e.z == 7);
        }
        CHECK(sawEdit);
    }
    const net::RelayHealth busy = relay.health();
    CHECK(busy.dataForwarded >= 1);
    // Holds as long as each forwarded packet carries at least one byte.
    CHECK(busy.bytesForwarded >= busy.dataForwarded);
    CHECK(!client.hostDirectPath());
    CHECK(client.relayGameBytes() > 0);
    // Together with the line above, this shows that all game traffic took the relay.
    CHECK(client.directGameBytes() == 0);
    CHECK(client.phase() == net::ConnectionPhase::Live);
    // No round runs between the two readings; the counters must not go backwards.
    const net::RelayHealth later = relay.health();
    CHECK(later.registrations >= busy.registrations);
    CHECK(later.resolves >= busy.resolves);
    CHECK(later.dataForwarded >= busy.dataForwarded);
    client.disconnect();
    host.stop();
    relay.stop();
}

// Freezes the relay twice. The first session has a direct path and must play on as if nothing
// happened; the second depends on the relay, must survive the silence and must come back as the
// same single peer.
void testNetRelayStallAndRejoin()
{
    selftest::describe("relay stall: punched sessions survive, returning players get their slot back");
    net::RelayConfig cfg;
    cfg.bindHost = "127.0.0.1";
    cfg.port = 0;
    // Both timeouts are far longer than the freezes of 10 and 8 simulated seconds, so the relay
    // won't expire the session or the peer by itself.
    cfg.sessionTimeout = 600.0;
    cfg.peerTimeout = 600.0;
    net::RelayServer relay;
    if (!relay.start(cfg)) {
        selftest::skip("could not bind relay test port");
        return;
    }
    const uint16_t relayPort = relay.localPort();
    double now = 0.0;
    {
        // This scope destroys the first host and client before the second pair is created. The
        // relay lives on, and only the clock value is carried out.
        net::RelaySessionOptions options;
        options.name = "stall";
        options.maxPlayers = 2;
        net::Host host;
        if (!host.startRelay("127.0.0.1", relayPort, 909, options)) {
            selftest::skip("could not open relay host");
            return;
        }
        net::Client c;
        RelaySessionPump pump;
        pump.relay = &relay;
        pump.host = &host;
        pump.clients = {{&c, relayFixtureState(4.0f, 80.0f, 4.0f)}};
        for (int i = 0; i < 200 && !host.relayReady(); ++i)
            pump.round(0.02);
        CHECK(host.relayReady());
        CHECK(c.connectInvite(host.sessionCode(), "127.0.0.1", relayPort, "", "stay", "stay-install"));
        for (int i = 0; i < 600 && !c.connected(); ++i)
            pump.round(0.02);
        CHECK(c.connected());
        // Being connected doesn't yet mean the direct path is up, so it gets its own wait of up to
        // 8 seconds.
        for (int i = 0; i < 400 && !c.hostDirectPath(); ++i)
            pump.round(0.02);
        CHECK(c.hostDirectPath());
        const uint64_t relayedBefore = c.relayGameBytes();
        // 500 rounds of 0.02 without the relay make 10 seconds of silence.
        for (int i = 0; i < 500; ++i)
            pump.round(0.02, false);
        CHECK(c.phase() == net::ConnectionPhase::Live);
        CHECK(!c.failed());
        CHECK(c.connected());
        // Equality is intended: not one game byte may be counted as relayed during the freeze.
        CHECK(c.relayGameBytes() == relayedBefore);
        const std::string code = host.sessionCode();
        // The host may have lost its relay registration during the freeze. Once it's ready again
        // the session code must be unchanged, or invites already handed out would stop working.
        for (int i = 0; i < 400 && !host.relayReady(); ++i)
            pump.round(0.02);
        CHECK(host.relayReady());
        CHECK(host.sessionCode() == code);
        CHECK(c.phase() == net::ConnectionPhase::Live);
        c.disconnect();
        host.stop();
        // One more simulated second lets the relay process the departures before the next session
        // opens on it.
        for (int i = 0; i < 50; ++i)
            pump.round(0.02);
        now = pump.now;
    }
    net::RelaySessionOptions options;
    options.name = "full";
    options.maxPlayers = 2;
    net::Host host;
    if (!host.startRelay("127.0.0.1", relayPort, 910, options)) {
        selftest::skip("could not reopen relay host");
        return;
    }
    host.transport().punchEnabled = false;
    net::Client c;
    c.setPunchEnabled(false);
    RelaySessionPump pump;
    // Continues from the first session's time. Starting at 0 would make the clock jump backwards
    // for the relay, which is still running.
    pump.now = now;
    pump.relay = &relay;
    pump.host = &host;
    pump.clients = {{&c, relayFixtureState(4.0f, 80.0f, 4.0f)}};
    for (int i = 0; i < 200 && !host.relayReady(); ++i)
        pump.round(0.02);
    CHECK(host.relayReady());
    CHECK(c.connectInvite(host.sessionCode(), "127.0.0.1", relayPort, "", "back", "back-install"));
    for (int i = 0; i < 600 && !c.connected(); ++i)
        pump.round(0.02);
    CHECK(c.connected());
    CHECK(relay.health().peers == 1);
    // With punching off, nothing gets through for these 8 seconds, yet the client must not give
    // up.
    for (int i = 0; i < 400; ++i)
        pump.round(0.02, false);
    CHECK(!c.failed());
    // Allows up to 40 simulated seconds for recovery and stops as soon as the client is Live.
    for (int i = 0; i < 2000 && c.phase() != net::ConnectionPhase::Live; ++i)
        pump.round(0.02);
    CHECK(c.phase() == net::ConnectionPhase::Live);
    // Counted either way; back in Live it passes.
    CHECK(c.phase() == net::ConnectionPhase::Live || !c.failed());
    CHECK(c.failureReason().empty());
    // Still one peer at the relay and one client at the host: coming back reused the old slot
    // instead of taking a second one.
    CHECK(relay.health().peers == 1);
    CHECK(host.clientCount() == 1);
    c.disconnect();
    host.stop();
    relay.stop();
}

// Fills a session with 31 clients beside the host, then sends every client a world transfer while
// one of them asks for an edit, which must not be starved.
void testRelay32Players()
{
    selftest::describe("relay 32-player snapshots + fair world sync");
    net::RelayConfig cfg;
    cfg.bindHost = "127.0.0.1";
    cfg.port = 0;
    // All 31 clients resolve the session from the same address, so the limit is set well above 31.
    cfg.resolveLimit = 100;
    cfg.sessionTimeout = 60.0;
    net::RelayServer relay;
    if (!relay.start(cfg)) {
        selftest::skip("could not bind relay stress port");
        return;
    }
    const uint16_t relayPort = relay.localPort();
    net::RelaySessionOptions options;
    options.name = "32 Player Stress";
    options.maxPlayers = 32;
    net::Host host;
    CHECK(host.startRelay("127.0.0.1", relayPort, 9191, options));
    RelaySessionPump pump;
    pump.relay = &relay;
    pump.host = &host;
    for (int i = 0; i < 100 && !host.relayReady(); ++i)
        pump.round(0.02);
    CHECK(host.relayReady());
    // Held through unique_ptr because the pump keeps raw pointers: the vector may reallocate as it
    // grows, but the clients themselves stay where they are.
    std::vector<std::unique_ptr<net::Client>> clients;
    for (int i = 0; i < 31; ++i) {
        clients.push_back(std::make_unique<net::Client>());
        // Names and install ids run from 0 to 30, so no two clients look like the same player
        // returning.
        CHECK(clients.back()->connectInvite(host.sessionCode(), "127.0.0.1", relayPort, "", "p" + std::to_string(i),
                                            "install-" + std::to_string(i)));
        pump.clients.emplace_back(clients.back().get(),
                                  relayFixtureState(static_cast<float>(i), 80.0f, static_cast<float>(i)));
    }
    for (int i = 0; i < 1200 && host.clientCount() < 31; ++i)
        pump.round(0.01);
    CHECK(host.clientCount() == 31);
    // The host can count a client before that client knows it's connected; this extra simulated
    // second lets both sides agree.
    for (int i = 0; i < 100; ++i)
        pump.round(0.01, true, false);
    int connected = 0;
    for (const auto& c : clients)
        connected += c->connected() ? 1 : 0;
    CHECK(connected == 31);
    {
        // Taken once and kept, since these ids are what the transfers below are started with.
        const std::vector<uint8_t> awaiting = host.takeClientsAwaitingSync();
        CHECK(awaiting.size() == 31);
        std::vector<uint8_t> blob(6000);
        // A repeating pattern: k = 15 gives 255, k = 16 gives 272, which wraps to 16. As 17 is
        // odd, each run of 256 bytes holds every value once.
        for (size_t k = 0; k < blob.size(); ++k)
            blob[k] = static_cast<uint8_t>((17 * k) % 256);
        for (uint8_t id : awaiting)
            host.beginWorldSync(id, blob, 0.4f, 0.2f);
        // Requested before the next round runs, so the edit and the 31 transfers compete for the
        // same rounds.
        if (!clients.empty())
            clients[0]->requestEdit(4, 70, 4, 1, 0, 0, 0);
        auto allReady = [&clients] {
            for (const auto& c : clients)
                if (!c->worldSyncReady())
                    return false;
            // An empty list counts as not ready, so the wait can't succeed without clients.
            return !clients.empty();
        };
        for (int i = 0; i < 1600 && !allReady(); ++i)
            pump.round(0.01, true, false);
        CHECK(allReady());
        // The edit request has to get through while the transfers run.
        const std::vector<net::ClientEdit> lossyEdits = host.drainClientEdits();
        // The host's queue is drained once after the loop, and only the coordinates are compared,
        // as other edits may be in it.
        const bool sawEdit = std::any_of(lossyEdits.begin(), lossyEdits.end(),
                                         [](const net::ClientEdit& e) { return e.x == 4 && e.y == 70 && e.z == 4; });
        CHECK(sawEdit);
    }
    CHECK(host.maxPacketSent() <= net::kMaxPacket);
    for (const auto& c : clients)
        c->disconnect();
    host.stop();
    relay.stop();
    // The pump still holds pointers to these clients, so no round may run from here on.
    while (!clients.empty())
        clients.pop_back();
}

} // namespace tevak2
