// A skeleton calls a blastling siege on a sheltered player only with a
// blastling and a zombie escort at hand; the escort is the zombie within 32
// blocks of the skeleton, and a missing one calls nothing off.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(SiegeParties, ASiegeNeedsItsBlastlingAndAnEscortInReach)
{
    testsupport::initBlockTables();
    struct Case {
        const char* name;
        bool blastling;
        float zombieX; // 0: no zombie
        bool called;
    };
    const Case cases[] = {
        {"full party", true, 8.5f, true},
        {"no blastling", false, 8.5f, false},
        {"no zombie", true, 0.0f, false},
        {"zombie past 32 blocks", true, 33.5f, false},
        {"zombie just within 32 blocks", true, 31.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        testsupport::fillCells(world, {-40, 64, -24}, {40, 64, 24}, BlockId::Grass);
        testsupport::fillCells(world, {-1, 65, 0}, {-1, 66, 0}, BlockId::Stone);
        testsupport::fillCells(world, {1, 65, 0}, {1, 66, 0}, BlockId::Stone);
        testsupport::markGenerated(world);
        Player player;
        player.pos = {0.5f, 65.0f, 0.5f};
        EntityManager m(world, 71, DimId::Overworld);
        const uint32_t skeletonId = m.spawn(EntityType::Skeleton, {0.5f, 65.0f, 14.5f}).netId;
        if (c.blastling)
            m.spawn(EntityType::Blastling, {0.5f, 65.0f, 10.5f});
        uint32_t zombieId = 0;
        if (c.zombieX != 0.0f)
            zombieId = m.spawn(EntityType::Zombie, {c.zombieX, 65.0f, 14.5f}).netId;
        for (Entity& e : m.mutableEntities())
            e.onGround = true;
        Entity& skeleton = *m.entityByNetId(skeletonId);
        EXPECT_EQ(m.tryCoordinateBlastlingSiege(skeleton, player, 14.0f, true), c.called);
        if (zombieId != 0) {
            EXPECT_EQ(m.entityByNetId(zombieId)->packPlanTimer > 0.0f, c.called);
        }
    }
}

} // namespace
} // namespace tevak2
