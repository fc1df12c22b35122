#pragma once

// The six-shard gate's progression record, its offerings with their receipts,
// the encounter steps, its files and a client's escrow of a paid offering.

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

struct ByteReader;
struct ByteWriter;

namespace ArkProgression {
// The gate's frame, seal, passage and sockets: no unforced edit may touch
// them. The world applies the same test (isArkGateBlock) on its own.
bool protectedBlock(BlockId id);

// A landmark location.
struct Site {
    bool valid = false;
    glm::ivec3 pos{0};
    bool operator==(const Site&) const = default;
};
// Whether a valid site at p is one the saved records accept back.
bool siteStorable(const glm::ivec3& p);
// The decision on one offering; Pending is never stored.
enum class Deposit : uint8_t { Pending = 0, Accepted = 1, Rejected = 2 };
struct Receipt {
    uint64_t transaction = 0; // never 0
    uint8_t socket = 0;
    Deposit result = Deposit::Rejected;
    bool operator==(const Receipt&) const = default;
};
inline constexpr size_t kMaxReceipts = 4096;

// One world's gate progression; world 0: none.
struct State {
    uint64_t world = 0;
    uint32_t revision = 0; // raised by every change
    Site gateway;          // the gate in the overworld
    Site forge;            // the forge ruins in the Inferno
    Site arkReturn;        // the return gate in the Ark, where travellers arrive
    uint8_t deposited = 0; // bit i: socket i holds its shard
    uint8_t localPaid = 0; // bit i: socket i's shard was paid here
    uint8_t encounter = 0; // an Encounter
    bool busAwarded = false;
    bool gatewayBuilt = false;
    bool forgeBuilt = false;
    std::vector<Receipt> receipts; // one per offering id, in decision order
    bool operator==(const State&) const = default;
};

// The final fight: not running, running, won (final).
enum class Encounter : uint8_t { Ready = 0, Active = 1, Complete = 2 };

bool valid(const State& s);
// A random non-zero id from the system's secure source; 0 only when that
// source cannot be read.
uint64_t newId();
// The shard's socket, -1 for any other item.
int shardIndex(uint16_t item);
Deposit receipt(const State& s, uint64_t transaction, int socket);
// Decides an offering once for ever; a repeat gets the same answer.
Deposit deposit(State& s, uint64_t transaction, int socket, bool eligible, bool local);
bool beginEncounter(State& s);
bool resetEncounter(State& s, bool occupied);
bool finishEncounter(State& s);

// All six shards are in.
inline bool unlocked(const State& s) { return (s.deposited & 63) == 63; }
// Where travellers through the open passage arrive at a site.
inline glm::vec3 arrival(const Site& site)
{
    return {static_cast<float>(site.pos.x) + 0.5f, static_cast<float>(site.pos.y) + 1.0f,
            static_cast<float>(site.pos.z) + 4.5f};
}
// The landmark the compass points to next.
enum class Target : uint8_t { None = 0, Gate = 1, Raid = 2, Forge = 3, Return = 4 };
// Where the game points the player next.
struct Guidance {
    Target target = Target::None;
    uint8_t route = 0;      // 0 or 1
    uint8_t discovered = 0; // bit t: target t may be tracked
    Site infernoReturn;
    Site raid;
    bool operator==(const Guidance&) const = default;
};
// A client's durable record of an offering it paid for before the host answered.
struct Escrow {
    uint64_t world = 0;
    uint64_t transaction = 0;
    uint8_t socket = 0;
    Deposit result = Deposit::Pending;
    bool active = false;
    bool walletValid = false;
    std::array<uint32_t, 6> wallet{};
    Guidance guidance;
    bool operator==(const Escrow&) const = default;
};
bool saveEscrow(const std::string& path, const Escrow& e);
bool loadEscrow(const std::string& path, Escrow& e);
bool reserve(Escrow& e, uint64_t world, uint64_t transaction, int socket,
                    const std::array<uint32_t, 6>& wallet, const Guidance& guidance);
bool reconcile(Escrow& e, uint64_t world, uint64_t transaction, int socket, Deposit result,
                      const std::array<uint32_t, 6>& wallet);
// One block of a landmark template; later placements of a cell win.
struct Placement {
    glm::ivec3 pos{0};
    BlockId block = BlockId::Air;
    uint8_t state = 0;
};
// The cursor of a resumable ring search: ring 0 is the start cell.
struct SiteSearch {
    int ring = 0;
    int offset = 0;
};
// Accepts a candidate column (x, z) and fills in the site's anchor.
using SitePredicate = std::function<bool(glm::ivec2, glm::ivec3&)>;

// The gate at a site, its sockets filled by the mask; empty at an invalid site.
std::vector<Placement> gateway(const Site& site, uint8_t deposited, bool open);
// The forge ruins at a site; empty at an invalid site.
std::vector<Placement> forge(const Site& site);
glm::ivec3 socketPosition(const Site& site, int n);
// The socket whose block that is, -1 when none or the site is not valid.
int socketAt(const Site& site, const glm::ivec3& block);
// The encounter's reward: due when the encounter is won and either its
// reward flag or the level's reward bit is clear; the copy with the reward
// flag set and the revision raised.
bool rewardDue(const State&, bool levelRewardBit);
State withReward(const State& s);
// Within radius blocks of the point one above a valid site's anchor.
bool nearGate(const Site& site, const glm::vec3& p, float radius);
// Inside the final arena of the Ark dimension.
bool inArena(const glm::vec3& p);
// Searches rings of 32-block cells outward from start; resumable with the
// same cursor, at most budget candidates per call.
Site findSite(glm::ivec2 start, SiteSearch& cursor, int lastRing, int budget,
                     const SitePredicate& accept);
Site findSite(glm::ivec2 start, int firstRing, int lastRing, const SitePredicate& accept);
// A shard's name by socket.
const char* shardName(int);
const char* targetName(Target);
// The compass line towards a target: its site's dimension and cell, then the
// player's dimension and position. Empty while the site is not known.
std::string compassLine(Target, int32_t targetDim, const glm::ivec3&, int32_t playerDim, const glm::vec3&);

void write(ByteWriter&, const State&, bool withReceipts);
bool read(ByteReader&, State&, bool withReceipts);
void writeGuidance(ByteWriter&, const Guidance&);
bool readGuidance(ByteReader&, Guidance&);
bool load(const std::string& path, State&);
bool save(const std::string& path, const State&);
// Upgrades a State right after loading; achievements is the world's low word.
bool migrate(State&, uint64_t achievements, bool bossInArk);

// The six shard items in deposit-bit order, one per socket.
inline constexpr int kSockets = 6;
const ItemId* shards();
} // namespace ArkProgression

} // namespace tevak2
