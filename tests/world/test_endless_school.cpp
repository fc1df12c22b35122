/*
 * Builds single columns of the school in an empty chunk and compares them with a table of expected
 * cells, then checks how the seed moves the rooms. A column is chosen by its offset from the
 * centre of the plan, so a place 70 blocks out needs no chunk of its own. The seed test works
 * without a table: it compares seeds that agree in their low three bits, then neighbouring rooms
 * under neighbouring seeds. Each test sets up the block registry before it builds a column.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/EndlessSchool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

namespace {

struct Cell {
    BlockId block;
    uint8_t state;
};

// One column of the school at an offset from its centre, on floor 62.
std::vector<Cell> column(int dx, int dz, uint32_t seed)
{
    // The column is written at local (3, 5) of chunk (0, 0) whatever the offset is; dx and dz
    // alone choose the place in the plan.
    Chunk c(ChunkPos{0, 0});
    school::buildColumn(c, 3, 5, dx, dz, 62, seed);
    std::vector<Cell> cells;
    // One entry per height, starting at 0, so cells[y] is the cell at height y.
    for (int y = 0; y < 256; ++y)
        cells.push_back({c.getBlock(3, y, 5), c.getBlockState(3, y, 5)});
    return cells;
}

} // namespace

TEST(EndlessSchoolTest, CellsOfThePlan)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        int dx, dz;
        uint32_t seed;
        int y;
        BlockId block;
        uint8_t state;
    };
    // Heights are absolute, with the floor at 62 and the ceiling at 71. The upper half of a door
    // has the state of its lower half plus 8, as in 1 and 9 on the west side or 3 and 11 on the
    // east.
    const Case cases[] = {
        {"centre floor", 0, 0, 0, 62, BlockId::ZodazedSchoolFloor, 0},
        {"centre ceiling", 0, 0, 0, 71, BlockId::ZodazedSchoolCeiling, 0},
        {"west door lower", -42, 0, 0, 63, BlockId::ZodazedSchoolDoor, 1},
        {"west door upper", -42, 0, 0, 64, BlockId::ZodazedSchoolDoor, 9},
        {"second west door", -42, 1, 0, 63, BlockId::ZodazedSchoolDoor, 1},
        {"second west door upper", -42, 1, 0, 64, BlockId::ZodazedSchoolDoor, 9},
        {"east door lower", 42, 0, 0, 63, BlockId::ZodazedSchoolDoor, 3},
        {"east door upper", 42, 0, 0, 64, BlockId::ZodazedSchoolDoor, 11},
        {"north room door", -32, -4, 0, 63, BlockId::ZodazedSchoolDoor, 0},
        {"south room door upper", -32, 4, 0, 64, BlockId::ZodazedSchoolDoor, 10},
        {"corridor wall", -30, 4, 0, 63, BlockId::ZodazedSchoolWall, 0},
        {"long-wall window", -30, 22, 0, 66, BlockId::Glass, 0},
        {"end-wall window", 42, 12, 0, 65, BlockId::Glass, 0},
        {"wall above windows", -30, 22, 0, 69, BlockId::ZodazedSchoolWall, 0},
        {"partition without window", 0, 10, 0, 66, BlockId::ZodazedSchoolWall, 0},
        {"locker", -38, -3, 0, 64, BlockId::ZodazedSchoolLocker, 128},
        {"north corridor sign, classroom", -31, -3, 0, 66, BlockId::ZodazedSchoolSign, 8 + 0 + 64},
        {"south corridor sign, library", -31, 3, 0, 66, BlockId::ZodazedSchoolSign, 8 + 4},
        {"west classroom desk", -38, -9, 0, 63, BlockId::ZodazedSchoolDesk, 0},
        {"west classroom chair", -38, -10, 0, 63, BlockId::Chair, 0},
        {"classroom board faces in", -32, -21, 0, 65, BlockId::ZodazedSchoolBoard, 64},
        {"west library shelf", -40, 7, 0, 66, BlockId::Bookshelf, 0},
        {"east server rack on desk", 25, -9, 0, 64, BlockId::ServerBlock, 0},
        {"server room wire", 30, -21, 0, 63, BlockId::Wire, 0},
        {"gym floor", 30, 10, 0, 62, BlockId::Planks, 0},
        {"gym yoga ball", 25, 9, 0, 63, BlockId::YogaBall, 0},
        {"seed 1 turns the west classroom into a laboratory", -38, -9, 1, 65, BlockId::ZodazedGlowcap, 0},
        {"seed 9 rotates like seed 1", -38, -9, 9, 65, BlockId::ZodazedGlowcap, 0},
        {"eave", 43, 23, 0, 71, BlockId::StoneBricks, 0},
        {"tower above the ceiling", -40, 2, 0, 76, BlockId::ZodazedSchoolWall, 0},
        {"tower roof", -45, 4, 0, 77, BlockId::StoneBricks, 0},
        {"porch post", -46, 4, 0, 63, BlockId::ZodazedSchoolWall, 0},
        {"entrance sign", -43, 0, 0, 66, BlockId::ZodazedSchoolSign, 96},
        {"tower sign", -47, 0, 0, 74, BlockId::ZodazedSchoolSign, 112},
        {"path", -70, 2, 0, 62, BlockId::Gravel, 0},
        {"turf beside the path", -70, 3, 0, 62, BlockId::ZodazedTurf, 0},
        {"lamp post", -52, 4, 0, 65, BlockId::Fence, 0},
        {"lamp", -68, -4, 0, 66, BlockId::ZodazedGlowcap, 0},
        {"bedrock", 10, 30, 0, 0, BlockId::Bedrock, 0},
        {"stone", 10, 30, 0, 58, BlockId::ZodazedStone, 0},
        {"soil", 10, 30, 0, 59, BlockId::ZodazedSoil, 0},
    };
    for (const Case& k : cases) {
        // A fresh column is built for each row, so rows do not affect each other and may stand in
        // any order.
        const std::vector<Cell> cells = column(k.dx, k.dz, k.seed);
        EXPECT_EQ(cells[k.y].block, k.block) << k.what;
        EXPECT_EQ(cells[k.y].state, k.state) << k.what;
    }

    // The corridor at the centre is open from the floor to the ceiling.
    const std::vector<Cell> centre = column(0, 0, 0);
    for (int y = 63; y <= 70; ++y)
        EXPECT_EQ(centre[y].block, BlockId::Air) << y;
    // Height 71 is skipped here because it is the ceiling, which the table already checks.
    for (int y = 72; y < 256; ++y)
        EXPECT_EQ(centre[y].block, BlockId::Air) << y;
}

TEST(EndlessSchoolTest, OnlyTheLowSeedBitsMoveTheRooms)
{
    BlockRegistry::init();
    for (int dz : {-15, -9, 3, 10, 20}) {
        // dx runs from -41 to 39 in steps of 4, and the dz values reach rooms on both sides as
        // well as the corridor.
        for (int dx = -41; dx <= 41; dx += 4) {
            const std::vector<Cell> a = column(dx, dz, 5);
            // 5 + 8 * 12345 is 98765, which has the same low three bits as 5, so both seeds must
            // give equal columns.
            const std::vector<Cell> b = column(dx, dz, 5 + 8 * 12345);
            for (int y = 0; y < 256; ++y) {
                // ASSERT ends the test at the first wrong cell instead of reporting up to 256 of
                // them per column.
                ASSERT_EQ(a[y].block, b[y].block) << dx << "," << y << "," << dz;
                ASSERT_EQ(a[y].state, b[y].state);
            }
        }
    }
    // The eight themes each take one room: the room at (J, side) under seed s
    // holds what the room one step further along holds under seed s - 1.
    auto sameColumn = [](const std::vector<Cell>& a, const std::vector<Cell>& b) {
        for (int y = 0; y < 256; ++y)
            if (a[y].block != b[y].block || a[y].state != b[y].state)
                return false;
        return true;
    };
    for (int dz : {-9, 14}) {
        // The next room lies 21 blocks along, so the column at -38 under seed 1 must equal the one
        // at -17 under seed 0, both north (-9) and south (14) of the corridor.
        EXPECT_TRUE(sameColumn(column(-38, dz, 1), column(-38 + 21, dz, 0))) << dz;
    }
}
