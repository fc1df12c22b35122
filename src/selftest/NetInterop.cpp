/*
 * Plays one fixed exchange between a host process and a client process and turns the outcome into
 * an exit status. Both loops have the same shape: update the connection at time t, drain the
 * incoming queues into flags, act once the flags allow it, pause, and give up after
 * kInteropTimeout. The steps form a chain. The client says hello and asks to travel, the host
 * moves it and syncs a blob, the client then sends its three actions, the host answers "ready",
 * and the client says "done". The constants and fixtures below are shared, so each side knows
 * exactly what the other must send.
 */
#include "selftest/NetInterop.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "net/CataclysmSnapshot.h"
#include "net/Client.h"
#include "net/Host.h"
#include "player/PlayerSkin.h"
#include "selftest/LoopbackSession.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>


namespace tevak2 {
namespace {

constexpr uint32_t kInteropSeed = 398524398;
constexpr uint8_t kInteropJade = 4;
constexpr uint8_t kInteropOverworld = 0;
// Both sides compare the received kind with this number, while the client sends
// net::GameplayActionKind::DropItem, so the two have to stay equal.
constexpr uint8_t kInteropDropItem = 1;
// Seconds, counted by each process from the start of its own loop, so the two have to be started
// close together.
constexpr double kInteropTimeout = 20.0;
const glm::vec3 kInteropJadeArrival(8.5f, 80.0f, 8.5f);
// Also the first of the seven container positions, x 3 to 9, that the host answers with;
// kInteropBroken lies off that row at z 2.
const glm::ivec3 kInteropContainer(3, 79, 1);
const glm::ivec3 kInteropBroken(4, 79, 2);
constexpr size_t kInteropBlobBytes = 4096;

// The client's skin: the default one with one pixel marked and slim arms.
PlayerSkin interopMarkedSkin()
{
    PlayerSkin skin = PlayerSkin::makeDefault();
    skin.pixels[2860] = 0x11;
    skin.pixels[2861] = 0xDE;
    skin.model = PlayerSkin::Model::Slim;
    // Runs before anyone takes hash(), so the hash covers the final pixels. Host and client each
    // build this skin for themselves and must end up with identical bytes.
    skin.normalizeBaseAlpha();
    return skin;
}

net::PlayerSkinData interopSkinRecord(const PlayerSkin& skin)
{
    net::PlayerSkinData d;
    // The client accepts the host's skin only with owner 0.
    d.owner = 0;
    d.hash = skin.hash();
    d.model = static_cast<uint8_t>(skin.model);
    std::copy(skin.pixels.begin(), skin.pixels.end(), d.pixels.begin());
    return d;
}

// Hash and model must come from the same skin as the record given to setLocalSkin, or the state
// would announce a skin other than the one sent.
net::PlayerState interopPlayerState(const glm::vec3& pos, const PlayerSkin& skin)
{
    net::PlayerState s = selftest::fixturePlayerState(pos);
    s.skinHash = skin.hash();
    s.skinModel = static_cast<uint8_t>(skin.model);
    return s;
}

bool samePixels(const net::PlayerSkinData& d, const PlayerSkin& skin)
{
    // Reads as many elements from the skin as the record holds, so the record must not be the
    // longer of the two.
    return std::equal(d.pixels.begin(), d.pixels.end(), skin.pixels.begin());
}

// Wall-clock seconds since the side's loop began, on a monotonic clock.
struct InteropClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
};

void interopPause()
{
    // Keeps the loop from spinning. The timeout is unaffected, because t is read again from the
    // clock after each pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::array<ItemStack, 27> interopSlots(int32_t rubberCount)
{
    std::array<ItemStack, 27> slots{};
    slots[0] = ItemStack(items::Rubber, rubberCount);
    return slots;
}

// The host's seven flags.
struct InteropHostFlags {
    bool hello = false, skin = false, jade = false, container = false, gameplay = false, broken = false, done = false;
};

// Anything drained that does not match the script is dropped without an answer, except chunk
// requests, which are all served. The flags are only ever raised here, so a repeated request is
// answered again but changes no flag.
void hostAnswerRequests(net::Host& host, net::CataclysmSnapshot& snapshot, InteropHostFlags& f, const PlayerSkin& marked)
{
    for (const net::PlayerSkinData& s : host.drainSkins())
        if (s.hash == marked.hash() && s.model == 1 && samePixels(s, marked))
            f.skin = true;
    for (const net::InChunkRequest& req : host.drainChunkRequests())
        host.sendPristineChunk(req.clientId, req.cp);
    for (const net::InWorldTravel& travel : host.drainWorldTravelRequests()) {
        if (travel.target != kInteropJade || travel.spawn)
            continue;
        // The caller's snapshot is changed in place, so later passes of the loop keep publishing
        // the new dimension, and the sync fill at the end of this function switches with it.
        snapshot.sourceDimension = kInteropJade;
        snapshot.hostPosition = kInteropJadeArrival;
        host.setCataclysmSnapshot(snapshot);
        host.transitionClient(travel.clientId, kInteropJade, kInteropJadeArrival);
        f.jade = true;
    }
    for (const net::ContainerUpdate& u : host.drainContainerUpdates()) {
        if (u.dim != kInteropJade || u.pos != kInteropContainer || u.slots[0].id != items::Rubber || u.slots[0].count != 2)
            continue;
        // The count is tied to the position, x - 1, so the client can tell the seven states apart:
        // x 3 carries 2 rubber, the amount the client itself stored, and x 9 carries 8.
        for (int x = 3; x <= 9; ++x)
            host.broadcastContainerState(kInteropJade, {x, 79, 1}, interopSlots(x - 1), 1, 0);
        f.container = true;
    }
    for (const net::ClientEdit& e : host.drainClientEdits()) {
        if (e.dimension != kInteropJade || glm::ivec3(e.x, e.y, e.z) != kInteropBroken || e.block != 0)
            continue;
        host.recordEdit(kInteropJade, e.x, e.y, e.z, 0, 0);
        // Three rubber, not the two of the container and drop requests, so the client cannot
        // mistake one answer for another.
        host.sendStackGrant(e.clientId, ItemStack(items::Rubber, 3));
        f.broken = true;
    }
    for (const net::GameplayRequest& req : host.drainGameplayRequests()) {
        if (req.kind != kInteropDropItem || req.dimension != kInteropJade || req.stack.id != items::Rubber || req.stack.count != 2)
            continue;
        net::GameplayResult result;
        result.seq = req.seq;
        result.kind = kInteropDropItem;
        result.success = 1;
        result.consumeItem = 0xFFFF;
        host.sendGameplayResult(req.clientId, result);
        f.gameplay = true;
    }
    // Comes after the travel loop on purpose: a client moved in this same pass already gets the
    // 0xA5 blob. A sync made before the travel carries 0x5A, which the client does not accept as
    // arrival.
    for (uint8_t id : host.takeClientsAwaitingSync()) {
        const uint8_t fill = snapshot.sourceDimension == kInteropJade ? 0xA5 : 0x5A;
        host.beginWorldSync(id, std::vector<uint8_t>(kInteropBlobBytes, fill), 0.42f, 0.0f);
    }
}

// The client's nine flags; the containers flag is all seven positions.
struct InteropClientFlags {
    bool skin = false, chunk = false, ready = false, jade = false, gameplay = false, broken = false, drop = false,
         echo = false;
    std::array<bool, 7> containers{};
    bool allContainers() const
    {
        return std::all_of(containers.begin(), containers.end(), [](bool b) { return b; });
    }
    // Leaves out echo, because the done line is sent only once this is true and the echo is that
    // very line coming back.
    bool complete() const { return allContainers() && skin && chunk && ready && jade && gameplay && broken && drop; }
};

// The interop client's player name, the same in every build that plays this exchange.
constexpr const char* kInteropClientName = "InteropClient";

// A chat line of the interop client, as the host forms it: the whole line.
bool interopClientSaid(const std::string& line, const std::string& text)
{
    // "INTEROP-HELLO" is expected as "<InteropClient> INTEROP-HELLO". The whole line has to match,
    // so the text inside a longer line does not count.
    std::string said = "<";
    said += kInteropClientName;
    said += "> ";
    said += text;
    return line == said;
}

void clientDrainAnswers(net::Client& client, InteropClientFlags& f, const PlayerSkin& defaultSkin)
{
    for (const net::PlayerSkinData& s : client.drainSkins())
        if (s.owner == 0 && s.hash == defaultSkin.hash() && samePixels(s, defaultSkin))
            f.skin = true;
    for (const ChunkPos& p : client.drainPristineChunks())
        if (p.x == 0 && p.z == 0)
            f.chunk = true;
    for (const net::ContainerState& s : client.drainContainerStates()) {
        if (s.dimension != kInteropJade || s.pos.y != 79 || s.pos.z != 1 || s.pos.x < 3 || s.pos.x > 9)
            continue;
        // At x 9 the count must be 8, which sets containers[6]. The range check above keeps the
        // index within 0 to 6.
        if (s.slots[0].id == items::Rubber && s.slots[0].count == s.pos.x - 1)
            f.containers[static_cast<size_t>(s.pos.x - 3)] = true;
    }
    for (const net::GameplayResult& r : client.drainGameplayResults())
        if (r.kind == kInteropDropItem && r.success != 0)
            f.gameplay = true;
    for (const net::EditRecord& e : client.drainEdits())
        if (e.dimension == kInteropJade && glm::ivec3(e.x, e.y, e.z) == kInteropBroken && e.block == 0)
            f.broken = true;
    for (const ItemStack& s : client.drainStackGrants())
        if (s.id == items::Rubber && s.count == 3)
            f.drop = true;
    for (const std::string& line : client.drainChatLines()) {
        if (interopClientSaid(line, "INTEROP-CLIENT-DONE"))
            f.echo = true;
        else if (line == "INTEROP-HOST-READY")
            f.ready = true;
    }
}

} // namespace

// Returns 0 on success, 2 when the port cannot be opened and 3 on timeout.
int runNetInteropHost(uint16_t port)
{
    const PlayerSkin defaultSkin = PlayerSkin::makeDefault();
    const PlayerSkin marked = interopMarkedSkin();
    net::Host host;
    host.setLocalProfile("InteropHost", "", "");
    host.setLocalSkin(interopSkinRecord(defaultSkin));
    if (!host.startDirect("127.0.0.1", port, kInteropSeed)) {
        std::fprintf(stderr, "NET_INTEROP_HOST_FAIL bind %u\n", static_cast<unsigned>(port));
        return 2;
    }
    InteropHostFlags f;
    // Captures f by reference, so the callback may only run while this function is active.
    host.onChat = [&f](uint8_t, const std::string& line) {
        if (interopClientSaid(line, "INTEROP-HELLO"))
            f.hello = true;
        else if (interopClientSaid(line, "INTEROP-CLIENT-DONE"))
            f.done = true;
    };
    net::CataclysmSnapshot snapshot;
    snapshot.sourceDimension = kInteropOverworld;
    snapshot.hostPosition = {0.5f, 80.0f, 0.5f};
    const net::PlayerState hostState = interopPlayerState({0.5f, 80.0f, 0.5f}, defaultSkin);

    const InteropClock clock;
    double t = clock.now();
    double doneAt = -1.0;
    bool readySent = false;
    while (t <= kInteropTimeout) {
        host.setCataclysmSnapshot(snapshot);
        host.update(t, hostState);
        hostAnswerRequests(host, snapshot, f, marked);
        // The client needs this line before it can be complete, so done cannot be part of the
        // condition without both sides waiting for each other.
        if (f.hello && f.skin && f.jade && f.container && f.gameplay && f.broken && !readySent) {
            host.broadcastChatLine("INTEROP-HOST-READY");
            readySent = true;
        }
        if (f.done && doneAt < 0.0)
            doneAt = t;
        // Keeps updating for half a second after the first done line so that its echo can still
        // reach the client. With done at 3.0 the host stops on the first pass after 3.5; done at
        // 19.5 or later ends in the timeout instead.
        if (doneAt >= 0.0 && t - doneAt > 0.5) {
            host.stop();
            std::printf("NET_INTEROP_HOST_OK port=%u\n", static_cast<unsigned>(port));
            return 0;
        }
        interopPause();
        t = clock.now();
    }
    std::fprintf(stderr, "NET_INTEROP_HOST_FAIL timeout hello=%d skin=%d jade=%d container=%d gameplay=%d break=%d done=%d\n",
                 f.hello, f.skin, f.jade, f.container, f.gameplay, f.broken, f.done);
    host.stop();
    return 3;
}

// A null hostText means the local machine. Returns 0 on success, 2 when connect refuses, 3 on
// timeout and 4 when the connection fails during the loop.
int runNetInteropClient(const char* hostText, uint16_t port)
{
    const PlayerSkin defaultSkin = PlayerSkin::makeDefault();
    const PlayerSkin marked = interopMarkedSkin();
    const std::string host = hostText != nullptr ? hostText : "127.0.0.1";
    net::Client client;
    client.setLocalSkin(interopSkinRecord(marked));
    if (!client.connect(host, port, kInteropClientName)) {
        std::fprintf(stderr, "NET_INTEROP_CLIENT_FAIL connect %s:%u\n", host.c_str(), static_cast<unsigned>(port));
        return 2;
    }
    const net::PlayerState clientState = interopPlayerState({2.5f, 80.0f, 0.5f}, marked);
    InteropClientFlags f;
    bool helloSent = false, actionsSent = false, doneSent = false;
    double lastChunkAsk = -1.0;

    const InteropClock clock;
    double t = clock.now();
    while (t <= kInteropTimeout) {
        client.update(t, clientState);
        if (client.phase() == net::ConnectionPhase::Failed) {
            std::fprintf(stderr, "NET_INTEROP_CLIENT_FAIL %s\n", client.failureReason().c_str());
            return 4;
        }
        if (!helloSent && client.connected() && client.worldEpoch() != 0) {
            const bool chat = client.sendChat("INTEROP-HELLO");
            const bool travel = client.requestWorldTravel(kInteropJade, false);
            // If either send fails, both are tried again on the next pass.
            helloSent = chat && travel;
        }
        const bool inJade = client.hostDimensionFresh(t) && client.sourceDimension() == kInteropJade;
        // Asks again every quarter second until chunk 0,0 arrives; the -1.0 start lets the first
        // request go out at once.
        if (!f.chunk && inJade && (lastChunkAsk < 0.0 || t - lastChunkAsk >= 0.25)) {
            client.requestChunks({ChunkPos{0, 0}});
            lastChunkAsk = t;
        }
        clientDrainAnswers(client, f, defaultSkin);
        if (inJade && client.worldSyncReady()) {
            const std::vector<uint8_t> blob = client.takeWorldSyncBlob();
            // Size and every byte must match. The flag is assigned, not just raised, so each blob
            // taken in jade decides it anew.
            f.jade = blob.size() == kInteropBlobBytes &&
                     std::all_of(blob.begin(), blob.end(), [](uint8_t b) { return b == 0xA5; });
        }
        // Waits for the jade blob, because the host ignores these actions when they name another
        // dimension.
        if (f.jade && !actionsSent) {
            const bool container = client.updateContainer(kInteropContainer, interopSlots(2), false);
            const bool gameplay =
                client.requestGameplay(net::GameplayActionKind::DropItem, 0, 0, ItemStack(items::Rubber, 2),
                                       {10.5f, 80.0f, 10.5f}, {0.5f, 1.0f, 0.0f}, 45.0f);
            client.requestEdit(kInteropBroken.x, kInteropBroken.y, kInteropBroken.z, 0, 0, items::IronPickaxe, 0);
            actionsSent = container && gameplay;
        }
        if (f.complete() && !doneSent)
            doneSent = client.sendChat("INTEROP-CLIENT-DONE");
        if (doneSent && f.echo) {
            client.disconnect();
            std::printf("NET_INTEROP_CLIENT_OK host=%s port=%u\n", host.c_str(), static_cast<unsigned>(port));
            return 0;
        }
        interopPause();
        t = clock.now();
    }
    std::fprintf(stderr,
                 "NET_INTEROP_CLIENT_FAIL timeout skin=%d chunk=%d ready=%d jade=%d containers=%d gameplay=%d break=%d "
                 "drop=%d echo=%d phase=%s\n",
                 f.skin, f.chunk, f.ready, f.jade, f.allContainers(), f.gameplay, f.broken, f.drop, f.echo,
                 net::connectionPhaseName(client.phase()));
    client.disconnect();
    return 3;
}

} // namespace tevak2
