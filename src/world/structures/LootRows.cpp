/*
 * Holds the constant rows that chests are rolled from and hands them out as pointer-and-length
 * views, chosen by kind or by element number. Each row gives an item, an inclusive count range and
 * a weight that matters only relative to the sum of its own table, so the weights need not add up
 * to one. The roller in LootTable.cpp asks for one view per chest and draws from it several times,
 * so a row can come up more than once. Lookups outside the known range give an empty view or
 * ITEM_NONE rather than failing. No state changes here, and the views point straight into these
 * arrays.
 */
#include "world/structures/LootRows.h"

#include "block/ItemRegistry.h"

#include <iterator>

namespace tevak2 {

namespace {

// The weights sum to 6.72, so a pick is a diamond with chance 0.25 / 6.72, about 3.7 percent.
// Adding a row or raising one weight lowers the share of the other rows in the same table. Row
// order matters too: the roller walks from the top, and it falls back to the first row's item,
// count one, when rounding carries a draw past the last row.
const LootRow kDungeon[] = {
    {items::IronIngot, 1, 4, 1.0f},
    {items::GoldIngot, 1, 3, 0.6f},
    {items::Diamond, 1, 2, 0.25f},
    {items::Bread, 1, 3, 0.8f},
    {items::Apple, 1, 3, 0.6f},
    {items::Bone, 1, 4, 1.0f},
    {items::Gunpowder, 1, 4, 0.9f},
    {items::CinnabarDust, 1, 4, 0.7f},
    {items::IronSword, 1, 1, 0.2f},
    {items::IronHelmet, 1, 1, 0.2f},
    {items::Bow, 1, 1, 0.25f},
    {items::Compass, 1, 1, 0.22f},
};
// With a total of 5.53, the raid activator's 0.18 comes to about 3.3 percent of picks.
const LootRow kVillage[] = {
    {items::Bread, 2, 5, 1.0f},
    {items::Apple, 1, 4, 0.8f},
    {items::Coal, 1, 5, 0.8f},
    {items::IronIngot, 1, 3, 0.5f},
    {items::Stick, 2, 6, 0.7f},
    {items::Leather, 1, 3, 0.6f},
    {items::WoodSword, 1, 1, 0.3f},
    {items::LeatherChestplate, 1, 1, 0.25f},
    {items::Flint, 1, 3, 0.4f},
    {items::HomeroomRaidActivator, 1, 1, 0.18f},
};
// The leading row holds 1.0 of 2.2, so roughly 45 percent of picks are that item, one to four at a
// time. Four to eight picks are made, and stacks are not merged, so several separate stacks of it
// are common.
const LootRow kBunPalace[] = {
    {items::BunPalace, 1, 4, 1.0f},
    {items::Bread, 1, 2, 0.4f},
    {items::RawBeef, 1, 3, 0.5f},
    {items::Coal, 1, 3, 0.3f},
};
// Same counts and weights as the table above, with only the leading item changed; tuning one does
// not affect the other.
const LootRow kFryDepot[] = {
    {items::FryDepot, 1, 4, 1.0f},
    {items::Bread, 1, 2, 0.4f},
    {items::RawBeef, 1, 3, 0.5f},
    {items::Coal, 1, 3, 0.3f},
};
// The total is 3.5, which makes coal the likeliest pick at about 29 percent. The inferno brick row
// comes on top of the stack of four that placeExtras puts in before the picks.
const LootRow kSteelMill[] = {
    {items::IronIngot, 1, 4, 0.55f},
    {items::Coal, 3, 9, 1.0f},
    {itemOfBlock(BlockId::SheetMetal), 2, 6, 0.6f},
    {itemOfBlock(BlockId::Bricks), 2, 6, 0.4f},
    {items::Fiber, 2, 5, 0.35f},
    {itemOfBlock(BlockId::InfernoBrick), 2, 6, 0.35f},
    {items::CinnabarDust, 1, 3, 0.25f},
};
// Both seed rows repeat items that placeExtras already guarantees, so these weights govern only
// further stacks. Seeds remain in the chest even if no pick lands on them.
const LootRow kFarmersMarket[] = {
    {items::SweetPotatoSeeds, 1, 3, 1.0f},
    {items::GarlicSeeds, 1, 2, 0.72f},
    {itemOfBlock(BlockId::HayBale), 1, 3, 0.75f},
    {items::Bread, 1, 4, 0.65f},
    {items::Apple, 1, 3, 0.45f},
    {items::Bucket, 1, 1, 0.22f},
};
// Chicken stars take 1.0 of 1.95, about half the picks. They can also come from placeExtras and
// from the bonus, so one chest may hold stacks from all three sources.
const LootRow kBiscuitBarn[] = {
    {items::ChickenStar, 2, 6, 1.0f},
    {items::CookedBeef, 1, 3, 0.35f},
    {items::Bread, 1, 3, 0.35f},
    {items::Coal, 1, 4, 0.25f},
};
// This kind has no guaranteed stacks; apart from the chicken star bonus, its contents come from
// five to eight picks on these rows.
const LootRow kBusStation[] = {
    {items::SteelIngot, 1, 1, 0.8f},
    {itemOfBlock(BlockId::Asphalt), 3, 8, 0.8f},
    {itemOfBlock(BlockId::OilBlock), 1, 2, 0.45f},
    {items::CinnabarDust, 1, 4, 0.35f},
    {items::IronIngot, 2, 5, 0.55f},
};
// The first row is about a third of the total 2.95, and placeExtras adds one more of the same item
// in any case.
const LootRow kMapleMug[] = {
    {items::ThanksgivingStack, 1, 2, 1.0f},
    {items::Bread, 2, 5, 0.75f},
    {items::SweetPotatoPancakes, 1, 3, 0.45f},
    {items::CookedBeef, 1, 2, 0.35f},
    {items::Apple, 1, 4, 0.4f},
};
// Thirteen rows totalling 6.61, drawn eight to twelve times. The first two rows repeat the
// guaranteed items, so their weights decide only how much more of them appears.
const LootRow kStronghold[] = {
    {items::EyeOfTheSecond, 1, 3, 0.85f},
    {items::SecondPearl, 2, 6, 0.95f},
    {items::EmberkinPowder, 1, 4, 0.72f},
    {items::EmberkinRod, 1, 2, 0.28f},
    {items::Diamond, 1, 3, 0.38f},
    {items::GoldIngot, 2, 7, 0.55f},
    {items::LapisDust, 3, 10, 0.58f},
    {items::CinnabarDust, 3, 9, 0.42f},
    {items::Bread, 2, 6, 0.46f},
    {itemOfBlock(BlockId::Torch), 4, 12, 0.5f},
    {itemOfBlock(BlockId::Bookshelf), 1, 4, 0.32f},
    {itemOfBlock(BlockId::Lumenite), 1, 3, 0.26f},
    {itemOfBlock(BlockId::SecondStone), 4, 16, 0.34f},
};
// The first row weighs 0.025 of 4.805, about 0.5 percent a pick. The same item leads the next two
// tables with larger shares, so the three should be tuned together if its rarity is to keep rising
// in steps.
const LootRow kSecondCache[] = {
    {items::HappyBobDimensionalGun, 1, 1, 0.025f},
    {items::NullPetal, 1, 3, 0.75f},
    {items::CantusShard, 1, 4, 0.85f},
    {items::StarfallPearl, 1, 2, 0.4f},
    {items::VoidSilk, 1, 3, 0.52f},
    {items::RiftBread, 1, 3, 0.72f},
    {items::SecondPearl, 1, 3, 0.62f},
    {itemOfBlock(BlockId::SecondStone), 8, 24, 0.6f},
    {itemOfBlock(BlockId::Lumenite), 1, 3, 0.32f},
};
// Here the leading item has 0.075 of 4.695, about 1.6 percent a pick, over eight to twelve picks.
const LootRow kSecondReliquary[] = {
    {items::HappyBobDimensionalGun, 1, 1, 0.075f},
    {items::LapisLens, 1, 1, 0.55f},
    {items::GlassKey, 1, 1, 0.46f},
    {items::ObsidianSeal, 1, 1, 0.45f},
    {items::SecondCompass, 1, 1, 0.32f},
    {items::StarfallPearl, 1, 3, 0.7f},
    {items::Diamond, 1, 3, 0.48f},
    {items::LapisDust, 4, 12, 0.78f},
    {items::GoldIngot, 2, 8, 0.66f},
    {itemOfBlock(BlockId::BlockOfLapisLazuli), 1, 2, 0.22f},
};
// The leading item reaches 0.18 of 5.23, about 3.4 percent a pick. This kind also gets the most
// picks, eleven to sixteen, so the odds per chest grow by more than the weight alone suggests.
const LootRow kSecondVault[] = {
    {items::HappyBobDimensionalGun, 1, 1, 0.18f},
    {items::RoyalSecondRelic, 1, 1, 0.42f},
    {items::ObservatoryMap, 1, 1, 0.5f},
    {items::LevitationCharm, 1, 1, 0.38f},
    {items::SecondCompass, 1, 1, 0.55f},
    {items::ObsidianSeal, 1, 2, 0.58f},
    {items::GlassKey, 1, 2, 0.55f},
    {items::Diamond, 2, 6, 0.75f},
    {items::GoldIngot, 4, 14, 0.8f},
    {itemOfBlock(BlockId::BlockOfGold), 1, 3, 0.34f},
    {itemOfBlock(BlockId::SecondPortalFrame), 1, 2, 0.18f},
};
// The weights add up to 5.0, so each is easy to read as a share: the four armour rows together
// make 0.37 / 5.0, or 7.4 percent of picks.
const LootRow kJadeCity[] = {
    {items::VibraphoneIngot, 1, 4, 0.85f},
    {items::Diamond, 1, 3, 0.32f},
    {items::GoldIngot, 2, 7, 0.55f},
    {items::IronIngot, 3, 10, 0.72f},
    {items::CinnabarDust, 2, 8, 0.48f},
    {itemOfBlock(BlockId::LavenderBricks), 3, 12, 0.64f},
    {itemOfBlock(BlockId::JadeCrystalBricks), 2, 8, 0.48f},
    {itemOfBlock(BlockId::Pipe), 1, 5, 0.35f},
    {itemOfBlock(BlockId::RoseGoldChandelier), 1, 2, 0.24f},
    {items::RoseGoldHelmet, 1, 1, 0.1f},
    {items::RoseGoldChestplate, 1, 1, 0.08f},
    {items::RoseGoldLeggings, 1, 1, 0.09f},
    {items::RoseGoldBoots, 1, 1, 0.1f},
};
// One empty canister is guaranteed before the picks, and the first row can add more.
const LootRow kSewerPipe[] = {
    {items::EmptyCanister, 1, 3, 1.0f},
    {items::MethaneCanister, 1, 2, 0.42f},
    {items::SepticResin, 1, 4, 0.85f},
    {items::IronIngot, 1, 4, 0.65f},
    {items::Coal, 2, 7, 0.55f},
    {itemOfBlock(BlockId::SewagePipe), 2, 8, 0.72f},
    {items::DungMinnow, 1, 3, 0.35f},
};
// The stronghold map has 0.12 of 2.87, about 4.2 percent a pick, with five to eight picks and no
// guaranteed stacks.
const LootRow kCloudRuin[] = {
    {itemOfBlock(BlockId::Secondcloud), 1, 3, 0.65f},
    {items::SepticResin, 1, 3, 0.72f},
    {items::ScatlingStrongholdMap, 1, 1, 0.12f},
    {items::Diamond, 1, 2, 0.18f},
    {items::StoolEel, 1, 3, 0.52f},
    {items::Slimeball, 2, 6, 0.68f},
};
// The raft has 0.16 of 4.21, about 3.8 percent. Corn is both the heaviest row and a guaranteed
// stack of four to eight.
const LootRow kScatlingSettlement[] = {
    {itemOfBlock(BlockId::Corn), 3, 12, 1.0f},
    {items::Popcorn, 2, 7, 0.82f},
    {itemOfBlock(BlockId::CornFurniture), 1, 3, 0.62f},
    {items::EmptyCanister, 1, 2, 0.54f},
    {items::ScatlingRaft, 1, 1, 0.16f},
    {items::CornCarp, 1, 4, 0.72f},
    {items::Emerald, 1, 3, 0.35f},
};
const LootRow kSepticVault[] = {
    {items::SepticResin, 3, 9, 1.0f},
    {items::MethaneCanister, 1, 4, 0.88f},
    {items::WaterproofBoots, 1, 1, 0.22f},
    {items::ScatlingStrongholdMap, 1, 1, 0.28f},
    {items::Diamond, 1, 4, 0.38f},
    {items::Emerald, 2, 6, 0.55f},
    {itemOfBlock(BlockId::SepticBrick), 3, 12, 0.72f},
};
// The engine kit is the rare row, 0.08 of 3.79, about 2.1 percent. The kind takes the default four
// to eight picks.
const LootRow kPumpStation[] = {
    {items::PumpGear, 1, 2, 1.0f},
    {items::DredgedScrap, 2, 6, 0.92f},
    {items::ScatlingScrip, 1, 4, 0.66f},
    {items::MethaneCanister, 1, 3, 0.58f},
    {items::IronIngot, 2, 6, 0.55f},
    {items::RaftMethaneEngineKit, 1, 1, 0.08f},
};
// The dredging kit's 0.12 of 3.1 gives about 3.9 percent a pick.
const LootRow kGarbageCompactor[] = {
    {items::DredgedScrap, 3, 9, 1.0f},
    {items::PumpGear, 1, 2, 0.44f},
    {items::ScatlingScrip, 2, 6, 0.62f},
    {items::SepticResin, 2, 7, 0.72f},
    {items::RaftDredgingKit, 1, 1, 0.12f},
    {items::Diamond, 1, 3, 0.2f},
};
// The lantern kit has 0.1 of 3.34, about 3 percent a pick.
const LootRow kDungwormBurrow[] = {
    {items::SepticFertilizer, 2, 6, 1.0f},
    {items::SlurryBulb, 1, 4, 0.84f},
    {items::PreFlushRelic, 1, 1, 0.28f},
    {items::MutantCorn, 1, 3, 0.54f},
    {items::ScatlingScrip, 2, 5, 0.58f},
    {items::RaftLanternKit, 1, 1, 0.1f},
};
// The armour kit's 0.38 of 4.28 is nearly 9 percent, well above the kits in the three tables
// before it.
const LootRow kWorldCupStadium[] = {
    {items::ScatlingScrip, 8, 16, 1.0f},
    {items::PreFlushRelic, 1, 1, 0.92f},
    {items::PumpGear, 1, 3, 0.72f},
    {items::RaftArmorKit, 1, 1, 0.38f},
    {items::Diamond, 3, 8, 0.52f},
    {items::SepticResin, 5, 12, 0.74f},
};
// The two kits share 0.79 of 3.31, so almost a quarter of picks give one of them.
const LootRow kGrandPurifier[] = {
    {items::PreFlushRelic, 1, 1, 0.48f},
    {items::ScatlingScrip, 6, 12, 1.0f},
    {items::RaftHarpoonKit, 1, 1, 0.34f},
    {items::RaftStorageKit, 1, 1, 0.45f},
    {items::MethaneCanister, 3, 8, 0.62f},
    {items::Diamond, 2, 6, 0.42f},
};
// Two coffee cups and a book are placed before these rows are drawn; the golden apple is about 2
// percent of picks.
const LootRow kBisonStadium[] = {
    {items::CoffeeCup, 2, 5, 1.0f},
    {items::Book, 2, 6, 0.92f},
    {items::Apple, 3, 8, 0.84f},
    {items::Bread, 2, 6, 0.78f},
    {items::GoldenApple, 1, 1, 0.1f},
    {items::RetroWeed, 1, 3, 0.42f},
    {items::IronIngot, 2, 5, 0.48f},
    {itemOfBlock(BlockId::Wool), 3, 10, 0.56f},
};
// Outer index is the element, and it must keep the order of kElementDungeonTools, since both are
// read with the same number. Every list fills all eight places, with the element's brick sixth at
// 0.52 and its geode seventh at 0.12. The totals differ, so equal weights are not equal odds: the
// geode is 0.12 / 4.71, about 2.5 percent, in the first list and 0.12 / 3.92, about 3.1 percent,
// in the seventh. A ninth row needs the inner size raised.
const LootRow kElementDungeon[10][8] = {
    {
        {items::Coal, 2, 7, 1.0f},
        {items::Gunpowder, 1, 4, 0.78f},
        {items::EmberkinPowder, 1, 3, 0.48f},
        {items::CookedBeef, 1, 3, 0.55f},
        {itemOfBlock(BlockId::Magma), 1, 4, 0.64f},
        {itemOfBlock(BlockId::FireElementalBrick), 2, 7, 0.52f},
        {items::FireGeode, 1, 1, 0.12f},
        {items::IronIngot, 1, 4, 0.62f},
    },
    {
        {items::Bucket, 1, 1, 0.62f},
        {items::Bread, 1, 4, 0.72f},
        {items::Apple, 1, 4, 0.58f},
        {items::LapisDust, 2, 7, 0.82f},
        {itemOfBlock(BlockId::Ice), 2, 6, 0.46f},
        {itemOfBlock(BlockId::WaterBricks), 2, 7, 0.52f},
        {items::WaterGeode, 1, 1, 0.12f},
        {items::IronIngot, 1, 4, 0.62f},
    },
    {
        {items::CinnabarDust, 2, 8, 1.0f},
        {items::IronIngot, 1, 5, 0.78f},
        {items::GoldIngot, 1, 3, 0.48f},
        {items::Coal, 2, 6, 0.62f},
        {itemOfBlock(BlockId::BlockOfCinnabar), 1, 2, 0.42f},
        {itemOfBlock(BlockId::ThunderBricks), 2, 7, 0.52f},
        {items::ThunderGeode, 1, 1, 0.12f},
        {items::Compass, 1, 1, 0.32f},
    },
    {
        {items::Apple, 2, 6, 1.0f},
        {items::Stick, 2, 8, 0.82f},
        {items::Bread, 1, 4, 0.64f},
        {items::Bone, 1, 5, 0.58f},
        {itemOfBlock(BlockId::WoodOak), 2, 7, 0.62f},
        {itemOfBlock(BlockId::LeafBricks), 2, 7, 0.52f},
        {items::LeafGeode, 1, 1, 0.12f},
        {items::Leather, 1, 4, 0.5f},
    },
    {
        {items::LapisDust, 2, 8, 1.0f},
        {items::SecondPearl, 1, 3, 0.42f},
        {items::Bone, 2, 7, 0.66f},
        {items::Bread, 1, 4, 0.58f},
        {itemOfBlock(BlockId::Obsidian), 1, 3, 0.46f},
        {itemOfBlock(BlockId::MoonBricks), 2, 7, 0.52f},
        {items::MoonGeode, 1, 1, 0.12f},
        {items::GoldIngot, 1, 4, 0.55f},
    },
    {
        {items::GoldIngot, 1, 5, 1.0f},
        {items::Coal, 2, 7, 0.56f},
        {items::CookedBeef, 1, 3, 0.64f},
        {items::GoldenApple, 1, 1, 0.12f},
        {itemOfBlock(BlockId::Lumenite), 1, 5, 0.76f},
        {itemOfBlock(BlockId::SunBricks), 2, 7, 0.52f},
        {items::SunGeode, 1, 1, 0.12f},
        {items::IronIngot, 1, 4, 0.62f},
    },
    {
        {items::Diamond, 1, 2, 0.32f},
        {items::GoldIngot, 1, 4, 0.72f},
        {items::IronIngot, 2, 6, 0.86f},
        {items::LapisDust, 2, 7, 0.58f},
        {itemOfBlock(BlockId::Glass), 2, 8, 0.7f},
        {itemOfBlock(BlockId::ShinyBricks), 2, 7, 0.52f},
        {items::ShinyGeode, 1, 1, 0.12f},
        {items::GoldenApple, 1, 1, 0.1f},
    },
    {
        {items::Coal, 3, 9, 1.0f},
        {items::SecondPearl, 1, 3, 0.48f},
        {items::Bone, 2, 7, 0.68f},
        {items::Gunpowder, 1, 5, 0.7f},
        {itemOfBlock(BlockId::Obsidian), 1, 4, 0.58f},
        {itemOfBlock(BlockId::DuskBricks), 2, 7, 0.52f},
        {items::DuskGeode, 1, 1, 0.12f},
        {items::IronSword, 1, 1, 0.18f},
    },
    {
        {items::Bread, 2, 6, 1.0f},
        {items::GoldIngot, 1, 4, 0.72f},
        {items::Apple, 1, 5, 0.64f},
        {items::LapisDust, 2, 7, 0.58f},
        {itemOfBlock(BlockId::Lumenite), 1, 4, 0.68f},
        {itemOfBlock(BlockId::DawnBricks), 2, 7, 0.52f},
        {items::DawnGeode, 1, 1, 0.12f},
        {items::Compass, 1, 1, 0.3f},
    },
    {
        {items::Coal, 2, 7, 0.74f},
        {items::Bread, 1, 4, 0.62f},
        {items::IronIngot, 1, 5, 0.78f},
        {items::LapisDust, 2, 7, 0.58f},
        {itemOfBlock(BlockId::Ice), 3, 10, 1.0f},
        {itemOfBlock(BlockId::IceElementalBrick), 2, 7, 0.52f},
        {items::IceGeode, 1, 1, 0.12f},
        {items::Leather, 1, 4, 0.46f},
    },
};

// The heart tool an element's chest may hold, by element 0..9.
constexpr ItemId kElementDungeonTools[10] = {
    items::FirePickaxe,
    items::HelmetOfTheWaterHeart,
    items::BootsOfTheThunderHeart,
    items::LeafAxe,
    items::LeggingsOfTheMoonHeart,
    items::ChestplateOfTheSunHeart,
    items::CharmOfTheShinyHeart,
    items::DuskSword,
    items::DawnSword,
    items::IceShovel,
};

// The array is taken by reference so that its length is deduced as N; a plain pointer would lose
// it. Adding or removing a row therefore needs no count to be updated elsewhere.
template <size_t N>
LootRows lootRowsOf(const LootRow (&rows)[N])
{
    // Nothing is copied: the view borrows an array that lives as long as the program, so callers
    // may keep it and must not free it.
    return LootRows{rows, N};
}

} // namespace

// A new table kind needs a case here, or it gets the empty view and its chest holds no picked
// stacks.
LootRows kindLootRows(LootKind kind)
{
    switch (kind) {
    case LootKind::DungeonChest: return lootRowsOf(kDungeon);
    case LootKind::VillageChest: return lootRowsOf(kVillage);
    case LootKind::BunPalaceChest: return lootRowsOf(kBunPalace);
    case LootKind::FryDepotChest: return lootRowsOf(kFryDepot);
    case LootKind::SteelMillChest: return lootRowsOf(kSteelMill);
    case LootKind::FarmersMarketChest: return lootRowsOf(kFarmersMarket);
    case LootKind::BiscuitBarnChest: return lootRowsOf(kBiscuitBarn);
    case LootKind::BusStationChest: return lootRowsOf(kBusStation);
    case LootKind::MapleMugChest: return lootRowsOf(kMapleMug);
    case LootKind::StrongholdChest: return lootRowsOf(kStronghold);
    case LootKind::SecondCacheChest: return lootRowsOf(kSecondCache);
    case LootKind::SecondReliquaryChest: return lootRowsOf(kSecondReliquary);
    case LootKind::SecondVaultChest: return lootRowsOf(kSecondVault);
    case LootKind::JadeCityChest: return lootRowsOf(kJadeCity);
    case LootKind::SewerPipeChest: return lootRowsOf(kSewerPipe);
    case LootKind::CloudRuinChest: return lootRowsOf(kCloudRuin);
    case LootKind::ScatlingSettlementChest: return lootRowsOf(kScatlingSettlement);
    case LootKind::SepticVaultChest: return lootRowsOf(kSepticVault);
    case LootKind::PumpStationChest: return lootRowsOf(kPumpStation);
    case LootKind::GarbageCompactorChest: return lootRowsOf(kGarbageCompactor);
    case LootKind::DungwormBurrowChest: return lootRowsOf(kDungwormBurrow);
    case LootKind::WorldCupStadiumChest: return lootRowsOf(kWorldCupStadium);
    case LootKind::GrandPurifierChest: return lootRowsOf(kGrandPurifier);
    case LootKind::BisonStadiumChest: return lootRowsOf(kBisonStadium);
    // The braces use the member defaults, a null pointer with count zero. pickWeighted checks the
    // count first, so the null pointer is never read.
    default: return {};
    }
}

LootRows elementLootRows(int element)
{
    // This guard keeps the index inside the outer dimension, ten; -1 and 10 both get the empty
    // view. The "any element" value 10 must therefore be resolved before calling, as
    // rollDungeonElement does.
    if (element < 0 || element >= static_cast<int>(std::size(kElementDungeon)))
        return {};
    // Indexing once yields an inner array of eight rows, so N is deduced as 8.
    return lootRowsOf(kElementDungeon[element]);
}

ItemId elementDungeonTool(int element)
{
    // The bound comes from the tool array itself, not from the row table, so the two must be
    // extended together.
    if (element < 0 || element >= static_cast<int>(std::size(kElementDungeonTools)))
        return ITEM_NONE;
    return kElementDungeonTools[element];
}

} // namespace tevak2
