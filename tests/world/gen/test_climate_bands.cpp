// The overworld's climate field and the last rows of its biome tree, read
// over a coarse grid of columns, and the world map's report of its steepest
// step.

#include "world/gen/WorldGen.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

constexpr uint32_t kClimateSeed = 1337u;

} // namespace

// Ground that rises toward the west (192 blocks west, 20 north upwind) wets
// the column; ground more than 6 blocks above it upwind dries it; in between
// the humidity is the raw field's.
TEST(ClimateBands, SlopesFacingTheWindAreWetterAndTheLeeIsDrier)
{
    WorldGen gen(kClimateSeed);
    int wetter = 0, drier = 0, unchanged = 0, wrong = 0;
    std::string firstWrong;
    for (int z = -3000; z <= 3000; z += 75) {
        for (int x = -3000; x <= 3000; x += 75) {
            const float raw = gen.rawClimateAt(x, z).humidity;
            const float wet = gen.climateAt(x, z).humidity;
            if (std::fabs(raw) > 0.98f)
                continue;
            const float rise = gen.overworldElevationDetail(x, z, 0) - gen.overworldElevationDetail(x - 192, z - 20, 0);
            bool right = true;
            if (rise > 0.5f) {
                right = wet > raw;
                ++wetter;
            } else if (rise < -6.5f) {
                right = wet < raw;
                ++drier;
            } else if (rise < -0.01f && rise > -5.99f) {
                right = wet == raw;
                ++unchanged;
            }
            if (!right && wrong++ == 0)
                firstWrong = std::to_string(x) + "," + std::to_string(z) + " rises " + std::to_string(rise) +
                             ": humidity " + std::to_string(raw) + " -> " + std::to_string(wet);
        }
    }
    EXPECT_EQ(wrong, 0) << "first: " << firstWrong;
    EXPECT_GT(wetter, 100);
    EXPECT_GT(drier, 100);
    EXPECT_GT(unchanged, 100);
}

// Land the climate decides takes the biomes of its band of temperature and
// humidity (each band kept clear of the small jitter that frays the edges):
// cold snow and its wet taiga, cool taiga and plains, the temperate swamps,
// forests and plains (groves only where it is damp), the hot jungle, savanna,
// forest and desert. Plains in the damp temperate band outnumber its groves.
// Special regions, which name their own biome, are left out.
TEST(ClimateBands, EachClimateBandTakesItsOwnBiomes)
{
    WorldGen gen(kClimateSeed);
    using B = Biome;
    struct Band {
        float t0, t1, u0, u1;
        std::vector<Biome> allowed;
        std::map<Biome, int> seen;
    };
    Band bands[] = {
        {-1.0f, -0.45f, -1.0f, 0.05f, {B::Snowy}, {}},
        {-1.0f, -0.45f, 0.15f, 1.0f, {B::Snowy, B::Taiga}, {}},
        {-0.35f, -0.17f, -0.03f, 1.0f, {B::Taiga}, {}},
        {-0.35f, -0.17f, -1.0f, -0.13f, {B::Plains}, {}},
        {-0.07f, 0.27f, 0.43f, 1.0f, {B::Swamp, B::Forest, B::BirchForest}, {}},
        {-0.07f, 0.27f, 0.21f, 0.33f, {B::Forest, B::BirchForest}, {}},
        {-0.07f, 0.27f, 0.03f, 0.11f, {B::Plains, B::Forest}, {}},
        {-0.07f, 0.27f, -1.0f, -0.07f, {B::Plains}, {}},
        {0.37f, 1.0f, 0.39f, 1.0f, {B::Jungle}, {}},
        {0.37f, 0.47f, 0.09f, 0.29f, {B::Plains, B::Forest}, {}},
        {0.57f, 1.0f, 0.09f, 0.29f, {B::Savanna}, {}},
        {0.37f, 0.45f, -0.13f, -0.01f, {B::Savanna}, {}},
        {0.37f, 0.45f, -1.0f, -0.23f, {B::Desert}, {}},
    };
    const std::set<Biome> climateBiomes = {B::Snowy, B::Taiga,  B::Plains,  B::Swamp, B::Forest,
                                           B::BirchForest, B::Jungle, B::Savanna, B::Desert};
    for (int z = -6000; z <= 6000; z += 61) {
        for (int x = -6000; x <= 6000; x += 61) {
            const Biome b = gen.biomeAt(x, z);
            // A special region names its own biome whatever the climate.
            if (climateBiomes.count(b) == 0 || gen.specialRegionAt(x, z).weight > 0.5f)
                continue;
            const ClimateSample c = gen.climateAt(x, z);
            for (Band& band : bands) {
                if (c.temperature > band.t0 && c.temperature < band.t1 && c.humidity > band.u0 && c.humidity < band.u1)
                    ++band.seen[b];
            }
        }
    }
    for (const Band& band : bands) {
        const std::string name = "t " + std::to_string(band.t0) + ".." + std::to_string(band.t1) + ", u " +
                                 std::to_string(band.u0) + ".." + std::to_string(band.u1);
        int total = 0;
        for (const auto& [biome, count] : band.seen) {
            total += count;
            EXPECT_NE(std::find(band.allowed.begin(), band.allowed.end(), biome), band.allowed.end())
                << name << ": " << count << " columns of " << WorldGen::biomeStats(biome).name;
        }
        for (Biome biome : band.allowed)
            EXPECT_GT(band.seen.count(biome) ? band.seen.at(biome) : 0, 0) << name << ": no " << WorldGen::biomeStats(biome).name;
        EXPECT_GT(total, 20) << name;
    }
    const Band& damp = bands[6];
    EXPECT_GT(damp.seen.at(B::Plains), 2 * damp.seen.at(B::Forest));
}

// The report names the first pixel, in reading order, whose step to its left
// or upper neighbour is the largest; a small map at two blocks a pixel has
// many steps of the same height, so the first one is the one to name.
TEST(WorldMapReport, TheSteepestStepIsTheFirstOfTheSteepest)
{
    constexpr int kRadius = 64, kSize = 64;
    WorldGen gen(kClimateSeed);
    struct Steepest {
        int step = 0, r = -1, c = -1, ties = 0;
    };
    // Two blocks a pixel: pixel i stands for the column 2 i + 1 from the corner.
    auto steepestOf = [&](int cx, int cz) {
        auto height = [&](int r, int c) { return gen.surfaceHeight(cx - kRadius + 2 * c + 1, cz - kRadius + 2 * r + 1); };
        Steepest s;
        for (int r = 1; r < kSize; ++r) {
            for (int c = 1; c < kSize; ++c) {
                const int h = height(r, c);
                const int step = std::max(std::abs(h - height(r, c - 1)), std::abs(h - height(r - 1, c)));
                if (step > s.step)
                    s = {step, r, c, 0};
                else if (step == s.step)
                    ++s.ties;
            }
        }
        return s;
    };
    int cx = 0, cz = 0;
    Steepest want;
    const int centres[][2] = {{300, -200}, {-700, 500}, {1500, 1500}, {-2200, -900}, {40, 2600}, {3100, -40}};
    for (const auto& centre : centres) {
        cx = centre[0];
        cz = centre[1];
        want = steepestOf(cx, cz);
        if (want.ties > 0)
            break;
    }
    ASSERT_GT(want.ties, 0) << "no map here has two steepest steps";

    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_world_map_report");
    testing::internal::CaptureStdout();
    const bool written = gen.exportWorldMap((dir / "map.png").string(), cx, cz, kRadius, kSize);
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(written);
    int best = -1, sx = 0, sz = 0;
    const size_t at = out.find("steepest step ");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "steepest step %d blocks at (%d,%d)", &best, &sx, &sz), 3) << out;
    EXPECT_EQ(best, want.step);
    EXPECT_EQ(sx, cx - kRadius + 2 * want.c + 1);
    EXPECT_EQ(sz, cz - kRadius + 2 * want.r + 1);
    const std::string biome = std::string("blocks at (") + std::to_string(sx) + "," + std::to_string(sz) + ") in " +
                              WorldGen::biomeStats(gen.biomeAt(sx, sz)).name;
    EXPECT_NE(out.find(biome), std::string::npos) << out;
}
