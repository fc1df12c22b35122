#pragma once

// The join half of the loading state: while a join to a host is in progress the
// client is served, the host's world is prepared once its welcome arrives, the
// player follows the host's view of it, and the join screen shows the progress.
// Main thread only.

#include <cstdint>

namespace tevak2 {

struct ScreenRefs;

// The join screen of this pass. True while the join goes on (the screen was
// drawn); false once it ended: it failed (the online page is next) or the
// joined world is ready and the local loading around the player follows.
bool joinLoadingStep(ScreenRefs& s);

// The join's progress from the world sync's frames: done / total, at least 0.05.
float joinProgress(uint32_t done, uint32_t total);

} // namespace tevak2
