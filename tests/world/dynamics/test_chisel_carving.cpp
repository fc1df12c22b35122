#include "block/BlockRegistry.h"
#include "game/explosives/TntSystem.h"
#include "world/World.h"
#include "world/dynamics/ChiselCarving.h"
#include "world/machines/MachineSimulation.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(ChiselCarving, NoChargeContainerOrFrontedBlockIsChiselable)
{
    BlockRegistry::init();
    for (int i = 0; i < kBlockCount; ++i) {
        const auto b = static_cast<BlockId>(i);
        if (TntSystem::isTnt(b) || MachineSimulation::holdsContainer(b) || BlockRegistry::get(b).oriented) {
            EXPECT_FALSE(Chisel::chiselable(b)) << BlockRegistry::get(b).name;
        }
    }
    EXPECT_TRUE(Chisel::chiselable(BlockId::Stone));
    EXPECT_FALSE(Chisel::chiselable(BlockId::CraftingTable));
    EXPECT_FALSE(Chisel::chiselable(BlockId::Bed));
}

TEST(ChiselCarving, PlaceTargetLandsInTheCellOutsideTheFace)
{
    const Chisel::Target carve = Chisel::carveTarget({0, 64, 0}, {0, 1, 0}, {0.3f, 65.0f, 0.7f}, 8);
    EXPECT_EQ(carve.cell, glm::ivec3(0, 64, 0));
    EXPECT_EQ(carve.group.y, 8);
    const Chisel::Target place = Chisel::placeTarget({0, 64, 0}, {0, 1, 0}, {0.3f, 65.0f, 0.7f}, 8);
    EXPECT_EQ(place.cell, glm::ivec3(0, 65, 0));
    EXPECT_EQ(place.group, glm::ivec3(0, 0, 8));
    EXPECT_EQ(Chisel::groupAt({0.99f, 0.0f, 0.5f}, 4), glm::ivec3(12, 0, 8));
}

TEST(ChiselCarving, StrokesCountTheStateAndRespectTheGuard)
{
    BlockRegistry::init();
    World w;
    w.setBlock(0, 64, 0, BlockId::Stone);
    ASSERT_TRUE(Chisel::stroke(w, {{0, 64, 0}, {0, 0, 0}, 2}, BlockId::Air, false).applied);
    EXPECT_EQ(w.getBlockState(0, 64, 0), 1);
    const Chisel::StrokeResult again = Chisel::stroke(w, {{0, 64, 0}, {2, 0, 0}, 2}, BlockId::Air, false);
    EXPECT_TRUE(again.applied);
    EXPECT_EQ(again.state, 2);
    // Carving an already empty group changes nothing.
    EXPECT_FALSE(Chisel::stroke(w, {{0, 64, 0}, {0, 0, 0}, 2}, BlockId::Air, false).applied);
    // Filling into a liquid or a solid block is refused.
    w.setBlock(1, 64, 0, BlockId::Water);
    EXPECT_FALSE(Chisel::stroke(w, {{1, 64, 0}, {0, 0, 0}, 8}, BlockId::Planks, true).applied);
    w.editGuard = [](const glm::ivec3& c) { return c.x == 0; };
    const Chisel::StrokeResult guarded = Chisel::stroke(w, {{0, 64, 0}, {8, 8, 8}, 8}, BlockId::Air, false);
    EXPECT_FALSE(guarded.applied);
    EXPECT_TRUE(guarded.refund.empty());
    EXPECT_EQ(w.getBlockState(0, 64, 0), 2);
}

TEST(ChiselCarving, RayMissesEmptyAndStartsInsideWithoutNormal)
{
    BitVolume empty;
    empty.rebuild();
    EXPECT_FALSE(Chisel::raycast(empty, {0.5f, 2.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 4.0f).hit);
    const BitVolume full = Chisel::solid(BlockId::Stone);
    const Chisel::BitHit inside = Chisel::raycast(full, {0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 4.0f);
    EXPECT_TRUE(inside.hit);
    EXPECT_EQ(inside.normal, glm::ivec3(0));
    EXPECT_EQ(inside.t, 0.0f);
    const Chisel::BitHit side = Chisel::raycast(full, {-1.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 4.0f);
    EXPECT_TRUE(side.hit);
    EXPECT_EQ(side.normal, glm::ivec3(-1, 0, 0));
    EXPECT_EQ(side.bit.x, 0);
}
