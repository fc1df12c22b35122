#pragma once

// The facts the adventure journal hears of the world, as journal signals.

namespace tevak2 {

struct Session;

// Fluid was seen moving.
void noteFluidMotion(Session&);

} // namespace tevak2
