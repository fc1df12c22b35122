// Handing a Scatling settlement job in from the inventory.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"
#include "world/themed/ScatlingCampaign.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(ScatlingJobs, HandInTakesTheGoodsAndPays)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const ItemId corn = itemOfBlock(BlockId::Corn);
    Inventory inv;
    ScatlingCampaignState s;
    // Five corn is one short of the six the first job takes, so the check and the hand-in both
    // have to refuse and leave the state and the goods as they were.
    inv.add(corn, 5);
    EXPECT_FALSE(ScatlingCampaign::jobReady(inv, s));
    EXPECT_FALSE(ScatlingCampaign::completeJob(inv, false, s));
    EXPECT_EQ(s, ScatlingCampaignState{});
    EXPECT_EQ(inv.count(corn), 5);

    inv.add(corn, 1);
    EXPECT_TRUE(ScatlingCampaign::jobReady(inv, s));
    EXPECT_TRUE(ScatlingCampaign::completeJob(inv, false, s));
    EXPECT_EQ(s.jobsCompleted, 1);
    EXPECT_EQ(s.reputation, 8);
    EXPECT_EQ(inv.count(corn), 0);
    EXPECT_EQ(inv.count(items::ScatlingScrip), 2);

    // The next job wants a methane canister; a creative hand-in keeps it.
    inv.add(items::MethaneCanister, 1);
    // Payment adds to what the first job gave: 2 + 3 = 5 scrip and 8 + 12 = 20 reputation,
    // although no goods change hands this time.
    EXPECT_TRUE(ScatlingCampaign::completeJob(inv, true, s));
    EXPECT_EQ(inv.count(items::MethaneCanister), 1);
    EXPECT_EQ(inv.count(items::ScatlingScrip), 5);
    EXPECT_EQ(s.reputation, 20);
}
