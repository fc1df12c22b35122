#pragma once

// What the host step and the client step keep across frames for a session.

#include "block/ItemRegistry.h"
#include "block/CagedAnimalData.h"
#include "entity/Entity.h"
#include "entity/VillagerTrades.h"
#include "server/GuestCommands.h"
#include "server/HostState.h"
#include "server/MobReplication.h"
#include "server/HostTravel.h"
#include "server/PortalPreviews.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <array>
#include <deque>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tevak2 {

class Dimension;
struct LevelData;
struct JorvGenome;

// A host edit for a chunk the client does not have yet.
struct PendingChunkEdit {
    glm::ivec3 cell{0};
    BlockId block = BlockId::Air;
    uint8_t state = 0;
};

// Reset when a session or world starts and when the client changes dimension.
struct ClientChunkBook {
    std::unordered_set<ChunkPos> receivedChunks;
    std::unordered_set<ChunkPos> pristineChunks;      // unchanged since generation: made locally
    std::unordered_set<ChunkPos> revalidateChunks;    // held from previews, to be fetched in full
    std::unordered_set<ChunkPos> chiselRefetchChunks;
    std::unordered_map<ChunkPos, double> chunkRequestTimes;
    // Host edits for chunks not here yet, by sequence.
    std::unordered_map<ChunkPos, std::map<uint32_t, PendingChunkEdit>> pendingChunkEdits;
    double nextChunkRequestTime = 0.0;
    double nextChunkPruneTime = 0.0;
};

// The animal the host confirmed released from a cage.
struct ReleasedAnimal {
    uint8_t type = 255;
    uint32_t familyId = 0, parentFamilyA = 0, parentFamilyB = 0;
};

// A joined game's previews; the host's are in the world's host record.
struct PortalPreviewState {
    std::deque<PortalChunkStage> staged;                                // chunks to install
    std::map<const Dimension*, std::unordered_set<ChunkPos>> installed; // chunks previews brought
};

// What a game can pick and draw besides the mobs of its list: on a joined game
// the host's balls, and on a joined or hosting game the other players of this
// dimension.
struct ProxyEntity {
    Entity entity;
    uint8_t kind = 0; // 0 an entity, 1 a player
    uint32_t id = 0;  // the entity's net id or the player's id
};

// A joined game's tables across frames.
struct ClientStepState {
    ClientChunkBook book;
    uint32_t ridden = 0; // the mount's net id; 0 none
    double rideSeen = 0.0;
    bool pendingDismount = false;
    ReleasedAnimal released; // the animal of the last cage release asked of the host
    uint32_t lastEpoch = 0;   // the host's last transition this game followed
    float stallProgress = 0.0f; // ninths of the chunks around the player that are ready
    std::vector<std::pair<uint32_t, glm::vec3>> mobPositions; // last frame's, by net id
    HostDisasters disasters; // the host's disasters of this player's dimension, read back in range
    // The open container screen's block, what was last sent of it and when.
    struct OpenContainer {
        bool open = false;
        glm::ivec3 pos{0};
        std::array<ItemStack, 27> sent{};
        bool anySent = false;
        bool received = false;
        double pushedAt = -1.0;
        // The count of the last change sent, the newest the host's states say
        // it has judged, and of each slot the change that last moved it here
        // (0: none waits): until a state answers that change, a state of the
        // host is shown with the slot as this game has it.
        uint32_t sentSeq = 0;
        uint32_t answered = 0;
        std::array<uint32_t, 27> heldBy{};
        double closedAt = -1.0; // the screen closed, its close held back behind an unanswered change
        // The world the screen was opened in, as the host stamps it, and its dimension here.
        uint32_t epoch = 0;
        uint8_t world = 0;
        size_t dim = 0;
    } container;
    // Hit clocks of the host's storms on this player: up to four tornadoes, the tsunami, the earthquake.
    std::array<float, 4> tornadoPulses{};
    float tsunamiPulse = 0.0f;
    float quakePulse = 0.0f;
    std::optional<CagedAnimalData> pendingRelease; // the caged animal the host was asked to release
    // Crafts made here that the host is still to hear of: recipe index, times.
    std::vector<std::pair<int, int>> craftsToTell;
    // Trades made here on the villager panel: those the host is still to hear
    // of, then those it is still to answer, in order.
    struct MadeTrade {
        uint32_t villager = 0;
        uint8_t row = 0;
        TradeOffer offer;
    };
    std::vector<MadeTrade> tradesToTell;
    std::deque<MadeTrade> tradesTold;
    // A portal crossing the host answered with a new world: finished when its sync arrives.
    struct PendingArrival {
        bool pending = false;
        glm::vec3 momentum{0.0f};
    } arrival;
    uint32_t pocketAddress = 0; // the pocket the host last moved this player into
    // The dimension whose pollution this game last heard: the host tells a
    // world's points only to the players in it, so a copy kept from an earlier
    // stay goes stale while the player is away.
    uint8_t pollutionHeard = 0xFF;
    // The block a Sol lift took out of this game's world while the host was
    // asked for it: put back if the host refuses.
    struct SolLift {
        bool pending = false;
        glm::ivec3 cell{0};
        BlockId block = BlockId::Air;
        uint8_t state = 0;
    } solLift;
    // Pocket genomes the host sent, by pocket seed, for the joined session.
    std::map<uint32_t, std::shared_ptr<const JorvGenome>> genomes;
    // The record of what this player carries in the joined world (empty: none
    // is kept), the record last written, and when the stacks were last looked at.
    std::string carriedFolder;
    std::shared_ptr<const LevelData> carriedKept;
    double carriedCheckedAt = -100.0;
};

// A joined game's tables and its portal previews; the host's record is the world's.
struct HostStepState {
    ClientStepState client;
    // Rebuilt every pass by the client step when joined, the host step when
    // hosting; empty in a game of one.
    std::vector<ProxyEntity> proxies;
    PortalPreviewState previews;
    // The client's half of a guest's command context, installed with play's
    // wiring; empty: the world's half alone.
    GuestContextHook guestContext;
};

} // namespace tevak2
