#pragma once

// The music theme the frame loop keeps across passes: the theme playing, the
// Blank Room's fade and the frame's storm scalar. Main thread only.

#include <cstdint>

namespace tevak2 {

struct MusicThemeState {
    int theme = 0; // 0 none, 1..4 boss themes, 5 storm
    bool changeRequest = false;
    uint8_t lastBiome = 255;
    bool inPoop = false;
    bool blankRoom = false;
    float blankFade = 0.0f;
    float blankDwell = 0.0f;
    int fractalTrack = -1;
    bool submerged = false;
    float skyStorm = 0.0f; // the storm scalar of the frame's sky
};

} // namespace tevak2
