// No-op bodies of the mob renderer and its mob textures until they land.

#include "render/MobRenderer.h"

namespace tevak2 {

// Succeeds without keeping the device or creating anything: the device pointer stays null and the
// pipeline and buffer handles keep their defaults, so true here does not mean that there is
// anything to draw with.
bool MobRenderer::init(rhi::Device& device)
{
    return true;
}

void MobRenderer::setItemAtlas(const Texture& atlas) {}

void MobRenderer::reloadTextures(rhi::Device& device) {}

// Reads none of its arguments and encodes nothing, so the pass around it keeps its state and a
// null glowBoxes or an empty entity list makes no difference.
void MobRenderer::render(const std::vector<Entity>& entities, const glm::mat4& viewProj, const World& world,
                         float daylight, double clock, const Texture& blockAtlas, const DynamicLightSet& lights,
                         bool fullbright, const glm::vec3& eye, int drawDistance,
                         const std::vector<GlowBox>* glowBoxes)
{
}

void MobRenderer::renderItemAt(const glm::mat4& viewProj, const glm::mat4& model, uint16_t item,
                               const Texture& blockAtlas, const DynamicLightSet& lights, float brightness)
{
}

void MobRenderer::drawLiquidBlobs(const glm::mat4& viewProj, const std::vector<LiquidBlobVisual>& blobs,
                                  float brightness, const DynamicLightSet& lights)
{
}

void MobRenderer::drawBloodPools(const glm::mat4& viewProj, const std::vector<BloodPool>& pools, float brightness,
                                 const DynamicLightSet& lights)
{
}

void MobRenderer::renderHeld(float aspect, uint16_t item, const HandPose& pose, const Texture& itemAtlas,
                             bool leftHand)
{
}

void MobRenderer::renderUltraWeapon(float aspect, const UltraArsenal& arsenal, const HandPose& pose) {}

void MobRenderer::renderDislocatorViewmodel(float aspect, const DislocatorPose& pose, const Texture& itemAtlas) {}

// The item id is not looked at: leather, diamond or a non-armour item all give the same pale,
// slightly blue grey.
glm::vec3 MobRenderer::armorTint(uint16_t item)
{
    return {0.74f, 0.76f, 0.80f};
}

} // namespace tevak2
