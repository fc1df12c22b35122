/*
 * Lets zombies work in small worlds and checks what they did to the blocks, the dropped items and
 * their own inventory. Each scene builds its own world and EntityManager, spawns one zombie and
 * steps the simulation for some seconds, while a single distant player and inventory serve them
 * all. The manager is created after its world and so destroyed before it. Results are looked up
 * again in the entity list after stepping, not read through the reference that spawn returned.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <memory>

namespace tevak2 {

namespace {

// The player and inventory of the whole suite, far from every scene.
struct GatheringBystander {
    std::unique_ptr<Player> player = std::make_unique<Player>();
    std::unique_ptr<Inventory> inventory = std::make_unique<Inventory>();

    GatheringBystander()
    {
        selftest::placePlayer(*player, {60.5f, 65.0f, 60.5f});
        player->mode = GameMode::Survival;
    }

    // Step i runs at t0 + dt * i, so 40 steps of 0.1 from 1.0 end at 4.9. A scene that steps twice
    // must pass a later t0 the second time, or its clock would run backwards.
    void steps(EntityManager& em, int count, float dt, double t0)
    {
        for (int i = 0; i < count; ++i)
            selftest::stepEntities(em, *player, *inventory, dt, t0 + dt * i, true);
    }
};

// Gives the last zombie in list order, or null when there is none. The pointer leads into the
// manager's own list, so fetch it again after more steps.
const Entity* lastZombie(const EntityManager& em)
{
    const Entity* found = nullptr;
    for (const Entity& e : em.entities())
        if (e.type == EntityType::Zombie)
            found = &e;
    return found;
}

// Sums the stacks whatever the item. A null entity counts as 0, so a lost zombie fails the check
// on carried items without being read.
int carriedCount(const Entity* e)
{
    int n = 0;
    if (e)
        for (const ItemStack& s : e->inventory)
            n += s.count;
    return n;
}

void gatheringBlockRules()
{
    CHECK(EntityManager::isTreeLog(BlockId::WoodOak));
    CHECK(EntityManager::isTreeLog(BlockId::SakuraWood));
    CHECK(!EntityManager::isTreeLog(BlockId::Planks));
    CHECK(EntityManager::isTreeLeaf(BlockId::LeavesBirch));
    CHECK(!EntityManager::isTreeLeaf(BlockId::Grass));
    // The crafting table sets the three rules apart: a mob may place it, but may neither build
    // with it nor mine it.
    CHECK(EntityManager::canMobPlaceBlock(BlockId::CraftingTable));
    CHECK(!EntityManager::canMobBuildWith(BlockId::CraftingTable));
    CHECK(!EntityManager::canMobMineBlock(BlockId::CraftingTable));
}

void logging(GatheringBystander& by)
{
    auto world = std::make_unique<World>();
    World& w = *world;
    selftest::neighborGround(w);
    selftest::fillCells(w, {6, 65, 6}, {6, 68, 6}, BlockId::WoodOak);
    for (int z = 5; z <= 7; ++z)
        for (int x = 5; x <= 7; ++x) {
            // The centre cell at y 68 is the top log of the trunk; a leaf set there would
            // overwrite it.
            if (x != 6 || z != 6)
                w.setBlock(x, 68, z, BlockId::LeavesOak);
            w.setBlock(x, 69, z, BlockId::LeavesOak);
        }
    selftest::markChunksReady(w);
    auto em = std::make_unique<EntityManager>(w, 4242u, DimId::Overworld);
    // A timer of 0 makes the search for work due at once; scenes that want no such work set 999.
    em->spawn(EntityType::Zombie, {4.5f, 65.0f, 6.5f}).actionTimer = 0.0f;
    // Ends as soon as the top log is gone, or after 400 steps, 40 seconds. The lower three logs
    // are not watched here, so the checks below test them separately.
    for (int i = 0; i < 400 && w.getBlock(6, 68, 6) == BlockId::WoodOak; ++i)
        selftest::stepEntities(*em, *by.player, *by.inventory, 0.1f, 1.0 + 0.1 * i, true);
    CHECK(w.getBlock(6, 65, 6) == BlockId::Air);
    CHECK(w.getBlock(6, 66, 6) == BlockId::Air);
    CHECK(w.getBlock(6, 67, 6) == BlockId::Air);
    CHECK(w.getBlock(6, 68, 6) == BlockId::Air);
    by.steps(*em, 150, 0.1f, 60.0);
    // The 15 seconds stepped after the felling leave time to pick up the drops before the
    // inventory is counted.
    const Entity* zombie = lastZombie(*em);
    const int carried = carriedCount(zombie);
    CHECK(zombie != nullptr);
    CHECK(carried > 0);
}

void lyingLogs(GatheringBystander& by)
{
    auto world = std::make_unique<World>();
    World& w = *world;
    selftest::neighborGround(w);
    selftest::fillCells(w, {2, 65, 2}, {5, 65, 2}, BlockId::WoodOak);
    selftest::markChunksReady(w);
    auto em = std::make_unique<EntityManager>(w, 777u, DimId::Overworld);
    em->spawn(EntityType::Zombie, {3.5f, 65.0f, 4.5f}).actionTimer = 0.0f;
    by.steps(*em, 40, 0.1f, 1.0);
    int logsLeft = 0;
    for (int x = 2; x <= 5; ++x)
        logsLeft += w.getBlock(x, 65, 2) == BlockId::WoodOak ? 1 : 0;
    // Four logs in a row on the ground, without leaves, are not a tree: after 4 seconds beside
    // them the zombie must have left each one in place.
    CHECK(logsLeft == 4);
}

void looting(GatheringBystander& by)
{
    auto world = std::make_unique<World>();
    selftest::neighborGround(*world);
    auto em = std::make_unique<EntityManager>(*world, 31337u, DimId::Overworld);
    em->spawnDrop({12.5f, 65.2f, 0.5f}, items::IronIngot, 3);
    Entity& spawned = em->spawn(EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    spawned.actionTimer = 999.0f;
    // A copy, because the position is compared after 200 steps have moved the zombie.
    const glm::vec3 start = spawned.pos;
    by.steps(*em, 200, 0.1f, 1.0);
    const Entity* zombie = lastZombie(*em);
    int dropsLeft = 0;
    for (const Entity& e : em->entities())
        dropsLeft += e.type == EntityType::ItemDrop ? 1 : 0;
    CHECK(zombie != nullptr);
    // The drop lies 12 blocks away along +x; passing x = 4.5 shows that the zombie walked towards
    // it, and the next check that the drop was taken.
    CHECK(zombie && zombie->pos.x > start.x + 4.0f);
    CHECK(dropsLeft == 0);
}

void crafting(GatheringBystander& by)
{
    auto world = std::make_unique<World>();
    World& w = *world;
    selftest::neighborGround(w);
    auto em = std::make_unique<EntityManager>(w, 5150u, DimId::Overworld);
    Entity& spawned = em->spawn(EntityType::Zombie, {0.5f, 65.0f, 0.5f});
    spawned.actionTimer = 999.0f;
    // The zombie starts with materials alone, so the table in the world and the gear it wears have
    // to come from its own crafting.
    spawned.inventory.push_back(ItemStack(items::IronIngot, 20));
    spawned.inventory.push_back(ItemStack(items::Stick, 4));
    spawned.inventory.push_back(ItemStack(static_cast<ItemId>(BlockId::Planks), 4));
    by.steps(*em, 1, 0.05f, 1.0);
    // A zombie the step removed fails the check instead of being read from the emptied list.
    const Entity* m = em->entities().empty() ? nullptr : &em->entities().front();
    // After a single step of 0.05 seconds the main hand must still be empty, which shows that the
    // sword found later was not there from the start.
    selftest::report(m && m->equipMain == ITEM_NONE, "m->equipMain == ITEM_NONE", __FILE__, __LINE__);
    by.steps(*em, 200, 0.1f, 2.0);
    m = lastZombie(*em);
    CHECK(m != nullptr);
    // A failed CHECK does not leave the function, so the null case has to return before the reads
    // below.
    if (m == nullptr)
        return;
    CHECK(m->hasCraftStation);
    CHECK(w.getBlock(m->craftStation.x, m->craftStation.y, m->craftStation.z) == BlockId::CraftingTable);
    CHECK(m->equipMain == items::IronSword);
    // Either piece of armour is enough, so the test does not fix which one is made first.
    CHECK(m->equipArmor[1] == items::IronChest || m->equipArmor[0] == items::IronHelmet);
}

} // namespace

void testNeighborGathering()
{
    selftest::describe("neighbor mobs: logging, looting, crafting");
    selftest::initTables();
    GatheringBystander by;
    gatheringBlockRules();
    logging(by);
    lyingLogs(by);
    looting(by);
    crafting(by);
}

} // namespace tevak2
