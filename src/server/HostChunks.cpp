#include "server/HostChunks.h"

#include "world/Chunk.h"
#include "dimension/Dimension.h"
#include "world/RegionManager.h"

#include <memory>

namespace tevak2 {

ChunkReply serveChunk(Dimension& d, DimId dim, ChunkPos pos, ChunkServeCache& cache,
                      const std::vector<uint8_t>** bytes)
{
    auto& pristine = cache.pristine[&d];
    auto& stored = cache.bytes[&d];
    if (pristine.count(pos) != 0)
        return ChunkReply::Pristine;
    const auto cached = stored.find(pos);
    if (cached != stored.end()) {
        *bytes = &cached->second;
        return ChunkReply::Bytes;
    }
    const bool ownTerrain = dim == DimId::Dungeon || dim == DimId::JorvPocket;
    if (const std::shared_ptr<Chunk> c = d.world.getChunk(pos); c && c->state() >= Chunk::State::Generated) {
        if (!c->hasAuthoritativeData() && !c->dirty() && !ownTerrain) {
            pristine.insert(pos);
            return ChunkReply::Pristine;
        }
        *bytes = &(stored[pos] = RegionManager::serializeChunk(*c));
        return ChunkReply::Bytes;
    }
    Chunk blank(pos);
    if (d.regions && d.regions->loadChunk(pos, blank)) {
        *bytes = &(stored[pos] = RegionManager::serializeChunk(blank));
        return ChunkReply::Bytes;
    }
    if (ownTerrain)
        return ChunkReply::None;
    pristine.insert(pos);
    return ChunkReply::Pristine;
}

} // namespace tevak2
