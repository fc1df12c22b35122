// The dimension table: get-or-create gives every id its seed and save folder once,
// the pocket and dungeon-run stand-ins win over their slots, and the wiring and
// restore steps run for new dimensions only.

#include "support/TempDir.h"

#include "net/Host.h"
#include "server/DimensionWiring.h"
#include "session/Session.h"
#include "session/run/WorldEventDrain.h"
#include "block/BlockRegistry.h"
#include "ui/Chat.h"
#include "world/Chunk.h"
#include "world/themed/LatteIslands.h"
#include "level/LevelData.h"
#include "world/machines/VoroRadeveve.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Exercises the table's free functions on a small fixture that owns the slots, the runs and the
// level record, with callbacks that only note ids. The functions work through t, so a test sets
// g.level, g.runs or g.t.activeDim first and reads the outcome back from the same members. The
// last test uses a whole Session instead: mobDied takes the death, and drainWorldEvents runs
// before an opened lock or a new chat line is checked.
struct Table {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    std::vector<int> wired, restored;
    // Declared last because it is built from the members above. It sees later changes to them: a
    // test can set runs.pocket after construction and still get that pocket back through t.
    DimensionTable t{slots, runs, level, 4242u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};

    explicit Table(const std::string& folder)
    {
        t.worldFolder = folder;
        // Both callbacks hold this fixture's address, so a Table has to stay where it was built.
        t.wire = [this](DimId d) { wired.push_back(static_cast<int>(d)); };
        t.restore = [this](DimId d) { restored.push_back(static_cast<int>(d)); };
    }
};

} // namespace

TEST(DimensionTable, EveryIdOnceWithItsSeedAndFolder)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_dimtable");
    const std::string w = (dir / "world").string();
    Table g(w);
    struct Row {
        DimId id;
        // XORed with the world seed. For Jade, 4242 is 0x1092, so 0x4A414445 becomes 0x4A4154D7;
        // the overworld's 0 leaves the world seed unchanged.
        uint32_t tag;
        const char* suffix;
    };
    // JorvPocket, slot 13, is absent: its seed comes from the level record, not from a tag.
    const Row rows[] = {
        {DimId::Overworld, 0, ""},
        {DimId::Inferno, 0x4E657468, "/DIM-INFERNO"},
        {DimId::Second, 0x456E6421, "/DIM-SECOND"},
        {DimId::RevavAri, 0x48425042, "/DIM-HAPPY-BOB"},
        {DimId::Jade, 0x4A414445, "/DIM-JADE"},
        {DimId::Weed, 0x57454544, "/DIM-WEED"},
        {DimId::Skyblock, 5968069, "/DIM-SKYBLOCK"},
        {DimId::NoahsArk, 0x4E4F4148, "/DIM-NOAHS-ARK"},
        {DimId::Fractal, 0x46524143, "/DIM-FRACTAL"},
        {DimId::Poop, 0x504F4F50, "/DIM-POOP"},
        {DimId::Dungeon, 0x44554E47, "/DIM-JADE-DUNGEONS"},
        {DimId::Latte, 0x41455448, "/DIM-LATTE"},
        {DimId::Zodazed, 0x464F5552, "/DIM-ZODAZED"},
        {DimId::Crucible, 0x41504552, "/DIM-CRUCIBLE/layout-2"},
    };
    for (const Row& r : rows) {
        const int id = static_cast<int>(r.id);
        EXPECT_EQ(dimSeed(4242u, r.id), 4242u ^ r.tag) << id;
        EXPECT_EQ(dimDir(w, r.id), w + r.suffix) << id;
        // Only even ids ask for a restore, so the restored list can tell asked from unasked.
        Dimension* d = getOrCreateDimension(g.t, r.id, id % 2 == 0);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_EQ(d->id, r.id);
        EXPECT_EQ(d->seed, 4242u ^ r.tag) << id;
        EXPECT_EQ(d->generator().seed(), 4242u ^ r.tag) << id;
        EXPECT_TRUE(fs::is_directory(w + r.suffix + "/region")) << id;
        // This call asks for a restore even for odd ids. Their absence from the restored list
        // below shows that an existing dimension is never restored again.
        EXPECT_EQ(getOrCreateDimension(g.t, r.id, true), d) << "a second call returns the same dimension " << id;
    }
    // Wired once each, restored only when asked at creation.
    EXPECT_EQ(g.wired.size(), std::size(rows));
    EXPECT_EQ(g.restored, (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14}));
    // An id with no tag and no suffix falls back to the plain world seed and the world's own
    // folder.
    EXPECT_EQ(dimSeed(4242u, static_cast<DimId>(15)), 4242u);
    EXPECT_EQ(dimDir(w, static_cast<DimId>(15)), w);
    // The suffix must not be added to an empty root, or the path would become "/DIM-FRACTAL" at
    // the top of the file system.
    EXPECT_EQ(dimDir("", DimId::Fractal), "") << "a world with no folder has no dimension folders";
    fs::remove_all(dir);
}

TEST(DimensionTable, PocketAddressIsFoundOnceAndKept)
{
    Table g("");
    // Serial 0 means no address has been stored, so creation has to find one and write both fields
    // back to the level record.
    g.level.jorvPocketSerial = 0;
    g.level.jorvPocketSeed = 0;
    Dimension* pocket = getOrCreateDimension(g.t, DimId::JorvPocket, false);
    ASSERT_NE(pocket, nullptr);
    EXPECT_GE(g.level.jorvPocketSerial, 1u) << "the counter starts at 1";
    EXPECT_EQ(pocket->seed, g.level.jorvPocketSeed);

    // A reload with a stored address reuses it.
    Table again("");
    again.level.jorvPocketSerial = 3;
    again.level.jorvPocketSeed = 0xBEEF;
    EXPECT_EQ(getOrCreateDimension(again.t, DimId::JorvPocket, false)->seed, 0xBEEFu);
    // An unchanged serial shows that no new address was searched for.
    EXPECT_EQ(again.level.jorvPocketSerial, 3u);
    // For the pocket the instance id is its seed, which tells one pocket from another although
    // they share a DimId.
    EXPECT_EQ(dimensionInstanceId(again.runs, *again.slots[13]), 0xBEEFu);
}

TEST(DimensionTable, StandInsWinOverTheirSlots)
{
    Table g("");
    Dimension pocket(DimId::JorvPocket, 77, "", false, GenMode::Overworld, g.superflat);
    // A plain pointer to a local object: the table hands it out without owning it.
    g.runs.pocket = &pocket;
    EXPECT_EQ(getOrCreateDimension(g.t, DimId::JorvPocket, false), &pocket);
    EXPECT_FALSE(g.slots[13]);

    g.runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 5, "", false, GenMode::Overworld, g.superflat);
    g.runs.dungeonGroup = 9;
    // Outside the dungeon, slot 10 is used; inside, the run's own dimension.
    Dimension* slot10 = getOrCreateDimension(g.t, DimId::Dungeon, false);
    EXPECT_NE(slot10, g.runs.dungeonRun.get());
    // Nothing but the active dimension changes here, and the same request now yields the run
    // instead of slot 10.
    g.t.activeDim = DimId::Dungeon;
    EXPECT_EQ(getOrCreateDimension(g.t, DimId::Dungeon, false), g.runs.dungeonRun.get());
    EXPECT_EQ(currentDimension(g.t), g.runs.dungeonRun.get());
    EXPECT_EQ(dimensionInstanceId(g.runs, *g.runs.dungeonRun), 9u);
    // Both dimensions carry DimId::Dungeon, so the instance id depends on which object is passed:
    // the run gives its group 9, the slot's dimension 0.
    EXPECT_EQ(dimensionInstanceId(g.runs, *slot10), 0u);
    g.t.activeDim = DimId::JorvPocket;
    EXPECT_EQ(currentDimension(g.t), &pocket);
    g.t.activeDim = DimId::Inferno;
    // currentDimension only looks up. Unlike getOrCreateDimension it leaves an empty slot empty
    // and returns null.
    EXPECT_EQ(currentDimension(g.t), nullptr) << "not created yet";
    EXPECT_EQ(dimensionInstanceId(g.runs, *slot10), 0u);

    // An id without a slot gets the overworld.
    Dimension* stray = getOrCreateDimension(g.t, static_cast<DimId>(40), false);
    // Slot 0 was still empty, so the fallback also creates the overworld.
    EXPECT_EQ(stray, g.slots[0].get());
    EXPECT_EQ(stray->id, DimId::Overworld);
}

TEST(DimensionTable, SavedDungeonRunOnlyWhenLeftInIt)
{
    struct Case {
        const char* what;
        int32_t activeDim;
        bool saved;
    };
    // The first two rows each miss one condition, a valid save or active dimension 10. The third
    // meets both but has a freshly constructed VoroRadeveve that holds no run.
    const Case cases[] = {
        {"no saved run", 10, false},
        {"left elsewhere", 0, true},
        {"the runs cannot reopen it yet", 10, true},
    };
    for (const Case& c : cases) {
        Table g("");
        g.level.activeDim = c.activeDim;
        g.level.dungeonResumeValid = c.saved;
        VoroRadeveve runs;
        int wired = 0;
        EXPECT_FALSE(restoreDungeonRun(g.t, runs, [&](const std::shared_ptr<Dimension>&, uint32_t) { ++wired; }))
            << c.what;
        EXPECT_EQ(wired, 0) << c.what;
        EXPECT_FALSE(g.runs.dungeonRun) << c.what;
        // A refused restore leaves the table as it was, even where the level record names
        // dimension 10.
        EXPECT_EQ(g.t.activeDim, DimId::Overworld) << c.what;
    }
    // The first non-zero argument wins: (7, 3) gives 7, (0, 3) gives 3.
    EXPECT_EQ(dungeonEditGroup(7, 3), 7u);
    EXPECT_EQ(dungeonEditGroup(0, 3), 3u);
    EXPECT_EQ(dungeonEditGroup(0, 0), 0u) << "nothing is recorded";
}

// Deaths the session hears of: the watched creature falling to anyone sets
// its journal bit wherever it dies; the islands' boss falling by its cage sets
// its own bit, opens the lock that stands there for every player and, in the
// active dimension, tells the chat; far from the cage nothing happens.
TEST(DimensionTable, MobDeathsTheSessionHears)
{
    BlockRegistry::init();
    Session s;
    s.world.activeDim = DimId::Latte;
    auto& latte = s.world.dimensions[static_cast<size_t>(DimId::Latte)];
    latte = std::make_unique<Dimension>(DimId::Latte, 11u, "", false, GenMode::Superflat, SuperflatConfig{});
    const glm::ivec3 lock = latte::cageLockPos(latte->seed);
    // The shift rounds down for negative coordinates too: x = -5 lies in chunk -1, where division
    // by 16 would give 0.
    auto chunk = std::make_shared<Chunk>(ChunkPos{lock.x >> 4, lock.z >> 4});
    chunk->setState(Chunk::State::Stitched);
    latte->world.insertChunk(chunk);
    latte->world.setBlock(lock.x, lock.y, lock.z, BlockId::VantoshCageLock);
    const glm::vec3 cage(latte::cageCenter(latte->seed));

    mobDied(s.world, DimId::Inferno, static_cast<EntityType>(144), glm::vec3(0.0f), 5);
    EXPECT_EQ(s.world.level.journalSignals, 0x100000u) << "a guest's kill";
    // Cleared so that the next check proves the second kill sets the bit by itself.
    s.world.level.journalSignals = 0;
    mobDied(s.world, DimId::Inferno, static_cast<EntityType>(144), glm::vec3(0.0f), -1);
    EXPECT_EQ(s.world.level.journalSignals, 0x100000u);
    s.world.level.journalSignals = 0;
    // A guest's kill of the legacy boss clears the campaign, in the sea only.
    mobDied(s.world, DimId::Inferno, EntityType::GreatClog, glm::vec3(0.0f), 5);
    EXPECT_FALSE(s.world.level.scatlingCampaign.greatClogDefeated);
    mobDied(s.world, DimId::Poop, EntityType::GreatClog, glm::vec3(0.0f), 5);
    EXPECT_TRUE(s.world.level.scatlingCampaign.greatClogDefeated);
    // Drained now so that nothing left over from these kills is counted among the chat lines
    // below.
    drainWorldEvents(s);

    // Together with the 95-block case this pins the limit: 95 blocks from the cage centre counts,
    // 96 no longer does.
    mobDied(s.world, DimId::Latte, EntityType::Vantosh, cage + glm::vec3(96.0f, 0.0f, 0.0f), -1);
    EXPECT_EQ(s.world.level.journalSignals & 0x400000u, 0u) << "96 blocks away is not by the cage";
    EXPECT_EQ(latte->world.getBlockState(lock.x, lock.y, lock.z), 0);

    const size_t lines = s.chat.lines.size();
    mobDied(s.world, DimId::Latte, EntityType::Vantosh, cage + glm::vec3(95.0f, 0.0f, 0.0f), -1);
    drainWorldEvents(s);
    EXPECT_NE(s.world.level.journalSignals & 0x400000u, 0u);
    EXPECT_EQ(latte->world.getBlock(lock.x, lock.y, lock.z), BlockId::VantoshCageLock);
    // Opening keeps the block and only moves its state from 0 to 2.
    EXPECT_EQ(latte->world.getBlockState(lock.x, lock.y, lock.z), 2);
    ASSERT_EQ(s.chat.lines.size(), lines + 2);
    EXPECT_EQ(s.chat.lines.back().text, "[LIMINAL LATTE] Vantosh is defeated. Its cage on Torfeen stays empty.");

    // Out of sight the lock still opens, for the guests there too, but no line is said.
    s.world.activeDim = DimId::Overworld;
    s.world.host = std::make_unique<net::Host>();
    s.world.edits.host = [&s] { return s.world.host.get(); };
    const uint32_t edits = s.world.host->lastEditSeq();
    // Closed again, or the state 2 left by the previous kill would satisfy the check below. The
    // edit count was read before this direct write, so the single new edit is the opening.
    latte->world.setBlockWithState(lock.x, lock.y, lock.z, BlockId::VantoshCageLock, 0);
    mobDied(s.world, DimId::Latte, EntityType::Vantosh, cage, 3);
    drainWorldEvents(s);
    EXPECT_EQ(latte->world.getBlockState(lock.x, lock.y, lock.z), 2);
    EXPECT_EQ(s.world.host->lastEditSeq(), edits + 1) << "the open lock goes to the guests";
    EXPECT_EQ(s.chat.lines.size(), lines + 2);
}
