// The main loop's menu pieces: the world loading screen, the controller action
// list with its prompt bar, the menu tone cues and the pointer in HUD units.

#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "server/Args.h"
#include "session/play/ControllerActions.h"
#include "ui/LoadingScreen.h"
#include "session/state/MenuCues.h"
#include "entity/Player.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureHud;
using uitest::KitGuard;
using uitest::Shape;

namespace {

// Checks the menu helpers in two ways: plain functions against tables of inputs and results, and
// drawing or sound code by recording what it emits. Drawings go into a CaptureHud, whose take()
// hands over the shapes so far and empties it, so tests call it before a draw to start clean and
// after it to read the result. Tones go into a ToneLog through the sink given to MenuCues. Tests
// that change the menu skin hold a KitGuard while they do.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts solid rectangles by size alone, whatever their colour or place, so a size must belong to
// one kind of element in the drawing under test.
int countRects(const std::vector<Shape>& shapes, float w, float h)
{
    int n = 0;
    for (const Shape& s : shapes)
        if (s.is("hud_solid") && std::fabs(s.w() - w) < 0.01f && std::fabs(s.h() - h) < 0.01f)
            ++n;
    return n;
}

struct Tone {
    float hz, seconds, gain;
};

// Keeps tones in playing order. The sink holds a pointer to this log, so the log must stay in
// place and outlive the MenuCues that uses it; the tests declare it first.
struct ToneLog {
    std::vector<Tone> tones;
    MenuCues::ToneSink sink()
    {
        return [this](float hz, float s, float g) { tones.push_back({hz, s, g}); };
    }
};

} // namespace

TEST(LoadingScreen, PercentTipsAndLitCells)
{
    struct Percent {
        float progress;
        const char* text;
    };
    // Progress is held to 0..1 and halves round up: 0.125 is 12.5 and shows 13%, 0.005 is 0.5 and
    // shows 1%. NaN counts as no progress.
    for (const Percent& p : {Percent{0.5f, "50%"}, Percent{0.005f, "1%"}, Percent{1.7f, "100%"}, Percent{0.0f, "0%"},
                             Percent{-2.0f, "0%"}, Percent{kNaN, "0%"}, Percent{0.125f, "13%"}})
        EXPECT_EQ(loadingPercent(p.progress), p.text) << p.progress;

    struct Tip {
        float seconds;
        int tip;
    };
    // A tip lasts 1.25 s, so four tips wrap round after 5 s: 3.76 / 1.25 is just over 3 and gives
    // tip 3, while 5.0 gives tip 0 again. Negative and non-finite times give the first tip.
    for (const Tip& t : {Tip{0.0f, 0}, Tip{1.25f, 1}, Tip{2.6f, 2}, Tip{3.76f, 3}, Tip{5.0f, 0}, Tip{-3.0f, 0},
                         Tip{kNaN, 0}, Tip{kInf, 0}, Tip{-kInf, 0}})
        EXPECT_EQ(loadingTipIndex(t.seconds, 4), t.tip) << t.seconds;
    // With no tips at all the index is still 0, without dividing by the count.
    EXPECT_EQ(loadingTipIndex(3.0f, 0), 0);
    // Very long finite times are capped at one day, 24 * 3600 seconds.
    EXPECT_EQ(loadingElapsed(1e9f), 86400.0f);

    struct Cells {
        float progress;
        int lit;
    };
    // The grid has 15 * 15 = 225 cells. Half of that is 112.5 and lights 113; progress past 1
    // cannot light more than the grid holds.
    for (const Cells& c : {Cells{0.0f, 0}, Cells{1.0f / 225.0f, 1}, Cells{9.0f / 225.0f, 9}, Cells{0.5f, 113},
                           Cells{1.0f, 225}, Cells{3.0f, 225}, Cells{kNaN, 0}})
        EXPECT_EQ(loadingLitCells(c.progress), c.lit) << c.progress;
}

TEST(LoadingScreen, DashboardGlobeAndTicksFollowTheProgress)
{
    KitGuard guard;
    CaptureHud cap;
    struct Case {
        float progress;
        int dashes, litTicks;
    };
    // The full bar has 40 dashes and 12 lit ticks, so 0.5 gives 20 and 6. An empty bar still shows
    // 4 dashes and 1 tick, and 1.7 draws the same counts as 1.0.
    for (const Case& c : {Case{0.0f, 4, 1}, Case{0.5f, 20, 6}, Case{1.0f, 40, 12}, Case{1.7f, 40, 12}}) {
        cap.take();
        renderDashboardLoading(cap.hud, "GENERATING WORLD", c.progress, "carving caves and oceans...", 2.0f);
        const std::vector<Shape> shapes = cap.take();
        EXPECT_EQ(countRects(shapes, 14, 3), c.dashes) << c.progress;
        int lit = 0;
        // Size alone does not pick out lit ticks, so the colour must match this palette entry
        // exactly.
        const glm::vec4 litColour = loadingPalette()[1];
        for (const Shape& s : shapes)
            if (s.is("hud_solid") && std::fabs(s.w() - 4) < 0.01f && std::fabs(s.h() - 12) < 0.01f
                && s.colour == litColour)
                ++lit;
        EXPECT_EQ(lit, c.litTicks) << c.progress;
    }

    // Ribbonmenu keeps its own colours; the other skins derive theirs from the accent.
    EXPECT_EQ(loadingPalette()[2], glm::vec4(0.48f, 0.84f, 1.0f, 0.95f));
    // The palette is read again after each change of skin, since its colours depend on the skin
    // set at the time of the call.
    menukit::setSkin(menukit::Skin::Tonal3);
    EXPECT_EQ(loadingPalette()[2], menukit::mdColor(menukit::MaterialRole::Primary));
    EXPECT_FLOAT_EQ(loadingPalette()[0].a, 0.82f);
    menukit::setSkin(menukit::Skin::Corvanel);
    EXPECT_EQ(loadingPalette()[13], glm::vec4(0.4f, 0.66f, 0.22f, 1.0f));
}

TEST(LoadingScreen, CorvanelSquareLightsFromTheCentreOutwards)
{
    KitGuard guard;
    menukit::setSkin(menukit::Skin::Corvanel);
    CaptureHud cap;
    const glm::vec4 unlit{0.18f, 0.18f, 0.18f, 1.0f};
    // Odd squares, because only these fill a block that has the grid's middle cell at its centre.
    for (int lit : {1, 9, 25}) {
        cap.take();
        renderDashboardLoading(cap.hud, "", static_cast<float>(lit) / 225.0f, "", 0.0f);
        std::set<std::pair<int, int>> cells;
        // These shrink to the grid's top left corner, so the check below does not depend on where
        // the screen places the grid.
        float x0 = 1e9f, y0 = 1e9f;
        int grid = 0;
        for (const Shape& s : cap.take()) {
            if (!s.is("hud_solid") || std::fabs(s.w() - 12) > 0.01f || std::fabs(s.h() - 12) > 0.01f)
                continue;
            ++grid;
            x0 = std::min(x0, s.x0);
            y0 = std::min(y0, s.y0);
            // Any colour other than the unlit grey counts as lit. Rounded corners as keys let a
            // cell be looked up without float noise.
            if (s.colour != unlit)
                cells.insert({static_cast<int>(std::lround(s.x0)), static_cast<int>(std::lround(s.y0))});
        }
        EXPECT_EQ(grid, 225);
        ASSERT_EQ(static_cast<int>(cells.size()), lit);
        // The lit cells form the centred square of side sqrt(lit).
        const int side = static_cast<int>(std::lround(std::sqrt(lit)));
        // Row and column 7 are the middle of 0..14. For 9 lit cells the side is 3 and the block
        // covers 6 to 8.
        const int first = 7 - side / 2;
        for (int r = first; r < first + side; ++r)
            for (int c = first; c < first + side; ++c)
                EXPECT_TRUE(cells.count({static_cast<int>(std::lround(x0 + 12.0f * c)),
                                         static_cast<int>(std::lround(y0 + 12.0f * r))}))
                    << lit << ": " << r << "," << c;
    }
}

TEST(LoadingScreen, TimeThatIsNotANumberDrawsAsTheFirstMoment)
{
    KitGuard guard;
    CaptureHud cap;
    for (menukit::Skin skin : {menukit::Skin::Ribbonmenu, menukit::Skin::Corvanel, menukit::Skin::Whitespace}) {
        menukit::setSkin(skin);
        cap.take();
        renderDashboardLoading(cap.hud, "TRAVELLING TO THE INFERNO", 0.3f, "Waiting for the host...", 0.0f);
        const std::vector<Shape> zero = cap.take();
        // Each odd time must give the very vertices drawn at time 0. Infinity falls back to 0 as
        // well, and is not capped at a day as a large finite time is.
        for (float t : {kNaN, -kInf, kInf, -5.0f}) {
            renderDashboardLoading(cap.hud, "TRAVELLING TO THE INFERNO", 0.3f, "Waiting for the host...", t);
            const std::vector<Shape> other = cap.take();
            ASSERT_EQ(other.size(), zero.size()) << t;
            for (size_t i = 0; i < zero.size(); ++i)
                EXPECT_EQ(other[i].verts, zero[i].verts) << t << " shape " << i;
        }
    }
}

TEST(ControllerActions, RowsFollowTheModeTheCarAndThePhysicsSetting)
{
    Settings settings;
    struct Case {
        GameMode mode;
        bool inCar;
        uint8_t physics;
        int rows;
    };
    // Survival on foot with physics on has 16 rows. Creative adds two, sitting in a car adds one,
    // and physics mode 0 takes one away: Creative in a car with physics 2 has 16 + 2 + 1 = 19.
    const Case cases[] = {
        {GameMode::Creative, false, 1, 18}, {GameMode::Creative, false, 0, 17}, {GameMode::Survival, false, 1, 16},
        {GameMode::Survival, true, 1, 17},  {GameMode::Creative, true, 2, 19},  {GameMode::Ultra, false, 0, 15},
    };
    for (const Case& c : cases) {
        settings.playerPhysicsMode = c.physics;
        const std::vector<padui::Action> rows = buildControllerActions(settings, c.mode, c.inCar, false);
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows) << static_cast<int>(c.mode) << " " << c.inCar;
        EXPECT_EQ(rows.front().label, "Crafting");
        EXPECT_EQ(rows.back().label, "Pause");
        EXPECT_EQ(rows.back().id, 256);
        for (const padui::Action& a : rows) {
            // A row that shows no button must still hold the Menu glyph as its neutral value.
            if (!a.showGlyph) {
                EXPECT_EQ(a.glyph, padui::Glyph::Menu) << a.label;
            }
        }
    }

    settings.keys[static_cast<size_t>(Bind::OpenInventory)] = 73;
    const std::vector<padui::Action> survival = buildControllerActions(settings, GameMode::Survival, false, false);
    EXPECT_TRUE(survival[0].showGlyph);
    EXPECT_EQ(survival[0].glyph, padui::Glyph::X);
    EXPECT_EQ(survival[1].id, 73); // the key bound now, not the default
    EXPECT_EQ(survival[1].glyph, padui::Glyph::Y);
    // The crafting row loses its button in all three modes, the inventory row in Ultra alone.
    for (GameMode m : {GameMode::Ultra, GameMode::Sol, GameMode::SolQuorrin}) {
        const std::vector<padui::Action> rows = buildControllerActions(settings, m, false, false);
        EXPECT_FALSE(rows[0].showGlyph) << static_cast<int>(m);
        EXPECT_EQ(rows[1].showGlyph, m != GameMode::Ultra) << static_cast<int>(m);
    }
    // Finds the row by its id, as its position shifts with mode and car. An empty string means
    // there is no such row, which fails the checks below.
    auto altRow = [&](bool latched) {
        for (const padui::Action& a : buildControllerActions(settings, GameMode::Survival, false, latched))
            if (a.id == kActionToggleAlt)
                return a.label;
        return std::string();
    };
    EXPECT_EQ(altRow(false), "Hold Alt");
    EXPECT_EQ(altRow(true), "Release Alt");
}

TEST(ControllerActions, ChosenActionsLatchAltOpenCraftingOrPressTheirKey)
{
    Args args;
    ToneLog log;
    const MenuCues cues(args, log.sink());
    Input input;
    Chat chat;
    Inventory inventory;
    Settings settings;
    InventoryScreen screen(inventory, settings);
    ControllerActionTargets targets{input, chat, screen, nullptr, cues};

    // Id 0 stands for no choice: no key press and no tone.
    runControllerAction(0, targets);
    EXPECT_TRUE(input.pulseQueue.empty());
    EXPECT_TRUE(log.tones.empty());

    // One action latches both Alt keys together, and the same action again releases them, with a
    // chat line each time.
    runControllerAction(kActionToggleAlt, targets);
    EXPECT_TRUE(input.keyLatched(kKeyLeftAlt));
    EXPECT_TRUE(input.keyLatched(kKeyRightAlt));
    runControllerAction(kActionToggleAlt, targets);
    EXPECT_FALSE(input.keyLatched(kKeyLeftAlt));
    EXPECT_EQ(chat.transcript(), (std::vector<std::string>{"Alt held: objectives, field notes and Ultra utility on.",
                                                           "Alt released."}));

    input.keyNow[69] = 1;
    runControllerAction(kActionOpenCrafting, targets);
    EXPECT_EQ(input.keyConsumed[69], 1); // the frame's presses are dropped
    ASSERT_EQ(log.tones.size(), 2u);     // the open cue
    EXPECT_FLOAT_EQ(log.tones[0].hz, 523.25f);
    EXPECT_FLOAT_EQ(log.tones[1].hz, 1046.5f);

    // Other ids are taken as key codes and queued in order, which is how the Pause row's id 256
    // becomes a key press. The exact comparison also shows that the Alt and crafting actions
    // queued nothing.
    runControllerAction(82, targets);
    runControllerAction(256, targets);
    EXPECT_EQ(input.pulseQueue, (std::vector<int32_t>{82, 256}));
}

TEST(ControllerActions, PromptBarShowsForFourteenSecondsAfterAPadTakesOver)
{
    // Full for 14 s, then fading evenly over 1.5 s: at 14.75 half the fade is over, at 15.5
    // nothing is left.
    for (auto [now, v] : {std::pair{0.0, 1.0f}, {14.0, 1.0f}, {14.75, 0.5f}, {15.5, 0.0f}, {40.0, 0.0f}})
        EXPECT_NEAR(promptBarVisibility(now, 0.0), v, 1e-6f) << now;
    EXPECT_EQ(controllerPrompts(GameMode::Survival, false).size(), 3u);
    EXPECT_EQ(controllerPrompts(GameMode::Sol, false).size(), 2u);
    const std::vector<padui::Prompt> ultra = controllerPrompts(GameMode::Ultra, false);
    ASSERT_EQ(ultra.size(), 1u);
    EXPECT_EQ(ultra[0].label, "Actions");
    const std::vector<padui::Prompt> car = controllerPrompts(GameMode::Survival, true);
    ASSERT_EQ(car.size(), 2u);
    EXPECT_EQ(car[0].label, "Get out");

    CaptureHud cap;
    Input input;
    PromptBarState state;
    PromptBarView view;
    // Tells whether this one call drew anything. Each call also moves the state on, so the calls
    // must keep their order and rising times.
    auto drawn = [&](double now) {
        cap.take();
        drawControllerPromptBar(cap.hud, input, state, view, now);
        return !cap.take().empty();
    };
    EXPECT_FALSE(drawn(0.0)); // no pad
    input.usingPad = true;
    // The pad is first seen here, so the 14 s count from 100: still there at 114, faded out by
    // 115.5.
    EXPECT_TRUE(drawn(100.0));
    EXPECT_TRUE(drawn(114.0));
    EXPECT_FALSE(drawn(115.5));
    view.covered = true;
    input.usingPad = false;
    // The result does not matter, but the state has to see a moment without the pad, or its return
    // would not count as a new takeover.
    drawn(116.0);
    input.usingPad = true;
    EXPECT_FALSE(drawn(117.0)); // covered by a screen, yet the new 14 s run from here
    view.covered = false;
    // 13 s after the takeover at 117, so still full; 132.5 is 15.5 s after it and past the fade.
    // Had the time started when the cover went away, the bar would still show then.
    EXPECT_TRUE(drawn(130.0));
    EXPECT_FALSE(drawn(132.5));
}

TEST(MenuCues, TonesHooksChimeAndSilenceInScreenshotRuns)
{
    Args args;
    ToneLog log;
    const MenuCues cues(args, log.sink());

    std::set<float> pitches;
    for (const char* id : {"button:PLAY", "button:OPTIONS", "toggle:Fullscreen", "choice:Difficulty", "slider:Volume",
                           "ribbonmenu:GAME", "pause:row:3", "material:item:9", "text:Seed"})
        pitches.insert(hoverCuePitch(id));
    for (float p : pitches) {
        // Hover pitches lie on a ladder of five steps, 1046.5 + k * 73.4 Hz with k from 0 to 4.
        // The empty id lands on k = 1, which is 1119.9.
        const float r = (p - 1046.5f) / 73.4f;
        EXPECT_NEAR(r, std::round(r), 1e-4f) << p;
        EXPECT_GE(std::lround(r), 0);
        EXPECT_LE(std::lround(r), 4);
    }
    EXPECT_GT(pitches.size(), 1u);
    EXPECT_FLOAT_EQ(hoverCuePitch(""), 1119.9f);

    UIContext ui;
    cues.installHooks(ui);
    ui.noteHover("button:PLAY");
    ui.noteHover("button:PLAY"); // the same widget again: one blip
    ui.onClick();
    ui.onChange();
    ui.onType();
    ui.onErase();
    struct Expect {
        float hz, seconds, gain;
    };
    // One hover tone, then the seven tones of click, change, type and erase in the order they were
    // called.
    const Expect expected[] = {{hoverCuePitch("button:PLAY"), 0.105f, 0.024f},
                               {587.33f, 0.16f, 0.04f},
                               {1174.66f, 0.24f, 0.028f},
                               {987.77f, 0.12f, 0.032f},
                               {1318.51f, 0.18f, 0.018f},
                               {1396.91f, 0.075f, 0.016f},
                               {739.99f, 0.2f, 0.066f},
                               {493.88f, 0.31f, 0.052f}};
    ASSERT_EQ(log.tones.size(), std::size(expected));
    for (size_t i = 0; i < log.tones.size(); ++i) {
        EXPECT_FLOAT_EQ(log.tones[i].hz, expected[i].hz) << i;
        EXPECT_FLOAT_EQ(log.tones[i].seconds, expected[i].seconds) << i;
        EXPECT_FLOAT_EQ(log.tones[i].gain, expected[i].gain) << i;
    }

    log.tones.clear();
    cues.playConfirmCue();
    cues.playEnterCue();
    cues.playSendCue();
    EXPECT_EQ(log.tones.size(), 8u);

    // The chime sounds when its time comes and schedules the next one.
    log.tones.clear();
    // Passed by reference and moved on by the chime itself. fmod(3.7, 1.1) is 0.4, so after
    // sounding at 10 the next one is due at 11.6.
    double next = 10.0;
    cues.tickAmbientChime(9.0, next);
    EXPECT_TRUE(log.tones.empty());
    cues.tickAmbientChime(10.0, next);
    ASSERT_EQ(log.tones.size(), 2u);
    EXPECT_FLOAT_EQ(log.tones[0].hz, 293.66f);
    EXPECT_NEAR(next, 10.0 + 1.2 + std::fmod(3.7, 1.1), 1e-9);

    // A screenshot run hears nothing at all.
    args.screenshot = "/tmp/shot.png";
    log.tones.clear();
    ui.lastHover.clear();
    ui.noteHover("button:QUIT");
    ui.onClick();
    cues.playOpenCue();
    cues.playAmbientCue();
    // Makes the chime overdue at 50, so that nothing but the screenshot setting can keep it quiet.
    next = 0.0;
    cues.tickAmbientChime(50.0, next);
    EXPECT_TRUE(log.tones.empty());
}

TEST(MenuCues, PointerMapsIntoHudUnits)
{
    struct Case {
        glm::dvec2 cursor;
        glm::ivec2 window, framebuffer;
        glm::vec2 hud;
    };
    // The HUD is 720 units high and 720 times the framebuffer's aspect wide; the cursor is scaled
    // by its share of the window. In the last row 800 / 600 gives a width of 960, and 10 / 1 of
    // that is 9600.
    const Case cases[] = {
        {{800, 450}, {1600, 900}, {1600, 900}, {640, 360}},
        {{800, 450}, {1600, 900}, {3200, 1800}, {640, 360}}, // a high-density display
        {{100, 100}, {640, 480}, {640, 0}, {112.5f, 150}},   // no framebuffer height: aspect 1
        {{10, 10}, {0, 0}, {800, 600}, {9600, 7200}},        // a zero-sized window counts as 1
    };
    for (const Case& c : cases) {
        const glm::vec2 p = mouseToHud(c.cursor, c.window, c.framebuffer);
        EXPECT_NEAR(p.x, c.hud.x, 1e-3f);
        EXPECT_NEAR(p.y, c.hud.y, 1e-3f);
    }
}
