// Guests' vehicle requests and driving input, their container updates, and the
// container and pollution states the game publishes, paged to each client.

#include "net/Host.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>
#include <cmath>

namespace tevak2::net {

namespace {

constexpr size_t kQueuedVehicleLimit = 64;
constexpr size_t kQueuedContainerLimit = 64;
constexpr size_t kPendingContainerLimit = 64;
constexpr size_t kPendingPollutionLimit = 256;
constexpr size_t kMaxPollutionStatesPerPacket = 64;
// Revision 4, dimension 1, two coordinates of 4 each and points 2. Must change along with the
// fields sendPollutionPage writes.
constexpr size_t kPollutionEntryBytes = 15;
constexpr size_t kToldContainersKept = 32;
constexpr double kToldContainerSeconds = 5.0;
// Low enough that the clamped value fits the 16 bits it is sent in.
constexpr int32_t kPollutionPointsCap = 3000;

// Revisions run 1, 2, ..., 0xFFFFFFFF, 1, 2, ... and are never 0.
uint32_t takeExchangeRevision(uint32_t& counter)
{
    // The counter holds the next number, with 0 and 1 both meaning a start. From 0 this gives 1
    // and stores 2; from 0xFFFFFFFF it gives that number, the counter wraps to 0, and the next
    // call gives 1 again.
    const uint32_t r = counter >= 2 ? counter : 1;
    counter = counter == 0 ? 2 : counter + 1;
    return r;
}

// Keeps the number of sends within 1 to 3: 0 becomes 1 and 9 becomes 3.
uint8_t exchangeSends(uint8_t sends)
{
    return sends == 0 ? 1 : std::min<uint8_t>(sends, 3);
}

// The zero holds the place of the entry count, which the page senders overwrite at data[2]. That
// index relies on gamePacket writing two bytes first.
ByteWriter beginExchangePage(uint8_t type)
{
    ByteWriter w = gamePacket(type);
    w.u8(0);
    return w;
}

// What a guest was shown of a container, kept a few seconds: the newest state
// of each container stays whatever its age.
void rememberTold(std::deque<Host::Conn::ToldContainer>& told, const Host::Conn::PendingContainer& p, double now)
{
    // Searched from the back, so the first match is the newest state of this container.
    for (auto it = told.rbegin(); it != told.rend(); ++it)
        if (it->dim == p.dim && it->pos == p.pos) {
            // A repeat of the same content renews its time instead of adding a copy.
            if (it->slots == p.slots) {
                it->at = now;
                return;
            }
            // Older states are not compared: contents going from A to B and back to A must be kept
            // as three states in order.
            break;
        }
    told.push_back({now, p.dim, p.pos, p.slots});
    std::deque<Host::Conn::ToldContainer> kept;
    for (size_t i = 0; i < told.size(); ++i) {
        bool superseded = false;
        for (size_t j = i + 1; j < told.size() && !superseded; ++j)
            superseded = told[j].dim == told[i].dim && told[j].pos == told[i].pos;
        // A state that a later one replaced is kept for 5 seconds, because a guest may still act
        // on what it saw before the newer one arrived.
        if (!superseded || now - told[i].at <= kToldContainerSeconds)
            kept.push_back(told[i]);
    }
    // Applied last and from the front, so past 32 entries the oldest goes first, whichever
    // container it belongs to.
    while (kept.size() > kToldContainersKept)
        kept.pop_front();
    told = std::move(kept);
}

} // namespace

// Gives the contents this player was shown within the last seconds, oldest first. If there were
// none, the newest older state stands in alone: told at 1 and 4, with now at 10 and a window of 3,
// the one from 4 is returned. An unknown player or a container never shown gives an empty list.
std::vector<Host::ContainerTold> Host::containerStatesTold(uint8_t player, uint8_t dim, const glm::ivec3& pos,
                                                          double now, double within) const
{
    std::vector<ContainerTold> out;
    const Conn* c = connForPlayer(player);
    if (c == nullptr)
        return out;
    const Conn::ToldContainer* newest = nullptr;
    for (const Conn::ToldContainer& t : c->toldContainers) {
        if (t.dim != dim || t.pos != pos)
            continue;
        if (now - t.at <= within)
            out.push_back({t.at, t.slots});
        newest = &t;
    }
    if (newest != nullptr && now - newest->at > within)
        out.push_back({newest->at, newest->slots});
    return out;
}

void Host::readVehicleControls(Conn& c, ByteReader& r)
{
    // One id, two floats and a button byte make 13 bytes. A shorter packet leaves the previous
    // input in force.
    if (r.remaining() < 13)
        return;
    InVehicleControl v;
    v.clientId = c.playerId;
    v.vehicleId = r.u32();
    const float throttle = r.f32();
    const float steer = r.f32();
    v.buttons = r.u8() & 7;
    // Checked before clamping, since std::clamp passes a NaN through. The input is reset rather
    // than kept, so a vehicle does not go on with the old steering during a transition.
    if (!std::isfinite(steer) || !std::isfinite(throttle) || c.transitionCountdown != 0) {
        v = InVehicleControl{};
        v.clientId = c.playerId;
    } else {
        v.steer = std::clamp(steer, -1.0f, 1.0f);
        v.throttle = std::clamp(throttle, -1.0f, 1.0f);
    }
    c.vehicleControl = v;
}

// Sequence numbers make repeats harmless: a request is queued once, and a repeat is answered from
// the stored result. Each request must therefore carry a higher number than the last one taken.
void Host::handleVehicleRequest(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    InVehicleAction a;
    a.clientId = c.playerId;
    a.dimension = r.u8();
    a.seq = r.u32();
    a.action = r.u8();
    a.vehicleId = r.u32();
    a.pos = readVec3(r);
    a.yaw = r.f32();
    a.arg = r.u8();
    c.lastHeard = now;
    if (a.seq == 0)
        return;
    if (a.action > 3 || !cataclysmPositionValid(a.pos) || !std::isfinite(a.yaw)) {
        // Answered, so the guest's game stops waiting on it.
        noteRefusedIntent(c, "vehicle request", a.action > 3 ? "of an action no vehicle takes" : "at no place", now);
        // The number is not recorded as taken, so a valid request may still use it.
        VehicleResult refused;
        refused.seq = a.seq;
        refused.action = a.action;
        sendVehicleResult(c.playerId, refused);
        return;
    }
    if (a.seq == c.lastVehicleSeq) {
        // If the stored result has another number the game has not answered yet, and the repeat is
        // dropped in silence.
        if (c.lastVehicleResult.seq == a.seq)
            sendVehicleResult(c.playerId, c.lastVehicleResult);
        return;
    }
    // A full queue drops the request before its number is recorded, so the guest's repeat can
    // still be taken once there is room.
    if (a.seq < c.lastVehicleSeq || vehicleActions_.size() >= kQueuedVehicleLimit)
        return;
    c.lastVehicleSeq = a.seq;
    // Clears the earlier answer so that a repeat arriving before the new one is not given an old
    // result.
    c.lastVehicleResult = VehicleResult{};
    // Checked after the number is recorded, so a repeat of a request for another world gets the
    // stored refusal.
    if (c.transitionCountdown != 0 || epoch != c.worldEpoch || a.dimension != c.dimension) {
        VehicleResult refused;
        refused.seq = a.seq;
        refused.action = a.action;
        sendVehicleResult(c.playerId, refused);
        return;
    }
    vehicleActions_.push_back(a);
}

std::vector<InVehicleAction> Host::drainVehicleActions()
{
    return std::exchange(vehicleActions_, {});
}

// A snapshot with one entry per connection, driving or not. The inputs are not cleared, so the
// last one repeats until a new packet replaces it. Client and dimension come from the connection,
// as the stored input may predate a change of world.
std::vector<InVehicleControl> Host::vehicleControls() const
{
    std::vector<InVehicleControl> out;
    out.reserve(conns_.size());
    for (const auto& [key, c] : conns_) {
        InVehicleControl v = c.vehicleControl;
        v.clientId = c.playerId;
        v.dimension = c.dimension;
        out.push_back(v);
    }
    return out;
}

void Host::sendVehicleResult(uint8_t client, const VehicleResult& result)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    // Stored before sending, so handleVehicleRequest can repeat the answer if this packet is lost.
    c->lastVehicleResult = result;
    ByteWriter w = gamePacket(packet::VehicleResult);
    w.u32(result.seq);
    w.u8(result.action);
    w.u8(result.success ? 1 : 0);
    w.u32(result.vehicleId);
    w.u8(result.arg ? 1 : 0);
    sendPacket(c->route, w.data.data(), w.data.size());
}

void Host::handleContainerUpdate(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t seq = r.u32();
    ContainerUpdate u;
    u.pos.x = r.i32();
    u.pos.y = r.i32();
    u.pos.z = r.i32();
    c.lastHeard = now;
    // A change made on a screen of the world the guest was just moved out of,
    // sent before it heard of the move, is judged for that world.
    const bool here = c.transitionCountdown == 0 && epoch == c.worldEpoch && dim == c.dimension;
    const bool left = !here && (epoch != c.worldEpoch || dim != c.dimension) && leftWorldStamp(c, epoch, dim, now);
    // Numbers must rise, so a repeated or overtaken update is dropped.
    if ((!here && !left) || seq == 0 || seq <= c.lastContainerSeq || u.pos.y < 0 || u.pos.y > 255)
        return;
    // Reach is the game's to judge: it answers and logs an update out of it.
    for (ItemStack& s : u.slots)
        if (!readItemStack(r, s))
            return;
    // The flag byte is optional: without it this is a plain change. If present it must be one of
    // the two known values and the last byte, or the whole update is dropped.
    if (r.remaining() >= 1) {
        const uint8_t flag = r.u8();
        if ((flag != kContainerOpening && flag != kContainerClosing) || r.remaining() != 0)
            return;
        u.readOnly = flag == kContainerOpening;
        u.closing = flag == kContainerClosing;
    }
    // Recorded once the whole packet has been read, so a malformed one does not use up its number.
    c.lastContainerSeq = seq;
    u.client = c.playerId;
    u.seq = seq;
    u.dim = left ? c.leftDimension : c.dimension;
    containerUpdates_.push_back(u);
    // Past 64 waiting updates the oldest gives way, unlike the vehicle queue, which turns the
    // newest away.
    if (containerUpdates_.size() > kQueuedContainerLimit)
        containerUpdates_.erase(containerUpdates_.begin());
}

// The number only rises. Each broadcast copies it into the pending state, so this must be called
// before broadcastContainerState for that state to tell the guest its update was judged.
void Host::answerContainerUpdate(uint8_t player, uint32_t seq)
{
    if (Conn* c = connForPlayer(player); c != nullptr && seq > c->containerSeqAnswered)
        c->containerSeqAnswered = seq;
}

std::vector<ContainerUpdate> Host::drainContainerUpdates()
{
    return std::exchange(containerUpdates_, {});
}

void Host::broadcastContainerState(uint8_t dim, const glm::ivec3& pos, const std::array<ItemStack, 27>& stacks,
                                   uint8_t sends, uint32_t group)
{
    // Taken once for all clients, so they see the same number for the same state. It is used up
    // even if no client matches.
    const uint32_t revision = takeExchangeRevision(containerRevision_);
    // In these two dimensions the same position exists once per group, so the state goes to
    // members of that group alone, and group 0 reaches nobody.
    const bool instanced = dim == 10 || dim == 13;
    for (auto& [key, c] : conns_) {
        if (c.dimension != dim || (instanced && (group == 0 || c.dungeonGroup != group)))
            continue;
        // An older state still waiting is replaced along with its remaining sends, so a guest is
        // not sent outdated contents after newer ones.
        std::erase_if(c.pendingContainers,
                      [&](const Conn::PendingContainer& p) { return p.dim == dim && p.pos == pos; });
        Conn::PendingContainer p;
        p.sequence = revision;
        p.answered = c.containerSeqAnswered;
        p.dim = dim;
        p.pos = pos;
        p.slots = stacks;
        p.sendsLeft = exchangeSends(sends);
        c.pendingContainers.push_back(p);
        while (c.pendingContainers.size() > kPendingContainerLimit)
            c.pendingContainers.pop_front();
    }
}

void Host::broadcastPollutionState(uint8_t dim, int32_t chunkX, int32_t chunkZ, int32_t points, uint8_t sends)
{
    const uint32_t revision = takeExchangeRevision(pollutionRevision_);
    // Clamped before narrowing: -5 becomes 0 and 5000 becomes 3000, where a bare cast would wrap
    // the negative.
    const uint16_t capped = static_cast<uint16_t>(std::clamp(points, 0, kPollutionPointsCap));
    for (auto& [key, c] : conns_) {
        if (c.dimension != dim)
            continue;
        std::erase_if(c.pendingPollution, [&](const Conn::PendingPollution& p) {
            return p.dim == dim && p.x == chunkX && p.z == chunkZ;
        });
        Conn::PendingPollution p;
        p.revision = revision;
        p.dim = dim;
        p.x = chunkX;
        p.z = chunkZ;
        p.points = capped;
        p.sendsLeft = exchangeSends(sends);
        c.pendingPollution.push_back(p);
        while (c.pendingPollution.size() > kPendingPollutionLimit)
            c.pendingPollution.pop_front();
    }
}

// Sends each pending container once per call, over as many packets as needed. A state with 3 sends
// goes out in three calls, so one lost packet is covered by the next.
void Host::sendContainerPages(Conn& c)
{
    ByteWriter page = beginExchangePage(packet::ContainerStates);
    uint8_t count = 0;
    auto finish = [&] {
        page.data[2] = count;
        sendPacket(c.route, page.data.data(), page.data.size());
        ++containerPacketCount_;
        page = beginExchangePage(packet::ContainerStates);
        count = 0;
    };
    for (Conn::PendingContainer& p : c.pendingContainers) {
        if (p.sendsLeft == 0)
            continue;
        ByteWriter entry;
        entry.u32(p.sequence);
        entry.u32(p.answered);
        entry.u8(p.dim);
        entry.i32(p.pos.x);
        entry.i32(p.pos.y);
        entry.i32(p.pos.z);
        for (const ItemStack& s : p.slots)
            writeItemStack(entry, s);
        // The 3 is the page's own header. An entry too big for a packet of its own could never go
        // out, so its sends are zeroed and the cleanup below removes it.
        if (entry.data.size() + 3 > kSafePayload) {
            p.sendsLeft = 0;
            continue;
        }
        // The full page is sent before the entry is added, so an entry is never split between
        // packets.
        if (count >= kMaxContainerStatesPerPacket ||
            (count > 0 && page.data.size() + entry.data.size() > kSafePayload))
            finish();
        page.data.insert(page.data.end(), entry.data.begin(), entry.data.end());
        ++count;
        --p.sendsLeft;
        // Noted on sending and not on broadcast, since a state replaced while it waited was never
        // shown to the guest.
        rememberTold(c.toldContainers, p, lastUpdateTime_);
    }
    if (count > 0)
        finish();
    std::erase_if(c.pendingContainers, [](const Conn::PendingContainer& p) { return p.sendsLeft == 0; });
}

// Sends at most one page per call, of up to 3 + 64 * 15 = 963 bytes. What does not fit keeps its
// sends and waits for the next call, so a large change is spread over several.
void Host::sendPollutionPage(Conn& c)
{
    ByteWriter page = beginExchangePage(packet::PollutionStates);
    uint8_t count = 0;
    for (Conn::PendingPollution& p : c.pendingPollution) {
        if (p.sendsLeft == 0)
            continue;
        if (count >= kMaxPollutionStatesPerPacket || page.data.size() + kPollutionEntryBytes > kSafePayload)
            break;
        page.u32(p.revision);
        page.u8(p.dim);
        page.i32(p.x);
        page.i32(p.z);
        page.u16(p.points);
        ++count;
        --p.sendsLeft;
    }
    if (count > 0) {
        page.data[2] = count;
        sendPacket(c.route, page.data.data(), page.data.size());
    }
    // Entries with sends left keep their place in front, so the oldest are finished first.
    std::erase_if(c.pendingPollution, [](const Conn::PendingPollution& p) { return p.sendsLeft == 0; });
}

} // namespace tevak2::net
