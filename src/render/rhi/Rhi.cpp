/*
 * Turns back-end names into values and a value into a device, with gl as the fallback throughout.
 */
#include "render/rhi/Rhi.h"

#include "render/rhi/gl/GlDevice.h"
#include "util/Log.h"

namespace tevak2::rhi {

const char* backendName(Backend backend)
{
    switch (backend) {
    case Backend::metal:
        return "metal";
    case Backend::vulkan:
        return "vulkan";
    default:
        return "gl";
    }
}

Backend backendFromString(const std::string& name)
{
    if (name == "metal")
        return Backend::metal;
    if (name == "vk" || name == "vulkan")
        return Backend::vulkan;
    return Backend::gl;
}

Backend defaultBackend()
{
    return Backend::gl;
}

bool backendCompiledIn(Backend backend)
{
    return backend == Backend::gl || backend == Backend::metal;
}

Backend resolveBackend(Backend backend)
{
    if (backendCompiledIn(backend))
        return backend;
    logWarn("rhi: backend '%s' is not available in this build; using gl", backendName(backend));
    return Backend::gl;
}

// Ask with the result of resolveBackend: vulkan answers false here, yet createDevice would go on
// to make a gl device for it.
bool backendUsesGLContext(Backend backend)
{
    return backend == Backend::gl;
}

std::unique_ptr<Device> createDevice(Backend backend, const SurfaceInfo& surface)
{
    // Catches vulkan (2) and any value beyond the enum, so a caller that skipped resolveBackend
    // still gets gl.
    if (static_cast<uint32_t>(backend) >= 2) {
        logWarn("rhi: backend '%s' is not available in this build; using gl", backendName(backend));
        backend = Backend::gl;
    }
    // Only this branch uses the surface, and its result is passed on even when null.
    if (backend == Backend::metal)
        return metal::createMetalDevice(surface);
    return std::make_unique<gl::GLDevice>();
}

} // namespace tevak2::rhi
