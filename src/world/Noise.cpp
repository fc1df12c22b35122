#include "world/Noise.h"

#include <cmath>

namespace tevak2 {
namespace {

// Lattice coordinates are hashed as seed ^ (i * kPrimeX) ^ (j * kPrimeY) ...,
// all wrapping, so neighbouring points share nothing but the seed.
constexpr uint32_t kPrimeX = 501125321u;
constexpr uint32_t kPrimeY = 1136930381u;
constexpr uint32_t kPrimeZ = 1720413743u;
constexpr uint32_t kHashMul = 0x27d4eb2du;

// 2D: skew to the square grid and back to the triangle lattice.
constexpr float kSkew2 = 0.366025403784438647f;    // (sqrt(3) - 1) / 2
constexpr float kUnskew2 = 0.211324865405187118f;  // (3 - sqrt(3)) / 6

// Reciprocal of the largest value the kernel sums can reach with the gradient
// tables below (found by a dense search of one lattice cell), so that the
// single noise fills [-1, 1] without leaving it.
constexpr float kNorm2 = 99.2574f;
constexpr float kNorm3 = 46.23669f;

// 32 unit directions half a step off the axes; the top five hash bits pick one.
constexpr float kGrad2[32][2] = {
    {0.995184727f, 0.0980171403f},
    {0.956940336f, 0.290284677f},
    {0.881921264f, 0.471396737f},
    {0.773010453f, 0.634393284f},
    {0.634393284f, 0.773010453f},
    {0.471396737f, 0.881921264f},
    {0.290284677f, 0.956940336f},
    {0.0980171403f, 0.995184727f},
    {-0.0980171403f, 0.995184727f},
    {-0.290284677f, 0.956940336f},
    {-0.471396737f, 0.881921264f},
    {-0.634393284f, 0.773010453f},
    {-0.773010453f, 0.634393284f},
    {-0.881921264f, 0.471396737f},
    {-0.956940336f, 0.290284677f},
    {-0.995184727f, 0.0980171403f},
    {-0.995184727f, -0.0980171403f},
    {-0.956940336f, -0.290284677f},
    {-0.881921264f, -0.471396737f},
    {-0.773010453f, -0.634393284f},
    {-0.634393284f, -0.773010453f},
    {-0.471396737f, -0.881921264f},
    {-0.290284677f, -0.956940336f},
    {-0.0980171403f, -0.995184727f},
    {0.0980171403f, -0.995184727f},
    {0.290284677f, -0.956940336f},
    {0.471396737f, -0.881921264f},
    {0.634393284f, -0.773010453f},
    {0.773010453f, -0.634393284f},
    {0.881921264f, -0.471396737f},
    {0.956940336f, -0.290284677f},
    {0.995184727f, -0.0980171403f},
};

// The twelve cube-edge directions, normalised.
constexpr float kGrad3[12][3] = {
    {0.707106781f, 0.707106781f, 0.0f},
    {-0.707106781f, 0.707106781f, 0.0f},
    {0.707106781f, -0.707106781f, 0.0f},
    {-0.707106781f, -0.707106781f, 0.0f},
    {0.707106781f, 0.0f, 0.707106781f},
    {-0.707106781f, 0.0f, 0.707106781f},
    {0.707106781f, 0.0f, -0.707106781f},
    {-0.707106781f, 0.0f, -0.707106781f},
    {0.0f, 0.707106781f, 0.707106781f},
    {0.0f, -0.707106781f, 0.707106781f},
    {0.0f, 0.707106781f, -0.707106781f},
    {0.0f, -0.707106781f, -0.707106781f},
};

inline int fastFloor(float f)
{
    int i = static_cast<int>(f);
    return f < static_cast<float>(i) ? i - 1 : i;
}

inline float grad2(uint32_t seed, uint32_t xp, uint32_t yp, float dx, float dy)
{
    uint32_t h = (seed ^ xp ^ yp) * kHashMul;
    const float* g = kGrad2[h >> 27];
    return g[0] * dx + g[1] * dy;
}

inline float grad3(uint32_t seed, uint32_t xp, uint32_t yp, uint32_t zp, float dx, float dy, float dz)
{
    uint32_t h = (seed ^ xp ^ yp ^ zp) * kHashMul;
    // Multiply-shift maps the hash onto 0..11 without the bias of a modulo.
    const float* g = kGrad3[(static_cast<uint64_t>(h) * 12u) >> 32];
    return g[0] * dx + g[1] * dy + g[2] * dz;
}

inline float pow4(float a)
{
    float a2 = a * a;
    return a2 * a2;
}

// Takes skewed coordinates. Only the three corners of the containing triangle
// lie within the kernel radius, so the sum is exact.
float simplex2(uint32_t seed, float x, float y)
{
    int i = fastFloor(x);
    int j = fastFloor(y);
    float xi = x - static_cast<float>(i);
    float yi = y - static_cast<float>(j);
    float t = (xi + yi) * kUnskew2;
    float x0 = xi - t;
    float y0 = yi - t;
    uint32_t ip = static_cast<uint32_t>(i) * kPrimeX;
    uint32_t jp = static_cast<uint32_t>(j) * kPrimeY;

    float value = 0.0f;
    float a = 0.5f - x0 * x0 - y0 * y0;
    if (a > 0.0f)
        value += pow4(a) * grad2(seed, ip, jp, x0, y0);

    float x2 = x0 + (2.0f * kUnskew2 - 1.0f);
    float y2 = y0 + (2.0f * kUnskew2 - 1.0f);
    float c = 0.5f - x2 * x2 - y2 * y2;
    if (c > 0.0f)
        value += pow4(c) * grad2(seed, ip + kPrimeX, jp + kPrimeY, x2, y2);

    if (y0 > x0) {
        float x1 = x0 + kUnskew2;
        float y1 = y0 + (kUnskew2 - 1.0f);
        float b = 0.5f - x1 * x1 - y1 * y1;
        if (b > 0.0f)
            value += pow4(b) * grad2(seed, ip, jp + kPrimeY, x1, y1);
    } else {
        float x1 = x0 + (kUnskew2 - 1.0f);
        float y1 = y0 + kUnskew2;
        float b = 0.5f - x1 * x1 - y1 * y1;
        if (b > 0.0f)
            value += pow4(b) * grad2(seed, ip + kPrimeX, jp, x1, y1);
    }
    return value * kNorm2;
}

// Contributions of one cubic lattice (points at integer coordinates). Only
// the eight corners of the containing cell can lie within the kernel radius;
// all eight are tested so that no contributing point is ever skipped.
float cubicLattice(uint32_t seed, float x, float y, float z)
{
    int i = fastFloor(x);
    int j = fastFloor(y);
    int k = fastFloor(z);
    float dx0 = x - static_cast<float>(i);
    float dy0 = y - static_cast<float>(j);
    float dz0 = z - static_cast<float>(k);
    float dx1 = dx0 - 1.0f;
    float dy1 = dy0 - 1.0f;
    float dz1 = dz0 - 1.0f;
    uint32_t xp0 = static_cast<uint32_t>(i) * kPrimeX;
    uint32_t yp0 = static_cast<uint32_t>(j) * kPrimeY;
    uint32_t zp0 = static_cast<uint32_t>(k) * kPrimeZ;
    uint32_t xp1 = xp0 + kPrimeX;
    uint32_t yp1 = yp0 + kPrimeY;
    uint32_t zp1 = zp0 + kPrimeZ;

    float xx0 = 0.6f - dx0 * dx0;
    float xx1 = 0.6f - dx1 * dx1;
    float yy0 = dy0 * dy0;
    float yy1 = dy1 * dy1;
    float zz0 = dz0 * dz0;
    float zz1 = dz1 * dz1;

    float value = 0.0f;
    float a;
    if ((a = xx0 - yy0 - zz0) > 0.0f)
        value += pow4(a) * grad3(seed, xp0, yp0, zp0, dx0, dy0, dz0);
    if ((a = xx1 - yy0 - zz0) > 0.0f)
        value += pow4(a) * grad3(seed, xp1, yp0, zp0, dx1, dy0, dz0);
    if ((a = xx0 - yy1 - zz0) > 0.0f)
        value += pow4(a) * grad3(seed, xp0, yp1, zp0, dx0, dy1, dz0);
    if ((a = xx1 - yy1 - zz0) > 0.0f)
        value += pow4(a) * grad3(seed, xp1, yp1, zp0, dx1, dy1, dz0);
    if ((a = xx0 - yy0 - zz1) > 0.0f)
        value += pow4(a) * grad3(seed, xp0, yp0, zp1, dx0, dy0, dz1);
    if ((a = xx1 - yy0 - zz1) > 0.0f)
        value += pow4(a) * grad3(seed, xp1, yp0, zp1, dx1, dy0, dz1);
    if ((a = xx0 - yy1 - zz1) > 0.0f)
        value += pow4(a) * grad3(seed, xp0, yp1, zp1, dx0, dy1, dz1);
    if ((a = xx1 - yy1 - zz1) > 0.0f)
        value += pow4(a) * grad3(seed, xp1, yp1, zp1, dx1, dy1, dz1);
    return value;
}

// Takes transformed coordinates. The body-centred lattice is two cubic
// lattices half a cell apart; the second hashes with the inverted seed so the
// two never repeat each other's gradients.
float simplex3(uint32_t seed, float x, float y, float z)
{
    float v = cubicLattice(seed, x, y, z) + cubicLattice(~seed, x + 0.5f, y + 0.5f, z + 0.5f);
    return v * kNorm3;
}

} // namespace

int32_t noiseSeed(uint32_t worldSeed, uint32_t offset)
{
    return static_cast<int32_t>(worldSeed + offset);
}

NoiseLayer::NoiseLayer(const NoiseDesc& desc)
    : seed(static_cast<uint32_t>(desc.seed)),
      frequency(desc.frequency),
      fractal(desc.fractal),
      octaves(desc.octaves < 1 ? 1 : desc.octaves),
      lacunarity(desc.lacunarity),
      gain(desc.gain)
{
    float amp = desc.gain;
    float total = 1.0f;
    for (int o = 1; o < octaves; ++o) {
        total += amp;
        amp *= desc.gain;
    }
    bounding = 1.0f / total;
}

float NoiseLayer::sample(float x, float y) const
{
    x *= frequency;
    y *= frequency;
    // The skew is linear, so it is applied once and the octaves scale the skewed point.
    float t = (x + y) * kSkew2;
    x += t;
    y += t;

    if (fractal == FractalType::None)
        return simplex2(seed, x, y);

    uint32_t s = seed;
    float sum = 0.0f;
    float amp = bounding;
    if (fractal == FractalType::FBm) {
        for (int o = 0; o < octaves; ++o) {
            sum += simplex2(s++, x, y) * amp;
            x *= lacunarity;
            y *= lacunarity;
            amp *= gain;
        }
    } else {
        for (int o = 0; o < octaves; ++o) {
            float n = std::fabs(simplex2(s++, x, y));
            sum += (n * -2.0f + 1.0f) * amp;
            x *= lacunarity;
            y *= lacunarity;
            amp *= gain;
        }
    }
    return sum;
}

float NoiseLayer::sample(float x, float y, float z) const
{
    x *= frequency;
    y *= frequency;
    z *= frequency;
    // A half turn about the main diagonal: distances are kept, but the
    // lattice axes no longer line up with the world's, so axis-aligned
    // slices do not show the grid.
    float r = (x + y + z) * (2.0f / 3.0f);
    x = r - x;
    y = r - y;
    z = r - z;

    if (fractal == FractalType::None)
        return simplex3(seed, x, y, z);

    uint32_t s = seed;
    float sum = 0.0f;
    float amp = bounding;
    if (fractal == FractalType::FBm) {
        for (int o = 0; o < octaves; ++o) {
            sum += simplex3(s++, x, y, z) * amp;
            x *= lacunarity;
            y *= lacunarity;
            z *= lacunarity;
            amp *= gain;
        }
    } else {
        for (int o = 0; o < octaves; ++o) {
            float n = std::fabs(simplex3(s++, x, y, z));
            sum += (n * -2.0f + 1.0f) * amp;
            x *= lacunarity;
            y *= lacunarity;
            z *= lacunarity;
            amp *= gain;
        }
    }
    return sum;
}

} // namespace tevak2
