#include "block/BlockRegistry.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tevak2 {
namespace {

// A group reaching past the cell's far side is cut at it, on every axis: the
// stroke never touches sub-cells of another row.
TEST(ChiselCarving, GroupsAreCutAtTheCellsFarSide)
{
    BlockRegistry::init();
    struct Case {
        glm::ivec3 group;
        int size;
        int carved;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, 1},    {{14, 14, 14}, 2, 8}, {{15, 15, 15}, 2, 1}, {{15, 0, 0}, 4, 16},
        {{0, 15, 0}, 4, 16},  {{0, 0, 15}, 4, 16},  {{8, 8, 8}, 16, 512}, {{0, 0, 0}, 16, 4096},
    };
    for (const Case& c : cases) {
        BitVolume v = Chisel::solid(BlockId::Stone);
        Chisel::carve(v, c.group, c.size);
        EXPECT_EQ(BitVolume::kBits - v.filled(), c.carved) << c.group.x << "," << c.group.y << "," << c.group.z;
        for (int y = 0; y < 16; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    const bool inside = x >= c.group.x && x < c.group.x + c.size && y >= c.group.y &&
                                        y < c.group.y + c.size && z >= c.group.z && z < c.group.z + c.size;
                    ASSERT_EQ(v.bits[BitVolume::index(x, y, z)] == 0, inside) << x << "," << y << "," << z;
                }
    }
}

// A volume with no palette at all still encodes: one empty entry, all empty.
TEST(ChiselBytes, AnEmptyPaletteEncodesAsOneEmptyEntry)
{
    BitVolume v;
    std::vector<BlockId>().swap(v.palette);
    std::vector<uint8_t> bytes;
    Chisel::encode(v, bytes);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    size_t pos = 0;
    BitVolume back;
    ASSERT_TRUE(Chisel::decode(bytes.data(), bytes.size(), pos, back));
    EXPECT_EQ(back.filled(), 0);
}

} // namespace
} // namespace tevak2
