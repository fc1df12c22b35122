#pragma once

// The multiplayer session as the world pass reads it. Declared with no effect
// until the multiplayer session lands: no host, no client, no remote players;
// nothing starts or connects.

#include "entity/Entity.h"
#include "net/InterpBuffer.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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

// The options of a session registered at a relay.
struct RelaySessionOptions {
    std::string serverName = "Tevak 2 Server";
    std::string password;
    bool isPublic = false;
    bool pvp = false;
    uint8_t maxPlayers = 32;
};

class Host {
public:
    // Start a direct session on a UDP port, or register one at a relay; false when
    // it cannot start.
    bool start(uint16_t port, uint32_t seed) { return false; }
    bool startRelay(const std::string& relayHost, uint16_t relayPort, uint32_t seed, const RelaySessionOptions& options)
    {
        return false;
    }
    // The host's transport is up and its relay session registered and live.
    bool transportValid() const { return false; }
    bool relaySessionLive() const { return false; }
    size_t connectedRemotePlayers() const { return 0; }
    std::string sessionCode() const { return {}; }
    // Two players (0: the host's own) in one dimension and replication group.
    bool sameClientWorld(uint8_t a, uint8_t b) const { return false; }
    // Appends an edit to the log replicated to the clients in that dimension.
    void recordEdit(uint8_t dim, int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state) {}
    // The same for the clients of one dungeon run or pocket group; group 0 records nothing.
    void recordEditForDungeonGroup(uint32_t group, int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state,
                                   uint8_t dim)
    {
    }

    // The same for one client only, and loot granted to one client.
    void recordEditForClient(uint8_t player, uint8_t dim, int32_t x, int32_t y, int32_t z, uint16_t block,
                             uint8_t state)
    {
    }
    void sendLoot(uint8_t player, uint16_t item, uint16_t count, int32_t value) {}

    std::vector<RemotePlayer> players;
};

class Client {
public:
    bool connect(const std::string& address, uint16_t port, const std::string& playerName) { return false; }
    bool connectInvite(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                       const std::string& password, const std::string& playerName, const std::string& relayText)
    {
        return false;
    }

    // Queues an edit request for the host, who answers with the authoritative result.
    void requestEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state, uint16_t heldItem,
                     uint8_t gameMode)
    {
    }
    std::vector<RemotePlayer> players;
    std::vector<Entity> entities; // the host's entities of the client's dimension
    uint8_t localId = 0;
};

} // namespace tevak2::net
