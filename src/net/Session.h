#pragma once

// The multiplayer session as the world pass reads it. Declared with no effect
// until the multiplayer session lands: no host, no client, no remote players.

#include "entity/Entity.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2::net {

struct RemotePlayer {
    uint8_t id = 0;
    uint8_t dim = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    float speed = 0.0f;
    uint8_t flags = 0; // bit 0 on ground, bit 1 burning, bit 3 equipment
    uint16_t heldItem = 0xFFFF;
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

class Host {
public:
    std::vector<RemotePlayer> players;
};

class Client {
public:
    std::vector<RemotePlayer> players;
    std::vector<Entity> entities; // the host's entities of the client's dimension
    uint8_t localId = 0;
};

class InterpBuffer {
public:
    // False, leaving the outputs alone, without samples for that id.
    bool sample(uint8_t id, double time, glm::vec3& pos, float& yaw) const { return false; }
};

} // namespace tevak2::net
