// A region file whose framing is damaged keeps every entry whose own bytes are
// whole; a chunk it lost is not saved over by the terrain made in its place and
// is named to the player; a region an older build replaced gets back the
// records of the newer file it kept aside.
#include "world/ByteIO.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/ChunkMerge.h"
#include "world/ChunkRecord.h"
#include "world/RegionManager.h"
#include "world/gen/WorldGen.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tevak2;

namespace {

using FrameBytes = std::vector<uint8_t>;

// A chunk of the shape the game saves, its record different for every n: a
// floor, a column of blocks, states and, for some, a carved cell.
std::unique_ptr<Chunk> framingChunk(ChunkPos pos, int n)
{
    auto c = std::make_unique<Chunk>(pos);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            c->setBlock(x, 0, z, BlockId::Bedrock);
    for (int k = 0; k <= n; ++k)
        c->setBlock(k % 16, 20 + k, (k * 5) % 16, static_cast<BlockId>(1 + (n * 7 + k) % 40));
    c->setBlockState(1, 20, 1, static_cast<uint8_t>(n + 1));
    if (n % 4 == 1) {
        BitVolume v;
        v.palette = {BlockId::Air, BlockId::Planks};
        for (int i = 0; i < BitVolume::kBits; ++i)
            v.bits[i] = (i >> 8) < 3 + n % 5 ? 1 : 0;
        v.rebuild();
        c->setBlock(9, 40, 9, BlockId::ChiseledBlock);
        c->putChisel(Chunk::cellKey(9, 40, 9), std::make_shared<const BitVolume>(std::move(v)));
    }
    return c;
}

// Where each entry of a sealed image lies: its first byte, chunk index and record length.
struct FrameAt {
    size_t at = 0;
    uint16_t index = 0;
    uint32_t length = 0;
    size_t end() const { return at + 10 + length; }
};

std::vector<FrameAt> framesOf(const FrameBytes& image)
{
    std::vector<FrameAt> frames;
    const unsigned count = image[4] | image[5] << 8;
    size_t at = 6;
    for (unsigned i = 0; i < count; ++i) {
        FrameAt f;
        f.at = at;
        f.index = static_cast<uint16_t>(image[at] | image[at + 1] << 8);
        f.length = static_cast<uint32_t>(image[at + 2] | image[at + 3] << 8 | image[at + 4] << 16 |
                                         static_cast<uint32_t>(image[at + 5]) << 24);
        frames.push_back(f);
        at = f.end();
    }
    return frames;
}

// Fourteen chunks of one region, spread over its indices.
RegionManager::Region fourteenRecords()
{
    RegionManager::Region region;
    for (int n = 0; n < 14; ++n) {
        const uint16_t index = static_cast<uint16_t>((n * 73 + 5) % 1024);
        region.records[index] = RegionManager::serializeChunk(*framingChunk({index & 31, index >> 5}, n));
    }
    return region;
}

FrameBytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return FrameBytes(std::istreambuf_iterator<char>(in), {});
}

class RegionFraming : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::freshTempDir("tevak2_region_framing"); }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string regionFile(int rx, int rz) const
    {
        return (dir / "region" / ("r." + std::to_string(rx) + "." + std::to_string(rz) + ".t2r")).string();
    }
    fs::path dir;
};

} // namespace

// Every other value of each count, index and length byte of a sealed file of
// fourteen records: no variant drops an entry whose own bytes are untouched or
// yields a record that was not saved, and an entry whose length was hit is
// named as lost.
TEST(RegionFramingScan, EveryWholeEntryOutlivesADamagedCountIndexOrLength)
{
    const RegionManager::Region saved = fourteenRecords();
    const FrameBytes image = RegionManager::regionImage(saved);
    const std::vector<FrameAt> frames = framesOf(image);
    ASSERT_EQ(frames.size(), 14u);
    std::vector<size_t> fields = {4, 5};
    for (const FrameAt& f : frames)
        for (size_t k = 0; k < 6; ++k)
            fields.push_back(f.at + k);

    int variants = 0, dropped = 0, changed = 0, unnamed = 0, readAsWhole = 0;
    testing::internal::CaptureStderr();
    for (size_t at : fields) {
        for (int v = 0; v < 256; ++v) {
            if (v == image[at])
                continue;
            FrameBytes bad = image;
            bad[at] = static_cast<uint8_t>(v);
            RegionManager::Region region;
            readAsWhole += RegionManager::parseRegionBytes(region, bad, 0, 0);
            ++variants;
            for (const auto& [index, record] : region.records)
                changed += saved.records.count(index) == 0 || saved.records.at(index) != record;
            for (const FrameAt& f : frames) {
                const bool own = at >= f.at && at < f.end();
                if (!own)
                    dropped += region.records.count(f.index) == 0;
                else if (at >= f.at + 2)
                    unnamed += region.lost.count(f.index) == 0;
            }
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(variants, static_cast<int>(fields.size()) * 255);
    EXPECT_EQ(readAsWhole, 0);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(unnamed, 0);
}

namespace {

// A chunk of terrain as the generator makes it: columns of stone under dirt and
// grass to a height of their own, ores here and there, so that its record is
// kilobytes long and, like a real one, full of small numbers and zero bytes.
std::unique_ptr<Chunk> terrainChunk(ChunkPos pos, int n)
{
    auto c = std::make_unique<Chunk>(pos);
    uint32_t h = 0x9E3779B9u * static_cast<uint32_t>(n + 1);
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return h;
    };
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            const int top = 50 + static_cast<int>(next() % 20);
            for (int y = 0; y < top; ++y)
                c->setBlock(x, y, z, y == 0 ? BlockId::Bedrock : next() % 31 == 0 ? BlockId::IronOre : BlockId::Stone);
            c->setBlock(x, top, z, BlockId::Dirt);
            c->setBlock(x, top + 1, z, BlockId::Grass);
        }
    return c;
}

} // namespace

// The same with records of real size: every bit of the first entry's length
// changed in turn, the thirteen entries after it are all found again.
TEST(RegionFramingScan, EntriesOfRealSizePastADamagedLengthAreAllKept)
{
    RegionManager::Region saved;
    for (int n = 0; n < 14; ++n)
        saved.records[static_cast<uint16_t>(n * 70 + 3)] = RegionManager::serializeChunk(*terrainChunk({n, 0}, n));
    const FrameBytes image = RegionManager::regionImage(saved);
    const std::vector<FrameAt> frames = framesOf(image);
    ASSERT_GT(frames[0].length, 2000u);
    int dropped = 0, variants = 0;
    testing::internal::CaptureStderr();
    for (size_t at = frames[0].at + 2; at < frames[0].at + 6; ++at)
        for (int bit = 0; bit < 8; ++bit) {
            FrameBytes bad = image;
            bad[at] ^= static_cast<uint8_t>(1 << bit);
            RegionManager::Region region;
            RegionManager::parseRegionBytes(region, bad, 0, 0);
            ++variants;
            for (size_t k = 1; k < frames.size(); ++k)
                dropped += region.records.count(frames[k].index) == 0 ||
                           region.records.at(frames[k].index) != saved.records.at(frames[k].index);
        }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(variants, 32);
    EXPECT_EQ(dropped, 0);
}

// A damaged magic alone is told by the file's checksum, and the file's records
// are all kept; a file of another step with the same entries is not read as one.
TEST(RegionFramingScan, ADamagedMagicAloneKeepsEveryRecord)
{
    const RegionManager::Region saved = fourteenRecords();
    const FrameBytes image = RegionManager::regionImage(saved);
    testing::internal::CaptureStderr();
    for (size_t at = 0; at < 4; ++at) {
        FrameBytes bad = image;
        bad[at] ^= 0x10;
        RegionManager::Region region;
        EXPECT_FALSE(RegionManager::parseRegionBytes(region, bad, 0, 0));
        EXPECT_EQ(region.records, saved.records) << "byte " << at;
    }
    // The next step's magic over the same bytes: its checksum no longer holds with ours put back.
    FrameBytes other = image;
    other[0] = 0x33;
    const uint32_t crc = crc32(other.data(), other.size() - 4);
    for (int i = 0; i < 4; ++i)
        other[other.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    RegionManager::Region region;
    EXPECT_FALSE(RegionManager::parseRegionBytes(region, other, 0, 0));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(region.records.empty());
    EXPECT_NE(log.find("bad region magic 0,0"), std::string::npos) << log;
}

// One damaged length in a played region: the later chunks still load, the lost
// one is made anew and the notice names it, and what the session changes in it
// is saved in that same session, as every other edit is; the damaged file is kept.
TEST_F(RegionFraming, ALostChunkIsNamedAndWhatTheSessionChangesInItIsSaved)
{
    const RegionManager::Region saved = fourteenRecords();
    FrameBytes image = RegionManager::regionImage(saved);
    const std::vector<FrameAt> frames = framesOf(image);
    const FrameAt hit = frames[3];
    image[hit.at + 3] ^= 0x40;
    fs::create_directories(dir / "region");
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), image));
    const ChunkPos lostPos{hit.index & 31, hit.index >> 5};

    testing::internal::CaptureStderr();
    {
        RegionManager rm(dir.string());
        for (const FrameAt& f : frames) {
            Chunk c({f.index & 31, f.index >> 5});
            EXPECT_EQ(rm.loadChunk(c.pos(), c), f.index != hit.index) << f.index;
        }
        const std::vector<RegionManager::FileNotice> notices = rm.takeFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].path, regionFile(0, 0));
        ASSERT_EQ(notices[0].lost.size(), 1u);
        EXPECT_EQ(notices[0].lost[0], lostPos);
        EXPECT_FALSE(notices[0].lostUnnamed);
        // The terrain made in the lost chunk's place, changed, and an edit of another chunk.
        Chunk fresh(lostPos);
        fresh.setBlock(2, 2, 2, BlockId::Glass);
        rm.saveChunk(fresh);
        auto edited = framingChunk({frames[5].index & 31, frames[5].index >> 5}, 5);
        edited->setBlock(3, 3, 3, BlockId::Glass);
        rm.saveChunk(*edited);
        ASSERT_TRUE(rm.flushAndWait());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("is saved with this session's changes"), std::string::npos) << log;
    EXPECT_EQ(fileBytes(regionFile(0, 0) + ".damaged"), image);
    RegionManager::Region written;
    ASSERT_TRUE(RegionManager::parseRegionBytes(written, fileBytes(regionFile(0, 0)), 0, 0));
    EXPECT_EQ(written.records.size(), 14u);
    for (const FrameAt& f : frames) {
        if (f.index != hit.index && f.index != frames[5].index) {
            EXPECT_EQ(written.records[f.index], saved.records.at(f.index)) << f.index;
        }
    }

    // The next session finds both edits.
    RegionManager later(dir.string());
    Chunk back(lostPos);
    ASSERT_TRUE(later.loadChunk(lostPos, back));
    EXPECT_EQ(back.getBlock(2, 2, 2), BlockId::Glass);
    Chunk other({frames[5].index & 31, frames[5].index >> 5});
    ASSERT_TRUE(later.loadChunk(other.pos(), other));
    EXPECT_EQ(other.getBlock(3, 3, 3), BlockId::Glass);
    EXPECT_TRUE(later.takeFileNotices().empty());
}

// An older build that could not read the sealed file kept it aside and wrote
// a file of the plain step with terrain of its own: the kept records are put
// together with its records of the same chunks (over the ground, air here),
// its other chunks stay, the player is told, and once the region is written
// neither file is kept: the live one holds the cells of both.
TEST_F(RegionFraming, RecordsOfANewerStepComeBackFromTheCopyKeptAside)
{
    const RegionManager::Region saved = fourteenRecords();
    const FrameBytes sealed = RegionManager::regionImage(saved);
    const auto firstIndex = saved.records.begin()->first;
    ByteWriter plain;
    plain.u32(0x54325231);
    plain.u16(2);
    const std::vector<uint8_t> older = RegionManager::serializeChunk(Chunk({firstIndex & 31, firstIndex >> 5}));
    plain.u16(firstIndex);
    plain.u32(static_cast<uint32_t>(older.size()));
    plain.data.insert(plain.data.end(), older.begin(), older.end());
    const std::vector<uint8_t> explored = RegionManager::serializeChunk(*framingChunk({30, 30}, 20));
    plain.u16(30 + 32 * 30);
    plain.u32(static_cast<uint32_t>(explored.size()));
    plain.data.insert(plain.data.end(), explored.begin(), explored.end());
    fs::create_directories(dir / "region");
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0) + ".damaged", sealed));
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), plain.data));

    testing::internal::CaptureStderr();
    {
        RegionManager rm(dir.string());
        for (const auto& [index, record] : saved.records) {
            Chunk c({index & 31, index >> 5});
            ASSERT_TRUE(rm.loadChunk(c.pos(), c)) << index;
            EXPECT_EQ(RegionManager::serializeChunk(c), record) << index;
        }
        Chunk far({30, 30});
        ASSERT_TRUE(rm.loadChunk({30, 30}, far));
        EXPECT_EQ(RegionManager::serializeChunk(far), explored);
        const std::vector<RegionManager::FileNotice> notices = rm.takeFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].putTogether, std::vector<std::string>{regionFile(0, 0) + ".damaged"});
        EXPECT_TRUE(notices[0].olderStep);
        EXPECT_EQ(notices[0].setAsideCells, 0);
        EXPECT_TRUE(notices[0].lost.empty());
        ASSERT_TRUE(rm.flushAndWait());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "region"), fs::directory_iterator()), 1)
        << "only the live file is left";
    RegionManager::Region written;
    ASSERT_TRUE(RegionManager::parseRegionBytes(written, fileBytes(regionFile(0, 0)), 0, 0));
    EXPECT_EQ(written.records.size(), 15u);

    // From now on the live file is of the newer step: nothing more is brought back or told.
    RegionManager later(dir.string());
    Chunk c({firstIndex & 31, firstIndex >> 5});
    ASSERT_TRUE(later.loadChunk(c.pos(), c));
    EXPECT_EQ(RegionManager::serializeChunk(c), saved.records.at(firstIndex));
    EXPECT_TRUE(later.takeFileNotices().empty());
}

// A live file of today's step that is damaged, beside a whole copy an older
// build kept aside: the chunk the damage lost comes back from the copy, so the
// notice names no chunk lost, and the damaged file is kept as damaged.
TEST_F(RegionFraming, AChunkADamagedFileLostComesBackFromAWholeKeptCopy)
{
    const RegionManager::Region saved = fourteenRecords();
    const FrameBytes sealed = RegionManager::regionImage(saved);
    FrameBytes live = sealed;
    const FrameAt hit = framesOf(live)[4];
    live[hit.at + 10] ^= 0x08;
    fs::create_directories(dir / "region");
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0) + ".damaged", sealed));
    ASSERT_TRUE(atomicFileWrite(regionFile(0, 0), live));
    testing::internal::CaptureStderr();
    {
        RegionManager rm(dir.string());
        Chunk c({hit.index & 31, hit.index >> 5});
        ASSERT_TRUE(rm.loadChunk(c.pos(), c));
        EXPECT_EQ(RegionManager::serializeChunk(c), saved.records.at(hit.index));
        const std::vector<RegionManager::FileNotice> notices = rm.takeFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(notices[0].damaged);
        EXPECT_TRUE(notices[0].lost.empty());
        EXPECT_EQ(notices[0].putTogether, std::vector<std::string>{regionFile(0, 0) + ".damaged"});
        ASSERT_TRUE(rm.flushAndWait());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileBytes(regionFile(0, 0) + ".damaged-2"), live);
    EXPECT_FALSE(fs::exists(regionFile(0, 0) + ".damaged")) << "the whole copy is taken in and removed";
}

namespace {

// The 91 cells the world of the fixture below was given (tests/data/region-edit-writer.cc).
struct EditedCell {
    int x, y, z;
    BlockId block;
};

std::vector<EditedCell> fixtureEdits()
{
    const BlockId kinds[] = {BlockId::Glass, BlockId::Planks, BlockId::Lumenite, BlockId::Stone, BlockId::Bedrock};
    std::vector<EditedCell> cells;
    for (int k = 0; k < 91; ++k)
        cells.push_back({-40 + (k % 13) * 7, 100 + k % 3, -40 + (k / 13) * 11, kinds[k % 5]});
    return cells;
}

int editedCellsIn(RegionManager& rm)
{
    int kept = 0;
    for (const EditedCell& e : fixtureEdits()) {
        Chunk c({e.x >> 4, e.z >> 4});
        kept += rm.loadChunk(c.pos(), c) && c.getBlock(e.x & 15, e.y, e.z & 15) == e.block;
    }
    return kept;
}

} // namespace

// A world this build saved with 91 edited cells, then opened and saved by the
// dedicated host of d5e5f9d1, which refused the sealed region files, kept them
// aside and wrote terrain of its own in the plain step. Opened here, the two
// saves are put together over the world's ground: every edited cell is back,
// the cells of land they hold differently are set aside and told; the next
// save writes the sealed step and removes both files it took in, and a
// restart finds the same.
TEST_F(RegionFraming, AWorldAnOlderBuildSavedOverKeepsEveryEditedCell)
{
    const fs::path fixture = fs::path(TEVAK2_TEST_DATA_DIR) / "world-d5e5f9d1-over-sealed";
    fs::copy(fixture, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::vector<std::string> files = {regionFile(-1, -1), regionFile(0, -1), regionFile(-1, 0), regionFile(0, 0)};
    for (const std::string& f : files) {
        const FrameBytes live = fileBytes(f);
        ASSERT_GE(live.size(), 4u);
        ASSERT_EQ(FrameBytes(live.begin(), live.begin() + 4), (FrameBytes{0x31, 0x52, 0x32, 0x54})) << f;
    }
    // The ground the game makes for this world: its level file has the story's valley off.
    WorldGen gen(4242);
    gen.dodivuvTerrain.store(false);
    std::map<std::string, int> setAside;
    testing::internal::CaptureStderr();
    {
        RegionManager rm(dir.string());
        rm.setTerrainMaker([&gen](Chunk& c) {
            gen.generateChunk(c);
            c.compact();
        });
        // Every edit stands. The older build's land differs from the one the
        // game makes for this world, and so does this build's save of it,
        // which the edit writer made with the story's valley on: the cells of
        // land the two saves hold differently are set aside, the older
        // build's later save standing.
        EXPECT_EQ(editedCellsIn(rm), 91);
        std::vector<std::string> told;
        for (const RegionManager::FileNotice& n : rm.takeFileNotices()) {
            EXPECT_EQ(n.putTogether, std::vector<std::string>{n.path + ".damaged"});
            EXPECT_TRUE(n.olderStep);
            if (n.setAsideCells > 0) {
                EXPECT_EQ(n.setAsidePath, n.path + ".set-aside");
                setAside[n.path] = n.setAsideCells;
            }
            told.push_back(n.path);
        }
        std::sort(told.begin(), told.end());
        std::vector<std::string> sorted = files;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(told, sorted);
        ASSERT_TRUE(rm.flushAndWait());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("put together with 1 copies kept aside"), std::string::npos) << log;
    EXPECT_NE(log.find(".t2r.bring-back while the world is closed, it puts them back"), std::string::npos) << log;
    for (const std::string& f : files) {
        const FrameBytes live = fileBytes(f);
        RegionManager::Region region;
        EXPECT_TRUE(RegionManager::parseRegionBytes(region, live, 0, 0)) << f;
        EXPECT_FALSE(fs::exists(f + ".damaged")) << f;
        EXPECT_FALSE(fs::exists(f + ".taken")) << f;
    }
    // What was told set aside is in the set-aside file: those cells apart from the ground.
    ASSERT_FALSE(setAside.empty());
    for (const auto& [path, cells] : setAside) {
        RegionManager::Region aside;
        ASSERT_TRUE(RegionManager::parseRegionBytes(aside, fileBytes(path + ".set-aside"), 0, 0)) << path;
        const std::string name = fs::path(path).filename().string();
        const int rx = std::stoi(name.substr(2)), rz = std::stoi(name.substr(name.find('.', 2) + 1));
        int apart = 0;
        for (const auto& [index, record] : aside.records) {
            Chunk ground({rx * 32 + (index & 31), rz * 32 + (index >> 5)});
            gen.generateChunk(ground);
            ground.compact();
            apart += cellsApartFrom(ground, record);
        }
        EXPECT_EQ(apart, cells) << path;
    }
    RegionManager restarted(dir.string());
    EXPECT_EQ(editedCellsIn(restarted), 91);
    EXPECT_TRUE(restarted.takeFileNotices().empty());
}

namespace {

// A region image of the plain step, as builds before the sealed one write it.
FrameBytes plainImage(const RegionManager::Region& region)
{
    ByteWriter w;
    w.u32(0x54325231);
    w.u16(static_cast<uint16_t>(region.records.size()));
    for (const auto& [index, record] : region.records) {
        w.u16(index);
        w.u32(static_cast<uint32_t>(record.size()));
        w.data.insert(w.data.end(), record.begin(), record.end());
    }
    return w.data;
}

uintmax_t bytesIn(const fs::path& folder)
{
    uintmax_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.is_regular_file() ? e.file_size() : 0;
    return n;
}

} // namespace

// Ten trips through an older build that cannot read the sealed step: each time
// it keeps the file aside whole and saves fresh land with its own cells over
// it, and this build puts the two together and saves its own cells. Every cell
// either side made stands (one both changed is set aside, and that file stays),
// and the copies taken in are removed, so the folder stays near its live file;
// copies an earlier build marked taken go too.
TEST_F(RegionFraming, RoundTripsThroughAnOlderBuildDoNotGrowTheFolder)
{
    const RegionManager::Region saved = fourteenRecords();
    fs::create_directories(dir / "region");
    const std::string live = regionFile(0, 0);
    ASSERT_TRUE(atomicFileWrite(live, RegionManager::regionImage(saved)));
    ASSERT_TRUE(atomicFileWrite(live + ".taken", FrameBytes(3000, 7)));
    ASSERT_TRUE(atomicFileWrite(live + ".taken-4", FrameBytes(3000, 7)));
    constexpr int kTrips = 10;
    constexpr int kBothTrip = 5; // the older build puts glass where this build's first stone stands
    testing::internal::CaptureStderr();
    for (int trip = 0; trip < kTrips; ++trip) {
        SCOPED_TRACE(trip);
        RegionManager::Region older;
        for (const auto& [index, record] : saved.records) {
            Chunk fresh({index & 31, index >> 5});
            fresh.setBlock(trip, 91, 3, BlockId::Glass);
            if (trip == kBothTrip)
                fresh.setBlock(0, 90, 2, BlockId::Glass);
            older.records[index] = RegionManager::serializeChunk(fresh);
        }
        ASSERT_FALSE(keepDamagedCopy(live).empty());
        ASSERT_TRUE(atomicFileWrite(live, plainImage(older)));

        RegionManager rm(dir.string());
        for (const auto& [index, record] : saved.records) {
            Chunk c({index & 31, index >> 5});
            ASSERT_TRUE(rm.loadChunk(c.pos(), c)) << index;
            EXPECT_EQ(c.getBlock(trip, 91, 3), BlockId::Glass) << index;
            c.setBlock(trip, 90, 2, trip == 0 ? BlockId::Stone : BlockId::Planks);
            rm.saveChunk(c);
        }
        const std::vector<RegionManager::FileNotice> notices = rm.takeFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].setAsideCells, trip == kBothTrip ? 14 : 0);
        ASSERT_TRUE(rm.flushAndWait());
        EXPECT_FALSE(fs::exists(live + ".taken"));
        EXPECT_FALSE(fs::exists(live + ".taken-4"));
        EXPECT_FALSE(fs::exists(live + ".damaged")) << "the copy taken in is removed";
        EXPECT_EQ(fs::exists(live + ".set-aside"), trip >= kBothTrip) << "set-aside cells stay until brought back";
        const uintmax_t folder = bytesIn(dir / "region");
        const uintmax_t own = fs::file_size(live);
        EXPECT_LE(folder * 2, own * 3) << folder << " bytes in the folder, " << own << " in its live file";
    }
    testing::internal::GetCapturedStderr();

    RegionManager rm(dir.string());
    for (const auto& [index, record] : saved.records) {
        Chunk c({index & 31, index >> 5});
        ASSERT_TRUE(rm.loadChunk(c.pos(), c));
        Chunk first({index & 31, index >> 5});
        RegionManager::deserializeChunk(first, record);
        EXPECT_EQ(c.getBlock(0, 0, 0), first.getBlock(0, 0, 0)) << "this build's first save stands";
        EXPECT_EQ(c.getBlock(0, 90, 2), BlockId::Glass) << "the later of the two saves stands";
        for (int trip = 0; trip < kTrips; ++trip) {
            EXPECT_EQ(c.getBlock(trip, 91, 3), BlockId::Glass) << index << " the older build's, trip " << trip;
            if (trip > 0) {
                EXPECT_EQ(c.getBlock(trip, 90, 2), BlockId::Planks) << index << " this build's, trip " << trip;
            }
        }
    }
    EXPECT_TRUE(rm.takeFileNotices().empty());
    RegionManager::Region aside;
    ASSERT_TRUE(RegionManager::parseRegionBytes(aside, fileBytes(live + ".set-aside"), 0, 0));
    EXPECT_EQ(aside.records.size(), 14u);
}
