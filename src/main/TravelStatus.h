#pragma once

// What the frame loop knows of the local player's dimension travel: the travel
// itself and a client's request to its host write it; the travel screen, the
// landing warm-up, the client step and the HUD read it. Main thread only.

#include <string>

namespace tevak2 {

struct TravelStatus {
    bool requested = false;     // a client asked its host for travel and waits for the answer
    bool screenVisible = false; // the frame loop shows its own travel screen
    double startTime = 0.0;     // clock reading when the travel began
    float progress = 0.0f;      // of the frame loop's own travel screen
    std::string label;          // shown after "TRAVELLING TO "
    bool travelling = false;    // a local travel is in progress
};

} // namespace tevak2
