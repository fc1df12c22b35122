#pragma once

// The multiplayer session as the world pass reads it. Declared with no effect
// until the multiplayer session lands: no host, no client, no remote players;
// nothing starts or connects.

#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "net/InterpBuffer.h"
#include "net/PlayerSkinData.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// A player's replicated state as the session exchanges it.
struct PlayerState {
    uint8_t id = 0;
    uint8_t dim = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    uint8_t flags = 0;
    uint16_t heldItem = 0xFFFF;
    float health = 20.0f;
    float hunger = 20.0f;
    uint8_t gameMode = 0;
};

// A guest's command line, with the dimension and world epoch it believed it was in.
struct CommandRequest {
    uint8_t client = 0;
    uint8_t dim = 0;
    uint32_t epoch = 0;
    std::string line;
};

// A guest's blow: kind 0 a mob, 1 a player, 2 a projectile removal.
struct AttackRequest {
    uint8_t client = 0;
    uint8_t dim = 0;
    uint8_t kind = 0;
    uint32_t target = 0;
    float damage = 0.0f;
    glm::vec3 hit{0.0f};
    bool critical = false;
};

// A guest's break, placement or block use, stamped with its sender on receipt.
struct ClientEdit {
    uint8_t dimension = 0;
    int32_t x = 0, y = 0, z = 0;
    uint16_t block = 0;
    uint8_t state = 0;
    uint16_t heldItem = 0xFFFF;
    uint8_t gameMode = 0;
    uint8_t clientId = 0;
};

// A guest's gameplay action (spawn, drop, ride, pets, balls, ...), kind 0 to 17.
struct GameplayRequest {
    uint32_t id = 0;
    uint8_t kind = 0;
    uint8_t client = 0;
    uint8_t dim = 0;
    uint8_t entityType = 0;
    uint32_t target = 0;
    uint16_t item = 0xFFFF;
    int32_t count = 0;
    glm::vec3 pos{0.0f};
    glm::vec3 vec{0.0f};
    float yaw = 0.0f;
};

// The host's one answer to a gameplay request; the client removes the consumed items when ok.
struct GameplayResult {
    uint32_t id = 0;
    uint8_t kind = 0;
    uint8_t ok = 0;
    uint16_t consumedItem = 0xFFFF;
    uint16_t consumedCount = 0;
    uint32_t value = 0;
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
    // A direct session bound to one local address ("0.0.0.0" for every one).
    bool startDirect(const std::string& bindAddress, uint16_t port, uint32_t seed) { return false; }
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

    // Exchanges packets with every connection and fills the request queues.
    void update(double now, const PlayerState& local) {}
    // The requests of one kind since the last call, in arrival order.
    std::vector<CommandRequest> drainCommands() { return {}; }
    std::vector<AttackRequest> drainAttacks() { return {}; }
    std::vector<ClientEdit> drainClientEdits() { return {}; }
    std::vector<GameplayRequest> drainGameplayRequests() { return {}; }
    void sendGameplayResult(uint8_t client, const GameplayResult& result) {}
    // Replication of an edit the host applied, and of the host's block where it refused one.
    void recordAppliedEdit(const ClientEdit& edit, uint16_t block, uint8_t state) {}
    void recordEditEcho(const ClientEdit& edit, uint16_t block, uint8_t state) {}
    // A client's current dimension and world epoch; 0 for an unknown client.
    uint8_t clientDimension(uint8_t client) const { return 0; }
    uint32_t clientWorldEpoch(uint8_t client) const { return 0; }
    void broadcastChatLine(const std::string& line) {}
    // False for an id that names no connected player.
    bool kick(uint8_t id, bool ban) { return false; }
    void sendHurt(uint8_t client, float damage, const glm::vec3& from, uint8_t sourceKind) {}
    // The relay session's invite text, its address, and whether registering timed out.
    std::string inviteText() const { return {}; }
    std::string relayEndpoint() const { return {}; }
    bool relayTimedOut() const { return false; }
    std::vector<PlayerState> remoteStates() const { return {}; }
    // A chunk's pollution points and a container's 27 stacks, to every client in that dimension.
    void broadcastPollutionState(uint8_t dim, int32_t chunkX, int32_t chunkZ, int32_t points) {}
    void broadcastContainerState(uint8_t dim, const glm::ivec3& pos, const std::array<ItemStack, 27>& stacks,
                                 uint8_t kind, uint32_t group) {}

    // What the game hears of players joining, leaving and chatting.
    std::function<void(uint8_t player, const std::string& name)> onPlayerJoined;
    std::function<void(uint8_t player, const std::string& name)> onPlayerLeft;
    std::function<void(uint8_t player, const std::string& line)> showChatLine;
    // The host player's profile and skin as every client sees them.
    void setLocalProfile(const std::string& name, const std::string& pronouns, const std::string& politics) {}
    void setLocalSkin(const PlayerSkinData& skin) {}
    // The two bytes the roster pages carry to every client; a change is sent once
    // the roster is marked dirty.
    struct SessionInfo {
        uint8_t spawnBiome = 255;
        uint8_t defaultGameMode = 0;
        bool operator==(const SessionInfo&) const = default;
    };
    SessionInfo sessionInfo() const { return m_sessionInfo; }
    void setSessionInfo(const SessionInfo& info) { m_sessionInfo = info; }
    void markRosterDirty() {}
    // Puts a client into a dungeon run's replication group, and moves a client to
    // a dimension and position.
    void setClientDungeonGroup(uint8_t player, uint32_t group) {}
    void transitionClient(uint8_t player, uint8_t dim, const glm::vec3& pos) {}

    std::vector<RemotePlayer> players;

private:
    SessionInfo m_sessionInfo;
};

class Client {
public:
    bool connect(const std::string& address, uint16_t port, const std::string& playerName) { return false; }
    bool connectInvite(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                       const std::string& password, const std::string& playerName, const std::string& relayText)
    {
        return false;
    }

    // Exchanges packets with the host and fills the client's queues.
    void update(double now, const PlayerState& local) {}
    bool connected() const { return false; }
    // False when the line cannot be queued.
    bool sendChat(const std::string& line) { return false; }

    // Queues an edit request for the host, who answers with the authoritative result.
    void requestEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state, uint16_t heldItem,
                     uint8_t gameMode)
    {
    }
    // The local player's profile and skin as the host and the other players see them.
    void setProfile(const std::string& pronouns, const std::string& politics) {}
    void setLocalSkin(const PlayerSkinData& skin) {}

    // Asks the host to move this player to a dimension; false when it cannot be queued.
    bool requestWorldTravel(uint8_t dim, bool flag) { return false; }
    // Forgets what the host sent of the old dimension's world.
    void clearWorldSnapshotState() {}
    // Asks the host for a walk through a portal pair (entry and exit opening,
    // 0..17); false when it cannot be asked.
    bool requestPortalTravel(int32_t entry, int32_t exit, const glm::vec3& pos, bool reliable) { return false; }
    // The epoch of the last world transition the host sent.
    uint32_t transitionEpoch() const { return 0; }
    // Where the host's world sync put this client.
    glm::vec3 worldSyncPosition() const { return glm::vec3(0.0f); }
    // Whether the host has prepared a portal pair (0..8) for this client.
    bool portalPrepared(int32_t pair) const { return false; }
    std::vector<RemotePlayer> players;
    std::vector<Entity> entities; // the host's entities of the client's dimension
    uint8_t localId = 0;
};

// The link a player opens to join a relay session; the password travels in it.
inline std::string inviteLink(const std::string& code, const std::string& relayHost, uint16_t relayPort,
                              const std::string& password)
{
    return {};
}

// The machine's address on its local network that others most likely reach;
// empty when none is known.
inline std::string preferredLocalIPv4()
{
    return {};
}

} // namespace tevak2::net
