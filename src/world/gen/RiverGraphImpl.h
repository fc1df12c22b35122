#pragma once

// Internals of the river network shared by its sources (lookup, basin build,
// map export) and by its tests; game code includes only RiverGraph.h.

#include "world/gen/RiverGraph.h"
#include "world/Noise.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tevak2 {

// One straight piece of a river centre line, upstream end first.
struct RiverSegment {
    float x0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float z1 = 0.0f;
    float width0 = 0.0f;
    float width1 = 0.0f;
    int32_t waterY0 = 0;
    int32_t waterY1 = 0;
    uint8_t order = 0;
    bool source = false;     // first piece of a node with no upstream node
    bool confluence = false; // first piece of a node with two or more upstream nodes
    bool waterfall = false;  // the piece in which the level drops by a fall
    bool outlet = false;     // last piece of a run-out into the sea
};

// A lake: a disc with a lobed shore.
struct BasinLake {
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    float phase0 = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    int32_t waterY = 0;
    int32_t bedY = 0;
    uint8_t order = 0;
    bool outlet = true;
};

// Item indexes per 128-block tile, stored as one offset table over the tile
// rectangle the basin touches; each list is in ascending item order.
struct RiverTileIndex {
    int32_t tileX0 = 0;
    int32_t tileZ0 = 0;
    int32_t tilesX = 0;
    int32_t tilesZ = 0;
    std::vector<uint32_t> start; // tilesX * tilesZ + 1 offsets into items
    std::vector<uint32_t> items;

    // The list of tile (tx, tz) as [first, last); empty outside the rectangle.
    std::pair<const uint32_t*, const uint32_t*> list(int32_t tx, int32_t tz) const
    {
        int64_t i = static_cast<int64_t>(tx) - tileX0;
        int64_t j = static_cast<int64_t>(tz) - tileZ0;
        if (i < 0 || j < 0 || i >= tilesX || j >= tilesZ)
            return {nullptr, nullptr};
        size_t t = static_cast<size_t>(j * tilesX + i);
        const uint32_t* base = items.data();
        return {base + start[t], base + start[t + 1]};
    }
};

// The terrain samples of a 16 x 16 square of basin grid nodes, row by row.
// A basin's grid is 13 x 13 of these and a neighbour's overlaps it by ten
// columns or rows of them, so neighbours share most of their sampling.
struct NodePatch {
    static constexpr int kSide = 16;
    static constexpr int kNodes = kSide * kSide;
    float height[kNodes];
    float continent[kNodes];
    float wet[kNodes]; // 0 at sea
};

// One built basin cell. Immutable once built; shared by reference count.
struct Basin {
    uint64_t id = 0;
    std::vector<RiverSegment> segments;
    std::vector<BasinLake> lakes;
    RiverTileIndex segmentTiles;
    RiverTileIndex lakeTiles;
    RiverGraphStats stats;
};

struct RiverGraph::Impl {
    Impl(uint32_t seed, int32_t seaLevel,
         std::function<int(int, int)> height,
         std::function<float(int, int)> continent,
         std::function<float(int, int)> wetness);

    // The basin of the cell holding block (x, z), built here or by whichever
    // thread is already building it.
    std::shared_ptr<const Basin> basinFor(int x, int z);
    // A new basin for the cell holding node (cx, cz); pure, takes no lock.
    std::shared_ptr<const Basin> build(int cx, int cz) const;
    // The river point of node (i, j) in block coordinates.
    std::pair<float, float> center(int i, int j) const;

    // band(0) .. band(count - 1), shared between the calling thread and the
    // basin builds' helper threads; returns when every band has run. Bands
    // must only read the terrain callbacks and write their own slots.
    static void forEachBand(int count, const std::function<void(int)>& band);

    // The patch of nodes whose first node is (16 px, 16 pz), sampled on the
    // calling thread; pure, takes no lock.
    std::shared_ptr<const NodePatch> samplePatch(int px, int pz) const;
    // The patches kept for (px, pz) keys; missing ones are null. Both take the mutex briefly.
    // The build is const; the patches are a cache beside it.
    void findPatches(const uint64_t* keys, int count, std::shared_ptr<const NodePatch>* out) const;
    void keepPatches(const uint64_t* keys, const std::shared_ptr<const NodePatch>* patches, int count) const;

    static constexpr int kCellBlocks = 3072; // the side of one basin's cell
    static uint64_t cellKeyOf(int x, int z);
    static float smoothstep(float t);
    // Nearest integer, halves away from zero (as lround, without the call).
    static int roundHalfAway(float v)
    {
        int i = static_cast<int>(v);
        const float frac = v - static_cast<float>(i);
        if (frac >= 0.5f)
            ++i;
        else if (frac <= -0.5f)
            --i;
        return i;
    }

    static std::atomic<uint64_t> nextUid;

    const uint64_t uid;
    const uint32_t seed;
    const int32_t seaLevel;
    const std::function<int(int, int)> heightFn;
    const std::function<float(int, int)> continentFn;
    const std::function<float(int, int)> wetnessFn;
    const NoiseLayer meander;

    // Lock order: only this mutex; never held during a build or a callback.
    mutable std::mutex mutex;
    std::condition_variable buildDone;
    std::unordered_map<uint64_t, std::weak_ptr<const Basin>> basins; // guarded by mutex
    std::unordered_set<uint64_t> building;                           // guarded by mutex
    std::deque<std::shared_ptr<const Basin>> recent;                 // guarded by mutex; oldest first
    std::vector<std::shared_ptr<const Basin>> held; // guarded by mutex; the cells holdAround keeps
    mutable std::unordered_map<uint64_t, std::shared_ptr<const NodePatch>> patches; // guarded by mutex
    mutable std::deque<uint64_t> patchOrder; // guarded by mutex; the keys of `patches`, oldest first
};

inline uint64_t packXZ(int32_t a, int32_t b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

inline int roundToInt(float v)
{
    return RiverGraph::Impl::roundHalfAway(v);
}

} // namespace tevak2
