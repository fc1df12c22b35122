#pragma once

// The burning of bodies: which kinds fire cannot hurt, and a body's burn step.
// Declared with no effect until burning bodies land.

#include <cstdint>

namespace tevak2 {

enum class EntityType : uint8_t;

// Whether fire never hurts the kind; none is until burning bodies land.
bool isFireImmune(EntityType type);

// One step of a body's burn: the whole damage ticks due. Until burning bodies
// land nothing burns down and no tick is due.
int tickBurning(float& burnTime, float& burnTick, float dt, bool inLiquid, bool rainExposed);

} // namespace tevak2
