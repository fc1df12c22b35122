/*
 * Checks that restoring the dock puts back a missing terminal and a missing trader, each judged on
 * its own. Both tests set up the block tables, run the restore on a fresh world, then read the
 * returned block changes and count the living traders.
 */
#include "server/ScatlingDock.h"

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "world/DimId.h"
#include "world/structures/ScatlingLandmarks.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace tevak2;

namespace {

int dockTraderCount(const EntityManager& m)
{
    // Reads only the manager's live list, so a spawn still waiting in pending() would not be
    // counted.
    int n = 0;
    for (const Entity& e : m.entities())
        n += e.alive && e.type == EntityType::ScatlingTrader ? 1 : 0;
    return n;
}

} // namespace

TEST(ScatlingDock, AMissingTerminalStampsTheDockAndItsTrader)
{
    testsupport::initBlockTables();
    World world;
    EntityManager m(world, 5, DimId::Poop);
    const glm::ivec3 t = Structures::scatlingDockTerminal();
    const std::vector<World::BlockChange> changes = restoreScatlingDockIn(world, &m, nullptr);
    EXPECT_FALSE(changes.empty());
    EXPECT_EQ(static_cast<int>(world.getBlock(t.x, t.y, t.z)), 209);
    ASSERT_EQ(dockTraderCount(m), 1);
    const glm::vec3 a = Structures::scatlingDockArrival();
    // Relies on the trader being the last entity in the list after the restore.
    const Entity& trader = m.entities().back();
    EXPECT_EQ(trader.homePos, a);
    EXPECT_FLOAT_EQ(trader.homeRadius, 4.0f);
    // A second call finds both in place and changes nothing.
    EXPECT_TRUE(restoreScatlingDockIn(world, &m, nullptr).empty());
    EXPECT_EQ(dockTraderCount(m), 1);
}

TEST(ScatlingDock, ATraderWithinTwelveBlocksOfTheArrivalKeepsAnotherAway)
{
    testsupport::initBlockTables();
    const glm::vec3 a = Structures::scatlingDockArrival();
    struct TraderCase {
        float distance;
        int after;
    };
    // One case on each side of twelve: at 11.9 the count stays 1, at 12.1 a second trader joins.
    for (const TraderCase c : {TraderCase{11.9f, 1}, TraderCase{12.1f, 2}}) {
        World world;
        const glm::ivec3 t = Structures::scatlingDockTerminal();
        // With the terminal already standing, the restore has no block to report, even at 12.1
        // where it spawns a trader.
        world.setBlockWithState(t.x, t.y, t.z, static_cast<BlockId>(209), 0);
        EntityManager m(world, 5, DimId::Poop);
        m.spawn(EntityType::ScatlingTrader, a + glm::vec3(c.distance, 0.0f, 0.0f));
        EXPECT_TRUE(restoreScatlingDockIn(world, &m, nullptr).empty()) << "the terminal stood";
        EXPECT_EQ(dockTraderCount(m), c.after) << c.distance;
    }
}
