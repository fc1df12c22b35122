/*
 * Tests the two hands and the nine hotbar slots for fixed item sets and, on a match, swaps the
 * ingredients for one crafted item. Both fusions check their ingredients before they touch a slot,
 * so a call refused by those checks leaves the inventory as it was. The lunge helper stands apart
 * and works on vectors alone.
 */
#include "game/sidemodes/LunarRelics.h"

#include "block/ItemIds.h"
#include "inventory/Inventory.h"

#include <cmath>

namespace tevak2 {

namespace {

constexpr float kLungePush = 16.0f;

bool lunarHolds(const ItemStack& s, ItemId item)
{
    return !s.empty() && s.id == item;
}

// The two items match either way round, so it does not matter which hand holds which.
bool lunarPair(const Inventory& inv, ItemId a, ItemId b)
{
    const ItemStack& hand = inv.slot(inv.selectedHotbar());
    const ItemStack& off = inv.offhand();
    return (lunarHolds(hand, a) && lunarHolds(off, b)) || (lunarHolds(hand, b) && lunarHolds(off, a));
}

// Gives -1 when no slot matches, which consumeHotbarOne has to test before using the result as a
// slot index.
int lunarHotbarMatch(const Inventory& inv, uint16_t item)
{
    for (int i = 0; i < 9; ++i)
        if (lunarHolds(inv.slot(i), item))
            return i;
    return -1;
}

} // namespace

namespace LunarPliers {

bool holdingParts(const Inventory& inventory)
{
    return lunarPair(inventory, items::WireStrippers, items::RoseFlintShears);
}

bool tryFuse(Inventory& inventory, BlockId block)
{
    if (block != BlockId::ShinyMoonCrystal || !holdingParts(inventory))
        return false;
    // Assigning replaces the hand's whole stack, whichever of the two parts it held.
    inventory.slot(inventory.selectedHotbar()) = ItemStack(items::LunarPliers, 1);
    inventory.offhand() = ItemStack{};
    return true;
}

} // namespace LunarPliers

namespace LunarTrinity {

bool hotbarHas(const Inventory& inventory, uint16_t item)
{
    return lunarHotbarMatch(inventory, item) >= 0;
}

bool consumeHotbarOne(Inventory& inventory, uint16_t item)
{
    const int i = lunarHotbarMatch(inventory, item);
    return i >= 0 && inventory.removeOne(i);
}

bool holdingHeartSwords(const Inventory& inventory)
{
    return lunarPair(inventory, items::DuskSword, items::DawnSword);
}

bool hotbarHasCatalysts(const Inventory& inventory)
{
    return hotbarHas(inventory, items::WolfSpiritTome) && hotbarHas(inventory, items::FoxbladeSword) &&
           hotbarHas(inventory, items::MintSpear);
}

bool tryCraftGift(Inventory& inventory)
{
    if (!holdingHeartSwords(inventory) || !hotbarHasCatalysts(inventory))
        return false;
    // One of each relic goes, from the lowest slot that holds it.
    for (const ItemId relic : {items::WolfSpiritTome, items::FoxbladeSword, items::MintSpear})
        if (!consumeHotbarOne(inventory, relic))
            return false;
    ItemStack& hand = inventory.slot(inventory.selectedHotbar());
    hand = ItemStack{};
    inventory.offhand() = ItemStack{};
    hand = ItemStack(items::LunarTrinityGift, 1);
    return true;
}

glm::vec3 addLungeMomentum(glm::vec3 velocity, glm::vec3 direction)
{
    // The direction's length does not matter: (0, 0, -2) has a squared length of 4 and adds (0, 0,
    // -16). Lengths of about 0.01 or less take the fallback, which keeps the division away from
    // zero.
    const float len2 = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (len2 > 0.0001f)
        return velocity + kLungePush * direction / std::sqrt(len2);
    return velocity + glm::vec3(kLungePush, 0.0f, 0.0f);
}

} // namespace LunarTrinity

} // namespace tevak2
