/*
 * Runs the devices of test chamber c. chamberButtons turns bodies on button cells into the mask
 * run.pressedButtons, which the door and platform steps of chamberDevices read, so it has to run
 * first for a press to act in the same tick. Progress lives in r.state.run and in entities found
 * again by id or home position. A client skips door blocks, platforms and turrets but still runs
 * door deadlines, timer signs, grills, goo, gel pipes and prop portals. propTrails carries the
 * centre of each loose prop from one call to the next.
 */
#include "server/ChamberDevices.h"
#include "server/WorldEvents.h"

#include "block/BlockRegistry.h"
#include "collision/GelWalk.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/portalguns/GelBlobs.h"
#include "game/portalguns/PortalFluid.h"
#include "level/LevelData.h"
#include "player/Raycast.h"
#include "server/ActiveWorld.h"
#include "world/Chunk.h"
#include "world/crucible/CrucibleSignals.h"
#include "world/crucible/CrucibleTurretAim.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kDevSoundShot = 41;
constexpr int kDevSoundPortalOpen = 44;
constexpr int kDevSoundPlaceMetal = 61;
constexpr int kDevSoundFizzle = 81;
constexpr int kDevSoundTick = 129;
constexpr int kDevSoundTickHurry = 130;
constexpr int kDevLineButton = 6;
constexpr int kDevLineTurret = 35;
constexpr int kDevLineGrill = 36;
constexpr uint32_t kSignalCubeOnButton = 1u << 28;
constexpr uint8_t kTurretKnocked = 1u;
constexpr uint8_t kTurretAnnounced = 2u;

struct DevBox {
    glm::vec3 lo, hi;
};

DevBox devBoxOf(const glm::vec3& feet, const glm::vec3& size)
{
    return {{feet.x - size.x * 0.5f, feet.y, feet.z - size.z * 0.5f},
            {feet.x + size.x * 0.5f, feet.y + size.y, feet.z + size.z * 0.5f}};
}

bool devOverlap(const DevBox& a, const DevBox& b)
{
    return a.lo.x < b.hi.x && a.hi.x > b.lo.x && a.lo.y < b.hi.y && a.hi.y > b.lo.y && a.lo.z < b.hi.z &&
           a.hi.z > b.lo.z;
}

bool devLivingMode(GameMode m)
{
    return m == GameMode::Survival || m == GameMode::Adventure || static_cast<int>(m) >= 4;
}

// Held props are left out, so platforms, goo and portals leave a carried prop alone and its trail
// is dropped meanwhile.
bool isProp(const Entity& e)
{
    return e.alive && !e.heldByPlayer && (e.type == EntityType::CrucibleCube || e.type == EntityType::CrucibleTurret);
}

void devSoundAt(ActiveWorldRefs& r, int id, const glm::vec3& at, float volume)
{
    if (r.soundAt)
        r.soundAt(id, at, volume);
}

void devAnnounce(ActiveWorldRefs& r, int line)
{
    if (r.announce)
        r.announce(line, true);
}

void devBurst(ActiveWorldRefs& r, const glm::vec3& at, const glm::vec3& colour, int count, float speed)
{
    r.events.burst(at, colour, count, speed);
}

// Writes one block through the edit replicator and queues the relight.
void devEdit(ActiveWorldRefs& r, Dimension& d, const glm::ivec3& c, BlockId block)
{
    d.world.setBlockWithState(c.x, c.y, c.z, block, 0);
    if (r.recordEdit)
        r.recordEdit(d.id, c, block, 0);
    d.world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
}

bool doorChunksReady(const World& w, const crucible::Door& door)
{
    // Every chunk under the doorway has to be generated first; a door across a chunk border waits
    // until both sides are.
    for (int cx = door.lo.x >> 4; cx <= door.hi.x >> 4; ++cx)
        for (int cz = door.lo.z >> 4; cz <= door.hi.z >> 4; ++cz) {
            const auto chunk = w.getChunk(ChunkPos{cx, cz});
            if (!chunk || static_cast<int>(chunk->state()) < static_cast<int>(Chunk::State::Generated))
                return false;
        }
    return true;
}

void chamberDoors(ActiveWorldRefs& r, Dimension* d, const crucible::Chamber& ch)
{
    ChamberRunState& run = r.state.run;
    const size_t count = std::min<size_t>(ch.doors.size(), 8);
    for (size_t k = 0; k < count; ++k) {
        const crucible::Door& door = ch.doors[k];
        const uint32_t need = door.buttons;
        // All the needed buttons must be down at once: need 0b101 with pressed 0b001 gives 0b001
        // and does not drive the door. The test for 0 is there because a door without buttons
        // would otherwise pass the mask test at all times.
        const bool driven = need != 0 && (run.pressedButtons & need) == need;
        const uint32_t bit = 1u << k;
        bool open = false;
        if (door.mode == crucible::DoorMode::Latched) {
            if (driven)
                run.latchedDoors |= bit;
            open = (run.latchedDoors & bit) != 0;
        } else if (door.mode == crucible::DoorMode::Timed) {
            // The deadline is pushed on in every driven tick, so the countdown starts at release:
            // let go at clock 20 with seconds 5 and the door stays open until 25.
            if (driven)
                run.doorOpenUntil[k] = run.chamberClock + door.seconds;
            open = run.chamberClock < run.doorOpenUntil[k];
        } else {
            open = driven;
        }
        // Latches and deadlines above are kept on clients too, as chamberTimerTicks needs them;
        // the block writes, door sounds and announcements below are not run there.
        if (r.client || d == nullptr)
            continue;
        if (!doorChunksReady(d->world, door))
            continue;
        const BlockId target = open ? BlockId::Air : BlockId::CrucibleDoor;
        bool differs = false;
        for (int y = door.lo.y; y <= door.hi.y; ++y)
            for (int z = door.lo.z; z <= door.hi.z; ++z)
                for (int x = door.lo.x; x <= door.hi.x; ++x)
                    differs = differs || d->world.getBlock(x, y, z) != target;
        if (differs) {
            const DevBox doorway{glm::vec3(door.lo), glm::vec3(door.hi + 1)};
            if (!open) {
                // Closing waits until the player, the guests and living cubes or turrets, held
                // ones included, are out of the doorway. The continue also leaves openDoors as it
                // is, so the closing sound comes with the real closing in a later tick.
                bool blocked = devOverlap(devBoxOf(r.player.pos, r.player.size), doorway);
                for (const GuestBody& g : r.guestBodies)
                    blocked = blocked || devOverlap(devBoxOf(g.feet, g.size), doorway);
                if (d->entities)
                    for (const Entity& e : d->entities->entities())
                        blocked = blocked || (e.alive &&
                                              (e.type == EntityType::CrucibleCube ||
                                               e.type == EntityType::CrucibleTurret) &&
                                              devOverlap(devBoxOf(e.pos, e.size), doorway));
                if (blocked)
                    continue;
            }
            for (int y = door.lo.y; y <= door.hi.y; ++y)
                for (int z = door.lo.z; z <= door.hi.z; ++z)
                    for (int x = door.lo.x; x <= door.hi.x; ++x)
                        if (d->world.getBlock(x, y, z) != target)
                            devEdit(r, *d, {x, y, z}, target);
        }
        // openDoors holds the last state reported, so sound and line play once per change, even
        // when the blocks already matched the target.
        if (open != ((run.openDoors & bit) != 0)) {
            run.openDoors ^= bit;
            devSoundAt(r, open ? kDevSoundPortalOpen : kDevSoundPlaceMetal, glm::vec3(door.lo) + 0.5f, 0.8f);
            if (open)
                devAnnounce(r, kDevLineButton);
        }
    }
}

void chamberTimerTicks(ActiveWorldRefs& r, int c)
{
    ChamberRunState& run = r.state.run;
    for (const crucible::TimerSign& sign : crucible::timerSigns(c)) {
        if (sign.door < 0 || sign.door >= 8)
            continue;
        const size_t k = static_cast<size_t>(sign.door);
        const double remaining = run.doorOpenUntil[k] - run.chamberClock;
        if (remaining <= 0.0) {
            run.timerTicks[k] = 0;
            continue;
        }
        // Counts the half seconds left, rounded up: 2.6 s gives 6, 2.4 s gives 5. Above 2 s only
        // even counts sound, which is one tick a second; from 2 s down each new count sounds, two
        // a second.
        const auto tick = static_cast<uint32_t>(std::ceil(2.0 * remaining));
        if (tick != run.timerTicks[k]) {
            if (remaining <= 2.0)
                devSoundAt(r, kDevSoundTickHurry, sign.center, 0.75f);
            else if (tick % 2 == 0)
                devSoundAt(r, kDevSoundTick, sign.center, 0.6f);
        }
        run.timerTicks[k] = tick;
    }
}

void chamberGrillFields(EntityManager& m, const crucible::Chamber& ch, int c)
{
    for (size_t g = 0; g < ch.grills.size(); ++g) {
        const int index = crucible::grillIndex(c, static_cast<int>(g));
        if (index < 0 || index >= 256)
            continue;
        const crucible::Region& grill = ch.grills[g];
        // hi is inclusive, hence the + 1: cells 4 to 6 span 4 to 7 with the centre at 5.5. This
        // centre is also the key by which the grill's entity is found again.
        const glm::vec3 centre((grill.lo.x + grill.hi.x + 1) * 0.5f, static_cast<float>(grill.lo.y),
                               (grill.lo.z + grill.hi.z + 1) * 0.5f);
        Entity* kept = nullptr;
        for (Entity& e : m.mutableEntities()) {
            if (!e.alive || e.type != EntityType::CrucibleProp || glm::length(e.homePos - centre) > 0.01f)
                continue;
            // The first match is kept and further ones are killed, so duplicates at one grill
            // shrink to a single field entity.
            if (kept == nullptr)
                kept = &e;
            else
                e.alive = false;
        }
        if (kept == nullptr) {
            kept = &m.spawn(EntityType::CrucibleProp, centre);
            kept->homePos = centre;
        }
        kept->pos = centre;
        kept->vel = glm::vec3(0.0f);
        kept->yaw = 90.0f;
        kept->variant = static_cast<uint8_t>(index);
    }
}

void chamberPlatforms(ActiveWorldRefs& r, Dimension& d, const crucible::Chamber& ch, float dt)
{
    ChamberRunState& run = r.state.run;
    EntityManager& m = *d.entities;
    const size_t count = std::min<size_t>(ch.platforms.size(), 8);
    for (size_t k = 0; k < count; ++k) {
        const crucible::Platform& p = ch.platforms[k];
        // The platform's own clock runs only while its button is down; platformTravel gets both
        // this and the chamber clock.
        if (p.button >= 0 && (run.pressedButtons & (1u << p.button)) != 0)
            run.platformClocks[k] += dt;
        const BlockId block = static_cast<BlockId>(p.block);
        if (!run.platformFlags[k]) {
            // Until its flag is set, blocks of the platform's kind are cleared from the whole
            // path, since an entity moves there instead. Only cells where the layout itself has
            // air are cleared, so walls of the same block stay. A platform over x 2 to 3 with
            // travel 5 sweeps 2 to 8.
            const glm::ivec3 lo = glm::min(p.lo, p.lo + p.travel), hi = glm::max(p.hi, p.hi + p.travel);
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z)
                    for (int x = lo.x; x <= hi.x; ++x) {
                        uint8_t state = 0;
                        if (crucible::blockAt(x, y, z, state) == BlockId::Air && d.world.getBlock(x, y, z) == block)
                            devEdit(r, d, {x, y, z}, BlockId::Air);
                    }
            run.platformFlags[k] = true;
        }
        const glm::ivec3 size = p.hi - p.lo + 1;
        const glm::vec3 base(p.lo.x + size.x * 0.5f, static_cast<float>(p.lo.y), p.lo.z + size.z * 0.5f);
        Entity* platform = nullptr;
        // Looked up by the remembered id first; failing that by home position, which stays put
        // while the platform moves, and then duplicates at that home are killed.
        for (Entity& e : m.mutableEntities())
            if (e.alive && e.type == EntityType::CruciblePlatform && run.platformEntities[k] != 0 &&
                e.netId == run.platformEntities[k])
                platform = &e;
        if (platform == nullptr)
            for (Entity& e : m.mutableEntities()) {
                if (!e.alive || e.type != EntityType::CruciblePlatform || glm::length(e.homePos - base) > 0.01f)
                    continue;
                if (platform == nullptr)
                    platform = &e;
                else
                    e.alive = false;
            }
        const glm::vec3 offset = crucible::platformTravel(p, run.chamberClock, run.platformClocks[k]);
        if (platform == nullptr) {
            platform = &m.spawn(EntityType::CruciblePlatform, base + offset);
            platform->homePos = base;
        }
        platform->size = glm::vec3(std::min(size.x, 4), std::min(size.y, 4), std::min(size.z, 8));
        platform->variant = crucible::platformVariant(size.x, size.y, size.z, block == BlockId::CrucibleGlass);
        platform->yaw = 90.0f;
        run.platformEntities[k] = platform->netId;

        const glm::vec3 was = platform->pos, now = base + offset;
        const glm::vec3 move = now - was;
        const float top = now.y + static_cast<float>(size.y);
        // The deck is taken at the old position while top is the new height: riders are picked by
        // where they stood, then moved along. Its y range stays 0 because only x and z are
        // compared.
        const DevBox deck{{was.x - size.x * 0.5f, 0, was.z - size.z * 0.5f}, {was.x + size.x * 0.5f, 0, was.z + size.z * 0.5f}};
        for (Entity& e : m.mutableEntities()) {
            if (!isProp(e))
                continue;
            const DevBox b = devBoxOf(e.pos, e.size);
            if (!(b.lo.x < deck.hi.x && b.hi.x > deck.lo.x && b.lo.z < deck.hi.z && b.hi.z > deck.lo.z))
                continue;
            // propTrails still holds the centres from the end of the previous call, as
            // chamberPropPortals rewrites them last; taking off half the height gives the feet.
            const auto trail = r.state.propTrails.find(e.netId);
            const float prevFeet = trail != r.state.propTrails.end() ? trail->second.y - e.size.y * 0.5f : e.pos.y;
            // Riding means the feet lie from 0.6 below to 0.25 above the new top without rising
            // faster than 0.5, or were at the top or higher last tick and are now below it and not
            // rising. The second case catches a prop that fell through in one step: with top 5,
            // feet at 5.4 and then 4.2 miss the first band but are still caught.
            const bool riding = (e.pos.y >= top - 0.6f && e.pos.y <= top + 0.25f && e.vel.y <= 0.5f) ||
                                (prevFeet >= top - 0.05f && e.pos.y < top && e.vel.y <= 0.0f);
            if (!riding)
                continue;
            e.pos.x += move.x;
            e.pos.z += move.z;
            e.pos.y = top + 0.001f;
            e.vel.y = 0.0f;
            e.onGround = true;
        }
        platform->pos = now;
        platform->vel = dt > 0.0f ? move / dt : glm::vec3(0.0f);
    }
}

void chamberTurrets(ActiveWorldRefs& r, Dimension& d, int c, double now, float dt)
{
    EntityManager& m = *d.entities;
    // Boxes are gathered once, after the platforms have moved. Held cubes are included, so a
    // carried cube can shield its carrier.
    std::vector<std::pair<uint32_t, AABB>> cover;
    for (const Entity& e : m.entities())
        if (e.alive && (e.type == EntityType::CrucibleCube || e.type == EntityType::CrucibleTurret ||
                        e.type == EntityType::CruciblePlatform))
            cover.push_back({e.netId, AABB::fromFeet(e.pos, e.size)});
    // A subject clinging to gel is aimed at by its body, which its feet no longer sit under.
    const Player& p = r.player;
    const AABB body = gelwalk::bodyBox(p.pos, p.gelUp, p.size);
    const glm::vec3 playerTarget = p.gelWalking ? (body.min + body.max) * 0.5f : p.pos + glm::vec3(0.0f, 1.35f, 0.0f);
    std::vector<AABB> others; // the cover of the turret at hand: every box but its own
    for (Entity& t : m.mutableEntities()) {
        if (!t.alive || t.type != EntityType::CrucibleTurret || t.heldByPlayer || r.layout.chamberAt(t.pos) != c)
            continue;
        const glm::vec3 facing = facingDir(t.yaw);
        if ((t.variant & kTurretKnocked) == 0) {
            bool knocked = false;
            for (const Entity& e : m.entities())
                knocked = knocked || (e.alive && e.type == EntityType::CrucibleCube && !e.heldByPlayer &&
                                      glm::length(e.vel) > 2.2f && glm::length(e.pos - t.pos) < 1.1f);
            // The player, or a guest, bumping it from the side or behind.
            const auto bumps = [&](const glm::vec3& feet) {
                const glm::vec3 to = feet - t.pos;
                const float horiz = std::hypot(to.x, to.z);
                if (horiz >= 0.85f || std::fabs(to.y) >= 1.2f)
                    return false;
                // The cosine of the angle between the facing and the bumper. Under 0.3 means more
                // than about 72 degrees off the front, so walking into its face does not topple
                // the turret; a body straight above has no direction and counts as in front.
                const float cosFront = horiz > 1e-5f ? (facing.x * to.x + facing.z * to.z) / horiz : 1.0f;
                return cosFront < 0.3f;
            };
            knocked = knocked || bumps(r.player.pos);
            for (const GuestBody& g : r.guestBodies)
                knocked = knocked || bumps(g.feet);
            if (knocked)
                t.variant |= kTurretKnocked;
        }
        if ((t.variant & kTurretKnocked) != 0) {
            if ((t.variant & kTurretAnnounced) == 0) {
                t.variant |= kTurretAnnounced;
                devAnnounce(r, kDevLineTurret);
            }
            t.cosmeticColor = 0;
            continue;
        }
        others.clear();
        for (const auto& [id, box] : cover)
            if (id != t.netId)
                others.push_back(box);
        const glm::vec3 eye = t.pos + glm::vec3(0.0f, 0.92f, 0.0f);
        // The tests go from cheap to dear: range, then a front cone of about 45 degrees to each
        // side on the ground plane, then the ray and the cover boxes. distance is written even
        // when the answer is no.
        const auto seen = [&](const glm::vec3& aimAt, bool living, float& distance) {
            const glm::vec3 toTarget = aimAt - eye;
            distance = glm::length(toTarget);
            bool sees = living && distance > 0.5f && distance < 22.0f;
            if (sees) {
                const float h = std::hypot(toTarget.x, toTarget.z);
                sees = h > 1e-5f && (facing.x * toTarget.x + facing.z * toTarget.z) / h > 0.7f;
            }
            if (sees) {
                // The lower bound of 0.5 on distance keeps the division away from zero, and the
                // ray stops 0.3 short so that a block touching the aim point does not hide it.
                const RaycastHit hit = raycast(d.world, eye, toTarget / distance, distance - 0.3f, false);
                sees = !hit.hit && !shotBlocked(eye, aimAt, others);
            }
            return sees;
        };
        // The player, else the nearest guest in sight.
        glm::vec3 target = playerTarget;
        float dist = 0.0f;
        bool sees = seen(playerTarget, devLivingMode(r.player.mode), dist);
        const GuestBody* aimedGuest = nullptr;
        if (!sees)
            for (const GuestBody& g : r.guestBodies) {
                const glm::vec3 at = g.feet + glm::vec3(0.0f, 1.35f, 0.0f);
                float gd = 0.0f;
                // dist still holds the player's distance from the failed test, so the first
                // visible guest is taken whatever its distance and only later ones are compared.
                if (seen(at, g.living, gd) && (aimedGuest == nullptr || gd < dist)) {
                    aimedGuest = &g;
                    target = at;
                    dist = gd;
                }
            }
        sees = sees || aimedGuest != nullptr;
        // Time on target grows with dt and drains twice as fast: 1 s in sight is gone after 0.5 s
        // hidden. Firing needs more than 1.1 s of it, and then the cooldown leaves at least 0.25 s
        // between shots.
        t.idleTimer = sees ? t.idleTimer + dt : std::max(0.0f, t.idleTimer - 2.0f * dt);
        t.shootCd = std::max(0.0f, t.shootCd - dt);
        const glm::vec3 muzzle = t.pos + 0.26f * facing + glm::vec3(0.0f, 0.92f, 0.0f);
        glm::vec3 dir;
        if (sees) {
            dir = glm::normalize(target - muzzle);
        } else {
            dir = idleLaserDir(t.yaw, t.netId, now);
        }
        const RaycastHit beam = raycast(d.world, muzzle, dir, 22.0f, false);
        float length = beam.hit ? beam.distance : 22.0f;
        for (const AABB& box : others)
            if (const float at = rayEntersBox(muzzle, dir, length, box); at >= 0.0f)
                length = std::min(length, at);
        t.cosmeticColor = packLaser(dir, std::min(length, 4064.0f / 32.0f), sees);
        if (sees && t.idleTimer > 1.1f && t.shootCd <= 0.0f) {
            t.shootCd = 0.25f;
            // The roll comes from a hash of the turret's id and the time in milliseconds, so it
            // needs no random stream, and turrets with different ids get different hashes at the
            // same instant. It lies in 0 to 0.999.
            const auto T = static_cast<uint32_t>(static_cast<int64_t>(now * 1000.0));
            const uint32_t h = (t.netId * 40503u) ^ (T * 2654435761u);
            const float roll = static_cast<float>(h % 1000u) / 1000.0f;
            // Hits grow rarer with distance: at 11 blocks 0.8 - 0.4 * 11 / 22 gives 0.6.
            const float chance = std::clamp(0.8f - 0.4f * dist / 22.0f, 0.4f, 0.8f);
            glm::vec3 aim = target;
            if (roll < chance) {
                if (aimedGuest != nullptr) {
                    if (r.hurtGuest)
                        r.hurtGuest(aimedGuest->id, 0.5f, muzzle);
                } else if (m.onPlayerHurt) {
                    m.onPlayerHurt(0.5f, muzzle);
                }
            } else {
                // A miss only bends the tracer: the hash bits give -3 to 3 sideways and -2 to 2
                // up, times 0.18, so it ends up to 0.54 and 0.36 off.
                aim += glm::vec3(static_cast<float>((h >> 10) % 7u) - 3.0f, static_cast<float>((h >> 14) % 5u) - 2.0f,
                                 static_cast<float>((h >> 18) % 7u) - 3.0f) *
                       0.18f;
            }
            for (int i = 1; i <= 6; ++i)
                devBurst(r, muzzle + (aim - muzzle) * (i / 7.0f), {1.0f, 0.85f, 0.35f}, 1, 0.05f);
            devSoundAt(r, kDevSoundShot, muzzle, 0.18f);
        }
    }
}

// Only marks the entity dead, so the loop in chamberGrills can go on and still read its type. The
// caller has to clear carriedPropId when the prop was the carried one.
void fizzleProp(ActiveWorldRefs& r, Entity& e)
{
    e.alive = false;
    e.heldByPlayer = false;
    devBurst(r, e.pos + glm::vec3(0.0f, 0.5f, 0.0f), {0.5f, 0.8f, 1.0f}, 24, 1.0f);
}

void chamberGrills(ActiveWorldRefs& r, Dimension* d, const crucible::Chamber& ch)
{
    ChamberRunState& run = r.state.run;
    uint32_t& shimmer = r.state.grillShimmer;
    for (const crucible::Region& g : ch.grills) {
        const bool even = shimmer % 2 == 0;
        ++shimmer;
        if (even) {
            const uint32_t n = shimmer;
            const float fz = static_cast<float>((n * 40503u) % 1000u) / 1000.0f;
            const float fy = static_cast<float>((n * 2654435761u) % 1000u) / 1000.0f;
            devBurst(r, {(g.lo.x + g.hi.x + 1) * 0.5f, g.lo.y * (1 - fy) + (g.hi.y + 1) * fy, g.lo.z * (1 - fz) + (g.hi.z + 1) * fz},
                     {0.35f, 0.72f, 1.0f}, 1, 0.1f);
        }
        bool swept = false;
        if (r.player.mode != GameMode::Spectator) {
            const glm::vec3 mid(0.0f, r.player.size.y * 0.5f, 0.0f);
            // The whole path since lastPlayerPos is tested at mid height, so a player quick enough
            // to pass the grill in one tick is still caught.
            swept = crucible::grillSwept(g, run.lastPlayerPos + mid, r.player.pos + mid);
            if (swept && r.pairs) {
                bool reset = false;
                for (size_t i = 0; i < r.pairs->size(); ++i) {
                    PortalPair& pair = (*r.pairs)[i];
                    // The pair in fixedPairSlot survives, and pairs with nothing open are passed
                    // over so that the sound plays only when a portal was really closed.
                    if (static_cast<int>(i) == run.fixedPairSlot || !(pair.p[0].open || pair.p[1].open))
                        continue;
                    pair.clear();
                    reset = true;
                }
                if (reset) {
                    if (r.updateHoles)
                        r.updateHoles();
                    if (r.sound)
                        r.sound(kDevSoundFizzle, 0.6f);
                }
            }
        }
        if (d == nullptr || !d->entities)
            continue;
        for (Entity& e : d->entities->mutableEntities()) {
            if (!e.alive || (e.type != EntityType::CrucibleCube && e.type != EntityType::CrucibleTurret))
                continue;
            // Shrunk by 0.05 on each side so that a prop merely brushing the grill is not
            // destroyed.
            DevBox b = devBoxOf(e.pos, e.size);
            b.lo += 0.05f;
            b.hi -= 0.05f;
            // An id of 0 means nothing is carried, so it must not match an entity. A carried prop
            // also goes when the player's path crossed the grill, even if its own box misses it; a
            // prop held under another id is spared.
            const bool carried = e.netId == r.state.carriedPropId && r.state.carriedPropId != 0;
            if (carried && (swept || crucible::grillTouches(g, b.lo, b.hi))) {
                fizzleProp(r, e);
                r.state.carriedPropId = 0;
                if (r.sound)
                    r.sound(kDevSoundFizzle, 0.8f);
                devAnnounce(r, kDevLineGrill);
            } else if (!carried && !e.heldByPlayer && crucible::grillTouches(g, b.lo, b.hi)) {
                fizzleProp(r, e);
                if (e.type == EntityType::CrucibleCube)
                    devAnnounce(r, kDevLineGrill);
            }
        }
    }
}

void chamberGoo(ActiveWorldRefs& r, Dimension& d)
{
    const glm::vec3 p = r.player.pos + glm::vec3(0.0f, 0.1f, 0.0f);
    const glm::ivec3 cell(glm::floor(p));
    if (d.world.getBlock(cell.x, cell.y, cell.z) == BlockId::Sludge && devLivingMode(r.player.mode) &&
        r.player.health > 0.0f) {
        r.player.health = 0.0f;
        r.events.say("[CRUCIBLE LABS] Subject dissolved in the goo. Testing resumes at this chamber.");
    }
    if (!d.entities)
        return;
    for (Entity& e : d.entities->mutableEntities()) {
        if (!isProp(e))
            continue;
        const glm::ivec3 c(glm::floor(e.pos + glm::vec3(0.0f, 0.2f, 0.0f)));
        if (d.world.getBlock(c.x, c.y, c.z) == BlockId::Sludge)
            e.alive = false;
    }
}

void chamberGelPipes(ActiveWorldRefs& r, const crucible::Chamber& ch, double now)
{
    ChamberRunState& run = r.state.run;
    if (ch.gelSources.empty() || r.gun == nullptr || now < run.nextPipeDrip)
        return;
    // Counted from now rather than from the last deadline, so a long pause is followed by one drip
    // per pipe, not a burst.
    run.nextPipeDrip = now + 0.09;
    const uint32_t h = static_cast<uint32_t>(now * 1000.0) * 2654435761u;
    for (const crucible::GelSource& pipe : ch.gelSources) {
        if (r.gun->blobs.size() >= kMaxGelBlobs)
            break;
        GelBlob b;
        // Both offsets lie in -0.2 to 0.196: a remainder of 75 gives 0.3 - 0.2 = 0.1. The hash is
        // made once per call, so all pipes share the same offset.
        b.pos = pipe.pos + glm::vec3((h % 100u) / 100.0f * 0.4f - 0.2f, 0.0f, ((h >> 8) % 100u) / 100.0f * 0.4f - 0.2f);
        b.vel = 2.0f * glm::normalize(pipe.dir);
        b.gel = static_cast<GelKind>(pipe.gel);
        b.life = crucible::kPipeDripLife;
        b.mode = pipe.gel;
        b.radius = 0.11f;
        b.gravity = 16.0f;
        b.maxSpeed = crucible::kPipeDripSpeed;
        r.gun->blobs.push_back(b);
    }
}

void chamberPropPortals(ActiveWorldRefs& r, Dimension& d)
{
    if (!d.entities)
        return;
    for (Entity& e : d.entities->mutableEntities()) {
        if (!isProp(e) || r.pairs == nullptr)
            continue;
        const auto trail = r.state.propTrails.find(e.netId);
        if (trail == r.state.propTrails.end())
            continue;
        // The path from the last call's centre to this one is tested, so a fast prop cannot jump
        // over an opening. A prop with no trail yet waits for the next call.
        const glm::vec3 from = trail->second, to = e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f);
        bool crossed = false;
        for (const PortalPair& pair : *r.pairs) {
            if (crossed)
                break;
            if (!pair.linked() || pair.p[0].dim != static_cast<int32_t>(DimId::Crucible) ||
                pair.p[1].dim != static_cast<int32_t>(DimId::Crucible))
                continue;
            for (int side = 0; side < 2 && !crossed; ++side) {
                const PortalOpening& a = pair.p[side];
                const PortalOpening& b = pair.p[1 - side];
                float t = 0.0f;
                if (!portalCrossed(a, from, to, t))
                    continue;
                const glm::mat4 link = portalLink(a, b);
                // The link moves a point with w 1 and turns a velocity with w 0, which leaves out
                // the shift. The extra 0.25 along the exit's normal pushes the centre out of the
                // exit, and crossed ends the search, so a prop takes one portal per call.
                const glm::vec3 centre = glm::vec3(link * glm::vec4(to, 1.0f)) + 0.25f * b.normal;
                e.pos = centre - glm::vec3(0.0f, e.size.y * 0.5f, 0.0f);
                e.vel = glm::vec3(link * glm::vec4(e.vel, 0.0f));
                crossed = true;
            }
        }
    }
    // Rebuilt after the moves, so the next path starts at the exit and the jump itself is not
    // taken for a flight. Dead and held props drop out here. It runs even without portal pairs, as
    // chamberPlatforms reads the trails too.
    r.state.propTrails.clear();
    for (const Entity& e : d.entities->entities())
        if (isProp(e))
            r.state.propTrails[e.netId] = e.pos + glm::vec3(0.0f, e.size.y * 0.5f, 0.0f);
}

} // namespace

void chamberButtons(ActiveWorldRefs& r, int c)
{
    const crucible::Chamber& ch = r.layout.chamber(c);
    ChamberRunState& run = r.state.run;
    Dimension* d = currentDimension(r.dims);
    uint32_t pressed = 0;
    const size_t count = std::min<size_t>(ch.buttons.size(), 32);
    for (size_t k = 0; k < count; ++k) {
        const crucible::Button& b = ch.buttons[k];
        const auto overlapsCell = [&](const glm::vec3& p, float halfW) {
            // The feet must be in the button's own cell, with 0.05 of slack for a body sunk
            // slightly into the floor: 4.97 counts as cell 5, 4.9 as cell 4. Sideways any overlap
            // is enough.
            return static_cast<int>(std::floor(p.y + 0.05f)) == b.pos.y && p.x - halfW < b.pos.x + 1 &&
                   p.x + halfW > b.pos.x && p.z - halfW < b.pos.z + 1 && p.z + halfW > b.pos.z;
        };
        bool on = b.kind != crucible::ButtonKind::Socket && r.player.mode != GameMode::Spectator &&
                  overlapsCell(r.player.pos, r.player.size.x * 0.5f);
        for (const GuestBody& g : r.guestBodies)
            on = on || (b.kind != crucible::ButtonKind::Socket && overlapsCell(g.feet, g.size.x * 0.5f));
        if (d != nullptr && d->entities)
            for (const Entity& e : d->entities->entities())
                if (e.alive && e.type == EntityType::CrucibleCube && !e.heldByPlayer && overlapsCell(e.pos, e.size.x * 0.5f)) {
                    on = true;
                    r.level.journalSignals |= kSignalCubeOnButton;
                }
        // A joined game's cubes are the host's, and so is the press; its
        // journal notes a cube on a button as a game alone does.
        if (r.hostMobs != nullptr)
            for (const Entity& e : *r.hostMobs)
                if (e.alive && e.type == EntityType::CrucibleCube && !e.heldByPlayer && overlapsCell(e.pos, e.size.x * 0.5f))
                    r.level.journalSignals |= kSignalCubeOnButton;
        if (on)
            pressed |= 1u << k;
    }
    // The mask is rebuilt from nothing in each call; the XOR picks out the buttons that changed,
    // so each sounds once per press or release.
    if (pressed != run.pressedButtons) {
        for (size_t k = 0; k < count; ++k) {
            const uint32_t bit = 1u << k;
            if (((pressed ^ run.pressedButtons) & bit) != 0)
                devSoundAt(r, (pressed & bit) != 0 ? kDevSoundPlaceMetal : kDevSoundFizzle,
                           glm::vec3(ch.buttons[k].pos) + 0.5f, 0.4f);
        }
        run.pressedButtons = pressed;
    }
    run.buttonHeld[static_cast<size_t>(std::clamp(c, 0, 23))] = pressed != 0;
}

void chamberDevices(ActiveWorldRefs& r, int c, double now, float dt)
{
    const crucible::Chamber& ch = r.layout.chamber(c);
    Dimension* d = currentDimension(r.dims);
    // Doors come before the timer signs, which read the deadlines just renewed. Platforms come
    // before turrets, whose cover boxes then match the moved decks. chamberPropPortals is last
    // because it replaces the trails that chamberPlatforms needs from the previous call.
    chamberDoors(r, d, ch);
    chamberTimerTicks(r, c);
    if (!r.client && d != nullptr && d->entities) {
        chamberGrillFields(*d->entities, ch, c);
        chamberPlatforms(r, *d, ch, dt);
        chamberTurrets(r, *d, c, now, dt);
    }
    chamberGrills(r, d, ch);
    if (d != nullptr)
        chamberGoo(r, *d);
    chamberGelPipes(r, ch, now);
    if (d != nullptr)
        chamberPropPortals(r, *d);
}

} // namespace tevak2
