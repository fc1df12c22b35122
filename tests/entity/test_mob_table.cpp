// The mob table's kill drops name real items with rolls that can happen.

#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "entity/MobData.h"

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {

TEST(MobTable, EveryDropIsARealItemWithARollThatCanHappen)
{
    BlockRegistry::init();
    ItemRegistry::init();
    int drops = 0;
    for (int k = 0; k < static_cast<int>(EntityType::COUNT); ++k) {
        const MobDef& def = mobDef(static_cast<EntityType>(k));
        for (const MobDef::Drop& d : def.drops) {
            const std::string where = "kind " + std::to_string(k) + " item " + std::to_string(d.id);
            ASSERT_LT(d.id, ItemRegistry::count()) << where;
            const ItemDef& item = ItemRegistry::get(d.id);
            EXPECT_TRUE(item.name != nullptr && item.name[0] != '\0') << where;
            EXPECT_NE(d.id, itemOfBlock(BlockId::Air)) << where;
            EXPECT_LE(0, d.minN) << where;
            EXPECT_LE(d.minN, d.maxN) << where;
            EXPECT_GT(d.maxN, 0) << where;
            EXPECT_GT(d.chance, 0.0f) << where;
            EXPECT_LE(d.chance, 1.0f) << where;
            ++drops;
        }
    }
    EXPECT_GT(drops, 200);
}

} // namespace tevak2
