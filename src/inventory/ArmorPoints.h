#pragma once

// The armour points of the worn armour: the sum over the four armour slots that
// hold an item with a positive count.

#include "inventory/Inventory.h"

namespace tevak2 {

inline int32_t playerArmorPoints(const Inventory& inventory)
{
    int32_t points = 0;
    for (int i = 0; i < 4; ++i) {
        const ItemStack& s = inventory.armor(i);
        if (!s.empty())
            points += ItemRegistry::get(s.id).armorPoints;
    }
    return points;
}

} // namespace tevak2
