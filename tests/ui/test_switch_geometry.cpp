// Where a toggle's switch sits and how its parts nest, in every skin that
// draws one, switched off and switched on, over a few row heights.

#include "support/MenuSkins.h"
#include "support/RecordedText.h"
#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tevak2;
using uitest::CaptureHud;
using uitest::KitGuard;
using uitest::Shape;

namespace {

// The shapes a toggle draws between its label and its state word: the switch.
std::vector<Shape> switchShapes(menukit::Skin skin, float y, float h, bool on)
{
    menukit::setSkin(skin);
    CaptureHud cap;
    UIContext ui;
    ui.begin(&cap.hud, {-500, -500}, false, false, 10.0f);
    bool value = on;
    ui.toggle(100, y, 400, h, "Vsync", value); // a first sight starts settled
    const std::vector<Shape> all = cap.take();
    std::vector<Shape> out;
    int texts = 0;
    for (const Shape& s : all) {
        if (s.is("hud_text"))
            ++texts;
        else if (texts == 1)
            out.push_back(s);
    }
    EXPECT_EQ(texts, 2) << "the label and the state word";
    return out;
}

} // namespace

TEST(UISwitches, TheKnobStaysInItsTrackAndMirrorsBetweenOffAndOn)
{
    KitGuard guard;
    std::string layout; // each switch's boxes, for the kept record
    for (const menukit::Skin skin : uitest::kAllSkins) {
        if (skin == menukit::Skin::Corvanel)
            continue; // its toggle is one line of text
        const bool tonal = skin == menukit::Skin::Tonal3;
        const float S = tonal ? 52.0f : 62.0f;
        for (const float h : {30.0f, 40.0f, 56.0f}) {
            const float y = 100;
            float knobStart[2] = {0, 0}, knobEnd[2] = {0, 0};
            for (int on = 0; on < 2; ++on) {
                SCOPED_TRACE("skin " + std::to_string(static_cast<int>(skin)) + ", row " + std::to_string(h) +
                             (on ? ", on" : ", off"));
                const std::vector<Shape> sw = switchShapes(skin, y, h, on == 1);
                ASSERT_GE(sw.size(), 2u);
                layout += "skin " + std::to_string(static_cast<int>(skin)) + " row " + std::to_string(static_cast<int>(h)) +
                          (on ? " on:" : " off:");
                for (const Shape& x : sw) {
                    char box[64];
                    std::snprintf(box, sizeof box, " %g,%g %gx%g", x.x0, x.y0, x.w(), x.h());
                    layout += box;
                }
                layout += "\n";
                const Shape& track = sw.front();
                const Shape& knob = sw.back();
                EXPECT_NEAR(track.x1, 100 + 400 - 10, 0.01f) << "the track ends 10 px in from the row's end";
                EXPECT_NEAR(track.w(), S, 0.01f);
                EXPECT_NEAR(track.y0 - y, y + h - track.y1, 0.01f) << "the track is centred in the row";
                for (const Shape& s : sw) {
                    EXPECT_GE(s.x0, track.x0 - 0.01f);
                    EXPECT_LE(s.x1, track.x1 + 0.01f);
                    EXPECT_GE(s.y0, track.y0 - 0.01f);
                    EXPECT_LE(s.y1, track.y1 + 0.01f);
                }
                EXPECT_NEAR(knob.y0 - track.y0, track.y1 - knob.y1, 0.01f) << "the knob is centred in the track";
                EXPECT_GT(knob.w(), 4.0f);
                knobStart[on] = knob.x0 - track.x0;
                knobEnd[on] = track.x1 - knob.x1;
                if (tonal && on == 0) {
                    // The outline: an even rim around the off track's fill.
                    ASSERT_EQ(sw.size(), 3u);
                    const Shape& fill = sw[1];
                    const float rim = fill.x0 - track.x0;
                    EXPECT_GT(rim, 0.5f);
                    EXPECT_NEAR(track.x1 - fill.x1, rim, 0.01f);
                    EXPECT_NEAR(fill.y0 - track.y0, rim, 0.01f);
                    EXPECT_NEAR(track.y1 - fill.y1, rim, 0.01f);
                }
            }
            EXPECT_NEAR(knobStart[0], knobEnd[1], 0.01f)
                << "skin " << static_cast<int>(skin) << ", row " << h << ": the knob's gap to the near end, off and on";
            EXPECT_GT(knobEnd[0], knobStart[0]) << "off: the knob at the left";
            EXPECT_GT(knobStart[1], knobEnd[1]) << "on: the knob at the right";
        }
    }
    testsupport::expectMatchesRecord("toggle_switch_boxes", layout);
}
