#include "server/FluidStep.h"

#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"
#include "dimension/Dimension.h"
#include "game/progression/AdventureJournal.h"
#include "util/FrameProfiler.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tevak2 {

namespace {

bool fluidCapture(const Args& a)
{
    return a.portalCurrentScene || a.portalWater || a.fluidStress;
}

void addFluidStats(WorldSession& w, FluidRunStats& st, const Fluid& fluid, const Fluid::Stats& r)
{
    if (r.edits > 0 || !fluid.parcels().empty())
        w.level.journalSignals |= JournalFluidMoved;
    if (!fluidCapture(w.args) && !w.args.portalOcean)
        return;
    st.cells += r.edits;
    st.updates += r.updates;
    st.peakQueue = std::max(st.peakQueue, fluid.pending());
    st.slowestMs = std::max(st.slowestMs, r.elapsedMs);
}

// The fluid stress scene opens its wall on the 30th pass: a sheet of 48 x 29
// cells across the basin becomes air in one batch, and the water behind it is
// woken.
void openStressWall(WorldSession& w, Dimension& d, int32_t frameCounter)
{
    if (!w.args.fluidStress || frameCounter != 30)
        return;
    const glm::ivec3 origin = fluidStressOrigin(d.world, glm::ivec3(glm::floor(w.player.pos)));
    std::vector<World::BlockChange> cells;
    cells.reserve(48 * 29);
    for (int32_t x = origin.x - 24; x <= origin.x + 23; ++x)
        for (int32_t y = origin.y; y <= origin.y + 28; ++y)
            cells.push_back({x, y, origin.z, BlockId::Air, 0});
    d.world.setBlocks(cells, true);
    for (const World::BlockChange& c : cells)
        d.fluid->scheduleAround({c.x, c.y, c.z}, 0.5);
}

// The active dimension's fluids tick once per simulation sub-step, each tick with
// a share of the budget and the world time of its place in the frame.
void tickActiveFluids(WorldSession& w, Dimension& d, const WorldStepFacts& f, FluidRunStats& st)
{
    const WorldClock::Step& step = w.clockStep;
    const int32_t n = std::max(step.subSteps, 1);
    const float budget = fluidBudgetMs(w.frameDelta, n);
    for (int32_t i = 1; i <= n; ++i) {
        double t = step.subSteps > 0
                       ? step.previousWorldTime + i * (step.worldTime - step.previousWorldTime) / step.subSteps
                       : step.worldTime;
        t -= step.offset;
        if (fluidCapture(w.args))
            t = f.frameCounter / 60.0;
        addFluidStats(w, st, *d.fluid, d.fluid->tick(t, budget));
    }
}

// The other dimensions that stream through extra anchors share one millisecond;
// a host gives each dimension only remote players occupy a millisecond of its own.
void tickOtherFluids(WorldSession& w, const Dimension& active, const WorldStepFacts& f, FluidRunStats& st)
{
    const double now = w.args.portalCurrentScene || w.args.portalWater ? f.frameCounter / 60.0 : w.now;
    std::vector<Dimension*> anchored;
    for (const auto& [d, anchors] : w.extraAnchors)
        if (d != &active && !anchors.empty() && d->fluid)
            anchored.push_back(d);
    const float share = 1.0f / static_cast<float>(std::max<size_t>(anchored.size(), 1));
    for (Dimension* d : anchored)
        addFluidStats(w, st, *d->fluid, d->fluid->tick(now, share));
    if (!w.host)
        return;
    const std::vector<net::PlayerState> remotes = w.host->clientStates();
    const auto tickOccupied = [&](Dimension* d, const std::function<bool(const net::PlayerState&)>& inside) {
        if (d == nullptr || d == &active || !d->fluid || std::find(anchored.begin(), anchored.end(), d) != anchored.end())
            return;
        if (std::any_of(remotes.begin(), remotes.end(), inside))
            addFluidStats(w, st, *d->fluid, d->fluid->tick(w.now, 1.0f));
    };
    // A guest in the maze stands in its own run, not in the maze's slot.
    for (int i = 0; i < kDimCount; ++i)
        if (i != static_cast<int>(DimId::JorvPocket))
            tickOccupied(w.dimensions[static_cast<size_t>(i)].get(), [&w, i](const net::PlayerState& p) {
                return p.dimension == i && (i != static_cast<int>(DimId::Dungeon) || dungeonRunOf(w, p.id) == 0);
            });
    for (const auto& [run, d] : dungeonRunDimensions(w))
        tickOccupied(d, [&w, run = run](const net::PlayerState& p) {
            return dungeonRunOf(w, p.id) == run;
        });
}

} // namespace

void tickFluids(WorldSession& w, Dimension& d, const WorldStepFacts& f, FluidRunStats& stats)
{
    openStressWall(w, d, f.frameCounter);
    if (f.joined || !d.fluid)
        return;
    ProfScope zone(FrameProfiler::FluidStep);
    tickActiveFluids(w, d, f, stats);
    tickOtherFluids(w, d, f, stats);
}

float fluidBudgetMs(double lastFrame, int32_t subSteps)
{
    float budget = lastFrame > 1.0 / 45.0 ? 1.0f : 2.0f;
    if (subSteps >= 2)
        budget *= static_cast<float>(std::min(subSteps, 4)) / static_cast<float>(subSteps);
    return budget;
}

glm::ivec3 fluidStressOrigin(const World& world, const glm::ivec3& playerCell)
{
    for (int32_t y = 253; y >= 2; --y)
        if (world.isSolid(playerCell.x, y, playerCell.z))
            return {playerCell.x, y + 1, playerCell.z};
    return {playerCell.x, 63, playerCell.z};
}

} // namespace tevak2
