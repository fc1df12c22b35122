/*
 * Tests Zodazed crafting, drops, currents, locker loot, return gateways, saved return points and
 * fluid remeshing. Checks that need a world build their own by hand and mark its chunks finished
 * where players, entities or the gateway builder will use them. WorkshopWalker moves a player
 * through a real controller without key input, so the movement measured comes from launch speed or
 * current. The registries must be filled before testZodazedWorkshop starts, as the item lookup by
 * name and the solidity tests read them.
 */
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "collision/Physics.h"
#include "crafting/Crafting.h"
#include "dimension/PortalArrival.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "player/PlayerController.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/LootTable.h"

#include <glm/geometric.hpp>

#include <memory>
#include <string>

namespace tevak2 {

namespace {

// These ids are set before testZodazed fills the registries, so itemOfBlock has to work without
// them.
const ItemId kWorkshopFall = itemOfBlock(BlockId::ZodazedFall);
const ItemId kWorkshopCompact = itemOfBlock(BlockId::CompactZodazedFall);

// A player with its own inventory and controller, stepped at 1/60 s.
struct WorkshopWalker {
    Player player;
    Inventory inventory;
    Input input;
    std::unique_ptr<PlayerController> controller;

    // The controller works on this object's own player and inventory, so the walker must stay
    // where it was built, and the world must outlive it. pos is set before syncCamera so that the
    // camera starts from the new position.
    WorkshopWalker(World& world, GameMode mode, bool flying, const glm::vec3& feet)
    {
        player.mode = mode;
        player.flying = flying;
        player.pos = feet;
        player.syncCamera();
        controller = std::make_unique<PlayerController>(player);
        controller->world = &world;
        controller->inventory = &inventory;
    }
    void step(double t)
    {
        input.beginFrame(t);
        controller->update(input, 1.0 / 60.0, true, t, 0.12f);
    }
};

// Hand-built chunks count as finished, as the player and the gateway builder expect.
void workshopFinishChunks(World& world)
{
    // Covers blocks -32 to 31 on both axes. Chunks that do not exist yet are skipped, so call this
    // after placing the blocks.
    for (int cz = -2; cz <= 1; ++cz)
        for (int cx = -2; cx <= 1; ++cx)
            if (const auto c = world.getChunk(ChunkPos{cx, cz}))
                c->setState(Chunk::State::Stitched);
}

void checkCompactFallRecipe()
{
    Crafting::init();
    const Recipe* compact = nullptr;
    const Recipe* gun = nullptr;
    for (const Recipe& r : Crafting::recipes()) {
        if (r.out.id == kWorkshopCompact)
            compact = &r;
        if (r.out.id == items::PortalGun)
            gun = &r;
    }
    // The compact fall must have a recipe and the portal gun must have none. The early return
    // keeps the lines below from reading through a null pointer.
    CHECK(compact != nullptr && gun == nullptr);
    if (compact == nullptr)
        return;
    CHECK(compact->in.size() == 1 && compact->in[0].id == kWorkshopFall && compact->in[0].count == 4);
    CHECK(compact->out.count == 1 && compact->station == Station::Table);
    Inventory inv;
    inv.add(kWorkshopFall, 80);
    // 80 falls at 4 each make 20 crafts, and running all 20 must use up the falls exactly.
    CHECK(Crafting::maxCrafts(*compact, inv, true, false) == 20);
    for (int i = 0; i < 20; ++i) {
        Crafting::consume(*compact, inv);
        inv.add(compact->out.id, compact->out.count);
    }
    CHECK(inv.count(kWorkshopCompact) == 20 && inv.count(kWorkshopFall) == 0);
}

void checkNumeralSolDrop()
{
    const MobDef::Drop* sol = nullptr;
    for (const MobDef::Drop& d : mobDef(EntityType::Numeral).drops)
        if (d.id == items::NumeralSol)
            sol = &d;
    CHECK(sol != nullptr && sol->minN == 1 && sol->maxN == 1 && sol->chance == 1.0f);
}

void checkWorkshopLaunchedPlayer()
{
    World world;
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z)
            world.setBlock(x, 63, z, BlockId::Stone);
    workshopFinishChunks(world);
    for (const bool flying : {false, true}) {
        WorkshopWalker w(world, GameMode::Creative, flying, glm::vec3(0.5f, 64.0f, 0.5f));
        // With hurtTime running, the launch speed must survive a step whether or not the player
        // flies. In 1/60 s a speed of 8 covers about 0.133, taking x from 0.5 to 0.633, hence the
        // bound of 0.60.
        w.player.vel = glm::vec3(8.0f, 6.5f, 0.0f);
        w.player.hurtTime = 0.5f;
        w.step(100.0);
        CHECK(w.player.pos.x > 0.60f && w.player.vel.x > 7.0f && w.player.vel.y > 5.0f);
    }
}

// The fall's state is the index into kCurrentDirections, so the table's order must match the
// block's states: 0 down, 1 up, 2 and 3 along z, 4 and 5 along x. Each pairing of state and fall
// kind gets a fresh world.
void checkZodazedSixAxisCurrents()
{
    static const glm::vec3 kCurrentDirections[6] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    static constexpr GameMode kCurrentModes[] = {GameMode::Survival, GameMode::Creative, GameMode::Sol, GameMode::Ultra,
                                                 GameMode::Terra};
    const glm::vec3 start(0.5f, 65.0f, 0.5f);
    for (uint8_t s = 0; s < 6; ++s)
        for (const BlockId k : {BlockId::ZodazedFall, BlockId::CompactZodazedFall}) {
            const glm::vec3 d = kCurrentDirections[s];
            const float v = k == BlockId::CompactZodazedFall ? 32.0f : 8.0f;
            World world;
            // The box is large enough that the player stays inside it: even at 32 blocks a second,
            // six steps of 1/60 s cover 3.2 blocks, and the body starts at least 4.2 from each
            // face.
            for (int y = 60; y <= 72; ++y)
                for (int z = -4; z <= 4; ++z)
                    for (int x = -4; x <= 4; ++x)
                        world.setBlockWithState(x, y, z, k, s);
            workshopFinishChunks(world);
            CHECK(glm::distance(Physics::zodazedCurrentVelocity(world, start, glm::vec3(0.6f, 1.8f, 0.6f)), v * d)
                  < 0.001f);
            for (const GameMode m : kCurrentModes) {
                WorkshopWalker w(world, m, m == GameMode::Creative, start);
                for (int j = 0; j < 6; ++j)
                    w.step(100.0 + j / 60.0);
                // The dot product measures movement along the flow alone. The speed bounds, 20 of
                // 32 and 3 of 8, leave room for a player who is still picking up speed.
                CHECK(glm::dot(w.player.pos - start, d) > 0.1f);
                CHECK(glm::dot(w.player.vel, d) > (k == BlockId::CompactZodazedFall ? 20.0f : 3.0f));
            }
            // The push must also reach a Cow, a Fowl and a dropped item. The bystander that update
            // requires stands at x 20, z 20, well outside the box.
            for (int which = 0; which < 3; ++which) {
                Player bystander;
                bystander.pos = glm::vec3(20.0f, 65.0f, 20.0f);
                Inventory bystanderInventory;
                EntityManager entities(world, 0x9E3779B9u, DimId::Zodazed);
                if (which == 0)
                    entities.spawn(EntityType::Cow, start);
                else if (which == 1)
                    entities.spawn(EntityType::Fowl, start);
                else
                    entities.spawnDrop(start, items::IronIngot, 2, glm::vec3(0.0f));
                for (int j = 0; j < 6; ++j)
                    entities.update(bystander, bystanderInventory, 1.0f / 60.0f, 100.0 + j / 60.0, false, true, false,
                                    {}, 0.3f);
                CHECK(!entities.entities().empty());
                if (!entities.entities().empty())
                    CHECK(glm::dot(entities.entities()[0].pos - start, d) > 0.05f);
            }
        }
}

void checkZodazedLockerLoot(const WorldGen& gen)
{
    const ItemId bread = ItemRegistry::byName("bread");
    // Rolls each value twice, since the same v has to give the same chest. Amounts are summed over
    // the slots, so an item split between slots still counts in full.
    for (uint32_t v = 0; v < 128; ++v) {
        const LootTable::Chest loot = LootTable::roll(LootKind::ZodazedLocker, v);
        const LootTable::Chest again = LootTable::roll(LootKind::ZodazedLocker, v);
        int iron = 0, falls = 0, food = 0;
        for (size_t i = 0; i < loot.size(); ++i) {
            CHECK(loot[i].id == again[i].id && loot[i].count == again[i].count);
            CHECK(loot[i].id != items::NumeralSol);
            iron += loot[i].id == items::IronIngot ? loot[i].count : 0;
            falls += loot[i].id == kWorkshopFall ? loot[i].count : 0;
            food += loot[i].id == bread ? loot[i].count : 0;
        }
        CHECK(iron >= 1 && iron <= 3 && falls >= 4 && falls <= 8 && food >= 1 && food <= 3);
    }
    // At the same cell state 0x80 is accepted and 0x40 refused, so the answer depends on the state
    // as well as the position.
    CHECK(LootTable::naturalZodazedLocker(gen, glm::ivec3(0, 63, 0), 0x80));
    CHECK(!LootTable::naturalZodazedLocker(gen, glm::ivec3(0, 63, 0), 0x40));
    CHECK(!LootTable::naturalZodazedLocker(gen, glm::ivec3(0, 20, 0), 0));
}

bool workshopSolid(const World& world, int x, int y, int z)
{
    return BlockRegistry::get(world.getBlock(x, y, z)).solid;
}

// Builds a gateway for each horizontal facing, then asks again at the same spot. It must stand
// behind the arriving player, and the second call must succeed without changing a cell, so that
// repeated arrivals do not pile up gateways.
void checkZodazedReturnGateway()
{
    static const glm::vec3 kGatewayFacings[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    const glm::ivec3 arrival(0, 65, 0);
    for (const glm::vec3& f : kGatewayFacings) {
        World world;
        for (int x = -16; x <= 16; ++x)
            for (int z = -16; z <= 16; ++z)
                world.setBlock(x, 64, z, BlockId::ZodazedTurf);
        workshopFinishChunks(world);
        const Portal::ReturnWarp warp = Portal::buildZodazedReturnWarp(world, arrival, f);
        CHECK(warp.success && !warp.changed.empty());
        if (!warp.changed.empty()) {
            int portals = 0;
            for (const glm::ivec3& p : warp.changed) {
                if (world.getBlock(p.x, p.y, p.z) != BlockId::ZodazedPortal)
                    continue;
                ++portals;
                // A negative product means behind. Facing -z from z 0, a portal cell at z 3 gives
                // -3 and passes, while z 2 gives -2 and fails.
                CHECK(glm::dot(glm::vec3(p - arrival), f) < -2.0f);
            }
            CHECK(portals == 6);
        } else {
            CHECK(false && "the gateway changed no cell");
        }
        const Portal::ReturnWarp repeat = Portal::buildZodazedReturnWarp(world, arrival, f);
        CHECK(repeat.success && repeat.changed.empty());
        CHECK(!workshopSolid(world, 0, 65, 0) && !workshopSolid(world, 0, 66, 0));
    }
    // A pocket two cells high in solid iron leaves nowhere to build. The call must fail and report
    // no changes; the cell sampled at z 1 is the one right behind the player.
    World iron;
    for (int y = 64; y <= 69; ++y)
        for (int z = -16; z <= 16; ++z)
            for (int x = -16; x <= 16; ++x)
                iron.setBlock(x, y, z, BlockId::BlockIron);
    iron.setBlock(0, 65, 0, BlockId::Air);
    iron.setBlock(0, 66, 0, BlockId::Air);
    workshopFinishChunks(iron);
    const Portal::ReturnWarp walled = Portal::buildZodazedReturnWarp(iron, arrival, glm::vec3(0, 0, -1));
    CHECK(!walled.success && walled.changed.empty());
    CHECK(iron.getBlock(0, 65, 1) == BlockId::BlockIron);
}

void checkZodazedSavedReturn()
{
    auto saved = std::make_unique<LevelData>();
    saved->zodazedReturnValid = true;
    saved->zodazedReturnDim = 1;
    // These fractions are exact in binary, so comparing with == after loading does not trip over
    // rounding.
    saved->zodazedReturnX = -120.5;
    saved->zodazedReturnY = 82.25;
    saved->zodazedReturnZ = 450.75;
    saved->backpack = {ItemStack(items::NumeralSol, 3), ItemStack(kWorkshopCompact, 20), ItemStack(items::PortalGun, 1)};
    const ScratchFolder scratch("tevak2-fourest-workshop");
    const std::string path = scratch.path + "/level.dat";
    CHECK(saveLevel(path, *saved));
    auto loaded = std::make_unique<LevelData>();
    CHECK(loadLevel(path, *loaded));
    CHECK(loaded->zodazedReturnValid && loaded->zodazedReturnDim == saved->zodazedReturnDim);
    CHECK(loaded->zodazedReturnX == saved->zodazedReturnX && loaded->zodazedReturnY == saved->zodazedReturnY
          && loaded->zodazedReturnZ == saved->zodazedReturnZ);
    CHECK(loaded->backpack.size() == 3);
    if (loaded->backpack.size() == 3)
        for (size_t i = 0; i < 3; ++i)
            CHECK(loaded->backpack[i].id == saved->backpack[i].id && loaded->backpack[i].count == saved->backpack[i].count);
}

void checkWorkshopFluidRemesh()
{
    World w;
    w.setBlock(2, 65, 2, BlockId::Water);
    const auto chunk = w.getChunk(ChunkPos{0, 0});
    // Only a missing chunk counts here: the steps' own checks are the suite's.
    if (!chunk) {
        CHECK(chunk != nullptr);
        return;
    }
    // Clears the marks left by placing the water, so what is read below comes from the edits that
    // follow.
    chunk->setMeshDirty(false);
    chunk->setFluidMeshOnly(false);
    chunk->setLastMeshTime(100.0);
    const uint64_t revision = chunk->geometryRevision();
    // A change of water level must leave the geometry revision alone and ask for a fluid mesh
    // only. That mesh waits 0.05 s after the last one at 100.0: too early at 100.01, due at
    // 100.06.
    CHECK(w.setFluidCell(2, 65, 2, BlockId::Water, 4));
    CHECK(chunk->geometryRevision() == revision);
    CHECK(chunk->fluidMeshOnly() && !chunk->fluidMeshDue(100.01, 0.05));
    CHECK(chunk->fluidMeshDue(100.06, 0.05));
    // Stone changes more than the fluid, so the fluid-only mark has to go for the block to be
    // meshed as well.
    w.setBlock(3, 65, 2, BlockId::Stone);
    CHECK(!chunk->fluidMeshOnly());
    // Clearing the fluid-only mark must not clear the dirty mark set just before it.
    chunk->setMeshDirty(true);
    chunk->setFluidMeshOnly(false);
    CHECK(chunk->meshDirty());
}

} // namespace

void testZodazedWorkshop()
{
    selftest::describe("Zodazed workshop: exact recipes, six-axis currents, locker loot, protected return gateways");
    checkCompactFallRecipe();
    checkNumeralSolDrop();
    checkWorkshopLaunchedPlayer();
    checkZodazedSixAxisCurrents();
    auto gen = std::make_unique<WorldGen>(1337u, GenMode::Zodazed, SuperflatConfig{});
    checkZodazedLockerLoot(*gen);
    checkZodazedReturnGateway();
    checkZodazedSavedReturn();
    checkWorkshopFluidRemesh();
}

} // namespace tevak2
