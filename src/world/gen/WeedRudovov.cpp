/*
 * Fills the Weed world's chunks column by column and answers where Rudovov patches and their
 * sludge channels lie. For a Weed column, the height and biome come from the world generator, and
 * a hash of the column then picks at most one object to stand on the turf. A patch query goes from
 * a block column to 512-block cells, from a cell to its memoised centre, and from the centre to a
 * wavy outline around it. The memo belongs to the calling thread, so these const queries need no
 * lock for it.
 */
#include "world/gen/WorldGen.h"

#include "world/Chunk.h"
#include "world/gen/BiomeBlend.h"
#include "world/gen/GenMath.h"
#include "world/gen/ThemedWorlds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tevak2 {

namespace {

// A Weed biome with the turf that tops its columns.
struct WeedLabel {
    Biome biome;
    BlockId turf;
};

// Weedlands fills two of the nine rows, so a hash picks it twice as often as any other biome here.
constexpr WeedLabel kWeedLabels[] = {
    {Biome::Weedlands, BlockId::WeedGrass},
    {Biome::Weedlands, BlockId::WeedGrass},
    {Biome::Limelight, BlockId::LimelightTurf},
    {Biome::Redreel, BlockId::RedreelTurf},
    {Biome::Summit, BlockId::SummitTurf},
    {Biome::Plumage, BlockId::PlumageTurf},
    {Biome::CastlePlus, BlockId::CastlePlusTurf},
    {Biome::SPORTSNET, BlockId::SportsnetTurf},
    {Biome::NewsNet, BlockId::NewsTurf},
};
// Ties the table to the 9 written into weedLabel: a shorter table would be read past its end, and
// the extra rows of a longer one would never be picked.
static_assert(std::size(kWeedLabels) == 9);

// Picks a row from the upper half of the hash: h = 0x00050000 gives 5 % 9 = 5, which is Plumage.
Biome weedLabel(uint32_t h)
{
    return kWeedLabels[(h >> 16) % 9u].biome;
}

constexpr gen::BlendParams kWeedBlend{0xB10ADC45u, 20u, 73u, 8u, weedLabel};

// The first matching row wins, which is harmless for the doubled Weedlands since both rows hold
// the same turf. A biome outside the table gets WeedGrass.
BlockId weedTurf(Biome b)
{
    for (const WeedLabel& l : kWeedLabels)
        if (l.biome == b)
            return l.turf;
    return BlockId::WeedGrass;
}

// The one surface object of a Weed column, or air; the first matching rule wins.
BlockId weedSurfaceFeature(Biome b, int h, uint32_t u)
{
    // Tested before the biome rules, so u = 3600 gives an altar even on a high Summit column,
    // where 3600 % 5 == 0 would give snow.
    if (u % 1800u == 0u)
        return BlockId::WeedFunAltar;
    if (b == Biome::Limelight && u % 41u == 0u)
        return BlockId::Bamboo;
    if (b == Biome::Plumage && u % 29u == 0u)
        return BlockId::Flower;
    if (b == Biome::Summit && h >= 73 && u % 5u == 0u)
        return BlockId::Snow;
    if (b == Biome::CastlePlus && u % 73u == 0u)
        return BlockId::Lumenite;
    if (b == Biome::Redreel && u % 101u == 0u)
        return BlockId::CinnabarOre;
    if (b == Biome::NewsNet && u % 83u == 0u)
        return BlockId::Cactus;
    // Reached in every biome once its own rule has failed; u = 1991 passes all the tests above and
    // ends here.
    if (u % 7001u == 1991u)
        return BlockId::NesEmulator;
    return BlockId::Air;
}

// Integer differences wrap like the rest of the placement arithmetic.
inline int32_t wrapDiff(int32_t a, int32_t b)
{
    // Subtracting as unsigned avoids signed overflow, which is undefined behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr uint32_t kRudovovSalt = 0x00009011u;
constexpr uint32_t kRudovovShapeSalt = 0x0005106Eu;

// Patch centres of Rudovov cells, per thread. An answer depends on the seed,
// the mode (climate window, height rule) and the story-valley switch.
struct RudovovMemoEntry {
    uint64_t key;
    uint32_t seed;
    int32_t x, z;
    uint8_t mode;
    uint8_t flag;
    uint8_t valid;
    uint8_t found;
};
constexpr int kRudovovMemoBits = 8;

// Squared distance from a coordinate to the centre range 110..401 of a cell.
inline float centreRangeDistance(int v, int cell)
{
    // The result is the plain distance, 0 inside the range, and rudovovRegionAt squares it. For
    // cell 0, v = 100 gives 10 and v = 450 gives 49. The product is 64-bit so that far cells don't
    // overflow.
    const float lo = static_cast<float>(int64_t(WorldGen::kRudovovGrid) * cell + 110);
    const float hi = static_cast<float>(int64_t(WorldGen::kRudovovGrid) * cell + 401);
    const float f = static_cast<float>(v);
    return f < lo ? lo - f : (f > hi ? f - hi : 0.0f);
}

} // namespace

BiomeBlend weedBiomeBlendAt(uint32_t seed, int x, int z)
{
    return gen::nineCellBlend(seed, x, z, kWeedBlend);
}

Biome ThemedWorldGenerator::weedBiomeAt(int x, int z) const
{
    return weedBiomeBlendAt(wg_.seed_, x, z).primary;
}

void ThemedWorldGenerator::weed(Chunk& chunk) const
{
    const int X0 = chunk.pos().x * 16;
    const int Z0 = chunk.pos().z * 16;
    for (int lz = 0; lz < 16; ++lz) {
        for (int lx = 0; lx < 16; ++lx) {
            const int x = X0 + lx, z = Z0 + lz;
            const int h = wg_.surfaceHeight(x, z);
            // A negative height leaves the whole column untouched, bedrock included.
            if (h < 0)
                continue;
            const Biome b = wg_.biomeAt(x, z);
            const BlockId turf = weedTurf(b);
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);

            chunk.setBlock(lx, 0, lz, BlockId::Bedrock);
            const int top = std::min(h, 255);
            for (int y = 1; y <= top; ++y) {
                // Holes stay between y = 7 and h - 4, so neither the floor nor the top four layers
                // are opened. With h = 70 they can appear from 7 to 66, under dirt at 67..69 and
                // turf at 70.
                if (y >= 7 && y < h - 3 && wg_.cavernNoise_.sample(fx, 1.1f * static_cast<float>(y), fz) > 0.8f)
                    continue;
                BlockId id = BlockId::Stone;
                if (y == h)
                    id = turf;
                else if (b != Biome::Summit && y >= h - 3)
                    id = BlockId::Dirt;
                chunk.setBlock(lx, y, lz, id);
            }
            if (h + 1 <= 255) {
                const BlockId feature = weedSurfaceFeature(b, h, wg_.cellHash(x, z, 0xA7CADEC0u));
                if (feature != BlockId::Air)
                    chunk.setBlock(lx, h + 1, lz, feature);
            }
        }
    }
}

// The outputs mean something only when this returns true: a cell rejected by height or climate has
// already written them.
bool WorldGen::rudovovPatchCenterUncached(int cellX, int cellZ, int& outX, int& outZ) const
{
    const uint32_t h = cellHash(cellX, cellZ, kRudovovSalt);
    if (h % 3u != 0u)
        return false;
    // Unsigned arithmetic wraps correctly for negative cells. With h = 300, cell 0 gives x = 0 +
    // 110 + 8 = 118 and cell -1 gives -394.
    outX = static_cast<int32_t>(512u * static_cast<uint32_t>(cellX) + 110u + h % 292u);
    outZ = static_cast<int32_t>(512u * static_cast<uint32_t>(cellZ) + 110u + (h >> 11) % 292u);
    const int base = baseSurfaceHeight(outX, outZ);
    if (base < 64 || base > 87)
        return false;
    if (mode_ == GenMode::Overworld) {
        const ClimateSample c = rawClimateAt(outX, outZ);
        if (c.temperature < -0.34f || c.temperature > 0.52f || c.humidity < -0.12f)
            return false;
    }
    return true;
}

// Rejected cells are remembered too. Cells that share a slot replace each other, so the full key
// is compared as well as the slot.
bool WorldGen::rudovovPatchCenter(int cellX, int cellZ, int& outX, int& outZ) const
{
    const uint64_t key = gen::pairKey(cellX, cellZ);
    const uint8_t mode = static_cast<uint8_t>(mode_);
    const uint8_t flag = dodivuvEnabled() ? 1 : 0;
    RudovovMemoEntry* memo = gen::threadMemo<RudovovMemoEntry, size_t(1) << kRudovovMemoBits>();
    RudovovMemoEntry& e = memo[gen::memoSlot<kRudovovMemoBits>(key)];
    if (e.valid && e.key == key && e.seed == seed_ && e.mode == mode && e.flag == flag) {
        outX = e.x;
        outZ = e.z;
        return e.found != 0;
    }
    int x = 0, z = 0;
    const bool found = rudovovPatchCenterUncached(cellX, cellZ, x, z);
    // Written whole after the computation, which may itself use the memo.
    e.key = key;
    e.seed = seed_;
    e.mode = mode;
    e.flag = flag;
    e.valid = 1;
    e.found = found ? 1 : 0;
    e.x = x;
    e.z = z;
    outX = x;
    outZ = z;
    return found;
}

bool WorldGen::rudovovRegionAt(int x, int z) const
{
    // The shift rounds down, so x = -1 falls in cell -1, where a division would give 0.
    const int ci = x >> 9, cj = z >> 9;
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    bool haveJitter = false;
    float w = 0.0f;
    for (int b = -1; b <= 1; ++b) {
        for (int a = -1; a <= 1; ++a) {
            const int i = ci + a, j = cj + b;
            // Every centre of a cell lies in its 110..401 square: a cell whose
            // square is beyond 90 blocks cannot reach the column.
            const float ex = centreRangeDistance(x, i), ez = centreRangeDistance(z, j);
            if (ex * ex + ez * ez > 8100.0f)
                continue;
            int px = 0, pz = 0;
            if (!rudovovPatchCenter(i, j, px, pz))
                continue;
            const float dx = static_cast<float>(wrapDiff(x, px));
            const float dz = static_cast<float>(wrapDiff(z, pz));
            const float s = dx * dx + dz * dz;
            if (s > 8100.0f)
                continue;
            // The jitter depends on the column alone, so it is sampled once, and only when a
            // centre is close enough to need it.
            if (!haveJitter) {
                w = jitterNoise_.sample(0.6f * fx, 0.6f * fz);
                haveJitter = true;
            }
            const float theta = std::atan2(dz, dx);
            const uint32_t g = cellHash(i, j, kRudovovShapeSalt);
            // Ten hash bits times 0.00614 span 0 to about 6.28, nearly a full turn of phase.
            const float p1 = static_cast<float>(g & 1023u) * 0.00614f;
            const float p2 = static_cast<float>((g >> 10) & 1023u) * 0.00614f;
            // Whole multiples of theta make the outline close on itself. The sines keep the first
            // term between 31.28 and 60.72; with w in -1..1 the radius stays below 73, inside the
            // 90-block cutoff.
            const float r = 46.0f * (1.0f + 0.2f * std::sin(3.0f * theta + p1) + 0.12f * std::sin(2.0f * theta + p2))
                          + 12.0f * w;
            if (s < r * r)
                return true;
        }
    }
    return false;
}

// Strong ravine noise is enough alone; from just over 0.46 up to 0.58 the jitter must also exceed
// 0.1. Patch membership is not tested here.
bool WorldGen::rudovovSludgeChannelAt(int x, int z) const
{
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const float a = ravineNoise_.sample(0.55f * fx, 0.55f * fz);
    if (a > 0.58f)
        return true;
    return a > 0.46f && jitterNoise_.sample(0.3f * fx, 0.3f * fz) > 0.1f;
}

} // namespace tevak2
