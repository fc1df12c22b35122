/*
 * Checks the crucible chambers from two sides: the static chamber tables and the behaviour of
 * things placed in a world. The table checks walk the chambers and query the generator directly,
 * while the others build a chamber or a small room and step physics, gel, portals or the player
 * controller by hand at 60 frames a second. Each test initialises the block registry before it
 * asks whether a block is solid. The last one also writes level data to a scratch folder and reads
 * it back.
 */
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "collision/PortalOpening.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "input/Input.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "settings/Settings.h"
#include "collision/Physics.h"
#include "game/portalguns/GelBlobs.h"
#include "game/portalguns/PortalGun.h"
#include "game/portalguns/PortalPlacement.h"
#include "selftest/CrucibleWorlds.h"
#include "selftest/ScratchFolder.h"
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
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Asks the chamber generator rather than a World, so no chamber has to be built first. Flooring
// matters for negative positions: -0.25 belongs to cell -1, while a plain cast would give cell 0.
bool crucibleCellSolid(const glm::vec3& p)
{
    uint8_t state = 0;
    const BlockId b = crucible::blockAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                                        static_cast<int>(std::floor(p.z)), state);
    return BlockRegistry::get(b).solid;
}

uint16_t crucibleCellBlock(const glm::vec3& p)
{
    uint8_t state = 0;
    return static_cast<uint16_t>(crucible::blockAt(static_cast<int>(std::floor(p.x)),
                                                   static_cast<int>(std::floor(p.y)),
                                                   static_cast<int>(std::floor(p.z)), state));
}

// On each axis at most one of the two differences is positive, and clamping at zero drops the axes
// where the point is within the box. For a unit box at the origin and the point (3, 0, 0) this
// leaves (2, 0, 0), so the distance is 2. A point inside gives 0.
float distanceToBox(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi)
{
    const glm::vec3 d = glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f));
    return glm::length(d);
}

} // namespace

void testCrucibleTurrets()
{
    selftest::describe("crucible turrets: cover and tuning");
    BlockRegistry::init();
    // These pin the tuning values, so a deliberate change to range, sight cone or lock time has to
    // be made here too.
    CHECK(kTurretRange == 22.0f);
    CHECK(kTurretSightCos == 0.7f);
    CHECK(kTurretLockSeconds > 1.0f && kTurretLockSeconds < 1.5f);
    const glm::vec3 cubeSize = mobDef(EntityType::CrucibleCube).size;
    const glm::vec3 eye(0.0f, 64.92f, 0.0f), aim(10.0f, 65.35f, 0.0f);
    // The point is lowered by 0.45 because fromFeet takes the bottom of the box. At x 8.2 the shot
    // from eye to aim has risen to about y 65.27, while the cube's feet are at 65.04, so the line
    // passes through its lower part.
    const glm::vec3 held = glm::vec3(8.204394f, 65.49431f, 0.0f) - glm::vec3(0.0f, 0.45f, 0.0f);
    CHECK(shotBlocked(eye, aim, {AABB::fromFeet(held, cubeSize)}));
    // The same cube moved 1.6 blocks sideways, and then one 3 blocks off the line, must leave the
    // shot open. The last case stands halfway along, where the shot is at y 65.135 and the cube
    // starts at 64.6.
    CHECK(!shotBlocked(eye, aim, {AABB::fromFeet(held + glm::vec3(0.0f, 0.0f, 1.6f), cubeSize)}));
    CHECK(!shotBlocked(eye, aim, {AABB::fromFeet({5.0f, 64.0f, 3.0f}, cubeSize)}));
    CHECK(shotBlocked(eye, aim, {AABB::fromFeet({5.0f, 64.6f, -0.1f}, cubeSize)}));
}

void testCrucibleTurretLasers()
{
    selftest::describe("crucible turret view lasers");
    BlockRegistry::init();
    // The packed word keeps its flags in the top two bits. The checks further down read yaw from
    // bits 0 to 9 and length from bits 18 to 29, so a change of layout has to be made in the
    // packer, the readers and these masks together.
    CHECK(kLaserShownBit == 0x80000000u);
    CHECK(kLaserLockedBit == 0x40000000u);
    const float yaws[] = {0.0f, 37.0f, 180.0f, 271.0f, 359.0f};
    const float pitches[] = {-40.0f, -3.0f, 0.0f, 25.0f};
    const float lengths[] = {0.4f, 7.3f, 21.9f};
    for (float yaw : yaws)
        for (float pitch : pitches) {
            const float y = glm::radians(yaw), p = glm::radians(pitch);
            // Yaw 0 points along +x and yaw 90 along +z, the convention the packed yaw field
            // relies on when +x is expected to store zero.
            const glm::vec3 d(std::cos(y) * std::cos(p), std::sin(p), std::sin(y) * std::cos(p));
            for (float length : lengths)
                for (bool locked : {false, true}) {
                    const uint32_t packed = packLaser(d, length, locked);
                    CHECK(laserShown(packed) && laserLocked(packed) == locked);
                    // Packing rounds the angles, so the direction is compared by its dot product:
                    // 0.9998 allows an error of about 1.1 degrees. The length may be off by one
                    // step of 1/32 block.
                    CHECK(glm::dot(laserDir(packed), d) > 0.9998f);
                    CHECK(std::fabs(laserLength(packed) - length) <= 1.0f / 32.0f);
                }
        }
    CHECK((packLaser({1.0f, 0.0f, 0.0f}, 1.0f, false) & 0x3FFu) == 0u);
    CHECK((packLaser(facingDir(359.0f), 1.0f, false) & 0x3FFu) == 1020u);
    // Lengths are rounded, not cut off: 7.3 * 32 = 233.6 is stored as 234. A length of 500 would
    // need 16000 steps, beyond the 4095 that twelve bits hold, so the value read back may not
    // exceed about 127.97 blocks.
    CHECK(((packLaser({1.0f, 0.0f, 0.0f}, 7.3f, false) >> 18) & 0xFFFu) == 234u);
    CHECK(laserLength(packLaser({1.0f, 0.0f, 0.0f}, 500.0f, false)) <= 4095.0f / 32.0f);
    // The small slack absorbs rounding when the laser is at the very end of its sweep. Dropping y
    // and normalising again below removes the pitch, so just the sideways swing around yaw 180 is
    // measured.
    const float sweepCos = std::cos(glm::radians(kLaserIdleSweepDeg)) - 0.0001f;
    for (double t = 0.0; t < 20.0; t += 0.37) {
        const glm::vec3 d = idleLaserDir(180.0f, 7u, t);
        const glm::vec3 level = glm::normalize(glm::vec3(d.x, 0.0f, d.z));
        CHECK(glm::dot(level, facingDir(180.0f)) >= sweepCos);
    }
    const AABB cube = AABB::fromFeet({5.0f, 64.6f, 0.0f}, mobDef(EntityType::CrucibleCube).size);
    // The ray meets the near face of a cube centred at x 5, so the distance is 5 minus half the
    // cube's width. A negative result means no hit, which is what the ray pointing the other way
    // must return.
    const float t = rayEntersBox({0.0f, 65.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, cube);
    CHECK(t > 4.4f && t < 4.7f);
    CHECK(rayEntersBox({0.0f, 65.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 20.0f, cube) < 0.0f);
    for (int k = 0; k < crucible::kChambers; ++k)
        for (const crucible::Turret& turret : crucible::chamber(k).turrets) {
            // Rebuilds the point the laser starts from: out from the turret along its facing, then
            // up to eye height. If this landed in a solid cell, the beam would begin inside a
            // wall.
            const glm::vec3 o = turret.pos + kTurretMuzzleOffset * facingDir(turret.yaw) +
                                glm::vec3(0.0f, kTurretEyeHeight, 0.0f);
            CHECK(!crucibleCellSolid(o));
        }
}

void testCrucibleSignals()
{
    selftest::describe("crucible: indicator lines and timer signs");
    BlockRegistry::init();
    int links = 0, timedLinks = 0, signs = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        // Recounts from the chamber tables how many links there should be, independently of
        // signalLinks. A door adds one for each set bit of its button mask that has a matching
        // button, so a mask of binary 101 adds two. Buttons from the ninth on are ignored.
        size_t expected = 0;
        for (const crucible::Door& d : c.doors)
            for (size_t b = 0; b < c.buttons.size() && b < 8; ++b)
                expected += (d.buttons >> b) & 1u;
        for (size_t i = 0; i < c.platforms.size(); ++i) {
            const crucible::Platform& p = c.platforms[i];
            // A negative button index means that no button drives the platform, so no line is
            // expected.
            if (p.button < 0)
                continue;
            // Platforms with the same button and the same travel share one line. Three slabs that
            // move together add one link in total, counted at the first of them.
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
            // Skipping short routes here also keeps front and back below from being called on an
            // empty list.
            if (l.dots.size() < 3) {
                std::printf("  chamber %02d: link from button %d has no route\n", k, l.button);
                continue;
            }
            const glm::vec3 button = glm::vec3(c.buttons[static_cast<size_t>(l.button)].pos) + 0.5f;
            CHECK(glm::length(l.dots.front() - button) <= 1.6f);
            bool painted = true, spaced = true;
            for (size_t i = 0; i < l.dots.size(); ++i) {
                // A dot has to lie on a visible surface: a quarter block behind it along the
                // normal must be solid, and a quarter block in front must be open and not hold
                // block id 95.
                const glm::vec3 front = l.dots[i] + l.normals[i] * 0.25f;
                painted = painted && crucibleCellSolid(l.dots[i] - l.normals[i] * 0.25f) &&
                          !crucibleCellSolid(front) && crucibleCellBlock(front) != 95;
                if (i > 0)
                    spaced = spaced && glm::length(l.dots[i] - l.dots[i - 1]) <= 2.6f;
            }
            CHECK(painted && spaced);
            glm::vec3 lo, hi;
            // A link targets either a door or a platform, and a negative door index selects the
            // platform. The high corner is an inclusive cell, so 1 is added to reach its outer
            // face: a door filling just cell 3 spans 3.0 to 4.0.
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
            // The door's top face is at hi.y + 1, so the centre of the sign must be above the
            // opening and not on the door itself.
            CHECK(s.center.y > c.doors[static_cast<size_t>(s.door)].hi.y + 1.0f);
            ++signs;
        }
    }
    std::printf("  %d links (%d timed), %d timer signs\n", links, timedLinks, signs);
    // Minimum totals, because the loops above would check nothing if the tables came back empty.
    CHECK(links >= 18 && timedLinks >= 5 && signs >= 4);
}

void testCrucibleGrillsContainmentCarry()
{
    selftest::describe("crucible: grill fields, containment, carry through portals");
    BlockRegistry::init();
    int seen = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        for (size_t j = 0; j < c.grills.size(); ++j) {
            // Converts chamber and local number to a global index and back again. The index must
            // stay below 256, so it fits in one byte, and the final count shows that no grill was
            // left out of the numbering.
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
    // This body stands in the second layer of cells from the chamber's low z edge. It is refused
    // with the last argument false and accepted with it true. The flag does not lift the limit
    // altogether, as the body 20 blocks outside is still refused.
    const glm::vec3 wall(c0.start.x, c0.start.y, c0.lo.z + 1.5f);
    CHECK(crucible::bodyContained(room, c0.start, body, false));
    CHECK(!crucible::bodyContained(room, wall, body, false));
    CHECK(crucible::bodyContained(room, wall, body, true));
    CHECK(!crucible::bodyContained(room, c0.start - glm::vec3(0.0f, 1.5f, 0.0f), body, false));
    CHECK(!crucible::bodyContained(room, glm::vec3(c0.lo.x - 20.0f, 70.0f, 0.5f), body, true));

    World carry;
    // Two walls meet in an L: one fills x 10 and the other fills z 20, so a portal on each turns
    // the path by a right angle.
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
    // In both openings, right equals up crossed with normal. An opening that is moved to another
    // wall has to keep this relation, or the mapping between the two would be mirrored.
    blue.right = {0.0f, 0.0f, 1.0f};
    PortalOpening& orange = pairs[0].p[1];
    orange.open = 1;
    orange.dim = wing;
    orange.center = {5.5f, 66.0f, 20.0f};
    orange.normal = {0.0f, 0.0f, -1.0f};
    orange.up = {0.0f, 1.0f, 0.0f};
    orange.right = {-1.0f, 0.0f, 0.0f};
    const glm::vec3 eye(8.6f, 66.0f, 0.5f), look(1.0f, 0.0f, 0.0f);
    // The eye is 1.4 blocks from the blue opening and the hold distance is 1.8, so the reach
    // passes through it. The held point must come out just in front of the orange wall at z 20,
    // near x 5.5.
    const CarriedHold through = carriedHoldPoint(carry, pairs, wing, eye, look, 1.8f);
    std::printf("  held through: %d at %.2f %.2f %.2f\n", through.throughPortal ? 1 : 0, through.center.x,
                through.center.y, through.center.z);
    CHECK(through.throughPortal);
    CHECK(std::fabs(through.center.x - 5.5f) < 0.6f && through.center.z > 18.0f && through.center.z < 19.5f);
    // Sight has to start at the far opening, because the drop search further down looks from
    // there. From the real eye, the walls would stand between the player and the cube.
    CHECK(glm::length(through.sightFrom - orange.center) < 0.6f);
    // The same look six blocks to the side meets plain wall, so the point has to stop short of x
    // 10 instead of passing through.
    const CarriedHold beside = carriedHoldPoint(carry, pairs, wing, {8.6f, 66.0f, 6.5f}, look, 1.8f);
    CHECK(!beside.throughPortal && beside.center.x < 9.6f);
    const AABB subject = AABB::fromFeet(eye - glm::vec3(0.0f, 1.62f, 0.0f), body);
    const auto spot = findPropDropSpot(carry, through.center - glm::vec3(0.0f, 0.4f, 0.0f),
                                       mobDef(EntityType::CrucibleCube).size, subject, through.sightFrom, nullptr);
    CHECK(spot.has_value() && spot->z > 17.0f && spot->z < 20.0f);
}

void testCruciblePlatforms()
{
    selftest::describe("crucible: platforms are kinematic entities");
    BlockRegistry::init();
    // There are 4 * 4 * 8 * 2 = 256 combinations and the variant is one byte, so a lossless round
    // trip uses up its whole range. Larger platforms would need a wider type.
    for (int sx = 1; sx <= 4; ++sx)
        for (int sy = 1; sy <= 4; ++sy)
            for (int sz = 1; sz <= 8; ++sz)
                for (bool glass : {false, true}) {
                    const uint8_t v = crucible::platformVariant(sx, sy, sz, glass);
                    CHECK(crucible::platformSize(v) == glm::ivec3(sx, sy, sz) &&
                          ((v & crucible::kPlatformGlass) != 0) == glass);
                }
    // Chamber platforms must stay within the sizes a variant can encode. Both corners are
    // inclusive cells, hence the added 1.
    for (int k = 0; k < crucible::kChambers; ++k)
        for (const crucible::Platform& p : crucible::chamber(k).platforms) {
            const glm::ivec3 s = p.hi - p.lo + 1;
            CHECK(s.x >= 1 && s.x <= 4 && s.y >= 1 && s.y <= 4 && s.z >= 1 && s.z <= 8);
        }
    const crucible::Platform& run = crucible::chamber(7).platforms[0];
    const glm::vec3 travel(run.travel);
    // The motion starts at rest, reaches the full travel at half the period and is halfway there
    // at a quarter.
    CHECK(glm::length(crucible::platformTravel(run, 0.0, 0.0)) < 0.0001f);
    CHECK(glm::length(crucible::platformTravel(run, run.period * 0.5, 0.0) - travel) < 0.001f);
    CHECK(std::fabs(crucible::platformTravel(run, run.period * 0.25, 0.0).x - travel.x / 2.0f) < 0.001f);
    CHECK(run.dockSeconds > 1.0f);
    // The pause lies around each end of the run, so 0.4 of the dock time on either side of the
    // turning point still falls within it. Exact equality is intended: a docked platform may not
    // creep even slightly.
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
        // The id is kept because the entity is looked up again after flushPending, rather than
        // used through the reference that spawn returned.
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
            // With no velocity set, a physics step must leave the slab hanging in place, so
            // gravity does not apply to it.
            mobs.stepPhysics(slab, idle, 1.0f / 60.0f);
            CHECK(glm::length(slab.pos - glm::vec3(10.5f, 70.0f, 0.5f)) < 0.00001f);
            Player p;
            p.pos = {10.5f, 71.0f, 0.5f};
            p.onGround = true;
            // The slab moves 4 blocks a second for 30 frames, which is 2 blocks, so the player
            // must be carried from x 10.5 to 12.5. The small downward speed set in each frame
            // stands in for gravity and keeps the player pressed on the slab.
            slab.vel = {4.0f, 0.0f, 0.0f};
            for (int i = 0; i < 30; ++i) {
                slab.pos += slab.vel / 60.0f;
                p.vel.y = -0.5f;
                mobs.resolvePlayerMobCollisions(p, 1.0f / 60.0f);
            }
            CHECK(std::fabs(p.pos.x - 12.5f) < 0.05f && std::fabs(p.pos.y - 71.0f) < 0.01f && p.onGround);
            // Now the slab rises 1.2 blocks in half a second, and the feet must stay level with
            // its top.
            slab.vel = {0.0f, 2.4f, 0.0f};
            for (int i = 0; i < 30; ++i) {
                slab.pos += slab.vel / 60.0f;
                p.vel.y = 0.0f;
                mobs.resolvePlayerMobCollisions(p, 1.0f / 60.0f);
            }
            CHECK(std::fabs(p.pos.y - (slab.pos.y + 1.0f)) < 0.01f);
            Player f;
            // A fast fall: 40 blocks a second is about 0.67 in one frame, so the feet may already
            // be 0.6 inside a slab 1 block thick. The player must be put back on top, not dropped
            // through.
            f.pos = {slab.pos.x, slab.pos.y + 1.0f - 0.6f, 0.5f};
            f.vel = {0.0f, -40.0f, 0.0f};
            mobs.resolvePlayerMobCollisions(f, 1.0f / 60.0f);
            CHECK(std::fabs(f.pos.y - (slab.pos.y + 1.0f)) < 0.01f);
            slab.vel = glm::vec3(0.0f);
            const glm::vec3 kept = slab.pos;
            Player side;
            // The slab reaches 1.5 blocks from its centre and the player stands 1.7 away, so their
            // edges overlap. The player has to give way while the slab keeps its exact position.
            side.pos = {slab.pos.x - 1.7f, slab.pos.y - 0.5f, 0.5f};
            mobs.resolvePlayerMobCollisions(side, 1.0f / 60.0f);
            CHECK(slab.pos == kept);
            CHECK(!AABB::fromFeet(side.pos, side.size).intersects(AABB::fromFeet(slab.pos, entityBodySize(slab))));
            CHECK(raycastEntities(mobs.entities(), {10.5f, 75.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 20.0f) < 0);
        }
    }

    World world;
    buildCrucibleChamber(world, 7);
    EntityManager mobs(world, 1u, DimId::Crucible);
    const glm::ivec3 psize = run.hi - run.lo + 1;
    // An entity's position is the centre of its footprint and the bottom of its height, while the
    // platform table stores a corner cell. A slab 4 wide starting at x 10 therefore rests at x 12.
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
    // Half a period is the outward run. With a period of 10 s this would be 300 frames.
    const int frames = static_cast<int>(run.period * 0.5f * 60.0f);
    for (int k = 1; k <= frames && deck != nullptr; ++k) {
        const glm::vec3 next = rest + crucible::platformTravel(run, k / 60.0, 0.0);
        // Position comes from the timetable and velocity from the step just made, so the speed
        // that carries the rider matches the real movement. The controller then moves the rider,
        // and the collision pass comes last to set the feet back on the deck.
        deck->vel = (next - deck->pos) * 60.0f;
        deck->pos = next;
        controller.update(input, 1.0 / 60.0, true, k / 60.0, 0.12f);
        mobs.resolvePlayerMobCollisions(rider, 1.0f / 60.0f);
        lowest = std::min(lowest, rider.pos.y);
    }
    std::printf("[selftest] chamber 07 ride: x %.1f -> %.1f, lowest y %.2f (deck %.2f)\n", rest.x, rider.pos.x, lowest,
                rest.y + psize.y);
    CHECK(rider.pos.x > rest.x + run.travel.x - 1.0f);
    // Tracks the lowest point of the whole ride, so a rider who sinks into the deck and recovers
    // before the end still fails.
    CHECK(lowest > rest.y + psize.y - 0.4f);
}

void testCrucibleCubesAndDrips()
{
    selftest::describe("crucible: carried cubes and pipe drips");
    BlockRegistry::init();
    World room;
    for (int x = -6; x <= 8; ++x)
        for (int z = -6; z <= 6; ++z)
            room.setBlock(x, 64, z, BlockId::CrucibleMetal);
    for (int y = 65; y <= 68; ++y)
        for (int z = -5; z <= 5; ++z)
            room.setBlock(3, y, z, BlockId::CrucibleMetal);
    const glm::vec3 cube = mobDef(EntityType::CrucibleCube).size;
    Player subject;
    // The subject stands on the floor's top face at y 65, 1.5 blocks from the wall that fills x 3.
    subject.pos = {1.5f, 65.0f, 0.5f};
    const AABB body = AABB::fromFeet(subject.pos, subject.size);
    const glm::vec3 eye(1.5f, 66.62f, 0.5f);
    const DropBounds bounds{{-7, 63, -7}, {9, 70, 7}};
    // A spot that is already free must come back unchanged.
    const auto free = findPropDropSpot(room, {0.0f, 65.0f, -1.5f}, cube, body, eye, &bounds);
    CHECK(free.has_value() && glm::length(*free - glm::vec3(0.0f, 65.0f, -1.5f)) < 0.0001f);
    // Here the wanted point is inside the wall. The cube has to end up on the subject's side, with
    // its far face at x 3 or less, and touch neither the body nor a block.
    const auto inWall = findPropDropSpot(room, {3.0f, 65.5f, 0.5f}, cube, body, eye, &bounds);
    CHECK(inWall.has_value());
    if (inWall) {
        const AABB box = AABB::fromFeet(*inWall, cube);
        CHECK(box.max.x <= 3.0f && !box.intersects(body) && !Physics::boxCollides(Physics::MoveContext(room), box));
    }
    const auto onSelf = findPropDropSpot(room, subject.pos, cube, body, eye, &bounds);
    CHECK(onSelf.has_value() && !AABB::fromFeet(*onSelf, cube).intersects(body));

    // Solid metal except for a shaft one cell wide and two high, which the body fills almost
    // completely. With no room for a cube, the search must return nothing instead of an
    // overlapping spot.
    World tight;
    for (int x = -4; x <= 4; ++x)
        for (int y = 63; y <= 70; ++y)
            for (int z = -4; z <= 4; ++z)
                if (!(x == 0 && z == 0 && (y == 64 || y == 65)))
                    tight.setBlock(x, y, z, BlockId::CrucibleMetal);
    const AABB boxed = AABB::fromFeet({0.5f, 64.0f, 0.5f}, {0.6f, 1.8f, 0.6f});
    CHECK(!findPropDropSpot(tight, {0.5f, 64.5f, 1.5f}, cube, boxed, {0.5f, 65.62f, 0.5f}, nullptr).has_value());

    {
        EntityManager mobs(room, 1u, DimId::Crucible);
        Player p;
        p.pos = {-2.5f, 65.0f, 2.5f};
        p.onGround = true;
        // The cube starts at y 64.3, so its top reaches above the player's feet at 65. While held
        // it must not affect the player at all; once released, the same overlap has to lift the
        // player.
        Entity& made = mobs.spawn(EntityType::CrucibleCube, {-2.5f, 64.3f, 2.5f});
        const uint32_t id = made.netId;
        mobs.flushPending();
        Entity* c = nullptr;
        for (Entity& e : mobs.mutableEntities())
            if (e.netId == id)
                c = &e;
        if (c != nullptr) {
            c->heldByPlayer = true;
            mobs.resolvePlayerMobCollisions(p, 1.0f / 60.0f);
            CHECK(std::fabs(p.pos.y - 65.0f) < 0.0001f && std::fabs(p.pos.x + 2.5f) < 0.0001f);
            c->heldByPlayer = false;
            mobs.resolvePlayerMobCollisions(p, 1.0f / 60.0f);
            CHECK(p.pos.y > 65.05f);
        }
    }

    World slab;
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z)
            slab.setBlock(x, 40, z, BlockId::CrucibleMetal);
    LiquidGunState state;
    GelBlob drip;
    // The drip falls 29 blocks, from y 70 to the pad's top at 41, and 600 frames allow it ten
    // seconds. Its life must outlast the fall, or no splat would appear.
    drip.pos = {0.3f, 70.0f, 0.3f};
    drip.vel = {0.0f, -2.0f, 0.0f};
    drip.gel = GelKind::Repulsion;
    drip.mode = 1;
    drip.life = crucible::kPipeDripLife;
    drip.radius = 0.11f;
    drip.gravity = 16.0f;
    drip.maxSpeed = crucible::kPipeDripSpeed;
    state.blobs.push_back(drip);
    std::vector<GelSplat> splats;
    float fastest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        for (const GelBlob& b : state.blobs)
            if (!b.droplet)
                fastest = std::max(fastest, glm::length(b.vel));
        stepGelBlobs(state, slab, 1.0f / 60.0f, 7u, splats, nullptr, nullptr);
    }
    // Both sides matter: the drip has to come within 0.5 of the speed cap, which shows that the
    // cap was reached, and may not go beyond it. Droplets are left out of the measurement.
    CHECK(fastest > crucible::kPipeDripSpeed - 0.5f && fastest <= crucible::kPipeDripSpeed + 0.01f);
    CHECK(!splats.empty());
}

void testCruciblePipeStreams()
{
    selftest::describe("crucible: pipe streams reach the floor, and through portals");
    BlockRegistry::init();
    int pipes = 0;
    for (int k = 0; k < crucible::kChambers; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        if (c.gelSources.empty())
            continue;
        World world;
        buildCrucibleChamber(world, k);
        for (const crucible::GelSource& src : c.gelSources) {
            ++pipes;
            float t = 0.0f;
            const glm::vec3 at = dropFromSource(world, src, nullptr, &t);
            const int x = static_cast<int>(std::floor(src.pos.x)), z = static_cast<int>(std::floor(src.pos.z));
            // Walks down from the pipe until the cell below is solid, which gives the height of
            // the floor's top face: solid ground in cell 64 yields 65. The chamber's low y stops
            // the search if there is no floor.
            int floorTop = static_cast<int>(std::floor(src.pos.y));
            while (floorTop > c.lo.y && !BlockRegistry::get(world.getBlock(x, floorTop - 1, z)).solid)
                --floorTop;
            std::printf("  chamber %02d pipe: fell %.1f blocks in %.2f s, landed at y %.2f (floor %d)\n", k,
                        src.pos.y - at.y, t, at.y, floorTop);
            CHECK(at.y > -1000.0f && std::fabs(at.y - floorTop) < 0.3f);
            CHECK(t < crucible::kPipeDripLife);
        }
    }
    CHECK(pipes >= 3);
    const crucible::Chamber& c22 = crucible::chamber(22);
    const crucible::GelSource& src = c22.gelSources.front();
    // Even at full drip speed, this fall takes longer than kBlobLife, which is why pipe drips need
    // the separate life checked in the loop above.
    CHECK((src.pos.y - (crucible::kFloorY + 1)) / crucible::kPipeDripSpeed > kBlobLife);

    World world;
    buildCrucibleChamber(world, 22);
    const World* chamberWorld = &world;
    PortalSurface surface;
    surface.holdsPortal = panelWall;
    surface.isClear = openCell;
    // The context is the address of the pointer, not of the world, so chamberWorld must stay in
    // scope while the surface is in use.
    surface.context = &chamberWorld;
    PortalPair pair;
    const glm::ivec3 floorCell(static_cast<int>(std::floor(src.pos.x)), 64, static_cast<int>(std::floor(src.pos.z)));
    const glm::ivec3 wallCell(2148, 66, 0);
    const int wing = static_cast<int>(DimId::Crucible);
    CHECK(world.getBlock(floorCell.x, floorCell.y, floorCell.z) == BlockId::CruciblePanel);
    CHECK(world.getBlock(wallCell.x, wallCell.y, wallCell.z) == BlockId::CruciblePanel);
    // The hit points are the centres of the faces that carry the portals: the top of the floor
    // cell under the pipe, and the low x side of the wall cell.
    CHECK(placePortal(pair.p[0], wing, floorCell, {0, 1, 0}, glm::vec3(floorCell) + glm::vec3(0.5f, 1.0f, 0.5f),
                      {0.0f, -1.0f, 0.0f}, surface, {1.0f, 0.0f, 0.0f},
                      PortalPlacementMode::BlockSnap) == PortalPlacement::Placed);
    CHECK(placePortal(pair.p[1], wing, wallCell, {-1, 0, 0}, glm::vec3(wallCell) + glm::vec3(0.0f, 1.0f, 0.5f),
                      {1.0f, 0.0f, 0.0f}, surface, {0.0f, 1.0f, 0.0f},
                      PortalPlacementMode::BlockSnap) == PortalPlacement::Placed);
    const GelPortalRouter pairRouter = routeThroughPair(pair);
    float t = 0.0f;
    const glm::vec3 at = dropFromSource(world, src, &pairRouter, &t);
    // Subtracting 2112 puts the wall's face at 2148 - 2112 = 36. Drips entering the floor portal
    // leave that wall towards lower x, so they must land on the floor within 7 blocks of it.
    const float lx = at.x - 2112.0f;
    std::printf("  chamber 22 routed: landed at local x %.2f y %.2f after %.2f s\n", lx, at.y - 64.0f, t);
    CHECK(lx > 29.0f && lx < 36.0f && std::fabs(at.y - (crucible::kFloorY + 1)) < 0.3f);
}

void testCrucibleExitRoute()
{
    selftest::describe("crucible: the finale lift always has somewhere to go");
    BlockRegistry::init();
    const int overworld = static_cast<int>(DimId::Overworld), zodazed = static_cast<int>(DimId::Zodazed),
              wing = static_cast<int>(DimId::Crucible);
    const glm::vec3 spawn(8.5f, 66.0f, 3.5f), home(120.5f, 71.2f, -40.5f);
    const auto same = [](const crucible::ExitStop& s, int dim, const glm::vec3& feet) {
        return s.dim == dim && s.feet == feet;
    };
    {
        // With no valid return point, the position passed in is ignored and the overworld spawn is
        // the one stop.
        const auto r = crucible::exitRoute(false, overworld, {0.5f, 90.0f, 0.5f}, overworld, spawn, wing);
        CHECK(r.size() == 1 && same(r[0], overworld, spawn));
    }
    {
        // A valid return point is tried first, with spawn kept behind it as a fallback.
        const auto r = crucible::exitRoute(true, zodazed, home, overworld, spawn, wing);
        CHECK(r.size() == 2 && same(r[0], zodazed, home) && same(r[1], overworld, spawn));
    }
    {
        // A return point inside the wing itself is dropped, since the lift would otherwise lead
        // back to where it started. A return point equal to spawn is likewise not listed twice.
        const auto r = crucible::exitRoute(true, wing, home, overworld, spawn, wing);
        CHECK(r.size() == 1 && r[0].dim == overworld);
    }
    CHECK(crucible::exitRoute(true, overworld, spawn, overworld, spawn, wing).size() == 1);

    crucible::LiftDeparture lift;
    // Update returns true when a chamber's lift is newly entered, and -1 means standing in none,
    // which clears the progress. In chamber 0 half a second is too short and one second is enough.
    CHECK(lift.update(0, 0.0f) && !lift.ready());
    CHECK(!lift.update(0, 0.5f) && !lift.ready());
    CHECK(!lift.update(-1, 0.0f) && lift.progress() == 0.0f);
    CHECK(lift.update(0, 0.0f));
    CHECK(!lift.update(0, 1.0f) && lift.ready());
    // Going straight from one lift to another restarts the wait. The last chamber holds longer:
    // 2.0 s is not enough, 2.3 s is.
    CHECK(lift.update(crucible::kChambers - 1, 0.0f) && !lift.ready());
    CHECK(!lift.update(crucible::kChambers - 1, 2.0f) && !lift.ready());
    CHECK(!lift.update(crucible::kChambers - 1, 0.3f) && lift.ready());

    {
        const crucible::Chamber& c2 = crucible::chamber(2);
        auto world = std::make_unique<World>();
        buildCrucibleChamber(*world, 2);
        Player walker;
        walker.pos = c2.start;
        walker.onGround = true;
        walker.camera.pos = c2.start + glm::vec3(0.0f, 1.62f, 0.0f);
        walker.camera.yaw = c2.startYaw;
        Inventory inventory;
        Settings settings;
        Input input;
        input.keyNow[87] = 1;
        PlayerController controller(walker);
        controller.world = world.get();
        controller.inventory = &inventory;
        controller.settings = &settings;
        controller.dimension = DimId::Crucible;
        // One key is held for 240 frames, or four seconds. The walker has to get more than two
        // blocks beyond the first button, so stepping on it must not stop them.
        for (int i = 1; i <= 240; ++i)
            controller.update(input, 1.0 / 60.0, true, i / 60.0, 0.12f);
        CHECK(walker.pos.x > static_cast<float>(c2.buttons.front().pos.x) + 2.0f);
    }

    const ScratchFolder scratch("tevak2-crucible-checkpoint");
    const std::string path = scratch.path + "/level.dat";
    LevelData old;
    old.activeDim = wing;
    // The saved position decides the checkpoint: the player resumes at the start of chamber 8,
    // although chamber 10 had been reached. That progress and the loaner flag are kept.
    old.px = 807.5;
    old.py = 65.0;
    old.pz = 0.5;
    old.crucibleChamberReached = 10;
    old.crucibleLoanerOut = true;
    old.inv[9] = ItemStack(items::IronIngot, 3);
    LevelData::Grave wingGrave;
    wingGrave.dim = wing;
    wingGrave.slots.push_back(ItemStack(items::GoldIngot, 4));
    LevelData::Grave homeGrave;
    homeGrave.dim = overworld;
    homeGrave.slots.push_back(ItemStack(items::Stick, 2));
    old.graves = {wingGrave, homeGrave};
    LevelData::SavedMob cube;
    cube.dim = wing;
    cube.type = static_cast<uint8_t>(EntityType::CrucibleCube);
    cube.homePos = {0.0f, 68.0f, 0.0f};
    old.mobs.push_back(cube);
    LevelData loaded;
    CHECK(saveLevel(path, old) && loadLevel(path, loaded));
    CHECK(loaded.crucibleLayoutRevision == kLayoutRevision && loaded.activeDim == wing);
    const crucible::Chamber& c8 = crucible::chamber(8);
    CHECK(glm::vec3(static_cast<float>(loaded.px), static_cast<float>(loaded.py), static_cast<float>(loaded.pz)) ==
              c8.start &&
          loaded.yaw == c8.startYaw);
    CHECK(loaded.crucibleChamberReached == 10 && loaded.crucibleLoanerOut);
    // Mobs saved in the wing are discarded and its grave is removed, while the overworld grave
    // stays. Nothing is lost with them: the backpack receives the iron from the inventory first,
    // then the gold from the grave.
    CHECK(loaded.mobs.empty() && loaded.graves.size() == 1 && loaded.graves[0].dim == overworld);
    CHECK(loaded.backpack.size() == 2 && loaded.backpack[0].id == items::IronIngot && loaded.backpack[0].count == 3 &&
          loaded.backpack[1].id == items::GoldIngot && loaded.backpack[1].count == 4);
    loaded.crucibleReturnValid = true;
    loaded.crucibleReturnDim = static_cast<uint8_t>(zodazed);
    loaded.crucibleReturnPoint = home;
    LevelData again;
    // A second round trip must keep the return point and change nothing else. The backpack staying
    // at two stacks shows that the items are not moved or copied again.
    CHECK(saveLevel(path, loaded) && loadLevel(path, again));
    CHECK(again.crucibleReturnValid && again.crucibleReturnDim == zodazed && again.crucibleReturnPoint == home);
    CHECK(again.backpack.size() == 2 && again.crucibleChamberReached == 10);
}

} // namespace tevak2
