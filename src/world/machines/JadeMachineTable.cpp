/*
 * Holds the fixed figures of the jade machines and finds a machine's row from its block id.
 * jadeMachineRow goes through a small index built from the table on the first call, so rows can be
 * added or moved without touching the lookup as long as their ids stay within 263 to 309. Ids
 * without a row share one default row, so callers get a valid reference for any id.
 */
#include "world/machines/JadeMachineTable.h"

#include <array>
#include <iterator>

namespace tevak2 {

namespace {

using K = JadeMachineKind;

// id, title, action, kind, capacity, rate, in, out, ticks, elen per tick
constexpr JadeMachineRow kJadeMachineRows[] = {
    {263, "SATURATION CHAMBER", "AUTOMATED SATURATION", K::Processor, 20000, 0, 2, 1, 100, 5},
    {264, "RUBBER EXTRACTOR", "EXTRACTING RUBBER", K::Processor, 20000, 0, 1, 1, 100, 5},
    {265, "RUBBER REFINER", "REFINING RUBBER", K::Processor, 20000, 0, 2, 1, 100, 5},
    {266, "YARN BATTERY", "ELEN STORAGE / ROUTING", K::Battery, 25000, 0, 0, 0, 100, 0},
    {267, "SILICON FRAME CONSTRUCTOR", "PROCESSING", K::Processor, 20000, 0, 2, 1, 200, 10},
    {268, "FRACKING CHAMBER", "RENEWABLE OIL", K::Processor, 20000, 0, 1, 1, 100, 15},
    {269, "OIL COMBUSTION CHAMBER", "FUEL TO ELEN", K::Generator, 500000, 125, 1, 0, 100, 0},
    {270, "CARBON CELL", "PROCESSING", K::Other, 20000, 0, 0, 0, 100, 0},
    {271, "TREE GROWTH TERRARIUM", "CULTIVATING TREES", K::Processor, 20000, 0, 1, 4, 400, 15},
    {272, "CRYSTAL GROWTH CHAMBER", "GROWING CRYSTALS", K::Processor, 20000, 0, 1, 1, 200, 25},
    {273, "CAT CREATOR", "PROCESSING", K::Other, 0, 0, 0, 0, 100, 0},
    {274, "SILICON UPGRADER", "PROCESSING", K::Processor, 20000, 0, 2, 1, 200, 25},
    {276, "MACHINE MANAGEMENT HUB", "PROCESSING", K::Other, 0, 0, 0, 0, 100, 0},
    {277, "ELECTRIC FURNACE", "2X ELEN SMELTING", K::Processor, 20000, 0, 2, 1, 100, 10},
    {278, "CHIP MANUFACTURER", "ETCHING SILICON", K::Processor, 20000, 0, 1, 1, 300, 10},
    {279, "WIRE FACTORY", "DRAWING TRANSFER WIRE", K::Processor, 20000, 0, 1, 1, 60, 10},
    {280, "ADVANCED OIL CHAMBER", "FUEL TO ELEN", K::Generator, 500000, 175, 1, 0, 100, 0},
    {281, "GADGET FACTORY", "ASSEMBLING GADGETS", K::Processor, 20000, 0, 3, 1, 300, 100},
    {282, "GADGET FACTORY REAR", "PROCESSING", K::Processor, 20000, 0, 2, 1, 100, 0},
    {283, "HAIRBALL BATTERY", "ELEN STORAGE / ROUTING", K::Battery, 250000, 0, 0, 0, 100, 0},
    {284, "HAIRBALL DUPLICATOR", "PROCESSING", K::Processor, 20000, 0, 2, 1, 160, 20},
    {285, "ORE MINING DRILL", "AUTONOMOUS MINING", K::Processor, 20000, 0, 1, 1, 100, 75},
    {286, "SUPERFUEL MIXER", "PROCESSING", K::Processor, 20000, 0, 2, 1, 100, 175},
    {287, "SUPERFUEL CHAMBER", "FUEL TO ELEN", K::Generator, 5000000, 2500, 1, 0, 100, 0},
    {288, "DUNGEON GATE", "PROCESSING", K::Other, 10000000, 0, 1, 0, 100, 0},
    {301, "MULTIBLOCK HEART ASSEMBLER", "MULTIBLOCK ASSEMBLY", K::Multiblock, 20000, 0, 2, 1, 1200, 700},
    {302, "MULTIBLOCK FRAME ASSEMBLER", "MULTIBLOCK ASSEMBLY", K::Multiblock, 20000, 0, 1, 1, 100, 700},
    {303, "ELECTRIC ALLOYER", "MULTIBLOCK ASSEMBLY", K::Multiblock, 20000, 0, 2, 1, 60, 600},
    {304, "HEATSYNC FACTORY", "MULTIBLOCK ASSEMBLY", K::Multiblock, 20000, 0, 2, 1, 300, 500},
    {305, "THUNDER BATTERY", "ELEN STORAGE / ROUTING", K::Battery, 2500000, 0, 0, 0, 100, 0},
    // Holds one tick's draw: a store of 20000 under a draw of 25000 never started.
    {307, "JADE GATE CONSTRUCTOR", "MULTIBLOCK ASSEMBLY", K::Multiblock, 25000, 0, 10, 1, 18000, 25000},
    {309, "ELEMENTAL PROCESSING UNIT", "REFINING ELEMENTS", K::Processor, 20000, 0, 1, 1, 200, 250},
};

// Its kind is None, which no row of the table uses, so a caller can tell an unknown id by the
// kind.
constexpr JadeMachineRow kJadeDefaultRow = {0, "JADE MACHINE", "PROCESSING", K::None, 20000, 0, 2, 1, 100, 0};

} // namespace

const JadeMachineRow& jadeMachineRow(BlockId id)
{
    // Row index by id - 263, -1 for the ids that are no machine.
    static const std::array<int8_t, 47> byId = [] {
        // 47 entries cover ids 263 to 309 inclusive. An int8_t can number at most 128 rows.
        std::array<int8_t, 47> table{};
        table.fill(-1);
        // Each id must lie in that range, since the subscript is not checked; a new row above 309
        // needs a larger array and a wider test below. If two rows shared an id, the later one
        // would win.
        for (size_t i = 0; i < std::size(kJadeMachineRows); ++i)
            table[kJadeMachineRows[i].id - 263u] = static_cast<int8_t>(i);
        return table;
    }();
    const auto v = static_cast<uint16_t>(id);
    // The range is tested first because v - 263u would wrap for smaller ids. Id 276 reads entry
    // 13, which holds row 12 since 275 has no row; id 275 itself finds -1 and gets the default.
    if (v < 263 || v > 309 || byId[v - 263u] < 0)
        return kJadeDefaultRow;
    return kJadeMachineRows[static_cast<size_t>(byId[v - 263u])];
}

} // namespace tevak2
