#pragma once

#include <cstdint>

namespace tevak2 {

class Chunk;

// Zones, features and landmarks of The Second (GenMode::Second).
namespace SecondContent {

// Dresses a chunk whose floating ground has just been laid.
void generateChunk(Chunk& chunk, uint32_t seed);

} // namespace SecondContent
} // namespace tevak2
