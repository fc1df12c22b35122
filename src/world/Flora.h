#pragma once

namespace tevak2 {

class Chunk;

// Plant rules that terrain generation applies to its own chunks.
namespace Flora {

// Grass-type ground buried under an opaque or liquid block turns to its
// soil; run once on a freshly generated chunk after its heightmap is known.
void settleGenerated(Chunk& chunk);

} // namespace Flora
} // namespace tevak2
