// The session's hooks as a dimension receives them: installed only into a
// dimension that is there, and the pouch a creature opens kept one at a time;
// and a joined guest's crossings asked of the host for every opening.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "collision/PortalMotion.h"
#include "collision/PortalOpening.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/ScriptedHost.h"
#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/travel/PortalCrossing.h"
#include "session/world/DimensionReactions.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <array>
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

// Each opening of the first two pairs as the exit: the opening left is the
// other one of the same pair, so every crossing within the world is asked,
// and with the first pair in another dimension only the second pair's.
TEST(WorldHooksWhole, ACrossingThroughEitherOpeningOfALaterPairIsAskedFromItsPartner)
{
    std::string seen;
    for (int run = 0; run < 8; ++run) {
        const int firstPairDim = run < 4 ? 0 : 2;
        const int exit = run % 4;
        testsupport::TempHome home{"hooks_crossings"};
        testsupport::ClientOnLoopback r;
        ASSERT_TRUE(r.join()) << exit;
        std::array<PortalPair, Physics::PortalMotion::kPairs> pairs{};
        for (int k = 0; k < 4; ++k) {
            PortalOpening& o = pairs[static_cast<size_t>(k / 2)].p[k % 2];
            o.open = 1;
            o.dim = k < 2 ? firstPairDim : 0;
            o.normal = {0.0f, 0.0f, 1.0f};
            o.right = {1.0f, 0.0f, 0.0f};
            o.up = glm::cross(o.normal, o.right);
            o.openT = 1.0f;
            o.center = {0.5f + 10.0f * static_cast<float>(k), 65.0f, 0.5f};
        }
        Physics::PortalMotion m;
        m.openings = pairs.data();
        const PortalOpening& to = pairs[static_cast<size_t>(exit / 2)].p[exit % 2];
        m.crossings.push_back({exit, to.center + glm::vec3(0.0f, 0.0f, 1.0f)});
        const bool asked = requestCrossings(r.client, m);
        seen += std::to_string(firstPairDim) + "/" + std::to_string(exit) + (asked ? " asked" : " refused") + " queued " +
                std::to_string(r.client.queuedPortalTravels()) + "\n";
    }
    EXPECT_EQ(seen, "0/0 asked queued 1\n0/1 asked queued 1\n0/2 asked queued 1\n0/3 asked queued 1\n"
                    "2/0 refused queued 0\n2/1 refused queued 0\n2/2 asked queued 1\n2/3 asked queued 1\n");
}

} // namespace
} // namespace tevak2
