// What broken blocks leave behind in a dimension: containers spilling their
// contents (natural loot rolled once), chisel materials and graves, and the
// world-system break handler in a test world.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "server/BlockDrops.h"
#include "server/HeartCarving.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/dynamics/FloraSystem.h"
#include "world/machines/MachineSimulation.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <map>

using namespace tevak2;

namespace {

// The tests build a Dimension directly, with no server around it, break or edit cells, and read
// the outcome back from the entity manager's pending queue, where dropped stacks wait, and from
// the container and grave stores. Random drops become comparable by giving two generators the same
// seed. Tests that need real blocks go through EditWorld further down, which inserts chunks before
// a cell is set. The fixture fills the registries first, since block and item lookups read them.
class BlockDropsTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so its tests share the filled
    // tables. A test written with plain TEST, such as the loot hash below, does not get this
    // setup.
    static void SetUpTestSuite()
    {
        BlockRegistry::init();
        ItemRegistry::init();
    }
};

using Drops = std::vector<BlockDrop>;

// Sums of item counts, as a player picking everything up would see them.
std::map<ItemId, int> tally(const Drops& drops)
{
    // operator[] starts a missing item at 0, so counts of one item add up: drops of 1 and 2 tally
    // as 3, like a single drop of 3. Comparing two tallies therefore ignores order and the way
    // stacks were split.
    std::map<ItemId, int> out;
    for (const BlockDrop& d : drops)
        out[d.item] += d.count;
    return out;
}

// The same sum over queued entities; the type test keeps creatures and other spawned things out of
// the count.
std::map<ItemId, int> tally(const std::vector<Entity>& pending)
{
    std::map<ItemId, int> out;
    for (const Entity& e : pending)
        if (e.type == EntityType::DroppedItem)
            out[e.item.id] += e.item.count;
    return out;
}

} // namespace

// Every block kind broken by a world system in a test world drops exactly what
// the rules give an iron pickaxe; with each tool class, the player-side rules
// never hand out an item outside the tables.
TEST_F(BlockDropsTest, EveryBlockKindInATestWorld)
{
    Dimension d(DimId::Inferno, 5, "", false, GenMode::Overworld, SuperflatConfig{});
    const ItemId tools[] = {ITEM_NONE,        items::WoodPickaxe, items::StonePickaxe, items::IronPickaxe,
                            items::SteelPickaxe, items::IronAxe,  items::IronShovel};
    for (int b = 1; b < BlockRegistry::count(); ++b) {
        const auto block = static_cast<BlockId>(b);
        // Containers and graves spill stored contents, which blockDrops cannot know from a block,
        // a state, a tool and a generator, so they have tests of their own below.
        if (BlockRegistry::get(block).isAir() || MachineSimulation::holdsContainer(block) ||
            block == BlockId::Gravestone)
            continue;
        // The remainder keeps x within 0 to 15, one chunk wide: block id 35 lands at x = 3.
        const glm::ivec3 pos(b % 16, 70, 0);
        // Two generators with one seed yield the same rolls, one for the system break and one for
        // the expected drops. A single shared generator would have moved on by the second call and
        // could roll other amounts.
        std::mt19937 a(static_cast<uint32_t>(b)), expect(static_cast<uint32_t>(b));
        // pending() hands out a const reference, so the cast is what lets the test empty the
        // queue. Without that, the tally of one block kind would include the drops of the kinds
        // before it.
        std::vector<Entity>& pending = const_cast<std::vector<Entity>&>(d.entities->pending());
        pending.clear();
        breakBlockBySystem(d, pos, block, 0, true, SystemBreakContext{false, 1, &a});
        EXPECT_EQ(tally(d.entities->pending()), tally(blockDrops(block, 0, items::IronPickaxe, expect)))
            << BlockRegistry::get(block).name;
        for (const Entity& e : d.entities->pending())
            EXPECT_EQ(e.pos, glm::vec3(pos) + glm::vec3(0.5f)) << "drops fall at the block's centre";
        for (ItemId tool : tools) {
            // The seed mixes block and tool, so each pair gets its own repeatable rolls: block 2
            // with a tool of id 5 seeds 2 * 31 + 5 = 67.
            std::mt19937 r(static_cast<uint32_t>(b) * 31u + tool);
            for (const BlockDrop& drop : blockDrops(block, 0, tool, r))
                EXPECT_TRUE(drop.count > 0 && drop.item != ITEM_NONE) << BlockRegistry::get(block).name;
        }
    }
    // A client leaves the decision to the host.
    std::mt19937 rng(1);
    const_cast<std::vector<Entity>&>(d.entities->pending()).clear();
    // The first context field marks a client. Nothing may be queued although the drop flag before
    // it is true; otherwise both sides would create the same items.
    breakBlockBySystem(d, {0, 70, 0}, BlockId::Planks, 0, true, SystemBreakContext{true, 1, &rng});
    EXPECT_TRUE(d.entities->pending().empty());
}

TEST_F(BlockDropsTest, BrokenChestSpillsItsStacks)
{
    Dimension d(DimId::Inferno, 5, "", false, GenMode::Overworld, SuperflatConfig{});
    const glm::ivec3 pos(3, 64, -7);
    ContainerStore::Slots slots;
    // Items cycle through five ids while counts run from 1 to 27, so no two slots are equal: slot
    // 7 holds 8 of Stick + 2. A swapped or lost slot shows up in the comparison below.
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = ItemStack(static_cast<ItemId>(items::Stick + (i % 5)), static_cast<int32_t>(i + 1));
    d.containers.entries[positionKey(pos)] = slots;

    std::mt19937 rng(1);
    // A mob's blast: no drop of the block itself, yet the contents spill.
    breakBlockBySystem(d, pos, BlockId::Chest, 0, false, SystemBreakContext{false, 1, &rng});
    const std::vector<Entity>& spilled = d.entities->pending();
    // An ASSERT, because the loop below indexes slots by position in the spilled list, and a
    // longer list would read past its end.
    ASSERT_EQ(spilled.size(), 27u);
    for (size_t i = 0; i < spilled.size(); ++i) {
        EXPECT_EQ(spilled[i].item, slots[i]);
        EXPECT_EQ(spilled[i].pos, glm::vec3(pos) + glm::vec3(0.5f));
    }
    EXPECT_EQ(d.containers.entries.count(positionKey(pos)), 0u) << "the container leaves the store";

    // A generated chest without a loot kind: an empty entry, never rolled again.
    const glm::ivec3 other(9, 64, 9);
    // The entry itself is the mark that loot was rolled, which is why a chest without loot still
    // gets one, full of empty stacks.
    fillNaturalLoot(d, other, 1);
    ASSERT_EQ(d.containers.entries.count(positionKey(other)), 1u);
    for (const ItemStack& s : d.containers.entries[positionKey(other)])
        EXPECT_TRUE(s.empty());
    // Sticks put in by hand tell a kept entry from a refilled one: a second roll would replace
    // them.
    d.containers.entries[positionKey(other)][0] = ItemStack(items::Stick, 4);
    fillNaturalLoot(d, other, 1);
    EXPECT_EQ(d.containers.entries[positionKey(other)][0], ItemStack(items::Stick, 4));

    // Without spill the stores empty and nothing falls.
    const_cast<std::vector<Entity>&>(d.entities->pending()).clear();
    // The false flag asks for removal without spilling. The queue had to be cleared first, since
    // it still held the 27 stacks of the first chest.
    spillContainer(d, other, BlockId::Chest, 0, false, 1);
    EXPECT_TRUE(d.entities->pending().empty());
    EXPECT_EQ(d.containers.entries.count(positionKey(other)), 0u);
}

TEST_F(BlockDropsTest, BrokenGraveSpillsAndIsErased)
{
    Dimension d(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    const glm::ivec3 pos(1, 65, 1);
    // Of the four stacks one is empty and one has a count of 0; both are passed over, which leaves
    // the coal and the two sticks.
    d.graves.set(pos, {ItemStack(items::Coal, 5), ItemStack(), ItemStack(items::Stick, 0), ItemStack(items::Stick, 2)});
    std::mt19937 rng(1);
    breakBlockBySystem(d, pos, BlockId::Gravestone, 0, false, SystemBreakContext{false, 1, &rng});
    ASSERT_EQ(d.entities->pending().size(), 2u);
    // Grave stacks start centred in x and z but 0.85 above the cell's floor, unlike the 0.5 used
    // for other broken blocks.
    EXPECT_EQ(d.entities->pending()[0].pos, glm::vec3(1.5f, 65.85f, 1.5f));
    EXPECT_FALSE(d.graves.exists(pos));
}

TEST(ContainerLoot, HashMixesPositionAndSeed)
{
    // At the origin the three products are 0, so the seed comes out unchanged.
    EXPECT_EQ(containerLootHash({0, 0, 0}, 1234), 1234u);
    EXPECT_EQ(containerLootHash({1, 2, 3}, 0), (3u * 83492791u) ^ 73856093u ^ (2u * 19349663u));
    // -1 converted to unsigned is 2^32 - 1, so the product wraps to 2^32 - 73856093 = 4221111203.
    // Signed multiplication could overflow for large coordinates, which C++ leaves undefined.
    EXPECT_EQ(containerLootHash({-1, 0, 0}, 0), 0u - 73856093u) << "wrapping 32-bit arithmetic";
}

TEST_F(BlockDropsTest, ForageOnlyFromItsBlocksAndDimensions)
{
    Dimension inferno(DimId::Inferno, 5, "", false, GenMode::Overworld, SuperflatConfig{});
    Dimension weed(DimId::Weed, 5, "", false, GenMode::Overworld, SuperflatConfig{});
    // forageDrop is given no generator, so the test samples 22 columns, x = 0, 3, up to 63, and
    // accepts whichever permitted result each one gives.
    for (int x = 0; x < 64; x += 3) {
        EXPECT_EQ(forageDrop(inferno, {x, 40, x}, BlockId::Planks), ITEM_NONE);
        EXPECT_EQ(forageDrop(weed, {x, 40, x}, BlockId::Ashrock), ITEM_NONE) << "ash forages only in the Inferno";
        const ItemId ash = forageDrop(inferno, {x, 40, -x}, BlockId::Ashrock);
        EXPECT_TRUE(ash == ITEM_NONE || ash == items::FlyAgaric || ash == items::MagicMushroom);
    }
}

namespace {

// A dimension with a few stitched empty chunks around the origin.
struct EditWorld {
    Dimension dim{DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{}};
    EditWorld()
    {
        // Nine chunks cover x and z from -16 to 31, so an edit next to a chunk border near the
        // origin finds its neighbour loaded.
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Stitched);
                dim.world.insertChunk(c);
            }
    }
    BlockId at(const glm::ivec3& c) const { return dim.world.getBlock(c.x, c.y, c.z); }
    void set(const glm::ivec3& c, BlockId b) { dim.world.setBlockWithState(c.x, c.y, c.z, b, 0); }
};

} // namespace

TEST_F(BlockDropsTest, VacuumCarvesSolidCellsInsideTheWorld)
{
    EditWorld w;
    w.set({0, 70, 0}, BlockId::Stone);
    w.set({15, 70, 0}, BlockId::Dirt);
    w.set({16, 70, 0}, BlockId::Dirt); // the next chunk
    w.set({1, 70, 1}, BlockId::Stone);
    // Three of these cells hold a block. (2, 70, 2) is air, and y = -1 and y = 256 lie below and
    // above the world, so they must be skipped without being counted or recorded.
    const std::vector<glm::ivec3> cells = {{0, 70, 0}, {15, 70, 0}, {16, 70, 0}, {2, 70, 2}, {0, -1, 0}, {0, 256, 0}};
    std::vector<glm::ivec3> recorded;
    const HostEditRecorder record = [&](DimId dim, const glm::ivec3& c, BlockId b, uint8_t) {
        EXPECT_EQ(dim, DimId::Overworld);
        EXPECT_EQ(b, BlockId::Air);
        recorded.push_back(c);
    };
    // Taken after the blocks are set, so relights queued by the setup do not count against the
    // carving.
    const size_t relights = w.dim.world.pendingRelights();
    EXPECT_EQ(carveVacuumCells(w.dim, DimId::Overworld, cells, 1.0, record), 3);
    EXPECT_EQ(w.at({0, 70, 0}), BlockId::Air);
    EXPECT_EQ(w.at({16, 70, 0}), BlockId::Air);
    EXPECT_EQ(w.at({1, 70, 1}), BlockId::Stone) << "only the listed cells";
    EXPECT_EQ(recorded.size(), 3u);
    EXPECT_EQ(w.dim.world.pendingRelights(), relights + 2) << "each touched chunk once";

    // Cells that are all air carve nothing and relight nothing.
    EXPECT_EQ(carveVacuumCells(w.dim, DimId::Overworld, {{0, 70, 0}, {3, 80, 3}}, 2.0, record), 0);
    EXPECT_EQ(w.dim.world.pendingRelights(), relights + 2);
    // The machine's own ball reaches the stone left beside the carved cell.
    EXPECT_EQ(carveVacuum(w.dim, DimId::Overworld, {0, 70, 0}, 2.0), 1);
    // The stone lies one step away in both x and z, about 1.41 blocks from the centre.
    EXPECT_EQ(w.at({1, 70, 1}), BlockId::Air);
}

TEST_F(BlockDropsTest, FloraOutputKeepsToItsBudget)
{
    struct Case {
        bool budgeted;
        float budget;
        int applied;
        float left;
    };
    // With 2.5, the sapling's removal leaves 1.5, the stale second edit costs nothing, the third
    // edit leaves 0.5, and that is too little for another. 0.9 pays for no edit. Unbudgeted, the
    // four valid edits go through and the budget stays untouched.
    const Case cases[] = {{true, 2.5f, 2, 0.5f}, {true, 0.9f, 0, 0.9f}, {false, 0.0f, 4, 0.0f}};
    for (const Case& c : cases) {
        EditWorld w;
        w.set({1, 65, 1}, BlockId::BerrySapling);
        w.set({2, 65, 1}, BlockId::Dirt); // no longer what the plan expects
        Flora::TickOutput out;
        out.edits = {{{1, 65, 1}, BlockId::BerrySapling, BlockId::Air},
                     {{2, 65, 1}, BlockId::TallGrass, BlockId::Air},
                     {{3, 65, 1}, BlockId::Air, BlockId::TallGrass},
                     {{4, 65, 1}, BlockId::Air, BlockId::TallGrass},
                     {{5, 65, 1}, BlockId::Air, BlockId::TallGrass}};
        // The first drop belongs to the cell the sapling leaves; the second names a cell with no
        // edit, so it must not fall.
        out.drops = {{{1, 65, 1}, items::Stick, 2}, {{9, 65, 9}, items::Stick, 1}};
        float budget = c.budget;
        int recorded = 0;
        // The budget is passed by pointer and reduced in place, so what is left can carry over to
        // a later call.
        FloraApply to{w.dim, [&](const glm::ivec3&, BlockId) { ++recorded; }, &budget};
        applyFloraOutput(to, out, c.budgeted);
        EXPECT_EQ(recorded, c.applied) << c.budget;
        EXPECT_FLOAT_EQ(budget, c.left);
        EXPECT_EQ(w.at({2, 65, 1}), BlockId::Dirt) << "a changed cell is left alone";
        EXPECT_TRUE(out.edits.empty() && out.drops.empty()) << "unapplied edits are discarded too";
        if (c.applied > 0) {
            EXPECT_EQ(w.at({1, 65, 1}), BlockId::Air);
            ASSERT_EQ(w.dim.entities->pending().size(), 1u) << "only the drops of the cleared cell";
            EXPECT_EQ(w.dim.entities->pending()[0].item, ItemStack(items::Stick, 2));
        }
    }
}

TEST_F(BlockDropsTest, OpeningAContainerCopiesOrCreatesIt)
{
    EditWorld w;
    ContainerStore::Slots slots;
    slots[26] = ItemStack(items::Coal, 5);
    w.dim.containers.set({1, 65, 1}, slots);
    OpenContainer open;
    openContainer(open, w.dim, {1, 65, 1}, 4.5, false);
    EXPECT_TRUE(open.open && open.locallyOwned && !open.remote);
    EXPECT_EQ(open.slots[26], ItemStack(items::Coal, 5));
    EXPECT_DOUBLE_EQ(open.openedAt, 4.5);

    // The same OpenContainer is reused on purpose: the coal of the first container must not remain
    // in slot 26.
    openContainer(open, w.dim, {2, 65, 2}, 5.0, true);
    ASSERT_NE(w.dim.containers.get({2, 65, 2}), nullptr) << "a missing container is created empty";
    EXPECT_TRUE(open.slots[26].empty());
    EXPECT_TRUE(open.remote && !open.locallyOwned);

    // A tool that is not elemental plans nothing: nothing is applied.
    EXPECT_FALSE(applyElementalGearUse(w.dim, DimId::Overworld, {1, 65, 1}, items::IronPickaxe));
}

// The heart tools act through their plan, recorded for the clients; any other
// tool is refused. The vacuum's follow-up carves its ball around the cell.
TEST_F(BlockDropsTest, HeartToolsCarveAndTheVacuumFollowUpHollowsItsBall)
{
    Crafting::init(); // the tools' plans read the smelting table
    EditWorld w;
    w.set({4, 70, 4}, BlockId::Cobblestone);
    std::vector<std::pair<glm::ivec3, BlockId>> recorded;
    const HostEditRecorder record = [&](DimId, const glm::ivec3& c, BlockId b, uint8_t) {
        recorded.emplace_back(c, b);
    };
    // The refusal must record nothing either, which the total of two records further down
    // confirms.
    EXPECT_FALSE(carveCells(w.dim, DimId::Overworld, {4, 70, 4}, items::IronPickaxe, record));
    EXPECT_EQ(w.at({4, 70, 4}), BlockId::Cobblestone);
    EXPECT_TRUE(carveCells(w.dim, DimId::Overworld, {4, 70, 4}, items::FirePickaxe, record));
    EXPECT_EQ(w.at({4, 70, 4}), BlockId::Stone);
    // This step depends on the one before it: the ice shovel turns the stone made by the fire
    // pickaxe back into cobblestone.
    EXPECT_TRUE(carveCells(w.dim, DimId::Overworld, {4, 70, 4}, items::IceShovel, record));
    EXPECT_EQ(w.at({4, 70, 4}), BlockId::Cobblestone);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].second, BlockId::Stone);

    recorded.clear();
    w.set({6, 70, 4}, BlockId::Dirt);
    w.set({7, 70, 4}, BlockId::Dirt); // three blocks out: outside the ball
    // The centre and the dirt two blocks away are cleared, which makes the two records expected
    // below.
    applyCarvedCell(w.dim, DimId::Overworld, {4, 70, 4}, 1.0, record);
    EXPECT_EQ(w.at({4, 70, 4}), BlockId::Air);
    EXPECT_EQ(w.at({6, 70, 4}), BlockId::Air);
    EXPECT_EQ(w.at({7, 70, 4}), BlockId::Dirt);
    EXPECT_EQ(recorded.size(), 2u);
}
