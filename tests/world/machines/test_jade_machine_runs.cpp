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

// Every processor's every listed recipe, loaded with exactly its inputs and
// run with a full store of elen; then each input one short, and the same row
// asked for by a hub order.
TEST(JadeRecipeRuns, EveryCatalogueRowFromItsInputsAndOneShort)
{
    BlockRegistry::init();
    Crafting::init();
    std::string text;
    int rows = 0;
    for (int v = 263; v <= 309; ++v) {
        const auto type = static_cast<BlockId>(v);
        if (!JadeMachines::isProcessor(type))
            continue;
        const std::vector<Summary>& catalog = JadeMachines::recipeCatalog(type);
        text += std::to_string(v) + " " + JadeMachines::title(type) + " ticks " +
                std::to_string(JadeMachines::recipeTicks(type)) + " elen/t " +
                std::to_string(JadeMachines::recipeElenPerTick(type)) + " rows " + std::to_string(catalog.size()) +
                "\n";
        const int limit = std::min(JadeMachines::recipeTicks(type) * 2 + 4, 1300);
        for (size_t r = 0; r < catalog.size(); ++r) {
            ++rows;
            const Summary& row = catalog[r];
            {
                World w;
                groundFor(w, type);
                ContainerStore cs;
                JadeMachines::Slots s = loaded(type, row, -1);
                const MachineRun run = runUntilProduced(w, cs, type, s, nullptr, limit);
                text += "  row " + std::to_string(r) + " made at " + std::to_string(run.ticks) + " running " +
                        std::to_string(run.running) + " used " + std::to_string(run.used) + " progress " +
                        std::to_string(s[JadeMachines::kProgressSlot].count) + " | in" + stacks(s, 0, 9) + " | out" +
                        stacks(s, JadeMachines::kOutputFirst, JadeMachines::kOutputLast) + "\n";
            }
            std::string shortText;
            for (size_t i = 0; i < row.inputs.size(); ++i) {
                World w;
                groundFor(w, type);
                ContainerStore cs;
                JadeMachines::Slots s = loaded(type, row, static_cast<int>(i));
                const MachineRun run = runUntilProduced(w, cs, type, s, nullptr, limit);
                shortText += " " + std::to_string(run.ticks) + stacks(s, JadeMachines::kOutputFirst,
                                                                      JadeMachines::kOutputLast);
            }
            if (!shortText.empty())
                text += "    short:" + shortText + "\n";
            {
                World w;
                groundFor(w, type);
                ContainerStore cs;
                AutomationVaultStore vaults;
                vaults.setOrder(kHub, kAt, static_cast<int>(r), 2, false);
                JadeMachines::Slots s = loaded(type, row, -1);
                const MachineRun run = runUntilProduced(w, cs, type, s, &vaults, limit);
                const AutomationVaultStore::MachineControl* c = vaults.control(kHub, kAt);
                text += "    ordered: made at " + std::to_string(run.ticks) + " completed " +
                        std::to_string(c != nullptr ? c->completed : -1) + " active " +
                        std::to_string(c != nullptr && c->active) + " | out" +
                        stacks(s, JadeMachines::kOutputFirst, JadeMachines::kOutputLast) + "\n";
            }
        }
    }
    EXPECT_GT(rows, 30);
    testsupport::expectMatchesRecord("jade_recipe_runs", text);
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

std::string cellText(const glm::ivec3& o, BlockId b)
{
    return " " + std::to_string(o.x) + "," + std::to_string(o.y) + "," + std::to_string(o.z) + ":" +
           std::to_string(static_cast<int>(b));
}

// Every controller's shape in each facing, built whole: complete only in its
// own facing, found again from each of its blocks, and with each block taken
// away in turn, incomplete and missing exactly that block.
TEST(JadeRecipeRuns, EveryMultiblockShapeInEveryFacingBuiltAndBroken)
{
    BlockRegistry::init();
    std::string text;
    const glm::ivec3 at{20, 70, -20};
    for (int v = 263; v <= 309; ++v) {
        const auto type = static_cast<BlockId>(v);
        const std::vector<StructurePreviewCell> facing0 = JadeMachines::structurePreview(type, 0);
        EXPECT_EQ(JadeMachines::isMultiblockController(type), !facing0.empty()) << v;
        if (facing0.empty()) {
            World w;
            EXPECT_TRUE(JadeMachines::structureComplete(w, at, type, 0)) << v;
            EXPECT_TRUE(JadeMachines::structureRemaining(w, at, type, 0).empty()) << v;
            continue;
        }
        text += std::to_string(v) + " " + JadeMachines::title(type) + " cells " + std::to_string(facing0.size()) + "\n ";
        if (facing0.size() <= 27)
            for (const StructurePreviewCell& c : facing0)
                text += cellText(c.offset, c.expected);
        text += "\n";
        for (int facing = 0; facing < 6; ++facing) {
            const std::vector<StructurePreviewCell> cells = JadeMachines::structurePreview(type, facing);
            glm::ivec3 lo(1000), hi(-1000);
            uint64_t h = testsupport::kRecordHashStart;
            int solid = 0;
            for (const StructurePreviewCell& c : cells) {
                lo = glm::min(lo, c.offset);
                hi = glm::max(hi, c.offset);
                h = testsupport::recordHashValue(h, static_cast<uint64_t>(c.offset.x + 64), 1);
                h = testsupport::recordHashValue(h, static_cast<uint64_t>(c.offset.y + 64), 1);
                h = testsupport::recordHashValue(h, static_cast<uint64_t>(c.offset.z + 64), 1);
                h = testsupport::recordHashValue(h, static_cast<uint64_t>(c.expected), 2);
                solid += c.expected != BlockId::Air ? 1 : 0;
            }
            World w;
            for (const StructurePreviewCell& c : cells)
                if (c.expected != BlockId::Air)
                    w.setBlock(at.x + c.offset.x, at.y + c.offset.y, at.z + c.offset.z, c.expected);
            std::string completeIn;
            for (int other = 0; other < 4; ++other)
                if (JadeMachines::structureComplete(w, at, type, other))
                    completeIn += std::to_string(other);
            int found = 0, wrong = 0;
            for (const StructurePreviewCell& c : cells) {
                if (c.expected == BlockId::Air)
                    continue;
                glm::ivec3 ctl(0);
                if (JadeMachines::multiblockControllerAt(w, at + c.offset, ctl))
                    (ctl == at ? found : wrong) += 1;
            }
            std::string broken;
            int brokenRight = 0;
            for (const StructurePreviewCell& c : cells) {
                if (c.expected == BlockId::Air || c.expected == type)
                    continue;
                const glm::ivec3 p = at + c.offset;
                w.setBlock(p.x, p.y, p.z, BlockId::Stone);
                const auto left = JadeMachines::structureRemaining(w, at, type, facing);
                glm::ivec3 ctl(0);
                const bool still = JadeMachines::structureComplete(w, at, type, facing) ||
                                   JadeMachines::multiblockControllerAt(w, at, ctl);
                if (!still && left.size() == 1 && left[0].first == c.expected && left[0].second == 1)
                    ++brokenRight;
                else
                    broken += cellText(c.offset, c.expected);
                w.setBlock(p.x, p.y, p.z, c.expected);
            }
            char buf[200];
            std::snprintf(buf, sizeof buf, "  facing %d: %zu cells %d solid box %d,%d,%d..%d,%d,%d hash %016llx", facing,
                          cells.size(), solid, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, static_cast<unsigned long long>(h));
            text += std::string(buf) + " complete in " + completeIn + " found " + std::to_string(found) + " wrong " +
                    std::to_string(wrong) + " each broken " + std::to_string(brokenRight) +
                    (broken.empty() ? "" : " not seen" + broken) + "\n";
        }
        World bare;
        bare.setBlock(at.x, at.y, at.z, type);
        text += "  from nothing:";
        for (const auto& [b, n] : JadeMachines::structureRemaining(bare, at, type, 1))
            text += " " + std::to_string(static_cast<int>(b)) + "x" + std::to_string(n);
        text += "\n";
    }
    // The gadget factory's rear counts on any face of the front, never on an edge.
    World w;
    const glm::ivec3 front{0, 64, 0};
    std::string rear = "gadget rear:";
    for (const glm::ivec3 d : {glm::ivec3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                               {1, 1, 0}, {1, 0, 1}, {2, 0, 0}}) {
        w.setBlock(front.x + d.x, front.y + d.y, front.z + d.z, BlockId::GadgetFactoryRear);
        rear += JadeMachines::gadgetFactoryComplete(w, front) ? " 1" : " 0";
        w.setBlock(front.x + d.x, front.y + d.y, front.z + d.z, BlockId::Air);
    }
    text += rear + "\n";
    testsupport::expectMatchesRecord("jade_multiblock_shapes", text);
}

std::string scanText(const TechScan::ScanResult& r)
{
    std::string t = "sources " + std::to_string(r.sources) + " machines " + std::to_string(r.machines) + " running " +
                    std::to_string(r.running) + " unwired " + std::to_string(r.unwired) + " starved " +
                    std::to_string(r.starved) + " dead " + std::to_string(r.deadWire) + " focus " +
                    std::to_string(r.focus) + " |";
    for (const TechScan::Node& n : r.nodes) {
        const glm::vec4 c = TechScan::nodeColor(n);
        char buf[160];
        std::snprintf(buf, sizeof buf, " %d,%d,%d k%u s%u l%d e%d p%d/%d #%02x%02x%02x%02x", n.pos.x, n.pos.y, n.pos.z,
                      n.kind, n.state, n.live ? 1 : 0, n.elen, n.progress, n.total, int(c.r * 255 + 0.5f),
                      int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f), int(c.a * 255 + 0.5f));
        t += buf;
    }
    return t;
}

// One source, one wire and one machine of each powered kind, in every state
// the scan can tell: each input, each way the output may block, the elen at
// and one under a tick's cost.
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
    };
    const Kind kinds[] = {{BlockId::OilDerrick, ITEM_NONE, 8},
                          {BlockId::Refinery, oil, 6},
                          {BlockId::ElectricSmelter, ore, 4},
                          {BlockId::ElectricFurnace, ore, 4}};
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
    };
    const Case cases[] = {
        {"unwired", false, 100, ITEM_NONE, false, -1000, false, 1000, true},
        {"dead source", true, 0, ITEM_NONE, false, -1000, false, 1000, true},
        {"running", true, 100, ITEM_NONE, false, -1000, false, -1, true},
        {"starved", true, 100, ITEM_NONE, false, -1000, false, -2, true},
        {"no input", true, 100, ITEM_NONE, true, -1000, false, 1000, false},
        {"dirt in", true, 100, dirt, false, -1000, false, 1000, true},
        {"output full", true, 100, ITEM_NONE, false, 1, false, 1000, true},
        {"output just fits", true, 100, ITEM_NONE, false, 0, false, 1000, true},
        {"output other", true, 100, ITEM_NONE, false, -1000, true, 1000, true},
    };
    std::string text;
    for (const Kind& k : kinds)
        for (const Case& c : cases) {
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
            PowerGrid::setElen(m, c.elen == -1 ? k.perTick : c.elen == -2 ? k.perTick - 1 : c.elen);
            text += std::to_string(static_cast<int>(k.block)) + " " + c.name + ": " +
                    scanText(TechScan::scan(w, cs, gen, machine)) + "\n";
        }
    // A wire run with no source, a machine out of reach on each axis, and a focus on a bare wire.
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
        text += "edges: " + scanText(TechScan::scan(w, cs, {0, 64, 0}, {11, 64, 0})) + "\n";
        text += "no focus: " + scanText(TechScan::scan(w, cs, {0, 64, 0}, {INT_MIN, 0, 0})) + "\n";
    }
    // Bores from a derrick: the deepest cell it reads and the world floor.
    for (const int y : {70, 30, 10}) {
        for (const int oilY : {y - 1, y - 64, y - 65, 1, 0}) {
            World w;
            if (oilY >= 0)
                w.setBlock(5, oilY, 5, BlockId::OilBlock);
            w.setBlock(5, oilY - 1, 5, BlockId::OilBlock);
            const TechScan::BoreResult b = TechScan::bore(w, {5, y, 5});
            text += "bore from " + std::to_string(y) + " oil at " + std::to_string(oilY) + ": hit " +
                    std::to_string(b.hit) + " oil " + std::to_string(b.oil.size()) + " shaft " +
                    std::to_string(b.bore.size()) +
                    (b.bore.empty() ? std::string() : " last " + std::to_string(b.bore.back().y)) + "\n";
        }
    }
    std::string kindColours = "colours:";
    for (int kind = 0; kind <= 5; ++kind)
        for (int state = 0; state <= 5; ++state)
            for (bool live : {false, true}) {
                TechScan::Node n;
                n.kind = static_cast<uint8_t>(kind);
                n.state = static_cast<uint8_t>(state);
                n.live = live;
                const glm::vec4 c = TechScan::nodeColor(n);
                char buf[48];
                std::snprintf(buf, sizeof buf, " %d%d%d:%.2f,%.2f,%.2f,%.2f", kind, state, live ? 1 : 0, c.r, c.g,
                              c.b, c.a);
                kindColours += buf;
            }
    text += kindColours + "\n";
    testsupport::expectMatchesRecord("tech_scan_states", text);
}

// Which items and blocks count as technology, as runs of ids.
TEST(JadeRecipeRuns, TechItemsAndBlocksAsRuns)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    const auto runs = [&text](const char* name, int lo, int hi, const std::function<bool(int)>& is) {
        text += name;
        int start = -1;
        for (int i = lo; i <= hi + 1; ++i) {
            const bool on = i <= hi && is(i);
            if (on && start < 0)
                start = i;
            if (!on && start >= 0) {
                text += " " + std::to_string(start) + (i - 1 > start ? "-" + std::to_string(i - 1) : "");
                start = -1;
            }
        }
        text += "\n";
    };
    runs("items", -2, ItemRegistry::count() + 1, [](int i) { return TechScan::isTechItem(i); });
    runs("blocks", 0, kBlockCount - 1, [](int b) { return TechScan::isTechBlock(static_cast<BlockId>(b)); });
    runs("wires", 0, kBlockCount - 1, [](int b) { return PowerGrid::isWire(static_cast<BlockId>(b)); });
    runs("sources", 0, kBlockCount - 1, [](int b) { return PowerGrid::isSource(static_cast<BlockId>(b)); });
    runs("consumers", 0, kBlockCount - 1, [](int b) { return PowerGrid::isConsumer(static_cast<BlockId>(b)); });
    runs("elen", 0, kBlockCount - 1, [](int b) { return PowerGrid::storesElen(static_cast<BlockId>(b)); });
    testsupport::expectMatchesRecord("tech_items_and_blocks", text);
}

// Every hub member offered every item from the vault: the input slot each one
// lands in, as runs of item ids; then a stack in each of its slots, and which
// of them the hub collects.
TEST(JadeRecipeRuns, EveryHubMemberFedEveryItemAndCollected)
{
    BlockRegistry::init();
    Crafting::init();
    const glm::ivec3 hub{0, 64, 0}, member{2, 64, 0};
    std::string text;
    for (int v = 0; v < kBlockCount; ++v) {
        const auto type = static_cast<BlockId>(v);
        const bool basic = type == BlockId::CombustionChamber || type == BlockId::OilDerrick ||
                           type == BlockId::Refinery || type == BlockId::ElectricSmelter;
        if (!basic && !JadeMachines::isMachine(type))
            continue;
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
        std::string fed;
        int runStart = -1, runSlot = -1;
        const auto close = [&](int last) {
            if (runStart >= 0 && runSlot >= 0)
                fed += " " + std::to_string(runStart) + (last > runStart ? "-" + std::to_string(last) : "") + ">" +
                       std::to_string(runSlot);
        };
        for (int item = 1; item <= ItemRegistry::count(); ++item) {
            int slot = -1;
            if (item < ItemRegistry::count() && ItemRegistry::get(static_cast<ItemId>(item)).maxStack > 0) {
                vaults.add(hub, static_cast<uint16_t>(item), 3);
                moveNow();
                JadeMachines::Slots& s = cs.at(member);
                for (int i = 0; i < 12; ++i)
                    if (s[static_cast<size_t>(i)].id == item && s[static_cast<size_t>(i)].count > 0) {
                        slot = i;
                        s[static_cast<size_t>(i)] = ItemStack();
                    }
                vaults.remove(hub, static_cast<uint16_t>(item), 3);
            }
            if (slot != runSlot) {
                close(item - 1);
                runStart = item;
                runSlot = slot;
            }
        }
        std::string collected;
        {
            JadeMachines::Slots& s = cs.at(member);
            const ItemId pebble = itemOfBlock(BlockId::Cobblestone);
            for (size_t i = 0; i < 20; ++i)
                s[i] = stackOf(pebble, static_cast<int>(i) + 1);
            moveNow();
            for (size_t i = 0; i < 20; ++i)
                if (cs.at(member)[i].count == 0)
                    collected += " " + std::to_string(i);
            collected += " vault " + std::to_string(vaults.count(hub, pebble));
        }
        // Stone, a chest and the wire's open sides never join the network.
        w.setBlock(1, 65, 0, BlockId::Stone);
        w.setBlock(1, 63, 0, BlockId::Chest);
        std::string members;
        for (const glm::ivec3& p : JadeMachines::scanAutomationNetwork(w, hub))
            members += " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
        text += std::to_string(v) + " fed" + (fed.empty() ? " -" : fed) + " | collected" + collected + " | shown " +
                std::to_string(cs.at(hub)[JadeMachines::kBatteryModeSlot].count) + " members" + members + "\n";
        JadeMachines::forgetWorld(w);
    }
    testsupport::expectMatchesRecord("jade_hub_members_fed", text);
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

// A script of vault and order steps over two hubs sharing machines, each
// step's state written whole: counts at their limits, orders moving between
// hubs with their names, and the shown page edited and paged.
TEST(JadeRecipeRuns, VaultScriptOverTwoHubs)
{
    BlockRegistry::init();
    AutomationVaultStore v;
    const glm::ivec3 a{1, 64, 0}, b{2, 64, 0}, m1{5, 64, 0}, m2{4, 65, 0}, m3{6, 63, 9};
    std::string text;
    const auto step = [&](const std::string& what, int64_t got = INT64_MIN) {
        text += what + (got != INT64_MIN ? " -> " + std::to_string(got) : std::string()) + "\n  " + vaultText(v, a) +
                "\n  " + vaultText(v, b) + "\n";
    };
    step("add none", v.add(a, ITEM_NONE, 5));
    step("add zero", v.add(a, items::Rubber, 0));
    step("add 4 rubber", v.add(a, items::Rubber, 4));
    step("add near the limit", v.add(a, items::Diamond, INT64_MAX - 1));
    step("add past the limit", v.add(a, items::Diamond, 5));
    step("remove negative", v.remove(a, items::Rubber, -1));
    step("remove from an empty hub", v.remove(b, items::Rubber, 1));
    step("remove more than held", v.remove(a, items::Rubber, 9));
    step("remove unheld", v.remove(a, items::Rubber, 1));
    step("order m1 on a clamped low", (v.setOrder(a, m1, -3, 0, false), 0));
    step("rename m1 on a", (v.renameMachine(a, m1, "WEST PRESS"), 0));
    step("order m1 on b carries the name", (v.setOrder(b, m1, 300, 2000000, true), 0));
    step("rename m2 on b long", (v.renameMachine(b, m2, std::string(40, 'Q')), 0));
    step("rename m2 on a takes it from b", (v.renameMachine(a, m2, "EAST"), 0));
    step("cancel m1 on a", (v.cancelOrder(a, m1), 0));
    step("order m3 on b amount 2", (v.setOrder(b, m3, 1, 2, false), 0));
    step("produced m3", (v.recordProduced(m3), 0));
    step("produced m3 again ends it", (v.recordProduced(m3), 0));
    step("produced m3 once more", (v.recordProduced(m3), 0));
    step("produced m1 while cancelled", (v.recordProduced(m1), 0));
    step("produced unknown", (v.recordProduced({9, 9, 9}), 0));
    step("repeat m3", (v.setOrder(b, m3, 1, 1, true), 0));
    step("produced repeating", (v.recordProduced(m3), v.recordProduced(m3), 0));
    glm::ivec3 owner{0};
    const AutomationVaultStore::MachineControl* c = v.controlForMachine(m1, &owner);
    text += "m1 controlled from " + std::to_string(c != nullptr ? owner.x : -1) + "\n";
    v.setControls(b, {{m2, std::string(35, 'Z'), 3, 4, 1, true, true, false}, {m1, "ONE", 0, 1, 0, true, false, false}});
    step("set controls of b");
    c = v.controlForMachine(m1, &owner);
    text += "m1 controlled from " + std::to_string(c != nullptr ? owner.x : -1) + "\n";

    // The shown page: 43 kinds make three pages of 20.
    std::vector<AutomationVaultStore::Entry> stock;
    for (uint16_t id = 1; id <= 43; ++id)
        stock.push_back({id, id == 7 ? int64_t{100000} : int64_t{id}});
    stock.push_back({ITEM_NONE, 4});
    stock.push_back({50, 0});
    v.setEntries(b, stock);
    std::array<ItemStack, 27> slots{};
    slots[0] = stackOf(items::Rubber, 2); // on the page before the first sync: goes in
    slots[3] = stackOf(items::AnimalCage, 1);
    slots[3].caged.type = 1;
    const auto page = [&](const std::string& what, int want) {
        int shown = -1, count = -1;
        v.syncVisiblePage(b, slots, want, shown, count);
        text += what + " page " + std::to_string(want) + " -> " + std::to_string(shown) + "/" + std::to_string(count) +
                ":";
        for (int i = 0; i < 20; ++i)
            text += " " + std::to_string(slots[static_cast<size_t>(i)].id) + "x" +
                    std::to_string(slots[static_cast<size_t>(i)].count);
        text += "\n  " + vaultText(v, b) + "\n";
    };
    page("first", 0);
    slots[1].count += 5;
    slots[2].count -= 1;
    slots[4] = ItemStack();
    slots[5] = stackOf(items::Diamond, 3);
    page("edited", 1);
    slots[19].count = 0;
    page("emptied last", 9);
    page("clamped low", -4);
    std::array<ItemStack, 27> adopted{};
    adopted[0] = stackOf(2, 9);
    v.adoptShownPage(b, adopted);
    slots = adopted;
    slots[0].count = 4;
    page("after adopting", 0);
    v.adoptShownPage({77, 0, 0}, adopted);
    step("adopted on an unknown hub");
    testsupport::expectMatchesRecord("jade_vault_script", text);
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

// The hub's command slots for each command kind, an unknown kind left alone,
// the twenty-tick cycle and its changed flag, and the vaults holding controls.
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
    std::string text;
    for (int kind = 1; kind <= 4; ++kind) {
        ItemStack stacks[27];
        JadeMachines::queueHubCommand(stacks, static_cast<JadeMachines::HubCommandType>(kind), 2, 64, 0, 300, 0, true,
                                      "NAME");
        text += "kind " + std::to_string(kind) + ": 25 " + std::to_string(stacks[25].id) + "/" +
                std::to_string(stacks[25].caged.type) + "/" + std::to_string(stacks[25].caged.variant) + "/" +
                std::to_string(stacks[25].caged.flags) + " 26 " + std::to_string(stacks[26].id) + "\n";
    }
    // An unknown kind stays queued and changes nothing.
    JadeMachines::queueHubCommand(cs.at(hub).data(), static_cast<JadeMachines::HubCommandType>(4), 2, 64, 0, 0, 1,
                                  false, "");
    const bool unknown = JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub));
    text += "unknown: changed " + std::to_string(unknown) + " kept " + std::to_string(cs.at(hub)[25].id) +
            " configured " + std::to_string(JadeMachines::machineOrder(vaults, hub, chips).configured) + "\n";
    cs.at(hub)[25] = ItemStack();
    vaults.add(hub, items::SiliconChunk, 3);
    std::string cycle = "cycle:";
    for (int t = 2; t <= 42; ++t) {
        const bool changed = JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub));
        if (changed || t == 19 || t == 20 || t == 21 || t == 40)
            cycle += " " + std::to_string(t) + ":" + std::to_string(changed) + "/" +
                     std::to_string(cs.at(chips)[0].count) + "/" + std::to_string(cs.at(hub)[20].count);
    }
    text += cycle + "\n";
    vaults.setOrder(hub, chips, 0, 1, false);
    vaults.setOrder({9, 64, 9}, {8, 64, 8}, 0, 1, false);
    vaults.add({5, 64, 5}, items::Rubber, 1);
    std::vector<std::string> owners;
    vaults.forEachControls([&](const glm::ivec3& h, const std::vector<AutomationVaultStore::MachineControl>& c) {
        owners.push_back(std::to_string(h.x) + "x" + std::to_string(c.size()));
    });
    std::sort(owners.begin(), owners.end());
    text += "controls:";
    for (const std::string& o : owners)
        text += " " + o;
    text += "\n";
    JadeMachines::forgetWorld(w);
    testsupport::expectMatchesRecord("jade_hub_commands", text);
}

} // namespace
} // namespace tevak2
