/*
 * Builds item stacks for tests and finds item ids by name, readying the registry first.
 */
#pragma once

#include "block/ItemRegistry.h"

namespace tevak2::test {

inline ItemStack stackOf(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

inline ItemId item(const char* name)
{
    ItemRegistry::init();
    return ItemRegistry::byName(name);
}

} // namespace tevak2::test
