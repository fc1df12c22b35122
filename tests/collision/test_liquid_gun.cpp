/*
 * Checks how gel coats are stored in the world, found by a body and laid by splats. A coat is a
 * block of its own in the open cell beside a surface; the block id gives the kind of gel, and the
 * state gives the direction towards the surface it clings to. A hit is first spread over cells by
 * gelSplatCells, and applyGelSplats then writes such a batch and returns just the cells that it
 * changed. The tests cover these parts one by one on small worlds of stone.
 */
#include "block/BlockRegistry.h"
#include "collision/LiquidGun.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

constexpr BlockId kRepulsionCoat = static_cast<BlockId>(410);
constexpr BlockId kAdhesionCoat = static_cast<BlockId>(412);

TEST(LiquidGunCoats, StateCodesRoundTripAndBoxesAreThin)
{
    // The position in this array is the state code: 0 clings down to a floor, 1 up to a ceiling,
    // and 2 to 5 to the walls at -x, +x, -z and +z.
    const glm::ivec3 dirs[6] = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gelStateForDir(dirs[i]), i);
        EXPECT_EQ(gelDir(static_cast<uint8_t>(i)), dirs[i]);
        glm::vec3 lo, hi;
        gelCoatBox(static_cast<uint8_t>(i), lo, hi);
        const glm::vec3 e = hi - lo;
        // A coat is thin along one axis only, so its smallest extent must be the gel thickness
        // whichever way it faces.
        EXPECT_FLOAT_EQ(std::min({e.x, e.y, e.z}), kGelThickness);
    }
    // A state beyond the six codes falls back to down, the direction of code 0.
    EXPECT_EQ(gelDir(7), glm::ivec3(0, -1, 0));
    EXPECT_EQ(gelKindOfBlock(413), GelKind::Lubricant);
    EXPECT_EQ(gelKindOfBlock(408), GelKind::None);
}

TEST(LiquidGunCoats, ContactFindsFloorAndWallCoats)
{
    BlockRegistry::init();
    World w;
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z)
            w.setBlock(x, 10, z, BlockId::Stone);
    // The stone at y = 10 has its top at 11, so this coat lies in the cell where the feet stand.
    w.setBlockWithState(0, 11, 0, kRepulsionCoat, 0);
    GelContact c = gelContactAt(w, {0.5f, 11.0f, 0.5f}, 0.3f, 1.8f);
    EXPECT_EQ(c.floor, GelKind::Repulsion);
    EXPECT_EQ(c.wall, GelKind::None);

    w.setBlock(1, 11, 0, BlockId::Stone);
    // The floor coat is replaced in the same cell by one that clings to the new stone at x = 1.
    // The contact's wallDir points from the body into that wall.
    w.setBlockWithState(0, 11, 0, kAdhesionCoat, 3);
    c = gelContactAt(w, {0.5f, 11.0f, 0.5f}, 0.3f, 1.8f);
    EXPECT_EQ(c.floor, GelKind::None) << "a wall coat is no floor";
    EXPECT_EQ(c.wall, GelKind::Adhesion);
    EXPECT_EQ(c.wallDir, glm::ivec3(1, 0, 0));
}

TEST(LiquidGunCoats, CoatableAndOpenCells)
{
    BlockRegistry::init();
    World w;
    w.setBlock(0, 10, 0, BlockId::Stone);
    w.setBlock(1, 10, 0, BlockId::Glass);
    w.setBlock(2, 10, 0, BlockId::Water);
    w.setBlock(3, 10, 0, BlockId::TallGrass);
    w.setBlockWithState(4, 10, 0, kRepulsionCoat, 0);
    struct Row {
        int x;
        bool coatable;
        bool open;
    };
    // The columns are x, whether the cell can carry a coat on its faces, and whether a coat may be
    // put into it. Water is neither, while tall grass, an existing coat and air at x = 5 are open.
    const Row rows[] = {{0, true, false}, {1, true, false}, {2, false, false}, {3, false, true}, {4, false, true},
                        {5, false, true}};
    for (const Row& r : rows) {
        EXPECT_EQ(gelCoatable(w, {r.x, 10, 0}), r.coatable) << r.x;
        EXPECT_EQ(gelCellOpen(w, {r.x, 10, 0}), r.open) << r.x;
    }
}

TEST(LiquidGunCoats, BatchKeepsTheLaterSplatAndSkipsWhatIsThere)
{
    BlockRegistry::init();
    World w;
    for (int x = 0; x < 4; ++x)
        w.setBlock(x, 10, 0, BlockId::Stone);
    // The first and last splat share a cell. The later one wins, so three splats make two changes
    // and the cell ends up with propulsion, block 409.
    const std::vector<GelSplat> splats = {{{0, 11, 0}, GelKind::Repulsion, 0},
                                          {{1, 11, 0}, GelKind::Repulsion, 0},
                                          {{0, 11, 0}, GelKind::Propulsion, 0}};
    const std::vector<GelSplat> changed = applyGelSplats(w, splats);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].cell, glm::ivec3(0, 11, 0));
    EXPECT_EQ(w.getBlock(0, 11, 0), static_cast<BlockId>(409));
    EXPECT_EQ(w.getBlock(1, 11, 0), kRepulsionCoat);
    // Laying the same batch again changes nothing, because what each cell would end up with is
    // already there.
    EXPECT_TRUE(applyGelSplats(w, splats).empty());
    // A splat of kind None takes the coat away, and the removal is reported as a change like any
    // other.
    const std::vector<GelSplat> removed = applyGelSplats(w, {{{1, 11, 0}, GelKind::None, 0}});
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].kind, GelKind::None);
    EXPECT_EQ(w.getBlock(1, 11, 0), BlockId::Air);
}

TEST(LiquidGunCoats, SplatPatternStaysInTheHitPlane)
{
    BlockRegistry::init();
    World w;
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z)
            w.setBlock(x, 10, z, BlockId::Stone);
    for (uint32_t seed = 0; seed < 20; ++seed) {
        std::vector<GelSplat> out;
        // The hit is on the top face of the block at (0, 10, 0), so the coats belong in the layer
        // above it, at y = 11, clinging down. The seed varies the pattern, but the cell right at
        // the hit must be in it each time.
        gelSplatCells(w, {0, 10, 0}, {0, 1, 0}, GelKind::Lubricant, seed, out);
        ASSERT_FALSE(out.empty());
        EXPECT_LE(out.size(), 9u);
        bool centre = false;
        for (const GelSplat& s : out) {
            EXPECT_EQ(s.cell.y, 11);
            EXPECT_TRUE(gelOnFloor(s.state));
            centre = centre || s.cell == glm::ivec3(0, 11, 0);
        }
        EXPECT_TRUE(centre);
    }
    std::vector<GelSplat> none;
    // Kind None paints no cells at all, even on a surface that could take a coat.
    gelSplatCells(w, {0, 10, 0}, {0, 1, 0}, GelKind::None, 1, none);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace tevak2
