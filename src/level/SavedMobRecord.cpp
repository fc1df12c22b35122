/*
 * Copies a live mob into a flat level record and puts such a record back onto an entity that
 * already exists. Both directions share one bit layout for flags and familyGeneration, so a
 * changed bit has to change on both sides. Lineage, traits and age go back through the
 * EntityManager, the rest by plain assignment. Empty stacks are dropped on saving and again on
 * restoring.
 */
#include "level/SavedMobRecord.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"

#include <algorithm>

namespace tevak2 {

LevelData::SavedMob savedMobRecord(const Entity& e, int dim)
{
    LevelData::SavedMob m;
    m.dim = dim;
    m.type = static_cast<uint8_t>(e.type);
    m.flags = static_cast<uint8_t>((e.tamed ? 1 : 0) | (e.angry ? 2 : 0) | (e.shielded ? 4 : 0) |
                                   (e.summonedMinions ? 8 : 0) | (e.vehicleNetId != 0 ? 16 : 0) |
                                   (e.specialUsed ? 32 : 0) | (e.stickyTosko ? 64 : 0) | (e.grandparent ? 128 : 0));
    m.variant = e.variant;
    m.cosmeticColor = e.cosmeticColor;
    m.leashed = e.leashed && e.ownerPlayer == 0;
    m.x = e.pos.x;
    m.y = e.pos.y;
    m.z = e.pos.z;
    m.yaw = e.yaw;
    m.health = e.health;
    m.age = e.age;
    m.familyId = e.familyId;
    m.parentFamilyA = e.parentFamilyA;
    m.parentFamilyB = e.parentFamilyB;
    // The low four bits hold the generation, capped at 15 so that it cannot run into bit 16, which
    // says only whether steroidStacks was nonzero. Generation 20 with three stacks is stored as 15
    // | 16 = 31 and comes back as generation 15 with one stack.
    m.familyGeneration =
        static_cast<uint8_t>(std::min<uint8_t>(e.familyGeneration, 15) | (e.steroidStacks != 0 ? 16 : 0));
    m.traits = e.traits;
    m.traitOriginDimension = e.traitOriginDimension;
    m.traitOriginBiome = e.traitOriginBiome;
    m.manureTimer = e.manureTimer;
    m.homePos = e.homePos;
    m.homeRadius = e.homeRadius;
    m.equipMain = e.equipMain;
    m.equipArmor = e.equipArmor;
    for (const ItemStack& s : e.inventory)
        if (s.id != ITEM_NONE && s.count > 0)
            m.inventory.push_back(s);
    return m;
}

// Matches raw saved type numbers, so renumbered types would need new ranges here.
bool keepsLeadOnRestore(uint8_t type)
{
    return type <= 3 || (type >= 6 && type <= 9) || type == 13 || (type >= 39 && type <= 73) || type == 76 ||
           type == 77 || type == 97 || type == 99 || type == 113 || (type >= 132 && type <= 135);
}

void restoreSavedMobFields(EntityManager& em, Entity& e, const LevelData::SavedMob& m)
{
    e.tamed = (m.flags & 1) != 0;
    e.angry = (m.flags & 2) != 0;
    e.shielded = (m.flags & 4) != 0;
    e.summonedMinions = (m.flags & 8) != 0;
    e.specialUsed = (m.flags & 32) != 0;
    e.stickyTosko = (m.flags & 64) != 0;
    e.variant = m.variant;
    e.cosmeticColor = m.cosmeticColor;
    e.leashed = m.leashed && keepsLeadOnRestore(m.type);
    e.yaw = m.yaw;
    e.age = m.age;
    em.restoreFamilyLineage(e, m.familyId, m.parentFamilyA, m.parentFamilyB, m.familyGeneration & 15,
                            (m.flags & 128) != 0);
    e.steroidStacks = (m.familyGeneration & 16) != 0 ? 1 : 0;
    em.restoreAnimalTraits(e, m.traits, m.traitOriginDimension, m.traitOriginBiome, m.manureTimer);
    e.homePos = m.homePos;
    e.homeRadius = m.homeRadius;
    e.equipMain = m.equipMain;
    e.equipArmor = m.equipArmor;
    // Cleared first so that stacks the entity already had do not mix with the saved ones.
    e.inventory.clear();
    for (const ItemStack& s : m.inventory)
        if (s.id != ITEM_NONE && s.count > 0)
            e.inventory.push_back(s);
    em.applyPassiveAge(e);
    // Set last, after the age is applied, so the health that stands is the saved one cut to the
    // type's maximum.
    e.health = std::min(mobDef(e.type).maxHealth, m.health);
}

} // namespace tevak2
