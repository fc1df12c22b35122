/*
 * Places blocks and power values in the current dimension at x/z offsets from an origin, keeping
 * the origin's height; a current dimension must already exist.
 */
#include "session/run/StagingEditors.h"

#include "dimension/Dimension.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "world/machines/PowerGrid.h"

namespace tevak2 {

void setBlockAtOffset(Session& s, const glm::ivec3& origin, int dx, int dz, BlockId block, uint8_t state)
{
    currentDimension(s.world)->world.setBlockWithState(origin.x + dx, origin.y, origin.z + dz, block, state);
}

// Hands back the container's own slots by reference, so further edits land in it.
ContainerStore::Slots& setElenAtOffset(Session& s, const glm::ivec3& origin, int dx, int dz, int value)
{
    ContainerStore::Slots& slots = currentDimension(s.world)->containers.at({origin.x + dx, origin.y, origin.z + dz});
    PowerGrid::setElen(slots, value);
    return slots;
}

} // namespace tevak2
