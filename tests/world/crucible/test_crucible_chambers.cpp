/*
 * Checks the chamber catalogue against the blocks it yields: records such as lifts, buttons and
 * doors must name cells where blockAt returns the matching block. The single-cell read is the
 * reference for the other two ways of getting blocks, blocksIn for a box and generate for a chunk,
 * which must agree with it cell by cell. Block names and solidity come from BlockRegistry, which
 * the fixture fills before the first test.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace tevak2;
using namespace tevak2::crucible;

namespace {

// Returns the id as a plain integer, the form blocksIn also uses; the state is handed out only
// when a pointer is given.
uint16_t wingBlock(int x, int y, int z, uint8_t* stateOut = nullptr)
{
    uint8_t state = 0;
    const auto b = static_cast<uint16_t>(blockAt(x, y, z, state));
    if (stateOut)
        *stateOut = state;
    return b;
}

bool wingSolid(const glm::ivec3& c)
{
    return BlockRegistry::get(static_cast<BlockId>(wingBlock(c.x, c.y, c.z))).solid;
}

const char* blockName(uint16_t b)
{
    return BlockRegistry::get(static_cast<BlockId>(b)).name;
}

class CrucibleCatalogueTest : public ::testing::Test {
protected:
    // Runs once for the suite, since wingSolid and blockName look blocks up in the registry.
    static void SetUpTestSuite() { BlockRegistry::init(); }
};

TEST_F(CrucibleCatalogueTest, IndicesClampAndColumnsSelectChambers)
{
    EXPECT_EQ(&chamber(-5), &chamber(0));
    EXPECT_EQ(&chamber(99), &chamber(23));
    // Chamber k owns x from 96k - 1 up to, but not including, 96k + 95, so 94.99 is in 0 and 95.0
    // in 1. The values a hair below -1 and 2303 need double precision: as floats they would round
    // onto the boundary and change the answer.
    const struct {
        double x;
        int k;
    } cases[] = {{-1.0, 0},  {-1.0001, -1}, {-1.00000001, -1}, {94.99, 0},
                 {95.0, 1},  {2302.9, 23},  {2302.99999999, 23}, {2303.0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(chamberAtX(c.x), c.k) << c.x;
    // x 2207 is also the last column of chamber 22's box, but x alone selects.
    EXPECT_EQ(chamberAtBlock(2207, 70, 0), 23);
    EXPECT_GE(chamber(22).hi.x, 2207);
    // Being in a chamber's x range is not enough: this point is too high, and the next is too far
    // out in z.
    EXPECT_EQ(chamberAtBlock(10, 120, 0), -1);
    EXPECT_EQ(chamberAtBlock(10, 65, 40), -1);
}

TEST_F(CrucibleCatalogueTest, FramesMatchTheirLayouts)
{
    int timed = 0, required = 0;
    for (int k = 0; k < kChambers; ++k) {
        const Chamber& c = chamber(k);
        SCOPED_TRACE("chamber " + std::to_string(k) + " " + c.title);
        EXPECT_GT(std::strlen(c.goal), 0u);
        EXPECT_GT(std::strlen(c.hint), 0u);
        EXPECT_EQ(chamberAt(c.start), k);
        EXPECT_EQ(chamberAt(c.overseer), k);
        // A chamber's own columns are 96k - 1 to 96k + 94, so its box may reach one column past
        // them on either side.
        EXPECT_GE(c.lo.x, 96 * k - 2);
        EXPECT_LE(c.hi.x, 96 * k + 95);
        EXPECT_EQ(std::string(blockName(wingBlock(c.lift.x, c.lift.y, c.lift.z))), "crucible_lift");
        EXPECT_FALSE(wingSolid(c.lift + glm::ivec3(0, 1, 0)));
        EXPECT_FALSE(wingSolid(c.lift + glm::ivec3(0, 2, 0)));
        // Floor, unlike a cast, rounds negative coordinates down to the cell that holds them: -0.5
        // lies in cell -1. The start then needs a solid cell below and two open ones for the body.
        const glm::ivec3 feet(glm::floor(c.start));
        EXPECT_TRUE(wingSolid(feet - glm::ivec3(0, 1, 0)));
        EXPECT_FALSE(wingSolid(feet));
        EXPECT_FALSE(wingSolid(feet + glm::ivec3(0, 1, 0)));
        for (const Button& b : c.buttons)
            EXPECT_EQ(std::string(blockName(wingBlock(b.pos.x, b.pos.y, b.pos.z))), "crucible_button");
        for (const Door& d : c.doors) {
            EXPECT_EQ(std::string(blockName(wingBlock(d.lo.x, d.lo.y, d.lo.z))), "crucible_door");
            EXPECT_EQ(std::string(blockName(wingBlock(d.hi.x, d.hi.y, d.hi.z))), "crucible_door");
            EXPECT_NE(d.buttons, 0);
            // Bit i stands for button i, so no bit may lie beyond the list. With two buttons,
            // masks 1 to 3 shift down to 0, while 4 would leave 1.
            EXPECT_EQ(d.buttons >> c.buttons.size(), 0);
            timed += d.mode == DoorMode::Timed;
        }
        for (const Platform& p : c.platforms) {
            // A platform's button is either -1 or a valid index into this chamber's own buttons.
            EXPECT_TRUE(p.button == -1 || (p.button >= 0 && p.button < static_cast<int>(c.buttons.size())));
            EXPECT_EQ(p.block, 400);
        }
        if (c.hasPedestal) {
            EXPECT_EQ(std::string(blockName(wingBlock(c.pedestal.x, c.pedestal.y, c.pedestal.z))),
                      "crucible_pedestal");
        }
        // The device is missing in chambers 0 to 2 and available from 3 on.
        EXPECT_EQ(c.deviceAvailable, k > 2);
        required += c.portalsRequired;
    }
    EXPECT_EQ(timed, 4);
    EXPECT_EQ(required, 12);
}

TEST_F(CrucibleCatalogueTest, ElementRecordsSitWhereTheChainPutsThem)
{
    const Chamber& c0 = chamber(0);
    EXPECT_EQ(c0.lo, glm::ivec3(-1, 63, -7));
    EXPECT_EQ(c0.hi, glm::ivec3(27, 72, 12));
    EXPECT_EQ(c0.lift, glm::ivec3(24, 64, -1));
    ASSERT_EQ(c0.droppers.size(), 1u);
    EXPECT_EQ(c0.droppers[0].pos, glm::vec3(10.5f, 67.0f, -2.5f));
    EXPECT_EQ(c0.ops.size(), 18u);
    // Boxes of chambers whose layout dips below the floor or reaches far out.
    EXPECT_EQ(chamber(10).lo, glm::ivec3(959, 61, -7));
    EXPECT_EQ(chamber(23).hi, glm::ivec3(2303, 85, 13));
    EXPECT_EQ(chamber(6).hi, glm::ivec3(635, 99, 7));
    const Chamber& c11 = chamber(11);
    ASSERT_EQ(c11.gelSources.size(), 1u);
    // 79.4 has no exact float form, so this height is compared with a tolerance, unlike the
    // positions that end in .5 or .0.
    EXPECT_NEAR(c11.gelSources[0].pos.y, 79.4f, 1e-4f);
    EXPECT_EQ(c11.gelSources[0].gel, 1);
    const Chamber& c12 = chamber(12);
    ASSERT_EQ(c12.turrets.size(), 5u);
    EXPECT_EQ(c12.turrets[1].pos, glm::vec3(1175.5f, 65.0f, 5.5f));
    const Chamber& c14 = chamber(14);
    ASSERT_EQ(c14.grills.size(), 2u);
    EXPECT_EQ(c14.grills[1].lo, glm::ivec3(1385, 65, -5));
    EXPECT_EQ(c14.grills[1].hi, glm::ivec3(1385, 77, 5));
    const Chamber& c1 = chamber(1);
    ASSERT_TRUE(c1.hasFixedPortals);
    for (const FixedPortal& f : c1.fixedPortals) {
        // A fixed portal covers two wall cells, wall and the one above; both must be panel, and
        // the cells they face along the normal must be open.
        EXPECT_EQ(std::string(blockName(wingBlock(f.wall.x, f.wall.y, f.wall.z))), "crucible_panel");
        EXPECT_EQ(std::string(blockName(wingBlock(f.wall.x, f.wall.y + 1, f.wall.z))), "crucible_panel");
        EXPECT_FALSE(wingSolid(f.wall + f.normal));
        EXPECT_FALSE(wingSolid(f.wall + f.normal + glm::ivec3(0, 1, 0)));
    }
}

TEST_F(CrucibleCatalogueTest, BlocksFollowTheOperations)
{
    const struct {
        glm::ivec3 cell;
        const char* block;
        uint8_t state;
    } cases[] = {
        {{0, 64, 0}, "crucible_metal", 0},       {{2, 67, -6}, "crucible_sign", 0},
        {{14, 65, 2}, "crucible_button", 0},     {{20, 65, -1}, "crucible_door", 0},
        {{20, 66, 0}, "crucible_door", 0},       {{24, 64, -1}, "crucible_lift", 0},
        {{1844, 77, -2}, "adhesion_gel", 1},     {{1829, 70, -6}, "adhesion_gel", 4},
        {{-2, 65, 0}, "air", 0},                 {{2303, 65, 0}, "air", 0},
        {{10, 65, 40}, "air", 0},
    };
    for (const auto& c : cases) {
        uint8_t state = 9;
        const uint16_t b = wingBlock(c.cell.x, c.cell.y, c.cell.z, &state);
        EXPECT_EQ(std::string(blockName(b)), c.block) << c.cell.x << "," << c.cell.y << "," << c.cell.z;
        EXPECT_EQ(state, c.state);
    }
    // Chamber 0's main room: ceiling lights every 4 cells from (lo + 2), wall
    // lights at height 3 where u mod 7 = 3, a metal band at height 1.
    EXPECT_EQ(std::string(blockName(wingBlock(2, 71, -4))), "crucible_light");
    EXPECT_EQ(std::string(blockName(wingBlock(3, 71, -4))), "crucible_metal");
    // 18 is 2 + 4 * 4, so it is on the light grid, while 3 above is not.
    EXPECT_EQ(std::string(blockName(wingBlock(18, 71, -4))), "crucible_light");
    // Heights count from y 64, so y 67 is height 3, and x 3 satisfies the mod 7 rule where x 4
    // does not.
    EXPECT_EQ(std::string(blockName(wingBlock(3, 67, -6))), "crucible_light");
    EXPECT_EQ(std::string(blockName(wingBlock(4, 67, -6))), "sheet_metal");
    EXPECT_EQ(std::string(blockName(wingBlock(4, 65, -6))), "crucible_metal");
    EXPECT_EQ(std::string(blockName(wingBlock(5, 66, -6))), "crucible_metal");
    // Chamber 9's tall room: plaster above height 8.
    EXPECT_EQ(std::string(blockName(wingBlock(96 * 9 + 4, 64 + 9, -6))), "plaster");
}

TEST_F(CrucibleCatalogueTest, BoxReadsMatchTheCellReads)
{
    // Each chamber's own box, boxes across a chamber seam and past both ends
    // of the wing, and an empty one.
    std::vector<std::pair<glm::ivec3, glm::ivec3>> boxes;
    for (int k = 0; k < kChambers; ++k)
        boxes.emplace_back(chamber(k).lo, chamber(k).hi);
    boxes.push_back({{90, 60, -12}, {100, 80, 12}});
    boxes.push_back({{-8, 62, -4}, {3, 70, 4}});
    boxes.push_back({{2296, 62, -4}, {2310, 70, 4}});
    // Inverted in x, which makes it empty: 4 - 5 + 1 = 0 cells.
    boxes.push_back({{5, 5, 5}, {4, 5, 5}});
    std::vector<uint16_t> blocks;
    std::vector<uint8_t> states;
    for (const auto& [lo, hi] : boxes) {
        blocksIn(lo, hi, blocks, states);
        const glm::ivec3 size = glm::max(hi - lo + glm::ivec3(1), glm::ivec3(0));
        // Both lengths are asserted before the loops, which index the two vectors without further
        // checks.
        ASSERT_EQ(blocks.size(), static_cast<size_t>(size.x * size.y * size.z));
        ASSERT_EQ(states.size(), blocks.size());
        int wrong = 0;
        size_t i = 0;
        // The loop order is the layout blocksIn must keep: x runs fastest, then z, then y. The
        // index of a cell is ((y - lo.y) * size.z + (z - lo.z)) * size.x + (x - lo.x).
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                for (int x = lo.x; x <= hi.x; ++x, ++i) {
                    uint8_t state = 0;
                    const auto b = static_cast<uint16_t>(blockAt(x, y, z, state));
                    // Each mismatch is counted, but only the first three are printed, so a shifted
                    // box does not flood the log.
                    if ((b != blocks[i] || state != states[i]) && ++wrong <= 3)
                        ADD_FAILURE() << x << "," << y << "," << z << ": " << blockName(blocks[i]) << " "
                                      << int(states[i]) << ", cell read " << blockName(b) << " " << int(state);
                }
        EXPECT_EQ(wrong, 0) << "box from " << lo.x << "," << lo.y << "," << lo.z;
    }
}

TEST_F(CrucibleCatalogueTest, ChunksAreWrittenOnlyFromTheLayout)
{
    // Chunk (0, -1) covers world z -16 to -1, hence the z - 16 below: local z 12 is world z -4.
    // Chunk (40, 40) starts at x 640, within the wing's length, but at z 640 it is far off to the
    // side and must stay air.
    Chunk a(ChunkPos{0, -1}), b(ChunkPos{0, -1}), empty(ChunkPos{40, 40});
    generate(a);
    generate(b);
    generate(empty);
    int solid = 0;
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z)
            for (int y = 60; y < 76; ++y) {
                EXPECT_EQ(a.getBlock(x, y, z), b.getBlock(x, y, z));
                uint8_t state = 0;
                EXPECT_EQ(a.getBlock(x, y, z), blockAt(x, y, z - 16, state));
                EXPECT_EQ(a.getBlockState(x, y, z), state);
                solid += a.getBlock(x, y, z) != BlockId::Air;
                EXPECT_EQ(empty.getBlock(x, y, z), BlockId::Air);
            }
    // Without this, two chunks left entirely empty would also agree with each other.
    EXPECT_GT(solid, 100);
}

} // namespace
