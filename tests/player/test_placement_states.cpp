// Every block placed from each side and on each kind of face, and stairs set beside stairs of
// every turn: the states the world ends up holding, written out one block per row. Slabs and the
// two current blocks are checked case by case against their placement rules.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "input/Input.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "settings/Settings.h"
#include "world/Chunk.h"
#include "world/World.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr double kDt = 1.0 / 60.0;

struct Placed {
    glm::ivec3 cell;
    BlockId block;
    uint8_t state;
};

class PlacementStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        ItemRegistry::init();
        for (int cz = 0; cz < 2; ++cz) {
            for (int cx = 0; cx < 2; ++cx) {
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        for (int y = 60; y <= 63; ++y)
                            chunk->setBlock(x, y, z, BlockId::Stone);
                chunk->setState(Chunk::State::Stitched);
                world.insertChunk(chunk);
            }
        }
        player.mode = GameMode::Survival;
        controller.world = &world;
        controller.inventory = &inventory;
        controller.settings = &settings;
        controller.onBlockPlaced = [this](const glm::ivec3& c, BlockId b, uint8_t s) { placed.push_back({c, b, s}); };
    }

    void clearAround()
    {
        for (int y = 64; y <= 69; ++y)
            for (int z = 3; z <= 13; ++z)
                for (int x = 3; x <= 13; ++x)
                    world.setBlock(x, y, z, BlockId::Air);
    }

    // Stands at feet looking at a point, the block in hand, and clicks once.
    std::string place(BlockId block, const glm::vec3& feet, const glm::vec3& lookAt)
    {
        placed.clear();
        inventory.slot(0) = ItemStack(itemOfBlock(block), 4);
        player.pos = feet;
        player.vel = glm::vec3(0.0f);
        player.onGround = true;
        player.flying = true;
        player.syncCamera();
        player.camera.lookAt(lookAt);
        input.mouseNow[1] = 1;
        input.mousePrev[1] = 0;
        frame();
        input.mouseNow[1] = 0;
        input.mousePrev[1] = 1;
        frame();
        input.mousePrev[1] = 0;
        std::string out;
        char buf[64];
        for (const Placed& p : placed) {
            std::snprintf(buf, sizeof buf, " %d,%d,%d:%s:%d", p.cell.x - 8, p.cell.y - 64, p.cell.z - 8,
                          p.block == block ? "=" : BlockRegistry::get(p.block).name, p.state);
            out += buf;
        }
        return out.empty() ? " none" : out;
    }

    void frame()
    {
        clock += kDt;
        controller.update(input, kDt, false, clock, 0.12f);
    }

    World world;
    Inventory inventory;
    Settings settings;
    Player player;
    PlayerController controller{player};
    Input input;
    double clock = 0.0;
    std::vector<Placed> placed;
};

TEST_F(PlacementStates, EveryBlockTakesItsRecordedStateFromEachSideAndFace)
{
    struct Aim {
        const char* name;
        glm::vec3 feet;
        glm::vec3 look;
        glm::ivec3 support; // a floating block to aim at; y < 0: aim at the floor
    };
    const Aim aims[] = {
        {"from+x", {11.5f, 64.0f, 8.5f}, {8.5f, 64.0f, 8.5f}, {0, -1, 0}},
        {"from-x", {5.5f, 64.0f, 8.5f}, {8.5f, 64.0f, 8.5f}, {0, -1, 0}},
        {"from+z", {8.5f, 64.0f, 11.5f}, {8.5f, 64.0f, 8.5f}, {0, -1, 0}},
        {"from-z", {8.5f, 64.0f, 5.5f}, {8.5f, 64.0f, 8.5f}, {0, -1, 0}},
        {"under", {11.5f, 64.0f, 8.3f}, {8.5f, 67.0f, 8.5f}, {8, 67, 8}},
        {"side-high", {12.5f, 64.0f, 8.4f}, {9.0f, 65.8f, 8.5f}, {8, 65, 8}},
        {"side-low", {12.5f, 64.0f, 5.6f}, {9.0f, 65.2f, 8.5f}, {8, 65, 8}},
    };
    std::string text;
    for (int b = 1; b < BlockRegistry::count(); ++b) {
        const BlockId block = static_cast<BlockId>(b);
        std::string row = BlockRegistry::get(block).name;
        for (const Aim& a : aims) {
            clearAround();
            if (a.support.y >= 0)
                world.setBlock(a.support.x, a.support.y, a.support.z, BlockId::Stone);
            row += std::string(" |") + a.name + place(block, a.feet, a.look);
        }
        text += row + "\n";
    }
    testsupport::expectMatchesRecord("placement_states", text);
}

TEST_F(PlacementStates, StairsBesideStairsTurnTheirRecordedCorners)
{
    // The stairs already there, one of four facings, upright or upside down, in front, behind or
    // beside the new one; the new one placed looking steeply down along -z, over the cell behind.
    const glm::ivec3 offsets[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    std::string text;
    for (const glm::ivec3& off : offsets) {
        for (int facing = 0; facing < 8; ++facing) {
            clearAround();
            world.setBlockWithState(8 + off.x, 64 + off.y, 8 + off.z, BlockId::StoneStairs,
                                    static_cast<uint8_t>(facing));
            char head[48];
            std::snprintf(head, sizeof head, "beside %d,%d state %d:", off.x, off.z, facing);
            text += head + place(BlockId::StoneStairs, {8.5f, 66.4f, 10.2f}, {8.5f, 64.0f, 8.5f}) + "\n";
        }
    }
    testsupport::expectMatchesRecord("placement_stair_corners", text);
}

// A slab clicked on its open face (a bottom slab's top, a top slab's underside) becomes the double
// slab; any other click places a new slab in front of the face, the top half against an underside
// or high on a side, the bottom half otherwise, and a click that passes the slab places nothing.
// The two current blocks take their chosen turn, modulo 6.
TEST_F(PlacementStates, SlabsMergeOnlyThroughTheirOpenFaceAndCurrentsTakeTheChosenTurn)
{
    struct Aim {
        const char* name;
        glm::vec3 feet;
        glm::vec3 look;
    };
    // A slab hanging at 8,67,8, aimed at from above, below and on both halves of a side.
    const Aim top{"top", {8.5f, 69.0f, 10.2f}, {8.5f, 67.5f, 8.5f}};
    const Aim bottom{"bottom", {8.5f, 64.0f, 9.6f}, {8.5f, 67.5f, 8.5f}};
    const Aim sideLow{"side-low", {11.5f, 66.0f, 8.5f}, {9.0f, 67.25f, 8.5f}};
    const Aim sideHigh{"side-high", {11.5f, 66.0f, 8.5f}, {9.0f, 67.75f, 8.5f}};
    const glm::ivec3 slab(8, 67, 8);
    const glm::ivec3 none(0, -1, 0);
    struct Case {
        uint8_t kept; // 0 bottom, 1 top, 2 double
        const Aim& aim;
        glm::ivec3 cell; // where a slab is placed; y < 0: nothing placed
        uint8_t state;
        uint8_t keptAfter;
    };
    const Case cases[] = {
        {0, top, slab, 2, 2},                  // the open face: merged
        {0, bottom, {8, 66, 8}, 1, 0},         // under the underside: a top half
        {0, sideLow, {9, 67, 8}, 0, 0},        // low on the side: a bottom half
        {0, sideHigh, none, 0, 0},             // over the bottom slab: nothing is hit
        {1, top, {8, 68, 8}, 0, 1},            // on the top face: a bottom half above
        {1, bottom, slab, 2, 2},               // the open face: merged
        {1, sideLow, none, 0, 1},              // under the top slab: nothing is hit
        {1, sideHigh, {9, 67, 8}, 1, 1},       // high on the side: a top half
        {2, top, {8, 68, 8}, 0, 2},            // a double slab never merges
        {2, bottom, {8, 66, 8}, 1, 2},
        {2, sideLow, {9, 67, 8}, 0, 2},
        {2, sideHigh, {9, 67, 8}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slab " << int(c.kept) << " aimed " << c.aim.name);
        clearAround();
        world.setBlockWithState(slab.x, slab.y, slab.z, BlockId::StoneSlab, c.kept);
        place(BlockId::StoneSlab, c.aim.feet, c.aim.look);
        if (c.cell.y < 0) {
            EXPECT_TRUE(placed.empty());
        } else {
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_EQ(placed[0].cell, c.cell);
            EXPECT_EQ(placed[0].block, BlockId::StoneSlab);
            EXPECT_EQ(int(placed[0].state), int(c.state));
            EXPECT_EQ(int(world.getBlockState(c.cell.x, c.cell.y, c.cell.z)), int(c.state));
        }
        EXPECT_EQ(int(world.getBlockState(slab.x, slab.y, slab.z)), int(c.keptAfter)) << "the slab aimed at";
    }

    // Placed from +x onto the floor in front of the player: the chosen turn, modulo 6.
    struct Turn {
        uint8_t chosen;
        uint8_t state;
    };
    const Turn turns[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 0}, {11, 5}, {255, 3}};
    for (const Turn& t : turns) {
        for (const bool compact : {false, true}) {
            const BlockId b = compact ? BlockId::CompactZodazedFall : BlockId::ZodazedFall;
            SCOPED_TRACE(testing::Message() << BlockRegistry::get(b).name << " turn " << int(t.chosen));
            // The other block's turn is set apart, so a swapped member shows.
            controller.zodazedPlacementDirection = compact ? uint8_t(t.chosen + 1) : t.chosen;
            controller.compactPlacementDirection = compact ? t.chosen : uint8_t(t.chosen + 1);
            clearAround();
            place(b, {11.5f, 64.0f, 8.5f}, {8.5f, 64.0f, 8.5f});
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_EQ(placed[0].cell, glm::ivec3(8, 64, 8));
            EXPECT_EQ(placed[0].block, b);
            EXPECT_EQ(int(placed[0].state), int(t.state));
        }
    }
}

} // namespace
} // namespace tevak2
