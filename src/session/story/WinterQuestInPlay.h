#pragma once

// The winter quest in play: the stop handler that moves the quest on, the
// announcement of each stage and the trail use of the quest's clues and
// characters. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Dimension;
struct Entity;
struct Session;

// One stop at the village v; pet: the lost pet used (stop 3); peer: the guest
// the host acts for, 0 this player. Whether the stop counted.
bool winterQuestStop(Session& s, Dimension& d, uint8_t stop, const glm::ivec3& v, Entity* pet, uint8_t peer);
// granted: the reward was given by this step.
void winterQuestAnnounce(Session& s, uint8_t stage, bool granted);
// The local player's use of a clue block at cell, or of Winter or the lost pet
// (entity: its id); true when the use was taken.
bool winterQuestTrailUse(Session& s, uint8_t stop, const glm::ivec3& cell, uint32_t entity);

} // namespace tevak2
