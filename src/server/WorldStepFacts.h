#pragma once

// What the world step reads of the client's frame, handed in each pass; a
// dedicated host fills it with its own values.

#include "server/DimensionTable.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tevak2 {

struct PortalPair;

struct WorldStepFacts {
    bool joined = false;        // a client of a host: the host runs the world
    int32_t renderDistance = 8; // the flora sweep's reach is capped by it
    int32_t frameCounter = 0;   // the fluid captures run on frame time
    const std::array<PortalPair, 9>* portalPairs = nullptr; // the portal gun's pairs; entities pass through them
    // The table that may create a dimension with the client's view attached;
    // entities crossing a portal need it. Empty: nothing crosses.
    std::function<DimensionTable()> dimensionTable;
};

} // namespace tevak2
