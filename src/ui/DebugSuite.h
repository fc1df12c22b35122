#pragma once

// The debug suite's views as the world pass reads them. Declared with no effect
// until the feature screens land: the suite is never switched on.

#include "block/EntityType.h"

#include <cstdint>

namespace tevak2 {

struct Input;

struct DebugSuite {
    bool enabled = false;
    bool hitboxView = false;
    bool pathView = false;
    bool follow = false;          // the inspection follows the entity
    uint32_t inspectedEntity = 0; // entity id; 0 none
    bool palette = false;         // the palette is open: it holds the breaking-speed keys and the player's step

    // One pass of the F3 key and the palette's typing (live only when keysLive).
    // Declared with no effect until the feature screens land: the palette never opens.
    void update(const Input& input, double now, bool keysLive);
};

// A kind's name in the debug views; "ENTITY" until the feature screens land.
const char* entityDebugName(EntityType type);

} // namespace tevak2
