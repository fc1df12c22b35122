// The mirroring boss's pursuit car over a course of players: one standing far
// off, one running away, one who comes close, one up a pillar, a crash, a
// player it may not chase and a seat muzzle; what it asked of the car, when it
// fired from the seat and when it got out, each step against its rules, and
// the whole course as it ran against the record. Then
// things in flight: storm debris and thrown blocks, bodies that
// fall out of the world, every kind running from a scaring player, slime
// sizes and a box cleared of bodies.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "entity/ZuvovozTactics.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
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

// The car under the boss, a stand-in for the driving step: speed, turn and
// travel along the heading from what the boss asks.
void driveStandIn(Entity& boss, const EntityManager::ZuvovozCarInput& in, float dt)
{
    boss.carSpeed = std::min(boss.carSpeed + (in.forward ? 14.0f : -6.0f) * dt, in.boost ? 26.0f : 18.0f);
    boss.yaw += in.steer * 70.0f * dt;
    const float yaw = glm::radians(boss.yaw);
    boss.pos += glm::vec3(std::cos(yaw), 0.0f, std::sin(yaw)) * boss.carSpeed * dt;
}

// The player's part of one step of a course: it appears ahead of the boss at
// the case's step (on its pillar), then runs at the case's steady velocity.
// The record's cases and the table's rows both name closeAt, pillar and run.
template <class Case>
void playerCourseStep(const Case& c, int step, Player& p, World& world, EntityManager& m)
{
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
}

// The record keeps what the rules below leave open: where the boss goes on foot
// after leaving the car, and the exact draw of each volley's spread.
TEST(BossCarCourseRecord, EveryFourthStepOfTheCourseAsItRan)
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
            driveStandIn(boss, in, dt);
            return step == c.crashAt;
        };
        if (c.seat)
            m.zuvovozCarSeat = [](const Entity& boss) { return boss.pos + glm::vec3(0.8f, 1.2f, -0.4f); };
        Entity& fresh = m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f});
        if (c.health > 0.0f)
            fresh.health = c.health;
        out << c.name << ":\n";
        for (step = 0; step < 40; ++step) {
            playerCourseStep(c, step, p, world, m);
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

struct CarCourseRow {
    const char* name;
    glm::vec3 start;             // the player's
    glm::vec3 run = glm::vec3(0.0f);       // the player's steady velocity
    int closeAt = -1;            // the step the player appears 9 blocks ahead of the boss
    int crashAt = -1;            // the step the car reports a crash
    bool seat = false;           // a seat muzzle hook is set
    GameMode mode = GameMode::Survival;
    float pillar = 0.0f;         // the player's stand above the floor
    float health = 0.0f;         // the boss's health to start with, when set
    // What must come of it:
    bool drives = true;          // the boss takes the wheel
    bool firesFromCar = false;
    int leavesAs = -1;           // the tactic it takes on leaving the car (-1 stays at the wheel)
    float endHealth = 20.0f;     // the player's maximum, which the boss mirrors, or less when it started lower
};

// The car input the boss must ask for, worked from its pose and the player's as the step began.
EntityManager::ZuvovozCarInput carInputFor(const Entity& boss, const Player& p)
{
    const float s = std::max(std::abs(boss.carSpeed), 16.0f);
    const float lead = std::clamp(glm::length(glm::vec2(p.pos.x - boss.pos.x, p.pos.z - boss.pos.z)) / s, 0.0f, 1.05f);
    const glm::vec2 target(p.pos.x + p.vel.x * lead, p.pos.z + p.vel.z * lead);
    const float heading = glm::degrees(std::atan2(target.y - boss.pos.z, target.x - boss.pos.x));
    float diff = std::fmod(heading - boss.yaw + 540.0f, 360.0f);
    diff = (diff < 0.0f ? diff + 360.0f : diff) - 180.0f;
    EntityManager::ZuvovozCarInput in;
    in.steer = std::clamp(diff / 38.0f, -1.0f, 1.0f);
    in.forward = std::abs(diff) < 112.0f;
    in.handbrake = std::abs(diff) > 62.0f && std::abs(boss.carSpeed) > 8.0f;
    in.boost = std::abs(diff) < 18.0f && glm::length(glm::vec2(p.pos.x - boss.pos.x, p.pos.z - boss.pos.z)) > 28.0f;
    return in;
}

// The boss drives after players over a course, and at every step at the wheel it asks the car for what the
// pursuit point gives, fires from the seat only inside 27 with the gun ready, stays in while the player is far
// or drawing off, and gets out as a pillar builder under a player high above it, else as a gunner; a crash
// keeps it from the wheel for five seconds. Its own pellets leave it whole.
TEST(BossCarCourse, WhatTheCarIsAskedAndWhenTheBossFiresFromItOrLeavesIt)
{
    testsupport::initBlockTables();
    const int shotgun = int(ZuvovozTactic::Shotgun);
    const int pillar = int(ZuvovozTactic::Pillar);
    const int breach = int(ZuvovozTactic::Breach);
    const CarCourseRow cases[] = {
        {"standing 48 off", {50.5f, 64.0f, 0.5f}, {}, -1, -1, false, GameMode::Survival, 0.0f, 0.0f, true, true},
        {"running away", {30.5f, 64.0f, 6.5f}, {7.0f, 0.0f, 0.0f}, -1, -1, false, GameMode::Survival, 0.0f, 0.0f,
         true, true},
        {"running away, with a seat", {30.5f, 64.0f, -6.5f}, {7.0f, 0.0f, 0.0f}, -1, -1, true, GameMode::Survival,
         0.0f, 0.0f, true, true},
        {"comes close", {50.5f, 64.0f, 0.5f}, {}, 8, -1, false, GameMode::Survival, 0.0f, 0.0f, true, false, shotgun},
        {"up a pillar", {50.5f, 64.0f, 0.5f}, {}, 8, -1, false, GameMode::Survival, 5.0f, 0.0f, true, false, pillar},
        {"a crash", {50.5f, 64.0f, 0.5f}, {}, -1, 6, false, GameMode::Survival, 0.0f, 0.0f, true, false, breach},
        {"behind it", {-46.5f, 64.0f, 3.5f}},
        {"not to be chased", {50.5f, 64.0f, 0.5f}, {}, -1, -1, false, GameMode::Creative, 0.0f, 0.0f, false},
        {"worn down", {50.5f, 64.0f, 0.5f}, {}, -1, -1, false, GameMode::Survival, 0.0f, 6.0f, true, true, -1, 6.0f},
    };
    for (const CarCourseRow& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        testsupport::fillCells(world, {-60, 60, -24}, {90, 63, 24}, BlockId::Stone);
        testsupport::markGenerated(world);
        Player p;
        p.mode = c.mode;
        p.pos = c.start;
        p.syncCamera();
        Inventory inv;
        EntityManager m(world, 0xCA5u, DimId::Overworld);
        const float sprint = mirrorZuvovozStats(p).sprintSpeed;
        int step = 0;
        int wheelSteps = 0;
        int volleys = 0;
        bool firedFromCar = false;
        int leftAs = -1;
        int drivesAfterCrash = 0;
        // The boss as it took the wheel this step: what the stay, fire and leave rules read.
        bool atWheel = false;
        Entity before;
        m.onMobSound = [&volleys](MobSound s, EntityType, const glm::vec3&) { volleys += s == MobSound::Shot; };
        m.onPlayerHurt = [](float, const glm::vec3&) {};
        m.zuvovozDriveCar = [&](Entity& boss, const EntityManager::ZuvovozCarInput& in, float dt) {
            const EntityManager::ZuvovozCarInput want = carInputFor(boss, p);
            EXPECT_NEAR(in.steer, want.steer, 1e-3f) << "step " << step;
            EXPECT_EQ(in.forward, want.forward) << "step " << step;
            EXPECT_EQ(in.handbrake, want.handbrake) << "step " << step;
            EXPECT_EQ(in.boost, want.boost) << "step " << step;
            atWheel = true;
            before = boss;
            ++wheelSteps;
            drivesAfterCrash += c.crashAt >= 0 && step > c.crashAt;
            driveStandIn(boss, in, dt);
            return step == c.crashAt;
        };
        if (c.seat)
            m.zuvovozCarSeat = [](const Entity& boss) { return boss.pos + glm::vec3(0.8f, 1.2f, -0.4f); };
        Entity& fresh = m.spawn(EntityType::Zuvovoz, {2.5f, 64.0f, 0.5f});
        if (c.health > 0.0f)
            fresh.health = c.health;
        for (step = 0; step < 40; ++step) {
            playerCourseStep(c, step, p, world, m);
            atWheel = false;
            const int volleysBefore = volleys;
            std::set<uint32_t> shotsBefore;
            for (const std::vector<Entity>* list : {&m.entities(), &m.pending()})
                for (const Entity& e : *list)
                    shotsBefore.insert(e.netId);
            m.update(p, inv, 0.05f, 1.0 + 0.05 * step, false, c.mode != GameMode::Creative, false, {}, 0.5f);
            const Entity& boss = m.entities()[0];
            const bool fired = volleys > volleysBefore;
            if (!atWheel) {
                EXPECT_FALSE(zuvovozIsDriving(boss.variant)) << "step " << step;
                if (wheelSteps > 0 && leftAs < 0)
                    leftAs = boss.variant & 7;
                continue;
            }
            const glm::vec2 to(p.pos.x - before.pos.x, p.pos.z - before.pos.z);
            const float dist = glm::length(to);
            const float closing = dist > 0.01f ? -glm::dot(glm::vec2(p.vel.x, p.vel.z), to / dist) : 0.0f;
            const float rise = p.pos.y - before.pos.y;
            const bool climb = rise > 3.2f && dist < 18.0f;
            const bool stays = !climb && dist >= 7.5f && (dist >= 10.5f || closing < -0.28f * sprint);
            EXPECT_EQ(zuvovozIsDriving(boss.variant), stays) << "step " << step << " at " << dist;
            if (stays) {
                // The wheels turn the body's walk cycle with the car's speed.
                EXPECT_NEAR(boss.walkPhase - before.walkPhase, std::abs(boss.carSpeed) * 0.05f * 0.4f, 1e-3f)
                    << "step " << step;
                EXPECT_EQ(fired, dist < 27.0f && before.shootCd <= 0.0f) << "step " << step << " at " << dist;
                firedFromCar |= fired;
            } else {
                EXPECT_FALSE(fired) << "step " << step;
                EXPECT_EQ(int(boss.variant), climb ? pillar : shotgun) << "step " << step;
                EXPECT_EQ(boss.carSpeed, 0.0f);
                leftAs = boss.variant & 7;
            }
            if (step == c.crashAt) {
                EXPECT_FLOAT_EQ(boss.zuvovozDriveRetry, 5.0f) << "no wheel for five seconds after a crash";
                EXPECT_EQ(boss.tacticTimer, 0.0f) << "the crash ends the drive at once";
            }
            if (fired) {
                // Nine pellets at 48 from the muzzle (the seat's, lifted, when the car has one), 0.78 along their
                // way, spread narrowly about the player's led eye.
                const glm::vec3 seat(0.8f, 1.2f, -0.4f);
                const glm::vec3 muzzle = c.seat ? boss.pos + seat * 2.25f + glm::vec3(0.0f, 0.27f, 0.0f)
                                                : boss.pos + glm::vec3(0.0f, 3.0375f, 0.0f);
                const float reach = glm::length(p.eyePos() - muzzle);
                const glm::vec3 aim = p.eyePos() + p.vel * std::min(reach / 48.0f, 0.55f);
                const glm::vec3 f = glm::normalize(aim - muzzle);
                int pellets = 0;
                glm::vec3 mean(0.0f);
                for (const std::vector<Entity>* list : {&m.entities(), &m.pending()})
                    for (const Entity& e : *list) {
                        if (e.type != EntityType::Arrow || e.variant != 5 || !shotsBefore.insert(e.netId).second)
                            continue;
                        ++pellets;
                        const glm::vec3 w = glm::normalize(e.vel);
                        mean += w;
                        EXPECT_NEAR(glm::length(e.pos - muzzle), 0.78f, 0.01f) << "step " << step;
                        EXPECT_NEAR(glm::length(e.vel), 48.0f, 0.01f) << "step " << step;
                        EXPECT_GT(glm::dot(w, glm::normalize(e.pos - muzzle)), 0.9999f) << "step " << step;
                        // At most 0.0575 across and 0.0425 up off the aim.
                        EXPECT_GT(glm::dot(w, f), std::cos(0.0725f)) << "step " << step;
                    }
                EXPECT_EQ(pellets, 9) << "a volley is nine pellets, step " << step;
                if (pellets > 0) {
                    EXPECT_GT(glm::dot(glm::normalize(mean), f), std::cos(0.035f)) << "the spread centres on the aim";
                }
            }
        }
        const Entity& boss = m.entities()[0];
        EXPECT_EQ(wheelSteps > 0, c.drives);
        EXPECT_EQ(firedFromCar, c.firesFromCar);
        EXPECT_FLOAT_EQ(boss.health, c.endHealth) << "its own pellets leave the boss whole";
        EXPECT_EQ(drivesAfterCrash, 0) << "a crashed boss keeps off the wheel";
        EXPECT_EQ(leftAs, c.leavesAs);
    }
}

// One step of a boss already at the wheel, with the player at each edge of the
// rules that keep it driving, make it fire from the seat or send it out of the
// car, and at each edge of the car's handbrake and boost. The player stands
// due east of the boss, so the heading's difference to the pursuit point is
// the row's bearing: steer = clamp(bearing / 38, -1, 1), forward under 112 (else reverse),
// the handbrake past 62 above 8 a second, the boost under 18 beyond 28. A led
// player crossing at 4 is aimed at 1.05 s ahead (the car standing, so at 16 a
// second: atan2(4.2, 20) / 38 = 0.3121) or 20 / 24 s ahead (-0.2490).
TEST(BossCarCourse, OneStepAtTheWheelAtEachEdgeOfItsRules)
{
    testsupport::initBlockTables();
    const float sprint = mirrorZuvovozStats(Player{}).sprintSpeed;
    constexpr uint8_t kDriving = 0x80 | static_cast<uint8_t>(ZuvovozTactic::Drive);
    constexpr uint8_t kOutToShoot = static_cast<uint8_t>(ZuvovozTactic::Shotgun);
    constexpr uint8_t kOutToPillar = static_cast<uint8_t>(ZuvovozTactic::Pillar);
    struct Input {
        float steer;
        bool forward = true, handbrake = false, boost = false;
    };
    struct Row {
        const char* name;
        float dist;
        float rise = 0.0f;
        float closing = 0.0f; // the player's speed toward the boss
        float bearing = 0.0f; // degrees off the car's heading
        float carSpeed = 0.0f;
        float shootCd = 0.0f;
        uint8_t tactic; // after the step
        bool fired;
        Input input;
        float cross = 0.0f; // the player's speed across the line to the boss
    };
    const Row rows[] = {
        {"exactly 10.5 off", 10.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, true, {0.0f}},
        {"just inside 10.5", 10.49f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kOutToShoot, false, {0.0f}},
        {"inside 10.5, drawing off at the cut", 10.49f, 0.0f, -0.28f * sprint, 0.0f, 0.0f, 0.0f, kOutToShoot, false, {0.0f}},
        {"inside 10.5, drawing off faster", 10.49f, 0.0f, -0.3f * sprint, 0.0f, 0.0f, 0.0f, kDriving, true, {0.0f}},
        {"exactly 7.5, drawing off faster", 7.5f, 0.0f, -0.3f * sprint, 0.0f, 0.0f, 0.0f, kDriving, true, {0.0f}},
        {"just inside 7.5, drawing off faster", 7.49f, 0.0f, -0.3f * sprint, 0.0f, 0.0f, 0.0f, kOutToShoot, false, {0.0f}},
        {"just inside 27", 26.99f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, true, {0.0f}},
        {"exactly 27", 27.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, false, {0.0f}},
        {"the gun not ready", 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, kDriving, false, {0.0f}},
        {"3.25 up, just inside 18", 17.99f, 3.25f, 0.0f, 0.0f, 0.0f, 0.0f, kOutToPillar, false, {0.0f}},
        {"3.25 up, exactly 18", 18.0f, 3.25f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, true, {0.0f}},
        {"3.15 up, inside 18", 15.0f, 3.15f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, true, {0.0f}},
        {"boost: exactly 28 ahead", 28.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, false, {0.0f}},
        {"boost: 28.5 ahead", 28.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, false, {0.0f, true, false, true}},
        {"boost: 28.5, 17 off", 28.5f, 0.0f, 0.0f, 17.0f, 0.0f, 0.0f, kDriving, false, {17.0f / 38.0f, true, false, true}},
        {"boost: 28.5, 19 off", 28.5f, 0.0f, 0.0f, -19.0f, 0.0f, 0.0f, kDriving, false, {-0.5f}},
        {"handbrake: 61 off at 9", 20.0f, 0.0f, 0.0f, 61.0f, 9.0f, 0.0f, kDriving, true, {1.0f}},
        {"handbrake: 63 off at 9", 20.0f, 0.0f, 0.0f, -63.0f, 9.0f, 0.0f, kDriving, true, {-1.0f, true, true}},
        {"handbrake: 63 off at 7.9", 20.0f, 0.0f, 0.0f, 63.0f, 7.9f, 0.0f, kDriving, true, {1.0f}},
        {"handbrake: 63 off backing at 9", 20.0f, 0.0f, 0.0f, 63.0f, -9.0f, 0.0f, kDriving, true, {1.0f, true, true}},
        {"forward: 111 off", 20.0f, 0.0f, 0.0f, 111.0f, 0.0f, 0.0f, kDriving, true, {1.0f}},
        {"forward: 113 off", 20.0f, 0.0f, 0.0f, -113.0f, 0.0f, 0.0f, kDriving, true, {-1.0f, false}},
        {"steer: 38 off", 20.0f, 0.0f, 0.0f, 38.0f, 0.0f, 0.0f, kDriving, true, {1.0f}},
        {"steer: 50 off", 20.0f, 0.0f, 0.0f, -50.0f, 0.0f, 0.0f, kDriving, true, {-1.0f}},
        {"led: crossing, the car standing", 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kDriving, true, {0.3121f}, 4.0f},
        {"led: crossing, the car at 24", 20.0f, 0.0f, 0.0f, 0.0f, 24.0f, 0.0f, kDriving, true, {-0.2490f}, -4.0f},
    };
    constexpr float kDt = 0.05f;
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
        std::vector<EntityManager::ZuvovozCarInput> asked;
        m.zuvovozDriveCar = [&](Entity&, const EntityManager::ZuvovozCarInput& in, float) {
            asked.push_back(in);
            return false;
        };
        Entity& boss = m.spawn(EntityType::Zuvovoz, {0.5f, 64.0f, 0.5f});
        boss.variant = 0x80 | static_cast<uint8_t>(ZuvovozTactic::Drive);
        boss.tacticTimer = 0.3f;
        boss.yaw = -r.bearing;
        boss.carSpeed = r.carSpeed;
        boss.shootCd = r.shootCd;
        m.update(p, inv, kDt, 1.0, false, true, false, {}, 0.5f);
        const Entity& after = m.entities()[0];
        int shots = 0;
        for (const std::vector<Entity>* list : {&m.entities(), &m.pending()})
            for (const Entity& e : *list)
                shots += e.alive && e.type != EntityType::Zuvovoz ? 1 : 0;
        const bool driving = r.tactic == kDriving;
        EXPECT_EQ(int(after.variant), int(r.tactic));
        EXPECT_EQ(shots, r.fired ? 9 : 0) << "a volley is nine pellets";
        // Firing reloads for 1.05 s; otherwise the gun's wait runs down by the step.
        EXPECT_NEAR(after.shootCd, r.fired ? 1.05f : std::max(r.shootCd - kDt, 0.0f), 1e-4f);
        // Staying keeps the car's speed and the tactic's time less the step; leaving stops both.
        EXPECT_FLOAT_EQ(after.carSpeed, driving ? r.carSpeed : 0.0f);
        EXPECT_NEAR(after.tacticTimer, driving ? 0.3f - kDt : 0.0f, 1e-4f);
        EXPECT_EQ(after.equipMain, items::Shotgun);
        // The car is driven once, leaving or not.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(after.onGround) << "a driven car stands on its wheels";
        EXPECT_NEAR(asked[0].steer, r.input.steer, 1e-4f);
        EXPECT_EQ(asked[0].forward, r.input.forward);
        EXPECT_EQ(asked[0].reverse, !r.input.forward) << "a target behind is backed towards";
        EXPECT_EQ(asked[0].handbrake, r.input.handbrake);
        EXPECT_EQ(asked[0].boost, r.input.boost);
    }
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
