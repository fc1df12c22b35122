#pragma once

// The landmarks of the gate progression: where they stand and the blocks that
// build them. Declared with no effect until the gate progression lands: no site
// is found and no block is placed.

#include "block/BlockId.h"
#include "game/progression/ArkProgression.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Dimension;

class ProgressionLandmarks {
public:
    using Placement = ArkProgression::Placement;

    // The return gate's site in the Ark dimension; invalid when none is found.
    static ArkProgression::Site locateArkReturn(Dimension&);
    // The blocks of the dimension's landmark; full false: only the protected gate blocks.
    static std::vector<Placement> edits(const ArkProgression::State&, DimId, bool);
};

} // namespace tevak2
