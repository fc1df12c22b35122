#pragma once

// The dimensions of the open world: fifteen slots by id, the pocket world and the
// dungeon run that stand in for slots 13 and 10, and the one way in, get-or-create,
// that every travel, respawn, load and network step goes through. Main thread only.

#include "block/EntityType.h"
#include "dimension/Dimension.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tevak2 {

struct LevelData;
struct Session;
struct SuperflatConfig;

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

// References to the session's values that get-or-create reads and sets.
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

DimensionTable dimensionTable(Session& s);

// The world's pocket address, derived (and kept in the level record) on first use;
// 0 when no address could be derived.
uint32_t levelPocketAddress(LevelData& level, uint32_t worldSeed);

// The dimension for an id, created (wired, and restored when asked) when missing.
// Never null; an id above 14 names no slot and gets the overworld, with a warning.
Dimension* getOrCreateDimension(DimensionTable& t, DimId d, bool restore);
Dimension* getOrCreateDimension(Session& s, DimId d, bool restore);

// The dimension of the active id: the held pocket or the dungeon run where they apply.
Dimension* currentDimension(const DimensionTable& t);
Dimension* currentDimension(Session& s);

// The instance number of a dimension: the dungeon group for the dungeon run, the
// pocket address for a pocket, 0 otherwise.
uint32_t dimensionInstanceId(const DimensionRuns& runs, const Dimension& d);

// Relights the chunks around a block column of the current dimension.
void relightRegion(Session& s, int x, int z);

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
bool restoreDungeonRun(DimensionTable& t, VoroRadeveve& runs,
                       const std::function<void(const std::shared_ptr<Dimension>&, uint32_t)>& wireDungeon);

// ---- The session's wiring ----

// Hooks of a running dungeon's dimension: edits go to the run's group (or, on a
// client, to the host), debris never hits remote players, kills count for the
// run. Nothing for no dimension.
void wireDungeonDimension(Session& s, const std::shared_ptr<Dimension>& d, uint32_t group);
bool restoreDungeonRun(Session& s);
// The local player opens a charged dungeon gate of the active dimension: joins
// the run open there or opens one (paid from the gate's elen), and makes it the
// session's run. The run's id; 0 when the gate holds no stone or too little elen.
uint32_t openDungeonRun(Session& s, const glm::ivec3& gate);
// A mob of the dimension in slot id died (the hook wireDimension installs): the
// dungeon run counts it, the progression and the journal hear of notable kills,
// and the islands' boss falling by its cage opens the cage lock.
void mobDied(Session& s, DimId id, EntityType type, const glm::vec3& at, int source);
// Saved parcels back in flight and the fluid's portal routes, over the session's
// portal guns and dimensions.
void wireFluidPortals(Session& s, Dimension& d, uint32_t instance);

} // namespace tevak2
