#include "world/Noise.h"

#include <array>
#include <cmath>
#include <iterator>

// Terrain thresholds were tuned on one particular OpenSimplex2: its lattice
// primes, hash, gradient tables, normalisation and float operation order. Every
// step below keeps that order in float so that values match far from the
// origin too, where rounding of the input coordinates dominates.
namespace tevak2 {
namespace {

constexpr uint32_t kPrimeX = 501125321u;
constexpr uint32_t kPrimeY = 1136930381u;
constexpr uint32_t kPrimeZ = 1720413743u;
constexpr uint32_t kHashMul = 0x27d4eb2du;

constexpr float kSqrt3 = 1.7320508075688772935f;
constexpr float kSkew2 = 0.5f * (kSqrt3 - 1.0f);
constexpr float kUnskew2 = (3.0f - kSqrt3) / 6.0f;
// The far corner's kernel, written as a function of the near corner's.
constexpr float kFarCornerT = 2.0f * (1.0f - 2.0f * kUnskew2) * (1.0f / kUnskew2 - 2.0f);
constexpr float kFarCornerA = -2.0f * (1.0f - 2.0f * kUnskew2) * (1.0f - 2.0f * kUnskew2);
constexpr float kRotate3 = 2.0f / 3.0f;
constexpr float kNorm2 = 99.83685446303647f;
constexpr float kNorm3 = 32.69428253173828125f;

// 2D gradients: 24 directions 15 degrees apart, starting 7.5 degrees off +y,
// repeated five times, then 8 directions on the 22.5-degree diagonals, so that
// 128 hash values spread evenly enough over the 24 main directions.
constexpr float kDirections24[][2] = {
    {0.130526192220052f, 0.99144486137381f},   {0.38268343236509f, 0.923879532511287f},
    {0.608761429008721f, 0.793353340291235f},  {0.793353340291235f, 0.608761429008721f},
    {0.923879532511287f, 0.38268343236509f},   {0.99144486137381f, 0.130526192220051f},
    {0.99144486137381f, -0.130526192220051f},  {0.923879532511287f, -0.38268343236509f},
    {0.793353340291235f, -0.60876142900872f},  {0.608761429008721f, -0.793353340291235f},
    {0.38268343236509f, -0.923879532511287f},  {0.130526192220052f, -0.99144486137381f},
    {-0.130526192220052f, -0.99144486137381f}, {-0.38268343236509f, -0.923879532511287f},
    {-0.608761429008721f, -0.793353340291235f}, {-0.793353340291235f, -0.608761429008721f},
    {-0.923879532511287f, -0.38268343236509f}, {-0.99144486137381f, -0.130526192220052f},
    {-0.99144486137381f, 0.130526192220051f},  {-0.923879532511287f, 0.38268343236509f},
    {-0.793353340291235f, 0.608761429008721f}, {-0.608761429008721f, 0.793353340291235f},
    {-0.38268343236509f, 0.923879532511287f},  {-0.130526192220052f, 0.99144486137381f},
};
static_assert(std::size(kDirections24) == 24);
constexpr float kDirectionsTail2[][2] = {
    {0.38268343236509f, 0.923879532511287f},   {0.923879532511287f, 0.38268343236509f},
    {0.923879532511287f, -0.38268343236509f},  {0.38268343236509f, -0.923879532511287f},
    {-0.38268343236509f, -0.923879532511287f}, {-0.923879532511287f, -0.38268343236509f},
    {-0.923879532511287f, 0.38268343236509f},  {-0.38268343236509f, 0.923879532511287f},
};
static_assert(std::size(kDirectionsTail2) == 8);

// 3D gradients: the 12 cube edges (unnormalised) five times, then four more
// edges, as x, y, z and a pad so that an entry starts at a multiple of four.
constexpr float kEdges12[][3] = {
    {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
    {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
};
static_assert(std::size(kEdges12) == 12);
constexpr float kEdgesTail3[][3] = {{1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};
static_assert(std::size(kEdgesTail3) == 4);

constexpr std::array<float, 256> makeGradients2()
{
    std::array<float, 256> g{};
    for (int p = 0; p < 128; ++p) {
        const float* d = p < 120 ? kDirections24[p % 24] : kDirectionsTail2[p - 120];
        g[2 * p] = d[0];
        g[2 * p + 1] = d[1];
    }
    return g;
}

constexpr std::array<float, 256> makeGradients3()
{
    std::array<float, 256> g{};
    for (int p = 0; p < 64; ++p) {
        const float* e = p < 60 ? kEdges12[p % 12] : kEdgesTail3[p - 60];
        g[4 * p] = e[0];
        g[4 * p + 1] = e[1];
        g[4 * p + 2] = e[2];
    }
    return g;
}

alignas(64) constexpr std::array<float, 256> kGrad2 = makeGradients2();
alignas(64) constexpr std::array<float, 256> kGrad3 = makeGradients3();

inline int fastFloor(float f)
{
    int i = static_cast<int>(f);
    return f < static_cast<float>(i) ? i - 1 : i;
}

// Nearest integer, halves rounding up. Far out, where a float's spacing
// reaches 1/2, halves are common and the other rule picks a different pair of
// lattice points, so the rule is part of the noise.
inline int fastRound(float f)
{
    int i = fastFloor(f);
    return f - static_cast<float>(i) >= 0.5f ? i + 1 : i;
}

// The hash folds its high half down before the table index is taken.
inline uint32_t foldedHash(uint32_t h)
{
    h *= kHashMul;
    return h ^ (h >> 15);
}

inline float grad2(uint32_t seed, uint32_t xp, uint32_t yp, float dx, float dy)
{
    uint32_t h = foldedHash(seed ^ xp ^ yp) & (127u << 1);
    return dx * kGrad2[h] + dy * kGrad2[h | 1];
}

inline float grad3(uint32_t seed, uint32_t xp, uint32_t yp, uint32_t zp, float dx, float dy, float dz)
{
    uint32_t h = foldedHash(seed ^ xp ^ yp ^ zp) & (63u << 2);
    return dx * kGrad3[h] + dy * kGrad3[h | 1] + dz * kGrad3[h | 2];
}

inline float pow4(float a)
{
    return (a * a) * (a * a);
}

// Takes skewed coordinates. Only the three corners of the containing triangle
// lie within the kernel radius. Inlined into each octave loop: the terrain
// samples it tens of times a column.
[[gnu::always_inline]] inline float simplex2(uint32_t seed, float x, float y)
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

    float n0 = 0.0f, n1 = 0.0f, n2 = 0.0f;
    float a = 0.5f - x0 * x0 - y0 * y0;
    if (a > 0.0f)
        n0 = pow4(a) * grad2(seed, ip, jp, x0, y0);

    float c = kFarCornerT * t + (kFarCornerA + a);
    if (c > 0.0f) {
        float x2 = x0 + (2.0f * kUnskew2 - 1.0f);
        float y2 = y0 + (2.0f * kUnskew2 - 1.0f);
        n2 = pow4(c) * grad2(seed, ip + kPrimeX, jp + kPrimeY, x2, y2);
    }

    if (y0 > x0) {
        float x1 = x0 + kUnskew2;
        float y1 = y0 + (kUnskew2 - 1.0f);
        float b = 0.5f - x1 * x1 - y1 * y1;
        if (b > 0.0f)
            n1 = pow4(b) * grad2(seed, ip, jp + kPrimeY, x1, y1);
    } else {
        float x1 = x0 + (kUnskew2 - 1.0f);
        float y1 = y0 + kUnskew2;
        float b = 0.5f - x1 * x1 - y1 * y1;
        if (b > 0.0f)
            n1 = pow4(b) * grad2(seed, ip + kPrimeX, jp, x1, y1);
    }
    return (n0 + n1 + n2) * kNorm2;
}

// Takes rotated coordinates. The body-centred lattice is two cubic lattices
// half a cell apart (the second hashes with the inverted seed); in each, the
// nearest point and its neighbour across the axis of the largest offset are
// the only ones the kernel can reach.
float simplex3(uint32_t seed, float x, float y, float z)
{
    int i = fastRound(x);
    int j = fastRound(y);
    int k = fastRound(z);
    float x0 = x - static_cast<float>(i);
    float y0 = y - static_cast<float>(j);
    float z0 = z - static_cast<float>(k);

    // Sign of the direction away from the nearest point: -1 when the offset is positive.
    int xNSign = static_cast<int>(-1.0f - x0) | 1;
    int yNSign = static_cast<int>(-1.0f - y0) | 1;
    int zNSign = static_cast<int>(-1.0f - z0) | 1;
    float ax0 = static_cast<float>(xNSign) * -x0;
    float ay0 = static_cast<float>(yNSign) * -y0;
    float az0 = static_cast<float>(zNSign) * -z0;

    uint32_t ip = static_cast<uint32_t>(i) * kPrimeX;
    uint32_t jp = static_cast<uint32_t>(j) * kPrimeY;
    uint32_t kp = static_cast<uint32_t>(k) * kPrimeZ;

    float value = 0.0f;
    float a = (0.6f - x0 * x0) - (y0 * y0 + z0 * z0);
    for (int l = 0;; ++l) {
        if (a > 0.0f)
            value += pow4(a) * grad3(seed, ip, jp, kp, x0, y0, z0);

        if (ax0 >= ay0 && ax0 >= az0) {
            float b = a + ax0 + ax0;
            if (b > 1.0f) {
                b -= 1.0f;
                value += pow4(b) * grad3(seed, ip - static_cast<uint32_t>(xNSign) * kPrimeX, jp, kp,
                                         x0 + static_cast<float>(xNSign), y0, z0);
            }
        } else if (ay0 > ax0 && ay0 >= az0) {
            float b = a + ay0 + ay0;
            if (b > 1.0f) {
                b -= 1.0f;
                value += pow4(b) * grad3(seed, ip, jp - static_cast<uint32_t>(yNSign) * kPrimeY, kp, x0,
                                         y0 + static_cast<float>(yNSign), z0);
            }
        } else {
            float b = a + az0 + az0;
            if (b > 1.0f) {
                b -= 1.0f;
                value += pow4(b) * grad3(seed, ip, jp, kp - static_cast<uint32_t>(zNSign) * kPrimeZ, x0, y0,
                                         z0 + static_cast<float>(zNSign));
            }
        }

        if (l == 1)
            break;

        // Move to the second lattice, whose nearest point is the corner of
        // this cell on the side of the sample.
        ax0 = 0.5f - ax0;
        ay0 = 0.5f - ay0;
        az0 = 0.5f - az0;
        x0 = static_cast<float>(xNSign) * ax0;
        y0 = static_cast<float>(yNSign) * ay0;
        z0 = static_cast<float>(zNSign) * az0;
        a += (0.75f - ax0) - (ay0 + az0);
        ip += static_cast<uint32_t>(xNSign >> 1) & kPrimeX;
        jp += static_cast<uint32_t>(yNSign >> 1) & kPrimeY;
        kp += static_cast<uint32_t>(zNSign >> 1) & kPrimeZ;
        xNSign = -xNSign;
        yNSign = -yNSign;
        zNSign = -zNSign;
        seed = ~seed;
    }
    return value * kNorm3;
}

} // namespace

int32_t noiseSeed(uint32_t worldSeed, uint32_t offset)
{
    return static_cast<int32_t>(worldSeed + offset);
}

NoiseLayer::NoiseLayer(const NoiseDesc& desc)
    : seed_(static_cast<uint32_t>(desc.seed)),
      frequency_(desc.frequency),
      fractal_(desc.fractal),
      octaves_(desc.octaves < 1 ? 1 : desc.octaves),
      lacunarity_(desc.lacunarity),
      gain_(desc.gain)
{
    float g = std::fabs(desc.gain);
    float amp = g;
    float total = 1.0f;
    for (int o = 1; o < octaves_; ++o) {
        total += amp;
        amp *= g;
    }
    bounding_ = 1.0f / total;
}

float NoiseLayer::sample(float x, float y) const
{
    x *= frequency_;
    y *= frequency_;
    // The skew is linear, so it is applied once and the octaves scale the skewed point.
    float t = (x + y) * kSkew2;
    x += t;
    y += t;

    if (fractal_ == FractalType::None)
        return simplex2(seed_, x, y);

    uint32_t s = seed_;
    float sum = 0.0f;
    float amp = bounding_;
    if (fractal_ == FractalType::FBm) {
        for (int o = 0; o < octaves_; ++o) {
            sum += simplex2(s++, x, y) * amp;
            x *= lacunarity_;
            y *= lacunarity_;
            amp *= gain_;
        }
    } else {
        for (int o = 0; o < octaves_; ++o) {
            float n = std::fabs(simplex2(s++, x, y));
            sum += (n * -2.0f + 1.0f) * amp;
            x *= lacunarity_;
            y *= lacunarity_;
            amp *= gain_;
        }
    }
    return sum;
}

float NoiseLayer::sample(float x, float y, float z) const
{
    x *= frequency_;
    y *= frequency_;
    z *= frequency_;
    // A reflection through the plane normal to the main diagonal: distances
    // are kept, but the lattice axes no longer line up with the world's, so
    // axis-aligned slices do not show the grid.
    float r = (x + y + z) * kRotate3;
    x = r - x;
    y = r - y;
    z = r - z;

    if (fractal_ == FractalType::None)
        return simplex3(seed_, x, y, z);

    uint32_t s = seed_;
    float sum = 0.0f;
    float amp = bounding_;
    if (fractal_ == FractalType::FBm) {
        for (int o = 0; o < octaves_; ++o) {
            sum += simplex3(s++, x, y, z) * amp;
            x *= lacunarity_;
            y *= lacunarity_;
            z *= lacunarity_;
            amp *= gain_;
        }
    } else {
        for (int o = 0; o < octaves_; ++o) {
            float n = std::fabs(simplex3(s++, x, y, z));
            sum += (n * -2.0f + 1.0f) * amp;
            x *= lacunarity_;
            y *= lacunarity_;
            z *= lacunarity_;
            amp *= gain_;
        }
    }
    return sum;
}

} // namespace tevak2
