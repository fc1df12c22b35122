#pragma once

// The release of the prop the player carries in the test chambers. Main thread
// only.

#include "game/portalguns/PortalGun.h"
#include "util/AABB.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace tevak2 {

class Dimension;
class World;
struct WorldSession;

// Where a released prop lands: a free spot near where it hangs (found with the
// carrier's box and eye, inside the chamber's cells when bounds are given), else
// back where it was issued, else where it is.
glm::vec3 propLanding(const World& world, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& home,
                      const AABB& carrier, const glm::vec3& eye, const DropBounds* bounds);

// Lets the carried prop of the player's current dimension go: it lands (inside
// the chamber the player is in, in the wing), stands still and is no longer
// held; the carried id is cleared even when its entity is gone.
void releaseCarriedProp(const WorldSession& w, Dimension* current, uint32_t& carriedPropId);

} // namespace tevak2
