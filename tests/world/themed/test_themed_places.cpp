// Places of the themed worlds: the school's double doors in every facing and
// every broken shape, the sewer floor under a player, which island owns each
// cell of the Latte map, and which dimension each id stands for.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "dimension/ScatlingSystem.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/DimensionTable.h"
#include "world/machines/VoroRadeveve.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"
#include "support/RecordedText.h"
#include "support/TempDir.h"
#include "world/ChunkManager.h"
#include "world/World.h"
#include "world/themed/GatewayFrames.h"
#include "world/themed/LatteIslands.h"
#include "world/themed/SchoolDoor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

struct DoorCase {
    const char* name;
    BlockId lower;
    uint8_t lowerState;
    BlockId upper;
    uint8_t upperState;
    bool hitUpper;
    bool open;
    bool moves; // a well-formed pair: both halves written, lower first
    uint8_t lowerAfter;
    uint8_t upperAfter;
};

// A door is two stacked cells: facing in bits 0-1, open 4, upper half 8. Either
// half moves both; anything but a matching pair is refused untouched.
TEST(ThemedPlaces, SchoolDoorOpensAndClosesBothHalvesOrNothing)
{
    BlockRegistry::init();
    constexpr BlockId D = BlockId::ZodazedSchoolDoor;
    constexpr BlockId S = BlockId::Stone;
    const DoorCase cases[] = {
        {"facing 0 opened from below", D, 0, D, 8, false, true, true, 4, 12},
        {"facing 0 opened from above", D, 0, D, 8, true, true, true, 4, 12},
        {"facing 0 shut from below", D, 4, D, 12, false, false, true, 0, 8},
        {"facing 0 shut from above", D, 4, D, 12, true, false, true, 0, 8},
        {"facing 1 opened from below", D, 1, D, 9, false, true, true, 5, 13},
        {"facing 1 opened from above", D, 1, D, 9, true, true, true, 5, 13},
        {"facing 1 shut from below", D, 5, D, 13, false, false, true, 1, 9},
        {"facing 1 shut from above", D, 5, D, 13, true, false, true, 1, 9},
        {"facing 2 opened from below", D, 2, D, 10, false, true, true, 6, 14},
        {"facing 2 opened from above", D, 2, D, 10, true, true, true, 6, 14},
        {"facing 2 shut from below", D, 6, D, 14, false, false, true, 2, 10},
        {"facing 2 shut from above", D, 6, D, 14, true, false, true, 2, 10},
        {"facing 3 opened from below", D, 3, D, 11, false, true, true, 7, 15},
        {"facing 3 opened from above", D, 3, D, 11, true, true, true, 7, 15},
        {"facing 3 shut from below", D, 7, D, 15, false, false, true, 3, 11},
        {"facing 3 shut from above", D, 7, D, 15, true, false, true, 3, 11},
        {"already open, opened again", D, 7, D, 15, false, true, true, 7, 15},
        {"already shut, shut again", D, 3, D, 11, true, false, true, 3, 11},
        {"halves disagree on open", D, 6, D, 10, false, false, true, 2, 10},
        {"stray high bits dropped", D, 0x11, D, 0x19, false, true, true, 5, 13},
        {"no upper half", D, 1, BlockId::Air, 0, false, true, false, 1, 0},
        {"stone above", D, 1, S, 9, false, true, false, 1, 9},
        {"two lower halves", D, 1, D, 1, false, true, false, 1, 1},
        {"upper hit over an upper", D, 9, D, 9, true, true, false, 9, 9},
        {"upper hit over stone", S, 0, D, 9, true, true, false, 0, 9},
        {"facings differ", D, 1, D, 10, false, true, false, 1, 10},
        {"facings differ, hit from above", D, 2, D, 9, true, true, false, 2, 9},
        {"stone hit under a door", S, 0, D, 8, false, true, false, 0, 8},
    };
    const glm::ivec3 base{2, 70, -3};
    for (const DoorCase& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        w.setBlockWithState(base.x, base.y, base.z, k.lower, k.lowerState);
        w.setBlockWithState(base.x, base.y + 1, base.z, k.upper, k.upperState);
        struct Write {
            glm::ivec3 cell;
            BlockId block;
            uint8_t state;
        };
        std::vector<Write> writes;
        const bool done = SchoolDoor::setOpen(w, base + glm::ivec3(0, k.hitUpper ? 1 : 0, 0), k.open,
                                              [&](const glm::ivec3& c, BlockId b, uint8_t st) {
                                                  writes.push_back({c, b, st});
                                              });
        EXPECT_EQ(done, k.moves);
        EXPECT_EQ(w.getBlock(base.x, base.y, base.z), k.lower);
        EXPECT_EQ(w.getBlock(base.x, base.y + 1, base.z), k.upper);
        EXPECT_EQ(int(w.getBlockState(base.x, base.y, base.z)), int(k.lowerAfter));
        EXPECT_EQ(int(w.getBlockState(base.x, base.y + 1, base.z)), int(k.upperAfter));
        ASSERT_EQ(writes.size(), k.moves ? size_t{2} : size_t{0});
        if (k.moves) {
            EXPECT_EQ(writes[0].cell, base);
            EXPECT_EQ(writes[0].block, D);
            EXPECT_EQ(int(writes[0].state), int(k.lowerAfter));
            EXPECT_EQ(writes[1].cell, base + glm::ivec3(0, 1, 0));
            EXPECT_EQ(writes[1].block, D);
            EXPECT_EQ(int(writes[1].state), int(k.upperAfter));
        }
    }
    // Without a listener the door still moves.
    World w;
    w.setBlockWithState(0, 64, 0, D, 2);
    w.setBlockWithState(0, 65, 0, D, 10);
    EXPECT_TRUE(SchoolDoor::setOpen(w, {0, 65, 0}, true, nullptr));
    EXPECT_EQ(int(w.getBlockState(0, 64, 0)), 6);
    EXPECT_EQ(int(w.getBlockState(0, 65, 0)), 14);
}

// Each island's label lies on the island it names, near its seed cell of the
// map (label blocks are map cells of 8 blocks, counted from Tundaetera's label
// cell); off the map nothing has a name.
TEST(ThemedPlaces, LatteIslandLabelsNameTheirOwnIsland)
{
    struct Label {
        const char* name;
        int seedX, seedZ; // the label's seed cell on the map
    };
    const Label labels[] = {
        {"Raybor", 165, 35},         {"Kerune", 75, 118},          {"Actro", 177, 103},
        {"Cyareen", 260, 86},        {"Florida Georgiabama", 267, 16}, {"Mihtel", 302, 60},
        {"The Everglades", 336, 56}, {"Mohhatan", 336, 65},        {"Linkon Island", 342, 81},
        {"Vaedrek", 409, 60},        {"Torfeen", 400, 187},        {"The FlaggerStellen Islands", 465, 159},
        {"Dinsoa", 465, 237},        {"Triltia", 440, 296},        {"Mirkira", 484, 281},
        {"Isles of Glombus", 172, 197}, {"Tundaetera", 256, 232},  {"Isles of Jimothy", 318, 259},
        {"Hamboma", 72, 235},
    };
    ASSERT_EQ(latte::islandCount(), 19);
    const latte::MapBounds b = latte::mapBounds();
    EXPECT_EQ(b.maxX - b.minX, 4000);
    EXPECT_EQ(b.maxZ - b.minZ, 2536);
    // The map's first cell starts half a cell before the origin cell's centre.
    const int originX = (-4 - b.minX) / 8, originZ = (-4 - b.minZ) / 8;
    EXPECT_EQ(-4 - 8 * originX, b.minX);
    EXPECT_EQ(-4 - 8 * originZ, b.minZ);
    EXPECT_EQ(latte::islandLabelBlock(16), glm::ivec2(4, 4));
    for (int i = 0; i < 19; ++i) {
        const Label& l = labels[i];
        SCOPED_TRACE(l.name);
        EXPECT_STREQ(latte::islandName(i), l.name);
        EXPECT_EQ(latte::labelIndex(l.name), i);
        const glm::ivec2 at = latte::islandLabelBlock(i);
        const char* named = latte::islandNameAt(at.x, at.y);
        ASSERT_NE(named, nullptr);
        EXPECT_STREQ(named, l.name);
        // A label cell's block is the centre of a map cell within 14 cells of its seed cell.
        EXPECT_EQ(((at.x - 4) % 8 + 8) % 8, 0);
        EXPECT_EQ(((at.y - 4) % 8 + 8) % 8, 0);
        EXPECT_LE(std::abs((at.x - 4) / 8 + originX - l.seedX), 14);
        EXPECT_LE(std::abs((at.y - 4) / 8 + originZ - l.seedZ), 14);
    }
    struct Column {
        const char* name;
        int x, z;
        const char* island; // nullptr: no name
    };
    const Column columns[] = {
        {"the world's origin", 0, 0, "Tundaetera"},
        {"west of the map", b.minX - 1, 0, nullptr},
        {"east edge, exclusive", b.maxX, 0, nullptr},
        {"north of the map", 0, b.minZ - 1, nullptr},
        {"south edge, exclusive", 0, b.maxZ, nullptr},
        {"far out at sea", -100000, 100000, nullptr},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.name);
        const char* at = latte::islandNameAt(c.x, c.z);
        if (c.island == nullptr)
            EXPECT_EQ(at, nullptr) << at;
        else
            EXPECT_STREQ(at != nullptr ? at : "", c.island);
    }
    EXPECT_STREQ(latte::islandName(-5), "Raybor");
    EXPECT_STREQ(latte::islandName(40), "Hamboma");
    EXPECT_EQ(latte::islandLabelBlock(-5), latte::islandLabelBlock(0));
    EXPECT_EQ(latte::islandLabelBlock(40), latte::islandLabelBlock(18));
    EXPECT_EQ(latte::labelIndex("Atlantis"), 0);
}

// A change detector: the island of each map cell read at its centre block, as
// a hash of the whole sweep and a count per island.
TEST(ThemedPlaces, LatteMapCellsOwnedByEachIslandRecord)
{
    const latte::MapBounds b = latte::mapBounds();
    std::map<std::string, int> cells;
    int none = 0;
    uint64_t sequence = testsupport::kRecordHashStart;
    for (int z = b.minZ + 4; z < b.maxZ; z += 8)
        for (int x = b.minX + 4; x < b.maxX; x += 8) {
            const char* name = latte::islandNameAt(x, z);
            const int8_t index = static_cast<int8_t>(name == nullptr ? -1 : latte::labelIndex(name));
            sequence = testsupport::recordHash(&index, 1, sequence);
            if (name == nullptr)
                ++none;
            else
                ++cells[name];
        }
    std::string text = "bounds " + std::to_string(b.minX) + "," + std::to_string(b.minZ) + " " +
                       std::to_string(b.maxX) + "," + std::to_string(b.maxZ) + " unnamed " + std::to_string(none) +
                       " order " + std::to_string(sequence) + "\n";
    for (int i = 0; i < latte::islandCount(); ++i) {
        const glm::ivec2 l = latte::islandLabelBlock(i);
        const char* at = latte::islandNameAt(l.x, l.y);
        text += std::to_string(i) + " " + latte::islandName(i) + " label " + std::to_string(l.x) + "," +
                std::to_string(l.y) + " names " + (at != nullptr ? at : "-") + " cells " +
                std::to_string(cells[latte::islandName(i)]) + "\n";
    }
    testsupport::expectMatchesRecord("latte_island_cells", text);
}

// A sewer world with one player over a single floor block, for the floor tables.
struct SewerFloor {
    World world;
    WorldGen gen{77u, GenMode::Poop};
    EntityManager entities{world, 77u, DimId::Poop};
    ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
    Player player;
    Inventory inventory;

    SewerFloor(GameMode mode, BlockId block, uint8_t state, int y)
    {
        world.setBlockWithState(4, y, 4, block, state);
        player.mode = mode;
    }
    // One step with the player standing still on the block's column.
    void stepAt(double now, float dt)
    {
        player.pos = glm::vec3(4.5f, 64.0f, 4.5f);
        player.vel = glm::vec3(0.0f);
        player.onGround = true;
        sea.applyMotion(now, dt, player, inventory);
    }
};

// Creative and Spectator ride nothing and take no bites; every other mode does.
// A belt pushes 9 blocks/s² along the direction of its state's low two bits; a
// compactor (underfoot or in the body cell) bites 5 at most once in 0.65 s; a
// popcorn geyser throws a kernel at most once in 4 s in every mode and lifts
// all but Creative.
TEST(ThemedPlaces, SewerFloorPushesBitesAndPopsByMode)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Mode {
        GameMode mode;
        bool rides;  // belts push and compactors bite
        bool lifted; // a geyser throws the player up
    };
    const Mode modes[] = {{GameMode::Survival, true, true},   {GameMode::Creative, false, false},
                          {GameMode::Adventure, true, true},  {GameMode::Spectator, false, true},
                          {GameMode::Scare, true, true}};
    const glm::vec2 belt[8] = {{0.9f, 0}, {0, 0.9f}, {-0.9f, 0}, {0, -0.9f},
                               {0.9f, 0}, {0, 0.9f}, {-0.9f, 0}, {0, -0.9f}};
    // 0.65 s and 4 s after the first are not yet "more than" the gap.
    const double times[] = {0.0, 0.65, 0.7, 1.3, 1.4, 3.0, 4.0, 4.1, 8.2};
    const std::vector<double> bites = {0.0, 0.7, 1.4, 3.0, 4.0, 8.2};
    const std::vector<double> kernels = {0.0, 4.1, 8.2};
    for (const Mode& m : modes) {
        for (uint8_t facing = 0; facing < 8; ++facing) {
            SCOPED_TRACE("mode " + std::to_string(int(m.mode)) + " belt state " + std::to_string(facing));
            SewerFloor f(m.mode, BlockId::Conveyor, facing, 63);
            f.stepAt(5.0, 0.1f);
            const glm::vec2 want = m.rides ? belt[facing] : glm::vec2(0.0f);
            EXPECT_NEAR(f.player.vel.x, want.x, 1e-5f);
            EXPECT_NEAR(f.player.vel.z, want.y, 1e-5f);
            EXPECT_EQ(f.player.vel.y, 0.0f);
        }
        for (const int y : {63, 64}) {
            SCOPED_TRACE("mode " + std::to_string(int(m.mode)) + " compactor at " + std::to_string(y));
            SewerFloor f(m.mode, BlockId::GarbageCompactor, 0, y);
            std::vector<double> bitten;
            double now = 0.0;
            f.sea.hurtHook = [&](float damage, const glm::vec3& at) {
                bitten.push_back(now);
                EXPECT_EQ(damage, 5.0f);
                EXPECT_EQ(at, glm::vec3(4.5f, 64.5f, 4.5f));
            };
            for (const double t : times) {
                now = t;
                f.stepAt(t, 0.05f);
            }
            EXPECT_EQ(bitten, m.rides ? bites : std::vector<double>{});
        }
        SCOPED_TRACE("mode " + std::to_string(int(m.mode)) + " popcorn geyser");
        SewerFloor f(m.mode, BlockId::PopcornGeyser, 0, 63);
        std::vector<double> thrown;
        for (const double t : times) {
            const size_t before = f.entities.pending().size();
            f.stepAt(t, 0.05f);
            EXPECT_EQ(f.player.vel.y, m.lifted ? 54.0f : 0.0f) << t;
            EXPECT_EQ(f.player.onGround, !m.lifted) << t;
            if (f.entities.pending().size() == before)
                continue;
            thrown.push_back(t);
            const Entity& kernel = f.entities.pending().back();
            EXPECT_EQ(kernel.itemId, items::Popcorn);
            EXPECT_EQ(kernel.itemCount, 1);
            EXPECT_EQ(kernel.pos, glm::vec3(4.5f, 65.2f, 4.5f));
            // Thrown up at 8, plus the lift and sideways scatter every drop gets.
            EXPECT_NEAR(kernel.vel.y, 10.0f, 1e-4f);
            EXPECT_LE(std::abs(kernel.vel.x), 0.75f);
            EXPECT_LE(std::abs(kernel.vel.z), 0.75f);
        }
        EXPECT_EQ(thrown, kernels);
    }
}

// Which dimension each id reads as current, with and without a held pocket and
// a running dungeon: a held pocket stands for 13 and a run for 10; an id with
// no dimension yet, or past the table, reads as the overworld. Get-or-create
// makes and wires a slot once; instance numbers are a run's group and a
// pocket's seed.
TEST(DimensionTableViews, CurrentDimensionAndInstanceForEveryId)
{
    BlockRegistry::init();
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    const SuperflatConfig flat;
    const std::filesystem::path folder = testsupport::freshTempDir("tevak2_dimtable");
    DimensionTable t{slots, runs, level, 7u, folder.string(), GenMode::Overworld, flat, DimId::Overworld, false, {}, {}};
    std::vector<int> wired;
    t.wire = [&](DimId d) { wired.push_back(static_cast<int>(d)); };
    for (const DimId d : {DimId::Overworld, DimId::Inferno, DimId::Dungeon, DimId::JorvPocket, DimId::Overworld})
        getOrCreateDimension(t, d, false);
    EXPECT_EQ(wired, (std::vector<int>{0, 1, 10, 13}));
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i] != nullptr, i == 0 || i == 1 || i == 10 || i == 13) << "slot " << i;
    Dimension pocket(DimId::JorvPocket, 99u, "", false, GenMode::Overworld, flat);
    const auto dungeon = std::make_shared<Dimension>(DimId::Dungeon, 5u, "", false, GenMode::Overworld, flat);
    const Dimension* run = dungeon.get();
    struct Current {
        int id;
        const Dimension* alone; // nothing held
        const Dimension* held;  // a pocket held and a dungeon running
    };
    const Current rows[] = {
        {0, slots[0].get(), slots[0].get()},    {1, slots[1].get(), slots[1].get()},
        {2, slots[0].get(), slots[0].get()},    {3, slots[0].get(), slots[0].get()},
        {4, slots[0].get(), slots[0].get()},    {5, slots[0].get(), slots[0].get()},
        {6, slots[0].get(), slots[0].get()},    {7, slots[0].get(), slots[0].get()},
        {8, slots[0].get(), slots[0].get()},    {9, slots[0].get(), slots[0].get()},
        {10, slots[10].get(), run},             {11, slots[0].get(), slots[0].get()},
        {12, slots[0].get(), slots[0].get()},   {13, slots[13].get(), &pocket},
        {14, slots[0].get(), slots[0].get()},   {15, slots[0].get(), slots[0].get()},
        {16, slots[0].get(), slots[0].get()},   {40, slots[0].get(), slots[0].get()},
    };
    for (const bool held : {false, true}) {
        runs.pocket = held ? &pocket : nullptr;
        runs.dungeonRun = held ? dungeon : nullptr;
        runs.dungeonGroup = held ? 42 : 0;
        for (const Current& r : rows) {
            t.activeDim = static_cast<DimId>(r.id);
            EXPECT_EQ(currentDimension(t), held ? r.held : r.alone) << "id " << r.id << (held ? " held" : " alone");
        }
    }
    struct Made {
        DimId active;
        int id;
        const Dimension* got;
    };
    const Made made[] = {
        {DimId::Overworld, 0, slots[0].get()},  {DimId::Overworld, 10, slots[10].get()},
        {DimId::Overworld, 13, &pocket},        {DimId::Overworld, 15, slots[0].get()},
        {DimId::Overworld, 40, slots[0].get()}, {DimId::Dungeon, 0, slots[0].get()},
        {DimId::Dungeon, 10, run},              {DimId::Dungeon, 13, &pocket},
    };
    for (const Made& m : made) {
        t.activeDim = m.active;
        EXPECT_EQ(getOrCreateDimension(t, static_cast<DimId>(m.id), false), m.got)
            << "active " << static_cast<int>(m.active) << " id " << m.id;
    }
    EXPECT_EQ(wired.size(), size_t{4});
    EXPECT_EQ(dimensionInstanceId(runs, *dungeon), 42u);
    EXPECT_EQ(dimensionInstanceId(runs, *slots[10]), 0u) << "a dungeon no run owns";
    EXPECT_EQ(dimensionInstanceId(runs, pocket), 99u);
    EXPECT_EQ(dimensionInstanceId(runs, *slots[13]), slots[13]->seed);
    EXPECT_EQ(dimensionInstanceId(runs, *slots[0]), 0u);
    EXPECT_EQ(dimensionInstanceId(runs, *slots[1]), 0u);
    runs.dungeonGroup = 0;
    EXPECT_EQ(dimensionInstanceId(runs, *dungeon), 0u);

    // The pocket address: counter 0 becomes 1, the first address is kept for good.
    LevelData fresh;
    const uint32_t first = levelPocketAddress(fresh, 7u);
    EXPECT_EQ(fresh.jorvPocketSerial, 1u);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(levelPocketAddress(fresh, 8u), first);
    LevelData kept;
    kept.jorvPocketSerial = 3;
    kept.jorvPocketSeed = 1234;
    EXPECT_EQ(levelPocketAddress(kept, 7u), 1234u);
    EXPECT_EQ(kept.jorvPocketSerial, 3u);
    EXPECT_NE(level.jorvPocketSeed, 0u);
    EXPECT_EQ(slots[13]->seed, level.jorvPocketSeed);
    EXPECT_TRUE(slots[13]->statePath.empty()) << "a table that keeps no files";
    // Only a table that keeps files gives its dimensions region files, and never the dungeon.
    for (const size_t i : {size_t{0}, size_t{1}, size_t{10}})
        EXPECT_EQ(slots[i]->cm->regions, nullptr) << "slot " << i;
    std::array<std::unique_ptr<Dimension>, kDimCount> saving;
    DimensionTable files{saving, runs, level, 7u, folder.string(), GenMode::Overworld, flat, DimId::Overworld, true,
                         {}, {}};
    EXPECT_NE(getOrCreateDimension(files, DimId::Overworld, false)->cm->regions, nullptr);
    EXPECT_NE(getOrCreateDimension(files, DimId::Inferno, false)->cm->regions, nullptr);
    EXPECT_EQ(getOrCreateDimension(files, DimId::Dungeon, false)->cm->regions, nullptr);
    runs.pocket = nullptr;
    runs.dungeonRun.reset();
    for (auto& d : saving)
        d.reset();
    for (auto& d : slots)
        d.reset();
    std::filesystem::remove_all(folder);
}

// A level left inside a dungeon run reopens it on load, with the run's chests
// back in it; any other level, or a run that cannot reopen, changes nothing.
TEST(DimensionTableViews, ASavedDungeonRunReopensOnlyWhenLeftInIt)
{
    BlockRegistry::init();
    const SuperflatConfig flat;
    struct Case {
        const char* name;
        DimId savedIn;
        bool resumeValid;
        const char* instance;
        bool reopens;
    };
    const Case cases[] = {
        {"left in the overworld", DimId::Overworld, true, "ABCDEFGHJKLMNPQRSTUV", false},
        {"no run kept", DimId::Dungeon, false, "ABCDEFGHJKLMNPQRSTUV", false},
        {"a run id too short to reopen", DimId::Dungeon, true, "short", false},
        {"left inside a run", DimId::Dungeon, true, "ABCDEFGHJKLMNPQRSTUV", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::unique_ptr<Dimension>, kDimCount> slots;
        DimensionRuns runs;
        LevelData level;
        level.activeDim = static_cast<int32_t>(c.savedIn);
        level.dungeonResumeValid = c.resumeValid;
        level.dungeonElement = 3;
        level.dungeonSeed = 77u;
        level.dungeonInstanceId = c.instance;
        level.dungeonSourceX = 12;
        level.dungeonSourceY = 61;
        level.dungeonSourceZ = -4;
        LevelData::Chest inRun{static_cast<int32_t>(DimId::Dungeon), 3, 61, 5, {}};
        inRun.slots[2] = ItemStack(items::Coal, 9);
        LevelData::Chest outside{0, 3, 61, 6, {}};
        outside.slots[0] = ItemStack(items::Coal, 1);
        level.chests = {inRun, outside};
        DimensionTable t{slots, runs, level, 7u, "", GenMode::Overworld, flat, DimId::Overworld, false, {}, {}};
        VoroRadeveve dungeons;
        int wiredDim = -1;
        uint32_t wiredGroup = 0;
        int wiredCalls = 0;
        const bool reopened = restoreDungeonRun(t, dungeons, [&](const std::shared_ptr<Dimension>& d, uint32_t id) {
            ++wiredCalls;
            wiredDim = static_cast<int>(d->id);
            wiredGroup = id;
        });
        EXPECT_EQ(reopened, c.reopens);
        EXPECT_EQ(t.activeDim, c.reopens ? DimId::Dungeon : DimId::Overworld);
        EXPECT_EQ(dungeons.openRunIds().size(), c.reopens ? size_t{1} : size_t{0});
        EXPECT_EQ(wiredCalls, c.reopens ? 1 : 0);
        ASSERT_EQ(runs.dungeonRun != nullptr, c.reopens);
        if (!c.reopens) {
            EXPECT_EQ(runs.dungeonGroup, 0u);
            continue;
        }
        EXPECT_NE(runs.dungeonGroup, 0u);
        EXPECT_EQ(wiredDim, static_cast<int>(DimId::Dungeon));
        EXPECT_EQ(wiredGroup, runs.dungeonGroup);
        EXPECT_EQ(runs.dungeonRun->seed, 77u);
        // The run's own chest comes back into it, the overworld's does not.
        const ContainerStore::Slots* a = runs.dungeonRun->containers.get({3, 61, 5});
        ASSERT_NE(a, nullptr);
        EXPECT_EQ((*a)[2].id, items::Coal);
        EXPECT_EQ((*a)[2].count, 9);
        EXPECT_EQ(runs.dungeonRun->containers.get({3, 61, 6}), nullptr);
    }
}

// Every event the sea reports, with its announce flag and place. Ticks every
// 0.5 s over one 120 s tide: the tide is high while sin(2π·t/120) > 0.45 (8.9 s
// to 51.1 s) and low below -0.45 (68.9 s to 111.1 s), and the first tick reports
// it; the vent window is open while (seed mod 31 + t) mod 96 < 12, here 25 + t,
// so 71 s to 83 s. A ridden dredging raft hauls at most once in 14 s.
TEST(ThemedPlaces, SeaEventsWithTheirAnnounceFlagsAndPlaces)
{
    BlockRegistry::init();
    ItemRegistry::init();
    World world;
    WorldGen gen{77u, GenMode::Poop};
    EntityManager entities{world, 77u, DimId::Poop};
    ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
    ASSERT_EQ(0x5CA771E5u % 31u, 25u);
    Player player;
    Inventory inventory;
    player.mode = GameMode::Survival;
    player.pos = glm::vec3(-300.5f, 90.0f, -300.5f);
    struct Heard {
        double at;
        int event;
        bool announce;
        glm::vec3 where;
    };
    std::vector<Heard> heard;
    double now = 0.0;
    sea.eventHook = [&](ScatlingSystem::Event ev, bool announce, const glm::vec3& at) {
        heard.push_back({now, static_cast<int>(ev), announce, at});
    };
    for (int i = 0; i <= 240; ++i) {
        now = 0.5 * i;
        sea.tick(now, 0.05f, player, inventory);
    }
    Entity& raft = entities.spawn(EntityType::ScatlingRaft, {40.5f, 62.5f, 40.5f});
    raft.variant = 32;
    raft.vel = glm::vec3(0.0f);
    raft.ridden = true;
    // Aground, and then afloat but not ridden, the rig brings nothing up.
    now = 180.0;
    sea.applyMotion(now, 0.05f, player, inventory);
    for (int z = 38; z <= 42; ++z)
        for (int x = 38; x <= 42; ++x)
            world.setBlock(x, 62, z, BlockId::WateryStool);
    raft.ridden = false;
    now = 190.0;
    sea.applyMotion(now, 0.05f, player, inventory);
    raft.ridden = true;
    for (const double t : {200.0, 200.1, 213.9, 214.1, 228.0, 228.2}) {
        now = t;
        sea.applyMotion(t, 0.05f, player, inventory);
    }
    const glm::vec3 p = player.pos, r{40.5f, 62.5f, 40.5f};
    const Heard want[] = {
        {0.0, 1, true, p},     // the first tick reports the neutral tide
        {9.0, 0, true, p},     // high
        {51.5, 1, true, p},    // back to neutral
        {69.0, 1, true, p},    // low
        {71.0, 2, true, p},    // the vents open
        {83.0, 2, false, p},   // and close
        {111.5, 1, true, p},   // neutral again
        {200.0, 4, true, r},   // the first haul is not delayed
        {214.1, 4, true, r},   // 14.1 s later; 213.9 was too soon
        {228.2, 4, true, r},
    };
    ASSERT_EQ(heard.size(), std::size(want));
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_DOUBLE_EQ(heard[i].at, want[i].at);
        EXPECT_EQ(heard[i].event, want[i].event);
        EXPECT_EQ(heard[i].announce, want[i].announce);
        EXPECT_EQ(heard[i].where, want[i].where);
    }
    EXPECT_EQ(sea.dredgeCount(), 3);
}

// A gateway frame needs every cell of its ring, the four corners too, in
// either plane and for both kinds; one cell missing anywhere finds nothing.
TEST(ThemedPlaces, GatewayFramesNeedEveryRingCellCornersIncluded)
{
    BlockRegistry::init();
    struct Kind {
        BlockId frame;
        std::vector<glm::ivec3> (*find)(const World&, const glm::ivec3&);
    };
    const Kind kinds[] = {{BlockId::BlockOfLapisLazuli, zodazedPortalInterior},
                          {BlockId::Lumenite, cirrusPortalInterior}};
    constexpr int w = 2, h = 3;
    const glm::ivec3 origin{4, 65, -6};
    for (const Kind& k : kinds)
        for (const glm::ivec3 across : {glm::ivec3(1, 0, 0), glm::ivec3(0, 0, 1)}) {
            std::vector<glm::ivec3> ring;
            for (int col = -1; col <= w; ++col)
                for (int row = -1; row <= h; ++row)
                    if (col == -1 || col == w || row == -1 || row == h)
                        ring.push_back(origin + across * col + glm::ivec3(0, row, 0));
            for (int gone = -1; gone < static_cast<int>(ring.size()); ++gone) {
                World world;
                for (int i = 0; i < static_cast<int>(ring.size()); ++i)
                    if (i != gone)
                        world.setBlock(ring[static_cast<size_t>(i)].x, ring[static_cast<size_t>(i)].y,
                                       ring[static_cast<size_t>(i)].z, k.frame);
                const std::vector<glm::ivec3> cells = k.find(world, origin + glm::ivec3(0, 1, 0));
                EXPECT_EQ(cells.size(), gone < 0 ? size_t{w * h} : size_t{0})
                    << static_cast<int>(k.frame) << " across " << across.x << " without ring cell " << gone;
            }
            // The opening may hold air, water or its own portal, nothing else.
            for (const BlockId fill : {BlockId::Water, BlockId::Stone}) {
                World world;
                for (const glm::ivec3& c : ring)
                    world.setBlock(c.x, c.y, c.z, k.frame);
                const glm::ivec3 top = origin + across * (w - 1) + glm::ivec3(0, h - 1, 0);
                world.setBlock(top.x, top.y, top.z, fill);
                EXPECT_EQ(k.find(world, origin).size(), fill == BlockId::Water ? size_t{w * h} : size_t{0})
                    << static_cast<int>(k.frame) << " across " << across.x << " filled " << static_cast<int>(fill);
            }
        }
}

} // namespace
} // namespace tevak2
