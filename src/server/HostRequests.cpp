/*
 * Decides guests' shots, animal captures, releases, feeds and phone answers, changing the
 * dimension's entities only once a request passes its checks. Requests that name an entity go
 * through one lookup, which turns a net id into a live entity near the sender, and each handler
 * then tests the entity's type. A release names no entity, so its animal record, position, chunk
 * and free space are checked instead. A refusal is returned as false or 0.
 */
#include "server/HostRequests.h"

#include "server/GuestChecks.h"

#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "net/Host.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {

namespace {

constexpr uint8_t kFreezeRockets = 63;
constexpr int kEntityKindCount = 157;
constexpr float kYoungest = -3600.0f;
constexpr float kOldest = 315576000.0f; // ten years of seconds
constexpr uint8_t kTraitLow = 40;
constexpr uint8_t kTraitHigh = 220;

// The live entity the guest named within reach of the sender; null otherwise.
Entity* reachable(EntityManager& em, uint32_t netId, const glm::vec3& sender, float reach)
{
    const int i = netId == 0 ? -1 : em.indexOfNetId(netId);
    // The sender must be finite because a NaN distance compares false with the reach below and
    // would pass as near. A negative index must stop here, before the cast to size_t makes it
    // huge.
    if (i < 0 || !finiteVec(sender))
        return nullptr;
    Entity& e = em.mutableEntities()[static_cast<size_t>(i)];
    if (!e.alive || glm::distance(sender, e.pos) > reach)
        return nullptr;
    return &e;
}

bool traitInRange(uint8_t v)
{
    // Both ends are included: 40 and 220 pass, 39 and 221 do not.
    return v >= kTraitLow && v <= kTraitHigh;
}

} // namespace

bool fireGuestProjectile(EntityManager& em, const net::InProjectile& r)
{
    if (!finiteVec(r.origin) || !finiteVec(r.velocity) || !std::isfinite(r.damage))
        return false;
    switch (r.kind) {
    case 0: em.spawnArrow(r.origin, r.velocity, r.clientId, 0, r.damage, r.flag).playerShot = true; return true;
    case 1: em.spawnPebble(r.origin, r.velocity, r.clientId, r.damage, r.flag); return true;
    case 2: em.spawnTwilightShard(r.origin, r.velocity, r.clientId, r.damage); return true;
    case 3: em.spawnMintVolley(r.origin, r.velocity, r.clientId, r.damage); return true;
    case 4: em.spawnLunarVolley(r.origin, r.velocity, r.clientId, r.damage); return true;
    // Spawns nothing: damage serves as the switch here, so 1.0 freezes and 0.5 unfreezes.
    case kFreezeRockets: em.setUltraRocketsFrozen(r.damage > 0.5f); return true;
    default:
        return isUltraProjectileVariant(r.kind) &&
               em.spawnUltraProjectile(r.kind, r.origin, r.velocity, r.damage, r.clientId);
    }
}

bool answerCageCapture(EntityManager& em, const net::EntityRequest& r, const glm::vec3& sender, CagedAnimalData& out)
{
    Entity* e = reachable(em, r.mobNetId, sender, kAnimalReach);
    if (e == nullptr || !isCageableAnimal(e->type))
        return false;
    return em.captureAnimal(em.indexOfNetId(r.mobNetId), out);
}

bool cagedRecordValid(const CagedAnimalData& a)
{
    // The range is tested on the raw number before it is cast to an EntityType.
    if (a.type >= kEntityKindCount || !isCageableAnimal(static_cast<EntityType>(a.type)))
        return false;
    // Zero health is refused, while negative ages are valid down to and including -3600.
    if (!std::isfinite(a.health) || a.health <= 0.0f || !std::isfinite(a.age) || a.age < kYoungest || a.age > kOldest)
        return false;
    const AnimalTraits& t = a.traits;
    return traitInRange(t.meatYield) && traitInRange(t.moveSpeed) && traitInRange(t.bodySize) &&
           traitInRange(t.agingSpeed) && traitInRange(t.ephedrineYield) && traitInRange(t.manureRate);
}

bool answerCageRelease(Dimension& d, const net::InCageRelease& r, const glm::vec3& sender)
{
    // The record is checked before its size is computed below, and the position before it is
    // converted to integers, which is undefined for NaN.
    if (!d.entities || !cagedRecordValid(r.animal) || !finiteVec(r.pos) || !finiteVec(sender) ||
        glm::distance(sender, r.pos) > kReleaseReach)
        return false;
    // Flooring comes first so negative positions land in the right chunk: -0.5 becomes -1 and then
    // chunk -1, where a bare cast would give 0 and chunk 0.
    const auto chunk = d.world.getChunk(ChunkPos{static_cast<int32_t>(std::floor(r.pos.x)) >> 4,
                                                 static_cast<int32_t>(std::floor(r.pos.z)) >> 4});
    if (!chunk || chunk->state() < Chunk::State::Generated)
        return false;
    const glm::vec3 size = EntityManager::cagedAnimalSize(r.animal);
    if (Physics::boxCollides(Physics::MoveContext(d.world), AABB::fromFeet(r.pos, size)))
        return false;
    return d.entities->releaseAnimal(r.animal, r.pos) != nullptr;
}

uint8_t answerAnimalFeed(EntityManager& em, const net::EntityRequest& r, const glm::vec3& sender, std::mt19937& rng)
{
    Entity* e = reachable(em, r.mobNetId, sender, kAnimalReach);
    if (e == nullptr)
        return 0;
    if (r.item == items::AnimalFeed && isCageableAnimal(e->type))
        return static_cast<uint8_t>(em.feedAnimal(em.indexOfNetId(r.mobNetId)));
    // An even draw: 0 answers 4 and 1 answers 5.
    if (r.item == items::Berry && e->type == EntityType::Kith73)
        return std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? 4 : 5;
    return 0;
}

bool phoneAnswerAllowed(EntityManager& em, const net::InPhoneAnswer& r, const glm::vec3& sender)
{
    const Entity* e = reachable(em, r.phoneNetId, sender, kAnimalReach);
    return e != nullptr && e->type == EntityType::RetroPhone;
}

} // namespace tevak2
