// Entity kinds: the record's defaults and effects, creation of every kind
// against its definition row, the kind predicates, the families' set-up of
// fresh records and its draws, the legacy kind and refusal of kind numbers
// outside the table, fish and bird species, and the pure spawn rules.

#include "support/EntityTestWorld.h"

#include "entity/BirdSpecies.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/FishSpecies.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {
namespace {

// Kind numbers in the table run from 0 to kKinds - 1, and kKinds itself is the first number
// outside it. The loops below cover every kind through this bound, so a new kind is tested as soon
// as it is added before COUNT.
constexpr int kKinds = static_cast<int>(EntityType::COUNT);

// A plain cast with no range check. Some tests use it on purpose to make kinds that lie outside
// the table.
EntityType kind(int i) { return static_cast<EntityType>(i); }

// Pins what a record holds before creation fills it in. Several defaults mark a field as unset, so
// changing one also changes what the code that tests for it sees.
TEST(EntityRecord, DefaultsAreThoseOfAFreshLiveCow)
{
    const Entity e;
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e.type, EntityType::Cow);
    EXPECT_EQ(e.pos, glm::vec3(0.0f));
    EXPECT_EQ(e.health, 10.0f);
    EXPECT_EQ(e.size, glm::vec3(0.6f, 1.2f, 0.6f));
    EXPECT_EQ(e.fuse, -1.0f);
    EXPECT_EQ(e.thunderTimer, 2.0f);
    EXPECT_EQ(e.ambientTimer, 3.0f);
    EXPECT_EQ(e.strollSpeed, 1.0f);
    EXPECT_EQ(e.traits, AnimalTraits{});
    EXPECT_EQ(e.traits.meatYield, 100);
    // 0xFF marks a record with no origin. The creation test below relies on this: kinds with
    // genetics must come out with another value, and other kinds must keep 0xFF.
    EXPECT_EQ(e.traitOriginDimension, 0xFF);
    EXPECT_EQ(e.traitOriginBiome, 0xFF);
    EXPECT_EQ(e.cosmeticColor, 0x66F7FFFFu);
    EXPECT_EQ(e.grazePose, 0xFF);
    EXPECT_EQ(e.pathGoal, glm::ivec3(1 << 30));
    EXPECT_EQ(e.progressIndex, -1);
    EXPECT_EQ(e.softbodyStamp, -1);
    // Zero is the id of a record that no manager has spawned; spawn must hand out ids other than
    // 0.
    EXPECT_EQ(e.netId, 0u);
    EXPECT_EQ(e.equipMain, ITEM_NONE);
    EXPECT_EQ(e.displayMain, ITEM_NONE);
    for (uint16_t a : e.equipArmor)
        EXPECT_EQ(a, ITEM_NONE);
    EXPECT_EQ(e.itemId, ITEM_NONE);
    EXPECT_TRUE(e.item.empty());
    EXPECT_FALSE(e.item.hasCagedAnimal());
}

// The last checks need Entity to keep a real move constructor. If a hand-written copy constructor
// or destructor suppressed the implicit one, std::move would copy instead, and the source would
// still hold its lists.
TEST(EntityRecord, CopiesOwnTheirListsAndMovesEmptyTheSource)
{
    Entity a;
    a.inventory.emplace_back(items::Stick, 3);
    a.effects.push_back({EffectType::Poison, 5.0f, 0, 0.0f});
    a.path.push_back({1, 2, 3});
    Entity b = a;
    // The copy is changed in three ways: an edited element, a cleared list and an added element.
    // Any storage shared with a would show in one of the checks that follow.
    b.inventory[0].count = 9;
    b.effects.clear();
    b.path.push_back({4, 5, 6});
    EXPECT_EQ(a.inventory[0].count, 3);
    EXPECT_EQ(a.effects.size(), 1u);
    EXPECT_EQ(a.path.size(), 1u);
    Entity c = std::move(a);
    EXPECT_EQ(c.inventory.size(), 1u);
    EXPECT_TRUE(a.inventory.empty()); // NOLINT: the moved-from lists are specified empty
    EXPECT_TRUE(a.path.empty());      // NOLINT
}

// Time and amplifier are merged separately, each taking the larger value. Poison with 8 seconds at
// amplifier 1, refreshed with 2 seconds at amplifier 3, ends as 8 seconds at amplifier 3, a mix
// that neither source had.
TEST(EntityEffects, RefreshKeepsTheLongerTimeAndTheStrongerAmplifier)
{
    struct Case {
        float seconds;
        int amplifier;
        float wantTime;
        int wantAmplifier;
    };
    const Case cases[] = {{5.0f, 0, 8.0f, 1}, {10.0f, 0, 10.0f, 1}, {2.0f, 3, 8.0f, 3}};
    for (const Case& c : cases) {
        // Regen comes first so that the entry has to be found by its type; a refresh of whatever
        // stands at the front would leave Poison unchanged and fail.
        std::vector<ActiveEffect> list = {{EffectType::Regen, 1.0f, 0, 0.0f}, {EffectType::Poison, 8.0f, 1, 0.7f}};
        addEffect(list, EffectType::Poison, c.seconds, c.amplifier);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1].type, EffectType::Poison);
        EXPECT_EQ(list[1].timeLeft, c.wantTime);
        EXPECT_EQ(list[1].amplifier, c.wantAmplifier);
        EXPECT_EQ(list[1].tickClock, 0.7f) << "a refresh keeps the periodic clock";
    }
    // With no entry of that type the effect is appended, and its periodic clock starts from zero.
    std::vector<ActiveEffect> list;
    addEffect(list, EffectType::Speed, 3.0f, 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].tickClock, 0.0f);
}

// The colour comes from the effect list if there is one, and from effectTint if the list is empty.
// The tint is packed with red in the top byte and alpha in the lowest.
TEST(EntityEffects, AverageColourCountsRunningEffectsOrTheTint)
{
    Entity e;
    EXPECT_EQ(e.averageEffectColor(), glm::vec3(0.0f));
    e.effectTint = 0xFF000080; // red, alpha 128
    EXPECT_EQ(e.averageEffectColor(), glm::vec3(1.0f, 0.0f, 0.0f));
    e.effectTint = 0xFF000000; // alpha 0: no tint
    EXPECT_EQ(e.averageEffectColor(), glm::vec3(0.0f));

    e.effectTint = 0xFF0000FF;
    // Times of 0 and below count as expired. The tint is opaque blue here, yet the result is
    // black: a list that is not empty takes precedence even when nothing in it still runs.
    e.effects = {{EffectType::Poison, 0.0f, 0, 0.0f}, {EffectType::Regen, -1.0f, 0, 0.0f}};
    EXPECT_EQ(e.averageEffectColor(), glm::vec3(0.0f)) << "expired effects hide the tint too";

    // An effect type without a colour of its own counts as white. Averaged with Speed's 0.45, 0.7
    // and 0.95 it gives 0.725, 0.85 and 0.975.
    e.effects = {{EffectType::Speed, 4.0f, 0, 0.0f}, {static_cast<EffectType>(40), 4.0f, 0, 0.0f}};
    const glm::vec3 avg = e.averageEffectColor();
    EXPECT_NEAR(avg.r, (0.45f + 1.0f) / 2, 1e-6f);
    EXPECT_NEAR(avg.g, (0.7f + 1.0f) / 2, 1e-6f);
    EXPECT_NEAR(avg.b, (0.95f + 1.0f) / 2, 1e-6f);
}

TEST(EntityKinds, SpawnEggItemsAndFamilies)
{
    struct EggCase {
        ItemId id;
        bool egg;
    };
    // The egg ids are not one contiguous run. The cases sit on both sides of the edges, such as
    // 592 and 593, 670 and 671, 778 and 779, 976 and 977.
    for (const EggCase c : {EggCase{592, false}, {593, true}, {670, true}, {671, false}, {714, true}, {778, true},
                            {779, false}, {921, false}, {976, true}, {977, false}, {ITEM_NONE, false}})
        EXPECT_EQ(isSpawnEggItem(c.id), c.egg) << c.id;
    // Counting over the whole 16-bit id space catches a stray id that the hand-picked edges above
    // would miss. The int counter matters: a 16-bit one would wrap before reaching 0x10000 and the
    // loop would not end.
    int eggs = 0;
    for (int id = 0; id < 0x10000; ++id)
        eggs += isSpawnEggItem(static_cast<ItemId>(id)) ? 1 : 0;
    EXPECT_EQ(eggs, items::SpawnEggCount);

    for (const EntityType t : {EntityType::Villager, EntityType::ArcticFox, EntityType::Buffalo, EntityType::Fig})
        EXPECT_TRUE(hasMobFamily(t)) << static_cast<int>(t);
    // Having a family is a separate question from being a creature: Zombie is one and has no
    // family. COUNT, the first number outside the table, must answer false as well.
    for (const EntityType t : {EntityType::LegacyOhioMob, EntityType::COUNT, EntityType::Zombie})
        EXPECT_FALSE(hasMobFamily(t)) << static_cast<int>(t);
}

// Every kind is created with its row's health, box and timers, and the kind
// tables agree with each other and with the egg table.
TEST(EntityKinds, EveryKindIsCreatedFromItsDefinitionRow)
{
    testsupport::initBlockTables();
    World world;
    EntityManager mgr(world, 0x5511, DimId::Overworld);
    // The kinds that have a spawn egg, taken from the egg table. The loop compares isMobType with
    // this set, so a creature added without an egg, or an egg added for something that is no
    // creature, fails here.
    std::set<EntityType> eggKinds;
    for (const SpawnEggDef& row : spawnEggDefs())
        eggKinds.insert(row.type);
    std::set<uint32_t> ids;

    for (int i = 0; i < kKinds; ++i) {
        const EntityType t = kind(i);
        // For kind 25 this is ToskoCube, for other kinds the kind itself. The created record must
        // carry the canonical kind, while the predicates below are asked with the raw one.
        const EntityType c = canonicalEntityType(t);
        const MobDef& def = mobDef(t);
        const glm::vec3 at(10.5f + i, 70.0f, -3.25f);
        const Entity& e = mgr.spawn(t, at);
        SCOPED_TRACE(i);

        EXPECT_EQ(e.type, c);
        // A villager may not exist in the Overworld, so spawn still returns a full record for it
        // but with alive false. Its other fields are checked like those of the rest.
        EXPECT_EQ(e.alive, t != EntityType::Villager);
        // insert reports false for an id already in the set, so this proves the ids distinct
        // across all kinds spawned by this manager.
        EXPECT_TRUE(ids.insert(e.netId).second);
        EXPECT_NE(e.netId, 0u);
        EXPECT_EQ(e.pos, at);
        EXPECT_EQ(e.focusPos, at);
        EXPECT_EQ(e.homePos, at);
        EXPECT_EQ(e.homeRadius, t == EntityType::Villager ? 54.0f : 0.0f);
        // Vantosh gets its cooldown from its own set-up, which replaces the shared starting value.
        EXPECT_EQ(e.shootCd, t == EntityType::Vantosh ? 2.0f : EntityManager::initialProjectileCooldown(t));
        EXPECT_EQ(e.familyId != 0, hasMobFamily(t));
        EXPECT_EQ(e.traitOriginDimension != 0xFF, hasAnimalGenetics(t));

        // The box is the row's, with two exceptions: a slime gets a 1.3 cube, and a kind with
        // genetics is scaled by its bodySize trait. The tests are exclusive, so a slime is not
        // scaled as well. Health stays the row's value in all cases.
        glm::vec3 size = def.size;
        float health = def.maxHealth;
        if (c == EntityType::Slime)
            size = glm::vec3(1.3f);
        else if (hasAnimalGenetics(t))
            size = def.size * EntityManager::traitMultiplier(e.traits.bodySize);
        EXPECT_EQ(e.size, size);
        EXPECT_EQ(e.health, health);

        EXPECT_GT(def.maxHealth, 0.0f);
        EXPECT_GT(def.size.x * def.size.y * def.size.z, 0.0f);
        for (const MobDef::Drop& d : def.drops) {
            EXPECT_LE(d.minN, d.maxN);
            EXPECT_GT(d.chance, 0.0f);
            EXPECT_LE(d.chance, 1.0f);
            EXPECT_NE(d.id, ITEM_NONE);
        }

        // The kind tables agree with each other and with the egg table: the
        // living kinds are exactly those with an egg, plus 25.
        EXPECT_EQ(isMobType(t), eggKinds.count(t) > 0 || t == EntityType::LegacyOhioMob);
        // A kind may be neither passive nor hostile, as Buffalo is, but it may not be both.
        EXPECT_FALSE(isPassive(t) && isHostile(t));
        if (hasAnimalGenetics(t)) {
            // Genetics implies four other rules. A kind that gains genetics therefore has to be
            // entered as passive, as a creature, as leashable and with a family, and it eats
            // animal feed to breed.
            EXPECT_TRUE(isPassive(t) && isMobType(t) && isLeashableAnimal(t) && hasMobFamily(t));
            EXPECT_EQ(EntityManager::breedingFood(t), items::AnimalFeed);
        } else {
            EXPECT_EQ(EntityManager::breedingFood(t), ITEM_NONE);
        }
        EXPECT_EQ(isCageableAnimal(t), hasAnimalGenetics(t));
        if (isTameable(t) || isAquatic(t) || mustSwim(t) || isBouncyGroundMob(t)) {
            EXPECT_TRUE(isMobType(t));
        }
        // Things that are not creatures have rows too, but these may promise neither drops nor
        // experience.
        if (!isMobType(t)) {
            EXPECT_TRUE(def.drops.empty());
            EXPECT_EQ(def.xpDrop, 0u);
        }
    }
}

// Samples of single rows, kept mostly as relations between kinds so that balancing may change the
// numbers. Exact values stand where one particular number has to hold.
TEST(EntityKinds, DefinitionRowsHoldTheirDistinguishingValues)
{
    using K = EntityType;
    EXPECT_EQ(mobDef(K::Zombie).maxHealth, 20.0f);
    EXPECT_FALSE(mobDef(K::Zombie).flying);
    for (const K t : {K::Wailer, K::Emberkin, K::Bird, K::Fireball})
        EXPECT_TRUE(mobDef(t).flying) << static_cast<int>(t);
    EXPECT_GT(mobDef(K::Secondman).attackDamage, mobDef(K::Zombie).attackDamage);
    EXPECT_EQ(mobDef(K::GurgleToilet).attackDamage, mobDef(K::GurgleHalvorn).attackDamage);
    EXPECT_EQ(mobDef(K::GurgleToilet).moveSpeed, mobDef(K::GurgleHalvorn).moveSpeed);
    EXPECT_EQ(mobDef(K::Jorv).attackDamage, 0.0f);
    EXPECT_EQ(mobDef(K::Dilby).attackDamage, 0.0f);
    EXPECT_EQ(mobDef(K::DungeonSkitter).maxHealth, 1.0f);
    EXPECT_EQ(mobDef(K::Buffalo).armorPoints, 30);
    EXPECT_GE(mobDef(K::HomeroomRaider).maxHealth, 200.0f);
    EXPECT_EQ(mobDef(K::Gubby).drops.at(0).id, 535);
    EXPECT_EQ(mobDef(K::Gubby).drops.at(0).minN, 5);
    EXPECT_EQ(mobDef(K::Gubby).drops.at(0).maxN, 7);
    EXPECT_EQ(mobDef(K::Villager).drops.at(1).id, 536);
    EXPECT_EQ(mobDef(K::BoilerBot).drops.at(0).id, items::Ram);
    for (const K t : {K::PhysicsBall, K::SoftbodyBall, K::PrimedTnt})
        EXPECT_EQ(mobDef(t).maxHealth, 9999.0f);
    // The Jade creatures share their damage, experience and first drop.
    for (int i = 39; i <= 73; ++i) {
        const MobDef& d = mobDef(kind(i));
        EXPECT_EQ(d.attackDamage, 3.0f) << i;
        EXPECT_EQ(d.xpDrop, 4u) << i;
        ASSERT_FALSE(d.drops.empty()) << i;
        EXPECT_EQ(d.drops[0].id, 581) << i;
        EXPECT_EQ(d.drops[0].chance, 0.18f) << i;
        EXPECT_EQ(d.drops.size(), (i == 39 || i == 50 || i == 68) ? 1u : 2u) << i;
    }
    // Compares addresses, not contents: mobDef hands out a reference to one stored row, so callers
    // may compare or keep the pointer.
    EXPECT_EQ(&mobDef(K::Zombie), &mobDef(K::Zombie)) << "built once";
}

// A creature whose row names no brain stands still for ever: every moving
// creature kind plans through its family, except the few the shared frame
// steps itself and The Second's creatures, which live by the shared frame
// alone. Kinds that are no creature never get a frame of their own.
TEST(EntityKinds, EveryMovingCreatureKindHasAFamilyBrain)
{
    using K = EntityType;
    // The creatures that may move without a brain or frame of their own. The second loop checks
    // the list from the other side: a kind given a brain later has to be taken out of it, so the
    // list cannot go stale.
    const std::set<K> withoutBrain = {K::FirehouseEmployee, K::Zuvovoz,        K::Tevak8dos,
                                      K::NullMite,          K::PearlWraith,    K::GlassWatcher,
                                      K::LapisLibrarian,    K::VoidCow,        K::SecondSentinel};
    for (int i = 0; i < kKinds; ++i) {
        const K t = kind(i);
        const MobDef& d = mobDef(t);
        // Either hook is enough: a brain, or a function that steps the kind's whole frame.
        const bool planned = d.brain != nullptr || d.ownFrame != nullptr;
        if (isMobType(t) && d.moveSpeed > 0.0f && withoutBrain.count(t) == 0) {
            EXPECT_TRUE(planned) << i;
        }
        if (!isMobType(t)) {
            EXPECT_EQ(d.ownFrame, nullptr) << i;
        }
    }
    for (const K t : withoutBrain)
        EXPECT_FALSE(mobDef(t).brain != nullptr || mobDef(t).ownFrame != nullptr) << static_cast<int>(t);
    // Kin of the farm animals live as their kinds do.
    const std::pair<K, K> kin[] = {{K::Sheep, K::Feep}, {K::Pig, K::Fig}, {K::Cow, K::Fow}, {K::Chicken, K::Fowl}};
    for (const auto& [a, b] : kin) {
        EXPECT_EQ(mobDef(a).brain, mobDef(b).brain) << static_cast<int>(b);
        EXPECT_EQ(mobDef(a).idle, mobDef(b).idle) << static_cast<int>(b);
    }
}

// The retired kind 25 is read as ToskoCube everywhere, except where the raw
// number is tested.
TEST(EntityKinds, LegacyKindReadsAsToskoCube)
{
    testsupport::initBlockTables();
    const EntityType legacy = EntityType::LegacyOhioMob;
    const EntityType cube = EntityType::ToskoCube;
    // The same address is required, not merely equal values, so a change to the ToskoCube row
    // cannot leave kind 25 behind.
    EXPECT_EQ(&mobDef(legacy), &mobDef(cube));
    // Each predicate is asked with both kinds. One that tests the number without making it
    // canonical first would answer for 25 itself; in the hostile range 16 to 28, for instance, it
    // would say true.
    bool (*const predicates[])(EntityType) = {isPassive,       isHostile,         isMobType,  hasAnimalGenetics,
                                              isCageableAnimal, isLeashableAnimal, isTameable, isAquatic,
                                              mustSwim,        isBouncyGroundMob, isFencedLivestock, hasMobFamily};
    for (auto* p : predicates)
        EXPECT_EQ(p(legacy), p(cube));
    EXPECT_EQ(EntityManager::initialProjectileCooldown(legacy), EntityManager::initialProjectileCooldown(cube));
    EXPECT_EQ(spawnEggForEntity(legacy), spawnEggForEntity(cube));
    EXPECT_TRUE(EntityManager::canStepJump(legacy));
    EXPECT_TRUE(EntityManager::canExistInDimension(legacy, DimId::Poop));

    World world;
    EntityManager mgr(world, 7, DimId::Overworld);
    // Both ways of creation convert the kind, so a live record does not keep 25 as its type.
    EXPECT_EQ(mgr.makeMob(legacy, {0, 70, 0}).type, cube);
    EXPECT_EQ(mgr.spawn(legacy, {0, 70, 0}).type, cube);
}

// A kind number read from a file or a packet that lies outside the table is
// refused and never reaches a table.
TEST(EntityKinds, NumbersOutsideTheTableAreRefused)
{
    testsupport::initBlockTables();
    // The larger numbers show why the range has to be checked before narrowing: 256 and 1 << 20
    // both have a low byte of 0 and would turn into kind 0 if cast to a byte first, while -1 would
    // become 255.
    for (const int n : {-1, 157, 158, 200, 255, 256, 1 << 20})
        EXPECT_FALSE(entityTypeFromNumber(n).has_value()) << n;
    for (int n = 0; n < kKinds; ++n)
        EXPECT_EQ(entityTypeFromNumber(n), kind(n));

    // A kind made by a cast goes round entityTypeFromNumber, so the lookups have to cope by
    // themselves: the predicates answer false, mobDef gives a row with default health, and no egg
    // is found.
    for (int n = kKinds; n < 256; ++n) {
        const EntityType t = kind(n);
        EXPECT_FALSE(isMobType(t) || isPassive(t) || isHostile(t) || hasAnimalGenetics(t) || isAquatic(t)) << n;
        EXPECT_EQ(mobDef(t).maxHealth, MobDef{}.maxHealth) << n;
        EXPECT_EQ(spawnEggForEntity(t), ITEM_NONE) << n;
    }

    World world;
    EntityManager mgr(world, 3, DimId::Overworld);
    // A cage keeps its kind as a raw byte, so a stored cage can carry any number up to 255.
    // Release must give a null pointer and add nothing.
    for (const uint8_t raw : {uint8_t{157}, uint8_t{200}, uint8_t{255}}) {
        CagedAnimalData cage;
        cage.type = raw;
        EXPECT_EQ(mgr.releaseAnimal(cage, {0, 70, 0}), nullptr);
    }
    // Checked before the spawn below, which returns a record even for a kind outside the table;
    // that record is marked as not alive.
    EXPECT_EQ(mgr.count(), 0u);
    EXPECT_FALSE(mgr.spawn(kind(200), {0, 70, 0}).alive);
}

TEST(EntityKinds, PredicateEdgesOfTheRules)
{
    using K = EntityType;
    EXPECT_TRUE(isPassive(K::Cow) && isPassive(K::Jorv) && isPassive(K::Dilby));
    EXPECT_FALSE(isHostile(K::Jorv) || isHostile(K::Dilby));
    EXPECT_TRUE(isHostile(K::Zombie) && isHostile(K::Emberkin) && isHostile(K::Zorvek) && isHostile(K::HomeroomRaider));
    EXPECT_FALSE(isPassive(K::Zorvek));
    EXPECT_TRUE(isHostile(K::Boymoder) && isMobType(K::Boymoder));
    EXPECT_TRUE(isPassive(K::Winter) && !isHostile(K::Winter) && isMobType(K::Winter));
    EXPECT_TRUE(isPassive(K::CoffinRabbit) && isHostile(K::Vezava));
    EXPECT_TRUE(isHostile(K::VantoshFurry) && isHostile(K::VantoshObject));
    EXPECT_TRUE(isBossMob(K::Vantosh) && isBossMob(K::Zuvovoz) && isBossMob(K::SleepyStar));
    EXPECT_FALSE(isBossMob(K::VantoshFurry) || isBossMob(K::Vezava) || isBossMob(K::Zombie));
    EXPECT_FALSE(isHostile(K::RetroPhone) || isMobType(K::RetroPhone));
    EXPECT_FALSE(isPassive(K::Buffalo) || isHostile(K::Buffalo));
    EXPECT_TRUE(isPassive(K::MayorGilt) && !isMobType(K::MayorGilt));
    EXPECT_FALSE(EntityManager::canStepJump(K::WeedCar));
    EXPECT_TRUE(EntityManager::canStepJump(K::Zombie));
    EXPECT_TRUE(EntityManager::canExistInDimension(K::HomeroomRaider, DimId::Overworld));
    EXPECT_FALSE(EntityManager::canExistInDimension(K::HomeroomRaider, DimId::Poop));
    EXPECT_FALSE(EntityManager::canExistInDimension(K::Villager, DimId::Overworld));
    // A tactic number past the last name gives "?" instead of reading beyond the names; both 8 and
    // 255 are out of range.
    EXPECT_STREQ(neighborTacticName(NeighborTactic::Trap), "trap");
    EXPECT_STREQ(neighborTacticName(static_cast<NeighborTactic>(8)), "?");
    EXPECT_STREQ(neighborTacticName(static_cast<NeighborTactic>(255)), "?");

    testsupport::initBlockTables();
    World world;
    // spawn applies the dimension rule itself: the same kind is refused under one manager and
    // lives under the other, in one shared world.
    EntityManager poop(world, 1, DimId::Poop);
    EXPECT_FALSE(poop.spawn(K::HomeroomRaider, {0, 70, 0}).alive);
    EntityManager over(world, 1, DimId::Overworld);
    EXPECT_TRUE(over.spawn(K::HomeroomRaider, {0, 70, 0}).alive);
}

// The rules of a table of kinds, one letter each: Passive, Hostile, Mob,
// Genetics (and cages), Leashable, Tameable, Aquatic, Fenced livestock, Boss.
// The retired 25 answers as ToskoCube; values of COUNT and above follow none.
TEST(EntityKinds, RulesOfRepresentativeKinds)
{
    // The string lists the rules that hold for a kind, in any order, and a letter left out is a
    // claim too. Kind 6 with PMLT must be passive, a creature, leashable and tameable, and must
    // fail the hostile, genetics, aquatic, fenced and boss tests.
    struct Case {
        int kind;
        const char* rules;
    };
    const Case cases[] = {
        {0, "PMGLF"},   {3, "PMGLF"},   {4, "PMA"},     {5, "PM"},       {6, "PMLT"},   {8, "PMGL"},
        {13, "PML"},    {15, "PM"},     {16, "HM"},     {24, "HM"},      {25, "PMLT"},  {26, "HM"},
        {28, "HM"},     {29, ""},       {34, ""},       {35, "PM"},      {37, "HMB"},   {39, "PML"},
        {50, "PMLT"},   {73, "PML"},    {74, "PM"},     {75, "HMB"},     {83, "HMB"},   {84, "HMB"},
        {91, "PM"},     {93, "HMA"},    {97, "PMGL"},   {99, "PMLT"},    {100, "HMA"},  {102, "PMTA"},
        {103, "PMA"},   {110, "M"},     {112, ""},      {113, "PMGLTF"}, {115, "HMB"},  {129, ""},
        {132, "PMGLF"}, {136, "P"},     {141, "P"},     {144, "HM"},     {145, "PM"},   {146, "HMB"},
        {147, "HM"},    {149, "M"},     {153, ""},      {154, "HMA"},    {155, "PMA"},  {156, ""},
        {kKinds, ""},   {kKinds + 1, ""}, {200, ""},    {255, ""},
    };
    struct Rule {
        char letter;
        bool (*test)(EntityType);
    };
    // G stands twice because genetics and cages share the letter: both predicates are held to the
    // same answer for each case.
    const Rule rules[] = {{'P', isPassive},         {'H', isHostile},  {'M', isMobType},
                          {'G', hasAnimalGenetics}, {'G', isCageableAnimal}, {'L', isLeashableAnimal},
                          {'T', isTameable},        {'A', isAquatic},  {'F', isFencedLivestock},
                          {'B', isBossMob}};
    for (const Case& c : cases) {
        const std::string want = c.rules;
        for (const Rule& r : rules)
            EXPECT_EQ(r.test(kind(c.kind)), want.find(r.letter) != std::string::npos) << c.kind << " " << r.letter;
    }
}

// Every kind number against the sets the rules are written as; ranges are
// inclusive, and 25 answers as 6 in all of them.
TEST(EntityKinds, EveryKindNumberFallsInTheSetsOfItsRules)
{
    using Set = std::vector<std::pair<int, int>>;
    // The retired number is replaced before the search, which matters where 25 lies inside a
    // range. The hostile range 16 to 28 spans it, yet the answer is false, since 6 is in no
    // hostile range.
    const auto in = [](const Set& set, int n) {
        if (n == 25)
            n = 6;
        for (const auto& [a, b] : set)
            if (n >= a && n <= b)
                return true;
        return false;
    };
    // These ranges restate the rules by number, independently of the predicates. A kind inserted
    // in the middle of the enum shifts the numbers after it and shows up here as a run of
    // failures.
    const Set passive = {{0, 15},    {35, 36},   {39, 74},   {76, 81},   {91, 91},   {97, 97},  {99, 99},
                         {101, 104}, {107, 108}, {111, 111}, {113, 114}, {117, 117}, {119, 119}, {121, 121},
                         {125, 125}, {130, 143}, {145, 145}, {155, 155}};
    const Set hostile = {{16, 28},   {37, 38},   {75, 75},   {82, 90},   {92, 96},   {98, 98},   {100, 100},
                         {105, 106}, {109, 109}, {115, 116}, {118, 118}, {120, 120}, {122, 124}, {126, 128},
                         {144, 144}, {146, 148}, {154, 154}};
    const Set mob = {{0, 28}, {35, 111}, {113, 128}, {130, 135}, {142, 149}, {154, 155}};
    const Set genetics = {{0, 3}, {8, 8}, {97, 97}, {113, 113}, {132, 135}};
    const Set leash = {{0, 3}, {6, 9}, {13, 13}, {39, 73}, {76, 77}, {97, 97}, {99, 99}, {113, 113}, {132, 135}};
    const Set tame = {{6, 7}, {50, 50}, {99, 99}, {102, 102}, {113, 113}};
    // The kinds whose first shot is held back by 1 second; the others start at 0.
    const Set ranged = {{9, 9},   {18, 18},   {26, 28},   {37, 37},   {48, 48},   {55, 55},   {66, 66},
                        {75, 75}, {83, 84},   {86, 86},   {96, 96},   {100, 100}, {109, 109}, {115, 115},
                        {127, 127}};
    for (int n = 0; n < kKinds; ++n) {
        const EntityType t = kind(n);
        EXPECT_EQ(isPassive(t), in(passive, n)) << n;
        EXPECT_EQ(isHostile(t), in(hostile, n)) << n;
        EXPECT_EQ(isMobType(t), in(mob, n)) << n;
        EXPECT_EQ(hasAnimalGenetics(t), in(genetics, n)) << n;
        EXPECT_EQ(isCageableAnimal(t), in(genetics, n)) << n;
        EXPECT_EQ(isLeashableAnimal(t), in(leash, n)) << n;
        EXPECT_EQ(isTameable(t), in(tame, n)) << n;
        EXPECT_EQ(EntityManager::initialProjectileCooldown(t), in(ranged, n) ? 1.0f : 0.0f) << n;
        // Stepping up is the normal case, and two kinds are excepted. WeedCar is one of them.
        EXPECT_EQ(EntityManager::canStepJump(t), n != 82 && n != 128) << n;
        // Kind 5 is Villager and is barred from both dimensions; kind 84 is HomeroomRaider and is
        // barred from Poop alone.
        EXPECT_EQ(EntityManager::canExistInDimension(t, DimId::Poop), n != 5 && n != 84) << n;
        EXPECT_EQ(EntityManager::canExistInDimension(t, DimId::Overworld), n != 5) << n;
    }
}

// A family's set-up runs after the shared set-up and the traits, so a fresh
// record's draws come in a fixed order: replaying the stream from the same
// seed gives every drawn value, and both streams end at the same state.
TEST(EntityKinds, FreshRecordsDrawFromTheStreamInOrder)
{
    using detail::unitOf;
    using detail::xorshift32;
    using K = EntityType;
    testsupport::initBlockTables();
    World world;
    using Replay = void (*)(const Entity& e, EntityManager& replay);
    // Each kind comes with a function that repeats its draws on a second manager with the same
    // seed and compares them with the finished record. The statements in it must follow the order
    // of creation, because every draw moves the stream for the next.
    struct Case {
        K kind;
        Replay replay;
    };
    const Case cases[] = {
        {K::Cow,
         [](const Entity& e, EntityManager& r) {
             // Fenced livestock starts with a short wait of up to 3 seconds; the passive kinds
             // further down that are not fenced wait 25 to 60.
             EXPECT_EQ(e.breedCooldown, 3.0f * r.uniform());
             // xorshift32 returns the next state and leaves its argument alone, so the state has
             // to be written back by hand. The first step becomes the seed of the traits, the
             // second the manager's new state.
             const uint32_t seed = xorshift32(r.rngState);
             EXPECT_EQ(e.traits, EntityManager::wildAnimalTraits(K::Cow, DimId::Overworld, Biome::Plains, seed));
             r.rngState = xorshift32(seed);
             // Reads the state just stored without moving it on, giving 150 to 330 seconds.
             // Drawing through uniform() here would advance the stream once too often and break
             // the final comparison.
             EXPECT_EQ(e.manureTimer, 150.0f + 180.0f * unitOf(r.rngState));
         }},
        // Passive but not fenced: the wait is drawn before the traits.
        {K::ArcticFox,
         [](const Entity& e, EntityManager& r) {
             EXPECT_EQ(e.breedCooldown, 25.0f + 35.0f * r.uniform());
             const uint32_t seed = xorshift32(r.rngState);
             EXPECT_EQ(e.traits, EntityManager::wildAnimalTraits(K::ArcticFox, DimId::Overworld, Biome::Plains, seed));
             r.rngState = xorshift32(seed);
         }},
        {K::Villager,
         [](const Entity& e, EntityManager& r) {
             EXPECT_EQ(e.breedCooldown, 25.0f + 35.0f * r.uniform());
             // The remainder is 0 to 4, so variants run from 1 to 5; a villager made this way does
             // not come out with variant 0.
             EXPECT_EQ(e.variant, r.rng() % 5 + 1);
             EXPECT_EQ(e.homeRadius, 54.0f);
         }},
        {K::Bird,
         [](const Entity& e, EntityManager& r) {
             EXPECT_EQ(e.breedCooldown, 25.0f + 35.0f * r.uniform());
             // The roll is a full draw, which the species table reduces to one of the five for the
             // climate.
             EXPECT_EQ(e.variant, birdSpeciesForClimate(Climate::Temperate, r.rng()));
         }},
        {K::Buffalo,
         [](const Entity& e, EntityManager& r) {
             // Buffalo waits 15 to 30 seconds, and its box stays exactly the row's because it has
             // no traits to scale it.
             EXPECT_EQ(e.breedCooldown, 15.0f + 15.0f * r.uniform());
             EXPECT_EQ(e.size, mobDef(K::Buffalo).size);
         }},
        {K::RetroPhone,
         [](const Entity& e, EntityManager& r) {
             // Two draws in a fixed order, first the ambient wait of 0.35 to 1.55 seconds and then
             // the yaw. Swapping them in the set-up would give each field the other's random
             // number.
             EXPECT_EQ(e.ambientTimer, 0.35f + 1.2f * r.uniform());
             EXPECT_EQ(e.yaw, 360.0f * r.uniform());
         }},
        {K::VantoshFurry, [](const Entity& e, EntityManager& r) { EXPECT_EQ(e.variant, r.rng() % 5); }},
        {K::VantoshObject, [](const Entity& e, EntityManager& r) { EXPECT_EQ(e.variant, r.rng() % 6); }},
        {K::Zombie, [](const Entity&, EntityManager&) {}},
    };
    // Several seeds, so that a match by chance on one stream does not pass for the right order.
    for (const uint32_t seed : {1u, 0x5511u, 0xDEADBEEFu}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.kind));
            EntityManager mgr(world, seed, DimId::Overworld);
            // This manager creates nothing; it only lends its random stream to the replay.
            EntityManager replay(world, seed, DimId::Overworld);
            const Entity e = mgr.makeMob(c.kind, {2.5f, 70.0f, -1.5f});
            c.replay(e, replay);
            // Equal end states show that no draw was added or dropped, even one whose result is
            // not stored. For Zombie, whose replay is empty, it means creation leaves the stream
            // untouched.
            EXPECT_EQ(mgr.rngState, replay.rngState) << "no draw more or less";
        }
    }
}

// What the families change on a fresh record beyond their draws.
TEST(EntityKinds, FamiliesTouchUpTheirFreshRecords)
{
    using K = EntityType;
    testsupport::initBlockTables();
    World world;
    EntityManager mgr(world, 42, DimId::Overworld);
    // The slime's variant goes with its 1.3 box; both are set on creation and not taken from the
    // definition row.
    const Entity slime = mgr.makeMob(K::Slime, {0, 70, 0});
    EXPECT_EQ(slime.variant, 3);
    EXPECT_EQ(slime.size, glm::vec3(1.3f));
    const Entity tank = mgr.makeMob(K::SepticTank, {0, 70, 0});
    EXPECT_TRUE(tank.shielded);
    EXPECT_EQ(tank.variant, 3);
    for (const K t : {K::ScatlingRaft, K::HologramCat})
        EXPECT_TRUE(mgr.makeMob(t, {0, 70, 0}).tamed) << static_cast<int>(t);
    EXPECT_FALSE(mgr.makeMob(K::Scatling, {0, 70, 0}).tamed);
    const Entity vantosh = mgr.makeMob(K::Vantosh, {0, 70, 0});
    EXPECT_EQ(vantosh.specialCd, 3.0f);
    EXPECT_EQ(vantosh.shootCd, 2.0f);

    const Entity boss = mgr.makeMob(K::Zuvovoz, {0, 70, 0});
    EXPECT_TRUE(boss.angry && boss.specialUsed);
    EXPECT_EQ(boss.alert, 60.0f);
    // An assertion that stops the test, since the registry lookup on the next line needs a real
    // item.
    ASSERT_NE(boss.equipMain, ITEM_NONE);
    const ItemDef& sword = ItemRegistry::get(boss.equipMain);
    EXPECT_EQ(sword.tool, ToolType::Sword);
    // Walks the items above the block ids and requires that no sword hits harder than the one the
    // boss holds. Ties are allowed. A stronger sword added to the registry must therefore become
    // the boss's weapon, or this fails.
    for (int id = kBlockCount; id < ItemRegistry::count(); ++id) {
        const ItemDef& def = ItemRegistry::get(static_cast<ItemId>(id));
        if (def.tool == ToolType::Sword) {
            EXPECT_LE(def.attackDamage, sword.attackDamage) << id;
        }
    }
    // The size is asserted first because the lines below index into the list. The held sword is
    // also its first stack.
    ASSERT_EQ(boss.inventory.size(), 8u);
    EXPECT_EQ(boss.inventory[0].id, boss.equipMain);
    EXPECT_EQ(boss.inventory[2].id, items::ShotgunShell);
    EXPECT_EQ(boss.inventory[2].count, 64);
}

TEST(FishSpecies, WatersChooseOnlyTheirSpeciesAndEveryoneSomewhere)
{
    EXPECT_STREQ(fishSpecies(255).name, "Fish");
    EXPECT_EQ(fishSpecies(static_cast<uint8_t>(FishSpecies::FryDepotFish)).drop, items::FryDepot);
    EXPECT_EQ(fishSpecies(static_cast<uint8_t>(FishSpecies::CoffeeFish)).drop, items::CoffeeCup);
    std::set<int> salt;
    std::set<int> fresh;
    // Multiplying by a large odd number spreads the 4000 rolls over the 32-bit range; unsigned
    // overflow wraps by definition, so the rolls are the same in each run.
    for (uint32_t k = 0; k < 4000; ++k) {
        const uint32_t roll = k * 2654435761u;
        salt.insert(fishSpeciesForWater(true, roll));
        fresh.insert(fishSpeciesForWater(false, roll));
    }
    for (int id = 0; id < kFishSpeciesCount; ++id) {
        // Habitat 1 keeps a species to salt water and 2 to fresh water; other values allow both.
        // The sets are compared in both directions, so a species with no weight in water it
        // belongs to is caught as well.
        const uint32_t habitat = fishSpecies(static_cast<uint8_t>(id)).habitat;
        EXPECT_EQ(salt.count(id) > 0, habitat != 2) << id;
        EXPECT_EQ(fresh.count(id) > 0, habitat != 1) << id;
    }
    // Band edges of the weighted choice.
    struct Roll {
        bool salt;
        uint32_t roll;
        FishSpecies want;
    };
    // Rolls wrap at the sum of the weights, which is 79 for salt water and 54 for fresh. In salt
    // water 78 is the last roll of the last band, and 79 is back at Fish like roll 0; in fresh
    // water 97 acts as 43.
    for (const Roll r : {Roll{true, 9, FishSpecies::Fish}, {true, 10, FishSpecies::FryDepotFish},
                         {true, 78, FishSpecies::SeaTurtle}, {true, 79, FishSpecies::Fish},
                         {false, 29, FishSpecies::GooglyFish}, {false, 30, FishSpecies::BreadFish},
                         {false, 53, FishSpecies::CardboardFish}, {false, 54 + 43, FishSpecies::GoldfishInABag}})
        EXPECT_EQ(fishSpeciesForWater(r.salt, r.roll), static_cast<uint8_t>(r.want)) << r.roll;
}

TEST(BirdSpecies, FiveSpeciesPerClimate)
{
    // The climate follows from the position in the table, species i belonging to climate i / 5.
    // Inserting a species in the middle would move the later ones into the wrong climate.
    for (int i = 0; i < kBirdSpeciesCount; ++i)
        EXPECT_EQ(birdSpecies(static_cast<uint8_t>(i)).climate, static_cast<uint32_t>(i / 5)) << i;
    // An index past the end wraps round: 27 is 2 beyond the 25 species.
    EXPECT_EQ(&birdSpecies(27), &birdSpecies(2));
    // Roll 7 leaves 2 after division by 5, and the arid block starts at 15, so the result is 17.
    // In the next line an unknown climate uses the block at 5, and 5 + 3 gives 8.
    EXPECT_EQ(birdSpeciesForClimate(Climate::Arid, 7), 17);
    EXPECT_EQ(birdSpeciesForClimate(static_cast<Climate>(7), 3), 8) << "unknown climates read as temperate";
}

TEST(SpawnRules, RollTablesAndCandidateTests)
{
    using M = EntityManager;
    using K = EntityType;
    struct Pick {
        K got;
        K want;
    };
    // The rolls sit on band edges where a slip by one would show, such as 34 against 35 and 64
    // against 65. Negative rolls are included because a plain remainder keeps the sign in C++, yet
    // they still have to land on a kind in the table.
    const Pick picks[] = {
        {M::infernoHostileSpawnForRoll(34), K::Emberkin},        {M::infernoHostileSpawnForRoll(35), K::GurgleHalvorn},
        {M::infernoHostileSpawnForRoll(64), K::GurgleHalvorn},   {M::infernoHostileSpawnForRoll(65), K::Wailer},
        {M::infernoHostileSpawnForRoll(-1), K::Wailer},          {M::poopSpawnForRoll(0), K::Scatling},
        {M::poopSpawnForRoll(24), K::Scatling},                  {M::poopSpawnForRoll(25), K::DungBubble},
        {M::poopSpawnForRoll(40), K::CornbackScatling},          {M::poopSpawnForRoll(55), K::Dungworm},
        {M::poopSpawnForRoll(70), K::StoolCrab},                 {M::poopSpawnForRoll(80), K::PipeEel},
        {M::poopSpawnForRoll(86), K::MethaneFirefly},            {M::poopSpawnForRoll(92), K::Clogling},
        {M::poopSpawnForRoll(99), K::Scavenger},                 {M::poopSpawnForRoll(-90), K::Donkey},
        {M::jadeSpawnForRoll(0), K::Kith39},                     {M::jadeSpawnForRoll(-1), K::Foxblade},
        {M::jadeSpawnForRoll(35), K::Kith09},                    {M::ohioSpawnForRoll(true, true, 0), K::ToskoCube},
        {M::ohioSpawnForRoll(true, true, 5), K::ToskoCube},      {M::ohioSpawnForRoll(true, true, 8), K::ToskoCube},
        {M::ohioSpawnForRoll(false, true, 0), K::Slime},         {M::ohioSpawnForRoll(true, true, 6), K::GurgleToilet},
        {M::ohioSpawnForRoll(true, false, 7), K::Slime},         {M::revavAriSpawnForRoll(true, 3), K::Jorv},
        {M::revavAriSpawnForRoll(true, 6), K::Dilby},            {M::revavAriSpawnForRoll(false, 6), K::Jorv},
        {M::revavAriSpawnForRoll(false, 9), K::TallAlien},       {M::surfacePassiveSpawnForRoll(19, 2), K::Slime},
        {M::surfacePassiveSpawnForRoll(20, 2), K::Sheep},        {M::surfacePassiveSpawnForBiome(Biome::Jungle, 50, 4), K::Gubby},
        {M::surfacePassiveSpawnForBiome(Biome::Taiga, 50, 3), K::ArcticFox},
        {M::surfacePassiveSpawnForBiome(Biome::TevakCreek, 50, 3), K::Rabbit},
    };
    for (const Pick& p : picks)
        EXPECT_EQ(p.got, p.want);
    // Gubby is a jungle creature, so no roll in Plains may give it, whatever its sign.
    for (int r = -300; r < 300; ++r)
        EXPECT_NE(M::surfacePassiveSpawnForBiome(Biome::Plains, r, r), K::Gubby) << r;

    // A first argument of 15 passes when the third is true and fails when it is false. A second
    // argument of 8 fails, and so does a false last argument even with both levels at 0.
    EXPECT_TRUE(M::isDarkSpawnSpot(0, 0, false, true));
    EXPECT_TRUE(M::isDarkSpawnSpot(15, 0, true, true));
    EXPECT_FALSE(M::isDarkSpawnSpot(15, 0, false, true));
    EXPECT_FALSE(M::isDarkSpawnSpot(0, 8, false, true));
    EXPECT_FALSE(M::isDarkSpawnSpot(0, 0, false, false));
    // The accepted rolls are a band with an inclusive upper end at 11, and they count in the Weed
    // dimension alone: roll 9 is refused in the Overworld.
    EXPECT_TRUE(M::isOrielSpawnCandidate(DimId::Weed, 8) && M::isOrielSpawnCandidate(DimId::Weed, 11));
    EXPECT_FALSE(M::isOrielSpawnCandidate(DimId::Weed, 12) || M::isOrielSpawnCandidate(DimId::Overworld, 9));
    EXPECT_TRUE(M::isBoilerBotSpawnCandidate(DimId::Weed, Biome::Plains, false, 51));
    EXPECT_FALSE(M::isBoilerBotSpawnCandidate(DimId::Weed, Biome::Plains, false, 52));
    EXPECT_TRUE(M::isBuffaloSpawnCandidate(DimId::Weed, Biome::Plains, true, 7));
    EXPECT_FALSE(M::isBuffaloSpawnCandidate(DimId::Weed, Biome::Plains, true, 8));
    EXPECT_TRUE(M::isRedcapSecondmanRiderSpawn(DimId::Overworld, Biome::RedCap, true, 79));
    EXPECT_FALSE(M::isRedcapSecondmanRiderSpawn(DimId::Overworld, Biome::RedCap, true, 80));
    // A negative roll is refused, although it would pass a bare test for being below 80.
    EXPECT_FALSE(M::isRedcapSecondmanRiderSpawn(DimId::Overworld, Biome::RedCap, true, -1));
    EXPECT_TRUE(M::isOhioToskoSpawnCandidate(true, BlockId::OhioMemeOre, true, true));
    EXPECT_FALSE(M::isOhioToskoSpawnCandidate(true, BlockId::Grass, true, true));
    EXPECT_TRUE(M::canSummonSleepyStar(DimId::RevavAri, BlockId::SleepyStarAltar, items::StarCrystal));
    EXPECT_FALSE(M::canSummonSleepyStar(DimId::Overworld, BlockId::SleepyStarAltar, items::StarCrystal));
    EXPECT_FALSE(M::shouldDropMobItem(K::DealDough, items::WobbleToy, DimId::Overworld));
    // The same stick from the same creature is dropped in Jade and held back in the Overworld, so
    // the dimension takes part in the decision.
    EXPECT_FALSE(M::shouldDropMobItem(K::Kith09, items::Kith09Stick, DimId::Overworld));
    EXPECT_TRUE(M::shouldDropMobItem(K::Kith09, items::Kith09Stick, DimId::Jade));

    Entity e;
    // The tag ties a creature to one spawner's position, so a neighbouring spawner one block away
    // does not count it as its own.
    M::tagSpawnerMob(e, {4, 60, -2});
    EXPECT_TRUE(M::isSpawnerMobFor(e, {4, 60, -2}));
    EXPECT_FALSE(M::isSpawnerMobFor(e, {5, 60, -2}));
    // homeRadius is part of the tag: with another value in it the record no longer matches, even
    // though the position is still the right one. Code that changes homeRadius on a tagged
    // creature cuts it loose from its spawner.
    e.homeRadius = -4095.0f;
    EXPECT_FALSE(M::isSpawnerMobFor(e, {4, 60, -2}));
}

// One call makes two entities. The cube goes into the list first and the rider second, and the
// reference returned is the rider's.
TEST(SpawnRules, SecondmanRidesItsCube)
{
    testsupport::initBlockTables();
    World world;
    EntityManager mgr(world, 9, DimId::Overworld);
    Entity& rider = mgr.spawnSecondmanToskoRider({2.5f, 70.0f, 2.5f});
    // The id is copied so the rider can be recognised in the list later without going through the
    // reference again.
    const uint32_t riderId = rider.netId;
    ASSERT_EQ(mgr.count(), 2u);
    const Entity& cube = mgr.entities()[0];
    EXPECT_EQ(cube.type, EntityType::ToskoCube);
    const Entity& top = mgr.entities()[1];
    EXPECT_EQ(top.netId, riderId);
    EXPECT_EQ(top.type, EntityType::Secondman);
    // The link to the mount is the cube's netId, not a pointer or an index, so it does not depend
    // on where the cube sits in the list.
    EXPECT_EQ(top.vehicleNetId, cube.netId);
    // The rider's feet are placed 0.02 above the top of the cube's box, so the two boxes do not
    // overlap at the start.
    EXPECT_NEAR(top.pos.y, 70.0f + cube.size.y + 0.02f, 1e-5f);
}

} // namespace
} // namespace tevak2
