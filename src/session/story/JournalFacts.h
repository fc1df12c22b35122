#pragma once

// The facts the adventure journal hears of the world. Declared with no effect
// until the journal lands.

namespace tevak2 {

struct Session;

// Fluid was seen moving.
void noteFluidMotion(Session&);

} // namespace tevak2
