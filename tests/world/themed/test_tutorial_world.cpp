/*
 * Pins down the tutorial world's fixed layout with literal coordinates: which columns and cells
 * belong to it, how its lesson stages advance, what its containers hold and which blocks its
 * stamping leaves behind. The rule tests call static TutorialWorld functions with plain values and
 * need no world. The container tests fill a local ContainerStore, and the chunk tests initialise
 * BlockRegistry, then either run full generation through WorldGen or call the stamp directly on a
 * hand-filled chunk. No test hands state to another, so a moved building shows up here as a
 * changed coordinate.
 */
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "world/Chunk.h"
#include "world/ContainerStore.h"
#include "world/gen/WorldGen.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

std::unique_ptr<Chunk> tutorialChunk(const WorldGen& gen, int cx, int cz)
{
    // Runs the full generator rather than the stamp alone, so a caller sees the campus as it ends
    // up over the generated terrain. Each call builds a fresh chunk.
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

} // namespace

TEST(TutorialWorld, SeedsCampusAndBridgeCells)
{
    EXPECT_TRUE(TutorialWorld::isSeed(3602012u));
    EXPECT_TRUE(TutorialWorld::isSeed(0xC3CED812u));
    EXPECT_FALSE(TutorialWorld::isSeed(0));
    // The columns sit on both sides of the border: x = 96 is inside and 97 outside, z = -48 inside
    // and -49 outside.
    struct Column {
        int x, z;
        bool campus;
    } columns[] = {{0, 100, true}, {1000, 1000, false}, {96, 150, true}, {97, 0, false}, {-96, -48, true}, {0, -49, false}};
    for (const Column& c : columns)
        EXPECT_EQ(TutorialWorld::inCampus(c.x, c.z), c.campus) << c.x << " " << c.z;
    // The build area is 5 by 3 cells in the single layer y = 66. The two accepted corners, (-2,
    // 15) and (2, 17), fix its extent, and the rejected cells leave it along x, y and z in turn.
    struct Cell {
        glm::ivec3 p;
        bool bridge;
    } cells[] = {{{0, 66, 16}, true}, {{-2, 66, 15}, true}, {{2, 66, 17}, true},
                 {{8, 66, 16}, false}, {{0, 65, 16}, false}, {{0, 66, 18}, false}};
    for (const Cell& c : cells)
        EXPECT_EQ(TutorialWorld::isBridgeBuildCell(c.p), c.bridge) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(TutorialWorld, StagesAdvanceOneAtATimeOnTheirOwnCondition)
{
    // A stage looks at its own condition alone. Stage 0 with every later goal met but no shelter
    // stays at 0, while stage 2 moves to 3 on the pickaxe even though shelter and wood are false.
    // Stage 4 needs four planks: 3 keeps it, 4 gives stage 5, which is the last. Out-of-range
    // stages are clamped first, so -3 acts as 0 and advances to 1, and 9 becomes 5.
    struct Case {
        int stage;
        bool shelter, wood, pickaxe, iron;
        int planks;
        int next;
    } cases[] = {
        {0, true, false, false, false, 0, 1}, {1, true, false, false, false, 0, 1}, {1, true, true, false, false, 0, 2},
        {4, true, true, true, true, 3, 4},    {4, true, true, true, true, 4, 5},    {5, true, true, true, true, 99, 5},
        {0, false, true, true, true, 9, 0},   {2, false, false, true, false, 0, 3}, {3, false, false, false, true, 0, 4},
        {-3, true, false, false, false, 0, 1}, {9, false, false, false, false, 0, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialWorld::nextStage(c.stage, c.shelter, c.wood, c.pickaxe, c.iron, c.planks), c.next)
            << "stage " << c.stage;

    // The text lookups clamp their index at both ends as well, so a bad stage number still yields
    // a usable line: stages end at 5, finale lines at 3.
    EXPECT_EQ(TutorialWorld::stageTitle(-3), "LOOK AND MOVE");
    EXPECT_EQ(TutorialWorld::stageTitle(9), "EXPLORE THE WORLD");
    EXPECT_EQ(TutorialWorld::stageInstruction(9), TutorialWorld::stageInstruction(5));
    EXPECT_NE(TutorialWorld::stageInstruction(5).find("star altar"), std::string::npos);
    EXPECT_EQ(TutorialWorld::finaleLessonLine(7), TutorialWorld::finaleLessonLine(3));
    EXPECT_EQ(TutorialWorld::finaleLessonLine(-1), TutorialWorld::finaleLessonLine(0));
    EXPECT_NE(TutorialWorld::finaleLessonLine(3).find("retries are free"), std::string::npos);
}

TEST(TutorialWorld, GateCellsAndFinaleArea)
{
    std::vector<glm::ivec3> visited;
    TutorialWorld::forEachGateCell([&](const glm::ivec3& c) { visited.push_back(c); });
    // Five cells in x (-2 to 2), four in y (65 to 68) and four in z (34 to 37) make 80. With x
    // innermost, index 5 is the first step in y, which leaves z outermost.
    ASSERT_EQ(visited.size(), 80u);
    EXPECT_EQ(visited.front(), glm::ivec3(-2, 65, 34));
    EXPECT_EQ(visited[5], glm::ivec3(-2, 66, 34)) << "x runs innermost";
    EXPECT_EQ(visited.back(), glm::ivec3(2, 68, 37));
    EXPECT_EQ(TutorialWorld::finaleLessonAltarPosition(), glm::ivec3(0, 65, 56));
    EXPECT_TRUE(TutorialWorld::inFinaleLessonArea({0.5f, 66.0f, 56.5f}));
    // Height plays no part: y = 200 is still inside, and x = 12.5 lies exactly on the rim.
    EXPECT_TRUE(TutorialWorld::inFinaleLessonArea({12.5f, 200.0f, 56.5f}));
    EXPECT_FALSE(TutorialWorld::inFinaleLessonArea({20.0f, 66.0f, 56.5f}));
}

TEST(TutorialWorld, StockingReplacesTheNineCampusContainers)
{
    ContainerStore store;
    ContainerStore::Slots old{};
    // Slot 5 lies beyond the three slots the shelter is given, so these apples would survive if
    // stocking merged into the old contents instead of replacing them.
    old[5].id = items::Apple;
    old[5].count = 60;
    store.set({0, 65, -27}, old);
    TutorialWorld::stockContainers(store);
    // The shelter's position was already in the store, so it is overwritten and adds no tenth
    // entry.
    EXPECT_EQ(store.entries.size(), 9u);
    const auto* shelter = store.get({0, 65, -27});
    ASSERT_NE(shelter, nullptr);
    EXPECT_EQ((*shelter)[0].id, itemOfBlock(BlockId::Planks));
    EXPECT_EQ((*shelter)[0].count, 8);
    EXPECT_EQ((*shelter)[5].count, 0) << "what was stored before is replaced";
    const auto* cellar = store.get({31, 58, 123});
    ASSERT_NE(cellar, nullptr);
    EXPECT_EQ((*cellar)[0].id, items::DiamondSword);
    EXPECT_EQ((*cellar)[5].id, items::DiamondBoots);
    EXPECT_EQ((*cellar)[6].count, 0);
}

TEST(TutorialWorld, CampusIsStampedInWritingOrder)
{
    BlockRegistry::init();
    const WorldGen gen(TutorialWorld::kSeed);
    EXPECT_EQ(gen.terrainHeightAt(0, -29), TutorialWorld::kGroundY);
    // Several of these cells are written more than once, and the expected block is that of the
    // last write. Reordering the building steps changes the results here even when each step stays
    // the same.
    struct Cell {
        int x, y, z;
        BlockId block;
    } cells[] = {
        {0, 65, 16, BlockId::Water},         // the gap's water is the last write
        {0, 66, 16, BlockId::Air},           // the bridge build cells stay open
        {0, 66, 13, BlockId::Planks},        // bridge end
        {-4, 66, 39, BlockId::Air},          // the district's ground cut the tower's north wall
        {-4, 66, 38, BlockId::Cobblestone},  // its south part stands
        {-35, 65, 5, BlockId::SweetPotatoCrop2},
        {0, 65, 34, BlockId::Wool},
        {0, 70, 35, BlockId::BlockOfGold},
        {0, 65, -34, BlockId::Air},          // the shelter's doorway
        {-7, 69, -30, BlockId::WoodOak},     // its half roof
        {5, 69, -30, BlockId::Air},
    };
    for (const Cell& c : cells) {
        // The shift rounds down and the mask stays positive, which negative coordinates need: x =
        // -35 gives chunk -3 and local 13, and -3 * 16 + 13 = -35.
        auto chunk = tutorialChunk(gen, c.x >> 4, c.z >> 4);
        EXPECT_EQ(chunk->getBlock(c.x & 15, c.y, c.z & 15), c.block) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(TutorialWorld, ChunksOutsideTheStampRangeAreLeftAlone)
{
    BlockRegistry::init();
    const WorldGen gen(TutorialWorld::kSeed);
    // Chunk x -7 ends at -97 and chunk z -4 at -49, one column past the campus border on each of
    // those sides.
    for (const ChunkPos p : {ChunkPos{7, 0}, ChunkPos{-7, 0}, ChunkPos{0, -4}, ChunkPos{0, 10}}) {
        Chunk c(p);
        // The sand column would reveal clearing or overwriting, and the empty cell checked below
        // would reveal a floor being laid.
        for (int y = 60; y < 80; ++y)
            c.setBlock(3, y, 3, BlockId::Sand);
        TutorialWorld::stamp(gen, c);
        for (int y = 60; y < 80; ++y)
            ASSERT_EQ(c.getBlock(3, y, 3), BlockId::Sand) << p.x << " " << p.z;
        EXPECT_EQ(c.getBlock(8, 64, 8), BlockId::Air);
    }
    // Chunk z -3 reaches z = -33, the shelter's far corner row: it is stamped.
    Chunk edge(ChunkPos{0, -3});
    TutorialWorld::stamp(gen, edge);
    EXPECT_EQ(edge.getBlock(0, 64, 15), BlockId::Planks);
}

// The finale area is a disc of radius 12 round (0.5, 56.5): its rim on all
// four sides is inside at any height, two hundredths beyond it is not.
TEST(TutorialWorld, FinaleAreaRimOnAllFourSides)
{
    for (const glm::vec2 d : {glm::vec2(12.0f, 0.0f), glm::vec2(-12.0f, 0.0f), glm::vec2(0.0f, 12.0f), glm::vec2(0.0f, -12.0f)}) {
        SCOPED_TRACE(testing::Message() << "side " << d.x << "," << d.y);
        EXPECT_TRUE(TutorialWorld::inFinaleLessonArea({0.5f + d.x, 200.0f, 56.5f + d.y}));
        // 12 * 1.02 = 12.24, so the outer probe is 0.24 past the rim. The rim values themselves
        // are exact in a float, so the inclusive edge is tested without rounding.
        EXPECT_FALSE(TutorialWorld::inFinaleLessonArea({0.5f + d.x * 1.02f, 66.0f, 56.5f + d.y * 1.02f}));
    }
}

TEST(TutorialWorld, EveryStockedContainerHoldsExactlyItsListedSlots)
{
    ContainerStore store;
    TutorialWorld::stockContainers(store);
    struct Stock {
        glm::ivec3 pos;
        std::vector<std::pair<ItemId, int>> slots;
    };
    // The position of a pair in its list is the slot number it must occupy.
    const Stock stocks[] = {
        {{0, 65, -27}, {{itemOfBlock(BlockId::Planks), 8}, {items::Bread, 4}, {itemOfBlock(BlockId::Torch), 8}}},
        {{-20, 65, -4}, {{itemOfBlock(BlockId::WoodOak), 8}, {items::Stick, 8}}},
        {{27, 65, -4}, {{items::Coal, 8}, {itemOfBlock(BlockId::Torch), 12}, {items::Apple, 3}}},
        {{0, 65, 10}, {{itemOfBlock(BlockId::Planks), 16}, {itemOfBlock(BlockId::Cobblestone), 16}}},
        {{-21, 66, 105}, {{items::LapisDust, 12}, {items::Compass, 1}, {items::Minimap, 1}, {items::Bread, 8}}},
        {{26, 66, 105}, {{items::CinnabarDust, 16}, {items::IronIngot, 6}, {items::FlintAndSteel, 1}}},
        {{0, 66, 129}, {{items::EyeOfTheSecond, 4}, {items::EmberkinPowder, 8}, {items::GoldIngot, 8}}},
        {{70, 66, 101}, {{items::Compass, 1}, {items::CookedFish, 8}, {items::GoldIngot, 4}}},
        {{31, 58, 123},
         {{items::DiamondSword, 1}, {items::DiamondPickaxe, 1}, {items::DiamondHelmet, 1}, {items::DiamondChest, 1},
          {items::DiamondLegs, 1}, {items::DiamondBoots, 1}}},
    };
    for (const Stock& st : stocks) {
        SCOPED_TRACE(testing::Message() << "container " << st.pos.x << "," << st.pos.y << "," << st.pos.z);
        const ContainerStore::Slots* slots = store.get(st.pos);
        ASSERT_NE(slots, nullptr);
        // Goes through the whole container, not just the listed part, so a stray extra stack fails
        // too. A slot counts as empty if either its id or its count says so.
        for (size_t i = 0; i < slots->size(); ++i) {
            const ItemStack& got = (*slots)[i];
            if (i < st.slots.size()) {
                EXPECT_EQ(got.id, st.slots[i].first) << "slot " << i;
                EXPECT_EQ(got.count, st.slots[i].second) << "slot " << i;
            } else {
                EXPECT_TRUE(got.id == ITEM_NONE || got.count <= 0) << "slot " << i;
            }
        }
    }
}
