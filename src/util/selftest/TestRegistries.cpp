/*
 * Checks the block and item tables against values written out by hand. Both registries are set up
 * first, then single entries are looked up by id and their properties compared, so a row that was
 * shifted, swapped or edited by mistake shows up as a failed check. Blocks are also followed to
 * their items through itemOfBlock, and names are followed back to ids. Three loops go further than
 * single entries: they cover the order of sword damage, the uniqueness of names and the icons of
 * block items.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

#include <set>
#include <string>
#include <vector>

namespace tevak2 {

// The checks do not depend on each other, but they all depend on the two init calls. Some pin an
// exact value and others just a limit or an order, which leaves room for tuning; a deliberate
// change to a pinned value has to be made here as well.
void testRegistries()
{
    selftest::describe("registries");
    // Both tables have to be filled before the first lookup, the dump included.
    BlockRegistry::init();
    ItemRegistry::init();
    BlockRegistry::debugDump();

    // Block table.
    CHECK(BlockRegistry::count() == kBlockCount);
    CHECK(BlockRegistry::get(BlockId::Air).isAir());
    // Solid and opaque are separate properties: stone has both, while glass has to let the view
    // through.
    CHECK(BlockRegistry::get(BlockId::Stone).solid);
    CHECK(BlockRegistry::get(BlockId::Stone).opaque);
    CHECK(!BlockRegistry::get(BlockId::Glass).opaque);
    // Being liquid does not follow from being non-solid, so both are checked; the same pair
    // returns for sludge, watery stool and sulfuric water.
    CHECK(BlockRegistry::get(BlockId::Water).liquid);
    CHECK(!BlockRegistry::get(BlockId::Water).solid);
    CHECK(BlockRegistry::get(BlockId::Lava).lightEmission == 15);
    // The unlit and the lit torch are two block ids, and just the lit one may give light: 0
    // against 14.
    CHECK(BlockRegistry::get(BlockId::Torch).lightEmission == 0);
    CHECK(BlockRegistry::get(BlockId::TorchLit).lightEmission == 14);
    // Only the sign is tested, as for the two altars further down, so the exact negative number is
    // free to change.
    CHECK(BlockRegistry::get(BlockId::Bedrock).hardness < 0.0f);
    // Faces are looked up by index. Grass has different tiles on top and underneath, so a mix-up
    // of the two vertical faces is caught, which a block with one tile would hide.
    CHECK(BlockRegistry::get(BlockId::Grass).tiles[FACE_POS_Y] == tileIndex(Tile::GrassTop));
    CHECK(BlockRegistry::get(BlockId::Grass).tiles[FACE_NEG_Y] == tileIndex(Tile::Dirt));
    CHECK(BlockRegistry::get(BlockId::OhioGrass).tiles[FACE_POS_Y] == tileIndex(Tile::OhioGrassTop));
    CHECK(BlockRegistry::get(BlockId::OhioGrass).tiles[FACE_NEG_Y] == tileIndex(Tile::CursedDirt));
    CHECK(BlockRegistry::get(BlockId::CursedMemeBlock).lightEmission == 5);
    CHECK(BlockRegistry::get(BlockId::OhioCavestone).solid);
    // A relation and not a number: both hardness values may be tuned as long as cavestone stays
    // the harder one.
    CHECK(BlockRegistry::get(BlockId::OhioCavestone).hardness > BlockRegistry::get(BlockId::Stone).hardness);
    CHECK(BlockRegistry::get(BlockId::OhioMemeOre).lightEmission == 4);
    CHECK(BlockRegistry::get(BlockId::Gravestone).solid);
    CHECK(BlockRegistry::get(BlockId::HayBale).solid);
    CHECK(BlockRegistry::get(BlockId::Manure).bestTool == ToolType::Shovel);
    // Shape and solidity are stored apart, so a crop needs both set: crossed quads to draw it, and
    // non-solid.
    CHECK(BlockRegistry::get(BlockId::SweetPotatoCrop0).shape == BlockShape::Cross);
    CHECK(!BlockRegistry::get(BlockId::SweetPotatoCrop2).solid);
    CHECK(BlockRegistry::get(BlockId::ServerBlock).bestTool == ToolType::Pickaxe);
    CHECK(BlockRegistry::get(BlockId::ServerBlock).minTier == tier::Wood);
    // Wrapping the name in std::string compares characters, where comparing two char pointers
    // would compare addresses. The registered name also differs from the constant: ServerBlock is
    // "server_rack".
    CHECK(std::string(BlockRegistry::get(BlockId::ServerBlock).name) == "server_rack");
    CHECK(BlockRegistry::get(BlockId::SiliconOre).minTier == tier::Stone);
    CHECK(BlockRegistry::get(BlockId::Bamboo).shape == BlockShape::Cross);
    CHECK(BlockRegistry::get(BlockId::JungleWood).tiles[FACE_POS_Y] == tileIndex(Tile::JungleLogTop));
    CHECK(BlockRegistry::get(BlockId::PalmWood).tiles[FACE_POS_Y] == tileIndex(Tile::PalmLogTop));
    CHECK(BlockRegistry::get(BlockId::OilBlock).bestTool == ToolType::None);
    CHECK(BlockRegistry::get(BlockId::PowerPlant).shape == BlockShape::Cube);
    CHECK(BlockRegistry::get(BlockId::PowerPlant).lightEmission == 10);
    CHECK(std::string(BlockRegistry::get(BlockId::PowerPlant).name) == "power_plant");
    // Goes from the block to its item. The block is a cube in the world, yet its item uses an icon
    // tile of its own.
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::PowerPlant)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::PowerPlant)).icon == tileIndex(Tile::IconPowerPlant));
    CHECK(BlockRegistry::get(BlockId::PurpleIce).tiles[FACE_POS_Y] == tileIndex(Tile::PurpleIce));
    CHECK(BlockRegistry::get(BlockId::NeodymiumOre).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::RickOre).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::Sludge).liquid);
    CHECK(!BlockRegistry::get(BlockId::Sludge).solid);
    // Sludge is a liquid that can be selected but not replaced, so neither flag may be derived
    // from the liquid flag.
    CHECK(BlockRegistry::get(BlockId::Sludge).selectable);
    CHECK(!BlockRegistry::get(BlockId::Sludge).replaceable);
    CHECK(BlockRegistry::get(BlockId::WateryStool).liquid);
    CHECK(!BlockRegistry::get(BlockId::WateryStool).solid);
    CHECK(std::string(BlockRegistry::get(BlockId::WateryStool).name) == "watery_stool");
    CHECK(BlockRegistry::get(BlockId::RubberWood).tiles[FACE_POS_Y] == tileIndex(Tile::RubberLogTop));
    CHECK(BlockRegistry::get(BlockId::Schist).bestTool == ToolType::Pickaxe);
    CHECK(BlockRegistry::get(BlockId::Schist).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::DeepOceanFloor).tiles[FACE_POS_Y] == tileIndex(Tile::DeepOceanFloor));
    CHECK(BlockRegistry::get(BlockId::Kelp).shape == BlockShape::Cross);
    CHECK(BlockRegistry::get(BlockId::Coral).shape == BlockShape::Cross);
    CHECK(BlockRegistry::get(BlockId::SulfuricWater).liquid);
    CHECK(!BlockRegistry::get(BlockId::SulfuricWater).solid);
    CHECK(BlockRegistry::get(BlockId::TaiwanGrass).tiles[FACE_POS_Y] == tileIndex(Tile::TaiwanGrassTop));
    CHECK(BlockRegistry::get(BlockId::TSMCFoundry).tiles[FACE_POS_Y] == tileIndex(Tile::TSMCFoundryTop));
    CHECK(BlockRegistry::get(BlockId::MagaGrass).tiles[FACE_POS_Y] == tileIndex(Tile::MagaGrassTop));
    CHECK(BlockRegistry::get(BlockId::StarGrass).tiles[FACE_POS_Y] == tileIndex(Tile::StarGrassTop));
    CHECK(BlockRegistry::get(BlockId::StarCrystalOre).lightEmission == 8);
    CHECK(BlockRegistry::get(BlockId::SleepyStarAltar).hardness < 0.0f);
    CHECK(BlockRegistry::get(BlockId::Class09Altar).hardness < 0.0f);
    // A lower limit: the altar has to be bright, but may become brighter than 12 without a change
    // here.
    CHECK(BlockRegistry::get(BlockId::Class09Altar).lightEmission >= 12);
    CHECK(BlockRegistry::get(BlockId::Seashell).shape == BlockShape::GroundQuad);
    CHECK(!BlockRegistry::get(BlockId::Seashell).solid);
    // A fence is solid without being opaque, so code that hides faces or light behind a block must
    // not go by solidity.
    CHECK(BlockRegistry::get(BlockId::Fence).shape == BlockShape::Fence);
    CHECK(BlockRegistry::get(BlockId::Fence).solid);
    CHECK(!BlockRegistry::get(BlockId::Fence).opaque);
    CHECK(BlockRegistry::get(BlockId::Fire).shape == BlockShape::Cross);
    CHECK(!BlockRegistry::get(BlockId::Fire).solid);
    // Fire may be overwritten by another block, unlike sludge above, which has to stay.
    CHECK(BlockRegistry::get(BlockId::Fire).replaceable);
    CHECK(BlockRegistry::get(BlockId::Fire).lightEmission == 15);
    // The fire block has no usable block item, so the icon loop near the end passes over it.
    CHECK(!ItemRegistry::get(itemOfBlock(BlockId::Fire)).isBlock);
    CHECK(std::string(BlockRegistry::get(BlockId::UraniumDeposit).name) == "uranium_deposit");
    CHECK(BlockRegistry::get(BlockId::UraniumDeposit).bestTool == ToolType::Pickaxe);
    CHECK(BlockRegistry::get(BlockId::UraniumDeposit).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::UraniumDeposit).lightEmission == 4);
    CHECK(BlockRegistry::get(BlockId::EphedraSinica).shape == BlockShape::Cross);
    CHECK(!BlockRegistry::get(BlockId::EphedraSinica).solid);
    // The two machines have their fronts on opposite sides: positive Z for the distiller, negative
    // Z for the foundry.
    CHECK(BlockRegistry::get(BlockId::Distiller).tiles[FACE_POS_Z] == tileIndex(Tile::DistillerFront));
    CHECK(BlockRegistry::get(BlockId::Distiller).minTier == tier::Iron);
    CHECK(BlockRegistry::get(BlockId::MetalFoundry).tiles[FACE_NEG_Z] == tileIndex(Tile::MetalFoundryFront));
    CHECK(BlockRegistry::get(BlockId::LevitationBlock).lightEmission == 10);
    CHECK(BlockRegistry::get(BlockId::FirehouseSign).tiles[FACE_POS_Y] == tileIndex(Tile::FirehouseSign));

    // Item table, first part.
    CHECK(ItemRegistry::get(items::Compass).icon == tileIndex(Tile::IconCompass));
    // Any limit above 1 will do, the point being that compasses stack at all.
    CHECK(ItemRegistry::get(items::Compass).maxStack > 1);
    CHECK(ItemRegistry::get(items::FirehouseCompass).maxStack > 1);
    CHECK(ItemRegistry::get(items::MagnetRod).icon == tileIndex(Tile::IconMagnetRod));
    CHECK(ItemRegistry::get(items::RickIngot).icon == tileIndex(Tile::IconRickIngot));
    CHECK(ItemRegistry::get(items::NeodymiumIngot).icon == tileIndex(Tile::IconNeodymiumIngot));
    CHECK(ItemRegistry::get(items::Minimap).icon == tileIndex(Tile::IconMinimap));
    CHECK(ItemRegistry::get(items::ZuvovozShardOverworld).icon == tileIndex(Tile::IconZuvovozOverworld));
    CHECK(ItemRegistry::get(items::ZuvovozShardEnd).icon == tileIndex(Tile::IconZuvovozEnd));
    CHECK(ItemRegistry::get(items::ZuvovozShardRevavAri).icon == tileIndex(Tile::IconZuvovozRevavAri));
    CHECK(ItemRegistry::get(items::ZuvovozShardNether).icon == tileIndex(Tile::IconZuvovozNether));
    CHECK(ItemRegistry::get(items::ZuvovozShardTaiwan).icon == tileIndex(Tile::IconZuvovozTaiwan));
    CHECK(ItemRegistry::get(items::ZuvovozShardSulfur).icon == tileIndex(Tile::IconZuvovozSulfur));
    CHECK(ItemRegistry::get(items::ZuvovozShardMAGA).icon == tileIndex(Tile::IconZuvovozMAGA));
    CHECK(ItemRegistry::get(items::ZuvovozShardPoop).icon == tileIndex(Tile::IconZuvovozPoop));
    // The way back from name to id, which also ties down the exact spelling.
    CHECK(ItemRegistry::byName("zuvovoz_shard_poop") == items::ZuvovozShardPoop);
    CHECK(ItemRegistry::get(items::StarCrystal).icon == tileIndex(Tile::IconStarCrystal));
    CHECK(ItemRegistry::get(items::BobFragment).icon == tileIndex(Tile::IconBobFragment));
    CHECK(ItemRegistry::get(items::SmokehouseBrisket).foodPoints == 9);
    CHECK(ItemRegistry::get(items::LavaBucket).maxStack == 1);
    // Tiers are compared through toolTierRank, so the order does not rest on the raw tier values.
    // Together with the next three checks this gives the chain wood, stone, iron, diamond and then
    // the tier of this pickaxe.
    CHECK(toolTierRank(ItemRegistry::get(items::MagneticMortyPickaxe).toolTier) > toolTierRank(tier::Diamond));
    CHECK(toolTierRank(tier::Stone) > toolTierRank(tier::Wood));
    CHECK(toolTierRank(tier::Iron) > toolTierRank(tier::Stone));
    CHECK(toolTierRank(tier::Diamond) > toolTierRank(tier::Iron));
    // This pair is not linked to the chain above: it says that elemental outranks kinetic and
    // nothing about diamond.
    CHECK(toolTierRank(tier::Elemental) > toolTierRank(tier::Kinetic));
    CHECK(ItemRegistry::get(items::SakuraPickaxe).toolTier == tier::Sakura);
    CHECK(ItemRegistry::get(items::GoldwoodPickaxe).toolTier == tier::Goldwood);
    CHECK(ItemRegistry::get(items::ElectricPickaxe).toolTier == tier::Electric);
    // Strictly greater, which the sword list below builds on.
    CHECK(ItemRegistry::get(items::MagneticMortySword).attackDamage > ItemRegistry::get(items::DiamondSword).attackDamage);

    // Listed from weakest to strongest, so the order of the entries is part of the check. A new
    // sword belongs at the place its damage gives it.
    const std::vector<ItemId> jadeSwords = {
        items::MagneticMortySword,
        items::SakuraSword,
        ItemRegistry::byName("lavender_sword"),
        ItemRegistry::byName("goldwood_sword"),
        ItemRegistry::byName("rubber_sword"),
        ItemRegistry::byName("silicon_sword"),
        ItemRegistry::byName("kinetic_sword"),
    };
    // Starts at 1 because each sword is compared with the one before it. Equal damage is allowed.
    // As the first entry beats the diamond sword, an unbroken chain means that the other six do
    // too.
    for (size_t i = 1; i < jadeSwords.size(); ++i)
        CHECK(ItemRegistry::get(jadeSwords[i]).attackDamage >= ItemRegistry::get(jadeSwords[i - 1]).attackDamage);
    CHECK(ItemRegistry::get(items::SakuraSword).attackDamage > 4.0f);
    CHECK(ItemRegistry::get(items::DuskSword).attackDamage == 5.0f);
    // The three tools and the default of the elemental tier have to agree on 50. That number is
    // exact as a float, so == is fine.
    CHECK(ItemRegistry::get(items::FirePickaxe).toolSpeed == 50.0f);
    CHECK(ItemRegistry::get(items::LeafAxe).toolSpeed == 50.0f);
    CHECK(ItemRegistry::get(items::IceShovel).toolSpeed == 50.0f);
    CHECK(toolTierDefaultSpeed(tier::Elemental) == 50.0f);

    // Resource ids: the names saves store.
    CHECK(ItemRegistry::resourceId(itemOfBlock(BlockId::Dirt)) == "dirt");
    CHECK(ItemRegistry::fromResourceId("dirt") == itemOfBlock(BlockId::Dirt));
    // The stored name need not resemble the constant. Since saves hold the text, changing it would
    // leave items saved under the old name without their match.
    CHECK(ItemRegistry::resourceId(items::MiyabiSword) == "tailless");
    CHECK(ItemRegistry::resourceId(items::RepulsionGel) == "bottled_repulsion_gel");
    CHECK(ItemRegistry::resourceId(items::PropulsionGel) == "bottled_propulsion_gel");
    CHECK(ItemRegistry::fromResourceId("bottled_repulsion_gel") == items::RepulsionGel);
    CHECK(ItemRegistry::fromResourceId("bottled_propulsion_gel") == items::PropulsionGel);
    // The plain name belongs to the gel block and the "bottled_" name to the item. Confusing the
    // two would turn one into the other when a save is read.
    CHECK(ItemRegistry::fromResourceId("repulsion_gel") == itemOfBlock(BlockId::GelRepulsion));
    CHECK(ItemRegistry::fromResourceId("propulsion_gel") == itemOfBlock(BlockId::GelPropulsion));

    // No two items, block items included, share a name.
    std::set<std::string> resourceIds;
    // std::set::insert reports false in its second member when the name is already there, so the
    // later of two items called "dirt" would fail. The insertion happens inside the argument of
    // CHECK, which therefore has to be evaluated exactly once: a second evaluation would find the
    // name it had just added.
    for (int id = 0; id < items::Count; ++id)
        CHECK(resourceIds.insert(ItemRegistry::get(static_cast<ItemId>(id)).name).second);

    // Item texture override targets and the item texture export go here.

    CHECK(ItemRegistry::get(items::ThanksgivingStack).foodPoints >= 10);
    CHECK(ItemRegistry::get(items::Class09RaidActivator).icon == tileIndex(Tile::IconClass09RaidActivator));

    // Asset files, models, block and item atlases, tile detail and spawn-egg icons go here.

    // Item table, second part.
    CHECK(ItemRegistry::count() == items::Count);
    // Block items must carry the isBlock flag, which the icon loop further down uses to pick its
    // entries.
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Stone)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::CursedMemeBlock)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::OhioCavestone)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::OhioMemeOre)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Gravestone)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::HayBale)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Manure)).isBlock);
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::ServerBlock)).isBlock);
    // The item of the unlit torch borrows the tile of the lit one, although the block itself gives
    // no light.
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Torch)).icon == tileIndex(Tile::TorchLit));
    // Water, lava and the two portals have icon tiles made for the inventory, while seashell and
    // fence below show their world tile.
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Water)).icon == tileIndex(Tile::IconWaterBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Lava)).icon == tileIndex(Tile::IconLavaBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::NetherPortal)).icon == tileIndex(Tile::IconNetherPortalBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::EndPortal)).icon == tileIndex(Tile::IconEndPortalBlock));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Wool)).icon == tileIndex(Tile::IconWool));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Corn)).icon == tileIndex(Tile::IconCorn));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Seashell)).icon == tileIndex(Tile::Seashell));
    CHECK(ItemRegistry::get(itemOfBlock(BlockId::Fence)).icon == tileIndex(Tile::Fence));
    CHECK(ItemRegistry::get(items::Lead).icon == tileIndex(Tile::IconLead));
    CHECK(ItemRegistry::get(items::FishingRod).icon == tileIndex(Tile::IconFishingRod));
    CHECK(ItemRegistry::get(items::FishingRod).maxStack == 1);
    CHECK(ItemRegistry::get(items::AnimalFeed).icon == tileIndex(Tile::IconAnimalFeed));
    CHECK(ItemRegistry::get(items::AnimalFeed).maxStack == 64);
    CHECK(ItemRegistry::get(items::SpaceHelmet).icon == tileIndex(Tile::IconSpaceHelmet));
    // Armour slots are plain numbers: 1 for this helmet, and 4 for the three pairs of boots
    // further down.
    CHECK(ItemRegistry::get(items::SpaceHelmet).armorSlot == 1);
    CHECK(ItemRegistry::get(items::Tevak4Notebook).icon == tileIndex(Tile::IconTevak4Notebook));
    CHECK(ItemRegistry::get(items::NullPetal).icon == tileIndex(Tile::IconNullPetal));
    CHECK(ItemRegistry::get(items::ChorusShard).icon == tileIndex(Tile::IconChorusShard));
    CHECK(ItemRegistry::get(items::StarfallPearl).icon == tileIndex(Tile::IconStarfallPearl));
    CHECK(ItemRegistry::get(items::VoidSilk).icon == tileIndex(Tile::IconVoidSilk));
    CHECK(ItemRegistry::get(items::LapisLens).icon == tileIndex(Tile::IconLapisLens));
    CHECK(ItemRegistry::get(items::GlassKey).icon == tileIndex(Tile::IconGlassKey));
    CHECK(ItemRegistry::get(items::ObsidianSeal).icon == tileIndex(Tile::IconObsidianSeal));
    CHECK(ItemRegistry::get(items::SecondCompass).icon == tileIndex(Tile::IconSecondCompass));
    CHECK(ItemRegistry::get(items::LevitationCharm).icon == tileIndex(Tile::IconLevitationCharm));
    CHECK(ItemRegistry::get(items::RiftBread).icon == tileIndex(Tile::IconRiftBread));
    // A minimum, like the one for the Thanksgiving stack: the food may become more filling without
    // breaking the check.
    CHECK(ItemRegistry::get(items::RiftBread).foodPoints >= 5);
    CHECK(ItemRegistry::get(items::ObservatoryMap).icon == tileIndex(Tile::IconObservatoryMap));
    CHECK(ItemRegistry::get(items::RoyalSecondRelic).icon == tileIndex(Tile::IconRoyalSecondRelic));
    // Constant and registered name differ for these three, so a lookup by text has to use "second"
    // where the constant says Ender or End.
    CHECK(std::string(ItemRegistry::get(items::EyeOfEnder).name) == "eye_of_the_second");
    CHECK(std::string(ItemRegistry::get(items::EnderPearl).name) == "second_pearl");
    CHECK(std::string(BlockRegistry::get(BlockId::EndStone).name) == "second_stone");
    // Item ids below kBlockCount are the blocks' own numbers, so the loop can cast straight to
    // ItemId. Ids without a block item, such as fire, are skipped, and the rest must not show the
    // Missing tile. A new block without an icon fails here even if nobody adds a check for it.
    for (int id = 0; id < kBlockCount; ++id) {
        if (ItemRegistry::get(static_cast<ItemId>(id)).isBlock)
            CHECK(ItemRegistry::get(static_cast<ItemId>(id)).icon != tileIndex(Tile::Missing));
    }
    CHECK(ItemRegistry::get(items::DiamondPickaxe).maxStack == 1);
    CHECK(ItemRegistry::get(items::DiamondPickaxe).tool == ToolType::Pickaxe);
    // Cooking has to pay off, so the cooked meat must feed strictly more than the raw one.
    CHECK(ItemRegistry::get(items::CookedGubbyMeat).foodPoints > ItemRegistry::get(items::GubbyMeat).foodPoints);
    CHECK(ItemRegistry::get(items::CookedGubbyMeat).icon == tileIndex(Tile::IconCookedGubbyMeat));
    CHECK(ItemRegistry::get(items::MilkBucket).maxStack == 1);
    // Food and health are independent numbers. The pancakes double the potato's food from 2 to 4,
    // but raise its health from 12 to 20 and not to 24.
    CHECK(ItemRegistry::get(items::SweetPotato).foodPoints == 2);
    CHECK(ItemRegistry::get(items::SweetPotato).healthPoints == 12);
    CHECK(ItemRegistry::get(items::SweetPotatoPancakes).foodPoints == 4);
    CHECK(ItemRegistry::get(items::SweetPotatoPancakes).healthPoints == 20);
    CHECK(ItemRegistry::get(items::ChickenStar).foodPoints == 5);
    CHECK(ItemRegistry::get(items::TSMCChip).icon == tileIndex(Tile::IconTsmcChip));
    CHECK(ItemRegistry::get(items::SiliconIngot).icon == tileIndex(Tile::IconSiliconIngot));
    CHECK(ItemRegistry::get(items::Coconut).foodPoints == 3);
    CHECK(ItemRegistry::get(items::Eggman).icon == tileIndex(Tile::IconEggman));
    CHECK(ItemRegistry::get(items::FoxBoots).armorSlot == 4);
    CHECK(ItemRegistry::get(items::SlimeBoots).armorSlot == 4);
    // The plain pair protects with 2 points and the weighted pair with 3, in the same slot, so the
    // two are told apart by more than their icons.
    CHECK(ItemRegistry::get(items::SlimeBoots).armorPoints == 2);
    CHECK(ItemRegistry::get(items::SlimeBoots).icon == tileIndex(Tile::IconSlimeBoots));
    CHECK(ItemRegistry::get(items::WeightedSlimeBoots).armorSlot == 4);
    CHECK(ItemRegistry::get(items::WeightedSlimeBoots).armorPoints == 3);
    CHECK(ItemRegistry::get(items::WeightedSlimeBoots).icon == tileIndex(Tile::IconWeightedSlimeBoots));
    CHECK(ItemRegistry::get(items::Clampy).icon == tileIndex(Tile::IconClampy));
    CHECK(ItemRegistry::get(items::DovUreziviBus).maxStack == 1);
    CHECK(ItemRegistry::get(items::HedgeTrimmers).tool == ToolType::Shears);
    CHECK(ItemRegistry::get(items::PhysicsBall).maxStack == 1);
    CHECK(ItemRegistry::get(items::SoftbodyBall).maxStack == 1);
    CHECK(ItemRegistry::get(items::SoftbodyBall).icon == tileIndex(Tile::IconSoftbodyBall));
    // Slot 5 comes after the boots' slot 4, so code that goes through armour slots must not stop
    // at 4.
    CHECK(ItemRegistry::get(items::Dildo).armorSlot == 5);
    CHECK(ItemRegistry::get(items::Dildo).maxStack == 1);
    CHECK(ItemRegistry::get(items::Dildo).icon == tileIndex(Tile::IconDildo));
    CHECK(ItemRegistry::get(items::Dildo).developerOnly);
    CHECK(ItemRegistry::byName("dildo") == items::Dildo);
    // The counterpart to the check on developerOnly above: an ordinary item must not have the
    // flag, or a table that sets it everywhere would pass.
    CHECK(!ItemRegistry::get(items::Diamond).developerOnly);

    // The drop rules of DealDough go here.

    CHECK(ItemRegistry::get(items::Ram).icon == tileIndex(Tile::IconRam));
    // The held-item geometry of the ram, the PCP and a dirt block goes here.

    CHECK(ItemRegistry::get(items::Stick).maxStack == 4096);
    // The stick is neither a block nor a tool. Its stack limit of 4096 is far above the 64 of
    // animal feed and would not fit in one byte, so counts need a wider type.
    CHECK(!ItemRegistry::get(items::Stick).isBlock);
    CHECK(ItemRegistry::get(items::Stick).tool == ToolType::None);
}

} // namespace tevak2
