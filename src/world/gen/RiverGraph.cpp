/*
 * Answers whether river or lake water, or the slopes beside it, reach a world column, and searches
 * for nearby larger rivers and waterfalls. The world is cut into square cells of 3072 blocks, each
 * with a basin built on first request and shared between threads. A column query tries this
 * thread's samples, then this thread's basins, and then the map behind the mutex, where one thread
 * builds a missing cell while others asking for it wait. The map holds only weak references, so a
 * basin lives as long as a thread slot, the recent list, the held set or a caller keeps it.
 */
#include "world/gen/RiverGraph.h"
#include "world/gen/RiverGraphImpl.h"

#include "util/Log.h"
#include "util/Bands.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace tevak2 {

std::atomic<uint64_t> RiverGraph::Impl::nextUid{0};

namespace {

constexpr int kSampleSlots = 512; // top 9 bits of the column hash
constexpr int kBasinSlots = 32;   // top 5 bits of the cell-key hash

// Per-thread memo of recent answers. Every slot carries the graph's uid and
// seed, so a slot never answers for another graph, even one built later at the
// same address.
struct SampleSlot {
    uint64_t uid = 0;
    uint32_t seed = 0;
    int32_t x = 0;
    int32_t z = 0;
    bool valid = false;
    RiverSample sample;
};

// The strong reference keeps a basin alive until another cell takes the slot or the thread ends,
// even after the graph itself has dropped it.
struct BasinCache {
    uint64_t uid = 0;
    uint32_t seed = 0;
    uint64_t key = 0;
    bool valid = false;
    std::shared_ptr<const Basin> basin;
};

struct ThreadCaches {
    SampleSlot cache[kSampleSlots];
    BasinCache basinCache[kBasinSlots];
};

// Owned by its thread; created on the thread's first query, freed at thread exit.
thread_local std::unique_ptr<ThreadCaches> tlsCaches;

// The builds running on this thread, innermost first. A terrain callback that
// asks for the very cell its build is making would otherwise wait for itself.
struct BuildFrame {
    const RiverGraph::Impl* impl;
    uint64_t key;
    BuildFrame* outer;
};
thread_local BuildFrame* tlsBuilds = nullptr;

bool buildingHere(const RiverGraph::Impl* impl, uint64_t key)
{
    for (const BuildFrame* f = tlsBuilds; f != nullptr; f = f->outer)
        if (f->impl == impl && f->key == key)
            return true;
    return false;
}

ThreadCaches& threadCaches()
{
    if (!tlsCaches)
        tlsCaches = std::make_unique<ThreadCaches>();
    return *tlsCaches;
}

// Rounds toward minus infinity, where plain division rounds toward zero: -1 gives -1 and -48 gives
// -1, while 47 gives 0. Without this the cells on both sides of the origin would merge into one.
int floorDiv48(int v)
{
    int q = v / 48;
    return (v % 48 != 0 && v < 0) ? q - 1 : q;
}

// The basin of (x, z) through this thread's basin cache; null only when the
// build failed.
const Basin* cachedBasin(RiverGraph::Impl& impl, ThreadCaches& tc, int x, int z)
{
    const uint64_t key = RiverGraph::Impl::cellKeyOf(x, z);
    BasinCache& slot = tc.basinCache[mix64(key) >> 59];
    if (slot.valid && slot.uid == impl.uid && slot.seed == impl.seed && slot.key == key)
        return slot.basin.get();
    // The slot is written only after the basin has arrived, so a failed build leaves the older
    // entry usable, and queries made by the build cannot leave it half filled.
    std::shared_ptr<const Basin> basin = impl.basinFor(x, z);
    if (!basin)
        return nullptr;
    slot.uid = impl.uid;
    slot.seed = impl.seed;
    slot.key = key;
    slot.valid = true;
    slot.basin = std::move(basin);
    return slot.basin.get();
}

// A reference the caller keeps across further queries on this thread.
std::shared_ptr<const Basin> heldBasin(RiverGraph::Impl& impl, int x, int z)
{
    ThreadCaches& tc = threadCaches();
    if (cachedBasin(impl, tc, x, z) == nullptr)
        return nullptr;
    // cachedBasin has just filled or confirmed this slot, so the same hash leads to the right
    // basin, and copying the pointer adds an owner.
    return tc.basinCache[mix64(RiverGraph::Impl::cellKeyOf(x, z)) >> 59].basin;
}

// Lakes are tested before channels, and a column inside a lake stays a lake even where a channel
// crosses it. The strongest bank supplies the levels for a column outside any water; a column that
// nothing reaches keeps the default sample.
RiverSample sampleBasin(const Basin& basin, int x, int z)
{
    using Impl = RiverGraph::Impl;
    RiverSample s;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const int32_t tx = x >> 7;
    const int32_t tz = z >> 7;
    float bestBank = 0.0f;

    float bestLake = std::numeric_limits<float>::infinity();
    auto [lakeFirst, lakeLast] = basin.lakeTiles.list(tx, tz);
    for (const uint32_t* it = lakeFirst; it != lakeLast; ++it) {
        const BasinLake& L = basin.lakes[*it];
        const float dx = fx - L.x;
        const float dz = fz - L.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        // The waves below add at most 0.21 + 0.13 + 0.07 = 0.41 of the radius and the bank another
        // 28 blocks, so nothing beyond this distance can be touched by the lake.
        if (d > 1.42f * L.radius + 32.0f)
            continue;
        float u = L.radius;
        // The waves can pull the shore in to 0.59 of the radius at most, so a column nearer than
        // 0.55 is inside whatever its angle, and the plain radius serves without the trigonometry.
        if (d >= 0.55f * L.radius) {
            const float a = std::atan2(dz, dx);
            u = L.radius * (1.0f + 0.21f * std::sin(3.0f * a + L.phase0) + 0.13f * std::sin(5.0f * a + L.phase1) +
                            0.07f * std::sin(7.0f * a + L.phase2));
        }
        // The bank is 1 up to the shore and fades to 0 over 28 blocks; 14 blocks out it is 0.5.
        const float bank = Impl::smoothstep((u + 28.0f - d) / 28.0f);
        if (bank > bestBank) {
            s.valley = bank;
            s.basin = basin.id;
            s.waterY = L.waterY;
            s.bedY = L.bedY;
            s.order = L.order;
            s.width = 2.0f * L.radius;
            bestBank = bank;
        }
        // d - u is negative inside the shore, so where lakes overlap the one whose shore lies
        // farthest outward from the column wins.
        if (d <= u && d - u < bestLake) {
            bestLake = d - u;
            s.feature = 2;
            s.depthFactor = Impl::smoothstep((u - d) / std::max(0.38f * L.radius, 10.0f));
            s.width = 2.0f * L.radius;
            s.waterY = L.waterY;
            // The bed slopes from one block under the surface at the shore to the full depth: with
            // water at 70 and bed at 60, a factor of 0 gives 69 and a factor of 1 gives 60.
            s.bedY = L.waterY - 1 - roundToInt(static_cast<float>(L.waterY - 1 - L.bedY) * s.depthFactor);
            s.order = L.order;
            s.outlet = true;
            s.source = false;
            s.confluence = false;
            s.waterfall = false;
        }
    }

    float bestChannel = std::numeric_limits<float>::infinity();
    auto [segFirst, segLast] = basin.segmentTiles.list(tx, tz);
    for (const uint32_t* it = segFirst; it != segLast; ++it) {
        const RiverSegment& S = basin.segments[*it];
        // The bank widens with the order up to 4: order 1 reaches 32 blocks past the channel edge,
        // order 4 and above 74.
        const float reach = 14.0f * static_cast<float>(std::min<int>(S.order, 4)) + 18.0f;
        // A column a block beyond the widest bank zone gets bank 0 and no
        // channel from this piece; most listed pieces end here.
        const float zone = 0.5f * std::max(S.width0, S.width1) + reach + 1.0f;
        if (fx < std::min(S.x0, S.x1) - zone || fx > std::max(S.x0, S.x1) + zone ||
            fz < std::min(S.z0, S.z1) - zone || fz > std::max(S.z0, S.z1) + zone)
            continue;
        const float dx = S.x1 - S.x0;
        const float dz = S.z1 - S.z0;
        const float len2 = dx * dx + dz * dz;
        // Position along the piece, 0 at its first end and 1 at its second. A piece of almost no
        // length would divide by zero, so it is treated as its first point.
        float t = len2 > 0.0001f ? ((fx - S.x0) * dx + (fz - S.z0) * dz) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float px = fx - (S.x0 + dx * t);
        const float pz = fz - (S.z0 + dz * t);
        const float dist2 = px * px + pz * pz;
        if (dist2 > zone * zone)
            continue;
        const float dist = std::sqrt(dist2);

        const float w = S.width0 + (S.width1 - S.width0) * t;
        const float half = w * 0.5f;
        const float bank = Impl::smoothstep((half + reach - dist) / reach);

        const float rise = static_cast<float>(S.waterY1 - S.waterY0);
        int channelLevel;
        int bankLevel;
        // At a fall the water steps at the midpoint while the banks follow a smooth ramp. From 80
        // down to 70, a column at t = 0.25 has channel water at 80 but a bank level of 78.
        if (S.waterfall) {
            channelLevel = t < 0.5f ? S.waterY0 : S.waterY1;
            bankLevel = roundToInt(static_cast<float>(S.waterY0) + rise * Impl::smoothstep(t));
        } else {
            channelLevel = bankLevel = roundToInt(static_cast<float>(S.waterY0) + rise * t);
        }

        // Inside a lake or channel the bank is already 1, and the comparison is strict, so no
        // later piece can overwrite the levels set there.
        if (bank > bestBank) {
            s.valley = bank;
            s.basin = basin.id;
            s.width = w;
            s.waterY = bankLevel;
            // The same depth as the middle of the channel below: for order 2 both come out 6
            // blocks under the water level.
            s.bedY = bankLevel - (2 * S.order + 2);
            s.order = S.order;
            bestBank = bank;
        }
        if (dist <= half && s.feature != 2) {
            // Overlapping channels compete by distance relative to their half width, not in
            // blocks. 6 blocks from the centre of a channel with half width 10 gives 0.6 and beats
            // 3 blocks from one with half width 4, at 0.75.
            const float rel = dist / std::max(half, 1.0f);
            if (rel < bestChannel) {
                bestChannel = rel;
                s.feature = 1;
                s.depthFactor = Impl::smoothstep((half - dist) / std::max(half, 1.0f));
                s.width = w;
                s.waterY = channelLevel;
                s.bedY = channelLevel - 1 - roundToInt(static_cast<float>(2 * S.order + 1) * s.depthFactor);
                s.order = S.order;
                s.source = S.source;
                s.confluence = S.confluence;
                s.outlet = S.outlet;
                // Marks only the first 2.5 blocks past the midpoint, where the water has dropped
                // to the lower level. On a piece 40 blocks long that is t from 0.5 up to, but not
                // including, 0.5625.
                s.waterfall = S.waterfall && t >= 0.5f && (t - 0.5f) * std::max(std::sqrt(len2), 1.0f) < 2.5f;
                s.fallTopY = s.waterfall ? S.waterY0 : 0;
            }
        }
    }
    return s;
}

} // namespace

// Uids start at 1, so the 0 in an unused thread slot matches no graph.
RiverGraph::Impl::Impl(uint32_t seed_, int32_t seaLevel_,
                       std::function<int(int, int)> height,
                       std::function<float(int, int)> continent,
                       std::function<float(int, int)> wetness)
    : uid(nextUid.fetch_add(1) + 1),
      seed(seed_),
      seaLevel(seaLevel_),
      heightFn(std::move(height)),
      continentFn(std::move(continent)),
      wetnessFn(std::move(wetness)),
      meander(NoiseDesc{.seed = noiseSeed(seed_, 9601),
                        .frequency = 1.0f,
                        .fractal = FractalType::FBm,
                        .octaves = 2,
                        .lacunarity = 2.0f,
                        .gain = 0.5f})
{
}

// The borrowed chain points into the calling thread's stack, so the bands must be finished before
// the caller's build frame goes away.
void RiverGraph::Impl::forEachBand(int count, const std::function<void(int)>& band)
{
    // Helpers run the bands inside the caller's builds, so that a callback
    // asking for a cell being built is refused there too instead of waiting.
    BuildFrame* const chain = tlsBuilds;
    tevak2::forEachBand(count, [&band, chain](int i) {
        // The thread running a band may have builds of its own in progress, so its chain is put
        // back both on return and on an exception. Otherwise it would be left pointing at another
        // thread's frames.
        BuildFrame* const own = tlsBuilds;
        tlsBuilds = chain;
        try {
            band(i);
        } catch (...) {
            tlsBuilds = own;
            throw;
        }
        tlsBuilds = own;
    });
}

// The key packs the chunk coordinates of the cell's low corner, with 64 blocks to a chunk and 48
// chunks to a cell. Block 3071 gives 0, block 3072 gives 48 and block -1 gives -48.
uint64_t RiverGraph::Impl::cellKeyOf(int x, int z)
{
    const int cellX = floorDiv48(x >> 6);
    const int cellZ = floorDiv48(z >> 6);
    return packXZ(48 * cellX, 48 * cellZ);
}

float RiverGraph::Impl::smoothstep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Returns the shared basin of the cell, building it if no live one exists. Null means that the
// build threw, or that this very build is what asked for the cell. The mutex must not be held by
// the caller.
std::shared_ptr<const Basin> RiverGraph::Impl::basinFor(int x, int z)
{
    const uint64_t key = cellKeyOf(x, z);
    if (buildingHere(this, key)) {
        // The flag is shared by all graphs, so the message appears once per process however often
        // a callback does this.
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true))
            logError("rivers: terrain callback asked for the cell being built at %d,%d", x, z);
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(mutex);
    auto liveInMap = [&]() -> std::shared_ptr<const Basin> {
        auto it = basins.find(key);
        return it != basins.end() ? it->second.lock() : nullptr;
    };
    for (;;) {
        // Checked before claiming the key, and again after each wait, since the builder may have
        // finished or failed in the meantime. Inserting the key successfully makes this thread the
        // only builder of the cell.
        if (std::shared_ptr<const Basin> live = liveInMap())
            return live;
        if (building.insert(key).second)
            break;
        buildDone.wait(lock, [&] { return building.count(key) == 0 || liveInMap() != nullptr; });
    }

    // The build runs unlocked so that other cells can be served meanwhile, and so that a terrain
    // callback asking for a different cell can lock this mutex, which is not recursive.
    lock.unlock();
    std::shared_ptr<const Basin> built;
    BuildFrame frame{this, key, tlsBuilds};
    tlsBuilds = &frame;
    try {
        built = build(x >> 6, z >> 6);
    } catch (const std::exception& e) {
        logError("rivers: basin build at %d,%d failed: %s", x, z, e.what());
    } catch (...) {
        logError("rivers: basin build at %d,%d failed", x, z);
    }
    // Every exception is caught above, so the frame is always unlinked before it goes out of
    // scope.
    tlsBuilds = frame.outer;
    lock.lock();

    // The building key is released on every path, so waiters never hang on a
    // failed build: they retry it themselves.
    std::shared_ptr<const Basin> result = built;
    if (built) {
        if (std::shared_ptr<const Basin> other = liveInMap()) {
            result = std::move(other);
        } else {
            try {
                // The map entry is weak; the list of the last nine builds is what keeps a new
                // basin alive once callers let go. If memory runs out here the caller still gets
                // its basin, but a later request may have to build it again.
                basins[key] = built;
                recent.push_back(built);
                while (recent.size() > 9)
                    recent.pop_front();
            } catch (...) {
                logError("rivers: no memory to keep the basin at %d,%d", x, z);
            }
        }
    }
    // The key is removed under the lock, before the wake-up, so a woken waiter sees either the
    // live basin or a free key to claim.
    building.erase(key);
    lock.unlock();
    buildDone.notify_all();
    return result;
}

RiverGraph::RiverGraph(uint32_t seed, int32_t seaLevel,
                       std::function<int(int, int)> height,
                       std::function<float(int, int)> continent,
                       std::function<float(int, int)> wetness)
    : impl_(std::make_unique<Impl>(seed, seaLevel, std::move(height), std::move(continent), std::move(wetness)))
{
}

RiverGraph::~RiverGraph() = default;

RiverSample RiverGraph::sample(int x, int z) const
{
    ThreadCaches& tc = threadCaches();
    // This reference survives any queries made during a build below, because the thread's caches
    // are allocated once and do not move.
    SampleSlot& slot = tc.cache[mix64(packXZ(x, z)) >> 55];
    if (slot.valid && slot.uid == impl_->uid && slot.seed == impl_->seed && slot.x == x && slot.z == z)
        return slot.sample;
    const Basin* basin = cachedBasin(*impl_, tc, x, z);
    // The empty answer is not stored, so the next query for this column tries the build again.
    if (basin == nullptr)
        return RiverSample{};
    slot.sample = sampleBasin(*basin, x, z);
    slot.uid = impl_->uid;
    slot.seed = impl_->seed;
    slot.x = x;
    slot.z = z;
    slot.valid = true;
    return slot.sample;
}

// Builds on the calling thread and drops the result, so unless something else holds the basin,
// nine newer builds are enough to push it out.
void RiverGraph::prewarm(int x, int z) const
{
    impl_->basinFor(x, z);
}

// Keeps the cells at and around the given columns alive until the next call, which replaces the
// whole set; an empty list releases it. Cells whose build fails are left out.
void RiverGraph::holdAround(const std::vector<std::pair<int, int>>& columns) const
{
    constexpr int64_t kCell = Impl::kCellBlocks;
    struct Wanted {
        uint64_t key;
        int64_t x, z;
        int ring;
    };
    std::vector<Wanted> wanted;
    for (const auto& [x, z] : columns)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                // Computed in 64 bits because a column near the edge of the int range would
                // overflow; neighbours beyond that range are skipped.
                const int64_t bx = x + dx * kCell;
                const int64_t bz = z + dz * kCell;
                if (bx < INT32_MIN || bx > INT32_MAX || bz < INT32_MIN || bz > INT32_MAX)
                    continue;
                const uint64_t key = Impl::cellKeyOf(static_cast<int>(bx), static_cast<int>(bz));
                wanted.push_back({key, bx, bz, std::max(std::abs(dx), std::abs(dz))});
            }
    // The columns' own cells first: the chunks around them need those now.
    std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) { return a.ring < b.ring; });
    // The previous set stays held while the new one is gathered, so cells in both are found alive
    // and not built again.
    std::vector<std::shared_ptr<const Basin>> kept;
    std::unordered_set<uint64_t> done;
    for (const Wanted& w : wanted) {
        // Columns close together ask for the same cells. After the sort, the entry that survives
        // is the one with the lowest ring.
        if (!done.insert(w.key).second)
            continue;
        if (std::shared_ptr<const Basin> basin = impl_->basinFor(static_cast<int>(w.x), static_cast<int>(w.z)))
            kept.push_back(std::move(basin));
    }
    std::vector<std::shared_ptr<const Basin>> old;
    {
        // Taken only for the exchange, since basinFor locks the same mutex in the loop above.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        old.swap(impl_->held);
        impl_->held = std::move(kept);
    }
    // The basins let go are freed here, outside the lock.
}

// Looks only in the basin of the column's own cell and only at pieces of order 2 or more. Without
// a match it returns false and leaves out untouched.
bool RiverGraph::nearestMainStem(int x, int z, int radius, RiverCrossing& out) const
{
    std::shared_ptr<const Basin> basin = heldBasin(*impl_, x, z);
    if (!basin || basin->segments.empty())
        return false;
    const RiverTileIndex& tiles = basin->segmentTiles;
    // The square reaches two tiles of 128 blocks past the whole tiles in the radius. For 300
    // blocks that is 4 tiles each way, while a point 300 blocks off lies at most 3 tiles away.
    const int64_t r = radius / 128;
    const int64_t tx = x >> 7;
    const int64_t tz = z >> 7;
    // Tiles outside the index hold nothing, so the square is cut to it.
    const int64_t i0 = std::max<int64_t>(tx - 2 - r, tiles.tileX0);
    const int64_t i1 = std::min<int64_t>(tx + 2 + r, static_cast<int64_t>(tiles.tileX0) + tiles.tilesX - 1);
    const int64_t j0 = std::max<int64_t>(tz - 2 - r, tiles.tileZ0);
    const int64_t j1 = std::min<int64_t>(tz + 2 + r, static_cast<int64_t>(tiles.tileZ0) + tiles.tilesZ - 1);

    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    // The extra block lets a piece lying exactly at the radius pass the strict comparison.
    float best = static_cast<float>(radius) + 1.0f;
    bool found = false;
    // A piece listed in several tiles is measured again with the same result;
    // the strict comparison leaves the first answer standing.
    for (int64_t j = j0; j <= j1; ++j) {
        for (int64_t i = i0; i <= i1; ++i) {
            auto [first, last] = tiles.list(static_cast<int32_t>(i), static_cast<int32_t>(j));
            for (const uint32_t* it = first; it != last; ++it) {
                const RiverSegment& S = basin->segments[*it];
                if (S.order < 2)
                    continue;
                const float dx = S.x1 - S.x0;
                const float dz = S.z1 - S.z0;
                const float len2 = dx * dx + dz * dz;
                float t = len2 > 0.0001f ? ((fx - S.x0) * dx + (fz - S.z0) * dz) / len2 : 0.0f;
                t = std::clamp(t, 0.0f, 1.0f);
                const float px = S.x0 + dx * t;
                const float pz = S.z0 + dz * t;
                const float dist = std::sqrt((fx - px) * (fx - px) + (fz - pz) * (fz - pz));
                if (dist < best) {
                    // Keeps the division finite for a piece of no length, whose direction then
                    // comes out as (0, 0).
                    const float len = std::max(std::sqrt(len2), 0.001f);
                    out.x = px;
                    out.z = pz;
                    out.dirX = dx / len;
                    out.dirZ = dz / len;
                    out.width = S.width0 + (S.width1 - S.width0) * t;
                    out.waterY = roundToInt(static_cast<float>(S.waterY0) + static_cast<float>(S.waterY1 - S.waterY0) * t);
                    out.order = S.order;
                    out.basin = basin->id;
                    best = dist;
                    found = true;
                }
            }
        }
    }
    return found;
}

// Walks every piece of the column's own basin, without the tile index, and accepts only distances
// strictly below the radius. The held reference matters here, because the sample calls below can
// replace the thread's basin slot.
bool RiverGraph::nearestWaterfall(int x, int z, int radius, RiverCrossing& out) const
{
    std::shared_ptr<const Basin> basin = heldBasin(*impl_, x, z);
    if (!basin)
        return false;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    float best = static_cast<float>(radius);
    bool found = false;
    for (const RiverSegment& S : basin->segments) {
        if (!S.waterfall)
            continue;
        const float dx = S.x1 - S.x0;
        const float dz = S.z1 - S.z0;
        const float len = std::max(std::sqrt(dx * dx + dz * dz), 1.0f);
        // One block past the midpoint, where the water has already dropped: k is 0.55 on a piece
        // 20 blocks long. Rounding to a whole column then still lands within the 2.5 blocks that
        // sampleBasin marks as a fall.
        const float k = 1.0f / len + 0.5f;
        const float px = S.x0 + dx * k;
        const float pz = S.z0 + dz * k;
        const float dist = std::sqrt((fx - px) * (fx - px) + (fz - pz) * (fz - pz));
        if (!(dist < best))
            continue;
        const RiverSample s = sample(roundToInt(px), roundToInt(pz));
        // The finished sample has the last word, since a lake or another channel may cover the
        // spot. A drop of fewer than 3 blocks does not count.
        if (!s.waterfall || s.fallTopY - s.waterY < 3)
            continue;
        out.x = px;
        out.z = pz;
        out.dirX = dx / len;
        out.dirZ = dz / len;
        out.width = S.width0;
        // Reports the level above the fall, although the point itself lies just below it.
        out.waterY = S.waterY0;
        out.order = S.order;
        out.basin = basin->id;
        best = dist;
        found = true;
    }
    return found;
}

// May build the cell like any other query, and gives default statistics when that fails.
RiverGraphStats RiverGraph::statsNear(int x, int z) const
{
    std::shared_ptr<const Basin> basin = heldBasin(*impl_, x, z);
    return basin ? basin->stats : RiverGraphStats{};
}

} // namespace tevak2
