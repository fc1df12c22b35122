/*
 * Checks what the elemental tools plan for a block, mostly without applying anything: planBlockUse
 * gets a world, a cell and an item and answers with a Transform holding a handled flag, block
 * changes and item drops. The fire pickaxe is measured against the smelting table in Crafting and
 * the ice shovel against a small hand-built pool. The registries and Crafting have to be
 * initialised before a plan is asked for, which gearTestWorld does in part for the tests that use
 * it. The last test runs the pickaxe over the block ids and compares each plan with the smelting
 * table.
 */
#include "world/machines/ElementalGear.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tevak2;

namespace {

// One stone-floored chunk at the origin, with the cells a case needs on top.
std::unique_ptr<World> gearTestWorld()
{
    Crafting::init();
    auto w = std::make_unique<World>();
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            chunk->setBlock(x, 9, z, BlockId::Stone);
    // The chunk gets its floor and its Generated state before the world receives it, so the world
    // never holds it half built. The floor at y 9 leaves y 10 free for the blocks each case
    // places.
    chunk->setState(Chunk::State::Generated);
    w->insertGeneratedChunk(chunk);
    return w;
}

} // namespace

TEST(ElementalGear, ToolTierAndAreaSteps)
{
    ItemRegistry::init();
    EXPECT_TRUE(ElementalGear::isElementalTool(items::FirePickaxe));
    EXPECT_TRUE(ElementalGear::isElementalTool(items::IceShovel));
    EXPECT_FALSE(ElementalGear::isElementalTool(static_cast<uint16_t>(items::FireHeart)));
    EXPECT_FALSE(ElementalGear::isElementalTool(items::KineticPickaxe));
    EXPECT_FALSE(ElementalGear::isElementalTool(ITEM_NONE));

    // Results are odd sizes from 1 to 9. A step moves by two, so 3 becomes 5, and step 0 only
    // repairs a bad size: 4 goes up to 5, -7 up to 1 and 12 down to 9.
    const struct { int size, step, want; } steps[] = {
        {1, 1, 3}, {3, 1, 5}, {9, 1, 9}, {9, -1, 7}, {1, -1, 1}, {3, -1, 1},
        {4, 0, 5}, {-7, 0, 1}, {0, 0, 1}, {2, 0, 3}, {12, 0, 9}, {12, 1, 9}};
    for (const auto& s : steps)
        EXPECT_EQ(ElementalGear::stepAoeSize(s.size, s.step), s.want) << s.size << " step " << s.step;
}

TEST(ElementalGear, FirePickaxeSmeltsInPlaceOrDrops)
{
    auto w = gearTestWorld();
    w->setBlock(1, 10, 1, BlockId::Cobblestone);
    const ElementalGear::Transform stone = ElementalGear::planBlockUse(*w, {1, 10, 1}, items::FirePickaxe);
    ASSERT_TRUE(stone.handled);
    ASSERT_EQ(stone.changes.size(), 1u);
    EXPECT_EQ(stone.changes[0].block, BlockId::Stone);
    EXPECT_EQ(stone.changes[0].pos, glm::ivec3(1, 10, 1));
    EXPECT_TRUE(stone.drops.empty());

    w->setBlock(2, 10, 1, BlockId::IronOre);
    const ItemId ore = static_cast<ItemId>(BlockId::IronOre);
    const ElementalGear::Transform iron = ElementalGear::planBlockUse(*w, {2, 10, 1}, items::FirePickaxe);
    ASSERT_TRUE(iron.handled);
    ASSERT_EQ(iron.changes.size(), 1u);
    EXPECT_EQ(iron.changes[0].block, BlockId::Air);
    ASSERT_EQ(iron.drops.size(), 1u);
    // The expected drop is read from Crafting instead of being written out, so a changed recipe
    // moves both sides together. Fixed amounts are checked in FirePickaxeDropsWhatTheFurnaceMakes.
    EXPECT_EQ(iron.drops[0].id, Crafting::getSmeltResult(ore));
    EXPECT_EQ(iron.drops[0].count, Crafting::getSmeltResultCount(ore));

    // Nothing smelts bedrock, and no other item plans anything.
    w->setBlock(3, 10, 1, BlockId::Bedrock);
    const ElementalGear::Transform none = ElementalGear::planBlockUse(*w, {3, 10, 1}, items::FirePickaxe);
    EXPECT_FALSE(none.handled);
    EXPECT_TRUE(none.changes.empty());
    // This cell was given cobblestone, which the pickaxe could smelt, so the refusal here comes
    // from the item and not from the block.
    EXPECT_FALSE(ElementalGear::planBlockUse(*w, {1, 10, 1}, items::FireHeart).handled);
}

TEST(ElementalGear, IceShovelUnsmeltsAndFreezesTheSurface)
{
    auto w = gearTestWorld();
    // The target is a cell of the stone floor that gearTestWorld laid at y 9.
    const ElementalGear::Transform back = ElementalGear::planBlockUse(*w, {4, 9, 4}, items::IceShovel);
    ASSERT_TRUE(back.handled);
    ASSERT_EQ(back.changes.size(), 1u);
    EXPECT_EQ(back.changes[0].block, BlockId::Cobblestone);

    // A 5 x 5 pool surface with one cell under more water.
    for (int z = 6; z <= 10; ++z)
        for (int x = 6; x <= 10; ++x)
            w->setBlock(x, 10, z, BlockId::Water);
    w->setBlock(7, 11, 7, BlockId::Water);
    const ElementalGear::Transform ice = ElementalGear::planBlockUse(*w, {8, 10, 8}, items::IceShovel);
    ASSERT_TRUE(ice.handled);
    // The pool has 25 cells and (7, 10, 7) has water on top, which leaves 24.
    EXPECT_EQ(ice.changes.size(), 24u);
    for (const ElementalGear::BlockChange& c : ice.changes) {
        EXPECT_EQ(c.block, BlockId::Ice);
        EXPECT_NE(c.pos, glm::ivec3(7, 10, 7));
    }
    // The cell stacked on the pool has only air above it and the pool below.
    const ElementalGear::Transform top = ElementalGear::planBlockUse(*w, {7, 11, 7}, items::IceShovel);
    // The plan stays on the level of the cell used: at y 11 there is one water cell, and the pool
    // at y 10 is not frozen along with it.
    EXPECT_EQ(top.changes.size(), 1u);
}

TEST(ElementalGear, FirePickaxeDropsWhatTheFurnaceMakes)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    const glm::ivec3 at(8, 64, 8);
    // The fire pickaxe drops what the furnace makes of the ore, as many as the furnace makes.
    struct FireDrop {
        BlockId ore;
        ItemId drop;
        int count;
    };
    const FireDrop fireDrops[] = {
        {BlockId::CoalOre, items::Coal, 1},
        {BlockId::DiamondOre, items::Diamond, 1},
        {BlockId::CinnabarOre, ItemRegistry::byName("cinnabar"), 2},
        {BlockId::LapisOre, ItemRegistry::byName("lapis_lazuli"), 3},
    };
    World ores;
    for (const FireDrop& f : fireDrops) {
        SCOPED_TRACE(static_cast<int>(f.ore));
        ores.setBlock(at.x, at.y, at.z, f.ore);
        const ElementalGear::Transform t = ElementalGear::planBlockUse(ores, at, items::FirePickaxe);
        // The size checks stand before the indexing, so a wrong plan fails without reading an
        // empty vector, and EXPECT lets the remaining ores still run.
        EXPECT_TRUE(t.handled && t.drops.size() == 1 && t.changes.size() == 1);
        EXPECT_TRUE(!t.drops.empty() && t.drops[0].id == f.drop && t.drops[0].count == f.count);
        EXPECT_TRUE(!t.changes.empty() && t.changes[0].block == BlockId::Air && t.changes[0].pos == at);
    }
    for (int b = 1; b < kBlockCount; ++b) {
        SCOPED_TRACE(b);
        const ItemId asItem = static_cast<ItemId>(b);
        const ItemId out = Crafting::getSmeltResult(asItem);
        ores.setBlock(at.x, at.y, at.z, static_cast<BlockId>(b));
        // A block that does not read back as it was placed cannot be judged at this cell, so it is
        // passed over.
        if (ores.getBlock(at.x, at.y, at.z) != static_cast<BlockId>(b))
            continue;
        const ElementalGear::Transform t = ElementalGear::planBlockUse(ores, at, items::FirePickaxe);
        if (out == ITEM_NONE) {
            EXPECT_TRUE(!t.handled && t.changes.empty() && t.drops.empty());
            continue;
        }
        // The result replaces the block when it is itself a block, as cobblestone turns to stone.
        // Otherwise the cell becomes air and the result drops, as coal does from its ore. Both
        // conditions are needed, since an id in the block range need not be flagged as a block.
        const bool inPlace = out < kBlockCount && ItemRegistry::get(out).isBlock;
        EXPECT_TRUE(t.handled && t.changes.size() == 1);
        EXPECT_TRUE(!t.changes.empty() && t.changes[0].block == (inPlace ? static_cast<BlockId>(out) : BlockId::Air));
        EXPECT_TRUE(t.drops.size() == (inPlace ? 0u : 1u));
        EXPECT_TRUE(inPlace || (!t.drops.empty() && t.drops[0].id == out &&
                          t.drops[0].count == Crafting::getSmeltResultCount(asItem)));
    }
}
