#pragma once

// The elen-powered machines. Declared with no effect until the machines land:
// the refinery makes nothing yet.

#include "block/ItemIds.h"

#include <glm/vec3.hpp>

namespace tevak2 {

class World;

class PoweredMachines {
public:
    // What the refinery makes of one item, and how many; none and 0 for the rest.
    static ItemId refineryResult(ItemId item);
    static int refineryResultCount(ItemId item);
    // An oil reservoir under a derrick's cell; none until the survey lands.
    static bool findReservoir(const World& world, const glm::ivec3& derrick);
};

} // namespace tevak2
