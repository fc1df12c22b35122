#include "session/hud/PlayerList.h"

#include "render/HudRenderer.h"
#include "ui/HudFrames.h"

#include "support/UiCapture.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(PlayerList, RowsFollowTheirFormat)
{
    EXPECT_EQ(playerNameLine("ada (YOU, HOST)", 7, "OVERWORLD", 18, 20), "ada (YOU, HOST)   LV 7   OVERWORLD   18/20 HP");
    EXPECT_EQ(playerProfileLine("SLIM 0A0B0C0D", "", "moderate"),
              "SKIN SLIM 0A0B0C0D   PRONOUNS UNSET   POLITICS moderate");
    EXPECT_EQ(playerProfileLine("CLASSIC 00000000", "they/them", ""),
              "SKIN CLASSIC 00000000   PRONOUNS they/them   POLITICS UNSET");
}

TEST(PlayerList, RowHelpersDrawWhereAndHowFarTheySay)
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
    for (const Clip c : {Clip{0, 50, 10, 50}, Clip{90, 40, 90, 110}, Clip{20, 30, 20, 50}, Clip{120, 10, 0, 0},
                         Clip{-20, 25, 0, 0}}) {
        fillClippedRect(cap.hud, c.x, 5, c.w, 10, {1, 0, 0, 1}, 10.0f, 100.0f);
        const std::vector<uitest::Shape> quads = uitest::only(cap.take(), "hud_quads");
        if (c.x1 <= c.x0) {
            EXPECT_TRUE(quads.empty()) << c.x;
            continue;
        }
        ASSERT_EQ(quads.size(), 1u) << c.x;
        EXPECT_FLOAT_EQ(quads[0].x0, c.x0);
        EXPECT_FLOAT_EQ(quads[0].x1, c.x1);
    }
}
