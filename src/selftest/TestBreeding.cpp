/*
 * Tests animal breeding from the food and spawn tables through two generations of cows to a caged
 * animal stored in an inventory. The early checks build their own small worlds or call static
 * functions. The later ones share one grass world and a Farm, whose indices and family ids pass
 * from founders to breedingOverTime to secondGeneration, so these must run in that order. The last
 * two are linked by a CagedAnimalData value, filled by one and stored by the other.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "entity/MobData.h"
#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

const AnimalTraits kSteroidTraits{220, 216, 205, 144, 133, 211};

void breedingFood()
{
    CHECK(EntityManager::breedingFood(EntityType::Cow) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Sheep) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Pig) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Chicken) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Rabbit) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::ArcticFox) == (ItemId)items::AnimalFeed);
    CHECK(EntityManager::breedingFood(EntityType::Donkey) == (ItemId)items::AnimalFeed);
    // A creature that cannot be bred reports ITEM_NONE instead of a food.
    CHECK(EntityManager::breedingFood(EntityType::Zombie) == ITEM_NONE);
}

// What the rest of the suite takes for granted about the tables.
void tableShape()
{
    CHECK(ITEM_NONE == 0xFFFF);
    CHECK(static_cast<int>(EntityType::Cow) == 0);
    CHECK(static_cast<int>(EntityType::Donkey) == 113);
    CHECK(static_cast<int>(EntityType::Projectile) == 30);
    CHECK(sizeof(AnimalTraits) == 6);
    // 100 stands for normal size: steroidsAndCage expects a bodySize of 205 to give 2.05 times the
    // base width.
    CHECK(AnimalTraits{}.bodySize == 100);
    // 255 marks an empty cage, because type 0 is already a real animal, the cow.
    CHECK(CagedAnimalData{}.type == 255);
    CHECK(!CagedAnimalData{}.occupied());
}

void spawnTables()
{
    // One counter runs through both loops. It is checked to be 0 after the jade rolls, so the
    // final 10 comes from the poop table alone, 10 rolls in 100.
    int donkeySlots = 0;
    for (int roll = 0; roll < 100; ++roll)
        donkeySlots += EntityManager::jadeSpawnForRoll(roll) == EntityType::Donkey ? 1 : 0;
    CHECK(donkeySlots == 0);
    for (int roll = 0; roll < 100; ++roll)
        donkeySlots += EntityManager::poopSpawnForRoll(roll) == EntityType::Donkey ? 1 : 0;
    CHECK(donkeySlots == 10);
    CHECK(EntityManager::jadeSpawnForRoll(0) == EntityType::Kith39);
    // A roll below the range must still give a valid creature, not read outside the table.
    CHECK(EntityManager::jadeSpawnForRoll(-1) == EntityType::Foxblade);
}

void traitsByBiomeAndInheritance()
{
    // The three calls share one seed, so the differences checked below come from the biome.
    // Repeating the plains call must give identical traits.
    const AnimalTraits plains = EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Plains, 77u);
    const AnimalTraits desert = EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Desert, 77u);
    const AnimalTraits jungle = EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Jungle, 77u);
    CHECK(plains.meatYield > desert.meatYield);
    CHECK(desert.ephedrineYield > plains.ephedrineYield);
    CHECK(jungle.manureRate > plains.manureRate);
    CHECK(EntityManager::wildAnimalTraits(EntityType::Cow, DimId::Overworld, Biome::Plains, 77u) == plains);

    // With both parents at 190 in each trait, there is no spread between them to explain a change.
    // A child may drop by at most 32, to 158.
    const AnimalTraits parent{190, 190, 190, 190, 190, 190};
    const AnimalTraits inherited = EntityManager::inheritAnimalTraits(parent, parent, 31337u);
    CHECK(inherited.meatYield >= 158 && inherited.moveSpeed >= 158 && inherited.bodySize >= 158);
    CHECK(inherited.agingSpeed >= 158 && inherited.ephedrineYield >= 158 && inherited.manureRate >= 158);
}

// Taming and mounting go through the same interactEntity call. What the player holds and whether
// the donkey is tame decide the result.
void donkey()
{
    auto world = std::make_unique<World>();
    selftest::fillCells(*world, {-2, 63, -2}, {2, 63, 2}, BlockId::SakuraGrass);
    auto player = std::make_unique<Player>();
    Player& rider = *player;
    rider.mode = GameMode::Survival;
    selftest::placePlayer(rider, {-1.5f, 64.0f, 0.5f});
    auto inventory = std::make_unique<Inventory>();
    Inventory& tack = *inventory;
    // The single apple must be used up by taming, which is why the mode is Survival and the count
    // is checked for 0.
    tack.slot(tack.selectedHotbar()) = ItemStack(items::Apple, 1);
    // Declared after the world it is built on, so it is destroyed before it. The other scenes keep
    // the same order.
    auto em = std::make_unique<EntityManager>(*world, 853219u, DimId::Poop);
    EntityManager& poopAnimals = *em;
    poopAnimals.spawn(EntityType::Donkey, {0.5f, 64.0f, 0.5f});
    CHECK(poopAnimals.interactEntity(0, rider, tack));
    CHECK(poopAnimals.entities()[0].tamed);
    CHECK(tack.count(items::Apple) == 0);
    // Empties the hand so that the second call mounts the donkey and cannot be taken as feeding.
    tack.slot(tack.selectedHotbar()) = ItemStack();
    CHECK(poopAnimals.interactEntity(0, rider, tack));
    CHECK(poopAnimals.entities()[0].ridden);
    CHECK(rider.riding);
}

// Puts a weakened secondman in a two-block column of water on stone and expects its health to rise
// within half a second. The creative player stands about 27 blocks away, well clear of the scene.
void secondmanRecovers()
{
    auto world = std::make_unique<World>();
    world->setBlock(0, 63, 0, BlockId::Stone);
    world->setBlock(0, 64, 0, BlockId::Water);
    world->setBlock(0, 65, 0, BlockId::Water);
    auto player = std::make_unique<Player>();
    player->mode = GameMode::Creative;
    selftest::placePlayer(*player, {20.0f, 64.0f, 20.0f});
    auto inventory = std::make_unique<Inventory>();
    auto em = std::make_unique<EntityManager>(*world, 19u, DimId::Overworld);
    EntityManager& secondmen = *em;
    secondmen.spawn(EntityType::Secondman, {0.5f, 64.0f, 0.5f}).health = 5.0f;
    selftest::stepEntities(secondmen, *player, *inventory, 0.5f, 1.0, false);
    // A secondman that died in the step is gone from the list: it fails the check instead of being read past.
    const std::vector<Entity>& after = secondmen.entities();
    selftest::report(!after.empty() && after[0].health > 5.0f, "secondmen.entities()[0].health > 5.0f", __FILE__,
                     __LINE__);
}

// The breeding scene's manager, player and inventory, kept for the later steps.
struct Farm {
    // Built on a World the Farm does not own, so that world must outlive the Farm.
    std::unique_ptr<EntityManager> manager;
    std::unique_ptr<Player> player = std::make_unique<Player>();
    std::unique_ptr<Inventory> inventory = std::make_unique<Inventory>();
    // Positions in the manager's entity list, -1 until founders finds the two cows. They stay
    // right only while earlier entities keep their places.
    int ia = -1;
    int ib = -1;
    // Filled in breedingOverTime once the founders have bred. secondGeneration then uses them to
    // recognise the founders as grandparents.
    uint32_t originalFamilyA = 0;
    uint32_t originalFamilyB = 0;
    // Index of the first calf, or -1 if none was born, in which case secondGeneration does
    // nothing.
    int grownChild = -1;

    // player has its default initialiser, which runs before the constructor body, so it can be
    // used here.
    explicit Farm(World& world) : manager(std::make_unique<EntityManager>(world, 4242u, DimId::Overworld))
    {
        player->mode = GameMode::Survival;
        selftest::placePlayer(*player, {-5.0f, 64.0f, 0.5f});
    }

    // Advances the scene in ticks of 0.1 s from time t0. For example, 120 steps from 1.0 cover 12
    // seconds, with the last tick at 12.9.
    void steps(int count, double t0)
    {
        for (int i = 0; i < count; ++i)
            selftest::stepEntities(*manager, *player, *inventory, 0.1f, t0 + 0.1 * i, false);
    }
};

// Spawns two adults ready to breed, tests the ephedra interaction on one, then feeds both. It
// leaves them in love for breedingOverTime.
void founders(Farm& farm)
{
    EntityManager& em = *farm.manager;
    Player& p = *farm.player;
    Inventory& inv = *farm.inventory;
    for (const float x : {0.5f, 2.2f}) {
        // Finish with this reference before the next spawn: the entities live in a vector, which
        // may move them when it grows.
        Entity& cow = em.spawn(EntityType::Cow, {x, 64.0f, 0.5f});
        // Ages below 0 are babies, so 0 makes the cow an adult at once.
        cow.age = 0.0f;
        cow.breedCooldown = 0.0f;
    }
    int& ia = farm.ia;
    int& ib = farm.ib;
    for (int i = 0; i < static_cast<int>(em.entities().size()); ++i) {
        if (em.entities()[static_cast<size_t>(i)].type != EntityType::Cow)
            continue;
        if (ia < 0)
            ia = i;
        else if (ib < 0)
            ib = i;
    }
    CHECK(ia >= 0 && ib >= 0);
    // Stops here after a failed search, since -1 cast to size_t would index far outside the list.
    if (ia < 0 || ib < 0)
        return;
    // Raised before the ephedra interaction, which is expected to yield three items below.
    em.mutableEntities()[static_cast<size_t>(ia)].traits.ephedrineYield = 200;
    const float cowBefore = em.entities()[static_cast<size_t>(ia)].health;
    const float ephedraHit = EntityManager::ephedraDamage(EntityType::Cow);
    // The damage is a quarter of maximum health, so a single dose does not kill a healthy animal.
    // The same expression is evaluated on both sides, so an exact comparison works.
    CHECK(ephedraHit == mobDef(EntityType::Cow).maxHealth * 0.25f);
    CHECK(EntityManager::ephedraDamage(EntityType::ArcticFox) == mobDef(EntityType::ArcticFox).maxHealth * 0.25f);
    CHECK(EntityManager::ephedraDamage(EntityType::Zombie) == 0.0f);

    inv.slot(inv.selectedHotbar()) = ItemStack(static_cast<ItemId>(BlockId::EphedraSinica), 1);
    CHECK(em.interactEntity(ia, p, inv));
    CHECK(std::abs(em.entities()[ia].health - (cowBefore - ephedraHit)) < 0.001f);
    CHECK(inv.count(items::EphedrineInfusedAnimalUrine) == 3);
    // Ephedra must hurt the cow and give items without starting love mode, or the feeding checks
    // below would prove nothing.
    CHECK(em.entities()[ia].inLove <= 0.0f);

    // Two feed for two cows, one used by each call, so the count falls from 2 to 1 to 0.
    inv.slot(inv.selectedHotbar()) = ItemStack(items::AnimalFeed, 2);
    CHECK(em.interactEntity(ia, p, inv));
    CHECK(inv.slot(inv.selectedHotbar()).count == 1);
    CHECK(em.interactEntity(ib, p, inv));
    CHECK(inv.slot(inv.selectedHotbar()).count == 0);
    int loveCount = 0;
    for (const Entity& e : em.entities())
        loveCount += e.type == EntityType::Cow && e.inLove > 0.0f ? 1 : 0;
    CHECK(loveCount == 2);
}

// Runs the scene until a calf is born, then checks its family data, that feeding speeds its
// growth, and that a parent cannot be fed into love again straight away.
void breedingOverTime(Farm& farm)
{
    EntityManager& em = *farm.manager;
    Inventory& inv = *farm.inventory;
    // The hand is cleared so that no held item affects the simulation.
    inv.slot(inv.selectedHotbar()) = ItemStack();
    farm.steps(120, 1.0);
    int cows = 0;
    int babies = 0;
    for (const Entity& e : em.entities()) {
        if (e.type != EntityType::Cow)
            continue;
        ++cows;
        babies += e.age < 0.0f ? 1 : 0;
    }
    CHECK(cows >= 3);
    CHECK(babies >= 1);

    const uint32_t originalFamilyA = em.entities()[static_cast<size_t>(farm.ia)].familyId;
    const uint32_t originalFamilyB = em.entities()[static_cast<size_t>(farm.ib)].familyId;
    farm.originalFamilyA = originalFamilyA;
    farm.originalFamilyB = originalFamilyB;
    CHECK(originalFamilyA != 0 && originalFamilyB != 0 && originalFamilyA != originalFamilyB);
    // A reference into the Farm, so the index found here is kept for secondGeneration. The search
    // stops at the first calf.
    int& grownChild = farm.grownChild;
    for (int i = 0; i < static_cast<int>(em.entities().size()) && grownChild < 0; ++i) {
        const Entity& e = em.entities()[static_cast<size_t>(i)];
        if (e.type == EntityType::Cow && e.age < 0.0f)
            grownChild = i;
    }
    if (grownChild >= 0) {
        const Entity& e = em.entities()[static_cast<size_t>(grownChild)];
        CHECK(e.familyGeneration == 1u);
        // Which founder counts as parent A is not fixed, so both orders are accepted.
        CHECK((e.parentFamilyA == originalFamilyA && e.parentFamilyB == originalFamilyB) ||
              (e.parentFamilyA == originalFamilyB && e.parentFamilyB == originalFamilyA));
    }
    CHECK(grownChild >= 0);
    if (grownChild >= 0) {
        const float ageBeforeFeed = em.entities()[static_cast<size_t>(grownChild)].age;
        CHECK(em.feedAnimal(grownChild) == AnimalFeedOutcome::BabyGrew);
        // A baby's age is negative and climbs towards 0, so growing means a larger value.
        CHECK(em.entities()[grownChild].age > ageBeforeFeed);
    }

    const int ia = farm.ia;
    // A founder that has just bred refuses food, and the loop below makes sure that no adult cow
    // is left in love.
    CHECK(em.feedAnimal(ia) == AnimalFeedOutcome::Busy);
    for (const Entity& e : em.entities())
        if (e.type == EntityType::Cow && e.age >= 0.0f)
            CHECK(e.inLove <= 0.0f);
}

// Makes the calf an adult by hand and pairs it with a new cow, instead of waiting for it to grow
// up. Their calf should turn the two founders into grandparents.
void secondGeneration(Farm& farm)
{
    if (farm.grownChild < 0)
        return;
    EntityManager& em = *farm.manager;
    Entity& child = em.mutableEntities()[static_cast<size_t>(farm.grownChild)];
    child.age = 0.0f;
    child.breedCooldown = 0.0f;
    child.inLove = 30.0f;
    // Last use of child before the spawn below, which may move the entities and leave the
    // reference dangling. The new position is 1.2 blocks from the mate.
    child.pos = glm::vec3(0.8f, 64.0f, 2.5f);
    Entity& mate = em.spawn(EntityType::Cow, {2.0f, 64.0f, 2.5f});
    mate.age = 0.0f;
    mate.breedCooldown = 0.0f;
    mate.inLove = 30.0f;
    // Only 0.4 s pass, so the pair has to be close and already in love for a calf to appear.
    farm.steps(4, 20.0);
    const uint32_t originalFamilyA = farm.originalFamilyA;
    const uint32_t originalFamilyB = farm.originalFamilyB;
    int grandparents = 0;
    int secondGenerationBabies = 0;
    for (const Entity& e : em.entities()) {
        if (e.type != EntityType::Cow)
            continue;
        if (e.grandparent) {
            ++grandparents;
            CHECK(e.familyId == originalFamilyA || e.familyId == originalFamilyB);
        }
        secondGenerationBabies += e.age < 0.0f && e.familyGeneration > 1 ? 1 : 0;
    }
    // Exactly two: the founders. The mate was spawned without known parents, so it adds no
    // grandparents.
    CHECK(grandparents == 2);
    CHECK(secondGenerationBabies >= 1);
}

// Uses its own manager so that index 0 is the cow spawned here. Fills the caller's cage, which
// must stay occupied after the release because cageInInventory stores it next.
void steroidsAndCage(World& world, CagedAnimalData& cage)
{
    auto em = std::make_unique<EntityManager>(world, 9123u, DimId::Overworld);
    EntityManager& transport = *em;
    Entity& cow = transport.spawn(EntityType::Cow, {4.5f, 64.0f, 4.5f});
    cow.traits = AnimalTraits{177, 166, 155, 144, 133, 211};
    cow.familyGeneration = 3;
    cow.grandparent = true;
    CHECK(transport.applySteroid(0));
    // A second dose is accepted but does not stack. The first three traits rise by 50 once, and
    // the first stops at 220: 177 + 50 would be 227, while 166 becomes 216 and 155 becomes 205.
    CHECK(transport.applySteroid(0));
    CHECK(transport.entities()[0].steroidStacks == 1);
    CHECK(transport.entities()[0].traits == (AnimalTraits{220,216,205,144,133,211}));
    CHECK(transport.feedAnimal(0) == AnimalFeedOutcome::Busy);

    CHECK(transport.captureAnimal(0, cage));
    CHECK(cage.occupied() && cage.type == (uint8_t)EntityType::Cow);
    CHECK(cage.traits == (AnimalTraits{220,216,205,144,133,211}));
    // The upper six bits of flags hold the steroid stacks, so one stack adds 4 to the byte. The
    // two low bits are left out by the shift.
    CHECK(((cage.flags >> 2u) & 0x3Fu) == 1u);
    // Capturing marks the cow dead but leaves it in the list at this point, so index 0 can still
    // be read.
    CHECK(!transport.entities()[0].alive);

    const Entity* released = transport.releaseAnimal(cage, {-2.5f, 64.0f, -2.5f});
    CHECK(released != nullptr);
    if (!released)
        return;
    CHECK(released->traits == cage.traits);
    // Generation, grandparent status and steroid stack must survive the trip through the cage
    // along with the traits.
    CHECK(released->familyGeneration == 3u && released->grandparent);
    CHECK(released->steroidStacks == 1u);
    // Width follows from the bodySize trait: 205 / 100 gives 2.05 times the normal cow.
    CHECK(std::abs(released->size.x - mobDef(EntityType::Cow).size.x * 2.05f) < 0.001f);
}

// Checks that an occupied cage keeps its animal when its stack is collected and the storage is
// rearranged.
void cageInInventory(const CagedAnimalData& cage)
{
    auto inventory = std::make_unique<Inventory>();
    Inventory& cages = *inventory;
    ItemStack occupied(ItemRegistry::byName("caged_animal"), 1);
    occupied.caged = cage;
    // A result of 0 means nothing was left over, so the whole stack found room.
    CHECK(cages.addCollected(occupied) == 0);
    // Adds a second kind of item, so that normalizeStorage has more than the cage to arrange.
    cages.addToStorage(items::Diamond, 5);
    cages.normalizeStorage();
    bool foundCage = false;
    // The cage may end up in storage or on the hotbar, so both are searched, and finding it in
    // either is enough.
    for (const ItemStack& s : cages.storage()) {
        if (s.id != occupied.id || !s.caged.occupied())
            continue;
        CHECK(s.caged.traits == cage.traits);
        foundCage = true;
    }
    for (int i = 0; i < Inventory::kHotbarSize; ++i) {
        if (cages.slot(i).id != occupied.id || !cages.slot(i).caged.occupied())
            continue;
        CHECK(cages.slot(i).caged.traits == cage.traits);
        foundCage = true;
    }
    CHECK(foundCage);
}

} // namespace

// initTables runs before the checks that look up mobs and items. The world is created before the
// Farm and so outlives its manager.
void testBreeding()
{
    selftest::describe("animal breeding");
    selftest::initTables();
    breedingFood();
    tableShape();
    spawnTables();
    donkey();
    secondmanRecovers();
    traitsByBiomeAndInheritance();

    auto world = std::make_unique<World>();
    selftest::fillCells(*world, {-6, 63, -6}, {6, 63, 6}, BlockId::Grass);
    auto farm = std::make_unique<Farm>(*world);
    founders(*farm);
    breedingOverTime(*farm);
    secondGeneration(*farm);
    CagedAnimalData cage;
    steroidsAndCage(*world, cage);
    cageInInventory(cage);
}

} // namespace tevak2
