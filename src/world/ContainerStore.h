#pragma once

// The 27-slot containers of one dimension by block position. Declared with no
// effect until machines and automation land: a plain store that nothing fills.

#include "block/ItemRegistry.h"
#include "world/GraveStore.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace tevak2 {

class ContainerStore {
public:
    using Slots = std::array<ItemStack, 27>;

    // Keyed by positionKey of the block.
    std::unordered_map<uint64_t, Slots> entries;
};

} // namespace tevak2
