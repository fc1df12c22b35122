#pragma once

// The chunk render records a dimension carries for the game's render loop.

#include "render/ChunkArena.h"

namespace tevak2 {

class Dimension;

// Made on first use; kept by the dimension and released with it.
ChunkRenderMap& ensureChunkRenders(Dimension& dimension);
// Null until ensureChunkRenders made them.
ChunkRenderMap* chunkRendersOf(const Dimension& dimension);

} // namespace tevak2
