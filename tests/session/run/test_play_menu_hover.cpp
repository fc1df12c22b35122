// The pointer over the menus in the real loop, moved through the window layer:
// on the cross-bar title menu of each skin that draws it, and on the settings
// categories, the entry under the pointer lights, moving or resting, and stays
// lit after a key step with the pointer resting; moving again it is lit still.
// On the Corvanel menu the button the pointer moved onto is the one Enter takes.

#include "support/HudPointer.h"
#include "support/PlayHarness.h"

#include "render/Screenshots.h"
#include "support/GlTestSupport.h"
#include "ui/bootshells/BootShells.h"
#include "util/Paths.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using namespace playtest;

// The RGB bytes of a HUD-unit box of a screenshot; empty when unreadable.
std::vector<float> boxPixels(const std::string& path, glm::vec2 at, glm::vec2 half)
{
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    std::vector<float> out;
    if (px == nullptr)
        return out;
    const float scale = static_cast<float>(h) / 720.0f;
    for (int y = static_cast<int>((at.y - half.y) * scale); y < static_cast<int>((at.y + half.y) * scale); ++y)
        for (int x = static_cast<int>((at.x - half.x) * scale); x < static_cast<int>((at.x + half.x) * scale); ++x)
            if (x >= 0 && y >= 0 && x < w && y < h)
                for (int k = 0; k < 3; ++k)
                    out.push_back(px[3 * (static_cast<size_t>(y) * w + x) + k]);
    stbi_image_free(px);
    return out;
}

// Mean difference of two boxes per byte, 0..255; -1 when either is unreadable.
float boxChange(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.empty() || a.size() != b.size())
        return -1.0f;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::fabs(a[i] - b[i]);
    return static_cast<float>(sum / static_cast<double>(a.size()));
}

// What one run sets up: the boot shell, the keys from the menu to the screen
// under test, the state it shows, and where the pointer goes on it.
struct HoverCase {
    const char* name;
    const char* boot;
    std::vector<int> keysThere; // from the main menu, before Enter opens its row
    int32_t screen;
    glm::vec2 target; // HUD units
    glm::vec2 half;   // the box measured round it
    const char* heard; // the hover id's start over the target; null: the entry notes none
    int32_t enterOpens = -1; // Enter with the pointer over the target opens this state; -1: not pressed
    // The hover id of the menu's first entry: after Enter the run goes back and
    // leaves the menu there, as a fresh process has it (its selection outlives a run).
    const char* home = nullptr;
};

// The box round the target: away, hovered, resting behind a key step, away in
// that same state, and moving again; the hover id heard over it.
struct HoverRun {
    std::vector<float> away, hovered, resting, restingAway, movedAgain;
    std::string heard;
    int arrived = -1;
    int32_t after = -1; // the state the screen left for
    int leftAt = -1;
    bool homed = false;
};

// Escape back to the menu, Up to its first entry, then the pointer moved away
// so that it leads, as at the start of a process.
void backHome(Session& s, Script& script, int frame, const HoverCase& c, HoverRun& r, glm::vec2 away)
{
    if (frame - r.leftAt > 600 || c.home == nullptr) {
        s.window->setShouldClose(true);
        return;
    }
    if (s.frame.gameState != c.screen) {
        if (script.idle() && frame % 30 == 0)
            script.key(kEscape);
        return;
    }
    if (!r.homed && s.ui.lastHover != c.home) {
        if (script.idle() && frame % 10 == 0)
            script.key(kUp);
        return;
    }
    if (!r.homed)
        r.leftAt = frame;
    r.homed = true;
    s.input.scripted.cursor = testsupport::hudToWindow(*s.window, away + glm::vec2(frame % 2 == 0 ? 4.0f : 0.0f, 0.0f));
    if (frame - r.leftAt > 6)
        s.window->setShouldClose(true);
}

constexpr int kSettle = 60, kAwayShot = 60, kHoverShot = 100, kStep = 104, kRestShot = 150;
constexpr int kRestAwayShot = 190, kMoveAgainShot = 230, kEnterAt = 232, kEnd = 262;

HoverRun hoverRun(const HoverCase& c)
{
    HoverRun r;
    bool keysSent = false;
    const glm::vec2 away{1262.0f, 30.0f};
    auto shot = [&](const char* what) { return paths::exeDir() + "/play_menu_hover_" + c.name + "_" + what + ".png"; };
    const int code = play(
        [&](Session& s, Script& script, int frame) {
            const int32_t state = s.frame.gameState;
            Input& in = s.input;
            if (state == GameState::Title && script.idle()) {
                in.scripted.cursor = testsupport::hudToWindow(*s.window, away);
                if (s.frame.noticeFlag)
                    script.key(kAnyKey);
                else
                    script.mouse(0);
                return;
            }
            if (state == GameState::MainMenu && !keysSent && script.idle()) {
                for (int k : c.keysThere)
                    script.key(k);
                keysSent = true;
                return;
            }
            // A row answers once the menu's entrance has settled.
            if (state == GameState::MainMenu && c.screen != GameState::MainMenu && script.idle() && frame % 30 == 0)
                script.key(kEnter);
            if (r.arrived < 0 && state == c.screen && script.idle())
                r.arrived = frame + kSettle;
            if (r.arrived < 0 || frame < r.arrived)
                return;
            if (r.after >= 0) {
                backHome(s, script, frame, c, r, away);
                return;
            }
            const int t = frame - r.arrived;
            glm::vec2 at = away;
            if ((t > kAwayShot && t < kRestAwayShot - 30) || t > kRestAwayShot)
                at = c.target;
            // Moving over the target until it rests twenty passes before the shot;
            // moving again after the resting shots.
            if ((t > kAwayShot && t < kHoverShot - 20) || t > kRestAwayShot)
                at.x += (t % 2 == 0) ? 3.0f : -3.0f;
            in.scripted.cursor = testsupport::hudToWindow(*s.window, at);
            if (t == kHoverShot)
                r.heard = s.ui.lastHover;
            if (t == kStep)
                script.key(kDown);
            if (t == kEnterAt && c.enterOpens >= 0)
                script.key(kEnter);
            if (state != c.screen) {
                r.after = state;
                r.leftAt = frame;
            }
            if (t >= kEnd || (state != c.screen && c.home == nullptr))
                s.window->setShouldClose(true);
        },
        [&](Session& s, int frame) {
            if (r.arrived < 0)
                return;
            const int t = frame - r.arrived;
            const struct {
                int at;
                const char* what;
            } shots[] = {{kAwayShot, "away"},
                         {kHoverShot, "hovered"},
                         {kRestShot, "resting"},
                         {kRestAwayShot, "resting_away"},
                         {kMoveAgainShot, "moved_again"}};
            for (const auto& sh : shots)
                if (t == sh.at)
                    writeScreenshot(*s.device, shot(sh.what), s.window->fbWidth, s.window->fbHeight);
        },
        c.boot);
    EXPECT_EQ(code, 0);
    r.away = boxPixels(shot("away"), c.target, c.half);
    r.hovered = boxPixels(shot("hovered"), c.target, c.half);
    r.resting = boxPixels(shot("resting"), c.target, c.half);
    r.restingAway = boxPixels(shot("resting_away"), c.target, c.half);
    r.movedAgain = boxPixels(shot("moved_again"), c.target, c.half);
    return r;
}

// The cross-bar rows: the second row below the selection sits at base + 162, with
// base = 0.235 of the 720-unit height, its glass from the anchor at 0.27 of 1280.
// The settings sidebar: the third category's box at (44.8, 222), 178 x 48.
// The Corvanel buttons are 400 wide, centred on the 1280-unit width.
TEST(PlayMenuHover, ThePointersEntryLightsBeforeAndAfterTheKeysMove)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    const glm::vec2 row{420.0f, 169.2f + 162.0f}, rowHalf{90.0f, 10.0f};
    const glm::vec2 category{133.8f, 246.0f}, categoryHalf{80.0f, 20.0f};
    const HoverCase cases[] = {
        {"ribbonmenu_row", "ribbonmenu", {}, GameState::MainMenu, row, rowHalf, "ribbonmenu:GAME:"},
        {"portalverse_row", "portalverse", {}, GameState::MainMenu, row, rowHalf, "ribbonmenu:GAME:"},
        {"ribbonmenu_settings", "ribbonmenu", {kRight, kRight}, GameState::SettingsMenu, category, categoryHalf, nullptr},
        {"portalverse_settings", "portalverse", {kRight, kRight}, GameState::SettingsMenu, category,
         categoryHalf, nullptr},
        // No save: Options... is the left half of the fourth line, from 248 down by 48 a line.
        {"corvanel_button", "corvanel", {}, GameState::MainMenu, {538.0f, 412.0f}, {80.0f, 12.0f}, "cv:Options",
         GameState::SettingsMenu, "cv:Singleplayer"},
    };
    // The Corvanel splash is fixed for the process at its first read: read
    // before the run draws one by the clock, as the record tests expect.
    corvanel::splashText();
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome home((std::string("tevak2_play_menu_hover_") + c.name).c_str());
        const HoverRun r = hoverRun(c);
        ASSERT_GE(r.arrived, 0) << "the screen never opened";
        const float lit = boxChange(r.away, r.hovered), resting = boxChange(r.restingAway, r.resting),
                    relit = boxChange(r.restingAway, r.movedAgain);
        ASSERT_GE(std::min({lit, resting, relit}), 0.0f) << "a screenshot is missing";
        std::printf("%s: hovered %.2f, resting %.2f, moved again %.2f from the pointer away; heard %s\n", c.name, lit,
                    resting, relit, r.heard.c_str());
        if (c.heard != nullptr) {
            EXPECT_EQ(r.heard.rfind(c.heard, 0), 0u) << "the pointer is over another entry: " << r.heard;
        }
        // The menus hold still round the target, so a light is seen as any change.
        EXPECT_GT(lit, 1.0f) << "the pointer's entry is not lit";
        EXPECT_GT(resting, 1.0f) << "the resting pointer's entry went dark behind the keys";
        EXPECT_GT(relit, 1.0f) << "the moving pointer lit nothing";
        if (c.enterOpens >= 0) {
            EXPECT_EQ(r.after, c.enterOpens) << "Enter took another button than the lit one";
        }
        if (c.home != nullptr) {
            EXPECT_TRUE(r.homed) << "the menu never came back to its first entry";
        }
    }
}

} // namespace
} // namespace tevak2
