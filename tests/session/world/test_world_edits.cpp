// The world-edit operations and the broken and placed hooks.

#include "support/Items.h"
#include "entity/EntityManager.h"
#include "server/BlockChanges.h"
#include "server/WorldEdits.h"
#include "server/WorldEvents.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"
#include "world/themed/SchoolDoor.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

using test::stackOf;

// Runs the block hooks and the WorldEdits operations on a small superflat dimension without a
// session. A Rig owns the world, player, inventory, level record and event list, and its callbacks
// hand back or record what a test prepared instead of doing the real work. A test sets the mode,
// seed or client flag, calls a hook directly with a cell, block and state, and then reads the
// world, the level record, the pending chat and the dropped items. The hooks are told what was
// broken or placed, so the cell in the world need not hold that block.
struct Rig {
    std::unique_ptr<Dimension> dim;
    Player player;
    Inventory inventory;
    LevelData level;
    WorldEvents events;
    WorldEdits edits;
    uint32_t seed = 5;
    bool client = false;
    std::vector<std::pair<ItemId, int>> rolled;
    std::vector<glm::ivec3> spilled;
    // Declared last, after the members it is built from. Tests change seed and the level once the
    // Rig exists and expect the hooks to notice, so these must stay references to the members and
    // not become copies.
    BlockHookRefs hooks{edits, player, inventory, level, seed, events};

    Rig()
    {
        ItemRegistry::init();
        dim = std::make_unique<Dimension>(DimId::Overworld, seed, "", false, GenMode::Superflat, SuperflatConfig{});
        // Nine chunks around the origin, so that cells with small negative coordinates, such as
        // (-1, 4, 7) or (-8, 2, 8), exist too. They are inserted by hand and no generator fills
        // them here.
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                dim->world.insertChunk(c);
            }
        // These callbacks capture this, so a Rig must stay where it was built: in a copied or
        // moved one they would still point at the old object.
        edits.currentDimension = [this] { return dim.get(); };
        edits.currentDim = [] { return DimId::Overworld; };
        edits.player = &player;
        edits.inventory = &inventory;
        // Read at call time, so a test can turn the Rig into a client halfway through.
        hooks.authoritative = [this] { return !client; };
        // The block, state and tool are ignored: a test gets exactly the drops it put into rolled,
        // without chance.
        hooks.rollBlockDrops = [this](BlockId, uint8_t, ItemId) { return rolled; };
        hooks.spillBrokenContainer = [this](Dimension&, const glm::ivec3& c, BlockId, uint8_t, bool) {
            spilled.push_back(c);
        };
    }
    World& world() { return dim->world; }
    std::vector<ItemStack> drops()
    {
        // Spawned entities wait in a queue until they are flushed; without this a fresh drop would
        // not be in the list yet.
        dim->entities->flushPending();
        std::vector<ItemStack> out;
        for (const Entity& e : dim->entities->entities())
            if (e.type == EntityType::DroppedItem)
                out.push_back(e.item);
        return out;
    }
    bool chatHas(const std::string& text) const
    {
        // Nothing in the Rig empties the pending events, so this finds a message from any earlier
        // step of the same Rig. A part of the text is enough for a match.
        for (const WorldEvent& e : events.pending)
            if (e.kind == WorldEventKind::Chat && e.text.find(text) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST(EditOperations, SchoolDoorOpensAsAPairOrNotAtAll)
{
    struct Case {
        const char* what;
        uint8_t lower, upper;
        int hitY;
        bool opens;
    };
    // The low two bits of a state are the door's facing and kUpper marks the upper half. A pair is
    // valid when one half is lower, the other upper and both facings agree; the last two cases
    // each break one of these rules.
    const Case cases[] = {
        {"from the lower half", 1, 1 | SchoolDoor::kUpper, 10, true},
        {"from the upper half", 2, 2 | SchoolDoor::kUpper, 11, true},
        {"halves facing apart", 1, 2 | SchoolDoor::kUpper, 10, false},
        {"two lower halves", 1, 1, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.world().setBlockWithState(3, 10, 3, BlockId::ZodazedSchoolDoor, c.lower);
        rig.world().setBlockWithState(3, 11, 3, BlockId::ZodazedSchoolDoor, c.upper);
        std::vector<uint8_t> written;
        // The callback only records, yet the states in the world are expected to change, so
        // setOpen writes the cells itself and reports each half once. For a refused pair it must
        // do neither, or half a door would stand open.
        const bool opened = SchoolDoor::setOpen(rig.world(), {3, c.hitY, 3}, true,
                                                [&](const glm::ivec3&, BlockId, uint8_t s) { written.push_back(s); });
        EXPECT_EQ(opened, c.opens);
        const uint8_t lower = rig.world().getBlockState(3, 10, 3), upper = rig.world().getBlockState(3, 11, 3);
        if (c.opens) {
            // With facing 2, the halves 2 and 2 | kUpper become 2 | kOpen and 2 | kOpen | kUpper.
            // The lower half's facing serves for both, since the two agree in a pair that opens.
            EXPECT_EQ(lower, (c.lower & 3) | SchoolDoor::kOpen);
            EXPECT_EQ(upper, (c.lower & 3) | SchoolDoor::kOpen | SchoolDoor::kUpper);
            EXPECT_EQ(written.size(), 2u);
            // Closing takes the open bit away again and leaves the bare facing.
            EXPECT_TRUE(rig.edits.setSchoolDoorOpen({3, 10, 3}, false));
            EXPECT_EQ(rig.world().getBlockState(3, 10, 3), c.lower & 3);
        } else {
            EXPECT_EQ(lower, c.lower);
            EXPECT_EQ(upper, c.upper);
            EXPECT_TRUE(written.empty());
        }
    }
    Rig rig;
    EXPECT_FALSE(rig.edits.setSchoolDoorOpen({3, 10, 3}, true)); // air
}

TEST(EditOperations, GateCellsDropsAndHeldItems)
{
    Rig rig;
    rig.world().setBlock(2, 5, 2, BlockId::Stone);
    rig.edits.clearGateCell({2, 5, 2});
    rig.edits.clearGateCell({2, 6, 2}); // already air: nothing
    EXPECT_EQ(rig.world().getBlock(2, 5, 2), BlockId::Air);

    rig.edits.dropItemAtBlock({-1, 4, 7}, items::Apple);
    ASSERT_EQ(rig.drops().size(), 1u);
    // The entity is in the list only because drops() flushed the queue one line earlier.
    const Entity& drop = rig.dim->entities->entities()[0];
    // The item appears over the middle of the block: x is -1 + 0.5 = -0.5 and y is 4 + 1.1 = 5.1.
    EXPECT_FLOAT_EQ(drop.pos.x, -0.5f);
    EXPECT_FLOAT_EQ(drop.pos.y, 5.1f);

    struct Case {
        GameMode mode;
        int count;
        ItemStack after;
    };
    // Survival and Adventure use up one item, Creative none. Taking the last one must leave a
    // stack equal to a default ItemStack, not an apple with count zero.
    const Case cases[] = {
        {GameMode::Survival, 5, stackOf(items::Apple, 4)},
        {GameMode::Survival, 1, ItemStack{}},
        {GameMode::Creative, 1, stackOf(items::Apple, 1)},
        {GameMode::Adventure, 2, stackOf(items::Apple, 1)},
    };
    for (const Case& c : cases) {
        Inventory inv;
        inv.slot(inv.selectedHotbar()) = stackOf(items::Apple, c.count);
        consumeHeldItem(c.mode, inv);
        EXPECT_TRUE(inv.slot(inv.selectedHotbar()) == c.after);
    }
}

TEST(BlockChanges, BrokenBlocksDropSpillAndClearWhatTheyHeld)
{
    struct Case {
        const char* what;
        GameMode mode;
        bool client;
        size_t drops; // rolled drops plus the grave's stacks
    };
    const Case cases[] = {
        {"survival", GameMode::Survival, false, 3},
        {"creative: no rolled drops", GameMode::Creative, false, 2},
        {"client: the host rolls, the grave still spills", GameMode::Survival, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.player.mode = c.mode;
        rig.client = c.client;
        rig.rolled = {{items::Apple, 2}};
        // The empty stack in the middle makes no drop, so the grave gives two. With the one rolled
        // stack that is 3 in survival, and 2 where the roll is skipped.
        rig.dim->graves.set({1, 5, 1}, {stackOf(items::Diamond, 4), ItemStack{}, stackOf(items::Bread, 1)});
        onBlockBroken(rig.hooks, {1, 5, 1}, BlockId::Gravestone, 0);
        EXPECT_EQ(rig.drops().size(), c.drops);
        EXPECT_EQ(rig.dim->graves.get({1, 5, 1}), nullptr);
        // The container spill is called in every case, creative and client included; what it does
        // there is left to the callback.
        EXPECT_EQ(rig.spilled.size(), 1u);
    }
}

TEST(BlockChanges, OtherHalvesRespawnPointsAndSpecialBlocks)
{
    // Foot at (2,5,2) facing 0: the head lies at +z.
    for (const bool breakHead : {false, true}) {
        Rig rig;
        rig.world().setBlockWithState(2, 5, 2, BlockId::Bed, 0);
        // Bit 8 marks the head half; the facing in the low bits is 0 for both halves.
        rig.world().setBlockWithState(2, 5, 3, BlockId::Bed, 8);
        rig.level.campfireSpawnValid = true;
        // The respawn point is the foot's cell in both runs, so breaking the head has to find the
        // foot before it can clear the point.
        rig.level.campfireSpawnX = 2;
        rig.level.campfireSpawnY = 5;
        rig.level.campfireSpawnZ = 2;
        const glm::ivec3 broken = breakHead ? glm::ivec3(2, 5, 3) : glm::ivec3(2, 5, 2);
        // The broken cell is already air when the hook runs. What is tested is that the hook
        // removes the other half.
        rig.world().setBlock(broken.x, broken.y, broken.z, BlockId::Air);
        onBlockBroken(rig.hooks, broken, BlockId::Bed, breakHead ? 8 : 0);
        EXPECT_EQ(rig.world().getBlock(2, 5, 2), BlockId::Air);
        EXPECT_EQ(rig.world().getBlock(2, 5, 3), BlockId::Air);
        EXPECT_FALSE(rig.level.campfireSpawnValid);
        EXPECT_TRUE(rig.chatHas("[SPAWN] Bed spawn cleared."));
    }
    {
        // A respawn point in another dimension stays; another campfire clears nothing.
        Rig rig;
        // The point lies in dimension 1 while the Rig is in the overworld, so a campfire broken
        // here must not clear it.
        rig.level.campfireSpawnValid = true;
        rig.level.campfireSpawnDim = 1;
        onBlockBroken(rig.hooks, {0, 0, 0}, BlockId::Campfire, 0);
        rig.level.campfireSpawnDim = 0;
        // Now the dimension fits but x does not: breaking (0, 0, 0) misses the point at x 9, and
        // breaking (9, 0, 0) hits it. The check between them covers both misses.
        rig.level.campfireSpawnX = 9;
        onBlockBroken(rig.hooks, {0, 0, 0}, BlockId::CampfireLit, 0);
        EXPECT_TRUE(rig.level.campfireSpawnValid);
        onBlockBroken(rig.hooks, {9, 0, 0}, BlockId::CampfireLit, 0);
        EXPECT_FALSE(rig.level.campfireSpawnValid);
        EXPECT_TRUE(rig.chatHas("[SPAWN] Campfire spawn cleared."));
    }
    {
        Rig rig;
        // The door block above carries a lower half's state, without kUpper, and still has to go
        // when the cell below it breaks.
        rig.world().setBlockWithState(4, 7, 4, BlockId::ZodazedSchoolDoor, 1);
        onBlockBroken(rig.hooks, {4, 6, 4}, BlockId::ZodazedSchoolDoor, 1);
        EXPECT_EQ(rig.world().getBlock(4, 7, 4), BlockId::Air);
        onBlockBroken(rig.hooks, {6, 6, 6}, BlockId::Secondcloud, 0);
        rig.dim->entities->flushPending();
        ASSERT_EQ(rig.dim->entities->entities().size(), 1u);
        EXPECT_EQ(rig.dim->entities->entities()[0].type, EntityType::Secondman);
        EXPECT_TRUE(rig.dim->entities->entities()[0].angry);
    }
    for (const GameMode mode : {GameMode::Survival, GameMode::Creative}) {
        Rig rig;
        rig.player.mode = mode;
        // One broken block of dirt is enough to shatter the spade in survival, which also costs
        // health; in creative neither happens.
        rig.inventory.slot(rig.inventory.selectedHotbar()) = stackOf(items::JadeSpade, 1);
        const float health = rig.player.health;
        onBlockBroken(rig.hooks, {0, 1, 0}, BlockId::Dirt, 0);
        const bool shattered = mode == GameMode::Survival;
        EXPECT_EQ(rig.inventory.slot(rig.inventory.selectedHotbar()).empty(), shattered);
        EXPECT_EQ(rig.player.health < health, shattered);
    }
}

TEST(BlockChanges, PlacedMachinesGetTheirContainer)
{
    Rig rig;
    int vacuumed = 0;
    // Returns 7 on the first call and 14 on the second, so the 7 in the chat shows that the hook
    // reports this result, while vacuumed counts the calls.
    rig.hooks.vacuumAround = [&](Dimension&, const glm::ivec3&) { return ++vacuumed * 7; };
    onBlockPlaced(rig.hooks, {3, 3, 3}, BlockId::CreativeBatteryBlock, 0);
    EXPECT_NE(rig.dim->containers.get({3, 3, 3}), nullptr);
    onBlockPlaced(rig.hooks, {4, 3, 3}, BlockId::Stone, 0);
    EXPECT_EQ(rig.dim->containers.get({4, 3, 3}), nullptr);
    onBlockPlaced(rig.hooks, {5, 3, 3}, BlockId::SuperSuckyMachine, 0);
    EXPECT_TRUE(rig.chatHas("[SUPER SUCKY] Vacuumed 7 blocks and consumed itself."));
    rig.client = true;
    onBlockPlaced(rig.hooks, {6, 3, 3}, BlockId::SuperSuckyMachine, 0);
    EXPECT_EQ(vacuumed, 1); // the host vacuums for a client
}

TEST(BlockChanges, TutorialBridgeCountsOnlyItsCellsBlocksAndStage)
{
    struct Case {
        const char* what;
        uint32_t seed;
        uint8_t stage;
        BlockId block;
        glm::ivec3 cell;
        bool counts;
    };
    // Cells from x -2 to 2 and z 15 to 17 at height 66 count here and in the loop below. Each
    // failing case differs from the first one in a single value: block, x, height, stage or seed.
    const Case cases[] = {
        {"planks on the gap", TutorialWorld::kSeed, 4, BlockId::Planks, {0, 66, 16}, true},
        {"cobblestone, legacy seed", TutorialWorld::kLegacySeed, 4, BlockId::Cobblestone, {-2, 66, 15}, true},
        {"stone", TutorialWorld::kSeed, 4, BlockId::Stone, {0, 66, 16}, false},
        {"beside the gap", TutorialWorld::kSeed, 4, BlockId::Planks, {3, 66, 16}, false},
        {"one higher", TutorialWorld::kSeed, 4, BlockId::Planks, {0, 67, 16}, false},
        {"earlier stage", TutorialWorld::kSeed, 3, BlockId::Planks, {0, 66, 16}, false},
        {"ordinary world", 5, 4, BlockId::Planks, {0, 66, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.seed = c.seed;
        rig.level.tutorialStage = c.stage;
        onBlockPlaced(rig.hooks, c.cell, c.block, 0);
        EXPECT_EQ(rig.level.tutorialBridgeBlocks, c.counts ? 1 : 0);
        EXPECT_EQ(rig.chatHas("[TUTORIAL] Bridge repaired: 1 / 4 blocks"), c.counts);
    }
    Rig rig;
    rig.seed = TutorialWorld::kSeed;
    rig.level.tutorialStage = 4;
    // x runs -2, -1, 0, 1, 2 and then -2 again: six placements on five cells, two more than the
    // counter may show.
    for (int i = 0; i < 6; ++i)
        onBlockPlaced(rig.hooks, {i % 5 - 2, 66, 17}, BlockId::Planks, 0);
    EXPECT_EQ(rig.level.tutorialBridgeBlocks, 4); // never past four
    EXPECT_TRUE(rig.chatHas("[TUTORIAL] Bridge repaired: 4 / 4 blocks"));
}

TEST(BlockChanges, WiresWithinEightCellsOfABrokenBlockAreRefreshed)
{
    Rig rig;
    const glm::ivec3 cell{0, 10, 0};
    rig.world().setBlock(3, 10, 0, BlockId::Wire);
    rig.world().setBlock(0, 10, 9, BlockId::Wire);
    // This wire is exactly 8 away on each axis, a corner of the range. It counts although its
    // straight distance is almost 14, so the range is a cube and not a sphere; the wire at z 9 is
    // one cell outside.
    rig.world().setBlock(-8, 2, 8, BlockId::Wire);
    std::vector<glm::ivec3> refreshed;
    rig.hooks.refreshWires = [&](Dimension&, const glm::ivec3& c) { refreshed.push_back(c); };
    onBlockBroken(rig.hooks, cell, BlockId::Stone, 0);
    const auto has = [&](glm::ivec3 c) { return std::find(refreshed.begin(), refreshed.end(), c) != refreshed.end(); };
    // The broken cell itself comes first, before the wires around it.
    EXPECT_EQ(refreshed.front(), cell);
    EXPECT_TRUE(has({3, 10, 0}));
    EXPECT_TRUE(has({-8, 2, 8}));
    EXPECT_FALSE(has({0, 10, 9}));
    refreshed.clear();
    onBlockPlaced(rig.hooks, cell, BlockId::Stone, 0);
    EXPECT_EQ(refreshed, std::vector<glm::ivec3>{cell}); // placing refreshes the cell only
}
