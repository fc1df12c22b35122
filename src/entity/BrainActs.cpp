// Small acts that several kinds' brains repeat: a melee blow, summons,
// wandering, fireball rings and a charge's hit.

#include "entity/EntityManager.h"

#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

using K = EntityType;

namespace {

constexpr float kTwoPi = 6.2831853f;

// The count and id tests come first, so the registry is asked only about a stack that really holds
// an item.
bool isFood(const ItemStack& s) { return s.count >= 1 && s.id != ITEM_NONE && ItemRegistry::get(s.id).foodPoints > 0; }

} // namespace

// Returns true only when a blow got through. The cheap tests of damage, reach and cooldown run
// before the line of sight test, which looks from three quarters up the mob's body to 0.9 above
// the player's feet. Reach is a strict 3D distance between the two positions, so at reach 1.55 a
// player exactly 1.55 away is not hit.
bool EntityManager::strike(Entity& e, const Player& player, float reach)
{
    const MobDef& def = mobDef(e.type);
    if (def.attackDamage <= 0.0f || glm::length(player.pos - e.pos) >= reach || e.attackCooldown > 0.0f)
        return false;
    const glm::vec3 from = e.pos + glm::vec3(0.0f, 0.75f * e.size.y, 0.0f);
    if (!hasLineOfSight(from, player.pos + glm::vec3(0.0f, 0.9f, 0.0f)))
        return false;
    // A held item replaces the mob's own damage when it is stronger and is never added to it: 3
    // with an item of 5 deals 5, with an item of 2 still 3.
    float damage = def.attackDamage;
    if (e.equipMain != ITEM_NONE)
        damage = std::max(damage, ItemRegistry::get(e.equipMain).attackDamage);
    if (onPlayerHurt)
        onPlayerHurt(damage, e.pos);
    if (e.type == K::Zombie || e.type == K::Skeleton || e.type == K::Blastling || e.type == K::Spider)
        neighborBrain.noteMobLandedHit();
    // The cooldown starts only here, so a mob stopped by a wall can strike as soon as it has a
    // clear line.
    e.attackCooldown = 1.0f;
    return true;
}

bool EntityManager::playerCarriesFood(const Inventory& inventory, bool playerTargetable)
{
    if (!playerTargetable)
        return false;
    for (int i = 0; i < 9; ++i)
        if (isFood(inventory.slot(i)))
            return true;
    for (const ItemStack& s : inventory.storage())
        if (isFood(s))
            return true;
    return isFood(inventory.offhand());
}

// Meant to be called once per stack with the same kept pointer, null at first. On equal counts the
// earlier stack stays, since only a larger count replaces it. The pointer refers to the caller's
// own stack and is good only while that stack stays in place.
void EntityManager::keepLargestFood(const ItemStack*& kept, const ItemStack& stack)
{
    if (stack.count <= 0 || stack.id == ITEM_NONE || ItemRegistry::get(stack.id).foodPoints == 0)
        return;
    if (kept == nullptr || stack.count > kept->count)
        kept = &stack;
}

void EntityManager::summonMinions(const Entity& summoner, EntityType kind, int n, const glm::vec3& target)
{
    for (int i = 0; i < n; ++i) {
        const float angle = uniform() * kTwoPi;
        // A draw of 0.5 puts the minion 3.5 from the summoner, so it does not start inside a body
        // of ordinary width.
        const float radius = 2.5f + 2.0f * uniform();
        Entity m = makeMob(kind, summoner.pos + glm::vec3(std::cos(angle) * radius, 0.5f, std::sin(angle) * radius));
        m.angry = true;
        m.alert = 20.0f;
        m.focusPos = target;
        // New mobs wait in pending_ instead of joining entities_ here, so a brain that is walking
        // entities_ keeps valid references.
        pending_.push_back(std::move(m));
    }
}

void EntityManager::passiveWander(Entity& e, float dt)
{
    // A negative age quickens the walk: a moveSpeed of 2 gives 2.3, against 1.7 for the rest.
    const float pace = e.age < 0.0f ? 1.15f : 0.85f;
    e.wishDir = wanderWish(e, mobDef(e.type).moveSpeed * pace, dt, 0.55f, 2.0f, 6.0f);
}

// A negative quarryIndex means the player; otherwise it is an index into entities_. An index past
// the end or a dead quarry ends the call without harm, though the shot sound has by then been
// played.
void EntityManager::quarryHit(const Entity& mob, const glm::vec3& soundAt, int quarryIndex, float damage,
                              bool withSound)
{
    if (withSound && onMobSound)
        onMobSound(MobSound::Shot, K::Buffalo, soundAt);
    if (quarryIndex < 0) {
        if (onPlayerHurt)
            onPlayerHurt(damage, mob.pos);
        return;
    }
    if (static_cast<size_t>(quarryIndex) >= entities_.size())
        return;
    Entity& q = entities_[static_cast<size_t>(quarryIndex)];
    if (!q.alive)
        return;
    q.health -= damage;
    q.hurtTime = 0.35f;
    if (onMobSound)
        onMobSound(MobSound::Hurt, q.type, q.pos);
    // Death comes last because q must not be used once the mob list may change; -1 credits no
    // player.
    if (q.health <= 0.0f)
        killMob(quarryIndex, -1);
}

void EntityManager::fireballRing(const Entity& e, int n, float speed)
{
    if (n <= 0)
        return;
    // Half the body's width plus 1, so each ball starts 1 outside the body's side: a width of 2
    // gives 2.
    const float r = 1.0f + 0.5f * e.size.x;
    const glm::vec3 centre = e.pos + glm::vec3(0.0f, 1.15f, 0.0f);
    for (int i = 0; i < n; ++i) {
        // With n = 8 the balls stand 45 degrees apart. The loop stops before a full turn, so the
        // first direction is not doubled.
        const float a = static_cast<float>(i) / static_cast<float>(n) * kTwoPi;
        const glm::vec3 dir(std::cos(a), 0.02f, std::sin(a));
        spawnFireball(centre + dir * r, dir * speed, 0, 0, false);
    }
    if (onMobSound)
        onMobSound(MobSound::Shot, K::Wailer, e.pos);
}

void EntityManager::callBossMinions(const Entity& boss, EntityType kind)
{
    for (int i = 0; i < 3; ++i) {
        const float angle = uniform() * kTwoPi;
        // A wider ring than summonMinions uses, from 8 outwards, and the anger and alert that
        // makeMob gives are left as they are.
        const float radius = 8.0f + 7.0f * uniform();
        pending_.push_back(
            makeMob(kind, boss.pos + glm::vec3(std::cos(angle) * radius, 0.5f, std::sin(angle) * radius)));
    }
}

void EntityManager::hurtOtherPlayersInBlast(const Player& struck, const glm::vec3& centre, float radius, float power)
{
    // Written as a negation so that a NaN radius is turned away too; harmAt divides by radius.
    if (!(radius > 0.0f))
        return;
    const auto harmAt = [&](const glm::vec3& body) {
        const float d = glm::length(body - centre);
        // Harm falls off in a straight line: with radius 4 and power 10, a body 1 from the centre
        // takes 7.5 and one at 4 takes nothing.
        return d < radius ? (1.0f - d / radius) * power : 0.0f;
    };
    for (size_t i = 1; i < anchors_.size(); ++i) {
        const ActivityAnchor& a = anchors_[i];
        const glm::vec3 off = a.pos - struck.pos;
        // An anchor within 0.1 of the struck player (0.01 squared) is taken to be that same
        // player, who must not be hurt a second time by one blast.
        if (a.playerId < 1 || a.playerId > 255 || !(a.health > 0.0f) || !detail::attacksInMode(a.gameMode) ||
            glm::dot(off, off) < 0.01f || !onRemotePlayerHit)
            continue;
        // In these two modes the point measured sits at half the height, 0.45 above the feet
        // instead of 0.9.
        const float s = (a.gameMode == 5 || a.gameMode == 7) ? 0.5f : 1.0f;
        const float harm = harmAt(a.pos + glm::vec3(0.0f, 0.9f * s, 0.0f));
        if (harm > 0.1f)
            onRemotePlayerHit(static_cast<uint8_t>(a.playerId), harm, centre, kRemoteHitPlain);
    }
    const LocalBehindStandIn& local = localBehindStandIn_;
    if (local.player == nullptr || !local.targetable || !local.hurt)
        return;
    const float harm = harmAt(local.player->pos + glm::vec3(0.0f, 0.5f * local.player->size.y, 0.0f));
    if (harm > 0.1f)
        local.hurt(harm, centre);
}

} // namespace tevak2
