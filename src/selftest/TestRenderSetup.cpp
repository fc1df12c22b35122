/*
 * Covers two small rule sets without drawing anything: how DynamicLightSet picks and limits its
 * lights, and which Vulkan capability flags make a device acceptable. The light test keeps adding
 * to one set, so its checks depend on the adds before them, and a second set is used to sample
 * falloff. The Vulkan test starts from accepted flags and clears one at a time.
 */
#include "block/EntityType.h"
#include "render/DynamicLights.h"
#include "render/rhi/Rhi.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace tevak2 {

void testDynamicLighting()
{
    selftest::describe("bounded dynamic lighting");

    DynamicLightSet lights;
    lights.begin(glm::vec3(0.0f));
    for (int i = 1; i <= 12; ++i)
        lights.add(glm::vec3(static_cast<float>(i), 0.0f, 0.0f), 6.0f, glm::vec3(1.0f, 0.5f, 0.2f), 1.0f, 0.0f);
    CHECK(lights.count() == DynamicLightSet::MaxLights);

    lights.add(glm::vec3(40.0f, 0.0f, 0.0f), 4.0f, glm::vec3(0.2f, 0.6f, 1.0f), 1.0f, 100.0f);
    CHECK(lights.count() == DynamicLightSet::MaxLights);
    // The high last argument puts this light first in the full set, ahead of the nearer ones.
    CHECK(std::fabs(lights.light(0).position.x - 40.0f) < 0.001f);

    lights.add(glm::vec3(900.0f, 0.0f, 0.0f), 8.0f, glm::vec3(1.0f), 1.0f, 10000.0f);
    // Distance wins here: at 900 units even 10000 must not displace the light at 40.
    CHECK(std::fabs(lights.light(0).position.x - 40.0f) < 0.001f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    lights.add(glm::vec3(nan, 0.0f, 0.0f), 8.0f, glm::vec3(1.0f), 1.0f, 100000.0f);
    CHECK(std::isfinite(lights.light(0).position.x));

    // Lowering the limit cuts the lights already held, down to none at 0.
    lights.setLimit(1);
    CHECK(lights.count() == 1);
    lights.setLimit(0);
    CHECK(lights.count() == 0);

    DynamicLightSet single;
    single.begin(glm::vec3(0.0f));
    single.add(glm::vec3(0.0f), 8.0f, glm::vec3(1.0f, 0.4f, 0.1f), 1.0f, 0.0f);
    glm::vec3 atSource = single.illuminationAt(glm::vec3(0.0f));
    // The distance of 8 equals the radius, where the light must have faded to nothing.
    glm::vec3 atEdge = single.illuminationAt(glm::vec3(8.0f, 0.0f, 0.0f));
    CHECK(atSource.r > atSource.g && atSource.g > atSource.b);
    CHECK(glm::length(atEdge) < 0.0001f);

    DynamicLightSpec spec;
    CHECK(dynamicLightForEntity(EntityType::Fireball, 0, spec));
    CHECK(spec.radius >= 7.0f && spec.color.r > spec.color.b);
    CHECK(dynamicLightForEntity(EntityType::Zorvek, 0, spec) && spec.color.b > spec.color.r);
    CHECK(!dynamicLightForEntity(EntityType::Cow, 0, spec));
}

void testVulkanDevicePolicy()
{
    selftest::describe("Vulkan device capability policy");
    using rhi::vulkan::supportsRequiredVulkanDevice;
    using rhi::vulkan::VulkanDeviceSupport;

    // The two accepted sets differ only in the last two flags: either one is enough, as long as
    // the four required ones are set.
    const VulkanDeviceSupport good{true, true, true, true, true, false};
    const VulkanDeviceSupport viaExtension{true, true, true, true, false, true};
    CHECK(supportsRequiredVulkanDevice(good));
    CHECK(supportsRequiredVulkanDevice(viaExtension));
    VulkanDeviceSupport s = good;
    s.required0 = false;
    CHECK(!supportsRequiredVulkanDevice(s));
    s = good;
    s.required1 = false;
    CHECK(!supportsRequiredVulkanDevice(s));
    s = good;
    s.required2 = false;
    CHECK(!supportsRequiredVulkanDevice(s));
    s = good;
    s.required3 = false;
    CHECK(!supportsRequiredVulkanDevice(s));
    s = viaExtension;
    s.optionalExtension = false;
    CHECK(!supportsRequiredVulkanDevice(s));
}

} // namespace tevak2
