/*
 * Accepts a device when all four required flags and at least one optional flag are set.
 */
#include "render/rhi/Rhi.h"

namespace tevak2::rhi::vulkan {

bool supportsRequiredVulkanDevice(const VulkanDeviceSupport& s)
{
    if (!s.required0 || !s.required1 || !s.required2 || !s.required3)
        return false;
    return s.optionalCore || s.optionalExtension;
}

} // namespace tevak2::rhi::vulkan
