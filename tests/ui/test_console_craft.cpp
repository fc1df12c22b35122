// The console crafting view: its list and order, the station gate, the panel
// layout, and crafting, tab changes and leaving by pad, keys and pointer.
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"

#include "input/Input.h"
#include "render/HudRenderer.h"
#include "settings/Settings.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace tevak2;

namespace {

// Sets up the registry on each call, so a test can look up ids before it has built a Fixture.
ItemId item(const char* name)
{
    ItemRegistry::init();
    return ItemRegistry::byName(name);
}

// r must be a real recipe index. The -1 that stands for no selection would turn into a huge
// subscript, so tests check for it first.
const Recipe& recipeOf(int r) { return Crafting::recipes()[static_cast<size_t>(r)]; }

// Drives the crafting view without a window: each call to frame builds an Input by hand and passes
// it to updateConsoleCraft, and the tests then read the screen's own state. The screen is
// constructed from inventory and settings, so both must stay declared above it.
struct Fixture {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;
    // The clock handed to the screen. It moves only when a test or clickAt sets it, which keeps
    // the double click timing exact.
    double now = 10.0;

    Fixture()
    {
        Crafting::init();
        // Only the size is set and the renderer is never initialised; the layout needs no more
        // than that.
        hud.width = 1280;
        hud.height = 720;
    }

    // One frame with these pad buttons and keys freshly pressed, keys held, and
    // perhaps a left click at the pointer.
    void frame(std::initializer_list<int> pad, std::initializer_list<int> keys = {},
               std::initializer_list<int> held = {}, bool click = false)
    {
        // A new Input has nothing down in the previous frame, so whatever is set in the current
        // one counts as freshly pressed.
        Input in;
        for (const int b : pad)
            in.padNow[static_cast<size_t>(b)] = 1;
        for (const int k : keys)
            in.keyNow[static_cast<size_t>(k)] = 1;
        // Down in both frames means held but not newly pressed, which is how Shift has to look
        // when it modifies Enter.
        for (const int k : held)
            in.keyNow[static_cast<size_t>(k)] = in.keyPrev[static_cast<size_t>(k)] = 1;
        in.mouseNow[0] = click ? 1 : 0;
        screen.updateConsoleCraft(in, hud, now);
    }
    // Puts the pointer in place directly and clicks at the given time. The time stays in now for
    // later frames.
    void clickAt(glm::vec2 p, double at)
    {
        now = at;
        screen.pointer_ = p;
        frame({}, {}, {}, true);
    }

    const std::vector<InventoryScreen::ConsoleRecipe>& list() const { return screen.consoleList_; }
    // Finds where a recipe stands in the list, or -1 if it is not listed. Ask again after a craft,
    // because a changed inventory can reorder the entries.
    int positionOf(int recipe) const
    {
        const auto& l = list();
        const auto it = std::find_if(l.begin(), l.end(), [&](const auto& e) { return e.recipe == recipe; });
        return it == l.end() ? -1 : static_cast<int>(it - l.begin());
    }
    // Turns a list position into the middle of its cell on screen. Scrolled rows are taken off
    // first: with 11 columns and one row scrolled away, entry 12 gives k = 1, the second cell of
    // the top visible row. The result is only useful for an entry that is in view.
    glm::vec2 cellCentre(int entry) const
    {
        const auto l = screen.consoleLayout(hud.size());
        const int k = entry - screen.consoleScroll_ * l.cols;
        return {l.list.x + static_cast<float>(k % l.cols) * (l.cell + l.gap) + l.cell / 2,
                l.list.y + static_cast<float>(k / l.cols) * (l.cell + l.gap) + l.cell / 2};
    }
};


// The list's order rules, for any tab and station.
void expectWellOrdered(const Fixture& f)
{
    const auto& l = f.list();
    const int tab = f.screen.craftCategory_;
    // Outputs that can be made right now by ordinary recipes. Dimension paths are kept out of this
    // set and out of the waiting checks below, so a path may share its output with another entry.
    std::set<ItemId> madeNow;
    for (const auto& e : l) {
        const Recipe& r = recipeOf(e.recipe);
        EXPECT_EQ(e.ready, Crafting::canCraft(r, f.inventory, f.screen.atTable_, f.screen.infernoForge_)) << e.recipe;
        // The gate works both ways: the forge lists nothing but its own recipes, and no other view
        // lists a forge recipe.
        EXPECT_EQ(r.station == Station::InfernoForge, f.screen.infernoForge_) << e.recipe;
        EXPECT_EQ(e.path, Crafting::isDimensionPath(r)) << e.recipe;
        if (e.ready && !e.path)
            madeNow.insert(r.out.id);
    }
    // Tab 1 follows the path order instead, so ready and waiting entries may mix there.
    if (tab != 1) {
        const auto firstWaiting = std::find_if(l.begin(), l.end(), [](const auto& e) { return !e.ready; });
        // When nothing is waiting, firstWaiting is the end and the empty range passes.
        EXPECT_TRUE(std::none_of(firstWaiting, l.end(), [](const auto& e) { return e.ready; }));
    }
    std::set<ItemId> waitingOutputs;
    // Starts below any real shortfall, so the first waiting entry passes; from then on the value
    // may stay level or grow but not fall.
    int lastShortfall = -1;
    for (const auto& e : l) {
        if (e.ready || e.path)
            continue;
        const ItemId out = recipeOf(e.recipe).out.id;
        // insert reports false when the output is already in the set, which catches a second
        // waiting recipe for the same item.
        EXPECT_TRUE(waitingOutputs.insert(out).second) << "output listed twice: " << out;
        EXPECT_EQ(madeNow.count(out), 0u) << "a craftable output listed as waiting: " << out;
        EXPECT_GE(e.shortfall, lastShortfall);
        lastShortfall = e.shortfall;
    }
}

} // namespace

TEST(ConsoleCraft, ListOrderAndStationGate)
{
    struct Case {
        const char* what;
        bool table;
        bool forge;
    };
    const Case kCases[] = {{"by hand", false, false}, {"at a table", true, false}, {"at the forge", false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each station with the same stock, so any difference between the cases
        // comes from the station alone.
        Fixture f;
        f.inventory.add(item("oak_log"), 12);
        f.inventory.add(item("cobblestone"), 20);
        f.inventory.add(item("iron_ingot"), 5);
        f.inventory.add(item("ashrock"), 40);
        if (c.forge) {
            // The forge view is reached in two steps: the forge is opened as a normal screen, then
            // switched to the crafting view, which must remember the station.
            f.screen.openInfernoForge();
            f.screen.switchToConsoleCrafting();
        } else {
            f.screen.openConsoleCrafting(c.table);
        }
        ASSERT_TRUE(f.screen.consoleCraftingOpen());
        for (int tab = 0; tab < InventoryScreen::craftCategoryCount(); ++tab) {
            SCOPED_TRACE(tab);
            f.screen.craftCategory_ = tab;
            // Writing the tab directly skips what a real tab change does, so the list has to be
            // rebuilt by hand.
            f.screen.rebuildConsoleList();
            expectWellOrdered(f);
        }
        // Back on All as a tab change leaves it: no selection until the rebuild picks one.
        f.screen.craftCategory_ = 0;
        f.screen.consoleSelected_ = -1;
        f.screen.rebuildConsoleList();
        ASSERT_FALSE(f.list().empty());
        const auto& l = f.list();
        const bool tableReady = std::any_of(l.begin(), l.end(), [](const auto& e) {
            return e.ready && recipeOf(e.recipe).station == Station::Table;
        });
        // A ready table recipe must turn up at the table and must not by hand or at the forge,
        // even though the stock is the same.
        EXPECT_EQ(tableReady, c.table);
        if (!c.forge) {
            // Something is craftable, so the first entry is ready and selected.
            EXPECT_TRUE(l.front().ready);
            EXPECT_EQ(f.screen.consoleSelectedRecipe(), l.front().recipe);
            // Recipes that lack only ingredients come before those that lack the station too.
            const auto firstAway = std::find_if(l.begin(), l.end(), [](const auto& e) { return e.shortfall >= 1000; });
            // A shortfall of 1000 or more marks a recipe whose station is missing as well. By hand
            // some entries reach that, and the order check above keeps them at the end; at a table
            // none may.
            EXPECT_EQ(firstAway != l.end(), !c.table);
        }
    }
}

TEST(ConsoleCraft, DimensionsTabKeepsThePathOrder)
{
    Fixture f;
    f.inventory.add(item("bob_fragment"), 5);
    f.screen.openConsoleCrafting(true);
    f.screen.craftCategory_ = 1;
    f.screen.rebuildConsoleList();
    // The expected order comes from Crafting itself, less the forge recipes the table view hides.
    // The two lists must match entry for entry, whether an entry is ready or not.
    std::vector<int> want;
    for (const int r : Crafting::dimensionPaths()) {
        if (recipeOf(r).station != Station::InfernoForge)
            want.push_back(r);
    }
    std::vector<int> got;
    for (const auto& e : f.list()) {
        EXPECT_TRUE(e.path);
        got.push_back(e.recipe);
    }
    EXPECT_EQ(got, want);
    const auto shard = std::find_if(f.list().begin(), f.list().end(), [](const auto& e) {
        return recipeOf(e.recipe).out.id == item("zuvovoz_shard_happy_bob");
    });
    ASSERT_NE(shard, f.list().end());
    // Five fragments are enough for this path, which gives the All tab below one ready path to put
    // first.
    EXPECT_TRUE(shard->ready);
    const int shardRecipe = shard->recipe;

    // In the All tab the ready path leads; paths that are not ready wait behind every ready recipe.
    f.screen.craftCategory_ = 0;
    f.screen.rebuildConsoleList();
    EXPECT_EQ(f.positionOf(shardRecipe), 0);
    const auto& l = f.list();
    const auto firstWaiting = std::find_if(l.begin(), l.end(), [](const auto& e) { return !e.ready; });
    for (auto it = firstWaiting; it != l.end(); ++it)
        EXPECT_FALSE(it->ready);
    // Without this the loop above would prove little: at least one path has to be among the
    // waiting entries.
    EXPECT_TRUE(std::any_of(firstWaiting, l.end(), [](const auto& e) { return e.path; }));
}

TEST(ConsoleCraft, CraftByPadKeysAndPointer)
{
    const ItemId planks = item("planks");
    const ItemId log = item("oak_log");
    int planksRecipe = -1;
    // The recipe is found by its shape, one oak log in and planks out, so the test does not depend
    // on its place in the table.
    for (size_t r = 0; r < Crafting::recipes().size(); ++r) {
        const Recipe& rec = Crafting::recipes()[r];
        if (rec.out.id == planks && rec.in.size() == 1 && rec.in[0].id == log)
            planksRecipe = static_cast<int>(r);
    }
    ASSERT_GE(planksRecipe, 0);

    struct Case {
        const char* what;
        std::vector<int> pad;
        std::vector<int> keys;
        std::vector<int> held;
        int logsLeft; // of 6
    };
    const Case kCases[] = {
        {"A crafts once", {kPadA}, {}, {}, 5},
        {"Enter crafts once", {}, {kKeyEnter}, {}, 5},
        {"X crafts all", {kPadX}, {}, {}, 0},
        {"Shift and Enter craft all", {}, {kKeyEnter}, {kKeyLeftShift}, 0},
        {"A and X in one frame craft all", {kPadA, kPadX}, {}, {}, 0},
        {"nothing pressed", {}, {}, {}, 6},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.inventory.add(log, 6);
        f.screen.openConsoleCrafting(false);
        // Chosen directly, then confirmed by an empty frame. The assert matters because that frame
        // rebuilds the list and could have moved the selection elsewhere.
        f.screen.consoleSelected_ = planksRecipe;
        f.frame({}); // settles the selection
        ASSERT_EQ(f.screen.consoleSelectedRecipe(), planksRecipe);
        int crafts = 0;
        // Called once for each single craft, also when all are made in one press, so six logs used
        // up give six calls.
        f.screen.onCraft_ = [&](uint16_t, int) { ++crafts; };
        // Built here because the case holds vectors and frame takes initializer lists.
        Input in;
        for (const int b : c.pad)
            in.padNow[static_cast<size_t>(b)] = 1;
        for (const int k : c.keys)
            in.keyNow[static_cast<size_t>(k)] = 1;
        for (const int k : c.held)
            in.keyNow[static_cast<size_t>(k)] = in.keyPrev[static_cast<size_t>(k)] = 1;
        f.screen.updateConsoleCraft(in, f.hud, 11.0);
        EXPECT_EQ(f.inventory.count(log), c.logsLeft);
        // Each log gives four planks: one craft leaves 5 logs and 4 planks, craft all leaves 0
        // logs and 24 planks.
        EXPECT_EQ(f.inventory.count(planks), 4 * (6 - c.logsLeft));
        EXPECT_EQ(crafts, 6 - c.logsLeft);
        // Results go straight to the inventory and never hang on the cursor.
        EXPECT_TRUE(f.screen.cursor_.empty());
        // -100 is the value from before any craft, so it must survive a frame in which nothing was
        // made.
        EXPECT_DOUBLE_EQ(f.screen.consoleCraftTime_, crafts > 0 ? 11.0 : -100.0);
    }

    // Pointer: a second click on the selected cell within 0.35 s crafts once; later it only selects.
    Fixture f;
    f.inventory.add(log, 6);
    f.screen.openConsoleCrafting(false);
    f.frame({});
    const int at = f.positionOf(planksRecipe);
    ASSERT_GE(at, 0);
    f.clickAt(f.cellCentre(at), 20.0);
    EXPECT_EQ(f.screen.consoleSelectedRecipe(), planksRecipe);
    const int logsBefore = f.inventory.count(log);
    // 0.4 s after the first click is too late for a double click, so this only selects, but it
    // starts a new window.
    f.clickAt(f.cellCentre(f.positionOf(planksRecipe)), 20.4);
    EXPECT_EQ(f.inventory.count(log), logsBefore);
    // 0.3 s after the second click, inside the window, so one log is used. Measured from the first
    // click it would be 0.7 s, which shows that the latest click counts.
    f.clickAt(f.cellCentre(f.positionOf(planksRecipe)), 20.7);
    EXPECT_EQ(f.inventory.count(log), logsBefore - 1);
    EXPECT_EQ(f.screen.consoleSelectedRecipe(), planksRecipe);
    // The two buttons.
    const auto l = f.screen.consoleLayout(f.hud.size());
    f.clickAt({l.craftButton.x + 5, l.craftButton.y + 5}, 30.0);
    EXPECT_EQ(f.inventory.count(log), logsBefore - 2);
    f.clickAt({l.craftAllButton.x + 5, l.craftAllButton.y + 5}, 31.0);
    EXPECT_EQ(f.inventory.count(log), 0);
}

TEST(ConsoleCraft, TabsArrowsAndScroll)
{
    Fixture f;
    f.inventory.add(item("oak_log"), 12);
    f.screen.openConsoleCrafting(false);
    const int last = InventoryScreen::craftCategoryCount() - 1;
    f.frame({kPadLeftBumper});
    // Going back from tab 0 wraps round to the last one, and the next step forward wraps to 0
    // again.
    EXPECT_EQ(f.screen.craftCategory_, last);
    f.frame({kPadRightBumper});
    EXPECT_EQ(f.screen.craftCategory_, 0);
    ASSERT_FALSE(f.list().empty());
    // A tab change drops the old selection and scroll, so the view starts at the first entry.
    EXPECT_EQ(f.screen.consoleSelectedRecipe(), f.list().front().recipe);
    EXPECT_EQ(f.screen.consoleScroll_, 0);
    // Both bumpers in one frame: back wins.
    f.frame({kPadLeftBumper, kPadRightBumper});
    EXPECT_EQ(f.screen.craftCategory_, last);
    // A click on a tab picks it.
    const auto l = f.screen.consoleLayout(f.hud.size());
    f.clickAt({l.tabs[3].x + 1, l.tabs[3].y + 1}, 12.0);
    EXPECT_EQ(f.screen.craftCategory_, 3);

    // The arrows move the selection; moving far down scrolls it into view.
    f.frame({kPadRightBumper, kPadRightBumper, kPadRightBumper, kPadRightBumper}); // one step: Food
    f.screen.craftCategory_ = 0;
    // Clearing the selection makes the rebuild choose the first entry, which the single step right
    // below counts from.
    f.screen.consoleSelected_ = -1;
    f.screen.rebuildConsoleList();
    const int n = static_cast<int>(f.list().size());
    // The list must be longer than one page, or there would be nothing to scroll.
    ASSERT_GT(n, l.cols * l.rows);
    f.frame({}, {kKeyRight});
    EXPECT_EQ(f.screen.consoleSelectedRecipe(), f.list()[1].recipe);
    for (int i = 0; i < 40; ++i)
        f.frame({}, {264});
    // Forty steps down run well past the end; the selection must stop on the final entry even if
    // the last row is not full.
    EXPECT_EQ(f.screen.consoleSelectedRecipe(), f.list()[static_cast<size_t>(n - 1)].recipe);
    const int lastRow = (n - 1) / l.cols;
    // Scrolled just far enough to make the last row the bottom one. With 100 entries in 11 columns
    // and 7 rows, lastRow is 9 and the scroll 3, which shows rows 3 to 9.
    EXPECT_EQ(f.screen.consoleScroll_, lastRow - l.rows + 1);
}

TEST(ConsoleCraft, EmptyTabLeaveAndReenter)
{
    // The forge makes no food, so that tab is empty there.
    Fixture f;
    f.screen.openInfernoForge();
    f.screen.switchToConsoleCrafting();
    f.screen.craftCategory_ = 5;
    f.screen.consoleSelected_ = -1;
    f.frame({});
    ASSERT_TRUE(f.list().empty());
    EXPECT_EQ(f.screen.consoleSelectedRecipe(), -1);
    // Every craft press at once, with no entry to act on, must leave the selection at -1.
    f.frame({kPadA, kPadX}, {kKeyEnter});
    EXPECT_EQ(f.screen.consoleSelectedRecipe(), -1);

    // Y leaves for the inventory view, the screen stays open and the press is spent.
    Input in;
    // The Input is kept here instead of going through frame, so the test can see afterwards that
    // the press was used up.
    in.padNow[kPadY] = 1;
    f.screen.updateConsoleCraft(in, f.hud, 5.0);
    EXPECT_TRUE(f.screen.isOpen());
    EXPECT_FALSE(f.screen.consoleCraftingOpen());
    EXPECT_TRUE(f.screen.controllerActive_);
    EXPECT_EQ(f.screen.controllerIndex_, -1);
    // Otherwise the inventory view, handed the same Input in this frame, would react to Y a second
    // time.
    EXPECT_FALSE(in.padPressed(kPadY));

    // Re-entering keeps the tab; a held stack goes to storage first.
    const ItemId stone = item("stone");
    // A stack on the cursor has no place in the crafting view, so all 17 must move to the
    // inventory on entry.
    f.screen.cursor_ = ItemStack(stone, 17);
    f.screen.switchToConsoleCrafting();
    EXPECT_TRUE(f.screen.consoleCraftingOpen());
    EXPECT_TRUE(f.screen.cursor_.empty());
    EXPECT_EQ(f.inventory.count(stone), 17);
    EXPECT_EQ(f.screen.craftCategory_, 5);

    // Not over a chest, a machine, the foundry or the library; closed, nothing happens.
    std::array<ItemStack, 27> slots{};
    f.screen.openChest(slots.data());
    f.screen.switchToConsoleCrafting();
    EXPECT_FALSE(f.screen.consoleCraftingOpen());
    f.screen.openCreative();
    f.screen.switchToConsoleCrafting();
    EXPECT_FALSE(f.screen.consoleCraftingOpen());
    f.screen.close();
    f.screen.switchToConsoleCrafting();
    EXPECT_FALSE(f.screen.consoleCraftingOpen());
    // Changing views must not open a closed screen.
    f.screen.switchToInventory();
    EXPECT_FALSE(f.screen.isOpen());
}

TEST(ConsoleCraft, PanelLayout)
{
    Fixture f;
    // The usual size, a small one and a very wide one; the panel has to stay inside each.
    const glm::vec2 kSizes[] = {{1280, 720}, {640, 480}, {1920, 720}};
    for (const glm::vec2 size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const auto l = f.screen.consoleLayout(size);
        EXPECT_GE(l.origin.x, 0);
        EXPECT_GE(l.origin.y, 0);
        EXPECT_LE(l.origin.x + l.size.x, size.x);
        EXPECT_LE(l.origin.y + l.size.y, size.y);
        EXPECT_GE(l.cell, 54);
        EXPECT_LE(l.cell, 66);
        ASSERT_EQ(static_cast<int>(l.tabs.size()), InventoryScreen::craftCategoryCount());
        // The grid's columns fit the list; buttons sit side by side in the details.
        EXPECT_LE(static_cast<float>(l.cols) * (l.cell + l.gap) - l.gap, l.list.z + 1e-3f);
        // The craft all button ends 14 units short of the right edge of the details.
        EXPECT_NEAR(l.craftAllButton.x + l.craftAllButton.z, l.detail.x + l.detail.z - 14, 1e-3f);
    }
    const auto l = f.screen.consoleLayout({1280, 720});
    EXPECT_EQ(l.size, glm::vec2(1180, 664));
    // Centred: (1280 - 1180) / 2 = 50 and (720 - 664) / 2 = 28.
    EXPECT_EQ(l.origin, glm::vec2(50, 28));
    EXPECT_EQ(l.list, glm::vec4(76, 168, 660.8f, 420));
    EXPECT_EQ(l.cell, 54); // floor(420 / 9) - 6 = 40, raised to 54
    // Eleven cells of 54 take 594 of the 660.8, which leaves 66.8 for the ten gaps; a twelfth
    // would not fit.
    EXPECT_EQ(l.cols, 11);
    EXPECT_EQ(l.rows, 7);
    // (731.6 - 100) / 7 is about 90.23, so the second tab starts near 50 + 66 + 90.23 + 6 =
    // 212.23.
    const float t = (0.62f * 1180 - 100) / 7; // under the 92 cap
    EXPECT_NEAR(l.tabs[1].x, 50 + 66 + t + 6, 1e-3f);
    EXPECT_NEAR(l.tabs[1].z, t, 1e-3f);
    EXPECT_EQ(l.tabs[1].y, 78);
}
