/*
 * Decides what a Jade processor makes this tick and moves the items for it. processorRecipe picks
 * the source: oil and drill recipes read the block underneath, an active order takes a catalog
 * row, and otherwise the input slots choose. The result is a plan, so a caller must check valid,
 * hasInputs and outputsFit before it calls consumeInputs and addProducts with that same recipe.
 * Inputs lie in slots 0 to 9, products in 12 to 19, and slot 21 keeps what was last seen of the
 * surroundings.
 */
#include "world/machines/JadeRecipes.h"

#include "util/Numeric.h"
#include "world/World.h"
#include "world/machines/MachineRecipeBook.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/MetalFoundry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tevak2 {

namespace {

using Slots = JadeMachines::Slots;
using Summary = JadeMachines::MachineRecipeSummary;
using Recipe = JadeMachines::Recipe;

constexpr ItemId kJadeOilItem = itemOfBlock(BlockId::OilBlock);
constexpr ItemId kSakuraLogItem = itemOfBlock(BlockId::SakuraWood);
constexpr ItemId kJadeTransferWireItem = itemOfBlock(BlockId::ItemTransferWire);
// The saturated log's item is the rubber wood one: block 237's own item is retired and no slot holds it.
constexpr ItemId kRubberLogItem = itemOfBlock(BlockId::RubberWood);
// The stone ores are taken as one unbroken run of ids from fire to ice, in the same order as the
// geode items. Both the range test and the ore-to-geode arithmetic rest on that order.
constexpr ItemId kFirstStoneOre = itemOfBlock(BlockId::FireGeodeOre);
constexpr ItemId kLastStoneOre = itemOfBlock(BlockId::IceGeodeOre);
constexpr ItemId kFirstUpgradable = items::SakuraPickaxe;
constexpr ItemId kLastUpgradable = items::SakuraPickaxe + 15;

bool isElementalStoneOre(ItemId item) { return item >= kFirstStoneOre && item <= kLastStoneOre; }

bool isPickaxeTool(ItemId item)
{
    return item != ITEM_NONE && ItemRegistry::get(item).tool == ToolType::Pickaxe;
}

// Tools 839..854 come as pickaxe, axe, shovel, sword of four woods.
ItemId siliconUpgradeOf(ItemId tool)
{
    // Any other item gives ITEM_NONE, which the upgrader's slot search uses as its test for a tool
    // it can take.
    if (tool < kFirstUpgradable || tool > kLastUpgradable)
        return ITEM_NONE;
    // The wood is dropped and the kind of tool kept: item 845 is offset 6, and 6 % 4 = 2 gives the
    // silicon tool two ids after the pickaxe.
    return static_cast<ItemId>(items::SiliconPickaxe + (tool - kFirstUpgradable) % 4);
}

// Builds a recipe whose amounts are settled beforehand, without looking at the slots. Valid means
// here only that it has an input and an output; whether the machine holds those inputs is for
// hasInputs to answer.
Recipe fixedRecipe(std::initializer_list<std::pair<ItemId, int>> in, std::initializer_list<std::pair<ItemId, int>> out)
{
    Recipe r;
    for (const auto& [item, n] : in)
        r.addInput(item, n);
    for (const auto& [item, n] : out)
        r.addOutput(item, n);
    r.valid = r.inputCount > 0 && r.outputCount > 0;
    return r;
}

// Mixes the position and the output counts into a repeatable number, so the terrarium's yield
// stays the same from tick to tick while slots 12 and 13 are unchanged. A fresh random draw each
// tick would change the recipe while it is being worked on. Only the sum of the two counts enters,
// so 3 and 5 hash like 4 and 4.
uint32_t terrariumHash(const glm::ivec3& p, int32_t c12, int32_t c13)
{
    return lowbias32(static_cast<uint32_t>(p.x) * 0x9E3779B1u ^ static_cast<uint32_t>(p.y) * 0x85EBCA77u ^
                     (static_cast<uint32_t>(c12) + static_cast<uint32_t>(c13)) * 0x27D4EB2Fu ^
                     static_cast<uint32_t>(p.z) * 0xC2B2AE3Du);
}

Recipe terrariumRecipe(const glm::ivec3& pos, const Slots& slots)
{
    const uint32_t h = terrariumHash(pos, slots[12].count, slots[13].count);
    // The ranges are 4 to 8 for a, 2 to 5 for b and 16 to 25 for c; the OR with 16 acts as an
    // addition because 0 to 9 never sets that bit. For h = 1234, 1234 % 5 = 4 gives a = 8, 77 & 3
    // = 1 gives b = 3, and 4 | 16 gives c = 20.
    const int a = static_cast<int>(h % 5u) + 4;
    const int b = static_cast<int>((h >> 4) & 3u) + 2;
    const int c = static_cast<int>((h >> 8) % 10u) | 16;
    // Berry seeds go first when both kinds of seed are present.
    if (JadeMachines::countInputs(slots, items::BerrySeeds) > 0)
        return fixedRecipe({{items::BerrySeeds, 1}}, {{kSakuraLogItem, a}, {items::Berry, b}});
    if (JadeMachines::countInputs(slots, items::GoldenAppleSeeds) >= 1)
        return fixedRecipe({{items::GoldenAppleSeeds, 1}}, {{itemOfBlock(BlockId::GoldwoodLog), a},
                                                            {items::GoldenApple, b},
                                                            {itemOfBlock(BlockId::GoldwoodLeaves), c}});
    return {};
}

// The front remembers in slot 21 whether its rear touches it, for when its block cannot be read.
bool gadgetRearPresent(const World& world, const glm::ivec3& pos, Slots& slots)
{
    ItemStack& aux = slots[JadeMachines::kAuxSlot];
    if (world.getBlock(pos.x, pos.y, pos.z) == BlockId::GadgetFactoryFront)
        MachineSlots::setState(aux, JadeMachines::gadgetFactoryComplete(world, pos) ? 1 : 0);
    return aux.count == 1;
}

// Tries the gadget recipes in a fixed order, so the order of the tests decides when the inputs
// would pay for several. With 8 chips, 12 kinetic ingots and a stone ore it makes the machine
// frame, not the dimensional gadget; 4 electric ingots and a glass would put the ore gadget ahead
// of both.
Recipe gadgetRecipe(const World& world, const glm::ivec3& pos, Slots& slots)
{
    if (!gadgetRearPresent(world, pos, slots))
        return {};
    const auto n = [&](ItemId item) { return JadeMachines::countInputs(slots, item); };
    const int chips = n(items::SiliconChip);
    const int kinetic = n(items::KineticIngot);
    if (chips >= 4) {
        if (n(items::ElectricIngot) >= 4 && n(itemOfBlock(BlockId::Glass)) >= 1)
            return fixedRecipe({{items::SiliconChip, 4}, {items::ElectricIngot, 4}, {itemOfBlock(BlockId::Glass), 1}},
                               {{items::OreGadget, 1}});
        if (chips >= 8 && kinetic >= 12)
            return fixedRecipe({{items::SiliconChip, 8}, {items::KineticIngot, 12}}, {{items::KineticMachineFrame, 1}});
        if (kinetic >= 4) {
            // One ore of whichever kind lies in the lowest slot is used, and the recipe names that
            // kind so that exactly it is consumed.
            const ItemId ore = JadeMachines::firstInputMatching(slots, isElementalStoneOre);
            if (ore == ITEM_NONE)
                return {};
            return fixedRecipe({{items::SiliconChip, 4}, {items::KineticIngot, 4}, {ore, 1}},
                               {{items::UnstableDimensionalGadget, 1}});
        }
    }
    if (chips >= 256 && n(items::MultiblockMachineFrame) >= 1)
        return fixedRecipe({{items::MultiblockMachineFrame, 1}, {items::SiliconChip, 256}},
                           {{itemOfBlock(BlockId::JadeGateConstructorController), 1}});
    return {};
}

// Builds the recipe from the block underneath and the first pickaxe in the inputs, its duration
// included. The block is remembered before the tool is checked, so the memory stays current even
// while the drill has no pickaxe.
Recipe drillRecipe(const World& world, const glm::ivec3& pos, Slots& slots)
{
    const ItemId tool = JadeMachines::firstInputMatching(slots, isPickaxeTool);
    ItemStack& aux = slots[JadeMachines::kAuxSlot];
    BlockId below = world.getBlock(pos.x, pos.y - 1, pos.z);
    // Stored as id + 1, which keeps 0 free for nothing seen yet: block id 12 is stored as 13 and
    // read back as 12. Air is never stored, so a spot that reads as air falls back on the last
    // block seen. The range test keeps a count past the last block id from being cast to a block.
    if (below != BlockId::Air)
        MachineSlots::setState(aux, static_cast<int32_t>(below) + 1);
    else if (aux.count >= 1 && aux.count <= kBlockCount)
        below = static_cast<BlockId>(aux.count - 1);
    if (tool == ITEM_NONE || below == BlockId::Air || !MachineRecipeBook::drillBreaks(below, tool))
        return {};
    Recipe r;
    // Listed but not consumed: hasInputs still demands the pickaxe, while consumeInputs leaves it
    // in its slot.
    r.addInput(tool, 1, false);
    const float hardness = BlockRegistry::get(below).hardness;
    // Time grows with hardness and shrinks with tool speed: hardness 1.5 gives 45, and a speed of
    // 8 makes that 5.625, rounded up to 6 ticks. The floor of 0.1 on the speed prevents a division
    // by zero, and the clamp keeps the result within 1 to 1,200 ticks.
    const double t = hardness > 0.05f ? 30.0 * hardness : 1.5;
    const double speed = std::max(static_cast<double>(ItemRegistry::get(tool).toolSpeed), 0.1);
    r.ticks = static_cast<int>(std::clamp(std::ceil(t / speed), 1.0, 1200.0));
    // Two blocks yield something other than themselves; with the rubber pickaxe, silicon crystal
    // comes up as the block's own item after all.
    if (below == BlockId::KineticOre)
        r.addOutput(items::KineticIngot, 1);
    else if (below == BlockId::SiliconCrystal && tool != items::RubberPickaxe)
        r.addOutput(items::SiliconChunk, 2);
    else
        r.addOutput(itemOfBlock(below), 1);
    r.valid = true;
    return r;
}

// The potential ingot is tried before the foundry's table. Within the table the first row whose
// two inputs are both there wins, so the order of the table settles any overlap.
Recipe alloyerRecipe(const Slots& slots)
{
    if (JadeMachines::countInputs(slots, items::ElectricIngot) > 0 &&
        JadeMachines::countInputs(slots, items::KineticIngot) >= 1)
        return fixedRecipe({{items::ElectricIngot, 1}, {items::KineticIngot, 1}}, {{items::PotentialIngot, 1}});
    for (const MetalFoundry::Recipe& f : MetalFoundry::recipes())
        if (JadeMachines::countInputs(slots, f.first) >= f.firstCount &&
            JadeMachines::countInputs(slots, f.second) >= f.secondCount)
            return fixedRecipe({{f.first, f.firstCount}, {f.second, f.secondCount}}, {{f.product, f.productCount}});
    return {};
}

// Chooses a recipe when no order is active. A machine with a single fixed recipe gets it back
// whether or not the inputs are present, so a valid result is no promise that it can run. Where
// there are several recipes, or the product depends on the input, the slots are searched to pick
// one.
Recipe automaticRecipe(const World& world, const glm::ivec3& pos, BlockId type, Slots& slots)
{
    const auto n = [&](ItemId item) { return JadeMachines::countInputs(slots, item); };
    switch (type) {
    case BlockId::SaturationChamber:
        // With both pairs of inputs present, the berry and marble pair goes first.
        if (n(items::Berry) > 0 && n(itemOfBlock(BlockId::LavenderMarble)) > 0)
            return fixedRecipe({{items::Berry, 1}, {itemOfBlock(BlockId::LavenderMarble), 1}},
                               {{itemOfBlock(BlockId::SoftLavenderMarble), 1}});
        if (n(kJadeOilItem) >= 1 && n(kSakuraLogItem) >= 1)
            return fixedRecipe({{kJadeOilItem, 1}, {kSakuraLogItem, 1}}, {{kRubberLogItem, 1}});
        return {};
    case BlockId::RubberExtractor:
        return fixedRecipe({{kRubberLogItem, 1}}, {{items::Rubber, 2}});
    case BlockId::RubberRefiner:
        return fixedRecipe({{items::Rubber, 2}}, {{items::RubberIngot, 1}});
    case BlockId::SiliconFrameConstructor:
        return fixedRecipe({{items::SiliconChunk, 4}, {items::MachineFrame, 1}}, {{items::SiliconMachineFrame, 1}});
    case BlockId::TreeGrowthTerrarium:
        return terrariumRecipe(pos, slots);
    case BlockId::CrystalGrowthChamber:
        return fixedRecipe({{itemOfBlock(BlockId::JadeCrystal), 1}}, {{itemOfBlock(BlockId::JadeCrystal), 2}});
    case BlockId::SiliconUpgrader: {
        const ItemId tool =
            JadeMachines::firstInputMatching(slots, [](ItemId item) { return siliconUpgradeOf(item) != ITEM_NONE; });
        if (tool == ITEM_NONE)
            return {};
        return fixedRecipe({{tool, 1}, {itemOfBlock(BlockId::SiliconCrystal), 4}}, {{siliconUpgradeOf(tool), 1}});
    }
    case BlockId::ElectricFurnace: {
        const ItemId item =
            JadeMachines::firstInputMatching(slots, [](ItemId i) { return MachineRecipeBook::smelt(i) != ITEM_NONE; });
        // Asked before the check for an empty item, which works because smeltCount answers 0 for
        // ITEM_NONE. A count below 1 also means no recipe, since there would be nothing to
        // deliver.
        const int count = MachineRecipeBook::smeltCount(item);
        if (item == ITEM_NONE || count < 1)
            return {};
        return fixedRecipe({{item, 1}}, {{MachineRecipeBook::smelt(item), count}});
    }
    case BlockId::ChipManufacturer:
        return fixedRecipe({{items::SiliconChunk, 1}}, {{items::SiliconChip, 1}});
    case BlockId::WireFactory:
        return fixedRecipe({{items::ElectricIngot, 1}}, {{kJadeTransferWireItem, 16}});
    case BlockId::GadgetFactoryFront:
        return gadgetRecipe(world, pos, slots);
    case BlockId::HairballDuplicator:
        return fixedRecipe({{items::StaticHairball, 1}, {itemOfBlock(BlockId::YarnBlock), 1}},
                           {{items::StaticHairball, 2}});
    case BlockId::SuperfuelMixer:
        return fixedRecipe({{kJadeOilItem, 1}, {items::KineticIngot, 1}}, {{items::Superfuel, 1}});
    case BlockId::HeartAssemblerController:
        return fixedRecipe({{items::KineticMachineFrame, 1}, {kJadeTransferWireItem, 16}},
                           {{items::MultiblockHeart, 1}});
    case BlockId::FrameAssemblerController:
        return fixedRecipe({{items::KineticMachineFrame, 1}}, {{items::MultiblockMachineFrame, 1}});
    case BlockId::ElectricAlloyerController:
        return alloyerRecipe(slots);
    case BlockId::HeatsyncFactoryController:
        return fixedRecipe({{itemOfBlock(BlockId::BlockPotential), 4}, {kJadeTransferWireItem, 1}},
                           {{itemOfBlock(BlockId::HeatsyncBlock), 2}});
    case BlockId::JadeGateConstructorController: {
        // One of each heart, filled in by id because fixedRecipe takes a written-out list. That is
        // also why the recipe is marked valid by hand.
        Recipe r;
        for (ItemId heart = items::FireHeart; heart <= items::IceHeart; ++heart)
            r.addInput(heart, 1);
        r.addOutput(itemOfBlock(BlockId::JadeDimensionalGate), 1);
        r.valid = true;
        return r;
    }
    case BlockId::ElementalProcessingUnitBlock: {
        const ItemId ore = JadeMachines::firstInputMatching(slots, isElementalStoneOre);
        if (ore == ITEM_NONE)
            return {};
        // Ore and geode share an offset: the third ore, at offset 2, becomes the item two ids
        // after the fire geode.
        return fixedRecipe({{ore, 1}}, {{static_cast<ItemId>(items::FireGeode + (ore - kFirstStoneOre)), 1}});
    }
    default:
        return {};
    }
}

// Needs no input item, only oil underneath. Slot 21 holds 1 for oil and 0 for another block; air
// changes nothing, so a spot that reads as air keeps the last answer.
Recipe frackingRecipe(const World& world, const glm::ivec3& pos, Slots& slots)
{
    ItemStack& aux = slots[JadeMachines::kAuxSlot];
    const BlockId below = world.getBlock(pos.x, pos.y - 1, pos.z);
    if (below == BlockId::OilBlock)
        MachineSlots::setState(aux, 1);
    else if (below != BlockId::Air)
        MachineSlots::setState(aux, 0);
    if (aux.count != 1)
        return {};
    // Put together by hand, since fixedRecipe calls a recipe without inputs invalid.
    Recipe r;
    r.addOutput(kJadeOilItem, 1);
    r.valid = true;
    return r;
}

// Turns a catalog row into a recipe. The index is a position in the row list, so inserting or
// reordering rows in buildCatalog changes what an existing order makes. An index outside the list,
// negative ones included, gives an invalid recipe.
Recipe orderedRecipe(BlockId type, int index)
{
    const std::vector<Summary>& rows = JadeMachines::recipeCatalog(type);
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return {};
    const Summary& row = rows[static_cast<size_t>(index)];
    Recipe r;
    for (const auto& [item, count] : row.inputs)
        if (count > 0 && item != ITEM_NONE)
            r.addInput(item, count);
    if (row.outputCount > 0)
        r.addOutput(row.output, row.outputCount);
    // A row without inputs, such as the oil one, ends up invalid here; processorRecipe sends that
    // machine to frackingRecipe before it looks at orders.
    r.valid = r.inputCount > 0 && r.outputCount > 0;
    return r;
}

void addCatalogRow(std::vector<Summary>& rows, std::initializer_list<std::pair<ItemId, int32_t>> in, ItemId out,
                   int32_t outCount)
{
    Summary s;
    s.inputs.assign(in.begin(), in.end());
    // The first input is repeated in its own two fields, which keep their defaults for a row
    // without inputs.
    if (!s.inputs.empty()) {
        s.firstInput = s.inputs[0].first;
        s.firstCount = s.inputs[0].second;
    }
    s.output = out;
    s.outputCount = outCount;
    // Only one-input rows are checked for repeats. A repeat must match in input, output and both
    // counts, and the earlier row stays, so the later indexes do not shift.
    if (s.inputs.size() == 1)
        for (const Summary& r : rows)
            if (r.inputs == s.inputs && r.output == out && r.outputCount == outCount)
                return;
    rows.push_back(std::move(s));
}

// Lists a machine's recipes as rows with a single output each. Most amounts are written here a
// second time, apart from automaticRecipe, so a changed recipe has to be changed in both places or
// ordered and automatic runs will differ.
std::vector<Summary> buildCatalog(BlockId id)
{
    std::vector<Summary> rows;
    const auto row = [&rows](std::initializer_list<std::pair<ItemId, int32_t>> in, ItemId out, int32_t n) {
        addCatalogRow(rows, in, out, n);
    };
    switch (id) {
    case BlockId::SaturationChamber:
        row({{items::Berry, 1}, {itemOfBlock(BlockId::LavenderMarble), 1}}, itemOfBlock(BlockId::SoftLavenderMarble), 1);
        row({{kJadeOilItem, 1}, {kSakuraLogItem, 1}}, kRubberLogItem, 1);
        break;
    case BlockId::RubberExtractor:
        row({{kRubberLogItem, 1}}, items::Rubber, 2);
        break;
    case BlockId::RubberRefiner:
        row({{items::Rubber, 2}}, items::RubberIngot, 1);
        break;
    case BlockId::SiliconFrameConstructor:
        row({{items::SiliconChunk, 4}, {items::MachineFrame, 1}}, items::SiliconMachineFrame, 1);
        break;
    case BlockId::FrackingChamber:
        row({}, kJadeOilItem, 1);
        break;
    case BlockId::TreeGrowthTerrarium:
        // The 4 is the smallest number of logs terrariumRecipe can give; the real number runs up
        // to 8.
        row({{items::BerrySeeds, 1}}, kSakuraLogItem, 4);
        row({{items::GoldenAppleSeeds, 1}}, itemOfBlock(BlockId::GoldwoodLog), 4);
        break;
    case BlockId::CrystalGrowthChamber:
        row({{itemOfBlock(BlockId::JadeCrystal), 1}}, itemOfBlock(BlockId::JadeCrystal), 2);
        break;
    case BlockId::SiliconUpgrader:
        // Lists offsets 0 to 3, which already cover the four silicon results; siliconUpgradeOf
        // itself accepts all sixteen tools.
        for (ItemId tool = items::SakuraPickaxe; tool < items::SakuraPickaxe + 4; ++tool)
            row({{tool, 1}, {itemOfBlock(BlockId::SiliconCrystal), 4}}, siliconUpgradeOf(tool), 1);
        break;
    case BlockId::ElectricFurnace:
        // Walks the whole item registry and keeps what has a smelting result. Without installed
        // recipe tables smelt answers ITEM_NONE for each item, so the list stays empty.
        for (int item = 0; item < ItemRegistry::count(); ++item) {
            const auto i = static_cast<ItemId>(item);
            if (MachineRecipeBook::smelt(i) != ITEM_NONE)
                row({{i, 1}}, MachineRecipeBook::smelt(i), MachineRecipeBook::smeltCount(i));
        }
        break;
    case BlockId::ChipManufacturer:
        row({{items::SiliconChunk, 1}}, items::SiliconChip, 1);
        break;
    case BlockId::WireFactory:
        row({{items::ElectricIngot, 1}}, kJadeTransferWireItem, 16);
        break;
    case BlockId::GadgetFactoryFront:
        row({{items::SiliconChip, 4}, {items::ElectricIngot, 4}, {itemOfBlock(BlockId::Glass), 1}}, items::OreGadget, 1);
        row({{items::SiliconChip, 8}, {items::KineticIngot, 12}}, items::KineticMachineFrame, 1);
        for (ItemId ore = kFirstStoneOre; ore <= kLastStoneOre; ++ore)
            row({{items::SiliconChip, 4}, {items::KineticIngot, 4}, {ore, 1}}, items::UnstableDimensionalGadget, 1);
        row({{items::MultiblockMachineFrame, 1}, {items::SiliconChip, 256}},
            itemOfBlock(BlockId::JadeGateConstructorController), 1);
        break;
    case BlockId::HairballDuplicator:
        row({{items::StaticHairball, 1}, {itemOfBlock(BlockId::YarnBlock), 1}}, items::StaticHairball, 2);
        break;
    case BlockId::OreMiningDrill:
        // The drill's real product follows the block underneath; processorRecipe does not read
        // this row.
        row({{items::FirePickaxe, 1}}, kFirstStoneOre, 1);
        break;
    case BlockId::SuperfuelMixer:
        row({{kJadeOilItem, 1}, {items::KineticIngot, 1}}, items::Superfuel, 1);
        break;
    case BlockId::HeartAssemblerController:
        row({{items::KineticMachineFrame, 1}, {kJadeTransferWireItem, 16}}, items::MultiblockHeart, 1);
        break;
    case BlockId::FrameAssemblerController:
        row({{items::KineticMachineFrame, 1}}, items::MultiblockMachineFrame, 1);
        break;
    case BlockId::ElectricAlloyerController:
        row({{items::ElectricIngot, 1}, {items::KineticIngot, 1}}, items::PotentialIngot, 1);
        for (const MetalFoundry::Recipe& f : MetalFoundry::recipes())
            row({{f.first, f.firstCount}, {f.second, f.secondCount}}, f.product, f.productCount);
        break;
    case BlockId::HeatsyncFactoryController:
        row({{itemOfBlock(BlockId::BlockPotential), 4}, {kJadeTransferWireItem, 1}}, itemOfBlock(BlockId::HeatsyncBlock), 2);
        break;
    case BlockId::JadeGateConstructorController: {
        // Built without the row helper, whose written-out input list cannot be filled by a loop.
        Summary s;
        for (ItemId heart = items::FireHeart; heart <= items::IceHeart; ++heart)
            s.inputs.emplace_back(heart, 1);
        s.firstInput = s.inputs[0].first;
        s.firstCount = 1;
        s.output = itemOfBlock(BlockId::JadeDimensionalGate);
        s.outputCount = 1;
        rows.push_back(std::move(s));
        break;
    }
    case BlockId::ElementalProcessingUnitBlock:
        for (ItemId ore = kFirstStoneOre; ore <= kLastStoneOre; ++ore)
            row({{ore, 1}}, static_cast<ItemId>(items::FireGeode + (ore - kFirstStoneOre)), 1);
        break;
    default:
        break;
    }
    return rows;
}

} // namespace

// An id without an entry gets a shared empty list. The rebuild clears the map, so neither a
// reference nor a row index taken before the recipe tables were installed may be kept past it.
const std::vector<JadeMachines::MachineRecipeSummary>& JadeMachines::recipeCatalog(BlockId id)
{
    // Built on first use and kept; built again once the recipe tables arrive,
    // since the electric furnace lists the smelting table. Main thread only.
    static std::map<uint16_t, std::vector<Summary>> catalog;
    static bool builtWithBook = false;
    // The flag records whether the tables were there at the last build, so their arrival causes
    // one rebuild and later calls go straight to the lookup.
    if (catalog.empty() || (!builtWithBook && MachineRecipeBook::installed())) {
        builtWithBook = MachineRecipeBook::installed();
        catalog.clear();
        for (uint16_t v = 263; v <= 309; ++v)
            if (isProcessor(static_cast<BlockId>(v)))
                catalog[v] = buildCatalog(static_cast<BlockId>(v));
    }
    static const std::vector<Summary> none;
    auto it = catalog.find(static_cast<uint16_t>(id));
    return it == catalog.end() ? none : it->second;
}

// The oil chamber and the drill are settled by type before the order is looked at, so an order has
// no effect on them. For the other machines an active order that gives no valid recipe is not
// replaced by an automatic one.
Recipe JadeMachines::processorRecipe(const World& world, const glm::ivec3& pos, BlockId type, Slots& slots,
                                     const JadeMachines::MachineOrder& order)
{
    Recipe r;
    if (type == BlockId::FrackingChamber)
        r = frackingRecipe(world, pos, slots);
    else if (type == BlockId::OreMiningDrill)
        r = drillRecipe(world, pos, slots);
    else if (order.active) {
        // The catalog knows nothing of the factory's rear half, so an ordered recipe needs the
        // check here; the automatic path makes it in gadgetRecipe.
        if (type == BlockId::GadgetFactoryFront && !gadgetRearPresent(world, pos, slots))
            return {};
        r = orderedRecipe(type, order.recipe);
    } else {
        r = automaticRecipe(world, pos, type, slots);
    }
    // The drill has already worked out its own duration, which this would overwrite.
    if (type != BlockId::OreMiningDrill)
        r.ticks = JadeMachines::recipeTicks(type);
    r.elenPerTick = JadeMachines::recipeElenPerTick(type);
    return r;
}

// Adds the item up over the ten input slots, so a need such as 256 chips may be spread over
// several stacks. Negative counts add nothing, and ITEM_NONE always counts as 0.
int JadeMachines::countInputs(const Slots& slots, ItemId item)
{
    int total = 0;
    for (size_t i = 0; i < 10; ++i)
        if (slots[i].id == item && item != ITEM_NONE)
            total += std::max(slots[i].count, 0);
    return total;
}

// A recipe without inputs passes, and so does the empty recipe that stands for no match, so valid
// has to be tested as well.
bool JadeMachines::hasInputs(const Slots& slots, const Recipe& recipe)
{
    for (int i = 0; i < recipe.inputCount; ++i)
        if (countInputs(slots, recipe.inputs[static_cast<size_t>(i)].item) < recipe.inputs[static_cast<size_t>(i)].count)
            return false;
    return true;
}

// Takes from the lowest slot upwards: a need of 5 with stacks of 3 and 4 takes 3 from the first
// and 2 from the second. A shortage is not reported, so hasInputs must have passed on the same
// slots.
void JadeMachines::consumeInputs(Slots& slots, const Recipe& recipe)
{
    for (int i = 0; i < recipe.inputCount; ++i) {
        const Recipe::Input& in = recipe.inputs[static_cast<size_t>(i)];
        if (!in.consume || in.count <= 0)
            continue;
        int32_t left = in.count;
        for (size_t s = 0; s < 10 && left > 0; ++s) {
            if (slots[s].id != in.item || slots[s].count <= 0)
                continue;
            const int32_t take = std::min(left, slots[s].count);
            MachineSlots::take(slots[s], take);
            left -= take;
        }
    }
}

namespace {

// Places the products into slots 12..19; the count left over.
int64_t placeProducts(std::array<ItemStack, 8>& outs, const Recipe& recipe)
{
    int64_t over = 0;
    for (int i = 0; i < recipe.outputCount; ++i) {
        const Recipe::Output& o = recipe.outputs[static_cast<size_t>(i)];
        if (o.count <= 0)
            continue;
        const int32_t maxStack = o.item == ITEM_NONE ? 4096 : ItemRegistry::get(o.item).maxStack;
        int32_t left = o.count;
        // Part-filled stacks are topped up before an empty slot is opened; otherwise an early
        // empty slot could be used up while a later stack still had room. With a limit of 64,
        // adding 16 to a stack of 60 puts 4 there and 12 in an empty slot.
        for (ItemStack& s : outs) {
            if (left <= 0)
                break;
            if (s.count > 0 && s.id == o.item && s.id != ITEM_NONE && s.count < maxStack) {
                const int32_t add = std::min(left, maxStack - s.count);
                s.count += add;
                left -= add;
            }
        }
        for (ItemStack& s : outs) {
            if (left <= 0)
                break;
            if (s.count <= 0 || s.id == ITEM_NONE) {
                const int32_t add = std::min(left, maxStack);
                s = ItemStack(o.item, add);
                left -= add;
            }
        }
        // The products are placed one after another into the same slots, so a later one finds only
        // the room the earlier ones left.
        over += left;
    }
    return over;
}

std::array<ItemStack, 8> productSlots(const Slots& slots)
{
    std::array<ItemStack, 8> outs;
    for (size_t i = 0; i < 8; ++i)
        outs[i] = slots[JadeMachines::kOutputFirst + i];
    return outs;
}

} // namespace

// Rehearses the delivery on a copy with the routine addProducts uses, so the two agree as long as
// the slots do not change in between. A recipe without outputs fits.
bool JadeMachines::outputsFit(const Slots& slots, const Recipe& recipe)
{
    std::array<ItemStack, 8> scratch = productSlots(slots);
    return placeProducts(scratch, recipe) == 0;
}

// The leftover count is ignored, so call this only after outputsFit has accepted the same recipe
// on the same slots.
void JadeMachines::addProducts(Slots& slots, const Recipe& recipe)
{
    std::array<ItemStack, 8> outs = productSlots(slots);
    placeProducts(outs, recipe);
    for (size_t i = 0; i < 8; ++i)
        slots[JadeMachines::kOutputFirst + i] = outs[i];
}

// The lowest matching slot wins, so the placement of the items picks among several candidates. The
// test is not called for empty slots or ITEM_NONE.
ItemId JadeMachines::firstInputMatching(const Slots& slots, const std::function<bool(ItemId)>& accept)
{
    for (size_t i = 0; i < 10; ++i)
        if (slots[i].count > 0 && slots[i].id != ITEM_NONE && accept(slots[i].id))
            return slots[i].id;
    return ITEM_NONE;
}

} // namespace tevak2
