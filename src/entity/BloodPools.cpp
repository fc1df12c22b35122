#include "entity/BloodPools.h"

#include "entity/EntityManager.h"

#include <algorithm>

namespace tevak2::BloodPools {

void update(std::vector<BloodPool>& pools, float dt)
{
    for (BloodPool& p : pools)
        p.age += dt;
    std::erase_if(pools, [](const BloodPool& p) { return p.age >= kLifetime; });
}

} // namespace tevak2::BloodPools
