#pragma once

// The dimensions of the open world: fifteen slots by id, the pocket world and the
// dungeon run that stand in for slots 13 and 10, and the one way in, get-or-create,
// that every travel, respawn, load and network step goes through. Main thread only.

#include "block/EntityType.h"
#include "dimension/Dimension.h"

#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

struct LevelData;
struct SuperflatConfig;
struct WorldSession;

// The dimensions that live beside the slots.
struct DimensionRuns {
    Dimension* pocket = nullptr;          // a held pocket world, used before slot 13
    std::shared_ptr<Dimension> dungeonRun; // the running dungeon, used before slot 10
    uint32_t dungeonGroup = 0;            // 0: no run
    // Further pocket worlds kept loaded because a placed opening leads into them.
    std::map<uint32_t, std::unique_ptr<Dimension>> pockets;
    // The Jorv dimensions of the players of a hosted game, by player id.
    std::map<uint8_t, std::unique_ptr<Dimension>> playerJorv;
};

// References to the world's values that get-or-create reads and sets.
struct DimensionTable {
    std::array<std::unique_ptr<Dimension>, kDimCount>& slots;
    DimensionRuns& runs;
    LevelData& level; // the pocket counter and address
    uint32_t worldSeed;
    std::string worldFolder;
    GenMode genMode; // counts only for the overworld
    const SuperflatConfig& superflat;
    DimId activeDim;
    bool keepsFiles; // the game's dimensions keep region files (never the dungeon)
    // Called for a dimension just created: hooks, then (when asked) the saved state.
    std::function<void(DimId)> wire;
    std::function<void(DimId)> restore;
};

// The world's pocket address, derived (and kept in the level record) on first use;
// 0 when no address could be derived.
uint32_t levelPocketAddress(LevelData& level, uint32_t worldSeed);

// The dimension for an id, created (wired, and restored when asked) when missing.
// Never null; an id above 14 names no slot and gets the overworld, with a warning.
Dimension* getOrCreateDimension(DimensionTable& t, DimId d, bool restore);

// The table over the open world: a dimension it creates is marked a client's
// world when joined, gets the client's view and the world's hooks; restoring
// puts back the level record's state of it.
DimensionTable dimensionTable(WorldSession& w);
Dimension* getOrCreateDimension(WorldSession& w, DimId d, bool restore);

// The dimension the player is in: the held pocket or the running dungeon for
// their ids, else the slot (slot 0 when its own slot is empty).
Dimension* currentDimension(const DimensionTable& t);
Dimension* currentDimension(WorldSession& w);

// The instance number of a dimension: the dungeon group for the dungeon run, the
// pocket address for a pocket, 0 otherwise.
uint32_t dimensionInstanceId(const DimensionRuns& runs, const Dimension& d);

// The open dungeon runs that have a dimension, by run id.
std::vector<std::pair<uint32_t, Dimension*>> dungeonRunDimensions(WorldSession& w);
// The dungeon run a remote player is in; 0 for none.
uint32_t dungeonRunOf(const WorldSession& w, uint8_t player);

// A dungeon run or pocket guests stand in, with the group its edits and
// container changes go to (the run's id, the pocket's address).
struct GuestWorld {
    Dimension* world = nullptr;
    uint32_t group = 0;
    std::vector<glm::vec3> guests; // where the guests in it stand
};
// Hosting: every run and pocket a guest stands in, each once (the host's own
// run too when a guest shares it); none otherwise.
std::vector<GuestWorld> guestInstanceWorlds(WorldSession& w);
// The group of a world: a dungeon run's id, a pocket's address; 0 for a shared
// dimension and the maze's own slot.
uint32_t worldGroup(WorldSession& w, const Dimension& d);
// The world a group names in that dimension (the slot for 0); null once gone.
Dimension* worldOfGroup(WorldSession& w, DimId dim, uint32_t group);

// Relights the chunks around a block column of the current dimension.
void relightRegion(WorldSession& w, int x, int z);

// The group a dungeon edit is recorded for: the replicator's own, else the
// running one; 0 records nothing.
inline uint32_t dungeonEditGroup(uint32_t own, uint32_t current)
{
    return own != 0 ? own : current;
}

// The level's saved dungeon run, reopened when the level was left in it: the
// run's dimension becomes the dungeon run (wired by wireDungeon), the active id
// 10, and the saved containers of id 10 go into it. False, with nothing
// changed, when there is no run, the level was elsewhere or reopening fails.
class VoroRadeveve;
// Run ids start again with each opened world: the level's fluid records and
// portal openings of the saved run move to the id it reopened as (0: none
// reopened); those of every other run go, as those runs did.
void moveRunRecords(LevelData& level, uint32_t reopened);
bool restoreDungeonRun(DimensionTable& t, VoroRadeveve& runs,
                       const std::function<void(const std::shared_ptr<Dimension>&, uint32_t)>& wireDungeon);

} // namespace tevak2
