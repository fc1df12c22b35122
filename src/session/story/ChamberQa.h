#pragma once

// The test-chamber QA staging: scripted walks and portal checks that a staged
// start runs through a chamber. Main thread only.

#include <cstdint>

namespace tevak2 {

class Input;

// The staging values the staged start sets; the walk is the one the chamber
// run ends. The other staging values and the checks come with the staging.
struct ChamberQaStaging {
    bool walkActive = false; // the forward key is held until the chamber is cleared
};

// A chamber was cleared: a staged walk lets go of the forward key and ends. A
// key code of 349 or more is never written.
void endChamberQaWalk(ChamberQaStaging& qa, Input& input, int32_t forwardKey);

} // namespace tevak2
