#pragma once

#include <cstdint>

namespace tevak2 {

class Chunk;

// The endless school: one fixed floor plan, an 85 x 45 hall with a corridor
// along x, eight themed rooms, an entrance tower to the west and a lit path.
// Only the low three bits of the seed move anything: they rotate the themes.
namespace school {

constexpr int kHalfLength = 42; // footprint |dx| <= 42
constexpr int kHalfWidth = 22;  // footprint |dz| <= 22
constexpr int kCeilingY = 71;

// Fills one column of a fresh chunk (chunk-local lx, lz) from bedrock up to the
// tower top, dx and dz being the column's offset from the school centre and
// floorY the column's ground height. The world's ceiling is the caller's.
void buildColumn(Chunk& chunk, int lx, int lz, int dx, int dz, int floorY, uint32_t seed);

} // namespace school
} // namespace tevak2
