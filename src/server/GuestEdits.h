#pragma once

// The host's judgement of a guest's block edit: a break, a placement, or a use
// of the block that is there. Only the host changes the world; a refusal is
// answered by echoing the host's own block back to the sender (and, for a
// refused use, by giving back the item the sender's game spent on it).

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "server/BlockDrops.h"
#include "world/ChunkPos.h"
#include "util/AABB.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <unordered_set>
#include <optional>
#include <utility>
#include <vector>

namespace tevak2 {

class Dimension;
class EntityManager;
class VoroRadeveve;
class World;
enum class GameMode : int32_t;
struct LevelData;
struct WorldSession;

namespace net {
struct ClientEdit;
}

// One block edit into a dimension by the host's rules; on a client a chiseled
// block's chunk is queued so that its chisel data is fetched again.
struct EditTarget {
    Dimension& dim;
    bool isClient = false;
    std::unordered_set<ChunkPos>* chiselRefetch = nullptr;
};
void applyEdit(EditTarget& target, int x, int y, int z, BlockId block, uint8_t state, double t);

enum class EditVerdict {
    Skip,  // dropped without an answer
    Echo,  // refused: the sender gets the host's block back
    Place, // the requested block and state go into the world
    Break, // the block is broken
};

// Why the host refused an edit.
enum class EditRefusal : uint8_t {
    None,
    Guarded,
    SenderAbsent,
    OutOfReach,
    UseUnmatched,
    ModeCannotPlace,
    StateRule,
    HandDoesNotPlace,
    NoWholeFrame,
    CellTaken,
    LockedState,
    ModeCannotBreak,
    Unbreakable,
    TooSoon,
    HandNotHoldable,
    NoFace,
    IntoBody,
    NotInPack,
    DealershipUnlocked,
    ToolNotInPack,
    NoFirstHalf,
};
const char* editRefusalText(EditRefusal r);

// eye: the sender's eye in the edit's dimension, or null when the sender is not there;
// the edit's mode byte is the host's record of the sender; felled: the cell is
// one of a tree the sender is felling (the host's record of its fells);
// heldGiven: the host itself gave the sender the item it holds.
EditVerdict judgeClientEdit(const net::ClientEdit& edit, const World& world, const glm::vec3* eye,
                            float bodyScale = 1.0f, bool felled = false, bool heldGiven = false,
                            EditRefusal* why = nullptr);

// Where a player's pick puts a new block, for a placement that passed
// judgeClientEdit: against a face of a block the guest standing at feet could
// aim at and see (or into the plant it aims at), and so that none of its
// collision boxes is in any of the bodies (players' and living creatures' in
// the edit's world). Portals follow their frames instead; bone meal's flowers
// grow on turf out of sight too. Creative places by reach alone.
EditRefusal judgePlacementPick(const net::ClientEdit& edit, const World& world, const glm::vec3& feet,
                               float bodyScale, std::span<const AABB> bodies);

// A placement outside Creative of a block from its own item in the hand comes
// only out of the guest's pack, and one a tool makes only with a tool the pack
// holds: inPack is how many of the held item the host counts it holding.
EditRefusal judgePlacementPack(const net::ClientEdit& edit, uint32_t inPack);

// Whether an edit is such a placement (its own block item, a bounded mode): the
// host waits a moment for the pack to hold it before it takes the edit in.
bool placementSpendsPack(const net::ClientEdit& edit);

// A chisel stroke that adds material into a cell holding no carving (air or a
// plant) places it as a pick would: its cubic group of sub-cells (corner sub,
// edge resolution, in sixteenths) lies against a face of a block beside it that
// the guest standing at feet could aim at and see (or in the plant it aims
// at), and in none of the bodies.
EditRefusal judgeChiselFill(const World& world, const glm::ivec3& cell, const glm::ivec3& sub, int resolution,
                            const glm::vec3& feet, float bodyScale, std::span<const AABB> bodies);

// The bodies a guest's placement into the dimension may not stand in: the
// host's own player's, every guest's walking body (the sender's own trailing
// its jump by a step) and every living creature's, each a hair smaller.
std::vector<AABB> placementBodies(WorldSession& w, Dimension& d, uint8_t sender);

// The host's judgement of the guest's chisel addition at the cell of the
// dimension, as judgeChiselFill makes it from where the host holds the guest;
// null when it stands.
const char* guestChiselFillRefusal(WorldSession& w, Dimension& d, uint8_t sender, const glm::ivec3& cell,
                                   const glm::ivec3& sub, int resolution);

// Whether a portal block may be placed at the cell by the rule of its own
// portal: an Inferno portal only in a whole obsidian frame, The Second's only
// inside a whole ring of twelve frames, a Zodazed portal only inside a whole
// lapis frame in the overworld or the Zodazed. Any other block: true.
bool portalPlacementHolds(const World& world, DimId dim, const glm::ivec3& cell, BlockId block);
// The farthest an edit may be from the sender's eye, squared: the game's longest
// reach at that body scale and a latency margin, more for a felled tree's cells.
float editReach2(float bodyScale, bool fellingTree);

// The sender's body scale: half in the half-height mode, times a pocket's size factor.
float senderBodyScale(uint8_t gameMode, float pocketScale);

// What the dungeon gates and the sewer machines reach beyond the edit's own
// dimension: the runs, the host's moves of its guests and the sewer campaign.
// A row whose reach is missing refuses.
struct ScriptedReach {
    VoroRadeveve* dungeons = nullptr;
    std::map<uint8_t, uint32_t>* runOfClient = nullptr; // the guests inside a dungeon run
    LevelData* level = nullptr;                         // the sewer campaign and its landmarks
    DimId localDim = DimId::Overworld;                  // where the host's own player is
    std::function<Dimension*(DimId)> dimensionFor;      // a shared dimension, made when missing
    std::function<void(const std::shared_ptr<Dimension>&, uint32_t run)> createDungeonRunDimension;
    std::function<void(uint8_t client, uint32_t group)> setClientGroup;
    std::function<bool(uint8_t client, DimId, const glm::vec3&)> transitionClient;
    std::function<void(DimId, const glm::ivec3&, const std::array<ItemStack, 27>&, uint8_t kind)> broadcastContainer;
    std::function<void(uint8_t client, EntityManager& from, EntityManager& to, DimId, const glm::vec3& fromPos,
                       const glm::vec3& toPos)>
        moveCompanions;
    // The guest left its run: forgotten, and the run ends when nobody is left in it.
    std::function<void(uint8_t client)> leaveRun;
};

// One guest use (or scripted placement) as the themed content's interactions see it.
struct ScriptedEdit {
    const net::ClientEdit& edit;
    Dimension& dim;
    GameMode mode;           // the sender's, values of 10 and above read as Adventure
    const glm::vec3* eye;    // null when the sender is not in the edit's dimension
    float distance2 = 0.0f;  // squared, from the block centre to the eye
    float reach2 = 36.0f;    // 9 in the half-height mode
    BlockId current = BlockId::Air;
    uint8_t currentState = 0;
    uint16_t replicatedHeld = 0xFFFF; // the sender's hand as the host last saw it
    float senderYaw = 0.0f;
    uint32_t worldSeed = 0;
    float* timeOfDay = nullptr; // the host's clock, 0..1; null: none to change
    glm::vec3 senderPos{0.0f};  // the sender's feet
    ScriptedReach* reach = nullptr;
    const HostEditRecorder* record = nullptr; // the cells an interaction changes itself
    // How many of an item the sender's pack holds; unset: no bound (Creative).
    std::function<uint32_t(ItemId)> packCount{};
};

// What the scripted interactions decided for one request.
struct ScriptedOutcome {
    bool matched = false; // an interaction decided the request
    bool echo = false;    // the sender gets the host's block back
    ItemId refund = ITEM_NONE; // handed back with the echo, outside Creative
    bool write = false;   // the cell takes block and state (and is replicated)
    BlockId block = BlockId::Air;
    uint8_t state = 0;
    // A second cell written (a crop planted above its planter).
    bool writeAbove = false;
    BlockId blockAbove = BlockId::Air;
    std::vector<glm::ivec3> cleared; // cells emptied to air besides (soap's wash of gel)
    std::vector<std::pair<ItemId, int32_t>> grants; // items for the sender
    bool toRunGroup = false; // the written cell goes to everybody in the sender's run
    std::optional<glm::ivec3> spawnAnchor; // the sender's spawn is set here (a bed's foot, a campfire)
    bool heldKept = false;   // the use spent nothing of the hand (a harvest)
    ItemId spent = ITEM_NONE; // what the use took out of the sender's hand, and so its pack
    ItemId taken = ITEM_NONE; // one of it used up by the host's draw: out of the pack and the sender's game
};

// Tries the themed content's interactions in their fixed order; the first whose
// block, requested block and use flag match decides. Entities it spawns go into
// the edit's dimension.
ScriptedOutcome scriptedInteraction(const ScriptedEdit& e);

// Night for the bed: from 0.72 of the day up to 0.23.
bool bedNight(float timeOfDay);
// The homeroom raid: six raiders on a ring of radius 3 around the altar, each
// hunting the target for a minute.
void spawnHomeroomRaid(EntityManager& entities, const glm::ivec3& altar, const glm::vec3& target);

// Every queued guest edit of this pass, applied or echoed (part of the host step).
void handleClientEdits(WorldSession& w);

} // namespace tevak2
