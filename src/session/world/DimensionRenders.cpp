/*
 * Makes a dimension's chunk render map once and casts the dimension's renders pointer back to that
 * type for its readers.
 */
#include "session/world/DimensionRenders.h"

#include "dimension/Dimension.h"

namespace tevak2 {

ChunkRenderMap& ensureChunkRenders(Dimension& dimension)
{
    if (!dimension.renders)
        dimension.renders = std::make_shared<ChunkRenderMap>();
    return *static_cast<ChunkRenderMap*>(dimension.renders.get());
}

ChunkRenderMap* chunkRendersOf(const Dimension& dimension)
{
    return static_cast<ChunkRenderMap*>(dimension.renders.get());
}

} // namespace tevak2
