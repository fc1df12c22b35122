#pragma once

namespace tevak2 {

// The first phase of the odd-card boss, checked inline by its topic runner:
// look, body, mirrored stats, tactics, aiming and its car in a small world.
void checkZuvovozPhaseOne();

} // namespace tevak2
