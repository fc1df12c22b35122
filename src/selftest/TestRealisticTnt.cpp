/*
 * Sets off blasts in small throwaway worlds and checks what they leave behind: pressure curve,
 * craters, shielding, falling charges, delayed sound, chest spills, quarry shots and water. A
 * typical scenario builds its own RealBlastSet, fills in ground, places and ignites a TNT block,
 * then steps the system past the fuse. It judges the result from lastBlast(), the world's cells,
 * the entities and the callbacks. The registries must be initialised before any scenario runs,
 * which testRealisticTnt does first.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "inventory/Inventory.h"
#include "world/ContainerStore.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/BlastPhysics.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/MachineSimulation.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace tevak2 {

namespace BP = BlastPhysics;

namespace {

// One blast's world, bodies and explosives; destroyed system first.
struct RealBlastSet {
    explicit RealBlastSet(uint32_t seed) : em(w, seed, DimId::Overworld), tnt(w, em) {}
    // Members are built in this order whatever the initialiser list says: em takes w, and tnt
    // takes both, so w must stay first and tnt last.
    World w;
    EntityManager em;
    TntSystem tnt;

    // Both corners are included, so -12 to 12 fills 25 cells along an axis. If lo exceeds hi on
    // any axis, nothing is written.
    void fill(glm::ivec3 lo, glm::ivec3 hi, BlockId id)
    {
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                for (int x = lo.x; x <= hi.x; ++x)
                    w.setBlock(x, y, z, id);
    }
    // Gives null when no entity has the id, but a dead entity still in the list is returned, so
    // callers test alive themselves. The pointer leads into em's own list; look it up again after
    // a step that may change that list.
    const Entity* byId(uint32_t id) const
    {
        for (const Entity& e : em.entities())
            if (e.netId == id)
                return &e;
        return nullptr;
    }
};

void realFormulas()
{
    const float w = BP::chargeKgFor(7.0f);
    bool falling = true;
    float last = 1e30f;
    // Samples 0.5 m to 29.5 m in half-metre steps. Pressure must drop strictly at each one, so a
    // flat stretch or a clamped value near the charge fails too.
    for (int i = 1; i <= 59; ++i) {
        const float p = BP::overpressureKPa(0.5f * static_cast<float>(i), w);
        falling = falling && p < last;
        last = p;
    }
    CHECK(w > 0.0f);
    CHECK(std::abs(BP::overpressureKPa(7.0f, w) - 3.5f) < 0.05f);
    CHECK(falling);
    CHECK(BP::harmFraction(1.0f, 7.0f) == 1.0f);
    CHECK(BP::harmFraction(7.0f, 7.0f) == 0.0f);
    CHECK(BP::harmFraction(3.0f, 7.0f) > BP::harmFraction(5.0f, 7.0f));
    // Blast distance scales with the cube root of the charge: 2 / cbrt(1) and 4 / cbrt(8) are both
    // 2, so the two pressures must agree.
    CHECK(std::abs(BP::overpressureKPa(2.0f, 1.0f) - BP::overpressureKPa(4.0f, 8.0f)) < 0.01f);
    CHECK(BP::resistance(BlockId::Air) == 0.0f);
    CHECK(!std::isfinite(BP::resistance(BlockId::Bedrock)));
    CHECK(!std::isfinite(BP::resistance(BlockId::FireElementalBrick)));
    CHECK(BP::resistance(BlockId::Dirt) < BP::resistance(BlockId::Stone));
    CHECK(BP::resistance(BlockId::Stone) < BP::resistance(BlockId::Obsidian));
    CHECK(BP::resistance(BlockId::Glass) < BP::resistance(BlockId::Stone));
}

// The ground spans y 40 to 70. A buried charge sits at y 64 under six solid layers; an open one
// rests on top at y 71. The 0.02 step outlasts the 0.01 fuse, so one update sets it off. The
// report is returned by value because the world ends with this call.
BlastReport realCrater(Player& listener, BlockId material, bool buried)
{
    RealBlastSet f(0xC4A7u);
    f.fill({-12, 40, -12}, {12, 70, 12}, material);
    const int top = buried ? 64 : 71;
    f.w.setBlock(0, top, 0, BlockId::Tnt);
    TntSystem& tnt = f.tnt;
    CHECK(tnt.ignite({0, top, 0}, 0.01f));
    tnt.update(listener, 0.02f);
    return tnt.lastBlast();
}

void realCraters(Player& listener)
{
    const BlastReport soil = realCrater(listener, BlockId::Dirt, true);
    const BlastReport rock = realCrater(listener, BlockId::Stone, true);
    const BlastReport open = realCrater(listener, BlockId::Dirt, false);
    // Integer arithmetic: if rock loses 101 cells, soil must lose more than 151.
    CHECK(soil.destroyed > rock.destroyed * 3 / 2);
    CHECK(soil.confinement > 0.95f && open.confinement < 0.5f);
    CHECK(soil.reach > open.reach);
    CHECK(soil.destroyed > open.destroyed);
    CHECK(soil.rays > 1000);
    std::printf("  crater cells: soil %d, granite %d, surface %d (reach %.1f / %.1f m)\n", soil.destroyed,
                rock.destroyed, open.destroyed, soil.reach, open.reach);
}

// Cows a and b both stand 4 m from the charge's centre, a behind obsidian and b in the open, so
// the wall accounts for the difference in their damage. Cow c stands behind the glass, which must
// shatter while the obsidian holds.
void realShelter(Player& listener)
{
    RealBlastSet f(0x5A4Du);
    TntSystem& tnt = f.tnt;
    World& w = f.w;
    f.fill({-14, 63, -14}, {14, 63, 14}, BlockId::Bedrock);
    for (int y = 64; y <= 67; ++y)
        for (int z = -2; z <= 2; ++z) {
            w.setBlock(3, y, z, BlockId::Obsidian);
            w.setBlock(-3, y, z, BlockId::Glass);
        }
    const uint32_t ia = f.em.spawn(EntityType::Cow, {4.5f, 64.0f, 0.5f}).netId;
    const uint32_t ib = f.em.spawn(EntityType::Cow, {0.5f, 64.0f, 4.5f}).netId;
    const uint32_t ic = f.em.spawn(EntityType::Cow, {-3.5f, 64.0f, 0.5f}).netId;
    const float maxHealth = mobDef(EntityType::Cow).maxHealth;
    w.setBlock(0, 64, 0, BlockId::Tnt);
    CHECK(tnt.ignite({0, 64, 0}, 0.01f));
    tnt.update(listener, 0.02f);
    const Entity* a = f.byId(ia);
    const Entity* b = f.byId(ib);
    const Entity* c = f.byId(ic);
    // A cow that is gone from the list counts as having lost its full health, which also avoids
    // reading through null.
    const float shelteredLoss = a ? maxHealth - a->health : maxHealth;
    const float exposedLoss = b ? maxHealth - b->health : maxHealth;
    CHECK(a && b && c);
    CHECK(shelteredLoss > 0.0f);
    // With an open loss of 10, the sheltered cow must lose less than 3.5, yet the check above
    // still wants some damage to get round the wall.
    CHECK(shelteredLoss < exposedLoss * 0.35f);
    CHECK(w.getBlock(3, 64, 0) == BlockId::Obsidian);
    CHECK(w.getBlock(0, 63, 0) == BlockId::Bedrock);
    CHECK(w.getBlock(-3, 65, 0) == BlockId::Air);
    std::printf("  cow damage: open %.1f, behind obsidian %.1f\n", exposedLoss, shelteredLoss);
}

void realFallingCharges(Player& listener)
{
    RealBlastSet f(0xCA77u);
    TntSystem& tnt = f.tnt;
    World& w = f.w;
    f.fill({-16, 60, -16}, {16, 60, 16}, BlockId::Bedrock);
    w.setBlock(0, 70, 0, BlockId::Tnt);
    CHECK(tnt.ignite({0, 70, 0}, 2.0f));
    CHECK(w.getBlock(0, 70, 0) == BlockId::Air);
    CHECK(tnt.activeCount() == 1);
    auto inventory = std::make_unique<Inventory>();
    // Thirty steps of 0.05 s make 1.5 s, so the 2 s fuse still has about 0.5 s left when the
    // landing is checked. Bodies and fuses advance by the same step.
    for (int i = 0; i < 30; ++i) {
        std::vector<EntityManager::ActivityAnchor> anchors(1);
        anchors[0].pos = listener.pos;
        f.em.update(listener, *inventory, 0.05f, 1.0 + 0.05 * i, false, false, false, anchors, 0.3f);
        tnt.update(listener, 0.05f);
    }
    const glm::vec3 landed = tnt.chargeCenter(0);
    CHECK(tnt.activeCount() == 1);
    CHECK(landed.y < 62.0f && landed.y > 61.0f);
    int primed = 0;
    for (const Entity& e : f.em.entities()) {
        if (!e.alive || e.type != EntityType::PrimedTnt)
            continue;
        ++primed;
        CHECK(e.variant > 0 && e.variant <= 40);
        selftest::report(blockOfItem(e.itemId) == BlockId::Tnt, "blockOfItem(e.item) == BlockId::Tnt", __FILE__,
                         __LINE__);
    }
    CHECK(primed == 1);
    w.setBlock(2, 61, 0, BlockId::Tnt);
    CHECK(tnt.ignite({2, 61, 0}, 5.0f));
    // The first charge fell straight down near x 0.5, so x above 2 picks out the second one.
    uint32_t cannonball = 0;
    for (const Entity& e : f.em.entities())
        if (e.alive && e.type == EntityType::PrimedTnt && e.pos.x > 2.0f)
            cannonball = e.netId;
    CHECK(cannonball != 0);
    // At most 2 s pass here: enough for the first fuse to run out, too little for the second one's
    // 5 s. The entity manager is not stepped, so the push is read before its movement code can
    // alter it.
    for (int i = 0; i < 40 && tnt.activeCount() == 2; ++i)
        tnt.update(listener, 0.05f);
    const Entity* ball = f.byId(cannonball);
    CHECK(tnt.activeCount() == 1);
    CHECK(ball && ball->vel.x > 3.0f && ball->vel.y > 1.0f);
    tnt.cancelAll();
    // Looked up afresh, since cancelling may have removed the entity; gone and dead are both
    // accepted.
    const Entity* cancelled = f.byId(cannonball);
    CHECK(tnt.activeCount() == 0);
    CHECK(!cancelled || !cancelled->alive);
}

void realSoundAndShake()
{
    Player far;
    far.pos = glm::vec3(343.5f, 62.88f, 0.5f);
    Player nearby;
    nearby.pos = glm::vec3(4.5f, 64.0f, 0.5f);
    RealBlastSet f(0x50D0u);
    TntSystem& tnt = f.tnt;
    f.fill({-3, 63, -3}, {3, 63, 3}, BlockId::Stone);
    int flashes = 0;
    int booms = 0;
    float heardAt = -1.0f;
    float heardDistance = 0.0f;
    float clock = 0.0f;
    tnt.onFlash = [&](const glm::vec3&, const glm::vec3&, int, float) { ++flashes; };
    tnt.onBoom = [&](const glm::vec3&, float, float distance) {
        ++booms;
        heardAt = clock;
        heardDistance = distance;
    };
    f.w.setBlock(0, 64, 0, BlockId::Tnt);
    CHECK(tnt.ignite({0, 64, 0}, 0.01f));
    tnt.update(far, 0.02f);
    CHECK(flashes == 1 && booms == 0);
    // The listener is 343 m away, which sound covers in about 1 s, and the loop runs for 1.6 s.
    // The clock advances before each update so that onBoom records the time of the step it fires
    // in.
    for (int i = 0; i < 80; ++i) {
        clock += 0.02f;
        tnt.update(far, 0.02f);
    }
    CHECK(booms == 1);
    CHECK(heardAt > 0.9f && heardAt < 1.1f);
    CHECK(std::abs(heardDistance - 343.0f) < 2.0f);
    CHECK(tnt.cameraShake() == 0.0f);
    f.w.setBlock(0, 64, 0, BlockId::Tnt);
    CHECK(tnt.ignite({0, 64, 0}, 0.01f));
    tnt.update(nearby, 0.02f);
    // Sound needs about 0.012 s for the 4 m to this listener, so a second step of 0.02 s gives it
    // time to arrive.
    tnt.update(nearby, 0.02f);
    CHECK(tnt.cameraShake() > 0.2f);
}

void realChestAndChain(Player& listener)
{
    RealBlastSet f(0xC4E5u);
    TntSystem& tnt = f.tnt;
    f.fill({-8, 56, -8}, {8, 66, 8}, BlockId::Stone);
    f.w.setBlock(1, 64, 0, BlockId::Chest);
    ContainerStore containers;
    ContainerStore::Slots slots{};
    slots[0] = ItemStack(items::Diamond, 5);
    containers.set({1, 64, 0}, slots);
    AutomationVaultStore vaults;
    int chestHits = 0;
    int spilled = 0;
    tnt.onBlockDestroyed = [&](const glm::ivec3& cell, BlockId old, uint8_t, bool) {
        if (old == BlockId::Chest)
            ++chestHits;
        // Runs for every destroyed cell, not just the chest, so a total of 5 also shows that the
        // surrounding stone spills nothing.
        for (const ItemStack& s : MachineSimulation::takeBrokenContents(old, cell, containers, &vaults))
            spilled += s.count;
    };
    f.w.setBlock(0, 64, 0, BlockId::Tnt);
    f.w.setBlock(-2, 64, 0, BlockId::Tnt);
    CHECK(tnt.ignite({0, 64, 0}, 0.01f));
    tnt.update(listener, 0.02f);
    CHECK(chestHits == 1 && spilled == 5);
    CHECK(!containers.exists({1, 64, 0}));
    // The neighbouring TNT is set off rather than broken: it counts as chained and is the one
    // charge still active.
    CHECK(tnt.lastBlast().chained == 1);
    CHECK(tnt.lastBlast().yielded > 0 && tnt.lastBlast().yielded < tnt.lastBlast().destroyed);
    CHECK(tnt.activeCount() == 1);
}

void realQuarry(Player& listener)
{
    RealBlastSet f(0x9A11u);
    TntSystem& quarry = f.tnt;
    // Dirt lies in diagonal sheets wherever x + z is a multiple of 3, negative sums included,
    // since -3 % 3 is 0. The cells right above and below the charge are dirt, so sparing dirt is
    // tested at closest range.
    for (int y = 56; y <= 66; ++y)
        for (int z = -8; z <= 8; ++z)
            for (int x = -8; x <= 8; ++x)
                f.w.setBlock(x, y, z, (x + z) % 3 == 0 ? BlockId::Dirt : BlockId::Stone);
    int dirtLost = 0;
    int quarried = 0;
    quarry.onBlockDestroyed = [&](const glm::ivec3&, BlockId old, uint8_t, bool yields) {
        dirtLost += old == BlockId::Dirt ? 1 : 0;
        quarried += yields ? 1 : 0;
    };
    f.w.setBlock(0, 62, 0, BlockId::MiningTnt);
    CHECK(quarry.ignite({0, 62, 0}, 0.01f));
    quarry.update(listener, 0.02f);
    CHECK(dirtLost == 0);
    std::printf("  quarry shot: %d broken, %d yielded\n", quarry.lastBlast().destroyed, quarried);
    // Here each broken block must yield, unlike the ordinary charge in realChestAndChain, where
    // part of the rubble is lost.
    CHECK(quarried == quarry.lastBlast().destroyed && quarried > 20);
    CHECK(quarry.lastBlast().ejected == 0);
}

// Returns the health lost by a cow 3 m from the charge and puts the broken cell count in bedLost.
// The sand ends at y 58 and the charge sits at y 60, so the wet and dry runs differ in the water
// alone.
float realUnderWater(Player& listener, bool wet, int& bedLost)
{
    RealBlastSet f(0x1A4Eu);
    World& w = f.w;
    TntSystem& tnt = f.tnt;
    f.fill({-10, 50, -10}, {10, 58, 10}, BlockId::Sand);
    if (wet)
        for (int y = 59; y <= 66; ++y)
            for (int z = -10; z <= 10; ++z)
                for (int x = -10; x <= 10; ++x)
                    w.setBlockWithState(x, y, z, BlockId::Water, 0);
    const uint32_t cow = f.em.spawn(EntityType::Cow, {3.5f, 60.0f, 0.5f}).netId;
    w.setBlock(0, 60, 0, BlockId::Tnt);
    CHECK(tnt.ignite({0, 60, 0}, 0.01f));
    tnt.update(listener, 0.02f);
    bedLost = tnt.lastBlast().destroyed;
    if (wet) {
        CHECK(tnt.lastBlast().submerged);
        CHECK(w.getBlock(0, 63, 0) == BlockId::Water);
    }
    const Entity* c = f.byId(cow);
    const float maxHealth = mobDef(EntityType::Cow).maxHealth;
    return c ? maxHealth - c->health : maxHealth;
}

} // namespace

void testRealisticTnt()
{
    selftest::describe("realistic TNT (blast physics)");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    Player listener;
    // About 400 m from the charges, which keeps the shared listener well outside the blasts.
    listener.pos = glm::vec3(400.0f, 100.0f, 0.5f);
    realFormulas();
    realCraters(listener);
    realShelter(listener);
    realFallingCharges(listener);
    realSoundAndShake();
    realChestAndChain(listener);
    realQuarry(listener);
    int wetBed = 0;
    int scratch = 0;
    const float wet = realUnderWater(listener, true, wetBed);
    const float dry = realUnderWater(listener, false, scratch);
    CHECK(wetBed > 10);
    CHECK(wet > dry);
}

} // namespace tevak2
