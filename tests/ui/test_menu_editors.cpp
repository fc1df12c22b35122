// The settings menu's frame (pages, parts, keys, key capture, the automatic
// "custom" preset) on fixture pages, the game-rules editor, and the opening
// title card.

#include "support/MenuRig.h"
#include "support/UiKitGuard.h"
#include "game/commands/Commands.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/SettingsPage.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

using namespace tevak2;
using uitest::kAway;
using uitest::MenuRig;
using uitest::Shape;

namespace {

constexpr int kKeyEnter = 257;
constexpr int kKeyTab = 258;
constexpr int kKeyRight = 262;
constexpr int kKeyPageDown = 267;

// Pages of a handful of rows, enough to drive the frame: the page last built,
// sixteen flags on page 4, three bindings on page 10, the hidden item on 7.
struct EditorsFixture {
    static inline int lastPage = -1;
    static inline std::array<bool, 16> flags{};
};

void fixturePages(int page, settingsui::PageBuilder& b)
{
    EditorsFixture::lastPage = page;
    Settings& s = *b.records.settings;
    switch (page) {
    case 0:
        b.addChoiceRow("Quality preset", s.graphicsPreset, [&s] {
            s.graphicsPreset = s.graphicsPreset == "fancy" ? "fast" : "fancy";
            s.applyGraphicsPreset();
        });
        b.addIntRow("Render distance", s.renderDistance, 3, 64);
        b.addToggleRow("Vertical sync", s.vsync);
        break;
    case 4:
        for (size_t i = 0; i < EditorsFixture::flags.size(); ++i)
            b.addToggleRow("Flag " + std::to_string(i), EditorsFixture::flags[i]);
        break;
    case 6:
        b.addFloatRow("Bloom glow", s.bloom, 0.0f, 1.0f, 0.05f);
        b.addToggleRow("Cinematic color", s.tonemap);
        break;
    case 7: b.addChoiceRow("Hidden item", "Give wobble_toy", [&b] { b.chooseHiddenItem(); }); break;
    case 10:
        for (int i = 0; i < 3; ++i)
            b.addChoiceRow(Settings::bindLabel(static_cast<Bind>(i)),
                           b.capturing() == i ? "Press a key" : Settings::keyName(s.keys[static_cast<size_t>(i)]),
                           b.captureToggle(i));
        break;
    case 11:
        b.addRuleRow("Keep inventory after death", b.records.keepItemsOnDeath);
        b.addRuleRow("Always day", b.records.alwaysDay);
        break;
    default: break;
    }
}

struct SettingsRig : MenuRig {
    Settings settings;
    bool keep = false;
    bool alwaysDay = true;
    bool locked = false;

    // A window 800 points wide: the categories form a bar, and a part under the
    // tabs holds 7 rows of 48 units.
    SettingsRig()
    {
        EditorsFixture::flags = {};
        cap.hud.begin(1280, 720, 800, 450);
    }
    int frame(int rowStep = 0, bool confirm = false, bool back = false, int key = 0)
    {
        settingsui::Records r{&settings, nullptr, &keep, nullptr, nullptr, &alwaysDay, locked};
        settingsui::FrameInput in;
        in.time = now;
        in.rowStep = rowStep;
        in.confirm = confirm;
        in.back = back;
        in.enterTime = enter;
        in.key = key;
        return settingsui::settingsFrame(ui, cap.hud, menus.settings, r, in, fixturePages);
    }
    int step(int rowStep = 0, bool confirm = false, bool back = false, int key = 0, glm::vec2 mouse = kAway,
             bool click = false)
    {
        begin(mouse, click);
        return frame(rowStep, confirm, back, key);
    }
    void open(int page)
    {
        Menus::settingsMenuJumpToPage(menus.settings, page);
        step();
    }
    // Finds a widget of the footer (the bottom 130 units) or anywhere.
    std::optional<glm::vec2> find(const std::string& id, bool footer = true)
    {
        return MenuRig::find(id, [this] { frame(); }, 40, 8, footer ? 590.0f : 0.0f);
    }
    // Which of the sixteen fixture flags confirm flips now.
    int flagAtSelection()
    {
        const std::array<bool, 16> before = EditorsFixture::flags;
        step(0, true);
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != EditorsFixture::flags[i])
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace

TEST(SettingsMenu, BackClosesUnlessAKeyIsBeingCaptured)
{
    SettingsRig rig;
    rig.open(10);
    EXPECT_EQ(EditorsFixture::lastPage, 10);
    const int32_t forward = rig.settings.keys[0];

    // Enter starts the capture; that press is not the new key.
    EXPECT_EQ(rig.step(0, true, false, kKeyEnter), 0);
    EXPECT_EQ(rig.settings.keys[0], forward);
    rig.step();
    EXPECT_EQ(rig.step(0, false, true), 0); // back cancels the capture only
    EXPECT_EQ(rig.settings.keys[0], forward);
    EXPECT_EQ(rig.step(0, false, true), MenuAction::CloseSettings);

    // The right arrow starts it too; the next key pressed becomes the binding, Tab included.
    rig.step(0, false, false, kKeyRight);
    EXPECT_EQ(rig.settings.keys[0], forward);
    rig.step(1); // no move while capturing
    rig.step(0, false, false, kKeyTab);
    EXPECT_EQ(rig.settings.keys[0], kKeyTab);
    rig.step(1, true);
    EXPECT_EQ(rig.step(0, false, false, 75), 0); // row 1 was capturing: the key is now its binding
    EXPECT_EQ(rig.settings.keys[1], 75);
    EXPECT_EQ(rig.settings.keys[0], kKeyTab);
}

TEST(SettingsMenu, LongPagesSplitIntoPartsThatKeysAndButtonsFlipThrough)
{
    SettingsRig rig;
    rig.open(4); // 16 rows in parts of 7
    EXPECT_EQ(rig.step(-1), 0);
    EXPECT_EQ(rig.flagAtSelection(), 0); // up on the first row stays there
    for (int k = 0; k < 6; ++k)
        rig.step(1);
    EXPECT_EQ(rig.flagAtSelection(), 6);
    rig.step(1); // past the last row of a part: row 0 of the next
    EXPECT_EQ(rig.flagAtSelection(), 7);
    rig.step(0, false, false, kKeyPageDown);
    EXPECT_EQ(rig.flagAtSelection(), 14);
    for (int k = 0; k < 5; ++k)
        rig.step(1);
    EXPECT_EQ(rig.flagAtSelection(), 15); // the last row of the page holds

    // On the last part there is no NEXT; PREVIOUS goes back one part.
    EXPECT_FALSE(rig.find("button:NEXT").has_value());
    const std::optional<glm::vec2> previous = rig.find("button:PREVIOUS");
    ASSERT_TRUE(previous.has_value());
    rig.step(0, false, false, 0, *previous, true);
    EXPECT_EQ(rig.flagAtSelection(), 7);
    Menus::settingsMenuJumpToPart(rig.menus.settings, 0);
    rig.step();
    EXPECT_FALSE(rig.find("button:PREVIOUS").has_value());
    EXPECT_TRUE(rig.find("button:NEXT").has_value());

    // The Corvanel look walks its two columns a line at a time.
    menukit::setSkin(menukit::Skin::Corvanel);
    rig.open(4);
    rig.step(1);
    EXPECT_EQ(rig.flagAtSelection(), 2);
}

// A Corvanel row is a whole 44-unit line tall: the pointer at the foot of the
// first line, below its outline, still selects that row.
TEST(SettingsMenu, CorvanelRowsFillTheirWholeLine)
{
    uitest::KitGuard guard;
    menukit::setSkin(menukit::Skin::Corvanel);
    SettingsRig rig;
    rig.open(4); // tabs: the rows start at 132, the first column at (1280 - 630) / 2
    rig.step(1);
    EXPECT_EQ(rig.flagAtSelection(), 2);
    rig.step(0, false, false, 0, {345.0f, 100.0f});
    rig.step(0, false, false, 0, {345.0f, 132.0f + 43.0f});
    EXPECT_EQ(rig.flagAtSelection(), 0);
}

TEST(SettingsMenu, TabBarPadAndJumpsSelectPages)
{
    SettingsRig rig;
    rig.open(0);
    rig.step(0, false, false, kKeyTab); // the bar takes the focus
    rig.step(1);
    EXPECT_EQ(EditorsFixture::lastPage, 1); // Display
    rig.step(1);
    rig.step(1);
    rig.step(1);
    EXPECT_EQ(EditorsFixture::lastPage, 4); // Gameplay
    rig.step(0, false, false, kKeyRight);
    EXPECT_EQ(EditorsFixture::lastPage, 11); // its second tab
    rig.step(0, false, false, kKeyRight);
    rig.step(0, false, false, kKeyRight);
    EXPECT_EQ(EditorsFixture::lastPage, 4); // no Developer tab without developer mode: wraps
    rig.settings.developerMode = true;
    rig.step(0, false, false, 263); // left from Preferences: the last tab, Developer
    EXPECT_EQ(EditorsFixture::lastPage, 7);
    rig.step(1);
    EXPECT_EQ(EditorsFixture::lastPage, 0); // right of Gameplay wraps to Graphics

    rig.step(0, false, false, kKeyTab); // the rows again
    Menus::settingsMenuPadCategory(rig.menus.settings, -1);
    rig.step();
    EXPECT_EQ(EditorsFixture::lastPage, 4);
    Menus::settingsMenuPadCategory(rig.menus.settings, 1);
    rig.step();
    EXPECT_EQ(EditorsFixture::lastPage, 0);
    Menus::settingsMenuJumpToPage(rig.menus.settings, 4);
    Menus::settingsMenuJumpToPart(rig.menus.settings, 1);
    rig.step();
    EXPECT_EQ(rig.flagAtSelection(), 7);

    // Corvanel categories are buttons.
    menukit::setSkin(menukit::Skin::Corvanel);
    const std::optional<glm::vec2> audio = rig.find("button:Audio", false);
    ASSERT_TRUE(audio.has_value());
    rig.step(0, false, false, 0, *audio, true);
    rig.step();
    EXPECT_EQ(EditorsFixture::lastPage, 2);
}

// The category under the pointer shows its hover plate beside the current one,
// in the plain bar and in the framed skin, without opening it, and keeps it
// while the keys move the rows under a resting pointer.
TEST(SettingsMenu, ThePointersCategoryIsLitWhateverTheKeysDo)
{
    uitest::KitGuard guard;
    // The third category's box in the bar of an 800-point window.
    const glm::vec2 third{44.8f + 1190.4f * 2.5f / 5.0f, 136.0f};
    for (const menukit::Skin skin : {menukit::Skin::Whitespace, menukit::Skin::Ribbonmenu}) {
        SCOPED_TRACE(static_cast<int>(skin));
        menukit::setSkin(skin);
        SettingsRig away, over;
        away.open(0);
        over.open(0);
        for (int i = 0; i < 30; ++i) {
            away.step();
            over.step(0, false, false, 0, third);
        }
        EXPECT_GT(over.cap.dev.shapes.size(), away.cap.dev.shapes.size()) << "no hover plate under the pointer";
        EXPECT_EQ(over.menus.settings.page, 0) << "hovering opened the category";
        // A row step by the keys, the pointer resting where it was.
        away.step(1);
        over.step(1, false, false, 0, third);
        for (int i = 0; i < 30; ++i) {
            away.step();
            over.step(0, false, false, 0, third);
        }
        EXPECT_GT(over.cap.dev.shapes.size(), away.cap.dev.shapes.size()) << "the resting pointer's plate went out";
        EXPECT_EQ(over.menus.settings.page, 0) << "the keys moved a row, not the category";
        for (int i = 0; i < 10; ++i) {
            away.step();
            over.step(0, false, false, 0, third + glm::vec2(i % 2 == 0 ? 4.0f : 0.0f, 0.0f));
        }
        EXPECT_GT(over.cap.dev.shapes.size(), away.cap.dev.shapes.size()) << "the moving pointer lit nothing";
    }
}

TEST(SettingsMenu, DeveloperPageHiddenItemAndLockedRules)
{
    SettingsRig rig;
    rig.settings.developerMode = true;
    rig.open(7);
    EXPECT_EQ(rig.step(0, true), MenuAction::GiveHiddenItem);
    rig.settings.developerMode = false;
    rig.step();
    EXPECT_EQ(EditorsFixture::lastPage, 0);

    rig.open(11);
    rig.step(0, true);
    EXPECT_TRUE(rig.keep);
    rig.locked = true;
    rig.step(0, true);
    rig.step(0, false, false, kKeyRight);
    EXPECT_TRUE(rig.keep); // locked rules only show their value
    rig.step(1, true);
    EXPECT_TRUE(rig.alwaysDay);

    const std::optional<glm::vec2> done = rig.find("button:DONE");
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(rig.step(0, false, false, 0, *done, true), MenuAction::CloseSettings);
}

TEST(SettingsMenu, DetailChangesOnGraphicsPagesTurnANamedPresetCustom)
{
    SettingsRig rig;
    rig.settings.graphicsPreset = "fancy";
    rig.open(0);
    rig.step(1); // Render distance
    const int32_t distance = rig.settings.renderDistance;
    rig.step(0, false, false, kKeyRight);
    EXPECT_EQ(rig.settings.renderDistance, distance + 1);
    EXPECT_EQ(rig.settings.graphicsPreset, "custom");

    // The preset row itself, and fields outside the list, leave the name alone.
    rig.step(-1, true);
    EXPECT_EQ(rig.settings.graphicsPreset, "fancy");
    rig.step(0, true);
    EXPECT_EQ(rig.settings.graphicsPreset, "fast");
    rig.open(6);
    rig.step(0, false, false, kKeyRight);
    rig.step(1, true);
    EXPECT_EQ(rig.settings.graphicsPreset, "fast");
    EXPECT_FLOAT_EQ(rig.settings.bloom, 0.05f);
    EXPECT_TRUE(rig.settings.tonemap);
}

TEST(SettingsMenu, BackChevronSpansFromItsLeftEdgeToTheMiddleOfTheValue)
{
    // Row at x 100, 400 wide, value 60 wide: the value starts at 406, its chevron at 391.
    struct Case {
        float pointerX;
        bool back;
    } cases[] = {{150, false}, {375.9f, false}, {376, true}, {391, true}, {435.9f, true}, {436, false}, {481, false}};
    for (const Case& c : cases)
        EXPECT_EQ(UIContext::onChoiceBackChevron(100, 400, 60, c.pointerX), c.back) << c.pointerX;
}

// On the real pages a choice row runs its one action from a click anywhere on it
// (either chevron included), the right arrow or confirm; the left arrow leaves a
// cycler and a plain action alike as they are.
TEST(SettingsMenu, ChoiceRowsStepOnFromTheWholeRowAndIgnoreTheLeftKey)
{
    SettingsRig rig;
    auto frame = [&rig](int key = 0) {
        settingsui::Records r{&rig.settings, nullptr, nullptr, nullptr, nullptr, nullptr, false};
        settingsui::FrameInput in;
        in.time = rig.now;
        in.enterTime = rig.enter;
        in.key = key;
        return settingsui::settingsFrame(rig.ui, rig.cap.hud, rig.menus.settings, r, in,
                                         settingsui::buildSettingsPage);
    };
    Menus::settingsMenuJumpToPage(rig.menus.settings, 0);
    rig.begin();
    frame();
    rig.settings.graphicsPreset = "custom"; // row 0 of page 0
    rig.begin();
    frame(263);
    EXPECT_EQ(rig.settings.graphicsPreset, "custom") << "Left on the highlighted row";
    rig.begin();
    frame(262);
    EXPECT_EQ(rig.settings.graphicsPreset, "potato") << "Right, from the last to the first";
    rig.settings.graphicsPreset = "potato";
    rig.begin();
    frame(263);
    EXPECT_EQ(rig.settings.graphicsPreset, "potato") << "Left on the first";

    // A sweep of clicks along the row: which way each one stepped from "fast".
    const std::optional<glm::vec2> at =
        rig.MenuRig::find("choice:Quality preset", [&frame] { frame(); }, 40, 8, 0);
    ASSERT_TRUE(at.has_value());
    std::string ways;
    for (float x = 2; x < rig.cap.hud.width; x += 4) {
        rig.settings.graphicsPreset = "fast";
        rig.begin({x, at->y});
        frame();
        rig.begin({x, at->y}, true);
        frame();
        const std::string& p = rig.settings.graphicsPreset;
        const char way = p == "fancy" ? '>' : p == "potato" ? '<' : '.';
        if (ways.empty() || ways.back() != way)
            ways += way;
    }
    EXPECT_EQ(ways, ".>.") << "off the row nothing, anywhere on it (the label, both chevrons, the value) on";

    // "Reset key bindings" is an action: Left on it does nothing.
    Menus::settingsMenuJumpToPage(rig.menus.settings, 10);
    rig.begin();
    frame();
    rig.settings.keys[0] = 75;
    for (int i = 0; i < 30; ++i) {
        rig.begin();
        settingsui::Records r{&rig.settings, nullptr, nullptr, nullptr, nullptr, nullptr, false};
        settingsui::FrameInput in;
        in.time = rig.now;
        in.rowStep = 1;
        settingsui::settingsFrame(rig.ui, rig.cap.hud, rig.menus.settings, r, in, settingsui::buildSettingsPage);
    }
    rig.begin();
    frame(263);
    EXPECT_EQ(rig.settings.keys[0], 75) << "Left runs no plain action";
    rig.begin();
    frame(262);
    EXPECT_NE(rig.settings.keys[0], 75) << "Right runs it";
}

TEST(GameRulesMenu, KeysWheelAndTextEditTheThreeRules)
{
    MenuRig rig;
    GameRules rules;
    Menus::GameRulesMenuState st;
    st.text = "4";
    auto draw = [&] { return Menus::gameRulesMenu(rig.ui, rig.cap.hud, rules, st, 0, 0, false, false, 0); };
    auto frame = [&](int rowStep, int adjust, bool confirm, bool back, int wheel, glm::vec2 mouse = kAway,
                     bool click = false) {
        rig.begin(mouse, click);
        return Menus::gameRulesMenu(rig.ui, rig.cap.hud, rules, st, rowStep, adjust, confirm, back, wheel);
    };

    struct Move {
        int from, rowStep, selected, scroll;
    };
    const Move moves[] = {{1, 1, 2, 1}, {2, -1, 1, 1}, {1, -1, 0, 0}, {2, 1, 3, 1}, {0, -1, 0, 0}, {3, 1, 3, 1}};
    for (const Move& m : moves) {
        st.list.selected = m.from;
        st.scroll = m.from == 0 ? 0 : 1;
        EXPECT_EQ(frame(m.rowStep, 0, false, false, 0), 0);
        EXPECT_EQ(st.list.selected, m.selected) << m.from << " " << m.rowStep;
        EXPECT_EQ(st.scroll, m.scroll) << m.from << " " << m.rowStep;
    }
    EXPECT_EQ(frame(0, 0, true, false, 0), 1); // confirm on DONE closes

    frame(0, 0, false, false, -1);
    EXPECT_EQ(st.list.selected, 1);
    EXPECT_EQ(st.scroll, 1);
    frame(0, 0, false, false, 1);
    EXPECT_EQ(st.list.selected, 0);
    EXPECT_EQ(st.scroll, 0);

    // Flags flip whatever the sign; the tick count stays in 0..2147483647.
    frame(0, -1, false, false, 0);
    EXPECT_FALSE(rules.spawnMobs);
    frame(0, 0, true, false, 0);
    EXPECT_TRUE(rules.spawnMobs);
    st.list.selected = 2;
    rules.creativeBlockBreakingSpeed = 0;
    frame(0, -1, false, false, 0);
    EXPECT_EQ(rules.creativeBlockBreakingSpeed, 0);
    EXPECT_EQ(st.text, "0");
    EXPECT_EQ(st.edit.caret, 1) << "the rewritten count keeps the caret after it, where digits typed next go";
    rules.creativeBlockBreakingSpeed = 2147483647;
    st.text = "2147483647";
    frame(0, 1, false, false, 0);
    EXPECT_EQ(rules.creativeBlockBreakingSpeed, 2147483647);

    // Text: bad entries change nothing, good ones apply at once, confirm moves to DONE.
    for (const char* bad : {"4a", "-3", "", "2147483648", " 5"}) {
        st.text = bad;
        st.list.selected = 2;
        frame(0, 0, true, false, 0);
        EXPECT_EQ(rules.creativeBlockBreakingSpeed, 2147483647) << bad;
        EXPECT_EQ(st.list.selected, 2) << bad;
    }
    st.text = "77";
    st.scroll = 1; // the field is drawn, and read, while its row is in view
    frame(0, 0, false, false, 0);
    EXPECT_EQ(rules.creativeBlockBreakingSpeed, 77);
    st.text = "40";
    frame(0, 0, true, false, 0);
    EXPECT_EQ(rules.creativeBlockBreakingSpeed, 40);
    EXPECT_EQ(st.list.selected, 3);
    st.text = "oops";
    EXPECT_EQ(frame(0, 0, false, true, 0), 1); // back drops the unparsable text
    EXPECT_EQ(st.text, "40");

    // The pointer: a flag row flips, "+" adds a tick, DONE closes.
    st = {};
    st.text = "40";
    const std::optional<glm::vec2> freeze = rig.find("choice:Freeze Time", draw, 40);
    ASSERT_TRUE(freeze.has_value());
    frame(0, 0, false, false, 0, *freeze, true);
    EXPECT_TRUE(rules.freezeTime);
    EXPECT_EQ(st.list.selected, 1);
    st.scroll = 1;
    const std::optional<glm::vec2> plus = rig.find("button:+", draw, 24, 12);
    ASSERT_TRUE(plus.has_value());
    frame(0, 0, false, false, 0, *plus, true);
    EXPECT_EQ(rules.creativeBlockBreakingSpeed, 41);
    EXPECT_EQ(st.text, "41");
    EXPECT_EQ(st.edit.caret, 2);
    EXPECT_EQ(st.list.selected, 2);
    const std::optional<glm::vec2> done = rig.find("button:DONE", draw, 40);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(frame(0, 0, false, false, 0, *done, true), 1);
}

// The commands set rules through the parser the menu's text field uses.
TEST(GameRules, SetTakesEachRulesOwnTextAndLeavesTheRestAsItWas)
{
    struct Case {
        int index;
        const char* text;
        bool ok;
        GameRules after;
    };
    const Case cases[] = {
        {0, "false", true, {false, false, 4}},
        {1, "true", true, {true, true, 4}},
        {0, "1", false, {}},
        {1, "False", false, {}},
        {2, "0", true, {true, false, 0}},
        {2, "2147483647", true, {true, false, 2147483647}},
        {2, "2147483648", false, {}},
        {2, "-3", false, {}},
        {2, "", false, {}},
        {2, "true", false, {}},
        {3, "5", false, {}},
        {-1, "true", false, {}},
    };
    for (const Case& c : cases) {
        GameRules rules;
        EXPECT_EQ(rules.set(c.index, c.text), c.ok) << c.index << " " << c.text;
        EXPECT_TRUE(rules == c.after) << c.index << " " << c.text;
    }
}

TEST(OpeningTitle, PhasesAndWhatEachMomentDraws)
{
    EXPECT_FLOAT_EQ(Menus::openingDuration(), 10.65f);
    EXPECT_TRUE(Menus::openingFrame(10.65f).complete);
    EXPECT_FALSE(Menus::openingFrame(10.64f).complete);
    EXPECT_EQ(Menus::openingFrame(10.6f).logoAlpha, 0.0f);
    EXPECT_GT(Menus::openingFrame(10.5f).logoAlpha, 0.0f);
    EXPECT_EQ(Menus::openingFrame(NAN).whiteMix, 0.0f);

    uitest::CaptureHud cap;
    auto draw = [&](float t) {
        cap.take();
        Menus::opening(cap.hud, t);
        return cap.take();
    };
    auto squares = [](const std::vector<Shape>& shapes, float size) {
        int n = 0;
        for (const Shape& s : shapes)
            if (s.is("hud_solid") && std::fabs(s.w() - size) < 0.01f && std::fabs(s.h() - size) < 0.01f)
                ++n;
        return n;
    };

    const std::vector<Shape> black = draw(0.0f);
    ASSERT_EQ(black.size(), 1u); // only the background
    EXPECT_EQ(black[0].colour, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    const std::vector<Shape> typing = draw(1.56f);
    const std::vector<Shape> text = uitest::only(typing, "hud_text");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].glyphs(), 1); // the first letter, already
    EXPECT_EQ(squares(typing, 14.0f), 1);

    const std::vector<Shape> spiral = draw(7.2f);
    EXPECT_EQ(squares(spiral, 10.8f), 230);
    EXPECT_EQ(squares(spiral, 14.0f), 0); // the hopping dot is gone
    const std::vector<Shape> full = uitest::only(spiral, "hud_text");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].glyphs(), 6); // "TEVAK 2": the blank draws no quad
}

// Both ends of each ramp of the opening card: still at rest just before it
// starts, moving just after, not yet there just before it ends, there just after.
TEST(OpeningTitle, EachRampStartsAndEndsOnTime)
{
    struct Ramp {
        const char* name;
        float start, end;
        float Menus::OpeningFrame::*value;
        bool falls;
    };
    const Ramp ramps[] = {
        {"white", 0.12f, 0.74f, &Menus::OpeningFrame::whiteMix, false},
        {"title", 1.55f, 4.6f, &Menus::OpeningFrame::titleReveal, false},
        {"spiral", 5.05f, 7.1f, &Menus::OpeningFrame::spiralReveal, false},
        {"logo", 9.55f, 10.6f, &Menus::OpeningFrame::logoAlpha, true},
    };
    for (const Ramp& r : ramps) {
        const auto at = [&r](float t) {
            const float v = Menus::openingFrame(t).*r.value;
            return r.falls ? 1.0f - v : v;
        };
        EXPECT_EQ(at(r.start - 0.01f), 0.0f) << r.name;
        EXPECT_GT(at(r.start + 0.02f), 0.0f) << r.name;
        EXPECT_LT(at(r.end - 0.02f), 1.0f) << r.name;
        EXPECT_EQ(at(r.end + 0.01f), 1.0f) << r.name;
    }
}
