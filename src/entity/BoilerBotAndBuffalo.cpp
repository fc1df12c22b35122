// The private war of the boiler bot and the buffalo: the machine shoots from
// a firing band, tunnels and finally rams; the buffalo stomps, lasers, flies
// or walks to its target, tunnels, and breeds with its own kind.

#include "entity/EntityManager.h"

#include "block/ItemIds.h"
#include "entity/FighterState.h"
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

// The buffalo waits 15 to 30 seconds before it breeds and takes its body box by age.
void buffaloSetup(Entity& e, EntityManager& mobs)
{
    e.breedCooldown = 15.0f + 15.0f * mobs.uniform();
    mobs.applyPassiveAge(e);
}

namespace {

constexpr int kBuffaloHerdCap = 24;
constexpr float kBuffaloBreedRest = 180.0f;

// The brains store their state in variant, and the movement code reads the same byte to choose
// between flight and walking. A wrong state therefore changes how the body moves.
uint8_t fighterStateByte(BoilerBotState s) { return static_cast<uint8_t>(s); }
uint8_t fighterStateByte(BuffaloState s) { return static_cast<uint8_t>(s); }

// The nearest living entity of the kind by squared feet distance; the first of equals. -1 for none.
int nearestLivingFighter(const std::vector<Entity>& list, const Entity& from, K kind)
{
    int best = -1;
    float bestD = 0.0f;
    for (size_t i = 0; i < list.size(); ++i) {
        const Entity& o = list[i];
        // The searcher is recognised by its address, so it must be the list's own element and not
        // a copy. The returned index holds only while the list keeps its order.
        if (&o == &from || !o.alive || o.type != kind)
            continue;
        const glm::vec3 d = o.pos - from.pos;
        const float d2 = glm::dot(d, d);
        if (best < 0 || d2 < bestD) {
            best = static_cast<int>(i);
            bestD = d2;
        }
    }
    return best;
}

// The horizontal unit direction, or the fallback when the offset is 0.001 long or less.
glm::vec3 fighterHeading(const glm::vec3& offset, const glm::vec3& fallback)
{
    const float len = horizontalLength(offset);
    return len > 0.001f ? glm::vec3(offset.x / len, 0.0f, offset.z / len) : fallback;
}

// A negative age marks a calf, which cannot breed.
bool buffaloMayBreed(const Entity& e) { return e.age >= 0.0f && e.breedCooldown <= 0.0f && e.steroidStacks == 0; }

// The probe points of a tunnelling sweep, in order: forward (plus half the width), lateral +, 0, -, heights.
struct TunnelReach {
    float forward[3];
    // Only the first forwardCount distances are used; the remaining slots are filler. heightCount
    // does the same for heights.
    int forwardCount;
    float lateral;
    float heights[3];
    int heightCount;
    int maxBroken;
};

// Breaks mineable blocks (no drops) at the probe points ahead; the count broken.

int tunnelSweep(EntityManager& mobs, const Entity& e, const glm::vec3& heading, const TunnelReach& reach)
{
    // The heading turned a quarter turn on the ground plane: (0, 0, 1) gives (1, 0, 0). The
    // heading must have unit length, or the probe distances come out wrong.
    const glm::vec3 side(heading.z, 0.0f, -heading.x);
    int broken = 0;
    for (int fi = 0; fi < reach.forwardCount; ++fi) {
        // Distances count from the body's front: a width of 1.2 and a reach of 0.65 probe 1.25
        // from the centre. With the reaches listed nearest first, the limit is spent on the
        // closest blocks.
        const float ahead = reach.forward[fi] + e.size.x * 0.5f;
        for (const float lat : {reach.lateral, 0.0f, -reach.lateral}) {
            for (int hi = 0; hi < reach.heightCount; ++hi) {
                const glm::vec3 p = e.pos + heading * ahead + side * lat + glm::vec3(0.0f, reach.heights[hi], 0.0f);
                if (mobs.tryMobBreakBlock(cellOf(p), false) && ++broken >= reach.maxBroken)
                    return broken;
            }
        }
    }
    return broken;
}

// A living buffalo comes before the player. Above 80 health the bot keeps its distance and shoots;
// at 80 or less it charges and blows itself up. Only with no buffalo left does it chase the player
// or wander.
void stepBoilerBot(EntityManager& mobs, Entity& e, Player& player, Inventory& inventory,
                   const EntityManager::BrainFrame& f, float dt)
{
    const float speed = mobDef(e.type).moveSpeed;
    const int bi = nearestLivingFighter(mobs.entities(), e, K::Buffalo);
    if (bi >= 0) {
        const Entity& b = mobs.entities()[static_cast<size_t>(bi)];
        const glm::vec3 eye = e.pos + glm::vec3(0.0f, 0.62f * e.size.y, 0.0f);
        const glm::vec3 target = b.pos + glm::vec3(0.0f, 0.56f * b.size.y, 0.0f);
        const glm::vec3 h = fighterHeading(target - eye, glm::vec3(1.0f, 0.0f, 0.0f));
        const bool los = mobs.hasLineOfSight(eye, target);
        const float d = glm::length(target - eye);
        // Both values outlast the buffalo: the player branch below uses alert to keep hunting
        // without sight, and focusPos as the place to go.
        e.focusPos = target;
        e.alert = std::max(e.alert, 60.0f);
        e.yaw = yawOf(h.x, h.z);
        if (e.health > 80.0f) {
            // Inside the band with a clear view the bot hovers. Without the view it falls through
            // to the movement code below and closes in, tunnelling if need be.
            if (d >= 24.0f && d <= 36.0f && los) {
                e.wishDir = glm::vec3(0.0f);
                e.variant = fighterStateByte(e.tacticTimer > 0.0f ? BoilerBotState::Shooting : BoilerBotState::Hovering);
                // Fires only when nearly at rest, so a bot just entering the band has to brake
                // first.
                if (glm::length(e.vel) < 0.75f && e.shootCd <= 0.0f) {
                    // Estimated flight time at arrow speed 30. At 24 blocks t is 0.8, so the aim
                    // leads by 0.8 seconds of the buffalo's motion and rises 6.4 blocks. The lead
                    // stops growing at 0.9 seconds, the rise does not.
                    const float t = d / 30.0f;
                    glm::vec3 aim = target + b.vel * std::min(t, 0.9f) - eye + glm::vec3(0.0f, 10.0f * t * t, 0.0f);
                    if (glm::length(aim) < 0.01f)
                        aim = h;
                    const glm::vec3 n = glm::normalize(aim);
                    mobs.spawnArrow(eye + n * 0.75f, n * 30.0f, 0, 2, 1.0f, false);
                    if (mobs.onMobSound)
                        mobs.onMobSound(MobSound::Shot, K::BoilerBot, e.pos);
                    e.shootCd = 1.2f;
                    // Keeps the shooting state for 0.28 seconds of the 1.2 second reload; after
                    // that the bot shows as hovering.
                    e.tacticTimer = 0.28f;
                    e.variant = fighterStateByte(BoilerBotState::Shooting);
                }
                return;
            }
            const bool close = d < 24.0f;
            const glm::vec3 m = close ? -h : h;
            // Steers towards 8 blocks above the buffalo when backing off and 5 when approaching.
            // While backing off, a bot 7 above it gets a climb of 0.34; one 2 above is capped at
            // 1.
            const float v = std::clamp(((close ? 8.0f : 5.0f) + b.pos.y - e.pos.y) * 0.34f, -1.0f, 1.0f);
            glm::vec3 dir(m.x, v, m.z);
            if (glm::length(dir) < 0.01f)
                dir = glm::vec3(0.0f, 1.0f, 0.0f);
            bool broke = false;
            if (e.specialCd <= 0.0f) {
                // The sweep follows the direction of travel, so a retreating bot clears the way
                // behind it. Success allows the next sweep after 0.16 seconds, failure only after
                // 0.4.
                const TunnelReach reach{{0.65f, 1.25f, 0.0f}, 2, 0.28f, {0.2f, 1.2f, 0.0f}, 2, 3};
                broke = tunnelSweep(mobs, e, m, reach) > 0;
                e.specialCd = broke ? 0.16f : 0.4f;
            }
            e.wishDir = glm::normalize(dir) * (close ? 11.5f : 8.5f);
            e.variant = fighterStateByte(broke ? BoilerBotState::Breaching : BoilerBotState::Flying);
            return;
        }
        if (d > 9.0f) {
            // The heading has length 1, so the sum cannot be zero and is safe to normalize.
            // Limiting the vertical part to 0.6 keeps the charge mostly level.
            e.wishDir = glm::normalize(glm::vec3(h.x, std::clamp((target.y - eye.y) * 0.25f, -0.6f, 0.6f), h.z)) * 14.0f;
            e.variant = fighterStateByte(BoilerBotState::Flying);
            return;
        }
        mobs.explode(eye, 3.2f);
        Entity& hit = mobs.mutableEntities()[static_cast<size_t>(bi)];
        // The ram's damage falls off evenly with distance: 1600 at contact, 800 at 4.5 blocks and
        // nothing at 9. It is applied separately from the explosion call.
        hit.health -= std::max(0.0f, 1.0f - d / 9.0f) * 1600.0f;
        hit.hurtTime = 0.45f;
        if (mobs.onMobSound)
            mobs.onMobSound(MobSound::Hurt, hit.type, hit.pos);
        const bool dead = hit.health <= 0.0f;
        // The bot is spent whether or not the buffalo dies, and it is marked dead before the kill
        // is handled.
        e.alive = false;
        if (dead)
            mobs.killMob(bi, -1);
        return;
    }
    // The player must be within 26 blocks on the flat, and either be seen or have left the bot
    // alert; otherwise it idles.
    if (!(f.flatDist < 26.0f && (f.sees || e.alert > 0.0f))) {
        e.wishDir = mobs.packIdleWish(e, speed, dt);
        const bool moving = glm::length(e.wishDir) > 0.01f;
        e.variant = fighterStateByte(moving ? BoilerBotState::Walking : BoilerBotState::Idle);
        if (moving)
            e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
        return;
    }
    e.wishDir = mobs.pathFollowWish(e, f.sees ? player.pos : e.focusPos, speed, dt, 1.0f);
    e.variant = fighterStateByte(BoilerBotState::Walking);
    if (f.sees)
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    else if (glm::length(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
    if (f.flatDist < 1.8f && e.attackCooldown <= 0.0f) {
        // A player carrying a Ram loses one to the bot instead of being struck. Either outcome
        // starts the same 1.25 second cooldown.
        if (inventory.remove(items::Ram, 1) > 0) {
            EntityManager::addMobItem(e, items::Ram, 1);
            e.hurtTime = 0.25f;
            if (mobs.onPickupSound)
                mobs.onPickupSound();
            if (mobs.onChatLine)
                mobs.onChatLine("<Boiler Bot> RAM acquired.");
        } else {
            mobs.strike(e, player, 1.8f);
        }
        e.attackCooldown = 1.25f;
    }
}

// Two grown buffalo without steroids within 8 blocks make a calf while the herd is under its cap.
void breedBuffalo(EntityManager& mobs, Entity& e)
{
    if (!buffaloMayBreed(e))
        return;
    int partner = -1;
    float bestD = 0.0f;
    int herd = 0;
    const std::vector<Entity>& list = mobs.entities();
    for (size_t i = 0; i < list.size(); ++i) {
        const Entity& o = list[i];
        if (!o.alive || o.type != K::Buffalo)
            continue;
        // Counted before the partner checks, so calves and resting buffalo also count towards the
        // cap.
        ++herd;
        // Only the lower netId of a pair may start breeding: 5 can choose 9, but 9 skips 5. This
        // keeps one pair from being handled from both sides.
        if (&o == &e || !buffaloMayBreed(o) || o.netId <= e.netId)
            continue;
        const glm::vec3 d = o.pos - e.pos;
        const float d2 = glm::dot(d, d);
        if (d2 < 64.0f && (partner < 0 || d2 < bestD)) {
            partner = static_cast<int>(i);
            bestD = d2;
        }
    }
    // Calves still waiting to join the list count too, so several pairs breeding in one step
    // cannot pass the cap.
    for (const Entity& o : mobs.pending())
        if (o.alive && o.type == K::Buffalo)
            ++herd;
    if (partner < 0 || herd >= kBuffaloHerdCap)
        return;
    Entity& mate = mobs.mutableEntities()[static_cast<size_t>(partner)];
    const glm::vec3 at = (e.pos + mate.pos) * 0.5f + glm::vec3(0.0f, 0.08f, 0.0f);
    mobs.promoteParentsToGrandparents(e);
    mobs.promoteParentsToGrandparents(mate);
    mobs.queue(mobs.makeBaby(K::Buffalo, at, &e, &mate));
    // Both parents rest at once, so neither can be chosen again by a buffalo that is stepped
    // later.
    e.breedCooldown = kBuffaloBreedRest;
    mate.breedCooldown = kBuffaloBreedRest;
    if (mobs.onAffectionParticles)
        mobs.onAffectionParticles(at + glm::vec3(0.0f, 0.75f, 0.0f), 12);
}

// A stomp or laser hit: on the player when machine is negative, else on that boiler bot.
void buffaloHit(EntityManager& mobs, const Entity& e, int machine, float damage)
{
    if (machine < 0) {
        if (mobs.onPlayerHurt)
            mobs.onPlayerHurt(damage, e.pos);
        return;
    }
    Entity& m = mobs.mutableEntities()[static_cast<size_t>(machine)];
    // A bot loses health directly and may be killed within this call, whereas the player's damage
    // goes out through a callback. The callers do not use the machine index afterwards.
    m.health -= damage;
    m.hurtTime = 0.35f;
    if (mobs.onMobSound)
        mobs.onMobSound(MobSound::Hurt, m.type, m.pos);
    if (m.health <= 0.0f)
        mobs.killMob(machine, -1);
}

// Tries its actions in order: breed, pick a target, tunnel, stomp, laser, hold the pose, walk,
// fly. Each action from the stomp on ends the step. An angry buffalo with a living, targetable
// player ignores the bots.
void stepBuffalo(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt,
                 bool playerTargetable)
{
    breedBuffalo(mobs, e);
    const bool huntsPlayer = e.angry && player.health > 0.0f && playerTargetable;
    const int machine = huntsPlayer ? -1 : nearestLivingFighter(mobs.entities(), e, K::BoilerBot);
    if (!huntsPlayer && machine < 0) {
        e.wishDir = glm::vec3(0.0f);
        // With no target it turns on the spot. A laser pose still running is kept until its timer
        // ends, and fliesNow treats that state as flight.
        e.variant = fighterStateByte(e.tacticTimer > 0.0f ? BuffaloState::Laser : BuffaloState::Roaming);
        e.yaw += 32.0f * dt;
        return;
    }
    const glm::vec3 eye = e.pos + glm::vec3(0.0f, 0.78f * e.size.y, 0.0f);
    glm::vec3 aimPoint = f.eyePoint;
    glm::vec3 feet = player.pos;
    // The aim point serves sight, distance and attacks, while the feet are the goal for path
    // finding. Both start as the player's and are replaced for a bot.
    if (machine >= 0) {
        const Entity& m = mobs.entities()[static_cast<size_t>(machine)];
        aimPoint = m.pos + glm::vec3(0.0f, 0.55f * m.size.y, 0.0f);
        feet = m.pos;
    }
    e.focusPos = aimPoint;
    const float flat = horizontalDistance(aimPoint, eye);
    const glm::vec3 h = fighterHeading(aimPoint - eye, glm::vec3(0.0f, 0.0f, 1.0f));
    e.yaw = yawOf(h.x, h.z);
    bool los = mobs.hasLineOfSight(eye, aimPoint);
    // With the target almost straight above or below, the heading means little, so the ground
    // check is skipped.
    const bool blocked = flat > 0.1f && !mobs.groundStepClear(e, h);
    if ((!los || blocked) && e.specialCd <= 0.0f) {
        // The side reach grows with the body but stays at 0.35 or more: a width of 1.4 gives
        // 0.532. Only bodies taller than 2 need the third height.
        const TunnelReach reach{{0.65f, 1.35f, 2.05f}, 3, std::max(0.38f * e.size.x, 0.35f),
                                {0.15f, 1.15f, 2.15f}, e.size.y > 2.0f ? 3 : 2, 6};
        const int broken = tunnelSweep(mobs, e, h, reach);
        e.specialCd = broken > 0 ? 0.12f : 0.35f;
        // Sight is tested again because the broken blocks may have opened a view, which lets the
        // buffalo attack in this same step.
        if (broken > 0)
            los = mobs.hasLineOfSight(eye, aimPoint);
    }
    const float d = glm::length(aimPoint - eye);
    const float damage = mobDef(e.type).attackDamage;
    if (d < 3.8f && los && e.attackCooldown <= 0.0f) {
        buffaloHit(mobs, e, machine, damage);
        e.attackCooldown = 0.38f;
        e.tacticTimer = 0.22f;
        e.variant = fighterStateByte(BuffaloState::Stomp);
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    // A laser aimed at a bot needs no line of sight; one aimed at the player does.
    if (d < 20.0f && (machine >= 0 || los) && e.shootCd <= 0.0f) {
        if (mobs.onMobSound)
            mobs.onMobSound(MobSound::Shot, K::Buffalo, eye);
        buffaloHit(mobs, e, machine, damage);
        e.shootCd = 0.72f;
        e.tacticTimer = 0.34f;
        e.variant = fighterStateByte(BuffaloState::Laser);
        // The gentle bob is a vertical wish, which has an effect because the laser state counts as
        // flying; stepWalker would drop it.
        e.wishDir = glm::vec3(0.0f, std::sin(static_cast<float>(f.time) * 5.0f) * 0.2f, 0.0f);
        return;
    }
    if (e.tacticTimer > 0.0f) {
        e.variant = fighterStateByte(BuffaloState::Laser);
        // While the pose lasts no new course is chosen and the old wish fades: with dt 0.05 it
        // keeps 60 % each step.
        e.wishDir *= std::max(0.0f, 1.0f - 8.0f * dt);
        return;
    }
    const float speed = mobDef(e.type).moveSpeed;
    // Walking needs ground contact, a height difference of at most 2.2, a target within 26 blocks
    // and a clear step ahead. If one of these fails, the buffalo flies.
    if (e.onGround && std::fabs(aimPoint.y - eye.y) <= 2.2f && flat <= 26.0f && !blocked) {
        e.wishDir = mobs.pathFollowWish(e, feet, speed, dt, 0.15f);
        e.variant = fighterStateByte(glm::length(e.wishDir) > 0.1f ? BuffaloState::Walking : BuffaloState::Standing);
        return;
    }
    glm::vec3 aim = aimPoint + glm::vec3(0.0f, los ? 2.0f : 8.0f, 0.0f);
    if (!los) {
        // Without sight it also swings 3.5 blocks to one side. The lowest bit of netId fixes that
        // side, so a buffalo does not waver and odd and even ones part ways.
        const float side = (e.netId & 1u) != 0 ? 1.0f : -1.0f;
        aim.x -= side * h.z * 3.5f;
        aim.z += side * h.x * 3.5f;
    }
    glm::vec3 v = aim - eye;
    if (glm::length(v) < 0.01f)
        v = glm::vec3(0.0f, 1.0f, 0.0f);
    // Flight speed follows the distance to the target: 10 blocks gives the plain speed, 3 gives
    // 0.55 of it, and 16.5 or more gives 1.65.
    e.wishDir = glm::normalize(v) * std::clamp(d / 10.0f, 0.55f, 1.65f) * speed;
    e.variant = fighterStateByte(BuffaloState::Flying);
}

} // namespace

void boilerBotBrain(Entity& e, const MobBrainCall& c)
{
    stepBoilerBot(c.mobs, e, c.player, c.inventory, c.frame, c.dt);
}

void buffaloBrain(Entity& e, const MobBrainCall& c)
{
    stepBuffalo(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
