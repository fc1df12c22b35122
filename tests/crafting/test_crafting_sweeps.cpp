// Rules over the whole recipe table that the crafting suite leaves to unit
// tests: every slab and stairs cut, ingredients wherever they lie, the rows
// written out by hand, and what an armour piece costs.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "selftest/CraftingFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

const std::vector<Recipe>& sweepTable()
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    return Crafting::recipes();
}

// The first recipe making the item: by hand only, or at any station.
const Recipe* firstFor(ItemId out, bool anyStation)
{
    for (const Recipe& r : sweepTable())
        if (r.out.id == out && (anyStation || r.station == Station::Hand))
            return &r;
    return nullptr;
}

// Items that are no block read as air, whose shape is empty.
BlockShape shapeOf(ItemId id) { return BlockRegistry::get(blockOfItem(id)).shape; }

const Recipe* shapeRecipe(BlockShape shape, ItemId base)
{
    for (const Recipe& r : sweepTable())
        if (r.in.size() == 1 && r.in[0].id == base && shapeOf(r.out.id) == shape)
            return &r;
    return nullptr;
}

bool listsOutput(const std::vector<int>& list, ItemId out)
{
    return std::any_of(list.begin(), list.end(),
                       [&](int r) { return sweepTable()[static_cast<size_t>(r)].out.id == out; });
}

} // namespace

// Slabs and stairs are cut at the table from one full block: three make six
// slabs, six make four stairs, and a material that has one shape has both.
// Slab-shaped furniture is made from mixed ingredients, so a slab counts here
// when its one ingredient is a full block.
TEST(RecipeSweeps, EverySlabAndStairsCutFromOneFullBlock)
{
    struct Cut {
        BlockShape shape;
        BlockShape other;
        int in;
        int out;
    };
    static const Cut kCuts[] = {
        {BlockShape::Slab, BlockShape::Stairs, 3, 6},
        {BlockShape::Stairs, BlockShape::Slab, 6, 4},
    };
    int slabs = 0;
    int stairs = 0;
    for (const Recipe& r : sweepTable()) {
        if (r.in.size() != 1 || shapeOf(r.in[0].id) != BlockShape::Cube)
            continue;
        const BlockShape shape = shapeOf(r.out.id);
        for (const Cut& cut : kCuts) {
            if (shape != cut.shape)
                continue;
            (shape == BlockShape::Slab ? slabs : stairs) += 1;
            const std::string name = ItemRegistry::get(r.out.id).name;
            EXPECT_EQ(r.station, Station::Table) << name;
            EXPECT_EQ(r.in[0].count, cut.in) << name;
            EXPECT_EQ(r.out.count, cut.out) << name;
            EXPECT_NE(ItemRegistry::get(r.out.id).icon, static_cast<uint16_t>(Tile::Missing)) << name;
            EXPECT_NE(shapeRecipe(cut.other, r.in[0].id), nullptr) << name;
        }
    }
    for (int b = 0; b < BlockRegistry::count(); ++b) {
        const ItemId id = itemOfBlock(static_cast<BlockId>(b));
        if (shapeOf(id) != BlockShape::Stairs)
            continue;
        const Recipe* r = firstFor(id, true);
        EXPECT_TRUE(r != nullptr && r->in.size() == 1 && shapeOf(r->in[0].id) == BlockShape::Cube)
            << ItemRegistry::get(id).name;
    }
    EXPECT_GT(slabs, 0);
    EXPECT_EQ(slabs, stairs);
}

// An ingredient counts wherever it lies: every hotbar slot, the first and the
// last, and the storage after it; an armour slot is not a place to craft from.
TEST(RecipeSweeps, IngredientsCountInEveryHotbarAndStorageSlot)
{
    sweepTable(); // the registries first: the items below are looked up by name
    const Recipe* planks = firstFor(ItemRegistry::byName("planks"), false);
    ASSERT_NE(planks, nullptr);
    for (const int slot : {0, 7, 8, 9, 35}) {
        Inventory inv;
        inv.slot(slot) = ItemStack(ItemRegistry::byName("oak_log"), 1);
        EXPECT_TRUE(Crafting::canCraft(*planks, inv, false, false)) << slot;
        Crafting::consume(*planks, inv);
        EXPECT_TRUE(inv.slot(slot).empty()) << slot;
        // one ingot short of a helmet, wherever the four lie
        Inventory ingots;
        ingots.slot(slot) = ItemStack(ItemRegistry::byName("iron_ingot"), 4);
        EXPECT_TRUE(listsOutput(Crafting::nearMisses(ingots, true, false, 14), items::IronHelmet)) << slot;
    }
    Inventory armour;
    armour.slot(36) = ItemStack(ItemRegistry::byName("oak_log"), 1);
    EXPECT_FALSE(Crafting::canCraft(*planks, armour, false, false));
}

// The table holds its 613 rows, and every row written out by hand stands at its
// index with its output, count, station and ingredients in order.
TEST(RecipeSweeps, RowsWrittenOutStandAtTheirIndex)
{
    const std::vector<Recipe>& table = sweepTable();
    EXPECT_EQ(table.size(), 613u);
    EXPECT_EQ(craftingfigures::kRecipeRowCount, 233u);
    for (size_t k = 0; k < craftingfigures::kRecipeRowCount; ++k) {
        const craftingfigures::RecipeRow& row = craftingfigures::kRecipeRows[k];
        ASSERT_TRUE(row.index >= 0 && static_cast<size_t>(row.index) < table.size()) << row.out;
        const Recipe& r = table[static_cast<size_t>(row.index)];
        std::vector<Ingredient> in;
        std::istringstream words(row.in);
        std::string name;
        int count = 0;
        while (words >> name >> count)
            in.push_back({ItemRegistry::byName(name), count});
        bool same = r.out.id == ItemRegistry::byName(row.out) && r.out.count == row.count &&
                    r.station == row.station && r.in.size() == in.size();
        for (size_t i = 0; same && i < in.size(); ++i)
            same = r.in[i].id == in[i].id && r.in[i].count == in[i].count && in[i].id != ITEM_NONE;
        EXPECT_TRUE(same) << "row " << row.index << " (" << row.out << ")";
    }
}

// An armour piece made of its material alone takes 5, 8, 7 or 4 of it: helmet,
// chestplate, leggings, boots; every set has all four.
TEST(RecipeSweeps, ArmourPiecesCostTheirMaterialCount)
{
    static constexpr int kPieceCost[4] = {5, 8, 7, 4};
    int pieces[4] = {};
    for (const Recipe& r : sweepTable()) {
        const ItemDef& out = ItemRegistry::get(r.out.id);
        if (out.armorSlot < 1 || out.armorSlot > 4 || r.in.size() != 1 || r.out.count != 1)
            continue;
        if (ItemRegistry::get(r.in[0].id).armorSlot != 0)
            continue; // an upgrade of another piece
        EXPECT_EQ(r.in[0].count, kPieceCost[out.armorSlot - 1]) << out.name;
        ++pieces[out.armorSlot - 1];
    }
    EXPECT_GE(pieces[0], 4);
    EXPECT_EQ(pieces[0], pieces[1]);
    EXPECT_EQ(pieces[1], pieces[2]);
    EXPECT_EQ(pieces[2], pieces[3]);
}
