#pragma once

// The client session's portal dimensions: its far sides kept streamed with the
// game's hooks, the holes its player's moves honour, and its entities carried
// through. Main thread only.

#include "server/PortalDimensions.h"

namespace tevak2 {

struct Session;

// The client's part of the portal dimensions' hooks: the game's hooks and
// fluid routes of a dimension made, a joined game's pocket genomes, and the
// previews forgotten with a pocket.
PortalDimensionHooks portalDimensionHooks(Session& s);
// The session's, every frame before streaming: the anchors become the frame's
// extra anchors, so the dimensions behind the openings stream through them.
void keepPortalDimensionsLoaded(Session& s);
// The session's hole boxes, which the local player's moves in the current
// dimension honour.
void updatePortalHoles(Session& s);
// The session's entities through the linked openings of its portal guns.
void moveEntitiesThroughPortals(Session& s);

} // namespace tevak2
