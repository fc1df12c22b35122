// What the host answers and pushes besides the world: events about the local
// player, results of its requests, and the shared state of containers,
// pollution, the story town and the gate.

#include "net/Client.h"
#include "net/GamePackets.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cmath>

namespace tevak2::net {

namespace {

// A repeat is recognised only while its id is among the last 64 taken; once 64 newer ids have
// followed, the same id would count as new again.
constexpr size_t kRememberedIds = 64;
constexpr uint8_t kMaxContainerStates = 7;
constexpr uint8_t kMaxPollutionStates = 64;
// Four bytes of version, one of dimension, four each for chunk x and z and two of points make 15;
// a change to the record has to change this too.
constexpr size_t kPollutionRecordBytes = 15;
// Version 4, answered 4, dimension 1 and three coordinates of 4 make 21; the slots that follow are
// not counted here.
constexpr size_t kContainerHeadBytes = 21;
constexpr uint16_t kMaxPollutionPoints = 3000;
constexpr size_t kMaxQueuedReceipts = 32;

// The queue keeps the arrival order that decides which id is forgotten; the set answers lookups.
void rememberId(std::deque<uint32_t>& ids, std::unordered_set<uint32_t>& known, uint32_t id)
{
    // Callers look the id up in the set first. A second entry for the same id would break the
    // pairing, because dropping the older one would erase it from the set while the queue still
    // held the newer.
    ids.push_back(id);
    known.insert(id);
    while (ids.size() > kRememberedIds) {
        known.erase(ids.front());
        ids.pop_front();
    }
}

uint64_t stateKey(int32_t x, int32_t z, uint8_t dim)
{
    // The casts to uint32_t keep the sign of a negative coordinate from spreading over the higher
    // bits. For x 1, z 2 and dimension 3 the key is 0x0300000010000002.
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 28) ^ (static_cast<uint64_t>(dim) << 56) ^
           static_cast<uint32_t>(z);
}

// Whether a version is the first or newer than the one held; stores it when so.
bool takeVersion(std::unordered_map<uint64_t, uint32_t>& held, uint64_t key, uint32_t version)
{
    auto [it, fresh] = held.try_emplace(key, version);
    if (fresh)
        return true;
    // The signed difference lets versions wrap: with 0xFFFFFFFF held, version 1 is 2 ahead and is
    // taken. An equal version gives 0 and is refused, so a repeated packet changes nothing.
    if (static_cast<int32_t>(version - it->second) < 1)
        return false;
    it->second = version;
    return true;
}

} // namespace

// Chooses the reader by packet type; a type without a case is ignored. Most readers take the
// fields first and queue or store only after the checks, so a refused packet leaves the client's
// state as it was.
void Client::handleResult(uint8_t type, ByteReader& r)
{
    switch (type) {
    case packet::Hurt: handleHurt(r); break;
    case packet::Loot: {
        LootGrant l;
        l.item = r.u16();
        l.count = r.u16();
        l.xp = r.i32();
        // The extra byte is read only for a grant with item 0xFFFF and count 0, and only if it is
        // there; otherwise killed keeps its default.
        if (l.item == 0xFFFF && l.count == 0 && r.remaining() >= 1)
            l.killed = r.u8();
        loot_.push_back(l);
        break;
    }
    case packet::CageCaptureResult: handleCageCapture(r); break;
    case packet::CageReleaseResult: cageReleases_.push_back(r.u8() != 0); break;
    case packet::AnimalFeedResult:
        if (const uint8_t result = r.u8(); result <= 5)
            feedResults_.push_back(result);
        break;
    case packet::VehicleResult: handleVehicleResult(r); break;
    case packet::AdminAction: handleAdminAction(r); break;
    case packet::GameplayResult: handleGameplayResult(r); break;
    case packet::StackGrant: handleStackGrant(r); break;
    case packet::ContainerStates: handleContainerStates(r); break;
    case packet::PollutionStates: handlePollutionStates(r); break;
    case packet::DodivuvState: handleDodivuvState(r); break;
    case packet::ArkState: handleArkState(r); break;
    case packet::ArkDepositReceipt: handleArkReceipt(r); break;
    default: break;
    }
}

void Client::handleHurt(ByteReader& r)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    HurtEvent h;
    h.damage = r.f32();
    h.from = readVec3(r);
    h.kind = r.u8();
    // The finite test has to be there beside the range test, since infinity would pass the
    // comparison with zero. The event must also fit the epoch and dimension that worldBound
    // accepts.
    if (worldBound(epoch, dim) && std::isfinite(h.damage) && h.damage >= 0.0f && cataclysmPositionValid(h.from))
        hurts_.push_back(h);
}

void Client::handleCageCapture(ByteReader& r)
{
    CageCaptureGrant c;
    c.success = r.u8() != 0;
    // Only a success carries an animal. A failure is queued without one, while a success whose
    // animal can't be read is dropped whole.
    if (c.success && !readCagedAnimal(r, c.animal))
        return;
    cageCaptures_.push_back(c);
}

void Client::handleVehicleResult(ByteReader& r)
{
    VehicleResult v;
    v.seq = r.u32();
    v.action = r.u8();
    const uint8_t success = r.u8();
    v.vehicleId = r.u32();
    const uint8_t placed = r.u8();
    if (v.seq == 0 || v.action > 3 || success > 1 || placed > 1)
        return;
    v.success = success != 0;
    v.arg = placed != 0;
    // The slot is not in the answer but in the request that was kept, so it has to be copied
    // before that request is erased below.
    for (const PendingVehicleRequest& p : pendingVehicles_)
        if (p.requestId == v.seq)
            v.slot = p.param;
    const size_t before = pendingVehicles_.size();
    std::erase_if(pendingVehicles_, [&v](const PendingVehicleRequest& p) { return p.requestId == v.seq; });
    // A smaller list proves that the answer belonged to an open request. A second copy of the same
    // answer finds nothing to erase and is not queued.
    if (pendingVehicles_.size() != before)
        vehicleResults_.push_back(v);
}

void Client::handleAdminAction(ByteReader& r)
{
    AdminAction a;
    a.id = r.u32();
    a.kind = r.u8();
    a.value = r.i32();
    a.aux = r.i32();
    // The host writes its third value as a whole number, like the two before it.
    a.param = r.i32();
    if (a.id == 0 || a.kind > static_cast<uint8_t>(AdminActionKind::StoryRestore) || adminIdSet_.count(a.id) != 0)
        return;
    // The id is remembered only after the checks, so a malformed action does not use it up and
    // block a later good one.
    rememberId(adminIds_, adminIdSet_, a.id);
    adminActions_.push_back(a);
}

void Client::handleGameplayResult(ByteReader& r)
{
    GameplayResult g;
    g.seq = r.u32();
    g.kind = r.u8();
    g.success = r.u8();
    g.consumeItem = r.u16();
    g.consumeCount = r.u16();
    g.entityNetId = r.u32();
    if (g.seq == 0 || g.kind > static_cast<uint8_t>(GameplayActionKind::LiquidParcel) || g.success > 1)
        return;
    const auto asked = std::find_if(pendingGameplay_.begin(), pendingGameplay_.end(),
                                    [&g](const PendingGameplayRequest& p) { return p.requestId == g.seq; });
    if (asked == pendingGameplay_.end())
        return;
    // Copied before the erase, which makes the iterator invalid. The host's answer does not say
    // whether the stack held a caged animal; only the kept request does.
    g.consumeAnimal = asked->stack.caged;
    std::erase_if(pendingGameplay_, [&g](const PendingGameplayRequest& p) { return p.requestId == g.seq; });
    gameplayResults_.push_back(g);
}

void Client::handleStackGrant(ByteReader& r)
{
    const uint32_t id = r.u32();
    ItemStack stack;
    // The order matters: the stack is read before its fields are tested, and the leftover bytes
    // are counted after that. A grant that fails here is not remembered, so a good copy under the
    // same id can still be taken.
    if (id == 0 || !readItemStack(r, stack) || stack.count < 1 || stack.id == 0xFFFF || r.remaining() != 0 ||
        grantIdSet_.count(id) != 0)
        return;
    rememberId(grantIds_, grantIdSet_, id);
    stackGrants_.push_back(stack);
}

void Client::handleContainerStates(ByteReader& r)
{
    const uint8_t count = r.u8();
    if (count < 1 || count > kMaxContainerStates)
        return;
    // Every record is decoded into this list before one is applied, so a bad record late in the
    // packet can't leave the earlier ones half applied.
    std::vector<ContainerState> read;
    // Stops early when the next head no longer fits; the size test after the loop then refuses the
    // whole packet.
    while (read.size() < count && r.remaining() >= kContainerHeadBytes) {
        ContainerState c;
        c.version = r.u32();
        c.answered = r.u32();
        c.dimension = r.u8();
        c.pos.x = r.i32();
        c.pos.y = r.i32();
        c.pos.z = r.i32();
        if (c.version == 0 || c.dimension > 14 || c.dimension != cataclysm_.sourceDimension)
            return;
        for (ItemStack& s : c.slots)
            if (!readItemStack(r, s))
                return;
        read.push_back(c);
    }
    if (read.size() != count || r.remaining() != 0)
        return;
    for (ContainerState& c : read) {
        const uint64_t key = stateKey(c.pos.x, c.pos.z, c.dimension) ^ (static_cast<uint64_t>(static_cast<uint32_t>(c.pos.y)) << 48);
        if (!takeVersion(containerVersions_, key, c.version))
            continue;
        // A state still waiting for the same place is replaced, so the queue holds just the newest
        // one per position. The version map is separate from the queue and still refuses older
        // states after the queue is emptied.
        std::erase_if(containerStates_,
                      [&c](const ContainerState& q) { return q.dimension == c.dimension && q.pos == c.pos; });
        containerStates_.push_back(std::move(c));
    }
}

void Client::handlePollutionStates(ByteReader& r)
{
    const uint8_t count = r.u8();
    // The size includes the count byte itself, so it must exceed the records alone: two records
    // take 30 bytes, and a size of 30 is refused. This is only a lower bound; leftover bytes are
    // caught after the loop.
    if (count < 1 || count > kMaxPollutionStates || kPollutionRecordBytes * count >= r.size)
        return;
    std::vector<PollutionState> read;
    for (uint8_t i = 0; i < count; ++i) {
        PollutionState p;
        p.version = r.u32();
        p.dim = r.u8();
        p.chunk.x = r.i32();
        p.chunk.z = r.i32();
        p.points = r.u16();
        if (p.version == 0 || p.points > kMaxPollutionPoints || p.dim > 14 || p.dim != cataclysm_.sourceDimension)
            return;
        read.push_back(p);
    }
    if (r.remaining() != 0)
        return;
    for (const PollutionState& p : read) {
        if (!takeVersion(pollutionVersions_, stateKey(p.chunk.x, p.chunk.z, p.dim), p.version))
            continue;
        std::erase_if(pollutionStates_,
                      [&p](const PollutionState& q) { return q.dim == p.dim && q.chunk == p.chunk; });
        pollutionStates_.push_back(p);
    }
}

void Client::handleDodivuvState(ByteReader& r)
{
    DodivuvState d;
    d.enabled = r.u8() != 0;
    d.stage = static_cast<DodivuvStage>(r.u8());
    d.ruins = r.u8();
    d.recovered = r.u8() != 0;
    d.revision = r.u32();
    // The first valid state is taken whatever its revision. Later an equal revision is accepted
    // and only a lower one refused, in a plain comparison that does not wrap.
    if (!Dodivuv::valid(d) || (hasDodivuv_ && d.revision < dodivuv_.revision))
        return;
    dodivuv_ = d;
    hasDodivuv_ = true;
}

void Client::handleArkState(ByteReader& r)
{
    ArkProgression::State s;
    if (!ArkProgression::read(r, s, false))
        return;
    // Revisions are compared only within one world; a state of another world replaces the held one
    // even with a lower number.
    if (s.world == arkState_.world && s.revision < arkState_.revision)
        return;
    arkState_ = std::move(s);
}

void Client::handleArkReceipt(ByteReader& r)
{
    ArkDepositReceipt a;
    a.world = r.u64();
    a.transaction = r.u64();
    a.socket = r.u8();
    a.result = r.u8();
    // A receipt counts only for the world of the state now held, so that state has to arrive
    // first. With 32 waiting, new receipts are dropped and the older ones stay.
    if (a.world == arkState_.world && a.socket <= 5 && a.result <= 2 && arkReceipts_.size() < kMaxQueuedReceipts)
        arkReceipts_.push_back(a);
}

std::vector<ArkDepositReceipt> Client::drainArkReceipts()
{
    std::vector<ArkDepositReceipt> out;
    // The swap empties the member and hands its contents over, so each receipt is given out once
    // and the queue has room again.
    out.swap(arkReceipts_);
    return out;
}

} // namespace tevak2::net
