#pragma once

// The debug suite's views as the world pass reads them. Declared with no effect
// until the feature screens land: the suite is never switched on.

#include "entity/EntityType.h"

#include <cstdint>

namespace tevak2 {

struct Input;

struct DebugSuite {
    bool enabled = false;
    bool hitboxView = false;
    bool pathView = false;
    bool follow = false;          // the inspection follows the entity
    uint32_t inspectedEntity = 0; // entity id; 0 none

    // One pass of the suite's own keys (live only when keysLive). Declared with
    // no effect until the debug suite lands.
    void update(const Input& input, double now, bool keysLive) {}
};

// A kind's name in the debug views; "ENTITY" until the feature screens land.
inline const char* entityDebugName(EntityType)
{
    return "ENTITY";
}

} // namespace tevak2
