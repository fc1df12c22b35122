// The session's hooks as a dimension receives them: installed only into a
// dimension that is there, and the pouch a creature opens kept one at a time.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/DimensionReactions.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

TEST(WorldHooksWhole, HooksGoOnlyIntoADimensionThatIsThereAndOpenOnePouchAtATime)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    s->world.dimensions[0] =
        std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    EntityManager& em = *s->world.dimensions[0]->entities;
    ClientWorldRefs refs = clientWorldRefs(*s);

    // No dimension in the slot, or no slot at all: nothing is installed, nothing breaks.
    installDimensionHooks(refs, DimId::Inferno);
    installDimensionHooks(refs, static_cast<DimId>(s->world.dimensions.size()));
    EXPECT_FALSE(s->world.dimensions[static_cast<size_t>(DimId::Inferno)]);
    EXPECT_FALSE(em.onOpenPouch);
    EXPECT_FALSE(em.zuvovozDriveCar);

    installDimensionHooks(refs, DimId::Overworld);
    ASSERT_TRUE(em.onOpenPouch);
    EXPECT_TRUE(em.zuvovozDriveCar);
    EXPECT_TRUE(em.zuvovozCarSeat);

    const auto spawnCow = [&em](float x) {
        const uint32_t id = em.spawn(EntityType::Cow, glm::vec3(x, 64.0f, 0.5f)).netId;
        em.flushPending();
        return id;
    };
    const uint32_t first = spawnCow(0.5f);
    const uint32_t second = spawnCow(4.5f);
    ASSERT_NE(first, second);
    ASSERT_NE(em.entityByNetId(first), nullptr);
    em.onOpenPouch(first, ItemStack(items::Coal, 3));
    EXPECT_EQ(s->pouch.manager, &em);
    EXPECT_EQ(s->pouch.entity, first);
    EXPECT_EQ(s->pouch.slot, ItemStack(items::Coal, 3));
    s->pouch.slot = ItemStack(items::Coal, 1); // the player took two
    em.onOpenPouch(second, ItemStack(items::Stick, 2));
    EXPECT_EQ(s->pouch.entity, second);
    EXPECT_EQ(s->pouch.slot, ItemStack(items::Stick, 2));
    const Entity* back = em.entityByNetId(first);
    ASSERT_NE(back, nullptr);
    ASSERT_FALSE(back->inventory.empty());
    EXPECT_EQ(back->inventory.front(), ItemStack(items::Coal, 1)) << "the pouch left goes back into its creature";
}

} // namespace
} // namespace tevak2
