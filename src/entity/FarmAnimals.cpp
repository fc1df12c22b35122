// The farm animals' family (and the small passive wildlife that lives like
// them): following a tamer, food lures, personal space, babies with their
// parents, grandparents, courting and births, and the provoked fire fox.
// Everything else is idle life.

#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace tevak2 {

using namespace detail;

namespace {

// Written to idleAct while a baby walks to its elder and read back by followParent, which keeps a
// walk going longer than it would take to start one.
constexpr uint8_t kFollowAct = static_cast<uint8_t>(IdleAct::Interrupted);
constexpr float kBreedRest = 300.0f;
// Counts living animals of the type within 22 blocks, babies and the courting animal itself
// included; a herd of 14 or more gives no birth.
constexpr int kHerdBirthCap = 14;

// A wish of almost no length has no usable heading, so the old yaw stays.
void faceWishDir(Entity& e)
{
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

// For cageable animals traits.moveSpeed is a percentage of the type's speed, held between 0.4 and
// 2.2: 150 gives 1.5 times, 300 gives 2.2 and 0 still gives 0.4. Other kinds use the plain speed.
float walkingSpeed(const Entity& e)
{
    float t = 1.0f;
    if (isCageableAnimal(e.type))
        t = std::clamp(static_cast<float>(e.traits.moveSpeed) / 100.0f, 0.4f, 2.2f);
    return mobDef(e.type).moveSpeed * t;
}

// A negative age marks a baby. The animal itself is left out by address, so both arguments must be
// references to the manager's own records, not copies.
bool livingAdultOf(const Entity& o, const Entity& self)
{
    return &o != &self && o.alive && o.type == self.type && o.age >= 0.0f;
}


void animalIdle(EntityManager& mobs, Entity& e, float dt)
{
    const float s = walkingSpeed(e);
    e.wishDir = mobs.wanderWish(e, s * (e.age < 0.0f ? 1.15f : 0.85f), dt, 0.55f, 2.0f, 6.0f);
}

// Three bands of distance: beyond 40 blocks it teleports, within 2.6 it stands and faces the
// tamer, and between them it walks at 1.3 times its speed.
void followTamer(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f, float s)
{
    if (f.flatDist > 40.0f) {
        // If teleport finds no spot, the animal just stops here; the distance is still above 40,
        // so the next call tries again.
        mobs.teleport(e, player.pos);
        e.vel = glm::vec3(0.0f);
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    if (f.flatDist <= 2.6f) {
        e.wishDir = glm::vec3(0.0f);
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
        return;
    }
    e.wishDir = mobs.smartGroundWish(e, f.flatDir, s * 1.3f);
    faceWishDir(e);
}

// Keeps the fox in a ring around the player and fires from there. Once the player can't be
// targeted, the anger is dropped, so later calls take the ordinary animal path.
void stepProvokedFireFox(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f,
                         float s, float dt, bool playerTargetable)
{
    if (!playerTargetable) {
        e.angry = false;
        e.alert = 0.0f;
        animalIdle(mobs, e, dt);
        return;
    }
    // Beyond 13 blocks it closes in, from 7 to 13 it holds, and nearer it backs away: at 5 blocks
    // k is -0.8, which turns the direction round and walks at 0.8 of s. smartGroundWish normalises
    // the direction, so the pace has to go in separately.
    const float k = f.flatDist > 13.0f ? 1.0f : (f.flatDist >= 7.0f ? 0.0f : -0.8f);
    e.wishDir = mobs.smartGroundWish(e, f.flatDir * k, std::abs(k) * s);
    // Set from the player's direction, not the wish, so the fox still faces its target while
    // backing away.
    e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    if (!f.sees || f.flatDist >= 26.0f || e.shootCd > 0.0f)
        return;
    const glm::vec3 muzzle = e.pos + glm::vec3(0.0f, 0.72f * e.size.y, 0.0f);
    // The fireball flies at 13, so distance over 13 is its flight time: 6.5 blocks lead the player
    // by half a second. The cap stops long shots from aiming more than one second ahead.
    const float lead = std::min(glm::length(f.eyePoint - muzzle) / 13.0f, 1.0f);
    const glm::vec3 aim = f.eyePoint + player.vel * lead;
    const glm::vec3 delta = aim - muzzle;
    const float len = glm::length(delta);
    if (len > 0.0001f) {
        const glm::vec3 u = delta / len;
        mobs.spawnFireball(muzzle + u * 0.8f, u * 13.0f, 0, 0, false);
    }
    e.shootCd = 2.0f;
}

// Picks one adult to stay near, by kinship first and distance second: rank 0 is a parent by family
// id, 1 a grandparent of the type, 2 another adult. Distance limits apply only to the one picked.
void followParent(EntityManager& mobs, Entity& e, float s, float dt)
{
    const Entity* best = nullptr;
    int bestRank = 3;
    float bestDist = 0.0f;
    for (const Entity& o : mobs.entities()) {
        if (!livingAdultOf(o, e))
            continue;
        int rank = 2;
        if (o.familyId != 0 && (o.familyId == e.parentFamilyA || o.familyId == e.parentFamilyB))
            rank = 0;
        else if (o.grandparent)
            rank = 1;
        const float d = horizontalDistance(o.pos, e.pos);
        // Rank outweighs distance, so a parent at 12 blocks beats a grandparent at 3; distance
        // decides only between equals.
        if (best == nullptr || rank < bestRank || (rank == bestRank && d < bestDist)) {
            best = &o;
            bestRank = rank;
            bestDist = d;
        }
    }
    // Two thresholds stop the baby from starting and stopping at one distance. An idle baby sets
    // off beyond 5 blocks, while one already following goes on to 2.2: at 4 blocks the first stays
    // idle and the second keeps walking.
    const bool settled = best != nullptr && bestDist <= 5.0f && (bestDist <= 2.2f || e.idleAct != kFollowAct);
    if (best == nullptr || bestDist >= 14.0f || settled) {
        animalIdle(mobs, e, dt);
        return;
    }
    // Ends the stroll in progress before the walk takes over. Setting idleLife also makes
    // navMaxDrop allow a drop of only 2.
    e.strolling = false;
    e.strollChain = 0;
    e.idleLife = true;
    e.idleAct = kFollowAct;
    e.wishDir = mobs.smartGroundWish(e, best->pos - e.pos, s * 1.15f);
    faceWishDir(e);
}

// Family ids link one generation at a time, so this takes two passes: first the living children of
// this animal, then the babies whose parent is among them. False means there is nobody near enough
// to watch, and the caller goes on to courting.
bool watchGrandchild(EntityManager& mobs, Entity& e, float s)
{
    // A record without a family id has no children to count.
    if (e.familyId == 0)
        return false;
    std::unordered_set<uint32_t> children;
    for (const Entity& o : mobs.entities())
        if (o.alive && o.familyId != 0 && (o.parentFamilyA == e.familyId || o.parentFamilyB == e.familyId))
            children.insert(o.familyId);
    if (children.empty())
        return false;
    const Entity* nearest = nullptr;
    float nearestDist = 0.0f;
    for (const Entity& o : mobs.entities()) {
        // Only babies qualify; a grown grandchild is no longer watched.
        if (&o == &e || !o.alive || o.type != e.type || o.age >= 0.0f)
            continue;
        const bool grandchild = (o.parentFamilyA != 0 && children.count(o.parentFamilyA) != 0) ||
                                (o.parentFamilyB != 0 && children.count(o.parentFamilyB) != 0);
        if (!grandchild)
            continue;
        const float d = horizontalDistance(o.pos, e.pos);
        if (nearest == nullptr || d < nearestDist) {
            nearest = &o;
            nearestDist = d;
        }
    }
    if (nearest == nullptr || nearestDist >= 14.0f)
        return false;
    if (nearestDist <= 3.0f) {
        e.wishDir = glm::vec3(0.0f);
        e.yaw = yawOf(nearest->pos.x - e.pos.x, nearest->pos.z - e.pos.z);
        return true;
    }
    e.wishDir = mobs.smartGroundWish(e, nearest->pos - e.pos, s * 0.62f);
    faceWishDir(e);
    return true;
}

// An animal in love looks for the nearest ready partner, walks to it and has the baby on contact.
// Whatever rules this out, such as cooldown, steroids, no partner or a full herd, ends in idle
// wandering.
void courtAndBreed(EntityManager& mobs, Entity& e, float s, float dt)
{
    if (e.inLove <= 0.0f || e.breedCooldown > 0.0f || e.steroidStacks != 0) {
        animalIdle(mobs, e, dt);
        return;
    }
    // Scaling the chance by dt keeps the particle rate steady across frame lengths: a dt of 0.02
    // gives a threshold of 0.05.
    if (mobs.onAffectionParticles && mobs.uniform() < dt * 2.5f)
        mobs.onAffectionParticles(e.pos + glm::vec3(0.0f, 0.95f * e.size.y, 0.0f), 1);
    int herd = 0;
    Entity* partner = nullptr;
    float partnerDist = 0.0f;
    for (Entity& o : mobs.mutableEntities()) {
        if (!o.alive || o.type != e.type)
            continue;
        const float d = horizontalDistance(o.pos, e.pos);
        if (d <= 22.0f)
            ++herd;
        // The partner must pass the same tests as this animal did above, so neither side is drawn
        // into breeding while resting.
        if (!livingAdultOf(o, e) || o.inLove <= 0.0f || o.breedCooldown > 0.0f || o.steroidStacks != 0 ||
            d >= 12.0f)
            continue;
        if (partner == nullptr || d < partnerDist) {
            partner = &o;
            partnerDist = d;
        }
    }
    if (partner == nullptr) {
        animalIdle(mobs, e, dt);
        return;
    }
    if (partnerDist > 1.45f) {
        e.focusPos = partner->pos;
        e.wishDir = mobs.smartGroundWish(e, partner->pos - e.pos, s * 0.95f);
        faceWishDir(e);
        return;
    }
    // Checked only once the pair has met. inLove stays untouched, so they can still breed if the
    // herd shrinks in time.
    if (herd >= kHerdBirthCap) {
        animalIdle(mobs, e, dt);
        return;
    }
    const glm::vec3 birth = mobs.birthPoint(e, *partner);
    mobs.promoteParentsToGrandparents(e);
    mobs.promoteParentsToGrandparents(*partner);
    // The list may not grow while e and partner are in use: the baby waits in the pending list.
    mobs.queue(mobs.makeBaby(e.type, birth, &e, partner));
    // Both parents are reset at once; otherwise the partner's own turn would find the pair still
    // ready and queue a second baby.
    for (Entity* parent : {&e, partner}) {
        parent->breedCooldown = kBreedRest;
        parent->inLove = 0.0f;
    }
    e.wishDir = glm::vec3(0.0f);
    // Gives 1 to 7 points: a draw of 13 leaves 6, so 7.
    mobs.spawnXp(birth, 1 + static_cast<int>(mobs.rng() % 7));
    if (mobs.onAffectionParticles)
        mobs.onAffectionParticles(birth + glm::vec3(0.0f, 0.6f, 0.0f), 12);
}

} // namespace

float EntityManager::animalSpeed(const Entity& e) { return walkingSpeed(e); }

// A chain of priorities in which the first match decides the move: tamer, provoked fox, food lure,
// personal space, parent, grandchild, then courting. Moving a step changes which urge wins.
void farmAnimalBrain(Entity& e, const MobBrainCall& c)
{
    EntityManager& mobs = c.mobs;
    const EntityManager::BrainFrame& f = c.frame;
    const float s = walkingSpeed(e);
    if (e.tamed) {
        followTamer(mobs, e, c.player, f, s);
        return;
    }
    if (e.type == EntityType::Kith09 && e.angry) {
        stepProvokedFireFox(mobs, e, c.player, f, s, c.dt, c.playerTargetable);
        return;
    }
    const ItemStack& held = c.inventory.slot(c.inventory.selectedHotbar());
    const uint16_t food = EntityManager::breedingFood(e.type);
    // A type whose breeding food is ITEM_NONE can't be lured, whatever the player holds.
    const bool lured = held.count >= 1 && held.id != ITEM_NONE && food != ITEM_NONE && held.id == food;
    if (lured && e.age >= 0.0f && f.flatDist > 2.2f && f.flatDist < 9.0f) {
        e.wishDir = mobs.smartGroundWish(e, f.flatDir, s);
        faceWishDir(e);
        return;
    }
    // Holding the right food switches this off, so a lured animal lets the player come within 2.2
    // blocks. Babies and animals in love aren't pushed away either.
    if (!lured && f.flatDist < 2.2f && e.age >= 0.0f && e.inLove <= 0.0f) {
        e.wishDir = mobs.smartGroundWish(e, -f.flatDir, s * 1.25f);
        faceWishDir(e);
        return;
    }
    if (e.age < 0.0f) {
        followParent(mobs, e, s, c.dt);
        return;
    }
    // A grandparent in love skips the watching, which would otherwise keep it from reaching a
    // partner.
    if (e.grandparent && e.inLove <= 0.0f && watchGrandchild(mobs, e, s))
        return;
    courtAndBreed(mobs, e, s, c.dt);
}

} // namespace tevak2
