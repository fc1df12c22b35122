// Every machine id's row as the machines read it, from below the first machine
// to past the last, held against its kept record.
#include "world/machines/JadeMachineTable.h"
#include "world/machines/JadeMachines.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tevak2 {
namespace {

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
    return JadeMachines::isBattery(id) ? 'B' : 'O';
}

TEST(MachineRows, EveryIdAnswersItsRowOrTheDefaults)
{
    std::ostringstream out;
    for (int v = 255; v <= 320; ++v) {
        const auto id = static_cast<BlockId>(v);
        const JadeMachineRow& row = jadeMachineRow(id);
        out << v << " | " << JadeMachines::title(id) << " | " << JadeMachines::action(id) << " | " << kindLetter(id)
            << " | " << JadeMachines::elenCapacity(id) << " | " << JadeMachines::generatorRate(id) << " | "
            << JadeMachines::inputSlots(id) << " | " << JadeMachines::outputSlots(id) << " | "
            << JadeMachines::recipeTicks(id) << " | " << JadeMachines::recipeElenPerTick(id) << " | row "
            << row.id << " " << row.capacity << (JadeMachines::storesElen(id) ? " stores" : "") << "\n";
    }
    testsupport::expectMatchesRecord("machine_rows", out.str());
}

TEST(MachineRows, IdsFarOutsideTheTableGetTheDefaults)
{
    for (int v : {0, 1, 262, 275, 310, 1000, 65535}) {
        const JadeMachineRow& row = jadeMachineRow(static_cast<BlockId>(v));
        EXPECT_EQ(row.kind, JadeMachineKind::None) << v;
        EXPECT_STREQ(row.title, "JADE MACHINE") << v;
        EXPECT_EQ(row.capacity, 20000) << v;
        EXPECT_EQ(row.inputs, 2) << v;
        EXPECT_EQ(row.outputs, 1) << v;
        EXPECT_EQ(row.ticks, 100) << v;
    }
}

} // namespace
} // namespace tevak2
