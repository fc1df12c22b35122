#pragma once

// Fire spread and burning bodies. Declared with no effect until world
// dynamics land: no kind counts as fire-immune yet.

#include <cstdint>

namespace tevak2 {

enum class EntityType : uint8_t;

inline bool isFireImmune(EntityType type)
{
    return false;
}

} // namespace tevak2
