#pragma once

// The theft warning's state, owned by the frame loop; its shown time counts
// from startedAt on the frame clock. Main thread only.

#include <cstdint>

namespace tevak2 {

struct TheftWarning {
    bool shown = false;      // the warning is up
    bool hudShown = false;   // its line is on the HUD
    int32_t counter = 0;     // times it was raised since it last went down
    double startedAt = 0.0;  // frame clock when it went up
};

} // namespace tevak2
