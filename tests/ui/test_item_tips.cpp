// Item tip cards: the number format, type lines, rows and notes per kind of
// item, caged animals and their traits, the text form, and where a card is
// drawn and how tall it is.
#include "support/Items.h"
#include "block/BlockRegistry.h"
#include "block/SpawnEggs.h"
#include "crafting/Crafting.h"
#include "ui/ItemTips.h"

#include "support/UiCapture.h"
#include "ui/InventoryPalette.h"
#include "ui/InventoryScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

using test::item;

// Passes a named item through the screen's own text builder. The defaults are one item in furnace
// mode, so a case states a count or mode just where the card depends on it.
std::vector<std::string> tip(const char* name, int count = 1, MachineMode mode = MachineMode::Furnace)
{
    return InventoryScreen::itemTooltipText(ItemStack(item(name), count), mode);
}

// Compares whole lines, so the doubled space in a text such as "x1.88  ELITE" is part of what is
// checked.
bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// rfind with position 0 can match at the start of the line and nowhere else, which makes it a
// prefix test. It serves the absence checks, where a row must be missing whatever value it would
// show.
bool hasPrefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

} // namespace

TEST(ItemTips, CompactNumber)
{
    // Two decimals at most, with trailing zeros and a bare point dropped: 1.006 gives "1.01" and
    // 2.8 stays "2.8". A small negative that rounds to zero must lose its sign. 1e30f prints as
    // the float nearest to 1e30 in full, 31 digits, so the text needs room for far more than
    // everyday values.
    const std::pair<float, const char*> kCases[] = {
        {40.0004f, "40"}, {2.0004f, "2"}, {1.875f, "1.88"}, {0.6f, "0.6"}, {2.8f, "2.8"}, {1.006f, "1.01"},
        {-2.5f, "-2.5"},  {0.0f, "0"},    {-0.0004f, "0"},  {1e30f, "1000000015047466219876688855040"},
        {0.004f, "0"} /* rounds to two decimals */,
    };
    for (const auto& [x, want] : kCases)
        EXPECT_EQ(compactNumber(x), want) << x;
}

TEST(ItemTips, TypeLinesRowsAndNotes)
{
    struct Case {
        const char* item;
        int count;
        MachineMode mode;
        std::vector<std::string> present;
        std::vector<std::string> absentPrefixes;
    };
    // The machine mode changes the fuel row. Coal burns for 40 s, which counts as 4 smelts in the
    // furnace or refinery but 8 items in the distiller, and the two rows exclude each other. A
    // stick gives half a smelt, so the count has to keep fractions. The stack row appears for 5
    // sticks or 3 bread and is absent for a single item.
    const Case kCases[] = {
        {"diamond_sword", 1, MachineMode::Furnace,
         {"DIAMOND SWORD", "Weapon - Diamond sword", "Attack damage: 7", "Attack speed: 1.6 / s", "Melee weapon"},
         {"Mining speed", "In this stack", "Defense", "Hunger"}},
        {"diamond_pickaxe", 1, MachineMode::Furnace,
         {"Tool - Diamond pickaxe", "Mining speed: x8", "Mines stone and ore faster"}, {}},
        {"diamond_helmet", 1, MachineMode::Furnace,
         {"Armor - Helmet", "Defense: +3  (12% alone)", "Wear it to reduce the damage you take"}, {"Attack"}},
        {"coal", 1, MachineMode::Furnace,
         {"Material - Fuel", "Burn time: 40 s", "Smelts: 4 items", "Crafting material"}, {}},
        {"coal", 1, MachineMode::Distiller, {"Distills: 8 items"}, {"Smelts"}},
        {"coal", 1, MachineMode::Refinery, {"Smelts: 4 items"}, {"Distills"}},
        {"planks", 1, MachineMode::Furnace, {"Block - Fuel", "Place it to build"}, {"Attack damage"}},
        {"stick", 5, MachineMode::Furnace, {"Material - Fuel", "Smelts: 0.5 items", "In this stack: 5"}, {}},
        {"shield", 1, MachineMode::Furnace, {"Shield", "Hold right-click to block attacks"}, {}},
        {"bread", 3, MachineMode::Furnace, {"Food", "In this stack: 3", "Hold right-click to eat"}, {}},
        {"bread", 1, MachineMode::Furnace, {"Food"}, {"In this stack"}},
    };
    for (const Case& c : kCases) {
        const auto lines = tip(c.item, c.count, c.mode);
        // Names the case in a failure, since several rows share the same item and differ by count
        // or mode.
        SCOPED_TRACE(testing::Message() << c.item << " x" << c.count << " mode " << static_cast<int>(c.mode));
        for (const std::string& want : c.present)
            EXPECT_TRUE(has(lines, want)) << want;
        for (const std::string& prefix : c.absentPrefixes)
            EXPECT_FALSE(hasPrefix(lines, prefix)) << prefix;
    }
    // Food rows carry the item's own values.
    const ItemDef& bread = ItemRegistry::get(item("bread"));
    // The expected numbers come from the registry, so a change to bread's food values needs no
    // edit here. A stack of 3 must still show the values of one bread, not their sum.
    const auto lines = tip("bread", 3);
    EXPECT_TRUE(has(lines, "Hunger: +" + std::to_string(bread.foodPoints)));
    EXPECT_TRUE(has(lines, "Health: +" + std::to_string(bread.healthPoints)));
}

// The type line is read from the item's record alone.
TEST(ItemTips, TypeLineOfAnItemRecord)
{
    ItemRegistry::init();
    // Planks and sticks read "Block" and "Material" here, while their full cards say "Block -
    // Fuel" and "Material - Fuel". The fuel part is therefore not in what itemTypeLine returns for
    // the record.
    const std::pair<ItemId, const char*> kCases[] = {
        {item("diamond_sword"), "Weapon - Diamond sword"}, {item("diamond_pickaxe"), "Tool - Diamond pickaxe"},
        {item("diamond_helmet"), "Armor - Helmet"},        {item("shield"), "Shield"},
        {item("bread"), "Food"},                           {item("planks"), "Block"},
        {item("stick"), "Material"},                       {spawnEggForEntity(EntityType::Cow), "Spawn egg"},
    };
    for (const auto& [id, want] : kCases)
        EXPECT_EQ(itemTypeLine(ItemRegistry::get(id)), want) << id;
}

TEST(ItemTips, EmptyStackAndEveryItem)
{
    // Both kinds of emptiness give no lines at all: a default stack, and a stack that names an
    // item but has a count of zero.
    EXPECT_TRUE(InventoryScreen::itemTooltipText(ItemStack{}).empty());
    EXPECT_TRUE(InventoryScreen::itemTooltipText(ItemStack(item("stone"), 0)).empty());
    ItemRegistry::init();
    // Walks the ids from 0 to count - 1, so a newly registered item is covered without being
    // listed here.
    for (int id = 0; id < ItemRegistry::count(); ++id) {
        const auto lines = InventoryScreen::itemTooltipText(ItemStack(static_cast<ItemId>(id), 1));
        // Must stop the test on failure, because the checks below index into lines and a shorter
        // vector would be read out of bounds.
        ASSERT_GE(lines.size(), 3u) << id;
        EXPECT_FALSE(lines[0].empty()) << id;
        EXPECT_FALSE(lines[1].empty()) << id;
    }
}

TEST(ItemTips, CagedAnimals)
{
    ItemStack cage(items::AnimalCage, 1);
    cage.caged.type = 0; // cow
    cage.caged.familyGeneration = 3;
    cage.caged.flags = 2;
    // Traits are stored in hundredths: 188 is shown as x1.88 and 100 as x1. The six values differ,
    // so a row that reads the wrong slot shows a wrong number.
    cage.caged.traits = {188, 154, 100, 60, 170, 74};
    auto lines = InventoryScreen::itemTooltipText(cage);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "CAGED COW");
    EXPECT_EQ(lines[1], "Caged animal");
    for (const char* want : {"Generation: 3 - grandparent", "Breeding food: Animal feed", "Meat yield: x1.88  ELITE",
                             "Move speed: x1.54  HIGH", "Body size: x1", "Aging speed: x0.6  LOW",
                             "Ephedrine: x1.7  ELITE", "Manure rate: x0.74  LOW",
                             "Portable animal - right-click the ground to release"})
        EXPECT_TRUE(has(lines, want)) << want;
    // Flag value 2 goes with the "grandparent" wording and must not bring up the sterile note,
    // which the value 4 does further down.
    EXPECT_FALSE(has(lines, "Sterile - cannot breed"));
    EXPECT_FALSE(hasPrefix(lines, "In this stack"));

    // The same cage is reused with its generation and traits unchanged. Without the value 2 the
    // generation line is the bare number, and a type outside the known animals must fall back to a
    // general name.
    cage.caged.flags = 4;
    cage.caged.type = 200;
    lines = InventoryScreen::itemTooltipText(cage);
    EXPECT_EQ(lines[0], "CAGED UNKNOWN ANIMAL");
    EXPECT_TRUE(has(lines, "Generation: 3"));
    EXPECT_TRUE(has(lines, "Sterile - cannot breed"));

    // The grades' edges and colours.
    struct Grade {
        uint8_t v;
        const char* suffix;
        glm::vec4 color;
    };
    // Each pair of neighbours pins one edge: 170 is the lowest ELITE, 135 to 169 is HIGH, 75 to
    // 134 has no suffix and 74 is already LOW. HIGH keeps both spaces before its word, as the
    // other grades do.
    const Grade kGrades[] = {{170, "  ELITE", kInvHot}, {169, "  HIGH", kInvSand}, {135, "  HIGH", kInvSand},
                             {134, "", kInvText},       {75, "", kInvText},         {74, "  LOW", {1, 0.42f, 0.3f, 1}}};
    for (const Grade& g : kGrades) {
        const TipRow row = traitRow("T", g.v);
        EXPECT_EQ(row.value, "x" + compactNumber(g.v * 0.01f) + g.suffix) << int(g.v);
        EXPECT_EQ(row.color, g.color) << int(g.v);
    }
}

TEST(ItemTips, CardPlacementAndHeight)
{
    uitest::CaptureHud cap;
    HudRenderer& hud = cap.hud;
    const TipCard sword = itemTipCard(ItemStack(item("diamond_sword"), 1), MachineMode::Furnace);

    // The body is the third frame rectangle: shadow, border, body.
    auto body = [&](glm::vec2 anchor, glm::vec2 screen, const TipCard& card) {
        // Drops shapes left by an earlier draw, so that index 2 below counts from the start of
        // this card.
        cap.take();
        drawTipCard(hud, anchor, screen, card);
        const auto solids = uitest::only(cap.take(), "hud_solid");
        // A fatal assertion cannot be used in a lambda that returns a value, so a short capture is
        // reported here and an empty shape is returned in place of an out-of-range read.
        EXPECT_GE(solids.size(), 3u);
        return solids.size() >= 3 ? solids[2] : uitest::Shape{};
    };

    const uitest::Shape free = body({100, 100}, {1280, 720}, sword);
    // With room on all sides the body starts 16 units right of and 10 units below the anchor, so
    // 100, 100 becomes 116, 110.
    EXPECT_FLOAT_EQ(free.x0, 116);
    EXPECT_FLOAT_EQ(free.y0, 110);
    EXPECT_EQ(free.colour, kInvInk);
    // Title, subtitle, divider, two rows, one note: the height follows the line steps.
    const float line09 = 12 * 0.9f;
    // In order: title, gap, subtitle, divider, two rows, one note and the closing space. That is
    // 13.44 + 10 + 11.6 + 9 + 27.6 + 12.8 + 12, or 96.44 units. A change to any line step in the
    // card must be repeated here.
    const float want = 12 * 1.12f + 10 + (12 * 0.8f + 2) + 9 + 2 * (line09 + 3) + 1 * (line09 + 2) + 4 + 8;
    EXPECT_NEAR(free.h(), want, 1e-3f);

    // At the bottom-right corner the card moves left and up to keep 8 units.
    const uitest::Shape corner = body({1279, 719}, {1280, 720}, sword);
    EXPECT_NEAR(corner.x1, 1280 - 8, 1e-3f);
    EXPECT_NEAR(corner.y1, 720 - 8, 1e-3f);

    // A narrow window shrinks the content to W - 36, never below 96.
    const uitest::Shape narrow = body({0, 0}, {300, 720}, sword);
    // The content limit is 300 - 36 = 264, and 20 units of padding make 284. This is an upper
    // bound, as the sword's text may need less.
    EXPECT_LE(narrow.w(), 300 - 36 + 20 + 1e-3f);
    // 60 - 36 would leave 24, so the floor of 96 applies and the body is 116 wide, more than the
    // window. The left margin of 8 then wins and the card runs past the right edge.
    const uitest::Shape tiny = body({0, 0}, {60, 720}, sword);
    EXPECT_NEAR(tiny.w(), 96 + 20, 1e-3f);
    EXPECT_FLOAT_EQ(tiny.x0, 8);

    // No rows and no notes: no divider and no 9 extra units.
    TipCard bare;
    bare.title = "X";
    cap.take();
    drawTipCard(hud, {10, 10}, {1280, 720}, bare);
    const auto solids = uitest::only(cap.take(), "hud_solid");
    // A divider would be a fourth solid, so exactly three means that shadow, border and body are
    // all that was drawn.
    ASSERT_EQ(solids.size(), 3u);
    EXPECT_NEAR(solids[2].h(), 12 * 1.12f + 10 + 8, 1e-3f);
}

// A card is as wide as its widest row: that row's label is drawn whole beside a
// short value, and only a row wider than the card loses its label's tail.
TEST(ItemTips, RowLabelsUseTheRoomAShortValueLeaves)
{
    uitest::CaptureHud cap;
    HudRenderer& hud = cap.hud;
    hud.textScale = 1.3f; // a larger text size: the card is no longer held at its 120-unit floor
    // Measures a text by drawing it alone and counting its glyphs, which gives a number comparable
    // with the one captured from a card.
    const auto glyphsOf = [&](const std::string& text) {
        cap.take();
        hud.text(0, 0, 0.9f, kInvMuted, text);
        const auto texts = uitest::only(cap.take(), "hud_text");
        return texts.empty() ? 0 : texts[0].glyphs();
    };
    // Finds the label by its colour, taking the first muted text. The cards below set no subtitle
    // or notes and give their values kInvText, so no other text of theirs is meant to match.
    const auto labelGlyphs = [&](const TipCard& card) {
        cap.take();
        drawTipCard(hud, {100, 100}, {1280, 720}, card);
        for (const uitest::Shape& s : uitest::only(cap.take(), "hud_text"))
            if (s.colour == kInvMuted)
                return s.glyphs();
        return -1;
    };
    TipCard card;
    card.title = "X"; // the row alone sets the card's width
    card.rows.push_back({"WOODEN PICKAXE", "1 / 1", kInvText});
    EXPECT_EQ(labelGlyphs(card), glyphsOf("WOODEN PICKAXE"));

    TipCard wide;
    wide.title = "X";
    wide.rows.push_back({"A VERY LONG INGREDIENT NAME THAT NEEDS MORE ROOM THAN ANY CARD HAS",
                         "A VALUE JUST AS LONG AS THE LABEL BESIDE IT ON THIS ROW", kInvText});
    EXPECT_LT(labelGlyphs(wide), glyphsOf(wide.rows[0].label)) << "a row wider than the card is elided";
}

TEST(ItemTips, ElementalGoodsNameTheirOwnElement)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    auto lines = [](ItemId id) { return InventoryScreen::itemTooltipText(test::stackOf(id, 1)); };
    const char* const elements[] = {"Fire", "Water", "Thunder", "Leaf", "Moon", "Sun", "Shiny", "Dusk", "Dawn", "Ice"};
    // Relies on each family's ten ids being consecutive and in the order of the elements array:
    // FireHeart + 3 must be the Leaf heart. An id inserted inside a family, or a reordered name,
    // breaks the match.
    for (int k = 0; k < 10; ++k)
        for (ItemId first : {items::FireGeode, items::FireDungeonKey, items::FireHeart})
            EXPECT_TRUE(has(lines(static_cast<ItemId>(first + k)), std::string("Element: ") + elements[k]))
                << ItemRegistry::get(static_cast<ItemId>(first + k)).name;
    // The heart-forged gear, one element each.
    const std::pair<ItemId, const char*> gear[] = {
        {items::FirePickaxe, "Fire"},
        {items::HelmetOfTheWaterHeart, "Water"},
        {items::BootsOfTheThunderHeart, "Thunder"},
        {items::LeafAxe, "Leaf"},
        {items::LunarTrinityGift, "Moon"},
        {items::LeggingsOfTheMoonHeart, "Moon"},
        {items::ChestplateOfTheSunHeart, "Sun"},
        {items::CharmOfTheShinyHeart, "Shiny"},
        {items::DuskSword, "Dusk"},
        {items::DawnSword, "Dawn"},
        {items::IceShovel, "Ice"},
    };
    for (const auto& [id, element] : gear)
        EXPECT_TRUE(has(lines(id), std::string("Element: ") + element)) << ItemRegistry::get(id).name;
    // Ordinary gear and food must have no element row, whatever element it might name. The last id
    // is reached by counting nine on from FirePickaxe, so it shifts if ids are inserted between
    // them.
    for (ItemId plain : {items::DiamondSword, items::Bread, items::DiamondHelmet, static_cast<ItemId>(items::FirePickaxe + 9)})
        EXPECT_FALSE(hasPrefix(lines(plain), "Element:")) << ItemRegistry::get(plain).name;
}
