// Where a toggle's switch sits and how its parts nest, in every skin that
// draws one, switched off and switched on, over a few row heights.

#include "support/MenuSkins.h"
#include "support/UiCapture.h"
#include "support/UiKitGuard.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"

#include <gtest/gtest.h>

#include <cmath>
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
}

// The track and knob boxes of a 400-wide row at (100, 100), worked by hand from the toggle's layout:
// the switch stands 10 px in from the row's end, its height is the row's less 6 up to 28 (less 4 up to
// 32 in the tonal skin), and the knob slides from 2 px in at the left end to 2 px in at the right.
TEST(UISwitches, EachSkinsTrackAndKnobStandAtTheirWorkedBoxes)
{
    KitGuard guard;
    struct Box {
        float x, y, w, h;
    };
    struct Row {
        menukit::Skin skin;
        float h;
        bool on;
        size_t shapes;
        Box track, knob;
        Box extra; // the top line, the tonal inner track or the blank room's fill; w 0 when none
    };
    using K = menukit::Skin;
    const Row rows[] = {
        {K::Ribbonmenu, 30, false, 3, {428, 103, 62, 24}, {430, 105, 28, 20}, {428, 103, 62, 1.5f}},
        {K::Ribbonmenu, 30, true, 3, {428, 103, 62, 24}, {460, 105, 28, 20}, {428, 103, 62, 1.5f}},
        {K::Ribbonmenu, 56, false, 3, {428, 114, 62, 28}, {430, 116, 32, 24}, {428, 114, 62, 1.5f}},
        {K::Ribbonmenu, 56, true, 3, {428, 114, 62, 28}, {456, 116, 32, 24}, {428, 114, 62, 1.5f}},
        {K::Portalverse, 40, true, 3, {428, 106, 62, 28}, {456, 108, 32, 24}, {428, 106, 62, 1.5f}},
        {K::CubeBoot, 30, false, 3, {428, 103, 62, 24}, {430, 105, 28, 20}, {428, 103, 62, 1.5f}},
        {K::Orbital, 30, false, 2, {428, 103, 62, 24}, {430, 105, 28, 20}, {0, 0, 0, 0}},
        {K::Orbital, 40, true, 2, {428, 106, 62, 28}, {456, 108, 32, 24}, {0, 0, 0, 0}},
        {K::Tonal3, 30, false, 3, {438, 102, 52, 26}, {442, 107, 16, 16}, {440, 104, 48, 22}},
        {K::Tonal3, 30, true, 2, {438, 102, 52, 26}, {462, 103, 24, 24}, {0, 0, 0, 0}},
        {K::Tonal3, 56, false, 3, {438, 112, 52, 32}, {442, 120, 16, 16}, {440, 114, 48, 28}},
        {K::Tonal3, 56, true, 2, {438, 112, 52, 32}, {462, 116, 24, 24}, {0, 0, 0, 0}},
        {K::Whitespace, 30, false, 10, {428, 103, 62, 24}, {434, 111, 20, 8}, {0, 0, 0, 0}},
        {K::Whitespace, 30, true, 11, {428, 103, 62, 24}, {464, 111, 20, 8}, {436, 111, 46, 8}},
        {K::Whitespace, 56, true, 11, {428, 114, 62, 28}, {460, 122, 24, 12}, {436, 122, 46, 12}},
    };
    auto expectBox = [](const Shape& s, const Box& b, const char* what) {
        EXPECT_NEAR(s.x0, b.x, 0.01f) << what;
        EXPECT_NEAR(s.y0, b.y, 0.01f) << what;
        EXPECT_NEAR(s.w(), b.w, 0.01f) << what;
        EXPECT_NEAR(s.h(), b.h, 0.01f) << what;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("skin " + std::to_string(static_cast<int>(r.skin)) + ", row " + std::to_string(r.h)
                     + (r.on ? ", on" : ", off"));
        const std::vector<Shape> sw = switchShapes(r.skin, 100, r.h, r.on);
        ASSERT_EQ(sw.size(), r.shapes);
        expectBox(sw.front(), r.track, "track");
        expectBox(sw.back(), r.knob, "knob");
        if (r.extra.w > 0) {
            // The blank room's fill comes just before the knob; the others' second shape is theirs.
            const bool fill = r.skin == K::Whitespace;
            expectBox(fill ? sw[sw.size() - 2] : sw[1], r.extra, fill ? "fill" : "line or inner track");
        }
    }
}
