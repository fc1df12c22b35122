/*
 * Decides which painter function draws each tile. kTileFamilies lists the painters with their runs
 * of tiles, and the spawn egg table adds its icons to the egg family. From both, kFamilyOfTile is
 * worked out during the build as one byte per tile, and the build fails if a tile has no family or
 * two. At run time tileFamilyPainter is then two array reads, with no search. The small painters
 * at the top adapt functions of another shape to the common TilePainterFn signature.
 */
#include "block/SpawnEggTable.h"
#include "block/Tile.h"
#include "painter/IconPainters.h"
#include "painter/Painter.h"
#include "painter/ThemedPainters.h"
#include "painter/TileRecipes.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace tevak2 {

namespace {

using T = Tile;

// Two eggs show the soft-body pieces' pictures: those tiles stay with the soft-body family.
constexpr Tile kEggIconsPaintedElsewhere[] = {T::IconSoftbodyI, T::IconSoftbodyO};

// Used by both tables below, so they agree on which eggs to skip. If just one of them skipped an
// icon, the egg family could be given a tile that has no egg row, and paintEggTile would return
// false for it.
constexpr bool paintedElsewhere(Tile tile)
{
    for (const Tile t : kEggIconsPaintedElsewhere)
        if (t == tile)
            return true;
    return false;
}

// The egg row each tile shows, read from the egg table; -1 for a tile that is no egg's.
constexpr auto kEggRowOfTile = [] {
    // Signed, so that -1 can mark a tile without an egg; row 0 is a real egg and cannot serve as
    // the marker. If two eggs shared an icon the later row would stay here, but kFamilyOfTile
    // stops the build on such a pair.
    std::array<int16_t, kTileCount> row{};
    row.fill(-1);
    for (size_t r = 0; r < kSpawnEggs.size(); ++r)
        if (!paintedElsewhere(kSpawnEggs[r].icon))
            row[tileIndex(kSpawnEggs[r].icon)] = static_cast<int16_t>(r);
    return row;
}();

bool paintEggTile(Painter& p, Tile t)
{
    const int tile = tileIndex(t);
    // The range is tested before the cast to size_t, since a negative index would turn into a huge
    // one.
    const int row = tile >= 0 && tile < kTileCount ? kEggRowOfTile[static_cast<size_t>(tile)] : -1;
    if (row < 0)
        return false;
    spawnEggIcon(p, row);
    return true;
}

// The latte painter paints any tile it is given, the missing picture included.
bool paintLatteFamilyTile(Painter& p, Tile t)
{
    // Passes the plain index because paintLatteTile takes an int. That function has no result to
    // report, so this one returns true for whatever tile it is given.
    const int tile = tileIndex(t);
    paintLatteTile(p, tile);
    return true;
}

// Ignores the tile, so a second tile added to its row would show the same picture. The result of
// paintAssetTile goes back to the caller unchanged.
bool paintPeanutButterTile(Painter& p, Tile)
{
    return paintAssetTile(p, "img/items/peanut_butter.png");
}

// The air item's icon: the missing-texture picture on purpose.
bool paintMissingTile(Painter& p, Tile)
{
    missingTexture(p);
    return true;
}

// A run of neighbouring tiles by enum value, both ends included. A tile inserted into the enum
// between the two ends joins this family without any change to the table.
struct TileRun {
    Tile first;
    // Defaults to first, so {T::Torch} is a run of one tile. If last is below first the run covers
    // nothing, and the check for unnamed tiles then catches what it should have covered.
    Tile last = first;
};

// Pairs a painter with its runs. The list does not own its elements; that works here because the
// table is a constant at namespace scope, whose backing arrays live as long as the program. A
// TileFamily built inside a function and kept longer would be left with a dangling list.
struct TileFamily {
    TilePainterFn paint;
    // May be empty, as in the egg family's row, whose tiles come from kSpawnEggs instead.
    std::initializer_list<TileRun> tiles;
};

// One row per painter family and the tiles it paints; every tile is named by one row.
constexpr TileFamily kTileFamilies[] = {
    {paintFloraTile, {{T::IconVantoshShard, T::IconCervicalDislocator}, {T::IconChisel, T::RoofTiles}}},
    {paintEggTile, {}}, // the icons of the egg table
    {paintLatteFamilyTile, {{T::LiminalLatteGateway, T::IconTestCube}}},
    {paintPeanutButterTile, {{T::IconPeanutButter}}},
    {paintZodazedTile, {{T::ZodazedPortal, T::ZodazedSchoolDesk}, {T::ZodazedFallUp},
        {T::ZodazedSchoolDoor, T::ZodazedSchoolSign}, {T::ZodazedSchoolClock, T::CompactZodazedFallEast}}},
    {paintWorkshopTile, {{T::FurnaceFront, T::FurnaceTop}, {T::MetalFoundrySide, T::MetalFoundryFront},
        {T::MarbleFurnaceSide, T::MarbleFurnaceFront}, {T::DistillerSide, T::DistillerFront},
        {T::CombustionChamberSide, T::CombustionChamberFront}, {T::OilDerrickSide, T::ElectricSmelterFront}}},
    {paintT2M9Tile, {{T::SakuraPlanks, T::IconKineticIngot}, {T::SakuraDirt, T::ElementalChest}}},
    {paintGroundTile, {{T::Stone, T::Cobblestone}, {T::Sand, T::Gravel}, {T::Bedrock, T::Obsidian},
        {T::Sponge, T::Snow}}},
    {paintCrackFluidTile, {{T::Glass, T::Lava}, {T::CrackStage0, T::CrackStage9}, {T::SecondPortal, T::InfernoPortal},
        {T::Cobweb}}},
    {paintWoodTile, {{T::Planks}, {T::OakLogSide, T::SpruceLeaves}, {T::CraftingTableTop, T::CraftingTableSide},
        {T::ChestSouth, T::Bookshelf}}},
    {paintInfernoTile, {{T::TntSide, T::TntBottom}, {T::Ashrock, T::SecondPortalFrame}, {T::Spawner}}},
    {paintPlantTile, {{T::Torch}, {T::CactusSide, T::TallGrass}}},
    {paintFirstIconTile, {{T::IconHeartRed, T::IconSwordSprite}, {T::IconHelmetShape, T::IconBow}}},
    {paintToolArmourTile, {{T::IconWoodenPickaxe, T::IconGoldenBoots}, {T::IconSteelPickaxe, T::IconSteelSword}}},
    {paintKitIconTile, {{T::IconEyeOfTheSecond, T::IconSecondPearl}, {T::IconSpiderEye, T::IconSlimeball},
        {T::IconRawFish, T::IconFryDepot}, {T::IconRawMutton, T::IconCookedMutton},
        {T::IconGubbyMeat, T::IconCookedGubbyMeat}, {T::IconAlienGoop}}},
    {paintSpeckledFaceTile, {{T::CampfireWest, T::CursedMemeBlock}, {T::Wool}, {T::Anthill},
        {T::SolSoil, T::UltraDankDeepfriedMemeBlock}, {T::OilBlock, T::OhioMemeOre}, {T::Manure}, {T::JungleLeaves}}},
    {paintPatternedFaceTile, {{T::InfernoForgeWest, T::InfernoForgeSouth},
        {T::BrokenInfernoForgeWest, T::BrokenInfernoForgeSouth}, {T::Asphalt}, {T::HayBale},
        {T::ServerRack, T::SiliconOre}, {T::JungleLogSide, T::JungleLogTop}, {T::PalmLogSide, T::PalmLeaves}}},
    {paintShapedIconTile, {{T::IconCharcoal}, {T::IconEmberkinRod, T::IconGunpowder},
        {T::IconString, T::IconRottenFlesh}, {T::IconWailerTear}, {T::IconFiber, T::IconPebble}, {T::Corn},
        {T::IconSteelIngot}, {T::IconFoxTail}, {T::IconWaterBlock, T::IconLavaBlock}}},
    {paintFigureIconTile, {{T::IconFlintAndSteel}, {T::IconBone}, {T::IconFeather}, {T::TorchLit},
        {T::IconAnt, T::IconPopcorn}, {T::Gravestone}, {T::SweetPotatoCrop, T::LegacySweetPotatoCrop2}, {T::Bamboo},
        {T::IconFireAnt}, {T::IconEmerald}, {T::IconHappyBobDimensionalGun}}},
    {paintStorageFaceTile, {{T::PurpleIce, T::Schist}, {T::SolGrassTop, T::SolGrassSide}}},
    {paintHashedIconTile, {{T::IconInfernoPortalBlock, T::IconCorn}, {T::IconSweetPotato, T::IconChickenStar},
        {T::IconPhysicsBall}, {T::IconSiliconIngot, T::IconCoconut}, {T::IconNeodymiumIngot, T::IconJorvIngot}}},
    {paintLatticeFaceTile, {{T::VeinyLeaves, T::DeepOceanFloor}, {T::CoralSand, T::SulfurSand},
        {T::TaiwanGrassTop, T::FABCOFoundrySide}, {T::StarGrassTop, T::StarCrystalOre}, {T::LevitationBlock},
        {T::JadeCrystal}, {T::VibraphoneOre}, {T::SakuraGrassTop, T::SakuraGrassSide}, {T::SakuraLeaves},
        {T::WeedGrassTop, T::WeedGrassSide}}},
    {paintWoodWaterFaceTile, {{T::VeinWoodSide, T::VeinWoodEnd}, {T::Kelp}, {T::SulfuricWater},
        {T::RedcapGrassTop, T::RedcapHatBlockWest}, {T::LavenderMarble}, {T::VibraphoneBlock},
        {T::SakuraLogSide, T::SakuraLogEnd}}},
    {paintFramedFaceTile, {{T::Coral}, {T::FABCOFoundryTop}, {T::SleepyStarAltar}, {T::FirehouseSign},
        {T::JadeDimensionalGate}, {T::BucketBlock, T::YogaBall}, {T::WeedFunAltar, T::CreativeBatteryBlock},
        {T::RoseGoldChandelier}}},
    {paintComputedIconTile, {{T::IconRetroWeed}, {T::Seashell}, {T::IconLead}, {T::IconNullPetal, T::IconVoidSilk},
        {T::IconObsidianSeal}, {T::IconMagicMushroom, T::IconZuvovozPoop}, {T::IconMushroom}}},
    {paintNoiseBlockTile, {{T::HomeroomAltar}, {T::Fence}, {T::WateryStool}, {T::LavenderBricks, T::UraniumDeposit}}},
    {paintTntVariantTile, {{T::NuclearTnt, T::BlackHoleTnt}}},
    {paintMasonryFaceTile, {{T::StoneBricks, T::FluffyManure}, {T::CornBricks, T::Secondcloud}, {T::CornGuardSpawner},
        {T::ElectricOre}, {T::SewagePipe, T::PipeValve}}},
    {paintFurnitureFoodTile, {{T::IconFlyAgaric}, {T::GrocerTacoSign}, {T::IconWheatCrackers}, {T::Fire, T::Bed},
        {T::GarlicCrop, T::Faucet}, {T::IconBlastlingBalls, T::IconCoffeeCup}, {T::IconGoldenApple}}},
    {paintHandDrawnIconTile, {{T::IconAntPlantFiberStew, T::IconSweetPotatoCrop},
        {T::IconFabcoChip, T::IconHedgeTrimmers}, {T::IconRam}, {T::IconEggSack, T::IconPowerPlant}, {T::PowerPlant},
        {T::IconCompass, T::IconMagnetRod}}},
    {paintStarShardIconTile, {{T::IconMinimap, T::BadgeReadyForAnything}, {T::IconStarCrystal, T::BadgeStarstruck},
        {T::IconBobFragment, T::BadgeLevitationWalk}, {T::IconVibraphoneIngot, T::IconZuvovozSkyblock}}},
    {paintPixelArtFirstTile, {{T::IconTherianTail, T::IconKith09Stick}, {T::IconTailless, T::IconRoastedBerry},
        {T::IconThanksgivingStack, T::IconHomeroomRaidActivator}, {T::IconFishingRod, T::IconTevak4Notebook},
        {T::IconLapisLens, T::IconGlassKey}}},
    {paintPixelArtSecondTile, {{T::IconSecondCompass, T::IconRoyalSecondRelic}, {T::IconPCP}, {T::EphedraSinica},
        {T::IconEphedrineInfusedAnimalUrine, T::IconAmphetamine}}},
    {paintFramedPanelTile, {{T::BadgeSecondSight, T::BadgeSecondDepth}}},
    {paintScienceGadgetIconTile, {{T::IconCraftingViewer, T::IconKith73Balloon}, {T::BadgeFirestarter},
        {T::BadgeStormChaser}, {T::IconRoseGoldHelmet, T::IconRoseGoldBoots}, {T::IconBook, T::BadgeThisIsFine},
        {T::IconSlimeBoots, T::IconWeightedSlimeBoots}, {T::IconElectricIngot}}},
    {paintSewerFaceTile, {{T::MethaneVent, T::PopcornGeyser}, {T::ScatlingPumpStation, T::FloatingSlurryPlanter},
        {T::DungwormBurrowWall, T::PreFlushPedestal}, {T::LimelightTurf, T::NewsNetTurf}}},
    {paintSewerIconTile, {{T::IconEmptyCanister, T::IconScatlingStrongholdMap},
        {T::DungwormEgg, T::IconPreFlushRelic}, {T::IconWorldCupTrophy, T::IconGrandPurifierKey}}},
    {paintFarmStreetIconTile, {{T::MutantSlurryCrop, T::MutantSlurryCropStage2},
        {T::IconSepticFertilizer, T::IconMutantCorn}, {T::IconEmptyAnimalCage, T::IconAnimalFeed}, {T::Wire},
        {T::IconRetiredCrudeOil, T::IconShotgunShell}}},
    {paintSoftbodyGadgetTile, {{T::IconSteroidShot, T::IconDrillShell}, {T::IconTeaserWand}, {T::IconPortalGun},
        {T::IconRainbowStone, T::IconWobbleToy}, {T::IconLunarTrinitysGift, T::IconJorvsPortalGun},
        {T::IconIceCream, T::BadgeExit7A}, {T::IconSoftbodyI, T::IconSoftbodyL}}},
    {paintArkMachineFaceTile, {{T::NesEmulatorWest, T::NesEmulatorNorth}, {T::ShinyMoonCrystal},
        {T::BordentownTruckStopSign, T::IceCreamMachineNorth}, {T::WireSocket}, {T::ArkFrame, T::ArkSocketWeedFilled}}},
    {paintMissingTile, {{T::Missing}}},
};

// Marks a tile no family has claimed yet. It is the largest uint8_t, so real family numbers must
// stay below it.
constexpr uint8_t kUnnamed = 0xFF;
// Finds the egg family's row by its function pointer, so the rows of kTileFamilies can be
// reordered freely. Reaching a throw while a constexpr value is computed is a compile error, so
// removing that row fails the build rather than a running program.
constexpr uint8_t kEggFamily = [] {
    for (size_t f = 0; f < std::size(kTileFamilies); ++f)
        if (kTileFamilies[f].paint == paintEggTile)
            return static_cast<uint8_t>(f);
    throw "no painter family paints the spawn eggs";
}();

// The family of every tile. A tile named twice, or by no family, stops the build here.
constexpr std::array<uint8_t, kTileCount> kFamilyOfTile = [] {
    // Keeps a family number from colliding with the marker or being cut short by the cast to
    // uint8_t. A table that outgrows this limit needs a wider element type and marker.
    static_assert(std::size(kTileFamilies) < kUnnamed);
    std::array<uint8_t, kTileCount> row{};
    // The zeros from {} would not do as a start, because 0 is the number of the first family and
    // each tile would look claimed.
    row.fill(kUnnamed);
    for (size_t f = 0; f < std::size(kTileFamilies); ++f)
        for (const TileRun& run : kTileFamilies[f].tiles)
            for (int t = static_cast<int>(run.first); t <= static_cast<int>(run.last); ++t) {
                // Tested before the write, so an overlap is reported instead of the later row
                // quietly winning. This also catches two overlapping runs inside one family.
                if (row[static_cast<size_t>(t)] != kUnnamed)
                    throw "a tile is named by two painter families";
                row[static_cast<size_t>(t)] = static_cast<uint8_t>(f);
            }
    // The eggs come after all runs have been entered, since both checks in this loop ask what the
    // runs have claimed.
    for (const SpawnEggDef& egg : kSpawnEggs) {
        const size_t t = tileIndex(egg.icon);
        if (paintedElsewhere(egg.icon)) {
            // An exempt icon gets no egg family here, so a run must already have claimed it.
            // IconSoftbodyI and IconSoftbodyO pass because the soft-body row names them.
            if (row[t] == kUnnamed)
                throw "an egg icon said to be painted elsewhere is named by no painter family";
            continue;
        }
        // Also fires when two eggs share an icon: the first one sets kEggFamily, and the second
        // finds the entry taken.
        if (row[t] != kUnnamed)
            throw "a spawn egg icon is named by a painter family too";
        row[t] = kEggFamily;
    }
    // Runs last, when runs and eggs are both in. A tile newly added to the enum fails here until a
    // row or an egg claims it.
    for (const uint8_t f : row)
        if (f == kUnnamed)
            throw "a tile is named by no painter family";
    return row;
}();

} // namespace

// Returns the painter without calling it; the caller passes it the tile and gets its bool. The
// build proves that a tile has one family, not that the family's painter knows the tile:
// paintCrackFluidTile, for one, returns false from its default case. A tile added to a run
// therefore needs a matching case in that painter.
TilePainterFn tileFamilyPainter(int tile)
{
    // An index outside the table, such as -1 or kTileCount itself, gets the missing-texture
    // painter, so the pointer returned is never null on this path. The test must precede the array
    // read, which does no checking of its own.
    if (tile < 0 || tile >= kTileCount)
        return paintMissingTile;
    return kTileFamilies[kFamilyOfTile[static_cast<size_t>(tile)]].paint;
}

} // namespace tevak2
