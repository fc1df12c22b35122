// Animal genetics, breeding, feeding, steroids and cages.

#include "support/EntityTestWorld.h"

#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace tevak2 {
namespace {

using Six = std::array<int, 6>;

// Fixes the trait order that the expected rows rely on: meat, speed, body size, ageing, ephedrine,
// manure. It must match traitsOf exactly, or values would land on the wrong trait. Widening to int
// also makes a failed comparison print numbers, since gtest shows uint8_t values as characters.
Six six(const AnimalTraits& t)
{
    return {t.meatYield, t.moveSpeed, t.bodySize, t.agingSpeed, t.ephedrineYield, t.manureRate};
}

// Inverse of six. The casts keep only the low eight bits, so inputs have to stay within 0 to 255;
// 256 would silently become 0.
AnimalTraits traitsOf(const Six& v)
{
    AnimalTraits t;
    t.meatYield = static_cast<uint8_t>(v[0]);
    t.moveSpeed = static_cast<uint8_t>(v[1]);
    t.bodySize = static_cast<uint8_t>(v[2]);
    t.agingSpeed = static_cast<uint8_t>(v[3]);
    t.ephedrineYield = static_cast<uint8_t>(v[4]);
    t.manureRate = static_cast<uint8_t>(v[5]);
    return t;
}

TEST(AnimalGenetics, WildTraitsFollowSpeciesBiomeAndDimension)
{
    struct Case {
        EntityType type;
        DimId dim;
        Biome biome;
        Six want;
    };
    // Rows are chosen to be compared with the first one. Moving the cow to Jade changes only
    // moveSpeed (77 to 85) and agingSpeed (110 to 122), and moving it to Poop changes only
    // manureRate (92 to 157). The numbers are exact, so any change to the trait formula or to how
    // it uses the last argument shows up here.
    const Case cases[] = {
        {EntityType::Cow, DimId::Overworld, Biome::Plains, {134, 77, 124, 110, 87, 92}},
        {EntityType::Cow, DimId::Overworld, Biome::Desert, {110, 89, 110, 110, 121, 76}},
        {EntityType::Cow, DimId::Overworld, Biome::Jungle, {100, 77, 110, 138, 87, 130}},
        {EntityType::Cow, DimId::Jade, Biome::Plains, {134, 85, 124, 122, 87, 92}},
        {EntityType::Cow, DimId::Poop, Biome::Plains, {134, 77, 124, 110, 87, 157}},
        {EntityType::Rabbit, DimId::Overworld, Biome::Plains, {122, 107, 94, 128, 87, 92}},
        {EntityType::Donkey, DimId::Overworld, Biome::Plains, {130, 95, 128, 110, 87, 92}},
        {EntityType::Chicken, DimId::Overworld, Biome::Plains, {122, 87, 96, 130, 87, 92}},
    };
    // The last argument stays at 77 throughout, so differences between rows come from species,
    // dimension and biome alone.
    for (const Case& c : cases)
        EXPECT_EQ(six(EntityManager::wildAnimalTraits(c.type, c.dim, c.biome, 77)), c.want)
            << static_cast<int>(c.type) << " biome " << static_cast<int>(c.biome);
}

// Each child trait comes from one parent or their mean, with a jitter of
// -8..+8 and, rarely, a further 24 either way; the same seed gives the same child.
TEST(AnimalGenetics, InheritedTraitsStayNearTheirSourcesAndRepeatForASeed)
{
    // Far enough apart that the three sources' +-8 bands never meet.
    const Six a = {80, 80, 80, 80, 80, 80};
    // With 80 and 200 the mean is 140, giving plain bands of 72-88, 132-148 and 192-208. Mutated
    // values reach at most 32 from a source, so they never enter another source's plain band
    // either: 80 + 32 = 112 stays below 132.
    const Six b = {200, 200, 200, 200, 200, 200};
    int fromA = 0;
    int fromB = 0;
    int mean = 0;
    int mutated = 0;
    const int seeds = 4000;
    for (uint32_t seed = 0; seed < static_cast<uint32_t>(seeds); ++seed) {
        // The multiplication wraps modulo 2^32. As the multiplier is odd, different loop values
        // still give different seeds, only spread widely instead of running in sequence.
        const Six child = six(EntityManager::inheritAnimalTraits(traitsOf(a), traitsOf(b), seed * 2654435761u));
        EXPECT_EQ(child, six(EntityManager::inheritAnimalTraits(traitsOf(a), traitsOf(b), seed * 2654435761u)));
        for (size_t i = 0; i < 6; ++i) {
            const int v = child[i];
            // The lower limit is out of reach here (80 - 32 = 48), but the upper one is not: 200 +
            // 8 + 24 = 232 has to be clamped to 220. The clamped value is 20 from its source, so
            // it still counts as a mutation below.
            ASSERT_GE(v, 40);
            ASSERT_LE(v, 220);
            bool matched = false;
            for (const int base : {a[i], b[i], (a[i] + b[i]) / 2}) {
                const int off = v - base;
                if (off >= -8 && off <= 8) {
                    matched = true;
                    // The three bases differ, so exactly one of these comparisons adds 1.
                    fromA += base == a[i];
                    fromB += base == b[i];
                    mean += base == (a[i] + b[i]) / 2;
                    break;
                }
                // Jitter of up to 8 combined with a shift of 24 leaves an offset of 16 to 32.
                // Values from 108 to 112 fit both 80 and 140, and the break keeps them from being
                // counted twice.
                if ((off >= 16 && off <= 32) || (off >= -32 && off <= -16)) {
                    matched = true;
                    ++mutated;
                    break;
                }
            }
            ASSERT_TRUE(matched) << "trait " << i << " value " << v;
        }
    }
    const int total = seeds * 6;
    // Four in ten from each parent, two in ten from the mean, one in 64 mutated.
    EXPECT_NEAR(fromA / double(total), 0.4, 0.03);
    // Mutated traits are left out of the source counts, so the true share is nearer 0.4 x 63/64 =
    // 0.394, well inside the tolerance.
    EXPECT_NEAR(fromB / double(total), 0.4, 0.03);
    EXPECT_NEAR(mean / double(total), 0.2, 0.03);
    // Of 24000 traits about 375 should mutate, and the tolerance allows 144 either way.
    EXPECT_NEAR(mutated / double(total), 1.0 / 64, 0.006);
}

TEST(AnimalGenetics, TraitArithmetic)
{
    // The multiplier is the trait divided by 100, held between 0.4 and 2.2, so 10 and 250 land on
    // the limits.
    EXPECT_EQ(EntityManager::traitMultiplier(10), 0.4f);
    EXPECT_EQ(EntityManager::traitMultiplier(250), 2.2f);
    EXPECT_FLOAT_EQ(EntityManager::traitMultiplier(150), 1.5f);

    Entity cow;
    cow.type = EntityType::Cow;
    struct Yield {
        int trait;
        int units;
    };
    // The pairs 139/140 and 199/200 sit on either side of the steps where the yield goes up by
    // one.
    for (const Yield y : {Yield{60, 1}, {139, 1}, {140, 2}, {199, 2}, {200, 3}, {255, 3}}) {
        cow.traits.ephedrineYield = static_cast<uint8_t>(y.trait);
        EXPECT_EQ(EntityManager::ephedrineProduction(cow), y.units) << y.trait;
    }
    // One piece at 0.4 leaves no whole piece, and the highest draw grants no extra, so the result
    // of 1 comes from the minimum.
    cow.traits.meatYield = 40;
    EXPECT_EQ(EntityManager::meatDropCount(cow, 1, 0xFFFF), 1);
    cow.traits.meatYield = 150;
    EXPECT_EQ(EntityManager::meatDropCount(cow, 3, 0), 5) << "4.5 rounds up against a low draw";
    EXPECT_EQ(EntityManager::meatDropCount(cow, 3, 0xFFFF), 4);
    // The extra piece comes when fraction x 65535, cut to a whole number, exceeds the
    // draw's low 16 bits; 1.5 pieces cut 32767.5 to 32767, so a draw of 32767 misses it.
    struct Draw {
        uint32_t rand;
        int pieces;
    };
    // The last two draws have high bits set to show that they are ignored: 0x10000 + 32766 acts as
    // 32766 and 0xFFFF8000 as 32768.
    for (const Draw d : {Draw{32766, 2}, {32767, 1}, {32768, 1}, {0x10000u + 32766, 2}, {0xFFFF8000u, 1}}) {
        EXPECT_EQ(EntityManager::meatDropCount(cow, 1, d.rand), d.pieces) << d.rand;
    }
    Entity zombie;
    zombie.type = EntityType::Zombie;
    // A trait of 200 would double the meat of livestock; the zombie still drops its base count of
    // 3.
    zombie.traits.meatYield = 200;
    EXPECT_EQ(EntityManager::meatDropCount(zombie, 3, 0), 3);
    EXPECT_EQ(EntityManager::ephedrineProduction(zombie), 0);
    EXPECT_EQ(EntityManager::ephedraDamage(EntityType::ArcticFox), mobDef(EntityType::ArcticFox).maxHealth * 0.25f);
    EXPECT_EQ(EntityManager::ephedraDamage(EntityType::Zombie), 0.0f);
}

// gtest builds a new fixture for each test, so no test sees a World changed by another.
class BreedingTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::initBlockTables(); }

    World world;
};

TEST_F(BreedingTest, BabiesTakeLineageAndTraitsAndRepeatForASeed)
{
    // Each call builds its own manager, so equal seeds replay the same spawns and draws from the
    // start.
    auto breed = [&](uint32_t seed) {
        EntityManager mgr(world, seed, DimId::Overworld);
        Entity& a = mgr.spawn(EntityType::Sheep, {0.5f, 70.0f, 0.5f});
        a.familyGeneration = 3;
        // Copied before the second spawn, which may grow the entity list and leave the reference a
        // dangling.
        const Entity mother = a;
        Entity& b = mgr.spawn(EntityType::Sheep, {2.5f, 70.0f, 0.5f});
        b.familyGeneration = 7;
        const Entity father = b;
        Entity baby = mgr.makeBaby(EntityType::Sheep, {1.5f, 70.0f, 0.5f}, &mother, &father);
        EXPECT_EQ(baby.age, -150.0f);
        EXPECT_EQ(baby.breedCooldown, 180.0f);
        // One more than the older parent's generation: max(3, 7) + 1.
        EXPECT_EQ(baby.familyGeneration, 8);
        EXPECT_EQ(baby.parentFamilyA, mother.familyId);
        EXPECT_EQ(baby.parentFamilyB, father.familyId);
        EXPECT_NE(baby.familyId, 0u);
        EXPECT_NE(baby.familyId, mother.familyId);
        EXPECT_EQ(baby.traitOriginBiome, 254);
        EXPECT_GE(baby.manureTimer, 180.0f);
        EXPECT_LE(baby.manureTimer, 360.0f);
        // A baby is 0.55 of the size its bodySize trait gives an adult.
        const float scale = EntityManager::traitMultiplier(baby.traits.bodySize) * 0.55f;
        EXPECT_EQ(baby.size, mobDef(EntityType::Sheep).size * scale);
        return six(baby.traits);
    };
    EXPECT_EQ(breed(0x5511), breed(0x5511));
    EXPECT_NE(breed(0x5511), breed(0x5512));

    // Generation stops at 255, where adding one in eight bits would wrap to 0.
    EntityManager mgr(world, 4, DimId::Overworld);
    Entity old;
    old.type = EntityType::Pig;
    old.familyGeneration = 255;
    EXPECT_EQ(mgr.makeBaby(EntityType::Pig, {}, &old, &old).familyGeneration, 255);
}

TEST_F(BreedingTest, GrandchildrenMakeGrandparents)
{
    EntityManager mgr(world, 11, DimId::Overworld);
    mgr.spawn(EntityType::Cow, {0, 70, 0});
    mgr.spawn(EntityType::Cow, {3, 70, 0});
    mgr.spawn(EntityType::Pig, {6, 70, 0});
    std::vector<Entity>& list = mgr.mutableEntities();
    list[2].familyId = list[0].familyId; // a pig sharing the id is not family
    // The child carries both cows' family ids as its parents, and promotion looks for animals
    // matching those ids and the species.
    Entity child = mgr.makeBaby(EntityType::Cow, {1, 70, 0}, &list[0], &list[1]);
    mgr.promoteParentsToGrandparents(child);
    EXPECT_TRUE(list[0].grandparent);
    EXPECT_TRUE(list[1].grandparent);
    EXPECT_FALSE(list[2].grandparent);
}

TEST_F(BreedingTest, FeedingSteroidsAndTheirRefusals)
{
    EntityManager mgr(world, 21, DimId::Overworld);
    int bursts = 0;
    mgr.onAffectionParticles = [&](const glm::vec3&, int n) { bursts += n; };
    // This reference is used only until the next spawn, which may move the list; later checks go
    // through the index.
    Entity& cow = mgr.spawn(EntityType::Cow, {0.5f, 70.0f, 0.5f});
    cow.breedCooldown = 0.0f;
    mgr.spawn(EntityType::Zombie, {4.5f, 70.0f, 0.5f});
    Entity& calf = mgr.spawn(EntityType::Cow, {8.5f, 70.0f, 0.5f});
    calf.age = -100.0f;

    EXPECT_EQ(mgr.feedAnimal(0), AnimalFeedOutcome::AdultReady);
    EXPECT_EQ(mgr.entities()[0].inLove, 30.0f);
    EXPECT_EQ(mgr.feedAnimal(0), AnimalFeedOutcome::Busy);
    EXPECT_EQ(mgr.feedAnimal(1), AnimalFeedOutcome::None);
    // Feeding a baby moves its negative age 10 towards zero, from -100 to -90, instead of starting
    // inLove.
    EXPECT_EQ(mgr.feedAnimal(2), AnimalFeedOutcome::BabyGrew);
    EXPECT_FLOAT_EQ(mgr.entities()[2].age, -90.0f);
    // Indices below zero and past the three spawned entities are refused without touching the
    // list.
    EXPECT_EQ(mgr.feedAnimal(-1), AnimalFeedOutcome::None);
    EXPECT_EQ(mgr.feedAnimal(3), AnimalFeedOutcome::None);
    // Six particles come from the adult and four from the calf; refused feedings add none.
    EXPECT_EQ(bursts, 6 + 4);

    Entity& adult = mgr.mutableEntities()[0];
    adult.inLove = 0.0f;
    adult.traits.meatYield = 190;
    adult.traits.moveSpeed = 100;
    // A dose adds 25 to each affected trait. Here 275 must be capped at 220 before it is narrowed
    // to eight bits, or it would wrap to 19.
    adult.traits.bodySize = 250;
    const uint8_t aging = adult.traits.agingSpeed;
    ASSERT_TRUE(mgr.applySteroid(0));
    EXPECT_EQ(adult.traits.meatYield, 215);
    EXPECT_EQ(adult.traits.moveSpeed, 125);
    EXPECT_EQ(adult.traits.bodySize, 220);
    EXPECT_EQ(adult.traits.agingSpeed, aging);
    EXPECT_EQ(adult.steroidStacks, 1);
    EXPECT_GE(adult.breedCooldown, 300.0f);
    EXPECT_EQ(adult.size, mobDef(EntityType::Cow).size * 2.2f);
    // inLove was cleared before the dose and the cooldown is cleared here, which leaves the
    // steroid stack as the reason for Busy.
    adult.breedCooldown = 0.0f;
    EXPECT_EQ(mgr.feedAnimal(0), AnimalFeedOutcome::Busy) << "steroids sterilise";
    EXPECT_FALSE(mgr.applySteroid(1));
}

TEST_F(BreedingTest, CagesKeepLineageTraitsAndSterility)
{
    EntityManager mgr(world, 31, DimId::Overworld);
    Entity& fox = mgr.spawn(EntityType::ArcticFox, {0.5f, 70.0f, 0.5f});
    fox.tamed = true;
    fox.grandparent = true;
    fox.steroidStacks = 1;
    fox.parentFamilyA = 40;
    fox.parentFamilyB = 41;
    fox.familyGeneration = 4;
    fox.health = 0.1f;
    fox.age = -20.0f;
    fox.variant = 2;
    fox.leashed = true;
    // Capture changes the entity in place, so the comparison needs a copy taken beforehand.
    const Entity before = fox;

    CagedAnimalData cage;
    // Capture marks the entity dead but leaves it in the list, so index 0 can still be read
    // afterwards.
    ASSERT_TRUE(mgr.captureAnimal(0, cage));
    EXPECT_FALSE(mgr.entities()[0].alive);
    EXPECT_FALSE(mgr.entities()[0].leashed);
    EXPECT_FALSE(mgr.captureAnimal(0, cage)) << "a dead animal cannot be caged again";
    EXPECT_EQ(cage.type, static_cast<uint8_t>(EntityType::ArcticFox));
    EXPECT_EQ(cage.flags, 7);

    Entity* back = mgr.releaseAnimal(cage, {9.5f, 64.0f, 9.5f});
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->familyId, before.familyId);
    EXPECT_EQ(back->parentFamilyA, 40u);
    EXPECT_EQ(back->parentFamilyB, 41u);
    EXPECT_EQ(back->familyGeneration, 4);
    EXPECT_TRUE(back->tamed && back->grandparent);
    EXPECT_EQ(back->steroidStacks, 1);
    EXPECT_EQ(back->traits, before.traits);
    EXPECT_EQ(back->age, -20.0f);
    EXPECT_EQ(back->variant, 2);
    // The fox went in with 0.1 health; release raises it to a minimum of 0.5.
    EXPECT_EQ(back->health, 0.5f);
    EXPECT_EQ(back->yaw, 180.0f);
    EXPECT_GE(back->manureTimer, 120.0f);
    EXPECT_LE(back->manureTimer, 300.0f);
    // The counter has to stay above ids in use, or a later animal could join this family by
    // accident.
    EXPECT_GT(mgr.nextFamilyId, back->familyId);
    const int index = mgr.indexOfNetId(back->netId);
    // With cooldown and age out of the way, Busy shows that sterility survived the cage.
    back->breedCooldown = 0.0f;
    back->age = 0.0f;
    EXPECT_EQ(mgr.feedAnimal(index), AnimalFeedOutcome::Busy);

    // Health above the species maximum is cut back to it on release.
    cage.health = 1000.0f;
    cage.familyId = 0;
    const uint32_t next = mgr.nextFamilyId;
    Entity* fresh = mgr.releaseAnimal(cage, {0.5f, 70.0f, 4.5f});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->health, mobDef(EntityType::ArcticFox).maxHealth);
    EXPECT_GT(fresh->familyId, next) << "a cage without a family id gets a fresh one";

    EXPECT_EQ(mgr.releaseAnimal(CagedAnimalData{}, {0, 70, 0}), nullptr);
}

TEST_F(BreedingTest, CagesRefuseRidersMountsAndNonLivestock)
{
    EntityManager mgr(world, 41, DimId::Overworld);
    mgr.spawn(EntityType::Donkey, {0.5f, 70.0f, 0.5f}).ridden = true;
    mgr.spawn(EntityType::Pig, {3.5f, 70.0f, 0.5f}).vehicleNetId = 1;
    mgr.spawn(EntityType::ToskoCube, {6.5f, 70.0f, 0.5f});
    CagedAnimalData cage;
    // Index 3 is past the end, so the loop covers a bad index as well as the three refusals. Each
    // one must leave the cage unoccupied.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(mgr.captureAnimal(i, cage)) << i;
        EXPECT_FALSE(cage.occupied());
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(mgr.entities()[i].alive);
    CagedAnimalData zombie;
    // The type is written by hand because capture would not produce it; release checks the species
    // itself and adds nothing to the list.
    zombie.type = static_cast<uint8_t>(EntityType::Zombie);
    EXPECT_EQ(mgr.releaseAnimal(zombie, {0, 70, 0}), nullptr);
    EXPECT_EQ(mgr.count(), 3u);
}

TEST_F(BreedingTest, RestoredLineageAndTraits)
{
    EntityManager mgr(world, 51, DimId::Overworld);
    Entity& pig = mgr.spawn(EntityType::Pig, {0.5f, 70.0f, 0.5f});
    // Restoring id 500 pushes the counter to 501, so new families start after the loaded ones.
    mgr.restoreFamilyLineage(pig, 500, 3, 4, 9, true);
    EXPECT_EQ(pig.familyId, 500u);
    EXPECT_EQ(mgr.nextFamilyId, 501u);
    EXPECT_TRUE(pig.grandparent);
    const AnimalTraits big = traitsOf({100, 100, 200, 100, 100, 100});
    // The last argument is zero, yet manureTimer ends at 150 or more. Size is recomputed too:
    // bodySize 200 doubles the species size.
    mgr.restoreAnimalTraits(pig, big, 4, 254, 0.0f);
    EXPECT_EQ(pig.traits, big);
    EXPECT_EQ(pig.size, mobDef(EntityType::Pig).size * 2.0f);
    EXPECT_GE(pig.manureTimer, 150.0f);
    // Both restore calls leave a non-livestock entity unchanged, with family id 0 and default
    // traits.
    Entity& zombie = mgr.spawn(EntityType::Zombie, {3.5f, 70.0f, 0.5f});
    mgr.restoreFamilyLineage(zombie, 900, 1, 2, 3, false);
    mgr.restoreAnimalTraits(zombie, big, 4, 254, 5.0f);
    EXPECT_EQ(zombie.familyId, 0u);
    EXPECT_EQ(zombie.traits, AnimalTraits{});
}

} // namespace
} // namespace tevak2
