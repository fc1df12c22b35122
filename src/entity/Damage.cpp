// Blows to entities: props are kicked, the shop keeper turns hostile, every
// other body takes the blow through its armour and reacts to it.

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "world/DimId.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

using detail::flatUnit;
using detail::yawOf;

// The share of a blow that armour takes away: 10 points give 0.4, 20 give 0.8, 25 give 0.85. From
// 30 on it stays at 0.9, so armour alone never stops a blow entirely, and negative points count as
// 0.
float armorReduction(int points)
{
    if (points <= 20)
        return std::max(0, points) / 25.0f;
    return std::min(0.8f + 0.01f * static_cast<float>(points - 20), 0.9f);
}

namespace {

bool isSewerHunter(EntityType t)
{
    // These are raw enum values, as are the ranges in hitVictim, so inserting or reordering
    // entries of EntityType would silently change which kinds match.
    switch (static_cast<int>(t)) {
    case 93: case 94: case 95: case 96: case 98: case 100: case 105: case 106: case 109:
        return true;
    default:
        return false;
    }
}

// The unit horizontal direction of a knock, (1, 0) for the props when it has none.
glm::vec3 propDir(const glm::vec3& knock)
{
    const glm::vec3 d = flatUnit(knock);
    return detail::horizontalLength(knock) < 0.0001f ? glm::vec3(1.0f, 0.0f, 0.0f) : d;
}

float resistanceFactor(const Entity& e)
{
    const ActiveEffect* last = nullptr;
    for (const ActiveEffect& a : e.effects) {
        if (a.type == EffectType::Resistance && a.timeLeft > 0.0f)
            last = &a;
    }
    if (!last)
        return 1.0f;
    const float u = static_cast<float>(last->amplifier + 1) * 0.2f;
    return u < 0.0f ? 1.0f : 1.0f - std::min(u, 0.8f);
}

} // namespace

int EntityManager::mobArmorPoints(const Entity& e) const
{
    // This kind keeps its armour in its own field, which stands in for the table's value; worn
    // pieces add to either.
    int points = canonicalEntityType(e.type) == EntityType::Zuvovoz ? static_cast<int>(e.zuvovozArmor)
                                                                    : mobDef(e.type).armorPoints;
    for (uint16_t id : e.equipArmor) {
        if (id != ITEM_NONE)
            points += ItemRegistry::get(id).armorPoints;
    }
    return points;
}

// Applies one blow to one body: damage, push, then mood. It may leave health at or below zero
// without killing; damageEntity does that afterwards, so references stay good while blows are
// dealt. dir is expected to be flat and of unit length, as it scales the push directly.
void EntityManager::hitVictim(Entity& e, float amount, const glm::vec3& dir)
{
    const EntityType t = canonicalEntityType(e.type);
    if (!e.alive || !isMobType(t) || t == EntityType::FirehouseEmployee || t == EntityType::Tevak8dos)
        return;
    // A shielded body flashes briefly and sounds hurt, but returns before damage, push or anger.
    if (e.shielded) {
        e.hurtTime = 0.12f;
        if (onMobSound)
            onMobSound(MobSound::Hurt, e.type, e.pos);
        return;
    }
    // Armour and resistance multiply: 10 damage against 10 points leaves 6, and Resistance with
    // amplifier 0 brings it to 4.8.
    float d = amount * (1.0f - armorReduction(mobArmorPoints(e)));
    d *= resistanceFactor(e);
    e.health -= d;
    e.hurtTime = 0.35f;
    if (onMobSound)
        onMobSound(MobSound::Hurt, e.type, e.pos);

    if (t != EntityType::Zorvek && t != EntityType::Buffalo) {
        e.vel.x += dir.x * 9.0f;
        e.vel.z += dir.z * 9.0f;
        // The lift is a floor and not an addition, and needs ground contact, so quick blows in the
        // air do not carry a body ever higher.
        if (e.onGround)
            e.vel.y = std::max(e.vel.y, 6.0f);
    }
    const int n = static_cast<int>(t);
    if (t == EntityType::Secondman) {
        e.angry = true;
        // Losing the mount comes with a sure teleport attempt; on foot it is made on about half of
        // the blows.
        if (e.vehicleNetId != 0) {
            e.vehicleNetId = 0;
            teleport(e, e.pos);
        } else if (uniform() < 0.5f) {
            teleport(e, e.pos);
        }
    } else if (t == EntityType::Kith09 || t == EntityType::TallAlien || (n >= 39 && n <= 73) || (n >= 77 && n <= 79)) {
        e.angry = true;
        // Taking the larger value means a new blow never shortens an alert that is already longer.
        e.alert = std::max(e.alert, 12.0f);
    } else if (t == EntityType::Numeral) {
        e.angry = true;
        e.alert = 16.0f;
    }
    // A separate test and not part of the chain above, so a kind handled there can also pass
    // through here.
    if (isHostile(t) || t == EntityType::Buffalo) {
        e.angry = true;
        if (t == EntityType::Buffalo)
            e.specialUsed = true;
        if (dim_ == DimId::Poop && isSewerHunter(t))
            e.alert = std::max(e.alert, 30.0f);
    }
    // Comes after the anger steps on purpose: a passive kind that has just turned angry fights
    // instead of fleeing. With a moveSpeed of 2 the wish to flee is 4.4 along the knock.
    if (isPassive(t) && !e.angry && (dir.x != 0.0f || dir.z != 0.0f)) {
        const float speed = mobDef(t).moveSpeed;
        e.fleeDir = dir;
        e.panicTime = 4.0f;
        e.wishDir = glm::vec3(dir.x * speed * 2.2f, e.wishDir.y, dir.z * speed * 2.2f);
        e.yaw = yawOf(dir.x, dir.z);
    }
}

// Props and the shop keeper are dealt with in the switch and return, so no player is noted as
// having angered them and they take no health damage. Other kinds go through hitVictim, then the
// optional sweep, then the deaths. An index outside the list does nothing, and a creditedPlayer of
// -1 stands for no player.
void EntityManager::damageEntity(int index, float amount, const glm::vec3& knockDir, bool sweep, int creditedPlayer)
{
    if (index < 0 || static_cast<size_t>(index) >= entities_.size())
        return;
    Entity& target = entities_[static_cast<size_t>(index)];
    const EntityType t = canonicalEntityType(target.type);
    switch (t) {
    case EntityType::PhysicsBall:
    case EntityType::SoftbodyBall: {
        const glm::vec3 dir = propDir(knockDir);
        // A blow of 2 pushes with 9.3; from 8 upwards the push stays at 14.7.
        const float k = 7.5f + 0.9f * std::min(amount, 8.0f);
        target.vel.x += dir.x * k;
        target.vel.z += dir.z * k;
        target.vel.y = std::max(target.vel.y, 3.0f);
        target.hurtTime = 0.25f;
        return;
    }
    case EntityType::FirehouseEmployee: {
        if (!target.alive)
            return;
        // Marked dead first, so a second blow cannot call up another twin. The position is copied
        // before spawn because the list may then grow and leave target dangling.
        target.alive = false;
        const glm::vec3 at = target.pos;
        Entity& twin = spawn(EntityType::HostileFirehouseEmployee, at);
        twin.angry = true;
        twin.alert = 30.0f;
        static const std::string kLine = "<Firehouse Employee> No fighting in the store. Fine. Mustard time.";
        if (onChatLine)
            onChatLine(kLine);
        // A joined player's blow: that player's game reads him too.
        if (creditedPlayer > 0 && creditedPlayer <= 255 && onRemoteChatLine)
            onRemoteChatLine(static_cast<uint8_t>(creditedPlayer), kLine);
        return;
    }
    case EntityType::ChamberCube: {
        const glm::vec3 dir = propDir(knockDir);
        target.vel.x += dir.x * 5.5f;
        target.vel.z += dir.z * 5.5f;
        target.vel.y = std::max(target.vel.y, 2.0f);
        target.hurtTime = 0.2f;
        return;
    }
    case EntityType::ChamberTurret: {
        const glm::vec3 dir = propDir(knockDir);
        target.vel.x += dir.x * 3.5f;
        target.vel.z += dir.z * 3.5f;
        target.vel.y = std::max(target.vel.y, 2.5f);
        // Sets the lowest bit and keeps the others; further blows leave it set.
        target.variant |= 1;
        target.hurtTime = 0.2f;
        return;
    }
    case EntityType::ChamberPlatform:
    case EntityType::ChamberGrill:
        return;
    default:
        break;
    }

    const glm::vec3 dir = flatUnit(knockDir);
    // A creature a player provokes hunts that player.
    if (creditedPlayer >= 0 && creditedPlayer <= 255)
        target.angeredBy = static_cast<uint8_t>(creditedPlayer);
    hitVictim(target, amount, dir);
    if (sweep) {
        const glm::vec3 centre = entities_[static_cast<size_t>(index)].pos;
        // The sweep reaches mobs within 2.5 measured flat, whatever their height, with 0.34 of the
        // raw amount: 10 becomes 3.4, which each body then lowers by its own armour.
        for (size_t i = 0; i < entities_.size(); ++i) {
            Entity& o = entities_[i];
            if (static_cast<int>(i) == index || !o.alive || !isMobType(o.type))
                continue;
            const glm::vec3 off = o.pos - centre;
            if (detail::horizontalLength(off) > 2.5f)
                continue;
            // A neighbour on the very same spot has no direction away from the centre, so it takes
            // that of the main blow.
            const glm::vec3 away = detail::horizontalLength(off) < 0.0001f ? dir : flatUnit(off);
            hitVictim(o, amount * 0.34f, away);
        }
    }
    // Deaths wait until all blows are dealt, so killMob cannot disturb the sweep. The pass covers
    // the whole list, so a mob whose health ran out in some other way is also killed here and
    // credited to this player.
    for (size_t i = 0; i < entities_.size(); ++i) {
        const Entity& o = entities_[i];
        if (o.alive && isMobType(o.type) && o.health <= 0.0f)
            killMob(static_cast<int>(i), creditedPlayer);
    }
}

// Returns a quarter of the damage dealt to whoever fired: 8 dealt costs 2. It is disarmed before
// the shooter is looked up, so one arming pays out at most once, even if the shooter is gone.
void EntityManager::applyProjectileLeafBacklash(Entity& missile, float damageDealt)
{
    if (damageDealt <= 0.0f || !missile.backlashArmed)
        return;
    missile.backlashArmed = false;
    const float b = damageDealt * 0.25f;
    // A nonzero shooterNetId means a mob fired it. Its health is lowered directly, without armour
    // or resistance, and its death is credited to no player.
    if (missile.shooterNetId != 0) {
        const int i = indexOfNetId(missile.shooterNetId);
        if (i < 0)
            return;
        Entity& shooter = entities_[static_cast<size_t>(i)];
        if (canonicalEntityType(shooter.type) == EntityType::Tevak8dos)
            return;
        shooter.health -= b;
        shooter.hurtTime = 0.35f;
        if (shooter.health <= 0.0f)
            killMob(i, -1);
        return;
    }
    if (missile.ownerPlayer != 0 && onLeafBacklash)
        onLeafBacklash(missile.ownerPlayer, b, missile.pos);
    else if (onPlayerHitUnblockable)
        onPlayerHitUnblockable(b, missile.pos);
}

} // namespace tevak2
