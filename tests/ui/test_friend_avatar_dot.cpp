// A friend avatar's presence dot: on the avatar's lower right rim, in its dark
// ring, green when online and grey otherwise; none without a presence.

#include "support/DrawnText.h"
#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "ui/FriendWidgets.h"
#include "ui/UiDraw.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureHud;
using uitest::Shape;
using uitest::textOrigin;

TEST(FriendAvatar, ThePresenceDotSitsOnTheLowerRightRim)
{
    const glm::vec2 centre{200, 150};
    std::string boxes; // each part's box from the centre, for the kept record
    for (const float r : {8.0f, 14.0f, 22.0f, 40.0f})
        for (const int presence : {0, 1, 2, 5}) {
            SCOPED_TRACE("radius " + std::to_string(r) + ", presence " + std::to_string(presence));
            CaptureHud cap;
            friendsui::avatar(cap.hud, centre.x, centre.y, r, "ada", "", presence);
            const std::vector<Shape> s = cap.take();
            ASSERT_GE(s.size(), 4u);
            const Shape& face = s[1];
            EXPECT_NEAR((face.x0 + face.x1) / 2, centre.x, 0.01f);
            const Shape& initial = s[3];
            ASSERT_TRUE(initial.is("hud_text"));
            EXPECT_EQ(initial.glyphs(), 1);
            EXPECT_NEAR((initial.x0 + initial.x1) / 2, centre.x, 0.1f * r) << "the initial in the middle";
            EXPECT_GT(initial.y0, centre.y - r);
            EXPECT_LT(initial.y1, centre.y + r);
            char row[64];
            std::snprintf(row, sizeof row, "radius %g presence %d:", r, presence);
            boxes += row;
            for (const Shape& x : s) {
                if (x.is("hud_text")) {
                    // The initial by where it is drawn from, less half its measured width, so the record does
                    // not depend on the font's glyphs.
                    const glm::vec2 from = textOrigin(x, "A", r / 11.0f);
                    const float half = uidraw::textWidth(cap.hud, "A", r / 11.0f) / 2;
                    std::snprintf(row, sizeof row, " text from %.2f,%.2f", from.x - (centre.x - half),
                                  from.y - centre.y);
                } else {
                    std::snprintf(row, sizeof row, " %.2f,%.2f %.2fx%.2f", x.x0 - centre.x, x.y0 - centre.y, x.w(),
                                  x.h());
                }
                boxes += row;
            }
            boxes += "\n";
            if (presence == 0) {
                EXPECT_TRUE(s.back().is("hud_text")) << "the initial last: no dot";
                continue;
            }
            const Shape& ring = s[s.size() - 2];
            const Shape& dot = s.back();
            ASSERT_TRUE(dot.is("hud_quads"));
            const glm::vec2 d{(dot.x0 + dot.x1) / 2 - centre.x, (dot.y0 + dot.y1) / 2 - centre.y};
            EXPECT_NEAR(d.x, d.y, 0.01f) << "on the diagonal";
            EXPECT_NEAR(glm::length(d), r, 0.05f * r) << "on the rim";
            EXPECT_NEAR(dot.w(), dot.h(), 0.01f);
            EXPECT_GE(dot.w(), 5.0f - 0.01f) << "never smaller than 5 px";
            EXPECT_NEAR((ring.x0 + ring.x1) / 2 - centre.x, d.x, 0.01f) << "the ring around the dot";
            EXPECT_NEAR((ring.y0 + ring.y1) / 2 - centre.y, d.y, 0.01f);
            EXPECT_NEAR(ring.w() - dot.w(), 4.0f, 0.01f);
            EXPECT_NEAR(ring.h() - dot.h(), 4.0f, 0.01f);
            EXPECT_LT(ring.colour.r + ring.colour.g + ring.colour.b, 0.3f);
            EXPECT_EQ(dot.colour.g > 0.9f, presence == 2) << "green only when online";
        }
    testsupport::expectMatchesRecord("friend_avatar_boxes", boxes);
}
