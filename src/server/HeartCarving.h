#pragma once

// The heart tools carving a cell, and the vacuum machine's carving around the
// cell it was placed at: relight, remesh, fluids and fire follow.

#include "block/ItemIds.h"
#include "server/BlockDrops.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

namespace tevak2 {

class Dimension;

// True when the tool acted on the cell; the changed cells go to `record`.
bool carveCells(Dimension& d, DimId dim, const glm::ivec3& cell, ItemId tool, const HostEditRecorder& record = {});
void applyCarvedCell(Dimension& d, DimId dim, const glm::ivec3& cell, double now, const HostEditRecorder& record = {});

} // namespace tevak2
