#pragma once

// The ore gadget's survey of the chunks round the player: the nearest block of
// each ore kind, as the HUD reads it. The readout stays empty and the panel
// closed until a survey fills them.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct OreFind {
    BlockId block = BlockId::Air;
    glm::ivec3 pos{0};
    int32_t distance = 0; // whole blocks
};

struct OreSurveyState {
    std::vector<OreFind> readout; // what the HUD draws
    bool panelOpen = false;       // set when the player uses the gadget
};

} // namespace tevak2
