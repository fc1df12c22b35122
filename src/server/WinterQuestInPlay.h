#pragma once

// The winter quest in the world: the stop handler that moves the quest on, the
// announcement of each stage and the host's side of a trail use of the quest's
// clues and characters. Main thread only.

#include "game/progression/WinterQuest.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Dimension;
struct Entity;
struct WorldSession;

// One stop at the village v; pet: the lost pet used (stop 3); peer: the guest
// the host acts for, 0 this player. Whether the stop counted.
bool winterQuestStop(WorldSession& w, Dimension& d, uint8_t stop, const glm::ivec3& v, Entity* pet, uint8_t peer);
// granted: the reward was given by this step.
void onWinterQuestStage(WorldSession& w, WinterQuest::Stage stage, bool granted);
// The village of the trail stop at cell, when the local player in the
// overworld may use it there.
bool winterTrailSite(const WorldSession& w, uint8_t stop, const glm::ivec3& cell, glm::ivec3& village);
// The use of a clue block, or of Winter or the lost pet (entity: its id), at
// the village found by winterTrailSite, on the world that owns the quest.
void winterTrailUseAt(WorldSession& w, uint8_t stop, const glm::ivec3& village, uint32_t entity);

} // namespace tevak2
