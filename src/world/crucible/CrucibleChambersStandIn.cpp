// The no-op bodies of the chamber layouts until they land.

#include "world/crucible/CrucibleChambers.h"

namespace tevak2 {

int crucible::chamberAtX(float x)
{
    return -1;
}

int crucible::chamberAt(const glm::vec3& p)
{
    // With -1 from here, grillStopsShot and bodyContained in CrucibleSignals.cpp return before
    // they look up a chamber.
    return -1;
}

const crucible::Chamber& crucible::chamber(int index)
{
    // The static outlives the call, so the returned reference stays valid; each index yields this
    // same default-built chamber.
    static const Chamber kNone;
    return kNone;
}

const crucible::Grill& crucible::grillByIndex(int index)
{
    static const Grill kBlock;
    return kBlock;
}

int crucible::grillStopsShot(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit)
{
    return -1;
}

bool crucible::bodyContained(const World& world, const glm::vec3& feet, const glm::vec3& size, bool ignoreBlocks)
{
    return false;
}

} // namespace tevak2
