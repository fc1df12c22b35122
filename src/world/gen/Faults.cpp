/*
 * Shapes the steep features of the overworld: fault scarps with rift slots, volcano cones, cliff
 * springs and ravines. Faults and ravines come from noise at the position, while volcanoes and
 * springs come from hashed grid cells that the lookups search around a point. The features depend
 * on each other in one direction: rifts avoid volcanoes and rivers, ravines include rifts, and
 * springs avoid ravines. Volcano lookups go through two per-thread memos, and filling them can ask
 * for elevations again. The volcano and spring lookups write their out parameter only when they
 * return true.
 */
#include "world/gen/WorldGen.h"

#include "world/gen/GenMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace tevak2 {

using gen::floorDiv;
using gen::roundHalfAway;

namespace {

constexpr int kVolcanoCell = gen::kRegionCell;
constexpr int kSpringCell = 40;

// Base heights of volcano cones, per thread.
struct VolcanoBaseEntry {
    uint64_t key;
    uint32_t seed;
    uint8_t flag; // dodivuvTerrain when the base was made
    uint8_t valid;
    float base;
};
constexpr int kVolcanoBaseBits = 8;
constexpr size_t kVolcanoBaseSize = size_t(1) << kVolcanoBaseBits;

// The volcanoes of the 3 x 3 cells around one cell, in search order, per
// thread: every height probe asks for them, and a chunk's columns share one cell.
struct VolcanoNeighbourhood {
    // An entry counts only if key, seed and flag all match, because different cells can share a
    // slot and one thread may serve several generators.
    uint64_t key;
    uint32_t seed;
    uint8_t flag;
    uint8_t valid;
    uint8_t count;
    WorldGen::Volcano volcanoes[9];
};
constexpr int kVolcanoNeighbourhoodBits = 4;
constexpr size_t kVolcanoNeighbourhoodSize = size_t(1) << kVolcanoNeighbourhoodBits;

WorldGen::FaultSample noFault()
{
    return WorldGen::FaultSample{};
}

// Rejects aquatic biomes first, then the listed land biomes; a biome added later is allowed unless
// it is listed here.
bool springBiomeAllowed(Biome b)
{
    if (WorldGen::biomeStats(b).aquatic)
        return false;
    switch (b) {
    case Biome::Beach:
    case Biome::Desert:
    case Biome::BlankRoom:
    case Biome::RudovovTrashHeap:
    case Biome::RedCap:
    case Biome::Savanna:
    case Biome::Volcanic:
        return false;
    default:
        return true;
    }
}

} // namespace

WorldGen::FaultSample WorldGen::faultWarped(WarpedPos p, float c) const
{
    if (c <= 0.0f)
        return noFault();
    float f = faultNoise_.sample(p.x, p.z);
    // Both factors must be positive: strength grows as c goes from 0 to 0.06 and as the noise goes
    // from 0.08 to 0.32.
    float strength = smoothstep(c / 0.06f) * smoothstep((f - 0.08f) / 0.24f);
    if (strength <= 0.0f)
        return noFault();

    FaultSample s;
    s.strength = strength;
    s.width = 5.0f + 9.0f * smoothstep((f - 0.25f) / 0.4f);
    float t = faultTraceNoise_.sample(p.x, p.z);
    // Far from the trace only the side matters, so a large signed distance stands in and the two
    // gradient samples are skipped. The sign must be kept, since it decides whether offset raises
    // or lowers the column.
    if (std::fabs(t) > 0.06f) {
        s.distance = t > 0.0f ? 1000.0f : -1000.0f;
    } else {
        // Distance to the zero crossing of the trace, from its gradient.
        float gx = (faultTraceNoise_.sample(p.x + 2.0f, p.z) - t) / 2.0f;
        float gz = (faultTraceNoise_.sample(p.x, p.z + 2.0f) - t) / 2.0f;
        // A trace value of 0.03 with a slope of 0.02 per block gives a distance of 1.5. The lower
        // bound prevents division by zero where the trace is flat.
        s.distance = t / std::max(std::hypot(gx, gz), 1e-6f);
    }
    // One side of the trace stands higher, the other lower, across a 5.2-block ramp.
    s.offset = s.width * strength * (smoothstep((s.distance + 2.6f) / 5.2f) - 0.5f);
    return s;
}

WorldGen::FaultSample WorldGen::faultAtWarped(int x, int z, WarpedPos& p) const
{
    // Runs before the mode check so that p is filled in every mode. The 0.14 added below lets
    // faults begin at a continentalness of -0.14.
    ColumnFields cf = columnFields(x, z, 0);
    p = cf.p;
    if (mode_ != GenMode::Overworld)
        return noFault();
    return faultWarped(p, cf.continentalness + 0.14f);
}

WorldGen::FaultSample WorldGen::faultAt(int x, int z) const
{
    if (mode_ != GenMode::Overworld)
        return noFault();
    WarpedPos p;
    return faultAtWarped(x, z, p);
}

bool WorldGen::faultRiftSlot(int x, int z, int& floorY) const
{
    if (mode_ != GenMode::Overworld)
        return false;
    WarpedPos p;
    FaultSample f = faultAtWarped(x, z, p);
    float ad = std::fabs(f.distance);
    // The half-width tw below cannot exceed 0.6 + 1.6 = 2.2, so the cut at 3 loses no slot and
    // spares the extra noise sample.
    if (f.strength < 0.35f || ad > 3.0f)
        return false;
    float e = smoothstep((faultNoise_.sample(3.1f * p.x + 913.0f, 3.1f * p.z - 411.0f) - 0.3f) / 0.32f);
    float tw = 0.6f + 1.6f * e * f.strength;
    if (!(e > 0.0f && ad <= tw))
        return false;
    Volcano v;
    // These costlier lookups come last. A slot is refused within 30 blocks beyond a volcano's
    // normal reach and wherever a river has influence.
    if (volcanoAt(x, z, v, 30.0f) || riverInfluenceAt(x, z) > 0.0f)
        return false;
    // With e at 1 the floor is 30 on the trace and 44 - round(5.6) = 38 at the slot's edge.
    floorY = 44 - roundHalfAway(14.0f * e * (1.0f - 0.6f * ad / tw));
    return true;
}

float WorldGen::volcanoBaseY(int cellX, int cellZ, int cx, int cz) const
{
    uint8_t flag = dodivuvEnabled() ? 1 : 0;
    uint64_t key = gen::pairKey(cellX, cellZ);
    VolcanoBaseEntry& e =
        gen::threadMemo<VolcanoBaseEntry, kVolcanoBaseSize>()[gen::memoSlot<kVolcanoBaseBits>(key)];
    if (e.valid && e.key == key && e.seed == seed_ && e.flag == flag)
        return e.base;
    // Kept in a local until the call returns, because the elevation code may use the memo itself;
    // the entry is then written in full. Bases never lie below 66.
    float base = std::max(66.0f, overworldElevationDetail(cx, cz, -1));
    e.key = key;
    e.seed = seed_;
    e.flag = flag;
    e.base = base;
    e.valid = 1;
    return base;
}

bool WorldGen::volcanoCell(int cellX, int cellZ, Volcano& out) const
{
    Biome biome;
    int cx = 0, cz = 0;
    float radius = 0.0f;
    if (!specialRegionCell(cellX, cellZ, biome, cx, cz, radius) || biome != Biome::Volcanic)
        return false;

    // One hash supplies all dimensions: cone radius 78 to 117, crater radius 11 to 16, height 46
    // to 75, crater depth 9 to 12.
    uint32_t h = cellHash(cellX, cellZ, 0x701CA40u);
    Volcano v;
    v.cx = cx;
    v.cz = cz;
    v.baseY = volcanoBaseY(cellX, cellZ, cx, cz);
    v.coneR = static_cast<float>(78u + h % 40u);
    v.craterR = static_cast<float>(11u + (h >> 6) % 6u);
    v.height = static_cast<float>(46u + (h >> 10) % 30u);
    v.craterDepth = static_cast<float>(9u + ((h >> 15) & 3u));
    // The power term is the rim height as volcanoShape computes it. With base 66, height 46,
    // crater 14 and cone 78 the rim is near 101, so lava stands at 98; the crater is at least 9
    // deep, so its middle lies below the lava.
    v.lavaY = roundHalfAway(v.baseY + v.height * std::pow(1.0f - v.craterR / v.coneR, 1.35f)) - 3;
    v.distance = 0.0f;
    out = v;
    return true;
}

bool WorldGen::volcanoAt(int x, int z, Volcano& out, float margin) const
{
    if (mode_ != GenMode::Overworld)
        return false;
    int ox = floorDiv(x, kVolcanoCell);
    int oz = floorDiv(z, kVolcanoCell);
    uint8_t flag = dodivuvEnabled() ? 1 : 0;
    uint64_t key = gen::pairKey(ox, oz);
    VolcanoNeighbourhood& n = gen::threadMemo<VolcanoNeighbourhood, kVolcanoNeighbourhoodSize>()
        [gen::memoSlot<kVolcanoNeighbourhoodBits>(key)];
    if (!(n.valid && n.key == key && n.seed == seed_ && n.flag == flag)) {
        // Written whole afterwards: the base height of a cone asks for
        // elevations, which may take this slot meanwhile.
        VolcanoNeighbourhood fresh{};
        for (int cz = oz - 1; cz <= oz + 1; ++cz)
            for (int cx = ox - 1; cx <= ox + 1; ++cx)
                if (volcanoCell(cx, cz, fresh.volcanoes[fresh.count]))
                    ++fresh.count;
        fresh.key = key;
        fresh.seed = seed_;
        fresh.flag = flag;
        fresh.valid = 1;
        n = fresh;
    }
    bool found = false;
    Volcano best;
    for (int i = 0; i < n.count; ++i) {
        const Volcano& v = n.volcanoes[i];
        float d = std::hypot(static_cast<float>(x - v.cx), static_cast<float>(z - v.cz));
        if (d <= 1.1f * v.coneR + margin && (!found || d < best.distance)) {
            best = v;
            // Set on the copy, as the memoised volcanoes are shared by every column of the cell
            // and hold no distance. On a tie the first cell in search order wins.
            best.distance = d;
            found = true;
        }
    }
    if (found)
        out = best;
    return found;
}

bool WorldGen::nearestVolcano(int x, int z, int radius, Volcano& out) const
{
    if (radius < 0)
        return false;
    int x0 = floorDiv(x - radius, kVolcanoCell), x1 = floorDiv(x + radius, kVolcanoCell);
    int z0 = floorDiv(z - radius, kVolcanoCell), z1 = floorDiv(z + radius, kVolcanoCell);
    bool found = false;
    Volcano best;
    for (int cz = z0; cz <= z1; ++cz) {
        for (int cx = x0; cx <= x1; ++cx) {
            Volcano v;
            if (!volcanoCell(cx, cz, v))
                continue;
            float d = std::hypot(static_cast<float>(x - v.cx), static_cast<float>(z - v.cz));
            // Measures to the cone's centre, not its edge, so standing on a slope may still find
            // nothing if radius is small.
            if (d <= static_cast<float>(radius) && (!found || d < best.distance)) {
                v.distance = d;
                best = v;
                found = true;
            }
        }
    }
    if (found)
        out = best;
    return found;
}

float WorldGen::volcanoShape(int x, int z, float e) const
{
    Volcano v;
    if (!volcanoAt(x, z, v, 0.0f))
        return e;
    float R = v.coneR;
    float r = v.craterR;
    float d = v.distance;

    // Flat base ground inside 0.55 R, natural terrain from 1.08 R.
    e += (v.baseY - e) * (1.0f - smoothstep((d - 0.55f * R) / (0.53f * R)));
    // At d = r the bowl term is zero and the height equals the outer slope's, so the rim joins
    // smoothly. Full crater depth is reached at half the crater radius.
    if (d < r)
        return e + v.height * std::pow(1.0f - r / R, 1.35f) - v.craterDepth * smoothstep((r - d) / (0.5f * r));

    // The clamp is needed because d can reach 1.1 R, and a negative base with a fractional
    // exponent yields NaN.
    float u = std::max(1.0f - d / R, 0.0f);
    uint32_t h = cellHash(v.cx, v.cz, 0x61B5u);
    float a = std::atan2(static_cast<float>(z - v.cz), static_cast<float>(x - v.cx));
    // The whole multipliers 9 and 14 make the ribs meet where atan2 jumps from pi to -pi. The
    // factor 0.00614 spreads 0 to 1023 over about one full turn of phase.
    float ribs = 2.4f * (0.55f * std::sin(9.0f * a + 0.00614f * static_cast<float>(h & 1023u))
                         + 0.45f * std::sin(14.0f * a + 0.00614f * static_cast<float>((h >> 10) & 1023u)));
    return e + v.height * std::pow(u, 1.35f) + smoothstep((d - r - 3.0f) / 11.0f) * ribs * std::sqrt(u);
}

bool WorldGen::cliffSpringCell(int cellX, int cellZ, CliffSpring& out) const
{
    if (mode_ != GenMode::Overworld)
        return false;
    if (cellHash(cellX, cellZ, 0x5F12A6u) % 100u >= 45u)
        return false;

    static constexpr int kDirs[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static_assert(std::size(kDirs) == 4);
    for (int i = 0; i < 6; ++i) {
        // Unsigned arithmetic lets large cell coordinates wrap instead of overflowing a signed
        // int.
        int32_t a = static_cast<int32_t>(7u * static_cast<uint32_t>(cellX) + static_cast<uint32_t>(i));
        int32_t b = static_cast<int32_t>(13u * static_cast<uint32_t>(cellZ) - static_cast<uint32_t>(i));
        uint32_t h = cellHash(a, b, 0x5F12A7u);
        // Offsets run from 6 to 33 in a 40-block cell, so a foot up to three blocks away stays in
        // the same cell.
        int x = kSpringCell * cellX + 6 + static_cast<int>(h % 28u);
        int z = kSpringCell * cellZ + 6 + static_cast<int>((h >> 8) % 28u);
        int top = terrainHeightAt(x, z);
        // The lower limit matches the later tests: a foot of at least 63 plus a drop of at least 9
        // makes 72.
        if (top < 72 || top > 244)
            continue;
        if (!springBiomeAllowed(biomeAt(x, z)) || riverInfluenceAt(x, z) != 0.0f)
            continue;

        for (int j = 0; j < 4; ++j) {
            // The hash picks the first direction and j steps through the other three, so all four
            // are tried without always favouring one.
            const int* dir = kDirs[((h >> 16) + static_cast<uint32_t>(j)) & 3u];
            int dx = dir[0], dz = dir[1];
            if (terrainHeightAt(x - dx, z - dz) < top - 1)
                continue;
            int a1 = terrainHeightAt(x + dx, z + dz);
            if (a1 >= top)
                continue;
            int a2 = terrainHeightAt(x + 2 * dx, z + 2 * dz);
            int a3 = terrainHeightAt(x + 3 * dx, z + 3 * dz);
            // Takes the lowest of the three columns, the nearest on a tie. With top 90 and heights
            // 84, 80, 80 the foot is 80 at step 2, a drop of 10.
            int foot = a1, step = 1;
            if (a2 < foot) {
                foot = a2;
                step = 2;
            }
            if (a3 < foot) {
                foot = a3;
                step = 3;
            }
            if (foot < 63 || top - foot < 9)
                continue;
            int fx = x + step * dx, fz = z + step * dz;
            // The ground just past the foot must be within two blocks of it, which rejects a foot
            // on a narrow ledge or in a pit.
            if (std::abs(terrainHeightAt(fx + dx, fz + dz) - foot) > 2)
                continue;
            if (riverInfluenceAt(fx, fz) != 0.0f || ravineColumn(fx, fz))
                continue;

            out.x = x;
            out.z = z;
            out.topY = top;
            out.dirX = dx;
            out.dirZ = dz;
            out.footX = fx;
            out.footZ = fz;
            out.footY = foot;
            out.width = static_cast<int>((h >> 20) & 1u) + 1;
            return true;
        }
    }
    return false;
}

bool WorldGen::nearestCliffSpring(int x, int z, int radius, CliffSpring& out) const
{
    if (radius < 0)
        return false;
    int x0 = floorDiv(x - radius, kSpringCell), x1 = floorDiv(x + radius, kSpringCell);
    int z0 = floorDiv(z - radius, kSpringCell), z1 = floorDiv(z + radius, kSpringCell);
    // Squared distances are 64-bit because a radius of 50000 already squares beyond a 32-bit int.
    // Distance is taken to the spring's source, not its foot.
    int64_t limit = static_cast<int64_t>(radius) * radius;
    int64_t bestD = 0;
    bool found = false;
    CliffSpring best;
    for (int cz = z0; cz <= z1; ++cz) {
        for (int cx = x0; cx <= x1; ++cx) {
            CliffSpring s;
            if (!cliffSpringCell(cx, cz, s))
                continue;
            int64_t dx = static_cast<int64_t>(s.x) - x;
            int64_t dz = static_cast<int64_t>(s.z) - z;
            int64_t d = dx * dx + dz * dz;
            if (d <= limit && (!found || d < bestD)) {
                best = s;
                bestD = d;
                found = true;
            }
        }
    }
    if (found)
        out = best;
    return found;
}

bool WorldGen::ravineColumn(int x, int z) const
{
    if (surfaceHeight(x, z) < 64)
        return false;
    if (ravineNoise_.sample(static_cast<float>(x), static_cast<float>(z)) >= 0.93f)
        return true;
    // Required by the call but discarded; only whether a slot exists matters here.
    int floorY = 0;
    return faultRiftSlot(x, z, floorY);
}

bool WorldGen::ravineSlot(int x, int z, int& floorY) const
{
    float n = ravineNoise_.sample(static_cast<float>(x), static_cast<float>(z));
    // Ravine noise takes precedence, and a rift is consulted only below the threshold. At 0.93 the
    // floor is 46, and at 1.0 it is 12.
    if (n < 0.93f)
        return faultRiftSlot(x, z, floorY);
    // The slot's floor deepens to 12 along the strongest crests.
    floorY = static_cast<int>(46.0f - 34.0f * std::min((n - 0.93f) / 0.07f, 1.0f));
    return true;
}

} // namespace tevak2
