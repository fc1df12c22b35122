#pragma once

// The client that joins a multiplayer session, as the game reads it. Declared
// with no effect until the multiplayer session lands: it never connects and
// hears nothing from a host.

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"
#include "entity/Entity.h"
#include "game/progression/WinterQuest.h"
#include "net/CataclysmSnapshot.h"
#include "net/MobState.h"
#include "net/PlayerSkinData.h"
#include "net/PlayerState.h"
#include "net/SessionRecords.h"
#include "net/VehicleState.h"
#include "world/ChunkPos.h"
#include "world/GameRules.h"
#include "world/gen/Dodivuv.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2::net {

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

// The host's answer to a portal ask: the view through the pair.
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

class Client {
public:
    // The host's story state as last replicated; none until the story lands.
    const DodivuvState* hostStory() const;
    // Tells the host the player leaves and closes the transport.
    void disconnect();
    bool connect(const std::string& address, uint16_t port, const std::string& playerName);
    bool connectInvite(const std::string& invite, const std::string& relayHost, uint16_t relayPort,
                       const std::string& password, const std::string& playerName, const std::string& relayText);

    // Exchanges packets with the host and fills the client's queues.
    void update(double now, const PlayerState& local);
    // The host's story-town state, once it has sent one.
    bool hasDodivuvState() const;
    DodivuvState dodivuvState() const;
    // What the host sent since the last call, in arrival order.
    std::vector<GameplayResult> drainGameplayResults();
    std::vector<ItemStack> drainStackGrants();
    std::vector<AdminAction> drainAdminActions();
    std::vector<std::string> drainChatLines();
    std::vector<PlayerSkinData> drainSkins();
    std::vector<HostEdit> drainEdits();
    std::vector<ChunkBlob> drainChunks();
    std::vector<ChunkPos> drainPristineChunks();
    std::vector<HurtNotice> drainHurts();
    std::vector<LootNotice> drainLoot();
    std::vector<CageCaptureResult> drainCageCaptures();
    std::vector<bool> drainCageReleases();
    std::vector<uint8_t> drainFeedResults();
    std::vector<ContainerState> drainContainerStates();
    std::vector<PollutionState> drainPollutionStates();
    std::vector<VehicleResult> drainVehicleResults();
    // Sends the contents of an open container; false when it cannot be sent.
    bool updateContainer(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, bool force);
    // A world sync of the current epoch and dimension has arrived whole; its
    // bytes are taken once, with the clock, rain and spawn position the host sent along.
    bool worldSyncReady() const;
    std::vector<uint8_t> takeWorldSyncBlob();
    float worldSyncTimeOfDay() const;
    float worldSyncRain() const;
    glm::vec3 worldSyncSpawn() const;
    // The host's latest mob snapshot of this player's dimension.
    const std::vector<MobState>& mobSnapshot() const;
    // The host's latest disaster records of this player's dimension.
    const CataclysmSnapshot& cataclysm() const;
    // The connection's phase (6: failed) and the line that says what it waits for.
    int32_t connectionPhase() const;
    std::string statusLine() const;
    // The host's welcome: whether it came, with the world seed and the spawn.
    bool welcomeReceived() const;
    uint32_t hostSeed() const;
    glm::vec3 hostSpawn() const;
    // Frames of the world sync received so far, and expected in all.
    uint32_t syncDone() const;
    uint32_t syncTotal() const;
    // Whether the connection failed, and why.
    bool connectionFailed() const;
    std::string failureReason() const;
    // The host's clock, rain and view of this player's dimension, when fresh.
    bool hostWorldFresh(double now) const;
    double hostClock() const;
    float hostRain() const;
    // The host's leading level values, with its clock.
    const GameRules& hostGameRules() const;
    const WinterQuest::State& hostWinterQuest() const;
    bool hostDimensionFresh() const;
    uint8_t hostDimension() const;
    glm::vec3 hostPosition() const;
    std::vector<PortalCorrection> drainPortalCorrections();
    // Asks the host for one chunk of the current dimension.
    void requestChunk(ChunkPos pos);
    // Asks the host for chunks of the current dimension, in the order given;
    // nothing unless connected and the list is not empty.
    void requestChunks(const std::vector<ChunkPos>& chunks);
    // Asks the host for the view through a portal pair; the previews it answered.
    void preparePortal(const PortalOpening& nearOpening, const PortalOpening& farOpening);
    std::vector<PortalPreview> drainPortalPreviews();
    // Asks the host to launch a shot of the Ultra arsenal (variant 63 with value
    // 1 or 0 freezes or releases the rockets).
    void sendProjectile(uint8_t variant, const glm::vec3& pos, const glm::vec3& vel, float value);
    // Asks the host to hit one of its entities with a melee blow.
    void sendAttack(uint8_t entityType, uint32_t netId, float damage, const glm::vec3& knockback, bool sweep);
    // Queues a gameplay request for the host; false when it cannot be queued.
    bool requestGameplay(const GameplayRequest& request);
    // Asks the host to release the caged animal at the position; the answer
    // arrives with drainCageReleases. Nothing is sent for an empty cage.
    void requestCageRelease(const glm::vec3& position, const CagedAnimalData& animal);

    bool connected() const;
    // False when the line cannot be queued.
    bool sendChat(const std::string& line);

    // Queues an edit request for the host, who answers with the authoritative result.
    void requestEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state, uint16_t heldItem,
                     uint8_t gameMode);
    // The local player's profile and skin as the host and the other players see them.
    void setProfile(const std::string& pronouns, const std::string& politics);
    void setLocalSkin(const PlayerSkinData& skin);

    // Asks the host to move this player to a dimension; false when it cannot be queued.
    bool requestWorldTravel(uint8_t dim, bool flag);
    // Forgets what the host sent of the old dimension's world.
    void clearWorldSnapshotState();
    // Forgets the vehicle this client drives in its copy of the host's world (the
    // two seat fields that clearWorldSnapshotState also clears).
    void clearDrivenVehicle();
    // Asks the host for a walk through a portal pair (entry and exit opening,
    // 0..17); false when it cannot be asked.
    bool requestPortalTravel(int32_t entry, int32_t exit, const glm::vec3& pos, bool reliable);
    // The epoch of the last world transition the host sent.
    uint32_t transitionEpoch() const;
    // Where the host's world sync put this client.
    glm::vec3 worldSyncPosition() const;
    // Whether the host has prepared a portal pair (0..8) for this client.
    bool portalPrepared(int32_t pair) const;
    // Whether the host's tornado and cataclysm records of a dimension are recent.
    bool cataclysmFresh(double now, uint8_t dim) const;
    // The host's tornado of this player's dimension.
    TornadoState hostTornado() const;
    // Whether a portal walk asked of the host is still unanswered.
    bool portalRequestPending() const;
    // Whether chunks asked of the host are still unanswered.
    bool chunkRequestsPending() const;
    // Asks the host to enter (0), leave (1), place (2) or take (3) a vehicle
    // (1 is the bus); false when it cannot be queued.
    bool requestVehicle(uint8_t action, uint32_t vehicle, const glm::vec3& pos, float yaw, uint8_t slot);
    // The latest driving input for the host: steer -1..1, throttle -1, 0 or 1,
    // flags bit 0 brake, bit 1 boost, bit 2 hop.
    void setVehicleInput(uint32_t vehicle, float steer, int8_t throttle, uint8_t flags);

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
const char* connectionPhaseName(int32_t phase);

} // namespace tevak2::net
