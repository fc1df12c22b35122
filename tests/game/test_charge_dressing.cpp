// The ground a dressing charge leaves: every dressing pass rolls a column by
// the charge's seed and the column's offset alone, so the passes share one
// roll and a smaller pass lands on columns a larger one dressed.

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

struct DressedShares {
    int columns = 0;
    int planks = 0;
    int logs = 0;
    int wool = 0;
};

// One zuvovoz charge on a flat stone floor; the top block of every column of
// its aftermath disc (radius 7) is counted.
void dressOnce(const glm::ivec3& at, DressedShares& out)
{
    World w;
    EntityManager entities(w, 0x44524553u, DimId::Overworld);
    TntSystem tnt(w, entities);
    for (int x = at.x - 14; x <= at.x + 14; ++x)
        for (int z = at.z - 14; z <= at.z + 14; ++z)
            for (int y = 40; y <= 62; ++y)
                w.setBlock(x, y, z, BlockId::Stone);
    w.setBlock(at.x, 63, at.z, BlockId::ZuvovozTnt);
    Player listener;
    listener.pos = glm::vec3(at) + glm::vec3(40.0f, 0.0f, 0.0f);
    ASSERT_TRUE(tnt.ignite({at.x, 63, at.z}, 0.01f));
    tnt.update(listener, 0.02f);
    for (int dz = -7; dz <= 7; ++dz)
        for (int dx = -7; dx <= 7; ++dx) {
            if (dx * dx + dz * dz > 49)
                continue;
            ++out.columns;
            for (int y = 80; y >= 2; --y) {
                const BlockId b = w.getBlock(at.x + dx, y, at.z + dz);
                if (b == BlockId::Air)
                    continue;
                out.planks += b == BlockId::Planks;
                out.logs += b == BlockId::WoodOak;
                out.wool += b == BlockId::Wool;
                break;
            }
        }
}

TEST(ChargeDressing, ThePassesShareOneRollOfTheColumns)
{
    BlockRegistry::init();
    DressedShares s;
    for (int k = 0; k < 10; ++k)
        dressOnce({64 * k + 3, 0, -37 * k + 5}, s);
    ASSERT_GT(s.columns, 1000);
    const double n = s.columns;
    // Planks 45 %, then oak 10 % and wool 6 % over them, on the same roll: the
    // wool lies on oak columns and the oak on plank columns, so oak shows on
    // 10 - 6 = 4 % and the three together on the planks' 45 % alone. Rolled
    // apart, oak would show on about 9 % and the three on over half.
    EXPECT_NEAR(s.logs / n, 0.04, 0.02) << "oak " << s.logs << " of " << s.columns;
    EXPECT_NEAR((s.planks + s.logs + s.wool) / n, 0.45, 0.04) << "dressed " << s.planks + s.logs + s.wool;
    EXPECT_NEAR(s.wool / n, 0.06, 0.025);
    // The same charge at the same place dresses the same columns.
    DressedShares again;
    dressOnce({3, 0, 5}, again);
    DressedShares first;
    dressOnce({3, 0, 5}, first);
    EXPECT_EQ(again.planks, first.planks);
    EXPECT_EQ(again.logs, first.logs);
    EXPECT_EQ(again.wool, first.wool);
}

} // namespace
} // namespace tevak2
