// The crafting viewer: both catalogues against the tables they list, the
// word search, paging, typing into the search field and what a frame draws.
#include "ui/CraftingViewerScreen.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "crafting/Crafting.h"
#include "input/Input.h"
#include "render/Texture.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MetalFoundry.h"

#include "support/UiCapture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Each test that opens the viewer calls this first, since both the viewer's rows and the expected
// counts come from these tables.
void viewerTablesReady()
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
}

// Counts the rows from the source tables without asking the viewer. A recipe source added to the
// catalogue must be added here too, or the comparison with entryCount() fails.
size_t expectedRecipeRows()
{
    size_t n = Crafting::recipes().size() + MetalFoundry::recipes().size();
    for (MachineMode m : {MachineMode::Furnace, MachineMode::MarbleFurnace, MachineMode::Distiller,
                          MachineMode::Refinery, MachineMode::ElectricSmelter})
        n += Crafting::machineRecipes(m).size();
    // Starts at 1 because id 0 is air. Blocks that are not jade machines add nothing.
    for (int b = 1; b < BlockRegistry::count(); ++b)
        if (JadeMachines::isMachine(static_cast<BlockId>(b)))
            n += JadeMachines::recipeCatalog(static_cast<BlockId>(b)).size();
    return n;
}

// Builds a small texture for render() to use: two layers of 16 x 16 pixels at 4 bytes each, 2048
// bytes all set to 255. The tests look at shapes and not at pixel colours.
Texture viewerAtlas(rhi::Device& device)
{
    Texture t;
    std::vector<uint8_t> px(16 * 16 * 4 * 2, 255);
    t.create2DArray(device, 16, 16, 2, px.data(), false, true);
    return t;
}

} // namespace

TEST(CraftingViewer, ClosedByDefaultAndDrawsNothingUntilOpened)
{
    // The tables are not filled here: a viewer that was never opened has no rows, ignores input
    // and draws nothing.
    CraftingViewerScreen v;
    EXPECT_FALSE(v.isOpen());
    EXPECT_EQ(v.entryCount(), 0u);
    Input in;
    EXPECT_EQ(v.update(in, nullptr), 0);
    uitest::CaptureHud cap;
    const Texture atlas = viewerAtlas(cap.dev);
    v.render(cap.hud, atlas);
    EXPECT_TRUE(cap.take().empty());
}

TEST(CraftingViewer, RecipeCatalogueListsEverySourceOnceInTableOrder)
{
    viewerTablesReady();
    CraftingViewerScreen v;
    v.open();
    ASSERT_TRUE(v.isOpen());
    EXPECT_EQ(v.view(), 0);
    // Stops the test on a mismatch, because the loop below reads entries() by the index of the
    // crafting table.
    ASSERT_EQ(v.entryCount(), expectedRecipeRows());
    EXPECT_EQ(v.filteredEntryCount(), v.entryCount());

    // Every recipe of the table is a row, at its own index, with its station.
    const auto& table = Crafting::recipes();
    size_t hand = 0, bench = 0, forge = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        // Crafting recipes take the first rows in table order, so row i is recipe i and rows from
        // other sources come after them.
        const CraftingViewerScreen::Entry& e = v.entries()[i];
        ASSERT_EQ(e.id, table[i].out.id) << "row " << i;
        // rfind() with position 0 is a prefix test: the title must begin with the output count and
        // a space, as in "4 planks".
        EXPECT_EQ(e.title.rfind(std::to_string(table[i].out.count) + " ", 0), 0u) << "row " << i;
        // Each comparison adds 0 or 1, giving one count per station.
        hand += table[i].station == Station::Hand;
        bench += table[i].station == Station::Table;
        forge += table[i].station == Station::InfernoForge;
    }
    // Equal counts also show that no other source adds rows under these three kinds.
    EXPECT_EQ(v.entryCountWithKind("HAND"), hand);
    EXPECT_EQ(v.entryCountWithKind("TABLE"), bench);
    EXPECT_EQ(v.entryCountWithKind("INFERNO FORGE"), forge);

    const CraftingViewerScreen::Entry& first = v.entries()[0];
    EXPECT_EQ(first.title, "4 planks");
    EXPECT_EQ(first.detail, "1 oak log");
    EXPECT_EQ(first.kind, "HAND");
    // Depends on the torch being recipe 11: inserting a recipe ahead of it in the table moves this
    // row.
    const CraftingViewerScreen::Entry& torch = v.entries()[11];
    EXPECT_EQ(torch.detail, "1 coal + 1 stick");

    // Machine kinds are written in lower case, unlike the crafting stations above, and their
    // details end with the machine's name.
    EXPECT_TRUE(v.hasEntry(items::SteelIngot, "metal foundry"));
    EXPECT_TRUE(v.entryDetailContains(items::SteelIngot, "lava fuel / alloying / produced by metal foundry"));
    EXPECT_TRUE(v.hasEntry(items::SiliconChip, "chip manufacturer"));
    EXPECT_TRUE(v.entryDetailContains(items::SiliconChip, "produced by chip manufacturer"));
    EXPECT_TRUE(v.hasEntry(items::IronIngot, "furnace"));
    EXPECT_TRUE(v.entryDetailContains(items::IronIngot, "1 iron ore / produced by furnace"));
    EXPECT_EQ(v.entryCountWithKind("electric smelter"),
              Crafting::machineRecipes(MachineMode::ElectricSmelter).size());
    EXPECT_TRUE(v.entryDetailContains(items::IronIngot, ""));
    // The id and the text must belong to the same row: the phrase does occur in the catalogue, but
    // on the silicon chip.
    EXPECT_FALSE(v.entryDetailContains(items::SteelIngot, "produced by chip manufacturer"));
}

TEST(CraftingViewer, TierCatalogueHasEveryBlockAndToolSortedByTitle)
{
    viewerTablesReady();
    // Takes the expected number of tools from the registry, so a new tool needs no change here.
    size_t tools = 0;
    for (int i = 1; i < ItemRegistry::count(); ++i)
        tools += ItemRegistry::get(static_cast<ItemId>(i)).tool != ToolType::None;
    CraftingViewerScreen v;
    v.openTierViewer();
    EXPECT_EQ(v.view(), 1);
    // The number of blocks is a literal, unlike the tools: adding or removing a block row means
    // changing it here and in the total below.
    EXPECT_EQ(v.entryCountWithKind("BLOCK"), 447u);
    EXPECT_EQ(v.entryCountWithKind("TOOL"), tools);
    // The total leaves no room for a kind other than BLOCK and TOOL.
    EXPECT_EQ(v.entryCount(), 447u + tools);
    // Compares neighbours, which is enough to prove the whole order. Equal titles are allowed.
    for (size_t i = 1; i < v.entryCount(); ++i)
        ASSERT_LE(v.entries()[i - 1].title, v.entries()[i].title);

    const ItemId obsidian = itemOfBlock(BlockId::Obsidian);
    EXPECT_TRUE(v.entryDetailContains(obsidian, "HARDNESS 50.00 / FASTEST PICKAXE / TIER MAGNETIC DILBY"));
    EXPECT_TRUE(v.entryDetailContains(items::DiamondPickaxe, "MINING 8.00x / ATTACK SPEED "));
    EXPECT_TRUE(v.entryDetailContains(items::DiamondPickaxe, "/s / ATTACK DAMAGE "));
    EXPECT_FALSE(v.hasEntry(0, "BLOCK")) << "air has no row";

    // The detail above has the tier in capitals, so a lower-case query finding it shows that case
    // is ignored. All three words together leave a single row.
    v.setSearch("obsidian magnetic dilby");
    EXPECT_EQ(v.filteredEntryCount(), 1u);
    EXPECT_TRUE(v.filteredHasEntry(obsidian, "BLOCK"));
}

TEST(CraftingViewer, SearchNeedsEveryWordAnywhereAndResetsThePage)
{
    viewerTablesReady();
    CraftingViewerScreen v;
    v.open();
    struct Case {
        const char* query;
        bool keepsFoundrySteel;
        bool none;
    };
    // The first three queries find the foundry's steel despite changed word order, letter case and
    // extra spaces. In the last one a single word that matches nothing is enough to reject every
    // row.
    const Case cases[] = {
        {"steel ingot", true, false},
        {"ALLOYING lava fuel", true, false},
        {"  fuel   LAVA  ", true, false},
        {"definitely-not-a-recipe", false, true},
        {"steel chip manufacturer zzz", false, true},
    };
    for (const Case& c : cases) {
        // Leaves page 0 first where there is more than one page, so that the check for a reset has
        // something to reset.
        v.page(100);
        v.setSearch(c.query);
        EXPECT_EQ(v.pageIndex(), 0) << c.query;
        EXPECT_EQ(v.filteredHasEntry(items::SteelIngot, "metal foundry"), c.keepsFoundrySteel) << c.query;
        EXPECT_EQ(v.filteredEntryCount() == 0, c.none) << c.query;
        EXPECT_LT(v.filteredEntryCount(), v.entryCount()) << c.query;
    }
    v.setSearch("");
    EXPECT_EQ(v.filteredEntryCount(), v.entryCount());

    // Sixty characters are cut down to the limit instead of being refused as a whole.
    v.setSearch(std::string(60, 'a'));
    EXPECT_EQ(v.search().size(), CraftingViewerScreen::kSearchLimit);
}

TEST(CraftingViewer, PagingClampsAndTheFooterCountsPages)
{
    viewerTablesReady();
    CraftingViewerScreen v;
    v.open();
    // Rounds up to whole pages of ten rows: 10 rows make 1 page and 11 make 2.
    const int pages = static_cast<int>((v.filteredEntryCount() + 9) / 10);
    // page() moves by a relative amount and stops at either end, so overshooting by far lands on
    // the last or the first page.
    v.page(100);
    EXPECT_EQ(v.pageIndex(), pages - 1);
    EXPECT_GT(v.pageIndex(), 0);
    v.page(-1000);
    EXPECT_EQ(v.pageIndex(), 0);
    // Two pages on from index 0 is index 2, which the footer shows as page 3 because it counts
    // from one.
    v.page(2);
    EXPECT_EQ(v.footerText(), "TYPE TO SEARCH  /  PAGE 3 / " + std::to_string(pages) +
                                  "  /  WHEEL OR PAGE UP/DOWN  /  ESC CLOSES");

    v.setSearch("definitely-not-a-recipe");
    // Without matches the rounding above would give 0 pages, but the footer still reads 1 / 1 and
    // the index stays at 0.
    v.page(5);
    EXPECT_EQ(v.pageIndex(), 0);
    EXPECT_NE(v.footerText().find("PAGE 1 / 1 "), std::string::npos);
    EXPECT_EQ(v.matchText(), "0 MATCHES");

    v.openTierViewer();
    v.setSearch("obsidian magnetic dilby");
    // One result takes the singular form.
    EXPECT_EQ(v.matchText(), "1 MATCH");
}

TEST(CraftingViewer, TypingEditsTheSearchAndReportsItsBits)
{
    viewerTablesReady();
    CraftingViewerScreen v;
    v.open();
    // Starts away from the first page so that the return to page 0 after typing is visible.
    v.page(3);
    Input in;
    // The cast to unsigned char keeps a character code from becoming negative when it is widened.
    for (char c : std::string("steel"))
        in.onChar(static_cast<unsigned char>(c));
    // The result is a set of bits, so the mask tests the insert bit alone and lets others be set.
    EXPECT_EQ(v.update(in, nullptr) & TextEdit::kInserted, TextEdit::kInserted);
    EXPECT_EQ(v.search(), "steel");
    EXPECT_EQ(v.pageIndex(), 0);
    EXPECT_LT(v.filteredEntryCount(), v.entryCount());

    // The same Input is used again. Ending at "stee" shows that the first update consumed the
    // typed letters, which would otherwise be inserted a second time.
    in.onKey(259, 1, 0); // Backspace
    EXPECT_EQ(v.update(in, nullptr) & TextEdit::kRemoved, TextEdit::kRemoved);
    EXPECT_EQ(v.search(), "stee");

    // The viewer is still open at this point, so opening it again has to clear the search as well.
    v.open();
    EXPECT_TRUE(v.search().empty()) << "each open starts with an empty search";
    EXPECT_EQ(v.filteredEntryCount(), v.entryCount());
}

TEST(CraftingViewer, AFrameDrawsAtMostTenRowIcons)
{
    viewerTablesReady();
    uitest::CaptureHud cap;
    const Texture atlas = viewerAtlas(cap.dev);
    CraftingViewerScreen v;
    struct Case {
        const char* query;
        size_t icons;
    };
    v.open();
    // The second query leaves no rows, so the frame still draws shapes but none of them is a row
    // icon.
    const Case cases[] = {{"", 10}, {"definitely-not-a-recipe", 0}};
    for (const Case& c : cases) {
        v.setSearch(c.query);
        // Discards anything captured earlier, so the count below covers one frame.
        cap.take();
        v.render(cap.hud, atlas);
        const auto shapes = cap.take();
        EXPECT_FALSE(shapes.empty());
        // A flat icon fills its 31-unit box; a block's cube has one top face
        // 0.88 of the box wide.
        size_t icons = 0;
        // Widths from 30.5 to 31.5 count as flat icons. For a cube, 0.88 x 31 = 27.28, so a top
        // face within 0.3 of that counts, which gives one hit per block.
        for (const uitest::Shape& s : shapes)
            icons += s.is("hud_icon") && ((s.w() > 30.5f && s.w() < 31.5f) || std::abs(s.w() - 0.88f * 31.0f) < 0.3f);
        EXPECT_EQ(icons, c.icons) << c.query;
    }
}

// The fonts hold printable ASCII only: the no-matches line reads in letters
// they have, not as stand-in marks.
TEST(CraftingViewer, NoMatchLineIsDrawnInLettersTheFontHas)
{
    viewerTablesReady();
    uitest::CaptureHud cap;
    const Texture atlas = viewerAtlas(cap.dev);
    CraftingViewerScreen v;
    v.open();
    v.setSearch("definitely-not-a-recipe");
    cap.take();
    v.render(cap.hud, atlas);
    int lines = 0;
    for (const uitest::Shape& s : cap.take()) {
        // Another prefix test, so text pipelines whose names continue after "hud_text" are read as
        // well.
        if (s.pipeline.rfind("hud_text", 0) != 0)
            continue;
        const std::string text = uitest::textOf(s);
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
        lines += text == "NO MATCHES - TRY AN OUTPUT, INGREDIENT, STATION, BLOCK, OR TOOL";
    }
    // Exactly one: the sentence has to arrive whole in a single shape and be drawn once.
    EXPECT_EQ(lines, 1);
}
