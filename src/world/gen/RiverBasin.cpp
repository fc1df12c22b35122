/*
 * Turns sampled terrain into one basin: river segments, lakes, their tile indexes and statistics
 * for a cell of 48 by 48 nodes. The build samples and smooths a grid with a wide margin, gives
 * each land node a way down, and sums rain along those links. Nodes with enough flow become river
 * nodes, whose water levels are settled from the downstream end upwards and whose curves are cut
 * into straight pieces. All steps share one BasinBuild and read what earlier steps left there, so
 * their order is fixed. Positions and hashes use absolute node coordinates, which lets
 * neighbouring basins compute the same values for shared nodes. Sampled patches are cached under a
 * mutex for later builds.
 */
#include "world/gen/RiverGraphImpl.h"

#include "world/gen/GenMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace tevak2 {
namespace {

constexpr int kCellNodes = 48;
// Lets the grid see rivers that rise up to 80 nodes, or 5,120 blocks, outside the cell, and keeps
// the effects of the grid's rim away from the cell itself.
constexpr int kMargin = 80;                        // grid nodes beyond the cell on every side
constexpr int kGridN = kCellNodes + 2 * kMargin;   // 208
constexpr int kGridCells = kGridN * kGridN;        // 43,264
constexpr int kCellBlocks = RiverGraph::Impl::kCellBlocks;
static_assert(kCellBlocks == kCellNodes * 64);
constexpr int kPatch = NodePatch::kSide;
constexpr int kGridPatches = kGridN / kPatch;      // 13
// About a dozen basins' grids (3 kB a patch): the cells around a player and
// the ones beside them share most of these.
constexpr size_t kKeptPatches = 2048;
static_assert(kGridN % kPatch == 0 && kMargin % kPatch == 0 && kCellNodes % kPatch == 0,
              "a basin grid is made of whole patches");
constexpr float kOceanBelow = -0.14f;
constexpr int kPitMaxPops = 320;
// Rain on a land node is 0.45..1.55, so a river needs the water of at least 7 nodes in the wettest
// country and 23 in the driest.
constexpr float kCandidateFlow = 10.0f;
constexpr int kMinTreeCells = 6;

enum class DrainKind : uint8_t {
    Through = 0, // drains on to another cell
    Sea = 1,     // its steepest way down is an ocean cell: a river mouth
    Closed = 2,  // a pit with no outlet, or a river node draining off the river net
    Edge = 3,    // a cell of the grid's outer ring
};

struct Offset {
    int dx;
    int dz;
};

// The order is part of the result: the index feeds the jitter hash in drainRows, and the first of
// equal candidates wins. Reordering the entries would move rivers.
constexpr Offset kDir8[] = {
    {1, 0},
    {1, 1},
    {0, 1},
    {-1, 1},
    {-1, 0},
    {-1, -1},
    {0, -1},
    {1, -1},
};
static_assert(std::size(kDir8) == 8);

struct WarpOctave {
    int period;      // nodes
    float amplitude; // blocks
    uint64_t salt;
};

// Broad and fine warp layers for node centres, shifting them by at most 96 and 30 blocks on each
// axis.
constexpr WarpOctave kOct[] = {
    {16, 96.0f, 0x574152504C4Eull},
    {4, 30.0f, 0x574152505348ull},
};
static_assert(std::size(kOct) == 2);

struct Vec2 {
    float x = 0.0f;
    float z = 0.0f;
};

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.z + b.z}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.z - b.z}; }
Vec2 operator*(float s, Vec2 a) { return {s * a.x, s * a.z}; }
float length(Vec2 a) { return std::sqrt(a.x * a.x + a.z * a.z); }

// The bits of a height as an unsigned number in the order of the heights;
// both zeros map alike, as they compare equal.
uint32_t orderedBits(float v)
{
    // Adding 0.0f turns -0 into +0. Setting the top bit lifts positives above negatives, and
    // inverting a negative makes larger magnitudes smaller: 1.0f becomes 0xBF800000 and -1.0f
    // becomes 0x407FFFFF.
    uint32_t u;
    const float f = v + 0.0f;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// The node grid as flat arrays in row order, where a cell index is row * 208 + column. Ring cells
// lack some neighbours, so code that steps by kDir8 without a bounds check must skip them first.
struct Grid {
    int32_t x0 = 0; // node coordinates of cell (0, 0)
    int32_t z0 = 0;
    std::vector<float> height;
    std::vector<float> smooth;
    std::vector<float> continent;
    std::vector<float> wet; // the wetness of land nodes, 0 at sea
    std::vector<int32_t> down; // -2 undecided, -1 none, else the cell drained into
    std::vector<DrainKind> kind;

    bool land(int c) const { return continent[c] >= kOceanBelow; }
    static int col(int c) { return c % kGridN; }
    static int row(int c) { return c / kGridN; }
    static bool ring(int c)
    {
        const int x = col(c);
        const int z = row(c);
        return x == 0 || z == 0 || x == kGridN - 1 || z == kGridN - 1;
    }
};

struct PitInfo {
    float level = 0.0f; // spill level, or the pit's own height when closed
    int32_t count = 1;  // cells flooded during the search
    int32_t outlet = -1;
};

// A kept grid cell as part of the river net. gx and gz are absolute node coordinates, cell indexes
// the grid, and down indexes the nodes array, with -1 at the end of a chain. dist is the length in
// blocks along the links to that end, and baseY is the end's water level.
struct RiverNode {
    int32_t gx = 0;
    int32_t gz = 0;
    int32_t cell = 0;
    int32_t down = -1;
    int32_t flow = 0;
    int32_t upstream = 0;
    int32_t dist = 0;
    int32_t baseY = 0;
    int32_t waterY = 0;
    float width = 0.0f;
    uint8_t order = 0;
    DrainKind kind = DrainKind::Through;
    bool waterfall = false;
    bool pit = false;
};

struct FloodEntry {
    float level;
    int32_t x; // absolute node coordinates of the cell
    int32_t z;
    int32_t cell;
};

// Heap order of the pit flood: pops the lowest level first, then the lowest x,
// then the lowest z.
struct Greater {
    bool operator()(const FloodEntry& a, const FloodEntry& b) const
    {
        // The standard heap functions keep the largest element in front, so the comparison is
        // reversed to bring the smallest there. Breaking ties by position makes the pop order
        // independent of the push order.
        if (a.level != b.level)
            return a.level > b.level;
        if (a.x != b.x)
            return a.x > b.x;
        if (a.z != b.z)
            return a.z > b.z;
        return a.cell > b.cell;
    }
};

struct TileEntry {
    int32_t tx;
    int32_t tz;
    uint32_t item;
};

using gen::floorDiv;

// Block column of a node's centre; wraps like the rest of the placement arithmetic.
int nodeBlock(int node)
{
    // Unsigned arithmetic wraps where signed overflow would be undefined. Node 0 gives 32 and node
    // -1 gives -32.
    return static_cast<int32_t>(static_cast<uint32_t>(node) * 64u + 32u);
}

// Lists the item under each 128-block tile that its grown box touches, so a reader needs only the
// tile of its own point. With minX 100, maxX 130 and grow 40 the box spans 60..170, which is tiles
// 0 and 1.
void addTiles(std::vector<TileEntry>& out, uint32_t item, float minX, float minZ, float maxX, float maxZ, float grow)
{
    const int tx0 = floorDiv(static_cast<int>(std::floor(minX - grow)), 128);
    const int tx1 = floorDiv(static_cast<int>(std::ceil(maxX + grow)), 128);
    const int tz0 = floorDiv(static_cast<int>(std::floor(minZ - grow)), 128);
    const int tz1 = floorDiv(static_cast<int>(std::ceil(maxZ + grow)), 128);
    for (int tz = tz0; tz <= tz1; ++tz)
        for (int tx = tx0; tx <= tx1; ++tx)
            out.push_back({tx, tz, item});
}

// Counting sort into per-tile lists; entries arrive in item order and keep it.
void buildTileIndex(RiverTileIndex& index, const std::vector<TileEntry>& entries)
{
    // Without entries the index has no tiles and start holds a single 0.
    index = RiverTileIndex{};
    index.start.assign(1, 0);
    if (entries.empty())
        return;
    int minX = entries[0].tx, maxX = minX, minZ = entries[0].tz, maxZ = minZ;
    for (const TileEntry& e : entries) {
        minX = std::min(minX, e.tx);
        maxX = std::max(maxX, e.tx);
        minZ = std::min(minZ, e.tz);
        maxZ = std::max(maxZ, e.tz);
    }
    index.tileX0 = minX;
    index.tileZ0 = minZ;
    index.tilesX = maxX - minX + 1;
    index.tilesZ = maxZ - minZ + 1;
    const size_t tiles = static_cast<size_t>(index.tilesX) * static_cast<size_t>(index.tilesZ);
    auto slot = [&](const TileEntry& e) {
        return static_cast<size_t>(e.tz - minZ) * static_cast<size_t>(index.tilesX) + static_cast<size_t>(e.tx - minX);
    };
    // Counts are stored one slot late so that the running sum turns them into start positions.
    // Items 0, 1, 2 in tiles 1, 0, 1 give start 0, 1, 3 and items 1, 0, 2; tile t owns the range
    // from start[t] up to start[t + 1].
    index.start.assign(tiles + 1, 0);
    for (const TileEntry& e : entries)
        ++index.start[slot(e) + 1];
    for (size_t t = 0; t < tiles; ++t)
        index.start[t + 1] += index.start[t];
    // A copy of the starts serves as write cursors, because start itself must stay unchanged for
    // readers.
    std::vector<uint32_t> fill(index.start.begin(), index.start.end() - 1);
    index.items.resize(entries.size());
    for (const TileEntry& e : entries)
        index.items[fill[slot(e)]++] = e.item;
}

bool overlapsCell(float minX, float minZ, float maxX, float maxZ, float grow, float cellX0, float cellZ0)
{
    const float cellX1 = cellX0 + static_cast<float>(kCellBlocks);
    const float cellZ1 = cellZ0 + static_cast<float>(kCellBlocks);
    return minX - grow <= cellX1 && maxX + grow >= cellX0 && minZ - grow <= cellZ1 && maxZ + grow >= cellZ0;
}

} // namespace

// Samples 16 by 16 nodes at their plain centres, without the warp of center(). Sea nodes skip the
// wetness call and store 0. It touches no shared state of the cache, so several bands can run it
// at once.
std::shared_ptr<const NodePatch> RiverGraph::Impl::samplePatch(int px, int pz) const
{
    auto p = std::make_shared<NodePatch>();
    for (int r = 0; r < kPatch; ++r) {
        const int bz = nodeBlock(kPatch * pz + r);
        for (int c = 0; c < kPatch; ++c) {
            const int bx = nodeBlock(kPatch * px + c);
            const int k = r * kPatch + c;
            p->height[k] = static_cast<float>(heightFn(bx, bz));
            p->continent[k] = continentFn(bx, bz);
            p->wet[k] = p->continent[k] >= kOceanBelow ? wetnessFn(bx, bz) : 0.0f;
        }
    }
    return p;
}

// One lock covers the whole batch of lookups. The shared pointers handed out keep their patches
// alive even if another build evicts them from the cache afterwards.
void RiverGraph::Impl::findPatches(const uint64_t* keys, int count, std::shared_ptr<const NodePatch>* out) const
{
    std::lock_guard<std::mutex> lock(mutex);
    for (int k = 0; k < count; ++k) {
        auto it = patches.find(keys[k]);
        out[k] = it != patches.end() ? it->second : nullptr;
    }
}

void RiverGraph::Impl::keepPatches(const uint64_t* keys, const std::shared_ptr<const NodePatch>* found, int count) const
{
    std::lock_guard<std::mutex> lock(mutex);
    try {
        for (int k = 0; k < count; ++k) {
            if (!patches.emplace(keys[k], found[k]).second)
                continue; // a build beside this one sampled it too, alike
            // Queued only when the map took the patch, so each key stands in the queue once and
            // evicting it removes exactly one map entry. The oldest insertion goes first, however
            // recently it was read.
            patchOrder.push_back(keys[k]);
        }
        while (patchOrder.size() > kKeptPatches) {
            patches.erase(patchOrder.front());
            patchOrder.pop_front();
        }
    } catch (...) {
        // A throw between the two containers could leave a key in one and not the other, so both
        // are emptied together.
        patches.clear();
        patchOrder.clear(); // only a cache: the next build samples again
    }
}

// The point where a river passes node (i, j): the plain centre, moved by two layers of smooth
// noise and a small jitter. It depends only on the seed and the node, so basins that share a node
// place it alike and their rivers meet.
std::pair<float, float> RiverGraph::Impl::center(int i, int j) const
{
    const uint64_t seedMix = static_cast<uint64_t>(seed) << 1;
    float warpX = 0.0f;
    float warpZ = 0.0f;
    for (const WarpOctave& o : kOct) {
        // Lattice corner and position within it. Floor division keeps this right for negative
        // nodes: i = -1 with period 16 gives corner -1 and fraction 15/16.
        const int ci = floorDiv(i, o.period);
        const int cj = floorDiv(j, o.period);
        const float p = static_cast<float>(o.period);
        const float fi = std::clamp(static_cast<float>(i - ci * o.period) / p, 0.0f, 1.0f);
        const float fj = std::clamp(static_cast<float>(j - cj * o.period) / p, 0.0f, 1.0f);
        const float si = smoothstep(fi);
        const float sj = smoothstep(fj);
        float vx[2][2];
        float vz[2][2];
        for (int b = 0; b < 2; ++b) {
            for (int a = 0; a < 2; ++a) {
                const uint64_t h = mix64(o.salt ^ seedMix ^ packXZ(ci + a, cj + b));
                // Ten bits mapped to -1..1, with separate bits for x and z. Adjacent lattice
                // squares share their corner values, so the warp has no jumps.
                vx[a][b] = static_cast<float>(h & 0x3FF) / 1023.0f * 2.0f - 1.0f;
                vz[a][b] = static_cast<float>((h >> 16) & 0x3FF) / 1023.0f * 2.0f - 1.0f;
            }
        }
        const float w00 = (1.0f - si) * (1.0f - sj);
        const float w10 = si * (1.0f - sj);
        const float w01 = (1.0f - si) * sj;
        const float w11 = si * sj;
        warpX += (vx[0][0] * w00 + vx[1][0] * w10 + vx[0][1] * w01 + vx[1][1] * w11) * o.amplitude;
        warpZ += (vz[0][0] * w00 + vz[1][0] * w10 + vz[0][1] * w01 + vz[1][1] * w11) * o.amplitude;
    }
    const uint64_t h = mix64(packXZ(i, j) ^ seedMix ^ 0x52495645524E4F44ull);
    // Five bits give 0..31, which becomes -6.0..6.4 blocks.
    const float jx = (static_cast<float>(h & 31) - 15.0f) * 0.4f;
    const float jz = (static_cast<float>((h >> 8) & 31) - 15.0f) * 0.4f;
    // The node centre goes through double so that 64 * i cannot overflow.
    const double baseX = 64.0 * static_cast<double>(i) + 32.0;
    const double baseZ = 64.0 * static_cast<double>(j) + 32.0;
    return {static_cast<float>(baseX + static_cast<double>(warpX + jx)),
            static_cast<float>(baseZ + static_cast<double>(warpZ + jz))};
}

namespace {

// The working state of one basin build; each step below fills the next part.
struct BasinBuild {
    const RiverGraph::Impl& impl;
    int cellX = 0;
    int cellZ = 0;
    uint64_t seedMix = 0;
    std::shared_ptr<Basin> basin;
    Grid g;
    std::vector<float> rain;
    std::unordered_map<int32_t, PitInfo> pits;
    std::vector<float> flow;
    std::vector<int32_t> kept;
    std::vector<RiverNode> nodes;
    std::vector<Vec2> P; // node points in blocks
    float cellX0 = 0.0f; // the cell's first block
    float cellZ0 = 0.0f;

    BasinBuild(const RiverGraph::Impl& owner, int cx, int cz);

    void sampleGrid();
    void smoothGrid();
    struct FloodScratch;
    PitInfo resolvePit(int p, FloodScratch& scratch);
    void drainRows(int row0, int row1, FloodScratch& scratch, std::vector<std::pair<int32_t, PitInfo>>& found);
    void drainCells();
    void accumulateFlow();
    void keepCandidateTrees();
    void makeNodes();
    void settleWaterLevels();
    Vec2 flowDirection(int k, float fx) const;
    void traceSegments();
    void placeLakes();
    void gatherStats();
};

BasinBuild::BasinBuild(const RiverGraph::Impl& owner, int cx, int cz)
    : impl(owner), cellX(floorDiv(cx, kCellNodes)), cellZ(floorDiv(cz, kCellNodes)),
      seedMix(static_cast<uint64_t>(owner.seed) << 1)
{
    // The constructor's cx and cz are node coordinates, floored to whole cells: node 50 lies in
    // cell 1 and node -1 in cell -1. The key is the cell's first node.
    const uint64_t cellKey = packXZ(kCellNodes * cellX, kCellNodes * cellZ);
    basin = std::make_shared<Basin>();
    basin->id = mix64(cellKey ^ seedMix ^ 0x424153494Eull);
    // Both indexes start out valid and empty, since a basin without rivers is returned before
    // buildTileIndex runs.
    basin->segmentTiles.start.assign(1, 0);
    basin->lakeTiles.start.assign(1, 0);
}

void BasinBuild::sampleGrid()
{
    // Both terms are multiples of 16, so the grid begins on a patch border: cell 1 starts at node
    // -32, which is patch -2.
    g.x0 = kCellNodes * cellX - kMargin;
    g.z0 = kCellNodes * cellZ - kMargin;
    g.height.resize(kGridCells);
    g.smooth.resize(kGridCells);
    g.continent.resize(kGridCells);
    g.down.assign(kGridCells, -2);
    g.kind.assign(kGridCells, DrainKind::Through);
    g.wet.resize(kGridCells);
    // The grid is whole patches: the patches the neighbours sampled are taken
    // as they are, the rest are sampled in bands on several threads. Each node
    // is a pure function of its place, so the grid is the same either way.
    const int px0 = floorDiv(g.x0, kPatch);
    const int pz0 = floorDiv(g.z0, kPatch);
    uint64_t keys[kGridPatches * kGridPatches];
    std::shared_ptr<const NodePatch> found[kGridPatches * kGridPatches];
    for (int j = 0; j < kGridPatches; ++j)
        for (int i = 0; i < kGridPatches; ++i)
            keys[j * kGridPatches + i] = packXZ(px0 + i, pz0 + j);
    impl.findPatches(keys, kGridPatches * kGridPatches, found);
    std::vector<int> missing;
    for (int k = 0; k < kGridPatches * kGridPatches; ++k)
        if (!found[k])
            missing.push_back(k);
    // Each band fills only its own entry of found, so the bands need no lock. All of them must be
    // done before the new patches are cached and copied below.
    impl.forEachBand(static_cast<int>(missing.size()), [&](int band) {
        const int k = missing[static_cast<size_t>(band)];
        found[k] = impl.samplePatch(px0 + k % kGridPatches, pz0 + k / kGridPatches);
    });
    std::vector<uint64_t> newKeys;
    std::vector<std::shared_ptr<const NodePatch>> newPatches;
    for (int k : missing) {
        newKeys.push_back(keys[k]);
        newPatches.push_back(found[k]);
    }
    impl.keepPatches(newKeys.data(), newPatches.data(), static_cast<int>(newKeys.size()));
    for (int k = 0; k < kGridPatches * kGridPatches; ++k) {
        const NodePatch& p = *found[k];
        const int col0 = (k % kGridPatches) * kPatch;
        const int row0 = (k / kGridPatches) * kPatch;
        for (int r = 0; r < kPatch; ++r) {
            const int c = (row0 + r) * kGridN + col0;
            std::memcpy(&g.height[c], &p.height[r * kPatch], kPatch * sizeof(float));
            std::memcpy(&g.continent[c], &p.continent[r * kPatch], kPatch * sizeof(float));
            std::memcpy(&g.wet[c], &p.wet[r * kPatch], kPatch * sizeof(float));
        }
    }
}

// A 9-tap tent, rows then columns, edges clamped. Four columns at a time
// where no tap is clamped; each sum adds its taps in the same order either way.
void BasinBuild::smoothGrid()
{
    // The weights add up to 25, hence the division after each pass. Clamping at the rim alters
    // only the outermost four nodes on each side, well inside the margin.
    static constexpr float kTent[9] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
    std::vector<float> tmp(kGridCells);
    auto rowTaps = [&](int row, int col) {
        float sum = 0.0f;
        for (int k = -4; k <= 4; ++k)
            sum += kTent[k + 4] * g.height[row * kGridN + std::clamp(col + k, 0, kGridN - 1)];
        return sum / 25.0f;
    };
    static_assert((kGridN - 8) % 4 == 0 && kGridN % 4 == 0);
    for (int row = 0; row < kGridN; ++row) {
        for (int col = 0; col < 4; ++col) {
            tmp[row * kGridN + col] = rowTaps(row, col);
            tmp[row * kGridN + kGridN - 1 - col] = rowTaps(row, kGridN - 1 - col);
        }
        const float* h = &g.height[row * kGridN];
        for (int col = 4; col < kGridN - 4; col += 4) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int k = -4; k <= 4; ++k)
                for (int l = 0; l < 4; ++l)
                    sum[l] += kTent[k + 4] * h[col + l + k];
            for (int l = 0; l < 4; ++l)
                tmp[row * kGridN + col + l] = sum[l] / 25.0f;
        }
    }
    // Needs the finished row pass in tmp. Clamping picks whole rows here, so every column can be
    // handled in groups of four.
    for (int row = 0; row < kGridN; ++row) {
        const float* taps[9];
        for (int k = -4; k <= 4; ++k)
            taps[k + 4] = &tmp[std::clamp(row + k, 0, kGridN - 1) * kGridN];
        for (int col = 0; col < kGridN; col += 4) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int k = 0; k < 9; ++k)
                for (int l = 0; l < 4; ++l)
                    sum[l] += kTent[k] * taps[k][col + l];
            for (int l = 0; l < 4; ++l)
                g.smooth[row * kGridN + col + l] = sum[l] / 25.0f;
        }
    }
}

// One flood's working arrays, reused by the pits of one band of rows.
struct BasinBuild::FloodScratch {
    std::vector<FloodEntry> queue;
    std::vector<float> best;          // sized on the band's first pit
    std::vector<uint32_t> bestStamp;
    uint32_t stamp = 0;
};

// A bounded priority flood from pit p: its spill level and outlet, or closed.
// Reads only the smoothed heights and writes only pit p's own cell.
PitInfo BasinBuild::resolvePit(int p, FloodScratch& scratch)
{
    const Greater greater;
    // Allocated only once a band meets a pit. Raising the stamp for each flood makes older values
    // in best count as unset, which saves clearing 43,264 entries per pit; stamps start at 1, so
    // the zeros match no flood.
    if (scratch.best.empty()) {
        scratch.best.assign(kGridCells, 0.0f);
        scratch.bestStamp.assign(kGridCells, 0);
    }
    std::vector<FloodEntry>& queue = scratch.queue;
    std::vector<float>& best = scratch.best;
    std::vector<uint32_t>& bestStamp = scratch.bestStamp;
    const uint32_t stamp = ++scratch.stamp;
    const float hp = g.smooth[p];
    queue.clear();
    best[p] = hp;
    bestStamp[p] = stamp;
    queue.push_back({hp, g.x0 + Grid::col(p), g.z0 + Grid::row(p), p});
    int pops = 0;
    int count = 0;
    int outlet = -1;
    float level = hp;
    while (!queue.empty() && pops < kPitMaxPops) {
        std::pop_heap(queue.begin(), queue.end(), greater);
        const FloodEntry e = queue.back();
        queue.pop_back();
        const int c = e.cell;
        // A cell is pushed again when a lower way to it turns up, and the older entry stays in the
        // heap. Its level no longer equals best, so it is dropped here without counting as a pop.
        if (best[c] != e.level)
            continue;
        // The first popped cell clearly lower than the pit is the outlet, and its level is the
        // highest point on the way. With a pit at 60, a rim at 63 and ground at 59 beyond, the
        // spill level is 63. The 0.001 margin keeps the link strictly downhill.
        if (c != p && g.smooth[c] < hp - 0.001f) {
            outlet = c;
            level = e.level;
            break;
        }
        ++pops;
        if (g.smooth[c] <= e.level)
            ++count;
        // Ring cells can be an outlet but are not expanded, because some of their neighbours would
        // lie outside the arrays.
        if (Grid::ring(c))
            continue;
        for (const Offset& o : kDir8) {
            const int m = c + o.dz * kGridN + o.dx;
            const float nl = std::max(e.level, g.smooth[m]);
            if (bestStamp[m] == stamp && best[m] <= nl)
                continue;
            best[m] = nl;
            bestStamp[m] = stamp;
            queue.push_back({nl, g.x0 + Grid::col(m), g.z0 + Grid::row(m), m});
            std::push_heap(queue.begin(), queue.end(), greater);
        }
    }
    // Reached when the flood used up its 320 pops or ran out of cells. The level is then still the
    // pit's own height.
    if (outlet < 0) {
        g.kind[p] = DrainKind::Closed;
        g.down[p] = -1;
    } else {
        g.down[p] = outlet;
    }
    return PitInfo{level, std::max(count, 1), outlet};
}

// The cells of rows [row0, row1): each cell's drain depends only on the
// smoothed heights and is written to the cell alone.
void BasinBuild::drainRows(int row0, int row1, FloodScratch& scratch, std::vector<std::pair<int32_t, PitInfo>>& found)
{
    for (int c = row0 * kGridN; c < row1 * kGridN; ++c) {
        if (!g.land(c))
            continue;
        const int col = Grid::col(c);
        const int row = Grid::row(c);
        const float wet = g.wet[c];
        // Wetness -1..1 becomes rain 0.45..1.55, with 0 giving 1.0. Sea cells were skipped above,
        // so they keep the 0 that drainCells assigned.
        rain[c] = std::clamp((wet + 1.0f) * 0.5f, 0.0f, 1.0f) * 1.1f + 0.45f;
        if (Grid::ring(c)) {
            g.kind[c] = DrainKind::Edge;
            g.down[c] = -1;
            continue;
        }
        const uint64_t nodeHash = packXZ(g.x0 + col, g.z0 + row) ^ seedMix;
        int chosen = -1;
        float bestScore = 0.0f;
        for (int k = 0; k < 8; ++k) {
            const Offset& o = kDir8[k];
            const int m = c + o.dz * kGridN + o.dx;
            const float drop = g.smooth[c] - g.smooth[m];
            // Level neighbours do not count as a way down, so a cell on flat ground is treated as
            // a pit too. This is what keeps all links strictly downhill.
            if (!(drop > 0.0f))
                continue;
            const uint64_t h = mix64(nodeHash ^ (0x464C4F5700ull + static_cast<uint64_t>(k) * 0x9E3779B9ull));
            const bool diagonal = o.dx != 0 && o.dz != 0;
            // Diagonal steps are longer, so their drop is scaled by 1 / sqrt 2. The jitter of
            // 0.68..1.0 lets a drop of 0.8 beat a straight drop of 1.0, which breaks up parallel
            // courses while the hash keeps the choice the same in each basin.
            const float score = drop * (diagonal ? 0.70710677f : 1.0f) *
                                (0.68f + static_cast<float>(h & 0x3FF) * 0.32f / 1023.0f);
            if (chosen < 0 || score > bestScore) {
                chosen = m;
                bestScore = score;
            }
        }
        if (chosen < 0) {
            found.emplace_back(c, resolvePit(c, scratch));
        } else if (!g.land(chosen)) {
            // The flow stops at the last land cell; traceSegments later draws the short run into
            // the sea from there.
            g.kind[c] = DrainKind::Sea;
            g.down[c] = -1;
        } else {
            g.down[c] = chosen;
        }
    }
}

// Rain on every land cell and the way each drains: the steepest (jittered)
// way down, the sea, the grid's edge, or a pit resolved by a flood. Bands of
// rows run on several threads; the pits they find are joined afterwards.
void BasinBuild::drainCells()
{
    rain.assign(kGridCells, 0.0f);
    constexpr int kDrainBands = 8;
    // 208 rows over 8 bands make 26 rows each. A band writes only the cells of its rows and its
    // own pit list, so the threads share no output; the map is filled afterwards on this one.
    constexpr int kRowsPerBand = (kGridN + kDrainBands - 1) / kDrainBands;
    std::vector<std::pair<int32_t, PitInfo>> found[kDrainBands];
    impl.forEachBand(kDrainBands, [&](int band) {
        FloodScratch scratch;
        drainRows(band * kRowsPerBand, std::min(kGridN, (band + 1) * kRowsPerBand), scratch, found[band]);
    });
    for (const auto& list : found)
        for (const auto& [cell, info] : list)
            pits[cell] = info;
}

// Highest cells first; every link goes strictly downhill.
void BasinBuild::accumulateFlow()
{
    flow = rain;
    // Higher first, then the higher index: one 64-bit key per cell sorts the
    // same order as comparing heights, several times faster.
    std::vector<uint64_t> order(kGridCells);
    for (int c = 0; c < kGridCells; ++c)
        order[c] = (static_cast<uint64_t>(~orderedBits(g.smooth[c])) << 32) | static_cast<uint32_t>(kGridCells - 1 - c);
    std::sort(order.begin(), order.end());
    for (uint64_t key : order) {
        // Undoes the low half of the key. By the time a cell passes its flow on, all cells
        // draining into it have done so, because they are strictly higher. The values -1 and -2 in
        // down both mean nothing to pass on.
        const int c = kGridCells - 1 - static_cast<int>(key & 0xFFFFFFFFu);
        if (g.down[c] >= 0)
            flow[g.down[c]] += flow[c];
    }
}

// Candidates, labelled by the last cell of their downstream chain; trees of
// fewer than six candidates are dropped.
void BasinBuild::keepCandidateTrees()
{
    std::vector<uint8_t> candidate(kGridCells, 0);
    std::vector<int32_t> label(kGridCells, -1);
    std::vector<int32_t> labelCount(kGridCells, 0);
    std::vector<int32_t> candidates;
    for (int c = 0; c < kGridCells; ++c) {
        if (g.land(c) && flow[c] >= kCandidateFlow) {
            candidate[c] = 1;
            candidates.push_back(c);
        }
    }
    std::vector<int32_t> path;
    // Walks down until a labelled cell or the end of the candidates, then labels the whole path.
    // Each cell joins a path once, so long rivers are not walked again for every candidate on
    // them.
    for (int32_t c : candidates) {
        path.clear();
        int32_t cur = c;
        int32_t lab = -1;
        for (;;) {
            if (label[cur] >= 0) {
                lab = label[cur];
                break;
            }
            path.push_back(cur);
            const int32_t d = g.down[cur];
            if (d < 0 || !candidate[d]) {
                lab = cur;
                break;
            }
            cur = d;
        }
        for (int32_t p : path)
            label[p] = lab;
        ++labelCount[lab];
    }
    for (int32_t c : candidates)
        if (labelCount[label[c]] >= kMinTreeCells)
            kept.push_back(c);
}

void BasinBuild::makeNodes()
{
    nodes.resize(kept.size());
    // Filled for all kept cells before any link is set, because a node's downstream cell may have
    // a higher index than its own.
    std::vector<int32_t> nodeOf(kGridCells, -1);
    for (size_t k = 0; k < kept.size(); ++k)
        nodeOf[kept[k]] = static_cast<int32_t>(k);
    for (size_t k = 0; k < kept.size(); ++k) {
        RiverNode& n = nodes[k];
        const int c = kept[k];
        n.gx = g.x0 + Grid::col(c);
        n.gz = g.z0 + Grid::row(c);
        n.cell = c;
        n.flow = roundToInt(flow[c]);
        n.kind = g.kind[c];
        n.pit = pits.count(c) != 0;
        const int dc = g.down[c];
        n.down = dc >= 0 ? nodeOf[dc] : -1;
        // The way down leaves the kept net, for example through a pit whose outlet is a sea cell,
        // so the chain ends here.
        if (n.down < 0 && n.kind == DrainKind::Through)
            n.kind = DrainKind::Closed;
    }
    for (RiverNode& n : nodes) {
        if (n.down >= 0)
            ++nodes[n.down].upstream;
        // Width grows a little slower than the square root of the flow: about 4 blocks for flow
        // 10, 11.8 for 100 and 34.7 for 1,000, held to 3..36.
        n.width = std::clamp(1.35f * std::pow(static_cast<float>(n.flow), 0.47f), 3.0f, 36.0f);
        n.order = n.flow < 40 ? 1 : n.flow < 150 ? 2 : n.flow < 500 ? 3 : 4;
    }
    P.resize(nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        auto [x, z] = impl.center(nodes[k].gx, nodes[k].gz);
        P[k] = {x, z};
    }
}

// Each chain settled from its downstream end; small rivers may fall.
void BasinBuild::settleWaterLevels()
{
    const int32_t seaLevel = impl.seaLevel;
    std::vector<uint8_t> visited(nodes.size(), 0);
    std::vector<int32_t> stack;
    for (size_t start = 0; start < nodes.size(); ++start) {
        if (visited[start])
            continue;
        stack.clear();
        // Links only go downhill, so a chain cannot loop; the bound is a guard.
        for (int32_t cur = static_cast<int32_t>(start); cur >= 0 && !visited[cur] && stack.size() < nodes.size();
             cur = nodes[cur].down)
            stack.push_back(cur);
        // Pops the most downstream node first, so nodes[n.down] is already settled when a node
        // reads its level and distance.
        while (!stack.empty()) {
            const int32_t k = stack.back();
            stack.pop_back();
            RiverNode& n = nodes[k];
            if (n.down < 0 || !visited[n.down]) {
                n.dist = 0;
                if (n.kind == DrainKind::Sea) {
                    n.baseY = n.waterY = seaLevel;
                } else {
                    const float h = n.pit ? pits[n.cell].level : g.smooth[n.cell];
                    // An inland end stands at least one block above the sea, while a river mouth
                    // sits exactly at sea level.
                    n.baseY = n.waterY = std::max(roundToInt(h), seaLevel + 1);
                }
            } else {
                const RiverNode& d = nodes[n.down];
                const double lx = 64.0 * (n.gx - d.gx);
                const double lz = 64.0 * (n.gz - d.gz);
                n.dist = d.dist + static_cast<int32_t>(std::lround(std::sqrt(lx * lx + lz * lz)));
                n.baseY = d.baseY;
                const float h = n.pit ? pits[n.cell].level : g.smooth[n.cell] - 2.0f;
                const int cap = std::max(roundToInt(h), seaLevel);
                const int div = n.order == 1 ? 96 : n.order == 2 ? 240 : 352;
                // The surface climbs one block per 96, 240 or 352 blocks of course, stays under
                // the ground cap, and is not allowed below the next node. For order 1 with baseY
                // 63 and dist 480 the climb gives 68; a cap of 66 lowers it to 66, and a
                // downstream level of 67 raises it to 67.
                n.waterY = std::max(d.waterY, std::min(n.baseY + n.dist / div, cap));
                const int drop = cap - d.waterY;
                // Falls take the spare height at once: 1 in 7 for drops of 4..9 and 1 in 3 from 10
                // up, at most 24 blocks. Nodes further up start from the raised level, since none
                // may lie below its downstream node.
                if (n.order <= 2 && drop >= 4) {
                    const uint64_t h2 = mix64(packXZ(n.gx, n.gz) ^ seedMix ^ 0x46414C4Cull);
                    if (h2 % (drop <= 9 ? 7u : 3u) == 0) {
                        n.waterY = d.waterY + std::min(drop, 24);
                        n.waterfall = true;
                    }
                }
            }
            visited[k] = 1;
        }
    }
}

Vec2 unitTo(Vec2 from, Vec2 to)
{
    // The minimum length avoids a division by zero; coinciding points give a zero vector.
    const Vec2 d = to - from;
    return (1.0f / std::max(length(d), 0.001f)) * d;
}

// Towards the node downstream; a river mouth points at its lowest sea
// neighbour; otherwise (fx, 0).
Vec2 BasinBuild::flowDirection(int k, float fx) const
{
    const RiverNode& n = nodes[k];
    if (n.down >= 0)
        return unitTo(P[k], P[n.down]);
    if (n.kind == DrainKind::Sea) {
        int bestCell = -1;
        for (const Offset& o : kDir8) {
            const int col = Grid::col(n.cell) + o.dx;
            const int row = Grid::row(n.cell) + o.dz;
            if (col < 0 || row < 0 || col >= kGridN || row >= kGridN)
                continue;
            const int m = row * kGridN + col;
            if (g.land(m))
                continue;
            if (bestCell < 0 || g.smooth[m] < g.smooth[bestCell])
                bestCell = m;
        }
        if (bestCell >= 0) {
            auto [x, z] = impl.center(g.x0 + Grid::col(bestCell), g.z0 + Grid::row(bestCell));
            return unitTo(P[k], Vec2{x, z});
        }
    }
    return Vec2{fx, 0.0f};
}

// A Hermite curve through the node points, bent by the meander noise, cut
// into straight pieces; only pieces that reach the cell are kept.
void BasinBuild::traceSegments()
{
    std::vector<TileEntry> segmentEntries;
    // Meander noise and its amplitude depend only on width and place. A curve's end and the next
    // curve's start use the same node, width and direction, so they get the same sideways shift
    // and join.
    auto meanderAt = [&](float w, Vec2 p) {
        const float s = 7.0f * w + 150.0f;
        return impl.meander.sample(p.x / s, p.z / s);
    };
    auto amplitude = [](float w) { return std::clamp(1.15f * w + 9.0f, 9.0f, 46.0f); };
    for (size_t k = 0; k < nodes.size(); ++k) {
        const RiverNode& n = nodes[k];
        const bool runOut = n.down < 0;
        // A chain ending inland or at the grid's edge has no further curve; the one arriving from
        // upstream still reaches its node.
        if (runOut && n.kind != DrainKind::Sea)
            continue;
        Vec2 P1;
        Vec2 T1;
        float w1;
        int y1;
        if (!runOut) {
            const RiverNode& d = nodes[n.down];
            P1 = P[n.down];
            w1 = d.width;
            y1 = d.waterY;
            T1 = flowDirection(n.down, 0.0f);
        } else {
            T1 = flowDirection(static_cast<int>(k), 1.0f);
            // The mouth runs 35.2 blocks on towards the sea, widening by up to 35 percent and
            // ending at sea level.
            P1 = P[k] + 35.2f * T1;
            w1 = std::min(1.35f * n.width, 36.0f);
            y1 = impl.seaLevel;
        }
        const Vec2 P0 = P[k];
        const float w0 = n.width;
        const int y0 = n.waterY;
        Vec2 T0 = flowDirection(static_cast<int>(k), 0.0f);
        const Vec2 D = P1 - P0;
        const float len = std::max(length(D), 0.001f);
        // A zero tangent is flowDirection's answer for an end without a direction. The straight
        // line between the points takes its place, so the curve stays defined.
        if (T0.x == 0.0f && T0.z == 0.0f)
            T0 = (1.0f / len) * D;
        if (T1.x == 0.0f && T1.z == 0.0f)
            T1 = (1.0f / len) * D;

        const float span = std::max(len, 1.0f);
        // Pieces are about 14 blocks long, but at least 8 per curve: a 64-block link would need 5
        // and gets 8, a 200-block link gets 15.
        const int pieces = std::clamp(static_cast<int>(std::ceil(span / 14.0f)), 8, 160);
        const float m = 0.62f * span;
        const int fallPiece = std::max(1, roundToInt(0.6f * static_cast<float>(pieces)));
        const bool fall = n.waterfall && y0 - y1 >= 3;

        const float t0Len = std::max(length(T0), 0.001f);
        Vec2 prev = P0 + (amplitude(w0) * meanderAt(w0, P0) / t0Len) * Vec2{-T0.z, T0.x};
        for (int i = 1; i <= pieces; ++i) {
            const float tPrev = static_cast<float>(i - 1) / static_cast<float>(pieces);
            const float t = static_cast<float>(i) / static_cast<float>(pieces);
            const float t2 = t * t;
            const float t3 = t2 * t;
            const float wt = w0 + (w1 - w0) * t;
            const Vec2 H = (2.0f * t3 - 3.0f * t2 + 1.0f) * P0 + ((t3 - 2.0f * t2 + t) * m) * T0 +
                           (-2.0f * t3 + 3.0f * t2) * P1 + ((t3 - t2) * m) * T1;
            const bool lastRunOut = runOut && i == pieces;
            Vec2 Q = H;
            if (!lastRunOut) {
                const Vec2 dH = (6.0f * t2 - 6.0f * t) * P0 + ((3.0f * t2 - 4.0f * t + 1.0f) * m) * T0 +
                                (6.0f * t - 6.0f * t2) * P1 + ((3.0f * t2 - 2.0f * t) * m) * T1;
                // Shifts the point at right angles to the curve's derivative. On a run into the
                // sea the shift fades with 1 - t and the last point takes none, so the mouth ends
                // exactly at P1.
                const float scale = amplitude(wt) * meanderAt(wt, H) / std::max(length(dH), 0.001f);
                const Vec2 offset = scale * Vec2{-dH.z, dH.x};
                Q = runOut ? H + (1.0f - t) * offset : H + offset;
            }

            RiverSegment S;
            S.x0 = prev.x;
            S.z0 = prev.z;
            S.x1 = Q.x;
            S.z1 = Q.z;
            S.width0 = w0 + (w1 - w0) * tPrev;
            S.width1 = wt;
            if (fall) {
                // The whole drop falls within one piece. With 8 pieces it is the fifth: pieces
                // 1..4 stay at y0, piece 5 goes from y0 to y1, and 6..8 stay at y1.
                S.waterY0 = i <= fallPiece ? y0 : y1;
                S.waterY1 = i < fallPiece ? y0 : y1;
                S.waterfall = i == fallPiece;
            } else {
                S.waterY0 = roundToInt(static_cast<float>(y0) + static_cast<float>(y1 - y0) * tPrev);
                S.waterY1 = roundToInt(static_cast<float>(y0) + static_cast<float>(y1 - y0) * t);
            }
            S.order = n.order;
            S.source = i == 1 && n.upstream == 0;
            S.confluence = i == 1 && n.upstream >= 2;
            S.outlet = lastRunOut;
            // Advanced before the overlap test, because the next piece must start here even when
            // this one is discarded.
            prev = Q;

            const float reach = 0.5f * std::max(S.width0, S.width1) + 14.0f * static_cast<float>(std::min<int>(S.order, 4)) + 20.0f;
            const float minX = std::min(S.x0, S.x1);
            const float maxX = std::max(S.x0, S.x1);
            const float minZ = std::min(S.z0, S.z1);
            const float maxZ = std::max(S.z0, S.z1);
            // Kept with 128 blocks more than the reach used for the tiles, so the basin also holds
            // pieces lying just outside its cell. The index taken next is the piece's place in the
            // kept list, not its number on the curve.
            if (!overlapsCell(minX, minZ, maxX, maxZ, reach + 128.0f, cellX0, cellZ0))
                continue;
            const uint32_t index = static_cast<uint32_t>(basin->segments.size());
            basin->segments.push_back(S);
            addTiles(segmentEntries, index, minX, minZ, maxX, maxZ, reach);
        }
    }
    buildTileIndex(basin->segmentTiles, segmentEntries);
}

// Lakes on the larger pits that reach the cell.
void BasinBuild::placeLakes()
{
    std::vector<TileEntry> lakeEntries;
    for (const RiverNode& n : nodes) {
        if (!n.pit)
            continue;
        const PitInfo& pit = pits[n.cell];
        // Small pits become lakes only on rivers with a flow of 90 or more.
        if (pit.count < 3 && n.flow < 90)
            continue;
        auto [cxf, czf] = impl.center(n.gx, n.gz);
        BasinLake L;
        L.x = cxf;
        L.z = czf;
        // The radius of a circle with 0.64 times the flooded cells' area, held to 26..160: 12
        // cells give about 100 blocks.
        L.radius = std::clamp(0.8f * 64.0f * std::sqrt(static_cast<float>(pit.count) / 3.14159f), 26.0f, 160.0f);
        L.waterY = std::max(n.waterY, impl.seaLevel + 1);
        // Depth follows the river's order, from 5 blocks at order 1 to 11 at order 4.
        L.bedY = L.waterY - (2 * n.order + 3);
        if (!overlapsCell(L.x, L.z, L.x, L.z, 1.42f * L.radius + 40.0f, cellX0, cellZ0))
            continue;
        const uint64_t h = mix64(packXZ(n.gx, n.gz) ^ seedMix ^ 0x4C414B455348ull);
        constexpr float kPhaseStep = 6.2831853f / 4096.0f;
        // Three separate 12-bit fields of one hash, each mapped to an angle from 0 up to just
        // under a full turn.
        L.phase0 = static_cast<float>(h & 0xFFF) * kPhaseStep;
        L.phase1 = static_cast<float>((h >> 12) & 0xFFF) * kPhaseStep;
        L.phase2 = static_cast<float>((h >> 24) & 0xFFF) * kPhaseStep;
        L.order = n.order;
        L.outlet = true;
        basin->lakes.push_back(L);
    }
    for (size_t i = 0; i < basin->lakes.size(); ++i) {
        const BasinLake& L = basin->lakes[i];
        addTiles(lakeEntries, static_cast<uint32_t>(i), L.x, L.z, L.x, L.z, 1.42f * L.radius + 32.0f);
    }
    buildTileIndex(basin->lakeTiles, lakeEntries);
}

// Statistics over the nodes inside the cell itself.
void BasinBuild::gatherStats()
{
    RiverGraphStats& st = basin->stats;
    constexpr uint64_t kPrime = 0x100000001B3ull;
    st.hash = 0x14650FB0739D0383ull;
    const int cellNodeX0 = kCellNodes * cellX;
    const int cellNodeZ0 = kCellNodes * cellZ;
    for (const RiverNode& n : nodes) {
        // Margin nodes belong to other cells, so each node is counted by one basin only.
        if (n.gx < cellNodeX0 || n.gx >= cellNodeX0 + kCellNodes || n.gz < cellNodeZ0 || n.gz >= cellNodeZ0 + kCellNodes)
            continue;
        ++st.nodes;
        st.maxWidth = std::max(st.maxWidth, n.width);
        if (n.down >= 0)
            ++st.edges;
        if (n.upstream == 0)
            ++st.sources;
        if (n.upstream >= 2)
            ++st.confluences;
        if (n.down < 0 && n.kind == DrainKind::Sea)
            ++st.outlets;
        // Only chains cut off by the grid's edge clear this flag; closed inland ends do not.
        if (n.down < 0 && n.kind == DrainKind::Edge)
            st.allReachOcean = false;
        // Each value is mixed in turn, so the hash depends on the node order. That order is fixed:
        // nodes follow the ascending cell index of the grid.
        st.hash = (st.hash ^ packXZ(n.gx, n.gz)) * kPrime;
        st.hash = (st.hash ^ static_cast<uint64_t>(static_cast<int64_t>(n.flow))) * kPrime;
        st.hash = (st.hash ^ static_cast<uint64_t>(static_cast<int64_t>(n.waterY))) * kPrime;
        st.hash = (st.hash ^ static_cast<uint64_t>(n.order)) * kPrime;
        if (n.down >= 0) {
            const RiverNode& d = nodes[n.down];
            if (d.width + 0.001f < n.width)
                st.downstreamWidthMonotonic = false;
            if (g.smooth[d.cell] >= g.smooth[n.cell])
                st.acyclic = false;
        }
    }
    st.lakes = static_cast<int32_t>(basin->lakes.size());
}

} // namespace

std::shared_ptr<const Basin> RiverGraph::Impl::build(int cx, int cz) const
{
    BasinBuild b(*this, cx, cz);
    b.sampleGrid();
    b.smoothGrid();
    b.drainCells();
    b.accumulateFlow();
    b.keepCandidateTrees();
    // No rivers: the later steps are skipped and the hash comes from the basin's id, so empty
    // basins at different places still differ.
    if (b.kept.empty()) {
        b.basin->stats.hash = mix64(b.basin->id);
        return b.basin;
    }
    b.makeNodes();
    b.settleWaterLevels();
    // 64-bit: the basins beside the last one begin past 2^31.
    b.cellX0 = static_cast<float>(int64_t{kCellBlocks} * b.cellX);
    b.cellZ0 = static_cast<float>(int64_t{kCellBlocks} * b.cellZ);
    // Needs cellX0 and cellZ0, which the overlap tests compare against. Statistics come last
    // because they count the lakes that were kept.
    b.traceSegments();
    b.placeLakes();
    b.gatherStats();
    return b.basin;
}

} // namespace tevak2
