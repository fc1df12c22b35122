#pragma once

// The local player's portal gun shot: fits an opening of one colour where the
// view ray meets a block or a mob, into the pair of the selected hotbar slot.
// Changes only the shooter's own pairs and the world around it.

#include "game/portalguns/PortalGun.h"

namespace tevak2 {

struct PlayRefs;

void firePortalShot(PlayRefs& s, PortalColor side);

} // namespace tevak2
