#include "world/gen/JadeGen.h"

#include "world/gen/WorldGen.h"

#include "world/ChunkPos.h"
#include "world/gen/ElectricCaveCache.h"
#include "world/gen/GenMath.h"
#include "world/gen/JadeFeatures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

namespace tevak2 {

using gen::floorDiv;
using gen::roundHalfAway;

namespace {

constexpr uint32_t kCaveSalt = 0x0E1EC7C4u;
constexpr uint32_t kMouthSalt = 0xF007CA7Eu;
constexpr size_t kMaxCachedCaves = 32767;

// Lavender cliff region, natural and cliff heights of the square of columns
// that the mouth search reads (search radius 28 plus the two-block
// neighbours). The region is known for every column; heights are filled on
// first use. Columns beyond the square are asked of the generator.
class CliffHeights {
public:
    static constexpr int kRadius = 30;
    static constexpr int kSide = 2 * kRadius + 1;

    CliffHeights(const WorldGen& gen, int cx, int cz)
        : gen_(gen),
          x0_(cx - kRadius),
          z0_(cz - kRadius),
          region_(kSide * kSide),
          natural_(kSide * kSide, kUnknown),
          cliff_(kSide * kSide, kUnknown)
    {
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
                region_[j * kSide + i] = gen.lavenderCliffRegionAt(x0_ + i, z0_ + j) ? 1 : 0;
        // The slabs of every cell next to a column of the square, built once:
        // the per-thread slab memo would keep evicting some of these cells.
        cellX0_ = floorDiv(x0_, jade::kSlabCell) - 1;
        cellZ0_ = floorDiv(z0_, jade::kSlabCell) - 1;
        cellsX_ = floorDiv(x0_ + kSide - 1, jade::kSlabCell) + 1 - cellX0_ + 1;
        cellsZ_ = floorDiv(z0_ + kSide - 1, jade::kSlabCell) + 1 - cellZ0_ + 1;
        slabs_.resize(size_t(cellsX_) * cellsZ_ * jade::kSlabsPerCell);
        for (int j = 0; j < cellsZ_; ++j)
            for (int i = 0; i < cellsX_; ++i)
                jade::buildCellSlabs(gen, cellX0_ + i, cellZ0_ + j, cellSlabs(i, j));
        binSlabs();
    }

    bool region(int x, int z) const
    {
        const int k = slot(x, z);
        return k >= 0 ? region_[k] != 0 : gen_.lavenderCliffRegionAt(x, z);
    }
    int natural(int x, int z)
    {
        const int k = slot(x, z);
        if (k < 0)
            return gen_.jadeNaturalHeight(x, z);
        if (natural_[k] == kUnknown)
            natural_[k] = gen_.jadeNaturalHeight(x, z);
        return natural_[k];
    }
    // lavenderCliffHeightAt: -1 outside the region.
    int cliff(int x, int z)
    {
        const int k = slot(x, z);
        if (k < 0)
            return gen_.lavenderCliffHeightAt(x, z);
        if (cliff_[k] == kUnknown)
            cliff_[k] = region_[k] ? natural(x, z) + raise(x, z) : -1;
        return cliff_[k];
    }

private:
    static constexpr int kUnknown = INT_MIN;
    static constexpr int kBin = 8;
    static constexpr int kBins = (kSide + kBin - 1) / kBin;

    jade::CliffSlab* cellSlabs(int i, int j) { return &slabs_[(size_t(j) * cellsX_ + i) * jade::kSlabsPerCell]; }

    // Lists, for each 8 x 8 bin of the square, the slabs whose 16-block reach
    // meets it. A slab covers only columns of its own cell's 3 x 3 cells, so
    // the highest covering raise over a bin's list is jade::cliffRaiseAt.
    void binSlabs()
    {
        std::vector<std::vector<uint32_t>> bins(kBins * kBins);
        for (size_t k = 0; k < slabs_.size(); ++k) {
            const jade::CliffSlab& s = slabs_[k];
            const int32_t rx = static_cast<int32_t>(static_cast<uint32_t>(s.cx) - static_cast<uint32_t>(x0_));
            const int32_t rz = static_cast<int32_t>(static_cast<uint32_t>(s.cz) - static_cast<uint32_t>(z0_));
            if (rx < -16 || rz < -16 || rx > kSide - 1 + 16 || rz > kSide - 1 + 16)
                continue;
            const int bx0 = std::max(rx - 16, 0) / kBin, bx1 = std::min(rx + 16, kSide - 1) / kBin;
            const int bz0 = std::max(rz - 16, 0) / kBin, bz1 = std::min(rz + 16, kSide - 1) / kBin;
            for (int bz = bz0; bz <= bz1; ++bz)
                for (int bx = bx0; bx <= bx1; ++bx)
                    bins[bz * kBins + bx].push_back(static_cast<uint32_t>(k));
        }
        binStart_.assign(1, 0);
        for (const std::vector<uint32_t>& b : bins) {
            binSlabs_.insert(binSlabs_.end(), b.begin(), b.end());
            binStart_.push_back(static_cast<uint32_t>(binSlabs_.size()));
        }
    }

    // jade::cliffRaiseAt for a column of the square, from the slabs built above.
    int raise(int x, int z) const
    {
        const int b = ((z - z0_) / kBin) * kBins + (x - x0_) / kBin;
        int r = 0;
        for (uint32_t k = binStart_[b]; k < binStart_[b + 1]; ++k) {
            const jade::CliffSlab& s = slabs_[binSlabs_[k]];
            if (s.raise > r && jade::slabCovers(s, x, z))
                r = s.raise;
        }
        return r;
    }

    int slot(int x, int z) const
    {
        const int i = x - x0_, j = z - z0_;
        return static_cast<unsigned>(i) < kSide && static_cast<unsigned>(j) < kSide ? j * kSide + i : -1;
    }

    const WorldGen& gen_;
    int x0_, z0_;
    std::vector<uint8_t> region_;
    std::vector<int> natural_;
    std::vector<int> cliff_;
    int cellX0_ = 0, cellZ0_ = 0, cellsX_ = 0, cellsZ_ = 0;
    std::vector<jade::CliffSlab> slabs_;
    std::vector<uint32_t> binStart_; // kBins * kBins + 1 offsets into binSlabs_
    std::vector<uint32_t> binSlabs_;
};

std::optional<WorldGen::JadeElectricCave> solveElectricCave(const WorldGen& gen, int cellX, int cellZ)
{
    const uint32_t h = gen.cellHash(cellX, cellZ, kCaveSalt);
    const float phase = static_cast<float>(h >> 24) * 0.024543693f;
    const int cx = static_cast<int32_t>(32u * static_cast<uint32_t>(cellX) + 8u + (h >> 8) % 17u);
    const int cz = static_cast<int32_t>(32u * static_cast<uint32_t>(cellZ) + 8u + (h >> 16) % 17u);
    CliffHeights heights(gen, cx, cz);
    auto K = [&](int x, int z) { return heights.cliff(x, z); };

    // The mouth: a low column whose raised diagonal corner points the tunnel into the cliff.
    bool found = false;
    uint32_t best = 0xFFFFFFFFu;
    glm::ivec3 mouth{0};
    glm::ivec2 dir{0};
    for (int b = -28; b <= 28; ++b) {
        for (int a = -28; a <= 28; ++a) {
            const int x = cx + a, z = cz + b;
            // Every case needs its diagonal column at least 8 above the natural
            // height, which only the lavender cliff region reaches.
            if (!heights.region(x + 2, z + 2) && !heights.region(x + 2, z - 2) && !heights.region(x - 2, z + 2)
                && !heights.region(x - 2, z - 2))
                continue;
            const int n = heights.natural(x, z);
            if (K(x, z) > n + 10)
                continue;
            const int t = n + 10, q = n + 8;
            glm::ivec2 d;
            if (K(x + 2, z) <= t && K(x, z + 2) <= t && K(x + 2, z + 2) >= q)
                d = {-1, -1};
            else if (K(x + 2, z) <= t && K(x, z - 2) <= t && K(x + 2, z - 2) >= q)
                d = {-1, 1};
            else if (K(x - 2, z) <= t && K(x, z + 2) <= t && K(x - 2, z + 2) >= q)
                d = {1, -1};
            else if (K(x - 2, z) <= t && K(x, z - 2) <= t && K(x - 2, z - 2) >= q)
                d = {1, 1};
            else
                continue;
            const uint32_t score = gen.cellHash(x, z, kMouthSalt) + (static_cast<uint32_t>(a * a + b * b) << 16);
            if (!found || score < best) {
                found = true;
                best = score;
                mouth = {x, n + 2, z};
                dir = d;
            }
        }
    }
    if (!found)
        return std::nullopt;

    WorldGen::JadeElectricCave cave;
    cave.mouth = mouth;
    cave.dir = dir;
    bool entered = false;
    size_t lastRaised = 0;
    for (int k = -3; k <= 39; ++k) {
        const float kf = static_cast<float>(k);
        const int w =
            roundHalfAway(1.45f * std::sin(0.43f * kf + phase) + 0.75f * std::sin(0.37f * phase + 0.17f * kf));
        const int x = mouth.x + k * dir.x - dir.y * w;
        const int z = mouth.z + k * dir.y + dir.x * w;
        const int y = std::max(mouth.y + roundHalfAway(std::sin(0.29f * kf + phase)) - std::max(k, 0) / 6, 6);
        const bool raised = K(x, z) >= heights.natural(x, z) + 8;
        entered = entered || raised;
        if (k >= 20 && entered && !raised)
            break;
        cave.path.push_back({x, y, z});
        if (raised)
            lastRaised = cave.path.size();
    }
    cave.path.resize(lastRaised);
    if (!entered || cave.path.size() < 24)
        return std::nullopt;
    return cave;
}

} // namespace

bool JadeGenerator::electricCave(int cellX, int cellZ, JadeElectricCave& out) const
{
    out = JadeElectricCave{};
    if (wg_.mode_ != GenMode::Jade)
        return false;

    const uint64_t key = gen::pairKey(cellX, cellZ);
    WorldGen::ElectricCaveCache& cache = *wg_.electricCaves_;
    WorldGen::ElectricCaveCache::Result result;
    std::promise<std::optional<JadeElectricCave>> promise;
    bool solveHere = false;
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.caves.find(key);
        if (it != cache.caves.end()) {
            result = it->second;
        } else {
            // Callers already waiting keep their own copies of the futures.
            if (cache.caves.size() > kMaxCachedCaves)
                cache.caves.clear();
            result = promise.get_future().share();
            cache.caves.emplace(key, result);
            solveHere = true;
        }
    }

    if (solveHere) {
        cache.solveCount.fetch_add(1, std::memory_order_relaxed);
        try {
            promise.set_value(solveElectricCave(wg_, cellX, cellZ));
        } catch (...) {
            // A failed solve must neither stay cached nor leave its waiters hanging.
            {
                std::lock_guard<std::mutex> lock(cache.mutex);
                cache.caves.erase(key);
            }
            promise.set_exception(std::current_exception());
            throw;
        }
    }

    const std::optional<JadeElectricCave>& cave = result.get();
    if (!cave)
        return false;
    out = *cave;
    return true;
}

std::vector<JadeOrePrediction> JadeGenerator::predictOres(ChunkPos pos) const
{
    std::vector<JadeOrePrediction> out;
    if (wg_.mode_ != GenMode::Jade)
        return out;
    const int X0 = pos.x * 16, Z0 = pos.z * 16;

    jade::FlintBoulder fb;
    if (jade::flintBoulderOf(wg_, pos.x, pos.z, fb))
        out.push_back({BlockId::DenseRoseFlint, {fb.px, gen::clampi(fb.base + 1, 1, 254), fb.pz}});

    jade::SiliconCluster sc;
    if (jade::siliconClusterOf(wg_, pos.x, pos.z, sc))
        out.push_back({BlockId::SiliconCrystal, {sc.px, gen::clampi(sc.s + 1, 1, 254), sc.pz}});

    for (int j = gen::floorDiv(Z0, jade::kPitCell); j <= gen::floorDiv(Z0 + 15, jade::kPitCell); ++j) {
        for (int i = gen::floorDiv(X0, jade::kPitCell); i <= gen::floorDiv(X0 + 15, jade::kPitCell); ++i) {
            jade::VibraphonePit pit;
            if (!jade::vibraphonePitCandidate(wg_, i, j, pit))
                continue;
            if ((pit.cx >> 4) != pos.x || (pit.cz >> 4) != pos.z || !jade::vibraphonePitValid(wg_, pit))
                continue;
            const int s = wg_.surfaceHeight(pit.cx + pit.ri, pit.cz);
            out.push_back({BlockId::VibraphoneOre,
                           {pit.cx + pit.ri, std::min(std::max(s - pit.depth, 6) + 2, 254), pit.cz}});
            const int rim = gen::clampi(wg_.surfaceHeight(pit.cx + pit.ri + 1, pit.cz), 1, 254);
            out.push_back({BlockId::JadeCrystal, {pit.cx + pit.ri + 1, rim, pit.cz}});
        }
    }

    if (pos.x % 2 == 0 && pos.z % 2 == 0) {
        const int i = pos.x / 2, j = pos.z / 2;
        // A cheap look for lavender cliffs near the cell before asking for its cave.
        bool nearCliff = false;
        for (int q = 0; q <= 8 && !nearCliff; ++q)
            for (int p = 0; p <= 8 && !nearCliff; ++p)
                nearCliff = lavenderCliffRegionAt(32 * i - 16 + 8 * p, 32 * j - 16 + 8 * q);
        JadeElectricCave cave;
        if (nearCliff && electricCave(i, j, cave)) {
            const glm::ivec3 last = cave.path.back();
            for (const glm::ivec3& p : cave.path) {
                if (p == last)
                    continue;
                const uint32_t r = jade::conductiveHash(wg_.seed_, p.x, p.y, p.z);
                if (r & 1u)
                    continue;
                const int side = (r & 8u) ? 3 : -3;
                const int y = gen::clampi(p.y + static_cast<int>((r >> 5) % 3u), 2, 255) - 1;
                out.push_back({BlockId::ConductiveOre, {p.x - side * cave.dir.y, y, p.z + side * cave.dir.x}});
                break;
            }
            out.push_back({BlockId::ElectricOre, {last.x, std::max(last.y, 4) - 3, last.z}});
        }
    }

    for (int k = 0; k < 10; ++k) {
        jade::ElementalOre eo;
        if (jade::elementalOreOf(wg_, pos.x, pos.z, k, eo))
            out.push_back({eo.ore, {eo.x, eo.y0, eo.z}});
    }

    jade::KineticGeode g;
    if (jade::kineticGeodeOf(wg_, pos.x, pos.z, g)) {
        const int in2 = (3 + g.e) * (3 + g.e), out2 = (4 + g.e) * (4 + g.e);
        bool done = false;
        for (int dy = -6; dy <= 6 && !done; ++dy) {
            for (int dz = -6; dz <= 6 && !done; ++dz) {
                for (int dx = -6; dx <= 6 && !done; ++dx) {
                    const int d = dx * dx + dy * dy + dz * dz;
                    const int x = g.gx + dx, y = g.gy + dy, z = g.gz + dz;
                    if (d >= in2 && d <= out2 && jade::kineticShellOre(wg_.seed_, x, y, z)) {
                        out.push_back({BlockId::KineticOre, {x, gen::clampi(y, 1, 254), z}});
                        done = true;
                    }
                }
            }
        }
    }
    return out;
}

} // namespace tevak2
