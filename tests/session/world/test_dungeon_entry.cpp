// A single player at a charged Jade dungeon gate: the first use opens a run and
// pays for it from the gate, the next joins that run for free, and a gate with
// too little elen opens nothing.

#include "support/TempDir.h"

#include "block/ItemIds.h"
#include "session/Session.h"
#include "session/world/DimensionWiring.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace tevak2;

// Runs openDungeonRun against gates whose container slots hold the elen, then compares three
// places that must agree: the gate's balance, the session's dimensionRuns and the dungeons' own
// list of runs. The returned run number links them, as it is also the dungeonGroup and the key for
// dimensionForRun. A result of 0 means that no run was opened or joined.
TEST(DungeonEntry, ChargedGateOpensThenJoinsItsRun)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_entry");
    auto s = std::make_unique<Session>();
    s->world.worldFolder = dir.string();
    s->world.dungeons.setFolder((dir / "fluid-dungeons").string());
    s->world.activeDim = DimId::Jade;
    Dimension* jade = getOrCreateDimension(*s, DimId::Jade, false);
    ASSERT_NE(jade, nullptr);
    const glm::ivec3 gate{4, 70, -3}, poorGate{20, 70, -3};
    // Both gates get the same geode in slot 0, so only their elen differs.
    for (const glm::ivec3& g : {gate, poorGate})
        jade->containers.at(g)[0] = ItemStack(items::FireGeode, 1);
    ContainerStore::Slots& slots = jade->containers.at(gate);
    PowerGrid::addElen(slots, 1500000, JadeMachines::elenCapacity(BlockId::DungeonGate));
    // A run costs 1,000,000 (1,500,000 falls to 500,000), so this gate is one short.
    PowerGrid::addElen(jade->containers.at(poorGate), 999999, JadeMachines::elenCapacity(BlockId::DungeonGate));

    const uint32_t run = openDungeonRun(*s, gate);
    ASSERT_NE(run, 0u);
    EXPECT_EQ(PowerGrid::elen(slots), 500000) << "the run is paid from the gate";
    ASSERT_TRUE(s->world.dimensionRuns.dungeonRun);
    EXPECT_EQ(s->world.dimensionRuns.dungeonGroup, run);
    EXPECT_EQ(s->world.dimensionRuns.dungeonRun, s->world.dungeons.dimensionForRun(run));
    EXPECT_EQ(s->world.dimensionRuns.dungeonRun->id, DimId::Dungeon);

    // The 500,000 left could not pay for a second run, so success here depends on joining.
    EXPECT_EQ(openDungeonRun(*s, gate), run) << "the open run is joined";
    EXPECT_EQ(PowerGrid::elen(slots), 500000) << "joining costs nothing";
    EXPECT_EQ(s->world.dungeons.activeRuns(), 1u);

    EXPECT_EQ(openDungeonRun(*s, poorGate), 0u);
    EXPECT_EQ(openDungeonRun(*s, {40, 70, -3}), 0u) << "no gate there";
    EXPECT_EQ(s->world.dungeons.activeRuns(), 1u);
    // The session goes first, since its world and dungeon folders lie inside dir.
    s.reset();
    std::filesystem::remove_all(dir);
}
