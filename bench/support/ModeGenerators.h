#pragma once

#include "block/BlockRegistry.h"
#include "world/gen/WorldGen.h"

#include <memory>

namespace benchsupport {

// One generator per mode on seed 1337, built on first use and kept.
inline const tevak2::WorldGen& generatorFor(tevak2::GenMode mode)
{
    static std::unique_ptr<tevak2::WorldGen> gens[17];
    std::unique_ptr<tevak2::WorldGen>& g = gens[static_cast<int>(mode)];
    if (!g) {
        tevak2::BlockRegistry::init();
        g = std::make_unique<tevak2::WorldGen>(1337u, mode);
    }
    return *g;
}

} // namespace benchsupport
