#pragma once

// The facts the adventure journal hears of the world, as journal signals.

namespace tevak2 {

struct LevelData;

// Fluid was seen moving.
void noteFluidMotion(LevelData& level);

} // namespace tevak2
