#pragma once

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

class Chunk;
enum class Biome : uint8_t;

// Plant rules that terrain generation applies to its own chunks.
namespace Flora {

// Grass-type ground buried under an opaque or liquid block turns to its
// soil; run once on a freshly generated chunk after its heightmap is known.
void settleGenerated(Chunk& chunk);

// The biome's flower chosen by roll mod 100 against the cumulative weights.
BlockId pickFlower(Biome biome, uint32_t roll);
// The same table chosen by a patch value in 0..1, so neighbours share a flower.
BlockId patchFlower(Biome biome, float t);
// The biome's grass, fern or dead bush chosen by roll mod 100.
BlockId pickGroundCover(Biome biome, uint32_t roll);

} // namespace Flora
} // namespace tevak2
