#pragma once

// The story's rules on the world: the Ark's boss among a dimension's entities,
// the level's mark of the Ark's bus reward and where the bus waits, and the
// ruins the story's endings clear from the overworld. Main thread only.

#include "block/BlockId.h"
#include "server/SixfoldGateWorld.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class Dimension;
struct Entity;
class Inventory;
class World;
struct WorldRefs;
struct WorldSession;

// The story's state of the running world: the six-shard gate, the level's
// boss-defeated event, the story town's revision and ruins still to clear and
// the fractal journey's gift. The player's presentation of the story (the
// fight's camera, banners and timers) stays with the client.
struct StoryWorldState {
    SixfoldGateState gate;
    // Raised where the Ark boss falls; the client's defeat countdown takes it.
    bool bossDefeatEvent = false;
    glm::vec3 bossDefeatPos{0.0f};
    // The story town.
    uint32_t dodivuvRevisionSeen = 0xFFFFFFFFu;
    bool hostStoryTaken = false;       // a joined game took the host's robbery once
    std::vector<glm::ivec3> ruinCells; // cells still to clear for the endings
    uint8_t ruinBits = 0;              // the settlements those cells belong to
    // The fractal journey's shore: handed over on the next pass outside the journey.
    bool aveldraGift = false;
};

// The first living Zuvovoz, else the last living Zorvek; -1 when neither.
int32_t findArkBoss(const std::vector<Entity>& entities);

// The achievement of the bus.
inline constexpr int kBusAchievement = 30;
// The level's mark that the Ark's bus reward was placed: its own bit of the
// level's flags, apart from the achievement a player may hold from elsewhere.
bool levelRewardBit(uint8_t levelFlags);
// Where the bus waits after the Ark: beside the gate at site, on the terrain.
glm::vec3 arkBusSpot(const glm::ivec3& site, int terrainHeight);

// The encounter's reward, once: the progression's mark saved, then the bus
// beside the gate (overworld opens it) and the level's bit, then the running
// world saved (save). Nothing on a joined game or when the progression could
// not be written. Needs files.bus.
void arkReward(WorldRefs& files, bool joined, const std::function<Dimension*()>& overworld,
               const std::function<void()>& save);
// The defeat countdown ran out in the Ark: the gate brings the player home
// (travelTo) with the story's last lines.
void arkHomecoming(WorldSession& w, const std::function<bool(DimId, const glm::vec3&)>& travelTo);

// The ruins of the settlements the story knocked down, cleared from the
// overworld (overworld opens it) as its chunks come ready; the running world is
// saved (save) once the last cell is cleared. A host's or single player's step.
void dodivuvRuins(WorldSession& w, const std::function<Dimension*()>& overworld, const std::function<void()>& save);

// Back at the main menu: the story town's revision, the host's robbery and the
// ruins still to clear are forgotten.
void forgetStoryTown(StoryWorldState& story);

// Outside the fractal journey: the shore's gift, once, after a journey left.
void shoreGift(StoryWorldState& story, Inventory& inventory);

// The blocks an ending's ruins clear; every other block stays.
bool dodivuvRuinBlock(BlockId block);
// Takes cells from the queue's end while their chunks are ready, clearing the
// ruin blocks among them; stops at the first cell not ready. The count cleared.
// At most limit cells are taken in one call.
inline constexpr int kRuinCellsPerFrame = 48;
int drainRuinQueue(std::vector<glm::ivec3>& queue, World& overworld, const std::function<bool(const glm::ivec3&)>& ready,
                   const std::function<void(const glm::ivec3&)>& clear, int limit = kRuinCellsPerFrame);

} // namespace tevak2
