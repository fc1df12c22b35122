// Controller glyphs, prompt bars, the gameplay button table and the action
// menu's navigation and drawing.

#include "support/UiCapture.h"
#include "ui/ControllerUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tevak2::Input;
using tevak2::padui::Action;
using tevak2::padui::ActionMenu;
using PadGlyph = tevak2::padui::Glyph;
using tevak2::padui::MapRow;
using tevak2::padui::Prompt;
using tevak2::padui::gameplayButtonMap;
using tevak2::padui::glyph;
using tevak2::padui::glyphLabel;
using tevak2::padui::glyphWidth;
using tevak2::padui::promptBar;
using tevak2::padui::promptBarWidth;
namespace uitest = tevak2::uitest;
using uitest::CaptureHud;
using uitest::Shape;
using uitest::only;

namespace {

// The three controller families: letters, shapes, swapped letters.
constexpr auto kStandard = Input::PadStyle::Standard;
constexpr auto kSymbols = Input::PadStyle::Symbols;
constexpr auto kSwapped = Input::PadStyle::Swapped;

// Row i carries the id 100 + i, so a test can tell which row was chosen, and no id equals the 0
// that navigate() returns when nothing is chosen. actionList(3) has the ids 100, 101 and 102.
std::vector<Action> actionList(int n)
{
    std::vector<Action> list;
    for (int i = 0; i < n; ++i)
        list.push_back({"Action " + std::to_string(i), i % 2 ? "" : "A hint", 100 + i, PadGlyph::A, i % 3 == 0});
    return list;
}

// Sets just the four button flags. Pointer motion and wheel steps keep their defaults, so a menu
// driven by this moves by keys alone.
ActionMenu::Nav key(bool up, bool down, bool confirm = false, bool cancel = false)
{
    ActionMenu::Nav n;
    n.up = up;
    n.down = down;
    n.confirm = confirm;
    n.cancel = cancel;
    return n;
}

// Lies left of and above the screen, so no row is under the pointer while keys or the wheel are
// tested.
const glm::vec2 kNowhere{-100, -100};

} // namespace

TEST(PadGlyphs, LabelsFollowTheControllerFamily)
{
    struct Case {
        PadGlyph glyph;
        Input::PadStyle style;
        const char* label;
    };
    // The casts at the end go beyond the named values: style 7 must still give a plain letter, and
    // glyph numbers 19 and -1 must be handled without a matching button.
    const Case cases[] = {
        {PadGlyph::A, kStandard, "A"},        {PadGlyph::A, kSymbols, "CROSS"},      {PadGlyph::A, kSwapped, "B"},
        {PadGlyph::Y, kStandard, "Y"},        {PadGlyph::Y, kSymbols, "TRIANGLE"},   {PadGlyph::Y, kSwapped, "X"},
        {PadGlyph::LB, kSymbols, "L1"},      {PadGlyph::LB, kSwapped, "L"},       {PadGlyph::RT, kSwapped, "ZR"},
        {PadGlyph::View, kStandard, "VIEW"},  {PadGlyph::View, kSymbols, "CREATE"},  {PadGlyph::View, kSwapped, "-"},
        {PadGlyph::Menu, kStandard, "MENU"},  {PadGlyph::Menu, kSymbols, "OPTIONS"}, {PadGlyph::Menu, kSwapped, "+"},
        {PadGlyph::LS, kSymbols, "L3"},      {PadGlyph::RStick, kSymbols, "R"},     {PadGlyph::Dpad, kStandard, ""},
        {PadGlyph::Dpad, kSymbols, ""},      {PadGlyph::Dpad, kSwapped, ""},      {PadGlyph::DpadUp, kSwapped, ""},
        {PadGlyph::B, static_cast<Input::PadStyle>(7), "B"},               {static_cast<PadGlyph>(19), kStandard, ""},
        {static_cast<PadGlyph>(-1), kSymbols, ""},
    };
    // The streamed numbers are the glyph and the style, which identify the failing case in the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(glyphLabel(c.glyph, c.style), c.label) << static_cast<int>(c.glyph) << " " << static_cast<int>(c.style);
}

TEST(PadGlyphs, WidthsAndTheGameplayTable)
{
    CaptureHud c;
    // These three take exactly the requested size as their width, in either family tried.
    EXPECT_EQ(glyphWidth(c.hud, PadGlyph::A, kStandard, 26), 26.0f);
    EXPECT_EQ(glyphWidth(c.hud, PadGlyph::Dpad, kStandard, 26), 26.0f);
    EXPECT_EQ(glyphWidth(c.hud, PadGlyph::RS, kSymbols, 26), 26.0f);
    // A shoulder button is wider than its size: at least 29.9 for a size of 26.
    EXPECT_GE(glyphWidth(c.hud, PadGlyph::LB, kStandard, 26), 29.9f);
    // Width follows the label at equal size: "OPTIONS" needs more room than "+".
    EXPECT_GT(glyphWidth(c.hud, PadGlyph::Menu, kSymbols, 26), glyphWidth(c.hud, PadGlyph::Menu, kSwapped, 26));

    const std::vector<MapRow>& map = gameplayButtonMap();
    // Must be an ASSERT: front() and back() below are undefined on an empty vector.
    ASSERT_EQ(map.size(), 18u);
    EXPECT_STREQ(map.front().action, "Move");
    EXPECT_STREQ(map.back().action, "Pause");
    // Equal addresses show that both calls hand out the same table and that it is not rebuilt for
    // each caller.
    EXPECT_EQ(&map, &gameplayButtonMap());
    for (const MapRow& row : map) {
        EXPECT_NE(row.glyph, PadGlyph::Dpad);
        for (Input::PadStyle style : {kStandard, kSymbols, kSwapped}) {
            // Each row is drawn once per family, 54 draws in all, and take() collects the shapes
            // of one draw at a time.
            glyph(c.hud, 100, 100, 26, row.glyph, style, 1.0f);
            const std::vector<Shape> s = c.take();
            EXPECT_GE(s.size(), 2u) << row.action;
            for (const Shape& x : s) {
                // Drawing starts at x = 100, so the shapes must stay within the width that
                // glyphWidth() reports, with one unit of slack on either side. This ties the
                // measuring code to the drawing code.
                EXPECT_GE(x.x0, 99.0f);
                EXPECT_LE(x.x1, 100 + glyphWidth(c.hud, row.glyph, style, 26) + 1);
            }
        }
    }
    // Shapes instead of letters on the symbol family's face buttons.
    glyph(c.hud, 0, 0, 34, PadGlyph::X, kSymbols, 1.0f);
    EXPECT_TRUE(only(c.take(), "hud_text").empty());
    glyph(c.hud, 0, 0, 34, PadGlyph::X, kStandard, 1.0f);
    EXPECT_EQ(only(c.take(), "hud_text").size(), 1u);
}

TEST(PadGlyphs, PromptBarsEndAtTheirRightEdge)
{
    CaptureHud c;
    const std::vector<Prompt> none;
    // With no prompts the measured and the drawn width are both zero, and nothing reaches the HUD.
    EXPECT_EQ(promptBarWidth(c.hud, none, kStandard, 26), 0.0f);
    EXPECT_EQ(promptBar(c.hud, 600, 300, none, kStandard, 1.0f, 26), 0.0f);
    EXPECT_TRUE(c.take().empty());

    const std::vector<Prompt> bar = {{PadGlyph::A, "Select"}, {PadGlyph::LB, "Page"}, {PadGlyph::B, "Back"}};
    const float w = promptBarWidth(c.hud, bar, kStandard, 26);
    // The drawn width must match the measured one exactly, so a caller can measure a bar first and
    // reserve the space for it.
    EXPECT_EQ(promptBar(c.hud, 600, 300, bar, kStandard, 1.0f, 26), w);
    const std::vector<Shape> s = c.take();
    // The start values lie far outside the screen, so the first shape replaces both and the loop
    // ends with the extent of the whole bar.
    float left = 1e9f, right = -1e9f;
    for (const Shape& x : s) {
        left = std::min(left, x.x0);
        right = std::max(right, x.x1);
    }
    // The x passed in is the right edge, so the bar has to begin its own width to the left of 600.
    EXPECT_NEAR(left, 600 - w, 0.5f);
    EXPECT_LE(right, 603.0f); // the shadow sits one unit right of the text
    // Each label is drawn twice, a shadow and the text, besides the three buttons' letters.
    EXPECT_EQ(only(s, "hud_text").size(), 9u);
}

TEST(ActionMenuNav, ArrowsWrapAndTheChoiceClosesTheMenu)
{
    ActionMenu menu;
    // An empty list does not open the menu, and confirming on a closed menu returns 0.
    menu.open({});
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.navigate(key(false, false, true), kNowhere, false), 0);

    menu.open(actionList(3));
    ASSERT_TRUE(menu.isOpen());
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        // Moving the selection is not a choice, so it returns 0. Three steps down from row 0 visit
        // 1 and 2 and then wrap to 0.
        EXPECT_EQ(menu.navigate(key(false, true), kNowhere, false), 0);
        seen.push_back(menu.selected);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    // Up from row 0 wraps to the last row, 2.
    menu.navigate(key(true, false), kNowhere, false);
    EXPECT_EQ(menu.selected, 2);
    menu.navigate(key(true, true), kNowhere, false); // Up wins
    EXPECT_EQ(menu.selected, 1);
    // Row 1 is selected, so confirming returns its id, 101, and closes the menu.
    EXPECT_EQ(menu.navigate(key(false, false, true), kNowhere, false), 101);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.navigate(key(false, false, false, true), kNowhere, false), 0);

    menu.open(actionList(3));
    // The earlier use ended on row 1; opening again starts at row 0.
    EXPECT_EQ(menu.selected, 0);
    // Cancelling also returns 0, so the return value alone does not tell it from a frame without a
    // choice; isOpen() does.
    EXPECT_EQ(menu.navigate(key(false, false, false, true), kNowhere, false), 0);
    EXPECT_FALSE(menu.isOpen());
}

TEST(ActionMenuNav, LongListsScrollWithTheSelectionAndTheWheel)
{
    ActionMenu menu;
    menu.open(actionList(12));
    for (int i = 0; i < 10; ++i)
        menu.navigate(key(false, true), kNowhere, false);
    EXPECT_EQ(menu.selected, 10);
    // Nine rows are visible, so showing row 10 at the bottom needs a scroll of 10 - 9 + 1 = 2.
    EXPECT_EQ(menu.scroll, 2);
    menu.navigate(key(false, true), kNowhere, false);
    menu.navigate(key(false, true), kNowhere, false); // wraps to the top
    EXPECT_EQ(menu.selected, 0);
    EXPECT_EQ(menu.scroll, 0);

    ActionMenu::Nav wheel;
    // Twelve rows less the nine visible ones leave 3 as the largest scroll, however many steps are
    // asked for. Row 0 is then above the view, so the selection moves to row 3.
    wheel.scrollSteps = -10; // down, as far as it goes
    menu.navigate(wheel, kNowhere, false);
    EXPECT_EQ(menu.scroll, 3);
    EXPECT_EQ(menu.selected, 3); // pulled into view
    // A positive step scrolls up. At scroll 2 the rows 2 to 10 are visible, so the selected row 3
    // stays as it is.
    wheel.scrollSteps = 1;
    menu.navigate(wheel, kNowhere, false);
    EXPECT_EQ(menu.scroll, 2);
    EXPECT_EQ(menu.selected, 3);
    // Ten steps up stop at scroll 0. Row 8 is the last one visible there and keeps the selection.
    wheel.scrollSteps = 10;
    menu.selected = 8;
    menu.navigate(wheel, kNowhere, false);
    EXPECT_EQ(menu.scroll, 0);
    EXPECT_EQ(menu.selected, 8);
    // Sets the bottom position directly: after scrolling to 0 the visible rows end at 8, so row 11
    // can't stay selected.
    menu.selected = 11;
    menu.scroll = 3;
    menu.navigate(wheel, kNowhere, false);
    EXPECT_EQ(menu.selected, 8); // pulled up into the visible rows

    // Short lists never scroll.
    ActionMenu small;
    small.open(actionList(4));
    // Four rows fit in the view, so the largest scroll is 0 and not the negative 4 - 9.
    wheel.scrollSteps = -3;
    small.navigate(wheel, kNowhere, false);
    EXPECT_EQ(small.scroll, 0);
}

TEST(ActionMenuNav, ThePointerSelectsWhenItMovesAndChoosesOnClick)
{
    CaptureHud c;
    ActionMenu menu;
    menu.open(actionList(12));
    menu.render(c.hud, kStandard, 0.0f); // records the view size
    EXPECT_EQ(menu.viewWidth, c.hud.width);
    // The rectangle is computed from the view size that render() stored, the same numbers the
    // checks below give to later menus by hand.
    const ActionMenu::Rect row3 = menu.rowRect({menu.viewWidth, menu.viewHeight}, 3);
    const glm::vec2 onRow3{row3.x + 10, row3.y + row3.h}; // the bottom edge counts

    ActionMenu::Nav still;
    // A pointer that merely rests on a row must not take the selection away from the keys.
    menu.navigate(still, onRow3, false);
    EXPECT_EQ(menu.selected, 0);
    ActionMenu::Nav moved;
    // A motion of 0.6 is enough to count as movement, and the row under the pointer is then
    // selected.
    moved.pointerMotion = 0.6f;
    menu.navigate(moved, onRow3, false);
    EXPECT_EQ(menu.selected, 3);
    // With the selection put back to row 0, the result 103 shows that a click takes the row under
    // the pointer and not the selected one, even without motion.
    menu.selected = 0;
    EXPECT_EQ(menu.navigate(still, onRow3, true), 103);
    EXPECT_FALSE(menu.isOpen());

    // A click beside the rows chooses nothing.
    menu.open(actionList(12));
    // Sets the view size that render() would otherwise record, because this menu is not drawn
    // again before the click.
    menu.viewWidth = c.hud.width;
    menu.viewHeight = c.hud.height;
    // One unit left of the row is already a miss, and a miss leaves the menu open.
    EXPECT_EQ(menu.navigate(still, {row3.x - 1, row3.y + 5}, true), 0);
    EXPECT_TRUE(menu.isOpen());
    // Rows past the end of a short list are not rows.
    ActionMenu small;
    small.open(actionList(2));
    small.viewWidth = c.hud.width;
    small.viewHeight = c.hud.height;
    // The pointer is where row 3 of a longer list would be, but this list ends at row 1.
    EXPECT_EQ(small.navigate(still, onRow3, true), 0);
}

TEST(ActionMenuDraw, PanelRowsAndButtonMap)
{
    CaptureHud c;
    ActionMenu menu;
    menu.render(c.hud, kStandard, 0.0f);
    EXPECT_TRUE(c.take().empty()); // closed: nothing
    menu.open(actionList(12));
    menu.render(c.hud, kSymbols, 1.0f);
    const std::vector<Shape> s = c.take();
    ASSERT_FALSE(s.empty());
    // The first shape must be the full-width layer, as the loop below leaves it out of the panel
    // bounds.
    EXPECT_EQ(s[0].w(), c.hud.width); // the dimmed screen
    EXPECT_FLOAT_EQ(s[0].colour.a, 0.55f);
    const ActionMenu::Rect p = menu.panelRect({c.hud.width, c.hud.height});
    EXPECT_EQ(p.w, 980.0f);
    EXPECT_EQ(p.h, 560.0f);
    for (const Shape& x : s) {
        // Comparing addresses skips just that first element, which is wider than the panel.
        if (&x == &s[0])
            continue;
        // Shapes may reach about three units beyond the panel on either side.
        EXPECT_GE(x.x0, p.x - 3.01f);
        EXPECT_LE(x.x1, p.x + p.w + 3.01f);
    }
    // Nine visible rows of labels, the title, the "v" mark, the heading, 18 map
    // entries and the two prompt labels with their shadows.
    const size_t texts = only(s, "hud_text").size();
    // The sum is 34 and a lower bound, so further text in the panel does not fail the test.
    EXPECT_GE(texts, 1u + 9u + 1u + 1u + 18u + 4u);
}
