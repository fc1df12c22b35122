/*
 * Checks and takes the ritual's offering, with shards() as the one list that both the count and
 * the removal walk.
 */
#include "game/progression/ZorvekRitual.h"

#include "block/ItemIds.h"
#include "inventory/Inventory.h"

namespace tevak2::ZorvekRitual {

const std::array<ItemId, 6>& shards()
{
    static constexpr std::array<ItemId, 6> kOffering = {
        items::ZuvovozShardOverworld, items::ZuvovozShardSecond, items::ZuvovozShardRevavAri,
        items::ZuvovozShardInferno,   items::ZuvovozShardJade,   items::ZuvovozShardWeed,
    };
    return kOffering;
}

// Counts missing kinds, not items: three of one shard and none of the others still gives 5.
int missingCount(const Inventory& inventory)
{
    int missing = 0;
    for (const ItemId id : shards())
        missing += inventory.count(id) <= 0 ? 1 : 0;
    return missing;
}

bool hasOffering(const Inventory& inventory) { return missingCount(inventory) == 0; }

bool consumeOffering(Inventory& inventory)
{
    // Checking everything first keeps a partial offering intact.
    if (!hasOffering(inventory))
        return false;
    for (const ItemId id : shards())
        inventory.remove(id, 1);
    return true;
}

} // namespace tevak2::ZorvekRitual
