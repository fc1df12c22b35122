// The skeleton that leads the hostile pack and shoots, the blastling and its
// fuse, the spider that is neutral by day, and the gurgle chargers.

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "world/DimId.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;
using K = EntityType;

namespace {

constexpr uint16_t kGunpowderItem = 485;

void hostileFaceWish(Entity& e)
{
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

void stepSkeleton(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    // Sight alone or leftover alert alone keeps the fight going, but only within 28 blocks.
    // Otherwise the skeleton idles with the pack and may plan a spider pit.
    if (!(f.flatDist < 28.0f && (f.sees || e.alert > 0.0f))) {
        mobs.tryCoordinateSpiderPit(e, player, f.flatDist, f.night);
        e.wishDir = mobs.packIdleWish(e, speed, dt);
        hostileFaceWish(e);
        return;
    }
    // Out of sight, the last ordered or remembered point stands in for the player's real position.
    const glm::vec3 goal = f.sees ? player.pos : e.focusPos;
    // The order of these calls matters. The zombie command sends every zombie in reach to the
    // goal, and the siege then pulls one of them out as escort with its own point. Run the other
    // way round, the command would overwrite the escort's bait. Passing f.sees as the shelter
    // requirement means a visible player must be sheltered for a siege, while a hidden one need
    // not be.
    if (e.specialCd <= 0.0f) {
        mobs.commandZombiesToward(e, goal, f.flatDist < 12.0f || !f.sees);
        mobs.tryCoordinateBlastlingSiege(e, player, f.flatDist, f.sees);
        mobs.commandSpidersToward(e, goal, true);
        e.specialCd = 0.45f + 0.3f * mobs.uniform();
    }
    e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    // The clamped spread sets the firing band. At s = 0 the skeleton advances beyond 8 blocks,
    // retreats under 5 and stands still between. At s = 1 the limits are 12 and 9.5, and between
    // them it circles.
    const float s = std::max(mobs.neighborBrain.spread(), 0.0f);
    if (!f.sees) {
        const glm::vec3 chase = mobs.neighborChaseTarget(e, player, false, f.flatDist, goal, dt);
        e.wishDir = mobs.pathFollowWish(e, chase, speed * 0.85f, dt, 2.0f);
        return;
    }
    if (f.flatDist > 4.0f * s + 8.0f) {
        e.wishDir = mobs.pathFollowWish(e, player.pos, speed, dt, 3.0f);
    } else if (f.flatDist < 4.5f * s + 5.0f) {
        e.wishDir = mobs.smartGroundWish(e, -f.flatDir, speed);
    } else if (s <= 0.4f) {
        e.wishDir = glm::vec3(0.0f);
    } else {
        // The low bit of netId fixes the circling direction, so one skeleton keeps to its side
        // while odd and even ids go opposite ways.
        const float side = (e.netId & 1u) != 0 ? 1.0f : -1.0f;
        e.wishDir = mobs.smartGroundWish(e, glm::vec3(-f.flatDir.z * side, 0.0f, f.flatDir.x * side), speed * 0.85f);
    }
    if (f.flatDist < 22.0f && e.shootCd <= 0.0f) {
        const glm::vec3 m = e.pos + glm::vec3(0.0f, 0.8f * e.size.y, 0.0f);
        // Flight time at 22 blocks per second gives the lead. From 11 blocks away t is 0.5, so a
        // player moving at 4 blocks per second is aimed at 2 blocks ahead. The cap of 1.2 starts
        // to matter at 26.4 blocks, which the flat range check allows only with a large height
        // difference.
        const float t = glm::length(f.eyePoint - m) / 22.0f;
        const glm::vec3 aim = f.eyePoint + player.vel * std::min(t, 1.2f);
        const glm::vec3 u = glm::normalize(aim - m);
        mobs.spawnArrow(m + u * 0.6f, u * 22.0f + glm::vec3(0.0f, 2.0f, 0.0f), 0, 0, 1.0f, false);
        if (mobs.onMobSound)
            mobs.onMobSound(MobSound::Shot, K::Skeleton, e.pos);
        e.shootCd = 2.2f;
    }
}

void stepBlastling(EntityManager& mobs, Entity& e, Player& player, float dt, bool playerTargetable)
{
    glm::vec3 target(0.0f);
    float d = 9999.0f;
    if (!mobs.findBlastlingTarget(e, player, playerTargetable, target, d)) {
        e.wishDir = glm::vec3(0.0f);
        // A positive fuse is burning and -1 is unlit, so losing the target puts it out.
        if (e.fuse > 0.0f)
            e.fuse = -1.0f;
        return;
    }
    e.focusPos = target;
    e.alert = std::max(e.alert, 2.0f);
    e.wishDir = mobs.pathFollowWish(e, target, mobDef(e.type).moveSpeed, dt, 0.0f);
    if (horizontalDistance(target, e.pos) > 0.01f)
        e.yaw = yawOf(target.x - e.pos.x, target.z - e.pos.z);
    const bool lit = e.fuse > 0.0f;
    // Lighting at 2.7 and going out only past 5.2 leaves a gap in which a lit fuse keeps burning,
    // so small movements at the edge do not toggle it. Relighting starts again from the full 1.4
    // seconds.
    if (d < 2.7f && !lit) {
        e.fuse = 1.4f;
        if (mobs.onMobSound)
            mobs.onMobSound(MobSound::FuseHiss, K::Blastling, e.pos);
    } else if (d > 5.2f && lit) {
        e.fuse = -1.0f;
        return;
    }
    if (e.fuse <= 0.0f)
        return;
    e.fuse -= dt;
    if (e.fuse > 0.0f)
        return;
    const glm::vec3 c = e.pos + glm::vec3(0.0f, 0.5f * e.size.y, 0.0f);
    mobs.explode(c, 3.6f);
    mobs.applyExplosionDamage(player, &e, c, 5.0f, 18.0f, playerTargetable);
    mobs.hurtOtherPlayersInBlast(player, c, 5.0f, 18.0f);
    mobs.spawnDrop(e.pos + glm::vec3(0.0f, 0.3f, 0.0f), kGunpowderItem, 1 + static_cast<int>(mobs.rng() & 1u),
                   glm::vec3(0.0f));
    mobs.spawnXp(e.pos + glm::vec3(0.0f, 0.4f, 0.0f), static_cast<int>(mobDef(e.type).xpDrop));
    // The blastling is only marked dead here; the pack scans skip entities whose alive flag is
    // false.
    e.alive = false;
}

void stepSpider(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    glm::vec3 goal = f.sees ? player.pos : e.focusPos;
    // An angry spider hunts at any hour. Otherwise it must be night, with the player within 8
    // blocks or some alert left. A skeleton's order raises alert, so by night the order alone
    // starts a hunt, while by day a calm spider stays idle.
    const bool hunts = e.angry || (f.night && (f.flatDist < 8.0f || e.alert > 0.0f));
    if (hunts)
        goal = mobs.neighborChaseTarget(e, player, f.sees, f.flatDist, goal, dt);
    if (!hunts || f.flatDist >= 30.0f) {
        e.wishDir = mobs.packIdleWish(e, speed, dt);
        hostileFaceWish(e);
        return;
    }
    // A holding spider gives up movement but still faces the player and strikes, so walking into
    // its reach is punished.
    if (mobs.dim() == DimId::Overworld && e.neighborTactic == static_cast<uint8_t>(NeighborTactic::Hold)) {
        e.wishDir = glm::vec3(0.0f);
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        mobs.strike(e, player, 1.6f);
        return;
    }
    e.wishDir = mobs.pathFollowWish(e, goal, speed, dt, 1.6f);
    if (f.sees)
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    else
        hostileFaceWish(e);
    mobs.strike(e, player, 1.6f);
}

void stepGurgleCharger(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    // Remaining alert lets the charger run on to focusPos after sight is lost; once that is spent,
    // or at 30 blocks, it goes back to wandering.
    if (f.flatDist < 30.0f && (f.sees || e.alert > 0.0f)) {
        e.wishDir = mobs.pathFollowWish(e, f.sees ? player.pos : e.focusPos, speed, dt, 1.0f);
        if (f.sees)
            e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        else
            hostileFaceWish(e);
        mobs.strike(e, player, 1.6f);
        return;
    }
    e.wishDir = mobs.wanderWish(e, speed * 0.55f, dt, 0.5f, 1.1f, 3.5f);
}

} // namespace

void skeletonBrain(Entity& e, const MobBrainCall& c)
{
    stepSkeleton(c.mobs, e, c.player, c.frame, c.dt);
}

void blastlingBrain(Entity& e, const MobBrainCall& c)
{
    stepBlastling(c.mobs, e, c.player, c.dt, c.playerTargetable);
}

void spiderBrain(Entity& e, const MobBrainCall& c)
{
    stepSpider(c.mobs, e, c.player, c.frame, c.dt);
}

void gurgleChargerBrain(Entity& e, const MobBrainCall& c)
{
    stepGurgleCharger(c.mobs, e, c.player, c.frame, c.dt);
}

} // namespace tevak2
