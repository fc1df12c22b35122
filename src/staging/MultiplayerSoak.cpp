/*
 * Runs a relay, a host and scripted guests in one thread for a set time and returns 0 only when no
 * failure was recorded. The option parser fills a SoakOptions, and the run then waits for the
 * relay to register the host, connects the guests and steps the sides in turn about twenty times a
 * second. Both sides number their edits through the x coordinate, so the sets of x values seen
 * show what was lost or applied twice. A closing drain lets late traffic land before the tallies
 * are judged. Because nothing runs in the background, a wait that stops updating the relay or host
 * would stall the session.
 */
#include "staging/MultiplayerSoak.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/RelayServer.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

namespace tevak2 {

namespace {

// Two MiB, large enough that the transfer has to arrive in many packets.
constexpr size_t kSoakBlobBytes = 2097152;
// Must not be zero: the xorshift in soakBlob would then give zeros throughout.
constexpr uint32_t kSoakBlobSeed = 0x50AC1234u;

// One scripted guest with its connection and what the run has observed of it. The flags are
// latches: once set they stay set, so the report can tell "was live at some time" from "is live
// now".
struct SoakClient {
    std::unique_ptr<net::Client> client;
    std::string name;
    int32_t index = 0;
    bool live = false;
    bool blobVerified = false;
    uint32_t editsSent = 0;
    double nextEditTime = 0.0;
    // The x coordinates of the host's edits this guest has received; x is the edit's running
    // number.
    std::unordered_set<int32_t> seenHostEdits;
    uint32_t lastEditSeq = 0;
    bool outOfOrder = false;
    bool punched = false;
    // Relay byte count at the moment the direct path opened. Traffic before that had to use the
    // relay and is subtracted in the report.
    uint64_t relayBytesAtPunch = 0;
    uint64_t relayBytesNow = 0;
    // Each guest joins where the host stands; the host places it at its own spot
    // before its world arrives, and the guest states that place from then on.
    glm::vec3 at{0.5f, 64.0f, 0.5f};
    bool placed = false;
};

// Collects failures without stopping, so one run can report several. The list being empty at the
// end is what makes the soak pass.
struct SoakRun {
    std::vector<std::string> failures;
    void fail(const std::string& message)
    {
        std::printf("  FAIL: %s\n", message.c_str());
        failures.push_back(message);
    }
};

// The steady clock does not jump when the system time is set, so timeouts and edit spacing hold.
double soakClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void soakNap(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Guests alternate east and west in steps of 400 blocks: k = 0, 1, 2, 3 gives 400, -400, 800,
// -800. Any two spots, the host's included, are thus about 400 blocks or more apart, and the
// 90-block mob circles in the run cannot overlap.
float soakSpawnX(int32_t k)
{
    const float step = 400.0f * static_cast<float>(k / 2 + 1);
    return k % 2 == 0 ? step : -step;
}

// Lays a floor of 113 by 113 blocks, two thick, around (cx, 0). Its top block is at y 63, so a
// body stands at y 64, the height used in soakState and soakPlace.
void soakSlab(World& world, int32_t cx)
{
    for (int32_t x = cx - 56; x <= cx + 56; ++x)
        for (int32_t z = -56; z <= 56; ++z) {
            world.setBlock(x, 62, z, static_cast<BlockId>(1));
            world.setBlock(x, 63, z, static_cast<BlockId>(1));
        }
}

// The same bytes on every call, with no short repeating pattern, so a chunk lost, swapped or sent
// twice in the transfer shows up in a plain comparison.
std::vector<uint8_t> soakBlob()
{
    std::vector<uint8_t> blob(kSoakBlobBytes);
    uint32_t x = kSoakBlobSeed;
    for (uint8_t& b : blob) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return blob;
}

// Only x differs between the players; y and z match the slab's surface and centre line, which is
// why callers pass just c.at.x.
net::PlayerState soakState(float x)
{
    net::PlayerState s;
    s.pos = glm::vec3(x, 64.0f, 0.5f);
    return s;
}

// The host's own teleport, as its "/tp" does it: the guest's next input starts
// at the spot, and its world transfer follows the placement.
void soakPlace(net::Host& host, SoakClient& c, uint8_t id)
{
    // Set before the request, so the guest's next update already states the new spot. The placed
    // flag follows the host's answer, and a refused placement is tried again when the guest next
    // asks for its world.
    c.at = glm::vec3(soakSpawnX(c.index), 64.0f, 0.5f);
    c.placed = host.transitionClient(id, static_cast<uint8_t>(DimId::Overworld), c.at);
}

} // namespace

namespace {

// Accepts text only when all of it is a number in range: "" fails on end == text, "4x" on the
// character left over, and a number too big for long on errno. strtol leaves errno alone on
// success, hence the reset before it.
bool soakWhole(const char* text, long lo, long hi, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value >= lo && value <= hi;
}

// Keeps the first problem only; later ones do not overwrite it.
void noteSoakProblem(SoakOptions& out, const char* option, const std::string& value, const char* expected)
{
    if (out.problem.empty())
        out.problem = std::string(option) + " " + value + ": expected " + expected;
}

} // namespace

// Returns true whenever "--soak" is present, even with a bad value, so the caller has to look at
// out.problem before running. Without "--soak" the function returns false and leaves out
// untouched.
bool parseSoakOptions(int argc, char** argv, SoakOptions& out)
{
    bool found = false;
    for (int i = 1; i < argc; ++i)
        found = found || std::strcmp(argv[i], "--soak") == 0;
    if (!found)
        return false;
    out = SoakOptions{};
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        long n = 0;
        // Only a number after "--soak" is its duration: "--soak --soak-clients 4" keeps 120 s rather than 0.
        if (std::strcmp(argv[i], "--soak") == 0 && hasValue && argv[i + 1][0] != '-') {
            char* end = nullptr;
            out.durationSeconds = std::strtod(argv[i + 1], &end);
            // "60s" stops at the "s" and is refused. The isfinite test is needed because strtod
            // also reads "inf" and "nan" as numbers.
            if (end == argv[i + 1] || *end != '\0' || !std::isfinite(out.durationSeconds) || out.durationSeconds < 0.0)
                noteSoakProblem(out, "--soak", argv[i + 1], "a number of seconds, 0 or more");
        } else if (std::strcmp(argv[i], "--soak-clients") == 0 && hasValue) {
            // One host and its clients fill at most the 32 places of a session.
            if (!soakWhole(argv[i + 1], 0, 31, n))
                noteSoakProblem(out, "--soak-clients", argv[i + 1], "a whole number from 0 to 31");
            out.clients = static_cast<int32_t>(n);
            ++i;
        } else if (std::strcmp(argv[i], "--soak-relay") == 0 && hasValue) {
            const std::string value = argv[i + 1];
            // Splits at the last colon: "HOST:7000" gives host "HOST" and port 7000, while "HOST"
            // alone keeps the default port.
            const size_t colon = value.rfind(':');
            if (colon != std::string::npos) {
                out.relayHost = value.substr(0, colon);
                if (!soakWhole(value.c_str() + colon + 1, 1, 65535, n))
                    noteSoakProblem(out, "--soak-relay", value, "HOST or HOST:PORT with a port from 1 to 65535");
                out.relayPort = static_cast<uint16_t>(n);
            } else {
                out.relayHost = value;
            }
            // Naming a relay means an outside one, so the run starts none of its own.
            out.localRelay = false;
            ++i;
        }
    }
    return true;
}

// The second attempt reuses the same relay object and limits with only the port changed. Callers
// must connect to the returned port, which can differ from the one asked for.
uint16_t startSoakRelay(net::RelayServer& relay, uint16_t port)
{
    net::RelayConfig cfg;
    cfg.port = port;
    cfg.resolveLimit = 200;
    cfg.sessionTimeout = 120.0;
    if (relay.start(cfg))
        return relay.localPort();
    // Another soak or relay holds the port: one the system picks keeps this
    // run going, and the line says where it went.
    cfg.port = 0;
    if (!relay.start(cfg))
        return 0;
    std::printf("  relay port %u is taken; the local relay listens on %u\n", port, relay.localPort());
    return relay.localPort();
}

// Shows the port asked for; when the local relay has to move, startSoakRelay prints the port in
// use after these lines.
std::string soakOpeningLines(const SoakOptions& o)
{
    std::string text = "==== Tevak 2 multiplayer soak ====\n";
    text += "relay      : " + o.relayHost + ":" + std::to_string(o.relayPort) +
            (o.localRelay ? "  (local, started by this process)\n" : "  (external)\n");
    char line[512];
    std::snprintf(line, sizeof line, "duration   : %.0f s\nclients    : %d\nworld blob : %zu bytes\n",
                  o.durationSeconds, o.clients, kSoakBlobBytes);
    return text + line;
}

int runMultiplayerSoak(const SoakOptions& o)
{
    std::fputs(soakOpeningLines(o).c_str(), stdout);
    std::fflush(stdout);
    BlockRegistry::init();
    ItemRegistry::init();
    SoakRun run;
    std::unique_ptr<net::RelayServer> relay;
    uint16_t relayPort = o.relayPort;
    if (o.localRelay) {
        relay = std::make_unique<net::RelayServer>();
        relayPort = startSoakRelay(*relay, o.relayPort);
        if (relayPort == 0) {
            std::printf("  FAIL: could not start the local relay on port %u\n", o.relayPort);
            return 1;
        }
    }
    const std::vector<uint8_t> blob = soakBlob();
    net::Host host;
    net::RelaySessionOptions options;
    options.name = "soak";
    // Counts the host as a player: 4 clients need 5 places, and 31 fill the cap of 32. A run
    // without clients still asks for 2.
    options.maxPlayers = static_cast<uint8_t>(o.clients < 1 ? 2 : std::min(32, o.clients + 1));
    if (!host.startRelay(o.relayHost, relayPort, 0x50AC0000u, options)) {
        std::printf("  FAIL: host could not open a relay session\n");
        return 1;
    }
    const int32_t clientCount = std::max(0, o.clients);
    World world;
    soakSlab(world, 0);
    for (int32_t k = 0; k < clientCount; ++k)
        soakSlab(world, static_cast<int32_t>(soakSpawnX(k)));
    // These chunks were filled by hand, so nothing else has moved them on to the Stitched state.
    // The loop comes after all the slabs because it touches only chunks loaded by then.
    for (const ChunkPos& cp : world.loadedKeys())
        if (auto c = world.getChunk(cp))
            c->setState(Chunk::State::Stitched);
    EntityManager entities(world, 0x50AC0000u ^ 0x00E17717u, DimId::Overworld);
    Player hostPlayer;
    hostPlayer.pos = glm::vec3(0.5f, 64.0f, 0.5f);
    Inventory hostInventory;
    const net::PlayerState hostState = soakState(0.5f);

    // Every time handed to the relay, host, clients and entities counts from here. Registration
    // and connecting therefore use up part of the requested duration.
    const double t0 = soakClock();
    auto elapsed = [t0] { return soakClock() - t0; };
    // The local relay shares this thread, so it has to be updated along with the host or its
    // acknowledgement could never come.
    while (!host.relayReady()) {
        if (elapsed() >= 20.0) {
            std::printf("  FAIL: relay never acknowledged the host after %.1f s\n", elapsed());
            return 1;
        }
        if (relay)
            relay->update(elapsed());
        host.update(elapsed(), hostState);
        soakNap(5);
    }
    std::printf("session    : %s  (registered in %.2f s)\n", host.sessionCode().c_str(), elapsed());

    std::vector<SoakClient> clients(static_cast<size_t>(clientCount));
    for (int32_t k = 0; k < clientCount; ++k) {
        SoakClient& c = clients[static_cast<size_t>(k)];
        c.index = k;
        c.name = "soak" + std::to_string(k);
        c.client = std::make_unique<net::Client>();
        if (!c.client->connectInvite(host.sessionCode(), o.relayHost, relayPort, "", c.name,
                                     "soak-install-" + std::to_string(k))) {
            run.fail("client " + std::to_string(k) + " could not start a connection");
            return 1;
        }
    }

    // Both the count of host edits and the x of the next one, which keeps the numbering free of
    // gaps.
    uint32_t hostEdits = 0;
    // A placement starts a guest's edit log afresh, so the host authors its edits
    // once every guest stands at its spot.
    double nextHostEdit = -1.0;
    double nextProgress = 10.0;
    // The x values of guest edits that reached the host. One set serves all guests, as each
    // numbers its edits from its own base.
    std::unordered_set<int32_t> receivedClientEdits;
    int duplicates = 0;
    bool syncStarted = false;
    bool mobNearHost = false;
    std::vector<bool> mobNearClient(clients.size(), false);
    bool dropPlanted = false;
    std::vector<bool> gotDrop(clients.size(), false);

    auto stepHostSide = [&](double t) {
        if (relay)
            relay->update(t);
        host.update(t, hostState);
    };
    auto drainHostEdits = [&] {
        for (const net::ClientEdit& e : host.drainClientEdits())
            if (!receivedClientEdits.insert(e.x).second)
                ++duplicates;
    };
    // Advances mobs and drops by a fixed 0.05 s, the length of the nap between passes. Each
    // guest's state becomes an activity anchor, so entities act around the guests too, and an item
    // picked up by a guest is sent to that player id as a grant.
    auto stepEntities = [&](double t) {
        std::vector<EntityManager::ActivityAnchor> anchors;
        for (const net::PlayerState& p : host.clientStates()) {
            EntityManager::ActivityAnchor a;
            a.pos = p.pos;
            a.playerId = p.id;
            anchors.push_back(a);
        }
        entities.update(hostPlayer, hostInventory, 0.05f, t, true, true, false, anchors, 0.3f);
        for (const EntityManager::RemotePickup& pick : entities.drainRemotePickups())
            host.sendStackGrant(static_cast<uint8_t>(pick.player), pick.stack);
    };
    // Recognises the planted drop by its exact id and count, so the numbers here must match the
    // spawnDrop call below.
    auto drainGrants = [&](SoakClient& c) {
        for (const ItemStack& s : c.client->drainStackGrants())
            if (s.id == 451 && s.count == 5)
                gotDrop[static_cast<size_t>(c.index)] = true;
    };

    // One t serves the whole pass, so all sides see the same time. With a duration of 0 the body
    // never runs.
    for (double t = elapsed(); t < o.durationSeconds; t = elapsed()) {
        stepHostSide(t);
        // A guest passes through here twice: the first time it is only placed, and when it is
        // listed again after that it gets the blob. The host knows guests by id and this run by
        // name, so the profiles join the two. An id with no matching guest is synced straight
        // away.
        for (uint8_t id : host.takeClientsAwaitingSync()) {
            SoakClient* waiting = nullptr;
            for (const net::PlayerProfile& p : host.profiles())
                for (SoakClient& c : clients)
                    if (p.id == id && p.name == c.name)
                        waiting = &c;
            if (waiting != nullptr && !waiting->placed) {
                soakPlace(host, *waiting, id);
                continue;
            }
            host.beginWorldSync(id, blob, 0.4f, 0.0f);
            syncStarted = true;
        }
        // A negative time means host edits are not scheduled yet. They begin once all guests are
        // placed, but not before 2 s; with no guests the condition holds at once.
        if (nextHostEdit < 0.0) {
            bool allPlaced = true;
            for (const SoakClient& c : clients)
                allPlaced = allPlaced && c.placed;
            if (allPlaced)
                nextHostEdit = std::max(t, 2.0);
        }
        // The next time is counted from t, so a slow pass delays later edits instead of releasing
        // a burst.
        if (nextHostEdit >= 0.0 && t >= nextHostEdit) {
            host.recordEdit(static_cast<int32_t>(hostEdits), 40, 7, 12, 0);
            ++hostEdits;
            nextHostEdit = t + 0.5;
        }
        drainHostEdits();
        stepEntities(t);
        // Looks on every pass, because a mob seen once near a player is enough even if it dies or
        // wanders off later. The 90-block radius takes in the slab's corners, about 79 blocks from
        // its centre.
        for (const Entity& e : entities.entities()) {
            if (!e.alive || !isMobType(e.type))
                continue;
            if (std::hypot(e.pos.x - 0.5f, e.pos.z - 0.5f) < 90.0f)
                mobNearHost = true;
            for (size_t k = 0; k < clients.size(); ++k)
                if (std::hypot(e.pos.x - soakSpawnX(static_cast<int32_t>(k)), e.pos.z - 0.5f) < 90.0f)
                    mobNearClient[k] = true;
        }
        // Placed at soak0's spot, x 400. Runs that end before 60 s plant nothing, and the report
        // then skips the pickup checks.
        if (!dropPlanted && t >= 60.0 && !clients.empty()) {
            entities.spawnDrop(glm::vec3(400.0f, 64.15f, 0.5f), 451, 5);
            dropPlanted = true;
            std::printf("  planted an item drop under soak0 at %.2f s\n", t);
        }
        for (SoakClient& c : clients) {
            c.client->update(t, soakState(c.at.x));
            if (c.client->phase() == net::ConnectionPhase::Live)
                c.live = true;
            // A failed connection ends the run at once, without the drain or the report.
            if (c.client->phase() == net::ConnectionPhase::Failed) {
                run.fail(c.name + " failed in " + net::connectionPhaseName(c.client->phase()) + ": " +
                         c.client->failureReason());
                return 1;
            }
            if (!c.blobVerified && c.client->worldSyncReady()) {
                const std::vector<uint8_t> got = c.client->takeWorldSyncBlob();
                if (got.size() == kSoakBlobBytes && got == blob)
                    std::printf("  %s: world blob verified (%zu bytes) at %.2f s\n", c.name.c_str(), got.size(), t);
                else
                    run.fail(c.name + " received a world blob that does not match the host's");
                // Set on a mismatch as well: it means the blob was taken and compared, and a bad
                // one is remembered in run.failures.
                c.blobVerified = true;
            }
            for (const net::EditRecord& e : c.client->drainEdits()) {
                // Ids may repeat but not fall: 5, 5, 6 is in order, 6, 5 is not. The maximum is
                // kept, so one late edit does not lower the bar for those after it.
                if (e.id < c.lastEditSeq)
                    c.outOfOrder = true;
                c.lastEditSeq = std::max(c.lastEditSeq, e.id);
                // Row y 40, z 7 belongs to the host's edits; guests use y 41, z 9, so their edits
                // are not counted here.
                if (e.y == 40 && e.z == 7)
                    c.seenHostEdits.insert(e.x);
            }
            drainGrants(c);
            if (c.live && c.blobVerified && t >= c.nextEditTime) {
                c.nextEditTime = t + 0.7;
                // Guest 0 counts x up from 1000 and guest 1 from 2000, which lets the host's set
                // tell whose edit is missing.
                c.client->requestEdit(1000 * (c.index + 1) + static_cast<int32_t>(c.editsSent), 41, 9, 13, 0, 459, 0);
                ++c.editsSent;
            }
            if (!c.punched && c.client->hostDirectPath()) {
                c.punched = true;
                c.relayBytesAtPunch = c.client->relayGameBytes();
                std::printf("  %s: punched to a direct path at %.2f s\n", c.name.c_str(), t);
            }
            if (c.punched)
                c.relayBytesNow = c.client->relayGameBytes();
        }
        // From 45 s on, a guest that is not live or lacks its world ends the loop early, as does
        // any failure recorded before. The break still leads through the drain and the full
        // report.
        if (t >= 45.0) {
            for (const SoakClient& c : clients) {
                if (!c.live)
                    run.fail(c.name + " never reached LIVE");
                if (syncStarted && !c.blobVerified)
                    run.fail(c.name + " never completed the world transfer");
            }
            if (!run.failures.empty())
                break;
        }
        if (t >= nextProgress) {
            std::printf("  [%5.0f s] host edits %u | client edits seen %zu | relay %llu KB / direct %llu KB\n", t,
                        hostEdits, receivedClientEdits.size(),
                        static_cast<unsigned long long>(host.relayGameBytes() / 1024),
                        static_cast<unsigned long long>(host.directGameBytes() / 1024));
            std::fflush(stdout);
            nextProgress = t + 30.0;
        }
        soakNap(50);
    }
    // Taken before the drain, so the extra three seconds do not count as run time.
    const double ran = elapsed();
    // Three seconds in which neither side authors new edits while everything else keeps running,
    // so edits and item grants still under way can arrive before the counts are compared.
    for (const double drainEnd = elapsed() + 3.0; elapsed() < drainEnd;) {
        const double t = elapsed();
        stepHostSide(t);
        drainHostEdits();
        stepEntities(t);
        for (SoakClient& c : clients) {
            c.client->update(t, soakState(c.at.x));
            drainGrants(c);
            for (const net::EditRecord& e : c.client->drainEdits())
                if (e.y == 40 && e.z == 7)
                    c.seenHostEdits.insert(e.x);
        }
        soakNap(50);
    }

    std::printf("---- results ----\n");
    std::printf("ran for %.0f s, host authored %u edits\n", std::min(ran, o.durationSeconds), hostEdits);
    if (host.maxPacketSent() > net::kMaxPacket)
        run.fail("host emitted a datagram larger than kMaxPacket (" + std::to_string(host.maxPacketSent()) + ")");
    for (const SoakClient& c : clients) {
        uint32_t missing = 0;
        // The last two edits are not demanded, as they may still be on their way: with 10 edits, x
        // 0 to 7 must be present. The guard above keeps the unsigned subtraction from wrapping
        // when there are fewer than 3.
        if (hostEdits >= 3)
            for (uint32_t x = 0; x <= hostEdits - 3; ++x)
                missing += c.seenHostEdits.count(static_cast<int32_t>(x)) == 0 ? 1 : 0;
        std::printf("%s: live=%d blob=%d host-edits %zu/%u (missing %u) sent %u punched=%d\n", c.name.c_str(),
                    c.live ? 1 : 0, c.blobVerified ? 1 : 0, c.seenHostEdits.size(), hostEdits, missing, c.editsSent,
                    c.punched ? 1 : 0);
        if (!c.live)
            run.fail(c.name + " never reached LIVE");
        if (syncStarted && !c.blobVerified)
            run.fail(c.name + " never verified the world blob");
        if (missing != 0)
            run.fail(c.name + " lost " + std::to_string(missing) + " authoritative edits");
        if (c.outOfOrder)
            run.fail(c.name + " applied edits out of order");
        // Separate from the live flag: this catches a guest that was live once and has since left
        // that phase.
        if (c.client->phase() != net::ConnectionPhase::Live)
            run.fail(c.name + " ended in " + net::connectionPhaseName(c.client->phase()) + ", not LIVE");
        // Cannot wrap: both counts are read in the same pass when the path opens, and both stay 0
        // for a guest that never punched through.
        const uint64_t relayed = c.relayBytesNow - c.relayBytesAtPunch;
        const uint64_t direct = c.client->directGameBytes();
        const double share = relayed + direct == 0 ? 0.0 : static_cast<double>(relayed) / (relayed + direct);
        std::printf("%s: after punching, %llu B relayed vs %llu B direct (%.2f%%)\n", c.name.c_str(),
                    static_cast<unsigned long long>(relayed), static_cast<unsigned long long>(direct), share * 100.0);
        // Up to 5% may still go through the relay: 30 KB relayed against 970 KB direct is 3% and
        // passes. A guest without a direct path is not failed for it.
        if (share > 0.05 && c.punched)
            run.fail(c.name + " still routes " + std::to_string(static_cast<int>(share * 100.0)) +
                     "% of its game bytes through the relay after punching");
    }
    size_t alive = 0;
    for (const Entity& e : entities.entities())
        alive += e.alive ? 1 : 0;
    std::printf("mobs alive %zu | near host %d", alive, mobNearHost ? 1 : 0);
    for (size_t k = 0; k < clients.size(); ++k)
        std::printf(" | near soak%zu %d", k, mobNearClient[k] ? 1 : 0);
    std::printf("\n");
    if (!mobNearHost)
        run.fail("no mob ever spawned near the host");
    for (size_t k = 0; k < clients.size(); ++k)
        if (!mobNearClient[k])
            run.fail("no mob ever spawned near soak" + std::to_string(k) + "; spawning is still pinned to one player");
    // Only soak0 stood on the drop, so it must have the grant and the other guests must not; this
    // shows that pickups are credited to the right player.
    if (dropPlanted) {
        std::printf("planted drop: soak0 received %d\n", gotDrop[0] ? 1 : 0);
        if (!gotDrop[0])
            run.fail("soak0 never received the item drop it was standing on");
        for (size_t k = 1; k < clients.size(); ++k)
            if (gotDrop[k])
                run.fail("soak" + std::to_string(k) + " was credited another player's drop");
    }
    uint32_t sent = 0, missing = 0;
    for (const SoakClient& c : clients) {
        sent += c.editsSent;
        // The same allowance of two late edits as for the host's: guest 1 with 10 sent must have x
        // 2000 to 2007 in the host's set.
        if (c.editsSent > 2)
            for (uint32_t j = 0; j <= c.editsSent - 3; ++j)
                missing += receivedClientEdits.count(1000 * (c.index + 1) + static_cast<int32_t>(j)) == 0 ? 1 : 0;
    }
    std::printf("host received %zu/%u client edits (missing %u, duplicates %d)\n", receivedClientEdits.size(), sent,
                missing, duplicates);
    if (missing != 0)
        run.fail("host never applied " + std::to_string(missing) + " client edit intents");
    if (duplicates != 0)
        run.fail("host applied " + std::to_string(duplicates) + " client edit intents more than once");
    // Guests leave first, then the host, and the relay that carries them stops last.
    for (SoakClient& c : clients)
        c.client->disconnect();
    host.stop();
    if (relay)
        relay->stop();
    std::printf("==== soak %s (%zu failure%s) ====\n", run.failures.empty() ? "PASSED" : "FAILED", run.failures.size(),
                run.failures.size() == 1 ? "" : "s");
    return run.failures.empty() ? 0 : 1;
}

} // namespace tevak2
