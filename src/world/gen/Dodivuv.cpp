/*
 * Describes the story valley as constant tables and answers geometry questions about it from plain
 * column coordinates. core, coreDistance and terrainWeight rest on one box and give the blend into
 * the surrounding land; roadDistance measures to the street and the road line; surfaceY combines
 * river, flat areas and hills into a height. The functions keep no state, so a column gets the
 * same answer whichever chunk asks.
 */
#include "world/gen/Dodivuv.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>

namespace tevak2::Dodivuv {
namespace {

constexpr Building buildings[] = {
    {0, -34, 11, 9, 11, 0, 0},
    {24, -28, 7, 8, 6, 0, 1},
    {-24, -28, 5, 5, 17, 0, 2},
    {-28, 10, 9, 5, 5, 4, 3},
    {28, 12, 7, 6, 6, 4, 4},
    {-37, -12, 6, 7, 6, 4, 4},
    {40, -25, 7, 6, 5, 4, 4},
    {58, -9, 4, 4, 9, 4, 9},
    {58, 9, 4, 4, 9, 4, 9},
    {136, -14, 10, 8, 6, 3, 5},
    {116, 15, 6, 6, 4, 3, 8},
    {156, 14, 6, 5, 5, 3, 4},
    {144, 33, 5, 5, 4, 3, 8},
    {118, -29, 5, 5, 5, 3, 4},
    {252, -66, 8, 7, 8, 1, 6},
    {232, -49, 6, 6, 5, 1, 4},
    {273, -47, 6, 6, 5, 1, 4},
    {252, 65, 10, 7, 7, 2, 7},
    {231, 49, 6, 5, 5, 2, 4},
    {277, 59, 5, 6, 4, 2, 8},
};
static_assert(std::size(buildings) == 20);

struct Point {
    float x, z;
};

// One polyline in walking order: neighbours in the list are joined, so 11 points make 10 segments,
// and inserting or moving a point reroutes the road. The last step is the straight line along x
// 252 from z -66 to 65.
constexpr Point roadNodes[] = {
    {0, 0}, {64, 0}, {92, 5}, {114, 0}, {136, 0}, {164, -4}, {182, 0}, {211, 0}, {235, 0}, {252, -66}, {252, 65},
};
static_assert(std::size(roadNodes) == 11);

// The town street runs north-south through the square.
constexpr Point kStreetA = {0, -25};
constexpr Point kStreetB = {0, 42};

// Objective columns of the 32 story stages, in stage order.
constexpr Point kBeatTargets[] = {
    {0, 0}, {-24, 8}, {24, -24}, {136, 0}, {136, 0}, {24, -24}, {252, -52}, {252, 52},
    {-24, -24}, {0, 0}, {24, -24}, {-24, -24}, {0, -24}, {136, 0}, {0, 0}, {252, -52},
    {252, 52}, {136, 0}, {0, 0}, {-14, 24}, {28, 18}, {24, -31}, {14, -5}, {126, -4},
    {136, -14}, {271, -58}, {270, 31}, {44, -20}, {193, 0}, {209, 12}, {14, -5}, {136, 0},
};
static_assert(std::size(kBeatTargets) == 32);

float segmentDistance(float px, float pz, Point a, Point b)
{
    float dx = b.x - a.x;
    float dz = b.z - a.z;
    float len2 = dx * dx + dz * dz;
    // t is limited to the segment's ends, and a segment of no length counts as its start point.
    // From (0, 50) to the street, t is 75 / 67, clamps to 1, and the distance is 8 to the end at z
    // 42.
    float t = len2 > 0.0f ? ((px - a.x) * dx + (pz - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = px - (a.x + dx * t);
    float ez = pz - (a.z + dz * t);
    return std::sqrt(ex * ex + ez * ez);
}

} // namespace

bool core(int x, int z)
{
    return x >= -72 && x <= 292 && z >= -80 && z <= 80;
}

float coreDistance(int x, int z)
{
    float dx = static_cast<float>(std::max({-72 - x, x - 292, 0}));
    float dz = static_cast<float>(std::max(std::abs(z) - 80, 0));
    return std::sqrt(dx * dx + dz * dz);
}

float terrainWeight(int x, int z)
{
    // Smoothstep over the 64 blocks: 32 blocks out gives 0.5, 48 gives about 0.16.
    float t = std::clamp(1.0f - coreDistance(x, z) / 64.0f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

bool city(int x, int z)
{
    return x < 80 && terrainWeight(x, z) > 0.3f;
}

float roadDistance(int x, int z)
{
    float px = static_cast<float>(x);
    float pz = static_cast<float>(z);
    float best = segmentDistance(px, pz, kStreetA, kStreetB);
    for (size_t i = 0; i + 1 < std::size(roadNodes); ++i)
        best = std::min(best, segmentDistance(px, pz, roadNodes[i], roadNodes[i + 1]));
    return best;
}

int surfaceY(int x, int z)
{
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    // The river is tested first, so no flat area below can fill its bed. The bed lies at 76 within
    // 5 blocks of the winding centre line, and the banks climb to 81 just before 9.
    float r = std::fabs(fx - (196.0f + 7.0f * std::sin(0.038f * fz)));
    if (r < 5.0f)
        return 76;
    if (r < 9.0f)
        return 76 + static_cast<int>(std::floor((r - 5.0f) * 1.5f));
    if (x >= 262 && x <= 284 && z >= 16 && z <= 40)
        return groundY;
    for (const Building& b : buildings)
        if (std::abs(x - b.x) <= b.halfWidth + 5 && std::abs(z - b.z) <= b.halfDepth + 5)
            return groundY;
    for (const Point& t : kBeatTargets)
        if (std::fabs(fx - t.x) <= 7.0f && std::fabs(fz - t.z) <= 7.0f)
            return groundY;
    if (std::fabs(fx - 0.5f) <= 3.0f && std::fabs(fz - 34.5f) <= 3.0f)
        return groundY;
    float road = roadDistance(x, z);
    if (road < 6.0f)
        return groundY;
    if (x >= -46 && x <= 50 && z >= -45 && z <= 39)
        return groundY;
    if (std::abs(x - 136) <= 26 && std::abs(z) <= 23)
        return groundY;

    float bx = fx - 100.0f, bz = fz + 64.0f;
    float cx = fx - 171.0f, cz = fz - 64.0f;
    float h = 2.0f * std::sin(0.046f * fx) * std::cos(0.063f * fz)
            + 15.0f * std::exp(-(bx * bx + bz * bz) / 550.0f)
            + 12.0f * std::exp(-(cx * cx + cz * cz) / 420.0f);
    // Hills fade in from 6 to 18 blocks off the road: with h 10 and road distance 12 the ground is
    // 82 + 5 = 87. Dips stop at -1, so ground here is never below 81.
    float w = std::clamp((road - 6.0f) / 12.0f, 0.0f, 1.0f);
    return groundY + static_cast<int>(std::round(std::max(h, -1.0f) * w));
}

const Building& building(int index)
{
    // Out-of-range indices give the first or last building: -1 gives entry 0 and 25 gives entry
    // 19.
    return buildings[static_cast<size_t>(std::clamp(index, 0, kBuildingCount - 1))];
}

TargetColumn targetColumn(int stage)
{
    // An invalid stage falls back to the column of stage 0.
    const Point& p = kBeatTargets[static_cast<size_t>(stage >= 0 && stage < kStageCount ? stage : 0)];
    return {p.x, p.z};
}

bool objectiveClearance(int x, int y, int z)
{
    if (y < 83 || y > 85)
        return false;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    for (const Point& t : kBeatTargets)
        if (std::fabs(fx - t.x) <= 2.0f && std::fabs(fz - t.z) <= 2.0f)
            return true;
    // Around 0.5 and 34.5 a reach of 3 covers the whole columns x -2 to 3 and z 32 to 37.
    return std::fabs(fx - 0.5f) <= 3.0f && std::fabs(fz - 34.5f) <= 3.0f;
}

} // namespace tevak2::Dodivuv
