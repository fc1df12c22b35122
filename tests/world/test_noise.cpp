/*
 * Samples NoiseLayer objects at many points and checks what callers rely on: output range and
 * spread, smoothness, repeatability per seed, and sharing one layer between threads. Most point
 * sets come from one seeded helper, so a failure can be repeated. Two tests pin actual values: one
 * reads reference samples from a text fixture and compares within a tolerance, the other hashes
 * the raw bits of 2D samples against stored digests.
 */
#include "world/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

struct Point {
    float x, y, z;
};

// Coordinates lie within extent of 0 on each axis. The same count, extent and rngSeed give the
// same points again, and the tests pass different seeds so that they don't share points.
std::vector<Point> randomPoints(size_t count, float extent, uint32_t rngSeed)
{
    std::mt19937 rng(rngSeed);
    std::uniform_real_distribution<float> d(-extent, extent);
    std::vector<Point> pts(count);
    // A braced list is evaluated left to right, so x, y and z take their draws in that order.
    // Changing the order changes every point, and with them the digests in
    // TwoDSamplesKeepTheirBits.
    for (Point& p : pts)
        p = {d(rng), d(rng), d(rng)};
    return pts;
}

// With dims 2 the point's z is ignored; any other value takes the 3D overload.
float sampleAt(const NoiseLayer& layer, int dims, const Point& p)
{
    return dims == 2 ? layer.sample(p.x, p.y) : layer.sample(p.x, p.y, p.z);
}

struct LayerCase {
    const char* name;
    int dims;
    NoiseDesc desc;
};

// The dimension is not part of NoiseDesc: it only selects the overload sampled. Fields not named
// here keep NoiseDesc's own defaults.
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
        // Both start beyond the allowed range on the far side, so the first in-range sample
        // replaces both of them.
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
        // Starting from 0 is enough here, as 0 meets neither bound below: only real samples beyond
        // 0.7 and -0.7 can pass.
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
        double sum = 0.0, sumSq = 0.0;
        int n = 0;
        // A coarse grid over many lattice cells and both signs of every axis.
        for (int a = -150; a < 150; ++a) {
            for (int b = -150; b < 150; ++b) {
                // The third coordinate is built from both loop counters, so 3D needs no third loop
                // and still sees both signs. One step of 1.3 at frequency 0.37 moves 0.481 lattice
                // units, so successive samples fall at varying places in a cell.
                float v = r.dims == 2 ? layer.sample(a * 1.3f, b * 1.3f) : layer.sample(a * 1.3f, b * 0.9f, (a - b) * 0.7f);
                sum += v;
                sumSq += static_cast<double>(v) * v;
                ++n;
            }
        }
        double mean = sum / n;
        // Mean of the squares less the square of the mean. The sums are kept in double because
        // 90,000 samples are added up and the two terms are then subtracted.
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
    // Near 1000 neighbouring floats are about 6e-5 apart, so adding 1e-3 still moves a point by
    // close to the full step. At a slope of 8 that changes the value by about 0.008, just under
    // the 0.01 limit; much larger coordinates would blur the step.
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
        EXPECT_LT(worst, 0.01f) << dims << "D";
    }
}

TEST(Noise, SameSeedRepeatsAndOtherSeedDiffers)
{
    const std::vector<Point> pts = randomPoints(2000, 5000.0f, 4);
    for (const LayerCase& c : kLayerCases) {
        NoiseLayer a(c.desc), b(c.desc);
        NoiseDesc otherDesc = c.desc;
        // The seeds in kLayerCases are all far below INT32_MAX, so adding 1 cannot overflow the
        // signed field.
        otherDesc.seed += 1;
        NoiseLayer other(otherDesc);
        int equalToOther = 0;
        for (const Point& p : pts) {
            float va = sampleAt(a, c.dims, p);
            EXPECT_EQ(va, sampleAt(b, c.dims, p)) << c.name;
            equalToOther += va == sampleAt(other, c.dims, p);
        }
        // Unrelated layers may still agree at a few points, so up to 19 equal samples of 2000 are
        // accepted.
        EXPECT_LT(equalToOther, 20) << c.name;
    }
}

TEST(Noise, SeedOffsetsWrapAsUnsigned)
{
    struct Row {
        uint32_t world, offset;
        int32_t seed;
    };
    // The sum wraps modulo 2^32 and its bits are then read as signed: 0xFFFFFFFF + 2 gives 1,
    // 0x7FFFFFFF + 1 gives 0x80000000, which is INT32_MIN, and 0xFFFFFF00 reads as -256.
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
        // Equality is exact on purpose: with one octave, the fractal path may not add even a
        // rounding step to the single noise.
        ASSERT_EQ(fbm.sample(p.x, p.y), single.sample(p.x, p.y));
        ASSERT_EQ(fbm.sample(p.x, p.y, p.z), single.sample(p.x, p.y, p.z));
    }
}

TEST(Noise, ConcurrentSamplingMatchesOneThread)
{
    const std::vector<Point> pts = randomPoints(20000, 20000.0f, 6);
    // One layer is shared by all the threads with no lock, so this holds only while sampling
    // leaves no changing state in the layer.
    NoiseLayer layer({.seed = 8301, .frequency = 0.0017f, .fractal = FractalType::FBm, .octaves = 2});
    std::vector<float> expected;
    for (const Point& p : pts) {
        expected.push_back(layer.sample(p.x, p.z));
        expected.push_back(layer.sample(p.x, p.y, p.z));
    }

    // Sized before any thread starts, so the outer vector never reallocates and each thread
    // appends only to its own inner vector.
    std::vector<std::vector<float>> got(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop goes on changing t while threads run.
        // The rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (const Point& p : pts) {
                got[t].push_back(layer.sample(p.x, p.z));
                got[t].push_back(layer.sample(p.x, p.y, p.z));
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    // Compares lengths and every float exactly, so the threads must push the 2D and 3D samples in
    // the same order as the loop that filled expected.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(got[t], expected) << "thread " << t;
}

namespace {

// tests/data/noise_oracle.txt, written by tools/noise-oracle from the noise
// library the terrain was tuned on.
struct OracleSetting {
    int dims = 2;
    NoiseDesc desc;
};

struct OraclePoint {
    float x, y, z;
    double ref;      // the library's script form, which computes in double
    double refFloat; // the same lattice after the float form's coordinate steps
};

struct OracleBlock {
    OracleSetting setting;
    std::vector<OraclePoint> points;
};

// An S line opens a block with its layer settings, and each P line after it adds a point to the
// newest block. Other lines, and P lines before the first S, are skipped. If the file can't be
// opened the result is empty, which the caller's block count check catches.
std::vector<OracleBlock> readOracle()
{
    std::vector<OracleBlock> blocks;
    // The macro must expand to a quoted string literal, since the path is formed by joining
    // adjacent literals.
    std::ifstream in(TEVAK2_TEST_DATA_DIR "/noise_oracle.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string tag;
        row >> tag;
        if (tag == "S") {
            OracleBlock b;
            std::string fractal;
            double frequency = 0.0;
            row >> b.setting.dims >> b.setting.desc.seed >> frequency >> fractal >> b.setting.desc.octaves;
            b.setting.desc.frequency = static_cast<float>(frequency);
            // Any word other than fbm or ridged selects None.
            b.setting.desc.fractal = fractal == "fbm"      ? FractalType::FBm
                                   : fractal == "ridged" ? FractalType::Ridged
                                                         : FractalType::None;
            blocks.push_back(b);
        } else if (tag == "P" && !blocks.empty()) {
            double x, y, z;
            OraclePoint p{};
            row >> x >> y >> z >> p.ref >> p.refFloat;
            p.x = static_cast<float>(x);
            p.y = static_cast<float>(y);
            p.z = static_cast<float>(z);
            blocks.back().points.push_back(p);
        }
    }
    return blocks;
}

} // namespace

TEST(Noise, MatchesTheLibraryItWasTunedOn)
{
    const std::vector<OracleBlock> blocks = readOracle();
    ASSERT_EQ(blocks.size(), 80u) << "fixture missing or changed: rerun tools/noise-oracle/regenerate.sh";

    // Every point must match the float form the terrain was tuned on, far out
    // too. The double script form agrees with it only near the origin: between
    // 100 and 1000 lattice cells out, input rounding alone moves the float
    // form's value by up to 1.5e-3.
    constexpr double kNearCells = 100.0;
    double worstNear = 0.0, worstFloat = 0.0;
    int near = 0, total = 0;
    for (const OracleBlock& b : blocks) {
        NoiseLayer layer(b.setting.desc);
        ASSERT_EQ(b.points.size(), 120u);
        for (const OraclePoint& p : b.points) {
            float v = b.setting.dims == 2 ? layer.sample(p.x, p.y) : layer.sample(p.x, p.y, p.z);
            // Distance from the origin in lattice cells, by the largest coordinate. At frequency
            // 0.0042, a coordinate of 20000 gives 84 and is also held to the script form, while
            // 30000 gives 126 and is held to the float form only.
            double reach = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}) * b.setting.desc.frequency;
            double dFloat = std::fabs(v - p.refFloat);
            worstFloat = std::max(worstFloat, dFloat);
            EXPECT_LT(dFloat, 1e-5) << b.setting.dims << "D seed " << b.setting.desc.seed << " at " << p.x << ", "
                                    << p.y << ", " << p.z;
            ++total;
            if (reach < kNearCells) {
                double d = std::fabs(v - p.ref);
                worstNear = std::max(worstNear, d);
                EXPECT_LT(d, 1e-4) << b.setting.dims << "D seed " << b.setting.desc.seed << " at " << p.x << ", "
                                   << p.y << ", " << p.z;
                ++near;
            }
        }
    }
    std::printf("oracle: %d points, worst %.3g against the float form; %d near points, worst %.3g against the "
                "script form\n",
                total, worstFloat, near, worstNear);
    // Keeps the script form comparison from passing with hardly any points: more than 4000 of the
    // 80 * 120 = 9600 must be near.
    EXPECT_GT(near, 4000);
}

TEST(Noise, ThreeDLayersKeepTheirDeclaredSmoothness)
{
    // Pairs at every scale from one step across a lattice seam to a whole
    // cell apart, in random directions.
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> pos(-400.0f, 400.0f);
    std::normal_distribution<float> dir(0.0f, 1.0f);
    const float gaps[] = {1e-4f, 1e-3f, 1e-2f, 0.1f, 0.5f, 1.0f};
    for (int seed : {0, 909, -4001}) {
        NoiseLayer layer({.seed = seed, .frequency = 1.0f});
        float worstExcess = -1.0f, worstTinyStep = 0.0f;
        for (float gap : gaps) {
            for (int i = 0; i < 100000; ++i) {
                // Three normal draws divided by their length give a direction with no preferred
                // axis, which independent uniform draws would not.
                float dx = dir(rng), dy = dir(rng), dz = dir(rng);
                float len = std::sqrt(dx * dx + dy * dy + dz * dz);
                float x = pos(rng), y = pos(rng), z = pos(rng);
                float qx = x + gap * dx / len, qy = y + gap * dy / len, qz = z + gap * dz / len;
                // Measured again from the rounded end points. Near 400 floats are about 3e-5
                // apart, almost a third of the smallest gap, so the distance really moved can
                // differ clearly from gap.
                float dist = std::sqrt((qx - x) * (qx - x) + (qy - y) * (qy - y) + (qz - z) * (qz - z));
                float change = std::fabs(layer.sample(qx, qy, qz) - layer.sample(x, y, z));
                // The excess is the change minus its bound, so a result of 0 or less means the
                // bound held. The slope part shrinks with the distance, while the part from
                // kNoiseStep3 stays the same however close the points are.
                worstExcess = std::max(worstExcess, change - (kNoiseSlope3 * dist + 2.0f * kNoiseStep3));
                if (gap == 1e-4f)
                    worstTinyStep = std::max(worstTinyStep, change);
            }
        }
        EXPECT_LE(worstExcess, 0.0f) << "seed " << seed;
        // The steps are real: without their allowance the bound would not hold.
        EXPECT_GT(worstTinyStep, 0.002f) << "seed " << seed;
    }
}

// The exact bits of 2D layers of every octave count, the odd lacunarity and
// gain, and points far out where input rounding decides the lattice cell: the
// terrain's thresholds depend on each bit, so a faster sampler must keep them.
TEST(Noise, TwoDSamplesKeepTheirBits)
{
    struct Case {
        NoiseDesc desc;
        uint64_t digest;
    };
    const Case cases[] = {
        {{.seed = 1337, .frequency = 0.01f}, 0x69b01fa97467ce95ull},
        {{.seed = 8101, .frequency = 0.00062f, .fractal = FractalType::FBm, .octaves = 1}, 0x6ab63cd246f57b31ull},
        {{.seed = 8101, .frequency = 0.00062f, .fractal = FractalType::FBm, .octaves = 2}, 0x369c233f0fe73f6full},
        {{.seed = 1300, .frequency = 0.00026f, .fractal = FractalType::FBm, .octaves = 3}, 0x2e861df0479e265aull},
        {{.seed = 777, .frequency = 0.0018f, .fractal = FractalType::FBm, .octaves = 4}, 0xcb7215ec353a26c2ull},
        {{.seed = -7, .frequency = 0.0042f, .fractal = FractalType::FBm, .octaves = 5}, 0x146d27600f4fed73ull},
        {{.seed = 2147483647, .frequency = 0.03f, .fractal = FractalType::FBm, .octaves = 9, .lacunarity = 1.7f, .gain = -0.6f}, 0x18ca8077a1f4169dull},
        {{.seed = 17, .frequency = 0.0016f, .fractal = FractalType::Ridged, .octaves = 4}, 0x0de8ed65269e7ea4ull},
        {{.seed = 5000, .frequency = 0.0052f, .fractal = FractalType::Ridged, .octaves = 2}, 0xa9f275e6af047bffull},
        {{.seed = -1, .frequency = 0.011f, .fractal = FractalType::Ridged, .octaves = 7, .lacunarity = 2.3f, .gain = 0.45f}, 0x8cce2b820e889c2cull},
    };
    // Every digest covers this whole list in order, 4000 + 500 + 7 points, so adding, dropping or
    // reordering points changes them all.
    std::vector<Point> pts = randomPoints(4000, 5000.0f, 99);
    for (const Point& p : randomPoints(500, 3.0e7f, 100))
        pts.push_back(p);
    // Edge inputs: both signs of zero, halves, a tiny value, and the two floats at the ends of the
    // int32 range, 2147483520 being the largest float below 2^31. Using -v for y tests the
    // opposite sign on the other axis.
    for (float v : {0.0f, -0.0f, 0.5f, -0.5f, 1e-30f, 2147483520.0f, -2147483648.0f})
        pts.push_back({v, -v, 0.0f});
    for (const Case& c : cases) {
        const NoiseLayer layer(c.desc);
        uint64_t h = 0xcbf29ce484222325ull;
        for (const Point& p : pts) {
            const float v = layer.sample(p.x, p.y);
            uint32_t bits;
            // Copying the bits tells 0.0 from -0.0, which a float comparison would treat as equal.
            std::memcpy(&bits, &v, sizeof bits);
            // The xor comes before the multiply, so the result depends on the order of the samples
            // as well as on their bits. Unsigned overflow wraps, which keeps the hash well
            // defined.
            h = (h ^ bits) * 0x100000001b3ull;
        }
        EXPECT_EQ(h, c.digest) << "seed " << c.desc.seed << " octaves " << c.desc.octaves << std::hex << " 0x" << h;
    }
}
