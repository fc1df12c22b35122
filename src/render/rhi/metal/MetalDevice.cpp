#include "render/rhi/Rhi.h"

#include "util/Log.h"

namespace tevak2::rhi::metal {

// This build targets a system without Metal: there is never a device to make, and
// the caller falls back to OpenGL.
std::unique_ptr<Device> createMetalDevice(const SurfaceInfo& surface)
{
    logError("rhi(metal): no Metal device");
    return nullptr;
}

} // namespace tevak2::rhi::metal
