#pragma once

// The last start-up steps before the boot shell: the staged scenes of the portal
// gun, the liquid gun and the fluid, and the checks of the biome blend and the
// Zodazed gate. Main thread only.

#include <optional>

namespace tevak2 {

struct Session;
struct TheftWarning;

// Runs the steps the options ask for, in their fixed order; an exit status when
// a check failed (its error line is printed), the run then ends at once.
std::optional<int> runStartupChecks(Session& s);

// The biome blend pair's test: both of Plains, Forest or Jungle, grass tints at
// least 0.2 apart, both heights at least 67 and within 4 of each other.
bool biomeBlendPairPasses(int biomeA, int biomeB, int heightA, int heightB);

// "--theftwarn": up on both flags with a clean counter, as if raised one second
// before the start-up time.
void stageTheftWarning(TheftWarning& warning, double startUpTime);

} // namespace tevak2
