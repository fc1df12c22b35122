// Every block placed from each side and on each kind of face, and stairs set beside stairs of
// every turn: the states the world ends up holding, written out one block per row.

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

TEST_F(PlacementStates, SlabsMergeOnlyThroughTheirOpenFaceAndCurrentsTakeTheChosenTurn)
{
    struct Aim {
        const char* name;
        glm::vec3 feet;
        glm::vec3 look;
    };
    // A slab hanging at 8,67,8, aimed at from above, below and on both halves of a side.
    const Aim aims[] = {
        {"top", {8.5f, 69.0f, 10.2f}, {8.5f, 67.5f, 8.5f}},
        {"bottom", {8.5f, 64.0f, 9.6f}, {8.5f, 67.5f, 8.5f}},
        {"side-low", {11.5f, 66.0f, 8.5f}, {9.0f, 67.25f, 8.5f}},
        {"side-high", {11.5f, 66.0f, 8.5f}, {9.0f, 67.75f, 8.5f}},
    };
    std::string text;
    for (const uint8_t kept : {0, 1, 2}) {
        for (const Aim& a : aims) {
            clearAround();
            world.setBlockWithState(8, 67, 8, BlockId::StoneSlab, kept);
            text += "slab " + std::to_string(kept) + " " + a.name + ":" + place(BlockId::StoneSlab, a.feet, a.look);
            text += " now " + std::to_string(world.getBlockState(8, 67, 8)) + "\n";
        }
    }
    for (int turn = 0; turn < 6; ++turn) {
        controller.zodazedPlacementDirection = static_cast<uint8_t>(turn);
        controller.compactPlacementDirection = static_cast<uint8_t>(5 - turn);
        for (const BlockId b : {BlockId::ZodazedFall, BlockId::CompactZodazedFall}) {
            clearAround();
            text += std::string(BlockRegistry::get(b).name) + " turn " + std::to_string(turn) + ":" +
                    place(b, {11.5f, 64.0f, 8.5f}, {8.5f, 64.0f, 8.5f}) + "\n";
        }
    }
    testsupport::expectMatchesRecord("placement_slabs_and_currents", text);
}

} // namespace
} // namespace tevak2
