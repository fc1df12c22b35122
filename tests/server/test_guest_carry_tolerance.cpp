// A creature a guest carries in a Sol mode wrenches loose on the host's clock:
// the guest's own game is not believed to let go in time.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/PlayerState.h"
#include "server/GuestCarries.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Steps a guest's carry on the host at a fixed 0.05 s and checks on which side of its time limit
// each creature type is let go. Each row grabs a fresh creature, records the carry under the
// guest's id and runs stepGuestCarries for the row's seconds. The entity's held flag and the
// carry's entry must then agree.
constexpr uint8_t kGuest = 4;

TEST(GuestCarryTolerance, TheHostLetsGoWhenTheCreatureHasHadEnough)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Row {
        EntityType type;
        float heldFor; // seconds the host carries it
        bool stillHeld;
    };
    // Pairs of times bracket a limit: the zombie's lies between 29.5 and 31 s, the buffalo's
    // between 4.5 and 6 s. The cow and the chicken are still held after 120 s.
    const Row rows[] = {
        {EntityType::Zombie, 29.5f, true},   {EntityType::Zombie, 31.0f, false},
        {EntityType::Buffalo, 4.5f, true},   {EntityType::Buffalo, 6.0f, false},
        {EntityType::Cow, 120.0f, true},     {EntityType::Chicken, 120.0f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        Dimension dim{DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{}};
        EntityManager& em = *dim.entities;
        em.spawn(r.type, glm::vec3(0.0f, 66.0f, 0.0f));
        // The spawn waits in the pending list; without this flush entities().back() would not be
        // the new creature.
        em.flushPending();
        const uint32_t id = em.entities().back().netId;
        ASSERT_TRUE(em.grabMob(em.indexOfNetId(id)));
        GuestCarries carries;
        carries[kGuest] = GuestCarry{0, id, BlockId::Air, 0, glm::vec3(0.0f, 66.0f, 0.0f)};
        net::PlayerState guest;
        guest.id = kGuest;
        guest.dimension = 0;
        guest.health = 20.0f;
        guest.pos = glm::vec3(0.0f, 64.0f, 0.0f);
        const auto entitiesOf = [&em](uint8_t, uint8_t) { return &em; };
        const float dt = 0.05f;
        for (float t = 0.0f; t < r.heldFor; t += dt)
            stepGuestCarries(carries, {guest}, entitiesOf, dt);
        const Entity& e = em.entities()[static_cast<size_t>(em.indexOfNetId(id))];
        EXPECT_EQ(e.heldByPlayer, r.stillHeld);
        EXPECT_EQ(carries.count(kGuest) != 0, r.stillHeld);
        if (!r.stillHeld) {
            EXPECT_EQ(e.thrownTime, 0.0f) << "it wrenches free, it is not thrown";
        }
    }
}

} // namespace
} // namespace tevak2
