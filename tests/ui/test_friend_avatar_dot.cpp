// A friend avatar's presence dot: on the avatar's lower right rim, in its dark
// ring, green when online and grey otherwise; none without a presence.

#include "support/DrawnText.h"
#include "support/UiCapture.h"
#include "ui/FriendWidgets.h"
#include "ui/UiDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureHud;
using uitest::Shape;
using uitest::textOrigin;

TEST(FriendAvatar, ThePresenceDotSitsOnTheLowerRightRim)
{
    const glm::vec2 centre{200, 150};
    // The dot is 0.34 of the radius but at least 5 px, and the two meet near radius 14.7. So 8 and
    // 14 test the minimum, 22 and 40 the scaling.
    for (const float r : {8.0f, 14.0f, 22.0f, 40.0f})
        for (const int presence : {0, 1, 2, 5}) {
            SCOPED_TRACE("radius " + std::to_string(r) + ", presence " + std::to_string(presence));
            CaptureHud cap;
            friendsui::avatar(cap.hud, centre.x, centre.y, r, "ada", "", presence);
            const std::vector<Shape> s = cap.take();
            // Shapes are read by their place in the drawing order: shadow ring, disc, highlight,
            // initial. This check keeps the indexes below in range.
            ASSERT_GE(s.size(), 4u);
            const Shape& face = s[1];
            EXPECT_NEAR((face.x0 + face.x1) / 2, centre.x, 0.01f);
            const Shape& initial = s[3];
            ASSERT_TRUE(initial.is("hud_text"));
            EXPECT_EQ(initial.glyphs(), 1);
            EXPECT_NEAR((initial.x0 + initial.x1) / 2, centre.x, 0.1f * r) << "the initial in the middle";
            EXPECT_GT(initial.y0, centre.y - r);
            EXPECT_LT(initial.y1, centre.y + r);
            if (presence == 0) {
                EXPECT_TRUE(s.back().is("hud_text")) << "the initial last: no dot";
                continue;
            }
            // The ring is drawn just before the dot, so the dot lies on top of it.
            const Shape& ring = s[s.size() - 2];
            const Shape& dot = s.back();
            ASSERT_TRUE(dot.is("hud_solid"));
            const glm::vec2 d{(dot.x0 + dot.x1) / 2 - centre.x, (dot.y0 + dot.y1) / 2 - centre.y};
            EXPECT_NEAR(d.x, d.y, 0.01f) << "on the diagonal";
            // The dot stands 0.72 r right and 0.72 r down, which is 1.018 r from the centre. That
            // is why 5% of the radius is allowed.
            EXPECT_NEAR(glm::length(d), r, 0.05f * r) << "on the rim";
            EXPECT_NEAR(dot.w(), dot.h(), 0.01f);
            EXPECT_GE(dot.w(), 5.0f - 0.01f) << "never smaller than 5 px";
            EXPECT_NEAR((ring.x0 + ring.x1) / 2 - centre.x, d.x, 0.01f) << "the ring around the dot";
            EXPECT_NEAR((ring.y0 + ring.y1) / 2 - centre.y, d.y, 0.01f);
            // Two pixels on each side make the ring 4 wider than the dot at every radius.
            EXPECT_NEAR(ring.w() - dot.w(), 4.0f, 0.01f);
            EXPECT_NEAR(ring.h() - dot.h(), 4.0f, 0.01f);
            EXPECT_LT(ring.colour.r + ring.colour.g + ring.colour.b, 0.3f);
            // Comparing the two conditions checks both ways: 2 must be green, and 1 and 5 must not
            // be.
            EXPECT_EQ(dot.colour.g > 0.9f, presence == 2) << "green only when online";
        }
}

// Each part's box from the centre, worked by hand: the shadow ring 1.5 px past the disc, the highlight
// over the upper part, the initial drawn 6 x max(r / 11, 0.8) above the centre, and a dot of
// max(0.34 r, 5) centred 0.72 r right and down in a ring 2 px wider on each side.
TEST(FriendAvatar, EachPartStandsAtItsWorkedBoxForEachRadius)
{
    // The top left corner is measured from the avatar's centre, so parts reaching left or up have
    // negative values.
    struct Box {
        float x, y, w, h;
    };
    struct Row {
        float r;
        Box shadow, disc, highlight;
        float textY;
        Box ring, dot;
    };
    // At radius 22 the dot is 0.34 * 22 = 7.48 wide and centred at 0.72 * 22 = 15.84, so it starts
    // at 15.84 - 3.74 = 12.1 and its ring at 10.1. At radius 14, 0.34 r is only 4.76, so the dot
    // is 5 wide and starts at 10.08 - 2.5 = 7.58.
    const Row rows[] = {
        {8, {-9.5f, -9.5f, 19, 19}, {-8, -8, 16, 16}, {-6.4f, -7.36f, 12.8f, 7.2f}, -4.8f,
         {1.26f, 1.26f, 9, 9}, {3.26f, 3.26f, 5, 5}},
        {14, {-15.5f, -15.5f, 31, 31}, {-14, -14, 28, 28}, {-11.2f, -12.88f, 22.4f, 12.6f}, -7.636f,
         {5.58f, 5.58f, 9, 9}, {7.58f, 7.58f, 5, 5}},
        {22, {-23.5f, -23.5f, 47, 47}, {-22, -22, 44, 44}, {-17.6f, -20.24f, 35.2f, 19.8f}, -12.0f,
         {10.1f, 10.1f, 11.48f, 11.48f}, {12.1f, 12.1f, 7.48f, 7.48f}},
        {40, {-41.5f, -41.5f, 83, 83}, {-40, -40, 80, 80}, {-32, -36.8f, 64, 36}, -21.818f,
         {20, 20, 17.6f, 17.6f}, {22, 22, 13.6f, 13.6f}},
    };
    const glm::vec2 centre{200, 150};
    // The label names the part in a failure message, since the same four checks serve all five
    // boxes.
    auto expectBox = [&](const Shape& s, const Box& b, const char* what) {
        EXPECT_NEAR(s.x0 - centre.x, b.x, 0.01f) << what;
        EXPECT_NEAR(s.y0 - centre.y, b.y, 0.01f) << what;
        EXPECT_NEAR(s.w(), b.w, 0.01f) << what;
        EXPECT_NEAR(s.h(), b.h, 0.01f) << what;
    };
    for (const Row& row : rows)
        for (const int presence : {0, 1, 2}) {
            SCOPED_TRACE("radius " + std::to_string(row.r) + ", presence " + std::to_string(presence));
            CaptureHud cap;
            friendsui::avatar(cap.hud, centre.x, centre.y, row.r, "ada", "", presence);
            const std::vector<Shape> s = cap.take();
            // A presence adds exactly two shapes, the ring and the dot. The count is asserted
            // because s[4] and s[5] are read below.
            ASSERT_EQ(s.size(), presence == 0 ? 4u : 6u);
            expectBox(s[0], row.shadow, "shadow ring");
            expectBox(s[1], row.disc, "disc");
            expectBox(s[2], row.highlight, "highlight");
            // The glyph's box does not start where the text does, so the text's origin is worked
            // back from the shape. The scale must match the one drawn: radius / 11, or 2 at radius
            // 22.
            const glm::vec2 from = textOrigin(s[3], "A", row.r / 11.0f);
            // Centred text starts half its width left of the centre, so the width is measured at
            // the same scale.
            const float half = uidraw::textWidth(cap.hud, "A", row.r / 11.0f) / 2;
            EXPECT_NEAR(from.x - (centre.x - half), 0.0f, 0.01f) << "the initial centred";
            EXPECT_NEAR(from.y - centre.y, row.textY, 0.01f) << "the initial's height";
            if (presence == 0)
                continue;
            expectBox(s[4], row.ring, "dot ring");
            expectBox(s[5], row.dot, "dot");
            // Only presence 2 is green; presence 1 still gets a dot, but a grey one.
            const glm::vec4 want = presence == 2 ? glm::vec4(0.36f, 0.92f, 0.48f, 1) : glm::vec4(0.48f, 0.52f, 0.6f, 1);
            // The fourth channel is alpha, so this also checks that ring and dot are opaque.
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(s[5].colour[c], want[c], 0.01f) << "dot colour " << c;
                EXPECT_NEAR(s[4].colour[c], glm::vec4(0.05f, 0.06f, 0.09f, 1)[c], 0.01f) << "ring colour " << c;
            }
        }
}
