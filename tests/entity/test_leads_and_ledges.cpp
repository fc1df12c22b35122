// The lead, the fence and the step onto a ledge work the same way facing west
// as facing east: nothing in the pull, the hold or the climb leans on +x.

#include "selftest/EntityFixture.h"

#include "block/ItemIds.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <algorithm>
#include <memory>

using namespace tevak2;

namespace {

// Each scene spawns cows in a small hand-built world, advances the entities in fixed steps and
// then judges the first one by its position, its speed or its wished direction. This helper
// supplies the repeated steps, handing step j the time start + dt * j, so a later run must pass a
// start that continues from the earlier one. Entities are read back by index, which relies on the
// spawn order.
void steps(EntityManager& em, Player& p, Inventory& inv, int count, double start, float dt)
{
    for (int j = 0; j < count; ++j)
        selftest::stepEntities(em, p, inv, dt, start + dt * j, false);
}

} // namespace

TEST(LeadsAndLedges, ALeadPullsACowWestToAPlayerStandingWest)
{
    selftest::initTables();
    auto world = std::make_unique<World>();
    // The floor is one layer of cells at y 64, so its top, where the bodies stand, is y 65.
    selftest::fillCells(*world, {-12, 64, -2}, {12, 64, 2}, BlockId::Grass);
    auto player = selftest::peacefulFarmer({-7.5f, 65.0f, 0.5f});
    auto inv = std::make_unique<Inventory>();
    inv->slot(0) = ItemStack(items::Lead, 1);
    EntityManager em(*world, 17u, DimId::Overworld);
    em.spawn(EntityType::Cow, {0.5f, 65.0f, 0.5f});
    ASSERT_TRUE(em.interactEntity(0, *player, *inv));
    EXPECT_TRUE(em.entities()[0].leashed);
    EXPECT_TRUE(inv->slot(0).empty());
    // Copied before the steps because the cow's own position moves; the pull is judged against
    // this value after 30 steps of 0.05, or 1.5 seconds.
    const float startX = em.entities()[0].pos.x;
    steps(em, *player, *inv, 30, 0.0, 0.05f);
    EXPECT_LT(em.entities()[0].pos.x, startX - 0.3f);
    // The same interaction on a leashed cow takes the lead off and returns it to the inventory,
    // whose first slot was emptied when the lead went on.
    EXPECT_TRUE(em.interactEntity(0, *player, *inv));
    EXPECT_FALSE(em.entities()[0].leashed);
    EXPECT_EQ(inv->count(items::Lead), 1);
}

TEST(LeadsAndLedges, AFenceHoldsALeashedCowPulledWest)
{
    selftest::initTables();
    // The pen of the east-facing scene, mirrored about x 1.
    auto world = std::make_unique<World>();
    World& w = *world;
    auto fill = [&](int x0, int y0, int z0, int x1, int y1, int z1, BlockId b) {
        // Mirroring swaps the ends of a span, so min and max put them back in order: cells -1 to 7
        // become -5 to 3. Cell c goes to 2 - c, and a position p inside it goes to 3 - p.
        selftest::fillCells(w, {std::min(2 - x0, 2 - x1), y0, z0}, {std::max(2 - x0, 2 - x1), y1, z1}, b);
    };
    fill(-1, 64, 0, 7, 64, 0, BlockId::Grass);
    fill(-1, 65, -1, 7, 66, -1, BlockId::Stone);
    fill(-1, 65, 1, 7, 66, 1, BlockId::Stone);
    // This cell is given already mirrored and does not pass through fill. The stone walls at z -1
    // and 1 leave a corridor one cell wide, so the cow cannot go round the fence.
    w.setBlock(0, 65, 0, BlockId::Fence);
    auto player = selftest::peacefulFarmer({-3.5f, 65.0f, 0.5f});
    auto inv = std::make_unique<Inventory>();
    EntityManager em(w, 18u, DimId::Overworld);
    Entity& cow = em.spawn(EntityType::Cow, {1.55f, 65.0f, 0.5f});
    em.restoreAnimalTraits(cow, AnimalTraits{100, 100, 100, 100, 100, 100}, static_cast<uint8_t>(DimId::Overworld),
                           static_cast<uint8_t>(Biome::Plains), 300.0f);
    // The leash is set directly instead of through an interaction, so this scene needs no lead in
    // the inventory.
    cow.leashed = true;
    cow.onGround = true;
    steps(em, *player, *inv, 70, 0.0, 0.05f);
    // The fence's cell spans x 0 to 1, so the cow must still be east of it after 3.5 seconds of
    // pull; the height limit below rules out a climb onto it.
    EXPECT_GT(em.entities()[0].pos.x, 1.25f);
    EXPECT_LT(em.entities()[0].pos.y, 65.45f);
}

TEST(LeadsAndLedges, ACowStepsUpAWestLedgeToItsMate)
{
    selftest::initTables();
    // The corridor of the east-facing scene, mirrored about x 2.
    auto world = std::make_unique<World>();
    World& w = *world;
    auto fill = [&](int x0, int y0, int z0, int x1, int y1, int z1) {
        selftest::fillCells(w, {std::min(4 - x0, 4 - x1), y0, z0}, {std::max(4 - x0, 4 - x1), y1, z1}, BlockId::Stone);
    };
    fill(-1, 64, 0, 6, 64, 0);
    fill(-1, 65, -1, 6, 66, -1);
    fill(-1, 65, 1, 6, 66, 1);
    // Mirrored, this raised row covers cells -2 to 2, so the ledge's edge is at x 3 and its top at
    // y 66. The first cow starts half a block east of that edge, and its mate is already on top.
    fill(2, 65, 0, 6, 65, 0);
    auto player = selftest::peacefulFarmer({-8.0f, 65.0f, 0.5f});
    auto inv = std::make_unique<Inventory>();
    EntityManager em(w, 4242u, DimId::Overworld);
    em.spawn(EntityType::Cow, {3.5f, 65.0f, 0.5f});
    em.spawn(EntityType::Cow, {-0.5f, 66.0f, 0.5f});
    em.mutableEntities()[0].onGround = true;
    for (Entity& cow : em.mutableEntities()) {
        // Both cows are made ready to breed, which gives the lower one a reason to head west to
        // the other.
        cow.breedCooldown = 0.0f;
        cow.inLove = 30.0f;
        em.restoreAnimalTraits(cow, AnimalTraits{100, 100, 100, 100, 100, 100}, static_cast<uint8_t>(DimId::Overworld),
                               static_cast<uint8_t>(Biome::Plains), 300.0f);
    }
    // One step is taken alone so that the hop is caught while the cow is still rising; the 40
    // steps after it give it two seconds to land on the ledge.
    selftest::stepEntities(em, *player, *inv, 0.1f, 0.1, false);
    EXPECT_LT(em.entities()[0].wishDir.x, -0.5f);
    EXPECT_GT(em.entities()[0].vel.y, 0.0f);
    steps(em, *player, *inv, 40, 0.2, 0.05f);
    EXPECT_GT(em.entities()[0].pos.y, 65.6f);
    EXPECT_LT(em.entities()[0].pos.x, 3.3f); // past its start, onto the ledge
}
