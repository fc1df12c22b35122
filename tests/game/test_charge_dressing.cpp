// The ground a dressing charge leaves: each of its dressing passes picks its
// own share of the crater's columns, so a smaller pass does not merely land
// inside a larger one.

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

TEST(ChargeDressing, EachPassRollsItsOwnColumns)
{
    BlockRegistry::init();
    DressedShares s;
    for (int k = 0; k < 10; ++k)
        dressOnce({64 * k + 3, 0, -37 * k + 5}, s);
    ASSERT_GT(s.columns, 1000);
    const double n = s.columns;
    // Planks 45 %, then oak 10 % and wool 6 % over them: a later pass covers
    // what an earlier one laid. Rolled apart, oak shows on about 10 % × 94 %
    // of the columns and something on about 1 − 55 % × 90 % × 94 %; rolled on
    // the same columns, oak would show on 4 % and the three on 45 % only.
    EXPECT_GT(s.logs / n, 0.07) << "oak " << s.logs << " of " << s.columns;
    EXPECT_GT((s.planks + s.logs + s.wool) / n, 0.50) << "dressed " << s.planks + s.logs + s.wool;
    EXPECT_NEAR(s.wool / n, 0.06, 0.025);
}

} // namespace
} // namespace tevak2
