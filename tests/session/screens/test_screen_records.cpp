// Every menu screen the frame loop dispatches, drawn on a capture device behind
// a window with no client API: the whole draw list of each screen in each menu
// look, at two window shapes, held against its kept record.

#include "support/GlTestSupport.h"
#include "support/MenuSkins.h"
#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "support/TempHome.h"
#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "platform/Window.h"
#include "session/Session.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/AccountPage.h"
#include "session/screens/JoinLoading.h"
#include "session/screens/MenuNavigation.h"
#include "session/screens/OnlineActions.h"
#include "session/screens/OnlinePage.h"
#include "session/screens/SuperflatEditor.h"
#include "session/screens/WorldPages.h"
#include "session/hud/DiagnosticOverlay.h"
#include "net/Account.h"
#include "net/RelayDirectory.h"
#include "session/screens/MenuScreens.h"
#include "session/screens/WorldScreens.h"
#include "session/state/StoryState.h"
#include "dimension/Dimension.h"
#include "entity/ActiveEffect.h"
#include "entity/EntityManager.h"
#include "server/DimensionTable.h"
#include "ui/bootshells/BootShells.h"
#include "session/screens/ScreenRefs.h"
#include "session/screens/TitleFlow.h"
#include "session/state/GameState.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/ControllerUi.h"
#include "ui/SettingsPage.h"
#include "ui/UIContext.h"
#include "settings/Settings.h"
#include "world/GameRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace screen_records {

using uitest::CaptureDevice;
using uitest::Shape;

namespace {

// Turns a frame's shapes into one text row each, in drawing order, and replaces the two parts that
// depend on real time with fixed wording. A negative clockRight turns the clock's rule off, which
// suits callers that draw no clock.
std::string shapesText(const std::vector<Shape>& shapes, float clockRight = -1.0f)
{
    std::string out;
    char buf[160];
    // For a 1280 wide screen clockRight is 1240, so text that ends between 1110 and 1264 and
    // starts above 60 counts as the clock. Any other text put in that corner would lose its row
    // from the record too.
    for (const Shape& s : shapes) {
        // The wall clock's digits change by the minute: only where it ends is kept.
        if (s.is("hud_text") && clockRight > 0.0f && s.x1 > clockRight - 130.0f && s.x1 < clockRight + 24.0f &&
            s.y0 < 60.0f) {
            std::snprintf(buf, sizeof buf, "clock ends %.0f\n", clockRight);
            out += buf;
            continue;
        }
        // The Whitespace look's pointing hand bobs on the steady clock: only that it is drawn is kept.
        if (s.is("hud_solid") && std::abs(s.colour.r - 0.86f) < 0.005f && std::abs(s.colour.g - 0.12f) < 0.005f &&
            std::abs(s.colour.b - 0.12f) < 0.005f) {
            // The position is left out because it moves, while the alpha is kept, so the hand
            // fading or vanishing still changes the record.
            std::snprintf(buf, sizeof buf, "hand dot %.2f\n", s.colour.a);
            out += buf;
            continue;
        }
        out += uitest::shapeSumRow(s);
    }
    return out;
}

// A session whose screens draw into a capture device, its window holding no
// client API; frames run on a fixed clock with the pointer off every widget.
struct ScreenRig {
    // Members are built in the order they are declared and destroyed in reverse, so the temporary
    // home exists before the Session is made and outlasts it. Keep it first.
    testsupport::TempHome home{"tevak2-screen-records"}; // no saves of the machine's own show
    std::unique_ptr<Session> s = std::make_unique<Session>();
    // Not owned: the constructor moves the device into s->device, and this pointer is good for as
    // long as the session keeps that device.
    CaptureDevice* dev = nullptr;
    std::vector<uitest::Shape> lastShapes; // what the last frame drew
    // Moves by a sixtieth of a second for each frame and is not read from the real clock, so
    // animations are at the same point in every run. Tests may set it to jump to a moment.
    double now = 40.0;

    ScreenRig(int w, int h)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        Crafting::init();
        s->window.emplace(w, h, "screens", false, false, false);
        // The sizes are written over whatever the window system granted, and the framebuffer is
        // the same as the window, so a display with scaling or a small screen leaves the layout
        // unchanged.
        s->window->width = w;
        s->window->height = h;
        s->window->fbWidth = w;
        s->window->fbHeight = h;
        auto d = std::make_unique<CaptureDevice>();
        // The plain pointer has to be taken before the move, after which d is empty.
        dev = d.get();
        s->device = std::move(d);
        // Keeps what hud.init writes to stderr out of the test's output. The capture has to be
        // closed by GetCapturedStderr before another can begin.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s->hud.init(*s->device));
        testing::internal::GetCapturedStderr();
        s->input.device = nullptr;
        s->captureNetwork = true;
        s->frame.noticeFlag = false;
        s->frame.firstRun = false;
    }
    // Draws one frame of the given state through the real menu dispatch and returns its text. What
    // set changes lives in the session, so it is still there on the next call, which is why
    // callers pass it once and then draw again without it.
    std::string frame(int32_t state, const std::function<void(Session&)>& set = nullptr)
    {
        s->frame.gameState = state;
        if (set)
            set(*s);
        // The cursor lies outside the window with no key or button down, so nothing is hovered or
        // pressed. This has to be in place before beginFrame, which starts the frame's input.
        s->input.scripted.cursor = {-400, -400};
        s->input.scripted.mouse.fill(0);
        s->input.scripted.keys.fill(0);
        s->input.scripted.captured = true;
        now += 1.0 / 60.0;
        // The world and the input are given the same time, so no part of a screen runs on a clock
        // of its own here.
        s->world.now = now;
        s->input.beginFrame(now);
        dev->shapes.clear();
        ScreenRefs refs = screenRefs(*s);
        // The world behind a screen is left out: the record covers what the menus draw.
        refs.renderWorldView = [] {};
        menuDispatch(refs);
        std::string out = shapesText(dev->shapes, s->hud.width - 40.0f);
        // Swapping keeps the shapes for tests that search them, without a copy. The device is left
        // holding the list from the frame before, so it is cleared right after.
        lastShapes.swap(dev->shapes);
        dev->shapes.clear();
        return out;
    }
};

// The name is the heading of the page's part of the record, so renaming a page changes the record
// even if it draws the same.
struct Page {
    const char* name;
    int32_t state;
};

const Page kPages[] = {
    {"main", GameState::MainMenu},       {"settings", GameState::SettingsMenu},
    {"worlds", GameState::WorldList},    {"newworld", GameState::CreateWorld},
    {"online", GameState::OnlinePlay},   {"account", GameState::Account},
    {"skins", GameState::SkinCreator},   {"warning", GameState::PhotosensitivityWarning},
    {"errors", GameState::ErrorsJoke},   {"piracy", GameState::PiracyJoke},
};

} // namespace

TEST(ScreenRecords, EveryMenuScreenDrawsAsRecorded)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    std::string text;
    for (const Page& p : kPages) {
        for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
            // A new rig for every page and size, so that neither a selection nor an animation
            // carries over from the page before.
            ScreenRig rig(size.x, size.y);
            // The first frame is drawn and dropped. The record holds the second, when whatever a
            // page sets up on its first pass is already there.
            rig.frame(p.state);
            text += "== " + std::string(p.name) + " " + std::to_string(size.x) + "\n" + rig.frame(p.state);
        }
    }
    testsupport::expectMatchesRecord("menu_screen_draws", text);
}

namespace {

// Writes a settings row as text. A slider without a value to point at prints -999 and a toggle
// without a flag prints "off", so a missing pointer appears in the record instead of being
// followed.
std::string rowText(const settingsui::Row& r)
{
    char buf[160];
    switch (r.kind) {
    case settingsui::RowKind::Choice:
        return "choice " + r.label + " = " + r.value + (r.action ? "" : " (none)");
    case settingsui::RowKind::Toggle: return "toggle " + r.label + " = " + (r.flag && *r.flag ? "on" : "off");
    case settingsui::RowKind::FloatSlider:
        std::snprintf(buf, sizeof buf, " = %.3f in %.3f..%.3f by %.3f", r.real ? *r.real : -999.0f, r.realMin,
                      r.realMax, r.realStep);
        return "float " + r.label + buf;
    case settingsui::RowKind::IntSlider:
        return "int " + r.label + " = " + std::to_string(r.whole ? *r.whole : -999) + " in " +
               std::to_string(r.wholeMin) + ".." + std::to_string(r.wholeMax);
    }
    return "?";
}

// A choice row whose action steps its own value: not a one-shot action (a
// reset, the presence restart, the hidden item) and not a key binding, whose
// action starts a capture.
bool steppingRow(int page, const settingsui::Row& r)
{
    // rfind with position 0 only tests the start of the label, so a label with "Reset" further in
    // would still be stepped. Page 10 holds the key bindings and is left out whole.
    return r.kind == settingsui::RowKind::Choice && r.action && page != 10 && r.label.rfind("Reset", 0) != 0 &&
           r.label.find("Discord") == std::string::npos && r.label != "Hidden item";
}

// Builds the page's rows anew on each call. A choice's value is text made at that moment, so
// seeing the effect of an action takes another call; the rows already in hand keep the old text.
std::vector<settingsui::Row> pageRows(int page, const settingsui::Records& records, settingsui::KeyCapture& capture,
                                      std::string* hint = nullptr)
{
    std::vector<settingsui::Row> rows;
    settingsui::PageBuilder b(records, rows, capture);
    settingsui::buildSettingsPage(page, b);
    // Copied out here because the builder ends with this function.
    if (hint)
        *hint = b.hint;
    return rows;
}

} // namespace

// Every settings page's rows, with and without a world open and with its rules
// locked, and what stepping each cycler on does to the row's value.
TEST(ScreenRecords, EverySettingsPageAndEachCyclersSteps)
{
    std::string text;
    // From -1 to 12, one below the first page, so the category given for no such page is recorded
    // as well.
    for (int page = -1; page <= 12; ++page)
        text += "category " + std::to_string(page) + " " + std::to_string(settingsui::categoryOfPage(page)) + "\n";
    // World 0 leaves the rule pointers unset, as with no world open; 1 sets them; 2 sets them and
    // locks the rules.
    for (const int world : {0, 1, 2}) {
        for (int page = 0; page <= 12; ++page) {
            // Settings, rules and capture start new for every page, so stepping the rows of one
            // page cannot show up in the next.
            Settings settings;
            Difficulty difficulty = Difficulty::Normal;
            bool keep = false, journal = true, rewards = false, day = true;
            settingsui::Records records;
            records.settings = &settings;
            if (world > 0) {
                records.difficulty = &difficulty;
                records.keepItemsOnDeath = &keep;
                records.adventureJournal = &journal;
                records.chapterRewards = &rewards;
                records.alwaysDay = &day;
                records.rulesLocked = world == 2;
            }
            settingsui::KeyCapture capture;
            std::string hint;
            const std::vector<settingsui::Row> rows = pageRows(page, records, capture, &hint);
            text += "== page " + std::to_string(page) + " world " + std::to_string(world) + " hint " + hint + "\n";
            for (size_t i = 0; i < rows.size(); ++i) {
                text += "  " + rowText(rows[i]) + "\n";
                if (!steppingRow(page, rows[i]))
                    continue;
                std::string steps = "    steps:";
                // Each press rebuilds the rows, runs the action at the same index and rebuilds
                // again to read the value. A cycler that starts at A and goes through B and C
                // gives "B C A B", which shows both its order and that it wraps. It counts on a
                // step leaving the number and order of the rows alone, since i is used across the
                // rebuilds.
                for (int k = 0; k < 4; ++k) {
                    std::vector<settingsui::Row> again = pageRows(page, records, capture);
                    again[i].action();
                    steps += " " + pageRows(page, records, capture)[i].value;
                }
                text += steps + "\n";
            }
            if (world == 1)
                for (size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].kind == settingsui::RowKind::Choice && rows[i].action &&
                        rows[i].label.rfind("Reset", 0) == 0) {
                        // Gives the reset a changed value to put back. Every row of the page is
                        // then written out, which shows what the reset touched and what it left.
                        settings.miningSpeed = 3.0f;
                        pageRows(page, records, capture)[i].action();
                        text += "  after " + rows[i].label + ":";
                        for (const settingsui::Row& r : pageRows(page, records, capture))
                            text += " | " + rowText(r);
                        text += "\n";
                    }
        }
    }
    testsupport::expectMatchesRecord("settings_page_rows", text);
}

// The game-rules editor over each key from each row: where the selection and
// scroll go, what the rules become, and the drawn editor in every menu look.
TEST(ScreenRecords, GameRulesEditorKeysAndDraws)
{
    uitest::KitGuard guard;
    // The defaults stand for no input, so each entry below names just the one thing it does.
    struct Key {
        const char* name;
        int rowStep = 0, adjust = 0;
        bool confirm = false, back = false;
        int wheel = 0;
    };
    const Key keys[] = {{"down", 1},        {"up", -1},          {"right", 0, 1},         {"left", 0, -1},
                        {"enter", 0, 0, true}, {"escape", 0, 0, false, true}, {"wheel down", 0, 0, false, false, -1},
                        {"wheel up", 0, 0, false, false, 1}};
    std::string text;
    // Four starting rows with eight inputs give 32 lines. Everything is rebuilt for each, so a
    // line shows the effect of one input from a known place.
    for (int start = 0; start <= 3; ++start)
        for (const Key& k : keys) {
            GameRules rules;
            rules.freezeTime = start == 1;
            Menus::GameRulesMenuState st;
            st.list.selected = start;
            // Rows 2 and 3 start with the list scrolled by one, so moving up and down is seen from
            // both scroll positions.
            st.scroll = start >= 2 ? 1 : 0;
            // The edited text has to start out equal to the number it stands for; the line below
            // prints both, so a change to one without the other can be seen.
            st.text = std::to_string(rules.creativeBlockBreakingSpeed);
            uitest::CaptureHud cap;
            UIContext ui;
            ui.begin(&cap.hud, {-500, -500}, false, false, 10.0f);
            const int answer = Menus::gameRulesMenu(ui, cap.hud, rules, st, k.rowStep, k.adjust, k.confirm, k.back,
                                                    k.wheel);
            text += "from " + std::to_string(start) + " " + k.name + ": answer " + std::to_string(answer) + " sel " +
                    std::to_string(st.list.selected) + " scroll " + std::to_string(st.scroll) + " rules " +
                    std::to_string(rules.spawnMobs) + std::to_string(rules.freezeTime) + " " +
                    std::to_string(rules.creativeBlockBreakingSpeed) + " text " + st.text + "\n";
        }
    for (const menukit::Skin skin : uitest::kAllSkins) {
        // The look belongs to the kit as a whole and is not passed to the calls that draw, so it
        // has to be set before the first one.
        menukit::setSkin(skin);
        for (int sel = 0; sel <= 4; ++sel) {
            GameRules rules;
            Menus::GameRulesMenuState st;
            // Selections 0 to 3 are real rows. 4 is not a row but one more case, which goes back
            // to row 2 with unreadable text; it keeps the scroll of 1 that row 2 has.
            st.list.selected = std::min(sel, 3);
            st.scroll = sel >= 2 ? 1 : 0;
            st.text = "4";
            if (sel == 4) { // a tick count that does not read as one
                st.list.selected = 2;
                st.text = "12x";
            }
            uitest::CaptureHud cap;
            UIContext ui;
            ui.begin(&cap.hud, {-500, -500}, false, false, 10.0f);
            Menus::gameRulesMenu(ui, cap.hud, rules, st, 0, 0, false, false, 0);
            text += "== skin " + std::to_string(static_cast<int>(skin)) + " sel " + std::to_string(sel) + "\n" +
                    shapesText(cap.take());
        }
    }
    testsupport::expectMatchesRecord("game_rules_editor", text);
}

// Every widget in every menu look, away, hovered and pressed, with the kit's
// colour table, shapes and icons, and the controller glyphs, prompt bars and
// action menu: the whole draw list of each.
TEST(WidgetRecords, EveryWidgetAndKitShapeInEveryLook)
{
    uitest::KitGuard guard;
    std::string text;
    char buf[160];
    // Uses the shared buf, so it returns a string of its own; the next call overwrites the buffer.
    auto colour = [&](const glm::vec4& c) {
        std::snprintf(buf, sizeof buf, " %.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
        return std::string(buf);
    };
    for (const menukit::Skin skin : uitest::kAllSkins) {
        for (const bool dark : {false, true}) {
            menukit::setSkin(skin);
            // The dark half also takes another variant, 2 instead of 0, so two settings of the
            // tonal look are covered in one pass.
            menukit::configureTonal3(dark, dark ? 2 : 0, false);
            text += "== skin " + std::to_string(static_cast<int>(skin)) + (dark ? " dark" : "") + " light " +
                    std::to_string(menukit::lightBackground()) + "\ncolours";
            // Walks the roles up to Scrim, the last one named here. A role added after it would
            // not be recorded until this bound is moved.
            for (int r = 0; r <= static_cast<int>(menukit::MaterialRole::Scrim); ++r)
                text += colour(menukit::mdColor(static_cast<menukit::MaterialRole>(r), 0.5f));
            for (const glm::vec4& c : {menukit::colTitle(), menukit::colText(), menukit::colBright(), menukit::colMuted(),
                                       menukit::colDim(), menukit::colDisabled(), menukit::colAccent(),
                                       menukit::colGlow(), menukit::colCaret(), menukit::colSelection(),
                                       menukit::colIcon(0.0f), menukit::colIcon(0.5f), menukit::colIcon(2.0f),
                                       menukit::colSurface()})
                text += colour(c);
            std::snprintf(buf, sizeof buf, "\nmotion %.4f %.4f %.4f %.4f\n", menukit::easeTo(0, 1, 0.1f, 8),
                          menukit::enterT(1.0f, 2, 0.5f), menukit::enterT(0.0f, 0, 0.5f),
                          menukit::enterT(9.0f, 1, 0.5f));
            text += buf;
            // The dark setting adds its colours and motion values and stops there. The widgets and
            // kit shapes below are recorded once per look.
            if (dark)
                continue;
            // Widgets: a first frame away, then hovered, then pressed.
            for (int pass = 0; pass < 3; ++pass) {
                uitest::CaptureHud cap;
                UIContext ui;
                const glm::vec2 at = pass == 0 ? glm::vec2(-500, -500) : glm::vec2(0, 0);
                auto frame = [&](glm::vec2 p, float t) {
                    ui.begin(&cap.hud, p, pass == 2, pass == 2, t);
                };
                // The toggle starts on in the hover pass and off in the other two, so both
                // positions are drawn.
                bool on = pass == 1;
                // Declared outside the loop over the widgets: what a press does to real or whole
                // stays for the rows after it and is printed with them.
                float real = 0.3f;
                int whole = 4;
                // At x 20: the Whitespace look's pointing hand, on its own clock, stays away.
                const float rows[] = {100, 160, 220, 280, 340};
                for (int w = 0; w < 5; ++w) {
                    // The middle of the row's height: the row at 160 is 40 tall, so the pointer
                    // sits at y 180. The button is at x 220, well inside the width from 20 to 420.
                    const glm::vec2 p = pass == 0 ? at : glm::vec2(220, rows[w] + 20);
                    frame(p, 10.0f);
                    // Throws away anything drawn so far, so the rows recorded next belong to this
                    // widget alone.
                    cap.take();
                    switch (w) {
                    case 0: text += "button " + std::to_string(ui.button(20, rows[w], 400, 40, "Play")); break;
                    case 1: text += "toggle " + std::to_string(ui.toggle(20, rows[w], 400, 40, "Vsync", on)); break;
                    case 2:
                        text += "choice " + std::to_string(ui.choiceRow(20, rows[w], 400, 40, "Mode", "Survival"));
                        break;
                    case 3:
                        text += "sliderF " +
                                std::to_string(ui.sliderF(20, rows[w], 400, 40, "Volume", real, 0.0f, 1.0f));
                        break;
                    case 4:
                        text += "sliderI " + std::to_string(ui.sliderI(20, rows[w], 400, 40, "Distance", whole, 2, 32));
                        break;
                    }
                    // Printed after the widget has run, so a press that flips the toggle or moves
                    // a slider is seen in the numbers and not just in the shapes.
                    std::snprintf(buf, sizeof buf, " pass %d on %d real %.3f whole %d\n", pass, on ? 1 : 0, real, whole);
                    text += buf + shapesText(cap.take());
                }
                ui.centerLabel(640, 600, 1.5f, "Centred");
                text += shapesText(cap.take());
            }
            uitest::CaptureHud cap;
            menukit::dottedLine(cap.hud, {10, 10}, {200, 60}, 4, {1, 1, 1, 1});
            menukit::dottedArc(cap.hud, 300, 300, 50, 4, 0.5f, 2.0f, {1, 1, 1, 1});
            menukit::roundRect(cap.hud, 20, 20, 200, 40, 8, {1, 0, 0, 1});
            menukit::glass(cap.hud, 20, 80, 300, 40, 0.0f, 1.0f);
            menukit::glass(cap.hud, 20, 130, 300, 40, 1.0f, 0.7f);
            menukit::glow(cap.hud, 500, 300, 40, {0, 1, 1, 1}, 0.8f, 3.0f);
            menukit::knob(cap.hud, 600, 300, 12, {1, 1, 0, 1});
            // Directions from -1 to 2, set 20 units apart so that their shapes can be told from
            // each other by position.
            for (int d = -1; d <= 2; ++d)
                menukit::chevron(cap.hud, 700 + 20 * d, 300, 10, d, {1, 1, 1, 1});
            menukit::header(cap.hud, 60, 40, 500, "MENU / SETTINGS", "Video", 4.0f, 0.5f);
            menukit::header(cap.hud, 60, 40, 500, "", "Audio", 4.0f, 1.0f);
            menukit::prompts(cap.hud, {{menukit::Pad::A, "Select"}, {menukit::Pad::B, "Back"}, {menukit::Pad::Y, "Info"}},
                             1.0f);
            menukit::tevakWindow(cap.hud, 100, 400, 300, 200, 1.0f, 0.8f);
            menukit::person(cap.hud, 900, 300, 20, {1, 1, 1, 1});
            text += "-- kit\n" + shapesText(cap.take());
            // Recorded on its own, after the kit's shapes have been taken, because it covers the
            // whole screen.
            menukit::backdrop(cap.hud, 7.0f, 1.0f);
            text += "-- backdrop\n" + shapesText(cap.take());
        }
    }
    // The loop above leaves the last look set; the icons and controller glyphs are recorded in one
    // fixed look.
    menukit::setSkin(menukit::Skin::Ribbonmenu);
    uitest::CaptureHud cap;
    // Starts at -1 and ends at the count itself, so the numbers just outside the table are drawn
    // too and what they produce is part of the record.
    for (int i = -1; i <= menukit::kIconCount; ++i) {
        menukit::icon(cap.hud, static_cast<menukit::Icon>(i), 100, 100, 16, {1, 1, 1, 1}, 1.5f);
        text += "icon " + std::to_string(i) + "\n" + shapesText(cap.take());
    }
    // The last entry is a number beyond the three named styles, to record what an unknown
    // controller falls back to.
    for (const Input::PadStyle style : {Input::PadStyle::Standard, Input::PadStyle::Symbols, Input::PadStyle::Swapped,
                                        static_cast<Input::PadStyle>(3)}) {
        text += "== pad style " + std::to_string(static_cast<int>(style)) + "\n";
        for (int g = 0; g <= static_cast<int>(padui::Glyph::Menu); ++g) {
            const padui::Glyph glyph = static_cast<padui::Glyph>(g);
            std::snprintf(buf, sizeof buf, " w %.2f\n", padui::glyphWidth(cap.hud, glyph, style, 24));
            text += "glyph " + std::to_string(g) + " " + padui::glyphLabel(glyph, style) + buf;
            padui::glyph(cap.hud, 100, 100, 24, glyph, style, 0.8f);
            text += shapesText(cap.take());
        }
        const std::vector<padui::Prompt> bar = {{padui::Glyph::A, "Jump"}, {padui::Glyph::RT, "Use"},
                                                {padui::Glyph::Dpad, "Hotbar"}, {padui::Glyph::Menu, "Pause"}};
        std::snprintf(buf, sizeof buf, "bar %.2f %.2f\n", padui::promptBarWidth(cap.hud, bar, style, 22),
                      padui::promptBar(cap.hud, 1260, 690, bar, style, 1.0f, 22));
        text += buf + shapesText(cap.take());
    }
    for (const padui::MapRow& r : padui::gameplayButtonMap())
        text += "map " + std::to_string(static_cast<int>(r.glyph)) + " " + r.action + "\n";
    padui::pointer(cap.hud, {300, 200});
    text += "-- pointer\n" + shapesText(cap.take());
    padui::ActionMenu menu;
    std::vector<padui::Action> actions;
    // Varied by index: every third action has a hint and every second one has its last flag set,
    // so the list holds the different kinds of row. The ids start at 1, which leaves 0 free to
    // mean that nothing was chosen.
    for (int i = 0; i < 12; ++i)
        actions.push_back({"Action " + std::to_string(i), i % 3 ? "" : "hint", i + 1, padui::Glyph::X, i % 2 == 0});
    menu.open(actions);
    // The menu keeps its selection from one round to the next, so the presses add up to 0, 3, 13
    // and 33. With twelve actions the last two go past the end and show what happens there, along
    // with the scroll.
    for (const int downs : {0, 3, 10, 20}) {
        padui::ActionMenu::Nav nav;
        nav.down = true;
        for (int k = 0; k < downs; ++k)
            menu.navigate(nav, {-500, -500}, false);
        menu.render(cap.hud, Input::PadStyle::Standard, 2.0f);
        text += "menu sel " + std::to_string(menu.selected) + " scroll " + std::to_string(menu.scroll) + "\n" +
                shapesText(cap.take());
    }
    padui::ActionMenu::Nav confirm;
    confirm.confirm = true;
    // Confirms whatever the presses above left selected, so the id recorded here depends on that
    // loop.
    const int chosen = menu.navigate(confirm, {-500, -500}, false);
    text += "chosen " + std::to_string(chosen) + " open " + std::to_string(menu.isOpen()) + "\n";
    testsupport::expectMatchesRecord("widget_kit_draws", text);
}

// The pages' other states: the world form of each type, the superflat editor's
// choosers, the friends page's tabs, and the world list with its delete question.
TEST(ScreenRecords, PageVariantsDrawAsRecorded)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    struct Variant {
        const char* name;
        int32_t state;
        // Run on the first frame only, so it has to change things that last in the session, as the
        // page's own state does.
        std::function<void(Session&)> set;
    };
    const Variant variants[] = {
        {"skygrid form", GameState::CreateWorld, [](Session& s) { s.worldPages.form.worldType = 10; }},
        {"superflat form", GameState::CreateWorld,
         [](Session& s) {
             s.worldPages.form.worldType = 11;
             s.worldPages.form.focusedRow = 3;
             s.worldPages.form.createProblem = "name taken";
         }},
        {"layers", GameState::CreateWorld,
         [](Session& s) {
             s.worldPages.form.worldType = 11;
             s.worldPages.form.editors.layersOpen = true;
         }},
        {"block chooser", GameState::CreateWorld,
         [](Session& s) {
             s.worldPages.form.worldType = 11;
             s.worldPages.form.editors.layersOpen = true;
             s.worldPages.form.editors.blockOpen = true;
             s.worldPages.form.editors.blockScroll = 30;
             s.worldPages.form.editors.target = 1;
         }},
        {"biomes", GameState::CreateWorld,
         [](Session& s) {
             s.worldPages.form.worldType = 11;
             s.worldPages.form.editors.layersOpen = true;
             s.worldPages.form.editors.biomeOpen = true;
             s.worldPages.form.editors.biomeScroll = 2;
         }},
        {"rules", GameState::CreateWorld, [](Session& s) { s.worldPages.form.rulesOpen = true; }},
        {"online host", GameState::OnlinePlay, [](Session& s) { s.onlinePage.subPage = 1; }},
        {"online join", GameState::OnlinePlay, [](Session& s) { s.onlinePage.subPage = 2; }},
        // A bind address of its own: otherwise the page shows this machine's LAN address.
        {"online direct", GameState::OnlinePlay,
         [](Session& s) {
             s.onlinePage.subPage = 3;
             s.settings.bindAddress = "198.51.100.7";
         }},
        {"worlds confirm", GameState::WorldList,
         [](Session& s) {
             // Marked as scanned, so the page takes its list as already read when the question is
             // drawn over it.
             s.worldPages.scanned = true;
             s.worldPages.confirmOpen = true;
             s.worldPages.confirmFocus = 1;
         }},
        {"settings from game", GameState::SettingsMenu,
         [](Session& s) { s.frame.settingsReturnState = GameState::Paused; }},
    };
    std::string text;
    for (const Variant& v : variants) {
        ScreenRig rig(1280, 720);
        // The change is applied on a frame that is dropped, and the next frame, drawn without it,
        // is the one recorded.
        rig.frame(v.state, v.set);
        text += "== " + std::string(v.name) + "\n" + rig.frame(v.state);
    }
    // The editor's panels on a squarer window, narrower than their widest.
    for (const Variant& v : variants) {
        const std::string name = v.name;
        // Picked out by name, so these have to match the names in the table. A variant renamed
        // there would drop out of this loop, and its 1024 part would go missing from the record.
        if (name != "layers" && name != "block chooser" && name != "biomes")
            continue;
        ScreenRig rig(1024, 768);
        rig.frame(v.state, v.set);
        text += "== " + name + " 1024\n" + rig.frame(v.state);
    }
    testsupport::expectMatchesRecord("menu_page_variants", text);
}

// Over the world: the pause and death menus, and the screens drawn over play
// (effects, the boss bar, the phase banner, the chat) over a table of states.
TEST(ScreenRecords, PlayOverlaysPauseAndDeathDrawAsRecorded)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    std::string text;
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
        ScreenRig rig(size.x, size.y);
        Session& s = *rig.s;
        s.frame.gameState = GameState::Paused;
        // Does what the rig's frame() does, but calls the given painter directly instead of going
        // through the menu dispatch, since these screens are drawn over play. Time moves on by a
        // sixtieth of a second for each call.
        auto draw = [&](const std::function<void(ScreenRefs&)>& paint) {
            s.input.beginFrame(rig.now += 1.0 / 60.0);
            s.world.now = rig.now;
            rig.dev->shapes.clear();
            ScreenRefs refs = screenRefs(s);
            refs.renderWorldView = [] {};
            // The instrument's drawing is replaced by nothing, as is the world's, so neither can
            // add rows to the record.
            refs.drawInstrument = [](HudRenderer&, const InstrumentState&, glm::vec2, double) {};
            paint(refs);
            std::string out = shapesText(rig.dev->shapes, s.hud.width - 40.0f);
            rig.dev->shapes.clear();
            return out;
        };
        text += "== pause " + std::to_string(size.x) + "\n" +
                draw([&](ScreenRefs& r) { drawPauseState(r, 2.0f, false); });
        s.frame.gameState = GameState::Dead;
        text += "== death " + std::to_string(size.x) + "\n" + draw([&](ScreenRefs& r) { drawDeathState(r, 2.0f); });
        s.frame.gameState = GameState::Playing;
        // The screens over play read the current dimension, so one has to exist before they are
        // drawn. The assert stops the test, because the pointer is used below.
        Dimension* d = getOrCreateDimension(s.world, DimId::Overworld, false);
        ASSERT_NE(d, nullptr);
        s.world.player.pos = {0.5f, 70, 0.5f};
        // The calls that draw over play are each preceded by a begin of the HUD's frame here,
        // unlike the pause and death screens above.
        s.hud.begin(size.x, size.y, size.x, size.y);
        text += "== over plain " + std::to_string(size.x) + "\n" + draw([](ScreenRefs& r) { drawScreensOverWorld(r); });
        // Three lengths for the effect rows: below a minute, above a minute, and 1e9, far longer
        // than any play. The levels differ as well.
        addEffect(s.world.player.effects, EffectType::Poison, 12.0f, 0);
        addEffect(s.world.player.effects, EffectType::Speed, 95.0f, 2);
        addEffect(s.world.player.effects, EffectType::Regen, 1e9f, 1);
        s.story.banner = "THE SKY FALLS";
        s.story.bannerTimer = 2.0;
        Entity boss;
        boss.type = EntityType::Zorvek;
        boss.pos = {10, 70, 0};
        boss.health = 40;
        boss.alive = true;
        // The whole entity list is replaced, so the boss is the one creature that the bar can
        // find.
        if (d->entities)
            d->entities->mutableEntities() = {boss};
        s.chat.addLine("first line");
        s.chat.addLine("second line");
        s.hud.begin(size.x, size.y, size.x, size.y);
        text += "== over busy " + std::to_string(size.x) + "\n" + draw([](ScreenRefs& r) { drawScreensOverWorld(r); });
        // Drawn on top of the busy state: the effects, the boss and the two chat lines are still
        // there. The banner is down to its last 0.2, to catch it as it goes out.
        s.chat.isOpen = true;
        s.story.bannerTimer = 0.2;
        s.hud.begin(size.x, size.y, size.x, size.y);
        text += "== over chat " + std::to_string(size.x) + "\n" + draw([](ScreenRefs& r) { drawScreensOverWorld(r); });
    }
    testsupport::expectMatchesRecord("play_overlay_draws", text);
}

// The scripted menu checks of capture runs: every script's steps and the log
// line of each frame, passing and failing, and each shell's opening view.
TEST(ScreenRecords, MenuNavigationScriptsWholly)
{
    std::string text;
    // The last two are names without a script, one empty and one unknown. They must give a null
    // pointer, which prints "none" and goes no further.
    for (const char* name : {"cubeboot-test", "orbital-test", "whitespace-test", "extras-test", "", "other"}) {
        const MenuNavScript* sc = menuNavScript(name);
        text += std::string("script '") + name + "' " + (sc ? sc->title : "none") + "\n";
        if (!sc)
            continue;
        text += "  shell " + std::to_string(static_cast<int>(sc->shell)) + " slot " + std::to_string(sc->failureSlot) +
                " steps " + std::to_string(sc->count) + "\n";
        for (int i = 0; i < sc->count; ++i) {
            const MenuNavStep& st = sc->steps[i];
            char buf[200];
            std::snprintf(buf, sizeof buf, "  %d side %d row %d sel %d back %d at %.0f,%.0f want %d view %d\n", i,
                          st.side, st.row, st.select ? 1 : 0, st.back ? 1 : 0, st.pointerX, st.pointerY,
                          st.expectedAction, st.expectedView);
            text += buf;
        }
        // One line for the first step and one for the last, with the last argument false and then
        // true. The index count - 1 relies on a script having at least one step.
        text += "  " + menuNavLine(*sc, 0, 3, 1, false) + "\n  " + menuNavLine(*sc, sc->count - 1, 0, 2, true) + "\n";
    }
    // Goes past both ends of the shells 1 to 10 that the theme tests below use, since the number
    // is cast without a check.
    for (int shell = -1; shell <= 12; ++shell)
        text += "open view " + std::to_string(shell) + " " +
                std::to_string(shellOpenView(static_cast<BootShell>(shell))) + "\n";
    testsupport::expectMatchesRecord("menu_navigation_scripts", text);
}

// Where each widget answers: a click at each edge of its box and a pass along
// a choice row for the chevron that steps back, in every look, and the action
// menu's row under the pointer down its whole panel.
TEST(WidgetRecords, EveryWidgetAnswersAtItsEdges)
{
    uitest::KitGuard guard;
    std::string text;
    char buf[160];
    for (const menukit::Skin skin : uitest::kAllSkins) {
        menukit::setSkin(skin);
        text += "== skin " + std::to_string(static_cast<int>(skin)) + "\n";
        uitest::CaptureHud cap;
        for (int w = 0; w < 5; ++w) {
            text += std::to_string(w) + ":";
            // The box runs from 20 to 420 across and from 100 to 140 down. The values stand one
            // unit outside, on and one unit inside each edge, with 219 and 120 for the middle, so
            // a change from < to <= at an edge changes the record.
            for (const float x : {19.0f, 20.0f, 21.0f, 219.0f, 419.0f, 420.0f, 421.0f})
                for (const float y : {99.0f, 100.0f, 101.0f, 120.0f, 139.0f, 140.0f, 141.0f}) {
                    // Keeps the points on the two lines through the middle and skips the corners:
                    // 13 of the 49 are left. (19, 120) is tested, (19, 99) is not.
                    if (x != 219.0f && y != 120.0f)
                        continue;
                    // A new context for each point, so that no widget is still held from the click
                    // before.
                    UIContext ui;
                    ui.begin(&cap.hud, {x, y}, true, true, 10.0f);
                    bool on = false;
                    float real = 0.3f;
                    int whole = 4;
                    bool hit = false;
                    switch (w) {
                    case 0: hit = ui.button(20, 100, 400, 40, "Play"); break;
                    case 1: hit = ui.toggle(20, 100, 400, 40, "Vsync", on); break;
                    case 2: hit = ui.choiceRow(20, 100, 400, 40, "Mode", "Survival"); break;
                    case 3: hit = ui.sliderF(20, 100, 400, 40, "Volume", real, 0.0f, 1.0f); break;
                    case 4: hit = ui.sliderI(20, 100, 400, 40, "Distance", whole, 2, 32); break;
                    }
                    // The sign of choiceStep tells which way a choice row was clicked: negative
                    // prints "<" for a step back, anything else ">". It is read only after a hit.
                    std::snprintf(buf, sizeof buf, " %.0f,%.0f=%d%s%s", x, y, hit ? 1 : 0, on ? "on" : "",
                                  w == 2 && hit ? (ui.choiceStep < 0 ? "<" : ">") : "");
                    text += buf;
                    if (w >= 3) {
                        std::snprintf(buf, sizeof buf, "(%.3f,%d)", real, whole);
                        text += buf;
                    }
                    cap.take();
                }
            text += "\n";
        }
        text += "chevron pass:";
        // One character for every two units, 113 in all. The last two, at 422 and 424, lie beyond
        // the row's right edge at 420.
        for (float x = 200; x <= 424; x += 2) {
            UIContext ui;
            ui.begin(&cap.hud, {x, 120}, true, true, 10.0f);
            if (ui.choiceRow(20, 100, 400, 40, "Mode", "Survival"))
                text += ui.choiceStep < 0 ? "<" : ">";
            else
                text += ".";
            cap.take();
        }
        text += "\n";
    }
    // Where the back chevron's reach starts and ends, to the half unit.
    for (const float vw : {0.0f, 60.0f, 100.0f, 300.0f}) {
        text += "chevron reach " + std::to_string(static_cast<int>(vw)) + ":";
        // Only changes are written. "from" gives the first position inside the reach and "to" the
        // first one outside again, so a reach that ends at 310 with its edge included prints "to
        // 310.5".
        bool was = false;
        for (float px = 0; px <= 440; px += 0.5f) {
            const bool in = UIContext::onChoiceBackChevron(20, 400, vw, px);
            if (in != was) {
                std::snprintf(buf, sizeof buf, " %s%.1f", in ? "from " : "to ", px);
                text += buf;
            }
            was = in;
        }
        text += "\n";
    }
    for (const glm::vec2 view : {glm::vec2(1280, 720), glm::vec2(960, 720)}) {
        padui::ActionMenu menu;
        std::vector<padui::Action> actions;
        for (int i = 0; i < 12; ++i)
            actions.push_back({"Action " + std::to_string(i), "", i + 1, padui::Glyph::A, false});
        menu.open(actions);
        uitest::CaptureHud cap;
        // The HUD is given the same size that panelRect and rowRect are asked about, so the
        // rectangles printed match what was drawn.
        cap.hud.begin(static_cast<int>(view.x), 720, static_cast<int>(view.x), 720);
        menu.render(cap.hud, Input::PadStyle::Standard, 1.0f);
        const padui::ActionMenu::Rect panel = menu.panelRect(view);
        std::snprintf(buf, sizeof buf, "panel %.1f,%.1f %.1fx%.1f rows", panel.x, panel.y, panel.w, panel.h);
        text += buf;
        // One row above the visible ones and one below, to show that the row positions go on
        // evenly outside the panel or are cut off.
        for (int i = -1; i <= padui::ActionMenu::kVisibleRows; ++i) {
            const padui::ActionMenu::Rect r = menu.rowRect(view, i);
            std::snprintf(buf, sizeof buf, " %.1f,%.1f,%.1f,%.1f", r.x, r.y, r.w, r.h);
            text += buf;
        }
        text += "\npicked:";
        // Starts 10 units above the panel and ends up to 10 below it, in steps of 12, so the
        // title, the rows and the gaps are all crossed.
        for (float y = panel.y - 10; y <= panel.y + panel.h + 10; y += 12) {
            padui::ActionMenu::Nav nav;
            nav.pointerMotion = 5.0f;
            // Put back to 0 before each height, so an answer does not depend on the one before. A
            // height that picks nothing therefore reads the same as row 0.
            menu.selected = 0;
            const int chosen = menu.navigate(nav, {panel.x + panel.w * 0.3f, y}, false);
            text += " " + std::to_string(menu.selected) + (chosen ? "!" : "");
        }
        text += "\n";
        cap.take();
    }
    testsupport::expectMatchesRecord("widget_hit_edges", text);
}

// What the screens' rules make of plain values, each over its edges: the
// friends page's order, hints and address splitting, the account chips, the
// world form's rows and seeds, the superflat editor's scrolling, the texts
// over play and the overlay's lines.
TEST(ScreenRecords, EveryPageRuleOverItsEdges)
{
    // The block and item tables have to be filled first: the superflat texts and the block chooser
    // below look names up in them.
    BlockRegistry::init();
    ItemRegistry::init();
    std::string text;
    char buf[200];
    auto line = [&](const std::string& what, const std::string& v) { text += what + " = " + v + "\n"; };
    const std::vector<account::Friend> friends = {{"c1", "zed", ""}, {"c2", "Amy", ""}, {"c3", "bob", ""},
                                                  {"c4", "amy", ""}};
    // The flags go by the index of the friend. The last list is empty, shorter than the friends,
    // to record the order when nothing is known about who is present.
    for (const std::vector<bool>& present : {std::vector<bool>{false, false, false, false},
                                             std::vector<bool>{true, false, false, true},
                                             std::vector<bool>{false, true, true, false}, std::vector<bool>{}}) {
        std::string order;
        for (const size_t i : friendRowOrder(friends, present))
            order += std::to_string(i) + " ";
        line("order", order);
    }
    for (const size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{40}})
        line("count " + std::to_string(n), friendCountText(n));
    for (const bool a : {false, true})
        for (const bool b : {false, true})
            for (const auto& [x, y] : {std::pair<std::string, std::string>{"amy", "Bob"}, {"Bob", "amy"}, {"amy", "amy"}})
                line("before " + std::to_string(a) + x + " " + std::to_string(b) + y, std::to_string(friendRowBefore(a, x, b, y)));
    for (const bool capture : {false, true})
        for (const bool valid : {false, true})
            for (const size_t n : {size_t{0}, size_t{1}})
                for (const char* relay : {"", "relay.example:25667"})
                    line("query " + std::to_string(capture) + std::to_string(valid) + std::to_string(n) + relay,
                         std::to_string(friendsQueryAllowed(capture, valid, n, relay)));
    // Around the 30 second wait: sent at 10.0, it is due at 40.0 and 40.1 but not at 39.9. Sent at
    // 0.0, it is due at 39.9 already, and -1.0 stands for a query that was not sent.
    for (const bool q : {false, true})
        for (const bool done : {false, true})
            for (const double last : {-1.0, 0.0, 10.0})
                for (const double now : {10.0, 39.9, 40.0, 40.1})
                {
                    std::snprintf(buf, sizeof buf, "repeat %d%d %.1f %.1f", q ? 1 : 0, done ? 1 : 0, last, now);
                    line(buf, std::to_string(friendsQueryRepeatDue(q, done, last, now)));
                }
    for (const char* t : {"", "host", "host:25565", "a:b:7000", "host:", ":80", "host:99999", "host:12ab", "[::1]:9"}) {
        std::string address;
        int32_t port = 0;
        // The same text goes through both splitters. The direct one is given its port for texts
        // without a colon, the relay one brings its own, so a difference between the two shows up
        // side by side.
        splitDirectJoin(t, 25665, address, port);
        const RelayAddress r = splitRelayAddress(t);
        line(std::string("split '") + t + "'", address + " " + std::to_string(port) + " | relay " + r.host + " " +
                                               std::to_string(r.port));
    }
    for (const char* bind : {"", "0.0.0.0", "192.0.2.7"})
        line(std::string("lan ") + bind, lanAddress(bind, "198.51.100.1"));
    // Sub-pages 0 to 3 exist; -1 and 4 show what the rules make of a number outside them.
    for (const bool focused : {false, true})
        for (int sub = -1; sub <= 4; ++sub)
            line("escape " + std::to_string(focused) + " " + std::to_string(sub), std::to_string(onlineEscape(focused, sub)) + " | " + onlineStatusLine("", sub) + " | " +
                               onlineStatusLine("Joined", sub));
    net::ServerListing listing;
    listing.name = "Castle";
    listing.players = 3;
    listing.maxPlayers = 8;
    line("listing", listingLine(listing));
    // The changes to the listing pile up: the last line has no name but still the lock, the player
    // counts and the ping of the one before.
    listing.passwordRequired = true;
    listing.pvp = true;
    listing.pingMs = 45;
    line("listing", listingLine(listing));
    listing.name = "";
    line("listing", listingLine(listing));
    // Shared by all four presses, since an answer depends on what the press before left in it. The
    // letters show the whole pattern, including how it starts again after a yes.
    bool armed = false;
    std::string presses;
    for (int i = 0; i < 4; ++i)
        presses += secondPressConfirms(armed) ? "y" : "n";
    line("second press", presses);
    for (const char* field : {"", "pronouns", "politics"})
        for (const char* chip : {"", "she/her", "they/them"})
            line(std::string("chip ") + field + " " + chip, profileChipPressed(field, chip));
    line("preview", profilePreview("Ada", "she/her", "green") + " | " + profilePreview("", "", "") + " | " +
                        profilePreview("Bo", "", "left"));
    for (const uint8_t type : {uint8_t{0}, uint8_t{1}, uint8_t{10}, uint8_t{11}, uint8_t{12}}) {
        std::string rows;
        for (const FormRow& r : newWorldRows(type))
            rows += std::string(r.label) + ":" + std::to_string(r.kind) + " ";
        line("form " + std::to_string(type), rows);
    }
    // 4294967295 is the largest 32-bit seed and the next number no longer fits. The others cover
    // an empty text, a sign, a word and a leading space, with 1234 as the fallback passed in.
    for (const char* t : {"", "0", "42", "4294967295", "4294967296", "-5", "hello", " 7"})
        line(std::string("seed '") + t + "'", std::to_string(seedFromText(t, 1234u)));
    // Pairs of last and current time: no frame before, no time passed, one ordinary frame, a whole
    // second, and a clock that went backwards. The step must have an answer for each.
    for (const auto& [last, now] : {std::pair{-1.0, 5.0}, {5.0, 5.0}, {5.0, 5.016}, {5.0, 6.0}, {6.0, 5.0}}) {
        std::snprintf(buf, sizeof buf, "%.4f", formAnimationStep(last, now));
        line("anim", buf);
    }
    line("superflat", superflatSummary({{BlockId::Bedrock, 1}, {BlockId::Dirt, 3}, {BlockId::Grass, 1}}, 2) + " | " +
                          superflatSummary({}, 0) + " | " + superflatSummary({{BlockId::Stone, 250}}, 99));
    // With four rows the valid selections are 0 to 3, so both sides are covered. With none there
    // is no valid row, which is the case to watch when the list empties.
    for (const int32_t sel : {-5, -1, 0, 3, 4, 9})
        for (const size_t count : {size_t{0}, size_t{4}})
            line("clamp " + std::to_string(sel) + " " + std::to_string(count), std::to_string(clampSelection(sel, count)));
    for (const float h : {0.0f, 300.0f, 600.0f, 720.0f, 1080.0f})
        line("rows shown " + std::to_string(h), std::to_string(worldRowsShown(h)));
    line("row id", worldRowId("/saves/My World") + " | " + worldRowId(""));
    // front() and back() below need a list with at least one block in it, and the list is made
    // from the tables filled at the top.
    const int blocks = static_cast<int>(chooserBlocks().size());
    line("chooser", std::to_string(blocks) + " first " + blockLabel(chooserBlocks().front()) + " last " +
                        blockLabel(chooserBlocks().back()));
    // An offset of 1000 is far past any of the short lists, so it shows whether a scroll is
    // brought back into range. The layers are tried with 10 and with 3, a long and a short list.
    for (const int off : {0, 5, 1000})
        for (const int wheel : {-3, -1, 0, 1, 3, 100})
            line("scroll " + std::to_string(off) + " " + std::to_string(wheel), std::to_string(scrollBlocks(off, wheel)) + " " + std::to_string(scrollLayers(off, wheel, 10)) +
                               " " + std::to_string(scrollLayers(off, wheel, 3)) + " " +
                               std::to_string(scrollBiomes(off, wheel, 4)));
    for (const float h : {0.0f, 100.0f, 400.0f, 650.0f})
        line("biome rows " + std::to_string(h), std::to_string(biomeRowsShown(h)));
    // The track runs from 0 to 100; -10 and 150 lie outside it, as when a drag leaves the slider.
    for (const float px : {-10.0f, 0.0f, 10.0f, 50.0f, 99.0f, 100.0f, 150.0f})
        line("layer height " + std::to_string(px), std::to_string(layerHeightAt(px, 0.0f, 100.0f)));
    std::vector<SuperflatLayer> layers = {{BlockId::Stone, 1}};
    std::string edits;
    // The list starts with one layer and is asked for 30 more. A "." marks a refusal, so the first
    // one shows where the limit lies, and the size after it confirms that a refused add changes
    // nothing.
    for (int i = 0; i < 30; ++i)
        edits += addSuperflatLayer(layers) ? "+" : ".";
    edits += " " + std::to_string(layers.size()) + " ";
    // -1 and 30 are tried before the real indices 0 and 5, and a refusal must leave the list as it
    // is.
    for (const int i : {-1, 30, 0, 5})
        edits += removeSuperflatLayer(layers, i) ? "-" : ".";
    line("layers", edits + " " + std::to_string(layers.size()));
    for (int b = -1; b <= 60; b += 7)
        line("biome " + std::to_string(b), biomeLabel(b));
    for (const float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.5f, 3.0f, 3.5f, 4.0f})
        line("banner alpha " + std::to_string(t), std::to_string(phaseBannerAlpha(t)) + " toast " + std::to_string(achievementToastAlpha(t, false)) +
                                 " " + std::to_string(achievementToastAlpha(t, true)));
    for (const uint8_t e : {uint8_t{0}, uint8_t{1}, uint8_t{3}, uint8_t{200}})
        for (const int amp : {0, 1, 4})
            line("effect " + std::to_string(e) + " " + std::to_string(amp), effectRowText(e, amp, 65.5f, 0.0f) + " | " + effectRowText(e, amp, 1e9f, 2.5f));
    StormView v;
    line("storm", stormBannerLine(v));
    // The storm's values stay set from line to line: the threat of 0.6 is there for the rest, and
    // the second countdown is added while the first still runs. The lines therefore show which of
    // them wins.
    v.threat = 0.6f;
    line("storm", stormBannerLine(v));
    v.hurricane = true;
    line("storm", stormBannerLine(v));
    v.hurricane = false;
    v.countdowns[1] = 42.0f;
    line("storm", stormBannerLine(v));
    v.countdowns[2] = 5.0f;
    line("storm", stormBannerLine(v));
    for (const int alert : {0, 1, 2})
        line("tornado " + std::to_string(alert), tornadoTitle(3, "CONE", alert));
    for (int st = -1; st <= 4; ++st)
        line("tornado phase " + std::to_string(st), tornadoPhaseWord(st));
    for (const bool exposed : {false, true})
        for (const int st : {0, 1, 2})
            line("tornado detail " + std::to_string(exposed) + std::to_string(st), tornadoDetailLine(exposed, st, 120.4f, 33.0f));
    line("credits font", creditsFontLine("Sans") + " | " + creditsFontLine(""));
    for (const int level : {-1, 0, 1, 2, 3})
        line("overlay next " + std::to_string(level), std::to_string(nextOverlayLevel(level)));
    // The pairs 29.9 and 30, and 59.9 and 60, stand on both sides of the limits where the colour
    // may change. 0 and -1 cover a rate that has not been measured.
    for (const double fps : {0.0, -1.0, 12.0, 29.9, 30.0, 59.9, 60.0, 144.0}) {
        const glm::vec4 c = fpsColour(fps);
        std::snprintf(buf, sizeof buf, " | %.2f,%.2f,%.2f", c.r, c.g, c.b);
        line("fps", fpsLine(fps) + buf);
    }
    for (const size_t n : {size_t{0}, size_t{1}, size_t{5}})
        line("hosting " + std::to_string(n), hostingLine(n));
    line("net", clientNetLine(1234.5f, 87.0f, 0.2) + " | " + clientNetLine(0, 0, 12.0));
    // 44.9 and 45 stand on both sides of a border between two directions. -45, 359.9 and 720 show
    // how an angle outside one turn, or almost a full one, is brought round.
    for (const float yaw : {-45.0f, 0.0f, 44.9f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f, 359.9f, 720.0f})
        line("facing " + std::to_string(yaw), facingName(yaw));
    for (const bool gpu : {false, true}) {
        std::string lines;
        for (const std::string& l : rendererLines("capture", gpu, 3.25))
            lines += l + "; ";
        line("renderer", lines);
    }
    // A total of 0 would be a division by zero if passed on unchecked, and 150 of 100 asks for
    // more than the whole.
    for (const uint32_t done : {0u, 1u, 50u, 100u, 150u})
        for (const uint32_t total : {0u, 100u})
            line("join progress " + std::to_string(done) + "/" + std::to_string(total), std::to_string(joinProgress(done, total)));
    for (int32_t st = -1; st <= 16; ++st)
        line("transition " + std::to_string(st), std::to_string(takesMenuTransition(st)));
    testsupport::expectMatchesRecord("page_rules", text);
}

// The title and the main menu under every start-up theme: the boot a second in
// and settled, then the theme's own main menu.
TEST(ScreenRecords, TitleAndMainMenuInEveryTheme)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    uitest::KitGuard guard;
    std::string text;
    for (int shell = 1; shell <= 10; ++shell) {
        ScreenRig rig(1280, 720);
        Session& s = *rig.s;
        s.frame.runBootShell = static_cast<BootShell>(shell);
        menukit::setSkin(menukit::skinForBootShell(shell));
        s.frame.bootStarted = true;
        // Puts the start a second into the past, so the two frames below are drawn about 1.02 and
        // 1.03 seconds into the boot.
        s.frame.bootStartTime = rig.now - 1.0;
        rig.frame(GameState::Title);
        text += "== title " + std::to_string(shell) + "\n" + rig.frame(GameState::Title);
        // The orbital, cube and blank-room menus keep their open panels for the
        // whole process, so what an earlier test opened would show here.
        if (shell == 3 || shell == 6 || shell == 10)
            continue;
        // Three seconds since the menu was entered, counted back from the rig's own clock, so the
        // menu is drawn well after its entrance began.
        s.frame.menuEntryTime = rig.now - 3.0;
        rig.frame(GameState::MainMenu);
        text += "== main " + std::to_string(shell) + "\n" + rig.frame(GameState::MainMenu);
    }
    testsupport::expectMatchesRecord("theme_title_and_main_menu", text);
}

// Every theme's boot plays each step's cues on the frame that step begins, and
// only then: silence before the first cue, a sound as each cued step opens.
TEST(ScreenRecords, EveryBootCueIsHeardAsItsStepBegins)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    uitest::KitGuard guard;
    const std::filesystem::path sounds = testsupport::freshTempDir("tevak2-boot-cues");
    constexpr double kStep = 0.05;
    // 0.05 seconds at 44100 samples a second. It has to stay in step with kStep, or the sound
    // mixed for a frame would cover a different stretch of time than the frame does.
    constexpr uint32_t kSamples = 2205; // one frame at the mix rate
    // Two channels, so twice the number of samples per frame.
    std::vector<int16_t> buf(2 * kSamples);
    for (int shell = 1; shell <= 10; ++shell) {
        const BootShell theme = static_cast<BootShell>(shell);
        ScreenRig rig(1280, 720);
        Session& s = *rig.s;
        s.audio.initOffline(sounds.string(), false);
        // With the music silent, whatever is heard comes from the cues.
        s.audio.setMusicVolume(0.0f);
        s.frame.runBootShell = theme;
        menukit::setSkin(menukit::skinForBootShell(shell));
        s.frame.bootStarted = true;
        s.frame.bootStartTime = rig.now + 1.0 / 60.0;
        // No step has been played yet, so the first one counts as new.
        s.frame.bootCueStep = -1;
        int lastStep = -1, cuedSteps = 0;
        // At most 400 frames of 0.05 seconds, 20 seconds of boot; a theme that is done earlier
        // leaves the loop through bootComplete.
        for (int i = 0; i < 400; ++i) {
            const float t = static_cast<float>(i * kStep);
            if (bootComplete(theme, t))
                break;
            // frame() adds a sixtieth of a second before it draws, so the same amount is taken off
            // here. For i = 3 the boot is then drawn at 0.15 seconds, the same t that the step is
            // asked for below.
            rig.now = s.frame.bootStartTime + i * kStep - 1.0 / 60.0;
            rig.frame(GameState::Title);
            // Mixed after the frame, so a cue started by that frame is already in these samples.
            s.audio.mix(buf.data(), kSamples);
            // The sum of all the samples without their signs, which is 0 only for complete
            // silence. They are widened to int first, because -32768 has no positive partner in 16
            // bits.
            long loud = 0;
            for (const int16_t v : buf)
                loud += std::abs(static_cast<int>(v));
            const int step = bootToneStep(theme, t);
            const bool opens = step != lastStep;
            lastStep = step;
            // Tested only on the frame where the step changes. Later frames of the same step may
            // be loud or silent, since a sound can ring on or end.
            if (opens && !bootCues(theme, step).empty()) {
                ++cuedSteps;
                EXPECT_GT(loud, 0) << "theme " << shell << " step " << step << " at " << t << " s is silent";
            }
            // Holds until the first cued step; after that the tail of a cue may still be heard, so
            // silence is no longer asked for.
            if (cuedSteps == 0) {
                EXPECT_EQ(loud, 0) << "theme " << shell << " sounds at " << t << " s before its first cue";
            }
        }
        // Keeps a theme from passing without any check: if no step had a cue, the loop above would
        // have tested nothing but silence.
        EXPECT_GT(cuedSteps, 0) << "theme " << shell;
    }
    std::filesystem::remove_all(sounds);
}

// The delete question carries the skull beside its title and the photosensitivity
// warning the burst above its own.
TEST(ScreenRecords, TheDeleteQuestionShowsTheSkullAndTheWarningTheBurst)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display";
    ScreenRig rig(1280, 720);
    rig.frame(GameState::WorldList, [](Session& s) {
        s.worldPages.scanned = true;
        s.worldPages.confirmOpen = true;
    });
    // The question is a box of 520 by 200 in the middle of the window, so its corner is at (380,
    // 260) and the skull is looked for at (426, 300) with size 18. A change to the box's size or
    // margin has to be followed here.
    EXPECT_TRUE(uitest::drawsIcon(rig.lastShapes, menukit::Icon::Skull, (1280.0f - 520.0f) * 0.5f + 46.0f,
                                  (720.0f - 200.0f) * 0.5f + 40.0f, 18.0f));
    // The same rig goes on to the next screen; lastShapes now holds this frame, so the skull from
    // before cannot be found in it. The burst is expected at (640, 150), which is 210 above the
    // middle.
    rig.frame(GameState::PhotosensitivityWarning);
    EXPECT_TRUE(uitest::drawsIcon(rig.lastShapes, menukit::Icon::Burst, 640.0f, 360.0f - 210.0f, 22.0f));
}

} // namespace screen_records
