// A creature that takes from a joined player takes from what the host counts
// in that player's pack, and the host tells that player's game what went and
// what the creature said.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// The guest's id. The remotePack stub below answers any other id with an empty pack, so a take
// charged to the wrong player cannot match a row.
constexpr uint8_t kGuest = 3;

// One onRemoteTaken call as the host reports it. The defaulted comparison covers all three fields,
// so whole lists can go through EXPECT_EQ.
struct Take {
    uint8_t player;
    ItemId item;
    int count;
    bool operator==(const Take&) const = default;
};

// held is what the guest's anchor shows in hand, while pack is what the host counts. The two may
// disagree: the bread row holds ITEM_NONE and is still robbed.
struct Case {
    const char* what;
    K kind;
    ItemId held;
    std::vector<ItemStack> pack;
    std::vector<Take> taken;
    std::string told;
};

TEST(RemoteTakes, ACreatureTakesFromTheGuestsCountedPack)
{
    testsupport::initBlockTables();
    World world;
    fillCells(world, {-24, 64, -24}, {24, 64, 24}, BlockId::Stone);
    testsupport::markGenerated(world);
    // The first row has 20 porkchops in hand and 40 bread, so the bread goes, and 16 of it. With a
    // lone stack of 5, all 5 go.
    const Case cases[] = {
        {"a Vezava steals 16 of the biggest food stack, not of the one in hand", K::Vezava, items::CookedPorkchop,
         {ItemStack(items::CookedPorkchop, 20), ItemStack(items::Bread, 40)},
         {{kGuest, items::Bread, 16}},
         "<Vezava> *chomp* Stole 16 bread!"},
        {"a Vezava steals all of a stack smaller than 16", K::Vezava, items::CookedPorkchop,
         {ItemStack(items::CookedPorkchop, 5)},
         {{kGuest, items::CookedPorkchop, 5}},
         "<Vezava> *chomp* Stole 5 cooked_porkchop!"},
        {"a Vezava finds food carried out of hand", K::Vezava, ITEM_NONE,
         {ItemStack(items::Bread, 9)},
         {{kGuest, items::Bread, 9}},
         "<Vezava> *chomp* Stole 9 bread!"},
        {"a Boiler Bot takes one RAM of the pack", K::BoilerBot, ITEM_NONE,
         {ItemStack(items::Ram, 2)},
         {{kGuest, items::Ram, 1}},
         "<Boiler Bot> RAM acquired."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityManager m(world, 7, DimId::Overworld);
        // The manager gets the flag's address, so the flag must outlive it. A plain local declared
        // after m would be destroyed before m.
        static const bool kNoSpawning = false;
        m.mobSpawningRule = &kNoSpawning;
        std::vector<Take> taken;
        std::vector<std::string> told;
        std::vector<std::string> said;
        m.onRemotePlayerHit = [](uint8_t, float, const glm::vec3&, uint8_t) {};
        m.remotePack = [&c](uint8_t id) { return id == kGuest ? c.pack : std::vector<ItemStack>{}; };
        m.onRemoteTaken = [&taken](uint8_t id, ItemId item, int n) { taken.push_back({id, item, n}); };
        m.onRemoteChatLine = [&told](uint8_t id, const std::string& line) {
            if (id == kGuest)
                told.push_back(line);
        };
        m.onChatLine = [&said](const std::string& line) { said.push_back(line); };
        const glm::vec3 guestAt(0.5f, 65.0f, 0.5f);
        Entity& mob = m.spawn(c.kind, guestAt + glm::vec3(1.0f, 0.0f, 0.0f));
        mob.onGround = true;
        mob.alert = 10.0f;
        EntityManager::ActivityAnchor guest;
        guest.pos = guestAt;
        guest.playerId = kGuest;
        guest.heldItem = c.held;
        // The host's own player is not to be had: the guest is the one acted on.
        Player host;
        // About 28 blocks from the guest, and carrying more bread than any guest stack, so a mob
        // that robbed the host instead would show in the last check.
        host.pos = {20.5f, 65.0f, 20.5f};
        host.syncCamera();
        Inventory hostCarries;
        hostCarries.slot(0) = ItemStack(items::Bread, 64);
        // Up to ten frames, half a second in all. Stopping at the first take keeps a second theft
        // out of the list, and if none comes the comparison below fails on an empty list.
        for (int frame = 0; frame < 10 && taken.empty(); ++frame)
            m.update(host, hostCarries, 0.05f, 100.0 + 0.05 * frame, true, false, false, {guest}, 0.5f);
        EXPECT_EQ(taken, c.taken);
        // This has to stop the case on failure, because told[0] is read next.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], c.told);
        EXPECT_EQ(said, told) << "the host's chat has the line too";
        EXPECT_EQ(hostCarries.count(items::Bread), 64) << "nothing is taken from the host";
    }
}

} // namespace
} // namespace tevak2
