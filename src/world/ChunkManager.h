#pragma once

#include "util/ThreadPool.h"
#include "world/ChunkMesher.h"
#include "world/ChunkPos.h"
#include "world/gen/WorldGen.h"

#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Chunk;
class RegionManager;
class World;

// One finished mesh. Belongs to the manager until drainMeshResults hands it
// out, which it does only while `chunk` is still the loaded chunk at `pos`.
struct MeshResult {
    ChunkPos pos;
    MeshData mesh;
    uint64_t seq = 0;          // the sequence number given when the job was scheduled
    std::weak_ptr<Chunk> chunk; // the chunk object the mesh was built from
};

// Keeps the loaded chunks of one dimension's World matched to the anchors (the
// players): generates chunks on its own workers, stitches their light into
// their neighbours, schedules meshes and unloads chunks left behind.
//
// Threads: everything but the jobs runs on the main thread, which also owns
// the world's light. Generation jobs build their chunk privately, light it
// alone and insert it; mesh jobs read the world only through snapshots.
class ChunkManager {
public:
    static constexpr int kMaxAnchors = 32;
    static constexpr int kMaxRadius = 28;

    struct StreamAnchor {
        glm::vec3 position{0.0f}; // blocks; only x and z are used
        int32_t radius = 0;       // chunks; clamped to 0..28
        bool wantMeshes = true;   // false: generated, kept and stitched, never meshed
    };

    ChunkManager(World& world, uint32_t seed, GenMode mode, uint32_t threads, const SuperflatConfig& superflat);
    // Stops the pool first: queued jobs are dropped, running ones joined.
    ~ChunkManager();
    ChunkManager(const ChunkManager&) = delete;
    ChunkManager& operator=(const ChunkManager&) = delete;

    // Main thread: one streaming step per frame.
    void update(const glm::vec3& position, int radius, int budget);
    void update(const std::vector<glm::vec3>& positions, int radius, int budget, bool wantMeshes);
    // budget: the least number of chunks stitched per call.
    void updateAnchors(const std::vector<StreamAnchor>& anchors, int budget);

    void scheduleGen(ChunkPos pos);
    bool scheduleMesh(ChunkPos pos, bool urgent);
    // The 3 x 3 chunks around pos are all loaded and Stitched.
    bool neighborsGenerated(ChunkPos pos) const;
    void markRemesh(ChunkPos pos);
    // As markRemesh; meshes of the chunk scheduled before the call are dropped.
    void markUrgentRemesh(ChunkPos pos);

    // Main thread, once per frame: at most max results and positions, oldest first.
    std::vector<MeshResult> drainMeshResults(int max);
    std::vector<ChunkPos> drainRemovals(int max);
    // Main thread: takes a chunk out of the world, unsaved (the streaming's
    // unload, or a closed dungeon run); its mesh goes with the next drainRemovals.
    void removeChunk(ChunkPos pos);
    // Finished meshes not yet drained (some may be undeliverable by now).
    size_t waitingResults() const;
    // Unloads everything (dirty chunks into the region cache, not flushed) and
    // withdraws the anchors, so pending generation drops its chunks.
    void suspend();
    // Saves every dirty loaded chunk and hands the region files to the writer;
    // false when edits made ahead of the generator could not be given their
    // land, so they are not stored (they stay in memory for the next save).
    bool saveDirty();
    bool busy() const;
    // The dimension's terrain generator; safe to query from any thread.
    const WorldGen& gen() const { return gen_; }
    // The owner's handle for its settings (the story-town switch, a pocket's genome).
    WorldGen& gen() { return gen_; }
    std::string meshDiag(ChunkPos pos, const glm::vec3& viewer, int radius) const;

    // Set by the owner after construction, before the first update.
    std::function<void(Chunk&)> onChunkReady; // main thread, once per chunk, right after it is stitched
    // Read by generation jobs: must outlive the manager. Null: nothing is
    // loaded from or saved to disk.
    RegionManager* regions = nullptr;
    // Main thread: set on every world this game makes while joined to a host,
    // whose chunks the host serves.
    bool clientWorld = false;
    // Main thread: set on a hosting game's world whose chunks it serves to its
    // remote players beside its own (the pockets kept behind openings).
    bool servesRemote = false;

private:
    friend struct ChunkManagerTestAccess;

    // The steps of one streaming update (updateAnchors), in order.
    struct MergedAnchor;
    struct Cand;
    struct ScanLists;
    static std::vector<MergedAnchor> mergeAnchors(const std::vector<StreamAnchor>& anchors);
    void publishAnchors(const std::vector<MergedAnchor>& merged, std::vector<ChunkPos>& chunks,
                        std::vector<int32_t>& radii);
    std::vector<ChunkPos> takeStitchBatch(const std::vector<MergedAnchor>& merged, int budget);
    void stitchBatch(const std::vector<ChunkPos>& taken, int budget);
    bool needsRescan(std::vector<ChunkPos> chunks, std::vector<int32_t> radii);
    ScanLists collectCandidates(const std::vector<MergedAnchor>& merged);
    void scheduleMeshes(const ScanLists& lists);
    void scheduleGens(const ScanLists& lists);
    void unloadLeftBehind(const std::vector<MergedAnchor>& merged);
    void warmAroundAnchors(const std::vector<MergedAnchor>& merged);

    // Generation and mesh jobs (ChunkJobs.cpp); run on the pool's workers.
    void runGenJob(ChunkPos pos);
    void runMeshJob(ChunkPos pos, uint64_t seq);
    // Whether a finished generation job still has a published anchor near pos.
    bool keepGenerated(ChunkPos pos) const;
    // Saves a chunk that is about to leave memory, when there is something to save.
    void saveForUnload(const Chunk& chunk);
    // The land of a position: from the region files, else generated. Any thread.
    void makeGround(Chunk& chunk);
    // A placeholder whose edits wait for their land is kept for it regardless of the anchors.
    bool groundWanted(ChunkPos pos) const;

    // Edits made ahead of the generator (main thread): a placeholder's written
    // cells are laid over the land made under it, which then takes its place.
    std::shared_ptr<Chunk> takeGroundUnderEdits(ChunkPos pos);
    std::shared_ptr<Chunk> layOverGround(const std::shared_ptr<Chunk>& placeholder, std::shared_ptr<Chunk> ground);
    // Makes the land at once (a save or a suspension cannot wait for a job);
    // the placeholder itself when the land cannot be made.
    std::shared_ptr<Chunk> groundNow(const std::shared_ptr<Chunk>& placeholder);
    // The chunk to save at a position: a placeholder with edits has its land made first.
    std::shared_ptr<Chunk> groundForSaving(std::shared_ptr<Chunk> chunk);

    World& world_;
    WorldGen gen_; // queried concurrently by the workers; synchronises itself

    // Lock order: resultMutex, then World lookups and schedMutex inside it
    // (drainMeshResults); every other use holds one of the four alone, and the
    // pool is never called under one.
    mutable std::mutex schedMutex_;
    std::unordered_set<ChunkPos, ChunkPosHash> pendingGen_;      // guarded by schedMutex
    std::unordered_set<ChunkPos, ChunkPosHash> pendingMesh_;     // guarded by schedMutex
    std::unordered_map<ChunkPos, uint64_t, ChunkPosHash> urgentRemesh_; // guarded by schedMutex
    uint64_t meshSeq_ = 0;                                       // guarded by schedMutex
    // Placeholders beyond every anchor whose land is made for their edits.
    std::unordered_set<ChunkPos, ChunkPosHash> groundWanted_;    // guarded by schedMutex

    std::atomic<int32_t> inGen_{0};  // jobs queued or running; raised by scheduling, lowered by the jobs
    std::atomic<int32_t> inMesh_{0};
    // Published by updateAnchors (release), read by generation jobs (acquire);
    // a job may see a mix of two updates, which only keeps or drops one chunk.
    std::atomic<int32_t> anchorX_[kMaxAnchors] = {};
    std::atomic<int32_t> anchorZ_[kMaxAnchors] = {};
    std::atomic<uint64_t> anchorCount_{0};
    std::atomic<int32_t> anchorKeep_[kMaxAnchors] = {}; // radius + 3

    mutable std::mutex resultMutex_;
    std::vector<MeshResult> results_;  // guarded by resultMutex

    std::mutex removalMutex_;
    std::vector<ChunkPos> removals_;   // guarded by removalMutex

    mutable std::mutex stitchMutex_;
    std::deque<ChunkPos> stitchQueue_; // guarded by stitchMutex
    // Land a job made where a placeholder stood, waiting for the main thread
    // to lay the placeholder's edits over it.
    std::unordered_map<ChunkPos, std::shared_ptr<Chunk>, ChunkPosHash> groundUnderEdits_; // guarded by stitchMutex

    int32_t genCap_ = 4;  // max(3 x workers, 4); fixed after construction
    int32_t meshCap_ = 4; // max(2 x workers, 4)

    // Main thread only.
    // The chunk object each position last reported through onChunkReady: a
    // chunk stitched twice (a stale queue entry) is reported once, and one
    // already Stitched by a region relight before its turn still is.
    std::unordered_map<ChunkPos, std::weak_ptr<Chunk>, ChunkPosHash> readyChunks_;
    std::vector<ChunkPos> lastAnchorChunks_;
    std::vector<int32_t> lastAnchorRadii_; // per merged anchor: radius, then mesh radius
    bool anchorsChanged_ = true;
    bool settled_ = false;
    int32_t rescanCountdown_ = 0;
    uint64_t lastMeshEpoch_ = 0;
    std::vector<ChunkPos> lastWarmSteps_; // the anchors' 512-block squares at the last warm job

    std::atomic<bool> warming_{false}; // a warm job is queued or running; set by the main thread, cleared by the job

    // Builds the terrain around the anchors (river basins, site tiles) on a
    // thread of its own, made on first use: that work is no chunk's, so it
    // neither waits behind the chunk jobs nor counts as streaming work. Stops
    // after the pool, before the generator it reads.
    std::unique_ptr<ThreadPool> warmPool_;
    ThreadPool pool_; // last, so that it stops first
};

} // namespace tevak2
