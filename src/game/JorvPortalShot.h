#pragma once

// The local player's Jorv portal shot as the world pass reads it. Declared with
// no effect until the portal guns land: no shot is ever open.

#include "game/PortalOpening.h"

namespace tevak2 {

class World;

struct JorvPortalShot {
    const World* world = nullptr; // the world it was fired in
    PortalOpening opening;
};

} // namespace tevak2
