#pragma once

// The authoritative host of a multiplayer session as the game reads it: its
// connections, the roster, the player states and the edit log it replicates.

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"
#include "net/BloodPoolState.h"
#include "net/CataclysmSnapshot.h"
#include "net/DatagramTransport.h"
#include "net/GamePackets.h"
#include "net/HeldShots.h"
#include "game/progression/ArkProgression.h"
#include "game/progression/WinterQuest.h"
#include "world/themed/ScatlingCampaign.h"
#include "net/MobState.h"
#include "net/MoveJudge.h"
#include "net/PlayerSkinData.h"
#include "net/PlayerState.h"
#include "net/SessionRecords.h"
#include "net/VehicleState.h"
#include "world/ChunkPos.h"
#include "world/GameRules.h"
#include "world/gen/Dodivuv.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {
struct ByteReader;
} // namespace tevak2

namespace tevak2::net {

// A guest's shot: kind 0 arrow, 1 pebble, 2 twilight shard, 3 mint volley,
// 4 lunar volley, 63 the rockets' freeze switch, else an Ultra shot's variant.
struct InProjectile {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    uint8_t kind = 0;
    glm::vec3 origin{0.0f};
    glm::vec3 velocity{0.0f};
    float damage = 0.0f;
    bool flag = false;
};

// A guest's animal requests (cage, feed).
struct EntityRequest {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    uint32_t mobNetId = 0;
    uint16_t item = 0xFFFF; // feeds only
};
// The two queues share one record and keep their own names.
using InCageCapture = EntityRequest;
using InAnimalFeed = EntityRequest;
// A guest picking up a ringing phone.
struct InPhoneAnswer {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    uint32_t phoneNetId = 0;
};
struct InCageRelease {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    glm::vec3 pos{0.0f};
    CagedAnimalData animal;
};

// A guest's ask for one chunk of a dimension.
struct InChunkRequest {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    ChunkPos cp{0, 0};
};

// A guest's ask to move to another dimension.
struct InWorldTravel {
    uint8_t clientId = 0;
    uint8_t fromDimension = 0;
    uint8_t target = 0;
    bool spawn = false; // an exit or return trip
    glm::vec3 position{0.0f};
    uint8_t pocketFlag = 0;
    uint32_t pocketAddress = 0;
    std::vector<glm::ivec3> footing; // at most 255 cells that must be solid at the arrival
    glm::vec3 arrival{0.0f};
    uint8_t arrivalGiven = 0;
    // A queued crossing of a portal pair: its entrance and exit.
    bool portal = false;
    PortalOpening from, to;
};

// A guest's ask for the view through a portal pair.
struct InPortalPrepare {
    uint8_t player = 0;
    uint32_t requestId = 0;
    PortalOpening first, second;
};

// The portal pair a guest's latest preparation names, and whether the game
// armed its look through (it found both openings on the host's blocks).
struct GuestPortalPair {
    PortalOpening entrance, exit;
    bool armed = false;
};

// A guest's command line, with the dimension and world epoch it believed it was in.
struct InCommand {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    uint32_t epoch = 0;
    std::string text;
};

// A guest's blow: kind 0 a mob, 1 a player, 2 a projectile removal.
struct InAttack {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    uint8_t kind = 0;
    uint32_t target = 0;
    float damage = 0.0f;
    glm::vec3 knockback{0.0f};
    uint8_t flag = 0;
    // Seconds by the host's clock since the sender's last blow it took, the
    // hand's charge; not on the wire.
    double sinceLastBlow = 1.0e9;
};

// A guest's break, placement or block use, stamped with its sender on receipt.
struct ClientEdit {
    uint32_t seq = 0;
    uint8_t dimension = 0;
    int32_t x = 0, y = 0, z = 0;
    uint16_t block = 0;
    uint8_t state = 0;
    uint16_t heldItem = 0xFFFF;
    uint8_t gameMode = 0;
    uint8_t clientId = 0;
    // Stamped on receipt: how long this guest's edits had been held back by
    // the host's rate when this one was taken.
    float heldBack = 0.0f;
};

// A guest's change to an open container (readOnly: only asks for the host's contents).
struct ContainerUpdate {
    bool readOnly = false; // the guest opens it: it asks for the host's contents
    bool closing = false;  // the guest's screen of it closed
    uint8_t client = 0;
    uint8_t dim = 0;
    uint32_t seq = 0; // the guest's count of its container updates
    glm::ivec3 pos{0};
    std::array<ItemStack, 27> slots{};
};

// A guest's vehicle action: 0 enter, 1 leave, 2 place the bus, 3 take a
// dealership car (slot bits 0-6, bit 7 paid); vehicle 1 is the bus.
struct InVehicleAction {
    uint8_t clientId = 0;
    uint8_t dimension = 0;
    uint32_t seq = 0;
    uint8_t action = 0;
    uint32_t vehicleId = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    uint8_t arg = 0;
};

// The latest driving input of a driving guest: steer -1..1, throttle -1, 0 or 1,
// flags bit 0 brake, bit 1 boost, bit 2 hop.
struct InVehicleControl {
    uint8_t clientId = 0;
    uint8_t dimension = 0; // the connection's
    uint32_t vehicleId = 0;
    float throttle = 0.0f;
    float steer = 0.0f;
    uint8_t buttons = 0; // three bits
};

// A guest's shard offered at a gate socket (query: only asks after an earlier
// transaction); valid is the host's verdict, made on arrival.
struct ArkDepositRequest {
    uint8_t clientId = 0;
    uint8_t socket = 0;
    uint64_t world = 0;
    uint64_t transaction = 0;
    bool query = false;
    bool valid = false;
    uint8_t dimension = 0;
    glm::vec3 pos{0.0f};
};

// One connection's one-time events, each in a numbered envelope resent until
// the client acknowledges it.
struct ReliableEvents {
    static constexpr size_t kCapacity = 4096;
    static constexpr size_t kWindow = 8;
    struct Entry {
        uint32_t seq = 0;
        std::vector<uint8_t> packet; // the whole envelope, built once
        double lastSent = -1.0;
    };
    std::deque<Entry> queue;
    uint32_t nextSeq = 1;
    bool overflowed = false;

    // False, taking no number, when full or the envelope would pass kSafePayload.
    bool enqueue(const std::vector<uint8_t>& payload);
    // Hands each of the first kWindow entries that was never sent, or not for
    // 0.2 s, to send, stamped with now.
    void forEachDue(double now, const std::function<void(const std::vector<uint8_t>&)>& send);
    // Removes every entry up to a sent one with this sequence.
    void acknowledge(uint32_t seq);
    size_t pendingCount() const { return queue.size(); }
};

// The hash of the host's connection table: a relayed route by its peer id, an
// address route by the address hash.
struct RouteHash {
    size_t operator()(const Route& r) const;
};

class Host {
public:
    // The queued requests of the guests, as the host's own records.
    using InChunkRequest = net::InChunkRequest;
    using InCommand = net::InCommand;
    using InAttack = net::InAttack;
    using InProjectile = net::InProjectile;
    using InCageCapture = net::InCageCapture;
    using InCageRelease = net::InCageRelease;
    using InAnimalFeed = net::InAnimalFeed;
    using InPhoneAnswer = net::InPhoneAnswer;
    using InPortalPrepare = net::InPortalPrepare;
    using InVehicleAction = net::InVehicleAction;
    using InVehicleControl = net::InVehicleControl;
    using InWorldTravel = net::InWorldTravel;

    // One world's moving state as its clients receive it.
    struct ReplicatedWorld {
        TornadoState tornado;
        CataclysmSnapshot cataclysm;
        std::vector<MobState> mobs;
        std::vector<VehicleState> vehicles; // at most 16
        std::vector<BloodPoolState> bloodPools; // oldest first
    };

    // One line of the chat log; clientId 0 and clientSeq 0 for a line of the host.
    struct ChatRecord {
        uint32_t seq = 0;
        uint8_t clientId = 0;
        uint32_t clientSeq = 0;
        std::string line;
        uint8_t to = 0; // 0: every connection; else the one player it is for
    };

    // One connected client; owned by the host, touched on its thread only.
    struct Conn {
        uint32_t key = 0;
        Route route;
        uint8_t playerId = 0;
        // The account the guest proved at its join (signed over this session's
        // key); none: a stranger the host keeps nothing of once it leaves.
        std::optional<Key32> account;
        // Welcomed only once the game knows where to put it (a returning guest
        // waits for the ground of its place); nothing else goes out meanwhile.
        bool welcomeHeld = false;
        uint32_t worldEpoch = 1;
        uint8_t dimension = 0;
        uint8_t transitionCountdown = 0;
        // The pools last sent (their places and sizes, with the world) and when:
        // a change goes out within two ticks, the same pools again each second.
        uint64_t bloodPoolsSent = 0;
        uint32_t bloodPoolsSentTick = 0;
        // The world the guest was last moved out of, and where the host last held
        // it there: edits it made there before it heard of the move still land.
        uint32_t leftEpoch = 0;
        uint8_t leftDimension = 0;
        PlayerState leftState;
        double leftAt = -1.0;
        std::string name, pronouns, politics;
        double lastHeard = 0.0;
        // The moves the host took and where it last placed the guest itself.
        MoveRecord moves;
        uint32_t lastPocketId = 0;
        double lastPocketTime = -100.0;
        uint32_t lastInputSeq = 0;
        double rateWindowStart = 0.0;
        uint32_t rateCount = 0;
        glm::vec3 worldSyncSpawn{0.0f, 80.0f, 0.0f};
        uint32_t chatCursor = 0;
        // The client numbers only the lines it is sent: its number of the line at chatCursor.
        uint32_t chatWire = 0;
        bool awaitingSync = true;
        PlayerState state;
        uint32_t editCursor = 0;
        uint32_t lastEditRequestSeq = 0;
        double editWindowStart = 0.0;
        uint32_t editsInWindow = 0;
        double editsHeldSince = -1.0; // since when edits wait for the rate or a pack; negative: none wait
        // The placement that waits for the pack to hold its block, and since when.
        uint32_t packWaitSeq = 0;
        double packWaitSince = -1.0;
        double joinedAt = 0.0;
        uint32_t dungeonGroup = 0;
        // The game mode the host gave this guest (the world's at join, then what a
        // host command set); every request is judged by it, never by the guest's byte.
        uint8_t grantedMode = 0;
        double modeToldAt = -100.0;
        // The last set-back, and the moves refused since it.
        double setBackAt = -100.0;
        uint32_t moveRefusals = 0;
        // By what was refused and why (blows, shots, the hand): the last line
        // about it, and those refused since.
        struct IntentLog {
            double loggedAt = -100.0;
            uint32_t refused = 0;
        };
        std::map<std::pair<std::string, std::string>, IntentLog> intentLogs;

        // Chat lines taken from this client and the pump of the log to it.
        uint32_t lastChatSeq = 0;
        double chatWindowStart = 0.0;
        uint32_t chatCount = 0;
        double lastChatPump = -1.0;
        double lastCommandTime = -100.0;

        // The skin this client is uploading, and the skins going to it.
        double lastSkinUploadTime = -100.0;
        std::array<uint8_t, 16> uploadHash{};
        uint8_t uploadModel = 0;
        uint8_t uploadNext = 0;
        std::vector<uint8_t> uploadPixels; // sized when an upload starts
        struct SkinSend {
            std::shared_ptr<const PlayerSkinData> skin;
            uint8_t acked = 0;
            uint8_t nextFrame = 0;
            double lastSendTime = -1.0;
        };
        std::unordered_map<uint8_t, SkinSend> skinSends;

        // Driving input, the newest vehicle and container requests, and the
        // container and pollution states still to be sent.
        InVehicleControl vehicleControl;
        uint32_t lastVehicleSeq = 0;
        VehicleResult lastVehicleResult;
        uint32_t lastContainerSeq = 0;
        // The newest of its container updates the game has judged: a state
        // sent after says so, and its game holds its own moves until then.
        uint32_t containerSeqAnswered = 0;
        struct PendingContainer {
            uint32_t sequence = 0;
            uint32_t answered = 0;
            uint8_t dim = 0;
            glm::ivec3 pos{0};
            std::array<ItemStack, 27> slots{};
            uint8_t sendsLeft = 1;
        };
        std::deque<PendingContainer> pendingContainers;
        // The container states this guest was last sent, newest last: its game
        // sends what it was shown back, and that is no change of its own.
        struct ToldContainer {
            double at = 0.0;
            uint8_t dim = 0;
            glm::ivec3 pos{0};
            std::array<ItemStack, 27> slots{};
        };
        std::deque<ToldContainer> toldContainers;
        // The items the host itself gave this guest (loot, grants, a host's give),
        // and of each how many it handed over less those it saw leave through
        // its own hands (a drop, a use it answered, a container put, a clear).
        std::unordered_set<uint16_t> givenItems;
        std::unordered_map<uint16_t, uint32_t> givenCounts;
        // What left the pack before the host heard it come in (a use ahead
        // of the craft that made its item, on another path): what comes in a
        // moment later pays it back first.
        struct Owed {
            uint32_t count = 0;
            double since = 0.0;
        };
        std::unordered_map<uint16_t, Owed> owedCounts;
        // The animals in the cages the host handed over (a capture, a pick-up,
        // a take from a shared container), less those it saw leave.
        std::vector<CagedAnimalData> cagedGiven;
        // What the story town's robbery took of those counts, kept aside until
        // the return gives it back: the guest's game keeps its bag meanwhile.
        struct StoryKeeping {
            bool robbed = false;
            std::unordered_map<uint16_t, uint32_t> counts;
            std::vector<CagedAnimalData> caged;
        };
        StoryKeeping storyKept;
        struct PendingPollution {
            uint32_t revision = 0;
            uint8_t dim = 0;
            int32_t x = 0, z = 0;
            uint16_t points = 0;
            uint8_t sendsLeft = 1;
        };
        std::deque<PendingPollution> pendingPollution;

        // The one-second window of accepted blows, when the last blow of a hand
        // was taken (negative: never), and the shots each kind of held weapon
        // may still fire (with when that was worked out; negative: never).
        double attackWindowStart = 0.0;
        uint32_t attackCount = 0;
        double lastBlowAt = -1.0;
        std::array<double, kHeldShotKinds> shotCredit{};
        std::array<double, kHeldShotKinds> shotCreditAt{-1.0, -1.0, -1.0, -1.0, -1.0};

        // Travel requests and the long replies of the last immediate portal travels.
        double lastTravelTime = -10.0;
        uint32_t lastTravelRequestId = 0;
        std::map<uint32_t, std::vector<uint8_t>> travelReplies;

        // The current portal preparation and the preview of its exit side.
        uint32_t preparationId = 0;
        uint32_t preparationEpoch = 0;
        PortalOpening preparationEntrance, preparationExit;

        // One-time events, the last gameplay request taken and its answer, and
        // the sources of grant and admin-action ids.
        ReliableEvents events;
        uint32_t lastGameplaySeq = 0;
        GameplayResult lastGameplayResult;
        uint32_t grantCounter = 1;
        uint32_t adminCounter = 1;
        std::vector<uint8_t> previewBytes;
        uint32_t previewAcked = 0;
        uint32_t previewFrameCount = 0;
        uint32_t previewNext = 0;
        double previewLastSend = -1.0;

        // One outgoing chunk, sent in acknowledged frames.
        struct ChunkTransfer {
            std::shared_ptr<const std::vector<uint8_t>> data;
            uint32_t baseEditId = 0;
            uint32_t epoch = 0;
            uint8_t dimension = 0;
            uint32_t frameCount = 1;
            uint32_t acked = 0;
            uint32_t nextFrame = 0;
            double lastSendTime = -1.0;
            double lastProgressTime = 0.0;
        };
        std::unordered_map<ChunkPos, ChunkTransfer> chunkTransfers;
        // When the guest last asked for each chunk of the world it is in: a body
        // there may be held still by its game until that ground has come.
        struct GroundAsk {
            uint32_t epoch = 0;
            uint8_t dimension = 0;
            double at = 0.0;
        };
        std::unordered_map<ChunkPos, GroundAsk> groundAsked;

        // The whole-world transfer after a join or a transition.
        bool syncing = false;
        bool syncDone = false;
        std::shared_ptr<const std::vector<uint8_t>> syncBlob;
        uint32_t syncEpoch = 0;
        uint8_t syncDimension = 0;
        uint32_t syncFrameCount = 0;
        uint32_t syncAcked = 0;
        uint32_t syncNext = 0;
        double syncLastSend = -1.0;
        float worldSyncTime = 0.0f;
        float worldSyncRain = 0.0f;
        uint32_t syncBaseEditId = 0;
    };

    // The most edit records kept, and how many go at once when it is exceeded.
    static constexpr size_t kEditLogLimit = 32768;
    static constexpr size_t kEditLogTrim = 8192;

    // The lowest free player id 1..31, marked used; 0 when none is free.
    uint8_t allocPlayerId();
    void releasePlayerId(uint8_t id);
    Conn* connForRoute(const Route& route);
    size_t clientCount() const { return conns_.size(); }
    uint32_t maxPacketSent() const { return maxPacketSent_; }
    // False, sending nothing, for a packet over kMaxPacket bytes.
    bool sendPacket(const Route& route, const uint8_t* bytes, size_t length);
    // The game mode the host gave a guest; nothing for an unknown player.
    std::optional<uint8_t> guestMode(uint8_t player) const;
    // When a guest joined; nothing for an unknown player.
    std::optional<double> joinedAt(uint8_t player) const;
    // Whether the host has given a guest that item in this session; and notes
    // what it gave by other means than its grants (a take from a shared chest)
    // and what left the guest through the host other than by an answered use
    // (a put into a shared chest).
    bool gaveItem(uint8_t player, uint16_t item) const;
    void noteItemGiven(uint8_t player, uint16_t item, uint32_t count);
    // mayOwe: a leave the host may hear before what brought the item (a placement
    // before the craft of its block): the next of it to come pays it back.
    void noteItemLeft(uint8_t player, uint16_t item, uint32_t count, bool mayOwe = false);
    // A signed change: given when positive, left when negative.
    void movePack(uint8_t player, uint16_t item, int64_t count);
    // The items given so far, in id order, and items the host gave it before
    // (the game's record of an earlier session of the same account).
    std::vector<uint16_t> givenItems(uint8_t player) const;
    void addGivenItems(uint8_t player, const std::vector<uint16_t>& items);
    // How many of an item the guest holds by the host's own count: what the
    // host handed it less what it saw leave; the guest's word counts for
    // nothing. All counts above zero, and counts an earlier session left.
    uint32_t givenCount(uint8_t player, uint16_t item) const;
    // Gives back what a refused act spent in the guest's game: the host's pack
    // never lost it, so it is not counted again.
    void sendRefund(uint8_t player, uint16_t item, uint16_t count);
    // The same for a whole stack, the animal in a cage and all.
    void sendRefund(uint8_t player, const ItemStack& stack);
    std::map<uint16_t, uint32_t> givenCounts(uint8_t player) const;
    // The same with what the story town's robbery keeps aside: what the
    // guest holds by the host's records once the robbery ends.
    std::map<uint16_t, uint32_t> heldCounts(uint8_t player) const;
    // Whether the story town robbed a guest and the host keeps its counts
    // aside until the return (the robbery and return are admin actions).
    bool keepsStoryBag(uint8_t player) const;
    // Whether the guest holds every one of these caged animals by the host's
    // records: each one the host handed it, or one in a cage the host counts
    // whose animal it never saw (a cage an earlier session left). A Creative
    // guest holds any; an unknown player none.
    bool holdsCagedAnimals(uint8_t player, const std::vector<CagedAnimalData>& animals) const;
    void noteCagedGiven(uint8_t player, const CagedAnimalData& animal);
    void noteCagedLeft(uint8_t player, const CagedAnimalData& animal);
    void addGivenCounts(uint8_t player, const std::map<uint16_t, uint32_t>& counts);
    // The account a guest proved at its join; none for a stranger or an unknown player.
    std::optional<Key32> guestAccount(uint8_t player) const;
    // The state the host last took from a guest (where it placed it, before any).
    std::optional<PlayerState> guestState(uint8_t player) const;
    // Where the host last held a guest in the world it was just moved out of,
    // while edits made there may still come in; none for any other world.
    std::optional<PlayerState> leftWorldState(uint8_t player, uint8_t dim) const;
    // From the join callback on: the guest is told nothing, not even its welcome,
    // until the game releases it (after placing it with transitionClient).
    void holdWelcome(uint8_t player);
    void releaseWelcome(uint8_t player);
    // The states of one container sent to a guest within the last `within`
    // seconds, and the newest one however old, oldest first, each with when it went.
    struct ContainerTold {
        double at = 0.0;
        std::array<ItemStack, 27> slots{};
    };
    std::vector<ContainerTold> containerStatesTold(uint8_t player, uint8_t dim, const glm::ivec3& pos, double now,
                                                   double within) const;
    // Whether a client may enter the pocket now: a different pocket at most every 5 s.
    bool allowPocket(Conn& c, uint32_t pocket, double now);
    uint32_t networkTick() const { return networkTick_; }
    uint32_t hostWorldEpoch() const { return hostWorldEpoch_; }
    bool relayReady() const { return transport_.relayReady(); }
    bool relayUnreachable() const { return transport_.relayUnreachable(); }
    uint64_t relayGameBytes() const { return transport_.relayGameBytes(); }
    uint64_t directGameBytes() const { return transport_.directGameBytes(); }
    DatagramTransport& transport() { return transport_; }
    // A relayed client's direct path, found by its player id; false (or nothing)
    // for an id with no relayed connection.
    bool setClientDirectPath(uint8_t player, const Address& address);
    void clearClientDirectPath(uint8_t player);
    bool clientDirectPath(uint8_t player) const;

    // Start a direct session on a UDP port, or register one at a relay; false when
    // it cannot start.
    bool start(uint16_t port, uint32_t seed);
    // A direct session bound to one local address ("0.0.0.0" for every one).
    bool startDirect(const std::string& bindAddress, uint16_t port, uint32_t seed);
    bool startRelay(const std::string& relayHost, uint16_t relayPort, uint32_t seed,
                    const RelaySessionOptions& options);
    // The most players in the session, the host's own included (2..32); joins
    // past it are refused with a reason the joiner sees.
    void setPlayerLimit(int32_t players);
    int32_t playerLimit() const { return playerLimit_; }
    // Whether the session was opened to be listed publicly.
    bool isPublic() const;
    // Ends the session: the clients are told and the transport closes.
    void stop();
    // The host's transport is up and its relay session registered and live.
    bool transportValid() const;
    bool relaySessionLive() const;
    // A session opened on a UDP port of its own (not through a relay) and still up.
    bool directSessionLive() const;
    size_t connectedRemotePlayers() const;
    std::string sessionCode() const;
    // Two players (0: the host's own) in one dimension and replication group.
    bool sameClientWorld(uint8_t a, uint8_t b) const;
    // Appends an edit to the log replicated to the clients in that dimension
    // (the host player's dimension when none is given).
    void recordEdit(int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state);
    void recordEdit(uint8_t dim, int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state);
    // The same for the clients of one dungeon run or pocket group; group 0 records nothing.
    void recordEditForDungeonGroup(uint32_t group, int32_t x, int32_t y, int32_t z, uint16_t block, uint8_t state,
                                   uint8_t dim);

    // The same for one client only, and loot granted to one client.
    void recordEditForClient(uint8_t player, uint8_t dim, int32_t x, int32_t y, int32_t z, uint16_t block,
                             uint8_t state);
    void sendLoot(uint8_t player, uint16_t item, uint16_t count, int32_t value);
    // A kill credited to a remote player: the loot event of its experience with
    // one byte more, the kind it killed, for the player's own game to reward.
    void sendKill(uint8_t player, int32_t experience, uint8_t killed);
    // Experience alone (an orb, what a stand-in gathered): the loot event of no
    // item with a count of 1, which no game takes for a kill (a kill's count is 0).
    void sendExperience(uint8_t player, int32_t experience);
    // Grants a remote player a stack it picked up.
    void sendStackGrant(uint8_t player, const ItemStack& stack);

    // Exchanges packets with every connection and fills the request queues.
    void update(double now, const PlayerState& local);
    // The requests of one kind since the last call, in arrival order.
    std::vector<InCommand> drainCommands();
    std::vector<InAttack> drainAttacks();
    std::vector<ClientEdit> drainClientEdits();
    std::vector<GameplayRequest> drainGameplayRequests();
    void sendGameplayResult(uint8_t client, const GameplayResult& result);
    // Gate deposits since the last call (invalid offers too, for the game to
    // refuse), and the answer to one.
    std::vector<ArkDepositRequest> drainArkDeposits();
    void sendArkReceipt(uint8_t client, const ArkDepositReceipt& receipt);
    // The reliable events waiting for one client's acknowledgement; 0 for an unknown client.
    size_t pendingEvents(uint8_t client) const;
    // Shots, animal and prop requests, chunk and travel requests since the last call.
    std::vector<InProjectile> drainProjectiles();
    std::vector<InCageCapture> drainCageCaptures();
    std::vector<InCageRelease> drainCageReleases();
    std::vector<InAnimalFeed> drainAnimalFeeds();
    std::vector<InPhoneAnswer> drainPhoneAnswers();
    std::vector<InChunkRequest> drainChunkRequests();
    std::vector<InWorldTravel> drainWorldTravelRequests();
    std::vector<PlayerSkinData> drainSkins();
    std::vector<uint8_t> takeClientsAwaitingSync();
    void sendCageCapture(uint8_t client, bool ok, const CagedAnimalData& animal);
    // A release done takes its animal out of the records of what the guest holds.
    void sendCageReleaseResult(uint8_t client, bool ok, const CagedAnimalData& released = {});
    void sendAnimalFeedResult(uint8_t client, uint8_t result);
    void sendChunk(uint8_t client, ChunkPos pos, const std::vector<uint8_t>& bytes);
    void sendPristineChunk(uint8_t client, ChunkPos pos);
    void beginWorldSync(uint8_t client, std::vector<uint8_t> blob, float timeOfDay, float rain);
    // Portal previews: the guests' asks, whether an ask is still the guest's
    // latest, the answer, the pair a guest's latest ask names; and the check
    // the host asks before a guest crosses.
    std::vector<InPortalPrepare> drainPortalPreparations();
    bool portalPreparationCurrent(uint8_t player, uint32_t requestId) const;
    void finishPortalPreparation(uint8_t player, uint32_t requestId, std::vector<uint8_t> payload);
    // The world refuses the guest's current preparation: answered with no
    // preview and logged; false when it is no longer current.
    bool refusePortalPreparation(uint8_t player, uint32_t requestId, const char* why);
    std::optional<GuestPortalPair> portalPairOf(uint8_t player) const;
    std::function<bool(uint8_t player, const PortalOpening& entered, const PortalOpening& left, const glm::vec3& at)>
        portalTravelCheck;
    // The host's world on a guest's stated move (state from, state to, the mode
    // the host gave it, the vehicle it drives); unset, every move is taken by
    // speed alone.
    std::function<MoveWorldCheck(const PlayerState& from, const PlayerState& to, uint8_t mode, uint32_t vehicle)>
        moveCheck;
    // Where a guest set back for rising with nothing to stand on comes down: the
    // ground or fluid below where the host holds it. Unset or none, it stays.
    std::function<std::optional<glm::vec3>(const PlayerState& at)> landingBelow;
    // The nearest free place to stand to a point of a dimension: where a guest
    // that joins there is put. Unset, the point itself.
    std::function<glm::vec3(uint8_t dim, const glm::vec3& at)> freePlace;
    // Whether the host lets this guest ride that mob in that dimension; a claim
    // it does not is dropped from the state the host keeps and relays. Unset,
    // every claim is kept.
    std::function<bool(uint8_t player, uint8_t dim, uint32_t mob)> mountCheck;
    // Whether a guest of the mode the host gave it may hold the item it names
    // in its hand (given: the host gave it that item); a claim it may not make
    // is dropped from the state the host keeps and relays, an empty hand.
    // Unset, every claim is kept.
    std::function<bool(uint8_t mode, uint16_t item, bool given)> holdCheck;
    // Whether a guest's edit spends one of its held item out of the pack (its
    // own block placed, a bounded mode). One the pack does not hold yet waits a
    // moment for the guest to send it again: the craft or take that brings the
    // block travels on another path. Unset, none waits.
    std::function<bool(const ClientEdit& edit)> spendsPack;
    // The host's world on what a guest strikes or shoots from: whether the way
    // from its eyes is clear to the target (an entity's net id; else a player
    // standing at `at` when body is set, or the point `at` where a shot starts).
    // Unset, reach alone decides.
    std::function<bool(const PlayerState& guest, uint8_t mode, uint32_t mob, const glm::vec3& at, bool body)>
        sightCheck;
    // What the clients of each dimension see move this frame.
    void setDimensionSnapshot(uint8_t dim, const TornadoState& tornado, const CataclysmSnapshot& cataclysm,
                              const std::vector<MobState>& mobs);
    void setVehicleSnapshot(uint8_t dim, const std::vector<VehicleState>& vehicles);
    void setBloodPoolSnapshot(uint8_t dim, const std::vector<BloodPoolState>& pools);
    // A guest's own run or pocket; its pools after its dungeon snapshot.
    void setClientBloodPools(uint8_t client, const std::vector<BloodPoolState>& pools);
    void setClientDungeonSnapshot(uint8_t client, const std::vector<MobState>& mobs, uint8_t dim,
                                  const TornadoState& tornado);
    // The host player's own disasters; a change of dimension raises the host's world epoch.
    void setCataclysmSnapshot(const CataclysmSnapshot& cataclysm);
    // Whether the worlds want refreshing: there are connections and a network
    // tick ran since the last refresh.
    bool snapshotDue() const;
    // The world a connection is in: its private dungeon or pocket record, else its dimension's.
    const ReplicatedWorld& replicatedWorld(const Conn& c) const;
    // A dimension's record; a value past the last dimension reads the first.
    const ReplicatedWorld& replicatedWorld(uint8_t dim) const { return replicatedWorlds_[dim > 14 ? 0 : dim]; }
    const TornadoState& hostTornado() const { return hostTornado_; }
    const CataclysmSnapshot& hostCataclysm() const { return hostCataclysm_; }
    // The time of day, rain and lightning flash (0..1) the clients receive with
    // their updates; the seed is the one the session started with.
    void setReplicatedWorld(uint32_t seed, float timeOfDay, float rain, float flash = 0.0f);
    // The story's state the clients receive with their updates.
    void setReplicatedStory(const DodivuvState& story);
    // Container updates and vehicle actions since the last call; the drivers'
    // latest inputs; the answer to a vehicle action.
    // The game has judged this guest's container update (taken, refused or
    // left): the states broadcast from now on answer it.
    void answerContainerUpdate(uint8_t player, uint32_t seq);
    std::vector<ContainerUpdate> drainContainerUpdates();
    std::vector<InVehicleAction> drainVehicleActions();
    std::vector<InVehicleControl> vehicleControls() const;
    void sendVehicleResult(uint8_t client, const VehicleResult& result);
    // Replication of an edit the host applied, and of the host's block where it refused one.
    void recordAppliedEdit(const ClientEdit& edit, uint16_t block, uint8_t state);
    void recordEditEcho(const ClientEdit& edit, uint16_t block, uint8_t state);
    // A client's current dimension and world epoch; 0 for an unknown client.
    uint8_t clientDimension(uint8_t client) const;
    uint32_t clientWorldEpoch(uint8_t client) const;
    void broadcastChatLine(const std::string& line);
    // A line of the host for one guest alone (an answer to its command line).
    void tellChatLine(uint8_t playerId, const std::string& line);
    // False for an id that names no connected player.
    bool kick(uint8_t id, bool ban);
    void sendHurt(uint8_t client, float damage, const glm::vec3& from, uint8_t sourceKind);
    // A session command's change to one guest's player (see AdminAction).
    void sendAdminAction(uint8_t client, const AdminAction& action);
    // The relay session's invite text, its address, and whether registering timed out.
    std::string invite() const;
    std::string relayEndpoint() const;
    bool relayTimedOut() const;
    // Every connection's state, and those the hosting player may see (all but
    // guests in a dungeon or pocket instance it is not in); rebuilt each update.
    const std::vector<PlayerState>& clientStates() const { return clientStates_; }
    const std::vector<PlayerState>& players() const { return players_; }
    // A chunk's pollution points and a container's 27 stacks, to every client in that dimension.
    void broadcastPollutionState(uint8_t dim, int32_t chunkX, int32_t chunkZ, int32_t points, uint8_t sends = 1);
    // Each state goes out in sends (1..3) pages; group names the dungeon run or
    // pocket of dimensions 10 and 13.
    void broadcastContainerState(uint8_t dim, const glm::ivec3& pos, const std::array<ItemStack, 27>& stacks,
                                 uint8_t sends, uint32_t group);
    uint32_t containerPacketCount() const { return containerPacketCount_; }
    const std::deque<ChatRecord>& chatLog() const { return chatLog_; }
    // BLAKE2b, 16 bytes, of the 16384 pixel bytes and the model byte.
    static std::array<uint8_t, 16> skinHash(const std::array<uint8_t, 64 * 64 * 4>& pixels, uint8_t model);
    // Starts sending a skin to every connection but the excluded id and the owner.
    void queueSkinForClients(const std::shared_ptr<const PlayerSkinData>& skin, uint8_t excluded);

    // The hosting player (id 0) first, then every connection in join order.
    std::vector<PlayerProfile> profiles() const;
    const std::vector<EditRecord>& editLog() const { return editLog_; }
    // The sequence of the newest edit recorded; 0 before any.
    uint32_t lastEditSeq() const { return nextEditSeq_ - 1; }
    // One connection's edit pages of this network tick.
    void sendSnapshot(const Conn& c);
    // Whether a client may ask for a chunk: inside the world and near its player.
    static bool chunkRequestAllowed(const Conn& c, ChunkPos pos);
    // Whether the guest's ground at pos may not have reached it yet: a chunk it
    // asked for a little while ago, or one still being sent.
    static bool awaitsGround(const Conn& c, const glm::vec3& pos, double now);
    size_t pendingChunkTransfers(uint8_t client) const;
    bool clientSyncing(uint8_t client) const;
    // The senders of one connection's transfers; each frame spends one unit of budget.
    void pumpWorldSync(Conn& c, uint32_t& budget);
    void pumpChunkTransfers(Conn& c, uint32_t& budget, double now);

    // What the game hears of players joining, leaving and chatting.
    std::function<void(uint8_t player, const std::string& name)> onClientJoined;
    std::function<void(uint8_t player, const std::string& name)> onClientLeft;
    std::function<void(uint8_t player, const std::string& line)> onChat;
    // Whether the game will refuse a guest's command line (the text as cleaned);
    // a refused line, like its refusal, stays with its sender. Unset, none is.
    std::function<bool(uint8_t player, const std::string& line)> commandRefused;
    // The host player's profile and skin as every client sees them.
    void setLocalProfile(const std::string& name, const std::string& pronouns, const std::string& politics);
    void setLocalSkin(const PlayerSkinData& skin);
    // Whether the host's own player stands in the world as a body: a dedicated
    // host's has none, so nothing of it is relayed, struck or picked.
    void setLocalBody(bool body) { localBody_ = body; }
    bool localBody() const { return localBody_; }
    // The two bytes the roster pages carry to every client; a change is sent once
    // the roster is marked dirty.
    struct SessionInfo {
        uint8_t spawnBiome = 255;
        uint8_t defaultGameMode = 0;
        bool operator==(const SessionInfo&) const = default;
    };
    SessionInfo sessionInfo() const;
    void setSessionInfo(const SessionInfo& info);
    void markRosterDirty();
    // Puts a client into a dungeon run's replication group, and moves a client to
    // a dimension and position.
    void setClientDungeonGroup(uint8_t player, uint32_t group);
    // False when the move cannot be made (no such client, a position no world holds).
    bool transitionClient(uint8_t player, uint8_t dim, const glm::vec3& pos);

    // Sends the active dimension's tornado to the clients.
    void setTornadoState(const TornadoState& state);
    // Moves a client to another dimension as its own travel request would;
    // false when refused.
    bool requestClientWorldTravel(uint8_t player, uint8_t dim, bool spawn);

    // players() as the game draws them.
    std::vector<RemotePlayer> remotePlayers;
    // The leading level values sent with every world update, and the gate
    // progression (world 0: none, then nothing is sent).
    GameRules gameRules;
    WinterQuest::State winterQuest;
    ScatlingCampaignState scatlingCampaign;
    VillageStanding village;
    WorldDifficulty difficulty;
    ArkProgression::State arkState;

private:
    // The route of that player's connection when it goes through the relay.
    const Route* relayRouteOf(uint8_t player) const;
    void resetSession(uint32_t seed);
    // The world blobs cached and every replicated world back to its defaults.
    void resetWorlds();
    void receivePackets(double now, const PlayerState& local);
    void handleJoin(const Route& route, const uint8_t* body, size_t length, double now, const PlayerState& local);
    void refuseJoin(const Route& route, uint8_t reason, const std::string& why, double now);
    // Whether the host or a guest goes by this name or one that looks like it.
    bool nameInUse(const std::string& name) const;
    bool accountSeated(const Key32& account) const;
    // The account of a join's tail when its signature holds for the session
    // the route sealed; none for a tail that is missing, short or forged.
    std::optional<Key32> readJoinAccount(const Route& route, ByteReader& r) const;
    void handleInput(Conn& c, const uint8_t* body, size_t length, double now);
    // Why the new position is no move the guest could have made since the moves
    // the host took (or since the host placed it); None takes it.
    MoveRefusal judgeMove(const Conn& c, const PlayerState& before, double now, MoveWorldCheck& world) const;
    // A refused move: the guest goes back where the host last saw it.
    void setBack(Conn& c, MoveRefusal why, double distance, double now);
    // The guest hears the mode the host gave it when its own byte says otherwise.
    void correctMode(Conn& c, uint8_t claimed, double now);
    void sendWelcome(const Conn& c);
    std::map<uint32_t, Conn>::iterator eraseConn(std::map<uint32_t, Conn>::iterator it);
    // A guest's stay ends (it left, was sent away or fell silent): what the
    // robbery kept goes back, the game hears of it and the connection goes.
    std::map<uint32_t, Conn>::iterator dropConn(std::map<uint32_t, Conn>::iterator it);
    // What the robbery kept aside goes back into the guest's counts.
    static void giveBackStoryBag(Conn& c);
    void dropLostAndSilent(double now);
    void runNetworkTick(double now, const PlayerState& local);
    bool readStateBlock(Conn& c, ByteReader& r) const;
    // The offhand, boots and head the input message carries last, after the edits and
    // the drive (read from a copy of the reader at the edits); none without them.
    static void readCarriedItems(PlayerState& s, ByteReader r);
    // False when the edits ran short and the rest of the input must be ignored.
    // leftWorld: edits stamped with the world the guest was just moved out of.
    bool readEditRequests(Conn& c, ByteReader& r, double now, bool leftWorld = false);
    // Whether the pack holds one more of an edit's item than the placements of
    // it already taken in and not yet judged.
    bool packHolds(const Conn& c, const ClientEdit& e) const;
    bool leftWorldStamp(const Conn& c, uint32_t epoch, uint8_t dim, double now) const;
    void handleLeftWorldInput(Conn& c, ByteReader& r, double now);
    void appendEdit(const EditRecord& e);
    std::vector<std::vector<uint8_t>> buildRosterPages() const;
    void sendPlayerPages(const Conn& r, const PlayerState& local);
    bool sameInstance(uint8_t dim, uint32_t group, uint8_t otherDim, uint32_t otherGroup) const;
    const Conn* connForPlayer(uint8_t id) const;
    void rebuildPlayerLists();
    Conn* connForPlayer(uint8_t id);
    void handleChunkRequest(Conn& c, ByteReader& r);
    void handleChunkAck(Conn& c, ByteReader& r, double now);
    void handleWorldSyncStatus(Conn& c, ByteReader& r);
    void sendSyncComplete(const Conn& c);
    void queueEvent(Conn& c, const std::vector<uint8_t>& payload);
    void sendAdminPacket(Conn& c, const AdminAction& action);
    // mayOwe: what leaves beyond the count is owed a few seconds (see Conn::owedCounts).
    static void countGiven(Conn& c, uint16_t item, int64_t count, bool mayOwe = false);
    static void cagedGiven(Conn& c, const CagedAnimalData& animal);
    static void cagedLeft(Conn& c, const CagedAnimalData& animal);
    static bool holdsCaged(const Conn& c, const std::vector<CagedAnimalData>& animals);
    void writeGameplayResult(const Conn& c, const GameplayResult& result);
    void pumpReliableEvents(Conn& c, double now);
    void handleGameplayRequest(Conn& c, ByteReader& r, double now);
    void handleArkDeposit(Conn& c, ByteReader& r, double now);
    void handleTravel(Conn& c, ByteReader& r, double now);
    void handleImmediatePortalTravel(Conn& c, uint32_t id, uint8_t target, const PortalOpening& from,
                                     const PortalOpening& to, const glm::vec3& arrival, uint32_t preparation,
                                     uint32_t epoch, uint8_t source, double now);
    // The host's answer to a portal trip, kept for the guest's resends.
    void answerPortalTravel(Conn& c, uint32_t id, bool accepted);
    void handlePortalPreparation(Conn& c, ByteReader& r, double now);
    void refusePortalPreparation(Conn& c, uint32_t id, const char* why, double now);
    void handlePreviewAck(Conn& c, ByteReader& r);
    void pumpPortalPreview(Conn& c, double now);
    void sendWorldState(const Conn& c);
    void sendWorldInfo(const Conn& c);
    void sendStoryState(const Conn& c);
    void sendMobPages(const Conn& c);
    void sendMobHealth(const Conn& c);
    void sendBloodPools(Conn& c);
    void receiveExchange(Conn& c, uint8_t type, const uint8_t* body, size_t length, double now);
    void receiveIntent(Conn& c, uint8_t type, const uint8_t* body, size_t length, double now, const PlayerState& local);
    void handleChatSend(Conn& c, ByteReader& r, double now);
    void handleChatAck(Conn& c, ByteReader& r, double now);
    void handleSkinFrame(Conn& c, ByteReader& r, double now);
    void handleSkinAck(Conn& c, ByteReader& r, double now);
    void appendChatRecord(ChatRecord record);
    void pumpChat(Conn& c, double now);
    void pumpSkins(Conn& c, uint32_t& budget, double now);
    void handleVehicleRequest(Conn& c, ByteReader& r, double now);
    void handleContainerUpdate(Conn& c, ByteReader& r, double now);
    void readVehicleControls(Conn& c, ByteReader& r);
    void sendContainerPages(Conn& c);
    void sendPollutionPage(Conn& c);
    void handleAttack(Conn& c, ByteReader& r, double now, const PlayerState& local);
    void handleProjectile(Conn& c, ByteReader& r, double now);
    // Whether a shot of a held weapon's kind comes no faster than the weapon fires; spends it.
    static bool takeShot(Conn& c, uint8_t kind, double now);
    // Whether the host's count of a guest's pack holds one of the item; a
    // Creative guest holds any.
    static bool packHolds(const Conn& c, uint16_t item);
    void noteRefusedIntent(Conn& c, const char* what, const char* why, double now);
    void handleEntityRequest(Conn& c, uint8_t type, ByteReader& r, double now);
    void handleCageRelease(Conn& c, ByteReader& r, double now);

    SessionInfo rosterInfo_;
    bool public_ = false;
    int32_t playerLimit_ = 32;
    uint32_t refusedJoins_ = 0;
    double refusedJoinLogAt_ = -100.0;
    DatagramTransport transport_;
    std::map<uint32_t, Conn> conns_;
    std::unordered_map<Route, uint32_t, RouteHash> connByRoute_;
    uint32_t nextConnKey_ = 1;
    // Mixed into the seat a welcome names, so a restarted host's first seats are new ones.
    uint32_t seatSalt_ = 0;
    RelaySessionOptions relayOptions_;
    std::array<bool, 32> idUsed_{};
    uint32_t worldSeed_ = 0;
    uint32_t networkTick_ = 0;
    double tickAccumulator_ = 0.0;
    double lastUpdateTime_ = 0.0;
    uint32_t maxPacketSent_ = 0;
    uint32_t nextChatSeq_ = 1;
    uint8_t hostDimension_ = 0;
    bool localBody_ = true;
    uint32_t hostWorldEpoch_ = 1;
    bool rosterDirty_ = true;
    uint32_t hostDungeonGroup_ = 0;
    std::string localName_, localPronouns_, localPolitics_;
    std::vector<EditRecord> editLog_;
    uint32_t nextEditSeq_ = 1;
    std::vector<ClientEdit> clientEdits_;
    std::vector<PlayerState> clientStates_, players_;
    std::array<ReplicatedWorld, 15> replicatedWorlds_;
    std::unordered_map<uint8_t, ReplicatedWorld> privateWorlds_;
    TornadoState hostTornado_;
    CataclysmSnapshot hostCataclysm_;
    float timeOfDay_ = 0.0f;
    float rain_ = 0.0f;
    float flash_ = 0.0f;
    DodivuvState dodivuvState_;
    uint32_t refreshedTick_ = 0xFFFFFFFFu;
    std::vector<InChunkRequest> chunkRequests_;
    std::vector<InWorldTravel> worldTravelRequests_;
    std::vector<GameplayRequest> gameplayRequests_;
    std::vector<ArkDepositRequest> arkDeposits_;
    std::vector<InPortalPrepare> portalPreparations_;
    std::array<std::shared_ptr<const std::vector<uint8_t>>, 15> worldBlobCache_{};
    std::deque<ChatRecord> chatLog_;
    std::vector<InCommand> commands_;
    std::unordered_map<uint8_t, std::shared_ptr<const PlayerSkinData>> skins_;
    std::vector<PlayerSkinData> skinQueue_;
    std::vector<InAttack> attacks_;
    std::vector<InProjectile> projectiles_;
    std::vector<InCageCapture> cageCaptures_;
    std::vector<InCageRelease> cageReleases_;
    std::vector<InAnimalFeed> animalFeeds_;
    std::vector<InPhoneAnswer> phoneAnswers_;
    std::vector<InVehicleAction> vehicleActions_;
    std::vector<ContainerUpdate> containerUpdates_;
    uint32_t containerRevision_ = 1;
    uint32_t pollutionRevision_ = 1;
    uint32_t containerPacketCount_ = 0;
};

} // namespace tevak2::net
