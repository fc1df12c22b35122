#pragma once

namespace tevak2 {

class World;

// Stamps test chamber k into a world, cell by cell from the chamber geometry.
void buildCrucibleChamber(World& world, int k);

} // namespace tevak2
