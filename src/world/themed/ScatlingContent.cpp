/*
 * Computes biome, tide, current and catch afresh from the seed, column and clock, with nothing
 * stored between calls. Columns are grouped into square cells by floorDiv, and a hash of the cell
 * or column supplies the random choice. The tide phase feeds both the sea level offset and the
 * strength of the current.
 */
#include "world/themed/ScatlingContent.h"

#include "block/ItemIds.h"
#include "util/Numeric.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tevak2::ScatlingContent {

namespace {

constexpr double kTidePeriod = 120.0;
constexpr int kBiomeCell = 128;
constexpr int kCurrentCell = 32;

int floorDiv(int a, int n)
{
    // Plain division rounds toward zero, which would make the cells around 0 double width. With n
    // = 32, -1 and -32 give -1 and -33 gives -2; n must be positive.
    return a >= 0 ? a / n : -((-a + n - 1) / n);
}

int floorMod(int a, int n)
{
    return a - floorDiv(a, n) * n;
}

uint32_t biomeCellHash(uint32_t seed, int cx, int cz)
{
    return lowbias32(seed ^ static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u ^
                     0x5CA771E5u);
}

uint32_t rotl13(uint32_t v)
{
    return (v << 13) | (v >> 19);
}

} // namespace

Biome biomeAt(uint32_t seed, int x, int z)
{
    // Open sea within 32 blocks of the origin. The squares are 64-bit because an int overflows
    // beyond 46340.
    if (static_cast<int64_t>(x) * x + static_cast<int64_t>(z) * z < 1024)
        return Biome::PoopSea;
    const int cx = floorDiv(x, kBiomeCell), cz = floorDiv(z, kBiomeCell);
    const uint32_t a = biomeCellHash(seed, cx, cz);
    // The cell's nearer half leans on its neighbour, so borders wander.
    const int jx = static_cast<double>(x - kBiomeCell * cx) / kBiomeCell > 0.5 ? cx + 1 : cx;
    // Offset 64 is exactly 0.5 and stays in its own cell; 65 to 127 look to the next one.
    const int jz = static_cast<double>(z - kBiomeCell * cz) / kBiomeCell > 0.5 ? cz + 1 : cz;
    const uint32_t b = biomeCellHash(seed, jx, jz);
    // In the quarter where no neighbour is taken, b equals a. Without the rotation the xor would
    // be 0 there and every such quarter would be SewageDelta.
    const uint32_t v = (a ^ rotl13(b)) % 100;
    if (v < 27)
        return Biome::SewageDelta;
    if (v < 49)
        return Biome::MethaneMarsh;
    if (v < 71)
        return Biome::CornReef;
    if (v < 84)
        return Biome::Homeroom;
    return Biome::PoopSea;
}

float tidePhase(double t)
{
    // fmod keeps the sign of t, so a negative time is moved up into 0 to 120.
    double w = std::fmod(t, kTidePeriod);
    if (w < 0.0)
        w += kTidePeriod;
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * w / kTidePeriod));
}

int tideOffset(double t)
{
    const float phase = tidePhase(t);
    // The sea stands high from about second 9 to 51 of the cycle and low from about 69 to 111.
    if (phase > 0.45f)
        return 1;
    if (phase < -0.45f)
        return -1;
    return 0;
}

glm::vec2 currentAt(uint32_t seed, int x, int z, double t)
{
    const int qx = floorDiv(x, kCurrentCell), qz = floorDiv(z, kCurrentCell);
    const uint32_t h = lowbias32(seed ^ static_cast<uint32_t>(qx) * 0x9E3779B1u ^
                                 (0x0C022E17u ^ static_cast<uint32_t>(qz) * 0x85EBCA77u));
    const float angle = static_cast<float>(h & 0xFFFFu) / 65535.0f * kTwoPi;
    const float fx = std::abs(static_cast<float>(floorMod(x, kCurrentCell)) / kCurrentCell - 0.5f) * 2.0f;
    const float fz = std::abs(static_cast<float>(floorMod(z, kCurrentCell)) / kCurrentCell - 0.5f) * 2.0f;
    float e = std::clamp(std::max(fx, fz), 0.0f, 1.0f);
    // A smooth step from 0.35 at the cell's middle to 1 on its border; halfway, e = 0.5 gives
    // 0.675.
    e = 0.35f + 0.65f * e * e * (3.0f - 2.0f * e);
    // Only the positive half of the tide adds strength, so low tide leaves the factor at 0.65.
    const float s = 0.65f + 0.35f * std::max(tidePhase(t), 0.0f);
    return {s * std::cos(angle) * e, s * std::sin(angle) * e};
}

uint16_t fishingReward(uint32_t seed, int x, int z, uint32_t n)
{
    // Each cast samples a shifted column, so repeated casts at one spot roll anew: cast 1 at (0,
    // 0) rolls as cast 0 at (17, -29).
    const uint32_t ux = static_cast<uint32_t>(x) + 17u * n, uz = static_cast<uint32_t>(z) - 29u * n;
    const uint32_t v = lowbias32(seed ^ ux * 0x9E3779B1u ^ 0x0F15A1A6u ^ uz * 0x85EBCA77u) % 1000;
    if (v < 8)
        return items::ScatlingStrongholdMap;
    if (v < 260)
        return items::StoolEel;
    if (v < 620)
        return items::CornCarp;
    return items::DungMinnow;
}

int septicArmorForOpenValves(int n)
{
    // Stops the result from going negative; the min below holds a negative n at 3 points.
    if (n >= 4)
        return 0;
    return std::min(3 - n, 3);
}

} // namespace tevak2::ScatlingContent
