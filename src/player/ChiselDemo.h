#pragma once

// The carved-block showroom of "--chiseldemo": three stamped cells (a sphere
// with a cut-away core, a staircase and a checkerboard) on a cleared pad
// beside the spawn column, and a grooved grass block to try the chisel on.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;

// Writes the 4096 palette indices of a cell, index x + 16 z + 256 y; the
// palette is air, stone, block_of_gold, planks, obsidian.
using ChiselFiller = std::function<void(std::vector<uint8_t>& indices)>;

// The filled volume goes to World::setChisel: all air clears the cell, one
// material makes a plain block, anything else a carved cell.
void stampChiselCell(World& world, const glm::ivec3& cell, const ChiselFiller& filler);
// One cell of a 1.45-radius sphere about centre (world units), opened towards -x and -z.
void chiselDemoSphere(World& world, const glm::ivec3& cell, const glm::vec3& centre);
void chiselDemoStairs(World& world, const glm::ivec3& cell);
void chiselDemoCheckerboard(World& world, const glm::ivec3& cell);
// The showroom's blocks round the spawn column (cx, cz) of ground height by:
// the pad, the sphere, the stairs, the checkerboard and the grooved block.
// Relighting, the chisel in hand and the landing are the start-up's.
void stampChiselShowroom(World& world, int cx, int by, int cz);

} // namespace tevak2
