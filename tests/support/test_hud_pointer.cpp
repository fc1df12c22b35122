// The play tests' scripted pointer lands where it aims: the helper undoes the
// game's own pointer mapping at every window shape, so a menu a test clicks is
// the one the game reads under the pointer.

#include "support/HudPointer.h"

#include "session/state/MenuCues.h"

#include <gtest/gtest.h>

TEST(HudPointer, APointAimedAtIsThePointTheGameReads)
{
    const struct {
        const char* shape;
        glm::ivec2 window, framebuffer;
    } shapes[] = {
        {"the play tests' window", {640, 360}, {640, 360}},
        {"a display of two pixels a point", {1280, 720}, {2560, 1440}},
        {"narrower than 16:9", {800, 600}, {800, 600}},
        {"wider than 16:9", {1920, 800}, {1920, 800}},
    };
    const glm::vec2 points[] = {{0.0f, 0.0f}, {640.0f, 360.0f}, {37.25f, 501.5f}, {1100.0f, 719.0f}};
    for (const auto& s : shapes)
        for (const glm::vec2 p : points) {
            const glm::vec2 read = tevak2::mouseToHud(testsupport::hudToWindow(p, s.window, s.framebuffer), s.window,
                                                      s.framebuffer);
            EXPECT_NEAR(read.x, p.x, 1e-3f) << s.shape;
            EXPECT_NEAR(read.y, p.y, 1e-3f) << s.shape;
        }
}
