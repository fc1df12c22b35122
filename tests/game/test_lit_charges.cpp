// A lit charge and the primed-charge body that carries it: the charge follows
// its body while the body lives, and burns on where it was once the body is gone.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(LitCharges, AChargeFollowsItsLivingBodyAndKeepsItsPlaceWhenTheBodyDies)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World w;
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z)
            w.setBlock(x, 63, z, BlockId::Stone);
    w.setBlock(0, 64, 0, BlockId::Tnt);
    EntityManager entities(w, 7u, DimId::Overworld);
    TntSystem tnt(w, entities);
    Player listener;
    listener.pos = {60.0f, 64.0f, 0.0f};
    // The 10 s fuse outlasts both updates, 0.07 s together, so the charge is still burning at the
    // last check.
    ASSERT_TRUE(tnt.ignite({0, 64, 0}, 10.0f));
    uint32_t id = 0;
    for (const Entity& e : entities.entities())
        if (e.alive && e.type == EntityType::PrimedTnt)
            id = e.netId;
    Entity* body = entities.entityByNetId(id);
    ASSERT_NE(body, nullptr);

    body->pos = {1.5f, 64.0f, 0.5f};
    tnt.update(listener, 0.02f);
    // The charge sits at half the body's height above the body's position, not at the position
    // itself.
    const glm::vec3 followed = body->pos + glm::vec3(0.0f, body->size.y / 2.0f, 0.0f);
    EXPECT_EQ(tnt.chargeCenter(0), followed);
    // 9.98 / 0.05 = 199.6, which rounds to 200; cutting it off would give 199.
    EXPECT_EQ(body->variant, 200) << "the body shows the fuse left (9.98 s) in 0.05 s steps, rounded";

    // Place and variant change after the death: a charge still reading the body would jump to x
    // 30, and one still writing to it would replace the 0 with 199 (9.93 / 0.05 = 198.6).
    body->alive = false;
    body->pos = {30.0f, 64.0f, 30.0f};
    body->variant = 0;
    tnt.update(listener, 0.05f);
    EXPECT_EQ(tnt.activeCount(), 1u);
    EXPECT_EQ(tnt.chargeCenter(0), followed) << "a dead body no longer moves the charge";
    EXPECT_EQ(body->variant, 0);
}
