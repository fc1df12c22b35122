/*
 * Makes and meshes chunks in jobs, hands over the results, and puts real land in place of edited
 * placeholders before saving. A generation job loads or generates a chunk, lights it, inserts it
 * into the world and queues it for stitching. A mesh job works from a snapshot, and
 * drainMeshResults passes its mesh on if it is still current. Land that arrives under a
 * placeholder is parked in groundUnderEdits_ until the edits are laid over it. Separate mutexes
 * guard the stitch, result, removal and scheduling data.
 */
#include "world/ChunkManager.h"

#include "util/Log.h"
#include "world/Chunk.h"
#include "world/ChunkSnapshot.h"
#include "world/Lighting.h"
#include "world/RegionManager.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace tevak2 {

namespace {

// The chunk of a viewer position; a position that is not a usable number
// counts as the origin rather than overflowing the conversion.
int viewerChunk(float v)
{
    if (!std::isfinite(v))
        return 0;
    // The clamp keeps the value inside int, and the shift rounds towards minus infinity: -17.2
    // floors to -18 and gives chunk -2, where dividing by 16 would give -1.
    const double clamped = std::clamp(static_cast<double>(v), -1.0e9, 1.0e9);
    return static_cast<int>(std::floor(clamped)) >> 4;
}

} // namespace

// Distance is the larger of the two axis offsets, so each anchor keeps a square: with keep 8
// around (0,0), chunk (8,-8) is kept and (9,0) is not. With no anchors the answer is false, which
// suspend uses to turn jobs away.
bool ChunkManager::keepGenerated(ChunkPos pos) const
{
    const uint64_t count = std::min<uint64_t>(anchorCount_.load(std::memory_order_acquire), kMaxAnchors);
    for (uint64_t i = 0; i < count; ++i) {
        const int32_t ax = anchorX_[i].load(std::memory_order_acquire);
        const int32_t az = anchorZ_[i].load(std::memory_order_acquire);
        const int32_t keep = anchorKeep_[i].load(std::memory_order_acquire);
        if (std::max(std::abs(pos.x - ax), std::abs(pos.z - az)) <= keep)
            return true;
    }
    return false;
}

bool ChunkManager::groundWanted(ChunkPos pos) const
{
    std::lock_guard<std::mutex> lock(schedMutex_);
    return groundWanted_.count(pos) != 0;
}

// Fills the chunk from its save if one loads, otherwise from the generator, which also serves when
// there is no region store. Lighting is left to the callers, which must do it before the chunk
// goes into the world.
void ChunkManager::makeGround(Chunk& chunk)
{
    const ChunkPos pos = chunk.pos();
    if (regions && regions->loadChunk(pos, chunk)) {
        // An older save: keep the upgraded form by saving it again.
        if (gen_.migrateLegacyChunk(chunk)) {
            chunk.compact();
            chunk.setDirty(true);
            chunk.setAuthoritative(true);
        }
        chunk.setState(Chunk::State::Generated);
    } else {
        gen_.generateChunk(chunk);
        chunk.compact();
    }
}

void ChunkManager::runGenJob(ChunkPos pos)
{
    const auto kept = [this, pos] { return keepGenerated(pos) || groundWanted(pos); };
    if (kept()) {
        try {
            auto chunk = std::make_shared<Chunk>(pos);
            makeGround(*chunk);
            // The anchors may have moved on while the chunk was made.
            if (kept()) {
                Lighting::computeChunk(*chunk);
                // Lit by itself only; stitching makes it Stitched.
                chunk->setState(Chunk::State::Generated);
                std::shared_ptr<Chunk> ground = chunk;
                const World::GroundInsert put = world_.insertGeneratedChunk(std::move(chunk));
                std::lock_guard<std::mutex> lock(stitchMutex_);
                if (put == World::GroundInsert::UnderPlaceholder)
                    groundUnderEdits_[pos] = std::move(ground);
                stitchQueue_.push_back(pos);
            }
        } catch (const std::exception& e) {
            logError("chunk gen (%d,%d) failed: %s", pos.x, pos.z, e.what());
        } catch (...) {
            logError("chunk gen (%d,%d) failed", pos.x, pos.z);
        }
    }
    {
        // Reached whether the chunk was made, skipped or failed, because both handlers swallow the
        // exception. A count left standing in inGen_ would keep busy() true.
        std::lock_guard<std::mutex> lock(schedMutex_);
        pendingGen_.erase(pos);
    }
    inGen_.fetch_sub(1);
}

void ChunkManager::runMeshJob(ChunkPos pos, uint64_t seq)
{
    if (std::shared_ptr<Chunk> chunk = world_.getChunk(pos)) {
        try {
            const std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(world_, pos);
            MeshData mesh = ChunkMesher::mesh(*snap);
            std::lock_guard<std::mutex> lock(resultMutex_);
            results_.push_back(MeshResult{pos, std::move(mesh), seq, chunk});
        } catch (const std::exception& e) {
            logError("chunk mesh (%d,%d) failed: %s", pos.x, pos.z, e.what());
            // Looked up again because another chunk may have taken the position during meshing.
            // The mark asks for a new attempt in place of the failed one.
            if (std::shared_ptr<Chunk> loaded = world_.getChunk(pos))
                loaded->requestRemesh();
        } catch (...) {
            logError("chunk mesh (%d,%d) failed", pos.x, pos.z);
            if (std::shared_ptr<Chunk> loaded = world_.getChunk(pos))
                loaded->requestRemesh();
        }
    }
    {
        std::lock_guard<std::mutex> lock(schedMutex_);
        pendingMesh_.erase(pos);
    }
    inMesh_.fetch_sub(1);
}

// Takes results from the front until max are accepted or the scan limit is reached. The limit
// bounds the work done under the lock when many results are outdated: max 4 allows 64 to be
// scanned, max 20 allows 160. Dropped results leave the queue without counting towards max.
std::vector<MeshResult> ChunkManager::drainMeshResults(int max)
{
    std::vector<MeshResult> out;
    if (max <= 0)
        return out;
    std::lock_guard<std::mutex> lock(resultMutex_);
    const size_t scanLimit = std::min<size_t>(results_.size(), std::max<size_t>(64, 8 * static_cast<size_t>(max)));
    size_t scanned = 0;
    for (; scanned < scanLimit; ++scanned) {
        if (out.size() >= static_cast<size_t>(max))
            break;
        MeshResult& r = results_[scanned];
        const std::shared_ptr<Chunk> loaded = world_.getChunk(r.pos);
        const std::shared_ptr<Chunk> built = r.chunk.lock();
        // For an unloaded chunk both pointers can be null and compare equal, so loaded is tested
        // first. A position loaded again has a different object, which must not receive the old
        // one's mesh.
        if (!loaded || loaded != built)
            continue;
        bool stale = false;
        {
            // Taken while resultMutex_ is held; taking the two in the opposite order elsewhere
            // could deadlock.
            std::lock_guard<std::mutex> sched(schedMutex_);
            auto it = urgentRemesh_.find(r.pos);
            if (it != urgentRemesh_.end()) {
                // If the urgent remesh is recorded as 12, result 11 is dropped and the entry
                // stays, while result 12 or later is accepted and clears it.
                if (r.seq < it->second)
                    stale = true;
                else
                    urgentRemesh_.erase(it);
            }
        }
        if (!stale)
            out.push_back(std::move(r));
    }
    results_.erase(results_.begin(), results_.begin() + static_cast<std::ptrdiff_t>(scanned));
    return out;
}

size_t ChunkManager::waitingResults() const
{
    std::lock_guard<std::mutex> lock(resultMutex_);
    return results_.size();
}

std::vector<ChunkPos> ChunkManager::drainRemovals(int max)
{
    std::lock_guard<std::mutex> lock(removalMutex_);
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(max, 0, static_cast<int64_t>(removals_.size())));
    std::vector<ChunkPos> out(removals_.begin(), removals_.begin() + static_cast<std::ptrdiff_t>(n));
    removals_.erase(removals_.begin(), removals_.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

void ChunkManager::saveForUnload(const Chunk& chunk)
{
    // A chunk still below Generated is a placeholder: saved, it would replace
    // the land it stands in for with its air for good.
    if (regions && chunk.dirty() && chunk.state() >= Chunk::State::Generated)
        regions->saveChunk(chunk);
}

std::shared_ptr<Chunk> ChunkManager::takeGroundUnderEdits(ChunkPos pos)
{
    std::lock_guard<std::mutex> lock(stitchMutex_);
    const auto it = groundUnderEdits_.find(pos);
    if (it == groundUnderEdits_.end())
        return nullptr;
    std::shared_ptr<Chunk> ground = std::move(it->second);
    groundUnderEdits_.erase(it);
    return ground;
}

// Puts ground, with the placeholder's edits on it, into the world and returns it. The edits go in
// before compaction and lighting so that the light matches the edited blocks, and the insert comes
// last, when ground is complete. The placeholder is read under its shared lock.
std::shared_ptr<Chunk> ChunkManager::layOverGround(const std::shared_ptr<Chunk>& placeholder,
                                                   std::shared_ptr<Chunk> ground)
{
    const ChunkPos pos = placeholder->pos();
    {
        std::shared_lock lock(placeholder->mutex());
        placeholder->layWrittenAheadOver(*ground);
    }
    ground->compact();
    Lighting::computeChunk(*ground);
    ground->setState(Chunk::State::Generated);
    // This makes the chunk dirty. saveForUnload skips chunks that are not, so the edits would
    // otherwise go unsaved.
    if (placeholder->writtenAhead())
        ground->markEdited();
    world_.insertChunk(ground);
    {
        std::lock_guard<std::mutex> lock(schedMutex_);
        groundWanted_.erase(pos);
    }
    settled_ = false;
    return ground;
}

// Uses parked land if a job has left some, and otherwise makes it on the calling thread. If that
// throws a std::exception, the placeholder itself comes back, so a caller must expect a chunk
// still below Generated.
std::shared_ptr<Chunk> ChunkManager::groundNow(const std::shared_ptr<Chunk>& placeholder)
{
    const ChunkPos pos = placeholder->pos();
    std::shared_ptr<Chunk> ground = takeGroundUnderEdits(pos);
    if (!ground) {
        try {
            ground = std::make_shared<Chunk>(pos);
            makeGround(*ground);
        } catch (const std::exception& e) {
            logError("world: the land under the edits at chunk (%d,%d) could not be made: %s", pos.x, pos.z, e.what());
            return placeholder;
        }
    }
    std::shared_ptr<Chunk> laid = layOverGround(placeholder, std::move(ground));
    std::lock_guard<std::mutex> lock(stitchMutex_);
    stitchQueue_.push_back(pos);
    return laid;
}

std::shared_ptr<Chunk> ChunkManager::groundForSaving(std::shared_ptr<Chunk> chunk)
{
    if (chunk && chunk->state() < Chunk::State::Generated && chunk->writtenAhead())
        return groundNow(chunk);
    return chunk;
}

void ChunkManager::suspend()
{
    // Cleared first, so that jobs checking the anchors from here on find none in range.
    anchorCount_.store(0, std::memory_order_release);
    const std::vector<ChunkPos> loaded = world_.loadedKeys();
    for (const ChunkPos& pos : loaded) {
        // groundForSaving can insert a new chunk at this position and queue it for stitching. That
        // is why the removal follows the save and stitchQueue_ is cleared after the loop.
        if (const std::shared_ptr<Chunk> chunk = groundForSaving(world_.getChunk(pos)))
            saveForUnload(*chunk);
        world_.removeChunk(pos);
    }
    readyChunks_.clear();
    {
        std::lock_guard<std::mutex> lock(removalMutex_);
        removals_.insert(removals_.end(), loaded.begin(), loaded.end());
    }
    {
        std::lock_guard<std::mutex> lock(stitchMutex_);
        stitchQueue_.clear();
        groundUnderEdits_.clear();
    }
    {
        std::lock_guard<std::mutex> lock(resultMutex_);
        results_.clear();
    }
    {
        std::lock_guard<std::mutex> lock(schedMutex_);
        urgentRemesh_.clear();
        groundWanted_.clear();
    }
    anchorsChanged_ = true;
    settled_ = false;
}

// The counters and queues are read one after another, so the answer is no single consistent view.
// Waiting removals do not count as work.
bool ChunkManager::busy() const
{
    if (inGen_.load() != 0 || inMesh_.load() != 0 || pool_.queued() != 0)
        return true;
    {
        std::lock_guard<std::mutex> lock(stitchMutex_);
        if (!stitchQueue_.empty())
            return true;
    }
    std::lock_guard<std::mutex> lock(resultMutex_);
    return !results_.empty();
}

std::string ChunkManager::meshDiag(ChunkPos pos, const glm::vec3& viewer, int radius) const
{
    const ChunkPos view{viewerChunk(viewer.x), viewerChunk(viewer.z)};
    const int64_t far = std::max(std::abs(int64_t{pos.x} - view.x), std::abs(int64_t{pos.z} - view.z));
    const int d = static_cast<int>(std::min<int64_t>(far, INT32_MAX));
    int minState = INT32_MAX;
    ChunkPos minAt = pos;
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const ChunkPos p{pos.x + dx, pos.z + dz};
            const std::shared_ptr<Chunk> c = world_.getChunk(p);
            // A missing neighbour counts as -1, below Empty at 0, so it wins as the minimum; on a
            // tie the first one found stays.
            const int s = c ? static_cast<int>(c->state()) : -1;
            if (s < minState) {
                minState = s;
                minAt = p;
            }
        }
    }
    int pendMesh = 0;
    int pendGen = 0;
    {
        std::lock_guard<std::mutex> lock(schedMutex_);
        pendMesh = pendingMesh_.count(pos) != 0 ? 1 : 0;
        pendGen = pendingGen_.count(pos) != 0 ? 1 : 0;
    }
    const size_t poolQ = pool_.queued();
    size_t waiting = 0;
    int resultQ = 0;
    {
        std::lock_guard<std::mutex> lock(resultMutex_);
        waiting = results_.size();
        resultQ = std::any_of(results_.begin(), results_.end(), [&](const MeshResult& r) { return r.pos == pos; }) ? 1 : 0;
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "meshDiag (%d,%d) d=%d rd=%d cand=%d minNbrState=%d@(%d,%d) pendMesh=%d pendGen=%d inMesh=%d/%d "
                  "inGen=%d/%d poolQ=%zu results=%zu resultQ=%d",
                  pos.x, pos.z, d, radius, radius >= d ? 1 : 0, minState, minAt.x, minAt.z, pendMesh, pendGen,
                  inMesh_.load(), meshCap_, inGen_.load(), genCap_, poolQ, waiting, resultQ);
    return line;
}

} // namespace tevak2
