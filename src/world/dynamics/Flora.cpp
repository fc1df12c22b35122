/*
 * Answers what plants and turf may do, and plans the resulting changes. Table lookups turn a biome
 * and a number into a plant, and small predicates classify blocks for the planning functions.
 * Those read a const world and append to the caller's TickOutput, so a plan does not see its own
 * earlier edits until the caller has applied them. settleGenerated is the exception: it writes
 * straight into the chunk it is given. Randomness is hashed from cell and seed, so the same call
 * on the same world plans the same result.
 */
#include "world/dynamics/Flora.h"

#include "block/BlockRegistry.h"
#include "util/Numeric.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2 {
namespace {

struct Weighted {
    BlockId block;
    int weight;
};

// Up to six entries whose weights sum to 100; unused entries weigh 0.
struct PlantRow {
    Weighted entries[6];
};

using B = BlockId;

// The order of entries matters as well as the weights, because a pick walks the row from the left.
// Each row must keep its sum of 100, or some rolls would fall through to its first entry.
constexpr PlantRow kFlowersPlains{{{B::Dandelion, 30}, {B::Flower, 24}, {B::Cornflower, 16}, {B::OxeyeDaisy, 14}, {B::Sunflower, 9}, {B::Tulip, 7}}};
constexpr PlantRow kFlowersForest{{{B::Flower, 24}, {B::Bluebell, 20}, {B::Dandelion, 18}, {B::LilyOfTheValley, 16}, {B::Allium, 12}, {B::Tulip, 10}}};
constexpr PlantRow kFlowersMountains{{{B::Edelweiss, 48}, {B::Foxglove, 20}, {B::Cornflower, 16}, {B::Dandelion, 16}}};
constexpr PlantRow kFlowersCold{{{B::Foxglove, 42}, {B::Bluebell, 22}, {B::Dandelion, 20}, {B::BrownMushroom, 16}}};
constexpr PlantRow kFlowersJungle{{{B::Allium, 30}, {B::Tulip, 30}, {B::Bluebell, 20}, {B::Flower, 20}}};
constexpr PlantRow kFlowersBirch{{{B::LilyOfTheValley, 34}, {B::Bluebell, 30}, {B::Dandelion, 20}, {B::OxeyeDaisy, 16}}};
constexpr PlantRow kFlowersSavanna{{{B::Dandelion, 40}, {B::Sunflower, 30}, {B::Flower, 30}}};
constexpr PlantRow kFlowersSwamp{{{B::Bluebell, 32}, {B::Flower, 22}, {B::Dandelion, 18}, {B::Allium, 12}, {B::BrownMushroom, 16}}};
constexpr PlantRow kFlowersMeadow{{{B::Lavender, 26}, {B::OxeyeDaisy, 20}, {B::Cornflower, 15}, {B::Allium, 14}, {B::Dandelion, 14}, {B::Tulip, 11}}};
constexpr PlantRow kFlowersOther{{{B::Flower, 60}, {B::Dandelion, 40}}};

constexpr PlantRow kCoverPlains{{{B::ShortGrass, 60}, {B::TallGrass, 40}}};
constexpr PlantRow kCoverForest{{{B::ShortGrass, 45}, {B::TallGrass, 35}, {B::Fern, 20}}};
constexpr PlantRow kCoverMountains{{{B::ShortGrass, 80}, {B::TallGrass, 10}, {B::Fern, 10}}};
constexpr PlantRow kCoverCold{{{B::Fern, 55}, {B::ShortGrass, 30}, {B::TallGrass, 15}}};
constexpr PlantRow kCoverJungle{{{B::Fern, 50}, {B::TallGrass, 40}, {B::ShortGrass, 10}}};
constexpr PlantRow kCoverSavanna{{{B::TallGrass, 66}, {B::ShortGrass, 29}, {B::DeadBush, 5}}};
constexpr PlantRow kCoverSwamp{{{B::TallGrass, 45}, {B::Fern, 30}, {B::ShortGrass, 25}}};
constexpr PlantRow kCoverMeadow{{{B::ShortGrass, 50}, {B::TallGrass, 50}}};
constexpr PlantRow kCoverOther{{{B::TallGrass, 70}, {B::ShortGrass, 30}}};

const PlantRow& flowerRow(Biome b)
{
    // Biomes without a case of their own share the fallback row, so a new biome gets flowers
    // without any change here.
    switch (b) {
    case Biome::Plains: return kFlowersPlains;
    case Biome::Forest:
    case Biome::TevakCreek: return kFlowersForest;
    case Biome::Mountains: return kFlowersMountains;
    case Biome::Snowy:
    case Biome::Taiga: return kFlowersCold;
    case Biome::Jungle: return kFlowersJungle;
    case Biome::BirchForest: return kFlowersBirch;
    case Biome::Savanna: return kFlowersSavanna;
    case Biome::Swamp: return kFlowersSwamp;
    case Biome::Meadow: return kFlowersMeadow;
    default: return kFlowersOther;
    }
}

const PlantRow& coverRow(Biome b)
{
    switch (b) {
    case Biome::Plains: return kCoverPlains;
    case Biome::Forest:
    case Biome::TevakCreek:
    // Birch forest shares the forest's ground cover although it has flowers of its own.
    case Biome::BirchForest: return kCoverForest;
    case Biome::Mountains: return kCoverMountains;
    case Biome::Snowy:
    case Biome::Taiga: return kCoverCold;
    case Biome::Jungle: return kCoverJungle;
    case Biome::Savanna: return kCoverSavanna;
    case Biome::Swamp: return kCoverSwamp;
    case Biome::Meadow: return kCoverMeadow;
    default: return kCoverOther;
    }
}

// The first entry whose cumulative weight exceeds x; the first entry when none does.
BlockId pickBelow(const PlantRow& row, float x)
{
    float sum = 0.0f;
    for (const Weighted& w : row.entries) {
        // Entries left out of a row are zero-initialised, so the first zero weight marks its end.
        if (w.weight == 0)
            break;
        sum += static_cast<float>(w.weight);
        // The comparison is strict so that each entry gets exactly its weight in whole rolls. In
        // the plains row, 0 to 29 give Dandelion, and 30 moves on to Flower, whose running sum is
        // 54.
        if (sum > x)
            return w.block;
    }
    return row.entries[0].block;
}

} // namespace

BlockId Flora::pickFlower(Biome biome, uint32_t roll)
{
    return pickBelow(flowerRow(biome), static_cast<float>(roll % 100u));
}

BlockId Flora::patchFlower(Biome biome, float t)
{
    // The upper clamp stops short of 100, because 100 exceeds no entry and would fall back to the
    // first flower instead of the last. In the plains row t = 0.5 gives Flower and t = 1 gives
    // Tulip. A NaN passes both tests and ends at the first entry.
    const float x = t < 0.0f ? 0.0f : (t > 0.9999f ? 99.99f : t * 100.0f);
    return pickBelow(flowerRow(biome), x);
}

BlockId Flora::pickGroundCover(Biome biome, uint32_t roll)
{
    return pickBelow(coverRow(biome), static_cast<float>(roll % 100u));
}

bool Flora::isTurf(BlockId block)
{
    // Turf is defined by having a soil, so a new turf block needs only its case in soilOf.
    return soilOf(block) != BlockId::Air;
}

BlockId Flora::soilOf(BlockId block)
{
    switch (block) {
    case BlockId::Grass: return BlockId::Dirt;
    case BlockId::OhioGrass: return BlockId::CursedDirt;
    case BlockId::SolGrass: return BlockId::SolSoil;
    case BlockId::SakuraGrass: return BlockId::SakuraDirt;
    case BlockId::CirrusGrass: return BlockId::CirrusDirt;
    case BlockId::ZodazedTurf: return BlockId::ZodazedSoil;
    default: return BlockId::Air;
    }
}

bool Flora::isFlower(BlockId block)
{
    const auto v = static_cast<uint16_t>(block);
    // Relies on the numeric order of BlockId: a block inserted between Dandelion and Edelweiss
    // becomes a flower, and moving either end changes the set.
    return block == BlockId::Flower || (v >= static_cast<uint16_t>(BlockId::Dandelion) &&
                                        v <= static_cast<uint16_t>(BlockId::Edelweiss));
}

bool Flora::isGroundCover(BlockId block)
{
    return block == BlockId::ShortGrass || block == BlockId::Fern || block == BlockId::TallGrass;
}

bool Flora::isRootedPlant(BlockId block)
{
    const auto v = static_cast<uint16_t>(block);
    // This too is a range over BlockId values, with Flower and TallGrass tested separately.
    return block == BlockId::Flower || block == BlockId::TallGrass ||
           (v >= static_cast<uint16_t>(BlockId::ShortGrass) && v <= static_cast<uint16_t>(BlockId::RedMushroom));
}

namespace {

// A block that carries a rooted plant.
bool floraCarries(BlockId ground)
{
    const BlockDef& d = BlockRegistry::get(ground);
    return d.solid && !d.liquid && d.shape != BlockShape::Cross && d.shape != BlockShape::GroundQuad;
}

uint32_t floraRaw(int x, int y, int z, uint32_t seed)
{
    // Coordinates are cast to unsigned first, so negative ones wrap and the products cannot
    // overflow a signed type.
    return (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
           (static_cast<uint32_t>(z) * 83492791u) ^ seed;
}

// The spatial hash with bone meal's extra constant after the first shift.
uint32_t boneMealHash(int x, int y, int z, uint32_t seed, uint32_t salt)
{
    // The salt gives flower spreading and turf growth different numbers for the same cell and
    // seed.
    uint32_t h = floraRaw(x, y, z, seed);
    h ^= h >> 16;
    return lowbias32Round2(lowbias32Round1(h ^ salt));
}

bool boneMealGrow(const glm::ivec3& cell, BlockId block, uint8_t stage, Flora::TickOutput& out)
{
    const bool sapling = block == BlockId::BerrySapling || block == BlockId::GoldwoodSapling;
    // Stage 2 is the last one. A sapling there is reported as ready to become a tree, while a crop
    // there has nothing left to gain and the call returns false. No chance is involved, unlike
    // growth during a sweep.
    if (sapling && stage >= 2) {
        out.readyTrees.emplace_back(cell, block);
        return true;
    }
    if (stage >= 2)
        return false;
    out.cropGrown.emplace_back(cell, static_cast<uint8_t>(stage + 1));
    return true;
}

bool boneMealFlower(const World& world, const glm::ivec3& cell, BlockId flower, uint32_t seed, Flora::TickOutput& out)
{
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        // Each of the six tries hashes a shifted position to get its own number, then takes an
        // offset of -2 to 2 on both axes. A hash of 23 gives dx = 1 from 23 % 5 and dz = -1 from 1
        // % 5.
        const uint32_t h = boneMealHash(cell.x + 7 * i, cell.y, cell.z + 13 * i, seed, 0xB0E3u);
        const glm::ivec3 t{cell.x + static_cast<int>(h % 5u) - 2, cell.y, cell.z + static_cast<int>((h >> 4) % 5u) - 2};
        if (world.getBlock(t.x, t.y, t.z) == BlockId::Air && Flora::isTurf(world.getBlock(t.x, t.y - 1, t.z))) {
            // Two tries may land on the same cell, as the world is unchanged between them. Once
            // the first edit is applied, the second no longer finds the air it expects.
            out.edits.push_back({t, BlockId::Air, flower});
            any = true;
        }
    }
    return any;
}

bool boneMealTurf(const World& world, const glm::ivec3& cell, const Flora::BiomeAt& biomeAt, uint32_t seed,
                  Flora::TickOutput& out)
{
    const BlockId above = world.getBlock(cell.x, cell.y + 1, cell.z);
    if (above != BlockId::Air && !Flora::isGroundCover(above))
        return false;
    bool any = false;
    for (int dz = -3; dz <= 3; ++dz) {
        for (int dx = -3; dx <= 3; ++dx) {
            const int r2 = dx * dx + dz * dz;
            // Keeps a rounded disc of 37 columns out of the 7 by 7 square; the offset 3, 1 is just
            // inside with 10.
            if (r2 > 10)
                continue;
            const int x = cell.x + dx;
            const int z = cell.z + dz;
            int turfY = -1;
            // Follows slopes of one block up or down, trying the highest level first.
            for (const int y : {cell.y + 1, cell.y, cell.y - 1}) {
                if (Flora::isTurf(world.getBlock(x, y, z))) {
                    turfY = y;
                    break;
                }
            }
            if (turfY < 0 || world.getBlock(x, turfY + 1, z) != BlockId::Air)
                continue;
            const glm::ivec3 c{x, turfY + 1, z};
            const uint32_t h = boneMealHash(c.x, c.y, c.z, seed, 0xB0E5u);
            const int w = static_cast<int>(h % 100u);
            // Growth thins out with distance: 78 percent at the centre, 28 percent at r2 = 10.
            if (w >= 78 - 5 * r2)
                continue;
            const Biome biome = biomeAt ? biomeAt(c.x, c.z) : Biome::Plains;
            // The roll that let the plant grow also picks its kind: 0 to 8 give a flower, whatever
            // the distance. The pick itself uses higher bits of the hash.
            BlockId plant = w <= 8 ? Flora::pickFlower(biome, h >> 8) : Flora::pickGroundCover(biome, h >> 8);
            // Savanna cover can yield a dead bush, which bone meal replaces with grass.
            if (plant == BlockId::DeadBush)
                plant = BlockId::ShortGrass;
            out.edits.push_back({c, BlockId::Air, plant});
            any = true;
        }
    }
    return any;
}

} // namespace

bool Flora::isCropOrSapling(BlockId b)
{
    return b == BlockId::SweetPotatoCrop0 || b == BlockId::GarlicCrop || b == BlockId::BerrySapling ||
           b == BlockId::GoldwoodSapling;
}

bool Flora::canStandOn(BlockId plant, BlockId ground)
{
    if (plant == BlockId::LilyPad)
        return ground == BlockId::Water;
    return floraCarries(ground);
}

uint32_t Flora::spatialHash(int x, int y, int z, uint32_t seed)
{
    return lowbias32(floraRaw(x, y, z, seed));
}

std::vector<std::pair<ItemId, int32_t>> Flora::looseDrops(BlockId plant, uint32_t hash)
{
    switch (plant) {
    case BlockId::TallGrass:
    case BlockId::ShortGrass:
    case BlockId::Fern: return {};
    // The hash matters only here, where its lowest bit decides between one stick and two.
    case BlockId::DeadBush: return {{items::Stick, (hash & 1u) ? 2 : 1}};
    case BlockId::BrownMushroom: return {{items::Mushroom, 1}};
    case BlockId::RedMushroom: return {{items::FlyAgaric, 1}};
    default: return {{static_cast<ItemId>(plant), 1}};
    }
}

void Flora::popUnsupported(const World& world, const glm::ivec3& cell, uint32_t seed, TickOutput& out)
{
    // A cell at 255 has nothing above it within the world's height.
    if (cell.y > 254)
        return;
    BlockId ground = world.getBlock(cell.x, cell.y, cell.z);
    for (int y = cell.y + 1; y <= 255; ++y) {
        const BlockId p = world.getBlock(cell.x, y, cell.z);
        if (isRootedPlant(p)) {
            // A plant on firm ground holds up all that stands above it, so the walk ends there. It
            // also ends at the first block that is no plant.
            if (floraCarries(ground))
                return;
        } else if (p == BlockId::LilyPad) {
            if (ground == BlockId::Water)
                return;
        } else {
            return;
        }
        const glm::ivec3 at{cell.x, y, cell.z};
        out.edits.push_back({at, p, BlockId::Air});
        for (const auto& [id, count] : looseDrops(p, spatialHash(at.x, at.y, at.z, seed)))
            out.drops.push_back({at, id, count});
        // The world still holds the popped plant, so its removal is carried in this variable. That
        // makes the next plant up lose its support in the same call.
        ground = BlockId::Air;
    }
}

void Flora::settleGenerated(Chunk& chunk)
{
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            const int top = std::min<int>(chunk.height(x, z), 255);
            // Walks each column downwards with the block above in hand. The block at the column's
            // height is only read as cover and never converted, and neither is layer 0.
            BlockId above = chunk.getBlock(x, top, z);
            for (int y = top - 1; y >= 1; --y) {
                const BlockId id = chunk.getBlock(x, y, z);
                const BlockId soil = soilOf(id);
                if (soil != BlockId::Air && above != BlockId::Air) {
                    const BlockDef& cover = BlockRegistry::get(above);
                    if (cover.opaque || cover.liquid)
                        chunk.setBlock(x, y, z, soil);
                }
                above = id;
            }
        }
    }
}

bool Flora::applyBoneMeal(const World& world, const glm::ivec3& cell, const BiomeAt& biomeAt, uint32_t seed,
                          TickOutput& out)
{
    const BlockId block = world.getBlock(cell.x, cell.y, cell.z);
    // Growing things are tested first, then flowers, then turf, and the first match decides. False
    // means that nothing was added to out, so the caller can tell whether the bone meal had an
    // effect.
    if (isCropOrSapling(block))
        return boneMealGrow(cell, block, world.getBlockState(cell.x, cell.y, cell.z), out);
    if (isFlower(block))
        return boneMealFlower(world, cell, block, seed, out);
    if (isTurf(block))
        return boneMealTurf(world, cell, biomeAt, seed, out);
    return false;
}

} // namespace tevak2
