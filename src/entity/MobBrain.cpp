// The shared frame of every entity's brain: the steps all kinds go through
// in a fixed order before the behaviour of the kind decides.

#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "entity/ZuvovozTactics.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using detail::floorInt;
using K = EntityType;

// The special kinds the frame hands over to by their variant, defined in their own files.
void spiritSummonFrame(Entity& e, const MobBrainCall& call);
void villagePetFrame(Entity& e, const MobBrainCall& call);
// The caged boss only faces the player and taunts now and then.
void stepCagedVantosh(EntityManager& mobs, Entity& e, const Player& player, float dt);

namespace {

constexpr uint16_t kSpaceHelmet = 676;
constexpr int kHelmetSlot = 36;

// An effect that has run out but is still in the list does not count.
bool hasRunningEffect(const Entity& e, EffectType type)
{
    return std::any_of(e.effects.begin(), e.effects.end(),
                       [type](const ActiveEffect& fx) { return fx.type == type && fx.timeLeft > 0.0f; });
}

void countDown(float& timer, float step) { timer = std::max(timer - step, 0.0f); }

// The numbers are EntityType values, so renumbering that enum means updating this list, the range
// test below and the comparisons in stepDelegatedKinds.
bool isCalmScatlingHunter(K t)
{
    switch (static_cast<int>(t)) {
    case 93:
    case 94:
    case 95:
    case 96:
    case 98:
    case 100:
    case 105:
    case 106:
    case 109: return true;
    default: return false;
    }
}

// Kinds that notice the player once provoked, though they are not hostile.
bool noticesWhenProvoked(int n) { return n == 9 || n == 110 || n == 131 || (n >= 39 && n <= 73) || (n >= 77 && n <= 79); }

} // namespace

bool EntityManager::isFlierOrSwimmer(EntityType type) { return mobDef(type).flying || isAquatic(type); }

// Picks a random flat heading, or a stop, each time the idle timer runs out, and leaves the wish
// alone in between. With a base of 2 and a span of 4 a choice lasts 2 to 6 seconds.
void EntityManager::driftWish(Entity& e, float dt, float resetBase, float resetSpan, float moveChance, float speed)
{
    e.idleTimer -= dt;
    if (e.idleTimer > 0.0f)
        return;
    e.idleTimer = resetBase + resetSpan * uniform();
    if (uniform() < moveChance) {
        const float theta = 6.2831853f * uniform();
        e.wishDir = glm::vec3(std::cos(theta), 0.0f, std::sin(theta)) * mobDef(e.type).moveSpeed * speed;
        e.yaw = theta * detail::kRadToDeg;
    } else {
        e.wishDir = glm::vec3(0.0f);
    }
}

// Fliers and swimmers drift in straight lines, while walkers use the wander planner; each branch
// reads its own part of the parameters.
void EntityManager::idleLikeKind(Entity& e, float dt, const IdleParams& p)
{
    if (isFlierOrSwimmer(e.type))
        driftWish(e, dt, p.resetBase, p.resetSpan, p.moveChance, p.driftSpeed);
    else
        e.wishDir = wanderWish(e, mobDef(e.type).moveSpeed * p.walkFactor, dt, p.activity, p.idleMin, p.idleMax);
}

// Runs one brain frame. Each step may end it by returning, so an earlier step overrides all later
// ones, and moving a call changes which behaviour wins. The frame data in f is filled before the
// first helper that reads it.
void EntityManager::stepAI(Entity& e, Player& player, Inventory& inventory, float dt, double time, bool night,
                           bool playerTargetable, float dayTime)
{
    // Changes the record itself, so the type comparisons further down see the replacement kind.
    if (e.type == K::LegacyOhioMob)
        e.type = K::ToskoCube;
    // The top bit of the variant marks the boss as caged; while it is set nothing else of the
    // frame runs, not even the timers.
    if (e.type == K::Vantosh && (e.variant & 0x80) != 0) {
        stepCagedVantosh(*this, e, player, dt);
        return;
    }
    // Only the cage shields the boss: once it is open the fight is real.
    if (e.type == K::Vantosh)
        e.shielded = false;
    BrainFrame f;
    f.toPlayer = player.pos - e.pos;
    // This kind is held still and only turns. The limit compares a squared distance, so it stops
    // turning when the player is within 0.1 blocks measured flat.
    if (e.type == K::Tevak8dos) {
        e.wishDir = glm::vec3(0.0f);
        e.vel = glm::vec3(0.0f);
        if (f.toPlayer.x * f.toPlayer.x + f.toPlayer.z * f.toPlayer.z > 0.01f)
            e.yaw = detail::yawOf(f.toPlayer.x, f.toPlayer.z);
        return;
    }
    if (burnsInDaylight(e, night, dt))
        return;

    f.flatDist = std::sqrt(f.toPlayer.x * f.toPlayer.x + f.toPlayer.z * f.toPlayer.z);
    f.flatDir = f.flatDist > 0.01f ? glm::vec3(f.toPlayer.x, 0.0f, f.toPlayer.z) / f.flatDist : glm::vec3(0.0f);
    f.eyePoint = player.eyePos();
    f.time = time;
    f.night = night;
    f.timeOfDay = dayTime;
    // Timers go before the delegated kinds, so a kind with its own frame still has its cooldowns
    // counted down.
    runBrainTimers(e, dt);
    if (stepDelegatedKinds(e, player, inventory, f, dt, playerTargetable))
        return;
    // Placed ahead of fleeing, calm idling and panic, whose early returns would otherwise stop a
    // young animal from growing.
    growUp(e, dt);
    if (player.mode == GameMode::Scare && fleeFromPlayer(e, f, dt))
        return;
    if (stepCalmHunter(e, dt))
        return;
    if (stepPanic(e, dt))
        return;
    f.sees = lookForPlayer(e, player, inventory, f, playerTargetable, night);
    if (e.type == K::Zuvovoz && tickZuvovozPhaseOne(e, player, dt, playerTargetable, f.sees))
        return;
    if (isMobType(e.type)) {
        e.ambientTimer -= dt;
        // The timer restarts after 6 to 15 seconds even when the player is out of earshot, so no
        // sounds pile up to be played on approach.
        if (e.ambientTimer <= 0.0f) {
            e.ambientTimer = 6.0f + 9.0f * uniform();
            if (f.flatDist < 26.0f && onMobSound)
                onMobSound(MobSound::Ambient, e.type, e.pos);
        }
    }
    // With nobody to hunt, hostile kinds forget their alert and wander. The return comes before
    // tickMobActions, so a hostile mob does no work in this state either.
    if (!playerTargetable && isHostile(e.type) && e.type != K::Blastling && e.type != K::BoilerBot &&
        e.type != K::Buffalo) {
        e.alert = 0.0f;
        idleLikeKind(e, dt, IdleParams{2.0f, 4.0f, 0.4f, 0.5f, 0.5f, 0.4f, 2.0f, 6.0f});
        return;
    }
    // These kinds work with blocks first; their usual behaviour runs only if the work step leaves
    // the frame free.
    if ((e.type == K::Zombie || e.type == K::Skeleton || e.type == K::Secondman) &&
        tickMobActions(e, player, dt, playerTargetable))
        return;
    f.toAim = f.eyePoint - (e.pos + glm::vec3(0.0f, 0.8f * e.size.y, 0.0f));
    dispatchBehaviour(e, player, inventory, f, dt, playerTargetable);
}

// Drains health from zombies and skeletons in Overworld daylight. True means the mob has no health
// left and its brain should stop; a mob that is merely burning gets false and goes on acting.
bool EntityManager::burnsInDaylight(Entity& e, bool night, float dt)
{
    if ((e.type != K::Zombie && e.type != K::Skeleton) || dim_ != DimId::Overworld || night)
        return false;
    // Light is sampled near the top of the body, so a roof over the head protects the mob. At 3.5
    // health per second, 20 health lasts about 5.7 seconds.
    const uint8_t sky =
        world_.getSky(floorInt(e.pos.x), floorInt(e.pos.y + 0.9f * e.size.y), floorInt(e.pos.z));
    if (sky >= 14)
        e.health -= 3.5f * dt;
    if (e.health <= 0.0f)
        return true;
    // Shortens any longer wait to 0.4 seconds, so the mob plans anew quickly by day, whether or
    // not it is under open sky.
    e.packPlanTimer = std::min(e.packPlanTimer, 0.4f);
    return false;
}

void EntityManager::runBrainTimers(Entity& e, float dt)
{
    // The effect halves the step for the two attack timers alone, so a cooldown of 1 second takes
    // 2 while the other timers keep normal time.
    const float cooldown = hasRunningEffect(e, EffectType::DungeonDusk) ? dt * 0.5f : dt;
    countDown(e.attackCooldown, cooldown);
    countDown(e.shootCd, cooldown);
    countDown(e.hurtTime, dt);
    countDown(e.breedCooldown, dt);
    countDown(e.inLove, dt);
    countDown(e.tacticTimer, dt);
    countDown(e.specialCd, dt);
    countDown(e.packPlanTimer, dt);
    countDown(e.alert, dt);
}

// Hands the whole rest of the frame to another function and returns true if one took it. The
// variant checks come first, so a summoned spirit or a village pet does not fall through to its
// kind's own frame.
bool EntityManager::stepDelegatedKinds(Entity& e, Player& player, Inventory& inventory, const BrainFrame& f, float dt,
                                       bool playerTargetable)
{
    const MobBrainCall call{*this, player, inventory, f, dt, playerTargetable};
    const int n = static_cast<int>(e.type);
    if ((n == 67 || n == 68 || n == 77) && e.variant == 255) {
        spiritSummonFrame(e, call);
        return true;
    }
    if (n == 47 && (e.variant & 0x40) != 0) {
        villagePetFrame(e, call);
        return true;
    }
    const MobBrain own = mobDef(e.type).ownFrame;
    if (own == nullptr)
        return false;
    own(e, call);
    return true;
}

// Age is negative while an animal is young and climbs to zero, where it stops. The aging trait
// scales this for cageable animals: at 50 an age of -100 needs 200 seconds instead of 100. The
// clamp keeps extreme traits between 0.4 and 2.2 times normal speed.
void EntityManager::growUp(Entity& e, float dt)
{
    if (!isPassive(e.type) && e.type != K::Buffalo)
        return;
    if (e.age < 0.0f) {
        const float k = isCageableAnimal(e.type)
                            ? std::clamp(static_cast<float>(e.traits.agingSpeed) / 100.0f, 0.4f, 2.2f)
                            : 1.0f;
        e.age = std::min(e.age + k * dt, 0.0f);
    }
    applyPassiveAge(e);
}

// Makes a mob run from the player in Scare mode, which the caller checks. Anger, alert and fuse
// are reset first, so no attack carries on during the flight; from 18 blocks away it merely idles.
bool EntityManager::fleeFromPlayer(Entity& e, const BrainFrame& f, float dt)
{
    if (!isMobType(e.type) || e.type == K::BoilerBot || e.type == K::Buffalo)
        return false;
    e.alert = 0.0f;
    e.angry = false;
    e.fuse = -1.0f;
    const float speed = mobDef(e.type).moveSpeed;
    if (f.flatDist >= 18.0f) {
        idleLikeKind(e, dt, IdleParams{2.0f, 3.0f, 0.5f, 0.4f, 0.5f, 0.5f, 2.0f, 5.0f});
        return true;
    }
    // Directly above or below the player there is no direction to flee in, so a fixed one is used
    // instead of a zero vector.
    const glm::vec3 away = f.flatDist > 0.01f ? -f.flatDir : glm::vec3(1.0f, 0.0f, 0.0f);
    const float s = speed * 2.2f;
    if (mobDef(e.type).flying) {
        e.wishDir = glm::vec3(away.x * s, speed * 0.45f, away.z * s);
    } else if (isAquatic(e.type)) {
        e.wishDir = away * s;
    } else {
        e.wishDir = smartGroundWish(e, away, s);
        // The cube kinds also need hops to flee; landing starts a wait of 0.5 to 0.9 seconds after
        // each jump.
        if ((e.type == K::Slime || e.type == K::ToskoCube) && e.onGround) {
            countDown(e.jumpTimer, dt);
            if (e.jumpTimer <= 0.0f) {
                e.vel.y = 6.0f;
                e.jumpTimer = 0.5f + 0.4f * uniform();
            }
        }
    }
    if (detail::horizontalLength(e.wishDir) > 0.01f)
        e.yaw = detail::yawOf(e.wishDir.x, e.wishDir.z);
    return true;
}

// Keeps these hunters wandering in this dimension until they are provoked. Anger holds only as
// long as the alert timer: once that reaches zero, the next call clears it and the mob is calm
// again.
bool EntityManager::stepCalmHunter(Entity& e, float dt)
{
    if (dim_ != DimId::Poop || !isCalmScatlingHunter(e.type) || (e.angry && e.alert > 0.0f))
        return false;
    e.angry = false;
    e.fuse = -1.0f;
    idleLikeKind(e, dt, IdleParams{2.0f, 3.0f, 0.55f, 0.4f, 0.45f, 0.5f, 2.0f, 5.0f});
    return true;
}

// Runs a frightened animal along the flee direction already in its record, at 2.2 times its speed.
bool EntityManager::stepPanic(Entity& e, float dt)
{
    if (e.panicTime <= 0.0f)
        return false;
    // Counted before the check below, so panic also wears off on kinds that do not run from it or
    // are too angry to.
    countDown(e.panicTime, dt);
    if (!isPassive(e.type) || e.angry)
        return false;
    const float s = mobDef(e.type).moveSpeed * 2.2f;
    e.wishDir = isFlierOrSwimmer(e.type) ? e.fleeDir * s : smartGroundWish(e, e.fleeDir, s);
    if (glm::length(e.wishDir) > 0.01f && detail::horizontalLength(e.wishDir) > 0.01f)
        e.yaw = detail::yawOf(e.wishDir.x, e.wishDir.z);
    // An expired idle timer makes a drifting animal choose a new heading on its next idle frame
    // instead of keeping the flight's speed.
    if (e.panicTime <= 0.0f)
        e.idleTimer = 0.0f;
    return true;
}

// Returns whether the mob sees the player, and for hostile kinds also refreshes alert and focus
// and calls allies. A provoked mob that is not hostile can see the player without raising any
// alarm.
bool EntityManager::lookForPlayer(Entity& e, const Player& player, const Inventory& inventory, const BrainFrame& f,
                                  bool playerTargetable, bool night)
{
    // The helmet hides the player from a Secondman that is not angry. It returns before the
    // difficulty rule, so it works on the highest difficulty too.
    if (e.type == K::Secondman && dim_ == DimId::Second && !e.angry) {
        const ItemStack& helmet = inventory.slot(kHelmetSlot);
        if (helmet.id == kSpaceHelmet && helmet.count >= 1)
            return false;
    }
    const bool hostile = isHostile(e.type);
    const bool mayNotice = hostile || (e.angry && noticesWhenProvoked(static_cast<int>(e.type)));
    bool sees = false;
    // The cheap tests come first, so the line of sight is traced only for mobs within 32 blocks
    // that may notice the player.
    if (mayNotice && f.flatDist < 32.0f && playerTargetable) {
        const glm::vec3 mobEye = e.pos + glm::vec3(0.0f, 0.78f * e.size.y, 0.0f);
        sees = hasLineOfSight(mobEye, f.eyePoint);
    }
    // At difficulty 4 hostile mobs notice the player within 64 blocks without a line of sight, and
    // stay alert for at least 30 seconds.
    if (difficulty == 4 && playerTargetable && hostile && f.flatDist < 64.0f) {
        e.alert = std::max(e.alert, 30.0f);
        e.focusPos = player.pos;
        sees = true;
    }
    // Spiders raise the alarm only at night or when angry, and a Blastling not at all, yet the
    // function still reports that they see the player. Taking the maximum keeps a longer alert
    // from being cut to 5 seconds.
    if (sees && hostile && e.type != K::Blastling && (e.type != K::Spider || e.angry || night)) {
        e.alert = std::max(e.alert, 5.0f);
        e.focusPos = player.pos;
        alertAllies(e, player.pos);
    }
    return sees;
}

// A kind without a brain simply keeps the wish it already has.
void EntityManager::dispatchBehaviour(Entity& e, Player& player, Inventory& inventory, const BrainFrame& f, float dt,
                                      bool playerTargetable)
{
    if (const MobBrain brain = mobDef(e.type).brain)
        brain(e, MobBrainCall{*this, player, inventory, f, dt, playerTargetable});
}

} // namespace tevak2
