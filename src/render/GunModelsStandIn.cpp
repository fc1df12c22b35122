// No-op bodies of the gun models until they land.

#include "render/GunModels.h"

namespace tevak2 {

void drawRevavAri(GunPainter& painter, float time, float pulse) {}

void drawDislocator(GunPainter& painter, float time) {}

} // namespace tevak2
