// One frame of the chamber run for the local player inside a test chamber with a
// crowded entity list: the plain frame (containment, lookup, loan, intro, wall
// line with the button held) and the frame that checks every prop.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "server/ActiveWorld.h"
#include "entity/Player.h"
#include "server/WorldEvents.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace tevak2;

namespace {

int chamberAtX(double x)
{
    // The range is tested before the cast because truncation goes toward zero: x = -0.5 would
    // otherwise land in chamber 0. Each chamber is 96 blocks long, so x = 196.5 gives 196 / 96 =
    // 2.
    return x >= 0.0 && x < 96.0 * 24 ? static_cast<int>(x) / 96 : -1;
}

int chamberAt(const glm::vec3& p)
{
    return p.y >= 60.0f && p.y < 90.0f && std::fabs(p.z) <= 12.0f ? chamberAtX(p.x) : -1;
}

// The index is ignored: every caller gets the one chamber whose x span, 192 to 287, is that of
// index 2.
const crucible::Chamber& chamber(int)
{
    static const crucible::Chamber kChamber = [] {
        crucible::Chamber c;
        c.lo = {192, 60, -12};
        c.hi = {287, 89, 12};
        c.start = glm::vec3(196.5f, 65.0f, 0.5f);
        c.overseer = glm::vec3(202.5f, 70.0f, 6.5f);
        // Droppers stand at x 200.5, 204.5, 208.5 and 212.5; only the last has its flag set.
        for (int i = 0; i < 4; ++i)
            c.droppers.push_back({glm::vec3(200.5f + 4 * i, 67.0f, 3.5f), i == 3});
        for (int i = 0; i < 4; ++i)
            c.turrets.push_back({glm::vec3(220.5f + 3 * i, 65.0f, -4.5f), 90.0f});
        return c;
    }();
    return kChamber;
}

bool contained(const World&, const glm::vec3& feet, const glm::vec3& size, bool)
{
    // A bounds test only, with no block looked up: the feet must be at floor level or higher and
    // the head no higher than 90.
    return chamberAt(feet) >= 0 && feet.y >= 65.0f && feet.y + size.y <= 90.0f;
}

// Members initialise in declaration order, so what table and refs are built from has to stay above
// them.
struct Wing {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 7u, "", GenMode::Overworld, superflat, DimId::Crucible, false, {}, {}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    Input input;
    ActiveWorldState state;
    std::array<PortalPair, 9> pairs{};
    ActiveWorldRefs refs{table, player, inventory, level, events, state};
    double cooldown = 0.0;

    Wing()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Dimension* d = getOrCreateDimension(table, DimId::Crucible, false);
        // The floor's top face is at y 65, the lowest feet height that contained() accepts.
        for (int x = 192; x < 288; ++x)
            for (int z = -12; z <= 12; ++z)
                d->world.setBlock(x, 64, z, BlockId::CrucibleMetal);
        for (int y = 65; y < 70; ++y)
            for (int z = -12; z <= 12; ++z)
                d->world.setBlock(201, y, z, BlockId::CruciblePanel);
        // A crowded chamber: cows stand in for loose props, plus the cubes and turrets.
        for (int i = 0; i < 300; ++i)
            d->entities->spawn(EntityType::Cow, glm::vec3(200.0f + (i % 60), 65.0f, -10.0f + (i / 60) * 4.0f));
        refs.pairs = &pairs;
        refs.input = &input;
        refs.layout.chamberAt = chamberAt;
        refs.layout.chamberAtX = chamberAtX;
        refs.layout.chamber = chamber;
        refs.layout.bodyContained = contained;
        player.pos = chamber(2).start;
        player.onGround = true;
        input.mouseNow[0] = 1;
        inventory.add(items::PortalGun, 1);
        // One untimed update at time 1.0, after all the refs are set, keeps first-entry work out
        // of the measured frames, which start at 2.0.
        updateActiveWorld(refs, 1.0, 0.016f, cooldown);
    }
};

void BM_ChamberFrame(benchmark::State& st)
{
    Wing w;
    const bool props = st.range(0) != 0;
    double now = 2.0;
    for (auto _ : st) {
        // Zeroing the due time before every update keeps it behind the clock, so the check is due
        // each frame; with argument 0 the run's own schedule stands.
        if (props)
            w.state.run.nextPropCheck = 0.0;
        updateActiveWorld(w.refs, now, 0.016f, w.cooldown);
        now += 0.016;
        benchmark::DoNotOptimize(w.state.run.chamber);
    }
}
BENCHMARK(BM_ChamberFrame)->Arg(0)->Arg(1)->ArgName("props");

} // namespace
