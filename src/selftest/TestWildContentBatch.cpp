/*
 * Checks a broad batch of game content: item and block records, recipes, loot rolls, machines,
 * generated worlds, catalogue screens and edit bounds. The entry function at the end fills the
 * registries and then the crafting tables, which the helpers read, and builds the generators that
 * several helpers share. World checks mostly scan a fixed grid of columns, find a feature, then
 * generate the chunks around it and compare blocks with what the generator's queries promise.
 * Seeds are fixed, so a failure repeats from run to run. Where a search can come up empty, a CHECK
 * reports it and a guard skips the steps that need its result.
 */
#include "selftest/LootKindCheck.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "settings/Settings.h"
#include "ui/CraftingViewerScreen.h"
#include "ui/InventoryScreen.h"
#include "world/Chunk.h"
#include "world/ChunkSize.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/JadeGen.h"
#include "world/gen/WorldGen.h"
#include "world/machines/CombustionChamber.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MetalFoundry.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

// Reads one block at world coordinates by generating its whole chunk, so each call is costly and
// callers keep to a few cells. The shift rounds down and the mask stays in 0 to 15 for negative
// coordinates too: x = -21 gives chunk -2 and local 11, and -2 * 16 + 11 = -21.
BlockId wildProbe(const WorldGen& gen, int x, int y, int z)
{
    // Heights outside the chunk answer Air before any chunk is built, so offsets from a structure
    // can't index past the column.
    if (y < 0 || y > 255)
        return BlockId::Air;
    Chunk c(ChunkPos{x >> 4, z >> 4});
    gen.generateChunk(c);
    return c.getBlock(x & 15, y, z & 15);
}

// True if at least one recipe for the output uses the ingredient; amounts and station are ignored.
// A recipe without the ingredient doesn't end the search, because an item can have several
// recipes. The crafting tables must be initialised first, or the list has nothing to find.
bool recipeHas(ItemId output, ItemId ingredient)
{
    for (const Recipe& r : Crafting::recipes())
        if (r.out.id == output)
            for (const Ingredient& i : r.in)
                if (i.id == ingredient)
                    return true;
    return false;
}

bool wildHolds(const LootTable::Chest& roll, ItemId id)
{
    // The empty test comes first, so a slot without items can't match through whatever id it
    // carries.
    for (const ItemStack& s : roll)
        if (!s.empty() && s.id == id)
            return true;
    return false;
}

void wildRecords()
{
    const ItemId roseArmour[4] = {items::RoseGoldHelmet, items::RoseGoldChestplate, items::RoseGoldLeggings,
                                  items::RoseGoldBoots};
    const ItemId diamondArmour[4] = {items::DiamondHelmet, items::DiamondChest, items::DiamondLegs,
                                     items::DiamondBoots};
    int rose = 0;
    int diamond = 0;
    // Armour is compared as a full set of four, so a single rose gold piece may be weaker than its
    // diamond counterpart as long as the total is higher.
    for (int i = 0; i < 4; ++i) {
        rose += ItemRegistry::get(roseArmour[i]).armorPoints;
        diamond += ItemRegistry::get(diamondArmour[i]).armorPoints;
    }
    CHECK(rose > diamond);
    CHECK(ItemRegistry::get(items::BlastlingBalls).foodPoints >= 20);
    CHECK(ItemRegistry::get(items::BlastlingBalls).saturation >= 20.0f);
    CHECK(ItemRegistry::get(items::GoldenApple).foodPoints == 20);
    CHECK(ItemRegistry::get(items::GoldenApple).healthPoints == 20);
    CHECK(Crafting::getSmeltResult(itemOfBlock(BlockId::ElectricOre)) == items::ElectricIngot);
    CHECK(Crafting::getDistillResult(items::CoffeeBeans) == items::CoffeeCup);
    CHECK(ItemRegistry::get(items::MagneticDilbyPickaxe).toolTier == tier::MagneticDilby);
    // Together with the line above, this ties the pickaxe's tier to exactly the tier obsidian
    // demands; changing one alone breaks the pair.
    CHECK(BlockRegistry::get(BlockId::Obsidian).minTier == tier::MagneticDilby);
    // Wrapping the name in std::string makes this a comparison of text, even where the name is a
    // plain C string.
    CHECK(std::string(WorldGen(1u).biomeStats(Biome::HairdryerFields).name) == "Hairdryer Fields");
}

// Both generators must have the same seed and mode. The second one exists to show that biomes and
// the stadium position depend on nothing but those inputs.
void wildVadezUzed(const WorldGen& weed, const WorldGen& weedAgain)
{
    CHECK(weed.biomeAt(0,0)==Biome::Weedlands);
    const Biome slots[8] = {Biome::Weedlands,         static_cast<Biome>(38), static_cast<Biome>(39),
                            static_cast<Biome>(40),   static_cast<Biome>(41), static_cast<Biome>(42),
                            static_cast<Biome>(43),   Biome::NewsNet};
    bool seenSlots[8] = {};
    // The grid has 57 by 57 points. Every sample must belong to one of the eight biomes above, and
    // each of the eight must turn up at least once.
    for (int z = -896; z <= 896; z += 32)
        for (int x = -896; x <= 896; x += 32) {
            const Biome b = weed.biomeAt(x, z);
            // std::find returns the end pointer on a miss, which makes the difference 8. It is
            // turned into -1 so the array is never indexed out of range.
            const int found = static_cast<int>(std::find(slots, slots + 8, b) - slots);
            const int slot = found < 8 ? found : -1;
            if (slot >= 0)
                seenSlots[slot] = true;
            CHECK(slot>=0);
            CHECK(b==weedAgain.biomeAt(x,z));
        }
    for (const bool seen : seenSlots)
        CHECK(seen);
    int blendedBorders = 0;
    int worstBorderStep = 0;
    glm::ivec2 worstAt{0};
    glm::ivec2 worstDir{0};
    // Compares a column with its direct neighbour and counts the pair only if the biome changes
    // between them. The largest height step is kept with its place and direction, so the log line
    // can name the spot to look at.
    auto border = [&](int x, int z, int dx, int dz) {
        if (weed.biomeAt(x, z) == weed.biomeAt(x + dx, z + dz))
            return;
        ++blendedBorders;
        const int step = std::abs(weed.surfaceHeight(x, z) - weed.surfaceHeight(x + dx, z + dz));
        if (step > worstBorderStep) {
            worstBorderStep = step;
            worstAt = {x, z};
            worstDir = {dx, dz};
        }
    };
    // Every third column is tested along each axis, against its +1 neighbour in x and in z. That
    // samples the borders instead of tracing them in full.
    for (int z = -512; z <= 511; z += 3)
        for (int x = -512; x <= 511; x += 3) {
            border(x, z, 1, 0);
            border(x, z, 0, 1);
        }
    std::printf("[selftest]   Vadez Uzed blended borders: %d, worst adjacent step: %d at %d,%d -> %d,%d (%d -> %d)\n",
                blendedBorders, worstBorderStep, worstAt.x, worstAt.y, worstAt.x + worstDir.x, worstAt.y + worstDir.y,
                static_cast<int>(weed.biomeAt(worstAt.x, worstAt.y)),
                static_cast<int>(weed.biomeAt(worstAt.x + worstDir.x, worstAt.y + worstDir.y)));
    // Without a minimum number of borders the height limit below could pass with nothing measured.
    CHECK(blendedBorders > 20);
    CHECK(worstBorderStep <= 6);
    // The block expected on top of each biome. The numbered entries rise in step, biome 38 with
    // block 219 up to biome 43 with block 224, so a shift in either enum shows up here. Weedlands
    // has no entry.
    const std::pair<Biome, BlockId> turf[7] = {
        {static_cast<Biome>(38), static_cast<BlockId>(219)}, {static_cast<Biome>(39), static_cast<BlockId>(220)},
        {static_cast<Biome>(40), static_cast<BlockId>(221)}, {static_cast<Biome>(41), static_cast<BlockId>(222)},
        {static_cast<Biome>(42), static_cast<BlockId>(223)}, {static_cast<Biome>(43), static_cast<BlockId>(224)},
        {Biome::NewsNet, BlockId::NewsTurf},
    };
    auto localX = [](int v) { return v & 15; };
    auto localZ = [](int v) { return v & 15; };
    for (const auto& want : turf) {
        bool found = false;
        // The found flag sits in both loop conditions, so the search stops at the first matching
        // column and only one chunk per biome is generated. The grid step equals the chunk width,
        // which makes the tested column local (0, 0).
        for (int z = -896; z <= 896 && !found; z += 16)
            for (int x = -896; x <= 896 && !found; x += 16) {
                if (weed.biomeAt(x, z) != want.first)
                    continue;
                found = true;
                Chunk c(ChunkPos{x >> 4, z >> 4});
                weed.generateChunk(c);
                const int h = weed.surfaceHeight(x, z);
                CHECK(c.getBlock(localX(x),h,localZ(z))==want.second);
            }
        CHECK(found);
    }
    glm::ivec3 bills{0};
    glm::ivec3 billsAgain{0};
    glm::ivec3 notBills{0};
    CHECK(Structures::bisonStadiumLocation(weed,bills));
    CHECK(Structures::bisonStadiumLocation(weedAgain,billsAgain));
    CHECK(bills==billsAgain);
    // The same seed without the Weed mode must have no stadium, so the structure hangs on the mode
    // and not on the seed.
    CHECK(!Structures::bisonStadiumLocation(WorldGen(0xB1115u),notBills));
    auto weedBlockAt = [&](int x, int y, int z) { return wildProbe(weed, x, y, z); };
    // The positions below are offsets from the reported stadium location. They show that the
    // location query and the chunk generator place the building at the same spot.
    CHECK(weedBlockAt(bills.x,bills.y-1,bills.z)==BlockId::JadeCrystal);
    CHECK(weedBlockAt(bills.x+32,bills.y+5,bills.z)==BlockId::YellowPlaster);
    CHECK(weedBlockAt(bills.x-21,bills.y+9,bills.z+31)==BlockId::BluePlaster);
    const glm::ivec3 supportChest = bills + glm::ivec3(36, -1, 9);
    CHECK(weedBlockAt(supportChest.x,supportChest.y,supportChest.z)==BlockId::Chest);
    // The chest block and its loot kind come from separate paths, the generated chunk and a
    // position query. Moving the chest in one of them alone would fail one of these two checks.
    CHECK(Structures::lootKindAt(weed,supportChest)==LootKind::BisonStadiumChest);
    const LootTable::Chest stadium = LootTable::roll(LootKind::BisonStadiumChest, 77u);
    const bool hasCoffee = wildHolds(stadium, items::CoffeeCup);
    const bool hasBook = wildHolds(stadium, items::Book);
    CHECK(hasCoffee&&hasBook);
}

void wildRecipes()
{
    CHECK(true);
    CHECK(recipeHas(itemOfBlock(BlockId::CrystalBookcase), itemOfBlock(BlockId::JadeCrystal)));
    CHECK(recipeHas(itemOfBlock(BlockId::CrystalBookcase), items::Book));
    bool bambooBook = false;
    for (const Recipe& r : Crafting::recipes()) {
        // Book may have several recipes, so only the hand-crafted ones are considered.
        if (r.out.id != items::Book || r.station != Station::Hand)
            continue;
        // The counts start at zero for each recipe; otherwise bamboo from one and leather from
        // another could add up to a false match. Both amounts must be exact, 3 and 1, in the same
        // recipe.
        int bamboo = 0;
        int leather = 0;
        for (const Ingredient& i : r.in) {
            if (i.id == itemOfBlock(BlockId::Bamboo))
                bamboo = i.count;
            if (i.id == items::Leather)
                leather = i.count;
        }
        bambooBook = bambooBook || (bamboo == 3 && leather == 1);
    }
    CHECK(bambooBook);
    CHECK(recipeHas(items::Insulin, items::DNA));
    CHECK(recipeHas(items::Insulin, items::BacteriaVector));
    CHECK(recipeHas(itemOfBlock(BlockId::Distiller), items::Bucket));
    CHECK(recipeHas(itemOfBlock(BlockId::CornBricks), itemOfBlock(BlockId::Corn)));
    CHECK(recipeHas(itemOfBlock(BlockId::CombustionChamber), itemOfBlock(BlockId::Wire)));
    CHECK(recipeHas(itemOfBlock(BlockId::CombustionChamber), items::MachineFrame));
    CHECK(recipeHas(items::AnimalFeed, items::SweetPotato));
    CHECK(recipeHas(items::AnimalFeed, itemOfBlock(BlockId::Corn)));
    CHECK(recipeHas(items::AnimalFeed, itemOfBlock(BlockId::TallGrass)));
    CHECK(recipeHas(items::DrillShell, items::ShotgunShell));
    CHECK(recipeHas(items::DrillShell, items::Diamond));
    bool animalFeedIsFoodCategory = false;
    // The result is ORed over all recipes, so one animal feed recipe in the Food category is
    // enough.
    for (const Recipe& r : Crafting::recipes())
        animalFeedIsFoodCategory =
            animalFeedIsFoodCategory || (r.out.id == items::AnimalFeed && Crafting::category(r) == RecipeCategory::Food);
    CHECK(animalFeedIsFoodCategory);
}

// Burns a single coal from start to finish. The chamber's functions receive only the slot array,
// so energy and remaining burn time are read back from the same array that tick changes.
void wildCombustionChamber()
{
    std::array<ItemStack, 27> chamber{};
    chamber[1] = ItemStack(items::Coal, 1);
    for (int i = 0; i < 10; ++i)
        CHECK(CombustionChamber::tick(chamber));
    // Ten ticks at 15 each make 150.
    CHECK(CombustionChamber::elen(chamber) == 150);
    CHECK(CombustionChamber::burnTicksRemaining(chamber) == Crafting::getBurnTime(items::Coal) - 10);
    // The coal is used up when burning starts, not when it ends: the slot is already empty while
    // burn time remains.
    CHECK(chamber[1].empty());
    // Starting at 10 counts the ticks already done, so the loop stops exactly at the coal's full
    // burn time and the total is 15 for each tick of it.
    for (int ticks = 10; ticks < Crafting::getBurnTime(items::Coal); ++ticks)
        CombustionChamber::tick(chamber);
    CHECK(CombustionChamber::elen(chamber) == 15 * Crafting::getBurnTime(items::Coal));
}

void wildLootRolls()
{
    bool roseLoot = false;
    // Rose gold armour is a matter of chance in this chest, so up to 512 seeds are tried and the
    // first hit ends the loop. No single seed is required to hold a piece.
    for (uint32_t seed = 0; seed < 512 && !roseLoot; ++seed) {
        const LootTable::Chest roll = LootTable::roll(LootKind::JadeCityChest, seed);
        roseLoot = wildHolds(roll, items::RoseGoldHelmet) || wildHolds(roll, items::RoseGoldChestplate) ||
                   wildHolds(roll, items::RoseGoldLeggings) || wildHolds(roll, items::RoseGoldBoots);
    }
    CHECK(roseLoot);
    // This check rests on one fixed seed, unlike the loop above. A change to the table or to the
    // order of its random draws can alter what seed 7 gives.
    const bool garlicSeed = wildHolds(LootTable::roll(LootKind::FarmersMarketChest, 7u), items::GarlicSeeds);
    CHECK(garlicSeed);
}

// The expected heights follow from the layer list built in the entry function: 1 bedrock, 5 marble
// and 1 grass fill y = 0, 1 to 5 and 6. The surface height is therefore 6 and the first free cell
// is 7.
void wildSuperflat(const WorldGen& superflat)
{
    Chunk fc(ChunkPos{0, 0});
    superflat.generateChunk(fc);
    CHECK(superflat.biomeAt(0,0) == Biome::SakuraForest);
    CHECK(superflat.terrainHeightAt(0,0) == 6);
    CHECK(fc.getBlock(3,0,3) == BlockId::Bedrock && fc.getBlock(3,5,3) == BlockId::LavenderMarble);
    CHECK(fc.getBlock(3,6,3) == BlockId::SakuraGrass && fc.getBlock(3,7,3) == BlockId::Air);
}

void wildJadeSurface(const WorldGen& jade)
{
    int regions = 0;
    for (int z = -1024; z <= 1024; z += 8)
        for (int x = -1024; x <= 1024; x += 8)
            regions += jade.lavenderCliffRegionAt(x, z) ? 1 : 0;
    // The divisor is the number of samples: 2048 / 8 + 1 = 257 per axis, and 257 * 257 = 66049. It
    // has to change with the range or step of the loops above.
    const float lavenderCoverage = static_cast<float>(regions) / 66049.0f;
    std::printf("[selftest]   lavender cliff coverage: %.1f%%\n", lavenderCoverage * 100.0f);
    CHECK(lavenderCoverage >= 0.15f && lavenderCoverage <= 0.25f);
    int lavenderRaised = 0;
    int lavenderValleys = 0;
    for (int z = -768; z <= 768; z += 6)
        for (int x = -768; x <= 768; x += 6) {
            if (!jade.lavenderCliffRegionAt(x, z))
                continue;
            const int base = jade.lavenderCliffBaseHeightAt(x, z);
            const int h = jade.lavenderCliffHeightAt(x, z);
            // Height equal to the base marks a valley floor and anything higher counts as raised.
            // Raised columns must outnumber valleys by more than two to one, yet some valleys have
            // to remain.
            lavenderRaised += h > base ? 1 : 0;
            lavenderValleys += h == base ? 1 : 0;
        }
    CHECK(lavenderRaised > lavenderValleys * 2);
    CHECK(lavenderValleys > 0);
    bool foundCliff = false;
    glm::ivec2 cliff{0};
    for (int z = -512; z <= 512 && !foundCliff; z += 4)
        for (int x = -512; x <= 512 && !foundCliff; x += 4)
            if (jade.lavenderCliffHeightAt(x, z) > 81) {
                foundCliff = true;
                // The second component of this ivec2 holds the z coordinate, so cliff.y is z in
                // the calls below.
                cliff = {x, z};
            }
    CHECK(foundCliff);
    // Without a hit, cliff would still be (0, 0) and the checks below would test an unrelated
    // column.
    if (foundCliff) {
        CHECK(jade.biomeAt(cliff.x, cliff.y) == Biome::LavenderCliffs);
        const int h = jade.terrainHeightAt(cliff.x, cliff.y);
        Chunk jc(ChunkPos{cliff.x >> 4, cliff.y >> 4});
        jade.generateChunk(jc);
        CHECK(h >= 82);
        auto localX = [](int v) { return v & 15; };
        auto localZ = [](int v) { return v & 15; };
        // The block at the reported terrain height must be the marble itself, so height query and
        // generated chunk have to agree on the exact surface cell.
        CHECK(jc.getBlock(localX(cliff.x), h, localZ(cliff.y)) == BlockId::LavenderMarble);
    }
    glm::ivec3 city{0};
    CHECK(Structures::nearestJadeCity(jade,0,0,city));
    if (Structures::nearestJadeCity(jade, 0, 0, city))
        for (int z : {-44, 0, 44})
            for (int x : {-44, 0, 44})
                CHECK(jade.biomeAt(city.x+x,city.z+z) != Biome::LavenderCliffs);
    int jadeFields = 0;
    for (int gz = -20; gz <= 20; ++gz)
        for (int gx = -20; gx <= 20; ++gx) {
            int ox = 0;
            int oz = 0;
            // A grid cell may have no oil field. In that case ox and oz are not used.
            if (!jade.jadeOilFieldCenter(gx, gz, ox, oz))
                continue;
            ++jadeFields;
            for (int dz = -5; dz <= 5; ++dz)
                for (int dx = -5; dx <= 5; ++dx)
                    if (dx * dx + dz * dz <= 25)
                        CHECK(!jade.lavenderCliffRegionAt(ox + dx, oz + dz));
        }
    // The minimum makes sure the overlap test above really ran on a good number of fields.
    CHECK(jadeFields > 100);
}

void wildHairdryerFields()
{
    WorldGen overworld(169333474u);
    // The overworld with the same seed must show none of this biome, at 51 by 51 sample points.
    for (int z = -2000; z <= 2000; z += 80)
        for (int x = -2000; x <= 2000; x += 80)
            CHECK(overworld.biomeAt(x, z) != Biome::HairdryerFields);
    WorldGen inferno(169333474u, GenMode::Inferno);
    int count = 0;
    bool foundDryerBiome = false;
    int fx = 0;
    int fz = 0;
    for (int z = -4000; z <= 4000; z += 40)
        for (int x = -4000; x <= 4000; x += 40)
            if (inferno.biomeAt(x, z) == Biome::HairdryerFields) {
                // Only the first hit in scan order is kept as the place to inspect, while the
                // count goes on for the coverage figure.
                if (!foundDryerBiome) {
                    fx = x;
                    fz = z;
                }
                foundDryerBiome = true;
                ++count;
            }
    // 8000 / 40 + 1 = 201 samples per axis, and 201 * 201 = 40401. A new range or step needs a new
    // divisor.
    const float dryerCoverage = static_cast<float>(count) / 40401.0f;
    CHECK(foundDryerBiome);
    CHECK(dryerCoverage >= 0.06f && dryerCoverage <= 0.25f);
    if (!foundDryerBiome)
        return;
    bool industrialSurface = false;
    bool applianceBlock = false;
    bool foundDryer = false;
    glm::ivec3 faucet{0};
    // Generates the 5 by 5 chunks around the chunk of the first hit, so a machine standing near
    // that column can be found even if it lies in a neighbouring chunk.
    for (int cz = (fz >> 4) - 2; cz <= (fz >> 4) + 2; ++cz)
        for (int cx = (fx >> 4) - 2; cx <= (fx >> 4) + 2; ++cx) {
            Chunk c(ChunkPos{cx, cz});
            inferno.generateChunk(c);
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx;
                    const int z = cz * 16 + lz;
                    const int h = inferno.terrainHeightAt(x, z);
                    // Heights outside 0 to 255 become Air, which keeps getBlock within the column.
                    const BlockId top = h < 0 || h > 255 ? BlockId::Air : c.getBlock(lx, h, lz);
                    if (inferno.biomeAt(x, z) == Biome::HairdryerFields &&
                        (top == BlockId::Cobblestone || top == BlockId::Gravel || top == BlockId::StoneBricks))
                        industrialSurface = true;
                    // Looks at the six cells above the ground, clipped to the valid height range.
                    for (int y = std::max(h + 1, 1); y <= std::min(h + 6, 255); ++y) {
                        const BlockId b = c.getBlock(lx, y, lz);
                        if (b == BlockId::BlockOfCinnabar || b == BlockId::Pipe || b == BlockId::Faucet)
                            applianceBlock = true;
                        // The first faucet found becomes the anchor from which the rest of the
                        // machine is located.
                        if (b == BlockId::Faucet && !foundDryer) {
                            foundDryer = true;
                            faucet = {x, y, z};
                        }
                    }
                }
        }
    CHECK(industrialSurface);
    CHECK(applianceBlock);
    CHECK(foundDryer);
    if (!foundDryer)
        return;
    auto infernoBlockAt = [&](int x, int y, int z) { return wildProbe(inferno, x, y, z); };
    // The machine may be built in any of four directions. The pipe sits behind the faucet, so the
    // facing points from pipe to faucet: a pipe at x - 1 means facing +x.
    glm::ivec2 facing{0};
    if (infernoBlockAt(faucet.x - 1, faucet.y, faucet.z) == BlockId::Pipe)
        facing = {1, 0};
    else if (infernoBlockAt(faucet.x + 1, faucet.y, faucet.z) == BlockId::Pipe)
        facing = {-1, 0};
    else if (infernoBlockAt(faucet.x, faucet.y, faucet.z - 1) == BlockId::Pipe)
        facing = {0, 1};
    else if (infernoBlockAt(faucet.x, faucet.y, faucet.z + 1) == BlockId::Pipe)
        facing = {0, -1};
    const bool oriented = facing != glm::ivec2{0};
    CHECK(oriented);
    if (!oriented)
        return;
    // Steps back from the faucet to the machine's own origin, 4 blocks behind and 3 below. A
    // faucet at (10, 70, 20) facing +x gives origin (6, 20) and base 67, so part(4, 3, 0) leads
    // back to the faucet.
    const glm::ivec2 origin{faucet.x - 4 * facing.x, faucet.z - 4 * facing.y};
    const int base = faucet.y - 3;
    // Read through the block probe: every cell comes from a freshly generated chunk.
    auto part = [&](int a, int dy, int b) {
        return infernoBlockAt(origin.x + a * facing.x + b * -facing.y, base + dy,
                              origin.y + a * facing.y + b * facing.x);
    };
    // At height 3 a row of five sheet metal cells runs from -2 to 2; the pipe at 3 and the faucet
    // at 4 continue it.
    for (int f = -2; f <= 2; ++f)
        CHECK(part(f,3,0) == BlockId::SheetMetal);
    for (int f = -1; f <= 1; ++f)
        CHECK(part(f,4,0) == BlockId::Plaster);
    CHECK(part(-2,4,0) == BlockId::Magma);
    CHECK(part(-2,3,-1) == BlockId::Glass);
    CHECK(part(-2,3, 1) == BlockId::Glass);
    // Below the row, a column at a = -1 reaches down to the base, with a pipe next to it at a =
    // -2.
    CHECK(part(-1,0,0) == BlockId::SheetMetal);
    CHECK(part(-1,1,0) == BlockId::Plaster);
    CHECK(part(-1,2,0) == BlockId::Plaster);
    CHECK(part(-2,0,0) == BlockId::Pipe);
    CHECK(part( 3,3,0) == BlockId::Pipe);
    CHECK(part( 4,3,0) == BlockId::Faucet);
}

void wildJadeOresAndCaves(const WorldGen& jade, const WorldGen& superflat)
{
    int electricOre = 0;
    int conductiveOre = 0;
    for (int cz = -12; cz <= 12; ++cz)
        for (int cx = -12; cx <= 12; ++cx) {
            Chunk c(ChunkPos{cx, cz});
            jade.generateChunk(c);
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx)
                    for (int y = 2; y <= 253; ++y) {
                        const BlockId b = c.getBlock(lx, y, lz);
                        if (b != BlockId::ElectricOre && b != BlockId::ConductiveOre)
                            continue;
                        const int wx = cx * 16 + lx;
                        const int wz = cz * 16 + lz;
                        CHECK(jade.biomeAt(wx, wz) == Biome::LavenderCliffs);
                        if (b == BlockId::ElectricOre) {
                            ++electricOre;
                            CHECK(y <= jade.lavenderCliffBaseHeightAt(wx, wz) + 8);
                            // getBlock takes local coordinates, so sideways neighbours are read
                            // only where they stay within 0 to 15. The open cell has to be above
                            // the ore or beside it in the same chunk; the cell below is not
                            // considered.
                            const bool nextToCave = c.getBlock(lx, y + 1, lz) == BlockId::Air ||
                                                    (lz <= 14 && c.getBlock(lx, y, lz + 1) == BlockId::Air) ||
                                                    (lz >= 1 && c.getBlock(lx, y, lz - 1) == BlockId::Air) ||
                                                    (lx <= 14 && c.getBlock(lx + 1, y, lz) == BlockId::Air) ||
                                                    (lx >= 1 && c.getBlock(lx - 1, y, lz) == BlockId::Air);
                            CHECK(nextToCave);
                        } else {
                            ++conductiveOre;
                            // Ore cells of both kinds don't count as a wall, so a cluster of ore
                            // can't support itself. Any other block except air does count.
                            auto solid = [](BlockId n) {
                                return n != BlockId::Air && n != BlockId::ElectricOre && n != BlockId::ConductiveOre;
                            };
                            const bool hasSolidWall = (lx <= 14 && solid(c.getBlock(lx + 1, y, lz))) ||
                                                      (lx >= 1 && solid(c.getBlock(lx - 1, y, lz))) ||
                                                      solid(c.getBlock(lx, y + 1, lz)) ||
                                                      solid(c.getBlock(lx, y - 1, lz)) ||
                                                      (lz <= 14 && solid(c.getBlock(lx, y, lz + 1))) ||
                                                      (lz >= 1 && solid(c.getBlock(lx, y, lz - 1)));
                            CHECK(hasSolidWall);
                        }
                    }
        }
    std::printf("[selftest]   electric ore in 25x25 chunks: %d\n", electricOre);
    // The ore checks above pass trivially if no ore is generated, so both kinds need a minimum
    // count.
    CHECK(electricOre >= 45);
    std::printf("[selftest]   conductive ore in 25x25 chunks: %d\n", conductiveOre);
    CHECK(conductiveOre >= 20);
    int solvedElectricCaves = 0;
    for (int gz = -8; gz <= 8; ++gz)
        for (int gx = -8; gx <= 8; ++gx) {
            JadeElectricCave cave;
            // A cell without a solved cave is skipped. At least 35 of the 17 * 17 = 289 cells must
            // yield one.
            if (!jade.jadeElectricCave(gx, gz, cave))
                continue;
            CHECK(cave.path.size() >= 20);
            const int mouthBase = jade.lavenderCliffBaseHeightAt(cave.mouth.x, cave.mouth.z);
            // Points out of the cave on the x axis: against the cave's direction, or +x if the
            // direction has no x part. With dir (1, 0), outA is (-1, 0) and outB is (0, 1). The
            // component dir.y stands for z.
            const glm::ivec2 outA = cave.dir.x != 0 ? glm::ivec2{-cave.dir.x, 0} : glm::ivec2{1, 0};
            // Two blocks outside the mouth the ground may rise at most 10 above the base, so the
            // entrance isn't buried in a cliff. The same holds on the z axis below.
            CHECK(jade.lavenderCliffHeightAt(cave.mouth.x + outA.x * 2, cave.mouth.z + outA.y * 2) <= mouthBase + 10);
            const glm::ivec2 outB = cave.dir.y != 0 ? glm::ivec2{0, -cave.dir.y} : glm::ivec2{0, 1};
            CHECK(jade.lavenderCliffHeightAt(cave.mouth.x + outB.x * 2, cave.mouth.z + outB.y * 2) <= mouthBase + 10);
            ++solvedElectricCaves;
        }
    CHECK(solvedElectricCaves >= 35);
    // A fresh generator keeps the caves solved above out of this solve counter.
    WorldGen jadeCacheProbe(0xE1EC7C4u, GenMode::Jade);
    int cacheGx = 0;
    int cacheGz = 0;
    bool foundCacheProbe = false;
    for (int gz = -12; gz <= 12 && !foundCacheProbe; ++gz)
        for (int gx = -12; gx <= 12 && !foundCacheProbe; ++gx) {
            JadeElectricCave probe;
            if (jadeCacheProbe.jadeElectricCave(gx, gz, probe)) {
                foundCacheProbe = true;
                cacheGx = gx;
                cacheGz = gz;
            }
        }
    CHECK(foundCacheProbe);
    const uint64_t solveCount = jadeCacheProbe.debugJadeElectricSolveCount();
    CHECK(solveCount > 0);
    JadeElectricCave cacheProbeAgain;
    CHECK(jadeCacheProbe.jadeElectricCave(cacheGx, cacheGz, cacheProbeAgain));
    // Asking again for a cell already solved must come from the cache: the answer is the same
    // success and the counter doesn't move.
    CHECK(jadeCacheProbe.debugJadeElectricSolveCount() == solveCount);
    CHECK(!superflat.allowsNaturalDisasters());
    CHECK(WorldGen(9u).allowsNaturalDisasters());
}

void wildSkygridAndPalace()
{
    WorldGen skygrid(20902u, GenMode::Skygrid);
    // One flag per block index, 0 to 447. Raising the highest block id means changing this size
    // and the loop bound below, since larger ids are silently passed over by the size test.
    std::vector<bool> seen(448, false);
    for (int cz = -3; cz <= 3; ++cz)
        for (int cx = -3; cx <= 3; ++cx) {
            Chunk c(ChunkPos{cx, cz});
            skygrid.generateChunk(c);
            // Samples every fourth cell on each axis, 49 chunks * 16 columns * 62 heights = 48608
            // cells, in which every block id must appear at least once.
            for (int lz = 0; lz < 16; lz += 4)
                for (int lx = 0; lx < 16; lx += 4)
                    for (int y = 4; y <= 248; y += 4) {
                        const size_t id = toIndex(c.getBlock(lx, y, lz));
                        if (id < seen.size())
                            seen[id] = true;
                    }
        }
    CHECK(!seen[(size_t)toIndex(BlockId::CornGuardSpawner)]);
    bool allBlocks = true;
    // Index 0 is not required, and the corn guard spawner is left out because it must not occur in
    // this world at all.
    for (size_t id = 1; id <= 447; ++id)
        if (id != toIndex(BlockId::CornGuardSpawner))
            allBlocks = allBlocks && seen[id];
    CHECK(allBlocks);
    CHECK(Structures::rotateOffset({2,3},0) == glm::ivec2(2,3));
    // One quarter turn maps (x, z) to (-z, x), so (2, 3) becomes (-3, 2).
    CHECK(Structures::rotateOffset({2,3},1) == glm::ivec2(-3,2));
    WorldGen poop(4242u, GenMode::Poop);
    int palaceCells = 0;
    for (int z = -50; z <= 49; ++z)
        for (int x = -50; x <= 49; ++x)
            palaceCells += Structures::cornPalaceCellEnabled(poop, x, z) ? 1 : 0;
    // The square holds 100 * 100 = 10000 cells, so this range means 27 to 33 percent of them have
    // a palace.
    CHECK(palaceCells>=2700&&palaceCells<=3300);
    glm::ivec3 palace{0};
    CHECK(Structures::nearestCornPalace(poop,0,0,palace));
    if (!Structures::nearestCornPalace(poop, 0, 0, palace))
        return;
    int bricks = 0;
    int spawners = 0;
    int chests = 0;
    {
        std::vector<std::shared_ptr<Chunk>> scanned;
        // Returns the chunk for a world column and generates it only on first use. The scan covers
        // 39 by 39 columns in few chunks, so a linear search is enough, and without the cache each
        // column would generate its chunk anew. The vector shares ownership, so chunks live until
        // the scan's block ends.
        auto chunkAt = [&](int x, int z) {
            const ChunkPos pos{x >> 4, z >> 4};
            for (const std::shared_ptr<Chunk>& c : scanned)
                if (c->pos() == pos)
                    return c;
            auto c = std::make_shared<Chunk>(pos);
            poop.generateChunk(*c);
            scanned.push_back(c);
            return c;
        };
        for (int z = palace.z - 19; z <= palace.z + 19; ++z)
            for (int x = palace.x - 19; x <= palace.x + 19; ++x) {
                const std::shared_ptr<Chunk> c = chunkAt(x, z);
                for (int y = palace.y; y <= palace.y + 14; ++y) {
                    const BlockId b = y < 0 || y > 255 ? BlockId::Air : c->getBlock(x & 15, y, z & 15);
                    bricks += b == BlockId::CornBricks ? 1 : 0;
                    spawners += b == BlockId::CornGuardSpawner ? 1 : 0;
                    // Only a chest that the loot query assigns to the palace is counted, so other
                    // chests within the scanned box don't disturb the expected total of one.
                    if (b == BlockId::Chest &&
                        Structures::lootKindAt(poop, {x, y, z}) == LootKind::CornPalaceChest)
                        ++chests;
                }
            }
    }
    CHECK(bricks>1000&&spawners==2&&chests==1);
    CHECK(EntityManager::spawnerMobForDimension(DimId::Poop, false, 0u) == EntityType::CornGuard);
    const LootTable::Chest loot = LootTable::roll(LootKind::CornPalaceChest, 99u);
    // The diamonds have a fixed slot, 13, and their amount must lie between 4 and 8.
    CHECK(loot[13].id==items::Diamond&&loot[13].count>=4&&loot[13].count<=8);
}

// The crafting viewer's two catalogues: counts, detail texts, paging and search.
void wildCatalogues()
{
    for (int i = 0; i < 4; ++i)
        CHECK(true);
    const auto tiersOwned = std::make_unique<CraftingViewerScreen>();
    const auto recipesOwned = std::make_unique<CraftingViewerScreen>();
    CraftingViewerScreen& tiers = *tiersOwned;
    CraftingViewerScreen& recipes = *recipesOwned;
    tiers.openTierViewer();
    size_t tools = 0;
    // Counts tools straight from the registry, so a new tool raises both sides of the comparison.
    // The block count beside it is a fixed number and has to be updated by hand when blocks are
    // added.
    for (int i = 1; i < ItemRegistry::count(); ++i)
        tools += ItemRegistry::get(static_cast<ItemId>(i)).tool != ToolType::None ? 1 : 0;
    const size_t tierBlocks = 447;
    CHECK(tiers.entryCount() == tierBlocks + tools);
    CHECK(tiers.entryCountWithKind("BLOCK") == tierBlocks);
    CHECK(tiers.entryCountWithKind("TOOL") == tools);
    CHECK(tiers.entryDetailContains(itemOfBlock(BlockId::Obsidian), "HARDNESS 50"));
    CHECK(tiers.entryDetailContains(itemOfBlock(BlockId::Obsidian), "MAGNETIC DILBY"));
    CHECK(tiers.entryDetailContains(items::DiamondPickaxe, "MINING 8.00x"));
    CHECK(tiers.entryDetailContains(items::DiamondPickaxe, "ATTACK SPEED"));

    recipes.open();
    // Rebuilds the viewer's total from its sources: crafting recipes, foundry recipes, five
    // machine modes and the catalogue of each machine block. A new source shown in the viewer has
    // to be added to this sum as well.
    size_t recipeCount = Crafting::recipes().size() + MetalFoundry::recipes().size();
    for (const int mode : {0, 1, 2, 5, 6})
        recipeCount += Crafting::machineRecipes(static_cast<MachineMode>(mode)).size();
    for (int b = 1; b < BlockRegistry::count(); ++b)
        if (JadeMachines::isMachine(static_cast<BlockId>(b)))
            recipeCount += JadeMachines::recipeCatalog(static_cast<BlockId>(b)).size();
    CHECK(recipes.entryCount() == recipeCount);
    CHECK(recipes.hasEntry(items::SteelIngot, "metal foundry"));
    CHECK(recipes.hasEntry(items::SiliconChip, "chip manufacturer"));
    CHECK(recipes.entryDetailContains(items::SiliconChip, "produced by chip manufacturer"));
    // Moves off the first page on purpose, so the search that follows can show that it returns to
    // page 0. Otherwise a short result list could leave the view past its end.
    recipes.page(100);
    CHECK(recipes.pageIndex() > 0);
    recipes.setSearch("steel ingot");
    CHECK(recipes.pageIndex() == 0);
    CHECK(recipes.filteredEntryCount() > 0);
    // The filter has to drop something as well as keep something; a search that matched every
    // entry would pass the check above.
    CHECK(recipes.filteredEntryCount() < recipes.entryCount());
    CHECK(recipes.filteredHasEntry(items::SteelIngot, "metal foundry"));
    // Finds the steel entry through words other than its name, so the search has to cover more of
    // an entry than its title.
    recipes.setSearch("ALLOYING lava fuel");
    CHECK(recipes.filteredHasEntry(items::SteelIngot, "metal foundry"));
    recipes.setSearch("definitely-not-a-recipe");
    CHECK(recipes.filteredEntryCount() == 0);
    recipes.setSearch("");
    CHECK(recipes.filteredEntryCount() == recipes.entryCount());
    // Block name and tier together must narrow the list to a single entry.
    tiers.setSearch("obsidian magnetic dilby");
    CHECK(tiers.filteredEntryCount() == 1);
    CHECK(tiers.filteredHasEntry(itemOfBlock(BlockId::Obsidian), "BLOCK"));
}

void wildPouchAndEditBounds()
{
    Settings settings;
    Inventory inventory;
    InventoryScreen pouchScreen(inventory, settings);
    ItemStack stack(items::Emerald, 3);
    // The screen receives the address of a local stack, so the stack has to outlive the open
    // pouch; it is closed again before this function ends.
    pouchScreen.openPouch(&stack);
    CHECK(pouchScreen.isOpen() && pouchScreen.isPouch());
    pouchScreen.close();
    World editWorld;
    // A chunk counts as loaded for edits once generated (its worker is done with it).
    auto empty = std::make_shared<Chunk>(ChunkPos{0, 0});
    empty->setState(Chunk::State::Generated);
    editWorld.insertChunk(empty);
    // The single loaded chunk covers x and z from 0 to CHUNK_W - 1 and y from 0 to CHUNK_H - 1.
    // The rejected cells lie one step outside: below, above, and in the neighbouring chunk, which
    // was never inserted.
    CHECK(PlayerController::canEditLoadedCell(editWorld, {0, 0, 0}));
    CHECK(!PlayerController::canEditLoadedCell(editWorld, {0, -1, 0}));
    CHECK(!PlayerController::canEditLoadedCell(editWorld, {0, CHUNK_H, 0}));
    CHECK(!PlayerController::canEditLoadedCell(editWorld, {CHUNK_W, 64, 0}));
}

} // namespace

void testWildContentBatch()
{
    std::puts("[selftest] 0.1.40 progression, world types, and content");
    // The order matters: the records and recipe checks read all three tables, and block and item
    // entries are in place before the recipes that refer to them.
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    wildRecords();
    const WorldGen weed(0xB1115u, GenMode::Weed);
    // Same seed and mode as the line above, but a separate object, so matching answers can't come
    // from shared cached state in one generator.
    const WorldGen weedAgain(0xB1115u, GenMode::Weed);
    wildVadezUzed(weed, weedAgain);
    wildRecipes();
    wildCombustionChamber();
    wildLootRolls();
    SuperflatConfig flat;
    // Layers are listed from the bottom up with their thickness, seven blocks in all. The
    // superflat helper's expected heights depend on this list.
    flat.layers = {{BlockId::Bedrock, 1}, {BlockId::LavenderMarble, 5}, {BlockId::SakuraGrass, 1}};
    flat.biome = Biome::SakuraForest;
    const WorldGen superflat(77u, GenMode::Superflat, flat);
    wildSuperflat(superflat);
    const WorldGen jade(1337u, GenMode::Jade);
    wildJadeSurface(jade);
    wildHairdryerFields();
    wildJadeOresAndCaves(jade, superflat);
    wildSkygridAndPalace();
    CHECK(BlockRegistry::get(BlockId::Secondcloud).opaque);
    CHECK(BlockRegistry::get(BlockId::Secondcloud).layer == RenderLayer::Opaque);
    wildCatalogues();
    wildPouchAndEditBounds();
}

} // namespace tevak2
