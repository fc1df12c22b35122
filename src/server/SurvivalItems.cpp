#include "server/SurvivalItems.h"

#include "block/BlockDropRules.h"
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/MobData.h"
#include "player/PlayerController.h"
#include "world/dynamics/Flora.h"
#include "world/structures/LootRows.h"
#include "world/structures/LootTable.h"

#include <cstddef>
#include <vector>

namespace tevak2 {

namespace {

// The tools that place a block of their own when used on the world.
struct ToolPlacement {
    ItemId item;
    BlockId block;
};
constexpr ToolPlacement kToolPlacements[] = {
    {items::WaterBucket, BlockId::Water},
    {items::LavaBucket, BlockId::Lava},
    {items::SweetPotatoSeeds, BlockId::SweetPotatoCrop0},
    {items::GarlicSeeds, BlockId::GarlicCrop},
    {items::Stick, BlockId::TorchLit},
    {items::FlintAndSteel, BlockId::InfernoPortal},
    {items::EyeOfTheSecond, BlockId::SecondPortal},
    // Water poured into a lapis frame lights it; the bucket may be empty by then.
    {items::WaterBucket, BlockId::ZodazedPortal},
    {items::Bucket, BlockId::ZodazedPortal},
};

// Distinct seeds for the loot kinds that fill fixed slots rather than roll rows.
constexpr uint32_t kFixedLootSeeds = 16;
constexpr int kDungeonElements = 10;
constexpr uint8_t kTreasureTiers = 4;

class Obtainable {
public:
    Obtainable() : m_items(static_cast<std::size_t>(ItemRegistry::count()), false)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        addBlockDrops();
        addMobDrops();
        addRecipes();
        addProcessing();
        addLoot();
    }
    bool has(ItemId item) const { return item < m_items.size() && m_items[item]; }

private:
    void add(ItemId item)
    {
        if (item < m_items.size())
            m_items[item] = true;
    }
    // Only what a Survival player can break: a shape to aim at and a hardness.
    void addBlockDrops()
    {
        for (int b = 1; b < kBlockCount; ++b) {
            const auto block = static_cast<BlockId>(b);
            const BlockDef& def = BlockRegistry::get(block);
            if (def.shape == BlockShape::Empty || def.hardness < 0.0f)
                continue;
            for (ItemId item : possibleDrops(block))
                add(item);
        }
    }
    void addMobDrops()
    {
        for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t)
            for (const MobDef::Drop& d : mobDef(static_cast<EntityType>(t)).drops)
                if (d.maxN > 0 && d.chance > 0.0f)
                    add(d.id);
    }
    void addRecipes()
    {
        for (const Recipe& r : Crafting::recipes())
            if (r.out.count > 0)
                add(r.out.id);
    }
    void addProcessing()
    {
        for (int i = 0; i < ItemRegistry::count(); ++i) {
            const auto item = static_cast<ItemId>(i);
            add(Crafting::getSmeltResult(item));
            add(Crafting::getDistillResult(item));
            for (int mode = 0; mode <= static_cast<int>(MachineMode::Derrick); ++mode)
                add(Crafting::getMachineResult(static_cast<MachineMode>(mode), item));
        }
    }
    void addLoot()
    {
        for (int k = 1; k < kLootKindCount; ++k) {
            const auto kind = static_cast<LootKind>(k);
            const LootRows rows = kindLootRows(kind);
            for (std::size_t i = 0; i < rows.count; ++i)
                add(rows.rows[i].item);
            for (uint32_t seed = 0; seed < kFixedLootSeeds; ++seed)
                for (const ItemStack& s : LootTable::roll(kind, seed))
                    if (!s.empty())
                        add(s.id);
        }
        for (int e = 0; e < kDungeonElements; ++e) {
            const LootRows rows = elementLootRows(e);
            for (std::size_t i = 0; i < rows.count; ++i)
                add(rows.rows[i].item);
            add(elementDungeonTool(e));
        }
        for (uint8_t tier = 0; tier < kTreasureTiers; ++tier)
            for (const ItemStack& s : LootTable::chickenStarsTreasure(tier))
                add(s.id);
    }

    std::vector<bool> m_items;
};

const Obtainable& obtainable()
{
    static const Obtainable table;
    return table;
}

} // namespace

bool survivalObtainable(ItemId item)
{
    return obtainable().has(item);
}

bool survivalHoldable(ItemId item)
{
    if (item >= ItemRegistry::count())
        return false;
    const Obtainable& table = obtainable(); // fills the item registry first
    const ItemDef& def = ItemRegistry::get(item);
    if (def.maxStack < 1 || def.developerOnly)
        return false;
    return item >= kBlockCount || table.has(item);
}

std::vector<BlockId> survivalUnobtainableBlocks()
{
    std::vector<BlockId> out;
    for (int b = 1; b < kBlockCount; ++b)
        if (!survivalObtainable(itemOfBlock(static_cast<BlockId>(b))))
            out.push_back(static_cast<BlockId>(b));
    return out;
}

bool heldItemPlaces(ItemId held, BlockId block)
{
    if (block == BlockId::Air)
        return false;
    const Obtainable& table = obtainable(); // fills the item registry first
    if (held != 0 && held < kBlockCount && ItemRegistry::get(held).isBlock)
        return PlayerController::placementBlockFor(blockOfItem(held)) == block && table.has(held);
    for (const ToolPlacement& t : kToolPlacements)
        if (t.item == held && t.block == block)
            return true;
    // Bone meal grows flowers and ground cover on the turf around the cell.
    return held == items::BoneMeal && (Flora::isFlower(block) || Flora::isGroundCover(block));
}

} // namespace tevak2
