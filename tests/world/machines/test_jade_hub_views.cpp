#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "support/Items.h"
#include "support/RecordedText.h"
#include "world/Chunk.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/JadeRecipes.h"
#include "world/machines/MachineSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

using test::stackOf;

// One full hub cycle; the hub then shows how many members it serves.
int hubCycle(const World& w, ContainerStore& cs, AutomationVaultStore& vaults, const glm::ivec3& hub)
{
    for (int t = 0; t < 20; ++t)
        JadeMachines::tickAutomationNetwork(w, cs, vaults, hub, cs.at(hub));
    return MachineSlots::stateCount(cs.at(hub)[JadeMachines::kBatteryModeSlot]);
}

// The member list follows every change of the network, but a hub whose own
// chunk cannot be read keeps the members it last saw.
TEST(JadeHubViews, MembersFollowTheNetworkAndOutliveAnUnreadableHub)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    JadeMachines::forgetWorld(w);
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub{0, 64, 0};
    w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    cs.at(hub);
    std::vector<int> seen;
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.setBlock(2, 64, 0, BlockId::ChipManufacturer);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.setBlock(1, 64, 1, BlockId::Refinery);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.setBlock(2, 64, 0, BlockId::Air);
    w.setBlock(1, 64, 1, BlockId::Air);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.setBlock(2, 64, 0, BlockId::ChipManufacturer);
    w.setBlock(1, 64, 1, BlockId::Refinery);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.removeChunk(ChunkPos{0, 0});
    w.setBlock(100, 64, 100, BlockId::Stone); // a new revision, the hub's chunk still gone
    seen.push_back(hubCycle(w, cs, vaults, hub));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 2, 2}));
    JadeMachines::forgetWorld(w);
}

// A guest without the vault reads each order back from the mirror the hub left
// in the machine, and sees the same row as the host, for every order state.
TEST(JadeHubViews, MirroredOrderRowsMatchTheHostsForEveryState)
{
    BlockRegistry::init();
    Crafting::init();
    const glm::ivec3 hub{0, 64, 0}, furnace{2, 64, 0};
    for (int bits = 0; bits < 4; ++bits) {
        World w;
        JadeMachines::forgetWorld(w);
        ContainerStore cs;
        AutomationVaultStore vaults;
        w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
        w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
        w.setBlock(furnace.x, furnace.y, furnace.z, BlockId::ElectricFurnace);
        cs.at(hub);
        cs.at(furnace);
        AutomationVaultStore::MachineControl c;
        c.machine = furnace;
        c.recipe = 3;
        c.amount = 5;
        c.completed = 2;
        c.configured = true;
        c.active = (bits & 1) != 0;
        c.repeating = (bits & 2) != 0;
        vaults.setControls(hub, {c});
        hubCycle(w, cs, vaults, hub);
        const AutomationVaultStore none;
        const auto host = JadeMachines::machineManagementOverview(w, cs, vaults, hub);
        const auto guest = JadeMachines::machineManagementOverview(w, cs, none, hub);
        ASSERT_EQ(host.size(), 1u);
        ASSERT_EQ(guest.size(), 1u);
        const auto row = [](const JadeMachines::MachineOverview& r) {
            return std::to_string(r.busy) + " " + std::to_string(r.repeating) + " " +
                   std::to_string(r.currentRecipe) + " " + std::to_string(r.craftsLeft);
        };
        EXPECT_EQ(row(guest[0]), row(host[0])) << "active " << c.active << " repeating " << c.repeating;
        EXPECT_EQ(host[0].busy, c.active);
        EXPECT_EQ(host[0].craftsLeft, c.repeating ? -1 : 3);
        JadeMachines::forgetWorld(w);
    }
}

std::string outputSlots(const JadeMachines::Slots& s)
{
    std::string out;
    for (int i = JadeMachines::kOutputFirst; i <= JadeMachines::kOutputLast; ++i)
        out += " " + (s[static_cast<size_t>(i)].count > 0 ? std::to_string(s[static_cast<size_t>(i)].id) + "x" +
                                                                std::to_string(s[static_cast<size_t>(i)].count)
                                                          : std::string("-"));
    return out;
}

// Products top up matching stacks to their item's limit before opening empty
// slots; what does not fit in all eight refuses the whole recipe.
TEST(JadeHubViews, ProductsFillMatchingStacksThenEmptySlotsUpToTheLimit)
{
    BlockRegistry::init();
    Crafting::init();
    const ItemId geode = items::FireGeode;
    const ItemId heart = items::FireHeart;
    const int geodeCap = ItemRegistry::get(geode).maxStack;
    ASSERT_LT(geodeCap, 4096);
    ASSERT_EQ(ItemRegistry::get(heart).maxStack, 1);
    struct Case {
        const char* name;
        std::vector<std::pair<ItemId, int>> outputs;
        int geodeInFirst; // geodes already in the first output slot
        bool otherSlotsFull;
    };
    const Case cases[] = {
        {"top up then open", {{geode, 5}}, geodeCap - 3, false},
        {"exact top up", {{geode, 3}}, geodeCap - 3, false},
        {"into empty", {{geode, geodeCap + 1}}, 0, false},
        {"single stacks", {{heart, 3}}, 0, false},
        {"two products", {{geode, 2}, {heart, 1}}, geodeCap - 1, false},
        {"full but one top up", {{geode, 1}}, geodeCap - 1, true},
        {"full no room", {{geode, 2}}, geodeCap - 1, true},
        {"all eight of geodes", {{geode, geodeCap * 8}}, 0, false},
        {"one past eight of geodes", {{geode, geodeCap * 8 + 1}}, 0, false},
        {"itemless fills eight", {{ITEM_NONE, 4096 * 8}}, 0, false},
        {"itemless one past eight", {{ITEM_NONE, 4096 * 8 + 1}}, 0, false},
        {"zero count", {{geode, 0}}, 0, true},
    };
    std::string text;
    for (const Case& k : cases) {
        JadeMachines::Slots s{};
        if (k.geodeInFirst > 0)
            s[JadeMachines::kOutputFirst] = stackOf(geode, k.geodeInFirst);
        if (k.otherSlotsFull)
            for (int i = JadeMachines::kOutputFirst + 1; i <= JadeMachines::kOutputLast; ++i)
                s[static_cast<size_t>(i)] = stackOf(items::Berry, ItemRegistry::get(items::Berry).maxStack);
        JadeRecipe r;
        for (const auto& [item, n] : k.outputs)
            r.addOutput(item, n);
        const bool fits = JadeRecipes::outputsFit(s, r);
        JadeRecipes::addProducts(s, r);
        text += std::string(k.name) + ": fits " + std::to_string(fits) + " |" + outputSlots(s) + "\n";
    }
    testsupport::expectMatchesRecord("jade_product_placement", text);
}

} // namespace
} // namespace tevak2
