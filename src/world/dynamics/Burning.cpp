/*
 * Looks up fire immunity by entity type and turns a step of burning into whole damage ticks,
 * writing both of the caller's timers back on every path.
 */
#include "world/dynamics/Burning.h"

#include "block/EntityType.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

bool isFireImmune(EntityType type)
{
    switch (type) {
    case EntityType::Wailer:
    case EntityType::Emberkin:
    case EntityType::Fireball:
    case EntityType::Buffalo:
    case EntityType::EmberMoth: return true;
    default: return false;
    }
}

int tickBurning(float& burnTime, float& burnTick, float dt, bool inLiquid, bool rainExposed)
{
    if (inLiquid) {
        burnTime = 0.0f;
        burnTick = 0.0f;
        return 0;
    }
    float t = burnTime;
    if (rainExposed && t > 1.0f)
        t = 1.0f;
    // A NaN timer or step would otherwise carry into every later step.
    if (!(t > 0.0f) || !std::isfinite(t)) {
        burnTime = 0.0f;
        burnTick = 0.0f;
        return 0;
    }
    const float d = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
    burnTime = std::max(t - d, 0.0f);
    // Only time really spent burning counts: 0.3 s left in a 0.5 s step adds 0.3. A carry of 0.8
    // plus 0.5 makes 1.3, so one tick is due and 0.3 stays.
    burnTick += std::min(t, d);
    const float whole = std::floor(burnTick);
    burnTick -= whole;
    return static_cast<int>(whole);
}

} // namespace tevak2
