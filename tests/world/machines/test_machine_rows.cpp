// Every machine id's row as the machines read it, from below the first machine
// to past the last, against the machine table.
#include "world/machines/JadeMachineTable.h"
#include "world/machines/JadeMachines.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {
namespace {

// Folds the separate kind checks into one letter for comparison with the table. The first match
// wins, so an id that was both a multiblock controller and a processor would read as 'M'. Ids that
// are not machines are sorted out first as '-'.
char kindLetter(BlockId id)
{
    if (!JadeMachines::isMachine(id))
        return '-';
    if (JadeMachines::isMultiblockController(id))
        return 'M';
    if (JadeMachines::isProcessor(id))
        return 'P';
    if (JadeMachines::isGenerator(id))
        return 'G';
    // 'O' is left for machines that are none of the four kinds, such as the carbon cell (270), the
    // hub (276) and the dungeon gate (288).
    return JadeMachines::isBattery(id) ? 'B' : 'O';
}

// One expected row, with the values that the JadeMachines functions should answer for an id.
struct MachineRowCase {
    int id;
    const char* title;
    const char* action;
    // Uses the letters of kindLetter; '-' appears only in the defaults.
    char kind;
    // rate is what a generator makes and is 0 in the other rows; perTick is what a recipe draws.
    // The electric furnace needs 100 x 10 = 1000 elen, well within its 20000, but the heart
    // assembler needs 1200 x 700 = 840000 and has to be refilled while it runs.
    int capacity, rate, in, out, ticks, perTick;
};

// The machine table, row for row; ids it does not list answer the defaults.
const MachineRowCase kMachineRows[] = {
    {263, "SATURATION CHAMBER", "AUTOMATED SATURATION", 'P', 20000, 0, 2, 1, 100, 5},
    {264, "RUBBER EXTRACTOR", "EXTRACTING RUBBER", 'P', 20000, 0, 1, 1, 100, 5},
    {265, "RUBBER REFINER", "REFINING RUBBER", 'P', 20000, 0, 2, 1, 100, 5},
    {266, "YARN BATTERY", "ELEN STORAGE / ROUTING", 'B', 25000, 0, 0, 0, 100, 0},
    {267, "SILICON FRAME CONSTRUCTOR", "PROCESSING", 'P', 20000, 0, 2, 1, 200, 10},
    {268, "FRACKING CHAMBER", "RENEWABLE OIL", 'P', 20000, 0, 1, 1, 100, 15},
    {269, "OIL COMBUSTION CHAMBER", "FUEL TO ELEN", 'G', 500000, 125, 1, 0, 100, 0},
    {270, "CARBON CELL", "PROCESSING", 'O', 20000, 0, 0, 0, 100, 0},
    {271, "TREE GROWTH TERRARIUM", "CULTIVATING TREES", 'P', 20000, 0, 1, 4, 400, 15},
    {272, "CRYSTAL GROWTH CHAMBER", "GROWING CRYSTALS", 'P', 20000, 0, 1, 1, 200, 25},
    {273, "CAT CREATOR", "PROCESSING", 'O', 0, 0, 0, 0, 100, 0},
    {274, "SILICON UPGRADER", "PROCESSING", 'P', 20000, 0, 2, 1, 200, 25},
    {276, "MACHINE MANAGEMENT HUB", "PROCESSING", 'O', 0, 0, 0, 0, 100, 0},
    {277, "ELECTRIC FURNACE", "2X ELEN SMELTING", 'P', 20000, 0, 2, 1, 100, 10},
    {278, "CHIP MANUFACTURER", "ETCHING SILICON", 'P', 20000, 0, 1, 1, 300, 10},
    {279, "WIRE FACTORY", "DRAWING TRANSFER WIRE", 'P', 20000, 0, 1, 1, 60, 10},
    {280, "ADVANCED OIL CHAMBER", "FUEL TO ELEN", 'G', 500000, 175, 1, 0, 100, 0},
    {281, "GADGET FACTORY", "ASSEMBLING GADGETS", 'P', 20000, 0, 3, 1, 300, 100},
    {282, "GADGET FACTORY REAR", "PROCESSING", 'P', 20000, 0, 2, 1, 100, 0},
    {283, "HAIRBALL BATTERY", "ELEN STORAGE / ROUTING", 'B', 250000, 0, 0, 0, 100, 0},
    {284, "HAIRBALL DUPLICATOR", "PROCESSING", 'P', 20000, 0, 2, 1, 160, 20},
    {285, "ORE MINING DRILL", "AUTONOMOUS MINING", 'P', 20000, 0, 1, 1, 100, 75},
    {286, "SUPERFUEL MIXER", "PROCESSING", 'P', 20000, 0, 2, 1, 100, 175},
    {287, "SUPERFUEL CHAMBER", "FUEL TO ELEN", 'G', 5000000, 2500, 1, 0, 100, 0},
    {288, "DUNGEON GATE", "PROCESSING", 'O', 10000000, 0, 1, 0, 100, 0},
    {301, "MULTIBLOCK HEART ASSEMBLER", "MULTIBLOCK ASSEMBLY", 'M', 20000, 0, 2, 1, 1200, 700},
    {302, "MULTIBLOCK FRAME ASSEMBLER", "MULTIBLOCK ASSEMBLY", 'M', 20000, 0, 1, 1, 100, 700},
    {303, "ELECTRIC ALLOYER", "MULTIBLOCK ASSEMBLY", 'M', 20000, 0, 2, 1, 60, 600},
    {304, "HEATSYNC FACTORY", "MULTIBLOCK ASSEMBLY", 'M', 20000, 0, 2, 1, 300, 500},
    {305, "THUNDER BATTERY", "ELEN STORAGE / ROUTING", 'B', 2500000, 0, 0, 0, 100, 0},
    // The store holds one tick's draw (20000 in the table would never start it).
    {307, "JADE GATE CONSTRUCTOR", "MULTIBLOCK ASSEMBLY", 'M', 25000, 0, 10, 1, 18000, 25000},
    {309, "ELEMENTAL PROCESSING UNIT", "REFINING ELEMENTS", 'P', 20000, 0, 1, 1, 200, 250},
};

// Walks from 255 to 320, so the ids on both sides of the table and the gaps inside it (275, 289 to
// 300, 306 and 308) are checked along with the listed ones.
TEST(MachineRows, EveryIdAnswersItsRowOrTheDefaults)
{
    // An unlisted id still answers a capacity of 20000, two inputs and one output. Those numbers
    // do not tell a caller that the block is no machine; only the kind does.
    const MachineRowCase defaults{0, "JADE MACHINE", "PROCESSING", '-', 20000, 0, 2, 1, 100, 0};
    for (int v = 255; v <= 320; ++v) {
        SCOPED_TRACE("id " + std::to_string(v));
        const auto id = static_cast<BlockId>(v);
        // Starts at the defaults and moves to a row only when its id matches, so gaps need no
        // entries of their own.
        const MachineRowCase* want = &defaults;
        for (const MachineRowCase& c : kMachineRows)
            if (c.id == v)
                want = &c;
        EXPECT_EQ(JadeMachines::title(id), want->title);
        EXPECT_EQ(JadeMachines::action(id), want->action);
        EXPECT_EQ(kindLetter(id), want->kind);
        EXPECT_EQ(JadeMachines::elenCapacity(id), want->capacity);
        EXPECT_EQ(JadeMachines::generatorRate(id), want->rate);
        EXPECT_EQ(JadeMachines::inputSlots(id), want->in);
        EXPECT_EQ(JadeMachines::outputSlots(id), want->out);
        EXPECT_EQ(JadeMachines::recipeTicks(id), want->ticks);
        EXPECT_EQ(JadeMachines::recipeElenPerTick(id), want->perTick);
        // Every machine stores elen but the carbon cell, the cat creator and the hub.
        EXPECT_EQ(JadeMachines::storesElen(id), want->kind != '-' && v != 270 && v != 273 && v != 276);
        // Reads the row itself as well as the functions above. Its id shows that the lookup landed
        // on the right row, and for an unlisted block it is 0.
        const JadeMachineRow& row = jadeMachineRow(id);
        EXPECT_EQ(row.id, want->id);
        EXPECT_EQ(row.capacity, want->capacity);
    }
}

// Tests the lookup at its borders: 262 is just below the first row, 275 is a gap, 310 is just past
// the last, and the others lie far outside. A lookup that used the id as an offset from 263 would
// go negative at 0, so both ends need a bound.
TEST(MachineRows, IdsFarOutsideTheTableGetTheDefaults)
{
    for (int v : {0, 1, 262, 275, 310, 1000, 65535}) {
        const JadeMachineRow& row = jadeMachineRow(static_cast<BlockId>(v));
        EXPECT_EQ(row.kind, JadeMachineKind::None) << v;
        // The title is a C string, so STREQ compares the text and not the pointers.
        EXPECT_STREQ(row.title, "JADE MACHINE") << v;
        EXPECT_EQ(row.capacity, 20000) << v;
        EXPECT_EQ(row.inputs, 2) << v;
        EXPECT_EQ(row.outputs, 1) << v;
        EXPECT_EQ(row.ticks, 100) << v;
    }
}

} // namespace
} // namespace tevak2
