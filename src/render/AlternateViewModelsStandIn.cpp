// No-op bodies of the Ultra arsenal and dislocator view models until they land.

#include "render/MobRenderer.h"

namespace tevak2 {

void MobRenderer::renderUltraWeapon(float aspect, const UltraArsenal& arsenal, const HandPose& pose) {}

void MobRenderer::renderDislocatorViewmodel(float aspect, const DislocatorPose& pose, const Texture& itemAtlas) {}

} // namespace tevak2
