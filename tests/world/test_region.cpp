#include "world/ByteIO.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/ChunkRecord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tevak2;

namespace {

using Bytes = std::vector<uint8_t>;

class RegionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "tevak2_region_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string folder() const { return dir.string(); }
    std::string regionFile(int rx, int rz) const
    {
        return (dir / "region" / ("r." + std::to_string(rx) + "." + std::to_string(rz) + ".t2r")).string();
    }
    fs::path dir;
};

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putRuns(ByteWriter& w, const std::vector<std::pair<int, int>>& runs, bool wideValues)
{
    w.u16(static_cast<uint16_t>(runs.size()));
    for (auto [len, value] : runs) {
        w.u16(static_cast<uint16_t>(len));
        if (wideValues)
            w.u16(static_cast<uint16_t>(value));
        else
            w.u8(static_cast<uint8_t>(value));
    }
}

// A version 2 record whose section 0 holds the given block and state runs; all other sections absent.
Bytes sectionZeroRecord(const std::vector<std::pair<int, int>>& blockRuns,
                        const std::vector<std::pair<int, int>>& stateRuns = {})
{
    ByteWriter w;
    w.u8(2);
    w.u8(1);
    putRuns(w, blockRuns, true);
    w.u8(stateRuns.empty() ? 0 : 1);
    if (!stateRuns.empty())
        putRuns(w, stateRuns, false);
    for (int s = 1; s < Chunk::NUM_SECTIONS; ++s)
        w.u8(0);
    return std::move(w.data);
}

struct Entry {
    int index;
    Bytes record;
};

Bytes regionImage(const std::vector<Entry>& entries, uint32_t magic = 0x54325231)
{
    ByteWriter w;
    w.u32(magic);
    w.u16(static_cast<uint16_t>(entries.size()));
    for (const Entry& e : entries) {
        w.u16(static_cast<uint16_t>(e.index));
        w.u32(static_cast<uint32_t>(e.record.size()));
        w.data.insert(w.data.end(), e.record.begin(), e.record.end());
    }
    return std::move(w.data);
}

std::shared_ptr<const BitVolume> carvedVolume(BlockId material, int carvedLayers)
{
    BitVolume v;
    v.palette = {BlockId::Air, material, BlockId::Glass};
    for (int i = 0; i < BitVolume::kBits; ++i)
        v.bits[i] = (i >> 8) < carvedLayers ? 0 : ((i & 1) ? 1 : 2);
    v.rebuild();
    return std::make_shared<const BitVolume>(std::move(v));
}

// A chunk exercising every part of the record: uniform, indexed and wide
// sections, states (including an array of zeros), gaps and chisel volumes.
std::unique_ptr<Chunk> richChunk(ChunkPos pos, int seed)
{
    auto c = std::make_unique<Chunk>(pos);
    std::mt19937 rng(static_cast<uint32_t>(seed));
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                c->setBlock(x, y, z, BlockId::Stone);
    for (int y = 16; y < 60; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                c->setBlock(x, y, z, (rng() % 7 == 0) ? static_cast<BlockId>(rng() % 30) : BlockId::Dirt);
    // Every id of the table but the two legacy crop ids, which a read converts.
    auto anyId = [](int n) {
        const int id = 1 + n % (kBlockCount - 3);
        return static_cast<BlockId>(id < 71 ? id : id + 2);
    };
    // More than 256 different ids in one section.
    for (int i = 0; i < 4096; ++i)
        c->setBlock(i & 15, 80 + (i >> 8), (i >> 4) & 15, anyId(i * 7 + seed));
    for (int i = 0; i < 200; ++i)
        c->setBlockState(static_cast<int>(rng() % 16), 16 + static_cast<int>(rng() % 40), static_cast<int>(rng() % 16),
                         static_cast<uint8_t>(1 + rng() % 255));
    c->setBlockState(3, 100, 3, 9);
    c->setBlockState(3, 100, 3, 0);
    c->setBlock(4, 200, 4, BlockId::Glass);
    const int chiselCells[][3] = {{1, 70, 2}, {15, 0, 15}, {0, 255, 0}, {7, 130, 9}};
    for (int i = 0; i < 4; ++i) {
        const auto& p = chiselCells[i];
        c->setBlock(p[0], p[1], p[2], BlockId::ChiseledBlock);
        c->putChisel(Chunk::cellKey(p[0], p[1], p[2]), carvedVolume(i % 2 ? BlockId::Planks : BlockId::Stone, 1 + i));
    }
    c->computeHeightmap();
    return c;
}

void expectSameCells(const Chunk& a, const Chunk& b)
{
    int blockDiffs = 0;
    int stateDiffs = 0;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                blockDiffs += a.getBlock(x, y, z) != b.getBlock(x, y, z);
                stateDiffs += a.getBlockState(x, y, z) != b.getBlockState(x, y, z);
            }
    EXPECT_EQ(blockDiffs, 0);
    EXPECT_EQ(stateDiffs, 0);
}

// What no record may produce, however damaged: ids outside the table, or a
// volume on a cell that is not chiseled_block, or an empty volume.
void expectSane(const Chunk& c)
{
    int badIds = 0;
    for (int y = 0; y < 256; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                badIds += static_cast<int>(c.getBlock(x, y, z)) >= kBlockCount;
    EXPECT_EQ(badIds, 0);
    for (const auto& [key, volume] : c.chisels()) {
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(c.getBlock(key & 15, key >> 8, (key >> 4) & 15), BlockId::ChiseledBlock);
        EXPECT_GT(volume->filled(), 0);
    }
}

} // namespace

TEST(ChunkRecord, OneStoneBlockEncodesExactly)
{
    Chunk c({0, 0});
    c.setBlock(3, 5, 7, BlockId::Stone);
    const int cell = 3 + 16 * 7 + 256 * 5;

    ByteWriter expect;
    expect.u8(2);
    expect.u8(1);
    expect.u16(3);
    expect.u16(static_cast<uint16_t>(cell));
    expect.u16(0);
    expect.u16(1);
    expect.u16(1);
    expect.u16(static_cast<uint16_t>(4096 - cell - 1));
    expect.u16(0);
    expect.u8(0);
    for (int s = 1; s < 16; ++s)
        expect.u8(0);
    EXPECT_EQ(RegionManager::serializeChunk(c), expect.data);

    // A uniform section is a single run of 4096.
    Chunk full({0, 0});
    for (int i = 0; i < 4096; ++i)
        full.setBlock(i & 15, 16 + (i >> 8), (i >> 4) & 15, BlockId::Dirt);
    const Bytes rec = RegionManager::serializeChunk(full);
    const Bytes uniform{2, 0, 1, 1, 0, 0x00, 0x10, 3, 0, 0};
    ASSERT_GE(rec.size(), uniform.size());
    EXPECT_TRUE(std::equal(uniform.begin(), uniform.end(), rec.begin()));
    EXPECT_EQ(rec.size(), 1u + 1u + 8u + 14u);
}

TEST(ChunkRecord, RoundTripIsByteIdentical)
{
    for (int seed = 1; seed <= 3; ++seed) {
        auto src = richChunk({-5, 7}, seed);
        const Bytes first = RegionManager::serializeChunk(*src);
        ASSERT_EQ(first[0], 3);

        Chunk copy({-5, 7});
        copy.setBlock(9, 250, 9, BlockId::Obsidian);
        RegionManager::deserializeChunk(copy, first);
        expectSameCells(*src, copy);
        EXPECT_EQ(copy.chisels().size(), src->chisels().size());
        for (const auto& [key, volume] : src->chisels()) {
            auto it = copy.chisels().find(key);
            ASSERT_NE(it, copy.chisels().end());
            EXPECT_EQ(it->second->bits, volume->bits);
            EXPECT_EQ(it->second->palette, volume->palette);
        }
        EXPECT_TRUE(copy.hasAuthoritativeData());
        EXPECT_FALSE(copy.dirty());
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(copy.heightmap()[i], src->heightmap()[i]);
        EXPECT_EQ(RegionManager::serializeChunk(copy), first);
    }

    // Without volumes the record is version 2 and round-trips the same way.
    Chunk plain({0, 0});
    plain.setBlock(0, 0, 0, BlockId::Bedrock);
    plain.setBlockState(0, 0, 0, 4);
    const Bytes rec = RegionManager::serializeChunk(plain);
    EXPECT_EQ(rec[0], 2);
    Chunk back({0, 0});
    RegionManager::deserializeChunk(back, rec);
    EXPECT_EQ(back.getBlockState(0, 0, 0), 4);
    EXPECT_EQ(RegionManager::serializeChunk(back), rec);
}

TEST(ChunkRecord, UnknownAndLegacyIdsAreMapped)
{
    // 10 cells of 71, 5 of 72, one of 500, one of 448, the rest stone.
    const Bytes rec = sectionZeroRecord({{10, 71}, {5, 72}, {1, 500}, {1, 448}, {4079, 1}});
    Chunk c({0, 0});
    RegionManager::deserializeChunk(c, rec);
    auto at = [&](int i) { return c.getBlock(i & 15, i >> 8, (i >> 4) & 15); };
    auto stateAt = [&](int i) { return c.getBlockState(i & 15, i >> 8, (i >> 4) & 15); };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(at(i), BlockId::SweetPotatoCrop0) << i;
        EXPECT_EQ(stateAt(i), 1) << i;
    }
    for (int i = 10; i < 15; ++i) {
        EXPECT_EQ(at(i), BlockId::SweetPotatoCrop0) << i;
        EXPECT_EQ(stateAt(i), 2) << i;
    }
    EXPECT_EQ(at(15), BlockId::Air);
    EXPECT_EQ(at(16), BlockId::Air);
    EXPECT_EQ(at(17), BlockId::Stone);
    EXPECT_EQ(stateAt(17), 0);
    EXPECT_EQ(at(4095), BlockId::Stone);

    // Stored states are laid over the converted ones; cells no state run reaches keep theirs.
    const Bytes withStates = sectionZeroRecord({{10, 71}, {4086, 1}}, {{3, 9}});
    Chunk s({0, 0});
    RegionManager::deserializeChunk(s, withStates);
    EXPECT_EQ(s.getBlockState(0, 0, 0), 9);
    EXPECT_EQ(s.getBlockState(2, 0, 0), 9);
    EXPECT_EQ(s.getBlockState(3, 0, 0), 1);
    EXPECT_EQ(s.getBlockState(9, 0, 0), 1);
    EXPECT_EQ(s.getBlockState(10, 0, 0), 0);
}

TEST(ChunkRecord, RunsAreSkippedCutAndBounded)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> runs;
        int stoneCells; // cells 0..stoneCells-1 are stone, the rest air
    };
    const Case cases[] = {
        {"empty runs are skipped", {{0, 3}, {100, 1}, {0, 4}}, 100},
        {"a run past the last cell is cut", {{4000, 1}, {500, 1}}, 4096},
        {"runs after the last cell change nothing", {{4096, 1}, {10, 3}, {65535, 4}}, 4096},
        {"short runs leave air", {{7, 1}}, 7},
        {"no runs at all", {}, 0},
    };
    for (const Case& tc : cases) {
        Chunk c({0, 0});
        RegionManager::deserializeChunk(c, sectionZeroRecord(tc.runs));
        int wrong = 0;
        for (int i = 0; i < 4096; ++i)
            wrong += c.getBlock(i & 15, i >> 8, (i >> 4) & 15) != (i < tc.stoneCells ? BlockId::Stone : BlockId::Air);
        EXPECT_EQ(wrong, 0) << tc.name;
        EXPECT_TRUE(c.section(1).empty()) << tc.name;
    }

    // A run count far beyond the bytes present ends with the bytes.
    ByteWriter w;
    w.u8(2);
    w.u8(1);
    w.u16(65535);
    w.u16(5);
    w.u16(1);
    Chunk c({0, 0});
    RegionManager::deserializeChunk(c, w.data);
    EXPECT_EQ(c.getBlock(4, 0, 0), BlockId::Stone);
    EXPECT_EQ(c.getBlock(5, 0, 0), BlockId::Air);
    EXPECT_TRUE(c.section(15).empty());
}

TEST(ChunkRecord, ReadingReplacesEverythingAndEmptyRecordClears)
{
    Chunk c({2, 2});
    c.setBlock(1, 1, 1, BlockId::Stone);
    c.setBlockState(1, 1, 1, 5);
    c.setBlock(2, 2, 2, BlockId::ChiseledBlock);
    c.putChisel(Chunk::cellKey(2, 2, 2), carvedVolume(BlockId::Stone, 2));
    const uint64_t before = c.geometryRevision();
    RegionManager::deserializeChunk(c, {});
    EXPECT_GT(c.geometryRevision(), before);
    EXPECT_TRUE(c.hasAuthoritativeData());
    EXPECT_TRUE(c.chisels().empty());
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s)
        EXPECT_TRUE(c.section(s).empty()) << s;
    EXPECT_EQ(c.getBlockState(1, 1, 1), 0);
    EXPECT_EQ(c.height(1, 1), 0);
}

TEST(ChunkRecord, ChiselVolumesNeedAChiseledCellAndContent)
{
    Chunk src({0, 0});
    src.setBlock(1, 2, 3, BlockId::ChiseledBlock);
    src.setBlock(4, 5, 6, BlockId::ChiseledBlock);
    src.putChisel(Chunk::cellKey(1, 2, 3), carvedVolume(BlockId::Stone, 3));
    src.putChisel(Chunk::cellKey(4, 5, 6), carvedVolume(BlockId::Planks, 16)); // carved away entirely
    Bytes rec = RegionManager::serializeChunk(src);
    ASSERT_EQ(rec[0], 3);

    Chunk ok({0, 0});
    RegionManager::deserializeChunk(ok, rec);
    ASSERT_EQ(ok.chisels().size(), 1u);
    EXPECT_NE(ok.chisel(1, 2, 3), nullptr);
    EXPECT_EQ(ok.chisel(4, 5, 6), nullptr);

    // The same record with the cell's block changed to stone: the volume is dropped.
    Chunk moved({0, 0});
    moved.setBlock(1, 2, 3, BlockId::Stone);
    moved.setBlock(4, 5, 6, BlockId::ChiseledBlock);
    // Same runs, other ids: its record is exactly as long as the block part of rec.
    Bytes blocks = RegionManager::serializeChunk(moved);
    ASSERT_LT(blocks.size(), rec.size());
    Bytes spliced(blocks.begin(), blocks.end());
    spliced[0] = 3;
    spliced.insert(spliced.end(), rec.begin() + static_cast<std::ptrdiff_t>(blocks.size()), rec.end());
    Chunk dropped({0, 0});
    RegionManager::deserializeChunk(dropped, spliced);
    EXPECT_EQ(dropped.getBlock(1, 2, 3), BlockId::Stone);
    EXPECT_TRUE(dropped.chisels().empty());

    // A volume that fails to decode ends the chisel block; earlier volumes stay.
    Chunk two({0, 0});
    two.setBlock(1, 2, 3, BlockId::ChiseledBlock);
    two.setBlock(4, 5, 6, BlockId::ChiseledBlock);
    two.putChisel(Chunk::cellKey(1, 2, 3), carvedVolume(BlockId::Stone, 3));
    two.putChisel(Chunk::cellKey(4, 5, 6), carvedVolume(BlockId::Planks, 5));
    const Bytes both = RegionManager::serializeChunk(two);
    Bytes firstVolume, secondVolume;
    Chisel::encode(*two.chisel(1, 2, 3), firstVolume);
    Chisel::encode(*two.chisel(4, 5, 6), secondVolume);
    const size_t secondAt = both.size() - secondVolume.size();
    const size_t firstAt = secondAt - 2 - firstVolume.size();

    Bytes badSecond = both;
    badSecond[secondAt] = 0; // a palette count of 0 is refused
    Chunk partial({0, 0});
    RegionManager::deserializeChunk(partial, badSecond);
    EXPECT_EQ(partial.chisels().size(), 1u);
    EXPECT_NE(partial.chisel(1, 2, 3), nullptr);

    Bytes badFirst = both;
    badFirst[firstAt] = 0;
    Chunk none({0, 0});
    RegionManager::deserializeChunk(none, badFirst);
    EXPECT_TRUE(none.chisels().empty());
    EXPECT_EQ(none.getBlock(4, 5, 6), BlockId::ChiseledBlock);
}

TEST(ChunkRecord, DamagedRecordsNeverBreakTheReader)
{
    auto src = richChunk({1, 1}, 7);
    const Bytes good = RegionManager::serializeChunk(*src);
    std::mt19937 rng(12345);
    Chunk target({1, 1});
    for (int round = 0; round < 1500; ++round) {
        Bytes bad = good;
        switch (round % 3) {
        case 0: {
            const int n = 1 + static_cast<int>(rng() % 4);
            for (int k = 0; k < n; ++k)
                bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
            break;
        }
        case 1:
            bad.resize(rng() % bad.size());
            break;
        default:
            bad[rng() % bad.size()] = static_cast<uint8_t>(rng() % 2 ? 0xFF : 0x00);
            bad.insert(bad.begin() + static_cast<std::ptrdiff_t>(rng() % bad.size()), static_cast<uint8_t>(rng()));
            break;
        }
        RegionManager::deserializeChunk(target, bad);
        if (round % 50 == 0)
            expectSane(target);
        if (HasFailure())
            FAIL() << "round " << round;
    }
    // A damaged read leaves nothing behind: the good record reads back exactly afterwards.
    RegionManager::deserializeChunk(target, good);
    EXPECT_EQ(RegionManager::serializeChunk(target), good);
}

// Records the writer never produces: reading one and writing it back gives a
// record that reads as the same chunk and is written back byte for byte.
TEST(ChunkRecord, ReadingThenWritingIsStable)
{
    auto withTail = [](Bytes head, int sectionsWritten) {
        for (int s = sectionsWritten; s < Chunk::NUM_SECTIONS; ++s)
            head.push_back(0);
        return head;
    };
    Bytes volume;
    Chisel::encode(*carvedVolume(BlockId::Stone, 2), volume);
    auto chiselRecord = [&](std::vector<uint16_t> keys) {
        Bytes r = sectionZeroRecord({{4096, static_cast<int>(BlockId::ChiseledBlock)}});
        r[0] = 3;
        ByteWriter w;
        w.u16(static_cast<uint16_t>(keys.size()));
        for (uint16_t key : keys) {
            w.u16(key);
            w.data.insert(w.data.end(), volume.begin(), volume.end());
        }
        r.insert(r.end(), w.data.begin(), w.data.end());
        return r;
    };
    struct Case {
        const char* name;
        Bytes record;
    };
    const Case cases[] = {
        {"states on an all-air section", sectionZeroRecord({{4096, 0}}, {{4096, 7}})},
        {"states on a section of ids past the table", sectionZeroRecord({{4096, 900}}, {{10, 3}, {4086, 1}})},
        {"states that are all zero", sectionZeroRecord({{4096, 1}}, {{4096, 0}})},
        {"legacy crop ids", sectionZeroRecord({{3, 71}, {3, 72}, {4090, 2}})},
        {"runs that are not maximal", sectionZeroRecord({{0, 1}, {2000, 1}, {2096, 1}}, {{1, 4}, {1, 4}})},
        {"a version 1 record", withTail({1, 1, 1, 0, 0x00, 0x10, 1, 0}, 1)},
        {"an unknown later version", withTail({9, 0}, 1)},
        {"a volume stored twice", chiselRecord({5, 5, 9})},
        {"volumes on cells that are not chiseled", chiselRecord({0x1000, 0xFFFF, 3})},
    };
    for (const Case& tc : cases) {
        Chunk first({0, 0});
        RegionManager::deserializeChunk(first, tc.record);
        const Bytes written = RegionManager::serializeChunk(first);
        Chunk second({0, 0});
        RegionManager::deserializeChunk(second, written);
        expectSameCells(first, second);
        for (int s = 0; s < Chunk::NUM_SECTIONS; ++s)
            EXPECT_EQ(first.section(s).empty(), second.section(s).empty()) << tc.name << " section " << s;
        EXPECT_EQ(first.chisels().size(), second.chisels().size()) << tc.name;
        EXPECT_EQ(RegionManager::serializeChunk(second), written) << tc.name;
    }

    // The all-air section keeps no state behind: its cells read 0.
    Chunk air({0, 0});
    RegionManager::deserializeChunk(air, cases[0].record);
    EXPECT_EQ(air.getBlockState(0, 0, 0), 0);
    EXPECT_EQ(air.section(0).states, nullptr);
}

TEST_F(RegionFiles, EveryChiselVolumeOfACrowdedChunkReloads)
{
    constexpr int kCells = 5000;
    Chunk src({40, -3});
    // Two simple shapes: a slab and a post, a few runs each.
    std::shared_ptr<const BitVolume> shapes[2];
    for (int k = 0; k < 2; ++k) {
        BitVolume v;
        v.palette = {BlockId::Air, k ? BlockId::Planks : BlockId::Stone};
        for (int i = 0; i < BitVolume::kBits; ++i)
            v.bits[i] = k ? ((i & 15) < 4 && ((i >> 4) & 15) < 4) : (i >> 8) < 8;
        v.rebuild();
        shapes[k] = std::make_shared<const BitVolume>(std::move(v));
    }
    for (int i = 0; i < kCells; ++i) {
        const int x = i & 15, z = (i >> 4) & 15, y = i >> 8;
        src.setBlock(x, y, z, BlockId::ChiseledBlock);
        src.putChisel(Chunk::cellKey(x, y, z), shapes[i % 2]);
    }
    {
        RegionManager rm(folder());
        rm.saveChunk(src);
        ASSERT_TRUE(rm.flushAndWait());
    }
    RegionManager rm(folder());
    Chunk back({40, -3});
    ASSERT_TRUE(rm.loadChunk({40, -3}, back));
    ASSERT_EQ(back.chisels().size(), static_cast<size_t>(kCells));
    int wrong = 0;
    for (int i = 0; i < kCells; ++i) {
        const auto v = back.chisel(i & 15, i >> 8, (i >> 4) & 15);
        wrong += !v || v->bits != shapes[i % 2]->bits || v->palette != shapes[i % 2]->palette;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(RegionManager::serializeChunk(back), RegionManager::serializeChunk(src));
}

TEST(RegionParse, BadMagicLoadsNothing)
{
    RegionManager::Region region;
    testing::internal::CaptureStderr();
    RegionManager::parseRegionBytes(region, regionImage({{0, {2}}}, 0x54325232), -3, 7);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(region.records.empty());
    EXPECT_NE(log.find("[warn]  bad region magic -3,7"), std::string::npos) << log;
}

TEST(RegionParse, BadChunkIndexSkipsOnlyThatEntry)
{
    const Bytes a{2, 1}, b{2, 2}, c{2, 3};
    RegionManager::Region region;
    testing::internal::CaptureStderr();
    const bool whole = RegionManager::parseRegionBytes(region, regionImage({{5, a}, {1023, b}, {1024, c}, {7, c}}), 1, -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(whole);
    EXPECT_EQ(region.records.size(), 3u);
    EXPECT_EQ(region.records[5], a);
    EXPECT_EQ(region.records[1023], b);
    EXPECT_EQ(region.records[7], c);
    EXPECT_NE(log.find("[warn]  region 1,-1: entry 2 names chunk 1024, skipping it"), std::string::npos) << log;

    // A length beyond the end is out of bounds too; a later entry of the same index replaces the earlier.
    Bytes image = regionImage({{3, a}, {3, b}, {9, c}});
    image.resize(image.size() - 1);
    RegionManager::Region r2;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RegionManager::parseRegionBytes(r2, image, 0, 0));
    const std::string log2 = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r2.records.size(), 1u);
    EXPECT_EQ(r2.records[3], b);
    EXPECT_NE(log2.find("entry 2 is out of bounds"), std::string::npos) << log2;
}

// A file of either step cut anywhere keeps every entry that lies whole before
// the cut: in the sealed step also the last one, cut at its end or inside the
// file's checksum after it.
TEST(RegionParse, TruncatedFileKeepsWholeRecordsBeforeTheCut)
{
    // Small records keep the number of cut lengths low.
    std::vector<Entry> entries;
    for (int i = 0; i < 6; ++i) {
        Chunk c({i, 0});
        for (int k = 0; k <= i; ++k) {
            c.setBlock(k, 16 * k + i, 15 - k, static_cast<BlockId>(1 + k));
            c.setBlockState(k, 16 * k + i, 15 - k, static_cast<uint8_t>(k + 1));
        }
        if (i % 2) {
            c.setBlock(9, 9, 9, BlockId::ChiseledBlock);
            c.putChisel(Chunk::cellKey(9, 9, 9), carvedVolume(BlockId::Stone, i));
        }
        entries.push_back({i * 37, RegionManager::serializeChunk(c)});
    }
    entries.push_back({1000, {}});
    RegionManager::Region sealedRegion;
    for (const Entry& e : entries)
        sealedRegion.records[static_cast<uint16_t>(e.index)] = e.record;
    struct Step {
        const char* name;
        Bytes image;
        size_t frame; // bytes an entry adds to its record
    };
    const Step steps[] = {{"plain", regionImage(entries), 6}, {"sealed", RegionManager::regionImage(sealedRegion), 10}};

    testing::internal::CaptureStderr();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Where each entry ends, in the order the image holds them.
        std::vector<std::pair<size_t, uint16_t>> ends;
        for (size_t at = 6; ends.size() < entries.size();) {
            const uint16_t index = static_cast<uint16_t>(step.image[at] | step.image[at + 1] << 8);
            const size_t length = step.image[at + 2] | step.image[at + 3] << 8 | step.image[at + 4] << 16 |
                                  static_cast<size_t>(step.image[at + 5]) << 24;
            at += step.frame + length;
            ends.push_back({at, index});
        }
        for (size_t cut = 0; cut <= step.image.size(); ++cut) {
            const Bytes part(step.image.begin(), step.image.begin() + static_cast<std::ptrdiff_t>(cut));
            RegionManager::Region region;
            // Only the whole file reads as whole: a cut one is kept aside before its region is written.
            ASSERT_EQ(RegionManager::parseRegionBytes(region, part, 0, 0), cut == step.image.size()) << "cut " << cut;
            size_t whole = 0;
            while (whole < ends.size() && ends[whole].first <= cut)
                ++whole;
            ASSERT_EQ(region.records.size(), whole) << "cut " << cut;
            for (size_t i = 0; i < whole; ++i)
                ASSERT_EQ(region.records[ends[i].second], sealedRegion.records.at(ends[i].second)) << "cut " << cut;
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST(RegionParse, CorruptedFileKeepsUntouchedRecords)
{
    std::vector<Entry> entries;
    std::vector<std::pair<size_t, size_t>> bodies; // [begin, end) of each record in the image
    size_t at = 6;
    for (int i = 0; i < 5; ++i) {
        auto c = richChunk({i, 3}, 10 + i);
        entries.push_back({i * 200 + 3, RegionManager::serializeChunk(*c)});
        bodies.push_back({at + 6, at + 6 + entries.back().record.size()});
        at = bodies.back().second;
    }
    const Bytes image = regionImage(entries);

    std::mt19937 rng(777);
    Chunk scratch({0, 0});
    int bodyOnlyRounds = 0;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = image;
        std::vector<size_t> hits;
        const int n = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < n; ++k) {
            const size_t off = rng() % bad.size();
            const uint8_t v = static_cast<uint8_t>(rng());
            if (bad[off] != v) {
                bad[off] = v;
                hits.push_back(off);
            }
        }
        RegionManager::Region region;
        RegionManager::parseRegionBytes(region, bad, 0, 0);
        for (const auto& [index, record] : region.records) {
            ASSERT_LT(index, 1024);
            if (round % 10 == 0)
                RegionManager::deserializeChunk(scratch, record);
        }
        bool bodiesOnly = true;
        for (size_t off : hits) {
            bool inBody = false;
            for (auto [b, e] : bodies)
                inBody |= off >= b && off < e;
            bodiesOnly &= inBody;
        }
        if (!bodiesOnly)
            continue;
        ++bodyOnlyRounds;
        // The framing is intact: every record is there, and the untouched ones are unchanged.
        ASSERT_EQ(region.records.size(), entries.size()) << "round " << round;
        for (size_t i = 0; i < entries.size(); ++i) {
            bool touched = false;
            for (size_t off : hits)
                touched |= off >= bodies[i].first && off < bodies[i].second;
            if (!touched) {
                ASSERT_EQ(region.records[static_cast<uint16_t>(entries[i].index)], entries[i].record)
                    << "round " << round;
            }
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(bodyOnlyRounds, 1000);
}

TEST_F(RegionFiles, BadFilesLoadNothingAndNeverHang)
{
    Chunk c({0, 0});
    c.setBlock(0, 0, 0, BlockId::Bedrock);
    const uint64_t rev = c.geometryRevision();
    {
        RegionManager rm(folder());
        ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), regionImage({{0, {2, 1, 1, 0, 0, 0x10, 1, 0}}}, 0x31523254)));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(rm.loadChunk({0, 0}, c));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("bad region magic 0,0"), std::string::npos) << log;
        EXPECT_EQ(c.getBlock(0, 0, 0), BlockId::Bedrock);
        EXPECT_EQ(c.geometryRevision(), rev);
    }
    // A folder and a fifo where region files should be: no records, and no blocking open.
    fs::create_directories(regionFile(1, 0));
    ASSERT_EQ(::mkfifo(regionFile(2, 0).c_str(), 0644), 0);
    RegionManager rm(folder());
    EXPECT_TRUE(rm.readRegionFile(1, 0).empty());
    EXPECT_TRUE(rm.readRegionFile(2, 0).empty());
    EXPECT_FALSE(rm.loadChunk({32, 0}, c));
    EXPECT_FALSE(rm.loadChunk({64, 0}, c));
    EXPECT_EQ(c.getBlock(0, 0, 0), BlockId::Bedrock);
}

TEST_F(RegionFiles, ChunksOfOneRegionShareAFile)
{
    {
        RegionManager rm(folder());
        for (int i = 0; i < 3; ++i) {
            Chunk c({-32 + i, -1});
            c.setBlock(i, 10, 0, BlockId::Stone);
            rm.saveChunk(c);
        }
        EXPECT_EQ(rm.cachedRegions(), 1u);
        EXPECT_TRUE(rm.flushAndWait());
        EXPECT_TRUE(rm.writesSettled());
    }
    const Bytes file = readFile(regionFile(-1, -1));
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0x32, 0x53, 0x32, 0x54, 3, 0}));
    EXPECT_FALSE(fs::exists(regionFile(-1, -1) + ".tmp"));

    RegionManager rm(folder());
    for (int i = 0; i < 3; ++i) {
        Chunk c({-32 + i, -1});
        ASSERT_TRUE(rm.loadChunk({-32 + i, -1}, c));
        EXPECT_EQ(c.getBlock(i, 10, 0), BlockId::Stone);
        EXPECT_EQ(c.height(i, 0), 11);
    }
    Chunk none({-29, -1});
    EXPECT_FALSE(rm.loadChunk({-29, -1}, none));
}

TEST_F(RegionFiles, DestructorWritesEverythingQueued)
{
    constexpr int kRegions = 30;
    {
        RegionManager rm(folder());
        for (int i = 0; i < kRegions; ++i) {
            auto c = richChunk({i * 32, -i * 32}, i);
            rm.saveChunk(*c);
        }
        rm.flush();
    }
    RegionManager rm(folder());
    for (int i = 0; i < kRegions; ++i) {
        Chunk c({i * 32, -i * 32});
        ASSERT_TRUE(rm.loadChunk({i * 32, -i * 32}, c)) << i;
        EXPECT_EQ(RegionManager::serializeChunk(c), RegionManager::serializeChunk(*richChunk({0, 0}, i))) << i;
    }
    EXPECT_LE(rm.cachedRegions(), RegionManager::kMaxCachedRegions);
}

TEST_F(RegionFiles, ConcurrentLoadsOfOneUncachedRegion)
{
    {
        RegionManager rm(folder());
        for (int i = 0; i < 32; ++i) {
            Chunk c({i, 5});
            c.setBlock(i % 16, 40 + i, 3, BlockId::IronOre);
            rm.saveChunk(c);
        }
        ASSERT_TRUE(rm.flushAndWait());
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        RegionManager rm(folder());
        constexpr int kThreads = 8;
        std::latch start(kThreads);
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                for (int k = 0; k < 32; ++k) {
                    const int i = (k + t * 5) % 32;
                    Chunk c({i, 5});
                    if (!rm.loadChunk({i, 5}, c) || c.getBlock(i % 16, 40 + i, 3) != BlockId::IronOre)
                        ++failures;
                }
            });
        for (auto& th : threads)
            th.join();
        EXPECT_EQ(failures.load(), 0);
        EXPECT_EQ(rm.cachedRegions(), 1u);
    }
}

TEST_F(RegionFiles, ConcurrentTrafficKeepsTheNewestBytes)
{
    constexpr int kRegions = 40;
    RegionManager rm(folder());
    for (int i = 0; i < kRegions; ++i) {
        Chunk c({i * 32, 0});
        c.setBlock(0, 1, 0, BlockId::Stone);
        rm.saveChunk(c);
    }
    ASSERT_TRUE(rm.flushAndWait());

    // Workers stream regions through the cache while the main thread keeps
    // editing one chunk and flushing it.
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            std::mt19937 rng(static_cast<uint32_t>(t));
            while (!done.load()) {
                const int i = static_cast<int>(rng() % kRegions);
                Chunk c({i * 32, 0});
                if (!rm.loadChunk({i * 32, 0}, c))
                    ++failures;
            }
        });
    Chunk edited({0, 0});
    edited.setBlock(0, 1, 0, BlockId::Stone);
    for (int step = 0; step < 200; ++step) {
        edited.setBlock(1, 1, 0, static_cast<BlockId>(1 + step % 60));
        rm.saveChunk(edited);
        if (step % 3 == 0)
            rm.flush();
        else if (step % 3 == 1)
            (void)rm.writesSettled();
        Chunk check({0, 0});
        if (!rm.loadChunk({0, 0}, check) || check.getBlock(1, 1, 0) != static_cast<BlockId>(1 + step % 60))
            ++failures;
    }
    done = true;
    for (auto& th : workers)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(rm.flushAndWait());

    RegionManager reopened(folder());
    Chunk c({0, 0});
    ASSERT_TRUE(reopened.loadChunk({0, 0}, c));
    EXPECT_EQ(c.getBlock(1, 1, 0), static_cast<BlockId>(1 + 199 % 60));
}

TEST_F(RegionFiles, FailedWritesAreKeptAndRetried)
{
    RegionManager rm(folder());
    // A plain file where the region folder should be: every write fails.
    const fs::path regionDir = dir / "region";
    fs::remove_all(regionDir);
    { std::ofstream(regionDir) << "in the way"; }

    Chunk c({0, 0});
    c.setBlock(2, 2, 2, BlockId::Glass);
    rm.saveChunk(c);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rm.flushAndWait());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("failed to write"), std::string::npos);

    // Many other regions pass through; the one whose bytes are not on disk stays.
    for (int i = 1; i <= 40; ++i) {
        Chunk other({i * 32, 0});
        EXPECT_FALSE(rm.loadChunk({i * 32, 0}, other));
    }
    EXPECT_LE(rm.cachedRegions(), RegionManager::kMaxCachedRegions);
    Chunk back({0, 0});
    ASSERT_TRUE(rm.loadChunk({0, 0}, back));
    EXPECT_EQ(back.getBlock(2, 2, 2), BlockId::Glass);

    // Polling retries once per settle and then reports settled, still failing.
    testing::internal::CaptureStderr();
    int polls = 0;
    while (!rm.writesSettled() && polls < 10000) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GE(polls, 1);
    EXPECT_LT(polls, 10000);
    EXPECT_FALSE(fs::is_directory(regionDir));

    // Once the folder can be made, the kept bytes reach the disk without a new save.
    fs::remove(regionDir);
    fs::create_directories(regionDir);
    EXPECT_TRUE(rm.flushAndWait());
    EXPECT_TRUE(rm.writesSettled());
    RegionManager reopened(folder());
    Chunk fromDisk({0, 0});
    ASSERT_TRUE(reopened.loadChunk({0, 0}, fromDisk));
    EXPECT_EQ(fromDisk.getBlock(2, 2, 2), BlockId::Glass);
}

// A file that could not be read whole is moved aside, never overwritten, when its
// region is written again; a file read whole is simply replaced.
TEST_F(RegionFiles, DamagedFileIsKeptAsideBeforeTheRegionIsRewritten)
{
    fs::create_directories(dir / "region");
    const Bytes foreign{'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'g', 'i', 'o', 'n'};
    {
        std::ofstream out(regionFile(0, 0), std::ios::binary);
        out.write(reinterpret_cast<const char*>(foreign.data()), static_cast<std::streamsize>(foreign.size()));
    }
    testing::internal::CaptureStderr();
    {
        RegionManager rm(folder());
        Chunk c({1, 1});
        EXPECT_FALSE(rm.loadChunk({1, 1}, c));
        c.setBlock(0, 0, 0, BlockId::Stone);
        rm.saveChunk(c);
        EXPECT_TRUE(rm.flushAndWait());
        // A second write of the now healthy region keeps no further copy.
        rm.saveChunk(c);
        EXPECT_TRUE(rm.flushAndWait());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("bad region magic 0,0"), std::string::npos) << log;
    EXPECT_EQ(readFile(regionFile(0, 0) + ".damaged"), foreign);
    EXPECT_FALSE(fs::exists(regionFile(0, 0) + ".damaged-2"));
    RegionManager rm(folder());
    Chunk back({1, 1});
    ASSERT_TRUE(rm.loadChunk({1, 1}, back));
    EXPECT_EQ(back.getBlock(0, 0, 0), BlockId::Stone);
}

// A file cut to its magic is no empty region: it says so and is kept aside
// before the region is written again.
TEST_F(RegionFiles, FileCutToItsMagicIsKeptAsideNotReadAsEmpty)
{
    fs::create_directories(dir / "region");
    const Bytes image = regionImage({{33, {2, 1}}});
    const Bytes cut(image.begin(), image.begin() + 4);
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), cut));
    testing::internal::CaptureStderr();
    {
        RegionManager rm(folder());
        Chunk c({1, 1});
        EXPECT_FALSE(rm.loadChunk({1, 1}, c));
        c.setBlock(0, 0, 0, BlockId::Stone);
        rm.saveChunk(c);
        EXPECT_TRUE(rm.flushAndWait());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[warn]  region 0,0: cut short before its record count"), std::string::npos) << log;
    EXPECT_NE(log.find("region: kept the damaged file as"), std::string::npos) << log;
    EXPECT_EQ(readFile(regionFile(0, 0) + ".damaged"), cut);
}

// A start that finds the kept copy of a damaged file but no region file (left so
// by a write that was cut short) reads the records the copy still holds, and
// writes them back as the region's file.
TEST_F(RegionFiles, KeptCopyIsReadWhenTheRegionFileIsMissing)
{
    auto a = richChunk({2, 3}, 1);
    auto b = richChunk({5, 3}, 2);
    const Bytes whole = regionImage({{2 + 32 * 3, RegionManager::serializeChunk(*a)},
                                     {5 + 32 * 3, RegionManager::serializeChunk(*b)}});
    fs::create_directories(dir / "region");
    // An older damaged copy and the newest, cut inside the second record.
    const Bytes older = regionImage({{7, {2}}});
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0) + ".damaged", Bytes(older.begin(), older.end() - 2)));
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0) + ".damaged-2", Bytes(whole.begin(), whole.end() - 40)));
    testing::internal::CaptureStderr();
    {
        RegionManager rm(folder());
        Chunk back({2, 3});
        ASSERT_TRUE(rm.loadChunk({2, 3}, back));
        expectSameCells(*a, back);
        Chunk lost({5, 3});
        EXPECT_FALSE(rm.loadChunk({5, 3}, lost));
        Chunk older({7, 0});
        EXPECT_FALSE(rm.loadChunk({7, 0}, older));
        EXPECT_TRUE(rm.flushAndWait());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("reading the records kept in"), std::string::npos) << log;
    EXPECT_NE(log.find(".damaged-2"), std::string::npos) << log;

    // The region has its own file again; the copies are untouched.
    RegionManager::Region region;
    EXPECT_TRUE(RegionManager::parseRegionBytes(region, readFile(regionFile(0, 0)), 0, 0));
    EXPECT_EQ(region.records.size(), 1u);
    EXPECT_EQ(readFile(regionFile(0, 0) + ".damaged-2"), Bytes(whole.begin(), whole.end() - 40));
    EXPECT_FALSE(fs::exists(regionFile(0, 0) + ".damaged-3"));
}

// A write cut short after the damaged file was kept leaves both names on one
// file; the next write keeps no second copy of it.
TEST_F(RegionFiles, DamagedFileKeptOnceAcrossInterruptedWrites)
{
    fs::create_directories(dir / "region");
    auto a = richChunk({0, 0}, 3);
    const Bytes image = regionImage({{0, RegionManager::serializeChunk(*a)}});
    const Bytes cut(image.begin(), image.end() - 100);
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), cut));
    ASSERT_EQ(::link(regionFile(0, 0).c_str(), (regionFile(0, 0) + ".damaged").c_str()), 0);
    testing::internal::CaptureStderr();
    {
        RegionManager rm(folder());
        Chunk c({1, 0});
        c.setBlock(1, 1, 1, BlockId::Glass);
        rm.saveChunk(c);
        EXPECT_TRUE(rm.flushAndWait());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(regionFile(0, 0) + ".damaged"), cut);
    EXPECT_FALSE(fs::exists(regionFile(0, 0) + ".damaged-2"));
    RegionManager rm(folder());
    Chunk back({1, 0});
    ASSERT_TRUE(rm.loadChunk({1, 0}, back));
    EXPECT_EQ(back.getBlock(1, 1, 1), BlockId::Glass);
}

// A damaged file whose first write fails is still kept aside by the retry.
TEST_F(RegionFiles, DamagedFileIsKeptAsideByARetriedWrite)
{
    fs::create_directories(dir / "region");
    const Bytes foreign{'n', 'o', 'p', 'e'};
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), foreign));
    // A folder at the temporary name makes the first write fail.
    fs::create_directories(regionFile(0, 0) + ".tmp");
    testing::internal::CaptureStderr();
    RegionManager rm(folder());
    Chunk c({0, 0});
    c.setBlock(0, 0, 0, BlockId::Stone);
    rm.saveChunk(c);
    EXPECT_FALSE(rm.flushAndWait());
    EXPECT_EQ(readFile(regionFile(0, 0)), foreign);
    fs::remove(regionFile(0, 0) + ".tmp");
    EXPECT_TRUE(rm.flushAndWait());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(regionFile(0, 0) + ".damaged"), foreign);
}

// The temporary file of a write cut short is never read as the region and is
// gone once the region is written again.
TEST_F(RegionFiles, LeftoverTemporaryIsIgnoredAndReplaced)
{
    fs::create_directories(dir / "region");
    auto stale = richChunk({0, 0}, 5);
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0) + ".tmp", regionImage({{0, RegionManager::serializeChunk(*stale)}})));
    RegionManager rm(folder());
    Chunk c({0, 0});
    EXPECT_FALSE(rm.loadChunk({0, 0}, c));
    c.setBlock(0, 9, 0, BlockId::Glass);
    rm.saveChunk(c);
    ASSERT_TRUE(rm.flushAndWait());
    EXPECT_FALSE(fs::exists(regionFile(0, 0) + ".tmp"));
    RegionManager reopened(folder());
    Chunk back({0, 0});
    ASSERT_TRUE(reopened.loadChunk({0, 0}, back));
    EXPECT_EQ(back.getBlock(0, 9, 0), BlockId::Glass);
    EXPECT_EQ(back.getBlock(0, 0, 0), BlockId::Air);
}

namespace {

std::vector<std::string> noticedPaths(const std::vector<RegionManager::FileNotice>& notices)
{
    std::vector<std::string> paths;
    for (const RegionManager::FileNotice& n : notices)
        paths.push_back(n.path);
    return paths;
}

// Three small records of the shapes a region holds: a one-run section, an
// empty record and a section of two runs.
RegionManager::Region smallRegion()
{
    RegionManager::Region region;
    region.records[5] = {2, 1, 1, 0, 0, 0x10, 1, 0};
    region.records[1023] = {};
    region.records[40] = sectionZeroRecord({{4000, 1}, {96, 3}});
    return region;
}

} // namespace

// The sealed step: every single-byte change and every cut of a small file is
// refused, and no record it yields differs from the one saved.
TEST(RegionParse, SealedFileTellsEveryDamagedByteFromData)
{
    const RegionManager::Region saved = smallRegion();
    const Bytes image = RegionManager::regionImage(saved);
    RegionManager::Region back;
    ASSERT_TRUE(RegionManager::parseRegionBytes(back, image, 0, 0));
    EXPECT_EQ(back.records, saved.records);

    testing::internal::CaptureStderr();
    int taken = 0, changed = 0, tried = 0;
    auto check = [&](const Bytes& bad) {
        RegionManager::Region region;
        taken += RegionManager::parseRegionBytes(region, bad, 0, 0);
        for (const auto& [index, record] : region.records)
            changed += saved.records.count(index) == 0 || saved.records.at(index) != record;
        ++tried;
    };
    for (size_t at = 0; at < image.size(); ++at) {
        for (int v = 0; v < 256; ++v) {
            if (v == image[at])
                continue;
            Bytes bad = image;
            bad[at] = static_cast<uint8_t>(v);
            check(bad);
        }
        check(Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(at)));
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(tried, static_cast<int>(image.size()) * 256);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(changed, 0);
}

// The plain step an earlier build wrote carries no checksum: a changed byte
// inside a record, or an index moved to a chunk the file does not hold, reads
// as whole. Every other single-byte change (magic, count, lengths, an index
// beyond the region or onto another record's) is refused, and no change loses
// a record while reading as whole.
TEST(RegionParse, PlainStepRefusesEveryDamagedFrameByte)
{
    const RegionManager::Region saved = smallRegion();
    std::vector<Entry> entries;
    for (const auto& [index, record] : saved.records)
        entries.push_back({index, record});
    const Bytes image = regionImage(entries);
    RegionManager::Region back;
    ASSERT_TRUE(RegionManager::parseRegionBytes(back, image, 0, 0));
    EXPECT_EQ(back.records, saved.records);

    // Which bytes are records and which are chunk indexes.
    std::vector<char> kind(image.size(), 'f');
    size_t at = 6;
    for (const Entry& e : entries) {
        kind[at] = kind[at + 1] = 'i';
        for (size_t k = 0; k < e.record.size(); ++k)
            kind[at + 6 + k] = 'r';
        at += 6 + e.record.size();
    }
    testing::internal::CaptureStderr();
    int frameTaken = 0, lostTaken = 0, bodyTaken = 0, indexTaken = 0;
    for (size_t pos = 0; pos < image.size(); ++pos) {
        for (int v = 0; v < 256; ++v) {
            if (v == image[pos])
                continue;
            Bytes bad = image;
            bad[pos] = static_cast<uint8_t>(v);
            RegionManager::Region region;
            if (!RegionManager::parseRegionBytes(region, bad, 0, 0))
                continue;
            lostTaken += region.records.size() != saved.records.size();
            frameTaken += kind[pos] == 'f';
            bodyTaken += kind[pos] == 'r';
            indexTaken += kind[pos] == 'i';
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(frameTaken, 0);
    EXPECT_EQ(lostTaken, 0);
    EXPECT_EQ(bodyTaken, 255 * 36);
    EXPECT_GT(indexTaken, 0);
}

// A played region of seven chunks in the plain step, one of them with 45
// edited cells, whose count was lowered from 7 to 4: the file is refused and
// every record still loads; the next save keeps the file aside and writes all
// seven records in the sealed step, and the edits are there after a restart.
TEST_F(RegionFiles, LoweredCountIsRefusedAndNothingIsLostBySaving)
{
    std::vector<Entry> entries;
    for (int i = 0; i < 7; ++i) {
        Chunk c({i, 2});
        c.setBlock(0, 0, 0, BlockId::Bedrock);
        for (int k = 0; i == 5 && k < 45; ++k)
            c.setBlock(k % 16, 60 + k / 16, 3, BlockId::Planks);
        entries.push_back({i + 64, RegionManager::serializeChunk(c)});
    }
    Bytes file = regionImage(entries);
    struct Case {
        const char* name;
        uint16_t count;
        const char* warning;
    };
    const Case cases[] = {
        {"lowered", 4, "region 0,0: "},
        {"raised", 9, "region 0,0: cut short after 7 of 9 records"},
        {"zero", 0, "region 0,0: "},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        fs::remove_all(dir / "region");
        fs::create_directories(dir / "region");
        file[4] = static_cast<uint8_t>(tc.count);
        ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), file));
        testing::internal::CaptureStderr();
        {
            RegionManager rm(folder());
            for (int i = 0; i < 7; ++i) {
                Chunk c({i, 2});
                ASSERT_TRUE(rm.loadChunk({i, 2}, c)) << i;
                EXPECT_EQ(c.getBlock(0, 0, 0), BlockId::Bedrock);
            }
            Chunk edit({6, 2});
            ASSERT_TRUE(rm.loadChunk({6, 2}, edit));
            edit.setBlock(1, 1, 1, BlockId::Glass);
            rm.saveChunk(edit);
            ASSERT_TRUE(rm.flushAndWait());
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(tc.warning), std::string::npos) << log;
        EXPECT_NE(log.find("region: kept the damaged file as"), std::string::npos) << log;
        EXPECT_EQ(readFile(regionFile(0, 0) + ".damaged"), file);

        RegionManager::Region sealed;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(RegionManager::parseRegionBytes(sealed, readFile(regionFile(0, 0)), 0, 0));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(sealed.records.size(), 7u);
        RegionManager rm(folder());
        Chunk edited({5, 2});
        ASSERT_TRUE(rm.loadChunk({5, 2}, edited));
        int planks = 0;
        for (int k = 0; k < 45; ++k)
            planks += edited.getBlock(k % 16, 60 + k / 16, 3) == BlockId::Planks;
        EXPECT_EQ(planks, 45);
        Chunk glass({6, 2});
        ASSERT_TRUE(rm.loadChunk({6, 2}, glass));
        EXPECT_EQ(glass.getBlock(1, 1, 1), BlockId::Glass);
    }
}

// A whole file of the plain step opens whole and its region is written again
// in the sealed step, with no copy kept aside.
TEST_F(RegionFiles, PlainStepOpensAndIsSealedByTheNextSave)
{
    Chunk a({0, 0});
    a.setBlock(2, 3, 4, BlockId::Stone);
    fs::create_directories(dir / "region");
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), regionImage({{0, RegionManager::serializeChunk(a)}, {1, {2}}})));
    testing::internal::CaptureStderr();
    {
        RegionManager rm(folder());
        Chunk back({0, 0});
        ASSERT_TRUE(rm.loadChunk({0, 0}, back));
        EXPECT_EQ(back.getBlock(2, 3, 4), BlockId::Stone);
        back.setBlock(5, 5, 5, BlockId::Glass);
        rm.saveChunk(back);
        ASSERT_TRUE(rm.flushAndWait());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(regionFile(0, 0) + ".damaged"));
    const Bytes file = readFile(regionFile(0, 0));
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x32, 0x53, 0x32, 0x54}));
    RegionManager::Region sealed;
    ASSERT_TRUE(RegionManager::parseRegionBytes(sealed, file, 0, 0));
    EXPECT_EQ(sealed.records.size(), 2u);
    EXPECT_EQ(sealed.records[1], Bytes{2});
}

// Each file refused as damaged is handed on once, however often its region is
// read again; a whole file, a missing one and a cut one are told apart.
TEST_F(RegionFiles, RefusedFilesAreHandedOnOncePerPath)
{
    fs::create_directories(dir / "region");
    {
        RegionManager rm(folder());
        Chunk c({32, 0});
        c.setBlock(0, 0, 0, BlockId::Stone);
        rm.saveChunk(c);
        ASSERT_TRUE(rm.flushAndWait());
    }
    const Bytes foreign{'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'g', 'i', 'o', 'n'};
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), foreign));
    const Bytes image = regionImage({{33, {2, 1}}});
    ASSERT_TRUE(atomicFileWrite(regionFile(3, 0), Bytes(image.begin(), image.begin() + 5)));
    testing::internal::CaptureStderr();
    RegionManager rm(folder());
    Chunk c({0, 0});
    EXPECT_TRUE(rm.takeFileNotices().empty());
    EXPECT_FALSE(rm.loadChunk({0, 0}, c));
    EXPECT_FALSE(rm.loadChunk({1, 0}, c));
    EXPECT_TRUE(rm.loadChunk({32, 0}, c));
    EXPECT_FALSE(rm.loadChunk({64, 0}, c));
    EXPECT_EQ(noticedPaths(rm.takeFileNotices()), std::vector<std::string>{regionFile(0, 0)});
    EXPECT_TRUE(rm.takeFileNotices().empty());
    // Enough other regions to push the damaged one out of the cache and read it again.
    for (int rx = 4; rx < 4 + static_cast<int>(RegionManager::kMaxCachedRegions) + 2; ++rx)
        EXPECT_FALSE(rm.loadChunk({rx * 32, 0}, c));
    EXPECT_FALSE(rm.loadChunk({0, 0}, c));
    EXPECT_FALSE(rm.loadChunk({96, 0}, c));
    EXPECT_TRUE(rm.loadChunk({32, 0}, c));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(noticedPaths(rm.takeFileNotices()), std::vector<std::string>{regionFile(3, 0)});
    EXPECT_NE(log.find("bad region magic 0,0"), std::string::npos) << log;
}

// A chunk is saved in the region file of its 32 x 32 group, negative ones included.
TEST_F(RegionFiles, NegativeChunksGoToTheFilesNamedForTheirGroup)
{
    struct Stored {
        int cx, cz, rx, rz;
    };
    const Stored stored[] = {{-1, -1, -1, -1}, {31, 32, 0, 1}, {-32, 0, -1, 0}, {-33, 5, -2, 0}};
    {
        RegionManager regions(folder());
        for (const Stored& st : stored) {
            Chunk chunk({st.cx, st.cz});
            chunk.setBlock(1, 2, 3, BlockId::Stone);
            regions.saveChunk(chunk);
        }
        ASSERT_TRUE(regions.flushAndWait());
    }
    for (const Stored& st : stored) {
        SCOPED_TRACE(::testing::Message() << "chunk " << st.cx << "," << st.cz);
        EXPECT_TRUE(fs::is_regular_file(regionFile(st.rx, st.rz)));
        RegionManager again(folder());
        Chunk back({st.cx, st.cz});
        ASSERT_TRUE(again.loadChunk({st.cx, st.cz}, back));
        EXPECT_EQ(back.getBlock(1, 2, 3), BlockId::Stone);
    }
}
