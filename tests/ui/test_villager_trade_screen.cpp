// The villager trade screen: its fixed and profession offers, the price tiers
// of reputation, all-or-nothing trades and the row hit test of a click.

#include "block/ItemIds.h"
#include "entity/VillagerLife.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "support/Items.h"
#include "support/UiCapture.h"
#include "ui/VillagerTradeScreen.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

using P = VillagerProfession;

// Row numbers below 0 read row 0 and those above 3 read row 3, so offer() returns a usable offer
// for a number outside the table: 7 gives row 3's cost and -1 gives row 0's.
TEST(VillagerTradeScreen, FixedOffersAndRowClamping)
{
    const TradeOffer r3 = VillagerTradeScreen::offer(3);
    EXPECT_EQ(VillagerTradeScreen::offer(0).cost, items::Amphetamine);
    EXPECT_EQ(VillagerTradeScreen::offer(1).cost, items::PCP);
    EXPECT_EQ(VillagerTradeScreen::offer(2).cost, items::RetroWeed);
    EXPECT_EQ(VillagerTradeScreen::offer(2).costCount, 2);
    EXPECT_EQ(r3.cost, items::Emerald);
    EXPECT_EQ(r3.costCount, 20);
    EXPECT_EQ(r3.reward, items::SteroidShot);
    EXPECT_EQ(r3.rewardCount, 1);
    EXPECT_EQ(VillagerTradeScreen::offer(7).cost, r3.cost);
    EXPECT_EQ(VillagerTradeScreen::offer(-1).cost, items::Amphetamine);
}

TEST(VillagerTradeScreen, ProfessionPricesFollowTheStandingTiers)
{
    // The four prices are emerald counts, ordered from the best reputation to the worst.
    struct Row {
        P profession;
        int beloved, trusted, neutral, distrusted;
    };
    // A merchant asks 9 at reputation 60, 10 at 59, 12 at 19 and 16 at -20. Farmer, miner and
    // mechanic cost the same in the two upper tiers, so only guard, merchant and healer show a
    // shift of the edge at 60.
    const Row rows[] = {
        {P::Farmer, 1, 1, 2, 3},   {P::Miner, 3, 3, 4, 6},    {P::Guard, 5, 6, 7, 9},
        {P::Merchant, 9, 10, 12, 16}, {P::Mechanic, 2, 2, 3, 4}, {P::Healer, 6, 7, 8, 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.profession));
        // Tier edges: 60 and 20 start the upper tiers, -19 is still neutral, -20 is not.
        EXPECT_EQ(VillagerTradeScreen::professionOffer(r.profession, 60).costCount, r.beloved);
        EXPECT_EQ(VillagerTradeScreen::professionOffer(r.profession, 59).costCount, r.trusted);
        EXPECT_EQ(VillagerTradeScreen::professionOffer(r.profession, 20).costCount, r.trusted);
        EXPECT_EQ(VillagerTradeScreen::professionOffer(r.profession, 19).costCount, r.neutral);
        EXPECT_EQ(VillagerTradeScreen::professionOffer(r.profession, -19).costCount, r.neutral);
        EXPECT_EQ(VillagerTradeScreen::professionOffer(r.profession, -20).costCount, r.distrusted);
        EXPECT_EQ(VillagerTradeScreen::professionOffer(r.profession, 0).cost, items::Emerald);
    }
    EXPECT_EQ(VillagerTradeScreen::professionOffer(P::Farmer, 0).reward, items::Bread);
    EXPECT_EQ(VillagerTradeScreen::professionOffer(P::Mechanic, 0).reward, items::RawWire);
    // The value 6 has no offer. The result must be empty on both sides, so nothing is charged and
    // nothing handed out.
    const TradeOffer none = VillagerTradeScreen::professionOffer(static_cast<P>(6), 0);
    EXPECT_EQ(none.cost, ITEM_NONE);
    EXPECT_EQ(none.reward, ITEM_NONE);
    EXPECT_EQ(none.rewardCount, 0);
}

TEST(VillagerTradeScreen, TradesAreAllOrNothing)
{
    test::item("stick");
    Inventory inv;
    // With an empty inventory the cost cannot be paid, so the reward must not appear either.
    EXPECT_FALSE(VillagerTradeScreen::performTrade(inv, 0));
    EXPECT_EQ(inv.count(items::Emerald), 0);
    inv.add(items::Amphetamine, 1);
    // The 4 emeralds are there before the trade, so the 7 afterwards prove that row 0 adds its 3
    // to the stack already held.
    inv.add(items::Emerald, 4);
    EXPECT_TRUE(VillagerTradeScreen::performTrade(inv, 0));
    EXPECT_EQ(inv.count(items::Amphetamine), 0);
    EXPECT_EQ(inv.count(items::Emerald), 7);
    // 7 emeralds cannot pay the 20 of row 3.
    EXPECT_FALSE(VillagerTradeScreen::performTrade(inv, 3));
    EXPECT_EQ(inv.count(items::Emerald), 7);
    EXPECT_EQ(inv.count(items::SteroidShot), 0);
    EXPECT_FALSE(VillagerTradeScreen::performTrade(inv, 4));
    EXPECT_FALSE(VillagerTradeScreen::performTrade(inv, -1));
    EXPECT_EQ(inv.count(items::Emerald), 7);
}

// Opens a guard at the given reputation; the screen keeps that reputation.
VillagerTradeScreen openGuardTrades(int32_t reputation)
{
    VillagerTradeScreen screen;
    // The prosperity of 5000 lies above the upper limit on purpose: the profile test expects it
    // back as 1000.
    screen.open(VillagerLife::identityWithProfession(P::Guard), reputation, 5000);
    return screen;
}

TEST(VillagerTradeScreen, OpenFillsTheProfileAndClampsTheStanding)
{
    VillagerTradeScreen screen = openGuardTrades(250);
    // Comparing with a second profile() call works because the same identity has to give the same
    // name and personality every time.
    const VillagerProfile p = VillagerLife::profile(VillagerLife::identityWithProfession(P::Guard));
    EXPECT_TRUE(screen.active);
    EXPECT_EQ(screen.name, p.name);
    EXPECT_EQ(screen.profession, static_cast<uint8_t>(P::Guard));
    EXPECT_EQ(screen.personality, static_cast<uint8_t>(p.personality));
    EXPECT_EQ(screen.reputation, 100);
    EXPECT_EQ(screen.prosperity, 1000);
    // Opening again without close() must replace the old values. This call covers the lower
    // limits: -300 becomes -100 and -5 becomes 0.
    screen.open(1, -300, -5);
    EXPECT_EQ(screen.reputation, -100);
    EXPECT_EQ(screen.prosperity, 0);
}

TEST(VillagerTradeScreen, ClicksTradeOnlyOnARowAndRowFourIsTheProfession)
{
    test::item("stick");
    const glm::vec2 hud{1280, 720};
    // The panel is 590 by 424 and centred, so on this HUD X is 345 and y0 is 148 + 106 = 254. Row
    // n starts at y0 + 62 * n, which puts row 1 at 316 and row 4 at 502. A change to the panel's
    // size or row pitch has to be repeated in these numbers.
    const float X = (1280.0f - 590.0f) / 2;
    const float y0 = (720.0f - 424.0f) / 2 + 106.0f;
    const float midX = X + 200;
    Inventory inv;
    inv.add(items::Emerald, 100);
    inv.add(items::PCP, 5);
    // Reputation 60 is the lowest that gets the guard's best price, 5 emeralds.
    VillagerTradeScreen screen = openGuardTrades(60);

    struct Click {
        glm::vec2 at;
        bool traded;
    };
    // Only the second and fifth from the end of this list trade nothing for being outside a row
    // sideways or below; in numbers, x 369 is the first that hits, 368 and 912 miss, y 556 still
    // hits row 4 and 557 misses. The gap click lands at y 373, between row 1 and the start of row
    // 2 at 378.
    const Click clicks[] = {
        {{midX, y0 + 62 + 57}, false},          // the gap between rows 1 and 2
        {{X + 23, y0 + 62 + 20}, false},        // the left margin
        {{X + 590 - 23, y0 + 62 + 20}, false},  // the right margin
        {{X + 24, y0 + 62}, true},              // row 1's top-left edge
        {{midX, y0 + 62 * 4 + 54}, true},       // row 4's bottom edge
        {{midX, y0 + 62 * 4 + 55}, false},      // below the last row
    };
    // Counted before the clicks, so the check after the loop sees only what the two successful
    // trades changed.
    int emeralds = inv.count(items::Emerald);
    for (const Click& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(screen.update(c.at, hud, true, inv), c.traded);
    }
    // Row 1 paid one pcp for 2 emeralds; row 4 charged the beloved guard price of 5.
    EXPECT_EQ(inv.count(items::PCP), 4);
    EXPECT_EQ(inv.count(items::Emerald), emeralds + 2 - 5);
    EXPECT_EQ(inv.count(items::IronSword), 1);

    // The flag describes the latest update only: a profession trade sets it, and the next update
    // without a click clears it, so a caller has to read it in between.
    EXPECT_TRUE(screen.update({midX, y0 + 62 * 4 + 10}, hud, true, inv));
    EXPECT_TRUE(screen.professionTradeMade);
    EXPECT_FALSE(screen.update({midX, y0 + 62 * 4 + 10}, hud, false, inv));
    EXPECT_FALSE(screen.professionTradeMade);
    screen.close();
    // Four pcp are left and row 1 costs one, so the closed screen is what stops this trade, not a
    // lack of payment.
    EXPECT_FALSE(screen.update({midX, y0 + 62 + 10}, hud, true, inv));
    EXPECT_EQ(inv.count(items::PCP), 4);
}

TEST(VillagerTradeScreen, DrawsFiveRowsOfIconsOnlyWhileActive)
{
    test::item("stick");
    uitest::CaptureHud cap;
    Texture atlas;
    VillagerTradeScreen screen = openGuardTrades(-20);
    screen.render(cap.hud, atlas);
    // take() has to empty the capture, otherwise these shapes would still be there when the closed
    // screen is checked.
    const std::vector<uitest::Shape> drawn = cap.take();
    // Five rows with a cost icon and a reward icon each.
    EXPECT_EQ(uitest::only(drawn, "hud_icon").size(), 10u);
    // Three header lines and a cost and a reward label per row.
    EXPECT_EQ(uitest::only(drawn, "hud_text").size(), 13u);
    screen.close();
    screen.render(cap.hud, atlas);
    EXPECT_TRUE(cap.take().empty());
}

} // namespace
} // namespace tevak2
