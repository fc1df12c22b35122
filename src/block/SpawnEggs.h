#pragma once

#include "block/ItemIds.h"
#include "block/EntityType.h"
#include "block/Tile.h"

#include <array>
#include <cstdint>

namespace tevak2 {

// One spawn egg: the kind it spawns, its item's resource name, its item id and its icon tile.
struct SpawnEggDef {
    EntityType type;
    const char* name;
    ItemId item;
    Tile icon;
};

// The 137 eggs in saved item-id order; row i is the item spawnEggItemAt(i).
const std::array<SpawnEggDef, items::SpawnEggCount>& spawnEggDefs();

// True exactly for the 137 egg items.
bool isSpawnEggItem(ItemId id);

// The kind an egg item spawns; COUNT for an item that is no egg and for the
// villager egg, which spawns nothing.
EntityType entityForSpawnEgg(ItemId id);

// The egg item of a kind (kind 25 as ToskoCube); ITEM_NONE for the villager
// and for kinds without an egg.
ItemId spawnEggForEntity(EntityType type);

// The egg's resource name; "" for an item that is no egg.
const char* spawnEggName(ItemId id);

// The egg's icon tile; 240 (the missing tile) for an item that is no egg.
uint16_t spawnEggIcon(ItemId id);

} // namespace tevak2
