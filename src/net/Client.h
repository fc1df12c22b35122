#pragma once

// The client that joins a multiplayer session: it connects to a host directly
// or through a relay invite, downloads the world, uploads the local player and
// its requests, reads every host message in update and hands the results to
// the game through drain queues. Main thread only; nothing blocks.

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"
#include "entity/Entity.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/WinterQuest.h"
#include "world/themed/ScatlingCampaign.h"
#include "net/BloodPoolState.h"
#include "net/CataclysmSnapshot.h"
#include "net/DatagramTransport.h"
#include "net/InterpBuffer.h"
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
#include <deque>
#include <optional>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tevak2::net {

// One chunk's stored bytes, the host's edit sequence when it was sent, and the
// host edits newer than that, by ascending id.
struct ChunkBlob {
    ChunkPos cp{0, 0};
    std::vector<uint8_t> bytes;
    uint32_t baseEditId = 0;
    std::vector<EditRecord> newerEdits;
};
struct HurtEvent {
    float damage = 0.0f;
    glm::vec3 from{0.0f};
    uint8_t kind = 255;
};
struct LootGrant {
    uint16_t item = 0xFFFF;
    uint16_t count = 0;
    int32_t xp = 0;
    // A kill the host credits this player with: the kind killed; 255 for other loot
    // (and for every kill an older host tells).
    uint8_t killed = 255;
};
struct CageCaptureGrant {
    bool success = false;
    CagedAnimalData animal;
};
// Whether the host let the animal out of the cage.
using CageReleaseResult = bool;
// The host's answer to a feeding, 0 to 5.
using AnimalFeedResult = uint8_t;

// A portal pair this client asked the host to prepare, and the view through it
// reassembled from the host's frames of up to 1000 bytes.
struct PortalPreview {
    uint32_t id = 0; // 0: none asked
    uint32_t epoch = 0;
    PortalOpening entry, exit;
    std::vector<uint8_t> bytes;
    uint32_t next = 0;  // frames appended in order
    uint32_t total = 0; // announced frame count, 0 until the first frame
    double lastSent = -1.0;
    bool delivered = false;
    bool refused = false; // the host answered with no preview: asked again seldom

    // False, keeping nothing, for a frame out of bounds or of another count;
    // true for the next frame (appended) and for any other (ignored).
    bool append(uint32_t index, uint32_t count, const uint8_t* data, size_t length);
    bool complete() const { return total != 0 && next == total; }
};

// The host's move of a guest through a portal: where the guest must be now.
struct PortalCorrection {
    uint8_t dim = 0;
    uint32_t pocketAddress = 0;
    glm::vec3 pos{0.0f};
};

// The host's contents of one container, sent to the clients of its dimension.
struct ContainerState {
    uint32_t version = 0;
    uint32_t answered = 0; // the newest of this game's container updates the host had judged
    uint8_t dimension = 0;
    glm::ivec3 pos{0};
    std::array<ItemStack, 27> slots{};
};

// The host's pollution points of one chunk.
struct PollutionState {
    uint32_t version = 0;
    uint8_t dim = 0;
    ChunkPos chunk{0, 0};
    uint16_t points = 0;
};

enum class ConnectionPhase : uint8_t { Idle, Resolving, Handshaking, Syncing, Live, Recovering, Failed };

inline constexpr uint8_t kClientProtocolVersion = 54;

class Client {
    friend class ClientSnapshotTestAccess;
    friend class ClientTestAccess;

public:
    struct ClientEdit {
        uint32_t id = 0;
        uint32_t epoch = 0; // the world epoch it was made in
        uint8_t dimension = 0;
        int32_t x = 0, y = 0, z = 0;
        uint16_t block = 0;
        uint8_t state = 0;
        uint16_t held = 0xFFFF;
        uint8_t mode = 0;
    };
    struct PendingTravel {
        uint32_t id = 0; // 0 in the world-travel slot: none pending
        uint32_t epoch = 0;
        uint8_t fromDimension = 0;
        uint8_t target = 0;
        bool spawn = false;
        double lastSent = -1.0;
        bool portal = false;
        PortalOpening from, to;
        glm::vec3 arrival{0.0f};
        bool prepared = false;
        uint32_t preparationId = 0;
    };
    struct PendingChat {
        uint32_t id = 0;
        std::string text;
        double lastSent = -1.0;
        uint32_t epoch = 0;
        uint8_t dimension = 0;
    };
    struct PendingVehicleRequest {
        uint32_t requestId = 0;
        uint8_t action = 0;
        uint32_t vehicleId = 0;
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        uint8_t param = 0;
        double lastSent = -1.0;
        uint32_t epoch = 0;
        uint8_t dimension = 0;
    };
    struct PendingGameplayRequest {
        uint32_t requestId = 0;
        uint8_t kind = 0;
        uint8_t subject = 0;
        uint32_t target = 0;
        ItemStack stack;
        glm::vec3 position{0.0f};
        glm::vec3 extent{0.0f};
        float angle = 0.0f;
        double lastSent = -1.0;
        uint32_t epoch = 0;
        uint8_t dimension = 0;
    };
    struct ChunkTransfer {
        uint32_t baseEditId = 0;
        uint32_t epoch = 0;
        uint8_t dimension = 0;
        uint32_t frameCount = 0;
        uint32_t framesReceived = 0;
        double lastFrameAt = 0.0;
        double lastAckAt = -1.0;
        bool newFrame = false;
        std::vector<uint8_t> data;
    };
    struct CompletedChunkAck {
        uint32_t epoch = 0;
        uint8_t dimension = 0;
        uint32_t frameCount = 0;
        double lastAckAt = -1.0;
        double expiresAt = 0.0;
        uint32_t baseEditId = 0;
    };
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The host's story state as last replicated; none until the host sends one.
    const DodivuvState* hostStory() const;
    // Tells the host the player leaves and closes the transport.
    void disconnect();
    // hostFingerprint: the identity the copied address named; empty pins the
    // host's key for this address on first use and holds it to that later.
    // bindAddress: the local address the socket takes, as the host's does.
    bool connect(const std::string& address, uint16_t port, const std::string& playerName,
                 const std::string& hostFingerprint = std::string(), const std::string& bindAddress = std::string());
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
    std::vector<EditRecord> drainEdits();
    std::vector<ChunkBlob> drainChunks();
    std::vector<ChunkPos> drainPristineChunks();
    std::vector<HurtEvent> drainHurts();
    std::vector<LootGrant> drainLoot();
    std::vector<CageCaptureGrant> drainCageCaptures();
    std::vector<CageReleaseResult> drainCageReleases();
    std::vector<AnimalFeedResult> drainAnimalFeedResults();
    std::vector<ContainerState> drainContainerStates();
    std::vector<PollutionState> drainPollutionStates();
    std::vector<VehicleResult> drainVehicleResults();
    // Receipts of this player's gate deposits, and the host's gate progression.
    std::vector<ArkDepositReceipt> drainArkReceipts();
    const ArkProgression::State& arkState() const { return arkState_; }
    // Sends the contents of an open container; false when it cannot be sent.
    // epoch and dim: the world its screen was opened in (epoch 0: this one).
    bool updateContainer(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, bool force,
                         uint32_t epoch = 0, uint8_t dim = 0);
    // Tells the host the container's screen closed, with its last contents;
    // the host takes no change of it after this until it is opened again.
    bool closeContainer(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, uint32_t epoch = 0,
                        uint8_t dim = 0);
    // The count the last container update went out with (0: none yet).
    uint32_t lastContainerSeq() const { return containerSeq_ - 1; }
    // That update again, count and all: the host takes it once, however
    // often it comes. False when there is none.
    bool resendContainerUpdate();
    // A world sync of the current epoch and dimension has arrived whole; its
    // bytes are taken once, with the clock, rain and spawn position the host sent along.
    bool worldSyncReady() const;
    std::vector<uint8_t> takeWorldSyncBlob();
    float worldSyncTime() const;
    float worldSyncRain() const;
    glm::vec3 worldSyncSpawn() const;
    // The world epoch and dimension the current download was announced for.
    uint32_t worldSyncEpoch() const { return worldSyncEpoch_; }
    uint8_t worldSyncDimension() const { return worldSyncDimension_; }
    // The host's latest mob snapshot of this player's dimension.
    const std::vector<MobState>& mobs() const;
    // A mob's health as a share of its most (255 whole), as the host last said;
    // whole for a mob the host named hurt in no packet of this world.
    uint8_t mobHealth(uint32_t id) const;
    // The host's pools of blood of this player's world, once per whole set that
    // came in since the last call (oldest first, as the host holds them).
    bool takeBloodPools(std::vector<BloodPoolState>& out);
    // The host's latest disaster records of this player's dimension.
    const CataclysmSnapshot& cataclysm() const;
    // The connection's phase (6: failed) and the line that says what it waits for.
    int32_t connectionPhase() const;
    std::string statusLine() const;
    // Once sealed on a first join (no fingerprint given, none pinned): the line
    // that shows the host's identity so the player can compare it; else empty.
    std::string hostIdentityNotice() const;
    // The host's welcome: whether it came, with the world seed and the spawn.
    bool welcomeReceived() const;
    uint32_t seed() const;
    glm::vec3 spawn() const;
    // Frames of the world sync received so far, and expected in all.
    uint32_t syncDone() const;
    uint32_t syncTotal() const;
    // Whether the connection failed, and why.
    bool failed() const;
    std::string failureReason() const;
    // The host's or the relay's refusal as the player reads it; empty while none.
    std::string rejectionReason() const;
    // The host's clock, rain and view of this player's dimension, when fresh.
    bool worldEnvironmentFresh(double now) const;
    double environmentTime() const;
    float environmentRain() const;
    // The host's lightning flash of a world state received since the last call.
    std::optional<float> takeEnvironmentFlash();
    // The host's leading level values, with its clock.
    const GameRules& gameRules() const;
    const WinterQuest::State& winterQuest() const;
    const ScatlingCampaignState& hostScatlingCampaign() const { return hostScatlingCampaign_; }
    // None until the host has said.
    const std::optional<VillageStanding>& hostVillage() const { return hostVillage_; }
    const std::optional<WorldDifficulty>& hostDifficulty() const { return hostDifficulty_; }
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
    void sendProjectile(uint8_t variant, const glm::vec3& pos, const glm::vec3& vel, float value, bool flag = false);
    // Asks the host to hit something with a blow; kind says what the target id
    // names: 0 a mob's network id, 1 a player id, 2 an Ultra coin's network id.
    void sendAttack(uint8_t kind, uint32_t target, float damage, const glm::vec3& knockback, bool sweep);
    // Queues a gameplay request for the host; false when it cannot be queued.
    bool requestGameplay(const GameplayRequest& request);
    // Asks the host to release the caged animal at the position; the answer
    // arrives with drainCageReleases. Nothing is sent for an empty cage, nor
    // while the host is not heard; false then.
    bool requestCageRelease(const glm::vec3& position, const CagedAnimalData& animal);

    bool connected() const;
    // False when the line cannot be queued.
    bool sendChat(const std::string& line);

    // Queues an edit request for the host, who answers with the authoritative result.
    void requestEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state, uint16_t heldItem,
                     uint8_t gameMode);
    // The local player's profile and skin as the host and the other players see them.
    void setProfile(const std::string& pronouns, const std::string& politics);
    void setLocalSkin(const PlayerSkinData& skin);
    // The player's account key and its signer: every join then proves the
    // account to the host, which may keep what it knows of this player (where
    // it stood) for the next join. Without one the host keeps nothing.
    void setAccount(const Key32& publicKey, std::function<Signature(const std::vector<uint8_t>&)> sign);
    // The host's identity as the sealed session verified it; empty before or without one.
    const std::string& hostIdentity() const { return transport_.hostFingerprint(); }

    // Asks the host to move this player to a dimension; false when it cannot be queued.
    bool requestWorldTravel(uint8_t dim, bool flag);
    // Forgets what the host sent of the old dimension's world.
    void clearWorldSnapshotState();
    // Forgets the vehicle this client drives in its copy of the host's world (the
    // two seat fields that clearWorldSnapshotState also clears).
    void clearDrivenVehicle();
    // Asks the host for a walk through a portal pair to the arrival position;
    // false when it cannot be asked. A prepared pair into another world moves
    // the client ahead of the host's answer.
    bool requestPortalTravel(const PortalOpening& from, const PortalOpening& to, const glm::vec3& arrival,
                             bool prepared);
    // The epoch of the last world transition the host sent.
    uint32_t transitionEpoch() const;
    // Where the host's world sync put this client.
    glm::vec3 worldSyncPosition() const;
    // Whether a pair may be crossed: both ends in one world, or the host has
    // confirmed its preparation of exactly this pair.
    bool portalPrepared(const PortalOpening& entry, const PortalOpening& exit) const;
    // Whether the host's tornado and cataclysm records of a dimension are recent.
    bool cataclysmFresh(double now, uint8_t dim) const;
    // The host's tornado of this player's dimension.
    TornadoState tornado() const;
    // Whether a portal walk asked of the host is still unanswered.
    bool portalRequestPending() const;
    // Whether chunks asked of the host are still unanswered.
    bool chunkRequestsPending() const;
    // The number of the last input sent: one stating a place set after a
    // reading of it has a greater number (or has wrapped to 1).
    uint32_t inputsSent() const;
    // Asks the host to enter (0), leave (1), place (2) or take (3) a vehicle
    // (1 is the bus); false when it cannot be queued.
    bool requestVehicle(VehicleAction action, uint32_t vehicle, const glm::vec3& pos, float yaw, uint8_t param = 0);
    // The latest driving input for the host: steer -1..1, throttle -1, 0 or 1,
    // flags bit 0 brake, bit 1 boost, bit 2 hop.
    void setVehicleInput(uint32_t vehicle, float steer, int8_t throttle, uint8_t flags);

    // Lifecycle (the phase machine the join screen shows).
    ConnectionPhase phase() const { return phase_; }
    void setPhase(ConnectionPhase phase, double now);
    void failConnection(const std::string& reason, double now);
    // Why a first join found no route: the direct host or the relay, as dialled.
    std::string unreachedText() const;
    void updatePhase(double now);
    void beginLifecycle();
    void sendJoin();
    void resetCataclysmSession();
    void resetChatSession();
    void resetWorldSyncReception();
    void clearCataclysm();
    bool hostDimensionFresh(double now) const;
    bool cataclysmFresh(double now) const;
    float worldSyncProgress() const;
    uint32_t worldEpoch() const { return cataclysm_.worldEpoch; }
    uint8_t sourceDimension() const { return cataclysm_.sourceDimension; }

    // Requests the update loop or the game sends.
    void sendInput(const PlayerState& local, bool includeEdits);
    // The edits still pending from the world this client left go out stamped
    // with that world and the state it last gave there; the count sent.
    size_t sendLeftWorldEdits(bool includeEdits);
    void writeInput(uint32_t epoch, uint8_t dim, const PlayerState& state, size_t edits);
    void keepLeftWorldEdits();
    void expireLeftWorldEdits(double now);
    void sendChunkAck(ChunkPos pos, uint32_t epoch, uint8_t dimension, uint32_t received, uint32_t baseEditId);
    void sendTravel(const PendingTravel& travel);
    void sendTravel();
    void sendPortalPreparation();
    void sendChatAck();
    void sendSkinAck(uint8_t owner, const std::array<uint8_t, 16>& hash, uint8_t frames);
    void requestCageCapture(uint32_t entity);
    void requestAnimalFeed(uint32_t entity);
    void requestPhoneAnswer(uint32_t entity);
    bool sendArkDeposit(uint64_t world, uint64_t transaction, uint8_t socket, bool query);
    bool requestGameplay(GameplayActionKind kind, uint8_t subject, uint32_t target, const ItemStack& stack,
                         const glm::vec3& position, const glm::vec3& extent, float angle);

    // Reception, for the update loop and the tests.
    void acceptMobFragment(uint32_t tick, uint16_t index, uint16_t count, std::vector<MobState> mobs, double now);
    void acceptEditPage(uint32_t afterId, std::vector<EditRecord> page);
    // The interpolated position and yaw of a mob at a time; false when unknown.
    bool sampleMob(uint32_t id, double t, glm::vec3& pos, float& yaw) const;
    const std::vector<PlayerState>& players() const { return players_; }
    const std::vector<PlayerProfile>& roster() const { return roster_; }
    // The two bytes every roster page carries: the spawn biome (255 unknown)
    // and the hosting player's game mode. Until a roster arrives they read 511
    // as one little-endian u16.
    struct SessionInfo {
        uint8_t spawnBiome = 255;
        uint8_t defaultGameMode = 1;
    };
    SessionInfo sessionInfo() const { return rosterInfo_; }
    uint8_t myId() const { return myId_; }
    size_t pendingChunkTransfers() const { return transfers_.size(); }
    uint32_t chunkAckPacketCount() const { return chunkAckPackets_; }
    size_t pendingEditCount() const { return pendingEdits_.size(); }
    // Edits made in a world this client left that the host never took, since
    // the last call: the game tells the player.
    uint32_t takeLostEdits() { return std::exchange(lostEdits_, 0u); }
    size_t heldChunkEntries() const { return heldEdits_.size(); }
    uint32_t lastEditId() const { return lastEditId_; }
    uint32_t packetsReceived() const { return packetsReceived_; }
    uint32_t packetsSent() const { return packetsSent_; }
    uint32_t reliableSequence() const { return reliableSeq_; }
    const PendingTravel& pendingWorldTravel() const { return pendingTravel_; }
    size_t queuedPortalTravels() const { return portalTravels_.size(); }
    size_t pendingChatCount() const { return pendingChats_.size(); }
    const DatagramTransport& transport() const { return transport_; }
    // The punched path to the host, forced or cleared by the networking self-checks.
    bool hostDirectPath() const { return transport_.hasDirectPath(transport_.localPeerId()); }
    bool setHostDirectPath(const Address& address) { return transport_.setDirectPath(transport_.localPeerId(), address); }
    void clearHostDirectPath() { transport_.clearDirectPath(transport_.localPeerId()); }
    void setPunchEnabled(bool on) { transport_.punchEnabled = on; }
    // The build a join states instead of this build's (0: this build's); self-checks only.
    void setBuildOverride(uint32_t build) { transport_.buildOverride = build; }
    uint64_t relayGameBytes() const { return transport_.relayGameBytes(); }
    uint64_t directGameBytes() const { return transport_.directGameBytes(); }

    // The vehicle drive input the input message carries; the game overwrites it
    // each frame while the local player drives.
    uint32_t driveVehicle = 0;
    std::array<float, 2> driveAxes{};
    uint8_t driveButtons = 0;

    // players() as the game draws them.
    std::vector<RemotePlayer> remotePlayers;
    std::vector<Entity> entities; // the host's entities of the client's dimension
    std::vector<VehicleState> vehicles; // the latest vehicle list of the client's dimension
    uint8_t localId = 0;

private:
    void sendPacket(const std::vector<uint8_t>& bytes, bool counted = true);
    void startSession(const std::string& name);
    void dispatch(const uint8_t* packet, size_t length, double now, bool fromTransport);
    void handleReliable(const uint8_t* packet, size_t length);
    void handleWelcome(ByteReader& r);
    // The host seated this guest anew: its event numbers start over and it holds no skin.
    void startNewSeat();
    void handleSnapshot(ByteReader& r);
    void handleMobFragment(ByteReader& r, double now);
    void handleMobHealth(ByteReader& r);
    void handleBloodPools(ByteReader& r);
    void handlePlayerPage(ByteReader& r);
    void handleRosterPage(ByteReader& r);
    void handleWorldSyncBegin(ByteReader& r);
    void handleWorldSyncFrame(ByteReader& r);
    void handleWorldSyncEnd(ByteReader& r);
    void handleChunkFrame(ByteReader& r, double now);
    void handlePristineChunk(ByteReader& r);
    void handleDimensionWorldState(ByteReader& r, double now);
    // Results, reliable events and the shared state of containers, pollution,
    // the story town and the gate.
    void handleResult(uint8_t type, ByteReader& r);
    void handleHurt(ByteReader& r);
    void handleCageCapture(ByteReader& r);
    void handleVehicleResult(ByteReader& r);
    void handleAdminAction(ByteReader& r);
    void handleGameplayResult(ByteReader& r);
    void handleStackGrant(ByteReader& r);
    void handleContainerStates(ByteReader& r);
    bool sendContainerUpdate(const glm::ivec3& pos, const std::array<ItemStack, 27>& slots, uint8_t flag,
                             uint32_t epoch, uint8_t dim);
    void handlePollutionStates(ByteReader& r);
    void handleDodivuvState(ByteReader& r);
    void handleArkState(ByteReader& r);
    void handleArkReceipt(ByteReader& r);
    // Chat lines in the host's order, skins in sixteen frames both ways, and
    // the preview of the current portal preparation.
    void handleChatLine(ByteReader& r);
    void handleSkinFrame(ByteReader& r);
    void handleSkinAck(ByteReader& r);
    void handlePreviewFrame(ByteReader& r);
    void pumpSkinUpload(double now);
    void handleDimensionTransition(ByteReader& r);
    void handleHostDimensionState(const uint8_t* packet, size_t length, double now);
    void applyEditPage(const std::vector<EditRecord>& page);
    void publishPlayers();
    void runTimers(double now, double dt, const PlayerState& local);
    bool worldBound(uint32_t epoch, uint8_t dimension) const;
    bool inTransitionWindow(double now) const;
    bool worldDataOpen(double now) const;

    DatagramTransport transport_;
    Route hostRoute_;
    std::string playerName_, pronouns_, politics_;
    Key32 accountKey_{};
    std::function<Signature(const std::vector<uint8_t>&)> accountSign_;
    bool welcomed_ = false;
    ConnectionPhase phase_ = ConnectionPhase::Idle;
    uint8_t joinRefusal_ = 0; // the host's refusal of this join, 0 for none
    double phaseSince_ = -1.0, syncProgressSince_ = -1.0;
    uint32_t syncProgressCount_ = 0;
    bool welcomedOnce_ = false;
    uint32_t hostSeat_ = 0; // the seat the last welcome named
    // First welcomed in this update: the state the game gave it is of the world
    // it stood in before, so the input states the spawn the host gave instead.
    bool welcomeFresh_ = false;
    std::string failureReason_;
    uint8_t myId_ = 255;
    uint32_t seed_ = 0;
    glm::vec3 spawn_{0.0f, 80.0f, 0.0f};

    std::vector<PlayerState> players_, stagingPlayers_;
    uint32_t playerPageTick_ = 0;
    uint16_t playerPageCount_ = 0;
    uint32_t playerPageMask_ = 0;
    std::vector<PlayerProfile> roster_, stagingRoster_;
    uint32_t rosterTick_ = 0;
    uint16_t rosterPageCount_ = 0;
    uint32_t rosterPageMask_ = 0;
    SessionInfo rosterInfo_;

    std::vector<MobState> mobs_;
    TornadoState tornado_;
    CataclysmSnapshot cataclysm_;
    uint32_t cataclysmSeq_ = 0;
    bool cataclysmSeqSet_ = false;
    double cataclysmReceivedAt_ = -1.0;
    uint32_t snapshotTickFloor_ = 0;
    double transitionAt_ = -1.0;
    std::array<std::vector<MobState>, 32> mobSlots_;
    uint32_t mobSetTick_ = 0;
    double mobSetTime_ = 0.0;
    std::unordered_map<uint32_t, double> mobLastSeen_;
    uint32_t mobMask_ = 0;
    uint16_t mobExpected_ = 0;
    InterpBuffer mobInterp_{0.15};
    // The hurt mobs of the latest mob health packet (tick 0: none yet), main thread.
    std::unordered_map<uint32_t, uint8_t> mobHealth_;
    uint32_t mobHealthTick_ = 0;
    // The pages of the pool set coming in (its tick and which pages are here),
    // and the last whole set (tick 0: none yet), main thread.
    uint32_t poolPagesTick_ = 0;
    uint8_t poolPageCount_ = 0;
    uint8_t poolPageMask_ = 0;
    std::array<std::vector<BloodPoolState>, 4> poolPages_;
    uint32_t poolSetTick_ = 0;
    std::vector<BloodPoolState> bloodPools_;
    bool bloodPoolsFresh_ = false;

    bool hasDodivuv_ = false;
    DodivuvState dodivuv_;
    // The dimension world state.
    uint32_t envTick_ = 0;
    double envReceivedAt_ = -1.0;
    float envTime_ = 0.3f, envRain_ = 0.0f;
    std::optional<float> envFlash_;
    GameRules hostRules_;
    WinterQuest::State hostWinterQuest_;
    ScatlingCampaignState hostScatlingCampaign_;
    std::optional<VillageStanding> hostVillage_;
    std::optional<WorldDifficulty> hostDifficulty_;

    std::vector<EditRecord> receivedEdits_;
    bool seedEditCursor_ = true;
    std::map<uint32_t, std::vector<EditRecord>> editPages_;
    uint32_t lastEditId_ = 0;
    std::vector<ClientEdit> pendingEdits_;
    uint32_t nextEditId_ = 1;
    // The world the last input spoke for and the state it gave, and the one
    // before it while edits made there wait for the host.
    struct SpokenWorld {
        uint32_t epoch = 0;
        uint8_t dimension = 0;
        PlayerState state;
    };
    SpokenWorld inputWorld_, leftWorld_;
    double leftWorldAt_ = -1.0;
    uint32_t lostEdits_ = 0;
    uint32_t inputSeq_ = 0;
    uint32_t ackedEditRequest_ = 0;

    // The last 64 admin-action and grant ids applied, oldest first.
    std::deque<uint32_t> adminIds_, grantIds_;
    std::unordered_set<uint32_t> adminIdSet_, grantIdSet_; // the ids of the queues above
    std::unordered_map<uint64_t, uint32_t> containerVersions_, pollutionVersions_;
    ArkProgression::State arkState_;
    std::vector<ArkDepositReceipt> arkReceipts_;
    std::vector<HurtEvent> hurts_;
    std::vector<LootGrant> loot_;
    std::vector<CageCaptureGrant> cageCaptures_;
    std::vector<CageReleaseResult> cageReleases_;
    std::vector<AnimalFeedResult> feedResults_;
    std::deque<PendingVehicleRequest> pendingVehicles_;
    std::vector<VehicleResult> vehicleResults_;
    uint32_t nextVehicleRequestId_ = 1;
    std::deque<PendingGameplayRequest> pendingGameplay_;
    std::vector<GameplayResult> gameplayResults_;
    uint32_t nextGameplayRequestId_ = 1;
    uint32_t containerSeq_ = 1;
    std::vector<ContainerState> containerStates_;
    std::vector<uint8_t> lastContainerUpdate_;
    std::vector<PollutionState> pollutionStates_;
    std::vector<ItemStack> stackGrants_;
    std::vector<AdminAction> adminActions_;
    uint32_t reliableSeq_ = 0;
    std::unordered_map<uint32_t, std::vector<uint8_t>> reliableBuffer_;
    std::deque<std::vector<uint8_t>> deferredPackets_;

    bool worldSyncBegun_ = false, worldSyncComplete_ = false, worldSyncTaken_ = false;
    uint32_t worldSyncEpoch_ = 0;
    uint8_t worldSyncDimension_ = 0;
    uint32_t worldSyncTotal_ = 0, worldSyncReceived_ = 0;
    std::vector<uint8_t> worldSyncBlob_;
    float worldSyncTime_ = 0.3f, worldSyncRain_ = 0.0f;
    glm::vec3 worldSyncSpawn_{0.0f, 80.0f, 0.0f};
    double syncStatusSentAt_ = -1.0;
    bool syncStatusDirty_ = false;

    std::unordered_map<ChunkPos, ChunkTransfer> transfers_;
    std::unordered_map<ChunkPos, std::unordered_map<uint32_t, EditRecord>> heldEdits_;
    std::unordered_map<ChunkPos, CompletedChunkAck> completedAcks_;
    std::vector<ChunkBlob> chunks_;
    std::vector<ChunkPos> pristine_;

    PendingTravel pendingTravel_;
    uint32_t nextTravelId_ = 1;
    std::deque<PendingTravel> portalTravels_;
    PortalPreview portalPreparation_;
    uint32_t nextPreparationId_ = 1;
    std::vector<PortalPreview> previews_;
    std::vector<PortalCorrection> corrections_;

    std::vector<PendingChat> pendingChats_;
    std::vector<std::string> chatLines_;
    uint32_t nextChatId_ = 1, chatCursor_ = 0;
    double chatAckSentAt_ = -1.0;
    bool chatAckDue_ = false;
    PlayerSkinData localSkin_;
    bool skinUploadActive_ = false;
    uint8_t skinFramesAcked_ = 0, skinNextFrame_ = 0;
    double skinUploadStamp_ = -1.0;
    std::vector<PlayerSkinData> skins_;
    // Skins being received, by player id: the next frame expected and the pixels so far.
    struct SkinReceive {
        std::array<uint8_t, 16> hash{};
        uint8_t model = 0;
        uint8_t next = 0;
        std::array<uint8_t, 64 * 64 * 4> pixels{};
    };
    std::unordered_map<uint8_t, SkinReceive> skinReceives_;
    // Chat lines received ahead of the cursor: sender, the sender's own number, text.
    struct BufferedChat {
        uint8_t sender = 0;
        uint32_t senderSeq = 0;
        std::string text;
    };
    std::map<uint32_t, BufferedChat> bufferedChats_;

    double joinTimer_ = 0.0, inputTimer_ = 0.0, lastUpdateAt_ = 0.0;
    bool sessionSealed_ = false; // the transport was sealed at the last update
    double lastHostPacketAt_ = 0.0;
    uint32_t packetsReceived_ = 0, packetsSent_ = 0, chunkAckPackets_ = 0;
    uint32_t sampledReceived_ = 0, sampledSent_ = 0;
    double rateSampleAt_ = 0.0;
    uint32_t receivedPerSecond_ = 0, sentPerSecond_ = 0;
};

// The name of a client connection phase, shown as the join screen's title; "?" above 6.
const char* connectionPhaseName(ConnectionPhase phase);
const char* connectionPhaseName(int32_t phase);

} // namespace tevak2::net
