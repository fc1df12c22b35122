#pragma once

// Entities through the portal guns' linked openings, into another dimension
// where a pair joins two, and the list of containers the machines changed this
// frame for a hosting game to send on. Main thread only.

#include "server/PortalDimensions.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

// Carries the current dimension's entities that an opening swallowed to its far
// side: at most one crossing per entity and call. Nothing on a client. With the
// Jade binding nothing crosses in the dungeon, and in Jade only into Jade.
void moveEntitiesThroughPortals(DimensionTable& t, const PortalPairs& pairs, bool jadeBound, bool client);

} // namespace tevak2
