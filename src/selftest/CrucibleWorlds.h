#pragma once

// Test-chamber fixtures of the self-checks: a chamber stamped into a world.

namespace tevak2 {

class World;

// Writes every non-air cell of chamber k's box (blocks and states) into the world.
void buildCrucibleChamber(World& world, int k);

} // namespace tevak2
