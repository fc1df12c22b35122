// The window and device bring-up with its fall-back to OpenGL.

#include "support/ArgvWords.h"
#include "server/Args.h"
#include "session/run/DeviceBringUp.h"
#include "settings/Settings.h"
#include "platform/Window.h"

#include "support/GlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

using test::parse;

} // namespace

// The narrow sizes in this table show up only beside "--screenshot" or "--bench". "--ui-portrait"
// on its own keeps 1280 x 720, while the same option with "--screenshot" gives 540 x 720.
TEST(DeviceBringUp, WindowSizeByRun)
{
    struct Case {
        std::vector<std::string> args;
        int w, h;
    };
    const Case cases[] = {
        {{}, 1280, 720},
        {{"--ui-portrait"}, 1280, 720},
        {{"--screenshot", "s.png"}, 1280, 720},
        {{"--screenshot", "s.png", "--ui-portrait"}, 540, 720},
        {{"--screenshot", "s.png", "--furnace", "--ui-portrait"}, 540, 720},
        {{"--screenshot", "s.png", "--distiller"}, 640, 480},
        {{"--bench", "10", "--ui640"}, 640, 480},
    };
    for (const Case& c : cases) {
        const WindowSize size = windowSizeFor(parse(c.args));
        EXPECT_EQ(size.width, c.w);
        EXPECT_EQ(size.height, c.h);
    }
}

// Asks for the "metal" backend and checks that what comes back is an OpenGL device together with a
// window made for it, not just a device.
TEST(DeviceBringUp, MetalFallsBackToAGlWindowAndDevice)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    const Args args = parse({"--screenshot", "s.png", "--backend", "metal"});
    Settings settings;
    // Starts empty and is passed in for the bring-up to fill, so the window belongs to the test
    // and outlives the call.
    std::optional<Window> window;
    testing::internal::CaptureStderr();
    std::unique_ptr<rhi::Device> device = bringUpWindowAndDevice(args, settings, window);
    const std::string err = testing::internal::GetCapturedStderr();
    // Asserted rather than expected, because the next check already goes through the pointer.
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->backendName(), "OpenGL 4.1");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(window->gl);
    EXPECT_NE(err.find("[warn]  rhi: backend 'metal' failed to initialize; falling back to GL"), std::string::npos)
        << err;
    // The device goes first: OpenGL objects can only be deleted while the context that belongs to
    // the window still exists.
    device.reset();
    window.reset();
}
