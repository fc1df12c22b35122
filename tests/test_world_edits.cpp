// The world-edit operations and the broken and placed hooks.

#include "entity/EntityManager.h"
#include "main/BlockHooks.h"
#include "main/WorldEdits.h"
#include "player/Player.h"
#include "ui/Chat.h"
#include "ui/Inventory.h"
#include "world/Chunk.h"
#include "world/Dimension.h"
#include "world/LevelData.h"
#include "world/SchoolDoor.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Only id and count are set; whatever else an ItemStack holds keeps its default, which matters
// where the result is compared with == as a whole.
ItemStack stackOf(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

// A small world with the edits and hooks wired to it. Members are initialised in declaration
// order, so hooks stands after the objects it binds by reference. The callbacks capture this, so a
// Rig has to stay where it was built.
struct Rig {
    std::unique_ptr<Dimension> dim;
    Player player;
    Inventory inventory;
    LevelData level;
    Chat chat;
    WorldEdits edits;
    uint32_t seed = 5;
    bool client = false;
    std::vector<std::pair<ItemId, int>> rolled;
    std::vector<glm::ivec3> spilled;
    BlockHookRefs hooks{edits, player, inventory, level, seed};

    Rig()
    {
        ItemRegistry::init();
        dim = std::make_unique<Dimension>(DimId::Overworld, seed, "", false, GenMode::Superflat, SuperflatConfig{});
        // Nine chunks around the origin are inserted by hand and marked Generated, so negative
        // coordinates such as x = -1 have a chunk too.
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                c->setState(Chunk::State::Generated);
                dim->world.insertChunk(c);
            }
        edits.activeDimension = [this] { return dim.get(); };
        edits.currentDim = [] { return DimId::Overworld; };
        edits.player = &player;
        edits.inventory = &inventory;
        hooks.chat = &chat;
        // Read at each call, so a test can flip client after construction.
        hooks.authoritative = [this] { return !client; };
        // Returns whatever the test put in rolled, for every block, which keeps chance out of the
        // drops.
        hooks.rollBlockDrops = [this](BlockId, uint8_t, ItemId) { return rolled; };
        hooks.spillBrokenContainer = [this](Dimension&, const glm::ivec3& c, BlockId, uint8_t, bool) {
            spilled.push_back(c);
        };
    }
    World& world() { return dim->world; }
    // Flushes pending entities before reading the list, then copies out the stacks, leaving the
    // entities in the world.
    std::vector<ItemStack> drops()
    {
        dim->entities->flushPending();
        std::vector<ItemStack> out;
        for (const Entity& e : dim->entities->entities())
            if (e.type == EntityType::DroppedItem)
                out.push_back(e.item);
        return out;
    }
    // True when text occurs anywhere within one transcript line; the match is case-sensitive and
    // does not span lines.
    bool chatHas(const std::string& text) const
    {
        for (const std::string& line : chat.transcript())
            if (line.find(text) != std::string::npos)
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
    // The low two bits must agree between the halves and exactly one half must carry kUpper. The
    // third case breaks the first rule (1 against 2), the fourth the second.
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
        const bool opened = SchoolDoor::setOpen(rig.world(), {3, c.hitY, 3}, true,
                                                [&](const glm::ivec3&, BlockId, uint8_t s) { written.push_back(s); });
        EXPECT_EQ(opened, c.opens);
        const uint8_t lower = rig.world().getBlockState(3, 10, 3), upper = rig.world().getBlockState(3, 11, 3);
        // Both halves keep the low bits and gain kOpen: lower state 2 becomes 2 | kOpen, even when
        // the upper half was hit. The callback runs once per half.
        if (c.opens) {
            EXPECT_EQ(lower, (c.lower & 3) | SchoolDoor::kOpen);
            EXPECT_EQ(upper, (c.lower & 3) | SchoolDoor::kOpen | SchoolDoor::kUpper);
            EXPECT_EQ(written.size(), 2u);
            // Closing through WorldEdits clears kOpen again, leaving just the low bits.
            EXPECT_TRUE(rig.edits.setSchoolDoorOpen({3, 10, 3}, false));
            EXPECT_EQ(rig.world().getBlockState(3, 10, 3), c.lower & 3);
        } else {
            // A refused door must stay untouched, with no write reported for either half.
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
    // Index 0 relies on drops() having flushed the new entity into the list just above.
    const Entity& drop = rig.dim->entities->entities()[0];
    // The drop is centred across the block and starts 1.1 above its base: -1 + 0.5 = -0.5 and 4 +
    // 1.1 = 5.1.
    EXPECT_FLOAT_EQ(drop.pos.x, -0.5f);
    EXPECT_FLOAT_EQ(drop.pos.y, 5.1f);

    struct Case {
        GameMode mode;
        int count;
        ItemStack after;
    };
    // Using up the last item must leave a default stack, not apples with count 0. Creative keeps
    // its single apple, while Adventure pays like Survival, 2 to 1.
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
