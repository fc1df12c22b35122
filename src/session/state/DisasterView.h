#pragma once

// The disasters the pass draws, rebuilt every pass from the active dimension
// or the host; the sky, the music and the HUD read them. Main thread only.

#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/Tornado.h"

#include <vector>

namespace tevak2 {

// The disasters to draw this pass, rebuilt every pass.
struct DisasterView {
    TornadoState tornado;               // the dimension's own tornado
    std::vector<TornadoState> tornadoes; // up to four shown
    HurricaneState hurricane;
    TsunamiState tsunami;
    EarthquakeState earthquake;
    // Revav Ari's storm value for the sky and the music, 0..1.
    float storm = 0.0f;
};

} // namespace tevak2
