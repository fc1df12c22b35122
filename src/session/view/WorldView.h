#pragma once

// The player's view of the world: the sky of the pass, then the portal views,
// the world and the viewmodels drawn into the frame.

#include "session/view/Sky.h"

namespace tevak2 {

struct ViewRefs;

// The sky of the pass for the active dimension.
SkyParams frameSky(ViewRefs& s);

// The player's view: the portal views, then sky and world into the post-effect
// target (resolved onto the back buffer) or straight into the back buffer.
void renderWorldView(ViewRefs& s);

} // namespace tevak2
