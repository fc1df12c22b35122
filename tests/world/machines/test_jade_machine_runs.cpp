#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "support/Items.h"
#include "support/RecordedText.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/CombustionChamber.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineRecipeBook.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/PoweredMachines.h"
#include "world/machines/TechScan.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using test::stackOf;
using Summary = JadeMachines::MachineRecipeSummary;

const glm::ivec3 kAt{0, 64, 0};
const glm::ivec3 kHub{5, 64, 5};

// The world a machine of that type needs under it to work at all.
void groundFor(World& w, BlockId type)
{
    if (type == BlockId::FrackingChamber)
        w.setBlock(kAt.x, kAt.y - 1, kAt.z, BlockId::OilBlock);
    if (type == BlockId::OreMiningDrill)
        w.setBlock(kAt.x, kAt.y - 1, kAt.z, BlockId::FireGeodeOre);
}

JadeMachines::Slots loaded(BlockId type, const Summary& row, int shortInput)
{
    JadeMachines::Slots s{};
    int slot = 0;
    for (size_t i = 0; i < row.inputs.size(); ++i) {
        int n = row.inputs[i].second - (static_cast<int>(i) == shortInput ? 1 : 0);
        // A stack holds at most its item's limit; the rest spills into the next slots.
        const int cap = std::max<int>(ItemRegistry::get(row.inputs[i].first).maxStack, 1);
        while (n > 0 && slot < 10) {
            const int put = std::min(n, cap);
            s[static_cast<size_t>(slot++)] = stackOf(row.inputs[i].first, put);
            n -= put;
        }
    }
    // Complete structures, as the block itself would report while loaded.
    MachineSlots::setState(s[JadeMachines::kAuxSlot], 1);
    if (type == BlockId::FrackingChamber || type == BlockId::OreMiningDrill)
        s[JadeMachines::kAuxSlot] = ItemStack();
    PowerGrid::setElen(s, JadeMachines::elenCapacity(type));
    return s;
}

std::string stacks(const JadeMachines::Slots& s, int first, int last)
{
    std::string out;
    for (int i = first; i <= last; ++i)
        if (s[static_cast<size_t>(i)].count > 0)
            out += " " + std::to_string(i) + ":" + std::to_string(s[static_cast<size_t>(i)].id) + "x" +
                   std::to_string(s[static_cast<size_t>(i)].count);
    return out.empty() ? " -" : out;
}

struct MachineRun {
    int ticks = -1; // the tick that produced, -1 for none within the limit
    int running = 0;
    bool pollutes = false;
    int64_t used = 0; // elen drawn; the store is topped up before each tick, as a wired rig would
};

MachineRun runUntilProduced(World& w, ContainerStore& cs, BlockId type, JadeMachines::Slots& s, AutomationVaultStore* vaults,
                     int limit)
{
    MachineRun r;
    const int64_t cap = JadeMachines::elenCapacity(type);
    for (int t = 1; t <= limit; ++t) {
        PowerGrid::setElen(s, cap);
        const JadeMachines::TickOutcome o = JadeMachines::tickOne(w, cs, kAt, type, s, vaults);
        r.used += cap - PowerGrid::elen(s);
        r.running += o.running ? 1 : 0;
        r.pollutes = r.pollutes || o.pollutes;
        if (o.produced) {
            r.ticks = t;
            break;
        }
    }
    return r;
}

std::vector<std::pair<ItemId, int>> outputsOf(const JadeMachines::Slots& s)
{
    std::vector<std::pair<ItemId, int>> out;
    for (int i = JadeMachines::kOutputFirst; i <= JadeMachines::kOutputLast; ++i)
        if (s[static_cast<size_t>(i)].count > 0)
            out.push_back({s[static_cast<size_t>(i)].id, s[static_cast<size_t>(i)].count});
    return out;
}

// One catalogue row run from exactly its inputs, then with each input one short,
// then asked for by a hub order of two.
void runCatalogueRow(BlockId type, const Summary& row, size_t r, int ticks, bool runs, int limit)
{
    const int perTick = JadeMachines::recipeElenPerTick(type);
    const std::vector<std::pair<ItemId, int>> product{{row.output, row.outputCount}};
    {
        World w;
        groundFor(w, type);
        ContainerStore cs;
        JadeMachines::Slots s = loaded(type, row, -1);
        const JadeMachines::Slots before = s;
        const MachineRun run = runUntilProduced(w, cs, type, s, nullptr, limit);
        EXPECT_EQ(run.ticks, runs ? ticks : -1);
        EXPECT_EQ(run.running, runs ? ticks : 0);
        EXPECT_EQ(run.used, runs ? int64_t{ticks} * perTick : 0);
        EXPECT_EQ(s[JadeMachines::kProgressSlot].count, 0);
        for (int i = 0; i < 10; ++i) {
            const ItemStack& in = s[static_cast<size_t>(i)];
            // The drill's pickaxe is a tool it keeps; every other input is used up.
            const bool kept = !runs || (type == BlockId::OreMiningDrill && i == 0);
            EXPECT_EQ(in.count, kept ? before[static_cast<size_t>(i)].count : 0) << "input slot " << i;
        }
        const auto out = outputsOf(s);
        if (!runs) {
            EXPECT_TRUE(out.empty());
        } else if (type == BlockId::TreeGrowthTerrarium) {
            // The amounts of the position's hash with empty outputs, worked by hand:
            // logs 4, fruit 4, leaves 20.
            const auto named = [](const char* n) { return ItemRegistry::byName(n); };
            const std::vector<std::pair<ItemId, int>> grown =
                r == 0 ? std::vector<std::pair<ItemId, int>>{{named("sakura_log"), 4}, {named("berry"), 4}}
                       : std::vector<std::pair<ItemId, int>>{{named("goldwood_log"), 4},
                                                             {named("golden_apple"), 4},
                                                             {named("goldwood_leaves"), 20}};
            EXPECT_EQ(out, grown);
        } else {
            EXPECT_EQ(out, product);
        }
    }
    for (size_t i = 0; i < row.inputs.size(); ++i) {
        World w;
        groundFor(w, type);
        ContainerStore cs;
        JadeMachines::Slots s = loaded(type, row, static_cast<int>(i));
        const MachineRun run = runUntilProduced(w, cs, type, s, nullptr, limit);
        EXPECT_EQ(run.ticks, -1) << "input " << i << " one short";
        EXPECT_EQ(run.running, 0) << "input " << i << " one short";
        EXPECT_TRUE(outputsOf(s).empty()) << "input " << i << " one short";
    }
    {
        World w;
        groundFor(w, type);
        ContainerStore cs;
        AutomationVaultStore vaults;
        vaults.setOrder(kHub, kAt, static_cast<int>(r), 2, false);
        JadeMachines::Slots s = loaded(type, row, -1);
        const MachineRun run = runUntilProduced(w, cs, type, s, &vaults, limit);
        const AutomationVaultStore::MachineControl* c = vaults.control(kHub, kAt);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(run.ticks, runs ? ticks : -1) << "ordered";
        EXPECT_EQ(c->completed, runs ? 1 : 0) << "ordered";
        EXPECT_TRUE(c->active) << "one of two made";
        // An order makes the row's own product and amount, the terrarium's fixed logs too.
        const std::vector<std::pair<ItemId, int>> nothing;
        EXPECT_EQ(outputsOf(s), runs ? product : nothing) << "ordered";
    }
}

// Every processor's every listed recipe, loaded with exactly its inputs and
// run with a full store of elen; then each input one short, and the same row
// asked for by a hub order. A cycle takes the machine's ticks at its elen a
// tick and makes the row's product; one short never starts.
TEST(JadeRecipeRuns, EveryCatalogueRowFromItsInputsAndOneShort)
{
    BlockRegistry::init();
    Crafting::init();
    struct Catalogue {
        int type;
        int rows; // -1: one per item that smelts
        const char* firstOutput; // the first row's product; null for the smelting rows
        int firstCount;
    };
    const Catalogue catalogues[] = {
        {263, 2, "soft_lavender_marble", 1}, {264, 1, "rubber", 2},
        {265, 1, "rubber_ingot", 1},         {267, 1, "silicon_machine_frame", 1},
        {268, 1, "oil_block", 1},            {271, 2, "sakura_log", 4},
        {272, 1, "jade_crystal", 2},         {274, 4, "silicon_pickaxe", 1},
        {277, -1, nullptr, 0},               {278, 1, "silicon_chip", 1},
        {279, 1, "item_transfer_wire", 16},  {281, 13, "ore_gadget", 1},
        {282, 0, nullptr, 0},                {284, 1, "static_hairball", 2},
        {285, 1, "fire_geode_ore", 1},       {286, 1, "superfuel", 1},
        {301, 1, "multiblock_heart", 1},     {302, 1, "multiblock_machine_frame", 1},
        {303, 3, "potential_ingot", 1},      {304, 1, "heatsync", 2},
        {307, 1, "jade_dimensional_gate", 1}, {309, 10, "fire_geode", 1},
    };
    int smelting = 0;
    for (int i = 0; i < ItemRegistry::count(); ++i)
        smelting += MachineRecipeBook::smelt(static_cast<ItemId>(i)) != ITEM_NONE &&
                            MachineRecipeBook::smeltCount(static_cast<ItemId>(i)) >= 1
                        ? 1
                        : 0;
    int processors = 0;
    for (int v = 263; v <= 309; ++v)
        processors += JadeMachines::isProcessor(static_cast<BlockId>(v)) ? 1 : 0;
    EXPECT_EQ(processors, static_cast<int>(std::size(catalogues))) << "every processor has its catalogue row";
    // The drill's cycle comes from what it mines: 30 x hardness over the pickaxe's speed.
    const int drillTicks = static_cast<int>(
        std::ceil(30.0f * BlockRegistry::get(BlockId::FireGeodeOre).hardness /
                  std::max(ItemRegistry::get(items::FirePickaxe).toolSpeed, 0.1f)));
    for (const Catalogue& m : catalogues) {
        const auto type = static_cast<BlockId>(m.type);
        SCOPED_TRACE("machine " + std::to_string(m.type));
        ASSERT_TRUE(JadeMachines::isProcessor(type));
        const std::vector<Summary>& catalog = JadeMachines::recipeCatalog(type);
        ASSERT_EQ(static_cast<int>(catalog.size()), m.rows >= 0 ? m.rows : smelting);
        if (m.firstOutput != nullptr) {
            EXPECT_EQ(catalog[0].output, ItemRegistry::byName(m.firstOutput)) << m.firstOutput;
            EXPECT_EQ(catalog[0].outputCount, m.firstCount);
        }
        const int ticks = type == BlockId::OreMiningDrill ? drillTicks : JadeMachines::recipeTicks(type);
        const int perTick = JadeMachines::recipeElenPerTick(type);
        // A machine whose store held less than one tick's draw would never start.
        const bool runs = perTick <= JadeMachines::elenCapacity(type);
        EXPECT_TRUE(runs) << "a full store pays a tick";
        const int limit = std::max(std::min(JadeMachines::recipeTicks(type) * 2 + 4, 1300), ticks + 4);
        for (size_t r = 0; r < catalog.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            const Summary& row = catalog[r];
            if (type == BlockId::ElectricFurnace) {
                ASSERT_EQ(row.inputs.size(), 1u);
                EXPECT_EQ(row.output, MachineRecipeBook::smelt(row.inputs[0].first));
                EXPECT_EQ(row.outputCount, MachineRecipeBook::smeltCount(row.inputs[0].first));
                if (r > 0) {
                    EXPECT_LT(catalog[r - 1].inputs[0].first, row.inputs[0].first) << "ascending item id";
                }
            }
            runCatalogueRow(type, row, r, ticks, runs, limit);
        }
    }
}

// Generators burn one fuel item at a time and stop once it is gone;
// batteries and the idle kinds never run. Worked from the fuel table with two
// oil blocks (slots 0 and 2) and one superfuel (slot 1) loaded.
TEST(JadeRecipeRuns, GeneratorsBurnOneFuelItemAtATimeAndStopWhenItIsGone)
{
    BlockRegistry::init();
    Crafting::init();
    const ItemId oil = itemOfBlock(BlockId::OilBlock);
    struct Case {
        int type;
        int running, pollutes;
        int firstTick;         // elen after the first tick
        int burnTicks;         // ticks of one item
        int afterAll;          // elen once the fuel is gone
        bool oilLeft, superfuelLeft;
    };
    const Case cases[] = {
        {269, 800, 800, 125, 400, 100000, false, true},
        {280, 880, 0, 175, 440, 154000, false, true},
        {287, 150, 0, 2500, 150, 375000, true, false},
        {266, 0, 0, 0, 0, 0, true, true},
        {270, 0, 0, 0, 0, 0, true, true},
        {273, 0, 0, 0, 0, 0, true, true},
        {283, 0, 0, 0, 0, 0, true, true},
        {288, 0, 0, 0, 0, 0, true, true},
        {305, 0, 0, 0, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const auto type = static_cast<BlockId>(c.type);
        World w;
        ContainerStore cs;
        JadeMachines::Slots s{};
        s[0] = stackOf(oil, 1);
        s[1] = stackOf(items::Superfuel, 1);
        s[2] = stackOf(oil, 1);
        int running = 0, pollutes = 0;
        for (int t = 1; t <= 1000; ++t) {
            const JadeMachines::TickOutcome o = JadeMachines::tickOne(w, cs, kAt, type, s, nullptr);
            running += o.running ? 1 : 0;
            pollutes += o.pollutes ? 1 : 0;
            if (t == 1) {
                EXPECT_EQ(PowerGrid::elen(s), c.firstTick);
            }
            if (c.burnTicks > 0 && t == c.burnTicks) {
                EXPECT_EQ(PowerGrid::elen(s), c.firstTick * c.burnTicks) << "end of the first item";
            }
        }
        EXPECT_EQ(running, c.running);
        EXPECT_EQ(pollutes, c.pollutes);
        EXPECT_EQ(PowerGrid::elen(s), c.afterAll);
        EXPECT_EQ(s[0].count > 0 && s[0].id == oil, c.oilLeft);
        EXPECT_EQ(s[2].count > 0 && s[2].id == oil, c.oilLeft);
        EXPECT_EQ(s[1].count > 0 && s[1].id == items::Superfuel, c.superfuelLeft);
    }
}

// The same run over every kind from 262 to 310, titles and remembered types
// included. A change detector over the recorded sweep.
TEST(JadeRecipeRuns, EveryOtherMachineKindOverFixedTicksRecord)
{
    BlockRegistry::init();
    Crafting::init();
    const ItemId oil = itemOfBlock(BlockId::OilBlock);
    std::string text;
    for (int v = 262; v <= 310; ++v) {
        const auto type = static_cast<BlockId>(v);
        if (JadeMachines::isProcessor(type))
            continue;
        World w;
        ContainerStore cs;
        JadeMachines::Slots s{};
        s[0] = stackOf(oil, 1);
        s[1] = stackOf(items::Superfuel, 1);
        s[2] = stackOf(oil, 1);
        std::string marks;
        int running = 0, pollutes = 0;
        for (int t = 1; t <= 1000; ++t) {
            const JadeMachines::TickOutcome o = JadeMachines::tickOne(w, cs, kAt, type, s, nullptr);
            running += o.running ? 1 : 0;
            pollutes += o.pollutes ? 1 : 0;
            if (t == 1 || t == 149 || t == 150 || t == 151 || t == 400 || t == 401 || t == 440 || t == 441 ||
                t == 800 || t == 881 || t == 1000)
                marks += " " + std::to_string(t) + ":" + std::to_string(PowerGrid::elen(s));
        }
        text += std::to_string(v) + " " + JadeMachines::title(type) + " running " + std::to_string(running) +
                " pollutes " + std::to_string(pollutes) + " elen" + marks + " | left" + stacks(s, 0, 9) + " | type " +
                std::to_string(static_cast<int>(JadeMachines::rememberedType(s))) + " aux " +
                std::to_string(s[JadeMachines::kAuxSlot].id) + "x" + std::to_string(s[JadeMachines::kAuxSlot].count) +
                "\n";
    }
    testsupport::expectMatchesRecord("jade_other_kinds_ticks", text);
}

// A controller's shape as layers of rows of characters, bottom layer first;
// each layer is its rows one after another.
struct ShapeCase {
    BlockId controller;
    int side; // 3 or 7 cells a row
    std::vector<std::string> layers;
    std::vector<std::pair<BlockId, int32_t>> fromNothing; // missing with only the controller placed
};

BlockId shapeBlock(BlockId controller, char ch)
{
    if (controller == BlockId::JadeGateConstructorController) {
        if (ch >= '1' && ch <= '9')
            return static_cast<BlockId>(290 + (ch - '1'));
        switch (ch) {
        case '0': return BlockId::IceElementalBrick;
        case 'A': return BlockId::BlockPotential;
        case 'S': return BlockId::HeatsyncBlock;
        case 'H': return controller;
        default: return BlockId::Air;
        }
    }
    switch (ch) {
    case 'K':
    case 'X': return BlockId::BlockKinetic;
    case 'C': return static_cast<BlockId>(controller == BlockId::FrameAssemblerController ? 258 : 140);
    case 'D': return BlockId::Pipe;
    case 'E': return BlockId::BlockElectric;
    case 'P': return BlockId::BlockPotential;
    case 'H': return controller;
    default: return BlockId::Air;
    }
}

// Layer i at height i - 1, row r at (half - r) sides, character k at k steps
// behind the front: the cells in the order the shape lists them.
std::vector<StructurePreviewCell> expectedCells(const ShapeCase& shape, int facing)
{
    const glm::ivec3 fronts[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const glm::ivec3 f = fronts[facing & 3];
    const glm::ivec3 side{-f.z, 0, f.x};
    const int half = shape.side / 2;
    std::vector<StructurePreviewCell> cells;
    for (size_t i = 0; i < shape.layers.size(); ++i)
        for (int r = 0; r < shape.side; ++r)
            for (int k = 0; k < shape.side; ++k) {
                const char ch = shape.layers[i][static_cast<size_t>(r * shape.side + k)];
                cells.push_back({glm::ivec3(0, static_cast<int>(i) - 1, 0) + (half - r) * side - k * f,
                                 shapeBlock(shape.controller, ch)});
            }
    return cells;
}

std::vector<ShapeCase> shapeCases()
{
    const std::string ring = "123A0964AAAAA75AAAAA8AAAAAAA8AAAAA57AAAAA4690A321";
    const std::string floor1 = "AAAAAAAASSSSSAAAAAAAAHAAAAAAAAAAAAAASSSSSAAAAAAAA";
    const std::string middle = "AAAAAAAASSSSSAAAAAAAAAAAAAAAAAAAAAAASSSSSAAAAAAAA";
    std::vector<std::pair<BlockId, int32_t>> gate;
    for (int b = 290; b <= 299; ++b)
        gate.push_back({static_cast<BlockId>(b), 4});
    gate.insert(gate.begin(), {BlockId::BlockPotential, 252});
    gate.push_back({BlockId::HeatsyncBlock, 50});
    return {
        {BlockId::HeartAssemblerController, 3, {"XXXXDXXXX", "XXXHDXXXX", "XXXXDXXXX"},
         {{BlockId::Pipe, 3}, {BlockId::BlockKinetic, 23}}},
        {BlockId::FrameAssemblerController, 3, {"KKKKCKKKK", "CCCHCCCCC", "KKKKCKKKK"},
         {{BlockId::BlockOfConductivity, 10}, {BlockId::BlockKinetic, 16}}},
        {BlockId::ElectricAlloyerController, 3, {"KEKEEEKEK", "KCKHECKCK", "KEKEEEKEK"},
         {{BlockId::Pipe, 3}, {BlockId::BlockElectric, 11}, {BlockId::BlockKinetic, 12}}},
        {BlockId::HeatsyncFactoryController, 3, {"KPKPKPKPK", "KPKHKPKPK", "KPKPKPKPK"},
         {{BlockId::BlockKinetic, 15}, {BlockId::BlockPotential, 11}}},
        {BlockId::JadeGateConstructorController, 7, {ring, floor1, middle, middle, middle, middle, ring}, gate},
    };
}

// Every controller's shape in each facing, built whole: complete only in its
// own facing (a facing past 3 reads its low two bits), found again from each
// of its blocks but not from the controller, and with each block taken away in
// turn, incomplete and missing exactly that block.
TEST(JadeRecipeRuns, EveryMultiblockShapeInEveryFacingBuiltAndBroken)
{
    BlockRegistry::init();
    const glm::ivec3 at{20, 70, -20};
    const std::vector<ShapeCase> shapes = shapeCases();
    for (int v = 263; v <= 309; ++v) {
        const auto type = static_cast<BlockId>(v);
        const bool shaped = std::any_of(shapes.begin(), shapes.end(),
                                        [type](const ShapeCase& c) { return c.controller == type; });
        EXPECT_EQ(JadeMachines::isMultiblockController(type), shaped) << v;
        if (shaped)
            continue;
        World w;
        EXPECT_TRUE(JadeMachines::structurePreview(type, 0).empty()) << v;
        EXPECT_TRUE(JadeMachines::structureComplete(w, at, type, 0)) << v;
        EXPECT_TRUE(JadeMachines::structureRemaining(w, at, type, 0).empty()) << v;
    }
    for (const ShapeCase& shape : shapes) {
        const BlockId type = shape.controller;
        for (int facing = 0; facing < 6; ++facing) {
            SCOPED_TRACE("controller " + std::to_string(static_cast<int>(type)) + " facing " + std::to_string(facing));
            const std::vector<StructurePreviewCell> want = expectedCells(shape, facing);
            const std::vector<StructurePreviewCell> cells = JadeMachines::structurePreview(type, facing);
            ASSERT_EQ(cells.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(cells[i].offset, want[i].offset) << "cell " << i;
                EXPECT_EQ(cells[i].block, want[i].block) << "cell " << i;
            }
            World w;
            for (const StructurePreviewCell& c : want)
                w.setBlock(at.x + c.offset.x, at.y + c.offset.y, at.z + c.offset.z, c.block);
            for (int other = 0; other < 4; ++other)
                EXPECT_EQ(JadeMachines::structureComplete(w, at, type, other), other == (facing & 3)) << other;
            EXPECT_TRUE(JadeMachines::structureRemaining(w, at, type, facing).empty());
            glm::ivec3 ctl(0);
            EXPECT_FALSE(JadeMachines::multiblockControllerAt(w, at, ctl)) << "the controller itself";
            int found = 0, broken = 0;
            for (const StructurePreviewCell& c : want) {
                if (c.block == type)
                    continue;
                const glm::ivec3 p = at + c.offset;
                ctl = glm::ivec3(0);
                found += JadeMachines::multiblockControllerAt(w, p, ctl) && ctl == at ? 1 : 0;
                w.setBlock(p.x, p.y, p.z, BlockId::Stone);
                const auto left = JadeMachines::structureRemaining(w, at, type, facing);
                const bool incomplete = !JadeMachines::structureComplete(w, at, type, facing);
                if (incomplete && left.size() == 1 && left[0].first == c.block && left[0].second == 1)
                    ++broken;
                w.setBlock(p.x, p.y, p.z, c.block);
            }
            const int blocks = static_cast<int>(want.size()) - 1;
            EXPECT_EQ(found, blocks) << "blocks that lead back to the controller";
            EXPECT_EQ(broken, blocks) << "blocks missed alone when taken away";
        }
        World bare;
        bare.setBlock(at.x, at.y, at.z, type);
        EXPECT_EQ(JadeMachines::structureRemaining(bare, at, type, 1), shape.fromNothing)
            << "from nothing, controller " << static_cast<int>(type);
    }
    // The gadget factory's rear counts on any face of the front, never on an edge
    // or a cell further off.
    World w;
    const glm::ivec3 front{0, 64, 0};
    const std::pair<glm::ivec3, bool> rears[] = {{{1, 0, 0}, true},  {{-1, 0, 0}, true}, {{0, 1, 0}, true},
                                                  {{0, -1, 0}, true}, {{0, 0, 1}, true},  {{0, 0, -1}, true},
                                                  {{1, 1, 0}, false}, {{1, 0, 1}, false}, {{2, 0, 0}, false}};
    EXPECT_FALSE(JadeMachines::gadgetFactoryComplete(w, front)) << "no rear";
    for (const auto& [d, complete] : rears) {
        w.setBlock(front.x + d.x, front.y + d.y, front.z + d.z, BlockId::GadgetFactoryRear);
        EXPECT_EQ(JadeMachines::gadgetFactoryComplete(w, front), complete) << d.x << "," << d.y << "," << d.z;
        w.setBlock(front.x + d.x, front.y + d.y, front.z + d.z, BlockId::Air);
    }
}

// The colour of each node kind in each state, live or not; a kind past the
// reservoir draws as a machine.
void expectNodeColours()
{
    const glm::vec4 cable[2] = {{0.9f, 0.26f, 0.24f, 0.8f}, {0.08f, 1.0f, 0.88f, 0.95f}};
    const glm::vec4 generator[2] = {{0.72f, 0.42f, 0.2f, 0.8f}, {1.0f, 0.66f, 0.16f, 0.95f}};
    const glm::vec4 machine[6] = {{1.0f, 0.24f, 0.22f, 0.95f}, {1.0f, 0.42f, 0.1f, 0.95f},
                                  {1.0f, 0.86f, 0.2f, 0.95f},  {0.62f, 0.7f, 0.8f, 0.85f},
                                  {0.28f, 1.0f, 0.42f, 0.95f}, {1.0f, 1.0f, 1.0f, 0.9f}};
    const glm::vec4 bore{0.72f, 0.3f, 1.0f, 0.95f}, reservoir{0.5f, 0.44f, 0.58f, 0.35f};
    for (int kind = 0; kind <= 5; ++kind)
        for (int state = 0; state <= 6; ++state)
            for (const bool live : {false, true}) {
                TechScan::Node n;
                n.kind = static_cast<uint8_t>(kind);
                n.state = static_cast<uint8_t>(state);
                n.live = live;
                const glm::vec4 want = kind == 0   ? cable[live]
                                       : kind == 1 ? generator[live]
                                       : kind == 3 ? bore
                                       : kind == 4 ? reservoir
                                                   : machine[std::min(state, 5)];
                const glm::vec4 got = TechScan::nodeColor(n);
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(got[i], want[i], 1e-4f)
                        << "kind " << kind << " state " << state << " live " << live << " channel " << i;
            }
}

// A wire run with no source is dead; machines 48 cells off on an axis are
// in, 49 out; a focus on a bare wire or on nothing finds no node.
void expectScanBoxEdges()
{
    const ItemId oil = itemOfBlock(BlockId::OilBlock);
    constexpr auto unwired = static_cast<uint8_t>(TechScan::MachineState::Unwired);
    {
        World w;
        ContainerStore cs;
        for (int x = 10; x <= 12; ++x)
            w.setBlock(x, 64, 0, BlockId::Wire);
        w.setBlock(13, 64, 0, BlockId::Refinery);
        cs.at({13, 64, 0})[0] = stackOf(oil, 1);
        for (const glm::ivec3 p : {glm::ivec3{48, 64, 0}, {49, 64, 0}, {0, 112, 0}, {0, 113, 0}, {0, 64, -48},
                                   {0, 64, -49}}) {
            w.setBlock(p.x, p.y, p.z, BlockId::ElectricSmelter);
            cs.at(p);
        }
        struct Want {
            glm::ivec3 pos;
            uint8_t kind;
            int total;
        };
        // Cables walked from the refinery's side, then the machines by (y, x, z).
        const Want want[] = {{{12, 64, 0}, 0, 1},   {{11, 64, 0}, 0, 1},  {{10, 64, 0}, 0, 1}, {{0, 64, -48}, 2, 100},
                             {{13, 64, 0}, 2, 80}, {{48, 64, 0}, 2, 100}, {{0, 112, 0}, 2, 100}};
        for (const glm::ivec3 focus : {glm::ivec3{11, 64, 0}, glm::ivec3{INT_MIN, 0, 0}}) {
            SCOPED_TRACE("focus x " + std::to_string(focus.x));
            const TechScan::ScanResult r = TechScan::scan(w, cs, {0, 64, 0}, focus);
            EXPECT_EQ(r.sources, 0);
            EXPECT_EQ(r.machines, 4);
            EXPECT_EQ(r.unwired, 4);
            EXPECT_EQ(r.running, 0);
            EXPECT_EQ(r.starved, 0);
            EXPECT_EQ(r.deadWire, 3);
            EXPECT_EQ(r.focus, -1);
            ASSERT_EQ(r.nodes.size(), std::size(want));
            for (size_t i = 0; i < std::size(want); ++i) {
                EXPECT_EQ(r.nodes[i].pos, want[i].pos) << "node " << i;
                EXPECT_EQ(r.nodes[i].kind, want[i].kind) << "node " << i;
                EXPECT_EQ(r.nodes[i].state, unwired) << "node " << i;
                EXPECT_FALSE(r.nodes[i].live) << "node " << i;
                EXPECT_EQ(r.nodes[i].total, want[i].total) << "node " << i;
            }
        }
    }
}

// Bores from a derrick read 64 cells down and never below y 1; oil is put
// at the row named and the one under it.
void expectBoreReach()
{
    struct BoreCase {
        int y, oilY;
        bool hit;
        size_t oil, shaft;
        int last; // the lowest dry cell
    };
    const BoreCase bores[] = {
        {70, 69, true, 2, 0, 0},  {70, 6, true, 1, 63, 7},  {70, 5, false, 0, 64, 6}, {70, 1, false, 0, 64, 6},
        {70, 0, false, 0, 64, 6}, {30, 29, true, 2, 0, 0},  {30, -34, false, 0, 29, 1}, {30, -35, false, 0, 29, 1},
        {30, 1, true, 1, 28, 2},  {30, 0, false, 0, 29, 1}, {10, 9, true, 2, 0, 0},   {10, -54, false, 0, 9, 1},
        {10, -55, false, 0, 9, 1}, {10, 1, true, 1, 8, 2},  {10, 0, false, 0, 9, 1},
    };
    for (const BoreCase& c : bores) {
        SCOPED_TRACE("bore from " + std::to_string(c.y) + " oil at " + std::to_string(c.oilY));
        World w;
        if (c.oilY >= 0)
            w.setBlock(5, c.oilY, 5, BlockId::OilBlock);
        w.setBlock(5, c.oilY - 1, 5, BlockId::OilBlock);
        const TechScan::BoreResult b = TechScan::bore(w, {5, c.y, 5});
        EXPECT_EQ(b.hit, c.hit);
        EXPECT_EQ(b.oil.size(), c.oil);
        ASSERT_EQ(b.bore.size(), c.shaft);
        if (!b.bore.empty()) {
            EXPECT_EQ(b.bore.front().y, c.y - 1) << "the shaft starts under the derrick";
            EXPECT_EQ(b.bore.back().y, c.last);
        }
    }
}

// A rig of one source, one wire (when wired) and one machine as the scan reports it.
void expectScannedRig(const TechScan::ScanResult& r, bool wired, int sourceElen, uint8_t state, int elen, int cycle)
{
    const glm::ivec3 gen{0, 64, 0}, wire{1, 64, 0}, machine{2, 64, 0};
    constexpr auto running = static_cast<uint8_t>(TechScan::MachineState::Running);
    constexpr auto unwired = static_cast<uint8_t>(TechScan::MachineState::Unwired);
    constexpr auto starved = static_cast<uint8_t>(TechScan::MachineState::Starved);
    // A wired rig lists the cable, then the source, then the machine.
    ASSERT_EQ(r.nodes.size(), wired ? 3u : 2u);
    const size_t at = wired ? 2 : 1;
    if (wired) {
        EXPECT_EQ(r.nodes[0].pos, wire);
        EXPECT_EQ(r.nodes[0].kind, 0);
        EXPECT_EQ(r.nodes[0].live, sourceElen > 0) << "a cable is live while its source holds elen";
    }
    const TechScan::Node& src = r.nodes[at - 1];
    EXPECT_EQ(src.pos, gen);
    EXPECT_EQ(src.kind, 1);
    EXPECT_EQ(src.live, sourceElen > 0);
    EXPECT_EQ(src.elen, sourceElen);
    EXPECT_EQ(src.progress, 0);
    EXPECT_EQ(src.total, 1);
    const TechScan::Node& n = r.nodes[at];
    EXPECT_EQ(n.pos, machine);
    EXPECT_EQ(n.kind, 2);
    EXPECT_EQ(n.state, state);
    EXPECT_EQ(n.live, state == running);
    EXPECT_EQ(n.elen, elen);
    EXPECT_EQ(n.progress, 7);
    EXPECT_EQ(n.total, cycle);
    EXPECT_EQ(r.sources, 1);
    EXPECT_EQ(r.machines, 1);
    EXPECT_EQ(r.running, state == running ? 1 : 0);
    EXPECT_EQ(r.unwired, state == unwired ? 1 : 0);
    EXPECT_EQ(r.starved, state == starved ? 1 : 0);
    EXPECT_EQ(r.deadWire, 0);
    EXPECT_EQ(r.focus, static_cast<int>(at));
}

// One source, one wire and one machine of each powered kind, in every state
// the scan can tell: each input, each way the output may block, the elen at
// and one under a tick's cost; then the scan box's edges, the focus, the
// bore's reach and the node colours.
TEST(JadeRecipeRuns, TechScanOfEveryPoweredKindInEveryState)
{
    BlockRegistry::init();
    Crafting::init();
    const glm::ivec3 gen{0, 64, 0}, wire{1, 64, 0}, machine{2, 64, 0};
    const ItemId oil = itemOfBlock(BlockId::OilBlock), ore = itemOfBlock(BlockId::IronOre);
    const ItemId dirt = itemOfBlock(BlockId::Dirt);
    struct Kind {
        BlockId block;
        ItemId in;
        int perTick;
        int cycle;
    };
    const Kind kinds[] = {{BlockId::OilDerrick, ITEM_NONE, 8, 60},
                          {BlockId::Refinery, oil, 6, 80},
                          {BlockId::ElectricSmelter, ore, 4, 100},
                          {BlockId::ElectricFurnace, ore, 4, 100}};
    enum : uint8_t { Unwired = 0, Starved = 1, Blocked = 2, Idle = 3, Running = 4 };
    struct Case {
        const char* name;
        bool wired;
        int sourceElen;
        ItemId in; // ITEM_NONE: the kind's own input
        bool noInput;
        int outDelta; // output stack: -1000 none, else the product at max - made + delta
        bool otherOut;
        int elen; // -1: the kind's cost per tick, -2: one under it
        bool oil;
        uint8_t state;        // what the scan tells
        uint8_t derrickState; // a derrick reads no input slot, only the oil below
    };
    const Case cases[] = {
        {"unwired", false, 100, ITEM_NONE, false, -1000, false, 1000, true, Unwired, Unwired},
        {"dead source", true, 0, ITEM_NONE, false, -1000, false, 1000, true, Running, Running},
        {"running", true, 100, ITEM_NONE, false, -1000, false, -1, true, Running, Running},
        {"starved", true, 100, ITEM_NONE, false, -1000, false, -2, true, Starved, Starved},
        {"no input", true, 100, ITEM_NONE, true, -1000, false, 1000, false, Idle, Idle},
        {"dirt in", true, 100, dirt, false, -1000, false, 1000, true, Idle, Running},
        {"output full", true, 100, ITEM_NONE, false, 1, false, 1000, true, Blocked, Blocked},
        {"output just fits", true, 100, ITEM_NONE, false, 0, false, 1000, true, Running, Running},
        {"output other", true, 100, ITEM_NONE, false, -1000, true, 1000, true, Blocked, Blocked},
    };
    for (const Kind& k : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(k.block)) + " " + c.name);
            World w;
            ContainerStore cs;
            w.setBlock(gen.x, gen.y, gen.z, BlockId::CombustionChamber);
            w.setBlock(machine.x, machine.y, machine.z, k.block);
            if (c.wired)
                w.setBlock(wire.x, wire.y, wire.z, BlockId::Wire);
            if (c.oil)
                for (int y = 50; y <= 52; ++y)
                    w.setBlock(machine.x, y, machine.z, BlockId::OilBlock);
            ContainerStore::Slots& g = cs.at(gen);
            PowerGrid::setElen(g, c.sourceElen);
            ContainerStore::Slots& m = cs.at(machine);
            const ItemId in = c.in != ITEM_NONE ? c.in : k.in;
            if (!c.noInput && in != ITEM_NONE)
                m[0] = stackOf(in, 3);
            ItemId product = oil;
            int made = 1;
            if (k.block == BlockId::Refinery) {
                product = PoweredMachines::refineryResult(oil);
                made = PoweredMachines::refineryResultCount(oil);
            } else if (k.block != BlockId::OilDerrick) {
                product = MachineRecipeBook::smelt(ore);
                made = MachineRecipeBook::smeltCount(ore);
            }
            if (c.outDelta != -1000)
                m[2] = stackOf(product, ItemRegistry::get(product).maxStack - made + c.outDelta);
            if (c.otherOut)
                m[2] = stackOf(dirt, 1);
            m[5] = stackOf(MachineSlots::kStateMarker, 7);
            const int elen = c.elen == -1 ? k.perTick : c.elen == -2 ? k.perTick - 1 : c.elen;
            PowerGrid::setElen(m, elen);
            const uint8_t state = k.block == BlockId::OilDerrick ? c.derrickState : c.state;
            expectScannedRig(TechScan::scan(w, cs, gen, machine), c.wired, c.sourceElen, state, elen, k.cycle);
        }
    expectScanBoxEdges();
    expectBoreReach();
    expectNodeColours();
}

std::vector<bool> idSet(int size, std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<bool> on(static_cast<size_t>(size), false);
    for (const auto& [lo, hi] : ranges)
        for (int i = lo; i <= hi; ++i)
            on[static_cast<size_t>(i)] = true;
    return on;
}

// Which blocks are wires, sources, consumers and elen stores, which count as
// technology, and which items do: the tech blocks' own items and the listed
// tech items, never a retired one.
TEST(JadeRecipeRuns, TechItemsBlocksAndPowerRoles)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const int n = kBlockCount;
    // The Jade machines that store elen: every machine but 270, 273 and 276.
    const auto jadeStores = {std::pair{263, 269}, {271, 272}, {274, 274}, {277, 288}, {301, 305}, {307, 307},
                             {309, 309}};
    struct Role {
        const char* name;
        std::function<bool(BlockId)> is;
        std::vector<bool> want;
    };
    std::vector<bool> elen = idSet(n, {{131, 131}, {200, 200}, {227, 229}});
    for (const auto& [lo, hi] : jadeStores)
        for (int i = lo; i <= hi; ++i)
            elen[static_cast<size_t>(i)] = true;
    std::vector<bool> tech = elen;
    tech[64] = tech[226] = tech[275] = true;
    const Role roles[] = {
        {"wire", [](BlockId b) { return PowerGrid::isWire(b); }, idSet(n, {{226, 226}, {275, 275}})},
        {"source", [](BlockId b) { return PowerGrid::isSource(b); },
         idSet(n, {{131, 131}, {200, 200}, {266, 266}, {269, 269}, {280, 280}, {283, 283}, {287, 287}, {305, 305}})},
        {"consumer", [](BlockId b) { return PowerGrid::isConsumer(b); },
         idSet(n, {{227, 229}, {263, 268}, {271, 272}, {274, 274}, {277, 279}, {281, 286}, {288, 288}, {301, 305},
                   {307, 307}, {309, 309}})},
        {"stores elen", [](BlockId b) { return PowerGrid::storesElen(b); }, elen},
        {"tech block", [](BlockId b) { return TechScan::isTechBlock(b); }, tech},
    };
    for (const Role& r : roles)
        for (int b = 0; b < n; ++b)
            EXPECT_EQ(r.is(static_cast<BlockId>(b)), r.want[static_cast<size_t>(b)]) << r.name << " block " << b;

    const int items = ItemRegistry::count();
    const std::vector<bool> listed = idSet(items, {{580, 580}, {591, 591}, {718, 718}, {779, 883}, {927, 929}});
    int techItems = 0;
    for (int i = -2; i <= items + 1; ++i) {
        bool want = false;
        if (i >= 0 && i < items && ItemRegistry::get(static_cast<ItemId>(i)).maxStack > 0)
            want = (i < n && tech[static_cast<size_t>(i)]) || listed[static_cast<size_t>(i)];
        EXPECT_EQ(TechScan::isTechItem(i), want) << "item " << i;
        techItems += want ? 1 : 0;
    }
    EXPECT_FALSE(TechScan::isTechItem(ITEM_NONE));
    EXPECT_FALSE(TechScan::isTechItem(items::IronPickaxe));
    for (const ItemId i : {itemOfBlock(BlockId::Wire), itemOfBlock(BlockId::OilDerrick),
                           itemOfBlock(BlockId::CombustionChamber), items::RoseFlint, items::OreGadget, items::Rubber,
                           items::RainbowStone, items::RainbowHeart, items::CreativeBattery})
        EXPECT_TRUE(TechScan::isTechItem(i)) << "item " << i;
    EXPECT_GT(techItems, 100) << "the registry is loaded";
}

// The vault items a hub member takes and the slot the first of them lands in
// (-1: none); the items named by the acceptance table, the rest by their rule.
struct MemberFeed {
    int type;
    std::vector<const char*> names;
    std::vector<std::pair<int, int>> ids; // runs of item ids
    std::function<bool(ItemId)> rule;
    int slot;
    std::vector<int> collects; // the product slots emptied into the vault
};

std::vector<MemberFeed> memberFeeds()
{
    const std::vector<int> none, twelve{12};
    const auto smelts = [](ItemId i) { return MachineRecipeBook::smelt(i) != ITEM_NONE; };
    return {
        {200, {}, {}, [](ItemId i) { return Crafting::isFuel(i); }, 1, twelve},
        {227, {}, {}, nullptr, -1, {2}},
        {228, {"oil_block"}, {}, nullptr, 0, {2}},
        {229, {}, {}, smelts, 0, {2}},
        {263, {"oil_block", "lavender_marble", "sakura_log", "berry"}, {}, nullptr, 0, twelve},
        {264, {"rubber_log"}, {}, nullptr, 0, twelve},
        {265, {"rubber"}, {}, nullptr, 0, twelve},
        {266, {}, {}, nullptr, -1, none},
        {267, {"silicon_chunk", "machine_frame"}, {}, nullptr, 0, twelve},
        {268, {}, {}, nullptr, -1, twelve},
        {269, {"oil_block"}, {}, nullptr, 0, none},
        {270, {}, {}, nullptr, -1, none},
        {271, {"berry_seeds", "golden_apple_seeds"}, {}, nullptr, 0, {12, 13, 14, 15}},
        {272, {"jade_crystal"}, {}, nullptr, 0, twelve},
        {273, {}, {}, nullptr, -1, none},
        {274, {"silicon_crystal"}, {{839, 854}}, nullptr, 0, twelve},
        {277, {}, {}, smelts, 0, twelve},
        {278, {"silicon_chunk"}, {}, nullptr, 0, twelve},
        {279, {"electric_ingot"}, {}, nullptr, 0, twelve},
        {280, {"oil_block"}, {}, nullptr, 0, none},
        {281, {"glass", "electric_ingot", "silicon_chip", "multiblock_machine_frame", "kinetic_ingot"}, {{247, 256}},
         nullptr, 0, twelve},
        {282, {}, {}, nullptr, -1, twelve},
        {283, {}, {}, nullptr, -1, none},
        {284, {"yarn_block", "static_hairball"}, {}, nullptr, 0, twelve},
        {285, {}, {}, [](ItemId i) { return ItemRegistry::get(i).tool == ToolType::Pickaxe; }, 0, twelve},
        {286, {"oil_block", "kinetic_ingot"}, {}, nullptr, 0, twelve},
        {287, {"superfuel"}, {}, nullptr, 0, none},
        {288, {}, {{927, 927}, {809, 818}}, nullptr, 0, none},
        {301, {"item_transfer_wire", "kinetic_machine_frame"}, {}, nullptr, 0, twelve},
        {302, {"kinetic_machine_frame"}, {}, nullptr, 0, twelve},
        {303, {"electric_ingot", "kinetic_ingot", "neodymium_ingot", "jorv_ingot", "coal", "iron_ingot"}, {}, nullptr,
         0, twelve},
        {304, {"block_of_potentiality", "item_transfer_wire"}, {}, nullptr, 0, twelve},
        {305, {}, {}, nullptr, -1, none},
        {307, {}, {{829, 838}}, nullptr, 0, twelve},
        {309, {}, {{247, 256}}, nullptr, 0, twelve},
    };
}

// Every hub member offered every item from the vault: the input slot each one
// lands in; then a stack in each of its slots, and which of them the hub
// collects. The hub itself is never a member.
TEST(JadeRecipeRuns, EveryHubMemberFedEveryItemAndCollected)
{
    BlockRegistry::init();
    Crafting::init();
    const glm::ivec3 hub{0, 64, 0}, member{2, 64, 0};
    std::vector<MemberFeed> feeds = memberFeeds();
    feeds.push_back({276, {}, {}, nullptr, -1, {}});
    for (const MemberFeed& f : feeds) {
        const auto type = static_cast<BlockId>(f.type);
        SCOPED_TRACE("member " + std::to_string(f.type));
        std::vector<bool> takes(static_cast<size_t>(ItemRegistry::count()), false);
        for (const char* name : f.names) {
            const ItemId id = ItemRegistry::byName(name);
            ASSERT_NE(id, ITEM_NONE) << name;
            takes[id] = true;
        }
        for (const auto& [lo, hi] : f.ids)
            for (int i = lo; i <= hi; ++i)
                takes[static_cast<size_t>(i)] = true;
        World w;
        ContainerStore cs;
        AutomationVaultStore vaults;
        w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
        w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
        w.setBlock(member.x, member.y, member.z, type);
        cs.at(hub);
        cs.at(member);
        const auto moveNow = [&] {
            MachineSlots::setState(cs.at(hub)[JadeMachines::kProgressSlot], 19);
            return JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub));
        };
        const bool isMember = f.type != 276;
        int fedItems = 0;
        for (int item = 1; item < ItemRegistry::count(); ++item) {
            if (ItemRegistry::get(static_cast<ItemId>(item)).maxStack <= 0)
                continue;
            vaults.add(hub, static_cast<uint16_t>(item), 3);
            moveNow();
            int slot = -1;
            JadeMachines::Slots& s = cs.at(member);
            for (int i = 0; i < 12; ++i)
                if (s[static_cast<size_t>(i)].id == item && s[static_cast<size_t>(i)].count > 0) {
                    slot = i;
                    s[static_cast<size_t>(i)] = ItemStack();
                }
            vaults.remove(hub, static_cast<uint16_t>(item), 3);
            const bool want = isMember && (takes[static_cast<size_t>(item)] ||
                                           (f.rule && f.rule(static_cast<ItemId>(item))));
            EXPECT_EQ(slot, want ? f.slot : -1)
                << "item " << item << " " << ItemRegistry::get(static_cast<ItemId>(item)).name;
            fedItems += slot >= 0 ? 1 : 0;
        }
        if (f.slot >= 0) {
            EXPECT_GT(fedItems, 0);
        }
        // A stack in each of slots 0-19; the hub takes exactly the member's product slots.
        JadeMachines::Slots& s = cs.at(member);
        const ItemId pebble = itemOfBlock(BlockId::Cobblestone);
        for (size_t i = 0; i < 20; ++i)
            s[i] = stackOf(pebble, static_cast<int>(i) + 1);
        moveNow();
        int64_t collected = 0;
        for (const int i : f.collects)
            collected += i + 1;
        // A member that takes pebbles gets the collected ones back on its first input stack.
        const bool refed = f.slot >= 0 && (takes[pebble] || (f.rule && f.rule(pebble)));
        for (int i = 0; i < 20; ++i) {
            const bool taken = std::find(f.collects.begin(), f.collects.end(), i) != f.collects.end();
            const int64_t back = refed && i == f.slot ? collected : 0;
            EXPECT_EQ(cs.at(member)[static_cast<size_t>(i)].count, taken ? 0 : i + 1 + back) << "slot " << i;
        }
        EXPECT_EQ(vaults.count(hub, pebble), refed ? 0 : collected) << "pebbles in the vault";
        // Stone, a chest and the wire's open sides never join the network.
        w.setBlock(1, 65, 0, BlockId::Stone);
        w.setBlock(1, 63, 0, BlockId::Chest);
        const std::vector<glm::ivec3> members = JadeMachines::scanAutomationNetwork(w, hub);
        EXPECT_EQ(members, isMember ? std::vector<glm::ivec3>{member} : std::vector<glm::ivec3>{});
        EXPECT_EQ(cs.at(hub)[JadeMachines::kBatteryModeSlot].count, isMember ? 1 : 0) << "members shown";
        JadeMachines::forgetWorld(w);
    }
}

std::string vaultText(const AutomationVaultStore& v, const glm::ivec3& hub)
{
    std::string t = "[" + std::to_string(hub.x) + "]";
    for (const AutomationVaultStore::Entry& e : v.entries(hub))
        t += " " + std::to_string(e.item) + "x" + std::to_string(e.count);
    t += " |";
    for (const AutomationVaultStore::MachineControl& c : v.controls(hub))
        t += " " + std::to_string(c.machine.x) + "," + std::to_string(c.machine.y) + "," + std::to_string(c.machine.z) +
             " '" + c.name + "' r" + std::to_string(c.recipe) + " a" + std::to_string(c.amount) + " c" +
             std::to_string(c.completed) + (c.configured ? " cfg" : "") + (c.active ? " on" : "") +
             (c.repeating ? " rep" : "");
    return t;
}

// The vault's entries as "id x count", a run of ids written "lo-hi:count=id"
// standing for each id with its own id as count.
std::string entriesText(const std::vector<AutomationVaultStore::Entry>& entries)
{
    std::string t;
    for (const AutomationVaultStore::Entry& e : entries)
        t += " " + std::to_string(e.item) + "x" + std::to_string(e.count);
    return t;
}

std::string ownCounts(int lo, int hi)
{
    std::string t;
    for (int i = lo; i <= hi; ++i)
        t += " " + std::to_string(i) + "x" + std::to_string(i);
    return t;
}

// The shown page of a hub: 43 kinds and what the first sync takes in make
// three pages of 20; edits between syncs reach the vault.
void expectShownPages(AutomationVaultStore& v, const glm::ivec3& b)
{
    std::vector<AutomationVaultStore::Entry> stock;
    for (uint16_t id = 1; id <= 43; ++id)
        stock.push_back({id, id == 7 ? int64_t{100000} : int64_t{id}});
    stock.push_back({ITEM_NONE, 4});
    stock.push_back({50, 0});
    v.setEntries(b, stock);
    EXPECT_TRUE(v.controls(b).empty()) << "new entries drop the controls";
    std::array<ItemStack, 27> slots{};
    slots[0] = stackOf(items::Rubber, 2); // on the page before the first sync: goes in
    slots[3] = stackOf(items::AnimalCage, 1);
    slots[3].caged.type = 1; // a caged animal never goes in
    const auto page = [&](const char* what, int want, int wantShown, const std::string& wantEntries) {
        SCOPED_TRACE(what);
        int shown = -1, count = -1;
        v.syncVisiblePage(b, slots, want, shown, count);
        const std::vector<AutomationVaultStore::Entry> e = v.entries(b);
        EXPECT_EQ(entriesText(e), wantEntries);
        EXPECT_EQ(count, static_cast<int>((e.size() + 19) / 20));
        EXPECT_EQ(shown, wantShown);
        // Each slot shows the page's next kind, at most one full stack of it.
        for (size_t i = 0; i < 20; ++i) {
            const size_t at = static_cast<size_t>(wantShown) * 20 + i;
            const ItemId id = at < e.size() ? e[at].item : ITEM_NONE;
            const int64_t n = at < e.size() ? std::min<int64_t>(e[at].count, ItemRegistry::get(id).maxStack) : 0;
            EXPECT_EQ(slots[i].id, id) << "slot " << i;
            EXPECT_EQ(slots[i].count, n) << "slot " << i;
        }
    };
    const std::string high = ownCounts(8, 41) + " 43x43";
    page("first", 0, 0, ownCounts(1, 6) + " 7x100000" + ownCounts(8, 43) + " 591x2");
    slots[1].count += 5;
    slots[2].count -= 1;
    slots[4] = ItemStack();
    slots[5] = stackOf(items::Diamond, 3);
    page("edited", 1, 1, " 1x1 2x7 3x2 4x4 7x100000" + ownCounts(8, 43) + " 453x3 591x2");
    slots[19].count = 0;
    page("emptied last, asked past the end", 9, 2, " 1x1 2x7 3x2 4x4 7x100000" + high + " 453x3 591x2");
    page("asked below the first", -4, 0, " 1x1 2x7 3x2 4x4 7x100000" + high + " 453x3 591x2");
    std::array<ItemStack, 27> adopted{};
    adopted[0] = stackOf(2, 9);
    v.adoptShownPage(b, adopted);
    slots = adopted;
    slots[0].count = 4;
    page("after adopting, only the change from the adopted page counts", 0, 0,
         " 1x1 2x2 3x2 4x4 7x100000" + high + " 453x3 591x2");
    v.adoptShownPage({77, 0, 0}, adopted);
    EXPECT_EQ(entriesText(v.entries(b)), " 1x1 2x2 3x2 4x4 7x100000" + high + " 453x3 591x2");
    EXPECT_TRUE(v.entries({77, 0, 0}).empty());
}

// A script of vault and order steps over two hubs sharing machines, each
// step's state worked by hand: counts at their limits, orders moving between
// hubs with their names, orders counted to their end, and the shown page
// edited and paged.
TEST(JadeRecipeRuns, VaultScriptOverTwoHubs)
{
    BlockRegistry::init();
    AutomationVaultStore v;
    const glm::ivec3 a{1, 64, 0}, b{2, 64, 0}, m1{5, 64, 0}, m2{4, 65, 0}, m3{6, 63, 9};
    const auto state = [&](const char* what, const std::string& wantA, const std::string& wantB) {
        EXPECT_EQ(vaultText(v, a), "[1]" + wantA) << what;
        EXPECT_EQ(vaultText(v, b), "[2]" + wantB) << what;
    };
    const std::string top = " 453x" + std::to_string(INT64_MAX);
    EXPECT_EQ(v.add(a, ITEM_NONE, 5), 0);
    EXPECT_EQ(v.add(a, items::Rubber, 0), 0);
    state("add none and zero", " |", " |");
    EXPECT_EQ(v.add(a, items::Rubber, 4), 4);
    EXPECT_EQ(v.add(a, items::Diamond, INT64_MAX - 1), INT64_MAX - 1);
    EXPECT_EQ(v.add(a, items::Diamond, 5), 1) << "only up to the limit";
    state("added to the limit", top + " 591x4 |", " |");
    EXPECT_EQ(v.remove(a, items::Rubber, -1), 0);
    EXPECT_EQ(v.remove(b, items::Rubber, 1), 0);
    state("removed nothing", top + " 591x4 |", " |");
    EXPECT_EQ(v.remove(a, items::Rubber, 9), 4);
    EXPECT_EQ(v.remove(a, items::Rubber, 1), 0);
    EXPECT_EQ(v.count(a, items::Rubber), 0);
    state("removed more than held", top + " |", " |");

    v.setOrder(a, m1, -3, 0, false);
    state("order m1 on a clamped low", top + " | 5,64,0 '' r0 a1 c0 cfg on", " |");
    v.renameMachine(a, m1, "WEST PRESS");
    v.setOrder(b, m1, 300, 2000000, true);
    state("order m1 on b carries the name", top + " |", " | 5,64,0 'WEST PRESS' r254 a1000000 c0 cfg on rep");
    v.renameMachine(b, m2, std::string(40, 'Q'));
    state("rename m2 on b cut to 30", top + " |",
          " | 5,64,0 'WEST PRESS' r254 a1000000 c0 cfg on rep 4,65,0 '" + std::string(30, 'Q') + "' r0 a1 c0");
    v.renameMachine(a, m2, "EAST");
    state("rename m2 on a takes it from b", top + " | 4,65,0 'EAST' r0 a1 c0",
          " | 5,64,0 'WEST PRESS' r254 a1000000 c0 cfg on rep");
    v.cancelOrder(a, m1);
    const std::string onA = top + " | 5,64,0 '' r0 a1 c0 cfg 4,65,0 'EAST' r0 a1 c0";
    state("cancel m1 on a takes it without its name", onA, " |");

    v.setOrder(b, m3, 1, 2, false);
    v.recordProduced(m3);
    state("one of two made", onA, " | 6,63,9 '' r1 a2 c1 cfg on");
    v.recordProduced(m3);
    state("two of two made ends it", onA, " | 6,63,9 '' r1 a2 c2 cfg");
    v.recordProduced(m3);
    v.recordProduced(m1);
    v.recordProduced({9, 9, 9});
    state("ended, paused and unknown count nothing", onA, " | 6,63,9 '' r1 a2 c2 cfg");
    v.setOrder(b, m3, 1, 1, true);
    state("a new order starts from none made", onA, " | 6,63,9 '' r1 a1 c0 cfg on rep");
    v.recordProduced(m3);
    v.recordProduced(m3);
    state("a repeating order runs past its amount", onA, " | 6,63,9 '' r1 a1 c2 cfg on rep");

    glm::ivec3 owner{0};
    const AutomationVaultStore::MachineControl* c = v.controlForMachine(m1, &owner);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(owner, a);
    v.setControls(b, {{m2, std::string(35, 'Z'), 3, 4, 1, true, true, false}, {m1, "ONE", 0, 1, 0, true, false, false}});
    state("set controls of b, listed by y then x", onA,
          " | 5,64,0 'ONE' r0 a1 c0 cfg 4,65,0 '" + std::string(30, 'Z') + "' r3 a4 c1 cfg on");
    c = v.controlForMachine(m1, &owner);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(owner, a) << "of two hubs holding m1, the smaller key";

    expectShownPages(v, b);
    EXPECT_EQ(vaultText(v, a), "[1]" + onA) << "paging b leaves a alone";
}

// Each item in a combustion chamber's fuel slot: a fuel of burn time N is
// taken one at a time and burns N ticks at 15 elen a tick; nothing else is.
TEST(JadeRecipeRuns, EveryItemInACombustionChamber)
{
    BlockRegistry::init();
    Crafting::init();
    const std::pair<const char*, int> fuels[] = {
        {"block_of_coal", 16000}, {"block_of_charcoal", 16000}, {"methane_canister", 2400}, {"coal", 800},
        {"charcoal", 800},        {"biomass", 800},             {"planks", 300},            {"oak_log", 300},
        {"birch_log", 300},       {"spruce_log", 300},          {"bamboo", 300},            {"jungle_log", 300},
        {"palm_log", 300},        {"rubber_log", 300},          {"sakura_log", 300},        {"sakura_planks", 300},
        {"goldwood_log", 300},    {"goldwood_planks", 300},     {"stick", 100}};
    std::map<int, int> burnOf;
    for (const auto& [name, ticks] : fuels) {
        const ItemId id = ItemRegistry::byName(name);
        ASSERT_NE(id, ITEM_NONE) << name;
        burnOf[id] = ticks;
    }
    // "rubber_log" names the older block's item (96); the newer block's item is a retired one.
    ASSERT_EQ(burnOf.size(), 19u);
    for (int item = 0; item < ItemRegistry::count(); ++item) {
        std::array<ItemStack, 27> s{};
        s[1] = stackOf(static_cast<ItemId>(item), 2);
        const auto fuel = burnOf.find(item);
        const int burn = fuel == burnOf.end() ? 0 : fuel->second;
        SCOPED_TRACE(std::string(ItemRegistry::get(static_cast<ItemId>(item)).name) + " (" + std::to_string(item) + ")");
        EXPECT_EQ(CombustionChamber::tick(s), burn > 0);
        EXPECT_EQ(CombustionChamber::tick(s), burn > 0);
        EXPECT_EQ(s[1].count, burn > 0 ? 1 : 2);
        EXPECT_EQ(CombustionChamber::burnTicksRemaining(s), burn > 0 ? burn - 2 : 0);
        EXPECT_EQ(CombustionChamber::maxBurnTicks(s), burn);
        EXPECT_EQ(CombustionChamber::elen(s), burn > 0 ? 30 : 0);
    }
    // Two coals burn 1,600 ticks: the second is taken as the first runs out,
    // and the burn ends on its last tick.
    std::array<ItemStack, 27> s{};
    s[1] = stackOf(items::Coal, 2);
    for (int t = 1; t <= 1700; ++t) {
        const bool on = CombustionChamber::tick(s);
        if (t > 1598 || t < 3 || (t > 798 && t < 803)) {
            SCOPED_TRACE("tick " + std::to_string(t));
            EXPECT_EQ(on, t <= 1600);
            EXPECT_EQ(s[1].count, t <= 800 ? 1 : 0);
            EXPECT_EQ(CombustionChamber::burnTicksRemaining(s), t >= 1600 ? 0 : t <= 800 ? 800 - t : 1600 - t);
            EXPECT_EQ(CombustionChamber::elen(s), 15 * std::min(t, 1600));
        }
    }
}

// The facing a placed machine takes for a viewer looking along each direction:
// 3 or 1 when x leads (by its sign), else 0 or 2 by the sign of z, a tie
// going to z; the axes and the exact diagonals included.
TEST(JadeRecipeRuns, FacingForEveryViewDirection)
{
    const int facing[24] = {0, 0, 0, 0, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0};
    for (int deg = 0; deg < 360; deg += 15) {
        const float a = glm::radians(static_cast<float>(deg));
        glm::vec3 f(std::sin(a), 0.0f, std::cos(a));
        if (deg % 90 == 0)
            f = glm::vec3(deg == 90 ? 1.0f : deg == 270 ? -1.0f : 0.0f, 0.0f, deg == 0 ? 1.0f : deg == 180 ? -1.0f : 0.0f);
        if (deg % 90 == 45)
            f = glm::vec3(deg < 180 ? 1.0f : -1.0f, 0.0f, deg == 45 || deg == 315 ? 1.0f : -1.0f);
        EXPECT_EQ(JadeMachines::facingForView(f), facing[deg / 15]) << deg << " degrees";
    }
    EXPECT_EQ(JadeMachines::facingForView({0.0f, 1.0f, 0.0f}), 0) << "straight up";
    EXPECT_EQ(JadeMachines::facingForView({-0.0f, -1.0f, -0.0f}), 0) << "straight down, signed zeros";
}

// What each command kind writes into the hub's slots 25 and 26: the recipe
// kept to 0-254 and the amount to 1-1,000,000; only a rename carries a name.
void expectCommandCarriers()
{
    struct Command {
        int kind, recipe, amount;
        bool repeat;
        const char* name;
        uint8_t wantRecipe;
        float wantAmount;
    };
    const Command commands[] = {
        {1, 300, 0, true, "", 254, 1.0f},        {2, -5, 2000000, false, "", 0, 1000000.0f},
        {3, 7, 5, false, "NAME", 7, 5.0f},       {4, 254, 1000000, true, "", 254, 1000000.0f},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ItemStack stacks[27];
        JadeMachines::queueHubCommand(stacks, static_cast<JadeMachines::HubCommandType>(c.kind), 2, 64, -3, c.recipe,
                                      c.amount, c.repeat, c.name);
        const CagedAnimalData& d = stacks[25].caged;
        EXPECT_EQ(stacks[25].id, items::AnimalCage);
        EXPECT_EQ(stacks[25].count, 1);
        EXPECT_EQ(d.type, c.kind);
        EXPECT_EQ(d.flags, c.repeat ? 1 : 0);
        EXPECT_EQ(d.variant, c.wantRecipe);
        EXPECT_EQ(d.familyGeneration, 0);
        EXPECT_EQ(d.traitOriginDimension, 0xFF);
        EXPECT_EQ(d.traitOriginBiome, 0xFF);
        EXPECT_EQ(d.health, c.wantAmount);
        EXPECT_EQ(d.age, 0.0f);
        EXPECT_EQ(static_cast<int32_t>(d.familyId), 2);
        EXPECT_EQ(static_cast<int32_t>(d.parentFamilyA), 64);
        EXPECT_EQ(static_cast<int32_t>(d.parentFamilyB), -3);
        if (c.kind == 3) {
            const CagedAnimalData& n = stacks[26].caged;
            EXPECT_EQ(stacks[26].id, items::AnimalCage);
            EXPECT_EQ(n.type, 253);
            EXPECT_EQ(std::string({static_cast<char>(n.flags), static_cast<char>(n.variant),
                                   static_cast<char>(n.familyGeneration), static_cast<char>(n.traitOriginDimension)}),
                      "NAME");
            EXPECT_EQ(n.traitOriginBiome, 0) << "the name ends";
        } else {
            EXPECT_EQ(stacks[26].id, ITEM_NONE) << "no name carrier";
        }
    }
}

// Commands for a member are carried out on the next call, mirrored into the
// machine's slots 23 (name) and 24 (order: bit 0 active, bit 2 claimed).
void expectAppliedCommands(const World& w, ContainerStore& cs, AutomationVaultStore& vaults, const glm::ivec3& hub,
                           const glm::ivec3& chips)
{
    struct Applied {
        JadeMachines::HubCommandType type;
        int recipe, amount;
        const char* name;
        bool active;
        uint8_t mirrorFlags;
        int amountAfter;
    };
    const Applied applied[] = {
        {JadeMachines::HubCommandType::SetOrder, 0, 3, "", true, 5, 3},
        {JadeMachines::HubCommandType::Rename, 0, 1, "PRESS", true, 5, 3},
        {JadeMachines::HubCommandType::CancelOrder, 0, 1, "", false, 4, 3},
    };
    for (const Applied& c : applied) {
        SCOPED_TRACE("command " + std::to_string(static_cast<int>(c.type)));
        MachineSlots::setState(cs.at(chips)[JadeMachines::kProgressSlot], 9);
        JadeMachines::queueHubCommand(cs.at(hub).data(), c.type, chips.x, chips.y, chips.z, c.recipe, c.amount, false,
                                      c.name);
        EXPECT_TRUE(JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub)));
        EXPECT_EQ(cs.at(hub)[25].id, ITEM_NONE);
        EXPECT_EQ(cs.at(hub)[26].id, ITEM_NONE);
        const JadeMachines::MachineOrder o = JadeMachines::machineOrder(vaults, hub, chips);
        EXPECT_TRUE(o.configured);
        EXPECT_EQ(o.active, c.active);
        EXPECT_EQ(o.amount, c.amountAfter);
        const ItemStack& mirror = cs.at(chips)[JadeMachines::kOutputLimitSlot];
        if (c.type != JadeMachines::HubCommandType::Rename) {
            EXPECT_EQ(mirror.caged.type, 254);
            EXPECT_EQ(mirror.caged.flags, c.mirrorFlags);
            EXPECT_EQ(static_cast<int>(mirror.caged.familyId), c.amountAfter);
        }
        // Only a cancel drops the cycle's progress.
        EXPECT_EQ(cs.at(chips)[JadeMachines::kProgressSlot].count,
                  c.type == JadeMachines::HubCommandType::CancelOrder ? 0 : 9);
    }
    const AutomationVaultStore::MachineControl* named = vaults.control(hub, chips);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "PRESS");
    EXPECT_EQ(cs.at(chips)[JadeMachines::kBatteryModeSlot].caged.type, 253) << "the name mirror";
    EXPECT_EQ(cs.at(chips)[JadeMachines::kBatteryModeSlot].caged.flags, 'P');
}

// The hub's command slots for each command kind, an unknown kind left alone,
// a command for a machine off the network dropped, the twenty-tick cycle and
// its changed flag, and the vaults holding controls.
TEST(JadeRecipeRuns, HubCommandsAndTheMovingCycle)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub{0, 64, 0}, chips{2, 64, 0};
    w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    w.setBlock(chips.x, chips.y, chips.z, BlockId::ChipManufacturer);
    cs.at(hub);
    cs.at(chips);
    expectCommandCarriers();
    // An unknown kind stays queued and changes nothing.
    JadeMachines::queueHubCommand(cs.at(hub).data(), static_cast<JadeMachines::HubCommandType>(4), 2, 64, 0, 0, 1,
                                  false, "");
    EXPECT_FALSE(JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub))) << "unknown kind";
    EXPECT_EQ(cs.at(hub)[25].id, items::AnimalCage) << "unknown kind kept";
    EXPECT_FALSE(JadeMachines::machineOrder(vaults, hub, chips).configured);
    cs.at(hub)[25] = ItemStack();
    // An order for a machine off the network is dropped with its slots emptied.
    JadeMachines::queueHubCommand(cs.at(hub).data(), JadeMachines::HubCommandType::SetOrder, 9, 64, 9, 0, 1, false,
                                  "");
    EXPECT_FALSE(JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub))) << "not a member";
    EXPECT_EQ(cs.at(hub)[25].id, ITEM_NONE);
    EXPECT_EQ(vaults.control(hub, {9, 64, 9}), nullptr);
    // Work happens on every twentieth call: the count before it reaches 19.
    vaults.add(hub, items::SiliconChunk, 3);
    for (int t = 3; t <= 42; ++t) {
        SCOPED_TRACE("call " + std::to_string(t));
        const bool changed = JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub));
        EXPECT_EQ(changed, t == 20) << "the chips are fed once";
        EXPECT_EQ(cs.at(chips)[0].count, t < 20 ? 0 : 3);
        EXPECT_EQ(cs.at(hub)[JadeMachines::kProgressSlot].count, t % 20);
    }
    EXPECT_EQ(vaults.count(hub, items::SiliconChunk), 0);
    expectAppliedCommands(w, cs, vaults, hub, chips);
    vaults.setOrder(hub, chips, 0, 1, false);
    vaults.setOrder({9, 64, 9}, {8, 64, 8}, 0, 1, false);
    vaults.add({5, 64, 5}, items::Rubber, 1);
    std::vector<std::pair<int, size_t>> owners;
    vaults.forEachControls([&](const glm::ivec3& h, const std::vector<AutomationVaultStore::MachineControl>& c) {
        owners.push_back({h.x, c.size()});
    });
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::pair<int, size_t>>{{0, 1}, {9, 1}}))
        << "a vault of items only holds no controls";
    JadeMachines::forgetWorld(w);
}

} // namespace
} // namespace tevak2
