// The start-up shells: the choice functions at their fixed points, the cue
// tables against each theme's timeline, the wordmark font, the cube projection,
// the boot drawings at moments that show their phases, and the four themed
// menus driven by keys and pointer as the main loop drives them.

#include "support/MenuRig.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/bootshells/BootShells.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace tevak2;
using uitest::kAway;
using uitest::MenuRig;

namespace {

TEST(BootShellChoice, FixedPointsOfTheRollShuffleAndRotation)
{
    EXPECT_EQ(rollBootShell(0), BootShell::FirstRun);
    EXPECT_EQ(automaticBootShell(0, 0), BootShell::FirstRun);
    EXPECT_EQ(shuffleBootShell(0), BootShell::Herocard);
    EXPECT_EQ(automaticBootShell(0xFF, 991), BootShell::Tonal3);
    EXPECT_EQ(bootShellBit(BootShell::FirstRun), 0x80);
    for (int v : {0, 9, 10, 11, 255})
        EXPECT_EQ(bootShellBit(static_cast<BootShell>(v)), 0) << v;
    // One clear slot is always found, however the scan starts.
    for (int missing = 0; missing < 8; ++missing)
        for (uint64_t seed : {0ull, 1ull, 991ull, ~0ull})
            EXPECT_EQ(automaticBootShell(static_cast<uint8_t>(0xFF & ~(1u << missing)), seed),
                      static_cast<BootShell>(missing + 1));
}

TEST(BootShellCues, EveryStepATimelineReachesHasItsSounds)
{
    struct CueCase {
        BootShell shell;
        int silentStep; // -1 none
    };
    for (const CueCase& c : {CueCase{BootShell::Ribbonmenu, -1}, CueCase{BootShell::Herocard, -1},
                             CueCase{BootShell::Orbital, 0}, CueCase{BootShell::Portalverse, -1},
                             CueCase{BootShell::Tonal3, -1}, CueCase{BootShell::CubeBoot, -1},
                             CueCase{BootShell::Corvanel, -1}, CueCase{BootShell::Whitespace, -1},
                             CueCase{BootShell::FirstRun, -1}}) {
        const int last = bootToneStep(c.shell, bootLength(c.shell));
        EXPECT_GE(last, 2) << static_cast<int>(c.shell);
        for (int step = 0; step <= last; ++step)
            EXPECT_EQ(bootCues(c.shell, step).empty(), step == c.silentStep) << static_cast<int>(c.shell) << ":" << step;
        EXPECT_TRUE(bootCues(c.shell, last + 1).empty());
        EXPECT_TRUE(bootCues(c.shell, -1).empty());
    }
    // The default opening passes a threshold only once past it; the themes on it.
    EXPECT_EQ(bootToneStep(BootShell::FirstRun, 0.68f), -1);
    EXPECT_EQ(bootToneStep(BootShell::FirstRun, 0.69f), 0);
    EXPECT_EQ(bootToneStep(BootShell::CubeBoot, 0.46f), 0);
    EXPECT_EQ(orbital::toneStep(2.7199998f), 2);
    EXPECT_EQ(orbital::toneStep(2.7199996f), 1);
    const BootCues sweep = bootCues(BootShell::Ribbonmenu, 0);
    ASSERT_EQ(sweep.size(), 2u);
    EXPECT_TRUE(sweep[0].sweep);
    EXPECT_FLOAT_EQ(sweep[0].toHz, 130.81f);
    // A value outside the table boots as the ribbonmenu shell does.
    EXPECT_FLOAT_EQ(bootLength(static_cast<BootShell>(0)), ribbonmenu::bootDuration());
    EXPECT_TRUE(bootComplete(BootShell::Herocard, herocard::duration()));
    EXPECT_FALSE(bootComplete(BootShell::FirstRun, 10.6f));
    EXPECT_TRUE(bootComplete(BootShell::FirstRun, 10.65f));
}

TEST(BootShellWordmark, LayoutWidthsAndLetterCase)
{
    EXPECT_EQ(herocard::wordmarkLayoutWidth("TEVAK 2"), 6 * 48 + 24 - 8);
    EXPECT_EQ(herocard::wordmarkLayoutWidth("tevak 2"), herocard::wordmarkLayoutWidth("TEVAK 2"));
    EXPECT_EQ(herocard::wordmarkLayoutWidth("T~E"), 48 + 24 + 40);
    EXPECT_EQ(herocard::wordmarkLayoutWidth(""), 1);
    EXPECT_EQ(herocard::wordmarkLayoutWidth("\xC3\xA9"), 48);
    EXPECT_FLOAT_EQ(herocard::wordmarkCapHeight("tevak 2", 600.0f), herocard::wordmarkCapHeight("TEVAK 2", 600.0f));
}

TEST(BootShellWordmark, DrawsTheSameRunsForLowerCaseAndNothingWhenEmpty)
{
    uitest::CaptureHud cap;
    herocard::wordmark(cap.hud, "TEVAK 2", 640, 300, 700, glm::vec4(1.0f));
    const std::vector<uitest::Shape> upper = cap.take();
    herocard::wordmark(cap.hud, "tevak 2", 640, 300, 700, glm::vec4(1.0f));
    const std::vector<uitest::Shape> lower = cap.take();
    ASSERT_GT(upper.size(), 100u);
    ASSERT_EQ(upper.size(), lower.size());
    EXPECT_EQ(upper.front().verts, lower.front().verts);
    // Every run stays inside the wordmark's box.
    for (const uitest::Shape& s : upper) {
        EXPECT_GE(s.x0, 640 - 0.56f * 700 - 0.01f);
        EXPECT_LE(s.x1, 640 + 0.56f * 700 + 3.0f);
    }
    herocard::wordmark(cap.hud, "   ", 640, 300, 700, glm::vec4(1.0f));
    herocard::wordmark(cap.hud, "TEVAK", 640, 300, 1.0f, glm::vec4(1.0f));
    EXPECT_TRUE(cap.take().empty());
}

TEST(BootShellDrawings, LaboratoryBeamsNarrowToTheirFootInDrawingOrder)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    portalverse::boot(cap.hud, 0.5f);
    const float W = cap.hud.width, H = cap.hud.height;
    int beams = 0;
    for (const uitest::Shape& s : cap.take()) {
        if (!s.is("hud_solid") || s.verts.size() != 12 || std::fabs(s.colour.a - 0.35f) > 1e-4f ||
            std::fabs(s.colour.g - 0.27f) > 1e-4f)
            continue;
        // Corners a, b, c, d arrive as the triangles a b c and a c d.
        const float x = s.verts[0];
        EXPECT_NEAR(s.verts[2], x + 26.0f, 1e-3f);
        EXPECT_NEAR(s.verts[4], x + 0.1f * W, 1e-3f);
        EXPECT_NEAR(s.verts[5], H, 1e-3f);
        EXPECT_NEAR(s.verts[10], x + 0.1f * W + 3.0f, 1e-3f);
        EXPECT_NEAR(s.verts[11], H, 1e-3f);
        ++beams;
    }
    EXPECT_EQ(beams, 12);
}

TEST(BootShellCube, ProjectionFacingDepthAndEdgeGrowth)
{
    const cubeboot::CubeFrame f = cubeboot::projectCube({0.0f, 0.0f}, 2.65f, 0.0f, 0.0f);
    EXPECT_NEAR(f.screen[6].x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.screen[6].y, 1.0f, 1e-5f);
    EXPECT_NEAR(f.screen[0].x, -2.65f / 4.65f, 1e-5f);
    EXPECT_NEAR(f.screen[0].y, -2.65f / 4.65f, 1e-5f);
    EXPECT_NEAR(f.facing[1], 1.0f, 1e-5f);
    EXPECT_NEAR(f.facing[0], -1.0f, 1e-5f);
    EXPECT_NEAR(f.depth[1], 1.0f, 1e-5f);
    EXPECT_NEAR(f.depth[0], -1.0f, 1e-5f);
    for (int side = 2; side < 6; ++side)
        EXPECT_NEAR(f.depth[side], 0.0f, 1e-5f) << side;
    const std::pair<float, int> growth[] = {{0.0f, 0}, {1.0f, 12}, {0.5f, 6}, {0.45f, 6}, {0.01f, 1}};
    for (const auto& [p, edges] : growth)
        EXPECT_EQ(cubeboot::cubeEdgesStarted(p), edges) << p;
}

TEST(BootShellDrawings, PhasesShowWhatTheirMomentsHold)
{
    uitest::KitGuard guard;
    uitest::CaptureHud cap;
    auto texts = [&](auto draw) {
        draw();
        int n = 0;
        for (const uitest::Shape& s : cap.take())
            n += s.is("hud_text") ? 1 : 0;
        return n;
    };
    auto shapes = [&](auto draw) {
        draw();
        return cap.take().size();
    };
    // Plain black before each theme's first light, a filled frame once it shows.
    EXPECT_EQ(shapes([&] { ribbonmenu::boot(cap.hud, 0.0f); }), 1u);
    EXPECT_EQ(shapes([&] { herocard::card(cap.hud, 0.2f, "TEVAK 2"); }), 1u);
    EXPECT_EQ(shapes([&] { orbital::boot(cap.hud, 0.1f); }), 1u);
    EXPECT_EQ(shapes([&] { corvanel::boot(cap.hud, 0.1f); }), 1u);
    EXPECT_EQ(shapes([&] { corvanel::boot(cap.hud, 2.6f); }), 1u);
    EXPECT_EQ(shapes([&] { whitespace::boot(cap.hud, 0.3f); }), 1u);
    EXPECT_EQ(texts([&] { ribbonmenu::boot(cap.hud, 2.2f); }), 1);  // the logo text
    EXPECT_EQ(texts([&] { ribbonmenu::boot(cap.hud, 5.6f); }), 1);  // the warning
    EXPECT_EQ(texts([&] { herocard::card(cap.hud, 2.0f, "TEVAK 2"); }), 2); // the credit lines
    EXPECT_EQ(texts([&] { portalverse::boot(cap.hud, 8.2f); }), 1); // the caption
    EXPECT_EQ(texts([&] { portalverse::boot(cap.hud, 25.4f); }), 6); // shadows, title, subtitle
    EXPECT_EQ(texts([&] { cubeboot::boot(cap.hud, 3.0f, false); }), 0);
    EXPECT_EQ(texts([&] { cubeboot::boot(cap.hud, 0.5f, true); }), 2); // reduced motion titles at once
    // The corvanel boot restores the face it found.
    TextRenderer::setFace(TextFace::Tevak);
    corvanel::boot(cap.hud, 1.0f);
    cap.take();
    EXPECT_EQ(TextRenderer::face(), TextFace::Tevak);
    TextRenderer::setFace(TextFace::Sans);
    // The material dots stand on one line with reduced motion.
    menukit::configureTonal3(true, 0, true);
    material::boot(cap.hud, 1.2f);
    auto dotsBand = [&] {
        float top = 1e9f, bottom = -1e9f;
        for (const uitest::Shape& s : cap.take()) {
            if (s.w() < 100.0f) {
                top = std::min(top, s.y0);
                bottom = std::max(bottom, s.y1);
            }
        }
        return bottom - top;
    };
    const float dot = 2.0f * 0.022f * cap.hud.height;
    EXPECT_LT(dotsBand(), dot + 0.5f);
    menukit::configureTonal3(true, 0, false);
    material::boot(cap.hud, 1.2f);
    EXPECT_GT(dotsBand(), dot + 5.0f); // they hop without it
}

struct ShellRig : MenuRig {
    // The whitespace menus leave their own face selected, as the main loop keeps it.
    ~ShellRig() { TextRenderer::setFace(faceBefore); }
    TextFace faceBefore = TextRenderer::face();
    int steps(const std::function<int()>& frame, int frames = 1)
    {
        int r = 0;
        for (int i = 0; i < frames; ++i) {
            begin();
            r = frame();
        }
        return r;
    }
};

// The lit entries as the pointer and the keys take turns: the selected entry,
// which a moving pointer sets, and the entry under the pointer, resting or
// moving, beside it. Accept takes every lit entry and the last one wins.
// `low` is an entry below the first one, `high` one between them.
struct LitStep {
    const char* what;
    int pointer; // the entry under the pointer; -1: away
    bool moving;
    int step; // the keys'
    std::vector<int> lit;
    int taken; // by accept
};

std::vector<LitStep> litSteps(int low, int high)
{
    return {
        {"the pointer away: the first entry", -1, false, 0, {0}, 0},
        {"resting over an entry below the selection", low, false, 0, {low}, low},
        {"the keys move on under the resting pointer", low, false, 1, {low, low + 1}, low + 1},
        {"still resting: both stay lit", low, false, 0, {low, low + 1}, low + 1},
        {"moving over an entry above the selection", high, true, 0, {high}, high},
        {"resting there", high, false, 0, {high}, high},
        {"the keys move up: the pointer's entry is the later one", high, false, -1, {high - 1, high}, high},
        {"moving within the same entry takes it back", high, true, 0, {high}, high},
    };
}

// Plays the steps on one menu: `at` is a place of the pointer over an entry,
// `frame` draws a frame with the pointer there, the keys' step and accept and
// answers what it chose, `lit` reads the lit entries of the last frame and
// `actions` is what accept takes on each entry.
void playLitSteps(const std::vector<LitStep>& steps, const std::function<glm::vec2(int)>& at,
                  const std::function<int(glm::vec2, int, bool)>& frame, const std::function<std::vector<int>()>& lit,
                  const std::vector<int>& actions)
{
    glm::vec2 last = kAway;
    for (const LitStep& c : steps) {
        SCOPED_TRACE(c.what);
        glm::vec2 p = c.pointer < 0 ? kAway : at(c.pointer);
        if (c.moving && p == last)
            p.x += 6.0f;
        if (!c.moving)
            frame(p, 0, false); // settle the pointer where it rests
        last = p;
        frame(p, c.step, false);
        EXPECT_EQ(lit(), c.lit);
        EXPECT_EQ(frame(p, 0, true), actions[static_cast<size_t>(c.taken)]) << "accept takes the last lit entry";
    }
}

TEST(CubeBootMenu, DirectionsListsAndBack)
{
    ShellRig rig;
    auto menu = [&](int h, int v, bool accept, bool back) {
        rig.begin();
        return cubeboot::mainMenu(rig.ui, rig.cap.hud, false, rig.now, h, v, accept, 0.0f, back);
    };
    EXPECT_EQ(menu(0, 0, false, true), 0);
    EXPECT_EQ(cubeboot::openScreen(), -1);
    struct DirectionCase {
        int h, v, screen;
    };
    for (const DirectionCase& c : {DirectionCase{1, 0, 2}, DirectionCase{-1, 0, 1}, DirectionCase{0, -1, 0},
                                   DirectionCase{0, 1, 3}}) {
        EXPECT_EQ(menu(c.h, c.v, false, false), 0);
        EXPECT_EQ(cubeboot::openScreen(), c.screen);
        menu(0, 0, false, true);
    }
    // Without a save Down skips the disabled Continue row.
    menu(0, -1, false, false);
    menu(0, 1, false, false);
    EXPECT_EQ(menu(0, 0, true, false), 5);
    menu(0, 0, false, true);
    menu(-1, 0, false, false);
    menu(0, -1, false, false);
    EXPECT_EQ(menu(0, 0, true, false), 9); // Up from the first row wraps to Power off
    menu(0, 0, false, true);
    menu(0, 1, false, false);
    EXPECT_EQ(menu(0, 0, true, false), 0); // Slot A is disabled without a save
    menu(0, 1, false, false);
    EXPECT_EQ(menu(0, 0, true, false), 1);
    menu(0, 0, false, true);
    // More games opens its own screen; back returns to the home, not to Game Play.
    menu(0, -1, false, false);
    menu(0, -1, false, false);
    EXPECT_EQ(menu(0, 0, true, false), 0);
    EXPECT_EQ(cubeboot::openScreen(), 4);
    EXPECT_EQ(menu(0, 0, true, false), 16);
    menu(0, 0, false, true);
    EXPECT_EQ(cubeboot::openScreen(), -1);
}

TEST(CubeBootMenu, PauseSkipsTheDisabledHostingRow)
{
    ShellRig rig;
    auto pause = [&](int step, bool accept) {
        rig.begin();
        return cubeboot::pauseMenu(rig.ui, rig.cap.hud, 1, rig.now, step, accept, 1.0f);
    };
    for (int i = 0; i < 8 && !rig.heard("cubepause:item:3"); ++i)
        pause(1, false);
    ASSERT_TRUE(rig.heard("cubepause:item:3"));
    pause(1, false);
    EXPECT_EQ(pause(0, true), MenuAction::QuitToMenu);
}

// The cube's pause rows light the selection and the row under the pointer,
// resting or moving; a moving pointer selects its row.
TEST(CubeBootMenu, ThePointersPauseRowStaysLitBesideTheKeys)
{
    ShellRig rig;
    Menus::Entry entries[Menus::kMaxEntries];
    const int n = Menus::pauseEntries(0, entries);
    ASSERT_GE(n, 6);
    auto pause = [&](glm::vec2 pointer, int step, bool accept) {
        rig.begin(pointer);
        return cubeboot::pauseMenu(rig.ui, rig.cap.hud, 0, rig.now, step, accept, 1.0f);
    };
    // The lit rows of the last frame: the row quads go out in row order, lit
    // or unlit by their colour.
    auto litRows = [&] {
        std::vector<int> lit;
        int row = 0;
        for (const uitest::Shape& sh : rig.cap.dev.shapes) {
            const glm::vec4 c = sh.colour;
            const bool on = glm::all(glm::lessThan(glm::abs(c - glm::vec4(0.38f, 0.22f, 0.92f, 0.6f)), glm::vec4(0.002f)));
            const bool off = glm::all(glm::lessThan(glm::abs(c - glm::vec4(0.03f, 0.02f, 0.08f, 0.48f)), glm::vec4(0.002f)));
            if (on)
                lit.push_back(row);
            row += on || off ? 1 : 0;
        }
        EXPECT_EQ(row, n) << "one quad per row";
        return lit;
    };
    std::vector<glm::vec2> rowAt;
    float from = 0.0f;
    for (int i = 0; i < n; ++i) {
        const std::string id = "cubepause:item:" + std::to_string(i);
        const std::optional<glm::vec2> at = rig.find(id, [&] {
            cubeboot::pauseMenu(rig.ui, rig.cap.hud, 0, rig.now, 0, false, 1.0f);
        }, 40, 4, from);
        ASSERT_TRUE(at) << id;
        rowAt.push_back(*at + glm::vec2(0.0f, 2.0f)); // inside the row, not on its edge
        from = at->y;
    }
    cubeboot::resetPauseMenu();
    std::vector<int> actions;
    for (int i = 0; i < n; ++i)
        actions.push_back(entries[i].action);
    playLitSteps(
        litSteps(4, 2), [&](int row) { return rowAt[static_cast<size_t>(row)]; }, pause, litRows, actions);
    cubeboot::resetPauseMenu();
}

// The Corvanel menus light the selected button, the one accept takes, and the
// button under the pointer. A pointer that moves onto a button selects it; one
// that rests there while the keys move on keeps its button lit beside theirs.
// In the main menu and the pause menu.
TEST(CorvanelMenus, ThePointerLightsItsButtonAndAMovingOneSelectsIt)
{
    ShellRig rig;
    // The splash is fixed at its first read for the process: read before any
    // drawing picks one by the clock, as the splash test expects.
    corvanel::splashText();
    const glm::vec4 kLit(0.5f, 0.5f, 0.28f, 0.96f), kDark(0.42f, 0.42f, 0.42f, 0.96f);
    // The lit buttons of the last frame, in drawing order.
    auto litButtons = [&](int buttons) {
        std::vector<int> lit;
        int button = 0;
        for (const uitest::Shape& sh : rig.cap.dev.shapes) {
            const bool on = glm::all(glm::lessThan(glm::abs(sh.colour - kLit), glm::vec4(0.002f)));
            const bool off = glm::all(glm::lessThan(glm::abs(sh.colour - kDark), glm::vec4(0.002f)));
            if (on)
                lit.push_back(button);
            button += on || off ? 1 : 0;
        }
        EXPECT_EQ(button, buttons) << "one fill per button";
        return lit;
    };
    struct Menu {
        const char* name;
        int buttons;
        std::vector<int> actions;
        std::function<glm::vec2(int)> centre;
        std::function<int(int step, bool accept)> frame;
        std::function<void()> reset;
    };
    const float W = rig.cap.hud.width, H = rig.cap.hud.height;
    const std::vector<Menu> menus = {
        {"main", 6, {2, 1, 3, 5, 10, 9},
         [&](int i) {
             return i < 4 ? glm::vec2(W * 0.5f, 268.0f + 48.0f * static_cast<float>(i))
                          : glm::vec2(W * 0.5f + (i == 4 ? -100.0f : 100.0f), 460.0f);
         },
         [&](int step, bool accept) { return corvanel::mainMenu(rig.ui, rig.cap.hud, true, rig.now, 0, step, accept, 5.0f); },
         [] {}},
        {"pause", 6, {6, 23, 10, 7, 20, 8},
         [&](int i) { return glm::vec2(W * 0.5f, 0.28f * H + 48.0f * static_cast<float>(i) + 20.0f); },
         [&](int step, bool accept) { return corvanel::pauseMenu(rig.ui, rig.cap.hud, 0, rig.now, step, accept, 5.0f); },
         [] { corvanel::resetPauseMenu(); }},
    };
    // The pointer away and the keys back to the first button, as a fresh process starts.
    auto home = [&](const Menu& m) {
        m.reset();
        for (int i = 0; i <= m.buttons; ++i) {
            rig.begin(kAway);
            m.frame(0, false);
            if (litButtons(m.buttons) == std::vector<int>{0})
                break;
            rig.begin(kAway);
            m.frame(-1, false);
        }
    };
    struct Step {
        const char* what;
        int pointer; // the button under the pointer; -1: away
        bool moving;
        int step; // the keys'
        std::vector<int> lit;
        int taken; // by accept
    };
    const Step steps[] = {
        {"the pointer away: the first button", -1, false, 0, {0}, 0},
        {"moving onto a button selects it", 3, true, 0, {3}, 3},
        {"the keys move on under the resting pointer", 3, false, 1, {3, 4}, 4},
        {"still resting: both stay lit", 3, false, 0, {3, 4}, 4},
        {"moving onto a button above", 1, true, 0, {1}, 1},
        {"the keys move up", 1, false, -1, {0, 1}, 0},
        {"moving within the same button takes it back", 1, true, 0, {1}, 1},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.name);
        home(m);
        glm::vec2 last = kAway;
        for (const Step& c : steps) {
            SCOPED_TRACE(c.what);
            glm::vec2 p = c.pointer < 0 ? kAway : m.centre(c.pointer);
            if (c.moving && p == last)
                p.x += 6.0f;
            ASSERT_TRUE(c.moving || c.pointer < 0 || p == last) << "a resting pointer stays where it was";
            last = p;
            rig.begin(p);
            m.frame(c.step, false);
            EXPECT_EQ(litButtons(m.buttons), c.lit);
            rig.begin(p);
            EXPECT_EQ(m.frame(0, true), m.actions[static_cast<size_t>(c.taken)]) << "accept takes the selected button";
        }
        home(m);
    }
}

// An orbital pause row the pointer cannot choose (the hosting session's status
// row) shows its hover light under the pointer, and keeps it once the keys have
// moved with the pointer resting there.
TEST(OrbitalMenus, ThePointersRowIsLitBeforeAndAfterTheKeysMove)
{
    ShellRig rig;
    auto settled = [&](glm::vec2 at, int step) {
        rig.begin(at);
        orbital::pauseMenu(rig.ui, rig.cap.hud, 1, rig.now, step, false, 5.0f);
        for (int i = 0; i < 120; ++i) {
            rig.begin(at);
            orbital::pauseMenu(rig.ui, rig.cap.hud, 1, rig.now, 0, false, 5.0f);
        }
        // The white fills, the pills' among them; the backdrop's drifting sparkles aside.
        std::vector<glm::vec4> out;
        for (const uitest::Shape& sh : rig.cap.dev.shapes)
            if (sh.colour.r == 1.0f && sh.colour.g == 1.0f && sh.colour.b == 1.0f)
                out.push_back(sh.colour);
        return out;
    };
    orbital::resetPauseMenu();
    const std::optional<glm::vec2> status =
        rig.find("dcpause:HOSTING ONLINE", [&] { orbital::pauseMenu(rig.ui, rig.cap.hud, 1, rig.now, 0, false, 5.0f); });
    ASSERT_TRUE(status.has_value());
    orbital::resetPauseMenu();
    const std::vector<glm::vec4> awayFirst = settled(kAway, 0);
    EXPECT_NE(settled(*status, 0), awayFirst) << "the pointer lit nothing";
    orbital::resetPauseMenu();
    const std::vector<glm::vec4> awayKeyed = settled(kAway, 1);
    orbital::resetPauseMenu();
    EXPECT_NE(settled(*status, 1), awayKeyed) << "the resting pointer's row went dark behind the keys";
    orbital::resetPauseMenu();
}

// A click takes the enabled row whose drawn quad it lands in and nothing
// beside the quads, on each side of every row, for each role's rows. The
// quads lean and their boxes overlap, so only points in one box, or in none,
// are probed; the clock stands still so the cube does not turn between frames.
TEST(CubeBootMenu, APauseClickTakesOnlyTheRowItLandsIn)
{
    ShellRig rig;
    for (int role : {0, 1, 2}) {
        Menus::Entry entries[Menus::kMaxEntries];
        const int n = Menus::pauseEntries(role, entries);
        auto pause = [&](glm::vec2 pointer, bool click) {
            rig.begin(pointer, click);
            return cubeboot::pauseMenu(rig.ui, rig.cap.hud, role, 7.0f, 0, false, 1.0f);
        };
        cubeboot::resetPauseMenu();
        pause(kAway, false);
        // The row quads go out in row order, lit or unlit by their colour.
        std::vector<uitest::Shape> boxes;
        for (const uitest::Shape& sh : rig.cap.dev.shapes) {
            const glm::vec3 c = sh.colour;
            const bool on = glm::all(glm::lessThan(glm::abs(c - glm::vec3(0.38f, 0.22f, 0.92f)), glm::vec3(0.002f)));
            const bool off = glm::all(glm::lessThan(glm::abs(c - glm::vec3(0.03f, 0.02f, 0.08f)), glm::vec3(0.002f)));
            if (sh.is("hud_solid") && (on || off))
                boxes.push_back(sh);
        }
        ASSERT_EQ(static_cast<int>(boxes.size()), n) << role;
        auto boxesAt = [&](glm::vec2 p) {
            int in = 0;
            for (const uitest::Shape& b : boxes)
                in += p.x >= b.x0 - 0.5f && p.x <= b.x1 + 0.5f && p.y >= b.y0 - 0.5f && p.y <= b.y1 + 0.5f;
            return in;
        };
        int inside = 0, outside = 0;
        for (int i = 0; i < n; ++i) {
            const uitest::Shape& b = boxes[static_cast<size_t>(i)];
            const glm::vec2 mid{(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
            const int want = entries[i].enabled ? entries[i].action : 0;
            EXPECT_EQ(pause(mid, true), want) << role << ":" << i << " centre";
            EXPECT_EQ(pause(mid, false), 0) << role << ":" << i << " no click";
            for (const glm::vec2 p : {glm::vec2{b.x0 + 3.0f, mid.y}, glm::vec2{b.x1 - 3.0f, mid.y},
                                      glm::vec2{mid.x, b.y0 + 1.0f}, glm::vec2{mid.x, b.y1 - 1.0f}}) {
                if (boxesAt(p) != 1)
                    continue;
                ++inside;
                EXPECT_EQ(pause(p, true), want) << role << ":" << i << " inside at " << p.x << "," << p.y;
            }
            for (const glm::vec2 p : {glm::vec2{b.x0 - 3.0f, mid.y}, glm::vec2{b.x1 + 3.0f, mid.y},
                                      glm::vec2{b.x1 + 40.0f, mid.y}, glm::vec2{mid.x, b.y0 - 3.0f},
                                      glm::vec2{mid.x, b.y1 + 3.0f}}) {
                if (boxesAt(p) != 0)
                    continue;
                ++outside;
                EXPECT_EQ(pause(p, true), 0) << role << ":" << i << " beside at " << p.x << "," << p.y;
            }
        }
        EXPECT_GE(inside, n) << role;
        EXPECT_GE(outside, 2 * n) << role;
    }
    cubeboot::resetPauseMenu();
}

struct OrbitalRig : ShellRig {
    int menu(int a, int b, bool confirm, bool back, bool save = false)
    {
        begin();
        return orbital::mainMenu(ui, cap.hud, save, now, a, b, confirm, 5.0f, back);
    }
    void closeAll()
    {
        for (int i = 0; i < 3 && orbital::panelOpen(); ++i)
            menu(0, 0, false, true);
    }
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            menu(0, 0, false, false);
    }
};

TEST(OrbitalMenu, PanelsMusicAndExtras)
{
    OrbitalRig rig;
    EXPECT_EQ(orbital::pickedTrack(), -1);
    rig.closeAll();
    // The selected icon starts at Play; a vertical step moves to Music.
    EXPECT_EQ(rig.menu(0, 1, false, false), 0);
    EXPECT_EQ(rig.menu(0, 0, true, false), 0);
    EXPECT_EQ(orbital::openPanel(), 2);
    rig.settle();
    EXPECT_EQ(rig.menu(0, 0, true, false), 26); // STOP, the only row without tracks
    EXPECT_EQ(orbital::pickedTrack(), -1);
    rig.closeAll();
    orbital::setTracks({"01  First", "02  Second"});
    rig.menu(0, 0, true, false);
    rig.settle();
    rig.menu(0, 1, false, false);
    EXPECT_EQ(rig.menu(0, 0, true, false), 26);
    EXPECT_EQ(orbital::pickedTrack(), 0);
    rig.hovers.clear();
    rig.menu(0, 1, false, false);
    EXPECT_TRUE(rig.heard("dc:row:2"));
    rig.closeAll();
    // Settings -> EXTRAS opens a panel and answers nothing; back returns to Settings.
    rig.menu(1, 0, false, false);
    rig.menu(0, 0, true, false);
    EXPECT_EQ(orbital::openPanel(), 3);
    rig.settle();
    for (int i = 0; i < 3; ++i)
        rig.menu(0, 1, false, false);
    EXPECT_EQ(rig.menu(0, 0, true, false), 0);
    EXPECT_EQ(orbital::openPanel(), 4);
    rig.settle();
    rig.menu(0, -1, false, false);
    EXPECT_EQ(rig.menu(0, 0, true, false), 19);
    rig.menu(0, 0, false, true);
    EXPECT_EQ(orbital::openPanel(), 3);
    rig.closeAll();
    EXPECT_FALSE(orbital::panelOpen());
    orbital::setTracks({});
}

TEST(OrbitalMenu, ContinueIsDimmedWithoutASaveButFileStillAnswers)
{
    OrbitalRig rig;
    rig.closeAll();
    const float W = rig.cap.hud.width, H = rig.cap.hud.height;
    const float F = std::min(0.13f * H, 96.0f), off = std::min(0.15f * W, 250.0f);
    const float y = 0.33f * H - 0.15f * F;
    const glm::vec2 play(W * 0.5f - off - 0.15f * F, y), file(W * 0.5f + off - 0.15f * F, y);
    rig.begin(file, true);
    EXPECT_EQ(orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, false), MenuAction::LoadWorld);
    EXPECT_FALSE(orbital::panelOpen());
    rig.begin(play, true);
    orbital::mainMenu(rig.ui, rig.cap.hud, false, rig.now, 0, 0, false, 5.0f, false);
    EXPECT_EQ(orbital::openPanel(), 1);
    rig.settle();
    EXPECT_EQ(rig.menu(0, 0, true, false), 0); // CONTINUE, disabled
    EXPECT_EQ(rig.menu(0, 0, true, false, true), MenuAction::LoadWorld);
    rig.closeAll();
}

struct BlankRig : ShellRig {
    int menu(int h, int v, bool accept, bool back, bool save, glm::vec2 mouse = kAway, bool click = false)
    {
        begin(mouse, click);
        return whitespace::mainMenu(ui, cap.hud, save, now, h, v, accept, back, 5.0f);
    }
};

TEST(WhitespaceMenu, RootWindowsExtrasAndTheBulb)
{
    BlankRig rig;
    // The menu's memory lives for the process: close what an earlier run left open.
    rig.menu(0, 0, false, true, false);
    rig.menu(0, 0, false, true, false);
    ASSERT_FALSE(whitespace::windowOpen());
    // The pointer moving onto CONTINUE selects it; it answers only with a save.
    const float W = rig.cap.hud.width, H = rig.cap.hud.height;
    const float ph = std::min(0.75f * W, 0.86f * H), pw = 4.0f * ph / 3.0f;
    const float bw = std::clamp(0.2f * pw, 132.0f, 200.0f);
    const glm::vec2 continueButton((W - pw) * 0.5f + 0.504f * pw, H - 44.0f - std::max(0.06f * H, 16.0f) + 22.0f);
    rig.menu(0, 0, false, false, false, continueButton + glm::vec2(bw, 0.0f));
    rig.menu(0, 0, false, false, false, continueButton);
    EXPECT_TRUE(rig.heard("ws:CONTINUE"));
    EXPECT_EQ(rig.menu(0, 0, true, false, true), MenuAction::LoadWorld);
    EXPECT_EQ(rig.menu(0, 0, true, false, false), 0); // nothing without a save
    rig.menu(1, 0, false, false, false);                // OPTIONS
    rig.menu(1, 0, false, false, false);                // wraps to NEW GAME
    rig.menu(0, 0, true, false, false);
    EXPECT_EQ(whitespace::openWindow(), 1);
    rig.menu(0, 1, false, false, false);
    EXPECT_EQ(rig.menu(0, 0, true, false, false), 5);
    rig.menu(-1, 0, false, false, false); // closes the window, selects OPTIONS
    EXPECT_FALSE(whitespace::windowOpen());
    rig.menu(0, 0, true, false, false);
    EXPECT_EQ(whitespace::openWindow(), 2);
    rig.menu(1, 0, false, false, false); // Right closes it and selects NEW GAME
    EXPECT_FALSE(whitespace::windowOpen());
    rig.menu(-1, 0, false, false, false);
    rig.menu(0, 0, true, false, false);
    for (int i = 0; i < 3; ++i)
        rig.menu(0, 1, false, false, false);
    rig.menu(0, 0, true, false, false);
    EXPECT_EQ(whitespace::openWindow(), 3);
    rig.menu(1, 0, false, false, false); // Right does nothing in the extras window
    EXPECT_EQ(whitespace::openWindow(), 3);
    rig.menu(0, -1, false, false, false);
    EXPECT_EQ(rig.menu(0, 0, true, false, false), 0); // "? ? ?" is locked
    // Six clicks on the bulb unlock the last row.
    const float L = std::min(W - 48.0f, 0.62f * pw), ly = std::max(H - ph - 0.62f * L / 3.125f, 10.0f);
    const glm::vec2 bulb(W * 0.5f - L * 0.5f + 0.4353f * L, ly + 0.6066f * L / 3.125f);
    for (int i = 0; i < 6; ++i)
        rig.menu(0, 0, false, false, false, bulb, true);
    EXPECT_TRUE(rig.heard("ws:bulb-on"));
    EXPECT_EQ(rig.menu(0, 0, true, false, false), 15);
    rig.menu(0, 0, false, true, false);
    EXPECT_EQ(whitespace::openWindow(), 2);
    rig.menu(0, 0, false, true, false);
    EXPECT_FALSE(whitespace::windowOpen());
}

// Every row of the three windows, walked with the keys: what accepting it
// answers, or the window it opens. The extras' last row is locked until the
// bulb is lit, which lasts for the process, so either state is accepted.
TEST(WhitespaceMenu, EachWindowRowAnswersItsOwnAction)
{
    BlankRig rig;
    rig.menu(0, 0, false, true, false);
    rig.menu(0, 0, false, true, false);
    ASSERT_FALSE(whitespace::windowOpen());
    auto openFromRoot = [&](const std::string& root) {
        rig.ui.lastHover.clear();
        for (int i = 0; i < 3 && rig.ui.lastHover != "ws:" + root; ++i)
            rig.menu(1, 0, false, false, false);
        rig.menu(0, 0, true, false, false);
    };
    // "label answer" for each row of the open window, from its first row down.
    auto rowsOf = [&]() {
        const int window = whitespace::openWindow();
        std::vector<std::string> rows;
        rig.menu(0, -1, false, false, false);
        rig.menu(0, 1, false, false, false);
        for (int i = 0; i < 6; ++i) {
            const std::string label = rig.ui.lastHover.substr(std::string("ws:row:").size());
            if (i > 0 && rows[0].rfind(label + " ", 0) == 0)
                break;
            const int answer = rig.menu(0, 0, true, false, false);
            const int opened = whitespace::openWindow();
            rows.push_back(label + (opened != window ? " opens " + std::to_string(opened) : " " + std::to_string(answer)));
            if (opened != window) {
                rig.menu(0, 0, false, true, false);
                for (int j = 0; j < i; ++j)
                    rig.menu(0, 1, false, false, false);
            }
            rig.menu(0, 1, false, false, false);
        }
        return rows;
    };
    auto row = [](const char* label, int answer) { return std::string(label) + " " + std::to_string(answer); };

    openFromRoot("NEW GAME");
    ASSERT_EQ(whitespace::openWindow(), 1);
    EXPECT_EQ(rowsOf(), (std::vector<std::string>{row("NEW WORLD", MenuAction::NewGame),
                                                  row("TUTORIAL", MenuAction::Tutorial),
                                                  row("SPEEDRUN", MenuAction::Speedrun),
                                                  row("MULTIPLAYER", MenuAction::Link)}));
    rig.menu(0, 0, false, true, false);
    openFromRoot("OPTIONS");
    ASSERT_EQ(whitespace::openWindow(), 2);
    EXPECT_EQ(rowsOf(), (std::vector<std::string>{row("SETTINGS", MenuAction::OpenSettings),
                                                  row("ACCOUNT", MenuAction::Account),
                                                  row("SKIN CREATOR", MenuAction::SkinCreator), "EXTRAS opens 3",
                                                  row("ERRORS (37)", MenuAction::Errors),
                                                  row("QUIT", MenuAction::Quit)}));
    rig.menu(0, 0, false, true, false);
    openFromRoot("OPTIONS");
    for (int i = 0; i < 3; ++i)
        rig.menu(0, 1, false, false, false);
    rig.menu(0, 0, true, false, false);
    ASSERT_EQ(whitespace::openWindow(), 3);
    std::vector<std::string> extras = rowsOf();
    ASSERT_EQ(extras.size(), 5u);
    const std::string last = extras.back();
    EXPECT_TRUE(last == row("? ? ?", 0) || last == row("TEVAK 3 DELUXE", MenuAction::FirstExtra)) << last;
    extras.pop_back();
    EXPECT_EQ(extras, (std::vector<std::string>{row("TEVAK 5", MenuAction::FirstExtra + 1),
                                                row("TEVAK 6", MenuAction::FirstExtra + 2),
                                                row("TEVAK 7", MenuAction::FirstExtra + 3),
                                                row("TEVAK 8", MenuAction::LastExtra)}));
    rig.menu(0, 0, false, true, false);
    rig.menu(0, 0, false, true, false);
    EXPECT_FALSE(whitespace::windowOpen());
}

TEST(WhitespaceMenu, PauseAsClientSkipsTheConnectedRow)
{
    ShellRig rig;
    auto pause = [&](int step, bool accept) {
        rig.begin();
        return whitespace::pauseMenu(rig.ui, rig.cap.hud, 2, rig.now, step, accept, 1.0f);
    };
    for (int i = 0; i < 8 && !rig.heard("wspause:SETTINGS"); ++i)
        pause(1, false);
    ASSERT_TRUE(rig.heard("wspause:SETTINGS"));
    pause(1, false);
    EXPECT_TRUE(rig.heard("wspause:QUIT TO MENU"));
    EXPECT_FALSE(rig.heard("wspause:CONNECTED (CLIENT)"));
    EXPECT_EQ(pause(0, true), MenuAction::QuitToMenu);
}

// Every themed pause menu: left on its last row (QUIT TO MENU) it opens again on
// its first, so Escape then Enter resumes instead of quitting.
TEST(ThemedPauseMenus, ReopenOnTheirFirstRow)
{
    using PauseFrame = int (*)(UIContext&, HudRenderer&, int, float, int, bool, float);
    struct Case {
        const char* name;
        PauseFrame frame;
        void (*reset)();
    };
    const Case cases[] = {{"orbital", orbital::pauseMenu, orbital::resetPauseMenu},
                          {"cubeboot", cubeboot::pauseMenu, cubeboot::resetPauseMenu},
                          {"corvanel", corvanel::pauseMenu, corvanel::resetPauseMenu},
                          {"whitespace", whitespace::pauseMenu, whitespace::resetPauseMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellRig rig;
        auto pause = [&](int step, bool accept) {
            rig.begin();
            return c.frame(rig.ui, rig.cap.hud, 0, rig.now, step, accept, 1.0f);
        };
        pause(-1, false); // up from RESUME wraps to the last row
        c.reset();
        EXPECT_EQ(pause(0, true), MenuAction::Resume);
        pause(-1, false);
        EXPECT_EQ(pause(0, true), MenuAction::QuitToMenu) << "without the reset the row stays";
        c.reset();
    }
}

// Every themed pause menu draws inside the frame, also one narrower than it is
// tall (a window stood on its side), where its windows and rows shrink to fit,
// with each of its rows selected in turn. The menu kit's backdrop behind some
// of them runs past the edges on purpose.
TEST(ThemedPauseMenus, StayInsideANarrowFrame)
{
    using PauseFrame = int (*)(UIContext&, HudRenderer&, int, float, int, bool, float);
    struct Case {
        const char* name;
        PauseFrame frame;
        void (*reset)();
    };
    const Case cases[] = {{"orbital", orbital::pauseMenu, orbital::resetPauseMenu},
                          {"cubeboot", cubeboot::pauseMenu, cubeboot::resetPauseMenu},
                          {"corvanel", corvanel::pauseMenu, corvanel::resetPauseMenu},
                          {"whitespace", whitespace::pauseMenu, whitespace::resetPauseMenu}};
    for (const Case& c : cases)
        for (const int width : {320, 405, 576, 1280}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + " x 720");
            ShellRig rig;
            c.reset();
            rig.cap.hud.begin(width, 720, width, 720);
            const float W = rig.cap.hud.width, H = rig.cap.hud.height;
            ASSERT_NEAR(W, static_cast<float>(width), 0.01f);
            int outside = 0;
            for (int row = 0; row < Menus::kMaxEntries; ++row) {
                rig.begin();
                c.frame(rig.ui, rig.cap.hud, 0, rig.now, row == 0 ? 0 : 1, false, 5.0f);
                const std::vector<uitest::Shape> drawn = rig.cap.take();
                menukit::backdrop(rig.cap.hud, rig.now, 1.0f);
                std::vector<std::vector<float>> backdrop;
                for (const uitest::Shape& sh : rig.cap.take())
                    backdrop.push_back(sh.verts);
                for (const uitest::Shape& sh : drawn)
                    if (std::find(backdrop.begin(), backdrop.end(), sh.verts) == backdrop.end() &&
                        (sh.x0 < -0.01f || sh.x1 > W + 0.01f || sh.y0 < -0.01f || sh.y1 > H + 0.01f) && ++outside <= 3)
                        ADD_FAILURE() << sh.pipeline << " from " << sh.x0 << "," << sh.y0 << " to " << sh.x1 << ","
                                      << sh.y1;
            }
            EXPECT_EQ(outside, 0) << "shapes past an edge";
            c.reset();
        }
}

TEST(CorvanelMenu, SplashRowsAndPause)
{
    ShellRig rig;
    EXPECT_STREQ(corvanel::splashText(), "Now with extra dirt!");
    auto menu = [&](int v, bool accept, bool save) {
        rig.begin();
        return corvanel::mainMenu(rig.ui, rig.cap.hud, save, rig.now, 0, v, accept, 0.0f);
    };
    menu(0, false, true);
    EXPECT_STREQ(corvanel::splashText(), "Now with extra dirt!"); // fixed for the process
    for (int i = 0; i < 6 && !rig.heard("cv:Quit Game"); ++i)
        menu(1, false, true);
    ASSERT_TRUE(rig.heard("cv:Quit Game"));
    menu(1, false, true);
    EXPECT_EQ(menu(0, true, true), 2); // wraps to Singleplayer, which continues
    EXPECT_EQ(menu(0, true, false), 1); // a new world without a save
    rig.hovers.clear();
    for (int i = 0; i < 6; ++i) {
        rig.begin();
        corvanel::pauseMenu(rig.ui, rig.cap.hud, 1, rig.now, 1, false, 0.0f);
    }
    EXPECT_FALSE(rig.heard("cvpause:Open to LAN"));
    EXPECT_TRUE(rig.heard("cvpause:Save and Quit to Title"));
}

// The splash is set letter by letter along its slant: each letter starts
// where the one before ends, never a whole line further on.
TEST(CorvanelMenu, TheSplashLettersFollowOneAnother)
{
    ShellRig rig;
    for (const float at : {1.0f, 2.3f}) {
        rig.begin();
        corvanel::mainMenu(rig.ui, rig.cap.hud, false, at, 0, 0, false, 0.0f);
        std::vector<uitest::Shape> letters;
        for (const uitest::Shape& sh : rig.cap.dev.shapes)
            if (sh.is("hud_text") && glm::all(glm::lessThan(glm::abs(sh.colour - glm::vec4(1, 1, 0, 1)), glm::vec4(1e-4f))))
                letters.push_back(sh);
        ASSERT_GE(letters.size(), 8u) << at;
        float widest = 0.0f;
        for (const uitest::Shape& l : letters)
            widest = std::max(widest, l.w());
        for (size_t i = 1; i < letters.size(); ++i) {
            const float step = letters[i].x0 - letters[i - 1].x0;
            EXPECT_GT(step, -0.5f) << at << " letter " << i;
            EXPECT_LT(step, 2.0f * widest) << at << " letter " << i;
            EXPECT_LT(letters[i].y0, letters[i - 1].y1) << at << " letter " << i << " climbs the slant";
        }
    }
}

} // namespace
