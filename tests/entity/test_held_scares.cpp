// The two kinds that fear the crystal bookcase run from a player holding at
// least one of it, at nearly twice their pace; any other stack in the hand,
// or an empty crystal slot, leaves them to their own ways.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

constexpr uint16_t kHeldCrystalBookcase = 188;

TEST(HeldScares, OnlyACrystalBookcaseInHandSendsThemOff)
{
    testsupport::initBlockTables();
    struct Case {
        uint16_t item;
        int count;
        bool flees;
    };
    const Case cases[] = {{kHeldCrystalBookcase, 1, true},
                          {kHeldCrystalBookcase, 5, true},
                          {kHeldCrystalBookcase, 0, false},
                          {items::Bread, 1, false},
                          {items::Diamond, 3, false}};
    for (EntityType kind : {EntityType::Kith44, EntityType::Kith47})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " item " << c.item << " x" << c.count);
            World world;
            testsupport::fillCells(world, {-12, 60, -12}, {12, 63, 12}, BlockId::Stone);
            testsupport::markGenerated(world);
            Player player;
            player.pos = {0.5f, 64.0f, 0.5f};
            player.mode = GameMode::Survival;
            player.syncCamera();
            Inventory inventory;
            inventory.slot(inventory.selectedHotbar()) = ItemStack{c.item, c.count};
            EntityManager m(world, 3u, DimId::Jade);
            const uint32_t id = m.spawn(kind, {4.5f, 64.0f, 0.5f}).netId;
            Entity& e = *m.entityByNetId(id);
            e.onGround = true;
            m.stepAI(e, player, inventory, 0.05f, 1.0, false, true, 0.5f);
            const float pace = glm::length(glm::vec2(e.wishDir.x, e.wishDir.z));
            const float fleeing = 1.9f * mobDef(kind).moveSpeed;
            if (c.flees) {
                EXPECT_GT(e.wishDir.x, 0.0f) << "away from the player";
                EXPECT_NEAR(pace, fleeing, 0.05f * fleeing);
            } else {
                EXPECT_LT(pace, 0.9f * fleeing);
            }
        }
}

} // namespace
} // namespace tevak2
