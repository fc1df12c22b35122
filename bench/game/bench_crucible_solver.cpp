/*
 * Times the chamber solver twice over, for four chosen chambers and for the whole set, so that a
 * slow chamber can be told from a slow total. Both benchmarks set up the block registry before the
 * clock runs and solve with default rules.
 */
#include "block/BlockRegistry.h"
#include "game/chambers/CrucibleSolver.h"

#include <benchmark/benchmark.h>

namespace {

// One whole solve of a chamber: geometry read, rounds, searches and portal moves.
void BM_SolveChamber(benchmark::State& state)
{
    tevak2::BlockRegistry::init();
    const int k = static_cast<int>(state.range(0));
    const tevak2::crucible::Chamber& c = tevak2::crucible::chamber(k);
    // The device is offered where the chamber has one and no pedestal; with a pedestal the solver
    // starts without it.
    const bool device = c.deviceAvailable && !c.hasPedestal;
    const tevak2::CrucibleSolveRules rules;
    for (auto _ : state) {
        tevak2::CrucibleSolveReport r = tevak2::solveCrucibleChamber(k, device, rules);
        benchmark::DoNotOptimize(r.cells);
    }
}
BENCHMARK(BM_SolveChamber)->Arg(0)->Arg(10)->Arg(15)->Arg(23)->Unit(benchmark::kMillisecond);

void BM_SolveAllChambers(benchmark::State& state)
{
    tevak2::BlockRegistry::init();
    const tevak2::CrucibleSolveRules rules;
    for (auto _ : state)
        for (int k = 0; k < tevak2::crucible::kChambers; ++k) {
            const tevak2::crucible::Chamber& c = tevak2::crucible::chamber(k);
            benchmark::DoNotOptimize(tevak2::solveCrucibleChamber(k, c.deviceAvailable && !c.hasPedestal, rules).cells);
        }
}
BENCHMARK(BM_SolveAllChambers)->Unit(benchmark::kMillisecond);

} // namespace
