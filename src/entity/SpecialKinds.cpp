// The kinds the brain frame decides before its table: the caged vantosh, the
// spirit summons, hologram cats, the dungeon mobs, the retro phone and Oriel.

#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;
using K = EntityType;

// The hologram cat is born a pet, bound to no home.
void hologramCatSetup(Entity& e, EntityManager& /*mobs*/)
{
    // Tamed from the start, before any owner is set here.
    e.tamed = true;
    e.homeRadius = 0.0f;
}

// The phone rings a moment after it appears, lying at a random turn.
void retroPhoneSetup(Entity& e, EntityManager& mobs)
{
    // Variant 0 is the unused state; stepRetroPhone changes it to 1 once specialUsed is set. The
    // first ring comes after 0.35 to 1.55.
    e.variant = 0;
    e.ambientTimer = 0.35f + 1.2f * mobs.uniform();
    e.yaw = 360.0f * mobs.uniform();
}

namespace {

// The five lines are picked with rng() % 5 in stepCagedVantosh, so that number must follow the
// size of this list.
const char* const kCaged[] = {
    "Let me out. I have so many books to throw at you.",
    "These bars are not even sorted alphabetically.",
    "The lock is right there. Open it. I dare you.",
    "My friends are coming. Furries. Object show contestants. Mostly contestants.",
    "Do you know how long it takes to dust a crystal bookcase in a cage?",
};

// Picked by the low two bits of Oriel's variant, which works because there are exactly four lines.
const char* const kOrielLines[] = {
    "<Oriel> THE FLOOR HAS BEEN PROMOTED TO CEILING!",
    "<Oriel> Emergency dance inspection. Nobody move normally.",
    "<Oriel> I found the physics settings and made them louder.",
    "<Oriel> Weed Dimension municipal trampoline test begins NOW.",
};

// An effect that has run out may still be in the list, so the time left is tested as well as the
// type.
bool specialEffectRuns(const Entity& e, EffectType type)
{
    return std::any_of(e.effects.begin(), e.effects.end(),
                       [type](const ActiveEffect& fx) { return fx.type == type && fx.timeLeft > 0.0f; });
}

void specialFaceWish(Entity& e)
{
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

// The first living entity with the net id, or -1.
int firstLivingWithNetId(const std::vector<Entity>& list, uint32_t netId)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].alive && list[i].netId == netId)
            return static_cast<int>(i);
    return -1;
}

} // namespace

void stepCagedVantosh(EntityManager& mobs, Entity& e, const Player& player, float dt)
{
    e.shielded = true;
    e.wishDir = glm::vec3(0.0f);
    // Only sideways movement is cancelled; vel.y stays, so the figure can still fall.
    e.vel.x = 0.0f;
    e.vel.z = 0.0f;
    const glm::vec3 toPlayer = player.pos - e.pos;
    if (toPlayer.x * toPlayer.x + toPlayer.z * toPlayer.z > 0.01f)
        e.yaw = yawOf(toPlayer.x, toPlayer.z);
    e.specialCd -= dt;
    // The timer goes on falling below zero while the player is far away, so the next line is
    // spoken as soon as the player comes within 26 blocks.
    if (e.specialCd > 0.0f || glm::length(toPlayer) >= 26.0f)
        return;
    e.specialCd = 14.0f + 10.0f * mobs.uniform();
    // Without a chat listener nothing is said and no random number is drawn for the line, but the
    // wait has already been renewed.
    if (mobs.onChatLine)
        mobs.onChatLine(std::string("<Vantosh> ") + kCaged[mobs.rng() % 5u]);
}

namespace {

// Keeps a spirit unharmed while it hunts a single target. It has no life beyond that hunt: it ends
// when the target is gone or after a lifetime of 30.
void stepSpiritSummon(EntityManager& mobs, Entity& e, float dt)
{
    e.shielded = true;
    e.burnTime = 0.0f;
    // Filled up again on each step, so harm taken in between does not add up.
    e.health = mobDef(e.type).maxHealth;
    e.lifetime += dt;
    const std::vector<Entity>& list = mobs.entities();
    const int prey = e.spiritTarget == 0 ? -1 : firstLivingWithNetId(list, e.spiritTarget);
    // prey < 0 must be tested first, as the later conditions use it as an index. Comparing
    // addresses catches a spirit set on itself.
    if (prey < 0 || e.lifetime >= 30.0f || !isMobType(list[static_cast<size_t>(prey)].type) ||
        &list[static_cast<size_t>(prey)] == &e) {
        e.alive = false;
        return;
    }
    const Entity& p = list[static_cast<size_t>(prey)];
    const glm::vec3 d(p.pos.x - e.pos.x, 0.0f, p.pos.z - e.pos.z);
    const float dist = glm::length(d);
    e.wishDir = mobs.smartGroundWish(e, d, 8.75f);
    if (dist > 0.01f)
        e.yaw = yawOf(d.x, d.z);
    // The height test keeps the spirit from hitting prey far above or below it, since dist is
    // measured on the flat. It allows the prey's height plus one block.
    if (dist <= 1.45f && std::fabs(p.pos.y - e.pos.y) <= p.size.y + 1.0f && e.attackCooldown <= 0.0f) {
        // The push is 0.35 long whatever the distance. With both on the same spot there is no
        // direction, and dividing by zero would give NaN.
        const glm::vec3 knock = dist > 0.0f ? d / dist * 0.35f : glm::vec3(0.0f);
        mobs.damageEntity(prey, 3.0f, knock, false, e.ownerPlayer);
        e.attackCooldown = 0.32f;
    }
}

// Hunts the ordered target while it lives, and otherwise follows the player. The target is looked
// up by net id on each step because an index may not stay valid between steps.
void stepHologramCat(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f)
{
    const MobDef& def = mobDef(e.type);
    const std::vector<Entity>& list = mobs.entities();
    int target = -1;
    if (e.spiritTarget != 0) {
        const int i = firstLivingWithNetId(list, e.spiritTarget);
        if (i >= 0 && isMobType(list[static_cast<size_t>(i)].type) &&
            list[static_cast<size_t>(i)].type != K::HologramCat)
            target = i;
    }
    if (target >= 0) {
        const Entity& t = list[static_cast<size_t>(target)];
        const glm::vec3 d(t.pos.x - e.pos.x, 0.0f, t.pos.z - e.pos.z);
        const float dist = glm::length(d);
        // An odd variant shoots and an even one bites.
        const bool ranged = (e.variant & 1u) != 0;
        // Each style stops inside its own range: the biter at 1.15 with a reach of 1.35, the
        // shooter at 7 with a range of 3 to 24. Stopping outside that range would leave the cat
        // idle before its prey.
        e.wishDir = dist > (ranged ? 7.0f : 1.15f) ? mobs.smartGroundWish(e, d, def.moveSpeed) : glm::vec3(0.0f);
        if (dist > 0.01f)
            e.yaw = yawOf(d.x, d.z);
        if (!ranged) {
            if (dist <= 1.35f && std::fabs(t.pos.y - e.pos.y) <= t.size.y + 0.8f && e.attackCooldown <= 0.0f) {
                const glm::vec3 knock = dist > 0.0f ? d / dist * 0.35f : glm::vec3(0.0f);
                mobs.damageEntity(target, def.attackDamage, knock, false, e.ownerPlayer);
                e.attackCooldown = 0.55f;
            }
        } else if (dist >= 3.0f && dist <= 24.0f && e.shootCd <= 0.0f) {
            const glm::vec3 from = e.pos + glm::vec3(0.0f, 0.72f * e.size.y, 0.0f);
            const glm::vec3 aim = t.pos + glm::vec3(0.0f, 0.5f * t.size.y, 0.0f);
            const glm::vec3 u = glm::normalize(aim - from);
            // The pebble starts 0.7 ahead of the cat along the line of fire and flies at 16.
            mobs.spawnPebble(from + u * 0.7f, u * 16.0f, e.ownerPlayer, 1.0f, false);
            e.shootCd = 1.1f;
        }
        return;
    }
    // Forgetting the id ends the hunt for good; a new commandHologramCats call is needed to start
    // another.
    e.spiritTarget = 0;
    e.angry = false;
    // Beyond 32 blocks the cat is teleported towards the player rather than walking, and within
    // 2.8 it stands still so as not to crowd them.
    if (f.flatDist > 32.0f)
        mobs.teleport(e, player.pos);
    else if (f.flatDist < 2.8f)
        e.wishDir = glm::vec3(0.0f);
    else
        e.wishDir = mobs.smartGroundWish(e, f.flatDir, def.moveSpeed * 1.15f);
    specialFaceWish(e);
}

void stepDungeonMob(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f, float dt,
                    bool playerTargetable)
{
    const MobDef& def = mobDef(e.type);
    // With no player to target the mob drops its anger and wanders at less than half speed.
    if (!playerTargetable) {
        e.angry = false;
        e.alert = 0.0f;
        e.wishDir = mobs.wanderWish(e, def.moveSpeed * 0.45f, dt, 0.62f, 1.8f, 5.0f);
        return;
    }
    e.angry = true;
    e.alert = 60.0f;
    e.focusPos = player.pos;
    if (e.type == K::DungeonCaster) {
        // The caster keeps its distance: it backs off within 6 blocks, holds its place from 6 to 9
        // and follows a path to the player beyond that.
        if (f.flatDist <= 9.0f)
            e.wishDir = f.flatDist < 6.0f ? mobs.smartGroundWish(e, -f.flatDir, def.moveSpeed) : glm::vec3(0.0f);
        else
            e.wishDir = mobs.pathFollowWish(e, player.pos, def.moveSpeed, dt, 8.0f);
        if (f.flatDist > 0.01f)
            e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        const glm::vec3 from = e.pos + glm::vec3(0.0f, 0.75f * e.size.y, 0.0f);
        if (f.flatDist < 30.0f && e.shootCd <= 0.0f && mobs.hasLineOfSight(from, f.eyePoint)) {
            const glm::vec3 u = glm::normalize(f.eyePoint - from);
            // Folds the variant into 10 to 19: a caster of variant 3 or 23 throws fireball 13. The
            // last argument arms the backlash if the caster has DungeonLeaf running at the moment
            // of the throw.
            mobs.spawnFireball(from + u * 0.7f, u * 14.0f, static_cast<uint8_t>(e.variant % 10 + 10), e.netId,
                               specialEffectRuns(e, EffectType::DungeonLeaf));
            e.shootCd = 1.65f;
        }
        return;
    }
    const bool skitter = e.type == K::DungeonSkitter;
    const float reach = skitter ? 0.72f : 1.65f;
    // Stops at 82 in 100 of the reach, about 0.59 for the skitter and 1.35 for the others, so that
    // a small step by the player does not break contact.
    e.wishDir = f.flatDist > reach * 0.82f ? mobs.pathFollowWish(e, player.pos, def.moveSpeed, dt, reach * 0.45f)
                                           : glm::vec3(0.0f);
    if (f.flatDist > 0.01f)
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    // Uses the full distance, height included, unlike the flat distance that steers the walk; a
    // mob right below the player can stand still and yet be out of reach.
    if (glm::length(player.pos - e.pos) >= reach || e.attackCooldown > 0.0f ||
        !mobs.hasLineOfSight(e.pos + glm::vec3(0.0f, 0.75f * e.size.y, 0.0f),
                             player.pos + glm::vec3(0.0f, 0.9f, 0.0f)))
        return;
    if (skitter) {
        // Falls back to the ordinary hurt callback if no unblockable one is set, so the bite is
        // reported once at most.
        if (mobs.onPlayerHitUnblockable)
            mobs.onPlayerHitUnblockable(1.0f, e.pos);
        else if (mobs.onPlayerHurt)
            mobs.onPlayerHurt(1.0f, e.pos);
        e.attackCooldown = 0.22f;
        return;
    }
    float damage = def.attackDamage;
    // The two effects multiply: a base damage of 5 becomes 6 with Strength, 2.5 with DungeonDawn
    // and 3 with both.
    if (specialEffectRuns(e, EffectType::Strength))
        damage *= 1.2f;
    if (specialEffectRuns(e, EffectType::DungeonDawn))
        damage *= 0.5f;
    if (mobs.onPlayerHurt)
        mobs.onPlayerHurt(damage, e.pos);
    if (specialEffectRuns(e, EffectType::DungeonLeaf)) {
        // The attacker loses a quarter of the damage after the effects are counted, so a hit for 3
        // costs it 0.75. It is taken straight from health, hence hurtTime is set by hand.
        e.health -= damage * 0.25f;
        e.hurtTime = 0.35f;
    }
    e.attackCooldown = 1.15f;
}

void stepRetroPhone(EntityManager& mobs, Entity& e, const EntityManager::BrainFrame& f, float dt)
{
    e.wishDir = glm::vec3(0.0f);
    // The look follows specialUsed on each step, and a used phone stays silent.
    e.variant = e.specialUsed ? 1 : 0;
    if (e.specialUsed)
        return;
    e.ambientTimer -= dt;
    if (e.ambientTimer > 0.0f)
        return;
    // Renewed even when the player is too far away to be given the sound, so coming closer does
    // not set off an instant ring.
    e.ambientTimer = 2.4f + 0.8f * mobs.uniform();
    if (f.flatDist < 30.0f && mobs.onMobSound)
        mobs.onMobSound(MobSound::Blip, e.type, e.pos);
}

void stepOriel(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f, float dt)
{
    e.idleTimer -= dt;
    if (e.idleTimer <= 0.0f) {
        e.idleTimer = 2.5f + 2.5f * mobs.uniform();
        // Moves the variant on by 1 to 5 within 0 to 7, so it never stays the same. From 6 with a
        // random 3 it goes to 10, which wraps to 2.
        e.variant = static_cast<uint8_t>((e.variant + 1u + mobs.rng() % 5u) & 7u);
        mobs.teleport(e, player.pos);
        int flung = 0;
        // Runs after the teleport, so the 9 blocks are measured from wherever Oriel then stands.
        // At most eight mobs are flung, in list order rather than by distance.
        for (Entity& o : mobs.mutableEntities()) {
            if (flung >= 8)
                break;
            if (&o == &e || !o.alive || !isMobType(o.type) || glm::length(o.pos - e.pos) > 9.0f)
                continue;
            const float theta = 6.2831853f * mobs.uniform();
            // Added to the present velocity: 5.5 sideways in a random direction and 9 up.
            o.vel += glm::vec3(std::cos(theta) * 5.5f, 9.0f, std::sin(theta) * 5.5f);
            ++flung;
        }
        if (f.flatDist < 40.0f && mobs.onChatLine)
            mobs.onChatLine(kOrielLines[e.variant & 3u]);
    }
    e.lifetime += dt;
    // An angle in radians that grows with time, so Oriel walks in circles with a full turn about
    // every 3.7. A new variant makes the heading jump.
    const float a = static_cast<float>(e.variant) + 1.7f * e.lifetime;
    e.wishDir = mobs.smartGroundWish(e, glm::vec3(std::cos(a), 0.0f, std::sin(a)), mobDef(e.type).moveSpeed);
    e.yaw = a * kRadToDeg;
    // The sine is above 0.94 for a short spell about every 2.1, and the ground test keeps the jump
    // from being renewed in the air.
    if (e.onGround && std::sin(3.0f * e.lifetime) > 0.94f)
        e.vel.y = 8.5f;
}

} // namespace

// Unpacks the call for stepSpiritSummon, which needs neither the player nor the frame, since a
// spirit minds its target alone.
void spiritSummonFrame(Entity& e, const MobBrainCall& c)
{
    stepSpiritSummon(c.mobs, e, c.dt);
}

void hologramCatFrame(Entity& e, const MobBrainCall& c)
{
    stepHologramCat(c.mobs, e, c.player, c.frame);
}

// Passes playerTargetable on, as this step changes from hunting to wandering by it; the others in
// this group do not ask.
void dungeonMobFrame(Entity& e, const MobBrainCall& c)
{
    stepDungeonMob(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

void retroPhoneBrain(Entity& e, const MobBrainCall& c)
{
    stepRetroPhone(c.mobs, e, c.frame, c.dt);
}

void orielBrain(Entity& e, const MobBrainCall& c)
{
    stepOriel(c.mobs, e, c.player, c.frame, c.dt);
}

} // namespace tevak2
