/*
 * Sets off a mining blast next to one block at a time and reads back what is left there. Each
 * block gets a world of its own, so no case can touch the next.
 */
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/explosives/TntSystem.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;

// A mining charge breaks stone, cobble, stone bricks and the ores, and leaves
// everything else in place.
TEST(MiningTnt, BreaksStoneAndOresOnly)
{
    BlockRegistry::init();
    ItemRegistry::init();
    using B = BlockId;
    const B breaks[] = {B::Stone, B::Cobblestone, B::CoalOre, B::IronOre, B::GoldOre, B::DiamondOre, B::CinnabarOre,
                        B::LapisOre, B::Ashrock, B::InfernoQuartzOre, B::OhioCavestone, B::OhioMemeOre, B::SiliconOre,
                        B::NeodymiumOre, B::JorvOre, B::Schist, B::StarCrystalOre, B::JadeCrystal, B::VibraphoneOre,
                        B::UraniumDeposit, B::StoneBricks};
    // Coal and vibraphone appear on both lists: the ore breaks, the full block stays.
    const B stays[] = {B::Bamboo, B::Grass, B::Dirt, B::Planks, B::BlockCoal, B::LavenderMarble, B::VibraphoneBlock,
                       B::Magma, B::AshSand, B::ServerBlock, B::SolGrass, B::Gravestone};
    auto blast = [](B block) {
        World w;
        EntityManager entities(w, 3u, DimId::Overworld);
        TntSystem tnt(w, entities);
        w.setBlock(1, 64, 0, block);
        // The blast starts in the middle of cell (0, 64, 0), so the block at x 1 is its direct
        // neighbour.
        tnt.blastRays({0.5f, 64.5f, 0.5f}, 4.0f, 0.0f, TntEffect::Mining, 9u);
        return w.getBlock(1, 64, 0);
    };
    for (B b : breaks)
        EXPECT_EQ(blast(b), B::Air) << BlockRegistry::get(b).name;
    // The same id must come back, so a block turned into another one fails too.
    for (B b : stays)
        EXPECT_EQ(blast(b), b) << BlockRegistry::get(b).name;
}
