/*
 * Runs chunks through the save path and checks what comes back: first in memory, then through
 * region files, then over 40 regions to test the cache limit. testSaving owns one chunk, which
 * chunkRoundTrip fills and regionSaveReload later saves and alters, so their order matters. The
 * level checks run between them in a scratch folder of their own. Reloads from disk use new
 * managers, so the data has to come from the files and not from an earlier manager's cache.
 */
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/TestSavingLevel.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/ChunkRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Chunk A: bedrock floor, stone to y 67, grass at y 68, one coal ore, one hole
// of air and one sweet potato crop with state 2 at y 40.
void buildSourceChunk(Chunk& a)
{
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            a.setBlock(x, 0, z, BlockId::Bedrock);
            for (int y = 1; y <= 67; ++y)
                a.setBlock(x, y, z, BlockId::Stone);
            a.setBlock(x, 68, z, BlockId::Grass);
        }
    }
    // These three sit side by side inside solid stone, so a decoder that slips by one position or
    // loses air or state is noticed.
    a.setBlock(5, 40, 5, BlockId::CoalOre);
    a.setBlock(6, 40, 5, BlockId::Air);
    a.setBlock(7, 40, 5, BlockId::SweetPotatoCrop0);
    a.setBlockState(7, 40, 5, 2);
}

// Owns the record and the decoded chunk so that they outlive chunkRoundTrip; testSaving releases
// them at its end.
struct RoundTripState {
    std::vector<uint8_t> record;
    std::unique_ptr<Chunk> b;
};

void chunkRoundTrip(Chunk& a, RoundTripState& keep)
{
    buildSourceChunk(a);
    keep.record = RegionManager::serializeChunk(a);

    keep.b = std::make_unique<Chunk>(ChunkPos{3, -2});
    Chunk& b = *keep.b;
    // b holds leftovers before decoding, which must clear them: the stone at y 240, where a has
    // nothing, and the state 7 at (1, 10, 1), where both hold stone and only the state differs.
    b.setBlock(2, 240, 2, BlockId::Stone);
    b.setBlock(1, 10, 1, BlockId::Stone);
    b.setBlockState(1, 10, 1, 7);
    const uint64_t oldGeometry = b.geometryRevision();

    RegionManager::deserializeChunk(b, keep.record);

    CHECK(b.getBlock(2, 240, 2) == BlockId::Air);
    CHECK(b.getBlockState(1, 10, 1) == 0);
    // Replacing the content counts as a geometry change, so the revision has to grow.
    CHECK(b.geometryRevision() > oldGeometry);
    bool allEqual = true;
    // Compares blocks only and ends at the first difference; the crop's state is checked
    // separately below.
    for (int y = 0; y < 256 && allEqual; ++y)
        for (int z = 0; z < 16 && allEqual; ++z)
            for (int x = 0; x < 16 && allEqual; ++x)
                if (b.getBlock(x, y, z) != a.getBlock(x, y, z))
                    allEqual = false;
    CHECK(allEqual);
    CHECK(b.getBlock(5, 40, 5) == BlockId::CoalOre);
    CHECK(b.getBlock(6, 40, 5) == BlockId::Air);
    CHECK(b.getBlock(7, 40, 5) == BlockId::SweetPotatoCrop0);
    CHECK(b.getBlockState(7, 40, 5) == 2);
    CHECK(b.getBlock(0, 0, 0) == BlockId::Bedrock);
    CHECK(b.getBlock(0, 68, 0) == BlockId::Grass);
    // y 240 lies in section 15, the topmost, which must be empty again now that the stone is gone.
    CHECK(b.section(Chunk::NUM_SECTIONS - 1).empty());
}

void regionSaveReload(Chunk& a)
{
    // Declared first and so destroyed last, after the managers that use its path.
    const ScratchFolder scratch("tevak2_test_region");
    if (!scratch.ok())
        return;
    const std::string& dir = scratch.path;
    {
        RegionManager rm(dir);
        rm.saveChunk(a);
        rm.flush();
    }
    auto rm2 = std::make_unique<RegionManager>(dir);
    auto c = std::make_unique<Chunk>(ChunkPos{3, -2});
    const bool ok = rm2->loadChunk({3, -2}, *c);
    CHECK(ok);
    CHECK(c->getBlock(5, 40, 5) == BlockId::CoalOre);
    CHECK(c->getBlock(7, 40, 5) == BlockId::SweetPotatoCrop0);
    CHECK(c->getBlockState(7, 40, 5) == 2);
    CHECK(c->getBlock(0, 0, 0) == BlockId::Bedrock);
    CHECK(!rm2->loadChunk({99, 99}, *c));

    {
        RegionManager rm3(dir);
        rm3.saveChunk(a);
        rm3.flush();
        // Changes the caller's chunk. The second save at the same position must replace the first
        // record, so rm4 has to read iron and not coal.
        a.setBlock(5, 40, 5, BlockId::IronOre);
        rm3.saveChunk(a);
        rm3.flush();
    }
    auto rm4 = std::make_unique<RegionManager>(dir);
    auto c2 = std::make_unique<Chunk>(ChunkPos{3, -2});
    CHECK(rm4->loadChunk({3, -2}, *c2));
    CHECK(c2->getBlock(5, 40, 5) == BlockId::IronOre);

    c2.reset();
    rm4.reset();
    c.reset();
    rm2.reset();
}

void regionCacheBound()
{
    const ScratchFolder scratch("tevak2_test_region_lru");
    if (!scratch.ok())
        return;
    const std::string& dir = scratch.path;

    auto rm = std::make_unique<RegionManager>(dir);
    const int regions = 40;
    auto blockFor = [](int i) { return static_cast<BlockId>(5 + (i % 3)); };
    for (int i = 0; i < regions; ++i) {
        // Chunks 32 apart each fall into a region of their own: x 1, 33, 65 and on to 1249 for i =
        // 39.
        Chunk chunk({i * 32 + 1, 2});
        chunk.setBlock(3, 30, 3, BlockId::Stone);
        chunk.setBlock(4, 30, 4, blockFor(i));
        chunk.computeHeightmap();
        rm->saveChunk(chunk);
    }
    // Before the flush the 40 regions must still be held; the limit is checked only after
    // flushAndWait and further loads.
    CHECK(rm->cachedRegions() == static_cast<size_t>(regions));
    CHECK(rm->flushAndWait());

    Chunk probe({1, 2});
    CHECK(rm->loadChunk({1, 2}, probe));
    // x 40 * 32 + 1 = 1281 lies in a region that was not written, so the load must report false.
    Chunk fresh({regions * 32 + 1, 2});
    CHECK(!rm->loadChunk({regions * 32 + 1, 2}, fresh));
    CHECK(rm->cachedRegions() <= RegionManager::kMaxCachedRegions);

    bool intact = true;
    for (int i = 0; i < regions && intact; ++i) {
        Chunk chunk({i * 32 + 1, 2});
        intact = rm->loadChunk({i * 32 + 1, 2}, chunk) && chunk.getBlock(3, 30, 3) == BlockId::Stone &&
                 chunk.getBlock(4, 30, 4) == blockFor(i);
    }
    CHECK(intact);
    CHECK(rm->cachedRegions() <= RegionManager::kMaxCachedRegions);

    Chunk edited({1, 2});
    CHECK(rm->loadChunk({1, 2}, edited));
    edited.setBlock(5, 30, 5, BlockId::Glass);
    rm->saveChunk(edited);

    // Visiting the other 39 regions puts pressure on the cache while the glass edit is unflushed.
    // The edit must survive whether its region stays cached or is dropped.
    for (int i = 1; i < regions; ++i) {
        Chunk chunk({i * 32 + 1, 2});
        rm->loadChunk({i * 32 + 1, 2}, chunk);
    }

    Chunk again({1, 2});
    CHECK(rm->loadChunk({1, 2}, again) && again.getBlock(5, 30, 5) == BlockId::Glass);
    CHECK(rm->flushAndWait());
    rm.reset();

    // Repeats the check from disk, the first manager being gone.
    auto reopened = std::make_unique<RegionManager>(dir);
    auto c = std::make_unique<Chunk>(ChunkPos{1, 2});
    CHECK(reopened->loadChunk({1, 2}, *c) && c->getBlock(5, 30, 5) == BlockId::Glass);

    c.reset();
    reopened.reset();
}

} // namespace

void testSaving()
{
    selftest::describe("chunk serialization");

    auto a = std::make_unique<Chunk>(ChunkPos{3, -2});
    RoundTripState roundTrip;
    chunkRoundTrip(*a, roundTrip);

    selftest::levelSkyblockRetirement();
    {
        // The scope keeps one folder alive for levelRoundTrip and levelLegacyImages, which share
        // its path, and ends before the region tests.
        ScratchFolder level("tevak2_level");
        selftest::levelRoundTrip(level.path);
        selftest::levelFreshDefaults();
        selftest::levelLegacyImages(level.path);
    }

    regionSaveReload(*a);
    regionCacheBound();

    roundTrip = {};
    a.reset();
}

} // namespace tevak2
