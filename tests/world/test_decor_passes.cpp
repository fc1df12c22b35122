/*
 * Generates real chunks from one fixed seed and checks finished blocks, then tests the flower and
 * ground cover tables on their own. The chunk test finds a column for each listed biome, generates
 * the chunks around it and reads them back cell by cell, so it judges results and calls no
 * decoration pass itself. While checking it counts the blocks it meets, and those counts prove at
 * the end that the rules were not met merely by placing nothing. The table test needs no world: it
 * feeds chosen rolls and patch values to Flora and compares the blocks returned.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/dynamics/Flora.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

// This list and the one in isLeaves decide which blocks must carry the tree mark. A wood or leaf
// block absent from both skips that check without any failure.
bool isLog(BlockId b)
{
    return b == BlockId::WoodOak || b == BlockId::WoodBirch || b == BlockId::WoodSpruce || b == BlockId::JungleWood
        || b == BlockId::PalmWood || b == BlockId::RubberWood;
}

bool isLeaves(BlockId b)
{
    return b == BlockId::LeavesOak || b == BlockId::LeavesBirch || b == BlockId::SpruceLeaves
        || b == BlockId::JungleLeaves || b == BlockId::PalmLeaves || b == BlockId::RubberLeaves;
}

// The first column of a biome on a coarse scan around the origin.
std::optional<std::pair<int, int>> firstColumnOf(const WorldGen& gen, Biome biome)
{
    // The step of 40 keeps the scan to 201 by 201 columns, so a biome patch lying between the
    // sampled columns can be missed. Rows of z come first, so the same generator gives the same
    // column on every run.
    for (int z = -4000; z <= 4000; z += 40)
        for (int x = -4000; x <= 4000; x += 40)
            if (gen.biomeAt(x, z) == biome)
                return std::make_pair(x, z);
    return std::nullopt;
}

// BlockRegistry::init() runs once, before the first test of this suite, because the checks look up
// shapes, solidity and names through BlockRegistry::get().
class DecorPassesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

// Heights of every block that stands on its own column: lowest and highest
// cell of each stacked run of the block.
struct PlantRun {
    int bottom;
    // Number of cells in the run, so the top cell is bottom + height - 1: a run from 64 with
    // height 3 ends at 66.
    int height;
};

std::vector<PlantRun> runsOf(const Chunk& c, int lx, int lz, BlockId block)
{
    std::vector<PlantRun> runs;
    for (int y = 0; y < 256; ++y) {
        if (c.getBlock(lx, y, lz) != block)
            continue;
        int top = y;
        // The bound is tested before the read, so a run touching y 255 ends there without asking
        // for cell 256.
        while (top + 1 < 256 && c.getBlock(lx, top + 1, lz) == block)
            ++top;
        runs.push_back({y, top - y + 1});
        // Resumes after the run, so no part of it is reported again. Blocks at 64, 65 and 66 give
        // {64, 3}, y becomes 66 and the loop goes on at 67.
        y = top;
    }
    return runs;
}

} // namespace

// Chunks of many biomes, each checked cell by cell against the rules every
// decoration pass keeps: marked trees, plants on firm ground, pads on water,
// plant columns of their allowed heights, ores inside their height bands.
TEST_F(DecorPassesTest, DecoratedChunksKeepThePlacementRules)
{
    WorldGen gen(1337u);
    const Biome biomes[] = {Biome::Forest,  Biome::Taiga,      Biome::BirchForest, Biome::Savanna, Biome::Swamp,
                            Biome::Jungle,  Biome::Plains,     Biome::Meadow,      Biome::Desert,  Biome::KelpForest,
                            Biome::CoralReef, Biome::Mountains, Biome::Snowy,      Biome::Beach,   Biome::Lake};
    struct OreBand {
        BlockId ore;
        // Highest y allowed, inclusive: coal at 120 passes and at 121 fails. The lower limit of 5
        // is shared by all the ores.
        int top;
    };
    const OreBand bands[] = {{BlockId::CoalOre, 120},   {BlockId::IronOre, 62},    {BlockId::GoldOre, 32},
                             {BlockId::DiamondOre, 16}, {BlockId::CinnabarOre, 18}, {BlockId::LapisOre, 28},
                             {BlockId::SiliconOre, 46}, {BlockId::NeodymiumOre, 22}};
    // Counts per block, Air and Stone left out. Reading a block that was never met yields 0, which
    // fails the closing check.
    std::map<BlockId, int> seen;
    int visited = 0;
    for (Biome biome : biomes) {
        const auto column = firstColumnOf(gen, biome);
        // ASSERT leaves the test here when the scan finds nothing, so the empty optional is never
        // dereferenced below.
        ASSERT_TRUE(column.has_value()) << static_cast<int>(biome);
        ++visited;
        // Nine chunks per biome, 135 in all. The neighbours may reach into other biomes, so the
        // rules below must hold whatever the biome.
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                // The shift rounds down for negative columns too: -40 >> 4 is -3, the chunk
                // covering -48 to -33, while -40 / 16 would give -2.
                const ChunkPos pos{(column->first >> 4) + dx, (column->second >> 4) + dz};
                Chunk c(pos);
                gen.generateChunk(c);
                // Starting at 1 keeps the read of the cell below inside the chunk.
                for (int y = 1; y < 255; ++y) {
                    for (int z = 0; z < 16; ++z) {
                        for (int x = 0; x < 16; ++x) {
                            const BlockId b = c.getBlock(x, y, z);
                            if (b == BlockId::Air || b == BlockId::Stone)
                                continue;
                            ++seen[b];
                            const BlockId below = c.getBlock(x, y - 1, z);
                            const BlockDef& ground = BlockRegistry::get(below);
                            const std::string at = std::to_string(pos.x * 16 + x) + "," + std::to_string(y) + ","
                                                 + std::to_string(pos.z * 16 + z);
                            // Tree blocks are taken first, so they need only the mark and no firm
                            // ground. The four plants excluded in the next branch are spared its
                            // demand for a solid cube underneath.
                            if (isLog(b) || isLeaves(b)) {
                                ASSERT_EQ(c.getBlockState(x, y, z), decor::naturalTreeMark) << at;
                            } else if (BlockRegistry::get(b).shape == BlockShape::Cross && b != BlockId::Kelp
                                       && b != BlockId::Coral && b != BlockId::Sugarcane && b != BlockId::Bamboo) {
                                // Plants root in firm ground, or in a stump.
                                const bool firm = ground.solid && !ground.liquid && ground.shape == BlockShape::Cube;
                                EXPECT_TRUE(firm) << BlockRegistry::get(b).name << " on "
                                                  << BlockRegistry::get(below).name << " at " << at;
                            } else if (b == BlockId::LilyPad) {
                                EXPECT_EQ(below, BlockId::Water) << at;
                            } else if (b == BlockId::Kelp) {
                                EXPECT_LE(y, 61) << at;
                            }
                            for (const OreBand& band : bands) {
                                if (b == band.ore) {
                                    EXPECT_GE(y, 5) << at;
                                    EXPECT_LE(y, band.top) << BlockRegistry::get(b).name << " at " << at;
                                }
                            }
                        }
                    }
                }
                // Plant columns stand 1 to 3 (cactus, sugarcane) or 2 to 5 (bamboo) high.
                for (int z = 0; z < 16; ++z) {
                    for (int x = 0; x < 16; ++x) {
                        // A column may hold several separate runs, and each is measured by itself.
                        for (PlantRun r : runsOf(c, x, z, BlockId::Bamboo)) {
                            EXPECT_GE(r.height, 2);
                            EXPECT_LE(r.height, 5);
                        }
                        for (BlockId stacked : {BlockId::Cactus, BlockId::Sugarcane}) {
                            for (PlantRun r : runsOf(c, x, z, stacked)) {
                                EXPECT_GE(r.height, 1);
                                EXPECT_LE(r.height, 3);
                                // Runs are maximal, so the cell under the bottom is a different
                                // block, the one that carries the plant.
                                EXPECT_TRUE(BlockRegistry::get(c.getBlock(x, r.bottom - 1, z)).solid);
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(visited, static_cast<int>(std::size(biomes)));
    // Every pass left its mark somewhere in these chunks.
    for (BlockId b : {BlockId::WoodOak, BlockId::WoodBirch, BlockId::WoodSpruce, BlockId::JungleWood,
                      BlockId::LeavesOak, BlockId::SpruceLeaves, BlockId::Bamboo, BlockId::Kelp, BlockId::Coral,
                      BlockId::Cactus, BlockId::CoalOre, BlockId::IronOre, BlockId::Podzol, BlockId::TallGrass,
                      BlockId::ShortGrass, BlockId::Fern})
        EXPECT_GT(seen[b], 0) << BlockRegistry::get(b).name;
}

TEST(FloraTablesTest, PicksFollowTheBiomeTables)
{
    // Over many rolls: which kinds a biome can give and which it never gives.
    struct Case {
        Biome biome;
        bool flowers;
        // The exact set expected: a missing kind fails the comparison just as an extra one does.
        std::set<BlockId> all;
    };
    const Case cases[] = {
        {Biome::Plains, true,
         {BlockId::Dandelion, BlockId::Flower, BlockId::Cornflower, BlockId::OxeyeDaisy, BlockId::Sunflower,
          BlockId::Tulip}},
        {Biome::Taiga, true, {BlockId::Foxglove, BlockId::Bluebell, BlockId::Dandelion, BlockId::BrownMushroom}},
        {Biome::Mountains, true, {BlockId::Edelweiss, BlockId::Foxglove, BlockId::Cornflower, BlockId::Dandelion}},
        {Biome::Desert, true, {BlockId::Flower, BlockId::Dandelion}},
        {Biome::Savanna, false, {BlockId::TallGrass, BlockId::ShortGrass, BlockId::DeadBush}},
        {Biome::Jungle, false, {BlockId::Fern, BlockId::TallGrass, BlockId::ShortGrass}},
        {Biome::Ocean, false, {BlockId::TallGrass, BlockId::ShortGrass}},
    };
    for (const Case& k : cases) {
        std::set<BlockId> got;
        for (uint32_t h = 0; h < 2000; ++h) {
            // Spreads the rolls while keeping them distinct: the largest, 1999 * 40503 = 80965497,
            // still fits in 32 bits.
            const uint32_t roll = h * 40503u;
            got.insert(k.flowers ? Flora::pickFlower(k.biome, roll) : Flora::pickGroundCover(k.biome, roll));
        }
        EXPECT_EQ(got, k.all) << static_cast<int>(k.biome);
    }
    // Cumulative weights: the roll's remainder picks the entry.
    EXPECT_EQ(Flora::pickFlower(Biome::Plains, 29), BlockId::Dandelion);
    // Rolls 29 and 30 lie on either side of a boundary between two entries, as do 94 and 95 for
    // Savanna, so a limit shifted by one shows up here.
    EXPECT_EQ(Flora::pickFlower(Biome::Plains, 30), BlockId::Flower);
    EXPECT_EQ(Flora::pickFlower(Biome::Plains, 199), BlockId::Tulip);
    EXPECT_EQ(Flora::pickGroundCover(Biome::Savanna, 95), BlockId::DeadBush);
    EXPECT_EQ(Flora::pickGroundCover(Biome::Savanna, 94), BlockId::ShortGrass);

    // Patch values pick by position in the table; out-of-range values stick to its ends.
    EXPECT_EQ(Flora::patchFlower(Biome::Meadow, 0.0f), BlockId::Lavender);
    EXPECT_EQ(Flora::patchFlower(Biome::Meadow, -3.0f), BlockId::Lavender);
    EXPECT_EQ(Flora::patchFlower(Biome::Meadow, 5.0f), Flora::patchFlower(Biome::Meadow, 0.9999f));
    EXPECT_EQ(Flora::patchFlower(Biome::Meadow, 5.0f), BlockId::Tulip);
    // A value inside the range must reach an entry between the two ends, which the clamped cases
    // alone would not show.
    EXPECT_EQ(Flora::patchFlower(Biome::Meadow, 0.26f), BlockId::OxeyeDaisy);
}
