#pragma once

// Fire spread and burning bodies of one dimension. Declared with no effect until
// world dynamics land: no fire spreads and no kind counts as fire-immune yet.

#include <cstdint>

namespace tevak2 {

class World;
enum class EntityType : uint8_t;

class FireSystem {
public:
    FireSystem(World& world, uint32_t seed) {}
    FireSystem(const FireSystem&) = delete;
    FireSystem& operator=(const FireSystem&) = delete;

    // One step of spread and burn-out at a simulation time: nothing burns yet.
    void tick(double time, bool raining) {}
};

inline bool isFireImmune(EntityType type)
{
    return false;
}

// One step of a body's burn: the whole damage ticks due. Declared with no effect
// until world dynamics land: nothing burns down and no tick is due.
inline int tickBurning(float& burnTime, float& burnTick, float dt, bool inLiquid, bool rainExposed)
{
    return 0;
}

} // namespace tevak2
