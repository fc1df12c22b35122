// The one brain of the large creature group: calm wandering, a chase with a
// strike while hunting, fireballs for a few, and the few kinds with rules of
// their own (bookcase fear, a tamed follower, the rooted vine, the car).

#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;
using K = EntityType;

namespace {

constexpr uint16_t kCrystalBookcaseItem = 188;

// How a kind fights while hunting. It walks until it is within hold of the player, spread is
// handed to the path follower, and reach goes to strike(). The defaults describe a kind that only
// strikes; the shot fields matter only when shoots is set.
struct CreatureHuntRow {
    float hold = 0.68f;
    float spread = 0.42f;
    float reach = 1.55f;
    bool shoots = false;
    float shotSpeed = 0.0f;
    float shotCooldown = 0.0f;
    uint8_t shotVariant = 0;
};

// The values follow the order of the fields, so a field added in the middle of CreatureHuntRow
// would shift each row.
CreatureHuntRow creatureHuntRow(K t)
{
    switch (t) {
    case K::Kith48:
    case K::Kith55:
    case K::Kith66: return {1.6f, 1.3f, 1.55f, true, 13.0f, 2.4f, 0};
    case K::HostileFirehouseEmployee: return {1.6f, 1.3f, 2.2f, true, 13.0f, 1.35f, 1};
    case K::HomeroomRaider: return {1.6f, 1.3f, 1.55f, true, 18.0f, 0.95f, 1};
    case K::ShrillOtter: return {1.6f, 1.3f, 1.55f, true, 16.0f, 1.25f, 1};
    default: return {};
    }
}

// An effect that has run out may still be in the list, so its time is tested as well.
bool creatureEffectRuns(const Entity& e, EffectType type)
{
    return std::any_of(e.effects.begin(), e.effects.end(),
                       [type](const ActiveEffect& fx) { return fx.type == type && fx.timeLeft > 0.0f; });
}

void creatureFaceWish(Entity& e)
{
    // A creature that stands still keeps its yaw, as a near-zero wish has no direction to face.
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

// One step of a creature's mind, whose main result is wishDir, the velocity it wants. The kinds
// with their own rules come first and return, so they never reach the common hunt or the idle walk
// below.
void stepCreatureGroup(EntityManager& mobs, Entity& e, const Player& player, const Inventory& inventory,
                       const EntityManager::BrainFrame& f, float dt, bool playerTargetable)
{
    const MobDef& def = mobDef(e.type);
    const float speed = def.moveSpeed;
    if (e.type == K::Kith44 || e.type == K::Kith47) {
        const ItemStack& held = inventory.slot(inventory.selectedHotbar());
        if (held.id == kCrystalBookcaseItem && held.count >= 1) {
            // Standing on the same spot as the player gives no direction to flee in, so +x is
            // taken.
            const glm::vec3 away = f.flatDist > 0.01f ? -f.flatDir : glm::vec3(1.0f, 0.0f, 0.0f);
            e.wishDir = mobs.smartGroundWish(e, away, speed * 1.9f);
            creatureFaceWish(e);
            return;
        }
    }
    // Beyond 36 the follower teleports, within 2.4 it stands, and in between it walks at 1.25 of
    // its speed.
    if (e.type == K::Kith50 && e.tamed) {
        if (f.flatDist > 36.0f)
            mobs.teleport(e, player.pos);
        else if (f.flatDist < 2.4f)
            e.wishDir = glm::vec3(0.0f);
        else
            e.wishDir = mobs.smartGroundWish(e, f.flatDir, speed * 1.25f);
        creatureFaceWish(e);
        return;
    }
    // The vine never moves; it only turns and strikes, and does neither while the player cannot be
    // targeted.
    if (e.type == K::SnapVine) {
        e.wishDir = glm::vec3(0.0f);
        if (playerTargetable) {
            e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
            mobs.strike(e, player, 1.55f);
        }
        return;
    }
    if (e.type == K::WeedCar) {
        e.alert = 60.0f;
        e.focusPos = player.pos;
        e.wishDir = mobs.pathFollowWish(e, player.pos, speed, dt, 0.6f);
        // A path that yields almost no movement while the player is still farther than 0.6 is
        // replaced by driving straight at them.
        if (f.flatDist > 0.6f && glm::length(e.wishDir) < 0.1f)
            e.wishDir = mobs.smartGroundWish(e, f.flatDir, speed);
        // The car deals its blow here and not through strike(), because its damage depends on
        // running effects and it may hit again after 0.25, where strike() waits 1.
        if (f.flatDist < 3.2f && mobs.onPlayerHurt && e.attackCooldown <= 0.0f &&
            mobs.hasLineOfSight(e.pos + glm::vec3(0.0f, 0.55f * e.size.y, 0.0f),
                                player.pos + glm::vec3(0.0f, 0.9f, 0.0f))) {
            // The effects multiply: a base of 10 becomes 12 with Strength and then 6 with
            // DungeonDawn. DungeonLeaf takes a quarter of that final value, 1.5, from the car's
            // own health.
            float damage = def.attackDamage;
            if (creatureEffectRuns(e, EffectType::Strength))
                damage *= 1.2f;
            if (creatureEffectRuns(e, EffectType::DungeonDawn))
                damage *= 0.5f;
            mobs.onPlayerHurt(damage, e.pos);
            if (creatureEffectRuns(e, EffectType::DungeonLeaf)) {
                e.health -= damage * 0.25f;
                e.hurtTime = 0.35f;
            }
            e.attackCooldown = 0.25f;
        }
        creatureFaceWish(e);
        return;
    }
    // A hostile kind hunts without being angry, other kinds only once angered, and none while the
    // player cannot be targeted.
    const bool calm = !playerTargetable || (!e.angry && !isHostile(e.type));
    if (!calm) {
        if ((e.type == K::SolarWarden || e.type == K::Gustcloud) && def.flying) {
            // The goal is lowered by 0.45 of the body's height, so the middle of the flyer rather
            // than its feet comes level with the player's eyes. The wish is fully 3D and stops at
            // 1.35, inside the strike reach of 1.7.
            const glm::vec3 goal = f.eyePoint - glm::vec3(0.0f, 0.45f * e.size.y, 0.0f);
            const glm::vec3 d = goal - e.pos;
            const float len = glm::length(d);
            e.wishDir = len <= 1.35f ? glm::vec3(0.0f) : d / std::max(len, 0.001f) * speed;
            e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
            mobs.strike(e, player, 1.7f);
            return;
        }
        const CreatureHuntRow row = creatureHuntRow(e.type);
        e.wishDir =
            f.flatDist > row.hold ? mobs.pathFollowWish(e, player.pos, speed, dt, row.spread) : glm::vec3(0.0f);
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        mobs.strike(e, player, row.reach);
        // Shots need sight and a flat distance strictly between 5 and 30. The longest reach in the
        // table is 2.2, so no step both strikes and shoots. shootCd is apart from the
        // attackCooldown that strike() sets.
        if (row.shoots && f.sees && f.flatDist > 5.0f && f.flatDist < 30.0f && e.shootCd <= 0.0f) {
            const glm::vec3 m = e.pos + glm::vec3(0.0f, 0.75f * e.size.y, 0.0f);
            const glm::vec3 u = glm::normalize(f.eyePoint - m);
            // Starting 0.8 ahead of the muzzle point keeps the ball away from the spot inside the
            // shooter's own outline.
            mobs.spawnFireball(m + u * 0.8f, u * row.shotSpeed, row.shotVariant, 0, false);
            e.shootCd = row.shotCooldown;
        }
        return;
    }
    e.idleTimer -= dt;
    // Between choices wishDir is left alone, so the creature goes on walking or standing as last
    // decided.
    if (e.idleTimer > 0.0f)
        return;
    e.idleTimer = 2.0f + 4.0f * mobs.uniform();
    // A draw of 0.55 or more means standing still until the next choice.
    if (mobs.uniform() >= 0.55f) {
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    const float theta = 6.2831853f * mobs.uniform();
    const glm::vec3 dir(std::cos(theta), 0.0f, std::sin(theta));
    if (def.flying) {
        e.wishDir = dir * speed * 0.55f;
        // The climb or sink is drawn once per choice and lies between -0.35 and 0.35, whatever the
        // flyer's speed.
        e.wishDir.y = std::sin(theta + e.lifetime) * 0.35f;
    } else {
        e.wishDir = mobs.smartGroundWish(e, dir, speed * 0.7f);
    }
    e.yaw = theta * kRadToDeg;
}

} // namespace

void creatureGroupBrain(Entity& e, const MobBrainCall& c)
{
    stepCreatureGroup(c.mobs, e, c.player, c.inventory, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
