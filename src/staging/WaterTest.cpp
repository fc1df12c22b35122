/*
 * Runs fluid scenarios without a window and counts those that fail. For each table entry a fresh
 * WaterScene is built, its fluid is ticked a fixed number of times on a simulated clock, and the
 * per-tick records go to judgeSettling. A separate run measures how soon falling water arrives.
 * The clock passed to the fluid is computed from the loop index, so wall time affects only the
 * logged milliseconds.
 */
#include "staging/WaterTest.h"

#include "block/BlockRegistry.h"
#include "util/Log.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace tevak2 {
namespace {

constexpr int kWaterTestTicks = 600;

// A world with its fluid and a count of the fluid's edits. The world is declared first because the
// fluid is built on it and must be destroyed before it. The edit callback captures this, so a
// scene must stay where it was constructed.
struct WaterScene {
    World world;
    std::unique_ptr<Fluid> fluid;
    int changes = 0;

    WaterScene() : fluid(std::make_unique<Fluid>(world))
    {
        fluid->onEdit = [this](const glm::ivec3&, BlockId, uint8_t) { ++changes; };
    }
    void stone(int x, int y, int z) { world.setBlock(x, y, z, BlockId::Stone); }
    // The block is written first, then the fluid is told to look around it from time 0. stone()
    // schedules nothing, so the set-ups lay all stone before the first source.
    void source(int x, int y, int z)
    {
        world.setBlockWithState(x, y, z, BlockId::Water, 0);
        fluid->scheduleAround({x, y, z}, 0.0);
    }
    void floor(int x0, int x1, int z0, int z1, int y)
    {
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                stone(x, y, z);
    }
    // Stone columns y0..y1 along the rectangle's four sides.
    void walls(int x0, int x1, int z0, int z1, int y0, int y1)
    {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                stone(x, y, z0);
                stone(x, y, z1);
            }
            for (int z = z0; z <= z1; ++z) {
                stone(x0, y, z);
                stone(x1, y, z);
            }
        }
    }
};

void waterFlat(WaterScene& w)
{
    w.floor(-10, 10, -10, 10, 63);
    w.source(0, 64, 0);
}

// A walled basin with a shelf at y 62 ending at x 0. Water from the source must cross the shelf,
// then drop from y 63 to y 57, just above the floor.
void waterFall(WaterScene& w)
{
    w.floor(-12, 12, -12, 12, 56);
    w.walls(-12, 12, -12, 12, 57, 68);
    w.floor(-11, 0, -11, 11, 62);
    w.source(-8, 63, 0);
}

// The source hangs at y 65 over eight open layers, y 57 to 64, in a shaft 9 by 9 cells wide inside
// its walls.
void waterBoxFill(WaterScene& w)
{
    w.floor(-5, 5, -5, 5, 56);
    w.walls(-5, 5, -5, 5, 57, 66);
    w.source(0, 65, 0);
}

void waterTwoDrop(WaterScene& w)
{
    w.floor(-14, 4, -6, 6, 54);
    w.walls(-14, 4, -6, 6, 55, 70);
    w.floor(-13, -4, -5, 5, 62);
    w.floor(-13, -8, -5, 5, 58);
    w.source(-11, 63, 0);
}

// Sources stand 12 apart from 8 to 176 on both axes, 15 by 15, so 225 spread at the same time.
void waterActiveStress(WaterScene& w)
{
    w.floor(0, 191, 0, 191, 63);
    for (int z = 8; z <= 176; z += 12)
        for (int x = 8; x <= 176; x += 12)
            w.source(x, 64, z);
}

// Every cell inside the one-block rim is a source, 190 by 190 or 36,100, all scheduled before the
// first tick.
void waterQueueStress(WaterScene& w)
{
    w.floor(0, 191, 0, 191, 63);
    w.walls(0, 191, 0, 191, 64, 64);
    for (int z = 1; z <= 190; ++z)
        for (int x = 1; x <= 190; ++x)
            w.source(x, 64, z);
}

struct WaterScenario {
    const char* name;
    void (*setUp)(WaterScene&);
    // The latest tick at which the scenario may converge; -1 sets no limit.
    int expectedTick;
};

const WaterScenario kWaterScenarios[] = {
    {"flat", waterFlat, -1},           {"waterfall", waterFall, -1},
    {"box-fill", waterBoxFill, -1},    {"two-drop", waterTwoDrop, -1},
    {"active-stress", waterActiveStress, 45}, {"queue-stress", waterQueueStress, -1},
};

bool runSettlingScenario(const WaterScenario& sc)
{
    WaterScene w;
    sc.setUp(w);
    std::vector<WaterTestTick> ticks;
    ticks.reserve(kWaterTestTicks);
    // The simulated time goes from 0.25 to 150 seconds. The loop does not stop once the water is
    // quiet, so later changes and the final pending count still reach the verdict.
    for (int k = 0; k < kWaterTestTicks; ++k) {
        w.changes = 0;
        const auto t0 = std::chrono::steady_clock::now();
        w.fluid->tick((k + 1) * 0.25, 2.0);
        const auto t1 = std::chrono::steady_clock::now();
        ticks.push_back({w.changes, w.fluid->pending(), std::chrono::duration<double, std::milli>(t1 - t0).count()});
    }
    // The fluid keeps no slot pool of its own, so nothing stays retained.
    const size_t retained = 0;
    const SettlingVerdict v = judgeSettling(ticks, retained, sc.expectedTick);
    logInfo("[watertest] %-12s -> %s  convergedTick=%d total=%d peak=%d pendingPeak=%zu finalPending=%zu "
            "retainedSlots=%zu avgTick=%.3fms maxTick=%.3fms",
            sc.name, v.failed ? "*** FAILED ***" : "CONVERGED", v.convergedTick, v.total, v.peak, v.pendingPeak,
            v.finalPending, retained, v.averageMs, v.longestMs);
    return !v.failed;
}

bool runFallingSpeed()
{
    WaterScene w;
    w.stone(0, 63, 0);
    w.source(0, 80, 0);
    int arrival = -1;
    // Sixty frames make a second. The watch lasts five seconds although one is the limit, so a
    // late arrival is logged with its time: frame 90 fails as 1.5 seconds, while -1 means the
    // water did not come at all.
    for (int f = 1; f <= 300; ++f) {
        w.fluid->tick(f / 60.0, 2.0);
        if (w.world.getBlock(0, 64, 0) == BlockId::Water) {
            arrival = f;
            break;
        }
    }
    const bool ok = fallArrivedInTime(arrival);
    logInfo("[watertest] vertical-speed -> %s  arrivalFrame=%d arrivalSeconds=%.3f target<=1.000s",
            ok ? "FAST" : "*** FAILED ***", arrival, arrival < 0 ? -1.0 : arrival / 60.0);
    return ok;
}

} // namespace

SettlingVerdict judgeSettling(const std::vector<WaterTestTick>& ticks, size_t retainedSlots, int expectedTick)
{
    SettlingVerdict v;
    int quietRun = 0;
    double sumMs = 0.0;
    for (size_t k = 0; k < ticks.size(); ++k) {
        const WaterTestTick& t = ticks[k];
        v.total += t.changes;
        v.peak = std::max(v.peak, t.changes);
        v.pendingPeak = std::max(v.pendingPeak, t.pending);
        v.finalPending = t.pending;
        sumMs += t.ms;
        v.longestMs = std::max(v.longestMs, t.ms);
        if (t.changes != 0) {
            quietRun = 0;
            continue;
        }
        // quietRun counts the quiet ticks before this one. If the last change is in tick 4, ticks
        // 5 to 15 raise it to 11, and tick 16 sets convergedTick to 6. The first result is kept: a
        // later change resets quietRun but not convergedTick.
        if (v.convergedTick < 0 && quietRun >= 11)
            v.convergedTick = static_cast<int>(k) - 10;
        ++quietRun;
    }
    v.averageMs = ticks.empty() ? 0.0 : sumMs / static_cast<double>(ticks.size());
    // An empty list fails too, since convergedTick is still -1.
    v.failed = v.convergedTick < 0 || v.finalPending != 0 || retainedSlots > 8 ||
               (expectedTick >= 0 && v.convergedTick > expectedTick);
    return v;
}

// A failed scenario does not stop the rest; each adds one to the exit status, so 0 means that all
// passed.
int runWaterTest()
{
    BlockRegistry::init();
    int failed = 0;
    for (const WaterScenario& sc : kWaterScenarios)
        failed += runSettlingScenario(sc) ? 0 : 1;
    failed += runFallingSpeed() ? 0 : 1;
    logInfo("[watertest] %s (%d failed scenario(s))", failed > 0 ? "FAILED" : "OK", failed);
    return failed;
}

} // namespace tevak2
