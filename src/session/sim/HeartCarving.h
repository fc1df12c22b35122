#pragma once

// The heart tools carving a cell, and the follow-up of a carved cell: relight,
// remesh, fluids and fire. Declared with no effect until the carving lands.

#include "block/ItemIds.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

namespace tevak2 {

class Dimension;

// True when the tools acted.
bool carveCells(Dimension&, DimId, const glm::ivec3& /*cell*/, ItemId /*tool*/);
void applyCarvedCell(Dimension&, DimId, const glm::ivec3& /*cell*/, double /*now*/);

} // namespace tevak2
