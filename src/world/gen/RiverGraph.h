#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

// SplitMix64 finalizer without the increment: the river network's position hash.
constexpr uint64_t mix64(uint64_t v)
{
    v ^= v >> 30;
    v *= 0xbf58476d1ce4e5b9ull;
    v ^= v >> 27;
    v *= 0x94d049bb133111ebull;
    v ^= v >> 31;
    return v;
}

// The river network's answer for one block column; all zero when no water is near.
struct RiverSample {
    uint8_t feature = 0;      // 0 none, 1 river channel, 2 lake
    float valley = 0.0f;      // bank weight: 1 at the water's edge and inside, 0 past the bank zone
    float depthFactor = 0.0f; // 0 at the edge of the water, 1 at the centre line or deep part
    float width = 0.0f;       // channel width; a lake's diameter
    int32_t waterY = 0;
    int32_t bedY = 0;
    int32_t fallTopY = 0;     // water level above a waterfall just upstream, 0 unless waterfall
    uint8_t order = 0;        // stream order 1 to 4
    uint64_t basin = 0;       // id of the basin that produced the values
    bool source = false;
    bool confluence = false;
    bool waterfall = false;
    bool outlet = false;
};

// A point on a river found by the nearest-feature queries.
struct RiverCrossing {
    float x = 0.0f;
    float z = 0.0f;
    float dirX = 0.0f; // unit direction of flow
    float dirZ = 0.0f;
    float width = 0.0f;
    int32_t waterY = 0;
    uint8_t order = 0;
    uint64_t basin = 0;
};

// Statistics of one basin cell; the defaults are those of a cell without rivers
// (apart from the hash, which an empty basin sets to mix64 of its id).
struct RiverGraphStats {
    uint64_t hash = 0;
    float maxWidth = 0.0f;
    int32_t nodes = 0;
    int32_t edges = 0;
    int32_t sources = 0;
    int32_t confluences = 0;
    int32_t outlets = 0;
    int32_t lakes = 0;
    bool acyclic = true;
    bool allReachOcean = true;
    bool downstreamWidthMonotonic = true;
};

// The overworld's rivers, waterfalls and lakes, computed per 3072-block basin
// cell on first use from the terrain callbacks, then shared read-only.
// Every query is const and safe from any number of threads at once.
class RiverGraph {
public:
    struct Impl;

    // height: base surface height of a column; continent: continentalness
    // (below -0.14 is ocean); wetness: humidity in [-1, 1]. The callbacks are
    // called from whichever thread builds a basin, with no lock held.
    RiverGraph(uint32_t seed, int32_t seaLevel,
               std::function<int(int, int)> height,
               std::function<float(int, int)> continent,
               std::function<float(int, int)> wetness);
    ~RiverGraph();
    RiverGraph(const RiverGraph&) = delete;
    RiverGraph& operator=(const RiverGraph&) = delete;

    RiverSample sample(int x, int z) const;
    void prewarm(int x, int z) const;
    // Builds the basins of the 3 x 3 cells around each column, nearest the
    // columns first, and keeps them until the next call, which replaces them
    // (an empty list lets them go). Meant for a worker: it may build for long.
    void holdAround(const std::vector<std::pair<int, int>>& columns) const;
    // Closest point of a river of order 2 or more closer than radius + 1 blocks.
    bool nearestMainStem(int x, int z, int radius, RiverCrossing& out) const;
    // Closest confirmed waterfall within radius blocks.
    bool nearestWaterfall(int x, int z, int radius, RiverCrossing& out) const;
    RiverGraphStats statsNear(int x, int z) const;
    // Writes an RGB PNG of size x size pixels; false when the file cannot be written.
    bool exportMap(const std::string& path, int centerX, int centerZ, int radius, int size) const;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tevak2
