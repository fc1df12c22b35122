#pragma once

// The moon-crystal fusions of the progression. Declared with no effect until
// the progression lands: nothing ever fuses.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

namespace tevak2 {

class Inventory;

namespace LunarPliers {
// Wire strippers and rose flint shears held over a shiny moon crystal fuse
// into lunar pliers; true when they did.
bool tryFuse(Inventory&, BlockId);
} // namespace LunarPliers

namespace LunarTrinity {
// The heart swords and the hotbar relics fuse into the Lunar Trinity's Gift.
bool tryCraftGift(Inventory&);
// The push of a lunge along the view added to the body's velocity.
glm::vec3 addLungeMomentum(const glm::vec3& front, const glm::vec3& velocity);
} // namespace LunarTrinity

} // namespace tevak2
