// The action menu's drawn rows against the rows the pointer picks, over
// several screen shapes, and the drawn pointer's glyph.

#include "support/DrawnText.h"
#include "support/UiCapture.h"
#include "ui/ControllerUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tevak2;
using padui::Action;
using padui::ActionMenu;
using uitest::CaptureHud;
using uitest::Shape;

namespace {

// Alpha is not compared, so a caller that cares about it checks it separately. The tolerance still
// tells 0.55 from 0.56.
bool rgbIs(const Shape& s, float r, float g, float b)
{
    return std::fabs(s.colour.r - r) < 1e-4f && std::fabs(s.colour.g - g) < 1e-4f && std::fabs(s.colour.b - b) < 1e-4f;
}

// Vertices lie in one flat list of x, y pairs: vertex 5 is read from elements 10 and 11.
glm::vec2 vert(const Shape& s, int i)
{
    return {s.verts[static_cast<size_t>(2 * i)], s.verts[static_cast<size_t>(2 * i + 1)]};
}

// With y pointing down, the result is negative for a point inside a quad walked as the pointer's
// outline is: from (-2.5, -3.5) to (-2.5, 25), the tip (0, 0) gives -28.5 * 2.5 = -71.25. Zero
// means on the edge's line.
float cross(glm::vec2 a, glm::vec2 b, glm::vec2 p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The panel, its bevel, the list well and the nine visible rows with the
// selected one framed, each where the menu's layout puts it, in order.
void expectPanelAndList(const std::vector<Shape>& drawn, float W, float H, int selected, float hudW)
{
    struct Box {
        const char* what;
        float x, y, w, h, r, g, b, a;
    };
    // The size is capped, then centred and lifted by 12. A 1280 x 720 view gives a 980 x 560 panel
    // at (150, 68); at width 720 the panel is 680 wide and starts at x = 20.
    const float pw = std::min(W - 40, 980.0f), ph = std::min(H - 70, 560.0f);
    const float px = (W - pw) / 2, py = (H - ph) / 2 - 12;
    // Of the tested widths, only 720 falls below the 470 cap: 0.52 * 680 = 353.6. The row pitch is
    // 50 at all of them, since (560 - 96) / 9 is about 51.6.
    const float rh = std::min((ph - 96) / 9, 50.0f), rw = std::min(0.52f * pw, 470.0f);
    const float rowX = px + 22;
    std::vector<Box> want = {
        {"dim", 0, 0, W, H, 0, 0, 0, 0.55f},
        {"border", px - 3, py - 3, pw + 6, ph + 6, 0.06f, 0.06f, 0.06f, 1},
        {"face", px, py, pw, ph, 0.78f, 0.78f, 0.77f, 1},
        {"top bevel", px, py, pw, 3, 1, 1, 1, 0.75f},
        {"left bevel", px, py, 3, ph, 1, 1, 1, 0.75f},
        {"bottom bevel", px, py + ph - 3, pw, 3, 0.33f, 0.33f, 0.33f, 1},
        {"right bevel", px + pw - 3, py, 3, ph, 0.33f, 0.33f, 0.33f, 1},
        {"well", px + 16, py + 64, rw + 12, 9 * rh + 10, 0.36f, 0.36f, 0.37f, 1},
    };
    const float pulse = 0.82f + 0.08f * 0.5f; // at t = 0
    for (int i = 0; i < 9; ++i) {
        const float y = py + 70 + static_cast<float>(i) * rh;
        if (i != selected) {
            want.push_back({"row", rowX, y, rw, rh - 4, 0.55f, 0.55f, 0.56f, 1});
            continue;
        }
        // Each plate is 4 shorter than the row pitch, so the frame's 3-unit strips fit in the gaps
        // without touching the neighbouring plates.
        want.push_back({"selected row", rowX, y, rw, rh - 4, 0.98f, 0.98f, 0.98f, 1});
        want.push_back({"frame top", rowX - 3, y - 3, rw + 6, 3, 0.98f, pulse, 0.25f, 1});
        want.push_back({"frame bottom", rowX - 3, y + rh - 4, rw + 6, 3, 0.98f, pulse, 0.25f, 1});
        want.push_back({"frame left", rowX - 3, y, 3, rh - 4, 0.98f, pulse, 0.25f, 1});
        want.push_back({"frame right", rowX + rw, y, 3, rh - 4, 0.98f, pulse, 0.25f, 1});
    }
    // The right column's glyphs and the prompt plate follow the font's widths and stay out.
    std::vector<const Shape*> solid;
    // The size tests keep the bottom and right bevels, which end past the list but are as wide or
    // as tall as the panel. The well ends 6 units right of the rows, well short of the 34 allowed.
    for (const Shape& x : drawn)
        if (x.is("hud_solid") && !(x.x1 > rowX + rw + 34 && x.w() < pw && x.h() < ph))
            solid.push_back(&x);
    // Must be fatal, as the loop below indexes both lists together. It leaves only this helper;
    // the calling test goes on. The list holds 8 panel boxes, 8 plain rows and 5 boxes for the
    // selected row, 21 in all.
    ASSERT_EQ(solid.size(), want.size()) << "at width " << hudW;
    // Boxes are paired by index, so a change in drawing order fails even when every box is in its
    // right place.
    for (size_t i = 0; i < want.size(); ++i) {
        const Box& b = want[i];
        const Shape& x = *solid[i];
        SCOPED_TRACE(std::string(b.what) + " (box " + std::to_string(i) + ")");
        EXPECT_NEAR(x.x0, b.x, 0.01f);
        EXPECT_NEAR(x.y0, b.y, 0.01f);
        EXPECT_NEAR(x.w(), b.w, 0.01f);
        EXPECT_NEAR(x.h(), b.h, 0.01f);
        EXPECT_TRUE(rgbIs(x, b.r, b.g, b.b)) << x.colour.r << " " << x.colour.g << " " << x.colour.b;
        EXPECT_NEAR(x.colour.a, b.a, 1e-4f);
    }
}

} // namespace

TEST(ActionMenuGeometry, EachDrawnRowIsTheRowThePointerPicks)
{
    // The HUD is 720 high at every window size; its width follows the aspect.
    for (const int w : {1280, 960, 1680, 720}) {
        SCOPED_TRACE(std::to_string(w) + " x 720");
        CaptureHud cap;
        // Whatever was captured up to here is dropped, so the list compared below starts with the
        // menu's own shapes.
        cap.hud.begin(w, 720, w, 720);
        cap.take();
        ActionMenu menu;
        std::vector<Action> list;
        for (int i = 0; i < 12; ++i)
            list.push_back({"Action " + std::to_string(i), "", 100 + i, padui::Glyph::A, false});
        menu.open(list);
        // Set after open(), so no selection made there can replace it. With twelve actions and
        // nine rows, row 4 has plain rows on both sides.
        menu.selected = 4;
        menu.render(cap.hud, Input::PadStyle::Standard, 0.0f);
        std::vector<Shape> plates;
        const Shape* well = nullptr;
        const std::vector<Shape> s = cap.take();
        expectPanelAndList(s, static_cast<float>(w), 720, 4, cap.hud.width);
        for (const Shape& x : s) {
            if (!x.is("hud_solid"))
                continue;
            // The selected row's frame shares the red of 0.98 but not the green or blue, so only
            // the nine row plates are collected, from top to bottom.
            if (rgbIs(x, 0.55f, 0.55f, 0.56f) || rgbIs(x, 0.98f, 0.98f, 0.98f))
                plates.push_back(x);
            // This points into s, which must stay alive and unchanged until the last check on the
            // well.
            if (rgbIs(x, 0.36f, 0.36f, 0.37f))
                well = &x;
        }
        ASSERT_EQ(plates.size(), static_cast<size_t>(ActionMenu::kVisibleRows));
        ASSERT_NE(well, nullptr);
        const glm::vec2 view{cap.hud.width, cap.hud.height};
        const ActionMenu::Rect panel = menu.panelRect(view);
        for (int i = 0; i < ActionMenu::kVisibleRows; ++i) {
            // The index counts visible rows, not actions. At 1280 x 720, row 4 should be at (172,
            // 338), 470 wide and 46 high, both drawn and picked.
            const ActionMenu::Rect r = menu.rowRect(view, i);
            const Shape& p = plates[static_cast<size_t>(i)];
            EXPECT_NEAR(p.x0, r.x, 0.01f) << "row " << i;
            EXPECT_NEAR(p.y0, r.y, 0.01f) << "row " << i;
            EXPECT_NEAR(p.w(), r.w, 0.01f) << "row " << i;
            EXPECT_NEAR(p.h(), r.h, 0.01f) << "row " << i;
            EXPECT_EQ(rgbIs(p, 0.98f, 0.98f, 0.98f), i == 4) << "row " << i << ": the selected row is the light one";
            EXPECT_GE(p.x0, well->x0);
            EXPECT_LE(p.x1, well->x1);
            EXPECT_GE(p.y0, well->y0);
            EXPECT_LE(p.y1, well->y1);
        }
        EXPECT_GE(well->x0, panel.x);
        EXPECT_LE(well->x1, panel.x + panel.w);
        EXPECT_LE(well->y1, panel.y + panel.h);
        // At 1280 x 720 the rows run from 138 to 584, so 446 is compared with 0.4 * 560 = 224.
        EXPECT_GT(plates.back().y1 - plates.front().y0, 0.4f * panel.h) << "the rows fill the panel's left";
    }
}

// "^" over the list while rows are scrolled off its top, "v" under it while
// rows remain below the ninth.
TEST(ActionMenuGeometry, ScrollMarksShowWhereRowsAreHidden)
{
    struct Case {
        int actions, scroll;
        bool up, down;
    };
    // Twelve actions leave three rows to scroll: from row 1, action 0 is hidden above and 10 and
    // 11 below; from row 3 the last action is visible. Nine actions fit exactly and need no mark.
    const Case cases[] = {{12, 0, false, true}, {12, 1, true, true}, {12, 3, true, false}, {9, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.actions) + " actions from row " + std::to_string(c.scroll));
        CaptureHud cap;
        cap.hud.begin(1280, 720, 1280, 720);
        cap.take();
        ActionMenu menu;
        std::vector<Action> list;
        for (int i = 0; i < c.actions; ++i)
            list.push_back({"Action " + std::to_string(i), "", 100 + i, padui::Glyph::A, false});
        menu.open(list);
        // The selection is the first visible row, so it already lies within the window that scroll
        // describes.
        menu.selected = c.scroll;
        menu.scroll = c.scroll;
        menu.render(cap.hud, Input::PadStyle::Standard, 0.0f);
        // These hold only for the 1280 x 720 view. They put "^" at (622, 114) and "v" at (622,
        // 590).
        const float px = 150, py = 68, rh = 50, rw = 470, rowX = px + 22;
        int ups = 0, downs = 0;
        for (const Shape& x : cap.take()) {
            if (!x.is("hud_text") || !rgbIs(x, 0.2f, 0.2f, 0.2f))
                continue;
            // Each shape is tried as both characters, and its position decides which one it counts
            // as. Any other text in this grey fails the test.
            const glm::vec2 up = uitest::textOrigin(x, "^", 1.2f), down = uitest::textOrigin(x, "v", 1.2f);
            if (std::fabs(up.x - (rowX + rw - 20)) < 0.05f && std::fabs(up.y - (py + 46)) < 0.05f)
                ++ups;
            else if (std::fabs(down.x - (rowX + rw - 20)) < 0.05f && std::fabs(down.y - (py + 72 + 9 * rh)) < 0.05f)
                ++downs;
            else
                ADD_FAILURE() << "a scroll mark at " << x.x0 << ", " << x.y0;
        }
        // An exact count also catches a mark drawn twice.
        EXPECT_EQ(ups, c.up ? 1 : 0);
        EXPECT_EQ(downs, c.down ? 1 : 0);
    }
}

TEST(PadPointer, TheWhiteArrowLiesInsideItsOutlineWithItsTipOnThePoint)
{
    // At (0, 0) the outline reaches negative coordinates, and at (1279, 719) it passes the
    // screen's edge. The corner offsets must stay the same there, so the glyph may not be pushed
    // inwards.
    for (const glm::vec2 tip : {glm::vec2{300, 200}, glm::vec2{0, 0}, glm::vec2{1279, 719}}) {
        CaptureHud cap;
        padui::pointer(cap.hud, tip);
        const std::vector<Shape> s = cap.take();
        // The outline has to come first, so that the white arrow is drawn over it.
        ASSERT_EQ(s.size(), 2u);
        const Shape& outline = s[0];
        const Shape& arrow = s[1];
        EXPECT_LT(outline.colour.r, 0.1f);
        EXPECT_GT(arrow.colour.r, 0.9f);
        EXPECT_EQ(vert(arrow, 0), tip) << "the point is the arrow's tip";
        // The outline as the convex quad it is drawn as: a, b, c, then d.
        const glm::vec2 q[4] = {vert(outline, 0), vert(outline, 1), vert(outline, 2), vert(outline, 5)};
        // All six triangle vertices are tested. The quad is convex, so being on the inner side of
        // its four edges means being inside it.
        for (int i = 0; i < 6; ++i) {
            const glm::vec2 p = vert(arrow, i);
            for (int e = 0; e < 4; ++e)
                EXPECT_LE(cross(q[e], q[(e + 1) % 4], p), 0.01f)
                    << "arrow corner " << p.x - tip.x << ", " << p.y - tip.y << " outside outline edge " << e;
        }
        EXPECT_GT(arrow.h(), 20.0f);
        EXPECT_GT(arrow.w(), 12.0f);
        // The corners as drawn, from the tip: the outline's, then the arrow's.
        const glm::vec2 outlineAt[4] = {{-2.5f, -3.5f}, {-2.5f, 25}, {0, 25}, {18.5f, 17}};
        const glm::vec2 arrowAt[4] = {{0, 0}, {0, 22}, {5, 15}, {15, 16}};
        // The two triangles give six vertices; these four indices pick the distinct corners.
        const int corner[4] = {0, 1, 2, 5};
        for (int i = 0; i < 4; ++i) {
            // Exact comparison works because the tips are whole numbers and the offsets multiples
            // of 0.5, which floats of this size hold without rounding.
            EXPECT_EQ(vert(outline, corner[i]) - tip, outlineAt[i]) << "outline corner " << i;
            EXPECT_EQ(vert(arrow, corner[i]) - tip, arrowAt[i]) << "arrow corner " << i;
        }
        EXPECT_NEAR(outline.colour.a, 0.85f, 1e-4f);
    }
}
