// Every menu screen drawn on the real OpenGL device under Xvfb at 1280 x 720 and
// at 640 x 480, saved as menu_<screen>_<width>.png beside the test program. The
// same frame drawn on a capture device says where each label went: every label
// must lie inside the window and show up in the picture.

#include "support/GlTestSupport.h"
#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "game/commands/Commands.h"
#include "ui/LoadingScreen.h"
#include "entity/Player.h"
#include "render/HudRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "ui/MenuKit.h"
#include "ui/MenuRowPaint.h"
#include "ui/MenuTransition.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "util/Paths.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// One screen: its skin and what one frame draws at a clock time.
struct Screen {
    // Goes into the picture's file name and the failure trace, so two screens with the same name
    // would overwrite each other's picture.
    const char* name;
    menukit::Skin skin;
    std::function<void(UIContext&, HudRenderer&, Menus::MenuState&, float now)> frame;
};

// Builds the table of screens to draw. Small factories such as pause and settings return a
// callback with its page or session number captured by value, so one body serves several rows.
std::vector<Screen> screens()
{
    auto main = [](UIContext& ui, HudRenderer& hud, Menus::MenuState& m, float now) {
        // Play starts at clock time 100 in drawSettled, so now - 100 is the time the screen has
        // been open, which the other timed screens pass as well.
        Menus::mainMenu(ui, hud, m.main, true, nullptr, nullptr, now, 0, 0, false, now - 100);
    };
    auto pause = [](int session) {
        return [session](UIContext& ui, HudRenderer& hud, Menus::MenuState& m, float now) {
            Menus::pauseMenu(ui, hud, m.pause, session, now, 0, false, now - 100);
        };
    };
    auto settings = [](int page) {
        return [page](UIContext& ui, HudRenderer& hud, Menus::MenuState& m, float now) {
            // Static because the menu works on these through references and pointers from frame to
            // frame. All the settings rows share them, so a change made on one page would carry
            // over to the next.
            static Settings s;
            static Difficulty difficulty = Difficulty::Normal;
            static bool keep = false, journal = true, rewards = true, day = false;
            // True on the first frame only: that one runs at about 100.017 and the second at about
            // 100.033. Later frames leave the page alone, so it can settle.
            if (now < 100.02f)
                Menus::settingsMenuJumpToPage(m.settings, page);
            Menus::settingsMenu(ui, hud, m.settings, s, &difficulty, &keep, &journal, &rewards, &day,
                                false, now, 0, false, false, now - 100, 0);
        };
    };
    auto rules = [](UIContext& ui, HudRenderer& hud, Menus::MenuState&, float) {
        static GameRules r;
        static Menus::GameRulesMenuState st;
        // A fixed selection, scroll and typed text, so the picture shows a list that has been
        // moved and a value being edited.
        st.list.selected = 2;
        st.scroll = 1;
        st.text = "4";
        Menus::gameRulesMenu(ui, hud, r, st, 0, 0, false, false, 0);
    };
    auto loading = [](UIContext&, HudRenderer& hud, Menus::MenuState&, float now) {
        renderDashboardLoading(hud, "GENERATING WORLD", 0.62f, "carving caves and oceans...", now - 100);
    };
    // Drawn at a fixed moment, 6.4, whatever the clock says, so the frames played beforehand do
    // not change it.
    auto opening = [](UIContext&, HudRenderer& hud, Menus::MenuState&, float) { Menus::opening(hud, 6.4f); };
    auto death = [](UIContext& ui, HudRenderer& hud, Menus::MenuState& m, float now) {
        Menus::deathMenu(ui, hud, m.death, now, 0, false, now - 100);
    };
    auto sol = [](int lives, bool gameOver) {
        return [lives, gameOver](UIContext& ui, HudRenderer& hud, Menus::MenuState& m, float now) {
            Menus::solDeathMenu(ui, hud, m.death, now, 0, false, now - 100, lives, gameOver);
        };
    };
    auto jade = [](UIContext& ui, HudRenderer& hud, Menus::MenuState& m, float) {
        Menus::jadeNotice(ui, hud, m.death, false, 0, false);
    };
    auto transition = [](UIContext& ui, HudRenderer& hud, Menus::MenuState& m, float now) {
        // The pause menu goes first because the transition is painted over whatever the frame
        // already holds.
        Menus::pauseMenu(ui, hud, m.pause, 0, now, 0, false, now - 100);
        renderMenuTransition(hud, 0.12f);
    };
    auto travel = [](UIContext&, HudRenderer& hud, Menus::MenuState&, float now) {
        renderDashboardLoading(hud, "TRAVELLING TO THE NEXT DIMENSION", 0.3f,
                               "Waiting for the host to prepare a safe arrival...", now - 100);
    };
    using S = menukit::Skin;
    return {
        {"main", S::Ribbonmenu, main},
        {"main_tonal3", S::Tonal3, main},
        {"pause_solo", S::Ribbonmenu, pause(0)},
        {"pause_hosting", S::Ribbonmenu, pause(1)},
        {"pause_tonal3", S::Tonal3, pause(1)},
        {"settings_graphics", S::Ribbonmenu, settings(0)},
        {"settings_audio", S::Ribbonmenu, settings(2)},
        {"settings_corvanel", S::Corvanel, settings(3)},
        {"settings_keys", S::Ribbonmenu, settings(10)},
        {"settings_rules", S::Tonal3, settings(11)},
        {"gamerules", S::Ribbonmenu, rules},
        {"loading", S::Ribbonmenu, loading},
        {"loading_corvanel", S::Corvanel, loading},
        {"loading_whitespace", S::Whitespace, loading},
        {"opening", S::Ribbonmenu, opening},
        {"death", S::Ribbonmenu, death},
        {"death_tonal3", S::Tonal3, death},
        {"death_corvanel", S::Corvanel, death},
        {"death_whitespace", S::Whitespace, death},
        {"sol_life_lost", S::Ribbonmenu, sol(3, false)},
        {"sol_game_over", S::Ribbonmenu, sol(0, true)},
        {"sol_life_lost_tonal3", S::Tonal3, sol(2, false)},
        {"jade_notice", S::Ribbonmenu, jade},
        {"travel", S::Ribbonmenu, travel},
        {"transition", S::Ribbonmenu, transition},
    };
}

// Plays the screen's first 1.5 s on a device that keeps nothing, then draws the
// next frame on the HUD given, from a fresh menu memory.
void drawSettled(const Screen& screen, HudRenderer& target, int width, int height)
{
    // The skin is set outside the UI objects, so it applies to the scratch frames and to the
    // target frame alike.
    menukit::setSkin(screen.skin);
    rhi::ArenaTestDevice quiet;
    HudRenderer scratch;
    // Keeps whatever the scratch renderer's start prints to stderr out of the test log. Each
    // capture has to be ended before another begins.
    testing::internal::CaptureStderr();
    scratch.init(quiet);
    testing::internal::GetCapturedStderr();
    scratch.begin(width, height, width, height);
    UIContext ui;
    Menus::MenuState menus;
    float now = 100.0f;
    for (int i = 0; i < 90; ++i) {
        now += 1.0f / 60.0f;
        // The pointer is far outside the window and no button is down, so no row is hovered or
        // pressed while the screen settles.
        ui.begin(&scratch, {-500, -500}, false, false, now);
        screen.frame(ui, scratch, menus, now);
    }
    now += 1.0f / 60.0f;
    target.begin(width, height, width, height);
    // The same UI context and menu state move over to the target, so this frame continues the
    // settled animation instead of starting it again.
    ui.begin(&target, {-500, -500}, false, false, now);
    screen.frame(ui, target, menus, now);
}

struct Label {
    float x0, y0, x1, y1;
};

// Where the frame's visible text went, in HUD units.
std::vector<Label> labelsOf(const Screen& screen, int width, int height)
{
    uitest::CaptureHud cap;
    // Empties the capture before the screen is drawn, so that only shapes from this frame are
    // counted below.
    cap.take();
    drawSettled(screen, cap.hud, width, height);
    std::vector<Label> out;
    // Text with an alpha of 0.3 or less, or without glyphs, is left out: it could not be expected
    // to stand out in the picture.
    for (const uitest::Shape& s : cap.take())
        if (s.is("hud_text") && s.colour.a > 0.3f && s.glyphs() > 0)
            out.push_back({s.x0, s.y0, s.x1, s.y1});
    return out;
}

// Draws each screen twice, first on the capture device for the label boxes and then on the real
// device for the pixels. Both go through drawSettled with the same size and clock, which is what
// makes the boxes valid for the picture.
template <int W, int H>
void drawEveryScreen(rhi::Device& device, Window& window)
{
    uitest::KitGuard guard;
    menukit::configureTonal3(true, 0, false);
    HudRenderer hud;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(hud.init(device));
    testing::internal::GetCapturedStderr();
    // The HUD is 720 units high at every window size: 1280 x 720 gives a width of 1280, while 640
    // x 480 gives 960.
    const float hudW = 720.0f * W / H;

    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        const std::vector<Label> labels = labelsOf(screen, W, H);
        // The opening may show a single label at its fixed moment; the other screens need at least
        // three, so an empty frame cannot pass.
        EXPECT_GE(labels.size(), std::string(screen.name) == "opening" ? 1u : 3u);

        std::vector<uint8_t> px(static_cast<size_t>(W) * H * 3);
        device.beginFrame(W, H);
        device.beginPass({}, true, true, {0, 0, 0, 1});
        drawSettled(screen, hud, W, H);
        // The pixels are read before the buffers are swapped, since the back buffer's contents are
        // not guaranteed after a swap.
        device.readbackBackbuffer(W, H, px.data());
        device.endPass(device.currentEncoder());
        device.endFrame();
        window.swapBuffers();
        const std::string png = paths::exeDir() + "/menu_" + screen.name + "_" + std::to_string(W) + ".png";
        // The rows are tightly packed, three bytes a pixel, so the stride is W * 3. The writer
        // returns 0 on failure.
        EXPECT_NE(stbi_write_png(png.c_str(), W, H, 3, px.data(), W * 3), 0) << png;

        for (const Label& l : labels) {
            // One HUD unit of slack on each side allows for rounding at the window's edge.
            EXPECT_GE(l.x0, -1.0f);
            EXPECT_GE(l.y0, -1.0f);
            EXPECT_LE(l.x1, hudW + 1.0f);
            EXPECT_LE(l.y1, 721.0f);
            // The label's box shows more than one flat colour in the picture.
            const int x0 = std::clamp(static_cast<int>(l.x0 / hudW * W), 0, W - 1);
            // The end is exclusive, so one is added to cover the last partial pixel. At 640 x 480
            // a label from 300 to 360 HUD units covers pixels 200 to 240. The clamps keep a label
            // within the slack from reading outside the buffer.
            const int x1 = std::clamp(static_cast<int>(l.x1 / hudW * W) + 1, 0, W);
            const int y0 = std::clamp(static_cast<int>(l.y0 / 720.0f * H), 0, H - 1);
            const int y1 = std::clamp(static_cast<int>(l.y1 / 720.0f * H) + 1, 0, H);
            std::set<std::array<uint8_t, 3>> seen;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t* p = &px[(static_cast<size_t>(y) * W + x) * 3];
                    seen.insert({p[0], p[1], p[2]});
                }
            // Plain text on a plain ground already gives two colours, so the third has to come
            // from blended glyph edges or a shaded backdrop.
            EXPECT_GE(seen.size(), 3u) << "label at " << l.x0 << "," << l.y0;
        }
    }
}

} // namespace

// Each window size has its own suite. The size given here and the one given to drawEveryScreen
// must agree, because the latter sets the read-back size and the pixel boxes.
class MenuScreensGl720 : public test::GlSuite<1280, 720> {};
class MenuScreensGl480 : public test::GlSuite<640, 480> {};

TEST_F(MenuScreensGl720, EveryScreenShowsItsLabelsInsideTheWindow)
{
    drawEveryScreen<1280, 720>(*device, *window);
}

// At 4:3 the HUD is 320 units narrower than at 16:9, so this run catches labels that only fit the
// wide layout.
TEST_F(MenuScreensGl480, EveryScreenShowsItsLabelsInsideTheWindow)
{
    drawEveryScreen<640, 480>(*device, *window);
}
