/*
 * Answers where the Jade world's ground, cliffs, cities, oil fields and landings lie, from the
 * seed and coordinates alone, without reading any chunk's blocks. A placement starts as a hash of
 * its grid cell that proposes a position, which is then dropped if it conflicts with cities or
 * cliffs. These checks run one way: landings and oil fields ask about cities and cliffs, cities
 * ask about cliffs, and the cliff region asks only the mode and noise, so no query loops back. The
 * state kept between calls is a per-thread memo of cliff slabs, which saves work and does not
 * change results.
 */
#include "world/gen/JadeGen.h"

#include "world/gen/WorldGen.h"

#include "world/gen/BiomeBlend.h"
#include "world/gen/GenMath.h"
#include "world/gen/JadeFeatures.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tevak2 {

using gen::floorDiv;
using gen::roundHalfAway;

namespace {

using jade::CliffSlab;
using jade::kSlabCell;
using jade::kSlabsPerCell;

constexpr int kBlendCell = 112;
constexpr uint32_t kSlabSalt = 0x01A7E4D3u;
constexpr int kCityCell = 384;
constexpr uint32_t kCitySalt = 0xC17A4ADEu;
constexpr int kOilCell = 64;
constexpr uint32_t kLandingSalt = 0xA00A57EDu;

// Integer differences wrap like the rest of the placement arithmetic.
inline int32_t wrapDiff(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Picks by the top 12 bits of the cell hash, taken modulo 100: 0 to 9 gives dunes, 10 to 15 hills
// and the rest forest. With h >> 20 equal to 1234, v is 34 and the cell is SakuraForest.
Biome jadeLowlandLabel(uint32_t h)
{
    const uint32_t v = (h >> 20) % 100u;
    if (v < 10u)
        return Biome::LavenderGravelDunes;
    if (v < 16u)
        return Biome::NylonHills;
    return Biome::SakuraForest;
}

// The largest offset these numbers allow is 93, so a biome point stays inside its own 112-block
// cell.
constexpr gen::BlendParams kJadeLowlandBlend{0x6A4DEB10u, 18u, 76u, 11u, jadeLowlandLabel};

// The 24 slabs of a 48-block cell, per thread; keyed by seed so that one
// thread can serve several generators.
struct SlabMemoEntry {
    uint32_t seed;
    int32_t i, j;
    uint8_t valid;
    CliffSlab slabs[kSlabsPerCell];
};
constexpr int kSlabMemoBits = 6;

// The pointer stays good until the calling thread's next lookup.
const CliffSlab* cellSlabs(const WorldGen& g, int32_t i, int32_t j)
{
    const uint64_t key = gen::pairKey(i, j);
    SlabMemoEntry& e = gen::threadMemo<SlabMemoEntry, size_t(1) << kSlabMemoBits>()[gen::memoSlot<kSlabMemoBits>(key)];
    // The slot is chosen from the cell alone and different cells can share it, so seed, i and j
    // must all match before the slabs are reused. The valid flag keeps an unfilled slot from
    // passing for cell (0, 0) at seed 0.
    if (!(e.valid && e.seed == g.seed() && e.i == i && e.j == j)) {
        jade::buildCellSlabs(g, i, j, e.slabs);
        e.seed = g.seed();
        e.i = i;
        e.j = j;
        e.valid = 1;
    }
    return e.slabs;
}

// Turns the offset from the centre into the slab's own axes and compares it with the half sizes,
// edges included. The largest slab, 13 by 9, has its corner about 15.8 blocks out, which is why
// the cheap box test at 16 loses nothing.
bool slabCovers(const CliffSlab& s, int x, int z)
{
    const int32_t ix = wrapDiff(x, s.cx), iz = wrapDiff(z, s.cz);
    // No slab reaches further than 16 blocks from its centre on either axis.
    if (ix < -16 || ix > 16 || iz < -16 || iz > 16)
        return false;
    const float dx = static_cast<float>(ix), dz = static_cast<float>(iz);
    return std::fabs(dx * s.cosA - dz * s.sinA) <= static_cast<float>(s.halfLength)
        && std::fabs(dx * s.sinA + dz * s.cosA) <= static_cast<float>(s.halfWidth);
}

// Visits the cells of square rings 0..maxRing around (ci, cj): dz outer, dx
// inner, each ascending; stops at the first cell the test accepts.
template <class Test>
bool ringSearch(int ci, int cj, int maxRing, Test&& test)
{
    for (int r = 0; r <= maxRing; ++r) {
        for (int dz = -r; dz <= r; ++dz) {
            // The first and last rows of a ring are walked in full, the rows between only at their
            // two ends, so no cell is tested twice. At r = 0 the single row is both first and
            // last, and the centre is visited once.
            if (dz == -r || dz == r) {
                for (int dx = -r; dx <= r; ++dx)
                    if (test(ci + dx, cj + dz))
                        return true;
            } else {
                if (test(ci - r, cj + dz))
                    return true;
                if (test(ci + r, cj + dz))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

namespace gen {

uint32_t seededCellHash(uint32_t seed, int32_t a, int32_t b, uint32_t salt)
{
    uint32_t h = (static_cast<uint32_t>(a) * 374761393u) ^ (static_cast<uint32_t>(b) * 668265263u)
               ^ ((seed ^ salt) + 0x9E3779B9u);
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return h;
}

// Scores the one hashed point in each of the 3 x 3 cells around (x, z) and takes the nearest one's
// label as primary. Squared distances are kept in 64 bits so that far coordinates do not overflow.
// The cell order, b outer and a inner, fixes both the array index and who wins a tie.
BiomeBlend nineCellBlend(uint32_t seed, int x, int z, const BlendParams& params)
{
    const int ci = floorDiv(x, kBlendCell);
    const int cj = floorDiv(z, kBlendCell);
    BiomeBlend out;
    int64_t best = INT64_MAX;
    int n = 0;
    for (int b = -1; b <= 1; ++b) {
        for (int a = -1; a <= 1; ++a, ++n) {
            const int32_t i = ci + a, j = cj + b;
            const uint32_t h = seededCellHash(seed, i, j, params.salt);
            const int64_t fx = int64_t(kBlendCell) * i + params.margin + h % params.span;
            const int64_t fz = int64_t(kBlendCell) * j + params.margin + (h >> params.zShift) % params.span;
            const int64_t dx = x - fx, dz = z - fz;
            const int64_t s = dx * dx + dz * dz;
            const Biome label = params.label(h);
            out.cellBiome[n] = label;
            out.cellDistance[n] = std::sqrt(static_cast<float>(s));
            // Strictly nearer only: the earlier cell keeps a tie.
            if (s < best) {
                best = s;
                out.primary = label;
            }
        }
    }
    out.nearestDistance = std::sqrt(static_cast<float>(best));
    out.cellCount = 9;
    return out;
}

} // namespace gen

BiomeBlend jadeLowlandBlendAt(uint32_t seed, int x, int z)
{
    return gen::nineCellBlend(seed, x, z, kJadeLowlandBlend);
}

Biome JadeGenerator::lowlandBiomeAt(int x, int z) const
{
    return jadeLowlandBlendAt(wg_.seed_, x, z).primary;
}

int JadeGenerator::naturalHeight(int x, int z) const
{
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const float v = 70.0f + 9.0f * wg_.detailNoise_.sample(0.72f * fx, 0.72f * fz)
                  + 16.0f * std::max(wg_.ridgeNoise_.sample(fx, fz), 0.0f);
    return gen::clampi(roundHalfAway(v), 44, 208);
}

bool JadeGenerator::lavenderCliffRegionAt(int x, int z) const
{
    if (wg_.mode_ != GenMode::Jade)
        return false;
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    // A weighted sum decides, so neither noise does alone: theme 0.4 with humidity -0.2 gives
    // 0.268 and stays outside, while 0.3 for both gives 0.3 and is inside.
    return 0.78f * wg_.themeNoise_.sample(1.35f * fx, 1.35f * fz) + 0.22f * wg_.humidityNoise_.sample(2.1f * fx, 2.1f * fz)
         > 0.28f;
}

namespace jade {

// Fills out with kSlabsPerCell slabs, so the caller must supply room for that many. Mixing k into
// the hash makes the slabs of one cell differ, and unsigned arithmetic lets negative cell numbers
// wrap in a defined way.
void buildCellSlabs(const WorldGen& gen, int cellX, int cellZ, CliffSlab* out)
{
    const uint32_t d = gen.cellHash(cellX, cellZ, kSlabSalt);
    const uint32_t iu = static_cast<uint32_t>(cellX), ju = static_cast<uint32_t>(cellZ);
    const uint32_t seedPart = (gen.seed() ^ 0x00C11FF5u) + 0x9E3779B9u;
    for (uint32_t k = 0; k < kSlabsPerCell; ++k) {
        uint32_t p = seedPart ^ (iu * 0x9C5CD5D7u - k * 1267298705u) ^ (ju * 0xB6261B05u + k * 187861891u);
        p ^= p >> 13;
        p *= 1274126177u;
        const uint32_t q = p ^ (p >> 16);
        CliffSlab& s = out[k];
        // Centres fall 8 to 39 blocks into the 48-block cell. With a reach below 16, a slab can
        // spill into a neighbouring cell but not past it, and cliffRaiseAt relies on this.
        s.cx = static_cast<int32_t>(48u * iu + 8u + ((q ^ d) & 31u));
        s.cz = static_cast<int32_t>(48u * ju + 8u + (((q >> 8) ^ d) & 31u));
        const float angle = static_cast<float>((p >> 16) & 15u) * 0.19634955f;
        s.cosA = std::cos(angle);
        s.sinA = std::sin(angle);
        s.halfLength = static_cast<int32_t>((p >> 20) % 7u + 7u);
        s.halfWidth = static_cast<int32_t>((p >> 25) % 6u + 4u);
        s.raise = static_cast<int32_t>((q >> 11) % 25u + 8u);
    }
}

bool slabCovers(const CliffSlab& slab, int x, int z)
{
    // The qualifier selects the file-local function; an unqualified call here would find this
    // function again and recurse without end.
    return tevak2::slabCovers(slab, x, z);
}

// Returns the larger of the raise passed in and the highest covering slab, so results can be
// chained from cell to cell. Comparing raises first spares the rotation for slabs that could not
// win.
int coveringRaise(const CliffSlab* slabs, int x, int z, int raise)
{
    for (int k = 0; k < kSlabsPerCell; ++k)
        if (slabs[k].raise > raise && slabCovers(slabs[k], x, z))
            raise = slabs[k].raise;
    return raise;
}

int cliffRaiseAt(const WorldGen& gen, int x, int z)
{
    int raise = 0;
    const int ci = floorDiv(x, kSlabCell), cj = floorDiv(z, kSlabCell);
    for (int j = cj - 1; j <= cj + 1; ++j)
        for (int i = ci - 1; i <= ci + 1; ++i)
            raise = coveringRaise(cellSlabs(gen, i, j), x, z, raise);
    return raise;
}

// One hash in five proposes a city, 56 to 327 blocks into its cell on each axis. Centres in
// adjacent cells are thus at least 113 apart, more than two radii of 55. On false, x and z are
// left untouched.
bool cityCandidate(const WorldGen& gen, int cellX, int cellZ, int& x, int& z)
{
    const uint32_t h = gen.cellHash(cellX, cellZ, kCitySalt);
    if (h % 5u != 0u)
        return false;
    x = static_cast<int32_t>(384u * static_cast<uint32_t>(cellX) + 56u + (h >> 4) % 272u);
    z = static_cast<int32_t>(384u * static_cast<uint32_t>(cellZ) + 56u + (h >> 15) % 272u);
    return true;
}

// A city keeps its whole 3 x 3 grid of spacing 44 off the lavender cliffs.
bool cityClear(const WorldGen& gen, int x, int z)
{
    for (int b = -1; b <= 1; ++b)
        for (int a = -1; a <= 1; ++a)
            if (gen.lavenderCliffRegionAt(x + WorldGen::kJadeCityRadius * a, z + WorldGen::kJadeCityRadius * b))
                return false;
    return true;
}

} // namespace jade

int JadeGenerator::lavenderCliffHeightAt(int x, int z) const
{
    if (!lavenderCliffRegionAt(x, z))
        return -1;
    return naturalHeight(x, z) + jade::cliffRaiseAt(wg_, x, z);
}

int JadeGenerator::lavenderCliffBaseHeightAt(int x, int z) const
{
    return wg_.mode_ == GenMode::Jade ? naturalHeight(x, z) : -1;
}

// The outputs may already hold a rejected candidate when this returns false, so read them only on
// true.
bool JadeGenerator::cityCenter(int cellX, int cellZ, int& outX, int& outZ) const
{
    if (wg_.mode_ != GenMode::Jade)
        return false;
    return jade::cityCandidate(wg_, cellX, cellZ, outX, outZ) && jade::cityClear(wg_, outX, outZ);
}

bool JadeGenerator::cityRegionAt(int x, int z) const
{
    if (wg_.mode_ != GenMode::Jade)
        return false;
    const int ci = floorDiv(x, kCityCell), cj = floorDiv(z, kCityCell);
    bool haveRadius = false;
    float r = 0.0f;
    for (int j = cj - 1; j <= cj + 1; ++j) {
        for (int i = ci - 1; i <= ci + 1; ++i) {
            int cx = 0, cz = 0;
            if (!jade::cityCandidate(wg_, i, j, cx, cz))
                continue;
            const int32_t ix = wrapDiff(x, cx), iz = wrapDiff(z, cz);
            // The wobbling radius never exceeds 55: skip the noise for far cities.
            if (ix < -57 || ix > 57 || iz < -57 || iz > 57)
                continue;
            const float dx = static_cast<float>(ix), dz = static_cast<float>(iz);
            const float d = std::sqrt(dx * dx + dz * dz);
            // Clearance takes up to nine region tests, so it runs only once the point is known to
            // be close enough.
            if (d > 57.0f || !jade::cityClear(wg_, cx, cz))
                continue;
            // The radius depends on (x, z) and not on the city, so one sample serves all
            // candidates.
            if (!haveRadius) {
                const float fx = static_cast<float>(x), fz = static_cast<float>(z);
                r = static_cast<float>(WorldGen::kJadeCityRadius) + 7.0f * wg_.jitterNoise_.sample(0.31f * fx, 0.31f * fz)
                  + 4.0f * wg_.themeNoise_.sample(0.13f * fx, 0.13f * fz);
                haveRadius = true;
            }
            if (d <= r)
                return true;
        }
    }
    return false;
}

namespace jade {

// Remainders 0 to 57 pass, 58 in every 100, and the centre lies 12 to 51 blocks into its 64-block
// cell.
bool oilFieldCandidate(const WorldGen& gen, int cellX, int cellZ, int& x, int& z)
{
    const uint32_t h = gen.cellHash(cellX, cellZ, kOilSalt);
    if (h % 100u > 57u)
        return false;
    x = static_cast<int32_t>(64u * static_cast<uint32_t>(cellX) + 12u + (h >> 4) % 40u);
    z = static_cast<int32_t>(64u * static_cast<uint32_t>(cellZ) + 12u + (h >> 12) % 40u);
    return true;
}

} // namespace jade

bool JadeGenerator::oilFieldCenter(int cellX, int cellZ, int& outX, int& outZ) const
{
    if (wg_.mode_ != GenMode::Jade)
        return false;
    if (!jade::oilFieldCandidate(wg_, cellX, cellZ, outX, outZ))
        return false;
    if (cityRegionAt(outX, outZ))
        return false;
    // Every column within 5 blocks of the centre must lie off the cliffs, not just the centre
    // itself.
    for (int dz = -5; dz <= 5; ++dz)
        for (int dx = -5; dx <= 5; ++dx)
            if (dx * dx + dz * dz <= 25 && lavenderCliffRegionAt(outX + dx, outZ + dz))
                return false;
    return true;
}

// Nearest is by ring of cells, then scan order: the first accepted field wins, even if another is
// closer in a straight line. The search gives up 64 cells out.
bool JadeGenerator::nearestOilField(int x, int z, int& outX, int& outZ) const
{
    if (wg_.mode_ != GenMode::Jade)
        return false;
    return ringSearch(x >> 6, z >> 6, 64, [&](int i, int j) { return oilFieldCenter(i, j, outX, outZ); });
}

// One chunk hash in 1250 qualifies. The point stays 5 to 10 blocks into the chunk, and the outputs
// are set even when a city or cliff then rules it out.
bool JadeGenerator::moonAsteroidLanding(int chunkX, int chunkZ, int& outX, int& outZ) const
{
    if (wg_.mode_ != GenMode::Jade)
        return false;
    const uint32_t h = wg_.cellHash(chunkX, chunkZ, kLandingSalt);
    if (h % 1250u != 0u)
        return false;
    outX = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkX) + 5u + (h >> 8) % 6u);
    outZ = static_cast<int32_t>(16u * static_cast<uint32_t>(chunkZ) + 5u + (h >> 14) % 6u);
    return !cityRegionAt(outX, outZ) && !lavenderCliffRegionAt(outX, outZ);
}

bool JadeGenerator::nearestMoonAsteroidLanding(int x, int z, int& outX, int& outZ) const
{
    if (wg_.mode_ != GenMode::Jade)
        return false;
    return ringSearch(x >> 4, z >> 4, 160, [&](int i, int j) { return moonAsteroidLanding(i, j, outX, outZ); });
}

} // namespace tevak2
