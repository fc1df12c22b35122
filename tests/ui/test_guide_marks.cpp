// The compass bar's label under the marker straight ahead, and the locator
// card's arrow: drawn where the marker and the bearing say, on either side.

#include "support/DrawnText.h"
#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "ui/CompassBar.h"
#include "ui/UiDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

TEST(CompassBarDraw, TheFocusedMarkersLabelSitsCentredUnderIt)
{
    const glm::vec4 markerColour{0.9f, 0.2f, 0.6f, 1.0f};
    const glm::vec4 labelPlate{0.12f, 0.13f, 0.16f, 0.88f};
    const glm::vec3 forward{0, 0, -1}, right{1, 0, 0};
    const glm::vec2 player{40, -70};
    std::string boxes; // the plate and the label from the marker, for the kept record
    for (const float a : {-0.12f, -0.05f, 0.0f, 0.07f, 0.12f}) {
        SCOPED_TRACE("bearing " + std::to_string(a));
        CaptureHud cap;
        CompassMarker m;
        m.pos = player + 300.0f * glm::vec2(std::sin(a), -std::cos(a));
        m.name = "HOME";
        m.colour = markerColour;
        drawCompassBar(cap.hud, 640, 20, 500, forward, right, player, {m}, {}, false);
        const std::vector<Shape> s = cap.take();
        const Shape* diamond = nullptr;
        const Shape* plate = nullptr;
        const Shape* label = nullptr;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i].is("hud_quads") && sameColour(s[i].colour, markerColour))
                diamond = &s[i];
            if (s[i].is("hud_quads") && sameColour(s[i].colour, labelPlate) && i + 1 < s.size()) {
                plate = &s[i];
                label = &s[i + 1];
            }
        }
        ASSERT_NE(diamond, nullptr);
        ASSERT_NE(plate, nullptr) << "the marker ahead is named";
        ASSERT_TRUE(label->is("hud_text"));
        const float markerX = (diamond->x0 + diamond->x1) / 2;
        EXPECT_NEAR(markerX, 640 + 250 * a / kCompassHalfArc, 0.05f);
        EXPECT_NEAR((plate->x0 + plate->x1) / 2, markerX, 0.05f) << "the plate is centred under the marker";
        EXPECT_GT(label->x0, plate->x0);
        EXPECT_LT(label->x1, plate->x1);
        EXPECT_GT(plate->y0, diamond->y1) << "below the marker";
        EXPECT_GT(label->y0, plate->y0);
        EXPECT_LT(label->y1, plate->y1);
        EXPECT_NEAR(cornerRadius(*plate), 6.0f, 0.01f);
        // Held by the text's measured width w, so the record does not depend on the font's glyphs.
        const std::string text = "HOME - 300 m";
        const float w = uidraw::textWidth(cap.hud, text, 0.78f);
        const glm::vec2 from = textOrigin(*label, text, 0.78f);
        char row[128];
        std::snprintf(row, sizeof row, "plate %.2f,%.2f w%+.2f x %.2f  label from %.2f,%.2f\n",
                      plate->x0 - (markerX - w / 2), plate->y0, plate->w() - w, plate->h(), from.x - (markerX - w / 2),
                      from.y);
        boxes += row;
    }
    testsupport::expectMatchesRecord("compass_focused_label", boxes);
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
                if (!x.is("hud_quads") || x.x0 < corner.x - 100)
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
