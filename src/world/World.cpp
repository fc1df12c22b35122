/*
 * Keeps a dimension's chunks in a map behind a shared lock and serves block, light and chisel
 * access in world coordinates on top of it. Reads try a small per-thread cache first, which a
 * ReadScope binds to one world, and fall back to the map. Block edits write their cells under the
 * chunk's own lock, then raise flags, ask for remeshes and advance the mesh epoch once that lock
 * is released. Calls that replace or remove a map entry also drop the calling thread's cached
 * copy, but cannot reach other threads' caches. Relighting runs apart from this, through a queue
 * without duplicates that is drained by a budget.
 */
#include "world/World.h"

#include "block/BlockRegistry.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/Lighting.h"

#include <algorithm>
#include <mutex>

namespace tevak2 {

namespace {

// Per-thread lookup cache of one world's chunks. Only chunks that
// insertGeneratedChunk can no longer replace (state >= Generated) enter it.
// The slots are plain data so that a hit needs no thread-local init check;
// the references that keep the cached chunks alive live beside them.
struct ChunkReadCache {
    // Has to be a power of two, because slot() masks the hash with kSlots - 1.
    static constexpr int kSlots = 64;

    // Null while no scope has bound this thread; every lookup then misses.
    const World* world = nullptr;
    ChunkPos pos[kSlots] = {};
    Chunk* chunk[kSlots] = {};

    // Each position has exactly one slot, so two chunks that share it evict each other. Casting to
    // unsigned lets negative coordinates wrap in a defined way: (1, 1) gives 29 ^ 31 = 2, and (-1,
    // 0) gives -29 masked to 35.
    static int slot(ChunkPos p)
    {
        const uint32_t h = (static_cast<uint32_t>(p.x) * 29u) ^ (static_cast<uint32_t>(p.z) * 31u);
        return static_cast<int>(h & (kSlots - 1));
    }
};

// constinit stops the build if this ever needs run-time initialisation, which would bring back the
// init check on each hit.
constinit thread_local ChunkReadCache t_readCache;

// Released at thread exit; the slots are cleared with it.
struct ChunkReadRefs {
    // refs[i] owns the chunk that chunk[i] of the read cache points to; the two are set and
    // cleared as a pair.
    std::shared_ptr<Chunk> refs[ChunkReadCache::kSlots];

    ~ChunkReadRefs()
    {
        // This body runs before refs is destroyed, so no raw pointer outlives the reference that
        // backed it.
        t_readCache.world = nullptr;
        for (Chunk*& c : t_readCache.chunk)
            c = nullptr;
    }
};

thread_local ChunkReadRefs t_readRefs;

// Empties the slots but leaves the world bound; unbinding is the job of the scope that bound it.
void clearReadCache()
{
    for (int i = 0; i < ChunkReadCache::kSlots; ++i) {
        if (t_readCache.chunk[i]) {
            t_readCache.chunk[i] = nullptr;
            t_readRefs.refs[i].reset();
        }
    }
}

// Takes no lock and touches no reference count. The pointer is kept alive by its slot alone, so it
// must not be held across a call that may evict or forget that slot. The null test comes first
// because an empty slot still holds some position, which may equal the one asked for.
inline Chunk* cacheHit(const World* world, ChunkPos pos)
{
    if (t_readCache.world != world)
        return nullptr;
    const int i = ChunkReadCache::slot(pos);
    Chunk* c = t_readCache.chunk[i];
    return (c && t_readCache.pos[i] == pos) ? c : nullptr;
}

// One comparison covers both ends: -1 becomes 4294967295 as unsigned and fails, just as 256 does.
inline bool validY(int y) { return static_cast<unsigned>(y) <= 255u; }

// The shift rounds down where a division would round towards zero: x = -1 lies in chunk -1, at
// local x = -1 & 15 = 15.
inline ChunkPos chunkOf(int x, int z) { return {x >> 4, z >> 4}; }

} // namespace

// A scope nested inside another binds nothing, even for a different world. Reads of that second
// world miss the cache and go through the map, slower but with the same answer.
World::ReadScope::ReadScope(const World& world)
{
    if (t_readCache.world == nullptr) {
        t_readCache.world = &world;
        owns_ = true;
    }
}

World::ReadScope::~ReadScope()
{
    if (!owns_)
        return;
    // The slots must be emptied before another world can be bound: a hit compares the bound world
    // and the position, not which world a slot was filled from.
    clearReadCache();
    t_readCache.world = nullptr;
}

World::World() { BlockRegistry::init(); }

World::~World()
{
    // A scope that outlives its world must not serve this world's chunks to the next.
    if (t_readCache.world == this)
        clearReadCache();
}

// Hands out a counted reference, so the chunk stays alive for the caller even if it is removed
// from the map meanwhile.
std::shared_ptr<Chunk> World::getChunk(ChunkPos pos) const
{
    const bool bound = t_readCache.world == this;
    const int slot = ChunkReadCache::slot(pos);
    if (bound && t_readCache.chunk[slot] && t_readCache.pos[slot] == pos)
        return t_readRefs.refs[slot];
    std::shared_ptr<Chunk> found;
    {
        std::shared_lock lock(mapLock_);
        auto it = chunks_.find(pos);
        if (it != chunks_.end())
            found = it->second;
    }
    // A chunk below Generated may still be replaced from another thread, and forgetCached would
    // not reach this thread's slot; caching it could serve the old chunk until the scope ends.
    if (bound && found && found->state() >= Chunk::State::Generated) {
        // The chunk that held this slot loses the cache's reference here, after the map lock has
        // been released.
        t_readRefs.refs[slot] = found;
        t_readCache.pos[slot] = pos;
        t_readCache.chunk[slot] = found.get();
    }
    return found;
}

std::shared_ptr<Chunk> World::getOrCreateChunk(ChunkPos pos)
{
    {
        std::shared_lock lock(mapLock_);
        auto it = chunks_.find(pos);
        if (it != chunks_.end())
            return it->second;
    }
    std::shared_ptr<Chunk> chunk;
    {
        std::unique_lock lock(mapLock_);
        // Another thread may have added the chunk between the two locks, so the entry is tested
        // again before one is made. Without that test the later caller would overwrite the earlier
        // caller's chunk.
        std::shared_ptr<Chunk>& slot = chunks_[pos];
        if (!slot)
            slot = std::make_shared<Chunk>(pos);
        chunk = slot;
    }
    forgetCached(pos);
    return chunk;
}

void World::insertChunk(std::shared_ptr<Chunk> chunk)
{
    if (!chunk)
        return;
    // Read before the swap, after which the pointer holds the replaced chunk or null.
    const ChunkPos pos = chunk->pos();
    {
        std::unique_lock lock(mapLock_);
        std::swap(chunks_[pos], chunk);
    }
    forgetCached(pos);
    // chunk now holds the replaced one, released here outside the lock.
}

World::GroundInsert World::insertGeneratedChunk(std::shared_ptr<Chunk> chunk)
{
    if (!chunk)
        return GroundInsert::Kept;
    const ChunkPos pos = chunk->pos();
    GroundInsert result = GroundInsert::Inserted;
    {
        std::unique_lock lock(mapLock_);
        // An absent key gains an empty entry here, and the last branch fills it, so no null
        // pointer stays in the map. Test and swap share one exclusive lock: when two threads
        // finish the same column, the second finds the first one's chunk and gets Kept.
        std::shared_ptr<Chunk>& slot = chunks_[pos];
        if (slot && slot->state() >= Chunk::State::Generated)
            result = GroundInsert::Kept;
        else if (slot && streamed())
            result = GroundInsert::UnderPlaceholder;
        else
            std::swap(slot, chunk);
    }
    forgetCached(pos);
    return result;
}

bool World::landLoaded(ChunkPos pos) const
{
    // A hit needs no look at the state, since getChunk caches nothing below Generated.
    if (cacheHit(this, pos) != nullptr)
        return true;
    const std::shared_ptr<Chunk> c = getChunk(pos);
    return c && (c->state() >= Chunk::State::Generated || !streamed());
}

// In a streamed world a write into a placeholder is noted for the land it
// stands in for, even where the placeholder's air already reads as the value
// written. Under the chunk's lock.
bool World::writeAhead(Chunk& c, int lx, int y, int lz, bool block) const
{
    // Callers put this call first in their "nothing changed" test. A true result makes that test
    // fail, so the write goes ahead even when the placeholder already holds the same value; placed
    // after the comparison, the note could be skipped.
    if (!streamed() || c.state() >= Chunk::State::Generated)
        return false;
    c.noteWrittenAhead(lx, y, lz, block);
    return true;
}

void World::removeChunk(ChunkPos pos)
{
    // Takes the reference out of the map so that a last release, and the chunk's destruction,
    // happens after the lock is gone.
    std::shared_ptr<Chunk> removed;
    {
        std::unique_lock lock(mapLock_);
        auto it = chunks_.find(pos);
        if (it != chunks_.end()) {
            removed = std::move(it->second);
            chunks_.erase(it);
        }
    }
    forgetCached(pos);
}

size_t World::loadedCount() const
{
    std::shared_lock lock(mapLock_);
    return chunks_.size();
}

std::vector<ChunkPos> World::loadedKeys() const
{
    std::shared_lock lock(mapLock_);
    std::vector<ChunkPos> keys;
    keys.reserve(chunks_.size());
    for (const auto& [pos, chunk] : chunks_)
        keys.push_back(pos);
    return keys;
}

Chunk* World::cachedChunk(ChunkPos pos) const { return cacheHit(this, pos); }

void World::forgetCached(ChunkPos pos) const
{
    if (t_readCache.world != this)
        return;
    // The position is compared because the slot may by now hold another chunk with the same hash,
    // which should stay cached.
    const int slot = ChunkReadCache::slot(pos);
    if (t_readCache.chunk[slot] && t_readCache.pos[slot] == pos) {
        t_readCache.chunk[slot] = nullptr;
        t_readRefs.refs[slot].reset();
    }
}

namespace {

// The map paths of the cell reads, kept out of line so that a cache hit
// saves no registers.
[[gnu::noinline]] BlockId blockFromMap(const World& world, ChunkPos pos, int lx, int y, int lz)
{
    // The local reference keeps the chunk alive for the length of the read.
    std::shared_ptr<Chunk> c = world.getChunk(pos);
    return c ? c->getBlock(lx, y, lz) : BlockId::Air;
}

[[gnu::noinline]] uint8_t stateFromMap(const World& world, ChunkPos pos, int lx, int y, int lz)
{
    std::shared_ptr<Chunk> c = world.getChunk(pos);
    return c ? c->getBlockState(lx, y, lz) : 0;
}

} // namespace

// Air is the answer for a height outside the world and for a chunk that is not loaded, as well as
// for real air. Callers that must tell these apart ask landLoaded.
BlockId World::getBlock(int x, int y, int z) const
{
    if (!validY(y))
        return BlockId::Air;
    const ChunkPos pos = chunkOf(x, z);
    if (const Chunk* c = cacheHit(this, pos))
        return c->getBlock(x & 15, y, z & 15);
    return blockFromMap(*this, pos, x & 15, y, z & 15);
}

uint8_t World::getBlockState(int x, int y, int z) const
{
    if (!validY(y))
        return 0;
    const ChunkPos pos = chunkOf(x, z);
    if (const Chunk* c = cacheHit(this, pos))
        return c->getBlockState(x & 15, y, z & 15);
    return stateFromMap(*this, pos, x & 15, y, z & 15);
}

// Outside the stored cells the sky is a convention: 0 below the world, 15 above it, and 15 in a
// chunk that is not loaded.
uint8_t World::getSky(int x, int y, int z) const
{
    if (y < 0)
        return 0;
    if (y > 255)
        return 15;
    std::shared_ptr<Chunk> c = getChunk(chunkOf(x, z));
    return c ? c->getSky(x & 15, y, z & 15) : 15;
}

uint8_t World::getBlockLight(int x, int y, int z) const
{
    if (!validY(y))
        return 0;
    std::shared_ptr<Chunk> c = getChunk(chunkOf(x, z));
    return c ? c->getBlockLight(x & 15, y, z & 15) : 0;
}

// Takes the brighter of the two, so a column that is not loaded reads as 15 from its sky value.
uint8_t World::getLight(int x, int y, int z) const { return std::max(getSky(x, y, z), getBlockLight(x, y, z)); }

bool World::isLiquid(int x, int y, int z) const { return BlockRegistry::get(getBlock(x, y, z)).liquid; }

bool World::isSolid(int x, int y, int z) const { return BlockRegistry::get(getBlock(x, y, z)).solid; }

std::shared_ptr<const BitVolume> World::chiselAt(int x, int y, int z) const
{
    if (!validY(y))
        return nullptr;
    const ChunkPos pos = chunkOf(x, z);
    // Stays empty on a cache hit; on a miss it keeps the chunk behind the raw pointer alive until
    // the return.
    std::shared_ptr<Chunk> held;
    const Chunk* c = cacheHit(this, pos);
    if (!c) {
        held = getChunk(pos);
        c = held.get();
    }
    if (!c || c->getBlock(x & 15, y, z & 15) != BlockId::ChiseledBlock)
        return nullptr;
    return c->chisel(x & 15, y, z & 15);
}

// The guard is asked first, even for a height outside the world, so it must cope with any y. An
// unset guard refuses nothing.
bool World::editRefused(int x, int y, int z) const
{
    if (editGuard && editGuard(glm::ivec3{x, y, z}))
        return true;
    if (!validY(y))
        return true;
    return isArkGateBlock(getBlock(x, y, z));
}

// A corner cell marks two neighbours and leaves the diagonal one alone. The cell at x = 16, z = 31
// lies in chunk (1, 1) at local (0, 15), so chunks (0, 1) and (1, 2) are marked. Neighbours that
// are not loaded are skipped.
void World::markEdgeNeighbours(ChunkPos pos, int lx, int lz, bool fluid) const
{
    auto mark = [&](ChunkPos n) {
        if (std::shared_ptr<Chunk> c = getChunk(n)) {
            if (fluid)
                c->requestFluidRemesh();
            else
                c->requestRemesh();
        }
    };
    if (lx == 0)
        mark({pos.x - 1, pos.z});
    else if (lx == 15)
        mark({pos.x + 1, pos.z});
    if (lz == 0)
        mark({pos.x, pos.z - 1});
    else if (lz == 15)
        mark({pos.x, pos.z + 1});
}

// Does no refusal check of its own; setBlock and setChisel ask editRefused before they call it.
void World::storeBlock(int x, int y, int z, BlockId id)
{
    const ChunkPos pos = chunkOf(x, z);
    const int lx = x & 15;
    const int lz = z & 15;
    std::shared_ptr<Chunk> c = getOrCreateChunk(pos);
    {
        std::unique_lock lock(c->mutex());
        // The cell is reset even where the block stays: a state byte left
        // over would give the placed block another block's facing or stage.
        if (!writeAhead(*c, lx, y, lz) && c->getBlock(lx, y, lz) == id && c->getBlockState(lx, y, lz) == 0)
            return;
        // Chunk::setBlock also clears the cell's state byte.
        c->setBlock(lx, y, lz, id);
    }
    c->markEdited();
    markEdgeNeighbours(pos, lx, lz, false);
    bumpMeshEpoch();
}

void World::setBlock(int x, int y, int z, BlockId id)
{
    if (editRefused(x, y, z))
        return;
    storeBlock(x, y, z, id);
}

// Leaves the neighbours unmarked, unlike the edits that can change the block itself.
void World::setBlockState(int x, int y, int z, uint8_t state)
{
    if (editRefused(x, y, z))
        return;
    const int lx = x & 15;
    const int lz = z & 15;
    std::shared_ptr<Chunk> c = getOrCreateChunk(chunkOf(x, z));
    {
        std::unique_lock lock(c->mutex());
        if (!writeAhead(*c, lx, y, lz, false) && c->getBlockState(lx, y, lz) == state)
            return;
        c->setBlockState(lx, y, lz, state);
    }
    c->markEdited();
    bumpMeshEpoch();
}

void World::setBlockWithState(int x, int y, int z, BlockId id, uint8_t state)
{
    if (editRefused(x, y, z))
        return;
    const ChunkPos pos = chunkOf(x, z);
    const int lx = x & 15;
    const int lz = z & 15;
    std::shared_ptr<Chunk> c = getOrCreateChunk(pos);
    {
        std::unique_lock lock(c->mutex());
        if (!writeAhead(*c, lx, y, lz) && c->getBlock(lx, y, lz) == id && c->getBlockState(lx, y, lz) == state)
            return;
        // The block goes first because setting it clears the state byte; the other order would
        // lose the state.
        c->setBlock(lx, y, lz, id);
        c->setBlockState(lx, y, lz, state);
    }
    c->markEdited();
    markEdgeNeighbours(pos, lx, lz, false);
    bumpMeshEpoch();
}

// Any block other than water or lava counts as exposed. The height limits keep y - 1 and y + 1
// inside the world, and a neighbour chunk that is not loaded reads as Air, which also counts as
// exposed.
bool fluidCellExposed(const World& world, int x, int y, int z, BlockId id)
{
    if (id != BlockId::Water && id != BlockId::Lava)
        return true;
    if (y < 1 || y > 254)
        return true;
    return world.getBlock(x + 1, y, z) != id || world.getBlock(x - 1, y, z) != id ||
           world.getBlock(x, y + 1, z) != id || world.getBlock(x, y - 1, z) != id ||
           world.getBlock(x, y, z + 1) != id || world.getBlock(x, y, z - 1) != id;
}

bool World::setFluidCell(int x, int y, int z, BlockId id, uint8_t state)
{
    if (editRefused(x, y, z))
        return false;
    const ChunkPos pos = chunkOf(x, z);
    std::shared_ptr<Chunk> c = getChunk(pos);
    if (!c)
        return false;
    const int lx = x & 15;
    const int lz = z & 15;
    const BlockId old = c->getBlock(lx, y, lz);
    const bool exposedBefore = fluidCellExposed(*this, x, y, z, old);
    {
        std::unique_lock lock(c->mutex());
        if (!writeAhead(*c, lx, y, lz) && old == id && c->getBlockState(lx, y, lz) == state)
            return false;
        if (old != id)
            c->setBlock(lx, y, lz, id);
        c->setBlockState(lx, y, lz, state);
    }
    // Set ahead of the early return below, so a level change that shows in no mesh still leaves
    // the chunk flagged.
    c->setDirty(true);
    c->setAuthoritative(true);
    const bool exposedAfter = fluidCellExposed(*this, x, y, z, id);
    // Example: water enclosed by water on six sides goes from state 0 to 3. The new state is
    // stored, but no remesh is asked for and the result is false.
    if (old == id && !exposedBefore && !exposedAfter)
        return false;
    c->requestFluidRemesh();
    markEdgeNeighbours(pos, lx, lz, true);
    bumpMeshEpoch();
    return true;
}

BlockId World::setChisel(int x, int y, int z, BitVolume volume, uint8_t state)
{
    if (!validY(y))
        return BlockId::Air;
    if (editRefused(x, y, z))
        return getBlock(x, y, z);

    // The volume came in by value, so the rebuild works on this call's own copy. It precedes the
    // two questions below, which decide whether a chiseled cell is needed at all.
    volume.rebuild();
    if (volume.filled() == 0) {
        storeBlock(x, y, z, BlockId::Air);
        return BlockId::Air;
    }
    // A volume of one material becomes that plain block. The given state is dropped, because
    // storeBlock leaves the state byte at 0.
    if (BlockId sole = volume.soleMaterial(); sole != BlockId::Air) {
        storeBlock(x, y, z, sole);
        return sole;
    }

    const ChunkPos pos = chunkOf(x, z);
    const int lx = x & 15;
    const int lz = z & 15;
    // Shared as const: a reader that took the earlier volume from chiselAt keeps it unchanged
    // while this one takes its place in the cell.
    auto shared = std::make_shared<const BitVolume>(std::move(volume));
    std::shared_ptr<Chunk> c = getOrCreateChunk(pos);
    {
        std::unique_lock lock(c->mutex());
        // The result is ignored because there is no "nothing changed" test here; each call that
        // gets this far writes.
        writeAhead(*c, lx, y, lz);
        // Writing the chiseled block itself retires no volume.
        c->setBlock(lx, y, lz, BlockId::ChiseledBlock);
        c->setBlockState(lx, y, lz, state);
        c->putChisel(Chunk::cellKey(lx, y, lz), std::move(shared));
    }
    c->markEdited();
    markEdgeNeighbours(pos, lx, lz, false);
    bumpMeshEpoch();
    return BlockId::ChiseledBlock;
}

// Hands over the volume the chunk set aside for this cell. Taking it alters the chunk, hence the
// exclusive lock.
std::shared_ptr<const BitVolume> World::takeBrokenChisel(int x, int y, int z)
{
    if (!validY(y))
        return nullptr;
    std::shared_ptr<Chunk> c = getChunk(chunkOf(x, z));
    if (!c)
        return nullptr;
    std::unique_lock lock(c->mutex());
    return c->takeRemovedChisel(x & 15, y, z & 15);
}

// Groups the entries by chunk so that each chunk is locked once for its writes. Within a chunk the
// input order holds, so the last of several entries for one cell wins, and each one that altered
// the cell is listed in the result.
World::BlockBatchResult World::setBlocks(std::span<const BlockChange> changes, bool force)
{
    BlockBatchResult result;
    std::unordered_map<ChunkPos, std::vector<size_t>, ChunkPosHash> groups;
    groups.reserve(std::min<size_t>(changes.size(), 32));
    for (size_t i = 0; i < changes.size(); ++i) {
        // Entries outside the height range are dropped here, even when the batch is forced.
        if (validY(changes[i].y))
            groups[chunkOf(changes[i].x, changes[i].z)].push_back(i);
    }
    std::vector<ChunkPos> order;
    order.reserve(groups.size());
    for (const auto& [pos, entries] : groups)
        order.push_back(pos);
    // Replaces the hash map's arbitrary order with a repeatable one, z before x: chunks (1, 0),
    // (0, 1), (0, 0) are processed as (0, 0), (1, 0), (0, 1).
    std::sort(order.begin(), order.end(),
              [](const ChunkPos& a, const ChunkPos& b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });

    result.changes.reserve(changes.size());
    result.chunks.reserve(order.size());
    std::unordered_set<ChunkPos, ChunkPosHash> edgeNeighbours;
    std::vector<char> guarded;
    for (const ChunkPos& pos : order) {
        const std::vector<size_t>& entries = groups[pos];
        // The guard is asked before the chunk is locked, so a guard that reads
        // or edits the world cannot deadlock on this chunk.
        guarded.assign(entries.size(), 0);
        if (!force && editGuard) {
            for (size_t k = 0; k < entries.size(); ++k) {
                const BlockChange& e = changes[entries[k]];
                guarded[k] = editGuard(glm::ivec3{e.x, e.y, e.z}) ? 1 : 0;
            }
        }
        std::shared_ptr<Chunk> c = getOrCreateChunk(pos);
        bool changed = false;
        {
            std::unique_lock lock(c->mutex());
            for (size_t k = 0; k < entries.size(); ++k) {
                const BlockChange& e = changes[entries[k]];
                const int lx = e.x & 15;
                const int lz = e.z & 15;
                // Read afresh for each entry, so it sees what earlier entries of this batch wrote
                // to the same cell.
                const BlockId oldId = c->getBlock(lx, e.y, lz);
                const uint8_t oldState = c->getBlockState(lx, e.y, lz);
                if (!force && (guarded[k] || isArkGateBlock(oldId)))
                    continue;
                if (!writeAhead(*c, lx, e.y, lz) && oldId == e.id && oldState == e.state)
                    continue;
                c->setBlock(lx, e.y, lz, e.id);
                c->setBlockState(lx, e.y, lz, e.state);
                result.changes.push_back(e);
                changed = true;
                if (lx == 0)
                    edgeNeighbours.insert({pos.x - 1, pos.z});
                else if (lx == 15)
                    edgeNeighbours.insert({pos.x + 1, pos.z});
                if (lz == 0)
                    edgeNeighbours.insert({pos.x, pos.z - 1});
                else if (lz == 15)
                    edgeNeighbours.insert({pos.x, pos.z + 1});
            }
        }
        if (changed) {
            c->markEdited();
            result.chunks.push_back(pos);
        }
    }
    // Gathered in a set and marked at the end, so a neighbour gets one request however many border
    // cells changed, and no chunk lock is held meanwhile.
    for (const ChunkPos& n : edgeNeighbours) {
        if (std::shared_ptr<Chunk> c = getChunk(n))
            c->requestRemesh();
    }
    if (!result.changes.empty())
        bumpMeshEpoch();
    return result;
}

void World::setSky(int x, int y, int z, uint8_t level)
{
    if (!validY(y))
        return;
    // Sections are 16 high: y = 70 is row 6 of section 4. A chunk that is not loaded is skipped,
    // not created.
    if (std::shared_ptr<Chunk> c = getChunk(chunkOf(x, z)))
        c->section(y >> 4).setSky(x & 15, y & 15, z & 15, level);
}

void World::setBlockLight(int x, int y, int z, uint8_t level)
{
    if (!validY(y))
        return;
    if (std::shared_ptr<Chunk> c = getChunk(chunkOf(x, z)))
        c->section(y >> 4).setBlockLight(x & 15, y & 15, z & 15, level);
}

void World::queueRelight(ChunkPos pos)
{
    // The set mirrors the queue's contents; a column already waiting keeps its place and is not
    // added twice.
    if (relightQueued_.insert(pos).second)
        relightQueue_.push_back(pos);
}

int World::processRelights(int budget)
{
    int taken = 0;
    while (taken < budget && !relightQueue_.empty()) {
        const ChunkPos pos = relightQueue_.front();
        relightQueue_.pop_front();
        // Taken out of the set before the work starts, so a request for the same column made
        // during it queues again.
        relightQueued_.erase(pos);
        ++taken;
        // A column unloaded while it waited is skipped, yet still uses up one unit of the budget.
        if (getChunk(pos))
            Lighting::computeRegion(*this, pos, 1);
    }
    return taken;
}

} // namespace tevak2
