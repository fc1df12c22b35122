#pragma once

// The story's rules on the world: the Ark's boss among a dimension's entities,
// the level's mark of the Ark's bus reward and where the bus waits, and the
// ruins the story's endings clear from the overworld. Main thread only.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

struct Entity;
class World;

// The first living Zuvovoz, else the last living Zorvek; -1 when neither.
int32_t findArkBoss(const std::vector<Entity>& entities);

// The achievement of the bus; its bit in the level's first achievement word is
// the level's mark that the Ark's bus reward was placed.
inline constexpr int kBusAchievement = 30;
bool levelRewardBit(uint64_t achievements);
// Where the bus waits after the Ark: beside the gate at site, on the terrain.
glm::vec3 arkBusSpot(const glm::ivec3& site, int terrainHeight);

// The blocks an ending's ruins clear; every other block stays.
bool dodivuvRuinBlock(BlockId block);
// Takes cells from the queue's end while their chunks are ready, clearing the
// ruin blocks among them; stops at the first cell not ready. The count cleared.
// At most limit cells are taken in one call.
inline constexpr int kRuinCellsPerFrame = 48;
int drainRuinQueue(std::vector<glm::ivec3>& queue, World& overworld, const std::function<bool(const glm::ivec3&)>& ready,
                   const std::function<void(const glm::ivec3&)>& clear, int limit = kRuinCellsPerFrame);

} // namespace tevak2
