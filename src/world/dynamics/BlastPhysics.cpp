/*
 * Computes what an explosion does without changing the world: propagate reports the blocks its
 * rays break or prime, while harmFraction and exposure give the strength of harm at a distance and
 * how much of a box lies in view of the blast. Block damage rests on resistance and ray energy;
 * harm rests on a pressure curve, with chargeKgFor choosing the charge whose pressure falls to the
 * harm threshold at the wanted reach.
 */
#include "world/dynamics/BlastPhysics.h"

#include "block/BlockRegistry.h"
#include "world/World.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace tevak2::BlastPhysics {

namespace {

constexpr float kHarmThresholdKPa = 3.5f;
// Nearer distances count as this one, so harm levels off close to the blast instead of climbing
// without end.
constexpr float kPointBlank = 1.2f;
constexpr float kRayStep = 0.3f;

// The Kinney-Graham fit at a scaled distance, in kPa.
float kinneyGraham(float z)
{
    const float a = z / 4.5f;
    const float b = z / 0.048f;
    const float c = z / 0.32f;
    const float d = z / 1.35f;
    return 81870.59f * (1.0f + a * a) / std::sqrt((1.0f + b * b) * (1.0f + c * c) * (1.0f + d * d));
}

// Finds by bisection the scaled distance at which pressure equals the harm threshold. This works
// because kinneyGraham falls steadily with distance: a pressure above the threshold means the
// answer lies further out. The result is computed once and kept.
float thresholdScaledDistance()
{
    static const float z = [] {
        float lo = 0.1f;
        float hi = 400.0f;
        for (int i = 0; i < 60; ++i) {
            const float mid = (lo + hi) / 2.0f;
            if (kinneyGraham(mid) > kHarmThresholdKPa)
                lo = mid;
            else
                hi = mid;
        }
        return (lo + hi) / 2.0f;
    }();
    return z;
}

struct CellKeyHash {
    size_t operator()(const glm::ivec3& c) const
    {
        return (static_cast<size_t>(static_cast<uint32_t>(c.x)) * 73856093u) ^
               (static_cast<size_t>(static_cast<uint32_t>(c.y)) * 19349663u) ^
               (static_cast<size_t>(static_cast<uint32_t>(c.z)) * 83492791u);
    }
};

// Leaves, glass and liquids give no cover from a blast, even where they are solid.
bool blocksSight(BlockId b)
{
    const BlockDef& d = BlockRegistry::get(b);
    return !d.isAir() && d.solid && !d.liquid && d.sfxMaterial != SfxMaterial::Leaves &&
           d.sfxMaterial != SfxMaterial::Glass;
}

// Walks cell by cell along the line, each time crossing the nearest cell boundary, so no cell is
// skipped as fixed steps might do. Neither the starting cell nor the goal cell is tested, so a
// blast or sample point inside a solid block does not hide itself.
bool sampleVisible(const World& world, const glm::vec3& from, const glm::vec3& to)
{
    if (glm::length(to - from) < 1e-4f)
        return true;
    glm::ivec3 cell(glm::floor(from));
    const glm::ivec3 goal(glm::floor(to));
    const glm::vec3 d = to - from;
    const float total = glm::length(d);
    const glm::vec3 dir = d / total;
    glm::ivec3 step(0);
    glm::vec3 tMax(std::numeric_limits<float>::infinity());
    // tMax is the distance to the next boundary on an axis and tDelta the distance between
    // boundaries. Infinity on an axis without movement means it is not picked while another axis
    // moves.
    glm::vec3 tDelta(std::numeric_limits<float>::infinity());
    for (int a = 0; a < 3; ++a) {
        if (dir[a] > 0.0f) {
            step[a] = 1;
            tMax[a] = (static_cast<float>(cell[a] + 1) - from[a]) / dir[a];
            tDelta[a] = 1.0f / dir[a];
        } else if (dir[a] < 0.0f) {
            step[a] = -1;
            tMax[a] = (from[a] - static_cast<float>(cell[a])) / -dir[a];
            tDelta[a] = -1.0f / dir[a];
        }
    }
    // Bounds the walk; a line still unblocked after 256 crossings counts as visible.
    for (int i = 0; i < 256; ++i) {
        int axis;
        if (tMax.y > tMax.x)
            axis = tMax.x < tMax.z ? 0 : 2;
        else
            axis = tMax.y < tMax.z ? 1 : 2;
        if (tMax[axis] > total)
            return true;
        cell[axis] += step[axis];
        tMax[axis] += tDelta[axis];
        if (cell == goal)
            return true;
        if (blocksSight(world.getBlock(cell.x, cell.y, cell.z)))
            return false;
    }
    return true;
}

} // namespace

bool unbreakable(BlockId block)
{
    return BlockRegistry::get(block).hardness < 0.0f || BlockRegistry::explosionProof(block);
}

float resistance(BlockId block)
{
    const BlockDef& d = BlockRegistry::get(block);
    if (d.isAir())
        return 0.0f;
    // Must precede the formula, which would give a negative hardness a finite value. Infinity is
    // what propagate looks for to end a ray.
    if (unbreakable(block))
        return std::numeric_limits<float>::infinity();
    if (d.liquid)
        return 2.5f;
    if (!d.solid)
        return 0.05f;
    const float h = d.hardness;
    // Grows faster than hardness does: hardness 2 gives 0.048 + 0.18 + 0.25 = 0.478. Cloth and
    // glass adjust the result before the clamp.
    float r = 0.012f * h * h + 0.09f * h + 0.25f;
    if (d.sfxMaterial == SfxMaterial::Cloth)
        r += 0.6f;
    if (d.sfxMaterial == SfxMaterial::Glass)
        r *= 0.4f;
    return std::clamp(r, 0.05f, 40.0f);
}

bool submerged(const World& world, const glm::vec3& point)
{
    // floor, unlike a plain cast, also picks the right cell below zero: -0.2 belongs to cell -1.
    const glm::ivec3 c(glm::floor(point));
    return BlockRegistry::get(world.getBlock(c.x, c.y, c.z)).liquid ||
           BlockRegistry::get(world.getBlock(c.x, c.y + 1, c.z)).liquid;
}

float confinement(const World& world, const glm::ivec3& cell)
{
    float sum = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0 && dz == 0)
                    continue;
                const BlockDef& d = BlockRegistry::get(world.getBlock(cell.x + dx, cell.y + dy, cell.z + dz));
                if (d.liquid)
                    sum += 0.6f;
                else if (d.solid)
                    sum += 1.0f;
            }
    // Shares the sum among the 26 neighbours: 1 when all are solid, about 0.35 on an open flat
    // floor with nine solid cells below.
    return sum / 26.0f;
}

Propagation propagate(const World& world, const glm::vec3& center, float power, uint32_t seed,
                      const std::function<bool(BlockId)>& breakFilter, const std::function<bool(BlockId)>& passFilter)
{
    Propagation out;
    // Written as a negation so that NaN is turned away as well as zero and negative power.
    if (!(power > 0.0f))
        return out;
    World::ReadScope scope(world);
    // Liquid drains a ray far less when the blast itself is under liquid: 0.105 per step instead
    // of 0.75.
    const float liquidLoss = submerged(world, center) ? 0.35f : 2.5f;
    // Rays per cube edge rise with power so that larger blasts leave fewer gaps: power 12 gives
    // 21, while small blasts stay at 16 and large ones stop at 36.
    const int n = std::clamp(static_cast<int>(std::ceil(1.7f * power)), 16, 36);
    std::unordered_map<glm::ivec3, size_t, CellKeyHash> hitIndex;
    std::unordered_map<glm::ivec3, bool, CellKeyHash> primedSeen;
    std::unordered_map<uint16_t, float> resistanceCache;
    auto cost = [&](BlockId b) {
        const auto it = resistanceCache.find(static_cast<uint16_t>(b));
        if (it != resistanceCache.end())
            return it->second;
        const float r = resistance(b);
        resistanceCache.emplace(static_cast<uint16_t>(b), r);
        return r;
    };
    uint32_t c = 0;
    const float span = static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                // Keeps just the points on the cube's surface, one ray each: 16 * 16 * 16 - 14 *
                // 14 * 14 = 1352 rays for n = 16.
                if (i != 0 && j != 0 && k != 0 && i != n - 1 && j != n - 1 && k != n - 1)
                    continue;
                ++c;
                // Hashing the ray's number with the seed gives each ray 0.75 to 1.25 times the
                // power, so the crater is ragged yet repeats for the same seed and world. Changing
                // the loop order would change the result.
                const uint32_t h = lowbias32(seed ^ (c * 0x9E3779B9u));
                float energy = (0.75f + 0.5f * static_cast<float>(h & 0xFFFFu) / 65535.0f) * power;
                const glm::vec3 dir = glm::normalize(glm::vec3(2.0f * i / span - 1.0f, 2.0f * j / span - 1.0f,
                                                               2.0f * k / span - 1.0f));
                glm::vec3 pos = center;
                while (energy > 0.0f) {
                    const glm::ivec3 cell(glm::floor(pos));
                    if (cell.y < 1 || cell.y > 255)
                        break;
                    const BlockId b = world.getBlock(cell.x, cell.y, cell.z);
                    if (b != BlockId::Air && !BlockRegistry::get(b).isAir()) {
                        // A block the pass filter accepts is listed once as primed, not as a hit,
                        // and costs the ray nothing beyond the normal step.
                        if (passFilter && passFilter(b)) {
                            if (primedSeen.emplace(cell, true).second)
                                out.primed.push_back(cell);
                        } else {
                            const BlockDef& def = BlockRegistry::get(b);
                            if (def.liquid) {
                                energy -= 0.3f * liquidLoss;
                            } else {
                                const float r = cost(b);
                                if (!std::isfinite(r))
                                    break;
                                // Charged at each step of 0.3, so a ray straight through a block
                                // pays about three times, on top of the loss every step takes at
                                // the loop's end.
                                energy -= 0.3f * r;
                            }
                            // The ray has already paid, so a block refused by breakFilter still
                            // shields what lies behind it. Liquids weaken rays but are not
                            // reported as hits.
                            if (energy > 0.0f && !def.liquid && (!breakFilter || breakFilter(b))) {
                                // Many rays cross the same cell. It keeps one entry, holding the
                                // energy and direction of the strongest ray, and its place in the
                                // list is that of the first.
                                const auto [it, fresh] = hitIndex.emplace(cell, out.hits.size());
                                if (fresh)
                                    out.hits.push_back({cell, b, energy, dir});
                                else if (energy > out.hits[it->second].energy) {
                                    out.hits[it->second].energy = energy;
                                    out.hits[it->second].dir = dir;
                                }
                            }
                        }
                    }
                    energy -= kRayStep;
                    pos += dir * kRayStep;
                }
            }
    out.rays = static_cast<int>(c);
    return out;
}

float overpressureKPa(float distance, float chargeKg)
{
    // Dividing by the cube root of the charge lets one curve serve all sizes: 10 blocks from 8 kg
    // is a scaled distance of 5. The lower limits prevent a division by zero.
    const float z = std::max(distance, 0.05f) / std::cbrt(std::max(chargeKg, 1e-6f));
    return kinneyGraham(z);
}

float chargeKgFor(float reach)
{
    // Inverts that scaling at the threshold distance, so doubling the reach takes eight times the
    // charge. Reaches under 0.5 count as 0.5.
    const float r = std::max(reach, 0.5f) / thresholdScaledDistance();
    return r * r * r;
}

float harmFraction(float distance, float radius)
{
    if (!(distance < radius))
        return 0.0f;
    const float s = std::cbrt(std::max(chargeKgFor(radius), 1e-6f));
    const float p = kinneyGraham(std::max(distance, kPointBlank) / s);
    // Also guards the division below: with a radius under 1.2 the point-blank pressure is itself
    // below the threshold and its logarithm would be negative.
    if (p <= kHarmThresholdKPa)
        return 0.0f;
    // Pressure spans a wide range, so harm follows its logarithm: 1 at point blank, falling to 0
    // where pressure meets the threshold.
    const float f = std::log(p / kHarmThresholdKPa) / std::log(kinneyGraham(kPointBlank / s) / kHarmThresholdKPa);
    return std::clamp(f, 0.0f, 1.0f);
}

float exposure(const World& world, const glm::vec3& centre, const glm::vec3& boxMin, const glm::vec3& boxMax)
{
    // Pulls the samples in by a tenth of the box on each side, so a corner flush with a wall is
    // not taken to lie in the wall's cell.
    const glm::vec3 shrink = (boxMax - boxMin) * 0.1f;
    const glm::vec3 lo = boxMin + shrink;
    const glm::vec3 hi = boxMax - shrink;
    int visible = 0;
    for (int i = 0; i < 9; ++i) {
        // The bits of i choose the low or high side on x, y and z, so 5 means high x, low y, high
        // z; sample 8 is the centre. Six visible samples give 0.67.
        const glm::vec3 s = i == 8 ? (lo + hi) * 0.5f
                                   : glm::vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        if (sampleVisible(world, centre, s))
            ++visible;
    }
    return static_cast<float>(visible) / 9.0f;
}

} // namespace tevak2::BlastPhysics
