// The action menu's drawn rows against the rows the pointer picks, over
// several screen shapes, and the drawn pointer's glyph.

#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "ui/ControllerUi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;
using padui::Action;
using padui::ActionMenu;
using uitest::CaptureHud;
using uitest::Shape;

namespace {

bool rgbIs(const Shape& s, float r, float g, float b)
{
    return std::fabs(s.colour.r - r) < 1e-4f && std::fabs(s.colour.g - g) < 1e-4f && std::fabs(s.colour.b - b) < 1e-4f;
}

glm::vec2 vert(const Shape& s, int i)
{
    return {s.verts[static_cast<size_t>(2 * i)], s.verts[static_cast<size_t>(2 * i + 1)]};
}

float cross(glm::vec2 a, glm::vec2 b, glm::vec2 p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

TEST(ActionMenuGeometry, EachDrawnRowIsTheRowThePointerPicks)
{
    // The HUD is 720 high at every window size; its width follows the aspect.
    for (const int w : {1280, 960, 1680, 720}) {
        SCOPED_TRACE(std::to_string(w) + " x 720");
        CaptureHud cap;
        cap.hud.begin(w, 720, w, 720);
        cap.take();
        ActionMenu menu;
        std::vector<Action> list;
        for (int i = 0; i < 12; ++i)
            list.push_back({"Action " + std::to_string(i), "", 100 + i, padui::Glyph::A, false});
        menu.open(list);
        menu.selected = 4;
        menu.render(cap.hud, Input::PadStyle::Standard, 0.0f);
        std::vector<Shape> plates;
        const Shape* well = nullptr;
        std::vector<Shape> s = cap.take();
        if (w == 1280) {
            // The panel and the list's solid shapes, for the kept record; the right column's glyphs and the
            // prompt plate follow the font's widths and stay out.
            const ActionMenu::Rect p = menu.panelRect({cap.hud.width, cap.hud.height});
            const ActionMenu::Rect r0 = menu.rowRect({cap.hud.width, cap.hud.height}, 0);
            std::string boxes;
            for (const Shape& x : s) {
                if (!x.is("hud_quads") || (x.x1 > r0.x + r0.w + 34 && x.w() < p.w && x.h() < p.h))
                    continue;
                char row[96];
                std::snprintf(row, sizeof row, "%g,%g %gx%g  rgb %.2f %.2f %.2f\n", x.x0, x.y0, x.w(), x.h(), x.colour.r,
                              x.colour.g, x.colour.b);
                boxes += row;
            }
            testsupport::expectMatchesRecord("action_menu_boxes_1280", boxes);
        }
        for (const Shape& x : s) {
            if (!x.is("hud_quads"))
                continue;
            if (rgbIs(x, 0.55f, 0.55f, 0.56f) || rgbIs(x, 0.98f, 0.98f, 0.98f))
                plates.push_back(x);
            if (rgbIs(x, 0.36f, 0.36f, 0.37f))
                well = &x;
        }
        ASSERT_EQ(plates.size(), static_cast<size_t>(ActionMenu::kVisibleRows));
        ASSERT_NE(well, nullptr);
        const glm::vec2 view{cap.hud.width, cap.hud.height};
        const ActionMenu::Rect panel = menu.panelRect(view);
        for (int i = 0; i < ActionMenu::kVisibleRows; ++i) {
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
        EXPECT_GT(plates.back().y1 - plates.front().y0, 0.4f * panel.h) << "the rows fill the panel's left";
    }
}

TEST(PadPointer, TheWhiteArrowLiesInsideItsOutlineWithItsTipOnThePoint)
{
    for (const glm::vec2 tip : {glm::vec2{300, 200}, glm::vec2{0, 0}, glm::vec2{1279, 719}}) {
        CaptureHud cap;
        padui::pointer(cap.hud, tip);
        const std::vector<Shape> s = cap.take();
        ASSERT_EQ(s.size(), 2u);
        const Shape& outline = s[0];
        const Shape& arrow = s[1];
        EXPECT_LT(outline.colour.r, 0.1f);
        EXPECT_GT(arrow.colour.r, 0.9f);
        EXPECT_EQ(vert(arrow, 0), tip) << "the point is the arrow's tip";
        // The outline as the convex quad it is drawn as: a, b, c, then d.
        const glm::vec2 q[4] = {vert(outline, 0), vert(outline, 1), vert(outline, 2), vert(outline, 5)};
        for (int i = 0; i < 6; ++i) {
            const glm::vec2 p = vert(arrow, i);
            for (int e = 0; e < 4; ++e)
                EXPECT_LE(cross(q[e], q[(e + 1) % 4], p), 0.01f)
                    << "arrow corner " << p.x - tip.x << ", " << p.y - tip.y << " outside outline edge " << e;
        }
        EXPECT_GT(arrow.h(), 20.0f);
        EXPECT_GT(arrow.w(), 12.0f);
        std::string corners; // both quads' corners from the tip, for the kept record
        for (const Shape* x : {&outline, &arrow}) {
            for (int i : {0, 1, 2, 5}) {
                char c[32];
                std::snprintf(c, sizeof c, " %g,%g", vert(*x, i).x - tip.x, vert(*x, i).y - tip.y);
                corners += c;
            }
            corners += "\n";
        }
        testsupport::expectMatchesRecord("pad_pointer_corners", corners);
    }
}
