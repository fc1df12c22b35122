/*
 * Checks the Cirrus dimension by comparing two views of it: the latte:: functions, which work out
 * islands, cage and lift from a seed, and the chunks WorldGen produces from that same seed.
 * Helpers generate single chunks without a World, and the suite's entry point shares one generator
 * between the map and building checks. Mob behaviour runs separately in small hand-built worlds,
 * where an EntityManager is stepped by hand. Loot is tested statistically over many seeds. Both
 * registries must be initialised before the generator is built or any name is looked up.
 */
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Pathfinder.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/themed/LatteIslands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Shared by the generator and every latte:: query. With different seeds, the computed positions
// would not match the generated blocks.
constexpr uint32_t kCirrusSuiteSeed = 0x41455448u;
static_assert(latte::kCageHeight == 9, "the cage is nine cells high inside");

// The caller owns the chunk. It belongs to no World, so only what generateChunk writes is in it.
std::unique_ptr<Chunk> cirrusChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Heights outside 0..255 answer Air without touching the chunk, so callers may probe above or
// below a computed position.
BlockId cirrusBlock(const Chunk& c, int lx, int y, int lz)
{
    return (y < 0 || y > 255) ? BlockId::Air : c.getBlock(lx, y, lz);
}

// The block at a world cell, from a freshly generated chunk.
BlockId cirrusWorldBlock(const WorldGen& gen, const glm::ivec3& p, uint8_t* state = nullptr)
{
    // Every call generates a whole chunk, so use this for single probes. Loops should keep the
    // chunk from cirrusChunk and read that.
    auto c = cirrusChunk(gen, p.x >> 4, p.z >> 4);
    if (state)
        *state = (p.y < 0 || p.y > 255) ? 0 : c->getBlockState(p.x & 15, p.y, p.z & 15);
    return cirrusBlock(*c, p.x & 15, p.y, p.z & 15);
}

// A null name matches nothing, not even another null, and strcmp never receives one.
bool cirrusSameName(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

void cirrusGeneratorAndArrival(const WorldGen& latteGen)
{
    CHECK(latteGen.mode() == GenMode::Cirrus);
    const glm::ivec3 arrival = latte::arrivalPoint(kCirrusSuiteSeed);
    CHECK(arrival.y > latte::kSeaLevel);
    // In chunk (0, 0) local and world coordinates coincide, so these reads are at world column (0,
    // 0).
    auto origin = cirrusChunk(latteGen, 0, 0);
    CHECK(cirrusBlock(*origin, 0, arrival.y, 0) == BlockId::LatteWhippedCream);
    CHECK(cirrusBlock(*origin, 0, 0, 0) == BlockId::Bedrock);
    // The arrival height is the foam block itself; the two cells above it must be free.
    CHECK(cirrusBlock(*origin, 0, arrival.y + 1, 0) == BlockId::Air && cirrusBlock(*origin, 0, arrival.y + 2, 0) == BlockId::Air);
    const char* home = latte::islandNameAt(0, 0);
    // A null name becomes an empty string first, since constructing std::string from null is
    // undefined.
    CHECK(std::string(home ? home : "") == "Tundaetera");
    // In chunk (-1, -1), local (14, 11) is world (-2, -5) and local 15 is world x -1.
    auto gate = cirrusChunk(latteGen, -1, -1);
    CHECK(cirrusBlock(*gate, 14, arrival.y + 1, 11) == BlockId::Lumenite);
    CHECK(cirrusBlock(*gate, 15, arrival.y + 2, 11) == BlockId::CirrusPortal);
    CHECK(std::string(BlockRegistry::get(BlockId::CirrusPortal).name) == "liminal_latte_gateway");
    // The item is still found under "cirrus_portal" although the block's registry name is a
    // different one.
    CHECK(ItemRegistry::byName("cirrus_portal") == itemOfBlock(BlockId::CirrusPortal));

    // The second generator is new, while the first has already produced other chunks, so a match
    // also shows that the output doesn't depend on what was generated before.
    auto first = cirrusChunk(latteGen, 7, -4);
    WorldGen again(kCirrusSuiteSeed, GenMode::Cirrus, SuperflatConfig{});
    auto second = cirrusChunk(again, 7, -4);
    // The flag is part of all three loop conditions, so the first difference ends the whole scan.
    bool identical = true;
    for (int y = 0; y < 256 && identical; ++y)
        for (int z = 0; z < 16 && identical; ++z)
            for (int x = 0; x < 16 && identical; ++x)
                identical = first->getBlock(x, y, z) == second->getBlock(x, y, z)
                         && first->getBlockState(x, y, z) == second->getBlockState(x, y, z);
    CHECK(identical);
}

void cirrusIslandMap(const WorldGen& latteGen)
{
    for (int i = 0; i < latte::islandCount(); ++i) {
        // The label position is a 2D vector, so l.y holds world z.
        const glm::ivec2 l = latte::islandLabelBlock(i);
        const latte::LatteColumn col = latte::columnAt(kCirrusSuiteSeed, l.x, l.y);
        CHECK(col.land);
        const char* name = latte::islandNameAt(l.x, l.y);
        CHECK(name != nullptr && cirrusSameName(name, latte::islandName(i)));
        // The distant-terrain column and the island map must report the same height at each label.
        CHECK(latteGen.distantColumnAt(l.x, l.y).top == col.height);
    }
    CHECK(latte::islandCount() == 19);

    static constexpr BlockId kFoams[11] = {
        BlockId::LatteWhippedCream, BlockId::LatteStrawberryFoam, BlockId::TaroFoam,  BlockId::BlackberryFoam,
        BlockId::PumpkinSpiceFoam,  BlockId::HoneyFoam,           BlockId::MatchaFoam, BlockId::MintFoam,
        BlockId::PistachioFoam,     BlockId::BlueberryFoam,       BlockId::CherryFoam,
    };
    bool seen[11] = {};
    int32_t landColumns = 0, seaColumns = 0;
    // A step of 23 shares no factor with 16, so samples fall on varying cells within chunks. That
    // makes 174 by 114 columns, 19836 in all.
    for (int z = -1300; z <= 1300; z += 23) {
        for (int x = -2000; x <= 2000; x += 23) {
            const latte::LatteColumn c = latte::columnAt(kCirrusSuiteSeed, x, z);
            // Biome lookup and island map must agree on land or sea at every sample.
            CHECK((latteGen.biomeAt(x, z) == Biome::LatteIslands) == c.land);
            (c.land ? landColumns : seaColumns) += 1;
            for (int k = 0; k < 11; ++k)
                if (c.surface == kFoams[k])
                    seen[k] = true;
        }
    }
    CHECK(seaColumns > landColumns && landColumns > 2000);
    // Each foam in the table has to turn up as a surface somewhere in the sampled area.
    for (bool s : seen)
        CHECK(s);

    // Walks east in steps of 16 to the first sea column. If all probes hit land, seaX keeps 3984,
    // one step past the last probe, and the check after the loop tests that column. Either way it
    // is a non-negative multiple of 16, so plain / and % give the right chunk and cell.
    int seaX = 3984;
    for (int x = 0; x <= 3968; x += 16)
        if (!latte::columnAt(kCirrusSuiteSeed, x, 0).land) {
            seaX = x;
            break;
        }
    CHECK(!latte::columnAt(kCirrusSuiteSeed, seaX, 0).land);
    auto sea = cirrusChunk(latteGen, seaX / 16, 0);
    CHECK(cirrusBlock(*sea, seaX % 16, latte::kSeaLevel, 0) == BlockId::Water);
}

void cirrusCageLiftAndBuildings(const WorldGen& latteGen)
{
    const glm::ivec3 cage = latte::cageCenter(kCirrusSuiteSeed);
    const glm::ivec3 lock = latte::cageLockPos(kCirrusSuiteSeed);
    const glm::ivec3 lift = latte::crucibleLiftPos(kCirrusSuiteSeed);
    CHECK(cirrusSameName(latte::islandNameAt(cage.x, cage.z), "Torfeen"));
    {
        auto c = cirrusChunk(latteGen, lock.x >> 4, lock.z >> 4);
        CHECK(cirrusBlock(*c, lock.x & 15, lock.y, lock.z & 15) == BlockId::VantoshCageLock);
        CHECK(c->getBlockState(lock.x & 15, lock.y, lock.z & 15) == 0);
        // The neighbour may lie in the next chunk, which c doesn't hold. With lock.x = 31, (32 &
        // 15) is 0 and the check passes without reading a block.
        CHECK(((lock.x + 1) & 15) == 0 || cirrusBlock(*c, (lock.x + 1) & 15, lock.y, lock.z & 15) == BlockId::VantoshCage);
    }
    CHECK(latte::insideCage(kCirrusSuiteSeed, cage.x, cage.y + 1, cage.z));
    // One cell above the centre is inside, but kCageHeight + 1, ten cells up, is already outside.
    CHECK(!latte::insideCage(kCirrusSuiteSeed, cage.x, cage.y + latte::kCageHeight + 1, cage.z));
    CHECK(BlockRegistry::get(BlockId::VantoshCage).hardness < 0.0f);
    CHECK(BlockRegistry::get(BlockId::VantoshCageLock).hardness < 0.0f);
    CHECK(cirrusSameName(latte::islandNameAt(lift.x, lift.z), "Linkon Island"));
    CHECK(cirrusWorldBlock(latteGen, lift) == BlockId::CrucibleLift);

    // Counts decoration in 29 by 21 chunks, from height 60 to 119. Each comparison adds 0 or 1.
    int wallpaper = 0, poolTile = 0, lights = 0, coffins = 0, leaves = 0;
    for (int cz = -10; cz <= 10; ++cz)
        for (int cx = -14; cx <= 14; ++cx) {
            auto c = cirrusChunk(latteGen, cx, cz);
            for (int y = 60; y <= 119; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x) {
                        const BlockId b = c->getBlock(x, y, z);
                        wallpaper += b == BlockId::LiminalWallpaper;
                        poolTile += b == BlockId::PoolTile;
                        lights += b == BlockId::FluorescentLight;
                        coffins += b == BlockId::Coffin;
                        leaves += b == BlockId::MatchaLeaves;
                    }
        }
    std::printf("[selftest] latte sample: wallpaper %d, pool tile %d, lights %d, coffins %d, leaves %d\n", wallpaper,
                poolTile, lights, coffins, leaves);
    // Wallpaper and pool tile share one condition, so either is enough. Coffins are printed but
    // not required.
    CHECK(wallpaper + poolTile > 0 && lights > 0 && leaves > 0);
    // Pins exact numbers: a changed sea level, deck height, island count or block id fails here
    // even if the world still generates.
    CHECK(latte::kSeaLevel == 62);
    CHECK(latte::kCausewayDeck == 66);
    CHECK(latte::islandCount() == 19);
    CHECK(static_cast<int>(BlockId::CirrusPortal) == 314);
    CHECK(static_cast<int>(BlockId::LatteWhippedCream) == 375);
}

// The boss's caged flag, as the world's cage sets it while the lock is closed.
constexpr uint8_t kCirrusCagedBit = 0x80;

void cirrusCagedBoss()
{
    World w;
    // A 13 by 13 floor at height 100, so the mobs spawned at 101 have ground under them.
    for (int z = -6; z <= 6; ++z)
        for (int x = -6; x <= 6; ++x)
            w.setBlock(x, 100, z, BlockId::EspressoStone);
    EntityManager em(w, 123u, static_cast<DimId>(11));
    Entity& spawned = em.spawn(EntityType::Vantosh, glm::vec3(0.5f, 101.0f, 0.5f));
    // The caged bit goes in before the first update, so the boss never runs a step without it. It
    // is spawned first and read as entity 0 below.
    spawned.variant = static_cast<uint8_t>(spawned.variant | kCirrusCagedBit);
    em.spawn(EntityType::Vezava, glm::vec3(4.5f, 101.0f, 4.5f));
    Player player;
    Inventory inventory;
    player.pos = glm::vec3(3.5f, 101.0f, 0.5f);
    player.camera.pos = glm::vec3(3.5f, 102.62f, 0.5f);
    player.difficulty = Difficulty::Normal;
    // Half a second of steps with the player three blocks away: a caged boss must stay shielded
    // and within 0.05 of its spawn point.
    for (int i = 0; i < 30; ++i)
        em.update(player, inventory, 1.0f / 60.0f, i / 60.0, false, true, false, {}, 0.3f);
    // Guards each access to entity 0, which would be out of range if the list were empty.
    const bool haveBoss = !em.entities().empty();
    CHECK(haveBoss && em.entities()[0].alive && em.entities()[0].shielded);
    CHECK(haveBoss && std::fabs(em.entities()[0].pos.x - 0.5f) < 0.05f && std::fabs(em.entities()[0].pos.z - 0.5f) < 0.05f);
    if (haveBoss) {
        const float before = em.entities()[0].health;
        // While the boss is caged, even 500 damage must leave its health exactly as it was.
        em.damageEntity(0, 500.0f, glm::vec3(1.0f, 0.0f, 0.0f), false, 7);
        CHECK(em.entities()[0].health == before);
        // Clears only the top bit and keeps the rest of variant. One update runs before the next
        // hit, after which 50 damage has to count.
        em.mutableEntities()[0].variant = static_cast<uint8_t>(em.entities()[0].variant & ~kCirrusCagedBit);
        em.update(player, inventory, 1.0f / 60.0f, 1.0, false, true, false, {}, 0.3f);
        em.damageEntity(0, 50.0f, glm::vec3(1.0f, 0.0f, 0.0f), false, 7);
        CHECK(em.entities()[0].health < before);
    } else {
        // Without the boss the two damage checks cannot run; both count as failed.
        selftest::report(false, "em.entities()[0].health == before", __FILE__, __LINE__);
        selftest::report(false, "em.entities()[0].health < before", __FILE__, __LINE__);
    }
    // One step on Peaceful must remove the Vezava but keep the boss.
    player.difficulty = Difficulty::Peaceful;
    em.update(player, inventory, 1.0f / 60.0f, 2.0, false, true, false, {}, 0.3f);
    bool bossAlive = false, vezavaAlive = false;
    // Searches by type, so the result doesn't depend on where entities sit in the list after a
    // removal.
    for (const Entity& e : em.entities()) {
        bossAlive |= e.alive && e.type == EntityType::Vantosh;
        vezavaAlive |= e.alive && e.type == EntityType::Vezava;
    }
    CHECK(bossAlive && !vezavaAlive);
}

void cirrusStationaryMobsAndLoot()
{
    {
        World pen;
        for (int z = -24; z <= 24; ++z)
            for (int x = -24; x <= 24; ++x)
                pen.setBlock(x, 10, z, BlockId::Paleslate);
        // A wall four blocks high along x = 0 separates the mobs at negative x from the player at
        // x = 12.
        for (int y = 11; y <= 14; ++y)
            for (int z = -24; z <= 24; ++z)
                pen.setBlock(0, y, z, BlockId::Paleslate);
        EntityManager em(pen, 44657u, DimId::Overworld);
        static constexpr float kPenZ[12] = {-10.0f, -8.5f, -7.0f, -5.5f, -4.0f, -2.5f, -1.0f, 0.5f, 2.0f, 3.5f, 5.0f, 6.5f};
        for (float z : kPenZ) {
            em.spawn(EntityType::SnapVine, glm::vec3(-12.0f, 11.0f, z));
            em.spawn(EntityType::Gustcloud, glm::vec3(-10.0f, 17.0f, z));
        }
        Player player;
        Inventory inventory;
        player.pos = glm::vec3(12.0f, 11.0f, 0.0f);
        player.camera.pos = glm::vec3(12.0f, 12.62f, 0.0f);
        // The counters are static and shared, so they are cleared right before the one update
        // being measured.
        Pathfinder::resetStats();
        em.update(player, inventory, 1.0f / 60.0f, 0.0, false, true, false, {}, 0.3f);
        const Pathfinder::Stats nav = Pathfinder::stats();
        // None of the 24 mobs may ask for a path, even with a player behind the wall.
        CHECK(nav.queries == 0);
        CHECK(nav.expanded == 0);
    }

    // Every living kind the pen could hold has a body to stand and be hurt in.
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        // Values are mapped to their canonical type first, so an alias is tested through the type
        // it stands for.
        const EntityType type = canonicalEntityType(static_cast<EntityType>(t));
        if (!isMobType(type))
            continue;
        CHECK(mobDef(type).maxHealth > 0.0f);
        CHECK(mobDef(type).size.x > 0.0f && mobDef(type).size.y > 0.0f && mobDef(type).size.z > 0.0f);
    }

    cirrusCagedBoss();

    // Rolls each loot kind with 1000 seeds. Every roll is made twice, because the same kind and
    // seed must give the same 27 slots.
    for (int k = 1; k <= 27; ++k) {
        int found = 0;
        for (uint32_t s = 1; s <= 1000; ++s) {
            const LootTable::Chest loot = LootTable::roll(static_cast<LootKind>(k), s);
            const LootTable::Chest repeat = LootTable::roll(static_cast<LootKind>(k), s);
            bool stars = false;
            for (int i = 0; i < 27; ++i) {
                CHECK(loot[i].id == repeat[i].id && loot[i].count == repeat[i].count);
                if (loot[i].id != items::ChickenStar || loot[i].count <= 0)
                    continue;
                // A roll holds stars whatever their count; the count has its own check.
                stars = true;
                // Outside the barn chest, a stack of stars holds 2 to 5.
                if (k != static_cast<int>(LootKind::BiscuitBarnChest))
                    CHECK(loot[i].count >= 2 && loot[i].count <= 5);
            }
            found += stars ? 1 : 0;
        }
        // Every barn chest must contain stars. For the other kinds 300 to 400 of 1000 rolls must,
        // a 30 to 40% share. The seeds are fixed, so the result doesn't vary between runs.
        if (k == static_cast<int>(LootKind::BiscuitBarnChest))
            CHECK(found == 1000);
        else
            CHECK(found >= 300 && found <= 400);
    }
    const LootTable::Chest none = LootTable::roll(LootKind::None, 1);
    // A slot counts as empty if its count is not positive or its id is 0xFFFF.
    for (const ItemStack& s : none)
        CHECK(s.count <= 0 || s.id == 0xFFFF);
    // Arguments 0, 1 and 2 give a treasure, while the same values plus 4 give none.
    CHECK(!LootTable::chickenStarsTreasure(0).empty());
    CHECK(LootTable::chickenStarsTreasure(4).empty());
    CHECK(!LootTable::chickenStarsTreasure(1).empty());
    CHECK(LootTable::chickenStarsTreasure(5).empty());
    CHECK(!LootTable::chickenStarsTreasure(2).empty());
    CHECK(LootTable::chickenStarsTreasure(6).empty());
}

} // namespace

void testCirrusDimension()
{
    std::printf("[selftest] Liminal Latte Islands (the Cirrus's replacement) and legacy save compatibility\n");
    BlockRegistry::init();
    ItemRegistry::init();
    WorldGen latteGen(kCirrusSuiteSeed, GenMode::Cirrus, SuperflatConfig{});
    cirrusGeneratorAndArrival(latteGen);
    cirrusIslandMap(latteGen);
    cirrusCageLiftAndBuildings(latteGen);
    cirrusStationaryMobsAndLoot();
}

} // namespace tevak2
