// The gamepad mapping lines the window attaches with.

#include "input/Input.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace tevak2;

TEST(PadMappings, AreAcceptedByGlfw)
{
    const std::string text = Input::extraPadMappings();
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.back(), ',');
        EXPECT_NE(line.find(",platform:"), std::string::npos);
    }
    EXPECT_EQ(count, 14);
    // The text checks above need no GLFW, so a machine without a display still runs them and skips
    // only the acceptance check.
    if (!glfwInit())
        GTEST_SKIP() << "no display to bring GLFW up";
    // GLFW parses the whole newline-separated text in one call, so it gets the full string, not
    // the split lines.
    EXPECT_EQ(glfwUpdateGamepadMappings(text.c_str()), GLFW_TRUE);
    glfwTerminate();
}
