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

float liveRadius(const BloodPool& pool)
{
    const float x = std::clamp(pool.age / 1.6f, 0.0f, 1.0f);
    return pool.radius * (0.45f + 0.55f * x * x * (3.0f - 2.0f * x));
}

float fade(const BloodPool& pool)
{
    return std::clamp(1.0f - (pool.age - 57.0f) / 18.0f, 0.0f, 1.0f);
}

} // namespace tevak2::BloodPools
