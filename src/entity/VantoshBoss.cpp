// Vantosh, the crystal bookcase: it calls waves of minions with a taunt,
// throws crystal shards, walks in to strike, and below half health cannot be
// hurt while more than two minions stand near. Its minions charge and strike.
// Scratch timer B paces the waves and runs at twice the rate.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"

#include <glm/geometric.hpp>

#include <string>

namespace tevak2 {

using detail::yawOf;
using K = EntityType;

// Vantosh holds its first volley and summons for a while.
void vantoshSetup(Entity& e, EntityManager& /*mobs*/)
{
    e.specialCd = 3.0f;
    e.shootCd = 2.0f;
}

void vantoshFurrySetup(Entity& e, EntityManager& mobs) { e.variant = static_cast<uint8_t>(mobs.rng() % 5); }
void vantoshObjectSetup(Entity& e, EntityManager& mobs) { e.variant = static_cast<uint8_t>(mobs.rng() % 6); }

namespace {

constexpr const char* kSummon[5] = {
    "Furries, assemble!",
    "Contestants! Eliminate them!",
    "You have been voted off the island.",
    "Recommended reading: your defeat.",
    "Everyone in the bottom two, get them!",
};

void faceVantoshFlat(Entity& e, const glm::vec3& flatDir)
{
    if (detail::horizontalLength(flatDir) > 0.01f)
        e.yaw = yawOf(flatDir.x, flatDir.z);
}

// Serves the boss and both minion kinds; minions are done at the early return and never reach the
// wave, shield or shard code.
void stepVantosh(EntityManager& mobs, Entity& e, Player& player, const EntityManager::BrainFrame& f, float dt,
                 bool playerTargetable)
{
    const MobDef& def = mobDef(e.type);
    const float speed = def.moveSpeed;
    if (e.type != K::Vantosh) {
        if (f.flatDist < 40.0f && playerTargetable) {
            faceVantoshFlat(e, f.flatDir);
            e.wishDir = mobs.smartGroundWish(e, f.flatDir, speed);
            // The draw comes last, so it is made only for an object on the ground with room to
            // leap, and then succeeds about once in 90 steps.
            if (e.type == K::VantoshObject && f.flatDist > 3.0f && e.onGround && mobs.rng() % 90 == 0)
                e.vel.y = 6.5f;
            mobs.strike(e, player, e.type == K::VantoshFurry ? 1.7f : 1.5f);
        } else {
            e.wishDir = mobs.wanderWish(e, 0.4f * speed, dt, 0.5f, 2.0f, 6.0f);
        }
        return;
    }

    const float frac = e.health / def.maxHealth;
    int minions = 0;
    for (const Entity& o : mobs.entities())
        if (o.alive && (o.type == K::VantoshFurry || o.type == K::VantoshObject) && glm::length(o.pos - e.pos) < 64.0f)
            ++minions;
    // Worked out before the early return below, so the shield also drops or rises while the player
    // is far away. At exactly half health it can already hold.
    e.shielded = frac <= 0.5f && minions > 2;
    if (f.flatDist > 60.0f || !playerTargetable) {
        e.wishDir = mobs.wanderWish(e, 0.3f * speed, dt, 0.3f, 2.0f, 6.0f);
        return;
    }
    faceVantoshFlat(e, f.flatDir);

    const bool strong = frac > 0.5f;
    e.specialCd -= dt;
    // The cap is tested before the wave, not after: with 5 minions a strong boss still calls three
    // more. While the cap blocks, the timer stays run out, so the next wave comes as soon as
    // enough minions have fallen.
    if (e.specialCd <= 0.0f && minions < (strong ? 6 : 10)) {
        e.specialCd = strong ? 9.0f : 6.0f;
        mobs.summonMinions(e, K::VantoshFurry, 2, player.pos);
        mobs.summonMinions(e, K::VantoshObject, strong ? 1 : 2, player.pos);
        if (mobs.onChatLine)
            mobs.onChatLine(std::string("<Vantosh> ") + kSummon[mobs.rng() % 5]);
    }

    if (f.flatDist < 30.0f && e.shootCd <= 0.0f && f.sees) {
        const glm::vec3 origin = e.pos + glm::vec3(0.0f, 0.75f * e.size.y, 0.0f);
        // The small offset keeps normalize from a zero vector when the eye point meets the origin.
        // Shards start 1.4 out along the aim, away from the boss's middle.
        const glm::vec3 n = glm::normalize(f.eyePoint - origin + glm::vec3(0.001f, 0.0f, 0.001f));
        const glm::vec3 start = origin + n * 1.4f;
        if (strong) {
            mobs.spawnFireball(start, n * 15.0f, 0, e.netId, false);
            e.shootCd = 2.6f;
        } else {
            // The middle shard flies straight and the others turn aside by 0.14 on x and z.
            // Normalizing again gives all three the same speed of 15.
            for (const float o : {-0.14f, 0.0f, 0.14f})
                mobs.spawnFireball(start, glm::normalize(glm::vec3(n.x + o, n.y, n.z - o)) * 15.0f, 0, e.netId, false);
            e.shootCd = 1.8f;
        }
    }
    // Inside 4.5 the boss stands still, yet strike gets a reach of 3.4, so between the two it
    // relies on shards.
    e.wishDir = f.flatDist > 4.5f ? mobs.smartGroundWish(e, f.flatDir, speed) : glm::vec3(0.0f);
    mobs.strike(e, player, 3.4f);
}

} // namespace

void vantoshBrain(Entity& e, const MobBrainCall& c)
{
    stepVantosh(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
