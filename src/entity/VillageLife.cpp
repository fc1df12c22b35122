// Villagers and their village.

#include "entity/EntityManager.h"

#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/VillageStructures.h"
#include "entity/VillagerLife.h"
#include "entity/Player.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace tevak2 {

using detail::floorInt;
using detail::horizontalDistance;
using detail::horizontalLength;
using detail::yawOf;
using K = EntityType;

// A villager keeps within 54 blocks of home and wears one of five looks.
void villagerSetup(Entity& e, EntityManager& mobs)
{
    e.homeRadius = 54.0f;
    e.variant = static_cast<uint8_t>(mobs.rng() % 5 + 1);
}

namespace {

constexpr float kProvokedHit = 20.0f;
constexpr int kCrowdedVillage = 18;

bool isOtherLivingVillager(const Entity& o, const Entity& e)
{
    // A netId of 0 means no id yet, so then the address alone tells the two apart; two entities
    // without ids would otherwise count as one.
    return &o != &e && o.alive && o.type == K::Villager && (e.netId == 0 || o.netId != e.netId);
}

void villagerFaceWish(Entity& e)
{
    if (horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

// Walks toward a point: along a route when far (anchorDist above 14) from the anchor, else straight.
void walkToPoint(EntityManager& mobs, Entity& e, const glm::vec3& point, float speed, float dt, float anchorDist)
{
    // anchorDist is the distance from the anchor, not to the point: a villager 20 from home takes
    // a route even to a neighbour 2 away, while one 10 from home walks straight to a spot 12 away.
    e.wishDir = anchorDist > 14.0f ? mobs.pathFollowWish(e, point, speed, dt, 1.4f)
                                   : mobs.smartGroundWish(e, point - e.pos, speed);
    villagerFaceWish(e);
}

// o's anchor lies within 6 of the point, or o stands within radius of it.
bool belongsToPlace(const Entity& o, const glm::vec3& point, float radius)
{
    // Without a home radius no home is set, so the present position stands in for it. Through the
    // anchor test, a resident who has wandered far still counts.
    const glm::vec3 anchor = o.homeRadius > 0.0f ? o.homePos : o.pos;
    return horizontalDistance(anchor, point) <= 6.0f || horizontalDistance(o.pos, point) <= radius;
}

// Pauses and short strolls near an anchor, heading home when more than 50 away.
void idleRhythm(EntityManager& mobs, Entity& e, float dt, const glm::vec3& anchor, float anchorDist)
{
    e.idleTimer -= dt;
    // Until the timer runs out wishDir is left as the caller had it, so a stroll, a pause or a
    // walk set just before goes on.
    if (e.idleTimer > 0.0f)
        return;
    e.idleTimer = 2.5f + 4.0f * mobs.uniform();
    // About 62 in 100 turns become a stroll and the rest a pause, each lasting 2.5 to 6.5.
    if (mobs.uniform() >= 0.62f) {
        e.wishDir = glm::vec3(0.0f);
        return;
    }
    glm::vec3 heading;
    if (anchorDist > 50.0f && mobs.uniform() < 0.8f) {
        heading = anchor - e.pos;
    } else {
        const float theta = 6.2831853f * mobs.uniform();
        heading = glm::vec3(std::cos(theta), 0.0f, std::sin(theta));
        e.yaw = theta * detail::kRadToDeg;
    }
    e.wishDir = mobs.smartGroundWish(e, heading, mobDef(e.type).moveSpeed * (e.age < 0.0f ? 0.85f : 0.65f));
    villagerFaceWish(e);
}

} // namespace

// Provoked: chase at high speed, hit hard and break through walls.
static void chaseAndBreak(EntityManager& m, Entity& e, const Player& player, const EntityManager::BrainFrame& f,
                          float dt)
{
    e.alert = std::max(e.alert, 30.0f);
    e.focusPos = player.pos;
    e.wishDir = m.pathFollowWish(e, player.pos, mobDef(e.type).moveSpeed * 4.25f, dt, 0.0f);
    if (f.flatDist > 0.01f)
        e.yaw = yawOf(f.flatDir.x, f.flatDir.z);
    if (f.flatDist < 1.8f && e.attackCooldown <= 0.0f) {
        const glm::vec3 from = e.pos + glm::vec3(0.0f, 0.75f * e.size.y, 0.0f);
        // The cooldown starts only when the hit lands, so a blow stopped by a wall is tried again
        // on the next step.
        if (m.hasLineOfSight(from, player.pos + glm::vec3(0.0f, 0.9f, 0.0f))) {
            if (m.onPlayerHurt)
                m.onPlayerHurt(kProvokedHit, e.pos);
            e.attackCooldown = 0.45f;
        }
    }
    // The wall-breaking pace keeps in the per-kind countdown.
    if (e.tacticTimer > 0.0f)
        return;
    e.tacticTimer = 0.12f;
    // Breaks the cells at foot and head height just ahead: from x 10.5 and y 64 facing +x, that is
    // x 11 at y 64 and 65. With the player straight above or below there is no direction, and +x
    // is used.
    const glm::vec3 ahead = f.flatDist > 0.01f ? f.flatDir * 0.8f : glm::vec3(0.8f, 0.0f, 0.0f);
    const int x = floorInt(e.pos.x + ahead.x);
    const int z = floorInt(e.pos.z + ahead.z);
    m.tryMobBreakBlock({x, floorInt(e.pos.y + 0.2f), z}, false);
    m.tryMobBreakBlock({x, floorInt(e.pos.y + 1.2f), z}, false);
}

namespace {

// Villagers are retired (no dimension keeps one), and a trade's work at its
// post is given no steps of its own: no job takes the frame, and a resident at
// its workplace idles there.
bool tickVillagerJob(EntityManager&, Entity&, const Player&, float, VillagerProfession, const glm::vec3&,
                     const glm::vec3&)
{
    // True would end the villager's step at once, so a job that returns it must have set wishDir
    // itself.
    return false;
}

void stepVillager(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f, float dt,
                  bool playerTargetable)
{
    // Cleared first on each step, so the work item shows only during work hours and not on the way
    // home, in a chase or on a child.
    e.displayMain = ITEM_NONE;
    if (e.angry && playerTargetable) {
        chaseAndBreak(mobs, e, player, f, dt);
        return;
    }
    mobs.refreshVillagerHome(e);
    const glm::vec3 home = e.homePos;
    const float radius = e.homeRadius;
    const float homeDist = horizontalDistance(e.pos, home);
    const float speed = mobDef(e.type).moveSpeed;
    // Comes before age and routine: whoever has strayed past the home radius walks back and does
    // nothing else.
    if (homeDist > radius) {
        walkToPoint(mobs, e, home, speed * 0.85f, dt, homeDist);
        return;
    }
    const auto sameVillage = [&](const Entity& o) { return belongsToPlace(o, home, radius); };

    if (e.age < 0.0f) {
        // The nearest parent first, then a grandparent, then any adult.
        const Entity* parent = nullptr;
        int bestRank = 3;
        float bestDist = std::numeric_limits<float>::max();
        for (const Entity& o : mobs.entities()) {
            if (!isOtherLivingVillager(o, e) || o.age < 0.0f || !sameVillage(o))
                continue;
            // Family id 0 means none; without that test two unset ids would match and make a
            // stranger a parent.
            const bool ownParent = o.familyId != 0 && (o.familyId == e.parentFamilyA || o.familyId == e.parentFamilyB);
            const int rank = ownParent ? 0 : (o.grandparent ? 1 : 2);
            const float d = horizontalDistance(o.pos, e.pos);
            // Rank goes before distance: an own parent 15 away beats another adult 2 away. The
            // starting rank of 3 is worse than any real one, so the first candidate is always
            // taken.
            if (rank < bestRank || (rank == bestRank && d < bestDist)) {
                parent = &o;
                bestRank = rank;
                bestDist = d;
            }
        }
        // The choice is already made here, so a child whose parent is 16 or more away does not
        // follow a nearer adult instead.
        if (parent && bestDist > 1.45f && bestDist < 16.0f)
            walkToPoint(mobs, e, parent->pos, speed * 0.95f, dt, homeDist);
        else if (homeDist > 50.0f)
            walkToPoint(mobs, e, home, speed * 0.75f, dt, homeDist);
        else
            idleRhythm(mobs, e, dt, home, homeDist);
        return;
    }

    if (e.grandparent && e.familyId != 0) {
        const auto isMyChild = [&](uint32_t family) {
            if (family == 0)
                return false;
            // Looks for the generation between: for a grandparent of family 7, a living entity of
            // family 12 with 7 among its parents makes a child with parent family 12 a grandchild.
            // If that middle one is dead, the link is not found.
            for (const Entity& p : mobs.entities())
                if (p.alive && p.familyId == family &&
                    (p.parentFamilyA == e.familyId || p.parentFamilyB == e.familyId))
                    return true;
            return false;
        };
        const Entity* grandchild = nullptr;
        float best = 16.0f;
        for (const Entity& o : mobs.entities()) {
            if (!isOtherLivingVillager(o, e) || o.age >= 0.0f || !sameVillage(o))
                continue;
            const float d = horizontalDistance(o.pos, e.pos);
            if (d < best && (isMyChild(o.parentFamilyA) || isMyChild(o.parentFamilyB))) {
                grandchild = &o;
                best = d;
            }
        }
        if (grandchild) {
            if (best > 3.0f) {
                walkToPoint(mobs, e, grandchild->pos, speed * 0.55f, dt, homeDist);
            } else {
                e.wishDir = glm::vec3(0.0f);
                e.yaw = yawOf(grandchild->pos.x - e.pos.x, grandchild->pos.z - e.pos.z);
            }
            return;
        }
    }

    // The key settles both the trade and the destination, so a villager keeps them as long as its
    // id stays the same.
    const uint32_t key = e.familyId != 0 ? e.familyId : e.netId;
    const VillagerProfession profession = VillagerLife::profile(key).profession;
    const glm::vec3 destination = home + VillageStructures::destinationOffset(profession, key, f.timeOfDay);
    const float d = horizontalDistance(e.pos, destination);
    switch (VillagerLife::routineAt(f.timeOfDay)) {
    case VillagerRoutine::Home:
        if (d > 3.0f)
            walkToPoint(mobs, e, destination, speed * 0.72f, dt, homeDist);
        else
            idleRhythm(mobs, e, dt, home, homeDist);
        return;
    case VillagerRoutine::Work:
        e.displayMain = VillagerLife::workItem(profession);
        if (d > 10.0f) {
            walkToPoint(mobs, e, destination, speed * 0.8f, dt, homeDist);
            return;
        }
        if (tickVillagerJob(mobs, e, player, dt, profession, home, destination))
            return;
        if (d <= 2.4f)
            idleRhythm(mobs, e, dt, home, homeDist);
        else
            walkToPoint(mobs, e, destination, speed * 0.76f, dt, homeDist);
        return;
    case VillagerRoutine::Sleep:
        if (d <= 2.2f)
            e.wishDir = glm::vec3(0.0f);
        else
            walkToPoint(mobs, e, destination, speed * 0.68f, dt, homeDist);
        return;
    case VillagerRoutine::Breakfast:
    // Breakfast and social hours leave the switch and go on to the search for a partner; the other
    // routines return above.
    case VillagerRoutine::Social: break;
    }

    // This walk is provisional: idleRhythm replaces it when its timer runs out, and a partner
    // farther than 1.45 replaces it as well.
    if (d > 3.5f)
        walkToPoint(mobs, e, destination, speed * 0.7f, dt, homeDist);
    // At 18 villagers nobody looks for a partner, which caps the growth of the village.
    if (e.breedCooldown > 0.0f || mobs.villagerPopulationNear(home, radius) >= kCrowdedVillage) {
        idleRhythm(mobs, e, dt, home, homeDist);
        return;
    }
    Entity* partner = nullptr;
    float best = 30.0f;
    for (Entity& o : mobs.mutableEntities()) {
        if (!isOtherLivingVillager(o, e) || o.age < 0.0f || o.breedCooldown > 0.0f || !sameVillage(o))
            continue;
        const float pd = glm::length(o.pos - e.pos);
        if (pd < best) {
            partner = &o;
            best = pd;
        }
    }
    if (!partner) {
        idleRhythm(mobs, e, dt, home, homeDist);
        return;
    }
    if (best > 1.45f) {
        e.focusPos = partner->pos;
        walkToPoint(mobs, e, partner->pos, speed * 0.78f, dt, homeDist);
        return;
    }
    // partner points into the entity list and is used again after the child is queued, so nothing
    // from here on may grow or reorder that list.
    const glm::vec3 birth = mobs.birthPoint(e, *partner);
    mobs.promoteParentsToGrandparents(e);
    mobs.promoteParentsToGrandparents(*partner);
    Entity child = mobs.makeBaby(K::Villager, birth, &e, partner);
    // The child shares its parent's home, so belongsToPlace counts it as a resident from the
    // start.
    child.homePos = home;
    child.focusPos = home;
    child.homeRadius = radius;
    mobs.queue(std::move(child));
    // Each parent draws its own wait of 95 to 175, so the pair is seldom ready again at the same
    // moment.
    e.breedCooldown = 95.0f + 80.0f * mobs.uniform();
    partner->breedCooldown = 95.0f + 80.0f * mobs.uniform();
    e.wishDir = glm::vec3(0.0f);
}

} // namespace

void villagerBrain(Entity& e, const MobBrainCall& c)
{
    stepVillager(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
