#pragma once

// The host's answer to guests' gameplay requests: each gets exactly one result.
// A request is refused unless its sender is where it claims to be and every
// check of its kind passes; kinds whose game side is not built yet are refused.

#include <glm/vec3.hpp>

#include <cstddef>

#include <cstdint>
#include <functional>

namespace tevak2 {

struct Session;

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
    std::function<uint32_t(uint8_t type, const glm::vec3& pos, float yaw)> spawnMob;
    // Sets a block, relights it and records it for the other players.
    std::function<void(const glm::ivec3&, uint16_t block, uint8_t state)> setBlock;
    // One stack granted to the sender.
    std::function<void(uint16_t item, uint16_t count)> grant;
};

net::GameplayResult answerGameplayRequest(const net::GameplayRequest& r, const GameplaySender& sender,
                                          const GameplayWorld& world);

// Every queued request of this pass (part of the host step).
void handleGameplayRequests(Session& s);

} // namespace tevak2
