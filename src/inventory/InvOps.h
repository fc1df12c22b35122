#pragma once

// The item moves of the inventory screen, on any stacks whoever holds them:
// between the held stack and one slot or a list of slots (InvOps), and whole
// containers to and from a player's inventory (ContainerOps). Stateless; a
// stack copied into an empty slot always takes its whole record along.

#include "block/ItemRegistry.h"

#include <vector>

namespace tevak2 {

class Inventory;

namespace InvOps {

// The item's registry limit; 4096 for no item.
int maxStackOf(ItemId id);
// Fill up, start a stack, or swap with another item.
void placeAll(ItemStack& slot, ItemStack& held);
void placeOne(ItemStack& slot, ItemStack& held);
// The larger half of the slot into the (empty) held stack; no limit applies.
void grabHalf(ItemStack& slot, ItemStack& held);
// Spreads over the dragged slots: evenly, or one each.
void distribute(ItemStack& held, const std::vector<ItemStack*>& slots, bool even);
// Gathers the held item from the slots, partial stacks before full ones.
void collect(ItemStack& held, const std::vector<ItemStack*>& slots);
// Tops up same-item targets, then fills empty ones; the rest stays in source.
void moveInto(ItemStack& source, const std::vector<ItemStack*>& targets);

} // namespace InvOps

namespace ContainerOps {

// Every container stack into the inventory; the number of items moved.
int lootAll(Inventory& inventory, ItemStack* container, int n);
// Every non-favourite storage stack into the container; the number of items moved.
int dumpAll(Inventory& inventory, ItemStack* container, int n);

} // namespace ContainerOps

} // namespace tevak2
