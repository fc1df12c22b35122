#include "server/HeartCarving.h"

namespace tevak2 {

bool carveCells(Dimension& d, DimId dim, const glm::ivec3& cell, ItemId tool, const HostEditRecorder& record)
{
    // The plan itself refuses any tool but the two heart tools.
    return applyElementalGearUse(d, dim, cell, tool, record);
}

void applyCarvedCell(Dimension& d, DimId dim, const glm::ivec3& cell, double now, const HostEditRecorder& record)
{
    carveVacuum(d, dim, cell, now, record);
}

} // namespace tevak2
