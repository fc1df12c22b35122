// The mirroring boss's pursuit car over a course of players: one standing far
// off, one running away, one who comes close, one up a pillar, a crash, a
// player it may not chase and a seat muzzle; what it asked of the car, when it
// fired from the seat and when it got out, held against the record. Then
// things in flight: storm debris and thrown blocks, bodies that
// fall out of the world, every kind running from a scaring player, slime
// sizes and a box cleared of bodies.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "entity/ZuvovozTactics.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace tevak2 {
namespace {

struct CarCase {
    const char* name;
    glm::vec3 start;             // the player's
    glm::vec3 run = glm::vec3(0.0f);       // the player's steady velocity
    int closeAt = -1;            // the step the player appears 9 blocks ahead of the boss
    int crashAt = -1;            // the step the car reports a crash
    bool seat = false;           // a seat muzzle hook is set
    GameMode mode = GameMode::Survival;
    float pillar = 0.0f;         // the player's stand above the floor
    float health = 0.0f;         // the boss's health to start with, when set
};

TEST(BossCarCourse, WhatTheCarIsAskedAndWhenTheBossFiresFromItOrLeavesIt)
{
    testsupport::initBlockTables();
    const CarCase cases[] = {
        {"standing 48 off", {50.5f, 64.0f, 0.5f}},
        {"running away", {30.5f, 64.0f, 6.5f}, {7.0f, 0.0f, 0.0f}},
        {"running away, with a seat", {30.5f, 64.0f, -6.5f}, {7.0f, 0.0f, 0.0f}, -1, -1, true},
        {"comes close", {50.5f, 64.0f, 0.5f}, glm::vec3(0.0f), 8},
        {"up a pillar", {50.5f, 64.0f, 0.5f}, glm::vec3(0.0f), 8, -1, false, GameMode::Survival, 5.0f},
        {"a crash", {50.5f, 64.0f, 0.5f}, glm::vec3(0.0f), -1, 6},
        {"behind it", {-46.5f, 64.0f, 3.5f}},
        {"not to be chased", {50.5f, 64.0f, 0.5f}, glm::vec3(0.0f), -1, -1, false, GameMode::Creative},
        {"worn down", {50.5f, 64.0f, 0.5f}, glm::vec3(0.0f), -1, -1, false, GameMode::Survival, 0.0f, 6.0f},
    };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    for (const CarCase& c : cases) {
        World world;
        testsupport::fillCells(world, {-60, 60, -24}, {90, 63, 24}, BlockId::Stone);
        testsupport::markGenerated(world);
        Player p;
        p.mode = c.mode;
        p.pos = c.start;
        p.syncCamera();
        Inventory inv;
        EntityManager m(world, 0xCA5u, DimId::Overworld);
        int step = 0;
        std::ostringstream asked;
        m.zuvovozDriveCar = [&](Entity& boss, const EntityManager::ZuvovozCarInput& in, float dt) {
            asked << " " << std::lround(in.steer * 100.0f) << (in.forward ? "f" : "") << (in.handbrake ? "h" : "")
                  << (in.boost ? "b" : "");
            boss.carSpeed = std::min(boss.carSpeed + (in.forward ? 14.0f : -6.0f) * dt, in.boost ? 26.0f : 18.0f);
            boss.yaw += in.steer * 70.0f * dt;
            const float yaw = glm::radians(boss.yaw);
            boss.pos += glm::vec3(std::cos(yaw), 0.0f, std::sin(yaw)) * boss.carSpeed * dt;
            return step == c.crashAt;
        };
        if (c.seat)
            m.zuvovozCarSeat = [](const Entity& boss) { return boss.pos + glm::vec3(0.8f, 1.2f, -0.4f); };
        Entity& fresh = m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f});
        if (c.health > 0.0f)
            fresh.health = c.health;
        out << c.name << ":\n";
        for (step = 0; step < 40; ++step) {
            if (step == c.closeAt) {
                const Entity& boss = m.entities()[0];
                p.pos = boss.pos + glm::vec3(9.0f, c.pillar, 0.0f);
                if (c.pillar > 0.0f)
                    testsupport::fillCells(world, glm::ivec3(p.pos) - glm::ivec3(0, 5, 0),
                                           glm::ivec3(p.pos) - glm::ivec3(0, 1, 0), BlockId::Stone);
            }
            p.vel = c.run;
            p.pos += c.run * 0.05f;
            p.onGround = true;
            p.syncCamera();
            m.update(p, inv, 0.05f, 1.0 + 0.05 * step, false, true, false, {}, 0.5f);
            if (step % 4 != 3)
                continue;
            const Entity& boss = m.entities()[0];
            int shots = 0;
            glm::vec3 firstShot(0.0f);
            for (const std::vector<Entity>* list : {&m.entities(), &m.pending()})
                for (const Entity& e : *list)
                    if (e.alive && e.type != EntityType::Zuvovoz) {
                        if (shots == 0)
                            firstShot = e.pos - boss.pos;
                        ++shots;
                    }
            out << "  " << step << " boss " << boss.pos.x << "," << boss.pos.y << "," << boss.pos.z << " yaw "
                << std::lround(boss.yaw) << " v" << int(boss.variant) << " car " << boss.carSpeed << " vel "
                << boss.vel.x << "," << boss.vel.z << " hp " << boss.health << " held " << boss.equipMain << " shoot "
                << boss.shootCd << " retry " << boss.zuvovozDriveRetry << " stuck " << boss.stuckTime << " tactic "
                << boss.tacticTimer << " shots " << shots << " first " << firstShot.x << "," << firstShot.y << ","
                << firstShot.z << " asked" << asked.str() << "\n";
            asked.str("");
        }
    }
    testsupport::expectMatchesRecord("boss_car_course", out.str());
}

// One step of a boss already at the wheel, with the player at each edge of the
// rules that keep it driving, make it fire from the seat or send it out of the
// car, and at each edge of the car's handbrake and boost.
TEST(BossCarCourse, OneStepAtTheWheelAtEachEdgeOfItsRules)
{
    testsupport::initBlockTables();
    const float sprint = mirrorZuvovozStats(Player{}).sprintSpeed;
    struct Row {
        const char* name;
        float dist;
        float rise = 0.0f;
        float closing = 0.0f; // the player's speed toward the boss
        float bearing = 0.0f; // degrees off the car's heading
        float carSpeed = 0.0f;
        float shootCd = 0.0f;
        bool driving;   // still at the wheel after the step
        bool fired;
        float cross = 0.0f; // the player's speed across the line to the boss
    };
    const Row rows[] = {
        {"exactly 10.5 off", 10.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, true},
        {"just inside 10.5", 10.49f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, false},
        {"inside 10.5, drawing off at the cut", 10.49f, 0.0f, -0.28f * sprint, 0.0f, 0.0f, 0.0f, false, false},
        {"inside 10.5, drawing off faster", 10.49f, 0.0f, -0.3f * sprint, 0.0f, 0.0f, 0.0f, true, true},
        {"exactly 7.5, drawing off faster", 7.5f, 0.0f, -0.3f * sprint, 0.0f, 0.0f, 0.0f, true, true},
        {"just inside 7.5, drawing off faster", 7.49f, 0.0f, -0.3f * sprint, 0.0f, 0.0f, 0.0f, false, false},
        {"just inside 27", 26.99f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, true},
        {"exactly 27", 27.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, false},
        {"the gun not ready", 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, true, false},
        {"3.25 up, just inside 18", 17.99f, 3.25f, 0.0f, 0.0f, 0.0f, 0.0f, false, false},
        {"3.25 up, exactly 18", 18.0f, 3.25f, 0.0f, 0.0f, 0.0f, 0.0f, true, true},
        {"3.15 up, inside 18", 15.0f, 3.15f, 0.0f, 0.0f, 0.0f, 0.0f, true, true},
        {"boost: exactly 28 ahead", 28.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, false},
        {"boost: 28.5 ahead", 28.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, false},
        {"boost: 28.5, 17 off", 28.5f, 0.0f, 0.0f, 17.0f, 0.0f, 0.0f, true, false},
        {"boost: 28.5, 19 off", 28.5f, 0.0f, 0.0f, -19.0f, 0.0f, 0.0f, true, false},
        {"handbrake: 61 off at 9", 20.0f, 0.0f, 0.0f, 61.0f, 9.0f, 0.0f, true, true},
        {"handbrake: 63 off at 9", 20.0f, 0.0f, 0.0f, -63.0f, 9.0f, 0.0f, true, true},
        {"handbrake: 63 off at 7.9", 20.0f, 0.0f, 0.0f, 63.0f, 7.9f, 0.0f, true, true},
        {"handbrake: 63 off backing at 9", 20.0f, 0.0f, 0.0f, 63.0f, -9.0f, 0.0f, true, true},
        {"forward: 111 off", 20.0f, 0.0f, 0.0f, 111.0f, 0.0f, 0.0f, true, true},
        {"forward: 113 off", 20.0f, 0.0f, 0.0f, -113.0f, 0.0f, 0.0f, true, true},
        {"steer: 38 off", 20.0f, 0.0f, 0.0f, 38.0f, 0.0f, 0.0f, true, true},
        {"steer: 50 off", 20.0f, 0.0f, 0.0f, -50.0f, 0.0f, 0.0f, true, true},
        {"led: crossing, the car standing", 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, true, 4.0f},
        {"led: crossing, the car at 24", 20.0f, 0.0f, 0.0f, 0.0f, 24.0f, 0.0f, true, true, -4.0f},
    };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        World world;
        testsupport::fillCells(world, {-4, 60, -40}, {40, 63, 40}, BlockId::Stone);
        if (r.rise > 0.0f)
            testsupport::fillCells(world, {static_cast<int>(r.dist), 64, 0}, {static_cast<int>(r.dist) + 1, 66, 1},
                                   BlockId::Stone);
        testsupport::markGenerated(world);
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {0.5f + r.dist, 64.0f + r.rise, 0.5f};
        p.vel = {-r.closing, 0.0f, r.cross};
        p.onGround = true;
        p.syncCamera();
        Inventory inv;
        EntityManager m(world, 0xCA6u, DimId::Overworld);
        std::ostringstream asked;
        m.zuvovozDriveCar = [&](Entity&, const EntityManager::ZuvovozCarInput& in, float) {
            asked << " steer " << in.steer << (in.forward ? " forward" : "") << (in.handbrake ? " handbrake" : "")
                  << (in.boost ? " boost" : "");
            return false;
        };
        Entity& boss = m.spawn(EntityType::Zuvovoz, {0.5f, 64.0f, 0.5f});
        boss.variant = 0x80 | static_cast<uint8_t>(ZuvovozTactic::Drive);
        boss.tacticTimer = 0.3f;
        boss.yaw = -r.bearing;
        boss.carSpeed = r.carSpeed;
        boss.shootCd = r.shootCd;
        m.update(p, inv, 0.05f, 1.0, false, true, false, {}, 0.5f);
        const Entity& after = m.entities()[0];
        int shots = 0;
        for (const std::vector<Entity>* list : {&m.entities(), &m.pending()})
            for (const Entity& e : *list)
                shots += e.alive && e.type != EntityType::Zuvovoz ? 1 : 0;
        EXPECT_EQ((after.variant & 0x80) != 0, r.driving);
        EXPECT_EQ(shots > 0, r.fired);
        out << r.name << ": v" << int(after.variant) << " car " << after.carSpeed << " timer " << after.tacticTimer
            << " shoot " << after.shootCd << " shots " << shots << " held " << after.equipMain << asked.str() << "\n";
    }
    testsupport::expectMatchesRecord("boss_car_edges", out.str());
}

// Loose blocks flying from a storm or a throw, sent at a player in three modes,
// at a mob, at a catching hook and at bare ground, at speeds about the cut
// where they start to hurt: what each struck, for how much, and how each came
// to rest.
TEST(FlyingThingsRecord, BlocksAtEachTargetAndSpeed)
{
    testsupport::initBlockTables();
    struct Target {
        const char* name;
        GameMode mode;
        bool mob;       // a zombie stands in the way
        int hook;       // 0 no catching hook, 1 a hook that takes the hit, 2 one that lets it pass
        bool player;    // the player stands in the way
    };
    const Target targets[] = {
        {"a survival player", GameMode::Survival, false, 0, true},
        {"a creative player", GameMode::Creative, false, 0, true},
        {"a scaring player", GameMode::Scare, false, 0, true},
        {"a zombie", GameMode::Survival, true, 0, false},
        {"a hook that takes it", GameMode::Survival, true, 1, false},
        {"a hook that lets it pass", GameMode::Survival, true, 2, false},
        {"nothing", GameMode::Survival, false, 0, false},
    };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    for (int what = 0; what < 2; ++what)
        for (const Target& t : targets)
            for (const float speed : {5.9f, 6.9f, 7.1f, 11.9f, 12.1f, 30.0f}) {
                World world;
                testsupport::fillCells(world, {-8, 60, -6}, {30, 63, 6}, BlockId::Stone);
                testsupport::markGenerated(world);
                Player p;
                p.mode = t.mode;
                p.pos = t.player ? glm::vec3(3.5f, 64.0f, 0.5f) : glm::vec3(-6.5f, 64.0f, 4.5f);
                p.syncCamera();
                Inventory inv;
                EntityManager m(world, 0xF1u, DimId::Overworld);
                std::string events;
                m.onPlayerHurt = [&](float d, const glm::vec3& at) {
                    events += " hurt " + std::to_string(std::lround(d * 100.0f)) + " from " +
                              std::to_string(std::lround(at.x * 10.0f));
                };
                m.onMobSound = [&](MobSound s, EntityType k, const glm::vec3&) {
                    events += " sound " + std::to_string(int(s)) + "/" + std::to_string(int(k));
                };
                m.onMobKilled = [&](EntityType k, const glm::vec3&, int by) {
                    events += " killed " + std::to_string(int(k)) + " by " + std::to_string(by);
                };
                if (t.hook != 0)
                    m.onDebrisImpact = [&](const EntityManager::DebrisImpact& d) {
                        events += " caught " + std::to_string(std::lround(d.damage * 100.0f)) + " box " +
                                  std::to_string(std::lround(d.boxMin.x * 10.0f)) + ".." +
                                  std::to_string(std::lround(d.boxMax.x * 10.0f));
                        return t.hook == 1;
                    };
                if (t.mob)
                    m.spawn(EntityType::Zombie, {3.5f, 64.0f, 0.5f});
                // One off the line of flight, which nothing may strike.
                m.spawn(EntityType::Cow, {3.5f, 64.0f, 3.5f});
                const glm::vec3 from(0.5f, 64.6f, 0.5f);
                const glm::vec3 vel(speed, 0.0f, 0.0f);
                if (what == 0)
                    m.spawnTornadoDebris(from, BlockId::Stone, vel);
                else
                    m.spawnThrownBlock(from, vel, BlockId::Cobblestone, 1);
                m.flushPending();
                for (int step = 0; step < 16; ++step)
                    m.update(p, inv, 0.05f, 1.0 + 0.05 * step, false, true, false, {}, 0.5f);
                out << (what == 0 ? "storm stone" : "thrown cobble") << " at " << t.name
                    << " " << speed << ":" << events << "\n";
                for (const Entity& e : m.entities())
                    out << "  " << int(e.type) << (e.alive ? "" : " gone") << " at " << e.pos.x << "," << e.pos.y
                        << "," << e.pos.z << " vel " << e.vel.x << "," << e.vel.z << " hp " << e.health
                        << (e.debris ? " debris" : "") << (e.thrownBlock ? " thrown" : "") << " wait "
                        << e.pickupDelay << " cd " << e.debrisHitCd << " window " << e.thrownTime << "\n";
            }
    testsupport::expectMatchesRecord("flying_things", out.str());
}

// A body that falls out of the bottom of the world, or dies under its rider:
// the rider is let go, and the dough creature alone is brought back up.
TEST(FlyingThingsRecord, FallingOutOfTheWorldOrDyingUnderTheRider)
{
    testsupport::initBlockTables();
    struct Row {
        EntityType kind;
        float y;
        float health;
        bool ridden;
    };
    const Row rows[] = {
        {EntityType::Donkey, -10.5f, 20.0f, true},  {EntityType::Donkey, -10.5f, 20.0f, false},
        {EntityType::Donkey, -9.5f, 20.0f, true},   {EntityType::Donkey, 64.0f, 0.0f, true},
        {EntityType::Tevak8dos, -10.5f, 20.0f, true}, {EntityType::Tevak8dos, -10.5f, 20.0f, false},
        {EntityType::Tevak8dos, -9.5f, 20.0f, false}, {EntityType::Zombie, -10.5f, 20.0f, false},
    };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    for (const Row& r : rows) {
        World world;
        testsupport::fillCells(world, {-4, 60, -4}, {4, 63, 4}, BlockId::Stone);
        testsupport::markGenerated(world);
        Player p;
        p.pos = {2.5f, 64.0f, 0.5f};
        p.syncCamera();
        Inventory inv;
        EntityManager m(world, 0xFA11u, DimId::Overworld);
        Entity& e = m.spawn(r.kind, {0.5f, r.y, 0.5f});
        e.tamed = true;
        e.health = r.health;
        e.ridden = r.ridden;
        p.riding = r.ridden;
        m.update(p, inv, 0.05f, 1.0, false, true, false, {}, 0.5f);
        const Entity& after = m.entities().front();
        out << int(r.kind) << " at " << r.y << " hp " << r.health << (r.ridden ? " ridden" : "") << ": "
            << (after.alive ? "alive" : "gone") << " at " << after.pos.x << "," << after.pos.y << "," << after.pos.z
            << (after.ridden ? " ridden" : "") << (p.riding ? " rider on" : " rider off") << "\n";
    }
    testsupport::expectMatchesRecord("fallen_bodies", out.str());
}

// Every kind once beside a player in the scaring mode, near, at the edge of its
// reach and past it, on the ground, in water and in the air: which way each
// runs, how fast and whether it hops.
TEST(FlyingThingsRecord, EveryKindRunsFromAScaringPlayerWithinReach)
{
    testsupport::initBlockTables();
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    const int count = static_cast<int>(EntityType::COUNT);
    for (int i = 0; i < count; ++i) {
        const EntityType t = static_cast<EntityType>(i);
        int dim = 0;
        while (dim < 14 && !EntityManager::canExistInDimension(t, static_cast<DimId>(dim)))
            ++dim;
        std::string row;
        for (const float away : {5.0f, 17.9f, 18.0f}) {
            World world;
            testsupport::fillCells(world, {-24, 56, -6}, {24, 63, 6}, BlockId::Stone);
            testsupport::fillCells(world, {-3, 60, -3}, {3, 63, 3}, BlockId::Water);
            testsupport::markGenerated(world);
            Player p;
            p.mode = GameMode::Scare;
            p.pos = {0.5f - away, 64.0f, 0.5f};
            p.syncCamera();
            Inventory inv;
            EntityManager m(world, 0x5CA0u + static_cast<uint32_t>(i), static_cast<DimId>(dim));
            Entity& e = m.spawn(t, {0.5f, 64.0f, 0.5f});
            e.angry = true;
            e.alert = 20.0f;
            e.onGround = true;
            m.update(p, inv, 0.05f, 1.0, false, true, false, {}, 0.5f);
            const Entity& after = m.entities().front();
            std::ostringstream cell;
            cell.setf(std::ios::fixed);
            cell.precision(2);
            cell << " | " << after.wishDir.x << "," << after.wishDir.y << "," << after.wishDir.z << " up "
                 << after.vel.y << " yaw " << std::lround(after.yaw) << (after.angry ? " angry" : "") << " alert "
                 << after.alert;
            row += cell.str();
        }
        out << i << row << "\n";
    }
    testsupport::expectMatchesRecord("scared_kinds", out.str());
}

// A slime's body and health by its size byte, and a cleared box that takes the
// living bodies and the flying blocks not yet let in on its edges, and leaves
// those just outside.
TEST(FlyingThingsRecord, SlimeSizesAndABoxClearedOfBodiesUpToItsEdges)
{
    testsupport::initBlockTables();
    World world;
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    {
        EntityManager m(world, 3u, DimId::Overworld);
        for (int v = 0; v <= 5; ++v) {
            Entity e;
            e.type = EntityType::Slime;
            e.variant = static_cast<uint8_t>(v);
            m.applySlimeSize(e);
            out << "slime " << v << " edge " << e.size.x << "," << e.size.y << "," << e.size.z << " hp " << e.health
                << "\n";
        }
    }
    EntityManager m(world, 3u, DimId::Overworld);
    const glm::vec2 spots[] = {{-4.0f, 0.0f},  {-4.01f, 0.0f}, {6.0f, 0.0f},  {6.01f, 0.0f}, {0.0f, -2.0f},
                               {0.0f, -2.01f}, {0.0f, 3.0f},   {0.0f, 3.01f}, {6.0f, 3.0f}, {-4.0f, -2.0f}};
    for (const glm::vec2 s : spots)
        m.spawn(EntityType::Cow, {s.x, 64.0f, s.y});
    m.flushPending();
    for (const glm::vec2 s : spots)
        m.spawnTornadoDebris({s.x, 64.0f, s.y}, BlockId::Stone, glm::vec3(0.0f));
    ASSERT_EQ(m.pending().size(), std::size(spots));
    m.despawnInHorizontalBounds(-4.0f, 6.0f, -2.0f, 3.0f);
    for (const Entity& e : m.entities())
        out << "living " << int(e.type) << " at " << e.pos.x << "," << e.pos.z << (e.alive ? " kept" : " cleared")
            << "\n";
    for (const Entity& e : m.pending())
        out << "waiting " << int(e.type) << " at " << e.pos.x << "," << e.pos.z << " kept\n";
    testsupport::expectMatchesRecord("slimes_and_cleared_box", out.str());
}

// A sticky body feels a surface only along a normal at least half a unit long,
// and only when the box moved that far against it meets a block.
TEST(FlyingThingsRecord, AStickyBodyFeelsOnlyTheSurfaceItIsPressedAgainst)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-3, 63, -3}, {3, 63, 3}, BlockId::Stone);
    testsupport::fillCells(world, {1, 64, -3}, {1, 66, 3}, BlockId::Stone);
    testsupport::markGenerated(world);
    EntityManager m(world, 4u, DimId::Overworld);
    Entity& e = m.spawn(EntityType::ToskoCube, {0.5f, 64.0f, 0.5f});
    e.size = glm::vec3(0.8f);
    struct Row {
        glm::vec3 normal;
        float distance;
        bool touches;
    };
    const Row rows[] = {
        {{-1.0f, 0.0f, 0.0f}, 0.15f, true},  {{-1.0f, 0.0f, 0.0f}, 0.05f, false},
        {{-0.5f, 0.0f, 0.0f}, 0.3f, true},   {{-0.49f, 0.0f, 0.0f}, 0.4f, false},
        {{1.0f, 0.0f, 0.0f}, 0.15f, false},  {{0.0f, 1.0f, 0.0f}, 0.05f, true},
        {{0.0f, -1.0f, 0.0f}, 0.15f, false}, {{0.0f, 0.0f, 0.0f}, 0.15f, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(m.stickySurfaceContact(e, r.normal, r.distance), r.touches)
            << r.normal.x << "," << r.normal.y << "," << r.normal.z << " by " << r.distance;
}

} // namespace
} // namespace tevak2
