/*
 * Checks the rules of animal breeding, from constant tables to live animals. The first four
 * helpers compare constants or call static EntityManager functions and need no world. After them,
 * founders and steroidsAndCage each build their own entity manager on one shared world with a
 * grass floor. The cage that steroidsAndCage fills is then handed to cageInInventory, so these two
 * have to run in that order. Seeds are fixed numbers, so that a failure can be repeated.
 */
#include "util/selftest/EntityFixture.h"
#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

#include "block/ItemIds.h"
#include "entity/MobData.h"
#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

const AnimalTraits kSteroidTraits{220, 216, 205, 144, 133, 211};

// The seven animals checked share one feed item, while the zombie stands for mobs that cannot be
// bred and must answer ITEM_NONE.
void breedingFood()
{
    CHECK(EntityManager::breedingFood(EntityType::Cow) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Sheep) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Pig) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Chicken) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Rabbit) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::ArcticFox) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Donkey) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Zombie) == ITEM_NONE);
}

// What the rest of the suite takes for granted about the tables.
void tableShape()
{
    CHECK(ITEM_NONE == 0xFFFF);
    // These numbers matter beyond the enum, since a caged animal keeps its type as a single byte:
    // Donkey at 113 still fits.
    CHECK(static_cast<int>(EntityType::Cow) == 0);
    CHECK(static_cast<int>(EntityType::Donkey) == 113);
    CHECK(static_cast<int>(EntityType::Projectile) == 30);
    // Six one-byte traits without padding. A seventh trait breaks this check and also the
    // six-value lists used in this suite.
    CHECK(sizeof(AnimalTraits) == 6);
    CHECK(AnimalTraits{}.bodySize == 100);
    // An empty cage is marked by 255, because zero is already the cow.
    CHECK(CagedAnimalData{}.type == 255);
    CHECK(!CagedAnimalData{}.hasAnimal());
}

// Goes through the 100 rolls from 0 to 99, so the share of a mob is counted exactly, not sampled.
void spawnTables()
{
    int donkeySlots = 0;
    for (int roll = 0; roll < 100; ++roll)
        donkeySlots += EntityManager::jadeSpawnForRoll(roll) == EntityType::Donkey ? 1 : 0;
    CHECK(donkeySlots == 0);
    // The counter is not reset: it is still 0 if the jade check held, so 10 here means ten poop
    // rolls out of 100.
    for (int roll = 0; roll < 100; ++roll)
        donkeySlots += EntityManager::poopSpawnForRoll(roll) == EntityType::Donkey ? 1 : 0;
    CHECK(donkeySlots == 10);
    CHECK(EntityManager::jadeSpawnForRoll(0) == EntityType::Kith39);
    // A roll below the range still has to yield a definite mob.
    CHECK(EntityManager::jadeSpawnForRoll(-1) == EntityType::Foxblade);
}

void traitsByBiomeAndInheritance()
{
    // The three cows share species, dimension and seed, so a difference between them can come only
    // from the biome.
    const AnimalTraits plains = EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Plains, 77u);
    const AnimalTraits desert = EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Desert, 77u);
    const AnimalTraits jungle = EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Jungle, 77u);
    CHECK(plains.meatYield > desert.meatYield);
    CHECK(desert.ephedrineYield > plains.ephedrineYield);
    CHECK(jungle.manureRate > plains.manureRate);
    // The same arguments must give the same traits again; the function may not depend on hidden
    // state.
    CHECK(EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Plains, 77u) == plains);

    const AnimalTraits parent{190, 190, 190, 190, 190, 190};
    // With both parents at 190, a floor of 158 lets a trait fall by at most 32 in one generation.
    const AnimalTraits inherited = EntityManager::inheritAnimalTraits(parent, parent, 31337u);
    CHECK(inherited.meatYield >= 158 && inherited.moveSpeed >= 158 && inherited.bodySize >= 158);
    CHECK(inherited.agingSpeed >= 158 && inherited.ephedrineYield >= 158 && inherited.manureRate >= 158);
}

void founders(World& world)
{
    auto em = std::make_unique<EntityManager>(world, 4242u, DimId::Overworld);
    for (const float x : {0.5f, 2.2f}) {
        Entity& cow = em->spawn(EntityType::Cow, {x, 64.0f, 0.5f});
        cow.age = 0.0f;
        cow.breedCooldown = 0.0f;
    }
    // Picks the first two cows by index, and stays at -1 if fewer than two are found.
    int ia = -1;
    int ib = -1;
    for (int i = 0; i < static_cast<int>(em->entities().size()); ++i) {
        if (em->entities()[static_cast<size_t>(i)].type != EntityType::Cow)
            continue;
        if (ia < 0)
            ia = i;
        else if (ib < 0)
            ib = i;
    }
    CHECK(ia >= 0 && ib >= 0);
    const float ephedraHit = EntityManager::ephedraDamage(EntityType::Cow);
    // Exact equality is fair here: multiplying a float by 0.25 only shifts its exponent.
    CHECK(ephedraHit == mobDef(EntityType::Cow).maxHealth * 0.25f);
    CHECK(EntityManager::ephedraDamage(EntityType::ArcticFox) == mobDef(EntityType::ArcticFox).maxHealth * 0.25f);
    CHECK(EntityManager::ephedraDamage(EntityType::Zombie) == 0.0f);
}

// Follows one cow through steroid, capture and release. The cage is an output that the caller uses
// again afterwards.
void steroidsAndCage(World& world, CagedAnimalData& cage)
{
    auto em = std::make_unique<EntityManager>(world, 9123u, DimId::Overworld);
    EntityManager& transport = *em;
    Entity& cow = transport.spawn(EntityType::Cow, {4.5f, 64.0f, 4.5f});
    cow.traits = AnimalTraits{177, 166, 155, 144, 133, 211};
    cow.familyGeneration = 3;
    cow.grandparent = true;
    CHECK(transport.applySteroid(0));
    // The second dose is accepted too, but must change nothing: the stack count stays at 1 and the
    // traits show one rise, such as 166 to 216.
    CHECK(transport.applySteroid(0));
    CHECK(transport.entities()[0].steroidStacks == 1);
    CHECK(transport.entities()[0].traits == (AnimalTraits{220, 216, 205, 144, 133, 211}));
    CHECK(transport.feedAnimal(0) == AnimalFeedOutcome::Busy);

    CHECK(transport.captureAnimal(0, cage));
    CHECK(cage.hasAnimal() && cage.type == (uint8_t)EntityType::Cow);
    CHECK(cage.traits == (AnimalTraits{220, 216, 205, 144, 133, 211}));
    // The stack count sits in the flags above the two lowest bits, six bits wide, so one stack
    // adds 1 << 2 = 4.
    CHECK(((cage.flags >> 2u) & 0x3Fu) == 1u);
    // The captured cow must be dead in the world, or it would exist twice.
    CHECK(!transport.entities()[0].alive);

    const Entity* released = transport.releaseAnimal(cage, {-2.5f, 64.0f, -2.5f});
    CHECK(released != nullptr);
    // The checks below read through this pointer, so a failed release has to end the helper here.
    if (!released)
        return;
    CHECK(released->traits == cage.traits);
    CHECK(released->familyGeneration == 3u && released->grandparent);
    CHECK(released->steroidStacks == 1u);
    // The factor 2.05 goes with the 205 among the traits, 100 being the default body size. The
    // tolerance absorbs float rounding.
    CHECK(std::abs(released->size.x - mobDef(EntityType::Cow).size.x * 2.05f) < 0.001f);
}

// Adds a filled cage, then diamonds, then normalises the storage, to see that the animal's data
// survives the moves.
void cageInInventory(const CagedAnimalData& cage)
{
    auto inventory = std::make_unique<Inventory>();
    Inventory& cages = *inventory;
    ItemStack occupied(ItemRegistry::byName("caged_animal"), 1);
    occupied.caged = cage;
    CHECK(cages.addCollected(occupied) == 0);
    cages.addToStorage(items::Diamond, 5);
    cages.normalizeStorage();
    bool foundCage = false;
    // The cage may lie in storage or in the hotbar, so both are searched. Without foundCage a lost
    // cage would pass unnoticed, as neither loop would check anything.
    for (const ItemStack& s : cages.storage()) {
        if (s.id != occupied.id || !s.caged.hasAnimal())
            continue;
        CHECK(s.caged.traits == cage.traits);
        foundCage = true;
    }
    for (int i = 0; i < Inventory::kHotbarSize; ++i) {
        if (cages.slot(i).id != occupied.id || !cages.slot(i).caged.hasAnimal())
            continue;
        CHECK(cages.slot(i).caged.traits == cage.traits);
        foundCage = true;
    }
    CHECK(foundCage);
}

} // namespace

void testBreeding()
{
    selftest::describe("animal breeding");
    selftest::initTables();
    breedingFood();
    tableShape();
    spawnTables();
    traitsByBiomeAndInheritance();

    auto world = std::make_unique<World>();
    // The floor at height 63 lies under the spawn points at height 64.
    selftest::fillCells(*world, {-6, 63, -6}, {6, 63, 6}, BlockId::Grass);
    founders(*world);
    CagedAnimalData cage;
    steroidsAndCage(*world, cage);
    // Relies on releaseAnimal having left the cage's data in place, because the helper looks for a
    // stack that still has its animal.
    cageInInventory(cage);
}

} // namespace tevak2
