/*
 * Runs the machine network, the power grid, the pollution ledger and the Voro Radeveve lookups on
 * small worlds built block by block. A test sets blocks in a World, fills the matching slots in a
 * ContainerStore, ticks or queries once or for a fixed number of ticks, and compares the result
 * with values worked out by hand or with a stored record. Blocks and containers are separate: a
 * machine needs its block in the world and its slots in the store, and either can outlive the
 * other. Tests that touch remembered network state call forgetWorld for their world.
 */
#include "block/BlockRegistry.h"
#include "crafting/Crafting.h"
#include "support/Items.h"
#include "support/RecordedText.h"
#include "world/Chunk.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/JadePollution.h"
#include "world/machines/JadeRecipes.h"
#include "world/machines/MachineSimulation.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // The member count is kept in one of the hub's own slots, so it is read from the container
    // store and not from the world. That is why it can still be read after the hub's chunk has
    // been removed.
    return MachineSlots::stateCount(cs.at(hub)[JadeMachines::kBatteryModeSlot]);
}

// The member list follows every change of the network, but a hub whose own
// chunk cannot be read keeps the members it last saw.
TEST(JadeHubViews, MembersFollowTheNetworkAndOutliveAnUnreadableHub)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    // Drops whatever is remembered for this world before the first tick, and again at the end, so
    // that no network carries over from one test to another.
    JadeMachines::forgetWorld(w);
    ContainerStore cs;
    AutomationVaultStore vaults;
    const glm::ivec3 hub{0, 64, 0};
    w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
    w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
    // Called for its effect: at() makes the hub's container if there is none, while get() answers
    // null for a missing one.
    cs.at(hub);
    std::vector<int> seen;
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.setBlock(2, 64, 0, BlockId::ChipManufacturer);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    // Both machines touch the single wire at (1, 64, 0), the first from its east side and this one
    // from its south side, so removing either block takes away exactly one member.
    w.setBlock(1, 64, 1, BlockId::Refinery);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.setBlock(2, 64, 0, BlockId::Air);
    w.setBlock(1, 64, 1, BlockId::Air);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    w.setBlock(2, 64, 0, BlockId::ChipManufacturer);
    w.setBlock(1, 64, 1, BlockId::Refinery);
    seen.push_back(hubCycle(w, cs, vaults, hub));
    // Takes the hub, the wire and both machines out of the world at once. The containers stay in
    // cs, so the hub can still be ticked.
    w.removeChunk(ChunkPos{0, 0});
    w.setBlock(100, 64, 100, BlockId::Stone); // a new revision, the hub's chunk still gone
    seen.push_back(hubCycle(w, cs, vaults, hub));
    // In order: wire alone 0, one machine 1, two machines 2, both removed 0, both back 2, and
    // still 2 once the chunk is gone. A hub that took an unreadable chunk for an empty network
    // would end on 0.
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
    // Two bits give the four order states: bit 0 is active and bit 1 is repeating, so 3 is an
    // order that is both.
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
        // The cycle has to run before the two overviews are taken, because it is the hub's ticks
        // that write the order into the furnace's slots, where the guest finds it.
        hubCycle(w, cs, vaults, hub);
        // The empty vault plays the guest. Anything its overview shows about the order must have
        // come through the containers.
        const AutomationVaultStore none;
        const auto host = JadeMachines::machineManagementOverview(w, cs, vaults, hub);
        const auto guest = JadeMachines::machineManagementOverview(w, cs, none, hub);
        ASSERT_EQ(host.size(), 1u);
        ASSERT_EQ(guest.size(), 1u);
        // Joins the four order fields into one string, so a failed comparison prints both rows
        // whole.
        const auto row = [](const JadeMachines::MachineOverview& r) {
            return std::to_string(r.busy) + " " + std::to_string(r.repeating) + " " +
                   std::to_string(r.currentRecipe) + " " + std::to_string(r.craftsLeft);
        };
        EXPECT_EQ(row(guest[0]), row(host[0])) << "active " << c.active << " repeating " << c.repeating;
        EXPECT_EQ(host[0].busy, c.active);
        // A repeating order has no end and reports -1. The others have 5 - 2 = 3 crafts left,
        // whether or not the order is active.
        EXPECT_EQ(host[0].craftsLeft, c.repeating ? -1 : 3);
        JadeMachines::forgetWorld(w);
    }
}

// Products top up matching stacks to their item's limit before opening empty
// slots, one stack each; what does not fit in all eight refuses the whole
// recipe (the placing still fills what it can).
TEST(JadeHubViews, ProductsFillMatchingStacksThenEmptySlotsUpToTheLimit)
{
    BlockRegistry::init();
    Crafting::init();
    const ItemId geode = items::FireGeode;
    const ItemId heart = items::FireHeart;
    const ItemId berry = items::Berry;
    const int geodeCap = ItemRegistry::get(geode).maxStack;
    const int berryCap = ItemRegistry::get(berry).maxStack;
    // Guards the table below: geodes must stack lower than the 4096 used for outputs without an
    // item, and a heart must not stack at all, or the worked slots would be wrong.
    ASSERT_LT(geodeCap, 4096);
    ASSERT_EQ(ItemRegistry::get(heart).maxStack, 1);
    using Slot = std::pair<ItemId, int>;
    const Slot none{ITEM_NONE, 0};
    const Slot full{berry, berryCap};
    const Slot topped{geode, geodeCap};
    struct Case {
        const char* name;
        std::vector<std::pair<ItemId, int>> outputs;
        int geodeInFirst; // geodes already in the first output slot
        bool otherSlotsFull;
        bool fits;
        std::vector<Slot> after; // the eight output slots
    };
    // Example for the first row: the slot starts 3 short of the limit and 5 geodes arrive, so 3
    // top it up and 2 open the next slot. In the row without room, 1 of the 2 geodes still goes in
    // although the recipe is refused. A count of zero fits even when no slot is free and leaves
    // the first slot empty.
    const Case cases[] = {
        {"top up then open", {{geode, 5}}, geodeCap - 3, false, true, {topped, {geode, 2}, none, none, none, none, none, none}},
        {"exact top up", {{geode, 3}}, geodeCap - 3, false, true, {topped, none, none, none, none, none, none, none}},
        {"into empty", {{geode, geodeCap + 1}}, 0, false, true, {topped, {geode, 1}, none, none, none, none, none, none}},
        {"single stacks", {{heart, 3}}, 0, false, true, {{heart, 1}, {heart, 1}, {heart, 1}, none, none, none, none, none}},
        {"two products", {{geode, 2}, {heart, 1}}, geodeCap - 1, false, true,
         {topped, {geode, 1}, {heart, 1}, none, none, none, none, none}},
        {"full but one top up", {{geode, 1}}, geodeCap - 1, true, true, {topped, full, full, full, full, full, full, full}},
        {"full no room", {{geode, 2}}, geodeCap - 1, true, false, {topped, full, full, full, full, full, full, full}},
        {"all eight of geodes", {{geode, geodeCap * 8}}, 0, false, true,
         {topped, topped, topped, topped, topped, topped, topped, topped}},
        {"one past eight of geodes", {{geode, geodeCap * 8 + 1}}, 0, false, false,
         {topped, topped, topped, topped, topped, topped, topped, topped}},
        {"itemless fills eight", {{ITEM_NONE, 4096 * 8}}, 0, false, true, std::vector<Slot>(8, {ITEM_NONE, 4096})},
        {"itemless one past eight", {{ITEM_NONE, 4096 * 8 + 1}}, 0, false, false, std::vector<Slot>(8, {ITEM_NONE, 4096})},
        {"zero count", {{geode, 0}}, 0, true, true, {none, full, full, full, full, full, full, full}},
    };
    for (const Case& k : cases) {
        JadeMachines::Slots s{};
        if (k.geodeInFirst > 0)
            s[JadeMachines::kOutputFirst] = stackOf(geode, k.geodeInFirst);
        // Berries at their own limit block the other seven slots both for geodes and for more
        // berries, so only the first output slot can take anything.
        if (k.otherSlotsFull)
            for (int i = JadeMachines::kOutputFirst + 1; i <= JadeMachines::kOutputLast; ++i)
                s[static_cast<size_t>(i)] = stackOf(berry, berryCap);
        JadeMachines::Recipe r;
        for (const auto& [item, n] : k.outputs)
            r.addOutput(item, n);
        // Asked before the products are placed, since addProducts changes the slots this answer
        // depends on. It is then called even when the answer is no, to pin down the partial fill.
        EXPECT_EQ(JadeMachines::outputsFit(s, r), k.fits) << k.name;
        JadeMachines::addProducts(s, r);
        std::vector<Slot> after;
        for (int i = JadeMachines::kOutputFirst; i <= JadeMachines::kOutputLast; ++i) {
            const ItemStack& st = s[static_cast<size_t>(i)];
            // Emptiness is judged by the count and not by the id, because a filled slot may hold
            // ITEM_NONE in the cases without an item.
            after.push_back(st.count > 0 ? Slot{st.id, st.count} : none);
        }
        EXPECT_EQ(after, k.after) << k.name;
    }
}

// Every element, the two past either end and the rainbow, through each lookup.
TEST(JadeHubViews, EveryRunElementThroughEveryLookup)
{
    BlockRegistry::init();
    constexpr ItemId none = ITEM_NONE;
    struct Row {
        int element;
        const char* name;
        ItemId stone, key, heart, loot;
        int brick;
        glm::vec3 sky;
    };
    // The ids are written as numbers so that a shift in the registry shows up. For elements 0 to 9
    // the stone is 809 + element, the key 819 + element, the heart 829 + element and the brick 290
    // + element. The signature loot follows no such run: leaf has 875 and thunder 876.
    const Row rows[] = {
        {-1, "UNKNOWN", none, none, none, none, 290, {1.0f, 0.12f, 0.06f}},
        {0, "FIRE", 809, 819, 829, 864, 290, {1.0f, 0.12f, 0.06f}},
        {1, "WATER", 810, 820, 830, 874, 291, {0.05f, 0.34f, 0.74f}},
        {2, "THUNDER", 811, 821, 831, 876, 292, {1.0f, 0.86f, 0.1f}},
        {3, "LEAF", 812, 822, 832, 875, 293, {0.22f, 0.82f, 0.28f}},
        {4, "MOON", 813, 823, 833, 877, 294, {0.55f, 0.24f, 0.84f}},
        {5, "SUN", 814, 824, 834, 878, 295, {1.0f, 0.64f, 0.08f}},
        {6, "SHINY", 815, 825, 835, 879, 296, {0.96f, 0.98f, 1.0f}},
        {7, "DUSK", 816, 826, 836, 880, 297, {0.19f, 0.06f, 0.29f}},
        {8, "DAWN", 817, 827, 837, 881, 298, {1.0f, 0.88f, 0.66f}},
        {9, "ICE", 818, 828, 838, 882, 299, {0.42f, 0.8f, 1.0f}},
        {10, "RAINBOW", none, none, none, none, 290, {0.92f, 0.84f, 1.0f}},
        {11, "UNKNOWN", none, none, none, none, 290, {0.42f, 0.8f, 1.0f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("element " + std::to_string(r.element));
        // Only elements 0 to 9 have a stone and a key of their own here. The rainbow's stone is
        // not returned by stoneForElement, so it is checked separately after the loop.
        const bool plain = r.element >= 0 && r.element <= 9;
        EXPECT_STREQ(VoroRadeveve::elementName(r.element), r.name);
        EXPECT_EQ(VoroRadeveve::stoneForElement(r.element), r.stone);
        EXPECT_EQ(VoroRadeveve::keyForElement(r.element), r.key);
        EXPECT_EQ(VoroRadeveve::heartForElement(r.element), r.heart);
        EXPECT_EQ(VoroRadeveve::signatureLootForElement(r.element), r.loot);
        const BlockId brick = VoroRadeveve::brickForElement(r.element);
        EXPECT_EQ(static_cast<int>(brick), r.brick);
        const glm::vec3 sky = VoroRadeveve::skyColor(r.element);
        EXPECT_FLOAT_EQ(sky.x, r.sky.x);
        EXPECT_FLOAT_EQ(sky.y, r.sky.y);
        EXPECT_FLOAT_EQ(sky.z, r.sky.z);
        // Each answer read back through its inverse; the fallbacks give no element.
        EXPECT_EQ(VoroRadeveve::elementForStone(r.stone), plain ? r.element : -1);
        EXPECT_EQ(VoroRadeveve::elenCostForStone(r.stone), plain ? 1000000 : 0);
        EXPECT_EQ(VoroRadeveve::elementForKey(r.key), plain ? r.element : -1);
        // Elements without a brick of their own fall back to the fire brick, 290, which reads back
        // as element 0 and not as -1. The round trip therefore holds for 0 to 9 only.
        EXPECT_EQ(VoroRadeveve::elementForBrick(brick), plain ? r.element : 0);
    }
    EXPECT_EQ(VoroRadeveve::elementForStone(items::RainbowStone), 10);
    EXPECT_EQ(VoroRadeveve::elenCostForStone(items::RainbowStone), 10000000);
    EXPECT_EQ(VoroRadeveve::elementForBrick(static_cast<BlockId>(300)), -1) << "one past the ice brick";
    EXPECT_EQ(VoroRadeveve::elementForBrick(static_cast<BlockId>(289)), -1) << "the floor just below the fire brick";
}

// The floor's state names the element under a player; a mob needs that floor
// and three free cells over it; a player leaving a run lands on the nearest
// dry, solid-floored pair of cells around the gate.
TEST(JadeHubViews, RunFloorSpawnCellsAndTheSafeReturn)
{
    BlockRegistry::init();
    constexpr int floorY = VoroRadeveve::kFloorY;
    {
        World w;
        // Column s holds floor state s; 13 is stone with a state; state s reads as element s - 1 for 1..11.
        for (int s = 0; s <= 12; ++s)
            w.setBlockWithState(s, floorY, 0, BlockId::DungeonFloor, static_cast<uint8_t>(s));
        // State 3 on a dungeon floor would read as element 2. On stone it must read as none, so
        // the block has to be checked as well as the state.
        w.setBlockWithState(13, floorY, 0, BlockId::Stone, 3);
        for (int x = 0; x <= 13; ++x) {
            const int expected = x >= 1 && x <= 11 ? x - 1 : -1;
            // The player's feet are one block above the floor that is read. The fraction 0.7 shows
            // that the column is found by flooring: x = 2.7 belongs to column 2, while rounding
            // would pick column 3.
            EXPECT_EQ(VoroRadeveve::detectElement(w, {x + 0.7f, floorY + 1.0f, 0.2f}), expected) << "column " << x;
        }
        EXPECT_EQ(VoroRadeveve::detectElement(w, {-0.3f, floorY + 1.0f, 0.2f}), -1) << "floor(-0.3) is column -1";

        // Columns 0..4: open, then blocked at +1, +2, +3 and by water at +3; 5 is off the floor.
        for (int x = 0; x <= 5; ++x)
            w.setBlock(x, floorY, 2, x == 5 ? BlockId::Stone : BlockId::DungeonFloor);
        w.setBlock(1, floorY + 1, 2, BlockId::Stone);
        w.setBlock(2, floorY + 2, 2, BlockId::Stone);
        w.setBlock(3, floorY + 3, 2, BlockId::Stone);
        w.setBlock(4, floorY + 3, 2, BlockId::Water);
        // This stone is four above the floor, one past the three cells a mob needs, so column 0
        // must still be accepted.
        w.setBlock(0, floorY + 4, 2, BlockId::Stone);
        const bool spawn[6] = {true, false, false, false, false, false};
        for (int x = 0; x <= 5; ++x)
            EXPECT_EQ(VoroRadeveve::validMobSpawnCell(w, x, 2), spawn[x]) << "spawn column " << x;
    }
    const glm::ivec3 gate{0, 70, 0};
    // Lays a square stone floor reaching r blocks each way from the gate column. With r = 9 it
    // covers every column the search can reach, since a ledge at 8 is found and one at 9 is not.
    const auto slab = [](World& w, int y, int r) {
        for (int x = -r; x <= r; ++x)
            for (int z = -r; z <= r; ++z)
                w.setBlock(x, y, z, BlockId::Stone);
    };
    // Worked by hand: rings outward, dz then dx, heights gate.y + 1 + {0, 1, 2, -1, 3, -2}.
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        glm::vec3 expected;
    };
    // A landing spot is the middle of the cell over its floor, raised by 0.01: a floor at y 70
    // gives 71.01. With the gate at y 70 the feet heights tried are 71, 72, 73, 70, 74 and 69. A
    // floor at 74 would need feet at 75, which is not among them, so the answer falls back to the
    // cell above the gate, the same as for an empty world.
    const Case cases[] = {
        {"nothing solid", [](World&) {}, {0.5f, 71.01f, 0.5f}},
        {"floor at the gate", [&](World& w) { slab(w, 70, 9); }, {0.5f, 71.01f, 0.5f}},
        {"floor one up", [&](World& w) { slab(w, 71, 9); }, {0.5f, 72.01f, 0.5f}},
        {"floor two up", [&](World& w) { slab(w, 72, 9); }, {0.5f, 73.01f, 0.5f}},
        {"floor one down", [&](World& w) { slab(w, 69, 9); }, {0.5f, 70.01f, 0.5f}},
        {"floor three up", [&](World& w) { slab(w, 73, 9); }, {0.5f, 74.01f, 0.5f}},
        {"floor two down", [&](World& w) { slab(w, 68, 9); }, {0.5f, 69.01f, 0.5f}},
        {"floor four up is past the heights", [&](World& w) { slab(w, 74, 9); }, {0.5f, 71.01f, 0.5f}},
        {"gate walled in",
         [&](World& w) {
             // The walls fill y 71 to 73 over the three by three columns at the gate. Feet at 71,
             // 72, 73 and 70 are all inside stone, so the next height tried, 74, stands on top of
             // the block.
             slab(w, 70, 9);
             for (int y = 71; y <= 73; ++y)
                 for (int x = -1; x <= 1; ++x)
                     for (int z = -1; z <= 1; ++z)
                         w.setBlock(x, y, z, BlockId::Stone);
         },
         {0.5f, 74.01f, 0.5f}},
        {"one ledge far east", [](World& w) { w.setBlock(8, 70, 0, BlockId::Stone); }, {8.5f, 71.01f, 0.5f}},
        {"one ledge far west", [](World& w) { w.setBlock(-8, 70, 3, BlockId::Stone); }, {-7.5f, 71.01f, 3.5f}},
        {"one ledge too far", [](World& w) { w.setBlock(9, 70, 0, BlockId::Stone); }, {0.5f, 71.01f, 0.5f}},
        {"ledges east and west: dx runs from the west",
         [](World& w) {
             // The east ledge is placed first and the west one still wins, so the result depends
             // on the scan order and not on the order in which blocks were set. Both are in the
             // same ring, three out.
             w.setBlock(3, 70, 1, BlockId::Stone);
             w.setBlock(-3, 70, 1, BlockId::Stone);
         },
         {-2.5f, 71.01f, 1.5f}},
        {"ledges north and south: dz runs from the north",
         [](World& w) {
             w.setBlock(2, 70, 3, BlockId::Stone);
             w.setBlock(2, 70, -3, BlockId::Stone);
         },
         {2.5f, 71.01f, -2.5f}},
        {"flooded floor",
         [&](World& w) {
             // The floor is only three by three and each of its cells is under water. Feet at 71
             // would be wet and feet at 72 would stand on water, so no column qualifies and the
             // fallback is returned.
             slab(w, 70, 1);
             for (int x = -1; x <= 1; ++x)
                 for (int z = -1; z <= 1; ++z)
                     w.setBlock(x, 71, z, BlockId::Water);
         },
         {0.5f, 71.01f, 0.5f}},
        {"low headroom: a higher cell of the gate column beats a farther ring",
         [&](World& w) {
             // Feet at 71 have a floor, but the stone at 72 is in the way of the head. That same
             // stone carries feet at 73, which is found before the good ledge two columns away at
             // 71.
             slab(w, 70, 0);
             w.setBlock(0, 72, 0, BlockId::Stone);
             w.setBlock(2, 70, 0, BlockId::Stone);
         },
         {0.5f, 73.01f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so blocks from one layout cannot serve as a floor in the
        // next.
        World w;
        c.build(w);
        const glm::vec3 p = VoroRadeveve::safeReturnPosition(w, gate);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
        EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
}

// A gate is ready once a stone sits in its first slot; a plain stone needs a
// million elen, the rainbow stone ten million.
TEST(JadeHubViews, GateReadinessByStoneAndCharge)
{
    BlockRegistry::init();
    const glm::ivec3 gate{4, 64, 4};
    const struct {
        const char* name;
        ItemId item;
        int64_t elen; // -1: no container
        int element;
        bool charged, rainbowCharged; // the second holds for any stone but the rainbow's
    } cases[] = {
        {"no container", ITEM_NONE, -1, -1, false, false},
        {"empty slot", ITEM_NONE, 5000000, -1, false, false},
        {"not a stone", items::Coal, 5000000, -1, false, false},
        {"fire short", items::FireGeode, 999999, 0, false, true},
        {"fire exact", items::FireGeode, 1000000, 0, true, true},
        {"ice exact", items::IceGeode, 1000000, 9, true, true},
        {"past ice", items::IceGeode + 1, 1000000, -1, false, false},
        {"rainbow plain charge", items::RainbowStone, 9999999, 10, true, false},
        {"rainbow full charge", items::RainbowStone, 10000000, 10, true, true},
        {"rainbow uncharged", items::RainbowStone, 0, 10, false, false},
    };
    for (const auto& c : cases) {
        ContainerStore cs;
        // Only the first case skips this block and leaves the store without a container at the
        // gate. An empty slot with charge still creates one, which keeps the two cases apart.
        if (c.item != ITEM_NONE || c.elen >= 0) {
            ContainerStore::Slots& s = cs.at(gate);
            if (c.item != ITEM_NONE)
                s[0] = stackOf(c.item, 1);
            // The -1 that marks a missing container is raised to 0, so a negative charge is never
            // written.
            PowerGrid::setElen(s, std::max<int64_t>(c.elen, 0));
        }
        const VoroRadeveve::GateReadiness r = VoroRadeveve::gateReadiness(cs, gate);
        EXPECT_EQ(r.element, c.element) << c.name;
        // The plain limit applies to the rainbow stone as well: 9,999,999 elen passes the million
        // here and fails only the check for ten million.
        EXPECT_EQ(r.gateCharged, c.charged) << c.name;
        EXPECT_EQ(r.rainbowCharged, c.rainbowCharged) << c.name;
    }
}

std::string stackList(const std::vector<ItemStack>& v)
{
    std::string out;
    for (const ItemStack& s : v)
        out += " " + std::to_string(s.id) + "x" + std::to_string(s.count);
    // An empty list prints a dash, so a block that drops nothing can be told from a line that was
    // cut short.
    return out.empty() ? " -" : out;
}

// Slot i holds item base + i, i + 1 of it.
ContainerStore::Slots patterned(ItemId base, int countBase)
{
    // The count in a slot is countBase + i, so with a base of 40 slot 0 holds 40 and slot 26 holds
    // 66.
    ContainerStore::Slots s{};
    for (int i = 0; i < 27; ++i)
        s[static_cast<size_t>(i)] = stackOf(static_cast<ItemId>(base + i), countBase + i);
    return s;
}

// For every block: which slots a client's copy may overwrite, and what
// breaking it drops and leaves behind. A change detector over the recorded sweep.
TEST(JadeHubViews, EveryBlocksClientMergeAndBreakingDropsRecord)
{
    BlockRegistry::init();
    Crafting::init();
    std::string text;
    const glm::ivec3 at{3, 64, 3};
    for (int v = 0; v < kBlockCount; ++v) {
        const auto b = static_cast<BlockId>(v);
        const bool shared = MachineSimulation::isSharedContainerBlock(b);
        const bool holds = MachineSimulation::holdsContainer(b);
        // Blocks that are neither shared nor hold a container leave no line in the record, which
        // keeps it to the blocks these functions concern.
        if (!shared && !holds)
            continue;
        text += std::to_string(v) + " " + BlockRegistry::get(b).name + (shared ? " shared" : "") +
                (holds ? " holds" : "");
        // Own counts run from 1 to 27 and the client's from 40 to 66, with one slot set apart
        // below. The ranges do not overlap, so a slot whose count is no longer i + 1 must have
        // been overwritten by the merge.
        ContainerStore::Slots mine = patterned(items::Coal, 1);
        ContainerStore::Slots theirs = patterned(items::Coal, 40);
        // Gives this slot the high bit together with a small number, so the record shows what the
        // merge makes of each part.
        theirs[JadeMachines::kOutputLimitSlot].count = 0x8000 | 7;
        const bool changed = MachineSimulation::mergeClientSlots(b, mine, theirs);
        text += " | merge " + std::to_string(changed) + ":";
        for (int i = 0; i < 27; ++i)
            if (mine[static_cast<size_t>(i)].count != i + 1)
                text += " " + std::to_string(i) + "=" + std::to_string(mine[static_cast<size_t>(i)].count);
        // The store and the vault are built anew for each block, so what one block leaves behind
        // cannot turn up in the next one's drops.
        ContainerStore cs;
        cs.at(at) = patterned(items::Coal, 1);
        AutomationVaultStore vaults;
        vaults.add(at, items::Rubber, 70000);
        vaults.add(at, items::Berry, 3);
        const std::vector<ItemStack> drops = MachineSimulation::takeBrokenContents(b, at, cs, &vaults);
        text += " | drops" + stackList(drops) + " | left " + std::to_string(cs.get(at) != nullptr) + " vault " +
                std::to_string(vaults.count(at, items::Rubber)) + "\n";
    }
    text += "breakDrops of a plain block:" + stackList(MachineSimulation::breakDrops(BlockId::Stone, patterned(1, 1))) +
            "\n";
    // Each line carries the block's id and name, so adding, renaming or moving a container block
    // changes the text as much as a changed rule does. The record then has to be renewed on
    // purpose.
    testsupport::expectMatchesRecord("block_merge_and_break", text);
}

// Points in, points and phase out, for both ends of each phase and of the
// ledger; then one fold over chunks that pollute, clean, only recover and
// sit at the cap, and a cleared ledger that forgets even its half-done fold.
TEST(JadeHubViews, PollutionLedgerPointsPhasesAndOneFold)
{
    const int32_t max = JadePollution::kMaxPoints;
    JadePollution ledger;
    // Points as set, as read back, and the phase: 1 up to 1,000, 2 up to 2,000, 3 above; capped at 3,000.
    struct Set {
        int32_t set, points, phase;
    };
    // The last row sets 2^30 points, which must stop at the cap just as one point too many does.
    const Set sets[] = {{-5, 0, 1},         {0, 0, 1},          {1, 1, 1},          {999, 999, 1},
                        {1000, 1000, 1},    {1001, 1001, 2},    {1002, 1002, 2},    {2000, 2000, 2},
                        {2001, 2001, 3},    {2002, 2002, 3},    {max - 1, 2999, 3}, {max, 3000, 3},
                        {max + 1, 3000, 3}, {1 << 30, 3000, 3}};
    std::vector<std::pair<int, int32_t>> expectedListed;
    int x = 0;
    for (const Set& s : sets) {
        // Each row has a chunk of its own, so entries add up: 14 rows, of which two read as zero,
        // leave 12 active chunks.
        const ChunkPos c{x, -3};
        ledger.setPoints(c, s.set);
        EXPECT_EQ(ledger.points(c), s.points) << "set " << s.set;
        EXPECT_EQ(ledger.phase(c), s.phase) << "set " << s.set;
        if (s.points > 0)
            expectedListed.push_back({x, s.points});
        ++x;
    }
    EXPECT_EQ(ledger.activeChunkCount(), 12) << "zero and below keep no entry";
    EXPECT_EQ(ledger.points({99, 99}), 0);
    EXPECT_EQ(ledger.phase({99, 99}), 1);
    std::vector<std::pair<int, int32_t>> listed;
    ledger.forEach([&](const ChunkPos& c, int32_t p) { listed.push_back({c.x, p}); });
    // Sorted by x before comparing, so the test does not depend on the order in which the ledger
    // visits its chunks.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expectedListed);
    ledger.setPoints({3, -3}, 0);
    EXPECT_EQ(ledger.activeChunkCount(), 11) << "setting 0 erases";

    // A sample taken before a clear must not reach the fold after it.
    ledger.clear();
    const ChunkPos polluted{0, 0}, cleaned{1, 0}, idle{2, 0}, capped{3, 0}, fresh{4, 0};
    ledger.setPoints(cleaned, 10);
    ledger.setPoints(idle, 10);
    ledger.setPoints(capped, max);
    // Samples a machine in a chunk that is not used again. If clear() dropped the points but kept
    // the samples, this chunk would appear among the heartbeats, and the fold would come one call
    // early.
    ledger.sampleMachineTick({fresh}, {});
    ledger.clear();
    ledger.setPoints(cleaned, 10);
    ledger.setPoints(idle, 10);
    ledger.setPoints(capped, max);
    std::vector<JadePollution::Heartbeat> beats;
    int calls = 0;
    // Stops at the first fold. The limit of 40 calls ends the loop even if no fold comes, and the
    // count of 20 is then what fails.
    while (beats.empty() && calls < 40) {
        ++calls;
        // A chunk is listed once per machine, so naming it twice means two polluting machines or
        // two carbon cells in that chunk.
        beats = ledger.sampleMachineTick({polluted, polluted, capped}, {cleaned, cleaned});
    }
    EXPECT_EQ(calls, 20) << "one fold per 20 samples";
    std::sort(beats.begin(), beats.end(), [](const auto& a, const auto& b) { return a.chunk.x < b.chunk.x; });
    // Worked by hand in twentieths: old + 4 per machine per tick + 4 per running tick - cleaning - 80.
    struct Fold {
        int chunkX, points;
        const char* why;
    };
    // One point is twenty twentieths. Two machines add 2 x 4 x 20 = 160 over the fold, running
    // adds 4 x 20 = 80 and recovery takes 80, which leaves 160 or 8 points. Two cells take 2 x 20
    // = 40. The capped chunk would come to 60000 + 80 + 80 - 80 = 60080, or 3004 points, and is
    // cut to 3000.
    const Fold folds[] = {{0, 8, "two machines: 160 + 80 - 80"},
                          {1, 4, "two carbon cells: 200 - 40 - 80"},
                          {2, 6, "idle recovers: 200 - 80"},
                          {3, 3000, "capped stays at the cap"}};
    ASSERT_EQ(beats.size(), std::size(folds)) << "the chunk sampled before the clear is gone";
    for (size_t i = 0; i < beats.size(); ++i) {
        SCOPED_TRACE(folds[i].why);
        EXPECT_EQ(beats[i].chunk.x, folds[i].chunkX);
        EXPECT_EQ(beats[i].points, folds[i].points);
        EXPECT_EQ(ledger.points(beats[i].chunk), folds[i].points);
    }
    EXPECT_EQ(ledger.activeChunkCount(), 4);
}

// One of each kind the machine tick drives, in chunks of their own, over fixed
// ticks: what each tick reports (runs of equal ticks folded) and every slot
// left at the end. A change detector over the recorded sweep.
TEST(JadeHubViews, MachineTickOverOneOfEachKindRecord)
{
    BlockRegistry::init();
    Crafting::init();
    World w;
    ContainerStore cs;
    // Sets the block and returns the slots of its container, so that neither half is forgotten:
    // the tick works on a block in the world together with its slots in the store.
    const auto place = [&](const glm::ivec3& at, BlockId b) -> ContainerStore::Slots& {
        w.setBlock(at.x, at.y, at.z, b);
        return cs.at(at);
    };
    {
        ContainerStore::Slots& s = place({0, 64, 0}, BlockId::Furnace);
        s[0] = stackOf(itemOfBlock(BlockId::IronOre), 2);
        s[1] = stackOf(items::Coal, 1);
    }
    {
        ContainerStore::Slots& s = place({1, 64, 0}, BlockId::MetalFoundry);
        s[0] = stackOf(items::Coal, 4);
        s[1] = stackOf(items::IronIngot, 1);
        s[3] = stackOf(items::LavaBucket, 1);
    }
    place({2, 64, 0}, BlockId::CombustionChamber)[1] = stackOf(items::Coal, 1);
    // The oil lies twelve blocks under the derrick in the same column, and the record shows in
    // which ticks a cell of it is drained.
    w.setBlock(16, 58, 0, BlockId::OilBlock);
    PowerGrid::setElen(place({16, 70, 0}, BlockId::OilDerrick), 480);
    {
        ContainerStore::Slots& s = place({17, 64, 0}, BlockId::Refinery);
        s[0] = stackOf(itemOfBlock(BlockId::OilBlock), 2);
        PowerGrid::setElen(s, 480);
    }
    {
        ContainerStore::Slots& s = place({18, 64, 0}, BlockId::ElectricSmelter);
        s[0] = stackOf(itemOfBlock(BlockId::IronOre), 1);
        PowerGrid::setElen(s, 1000);
    }
    place({32, 64, 0}, BlockId::OilCombustionChamber)[0] = stackOf(itemOfBlock(BlockId::OilBlock), 1);
    // The carbon cell stands alone in chunk (3, 1), so the chunk named under cleaning can be
    // traced to it. The machines before it share chunks 0 and 1 or have chunk 2 to themselves.
    place({48, 64, 16}, BlockId::CarbonCell);
    {
        ContainerStore::Slots& s = place({64, 64, 0}, BlockId::RubberExtractor);
        s[0] = stackOf(itemOfBlock(BlockId::RubberWood), 1);
        PowerGrid::setElen(s, JadeMachines::elenCapacity(BlockId::RubberExtractor));
    }
    {
        ContainerStore::Slots& s = place({80, 64, 0}, BlockId::ChipManufacturer);
        s[0] = stackOf(items::SiliconChunk, 1);
        PowerGrid::setElen(s, JadeMachines::elenCapacity(BlockId::ChipManufacturer));
        // Starts 30 ticks short of a finished chip, so the product and what follows from it fall
        // well inside the 240 recorded ticks.
        MachineSlots::setState(s[JadeMachines::kProgressSlot], JadeMachines::recipeTicks(BlockId::ChipManufacturer) - 30);
        // Armed by its hub: one product disarms it.
        MachineSlots::setState(s[JadeMachines::kBatteryModeSlot], 1);
    }
    {
        // Any other count in the arm slot is left alone.
        ContainerStore::Slots& s = place({96, 64, 0}, BlockId::ChipManufacturer);
        s[0] = stackOf(items::SiliconChunk, 1);
        PowerGrid::setElen(s, JadeMachines::elenCapacity(BlockId::ChipManufacturer));
        MachineSlots::setState(s[JadeMachines::kProgressSlot], JadeMachines::recipeTicks(BlockId::ChipManufacturer) - 30);
        // The same machine, charge and progress as the one before, with 2 in place of 1 in the arm
        // slot. Differences between the two in the record therefore come from that number.
        MachineSlots::setState(s[JadeMachines::kBatteryModeSlot], 2);
    }
    const auto chunks = [](const std::vector<ChunkPos>& v) {
        std::string out;
        for (const ChunkPos& c : v)
            out += " " + std::to_string(c.x) + "," + std::to_string(c.z);
        return out.empty() ? std::string(" -") : out;
    };
    std::string text, last;
    int from = 1;
    const auto flush = [&](int to) {
        if (!last.empty())
            text += std::to_string(from) + "-" + std::to_string(to) + ":" + last + "\n";
    };
    for (int t = 1; t <= 240; ++t) {
        const MachineSimulation::TickResult r = MachineSimulation::tick(w, cs, nullptr);
        std::string drained;
        for (const auto& d : r.drainedOil)
            drained += " " + std::to_string(d.pos.x) + "," + std::to_string(d.pos.y) + "," + std::to_string(d.pos.z);
        const std::string sig = " changed " + std::to_string(r.changedContainers.size()) + " drained" +
                                (drained.empty() ? " -" : drained) + " rubber " + std::to_string(r.refinedRubber) +
                                " elen " + std::to_string(r.transferredElen) + " polluting" +
                                chunks(r.pollutingChunks) + " cleaning" + chunks(r.cleaningChunks);
        // Equal ticks are folded into one line. If ticks 1 to 29 report the same and tick 30
        // differs, flush(29) writes the range 1-29 and a new run starts at 30. On the first tick
        // last is still empty, so nothing is written.
        if (sig != last) {
            flush(t - 1);
            last = sig;
            from = t;
        }
    }
    // Writes the run still open when the loop ends, since a run is otherwise written only when the
    // next one begins.
    flush(240);
    std::vector<std::string> left;
    cs.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& s) {
        std::string slots;
        for (int i = 0; i < 27; ++i)
            if (s[static_cast<size_t>(i)].count != 0)
                slots += " " + std::to_string(i) + ":" + std::to_string(s[static_cast<size_t>(i)].id) + "x" +
                         std::to_string(s[static_cast<size_t>(i)].count);
        left.push_back("at " + std::to_string(pos.x) + "," + std::to_string(pos.y) + "," + std::to_string(pos.z) +
                       slots + "\n");
    });
    // Sorted so that the record does not follow the store's own order. The lines are compared as
    // text, so x = 16 comes before x = 2.
    std::sort(left.begin(), left.end());
    for (const std::string& l : left)
        text += l;
    testsupport::expectMatchesRecord("machine_tick_each_kind", text);
}

// The name a hub leaves in its member rides through the member's work: after
// a product the guest still reads it, for an armed member and an unarmed one.
TEST(JadeHubViews, AMirroredNameOutlivesTheMembersProducts)
{
    BlockRegistry::init();
    Crafting::init();
    const glm::ivec3 hub{0, 64, 0}, chips{2, 64, 0};
    for (const bool armed : {false, true}) {
        World w;
        JadeMachines::forgetWorld(w);
        ContainerStore cs;
        AutomationVaultStore vaults;
        w.setBlock(hub.x, hub.y, hub.z, BlockId::MachineManagementHub);
        w.setBlock(1, 64, 0, BlockId::ItemTransferWire);
        w.setBlock(chips.x, chips.y, chips.z, BlockId::ChipManufacturer);
        cs.at(hub);
        // Arms the hub by adding the high bit to this slot's count and leaving the other bits as
        // they are. It has to be in place before the cycle, during which the hub passes its
        // settings on to the member.
        if (armed)
            cs.at(hub)[JadeMachines::kOutputLimitSlot].count |= 0x8000;
        vaults.renameMachine(hub, chips, "ETCHER");
        hubCycle(w, cs, vaults, hub);
        JadeMachines::Slots& s = cs.at(chips);
        // A copy and not a reference, taken after the hub's cycle has left the name in this slot.
        // The tick below works on the same slots, so a reference would compare the slot with
        // itself.
        const ItemStack carrier = s[JadeMachines::kBatteryModeSlot];
        s[0] = stackOf(items::SiliconChunk, 1);
        PowerGrid::setElen(s, JadeMachines::elenCapacity(BlockId::ChipManufacturer));
        // One tick short of done, so the single tickOne call below has to finish the chip and goes
        // through the step that could overwrite the slot.
        MachineSlots::setState(s[JadeMachines::kProgressSlot], JadeMachines::recipeTicks(BlockId::ChipManufacturer) - 1);
        const JadeMachines::TickOutcome o = JadeMachines::tickOne(w, cs, chips, BlockId::ChipManufacturer, s, nullptr);
        EXPECT_TRUE(o.produced) << armed;
        EXPECT_TRUE(s[JadeMachines::kBatteryModeSlot] == carrier) << armed;
        const AutomationVaultStore none;
        // The vault passed here is empty, so the name can only be read from what the chip
        // machine's slots still carry.
        const auto guest = JadeMachines::machineManagementOverview(w, cs, none, hub);
        ASSERT_EQ(guest.size(), 1u);
        EXPECT_EQ(guest[0].name, "ETCHER") << armed;
        JadeMachines::forgetWorld(w);
    }
}

// Sources with nothing remembered yet (first tick after they are placed) feed
// a wired consumer by what the world shows: a chamber at its 15 a tick, a
// generator at its rate, a battery set to output up to its limit, and not a
// battery set to charge.
TEST(JadeHubViews, FreshSourcesFeedTheGridByTheirBlock)
{
    BlockRegistry::init();
    Crafting::init();
    const struct {
        BlockId source;
        bool output;
        int64_t moved;
    } cases[] = {
        {BlockId::CombustionChamber, true, 15}, {BlockId::OilCombustionChamber, true, 125},
        {BlockId::YarnBattery, true, 40},       {BlockId::YarnBattery, false, 0},
        {BlockId::HairballBattery, true, 40},   {BlockId::HairballBattery, false, 0},
    };
    for (const auto& c : cases) {
        World w;
        ContainerStore cs;
        w.setBlock(0, 64, 0, c.source);
        for (int x = 1; x <= 3; ++x)
            w.setBlock(x, 64, 0, BlockId::Wire);
        w.setBlock(4, 64, 0, BlockId::Refinery);
        ContainerStore::Slots& s = cs.at({0, 64, 0});
        // 1000 elen is more than any source in the table may move in a tick, so the amount moved
        // shows the rate or the set limit and not an exhausted store.
        PowerGrid::setElen(s, 1000);
        // Only batteries have a mode and a limit to set. For the two chambers the output flag
        // changes nothing in the setup, and their own rate decides.
        if (JadeMachines::isBattery(c.source)) {
            JadeMachines::setBatteryMode(s.data(), c.output ? JadeMachines::BatteryMode::Output
                                                            : JadeMachines::BatteryMode::Charge);
            JadeMachines::setBatteryOutputLimit(s.data(), 40);
        }
        cs.at({4, 64, 0});
        const std::string what = std::string(BlockRegistry::get(c.source).name) + (c.output ? " output" : " charge");
        // The same number is checked three ways, as the tick's result, as the source's loss and as
        // the consumer's gain, so elen that was lost or made on the way along the wire would show.
        EXPECT_EQ(PowerGrid::tick(w, cs), c.moved) << what;
        EXPECT_EQ(PowerGrid::elen(*cs.get({0, 64, 0})), 1000 - c.moved) << what;
        EXPECT_EQ(PowerGrid::elen(*cs.get({4, 64, 0})), c.moved) << what;
        PowerGrid::forgetWorld(w);
    }
    // A generator across a chunk edge whose own chunk is gone still feeds by the
    // type it remembers.
    for (const bool remembered : {true, false}) {
        World w;
        ContainerStore cs;
        // x = 15 is the last column of chunk 0, and the wires and the refinery start at 16 in
        // chunk 1. Removing chunk 0 therefore takes away the generator's block and nothing else,
        // while its charged container stays in the store.
        w.setBlock(15, 64, 0, BlockId::OilCombustionChamber);
        for (int x = 16; x <= 18; ++x)
            w.setBlock(x, 64, 0, BlockId::Wire);
        w.setBlock(19, 64, 0, BlockId::Refinery);
        ContainerStore::Slots& s = cs.at({15, 64, 0});
        PowerGrid::setElen(s, 1000);
        // The type is kept in the slots themselves. With it the generator gives its 125 without a
        // readable block; without it nothing says what the container belongs to, and no elen
        // moves.
        if (remembered)
            JadeMachines::rememberType(s, BlockId::OilCombustionChamber);
        cs.at({19, 64, 0});
        w.removeChunk(ChunkPos{0, 0});
        const int64_t moved = remembered ? 125 : 0;
        EXPECT_EQ(PowerGrid::tick(w, cs), moved) << remembered;
        EXPECT_EQ(PowerGrid::elen(*cs.get({19, 64, 0})), moved) << remembered;
        PowerGrid::forgetWorld(w);
    }
}

// The drill works with the first pickaxe among its inputs, wherever it sits,
// and with nothing else.
TEST(JadeHubViews, TheDrillTakesTheFirstPickaxeAndNothingElse)
{
    BlockRegistry::init();
    Crafting::init();
    const glm::ivec3 at{0, 64, 0};
    struct Case {
        const char* name;
        std::vector<ItemId> inputs;
        ItemId tool; // ITEM_NONE: no recipe
    };
    const Case cases[] = {
        {"pickaxe alone", {items::FirePickaxe}, items::FirePickaxe},
        {"coal before the pickaxe", {items::Coal, items::FirePickaxe}, items::FirePickaxe},
        {"axe before the pickaxe", {items::SakuraPickaxe + 1, items::FirePickaxe}, items::FirePickaxe},
        {"axe alone", {items::SakuraPickaxe + 1}, ITEM_NONE},
        {"coal alone", {items::Coal}, ITEM_NONE},
        {"nothing", {}, ITEM_NONE},
    };
    for (const Case& k : cases) {
        World w;
        // The ore goes directly under the drill's position. The drill block itself is not placed,
        // because processorRecipe is told the block type as an argument.
        w.setBlock(at.x, at.y - 1, at.z, BlockId::FireGeodeOre);
        JadeMachines::Slots s{};
        for (size_t i = 0; i < k.inputs.size(); ++i)
            s[i] = stackOf(k.inputs[i], 1);
        const JadeMachines::Recipe r =
            JadeMachines::processorRecipe(w, at, BlockId::OreMiningDrill, s, JadeMachines::MachineOrder{});
        // Validity has to follow from the tool alone, since the ore below is the same in every
        // case.
        EXPECT_EQ(r.valid, k.tool != ITEM_NONE) << k.name;
        if (k.tool != ITEM_NONE) {
            // Coal or an axe beside the pickaxe is not listed as an input. The pickaxe is the
            // single one and is marked as not consumed, so the recipe asks for it without using it
            // up.
            ASSERT_EQ(r.inputCount, 1) << k.name;
            EXPECT_EQ(r.inputs[0].item, k.tool) << k.name;
            EXPECT_FALSE(r.inputs[0].consume) << k.name;
        }
    }
}

} // namespace
} // namespace tevak2
