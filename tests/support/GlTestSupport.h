#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace tevak2::test {

// Probes once for a display that gives a 4.1 core context, without the Window's
// abort-on-failure, so that a machine without one skips the GPU tests.
inline bool glDisplayAvailable()
{
    static int cached = -1;
    if (cached < 0) {
        cached = 0;
        if (glfwInit()) {
            glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
            if (GLFWwindow* w = glfwCreateWindow(16, 16, "probe", nullptr, nullptr)) {
                cached = 1;
                glfwDestroyWindow(w);
            }
            glfwDefaultWindowHints();
            glfwTerminate();
        }
    }
    return cached == 1;
}

} // namespace tevak2::test

#include "render/rhi/Rhi.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

namespace tevak2::test {

// A hidden W x H window with the real OpenGL device, shared by every test of a
// suite; the tests skip when no display can give one.
template <int W, int H>
class GlSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!glDisplayAvailable())
            return;
        window = new Window(W, H, "tevak2 test", false, true, false);
        rhi::SurfaceInfo surface{window->handle, window->fbWidth, window->fbHeight};
        device = rhi::createDevice(rhi::Backend::gl, surface).release();
    }

    static void TearDownTestSuite()
    {
        delete device;
        device = nullptr;
        delete window;
        window = nullptr;
    }

    void SetUp() override
    {
        if (device == nullptr)
            GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
        ASSERT_EQ(window->fbWidth, W);
        ASSERT_EQ(window->fbHeight, H);
    }

    static inline Window* window = nullptr;
    static inline rhi::Device* device = nullptr;
};

} // namespace tevak2::test
