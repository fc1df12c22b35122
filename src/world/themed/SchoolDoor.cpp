/*
 * Sets both halves of a door from a hit on either one: it finds the lower cell, checks the pair,
 * then writes lower and upper. All checks come before the first write, so a refusal leaves the
 * world as it was.
 */
#include "world/themed/SchoolDoor.h"

#include "world/World.h"

namespace tevak2::SchoolDoor {

bool setOpen(World& world, const glm::ivec3& cell, bool open,
             const std::function<void(const glm::ivec3&, BlockId, uint8_t)>& written)
{
    if (world.getBlock(cell.x, cell.y, cell.z) != BlockId::ZodazedSchoolDoor)
        return false;
    const bool upperHit = (world.getBlockState(cell.x, cell.y, cell.z) & kUpper) != 0;
    const glm::ivec3 lower = upperHit ? cell - glm::ivec3(0, 1, 0) : cell;
    const glm::ivec3 upper = lower + glm::ivec3(0, 1, 0);
    if (world.getBlock(lower.x, lower.y, lower.z) != BlockId::ZodazedSchoolDoor ||
        world.getBlock(upper.x, upper.y, upper.z) != BlockId::ZodazedSchoolDoor)
        return false;
    const uint8_t lowerState = world.getBlockState(lower.x, lower.y, lower.z);
    const uint8_t upperState = world.getBlockState(upper.x, upper.y, upper.z);
    // Two door blocks are not enough: stacked lower halves, or halves that face different ways,
    // are refused.
    if ((lowerState & kUpper) != 0 || (upperState & kUpper) == 0 || (lowerState & 3) != (upperState & 3))
        return false;
    // Only the facing is carried over; open and half bits are set anew. Facing 2 opened gives 6
    // below and 14 above.
    const uint8_t state = static_cast<uint8_t>((lowerState & 3) | (open ? kOpen : 0));
    world.setBlockWithState(lower.x, lower.y, lower.z, BlockId::ZodazedSchoolDoor, state);
    if (written)
        written(lower, BlockId::ZodazedSchoolDoor, state);
    world.setBlockWithState(upper.x, upper.y, upper.z, BlockId::ZodazedSchoolDoor, static_cast<uint8_t>(state | kUpper));
    if (written)
        written(upper, BlockId::ZodazedSchoolDoor, static_cast<uint8_t>(state | kUpper));
    return true;
}

} // namespace tevak2::SchoolDoor
