/*
 * Decides how a gate State may change: offerings set socket bits, and the encounter moves between
 * Ready, Active and Complete. The functions keep no state of their own; the caller passes the
 * State in, and a change made in place raises its revision. deposit fills sockets, beginEncounter
 * needs all six filled, and finishEncounter needs a running fight. migrate belongs right after
 * loading, where it gives a new world its id and stops a fight that was saved midway.
 */
#include "game/progression/ArkProgression.h"

#include "block/ItemIds.h"

#include <cstdio>

namespace tevak2 {

namespace {

// Socket order, not item order.
constexpr std::array<ItemId, 6> sixfoldSocketShards = {items::ZuvovozShardOverworld, items::ZuvovozShardInferno,
                                                      items::ZuvovozShardSecond,    items::ZuvovozShardRevavAri,
                                                      items::ZuvovozShardJade,      items::VantoshShard};
// Index i names the shard at index i of the array above. Both follow the socket numbers stored as
// bits in State::deposited, so a reorder would change what saved masks mean.
constexpr const char* sixfoldSocketName[6] = {"Overworld", "Inferno", "The Second", "Revav Ari", "Jade", "Vantosh"};
constexpr const char* kArkTargetName[5] = {"", "SIXFOLD GATE", "UNDERWATER RAID", "FORGE RUINS", "RETURN WARP"};

// The six low bits: 1 + 2 + 4 + 8 + 16 + 32.
constexpr uint8_t kAllSockets = 63;
// Bit positions in the achievements word that migrate reads.
constexpr int kSixfoldAchievement = 29;
constexpr int kUltimateGoalAchievement = 30;
constexpr int kFinalHandAchievement = 34;

bool arkAchievementSet(uint64_t bits, int id)
{
    return ((bits >> id) & 1u) != 0;
}

} // namespace

bool ArkProgression::protectedBlock(BlockId id)
{
    return isArkGateBlock(id);
}

const ItemId* ArkProgression::shards()
{
    return sixfoldSocketShards.data();
}

const char* ArkProgression::shardName(int socket)
{
    return socket >= 0 && socket < 6 ? sixfoldSocketName[socket] : "Unknown";
}

const char* ArkProgression::targetName(Target t)
{
    // The enum value is the table index, so the table must keep the order of Target.
    const auto i = static_cast<size_t>(t);
    return i < 5 ? kArkTargetName[i] : "";
}

int ArkProgression::shardIndex(uint16_t item)
{
    for (size_t i = 0; i < sixfoldSocketShards.size(); ++i)
        if (sixfoldSocketShards[i] == item)
            return static_cast<int>(i);
    return -1;
}

// A paid bit needs its deposited bit: deposited 5 with localPaid 2 fails, since 2 & ~5 is 2. An
// encounter past Ready needs all six sockets, and the reward flag needs a won encounter.
bool ArkProgression::valid(const State& s)
{
    return s.world != 0 && s.deposited <= kAllSockets && s.localPaid <= kAllSockets &&
           (s.localPaid & ~s.deposited) == 0 && s.encounter <= 2 &&
           (!s.busAwarded || s.encounter == static_cast<uint8_t>(Encounter::Complete)) &&
           s.receipts.size() <= kMaxReceipts &&
           (s.encounter == static_cast<uint8_t>(Encounter::Ready) || s.deposited == kAllSockets);
}

uint64_t ArkProgression::newId()
{
    std::FILE* f = std::fopen("/dev/urandom", "rb");
    if (!f)
        return 0;
    uint32_t halves[2] = {0, 0};
    const size_t got = std::fread(halves, sizeof(uint32_t), 2, f);
    std::fclose(f);
    if (got != 2)
        return 0;
    // 0 means "no id" to the callers, so a drawn 0 becomes 1.
    const uint64_t id = (static_cast<uint64_t>(halves[0]) << 32) | halves[1];
    return id != 0 ? id : 1;
}

// Looks up an earlier decision without changing anything. Pending means the id has no receipt; a
// known id asked about with another socket is Rejected.
ArkProgression::Deposit ArkProgression::receipt(const State& s, uint64_t transaction, int socket)
{
    for (const Receipt& r : s.receipts)
        if (r.transaction == transaction)
            return r.socket == socket ? r.result : Deposit::Rejected;
    return Deposit::Pending;
}

ArkProgression::Deposit ArkProgression::deposit(State& s, uint64_t transaction, int socket, bool eligible, bool local)
{
    if (transaction == 0 || socket < 0 || socket > 5)
        return Deposit::Rejected;
    // Repeats are answered before the capacity test, so a full list still gives known ids their
    // stored result.
    for (const Receipt& r : s.receipts)
        if (r.transaction == transaction) {
            if (r.socket != socket)
                return Deposit::Rejected;
            if (r.result != Deposit::Pending)
                return r.result;
            break;
        }
    // Nothing is recorded or charged here, so the offering stays undecided.
    if (s.receipts.size() >= kMaxReceipts)
        return Deposit::Pending;
    const uint8_t bit = static_cast<uint8_t>(1u << socket);
    const bool accepted = eligible && (s.deposited & bit) == 0;
    const Deposit result = accepted ? Deposit::Accepted : Deposit::Rejected;
    // Refusals are stored too: an id once refused stays refused even if the player is eligible
    // later. With deposited 5, an eligible offering at socket 1 has bit 2 and leaves deposited at
    // 7.
    s.receipts.push_back({transaction, static_cast<uint8_t>(socket), result});
    if (accepted) {
        s.deposited |= bit;
        if (local)
            s.localPaid |= bit;
    }
    ++s.revision;
    return result;
}

bool ArkProgression::beginEncounter(State& s)
{
    if (s.deposited != kAllSockets || s.encounter != static_cast<uint8_t>(Encounter::Ready))
        return false;
    s.encounter = static_cast<uint8_t>(Encounter::Active);
    ++s.revision;
    return true;
}

// Puts a running fight back to Ready so it can begin again, with the shards still in place. A won
// encounter is not Active, so it cannot be reopened here.
bool ArkProgression::resetEncounter(State& s, bool occupied)
{
    if (s.encounter != static_cast<uint8_t>(Encounter::Active) || occupied)
        return false;
    s.encounter = static_cast<uint8_t>(Encounter::Ready);
    ++s.revision;
    return true;
}

bool ArkProgression::finishEncounter(State& s)
{
    if (s.encounter != static_cast<uint8_t>(Encounter::Active))
        return false;
    s.encounter = static_cast<uint8_t>(Encounter::Complete);
    ++s.revision;
    return true;
}

bool ArkProgression::rewardDue(const State& s, bool levelRewardBit)
{
    return s.encounter == static_cast<uint8_t>(Encounter::Complete) && (!s.busAwarded || !levelRewardBit);
}

// The copy passes valid only if s is already Complete.
ArkProgression::State ArkProgression::withReward(const State& s)
{
    State rewarded = s;
    rewarded.busAwarded = true;
    ++rewarded.revision;
    return rewarded;
}

// Returns true when s was changed and so needs saving.
bool ArkProgression::migrate(State& s, uint64_t achievements, bool bossInArk)
{
    if (s.world != 0) {
        // A running fight does not carry over a load; other states of a world with an id stay as
        // they are.
        if (s.encounter != static_cast<uint8_t>(Encounter::Active))
            return false;
        s.encounter = static_cast<uint8_t>(Encounter::Ready);
        ++s.revision;
        return true;
    }
    // Without an id the world keeps no progression; saving it then fails and
    // the gate stays paused rather than charging against a made-up id.
    const uint64_t id = newId();
    if (id == 0)
        return false;
    s.world = id;
    // Older progress is rebuilt from achievements: bit 29 alone fills the sockets and leaves the
    // encounter Ready, while bit 34 fills them and marks it Complete, with bit 30 then deciding
    // the reward flag.
    const bool finalHand = arkAchievementSet(achievements, kFinalHandAchievement);
    if (arkAchievementSet(achievements, kSixfoldAchievement) || finalHand || bossInArk)
        s.deposited = kAllSockets;
    if (finalHand) {
        s.encounter = static_cast<uint8_t>(Encounter::Complete);
        s.busAwarded = arkAchievementSet(achievements, kUltimateGoalAchievement);
    }
    if (s.encounter == static_cast<uint8_t>(Encounter::Active))
        s.encounter = static_cast<uint8_t>(Encounter::Ready);
    ++s.revision;
    return true;
}

} // namespace tevak2
