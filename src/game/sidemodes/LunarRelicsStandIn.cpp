// The moon-crystal fusions' no-op bodies until the progression lands.

#include "game/sidemodes/LunarRelics.h"

namespace tevak2 {

namespace LunarPliers {
bool tryFuse(Inventory&, BlockId)
{
    return false;
}
} // namespace LunarPliers

namespace LunarTrinity {
bool tryCraftGift(Inventory&)
{
    return false;
}

glm::vec3 addLungeMomentum(const glm::vec3& front, const glm::vec3& velocity)
{
    return velocity;
}
} // namespace LunarTrinity

} // namespace tevak2
