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
};

inline bool isFireImmune(EntityType type)
{
    return false;
}

} // namespace tevak2
