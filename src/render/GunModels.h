#pragma once

// The procedural gun models, each drawn through a painter in gun space (grip
// at the origin, +y up, barrel towards -z). time is the gun animation clock in
// seconds, pulse the firing pulse 0..1.

#include <glm/vec3.hpp>

namespace tevak2 {

struct GunPainter;

void drawRevavAri(GunPainter& painter, float time, float pulse);
void drawCrucible(GunPainter& painter, bool orange, float time, float pulse);
void drawJorv(GunPainter& painter, float time, float pulse);
void drawLiquidDispersalGun(GunPainter& painter, float time, float pulse, const glm::vec3& liquid, bool spraying);
struct DislocatorLook;
// The dislocator animates from its look alone; the vial draws in the painter's
// frame, lying along z.
void drawDislocator(GunPainter& painter, float time, const DislocatorLook& look);
void drawDislocatorVial(GunPainter& painter, float level);

} // namespace tevak2
