/*
 * Turns noise into the height of a column, in stages: the warped position and its fields, the
 * elevation with plates, regions, faults and volcanoes, then river carving and the town's ground,
 * and last the overhangs. The stages call one another from the top down, with terrainHeightAt as
 * the widest entry and overworldElevationDetail near the bottom. Several of them keep a small
 * per-thread memo whose entries carry the seed and settings they depend on and are overwritten
 * when another column takes the slot. A new input to a stage must therefore also join the tag of
 * its memo, or old heights would be returned for the new setting.
 */
#include "world/gen/WorldGen.h"

#include "world/gen/Dodivuv.h"
#include "world/gen/GenModeInfo.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/DensityLattice.h"
#include "world/gen/GenMath.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using gen::clampf;
using gen::roundHalfAway;

namespace {

// Plate sites of the 5 x 5 plate cells around one cell, per thread. A few
// slots, so that probes alternating between neighbouring cells stay cheap.
struct PlateSite {
    float x, z;   // site position
    float mx, mz; // unit motion of the plate
};
struct PlateMemoEntry {
    uint32_t seed;
    int32_t cellX, cellZ;
    uint8_t valid;
    PlateSite sites[25];
};
// Eight slots.
constexpr int kPlateMemoBits = 3;
constexpr size_t kPlateMemoSize = size_t(1) << kPlateMemoBits;

// Terrain heights of overworld columns, per thread. The overworld passes also
// run for a mode past the table, whose ground differs: the mode is kept too.
struct HeightMemoEntry {
    uint64_t key;
    int32_t height;
    uint32_t seed;
    uint8_t flag; // dodivuvTerrain when the height was made
    uint8_t mode;
    uint8_t valid;
};
constexpr int kHeightMemoBits = 12;
constexpr size_t kHeightMemoSize = size_t(1) << kHeightMemoBits;

// River-carved surface heights of overworld columns, per thread.
struct SurfaceMemoEntry {
    uint64_t key;
    int32_t height;
    uint32_t seed;
    // Holds the town setting, as in the height memo; the mode is missing here because
    // surfaceHeight uses this memo for the overworld only.
    uint8_t flag;
    uint8_t valid;
};
constexpr int kSurfaceMemoBits = 12;
constexpr size_t kSurfaceMemoSize = size_t(1) << kSurfaceMemoBits;

// Column fields, per thread; keyed by everything they depend on.
struct FieldsMemoEntry {
    uint64_t key;
    uint32_t seed;
    uint8_t flag;
    uint8_t mode;
    uint8_t valid;
};
constexpr int kFieldsMemoBits = 11;
constexpr size_t kFieldsMemoSize = size_t(1) << kFieldsMemoBits;

// River graph samples of overworld columns, per thread: the height chain,
// the overhang amplitude, the biome tree and the chunk fill all ask for the
// same columns.
struct RiverMemoEntry {
    uint64_t key;
    uint32_t seed;
    uint8_t flag;
    uint8_t valid;
    RiverSample sample;
};
constexpr int kRiverMemoBits = 10;
constexpr size_t kRiverMemoSize = size_t(1) << kRiverMemoBits;

// The reader and the writer of the height memo both come here, so they agree on the slot. A slot
// is shared by many columns, and the caller must compare the tag before using the height.
HeightMemoEntry& heightMemoSlot(uint64_t key)
{
    return gen::threadMemo<HeightMemoEntry, kHeightMemoSize>()[gen::memoSlot<kHeightMemoBits>(key)];
}

} // namespace

// Returns the fields of a column with at least the groups named in need filled in. The warp,
// continentalness, flatness and fade are always present; plates, climate and region are costlier
// and added on demand, with the bits in have telling which are valid. A group that was not asked
// for may hold just its zero default.
WorldGen::ColumnFields WorldGen::columnFields(int x, int z, unsigned need) const
{
    struct Entry {
        FieldsMemoEntry tag;
        ColumnFields fields;
    };
    uint8_t flag = dodivuvEnabled() ? 1 : 0;
    uint64_t key = gen::pairKey(x, z);
    Entry& e = gen::threadMemo<Entry, kFieldsMemoSize>()[gen::memoSlot<kFieldsMemoBits>(key)];

    ColumnFields f;
    if (e.tag.valid && e.tag.key == key && e.tag.seed == seed_ && e.tag.flag == flag
        && e.tag.mode == static_cast<uint8_t>(mode_)) {
        // A partial hit keeps what is there and adds the rest. An entry with plates that is asked
        // for the region comes back, and is stored, with both.
        f = e.fields;
        if ((f.have & need) == need)
            return f;
    } else {
        f.p = overworldWarpAt(x, z);
        f.continentalness = continentNoise_.sample(f.p.x, f.p.z);
        f.flatness = flatnessAt(f.p);
        f.fade = dodivuvFade(x, z);
        f.tectonic = 0.0f;
        f.ridge = 0.0f;
        f.region = SpecialRegionSample{};
        f.rawTemperature = 0.0f;
        f.rawHumidity = 0.0f;
        // Nothing optional is valid yet; each block below sets its bit after filling its fields.
        f.have = 0;
    }
    if ((need & kFieldsPlates) && !(f.have & kFieldsPlates)) {
        f.tectonic = tectonicActivityWarped(f.p);
        f.ridge = ridgeNoise_.sample(f.p.x, f.p.z);
        f.have |= kFieldsPlates;
    }
    if ((need & kFieldsClimate) && !(f.have & kFieldsClimate)) {
        ClimateSample c = rawClimateOf(x, z, f.p);
        f.rawTemperature = c.temperature;
        f.rawHumidity = c.humidity;
        f.have |= kFieldsClimate;
    }
    // The region asks other columns for their fields, which may take this
    // slot meanwhile; the slot is written whole afterwards.
    if ((need & kFieldsRegion) && !(f.have & kFieldsRegion)) {
        f.region = specialRegionAtUncached(x, z);
        f.have |= kFieldsRegion;
    }
    e.tag.key = key;
    e.tag.seed = seed_;
    e.tag.flag = flag;
    e.tag.mode = static_cast<uint8_t>(mode_);
    e.tag.valid = 1;
    e.fields = f;
    return f;
}

// May replace f with a fuller copy from columnFields, so the caller's fields can gain the plates
// group.
float WorldGen::upliftOf(ColumnFields& f, int x, int z) const
{
    // The uplift starts at a shifted continentalness of 0.03 and is complete at 0.3. Below that
    // range the function leaves before the plates are computed, which spares seas and shores that
    // cost.
    float coast = smoothstep((f.continentalness + 0.14f - 0.03f) / 0.27f);
    if (coast <= 0.0f)
        return 0.0f;
    if (!(f.have & kFieldsPlates))
        f = columnFields(x, z, kFieldsPlates);
    // The same expression as upliftAt, on the same values.
    float plates = smoothstep((f.tectonic - 0.08f) / 0.77f);
    // Ridges alone reach at most 0.45, while plate boundaries reach 1. The larger of the two
    // counts, not their sum, so the result stays within 0 to 1.
    float ridges = 0.45f * smoothstep((f.ridge - 0.3f) / 0.55f);
    return (1.0f - f.fade) * coast * std::max(plates, ridges);
}

float WorldGen::continentalnessAt(int x, int z) const
{
    // Asks for no optional group. The region lookup relies on this, as it calls here while a
    // region is being worked out.
    return columnFields(x, z, 0).continentalness;
}

float WorldGen::tectonicActivityWarped(WarpedPos p) const
{
    // 64-bit: a warped position near the edge of the 32-bit world lies past it.
    int px = static_cast<int>(static_cast<int64_t>(std::floor(p.x)) >> 10);
    // Shifting by 10 divides by the 1024-block cell and rounds down, so -1 falls into cell -1 and
    // not into cell 0.
    int pz = static_cast<int>(static_cast<int64_t>(std::floor(p.z)) >> 10);

    uint64_t cellKey = gen::pairKey(px, pz);
    PlateMemoEntry& memo = gen::threadMemo<PlateMemoEntry, kPlateMemoSize>()[gen::memoSlot<kPlateMemoBits>(cellKey)];
    // The sites depend only on the seed and the cell, so columns within one cell reuse all 25 of
    // them.
    if (!(memo.valid && memo.seed == seed_ && memo.cellX == px && memo.cellZ == pz)) {
        constexpr float kAngleStep = 6.2831855f / 4096.0f;
        int n = 0;
        for (int k = pz - 2; k <= pz + 2; ++k) {
            for (int i = px - 2; i <= px + 2; ++i) {
                uint32_t h = cellHash(i, k, 0x7EC701Cu);
                PlateSite& s = memo.sites[n++];
                // Sites of the cells next to the last one lie past 2^31.
                s.x = static_cast<float>(int64_t{1024} * i + 128 + static_cast<int64_t>(h % 768u));
                s.z = static_cast<float>(int64_t{1024} * k + 128 + static_cast<int64_t>((h >> 11) % 768u));
                // The top 12 bits of the hash choose one of 4096 directions around the circle.
                float a = static_cast<float>(h >> 20) * kAngleStep;
                s.mx = std::cos(a);
                s.mz = std::sin(a);
            }
        }
        memo.seed = seed_;
        memo.cellX = px;
        memo.cellZ = pz;
        memo.valid = 1;
    }

    const PlateSite* sites = memo.sites;
    float d2[25];
    float m2 = 1e30f;
    for (int n = 0; n < 25; ++n) {
        float dx = p.x - sites[n].x;
        float dz = p.z - sites[n].z;
        d2[n] = dx * dx + dz * dz;
        m2 = std::min(m2, d2[n]);
    }
    // The root is monotonic: the root of the least square is the least distance.
    const float m = std::sqrt(m2);

    // Boundaries between plates that move toward each other rise most. Only
    // the few sites within reach of the nearest one pair up; a site a block
    // past that reach is out whatever the rounding, and needs no root.
    const float far2 = (m + 256.0f) * (m + 256.0f);
    float d[25];
    // Only sites that pass the first distance test get an entry in d. The pair loop reads d
    // through the indices in near, so it never touches an unset one.
    int near[25];
    int nearCount = 0;
    for (int n = 0; n < 25; ++n) {
        if (d2[n] > far2)
            continue;
        d[n] = std::sqrt(d2[n]);
        // The limit equals 34 + 221, the distance at which the proximity below reaches zero. Sites
        // left out here could not have raised the activity.
        if (d[n] - m < 255.0f)
            near[nearCount++] = n;
    }
    float activity = 0.0f;
    for (int a = 0; a < nearCount; ++a) {
        const int n = near[a];
        for (int b = a + 1; b < nearCount; ++b) {
            const int k = near[b];
            // The farther site of the pair decides: a column is close to a boundary when both
            // sites are nearly as near as the nearest one.
            float far = std::max(d[n], d[k]);
            float ux = sites[k].x - sites[n].x;
            float uz = sites[k].z - sites[n].z;
            // The lower limit of 1 prevents a division by zero for sites that coincide.
            float len = std::max(std::sqrt(ux * ux + uz * uz), 1.0f);
            ux /= len;
            uz /= len;
            // The relative motion projected on the line from n to k: 2 when the plates head
            // straight at each other, -2 when they part.
            float convergence = (sites[n].mx - sites[k].mx) * ux + (sites[n].mz - sites[k].mz) * uz;
            // The proximity is 1 while the farther site is within 34 blocks of the least distance
            // and falls to 0 at 255.
            float proximity = 1.0f - smoothstep((far - m - 34.0f) / 221.0f);
            // Plates that part still give 0.34 of the push. It starts to grow at a convergence of
            // -0.25 and is full at 0.95.
            float push = 0.34f + 0.66f * smoothstep((convergence + 0.25f) / 1.2f);
            activity = std::max(activity, proximity * push);
        }
    }
    return clampf(activity * (0.78f + 0.22f * ridgeNoise_.sample(1.85f * p.x, 1.85f * p.z)), 0.0f, 1.0f);
}

float WorldGen::tectonicActivityAt(int x, int z) const
{
    return columnFields(x, z, kFieldsPlates).tectonic;
}

float WorldGen::flatnessAt(WarpedPos p) const
{
    // Erosion noise of -0.42 or less gives 0, fully rough, and 0.38 or more gives 1, fully flat.
    return smoothstep((erosionNoise_.sample(0.62f * p.x, 0.62f * p.z) + 0.42f) / 0.8f);
}

// Computes the uplift straight from the noises without the column memo. The argument c must
// already include the 0.14 that upliftOf adds itself, and the two formulas have to stay equal, or
// the same column would get two heights.
float WorldGen::upliftAt(WarpedPos p, float c, int x, int z) const
{
    float coast = smoothstep((c - 0.03f) / 0.27f);
    if (coast <= 0.0f)
        return 0.0f;
    float plates = smoothstep((tectonicActivityWarped(p) - 0.08f) / 0.77f);
    float ridges = 0.45f * smoothstep((ridgeNoise_.sample(p.x, p.z) - 0.3f) / 0.55f);
    return (1.0f - dodivuvFade(x, z)) * coast * std::max(plates, ridges);
}

// The detail argument trades precision for speed. At -1 the result stops before regions, faults
// and volcanoes; 0 includes regions and volcanoes but no small noise; 1 adds the detail noise,
// crests and faults; 2 adds the finest jitter.
float WorldGen::overworldElevationDetail(int x, int z, int detail) const
{
    ColumnFields cf = columnFields(x, z, 0);
    WarpedPos p = cf.p;
    // Zero on this shifted scale is the shoreline; below it lies the sea floor, above it land.
    float I = cf.continentalness + 0.14f;
    float B = cf.fade;
    // The town's fade forces at least 0.7 of flatness where it is full, so the land calms down on
    // the way to the town.
    float flat = std::max(cf.flatness, 0.7f * B);
    float rough = 1.0f - flat;
    float m = detail >= 1 ? detailNoise_.sample(0.72f * p.x, 0.72f * p.z) : 0.0f;
    float o = detail == 2 ? jitterNoise_.sample(p.x, p.z) : 0.0f;

    float e;
    if (I < 0.0f) {
        float shelf = smoothstep(I / -0.075f);
        float deep = smoothstep((-0.06f - I) / 0.46f);
        e = 60.5f - 7.0f * shelf - 40.0f * deep + m * (1.5f + 3.0f * deep) + 0.8f * o;
        if (detail == -1)
            return e;
    } else {
        // Before noise and uplift the land rises from 61.5 at the shore to 79.5 at I = 0.62. The
        // noise is scaled down next to the shore, which keeps beaches low.
        float low = smoothstep(I / 0.05f);
        float high = smoothstep((I - 0.04f) / 0.58f);
        e = 61.5f + 3.0f * low + 15.0f * high + m * (0.25f + 0.75f * low) * (3.0f + 15.0f * rough)
          + o * (0.6f + 1.4f * rough) + 4.0f * low * rough;

        float up = upliftOf(cf, x, z);
        if (up > 0.0f) {
            // Coarse calls take a fixed middle value in place of the crest noise.
            float crest = detail >= 1 ? clampf(0.5f * crestNoise_.sample(p.x, p.z) + 0.5f, 0.0f, 1.0f) : 0.6f;
            // The power 1.55 holds weak uplift down and lets strong uplift tower: with up = 1,
            // full crest and no flatness it adds 18 + 96 = 114 blocks, with up = 0.5 only 9 + 33.
            e += up * (10.0f + 8.0f * rough)
               + std::pow(up * (0.42f + 0.58f * crest * crest), 1.55f) * (96.0f - 30.0f * flat);
        }
        if (detail == -1)
            return e;

        SpecialRegionSample region = specialRegionAt(x, z);
        if (region.biome == Biome::Ohio && region.weight > 0.0f) {
            float fx = static_cast<float>(x);
            float fz = static_cast<float>(z);
            float j = std::max(jitterNoise_.sample(0.23f * fx, 0.23f * fz), 0.0f);
            // The coast factor brings the extra height to zero near the shore, so the region ends
            // there without a cliff.
            e += region.weight * smoothstep((I - 0.03f) / 0.27f)
               * (8.0f + 20.0f * j * j + 10.0f * std::fabs(themeNoise_.sample(1.4f * fx, 1.4f * fz)));
        }
    }

    if (detail >= 1) {
        FaultSample f = faultWarped(p, I);
        if (f.offset != 0.0f) {
            float fade = 1.0f;
            Volcano v;
            // A fault step would cut through the cone, so it fades to nothing at 1.1 cone radii
            // and is whole again 40 blocks farther out. Without a volcano nearby the full offset
            // applies.
            if (volcanoAt(x, z, v, 40.0f))
                fade = smoothstep((v.distance - 1.1f * v.coneR) / 40.0f);
            e += f.offset * fade;
        }
    }
    // The volcano comes last because it shapes the finished elevation, faults included.
    return volcanoShape(x, z, e);
}

// Gives the strength of overhangs for a column. The caller treats anything below 0.5 as none,
// which allows the early return further down to skip the remaining lookups.
float WorldGen::terrainAmpAt(int x, int z) const
{
    if (mode_ != GenMode::Overworld)
        return 0.0f;
    if (dodivuvActive() && Dodivuv::terrainWeight(x, z) > 0.0f)
        return 0.0f;

    ColumnFields cf = columnFields(x, z, 0);
    float c = cf.continentalness + 0.14f;
    if (c < 0.02f)
        return 0.0f;
    // The plates are fetched only now, after the sea columns have left.
    cf = columnFields(x, z, kFieldsPlates);
    float coast = smoothstep((c - 0.02f) / 0.28f);
    float rough = 1.0f - cf.flatness;
    float plates = smoothstep((cf.tectonic - 0.08f) / 0.77f);
    float ridges = 0.45f * smoothstep((cf.ridge - 0.3f) / 0.55f);
    float B = cf.fade;
    float amp = (1.0f - 0.7f * B) * coast
              * (6.0f * smoothstep((rough - 0.35f) / 0.65f) + 15.0f * std::max(plates, ridges) * (1.0f - B));

    // Overhangs shrink toward a river and are gone where the valley value reaches 0.88, so no rock
    // hangs over the channel. The exclusion must be tested here because riverGraphSample does not
    // do it.
    if (rivers_ && !riversExcludedAt(x, z))
        amp *= 1.0f - smoothstep(riverGraphSample(x, z).valley / 0.88f);
    if (amp < 0.5f)
        return amp;

    // Creek gaps stay open water rather than overhung rock.
    SpecialRegionSample region = specialRegionAt(x, z);
    if (region.biome == Biome::TevakCreek && region.weight > 0.5f && tevakCreekChannelAt(x, z))
        return 0.0f;

    Volcano v;
    if (volcanoAt(x, z, v, 24.0f))
        amp *= smoothstep((v.distance - 1.1f * v.coneR) / 24.0f);
    return amp;
}

int WorldGen::baseSurfaceHeight(int x, int z) const
{
    // Modes without the overworld rule take their height from the themed code and skip everything
    // below.
    if (!genModeInfo(mode_).overworldSurfaceRule)
        return themedSurfaceHeight(x, z);

    int h = gen::clampi(roundHalfAway(overworldElevationDetail(x, z, 2)), 4, 248);
    // The region is already known for this column; the channel noise only matters inside a creek.
    if (h >= 67) {
        SpecialRegionSample region = specialRegionAt(x, z);
        // The channel is lowered by two blocks. Only heights from 67 up come here, so the result
        // is never below 65.
        if (region.biome == Biome::TevakCreek && region.weight > 0.5f && tevakCreekChannelAt(x, z))
            h -= 2;
    }
    return h;
}

int WorldGen::surfaceHeight(int x, int z) const
{
    // Without rivers or outside the overworld there is nothing to carve, and the base height is
    // returned without using the memo.
    if (mode_ != GenMode::Overworld || !rivers_)
        return baseSurfaceHeight(x, z);

    uint8_t flag = dodivuvEnabled() ? 1 : 0;
    uint64_t key = gen::pairKey(x, z);
    SurfaceMemoEntry& e =
        gen::threadMemo<SurfaceMemoEntry, kSurfaceMemoSize>()[gen::memoSlot<kSurfaceMemoBits>(key)];
    if (e.valid && e.key == key && e.seed == seed_ && e.flag == flag)
        return e.height;
    // The slot is filled only after the call returns, so the tag never describes a height that is
    // not there yet.
    int s = surfaceHeightUncached(x, z);
    e.key = key;
    e.height = s;
    e.seed = seed_;
    e.flag = flag;
    e.valid = 1;
    return s;
}

// The order matters: rivers cut into the base height first, and the town is blended over the
// result, so that at full weight its own ground replaces any river valley.
int WorldGen::surfaceHeightUncached(int x, int z) const
{
    int s = baseSurfaceHeight(x, z);

    if (!riversExcludedAt(x, z)) {
        RiverSample r = riverGraphSample(x, z);
        if (r.valley > 0.0f) {
            // In the channel the ground goes all the way to the bed; on the valley sides it is
            // only drawn toward the water level. With s = 80, water at 62 and a valley value of
            // 0.5 the height becomes 71.
            float target = static_cast<float>(r.feature != 0 ? r.bedY : r.waterY);
            float weight = r.feature != 0 ? 1.0f : r.valley;
            // No river cuts into a crater.
            Volcano v;
            // The carving is off up to 3 blocks past the crater's radius and back to full strength
            // 9 blocks beyond that.
            if (volcanoAt(x, z, v, 0.0f))
                weight *= smoothstep((v.distance - (v.craterR + 3.0f)) / 9.0f);
            float fs = static_cast<float>(s);
            s = gen::clampi(roundHalfAway(fs + (target - fs) * weight), 4, 248);
        }
    }

    if (dodivuvActive()) {
        float w = Dodivuv::terrainWeight(x, z);
        if (w > 0.0f) {
            float fs = static_cast<float>(s);
            s = roundHalfAway(fs + (static_cast<float>(Dodivuv::surfaceY(x, z)) - fs) * w);
        }
    }
    return s;
}

// The height of the ground including overhangs, where surfaceHeight gives the surface before them.
// The campus is answered ahead of the memo and has one constant level.
int WorldGen::terrainHeightAt(int x, int z) const
{
    if (mode_ == GenMode::Overworld) {
        if (tutorialSeed_ && TutorialWorld::inCampus(x, z))
            return TutorialWorld::kGroundY;
        return overworldTerrainHeight(x, z);
    }
    if (mode_ == GenMode::Zodazed)
        return zodazedTerrainHeight(x, z);
    return surfaceHeight(x, z);
}

int WorldGen::overworldTerrainHeight(int x, int z) const
{
    uint8_t flag = dodivuvEnabled() ? 1 : 0;
    uint64_t key = gen::pairKey(x, z);
    HeightMemoEntry& e = heightMemoSlot(key);
    if (e.valid && e.key == key && e.seed == seed_ && e.flag == flag && e.mode == static_cast<uint8_t>(mode_))
        return e.height;

    int s = surfaceHeight(x, z);
    float amp = terrainAmpAt(x, z);
    int height = s;
    // Weak amplitudes keep the plain surface height and spare the 3D noise lattice, the costly
    // part of this function.
    if (amp >= 0.5f) {
        gen::ColumnLattice lattice(overhangNoise_, x, z, gen::overhangBottom(s), gen::overhangTop(s));
        height = gen::overhangColumnHeight(lattice, x, z, s, amp);
    }

    e.key = key;
    e.height = height;
    e.seed = seed_;
    e.flag = flag;
    e.mode = static_cast<uint8_t>(mode_);
    e.valid = 1;
    return height;
}

// Lets a caller that has already worked out a column's height hand it to the memo. The value must
// equal what overworldTerrainHeight would compute, because later reads return it unchecked.
void WorldGen::storeTerrainHeight(int x, int z, int height) const
{
    uint64_t key = gen::pairKey(x, z);
    HeightMemoEntry& e = heightMemoSlot(key);
    e.key = key;
    e.height = height;
    e.seed = seed_;
    e.flag = dodivuvEnabled() ? 1 : 0;
    e.mode = static_cast<uint8_t>(mode_);
    e.valid = 1;
}

RiverSample WorldGen::riverSampleAt(int x, int z) const
{
    // An empty sample has to stand for no river in all three cases; the test of rivers_ also
    // guards the pointer that riverGraphSample uses.
    if (mode_ != GenMode::Overworld || !rivers_ || riversExcludedAt(x, z))
        return RiverSample{};
    return riverGraphSample(x, z);
}

// Requires rivers_ to be set and does not look at the excluded areas; callers check both. The
// sample it stores is therefore the raw one, even for an excluded column.
RiverSample WorldGen::riverGraphSample(int x, int z) const
{
    uint8_t flag = dodivuvEnabled() ? 1 : 0;
    uint64_t key = gen::pairKey(x, z);
    RiverMemoEntry& e = gen::threadMemo<RiverMemoEntry, kRiverMemoSize>()[gen::memoSlot<kRiverMemoBits>(key)];
    if (e.valid && e.key == key && e.seed == seed_ && e.flag == flag)
        return e.sample;
    RiverSample r = rivers_->sample(x, z);
    e.key = key;
    e.seed = seed_;
    e.flag = flag;
    e.valid = 1;
    e.sample = r;
    return r;
}

bool WorldGen::riverChannelAt(int x, int z) const
{
    // A nonzero feature is the same sign that makes surfaceHeightUncached dig down to the bed.
    return riverSampleAt(x, z).feature != 0;
}

float WorldGen::riverInfluenceAt(int x, int z) const
{
    return riverSampleAt(x, z).valley;
}

// Collects the large-scale values of a column in one struct. Outside the overworld it returns the
// defaults, so upgraded tells the caller whether the rest was filled in.
MacroTerrain WorldGen::macroTerrainAt(int x, int z, bool withRivers) const
{
    MacroTerrain t;
    if (mode_ != GenMode::Overworld)
        return t;
    ColumnFields cf = columnFields(x, z, kFieldsPlates);
    t.upgraded = true;
    t.continentalness = cf.continentalness;
    t.tectonic = cf.tectonic;
    // Sampled at the full warped position, while flatnessAt reads the same noise at 0.62 of it, so
    // the two values do not correspond.
    t.erosion = erosionNoise_.sample(cf.p.x, cf.p.z);
    ClimateSample c = climateAt(x, z);
    t.temperature = c.temperature;
    t.humidity = c.humidity;
    if (withRivers) {
        t.height = surfaceHeight(x, z);
        RiverSample r = riverSampleAt(x, z);
        // The valley alone gives at most 0.35 when its value is 1; the rest comes from the depth
        // factor, and the sum is held within 0 to 1.
        t.riverWetness = clampf(0.35f * r.valley + r.depthFactor, 0.0f, 1.0f);
    } else {
        // This height leaves out the town's blend as well as the rivers, since both are applied in
        // surfaceHeightUncached.
        t.height = baseSurfaceHeight(x, z);
    }
    return t;
}

} // namespace tevak2
