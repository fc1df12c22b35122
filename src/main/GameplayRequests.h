#pragma once

// The host's answer to guests' gameplay requests: each gets exactly one result.
// A request is refused unless its sender is where it claims to be and every
// check of its kind passes; kinds whose game side is not built yet are refused.

#include <glm/vec3.hpp>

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

// What carrying a request out needs of the host's world.
struct GameplayWorld {
    std::function<void(const net::GameplayRequest&)> spawnDrop;
};

net::GameplayResult answerGameplayRequest(const net::GameplayRequest& r, const GameplaySender& sender,
                                          const GameplayWorld& world);

// Every queued request of this pass (part of the host step).
void handleGameplayRequests(Session& s);

} // namespace tevak2
