#pragma once

// The multiplayer session as the world pass reads it. Declared with no effect
// until the multiplayer session lands: no host, no client, no remote players;
// nothing starts or connects.

#include "block/ItemRegistry.h"
#include "block/CagedAnimalData.h"
#include "entity/Entity.h"
#include "world/gen/Dodivuv.h"
#include "world/GameRules.h"
#include "game/progression/WinterQuest.h"
#include "collision/PortalOpening.h"
#include "net/CataclysmSnapshot.h"
#include "net/MobState.h"
#include "world/ChunkPos.h"
#include "net/InterpBuffer.h"
#include "net/PlayerSkinData.h"
#include "net/PlayerState.h"
#include "net/VehicleState.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {
struct TornadoState;
}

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

// A guest's shot: kind 0 arrow, 1 pebble, 2 twilight shard, 3 mint volley,
// 4 lunar volley, 63 the rockets' freeze switch, else an Ultra shot's variant.
struct ProjectileRequest {
    uint8_t client = 0;
    uint8_t dim = 0;
    uint8_t kind = 0;
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    float power = 0.0f;
    uint8_t extra = 0;
};

// A guest's animal and prop requests (cage, release, feed, phone).
struct EntityRequest {
    uint8_t client = 0;
    uint8_t dim = 0;
    uint32_t netId = 0;
    uint16_t item = 0xFFFF; // feeds only
};
struct CageRelease {
    uint8_t client = 0;
    uint8_t dim = 0;
    glm::vec3 pos{0.0f};
    CagedAnimalData animal;
};

// A guest's ask for one chunk of a dimension.
struct ChunkRequest {
    uint8_t client = 0;
    uint8_t dim = 0;
    ChunkPos pos{0, 0};
};

// A guest's ask to move to another dimension.
struct InWorldTravel {
    uint8_t client = 0;
    uint8_t fromDim = 0;
    uint8_t toDim = 0;
    uint8_t cause = 0; // non-zero: an exit or return trip
    glm::vec3 fromPos{0.0f};
    uint8_t pocketFlag = 0;
    uint32_t pocketAddress = 0;
    std::vector<glm::ivec3> footing; // at most 255 cells that must be solid at the arrival
    glm::vec3 arrival{0.0f};
    uint8_t arrivalGiven = 0;
};

// What the host sends a guest: a session command's change to the guest's
// player (kind 0 mode, 1 kill, 2 heal, 3 clear, 4 experience, 5 effect, 6 give).
struct AdminAction {
    uint8_t kind = 0;
    int32_t a = 0, b = 0, c = 0;
};
// One host edit of a block, in the host's edit order.
struct HostEdit {
    uint32_t sequence = 0;
    int32_t x = 0, y = 0, z = 0;
    uint16_t block = 0;
    uint8_t state = 0;
};
// One chunk's stored bytes, the host's edit sequence when it was sent, and the
// edits that travel with it.
struct ChunkBlob {
    ChunkPos pos{0, 0};
    std::vector<uint8_t> bytes;
    uint32_t sequence = 0;
    std::vector<HostEdit> edits;
};
struct HurtNotice {
    float damage = 0.0f;
    glm::vec3 from{0.0f};
    uint8_t kind = 255;
};
struct LootNotice {
    uint16_t item = 0xFFFF;
    uint16_t count = 0;
    int32_t experience = 0;
};
struct CageCaptureResult {
    bool ok = false;
    CagedAnimalData animal;
};

// A guest's ask for the view through a portal pair, and the host's answer.
struct PortalPrepare {
    uint8_t player = 0;
    uint32_t requestId = 0;
    PortalOpening first, second;
};
struct PortalPreview {
    PortalOpening first, second;
    std::vector<uint8_t> payload;
};

// The host's move of a guest through a portal: where the guest must be now.
struct PortalCorrection {
    uint8_t dim = 0;
    uint32_t pocketAddress = 0;
    glm::vec3 pos{0.0f};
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

// A guest's change to an open container (force: only asks for the host's contents).
struct ContainerUpdate {
    bool force = false;
    uint8_t client = 0;
    uint8_t dim = 0;
    glm::ivec3 pos{0};
    std::array<ItemStack, 27> slots{};
};
// The host's contents of one container, sent to the clients of its dimension.
struct ContainerState {
    uint8_t dim = 0;
    glm::ivec3 pos{0};
    std::array<ItemStack, 27> slots{};
};
// The host's pollution points of one chunk.
struct PollutionState {
    uint8_t dim = 0;
    ChunkPos chunk{0, 0};
    uint16_t points = 0;
};
// A guest's vehicle action: 0 enter, 1 leave, 2 place the bus, 3 take a
// dealership car (slot bits 0-6, bit 7 paid); vehicle 1 is the bus.
struct VehicleAction {
    uint8_t client = 0;
    uint8_t dim = 0;
    uint32_t requestId = 0;
    uint8_t action = 0;
    uint32_t vehicle = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    uint8_t slot = 0;
};
struct VehicleResult {
    uint32_t requestId = 0;
    uint8_t action = 0;
    bool ok = false;
    uint32_t vehicle = 0;
    bool placed = false;
};
// The latest driving input of a driving guest: steer -1..1, throttle -1, 0 or 1,
// flags bit 0 brake, bit 1 boost, bit 2 hop.
struct VehicleControl {
    uint8_t client = 0;
    uint32_t vehicle = 0;
    float steer = 0.0f;
    float throttle = 0.0f;
    uint8_t flags = 0;
};

// The options of a session registered at a relay.
struct RelaySessionOptions {
    std::string serverName = "Tevak 2 Server";
    std::string password;
    bool isPublic = false;
    bool pvp = false;
    uint8_t maxPlayers = 32;
    // The host's account, when one is loaded: its public key and a signer.
    std::array<uint8_t, 32> identityKey{};
    std::function<std::array<uint8_t, 64>(const std::vector<uint8_t>&)> signer;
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
        m_public = options.isPublic;
        return false;
    }
    // Whether the session was opened to be listed publicly.
    bool isPublic() const { return m_public; }
    // Ends the session: the clients are told and the transport closes.
    void stop() {}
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
    // Grants a remote player a stack it picked up.
    void sendStackGrant(uint8_t player, const ItemStack& stack) {}

    // Exchanges packets with every connection and fills the request queues.
    void update(double now, const PlayerState& local) {}
    // The requests of one kind since the last call, in arrival order.
    std::vector<CommandRequest> drainCommands() { return {}; }
    std::vector<AttackRequest> drainAttacks() { return {}; }
    std::vector<ClientEdit> drainClientEdits() { return {}; }
    std::vector<GameplayRequest> drainGameplayRequests() { return {}; }
    void sendGameplayResult(uint8_t client, const GameplayResult& result) {}
    // Shots, animal and prop requests, chunk and travel requests since the last call.
    std::vector<ProjectileRequest> drainProjectiles() { return {}; }
    std::vector<EntityRequest> drainCageCaptures() { return {}; }
    std::vector<CageRelease> drainCageReleases() { return {}; }
    std::vector<EntityRequest> drainAnimalFeeds() { return {}; }
    std::vector<EntityRequest> drainPhoneAnswers() { return {}; }
    std::vector<ChunkRequest> drainChunkRequests() { return {}; }
    std::vector<InWorldTravel> drainWorldTravelRequests() { return {}; }
    std::vector<PlayerSkinData> drainSkins() { return {}; }
    std::vector<uint8_t> takeClientsAwaitingSync() { return {}; }
    void sendCageCapture(uint8_t client, bool ok, const CagedAnimalData& animal) {}
    void sendCageReleaseResult(uint8_t client, bool ok) {}
    void sendAnimalFeedResult(uint8_t client, uint8_t result) {}
    void sendChunk(uint8_t client, ChunkPos pos, const std::vector<uint8_t>& bytes) {}
    void sendPristineChunk(uint8_t client, ChunkPos pos) {}
    void beginWorldSync(uint8_t client, const std::vector<uint8_t>& blob, float timeOfDay, float rain) {}
    // Portal previews: the guests' asks, whether an ask is still the guest's
    // latest, the answer; and the check the host asks before a guest crosses.
    std::vector<PortalPrepare> drainPortalPreparations() { return {}; }
    bool portalPreparationCurrent(uint8_t player, uint32_t requestId) const { return false; }
    void finishPortalPreparation(uint8_t player, uint32_t requestId, const std::vector<uint8_t>& payload) {}
    std::function<bool(uint8_t player, const PortalOpening& entered, const PortalOpening& left, const glm::vec3& at)>
        portalTravelCheck;
    // What the clients of each dimension see move this frame.
    void setDimensionSnapshot(uint8_t dim, const TornadoState& tornado, const CataclysmSnapshot& cataclysm,
                              const std::vector<MobState>& mobs)
    {
    }
    void setVehicleSnapshot(uint8_t dim, const std::vector<VehicleState>& vehicles) {}
    void setClientDungeonSnapshot(uint8_t client, const std::vector<MobState>& mobs, uint8_t dim,
                                  const TornadoState& tornado)
    {
    }
    // Whether the snapshot clock is due this frame (there are connections).
    bool snapshotDue() const { return false; }
    // The host's own values the clients receive with their updates.
    void setReplicatedWorld(uint32_t seed, float timeOfDay, float clock2) {}
    // The story's state the clients receive with their updates.
    void setReplicatedStory(const DodivuvState& story) {}
    // Container updates and vehicle actions since the last call; the drivers'
    // latest inputs; the answer to a vehicle action.
    std::vector<ContainerUpdate> drainContainerUpdates() { return {}; }
    std::vector<VehicleAction> drainVehicleActions() { return {}; }
    std::vector<VehicleControl> vehicleControls() const { return {}; }
    void sendVehicleResult(uint8_t client, const VehicleResult& result) {}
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
    // A session command's change to one guest's player (see AdminAction).
    void sendAdminAction(uint8_t client, const AdminAction& action) {}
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
    // False when the move cannot be made (no such client, a position no world holds).
    bool transitionClient(uint8_t player, uint8_t dim, const glm::vec3& pos) { return false; }

    // Sends the active dimension's tornado to the clients.
    void setTornadoState(const TornadoState& state) {}
    // Moves a client to another dimension as its own travel request would;
    // false when refused.
    bool requestClientWorldTravel(uint8_t player, uint8_t dim, bool shared) { return false; }

    std::vector<RemotePlayer> players;
    // The leading level values sent with every world update.
    GameRules gameRules;
    WinterQuest::State winterQuest;

private:
    SessionInfo m_sessionInfo;
    bool m_public = false;
};

class Client {
public:
    // The host's story state as last replicated; none until the story lands.
    const DodivuvState* hostStory() const { return nullptr; }
    // Tells the host the player leaves and closes the transport.
    void disconnect() {}
    bool connect(const std::string& address, uint16_t port, const std::string& playerName) { return false; }
    bool connectInvite(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                       const std::string& password, const std::string& playerName, const std::string& relayText)
    {
        return false;
    }

    // Exchanges packets with the host and fills the client's queues.
    void update(double now, const PlayerState& local) {}
    // The host's story-town state, once it has sent one.
    bool hasDodivuvState() const { return false; }
    DodivuvState dodivuvState() const { return {}; }
    // What the host sent since the last call, in arrival order.
    std::vector<GameplayResult> drainGameplayResults() { return {}; }
    std::vector<ItemStack> drainStackGrants() { return {}; }
    std::vector<AdminAction> drainAdminActions() { return {}; }
    std::vector<std::string> drainChatLines() { return {}; }
    std::vector<PlayerSkinData> drainSkins() { return {}; }
    std::vector<HostEdit> drainEdits() { return {}; }
    std::vector<ChunkBlob> drainChunks() { return {}; }
    std::vector<ChunkPos> drainPristineChunks() { return {}; }
    std::vector<HurtNotice> drainHurts() { return {}; }
    std::vector<LootNotice> drainLoot() { return {}; }
    std::vector<CageCaptureResult> drainCageCaptures() { return {}; }
    std::vector<bool> drainCageReleases() { return {}; }
    std::vector<uint8_t> drainFeedResults() { return {}; }
    std::vector<ContainerState> drainContainerStates() { return {}; }
    std::vector<PollutionState> drainPollutionStates() { return {}; }
    std::vector<VehicleResult> drainVehicleResults() { return {}; }
    // Sends the contents of an open container; false when it cannot be sent.
    bool updateContainer(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, bool force) { return false; }
    // A world sync of the current epoch and dimension has arrived whole; its
    // bytes are taken once, with the clock, rain and spawn position the host sent along.
    bool worldSyncReady() const { return false; }
    std::vector<uint8_t> takeWorldSyncBlob() { return {}; }
    float worldSyncTimeOfDay() const { return 0.0f; }
    float worldSyncRain() const { return 0.0f; }
    glm::vec3 worldSyncSpawn() const { return glm::vec3(0.0f); }
    // The host's latest mob snapshot of this player's dimension.
    const std::vector<MobState>& mobSnapshot() const { return m_mobs; }
    // The host's latest disaster records of this player's dimension.
    const CataclysmSnapshot& cataclysm() const { return m_cataclysm; }
    // The connection's phase (6: failed) and the line that says what it waits for.
    int32_t connectionPhase() const { return 0; }
    std::string statusLine() const { return {}; }
    // The host's welcome: whether it came, with the world seed and the spawn.
    bool welcomeReceived() const { return false; }
    uint32_t hostSeed() const { return 0; }
    glm::vec3 hostSpawn() const { return glm::vec3(0.0f); }
    // Frames of the world sync received so far, and expected in all.
    uint32_t syncDone() const { return 0; }
    uint32_t syncTotal() const { return 0; }
    // Whether the connection failed, and why.
    bool connectionFailed() const { return false; }
    std::string failureReason() const { return {}; }
    // The host's clock, rain and view of this player's dimension, when fresh.
    bool hostWorldFresh(double now) const { return false; }
    double hostClock() const { return 0.0; }
    float hostRain() const { return 0.0f; }
    // The host's leading level values, with its clock.
    const GameRules& hostGameRules() const { return m_hostRules; }
    const WinterQuest::State& hostWinterQuest() const { return m_hostWinterQuest; }
    bool hostDimensionFresh() const { return false; }
    uint8_t hostDimension() const { return 0; }
    glm::vec3 hostPosition() const { return glm::vec3(0.0f); }
    std::vector<PortalCorrection> drainPortalCorrections() { return {}; }
    // Asks the host for one chunk of the current dimension.
    void requestChunk(ChunkPos pos) {}
    // Asks the host for chunks of the current dimension, in the order given;
    // nothing unless connected and the list is not empty.
    void requestChunks(const std::vector<ChunkPos>& chunks) {}
    // Asks the host for the view through a portal pair; the previews it answered.
    void preparePortal(const PortalOpening& nearOpening, const PortalOpening& farOpening) {}
    std::vector<PortalPreview> drainPortalPreviews() { return {}; }
    // Queues a gameplay request for the host; false when it cannot be queued.
    bool requestGameplay(const GameplayRequest& request) { return false; }
    // Asks the host to release the caged animal at the position; the answer
    // arrives with drainCageReleases. Nothing is sent for an empty cage.
    void requestCageRelease(const glm::vec3& position, const CagedAnimalData& animal) {}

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
    // Forgets the vehicle this client drives in its copy of the host's world (the
    // two seat fields that clearWorldSnapshotState also clears).
    void clearDrivenVehicle() {}
    // Asks the host for a walk through a portal pair (entry and exit opening,
    // 0..17); false when it cannot be asked.
    bool requestPortalTravel(int32_t entry, int32_t exit, const glm::vec3& pos, bool reliable) { return false; }
    // The epoch of the last world transition the host sent.
    uint32_t transitionEpoch() const { return 0; }
    // Where the host's world sync put this client.
    glm::vec3 worldSyncPosition() const { return glm::vec3(0.0f); }
    // Whether the host has prepared a portal pair (0..8) for this client.
    bool portalPrepared(int32_t pair) const { return false; }
    // Whether the host's tornado and cataclysm records of a dimension are recent.
    bool cataclysmFresh(double now, uint8_t dim) const { return false; }
    // The host's tornado of this player's dimension.
    TornadoState hostTornado() const { return {}; }
    // Whether a portal walk asked of the host is still unanswered.
    bool portalRequestPending() const { return false; }
    // Whether chunks asked of the host are still unanswered.
    bool chunkRequestsPending() const { return false; }
    // Asks the host to enter (0), leave (1), place (2) or take (3) a vehicle
    // (1 is the bus); false when it cannot be queued.
    bool requestVehicle(uint8_t action, uint32_t vehicle, const glm::vec3& pos, float yaw, uint8_t slot)
    {
        return false;
    }
    // The latest driving input for the host: steer -1..1, throttle -1, 0 or 1,
    // flags bit 0 brake, bit 1 boost, bit 2 hop.
    void setVehicleInput(uint32_t vehicle, float steer, int8_t throttle, uint8_t flags) {}

    std::vector<RemotePlayer> players;
    std::vector<Entity> entities; // the host's entities of the client's dimension
    std::vector<VehicleState> vehicles; // the latest vehicle list of the client's dimension
    uint8_t localId = 0;

private:
    CataclysmSnapshot m_cataclysm;
    std::vector<MobState> m_mobs;
    GameRules m_hostRules;
    WinterQuest::State m_hostWinterQuest;
};

// The name of a client connection phase, shown as the join screen's title.
inline const char* connectionPhaseName(int32_t phase)
{
    return "";
}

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
