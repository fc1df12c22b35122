// Clients' gameplay requests with their cached results, and gate deposits
// with their receipts.

#include "net/Host.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2::net {

namespace {

// Takes in two kinds of client packet, checks them against the host's own record of the
// connection, and queues what passes for the game to drain. Gameplay requests are numbered per
// client: the newest number and the last result stay on the connection, so a repeat is answered
// from there instead of being run again. Gate offerings are queued with a verdict in their valid
// flag, and their receipts go out without being stored. The drain methods empty the queues, and
// the send methods carry the game's answers back.
constexpr uint8_t kMaxGameplayKind = static_cast<uint8_t>(GameplayActionKind::LiquidParcel);
constexpr size_t kMaxQueuedGameplay = 64;
constexpr size_t kMaxQueuedDeposits = 128;
constexpr float kMaxThrowSpeed = 100.0f;
constexpr uint8_t kGateSockets = 6;

} // namespace

void Host::handleGameplayRequest(Conn& c, ByteReader& r, double now)
{
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint32_t seq = r.u32();
    const uint8_t kind = r.u8();
    const uint8_t entityType = r.u8();
    const uint32_t entity = r.u32();
    ItemStack stack;
    const bool stackRead = readItemStack(r, stack);
    // After a stack that fails to read, the position of the later fields is unknown, so they take
    // zeros instead of being read.
    const glm::vec3 pos = stackRead ? readVec3(r) : glm::vec3(0.0f);
    const glm::vec3 velocity = stackRead ? readVec3(r) : glm::vec3(0.0f);
    const float yaw = stackRead ? r.f32() : 0.0f;
    // Heard once its stack reads, whatever its numbers say after that.
    if (stackRead)
        c.lastHeard = now;
    if (seq == 0)
        return;
    // The first failing test names the reason. The speed test is a negated <=, so a NaN length is
    // refused too, since comparisons with NaN are false.
    const char* malformed = !stackRead                       ? "an item stack that does not read"
                            : kind > kMaxGameplayKind        ? "of a kind the host does not know"
                            : !cataclysmPositionValid(pos)   ? "at a place outside the world"
                            : !cataclysmPositionValid(velocity) || !std::isfinite(yaw) ||
                                    !(glm::length(velocity) <= kMaxThrowSpeed)
                                ? "at a speed or heading no hand gives"
                                : nullptr;
    if (malformed != nullptr) {
        // Answered, so the guest's game stops asking and keeps what it held.
        noteRefusedIntent(c, "gameplay request", malformed, now);
        GameplayResult refused;
        refused.seq = seq;
        refused.kind = kind;
        sendGameplayResult(c.playerId, refused);
        return;
    }
    if (seq == c.lastGameplaySeq) {
        // A repeat is answered only once sendGameplayResult has stored a result with this number.
        // Until then the request is still with the game, and the repeat is dropped without being
        // queued twice.
        if (c.lastGameplayResult.seq == seq)
            writeGameplayResult(c, c.lastGameplayResult);
        return;
    }
    // A full queue drops the request before its number is recorded, so the same request sent again
    // can still be taken. The 64 places are shared by all clients.
    if (seq < c.lastGameplaySeq || gameplayRequests_.size() >= kMaxQueuedGameplay)
        return;
    // Recorded before the world check, so that a request refused for a stale world is also
    // answered from the stored result when it is repeated.
    c.lastGameplaySeq = seq;
    c.lastGameplayResult = GameplayResult{};
    if (c.transitionCountdown != 0 || epoch != c.worldEpoch || dim != c.dimension) {
        GameplayResult refused;
        refused.seq = seq;
        refused.kind = kind;
        sendGameplayResult(c.playerId, refused);
        return;
    }
    GameplayRequest q;
    q.seq = seq;
    q.kind = kind;
    q.clientId = c.playerId;
    q.dimension = dim;
    q.entityType = entityType;
    q.entityNetId = entity;
    q.stack.id = stack.id;
    q.stack.count = stack.count;
    q.stack.caged = stack.caged;
    q.pos = pos;
    q.velocity = velocity;
    q.yaw = yaw;
    gameplayRequests_.push_back(q);
}

std::vector<GameplayRequest> Host::drainGameplayRequests()
{
    std::vector<GameplayRequest> out;
    // Swapping with an empty vector hands over the whole batch and leaves the queue empty, so no
    // request is drained twice.
    out.swap(gameplayRequests_);
    return out;
}

void Host::sendGameplayResult(uint8_t client, const GameplayResult& result)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    // Stored before it is written, for repeats. Those go straight to writeGameplayResult and so
    // skip countGiven below: the used items leave the count once, however often the result is
    // sent.
    c->lastGameplayResult = result;
    // What an accepted request uses up leaves the guest's pack by the host's word.
    if (result.success != 0 && result.consumeItem != 0xFFFF)
        countGiven(*c, result.consumeItem, -static_cast<int64_t>(result.consumeCount));
    writeGameplayResult(*c, result);
}

void Host::writeGameplayResult(const Conn& c, const GameplayResult& result)
{
    ByteWriter w = gamePacket(packet::GameplayResult);
    w.u32(result.seq);
    w.u8(result.kind);
    w.u8(result.success);
    w.u16(result.consumeItem);
    w.u16(result.consumeCount);
    w.u32(result.entityNetId);
    sendPacket(c.route, w.data.data(), w.data.size());
}

void Host::handleArkDeposit(Conn& c, ByteReader& r, double now)
{
    if (arkDeposits_.size() >= kMaxQueuedDeposits)
        return;
    const uint32_t epoch = r.u32();
    const uint8_t dim = r.u8();
    const uint64_t world = r.u64();
    const uint64_t transaction = r.u64();
    const uint8_t socket = r.u8();
    const uint8_t query = r.u8();
    const uint8_t low = r.u8();
    const uint8_t high = r.u8();
    // Low byte first: low 44 and high 1 give 44 + 256 * 1 = 300.
    const uint16_t item = static_cast<uint16_t>(low + 256 * high);
    // No receipt answers these: a receipt names a socket of this world's gate.
    if (query > 1 || socket >= kGateSockets || transaction == 0 || world != arkState.world) {
        noteRefusedIntent(c, "gate offering", world != arkState.world ? "for another world's gate" : "at no socket",
                          now);
        return;
    }
    ArkDepositRequest d;
    d.clientId = c.playerId;
    d.socket = socket;
    d.world = world;
    d.transaction = transaction;
    d.query = query != 0;
    // A failed test here still queues the offering, with valid false, so the game sees it and can
    // answer. Only dimension 0 passes, with the shard that belongs to this socket and a living
    // player.
    d.valid = c.transitionCountdown == 0 && epoch == c.worldEpoch && dim == c.dimension && c.dimension == 0 &&
              item == static_cast<uint16_t>(ArkProgression::shards()[socket]) && c.state.health > 0.0f;
    // Place and dimension come from the host's record of the player; the packet's dimension is
    // only compared.
    d.dimension = c.dimension;
    d.pos = c.state.pos;
    arkDeposits_.push_back(d);
    c.lastHeard = now;
}

std::vector<ArkDepositRequest> Host::drainArkDeposits()
{
    std::vector<ArkDepositRequest> out;
    out.swap(arkDeposits_);
    return out;
}

void Host::sendArkReceipt(uint8_t client, const ArkDepositReceipt& receipt)
{
    Conn* c = connForPlayer(client);
    if (c == nullptr)
        return;
    ByteWriter w = gamePacket(packet::ArkDepositReceipt);
    w.u64(receipt.world);
    w.u64(receipt.transaction);
    w.u8(receipt.socket);
    w.u8(receipt.result);
    sendPacket(c->route, w.data.data(), w.data.size());
}

} // namespace tevak2::net
