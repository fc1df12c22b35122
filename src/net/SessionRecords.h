#pragma once

// The records of a network session that the host and its guests both handle.

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tevak2::net {

struct RemotePlayer {
    uint8_t id = 0;
    uint8_t dim = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    float speed = 0.0f;
    uint8_t flags = 0; // bit 0 on ground, bit 1 burning, bit 3 equipment
    uint16_t heldItem = 0xFFFF;
    float health = 20.0f; // at 0 or below the player lies dead until it respawns
    std::array<uint8_t, 16> skin{};
    uint8_t model = 0;
    uint8_t gameMode = 0;
    uint8_t solAction = 0;
    std::array<float, 4> solParams{};
    glm::vec3 bodySize{1.0f};
    uint8_t jorvPortal = 0; // low two bits: 2 while the player's Jorv portal is open
    glm::vec3 jorvPortalCenter{0.0f};
    glm::vec3 jorvPortalNormal{0.0f, 0.0f, 1.0f};
    glm::vec3 jorvPortalUp{0.0f, 1.0f, 0.0f};
    float jorvPortalSize = 1.0f;
};

// One entry of the session's roster.
struct PlayerProfile {
    uint8_t id = 0;
    std::string name, pronouns, politics;
};

// The change a session command makes to a guest's player; the byte an admin
// action carries. A take (item a, count b) is the host's word that the guest's
// game holds what its pack never got: a change of the guest's the host refused.
// The story town's robbery takes the guest's whole bag into keeping, and its
// return hands it back; the host decides both for each guest.
enum class AdminActionKind : uint8_t {
    GameMode = 0,
    Kill = 1,
    Heal = 2,
    Clear = 3,
    Experience = 4,
    Effect = 5,
    Give = 6,
    Take = 7,
    StoryConfiscate = 8,
    StoryRestore = 9
};

// One replicated block edit, as the host keeps it and a guest receives it;
// target 0 is for every client of the dimension, group non-zero for one
// dungeon run or pocket group (both the host's alone).
struct EditRecord {
    uint32_t id = 0; // the host's sequence number for it, 1 up
    uint8_t dimension = 0;
    int32_t x = 0, y = 0, z = 0;
    uint16_t block = 0;
    uint8_t state = 0;
    uint8_t targetClient = 0;
    uint32_t group = 0;
};

// What the host sends a guest: a session command's change to the guest's player.
struct AdminAction {
    uint32_t id = 0;  // the host's number for it, never 0 once sent
    uint8_t kind = 0; // an AdminActionKind; a peer's byte may name none
    int32_t value = 0, aux = 0, param = 0;
};

// The gameplay kinds this layer names; the game's hooks for special blocks and
// held items send the values 3 to 15 between them.
enum class GameplayActionKind : uint8_t {
    Summon = 0,
    DropItem = 1,
    Ride = 2,
    Chisel = 16,
    WinterQuest = 17,
    SolGrab = 18,  // a creature (its id) or, with none, the block at the position, over the head
    SolThrow = 19, // what the sender holds goes off at the velocity; count 1 thrown, 0 wrenched loose
    // The dealership's one shotgun out of its display case, from where the
    // sender stands; a refusal's value is 1 once the case is empty.
    TakeShotgun = 20,
    // A craft the guest's game made: the recipe's index (target) and how many
    // times (the stack's count, its item the recipe's output). A refusal's
    // value carries both back, so the guest's game can undo it.
    Craft = 21,
    // A trade the guest's game made on the villager panel: the villager
    // (target), the panel's row (subject), the goods it took (the stack) and
    // how many of the price it paid (the yaw).
    // A refusal's value is the row, so the guest's game can undo it.
    Trade = 22,
    // A win at the Weed altar's cabinet: the altar's cell (position) and the
    // state its challenge was played from (subject). An answer's value is the
    // challenge won.
    AltarPrize = 23,
    // A World Cup won at a sealed Pipe Terminal, from where the sender stands.
    WorldCupWin = 24,
    // A catch at the fishing game: its grade (subject) where the line went in
    // (position). An answer's value is the item (low 16 bits), how many
    // (next 8) and the grade (top 8) the host handed.
    FishingCatch = 25,
    // The Jade shard, claimed without entering Jade.
    JadeHiatusShard = 26,
    // A use of a block that hands the sender items: the block's cell
    // (position) and the outcome (subject, a BlockGiftOutcome). What it hands
    // comes as the host's grant.
    BlockGift = 28,
    // The shore's gift after a journey through the Fractal, asked once the
    // sender has left it.
    ShoreGift = 29,
    // A job handed in: the village's bulletin board (subject 0, the board's
    // cell the position) or a Scatling trader (subject 1, where it stands),
    // the jobs done so far as the sender's game shows them (target) and the
    // goods it hands in (the stack). An answer's value is the job done.
    JobDone = 32,
    // A fusion at a shiny moon crystal (its cell the position): the lunar
    // pliers (subject 0) or the Lunar Trinity's Gift (subject 1).
    MoonFusion = 33,
    // A vessel filled at the cell (position): a glass bottle at the Liminal
    // Latte sea (subject 0), a bucket at water (1) or lava (2).
    FillVessel = 34,
    // The heist warning taken for a piece of the dealership or its stock
    // cabinet: the target (subject) and the block's cell (position).
    HeistLock = 36,
    // The test chambers' lift done: the chamber left (subject), from where the
    // sender stands; the host places the sender at the next chamber's start.
    ChamberLift = 37,
    // Out of the chambers' bounds: the host places the sender back at its
    // last safe spot (position).
    ChamberReturn = 38,
    // An Ultra punch's parry: the shot in flight (target) sent back along the
    // sender's look (velocity, a unit direction) from its eye (position).
    UltraParry = 39,
    // The liquid gun's bucket of water or lava (item) thrown as a parcel from
    // the sender's muzzle (position) along its look (velocity, a unit direction).
    LiquidParcel = 40,
};
// The outcomes of a block gift request.
enum class BlockGiftOutcome : uint8_t {
    CrucibleDevice = 0, // the Crucible pedestal's portal device
    YogaWeed = 1,       // the retro weed of a yoga-ball trip into the Weed world
};
// The village's standing and prosperity and its count of helped villagers, as
// the host's level keeps them.
struct VillageStanding {
    int32_t reputation = 0;
    uint16_t prosperity = 0;
    uint16_t helped = 0;
};
inline constexpr size_t kVillageStandingBytes = 8;

// The host's difficulty (0 peaceful to 4 nightmare) and whether the heist
// holds it at nightmare for good.
struct WorldDifficulty {
    uint8_t level = 2;
    bool locked = false;
    bool operator==(const WorldDifficulty&) const = default;
};
inline constexpr size_t kWorldDifficultyBytes = 2;

// A vehicle request's action; the game's controls and the dealership send 1 to 3.
enum class VehicleAction : uint8_t { Enter = 0 };

// A guest's gameplay action (spawn, drop, ride, pets, balls, crafts, trades, altar prizes, cups, catches,
// gifts, jobs, fusions, heists, chamber lifts, parries, ...), kind 0 to 39.
struct GameplayRequest {
    uint32_t seq = 0;
    uint8_t kind = 0;
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    uint8_t entityType = 0;
    uint32_t entityNetId = 0;
    ItemStack stack; // its animal too: a dropped cage keeps the one inside
    glm::vec3 pos{0.0f};
    glm::vec3 velocity{0.0f};
    float yaw = 0.0f;
};

// The host's one answer to a gameplay request; the client removes the consumed items on success.
struct GameplayResult {
    uint32_t seq = 0; // the request it answers
    uint8_t kind = 0;
    uint8_t success = 0;
    uint16_t consumeItem = 0xFFFF;
    uint16_t consumeCount = 0;
    uint32_t entityNetId = 0;
    // Not on the wire: the client's own request names the animal of the cage
    // it gave, so the answer takes that cage and no other.
    CagedAnimalData consumeAnimal;
};
// The host game's answer to a gate deposit; result is an ArkProgression::Deposit.
struct ArkDepositReceipt {
    uint64_t world = 0;
    uint64_t transaction = 0;
    uint8_t socket = 0;
    uint8_t result = 0;
};
struct VehicleResult {
    uint32_t seq = 0;
    uint8_t action = 0;
    uint8_t success = 0; // 1 or 0
    uint32_t vehicleId = 0;
    uint8_t arg = 0; // the action's result byte: a placed vehicle's 1
    // Not on the wire: the slot byte of the client's own request (a dealership
    // car's, with its paid bit).
    uint8_t slot = 0;
};

} // namespace tevak2::net
