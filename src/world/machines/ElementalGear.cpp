/*
 * Plans what one use of the fire pickaxe or the ice shovel does to the world, and steps the width
 * of the tools' working area. planBlockUse reads the blocks and the recipe book and fills a
 * Transform, for single cells through replaceOrDrop. The world is only read, so the caller has to
 * apply the changes and drops when handled is true.
 */
#include "world/machines/ElementalGear.h"

#include "block/BlockRegistry.h"
#include "world/machines/MachineRecipeBook.h"
#include "world/World.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr int32_t kGearLargestArea = ElementalGear::kLargestArea;

// A block item takes the cell's place; any other item drops and leaves air.
void replaceOrDrop(ElementalGear::Transform& t, const glm::ivec3& pos, ItemId result, int count)
{
    // No recipe result leaves the plan empty and handled false.
    if (result == ITEM_NONE || count <= 0)
        return;
    const ItemDef& def = ItemRegistry::get(result);
    if (result < kBlockCount && def.isBlock) {
        t.changes.push_back({pos, static_cast<BlockId>(result), 0});
    } else {
        t.changes.push_back({pos, BlockId::Air, 0});
        t.drops.emplace_back(result, count);
    }
    t.handled = true;
}

} // namespace

bool ElementalGear::isElementalTool(uint16_t item)
{
    const ItemDef& def = ItemRegistry::get(item);
    return def.tool != ToolType::None && def.toolTier == tier::Elemental;
}

int32_t ElementalGear::stepAoeSize(int32_t size, int32_t step)
{
    // Widths stay odd so that the square has a centre: size 4 becomes 5, and a positive step then
    // gives 7. Only the sign of step counts.
    const int32_t s = size < 0 ? 1 : std::min(size | 1, kGearLargestArea);
    if (step == 0)
        return s;
    const int32_t n = std::min(step > 0 ? s + 2 : s - 2, kGearLargestArea);
    return n < 3 ? 1 : n;
}

ElementalGear::Transform ElementalGear::planBlockUse(const World& world, const glm::ivec3& pos, uint16_t item)
{
    Transform t;
    const BlockId b = world.getBlock(pos.x, pos.y, pos.z);
    const ItemId asItem = static_cast<ItemId>(b);
    if (item == items::FirePickaxe) {
        replaceOrDrop(t, pos, MachineRecipeBook::smelt(asItem), MachineRecipeBook::smeltCount(asItem));
    } else if (item == items::IceShovel && b == BlockId::Water) {
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx) {
                const glm::ivec3 c(pos.x + dx, pos.y, pos.z + dz);
                // Only surface water freezes: a cell with water above it is passed over.
                if (world.getBlock(c.x, c.y, c.z) == BlockId::Water && world.getBlock(c.x, c.y + 1, c.z) != BlockId::Water)
                    t.changes.push_back({c, BlockId::Ice, 0});
            }
        t.handled = !t.changes.empty();
    } else if (item == items::IceShovel) {
        replaceOrDrop(t, pos, MachineRecipeBook::unsmelt(asItem), 1);
    }
    return t;
}

} // namespace tevak2
