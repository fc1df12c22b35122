// A joined guest's bucket at water and its fusion at a moon crystal, as its
// own game makes them with a right click: the host fills or fuses out of the
// pack it counts, and the guest's game shows the filled bucket it grants and
// makes the fusion on its word.

#include "support/JoinedPlayRig.h"

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "server/WorldEdits.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace joinedfills {

BlockId blockIn(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlock(c.x, c.y, c.z) : BlockId::Air;
}

struct FillRow {
    const char* what;
    BlockId block;                 // set by the host beside the guest
    ItemId hand, off;              // handed over
    ItemId made;                   // on the host's word
    std::vector<ItemId> spent;     // gone from the guest's game and pack
    BlockId after;                 // the cell, in both worlds
};

} // namespace joinedfills

TEST(JoinedFills, AGuestsBucketAndFusionAreMadeByTheHostOutOfThePack)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    Session& h = rig.host();
    net::Host& host = *h.world.host;
    const uint8_t me = g.frame.client->myId();
    const joinedfills::FillRow rows[] = {
        {"a bucket at water", BlockId::Water, items::Bucket, ITEM_NONE, items::WaterBucket, {items::Bucket},
         BlockId::Air},
        {"strippers and shears at a moon crystal", BlockId::ShinyMoonCrystal, items::WireStrippers,
         items::RoseFlintShears, items::LunarPliers, {items::WireStrippers, items::RoseFlintShears},
         BlockId::ShinyMoonCrystal},
    };
    for (const joinedfills::FillRow& row : rows) {
        SCOPED_TRACE(row.what);
        const glm::ivec3 feet(glm::floor(g.world.player.pos));
        const glm::ivec3 cell = feet + glm::ivec3(2, 0, 0);
        currentDimension(h.world)->world.setBlock(cell.x, cell.y, cell.z, row.block);
        h.world.edits.recordBlockEdit(h.world.activeDim, cell, row.block, 0, 0);
        ASSERT_TRUE(rig.passesUntil([&] { return joinedfills::blockIn(g, cell) == row.block; }, 240));
        g.world.inventory.clearAll();
        JoinedPlayRig::hold(g, ItemStack(row.hand, 1));
        rig.handOver(g, ItemStack(row.hand, 1));
        if (row.off != ITEM_NONE) {
            g.world.inventory.offhand() = ItemStack(row.off, 1);
            rig.handOver(g, ItemStack(row.off, 1));
        }
        JoinedPlayRig::standAt(g, g.world.player.pos, glm::vec3(cell) + glm::vec3(0.5f));
        rig.passes(4);
        rig.click(g, 1);
        rig.passes(1);
        EXPECT_EQ(g.world.inventory.count(row.made), 0) << "its game grants itself nothing";
        ASSERT_TRUE(rig.passesUntil([&] { return g.world.inventory.count(row.made) == 1; }, 240))
            << "it comes on the host's word";
        rig.passes(20);
        EXPECT_EQ(host.givenCount(me, row.made), 1u);
        EXPECT_EQ(g.world.inventory.slot(g.world.inventory.selectedHotbar()).id, row.made) << "in the hand the parts left";
        for (ItemId item : row.spent) {
            EXPECT_EQ(g.world.inventory.count(item), 0) << ItemRegistry::get(item).name;
            EXPECT_NE(g.world.inventory.offhand().id, item) << ItemRegistry::get(item).name;
            EXPECT_EQ(host.givenCount(me, item), 0u) << ItemRegistry::get(item).name;
        }
        EXPECT_EQ(joinedfills::blockIn(h, cell), row.after);
        EXPECT_EQ(joinedfills::blockIn(g, cell), row.after) << "the guest's copy is the host's";
    }
}

// A full bucket poured where the host holds a block the guest's game never
// heard of: the host refuses the pour, and the guest's game, which had swapped
// the full bucket for an empty one, holds the full one again as its pack does.
TEST(JoinedFills, ARefusedPourLeavesTheGuestTheFullBucketItsPackHolds)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    Session& h = rig.host();
    net::Host& host = *h.world.host;
    const uint8_t me = g.frame.client->myId();
    const glm::ivec3 feet(glm::floor(g.world.player.pos));
    const glm::ivec3 ground = feet + glm::ivec3(2, -1, 0);
    const glm::ivec3 cell = ground + glm::ivec3(0, 1, 0);
    ASSERT_NE(joinedfills::blockIn(g, ground), BlockId::Air);
    currentDimension(h.world)->world.setBlock(cell.x, cell.y, cell.z, BlockId::Stone); // told to nobody
    g.world.inventory.clearAll();
    JoinedPlayRig::hold(g, ItemStack(items::WaterBucket, 1));
    rig.handOver(g, ItemStack(items::WaterBucket, 1));
    JoinedPlayRig::standAt(g, g.world.player.pos, glm::vec3(ground) + glm::vec3(0.5f, 1.0f, 0.5f));
    rig.passes(4);
    testing::internal::CaptureStderr();
    rig.click(g, 1);
    rig.passes(1);
    EXPECT_EQ(g.world.inventory.count(items::Bucket), 1) << "its game poured at once";
    const bool agreed = rig.passesUntil(
        [&] { return g.world.inventory.count(items::WaterBucket) == 1 && g.world.inventory.count(items::Bucket) == 0; },
        240);
    rig.passes(20);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("refused"), std::string::npos) << log;
    EXPECT_TRUE(agreed) << "water buckets " << g.world.inventory.count(items::WaterBucket) << ", buckets "
                        << g.world.inventory.count(items::Bucket);
    EXPECT_EQ(g.world.inventory.count(items::WaterBucket), static_cast<int>(host.givenCount(me, items::WaterBucket)));
    EXPECT_EQ(g.world.inventory.count(items::Bucket), static_cast<int>(host.givenCount(me, items::Bucket)));
    EXPECT_EQ(host.givenCount(me, items::WaterBucket), 1u);
    EXPECT_EQ(joinedfills::blockIn(g, cell), BlockId::Stone) << "the guest's copy is the host's";
}

// A block placed where the host holds one the guest's game never heard of: the
// host refuses it, and the block its game spent comes back, as its pack kept it.
TEST(JoinedFills, ARefusedPlacementLeavesTheGuestTheBlockItsPackHolds)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    Session& h = rig.host();
    net::Host& host = *h.world.host;
    const uint8_t me = g.frame.client->myId();
    const glm::ivec3 feet(glm::floor(g.world.player.pos));
    const glm::ivec3 ground = feet + glm::ivec3(2, -1, 0);
    const glm::ivec3 cell = ground + glm::ivec3(0, 1, 0);
    currentDimension(h.world)->world.setBlock(cell.x, cell.y, cell.z, BlockId::Stone); // told to nobody
    const ItemId cobble = itemOfBlock(BlockId::Cobblestone);
    g.world.inventory.clearAll();
    JoinedPlayRig::hold(g, ItemStack(cobble, 3));
    rig.handOver(g, ItemStack(cobble, 3));
    JoinedPlayRig::standAt(g, g.world.player.pos, glm::vec3(ground) + glm::vec3(0.5f, 1.0f, 0.5f));
    rig.passes(4);
    testing::internal::CaptureStderr();
    rig.click(g, 1);
    rig.passes(1);
    EXPECT_EQ(g.world.inventory.count(cobble), 2) << "its game placed one at once";
    const bool agreed = rig.passesUntil([&] { return g.world.inventory.count(cobble) == 3; }, 240);
    rig.passes(20);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("refused"), std::string::npos) << log;
    EXPECT_TRUE(agreed) << g.world.inventory.count(cobble);
    EXPECT_EQ(host.givenCount(me, cobble), 3u);
    EXPECT_EQ(g.world.inventory.count(cobble), static_cast<int>(host.givenCount(me, cobble)));
    EXPECT_EQ(joinedfills::blockIn(g, cell), BlockId::Stone) << "the guest's copy is the host's";
}
