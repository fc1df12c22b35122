#pragma once

// The burning of bodies: which kinds fire cannot hurt, and a body's burn step.
// The burn timers live with the bodies; these functions keep no state.

#include <cstdint>

namespace tevak2 {

enum class EntityType : uint8_t;

// Whether fire and burning never hurt the kind.
bool isFireImmune(EntityType type);

// One step of a body's burn: the whole damage ticks due, one per second spent
// burning. burnTime is the burn left in seconds, burnTick the fraction of a tick
// carried between steps; a liquid puts the body out, rain under open sky cuts
// any longer burn to one more second.
int tickBurning(float& burnTime, float& burnTick, float dt, bool inLiquid, bool rainExposed);

} // namespace tevak2
