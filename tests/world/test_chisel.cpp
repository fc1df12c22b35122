/*
 * Checks volumes of 16 by 16 by 16 sub-cells, their stored bytes, and the group of sub-cells an
 * aimed point selects. Each sub-cell in bits holds an index into palette, where entry 0 is air.
 * rebuild() works out the counts, boxes and bounds from these and renumbers the palette, so it
 * must run after bits or palette is edited and before the derived values are read. Chisel::encode
 * appends to a buffer, and Chisel::decode reads from a position that it moves forward on success
 * alone.
 */
#include "world/Chisel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tevak2 {
namespace {

// A new volume already has air as entry 0, so the pushed material becomes entry 1, the value that
// fills bits.
BitVolume solidOf(BlockId material)
{
    BitVolume v;
    v.palette.push_back(material);
    std::fill(v.bits.begin(), v.bits.end(), uint8_t{1});
    v.rebuild();
    return v;
}

// Every filled sub-cell lies in exactly one box and every empty one in none.
void expectBoxesCoverExactly(const BitVolume& v)
{
    for (int y = 0; y < 16; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                // Box faces lie on sixteenths and this point halfway between them, so the strict
                // comparisons never meet a tie.
                const glm::vec3 centre{(x + 0.5f) / 16.0f, (y + 0.5f) / 16.0f, (z + 0.5f) / 16.0f};
                // Counts the boxes around the point: 2 would mean an overlap, 0 at a filled
                // sub-cell a gap.
                int inside = 0;
                for (const AABB& b : v.boxes) {
                    inside += centre.x > b.min.x && centre.x < b.max.x && centre.y > b.min.y && centre.y < b.max.y &&
                              centre.z > b.min.z && centre.z < b.max.z;
                }
                ASSERT_EQ(inside, v.bits[BitVolume::index(x, y, z)] != 0 ? 1 : 0) << x << "," << y << "," << z;
            }
        }
    }
}

std::vector<uint8_t> encoded(const BitVolume& v)
{
    std::vector<uint8_t> out;
    Chisel::encode(v, out);
    return out;
}

TEST(BitVolume, SolidStone)
{
    const BitVolume v = solidOf(BlockId::Stone);
    EXPECT_EQ(v.filled(), 4096);
    EXPECT_EQ(v.soleMaterial(), BlockId::Stone);
    ASSERT_EQ(v.boxes.size(), 1u);
    EXPECT_EQ(v.boxes[0], (AABB{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(v.bounds, v.boxes[0]);
    // Palette count 2, ids 0 and 1 as 16-bit values, run count 1, then one run of 0x1000 = 4096
    // sub-cells with index 1. Values of two bytes are stored low byte first.
    EXPECT_EQ(encoded(v), (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x01}));
}

TEST(BitVolume, CarvedCorner)
{
    BitVolume v = solidOf(BlockId::Stone);
    for (int y = 0; y < 8; ++y)
        for (int z = 0; z < 8; ++z)
            for (int x = 0; x < 8; ++x)
                v.bits[BitVolume::index(x, y, z)] = 0;
    v.rebuild();
    // 4096 less the carved 8 * 8 * 8 = 512.
    EXPECT_EQ(v.filled(), 3584);
    // Air stands for "no sole material", which is also the answer when one material leaves some
    // sub-cells empty.
    EXPECT_EQ(v.soleMaterial(), BlockId::Air);
    EXPECT_GE(v.boxes.size(), 1u);
    EXPECT_LE(v.boxes.size(), 4u);
    // The remaining seven eighths still touch all six faces, so the bounds do not shrink.
    EXPECT_EQ(v.bounds, (AABB{{0, 0, 0}, {1, 1, 1}}));
    expectBoxesCoverExactly(v);
}

TEST(BitVolume, EmptyHasNoBoxesAndZeroBounds)
{
    BitVolume v;
    v.rebuild();
    EXPECT_EQ(v.filled(), 0);
    EXPECT_TRUE(v.boxes.empty());
    EXPECT_EQ(v.bounds, AABB{});
    EXPECT_EQ(v.soleMaterial(), BlockId::Air);
    EXPECT_TRUE(v.materials().empty());
}

TEST(BitVolume, RebuildDropsUnusedEntriesAndRenumbers)
{
    BitVolume v;
    // Glass is entry 2 and no sub-cell uses it. Once it is dropped, sand moves from 3 to 2, and
    // bits must follow or they would name the wrong material.
    v.palette = {BlockId::Air, BlockId::Dirt, BlockId::Glass, BlockId::Sand};
    v.bits[0] = 3;
    v.bits[1] = 1;
    v.bits[2] = 200;  // names no entry: reads as empty
    v.rebuild();
    EXPECT_EQ(v.palette, (std::vector<BlockId>{BlockId::Air, BlockId::Dirt, BlockId::Sand}));
    // Entry 0 counts the empty sub-cells: 4096 less one dirt and one sand, with the unknown index
    // 200 among the empty ones.
    EXPECT_EQ(v.counts, (std::vector<uint16_t>{4094, 1, 1}));
    EXPECT_EQ(v.bits[0], 2);
    EXPECT_EQ(v.bits[1], 1);
    EXPECT_EQ(v.bits[2], 0);
    EXPECT_EQ(v.materials(), (std::vector<BlockId>{BlockId::Dirt, BlockId::Sand}));
    // Indices 0 and 1 are neighbours along x, so the filled part is two sub-cells wide and one
    // high and deep.
    EXPECT_EQ(v.bounds, (AABB{{0, 0, 0}, {2.0f / 16, 1.0f / 16, 1.0f / 16}}));

    // Two materials filling every sub-cell are no sole material.
    BitVolume mixed = solidOf(BlockId::Stone);
    mixed.palette.push_back(BlockId::Dirt);
    mixed.bits[100] = 2;
    mixed.rebuild();
    EXPECT_EQ(mixed.filled(), 4096);
    EXPECT_EQ(mixed.soleMaterial(), BlockId::Air);
}

// A scattered multi-material volume from a fixed seed.
BitVolume scattered(uint32_t seed, int materials)
{
    BitVolume v;
    for (int m = 1; m <= materials; ++m)
        v.palette.push_back(static_cast<BlockId>(m));
    uint32_t s = seed;
    for (uint8_t& b : v.bits) {
        // Unsigned arithmetic wraps, so a seed gives the same volume on each platform. The top
        // byte is used because the low bits of such a generator repeat after short periods.
        s = s * 1664525u + 1013904223u;
        // Gives 0 to materials, where 0 leaves the sub-cell empty.
        b = static_cast<uint8_t>((s >> 24) % (materials + 1));
    }
    v.rebuild();
    return v;
}

TEST(ChiselBytes, RoundTripsBackToBack)
{
    // With air, 254 materials make up to 255 entries, the largest palette count one byte can hold.
    const std::vector<BitVolume> volumes = {
        BitVolume{}, solidOf(BlockId::Planks), scattered(7, 1), scattered(99, 5), scattered(12345, 254),
    };
    std::vector<uint8_t> bytes;
    for (const BitVolume& v : volumes)
        Chisel::encode(v, bytes);
    size_t pos = 0;
    for (const BitVolume& want : volumes) {
        BitVolume got;
        // pos carries over from one volume to the next, so a decode that stops one byte early or
        // late spoils the volume after it.
        ASSERT_TRUE(Chisel::decode(bytes.data(), bytes.size(), pos, got));
        EXPECT_EQ(got.bits, want.bits);
        EXPECT_EQ(got.palette, want.palette);
        EXPECT_EQ(got.counts, want.counts);
        EXPECT_EQ(got.boxes, want.boxes);
    }
    EXPECT_EQ(pos, bytes.size());
}

TEST(ChiselBytes, RejectsMalformedInput)
{
    const std::vector<uint8_t> solid = encoded(solidOf(BlockId::Stone));
    // Two runs: 4095 stone, then one empty.
    const std::vector<uint8_t> twoRuns = {0x02, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xFF, 0x0F, 0x01, 0x01, 0x00, 0x00};
    BitVolume probe;
    // Proves the uncut bytes valid, so that the shortened copies below fail because of the cut and
    // nothing else.
    ASSERT_TRUE([&] {
        size_t pos = 0;
        return Chisel::decode(twoRuns.data(), twoRuns.size(), pos, probe);
    }());
    ASSERT_EQ(probe.filled(), 4095);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each entry breaks one rule. Runs must add up to exactly 4096; an index must be below the
    // palette count P, so 2 is refused when P is 2; and a count of 0x7F needs 254 bytes of ids
    // where two are present.
    std::vector<Case> cases = {
        {"empty", {}},
        {"palette count 0", {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x10, 0x00}},
        {"run count 0", {0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
        {"total 4095", {0x02, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xFF, 0x0F, 0x01}},
        {"total 4097", {0x02, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x10, 0x01, 0x01, 0x00, 0x00}},
        {"index equals P", {0x02, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x02}},
        {"palette past the end", {0x7F, 0x00, 0x00}},
    };
    // Tries each proper prefix, from no bytes up to one byte short.
    for (size_t cut = 0; cut < solid.size(); ++cut)
        cases.push_back({"cut short", std::vector<uint8_t>(solid.begin(), solid.begin() + cut)});
    for (size_t cut = 0; cut < twoRuns.size(); ++cut)
        cases.push_back({"cut short", std::vector<uint8_t>(twoRuns.begin(), twoRuns.begin() + cut)});
    for (const Case& c : cases) {
        // Decoding from the middle of a buffer keeps pos where it was.
        std::vector<uint8_t> buffer = {0xAA};
        buffer.insert(buffer.end(), c.bytes.begin(), c.bytes.end());
        size_t pos = 1;
        BitVolume out;
        EXPECT_FALSE(Chisel::decode(buffer.data(), buffer.size(), pos, out)) << c.name << " " << c.bytes.size();
        EXPECT_EQ(pos, 1u) << c.name;
    }
    size_t pos = 0;
    BitVolume out;
    // No buffer at all, and then a position already at the end, are refused as well.
    EXPECT_FALSE(Chisel::decode(nullptr, 0, pos, out));
    pos = solid.size();
    EXPECT_FALSE(Chisel::decode(solid.data(), solid.size(), pos, out));
}

TEST(ChiselBytes, ReadingRules)
{
    // Entry 0 stored as stone, entry 1 id 500, entry 2 unused; a zero-length run.
    const std::vector<uint8_t> bytes = {0x03, 0x01, 0x00, 0xF4, 0x01, 0x05, 0x00, 0x03, 0x00,
                                        0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0xF8, 0x0F, 0x01};
    size_t pos = 0;
    BitVolume v;
    ASSERT_TRUE(Chisel::decode(bytes.data(), bytes.size(), pos, v));
    EXPECT_EQ(pos, bytes.size());
    // Entry 0 reads as air whatever id is stored there, id 500 comes back as stone, and the unused
    // third entry is gone.
    EXPECT_EQ(v.palette, (std::vector<BlockId>{BlockId::Air, BlockId::Stone}));
    // The zero-length run adds nothing; the next run empties sub-cells 0 to 7, and the last fills
    // the remaining 4088.
    EXPECT_EQ(v.bits[7], 0);
    EXPECT_EQ(v.bits[8], 1);
    EXPECT_EQ(v.filled(), 4088);
    EXPECT_EQ(v.counts, (std::vector<uint16_t>{8, 4088}));

    // An unused material between used ones is dropped and the indices follow.
    const std::vector<uint8_t> gap = {0x03, 0x00, 0x00, 0x03, 0x00, 0x06, 0x00, 0x01, 0x00, 0x00, 0x10, 0x02};
    pos = 0;
    // v still holds the volume decoded before, so this also shows that decoding replaces old
    // contents.
    ASSERT_TRUE(Chisel::decode(gap.data(), gap.size(), pos, v));
    EXPECT_EQ(v.palette, (std::vector<BlockId>{BlockId::Air, BlockId::Sand}));
    EXPECT_EQ(v.bits[0], 1);
    EXPECT_EQ(v.soleMaterial(), BlockId::Sand);
}

TEST(ChiselBytes, AirUnderAnyIndexIsEmpty)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int filled;
        std::vector<BlockId> palette;
    };
    const Case cases[] = {
        // Palette {air, air}: every sub-cell under index 1.
        {"all under a second air", {0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x10, 0x01}, 0, {BlockId::Air}},
        // Palette {air, stone, air}: 4000 stone, 96 under the second air.
        {"stone beside a second air",
         {0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0xA0, 0x0F, 0x01, 0x60, 0x00, 0x02},
         4000,
         {BlockId::Air, BlockId::Stone}},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        BitVolume v;
        ASSERT_TRUE(Chisel::decode(c.bytes.data(), c.bytes.size(), pos, v)) << c.name;
        EXPECT_EQ(v.filled(), c.filled) << c.name;
        // The second air is folded into entry 0, so its sub-cells count as empty: 0x0FA0 = 4000
        // stone and 0x60 = 96 air in the second case.
        EXPECT_EQ(v.palette, c.palette) << c.name;
        EXPECT_EQ(static_cast<int>(v.boxes.empty()), c.filled == 0 ? 1 : 0) << c.name;
        // What is read writes back as the same volume.
        const std::vector<uint8_t> again = encoded(v);
        pos = 0;
        BitVolume w;
        ASSERT_TRUE(Chisel::decode(again.data(), again.size(), pos, w)) << c.name;
        EXPECT_EQ(w.filled(), c.filled) << c.name;
    }
}

TEST(ChiselBytes, OversizedPaletteKeepsItsShape)
{
    // 256 palette entries cannot be named by the one-byte count; the shape must survive.
    BitVolume v;
    for (int m = 1; m <= 255; ++m)
        v.palette.push_back(static_cast<BlockId>(m));
    // Even sub-cells stay empty and odd ones step through the materials: i = 1 gives 1, i = 509
    // gives 255, i = 511 starts again at 1. The 2048 odd sub-cells use each material, so rebuild()
    // has none to drop.
    for (int i = 0; i < BitVolume::kBits; ++i)
        v.bits[i] = static_cast<uint8_t>(i % 2 == 0 ? 0 : 1 + (i / 2) % 255);
    v.rebuild();
    ASSERT_EQ(v.palette.size(), 256u);
    const std::vector<uint8_t> bytes = encoded(v);
    size_t pos = 0;
    BitVolume got;
    ASSERT_TRUE(Chisel::decode(bytes.data(), bytes.size(), pos, got));
    EXPECT_EQ(pos, bytes.size());
    // Shape alone is compared. Materials are left out, since the stored palette cannot name all
    // 256 entries.
    EXPECT_EQ(got.filled(), v.filled());
    EXPECT_EQ(got.boxes, v.boxes);
}

// The group under an aimed point: half a sub-cell back into the face that was
// hit, aligned to the group size, and its box never past the cell.
TEST(ChiselTargets, CarveTargetAndGroupBox)
{
    struct Case {
        glm::ivec3 cell, normal;
        glm::vec3 hit;
        int size;
        glm::ivec3 group;
        int clampedSize;
    };
    // In the first row y = 65.0 is 16 sub-cells up; half a sub-cell back gives 15.5, so sub-cell
    // 15, which aligns down to 8 for size 8. Without the step back, the point would fall in the
    // cell above. x = 0.3 is sub-cell 4 and aligns to 0; z = 0.9 is sub-cell 14 and aligns to 8.
    const Case cases[] = {
        {{0, 64, 0}, {0, 1, 0}, {0.3f, 65.0f, 0.9f}, 8, {0, 8, 8}, 8},     // top face: the upper half
        {{0, 64, 0}, {0, -1, 0}, {0.3f, 64.0f, 0.9f}, 8, {0, 0, 8}, 8},    // bottom face: the lower half
        {{-3, 10, 5}, {1, 0, 0}, {-2.0f, 10.51f, 5.26f}, 1, {15, 8, 4}, 1},  // +x face: the last column
        {{-3, 10, 5}, {-1, 0, 0}, {-3.0f, 10.51f, 5.26f}, 4, {0, 8, 4}, 4},
        {{2, 2, 2}, {0, 0, 1}, {2.5f, 2.5f, 3.0f}, 40, {0, 0, 0}, 16},     // sizes clamp to 16
        {{2, 2, 2}, {0, 0, 1}, {2.5f, 2.5f, 3.0f}, 0, {8, 8, 15}, 1},      // and to 1
    };
    for (const Case& c : cases) {
        const Chisel::Target t = Chisel::carveTarget(c.cell, c.normal, c.hit, c.size);
        EXPECT_EQ(t.cell, c.cell);
        EXPECT_EQ(t.group, c.group) << c.hit.x << "," << c.hit.y << "," << c.hit.z;
        EXPECT_EQ(t.size, c.clampedSize);
        const AABB box = Chisel::groupBox(t);
        // Exact comparison works because these small multiples of a sixteenth have exact float
        // values.
        EXPECT_EQ(box.min, glm::vec3(c.cell) + glm::vec3(c.group) / 16.0f);
        for (int a = 0; a < 3; ++a)
            EXPECT_LE(box.max[a], static_cast<float>(c.cell[a] + 1));
    }
    // This group is built by hand, as 12 is not a multiple of 8. It would reach sub-cell 20, and
    // groupBox has to cut it at 16, the cell's edge.
    const AABB corner = Chisel::groupBox({{0, 0, 0}, {12, 12, 12}, 8});
    EXPECT_EQ(corner.max, glm::vec3(1.0f));
}

} // namespace
} // namespace tevak2
