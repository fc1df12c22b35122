// A guest's bone meal on a ripe sapling asks the host, who grows the tree and
// sends every cell of it.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "server/GuestEdits.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// One request and the summary line it should produce. The stage is written as the sapling's block
// state, and the ground goes in the cell right below it.
struct SaplingCase {
    const char* what;
    BlockId sapling;
    uint8_t stage;
    BlockId ground;
    ItemId held;
    const char* expected;
};

// Calls the host's handler directly on a one-chunk world, with no network, and folds the outcome
// into one line: the answer to the guest, any refund, what stands in the sapling's cell, and
// whether the recorded cells hold up.
std::string boneMealOn(const SaplingCase& c)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Dimension dim(DimId::Overworld, 0u, "", false, GenMode::Superflat, SuperflatConfig{});
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    chunk->setState(Chunk::State::Stitched);
    dim.world.insertChunk(chunk);
    const glm::ivec3 at{8, 64, 8};
    dim.world.setBlock(at.x, at.y - 1, at.z, c.ground);
    dim.world.setBlockWithState(at.x, at.y, at.z, c.sapling, c.stage);

    net::ClientEdit edit;
    edit.dimension = static_cast<uint8_t>(DimId::Overworld);
    edit.x = at.x, edit.y = at.y, edit.z = at.z;
    edit.block = static_cast<uint16_t>(c.sapling);
    // The high bit is added on top of the stage, so stage 2 is sent as 0x82 while the world itself
    // holds plain 2.
    edit.state = static_cast<uint8_t>(c.stage | 0x80); // the guest's use of the cell
    edit.heldItem = c.held;
    std::vector<glm::ivec3> recorded;
    // Keeps just the positions; the blocks are read back from the world afterwards.
    const HostEditRecorder record = [&recorded](DimId, const glm::ivec3& cell, BlockId, uint8_t) {
        recorded.push_back(cell);
    };
    const glm::vec3 eye{8.5f, 65.6f, 11.0f};
    ScriptedEdit e{edit, dim, GameMode::Survival, &eye};
    const glm::vec3 off = glm::vec3(at) + glm::vec3(0.5f) - eye;
    // The eye is 1.1 above and 2.5 away from the cell's centre, so the squared distance is 1.21 +
    // 6.25 = 7.46, under three blocks.
    e.distance2 = glm::dot(off, off);
    e.current = dim.world.getBlock(at.x, at.y, at.z);
    e.currentState = dim.world.getBlockState(at.x, at.y, at.z);
    e.replicatedHeld = c.held;
    e.worldSeed = 7u;
    // The edit holds plain pointers to the recorder and the eye, so both locals have to outlive
    // the call below.
    e.record = &record;
    const ScriptedOutcome o = scriptedInteraction(e);

    std::string s = !o.matched ? "unmatched" : o.echo ? "echo" : "-";
    if (o.refund != ITEM_NONE)
        s += o.refund == items::BoneMeal ? " refund bone meal" : " refund other";
    const bool grown = dim.world.getBlock(at.x, at.y, at.z) != c.sapling;
    s += grown ? ", a tree" : ", the sapling";
    // Starts false when nothing was recorded, which also keeps front() from being called on an
    // empty list.
    bool allCells = !recorded.empty();
    for (const glm::ivec3& cell : recorded)
        allCells = allCells && dim.world.getBlock(cell.x, cell.y, cell.z) != BlockId::Air;
    // A tree counts as sent only if no recorded cell is air and the first one recorded is the
    // sapling's own.
    if (grown)
        s += allCells && recorded.front() == at ? " sent" : " unsent";
    return s;
}

// An echo alone does not mean a refusal: a grown tree echoes too, and the refund tells them apart.
// Without bone meal the request is not matched at all, so nothing is echoed or refunded.
TEST(GuestBoneMeal, ARipeSaplingGrowsOnTheHostAndEveryCellIsSent)
{
    const SaplingCase cases[] = {
        {"a ripe goldwood sapling", BlockId::GoldwoodSapling, 2, BlockId::TilledSakuraGrass, items::BoneMeal,
         "echo, a tree sent"},
        {"a ripe berry sapling", BlockId::BerrySapling, 2, BlockId::TilledSakuraGrass, items::BoneMeal,
         "echo, a tree sent"},
        {"a sapling not yet ripe", BlockId::GoldwoodSapling, 1, BlockId::TilledSakuraGrass, items::BoneMeal,
         "echo refund bone meal, the sapling"},
        {"off its tilled ground", BlockId::GoldwoodSapling, 2, BlockId::Dirt, items::BoneMeal,
         "echo refund bone meal, the sapling"},
        {"no bone meal in the hand", BlockId::GoldwoodSapling, 2, BlockId::TilledSakuraGrass, items::Stick,
         "unmatched, the sapling"},
    };
    for (const SaplingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boneMealOn(c), c.expected);
    }
}

} // namespace
} // namespace tevak2
