// One machine tick of a dimension with 500 working machines in loaded chunks:
// furnaces smelting, combustion chambers feeding refineries over wires, and
// Jade saturation chambers drawing elen.

#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/PowerGrid.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace tevak2;

constexpr int kRigsPerKind = 125;

// Owns the world and the stores that a tick works on. The four vectors remember where the machines
// stand, so refill can reach their slots without searching the world.
struct MachineBenchRig {
    World world;
    ContainerStore containers;
    AutomationVaultStore vaults;
    std::vector<glm::ivec3> furnaces, chambers, refineries, saturators;

    MachineBenchRig()
    {
        BlockRegistry::init();
        Crafting::init();
        // Rows of four machines over a 5 x 25 grid of spots, four blocks apart.
        for (int i = 0; i < kRigsPerKind; ++i) {
            // Spot 30 lands at x = 30, z = 8: 25 spots along x, six blocks apart, in five rows
            // eight blocks apart.
            const int x = (i % 25) * 6;
            const int z = (i / 25) * 8;
            const glm::ivec3 furnace(x, 64, z);
            const glm::ivec3 chamber(x, 64, z + 2);
            const glm::ivec3 refinery(x + 2, 64, z + 2);
            const glm::ivec3 saturator(x, 64, z + 4);
            world.setBlock(furnace.x, furnace.y, furnace.z, BlockId::Furnace);
            world.setBlock(chamber.x, chamber.y, chamber.z, BlockId::CombustionChamber);
            // The wire touches the chamber at x and the refinery at x + 2. The next chamber along
            // the row stands at x + 6, so three empty blocks keep neighbouring circuits apart.
            world.setBlock(x + 1, 64, z + 2, BlockId::Wire);
            world.setBlock(refinery.x, refinery.y, refinery.z, BlockId::Refinery);
            world.setBlock(saturator.x, saturator.y, saturator.z, BlockId::SaturationChamber);
            furnaces.push_back(furnace);
            chambers.push_back(chamber);
            refineries.push_back(refinery);
            saturators.push_back(saturator);
        }
        refill();
    }

    // Overwrites slots with fixed stacks instead of topping them up, so the result does not depend
    // on how much was used. Slots not named here keep their contents.
    void refill()
    {
        for (const glm::ivec3& p : furnaces) {
            containers.at(p)[0] = ItemStack(itemOfBlock(BlockId::IronOre), 4000);
            containers.at(p)[1] = ItemStack(items::Coal, 4000);
            containers.at(p)[2] = ItemStack{};
        }
        for (const glm::ivec3& p : chambers)
            containers.at(p)[1] = ItemStack(items::Coal, 4000);
        for (const glm::ivec3& p : refineries) {
            containers.at(p)[0] = ItemStack(itemOfBlock(BlockId::OilBlock), 4000);
            containers.at(p)[2] = ItemStack{};
        }
        for (const glm::ivec3& p : saturators) {
            ContainerStore::Slots& s = containers.at(p);
            s[0] = ItemStack(items::Berry, 4000);
            s[1] = ItemStack(itemOfBlock(BlockId::LavenderMarble), 4000);
            for (int i = 12; i <= 19; ++i)
                s[static_cast<size_t>(i)] = ItemStack{};
            // No wire is laid beside the saturation chambers, so their elen is put in directly.
            PowerGrid::setElen(s, 20000);
        }
    }
};

void BM_MachineTick500(benchmark::State& state)
{
    // Built on the first call and kept for later ones, outside the timed loop.
    static MachineBenchRig rig;
    int sinceRefill = 0;
    for (auto _ : state) {
        // Within a run at most 2000 ticks pass between refills, so a stack of 4000 lasts while a
        // machine takes no more than two of its items a tick. The timer is stopped meanwhile.
        if (++sinceRefill == 2000) {
            state.PauseTiming();
            rig.refill();
            sinceRefill = 0;
            state.ResumeTiming();
        }
        MachineSimulation::TickResult r = MachineSimulation::tick(rig.world, rig.containers, &rig.vaults);
        benchmark::DoNotOptimize(r);
    }
    state.counters["machines"] = 4.0 * kRigsPerKind;
}
BENCHMARK(BM_MachineTick500)->Unit(benchmark::kMicrosecond);

} // namespace
