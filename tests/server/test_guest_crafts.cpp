// A guest's craft as the host judges it: one row a craft, from a pack the
// host counts and a world with or without a table beside the guest; what
// passes moves the pack by the recipe, what is refused leaves it as it was
// and tells the guest's game which craft to undo.

#include "server/GuestCrafts.h"
#include "server/GuestTrades.h"

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/Player.h"
#include "entity/VillagerLife.h"
#include "net/SessionRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace tevak2 {

namespace {

ItemId craftItem(const char* name)
{
    return ItemRegistry::fromResourceId(name);
}

// The first recipe of the table that makes the item at that station.
uint32_t craftRecipeOf(const char* out, Station station)
{
    // The place in this table is what a request carries as its recipe, so the index is returned
    // and not the recipe itself. The table has to be filled by Crafting::init() before the first
    // call.
    const std::vector<Recipe>& table = Crafting::recipes();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].out.id == craftItem(out) && table[i].station == station)
            return static_cast<uint32_t>(i);
    // ADD_FAILURE marks the test failed but lets it run on, so the row goes on with recipe 0 and
    // any mismatch it reports after this one follows from the missing recipe.
    ADD_FAILURE() << "no recipe makes " << out;
    return 0;
}

using CraftPack = std::map<ItemId, int64_t>;

// One request and the answer it should get. The members with defaults come last so that most rows
// can leave them out; a row that sets a later one must spell out those before it, which is why the
// bed rows write nullptr, 0xFFFFFFFFu and 4 ahead of their difficulty.
struct CraftRow {
    const char* what;
    CraftPack pack;          // the host's count before
    const char* recipe; // the output named
    Station station;
    int32_t times;
    bool tableBeside;
    uint8_t mode;
    const char* refusal; // null: carried out
    const char* claimed = nullptr; // an output other than the recipe's, when set
    uint32_t index = 0xFFFFFFFFu;  // a recipe index of its own, when set
    int tableEast = 4;             // how far east of the feet the table stands
    uint8_t difficulty = 2;        // the host's
};

} // namespace

TEST(GuestCrafts, ACraftMovesThePackOnlyAsTheRecipeAndItsStationAllow)
{
    // The registries and the recipe table are filled before any name is looked up, since both the
    // ids below and craftRecipeOf read from them.
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    const ItemId log = craftItem("oak_log");
    const ItemId planks = craftItem("planks");
    const ItemId stick = craftItem("stick");
    const ItemId string = craftItem("string");
    const ItemId wool = craftItem("wool");
    // Each refused row is built so that one rule alone can refuse it. 5000 logs would pay for 4097
    // crafts, so it is the bound that refuses them, and 4096 pass. The Spectator row holds its
    // log, so the mode refuses it. The bed in Creative has an empty pack, which Creative lets pass
    // for planks, so the difficulty refuses it.
    const CraftRow rows[] = {
        {"planks from a log the pack holds", {{log, 1}}, "planks", Station::Hand, 1, false, 0, nullptr},
        {"planks from a log the pack lacks", {}, "planks", Station::Hand, 1, false, 0,
         "the guest's pack holds too few of its ingredients"},
        {"three crafts of planks from two logs", {{log, 2}}, "planks", Station::Hand, 3, false, 0,
         "the guest's pack holds too few of its ingredients"},
        {"three crafts of planks from three logs", {{log, 3}}, "planks", Station::Hand, 3, false, 0, nullptr},
        {"a table from planks", {{planks, 4}}, "crafting_table", Station::Hand, 1, false, 0, nullptr},
        {"a fishing rod away from any table", {{stick, 3}, {string, 2}}, "fishing_rod", Station::Table, 1, false, 0,
         "the recipe's station is not beside the guest"},
        {"a fishing rod beside a table", {{stick, 3}, {string, 2}}, "fishing_rod", Station::Table, 1, true, 0, nullptr},
        {"a fishing rod with the table six blocks off", {{stick, 3}, {string, 2}}, "fishing_rod", Station::Table, 1, true, 0,
         nullptr, nullptr, 0xFFFFFFFFu, 6},
        {"a fishing rod with the table seven blocks off", {{stick, 3}, {string, 2}}, "fishing_rod", Station::Table, 1, true,
         0, "the recipe's station is not beside the guest", nullptr, 0xFFFFFFFFu, 7},
        {"a log named planks' output", {{log, 1}}, "planks", Station::Hand, 1, false, 0, "not what that recipe makes",
         "diamond"},
        {"no crafts at all", {{log, 1}}, "planks", Station::Hand, 0, false, 0, "not what that recipe makes"},
        {"a recipe past the table", {{log, 1}}, "planks", Station::Hand, 1, false, 0, "no recipe of the game's table",
         nullptr, 1u << 20},
        {"planks from nothing in Creative", {}, "planks", Station::Hand, 1, false, 1, nullptr},
        {"planks from a log in Spectator", {{log, 1}}, "planks", Station::Hand, 1, false, 3, "the guest is not there"},
        {"more crafts at once than a player makes, the logs all there", {{log, 5000}}, "planks", Station::Hand, 4097,
         false, 0, "not what that recipe makes"},
        {"the most crafts at once", {{log, 5000}}, "planks", Station::Hand, 4096, false, 0, nullptr},
        {"a bed at a table while the host plays Nightmare", {{planks, 3}, {wool, 3}}, "bed", Station::Table, 1, true, 0,
         "no bed is made at the host's Nightmare difficulty", nullptr, 0xFFFFFFFFu, 4, 4},
        {"a bed there in Creative while the host plays Nightmare", {}, "bed", Station::Table, 1, true, 1,
         "no bed is made at the host's Nightmare difficulty", nullptr, 0xFFFFFFFFu, 4, 4},
        {"a bed at a table while the host plays Hard", {{planks, 3}, {wool, 3}}, "bed", Station::Table, 1, true, 0,
         nullptr, nullptr, 0xFFFFFFFFu, 4, 3},
    };
    for (const CraftRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The callbacks below change this copy, while row.pack stays as the count before the craft
        // to compare with.
        CraftPack pack = row.pack;
        GuestCrafter c;
        c.present = true;
        c.pos = {0.5f, 70.0f, 0.5f};
        c.gameMode = row.mode;
        c.difficulty = row.difficulty;
        // A small world given by rule: stone below the feet at y 70, air above, and at most one
        // table at (tableEast, 70, -3). With the guest at x 0.5, a table at x 6 is still beside it
        // and one at x 7 is not.
        c.blockAt = [&row](int x, int y, int z) {
            const bool table = row.tableBeside && x == row.tableEast && y == 70 && z == -3;
            return static_cast<uint16_t>(table ? BlockId::CraftingTable : y < 70 ? BlockId::Stone : BlockId::Air);
        };
        // The key is looked for before pack[i] is read, because operator[] would insert a zero
        // entry for an item merely asked about, and a refused pack would then no longer equal
        // row.pack.
        c.packCount = [&pack](ItemId i) { return static_cast<uint32_t>(pack.count(i) != 0 ? pack[i] : 0); };
        c.pack = [&pack](ItemId i, int64_t n) { pack[i] += n; };
        net::GameplayRequest r;
        r.seq = 7;
        r.kind = static_cast<uint8_t>(net::GameplayActionKind::Craft);
        // For a craft, entityNetId carries the recipe's index. The row with 1u << 20 puts its own
        // number here to name a recipe past the table's end.
        r.entityNetId = row.index != 0xFFFFFFFFu ? row.index : craftRecipeOf(row.recipe, row.station);
        r.stack.id = craftItem(row.claimed != nullptr ? row.claimed : row.recipe);
        // The count is the number of crafts, not of items made: three crafts of planks send 3,
        // whatever one craft yields.
        r.stack.count = row.times;
        const char* why = nullptr;
        const net::GameplayResult out = answerGuestCraft(r, c, &why);
        EXPECT_EQ(out.seq, 7u);
        if (row.refusal != nullptr) {
            EXPECT_EQ(out.success, 0);
            // A null reason is turned into an empty string first, as std::string must not be built
            // from null; a refusal that gives no reason then fails the comparison instead of
            // crashing the test.
            EXPECT_EQ(why != nullptr ? std::string(why) : std::string(), row.refusal);
            EXPECT_EQ(pack, row.pack) << "the pack stays as it was";
            // The craft to undo is packed into one number, the recipe's index in the low 16 bits
            // and the times in the high 16. Recipe 1u << 20 asked once comes back as 65536: its
            // low half is 0 and the 1 is shifted up.
            EXPECT_EQ(out.entityNetId, (r.entityNetId & 0xFFFFu) | (static_cast<uint32_t>(row.times) << 16))
                << "the guest's game hears which craft to undo";
            // A refused row must stop here, since the lines below index the table with the number
            // the request named, which one refused row sets past its end.
            continue;
        }
        EXPECT_EQ(out.success, 1);
        EXPECT_EQ(why, nullptr);
        const Recipe& recipe = Crafting::recipes()[r.entityNetId];
        // The expected pack is worked out from the recipe with operator[], as the pack callback
        // does it, so an item used up stays in both maps as a zero entry and they compare equal.
        // 5000 logs less 4096 crafts leave 904. In Creative the log is still charged, and its
        // count ends at -1.
        CraftPack expected = row.pack;
        for (const Ingredient& in : recipe.in)
            expected[in.id] -= static_cast<int64_t>(in.count) * row.times;
        expected[recipe.out.id] += static_cast<int64_t>(recipe.out.count) * row.times;
        EXPECT_EQ(pack, expected) << "the ingredients leave and the output comes in";
    }
}

// A guest's trade on the villager panel as the host judges it: priced by the
// host's offers and standing, paid out of the pack it counts; a refusal
// leaves the pack as it was and names the row to undo.
TEST(GuestCrafts, ATradeMovesThePackOnlyAtTheHostsOfferAndPrice)
{
    ItemRegistry::init();
    // The offers computed here and the request below use the same villager id, so the prices the
    // rows are built from are those the host's judge should reach.
    constexpr uint32_t kVillager = 0x56494C4C;
    const TradeOffer fixed = tradeOfferOf(kVillager, 0, 0);
    const TradeOffer plain = tradeOfferOf(kVillager, kProfessionTradeRow, 0);
    const TradeOffer liked = tradeOfferOf(kVillager, kProfessionTradeRow, 60);
    // Were the two prices equal, the row that pays the liked price at standing 0 would be paying
    // the right one and could not be refused, so the test stops here.
    ASSERT_NE(plain.costCount, liked.costCount) << "a better standing lowers the price";
    const auto survival = static_cast<uint8_t>(GameMode::Survival);
    struct TradeRow {
        const char* what;
        uint8_t row;
        int32_t hostStanding;
        CraftPack pack;
        int32_t paid; // the price the guest's panel took
        ItemStack got;
        uint8_t mode;
        const char* refusal;
    };
    // The packs are filled from the offers and not with fixed numbers, so the rows hold when the
    // offers change. One item less than the price tests the pack; the wrong price comes with a
    // pack that covers the plain one, so that the price itself is what gets refused.
    const TradeRow rows[] = {
        {"a fixed offer paid from the pack", 0, 0, {{fixed.cost, fixed.costCount}}, fixed.costCount,
         ItemStack(fixed.reward, fixed.rewardCount), survival, nullptr},
        {"a price the pack does not hold", 0, 0, {{fixed.cost, fixed.costCount - 1}}, fixed.costCount,
         ItemStack(fixed.reward, fixed.rewardCount), survival, "the guest's pack holds too little of the price"},
        {"more goods than the offer gives", 0, 0, {{fixed.cost, fixed.costCount}}, fixed.costCount,
         ItemStack(fixed.reward, fixed.rewardCount + 1), survival, "not what that offer gives"},
        {"the profession's offer at the host's standing", kProfessionTradeRow, 60,
         {{liked.cost, liked.costCount}}, liked.costCount, ItemStack(liked.reward, liked.rewardCount), survival,
         nullptr},
        {"the profession's offer at a price the host's standing does not set", kProfessionTradeRow, 0,
         {{plain.cost, plain.costCount}}, liked.costCount, ItemStack(plain.reward, plain.rewardCount), survival,
         "not the price the host's village asks"},
        {"a row the panel has not", 5, 0, {{fixed.cost, fixed.costCount}}, fixed.costCount,
         ItemStack(fixed.reward, fixed.rewardCount), survival, "no offer of the villager's panel"},
        {"a Creative guest's pack does not bound it", 0, 0, {}, fixed.costCount,
         ItemStack(fixed.reward, fixed.rewardCount), static_cast<uint8_t>(GameMode::Creative), nullptr},
        {"a spectator trades nothing", 0, 0, {{fixed.cost, fixed.costCount}}, fixed.costCount,
         ItemStack(fixed.reward, fixed.rewardCount), static_cast<uint8_t>(GameMode::Spectator),
         "the guest is not there"},
    };
    for (const TradeRow& row : rows) {
        SCOPED_TRACE(row.what);
        CraftPack pack = row.pack;
        GuestTrader t;
        t.present = true;
        t.gameMode = row.mode;
        t.reputation = row.hostStanding;
        // find() leaves the map as it was, which the refused rows rely on. The count is held at
        // zero before it becomes unsigned, so a debt of 3 reads as 0 and not as 4294967293.
        t.packCount = [&pack](uint16_t i) {
            const auto it = pack.find(i);
            return it == pack.end() ? 0u : static_cast<uint32_t>(std::max<int64_t>(it->second, 0));
        };
        t.pack = [&pack](uint16_t i, int64_t n) { pack[i] += n; };
        net::GameplayRequest r;
        r.seq = 9;
        r.kind = static_cast<uint8_t>(net::GameplayActionKind::Trade);
        r.entityNetId = kVillager;
        // A trade fills the request's fields its own way: entityNetId names the villager,
        // entityType the row of the panel, the stack the goods claimed, and yaw the price paid.
        r.entityType = row.row;
        r.stack.id = row.got.id;
        r.stack.count = row.got.count;
        r.yaw = static_cast<float>(row.paid);
        const char* why = nullptr;
        const net::GameplayResult out = answerGuestTrade(r, t, &why);
        EXPECT_EQ(out.seq, 9u);
        // The answer's entityNetId holds the row and not the villager's id that was sent in that
        // field, and it does so for trades carried out as well as for refused ones.
        EXPECT_EQ(out.entityNetId, row.row) << "the guest's game hears which row it was";
        if (row.refusal != nullptr) {
            EXPECT_EQ(out.success, 0);
            EXPECT_EQ(why != nullptr ? std::string(why) : std::string(), row.refusal);
            EXPECT_EQ(pack, row.pack) << "the pack stays as it was";
            continue;
        }
        EXPECT_EQ(out.success, 1);
        EXPECT_EQ(why, nullptr);
        // The offer is computed anew at the host's standing, not taken from what the guest
        // claimed: at standing 60 the profession's row must cost the liked price.
        const TradeOffer o = tradeOfferOf(kVillager, row.row, row.hostStanding);
        CraftPack expected = row.pack;
        // The price is taken even from a Creative guest, whose empty pack ends at minus costCount;
        // the signed count in CraftPack allows that.
        expected[o.cost] -= o.costCount;
        expected[o.reward] += o.rewardCount;
        EXPECT_EQ(pack, expected) << "the price leaves and the goods come in";
    }
}

} // namespace tevak2
