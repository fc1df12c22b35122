/*
 * Finishes one surface column at a time by mottling its top block and standing a plant, pad or oil
 * spout on it. groundColumn gathers height, biome, top block and a 0..999 roll into a
 * GroundColumn, and patches may swap the top before the plant is chosen. The final top picks the
 * branch: plantable soil goes to surfacePlant, other tops to specialTop. Each branch cuts the one
 * roll into bands, and noise fields widen or narrow some of them. Several choices read water
 * already in the chunk, so water has to be laid before this runs.
 */
#include "world/gen/DecorPasses.h"

#include "world/Chunk.h"
#include "world/dynamics/Flora.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2::decor {
namespace {

// Upper bounds on the 0..999 roll: Plains' {170, 195} means cover for 0..169 and flowers for
// 170..194 before scaling. A flower bound not above the cover bound leaves no flower band.
struct Limits {
    int cover;  // L1: ground cover below it
    int flower; // L2: flowers below it
};

Limits densityLimits(Biome b)
{
    switch (b) {
    case Biome::Plains: return {170, 195};
    case Biome::Mountains: return {40, 52};
    case Biome::Taiga: return {90, 96};
    case Biome::BirchForest: return {100, 135};
    case Biome::Savanna: return {260, 264};
    case Biome::Swamp: return {150, 158};
    case Biome::Meadow: return {200, 330};
    case Biome::Ohio: return {120, 150};
    default: return {90, 110};
    }
}

// The column being finished: world and chunk-local position, its terrain
// height, biome, top block and placement roll.
struct GroundColumn {
    Stamper& st;
    const WorldGen& gen;
    int x, z, lx, lz, H;
    Biome b;
    // patches rewrites this when it changes the block, so later choices see podzol or moss and not
    // the grass it replaced.
    BlockId top;
    // One roll in 0..999 serves the whole column, so choices that test overlapping bands are
    // linked, not independent.
    uint32_t q;

    float noise(uint32_t salt, int cell) const { return cellValueNoise(gen.seed() ^ salt, cell, x, z); }
    uint32_t hash(uint32_t salt) const { return cellHash(gen.seed() ^ salt, x, z); }
    // Air-only, and never above the world.
    void plant(int y, BlockId id) const { st.putIfAir(x, y, z, id); }
    // The loop does not stop at an obstacle; a blocked cell leaves a gap and the blocks above it
    // are still tried.
    void plantColumn(int y, int n, BlockId id) const
    {
        for (int i = 0; i < n; ++i)
            plant(y + i, id);
    }
    // A horizontal neighbour at height H holds water; outside the chunk counts as dry.
    bool wet() const
    {
        static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : kSides) {
            const int nx = lx + s[0], nz = lz + s[1];
            if (nx < 0 || nx > 15 || nz < 0 || nz > 15)
                continue;
            if (st.chunk.getBlock(nx, H, nz) == BlockId::Water)
                return true;
        }
        return false;
    }
};

bool plantableTop(BlockId t)
{
    return t == BlockId::Grass || t == BlockId::Podzol || t == BlockId::CoarseDirt || t == BlockId::MossBlock
        || t == BlockId::OhioGrass;
}

// Podzol, coarse dirt and moss mottle the grass of a few biomes.
void patches(GroundColumn& c)
{
    if (c.top != BlockId::Grass || c.st.chunk.getBlock(c.lx, c.H + 1, c.lz) == BlockId::Water)
        return;
    BlockId patch = BlockId::Air;
    // The rows sample one 11-block noise field, so patches form blobs instead of speckles. A
    // higher threshold makes them smaller and rarer: 0.58 in Taiga against 0.84 in Forest.
    switch (c.b) {
    case Biome::Taiga:
        if (c.noise(0x5011u, 11) > 0.58f)
            patch = BlockId::Podzol;
        break;
    case Biome::Savanna:
        if (c.noise(0x5011u, 11) > 0.66f)
            patch = BlockId::CoarseDirt;
        break;
    case Biome::Swamp:
    case Biome::Jungle:
        if (c.noise(0x5011u, 11) > 0.7f)
            patch = BlockId::MossBlock;
        break;
    case Biome::Forest:
        if (c.noise(0x5011u, 11) > 0.84f)
            patch = BlockId::Podzol;
        break;
    default:
        break;
    }
    if (patch != BlockId::Air) {
        c.st.put(c.x, c.H, c.z, patch);
        c.top = patch;
    }
}

void junglePlant(const GroundColumn& c)
{
    const uint32_t q = c.q;
    if (q <= 89) {
        // Bits 3 and 4 of the roll add 0..3 blocks: q = 89 gives 89 >> 3 = 11, whose low bits are
        // 3, so the stalk is 5 high.
        const int k = static_cast<int>((q >> 3) & 3u);
        c.plantColumn(c.H + 1, 2 + k, BlockId::Bamboo);
    } else if (q <= 249) {
        c.plant(c.H + 1, Flora::pickGroundCover(Biome::Jungle, c.hash(0xC07E4u)));
    } else if (q <= 267) {
        c.plant(c.H + 1, Flora::pickFlower(Biome::Jungle, c.hash(0xF10E4u)));
    }
}

void commonPlant(const GroundColumn& c, int L1, int L2)
{
    const uint32_t q = c.q;
    // On podzol, rolls 930..984 give a brown mushroom and 985..999 a red one.
    if (c.top == BlockId::Podzol && q > 929) {
        c.plant(c.H + 1, q > 984 ? BlockId::RedMushroom : BlockId::BrownMushroom);
        return;
    }
    const int qi = static_cast<int>(q);
    if (c.b == Biome::Ohio) {
        if (qi < L1)
            c.plant(c.H + 1, BlockId::TallGrass);
        else if (qi < L2)
            c.plant(c.H + 1, BlockId::Flower);
        if (qi >= L2 && qi <= 209) {
            c.plant(c.H + 1, BlockId::Corn);
            if (q & 8u)
                c.plant(c.H + 2, BlockId::Corn);
        }
        if (q >= 989)
            c.plant(c.H + 1, BlockId::CursedMemeBlock);
        return;
    }
    if (qi < L1) {
        BlockId cover;
        if (c.top == BlockId::Podzol || c.top == BlockId::MossBlock) {
            cover = BlockId::Fern;
        } else {
            cover = Flora::pickGroundCover(c.b, c.hash(0xC07E4u));
            // On coarse dirt a cover other than a dead bush is replaced: odd rolls give a dead
            // bush, even ones short grass.
            if (c.top == BlockId::CoarseDirt && cover != BlockId::DeadBush)
                cover = (q & 1u) ? BlockId::DeadBush : BlockId::ShortGrass;
        }
        c.plant(c.H + 1, cover);
    } else if (c.top != BlockId::CoarseDirt && qi < L2) {
        // Remainders 72..99, about 28 in 100, pick a flower for this column alone. The others
        // follow a 31-block noise field, so neighbouring columns tend to share a kind.
        const uint32_t f = c.hash(0xF10E4u);
        c.plant(c.H + 1, f % 100u > 71 ? Flora::pickFlower(c.b, f >> 8)
                                       : Flora::patchFlower(c.b, c.noise(0x5BEC1E5u, 31)));
    }
    if (c.b == Biome::Plains && q >= 998)
        c.plant(c.H + 1, BlockId::Anthill);
}

void surfacePlant(const GroundColumn& c)
{
    if (c.b == Biome::Jungle) {
        junglePlant(c);
        return;
    }
    const Limits lim = densityLimits(c.b);
    if (c.b == Biome::Ohio) {
        // Ohio passes its limits unscaled. With L2 = 150 the corn band in commonPlant is 150..209;
        // an L2 above 209 would empty it.
        commonPlant(c, lim.cover, lim.flower);
        return;
    }
    // Densities follow the landscape, so meadows and thickets alternate.
    const float D = (c.noise(0x6A55u, 9) * 1.3f + 0.35f) * static_cast<float>(lim.cover);
    // t is 0 up to noise 0.52 and 1 from 0.74 on. Plains' flower band is 25 wide in the table, so
    // it shrinks to 0.3 * 25 = 7 rolls in poor spots and grows to 3.7 * 25 = 92 in the richest.
    const float t = std::clamp((c.noise(0xF1E1Du, 23) - 0.52f) / 0.22f, 0.0f, 1.0f);
    const float E = (3.4f * t * t + 0.3f) * static_cast<float>(lim.flower - lim.cover);
    // Shore plants are tested before cover because a scaled flower band can reach past 420, as in
    // a rich meadow.
    if (c.q > 419 && c.q <= 779 && c.wet()) {
        if (c.b == Biome::Swamp && c.q <= 559)
            c.plantColumn(c.H + 1, static_cast<int>((c.q >> 2) % 3u) + 1, BlockId::Sugarcane);
        else
            c.plant(c.H + 1, BlockId::Reeds);
        return;
    }
    const int L1 = static_cast<int>(D);
    commonPlant(c, L1, L1 + static_cast<int>(E));
}

void lilyPad(const GroundColumn& c)
{
    if (c.st.chunk.getBlock(c.lx, c.H + 1, c.lz) != BlockId::Water)
        return;
    // The first block that is not water is taken as the surface, which allows four blocks of water
    // in a swamp and three in a lake. With H = 60 and water at 61 and 62 the pad goes to 63;
    // deeper water leaves pad at -1.
    const int last = c.b == Biome::Swamp ? c.H + 5 : c.H + 4;
    int pad = -1;
    for (int y = c.H + 2; y <= last; ++y) {
        if (c.st.chunk.getBlock(c.lx, y, c.lz) != BlockId::Water) {
            pad = y;
            break;
        }
    }
    if (pad < 0 || pad > 255 || !c.st.isAir(c.x, pad, c.z))
        return;
    const uint32_t limit = c.b == Biome::Swamp ? 260u : 150u;
    if (c.q < limit && c.noise(0x11D7u, 7) > 0.56f)
        c.st.put(c.x, pad, c.z, BlockId::LilyPad);
}

void desertPlant(const GroundColumn& c)
{
    const uint32_t q = c.q;
    if (q <= 11) {
        c.plantColumn(c.H + 1, static_cast<int>(q % 3u) + 1, BlockId::Cactus);
    } else if (q <= 25) {
        c.plant(c.H + 1, BlockId::DeadBush);
    } else if (c.hash(0x11u) % 100000u == 99999u) {
        // An oil gusher: a spout above the sand and a pocket below it.
        c.plantColumn(c.H + 1, static_cast<int>((q >> 4) % 3u) + 3, BlockId::OilBlock);
        // q is at least 26 here, so q >> 7 is 0..7 and the pocket is 10..17 blocks deep, counting
        // the sand block itself.
        const int depth = static_cast<int>(q >> 7) + 10;
        for (int i = 0; i < depth; ++i)
            c.st.put(c.x, c.H - i, c.z, BlockId::OilBlock);
    }
}

// Tops that carry no ordinary plant; the first matching row decides.
void specialTop(const GroundColumn& c)
{
    if (c.b == Biome::BlankRoom && c.top == BlockId::Snow) {
        if (c.q <= 24)
            c.plant(c.H + 1, BlockId::PowerPlant);
    } else if (c.b == Biome::Desert && c.top == BlockId::Sand) {
        desertPlant(c);
    } else if (c.b == Biome::Beach && c.top == BlockId::Sand) {
        if (c.gen.seashellAt(c.x, c.z))
            c.plant(c.H + 1, BlockId::Seashell);
    } else if ((c.b == Biome::Swamp || c.b == Biome::Lake) && c.top != BlockId::Water) {
        lilyPad(c);
    } else if (c.b == Biome::Taiwan && c.top == BlockId::TaiwanGrass) {
        if (c.q <= 74)
            c.plant(c.H + 1, BlockId::EphedraSinica);
    }
}

} // namespace

void groundColumn(Stamper& st, const WorldGen& gen, int x, int z)
{
    const int H = gen.terrainHeightAt(x, z);
    if (H < 0)
        return;
    // The column must belong to the chunk of st, since lx and lz index its blocks directly.
    const int lx = x - st.x0, lz = z - st.z0;
    // The values follow the field order of GroundColumn, so a new field needs the same position in
    // both. A height above 255 has no block to read and gets Air as its top.
    GroundColumn c{st,
                   gen,
                   x,
                   z,
                   lx,
                   lz,
                   H,
                   gen.biomeAt(x, z),
                   H > 255 ? BlockId::Air : st.chunk.getBlock(lx, H, lz),
                   cellHash(gen.seed() ^ 0x77u, x, z) % 1000u};
    // This runs first because the new top decides between ferns, mushrooms and flowers below.
    patches(c);
    if (plantableTop(c.top))
        surfacePlant(c);
    else
        specialTop(c);
}

} // namespace tevak2::decor
