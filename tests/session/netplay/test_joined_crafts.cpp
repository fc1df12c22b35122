// A joined guest's crafts and trades as its own screens make them: the host
// hears of each and moves the guest's pack by the recipe or the offer; one
// the host would not make is refused, and the guest's game undoes it and says so.

#include "support/JoinedPlayRig.h"

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/Player.h"
#include "game/progression/Achievements.h"
#include "server/GuestTrades.h"
#include "ui/InventoryScreen.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace joinedcrafts {

// The recipe that makes planks out of one oak log.
int planksFromALog()
{
    const ItemId log = ItemRegistry::fromResourceId("oak_log");
    const std::vector<Recipe>& table = Crafting::recipes();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].out.id == itemOfBlock(BlockId::Planks) && table[i].in.size() == 1 && table[i].in[0].id == log)
            return static_cast<int>(i);
    ADD_FAILURE() << "no recipe makes planks of a log";
    return 0;
}

} // namespace joinedcrafts

TEST(JoinedCrafts, AGuestsCraftMovesItsPackOnTheHostAndOneBeyondItIsUndoneInItsGame)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    net::Host& h = *rig.host().world.host;
    const uint8_t me = g.frame.client->myId();
    const ItemId log = ItemRegistry::fromResourceId("oak_log");
    const ItemId planks = itemOfBlock(BlockId::Planks);
    const int recipe = joinedcrafts::planksFromALog();
    g.world.inventory.clearAll();
    // Three logs in its game, two of them handed by the host.
    g.world.inventory.add(log, 3);
    rig.handOver(g, ItemStack(log, 2));
    g.inventoryScreen->openConsoleCrafting(false);
    g.inventoryScreen->doCraft(recipe, false);
    EXPECT_TRUE(rig.passesUntil([&] { return h.givenCount(me, planks) == 4; }, 120)) << "the host heard the craft";
    EXPECT_EQ(h.givenCount(me, log), 1u);
    const size_t mark = g.chat.transcript().size();
    // As often as its game's two logs allow: twice, from a pack of one.
    g.inventoryScreen->doCraft(recipe, true);
    EXPECT_EQ(g.world.inventory.count(planks), 12);
    EXPECT_TRUE(rig.passesUntil([&] { return g.world.inventory.count(planks) == 4; }, 120)) << "its game undid it";
    EXPECT_EQ(g.world.inventory.count(log), 2);
    EXPECT_EQ(h.givenCount(me, planks), 4u) << "the host refused it";
    EXPECT_EQ(h.givenCount(me, log), 1u);
    const std::vector<std::string> lines = JoinedPlayRig::linesSince(g, mark);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[CRAFT] The host refused that craft; it was undone."), lines.end());
    g.inventoryScreen->close();
}

// A guest's craft earns its crafting achievement as a craft alone does, but
// only once the host took it: a craft the host refused earns none.
TEST(JoinedCrafts, AGuestsCraftEarnsItsAchievementOnlyOnceTheHostTookIt)
{
    constexpr int kFirstCraft = 5;
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    net::Host& h = *rig.host().world.host;
    const uint8_t me = g.frame.client->myId();
    const ItemId log = ItemRegistry::fromResourceId("oak_log");
    const ItemId planks = itemOfBlock(BlockId::Planks);
    const int recipe = joinedcrafts::planksFromALog();
    g.world.level.achievements &= ~(uint64_t{1} << kFirstCraft);
    const AchievementBinding bound({&g.world.level.achievements, &g.world.level.achievementsHigh, {}, {}, {}});
    const auto earned = [&] { return ((g.world.level.achievements >> kFirstCraft) & 1u) != 0; };
    g.world.inventory.clearAll();
    g.world.inventory.add(log, 1); // a log the host never handed
    g.inventoryScreen->openConsoleCrafting(false);
    g.inventoryScreen->doCraft(recipe, false);
    EXPECT_FALSE(earned()) << "not before the host's answer";
    EXPECT_TRUE(rig.passesUntil([&] { return g.world.inventory.count(log) == 1; }, 120)) << "its game undid it";
    EXPECT_FALSE(earned()) << "the host refused it";
    rig.handOver(g, ItemStack(log, 1));
    g.inventoryScreen->doCraft(recipe, false);
    EXPECT_TRUE(rig.passesUntil([&] { return h.givenCount(me, planks) == 4; }, 120)) << "the host heard the craft";
    EXPECT_TRUE(rig.passesUntil(earned, 60)) << "the host took it";
    g.inventoryScreen->close();
    // The host's own craft is a craft alone: it earns at once.
    Session& host = rig.host();
    host.world.level.achievements &= ~(uint64_t{1} << kFirstCraft);
    const AchievementBinding hostBound({&host.world.level.achievements, &host.world.level.achievementsHigh, {}, {}, {}});
    host.world.inventory.add(log, 1);
    host.inventoryScreen->openConsoleCrafting(false);
    host.inventoryScreen->doCraft(recipe, false);
    EXPECT_NE((host.world.level.achievements >> kFirstCraft) & 1u, 0u) << "a craft alone earns at once";
    host.inventoryScreen->close();
}

// The crafting pane puts what it makes on the pointer: a craft there that the
// host refuses comes off the pointer, as the host's pack never held it.
TEST(JoinedCrafts, ACraftOntoThePointerThatTheHostRefusesComesOffThePointer)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    net::Host& h = *rig.host().world.host;
    const uint8_t me = g.frame.client->myId();
    const ItemId log = ItemRegistry::fromResourceId("oak_log");
    const ItemId planks = itemOfBlock(BlockId::Planks);
    const int recipe = joinedcrafts::planksFromALog();
    g.world.inventory.clearAll();
    g.world.inventory.add(log, 3);
    rig.handOver(g, ItemStack(log, 2));
    InventoryScreen& screen = *g.inventoryScreen;
    screen.open(false);
    screen.doCraft(recipe, false);
    ASSERT_EQ(screen.cursorStack(), ItemStack(planks, 4)) << "the pane's output is on the pointer";
    EXPECT_TRUE(rig.passesUntil([&] { return h.givenCount(me, planks) == 4; }, 120)) << "the host heard the craft";
    // Twice more from a pack of one log: refused whole.
    screen.doCraft(recipe, true);
    ASSERT_EQ(screen.cursorStack(), ItemStack(planks, 12));
    EXPECT_TRUE(rig.passesUntil([&] { return g.world.inventory.count(log) == 2; }, 120)) << "its game undid it";
    EXPECT_EQ(screen.cursorStack(), ItemStack(planks, 4)) << "the refused planks left the pointer";
    EXPECT_EQ(g.world.inventory.count(planks), 0);
    EXPECT_EQ(h.givenCount(me, planks), 4u);
    screen.close();
    EXPECT_EQ(g.world.inventory.count(planks), 4) << "what the pointer held is put away with the screen";
}

// A guest plays at its host's difficulty: under the host's Nightmare its
// table makes no bed, and the host's count gains none.
TEST(JoinedCrafts, AGuestAtItsHostsNightmareCraftsNoBed)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    Session& host = rig.host();
    net::Host& h = *host.world.host;
    const uint8_t me = g.frame.client->myId();
    const ItemId bed = itemOfBlock(BlockId::Bed);
    const std::vector<Recipe>& table = Crafting::recipes();
    const auto recipe = std::find_if(table.begin(), table.end(), [bed](const Recipe& r) { return r.out.id == bed; });
    ASSERT_NE(recipe, table.end());
    g.world.inventory.clearAll();
    for (const Ingredient& in : recipe->in) {
        g.world.inventory.add(in.id, in.count);
        rig.handOver(g, ItemStack(in.id, in.count));
    }
    // A table beside it in the host's world, for the bed's recipe.
    const glm::ivec3 beside = glm::ivec3(glm::floor(g.world.player.pos)) + glm::ivec3(2, 0, 0);
    currentDimension(host.world)->world.setBlock(beside.x, beside.y, beside.z, BlockId::CraftingTable);
    host.world.player.difficulty = Difficulty::Nightmare;
    EXPECT_TRUE(rig.passesUntil([&] { return g.world.player.difficulty == Difficulty::Nightmare; }, 120))
        << "the guest hears the host's difficulty";
    InventoryScreen& screen = *g.inventoryScreen;
    screen.open(true);
    rig.passes(2);
    screen.doCraft(static_cast<int>(recipe - table.begin()), false);
    rig.passes(20);
    EXPECT_TRUE(screen.cursorStack().empty());
    EXPECT_EQ(g.world.inventory.count(bed), 0);
    EXPECT_EQ(h.givenCount(me, bed), 0u);
    screen.close();
    host.world.player.difficulty = Difficulty::Normal;
}

// A guest's trades on the villager panel, as its start option opens it: the
// panel prices by the host's standing, the host hears of each trade and moves
// the pack by it, and the guest's village is the host's; one its pack cannot
// pay is undone in the guest's game, which says so.
TEST(JoinedCrafts, AGuestsTradeMovesItsPackOnTheHostAndOneTheHostWouldNotMakeIsUndone)
{
    struct Case {
        const char* what;
        uint8_t row;
        int32_t screenStanding; // what the guest's own copy of the village says
        bool handed;            // the price came from the host
        bool made;
    };
    const Case cases[] = {
        {"a fixed offer paid from the pack", 0, 0, true, true},
        {"a fixed offer paid with what the host never handed", 0, 0, false, false},
        {"the profession's offer at the host's standing", kProfessionTradeRow, 0, true, true},
        {"the profession's offer on a panel opened at a better standing than the host's", kProfessionTradeRow, 60,
         true, true},
    };
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    Session& host = rig.host();
    net::Host& h = *host.world.host;
    const uint8_t me = g.frame.client->myId();
    constexpr uint32_t kVillager = 0x56494C4C;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.world.inventory.clearAll();
        const TradeOffer o = tradeOfferOf(kVillager, c.row, host.world.level.villagerReputation);
        ASSERT_NE(o.cost, ITEM_NONE);
        g.world.inventory.add(o.cost, o.costCount);
        if (c.handed)
            rig.handOver(g, ItemStack(o.cost, o.costCount));
        const uint32_t rewardBefore = h.givenCount(me, o.reward), costBefore = h.givenCount(me, o.cost);
        const uint16_t tradesBefore = host.world.level.villagerTrades;
        const uint16_t prosperityBefore = host.world.level.villageProsperity;
        const size_t mark = g.chat.transcript().size();
        g.play.screens.trade.open(kVillager, c.screenStanding, 428);
        rig.passes(2);
        // The middle of the row's offer, on a screen 720 high and 1280 wide.
        rig.pointAt(g, {640.0f, (720.0f - 424.0f) / 2.0f + 106.0f + 62.0f * c.row + 27.0f});
        rig.passes(2);
        rig.click(g, 0);
        rig.passes(2);
        EXPECT_EQ(g.world.inventory.count(o.reward), o.rewardCount) << "its game trades at once";
        rig.press(g, kKeyEscape);
        const uint32_t rewardNow = c.made ? rewardBefore + static_cast<uint32_t>(o.rewardCount) : rewardBefore;
        EXPECT_TRUE(rig.passesUntil(
            [&] {
                return h.givenCount(me, o.reward) == rewardNow &&
                       g.world.inventory.count(o.reward) == (c.made ? o.rewardCount : 0);
            },
            120))
            << "the host counts " << h.givenCount(me, o.reward) << ", its game holds "
            << g.world.inventory.count(o.reward);
        EXPECT_EQ(g.world.inventory.count(o.cost), c.made ? 0 : o.costCount);
        EXPECT_EQ(h.givenCount(me, o.cost), c.made ? costBefore - static_cast<uint32_t>(o.costCount) : costBefore);
        EXPECT_EQ(host.world.level.villagerTrades, tradesBefore + (c.made ? 1 : 0)) << "the host's village";
        EXPECT_EQ(host.world.level.villageProsperity, prosperityBefore + (c.made ? 2 : 0));
        EXPECT_TRUE(rig.passesUntil(
            [&] {
                return g.world.level.villageProsperity == host.world.level.villageProsperity &&
                       g.world.level.villagerReputation == host.world.level.villagerReputation;
            },
            120))
            << "its game shows the host's village: prosperity " << g.world.level.villageProsperity;
        const std::vector<std::string> lines = JoinedPlayRig::linesSince(g, mark);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "[TRADE] The host refused that trade; it was undone.") !=
                      lines.end(),
                  !c.made);
    }
}
