// No-op bodies of the blood pools and liquid blobs until they land.

#include "render/MobRenderer.h"

namespace tevak2 {

void MobRenderer::drawLiquidBlobs(const glm::mat4& viewProj, const std::vector<LiquidBlobVisual>& blobs,
                                  float brightness, const DynamicLightSet& lights)
{
}

void MobRenderer::drawBloodPools(const glm::mat4& viewProj, const std::vector<BloodPool>& pools, float brightness,
                                 const DynamicLightSet& lights)
{
}

} // namespace tevak2
