#pragma once

// How hard a block or a mob hits when it flies into something: its heft
// times a speed factor. Pure functions, callable from any thread.

#include "block/BlockId.h"

namespace tevak2 {

inline constexpr float kThrowRefSpeed = 18.0f;
inline constexpr float kThrowScaleMin = 0.2f;
inline constexpr float kThrowScaleMax = 3.0f;

// 0 for a block without shape.
float thrownBlockMass(BlockId block);
float thrownBlockDamage(BlockId block, float speed);
// Mobs have no hardness: the volume of the collision box stands for heft.
float thrownMobDamage(float bodyVolume, float speed);

} // namespace tevak2
