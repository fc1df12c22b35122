// A joined guest's crafts as its own crafting screen makes them: the host
// hears of each and moves the guest's pack by the recipe; a craft of more
// than the pack holds is refused, and the guest's game undoes it and says so.

#include "support/JoinedPlayRig.h"

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"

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
