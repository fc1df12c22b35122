#pragma once

// The heart-forged tools of the dungeon elements: when a held one works again,
// the steps of its working area, and what one use of the fire pickaxe (smelts
// in place) or the ice shovel (unsmelts, or freezes a water surface) plans.

#include "block/BlockId.h"
#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class World;

class ElementalGear {
public:
    struct BlockChange {
        glm::ivec3 pos{0};
        BlockId block = BlockId::Air;
        uint8_t state = 0;
    };
    // The plan of one use: the changes in the order made and the items that drop
    // at the used cell. Nothing here touches the world.
    struct Transform {
        bool handled = false;
        std::vector<BlockChange> changes;
        std::vector<ItemStack> drops;
    };

    // A held tool works again on the press, then once per interval while held.
    static bool shouldRepeatUse(bool held, bool justPressed, double now, double lastUse, double interval = 0.12)
    {
        if (!held)
            return false;
        return justPressed || now - lastUse >= interval;
    }

    // The widest square an elemental tool breaks at once.
    static constexpr int32_t kLargestArea = 9;

    static bool isElementalTool(uint16_t item);
    static int32_t stepAoeSize(int32_t size, int32_t step);
    static Transform planBlockUse(const World& world, const glm::ivec3& pos, uint16_t item);
};

} // namespace tevak2
