#pragma once

// Where fluid meets a portal opening: which opening of a pair a fluid cell
// enters, and whether a moving point passes through an opening. Pure functions.

#include "collision/PortalOpening.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

// The opening (0 or 1) of a linked pair that fluid in the cell enters: the cell's
// centre lies in front of it, within half a block of its plane and inside its
// oval box. -1 for none; openings on entities never pass fluid, and an opening
// with an address takes only that instance.
int portalFluidEntrance(const PortalPair& pair, int32_t dim, const glm::ivec3& cell, uint32_t address);

// A point moving from -> to starts in front of the opening, ends on or behind its
// plane, and crosses the plane inside the oval box; t is the fraction there.
bool portalCrossed(const PortalOpening& o, const glm::vec3& from, const glm::vec3& to, float& t);

} // namespace tevak2
