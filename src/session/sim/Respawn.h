#pragma once

// Bringing the local player back after a death: at the chamber's start in the
// test chambers, out of a collapsing dungeon run back to Jade, to the Jade
// arrival point while bound to Jade, to the bed or lit campfire slept at, or to
// the world spawn; a multiplayer client asks its host instead. And burying what
// the player carried in a gravestone near where it fell.

#include <glm/vec3.hpp>

namespace tevak2 {

class World;
struct Session;

// True when the chunks around the player are ready (a client: nothing to wait for).
bool respawnPlayer(Session& s);

// Moves the whole inventory into a gravestone near the player; an empty
// inventory places none.
void buryInventoryInGrave(Session& s);

// The first cell near the floored position whose block and the one above are
// both not solid, in rings of radius 0 to 2 and four heights from y + 1 down;
// the position itself when none is free.
glm::ivec3 graveCellNear(const World& world, const glm::ivec3& at);

// A bed's foot (whose head lies beside it in its facing) or a lit campfire with
// two free cells above it; bed tells which.
bool spawnAnchorUsable(const World& world, const glm::ivec3& anchor, bool& bed);

} // namespace tevak2
