// A host with two joined guests over sealed loopback, one of them sending the
// input as game packets (each a u16 length, then the bytes after the marker).
// Whatever it sends, nothing crashes, the host never sends a packet over the
// limit, and the other guest's connection, world and requests stay its own.
#include "FuzzCheck.h"
#include "net/Host.h"
#include "net/RelayProtocol.h"
#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;
using namespace tevak2::net;

namespace {

struct FuzzHostGuest {
    DatagramTransport link;
    void send(const std::vector<uint8_t>& bytes) { link.send(Route{}, bytes.data(), bytes.size()); }
    void drain(double now)
    {
        link.update(now);
        uint8_t buf[1500];
        Route r;
        // What the host sent is thrown away; reading it just keeps packets from piling up on the
        // link.
        while (link.recv(buf, sizeof buf, r) > 0) {
        }
    }
};

// The host and both guests live in this one process and share the clock, so the host and the
// guests' receiving side advance only through step.
struct FuzzHostSession {
    Host host;
    PlayerState local;
    std::unique_ptr<FuzzHostGuest> attacker = std::make_unique<FuzzHostGuest>();
    FuzzHostGuest bystander;
    double now = 1.0;

    void step()
    {
        // Time is simulated: each step counts as 10 ms however long it really takes, which keeps
        // runs independent of the machine's speed.
        now += 0.01;
        host.update(now, local);
        attacker->drain(now);
        bystander.drain(now);
    }
    // Null while the host knows no connection for this guest's link, which is how join and the
    // fuzz entry tell whether a guest is in.
    Host::Conn* conn(FuzzHostGuest& g) { return host.connForRoute(Route::peer(g.link.localPeerId())); }
    void join(FuzzHostGuest& g, const std::string& name)
    {
        if (!g.link.relayReady()) {
            g.link.openDirectClient(Address::resolve("127.0.0.1", host.transport().localPort()));
            for (int i = 0; i < 100 && !g.link.relayReady(); ++i)
                step();
        }
        ByteWriter w = gamePacket(packet::Join);
        w.u8(kProtocolVersion);
        w.str(name);
        // The Join packet is sent again on each round until the host lists the guest. After 20
        // rounds join gives up without a word, so callers must look at conn themselves.
        for (int i = 0; i < 20 && conn(g) == nullptr; ++i) {
            g.send(w.data);
            step();
        }
    }
};

FuzzHostSession& fuzzHostSession()
{
    // Built on the first input and kept for the whole process, so host state carries over from one
    // input to the next.
    static FuzzHostSession* s = [] {
        auto* made = new FuzzHostSession;
        made->local.pos = {0.0f, 80.0f, 0.0f};
        // Port 0 lets the system pick a free one, which join then reads back from the host's
        // transport.
        FUZZ_REQUIRE(made->host.startDirect("127.0.0.1", 0, 7));
        made->join(made->bystander, "bystander");
        FUZZ_REQUIRE(made->conn(made->bystander) != nullptr);
        return made;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHostSession& s = fuzzHostSession();
    // A guest that left, or whose link the host dropped, comes back on a new link.
    if (s.conn(*s.attacker) == nullptr) {
        // Replacing the object destroys the old link with it, so the guest joins again from a
        // fresh transport.
        s.attacker = std::make_unique<FuzzHostGuest>();
        s.join(*s.attacker, "attacker");
    }
    if (s.conn(*s.attacker) == nullptr)
        return 0;
    Host::Conn* other = s.conn(s.bystander);
    FUZZ_REQUIRE(other != nullptr);
    // Copied by value, because the connection is looked up again after the input has been played
    // and compared with these.
    const uint8_t otherId = other->playerId;
    const uint8_t otherDim = other->dimension;
    const uint32_t otherEpoch = other->worldEpoch;
    const glm::vec3 otherPos = other->state.pos;
    const size_t otherPending = other->pendingContainers.size();

    ByteReader r(data, size);
    for (int n = 0; n < 64 && r.remaining() >= 2; ++n) {
        // The length is cut twice: a prefix of 1405 becomes 5, and with 3 bytes left the packet
        // carries 3. A length of 0 sends the marker alone.
        const size_t length = std::min<size_t>(r.u16() % 1400, r.remaining());
        std::vector<uint8_t> packet{kGamePacketMarker};
        packet.insert(packet.end(), r.data + r.pos, r.data + r.pos + length);
        r.pos += length;
        s.attacker->send(packet);
        // The host runs after every eighth packet, so it meets them in bursts; at most 64 packets
        // come from one input.
        if (n % 8 == 7)
            s.step();
    }
    s.bystander.send({kGamePacketMarker, packet::KeepAlive});
    // These steps also handle the last burst when the packet count was no multiple of eight.
    s.step();
    s.step();

    other = s.conn(s.bystander);
    FUZZ_REQUIRE(other != nullptr && other->playerId == otherId);
    FUZZ_REQUIRE(other->dimension == otherDim && other->worldEpoch == otherEpoch && other->state.pos == otherPos);
    FUZZ_REQUIRE(other->pendingContainers.size() == otherPending);
    FUZZ_REQUIRE(s.host.maxPacketSent() <= kMaxPacket);
    // Requests carry the id of the guest they are credited to, so one bearing the bystander's id
    // would mean the sender had acted in its name.
    for (const ClientEdit& e : s.host.drainClientEdits())
        FUZZ_REQUIRE(e.clientId != otherId);
    for (const InCommand& c : s.host.drainCommands())
        FUZZ_REQUIRE(c.clientId != otherId);
    for (const InAttack& a : s.host.drainAttacks())
        FUZZ_REQUIRE(a.clientId != otherId && a.damage <= 250.0f);
    for (const InProjectile& p : s.host.drainProjectiles())
        FUZZ_REQUIRE(p.clientId != otherId);
    for (const InVehicleAction& v : s.host.drainVehicleActions())
        FUZZ_REQUIRE(v.clientId != otherId);
    for (const ContainerUpdate& u : s.host.drainContainerUpdates())
        FUZZ_REQUIRE(u.client != otherId);
    for (const GameplayRequest& g : s.host.drainGameplayRequests())
        FUZZ_REQUIRE(g.clientId != otherId);
    for (const PlayerSkinData& k : s.host.drainSkins())
        FUZZ_REQUIRE(k.owner != otherId);
    // These results are not checked, but they are taken out as well, since the session outlives
    // this input.
    s.host.drainCageCaptures();
    s.host.drainCageReleases();
    s.host.drainAnimalFeeds();
    s.host.drainPhoneAnswers();
    s.host.drainChunkRequests();
    s.host.drainWorldTravelRequests();
    s.host.drainArkDeposits();
    s.host.drainPortalPreparations();
    s.host.takeClientsAwaitingSync();
    return 0;
}
