// The no-op bodies of the blood pools' queries until they land.

#include "entity/BloodPools.h"

#include "entity/EntityManager.h"

namespace tevak2 {

float BloodPools::liveRadius(const BloodPool& pool)
{
    return pool.radius;
}

float BloodPools::fade(const BloodPool& pool)
{
    return 1.0f;
}

} // namespace tevak2
