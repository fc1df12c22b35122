#pragma once

// The host's answer to a guest's gameplay request: the sender's replicated
// state and what the request's dimension offers, checked before anything
// changes. Nothing a guest sends is trusted. Main thread only.

#include "block/CagedAnimalData.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace tevak2 {

class EntityManager;
struct RemoteRide;

namespace net {
struct GameplayRequest;
struct GameplayResult;
} // namespace net

// The sender's replicated state in the request's dimension.
struct GameplaySender {
    bool present = false;
    glm::vec3 pos{0.0f};
    uint16_t heldItem = 0xFFFF;
    uint8_t gameMode = 0; // 10 and above count as 2
};

// What checking and carrying a request out needs of the host's world (the
// request's dimension). A hook left empty refuses what needs it.
struct GameplayWorld {
    uint8_t dim = 0;
    bool privateSession = false; // a request without an item spawns freely
    std::function<void(const net::GameplayRequest&)> spawnDrop;
    std::function<uint16_t(const glm::ivec3&)> blockAt; // block id
    std::function<uint8_t(const glm::ivec3&)> stateAt;
    std::function<bool(const glm::ivec3&)> solidAt;
    std::function<size_t()> entityCount;
    // Spawns a mob facing the yaw; its network id.
    // variant < 0: the type's own.
    std::function<uint32_t(uint8_t type, const glm::vec3& pos, float yaw, int32_t variant)> spawnMob;
    // Sets a block, relights it and records it for the other players.
    std::function<void(const glm::ivec3&, uint16_t block, uint8_t state)> setBlock;
    // One stack granted to the sender.
    std::function<void(uint16_t item, uint16_t count)> grant;
    // Throws a parcel of the fluid (water 16 units, lava 4) from pos at vel; false when the fluid refuses it.
    std::function<bool(uint16_t fluid, const glm::vec3& pos, const glm::vec3& vel)> launchParcel;

    // The request's dimension's entities; the kinds that name an entity are
    // refused without them.
    EntityManager* entities = nullptr;
    // Who rides what among the remote players (mount and dismount).
    std::map<uint8_t, RemoteRide>* rides = nullptr;
    // The story's objective (revision, choice, sender position); its answer.
    std::function<bool(uint32_t revision, uint8_t choice, const glm::vec3& at)> advanceStory;
    // The six-shard gate's encounter for the sender; whether it started.
    std::function<bool(uint8_t client)> startGateEncounter;
    // One chisel stroke (cell, sub-cell corner, resolution, the block added or
    // 0xFFFF to carve); whether it changed anything, and the blocks it gave back.
    struct ChiselOutcome {
        bool ok = false;
        uint16_t consumedBlock = 0xFFFF;
        std::vector<uint16_t> yields;
    };
    std::function<ChiselOutcome(const glm::ivec3& cell, const glm::ivec3& sub, int resolution, uint16_t add)> chisel;
    // A stroke that adds into a cell holding no carving is a placement: null
    // when the added sub-cells stand against a face the sender could aim at
    // and in no body, else why not.
    std::function<const char*(const glm::ivec3& cell, const glm::ivec3& sub, int resolution)> chiselFillRefusal;
    // The dealership's one shotgun out of its display case for the sender
    // standing at its feet: no refusal when it is the sender's now.
    struct ShotgunTake {
        const char* refusal = nullptr;
        bool caseEmpty = false; // the gun is gone from its case already
    };
    std::function<ShotgunTake(const glm::vec3& feet)> takeShotgun;
    // The winter quest: the stop at the target (Winter's or the lost pet's
    // position, else the used block's cell), with the pet of that stop (its
    // network id, 0 for none); the new stage, plus 0x100 when the stop brought
    // the quest home, or -1 when the quest did not take the stop.
    std::function<int(uint8_t stop, const glm::vec3& target, uint32_t pet)> winterStop;
    // The Sol modes' grab: the sender takes the creature of that network id,
    // or lifts the block out of the cell, over its head; whether it now holds
    // it. Its release: the creature or block it holds goes off at the velocity
    // (thrown, or wrenched loose); whether it held one.
    std::function<bool(uint32_t netId)> solGrab;
    std::function<bool(const glm::ivec3& cell)> solLift;
    std::function<bool(uint32_t netId, const glm::vec3& velocity, bool thrown)> solRelease;
    // Inside a dungeon run: a maze floor column where a mob may be placed.
    std::function<bool(int x, int z)> runMobCell;
    // Whether the sender could hold the item (a Survival player could, or the
    // host gave it); unset: what the tables say a Survival player could.
    std::function<bool(uint16_t item)> couldHold;
    // How many of the item the sender's pack holds by the host's count; unset:
    // no bound (a world of the host's own player).
    std::function<uint32_t(uint16_t item)> packCount;
    // Whether the animal in a cage is one the sender holds by the host's
    // records; unset: any.
    std::function<bool(const CagedAnimalData& animal)> holdsCaged;
};

// An answer to the request, not yet a success: its id and kind.
net::GameplayResult answerTo(const net::GameplayRequest& r);
// The answer as it stands, refused for why, which goes where whyOut points
// when the caller asked for it.
net::GameplayResult refusedWith(net::GameplayResult out, const char* why, const char** whyOut);

// why, when given, names the reason of a refusal the host's judgement made
// (null for a request its world simply did not allow).
net::GameplayResult answerGameplayRequest(const net::GameplayRequest& r, const GameplaySender& sender,
                                          const GameplayWorld& world, const char** why = nullptr);

} // namespace tevak2
