/*
 * Answers what climate and which biome a world column has. climateAt builds temperature and
 * humidity from the source its mode names, then classify sorts them into a zone. biomeAt picks by
 * mode, and the overworld passes through a per-thread memo before overworldTree, a chain of early
 * returns in which the order of the tests is their priority. The two sides call each other:
 * climateAt asks biomeAt for the BiomeStats source, and overworldTree asks climateAt. A mode that
 * uses overworldTree must therefore not take its climate from BiomeStats, or the calls would never
 * end.
 */
#include "world/gen/WorldGen.h"

#include "world/gen/Dodivuv.h"
#include "world/gen/GenModeInfo.h"
#include "world/themed/LatteIslands.h"
#include "world/themed/ScatlingContent.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/GenMath.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

using gen::clampf;

namespace {

// Per-thread biome memo of the overworld.
struct BiomeMemoEntry {
    // The full column key is compared on lookup, because many columns share one slot.
    uint64_t key;
    // The memo belongs to the thread, not to a generator, so the seed keeps generators of
    // different worlds from reading each other's answers.
    uint32_t seed;
    uint8_t biome;
    uint8_t flag;  // dodivuvTerrain when the answer was made
    uint8_t valid;
};
// 13 bits give 8192 slots with one entry each; a new column simply replaces whatever held its
// slot.
constexpr int kBiomeMemoBits = 13;
constexpr size_t kBiomeMemoSize = size_t(1) << kBiomeMemoBits;

// Sorts a climate into its zone, in the fixed order of the rules; a
// temperature below -1 is reported as -1.
Climate classify(float& t, float h)
{
    // climateAt lowers temperature with altitude without a floor, so a value such as -1.2 can
    // arrive here; the caller's variable is set to -1.
    if (t < -1.0f) {
        t = -1.0f;
        return Climate::Polar;
    }
    if (t < -0.3f)
        return Climate::Polar;
    if (h < -0.28f)
        return Climate::Arid;
    // Dry heat is tested before plain heat: temperature 0.6 with humidity 0 is Arid, while the
    // same temperature with humidity 0.2 falls through to Tropical.
    if (t > 0.48f && h < 0.08f)
        return Climate::Arid;
    if (t > 0.42f)
        return Climate::Tropical;
    if (h > 0.38f)
        return Climate::Wetland;
    return Climate::Temperate;
}

} // namespace

WarpedPos WorldGen::overworldWarpAt(int x, int z) const
{
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    return {fx + 280.0f * warpNoiseX_.sample(fx, fz), fz + 280.0f * warpNoiseZ_.sample(fx, fz)};
}

ClimateSample WorldGen::rawClimateAt(int x, int z) const
{
    ColumnFields f = columnFields(x, z, kFieldsClimate);
    ClimateSample s;
    // Temperate is only a filler here, since altitude has not been applied yet; climateAt sets the
    // zone once its figures are final.
    s.climate = Climate::Temperate;
    s.temperature = f.rawTemperature;
    s.humidity = f.rawHumidity;
    return s;
}

ClimateSample WorldGen::rawClimateOf(int x, int z, WarpedPos w) const
{
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    // The sample point lies halfway between the true and the warped position, so climate borders
    // bend half as far as the warp alone would take them.
    float hx = 0.5f * fx + 0.5f * w.x;
    float hz = 0.5f * fz + 0.5f * w.z;
    // One full cycle spans 24000 blocks of z: the later term adds 0.24 at z = 0 and takes away
    // 0.24 at z = 12000 or -12000.
    float latitude = std::cos(fz * 3.1415927f / 12000.0f);

    ClimateSample s;
    s.climate = Climate::Temperate;
    s.temperature = clampf(0.78f * temperatureNoise_.sample(0.62f * hx, 0.62f * hz) + 0.24f * latitude, -1.0f, 1.0f);
    s.humidity = clampf(0.66f * humidityNoise_.sample(0.66f * hx, 0.66f * hz) + 0.48f * humidityDetailNoise_.sample(hx, hz),
                        -1.0f, 1.0f);
    return s;
}

ClimateSample WorldGen::climateAt(int x, int z) const
{
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    ClimateSample s;
    switch (genModeInfo(mode_).climate) {
    case ClimateSource::Overworld: {
        s = rawClimateAt(x, z);
        // Colder with altitude; wetter on slopes that rise toward the west,
        // drier in the rain shadow behind higher ground there.
        float e0 = overworldElevationDetail(x, z, 0);
        // The upwind sample stays inside the 32-bit world at its western edge.
        float e1 = overworldElevationDetail(std::max(x, INT_MIN + 192) - 192, std::max(z, INT_MIN + 20) - 20, 0);
        // Ground at 124 is 50 above the base of 74 and so 0.36 colder. Only the upper bound is
        // applied here; classify handles the lower one.
        s.temperature = std::min(s.temperature - 0.0072f * std::max(e0 - 74.0f, 0.0f), 1.0f);
        // Ground 50 blocks above the upwind point gains 0.16 humidity. Where the upwind point is
        // 50 higher, the first 6 blocks are ignored and the other 44 cost about 0.21.
        s.humidity = clampf(s.humidity + 0.0032f * std::max(e0 - e1, 0.0f) - 0.0048f * std::max(e1 - e0 - 6.0f, 0.0f),
                            -1.0f, 1.0f);
        break;
    }
    case ClimateSource::JorvGenome: {
        // The local shared pointer keeps the genome alive until both figures have been read.
        std::shared_ptr<const JorvGenome> g = jorvGenome();
        s.temperature = clampf(g->env.temperature + 0.18f * temperatureNoise_.sample(fx, fz), -1.0f, 1.0f);
        s.humidity = clampf(g->env.humidity + 0.18f * humidityNoise_.sample(fx, fz), -1.0f, 1.0f);
        break;
    }
    case ClimateSource::BiomeStats: {
        const BiomeStats& b = biomeStats(biomeAt(x, z));
        s.temperature = b.temperature;
        s.humidity = b.humidity;
        break;
    }
    case ClimateSource::PlainNoise:
        s.temperature = temperatureNoise_.sample(fx, fz);
        s.humidity = humidityNoise_.sample(fx, fz);
        break;
    }
    s.climate = classify(s.temperature, s.humidity);
    return s;
}

Biome WorldGen::biomeAt(int x, int z) const
{
    // Other modes never touch the memo, which is why an entry needs no mode field.
    if (mode_ != GenMode::Overworld)
        return biomeAtUncached(x, z);

    uint8_t flag = dodivuvEnabled() ? 1 : 0;
    uint64_t key = gen::pairKey(x, z);
    BiomeMemoEntry& e = gen::threadMemo<BiomeMemoEntry, kBiomeMemoSize>()[gen::memoSlot<kBiomeMemoBits>(key)];
    if (e.valid && e.key == key && e.seed == seed_ && e.flag == flag)
        return static_cast<Biome>(e.biome);

    Biome b = biomeAtUncached(x, z);
    // The entry is filled only after the answer is known, and every field is rewritten, so it
    // never mixes two columns.
    e.key = key;
    e.seed = seed_;
    e.biome = static_cast<uint8_t>(b);
    e.flag = flag;
    e.valid = 1;
    return b;
}

Biome WorldGen::biomeAtUncached(int x, int z) const
{
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    switch (mode_) {
    case GenMode::Overworld:
        if (tutorialSeed_ && TutorialWorld::inCampus(x, z))
            return Biome::Plains;
        if (dodivuvActive() && Dodivuv::terrainWeight(x, z) > 0.3f)
            return Dodivuv::city(x, z) ? Biome::Dodivuv : Biome::AshfallMoor;
        return overworldTree(x, z, true);

    case GenMode::Inferno: {
        float a = themeNoise_.sample(0.74f * fx, 0.74f * fz);
        float b = humidityNoise_.sample(1.11f * fx, 1.11f * fz);
        // The first match wins, so this test outranks the three below. With a = 0.6 and b = 0.2
        // the sum is 0.408, enough for HairdryerFields whatever the other samples say.
        if (0.76f * a - 0.24f * b > 0.31f)
            return Biome::HairdryerFields;
        float c = humidityNoise_.sample(0.58f * fx, 0.58f * fz);
        float d = temperatureNoise_.sample(0.72f * fx, 0.72f * fz);
        if (c > 0.12f)
            return Biome::EmberGrove;
        if (d < -0.12f)
            return Biome::SoulDunes;
        if (c < -0.14f)
            return Biome::LumeniteGrotto;
        return Biome::InfernoWastes;
    }

    case GenMode::RevavAri: {
        int lx = 0, lz = 0;
        if (revavAriLairCenterNear(x, z, 34, lx, lz))
            return Biome::SleepyStarGrove;
        float a = themeNoise_.sample(0.82f * fx, 0.82f * fz);
        float b = humidityNoise_.sample(0.72f * fx, 0.72f * fz);
        return (b < 0.34f && a > 0.2f) ? Biome::RevavAriWastes : Biome::RevavAriForest;
    }

    case GenMode::Jade:
        if (0.78f * themeNoise_.sample(1.35f * fx, 1.35f * fz) + 0.22f * humidityNoise_.sample(2.1f * fx, 2.1f * fz) > 0.28f)
            return Biome::LavenderCliffs;
        if (jadeCityRegionAt(x, z))
            return Biome::JadeCity;
        return jadeLowlandBiomeAt(x, z);

    case GenMode::Weed:
        if (std::abs(x) <= 47 && std::abs(z) <= 47)
            return Biome::Weedlands;
        return weedBiomeAt(x, z);

    case GenMode::Skyblock:
    case GenMode::Dungeon:
        return Biome::SkyblockVoid;
    case GenMode::NoahsArk:
        return Biome::NoahsArkOcean;
    case GenMode::Fractal:
        return Biome::FractalWorld;
    case GenMode::Skygrid:
        return Biome::Skygrid;
    case GenMode::Superflat:
        return superflat_.biome;
    case GenMode::Crucible:
        return Biome::CrucibleLabs;
    case GenMode::Poop:
        return ScatlingContent::biomeAt(seed_, x, z);
    case GenMode::Cirrus:
        return latte::columnAt(seed_, x, z).land ? Biome::LatteIslands : Biome::LatteSea;

    case GenMode::Zodazed: {
        int sx = 0, sz = 0;
        return zodazedSchoolCenterAt(x, z, sx, sz) ? Biome::EndlessSchool : Biome::Forest;
    }

    case GenMode::JorvPocket: {
        std::shared_ptr<const JorvGenome> g = jorvGenome();
        if (!g->legacy()) {
            // Genomes arrive from files and from the network.
            return g->biome < static_cast<uint8_t>(Biome::COUNT) ? static_cast<Biome>(g->biome) : Biome::Plains;
        }
        static constexpr Biome kLegacy[5] = {Biome::CrystalIsles, Biome::ChickenStarsHighlands, Biome::InfernoWastes,
                                             Biome::LavenderCliffs, Biome::JadeCity};
        // Legacy genomes ignore their biome byte and choose by seed: seed 12 leaves remainder 2,
        // which is InfernoWastes.
        return kLegacy[seed_ % 5u];
    }

    case GenMode::Second:
    default:
        return overworldTree(x, z, false);
    }
}

Biome WorldGen::overworldTree(int x, int z, bool rivers) const
{
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    int h = surfaceHeight(x, z);

    // Rivers and lakes come before the height tests, otherwise a channel cut to 60 or lower would
    // be labelled as ocean.
    if (rivers) {
        RiverSample r = riverSampleAt(x, z);
        if (r.feature == 2)
            return Biome::Lake;
        if (r.feature == 1)
            return Biome::River;
    }

    // A small opposed jitter frays the isotherms into ecotones.
    auto jitteredClimate = [&](float& t, float& u) {
        ClimateSample c = climateAt(x, z);
        float n = jitterNoise_.sample(0.28f * fx, 0.28f * fz);
        t = c.temperature + 0.045f * n;
        u = c.humidity - 0.045f * n;
    };

    if (h <= 60) {
        // The climate is the costly sample here; shallow water away from
        // sulfur needs none.
        float a = themeNoise_.sample(fx, fz);
        float b = sulfurNoise_.sample(fx, fz);
        const bool sulfur = b > 0.73f && a > 0.42f;
        // From 50 to 60 only SulfurSea can differ from plain Ocean, so without the sulfur noise
        // the climate is never sampled.
        if (!sulfur && h > 49)
            return Biome::Ocean;
        float t, u;
        jitteredClimate(t, u);
        if (sulfur && t > 0.28f && u < -0.08f)
            return Biome::SulfurSea;
        if (h <= 36 && t < -0.05f && u > 0.0f)
            return Biome::KelpForest;
        if (h <= 49 && t > 0.28f && u > 0.18f)
            return Biome::CoralReef;
        // Seabed that is neither kelp nor reef splits at 44: a height of 40 gives DeepOcean and 47
        // gives Ocean.
        return h < 44 ? Biome::DeepOcean : Biome::Ocean;
    }

    ColumnFields cf = columnFields(x, z, 0);
    WarpedPos w = cf.p;
    float c = cf.continentalness + 0.14f;
    if (h <= 64 && c < 0.018f)
        return Biome::Beach;
    if (h <= 91 && rudovovRegionAt(x, z))
        return Biome::RudovovTrashHeap;

    SpecialRegionSample region = specialRegionAt(x, z);
    bool counting = region.weight > 0.5f && h > 63;
    // Ohio is settled ahead of volcanoes and mountains, while the other special regions wait until
    // both have had their turn.
    if (region.biome == Biome::Ohio && counting && h > 64)
        return Biome::Ohio;

    Volcano v;
    if (h >= 64 && volcanoAt(x, z, v, 0.0f) && v.distance < 0.92f * v.coneR)
        return Biome::Volcanic;

    float up = upliftOf(cf, x, z);
    float e = jitterNoise_.sample(w.x, w.z);
    float f = cf.flatness;
    // The height is shifted by noise so that biome borders do not follow contour lines exactly.
    // For a noise value of 1 the shift is 0.6 blocks on fully flat ground and 2 where flatness is
    // 0. Shore tests keep using the unshifted h.
    int h2 = gen::roundHalfAway(static_cast<float>(h) - e * (0.6f + 1.4f * (1.0f - f)));
    if (h2 > 131 || (up > 0.5f && h2 > 105))
        return Biome::Mountains;

    if (counting && region.biome != Biome::Ohio) {
        if (region.biome == Biome::Taiwan)
            return h2 < 92 ? Biome::Taiwan : Biome::Jungle;
        if (region.biome != Biome::PurpleIce)
            return region.biome;
        // Since counting already requires a height above 63, only a column at exactly 64 falls
        // through.
        if (h > 64)
            return Biome::PurpleIce;
        // A Purple Ice region at the shore leaves the choice to the climate.
    }

    float t, u;
    jitteredClimate(t, u);

    // Meadows sit on temperate range shoulders, judged at sea-level temperature.
    if (h2 >= 88 && up > 0.3f && u > -0.3f) {
        // The unlowered temperature matters here: a raw 0.2 at height 120 drops to about -0.13
        // with altitude, which the tests below would treat as Taiga or Plains country.
        float raw = rawClimateAt(x, z).temperature;
        if (raw > -0.3f && raw < 0.45f)
            return Biome::Meadow;
    }

    float g = groveNoise_.sample(fx, fz);
    // From here each test relies on the colder bands having returned already, so the temperature
    // limits must stay in rising order.
    if (t < -0.4f)
        return (h2 < 92 && u > 0.1f) ? Biome::Taiga : Biome::Snowy;
    if (t < -0.12f)
        return u > -0.08f ? Biome::Taiga : Biome::Plains;
    if (t < 0.32f) {
        if (u > 0.38f && h2 < 69)
            return Biome::Swamp;
        if (u > 0.16f)
            return g > 0.28f ? Biome::BirchForest : Biome::Forest;
        return (g < -0.42f && u > -0.02f) ? Biome::Forest : Biome::Plains;
    }
    if (u > 0.34f)
        return Biome::Jungle;
    if (u > 0.04f) {
        if (t >= 0.52f)
            return Biome::Savanna;
        return g > 0.36f ? Biome::Plains : Biome::Forest;
    }
    // The humidity needed for Savanna rises with heat: -0.18 up to a temperature of 0.5, but -0.06
    // at 0.8, so hotter land turns to Desert sooner.
    return u > -0.18f + 0.4f * std::max(t - 0.5f, 0.0f) ? Biome::Savanna : Biome::Desert;
}

} // namespace tevak2
