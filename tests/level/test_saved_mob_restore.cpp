// A saved mob comes back as it was: each flag bit sets its own member and no
// other, and a mob saved on a lead comes back on it only when it is a kind a
// lead can hold, so an old save cannot tie up a mob the player could not attach.

#include "support/EntityTestWorld.h"

#include "block/EntityType.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "level/SavedMobRecord.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <set>

using namespace tevak2;

TEST(SavedMobLead, OnlyTheLeashableKindsComeBackOnTheirLead)
{
    using K = EntityType;
    std::set<int> leashable;
    for (K k : {K::Cow, K::Pig, K::Sheep, K::Chicken, K::ToskoCube, K::Gubby, K::ArcticFox, K::Kith09, K::Walrus,
                K::Therian, K::Wolfinia, K::Rabbit, K::Dungworm, K::Donkey, K::Feep, K::Fig, K::Fow, K::Fowl})
        leashable.insert(static_cast<int>(k));
    for (int t = static_cast<int>(K::Kith39); t <= static_cast<int>(K::Kith73); ++t)
        leashable.insert(t);
    for (int t = 0; t <= 255; ++t) {
        const bool expected = leashable.count(t) != 0;
        EXPECT_EQ(keepsLeadOnRestore(static_cast<uint8_t>(t)), expected) << "type " << t;
        // The retired kind reads the tosko cube's row.
        if (t < static_cast<int>(K::COUNT) && t != static_cast<int>(K::LegacyOhioMob)) {
            EXPECT_EQ(isLeashableAnimal(static_cast<EntityType>(t)), expected) << "type " << t;
        }
    }
}

TEST(SavedMobLead, ARestoredMobIsOnALeadOnlyWhenSavedOnOneAndLeashable)
{
    testsupport::initBlockTables();
    struct Case {
        EntityType type;
        bool savedLeashed, comesBackLeashed;
    };
    const Case cases[] = {
        {EntityType::Cow, true, true},
        {EntityType::Cow, false, false},
        {EntityType::Zombie, true, false},
        {EntityType::Zombie, false, false},
    };
    for (const Case& c : cases) {
        World world;
        EntityManager em{world, 5u, DimId::Overworld};
        Entity& e = em.spawn(c.type, {0.5f, 70.0f, 0.5f});
        LevelData::SavedMob m;
        m.type = static_cast<uint8_t>(c.type);
        m.leashed = c.savedLeashed;
        m.health = 5.0f;
        restoreSavedMobFields(em, e, m);
        EXPECT_EQ(bool(e.leashed), c.comesBackLeashed) << int(m.type) << " saved leashed " << c.savedLeashed;
    }
}

TEST(SavedMobFlags, EachFlagBitSavesAndRestoresItsOwnMember)
{
    testsupport::initBlockTables();
    struct Bit {
        uint8_t mask;
        bool Entity::*member;
    };
    const Bit bits[] = {{1, &Entity::tamed},           {2, &Entity::angry},         {4, &Entity::shielded},
                        {8, &Entity::summonedMinions}, {32, &Entity::specialUsed}, {64, &Entity::stickyTosko}};
    for (const Bit& b : bits) {
        World world;
        EntityManager em{world, 5u, DimId::Overworld};
        Entity& saved = em.spawn(EntityType::Cow, {0.5f, 70.0f, 0.5f});
        saved.*b.member = true;
        const LevelData::SavedMob m = savedMobRecord(saved, 0);
        EXPECT_EQ(m.flags, b.mask);
        Entity& back = em.spawn(EntityType::Cow, {2.5f, 70.0f, 0.5f});
        restoreSavedMobFields(em, back, m);
        for (const Bit& other : bits)
            EXPECT_EQ(back.*other.member, other.mask == b.mask) << int(b.mask) << " sets " << int(other.mask);
    }
}
