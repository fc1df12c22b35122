/*
 * Tests the noise layers by sampling them at many points and checking properties instead of stored
 * values: range, spread, continuity, repeatability and agreement between threads. Most tests draw
 * their points from randomPoints with a fixed seed and go through sampleAt, which lets one loop
 * serve 2D and 3D. The table of layer kinds is shared by the range test and the seed test.
 */
#include "world/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

struct Point {
    float x, y, z;
};

// The fixed seed gives the same points on each run with one standard library. The distribution's
// algorithm is left to the library, so another one may give other points.
std::vector<Point> randomPoints(size_t count, float extent, uint32_t rngSeed)
{
    std::mt19937 rng(rngSeed);
    std::uniform_real_distribution<float> d(-extent, extent);
    std::vector<Point> pts(count);
    for (Point& p : pts)
        p = {d(rng), d(rng), d(rng)};
    return pts;
}

// In 2D the point's z is ignored.
float sampleAt(const NoiseLayer& layer, int dims, const Point& p)
{
    return dims == 2 ? layer.sample(p.x, p.y) : layer.sample(p.x, p.y, p.z);
}

struct LayerCase {
    const char* name;
    int dims;
    NoiseDesc desc;
};

const LayerCase kLayerCases[] = {
    {"single 2D", 2, {.seed = 1337, .frequency = 0.01f}},
    {"single 3D", 3, {.seed = 1337, .frequency = 0.01f}},
    {"FBm 5 2D", 2, {.seed = -7, .frequency = 0.0042f, .fractal = FractalType::FBm, .octaves = 5}},
    {"FBm 2 3D", 3, {.seed = 909, .frequency = 0.018f, .fractal = FractalType::FBm, .octaves = 2}},
    {"ridged 4 2D", 2, {.seed = 17, .frequency = 0.0016f, .fractal = FractalType::Ridged, .octaves = 4}},
    {"ridged 2 3D", 3, {.seed = 5000, .frequency = 0.0052f, .fractal = FractalType::Ridged, .octaves = 2}},
};

} // namespace

TEST(Noise, EveryLayerKindStaysWithinUnitRange)
{
    const std::vector<Point> pts = randomPoints(200000, 50000.0f, 1);
    for (const LayerCase& c : kLayerCases) {
        NoiseLayer layer(c.desc);
        // Both start outside the allowed range, on the far side, so the first sample replaces
        // them.
        float lo = 2.0f, hi = -2.0f;
        for (const Point& p : pts) {
            float v = sampleAt(layer, c.dims, p);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, -1.0f) << c.name;
        EXPECT_LE(hi, 1.0f) << c.name;
    }
}

TEST(Noise, SingleNoiseUsesMostOfItsRange)
{
    const std::vector<Point> pts = randomPoints(200000, 50000.0f, 2);
    for (int dims : {2, 3}) {
        NoiseLayer layer({.seed = 42, .frequency = 0.05f});
        // Starting at 0 is enough here, since the extremes have to pass 0.7 on either side.
        float lo = 0.0f, hi = 0.0f;
        for (const Point& p : pts) {
            float v = sampleAt(layer, dims, p);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GT(hi, 0.7f) << dims << "D";
        EXPECT_LT(lo, -0.7f) << dims << "D";
    }
}

TEST(Noise, SingleNoiseStatistics)
{
    // A sum of a few gradient bumps per point: centred on 0, and far wider
    // than a bell curve in 2D, where each lattice point alone reaches 0.9.
    struct Row {
        int dims;
        double sdLow, sdHigh;
    };
    const Row rows[] = {{2, 0.45, 0.6}, {3, 0.35, 0.5}};
    for (const Row& r : rows) {
        NoiseLayer layer({.seed = 99, .frequency = 0.37f});
        // The sums are kept in double, as 90000 samples are added and float would lose low digits.
        double sum = 0.0, sumSq = 0.0;
        int n = 0;
        // A coarse grid over many lattice cells and both signs of every axis.
        for (int a = -150; a < 150; ++a) {
            for (int b = -150; b < 150; ++b) {
                // A step of 1.3 at frequency 0.37 is 0.481 of a lattice cell, so the samples fall
                // at varied places within the cells. In 3D, z follows from a - b, which cuts a
                // slanted plane through the volume and keeps the count at 300 * 300.
                float v = r.dims == 2 ? layer.sample(a * 1.3f, b * 1.3f) : layer.sample(a * 1.3f, b * 0.9f, (a - b) * 0.7f);
                sum += v;
                sumSq += static_cast<double>(v) * v;
                ++n;
            }
        }
        double mean = sum / n;
        // The variance is the mean of the squares minus the square of the mean.
        double sd = std::sqrt(sumSq / n - mean * mean);
        EXPECT_LT(std::fabs(mean), 0.02) << r.dims << "D";
        EXPECT_GT(sd, r.sdLow) << r.dims << "D";
        EXPECT_LT(sd, r.sdHigh) << r.dims << "D";
    }
}

TEST(Noise, NeighbouringSamplesDifferLittle)
{
    // Frequency 1 puts one lattice cell per unit; a step of 1e-3 crosses cell
    // borders often enough that a skipped lattice point or a wrong floor on
    // negative coordinates shows as a jump. The steepest slope is about 8 per unit.
    const std::vector<Point> pts = randomPoints(200000, 1000.0f, 3);
    // The points stay within 1000 so that the step survives in float: there, neighbouring floats
    // are at most about 0.00006 apart. Near 50000 they are about 0.004 apart, and adding 0.001
    // would give back the same coordinate.
    const float step = 1e-3f;
    for (int dims : {2, 3}) {
        NoiseLayer layer({.seed = 5, .frequency = 1.0f});
        float worst = 0.0f;
        for (const Point& p : pts) {
            float v = sampleAt(layer, dims, p);
            for (int axis = 0; axis < dims; ++axis) {
                Point q = p;
                (axis == 0 ? q.x : axis == 1 ? q.y : q.z) += step;
                worst = std::max(worst, std::fabs(sampleAt(layer, dims, q) - v));
            }
        }
        // A slope of 8 over a step of 0.001 changes the value by 0.008, just under this limit.
        EXPECT_LT(worst, 0.01f) << dims << "D";
    }
}

TEST(Noise, SameSeedRepeatsAndOtherSeedDiffers)
{
    const std::vector<Point> pts = randomPoints(2000, 5000.0f, 4);
    for (const LayerCase& c : kLayerCases) {
        NoiseLayer a(c.desc), b(c.desc);
        NoiseDesc otherDesc = c.desc;
        otherDesc.seed += 1;
        NoiseLayer other(otherDesc);
        int equalToOther = 0;
        for (const Point& p : pts) {
            float va = sampleAt(a, c.dims, p);
            // Two layers built from one description have to agree to the last bit.
            EXPECT_EQ(va, sampleAt(b, c.dims, p)) << c.name;
            equalToOther += va == sampleAt(other, c.dims, p);
        }
        // Chance matches are allowed, but fewer than 20 of the 2000 points.
        EXPECT_LT(equalToOther, 20) << c.name;
    }
}

TEST(Noise, SeedOffsetsWrapAsUnsigned)
{
    struct Row {
        uint32_t world, offset;
        int32_t seed;
    };
    // The sum wraps modulo 2^32 and its bits are then read as signed: 0xFFFFFFFF + 2 gives 1, and
    // 0x7FFFFFFF + 1 gives 0x80000000, which is INT32_MIN. Adding as signed integers would
    // overflow, which is undefined.
    const Row rows[] = {
        {0u, 1300u, 1300},
        {0xFFFFFFFFu, 2u, 1},
        {0x7FFFFFFFu, 1u, INT32_MIN},
        {0xFFFFFF00u, 0u, -256},
    };
    for (const Row& r : rows)
        EXPECT_EQ(noiseSeed(r.world, r.offset), r.seed) << r.world << " + " << r.offset;
}

TEST(Noise, OneOctaveFBmIsTheSingleNoise)
{
    NoiseLayer single({.seed = 614, .frequency = 0.0011f});
    NoiseLayer fbm({.seed = 614, .frequency = 0.0011f, .fractal = FractalType::FBm, .octaves = 1});
    for (const Point& p : randomPoints(2000, 20000.0f, 5)) {
        // The comparison is exact, so scaling by the octave sum must not change a single bit when
        // there is one octave.
        ASSERT_EQ(fbm.sample(p.x, p.y), single.sample(p.x, p.y));
        ASSERT_EQ(fbm.sample(p.x, p.y, p.z), single.sample(p.x, p.y, p.z));
    }
}

TEST(Noise, ConcurrentSamplingMatchesOneThread)
{
    const std::vector<Point> pts = randomPoints(20000, 20000.0f, 6);
    NoiseLayer layer({.seed = 8301, .frequency = 0.0017f, .fractal = FractalType::FBm, .octaves = 2});
    std::vector<float> expected;
    for (const Point& p : pts) {
        expected.push_back(layer.sample(p.x, p.z));
        expected.push_back(layer.sample(p.x, p.y, p.z));
    }

    // The outer vector has its full size before a thread starts, so it is not reallocated, and
    // each thread appends to its own row.
    std::vector<std::vector<float>> got(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The index t is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (const Point& p : pts) {
                got[t].push_back(layer.sample(p.x, p.z));
                got[t].push_back(layer.sample(p.x, p.y, p.z));
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    // Both samples of a point were appended in the same order as in expected, so whole rows can be
    // compared. A layer that wrote to shared state while sampling could differ here.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(got[t], expected) << "thread " << t;
}
