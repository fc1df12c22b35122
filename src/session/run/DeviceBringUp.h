#pragma once

// The window and the graphics device, made together for one back end.

#include "render/rhi/Rhi.h"

#include <memory>
#include <optional>

namespace tevak2 {

struct Args;
struct Settings;
class Window;

struct WindowSize {
    int width = 1280;
    int height = 720;
};

// The size a test asked for; else 540 x 720 for a portrait capture, 640 x 480
// for the small captures, else 1280 x 720.
WindowSize windowSizeFor(const Args& args);

// Replaces the window in the slot (a GL window carries a context, a Metal one
// does not) and makes the device; empty when the back end gave none.
std::unique_ptr<rhi::Device> createWindowAndDevice(const Args& args, rhi::Backend backend,
                                                   std::optional<Window>& window);

// The back end of "--backend", else of the settings; OpenGL when that gives no
// device; the program ends when not even OpenGL does.
std::unique_ptr<rhi::Device> bringUpWindowAndDevice(const Args& args, const Settings& settings,
                                                    std::optional<Window>& window);

} // namespace tevak2
