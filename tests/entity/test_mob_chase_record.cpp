// Every kind, provoked, chasing a player who strafes a circle round it in small steps, on dry ground
// and under water: where each mob and everything it throws or fires stands, how fast it goes and what
// it has done to the player, written every two seconds. And a blast in a half-walled room: what reaches
// each body, on each side of the wall, blown out and drawn in. A step of any brain's aim, lead, reach
// or shot shows as the rows it moved.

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

struct ChaseScene {
    World world;
    Player player;
    Inventory inventory;
};

float chaseRound(float v) { return std::round(v * 100.0f) / 100.0f; }

void writeBodies(std::ostringstream& out, const EntityManager& m)
{
    for (const Entity& e : m.entities()) {
        if (!e.alive)
            continue;
        out << "  " << int(e.type) << " at " << chaseRound(e.pos.x) << "," << chaseRound(e.pos.y) << ","
            << chaseRound(e.pos.z) << " v " << chaseRound(e.vel.x) << "," << chaseRound(e.vel.y) << ","
            << chaseRound(e.vel.z) << " hp " << chaseRound(e.health) << " yaw " << std::lround(e.yaw) << " walk "
            << chaseRound(e.walkPhase) << (e.angry ? " angry" : "") << (e.onGround ? " ground" : "") << "\n";
    }
}

void chaseEveryKind(std::ostringstream& out, bool underwater)
{
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        ChaseScene s;
        testsupport::fillCells(s.world, {-20, 60, -20}, {20, 63, 20}, BlockId::Stone);
        if (underwater)
            testsupport::fillCells(s.world, {-20, 64, -20}, {20, 70, 20}, BlockId::Water);
        testsupport::markGenerated(s.world);
        s.player.mode = GameMode::Survival;
        int dim = 0;
        while (dim < 14 && !EntityManager::canExistInDimension(t, static_cast<DimId>(dim)))
            ++dim;
        EntityManager m(s.world, 0xC4A5E000u + static_cast<uint32_t>(i), static_cast<DimId>(dim));
        Entity& mob = m.spawn(t, {0.5f, 64.0f, 0.5f});
        mob.angry = true;
        mob.alert = 30.0f;
        out << i << " in " << dim << (underwater ? " under water" : "") << "\n";
        for (int step = 0; step < 120; ++step) {
            // Round the mob at nine blocks, a quarter turn in three seconds, facing it.
            const float a = 0.5236f * 0.05f * static_cast<float>(step);
            s.player.pos = {9.0f * std::cos(a) + 0.5f, underwater ? 66.0f : 64.0f, 9.0f * std::sin(a) + 0.5f};
            s.player.vel = {-9.0f * 0.5236f * std::sin(a), 0.0f, 9.0f * 0.5236f * std::cos(a)};
            s.player.camera.yaw = std::atan2(-std::sin(a), -std::cos(a)) * 57.29578f;
            s.player.syncCamera();
            m.update(s.player, s.inventory, 0.05f, 0.05 * (step + 1), false, true, false, {}, 0.5f);
            if (step % 40 == 39) {
                out << " t " << (step + 1) / 20 << " player hp " << chaseRound(s.player.health) << " pushed "
                    << chaseRound(s.player.vel.x) << "," << chaseRound(s.player.vel.y) << "\n";
                writeBodies(out, m);
            }
        }
    }
}

TEST(MobChaseRecord, EveryKindProvokedByAPlayerStrafingRoundIt)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    chaseEveryKind(out, false);
    chaseEveryKind(out, true);
    testsupport::expectMatchesRecord("mob_chase", out.str());
}

TEST(MobChaseRecord, ABlastReachesEachBodyByWhatShieldsIt)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    const glm::vec3 spots[] = {{3.5f, 64, 0.5f},  {-3.5f, 64, 0.5f}, {0.5f, 64, 3.5f},  {0.5f, 64, -3.5f},
                               {5.5f, 64, 2.0f},  {5.5f, 64, -1.0f}, {-2.0f, 64, -5.0f}, {2.5f, 65.5f, 2.5f}};
    for (const bool implode : {false, true}) {
        for (const float exposure : {1.0f, 0.5f}) {
            ChaseScene s;
            testsupport::fillCells(s.world, {-12, 60, -12}, {12, 63, 12}, BlockId::Stone);
            // A wall east of the charge covering only z = 0..1, and a post south of it.
            testsupport::fillCells(s.world, {2, 64, 0}, {2, 66, 1}, BlockId::Stone);
            testsupport::fillCells(s.world, {0, 64, -2}, {0, 65, -2}, BlockId::Stone);
            testsupport::markGenerated(s.world);
            s.player.mode = GameMode::Survival;
            s.player.pos = {4.5f, 64.0f, 1.2f};
            s.player.syncCamera();
            EntityManager m(s.world, 0xB1A57000u, DimId{});
            for (size_t k = 0; k < std::size(spots); ++k)
                m.spawn(k % 2 ? EntityType::Pig : EntityType::Sheep, spots[k]);
            float hurt = 0.0f;
            m.onPlayerHurt = [&hurt](float d, const glm::vec3&) { hurt += d; };
            m.blastWave(s.player, {0.5f, 64.5f, 0.5f}, 7.0f, 20.0f, 9.0f, implode, exposure);
            out << (implode ? "drawn in" : "blown out") << " exposure " << exposure << ": player hurt "
                << chaseRound(hurt) << " v " << chaseRound(s.player.vel.x) << "," << chaseRound(s.player.vel.y) << ","
                << chaseRound(s.player.vel.z) << "\n";
            writeBodies(out, m);
        }
    }
    testsupport::expectMatchesRecord("blast_bodies", out.str());
}

} // namespace
} // namespace tevak2
