#include "server/SurvivalItems.h"

#include "block/BlockDropRules.h"
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/VillagerLife.h"
#include "entity/VillagerTrades.h"
#include "player/PlayerController.h"
#include "world/dynamics/Flora.h"
#include "world/machines/Campfire.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MetalFoundry.h"
#include "world/machines/VoroRadeveve.h"
#include "world/structures/LootRows.h"
#include "world/structures/LootTable.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/ScatlingContent.h"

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

// What the game hands a Survival player by an act of its own rather than
// from a table: fills, the new world's kit, quest steps, mobs' and the
// story's gifts, fusions and the chambers' lend.
struct Gift {
    ItemId item;
    const char* how;
};
constexpr Gift kGifts[] = {
    {items::WaterBucket, "a bucket used on water"},
    {items::LavaBucket, "a bucket used on lava"},
    {items::MilkBucket, "a bucket used on a cow"},
    {items::LatteWaterBottle, "a glass bottle used on the Liminal Latte sea"},
    {items::AnimalCage, "an empty cage used on an animal"},
    {items::EphedrineInfusedAnimalUrine, "ephedra fed to a caged animal"},
    {items::BlastlingBalls, "hedge trimmers used on a blastling"},
    {items::Kith73Balloon, "berries fed to a kith73"},
    {items::ScatlingStrongholdMap, "the Scatling trader"},
    {items::MethaneCanister, "the Scatling trader"},
    {items::SepticResin, "the Scatling trader"},
    {items::PhysicsBall, "the new world's kit"},
    {items::SoftbodyBall, "the new world's kit"},
    {items::ZuvovozShardOverworld, "a homeroom raid's end and the journal's Pink Tide chapter"},
    {items::MagicMushroom, "the story's shore gift"},
    {items::StarfallPearl, "the story's shore gift"},
    {items::PCP, "the story's shore gift"},
    {items::Tevak4Notebook, "the school's game"},
    {items::NuclearWaste, "a fission reactor's waste"},
    {items::LunarPliers, "the moon fusion of wire strippers and shears"},
    {items::LunarTrinityGift, "the moon fusion of the heart swords"},
    {items::PortalGun, "a test chamber's pedestal"},
    {items::RainbowHeart, "a rainbow dungeon run's heart chest"},
};
constexpr int kTetrominoes = 7; // the new world's kit holds each shaped soft ball
constexpr uint8_t kCreativeMode = 1;

// Distinct seeds for the loot kinds that fill fixed slots rather than roll rows.
constexpr uint32_t kFixedLootSeeds = 16;
constexpr int kDungeonElements = 10;
constexpr uint8_t kTreasureTiers = 4;
constexpr int kScatlingJobs = 6;
// Draws of the catch and dredge rolls: enough that every outcome of their
// thousand-way splits comes up.
constexpr uint32_t kCatchDraws = 4096;

class Obtainable {
public:
    Obtainable() : items_(static_cast<std::size_t>(ItemRegistry::count()), false)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        addBlockDrops();
        addMobDrops();
        addRecipes();
        addProcessing();
        addLoot();
        addTrades();
        addQuests();
        addCatches();
        addDungeonRuns();
        addGifts();
    }
    bool has(ItemId item) const { return item < items_.size() && items_[item]; }

private:
    void add(ItemId item)
    {
        if (item < items_.size())
            items_[item] = true;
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
    // A mob's drop row counts where its dimension rule lets it drop at all.
    void addMobDrops()
    {
        for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
            const auto type = static_cast<EntityType>(t);
            for (const MobDef::Drop& d : mobDef(type).drops)
                if (d.maxN > 0 && d.chance > 0.0f && droppedSomewhere(type, d.id))
                    add(d.id);
        }
    }
    static bool droppedSomewhere(EntityType type, ItemId item)
    {
        for (int dim = 0; dim < kDimCount; ++dim)
            if (EntityManager::shouldDropMobItem(type, item, static_cast<DimId>(dim)))
                return true;
        return false;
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
            add(Campfire::cookResult(item));
        }
        for (const MetalFoundry::Recipe& r : MetalFoundry::recipes())
            add(r.product);
        for (int b = 1; b < kBlockCount; ++b)
            if (JadeMachines::isMachine(static_cast<BlockId>(b)))
                for (const JadeMachines::MachineRecipeSummary& r : JadeMachines::recipeCatalog(static_cast<BlockId>(b)))
                    add(r.output);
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
    void addTrades()
    {
        for (int row = 0; row < VillagerTrades::kFixedOffers; ++row)
            add(VillagerTrades::fixedOffer(row).reward);
        for (int p = 0; p < VillagerTrades::kProfessions; ++p)
            add(VillagerTrades::professionOffer(static_cast<VillagerProfession>(p), 0).reward);
    }
    void addQuests()
    {
        for (int job = 0; job < kScatlingJobs; ++job) {
            ScatlingCampaignState state;
            state.jobsCompleted = static_cast<uint16_t>(job);
            add(ScatlingCampaign::currentJob(state).reward);
        }
    }
    // The rod's catches and the sewer's dredging: raw fish, or the sewer's own
    // roll under every choice of its purifier.
    void addCatches()
    {
        add(items::RawFish);
        for (uint32_t n = 0; n < kCatchDraws; ++n) {
            add(ScatlingContent::fishingReward(n, 0, 0, n));
            for (uint8_t choice = 0; choice <= 2; ++choice) {
                ScatlingCampaignState state;
                state.purifierChoice = choice;
                add(ScatlingCampaign::dredgeReward(n, 0, 0, n, state));
            }
        }
    }
    // A run's boss leaves its element's key, its heart chest holds its heart.
    void addDungeonRuns()
    {
        for (int e = 0; e < kDungeonElements; ++e) {
            add(VoroRadeveve::keyForElement(e));
            add(VoroRadeveve::heartForElement(e));
        }
    }
    void addGifts()
    {
        for (const Gift& g : kGifts)
            add(g.item);
        for (int i = 0; i < kTetrominoes; ++i)
            add(static_cast<ItemId>(items::SoftbodyTetrominoFirst + i));
    }

    std::vector<bool> items_;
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
    return def.maxStack >= 1 && !def.developerOnly && table.has(item);
}

bool guestMayHold(uint8_t grantedMode, ItemId item, bool given)
{
    // Item 0 is the air's: a hand that sends it holds nothing.
    if (item == ITEM_NONE || item == 0)
        return true;
    if (item >= ItemRegistry::count())
        return false;
    if (grantedMode == kCreativeMode)
        return true;
    return given || survivalHoldable(item);
}

bool guestPackHolds(uint8_t grantedMode, ItemId item, bool inPack)
{
    if (item == ITEM_NONE || item == 0)
        return true;
    if (item >= ItemRegistry::count())
        return false;
    return grantedMode == kCreativeMode || inPack;
}

std::vector<BlockId> survivalUnobtainableBlocks()
{
    std::vector<BlockId> out;
    for (int b = 1; b < kBlockCount; ++b)
        if (!survivalObtainable(itemOfBlock(static_cast<BlockId>(b))))
            out.push_back(static_cast<BlockId>(b));
    return out;
}

std::vector<BlockId> survivalUnbreakableHoldables()
{
    std::vector<BlockId> out;
    for (int b = 1; b < kBlockCount; ++b) {
        const auto block = static_cast<BlockId>(b);
        if (BlockRegistry::get(block).hardness < 0.0f && survivalHoldable(itemOfBlock(block)))
            out.push_back(block);
    }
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
