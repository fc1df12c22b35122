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

// Temperate land below the forests' humidity is open plains; only a grove of
// the grove noise turns the damper half of it to forest, never the dry half.
TEST(ClimateBands, TemperateDryLandIsPlainsWithGrovesOnlyWhereItIsDamp)
{
    WorldGen gen(kClimateSeed);
    struct Band {
        float below, above; // humidity range, clear of the biome jitter
        int plains = 0, forest = 0;
    };
    Band bands[] = {{-0.6f, -0.07f}, {0.03f, 0.11f}};
    for (int z = -6000; z <= 6000; z += 61) {
        for (int x = -6000; x <= 6000; x += 61) {
            const Biome b = gen.biomeAt(x, z);
            if (b != Biome::Plains && b != Biome::Forest && b != Biome::BirchForest)
                continue;
            const ClimateSample c = gen.climateAt(x, z);
            if (c.temperature < -0.07f || c.temperature > 0.27f)
                continue;
            for (Band& band : bands) {
                if (c.humidity > band.below && c.humidity < band.above) {
                    band.plains += b == Biome::Plains;
                    band.forest += b != Biome::Plains;
                }
            }
        }
    }
    EXPECT_GT(bands[0].plains, 100);
    EXPECT_EQ(bands[0].forest, 0);
    EXPECT_GT(bands[1].plains, 2 * bands[1].forest);
    EXPECT_GT(bands[1].forest, 10);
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
