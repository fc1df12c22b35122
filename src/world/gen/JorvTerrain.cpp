/*
 * Works out the vertical make-up of a single world column from the genome. columnAt bends the
 * coordinates, asks jorvShapeAt for a relative height and shape marks, reshapes that height,
 * blends in the second terrain and then lays voids, chasms, islands and lakes over the result.
 * Near the origin it finally levels the ground for arrivals. That last pass reads the genome's
 * arrivalY, so arrivalHeight works from a column without it.
 */
#include "world/gen/JorvGen.h"

#include "util/Numeric.h"
#include "world/gen/GenMath.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "world/themed/LatteIslands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevak2 {

using gen::clampf;
using gen::clampi;
using gen::roundHalfAway;

namespace {

// Eases from 0 to 1 with flat ends. The input must already lie within 0 to 1, hence the clamps at
// the calls.
float jorvSmooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Post-processing shared by both terrains of a column.
float jorvPostProcess(const JorvGenome& g, float r)
{
    // Folding wins over inverting when both are set. It turns 0 into -1 and both -1 and 1 into 1,
    // so valleys form along the zero line.
    if (g.transforms & jorvfx::kFolded)
        r = 2.0f * std::abs(r) - 1.0f;
    else if (g.transforms & jorvfx::kInverted)
        r = -r;
    if (g.transforms & jorvfx::kTerraced) {
        // The lower bound of 1 prevents a division by zero. With 4 steps 0.6 becomes 0.5, and -0.1
        // drops to -0.25.
        const float steps = static_cast<float>(std::max(g.terraceSteps, 1));
        r = std::floor(r * steps) / steps;
    }
    return r;
}

// Wraps into lo up to but not including hi, also for values below lo: -1 in 0 to 10 gives 9. An
// empty range gives lo.
int jorvWrapInto(int v, int lo, int hi)
{
    const int span = hi - lo;
    if (span <= 0)
        return lo;
    int m = (v - lo) % span;
    if (m < 0)
        m += span;
    return lo + m;
}

} // namespace

uint32_t jorvCellHash(uint32_t seed, int32_t a, int32_t b, uint32_t salt)
{
    return lowbias32(seed ^ (static_cast<uint32_t>(a) * 2654435761u) ^ (static_cast<uint32_t>(b) * 2246822519u) ^ salt);
}

// Returns a height relative to the base, still to be scaled by the amplitude, and reports what a
// height cannot express, such as holes, slabs and ceilings, through m. m is reset first, so marks
// of an earlier call do not leak in. An unlisted terrain number gets plain detail noise.
float JorvGenerator::jorvShapeAt(int terrain, float x, float z, JorvColumnShape& m) const
{
    m = JorvColumnShape{};
    const WorldGen& w = wg_;
    const float S = g_.horizontalScale;
    const float e = S * x;
    const float g = S * z;
    auto n0 = [&](float a, float b) { return w.detailNoise_.sample(a, b); };
    switch (static_cast<JorvTerrain>(terrain)) {
    case JorvTerrain::Hills:
        return n0(e, g) + 0.15f * w.jitterNoise_.sample(1.35f * e, 1.35f * g);
    case JorvTerrain::Islands:
        m.solid = w.themeNoise_.sample(0.54f * e, 0.54f * g) >= -0.12f;
        m.slabThickness = 12;
        return n0(e, g);
    case JorvTerrain::Terraces:
        return std::floor(6.0f * n0(e, g)) / 6.0f;
    case JorvTerrain::Spires:
        // The absolute value is required: a negative base with a fractional exponent would give
        // NaN.
        return 1.5f * std::pow(std::abs(n0(e, g)), 0.55f) - 0.4f;
    case JorvTerrain::Continents: {
        const float c = w.continentNoise_.sample(8.0f * e, 8.0f * g);
        // The coast is a step: at -0.05 the land side gives -0.03, and just below it the sea floor
        // is near -0.825.
        if (c < -0.05f)
            return 0.5f * c - 0.8f;
        const float r = w.ridgeNoise_.sample(e, g);
        return 0.6f * c + (r > 0.0f ? 1.1f * r : 0.0f);
    }
    case JorvTerrain::Archipelago: {
        const float k = S > 0.2f ? 1.0f / S : 5.0f;
        const uint32_t seed = w.seed();
        static const latte::MapBounds bounds = latte::mapBounds();
        // The seed shifts the starting point on the finite latte map, and wrapping repeats the map
        // over the endless plane.
        const int mx = jorvWrapInto(static_cast<int>(std::floor(k * x)) + static_cast<int>(seed % 1500u), bounds.minX,
                                     bounds.maxX);
        const int mz = jorvWrapInto(static_cast<int>(std::floor(k * z)) + static_cast<int>((seed >> 11) % 900u),
                                     bounds.minZ, bounds.maxZ);
        const latte::LatteColumn c = latte::columnAt(seed, mx, mz);
        return c.land ? static_cast<float>(c.height - 62) / 22.0f : -0.55f;
    }
    case JorvTerrain::CanopyFloor:
        return static_cast<float>(w.zodazedHeight(static_cast<int>(std::floor(e)), static_cast<int>(std::floor(g))) - 54)
             / 12.0f;
    case JorvTerrain::Mesas: {
        const float o = 0.78f * w.themeNoise_.sample(1.35f * e, 1.35f * g)
                      + 0.22f * w.humidityNoise_.sample(2.1f * e, 2.1f * g);
        const float t = 0.4f * n0(e, g);
        if (o < 0.18f)
            return t;
        // Between 0.18 and 0.24 the plain rises smoothly to the plateau; the narrow band makes the
        // steep flank.
        const float s = jorvSmooth(clampf((o - 0.18f) / 0.06f, 0.0f, 1.0f));
        const float p = 0.55f + 0.22f * std::floor(2.0f * (n0(0.5f * e + 400.0f, 0.5f * g) + 1.0f));
        return t * (1.0f - s) + s * p;
    }
    case JorvTerrain::Badlands: {
        const float r = w.ridgeNoise_.sample(e, g);
        return (8.0f * n0(0.7f * e, 0.7f * g) + (r > 0.0f ? 18.0f * r : 0.0f)) / 20.0f;
    }
    case JorvTerrain::Caverns: {
        const int c = g_.baseHeight
                    + roundHalfAway(6.0f * w.jitterNoise_.sample(0.8f * e, 0.8f * g)
                                    + 16.0f * n0(0.6f * e + 300.0f, 0.6f * g))
                    + 34;
        m.hasCeiling = true;
        m.ceilingBottom = c;
        m.ceilingTop = std::min(c, 216) + 34;
        // Such a low ceiling is later raised by columnAt to just above the ground, which closes
        // the gap and leaves a pillar.
        if (w.ridgeNoise_.sample(1.7f * e, 1.7f * g) > 0.72f)
            m.ceilingBottom = -1000;
        return 0.5f * n0(e, g) - 0.45f;
    }
    case JorvTerrain::Shards: {
        const float n = w.themeNoise_.sample(3.0f * e, 3.0f * g);
        m.solid = n > 0.18f;
        // Shards thicken towards their middle: noise of 0.39 gives 14 + 4 = 18 blocks.
        m.slabThickness = static_cast<int32_t>((n - 0.18f) * 70.0f) + 4;
        return 0.6f * n0(0.5f * e, 0.5f * g) + 0.3f;
    }
    case JorvTerrain::Inverted: {
        const float h = n0(e, g);
        // Subtracting the height mirrors the relief, so high noise hangs lower. The clamp keeps
        // the ceiling at least 24 above the base height.
        const int c = clampi(g_.baseHeight - roundHalfAway(h * g_.amplitude) + 70, g_.baseHeight + 24, 226);
        m.hasCeiling = true;
        m.ceilingInverted = true;
        m.ceilingBottom = c;
        m.ceilingTop = std::min(c, 226) + 26;
        m.solid = w.themeNoise_.sample(2.0f * e, 2.0f * g) > 0.32f;
        m.slabThickness = 9;
        return 0.2f * h - 0.3f;
    }
    case JorvTerrain::Sponge:
        m.spongeBand = true;
        return 0.0f;
    case JorvTerrain::Ridges:
        // The noise changes more slowly along z than along x, which draws the ridges out along z.
        return 1.6f * (1.0f - std::abs(n0(0.7f * e, 0.21f * g))) - 0.7f;
    case JorvTerrain::Abyss:
        m.solid = !(w.ravineNoise_.sample(0.8f * e, 0.8f * g) > 0.74f);
        return n0(e, g);
    case JorvTerrain::Strata:
        m.strata = true;
        m.strataFloorY = g_.baseHeight + 18;
        m.strataRoofY = g_.baseHeight + 44;
        m.strataFloorHole = w.jitterNoise_.sample(1.4f * e, 1.4f * g) > 0.3f;
        m.strataRoofHole = w.jitterNoise_.sample(1.1f * e + 77.0f, 1.1f * g) > 0.1f;
        return 0.08f * std::floor(3.0f * n0(e, g)) - 0.45f;
    }
    return n0(e, g);
}

JorvColumn JorvGenerator::columnAt(int x, int z, bool arrival) const
{
    const WorldGen& w = wg_;
    const JorvGenome& g = g_;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    JorvColumn col;

    float sx = fx;
    float sz = fz;
    // Warping comes before stretching, so the bends are stretched too. The two offsets keep the x
    // and z shifts from being equal.
    if (g.transforms & jorvfx::kWarped) {
        sx = fx + g.warpStrength * w.erosionNoise_.sample(0.7f * fx, 0.7f * fz + 911.0f);
        sz = fz + g.warpStrength * w.erosionNoise_.sample(0.7f * fx + 517.0f, 0.7f * fz);
    }
    if (g.transforms & jorvfx::kStretched) {
        sx /= g.stretchX;
        sz /= g.stretchZ;
    }

    JorvColumnShape marks;
    const float amp = g.amplitude * g.verticalScale;
    const float rA = jorvPostProcess(g, jorvShapeAt(g.terrainA, sx, sz, marks));
    const int hA = g.baseHeight + roundHalfAway(rA * amp);
    int height = hA;

    if (g.blend != 0) {
        JorvColumnShape marksB;
        // The shift moves terrain B to another part of the noise, so its relief does not follow
        // that of A.
        const float rB = jorvPostProcess(g, jorvShapeAt(g.terrainB, sx + 3141.0f, sz - 2718.0f, marksB));
        const int hB = g.baseHeight + roundHalfAway(rB * amp);
        float wgt = 0.0f;
        switch (g.blend) {
        case 1: {
            // Cells are at least 24 blocks wide; a hash bit gives a whole cell to A or B, with
            // hard borders.
            const int cell = std::max(static_cast<int>(96.0f * g.blendScale), 24);
            wgt = (jorvCellHash(w.seed(), gen::floorDiv(x, cell), gen::floorDiv(z, cell), 728653u) & 1u) ? 1.0f : 0.0f;
            break;
        }
        case 2:
            wgt = jorvSmooth(clampf(
                (w.humidityNoise_.sample(0.5f * fx / g.blendScale, 0.5f * fz / g.blendScale) + 0.12f) / 0.24f, 0.0f,
                1.0f));
            break;
        case 3: {
            // Rings alternate by distance from the origin: at scale 1, 150 blocks out is ring 1
            // and belongs to B.
            const int ring = static_cast<int>(std::sqrt(fx * fx + fz * fz) / (110.0f * g.blendScale));
            wgt = (ring & 1) ? 1.0f : 0.0f;
            break;
        }
        case 4:
            if (marksB.solid && !marksB.spongeBand) {
                // Here B floats above A instead of mixing with it. With s = 30 and a float height
                // of 120, t is 150 and the island spans 144 to 160. Negative s does not lower t
                // below the float height.
                const int s = roundHalfAway(rB * amp);
                const int t = std::min(std::max(s, 0) + g.floatHeight, 254);
                col.islandBottom = t - 6;
                col.islandTop = std::min(t + std::abs(s) / 3, 252);
                col.islandFromB = true;
            }
            break;
        default:
            break;
        }
        if (g.blend >= 1 && g.blend <= 3) {
            height = roundHalfAway((1.0f - wgt) * static_cast<float>(hA) + wgt * static_cast<float>(hB));
            // Heights can be averaged but marks cannot, so the heavier terrain supplies the whole
            // set.
            if (wgt >= 0.5f) {
                marks = marksB;
                col.secondaryTerrain = true;
            }
        }
    }

    col.top = clampi(height, 3, 244);
    if (marks.slabThickness >= 1) {
        col.bottom = std::max(col.top - marks.slabThickness, 1);
        col.grounded = false;
    } else {
        col.bottom = 0;
        const auto a = static_cast<JorvTerrain>(g.terrainA);
        col.grounded = a != JorvTerrain::Shards && a != JorvTerrain::Inverted;
    }
    // A top of -1 means that the column has no ground. The sponge branch below sets its own top.
    if (!marks.solid)
        col.top = -1;
    if (marks.spongeBand) {
        col.spongeBand = true;
        col.spongeBottom = std::max(g.baseHeight, 42) - 38;
        col.spongeTop = std::min(g.baseHeight, 206) + 38;
        col.top = col.spongeBottom;
        col.bottom = 0;
    }
    if (marks.hasCeiling) {
        col.ceilingInverted = marks.ceilingInverted;
        col.ceilingBottom = marks.ceilingBottom;
        col.ceilingTop = marks.ceilingTop;
        if (col.ceilingBottom <= col.top + 2)
            col.ceilingBottom = col.top + 1;
    }
    if (marks.strata) {
        if (!marks.strataFloorHole) {
            // The middle floor of the strata uses the island fields and the upper one the ceiling
            // fields.
            col.islandBottom = marks.strataFloorY;
            col.islandTop = marks.strataFloorY + 2;
        }
        if (!marks.strataRoofHole) {
            col.ceilingBottom = marks.strataRoofY;
            col.ceilingTop = marks.strataRoofY + 2;
        }
    }

    if ((g.transforms & jorvfx::kVoidRegions) && w.continentNoise_.sample(4.0f * fx, 4.0f * fz) < g.voidThreshold)
        col.top = -1;
    bool fragmented = false;
    if ((g.transforms & jorvfx::kFragmented) && w.jitterNoise_.sample(2.3f * fx, 2.3f * fz) > 0.55f) {
        col.top = -1;
        fragmented = true;
    }
    if (!fragmented && (g.transforms & jorvfx::kChasms) && col.top >= 1
        && w.ravineNoise_.sample(0.8f * fx, 0.8f * fz) > 1.0f - 1.6f * g.chasmDensity) {
        col.chasm = true;
        const bool bottomless =
            g.terrainA == static_cast<uint8_t>(JorvTerrain::Abyss) || (g.transforms & jorvfx::kVoidRegions);
        col.chasmFloor = bottomless ? -1 : 5;
    }
    // Negative fields mean that no island is there yet, so a strata floor or an island from blend
    // 4 is kept.
    if ((g.transforms & jorvfx::kFloatingIslands) && col.islandBottom < 0 && col.islandTop < 0) {
        const float u = 1.0f - 1.6f * g.islandDensity;
        const float v = w.themeNoise_.sample(2.2f * fx + 1000.0f, 2.2f * fz);
        if (v > u) {
            col.islandTop = clampi(g.floatHeight + roundHalfAway(10.0f * w.detailNoise_.sample(0.9f * fx, 0.9f * fz - 800.0f)),
                                   20, 252);
            col.islandBottom = std::max(col.islandTop - static_cast<int>(46.0f * (v - u)) - 2, 1);
        }
    }
    if (g.transforms & jorvfx::kFloatingOceans) {
        const float wv = w.erosionNoise_.sample(2.5f * fx + 3000.0f, 2.5f * fz);
        const int s = std::min(g.floatHeight, 218) + 28;
        if (wv > 0.3f) {
            // The basin deepens with the noise: 0.41 gives 6 blocks. Where it would be shallower
            // than 2, the column becomes rim at the height of the lake surface.
            const int d = static_cast<int>(60.0f * (wv - 0.3f));
            if (d >= 2) {
                col.lakeBottom = s - d;
                col.lakeTop = s;
            } else {
                col.rimY = s;
            }
        } else if (wv > 0.24f) {
            col.rimY = s;
        }
    }

    if (!arrival)
        return col;
    const float d = std::sqrt(fx * fx + fz * fz);
    const int A = g.arrivalY;
    if (d < 26.0f) {
        // Level up to 12 blocks out, then easing to the terrain at 26: with A = 100 and a ring
        // height of 80, a distance of 19 gives 90.
        const float t = jorvSmooth(clampf((d - 12.0f) / 14.0f, 0.0f, 1.0f));
        int ringY = A;
        // Guards the divisions by d at the origin. The nested call passes false, so it cannot
        // recurse again.
        if (d > 0.5f) {
            const JorvColumn ring = columnAt(roundHalfAway(26.0f * fx / d), roundHalfAway(26.0f * fz / d), false);
            ringY = ring.top >= 0 && !ring.chasm ? ring.top : A - 6;
        }
        ringY = clampi(ringY, A - 60, A + 60);
        col.top = roundHalfAway(static_cast<float>(A) * (1.0f - t) + t * static_cast<float>(ringY));
        // Puts a body under ground that is not solid below: 18 blocks thick at the centre, 8
        // towards the edge.
        if (!(col.grounded && col.bottom <= col.top - 4))
            col.bottom = std::max(std::min(col.top - static_cast<int>(10.0f * (1.0f - t)) - 8, col.bottom), 1);
        col.chasm = false;
        if (d <= 18.0f)
            col.spongeBand = false;
        if (d < 20.0f && col.ceilingTop >= 0)
            col.ceilingBottom = std::max(col.ceilingBottom, A + 14);
        if (d < 16.0f) {
            if (col.islandBottom >= 0 && col.islandBottom < A + 12) {
                col.islandBottom = -1;
                col.islandTop = -1;
                col.islandFromB = false;
            }
            col.lakeBottom = col.lakeTop = -1;
            col.rimY = -1;
        }
    }
    // The corners of the pad are 14.1 blocks out, where the easing has already begun, so the
    // square is set level explicitly.
    if (std::abs(x) <= 10 && std::abs(z) <= 10) {
        col.arrivalPad = true;
        col.top = A;
    }
    return col;
}

int JorvGenerator::arrivalHeight() const
{
    const JorvColumn c = columnAt(0, 0, false);
    // Takes the ground, else the top of an island, else the base height.
    int y = c.top >= 0 ? c.top : (c.islandTop >= 0 ? c.islandTop : g_.baseHeight);
    if (g_.terrainA == static_cast<uint8_t>(JorvTerrain::Sponge))
        y = g_.baseHeight + 8;
    y = clampi(y, 40, 170);
    // Lifts the arrival point 2 blocks above a sea that would cover it, after the clamp so that
    // the clamp cannot undo it.
    if (g_.fluid != BlockId::Air && y <= g_.seaLevel)
        y = g_.seaLevel + 2;
    return std::min(y, 200);
}

} // namespace tevak2
