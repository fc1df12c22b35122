#pragma once

// Small slot operations every machine shares: state slots keep the placeholder
// item 1 and a number in their count; taking empties a stack cleanly.

#include "block/ItemRegistry.h"

#include <cstdint>

namespace tevak2::MachineSlots {

inline constexpr ItemId kStateMarker = 1;

inline void markState(ItemStack& s) { s.id = kStateMarker; }
inline int32_t stateCount(ItemStack& s)
{
    s.id = kStateMarker;
    return s.count;
}
inline void setState(ItemStack& s, int32_t value)
{
    s.id = kStateMarker;
    s.count = value;
}
// Takes n items; a stack that runs out becomes a clean empty stack.
inline void take(ItemStack& s, int32_t n)
{
    s.count -= n;
    if (s.count <= 0)
        s = ItemStack{};
}
// Room for count more of the item in one output stack.
inline bool fits(const ItemStack& out, ItemId item, int32_t count)
{
    if (out.empty())
        return true;
    return out.id == item && int64_t{out.count} + count <= ItemRegistry::get(item).maxStack;
}
inline void put(ItemStack& out, ItemId item, int32_t count)
{
    if (out.empty())
        out = ItemStack(item, count);
    else
        out.count += count;
}

} // namespace tevak2::MachineSlots
