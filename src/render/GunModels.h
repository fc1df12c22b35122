#pragma once

// The procedural gun models, each drawn through a painter in gun space (grip
// at the origin, +y up, barrel towards -z). time is the gun animation clock in
// seconds, pulse the firing pulse 0..1. The Revav Ari and dislocator
// models are declared with no effect until they land: nothing is drawn for
// them.

#include <glm/vec3.hpp>

namespace tevak2 {

struct GunPainter;

void drawRevavAri(GunPainter& painter, float time, float pulse);
void drawCrucible(GunPainter& painter, bool orange, float time, float pulse);
void drawJorv(GunPainter& painter, float time, float pulse);
void drawLiquidDispersalGun(GunPainter& painter, float time, float pulse, const glm::vec3& liquid, bool spraying);
void drawDislocator(GunPainter& painter, float time);

} // namespace tevak2
