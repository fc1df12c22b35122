// Whole worlds through the save and load steps: a world saved by one process
// opens equal in another, a save killed at any moment leaves the last or the
// next save, and a level file that cannot be read is refused and kept.

#include "game/progression/ArkProgression.h"
#include "support/ChildProcess.h"
#include "support/RecordingDevice.h"
#include "support/TempDir.h"
#include "support/WorldBundle.h"

#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/BulletHoles.h"
#include "game/sidemodes/FractalJourney.h"
#include "game/sidemodes/MushroomTrip.h"
#include "game/portalguns/PortalGun.h"
#include "render/Screenshots.h"
#include "server/Args.h"
#include "server/BlockDrops.h"
#include "server/DimensionTable.h"
#include "server/Superflat.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "session/screens/WorldList.h"
#include "server/TravelStatus.h"
#include "server/WorldFiles.h"
#include "entity/Player.h"
#include "ui/Chat.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "world/machines/VoroRadeveve.h"
#include "world/dynamics/Weather.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/ChunkRecord.h"
#include "world/RegionManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

struct Game : testsupport::WorldBundle {
    Game() : WorldBundle(777u, true) {}
};

ItemStack stackOf(ItemId id, int count)
{
    ItemStack s;
    s.id = id;
    s.count = count;
    return s;
}

// Two regions' worth of chunks, one far out.
const ChunkPos kChunks[] = {{0, 0}, {1, 0}, {-3, 2}, {40, -7}};

// A plain stone floor the save sees as generated terrain.
std::shared_ptr<Chunk> floorChunk(ChunkPos pos)
{
    auto c = std::make_shared<Chunk>(pos);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 4; ++y)
                c->setBlock(x, y, z, y == 0 ? BlockId::Bedrock : BlockId::Stone);
    c->setState(Chunk::State::Generated);
    return c;
}

// The chunk as the world's region files hold it, or a fresh floor.
std::shared_ptr<Chunk> loadOrFloor(Dimension& d, ChunkPos pos)
{
    auto c = std::make_shared<Chunk>(pos);
    if (d.regions && d.regions->loadChunk(pos, *c)) {
        c->setState(Chunk::State::Generated);
        return c;
    }
    return floorChunk(pos);
}

void putChunks(Dimension& d)
{
    for (const ChunkPos& p : kChunks)
        d.world.insertChunk(loadOrFloor(d, p));
}

void writeFile(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds, edits and saves a world, writes what it saved beside it and dies
// without any clean-up.
[[noreturn]] void saveWorldAndDie(const fs::path& dir)
{
    Game g;
    resetGameSession(g.refs, g.seed, dir.string());
    createNewWorld(g.refs);
    Dimension& d = g.overworld();
    putChunks(d);
    int n = 0;
    for (const ChunkPos& p : kChunks) {
        const int bx = p.x * 16, bz = p.z * 16;
        d.world.setBlock(bx + 3, 4, bz + 5, BlockId::Chest);
        d.world.setBlock(bx + 7, 9, bz + 1, BlockId::Planks);
        d.world.setBlock(bx + 8, 2, bz + 8, BlockId::Air);
        ContainerStore::Slots slots{};
        slots[0] = stackOf(items::Diamond, 5 + n);
        slots[26] = stackOf(items::Bread, 1);
        d.containers.set({bx + 3, 4, bz + 5}, slots);
        ++n;
    }
    d.graves.set({2, 5, 2}, {stackOf(items::IronIngot, 3), ItemStack{}, stackOf(items::Apple, 2)});
    d.graves.set({9, 5, 9}, {ItemStack{}}); // nothing in it: dropped
    d.pollution.setPoints({1, -2}, 120);
    d.automationVaults.setEntries({4, 8, 4}, {{items::Diamond, 1'000'000'000'000ull}});
    AutomationVaultStore::MachineControl order;
    order.machine = {6, 8, 4};
    order.recipe = 12;
    order.amount = 3;
    order.name = "smelter";
    order.active = true;
    d.automationVaults.setControls({4, 8, 4}, {order});
    Entity& cow = d.entities->spawn(EntityType::Cow, {5.5f, 4.0f, 6.5f});
    cow.tamed = true;
    cow.age = -30.0f;
    cow.familyId = 44;
    cow.inventory = {stackOf(items::Apple, 1), ItemStack{}};
    d.entities->spawnDrop({1.0f, 5.0f, 1.0f}, items::Apple, 1); // never saved
    d.entities->flushPending();

    g.inventory.slot(2) = stackOf(items::IronIngot, 40);
    g.inventory.slot(20) = stackOf(items::Bread, 7);
    g.inventory.slot(37) = stackOf(items::Diamond, 1);
    g.player.pos = {3.5f, 4.0f, 2.5f};
    g.weather.timeOfDay = 0.8f;
    g.weather.rainIntensity = 0.6f;
    g.bus.active = true;
    g.bus.driving = true;
    g.bus.pos = {30.0f, 5.0f, -2.0f};
    Car car;
    car.pos = {12.0f, 4.0f, 12.0f};
    car.model = 2;
    car.slot = 3;
    g.cars.push_back(car);

    if (!saveWorld(g.refs))
        ::_exit(3);
    if (!saveLevel((dir / "expected.dat").string(), g.level))
        ::_exit(4);
    for (const ChunkPos& p : kChunks)
        writeFile(dir / ("chunk." + std::to_string(p.x) + "." + std::to_string(p.z)),
                  RegionManager::serializeChunk(*d.world.getChunk(p)));
    ::kill(::getpid(), SIGKILL);
    ::_exit(5);
}

} // namespace

TEST(WorldSave, WorldOpensInAnotherProcessAsItWasSaved)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_world_roundtrip");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        saveWorldAndDie(dir);
    const std::optional<int> waited = testsupport::waitForChild(child, std::chrono::seconds(300));
    ASSERT_TRUE(waited.has_value()) << "the child was still running after 300 s";
    const int status = *waited;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exit " << WEXITSTATUS(status);

    LevelData expected;
    ASSERT_TRUE(loadLevel((dir / "expected.dat").string(), expected));
    Game g;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    // A world saved before it had a gate progression gets one when it opens.
    EXPECT_EQ(expected.progression.world, 0u);
    EXPECT_TRUE(ArkProgression::valid(g.level.progression));
    expected.progression = g.level.progression;
    EXPECT_TRUE(g.level == expected);
    EXPECT_EQ(g.level.chests.size(), std::size(kChunks));
    ASSERT_EQ(g.level.graves.size(), 1u);
    EXPECT_EQ(g.level.graves[0].slots.size(), 2u);
    ASSERT_EQ(g.level.mobs.size(), 2u); // the new world's walrus and the cow, not the dropped apple

    // Every edited chunk is the one that was saved.
    Dimension& d = g.overworld();
    for (const ChunkPos& p : kChunks) {
        Chunk c(p);
        ASSERT_TRUE(d.regions->loadChunk(p, c)) << p.x << "," << p.z;
        EXPECT_EQ(RegionManager::serializeChunk(c), readFile(dir / ("chunk." + std::to_string(p.x) + "." +
                                                                    std::to_string(p.z))))
            << p.x << "," << p.z;
    }
    // The live stores, the inventory and the side state are back.
    const ContainerStore::Slots* chest = d.containers.get({3, 4, 5});
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE((*chest)[0] == stackOf(items::Diamond, 5));
    EXPECT_EQ(d.pollution.points({1, -2}), 120);
    ASSERT_EQ(d.automationVaults.controls({4, 8, 4}).size(), 1u);
    EXPECT_EQ(d.automationVaults.controls({4, 8, 4})[0].name, "smelter");
    EXPECT_TRUE(d.automationVaults.controls({4, 8, 4})[0].active);
    ASSERT_EQ(d.entities->entities().size(), 2u);
    EXPECT_EQ(d.entities->entities()[0].type, EntityType::Walrus);
    EXPECT_TRUE(d.entities->entities()[0].tamed);
    const Entity& cow = d.entities->entities()[1];
    EXPECT_EQ(cow.type, EntityType::Cow);
    EXPECT_TRUE(cow.tamed);
    EXPECT_EQ(cow.familyId, 44u);
    EXPECT_EQ(cow.age, -30.0f);
    ASSERT_EQ(cow.inventory.size(), 1u);
    EXPECT_TRUE(g.inventory.slot(2) == stackOf(items::IronIngot, 40));
    EXPECT_TRUE(g.inventory.slot(9) == stackOf(items::Bread, 7)); // storage comes back packed to the front
    EXPECT_TRUE(g.inventory.slot(37) == stackOf(items::Diamond, 1));
    EXPECT_FLOAT_EQ(g.weather.timeOfDay, 0.8f);
    EXPECT_TRUE(g.weather.raining);
    EXPECT_TRUE(g.bus.active) << "the placed bus comes back";
    EXPECT_FALSE(g.bus.driving) << "nobody sits in it after a load";
    EXPECT_EQ(g.bus.pos.x, 30.0f);
    ASSERT_EQ(g.cars.size(), 1u);
    EXPECT_EQ(g.cars[0].id, 259);
    EXPECT_EQ(g.cars[0].model, 2);
    EXPECT_EQ(g.cars[0].pos.z, 12.0f);

    // Saving the opened world again changes nothing.
    ASSERT_TRUE(saveWorld(g.refs));
    LevelData again;
    ASSERT_TRUE(loadLevel((dir / "level.dat").string(), again));
    again.worldGenVersion = expected.worldGenVersion;
    EXPECT_TRUE(again.chests == expected.chests);
    EXPECT_TRUE(again.mobs == expected.mobs);
    EXPECT_TRUE(again.machineControls == expected.machineControls);
    EXPECT_TRUE(again.automationVaults == expected.automationVaults);
    fs::remove_all(dir);
}

namespace {

// Each save stamps its number into every chunk (16 cells of one row) and into
// the level record's world name.
constexpr int kStampY = 200;

void stampChunks(Dimension& d, uint32_t stamp)
{
    for (const ChunkPos& p : kChunks)
        for (int bit = 0; bit < 16; ++bit)
            d.world.setBlock(p.x * 16 + bit, kStampY, p.z * 16, (stamp >> bit) & 1 ? BlockId::Stone : BlockId::Air);
}

uint32_t chunkStamp(const Chunk& c)
{
    uint32_t stamp = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (c.getBlock(bit, kStampY, 0) == BlockId::Stone)
            stamp |= 1u << bit;
    return stamp;
}

uint32_t levelStamp(const LevelData& l)
{
    return l.worldName.rfind("save-", 0) == 0 ? static_cast<uint32_t>(std::stoul(l.worldName.substr(5))) : 0;
}

// Opens the world (or makes it) and saves it over and over, telling the parent
// each completed stamp; never returns.
[[noreturn]] void saveForever(const fs::path& dir, int out)
{
    Game g;
    uint32_t stamp = 0;
    if (fs::exists(dir / "level.dat")) {
        if (!loadWorld(g.refs, dir.string()))
            ::_exit(2);
        stamp = levelStamp(g.level);
    } else {
        resetGameSession(g.refs, g.seed, dir.string());
        createNewWorld(g.refs);
    }
    putChunks(g.overworld());
    for (;;) {
        ++stamp;
        stampChunks(g.overworld(), stamp);
        g.level.worldName = "save-" + std::to_string(stamp);
        const bool saved = saveWorld(g.refs);
        const uint32_t report = saved ? stamp : 0xFFFFFFFFu;
        if (::write(out, &report, sizeof report) != sizeof report)
            ::_exit(1);
    }
}

} // namespace

TEST(WorldSave, KilledSavesLeaveTheLastOrTheNextSave)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_world_kill");
    std::mt19937 rng(1234);
    uint32_t floorStamp = 0; // what the world held after the previous kill
    int landedInSave = 0;
    // A busy machine may start the saver slower than the kills come; each kill
    // that found no finished save waits a little longer before the next.
    int slowStarts = 0;
    for (int kill = 0; kill < 100; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(dir, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(3000 + rng() % 60000 + slowStarts * 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << WEXITSTATUS(status);
        uint32_t report = 0, lastDone = 0;
        while (::read(fds[0], &report, sizeof report) == sizeof report) {
            ASSERT_NE(report, 0xFFFFFFFFu) << "a save failed";
            lastDone = report;
        }
        ::close(fds[0]);
        slowStarts = lastDone > 0 ? 0 : slowStarts + 1;
        if (!fs::exists(dir / "level.dat")) {
            ASSERT_EQ(lastDone, 0u);
            continue; // killed before the first save completed
        }
        Game g;
        ASSERT_TRUE(loadWorld(g.refs, dir.string())) << "after kill " << kill;
        const uint32_t level = levelStamp(g.level);
        const uint32_t base = lastDone > 0 ? lastDone : floorStamp;
        EXPECT_TRUE(level == base || level == base + 1) << "level " << level << " after " << base;
        // The chunks are those of the level's save or of the one after it.
        for (const ChunkPos& p : kChunks) {
            Chunk c(p);
            ASSERT_TRUE(g.overworld().regions->loadChunk(p, c)) << "after kill " << kill;
            const uint32_t chunk = chunkStamp(c);
            EXPECT_TRUE(chunk == level || chunk == level + 1) << "chunk " << chunk << " with level " << level;
            if (chunk != level)
                ++landedInSave;
        }
        floorStamp = level;
    }
    EXPECT_GT(floorStamp, 20u); // the kills did not stop the saving
    std::printf("kills inside a save (chunks ahead of the level file): %d chunk reads\n", landedInSave);
    fs::remove_all(dir);
}

TEST(WorldSave, UnreadableLevelFileIsRefusedListedAroundAndKept)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_world_badlevel");
    const fs::path saves = dir / "saves";
    // A good world to take bytes from, and to stay listed.
    {
        Game g;
        resetGameSession(g.refs, g.seed, (saves / "good").string());
        createNewWorld(g.refs);
        g.level.worldName = "Good";
        ASSERT_TRUE(saveWorld(g.refs));
    }
    const std::vector<uint8_t> good = readFile(saves / "good" / "level.dat");
    ASSERT_GT(good.size(), 64u);
    std::vector<uint8_t> scrambled = good;
    scrambled[0] ^= 0x5A;
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));

    struct Case {
        const char* folder;
        std::vector<uint8_t> bytes;
        uint64_t sparseSize; // over the limit, without writing it
        const char* why;
    };
    const Case cases[] = {
        {"cut", cut, 0, "cut short or damaged"},
        {"scrambled", scrambled, 0, "no level file header"},
        {"huge", {}, levelfile::kMaxFileBytes + 1, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = saves / c.folder;
        fs::create_directories(folder);
        const fs::path file = folder / "level.dat";
        if (c.sparseSize > 0) {
            std::ofstream(file, std::ios::binary).put('T');
            fs::resize_file(file, c.sparseSize);
        } else {
            writeFile(file, c.bytes);
        }
        Game g;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadWorld(g.refs, folder.string()));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("level: " + file.string() + " refused: " + c.why), std::string::npos) << log;
        EXPECT_NE(log.find("[warn]  load failed: " + folder.string() + "\n[warn]    reason: " + c.why), std::string::npos)
            << log;
        EXPECT_FALSE(g.worldLoaded);
        if (c.sparseSize == 0) {
            EXPECT_EQ(readFile(file), c.bytes); // refusing it wrote nothing
        }
    }

    // The world list shows the readable world, and the others as damaged with
    // the reason and their folder.
    rendertest::RecordingDevice device;
    const std::vector<WorldEntry> list = scanWorldsIn(saves.string(), device);
    ASSERT_EQ(list.size(), 4u);
    int damaged = 0;
    for (const WorldEntry& e : list) {
        if (e.name == "Good") {
            EXPECT_TRUE(e.problem.empty()) << e.problem;
            continue;
        }
        ++damaged;
        EXPECT_EQ(e.path, (saves / e.name).string());
        EXPECT_FALSE(e.problem.empty()) << e.name;
    }
    EXPECT_EQ(damaged, 3);

    // A new world made in such a folder saves over nothing: the refused file
    // stays, untouched, as "level.dat.damaged".
    const fs::path folder = saves / "cut";
    Game g;
    resetGameSession(g.refs, 99, folder.string());
    createNewWorld(g.refs);
    ASSERT_TRUE(saveWorld(g.refs));
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("level.dat.", 0) != 0 || name == "level.dat.tmp")
            continue;
        ++aside;
        EXPECT_EQ(name, "level.dat.damaged");
        EXPECT_EQ(readFile(e.path()), cut);
    }
    EXPECT_EQ(aside, 1);
    LevelData fresh;
    ASSERT_TRUE(loadLevel((folder / "level.dat").string(), fresh));
    EXPECT_EQ(fresh.seed, 99u);
    fs::remove_all(dir);
}

TEST(WorldSave, UnreadableProgressionPausesTheGateAndIsKept)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_world_progression");
    {
        Game g;
        resetGameSession(g.refs, g.seed, dir.string());
        createNewWorld(g.refs);
        ASSERT_TRUE(saveWorld(g.refs));
    }
    std::ofstream(dir / "progression.dat") << "not a progression";
    const auto paused = [](const Game& g) {
        for (const std::string& line : g.said())
            if (line.find("[GATE] Could not read saved offerings.") != std::string::npos)
                return true;
        return false;
    };
    Game g;
    TravelState travel;
    g.refs.travel = &travel;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    EXPECT_TRUE(paused(g));
    EXPECT_TRUE(g.state.progressionLoadedFor.empty()); // nothing may be charged against it
    EXPECT_FALSE(travel.arkOfferingsReady) << "the gate to the ark stays shut";
    std::ifstream in(dir / "progression.dat");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a progression");

    // A joined game never reads the file.
    Game joined;
    joined.state.joined = true;
    ASSERT_TRUE(loadWorld(joined.refs, dir.string()));
    EXPECT_FALSE(paused(joined));

    // Readable offerings, and a fresh world with none, open the way.
    fs::remove(dir / "progression.dat");
    Game readable;
    readable.refs.travel = &travel;
    ASSERT_TRUE(loadWorld(readable.refs, dir.string()));
    EXPECT_TRUE(travel.arkOfferingsReady);
    travel.arkOfferingsReady = false;
    Game fresh;
    fresh.refs.travel = &travel;
    resetGameSession(fresh.refs, fresh.seed, (dir / "fresh").string());
    EXPECT_TRUE(travel.arkOfferingsReady);
    fs::remove_all(dir);
}

namespace {

FluidParcel parcelAt(float x)
{
    FluidParcel p;
    p.pos = {x, 80.0f, 0.5f};
    p.vel = {0.0f, 2.0f, 0.0f};
    return p;
}

} // namespace

// The running dungeon's airborne fluids are kept under its run, beside those of
// other runs; pocket worlds keep theirs in their own state.
TEST(WorldSave, DungeonRunFluidsKeepTheirRun)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_dungeon_fluids");
    Game g;
    g.worldFolder = dir.string();
    g.runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 91u, g.worldFolder, false, GenMode::Overworld,
                                                    g.superflat);
    g.runs.dungeonGroup = 77;
    ASSERT_NE(g.runs.dungeonRun->fluid, nullptr);
    g.runs.dungeonRun->fluid->launchAt(parcelAt(1.5f), 0.0);
    g.runs.dungeonRun->fluid->launchAt(parcelAt(2.5f), 0.0);
    const uint32_t dungeon = static_cast<uint32_t>(DimId::Dungeon);
    g.level.flyingFluids = {{dungeon, 77, parcelAt(9.5f)}, {dungeon, 5, parcelAt(8.5f)}, {0, 0, parcelAt(7.5f)}};

    storeDimensionContents(g.refs);

    const std::vector<LevelData::FlyingFluid> want = {
        {dungeon, 5, parcelAt(8.5f)}, {0, 0, parcelAt(7.5f)}, {dungeon, 77, parcelAt(1.5f)}, {dungeon, 77, parcelAt(2.5f)}};
    EXPECT_EQ(g.level.flyingFluids, want);
    fs::remove_all(dir);
}

// Fluid cells still waiting for their update are kept with the save, under
// their dimension and run, beside those of other runs, so the flow can resume.
TEST(WorldSave, WaitingFluidCellsAreKeptUnderTheirRun)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_dungeon_flow");
    Game g;
    g.worldFolder = dir.string();
    g.runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 91u, g.worldFolder, false, GenMode::Overworld,
                                                    g.superflat);
    g.runs.dungeonGroup = 77;
    Dimension& run = *g.runs.dungeonRun;
    // Fluid runs over land that is there, not over a stand-in for land not made yet.
    run.world.insertChunk(std::make_shared<Chunk>(ChunkPos{0, 0}));
    run.world.getChunk({0, 0})->setState(Chunk::State::Stitched);
    run.world.setBlockWithState(3, 70, 4, BlockId::Water, 0);
    run.fluid->scheduleAroundAt({3, 70, 4}, 0.0);
    run.resumeFlow = {{40, 12, 40}}; // saved earlier, its chunk not back yet
    const uint32_t dungeon = static_cast<uint32_t>(DimId::Dungeon);
    g.level.flowingCells = {{dungeon, 77, {9, 9, 9}}, {dungeon, 5, {1, 2, 3}}};

    storeDimensionContents(g.refs);

    const std::vector<LevelData::FlowingCell> want = {
        {dungeon, 5, {1, 2, 3}}, {dungeon, 77, {3, 70, 4}}, {dungeon, 77, {40, 12, 40}}};
    EXPECT_EQ(g.level.flowingCells, want);
    fs::remove_all(dir);
}

// A save made inside a running dungeon keeps the run's chests (they come back
// when the run resumes); chests of the overworld stay beside them.
TEST(WorldSave, SaveInsideADungeonRunKeepsItsChests)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_dungeon_chests");
    Game g;
    g.worldFolder = dir.string();
    g.runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 91u, g.worldFolder, false, GenMode::Overworld,
                                                    g.superflat);
    g.runs.dungeonGroup = 77;
    g.currentDim = DimId::Dungeon;
    ContainerStore::Slots loot{};
    loot[4] = stackOf(items::PhysicsBall, 3);
    g.runs.dungeonRun->containers.set({5, 40, -2}, loot);
    g.level.chests = {{0, 1, 2, 3, {}}};

    storeDimensionContents(g.refs);

    ASSERT_EQ(g.level.chests.size(), 2u);
    EXPECT_EQ(g.level.chests[0].dim, 0);
    const LevelData::Chest& kept = g.level.chests[1];
    EXPECT_EQ(kept.dim, static_cast<int32_t>(DimId::Dungeon));
    EXPECT_EQ(glm::ivec3(kept.x, kept.y, kept.z), glm::ivec3(5, 40, -2));
    EXPECT_EQ(kept.slots[4], loot[4]);
    fs::remove_all(dir);
}

// A generated locker's loot is rolled once, from its position and the
// dimension's seed; what the player left in it is what a reopened world holds,
// and materialising it again rolls nothing new.
TEST(WorldSave, RolledChestLootSurvivesSaveAndReload)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_rolled_loot");
    const glm::ivec3 locker{3, 6, 7};
    ContainerStore::Slots left{};
    {
        Game g;
        resetGameSession(g.refs, g.seed, dir.string());
        createNewWorld(g.refs);
        Dimension& d = g.overworld();
        putChunks(d);
        d.world.setBlockWithState(locker.x, locker.y, locker.z, BlockId::ZodazedSchoolLocker, 0x80);
        fillZodazedLocker(d, locker, std::nullopt);
        const ContainerStore::Slots* rolled = d.containers.get(locker);
        ASSERT_NE(rolled, nullptr);
        const LootTable::Chest expected = LootTable::roll(LootKind::ZodazedLocker, containerLootHash(locker, d.seed));
        EXPECT_EQ(*rolled, expected);
        EXPECT_NE(expected, LootTable::roll(LootKind::ZodazedLocker, containerLootHash(locker + glm::ivec3(1, 0, 0), d.seed)))
            << "the next locker along rolls its own";
        left = *rolled;
        left[4] = ItemStack{}; // the player took the iron
        d.containers.set(locker, left);
        ASSERT_TRUE(saveWorld(g.refs));
    }
    Game h;
    ASSERT_TRUE(loadWorld(h.refs, dir.string()));
    Dimension& d = h.overworld();
    const ContainerStore::Slots* back = d.containers.get(locker);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, left);
    fillZodazedLocker(d, locker, uint8_t{0x80});
    EXPECT_EQ(*d.containers.get(locker), left) << "a chest with contents is never rolled again";
    fs::remove_all(dir);
}

// A world left inside its Jorv pocket opens there, at the pocket's own address.
TEST(WorldSave, WorldSavedInItsPocketReopensThere)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_pocket_reopen");
    LevelData saved;
    saved.seed = 4321;
    saved.activeDim = static_cast<int32_t>(DimId::JorvPocket);
    saved.jorvPocketSeed = 0x5150u;
    saved.worldGenMode = static_cast<uint32_t>(GenMode::Superflat);
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), saved));

    Game g;
    g.state.savingEnabled = false;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    EXPECT_EQ(g.currentDim, DimId::JorvPocket);
    const Dimension* pocket = g.dimensions[static_cast<size_t>(DimId::JorvPocket)].get();
    ASSERT_NE(pocket, nullptr);
    EXPECT_EQ(pocket->seed, 0x5150u);
    fs::remove_all(dir);
}

// A joined game's overworld streams as a client world; opening a world ends a
// ride and a boss's grip of the world before.
TEST(WorldSave, JoinedResetMarksTheOverworldAndOpeningEndsARide)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_joined_reset");
    LevelData saved;
    saved.seed = 4321;
    saved.worldGenMode = static_cast<uint32_t>(GenMode::Superflat);
    ASSERT_TRUE(saveLevel((dir / "level.dat").string(), saved));

    Game g;
    g.state.savingEnabled = false;
    g.state.joined = true;
    g.player.riding = true;
    g.player.rideJump = true;
    g.player.rideUp = glm::vec3(1.0f, 0.0f, 0.0f);
    g.player.zorvekGrabTime = 3.0f;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    EXPECT_TRUE(g.overworld().cm->clientWorld);
    EXPECT_FALSE(g.player.riding);
    EXPECT_FALSE(g.player.rideJump);
    EXPECT_EQ(g.player.rideUp, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(g.player.zorvekGrabTime, 0.0f);
    fs::remove_all(dir);
}

// A reset and a new world leave no pocket world, dungeon run or trip of the old world behind.
TEST(WorldSave, ResetAndNewWorldDropTheOldWorldsPocketsAndRun)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_reset_pockets");
    Game g;
    g.state.savingEnabled = false;
    MushroomTrip trip;
    TripVisuals staged;
    staged.intensity = 0.7f;
    FractalJourney journey;
    journey.update(12.0f, FractalJourney::Input{});
    g.refs.trip = &trip;
    g.refs.tripVisuals = &staged;
    int tripsEnded = 0;
    g.refs.resetTripState = [&] { // the session's own, over its trip and look
        ++tripsEnded;
        trip.reset();
        staged = TripVisuals{};
    };
    g.refs.journey = &journey;
    int track = 1;
    g.refs.forgetViews = [&] { track = -1; };
    const auto fill = [&] {
        g.runs.pockets[7] = std::make_unique<Dimension>(DimId::JorvPocket, 7u, dir.string(), false,
                                                        GenMode::Overworld, g.superflat);
        g.runs.pocket = g.runs.pockets[7].get();
        g.runs.dungeonRun = std::make_shared<Dimension>(DimId::Dungeon, 9u, dir.string(), false, GenMode::Overworld,
                                                        g.superflat);
        g.runs.dungeonGroup = 3;
    };
    fill();
    resetGameSession(g.refs, 99u, dir.string());
    EXPECT_TRUE(g.runs.pockets.empty());
    EXPECT_EQ(g.runs.pocket, nullptr);
    EXPECT_EQ(g.runs.dungeonRun, nullptr);
    EXPECT_EQ(g.runs.dungeonGroup, 0u);
    EXPECT_EQ(tripsEnded, 1);
    EXPECT_EQ(staged.intensity, 0.0f);
    EXPECT_EQ(journey.secondsInside(), 0.0f);
    EXPECT_EQ(track, -1);
    EXPECT_FALSE(g.overworld().cm->clientWorld); // not joined

    g.runs.pockets[7] = std::make_unique<Dimension>(DimId::JorvPocket, 7u, dir.string(), false, GenMode::Overworld,
                                                    g.superflat);
    g.runs.pocket = g.runs.pockets[7].get();
    createNewWorld(g.refs, glm::vec3(0.5f, 70.0f, 0.5f));
    EXPECT_TRUE(g.runs.pockets.empty());
    EXPECT_EQ(g.runs.pocket, nullptr);

    // A trip the command line asked for starts again once the old one is over.
    Args args;
    args.mushroom = 1.5f;
    g.refs.args = &args;
    resetGameSession(g.refs, 99u, dir.string());
    EXPECT_EQ(tripsEnded, 2);
    EXPECT_TRUE(trip.active());
    EXPECT_FALSE(staged.neutral()) << "the new trip's look is the session's";
    fs::remove_all(dir);
}

// A save keeps the superflat layers the game runs with, not those it loaded.
TEST(WorldSave, SuperflatLayersFollowTheGamesCurrentLayers)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const fs::path dir = testsupport::freshTempDir("tevak2_superflat_layers");
    const std::string layers = serializeSuperflatLayers(parseSuperflatConfig("bedrock:1,stone:5", 2).layers);
    {
        Game g;
        resetGameSession(g.refs, 41u, dir.string());
        createNewWorld(g.refs, glm::vec3(0.5f, 70.0f, 0.5f));
        g.superflat = parseSuperflatConfig("bedrock:1,stone:5", 2);
        ASSERT_TRUE(saveWorld(g.refs));
        EXPECT_EQ(g.level.superflatLayers, layers);
    }
    Game g;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    EXPECT_EQ(serializeSuperflatLayers(g.superflat.layers), layers);
}

// The journal and compass pins go into the level file and come back; a new world
// starts with none, and the world's side modes start afresh.
TEST(WorldSave, JournalAndPinsRoundTripAndNewWorldsStartClean)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_journal_round_trip");
    BulletHoles holes;
    {
        Game g;
        g.refs.bulletHoles = &holes;
        resetGameSession(g.refs, 31u, dir.string());
        createNewWorld(g.refs, glm::vec3(0.5f, 70.0f, 0.5f));
        g.state.journal.completed = 0x8000000000000005ull;
        g.state.journal.signals = 77;
        g.state.journal.observed[3] = 5; // quest states are 0..7
        g.state.journal.completedHi = 2;
        g.state.journal.observedHi[63] = 1;
        g.state.compassPins = {1, 2, 3};
        g.state.radioStation = 4;
        holes.add(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 0.1f);
        g.runs.playerJorv[2] = std::make_unique<Dimension>(DimId::JorvPocket, 11u, dir.string(), false,
                                                           GenMode::Overworld, g.superflat);
        ASSERT_TRUE(saveWorld(g.refs));
        for (const std::string& line : g.said())
            EXPECT_EQ(line.find("[SAVE]"), std::string::npos) << line;
    }
    Game g;
    g.refs.bulletHoles = &holes;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    EXPECT_EQ(g.state.journal.completed, 0x8000000000000005ull);
    EXPECT_EQ(g.state.journal.signals, 77u);
    EXPECT_EQ(g.state.journal.observed[3], 5);
    EXPECT_EQ(g.state.journal.completedHi, 2u);
    EXPECT_EQ(g.state.journal.observedHi[63], 1);
    EXPECT_EQ(g.state.compassPins, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(g.state.radioStation, 0);
    EXPECT_TRUE(holes.holes().empty());
    EXPECT_EQ(g.state.journalPendingTimer, -1.0f);

    g.runs.playerJorv[5] = std::make_unique<Dimension>(DimId::JorvPocket, 12u, dir.string(), false,
                                                       GenMode::Overworld, g.superflat);
    resetGameSession(g.refs, 32u, dir.string());
    EXPECT_TRUE(g.runs.playerJorv.empty());
    createNewWorld(g.refs, glm::vec3(0.5f, 70.0f, 0.5f));
    EXPECT_EQ(g.state.journal, AdventureJournalState{});
    EXPECT_TRUE(g.state.noQuestCompletedYet);
    EXPECT_TRUE(g.state.compassPins.empty());
    fs::remove_all(dir);
}

namespace {

// Every file of a world folder with its bytes.
std::map<std::string, std::vector<uint8_t>> folderFiles(const fs::path& dir)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = readFile(e.path());
    return files;
}

// Files written from here on may hold at most `bytes` bytes: a full disk for every writer thread.
class WriteLimitForSaveTest {
public:
    explicit WriteLimitForSaveTest(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~WriteLimitForSaveTest()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

void waitForThumbnails()
{
    for (int i = 0; i < 500 && thumbnailWritesInFlight() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(thumbnailWritesInFlight(), 0);
}

} // namespace

TEST(WorldSave, AFailedSaveKeepsEveryFileAndSaysWhy)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_world_failed_save");
    Game g;
    resetGameSession(g.refs, g.seed, dir.string());
    createNewWorld(g.refs);
    Dimension& d = g.overworld();
    putChunks(d);
    const auto changeWorld = [&](BlockId block) {
        for (const ChunkPos& p : kChunks)
            d.world.setBlock(p.x * 16 + 2, 6, p.z * 16 + 2, block);
        g.player.pos.x += 1.0f;
    };
    changeWorld(BlockId::Stone);
    std::vector<uint8_t> picture(64 * 48 * 3, 90);
    writeThumbnailDetached(dir.string(), picture, 64, 48);
    waitForThumbnails();
    ASSERT_TRUE(saveWorld(g.refs));
    ASSERT_TRUE(fs::exists(dir / "snapshot.png"));
    const auto before = folderFiles(dir);
    ASSERT_TRUE(before.count("level.dat") && before.count("region/r.0.0.t2r"));

    struct Case {
        const char* what;
        std::function<void()> block; // makes the next save fail
        std::function<void()> unblock;
        const char* reason;
        std::vector<std::string> kept; // files that stay as they were; none named: all
    };
    std::unique_ptr<WriteLimitForSaveTest> limit;
    const Case cases[] = {
        {"a full disk", [&] { limit = std::make_unique<WriteLimitForSaveTest>(16); }, [&] { limit.reset(); },
         "region files: cannot write: File too large", {}},
        {"a region file replaced by a folder",
         [&] {
             fs::remove(dir / "region" / "r.0.0.t2r");
             fs::create_directories(dir / "region" / "r.0.0.t2r");
         },
         [&] {
             fs::remove_all(dir / "region" / "r.0.0.t2r");
             writeFile(dir / "region" / "r.0.0.t2r", before.at("region/r.0.0.t2r"));
         },
         "region files: cannot replace the file: Is a directory", {"level.dat"}},
        {"a level file that cannot be replaced", [&] { fs::create_directories(dir / "level.dat.tmp"); },
         [&] { fs::remove_all(dir / "level.dat.tmp"); }, "level.dat: cannot create the file: Is a directory",
         {"level.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changeWorld(BlockId::Planks);
        c.block();
        EXPECT_FALSE(saveWorld(g.refs));
        writeThumbnailDetached(dir.string(), std::vector<uint8_t>(64 * 48 * 3, 200), 64, 48);
        waitForThumbnails();
        const std::string problem = g.state.saveProblem;
        c.unblock();
        EXPECT_EQ(problem, c.reason);
        // The level file, the region files and the thumbnail are the previous
        // save's; region files the save could write may be newer.
        const auto after = folderFiles(dir);
        if (c.kept.empty()) {
            EXPECT_EQ(after, before);
        }
        for (const std::string& name : c.kept)
            EXPECT_TRUE(after.count(name) && after.at(name) == before.at(name)) << name;
        // The next save that can be made clears the problem.
        changeWorld(BlockId::Stone);
        EXPECT_TRUE(saveWorld(g.refs));
        EXPECT_EQ(g.state.saveProblem, "");
        // Back to the first save's world for the next case.
        for (const auto& [name, bytes] : before)
            writeFile(dir / name, bytes);
        for (const auto& [name, bytes] : folderFiles(dir))
            if (!before.count(name))
                fs::remove(dir / name);
    }
    fs::remove_all(dir);
}

TEST(WorldSave, OpeningRemovesTemporariesLeftByKilledWrites)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_world_leftovers");
    {
        Game g;
        resetGameSession(g.refs, g.seed, dir.string());
        createNewWorld(g.refs);
        putChunks(g.overworld());
        ASSERT_TRUE(saveWorld(g.refs));
    }
    const auto saved = folderFiles(dir);
    for (const char* name : {"level.dat.tmp", "region/r.0.0.t2r.tmp", "snapshot.png.tmp"})
        writeFile(dir / name, {1, 2, 3});
    Game g;
    ASSERT_TRUE(loadWorld(g.refs, dir.string()));
    // Opening gives the world its gate progression file, and nothing else.
    auto opened = folderFiles(dir);
    EXPECT_EQ(opened.erase("progression.dat"), 1u);
    EXPECT_EQ(opened, saved);
    fs::remove_all(dir);
}

TEST(WorldSave, DamagedLevelFilesAreListedWithTheReasonAndNotOpened)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_world_damaged_list");
    const fs::path saves = dir / "saves";
    {
        Game g;
        resetGameSession(g.refs, g.seed, (saves / "whole").string());
        createNewWorld(g.refs);
        ASSERT_TRUE(saveWorld(g.refs));
    }
    const std::vector<uint8_t> whole = readFile(saves / "whole" / "level.dat");
    // A sample of cuts and flipped bytes, each in a world folder of its own.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
    for (size_t len = 0; len < whole.size(); len += 211)
        damaged.push_back({"cut-" + std::to_string(len), {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(len)}});
    std::mt19937 rng(44);
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> bytes = whole;
        bytes[rng() % bytes.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        damaged.push_back({"flip-" + std::to_string(i), bytes});
    }
    for (const auto& [name, bytes] : damaged) {
        fs::create_directories(saves / name);
        writeFile(saves / name / "level.dat", bytes);
    }
    fs::create_directories(saves / "loop");
    fs::create_symlink("level.dat", saves / "loop" / "level.dat");

    rendertest::RecordingDevice device;
    testing::internal::CaptureStderr();
    const std::vector<WorldEntry> list = scanWorldsIn(saves.string(), device);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(list.size(), damaged.size() + 2);
    EXPECT_NE(log.find("level: " + (saves / "loop" / "level.dat").string() + " refused: cannot be reached"),
              std::string::npos)
        << log;
    for (const WorldEntry& e : list) {
        SCOPED_TRACE(e.path);
        if (e.path == (saves / "whole").string()) {
            EXPECT_TRUE(e.problem.empty()) << e.problem;
            continue;
        }
        EXPECT_FALSE(e.problem.empty());
        EXPECT_EQ(e.path, (saves / e.name).string());
        if (e.name != "loop") {
            EXPECT_TRUE(fs::exists(saves / e.name / "level.dat.damaged"));
        }
        // Opening it is refused and leaves its file as it was.
        const std::vector<uint8_t> held = readFile(saves / e.name / "level.dat");
        Game g;
        EXPECT_FALSE(loadWorld(g.refs, e.path));
        EXPECT_FALSE(g.worldLoaded);
        EXPECT_EQ(readFile(saves / e.name / "level.dat"), held);
    }
    fs::remove_all(dir);
}
