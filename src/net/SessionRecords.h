#pragma once

// The records of a network session that the host and its guests both handle.

#include "block/CagedAnimalData.h"

#include <glm/vec3.hpp>

#include <array>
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
// action carries.
enum class AdminActionKind : uint8_t { GameMode = 0, Kill = 1, Heal = 2, Clear = 3, Experience = 4, Effect = 5, Give = 6 };

// What the host sends a guest: a session command's change to the guest's player.
struct AdminAction {
    uint8_t kind = 0; // an AdminActionKind; a peer's byte may name none
    int32_t a = 0, b = 0, c = 0;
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
};
// A vehicle request's action; the game's controls and the dealership send 1 to 3.
enum class VehicleAction : uint8_t { Enter = 0 };

// A guest's gameplay action (spawn, drop, ride, pets, balls, crafts, ...), kind 0 to 21.
struct GameplayRequest {
    uint32_t id = 0;
    uint8_t kind = 0;
    uint8_t client = 0;
    uint8_t dim = 0;
    uint8_t entityType = 0;
    uint32_t entityNetId = 0;
    uint16_t item = 0xFFFF;
    int32_t count = 0;
    CagedAnimalData caged; // the stack's animal: a dropped cage keeps the one inside
    glm::vec3 pos{0.0f};
    glm::vec3 velocity{0.0f};
    float yaw = 0.0f;
};

// The host's one answer to a gameplay request; the client removes the consumed items on success.
struct GameplayResult {
    uint32_t id = 0;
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
    uint32_t requestId = 0;
    uint8_t action = 0;
    bool ok = false;
    uint32_t vehicle = 0;
    bool placed = false;
};

} // namespace tevak2::net
