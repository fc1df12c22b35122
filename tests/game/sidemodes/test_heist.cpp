/*
 * Checks the heist rules that need no running world: the bounds around a centre, the warning and
 * lock texts, and paying the price out of an inventory. The first two are plain calls on literal
 * values, while the payment test sets up the item registry before it fills an inventory. Payment
 * is all or nothing: it either meets the full price or leaves the items alone.
 */
#include "game/sidemodes/Heist.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(DealershipHeist, GroundsAreInclusiveAndAsymmetric)
{
    struct Case {
        int x, z, margin;
        bool inside;
    };
    const glm::ivec2 centre(100, -50);
    // At margin 0 the grounds reach 11 blocks either way in x, but from -9 to +8 in z. Margin 4
    // widens each side by 4, so the last row, at offsets -15 and -13, is just inside.
    const Case cases[] = {
        {100, -50, 0, true}, {111, -42, 0, true},  {89, -59, 0, true},  {112, -50, 0, false},
        {100, -60, 0, false}, {100, -41, 0, false}, {114, -50, 4, true}, {116, -50, 4, false},
        {85, -63, 4, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insideDealership(centre, c.x, c.z, c.margin), c.inside) << c.x << " " << c.z << " " << c.margin;
}

TEST(DealershipHeist, WarningTexts)
{
    EXPECT_EQ(heistWarningLineCount(), 5);
    for (HeistTarget t : {HeistTarget::Car, HeistTarget::Shotgun, HeistTarget::Building, HeistTarget::Stock}) {
        EXPECT_EQ(heistWarningLine(0, t), heistTargetHeadline(t));
        for (int i = 0; i < heistWarningLineCount(); ++i)
            EXPECT_FALSE(heistWarningLine(i, t).empty()) << i;
    }
    EXPECT_EQ(heistWarningLine(5, HeistTarget::Car), "");
    EXPECT_EQ(heistWarningLine(-1, HeistTarget::Car), "");
    // A value outside the four targets must still give readable text.
    const HeistTarget odd = static_cast<HeistTarget>(9);
    EXPECT_STREQ(heistTargetNoun(odd), "NOTHING");
    EXPECT_STREQ(heistTargetHeadline(odd), "YOU ARE ABOUT TO TAKE SOMETHING THAT IS NOT YOURS.");
    EXPECT_EQ(heistLockMessage(HeistTarget::Stock),
              "[EVCO] You took the STOCK. This world is locked in NIGHTMARE difficulty.");
}

TEST(DealershipHeist, PaymentTakesTheDearestDrugsFirst)
{
    ItemRegistry::init();
    Inventory inv;
    // 63 x 64 = 4032, which is 64 short of the 4096 price.
    inv.add(items::PCP, 63);
    EXPECT_EQ(evcoDrugBalance(inv), 4032);
    EXPECT_FALSE(payEvcoDrugPrice(inv));
    EXPECT_EQ(inv.count(items::PCP), 63) << "a refused payment removes nothing";

    inv.add(items::Mushroom, 20);                    // 80 credits
    inv.add(items::EphedrineInfusedAnimalUrine, 5); // 10 more
    ASSERT_EQ(evcoDrugBalance(inv), 4032 + 90);
    EXPECT_TRUE(payEvcoDrugPrice(inv));
    EXPECT_EQ(inv.count(items::PCP), 0);
    EXPECT_EQ(inv.count(items::Mushroom), 4) << "ceil(64 / 4) = 16 mushrooms pay the rest";
    EXPECT_EQ(inv.count(items::EphedrineInfusedAnimalUrine), 5) << "paying stops once the price is met";

    Inventory rich;
    // 85 x 48 = 4080 is still 16 short, so an 86th item goes too.
    rich.add(items::Amphetamine, 100); // 4800
    EXPECT_TRUE(payEvcoDrugPrice(rich));
    EXPECT_EQ(rich.count(items::Amphetamine), 100 - 86) << "the last item may overpay: 86 x 48 = 4128";
}
