// A single player at a charged Jade dungeon gate: the first use opens a run and
// pays for it from the gate, the next joins that run for free, and a gate with
// too little elen opens nothing.

#include "support/TempDir.h"

#include "block/ItemIds.h"
#include "server/DimensionWiring.h"
#include "server/WorldSession.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

using namespace tevak2;

TEST(DungeonEntry, ChargedGateOpensThenJoinsItsRun)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_entry");
    auto w = std::make_unique<WorldSession>();
    w->worldFolder = dir.string();
    w->dungeons.setFolder((dir / "fluid-dungeons").string());
    w->activeDim = DimId::Jade;
    // The client's view comes in through the one hook, once per dimension made.
    std::vector<std::pair<DimId, bool>> attached;
    w->attachView = [&](Dimension&, DimId id, bool run, uint32_t) { attached.emplace_back(id, run); };
    Dimension* jade = getOrCreateDimension(*w, DimId::Jade, false);
    ASSERT_NE(jade, nullptr);
    const glm::ivec3 gate{4, 70, -3}, poorGate{20, 70, -3};
    for (const glm::ivec3& g : {gate, poorGate})
        jade->containers.at(g)[0] = ItemStack(items::FireGeode, 1);
    ContainerStore::Slots& slots = jade->containers.at(gate);
    PowerGrid::addElen(slots, 1500000, JadeMachines::elenCapacity(BlockId::DungeonGate));
    PowerGrid::addElen(jade->containers.at(poorGate), 999999, JadeMachines::elenCapacity(BlockId::DungeonGate));

    const uint32_t run = openDungeonRun(*w, gate);
    ASSERT_NE(run, 0u);
    EXPECT_EQ(PowerGrid::elen(slots), 500000) << "the run is paid from the gate";
    ASSERT_TRUE(w->dimensionRuns.dungeonRun);
    EXPECT_EQ(w->dimensionRuns.dungeonGroup, run);
    EXPECT_EQ(w->dimensionRuns.dungeonRun, w->dungeons.dimensionForRun(run));
    EXPECT_EQ(w->dimensionRuns.dungeonRun->id, DimId::Dungeon);
    const std::vector<std::pair<DimId, bool>> views{{DimId::Jade, false}, {DimId::Dungeon, false}, {DimId::Dungeon, true}};
    EXPECT_EQ(attached, views) << "the gate's dimension, the maze's slot, then the run's own dimension";

    EXPECT_EQ(openDungeonRun(*w, gate), run) << "the open run is joined";
    EXPECT_EQ(PowerGrid::elen(slots), 500000) << "joining costs nothing";
    EXPECT_EQ(attached.size(), views.size()) << "a joined run is not attached again";
    EXPECT_EQ(w->dungeons.activeRuns(), 1u);

    EXPECT_EQ(openDungeonRun(*w, poorGate), 0u);
    EXPECT_EQ(openDungeonRun(*w, {40, 70, -3}), 0u) << "no gate there";
    EXPECT_EQ(w->dungeons.activeRuns(), 1u);
    w.reset();
    std::filesystem::remove_all(dir);
}
