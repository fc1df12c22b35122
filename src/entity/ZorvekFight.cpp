// The Zorvek fight on the Ark's deck: three phases that only rise, a ring and
// a skeleton wave at each phase change, aimed volleys, a grab and fling, ground
// waves in the last phase, reinforcements, and a gang that shields the boss.

#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using detail::yawOf;
using K = EntityType;

namespace {

struct ZorvekPhase {
    float speedFactor;
    int volley;
    float volleyCooldown;
    float flingCooldown;
};

// Rows are phases 1 to 3, read with phase - 1.
constexpr ZorvekPhase kZorvekPhases[3] = {
    {1.0f, 1, 2.4f, 6.5f},
    {1.25f, 3, 1.7f, 5.0f},
    {1.55f, 4, 1.2f, 3.8f},
};

// The edges belong to the later phase: a health fraction of exactly 0.66 is already phase 2.
int zorvekPhaseOf(float f) { return f > 0.66f ? 1 : (f > 0.33f ? 2 : 3); }

bool isZorvekGang(K t) { return t == K::Orange || t == K::HomeroomRaider || t == K::MiniSleepyStar; }

// Runs one step of the boss. The order matters: hostiles are counted before the phase change,
// which adds its skeletons to the count so that the reinforcements at the end respect them, and
// the grab is settled before the volley, which waits while the player is held.
void stepZorvek(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt,
                bool playerTargetable)
{
    const MobDef& def = mobDef(e.type);
    const float frac = e.health / std::max(def.maxHealth, 1.0f);
    const int phase = zorvekPhaseOf(frac);
    const ZorvekPhase& ph = kZorvekPhases[phase - 1];
    const bool hunting = f.sees || e.alert > 0.0f;
    // Runs down even when the boss is not hunting, so in phase 3 a ground wave may come as soon as
    // a hunt begins.
    e.idleTimer -= dt;

    // summonedMinions makes this happen once per boss, even if its health climbs back over half
    // and falls again.
    if (frac <= 0.5f && !e.summonedMinions) {
        e.shielded = true;
        e.summonedMinions = true;
        mobs.callBossMinions(e, K::Orange);
        mobs.callBossMinions(e, K::HomeroomRaider);
        mobs.callBossMinions(e, K::MiniSleepyStar);
        mobs.fireballRing(e, 28, 16.0f);
        if (mobs.onChatLine) {
            mobs.onChatLine("ZORVEK: Behold my GAMER GANG! I am UNTOUCHABLE until they fall!");
            mobs.onChatLine("(Hold the Ark deck and defeat the gang!)");
        }
    } else if (e.shielded) {
        // Being in the else branch, this check can't drop the shield in the step that raised it.
        // The gang is recognised by type alone, so any living mob of those three types in the list
        // keeps the shield up.
        const std::vector<Entity>& list = mobs.entities();
        const bool gangStands =
            std::any_of(list.begin(), list.end(), [](const Entity& o) { return o.alive && isZorvekGang(o.type); });
        if (!gangStands) {
            e.shielded = false;
            mobs.say("ZORVEK: My gang... NO! You will pay for this!");
        }
    }

    int hostiles = 0;
    for (const Entity& o : mobs.entities())
        if (o.alive && o.type != K::Zorvek && isHostile(o.type))
            ++hostiles;

    // variant stores the highest phase reached, so a phase's opening is not repeated after
    // healing. From 0, the first step only records the phase, with no ring or wave.
    if (e.variant < phase) {
        if (e.variant != 0) {
            mobs.fireballRing(e, 20, 17.0f);
            // The limits fall by one per try because hostiles is not updated inside the loop; that
            // holds the total to 16. With 13 hostiles the tries pass 16, 15 and 14, and three
            // skeletons bring it to 16.
            const int limits[5] = {16, 15, 14, 13, 12};
            const int tries = phase == 3 ? 5 : 3;
            int summoned = 0;
            for (int i = 0; i < tries && hostiles < limits[i]; ++i) {
                const float a = mobs.uniform() * tevak2::kTwoPi;
                mobs.queue(
                    mobs.makeMob(K::Skeleton, player.pos + glm::vec3(std::cos(a) * 7.0f, 0.5f, std::sin(a) * 7.0f)));
                ++summoned;
            }
            hostiles += summoned;
        }
        e.variant = static_cast<uint8_t>(phase);
    }

    const glm::vec3 toPlayer = player.pos - e.pos;
    const float dist = detail::horizontalLength(toPlayer);
    // When the two stand on the same spot a fixed direction avoids dividing by zero; the hold and
    // the fling below need a unit vector too.
    const glm::vec3 h = dist > 0.01f ? glm::vec3(toPlayer.x / dist, 0.0f, toPlayer.z / dist) : glm::vec3(1, 0, 0);
    e.wishDir = dist > 4.7f ? mobs.smartGroundWish(e, h, ph.speedFactor * def.moveSpeed) : glm::vec3(0.0f);
    if (dist > 0.01f)
        e.yaw = yawOf(h.x, h.z);

    const float reach = e.size.x * 0.5f + 2.4f;
    if (player.zorvekGrabTime <= 0.0f) {
        // A grab needs a hunted, targetable player in reach, under 3 blocks apart in height, and a
        // finished cooldown. Otherwise the ordinary strike gets its chance.
        if (playerTargetable && hunting && dist < reach && std::abs(player.pos.y - e.pos.y) < 3.0f &&
            e.attackCooldown <= 0.0f) {
            player.zorvekGrabTime = EntityManager::kGrabHoldSeconds;
            e.wishDir = glm::vec3(0.0f);
            e.attackCooldown = 1.0f;
            mobs.say("ZORVEK grabs hold of you!");
        } else {
            mobs.strike(e, player, reach);
        }
    }
    // A separate test rather than an else, so a grab made just above already holds the player in
    // this step.
    if (player.zorvekGrabTime > 0.0f) {
        player.zorvekGrabTime = std::max(0.0f, player.zorvekGrabTime - dt);
        // The player is put back in front of the boss, just outside its body, each step, with
        // velocity cleared so that no movement builds up during the hold.
        player.pos = e.pos + h * (e.size.x * 0.5f + 0.55f) + glm::vec3(0.0f, 0.48f * e.size.y, 0.0f);
        player.vel = glm::vec3(0.0f);
        player.onGround = false;
        player.syncCamera();
        if (player.zorvekGrabTime <= 0.0f) {
            if (mobs.onPlayerHurt)
                mobs.onPlayerHurt(8.0f + 2.0f * static_cast<float>(phase), e.pos);
            // Set after the hold has zeroed the velocity. Phase 1 throws at 16.5 sideways and 12
            // up, phase 3 at 21.5 and 14.
            const float s = 14.0f + 2.5f * static_cast<float>(phase);
            player.vel = glm::vec3(h.x * s, 11.0f + static_cast<float>(phase), h.z * s);
            player.fallDamageNegated = true;
            // Replaces the short cooldown from the grab, and so spaces out the next one.
            e.attackCooldown = ph.flingCooldown;
            mobs.say("ZORVEK: BACK TO THE DEEP WITH YOU!");
        }
    }

    // A boss left more than 42 blocks away regains 2% of its full health per second, but not while
    // shielded.
    if (dist > 42.0f && e.health < def.maxHealth && !e.shielded)
        e.health = std::min(def.maxHealth, e.health + dt * def.maxHealth * 0.02f);

    if (player.zorvekGrabTime <= 0.0f && hunting && dist > 7.0f && dist < 48.0f && e.shootCd <= 0.0f) {
        const glm::vec3 muzzle = e.pos + glm::vec3(0.0f, 0.55f * e.size.y, 0.0f);
        // Aims where the player will be after the shot's flight time at speed 19: from 19 blocks
        // away, one second ahead. The cap of 1.5 limits the lead on far targets.
        const float lead = std::min(glm::length(f.eyePoint - muzzle) / 19.0f, 1.5f);
        glm::vec3 aim = f.eyePoint + player.vel * lead - muzzle;
        // Normalizing a zero vector would give NaN directions.
        if (glm::length(aim) < 0.0001f)
            aim = h;
        const glm::vec3 n = glm::normalize(aim);
        for (int i = 0; i < ph.volley; ++i) {
            // Centres the fan on the aim: four shots turn by -0.24, -0.08, 0.08 and 0.24 radians,
            // a single one by 0. Turning only x and z keeps the slope and the unit length.
            const float a = (static_cast<float>(i) - static_cast<float>(ph.volley - 1) * 0.5f) * 0.16f;
            const glm::vec3 turned(n.x * std::cos(a) - n.z * std::sin(a), n.y, n.x * std::sin(a) + n.z * std::cos(a));
            mobs.spawnFireball(muzzle + turned * (e.size.x * 0.5f + 1.0f), turned * 19.0f, 0, 0, false);
        }
        e.shootCd = ph.volleyCooldown;
        if (mobs.onMobSound)
            mobs.onMobSound(MobSound::Shot, K::Wailer, e.pos);
    }

    if (phase == 3 && hunting && e.idleTimer <= 0.0f) {
        e.idleTimer = 4.2f;
        mobs.fireballRing(e, 10, 12.0f);
        if (mobs.onExplosion)
            mobs.onExplosion(e.pos + glm::vec3(0.0f, 0.5f, 0.0f));
    }

    if (phase >= 2 && hunting && e.tacticTimer <= 0.0f && hostiles <= 11) {
        e.tacticTimer = phase == 2 ? 8.0f : 6.0f;
        // Sized so that the count does not pass 12: 11 hostiles bring one more, 10 bring two, and
        // 9 or fewer bring three in phase 3 but two in phase 2.
        const int count = 1 + (hostiles <= 10 ? 1 : 0) + (phase == 3 && hostiles <= 9 ? 1 : 0);
        constexpr K kReinforcements[3] = {K::Skeleton, K::IceZombie, K::Zombie};
        for (int i = 0; i < count; ++i) {
            const float a = mobs.uniform() * tevak2::kTwoPi;
            const K kind = kReinforcements[mobs.rng() % 3];
            mobs.queue(
                mobs.makeMob(kind, player.pos + glm::vec3(std::cos(a) * 5.5f, 0.5f, std::sin(a) * 5.5f)));
        }
    }
}

} // namespace

void zorvekBrain(Entity& e, const MobBrainCall& c)
{
    stepZorvek(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
