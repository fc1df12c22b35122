// The inventory screen's drawing: its primitives on a capture device, each open
// kind drawn on a capture device (panes inside the window, an icon for every
// filled slot, nothing changed), and the same kinds drawn by the real OpenGL
// device under Xvfb over a generated world's ground, saved as
// inventory_<kind>.png beside the test program.

#include "support/GlTestSupport.h"
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/CellFaces.h"
#include "block/ItemRegistry.h"
#include "render/AtlasBuilder.h"
#include "render/HudRenderer.h"
#include "render/ItemMeshes.h"
#include "render/Texture.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"
#include "util/Paths.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Callers must have run ItemRegistry::init() first, since every name here is looked up at run
// time. A misspelt name is not caught by the compiler.
ItemId id(const char* name)
{
    return ItemRegistry::byName(name);
}

// One open kind of the screen with the contents it is shown with.
struct Scene {
    const char* name;
    // Fills the container where the kind needs it and then opens the screen over it. The array
    // belongs to the caller, whose data() pointer several scenes hand to the screen, so it has to
    // outlive the screen's use of it.
    std::function<void(InventoryScreen&, Inventory&, std::array<ItemStack, 27>&)> open;
};

// Gives every scene the same contents to draw. Hotbar slot 3 is left empty between filled ones, so
// a frame shows both sorts of slot, and the 1234 in slot 4 makes a four-digit count. Needs the
// item registry filled, because it goes through id().
void stockInventory(Inventory& inv)
{
    inv.slot(0) = ItemStack(id("stone"), 64);
    inv.slot(1) = ItemStack(id("diamond_sword"), 1);
    inv.slot(2) = ItemStack(id("bread"), 12);
    inv.slot(4) = ItemStack(id("oak_planks"), 1234);
    for (const char* n : {"iron_ingot", "stick", "coal", "apple", "cobblestone", "diamond", "oak_log", "torch"})
        inv.addToStorage(id(n), 20);
    inv.armor(0) = ItemStack(id("iron_helmet"), 1);
    inv.offhand() = ItemStack(id("shield"), 1);
    inv.cycleFavoriteTier(id("diamond"), 1);
}

// Builds a fresh list on each call. The survival scene has to stay first: several tests below take
// scenes()[0] and expect its crafting tabs and its pad prompts. A scene's name also becomes part
// of its picture's file name, so two scenes with one name would overwrite each other's picture.
std::vector<Scene> scenes()
{
    return {
        {"survival", [](InventoryScreen& s, Inventory&, auto&) { s.open(true); }},
        {"creative", [](InventoryScreen& s, Inventory&, auto&) { s.openCreative(); }},
        {"console", [](InventoryScreen& s, Inventory&, auto&) { s.openConsoleCrafting(true); }},
        {"furnace",
         [](InventoryScreen& s, Inventory&, std::array<ItemStack, 27>& c) {
             c[0] = ItemStack(id("iron_ore"), 8);
             c[1] = ItemStack(id("coal"), 3);
             // From here the container slots serve as plain numbers: only count is set and no item
             // id is given. 800 of 1600 is the same pair that machineFuelStatus words as 50% left.
             c[3].count = 800; // burning, half of the coal left
             c[4].count = 1600;
             c[5].count = 100; // cook progress
             s.openFurnace(c.data(), MachineMode::Furnace);
         }},
        {"distiller",
         [](InventoryScreen& s, Inventory&, std::array<ItemStack, 27>& c) {
             c[0] = ItemStack(id("apple"), 5);
             s.openFurnace(c.data(), MachineMode::Distiller);
         }},
        {"foundry",
         [](InventoryScreen& s, Inventory&, std::array<ItemStack, 27>& c) {
             c[25].count = 20;
             c[26].count = 64;
             s.openMetalFoundry(c.data());
         }},
        {"chest",
         [](InventoryScreen& s, Inventory&, std::array<ItemStack, 27>& c) {
             c[3] = ItemStack(id("gold_ingot"), 9);
             s.openChest(c.data());
         }},
        {"hub",
         [](InventoryScreen& s, Inventory&, std::array<ItemStack, 27>& c) {
             JadeMachines::MachineOverview m;
             m.position = {12, 70, -4};
             m.block = BlockId::MachineManagementHub;
             m.name = "West smelter";
             m.busy = true;
             m.craftsLeft = 3;
             m.recipes.push_back({{{id("iron_ore"), 2}}, id("iron_ingot"), 2});
             // A recipe with an empty ingredient list, so the hub's drawing also has to cope with
             // a row that takes nothing in.
             m.recipes.push_back({{}, id("coal"), 1});
             c[23].count = 1;
             c[24].count = 2;
             // The same machine is passed twice, which gives the overview a list of two entries
             // with equal names and positions.
             s.openJadeMachine(c.data(), BlockId::MachineManagementHub, {m, m});
         }},
        {"gamepad",
         [](InventoryScreen& s, Inventory&, auto&) {
             s.open(false);
             // The pad and keyboard state is set straight on the screen after open(), so no input
             // frames have to be played to reach it.
             s.padActive_ = true;
             s.controllerActive_ = true;
             s.controllerIndex_ = 0;
             s.controllerKeyboardOpen_ = true;
             s.keyboardKey_ = 12;
         }},
        {"tipcard",
         [](InventoryScreen& s, Inventory&, auto&) {
             s.open(false);
             // Names the hovered item directly, because the rig parks the pointer outside the
             // window where nothing can be hovered. The picture test reads this same field to know
             // that a tip card may cover slots.
             s.stageHoverItem_ = id("diamond_sword");
         }},
    };
}

// A screen over a stocked inventory, opened as the scene says.
struct RenderRig {
    Inventory inventory;
    Settings settings;
    // Built from the two members above, so it must stay declared below them: members are
    // initialised in the order of declaration.
    InventoryScreen screen{inventory, settings};
    std::array<ItemStack, 27> container{};

    // The order matters. The registries come first because stocking looks items up by name, and
    // the scene opens over an inventory that is already stocked. The pointer is parked last, 50
    // units outside the top left corner, so that whatever opening did to it, no slot or tab starts
    // out hovered. The scene is read only in here, so it may be a temporary.
    explicit RenderRig(const Scene& scene)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        stockInventory(inventory);
        scene.open(screen, inventory, container);
        screen.pointer_ = {-50.0f, -50.0f};
    }
    // Adds up the item counts in the hotbar, the storage, the container and the held stack, so
    // checkFrame can compare the sum before and after a draw. Worn armour and the offhand are not
    // part of it, and a stack that merely moves between the counted places leaves the sum as it
    // was.
    int64_t total() const
    {
        int64_t n = 0;
        for (int i = 0; i < 9; ++i)
            n += inventory.slot(i).empty() ? 0 : inventory.slot(i).count;
        for (const ItemStack& s : inventory.storage())
            n += s.empty() ? 0 : s.count;
        for (const ItemStack& s : container)
            n += s.empty() ? 0 : s.count;
        return n + (screen.cursor_.empty() ? 0 : screen.cursor_.count);
    }
};

// Takes r as x, y, width, height and counts the window's edges as inside: in a 1280 wide window a
// pane at x 1000 may be 280 wide, but not 281.
bool within(const glm::vec4& r, glm::vec2 size)
{
    return r.x >= 0.0f && r.y >= 0.0f && r.x + r.z <= size.x && r.y + r.w <= size.y;
}

// The panes of the open kind lie inside the window and every filled, shown
// slot gets an item icon; drawing changes nothing.
void checkFrame(RenderRig& rig, uitest::CaptureHud& cap, const Texture& items)
{
    const glm::vec2 size = cap.hud.size();
    const int64_t before = rig.total();
    // Throws away whatever was captured earlier, so the shapes taken after render() belong to this
    // frame alone.
    cap.take();
    rig.screen.render(cap.hud, items, 2.0f);
    const std::vector<uitest::Shape> shapes = cap.take();
    EXPECT_EQ(rig.total(), before);
    if (rig.screen.consoleCraftingOpen()) {
        // The console has its own layout and no slot views, so it is judged by its outer rectangle
        // and a least number of icons, and the pane and slot checks below are skipped.
        const InventoryScreen::ConsoleLayout l = rig.screen.consoleLayout(size);
        EXPECT_TRUE(within({l.origin, l.size}, size));
        EXPECT_GE(uitest::only(shapes, "hud_icon").size(), 9u); // tabs and at least the stocked hotbar
        return;
    }
    EXPECT_TRUE(within(rig.screen.inventoryPanelRect(), size));
    if (!rig.screen.chest_ && !rig.screen.machine_ && !rig.screen.foundry_) {
        EXPECT_TRUE(within(rig.screen.equipmentPanelRect(size), size));
    }
    if (rig.screen.jadeMachine_) {
        EXPECT_TRUE(within(rig.screen.hubOverviewRect(), size));
    }
    size_t filled = 0;
    for (const InventoryScreen::SlotView& v : rig.screen.views_) {
        if (v.hidden || v.st->empty())
            continue;
        EXPECT_TRUE(within({v.x, v.y, v.w, v.h}, size)) << "view at " << v.x << "," << v.y;
        ++filled;
    }
    // Keeps the loop above from passing without having checked anything: the stocked hotbar alone
    // holds four stacks.
    EXPECT_GE(filled, 3u);
    // A lower bound and not an equality, because one slot can take several icon draws: a block
    // shown as a cube, such as stone, takes three, one for each face.
    EXPECT_GE(uitest::only(shapes, "hud_icon").size(), filled);
    // Every shape of the frame is checked, not just the panes, with one unit of slack at each edge
    // for strokes and soft borders.
    for (const uitest::Shape& s : shapes) {
        EXPECT_GE(s.x0, -1.0f);
        EXPECT_GE(s.y0, -1.0f);
        EXPECT_LE(s.x1, size.x + 1.0f);
        EXPECT_LE(s.y1, size.y + 1.0f);
    }
}

// Two opaque white layers of 16 by 16 RGBA pixels. What they show does not matter to the capture,
// but the texture must really be created: given an empty Texture, a block slot draws one flat tile
// in place of its cube's three faces.
Texture captureAtlas(rhi::Device& device)
{
    Texture t;
    std::vector<uint8_t> px(16 * 16 * 4 * 2, 255);
    t.create2DArray(device, 16, 16, 2, px.data(), false, true);
    return t;
}

} // namespace

TEST(InventoryDraw, EveryKindKeepsItsPanesInsideAndDrawsEveryFilledSlot)
{
    for (const glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(960, 720)}) {
        for (const Scene& scene : scenes()) {
            SCOPED_TRACE(std::string(scene.name) + " " + std::to_string(window.x));
            // A new rig for each scene and window, so no open kind, held stack or container number
            // carries over from the scene before.
            RenderRig rig(scene);
            uitest::CaptureHud cap;
            // Has to come before checkFrame, which takes the bounds it tests against from
            // cap.hud.size().
            cap.hud.begin(window.x, window.y, window.x, window.y);
            const Texture items = captureAtlas(cap.dev);
            checkFrame(rig, cap, items);
        }
    }
}

// A crafting tab under the pointer writes its name on the hint line under the
// slots; with the pointer off every tab the line stays empty.
TEST(InventoryDraw, AHoveredCraftTabNamesItselfOnTheHintLine)
{
    RenderRig rig(scenes()[0]);
    uitest::CaptureHud cap;
    const Texture items = captureAtlas(cap.dev);
    const glm::vec2 size = cap.hud.size();
    // The glyphs of the text drawn where the hint line's text starts; -1 for none.
    const auto hintGlyphs = [&]() {
        // Finds the hint by where it sits, as the capture knows no names: text starting within 6
        // units of the pane's left edge plus 16, and between 8 and 30 units below the slots. The
        // pane and boundsMax_ are read after render(), so they match the frame being searched.
        cap.take();
        rig.screen.render(cap.hud, items, 2.0f);
        const glm::vec4 pane = rig.screen.inventoryPanelRect();
        for (const uitest::Shape& s : uitest::only(cap.take(), "hud_text"))
            if (std::fabs(s.x0 - (pane.x + 16.0f)) < 6.0f && s.y0 > rig.screen.boundsMax_.y + 8.0f &&
                s.y0 < rig.screen.boundsMax_.y + 30.0f)
                return s.glyphs();
        return -1;
    };
    EXPECT_EQ(hintGlyphs(), -1);
    const std::vector<InventoryScreen::CraftTab> tabs = rig.screen.craftCategoryTabs(cap.hud, size);
    ASSERT_EQ(tabs.size(), 7u);
    for (const InventoryScreen::CraftTab& tab : tabs) {
        SCOPED_TRACE(tab.label);
        // Tab rectangles come in the crafting pane's own layout and must be mapped to where they
        // are drawn before the pointer can hit them. The pointer then goes to the centre: a mapped
        // rectangle of 100, 40, 30, 20 gives 115, 50.
        const glm::vec4 r = rig.screen.transformCraftRect(tab.rect, size);
        rig.screen.pointer_ = {r.x + r.z / 2.0f, r.y + r.w / 2.0f};
        EXPECT_STREQ(tab.label, InventoryScreen::craftCategoryName(tab.index));
        // The hint is matched by its glyph count and not by its letters. The check above ties the
        // label to the category's name, and this one ties the hint to the label's length.
        EXPECT_EQ(hintGlyphs(), static_cast<int>(std::strlen(tab.label)));
    }
}

TEST(InventoryDraw, ClosedScreenDrawsNothingAndPendingSharedStorageOnlyWaits)
{
    RenderRig rig(scenes()[0]);
    uitest::CaptureHud cap;
    const Texture items = captureAtlas(cap.dev);
    rig.screen.close();
    rig.screen.render(cap.hud, items, 1.0f);
    EXPECT_TRUE(cap.take().empty());

    std::array<ItemStack, 27> chest{};
    rig.screen.openChest(chest.data());
    // Set after openChest(), so that opening cannot overwrite it. While it is set, one line of
    // text and no icons are expected, although the hotbar is stocked.
    rig.screen.sharedPending_ = true;
    rig.screen.render(cap.hud, items, 1.0f);
    const std::vector<uitest::Shape> shapes = cap.take();
    EXPECT_EQ(uitest::only(shapes, "hud_text").size(), 1u);
    EXPECT_TRUE(uitest::only(shapes, "hud_icon").empty());
}

TEST(InventoryDraw, HeldStackHidesTheTipCardAndRidesOnThePointer)
{
    RenderRig rig(scenes()[0]);
    uitest::CaptureHud cap;
    const Texture items = captureAtlas(cap.dev);
    rig.screen.stageHoverItem_ = id("diamond_sword");
    rig.screen.render(cap.hud, items, 1.0f);
    // The baseline frame, with the tip card showing. take() also empties the capture, so the next
    // take holds the second frame alone.
    const size_t withCard = cap.take().size();
    rig.screen.cursor_ = ItemStack(id("stick"), 5);
    rig.screen.render(cap.hud, items, 1.0f);
    const std::vector<uitest::Shape> shapes = cap.take();
    EXPECT_LT(shapes.size(), withCard + 12); // the card's rows are gone; the note and its count came
    const glm::vec2 p = rig.screen.pointer_;
    const uitest::Shape& last = shapes.back(); // the count is drawn last
    EXPECT_TRUE(last.is("hud_text"));
    // The count ends 3 units inside an edge that lies 22 to the right of the pointer, half the
    // width of a 44 unit slot. With the pointer parked at -50 that is -50 + 22 - 3 = -31.
    EXPECT_NEAR(last.x1, p.x + 22.0f - 3.0f, 1.5f);
}

TEST(InventoryDraw, SlotCountsAndBadges)
{
    BlockRegistry::init();
    ItemRegistry::init();
    uitest::CaptureHud cap;
    const Texture items = captureAtlas(cap.dev);
    struct Case {
        int count;
        int glyphs; // 0: nothing drawn
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{1234, 4}}) {
        // A single item gets no number, and larger counts are written out in full: 1234 gives four
        // glyphs, with no separator or shortening.
        drawSlotCount(cap.hud, 100, 100, 44, 44, c.count);
        const std::vector<uitest::Shape> s = uitest::only(cap.take(), "hud_text");
        ASSERT_EQ(s.size(), c.glyphs == 0 ? 0u : 1u) << c.count;
        if (c.glyphs > 0) {
            EXPECT_EQ(s[0].glyphs(), c.glyphs);
            EXPECT_NEAR(s[0].x1, 100 + 44 - 3, 1.0f); // right edge three units in
        }
    }
    // An empty, quiet slot shows only its eight corner strokes; hovering swaps them for a ring.
    drawSlot(cap.hud, items, 0, 0, 44, 44, ItemStack(), 3, false, true, 0, false, false, false);
    // The call passes tier 3 and the deletion mark as well, yet neither may show on an empty slot:
    // a badge drawn here would raise the count above eight.
    EXPECT_EQ(cap.take().size(), 8u);
    drawSlot(cap.hud, items, 0, 0, 44, 44, ItemStack(), 0, false, false, 0, true, false, false);
    EXPECT_EQ(cap.take().size(), 4u);
    // A filled slot with a tier and a deletion mark: card, icon (a cube's three
    // faces), two badge disks and the mark.
    drawSlot(cap.hud, items, 0, 0, 44, 44, ItemStack(id("stone"), 3), 2, false, true, 0, false, false, false);
    const std::vector<uitest::Shape> filled = cap.take();
    EXPECT_EQ(uitest::only(filled, "hud_icon").size(), 3u);
    // Without a device texture for the block atlas the block keeps its flat tile.
    const Texture none;
    drawSlot(cap.hud, none, 0, 0, 44, 44, ItemStack(id("stone"), 3), 2, false, true, 0, false, false, false);
    EXPECT_EQ(uitest::only(cap.take(), "hud_icon").size(), 1u);
    // Looks back at the capture taken with the real atlas, not at the flat tile just drawn. The
    // deletion mark has to be the last draw, on top of the icon and the badges.
    EXPECT_TRUE(filled.back().is("hud_solid"));
    EXPECT_EQ(filled.back().colour, kInvText); // the minus bar
    // A trash slot always shows the can on the red-brown well.
    drawSlot(cap.hud, items, 0, 0, 44, 44, ItemStack(), 0, true, false, 0, false, false, false);
    const std::vector<uitest::Shape> trash = cap.take();
    ASSERT_FALSE(trash.empty());
    // The well must be the first shape, since anything drawn before it would be covered.
    EXPECT_EQ(trash.front().colour, kSlotTrashWell);
}

TEST(InventoryDraw, GaugesAndNames)
{
    uitest::CaptureHud cap;
    const glm::vec4 unlit{0.2f, 0.17f, 0.16f, 0.92f};
    // The gauge has 12 rows. Half a tank lights 6, while 0.01 works out at 0.12 of a row and must
    // still light one, so a fire that is nearly out never looks dead; only zero lights none.
    for (const auto& [level, lit] : std::vector<std::pair<float, int>>{{0.0f, 0}, {0.01f, 1}, {0.5f, 6}, {1.0f, 12}}) {
        invFlameGauge(cap.hud, 50, 0, 20, 48, level);
        int rows = 0;
        // Lit rows are told by red and green alone, so their blue and alpha are free to vary from
        // row to row.
        for (const uitest::Shape& s : cap.take())
            rows += s.colour.r == 1.0f && s.colour.g == 0.56f ? 1 : 0;
        EXPECT_EQ(rows, lit) << level;
    }
    (void)unlit;
    // A sliver of a level bar keeps its rounded ends whole.
    invLevelBar(cap.hud, 0, 0, 100, 10, 0.01f, kInvAmber);
    const std::vector<uitest::Shape> bar = cap.take();
    float fillW = 0.0f;
    for (const uitest::Shape& s : bar)
        if (s.colour == kInvAmber)
            fillW = std::max(fillW, s.w());
    // One percent of 100 would be a fill 1 unit wide. It is widened to the bar's height of 10, the
    // least that holds both rounded ends.
    EXPECT_NEAR(fillW, 10.0f, 0.5f);
    // The least width must not apply at zero: an empty bar shows no fill colour at all.
    invLevelBar(cap.hud, 0, 0, 100, 10, 0.0f, kInvAmber);
    for (const uitest::Shape& s : cap.take())
        EXPECT_NE(s.colour, kInvAmber);
    // An arrow ending at or before its start draws nothing.
    invArrowShape(cap.hud, 10, 10, 50, 10, 10, kInvText);
    EXPECT_TRUE(cap.take().empty());

    // The pairs fit 4 percent a point up to 20 points, then 1 percent a point, held at 90: 25
    // points give 80 + 5 = 85, and 99 points give no more than 30 do.
    for (const auto& [points, percent] : std::vector<std::pair<int, int>>{{0, 0}, {20, 80}, {25, 85}, {30, 90}, {99, 90}})
        EXPECT_EQ(armorBlockedPercent(points), percent) << points;
    EXPECT_EQ(titleCase("iron_pickaxe"), "Iron Pickaxe");
    // Underscores become spaces and the rest of each word is lowered, so capitals in the input do
    // not survive. A null name gives an empty string.
    EXPECT_EQ(titleCase("TNT_minecart_X"), "Tnt Minecart X");
    EXPECT_EQ(titleCase(nullptr), "");
    EXPECT_EQ(machineFuelStatus(0, 0, false), "Add anything that burns");
    EXPECT_EQ(machineFuelStatus(0, 1600, true), "Ready to burn");
    EXPECT_EQ(machineFuelStatus(800, 1600, true), "Burning - 50% left");
    // A burn with a total of zero has to read as 0%, so the total may not be used as a divisor
    // unchecked.
    EXPECT_EQ(machineFuelStatus(5, 0, false), "Burning - 0% left");
}

namespace {

// The top blocks of a generated patch of overworld, one pixel per column,
// coloured by the average of their top face's atlas tile and shaded by height.
std::vector<uint8_t> groundPicture(int& w, int& h)
{
    int tile = 0, layers = 0;
    const std::vector<uint8_t> atlas = AtlasBuilder::buildPixels(tile, layers);
    WorldGen gen(20261217u);
    // 160 by 96 is 10 by 6 chunks of 16 columns each. These sizes and the two chunk loops must
    // change together, or pixels are written outside the buffer or left white.
    w = 160;
    h = 96;
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
    for (int cz = 0; cz < 6; ++cz)
        for (int cx = 0; cx < 10; ++cx) {
            // Shifts the patch so that it surrounds the world's origin: chunks -5 to 4 along x and
            // -3 to 2 along z.
            Chunk chunk(ChunkPos{cx - 5, cz - 3});
            gen.generateChunk(chunk);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    // Walks down from the top to the first block that is not air. The walk stops
                    // at y 0 without testing it, so an empty column ends there instead of running
                    // below the world.
                    int y = 255;
                    while (y > 0 && BlockRegistry::get(chunk.getBlock(x, y, z)).isAir())
                        --y;
                    const int layer = BlockRegistry::get(chunk.getBlock(x, y, z)).tiles[FACE_POS_Y];
                    float sum[3] = {0, 0, 0};
                    // Byte offset of the tile's layer; with 16 pixel tiles, layer 3 starts at 3 *
                    // 16 * 16 * 4 = 3072. The clamp keeps a layer number outside the atlas from
                    // reading past it.
                    const size_t base = static_cast<size_t>(std::clamp(layer, 0, layers - 1)) * tile * tile * 4;
                    for (int k = 0; k < tile * tile; ++k)
                        for (int c = 0; c < 3; ++c)
                            sum[c] += atlas[base + static_cast<size_t>(k) * 4 + static_cast<size_t>(c)];
                    // Brightness runs from 0.6 at height 40 and below to 1.0 at 100 and above; a
                    // column topping out at 70 gets 0.8.
                    const float shade = 0.6f + 0.4f * static_cast<float>(std::clamp(y - 40, 0, 60)) / 60.0f;
                    // Just the three colour bytes are written below; alpha keeps the 255 the
                    // buffer was filled with.
                    uint8_t* p = &rgba[static_cast<size_t>(((cz * 16 + z) * w + cx * 16 + x) * 4)];
                    for (int c = 0; c < 3; ++c)
                        p[c] = static_cast<uint8_t>(std::min(sum[c] / static_cast<float>(tile * tile) * shade, 255.0f));
                }
        }
    return rgba;
}

} // namespace

// The size given here must match the 1280 and 720 written out in the test, which sizes its pixel
// buffer and its readback by them.
class InventoryDrawGl : public test::GlSuite<1280, 720> {};

TEST_F(InventoryDrawGl, EveryKindOverTheWorldIsSavedAsAPicture)
{
    HudRenderer hud;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(hud.init(*device));
    testing::internal::GetCapturedStderr();
    Texture blocks = AtlasBuilder::build(*device);
    // Keeps a copy of the item texels in memory, against which the pixels read back from the frame
    // are compared further down.
    std::vector<uint8_t> itemPixels;
    Texture itemAtlas = AtlasBuilder::buildItems(*device, &itemPixels);
    hud.itemAtlas = &itemAtlas;
    int gw = 0, gh = 0;
    const std::vector<uint8_t> ground = groundPicture(gw, gh);
    Texture world;
    world.create2D(*device, gw, gh, ground.data(), true);

    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        RenderRig rig(scene);
        std::vector<uint8_t> px(1280u * 720u * 3u);
        device->beginFrame(1280, 720);
        device->beginPass({}, true, true, {0, 0, 0, 1});
        hud.begin(1280, 720, 1280, 720);
        // Drawn before the screen so the ground lies behind it; the 160 by 96 picture is stretched
        // over the whole window.
        hud.image(0, 0, 1280, 720, world, glm::vec4(1.0f));
        rig.screen.render(hud, blocks, 2.0f);
        // Must happen before the buffers are swapped, because OpenGL leaves the back buffer's
        // contents undefined after a swap.
        device->readbackBackbuffer(1280, 720, px.data());
        device->endPass(device->currentEncoder());
        device->endFrame();
        window->swapBuffers();
        const std::string png = paths::exeDir() + "/inventory_" + scene.name + ".png";
        EXPECT_NE(stbi_write_png(png.c_str(), 1280, 720, 3, px.data(), 1280 * 3), 0) << png;

        // Every filled slot shows more than its card's one flat colour, and, where no
        // tip card may cover it, colours of its own item's opaque pixels: its icon.
        if (rig.screen.consoleCraftingOpen() || rig.screen.controllerKeyboardOpen_)
            continue; // the console has no views; the keyboard covers the hotbar
        for (const InventoryScreen::SlotView& v : rig.screen.views_) {
            if (v.hidden || v.st->empty() || v.note)
                continue;
            // Only fully opaque texels are collected. A translucent one blends with the card
            // behind it and would reach the screen as some other colour.
            std::set<std::array<uint8_t, 3>> iconColours;
            int opaqueTexels = 0;
            // One item layer is 16 * 16 * 4 = 1024 bytes and the item's id is its layer number, so
            // item 3 starts at byte 3072. The 256 texels in the loop below rest on the same tile
            // size.
            const uint8_t* layer = itemPixels.data() + static_cast<size_t>(v.st->id) * 1024;
            for (int i = 0; i < 256; ++i)
                if (layer[i * 4 + 3] == 255) {
                    iconColours.insert({layer[i * 4], layer[i * 4 + 1], layer[i * 4 + 2]});
                    ++opaqueTexels;
                }
            std::set<std::array<uint8_t, 3>> seen;
            int iconPixels = 0;
            // Samples the 16 by 16 pixels around the slot's centre, which keeps clear of the
            // slot's border and corners.
            const int cx = static_cast<int>(v.x + v.w / 2), cy = static_cast<int>(v.y + v.h / 2);
            for (int y = cy - 8; y < cy + 8; ++y)
                for (int x = cx - 8; x < cx + 8; ++x) {
                    const uint8_t* p = &px[(static_cast<size_t>(y) * 1280 + x) * 3];
                    seen.insert({p[0], p[1], p[2]});
                    // Colours must match exactly, so tinting or smoothing item icons would make
                    // this count drop.
                    iconPixels += iconColours.count({p[0], p[1], p[2]}) != 0 ? 1 : 0;
                }
            EXPECT_GE(seen.size(), 2u) << "slot at " << v.x << "," << v.y;
            // A mostly translucent icon (glass, a fluid) shows few opaque pixels, if any.
            // A block drawn as a cube shows its shaded block tiles instead (the
            // survival HUD's picture tests its faces).
            itemmodel::IsoQuad faces[6];
            const ItemDef& def = ItemRegistry::get(v.st->id);
            const bool cube = def.isBlock && itemmodel::isoBlockIcon(def.blockId, faces) > 0;
            if (opaqueTexels > 0 && !cube && rig.screen.stageHoverItem_ == ITEM_NONE) {
                // An icon with at least 16 opaque texels must show 9 or more matching pixels out
                // of the 256 sampled; one with fewer needs a single match.
                EXPECT_GT(iconPixels, opaqueTexels >= 16 ? 8 : 0)
                    << "slot at " << v.x << "," << v.y << " shows item " << v.st->id;
            }
        }
    }
}

TEST(InventoryDraw, PadPromptsFollowTheOpenKindAndTheHeldStack)
{
    // Joins the labels in order, each followed by a comma, so the strings expected below end in a
    // comma and a changed order fails as well.
    auto labels = [](const InventoryScreen& s) {
        std::string out;
        for (const padui::Prompt& p : s.padPrompts())
            out += p.label + ",";
        return out;
    };
    RenderRig rig(scenes()[0]);
    EXPECT_EQ(labels(rig.screen), "Take,Half,Quick move,Crafting,Drop,Search,Close,");
    rig.screen.cursor_ = ItemStack(id("stick"), 2);
    // Six characters are exactly "Place,", so only the first prompt is compared here.
    EXPECT_EQ(labels(rig.screen).substr(0, 6), "Place,");
    // The held stack is put away first; otherwise the next list would begin with Place instead of
    // Take. From here each kind is opened straight over the last one, without a close() between
    // them.
    rig.screen.cursor_ = ItemStack();
    rig.screen.openCreative();
    EXPECT_EQ(labels(rig.screen), "Take,Half,Quick move,Search,Close,");
    std::array<ItemStack, 27> chest{};
    rig.screen.openChest(chest.data());
    EXPECT_EQ(labels(rig.screen), "Take,Half,Quick move,Drop,Search,Close,");
    // The on-screen keyboard takes over the pad, so its two prompts replace the chest's list
    // instead of joining it.
    rig.screen.controllerKeyboardOpen_ = true;
    EXPECT_EQ(labels(rig.screen), "Type,Close keyboard,");
}
