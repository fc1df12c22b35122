// The shoulder buttons step the hotbar the way the mouse wheel does, one slot a press.

#include "input/Input.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(PadBumpers, EachShoulderStepsItsOwnWayOncePerPress)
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
        Input in;
        in.scripted.windowSize = {1280, 720};
        in.scripted.captured = true;
        Input::PadReading pad;
        pad.name = "Xbox Wireless Controller";
        in.scripted.pad = pad;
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

} // namespace
} // namespace tevak2
