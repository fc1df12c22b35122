// A pad in play: the shoulder buttons step like the wheel, a resting pad holds
// nothing down, and the stick's pointer stays inside the window.

#include "input/Input.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(PadInPlay, EachShoulderStepsItsOwnWayOncePerPress)
{
    struct Case {
        const char* what;
        int button;
        int steps;
    };
    const Case cases[] = {
        {"left bumper", kPadLeftBumper, 1},
        {"right bumper", kPadRightBumper, -1},
    };
    for (const Case& c : cases) {
        // A fresh Input for each case keeps the left bumper's held state out of the right bumper's
        // count.
        Input in;
        in.scripted.windowSize = {1280, 720};
        in.scripted.captured = true;
        Input::PadReading pad;
        pad.name = "Xbox Wireless Controller";
        in.scripted.pad = pad;
        // A frame with no button down comes first, so the next frame sees the bumper go from up to
        // down; a step counts that change, not the held state.
        in.beginFrame(0.0);
        EXPECT_EQ(in.scrollSteps(), 0) << c.what;

        pad.buttons[static_cast<size_t>(c.button)] = 1;
        in.scripted.pad = pad;
        in.beginFrame(0.016);
        EXPECT_EQ(in.scrollSteps(), c.steps) << c.what;
        in.beginFrame(0.032); // still held: no second step
        EXPECT_EQ(in.scrollSteps(), 0) << c.what;
    }
}

TEST(PadInPlay, ARestingPadHoldsNoKeyOrButton)
{
    Input in;
    in.scripted.windowSize = {1280, 720};
    in.scripted.captured = true;
    Input::PadReading pad;
    pad.name = "Xbox Wireless Controller";
    // A trigger axis runs from -1 to 1, so a reading of 0 would mean half pulled, not released.
    pad.axes[4] = -1.0f; // triggers at rest
    pad.axes[5] = -1.0f;
    in.scripted.pad = pad;
    in.beginFrame(0.0);
    in.beginFrame(0.016);
    // The codes come from Input's own list, so a key added there is checked here too.
    for (int32_t code : in.padKeys)
        EXPECT_FALSE(in.keyDown(code)) << code;
    for (int b = 0; b < Input::kMouseButtons; ++b)
        EXPECT_FALSE(in.mouseDown(b)) << b;
}

TEST(PadInPlay, TheStickPointerStopsAtEachWindowEdge)
{
    struct Case {
        const char* what;
        float x, y; // stick, up positive
        // The last pixel is size minus one: 639 of 640 across, 479 of 480 down. The axis not
        // pushed must keep its starting value exactly.
        glm::dvec2 end;
    };
    const Case cases[] = {
        {"right", 1.0f, 0.0f, {639.0, 240.0}},
        {"left", -1.0f, 0.0f, {0.0, 240.0}},
        {"down", 0.0f, -1.0f, {320.0, 479.0}},
        {"up", 0.0f, 1.0f, {320.0, 0.0}},
    };
    for (const Case& c : cases) {
        Input in;
        in.scripted.windowSize = {640, 480};
        in.scripted.captured = false;
        in.scripted.cursor = {320.0, 240.0};
        in.beginFrame(0.0);
        Input::PadReading pad;
        pad.name = "Xbox Wireless Controller";
        pad.axes[0] = c.x;
        // The pad's vertical axis grows downward, so "down" with y = -1 is fed as +1 and ends at
        // 479.
        pad.axes[1] = -c.y;
        in.scripted.pad = pad;
        double t = 0.0;
        // Sixty frames of 0.05 make 3 seconds, so the pointer must average about 107 pixels a
        // second to cover the 320 to the left edge.
        for (int i = 0; i < 60; ++i) {
            t += 0.05;
            in.beginFrame(t);
        }
        EXPECT_EQ(in.mousePos, c.end) << c.what;
    }
}

TEST(PadInPlay, ButtonsPastTheLastAreNeverDown)
{
    Input in;
    // With every real button held, an out-of-range index that was clamped or wrapped onto one
    // would read as down and fail below.
    for (int b = 0; b < Input::kMouseButtons; ++b)
        in.scripted.mouse[static_cast<size_t>(b)] = 1;
    in.beginFrame(0.0);
    in.beginFrame(0.016);
    EXPECT_TRUE(in.mouseDown(Input::kMouseButtons - 1));
    EXPECT_FALSE(in.mouseDown(Input::kMouseButtons));
    EXPECT_FALSE(in.mouseDown(-1));
}

} // namespace
} // namespace tevak2
