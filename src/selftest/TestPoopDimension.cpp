/*
 * Tests the Poop dimension from its generator up to a mob swimming in it. One generator with a
 * fixed seed serves the identity, chunk and migration checks, while the air rule, the mob tables
 * and the pool scene stand apart from it. Block and mob results are compared with exact ids, so a
 * change of terrain, spawn table or drop list shows up here.
 */
#include "block/BlockId.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "player/Survival.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint32_t kPoopSuiteSeed = 0x504F4F50u; // "POOP"

void poopGeneratorIdentity(const WorldGen& a)
{
    CHECK(a.mode() == GenMode::Poop);
    CHECK(a.biomeAt(0, 0) == Biome::PoopSea);
    CHECK(WorldGen::biomeStats(Biome::PoopSea).aquatic);
    // The height is that of the first free cell: the chunk check below finds brick at 63 and air
    // at 64 in the same column.
    CHECK(a.surfaceHeight(0, 0) == 64);
}

void poopChunkContent(const WorldGen& a)
{
    // A second generator with equal seed and settings must give the same chunk block for block, so
    // generation can't depend on state kept inside one object.
    const WorldGen twin(kPoopSuiteSeed, GenMode::Poop, SuperflatConfig{});
    auto ca = std::make_unique<Chunk>(ChunkPos{0, 0});
    auto cb = std::make_unique<Chunk>(ChunkPos{0, 0});
    a.generateChunk(*ca);
    twin.generateChunk(*cb);
    int mismatches = 0, manure = 0, stool = 0, sludge = 0;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const BlockId b = ca->getBlock(x, y, z);
                // Each comparison adds 0 or 1, so one pass over the 65536 cells fills all four
                // counts.
                mismatches += b != cb->getBlock(x, y, z);
                manure += b == BlockId::Manure;
                stool += b == BlockId::WateryStool;
                sludge += b == BlockId::Sludge;
            }
    CHECK(mismatches == 0);
    CHECK(manure > 100);
    CHECK(stool > 0);
    CHECK(sludge == 0);

    CHECK(WorldGen::kSeaLevel == 62);
    CHECK(ca->getBlock(0, WorldGen::kSeaLevel + 1, 0) == BlockId::SepticBrick);
    CHECK(ca->getBlock(0, 64, 0) == BlockId::Air && ca->getBlock(0, 65, 0) == BlockId::Air);
}

// The liquid alone doesn't decide: watery stool uses up air in the Overworld but not in its own
// dimension, where water still does.
void poopAirRule()
{
    CHECK(!Survival::liquidConsumesAir(DimId::Poop, BlockId::WateryStool));
    CHECK(Survival::liquidConsumesAir(DimId::Overworld, BlockId::WateryStool));
    CHECK(Survival::liquidConsumesAir(DimId::Poop, BlockId::Water));
}

// One chunk migrates in opposite directions depending on the generator's mode.
void poopLegacyMigration(const WorldGen& a)
{
    auto legacy = std::make_unique<Chunk>(ChunkPos{4, -3});
    legacy->setBlock(2, 61, 7, BlockId::Sludge);
    legacy->setBlock(3, 61, 7, BlockId::CornGuardSpawner);
    CHECK(a.migrateLegacyChunk(*legacy));
    CHECK(legacy->getBlock(2, 61, 7) == BlockId::WateryStool);
    CHECK(legacy->getBlock(3, 61, 7) == BlockId::CornGuardSpawner);
    // A second run finds nothing left to change and must say so, which makes migration harmless to
    // repeat.
    CHECK(!a.migrateLegacyChunk(*legacy));

    const WorldGen overworld(9, GenMode::Overworld, SuperflatConfig{});
    // The sludge is put back because the first migration replaced it. The spawner is still there
    // from before, and this time it is the block that changes.
    legacy->setBlock(2, 61, 7, BlockId::Sludge);
    CHECK(overworld.migrateLegacyChunk(*legacy));
    CHECK(legacy->getBlock(2, 61, 7) == BlockId::Sludge);
    CHECK(legacy->getBlock(3, 61, 7) == BlockId::MobSpawner);
}

void poopMobFamily()
{
    for (EntityType t : {EntityType::Scatling, EntityType::CornbackScatling, EntityType::DungBubble,
                         EntityType::SterlingScatlord})
        CHECK(isHostile(t) && isAquatic(t));

    struct PoopRollRow {
        int roll;
        EntityType type;
    };
    // Rolls 24 and 25 pin the exact border between two mobs; the other rows sample one roll from a
    // mob's range.
    static const PoopRollRow kPoopRollRows[] = {
        {0, EntityType::Scatling},         {24, EntityType::Scatling},  {25, EntityType::DungBubble},
        {40, EntityType::CornbackScatling}, {55, EntityType::Dungworm},  {70, EntityType::StoolCrab},
        {80, EntityType::PipeEel},          {86, EntityType::MethaneFirefly}, {92, EntityType::Clogling},
        {99, EntityType::Scavenger},
    };
    for (const PoopRollRow& row : kPoopRollRows)
        CHECK(EntityManager::poopSpawnForRoll(row.roll) == row.type);

    const MobDef& lord = mobDef(EntityType::SterlingScatlord);
    CHECK(lord.maxHealth >= 500.0f && lord.attackDamage >= 10.0f);
    bool shard = false;
    // The shard must drop for certain and exactly once, so minimum, maximum and chance all have to
    // hold in the same entry.
    for (const MobDef::Drop& d : lord.drops)
        shard = shard || (d.id == items::ZuvovozShardPoop && d.minN == 1 && d.maxN == 1 && d.chance >= 1.0f);
    CHECK(shard);
}

// A scatling in a deep pool of watery stool swims and stays in the liquid.
void poopSwimming()
{
    World w;
    for (int z = -10; z <= 10; ++z)
        for (int x = -10; x <= 10; ++x) {
            w.setBlock(x, 48, z, BlockId::Stone);
            for (int y = 49; y <= 66; ++y)
                w.setBlock(x, y, z, BlockId::WateryStool);
        }
    Player p;
    p.pos = glm::vec3(5.5f, 58.0f, 0.5f);
    p.syncCamera();
    Inventory inv;
    EntityManager em(w, 123, DimId::Poop);
    const glm::vec3 before(-5.5f, 58.0f, 0.5f);
    em.spawn(EntityType::Scatling, before);
    const std::vector<EntityManager::ActivityAnchor> noAnchors;
    // Twenty steps of 0.1 make two seconds; the clock passed in is the time at the end of each
    // step, from 0.1 to 2.0.
    for (int j = 0; j < 20; ++j)
        em.update(p, inv, 0.1f, 0.1 * j + 0.1, false, true, false, noAnchors, 0.3f);
    // Starts as the spawn point, so a scatling that died or vanished gives a distance of 0 and
    // fails the next check.
    glm::vec3 after = before;
    for (const Entity& e : em.entities())
        if (e.type == EntityType::Scatling && e.alive) {
            after = e.pos;
            break;
        }
    CHECK(glm::distance(before, after) > 1.0f);
    // Floor comes before the cast because a cast cuts towards zero: x = -5.5 lies in cell -6, but
    // a bare cast would give -5.
    CHECK(w.getBlock(static_cast<int>(std::floor(after.x)), static_cast<int>(std::floor(after.y + 0.3f)),
                     static_cast<int>(std::floor(after.z))) == BlockId::WateryStool);
}

} // namespace

void testPoopDimension()
{
    selftest::describe("poop dimension + scatlings");
    const WorldGen a(kPoopSuiteSeed, GenMode::Poop, SuperflatConfig{});
    poopGeneratorIdentity(a);
    poopChunkContent(a);
    poopAirRule();
    poopLegacyMigration(a);
    poopMobFamily();
    poopSwimming();
}

} // namespace tevak2
