/*
 * Decides where rare features lie: the special biome regions with their faded outlines, creek
 * channels, portals, lairs and schools. Each kind divides the world into square cells and derives
 * from a cell's hash whether it holds a feature and where, so any column can be answered by
 * looking at a few nearby cells, without a stored list. Region lookups pass through two per-thread
 * memos, one for the cell and one inside columnFields for the finished column sample. The uncached
 * functions do the work behind them and must not ask for the region of a column themselves, or the
 * lookup would call itself again.
 */
#include "world/gen/WorldGen.h"

#include "world/gen/Dodivuv.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/GenMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tevak2 {

using gen::floorDiv;

namespace {

using gen::kRegionCell;
// No region reaches farther than this from its centre.
constexpr int kRegionReach = 420;
constexpr int kLairCell = 112;
constexpr int kSchoolCell = 320;
constexpr int kPortalCell = 192;

// Special region of each 640-block cell, per thread.
struct RegionMemoEntry {
    // Different cells can share a slot, so the full key is kept and compared.
    uint64_t key;
    uint32_t seed;
    uint8_t valid;
    // Cells without a region are remembered too, so that asking about an empty cell again costs no
    // noise samples.
    uint8_t present;
    Biome biome;
    int32_t centerX;
    int32_t centerZ;
    float radius;
};
constexpr int kRegionMemoBits = 10;
constexpr size_t kRegionMemoSize = size_t(1) << kRegionMemoBits;

} // namespace

bool WorldGen::specialRegionCellUncached(int cx, int cz, Biome& biome, int& centerX, int& centerZ,
                                         float& radius) const
{
    // One hash supplies the position, the radius and the rolls, so a cell gives the same region to
    // whichever column asks.
    uint32_t h = cellHash(cx, cz, 0x5BEC1A1u);
    // The centre keeps at least 170 blocks from the cell's edges. A cell whose
    // centre would lie outside the 32-bit world holds no region.
    const int64_t x64 = int64_t{kRegionCell} * cx + 170 + static_cast<int64_t>(h % 300u);
    const int64_t z64 = int64_t{kRegionCell} * cz + 170 + static_cast<int64_t>((h >> 10) % 300u);
    if (x64 > INT32_MAX || x64 < INT32_MIN || z64 > INT32_MAX || z64 < INT32_MIN)
        return false;
    int x = static_cast<int>(x64);
    int z = static_cast<int>(z64);
    // The radius runs from 118 to 213 blocks.
    float r = static_cast<float>(118u + (h >> 20) % 96u);
    uint32_t roll = h % 100u;
    // Rolls 0 to 41 of 100 hold a region, and 36 to 41 of them are volcanic. The cheap roll comes
    // before the continentalness, which needs noise.
    if (roll > 41u)
        return false;
    // The elevation code adds 0.14 to this value and treats a positive sum as land, so a centre
    // needs a sum above 0.07, a little inland. The lookup asks columnFields for no optional group
    // and so does not come back to the regions.
    if (continentalnessAt(x, z) <= -0.07f)
        return false;

    Biome b;
    if (roll >= 36u) {
        b = Biome::Volcanic;
    } else if ((h >> 26) <= 12u) {
        b = Biome::BlankRoom;
    } else {
        // The climate is read at the centre only, so the whole region gets one biome. The first
        // matching case wins and Ohio takes the rest: t = 0.17 with u = 0.22 gives Taiwan, t = 0.3
        // with u = 0.1 gives Ohio.
        ClimateSample c = rawClimateAt(x, z);
        float t = c.temperature, u = c.humidity;
        if (t < -0.22f)
            b = Biome::PurpleIce;
        else if (t > 0.18f && u < -0.04f)
            b = Biome::RedCap;
        else if (t > 0.16f && u > 0.2f)
            b = Biome::Taiwan;
        else if (u > 0.24f)
            b = Biome::TevakCreek;
        else
            b = Biome::Ohio;
    }
    // The outputs are written only once the region is certain; after a false return the caller's
    // values are unchanged.
    biome = b;
    centerX = x;
    centerZ = z;
    radius = r;
    return true;
}

bool WorldGen::specialRegionCell(int cx, int cz, Biome& biome, int& centerX, int& centerZ, float& radius) const
{
    if (mode_ != GenMode::Overworld)
        return false;

    uint64_t key = gen::pairKey(cx, cz);
    RegionMemoEntry& e = gen::threadMemo<RegionMemoEntry, kRegionMemoSize>()[gen::memoSlot<kRegionMemoBits>(key)];
    // The seed belongs to the match because the memo is per thread, not per generator, and
    // generators with different seeds may share it.
    if (!(e.valid && e.key == key && e.seed == seed_)) {
        Biome b = Biome::Plains;
        int x = 0, z = 0;
        float r = 0.0f;
        bool present = specialRegionCellUncached(cx, cz, b, x, z, r);
        e.key = key;
        e.seed = seed_;
        e.present = present ? 1 : 0;
        e.biome = present ? b : Biome::Plains;
        e.centerX = x;
        e.centerZ = z;
        e.radius = r;
        e.valid = 1;
    }
    if (!e.present)
        return false;
    biome = e.biome;
    centerX = e.centerX;
    centerZ = e.centerZ;
    radius = e.radius;
    return true;
}

SpecialRegionSample WorldGen::specialRegionAt(int x, int z) const
{
    if (mode_ != GenMode::Overworld)
        return SpecialRegionSample{};
    // This leads to specialRegionAtUncached when the column's memo entry does not hold its region
    // yet.
    return columnFields(x, z, kFieldsRegion).region;
}

SpecialRegionSample WorldGen::specialRegionAtUncached(int x, int z) const
{
    SpecialRegionSample best;
    if (mode_ != GenMode::Overworld)
        return best;
    // The town's own ground replaces a region only where it is whole; around
    // it a region fades out with the town's blend instead of ending in a cliff.
    if (dodivuvActive() && Dodivuv::core(x, z))
        return best;
    if (tutorialSeed_ && TutorialWorld::inCampus(x, z))
        return best;

    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    // The column is shifted by noise before distances are measured, which makes borders wander.
    // Both axes use the same noise; the offsets 517 and -733 read it elsewhere, so the two shifts
    // differ.
    float wx = fx + 68.0f * jitterNoise_.sample(0.13f * fx, 0.13f * fz);
    float wz = fz + 68.0f * jitterNoise_.sample(0.13f * fx + 517.0f, 0.13f * fz - 733.0f);
    float m = -2.0f; // theme noise, sampled once a region is near
    int ox = floorDiv(x, kRegionCell);
    int oz = floorDiv(z, kRegionCell);

    for (int cz = oz - 1; cz <= oz + 1; ++cz) {
        for (int cx = ox - 1; cx <= ox + 1; ++cx) {
            // No region reaches past 1.45 * 213 + 80 blocks; cells whose
            // centres all lie farther are not looked up at all.
            if (gen::regionCentreBoxDistance2(wx, wz, cx, cz) > 390.0f * 390.0f)
                continue;
            Biome b;
            int rx = 0, rz = 0;
            float r = 0.0f;
            if (!specialRegionCell(cx, cz, b, rx, rz, r))
                continue;
            float dx = wx - static_cast<float>(rx);
            float dz = wz - static_cast<float>(rz);
            float d = std::sqrt(dx * dx + dz * dz);
            // The lobe terms below sum to at most 0.41 for m within -1 to 1, so this bound lies
            // outside the outline and only spares the costlier trigonometry.
            if (d > 1.45f * r + 80.0f)
                continue;
            // The starting value -2 marks the noise as not sampled yet. It depends on the column
            // alone, so one sample serves all the cells.
            if (m < -1.5f)
                m = themeNoise_.sample(1.9f * fx, 1.9f * fz);
            float a = std::atan2(dz, dx);
            uint32_t g = cellHash(cx, cz, 0x10BE5u);
            // Ten bits of the hash times 0.00614 cover about one full turn, from 0 to 6.28. The
            // phases depend on the cell only, so all columns see the same outline.
            float p1 = static_cast<float>(g % 1024u) * 0.00614f;
            float p2 = static_cast<float>((g >> 10) % 1024u) * 0.00614f;
            float p3 = static_cast<float>((g >> 20) % 1024u) * 0.00614f;
            // A lobed outline, so that no region is a plain disc.
            float R = r * (1.0f + 0.07f * m + 0.12f * std::sin(2.0f * a + p3) + 0.14f * std::sin(3.0f * a + p1)
                           + 0.08f * std::sin(5.0f * a + p2));
            // The weight is 1 up to 46 blocks inside the outline, one half at 23 blocks inside,
            // and 0 at the outline and beyond.
            float weight = 1.0f - smoothstep((d - (R - 46.0f)) / 46.0f);
            // Overlapping regions are not mixed: the strongest wins, and on a tie the cell visited
            // first stays.
            if (weight > best.weight) {
                best.biome = b;
                best.weight = weight;
                best.centerX = rx;
                best.centerZ = rz;
            }
        }
    }
    return best;
}

// A coarse test for a whole rectangle, bounds included: false rules the biome out, true only means
// that it may be there. For noise within -1 to 1 the widest outline is about 300 blocks and the
// warp adds at most 96 on the diagonal, which stays under the reach of 420.
bool WorldGen::specialRegionMayTouch(Biome biome, int x0, int z0, int x1, int z1) const
{
    int cx0 = floorDiv(x0 - kRegionReach, kRegionCell), cx1 = floorDiv(x1 + kRegionReach, kRegionCell);
    int cz0 = floorDiv(z0 - kRegionReach, kRegionCell), cz1 = floorDiv(z1 + kRegionReach, kRegionCell);
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            Biome b;
            int rx = 0, rz = 0;
            float r = 0.0f;
            if (!specialRegionCell(cx, cz, b, rx, rz, r) || b != biome)
                continue;
            // The gap from the centre to the rectangle on this axis, zero when the centre lies
            // between the bounds. For bounds 0 to 15 and a centre at 300 it is 285. The 64-bit
            // type keeps the differences and squares from overflowing.
            int64_t dx = std::max<int64_t>({int64_t(rx) - x1, int64_t(x0) - rx, 0});
            int64_t dz = std::max<int64_t>({int64_t(rz) - z1, int64_t(z0) - rz, 0});
            if (dx * dx + dz * dz < int64_t(kRegionReach) * kRegionReach + 1)
                return true;
        }
    }
    return false;
}

bool WorldGen::tevakCreekRegionAt(int x, int z) const
{
    SpecialRegionSample s = specialRegionAt(x, z);
    // A weight above one half keeps to the inner part of the region, so the faded rim does not
    // count as creek. The Ohio and purple ice masks use the same limit.
    return s.weight > 0.5f && s.biome == Biome::TevakCreek;
}

bool WorldGen::ohioMaskAt(int x, int z) const
{
    SpecialRegionSample s = specialRegionAt(x, z);
    return s.weight > 0.5f && s.biome == Biome::Ohio;
}

bool WorldGen::purpleIceMaskAt(int x, int z, int surfaceHeight) const
{
    // The height test comes first because it can answer without a region lookup.
    if (surfaceHeight < 65)
        return false;
    SpecialRegionSample s = specialRegionAt(x, z);
    return s.weight > 0.5f && s.biome == Biome::PurpleIce;
}

// Looks at noise only, not at the biome; callers combine it with their own test for the creek
// region. Values above 0.76 are channel outright, while those between 0.68 and 0.76 count only
// where a second noise agrees, which frays the banks.
bool WorldGen::tevakCreekChannelAt(int x, int z) const
{
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    float k = ravineNoise_.sample(0.72f * fx, 0.72f * fz);
    if (k > 0.76f)
        return true;
    if (!(k > 0.68f))
        return false;
    return jitterNoise_.sample(0.22f * fx, 0.22f * fz) > 0.18f;
}

bool WorldGen::ohioPortalCenter(int cx, int cz, glm::ivec3& out) const
{
    if (mode_ != GenMode::Overworld)
        return false;
    uint32_t h = cellHash(cx, cz, 0xF04E570u);
    int x = kPortalCell * cx + static_cast<int>((h >> 4) % 80u);
    int z = kPortalCell * cz + 48 + static_cast<int>((h >> 15) % 80u);
    // The two biome checks come before the heights because they can reject a cell without
    // computing any terrain.
    if (biomeAt(x + 48, z) != Biome::Ohio || biomeAt(x + 100, z) != Biome::Ohio)
        return false;
    int a = terrainHeightAt(x + 100, z);
    if (a <= 65)
        return false;
    int b = terrainHeightAt(x + 48, z);
    // The ground at the portal may lie at most 10 below or 20 above the ground 52 blocks further
    // along x.
    if (b - a < -10 || b - a > 20)
        return false;
    // The depth is taken from the second point, not from the ground above the portal: with a = 80
    // and b = 75 the portal sits at y = 58. Since a is at least 66, y never falls below 44.
    out = glm::ivec3(x + 48, a - 22, z);
    return true;
}

// Finds the nearest lair centre within the radius, that distance included. When none is found it
// returns false and leaves the outputs as they were.
bool WorldGen::revavAriLairCenterNear(int x, int z, int radius, int& outX, int& outZ) const
{
    if (radius < 0)
        return false;
    // A lair lies 18 to 93 blocks into its 112-block cell and never leaves it, so the cells
    // touched by the search square are enough.
    int cx0 = floorDiv(x - radius, kLairCell), cx1 = floorDiv(x + radius, kLairCell);
    int cz0 = floorDiv(z - radius, kLairCell), cz1 = floorDiv(z + radius, kLairCell);
    int64_t limit = static_cast<int64_t>(radius) * radius;
    int64_t bestD = 0;
    bool found = false;
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            uint32_t g = cellHash(cx, cz, 0x57A12A12u);
            // Rolls 0 to 7 of 100 hold a lair, about one cell in twelve.
            if (g % 100u > 7u)
                continue;
            int lx = kLairCell * cx + 18 + static_cast<int>(g % 76u);
            int lz = kLairCell * cz + 18 + static_cast<int>((g >> 8) % 76u);
            int64_t dx = static_cast<int64_t>(lx) - x;
            int64_t dz = static_cast<int64_t>(lz) - z;
            int64_t d = dx * dx + dz * dz;
            if (d <= limit && (!found || d < bestD)) {
                outX = lx;
                outZ = lz;
                bestD = d;
                found = true;
            }
        }
    }
    return found;
}

bool WorldGen::zodazedSchoolCenterAt(int x, int z, int& outX, int& outZ) const
{
    if (mode_ != GenMode::Zodazed)
        return false;
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    // Sampled at the asking column, not at the school, so the radius changes from place to place
    // and the area's edge is uneven.
    float jitter = jitterNoise_.sample(0.42f * fx, 0.42f * fz);
    int ox = floorDiv(x, kSchoolCell);
    int oz = floorDiv(z, kSchoolCell);
    float bestD = 0.0f;
    bool found = false;
    // One ring of cells is enough: a centre keeps at least 64 blocks from its cell's edges, and
    // the radius stays near 162 at most.
    for (int cz = oz - 1; cz <= oz + 1; ++cz) {
        for (int cx = ox - 1; cx <= ox + 1; ++cx) {
            uint32_t g = cellHash(cx, cz, 0x5C4001u);
            if (g % 100u > 57u)
                continue;
            int sx = kSchoolCell * cx + 64 + static_cast<int>((g >> 8) % 192u);
            int sz = kSchoolCell * cz + 64 + static_cast<int>((g >> 16) % 192u);
            float R = static_cast<float>(92u + (g >> 24) % 52u) + 19.0f * jitter;
            float dx = static_cast<float>(x - sx);
            float dz = static_cast<float>(z - sz);
            float d = dx * dx + dz * dz;
            // Squared distances are compared, which needs no root. Of several schools that cover
            // the column, the nearest wins.
            if (d <= R * R && (!found || d < bestD)) {
                outX = sx;
                outZ = sz;
                bestD = d;
                found = true;
            }
        }
    }
    return found;
}

} // namespace tevak2
