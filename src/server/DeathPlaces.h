#pragma once

// Where a death leaves the player's things and where the player may wake: the
// gravestone the carried items go into, near where the player fell, and the
// beds and campfires that still count as places to respawn. Main thread.

#include <glm/vec3.hpp>

namespace tevak2 {

class Dimension;
class World;
struct WorldSession;

// Moves the whole inventory into a gravestone near the player in the dimension
// (none without one); an empty inventory places none.
void buryInventoryInGrave(WorldSession& w, Dimension* d);

// The first cell near the floored position whose block and the one above are
// both not solid, in rings of radius 0 to 2 and four heights from y + 1 down;
// the position itself when none is free.
glm::ivec3 graveCellNear(const World& world, const glm::ivec3& at);

// A bed's foot (whose head lies beside it in its facing) or a lit campfire with
// two free cells above it; bed tells which.
bool spawnAnchorUsable(const World& world, const glm::ivec3& anchor, bool& bed);

// What a player reads waking at its bed or campfire, and finding it gone.
const char* spawnWakeLine(bool bed);
extern const char* const kSpawnAnchorGoneLine;

} // namespace tevak2
