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

class ArkProgression {
public:
    // The gate's frame, seal, passage and sockets: no unforced edit may touch
    // them. The world applies the same test (isArkGateBlock) on its own.
    static bool protectedBlock(BlockId id);

    // A landmark location.
    struct Site {
        bool valid = false;
        glm::ivec3 pos{0};
        bool operator==(const Site&) const = default;
    };
    // Whether a valid site at p is one the saved records accept back.
    static bool siteStorable(const glm::ivec3& p);
    // The decision on one offering; Pending is never stored.
    enum class Deposit : uint8_t { Pending = 0, Accepted = 1, Rejected = 2 };
    struct Receipt {
        uint64_t transaction = 0; // never 0
        uint8_t socket = 0;
        Deposit result = Deposit::Rejected;
        bool operator==(const Receipt&) const = default;
    };
    static constexpr size_t kMaxReceipts = 4096;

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

    static bool valid(const State& s);
    // A random non-zero id from the system's secure source; 0 only when that
    // source cannot be read.
    static uint64_t newId();
    // The shard's socket, -1 for any other item.
    static int shardIndex(uint16_t item);
    static Deposit receipt(const State& s, uint64_t transaction, int socket);
    // Decides an offering once for ever; a repeat gets the same answer.
    static Deposit deposit(State& s, uint64_t transaction, int socket, bool eligible, bool local);
    static bool beginEncounter(State& s);
    static bool resetEncounter(State& s, bool occupied);
    static bool finishEncounter(State& s);

    // All six shards are in.
    static bool unlocked(const State& s) { return (s.deposited & 63) == 63; }
    // Where travellers through the open passage arrive at a site.
    static glm::vec3 arrival(const Site& site)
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
    static bool saveEscrow(const std::string& path, const Escrow& e);
    static bool loadEscrow(const std::string& path, Escrow& e);
    static bool reserve(Escrow& e, uint64_t world, uint64_t transaction, int socket,
                        const std::array<uint32_t, 6>& wallet, const Guidance& guidance);
    static bool reconcile(Escrow& e, uint64_t world, uint64_t transaction, int socket, Deposit result,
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
    static std::vector<Placement> gateway(const Site& site, uint8_t deposited, bool open);
    // The forge ruins at a site; empty at an invalid site.
    static std::vector<Placement> forge(const Site& site);
    static glm::ivec3 socketPosition(const Site& site, int n);
    // The socket whose block that is, -1 when none or the site is not valid.
    static int socketAt(const Site& site, const glm::ivec3& block);
    // The encounter's reward: due when the encounter is won and either its
    // reward flag or the level's reward bit is clear; the copy with the reward
    // flag set and the revision raised.
    static bool rewardDue(const State&, bool levelRewardBit);
    static State withReward(const State& s);
    // Within radius blocks of the point one above a valid site's anchor.
    static bool nearGate(const Site& site, const glm::vec3& p, float radius);
    // Inside the final arena of the Ark dimension.
    static bool inArena(const glm::vec3& p);
    // Searches rings of 32-block cells outward from start; resumable with the
    // same cursor, at most budget candidates per call.
    static Site findSite(glm::ivec2 start, SiteSearch& cursor, int lastRing, int budget,
                         const SitePredicate& accept);
    static Site findSite(glm::ivec2 start, int firstRing, int lastRing, const SitePredicate& accept);
    // A shard's name by socket.
    static const char* shardName(int);
    static const char* targetName(Target);
    // The compass line towards a target: its site's dimension and cell, then the
    // player's dimension and position. Empty while the site is not known.
    static std::string compassLine(Target, int32_t targetDim, const glm::ivec3&, int32_t playerDim, const glm::vec3&);

    static void write(ByteWriter&, const State&, bool withReceipts);
    static bool read(ByteReader&, State&, bool withReceipts);
    static void writeGuidance(ByteWriter&, const Guidance&);
    static bool readGuidance(ByteReader&, Guidance&);
    static bool load(const std::string& path, State&);
    static bool save(const std::string& path, const State&);
    // Upgrades a State right after loading; achievements is the world's low word.
    static bool migrate(State&, uint64_t achievements, bool bossInArk);

    // The six shard items in deposit-bit order.
    static std::array<ItemId, 6> shards();
};

} // namespace tevak2
