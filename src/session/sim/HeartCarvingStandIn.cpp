// The no-op bodies of the heart tools' carving until it lands.

#include "session/sim/HeartCarving.h"

namespace tevak2 {

bool carveCells(Dimension&, DimId, const glm::ivec3& /*cell*/, ItemId /*tool*/)
{
    return false;
}

void applyCarvedCell(Dimension&, DimId, const glm::ivec3& /*cell*/, double /*now*/)
{
}

} // namespace tevak2
