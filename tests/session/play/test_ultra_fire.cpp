// Shots of the Ultra arsenal in a small world: a revolver stops at the first
// creature, a piercing beam hits the whole line, a wall stops both, an
// overpumped shotgun spares a creative player, the time stop says so, and a
// malicious rail blasts at the creature it stopped on.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "player/UltraArsenal.h"
#include "session/play/UltraFire.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// The callbacks in w record hits and chat lines instead of acting on them, so a recorded hit costs
// the creature no health. Member order matters, because mobs is built from world. As w keeps
// pointers to the members and lambdas that capture this, a FireRange must stay where it was made
// and not be copied.
struct FireRange {
    World world;
    EntityManager mobs{world, 5, DimId::Overworld};
    Player player;
    std::vector<std::pair<int, float>> hits;
    std::vector<std::string> lines;
    UltraFireWorld w;

    FireRange()
    {
        testsupport::initBlockTables();
        // Stone fills y 60 to 63, so the floor's top is at 64, the height at which the player and
        // the creatures stand.
        testsupport::fillCells(world, {-4, 60, -4}, {24, 63, 4}, BlockId::Stone);
        testsupport::markGenerated(world);
        player.pos = {0.5f, 64.0f, 0.5f};
        w.world = &world;
        w.entities = &mobs;
        w.player = &player;
        w.attack = [this](int entity, float damage, const glm::vec3&) { hits.emplace_back(entity, damage); };
        w.say = [this](const std::string& line) { lines.push_back(line); };
    }
    int add(EntityType type, float x)
    {
        mobs.spawn(type, {x, 64.0f, 0.5f});
        // The flush comes before the count, so the new creature is already the last entity and its
        // index is the size minus one. Hits are compared with this index.
        mobs.flushPending();
        return static_cast<int>(mobs.entities().size()) - 1;
    }
    void fire(UltraFireKind kind, float damage, int count = 1)
    {
        UltraFireEvent e;
        e.kind = kind;
        e.damage = damage;
        e.count = count;
        e.radius = 4.0f;
        // The shot starts 0.7 below the eyes and runs level along x at z 0.5, the line on which
        // add places its creatures.
        fireUltraShot(w, e, player.eyePos() - glm::vec3(0.0f, 0.7f, 0.0f), {1.0f, 0.0f, 0.0f});
    }
};

} // namespace

TEST(UltraFire, HitScansStopOrPierceAndWallsStopBoth)
{
    FireRange r;
    const int near = r.add(EntityType::Zombie, 4.5f);
    const int far = r.add(EntityType::Zombie, 8.5f);
    r.fire(UltraFireKind::Revolver, 6.0f);
    ASSERT_EQ(r.hits.size(), 1u) << "a revolver shot ends at the first creature";
    EXPECT_EQ(r.hits[0].first, near);
    EXPECT_FLOAT_EQ(r.hits[0].second, 6.0f * r.player.attackMultiplier());

    r.hits.clear();
    // Damage 9 over 3 beams gives 3 a beam, and 3 beams through 2 creatures give 6 hits, of which
    // the first two are near and far.
    r.fire(UltraFireKind::PiercerBeam, 9.0f, 3);
    ASSERT_EQ(r.hits.size(), 6u) << "three beams, each through both";
    EXPECT_EQ(r.hits[0].first, near) << "in order of distance";
    EXPECT_EQ(r.hits[1].first, far);
    EXPECT_FLOAT_EQ(r.hits[0].second, 3.0f * r.player.attackMultiplier()) << "the damage is shared by the beams";

    r.hits.clear();
    r.world.setBlock(6, 64, 0, BlockId::Stone);
    r.world.setBlock(6, 65, 0, BlockId::Stone);
    r.fire(UltraFireKind::PiercerBeam, 9.0f, 1);
    ASSERT_EQ(r.hits.size(), 1u) << "the wall stops the beam before the far one";
    EXPECT_EQ(r.hits[0].first, near);
}

TEST(UltraFire, AnOverpumpedShotgunSparesACreativePlayer)
{
    FireRange r;
    r.player.mode = GameMode::Creative;
    r.add(EntityType::Zombie, 2.5f);
    r.add(EntityType::Zombie, 12.5f);
    const float health = r.player.health;
    // A count of 0 makes this the overpumped blast. With radius 4, the creature 2 blocks away is
    // inside it and the one 12 blocks away is not.
    r.fire(UltraFireKind::Shotgun, 5.0f, 0);
    EXPECT_EQ(r.player.health, health);
    EXPECT_EQ(r.hits.size(), 1u) << "only the creature within the radius";

    r.player.mode = GameMode::Survival;
    r.hits.clear();
    r.fire(UltraFireKind::Shotgun, 5.0f, 0);
    EXPECT_LT(r.player.health, health) << "in survival the blast hurts the player too";
}

TEST(UltraFire, TimeStopFreezesAndReleasesTheRockets)
{
    FireRange r;
    UltraFireEvent e;
    e.kind = UltraFireKind::FreezeRockets;
    e.frozen = true;
    fireUltraShot(r.w, e, r.player.eyePos(), {1.0f, 0.0f, 0.0f});
    e.frozen = false;
    fireUltraShot(r.w, e, r.player.eyePos(), {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0], "[ULTRA] ROCKETS FROZEN");
    EXPECT_EQ(r.lines[1], "[ULTRA] ROCKETS RELEASED");
}

TEST(UltraFire, AMaliciousRailBlastsWhereItStruck)
{
    FireRange r;
    const int struck = r.add(EntityType::Zombie, 4.5f);
    const int beside = r.add(EntityType::Zombie, 7.5f);
    const int far = r.add(EntityType::Zombie, 20.5f);
    std::vector<glm::vec3> bursts;
    r.w.burst = [&bursts](const glm::vec3& at, const glm::vec3&, int count, float) {
        // Bursts of another size are ignored, so the shot may throw other particles without
        // upsetting the count below.
        if (count == 42)
            bursts.push_back(at);
    };
    r.fire(UltraFireKind::MaliciousRail, 10.0f);
    const float m = r.player.attackMultiplier();
    std::vector<int> splashed;
    // The exact comparison picks out hits at 0.55 of the damage. The creature at 7.5 is 7 blocks
    // from the player but 3 from the struck one, so radius 4 reaches it from the struck creature
    // and not from the player.
    for (const auto& [entity, damage] : r.hits)
        if (damage == 0.55f * 10.0f * m)
            splashed.push_back(entity);
    EXPECT_EQ(splashed, (std::vector<int>{struck, beside})) << "the blast is at the creature the rail stopped on";
    EXPECT_EQ(std::count(splashed.begin(), splashed.end(), far), 0);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_LT(std::fabs(bursts[0].x - 4.5f), 0.5f);
}
