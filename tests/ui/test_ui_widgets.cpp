// The widget context and its widgets: frame timing, eased values, hover sounds,
// hit areas per skin, what each widget draws in which state, slider drags and
// the text field's scrolling, caret and pointer selection.

#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "support/MenuSkins.h"
#include "input/Input.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"
#include "ui/TextEdit.h"
#include "ui/UIContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureHud;
using uitest::KitGuard;
using uitest::Shape;
using uitest::only;

namespace {

using uitest::kAllSkins;

struct Sounds {
    std::vector<std::string> hovers;
    int clicks = 0, changes = 0, types = 0, erases = 0;
    void attach(UIContext& ui)
    {
        ui.setSoundHooks([this](const std::string& id) { hovers.push_back(id); }, [this] { ++clicks; },
                         [this] { ++changes; }, [this] { ++types; }, [this] { ++erases; });
    }
};

// A widget frame: the context begun at a time with the pointer and button state.
struct Frame {
    CaptureHud cap;
    UIContext ui;
    float now = 10.0f;
    void begin(glm::vec2 mouse, bool clicked = false, bool down = false)
    {
        now += 1.0f / 60.0f;
        ui.begin(&cap.hud, mouse, clicked, down, now);
    }
};

bool isSheen(const Shape& s)
{
    return s.is("hud_solid") && std::fabs(s.colour.r - 0.9f) < 1e-6f && std::fabs(s.colour.g - 0.97f) < 1e-6f
           && std::fabs(s.colour.b - 1.0f) < 1e-6f;
}

float fieldWidth(const std::string& s, float hudScale = 1.0f)
{
    return TextRenderer::measure(s, std::max(1.55f * hudScale, 0.8f));
}

} // namespace

TEST(UIContextFrame, StepsClampAndThePointerMovesOnlyPastAThreshold)
{
    UIContext ui;
    EXPECT_EQ(ui.lastTime, -1.0f);
    EXPECT_EQ(ui.widgetSeq, 1);
    ui.begin(nullptr, {500, 500}, false, false, 5.0f);
    EXPECT_FLOAT_EQ(ui.dt, 1.0f / 60.0f);
    EXPECT_FALSE(ui.mouseMoved); // the first frame never counts as a move
    struct Step {
        float gap;
        float dt;
    };
    const Step steps[] = {{0.5f, 0.08f}, {0.5001f, 1.0f / 60.0f}, {0.03f, 0.03f}, {0.079f, 0.079f}, {-0.2f, 1.0f / 60.0f}};
    float now = 5.0f;
    for (const Step& s : steps) {
        now += s.gap;
        ui.begin(nullptr, {500, 500}, false, false, now);
        EXPECT_NEAR(ui.dt, s.dt, 1e-5f) << s.gap;
        EXPECT_EQ(ui.time, now);
    }
    struct Move {
        glm::vec2 to;
        bool moved;
    };
    const Move moves[] = {{{501.0f, 500.5f}, false}, {{502.0f, 501.1f}, true}, {{502.0f, 501.1f}, false}};
    for (const Move& m : moves) {
        ui.begin(nullptr, m.to, false, false, now += 0.016f);
        EXPECT_EQ(ui.mouseMoved, m.moved);
    }
}

TEST(UIContextFrame, EasedValuesHitTestsAndHoverSounds)
{
    UIContext ui;
    Sounds sounds;
    sounds.attach(ui);
    ui.begin(nullptr, {10, 20}, true, true, 1.0f);
    EXPECT_EQ(ui.animate("x", 0.7f, 10.0f), 0.7f); // new: at rest at its target
    ui.begin(nullptr, {10, 20}, true, true, 1.0f + 1.0f / 60.0f);
    const float v = ui.animate("x", 0.0f, 10.0f);
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 0.7f);
    EXPECT_EQ(ui.animTo(fnv1a("x"), 0.0f, 10.0f), ui.anims[fnv1a("x")]);
    EXPECT_EQ(fnv1a(""), 2166136261u);
    EXPECT_EQ(fnv1a("a"), 0xE40C292Cu);
    EXPECT_EQ(fnv1a("btn:", "OK"), fnv1a("btn:OK"));

    EXPECT_TRUE(ui.isHover(0, 0, 10, 20)); // right and bottom edges are inside
    EXPECT_TRUE(ui.hit(10, 20, 0, 0));
    EXPECT_FALSE(ui.isHover(0, 0, 9.99f, 20));
    EXPECT_TRUE(ui.clickedIn(5, 15, 10, 10));
    ui.clicked = false;
    EXPECT_FALSE(ui.clickedIn(5, 15, 10, 10));

    for (const char* id : {"a", "a", "", "b", "a", "a"})
        ui.noteHover(id);
    EXPECT_EQ(sounds.hovers, (std::vector<std::string>{"a", "b", "a"}));
    ui.setSoundHooks({}, {}, {}, {}, {});
    ui.noteHover("c"); // empty hooks are skipped
    EXPECT_EQ(ui.lastHover, "c");
}

TEST(UIButtons, Tonal3GrowsTheTouchTargetOfShortWidgets)
{
    KitGuard guard;
    struct Case {
        menukit::Skin skin;
        float clickY;
        bool hit;
    };
    // A 32-unit button with its top at y = 100.
    const Case cases[] = {{menukit::Skin::Tonal3, 92, true},    {menukit::Skin::Tonal3, 91.9f, false},
                          {menukit::Skin::Tonal3, 140, true},   {menukit::Skin::Ribbonmenu, 92, false},
                          {menukit::Skin::Ribbonmenu, 100, true}, {menukit::Skin::Corvanel, 132, true}};
    for (const Case& c : cases) {
        menukit::setSkin(c.skin);
        Frame f;
        Sounds sounds;
        sounds.attach(f.ui);
        f.begin({150, c.clickY}, true, true);
        EXPECT_EQ(f.ui.button(100, 100, 200, 32, "PLAY"), c.hit) << static_cast<int>(c.skin) << " " << c.clickY;
        EXPECT_EQ(sounds.clicks, c.hit ? 1 : 0);
        EXPECT_EQ(sounds.hovers.size(), c.hit ? 1u : 0u);
    }
}

TEST(UIButtons, AButtonFirstSeenHoveredShowsItsFullHoverAtOnce)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    f.begin({150, 110});
    EXPECT_FALSE(f.ui.button(100, 100, 200, 32, "PLAY"));
    EXPECT_EQ(f.ui.anims[fnv1a("btn:PLAY")], 1.0f);
    const std::vector<Shape> s = f.cap.take();
    // Hovered plate: shadow, rim, face, tint and focus pip, at full focus.
    ASSERT_GE(s.size(), 5u);
    EXPECT_FLOAT_EQ(s[1].colour.a, 0.78f);
    f.begin({0, 0});
    f.ui.button(100, 100, 200, 32, "PLAY");
    const float after = f.ui.anims[fnv1a("btn:PLAY")];
    EXPECT_GT(after, 0.0f);
    EXPECT_LT(after, 1.0f);
}

TEST(UIButtons, TheSheenSweepsOnlyShortWidgetsOfTheGlassSkins)
{
    KitGuard guard;
    for (menukit::Skin skin : kAllSkins)
        for (float h : {32.0f, 48.0f}) {
            menukit::setSkin(skin);
            Frame f;
            // Sweep all the way across: at some time in two seconds the band is on the widget.
            bool seen = false;
            for (int i = 0; i < 120 && !seen; ++i) {
                f.begin({0, 0});
                f.ui.button(100, 100, 200, h, "PLAY");
                for (const Shape& s : f.cap.take())
                    seen = seen || isSheen(s);
            }
            const int k = static_cast<int>(skin);
            const bool expected = h < 48 && (k == 0 || k == 2 || k == 4);
            EXPECT_EQ(seen, expected) << k << " " << h;
        }
}

TEST(UIToggles, AClickFlipsTheValueAndTheSwitchFollows)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    Sounds sounds;
    sounds.attach(f.ui);
    bool value = false;
    f.begin({150, 110}, true, true);
    EXPECT_TRUE(f.ui.toggle(100, 100, 400, 40, "Fullscreen", value));
    EXPECT_TRUE(value);
    EXPECT_EQ(sounds.clicks, 1);
    EXPECT_EQ(sounds.hovers, (std::vector<std::string>{"toggle:Fullscreen"}));
    // The thumb slides over the following frames.
    float last = f.ui.anims[fnv1a("tgv:Fullscreen")];
    EXPECT_EQ(last, 0.0f);
    for (int i = 0; i < 30; ++i) {
        f.begin({150, 110});
        EXPECT_FALSE(f.ui.toggle(100, 100, 400, 40, "Fullscreen", value));
        const float v = f.ui.anims[fnv1a("tgv:Fullscreen")];
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_GT(last, 0.99f);
}

TEST(UIToggles, OnACardTheToggleDropsItsPlateAndItsStateWord)
{
    KitGuard guard;
    for (const menukit::Skin skin : {menukit::Skin::Ribbonmenu, menukit::Skin::Whitespace})
    for (bool flat : {false, true})
    for (bool value : {true, false}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(skin)) + (flat ? " on a card, " : " plain, ") +
                     (value ? "on" : "off"));
        menukit::setSkin(skin);
        Frame f;
        f.ui.flatRows = flat;
        f.begin({0, 0});
        f.ui.toggle(100, 100, 400, 40, "Vsync", value);
        const std::vector<Shape> s = f.cap.take();
        bool plate = false;
        for (const Shape& x : s)
            plate = plate || (x.is("hud_solid") && std::fabs(x.x0 - 100) < 0.01f && std::fabs(x.x1 - 500) < 0.01f
                              && std::fabs(x.y1 - 140) < 0.01f);
        if (skin == menukit::Skin::Ribbonmenu) {
            EXPECT_EQ(plate, !flat);
        }
        // Plain: the label and "ON" or "OFF" left of the switch; on a card the label alone.
        const std::vector<Shape> texts = only(s, "hud_text");
        int glyphs = 0;
        for (size_t i = 1; i < texts.size(); ++i)
            glyphs += texts[i].glyphs();
        EXPECT_EQ(glyphs, flat ? 0 : value ? 2 : 3);
        if (skin != menukit::Skin::Ribbonmenu)
            continue;
        // The switch itself stays: its track at the right end.
        bool track = false;
        for (const Shape& x : s)
            track = track || (std::fabs(x.x0 - (500 - 62 - 10)) < 0.01f && std::fabs(x.w() - 62) < 0.01f);
        EXPECT_TRUE(track);
    }
}

TEST(UIChoiceRows, AChangedValueFlashesAndSettles)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    const uint32_t flash = fnv1a("chf:Difficulty");
    auto valueX = [&] {
        float x = -1;
        for (const Shape& t : only(f.cap.take(), "hud_text"))
            if (t.glyphs() == 6) // "NORMAL"
                x = t.x0;
        return x;
    };
    f.begin({0, 0});
    f.ui.choiceRow(100, 100, 500, 40, "Difficulty", "EASY");
    EXPECT_EQ(f.ui.anims[flash], 0.0f);
    f.begin({0, 0});
    f.ui.choiceRow(100, 100, 500, 40, "Difficulty", "NORMAL");
    const float dt = f.ui.dt;
    const float first = std::exp(-7 * dt);
    EXPECT_NEAR(f.ui.anims[flash], first, 1e-6f);
    const float jumpedX = valueX();
    float prev = f.ui.anims[flash];
    for (int i = 0; i < 5; ++i) {
        f.begin({0, 0});
        f.ui.choiceRow(100, 100, 500, 40, "Difficulty", "NORMAL");
        EXPECT_NEAR(f.ui.anims[flash], prev * std::exp(-7 * f.ui.dt), 1e-6f);
        prev = f.ui.anims[flash];
    }
    for (int i = 0; i < 200; ++i) {
        f.begin({0, 0});
        f.ui.choiceRow(100, 100, 500, 40, "Difficulty", "NORMAL");
    }
    // The value jumped right by 7 x the flash and slid back.
    EXPECT_NEAR(jumpedX - valueX(), 7 * first, 0.01f);
    f.cap.take();
    Sounds sounds;
    sounds.attach(f.ui);
    f.begin({120, 120}, true, true);
    EXPECT_TRUE(f.ui.choiceRow(100, 100, 500, 40, "Difficulty", "NORMAL"));
    EXPECT_EQ(sounds.clicks, 1);
}

TEST(UISliders, APressBesideTheTrackSetsTheValueAtOnce)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    Sounds sounds;
    sounds.attach(f.ui);
    // Track from x + 0.46 w = 284 to x + w - 78 = 422 for a slider at 100 of width 400.
    float volume = 0.5f;
    f.begin({274, 120}, true, true);
    EXPECT_TRUE(f.ui.sliderF(100, 100, 400, 40, "Volume", volume, 0.0f, 1.0f));
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(sounds.changes, 1);
    // Dragging across the whole track: one change sound for the whole drag.
    for (float x = 274; x <= 440; x += 8) {
        f.begin({x, 300}, false, true); // the pointer may leave the slider
        f.ui.sliderF(100, 100, 400, 40, "Volume", volume, 0.0f, 1.0f);
    }
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(sounds.changes, 1);
    f.begin({440, 300}); // released
    EXPECT_FALSE(f.ui.sliderF(100, 100, 400, 40, "Volume", volume, 0.0f, 1.0f));
    EXPECT_EQ(f.ui.activeSlider, 0);
    f.begin({353, 120}, true, true); // a second drag
    EXPECT_TRUE(f.ui.sliderF(100, 100, 400, 40, "Volume", volume, 0.0f, 1.0f));
    EXPECT_NEAR(volume, 0.5f, 1e-5f);
    EXPECT_EQ(sounds.changes, 2);
    // A press that leaves the value where it was reports nothing.
    f.begin({353, 120}, false, true);
    EXPECT_FALSE(f.ui.sliderF(100, 100, 400, 40, "Volume", volume, 0.0f, 1.0f));
    // After a release, a press 13 units before the track misses it.
    f.begin({270, 120});
    f.ui.sliderF(100, 100, 400, 40, "Volume", volume, 0.0f, 1.0f);
    f.begin({270, 120}, true, true);
    float other = 0.5f;
    EXPECT_FALSE(f.ui.sliderF(100, 100, 400, 40, "Volume", other, 0.0f, 1.0f));
}

TEST(UISliders, DragsBelongToTheSliderByCallOrder)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    int a = 0, b = 0;
    f.begin({422, 170}, true, true); // press the second slider's track end
    f.ui.sliderI(100, 100, 400, 40, "A", a, 0, 10);
    EXPECT_TRUE(f.ui.sliderI(100, 150, 400, 40, "B", b, 0, 10));
    EXPECT_EQ(b, 10);
    EXPECT_EQ(f.ui.activeSlider, 2);
    f.begin({284, 120}, false, true); // dragged over the first one: the second follows
    EXPECT_FALSE(f.ui.sliderI(100, 100, 400, 40, "A", a, 0, 10));
    EXPECT_TRUE(f.ui.sliderI(100, 150, 400, 40, "B", b, 0, 10));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Integer values round halves away from zero.
    f.begin({284 + 138 * 0.25f, 170}, false, true); // t = 0.25 of 0..10 is 2.5
    f.ui.sliderI(100, 100, 400, 40, "A", a, 0, 10);
    f.ui.sliderI(100, 150, 400, 40, "B", b, 0, 10);
    EXPECT_EQ(b, 3);
    f.begin({284 + 138 * 0.25f, 170}, false, true);
    f.ui.sliderI(100, 100, 400, 40, "A", a, 0, 10);
    f.ui.sliderI(100, 150, 400, 40, "B", b, -10, 0);
    EXPECT_EQ(b, -7);
}

TEST(UISliders, TicksStackingAndTheCompactSkinsNumbers)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    auto ticks = [](const std::vector<Shape>& s) {
        int n = 0;
        for (const Shape& x : s)
            if (std::fabs(x.w() - 1.6f) < 1e-3f && std::fabs(x.h() - 3.5f) < 1e-3f)
                ++n;
        return n;
    };
    Frame f;
    int v = 3;
    f.begin({0, 0});
    f.ui.sliderI(100, 100, 400, 40, "Eight", v, 0, 8);
    EXPECT_EQ(ticks(f.cap.take()), 9);
    f.ui.sliderI(100, 100, 400, 40, "Nine", v, 0, 9);
    EXPECT_EQ(ticks(f.cap.take()), 0);

    // A tall slider stacks its label over a track along the bottom, unless on a card.
    auto troughY = [](const std::vector<Shape>& s) {
        for (const Shape& x : s)
            if (std::fabs(x.h() - 4) < 1e-3f && x.colour == glm::vec4(0.03f, 0.085f, 0.2f, 0.92f))
                return x.y0 + 2;
        return -1.0f;
    };
    float g = 0.5f;
    f.ui.sliderF(100, 100, 400, 48, "Tall", g, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(troughY(f.cap.take()), 100 + 48 - 14);
    f.ui.flatRows = true;
    f.ui.sliderF(100, 100, 400, 48, "Tall", g, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(troughY(f.cap.take()), 100 + 24);
    f.ui.flatRows = false;

    // The compact skin writes a 0..1 value as a whole percent, other ranges with two decimals.
    menukit::setSkin(menukit::Skin::Corvanel);
    float p = 0.456f;
    f.ui.sliderF(100, 100, 400, 40, "VOL", p, 0.0f, 1.0f);
    std::vector<Shape> texts = only(f.cap.take(), "hud_text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].glyphs(), 7); // "VOL: 46%"
    f.ui.sliderF(100, 100, 400, 40, "VOL", p, 0.0f, 2.0f);
    texts = only(f.cap.take(), "hud_text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].glyphs(), 8); // "VOL: 0.46"
}

TEST(UITextField, TheCaretStaysVisibleAndTheBoxScrolls)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    std::string text = "a world name far too long to fit into this small text box at once";
    TextEdit edit;
    edit.moveTo(text, static_cast<int>(text.size()), false);
    f.begin({0, 0});
    f.ui.textField(100, 100, 200, 40, "World name", text, true, &edit, 64, false);
    EXPECT_GT(edit.scroll, 0);
    const float aw = 200 - 24;
    EXPECT_LE(fieldWidth(text.substr(edit.scroll)), aw);
    EXPECT_GT(fieldWidth(text.substr(edit.scroll - 1)), aw);
    edit.moveTo(text, 0, false);
    f.begin({0, 0});
    f.ui.textField(100, 100, 200, 40, "World name", text, true, &edit, 64, false);
    EXPECT_EQ(edit.scroll, 0);
    // The caret at the middle keeps the box where it was.
    edit.moveTo(text, 10, false);
    f.begin({0, 0});
    f.ui.textField(100, 100, 200, 40, "World name", text, true, &edit, 64, false);
    EXPECT_EQ(edit.scroll, 0);

    // Without an edit the box shows the end of the text.
    f.cap.take();
    f.ui.textField(100, 100, 200, 40, "Seed", text, false, nullptr, 64, false);
    std::vector<Shape> texts = only(f.cap.take(), "hud_text");
    ASSERT_EQ(texts.size(), 2u); // label above, text inside
    EXPECT_LT(texts[0].y1, 100.0f);
    EXPECT_GT(texts[1].y0, 100.0f);
    EXPECT_LE(texts[1].x1, 300.0f);
}

TEST(UITextField, PasswordsShowAsterisksAndTheCaretSitsOnThem)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    std::string secret = "WWWiii";
    TextEdit edit;
    edit.moveTo(secret, 3, false);
    f.begin({0, 0});
    f.cap.take();
    f.ui.textField(100, 100, 300, 40, "Password", secret, true, &edit, 64, true);
    const std::vector<Shape> s = f.cap.take();
    const std::vector<Shape> texts = only(s, "hud_text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].glyphs(), 6);
    bool caretSeen = false;
    for (const Shape& x : s)
        if (std::fabs(x.w() - 2.4f) < 1e-3f && std::fabs(x.h() - 14.4f) < 1e-3f) {
            EXPECT_NEAR(x.x0, 110 + fieldWidth("***"), 1e-3f);
            caretSeen = true;
        }
    EXPECT_TRUE(caretSeen);
}

TEST(UITextField, ClicksPlaceTheCaretAndDragsSelect)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    Frame f;
    Sounds sounds;
    sounds.attach(f.ui);
    std::string text = "abcdef";
    TextEdit edit;
    const float tx = 110;
    const float ab = fieldWidth("ab"), abc = fieldWidth("abc"), abcd = fieldWidth("abcd");
    // Just right of the middle of "c": the boundary after it is nearer.
    f.begin({tx + (ab + abc) * 0.5f + 0.5f, 120}, true, true);
    EXPECT_TRUE(f.ui.textField(100, 100, 300, 40, "Name", text, false, &edit, 64, false));
    EXPECT_EQ(sounds.clicks, 1);
    EXPECT_EQ(edit.caret, 3);
    EXPECT_EQ(edit.anchor, 3);
    EXPECT_EQ(f.ui.dragField, fnv1a("txtdrag:Name"));
    // Dragging (now focused) extends the selection from there.
    f.begin({tx + (abc + abcd) * 0.5f + 0.5f, 160}, false, true);
    f.ui.textField(100, 100, 300, 40, "Name", text, true, &edit, 64, false);
    EXPECT_EQ(edit.caret, 4);
    EXPECT_EQ(edit.anchor, 3);
    f.begin({tx + 500, 120}, false, true);
    f.ui.textField(100, 100, 300, 40, "Name", text, true, &edit, 64, false);
    EXPECT_EQ(edit.caret, 6);
    // Releasing ends the drag; the selection is drawn.
    f.cap.take();
    f.begin({tx, 120}, false, false);
    f.ui.textField(100, 100, 300, 40, "Name", text, true, &edit, 64, false);
    EXPECT_EQ(f.ui.dragField, 0u);
    EXPECT_EQ(edit.caret, 6);
    bool selection = false;
    for (const Shape& x : f.cap.take())
        selection = selection || (std::fabs(x.x0 - (tx + abc)) < 1e-3f && std::fabs(x.h() - 16.4f) < 1e-3f);
    EXPECT_TRUE(selection);
    // Without an input the focused field takes no keys and its blink stands still.
    edit.blink = 0.25f;
    f.begin({0, 0});
    f.ui.textField(100, 100, 300, 40, "Name", text, true, &edit, 64, false);
    EXPECT_EQ(edit.blink, 0.25f);
}

// A slider handed the keys: after a press on it the arrows step it by one and
// typed digits replace its value on Enter (a press on its number starts an empty
// entry); the wheel steps it while the pointer is over it; Esc drops the entry, a
// press elsewhere keeps what was typed and takes the keys away.
TEST(UISliders, KeysWheelAndATypedValueReachEveryValue)
{
    const struct {
        const char* name;
        int start;
        // One frame each: L press on the label, N on the number, O elsewhere; digits typed;
        // b Backspace, e Enter, x Esc, < Left, > Right, ^ and v a wheel step.
        const char* frames;
        int value;
        bool typing, keyed;
    } cases[] = {
        {"digits after a press, then Enter", 25666, "L41062e", 41062, false, true},
        {"a press on the number starts an empty entry", 25666, "N41062e", 41062, false, true},
        {"digits wait for Enter", 25666, "L4106", 25666, true, true},
        {"a press elsewhere keeps what was typed", 25666, "L41062O", 41062, false, false},
        {"above the range", 25666, "L99999e", 65535, false, true},
        {"below the range", 25666, "L5e", 1024, false, true},
        {"no more digits than the range has", 25666, "L123456e", 12345, false, true},
        {"Esc drops the entry", 25666, "L41062x", 25666, false, true},
        {"Backspace takes the last digit", 25666, "L41079b2e", 41072, false, true},
        {"Right steps up", 25666, "L>>>", 25669, false, true},
        {"Left steps down", 25666, "L<", 25665, false, true},
        {"an arrow ends the entry first", 25666, "L41062>", 41063, false, true},
        {"not past the top", 65535, "L>", 65535, false, true},
        {"the wheel over it, unpressed", 25666, "^^v", 25667, false, false},
        {"keys go nowhere before a press", 25666, "O41062e>", 25666, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f;
        Input input;
        f.ui.input = &input;
        SliderKeys keys;
        int value = c.start;
        glm::vec2 at{150, 120};
        for (const char* p = c.frames; *p; ++p) {
            bool press = false;
            switch (*p) {
            case 'L': at = {150, 120}, press = true; break;
            case 'N': at = {480, 120}, press = true; break;
            case 'O': at = {150, 400}, press = true; break;
            case 'b': input.onKey(259, 1, 0); break;
            case 'e': input.onKey(257, 1, 0); break;
            case 'x': input.onKey(256, 1, 0); break;
            case '<': input.onKey(263, 1, 0); break;
            case '>': input.onKey(262, 1, 0); break;
            case '^': keys.wheel = 1; break;
            case 'v': keys.wheel = -1; break;
            default:
                input.onKey(*p, 1, 0);
                input.onChar(static_cast<unsigned char>(*p));
                break;
            }
            f.begin(at, press, press);
            f.ui.sliderI(100, 100, 400, 40, "DIRECT UDP PORT", value, 1024, 65535, &keys);
            EXPECT_EQ(keys.pressed, press && *p != 'O') << "frame " << *p;
        }
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(keys.typing, c.typing);
        EXPECT_EQ(keys.keyed, c.keyed);
    }
}
