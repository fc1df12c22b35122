#pragma once

// Test-chamber fixtures of the self-checks: a chamber stamped into a world.

#include "game/portalguns/GelBlobs.h"

#include <glm/vec3.hpp>
#include <glm/ext/vector_int3.hpp>

namespace tevak2 {

class World;
struct PortalPair;
namespace crucible {
struct GelSource;
}

// Writes every non-air cell of chamber k's box (blocks and states) into the
// world; its chunks are marked generated.
void buildCrucibleChamber(World& world, int k);

// Releases one drip from the pipe and steps it for at most 1200 frames of 1/60 s:
// where the drip itself first splats, with the time written; (0, -2000, 0)
// when it never does (the time untouched).
glm::vec3 dropFromSource(World& world, const crucible::GelSource& source, const GelPortalRouter* hook, float* time);
// The chamber walls a portal sticks to, and the cells it may open into; the
// context points at a variable holding the chamber's world.
bool panelWall(const void* context, const glm::ivec3& cell);
bool openCell(const void* context, const glm::ivec3& cell);
// A blob hook that carries a segment through the pair's openings.
GelPortalRouter routeThroughPair(const PortalPair& pair);

} // namespace tevak2
