// A companion taken along lands on ground from two above the arrival to four
// below it, straight at the arrival when that column has footing there; with
// no footing in reach it is set two above the arrival, in the air.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(CompanionLanding, TheArrivalColumnIsSearchedTwoUpToFourDown)
{
    testsupport::initBlockTables();
    const glm::vec3 arrival(10.5f, 70.0f, 10.5f);
    for (int ground : {2, 1, 0, -1, -2, -3, -4, -5, -7}) {
        SCOPED_TRACE(ground);
        World from;
        World to;
        testsupport::fillCells(from, {-8, 60, -8}, {8, 64, 8}, BlockId::Stone);
        testsupport::markGenerated(from);
        testsupport::fillCells(to, {0, 40, 0}, {20, 40, 20}, BlockId::Stone);
        testsupport::fillCells(to, {0, 69 + ground, 0}, {20, 69 + ground, 20}, BlockId::Stone);
        testsupport::markGenerated(to);
        EntityManager a(from, 1, DimId::Overworld);
        EntityManager b(to, 2, DimId::Second);
        Entity& cow = a.spawn(EntityType::Cow, {2.5f, 65.0f, 0.5f});
        cow.leashed = true;
        const auto moved = a.transferCompanionsTo(b, {0.5f, 65.0f, 0.5f}, arrival);
        ASSERT_EQ(moved.size(), 1u);
        const Entity* landed = b.entityByNetId(moved[0].second);
        ASSERT_NE(landed, nullptr);
        const int expected = ground >= -4 ? ground : 2;
        EXPECT_EQ(landed->pos, arrival + glm::vec3(0.0f, static_cast<float>(expected), 0.0f));
    }
}

} // namespace
} // namespace tevak2
