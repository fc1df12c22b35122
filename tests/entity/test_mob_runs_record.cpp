// Every kind, spawned alone beside a standing player on a stone floor with a
// pool, run for ten seconds calm and ten seconds provoked, by day and by
// night, and in threes around a player walking a circle: where each one ends
// up, how it stands and what it left behind, held against the record. A step
// of any family's brain, the shared body or the shots that moves a mob shows
// as the rows it moved.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace tevak2 {
namespace {

struct MobRunScene {
    World world;
    Player player;
    Inventory inventory;
};

float mobRunRound(float v) { return std::round(v * 100.0f) / 100.0f; }

void runKindsInto(std::ostringstream& out, bool provoked, bool night, int herd = 1, bool walking = false)
{
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        MobRunScene s;
        testsupport::fillCells(s.world, {-14, 60, -14}, {14, 63, 14}, BlockId::Stone);
        testsupport::fillCells(s.world, {-6, 61, -6}, {-2, 63, -2}, BlockId::Water);
        testsupport::markGenerated(s.world);
        s.player.pos = {6.5f, 64.0f, 4.5f};
        s.player.mode = GameMode::Survival;
        s.player.syncCamera();
        int dim = 0;
        while (dim < 14 && !EntityManager::canExistInDimension(t, static_cast<DimId>(dim)))
            ++dim;
        EntityManager m(s.world, 0x5EED0000u + static_cast<uint32_t>(i), static_cast<DimId>(dim));
        for (int n = 0; n < herd; ++n) {
            Entity& fresh = m.spawn(t, {0.5f + 1.5f * n, 64.0f, 0.5f - 1.2f * n});
            if (provoked) {
                fresh.angry = true;
                fresh.alert = 30.0f;
            }
        }
        for (int step = 0; step < 40; ++step) {
            if (walking) {
                const float a = 0.15f * static_cast<float>(step);
                s.player.pos = {7.0f * std::cos(a) + 0.5f, 64.0f, 7.0f * std::sin(a) + 0.5f};
                s.player.syncCamera();
            }
            m.update(s.player, s.inventory, 0.25f, 0.25 * (step + 1), night, true, false, {}, night ? 0.9f : 0.5f);
        }
        out << i << (provoked ? " provoked" : " calm") << (night ? " night" : " day") << " herd " << herd
            << " player hp "
            << mobRunRound(s.player.health) << " at " << mobRunRound(s.player.pos.x) << ","
            << mobRunRound(s.player.pos.z) << "\n";
        for (const Entity& e : m.entities()) {
            if (!e.alive)
                continue;
            out << "  " << int(e.type) << " at " << mobRunRound(e.pos.x) << "," << mobRunRound(e.pos.y) << ","
                << mobRunRound(e.pos.z) << " hp " << mobRunRound(e.health) << " yaw " << std::lround(e.yaw)
                << " v" << int(e.variant) << " walk " << mobRunRound(e.walkPhase) << (e.angry ? " angry" : "")
                << (e.onGround ? " ground" : "") << "\n";
        }
    }
}

TEST(MobRunsRecord, EveryKindTenSecondsCalmAndProvokedByDayAndNightAloneAndInThrees)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    runKindsInto(out, false, false);
    runKindsInto(out, true, false);
    runKindsInto(out, true, true);
    runKindsInto(out, false, false, 3, true);
    testsupport::expectMatchesRecord("mob_runs", out.str());
}

} // namespace
} // namespace tevak2
