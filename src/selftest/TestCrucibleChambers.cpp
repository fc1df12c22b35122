#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "collision/PortalOpening.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "platform/Input.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "settings/Settings.h"
#include "game/portalguns/PortalGun.h"
#include "selftest/CrucibleWorlds.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "util/AABB.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleSignals.h"
#include "world/crucible/CrucibleTurretAim.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {

namespace {

bool crucibleCellSolid(const glm::vec3& p)
{
    uint8_t state = 0;
    const uint16_t b = crucible::blockAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                                         static_cast<int>(std::floor(p.z)), state);
    return BlockRegistry::get(static_cast<BlockId>(b)).solid;
}

uint16_t crucibleCellBlock(const glm::vec3& p)
{
    uint8_t state = 0;
    return crucible::blockAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                             static_cast<int>(std::floor(p.z)), state);
}

float distanceToBox(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi)
{
    const glm::vec3 d = glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f));
    return glm::length(d);
}

} // namespace

void testCrucibleTurrets()
{
    selftest::describe("crucible turrets: cover and tuning");
    CHECK(kTurretRange == 22.0f);
    CHECK(kTurretSightCos == 0.7f);
    CHECK(kTurretLockSeconds > 1.0f && kTurretLockSeconds < 1.5f);
    const glm::vec3 cube = mobDef(EntityType::CrucibleCube).size;
    const glm::vec3 eye(0.0f, 64.92f, 0.0f), aim(10.0f, 65.35f, 0.0f);
    const glm::vec3 held = glm::vec3(8.204394f, 65.49431f, 0.0f) - glm::vec3(0.0f, 0.45f, 0.0f);
    CHECK(shotBlocked(eye, aim, {AABB::fromFeet(held, cube)}));
    CHECK(!shotBlocked(eye, aim, {AABB::fromFeet(held + glm::vec3(0.0f, 0.0f, 1.6f), cube)}));
    CHECK(!shotBlocked(eye, aim, {AABB::fromFeet({5.0f, 64.0f, 3.0f}, cube)}));
    CHECK(shotBlocked(eye, aim, {AABB::fromFeet({5.0f, 64.6f, -0.1f}, cube)}));
}

void testCrucibleTurretLasers()
{
    selftest::describe("crucible turret view lasers");
    CHECK(kLaserShownBit == 0x80000000u);
    CHECK(kLaserLockedBit == 0x40000000u);
    const float yaws[] = {0.0f, 37.0f, 180.0f, 271.0f, 359.0f};
    const float pitches[] = {-40.0f, -3.0f, 0.0f, 25.0f};
    const float lengths[] = {0.4f, 7.3f, 21.9f};
    for (float yaw : yaws)
        for (float pitch : pitches) {
            const float y = glm::radians(yaw), p = glm::radians(pitch);
            const glm::vec3 d(std::cos(y) * std::cos(p), std::sin(p), std::sin(y) * std::cos(p));
            for (float length : lengths)
                for (bool locked : {false, true}) {
                    const uint32_t packed = packLaser(d, length, locked);
                    CHECK(laserShown(packed) && laserLocked(packed) == locked);
                    CHECK(glm::dot(laserDir(packed), d) > 0.9998f);
                    CHECK(std::fabs(laserLength(packed) - length) <= 1.0f / 32.0f);
                }
        }
    CHECK((packLaser({1.0f, 0.0f, 0.0f}, 1.0f, false) & 0x3FFu) == 0u);
    CHECK((packLaser(facingDir(359.0f), 1.0f, false) & 0x3FFu) == 1020u);
    CHECK(((packLaser({1.0f, 0.0f, 0.0f}, 7.3f, false) >> 18) & 0xFFFu) == 234u);
    CHECK(laserLength(packLaser({1.0f, 0.0f, 0.0f}, 500.0f, false)) <= 4095.0f / 32.0f);
    const float sweepCos = std::cos(glm::radians(kLaserIdleSweepDeg)) - 0.0001f;
    for (double t = 0.0; t < 20.0; t += 0.37) {
        const glm::vec3 d = idleLaserDir(180.0f, 7u, t);
        const glm::vec3 level = glm::normalize(glm::vec3(d.x, 0.0f, d.z));
        CHECK(glm::dot(level, facingDir(180.0f)) >= sweepCos);
    }
    const AABB cube = AABB::fromFeet({5.0f, 64.6f, 0.0f}, mobDef(EntityType::CrucibleCube).size);
    const float t = rayEntersBox({0.0f, 65.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, cube);
    CHECK(t > 4.4f && t < 4.7f);
    CHECK(rayEntersBox({0.0f, 65.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 20.0f, cube) < 0.0f);
    for (int k = 0; k < crucible::kChambers; ++k)
        for (const crucible::Turret& turret : crucible::chamber(k).turrets) {
            const glm::vec3 o = turret.pos + kTurretMuzzleOffset * facingDir(turret.yaw) +
                                glm::vec3(0.0f, kTurretEyeHeight, 0.0f);
            CHECK(!crucibleCellSolid(o));
        }
}

void testCrucibleSignals()
{
    selftest::describe("crucible: indicator lines and timer signs");
    int links = 0, timedLinks = 0, signs = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        size_t expected = 0;
        for (const crucible::Door& d : c.doors)
            for (size_t b = 0; b < c.buttons.size() && b < 8; ++b)
                expected += (d.buttons >> b) & 1u;
        for (size_t i = 0; i < c.platforms.size(); ++i) {
            const crucible::Platform& p = c.platforms[i];
            if (p.button < 0)
                continue;
            bool shared = false;
            for (size_t j = 0; j < i; ++j)
                shared = shared || (c.platforms[j].button == p.button && c.platforms[j].travel == p.travel);
            expected += shared ? 0 : 1;
        }
        const auto& list = crucible::signalLinks(k);
        CHECK(list.size() == expected);
        for (const crucible::SignalLink& l : list) {
            ++links;
            timedLinks += l.timed ? 1 : 0;
            CHECK(l.dots.size() >= 3);
            if (l.dots.size() < 3) {
                std::printf("  chamber %02d: link from button %d has no route\n", k, l.button);
                continue;
            }
            const glm::vec3 button = glm::vec3(c.buttons[static_cast<size_t>(l.button)].pos) + 0.5f;
            CHECK(glm::length(l.dots.front() - button) <= 1.6f);
            bool painted = true, spaced = true;
            for (size_t i = 0; i < l.dots.size(); ++i) {
                const glm::vec3 front = l.dots[i] + l.normals[i] * 0.25f;
                painted = painted && crucibleCellSolid(l.dots[i] - l.normals[i] * 0.25f) &&
                          !crucibleCellSolid(front) && crucibleCellBlock(front) != 95;
                if (i > 0)
                    spaced = spaced && glm::length(l.dots[i] - l.dots[i - 1]) <= 2.6f;
            }
            CHECK(painted && spaced);
            glm::vec3 lo, hi;
            if (l.door >= 0) {
                lo = glm::vec3(c.doors[static_cast<size_t>(l.door)].lo);
                hi = glm::vec3(c.doors[static_cast<size_t>(l.door)].hi + 1);
            } else {
                lo = glm::vec3(c.platforms[static_cast<size_t>(l.platform)].lo);
                hi = glm::vec3(c.platforms[static_cast<size_t>(l.platform)].hi + 1);
            }
            const float gap = distanceToBox(l.dots.back(), lo, hi);
            const bool reaches = gap < 1.6f;
            if (!reaches)
                std::printf("  chamber %02d: link from button %d ends %.1f from its target\n", k, l.button, gap);
            CHECK(reaches);
        }
        size_t timedDoors = 0;
        for (const crucible::Door& d : c.doors)
            timedDoors += d.mode == crucible::DoorMode::Timed ? 1 : 0;
        const auto& signList = crucible::timerSigns(k);
        CHECK(signList.size() == timedDoors);
        for (const crucible::TimerSign& s : signList) {
            CHECK(crucibleCellSolid(s.center - s.normal * 0.25f) && !crucibleCellSolid(s.center + s.normal * 0.25f));
            CHECK(s.center.y > c.doors[static_cast<size_t>(s.door)].hi.y + 1.0f);
            ++signs;
        }
    }
    std::printf("  %d links (%d timed), %d timer signs\n", links, timedLinks, signs);
    CHECK(links >= 18 && timedLinks >= 5 && signs >= 4);
}

void testCrucibleGrillsContainmentCarry()
{
    selftest::describe("crucible: grill fields, containment, carry through portals");
    int seen = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        for (size_t j = 0; j < c.grills.size(); ++j) {
            const int i = crucible::grillIndex(k, static_cast<int>(j));
            CHECK(i >= 0 && i < 256);
            const crucible::Region& g = crucible::grillByIndex(i);
            CHECK(g.lo == c.grills[j].lo && g.hi == c.grills[j].hi);
            ++seen;
        }
    }
    CHECK(seen == crucible::grillCount() && seen >= 2);

    World room;
    buildCrucibleChamber(room, 0);
    const crucible::Chamber& c0 = crucible::chamber(0);
    const glm::vec3 body(0.6f, 1.8f, 0.6f);
    const glm::vec3 wall(c0.start.x, c0.start.y, c0.lo.z + 1.5f);
    CHECK(crucible::bodyContained(room, c0.start, body, false));
    CHECK(!crucible::bodyContained(room, wall, body, false));
    CHECK(crucible::bodyContained(room, wall, body, true));
    CHECK(!crucible::bodyContained(room, c0.start - glm::vec3(0.0f, 1.5f, 0.0f), body, false));
    CHECK(!crucible::bodyContained(room, glm::vec3(c0.lo.x - 20.0f, 70.0f, 0.5f), body, true));

    World carry;
    for (int y = 63; y <= 70; ++y) {
        for (int z = -4; z <= 24; ++z)
            carry.setBlock(10, y, z, BlockId::CruciblePanel);
        for (int x = 0; x <= 9; ++x)
            carry.setBlock(x, y, 20, BlockId::CruciblePanel);
    }
    std::array<PortalPair, 9> pairs{};
    const int32_t wing = static_cast<int32_t>(DimId::Crucible);
    PortalOpening& blue = pairs[0].p[0];
    blue.open = 1;
    blue.dim = wing;
    blue.center = {10.0f, 66.0f, 0.5f};
    blue.normal = {-1.0f, 0.0f, 0.0f};
    blue.up = {0.0f, 1.0f, 0.0f};
    blue.right = {0.0f, 0.0f, 1.0f};
    PortalOpening& orange = pairs[0].p[1];
    orange.open = 1;
    orange.dim = wing;
    orange.center = {5.5f, 66.0f, 20.0f};
    orange.normal = {0.0f, 0.0f, -1.0f};
    orange.up = {0.0f, 1.0f, 0.0f};
    orange.right = {-1.0f, 0.0f, 0.0f};
    const glm::vec3 eye(8.6f, 66.0f, 0.5f), look(1.0f, 0.0f, 0.0f);
    const CarryHold through = carriedHoldPoint(carry, pairs, wing, eye, look, 1.8f);
    std::printf("  held through: %d at %.2f %.2f %.2f\n", through.throughPortal ? 1 : 0, through.point.x,
                through.point.y, through.point.z);
    CHECK(through.throughPortal);
    CHECK(std::fabs(through.point.x - 5.5f) < 0.6f && through.point.z > 18.0f && through.point.z < 19.5f);
    CHECK(glm::length(through.anchor - orange.center) < 0.6f);
    const CarryHold beside = carriedHoldPoint(carry, pairs, wing, {8.6f, 66.0f, 6.5f}, look, 1.8f);
    CHECK(!beside.throughPortal && beside.point.x < 9.6f);
    const AABB subject = AABB::fromFeet(eye - glm::vec3(0.0f, 1.62f, 0.0f), body);
    const auto spot = findPropDropSpot(carry, through.point - glm::vec3(0.0f, 0.4f, 0.0f),
                                       mobDef(EntityType::CrucibleCube).size, subject, through.anchor, nullptr);
    CHECK(spot.has_value() && spot->z > 17.0f && spot->z < 20.0f);
}

void testCruciblePlatforms()
{
    selftest::describe("crucible: platforms are kinematic entities");
    for (int sx = 1; sx <= 4; ++sx)
        for (int sy = 1; sy <= 4; ++sy)
            for (int sz = 1; sz <= 8; ++sz)
                for (bool glass : {false, true}) {
                    const uint8_t v = crucible::platformVariant(sx, sy, sz, glass);
                    CHECK(crucible::platformSize(v) == glm::ivec3(sx, sy, sz));
                    CHECK(((v & crucible::kPlatformGlass) != 0) == glass);
                }
    for (int k = 0; k < crucible::kChambers; ++k)
        for (const crucible::Platform& p : crucible::chamber(k).platforms) {
            const glm::ivec3 s = p.hi - p.lo + 1;
            CHECK(s.x >= 1 && s.x <= 4 && s.y >= 1 && s.y <= 4 && s.z >= 1 && s.z <= 8);
        }
    const crucible::Platform& run = crucible::chamber(7).platforms[0];
    const glm::vec3 travel(run.travel);
    CHECK(glm::length(crucible::platformTravel(run, 0.0, 0.0)) < 0.0001f);
    CHECK(glm::length(crucible::platformTravel(run, run.period * 0.5, 0.0) - travel) < 0.001f);
    CHECK(std::fabs(crucible::platformTravel(run, run.period * 0.25, 0.0).x - travel.x / 2.0f) < 0.001f);
    CHECK(run.dockSeconds > 1.0f);
    CHECK(crucible::platformTravel(run, run.dockSeconds * 0.4, 0.0) == glm::vec3(0.0f));
    CHECK(crucible::platformTravel(run, run.period * 0.5 - run.dockSeconds * 0.4, 0.0) == travel);
    CHECK(crucible::platformTravel(run, run.period * 0.5 + run.dockSeconds * 0.4, 0.0) == travel);

    {
        World world;
        EntityManager mobs(world, 1u, DimId::Crucible);
        Entity& made = mobs.spawn(EntityType::CruciblePlatform, {10.5f, 70.0f, 0.5f});
        made.variant = 66;
        made.size = {3.0f, 1.0f, 5.0f};
        made.yaw = 90.0f;
        const uint32_t slabId = made.netId;
        mobs.flushPending();
        Entity* slabPtr = nullptr;
        for (Entity& e : mobs.mutableEntities())
            if (e.netId == slabId)
                slabPtr = &e;
        CHECK(slabPtr != nullptr && slabPtr->alive);
        if (slabPtr != nullptr) {
            Entity& slab = *slabPtr;
            Player idle;
            mobs.stepPhysics(slab, idle, 1.0f / 60.0f);
            CHECK(glm::length(slab.pos - glm::vec3(10.5f, 70.0f, 0.5f)) < 0.00001f);
            Player p;
            p.pos = {10.5f, 71.0f, 0.5f};
            p.onGround = true;
            slab.vel = {4.0f, 0.0f, 0.0f};
            for (int i = 0; i < 30; ++i) {
                slab.pos += slab.vel / 60.0f;
                p.vel.y = -0.5f;
                mobs.resolvePlayerMobCollisions(p, 1.0f / 60.0f);
            }
            CHECK(std::fabs(p.pos.x - 12.5f) < 0.05f && std::fabs(p.pos.y - 71.0f) < 0.01f && p.onGround);
            slab.vel = {0.0f, 2.4f, 0.0f};
            for (int i = 0; i < 30; ++i) {
                slab.pos += slab.vel / 60.0f;
                p.vel.y = 0.0f;
                mobs.resolvePlayerMobCollisions(p, 1.0f / 60.0f);
            }
            CHECK(std::fabs(p.pos.y - (slab.pos.y + 1.0f)) < 0.01f);
            Player f;
            f.pos = {slab.pos.x, slab.pos.y + 1.0f - 0.6f, 0.5f};
            f.vel = {0.0f, -40.0f, 0.0f};
            mobs.resolvePlayerMobCollisions(f, 1.0f / 60.0f);
            CHECK(std::fabs(f.pos.y - (slab.pos.y + 1.0f)) < 0.01f);
            slab.vel = glm::vec3(0.0f);
            const glm::vec3 kept = slab.pos;
            Player side;
            side.pos = {slab.pos.x - 1.7f, slab.pos.y - 0.5f, 0.5f};
            mobs.resolvePlayerMobCollisions(side, 1.0f / 60.0f);
            CHECK(slab.pos == kept);
            CHECK(!AABB::fromFeet(side.pos, side.size).intersects(AABB::fromFeet(slab.pos, glm::vec3(crucible::platformSize(slab.variant)))));
            CHECK(raycastEntities(mobs.entities(), {10.5f, 75.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 20.0f) < 0);
        }
    }

    World world;
    buildCrucibleChamber(world, 7);
    EntityManager mobs(world, 1u, DimId::Crucible);
    const glm::ivec3 psize = run.hi - run.lo + 1;
    const glm::vec3 rest(run.lo.x + psize.x * 0.5f, static_cast<float>(run.lo.y), run.lo.z + psize.z * 0.5f);
    Entity& made = mobs.spawn(EntityType::CruciblePlatform, rest);
    made.variant = crucible::platformVariant(psize.x, psize.y, psize.z, false);
    made.size = glm::vec3(crucible::platformSize(made.variant));
    const uint32_t deckId = made.netId;
    mobs.flushPending();
    Entity* deck = nullptr;
    for (Entity& e : mobs.mutableEntities())
        if (e.netId == deckId)
            deck = &e;
    Player rider;
    rider.mode = GameMode::Survival;
    rider.pos = {rest.x, rest.y + psize.y, rest.z};
    rider.onGround = true;
    rider.syncCamera();
    rider.camera.lookAt(rider.camera.pos + glm::vec3(10.0f, 0.0f, 0.0f));
    Inventory inventory;
    Settings settings;
    Input input;
    PlayerController controller(rider);
    controller.world = &world;
    controller.inventory = &inventory;
    controller.settings = &settings;
    float lowest = rider.pos.y;
    const int frames = static_cast<int>(run.period * 0.5f * 60.0f);
    for (int k = 1; k <= frames && deck != nullptr; ++k) {
        const glm::vec3 next = rest + crucible::platformTravel(run, k / 60.0, 0.0);
        deck->vel = (next - deck->pos) * 60.0f;
        deck->pos = next;
        controller.update(input, 1.0 / 60.0, true, k / 60.0, 0.12f);
        mobs.resolvePlayerMobCollisions(rider, 1.0f / 60.0f);
        lowest = std::min(lowest, rider.pos.y);
    }
    std::printf("[selftest] chamber 07 ride: x %.1f -> %.1f, lowest y %.2f (deck %.2f)\n", rest.x, rider.pos.x, lowest,
                rest.y + psize.y);
    CHECK(rider.pos.x > rest.x + run.travel.x - 1.0f);
    CHECK(lowest > rest.y + psize.y - 0.4f);
}

} // namespace tevak2
