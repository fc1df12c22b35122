// The compass bar's label under the marker straight ahead, and the locator
// card's arrow: drawn where the marker and the bearing say, on either side.

#include "support/DrawnText.h"
#include "support/UiCapture.h"
#include "ui/CompassBar.h"
#include "ui/UiDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureHud;
using uitest::Shape;
using uitest::textOrigin;

namespace {

bool sameColour(const glm::vec4& a, const glm::vec4& b)
{
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f
           && std::fabs(a.a - b.a) < 1e-4f;
}

glm::vec2 vert(const Shape& s, int i)
{
    return {s.verts[static_cast<size_t>(2 * i)], s.verts[static_cast<size_t>(2 * i + 1)]};
}

// A rounded box's corner radius: where its top edge's straight run begins.
float cornerRadius(const Shape& s)
{
    float left = s.x1;
    for (size_t i = 0; i + 1 < s.verts.size(); i += 2)
        if (std::fabs(s.verts[i + 1] - s.y0) < 1e-3f)
            left = std::min(left, s.verts[i]);
    return left - s.x0;
}

} // namespace

// The label goes to the marker nearest the centre line, within 0.14 rad of it
// and on the bar, and reads its name and distance on a plate centred under it.
TEST(CompassBarDraw, TheFocusedMarkersLabelSitsCentredUnderIt)
{
    const glm::vec4 labelPlate{0.12f, 0.13f, 0.16f, 0.88f};
    const glm::vec3 forward{0, 0, -1}, right{1, 0, 0};
    const glm::vec2 player{40, -70};
    const float y = 20, S = y + 44; // the marker row
    struct Mark {
        const char* name;
        float bearing, distance;
    };
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        const char* label; // nullptr: nothing is focused
        float labelBearing;
    };
    const Case cases[] = {
        {"ahead", {{"HOME", 0.0f, 300}}, "HOME - 300 m", 0.0f},
        {"left within the cone", {{"HOME", -0.12f, 300}}, "HOME - 300 m", -0.12f},
        {"right within the cone", {{"HOME", 0.12f, 300}}, "HOME - 300 m", 0.12f},
        {"just past the cone", {{"HOME", 0.145f, 300}}, nullptr, 0},
        {"far off the bar to the right", {{"HOME", 2.0f, 300}}, nullptr, 0},
        {"far off the bar to the left", {{"HOME", -1.9f, 300}}, nullptr, 0},
        {"the centre one of two, though farther", {{"NEAR", 0.1f, 50}, {"FAR", -0.03f, 1500}}, "FAR - 1.5 km", -0.03f},
        {"a rounded distance", {{"CAMP", 0.05f, 999.4f}}, "CAMP - 999 m", 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureHud cap;
        std::vector<CompassMarker> markers;
        for (size_t i = 0; i < c.marks.size(); ++i) {
            const Mark& k = c.marks[i];
            CompassMarker m;
            m.pos = player + k.distance * glm::vec2(std::sin(k.bearing), -std::cos(k.bearing));
            m.name = k.name;
            m.colour = {0.9f, 0.2f + 0.1f * static_cast<float>(i), 0.6f};
            markers.push_back(m);
        }
        drawCompassBar(cap.hud, 640, y, 500, forward, right, player, markers, {}, false);
        const std::vector<Shape> s = cap.take();
        // Each marker's diamond where its bearing puts it on the bar (clamped to the ends), dimmed off the bar,
        // with an arrow head pointing off the bar on its side.
        for (size_t i = 0; i < c.marks.size(); ++i) {
            SCOPED_TRACE(c.marks[i].name);
            const float p = c.marks[i].bearing / kCompassHalfArc;
            const bool outside = std::fabs(p) > 1;
            const float x = 640 + 250 * std::clamp(p, -1.0f, 1.0f);
            const glm::vec4 colour{markers[i].colour, outside ? 0.55f : 1.0f};
            const Shape* diamond = nullptr;
            for (const Shape& d : s)
                if (d.is("hud_solid") && sameColour(d.colour, colour))
                    diamond = &d;
            ASSERT_NE(diamond, nullptr);
            EXPECT_NEAR((diamond->x0 + diamond->x1) / 2, x, 0.05f);
            EXPECT_NEAR(diamond->w(), 22, 0.05f);
            EXPECT_NEAR((diamond->y0 + diamond->y1) / 2, S, 0.05f);
            int arrows = 0;
            for (const Shape& a : s)
                if (a.is("hud_solid") && sameColour(a.colour, {1, 1, 1, 0.8f})) {
                    ++arrows;
                    const float side = p < 0 ? -1.0f : 1.0f;
                    EXPECT_EQ(vert(a, 0), glm::vec2(x + 22 * side, S)) << "the arrow's point";
                    EXPECT_EQ(vert(a, 5), glm::vec2(x + 16 * side, S + 5));
                }
            EXPECT_EQ(arrows, outside ? 1 : 0);
        }
        const Shape* plate = nullptr;
        const Shape* label = nullptr;
        int plates = 0;
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i].is("hud_solid") && sameColour(s[i].colour, labelPlate)) {
                plate = &s[i];
                label = &s[i + 1];
                ++plates;
            }
        if (!c.label) {
            EXPECT_EQ(plates, 0) << "no marker is named";
            continue;
        }
        ASSERT_EQ(plates, 1);
        ASSERT_TRUE(label->is("hud_text"));
        EXPECT_TRUE(sameColour(label->colour, {1, 1, 1, 0.92f}));
        // Which text was drawn: its glyphs against the expected text's own.
        CaptureHud ref;
        ref.hud.text(0, 0, 0.78f, {1, 1, 1, 1}, c.label);
        const std::vector<Shape> want = ref.take();
        ASSERT_EQ(want.size(), 1u);
        EXPECT_EQ(label->uvs, want[0].uvs) << "reads " << c.label;
        const float markerX = 640 + 250 * c.labelBearing / kCompassHalfArc;
        const float w = uidraw::textWidth(cap.hud, c.label, 0.78f);
        EXPECT_NEAR(plate->x0, markerX - w / 2 - 8, 0.05f);
        EXPECT_NEAR(plate->w(), w + 16, 0.05f);
        EXPECT_NEAR(plate->y0, S + 18, 0.05f);
        EXPECT_NEAR(plate->h(), 19, 0.05f);
        EXPECT_NEAR(cornerRadius(*plate), 6.0f, 0.01f);
        const glm::vec2 from = textOrigin(*label, c.label, 0.78f);
        EXPECT_NEAR(from.x, markerX - w / 2, 0.05f);
        EXPECT_NEAR(from.y, S + 22, 0.05f);
    }
}

TEST(LocatorPanelDraw, TheArrowHeadSitsOnItsShaftAndPointsAlongTheBearing)
{
    const glm::vec4 accent{0.2f, 0.85f, 0.35f, 1.0f};
    const glm::vec2 corner{1260, 80}; // the card's top right
    for (const float t : {0.0f, 0.5f, 1.0f})
        for (const float bearing : {0.0f, 0.7f, 1.5707963f, -2.0f, 3.1415926f}) {
            SCOPED_TRACE("bearing " + std::to_string(bearing) + ", open " + std::to_string(t));
            CaptureHud cap;
            LocatorPanel panel;
            panel.title = "THE GATE";
            panel.accent = accent;
            panel.hasTarget = true;
            panel.bearing = bearing;
            panel.distance = 120;
            drawLocatorPanel(cap.hud, panel, corner.x, corner.y, t, false);
            const std::vector<Shape> s = cap.take();
            std::vector<const Shape*> arrow;
            const Shape* disc = nullptr;
            const Shape* plate = nullptr; // under the distance while the card opens
            for (const Shape& x : s) {
                if (!x.is("hud_solid") || x.x0 < corner.x - 100)
                    continue; // the card's accent bar is at its left
                if (sameColour(x.colour, accent))
                    arrow.push_back(&x);
                else if (disc == nullptr && arrow.empty())
                    disc = &x;
                else if (arrow.size() == 2)
                    plate = &x;
            }
            ASSERT_TRUE(s.back().is("hud_text"));
            const Shape& distance = s.back();
            ASSERT_NE(disc, nullptr);
            ASSERT_EQ(arrow.size(), 2u) << "the head and the shaft";
            const glm::vec2 c = vert(*disc, 0); // a fan's first vertex is its centre
            const glm::vec2 ahead{std::sin(bearing), -std::cos(bearing)};
            const glm::vec2 side{-ahead.y, ahead.x};
            const Shape& head = *arrow[0];
            const Shape& shaft = *arrow[1];
            auto along = [&](glm::vec2 p) { return glm::dot(p - c, ahead); };
            auto across = [&](glm::vec2 p) { return glm::dot(p - c, side); };
            const glm::vec2 tip = vert(head, 0), left = vert(head, 1), rightCorner = vert(head, 2);
            EXPECT_NEAR(across(tip), 0.0f, 0.02f) << "the tip on the bearing";
            EXPECT_GT(along(tip), along(left) + 5);
            EXPECT_NEAR(along(left), along(rightCorner), 0.02f) << "the head's base square to the bearing";
            EXPECT_NEAR(across(left), -across(rightCorner), 0.02f) << "its corners mirrored";
            EXPECT_NEAR(vert(head, 5).x, rightCorner.x, 1e-4f);
            EXPECT_NEAR(vert(head, 5).y, rightCorner.y, 1e-4f);
            // The shaft's front edge meets the head's base, narrower than it.
            const glm::vec2 front0 = vert(shaft, 0), front1 = vert(shaft, 1);
            EXPECT_NEAR(along(front0), along(left), 0.02f);
            EXPECT_NEAR(along(front1), along(left), 0.02f);
            EXPECT_NEAR(across(front0), -across(front1), 0.02f);
            EXPECT_LT(std::fabs(across(front0)), std::fabs(across(left)));
            EXPECT_LT(along(vert(shaft, 2)), 0.0f) << "the tail behind the centre";
            // The disc inside the card's band at its right, a lighter shade of the plate's own colour.
            EXPECT_GE(disc->y0, corner.y);
            EXPECT_LE(disc->y1, corner.y + 92);
            EXPECT_LE(disc->x1, corner.x);
            EXPECT_NEAR((disc->x0 + disc->x1) / 2, c.x, 0.05f);
            for (int k = 0; k < 3; ++k) {
                EXPECT_GT(disc->colour[k], panel.plate[k]);
                EXPECT_LT(disc->colour[k], 3 * panel.plate[k]) << "channel " << k;
            }
            // The distance under the disc, centred; on a plate until the card is open.
            EXPECT_NEAR((distance.x0 + distance.x1) / 2, c.x, 0.6f);
            EXPECT_GT(distance.y0, disc->y1);
            ASSERT_EQ(plate != nullptr, t < 0.99f);
            if (plate != nullptr) {
                EXPECT_NEAR((plate->x0 + plate->x1) / 2, c.x, 0.05f);
                EXPECT_LT(plate->x0, distance.x0);
                EXPECT_GT(plate->x1, distance.x1);
                EXPECT_GE(plate->y0, disc->y1);
                EXPECT_LT(plate->y0, distance.y0 + 1);
                EXPECT_GT(plate->y1, distance.y1 - 1);
            }
        }
}
