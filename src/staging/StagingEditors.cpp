/*
 * Writes a block or a container's power value at an x/z offset from a scene origin, at the
 * origin's own height. Both functions dereference the current dimension, so one must be active
 * before a scene calls them.
 */
#include "staging/StagingEditors.h"

#include "dimension/Dimension.h"
#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "world/machines/PowerGrid.h"

namespace tevak2 {

void setBlockAtOffset(WorldSession& w, const glm::ivec3& origin, int dx, int dz, BlockId block, uint8_t state)
{
    currentDimension(w)->world.setBlockWithState(origin.x + dx, origin.y, origin.z + dz, block, state);
}

ContainerStore::Slots& setElenAtOffset(WorldSession& w, const glm::ivec3& origin, int dx, int dz, int value)
{
    ContainerStore::Slots& slots = currentDimension(w)->containers.at({origin.x + dx, origin.y, origin.z + dz});
    PowerGrid::setElen(slots, value);
    return slots;
}

} // namespace tevak2
