/*
 * Answers spawn egg queries by turning an item id or an entity kind into a row of the constant egg
 * table and reading a field of that row. Both lookup arrays are built at compile time, and a check
 * on the table stops the build if a row breaks its rules, so lookups need only a bounds test.
 */
#include "block/SpawnEggs.h"
#include "block/EntityKindName.h"

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggTable.h"
#include "block/Tile.h"

#include <string_view>

namespace tevak2 {
namespace {

constexpr size_t kKindCount = static_cast<size_t>(EntityType::COUNT);
constexpr std::string_view kEggSuffix = "_spawn_egg";

// Saves keep egg ids, so the rows must stay in id order; every kind has one egg at most.
constexpr bool eggRowsAreSound()
{
    std::array<bool, kKindCount> kindSeen{};
    std::array<bool, kTileCount> tileSeen{};
    // Starting at the last block id forces every egg past the block items. The strict order also
    // rules out duplicates: after id 502, a second 502 fails because 502 <= 502.
    int lastItem = kBlockCount - 1;
    for (const SpawnEggDef& row : kSpawnEggs) {
        const size_t kind = static_cast<size_t>(row.type);
        const uint16_t tile = tileIndex(row.icon);
        if (row.item <= lastItem || row.item >= items::Count)
            return false;
        // LegacyOhioMob may have no row of its own, since kRowOfKind overwrites its entry with
        // ToskoCube's. The range test comes first so that kindSeen is not indexed out of bounds.
        if (kind >= kKindCount || row.type == EntityType::LegacyOhioMob || kindSeen[kind])
            return false;
        if (tile >= kTileCount || tileSeen[tile] || row.icon == Tile::Missing)
            return false;
        // entityKindName() cuts this suffix off without testing for it, so every name must end
        // with it.
        if (!std::string_view(row.name).ends_with(kEggSuffix))
            return false;
        lastItem = row.item;
        kindSeen[kind] = true;
        tileSeen[tile] = true;
    }
    return true;
}
static_assert(eggRowsAreSound(), "egg rows out of id order, or an item, kind or tile used twice");

// Item id to egg row, read on every held-item and inventory check.
constexpr auto kRowOfItem = [] {
    std::array<int16_t, items::Count> row{};
    row.fill(-1);
    for (size_t r = 0; r < kSpawnEggs.size(); ++r)
        row[kSpawnEggs[r].item] = static_cast<int16_t>(r);
    return row;
}();

// Kind to egg row; kind 25 shares the ToskoCube egg.
constexpr auto kRowOfKind = [] {
    std::array<int16_t, kKindCount> row{};
    row.fill(-1);
    for (size_t r = 0; r < kSpawnEggs.size(); ++r)
        row[static_cast<size_t>(kSpawnEggs[r].type)] = static_cast<int16_t>(r);
    // Has to follow the loop; any earlier it would copy -1.
    row[static_cast<size_t>(EntityType::LegacyOhioMob)] = row[static_cast<size_t>(EntityType::ToskoCube)];
    return row;
}();

int eggRowOfItem(ItemId id)
{
    return id < items::Count ? kRowOfItem[id] : -1;
}

int eggRowOfKind(EntityType type)
{
    const size_t kind = static_cast<size_t>(type);
    return kind < kKindCount ? kRowOfKind[kind] : -1;
}

} // namespace

const std::array<SpawnEggDef, items::SpawnEggCount>& spawnEggDefs()
{
    return kSpawnEggs;
}

ItemId spawnEggItemAt(int i)
{
    if (i < 0 || i >= items::SpawnEggCount)
        return ITEM_NONE;
    return kSpawnEggs[static_cast<size_t>(i)].item;
}

bool isSpawnEggItem(ItemId id) { return eggRowOfItem(id) >= 0; }

EntityType entityForSpawnEgg(ItemId id)
{
    int r = eggRowOfItem(id);
    if (r < 0 || kSpawnEggs[r].type == EntityType::Villager)
        return EntityType::COUNT;
    return kSpawnEggs[r].type;
}

// Not an exact inverse of entityForSpawnEgg(): LegacyOhioMob yields the ToskoCube egg, which leads
// back to ToskoCube.
ItemId spawnEggForEntity(EntityType type)
{
    if (type == EntityType::Villager)
        return ITEM_NONE;
    int r = eggRowOfKind(type);
    return r < 0 ? ITEM_NONE : kSpawnEggs[r].item;
}

const char* spawnEggName(ItemId id)
{
    int r = eggRowOfItem(id);
    return r < 0 ? "" : kSpawnEggs[r].name;
}

// Unlike the two egg conversions above, this does not exclude the villager. A row named
// cow_spawn_egg would give cow; a kind without a row gives an empty string.
std::string entityKindName(EntityType type)
{
    int r = eggRowOfKind(type);
    if (r < 0)
        return {};
    std::string_view name = kSpawnEggs[r].name;
    name.remove_suffix(kEggSuffix.size());
    return std::string(name);
}

uint16_t spawnEggIcon(ItemId id)
{
    int r = eggRowOfItem(id);
    return r < 0 ? tileIndex(Tile::Missing) : tileIndex(kSpawnEggs[r].icon);
}

} // namespace tevak2
