/*
 * Picks the window size, opens the window and builds the graphics device on it, trying once more
 * with OpenGL if the wanted back end gives no device.
 */
#include "session/run/DeviceBringUp.h"

#include "server/Args.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "settings/Settings.h"
#include "platform/Window.h"

#include <cstdlib>

namespace tevak2 {

WindowSize windowSizeFor(const Args& args)
{
    // Both sides must be positive; 800 by 0 falls through to the defaults below.
    if (args.windowWidth > 0 && args.windowHeight > 0)
        return {args.windowWidth, args.windowHeight};
    if (!args.captureRun())
        return {1280, 720};
    // Tested before the small captures, so portrait wins when both are asked for.
    if (args.uiPortrait)
        return {540, 720};
    if (args.furnace || args.distiller || args.ui640)
        return {640, 480};
    return {1280, 720};
}

std::unique_ptr<rhi::Device> createWindowAndDevice(const Args& args, rhi::Backend backend,
                                                   std::optional<Window>& window)
{
    // The old window is gone before the new one opens, so a device made on its handle must not be
    // used after this.
    window.reset();
    const WindowSize size = windowSizeFor(args);
    window.emplace(size.width, size.height, "Tevak 2", args.vsync, rhi::backendUsesGLContext(backend),
                   !args.captureRun());
    window->setIcon(paths::assetPath("icon/tevak2_icon.jpeg"));
    const rhi::SurfaceInfo surface{window->handle, window->fbWidth, window->fbHeight};
    return rhi::createDevice(backend, surface);
}

std::unique_ptr<rhi::Device> bringUpWindowAndDevice(const Args& args, const Settings& settings,
                                                    std::optional<Window>& window)
{
    const rhi::Backend wanted =
        rhi::resolveBackend(rhi::backendFromString(args.backend.empty() ? settings.graphicsBackend : args.backend));
    std::unique_ptr<rhi::Device> device = createWindowAndDevice(args, wanted, window);
    // A second try builds a new window too, since GL context use is fixed when the window is made.
    // A failed OpenGL request is not repeated.
    if (device == nullptr && wanted != rhi::Backend::gl) {
        logWarn("rhi: backend '%s' failed to initialize; falling back to GL", rhi::backendName(wanted));
        device = createWindowAndDevice(args, rhi::Backend::gl, window);
    }
    if (device == nullptr) {
        logFatal("rhi: no graphics device could be created");
        std::abort();
    }
    return device;
}

} // namespace tevak2
