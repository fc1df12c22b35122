#include "world/ChunkManager.h"

#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/RegionManager.h"
#include "world/World.h"
#include "world/structures/SurfaceSites.h"

#include "util/Log.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace tevak2 {

namespace {

constexpr float kMaxAnchorCoord = 3.0e7f;
constexpr int kKeepMargin = 2;          // chunks stay loaded up to radius + 2
constexpr int kMaxStitchPerUpdate = 256;
constexpr double kStitchSeconds = 0.0025;
constexpr int kRescanEvery = 8;
constexpr double kFluidIntervalNear = 0.05;
constexpr double kFluidIntervalFar = 0.15;
constexpr int kWarmSiteReach = 384; // blocks around an anchor whose site tiles are kept warm

int chebyshev(ChunkPos a, ChunkPos b) { return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z)); }

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct CandidateRange {
    int dist = 0;
    bool meshRange = false;
};

} // namespace

// One merged anchor: every anchor standing in the same chunk.
struct ChunkManager::MergedAnchor {
    ChunkPos chunk;
    int radius = 0;
    int meshRadius = -1; // -1: no anchor of this chunk wants meshes
};

struct ChunkManager::Cand {
    ChunkPos pos;
    int dist = 0;
    bool urgent = false;
};

// What a rescan found missing and what it found to mesh, most pressing first.
struct ChunkManager::ScanLists {
    std::vector<Cand> gen;
    std::vector<Cand> mesh;
};

std::vector<ChunkManager::MergedAnchor> ChunkManager::mergeAnchors(const std::vector<StreamAnchor>& anchors)
{
    std::vector<MergedAnchor> merged;
    for (const StreamAnchor& a : anchors) {
        const float x = a.position.x;
        const float z = a.position.z;
        if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > kMaxAnchorCoord || std::abs(z) > kMaxAnchorCoord)
            continue;
        const int radius = std::clamp<int>(a.radius, 0, kMaxRadius);
        const ChunkPos chunk{static_cast<int32_t>(std::floor(x)) >> 4, static_cast<int32_t>(std::floor(z)) >> 4};
        auto it = std::find_if(merged.begin(), merged.end(), [&](const MergedAnchor& m) { return m.chunk == chunk; });
        if (it != merged.end()) {
            it->radius = std::max(it->radius, radius);
            if (a.wantMeshes)
                it->meshRadius = std::max(it->meshRadius, radius);
            continue;
        }
        if (static_cast<int>(merged.size()) >= kMaxAnchors)
            continue;
        merged.push_back({chunk, radius, a.wantMeshes ? radius : -1});
    }
    return merged;
}

ChunkManager::ChunkManager(World& world, uint32_t seed, GenMode mode, uint32_t threads,
                           const SuperflatConfig& superflat)
    : world_(world), gen_(seed, mode, superflat), pool_(threads)
{
    world_.markStreamed();
    const int workers = static_cast<int>(pool_.workerCount());
    genCap_ = std::max(3 * workers, 4);
    meshCap_ = std::max(2 * workers, 4);
}

// The pool, the last member, is destroyed first: no job outlives the rest.
ChunkManager::~ChunkManager() = default;

void ChunkManager::update(const glm::vec3& position, int radius, int budget)
{
    update(std::vector<glm::vec3>{position}, radius, budget, true);
}

void ChunkManager::update(const std::vector<glm::vec3>& positions, int radius, int budget, bool wantMeshes)
{
    std::vector<StreamAnchor> anchors;
    anchors.reserve(positions.size());
    for (const glm::vec3& p : positions)
        anchors.push_back({p, radius, wantMeshes});
    updateAnchors(anchors, budget);
}

void ChunkManager::updateAnchors(const std::vector<StreamAnchor>& anchors, int budget)
{
    const std::vector<MergedAnchor> merged = mergeAnchors(anchors);
    if (merged.empty())
        return;
    std::vector<ChunkPos> chunks;
    std::vector<int32_t> radii;
    publishAnchors(merged, chunks, radii);
    warmAroundAnchors(merged);
    stitchBatch(takeStitchBatch(merged, budget), budget);
    if (!needsRescan(std::move(chunks), std::move(radii)))
        return;
    const ScanLists lists = collectCandidates(merged);
    scheduleMeshes(lists);
    scheduleGens(lists);
    unloadLeftBehind(merged);
}

// For the generation jobs' keep test; chunks and radii describe the anchors
// for the rescan test.
void ChunkManager::publishAnchors(const std::vector<MergedAnchor>& merged, std::vector<ChunkPos>& chunks,
                                  std::vector<int32_t>& radii)
{
    chunks.reserve(merged.size());
    radii.reserve(merged.size() * 2);
    for (size_t i = 0; i < merged.size(); ++i) {
        anchorX_[i].store(merged[i].chunk.x, std::memory_order_release);
        anchorZ_[i].store(merged[i].chunk.z, std::memory_order_release);
        anchorKeep_[i].store(merged[i].radius + 3, std::memory_order_release);
        chunks.push_back(merged[i].chunk);
        radii.push_back(merged[i].radius);
        radii.push_back(merged[i].meshRadius);
    }
    anchorCount_.store(merged.size(), std::memory_order_release);
}

// The river basins and surface-site tiles around the anchors, built on the
// warm thread whenever an anchor moves into another 512-block square, so
// that the queries of play (compasses, commands, mobs) near them never build one.
void ChunkManager::warmAroundAnchors(const std::vector<MergedAnchor>& merged)
{
    if (clientWorld || !gen_.hasRiverGraph())
        return;
    std::vector<ChunkPos> steps;
    steps.reserve(merged.size());
    for (const MergedAnchor& a : merged)
        steps.push_back({a.chunk.x >> 5, a.chunk.z >> 5});
    if (steps == lastWarmSteps_ || warming_.load(std::memory_order_acquire))
        return;
    lastWarmSteps_ = steps;
    std::vector<std::pair<int, int>> columns;
    columns.reserve(merged.size());
    for (const MergedAnchor& a : merged)
        columns.emplace_back(a.chunk.x * 16 + 8, a.chunk.z * 16 + 8);
    if (!warmPool_) {
        try {
            warmPool_ = std::make_unique<ThreadPool>(1);
        } catch (const std::exception& e) {
            logWarn("world: no thread to warm the terrain around the players: %s", e.what());
            return;
        }
    }
    warming_.store(true, std::memory_order_release);
    warmPool_->enqueue([this, columns = std::move(columns)] {
        try {
            gen_.holdRiversAround(columns);
            Structures::warmSurfaceSiteTiles(gen_, columns, kWarmSiteReach);
        } catch (const std::exception& e) {
            logWarn("world: warming the terrain around the players failed: %s", e.what());
        }
        warming_.store(false, std::memory_order_release);
    });
}

// At least `budget` chunks off the stitch queue; a long queue gives up at
// least a 64th of itself per update, closest first.
std::vector<ChunkPos> ChunkManager::takeStitchBatch(const std::vector<MergedAnchor>& merged, int budget)
{
    const auto nearestAnchorDistance = [&merged](ChunkPos p) {
        int best = INT_MAX;
        for (const MergedAnchor& m : merged)
            best = std::min(best, chebyshev(p, m.chunk));
        return best;
    };
    std::vector<ChunkPos> taken;
    std::lock_guard<std::mutex> lock(stitchMutex_);
    const int n = static_cast<int>(stitchQueue_.size());
    const int h = std::max(std::min(std::max(budget, n / 64), kMaxStitchPerUpdate), 1);
    const int k = std::min(n, h);
    if (n > h) {
        std::vector<int> dist(n);
        for (int i = 0; i < n; ++i)
            dist[i] = nearestAnchorDistance(stitchQueue_[i]);
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::partial_sort(order.begin(), order.begin() + k, order.end(), [&](int a, int b) { return dist[a] < dist[b]; });
        std::vector<char> take(n, 0);
        taken.reserve(k);
        for (int i = 0; i < k; ++i) {
            take[order[i]] = 1;
            taken.push_back(stitchQueue_[order[i]]);
        }
        // The rest keep their queue order.
        std::deque<ChunkPos> rest;
        for (int i = 0; i < n; ++i) {
            if (!take[i])
                rest.push_back(stitchQueue_[i]);
        }
        stitchQueue_.swap(rest);
    } else {
        taken.assign(stitchQueue_.begin(), stitchQueue_.end());
        stitchQueue_.clear();
    }
    return taken;
}

// Stitches the batch: at least `budget` chunks, then while the time allows;
// what is left goes back to the front of the queue.
void ChunkManager::stitchBatch(const std::vector<ChunkPos>& taken, int budget)
{
    const auto stitchStart = std::chrono::steady_clock::now();
    size_t done = 0;
    while (done < taken.size()) {
        const ChunkPos p = taken[done];
        // The land a job made under a placeholder takes its place with the
        // placeholder's edits laid over it. A stale entry (its chunk unloaded
        // before it was stitched) may meet a placeholder that an edit made
        // since: stitching would spread its default light and mark it
        // Stitched, so it would never be generated.
        std::shared_ptr<Chunk> chunk = world_.getChunk(p);
        std::shared_ptr<Chunk> ground = takeGroundUnderEdits(p);
        if (ground && chunk && chunk->state() < Chunk::State::Generated)
            chunk = layOverGround(chunk, std::move(ground));
        if (chunk && chunk->state() >= Chunk::State::Generated) {
            Lighting::stitchBorders(world_, p, 1);
            chunk->setState(Chunk::State::Stitched);
            // A position can be queued twice (a stale entry of an unloaded
            // chunk); the hook hears of each chunk once.
            std::weak_ptr<Chunk>& told = readyChunks_[p];
            if (told.lock() != chunk) {
                told = chunk;
                if (onChunkReady)
                    onChunkReady(*chunk);
            }
        }
        ++done;
        if (static_cast<int>(done) >= budget &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stitchStart).count() > kStitchSeconds)
            break;
    }
    if (done < taken.size()) {
        std::lock_guard<std::mutex> lock(stitchMutex_);
        stitchQueue_.insert(stitchQueue_.begin(), taken.begin() + static_cast<std::ptrdiff_t>(done), taken.end());
    }
}

// Rescan only when something may have changed, and now and then regardless.
bool ChunkManager::needsRescan(std::vector<ChunkPos> chunks, std::vector<int32_t> radii)
{
    const bool changed = anchorsChanged_ || chunks != lastAnchorChunks_ || radii != lastAnchorRadii_;
    lastAnchorChunks_ = std::move(chunks);
    lastAnchorRadii_ = std::move(radii);
    anchorsChanged_ = false;
    const uint64_t epoch = world_.meshEpoch();
    const bool edited = epoch != lastMeshEpoch_;
    lastMeshEpoch_ = epoch;
    const bool rescan = changed || !settled_ || edited || --rescanCountdown_ <= 0;
    if (rescan)
        rescanCountdown_ = kRescanEvery;
    return rescan;
}

// Every chunk within one ring beyond an anchor's radius (so that every chunk
// to mesh has its neighbours): those to generate and those to mesh, urgent
// ones first, then by distance. Also decides whether streaming has settled.
ChunkManager::ScanLists ChunkManager::collectCandidates(const std::vector<MergedAnchor>& merged)
{
    std::unordered_set<ChunkPos, ChunkPosHash> urgentKeys;
    {
        std::lock_guard<std::mutex> lock(schedMutex_);
        for (const auto& [pos, seq] : urgentRemesh_)
            urgentKeys.insert(pos);
    }

    std::unordered_map<ChunkPos, CandidateRange, ChunkPosHash> candidates;
    for (const MergedAnchor& m : merged) {
        const int reach = m.radius + 1;
        for (int dz = -reach; dz <= reach; ++dz) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int d = std::max(std::abs(dx), std::abs(dz));
                const ChunkPos p{m.chunk.x + dx, m.chunk.z + dz};
                auto [it, inserted] = candidates.try_emplace(p, CandidateRange{d, d <= m.meshRadius});
                if (!inserted) {
                    it->second.dist = std::min(it->second.dist, d);
                    it->second.meshRange = it->second.meshRange || d <= m.meshRadius;
                }
            }
        }
    }

    ScanLists lists;
    for (const auto& [pos, range] : candidates) {
        const std::shared_ptr<Chunk> chunk = world_.getChunk(pos);
        if (!chunk || chunk->state() < Chunk::State::Generated) {
            lists.gen.push_back({pos, range.dist, false});
            continue;
        }
        if (range.meshRange && chunk->state() >= Chunk::State::Stitched && chunk->meshDirty())
            lists.mesh.push_back({pos, range.dist, urgentKeys.count(pos) != 0});
    }
    const auto byPriority = [](const Cand& a, const Cand& b) {
        if (a.urgent != b.urgent)
            return a.urgent;
        return a.dist < b.dist;
    };
    std::sort(lists.gen.begin(), lists.gen.end(), byPriority);
    std::sort(lists.mesh.begin(), lists.mesh.end(), byPriority);

    bool stitchEmpty = false;
    {
        std::lock_guard<std::mutex> lock(stitchMutex_);
        stitchEmpty = stitchQueue_.empty();
    }
    settled_ = lists.gen.empty() && lists.mesh.empty() && stitchEmpty && inGen_.load() == 0 && inMesh_.load() == 0;
    return lists;
}

// Up to the mesh cap (one more for an urgent chunk); fluid-only remeshes wait
// their interval.
void ChunkManager::scheduleMeshes(const ScanLists& lists)
{
    const double now = steadySeconds();
    for (const Cand& c : lists.mesh) {
        if (inMesh_.load() >= meshCap_ + (c.urgent ? 1 : 0))
            break;
        if (!neighborsGenerated(c.pos))
            continue;
        const std::shared_ptr<Chunk> chunk = world_.getChunk(c.pos);
        if (!chunk)
            continue;
        const bool fluidOnly = chunk->fluidMeshOnly();
        if (!c.urgent && fluidOnly) {
            const double interval = c.dist <= 2 ? kFluidIntervalNear : kFluidIntervalFar;
            if (!chunk->fluidMeshDue(now, interval))
                continue;
        }
        chunk->setMeshDirty(false);
        chunk->setFluidMeshOnly(false);
        if (scheduleMesh(c.pos, c.urgent)) {
            if (fluidOnly)
                chunk->setLastMeshTime(now);
            continue;
        }
        // A mesh of the chunk is already pending: keep the request for later.
        if (fluidOnly)
            chunk->requestFluidRemesh();
        else
            chunk->requestRemesh();
    }
}

void ChunkManager::scheduleGens(const ScanLists& lists)
{
    for (const Cand& c : lists.gen) {
        if (inGen_.load() >= genCap_)
            break;
        scheduleGen(c.pos);
    }
}

// Unloads what every anchor has left behind, saving it first.
void ChunkManager::unloadLeftBehind(const std::vector<MergedAnchor>& merged)
{
    for (const ChunkPos& pos : world_.loadedKeys()) {
        bool keep = false;
        for (const MergedAnchor& m : merged) {
            if (chebyshev(pos, m.chunk) <= m.radius + kKeepMargin) {
                keep = true;
                break;
            }
        }
        if (keep)
            continue;
        const std::shared_ptr<Chunk> chunk = world_.getChunk(pos);
        // Edits made ahead of the generator stay until their land is made
        // under them; then the chunk is saved and unloaded as any other. The
        // land near the anchors goes first: these wait for room in the queue.
        if (chunk && chunk->state() < Chunk::State::Generated && chunk->writtenAhead()) {
            {
                std::lock_guard<std::mutex> lock(schedMutex_);
                groundWanted_.insert(pos);
            }
            if (inGen_.load() < genCap_)
                scheduleGen(pos);
            else
                settled_ = false; // look again next update
            continue;
        }
        if (chunk)
            saveForUnload(*chunk);
        removeChunk(pos);
    }
}

void ChunkManager::removeChunk(ChunkPos pos)
{
    world_.removeChunk(pos);
    readyChunks_.erase(pos);
    {
        std::lock_guard<std::mutex> lock(removalMutex_);
        removals_.push_back(pos);
    }
    std::lock_guard<std::mutex> lock(schedMutex_);
    urgentRemesh_.erase(pos);
    groundWanted_.erase(pos);
}

bool ChunkManager::saveDirty()
{
    if (!regions)
        return true;
    bool stored = true;
    for (const ChunkPos& pos : world_.loadedKeys()) {
        const std::shared_ptr<Chunk> chunk = groundForSaving(world_.getChunk(pos));
        if (!chunk)
            continue;
        if (chunk->state() < Chunk::State::Generated) {
            stored = stored && !chunk->writtenAhead();
            continue;
        }
        if (!chunk->dirty())
            continue;
        regions->saveChunk(*chunk);
        chunk->setDirty(false);
    }
    regions->flush();
    return stored;
}

void ChunkManager::scheduleGen(ChunkPos pos)
{
    {
        std::lock_guard<std::mutex> lock(schedMutex_);
        if (!pendingGen_.insert(pos).second)
            return;
    }
    // A job may have inserted the chunk and released the position after the
    // rescan found it missing; it inserts before it releases, so checking the
    // world after claiming the position catches that, and nothing is made twice.
    if (const std::shared_ptr<Chunk> chunk = world_.getChunk(pos); chunk && chunk->state() >= Chunk::State::Generated) {
        std::lock_guard<std::mutex> lock(schedMutex_);
        pendingGen_.erase(pos);
        return;
    }
    inGen_.fetch_add(1);
    pool_.enqueue([this, pos] { runGenJob(pos); });
}

bool ChunkManager::scheduleMesh(ChunkPos pos, bool urgent)
{
    uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(schedMutex_);
        if (!pendingMesh_.insert(pos).second)
            return false;
        seq = ++meshSeq_;
    }
    inMesh_.fetch_add(1);
    if (urgent)
        pool_.enqueueFront([this, pos, seq] { runMeshJob(pos, seq); });
    else
        pool_.enqueue([this, pos, seq] { runMeshJob(pos, seq); });
    return true;
}

bool ChunkManager::neighborsGenerated(ChunkPos pos) const
{
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const std::shared_ptr<Chunk> c = world_.getChunk({pos.x + dx, pos.z + dz});
            if (!c || c->state() < Chunk::State::Stitched)
                return false;
        }
    }
    return true;
}

void ChunkManager::markRemesh(ChunkPos pos)
{
    if (const std::shared_ptr<Chunk> chunk = world_.getChunk(pos))
        chunk->requestRemesh();
    settled_ = false;
}

void ChunkManager::markUrgentRemesh(ChunkPos pos)
{
    markRemesh(pos);
    std::lock_guard<std::mutex> lock(schedMutex_);
    urgentRemesh_[pos] = meshSeq_ + 1;
}

} // namespace tevak2
