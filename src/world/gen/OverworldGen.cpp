#include "world/gen/OverworldGen.h"

#include "world/gen/WorldGen.h"

#include "world/gen/Dodivuv.h"
#include "world/Chunk.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/Decorator.h"
#include "world/gen/DensityLattice.h"
#include "world/gen/GenMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace tevak2 {

using gen::clampf;
using gen::floorDiv;
using gen::roundHalfAway;

namespace {

constexpr int kFluidSeedCap = 64;
constexpr int kAltarCell = 192;
constexpr int kGateCell = 192;

// What the fill needs to know of one column before it writes any cell.
struct ColumnPlan {
    int h = 0;          // river-carved surface height
    int top = 0;        // highest y the solid test covers
    float amp = 0.0f;   // overhang amplitude
    Biome biome = Biome::Plains;
    RiverSample river;
    int slope = 0;
    bool steep = false;
    bool puddle = false;
    bool scree = false;
    float temperature = 0.0f; // raw, altitude-free
    int snow = 0;             // snow line offset
    bool ravine = false;
    int ravineFloor = 0;
    bool craterLava = false;
    bool rimZone = false;
    bool throat = false;
    bool nearRim = false;
    bool channel = false;
    bool hot = false;
    int lavaY = 0;
    int waterLevel = WorldGen::kSeaLevel;
    BlockId fill = BlockId::Water;
};

bool isOneOf(Biome b, std::initializer_list<Biome> list)
{
    return std::find(list.begin(), list.end(), b) != list.end();
}

bool inChunk(int lx, int lz)
{
    return static_cast<unsigned>(lx) < 16u && static_cast<unsigned>(lz) < 16u;
}

// The cave test of one column, asked cell by cell from the bottom up; every
// answer equals caveCarved. The three smooth noises of the test change by at
// most a known amount per block of y, so after a sample far from its
// threshold the next samples are skipped until the threshold could be reached.
class CaveColumnScan {
public:
    struct Noises {
        const NoiseLayer& tunnelA;
        const NoiseLayer& tunnelB;
        const NoiseLayer& cavern;
        const NoiseLayer& deep;
        const NoiseLayer& jitter;
    };

    // For each test, the last cell of the clear run that holds y, or -1; what
    // the column's block of neighbours found clear from its shared samples.
    struct Clear {
        int16_t tunnel[256];
        int16_t tunnelB[256]; // the second tunnel field; Ohio's rule needs the first alone

        int16_t cavern[256];
        int16_t deep[256];
    };

    CaveColumnScan(const WorldGen& gen, const Noises& noises, int x, int z, int surface, bool ohio,
                   const Clear* shared = nullptr)
        : gen(gen), n(noises), shared(shared), x(x), z(z), surface(surface), ohio(ohio),
          fx(static_cast<float>(x)), fz(static_cast<float>(z))
    {
        // Allowed besides the slope: the noise's own small steps (a fractal
        // sum of two octaves steps no further than one octave), and rounding
        // of large input coordinates, which moves a sample by up to the rest.
        // Far from the origin a noise is simply sampled at every cell.
        float m = static_cast<float>(std::max({std::abs(x), std::abs(z), 300}));
        epsA = epsTunnel(m);
        epsC = epsCavern(m);
        epsD = epsDeep(m);
    }

    // y must not decrease from one call to the next.
    bool carved(int y)
    {
        if (y <= 2)
            return false;
        if (y >= surface - 2)
            return gen.caveCarved(x, y, z, surface, ohio);
        const float fy = static_cast<float>(y);
        float d = depthFactor(surface - y);
        float r = (ohio ? 0.14f : 0.115f) + 0.025f * d;
        float r2 = r * r;

        // Either field far from zero rules a tunnel out; the second one is only
        // asked where the first is near zero, and Ohio's rule needs the first.
        if (y > tunnelQuietTo && (ohio || (y > tunnelBQuietTo && !sharedClear(&Clear::tunnelB, y, tunnelBQuietTo)))
            && !tunnelAhead.covers(y, tunnelQuietTo) && !sharedClear(&Clear::tunnel, y, tunnelQuietTo)) {
            float a = n.tunnelA.sample(fx, 0.82f * fy, fz);
            if (a * a < r2) {
                float b = n.tunnelB.sample(fx, 0.82f * fy, fz);
                if (a * a + b * b < r2)
                    return true;
                tunnelBQuietTo = quietUntil(y, std::fabs(b) - r, epsA, kBlocksPerTunnelChange);
            }
            bool ohioRule = ohio && ohioJitter();
            if (ohioRule && y >= 9 && y < surface - 6 && std::fabs(a) < 0.18f)
                return true;
            // Neither test passes while |a| stays above r, which only shrinks upward.
            tunnelQuietTo = quietUntil(y, std::fabs(a) - tunnelLimit(y), epsA, kBlocksPerTunnelChange);
            if (tunnelQuietTo > y && tunnelAhead.to <= tunnelQuietTo)
                tunnelAhead = lookAheadTunnel(tunnelQuietTo, tunnelQuietTo - y);
        }
        if (y > cavernQuietTo && !cavernAhead.covers(y, cavernQuietTo) && !sharedClear(&Clear::cavern, y, cavernQuietTo)) {
            float lhs = n.cavern.sample(fx, 1.05f * fy, fz) + cavernLift(y);
            if (lhs > cavernThreshold())
                return true;
            cavernQuietTo = quietUntil(y, cavernThreshold() - lhs, epsC, kBlocksPerCavernChange);
            if (cavernQuietTo > y && cavernAhead.to <= cavernQuietTo)
                cavernAhead = lookAheadCavern(cavernQuietTo, cavernQuietTo - y);
        }
        if (y < deepTop() && y > deepQuietTo && !deepAhead.covers(y, deepQuietTo)
            && !sharedClear(&Clear::deep, y, deepQuietTo)) {
            float v = n.deep.sample(fx, 0.8f * fy, fz);
            if (v > deepThreshold())
                return true;
            deepQuietTo = quietUntil(y, deepThreshold() - v, epsD, kBlocksPerDeepChange);
            if (deepQuietTo > y && deepAhead.to <= deepQuietTo)
                deepAhead = lookAheadDeep(deepQuietTo, deepQuietTo - y);
        }
        return false;
    }

    // Input units per block of y of the tunnel, cavern and deep-cave layers
    // (frequency times the y scale of their samples).
    static constexpr float kTunnelStep = 0.013f * 0.82f;
    static constexpr float kCavernStep = 0.018f * 1.05f;
    static constexpr float kDeepStep = 0.0075f * 0.8f;
    // Two octaves, the second at double frequency and half weight, scaled by
    // 1/1.5: the sum moves at most 4/3 as fast as its first octave.
    static constexpr float kFractalGain = 4.0f / 3.0f;
    // Blocks of y per unit of change at the steepest, so a skip is one multiplication.
    static constexpr float kBlocksPerTunnelChange = 1.0f / (kNoiseSlope3 * kTunnelStep);
    static constexpr float kBlocksPerCavernChange = 1.0f / (kNoiseSlope3 * kFractalGain * kCavernStep);
    static constexpr float kBlocksPerDeepChange = 1.0f / (kNoiseSlope3 * kFractalGain * kDeepStep);
    static constexpr float kMaxEps = 0.25f;

    // The allowance for the noise's own steps and for the rounding of
    // coordinates up to m blocks from the origin, per test.
    static float epsTunnel(float m) { return kSteps + 5e-5f * kTunnelStep * m; }
    static float epsCavern(float m) { return kSteps + 5e-5f * 2.0f * kCavernStep * m; }
    static float epsDeep(float m) { return kSteps + 5e-5f * 2.0f * kDeepStep * m; }

    // Blocks of y either side of a sample that stay clear of the threshold;
    // -1 when not even the sample's own cell may be skipped on its strength.
    static int quietRadius(float margin, float eps, float blocksPerChange)
    {
        margin -= eps;
        if (eps > kMaxEps || !(margin > 0.0f))
            return -1;
        float blocks = margin * blocksPerChange;
        return blocks >= 256.0f ? 512 : static_cast<int>(blocks);
    }

    // The tunnel radius at y for a column with this surface, at its largest
    // (Ohio's band taken whenever Ohio could apply); it only shrinks upward.
    static float widestTunnel(int surface, int y, bool ohio)
    {
        float r = (ohio ? 0.14f : 0.115f) + 0.025f * depthFactor(surface - y);
        return ohio ? std::max(r, 0.18f) : r;
    }
    static float cavernLiftAt(int surface, int y, bool ohio) { return depthFactor(surface - y) * (ohio ? 0.15f : 0.12f); }
    static float cavernThresholdFor(bool ohio) { return ohio ? 0.56f : 0.61f; }
    static float deepThresholdFor(bool ohio) { return ohio ? 0.62f : 0.7f; }
    static int deepTopFor(bool ohio) { return ohio ? 56 : 42; }

private:
    static constexpr float kSteps = 2.0f * kNoiseStep3 + 0.005f;

    bool sharedClear(const int16_t (Clear::*test)[256], int y, int& quietTo) const
    {
        if (!shared)
            return false;
        int to = (shared->*test)[y];
        if (to < y)
            return false;
        quietTo = to;
        return true;
    }

    static int quietUntil(int y, float margin, float eps, float blocksPerChange)
    {
        int k = quietRadius(margin, eps, blocksPerChange);
        return k < 0 ? y : y + k;
    }

    // Cells [from, to] of the column known clear of one test from a sample
    // taken ahead of the scan.
    struct Ahead {
        int from = 1;
        int to = 0;

        // Whether y lies in the span; the scan then skips to its end.
        bool covers(int y, int& quietTo) const
        {
            if (y < from || y > to)
                return false;
            quietTo = to;
            return true;
        }
    };

    // After a clear stretch ending at quietTo, one sample as far past its end
    // as the stretch was long: when that sample is clear as far back, the
    // cells between need none. Its margin is taken against the lowest cell
    // of the gap, where each threshold is nearest.
    int aheadY(int quietTo, int stretch, int top) const { return std::min(quietTo + 1 + stretch, top); }

    static Ahead aheadSpan(int yAhead, int radius)
    {
        return radius < 0 ? Ahead{} : Ahead{yAhead - radius, yAhead + radius};
    }

    Ahead lookAheadTunnel(int quietTo, int stretch)
    {
        int ya = aheadY(quietTo, stretch, surface - 3);
        if (ya <= quietTo + 1)
            return {};
        float a = n.tunnelA.sample(fx, 0.82f * static_cast<float>(ya), fz);
        return aheadSpan(ya, quietRadius(std::fabs(a) - tunnelLimit(quietTo + 1), epsA, kBlocksPerTunnelChange));
    }

    Ahead lookAheadCavern(int quietTo, int stretch)
    {
        int ya = aheadY(quietTo, stretch, surface - 3);
        if (ya <= quietTo + 1)
            return {};
        float lhs = n.cavern.sample(fx, 1.05f * static_cast<float>(ya), fz) + cavernLift(quietTo + 1);
        return aheadSpan(ya, quietRadius(cavernThreshold() - lhs, epsC, kBlocksPerCavernChange));
    }

    Ahead lookAheadDeep(int quietTo, int stretch)
    {
        int ya = aheadY(quietTo, stretch, std::min(surface - 3, deepTop() - 1));
        if (ya <= quietTo + 1)
            return {};
        float v = n.deep.sample(fx, 0.8f * static_cast<float>(ya), fz);
        return aheadSpan(ya, quietRadius(deepThreshold() - v, epsD, kBlocksPerDeepChange));
    }

    // The tunnel radius at y, raised to Ohio's band where that rule applies;
    // it only shrinks upward.
    float tunnelLimit(int y)
    {
        float r = (ohio ? 0.14f : 0.115f) + 0.025f * depthFactor(surface - y);
        return ohio && ohioJitter() ? std::max(r, 0.18f) : r;
    }
    // What depth adds to the cavern field at y; it only shrinks upward.
    float cavernLift(int y) const { return cavernLiftAt(surface, y, ohio); }
    float cavernThreshold() const { return cavernThresholdFor(ohio); }
    float deepThreshold() const { return deepThresholdFor(ohio); }
    int deepTop() const { return deepTopFor(ohio); }

    // clamp(depth / 90, 0, 1), divided exactly as caveCarved divides; the
    // scan only asks below the surface, so depth lies in 3..255.
    static float depthFactor(int depth)
    {
        static constexpr std::array<float, 256> kTable = [] {
            std::array<float, 256> t{};
            for (int i = 0; i < 256; ++i)
                t[static_cast<size_t>(i)] = std::min(static_cast<float>(i) / 90.0f, 1.0f);
            return t;
        }();
        return kTable[static_cast<size_t>(std::clamp(depth, 0, 255))];
    }

    bool ohioJitter()
    {
        if (jitterState < 0)
            jitterState = n.jitter.sample(0.45f * fx, 0.45f * fz) > 0.82f ? 1 : 0;
        return jitterState == 1;
    }

    const WorldGen& gen;
    const Noises& n;
    const Clear* shared;
    int x, z, surface;
    bool ohio;
    float fx, fz;
    float epsA = 0.0f, epsC = 0.0f, epsD = 0.0f;
    int tunnelQuietTo = -1;
    int tunnelBQuietTo = -1;
    int cavernQuietTo = -1;
    int deepQuietTo = -1;
    int jitterState = -1;
    Ahead tunnelAhead;
    Ahead cavernAhead;
    Ahead deepAhead;
};

// The cells of a 4 x 4 block of columns that no cave test can carve, found
// from samples down the block's centre line: a sample far enough from its
// threshold clears every column within reach, so the columns sample their
// own noises mostly near caves. Each test takes the most permissive
// threshold of the block's columns, which only tightens upward.
class CaveBlockScan {
public:
    static constexpr int kSide = 2;

    // x0, z0: the block's first column; surfaces and Ohio flags row by row.
    static void build(CaveColumnScan::Clear& out, const CaveColumnScan::Noises& n, int x0, int z0,
                      const int (&surfaces)[kSide * kSide], const bool (&ohio)[kSide * kSide])
    {
        std::fill(std::begin(out.tunnel), std::end(out.tunnel), int16_t{-1});
        std::fill(std::begin(out.tunnelB), std::end(out.tunnelB), int16_t{-1});
        std::fill(std::begin(out.cavern), std::end(out.cavern), int16_t{-1});
        std::fill(std::begin(out.deep), std::end(out.deep), int16_t{-1});
        int top = 0;
        bool anyOhio = false;
        for (int i = 0; i < kSide * kSide; ++i) {
            top = std::max(top, surfaces[i]);
            anyOhio = anyOhio || ohio[i];
        }
        // The columns scan their own noises below surface - 2 only.
        const int yTop = std::min(top - 3, 255);
        if (yTop < 3)
            return;

        constexpr float kHalf = 0.5f * static_cast<float>(kSide - 1);
        const float cx = static_cast<float>(x0) + kHalf;
        const float cz = static_cast<float>(z0) + kHalf;
        float m = static_cast<float>(std::max({std::abs(x0) + kSide, std::abs(z0) + kSide, 300}));
        using S = CaveColumnScan;
        // How far each noise can move from the centre line to the farthest column.
        constexpr float kReach = kHalf * 1.41421357f + 1e-3f;
        const float tunnelReach = kNoiseSlope3 * 0.013f * kReach;
        const float cavernReach = kNoiseSlope3 * S::kFractalGain * 0.018f * kReach;
        const float deepReach = kNoiseSlope3 * S::kFractalGain * 0.0075f * kReach;

        // Where the first field is near zero, the second may still rule the
        // tunnel out for every column but Ohio's.
        const float epsT = S::epsTunnel(m);
        for (int y = 3; y <= yTop;) {
            const float fy = 0.82f * static_cast<float>(y);
            int r = S::quietRadius(std::fabs(n.tunnelA.sample(cx, fy, cz)) - S::widestTunnel(top, y, anyOhio) - tunnelReach,
                                   epsT, S::kBlocksPerTunnelChange);
            if (r >= 0) {
                y = mark(out.tunnel, y, r, yTop);
                continue;
            }
            r = S::quietRadius(std::fabs(n.tunnelB.sample(cx, fy, cz)) - S::widestTunnel(top, y, false) - tunnelReach,
                               epsT, S::kBlocksPerTunnelChange);
            y = r >= 0 ? mark(out.tunnelB, y, r, yTop) : y + kStepNear;
        }
        scan(out.cavern, 3, yTop, S::epsCavern(m), cavernReach, S::kBlocksPerCavernChange, [&](int y) {
            float v = n.cavern.sample(cx, 1.05f * static_cast<float>(y), cz);
            return S::cavernThresholdFor(anyOhio) - (v + S::cavernLiftAt(top, y, anyOhio));
        });
        scan(out.deep, 3, std::min(yTop, S::deepTopFor(anyOhio) - 1), S::epsDeep(m), deepReach,
             S::kBlocksPerDeepChange, [&](int y) {
                 float v = n.deep.sample(cx, 0.8f * static_cast<float>(y), cz);
                 return S::deepThresholdFor(anyOhio) - v;
             });
    }

private:
    // Samples from the bottom up; a clear sample marks the cells above it
    // that it reaches. Near a threshold the scan steps on, leaving those
    // cells to the columns.
    static constexpr int kStepNear = 3;

    template <typename Margin>
    static void scan(int16_t (&clear)[256], int from, int to, float eps, float reach, float blocksPerChange,
                     Margin margin)
    {
        for (int y = from; y <= to;) {
            int r = CaveColumnScan::quietRadius(margin(y) - reach, eps, blocksPerChange);
            y = r >= 0 ? mark(clear, y, r, to) : y + kStepNear;
        }
    }

    // Marks cells y..y+r (at most to) clear; returns the next cell to sample.
    static int mark(int16_t (&clear)[256], int y, int r, int to)
    {
        int end = std::min(y + r, to);
        for (int k = y; k <= end; ++k)
            clear[k] = static_cast<int16_t>(end);
        return end + 1;
    }
};

// Whether a carved cell below the water table floods, asked bottom up along
// one column; every answer equals the direct test
//   0.35 * deepCave(0.43x, 0.31y, 0.43z) + wetness > -0.08.
// After a sample the answer stays the same for as many blocks as the noise
// needs to close the gap to the threshold at its steepest.
class CaveWaterScan {
public:
    CaveWaterScan(const NoiseLayer& deep, int x, int z, float wetness)
        : deep(deep), fx(static_cast<float>(x)), fz(static_cast<float>(z)), wetness(wetness),
          threshold((-0.08f - wetness) / 0.35f)
    {
        float m = static_cast<float>(std::max({std::abs(x), std::abs(z), 300}));
        eps = 2.0f * kNoiseStep3 + 0.005f + 5e-5f * 2.0f * kWaterStepXZ * m;
    }

    // y must not decrease from one call to the next.
    bool flooded(int y)
    {
        if (y <= knownTo)
            return known;
        float n = deep.sample(0.43f * fx, 0.31f * static_cast<float>(y), 0.43f * fz);
        known = 0.35f * n + wetness > -0.08f;
        // The margin in noise units, less the noise's own steps and a little
        // for the rounding of the comparison above.
        float margin = std::fabs(n - threshold) - eps - 1e-4f;
        if (eps > 0.25f || !(margin > 0.0f)) {
            knownTo = y;
        } else {
            float blocks = margin * kBlocksPerChange;
            knownTo = blocks >= 256.0f ? 512 : y + static_cast<int>(blocks);
        }
        return known;
    }

private:
    // Input units per block of y, and per block of x or z, of the deep-cave
    // layer as the water test samples it; two octaves move 4/3 as fast as one.
    static constexpr float kWaterStepY = 0.0075f * 0.31f;
    static constexpr float kWaterStepXZ = 0.0075f * 0.43f;
    static constexpr float kBlocksPerChange = 1.0f / (kNoiseSlope3 * (4.0f / 3.0f) * kWaterStepY);

    const NoiseLayer& deep;
    float fx, fz;
    float wetness;
    float threshold;
    float eps = 0.0f;
    int knownTo = -1;
    bool known = false;
};

} // namespace

// The overworld's chunk generator: generateOverworld's steps over one chunk.
struct OverworldChunk {
    struct FallingCell {
        uint8_t x, y, z;
    };

    OverworldChunk(const WorldGen& owner, Chunk& target);

    void planHeights();
    void fillColumns();
    void commitCells();
    void decorate();
    void placeRaidAltars();
    void stampStoryTown();
    void stampOhioGates();

private:
    int hAt(int lx, int lz) const { return heights[lz + 1][lx + 1]; }
    void put(int lx, int y, int lz, BlockId id) { raw[(y << 8) | (lz << 4) | lx] = static_cast<uint16_t>(id); }
    ColumnPlan planColumn(int lx, int lz) const;
    BlockId columnSurface(const ColumnPlan& c, int x, int z) const;
    void fillColumn(int lx, int lz, const ColumnPlan& c, const CaveColumnScan::Noises& caveNoises,
                    const CaveColumnScan::Clear& shared);
    void stampOhioGate(glm::ivec3 g);

    const WorldGen& wg;
    Chunk& chunk;
    const int X0;
    const int Z0;
    const bool dodivuv;
    int heights[18][18]; // the chunk's columns and a one-block border
    float amps[256];
    WarpedPos warps[256]; // macro warp of the chunk's columns, taken while their fields are fresh
    std::unique_ptr<gen::DensityLattice> lattice = std::make_unique<gen::DensityLattice>();
    std::unique_ptr<uint16_t[]> raw;
    std::vector<FallingCell> falling;
};

OverworldChunk::OverworldChunk(const WorldGen& owner, Chunk& target)
    : wg(owner), chunk(target), X0(target.pos().x * 16), Z0(target.pos().z * 16), dodivuv(owner.dodivuvActive())
{
}

// Surface heights, overhang amplitudes and one density lattice for every
// overhang column; the final heights go to the height memo.
void OverworldChunk::planHeights()
{
    for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 18; ++i)
            heights[j][i] = wg.surfaceHeight(X0 - 1 + i, Z0 - 1 + j);

    bool anyOverhang = false;
    int lowest = 256, highest = 0;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            warps[lz * 16 + lx] = wg.columnFields(X0 + lx, Z0 + lz, 0).p;
            float amp = wg.terrainAmpAt(X0 + lx, Z0 + lz);
            amps[lz * 16 + lx] = amp;
            if (amp >= 0.5f) {
                anyOverhang = true;
                lowest = std::min(lowest, gen::overhangBottom(hAt(lx, lz)));
                highest = std::max(highest, gen::overhangTop(hAt(lx, lz)));
            }
        }
    }
    if (anyOverhang)
        lattice->build(wg.overhangNoise_, X0, X0 + 15, Z0, Z0 + 15, lowest, highest);

    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            int s = hAt(lx, lz);
            float amp = amps[lz * 16 + lx];
            int height = s;
            if (amp >= 0.5f) {
                gen::DensityLattice::Column column(*lattice, X0 + lx, Z0 + lz);
                height = gen::overhangColumnHeight(column, X0 + lx, Z0 + lz, s, amp);
            }
            wg.storeTerrainHeight(X0 + lx, Z0 + lz, height);
        }
    }
}

// Top block of a run for every biome but Mountains, whose surface depends on y.
BlockId OverworldChunk::columnSurface(const ColumnPlan& c, int x, int z) const
{
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    switch (c.biome) {
    case Biome::Ocean: return c.h < 58 ? BlockId::Gravel : BlockId::Sand;
    case Biome::Beach: return c.temperature < -0.36f ? BlockId::Gravel : BlockId::Sand;
    case Biome::Desert: return BlockId::Sand;
    case Biome::Ohio:
        return (c.h > 114 && wg.jitterNoise_.sample(1.7f * fx, 1.7f * fz) > 0.1f) ? BlockId::OhioCavestone
                                                                                 : BlockId::OhioGrass;
    case Biome::BlankRoom:
    case Biome::PurpleIce: return BlockId::Snow;
    case Biome::Snowy: return c.steep ? BlockId::Stone : BlockId::Snow;
    case Biome::RudovovTrashHeap: {
        float r = wg.ravineNoise_.sample(0.55f * fx, 0.55f * fz);
        if (r > 0.58f || (r >= 0.46f && wg.jitterNoise_.sample(0.3f * fx, 0.3f * fz) > 0.1f))
            return BlockId::Sludge;
        uint32_t u = wg.cellHash(x, z, 0x51u);
        if (u % 17u == 0)
            return BlockId::Sludge;
        if (u % 13u == 0)
            return BlockId::OilBlock;
        if (u % 9u == 0)
            return BlockId::Manure;
        return BlockId::Grass;
    }
    case Biome::TevakCreek: {
        float k = wg.ravineNoise_.sample(0.72f * fx, 0.72f * fz);
        bool creek = k > 0.76f || (k >= 0.68f && wg.jitterNoise_.sample(0.22f * fx, 0.22f * fz) > 0.18f);
        return creek ? BlockId::Water : BlockId::Grass;
    }
    case Biome::DeepOcean:
    case Biome::KelpForest: return BlockId::DeepOceanFloor;
    case Biome::CoralReef: return BlockId::CoralSand;
    case Biome::River:
    case Biome::Lake: return BlockId::Riverbed;
    case Biome::SulfurSea:
    case Biome::Dodivuv: return BlockId::SulfurSand;
    case Biome::Taiwan: return BlockId::TaiwanGrass;
    case Biome::RedCap: return ((wg.cellHash(x, z, 0u) / 7u) & 1u) ? BlockId::RedcapHatBlock : BlockId::RedcapGrass;
    case Biome::HairdryerFields: {
        uint32_t u = wg.cellHash(x, z, 0xA17D2E2u);
        if (u % 11u == 0)
            return BlockId::Gravel;
        if (u % 5u == 0)
            return BlockId::Cobblestone;
        return BlockId::StoneBricks;
    }
    case Biome::AshfallMoor: return BlockId::Gravel;
    case Biome::Savanna:
        if (c.steep)
            return BlockId::Stone;
        if (wg.jitterNoise_.sample(1.6f * fx, 1.6f * fz) > 0.38f)
            return wg.jitterNoise_.sample(7.0f * fx + 90.0f, 7.0f * fz) > 0.12f ? BlockId::Dirt : BlockId::Grass;
        return BlockId::Grass;
    case Biome::Swamp: return c.puddle ? BlockId::Water : BlockId::Grass;
    case Biome::Volcanic: {
        uint32_t u = wg.cellHash(x, z, 0xA5B0u);
        if (c.nearRim)
            return u % 3u == 0 ? BlockId::Ashrock : BlockId::Magma;
        if (c.channel)
            return c.hot ? BlockId::Magma : BlockId::Obsidian;
        if ((u & 15u) == 0)
            return BlockId::Ashrock;
        if (u % 5u <= 1u)
            return BlockId::Gravel;
        if (u % 5u == 2u)
            return BlockId::Cobblestone;
        return BlockId::Stone;
    }
    default: return c.steep ? BlockId::Stone : BlockId::Grass;
    }
}

namespace {

// Block d cells below the top of a solid run (0 < d <= 4).
BlockId subsurfaceBlock(const ColumnPlan& c, int d)
{
    BlockId s;
    switch (c.biome) {
    case Biome::Volcanic: s = c.rimZone ? BlockId::Magma : (d == 1 ? BlockId::Gravel : BlockId::Stone); break;
    case Biome::HairdryerFields: s = d <= 2 ? BlockId::StoneBricks : BlockId::Stone; break;
    case Biome::Snowy:
    case Biome::PurpleIce: s = d == 1 ? BlockId::Snow : BlockId::Dirt; break;
    case Biome::TevakCreek: s = d <= 2 ? BlockId::Dirt : BlockId::Stone; break;
    case Biome::RudovovTrashHeap: s = BlockId::Dirt; break;
    case Biome::BlankRoom: s = BlockId::Snow; break;
    case Biome::Ohio: s = (d == 1 || c.h < 103) ? BlockId::CursedDirt : BlockId::OhioCavestone; break;
    case Biome::Mountains: s = BlockId::Stone; break;
    case Biome::CoralReef: s = BlockId::CoralSand; break;
    case Biome::SulfurSea: s = BlockId::SulfurSand; break;
    case Biome::River:
    case Biome::Lake: s = BlockId::Riverbed; break;
    case Biome::DeepOcean:
    case Biome::KelpForest: s = BlockId::DeepOceanFloor; break;
    case Biome::Beach:
    case Biome::Desert: s = BlockId::Sand; break;
    default: s = BlockId::Dirt; break; // swamp puddles included
    }
    if (c.steep
        && isOneOf(c.biome, {Biome::Plains, Biome::Forest, Biome::Snowy, Biome::Jungle, Biome::Taiga,
                             Biome::BirchForest, Biome::Savanna, Biome::Meadow}))
        s = BlockId::Stone;
    return s;
}

} // namespace

// What the column needs to know before filling: biome, river, slope, snow
// line, volcano and ravine.
ColumnPlan OverworldChunk::planColumn(int lx, int lz) const
{
    const int x = X0 + lx;
    const int z = Z0 + lz;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    ColumnPlan c;
    c.h = hAt(lx, lz);
    c.amp = amps[lz * 16 + lx];
    c.biome = wg.biomeAt(x, z);
    if (wg.rivers_ && !(dodivuv && Dodivuv::core(x, z)))
        c.river = wg.riverGraphSample(x, z);
    const int h = c.h;
    c.slope = std::max({std::abs(h - hAt(lx - 1, lz)), std::abs(h - hAt(lx + 1, lz)), std::abs(h - hAt(lx, lz - 1)),
                        std::abs(h - hAt(lx, lz + 1))});
    c.steep = h > 65 && c.slope > 2;
    c.temperature = wg.rawClimateAt(x, z).temperature;
    c.snow = roundHalfAway(32.0f * c.temperature + 5.0f * wg.jitterNoise_.sample(0.9f * fx, 0.9f * fz));
    if (c.biome == Biome::Swamp && c.slope < 2 && h <= 66)
        c.puddle = wg.jitterNoise_.sample(2.6f * fx + 311.0f, 2.6f * fz - 97.0f) > 0.18f;
    if (c.slope >= 5)
        c.scree = wg.jitterNoise_.sample(2.3f * fx, 2.3f * fz) > 0.15f;
    WorldGen::Volcano v;
    if (c.biome == Biome::Volcanic && wg.volcanoAt(x, z, v, 0.0f)) {
        c.lavaY = v.lavaY;
        c.craterLava = c.river.feature == 0 && v.distance < v.craterR && h < v.lavaY;
        c.rimZone = v.distance < v.craterR + 3.0f;
        c.throat = v.distance < 3.5f;
        c.nearRim = v.distance < v.craterR + 5.0f;
        if (v.distance > v.craterR + 2.0f) {
            uint32_t k = wg.cellHash(v.cx, v.cz, 0x5717EAu);
            float a = std::atan2(static_cast<float>(z - v.cz), static_cast<float>(x - v.cx));
            float q = std::fabs(std::sin(0.35f * wg.jitterNoise_.sample(0.7f * fx, 0.7f * fz) + 2.0f * a
                                         + 0.00614f * static_cast<float>(k & 1023u)));
            float wid = clampf(5.0f / v.distance, 0.02f, 0.2f);
            float reach = 1.0f - v.distance / ((0.62f + 0.3f * static_cast<float>((k >> 10) & 255u) / 255.0f) * v.coneR);
            c.channel = q < wid && reach > 0.0f;
            c.hot = q < 0.4f * wid && reach > 0.0f;
        }
    }
    // A ravine through a crater rim would drain the lava lake: rims stay whole, as they do for caves.
    if (h >= 64 && !c.rimZone)
        c.ravine = wg.ravineSlot(x, z, c.ravineFloor);
    c.waterLevel = c.river.feature != 0 ? std::max(c.river.waterY, c.river.fallTopY) : WorldGen::kSeaLevel;
    c.fill = c.biome == Biome::SulfurSea ? BlockId::SulfuricWater : BlockId::Water;
    c.top = c.amp >= 0.5f ? gen::overhangTop(h) : h;
    return c;
}

// One column from bedrock up: solid runs with their surface, subsurface and
// stone bands, caves with their water table, ravines, crater lava and water.
void OverworldChunk::fillColumn(int lx, int lz, const ColumnPlan& c, const CaveColumnScan::Noises& caveNoises,
                                const CaveColumnScan::Clear& shared)
{
    const int x = X0 + lx;
    const int z = Z0 + lz;
    const int h = c.h;

    // Solid flags and the depth of each solid cell below the top of its run.
    bool solid[256] = {};
    uint8_t depth[256] = {};
    if (c.amp < 0.5f) {
        for (int y = 1; y <= c.top; ++y)
            solid[y] = y <= h;
    } else {
        gen::DensityLattice::Column column(*lattice, x, z);
        for (int y = 1; y <= c.top; ++y) {
            int dy = y - h;
            solid[y] = dy < -21 || (dy <= 25 && gen::overhangValue(column, x, y, z, h, c.amp) > 0.0f);
        }
    }
    int run = 0;
    for (int y = c.top; y >= 1; --y) {
        if (solid[y]) {
            depth[y] = static_cast<uint8_t>(std::min(run, 255));
            ++run;
        } else {
            run = 0;
        }
    }

    // Column values only some cells need, computed on first use.
    bool haveStrata = false;
    int strata = 0;
    bool haveTable = false;
    int waterTable = 0;
    bool haveWetness = false;
    float caveWetness = 0.0f;
    std::optional<CaveWaterScan> water;
    bool haveSurface = false;
    BlockId surfaceBase = BlockId::Grass;
    const WarpedPos wp = warps[lz * 16 + lx];
    auto warp = [&]() -> WarpedPos { return wp; };

    CaveColumnScan caves(wg, caveNoises, x, z, h, c.biome == Biome::Ohio, &shared);

    auto surfaceBlock = [&](int y) -> BlockId {
        BlockId s;
        if (c.biome == Biome::Mountains) {
            if (c.slope < 6 && y > c.snow + 122)
                s = BlockId::Snow;
            else if (c.scree)
                s = BlockId::Gravel;
            else if (y < c.snow + 114 && c.slope < 3)
                s = BlockId::Grass;
            else
                s = BlockId::Stone;
        } else {
            if (!haveSurface) {
                surfaceBase = columnSurface(c, x, z);
                haveSurface = true;
            }
            s = surfaceBase;
        }
        if (y > c.snow + 126 && s != BlockId::Water && !c.scree
            && !isOneOf(c.biome, {Biome::Ohio, Biome::Taiwan, Biome::RedCap, Biome::Volcanic}))
            s = BlockId::Snow;
        if (y <= 61 && (s == BlockId::Snow || s == BlockId::Grass))
            s = BlockId::Dirt;
        return s;
    };

    const int yMax = std::min(255, std::max({WorldGen::kSeaLevel, c.top, c.waterLevel, c.craterLava ? c.lavaY : 0}));
    put(lx, 0, lz, BlockId::Bedrock);
    for (int y = 1; y <= yMax; ++y) {
        BlockId id;
        if (y <= c.top && solid[y]) {
            int d = depth[y];
            if (d > 4) {
                if (!haveStrata) {
                    WarpedPos p = warp();
                    strata = roundHalfAway(13.0f * wg.erosionNoise_.sample(0.31f * p.x, 0.31f * p.z));
                    haveStrata = true;
                }
                bool band = y < 17 || (((y + strata) / 11) % 5 == 0 && y < h - 8);
                id = band ? BlockId::Schist : BlockId::Stone;
                if (c.throat && y > 16)
                    id = BlockId::Magma;
                if (c.biome == Biome::Ohio && d > 5)
                    id = BlockId::OhioCavestone;
            } else if (d > 0) {
                id = subsurfaceBlock(c, d);
            } else {
                id = surfaceBlock(y);
            }

            if ((c.river.feature == 0 || y < h - 4) && !c.rimZone && caves.carved(y)) {
                id = BlockId::Air;
                if (!c.ravine) {
                    if (!haveTable) {
                        WarpedPos p = warp();
                        int w = roundHalfAway(
                            15.0f * wg.humidityDetailNoise_.sample(2.1f * p.x + 410.0f, 2.1f * p.z - 730.0f));
                        waterTable = w < -11 ? 7 : (w < 18 ? w + 18 : 36);
                        haveTable = true;
                    }
                    if (y <= waterTable) {
                        if (!haveWetness) {
                            WarpedPos p = warp();
                            caveWetness = 0.6f * wg.humidityNoise_.sample(p.x, p.z)
                                        + 0.4f * wg.humidityDetailNoise_.sample(p.x, p.z);
                            haveWetness = true;
                            water.emplace(wg.deepCaveNoise_, x, z, caveWetness);
                        }
                        if (water->flooded(y))
                            id = BlockId::Water;
                    }
                }
            }
            if (c.ravine && y >= c.ravineFloor)
                id = y < 17 ? BlockId::Lava : BlockId::Air;
        } else if (c.craterLava && y <= c.lavaY) {
            id = BlockId::Lava;
        } else if (y < 63 || (c.river.feature != 0 && y <= c.waterLevel)) {
            id = c.fill;
        } else {
            continue;
        }
        put(lx, y, lz, id);
        if (id == BlockId::Water && c.river.waterfall && y > c.river.waterY)
            falling.push_back({static_cast<uint8_t>(lx), static_cast<uint8_t>(y), static_cast<uint8_t>(lz)});
    }
}

void OverworldChunk::fillColumns()
{
    const CaveColumnScan::Noises caveNoises{wg.tunnelNoiseA_, wg.tunnelNoiseB_, wg.cavernNoise_, wg.deepCaveNoise_,
                                            wg.jitterNoise_};
    raw = std::make_unique<uint16_t[]>(256 * 256);
    auto plans = std::make_unique<ColumnPlan[]>(256);
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx)
            plans[lz * 16 + lx] = planColumn(lx, lz);

    constexpr int kSide = CaveBlockScan::kSide;
    auto clear = std::make_unique<CaveColumnScan::Clear>();
    for (int bz = 0; bz < 16; bz += kSide) {
        for (int bx = 0; bx < 16; bx += kSide) {
            int surfaces[kSide * kSide];
            bool ohio[kSide * kSide];
            for (int j = 0; j < kSide; ++j) {
                for (int i = 0; i < kSide; ++i) {
                    const ColumnPlan& c = plans[(bz + j) * 16 + bx + i];
                    surfaces[j * kSide + i] = c.h;
                    ohio[j * kSide + i] = c.biome == Biome::Ohio;
                }
            }
            CaveBlockScan::build(*clear, caveNoises, X0 + bx, Z0 + bz, surfaces, ohio);
            for (int j = 0; j < kSide; ++j)
                for (int i = 0; i < kSide; ++i)
                    fillColumn(bx + i, bz + j, plans[(bz + j) * 16 + bx + i], caveNoises, *clear);
        }
    }
}

// The filled cells into the chunk's sections; falling water gets its state.
void OverworldChunk::commitCells()
{
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        ChunkSection& sec = chunk.section(s);
        sec.states.reset();
        sec.setBlocksFromRaw(raw.get() + s * ChunkSection::VOL);
    }
    chunk.bumpGeometryRevision();
    for (const FallingCell& f : falling)
        chunk.setBlockState(f.x, f.y, f.z, 255);
    raw.reset();
}

// Decoration (structures included), then the tutorial campus.
void OverworldChunk::decorate()
{
    Decorator::decorate(wg, chunk);
    if (wg.tutorialSeed_)
        TutorialWorld::stamp(wg, chunk);
}

// Raid altars on the sea floor.
void OverworldChunk::placeRaidAltars()
{
    for (int cz = floorDiv(Z0 - 8, kAltarCell); cz <= floorDiv(Z0 + 24, kAltarCell); ++cz) {
        for (int cx = floorDiv(X0 - 8, kAltarCell); cx <= floorDiv(X0 + 24, kAltarCell); ++cx) {
            glm::ivec3 a;
            if (!wg.raidAltarAtCell(cx, cz, a))
                continue;
            for (int dz = -6; dz <= 6; ++dz) {
                for (int dx = -6; dx <= 6; ++dx) {
                    int d2 = dx * dx + dz * dz;
                    int lx = a.x + dx - X0, lz = a.z + dz - Z0;
                    if (d2 > 36 || !inChunk(lx, lz))
                        continue;
                    int sh = wg.surfaceHeight(a.x + dx, a.z + dz);
                    chunk.setBlock(lx, sh, lz, d2 < 25 ? BlockId::DeepOceanFloor : BlockId::CoralSand);
                    if (d2 < 10)
                        chunk.setBlock(lx, sh + 1, lz, BlockId::DeepOceanFloor);
                }
            }
            auto place = [&](int wx, int wz, BlockId id) {
                if (inChunk(wx - X0, wz - Z0))
                    chunk.setBlock(wx - X0, a.y, wz - Z0, id);
            };
            place(a.x, a.z, BlockId::HomeroomAltar);
            place(a.x + 2, a.z, BlockId::Lumenite);
            place(a.x - 2, a.z, BlockId::Lumenite);
            place(a.x, a.z + 2, BlockId::Lumenite);
            place(a.x, a.z - 2, BlockId::Lumenite);
        }
    }
}

void OverworldGenerator::seedFlowingLava(Chunk& chunk)
{
    const int X0 = chunk.pos().x * 16;
    const int Z0 = chunk.pos().z * 16;
    bool lavaIn[6] = {};
    bool anyLava = false;
    for (int s = 0; s <= 92 / 16; ++s) {
        const std::vector<BlockId>& pal = chunk.section(s).palette;
        lavaIn[s] = std::find(pal.begin(), pal.end(), BlockId::Lava) != pal.end();
        anyLava = anyLava || lavaIn[s];
    }
    int seeds = 0;
    for (int lz = 0; lz < 16 && anyLava && seeds < kFluidSeedCap; ++lz) {
        for (int lx = 0; lx < 16 && seeds < kFluidSeedCap; ++lx) {
            for (int y = 8; y <= 92 && seeds < kFluidSeedCap; ++y) {
                if (!lavaIn[y >> 4] || chunk.getBlock(lx, y, lz) != BlockId::Lava)
                    continue;
                auto air = [&](int ax, int ay, int az) {
                    return inChunk(ax, az) && chunk.getBlock(ax, ay, az) == BlockId::Air;
                };
                if (air(lx, y - 1, lz) || air(lx - 1, y, lz) || air(lx + 1, y, lz) || air(lx, y, lz - 1)
                    || air(lx, y, lz + 1)) {
                    chunk.addFluidSeed(glm::ivec3(X0 + lx, y, Z0 + lz));
                    ++seeds;
                }
            }
        }
    }
}

// The story valley's town.
void OverworldChunk::stampStoryTown()
{
    if (dodivuv)
        Dodivuv::stamp(chunk);
}

// One Ohio gate: a pad with the portal and a causeway climbing away from it.
void OverworldChunk::stampOhioGate(glm::ivec3 g)
{
    const int py = g.y;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            int dx = X0 + lx - g.x;
            int dz = Z0 + lz - g.z;
            int adz = std::abs(dz);
            bool pad = 100 * dx * dx + 81 * dz * dz <= 8100;
            bool causeway = dx >= 0 && dx < 57 && adz <= 2;
            if (!pad && !causeway)
                continue;
            // The causeway rises one block per two from dx = 8.
            int deck = pad ? py : py + (std::max(dx, 8) - 8) / 2;
            for (int y = deck - 2; y <= deck; ++y)
                chunk.setBlock(lx, y, lz, BlockId::OhioCavestone);
            for (int y = deck + 1; y <= deck + (pad ? 7 : 4); ++y)
                chunk.setBlock(lx, y, lz, BlockId::Air);
            if (causeway && (dx & 1) && dx >= 9 && dx <= 55) {
                chunk.setBlock(lx, deck + 1, lz, BlockId::StoneStairs);
                chunk.setBlockState(lx, deck + 1, lz, 3);
            }
            if (causeway && adz == 2 && dx % 8 == 0 && dx >= 16 && dx <= 56)
                chunk.setBlock(lx, deck + 1, lz, BlockId::ZodazedGlowcap);
            if (pad && dx == -6 && adz == 5)
                chunk.setBlock(lx, py + 1, lz, BlockId::ZodazedGlowcap);
            if (pad && dx == -3) {
                if (adz == 2) {
                    for (int y = py; y <= py + 5; ++y)
                        chunk.setBlock(lx, y, lz, BlockId::BlockOfLapisLazuli);
                } else if (adz <= 1) {
                    chunk.setBlock(lx, py, lz, BlockId::BlockOfLapisLazuli);
                    for (int y = py + 1; y <= py + 4; ++y)
                        chunk.setBlock(lx, y, lz, BlockId::ZodazedPortal);
                    chunk.setBlock(lx, py + 5, lz, BlockId::BlockOfLapisLazuli);
                }
            }
        }
    }
}

void OverworldChunk::stampOhioGates()
{
    for (int cz = floorDiv(Z0 - 12, kGateCell); cz <= floorDiv(Z0 + 28, kGateCell); ++cz) {
        for (int cx = floorDiv(X0 - 58, kGateCell); cx <= floorDiv(X0 + 28, kGateCell); ++cx) {
            glm::ivec3 g;
            if (wg.ohioPortalCenter(cx, cz, g))
                stampOhioGate(g);
        }
    }
}

void OverworldGenerator::generate(Chunk& chunk) const
{
    OverworldChunk overworld(wg_, chunk);
    overworld.planHeights();
    overworld.fillColumns();
    overworld.commitCells();
    overworld.decorate();
    overworld.placeRaidAltars();
    seedFlowingLava(chunk);
    overworld.stampStoryTown();
    overworld.stampOhioGates();
}

bool OverworldGenerator::caveCarved(int x, int y, int z, int surface, bool ohio) const
{
    if (y <= 2)
        return false;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fz = static_cast<float>(z);
    float d = clampf(static_cast<float>(surface - y) / 90.0f, 0.0f, 1.0f);
    float r = (ohio ? 0.14f : 0.115f) + 0.025f * d;
    float r2 = r * r;
    bool nearSurface = y >= surface - 2;
    // Cave mouths open on higher ground only.
    if (nearSurface && (surface < 68 || y > surface + 6))
        return false;

    float a = wg_.tunnelNoiseA_.sample(fx, 0.82f * fy, fz);
    float tunnel = r2;
    if (a * a < r2) {
        float b = wg_.tunnelNoiseB_.sample(fx, 0.82f * fy, fz);
        tunnel = a * a + b * b;
    }
    if (nearSurface)
        return tunnel < 0.7f * r2 && wg_.themeNoise_.sample(2.0f * fx, 2.0f * fz) > 0.36f;

    if (tunnel < r2)
        return true;
    if (ohio && y >= 9 && y < surface - 6 && std::fabs(a) < 0.18f
        && wg_.jitterNoise_.sample(0.45f * fx, 0.45f * fz) > 0.82f)
        return true;
    if (wg_.cavernNoise_.sample(fx, 1.05f * fy, fz) + d * (ohio ? 0.15f : 0.12f) > (ohio ? 0.56f : 0.61f))
        return true;
    return y < (ohio ? 56 : 42) && wg_.deepCaveNoise_.sample(fx, 0.8f * fy, fz) > (ohio ? 0.62f : 0.7f);
}

bool OverworldGenerator::seashellAt(int x, int z) const
{
    if (wg_.cellHash(x, z, 0x5EA5E11u) % 1000u >= 90u)
        return false;
    int t = wg_.terrainHeightAt(x, z);
    if (t < 62 || t > 65 || wg_.biomeAt(x, z) != Biome::Beach)
        return false;
    // The open sea within four blocks: not a river or lake.
    for (int dz = -4; dz <= 4; ++dz) {
        for (int dx = -4; dx <= 4; ++dx) {
            if (std::max(std::abs(dx), std::abs(dz)) != 4)
                continue;
            if (wg_.surfaceHeight(x + dx, z + dz) > 61)
                continue;
            Biome b = wg_.biomeAt(x + dx, z + dz);
            if (WorldGen::biomeStats(b).aquatic && b != Biome::River && b != Biome::Lake)
                return true;
        }
    }
    return false;
}

bool OverworldGenerator::raidAltarAtCell(int cellX, int cellZ, glm::ivec3& out) const
{
    if (wg_.mode_ != GenMode::Overworld)
        return false;
    uint32_t h = wg_.cellHash(cellX, cellZ, 0xC10909u);
    if (h % 100u > 27u)
        return false;
    int x = kAltarCell * cellX + 36 + static_cast<int>(h % 120u);
    int z = kAltarCell * cellZ + 36 + static_cast<int>((h >> 8) % 120u);
    Biome b = wg_.biomeAt(x, z);
    if (b != Biome::Ocean && b != Biome::DeepOcean && b != Biome::KelpForest && b != Biome::CoralReef)
        return false;
    int sh = wg_.surfaceHeight(x, z);
    if (sh > 58)
        return false;
    out = glm::ivec3(x, sh + 2, z);
    return true;
}

bool OverworldGenerator::safeSpawnColumn(int x, int z, int radius) const
{
    if (wg_.mode_ != GenMode::Overworld)
        return true;
    radius = std::max(radius, 0);
    for (int dz = -radius; dz <= radius; ++dz)
        for (int dx = -radius; dx <= radius; ++dx)
            if (wg_.ravineColumn(x + dx, z + dz))
                return false;
    // A cave mouth at the surface would drop a new player down its shaft.
    for (int dz = -radius; dz <= radius; ++dz)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int cx = x + dx, cz = z + dz;
            const int h = wg_.terrainHeightAt(cx, cz);
            const bool ohio = wg_.biomeAt(cx, cz) == Biome::Ohio;
            for (int y = h - 2; y <= h; ++y)
                if (caveCarved(cx, y, cz, h, ohio))
                    return false;
        }
    return true;
}

} // namespace tevak2
