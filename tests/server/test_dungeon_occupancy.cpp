// An open dungeon run stays open while someone is inside it: the host's own
// player counts only while it plays in the dungeon, and a dedicated host has no
// player of its own, so a run nobody is in closes after fifteen idle checks.

#include "support/TempDir.h"

#include "block/ItemIds.h"
#include "server/DimensionWiring.h"
#include "server/FluidStep.h"
#include "server/WorldSession.h"
#include "server/WorldStep.h"
#include "server/WorldStepFacts.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace tevak2;

// Each case builds a fresh session, opens a run from a gate in Jade, places the host's player,
// then steps the world for twenty simulated seconds and checks whether the run's id still
// resolves.
TEST(DungeonOccupancy, TheHostsPlayerKeepsARunOpenOnlyFromInsideTheDungeon)
{
    struct Case {
        const char* what;
        DimId active;
        bool dedicated;
        bool inside;
        bool staysOpen;
    };
    const Case cases[] = {
        {"playing inside the run", DimId::Dungeon, false, true, true},
        {"in the dungeon but outside the run's bounds", DimId::Dungeon, false, false, false},
        {"the same place, but playing in the gate's dimension", DimId::Jade, false, true, false},
        {"a dedicated host has no player of its own", DimId::Dungeon, true, true, false},
    };
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_occupancy");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each case its own numbered folder, so nothing saved by one case can be
        // found by the next.
        const std::filesystem::path folder = dir / std::to_string(n++);
        auto w = std::make_unique<WorldSession>();
        w->worldFolder = folder.string();
        w->dungeons.setFolder((folder / "fluid-dungeons").string());
        w->activeDim = DimId::Jade;
        Dimension* jade = getOrCreateDimension(*w, DimId::Jade, false);
        ASSERT_NE(jade, nullptr);
        const glm::ivec3 gate{4, 70, -3};
        jade->containers.at(gate)[0] = ItemStack(items::FireGeode, 1);
        PowerGrid::addElen(jade->containers.at(gate), 1500000, JadeMachines::elenCapacity(BlockId::DungeonGate));
        // An id of 0 means no run was opened, so the case stops here instead of passing later
        // because there was never a run to find.
        const uint32_t run = openDungeonRun(*w, gate);
        ASSERT_NE(run, 0u);
        const VoroRadeveve::Run* r = w->dungeons.runById(run);
        ASSERT_NE(r, nullptr);
        // The middle of the run's bounds in x and z. Halving as floats keeps the half block:
        // bounds 0 and 15 give 7.5.
        const glm::vec3 within{0.5f * (static_cast<float>(r->minX) + static_cast<float>(r->maxX)), 62.0f,
                               0.5f * (static_cast<float>(r->minZ) + static_cast<float>(r->maxZ))};
        // The outside position differs from the inside one in x alone, 40 blocks past the run's
        // edge.
        w->player.pos = c.inside ? within : glm::vec3(static_cast<float>(r->maxX) + 40.0f, 62.0f, within.z);
        // Set only after the gate has opened the run, so the opening goes the same way in all the
        // cases and just the stepping differs.
        w->activeDim = c.active;
        w->args.dedicated = c.dedicated;

        WorldStepFacts facts;
        facts.renderDistance = 2;
        FluidRunStats stats;
        // Twenty one-second steps outlast the fifteen idle checks, so a run that is still there
        // was kept open and not merely waiting to close.
        for (int second = 0; second < 20; ++second) {
            w->stepLength = 1.0f;
            w->now += 1.0;
            stepWorldSystems(*w, *jade, facts, stats);
        }
        // Looked up again by id, because the steps may have closed the run that r points to.
        EXPECT_EQ(w->dungeons.runById(run) != nullptr, c.staysOpen);
        w.reset();
    }
    std::filesystem::remove_all(dir);
}
