/*
 * Answers what one column looks like from afar, as a top height, an underside and a surface block,
 * without building its chunk, and also swaps outdated blocks in older chunks. distantColumnAt
 * starts from an empty column with top -1, puts in biome and terrain height, then lets the branch
 * for the current mode overwrite what differs. The helpers therefore edit a column that already
 * holds values, and a field they leave alone keeps the earlier one. migrateLegacyChunk is separate
 * and edits a chunk's cells in place.
 */
#include "world/gen/WorldGen.h"

#include "world/Chunk.h"
#include "world/themed/LatteIslands.h"
#include "world/gen/GenMath.h"
#include "world/gen/JorvGenome.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tevak2 {
namespace {

constexpr uint8_t kJorvFloatingIslands = 1;
constexpr int kJorvArrivalHalf = 10; // the 21 x 21 arrival square

uint16_t blockNumber(BlockId id)
{
    return static_cast<uint16_t>(id);
}

// Far-terrain colour of a land column that no special rule covers.
BlockId overworldGround(Biome biome)
{
    switch (biome) {
    case Biome::Mountains: return BlockId::Stone;
    case Biome::Ohio: return BlockId::OhioGrass;
    case Biome::Taiwan: return BlockId::TaiwanGrass;
    case Biome::RedCap: return BlockId::RedcapGrass;
    default: return BlockId::Grass;
    }
}

BlockId infernoGround(Biome biome)
{
    switch (biome) {
    case Biome::EmberGrove: return BlockId::ZodazedSoil;
    case Biome::SoulDunes: return BlockId::AshSand;
    case Biome::LumeniteGrotto: return BlockId::ZodazedStone;
    default: return BlockId::Ashrock;
    }
}

// Genomes come from files and the network: an id past the block table reads as air.
BlockId genomeBlock(BlockId id)
{
    return static_cast<int>(id) < kBlockCount ? id : BlockId::Air;
}

bool sectionHolds(const ChunkSection& sec, BlockId id)
{
    return std::find(sec.palette.begin(), sec.palette.end(), id) != sec.palette.end();
}

// The second dimension: the central island is one solid span between two
// noisy planes; beyond 70 blocks floating rocks from the cavern field.
void secondColumn(WorldGen::DistantColumn& c, const NoiseLayer& detail, const NoiseLayer& cavern, int x, int z)
{
    c.surface = blockNumber(BlockId::SecondStone);
    // The caller has already stored the terrain height, so the top is reset here; columns from 36
    // to 70 blocks out match neither branch and stay empty.
    c.top = -1;
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const float d = std::sqrt(fx * fx + fz * fz);
    if (d < 36.0f) {
        // a runs from 1 at the centre to 0 at the rim, which thins the island outwards. With noise
        // 0 the span is 51 to 64 at the centre and 54 to 58 close to distance 36. Noise shifts
        // both planes together; if the limits 40 and 80 leave lo above hi, the column stays empty.
        const float a = (36.0f - d) / 36.0f;
        const float n = 4.0f * detail.sample(fx, fz);
        const int lo = std::max(40, static_cast<int>(std::ceil(54.0f - 3.0f * a + n)));
        const int hi = std::min(80, static_cast<int>(std::floor(58.0f + 6.0f * a + n)));
        if (lo <= hi) {
            c.top = hi;
            c.bottom = lo;
        }
    } else if (d > 70.0f) {
        bool haveBottom = false;
        // Scans upwards, so the first hit gives the underside and the last one the top. Rocks
        // stacked in one column merge into a single span, and the air between them is not
        // reported.
        for (int y = 40; y <= 80; ++y) {
            const float v = cavern.sample(0.8f * fx, 0.8f * static_cast<float>(y), 0.8f * fz);
            if (!haveBottom && v >= 0.58f) {
                c.bottom = y;
                haveBottom = true;
            }
            if (v > 0.58f)
                c.top = y;
        }
    }
}

void superflatColumn(WorldGen::DistantColumn& c, const SuperflatConfig& config)
{
    // Stacks the layers from y 0 and remembers the last one that shows. Layers of 1, 2 and 1 cells
    // end at y 0, 2 and 3; if the third is air the top stays at 2, yet y still moves on so that a
    // layer above it lands at the right height.
    c.top = -1;
    int y = 0;
    for (const SuperflatLayer& layer : config.layers) {
        if (y >= 256)
            break;
        // A layer of no cells covers nothing, so it cannot be the top; an
        // id past the block table generates as air.
        if (layer.block != BlockId::Air && static_cast<int>(layer.block) < kBlockCount && layer.count > 0) {
            c.surface = blockNumber(layer.block);
            c.top = std::min(y + layer.count - 1, 255);
        }
        y += layer.count;
    }
}

void jorvPocketColumn(WorldGen::DistantColumn& c, const JorvGenome& genome, const NoiseLayer& theme, int x, int z,
                      int t)
{
    if (!genome.legacy())
        return; // rolled pockets: jorvRolledColumn
    const JorvDimensionProfile& p = genome.env;
    const bool islands = p.kind == kJorvFloatingIslands;
    const bool arrival = std::abs(x) <= kJorvArrivalHalf && std::abs(z) <= kJorvArrivalHalf;
    if (islands && !arrival && theme.sample(0.54f * static_cast<float>(x), 0.54f * static_cast<float>(z)) < -0.12f) {
        c.top = -1; // a gap between islands
        return;
    }
    const BlockId liquid = genomeBlock(p.fluid);
    const bool sea = liquid != BlockId::Air;
    // The higher of ground and liquid level wins. With the liquid at 64, ground at 60 gives top 64
    // and the liquid as surface, while ground at 64 gives the same top but shows the ground,
    // because the surface test below is strict.
    c.top = sea && p.fluidLevel >= t ? p.fluidLevel : t;
    c.bottom = islands ? t - 12 : 0;
    // Without a liquid a low column still shows its own ground, never air.
    c.surface = blockNumber(sea && t < p.fluidLevel ? liquid : genomeBlock(p.surface));
}

// A rolled pocket from afar: its ground, or its island, in the column's palette,
// under the pocket's sea.
void jorvRolledColumn(WorldGen::DistantColumn& c, const JorvGenome& g, const JorvColumn& col)
{
    const BlockId surface = col.secondaryTerrain ? g.surfaceB : g.surface;
    // Ground wins over a floating island. A chasm hides the ground, so such a column shows an
    // island if it has one and is empty otherwise.
    if (col.top >= 0 && !col.chasm) {
        c.top = col.top;
        c.surface = blockNumber(col.arrivalPad ? BlockId::Paleslate : surface);
        c.bottom = col.grounded ? 0 : col.bottom;
    } else if (col.islandTop >= 0) {
        c.top = col.islandTop;
        c.bottom = std::max(col.islandBottom, 0);
        c.surface = blockNumber(col.islandFromB ? g.surfaceB : surface);
        return;
    } else {
        c.top = -1;
    }
    // A column without ground still has top -1 here, so with a sea level of 0 or more it shows
    // open sea. Islands have already returned, and chasms and the arrival pad stay dry.
    if (g.fluid != BlockId::Air && !col.arrivalPad && !col.chasm && c.top < g.seaLevel) {
        c.top = g.seaLevel;
        c.bottom = 0;
        c.surface = blockNumber(g.fluid);
    }
}

// The overworld, and every unknown mode, which generates as the overworld:
// water over low columns, sand, volcano cones, snow above the snow line.
void overworldColumn(WorldGen::DistantColumn& c, const WorldGen& wg, Biome biome, int x, int z, int t)
{
    const RiverSample s = wg.riverSampleAt(x, z);
    const int water = s.feature != 0 ? std::max(s.waterY, s.fallTopY) : WorldGen::kSeaLevel;
    if (t < water) {
        c.top = water;
        c.surface = blockNumber(BlockId::Water);
        return;
    }
    switch (biome) {
    case Biome::Beach:
    case Biome::Desert:
        c.surface = blockNumber(BlockId::Sand);
        break;
    case Biome::Volcanic: {
        // Cones read as dark ash with a glowing crater, never snow.
        WorldGen::Volcano v;
        const bool cone = wg.volcanoAt(x, z, v, 0.0f);
        // Inside the crater, ground below the lava level is lifted to it and shown as lava. Crater
        // ground at or above that level, and a ring 5 blocks wide around the crater, show as
        // magma; the rest is gravel.
        if (cone && v.distance < v.craterR && t < v.lavaY) {
            c.top = v.lavaY;
            c.surface = blockNumber(BlockId::Lava);
        } else {
            c.surface = blockNumber(cone && v.distance < v.craterR + 5.0f ? BlockId::Magma : BlockId::Gravel);
        }
        break;
    }
    case Biome::BlankRoom:
    case Biome::Snowy:
    case Biome::PurpleIce:
        c.surface = blockNumber(BlockId::Snow);
        break;
    default: {
        // The snow line moves 32 blocks per unit of temperature: 126 at 0, 142 at 0.5, 110 at
        // -0.5. Ground exactly on the line keeps its biome block, so at temperature 0 snow starts
        // at 127.
        const int snowLine = gen::roundHalfAway(32.0f * wg.rawClimateAt(x, z).temperature) + 126;
        c.surface = blockNumber(snowLine >= t ? overworldGround(biome) : BlockId::Snow);
        break;
    }
    }
}

} // namespace

WorldGen::DistantColumn WorldGen::distantColumnAt(int x, int z) const
{
    DistantColumn c;
    c.top = -1;
    c.bottom = 0;
    c.extraUnderside = -1;
    c.surface = blockNumber(BlockId::Grass);
    c.biome = static_cast<uint16_t>(Biome::Plains);

    // These modes leave before biome and terrain are computed, so their far view is the empty
    // column with the Plains biome.
    switch (mode_) {
    case GenMode::Jade:
    case GenMode::Skyblock:
    case GenMode::Fractal:
    case GenMode::Dungeon:
    case GenMode::Crucible:
        return c;
    default:
        break;
    }

    const Biome biome = biomeAt(x, z);
    const int t = terrainHeightAt(x, z);
    c.top = t;
    c.biome = static_cast<uint16_t>(biome);

    switch (mode_) {
    case GenMode::Inferno: {
        const InfernoTerrain n = infernoTerrainAt(x, z);
        c.top = std::max(t, n.lavaY);
        c.surface = blockNumber(t < n.lavaY ? BlockId::Lava : infernoGround(biome));
        break;
    }
    case GenMode::Second:
        secondColumn(c, detailNoise_, cavernNoise_, x, z);
        break;
    case GenMode::RevavAri:
        c.surface = blockNumber(BlockId::SolGrass);
        break;
    case GenMode::Weed:
        c.surface = blockNumber(BlockId::WeedGrass);
        break;
    case GenMode::NoahsArk:
        c.top = kSeaLevel;
        c.surface = blockNumber(BlockId::Water);
        break;
    case GenMode::Poop:
        c.top = std::max(t, kSeaLevel);
        c.surface = blockNumber(t < kSeaLevel ? BlockId::WateryStool : BlockId::Manure);
        break;
    case GenMode::Superflat:
        superflatColumn(c, superflat_);
        break;
    case GenMode::Cirrus: {
        const latte::LatteColumn lc = latte::columnAt(seed_, x, z);
        c.top = lc.land ? lc.height : kSeaLevel;
        c.surface = blockNumber(lc.land ? lc.surface : BlockId::Water);
        break;
    }
    case GenMode::Zodazed: {
        c.surface = blockNumber(BlockId::ZodazedTurf);
        int sx = 0, sz = 0;
        // The school is drawn as one flat roof of 87 x 47 columns, 43 and 23 to either side of its
        // centre, with a fixed top of 71 whatever the terrain height is.
        if (zodazedSchoolCenterAt(x, z, sx, sz) && std::abs(x - sx) <= 43 && std::abs(z - sz) <= 23) {
            c.top = 71;
            c.surface = blockNumber(BlockId::ZodazedSchoolCeiling);
        }
        break;
    }
    case GenMode::JorvPocket: {
        const std::shared_ptr<const JorvGenome> g = jorvGenome();
        if (g->legacy())
            jorvPocketColumn(c, *g, themeNoise_, x, z, t);
        else
            jorvRolledColumn(c, *g, jorvColumnAt(x, z, true));
        break;
    }
    case GenMode::Skygrid:
        break;
    default:
        overworldColumn(c, *this, biome, x, z, t);
        break;
    }
    return c;
}

// The swaps run in opposite directions: the Poop mode turns MobSpawner into CornGuardSpawner and
// Sludge into WateryStool, the other modes turn CornGuardSpawner into MobSpawner. No result is a
// source in the same mode, so a second run finds nothing left to swap.
bool WorldGen::migrateLegacyChunk(Chunk& chunk) const
{
    const bool scatling = mode_ == GenMode::Poop;
    bool changed = false;
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const ChunkSection& sec = chunk.section(s);
        if (sec.palette.empty())
            continue;
        // The palette may list ids no cell uses any more; only real cells count as a change.
        const bool stale = scatling ? sectionHolds(sec, BlockId::MobSpawner) || sectionHolds(sec, BlockId::Sludge)
                                    : sectionHolds(sec, BlockId::CornGuardSpawner);
        if (!stale)
            continue;
        for (int i = 0; i < ChunkSection::VOL; ++i) {
            const BlockId from = sec.getIndex(i);
            BlockId to = from;
            if (scatling) {
                if (from == BlockId::MobSpawner)
                    to = BlockId::CornGuardSpawner;
                else if (from == BlockId::Sludge)
                    to = BlockId::WateryStool;
            } else if (from == BlockId::CornGuardSpawner) {
                to = BlockId::MobSpawner;
            }
            if (to == from)
                continue;
            // The cell index packs y, z and x from high to low bits, with four bits each for z and
            // x. Index 291 (0x123) in section 2 is x 3, z 2 and y 2 * 16 + 1 = 33.
            chunk.setBlock(i & 15, s * 16 + (i >> 8), (i >> 4) & 15, to);
            changed = true;
        }
    }
    if (mode_ == GenMode::Cirrus && latte::stampCauseways(chunk, seed_, true))
        changed = true;
    return changed;
}

} // namespace tevak2
