// One frame of every widget, icon, controller glyph, prompt bar and backdrop per
// menu skin on the real OpenGL device under Xvfb, read back, checked for content
// and saved as ui_sheet_<skin>.png beside the test program.

#include "support/HudFrame.h"
#include "support/GlTestSupport.h"
#include "support/UiKitGuard.h"
#include "render/HudRenderer.h"
#include "render/rhi/Rhi.h"
#include "ui/ControllerUi.h"
#include "ui/MenuKit.h"
#include "ui/TextEdit.h"
#include "ui/UIContext.h"
#include "util/Paths.h"
#include "platform/Window.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

using test::kHudH;
using test::kHudW;

// A named rectangle in HUD units. The test later uses the same numbers as pixel coordinates, and
// prints the name when the group fails its colour check.
struct Box {
    const char* what;
    float x, y, w, h;
};

// Draws the sheet; returns the boxes that must show something besides the backdrop.
std::vector<Box> drawSheet(UIContext& ui, HudRenderer& hud, float t)
{
    using menukit::Icon;
    std::vector<Box> boxes;
    // Comes first, since everything after it is painted over it.
    menukit::backdrop(hud, t, 1.0f);
    menukit::header(hud, 40, 18, 360, "TEVAK 2  /  TOOLKIT", "WIDGET SHEET", t, 1.0f);
    menukit::clock(hud, 1240, 24, 1.0f, menukit::colMuted());

    // Buttons: hovered (the pointer rests on it), resting, and a tall one.
    ui.button(40, 100, 170, 40, "PLAY");
    ui.button(220, 100, 170, 40, "OPTIONS");
    ui.button(40, 150, 350, 52, "CREATE NEW WORLD");
    // Spans the group from the first row's top to the tall button's bottom: 100 + 102 = 150 + 52 =
    // 202.
    boxes.push_back({"buttons", 40, 100, 350, 102});

    bool on = true, off = false, cardOn = true;
    ui.toggle(40, 214, 350, 40, "Fullscreen", on);
    ui.toggle(40, 260, 350, 40, "Vertical sync", off);
    menukit::glass(hud, 40, 308, 350, 48, 0.0f, 1.0f);
    // With this flag a toggle leaves out its own plate and state word, so the glass drawn just
    // before serves as its background. It is cleared again so that the rows below keep their
    // plates.
    ui.flatRows = true;
    ui.toggle(44, 312, 342, 40, "On a card", cardOn);
    ui.flatRows = false;
    boxes.push_back({"toggles", 40, 214, 350, 142});

    ui.choiceRow(40, 368, 350, 40, "Difficulty", "NORMAL");
    ui.choiceRow(40, 414, 350, 40, "Lighting", "SOFT");
    boxes.push_back({"choice rows", 40, 368, 350, 86});

    float volume = 0.62f, fov = 70.0f;
    int distance = 5;
    ui.sliderF(430, 100, 380, 40, "Volume", volume, 0.0f, 1.0f);
    ui.sliderI(430, 146, 380, 40, "Render distance", distance, 0, 8);
    ui.sliderF(430, 192, 380, 52, "Field of view", fov, 30.0f, 110.0f);
    boxes.push_back({"sliders", 430, 100, 380, 144});

    std::string name = "My Shiny New World";
    // Caret 9 and anchor 3 select bytes 3 to 8, "Shiny ", so the focused field shows a selection
    // as well as a caret.
    TextEdit edit;
    edit.caret = 9;
    edit.anchor = 3;
    ui.textField(430, 284, 380, 40, "World name", name, true, &edit, 32, false);
    std::string secret = "hunter22";
    // Unfocused fields can go without a TextEdit. The last argument masks the text with asterisks.
    ui.textField(430, 356, 380, 40, "Password", secret, false, nullptr, 32, true);
    std::string seed = "-4172230085917313218 and a very long tail";
    ui.textField(430, 428, 380, 40, "Seed", seed, false, nullptr, 64, false);
    boxes.push_back({"text fields", 430, 284, 380, 184});

    // Icons: nine a row, the first highlighted.
    for (int i = 0; i < menukit::kIconCount; ++i) {
        // Column is i % 9 and row is i / 9: icon 10 goes to column 1, row 1, at 912, 164.
        const float cx = 870 + static_cast<float>(i % 9) * 42;
        const float cy = 120 + static_cast<float>(i / 9) * 44;
        menukit::icon(hud, static_cast<Icon>(i), cx, cy, 15, menukit::colIcon(i == 0 ? 1.0f : 0.35f), t);
    }
    boxes.push_back({"icons", 850, 100, 380, 220});
    // This row sits at y 350, below the icon box that ends at 320, so it appears in the picture
    // but is not part of the colour count.
    menukit::knob(hud, 880, 350, 8, menukit::colAccent());
    menukit::glow(hud, 930, 350, 8, menukit::colGlow(), 1.0f, t);
    menukit::chevron(hud, 970, 350, 8, -1, menukit::colAccent());
    menukit::chevron(hud, 995, 350, 8, 1, menukit::colAccent());
    menukit::hand(hud, 1060, 350, t, 1.0f);

    // Controller glyphs in the three families, and a prompt bar.
    const Input::PadStyle styles[] = {Input::PadStyle::Standard, Input::PadStyle::Symbols,
                                Input::PadStyle::Swapped};
    for (int s = 0; s < 3; ++s) {
        float x = 40;
        const float y = 490 + static_cast<float>(s) * 40;
        // The bound is a literal: a glyph with value 19 would need it raised to appear here.
        for (int g = 0; g <= 18; ++g) {
            padui::glyph(hud, x, y, 30, static_cast<padui::Glyph>(g), styles[s], 1.0f);
            // Widths differ by glyph and style, so each step uses the measured width at the drawn
            // size, 30, plus a gap of 8.
            x += padui::glyphWidth(hud, static_cast<padui::Glyph>(g), styles[s], 30) + 8;
        }
    }
    boxes.push_back({"glyphs", 40, 490, 700, 110});
    const std::vector<padui::Prompt> bar = {
        {padui::Glyph::A, "Select"}, {padui::Glyph::B, "Back"}, {padui::Glyph::LB, "Page"}, {padui::Glyph::View, "Actions"}};
    // The panel goes under the bar with 12 units of margin on both sides. For a bar 300 wide it
    // starts at 928 and is 324 wide, ending at 1252.
    hud.roundedRect(1240 - padui::promptBarWidth(hud, bar, styles[0], 26) - 12, 604,
                    padui::promptBarWidth(hud, bar, styles[0], 26) + 24, 40, 10, {0, 0, 0, 0.72f});
    padui::promptBar(hud, 1240, 624, bar, styles[0], 1.0f, 26);
    boxes.push_back({"prompt bar", 860, 604, 380, 40});
    menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}, {menukit::Pad::Y, "DEFAULTS"}}, 1.0f);
    // Drawn last so that no widget covers it.
    padui::pointer(hud, ui.mouse);
    return boxes;
}

const char* skinName(menukit::Skin s)
{
    // Indexed by the enum's value without a bounds check, so the order and number of names must
    // match the skins. The names also become part of the picture file names.
    static const char* const names[] = {"ribbonmenu", "orbital", "portalverse", "tonal3", "cubeboot", "corvanel", "whitespace"};
    return names[static_cast<int>(s)];
}

} // namespace

class UiSheetGl : public test::GlSuite<kHudW, kHudH> {};

TEST_F(UiSheetGl, EverySkinDrawsTheWholeKit)
{
    uitest::KitGuard guard;
    HudRenderer hud;
    // Whatever start-up prints to stderr is captured and dropped, which keeps it out of the test
    // output.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(hud.init(*device));
    testing::internal::GetCapturedStderr();
    menukit::configureTonal3(false, 0, false);

    for (menukit::Skin skin : {menukit::Skin::Ribbonmenu, menukit::Skin::Orbital, menukit::Skin::Portalverse,
                               menukit::Skin::Tonal3, menukit::Skin::CubeBoot, menukit::Skin::Corvanel,
                               menukit::Skin::Whitespace}) {
        SCOPED_TRACE(skinName(skin));
        menukit::setSkin(skin);
        // A new context for each skin carries over no eased values. A value seen for the first
        // time starts at its target, so a single frame shows the hovered button in full.
        UIContext ui;
        std::vector<uint8_t> px(static_cast<size_t>(kHudW) * kHudH * 3);
        device->beginFrame(kHudW, kHudH);
        device->beginPass({}, true, true, {0, 0, 0, 1});
        // Both size pairs are equal, so one HUD unit is one pixel and the boxes can index the
        // pixels directly.
        hud.begin(kHudW, kHudH, kHudW, kHudH);
        // The pointer at 120, 118 lies inside PLAY, which spans 40 to 210 by 100 to 140. With no
        // click or held button, no widget changes its value.
        ui.begin(&hud, {120, 118}, false, false, 2.25f);
        const std::vector<Box> boxes = drawSheet(ui, hud, 2.25f);
        // Must come before the swap, after which OpenGL leaves the back buffer's contents
        // undefined.
        device->readbackBackbuffer(kHudW, kHudH, px.data());
        device->endPass(device->currentEncoder());
        device->endFrame();
        window->swapBuffers();

        const std::string png = paths::exeDir() + "/ui_sheet_" + skinName(skin) + ".png";
        // stb returns 0 on failure. The last argument is the row stride in bytes, three per pixel
        // with no padding.
        EXPECT_NE(stbi_write_png(png.c_str(), kHudW, kHudH, 3, px.data(), kHudW * 3), 0) << png;

        // Every group shows several colours: it drew something over the backdrop.
        auto colours = [&](const Box& b) {
            // Samples every second pixel both ways, so the 350 by 102 button box gives 175 x 51 =
            // 8925 samples. Boxes must lie within the frame, as the index is not checked.
            std::set<std::array<uint8_t, 3>> seen;
            for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); y += 2)
                for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); x += 2) {
                    const uint8_t* p = &px[(static_cast<size_t>(y) * kHudW + x) * 3];
                    seen.insert({p[0], p[1], p[2]});
                }
            return seen.size();
        };
        // A group needs at least nine distinct colours; a flat area would give one. EXPECT lets
        // the loop go on, so one run reports every failing group in every skin.
        for (const Box& b : boxes)
            EXPECT_GT(colours(b), 8u) << b.what;
    }
}
