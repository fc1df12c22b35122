#pragma once

// The test-chamber QA staging: scripted walks and portal checks that a staged
// start runs through a chamber. Main thread only.

#include <cstdint>
#include <string>

namespace tevak2 {

class Input;

// The staging values the staged start sets; the walk is the one the chamber
// run ends.
struct ChamberQaStaging {
    int32_t routeChamber = -1; // the route check's chamber; -1 none
    double routeClock = 0.0;   // frame clock of the next report; 0 not started
    bool variantB = false;     // the chamber's last grill and the B rules
    bool shoot = false;        // fire the gun instead of placing the pair
    bool walkActive = false;   // the forward key is held until the chamber is cleared
    int32_t adhesionPhase = -1;
    double adhesionClock = 0.0;
    bool timerStart = false; // start the timed doors at 60 % once
};

// Sets the staging values a staging name asks for ("chamber" with a chamber
// number, clamped to the chambers there are, and an ending "_route", "_routeB",
// "_shoot" or "_timer"; or "chamber19_route"); false for any other name.
bool stageChamberQa(ChamberQaStaging& qa, const std::string& name);

// The staged walk of chamber 2: the forward key is held down until the chamber
// is cleared. A key code of 349 or more is never written.
void beginChamberQaWalk(ChamberQaStaging& qa, Input& input, int32_t forwardKey);

// A chamber was cleared: a staged walk lets go of the forward key and ends. A
// key code of 349 or more is never written.
void endChamberQaWalk(ChamberQaStaging& qa, Input& input, int32_t forwardKey);

} // namespace tevak2
