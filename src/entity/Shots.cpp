// Shots and summoned allies: arrows, pebbles, shards, fireballs, the Ultra
// shots and the fanned volleys, spirit guardians and hologram cats.

#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

using K = EntityType;

// A spirit is an entity of one of three kinds whose variant is 255; the variant is the only mark,
// so an ordinary Wolfinia with another variant is not one. Dead entities still pass, so callers
// test alive themselves.
bool isSpirit(const Entity& e)
{
    const K t = canonicalEntityType(e.type);
    return e.variant == 255 && (t == K::Kith67 || t == K::Kith68 || t == K::Wolfinia);
}

struct UltraShape {
    glm::vec3 size;
    float health; // 0: the kind's default
};

// Gives the box and health for an Ultra variant. Variants without a row get a 0.2 cube and keep
// the health makeMob gave them.
UltraShape ultraShape(uint8_t variant)
{
    switch (variant) {
    case 32: return {glm::vec3(0.16f), 0.0f};
    case 33: return {glm::vec3(0.34f), 0.0f};
    case 34: return {{0.42f, 0.12f, 0.42f}, 10.0f};
    case 36: return {{0.46f, 0.10f, 0.46f}, 8.0f};
    case 37: return {glm::vec3(0.28f), 0.0f};
    case 39: return {{0.30f, 0.30f, 0.62f}, 0.0f};
    case 40: return {glm::vec3(0.46f), 0.0f};
    default: return {glm::vec3(0.2f), 0.0f};
    }
}

} // namespace

// Shared start of the shots that carry an owner and a power. The entity goes to pending_, not
// entities_, and the returned reference points into that vector: the next push can move it, so
// finish all changes before queueing another shot.
Entity& EntityManager::queueShot(EntityType type, const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer,
                                 float power)
{
    Entity e = makeMob(type, pos);
    e.vel = vel;
    e.ownerPlayer = ownerPlayer;
    // std::clamp lets NaN through, so a power that is not finite is turned into 0 first. A power
    // of 40 becomes 25.
    e.projectileDamage = std::isfinite(power) ? std::clamp(power, 0.0f, 25.0f) : 0.0f;
    pending_.push_back(std::move(e));
    return pending_.back();
}

Entity& EntityManager::spawnArrow(const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer, uint8_t variant,
                                  float power, bool leafBacklash, uint32_t shooterNetId)
{
    Entity& e = queueShot(K::Arrow, pos, vel, ownerPlayer, power);
    e.variant = variant;
    e.backlashArmed = leafBacklash;
    e.shooterNetId = shooterNetId;
    return e;
}

void EntityManager::spawnPebble(const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer, float power,
                                bool leafBacklash)
{
    Entity& e = queueShot(K::Projectile, pos, vel, ownerPlayer, power);
    e.variant = 0;
    e.backlashArmed = leafBacklash;
}

void EntityManager::spawnTwilightShard(const glm::vec3& pos, const glm::vec3& vel, uint8_t ownerPlayer, float power)
{
    Entity& e = queueShot(K::Projectile, pos, vel, ownerPlayer, power);
    e.variant = 3;
    e.size = glm::vec3(0.34f);
}

// Returns false and queues nothing for a variant that isUltraProjectileVariant refuses.
bool EntityManager::spawnUltraProjectile(uint8_t variant, const glm::vec3& pos, const glm::vec3& vel, float power,
                                         uint8_t ownerPlayer)
{
    if (!isUltraProjectileVariant(variant))
        return false;
    Entity& e = queueShot(K::Projectile, pos, vel, ownerPlayer, 0.0f);
    // Ultra shots have a ceiling of 250, ten times that of queueShot, so the damage is set here
    // after queueing with 0.
    e.projectileDamage = std::isfinite(power) ? std::clamp(power, 0.0f, 250.0f) : 0.0f;
    e.variant = variant;
    // Keeps a copy of the launch velocity; setUltraRocketsFrozen reads wishDir to set a stopped
    // rocket moving again.
    e.wishDir = vel;
    const UltraShape shape = ultraShape(variant);
    e.size = shape.size;
    if (shape.health > 0.0f)
        e.health = shape.health;
    return true;
}

// Stops or restarts the variant 39 projectiles. While a rocket is frozen its velocity is held in
// wishDir, so other code must not overwrite that field on it.
void EntityManager::setUltraRocketsFrozen(bool frozen)
{
    // Rockets still waiting in pending_ are covered too; otherwise one fired just before the
    // freeze would fly on.
    for (std::vector<Entity>* list : {&entities_, &pending_}) {
        for (Entity& e : *list) {
            if (!e.alive || canonicalEntityType(e.type) != K::Projectile || e.variant != 39)
                continue;
            if (frozen) {
                // A repeated freeze finds the velocity already zero and must not copy it, or the
                // stored flight would be lost. The 0.001 is a squared speed, about 0.03 units.
                if (glm::dot(e.vel, e.vel) > 0.001f)
                    e.wishDir = e.vel;
                e.vel = glm::vec3(0.0f);
            } else if (glm::dot(e.vel, e.vel) < 0.001f && glm::dot(e.wishDir, e.wishDir) >= 0.001f) {
                e.vel = e.wishDir;
            }
        }
    }
}

// Built apart from queueShot: a fireball gets no owner or power here, so those stay as makeMob set
// them. The source is known by its net id alone.
void EntityManager::spawnFireball(const glm::vec3& pos, const glm::vec3& vel, uint8_t variant, uint32_t sourceNetId,
                                  bool leafBacklash)
{
    Entity e = makeMob(K::Fireball, pos);
    e.vel = vel;
    e.variant = variant;
    e.shooterNetId = sourceNetId;
    e.backlashArmed = leafBacklash;
    pending_.push_back(std::move(e));
}

// The fan's middle shot flies along aim; the others spread sideways, and the
// lunar shots also alternate a little up and down.
void EntityManager::spawnVolley(const glm::vec3& origin, const glm::vec3& aim, uint8_t ownerPlayer, float power,
                                bool lunar)
{
    // Refuses an aim shorter than 0.1, which has no usable direction. The negated comparison also
    // catches NaN, and the second test catches infinity.
    if (!(glm::dot(aim, aim) >= 0.01f) || !std::isfinite(glm::dot(aim, aim)))
        return;
    const float len = glm::length(aim);
    // The length of aim is the wanted speed, held within a range: a length of 10 flies at 28 for a
    // lunar volley and 24 otherwise, a length of 60 at 56 or 52.
    const float speed = lunar ? std::clamp(len, 28.0f, 56.0f) : std::clamp(len, 24.0f, 52.0f);
    const glm::vec3 d = aim / len;
    // A horizontal vector at right angles to d. When the aim is nearly straight up or down it
    // shrinks towards zero and cannot be normalized, so the x axis takes its place.
    glm::vec3 side(-d.z, 0.0f, d.x);
    side = glm::length(side) < 0.1f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::normalize(side);
    const glm::vec3 up = glm::normalize(glm::cross(side, d));
    const int reach = lunar ? 3 : 2;
    // Gives seven lunar shots (-3 to 3) or five arrows (-2 to 2), each with the full power.
    // Directions are normalized again after the spread, so the outer shots fly no faster than the
    // middle one.
    for (int i = -reach; i <= reach; ++i) {
        const float fi = static_cast<float>(i);
        if (lunar) {
            // In C++ a negative odd number leaves -1, not 1, so the test is against 0 and both
            // sides of the fan alternate alike.
            const float lift = (i % 2 == 0) ? 0.012f : -0.012f;
            Entity& e = queueShot(K::Projectile, origin + side * 0.08f * fi,
                                  glm::normalize(d + side * 0.07f * fi + up * lift) * speed, ownerPlayer, power);
            e.variant = 6;
            e.size = glm::vec3(0.3f);
        } else {
            Entity& e = queueShot(K::Arrow, origin + side * 0.07f * fi, glm::normalize(d + side * 0.055f * fi) * speed,
                                  ownerPlayer, power);
            e.variant = 4;
            e.size = glm::vec3(0.22f);
            e.playerShot = true; // only a player's spear throws the mint volley
        }
    }
}

void EntityManager::spawnMintVolley(const glm::vec3& origin, const glm::vec3& aim, uint8_t ownerPlayer, float power)
{
    spawnVolley(origin, aim, ownerPlayer, power, false);
}

void EntityManager::spawnLunarVolley(const glm::vec3& origin, const glm::vec3& aim, uint8_t ownerPlayer, float power)
{
    spawnVolley(origin, aim, ownerPlayer, power, true);
}

// Returns the new guardian's net id, or 0 if refused. All refusals come before the owner's earlier
// guardian is removed, so a failed summon costs nothing.
uint32_t EntityManager::summonSpiritGuardian(EntityType type, const glm::vec3& pos, uint32_t targetNetId,
                                             uint8_t ownerPlayer)
{
    const K t = canonicalEntityType(type);
    if ((t != K::Kith67 && t != K::Kith68 && t != K::Wolfinia) || targetNetId == 0)
        return 0;
    const int ti = indexOfNetId(targetNetId);
    if (ti < 0)
        return 0;
    const Entity& target = entities_[static_cast<size_t>(ti)];
    if (!isMobType(target.type) || isSpirit(target))
        return 0;
    // One target can have one living guardian of a kind, whoever owns it; the pending list counts
    // as well, so two summons in a row cannot double up.
    for (const std::vector<Entity>* list : {&entities_, &pending_}) {
        for (const Entity& e : *list) {
            if (e.alive && isSpirit(e) && canonicalEntityType(e.type) == t && e.spiritTarget == targetNetId)
                return 0;
        }
    }
    // One owner keeps one guardian of a kind, so a new summon replaces the old one whatever it was
    // chasing.
    auto previous = [&](const Entity& e) {
        return canonicalEntityType(e.type) == t && e.variant == 255 && e.ownerPlayer == ownerPlayer;
    };
    for (Entity& e : entities_) {
        if (previous(e))
            e.alive = false;
    }
    // Pending guardians can be erased outright, while those in entities_ are just marked dead,
    // which leaves the indices of that list unchanged.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), previous), pending_.end());
    Entity& s = spawn(t, pos);
    s.variant = 255;
    s.ownerPlayer = ownerPlayer;
    s.spiritTarget = targetNetId;
    s.shielded = true;
    s.tamed = true;
    // stepSpiritSummon counts lifetime up from here and ends the guardian at 30.
    s.lifetime = 0.0f;
    s.health = mobDef(t).maxHealth;
    return s.netId;
}

uint32_t EntityManager::summonSpiritWolf(const glm::vec3& pos, uint32_t targetNetId, uint8_t ownerPlayer)
{
    return summonSpiritGuardian(K::Wolfinia, pos, targetNetId, ownerPlayer);
}

// Counts the guardians that were really summoned, 0 to 3. The three are of different kinds, so
// none replaces another; if the target already has a Wolfinia guardian, the result is at most 2.
int EntityManager::summonSpiritTrinity(const glm::vec3& pos, uint32_t targetNetId, uint8_t ownerPlayer)
{
    int n = 0;
    n += summonSpiritGuardian(K::Wolfinia, pos, targetNetId, ownerPlayer) != 0 ? 1 : 0;
    n += summonSpiritGuardian(K::Kith68, pos + glm::vec3(0.85f, 0.0f, 0.0f), targetNetId, ownerPlayer) != 0 ? 1 : 0;
    n += summonSpiritGuardian(K::Kith67, pos - glm::vec3(0.85f, 0.0f, 0.0f), targetNetId, ownerPlayer) != 0 ? 1 : 0;
    return n;
}

// Sets the cats on a target and returns how many took the order. Hologram cats are refused as
// targets here, and stepHologramCat drops such a target too.
int EntityManager::commandHologramCats(uint32_t targetNetId, uint8_t ownerPlayer)
{
    if (targetNetId == 0)
        return 0;
    const int ti = indexOfNetId(targetNetId);
    if (ti < 0)
        return 0;
    const Entity& target = entities_[static_cast<size_t>(ti)];
    if (!isMobType(target.type) || canonicalEntityType(target.type) == K::HologramCat)
        return 0;
    int n = 0;
    for (Entity& e : entities_) {
        if (!e.alive || canonicalEntityType(e.type) != K::HologramCat)
            continue;
        // Owner 0 acts as a wildcard and commands the cats of all owners.
        if (ownerPlayer != 0 && e.ownerPlayer != ownerPlayer)
            continue;
        e.spiritTarget = targetNetId;
        e.angry = true;
        e.alert = 60.0f;
        ++n;
    }
    return n;
}

// True means a hairball dropped, not that the cat was found: false also covers the nine pats in
// ten that stop the cat but yield nothing.
bool EntityManager::petHologramCat(uint32_t netId)
{
    const int i = indexOfNetId(netId);
    if (i < 0 || canonicalEntityType(entities_[static_cast<size_t>(i)].type) != K::HologramCat)
        return false;
    Entity& cat = entities_[static_cast<size_t>(i)];
    cat.idleTimer = 1.2f;
    cat.wishDir = glm::vec3(0.0f);
    if (rng() % 10 != 0)
        return false;
    spawnDrop(cat.pos + glm::vec3(0.0f, 0.45f, 0.0f), ItemRegistry::byName("static_hairball"), 1, glm::vec3(0.0f));
    return true;
}

} // namespace tevak2
