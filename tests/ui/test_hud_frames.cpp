/*
 * Draws single HUD rows, clipped rectangles and chips into a capturing HUD and checks the shapes
 * that come out. The row helpers take y by reference and move it down by their own height, so a
 * caller can stack rows; the chip instead returns how far to advance in x. Taking the capture also
 * empties it, so each check sees just what was drawn since the last take.
 */
#include "ui/HudFrames.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UiDraw.h"

#include "support/UiCapture.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(HudFrames, RowHelpersDrawWhereAndHowFarTheySay)
{
    uitest::CaptureHud cap;
    float y = 100.0f;
    drawProfilerRow(cap.hud, y, {1, 1, 1, 1}, "render", 12.5, 20.0);
    EXPECT_FLOAT_EQ(y, 118.0f);
    drawInspectorRow(cap.hud, 40.0f, y, "POS 1.00 2.00 3.00", {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(y, 137.0f);
    const std::vector<uitest::Shape> text = uitest::only(cap.take(), "hud_text");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_NEAR(text[0].x0, 8.0f, 4.0f);
    EXPECT_NEAR(text[1].x0, 58.0f, 4.0f);

    struct Clip {
        float x, w;
        float x0, x1; // drawn span; x1 <= x0 for none
    };
    // The last two arguments of the call are the band's left edge and width, so it spans 10 to
    // 110. A rectangle from 90 to 130 is cut to 90..110; one starting at 120 or ending at 5 misses
    // the band and must draw nothing.
    for (const Clip c : {Clip{0, 50, 10, 50}, Clip{90, 40, 90, 110}, Clip{20, 30, 20, 50}, Clip{120, 10, 0, 0},
                         Clip{-20, 25, 0, 0}}) {
        fillClippedRect(cap.hud, c.x, 5, c.w, 10, {1, 0, 0, 1}, 10.0f, 100.0f);
        const std::vector<uitest::Shape> quads = uitest::only(cap.take(), "hud_solid");
        if (c.x1 <= c.x0) {
            EXPECT_TRUE(quads.empty()) << c.x;
            continue;
        }
        ASSERT_EQ(quads.size(), 1u) << c.x;
        EXPECT_FLOAT_EQ(quads[0].x0, c.x0);
        EXPECT_FLOAT_EQ(quads[0].x1, c.x1);
    }
}

TEST(HudFrames, InfoChipsAdvanceOrStopAtTheBandsEdge)
{
    uitest::CaptureHud cap;
    const std::string text = "SEED: 1234";
    const float m = uidraw::textWidth(cap.hud, text, 0.85f);
    // The chip is m + 40 wide and ends exactly on the band's right edge, which still fits. The
    // advance of m + 48 includes a gap of 8. Half a unit further right, below, it no longer fits
    // and returns 0.
    EXPECT_FLOAT_EQ(drawInfoChip(cap.hud, menukit::Icon::Sprout, text, 100.0f, 50.0f, 0.0f, 100.0f + m + 40.0f, 1.0f, 0.0f),
                    m + 48.0f);
    const std::vector<uitest::Shape> drawn = cap.take();
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(uitest::only(drawn, "hud_text").empty());
    EXPECT_NEAR(uitest::only(drawn, "hud_text").back().x0, 127.0f, 4.0f);
    EXPECT_EQ(drawInfoChip(cap.hud, menukit::Icon::Sprout, text, 100.5f, 50.0f, 0.0f, 100.0f + m + 40.0f, 1.0f, 0.0f),
              0.0f);
    EXPECT_TRUE(cap.take().empty()) << "a chip past the edge draws nothing";

    float y = 10.0f;
    drawWorldInfoRow(cap.hud, menukit::Icon::Stopwatch, "PLAY TIME", "01:02:05", 20.0f, y, 0.5f, 0.0f,
                     {1, 1, 1, 1}, {0, 1, 0, 1});
    EXPECT_FLOAT_EQ(y, 37.0f);
    const std::vector<uitest::Shape> text2 = uitest::only(cap.take(), "hud_text");
    ASSERT_EQ(text2.size(), 2u);
    EXPECT_NEAR(text2[0].x0, 48.0f, 4.0f);
    EXPECT_NEAR(text2[1].x0, 202.0f, 4.0f);
    EXPECT_FLOAT_EQ(text2[1].colour.a, 0.5f) << "the row's alpha replaces the colour's";
}
