/*
 * Computes the ground height of a column for the themed world modes. themedSurfaceHeight picks the
 * rule by mode, bundles four noise layers and passes them to a helper for the more elaborate
 * worlds; those helpers blend biome heights, choose land or sea floor, and flatten the ground
 * around cities or the arrival point. zodazedTerrainHeight is separate from that switch and levels
 * the result of zodazedHeight around schools. Nothing is stored between calls. Scaling the
 * coordinates before sampling sets feature size: a factor below 1 stretches the noise, one above 1
 * tightens it.
 */
#include "world/gen/WorldGen.h"

#include "world/themed/LatteIslands.h"
#include "world/themed/ScatlingContent.h"
#include "world/gen/BiomeBlend.h"
#include "world/gen/GenMath.h"
#include "world/gen/JadeFeatures.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tevak2 {

using gen::clampi;
using gen::floorDiv;
using gen::roundHalfAway;

namespace {

// Far below y = 0, so a height test against it finds no ground in the column.
constexpr int kNoGround = -1000;
constexpr int kJadeCityCell = 384;

// Blends per-biome target heights over the nine cells of a biome blend: the
// nearest cell weighs 1, farther ones fade out over `width` blocks beyond it.
template <class Label>
float blendedLabelHeight(const BiomeBlend& b, float width, Label label)
{
    float sum = 0.0f;
    float weights = 0.0f;
    // The clamp keeps the loop within the nine cells whatever count the blend carries.
    const int cells = std::clamp<int>(b.cellCount, 0, 9);
    for (int i = 0; i < cells; ++i) {
        float w = 1.0f - WorldGen::smoothstep(std::max(b.cellDistance[i] - b.nearestDistance, 0.0f) / width);
        if (w <= 0.0f)
            continue;
        sum += w * label(b.cellBiome[i]);
        weights += w;
    }
    // Dividing by the weight sum keeps the result between the labels: equal weights on 70 and 80
    // give 75. With no cells the sum is 0, and the primary biome's height is used instead of
    // dividing.
    return weights > 0.0f ? sum / weights : label(b.primary);
}

// Below -3 the sea floor drops to a shelf; otherwise it rises with v by at most 3.
int seaFloor(float v, int level)
{
    int r = roundHalfAway(v);
    // Both branches agree at r = -3, so the result stays within three blocks of level: for level
    // 54, v = -7 gives 51 and v = 9 gives 57.
    return r < -3 ? level - 3 : level + std::min(r, 3);
}

// The noise layers the themed surface rules read.
struct SurfaceNoises {
    // These are references, so the WorldGen that owns the layers must outlive this bundle.
    const NoiseLayer& detail;
    const NoiseLayer& ridge;
    const NoiseLayer& jitter;
    const NoiseLayer& theme;
};

// The Jade world: lavender cliffs, city plateaus fading into the land around
// them, and the lowland biomes' blended heights.
int jadeSurfaceHeight(const WorldGen& wg, const SurfaceNoises& noise, int x, int z)
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const int cliff = wg.lavenderCliffHeightAt(x, z);
    // A negative height means no cliff here; otherwise the cliff overrides cities and lowland
    // alike.
    if (cliff >= 0)
        return cliff;
    const float n = static_cast<float>(wg.jadeNaturalHeight(x, z));

    const int cx = floorDiv(x, kJadeCityCell);
    const int cz = floorDiv(z, kJadeCityCell);
    // A city can reach over its cell's border, so the neighbouring cells are searched too. The
    // first one in range that passes both tests decides the height.
    for (int j = cz - 1; j <= cz + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            int ax = 0;
            int az = 0;
            // The distance first: the cliff test of a city costs eighteen noise samples.
            if (!jade::cityCandidate(wg, i, j, ax, az))
                continue;
            const float dx = fx - static_cast<float>(ax);
            const float dz = fz - static_cast<float>(az);
            const float d = std::sqrt(dx * dx + dz * dz);
            if (d > 62.0f || !jade::cityClear(wg, ax, az))
                continue;
            const float fax = static_cast<float>(ax);
            const float faz = static_cast<float>(az);
            // Sampled at the city's centre, not at this column, so that all its columns share one
            // plateau height.
            const float plateau = static_cast<float>(
                clampi(roundHalfAway(70.0f + 9.0f * noise.detail.sample(0.72f * fax, 0.72f * faz)
                                     + 16.0f * std::max(noise.ridge.sample(fax, faz), 0.0f)),
                       44, 208));
            // Up to 44 blocks from the centre the plateau holds, and at 62 the natural height is
            // reached. Where t is 0.5, a plateau of 80 over natural 70 gives 75.
            const float t = WorldGen::smoothstep((d - 44.0f) / 18.0f);
            return clampi(roundHalfAway(plateau + (n - plateau) * t), 44, 208);
        }
    }

    const BiomeBlend blend = jadeLowlandBlendAt(wg.seed(), x, z);
    const float width = 18.0f + 4.0f * noise.jitter.sample(0.37f * fx, 0.37f * fz);
    // Stretches relief around 70: before the noise is added, n = 80 becomes 87.2 and n = 60
    // becomes 52.8.
    const float nylon = 70.0f + 1.72f * (n - 70.0f) + 4.0f * noise.detail.sample(0.46f * fx, 0.46f * fz)
                      + 3.0f * noise.jitter.sample(0.18f * fx, 0.18f * fz);
    // The absolute value folds the noise into crests, so dunes never lie lower than n - 2.
    const float dunes = n - 2.0f + 9.0f * std::abs(noise.jitter.sample(0.72f * fx, 0.72f * fz));
    auto label = [&](Biome b) {
        switch (b) {
        case Biome::NylonHills: return nylon;
        case Biome::LavenderGravelDunes: return dunes;
        default: return n;
        }
    };
    return clampi(roundHalfAway(blendedLabelHeight(blend, width, label)), 44, 208);
}

// The Weed world: each biome's own shape over a shared base, blended, with
// plain base ground around the arrival point.
int weedSurfaceHeight(uint32_t seed, const SurfaceNoises& noise, int x, int z)
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const float base = 64.0f + 7.0f * noise.detail.sample(0.8f * fx, 0.8f * fz)
                     + 9.0f * std::max(noise.theme.sample(fx, fz), 0.0f);
    const BiomeBlend blend = weedBiomeBlendAt(seed, x, z);
    const float width = 18.0f + 4.0f * noise.jitter.sample(0.37f * fx, 0.37f * fz);
    auto label = [&](Biome b) {
        switch (b) {
        case Biome::Limelight: return base - 2.0f;
        // Terraces four blocks high: a base from 66 to just under 70 gives 70.
        case Biome::Redreel: return 62.0f + 4.0f * std::floor((base - 58.0f) / 4.0f);
        case Biome::Summit: return base + 8.0f + 18.0f * std::max(noise.ridge.sample(fx, fz), 0.0f);
        case Biome::Plumage: return base;
        case Biome::CastlePlus: return base + 4.0f + 7.0f * std::max(noise.ridge.sample(fx, fz), 0.0f);
        case Biome::SPORTSNET: return 64.0f + static_cast<float>(roundHalfAway(noise.jitter.sample(fx, fz)));
        // Terraces three blocks high, never below 66: a base of 67 gives 72, and anything under 63
        // gives 66.
        case Biome::NewsNet: return 66.0f + 3.0f * std::floor(std::max(base - 60.0f, 0.0f) / 3.0f);
        default: return base;
        }
    };
    float h = blendedLabelHeight(blend, width, label);
    const int64_t m = std::max(std::llabs(x), std::llabs(z));
    // m measures a square, not a circle. Up to 30 the ground is pure base; the fade would reach 1
    // at 66, so leaving columns beyond 65 alone makes no jump.
    if (m <= 65)
        h = base + (h - base) * WorldGen::smoothstep((static_cast<float>(m) - 30.0f) / 36.0f);
    return clampi(roundHalfAway(h), 38, 246);
}

// The Scatling world: islands and shelves per biome around a flat arrival disc.
int scatlingSurfaceHeight(uint32_t seed, const SurfaceNoises& noise, int x, int z)
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    // Widened to 64 bits before multiplying, as squares of distant coordinates overflow an int.
    const int64_t d2 = int64_t(x) * x + int64_t(z) * z;
    if (d2 < 13 * 13)
        return 64;
    // Decides land against sea in most biomes below, while j only roughens the surface.
    const float a = noise.theme.sample(0.74f * fx, 0.74f * fz);
    const float j = noise.jitter.sample(0.62f * fx, 0.62f * fz);
    switch (ScatlingContent::biomeAt(seed, x, z)) {
    case Biome::SewageDelta: {
        // Where the sine is near zero, channels cut the land even if a is high enough. The theme
        // noise bends them so they do not run straight.
        const float e = std::abs(std::sin(0.055f * fx + 2.2f * noise.theme.sample(fx, fz)));
        if (a > -0.12f && e > 0.2f)
            return 61 + clampi(roundHalfAway(5.0f * (a + 0.12f) + j), 0, 4);
        return seaFloor(2.0f * j, 54);
    }
    case Biome::MethaneMarsh:
        if (a > -0.22f)
            return 60 + clampi(roundHalfAway(4.5f * (a + 0.22f) + j), 0, 4);
        return seaFloor(2.0f * j, 55);
    case Biome::CornReef:
        if (a > 0.24f)
            return 62 + clampi(roundHalfAway(5.0f * a), 0, 4);
        return seaFloor(2.5f * noise.jitter.sample(1.45f * fx, 1.45f * fz), 58);
    case Biome::Homeroom: {
        const int r = std::min(roundHalfAway(1.25f * j), 2);
        // Dips are held to one block and rises to two, giving 63 to 66 with no sea.
        return 64 + (r < 0 ? -1 : r);
    }
    default:
        if (a > 0.38f)
            return 62 + clampi(roundHalfAway(18.0f * (a - 0.38f) + 2.0f * j), 0, 6);
        return seaFloor(2.0f * j, 49);
    }
}

// A Jorv pocket: the genome's own columns, or for a legacy genome its profile's
// noise shape around the arrival pad.
int jorvPocketSurfaceHeight(const WorldGen& wg, const SurfaceNoises& noise, int x, int z)
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    // Held for the whole call because p below refers into the genome.
    const std::shared_ptr<const JorvGenome> g = wg.jorvGenome();
    if (!g->legacy()) {
        const JorvColumn c = wg.jorvColumnAt(x, z, true);
        // A negative top means the column has no main ground; the island's top then counts, or 0
        // if that is negative too.
        return c.top >= 0 ? c.top : std::max(c.islandTop, 0);
    }
    if (std::abs(x) <= 10 && std::abs(z) <= 10)
        return 112; // the arrival pad
    const JorvDimensionProfile& p = g->env;
    const float s = p.terrainScale;
    float n = noise.detail.sample(s * fx, s * fz);
    // The absolute value is required: pow of a negative number with a fractional exponent is NaN.
    // The small exponent steepens the rise near zero.
    if (p.kind == 3)
        n = 1.5f * std::pow(std::abs(n), 0.55f);
    else if (p.kind == 2)
        n = std::floor(6.0f * n) / 6.0f;
    return clampi(p.baseHeight + roundHalfAway(n * p.terrainAmplitude + 4.0f * noise.jitter.sample(1.35f * fx, 1.35f * fz)),
                  24, 170);
}

} // namespace

int WorldGen::themedSurfaceHeight(int x, int z) const
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const SurfaceNoises noise{detailNoise_, ridgeNoise_, jitterNoise_, themeNoise_};

    switch (mode_) {
    case GenMode::Inferno:
        return infernoTerrainAt(x, z).floorY;

    case GenMode::RevavAri:
        return clampi(roundHalfAway(66.0f + 8.0f * detailNoise_.sample(0.7f * fx, 0.7f * fz)
                                    + 18.0f * std::max(ridgeNoise_.sample(fx, fz), 0.0f)),
                      42, 246);

    case GenMode::Jade:
        return jadeSurfaceHeight(*this, noise, x, z);

    case GenMode::Weed:
        return weedSurfaceHeight(seed_, noise, x, z);

    case GenMode::Skyblock:
    case GenMode::Fractal:
        return kNoGround;

    case GenMode::NoahsArk: {
        const int r = roundHalfAway(2.0f * jitterNoise_.sample(0.6f * fx, 0.6f * fz));
        // Keeps the sea bed between 44 and 52, under the ark world's water.
        return r < -4 ? 44 : 48 + std::min(r, 4);
    }

    case GenMode::Poop:
        return scatlingSurfaceHeight(seed_, noise, x, z);

    case GenMode::Skygrid:
    case GenMode::Crucible:
        return 64;

    case GenMode::Superflat: {
        int64_t n = 0;
        for (const SuperflatLayer& layer : superflat_.layers)
            n += layer.count;
        // Height is the index of the top layer, not the count: layers of 1, 2 and 1 give 3. The
        // total is capped at 256, so the result never exceeds 255, and an empty list gives 0.
        return n == 0 ? 0 : static_cast<int>(std::min<int64_t>(n, 256)) - 1;
    }

    case GenMode::Dungeon:
        return 60;

    case GenMode::Cirrus:
        return latte::columnAt(seed_, x, z).height;

    case GenMode::JorvPocket:
        return jorvPocketSurfaceHeight(*this, noise, x, z);

    case GenMode::Overworld:
    case GenMode::Second:
    case GenMode::Zodazed:
    default:
        // These modes take the overworld rule before asking here.
        return 64;
    }
}

int WorldGen::zodazedHeight(int x, int z) const
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    return clampi(roundHalfAway(54.0f + 9.0f * detailNoise_.sample(0.55f * fx, 0.55f * fz)
                                + 7.0f * erosionNoise_.sample(0.2f * fx, 0.2f * fz)
                                + 1.6f * jitterNoise_.sample(1.7f * fx, 1.7f * fz)),
                  8, 196);
}

int WorldGen::zodazedTerrainHeight(int x, int z) const
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const int h0 = zodazedHeight(x, z);
    int sx = 0;
    int sz = 0;
    // sx and sz are used only after a true result; without a school the natural height stands.
    if (!zodazedSchoolCenterAt(x, z, sx, sz))
        return h0;
    // Flat at 62 within 55 blocks of a school.
    const float dx = fx - static_cast<float>(sx);
    const float dz = fz - static_cast<float>(sz);
    const float d = std::sqrt(dx * dx + dz * dz);
    const float fh = static_cast<float>(h0);
    // The pull toward 62 fades out by 87 blocks. For h0 = 50, a smoothstep value of 0.5 gives 56.
    // The result lies between h0 and 62, so it needs no clamp of its own.
    return roundHalfAway(fh + (62.0f - fh) * (1.0f - smoothstep((d - 55.0f) / 32.0f)));
}

} // namespace tevak2
