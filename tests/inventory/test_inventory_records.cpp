// The inventory and crafting rules written out whole: what every recipe takes
// and where it is made, what every machine makes of every item and burns,
// every item's tip card, every stack move between the held stack and a slot,
// every click kind on every slot kind of each open screen, and what each
// open screen draws at two window sizes. Each is held against its kept record.

#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "inventory/InvOps.h"
#include "inventory/Inventory.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "settings/Settings.h"
#include "ui/InventoryScreen.h"
#include "support/TempHome.h"
#include "input/Input.h"
#include "ui/ItemTips.h"
#include "ui/CraftingViewerScreen.h"
#include "ui/QuickHotbarSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace tevak2;

namespace inventory_records {

using uitest::Shape;

namespace {

// Runs the rules and screens over fixed inputs, turns each result into lines of text and gives
// each test's text to expectMatchesRecord under its own record name. The screen tests share one
// path: a Scene opens one kind of screen, a ScreenRig stocks an inventory and runs that scene, and
// the test then lays out, clicks, feeds input or draws. Drawing goes through CaptureHud, whose
// shapes are written as rows. The registries and recipes must be filled before an item is looked
// up by name. Loop order and number formats are part of each record, so changing either changes
// the text.
ItemId id(const char* name)
{
    return ItemRegistry::byName(name);
}

// Each test reaches this before it looks up an item, either directly or through the ScreenRig
// constructor. Crafting is set up last, after both registries.
void initTables()
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
}

// Each argument is passed as a double, so a format may use only floating-point conversions such as
// %.2f. Arguments the format doesn't use are ignored, and the result is cut at 127 characters.
std::string fmt(const char* f, double a, double b = 0, double c = 0, double d = 0)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b, c, d);
    return buf;
}

// Sixty-four stone reads "stonex64". Only item and count are written, so other data carried by a
// stack doesn't show in a record.
std::string stackText(const ItemStack& s)
{
    if (s.empty())
        return "-";
    return std::string(ItemRegistry::get(s.id).name) + "x" + std::to_string(s.count);
}

// Two decimals per channel: a shift too small to change the rounded value leaves the record as it
// was.
std::string colourText(const glm::vec4& c)
{
    return fmt("%.2f,%.2f,%.2f,%.2f", c.r, c.g, c.b, c.a);
}

// One row per shape: its pipeline, colour, box, vertex count and a sum over
// its vertices, so a moved corner shows even inside the same box.
std::string shapesText(const std::vector<Shape>& shapes)
{
    std::string out;
    for (const Shape& s : shapes) {
        // Vertices lie flat as x, y pairs, so even indexes are x and odd ones y. The unequal
        // weights make an exchange of x and y visible: the point 10,20 adds 13 + 14 = 27, while
        // 20,10 adds 26 + 7 = 33. Texture coordinates get larger weights and go into the same sum.
        // Listing the same vertices in another order doesn't change it beyond rounding.
        double sum = 0;
        for (size_t i = 0; i < s.verts.size(); ++i)
            sum += s.verts[i] * (i % 2 ? 0.7 : 1.3);
        for (size_t i = 0; i < s.uvs.size(); ++i)
            sum += s.uvs[i] * (i % 2 ? 11.0 : 17.0);
        // The first four characters of the pipeline name are dropped; a name shorter than that
        // makes substr throw. The vertex count is half the number of stored floats.
        out += s.pipeline.substr(4) + " " + colourText(s.colour) + fmt(" %.1f,%.1f %.1fx%.1f", s.x0, s.y0, s.w(), s.h()) +
               " n" + std::to_string(s.verts.size() / 2) + fmt(" s%.1f\n", sum);
    }
    return out;
}

// Each ingredient brings its own leading space, so a recipe without ingredients adds nothing after
// the arrow.
std::string ingredientsText(const Recipe& r)
{
    std::string out;
    for (const Ingredient& in : r.in)
        out += " " + std::string(ItemRegistry::get(in.id).name) + "x" + std::to_string(in.count);
    return out;
}

} // namespace

// Every recipe with where it is made and its category, and what the checks
// make of an inventory holding exactly its ingredients, one item short, and
// twice over.
TEST(InventoryRecords, EveryRecipeAgainstExactShortAndDoubledStock)
{
    initTables();
    const std::vector<Recipe>& all = Crafting::recipes();
    // Stops the test if the recipe table is empty or nearly so, before a record is built from it.
    ASSERT_GT(all.size(), 100u);
    std::string text;
    for (size_t i = 0; i < all.size(); ++i) {
        const Recipe& r = all[i];
        // The row starts with the recipe's index, and the lists at the end of the record refer to
        // recipes by the same index. Adding a recipe in the middle therefore renumbers the rows
        // after it. Station and category are written as the numbers of their enum values.
        text += std::to_string(i) + " " + stackText(r.out) + " st" + std::to_string(static_cast<int>(r.station)) +
                " cat" + std::to_string(static_cast<int>(Crafting::category(r))) +
                (Crafting::isDimensionPath(r) ? " path" : "") + " <-" + ingredientsText(r);
        Inventory exact;
        for (const Ingredient& in : r.in)
            exact.addToStorage(in.id, in.count);
        // Tries the same stock with neither station, the table alone, the forge alone and both.
        // Each result is a letter and a number, so "n0 y1 n0 y1" would be a recipe that needs the
        // table.
        for (const auto& [table, forge] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}})
            text += std::string(" ") + (Crafting::canCraft(r, exact, table, forge) ? "y" : "n") +
                    std::to_string(Crafting::maxCrafts(r, exact, table, forge));
        EXPECT_TRUE(Crafting::hasIngredients(r, exact)) << i;
        Inventory doubled;
        for (const Ingredient& in : r.in)
            doubled.addToStorage(in.id, in.count * 2);
        text += " x2:" + std::to_string(Crafting::maxCrafts(r, doubled, true, true));
        if (!r.in.empty()) {
            // Only the last ingredient is reduced, by one. A recipe of 2 and 3 gets 2 and 2, and a
            // last ingredient of count 1 is added with an amount of 0. Recipes without ingredients
            // are skipped, having nothing to be short of.
            Inventory shortOne;
            for (size_t k = 0; k < r.in.size(); ++k)
                shortOne.addToStorage(r.in[k].id, r.in[k].count - (k + 1 == r.in.size() ? 1 : 0));
            EXPECT_FALSE(Crafting::hasIngredients(r, shortOne)) << i << " one short of its last ingredient";
            EXPECT_EQ(Crafting::maxCrafts(r, shortOne, true, true), 0) << i;
        }
        // One craft is taken out of the doubled stock. For ingredients of 2 and 3 the stock is 4
        // and 6, and what remains adds up to 5. A wrong amount taken changes this number.
        Crafting::consume(r, doubled);
        int left = 0;
        for (const Ingredient& in : r.in)
            left += doubled.count(in.id);
        text += " left" + std::to_string(left);
        const std::string name = ItemRegistry::get(r.out.id).name;
        // The first three letters of the product's registry name serve as a search that could find
        // the recipe. The nonsense word adds a "!" if it matches, so a search that accepts
        // anything stands out.
        text += Crafting::recipeMatchesSearch(r, name.substr(0, 3)) ? " q+" : " q-";
        text += Crafting::recipeMatchesSearch(r, "zzqx") ? "!" : "";
        text += "\n";
    }
    // What a few stocked inventories can make, in the order the lists give.
    Inventory starter;
    // Nine of each of six common materials, the same stock for all three station choices below.
    // The order of the returned indexes is kept, so a change in ranking shows as well as a change
    // in membership.
    for (const char* n : {"oak_log", "cobblestone", "iron_ingot", "stick", "coal", "diamond"})
        starter.addToStorage(id(n), 9);
    for (const auto& [table, forge] : {std::pair{false, false}, {true, false}, {true, true}}) {
        text += std::string("available t") + (table ? "1" : "0") + (forge ? "1" : "0") + ":";
        for (int r : Crafting::available(starter, table, forge))
            text += " " + std::to_string(r);
        text += "\nnear t" + std::string(table ? "1" : "0") + ":";
        for (int r : Crafting::nearMisses(starter, table, forge, 12))
            text += " " + std::to_string(r);
        text += "\n";
    }
    text += "paths:";
    for (int r : Crafting::dimensionPaths())
        text += " " + std::to_string(r);
    text += "\n";
    testsupport::expectMatchesRecord("crafting_recipe_rules", text);
}

// Every item's fuel, smelting, distilling and machine products over every
// machine mode (and one past the last), its stack limits and tetromino shape.
TEST(InventoryRecords, EveryItemThroughEveryMachine)
{
    initTables();
    std::string text;
    // Each mode's header line holds its cook target and whether it is powered, followed by its own
    // recipe list. The item rows further down ask for the same products one item at a time, so the
    // record holds both views of the machine table.
    for (int m = 0; m <= 8; ++m) {
        const MachineMode mode = static_cast<MachineMode>(m);
        text += "mode " + std::to_string(m) + " cook " + std::to_string(Crafting::machineCookTarget(mode)) +
                (machineIsElenPowered(mode) ? " elen" : "") + ":";
        for (const MachineRecipe& r : Crafting::machineRecipes(mode))
            text += std::string(" ") + ItemRegistry::get(r.input).name + ">" + ItemRegistry::get(r.output).name + "x" +
                    std::to_string(r.count);
        text += "\n";
    }
    for (int i = 0; i < ItemRegistry::count(); ++i) {
        const ItemId item = static_cast<ItemId>(i);
        std::string row = std::string(ItemRegistry::get(item).name) + ":";
        // The three limits are asked for separately and written side by side, so a limit that
        // changes in one function and not in the others is visible in the row.
        row += " max" + std::to_string(InvOps::maxStackOf(item)) + "/" + std::to_string(Inventory::maxStackFor(item)) +
               "/" + std::to_string(Inventory::storageMaxStackFor(item));
        // The parts from here on are written only where they apply. An item that burns nowhere and
        // makes nothing has just its name and limits, and gaining a use adds text to its row.
        if (Crafting::isFuel(item))
            row += " fuel" + std::to_string(Crafting::getBurnTime(item));
        if (Crafting::getSmeltResult(item) != ITEM_NONE)
            row += std::string(" smelt>") + ItemRegistry::get(Crafting::getSmeltResult(item)).name + "x" +
                   std::to_string(Crafting::getSmeltResultCount(item));
        if (Crafting::getReverseSmeltInput(item) != ITEM_NONE)
            row += std::string(" from<") + ItemRegistry::get(Crafting::getReverseSmeltInput(item)).name;
        if (Crafting::getDistillResult(item) != ITEM_NONE)
            row += std::string(" distil>") + ItemRegistry::get(Crafting::getDistillResult(item)).name + "x" +
                   std::to_string(Crafting::getDistillResultCount(item));
        // Products and fuel capacity are tested independently within a mode, so an item can show
        // as an input, as a fuel, or as both for the same machine number.
        for (int m = 0; m <= 8; ++m) {
            const MachineMode mode = static_cast<MachineMode>(m);
            const ItemId out = Crafting::getMachineResult(mode, item);
            if (out != ITEM_NONE)
                row += " m" + std::to_string(m) + ">" + ItemRegistry::get(out).name + "x" +
                       std::to_string(Crafting::getMachineResultCount(mode, item));
            const float cap = Crafting::fuelCapacity(item, mode);
            if (cap != 0.0f)
                row += " f" + std::to_string(m) + fmt("=%.3f", cap);
        }
        if (softbodyItemShape(item) != 0)
            row += " shape" + std::to_string(softbodyItemShape(item));
        if (Inventory::isCompassItem(item))
            row += " compass";
        text += row + "\n";
    }
    // The cast to an 8-bit number turns -1 into 255. Together with 0 and 8 this covers the values
    // just outside the shapes 1 to 7, which come back as the ball.
    for (int shape = -1; shape <= 8; ++shape)
        text += "shape item " + std::to_string(shape) + " " +
                ItemRegistry::get(softbodyItemForShape(static_cast<uint8_t>(shape))).name + "\n";
    testsupport::expectMatchesRecord("crafting_item_rules", text);
}

// Every item's tip card: its type line, rows and notes with their colours,
// under the furnace and a powered machine's wording.
TEST(InventoryRecords, EveryItemsTipCard)
{
    initTables();
    std::string text;
    for (int i = 1; i < ItemRegistry::count(); ++i) {
        const ItemId item = static_cast<ItemId>(i);
        // The Combustion card is written only when it has a different number of rows from the
        // Furnace card. The comparison is by row count, not by the text of the rows, which keeps
        // the record from listing most items twice over when the machine adds nothing.
        for (const MachineMode mode : {MachineMode::Furnace, MachineMode::Combustion}) {
            const TipCard card = itemTipCard(ItemStack(item, 3), mode);
            if (mode != MachineMode::Furnace && card.rows.size() == itemTipCard(ItemStack(item, 3), MachineMode::Furnace).rows.size())
                continue;
            text += std::to_string(i) + " " + card.title + " | " + card.subtitle + " | " + itemTypeLine(ItemRegistry::get(item)) + " | " +
                    colourText(card.accent) + "\n";
            // Rows and notes share the TipRow type. Rows are written as label and value, notes as
            // the label alone behind a "!", so a line that moves from one list to the other
            // changes the record.
            for (const TipRow& r : card.rows)
                text += "  " + r.label + " = " + r.value + " " + colourText(r.color) + "\n";
            for (const TipRow& r : card.notes)
                text += "  ! " + r.label + " " + colourText(r.color) + "\n";
        }
    }
    // Neighbouring values such as 74 and 75, 134 and 135, or 169 and 170 show whether wording or
    // colour changes between them. The ends of the 8-bit range, 0 and 255, are included.
    for (const int v : {0, 1, 60, 74, 75, 100, 134, 135, 154, 169, 170, 188, 255}) {
        const TipRow r = traitRow("Speed", static_cast<uint8_t>(v));
        text += "trait " + std::to_string(v) + " " + r.label + " = " + r.value + " " + colourText(r.color) + "\n";
    }
    // Covers whole numbers, fractions of differing length, a negative, and 0.004, which is close
    // enough to zero for rounding to matter.
    for (const float x : {0.0f, 1.0f, 40.0f, 1.875f, 0.6f, -2.5f, 0.004f, 12.345f, 1000.0f})
        text += "number " + compactNumber(x) + "\n";
    // Where a card is drawn: near the pointer, and kept inside at each edge.
    const TipCard sword = itemTipCard(ItemStack(id("diamond_sword"), 1), MachineMode::Furnace);
    // In a 1280 by 720 window these anchors are well inside, 10 from the right edge, 10 from the
    // bottom, 5 from both at the corner, and beyond the top left.
    for (const glm::vec2 anchor : {glm::vec2(200, 200), glm::vec2(1270, 200), glm::vec2(200, 710), glm::vec2(1275, 715),
                                   glm::vec2(-20, -20)}) {
        uitest::CaptureHud cap;
        drawTipCard(cap.hud, anchor, {1280, 720}, sword);
        text += fmt("card at %.0f,%.0f\n", anchor.x, anchor.y) + shapesText(cap.take());
    }
    // On screens too narrow for the card's usual width.
    for (const float width : {300.0f, 345.0f, 346.0f, 347.0f, 400.0f}) {
        uitest::CaptureHud cap;
        drawTipCard(cap.hud, {width / 2, 100}, {width, 720}, sword);
        text += fmt("card on %.0f\n", width) + shapesText(cap.take());
    }
    testsupport::expectMatchesRecord("item_tip_cards", text);
}

// Every move between a slot and the held stack over pairs of stacks: empty,
// part and full stacks of one item, another item, and an unstackable one.
TEST(InventoryRecords, EverySlotMoveOverEveryPairOfStacks)
{
    initTables();
    const ItemId stone = id("stone"), dirt = id("dirt"), sword = id("diamond_sword");
    // The limit is read from the code rather than written as a number, so full - 1 stays one short
    // of a full stack if the limit changes.
    const int full = InvOps::maxStackOf(stone);
    const std::vector<ItemStack> stacks = {
        {}, {stone, 1}, {stone, 7}, {stone, full - 1}, {stone, full}, {dirt, 5}, {sword, 1},
    };
    std::string text = "limits stone " + std::to_string(full) + " sword " + std::to_string(InvOps::maxStackOf(sword)) +
                       " none " + std::to_string(InvOps::maxStackOf(ITEM_NONE)) + "\n";
    for (const ItemStack& slot0 : stacks)
        for (const ItemStack& held0 : stacks) {
            text += stackText(slot0) + " / " + stackText(held0) + ":";
            // Works on copies, so each of the three operations starts from the same pair. Halving
            // is tried only with an empty hand; with something held, operation 2 does nothing and
            // the starting pair is written again.
            for (int op = 0; op < 3; ++op) {
                ItemStack slot = slot0, held = held0;
                if (op == 0)
                    InvOps::placeAll(slot, held);
                else if (op == 1)
                    InvOps::placeOne(slot, held);
                else if (held.empty())
                    InvOps::grabHalf(slot, held);
                text += "  " + stackText(slot) + " / " + stackText(held);
                // The combined count must be the same before and after. A slot of full - 1 and a
                // hand of 7 hold full + 6 together, however the move splits them. An empty stack
                // counts as 0 whatever its count field says.
                EXPECT_EQ((slot.empty() ? 0 : slot.count) + (held.empty() ? 0 : held.count),
                          (slot0.empty() ? 0 : slot0.count) + (held0.empty() ? 0 : held0.count))
                    << "no item lost";
            }
            text += "\n";
        }
    // Spreading, gathering and moving over lists of slots.
    for (const bool even : {true, false})
        for (const int count : {1, 2, 5, 7, full}) {
            // The row has two empty slots, a part stack, another item, and a stone stack with room
            // for one. A share larger than one therefore meets the limit in the last slot, and
            // dirt must be passed over.
            std::vector<ItemStack> row = {{}, {stone, 3}, {dirt, 2}, {}, {stone, full - 1}};
            // These pointers stay valid only while row keeps its size; growing the vector could
            // move its stacks.
            std::vector<ItemStack*> ptrs;
            for (ItemStack& s : row)
                ptrs.push_back(&s);
            ItemStack held(stone, count);
            InvOps::distribute(held, ptrs, even);
            text += std::string(even ? "even " : "ones ") + std::to_string(count) + ":";
            for (const ItemStack& s : row)
                text += " " + stackText(s);
            text += " held " + stackText(held) + "\n";
        }
    // The hand starts empty, with one, two short of full, and full. From full - 2 there is room
    // for just two more, so the slot of 2 is emptied and the 9 stay. A full hand has no room to
    // gather into.
    for (const int start : {0, 1, full - 2, full}) {
        std::vector<ItemStack> row = {{stone, full}, {stone, 2}, {dirt, 4}, {stone, 9}, {}};
        std::vector<ItemStack*> ptrs;
        for (ItemStack& s : row)
            ptrs.push_back(&s);
        ItemStack held(stone, start);
        InvOps::collect(held, ptrs);
        text += "collect " + std::to_string(start) + ":";
        for (const ItemStack& s : row)
            text += " " + stackText(s);
        text += " held " + stackText(held) + "\n";
    }
    // The two part stacks have room for 4 and full - 10, together full - 6. Three stone fit in the
    // first. With full - 5, one stone is left over for the first empty slot, and with a full stack
    // six are.
    for (const int count : {3, full - 5, full}) {
        std::vector<ItemStack> row = {{dirt, 1}, {stone, full - 4}, {}, {stone, 10}, {}};
        std::vector<ItemStack*> ptrs;
        for (ItemStack& s : row)
            ptrs.push_back(&s);
        ItemStack source(stone, count);
        InvOps::moveInto(source, ptrs);
        text += "move " + std::to_string(count) + ":";
        for (const ItemStack& s : row)
            text += " " + stackText(s);
        text += " left " + stackText(source) + "\n";
    }
    // Whole containers to and from an inventory, a favourite kept back.
    {
        Inventory inv;
        inv.slot(0) = ItemStack(stone, 10);
        inv.addToStorage(dirt, 30);
        inv.addToStorage(id("diamond"), 4);
        inv.cycleFavoriteTier(id("diamond"), 1);
        // Stacks lie in the first and last of the 27 slots, so a loop that misses either end
        // leaves one behind. Looting both gives a count of 6, five stone and one sword.
        std::array<ItemStack, 27> box{};
        box[0] = ItemStack(stone, 5);
        box[26] = ItemStack(sword, 1);
        const int looted = ContainerOps::lootAll(inv, box.data(), 27);
        text += "loot " + std::to_string(looted) + " hot0 " + stackText(inv.slot(0)) + " box0 " + stackText(box[0]) +
                " box26 " + stackText(box[26]) + "\n";
        // The box is the same one that was just looted, so the dump works on what looting left in
        // it and in the inventory.
        const int dumped = ContainerOps::dumpAll(inv, box.data(), 27);
        text += "dump " + std::to_string(dumped) + ":";
        for (const ItemStack& s : box)
            if (!s.empty())
                text += " " + stackText(s);
        text += " kept";
        for (const ItemStack& s : inv.storage())
            if (!s.empty())
                text += " " + stackText(s);
        text += "\n";
    }
    testsupport::expectMatchesRecord("inventory_slot_moves", text);
}

// The inventory's own bookkeeping: adding to the hotbar and storage, removing,
// page counts at the edges of a page, and the storage order by favourite tier.
TEST(InventoryRecords, AddRemoveAndStorageOrder)
{
    initTables();
    std::string text;
    Inventory inv;
    const char* names[] = {"stone", "dirt", "diamond_sword", "apple", "torch", "diamond", "oak_planks", "bread"};
    int n = 1;
    // Amounts rise by 13 with each name, from 13 stone to 104 bread, so two items can't be
    // confused by their counts. The 39 swords don't stack and take an entry each, which alone is
    // more than one page of 27.
    for (const char* name : names) {
        const int left = inv.add(id(name), n * 13);
        text += std::string("add ") + name + " " + std::to_string(n * 13) + " left " + std::to_string(left) + "\n";
        ++n;
    }
    inv.cycleFavoriteTier(id("torch"), 1);
    inv.cycleFavoriteTier(id("apple"), 1);
    inv.cycleFavoriteTier(id("apple"), 1);
    inv.cycleFavoriteTier(id("bread"), -1);
    inv.normalizeStorage();
    // Reads inv and text by reference, so each call describes the inventory at that moment and
    // appends to the same record. Empty storage entries are left out, while the used and page
    // counts are written separately.
    auto dump = [&](const char* what) {
        text += std::string(what) + ": hot";
        for (int i = 0; i < 9; ++i)
            text += " " + stackText(inv.slot(i));
        text += " | store";
        for (const ItemStack& s : inv.storage())
            if (!s.empty())
                text += " " + stackText(s);
        text += " | used " + std::to_string(inv.storageUsedSlots()) + " pages " + std::to_string(inv.storagePageCount()) +
                "\n";
    };
    dump("after adds");
    // Both requests exceed the stock. The returned number is what was taken, 13 stone and 26 dirt.
    text += "remove stone 20 -> " + std::to_string(inv.remove(id("stone"), 20)) + "\n";
    text += "remove dirt 999 -> " + std::to_string(inv.remove(id("dirt"), 999)) + "\n";
    text += "count diamond " + std::to_string(inv.count(id("diamond"))) + "\n";
    dump("after removes");
    // The const reference makes the second call in the loop below pick the const form of slot, so
    // both forms are recorded for the same index.
    const Inventory& shown = inv;
    // Visits -1, 0, 1 and 2 one by one, then moves on in steps of nine to 11, 20, 29 and so forth.
    // Index -1 lies outside the slots and shows what each form of slot gives there.
    for (int i = -1; i <= Inventory::kSlotCount; i += (i < 2 || i > 38 ? 1 : 9))
        text += "slot " + std::to_string(i) + " " + stackText(inv.slot(i)) + " / " + stackText(shown.slot(i)) + "\n";
    // Each favourite tier stepped up and down from each tier, and toggled.
    for (const int dir : {1, -1}) {
        Inventory fav;
        const ItemId apple = id("apple");
        fav.addToStorage(apple, 2);
        // Steps the tier once before the item is a favourite, which must leave it unmarked.
        // Toggling then gives it a first tier, and the loop below starts from there.
        text += std::string("tiers ") + (dir > 0 ? "up:" : "down:") + " unmarked " +
                std::to_string(static_cast<int>(fav.cycleFavoriteTier(apple, dir)));
        fav.toggleFavorite(apple);
        // Six steps go twice round the three tiers. Each is written as the returned tier and the
        // stored one, so a step that returns a value without storing it shows as two different
        // numbers.
        for (int k = 0; k < 6; ++k) {
            const int next = static_cast<int>(fav.cycleFavoriteTier(apple, dir));
            text += " " + std::to_string(next) + "/" + std::to_string(static_cast<int>(fav.favoriteTier(apple)));
        }
        fav.toggleFavorite(apple);
        text += " toggled " + std::to_string(static_cast<int>(fav.favoriteTier(apple)));
        fav.toggleFavorite(apple);
        text += " again " + std::to_string(static_cast<int>(fav.favoriteTier(apple))) + " none " +
                std::to_string(static_cast<int>(fav.cycleFavoriteTier(ITEM_NONE, dir))) + "\n";
    }
    // Fills storage with one each of ids 1 to kinds, giving one entry per item. The amounts lie on
    // both sides of 27 and 54, where page arithmetic is easily off by one.
    for (const int kinds : {26, 27, 28, 54, 55}) {
        Inventory pages;
        pages.collectToHotbar = false;
        for (int k = 0; k < kinds; ++k)
            pages.addToStorage(static_cast<ItemId>(k + 1), 1);
        text += "kinds " + std::to_string(kinds) + " used " + std::to_string(pages.storageUsedSlots()) + " pages " +
                std::to_string(pages.storagePageCount()) + "\n";
    }
    testsupport::expectMatchesRecord("inventory_bookkeeping", text);
}

namespace {

// One open kind of the screen with the contents it is shown with.
struct Scene {
    // The name is used in the record headings, and several tests compare it to choose scenes, so
    // renaming a scene can also drop it from a test.
    const char* name;
    // The function receives the rig's own 27 slots and usually hands their address to the screen,
    // so the array has to live as long as the screen is in use.
    std::function<void(InventoryScreen&, std::array<ItemStack, 27>&)> open;
};

// Building the list looks up no items. The lookups sit inside the functions and run when a
// ScreenRig opens its scene, after the registries have been filled. Calling one of them earlier
// would ask for names too soon.
std::vector<Scene> scenes()
{
    return {
        {"survival", [](InventoryScreen& s, auto&) { s.open(false); }},
        {"table", [](InventoryScreen& s, auto&) { s.open(true); }},
        {"creative", [](InventoryScreen& s, auto&) { s.openCreative(); }},
        {"console", [](InventoryScreen& s, auto&) { s.openConsoleCrafting(true); }},
        {"forge", [](InventoryScreen& s, auto&) { s.openInfernoForge(); }},
        {"furnace",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             // Slots 0 to 2 hold real stacks. Slots 3 to 5 get a count but no item id: the machine
             // screens read plain numbers from the same array that holds the items.
             c[0] = ItemStack(id("iron_ore"), 8);
             c[1] = ItemStack(id("coal"), 3);
             c[2] = ItemStack(id("iron_ingot"), 2);
             c[3].count = 800;
             c[4].count = 1600;
             c[5].count = 100;
             s.openFurnace(c.data(), MachineMode::Furnace);
         }},
        {"distiller",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             // The counters stay at zero, so this is the screen of a machine that has an input and
             // nothing under way.
             c[0] = ItemStack(id("apple"), 5);
             s.openFurnace(c.data(), MachineMode::Distiller);
         }},
        {"smelter",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[0] = ItemStack(id("iron_ore"), 4);
             c[5].count = 40;
             s.openTechMachine(c.data(), MachineMode::ElectricSmelter);
         }},
        {"derrick",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[5].count = 30;
             s.openTechMachine(c.data(), MachineMode::Derrick);
         }},
        {"refinery",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[0] = ItemStack(id("oil_block"), 2);
             s.openTechMachine(c.data(), MachineMode::Refinery);
         }},
        {"reactor",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[0] = ItemStack(id("iron_ore"), 2);
             c[1] = ItemStack(id("coal"), 1);
             s.openFurnace(c.data(), MachineMode::Reactor);
         }},
        {"combustion",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             // The input slot stays empty while slot 1 and the counters are filled, a state the
             // furnace scene doesn't show.
             c[1] = ItemStack(id("coal"), 5);
             c[3].count = 400;
             c[4].count = 800;
             s.openFurnace(c.data(), MachineMode::Combustion);
         }},
        {"marble",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[0] = ItemStack(id("cobblestone"), 6);
             c[1] = ItemStack(id("oak_log"), 2);
             c[5].count = 60;
             s.openFurnace(c.data(), MachineMode::MarbleFurnace);
         }},
        {"odd gear",
         [](InventoryScreen& s, auto&) {
             s.inventory_.armor(2) = ItemStack(id("stone"), 1); // a save's stray stack: worn, worth nothing
             s.inventory_.armor(3) = ItemStack(id("leather_boots"), 1);
             s.inventory_.compass() = ItemStack(items::Compass, 1);
             // The gear is put on before the screen opens, so what open does already sees it. The
             // helmet that the rig placed in armour slot 0 remains.
             s.open(false);
         }},
        {"foundry",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             // Here the plain numbers sit in the last two of the 27 slots rather than in slots 3
             // to 5.
             c[25].count = 20;
             c[26].count = 64;
             s.openMetalFoundry(c.data());
         }},
        {"chest",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[3] = ItemStack(id("gold_ingot"), 9);
             c[26] = ItemStack(id("bread"), 2);
             s.openChest(c.data());
         }},
        {"pouch",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[0] = ItemStack(id("torch"), 11);
             s.openPouch(c.data());
         }},
        {"hub",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             JadeMachines::MachineOverview m;
             m.position = {12, 70, -4};
             m.block = BlockId::MachineManagementHub;
             m.name = "West smelter";
             m.busy = true;
             m.craftsLeft = 3;
             // One recipe with an ingredient and one with none, so the list is also drawn for a
             // product that has no inputs.
             m.recipes.push_back({{{id("iron_ore"), 2}}, id("iron_ingot"), 2});
             m.recipes.push_back({{}, id("coal"), 1});
             // The copy is made after the recipes are added, so both machines share recipes and
             // position and differ in name and activity. Listing the first one twice gives three
             // entries.
             JadeMachines::MachineOverview idle = m;
             idle.name = "East press";
             idle.busy = false;
             idle.craftsLeft = 0;
             c[23].count = 1;
             c[24].count = 2;
             s.openJadeMachine(c.data(), BlockId::MachineManagementHub, {m, idle, m});
         }},
        {"empty battery",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             s.openJadeMachine(c.data(), BlockId::YarnBattery, {});
         }},
        {"charged battery",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[25].count = 12000;
             c[26].count = 1;
             s.openJadeMachine(c.data(), BlockId::ThunderBattery, {});
         }},
        {"gamepad",
         [](InventoryScreen& s, auto&) {
             s.open(false);
             // These fields are set after open, so the values given here are the ones in force
             // when a test starts to lay out or draw.
             s.padActive_ = true;
             s.controllerActive_ = true;
             s.controllerIndex_ = 0;
         }},
        {"pad keyboard",
         [](InventoryScreen& s, auto&) {
             s.open(true);
             s.padActive_ = true;
             s.padStyle_ = 1;
             s.controllerActive_ = true;
             s.controllerIndex_ = 0;
             s.controllerKeyboardOpen_ = true;
             s.keyboardKey_ = 12;
         }},
        {"pad chest",
         [](InventoryScreen& s, std::array<ItemStack, 27>& c) {
             c[5] = ItemStack(id("apple"), 3);
             s.openChest(c.data());
             s.padActive_ = true;
             s.padStyle_ = 2;
         }},
        {"console scrolled",
         [](InventoryScreen& s, auto&) {
             s.openConsoleCrafting(false);
             // Scroll and selection are written straight into the screen, which gives a scrolled
             // list without running any input frames.
             s.consoleScroll_ = 3;
             s.consoleSelected_ = 10;
         }},
        {"tipcard",
         [](InventoryScreen& s, auto&) {
             s.open(false);
             // The hovered item is set directly because the rig keeps the pointer outside the
             // window, where it can't hover over a thing.
             s.stageHoverItem_ = id("diamond_sword");
         }},
    };
}

// Owns one screen and everything the screen refers to. The screen takes references to inventory
// and settings, so they are declared before it. The container's address and the drop callback's
// this pointer are kept as well, so a rig must stay where it was built: a copy would still point
// at the old one.
struct ScreenRig {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    std::array<ItemStack, 27> container{};
    std::vector<ItemStack> dropped;

    // The stock is put in first and the scene runs afterwards, so a scene can replace gear or fill
    // the container on top of the common stock. The members, including the screen, are constructed
    // before initTables is called in this body.
    explicit ScreenRig(const Scene& scene)
    {
        initTables();
        inventory.slot(0) = ItemStack(id("stone"), 64);
        inventory.slot(1) = ItemStack(id("diamond_sword"), 1);
        inventory.slot(2) = ItemStack(id("bread"), 12);
        inventory.slot(4) = ItemStack(id("oak_planks"), 1234);
        for (const char* n : {"iron_ingot", "stick", "coal", "apple", "cobblestone", "diamond", "oak_log", "torch"})
            inventory.addToStorage(id(n), 20);
        inventory.armor(0) = ItemStack(id("iron_helmet"), 1);
        inventory.offhand() = ItemStack(id("shield"), 1);
        scene.open(screen, container);
        // Outside the window, so no slot is hovered until a test moves the pointer.
        screen.pointer_ = {-50.0f, -50.0f};
        // Thrown items are collected here in order. Without that they would vanish from the
        // contents line and look lost.
        screen.onDrop_ = [this](const ItemStack& s) { dropped.push_back(s); };
    }
    // Describes where everything is on one line, so two states can be compared as text. The
    // container part covers its first three slots, and armour its first; thrown stacks come last.
    std::string contents() const
    {
        std::string out = "hot";
        for (int i = 0; i < 9; ++i)
            out += " " + stackText(inventory.slot(i));
        out += " | st";
        for (const ItemStack& s : inventory.storage())
            if (!s.empty())
                out += " " + stackText(s);
        out += " | arm " + stackText(inventory.armor(0)) + " off " + stackText(inventory.offhand()) + " | box";
        for (int i = 0; i < 3; ++i)
            out += " " + stackText(container[i]);
        out += " | held " + stackText(screen.cursor_);
        for (const ItemStack& d : dropped)
            out += " drop " + stackText(d);
        return out;
    }
};

// Two layers of 16 by 16 white, opaque pixels: 16 * 16 * 4 * 2 = 2048 bytes of 255. The drawing
// code needs a texture to bind, and the record describes shapes, not pixels.
Texture captureAtlas(rhi::Device& device)
{
    Texture t;
    std::vector<uint8_t> px(16 * 16 * 4 * 2, 255);
    t.create2DArray(device, 16, 16, 2, px.data(), false, true);
    return t;
}

// The order of the names follows the screen's region numbers, with the hotbar second. A region
// added in the middle must be added here in the same place, and a number outside the list gives
// "region?" instead of reading past the array.
const char* regionName(int region)
{
    static const char* const names[] = {"grid", "hotbar", "armour", "offhand", "container", "library", "trash"};
    return region >= 0 && region < 7 ? names[region] : "region?";
}

// Each shape named by the laid-out slot it lies in, a board note (which lies
// over the grid cells) before a cell, or "-" for the panes, titles and cards
// around them.
std::string namedShapes(const InventoryScreen& screen, const std::vector<Shape>& shapes)
{
    std::string out;
    for (const Shape& s : shapes) {
        // The centre of the shape decides which slot it belongs to, so a border or count that
        // sticks out a little is still named after its slot.
        const float cx = (s.x0 + s.x1) * 0.5f, cy = (s.y0 + s.y1) * 0.5f;
        const InventoryScreen::SlotView* in = nullptr;
        size_t at = 0;
        for (size_t i = 0; i < screen.views_.size(); ++i) {
            const InventoryScreen::SlotView& v = screen.views_[i];
            // Allows a shape to be up to 8 wider and higher than the slot. For a slot 40 wide, a
            // highlight of 48 still belongs to it, while a pane of 300 whose centre happens to
            // fall inside does not. Hidden slots are passed over.
            if (v.hidden || cx < v.x || cx > v.x + v.w || cy < v.y || cy > v.y + v.h || s.w() > v.w + 8.0f ||
                s.h() > v.h + 8.0f)
                continue;
            // The first match stays unless a later one is a note and the current one isn't. The
            // index is kept along with it, because it goes into the row.
            if (in == nullptr || (v.note && !in->note)) {
                in = &v;
                at = i;
            }
        }
        const std::string name = in == nullptr ? "-"
                                               : std::string(in->note ? "note " : "slot ") + regionName(in->region) +
                                                     " " + std::to_string(at) + " " + stackText(*in->st);
        out += uitest::namedRow(s, name.c_str());
    }
    return out;
}

} // namespace

// Each open kind drawn once, each showing its own panes; the pointer over the
// first hotbar slot where a hover shows a different state (its highlight and
// tip card), and the narrow window where the panes give way.
TEST(InventoryRecords, EveryOpenKindDrawsAsRecorded)
{
    std::string text;
    // The wide window draws all 25 scenes, plus survival and the chest again with the pointer over
    // a slot. The narrow one draws four, which makes 31 drawings in all.
    for (const glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(960, 720)}) {
        for (const Scene& scene : scenes()) {
            const std::string name = scene.name;
            if (window.x != 1280 && name != "survival" && name != "creative" && name != "chest" && name != "hub")
                continue;
            for (const bool overSlot : {false, true}) {
                if (overSlot && (window.x != 1280 || (name != "survival" && name != "chest")))
                    continue;
                // A new rig and a new capture for each drawing, so hover state or animation from
                // one can't colour the next.
                ScreenRig rig(scene);
                uitest::CaptureHud cap;
                cap.hud.begin(window.x, window.y, window.x, window.y);
                const Texture items = captureAtlas(cap.dev);
                // Throws away what was captured while the frame began and the atlas was created,
                // so the record starts with the screen's own shapes.
                cap.take();
                rig.screen.render(cap.hud, items, 2.0f);
                if (overSlot) {
                    // Slot positions are known only once the screen has laid itself out, so the
                    // first drawing serves to find the slot. The pointer is then moved to its
                    // centre and the screen drawn again.
                    int hot = -1;
                    for (size_t i = 0; i < rig.screen.views_.size(); ++i)
                        if (rig.screen.views_[i].region == InventoryScreen::RegHotbar && !rig.screen.views_[i].hidden) {
                            hot = static_cast<int>(i);
                            break;
                        }
                    if (hot < 0)
                        continue;
                    const InventoryScreen::SlotView& v = rig.screen.views_[static_cast<size_t>(hot)];
                    rig.screen.pointer_ = {v.x + v.w / 2, v.y + v.h / 2};
                    // Drops the first drawing, so only the hovered one is written.
                    cap.take();
                    rig.screen.render(cap.hud, items, 2.5f);
                }
                text += "== " + std::string(scene.name) + " " + std::to_string(window.x) + (overSlot ? " over" : "") +
                        "\n" + namedShapes(rig.screen, cap.take());
            }
        }
    }
    testsupport::expectMatchesRecord("inventory_screen_draws", text);
}

// Every click kind on the first view of every slot kind of each open screen,
// from a fresh screen each time: what moved where, held and dropped.
TEST(InventoryRecords, EveryClickKindOnEverySlotKind)
{
    // The presses below are filled in by position, so a field added in the middle shifts the
    // meaning of the later values. New fields belong at the end.
    struct Press {
        const char* name;
        bool left = false, right = false, middle = false, shift = false, ctrl = false;
        int number = 0;
        bool q = false;
        bool holdFirst = false; // pick up the hotbar's bread before the click
    };
    const Press presses[] = {
        {"left", true},
        {"right", false, true},
        {"middle", false, false, true},
        {"shift", true, false, false, true},
        {"key3", false, false, false, false, false, 3},
        {"q", false, false, false, false, false, 0, true},
        {"ctrlq", false, false, false, false, true, 0, true},
        {"heldleft", true, false, false, false, false, 0, false, true},
        {"heldright", false, true, false, false, false, 0, false, true},
    };
    std::string text;
    for (const Scene& scene : scenes()) {
        if (std::string(scene.name) == "console")
            continue;
        std::vector<std::string> kindsSeen;
        // This screen is only laid out, to learn which slots exist. The clicks happen on new rigs
        // of the same scene, where the same index names the same slot because stock and window
        // size are equal.
        ScreenRig probe(scene);
        // Only the width and height are set: layout needs the window size, and nothing is drawn in
        // this test.
        HudRenderer hud;
        hud.width = 1280;
        hud.height = 720;
        probe.screen.buildLayout(hud);
        probe.screen.computeBounds();
        for (size_t vi = 0; vi < probe.screen.views_.size(); ++vi) {
            const InventoryScreen::SlotView& v = probe.screen.views_[vi];
            // Two slots count as the same kind when all these properties agree, including whether
            // they hold something. A filled slot of region 1 that accepts 0 and has no flags gives
            // "1a0f". Only the first of each kind is clicked, which keeps the record small.
            const std::string kind = std::to_string(v.region) + (v.output ? "o" : "") + "a" + std::to_string(v.accept) +
                                     (v.palette ? "p" : "") + (v.locked ? "l" : "") + (v.hidden ? "h" : "") +
                                     (v.drop ? "d" : "") + (v.st && !v.st->empty() ? "f" : "e");
            if (std::find(kindsSeen.begin(), kindsSeen.end(), kind) != kindsSeen.end())
                continue;
            kindsSeen.push_back(kind);
            text += "== " + std::string(scene.name) + " view " + std::to_string(vi) + " kind " + kind + "\n";
            for (const Press& p : presses) {
                ScreenRig rig(scene);
                // The twelve bread move to the pointer and hotbar slot 2 becomes empty, so the
                // total stays the same.
                if (p.holdFirst)
                    std::swap(rig.screen.cursor_, rig.inventory.slot(2));
                // A press and its release over the view, each frame as the screen's update runs it.
                double now = 5.0;
                // The first frame has the button down and newly pressed, the second has it up. Two
                // frames are needed because some moves are completed on release.
                for (int f = 0; f < 2; ++f) {
                    // Laid out again in each frame, since the press can change which slots are
                    // shown.
                    rig.screen.buildLayout(hud);
                    rig.screen.computeBounds();
                    InventoryScreen::SlotPointer sp;
                    // The hovered slot is given by index instead of being found from a pointer
                    // position, so hidden slots can be clicked too.
                    sp.hovered = static_cast<int>(vi);
                    const bool down = f == 0;
                    sp.leftDown = sp.leftPressed = p.left && down;
                    sp.rightDown = sp.rightPressed = p.right && down;
                    sp.middleDown = sp.middlePressed = p.middle && down;
                    sp.shift = p.shift;
                    sp.ctrl = p.ctrl;
                    sp.numberKey = down ? p.number : 0;
                    sp.qPressed = p.q && down;
                    now += 1.0 / 60.0;
                    sp.now = now;
                    // Forgets the last slot of a shift drag unless shift and the left button are
                    // both down. Left standing, it would carry over into the next drag.
                    if (!(sp.shift && sp.leftDown))
                        rig.screen.quickMoveIndex_ = -1;
                    // The order matters. The first of these that returns true has used the frame,
                    // so those after it and the plain click don't run, and one press isn't acted
                    // on twice.
                    if (rig.screen.carryRelease(sp) || rig.screen.shiftDrag(sp) || rig.screen.dragStep(sp))
                        continue;
                    rig.screen.slotClick(sp);
                }
                text += std::string("  ") + p.name + ": " + rig.contents() + "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("inventory_click_kinds", text);
}

// The crafting viewer's whole catalogue, both views, a few searches with their
// page counts and footers, and the drawn first and last page.
TEST(InventoryRecords, CraftingViewerCatalogueSearchesAndPages)
{
    initTables();
    std::string text;
    // The same viewer serves both passes, so the second view is opened on a viewer that has
    // already been searched and paged.
    CraftingViewerScreen viewer;
    for (const int view : {0, 1}) {
        if (view == 0)
            viewer.open();
        else
            viewer.openTierViewer();
        text += "== view " + std::to_string(viewer.view()) + " entries " + std::to_string(viewer.entryCount()) +
                " pages " + std::to_string(viewer.pageCount()) + "\n";
        for (const CraftingViewerScreen::Entry& e : viewer.entries())
            text += std::to_string(e.id) + " [" + e.kind + "] " + e.title + " | " + e.detail + "\n";
        // The searches cover no text, one word, capitals with a space, a word meant to match
        // nothing, and a single letter that matches widely. Page count and footer are read after
        // each, as they follow the filtered list.
        for (const char* q : {"", "iron", "IRON INGOT", "zzqx", "forge", "a"}) {
            viewer.setSearch(q);
            text += std::string("search '") + q + "' -> " + std::to_string(viewer.filteredEntryCount()) + " pages " +
                    std::to_string(viewer.pageCount()) + " footer " + viewer.footerText() + " match " +
                    viewer.matchText() + "\n";
        }
        // Clears the search first, since paging moves within the filtered list and the last search
        // would limit it.
        viewer.setSearch("");
        // Two steps on and one back, then far past the end, one back from there, and far before
        // the start. The big steps show how the page index is held within range.
        for (const int step : {1, 1, -1, 1000, -1, -1000}) {
            viewer.page(step);
            text += "page " + std::to_string(step) + " -> " + std::to_string(viewer.pageIndex()) + " " +
                    viewer.footerText() + "\n";
        }
        // The three rounds draw the first page, the last page, and the empty result of a search
        // with no match.
        for (const int last : {0, 1, 2}) {
            viewer.setSearch(last == 2 ? "zzqx" : "");
            viewer.page(last ? 1000 : -1000);
            uitest::CaptureHud cap;
            const Texture items = captureAtlas(cap.dev);
            // Creating the atlas may itself be captured, so that is dropped before the page is
            // drawn.
            cap.take();
            viewer.render(cap.hud, items);
            text += "-- drawn page " + std::to_string(viewer.pageIndex()) + "\n" + shapesText(cap.take());
        }
    }
    testsupport::expectMatchesRecord("crafting_viewer_catalogue", text);
}

// The quick search's matches and ranking over a stocked inventory, the ring
// window and the aim's choice around the ring, equipping, and its drawing.
TEST(InventoryRecords, QuickSearchChoicesRingAndEquip)
{
    initTables();
    std::string text;
    // Takes every seventh id, 0, 7, 14 and so on, as a sample of how names are made readable.
    for (int i = 0; i < ItemRegistry::count(); i += 7)
        text += "name " + std::to_string(i) + " " + quickPrettyItemName(static_cast<uint16_t>(i)) + "\n";
    // Iron ore lies both in hotbar slot 5 and in storage, 2 and 4 making 6, so the record shows
    // how a kind held in two places is listed. The offhand and armour hold items found nowhere
    // else in this stock.
    auto stocked = [] {
        Inventory inv;
        inv.slot(0) = ItemStack(id("stone"), 5);
        inv.slot(2) = ItemStack(id("iron_ingot"), 3);
        inv.slot(5) = ItemStack(id("iron_ore"), 2);
        inv.offhand() = ItemStack(id("torch"), 9);
        inv.armor(0) = ItemStack(id("iron_helmet"), 1);
        for (const char* n : {"iron_ore", "iron_pickaxe", "dirt", "diamond", "oak_log", "apple", "bread", "coal",
                              "stick", "cobblestone", "gold_ingot"})
            inv.addToStorage(id(n), 4);
        inv.selected = 2;
        return inv;
    };
    // Compares small letters with capitals and a space with an underscore, since registry names
    // use underscores. Empty text and a lone space show what is offered without a real search.
    for (const char* q : {"", "iron", "IRON O", "iron_o", "o", "zzqx", " "}) {
        const Inventory inv = stocked();
        text += std::string("query '") + q + "':";
        for (const QuickInventoryChoice& c : quickInventoryChoices(inv, q))
            text += " " + std::string(ItemRegistry::get(c.item).name) + "x" + std::to_string(c.count) + "@" +
                    std::to_string(c.priority);
        text += "\n";
    }
    {
        Inventory inv = stocked();
        QuickHotbarSearchState st;
        st.active = true;
        refreshQuickSearch(st, inv);
        // Sixteen aims at radius 92, 22.5 degrees apart. The first is 0,-92, a quarter turn later
        // a = 4 gives 92,0, and so on round. The steps are finer than a coarse ring needs, so the
        // borders between choices show.
        for (int a = 0; a < 16; ++a) {
            const float angle = static_cast<float>(a) * 3.14159265f / 8.0f;
            st.aim = {92.0f * std::sin(angle), -92.0f * std::cos(angle)};
            quickUpdateSelectionFromAim(st);
            text += fmt("aim %.0f,%.0f", st.aim.x, st.aim.y) + " -> " + std::to_string(st.selected) + "\n";
        }
        // Only 3 from the centre, to record what a very small aim does to the choice left by the
        // last step of the ring.
        st.aim = {0.0f, -3.0f};
        quickUpdateSelectionFromAim(st);
        text += "aim near centre -> " + std::to_string(st.selected) + "\n";
        // Sets the start of the window directly, including -1 and 100, which lie outside a
        // sensible range, to record how the visible part is limited.
        for (const int first : {-1, 0, 3, 8, 100}) {
            st.firstVisible = first;
            text += "window " + std::to_string(first) + ":";
            for (const QuickInventoryChoice& c : quickVisibleChoices(st))
                text += " " + std::string(ItemRegistry::get(c.item).name);
            text += "\n";
        }
        st.firstVisible = 0;
        uitest::CaptureHud cap;
        const Texture items = captureAtlas(cap.dev);
        for (const char* q : {"", "iron", "zzqx"}) {
            st.query = q;
            refreshQuickSearch(st, inv);
            // Set after the refresh, which rebuilds the choices for the new query, so the drawing
            // has the second choice marked if there is one. With "zzqx" the same index is drawn
            // against an empty list.
            st.selected = 1;
            cap.take();
            renderQuickHotbarSearch(cap.hud, items, st, 20.0);
            text += std::string("-- drawn '") + q + "'\n" + shapesText(cap.take());
        }
        st.query = "iron";
        refreshQuickSearch(st, inv);
        st.selected = 1;
        // Confirms the second match for "iron" at time 30. The hotbar slot selected in the stock
        // is 2, so its content is written along with the total of iron ore.
        const bool equipped = closeQuickSearch(st, inv, 30.0, true);
        text += "equip " + std::to_string(equipped) + " name " + st.equippedName + fmt(" until %.2f", st.equippedUntil) +
                " active " + std::to_string(st.active) + " hot2 " + stackText(inv.slot(2)) + " count " +
                std::to_string(inv.count(id("iron_ore"))) + "\n";
        // Three moments after equipping, compared with the recorded end time, show the banner
        // early, later on, and long afterwards.
        for (const double now : {30.5, 31.9, 40.0}) {
            cap.take();
            renderQuickHotbarSearch(cap.hud, items, st, now);
            text += fmt("-- banner at %.1f\n", now) + shapesText(cap.take());
        }
        // A separate state, so the result of the successful equip above can't leak in. Its search
        // finds nothing, and confirming it must still return cleanly.
        QuickHotbarSearchState none;
        none.active = true;
        none.query = "zzqx";
        refreshQuickSearch(none, inv);
        text += "equip nothing " + std::to_string(closeQuickSearch(none, inv, 30.0, true)) + "\n";
    }
    testsupport::expectMatchesRecord("quick_search_ring", text);
}

// One frame of each key, pad button and wheel step through the screen's own
// input on each open kind, the pointer over the first hotbar slot: what the
// frame leaves open, selected, paged and moved.
TEST(InventoryRecords, EveryKeyOnEveryOpenKind)
{
    testsupport::TempHome home("inventory-records-keys"); // layout writes land here
    // A key or pad value of -1 means that none is pressed, so each row below fills in just the
    // input it is about.
    struct Key {
        const char* name;
        int key = -1;
        int pad = -1;
        double wheel = 0;
        bool shift = false;
        bool usingPad = false;
    };
    const Key keys[] = {
        {"none"},        {"esc", 256},    {"enter", 257}, {"tab", 258},     {"back", 259},   {"right", 262},
        {"left", 263},   {"down", 264},   {"up", 265},    {"pgup", 266},    {"pgdn", 267},   {"home", 268},
        {"end", 269},    {"e", 69},       {"q", 81},      {"f", 70},        {"r", 82},       {"1", 49},
        {"5", 53},       {"space", 32},   {"del", 261},   {"shift1", 49, -1, 0, true},
        {"wheel+", -1, -1, 1},            {"wheel-", -1, -1, -1},
        {"padA", -1, 0, 0, false, true},  {"padB", -1, 1, 0, false, true},  {"padX", -1, 2, 0, false, true},
        {"padY", -1, 3, 0, false, true},  {"padLB", -1, 4, 0, false, true}, {"padRB", -1, 5, 0, false, true},
        {"padBack", -1, 6, 0, false, true}, {"padStart", -1, 7, 0, false, true},
        {"padUp", -1, 11, 0, false, true},  {"padRight", -1, 12, 0, false, true},
        {"padDown", -1, 13, 0, false, true}, {"padLeft", -1, 14, 0, false, true},
    };
    HudRenderer hud;
    hud.width = 1280;
    hud.height = 720;
    std::string text;
    for (const Scene& scene : scenes()) {
        for (const bool overContainer : {false, true}) {
        text += "== " + std::string(scene.name) + (overContainer ? " over its first slot" : "") + "\n";
        for (const Key& k : keys) {
            ScreenRig rig(scene);
            rig.screen.buildLayout(hud);
            rig.screen.computeBounds();
            // Starts outside the window and moves to the centre of the first visible slot of the
            // wanted region. If there is none it stays outside, and the pass over the container
            // skips that scene.
            glm::vec2 pointer{-50, -50};
            for (const InventoryScreen::SlotView& v : rig.screen.views_)
                if (v.region == (overContainer ? InventoryScreen::RegContainer : InventoryScreen::RegHotbar) &&
                    !v.hidden) {
                    pointer = {v.x + v.w / 2, v.y + v.h / 2};
                    break;
                }
            if (overContainer && pointer.x < 0)
                continue;
            double now = 3.0;
            for (int f = 0; f < 2; ++f) {
                // A new Input each frame. In the first, the key is down now and was up before,
                // which reads as a fresh press. In the second nothing is down, so the key doesn't
                // repeat.
                Input in;
                if (f == 0) {
                    if (k.key >= 0)
                        in.keyNow[static_cast<size_t>(k.key)] = 1;
                    // Shift is set in both the current and the previous state, so it counts as
                    // held and not as a key pressed in this frame.
                    if (k.shift)
                        in.keyNow[340] = in.keyPrev[340] = 1;
                    if (k.pad >= 0)
                        in.padNow[static_cast<size_t>(k.pad)] = 1;
                    in.scrollAcc = k.wheel;
                }
                in.usingPad = k.usingPad;
                now += 1.0 / 60.0;
                // The console screen has an update of its own and is asked first. If the first
                // frame closed the screen, neither branch runs in the second.
                if (rig.screen.consoleCraftingOpen())
                    rig.screen.updateConsoleCraft(in, hud, now);
                else if (rig.screen.isOpen())
                    rig.screen.update(in, hud, pointer, now);
            }
            text += std::string("  ") + k.name + ": open " + std::to_string(rig.screen.isOpen()) + " console " +
                    std::to_string(rig.screen.consoleCraftingOpen()) + " sel " +
                    std::to_string(rig.screen.consoleSelectedRecipe()) + " cscroll " +
                    std::to_string(rig.screen.consoleScroll_) + " focus " +
                    std::to_string(rig.screen.controllerIndex_) + " pages " +
                    std::to_string(rig.screen.storagePage_) + "/" + std::to_string(rig.screen.creativePage_) + "/" +
                    std::to_string(rig.screen.hubPage_) + " search '" + rig.screen.search_ + "' " + rig.contents() +
                    "\n";
        }
        }
    }
    testsupport::expectMatchesRecord("inventory_key_frames", text);
}

// A click at every point of a coarse grid over the window through the screen's
// own input, on the main open kinds: what each click changed, whether items,
// the open category, the pages or the panes' layout.
TEST(InventoryRecords, AClickAcrossTheWholeWindow)
{
    // Declared before any screen is used and kept to the end of the test, so files the screen
    // writes while handling clicks go to the temporary home.
    testsupport::TempHome home("inventory-records-clicks");
    HudRenderer hud;
    hud.width = 1280;
    hud.height = 720;
    std::string text;
    for (const Scene& scene : scenes()) {
      for (const bool holding : {false, true}) {
        const std::string name = scene.name;
        // Six scenes take part, and two of them run again with bread on the pointer, giving eight
        // passes over the grid.
        if (name != "survival" && name != "table" && name != "creative" && name != "chest" && name != "hub" &&
            name != "furnace")
            continue;
        if (holding && name != "survival" && name != "chest")
            continue;
        // Puts everything a click is expected to change into one string, so a click can be judged
        // by a single comparison. The pointer position is left out, since it differs at each point
        // and would make all rows differ.
        auto summary = [](ScreenRig& rig) {
            char buf[200];
            std::snprintf(buf, sizeof buf, " open %d cat %d pages %d/%d/%d hub %d search %d scale %.3f,%.3f,%.3f at %.1f,%.1f",
                          rig.screen.isOpen() ? 1 : 0, rig.screen.creativeCategory_, rig.screen.storagePage_,
                          rig.screen.creativePage_, rig.screen.hubPage_, rig.screen.hubSelected_,
                          rig.screen.searchFocused_ ? 1 : 0, rig.settings.inventoryUiScale,
                          rig.settings.craftingUiScale, rig.settings.equipmentUiScale, rig.screen.inventoryOffset_.x,
                          rig.screen.inventoryOffset_.y);
            std::string out = rig.contents() + buf + " board " + std::to_string(rig.screen.board_.mode);
            // Uses find, which doesn't add an entry, so asking for the note leaves the board as it
            // was.
            const auto spot = rig.screen.board_.spots.find("bread");
            if (spot != rig.screen.board_.spots.end())
                out += fmt(" bread note %.1f,%.1f", spot->second.x, spot->second.y);
            return out;
        };
        // The frames with nothing pressed lay the panes out; only what a click adds is listed.
        ScreenRig still(scene);
        if (holding) { // the hotbar's bread on the pointer, the board scrolled a little
            std::swap(still.screen.cursor_, still.inventory.slot(2));
            for (int k = 1; k <= 60; ++k) // enough kinds that the board scrolls
                still.inventory.addToStorage(static_cast<ItemId>(k), 1);
            still.screen.boardScroll_ = 30.0f;
        }
        // Two frames at the same times as in the click runs below, so anything that follows the
        // clock is equal in both and doesn't show up as a change.
        for (int f = 0; f < 2; ++f) {
            Input in;
            still.screen.update(in, hud, {-50, -50}, 3.0 + (f + 1) / 60.0);
        }
        const std::string untouched = summary(still);
        text += "== " + name + (holding ? " holding" : "") + " untouched:" + untouched + "\n";
        // Points lie 40 apart, starting at 20: 18 rows of 32, or 576 clicks in each pass.
        for (float y = 20; y < 720; y += 40)
            for (float x = 20; x < 1280; x += 40) {
                ScreenRig rig(scene);
                // Must match the setup of the untouched screen exactly. Any difference here would
                // make each point look like a change.
                if (holding) {
                    std::swap(rig.screen.cursor_, rig.inventory.slot(2));
                    for (int k = 1; k <= 60; ++k)
                        rig.inventory.addToStorage(static_cast<ItemId>(k), 1);
                    rig.screen.boardScroll_ = 30.0f;
                }
                double now = 3.0;
                for (int f = 0; f < 2; ++f) {
                    Input in;
                    // Button 0 is down in the first frame and up in the second, a complete click,
                    // so moves that finish on release are included.
                    in.mouseNow[0] = f == 0 ? 1 : 0;
                    now += 1.0 / 60.0;
                    // The click may close the screen, in which case its second frame is skipped.
                    if (rig.screen.isOpen())
                        rig.screen.update(in, hud, {x, y}, now);
                }
                const std::string after = summary(rig);
                // Points where nothing changed are left out, so a row that appears or vanishes
                // means that a clickable area has moved, grown or shrunk.
                if (after != untouched)
                    text += fmt("  %.0f,%.0f:", x, y) + after + "\n";
            }
      }
    }
    testsupport::expectMatchesRecord("inventory_click_grid", text);
}

} // namespace inventory_records
