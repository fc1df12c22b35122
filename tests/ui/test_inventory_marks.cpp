// What the inventory screen puts where a player looks: the tip card's lines in
// reading order, one label per chest button, the paging rail only when there is
// a second page, every visible hub recipe row, the cube icon's three faces, the
// "x2" on a recipe that makes two, and the worn armour's total; and two input
// slips: the frame that ends a drag does nothing more, and a machine screen
// other than the hub leaves the hub's page slots of its container alone.
#include "support/UiCapture.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "render/Texture.h"
#include "settings/Settings.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryPalette.h"
#include "ui/InventoryScreen.h"
#include "ui/ItemTips.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

ItemId id(const char* name)
{
    return ItemRegistry::byName(name);
}

Texture smallAtlas(rhi::Device& device)
{
    Texture t;
    std::vector<uint8_t> px(16 * 16 * 4 * 2, 255);
    t.create2DArray(device, 16, 16, 2, px.data(), false, true);
    return t;
}

int glyphsOf(uitest::CaptureHud& cap, const std::string& text, float size)
{
    cap.take();
    cap.hud.text(0, 0, size, kInvText, text);
    const auto texts = uitest::only(cap.take(), "hud_text");
    return texts.empty() ? 0 : texts[0].glyphs();
}

bool centreInside(const uitest::Shape& s, const glm::vec4& r)
{
    const float cx = 0.5f * (s.x0 + s.x1), cy = 0.5f * (s.y0 + s.y1);
    return cx >= r.x && cx <= r.x + r.z && cy >= r.y && cy <= r.y + r.w;
}

size_t textsInside(const std::vector<uitest::Shape>& shapes, const glm::vec4& r)
{
    size_t n = 0;
    for (const uitest::Shape& s : uitest::only(shapes, "hud_text"))
        n += centreInside(s, r) ? 1 : 0;
    return n;
}

// Area covered by a solid draw's triangles.
float area(const uitest::Shape& s)
{
    float a = 0.0f;
    for (size_t i = 0; i + 5 < s.verts.size(); i += 6) {
        const float ax = s.verts[i], ay = s.verts[i + 1];
        const float bx = s.verts[i + 2] - ax, by = s.verts[i + 3] - ay;
        const float cx = s.verts[i + 4] - ax, cy = s.verts[i + 5] - ay;
        a += 0.5f * std::fabs(bx * cy - by * cx);
    }
    return a;
}

struct Rig {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    std::array<ItemStack, 27> container{};
    uitest::CaptureHud cap;
    Texture items = smallAtlas(cap.dev);

    Rig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
    }
    std::vector<uitest::Shape> frame()
    {
        cap.take();
        screen.render(cap.hud, items, 2.0f);
        return cap.take();
    }
};

} // namespace

// Title, subtitle, each row and each note start below the line before them.
TEST(InventoryMarks, TipCardLinesReadDownward)
{
    uitest::CaptureHud cap;
    TipCard card;
    card.title = "TITLE";
    card.subtitle = "SUBTITLE";
    card.rows.push_back({"LABEL", "1", kInvText});
    card.rows.push_back({"OTHER", "2", kInvText});
    card.notes.push_back({"NOTE", "", kInvMuted});
    drawTipCard(cap.hud, {100, 100}, {1280, 720}, card);
    float lastTop = -1.0f, lastBottom = -1.0f;
    int lines = 0;
    for (const uitest::Shape& s : uitest::only(cap.take(), "hud_text")) {
        if (std::fabs(s.y0 - lastTop) < 0.5f)
            continue; // a row's value beside its label
        SCOPED_TRACE(lines);
        EXPECT_GE(s.y0, lastBottom - 1.0f);
        lastTop = s.y0;
        lastBottom = s.y1;
        ++lines;
    }
    EXPECT_EQ(lines, 5);
}

// Each chest button carries its own label once.
TEST(InventoryMarks, ChestButtonsCarryOneLabelEach)
{
    Rig rig;
    rig.container[0] = ItemStack(id("stone"), 5);
    rig.screen.openChest(rig.container.data());
    rig.screen.pointer_ = {-50.0f, -50.0f};
    const std::vector<uitest::Shape> shapes = rig.frame();
    glm::vec4 loot, dump;
    ASSERT_TRUE(rig.screen.containerButtonRects(loot, dump));
    EXPECT_EQ(textsInside(shapes, loot), 1u);
    EXPECT_EQ(textsInside(shapes, dump), 1u);
}

// The backpack's rail shows only once there is a second page to scroll to.
TEST(InventoryMarks, PagingRailOnlyWithASecondPage)
{
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded);
        Rig rig;
        if (crowded)
            for (int i = 0; i < 400; ++i)
                rig.inventory.addToStorage(static_cast<ItemId>(i + 1), 1);
        rig.screen.open(true);
        rig.screen.pointer_ = {-50.0f, -50.0f};
        rig.frame();
        const std::vector<uitest::Shape> shapes = rig.frame();
        ASSERT_EQ(rig.screen.storagePageCount() > 1, crowded);
        const VerticalScrollRail rail = verticalScrollRail(rig.screen.regionRect(InventoryScreen::RegMain), 0, 1);
        size_t onRail = 0;
        for (const uitest::Shape& s : shapes)
            onRail += centreInside(s, rail.up) || centreInside(s, rail.down) ? 1 : 0;
        if (crowded) {
            EXPECT_GT(onRail, 0u);
        } else {
            EXPECT_EQ(onRail, 0u);
        }
    }
}

// Scrolled down the list, the hub still fills its four recipe rows in order.
TEST(InventoryMarks, HubRecipeRowsFollowTheScroll)
{
    Rig rig;
    JadeMachines::MachineOverview m;
    m.block = BlockId::MachineManagementHub;
    m.name = "mill";
    for (int i = 0; i < 6; ++i)
        m.recipes.push_back({{{id("iron_ore"), 1 + i}}, id("iron_ingot"), 1});
    m.currentRecipe = 3;
    rig.container[24].count = 1;
    rig.screen.openJadeMachine(rig.container.data(), BlockId::MachineManagementHub, {m});
    rig.screen.pointer_ = {-50.0f, -50.0f};
    rig.frame();
    rig.screen.hubRecipe_ = 3;
    rig.screen.hubRecipeScroll_ = 2;
    const std::vector<uitest::Shape> shapes = rig.frame();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const glm::vec4 r = rig.screen.hubRecipeRowRect(row);
        EXPECT_EQ(textsInside(shapes, r), 1u);
        // The chosen recipe's row is the one drawn in the bright text colour.
        bool bright = false;
        for (const uitest::Shape& s : uitest::only(shapes, "hud_text"))
            bright = bright || (centreInside(s, r) && s.colour == kInvText);
        EXPECT_EQ(bright, row == 1);
    }
}

// The cube icon's three faces each cover the same area: none folds onto itself.
TEST(InventoryMarks, CubeIconFacesAreWhole)
{
    uitest::CaptureHud cap;
    const float s = 10.0f;
    invCategoryIcon(cap.hud, 1, 100, 100, s, kInvText, kInvInk);
    const std::vector<uitest::Shape> faces = uitest::only(cap.take(), "hud_solid");
    ASSERT_EQ(faces.size(), 3u);
    for (const uitest::Shape& f : faces)
        EXPECT_NEAR(area(f), s * s, 0.01f);
}

// A recipe that makes two says so after its name; one that makes one does not.
TEST(InventoryMarks, ConsoleDetailsNameTheCountMade)
{
    Rig rig;
    rig.screen.openConsoleCrafting(true);
    const std::vector<Recipe>& table = Crafting::recipes();
    for (const int want : {1, 2}) {
        int pick = -1;
        for (size_t i = 0; i < table.size() && pick < 0; ++i)
            if (table[i].out.count == want)
                pick = static_cast<int>(i);
        ASSERT_GE(pick, 0) << want;
        SCOPED_TRACE(want);
        InventoryScreen::ConsoleRecipe e;
        e.recipe = pick;
        rig.screen.consoleList_ = {e};
        rig.screen.consoleSelected_ = pick;
        rig.cap.take();
        rig.screen.renderConsoleCraft(rig.cap.hud, rig.items, 2.0f);
        const std::vector<uitest::Shape> texts = uitest::only(rig.cap.take(), "hud_text");
        std::string name = titleCase(ItemRegistry::get(table[static_cast<size_t>(pick)].out.id).name);
        if (want == 2)
            name += "  x2";
        const int glyphs = glyphsOf(rig.cap, name, 1.25f);
        bool found = false;
        for (const uitest::Shape& s : texts)
            found = found || s.glyphs() == glyphs;
        EXPECT_TRUE(found) << name;
    }
}

// The equipment pane's summary adds up the worn pieces' defence.
TEST(InventoryMarks, EquipmentSummaryAddsTheWornArmour)
{
    Rig rig;
    rig.inventory.armor(0) = ItemStack(id("leather_helmet"), 1);
    rig.inventory.armor(3) = ItemStack(id("leather_boots"), 1);
    const int total = ItemRegistry::get(id("leather_helmet")).armorPoints +
                      ItemRegistry::get(id("leather_boots")).armorPoints;
    ASSERT_GT(total, 0);
    ASSERT_LT(armorBlockedPercent(total), 10); // a sign slip then changes the line's length
    rig.screen.open(true);
    rig.screen.pointer_ = {-50.0f, -50.0f};
    rig.frame();
    rig.cap.take();
    rig.screen.renderEquipment(rig.cap.hud, rig.items);
    const std::vector<uitest::Shape> texts = uitest::only(rig.cap.take(), "hud_text");
    const std::string summary =
        std::to_string(total) + " defense    " + std::to_string(armorBlockedPercent(total)) + "% damage blocked";
    bool found = false;
    for (const uitest::Shape& s : texts)
        found = found || s.glyphs() == glyphsOf(rig.cap, summary, 0.95f);
    EXPECT_TRUE(found) << summary;
}

// Letting go of a left drag while the right button goes down spreads the stack
// and swallows the right click: the slot under the pointer keeps its stack.
TEST(InventoryMarks, TheFrameEndingADragDoesNothingElse)
{
    Rig rig;
    rig.inventory.slot(2) = ItemStack(id("dirt"), 4);
    rig.screen.open(true);
    rig.frame();
    int a = -1, b = -1, c = -1;
    for (size_t i = 0; i < rig.screen.views_.size(); ++i) {
        const InventoryScreen::SlotView& v = rig.screen.views_[i];
        if (v.hidden || v.region != InventoryScreen::RegHotbar)
            continue;
        if (v.st == &rig.inventory.slot(0))
            a = static_cast<int>(i);
        if (v.st == &rig.inventory.slot(1))
            b = static_cast<int>(i);
        if (v.st == &rig.inventory.slot(2))
            c = static_cast<int>(i);
    }
    ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0);
    rig.screen.cursor_ = ItemStack(id("stone"), 10);
    const auto centre = [&](int k) {
        const InventoryScreen::SlotView& v = rig.screen.views_[static_cast<size_t>(k)];
        return glm::vec2{v.x + v.w / 2, v.y + v.h / 2};
    };
    double now = 1.0;
    Input first;
    first.mouseNow[0] = 1;
    rig.screen.update(first, rig.cap.hud, centre(a), now);
    Input held;
    held.mouseNow[0] = 1;
    held.mousePrev[0] = 1;
    now += 0.5;
    rig.screen.update(held, rig.cap.hud, centre(b), now);
    now += 0.5;
    rig.screen.update(held, rig.cap.hud, centre(c), now);
    Input release;
    release.mousePrev[0] = 1;
    release.mouseNow[1] = 1;
    now += 0.5;
    rig.screen.update(release, rig.cap.hud, centre(c), now);
    EXPECT_EQ(rig.inventory.slot(0).count, 5);
    EXPECT_EQ(rig.inventory.slot(1).count, 5);
    EXPECT_TRUE(rig.screen.cursor_.empty());
    EXPECT_EQ(rig.inventory.slot(2).id, id("dirt"));
    EXPECT_EQ(rig.inventory.slot(2).count, 4);
}

// Only the hub pages its vault through the container's page slots; any other
// machine's container is left as it was by an idle frame and by page keys.
TEST(InventoryMarks, OnlyTheHubTouchesItsPageSlots)
{
    struct Case {
        const char* name;
        void (*open)(InventoryScreen&, ItemStack*);
    } const cases[] = {
        {"furnace", [](InventoryScreen& s, ItemStack* c) { s.openFurnace(c, MachineMode::Furnace); }},
        {"distiller", [](InventoryScreen& s, ItemStack* c) { s.openFurnace(c, MachineMode::Distiller); }},
        {"foundry", [](InventoryScreen& s, ItemStack* c) { s.openMetalFoundry(c); }},
        {"jade mill", [](InventoryScreen& s, ItemStack* c) { s.openJadeMachine(c, static_cast<BlockId>(263), {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.open(rig.screen, rig.container.data());
        rig.frame();
        for (const int key : {0, kKeyPageDown, kKeyPageUp}) {
            Input in;
            if (key != 0)
                in.keyNow[static_cast<size_t>(key)] = 1;
            rig.screen.update(in, rig.cap.hud, {-50.0f, -50.0f}, 1.0);
        }
        EXPECT_EQ(rig.container[21].id, ITEM_NONE);
        EXPECT_EQ(rig.container[21].count, 0);
    }
}
