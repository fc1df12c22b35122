#pragma once

// The client's portal dimensions: its far sides kept streamed with the game's
// hooks, the holes its player's moves honour, and its entities carried
// through. Main thread only.

#include "server/PortalDimensions.h"

namespace tevak2 {

struct TravelRefs;

// The client's part of the portal dimensions' hooks: the game's hooks and
// fluid routes of a dimension made, a joined game's pocket genomes, and the
// previews forgotten with a pocket. They keep pointers to the records and
// copies of the hooks, not the refs.
PortalDimensionHooks portalDimensionHooks(TravelRefs& s);
// Every frame before streaming: the anchors become the frame's extra anchors,
// so the dimensions behind the openings stream through them.
void keepPortalDimensionsLoaded(TravelRefs& s);
// The hole boxes, which the local player's moves in the current dimension
// honour.
void updatePortalHoles(TravelRefs& s);
// The entities through the linked openings of the portal guns.
void moveEntitiesThroughPortals(TravelRefs& s);

} // namespace tevak2
