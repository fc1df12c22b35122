// The final boss in the scenes the mob sweeps run it through: on open ground, over a pit, in its car,
// after a player who runs, strafes round it or swims, by day and by night. In each it fires its
// shotgun, and since nothing else strikes it there, it ends the scene with the health it began with
// (the player's maximum, or less when it started lower): its own pellets leave from inside its
// enlarged body and must never wear it down.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace tevak2 {
namespace {

enum class VolleyGround { Open, Pit, Pillar, Flooded };

struct OwnVolleyScene {
    const char* name;
    glm::vec3 player;
    glm::vec3 walk = glm::vec3(0.0f); // the player's steady velocity
    VolleyGround ground = VolleyGround::Open;
    bool car = false;      // a pursuit car answers the boss's driving
    bool circle = false;   // the player strafes round the boss at nine blocks
    bool night = false;
    float startHealth = 0.0f; // the boss's health before its first step, when set
    int steps = 60;
    float health; // the boss's health at the end
};

struct OwnVolleyOutcome {
    int volleys = 0;
    float health = -1.0f;
};

void buildOwnVolleyGround(World& w, const OwnVolleyScene& s)
{
    testsupport::fillCells(w, {-20, 56, -20}, {60, 63, 20}, BlockId::Stone);
    const glm::ivec3 at(glm::floor(s.player));
    if (s.ground == VolleyGround::Pit)
        testsupport::fillCells(w, {at.x - 1, 60, at.z - 1}, {at.x + 1, 63, at.z + 1}, BlockId::Air);
    if (s.ground == VolleyGround::Pillar)
        testsupport::fillCells(w, {at.x, 64, at.z}, {at.x, at.y - 1, at.z}, BlockId::Stone);
    if (s.ground == VolleyGround::Flooded)
        testsupport::fillCells(w, {-20, 64, -20}, {20, 70, 20}, BlockId::Water);
    testsupport::markGenerated(w);
}

OwnVolleyOutcome runOwnVolleyScene(const OwnVolleyScene& s)
{
    testsupport::initBlockTables();
    World world;
    buildOwnVolleyGround(world, s);
    Player p;
    p.mode = GameMode::Survival;
    p.pos = s.player;
    p.syncCamera();
    Inventory inv;
    EntityManager m(world, 0xB055u, DimId::Overworld);
    OwnVolleyOutcome out;
    m.onMobSound = [&out](MobSound sound, EntityType t, const glm::vec3&) {
        out.volleys += sound == MobSound::Shot && t == EntityType::Zuvovoz;
    };
    // The player only keeps count of the hits, so that every scene runs its whole length.
    m.onPlayerHurt = [](float, const glm::vec3&) {};
    if (s.car)
        m.zuvovozDriveCar = [](Entity& boss, const EntityManager::ZuvovozCarInput& in, float dt) {
            boss.carSpeed = std::min(boss.carSpeed + (in.forward ? 14.0f : -6.0f) * dt, 18.0f);
            boss.yaw += in.steer * 70.0f * dt;
            const float yaw = glm::radians(boss.yaw);
            boss.pos += glm::vec3(std::cos(yaw), 0.0f, std::sin(yaw)) * boss.carSpeed * dt;
            return false;
        };
    const uint32_t id = m.spawn(EntityType::Zuvovoz, {0.5f, 64.0f, 0.5f}).netId;
    m.flushPending();
    Entity* boss = m.entityByNetId(id);
    boss->angry = true;
    boss->alert = 30.0f;
    if (s.startHealth > 0.0f)
        boss->health = s.startHealth;
    for (int step = 0; step < s.steps; ++step) {
        if (s.circle) {
            const float a = 0.5236f * 0.05f * static_cast<float>(step);
            p.pos = {9.0f * std::cos(a) + 0.5f, s.player.y, 9.0f * std::sin(a) + 0.5f};
            p.vel = {-9.0f * 0.5236f * std::sin(a), 0.0f, 9.0f * 0.5236f * std::cos(a)};
            p.camera.yaw = std::atan2(-std::sin(a), -std::cos(a)) * 57.29578f;
        } else {
            p.vel = s.walk;
            p.pos += s.walk * 0.05f;
        }
        p.syncCamera();
        m.update(p, inv, 0.05f, 0.05 * (step + 1), s.night, true, false, {}, s.night ? 0.9f : 0.5f);
    }
    if (const Entity* b = m.entityByNetId(id); b && b->alive)
        out.health = b->health;
    return out;
}

TEST(BossOwnVolleys, InEverySceneItFiresAndEndsWithTheHealthItBegan)
{
    // The boss takes the player's maximum health (20) on its first step, or keeps less.
    const OwnVolleyScene scenes[] = {
        {"open ground, 7 ahead", {7.5f, 64.0f, 0.5f}, {}, VolleyGround::Open, false, false, false, 0.0f, 60, 20.0f},
        {"open ground, 15 ahead", {15.5f, 64.0f, 0.5f}, {}, VolleyGround::Open, false, false, false, 0.0f, 60, 20.0f},
        {"open ground, 21 ahead", {21.5f, 64.0f, 0.5f}, {}, VolleyGround::Open, false, false, false, 0.0f, 60, 20.0f},
        {"down a pit, 7 ahead", {7.5f, 60.0f, 0.5f}, {}, VolleyGround::Pit, false, false, false, 0.0f, 60, 20.0f},
        {"down a pit, 15 ahead", {15.5f, 60.0f, 0.5f}, {}, VolleyGround::Pit, false, false, false, 0.0f, 60, 20.0f},
        {"up a pillar, 30 ahead", {30.5f, 67.0f, 0.5f}, {}, VolleyGround::Pillar, false, false, false, 0.0f, 60, 20.0f},
        {"from the car, 48 off", {50.5f, 64.0f, 0.5f}, {}, VolleyGround::Open, true, false, false, 0.0f, 40, 20.0f},
        {"from the car, after a runner", {30.5f, 64.0f, 6.5f}, {7.0f, 0.0f, 0.0f}, VolleyGround::Open, true, false,
         false, 0.0f, 40, 20.0f},
        {"from the car, worn down to 6", {50.5f, 64.0f, 0.5f}, {}, VolleyGround::Open, true, false, false, 6.0f, 40,
         6.0f},
        {"far off walking away, at night", {24.5f, 64.0f, 0.5f}, {1.5f, 0.0f, 0.2f}, VolleyGround::Open, false, false,
         true, 120.0f, 80, 20.0f},
        {"a player strafing round it", {9.5f, 64.0f, 0.5f}, {}, VolleyGround::Open, false, true, false, 0.0f, 120,
         20.0f},
        {"a player strafing round it, under water", {9.5f, 66.0f, 0.5f}, {}, VolleyGround::Flooded, false, true, false,
         0.0f, 120, 20.0f},
        {"a player running past far off", {-4.0f, 64.0f, 16.5f}, {6.0f, 0.0f, 0.0f}, VolleyGround::Open, false, false,
         false, 0.0f, 60, 20.0f},
        {"beside a standing player, at night", {6.5f, 64.0f, 4.5f}, {}, VolleyGround::Open, false, false, true, 0.0f,
         80, 20.0f},
    };
    for (const OwnVolleyScene& s : scenes) {
        SCOPED_TRACE(s.name);
        const OwnVolleyOutcome r = runOwnVolleyScene(s);
        EXPECT_GT(r.volleys, 0) << "the boss fires its shotgun in this scene";
        EXPECT_FLOAT_EQ(r.health, s.health) << "nothing but its own pellets could have hurt it";
    }
}

} // namespace
} // namespace tevak2

// A caster's shots leave from inside its own body too: the crystal boss's shards, whole and below half health,
// and the dungeon caster's curse bolts never strike the one that cast them, set it alight or curse it.
TEST(BossOwnVolleys, ACastersOwnShotsNeverStrikeIt)
{
    struct Row {
        const char* name;
        EntityType kind;
        float worn;   // the share of its health it starts with
        float health; // at the end
    };
    const Row rows[] = {
        {"the crystal boss, whole", EntityType::Vantosh, 1.0f, 900.0f},
        {"the crystal boss at 40 %", EntityType::Vantosh, 0.4f, 360.0f},
        {"the dungeon caster", EntityType::DungeonCaster, 1.0f, 34.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::initBlockTables();
        World world;
        testsupport::fillCells(world, {-30, 58, -30}, {30, 63, 30}, BlockId::Stone);
        testsupport::markGenerated(world);
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {14.5f, 64.0f, 0.5f};
        p.syncCamera();
        Inventory inv;
        int dim = 0;
        while (dim < 14 && !EntityManager::canExistInDimension(r.kind, static_cast<DimId>(dim)))
            ++dim;
        EntityManager m(world, 0x7A7705u, static_cast<DimId>(dim));
        m.onPlayerHurt = [](float, const glm::vec3&) {};
        const uint32_t id = m.spawn(r.kind, {0.5f, 64.0f, 0.5f}).netId;
        m.flushPending();
        m.entityByNetId(id)->health *= r.worn;
        m.entityByNetId(id)->angry = true;
        std::set<uint32_t> shots;
        for (int step = 0; step < 100; ++step) {
            m.update(p, inv, 0.1f, 0.1 * (step + 1), false, true, false, {}, 0.5f);
            for (const std::vector<Entity>* list : {&m.entities(), &m.pending()})
                for (const Entity& e : *list)
                    if (e.type == EntityType::Fireball && e.shooterNetId == id)
                        shots.insert(e.netId);
        }
        const Entity* caster = m.entityByNetId(id);
        ASSERT_NE(caster, nullptr);
        EXPECT_FALSE(shots.empty()) << "it casts at the player";
        EXPECT_FLOAT_EQ(caster->health, r.health);
        EXPECT_EQ(caster->burnTime, 0.0f);
        EXPECT_TRUE(caster->effects.empty());
    }
}
