#include "world/dynamics/Flora.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2::Flora {
namespace {

// The soil a grass-type block becomes under cover; air for other blocks.
BlockId buriedSoil(BlockId id)
{
    switch (id) {
    case BlockId::Grass: return BlockId::Dirt;
    case BlockId::OhioGrass: return BlockId::CursedDirt;
    case BlockId::SolGrass: return BlockId::SolSoil;
    case BlockId::SakuraGrass: return BlockId::SakuraDirt;
    case BlockId::CirrusGrass: return BlockId::CirrusDirt;
    case BlockId::ZodazedTurf: return BlockId::ZodazedSoil;
    default: return BlockId::Air;
    }
}

struct Weighted {
    BlockId block;
    int weight;
};

// Up to six entries whose weights sum to 100; unused entries weigh 0.
struct PlantRow {
    Weighted entries[6];
};

using B = BlockId;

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
        if (w.weight == 0)
            break;
        sum += static_cast<float>(w.weight);
        if (sum > x)
            return w.block;
    }
    return row.entries[0].block;
}

} // namespace

BlockId pickFlower(Biome biome, uint32_t roll)
{
    return pickBelow(flowerRow(biome), static_cast<float>(roll % 100u));
}

BlockId patchFlower(Biome biome, float t)
{
    const float x = t < 0.0f ? 0.0f : (t > 0.9999f ? 99.99f : t * 100.0f);
    return pickBelow(flowerRow(biome), x);
}

BlockId pickGroundCover(Biome biome, uint32_t roll)
{
    return pickBelow(coverRow(biome), static_cast<float>(roll % 100u));
}

void settleGenerated(Chunk& chunk)
{
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            // The heightmap is one past the topmost block; that block has only air above.
            int top = std::min<int>(chunk.height(x, z), 256) - 1;
            BlockId above = BlockId::Air;
            for (int y = top; y >= 2; --y) {
                BlockId id = chunk.getBlock(x, y, z);
                BlockId soil = buriedSoil(id);
                if (soil != BlockId::Air) {
                    const BlockDef& cover = BlockRegistry::get(above);
                    if (cover.opaque || cover.liquid) {
                        chunk.setBlock(x, y, z, soil);
                        id = soil;
                    }
                }
                above = id;
            }
        }
    }
}

} // namespace tevak2::Flora
