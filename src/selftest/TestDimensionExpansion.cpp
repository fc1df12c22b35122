/*
 * Checks the Inferno dimension and some mechanics that go with it: biomes, fortress sites and
 * their stamped blocks, chest loot, creature tables, the view through a portal, and companions
 * that change dimension. Two generators built from the same seed are compared, so a result that
 * depends on more than the seed fails. Most sections set up their own data and are independent of
 * each other, but the block and item registries are initialised before all of them.
 */
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "collision/PortalOpening.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "game/portalguns/PortalGun.h"
#include "inventory/Inventory.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/Burning.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

// Rounds down, where C++ division truncates toward zero. For -17 and 16, q is -1 with remainder
// -1; the signs differ, so the result is -2. Without this, negative block coordinates would land
// in the wrong chunk.
int expansionFloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

void expansionInfernoBiomes(const WorldGen& gen, const WorldGen& again)
{
    // The index is a uint8_t, so 256 entries hold any biome value without a range check.
    bool seen[256] = {};
    for (int x = -1536; x <= 1536; x += 64)
        for (int z = -1536; z <= 1536; z += 64) {
            const Biome b = gen.biomeAt(x, z);
            seen[static_cast<uint8_t>(b)] = true;
            CHECK(again.biomeAt(x, z) == b);
        }
    // These five biomes must turn up somewhere among the 49 by 49 samples; others may appear too.
    for (int v : {33, 34, 54, 55, 56})
        CHECK(seen[v]);
}

// A floor cell with two free cells above it, three checks.
void expansionWalkway(const World& fortress, int x, int y, int z)
{
    CHECK(fortress.isSolid(x, y, z));
    CHECK(!fortress.isSolid(x, y + 1, z));
    CHECK(!fortress.isSolid(x, y + 2, z));
}

// Structures alone, stamped into empty chunks around each site, without terrain.
void expansionFortresses(const WorldGen& gen, const WorldGen& again)
{
    // One query lies on the negative side of both axes and one on the positive side, so
    // coordinates of both signs are exercised.
    for (const glm::ivec2 query : {glm::ivec2(-900, -900), glm::ivec2(900, 900)}) {
        glm::ivec3 site{0}, twin{0};
        CHECK(Structures::nearestZodazedFortress(gen, query.x, query.y, site));
        CHECK(Structures::nearestZodazedFortress(again, query.x, query.y, twin));
        CHECK(site == twin);

        World fortress;
        // Seven by seven chunks reach from 48 below to 48 above the site in x, and from 50 below
        // to 46 above in z. That covers the chests and walkways checked below, which lie at most
        // 24 away.
        for (int i = -3; i <= 3; ++i)
            for (int k = 0; k <= 6; ++k) {
                auto chunk = std::make_shared<Chunk>(
                    ChunkPos{expansionFloorDiv(site.x + 16 * i, 16), expansionFloorDiv(site.z - 50 + 16 * k, 16)});
                // The chunk is stamped before it enters the world, so the checks below read
                // finished blocks.
                Structures::stamp(gen, *chunk);
                fortress.insertChunk(chunk);
            }
        for (const glm::ivec3 offset : {glm::ivec3(-7, 1, 7), glm::ivec3(24, 1, -24), glm::ivec3(-24, 1, 24)}) {
            const glm::ivec3 chest = site + offset;
            CHECK(fortress.getBlock(chest.x, chest.y, chest.z) == BlockId::Chest);
            CHECK(Structures::lootKindAt(gen, chest) == LootKind::ZodazedFortress);
            CHECK(fortress.getBlock(chest.x, chest.y - 1, chest.z) == BlockId::ZodazedStone);
        }
        // Walks two arms that cross at the site, 24 cells each way, and the two sides at x plus
        // and minus 24. A single blocked cell or hole along them fails.
        for (int d : {-1, 1})
            for (int n = 0; n <= 24; ++n) {
                expansionWalkway(fortress, site.x + n * d, site.y, site.z);
                expansionWalkway(fortress, site.x, site.y, site.z + n * d);
                expansionWalkway(fortress, site.x + 24 * d, site.y, site.z + n * d);
            }
    }
}

void expansionFortressLoot()
{
    // The guaranteed items must sit in the same slots with at least these counts for every one of
    // the 24 seeds. What the other slots hold is left open.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        const LootTable::Chest c = LootTable::roll(LootKind::ZodazedFortress, seed);
        CHECK(c[3].id == items::IronIngot && c[3].count >= 4);
        CHECK(c[7].id == items::Bread && c[7].count >= 3);
        CHECK(c[11].id == items::EmberkinRod && c[11].count >= 1);
        CHECK(c[21].id == itemOfBlock(BlockId::ZodazedFall) && c[21].count >= 8);
    }
}

void expansionInfernoCreatures()
{
    for (EntityType t : {EntityType::TumbleBean, EntityType::EmberMoth}) {
        CHECK(static_cast<int>(t) < 157);
        CHECK(isPassive(t));
        CHECK(mobDef(t).maxHealth > 0.0f);
        CHECK(EntityManager::canExistInDimension(t, DimId::Inferno));
    }
    CHECK(entityForSpawnEgg(items::TumbleBeanSpawnEgg) == EntityType::TumbleBean);
    CHECK(entityForSpawnEgg(items::EmberMothSpawnEgg) == EntityType::EmberMoth);
    CHECK(isFireImmune(EntityType::EmberMoth));
}

// Offered only from close in front of the opening, looking into it.
void expansionPortalPeek()
{
    // The opening faces +z and the eye stands 0.4 in front of it, looking along -z, so the peek is
    // offered.
    PortalOpening o{};
    o.open = true;
    o.center = glm::vec3(0.0f, 2.0f, 0.0f);
    o.normal = glm::vec3(0.0f, 0.0f, 1.0f);
    o.up = glm::vec3(0.0f, 1.0f, 0.0f);
    o.right = glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 eye(0.0f, 2.0f, 0.4f), into(0.0f, 0.0f, -1.0f);
    const PortalPeek through = portalPeek(o, eye, into, 1.0f);
    // At full strength the eye ends up beyond the plane, at negative z. At strength 0 it must come
    // back exactly unchanged, so the comparison needs no tolerance.
    CHECK(through.active && through.behind && through.eye.z < 0.0f);
    CHECK(portalPeek(o, eye, into, 0.0f).eye == eye);
    // Four refusals, each with one condition changed from the accepted case: one block to the
    // side, 0.1 behind the plane, looking away, and two blocks off.
    CHECK(!portalPeek(o, glm::vec3(1.0f, 2.0f, 0.4f), into, 1.0f).active);
    CHECK(!portalPeek(o, glm::vec3(0.0f, 2.0f, -0.1f), into, 1.0f).active);
    CHECK(!portalPeek(o, eye, glm::vec3(0.0f, 0.0f, 1.0f), 1.0f).active);
    CHECK(!portalPeek(o, glm::vec3(0.0f, 2.0f, 2.0f), into, 1.0f).active);
}

void expansionCompanionTransfer()
{
    // emptyWorld gets no chunks, so the manager built on it serves as a destination that has no
    // ground to arrive on.
    World originWorld, arrivalWorld, emptyWorld;
    // A stone floor at y 60 over nine chunks, x and z from -16 to 31. Entities placed at y 61
    // stand right on top of it.
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = arrivalWorld.getOrCreateChunk(ChunkPos{cx, cz});
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    c->setBlock(x, 60, z, BlockId::Stone);
            c->setState(Chunk::State::Generated);
        }
    EntityManager origin(originWorld, 1234u, DimId::Overworld);
    EntityManager arrival(arrivalWorld, 24u, DimId::Inferno);
    EntityManager unavailable(emptyWorld, 1234u, DimId::Overworld);
    EntityManager owned(arrivalWorld, 24u, DimId::Inferno);

    Entity& cube = origin.spawn(EntityType::ToskoCube, glm::vec3(0.0f, 61.0f, 0.0f));
    cube.tamed = cube.ridden = cube.stickyTosko = true;
    cube.health = 7.0f;
    cube.inventory = {ItemStack{items::Diamond, 2}};
    cube.cosmeticColor = 0xaaff22ffu;
    // Ids are copied out because later checks look entities up by netId instead of keeping these
    // references.
    const uint32_t cubeId = cube.netId;
    Entity& cow = origin.spawn(EntityType::Cow, glm::vec3(2.0f, 61.0f, 0.0f));
    cow.leashed = true;
    cow.traits.moveSpeed = 150;
    const uint32_t cowId = cow.netId;
    // This cow is leashed by player 7 and the cube after it is wild. Both must stay behind when
    // player 0 changes dimension.
    Entity& foreign = origin.spawn(EntityType::Cow, glm::vec3(3.0f, 61.0f, 0.0f));
    foreign.leashed = true;
    foreign.ownerPlayer = 7;
    const uint32_t foreignId = foreign.netId;
    const uint32_t wildId = origin.spawn(EntityType::ToskoCube, glm::vec3(4.0f, 61.0f, 0.0f)).netId;
    Entity& remote = owned.spawn(EntityType::Cow, glm::vec3(5.0f, 61.0f, 0.0f));
    remote.leashed = true;
    remote.ownerPlayer = 7;
    const uint32_t remoteId = remote.netId;

    Player player;
    player.pos = glm::vec3(45.0f, 61.0f, 0.0f);
    player.mode = GameMode::Creative;
    Inventory inventory;
    const glm::vec3 at(0.0f, 61.0f, 0.0f);

    // Just the ridden cube and the leashed cow qualify, hence 2.
    CHECK(origin.transferCompanionsTo(arrival, at, at, 0, 0).size() == 2);
    // An entity that was removed and one still listed but dead both count as gone.
    auto aliveIn = [](EntityManager& m, uint32_t id) {
        const Entity* e = m.entityByNetId(id);
        return e != nullptr && e->alive;
    };
    CHECK(!aliveIn(origin, cubeId));
    CHECK(!aliveIn(origin, cowId));
    CHECK(aliveIn(origin, foreignId));
    CHECK(aliveIn(origin, wildId));
    // The arrivals are matched by type, so their ids may change. Health, inventory, colour and
    // traits must come over unchanged, and the feet may not end below the floor top at 61.
    for (const Entity& e : arrival.entities()) {
        CHECK(e.alive && e.pos.y >= 61.0f);
        if (e.type == EntityType::ToskoCube) {
            CHECK(e.tamed && e.ridden && e.stickyTosko && e.health == 7.0f && e.cosmeticColor == 0xaaff22ffu);
            CHECK(e.inventory.size() == 1 && e.inventory[0].id == items::Diamond && e.inventory[0].count == 2);
        } else {
            CHECK(e.leashed && e.traits.moveSpeed == 150);
        }
    }
    // Nothing is left to move on a repeat, a manager does not transfer to itself, and a world
    // without chunks takes nobody. The last call names player 7, whose cow would otherwise
    // qualify; it must stay alive and leashed at the origin.
    CHECK(origin.transferCompanionsTo(arrival, at, at, 0, 0).empty());
    CHECK(origin.transferCompanionsTo(origin, at, at, 0, 0).empty());
    CHECK(origin.transferCompanionsTo(unavailable, at, at, 7, 0).empty());
    const Entity* stayed = origin.entityByNetId(foreignId);
    CHECK(stayed != nullptr && stayed->alive && stayed->leashed);

    // The local player is 40 blocks from the pet, which belongs to player 7. With no anchor for
    // that owner, the pet must stay within one block and not be pulled to the local player.
    owned.update(player, inventory, 1.0f / 60.0f, 0.0, false, true, false, {}, 0.3f);
    const Entity* pet = owned.entityByNetId(remoteId);
    CHECK(pet != nullptr && std::fabs(pet->pos.x - 5.0f) <= 1.0f);
    EntityManager::ActivityAnchor anchor;
    anchor.pos = glm::vec3(10.0f, 61.0f, 0.0f);
    anchor.playerId = 7;
    anchor.gameMode = 1;
    anchor.health = 20.0f;
    anchor.heldItem = 0xFFFF;
    // The owner now appears as an anchor at x 10, five blocks from the pet, so the pet must want
    // to walk toward +x.
    owned.update(player, inventory, 1.0f / 60.0f, 0.02, false, true, false, {anchor}, 0.3f);
    pet = owned.entityByNetId(remoteId);
    CHECK(pet != nullptr && pet->wishDir.x > 0.0f);
}

} // namespace

void testDimensionExpansion()
{
    std::printf("[selftest] Inferno biomes, Zodazed fortress, ecology and loot\n");
    BlockRegistry::init();
    ItemRegistry::init();
    const WorldGen gen(1337u, GenMode::Inferno, SuperflatConfig{});
    const WorldGen again(1337u, GenMode::Inferno, SuperflatConfig{});
    expansionInfernoBiomes(gen, again);
    expansionFortresses(gen, again);
    expansionFortressLoot();
    expansionInfernoCreatures();
    expansionPortalPeek();
    expansionCompanionTransfer();
}

} // namespace tevak2
