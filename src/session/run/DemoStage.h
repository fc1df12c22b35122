#pragma once

// The demo stage of a capture run (the creature lineup and the preview chain of
// items in hand, open screens and chat) and the capture scenes applied after
// the session start. Main thread only.

namespace tevak2 {

struct Session;

// The stage builders and preview switches over the stage column (sx, sy, sz).
void stagePreviews(Session& s, int sx, int sy, int sz);

// The capture switches applied once the network session has started.
void stageSessionStartScenes(Session& s);

} // namespace tevak2
