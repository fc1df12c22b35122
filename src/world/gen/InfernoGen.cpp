#include "world/gen/InfernoGen.h"

#include "world/gen/WorldGen.h"

#include "world/Chunk.h"
#include "world/structures/Structures.h"
#include "world/gen/Decorator.h"
#include "world/gen/DensityLattice.h"
#include "world/gen/GenMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tevak2 {

using gen::clampi;
using gen::floorDiv;
using gen::roundHalfAway;

namespace {

constexpr int kInfernoRoof = 240;
constexpr int kRoofCrust = 231;
constexpr int kPillarCell = 192;
constexpr int kLavafallCell = 176;
constexpr int kFeatureCell = 12;

constexpr uint32_t kPillarSalt = 0x00B45A17u;
constexpr uint32_t kLavafallSalt = 0x1A4AF411u;
constexpr uint32_t kFeatureSalt = 0x0E8B3A61u;
constexpr uint32_t kHairdryerFloorSalt = 0x0A17D2E2u;

// Writes a feature block only inside the chunk, below the roof crust's top
// and into air, so neighbouring features meet without overwriting rock,
// lava or each other.
struct FeatureWriter {
    Chunk& chunk;
    int x0;
    int z0;

    void put(int x, int y, int z, BlockId id) const
    {
        int lx = x - x0;
        int lz = z - z0;
        if (lx < 0 || lx > 15 || lz < 0 || lz > 15 || y < 0 || y > 239)
            return;
        if (chunk.getBlock(lx, y, lz) != BlockId::Air)
            return;
        chunk.setBlock(lx, y, lz, id);
    }
};

BlockId hairdryerSurface(uint32_t u)
{
    if (u % 11u == 0)
        return BlockId::Gravel;
    if (u % 5u == 0)
        return BlockId::Cobblestone;
    return BlockId::StoneBricks;
}

} // namespace

bool InfernoGenerator::hairdryerRegionAt(int x, int z) const
{
    if (wg_.mode_ != GenMode::Inferno)
        return false;
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);
    return 0.76f * wg_.themeNoise_.sample(0.74f * fx, 0.74f * fz)
             - 0.24f * wg_.humidityNoise_.sample(1.11f * fx, 1.11f * fz)
         > 0.31f;
}

InfernoTerrain InfernoGenerator::terrainAt(int x, int z) const
{
    InfernoTerrain t;
    if (wg_.mode_ != GenMode::Inferno)
        return t;
    float fx = static_cast<float>(x);
    float fz = static_cast<float>(z);

    t.ceilingY = kInfernoRoof;
    t.lavaY = clampi(24 + roundHalfAway(22.0f * wg_.infernoHeightNoise_.sample(fx, fz)), 8, 48);
    float p = wg_.infernoPocketNoise_.sample(0.38f * fx, 0.38f * fz);
    if (hairdryerRegionAt(x, z))
        t.floorY = clampi(45 + roundHalfAway(2.0f * p), 43, 47);
    else
        t.floorY = clampi(10 + roundHalfAway(8.0f * p), 4, 20);
    t.ledgeY = clampi(104 + roundHalfAway(62.0f * wg_.infernoHeightNoise_.sample(1.9f * fx + 700.0f, 1.9f * fz - 900.0f)),
                      48, 172);

    // Centres may lie past the 32-bit range near its ends, hence 64-bit.
    int ci = floorDiv(x, kPillarCell);
    int cj = floorDiv(z, kPillarCell);
    for (int j = cj - 1; j <= cj + 1; ++j) {
        for (int i = ci - 1; i <= ci + 1; ++i) {
            uint32_t h = wg_.cellHash(i, j, kPillarSalt);
            int64_t cx = int64_t(kPillarCell) * i + 32 + (h & 127u);
            int64_t cz = int64_t(kPillarCell) * j + 32 + ((h >> 9) & 127u);
            float r = static_cast<float>((h >> 18) % 25u + 18u);
            float dx = static_cast<float>(x - cx);
            float dz = static_cast<float>(z - cz);
            float d = std::sqrt(dx * dx + dz * dz);
            float w = 1.0f - WorldGen::smoothstep((d - r) / 18.0f);
            t.pillar = std::max(t.pillar, w);
        }
    }
    return t;
}

namespace {

// A lava fall pours through the column: at most one per cell, a block or two wide.
bool lavafallAt(const WorldGen& wg, int x, int z)
{
    int ci = floorDiv(x, kLavafallCell);
    int cj = floorDiv(z, kLavafallCell);
    for (int j = cj - 1; j <= cj + 1; ++j) {
        for (int i = ci - 1; i <= ci + 1; ++i) {
            uint32_t h = wg.cellHash(i, j, kLavafallSalt);
            if (h % 100u >= 22u)
                continue;
            int64_t px = int64_t(kLavafallCell) * i + 24 + ((h >> 7) & 127u);
            int64_t pz = int64_t(kLavafallCell) * j + 24 + ((h >> 17) & 127u);
            int64_t dx = x - px;
            int64_t dz = z - pz;
            int64_t reach = ((h >> 29) & 1u) ? 2 : 1;
            if (dx * dx + dz * dz <= reach)
                return true;
        }
    }
    return false;
}

// What one inferno column is filled from: the chunk's two density lattices
// and the column noises of ledges and soul-sand shores.
struct InfernoFill {
    const WorldGen& wg;
    Chunk& chunk;
    gen::DensityLattice& cavern;
    gen::DensityLattice& pocket;
    const NoiseLayer& jitter;
    const NoiseLayer& humidity;
};

// Bedrock floor and roof, rock shaped by the caverns, pillars and ledges, the
// floor's material by biome, lava below the lava level and in lava falls.
void fillInfernoColumn(const InfernoFill& f, int lx, int lz)
{
    Chunk& chunk = f.chunk;
    const int x = chunk.pos().x * 16 + lx;
    const int z = chunk.pos().z * 16 + lz;
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    const InfernoTerrain t = f.wg.infernoTerrainAt(x, z);
    const Biome biome = f.wg.biomeAt(x, z);
    const bool hairdryer = biome == Biome::HairdryerFields;
    const bool lavafall = lavafallAt(f.wg, x, z);

    const float jit = f.jitter.sample(0.4f * fx, 0.4f * fz);
    const bool ledge = jit > -0.18f;
    const int ledgeHalf = jit > 0.35f ? 2 : 1;
    const bool soulShore = f.humidity.sample(fx, fz) > 0.35f;

    auto floorMaterial = [&](int y) {
        switch (biome) {
        case Biome::EmberGrove: return y == t.floorY ? BlockId::ZodazedSoil : BlockId::Ashrock;
        case Biome::SoulDunes: return BlockId::AshSand;
        case Biome::LumeniteGrotto: return BlockId::ZodazedStone;
        default: return BlockId::Ashrock;
        }
    };
    const BlockId industrialTop = hairdryerSurface(f.wg.cellHash(x, z, kHairdryerFloorSalt));

    chunk.setBlock(lx, 0, lz, BlockId::Bedrock);
    chunk.setBlock(lx, kInfernoRoof, lz, BlockId::Bedrock);
    for (int y = 1; y < kInfernoRoof; ++y) {
        const float a = f.cavern.density(x, y, z);
        const float c = f.pocket.density(x, y, z);
        const float s = std::sin(2.6f * a + 0.047f * static_cast<float>(y));

        bool solid = ledge && std::abs(y - t.ledgeY) <= ledgeHalf;
        if (!solid)
            solid = t.pillar + 0.16f * c > 0.72f + 0.2f * s || y <= t.floorY || y >= kRoofCrust;
        if (!solid) {
            // Caverns are widest at mid-height.
            float shaped = 0.88f * std::copysign(std::pow(std::abs(a), 1.7f), a) + 0.22f * c;
            float bias = 0.28f + 0.47f * (1.0f - std::abs(static_cast<float>(y) / 120.0f - 1.0f));
            solid = shaped - bias > 0.0f;
        }
        // Room for the appliances on the industrial floor.
        if (hairdryer && y > t.floorY && y <= t.floorY + 12)
            solid = false;

        if (!solid) {
            if (y <= t.lavaY || lavafall)
                chunk.setBlock(lx, y, lz, BlockId::Lava);
            continue;
        }

        BlockId id;
        if (hairdryer && y <= t.floorY) {
            if (y == t.floorY)
                id = industrialTop;
            else if (y >= t.floorY - 3)
                id = BlockId::Stone;
            else
                id = BlockId::Ashrock;
        } else {
            id = (y >= t.floorY - 3 && y <= t.floorY) ? floorMaterial(y) : BlockId::Ashrock;
            if (soulShore && y < t.lavaY + 8)
                id = BlockId::AshSand;
            if (c > 0.78f)
                id = BlockId::InfernoQuartzOre;
            else if (c < -0.84f && y > t.lavaY + 12)
                id = BlockId::Lumenite;
        }
        chunk.setBlock(lx, y, lz, id);
    }
}

// Grid features on dry floors: glow trees, glow spires and quartz crosses.
void placeInfernoFeatures(const WorldGen& wg, Chunk& chunk)
{
    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;
    const FeatureWriter out{chunk, x0, z0};
    const int i0 = floorDiv(x0 - 5, kFeatureCell);
    const int i1 = floorDiv(x0 + 21, kFeatureCell);
    const int j0 = floorDiv(z0 - 5, kFeatureCell);
    const int j1 = floorDiv(z0 + 21, kFeatureCell);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const uint32_t h = wg.cellHash(i, j, kFeatureSalt);
            const int fx = kFeatureCell * i + 3 + static_cast<int>(h % 6u);
            const int fz = kFeatureCell * j + 3 + static_cast<int>((h >> 8) % 6u);
            const InfernoTerrain t = wg.infernoTerrainAt(fx, fz);
            if (t.lavaY >= t.floorY)
                continue;
            const Biome biome = wg.biomeAt(fx, fz);
            const int y0 = t.floorY + 1;
            const uint32_t q = h & 3u;

            if (biome == Biome::EmberGrove && q != 0) {
                const int height = 4 + static_cast<int>((h >> 18) & 3u);
                for (int k = 0; k < height; ++k)
                    out.put(fx, y0 + k, fz, BlockId::ZodazedBark);
                for (int dz = -2; dz <= 2; ++dz)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (std::abs(dx) + std::abs(dz) <= 2)
                            out.put(fx + dx, y0 + height - 1, fz + dz, BlockId::Lumenite);
                for (int dz = -3; dz <= 3; ++dz)
                    for (int dx = -3; dx <= 3; ++dx)
                        if (dx * dx + dz * dz <= 10)
                            out.put(fx + dx, y0 + height, fz + dz, BlockId::ZodazedCanopy);
                out.put(fx - 3, y0, fz - 1, BlockId::ZodazedGlowcap);
                out.put(fx + 3, y0, fz + 1, BlockId::ZodazedGlowcap);
            } else if (biome == Biome::LumeniteGrotto && h % 3u != 0) {
                out.put(fx, y0, fz, BlockId::Lumenite);
                out.put(fx, y0 + 1, fz, BlockId::InfernoQuartzOre);
                out.put(fx, y0 + 2, fz, BlockId::InfernoQuartzOre);
                if (q >= 1)
                    out.put(fx, y0 + 3, fz, BlockId::Lumenite);
                if (q >= 2)
                    out.put(fx, y0 + 4, fz, BlockId::InfernoQuartzOre);
                if (q == 3)
                    out.put(fx, y0 + 5, fz, BlockId::InfernoQuartzOre);
                out.put(fx - 1, y0, fz, BlockId::Lumenite);
                out.put(fx + 1, y0, fz, BlockId::Lumenite);
                out.put(fx - 3, y0, fz + 1, BlockId::ZodazedGlowcap);
                out.put(fx + 3, y0, fz + 1, BlockId::ZodazedGlowcap);
            } else if (biome == Biome::SoulDunes && q == 0) {
                for (int k = 0; k < 3; ++k)
                    out.put(fx, y0 + k, fz, BlockId::InfernoQuartzOre);
                out.put(fx - 1, y0 + 2, fz, BlockId::InfernoQuartzOre);
                out.put(fx + 1, y0 + 2, fz, BlockId::InfernoQuartzOre);
            }
        }
    }
}

} // namespace

void InfernoGenerator::generate(Chunk& chunk) const
{
    const int x0 = chunk.pos().x * 16;
    const int z0 = chunk.pos().z * 16;

    gen::DensityLattice cavern;
    gen::DensityLattice pocket;
    cavern.build(wg_.infernoCavernNoise_, x0, x0 + 15, z0, z0 + 15, 1, 239);
    pocket.build(wg_.infernoPocketNoise_, x0, x0 + 15, z0, z0 + 15, 1, 239);
    const InfernoFill fill{wg_, chunk, cavern, pocket, wg_.jitterNoise_, wg_.humidityNoise_};
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx)
            fillInfernoColumn(fill, lx, lz);

    placeInfernoFeatures(wg_, chunk);
    // Structures overwrite the rock; the appliances are then placed around them.
    Structures::stamp(wg_, chunk);
    Decorator::decorateHairdryerFields(wg_, chunk);
}

} // namespace tevak2
