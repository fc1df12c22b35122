// Breaking blocks through the real controller: timing by tool, the single
// block edit with its relight and remesh, Creative's interval, and the rules
// of who may break what.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "world/GameRules.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "inventory/Inventory.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Drives the player controller frame by frame at 60 updates a second and checks what mining does
// to the world, its light, the mesh requests and the reports sent out. The fixture builds a lit
// floor, holds the attack button down and records the controller's callbacks in vectors, so a test
// sets a block and a tool, runs frames and reads world and vectors afterwards. Tests of single
// edits call the controller's edit methods directly. The plain tests at the end need no world:
// they put tables of mode, block, tool and dimension to the controller's static rules, once the
// registries are filled.
constexpr double kBreakDt = 1.0 / 60.0;
// One cell clear of the floor, whose highest blocks are at y = 63, and well inside chunk 0,0, so
// breaking it touches no neighbouring chunk.
const glm::ivec3 kTarget(3, 65, 3);

// A lit stone floor (top at 64) over chunks 0..1 x 0..1, a stone target
// block, and a player five blocks away looking at its centre.
class BreakRig : public ::testing::Test {
protected:
    // Each test gets a fresh world from here. Chunks are lit one by one as they are built, and
    // their borders are joined only when the four of them are in the world.
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // A switch shared by the whole program, not by this rig alone, so a test that turns it off
        // must turn it on again.
        Lighting::setIncremental(true);
        for (int cz = 0; cz < 2; ++cz) {
            for (int cx = 0; cx < 2; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 60; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                Lighting::computeChunk(*chunk);
                world.insertChunk(chunk);
            }
        }
        // Kept apart from the loop above because light crosses a border only when the chunk on the
        // other side is there; stitching while inserting would miss chunks still to come.
        for (int cz = 0; cz < 2; ++cz)
            for (int cx = 0; cx < 2; ++cx)
                Lighting::stitchBorders(world, {cx, cz}, 1);
        controller.world = &world;
        controller.inventory = &inventory;
        controller.settings = &settings;
        // The callbacks only append to the vectors, so a test can check how often and in what
        // order the controller called them.
        controller.onRemeshChunk = [this](ChunkPos p) { remeshed.push_back(p); };
        controller.onBlockBroken = [this](const glm::ivec3& c, BlockId b, uint8_t s) { broken.push_back({c, b, s}); };
        input.mouseNow[0] = 1; // attack held throughout
        aimAt(kTarget, {3.5f, 64.0f, 8.5f});
    }

    // The camera has to be moved to the new feet before it is turned, since lookAt is given a
    // point and the direction to it depends on where the eye is. Half a block is added to reach
    // the centre of the cell.
    void aimAt(const glm::ivec3& cell, const glm::vec3& feet)
    {
        player.pos = feet;
        player.onGround = true;
        player.syncCamera();
        player.camera.lookAt(glm::vec3(cell) + glm::vec3(0.5f));
    }

    // Writes to the world directly and not through the controller's editBlock, so the light must
    // be mended here. Without that step the target cell would keep the light it had as air.
    void placeTarget(BlockId id = BlockId::Stone, uint8_t state = 0)
    {
        world.setBlockWithState(kTarget.x, kTarget.y, kTarget.z, id, state);
        // Air is given as the former block and the new one as its replacement.
        Lighting::editLight(world, kTarget.x, kTarget.y, kTarget.z, BlockId::Air, id);
    }

    // Any block but air counts as standing, so tests can use it for dirt, ore or logs as well as
    // stone.
    bool targetStands() const { return world.getBlock(kTarget.x, kTarget.y, kTarget.z) != BlockId::Air; }

    // Frames of holding until the target is gone; 0 when it still stands after 30 s.
    int framesToBreak()
    {
        // 1800 frames at 60 a second make the 30 seconds. Counting starts at 1, so a block that
        // goes on the first frame gives 1 and the 0 below is left to mean failure.
        for (int j = 1; j <= 1800; ++j) {
            // The clock runs on across calls within a test and is not reset, so time passed to the
            // controller does not go backwards.
            clock += kBreakDt;
            controller.update(input, kBreakDt, false, clock, 0.12f);
            if (!targetStands())
                return j;
        }
        return 0;
    }

    // Fills slot 0, from which the tests mine. ITEM_NONE becomes an empty stack, not a stack of
    // one nothing.
    void hold(ItemId item) { inventory.slot(0) = item == ITEM_NONE ? ItemStack() : ItemStack(item, 1); }

    // One call of onBlockBroken: the cell, and the block and state it reported, kept because the
    // world itself holds air there by the time a test looks.
    struct Broken {
        glm::ivec3 cell;
        BlockId block;
        uint8_t state;
    };

    World world;
    Inventory inventory;
    Settings settings;
    Player player;
    // Must stay below player: members are built in the order they are declared, and this one is
    // built from the player. Later changes to the player, such as mode or difficulty, reach the
    // controller.
    PlayerController controller{player};
    Input input;
    double clock = 0.0;
    std::vector<ChunkPos> remeshed;
    std::vector<Broken> broken;
};

// Stone (hardness 5) by hand and per pickaxe: 5 s / tool speed, to the frame.
TEST_F(BreakRig, StoneTakesItsTimeByHandAndPerPickaxeTier)
{
    struct Case {
        ItemId item;
        float seconds;
    };
    // At 60 frames a second the wooden pickaxe's 2.5 s is 150 frames, the stone one's 1.25 s is 75
    // and the golden one's 5/12 s is 25.
    const Case cases[] = {
        {ITEM_NONE, 5.0f},
        {items::WoodSword, 5.0f}, // wrong tool class: speed 1
        {items::WoodPickaxe, 5.0f / 2.0f},
        {items::StonePickaxe, 5.0f / 4.0f},
        {items::IronPickaxe, 5.0f / 6.0f},
        {items::DiamondPickaxe, 5.0f / 8.0f},
        {items::GoldenPickaxe, 5.0f / 12.0f},
        {items::SteelPickaxe, 5.0f / 6.0f},
    };
    for (const Case& c : cases) {
        placeTarget();
        hold(c.item);
        const int frames = framesToBreak();
        // One frame of slack is needed because a break can only land on a whole frame: the diamond
        // pickaxe's 0.625 s is 37.5 frames, so 38 frames gives 0.633 s. The small extra absorbs
        // rounding.
        EXPECT_NEAR(frames * kBreakDt, c.seconds, kBreakDt + 1e-4) << ItemRegistry::get(c.item).name;
        // Let go between blocks so progress starts afresh.
        input.mouseNow[0] = 0;
        controller.update(input, kBreakDt, false, clock, 0.12f);
        input.mouseNow[0] = 1;
    }
}

TEST_F(BreakRig, SurvivalIgnoresTheMiningSpeedSettingAndNightmareDoubles)
{
    // Nothing is put in the hand, so each stone takes 5 s, or 300 frames, whatever the setting. If
    // the setting counted here, the factor of 4 either way would be far outside the one frame
    // allowed.
    for (float speed : {0.25f, 1.0f, 4.0f}) {
        settings.miningSpeed = speed;
        placeTarget();
        EXPECT_NEAR(framesToBreak(), 300, 1) << speed;
    }
    player.difficulty = Difficulty::Nightmare;
    // Half a second doubled is 1 s, hence the 60 frames expected below.
    placeTarget(BlockId::Dirt); // 0.5 s, doubled
    EXPECT_NEAR(framesToBreak(), 60, 1);
}

TEST_F(BreakRig, TheEditRelightsRemeshesAndReportsOnce)
{
    placeTarget();
    hold(items::DiamondPickaxe);
    // Solid stone holds no sky light. Checking this first makes the 15 found afterwards proof that
    // the break relit the cell.
    ASSERT_EQ(world.getSky(kTarget.x, kTarget.y, kTarget.z), 0);
    std::shared_ptr<Chunk> chunk = world.getChunk({0, 0});
    // The flag and the list are cleared after the target is placed, so what is found later can
    // come only from the break.
    chunk->setMeshDirty(false);
    remeshed.clear();
    ASSERT_GT(framesToBreak(), 0);
    EXPECT_EQ(world.getSky(kTarget.x, kTarget.y, kTarget.z), 15);
    EXPECT_TRUE(chunk->meshDirty());
    // The target is away from the chunk's edges, so exactly one chunk is asked for.
    ASSERT_EQ(remeshed.size(), 1u);
    EXPECT_EQ(remeshed[0], (ChunkPos{0, 0}));
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].cell, kTarget);
    EXPECT_EQ(broken[0].block, BlockId::Stone);
    EXPECT_GT(player.miningStat.xp + static_cast<float>(player.miningStat.level), 0.0f);
}

// The remesh is asked for only once the light is repaired: a mesh copied at
// the ask must not see a broken block's cell still dark or a placed one's
// column still in full sky, next to the edge and away from it.
TEST_F(BreakRig, RemeshIsAskedOnlyOnceTheLightIsRepaired)
{
    // Both start at -1, which is no light level, so a callback that was not called fails the
    // checks instead of passing by chance.
    struct Seen {
        int belowPlaced = -1;
        int brokenCell = -1;
    };
    // The first cell is inside its chunk; the second, at x = 15, is in the last column, where the
    // neighbour is concerned too.
    for (const glm::ivec3 cell : {glm::ivec3(5, 66, 5), glm::ivec3(15, 66, 5)}) {
        Seen seen;
        // The light is read inside the callback, at the moment of asking, because a reading after
        // editBlock returns could not tell which came first. It refers to this pass's variables,
        // so it is set anew before each edit.
        controller.onRemeshChunk = [&](ChunkPos) { seen.belowPlaced = world.getSky(cell.x, cell.y - 1, cell.z); };
        ASSERT_TRUE(controller.editBlock(cell, BlockId::Stone, 0));
        // The open air under the new stone had sky 15. With the column above cut off, light comes
        // in from the cells beside it one step weaker, 15 - 1 = 14; a 15 here would be the old
        // light.
        EXPECT_EQ(seen.belowPlaced, 14) << cell.x << ": the mesh was asked for under the old light";
        controller.onRemeshChunk = [&](ChunkPos) { seen.brokenCell = world.getSky(cell.x, cell.y, cell.z); };
        ASSERT_TRUE(controller.editBlock(cell, BlockId::Air, 0));
        EXPECT_EQ(seen.brokenCell, 15) << cell.x << ": the mesh was asked for with the broken cell still dark";
    }
}

// With incremental light off, an edit leaves relighting to a queue, which is why pending relights
// are expected at the end.
TEST_F(BreakRig, BorderEditRemeshesTheNeighbourAndFullRelightQueues)
{
    Lighting::setIncremental(false);
    // x = 15 is the last column of chunk 0 and x = 16 the first of chunk 1, while z = 5 is away
    // from any edge. So two chunks are remeshed, the neighbour second.
    const glm::ivec3 border(15, 64, 5);
    EXPECT_TRUE(controller.editBlock(border, BlockId::Stone, 0));
    // Restored straight after the edit and before any ASSERT, which could leave the test early and
    // carry the switch over into later tests.
    Lighting::setIncremental(true);
    EXPECT_EQ(world.getBlock(15, 64, 5), BlockId::Stone);
    ASSERT_EQ(remeshed.size(), 2u);
    EXPECT_EQ(remeshed[1], (ChunkPos{1, 0}));
    EXPECT_GT(world.pendingRelights(), 0u);
}

TEST_F(BreakRig, RefusedEditsLeaveEverythingAlone)
{
    // y = 256 lies above the range of cells that can be edited.
    EXPECT_FALSE(controller.editBlock({3, 256, 3}, BlockId::Stone, 0));
    EXPECT_FALSE(controller.editBlock({40, 64, 3}, BlockId::Stone, 0)); // chunk 2 is not loaded
    // A guard that returns true refuses the cell. It is set only now, so the two refusals above
    // owe nothing to it.
    world.editGuard = [](const glm::ivec3& c) { return c.x == 5; };
    EXPECT_FALSE(controller.editBlock({5, 64, 5}, BlockId::Stone, 0));
    EXPECT_TRUE(remeshed.empty());
    EXPECT_EQ(world.getBlock(5, 64, 5), BlockId::Air);
    // Asking for a cell in an absent chunk must not create that chunk; 40 / 16 puts the cell in
    // chunk 2.
    EXPECT_EQ(world.getChunk({2, 0}), nullptr);
}

// Creative breaks on the first frame, then once per interval while held:
// from the game rule when rules are set, else from the mining speed setting.
TEST_F(BreakRig, CreativeBreaksAtItsFixedInterval)
{
    struct Case {
        int ruleTicks; // -1: no rules
        float miningSpeed;
        int breaksIn2s;
    };
    // At setting 1 the interval is 0.2 s, so 2 s hold 10 breaks; at 0.2 it is 0.8 s, with breaks
    // at 0, 0.8 and 1.6 s. Rule values count 20 to the second: 4 gives 0.2 s, and 10 breaks
    // although the setting of 0.25 alone would allow about 3.
    const Case cases[] = {
        {-1, 1.0f, 10}, {-1, 4.0f, 40}, {-1, 0.2f, 3}, {4, 0.25f, 10}, {20, 1.0f, 2},
    };
    player.mode = GameMode::Creative;
    for (const Case& c : cases) {
        GameRules rules;
        rules.creativeBlockBreakingSpeed = c.ruleTicks;
        // The controller keeps a pointer to the rules of this pass, so it is set again on each
        // pass before the next update.
        controller.rules = c.ruleTicks >= 0 ? &rules : nullptr;
        settings.miningSpeed = c.miningSpeed;
        // One update with the button up ends the previous hold, so that each case starts with a
        // fresh press and its immediate first break.
        input.mouseNow[0] = 0;
        controller.update(input, kBreakDt, false, clock, 0.12f);
        input.mouseNow[0] = 1;
        int breaks = 0;
        for (int j = 0; j < 120; ++j) {
            // A broken target is put back before the next update, so the interval alone limits the
            // count and not a lack of blocks.
            if (!targetStands())
                placeTarget();
            clock += kBreakDt;
            controller.update(input, kBreakDt, false, clock, 0.12f);
            breaks += targetStands() ? 0 : 1;
        }
        EXPECT_NEAR(breaks, c.breaksIn2s, 1) << c.ruleTicks << " " << c.miningSpeed;
    }
    // The rules it pointed to ended with the loop.
    controller.rules = nullptr;
}

// The player looks along -z and hits the +z face, so the plane broken is x by y, centred on the
// target at 3,65,3.
TEST_F(BreakRig, SteelToolsBreakThreeByThreeInTheFacePlane)
{
    // A 3 x 3 wall of stone facing the player, one cell thick at z = 3.
    for (int x = 2; x <= 4; ++x)
        for (int y = 64; y <= 66; ++y)
            world.setBlock(x, y, 3, BlockId::Stone);
    // Shows that the tool breaks one layer only; a cube of 3 x 3 x 3 would take this block as
    // well.
    world.setBlock(3, 65, 2, BlockId::Stone); // behind the target, out of the plane
    hold(items::SteelPickaxe);
    ASSERT_GT(framesToBreak(), 0);
    for (int x = 2; x <= 4; ++x)
        for (int y = 64; y <= 66; ++y)
            EXPECT_EQ(world.getBlock(x, y, 3), BlockId::Air) << x << "," << y;
    EXPECT_EQ(world.getBlock(3, 65, 2), BlockId::Stone);
    // Each of the nine blocks is reported by itself, not the swing as one break.
    EXPECT_EQ(broken.size(), 9u);
}

TEST_F(BreakRig, BreakingEitherBedHalfRemovesBothAndReportsTheFoot)
{
    // Facing 1 steps +x from the foot to the head's opposite: head at foot - (1, 0, 0).
    for (bool clickHead : {false, true}) {
        broken.clear();
        const glm::ivec3 foot(6, 64, 6);
        const glm::ivec3 head(5, 64, 6);
        world.setBlockWithState(foot.x, foot.y, foot.z, BlockId::Bed, 2);
        // The head carries the foot's state with bit 8 added, which is what tells the halves
        // apart.
        world.setBlockWithState(head.x, head.y, head.z, BlockId::Bed, 2 | 8);
        EXPECT_TRUE(controller.destroyBlockAndNotify(clickHead ? head : foot));
        EXPECT_EQ(world.getBlock(foot.x, foot.y, foot.z), BlockId::Air);
        EXPECT_EQ(world.getBlock(head.x, head.y, head.z), BlockId::Air);
        // A single report for the two cells, so whatever acts on a report acts once per bed. It
        // names the foot with state 2, without bit 8, even when the head was the half clicked.
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(broken[0].cell, foot);
        EXPECT_EQ(broken[0].block, BlockId::Bed);
        EXPECT_EQ(broken[0].state, 2);
    }
    // That cell is air, so there is nothing to destroy and the call says so.
    EXPECT_FALSE(controller.destroyBlockAndNotify({6, 70, 6}));
}

// State 0x80 marks the grown blocks here and 0 the placed log. The log touches the trunk, so
// contact and type alone would take it too; only the state keeps it standing.
TEST_F(BreakRig, TheLeafAxeFellsGrownTreesOnly)
{
    // A grown trunk of 4 logs with a leaf on top, and a placed log beside it.
    for (int y = 64; y <= 67; ++y)
        world.setBlockWithState(3, y, 3, BlockId::WoodOak, 0x80);
    world.setBlockWithState(3, 68, 3, BlockId::LeavesOak, 0x80);
    world.setBlockWithState(4, 64, 3, BlockId::WoodOak, 0);
    hold(items::LeafAxe);
    // The aim is at y = 65, the second log, so the log below the cut at y = 64 must fall as well
    // as those above.
    ASSERT_GT(framesToBreak(), 0);
    for (int y = 64; y <= 68; ++y)
        EXPECT_EQ(world.getBlock(3, y, 3), BlockId::Air) << y;
    EXPECT_EQ(world.getBlock(4, 64, 3), BlockId::WoodOak);
    // Four logs and one leaf. The leaf comes first, then the highest log at y = 67.
    ASSERT_EQ(broken.size(), 5u);
    EXPECT_EQ(broken[0].block, BlockId::LeavesOak); // leaves first, then top down
    EXPECT_EQ(broken[1].cell.y, 67);
}

// A refusal is told on the first frame the button holds the block, not again
// while it holds on, again once half a minute has passed, and at once for
// another block that falls short; the right tool is told nothing.
TEST_F(BreakRig, TheMinerIsToldOnceAndAgainAfterHalfAMinute)
{
    std::vector<std::string> told;
    controller.onMiningRefused = [&](const std::string& line) { told.push_back(line); };
    const auto holdFor = [&](float seconds) {
        // Rounded to the nearest frame, since plain truncation could lose one when the division
        // falls just short of a whole number.
        for (int j = 0; j < static_cast<int>(std::lround(seconds / kBreakDt)); ++j) {
            clock += kBreakDt;
            controller.update(input, kBreakDt, false, clock, 0.12f);
        }
    };
    placeTarget(BlockId::Bedrock);
    hold(items::WoodPickaxe);
    holdFor(0.5f);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "[MINING] Bedrock cannot be broken.");
    // With the first 0.5 s this makes 29.5 s of holding, just short of the half minute; the next
    // second takes it to 30.5 s and past it.
    holdFor(29.0f);
    EXPECT_EQ(told.size(), 1u) << "told again before half a minute";
    holdFor(1.0f);
    EXPECT_EQ(told.size(), 2u) << "not told again after half a minute";
    // The button is still down and the tool unchanged, so only the change of block can bring the
    // third line. Six frames are enough to see it.
    placeTarget(BlockId::IronOre);
    holdFor(0.1f);
    ASSERT_EQ(told.size(), 3u) << "another block that falls short is told at once";
    EXPECT_EQ(told[2],
              "[MINING] Iron ore drops nothing without a stone pickaxe or better, and breaks slowly without one.");
    // Letting go for a few frames ends the hold on the ore before the better tool is tried on the
    // same kind of block.
    input.mouseNow[0] = 0;
    holdFor(0.1f);
    input.mouseNow[0] = 1;
    placeTarget(BlockId::IronOre);
    hold(items::StonePickaxe);
    holdFor(2.0f);
    EXPECT_EQ(told.size(), 3u) << "the right tool is told something";
}

TEST(BreakRules, WhoMayBreakWhat)
{
    // No fixture runs for these plain tests, so each fills the registries itself before it names a
    // block or tool.
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        GameMode mode;
        BlockId block;
        ItemId held;
        DimId dim;
        bool expected;
    };
    // Many rows come in pairs that differ in one thing, so a failure points at a single rule. A
    // wooden sword in Creative breaks no stone in the Overworld but does in Jade; in the dungeon a
    // rubber pickaxe breaks silicon crystal while a diamond one does not. Keep the partner when
    // changing a row.
    const Case cases[] = {
        {GameMode::Creative, BlockId::Stone, items::WoodSword, DimId::Overworld, false},
        {GameMode::Creative, BlockId::Stone, items::WoodSword, DimId::Jade, true},
        {GameMode::Creative, BlockId::Bedrock, items::WoodPickaxe, DimId::Jade, true},
        {GameMode::Creative, BlockId::Air, ITEM_NONE, DimId::Overworld, false},
        {GameMode::Adventure, BlockId::Dirt, items::WoodShovel, DimId::Overworld, false},
        {GameMode::Spectator, BlockId::Dirt, ITEM_NONE, DimId::Overworld, false},
        {GameMode::Survival, BlockId::Dirt, ITEM_NONE, DimId::Overworld, true},
        {GameMode::Survival, BlockId::Bedrock, items::DiamondPickaxe, DimId::Overworld, false},
        {GameMode::DaloQuorrin, BlockId::Stone, items::IronPickaxe, DimId::Overworld, true},
        {GameMode::Terra, BlockId::Stone, ITEM_NONE, DimId::Overworld, true},
        {GameMode::Survival, BlockId::Stone, items::DiamondPickaxe, DimId::Crucible, false},
        {GameMode::Creative, BlockId::Stone, ITEM_NONE, DimId::Crucible, false},
        {GameMode::Survival, BlockId::FireElementalBrick, items::DiamondPickaxe, DimId::Overworld, false},
        // Scare keeps to the tools: the right class at a high enough tier.
        {GameMode::Scare, BlockId::IronOre, items::StonePickaxe, DimId::Overworld, true},
        {GameMode::Scare, BlockId::IronOre, items::WoodPickaxe, DimId::Overworld, false},
        {GameMode::Scare, BlockId::Glass, items::IronPickaxe, DimId::Overworld, false},
        {GameMode::Scare, BlockId::Glass, items::IronSword, DimId::Overworld, true},
        // The dungeon: soft blocks by hand, crystals and ore by their tools.
        {GameMode::Survival, BlockId::Dirt, ITEM_NONE, DimId::Dungeon, true},
        {GameMode::Survival, BlockId::Stone, ITEM_NONE, DimId::Dungeon, false},
        {GameMode::Survival, BlockId::SakuraPlanks, items::IronSword, DimId::Dungeon, true},
        {GameMode::Survival, BlockId::SiliconCrystal, items::RubberPickaxe, DimId::Dungeon, true},
        {GameMode::Survival, BlockId::SiliconCrystal, items::DiamondPickaxe, DimId::Dungeon, false},
        {GameMode::Survival, BlockId::KineticOre, items::KineticPickaxe, DimId::Dungeon, true},
        {GameMode::Survival, BlockId::KineticOre, items::ElectricPickaxe, DimId::Dungeon, false},
        {GameMode::Survival, BlockId::BlockOfConductivity, items::WireStrippers, DimId::Dungeon, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerController::canBreakInMode(c.mode, c.block, c.held, c.dim), c.expected)
            << gmName(c.mode) << " " << BlockRegistry::get(c.block).name << " "
            << ItemRegistry::get(c.held).name << " dim " << static_cast<int>(c.dim);
    }
    // The same mode, block, tool and dimension is refused in the table above; only the last
    // argument, left out there, turns the answer round.
    EXPECT_TRUE(PlayerController::canBreakInMode(GameMode::Survival, BlockId::KineticOre, items::ElectricPickaxe,
                                                 DimId::Dungeon, true));
}

TEST(BreakRules, WhatDropsAndHowFast)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Drop {
        BlockId block;
        ItemId held;
        bool drops;
    };
    // Dropping needs both the right class and enough tier: jade crystal refuses an iron pickaxe
    // for its tier and a diamond axe for its class. Air and the gravestone give no drop even to a
    // diamond pickaxe.
    const Drop drops[] = {
        {BlockId::IronOre, items::StonePickaxe, true},
        {BlockId::IronOre, items::WoodPickaxe, false},
        {BlockId::IronOre, ITEM_NONE, false},
        {BlockId::JadeCrystal, items::DiamondPickaxe, true},
        {BlockId::JadeCrystal, items::SakuraPickaxe, true},
        {BlockId::JadeCrystal, items::IronPickaxe, false},
        {BlockId::JadeCrystal, items::DiamondAxe, false},
        {BlockId::Stone, ITEM_NONE, false},
        {BlockId::Stone, items::WoodPickaxe, true},
        {BlockId::Dirt, ITEM_NONE, true},
        {BlockId::Air, items::DiamondPickaxe, false},
        {BlockId::Gravestone, items::DiamondPickaxe, false},
    };
    for (const Drop& d : drops)
        EXPECT_EQ(PlayerController::canHarvestDrop(d.block, d.held), d.drops)
            << BlockRegistry::get(d.block).name << " " << ItemRegistry::get(d.held).name;

    // A tool of the wrong class is no faster than the bare hand, however good it is: the diamond
    // axe gets 1 on stone where the diamond pickaxe gets 8.
    EXPECT_FLOAT_EQ(PlayerController::miningSpeedFor(BlockId::Stone, ITEM_NONE), 1.0f);
    EXPECT_FLOAT_EQ(PlayerController::miningSpeedFor(BlockId::Stone, items::DiamondAxe), 1.0f);
    EXPECT_FLOAT_EQ(PlayerController::miningSpeedFor(BlockId::Stone, items::DiamondPickaxe), 8.0f);
    // Below the block's tier the tool works at a quarter.
    EXPECT_FLOAT_EQ(PlayerController::miningSpeedFor(BlockId::JadeCrystal, items::IronPickaxe), 6.0f * 0.25f);

    struct Interval {
        float speed;
        float seconds;
    };
    // The rows fit 0.2 s divided by the speed, held between 0.05 and 0.8 s. Speed 8 would give
    // 0.025 and is raised to 0.05; speed 0.2 would give 1 and is lowered to 0.8. A speed that is
    // not a number falls back to 0.2 s.
    const Interval intervals[] = {{1.0f, 0.2f}, {4.0f, 0.05f}, {0.2f, 0.8f}, {8.0f, 0.05f}, {NAN, 0.2f}};
    for (const Interval& i : intervals)
        EXPECT_FLOAT_EQ(PlayerController::creativeBreakInterval(i.speed), i.seconds) << i.speed;

    Player p;
    PlayerController c(p);
    EXPECT_NEAR(c.chiselCarveInterval(), 0.11f, 1e-6f);
    // Level 25 halves the interval. The level stays set for the check after it, so these steps
    // build on each other and their order matters.
    p.miningStat.level = 25;
    EXPECT_NEAR(c.chiselCarveInterval(), 0.055f, 1e-6f);
    // A break speed of zero gives a very long but finite interval, about 110 s, and not a division
    // by zero. The tolerance is wider because the value is so much larger.
    p.attributes.set(AttributeId::BreakSpeed, 0.0f);
    EXPECT_NEAR(c.chiselCarveInterval(), 109.99999f, 1e-3f);
    // In the dungeon this sword's scale is zero while the bare hand keeps its full 1; the same
    // sword in the Overworld is back at 1.
    EXPECT_EQ(PlayerController::weaponDamageScale(items::DiamondSword, DimId::Dungeon), 0.0f);
    EXPECT_EQ(PlayerController::weaponDamageScale(ITEM_NONE, DimId::Dungeon), 1.0f);
    EXPECT_EQ(PlayerController::weaponDamageScale(items::DiamondSword, DimId::Overworld), 1.0f);
}

// What mining with a tool that falls short says, by the break and drop rules:
// the least tool that does it, whether this one is slowed, or that nothing
// breaks the block; nothing where the tool does the job or the mode breaks
// nothing at all.
TEST(BreakRules, WhatTheMinerIsToldWhenTheToolFallsShort)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        GameMode mode;
        BlockId block;
        ItemId held;
        DimId dim;
        const char* line;
    };
    // Blocks that break without dropping say "drops nothing"; blocks refused outright say "cannot
    // be broken", so iron ore with a wooden pickaxe reads differently in Survival and in Scare.
    // The part about breaking slowly depends on the tool too: iron ore lacks it for a wooden sword
    // but has it for a wooden pickaxe. Several rows repeat cases from the table of who may break
    // what, and the two must agree.
    const Case cases[] = {
        {GameMode::Survival, BlockId::Schist, items::WoodPickaxe, DimId::Overworld,
         "[MINING] Schist drops nothing without an iron pickaxe or better, and breaks slowly without one."},
        {GameMode::Survival, BlockId::Schist, ITEM_NONE, DimId::Overworld,
         "[MINING] Schist drops nothing without an iron pickaxe or better, and breaks slowly without one."},
        {GameMode::Survival, BlockId::Schist, items::IronPickaxe, DimId::Overworld, ""},
        {GameMode::Survival, BlockId::Schist, items::IronSword, DimId::Overworld,
         "[MINING] Schist drops nothing without an iron pickaxe or better, and breaks slowly without one."},
        {GameMode::Survival, BlockId::FireGeodeOre, items::DiamondPickaxe, DimId::Overworld,
         "[MINING] Fire geode ore drops nothing without an electric pickaxe or better, and breaks slowly without one."},
        {GameMode::Survival, BlockId::ShinyMoonCrystal, items::DiamondPickaxe, DimId::Overworld,
         "[MINING] Shiny moon crystal drops nothing without an elemental pickaxe or better, and breaks slowly "
         "without one."},
        {GameMode::Survival, BlockId::Stone, ITEM_NONE, DimId::Overworld,
         "[MINING] Stone drops nothing without a pickaxe."},
        {GameMode::Survival, BlockId::Stone, items::WoodPickaxe, DimId::Overworld, ""},
        {GameMode::Survival, BlockId::IronOre, items::WoodSword, DimId::Overworld,
         "[MINING] Iron ore drops nothing without a stone pickaxe or better."},
        {GameMode::Survival, BlockId::Obsidian, items::DiamondPickaxe, DimId::Overworld,
         "[MINING] Obsidian drops nothing without a magnetic dilby pickaxe or better, and breaks slowly without one."},
        {GameMode::Survival, BlockId::Dirt, ITEM_NONE, DimId::Overworld, ""},
        {GameMode::Survival, BlockId::Bedrock, items::DiamondPickaxe, DimId::Overworld,
         "[MINING] Bedrock cannot be broken."},
        {GameMode::Survival, BlockId::FireElementalBrick, items::DiamondPickaxe, DimId::Overworld,
         "[MINING] Fire bricks cannot be broken without an elemental tool."},
        {GameMode::Scare, BlockId::IronOre, items::WoodPickaxe, DimId::Overworld,
         "[MINING] Iron ore cannot be broken without a stone pickaxe or better."},
        {GameMode::Scare, BlockId::Glass, items::IronPickaxe, DimId::Overworld,
         "[MINING] Glass cannot be broken without a sword or shears."},
        {GameMode::Survival, BlockId::Stone, ITEM_NONE, DimId::Dungeon,
         "[MINING] Stone cannot be broken without a pickaxe."},
        {GameMode::Survival, BlockId::SiliconCrystal, items::DiamondPickaxe, DimId::Dungeon,
         "[MINING] Silicon crystal cannot be broken without a rubber pickaxe or better."},
        {GameMode::Survival, BlockId::KineticOre, items::ElectricPickaxe, DimId::Dungeon,
         "[MINING] Kinetic ore cannot be broken with this tool."},
        {GameMode::Survival, BlockId::Stone, items::DiamondPickaxe, DimId::Crucible, ""},
        {GameMode::Adventure, BlockId::Stone, ITEM_NONE, DimId::Overworld, ""},
        {GameMode::Creative, BlockId::Bedrock, ITEM_NONE, DimId::Overworld, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerController::miningRefusal(c.mode, c.block, c.held, c.dim), c.line)
            << gmName(c.mode) << " " << BlockRegistry::get(c.block).name << " " << ItemRegistry::get(c.held).name
            << " dim " << static_cast<int>(c.dim);
}

// Both sides of each pickaxe tier boundary, the wrong tool of the right tier,
// and the elemental bricks that only their own element's tools harvest.
TEST(HarvestTiers, EachTierBoundaryAndTheElementalBricks)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        BlockId block;
        const char* held;
        bool drops;
    };
    // Tier and speed are separate: the golden pickaxe is the fastest tried on stone, yet gets
    // nothing from diamond ore, where the iron one does. For the ice bricks the fire pickaxe
    // succeeds, while the kinetic pickaxe and the ice shovel both fail.
    const Case cases[] = {
        {BlockId::DiamondOre, "stone_pickaxe", false},      {BlockId::DiamondOre, "iron_pickaxe", true},
        {BlockId::DiamondOre, "golden_pickaxe", false},     {BlockId::DiamondOre, "diamond_pickaxe", true},
        {BlockId::IceElementalBrick, "fire_pickaxe", true}, {BlockId::IceElementalBrick, "kinetic_pickaxe", false},
        {BlockId::IceElementalBrick, "ice_shovel", false},  {BlockId::FireElementalBrick, "kinetic_pickaxe", false},
    };
    for (const Case& c : cases) {
        const ItemId held = ItemRegistry::byName(c.held);
        // An unknown name gives ITEM_NONE, and the empty hand would then satisfy rows that expect
        // no drop. Stopping here keeps a misspelt tool from passing unnoticed.
        ASSERT_NE(held, ITEM_NONE) << c.held;
        EXPECT_EQ(PlayerController::canHarvestDrop(c.block, held), c.drops)
            << BlockRegistry::get(c.block).name << " with " << c.held;
    }
}

} // namespace
} // namespace tevak2
