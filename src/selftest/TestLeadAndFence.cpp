/*
 * Checks that neighbouring fences join in the mesh, that a lead draws a cow toward the player, and
 * that a fence stops a cow on a lead. The cow checks each build a small world, place player and
 * cow by hand, and advance the entities in fixed steps before comparing positions. The side
 * argument mirrors the scene along x, which is why ranges go through min and max. The block and
 * item tables must be set up before any of this runs.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "world/ChunkMesher.h"
#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <memory>

namespace tevak2 {

namespace {

void fenceMesh()
{
    auto world = std::make_unique<World>();
    world->setBlock(4, 64, 4, BlockId::Fence);
    const size_t loneVerts = ChunkMesher::mesh(*world, ChunkPos{0, 0}).opaque.size();
    world->setBlock(5, 64, 4, BlockId::Fence);
    const size_t joinedVerts = ChunkMesher::mesh(*world, ChunkPos{0, 0}).opaque.size();
    // 24 vertices are one box of six faces with four corners each. Two posts that ignored each
    // other would give at most twice the lone count, so more than that means connecting parts were
    // added.
    CHECK(loneVerts >= 24);
    CHECK(joinedVerts > loneVerts * 2);
}

// The clock passed in restarts at 0 on every call. 30 steps cover 1.5 seconds and 70 cover 3.5.
void steps(EntityManager& em, Player& p, Inventory& inv, int count)
{
    for (int j = 0; j < count; ++j)
        selftest::stepEntities(em, p, inv, 0.05f, 0.05 * j, false);
}

// The lead pulls the cow toward the player, on whichever side the player stands.
void leadOnCow(float side)
{
    auto world = std::make_unique<World>();
    // Grass from two blocks behind the cow to past the player.
    const int behind = side > 0 ? -2 : 2, beyond = side > 0 ? 12 : -12;
    selftest::fillCells(*world, {std::min(behind, beyond), 64, -2}, {std::max(behind, beyond), 64, 2}, BlockId::Grass);
    auto player = selftest::peacefulFarmer({0.5f + 8.0f * side, 65.0f, 0.5f});
    Player& p = *player;
    auto inventory = std::make_unique<Inventory>();
    Inventory& inv = *inventory;
    inv.slot(0) = ItemStack(items::Lead, 1);
    auto manager = std::make_unique<EntityManager>(*world, 17u, DimId::Overworld);
    EntityManager& em = *manager;
    em.spawn(EntityType::Cow, {0.5f, 65.0f, 0.5f});
    // The first interaction ties the cow and uses up the lead; the second, below, unties it and
    // puts the lead back in the inventory.
    CHECK(em.interactEntity(0, p, inv));
    CHECK(em.entities()[0].leashed);
    CHECK(inv.slot(0).empty());
    const float startX = em.entities()[0].pos.x;
    steps(em, p, inv, 30);
    if (side > 0)
        CHECK(em.entities()[0].pos.x > startX + 0.3f);
    else
        CHECK(em.entities()[0].pos.x < startX - 0.3f);
    CHECK(em.interactEntity(0, p, inv));
    CHECK(!em.entities()[0].leashed);
    CHECK(inv.count(items::Lead) == 1);
}

// A leashed cow pulled against a fence stays behind it, from either side.
void fenceHoldsCow(int side)
{
    auto world = std::make_unique<World>();
    World& w = *world;
    // Mirrors cell x to 2 - x. The fence cell 2 becomes 0, so its near face moves from x = 2 to x
    // = 1; the cow at 1.45 or 1.55 is 0.55 away from it in both cases.
    auto at = [side](int x) { return side > 0 ? x : 2 - x; };
    auto fill = [&](int x0, int y0, int z0, int x1, int y1, int z1, BlockId b) {
        selftest::fillCells(w, {std::min(at(x0), at(x1)), y0, z0}, {std::max(at(x0), at(x1)), y1, z1}, b);
    };
    // A lane one block wide between stone walls two blocks high, so the cow cannot walk around the
    // fence.
    fill(-1, 64, 0, 7, 64, 0, BlockId::Grass);
    fill(-1, 65, -1, 7, 66, -1, BlockId::Stone);
    fill(-1, 65, 1, 7, 66, 1, BlockId::Stone);
    w.setBlock(at(2), 65, 0, BlockId::Fence);
    const float cowX = side > 0 ? 1.45f : 1.55f; // the same gap to the fence on either side
    auto player = selftest::peacefulFarmer({at(6) + 0.5f, 65.0f, 0.5f});
    auto inventory = std::make_unique<Inventory>();
    auto manager = std::make_unique<EntityManager>(w, 18u, DimId::Overworld);
    EntityManager& em = *manager;
    Entity& cow = em.spawn(EntityType::Cow, {cowX, 65.0f, 0.5f});
    em.restoreAnimalTraits(cow, AnimalTraits{100, 100, 100, 100, 100, 100}, static_cast<uint8_t>(DimId::Overworld),
                           static_cast<uint8_t>(Biome::Plains), 300.0f);
    cow.leashed = true;
    cow.onGround = true;
    steps(em, *player, *inventory, 70);
    // Held 0.3 short of where it started, on either side.
    if (side > 0)
        CHECK(em.entities()[0].pos.x < 1.75f);
    else
        CHECK(em.entities()[0].pos.x > 1.25f);
    // The ground is at y = 65, so this also rules out a cow that climbed onto the fence.
    CHECK(em.entities()[0].pos.y < 65.45f);
}

} // namespace

void testLeadAndFence()
{
    selftest::describe("leads + livestock fences");
    selftest::initTables();
    fenceMesh();
    leadOnCow(1.0f);
    fenceHoldsCow(1);
}

} // namespace tevak2
