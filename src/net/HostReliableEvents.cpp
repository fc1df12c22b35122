// One-time events for one client (hurt, loot, grants, cage and feed results,
// admin actions), each in a numbered envelope resent until acknowledged.

#include "net/Host.h"

#include "block/ItemIds.h"
#include "entity/ActiveEffect.h"
#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <algorithm>

namespace tevak2::net {

namespace {

constexpr size_t kEnvelopeHeader = 6;
constexpr double kEnvelopeResend = 0.2;
constexpr int32_t kMostAdminGiven = 6400; // the most a guest's game adds for one give

// Ids of grants and admin actions start at 1 and skip 0 on wrap-around.
uint32_t takeEventId(uint32_t& counter)
{
    uint32_t id = counter++;
    if (id == 0) {
        id = 1;
        counter = 2;
    }
    return id;
}

} // namespace

bool ReliableEvents::enqueue(const std::vector<uint8_t>& payload)
{
    if (queue.size() >= kCapacity || kEnvelopeHeader + payload.size() > kSafePayload)
        return false;
    const uint32_t seq = nextSeq;
    nextSeq = seq + 1 == 0 ? 1 : seq + 1;
    ByteWriter w = gamePacket(packet::ReliableEnvelope);
    w.u32(seq);
    w.data.insert(w.data.end(), payload.begin(), payload.end());
    queue.push_back(Entry{seq, std::move(w.data), -1.0});
    return true;
}

void ReliableEvents::acknowledge(uint32_t seq)
{
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].seq == seq && queue[i].lastSent >= 0.0) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(i + 1));
            return;
        }
    }
}

void Host::queueEvent(Conn& c, const std::vector<uint8_t>& payload)
{
    if (c.events.enqueue(payload))
        return;
    c.events.overflowed = true;
    logWarn("net: reliable event queue overflow for client %u", c.playerId);
}

void ReliableEvents::forEachDue(double now, const std::function<void(const std::vector<uint8_t>&)>& send)
{
    const size_t n = std::min(queue.size(), kWindow);
    for (size_t i = 0; i < n; ++i) {
        Entry& e = queue[i];
        if (e.lastSent >= 0.0 && now - e.lastSent < kEnvelopeResend)
            continue;
        send(e.packet);
        e.lastSent = now;
    }
}

void Host::pumpReliableEvents(Conn& c, double now)
{
    c.events.forEachDue(now, [&](const std::vector<uint8_t>& packet) { sendPacket(c.route, packet.data(), packet.size()); });
}

size_t Host::pendingEvents(uint8_t client) const
{
    const Conn* c = connForPlayer(client);
    return c != nullptr ? c->events.pendingCount() : 0;
}

void Host::sendHurt(uint8_t client, float damage, const glm::vec3& from, uint8_t sourceKind)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr || c->transitionCountdown != 0)
        return;
    // Its game throws it back from the source: the rise that takes is the host's doing.
    if (damage != 0.0f)
        pushMove(c->moves, c->state.pos, lastUpdateTime_);
    ByteWriter w = gamePacket(packet::Hurt);
    w.u32(c->worldEpoch);
    w.u8(c->dimension);
    w.f32(damage);
    writeVec3(w, from);
    w.u8(sourceKind);
    queueEvent(*c, w.data);
}

void Host::sendLoot(uint8_t player, uint16_t item, uint16_t count, int32_t value)
{
    Conn* c = connForPlayer(player);
    if (c == nullptr)
        return;
    countGiven(*c, item, count);
    c->givenItems.insert(item);
    ByteWriter w = gamePacket(packet::Loot);
    w.u16(item);
    w.u16(count);
    w.i32(value);
    queueEvent(*c, w.data);
}

void Host::sendRefund(uint8_t player, uint16_t item, uint16_t count)
{
    Conn* c = connForPlayer(player);
    if (c == nullptr || item == 0xFFFF || count == 0)
        return;
    ByteWriter w = gamePacket(packet::Loot);
    w.u16(item);
    w.u16(count);
    w.i32(0);
    queueEvent(*c, w.data);
}

void Host::sendRefund(uint8_t player, const ItemStack& stack)
{
    Conn* c = connForPlayer(player);
    if (c == nullptr || stack.count <= 0 || stack.id == 0xFFFF)
        return;
    ByteWriter w = gamePacket(packet::StackGrant);
    w.u32(takeEventId(c->grantCounter));
    writeItemStack(w, stack);
    queueEvent(*c, w.data);
}

void Host::sendKill(uint8_t player, int32_t experience, uint8_t killed)
{
    Conn* c = connForPlayer(player);
    if (c == nullptr)
        return;
    ByteWriter w = gamePacket(packet::Loot);
    w.u16(0xFFFF);
    w.u16(0);
    w.i32(experience);
    w.u8(killed);
    queueEvent(*c, w.data);
}

void Host::sendExperience(uint8_t player, int32_t experience)
{
    Conn* c = connForPlayer(player);
    if (c == nullptr || experience <= 0)
        return;
    ByteWriter w = gamePacket(packet::Loot);
    w.u16(0xFFFF);
    w.u16(1);
    w.i32(experience);
    queueEvent(*c, w.data);
}

void Host::sendStackGrant(uint8_t player, const ItemStack& stack)
{
    Conn* c = connForPlayer(player);
    if (c == nullptr || stack.count <= 0 || stack.id == 0xFFFF)
        return;
    countGiven(*c, stack.id, stack.count);
    if (stack.id == items::AnimalCage)
        for (int32_t i = 0; i < stack.count && i < 64; ++i)
            cagedGiven(*c, stack.caged);
    ByteWriter w = gamePacket(packet::StackGrant);
    w.u32(takeEventId(c->grantCounter));
    writeItemStack(w, stack);
    queueEvent(*c, w.data);
}

void Host::sendCageCapture(uint8_t client, bool ok, const CagedAnimalData& animal)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    // The guest's game fills an empty cage: so does its pack.
    if (ok) {
        countGiven(*c, items::EmptyAnimalCage, -1);
        countGiven(*c, items::AnimalCage, 1);
        cagedGiven(*c, animal);
    }
    ByteWriter w = gamePacket(packet::CageCaptureResult);
    w.u8(ok ? 1 : 0);
    if (ok)
        writeCagedAnimal(w, animal);
    queueEvent(*c, w.data);
}

void Host::sendCageReleaseResult(uint8_t client, bool ok, const CagedAnimalData& released)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    // The released animal's cage is an empty one again, in the guest's game and its pack.
    if (ok) {
        countGiven(*c, items::AnimalCage, -1);
        countGiven(*c, items::EmptyAnimalCage, 1);
        cagedLeft(*c, released);
    }
    ByteWriter w = gamePacket(packet::CageReleaseResult);
    w.u8(ok ? 1 : 0);
    queueEvent(*c, w.data);
}

void Host::sendAnimalFeedResult(uint8_t client, uint8_t result)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    // What the guest's game spends and gets for the answer leaves and joins its pack.
    if (result == 1 || result == 2)
        countGiven(*c, items::AnimalFeed, -1);
    if (result == 4 || result == 5)
        countGiven(*c, items::Berry, -1);
    if (result == 5)
        countGiven(*c, items::Kith73Balloon, 1);
    ByteWriter w = gamePacket(packet::AnimalFeedResult);
    w.u8(result);
    queueEvent(*c, w.data);
}

void Host::sendAdminAction(uint8_t client, const AdminAction& action)
{
    Conn* c = connForPlayer(client);
    if (c != nullptr)
        sendAdminPacket(*c, action);
}

void Host::sendAdminPacket(Conn& c, const AdminAction& action)
{
    // A host command's mode change is the guest's mode from now on.
    if (action.kind == static_cast<uint8_t>(AdminActionKind::GameMode) && action.value >= 0 && action.value < 10) {
        c.grantedMode = static_cast<uint8_t>(action.value);
        c.state.gameMode = c.grantedMode;
    }
    // As many as the guest's game adds for a give; a clear empties it of all.
    if (action.kind == static_cast<uint8_t>(AdminActionKind::Give) && action.value >= 0 && action.value < 0xFFFF) {
        c.givenItems.insert(static_cast<uint16_t>(action.value));
        countGiven(c, static_cast<uint16_t>(action.value), std::clamp(action.aux, 1, kMostAdminGiven));
    }
    if (action.kind == static_cast<uint8_t>(AdminActionKind::Clear)) {
        c.givenCounts.clear();
        c.owedCounts.clear();
        c.cagedGiven.clear();
    }
    // The robbery puts the whole count aside, as the guest's game puts its bag;
    // the return gives both back.
    if (action.kind == static_cast<uint8_t>(AdminActionKind::StoryConfiscate)) {
        Conn::StoryKeeping& kept = c.storyKept;
        // The return's count caps what it adds; this only keeps the sum in a u32.
        for (const auto& [item, count] : c.givenCounts)
            kept.counts[item] = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{kept.counts[item]} + count, 1u << 30));
        kept.caged.insert(kept.caged.end(), c.cagedGiven.begin(), c.cagedGiven.end());
        kept.robbed = true;
        c.givenCounts.clear();
        c.owedCounts.clear();
        c.cagedGiven.clear();
    }
    if (action.kind == static_cast<uint8_t>(AdminActionKind::StoryRestore))
        giveBackStoryBag(c);
    // A levitation the host gives holds the guest up as long as its guest's game keeps it.
    if (action.kind == static_cast<uint8_t>(AdminActionKind::Effect) &&
        action.value == static_cast<int32_t>(EffectType::Levitation))
        c.moves.levitationUntil =
            std::max(c.moves.levitationUntil, lastUpdateTime_ + static_cast<double>(std::clamp(action.param, 1, 100000)));
    ByteWriter w = gamePacket(packet::AdminAction);
    w.u32(takeEventId(c.adminCounter)); // the action's id, whatever the caller's record held
    w.u8(action.kind);
    w.u32(static_cast<uint32_t>(action.value));
    w.u32(static_cast<uint32_t>(action.aux));
    w.u32(static_cast<uint32_t>(action.param));
    queueEvent(c, w.data);
}

} // namespace tevak2::net
