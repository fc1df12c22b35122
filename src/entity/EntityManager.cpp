/*
 * Creates, stores and looks up the entities of one dimension. makeMob builds a record from its
 * kind's definition, and spawn, queue and the drop functions put such records into the live list
 * or the pending list, which flushPending later empties into the live one. Random values come from
 * one shared stream, so adding, removing or reordering a draw changes the results that follow.
 * References into either list last only until that list grows, and a netId is the lasting handle.
 */
#include "entity/EntityManager.h"

#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "util/Log.h"
#include "world/DimId.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using namespace detail;

EntityManager::EntityManager(World& world, uint32_t seed, DimId dim)
    : rngState(seed), world_(world), dim_(dim), seed_(seed)
{
}

EntityManager::~EntityManager()
{
    // Soft balls' lattices outlive no manager: the list first, then the pending ones.
    if (!softBalls.release)
        return;
    for (const std::vector<Entity>* list : {&entities_, &pending_})
        for (const Entity& e : *list)
            if (canonicalEntityType(e.type) == EntityType::SoftbodyBall)
                softBalls.release(e.netId);
}

// The scale is reset before the genome is looked at, so a null generator, another dimension or an
// absent genome leaves it at 1. A genome gravity of 15 gives 15 / 30 = 0.5.
float EntityManager::setWorldGen(const WorldGen* gen)
{
    gen_ = gen;
    gravityScale_ = 1.0f;
    if (gen != nullptr && dim_ == DimId::JorvPocket) {
        if (std::shared_ptr<const JorvGenome> genome = gen->jorvGenome())
            gravityScale_ = genome->env.gravity / 30.0f;
    }
    return gravityScale_;
}

float EntityManager::fallFactor() const
{
    switch (dim_) {
    case DimId::Second:
        return gravityScale_ * 0.5f;
    case DimId::RevavAri:
        return gravityScale_ * 1.4f;
    default:
        return gravityScale_;
    }
}

uint32_t EntityManager::rng()
{
    rngState = xorshift32(rngState);
    return rngState;
}

float EntityManager::uniform() { return unitOf(rng()); }

Entity EntityManager::makeMob(EntityType type, const glm::vec3& pos)
{
    const EntityType t = canonicalEntityType(type);
    const MobDef& def = mobDef(t);
    Entity e;
    e.type = t;
    e.pos = pos;
    e.size = def.size;
    e.health = def.maxHealth;
    e.shootCd = initialProjectileCooldown(t);

    if (isFencedLivestock(t))
        e.breedCooldown = 3.0f * uniform();
    else if (isPassive(t))
        e.breedCooldown = 25.0f + 35.0f * uniform();

    e.focusPos = pos;
    e.homePos = pos;

    const int fx = floorInt(pos.x);
    const int fz = floorInt(pos.z);
    // The phases come from a hash of kind and block column, not from the stream: they cost no
    // draw, and two mobs of one kind made in the same column start in step, whatever their height.
    const uint32_t h = (static_cast<uint32_t>(fx) * 73856093u) ^ (static_cast<uint32_t>(t) * 83492791u) ^
                       (static_cast<uint32_t>(fz) * 19349663u);
    e.animPhase = unitOf(h) * 6.0f;
    e.idlePhase = unitOf(h >> 7) * 2.0f;

    // The id is used up even when the caller never stores the record, so family ids may have gaps.
    if (hasMobFamily(t))
        e.familyId = nextFamilyId++;

    if (hasAnimalGenetics(t)) {
        const Biome biome = gen_ != nullptr ? gen_->biomeAt(fx, fz) : Biome::Plains;
        // This step is not yet written back. The stream moves on when rngState is set from the
        // seed below, so genetics advance it by two steps, the second of which also sets the
        // manure timer.
        const uint32_t seed = xorshift32(rngState);
        e.traits = wildAnimalTraits(t, dim_, biome, seed);
        e.traitOriginDimension = static_cast<uint8_t>(dim_);
        e.traitOriginBiome = static_cast<uint8_t>(biome);
        rngState = xorshift32(seed);
        e.manureTimer = 150.0f + 180.0f * unitOf(rngState);
        applyPassiveAge(e);
    }

    // The family's own touches come last, so that their draws follow the traits'.
    if (def.setup != nullptr)
        def.setup(e, *this);
    return e;
}

// While the update walks entities_, an append could reallocate it under the walk, so new records
// go to pending_ instead.
Entity& EntityManager::store(Entity&& e)
{
    std::vector<Entity>& list = updating_ ? pending_ : entities_;
    list.push_back(std::move(e));
    return list.back();
}

// A refused kind still takes a netId and a place in the list, so the caller gets a usable
// reference and must check alive.
Entity& EntityManager::spawn(EntityType type, const glm::vec3& pos)
{
    Entity& e = store(makeMob(type, pos));
    e.netId = nextNetId++;
    if (e.type == EntityType::Villager || (type == EntityType::HomeroomRaider && dim_ == DimId::Poop))
        e.alive = false;
    // A kind number from damaged data is refused: the record is born dead.
    if (!entityTypeFromNumber(static_cast<int>(type))) {
        logWarn("entity: refused unknown kind %d", static_cast<int>(type));
        e.alive = false;
    }
    if (e.type == EntityType::Tevak8dos) {
        e.angry = false;
        e.alert = 0.0f;
    }
    return e;
}

// The netId is left as it came; a record holding 0 gets its number in flushPending.
Entity& EntityManager::queue(Entity&& e)
{
    pending_.push_back(std::move(e));
    return pending_.back();
}

// Takes two draws, x before z, each shifting the point by at most 0.175 blocks.
glm::vec3 EntityManager::birthPoint(const Entity& parentA, const Entity& parentB)
{
    glm::vec3 birth = (parentA.pos + parentB.pos) * 0.5f;
    birth.x += (uniform() - 0.5f) * 0.35f;
    birth.z += (uniform() - 0.5f) * 0.35f;
    birth.y += 0.1f;
    return birth;
}

// Starts from a full makeMob record, whose wild traits and timers are then overwritten. With a
// parent missing, the wild traits stay and no lineage is set.
Entity EntityManager::makeBaby(EntityType type, const glm::vec3& pos, const Entity* parentA, const Entity* parentB)
{
    Entity e = makeMob(type, pos);
    e.age = -150.0f;
    e.breedCooldown = 180.0f;
    const bool bothParents = parentA != nullptr && parentB != nullptr;
    if (bothParents && hasMobFamily(e.type)) {
        e.parentFamilyA = parentA->familyId;
        e.parentFamilyB = parentB->familyId;
        const int older = std::max<int>(parentA->familyGeneration, parentB->familyGeneration);
        // Held at 255 because the field is one byte: a parent of generation 255 would otherwise
        // have a child of generation 0.
        e.familyGeneration = static_cast<uint8_t>(std::min(older + 1, 255));
    }
    if (bothParents && hasAnimalGenetics(e.type)) {
        const uint32_t seed = rng();
        e.traits = inheritAnimalTraits(parentA->traits, parentB->traits, seed);
        e.traitOriginDimension = static_cast<uint8_t>(dim_);
        e.traitOriginBiome = 254;
        e.manureTimer = 180.0f + 180.0f * uniform();
    }
    // makeMob sized the body before the negative age and the inherited traits were set, so the box
    // has to be worked out again.
    applyPassiveAge(e);
    return e;
}

// A variant below 1 counts as 1. Variant 1 gives an edge of 0.7 and a third of the kind's health;
// variant 3 gives 1.3 and full health.
void EntityManager::applySlimeSize(Entity& e) const
{
    const float s = static_cast<float>(std::max<int>(e.variant, 1));
    const float edge = 0.4f + 0.3f * s;
    e.size = glm::vec3(edge);
    e.health = mobDef(EntityType::Slime).maxHealth * s / 3.0f;
}

// The size is computed from the kind's box, not the current one, so repeated calls do not
// compound.
void EntityManager::applyPassiveAge(Entity& e) const
{
    if (!isPassive(e.type) && canonicalEntityType(e.type) != EntityType::Buffalo)
        return;
    const MobDef& def = mobDef(e.type);
    float scale = hasAnimalGenetics(e.type) ? traitMultiplier(e.traits.bodySize) : 1.0f;
    if (e.age < 0.0f)
        scale *= 0.55f;
    e.size = def.size * scale;
    e.health = std::min(e.health, def.maxHealth);
}

// Pending records are not searched, so a mob spawned during the update has no index until the
// flush.
int EntityManager::indexOfNetId(uint32_t netId) const
{
    if (netId == 0)
        return -1;
    for (size_t i = 0; i < entities_.size(); ++i) {
        if (entities_[i].alive && entities_[i].netId == netId)
            return static_cast<int>(i);
    }
    return -1;
}

Entity* EntityManager::entityByNetId(uint32_t netId)
{
    if (netId == 0)
        return nullptr;
    for (std::vector<Entity>* list : {&entities_, &pending_}) {
        for (Entity& e : *list) {
            if (e.netId == netId)
                return &e;
        }
    }
    return nullptr;
}

// Live records are only marked dead, which keeps indices into the list valid, while pending ones
// are erased at once, which invalidates references into that list. The bounds are inclusive.
void EntityManager::despawnInHorizontalBounds(float minX, float maxX, float minZ, float maxZ)
{
    auto inside = [&](const Entity& e) {
        return e.pos.x >= minX && e.pos.x <= maxX && e.pos.z >= minZ && e.pos.z <= maxZ;
    };
    for (Entity& e : entities_) {
        if (inside(e))
            e.alive = false;
    }
    std::erase_if(pending_, inside);
}

std::vector<EntityManager::CreditedLoot> EntityManager::drainCreditedLoot()
{
    std::vector<CreditedLoot> out;
    out.swap(creditedLoot_);
    return out;
}

std::vector<EntityManager::RemotePickup> EntityManager::drainRemotePickups()
{
    std::vector<RemotePickup> out;
    out.swap(remotePickups_);
    return out;
}

// Keeps the pending order. References into both lists are invalid afterwards.
void EntityManager::flushPending()
{
    for (Entity& e : pending_) {
        if (e.netId == 0)
            e.netId = nextNetId++;
        entities_.push_back(std::move(e));
    }
    pending_.clear();
}

void EntityManager::spawnDrop(const glm::vec3& pos, uint16_t item, int count)
{
    spawnDrop(pos, item, count, glm::vec3(0.0f));
}

void EntityManager::spawnDrop(const glm::vec3& pos, uint16_t item, int count, const glm::vec3& vel)
{
    Entity e = makeMob(EntityType::DroppedItem, pos);
    e.itemId = item;
    e.itemCount = count;
    e.item = ItemStack(item, count);
    e.pickupDelay = glm::length(vel) > 0.1f ? 0.75f : 0.5f;
    // Two named draws fix their order; inside the vector's argument list the compiler could
    // evaluate them either way round.
    const float u1 = uniform();
    const float u2 = uniform();
    e.vel = vel + glm::vec3((u1 - 0.5f) * 1.5f, 2.0f, (u2 - 0.5f) * 1.5f);
    pending_.push_back(std::move(e));
}

void EntityManager::spawnDrop(const glm::vec3& pos, const ItemStack& stack, const glm::vec3& vel)
{
    if (stack.count <= 0 || stack.id == ITEM_NONE)
        return;
    spawnDrop(pos, stack.id, stack.count, vel);
    // The call above appended its record last, so back() is that drop. The whole stack replaces
    // the plain id and count version, keeping whatever else it carries.
    pending_.back().item = stack;
}

bool EntityManager::canStepJump(EntityType type)
{
    return type != EntityType::WeedCar && type != EntityType::DungeonSkitter;
}

bool EntityManager::canExistInDimension(EntityType type, DimId dim)
{
    if (type == EntityType::Villager)
        return false;
    return !(type == EntityType::HomeroomRaider && dim == DimId::Poop);
}

float EntityManager::initialProjectileCooldown(EntityType type) { return mobDef(type).firstShotCd; }

float toolTierSpeed(uint8_t tier) { return toolTierDefaultSpeed(tier); }

} // namespace tevak2
