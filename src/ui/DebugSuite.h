#pragma once

// The debug suite's views as the world pass reads them. Declared with no effect
// until the feature screens land: the suite is never switched on.

#include <cstdint>

namespace tevak2 {

struct DebugSuite {
    bool enabled = false;
    bool hitboxView = false;
    bool pathView = false;
    uint32_t inspectedEntity = 0; // entity id; 0 none
};

} // namespace tevak2
