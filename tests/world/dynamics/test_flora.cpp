/*
 * Checks the plant and soil rules in Flora and the FloraSystem sweep that applies them chunk by
 * chunk. Except for settleGenerated, which edits its chunk directly, the rules that change
 * something only fill a TickOutput with edits, drops, grown crops and ready trees, and the caller
 * applies them. Most sweep tests never do, so the world stays the same and each sweep is a fresh
 * try at the same cells; the last test applies everything and lets changes build up. Each test
 * calls BlockRegistry::init before it touches blocks.
 */
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <set>

using namespace tevak2;

namespace {

// A stone floor with grass on top over the chunks [0, n) x [0, n), stitched.
void floraTestField(World& w, int n, int y = 10)
{
    // Blocks go in first: the loop below visits only chunks that are loaded by then, and heights
    // computed earlier would miss the field.
    for (int z = 0; z < 16 * n; ++z)
        for (int x = 0; x < 16 * n; ++x) {
            w.setBlock(x, y - 1, z, BlockId::Stone);
            w.setBlock(x, y, z, BlockId::Grass);
        }
    for (const ChunkPos& p : w.loadedKeys()) {
        w.getChunk(p)->computeHeightmap();
        w.getChunk(p)->setState(Chunk::State::Stitched);
    }
}

// Call this after placing blocks on a finished field and before sweeping it, so the column heights
// take in the new blocks, such as a flower at y = 12 over grass at y = 10.
void floraTestRestitch(World& w)
{
    for (const ChunkPos& p : w.loadedKeys())
        w.getChunk(p)->computeHeightmap();
}

} // namespace

TEST(FloraRules, GroupsAndFooting)
{
    BlockRegistry::init();
    EXPECT_EQ(Flora::soilOf(BlockId::Grass), BlockId::Dirt);
    EXPECT_EQ(Flora::soilOf(BlockId::SakuraGrass), BlockId::SakuraDirt);
    // Air is the answer for a block that is not turf, so callers can tell "no soil" from a real
    // one.
    EXPECT_EQ(Flora::soilOf(BlockId::Dirt), BlockId::Air);
    EXPECT_FALSE(Flora::isTurf(BlockId::Podzol));
    EXPECT_FALSE(Flora::isTurf(BlockId::DirtPath));
    EXPECT_FALSE(Flora::isRootedPlant(BlockId::LilyPad));
    EXPECT_FALSE(Flora::isRootedPlant(BlockId::Sugarcane));
    EXPECT_TRUE(Flora::isRootedPlant(BlockId::RedMushroom));
    EXPECT_FALSE(Flora::isFlower(BlockId::BrownMushroom));
    EXPECT_FALSE(Flora::isFlower(BlockId::Fern));
    EXPECT_TRUE(Flora::isFlower(BlockId::Edelweiss));
    EXPECT_TRUE(Flora::isGroundCover(BlockId::Fern));
    EXPECT_FALSE(Flora::isGroundCover(BlockId::DeadBush));

    struct Case {
        BlockId plant, ground;
        bool stands;
    };
    // Footing is loose for land plants: a flower stands even on stone bricks, but water, air or
    // another plant will not hold one. The lily pad is the reverse and needs water.
    const Case cases[] = {
        {BlockId::Dandelion, BlockId::Grass, true},  {BlockId::Flower, BlockId::StoneBricks, true},
        {BlockId::Dandelion, BlockId::Air, false},   {BlockId::Fern, BlockId::Water, false},
        {BlockId::Fern, BlockId::TallGrass, false},  {BlockId::LilyPad, BlockId::Water, true},
        {BlockId::LilyPad, BlockId::Grass, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Flora::canStandOn(c.plant, c.ground), c.stands)
            << static_cast<int>(c.plant) << " on " << static_cast<int>(c.ground);
}

TEST(FloraRules, BiomePicks)
{
    BlockRegistry::init();
    std::set<BlockId> plains, taiga, mountains;
    // The multiplier spreads the hashes, yet the largest is 1999 x 40503 = 80965497, under 2 % of
    // the 32-bit range. A pick that used only the top bits would hardly vary here and would miss
    // some of the six plains flowers.
    for (uint32_t h = 0; h < 2000; ++h) {
        EXPECT_TRUE(Flora::isRootedPlant(Flora::pickGroundCover(Biome::Savanna, h * 40503u)));
        plains.insert(Flora::pickFlower(Biome::Plains, h * 40503u));
        taiga.insert(Flora::pickFlower(Biome::Taiga, h * 40503u));
        mountains.insert(Flora::pickFlower(Biome::Mountains, h * 40503u));
    }
    EXPECT_EQ(plains.size(), 6u);
    EXPECT_TRUE(plains.count(BlockId::Sunflower));
    EXPECT_FALSE(plains.count(BlockId::Edelweiss));
    EXPECT_TRUE(taiga.count(BlockId::Foxglove));
    EXPECT_FALSE(taiga.count(BlockId::Sunflower));
    EXPECT_TRUE(mountains.count(BlockId::Edelweiss));
    EXPECT_EQ(Flora::patchFlower(Biome::Meadow, 0.0f), BlockId::Lavender);
    // A patch value past the end is held to the last flower instead of reading beyond the table.
    EXPECT_EQ(Flora::patchFlower(Biome::Meadow, 5.0f), Flora::patchFlower(Biome::Meadow, 0.9999f));
}

TEST(FloraRules, PlantsPopOverARemovedBlockWithTheirDrops)
{
    BlockRegistry::init();
    World w;
    struct Case {
        int x;
        BlockId plant;
        BlockId ground;
        ItemId drop;
        int minCount, maxCount; // 0 pops nothing
    };
    const Case cases[] = {
        {0, BlockId::Dandelion, BlockId::Air, static_cast<ItemId>(BlockId::Dandelion), 1, 1},
        {2, BlockId::DeadBush, BlockId::Air, items::Stick, 1, 2},
        {4, BlockId::LilyPad, BlockId::Stone, static_cast<ItemId>(BlockId::LilyPad), 1, 1},
        {6, BlockId::Tulip, BlockId::Grass, ITEM_NONE, 0, 0},
        {8, BlockId::BrownMushroom, BlockId::Air, items::Mushroom, 1, 1},
    };
    for (const Case& c : cases) {
        w.setBlock(c.x, 10, 0, c.ground);
        w.setBlock(c.x, 11, 0, c.plant);
        Flora::TickOutput out;
        // The position is that of the ground cell, not the plant: the rule looks upward from a
        // block that was just changed or removed.
        Flora::popUnsupported(w, {c.x, 10, 0}, 77u, out);
        SCOPED_TRACE(static_cast<int>(c.plant));
        if (c.maxCount == 0) {
            EXPECT_TRUE(out.edits.empty());
            continue;
        }
        ASSERT_EQ(out.edits.size(), 1u);
        EXPECT_EQ(out.edits[0].pos, glm::ivec3(c.x, 11, 0));
        // An edit names the block it expects to replace, so a caller can drop it if the cell has
        // changed in the meantime.
        EXPECT_EQ(out.edits[0].expect, c.plant);
        EXPECT_EQ(out.edits[0].block, BlockId::Air);
        ASSERT_EQ(out.drops.size(), 1u);
        EXPECT_EQ(out.drops[0].id, c.drop);
        EXPECT_GE(out.drops[0].count, c.minCount);
        EXPECT_LE(out.drops[0].count, c.maxCount);
    }
    // A stack of plants all pops; loose ground cover drops nothing.
    w.setBlock(12, 11, 0, BlockId::Fern);
    // Cell (12, 10, 0) was never set and reads as air. The fern at 11 loses its footing and takes
    // the flower at 12 with it: two edits, but one drop, at the flower's height.
    w.setBlock(12, 12, 0, BlockId::Flower);
    Flora::TickOutput out;
    Flora::popUnsupported(w, {12, 10, 0}, 3u, out);
    EXPECT_EQ(out.edits.size(), 2u);
    ASSERT_EQ(out.drops.size(), 1u);
    EXPECT_EQ(out.drops[0].pos, glm::ivec3(12, 12, 0));
}

TEST(FloraRules, SettlingTurnsOnlyCoveredTurfToSoil)
{
    BlockRegistry::init();
    Chunk c(ChunkPos{0, 0});
    for (int x = 0; x < 3; ++x)
        c.setBlock(x, 20, 0, BlockId::Grass);
    // Only the lower grass of this column turns to dirt. The upper one has open air above it and
    // stays, and a flower, as in the third column, does not count as cover.
    c.setBlock(0, 21, 0, BlockId::Grass); // grass on grass
    c.setBlock(1, 21, 0, BlockId::WoodOak);
    c.setBlock(2, 21, 0, BlockId::Dandelion);
    c.computeHeightmap();
    Flora::settleGenerated(c);
    EXPECT_EQ(c.getBlock(0, 21, 0), BlockId::Grass);
    EXPECT_EQ(c.getBlock(0, 20, 0), BlockId::Dirt);
    EXPECT_EQ(c.getBlock(1, 20, 0), BlockId::Dirt);
    EXPECT_EQ(c.getBlock(2, 20, 0), BlockId::Grass);
}

TEST(FloraRules, BoneMeal)
{
    BlockRegistry::init();
    World w;
    floraTestField(w, 1);
    Flora::TickOutput out;
    ASSERT_TRUE(Flora::applyBoneMeal(w, {8, 10, 8}, {}, 1234u, out));
    EXPECT_GE(out.edits.size(), 8u);
    // Offsets of up to 3 span a 7 x 7 square of 49 cells, so with at most 37 edits a patch never
    // fills it.
    EXPECT_LE(out.edits.size(), 37u);
    for (const Flora::Edit& e : out.edits) {
        EXPECT_TRUE(Flora::isRootedPlant(e.block));
        EXPECT_NE(e.block, BlockId::DeadBush);
        EXPECT_EQ(e.pos.y, 11);
        EXPECT_LE(std::abs(e.pos.x - 8), 3);
        EXPECT_LE(std::abs(e.pos.z - 8), 3);
    }

    // Grass with a block on it has no room for plants, so the call is refused and must leave the
    // output untouched.
    w.setBlock(2, 11, 2, BlockId::Stone);
    out.clear();
    EXPECT_FALSE(Flora::applyBoneMeal(w, {2, 10, 2}, {}, 1234u, out));
    EXPECT_TRUE(out.empty());

    // Used on a flower, bone meal spreads that same flower, and only into cells that are empty.
    w.setBlock(8, 11, 8, BlockId::Tulip);
    out.clear();
    ASSERT_TRUE(Flora::applyBoneMeal(w, {8, 11, 8}, {}, 99u, out));
    for (const Flora::Edit& e : out.edits) {
        EXPECT_EQ(e.block, BlockId::Tulip);
        EXPECT_EQ(e.expect, BlockId::Air);
    }

    // The growth stage is the block state, and 2 is ripe for this crop. A refusal adds nothing,
    // which is why the next call can go without clear and still find exactly one entry, carrying
    // the new stage 2.
    w.setBlockWithState(4, 11, 4, BlockId::SweetPotatoCrop0, 2);
    out.clear();
    EXPECT_FALSE(Flora::applyBoneMeal(w, {4, 11, 4}, {}, 1u, out)) << "a ripe crop";
    w.setBlockWithState(4, 11, 4, BlockId::SweetPotatoCrop0, 1);
    EXPECT_TRUE(Flora::applyBoneMeal(w, {4, 11, 4}, {}, 1u, out));
    ASSERT_EQ(out.cropGrown.size(), 1u);
    EXPECT_EQ(out.cropGrown[0].second, 2);
    // A sapling at its last stage is reported in readyTrees with no edit, because growing the tree
    // is left to the caller.
    w.setBlockWithState(6, 11, 4, BlockId::BerrySapling, 2);
    out.clear();
    EXPECT_TRUE(Flora::applyBoneMeal(w, {6, 11, 4}, {}, 1u, out));
    EXPECT_EQ(out.readyTrees.size(), 1u);
    EXPECT_TRUE(out.edits.empty());
}

TEST(FloraSweep, QueueAndPace)
{
    BlockRegistry::init();
    World w;
    FloraSystem f;
    Flora::TickOutput out;
    // A frame time of 0 fills the queue without sweeping anything. Radius 2 gives 25 chunks per
    // centre; the two squares share 20, so 25 + 25 - 20 = 30 are queued once each. Chunks need not
    // be loaded to be queued.
    f.tick(w, {{0, 0}, {1, 0}}, 2, 0.0f, {}, out);
    EXPECT_EQ(f.queued(), 30u) << "two 5 x 5 squares one chunk apart";

    FloraSystem g;
    g.tick(w, {{0, 0}}, 3, 0.0f, {}, out);
    const size_t before = g.queued();
    g.tick(w, {{0, 0}}, 3, 1000.0f, {}, out);
    EXPECT_EQ(before - g.queued(), 6u) << "a long frame sweeps at most six chunks";

    for (const float dt : {0.016f, 0.05f, 0.25f}) {
        FloraSystem h;
        h.tick(w, {{0, 0}}, 3, 0.0f, {}, out);
        float t = 0.0f;
        // A round over the 49 chunks of radius 3 should take the same time at any frame length;
        // the 0.5 s of slack is two of the longest frames. The loop ends only if a tick can leave
        // the queue empty, so refilling within the same call would run it to the 100000 limit.
        for (int i = 0; i < 100000 && h.queued() > 0; ++i) {
            h.tick(w, {{0, 0}}, 3, dt, {}, out);
            t += dt;
        }
        EXPECT_NEAR(t, FloraSystem::kSweepSeconds, 0.5f) << "frame " << dt;
    }
}

TEST(FloraSweep, CropsAndSaplingsGrowAtTheirChances)
{
    BlockRegistry::init();
    World w;
    floraTestField(w, 1);
    for (int i = 0; i < 16; ++i) {
        // Three rows of 16 crops: on plain grass, on manure, and already ripe. Rows are told apart
        // below by their z.
        w.setBlockWithState(i, 11, 0, BlockId::SweetPotatoCrop0, 0);
        w.setBlock(i, 10, 2, BlockId::Manure);
        w.setBlockWithState(i, 11, 2, BlockId::SweetPotatoCrop0, 0);
        w.setBlockWithState(i, 11, 4, BlockId::SweetPotatoCrop0, 2);
    }
    // This sapling stands on plain grass, not tilled ground, so each sweep breaks it into seeds.
    // The break is never applied, which is how one sapling yields 200.
    w.setBlock(8, 11, 8, BlockId::BerrySapling);
    floraTestRestitch(w);
    FloraSystem f;
    // The fixed seed makes the counts below repeatable; another value, or a change in how many
    // random numbers a sweep draws, gives other counts.
    f.rng = 659918u;
    int plain = 0, manure = 0, ripe = 0, seeds = 0;
    Flora::TickOutput out;
    for (int s = 0; s < 200; ++s) {
        out.clear();
        f.sweepChunk(w, *w.getChunk({0, 0}), {}, out);
        for (const auto& [pos, stage] : out.cropGrown) {
            if (pos.z == 0)
                ++plain;
            else if (pos.z == 2)
                ++manure;
            else if (pos.z == 4)
                ++ripe;
        }
        for (const auto& [pos, item] : out.brokenSaplings)
            seeds += item == items::BerrySeeds;
    }
    // 16 crops over 200 sweeps make 3200 tries per row. The bounds keep plain growth between 12.5
    // % and 20 % (400 and 640) and growth on manure between 50 % and 60 % (1600 and 1920).
    EXPECT_GE(plain, 401);
    EXPECT_LE(plain, 639);
    EXPECT_GE(manure, 1601);
    EXPECT_LE(manure, 1919);
    EXPECT_EQ(ripe, 0);
    EXPECT_EQ(seeds, 200);
}

TEST(FloraSweep, TurfAndPathRules)
{
    BlockRegistry::init();
    World w;
    floraTestField(w, 1);
    w.setBlock(3, 11, 3, BlockId::Stone);        // covered grass
    w.setBlock(6, 10, 6, BlockId::DirtPath);
    w.setBlock(6, 11, 6, BlockId::Stone);        // built-over path
    w.setBlock(9, 10, 9, BlockId::DirtPath);
    w.setBlock(9, 11, 9, BlockId::Glass);        // path under glass stays
    w.setBlock(12, 12, 12, BlockId::Dandelion);  // flower over air
    w.setBlock(13, 11, 13, BlockId::Fern);
    // The sweep is milder than canStandOn, which refuses a fern on tall grass: it pops the flower
    // over air but leaves a plant on a plant alone.
    w.setBlock(13, 12, 13, BlockId::Fern);       // plant on a plant stays
    for (const glm::ivec3 soil : {glm::ivec3(1, 10, 12), glm::ivec3(2, 10, 12), glm::ivec3(3, 10, 12)})
        w.setBlock(soil.x, soil.y, soil.z, BlockId::Podzol);
    w.setBlock(4, 10, 12, BlockId::CoarseDirt);
    w.setBlock(5, 10, 12, BlockId::CursedDirt);
    floraTestRestitch(w);
    FloraSystem f;
    f.rng = 42u;
    int decays = 0, visits = 0;
    bool pathToDirt = false, glassPath = false, popped = false, plantOnPlant = false, wrongSpread = false;
    for (int s = 0; s < 300; ++s) {
        Flora::TickOutput out;
        f.sweepChunk(w, *w.getChunk({0, 0}), {}, out);
        ++visits;
        for (const Flora::Edit& e : out.edits) {
            decays += e.pos == glm::ivec3(3, 10, 3) && e.block == BlockId::Dirt;
            pathToDirt |= e.pos == glm::ivec3(6, 10, 6) && e.block == BlockId::Dirt;
            // No block is compared here or for the upper fern, since an edit of any kind at those
            // cells would be wrong.
            glassPath |= e.pos == glm::ivec3(9, 10, 9);
            popped |= e.pos == glm::ivec3(12, 12, 12) && e.block == BlockId::Air;
            plantOnPlant |= e.pos == glm::ivec3(13, 12, 13);
            // Looks at what would be replaced, so an edit to one of these soils anywhere in the
            // chunk counts, whatever it would become.
            wrongSpread |= e.expect == BlockId::Podzol || e.expect == BlockId::CoarseDirt ||
                           e.expect == BlockId::CursedDirt;
        }
    }
    // The covered grass is never really turned, so all 300 sweeps roll for it again; about 100
    // decays are expected, and roughly 70 to 130 pass.
    EXPECT_NEAR(static_cast<float>(decays) / static_cast<float>(visits), 1.0f / 3.0f, 0.1f);
    EXPECT_TRUE(pathToDirt);
    EXPECT_FALSE(glassPath);
    EXPECT_TRUE(popped);
    EXPECT_FALSE(plantOnPlant);
    EXPECT_FALSE(wrongSpread) << "grass spreads only onto dirt";
}

TEST(FloraSweep, GrassSpreadsOntoLitDirt)
{
    BlockRegistry::init();
    World w;
    floraTestField(w, 1);
    // One dirt cell with grass on all four sides. Spreading is a matter of chance, so up to 40
    // sweeps are allowed and the loop stops at the first hit.
    w.setBlock(7, 10, 8, BlockId::Dirt);
    floraTestRestitch(w);
    FloraSystem f;
    bool spread = false;
    for (int s = 0; s < 40 && !spread; ++s) {
        Flora::TickOutput out;
        f.sweepChunk(w, *w.getChunk({0, 0}), {}, out);
        for (const Flora::Edit& e : out.edits)
            spread |= e.pos == glm::ivec3(7, 10, 8) && e.expect == BlockId::Dirt && e.block == BlockId::Grass;
    }
    EXPECT_TRUE(spread);
}

// A day of the sweep over a 3 x 3 chunk field, its output applied the way the
// game applies it: a bare dirt patch greens over and saplings on tilled ground
// grow through their stages to trees.
TEST(FloraSweep, ASimulatedDayGreensDirtAndRipensSaplings)
{
    BlockRegistry::init();
    World w;
    floraTestField(w, 3);
    for (int x = 20; x < 25; ++x)
        for (int z = 20; z < 25; ++z)
            w.setBlock(x, 10, z, BlockId::Dirt);
    for (int i = 0; i < 4; ++i) {
        // The four saplings stand at x = 30, 32, 34 and 36, on both sides of the chunk border at
        // 32, so growth is seen in two chunks.
        w.setBlock(30 + 2 * i, 10, 30, BlockId::TilledSakuraGrass);
        w.setBlockWithState(30 + 2 * i, 11, 30, BlockId::BerrySapling, 0);
    }
    floraTestRestitch(w);
    FloraSystem f;
    f.rng = FloraSystem::seedFor(2024u);
    Flora::TickOutput out;
    int trees = 0;
    for (int i = 0; i < 24000; ++i) { // 1200 s at 20 ticks a second
        out.clear();
        // Centre (1, 1) with radius 1 covers exactly the nine chunks of the field.
        f.tick(w, {{1, 1}}, 1, 0.05f, {}, out);
        // Edits are computed before any is applied, so an earlier one may have changed the cell;
        // the comparison skips those that no longer fit.
        for (const Flora::Edit& e : out.edits)
            if (w.getBlock(e.pos.x, e.pos.y, e.pos.z) == e.expect)
                w.setBlock(e.pos.x, e.pos.y, e.pos.z, e.block);
        // Growth lasts only if the stage is written back, because the next sweep reads it from the
        // world; without this a sapling would stay at 0.
        for (const auto& [pos, stage] : out.cropGrown)
            w.setBlockState(pos.x, pos.y, pos.z, stage);
        for (const auto& [pos, sapling] : out.readyTrees) {
            if (w.getBlock(pos.x, pos.y, pos.z) == sapling) {
                // Replacing the sapling also keeps it from being reported again, so each is
                // counted once and 4 means all of them.
                w.setBlock(pos.x, pos.y, pos.z, BlockId::WoodOak); // the game grows the tree here
                ++trees;
            }
        }
    }
    int dirt = 0;
    for (int x = 20; x < 25; ++x)
        for (int z = 20; z < 25; ++z)
            dirt += w.getBlock(x, 10, z) == BlockId::Dirt;
    // One greened cell of the 25 is enough, as the pace of spreading is not what is tested.
    EXPECT_LT(dirt, 25) << "grass crept onto the patch";
    EXPECT_EQ(trees, 4) << "every sapling ripened into a tree";
}
