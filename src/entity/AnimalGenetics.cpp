/*
 * Derives the heritable traits of farm animals and carries them through feeding, steroids, death
 * drops, saving, caging and release. Traits are bytes read as percentages; a wild animal's come
 * from dimension, biome, species and a seeded roll, a child's from both parents. Family ids come
 * from one shared counter, nextFamilyId, which restoring and releasing push past any id they bring
 * back. Methods that change traits or age on a living animal finish with applyPassiveAge. Species
 * for which hasAnimalGenetics is false are turned away or given a neutral result.
 */
#include "entity/EntityManager.h"

#include "entity/EntityKinds.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"
#include "util/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tevak2 {

using namespace detail;

namespace {

// Trait order: meat, speed, body, aging, ephedrine, manure.
using TraitAdds = std::array<int, 6>;

// Percentage points added to a wild trait's roll, so 24 lifts an average roll of 100 to 124.
// Entries follow the order above, and wildAnimalTraits and traitAt index by the same order; moving
// one column means changing all three. Biomes not named add nothing.
TraitAdds biomeTraitAdds(Biome biome)
{
    switch (biome) {
    case Biome::Plains: return {24, 0, 14, 0, 0, 0};
    case Biome::Forest: return {0, 0, 0, 10, 0, 18};
    case Biome::Desert: return {0, 12, 0, 0, 34, -16};
    case Biome::Mountains: return {0, 26, -10, 0, 0, 0};
    case Biome::Ohio: return {0, 0, 0, 0, 20, 30};
    case Biome::BlankRoom: return {0, -14, -18, 16, 0, 0};
    case Biome::Snowy: return {0, 0, 25, -12, 0, 0};
    case Biome::Jungle: return {-10, 0, 0, 28, 0, 38};
    case Biome::PurpleIce: return {0, 22, 12, 0, 0, 0};
    case Biome::RevavAriWastes: return {0, 20, 0, 0, 28, 0};
    case Biome::SakuraForest: return {0, 0, -8, 24, 0, 10};
    case Biome::Weedlands: return {0, 0, 0, 16, 0, 25};
    case Biome::LavenderCliffs: return {0, 18, -8, 0, 18, 0};
    case Biome::MethaneMarsh: return {0, 0, 0, 0, 24, 44};
    case Biome::CornReef: return {14, 0, 0, 18, 0, 24};
    case Biome::Taiga: return {0, 0, 18, 8, 0, 0};
    case Biome::BirchForest: return {0, 0, 0, 12, 0, 14};
    case Biome::Savanna: return {18, 0, 0, 0, 20, 0};
    case Biome::Swamp: return {0, 0, 0, 10, 0, 26};
    case Biome::Meadow: return {20, 10, 0, 0, 0, 0};
    default: return {0, 0, 0, 0, 0, 0};
    }
}

// Widens the species' signed bytes to int, so that the later sums with biome and roll are done
// without byte overflow.
TraitAdds speciesTraitAdds(EntityType type)
{
    const std::array<int8_t, 6>& lean = mobDef(type).speciesTraits;
    TraitAdds out{};
    std::copy(lean.begin(), lean.end(), out.begin());
    return out;
}

// Maps the loop index to the field, matching the order of TraitAdds. Index 5 and anything outside
// 0..4 land on manureRate, so callers must stay within 0..5.
uint8_t& traitAt(AnimalTraits& t, int i)
{
    switch (i) {
    case 0: return t.meatYield;
    case 1: return t.moveSpeed;
    case 2: return t.bodySize;
    case 3: return t.agingSpeed;
    case 4: return t.ephedrineYield;
    default: return t.manureRate;
    }
}

// The const_cast only lets both overloads share one switch; the value is returned by copy, so t is
// never written.
uint8_t traitAt(const AnimalTraits& t, int i) { return traitAt(const_cast<AnimalTraits&>(t), i); }

bool validIndex(const std::vector<Entity>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

glm::vec3 burstPoint(const Entity& e, float heightFraction)
{
    return e.pos + glm::vec3(0.0f, heightFraction * e.size.y, 0.0f);
}

} // namespace

// 100 is the neutral value: 150 gives 1.5. Below 40 and above 220 the result stays at 0.4 and 2.2,
// whatever the byte holds.
float EntityManager::traitMultiplier(uint8_t value) { return std::clamp(static_cast<float>(value) * 0.01f, 0.4f, 2.2f); }

// The same type, place and seed always give the same traits, because the only randomness is the
// hash of the seed.
AnimalTraits EntityManager::wildAnimalTraits(EntityType type, DimId dim, Biome biome, uint32_t seed)
{
    TraitAdds base = biomeTraitAdds(biome);
    if (dim == DimId::Jade) {
        base[1] += 8;
        base[3] += 12;
    } else if (dim == DimId::Poop) {
        base[5] += 65;
    }
    const TraitAdds species = speciesTraitAdds(canonicalEntityType(type));
    AnimalTraits out;
    for (int i = 0; i < 6; ++i) {
        // Each trait hashes its own variation of the seed, so the six rolls differ. Trait 0 has
        // salt 0 and uses the seed as it is.
        const uint32_t salt = static_cast<uint32_t>(i) * 0x9E3779B9u;
        // The roll spans 75..125. Body size in Plains with a roll of 90 and a species lean of 0
        // gives 14 + 0 + 90 = 104.
        int value = base[static_cast<size_t>(i)] + species[static_cast<size_t>(i)] +
                    static_cast<int>(lowbias32(seed ^ salt) % 51) + 75;
        // Body size has a floor of 40, the point below which traitMultiplier stops shrinking
        // anyway.
        if (i == 2)
            value = std::max(value, 40);
        // Manure adds can pile up: Methane Marsh in the Poop dimension gives 44 + 65, and a roll
        // of 125 makes 234 before the species lean, which is cut to 220.
        if (i == 5)
            value = std::min(value, 220);
        traitAt(out, i) = static_cast<uint8_t>(value & 0xFF);
    }
    return out;
}

// Each trait is decided separately, so a child can take its speed from one parent and its size
// from the other. The result depends only on the parents and the seed.
AnimalTraits EntityManager::inheritAnimalTraits(const AnimalTraits& a, const AnimalTraits& b, uint32_t seed)
{
    AnimalTraits out;
    for (int i = 0; i < 6; ++i) {
        const uint32_t x = seed ^ (static_cast<uint32_t>(i) * 0x85EBCA6Bu);
        const uint32_t v = lowbias32(x);
        const uint32_t r = v % 10;
        const int ai = traitAt(a, i);
        const int bi = traitAt(b, i);
        // Out of ten draws, four take parent a, four take parent b and two take the whole-number
        // average.
        const int base = r <= 3 ? ai : (r <= 7 ? bi : (ai + bi) / 2);
        const int jitter = static_cast<int>((v >> 8) % 17);
        int mutation = 0;
        // Six bits must all be zero, a chance of 1 in 64, and the next bit picks the sign of the
        // mutation.
        if (((v >> 20) & 0x3F) == 0)
            mutation = (v >> 26) & 1 ? 24 : -24;
        // The -8 centres the jitter of 0..16 on zero. Parents of 120 and 90 averaged to 105, with
        // jitter 16 and a mutation of 24, give 105 + 16 + 24 - 8 = 137.
        traitAt(out, i) = static_cast<uint8_t>(std::clamp(base + jitter + mutation - 8, 40, 220));
    }
    return out;
}

uint16_t EntityManager::breedingFood(EntityType type)
{
    return hasAnimalGenetics(type) ? items::AnimalFeed : ITEM_NONE;
}

float EntityManager::ephedraDamage(EntityType type)
{
    return hasAnimalGenetics(type) ? mobDef(type).maxHealth * 0.25f : 0.0f;
}

int EntityManager::ephedrineProduction(const Entity& e)
{
    if (!hasAnimalGenetics(e.type))
        return 0;
    // Raising the yield to 80 first keeps the difference from going negative. 137 / 8192 is close
    // to 1/60, so 80 gives 1, 140 gives 2 and 200 or more gives 3.
    const int yield = std::max<int>(e.traits.ephedrineYield, 80);
    return (yield - 80) * 137 / 8192 + 1;
}

// Turns a fractional yield into a chance of one more piece. Base 2 with meatYield 130 gives 2.6:
// two pieces for certain and a third in about 60 % of draws. Only the low 16 bits of rand count.
int EntityManager::meatDropCount(const Entity& e, int base, uint32_t rand)
{
    if (base <= 0 || !hasAnimalGenetics(e.type))
        return base;
    const float x = traitMultiplier(e.traits.meatYield) * static_cast<float>(base);
    int n = static_cast<int>(std::floor(x));
    // The fraction is cut to a whole draw before it is compared.
    const auto fraction = static_cast<uint32_t>((x - static_cast<float>(n)) * 65535.0f);
    if (fraction > (rand & 0xFFFFu))
        ++n;
    // A poor yield still drops something: base 1 at 0.4 floors to 0 and is raised to 1.
    return std::max(n, 1);
}

void EntityManager::restoreFamilyLineage(Entity& e, uint32_t familyId, uint32_t parentA, uint32_t parentB,
                                         uint8_t generation, bool grandparent)
{
    if (!hasMobFamily(e.type))
        return;
    // Id 0 means no family yet, so the animal founds one.
    if (familyId == 0)
        familyId = nextFamilyId++;
    e.familyId = familyId;
    e.parentFamilyA = parentA;
    e.parentFamilyB = parentB;
    e.familyGeneration = generation;
    e.grandparent = grandparent;
    // Keeps the counter above restored ids. After an id of 41 it is at least 42, so a new family
    // can't share it.
    nextFamilyId = std::max(nextFamilyId, familyId + 1);
}

void EntityManager::restoreAnimalTraits(Entity& e, const AnimalTraits& traits, uint8_t originDimension,
                                        uint8_t originBiome, float manureTimer)
{
    if (!hasAnimalGenetics(e.type))
        return;
    e.traits = traits;
    e.traitOriginDimension = originDimension;
    e.traitOriginBiome = originBiome;
    // A timer that is not positive counts as unset and gets a fresh random one.
    e.manureTimer = manureTimer > 0.0f ? manureTimer : 150.0f + 180.0f * uniform();
    applyPassiveAge(e);
}

void EntityManager::promoteParentsToGrandparents(const Entity& child)
{
    if (!hasMobFamily(child.type))
        return;
    for (const uint32_t parent : {child.parentFamilyA, child.parentFamilyB}) {
        if (parent == 0)
            continue;
        // Both lists are searched, so a parent still in pending_ is promoted too.
        for (std::vector<Entity>* list : {&entities_, &pending_}) {
            for (Entity& e : *list) {
                if (e.alive && e.type == child.type && e.familyId == parent)
                    e.grandparent = true;
            }
        }
    }
}

AnimalFeedOutcome EntityManager::feedAnimal(int index)
{
    if (!validIndex(entities_, index))
        return AnimalFeedOutcome::None;
    Entity& e = entities_[static_cast<size_t>(index)];
    if (!e.alive || !isPassive(e.type) || !hasAnimalGenetics(e.type))
        return AnimalFeedOutcome::None;
    const glm::vec3 point = burstPoint(e, 0.7f);
    if (e.age < 0.0f) {
        // Age is negative until adulthood. One feed removes a tenth of what is left, so -100
        // becomes -90 and feeding shortens the wait by less each time.
        e.age = std::min(e.age * 0.9f, 0.0f);
        applyPassiveAge(e);
        if (onAffectionParticles)
            onAffectionParticles(point, 4);
        return AnimalFeedOutcome::BabyGrew;
    }
    // Feeding again does not renew inLove: the animal stays Busy until the value has run out.
    if (e.steroidStacks != 0 || e.breedCooldown > 0.0f || e.inLove > 0.0f)
        return AnimalFeedOutcome::Busy;
    e.inLove = 30.0f;
    if (onAffectionParticles)
        onAffectionParticles(point, 6);
    return AnimalFeedOutcome::AdultReady;
}

bool EntityManager::applySteroid(int index)
{
    if (!validIndex(entities_, index))
        return false;
    Entity& e = entities_[static_cast<size_t>(index)];
    if (!e.alive || !hasAnimalGenetics(e.type))
        return false;
    // Adds 25 but stops at 220: 100 becomes 125, while 195 and above all become 220.
    for (uint8_t* t : {&e.traits.meatYield, &e.traits.moveSpeed, &e.traits.bodySize})
        *t = static_cast<uint8_t>(std::min<int>(*t, 195) + 25);
    e.steroidStacks = 1;
    e.inLove = 0.0f;
    // The larger value wins, so a longer cooldown already running is not shortened.
    e.breedCooldown = std::max(e.breedCooldown, 300.0f);
    applyPassiveAge(e);
    if (onAffectionParticles)
        onAffectionParticles(burstPoint(e, 0.75f), 5);
    return true;
}

bool EntityManager::captureAnimal(int index, CagedAnimalData& out)
{
    if (!validIndex(entities_, index))
        return false;
    Entity& e = entities_[static_cast<size_t>(index)];
    if (!e.alive || !hasAnimalGenetics(e.type) || e.ridden || e.vehicleNetId != 0)
        return false;
    out.type = static_cast<uint8_t>(canonicalEntityType(e.type));
    // Bit 1 is tamed, 2 grandparent, 4 steroids; a tamed animal on steroids stores 5.
    // releaseAnimal reads the same bits.
    out.flags = static_cast<uint8_t>((e.tamed ? 1 : 0) | (e.grandparent ? 2 : 0) | (e.steroidStacks != 0 ? 4 : 0));
    out.variant = e.variant;
    out.familyGeneration = e.familyGeneration;
    out.traitOriginDimension = e.traitOriginDimension;
    out.traitOriginBiome = e.traitOriginBiome;
    out.health = e.health;
    out.age = e.age;
    out.familyId = e.familyId;
    out.parentFamilyA = e.parentFamilyA;
    out.parentFamilyB = e.parentFamilyB;
    out.traits = e.traits;
    // The record is complete by now, so the animal passes from the world to the cage and does not
    // exist in both.
    e.alive = false;
    e.leashed = false;
    return true;
}

glm::vec3 EntityManager::cagedAnimalSize(const CagedAnimalData& data)
{
    const std::optional<EntityType> kind = entityTypeFromNumber(data.type);
    if (!kind)
        return glm::vec3(0.0f);
    // A baby with bodySize 150 measures 1.5 x 0.5 = 0.75 of its species' size.
    glm::vec3 size = mobDef(*kind).size * traitMultiplier(data.traits.bodySize);
    if (data.age < 0.0f)
        size *= 0.5f;
    return size;
}

// Rebuilds the animal as a new entity and returns null for an unknown type or one without
// genetics. The entity belongs to the manager, not the caller.
Entity* EntityManager::releaseAnimal(const CagedAnimalData& data, const glm::vec3& pos)
{
    const std::optional<EntityType> kind = entityTypeFromNumber(data.type);
    if (!kind || !hasAnimalGenetics(*kind))
        return nullptr;
    Entity& e = spawn(*kind, pos);
    e.variant = data.variant;
    e.tamed = (data.flags & 1) != 0;
    e.grandparent = (data.flags & 2) != 0;
    // Any bit from 4 upwards counts as steroids, though captureAnimal sets only the 4.
    e.steroidStacks = (data.flags & 0xFC) != 0 ? 1 : 0;
    e.age = data.age;
    e.traits = data.traits;
    e.traitOriginDimension = data.traitOriginDimension;
    e.traitOriginBiome = data.traitOriginBiome;
    e.manureTimer = 120.0f + 180.0f * uniform();
    e.familyId = data.familyId != 0 ? data.familyId : nextFamilyId++;
    e.parentFamilyA = data.parentFamilyA;
    e.parentFamilyB = data.parentFamilyB;
    e.familyGeneration = data.familyGeneration;
    nextFamilyId = std::max(nextFamilyId, e.familyId + 1);
    // NaN from a damaged record clamps to the floor rather than passing through.
    const float health = std::isnan(data.health) ? 0.5f : data.health;
    // The floor of 0.5 means a record with zero health still comes out with some.
    e.health = std::clamp(health, 0.5f, mobDef(e.type).maxHealth);
    e.yaw = 180.0f;
    applyPassiveAge(e);
    return &e;
}

} // namespace tevak2
