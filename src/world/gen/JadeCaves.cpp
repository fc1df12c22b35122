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
        : m_gen(gen),
          m_x0(cx - kRadius),
          m_z0(cz - kRadius),
          m_region(kSide * kSide),
          m_natural(kSide * kSide, kUnknown),
          m_cliff(kSide * kSide, kUnknown)
    {
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
                m_region[j * kSide + i] = gen.lavenderCliffRegionAt(m_x0 + i, m_z0 + j) ? 1 : 0;
        // The slabs of every cell next to a column of the square, built once:
        // the per-thread slab memo would keep evicting some of these cells.
        m_cellX0 = floorDiv(m_x0, jade::kSlabCell) - 1;
        m_cellZ0 = floorDiv(m_z0, jade::kSlabCell) - 1;
        m_cellsX = floorDiv(m_x0 + kSide - 1, jade::kSlabCell) + 1 - m_cellX0 + 1;
        m_cellsZ = floorDiv(m_z0 + kSide - 1, jade::kSlabCell) + 1 - m_cellZ0 + 1;
        m_slabs.resize(size_t(m_cellsX) * m_cellsZ * jade::kSlabsPerCell);
        for (int j = 0; j < m_cellsZ; ++j)
            for (int i = 0; i < m_cellsX; ++i)
                jade::buildCellSlabs(gen, m_cellX0 + i, m_cellZ0 + j, cellSlabs(i, j));
        binSlabs();
    }

    bool region(int x, int z) const
    {
        const int k = slot(x, z);
        return k >= 0 ? m_region[k] != 0 : m_gen.lavenderCliffRegionAt(x, z);
    }
    int natural(int x, int z)
    {
        const int k = slot(x, z);
        if (k < 0)
            return m_gen.jadeNaturalHeight(x, z);
        if (m_natural[k] == kUnknown)
            m_natural[k] = m_gen.jadeNaturalHeight(x, z);
        return m_natural[k];
    }
    // lavenderCliffHeightAt: -1 outside the region.
    int cliff(int x, int z)
    {
        const int k = slot(x, z);
        if (k < 0)
            return m_gen.lavenderCliffHeightAt(x, z);
        if (m_cliff[k] == kUnknown)
            m_cliff[k] = m_region[k] ? natural(x, z) + raise(x, z) : -1;
        return m_cliff[k];
    }

private:
    static constexpr int kUnknown = INT_MIN;
    static constexpr int kBin = 8;
    static constexpr int kBins = (kSide + kBin - 1) / kBin;

    jade::CliffSlab* cellSlabs(int i, int j) { return &m_slabs[(size_t(j) * m_cellsX + i) * jade::kSlabsPerCell]; }

    // Lists, for each 8 x 8 bin of the square, the slabs whose 16-block reach
    // meets it. A slab covers only columns of its own cell's 3 x 3 cells, so
    // the highest covering raise over a bin's list is jade::cliffRaiseAt.
    void binSlabs()
    {
        std::vector<std::vector<uint32_t>> bins(kBins * kBins);
        for (size_t k = 0; k < m_slabs.size(); ++k) {
            const jade::CliffSlab& s = m_slabs[k];
            const int32_t rx = static_cast<int32_t>(static_cast<uint32_t>(s.cx) - static_cast<uint32_t>(m_x0));
            const int32_t rz = static_cast<int32_t>(static_cast<uint32_t>(s.cz) - static_cast<uint32_t>(m_z0));
            if (rx < -16 || rz < -16 || rx > kSide - 1 + 16 || rz > kSide - 1 + 16)
                continue;
            const int bx0 = std::max(rx - 16, 0) / kBin, bx1 = std::min(rx + 16, kSide - 1) / kBin;
            const int bz0 = std::max(rz - 16, 0) / kBin, bz1 = std::min(rz + 16, kSide - 1) / kBin;
            for (int bz = bz0; bz <= bz1; ++bz)
                for (int bx = bx0; bx <= bx1; ++bx)
                    bins[bz * kBins + bx].push_back(static_cast<uint32_t>(k));
        }
        m_binStart.assign(1, 0);
        for (const std::vector<uint32_t>& b : bins) {
            m_binSlabs.insert(m_binSlabs.end(), b.begin(), b.end());
            m_binStart.push_back(static_cast<uint32_t>(m_binSlabs.size()));
        }
    }

    // jade::cliffRaiseAt for a column of the square, from the slabs built above.
    int raise(int x, int z) const
    {
        const int b = ((z - m_z0) / kBin) * kBins + (x - m_x0) / kBin;
        int r = 0;
        for (uint32_t k = m_binStart[b]; k < m_binStart[b + 1]; ++k) {
            const jade::CliffSlab& s = m_slabs[m_binSlabs[k]];
            if (s.raise > r && jade::slabCovers(s, x, z))
                r = s.raise;
        }
        return r;
    }

    int slot(int x, int z) const
    {
        const int i = x - m_x0, j = z - m_z0;
        return static_cast<unsigned>(i) < kSide && static_cast<unsigned>(j) < kSide ? j * kSide + i : -1;
    }

    const WorldGen& m_gen;
    int m_x0, m_z0;
    std::vector<uint8_t> m_region;
    std::vector<int> m_natural;
    std::vector<int> m_cliff;
    int m_cellX0 = 0, m_cellZ0 = 0, m_cellsX = 0, m_cellsZ = 0;
    std::vector<jade::CliffSlab> m_slabs;
    std::vector<uint32_t> m_binStart; // kBins * kBins + 1 offsets into m_binSlabs
    std::vector<uint32_t> m_binSlabs;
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
    if (m_wg.m_mode != GenMode::Jade)
        return false;

    const uint64_t key = gen::pairKey(cellX, cellZ);
    WorldGen::ElectricCaveCache& cache = *m_wg.m_electricCaves;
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
            promise.set_value(solveElectricCave(m_wg, cellX, cellZ));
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
    if (m_wg.m_mode != GenMode::Jade)
        return out;
    const int X0 = pos.x * 16, Z0 = pos.z * 16;

    jade::FlintBoulder fb;
    if (jade::flintBoulderOf(m_wg, pos.x, pos.z, fb))
        out.push_back({BlockId::DenseRoseFlint, {fb.px, gen::clampi(fb.base + 1, 1, 254), fb.pz}});

    jade::SiliconCluster sc;
    if (jade::siliconClusterOf(m_wg, pos.x, pos.z, sc))
        out.push_back({BlockId::SiliconCrystal, {sc.px, gen::clampi(sc.s + 1, 1, 254), sc.pz}});

    for (int j = gen::floorDiv(Z0, jade::kPitCell); j <= gen::floorDiv(Z0 + 15, jade::kPitCell); ++j) {
        for (int i = gen::floorDiv(X0, jade::kPitCell); i <= gen::floorDiv(X0 + 15, jade::kPitCell); ++i) {
            jade::VibraphonePit pit;
            if (!jade::vibraphonePitCandidate(m_wg, i, j, pit))
                continue;
            if ((pit.cx >> 4) != pos.x || (pit.cz >> 4) != pos.z || !jade::vibraphonePitValid(m_wg, pit))
                continue;
            const int s = m_wg.surfaceHeight(pit.cx + pit.ri, pit.cz);
            out.push_back({BlockId::VibraphoneOre,
                           {pit.cx + pit.ri, std::min(std::max(s - pit.depth, 6) + 2, 254), pit.cz}});
            const int rim = gen::clampi(m_wg.surfaceHeight(pit.cx + pit.ri + 1, pit.cz), 1, 254);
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
                const uint32_t r = jade::conductiveHash(m_wg.m_seed, p.x, p.y, p.z);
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
        if (jade::elementalOreOf(m_wg, pos.x, pos.z, k, eo))
            out.push_back({eo.ore, {eo.x, eo.y0, eo.z}});
    }

    jade::KineticGeode g;
    if (jade::kineticGeodeOf(m_wg, pos.x, pos.z, g)) {
        const int in2 = (3 + g.e) * (3 + g.e), out2 = (4 + g.e) * (4 + g.e);
        bool done = false;
        for (int dy = -6; dy <= 6 && !done; ++dy) {
            for (int dz = -6; dz <= 6 && !done; ++dz) {
                for (int dx = -6; dx <= 6 && !done; ++dx) {
                    const int d = dx * dx + dy * dy + dz * dz;
                    const int x = g.gx + dx, y = g.gy + dy, z = g.gz + dz;
                    if (d >= in2 && d <= out2 && jade::kineticShellOre(m_wg.m_seed, x, y, z)) {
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
