#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "util/Paths.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"
#include "world/ChunkSize.h"
#include "world/RegionManager.h"
#include "world/World.h"
#include "world/dynamics/Weather.h"
#include "world/machines/JadeMachines.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace tevak2 {

namespace {

namespace hardeningFs = std::filesystem;

void hardeningStoredIds()
{
    Chunk stored(ChunkPos{0, 0});
    stored.setBlock(1, 10, 1, static_cast<BlockId>(60000));
    stored.setBlock(2, 10, 2, static_cast<BlockId>(448));
    stored.setBlock(3, 10, 3, BlockId::Stone);
    Chunk loaded(ChunkPos{0, 0});
    RegionManager::deserializeChunk(loaded, RegionManager::serializeChunk(stored));
    CHECK(loaded.getBlock(1, 10, 1) == BlockId::Air);
    CHECK(loaded.getBlock(2, 10, 2) == BlockId::Air);
    CHECK(loaded.getBlock(3, 10, 3) == BlockId::Stone);

    World world;
    auto unknown = std::make_shared<Chunk>(ChunkPos{0, 0});
    unknown->setBlock(4, 10, 4, static_cast<BlockId>(60000));
    unknown->computeHeightmap();
    world.insertChunk(unknown);
    glm::ivec3 controller{0};
    CHECK(!JadeMachines::multiblockControllerAt(world, {4, 10, 4}, controller));
}

void hardeningStringsPastTheirEnd()
{
    const std::vector<uint8_t> justAbc = {3, 0, 'a', 'b', 'c'};
    ByteReader abc(justAbc);
    CHECK(abc.str() == "abc");
    CHECK(abc.remaining() < 1);
    const std::vector<uint8_t> hiThenNine = {2, 0, 'h', 'i', 9};
    ByteReader hi(hiThenNine);
    CHECK(hi.str() == "hi");
    CHECK(hi.u8() == 9);
}

void hardeningFillAndGuestLines()
{
    Player player;
    Inventory inventory;
    Weather weather;
    CommandCtx ctx;
    ctx.player = &player;
    ctx.inventory = &inventory;
    ctx.weather = &weather;
    uint64_t cells = 0;
    ctx.setBlock = [&cells](const glm::ivec3& cell, BlockId, uint8_t) {
        ++cells;
        CHECK(cell.y >= 0 && cell.y < CHUNK_H);
    };
    struct FillLine {
        const char* line;
        int32_t limit;
        uint64_t cells;
    };
    const FillLine lines[] = {
        {"/fill -30000000 0 -30000000 30000000 255 30000000 stone", 262144, 0},
        {"/fill 0 -5 0 1 300 1 stone", 262144, 0},
        {"/fill 1e30 0 0 1 1 1 stone", 262144, 0},
        {"/fill 0 0 0 63 63 63 stone", 262144, 262144},
        {"/fill 0 20 0 39 40 39 stone", 32768, 0},
        {"/fill 0 20 0 31 51 31 stone", 32768, 32768},
    };
    for (const FillLine& row : lines) {
        if (row.limit != ctx.fillLimit) {
            cells = 0;
            ctx.fillLimit = row.limit;
        }
        Commands::run(row.line, ctx);
        if (cells != row.cells)
            std::printf("  /fill line \"%s\" set %llu cells\n", row.line, static_cast<unsigned long long>(cells));
        CHECK(cells == row.cells);
    }

    CHECK(Commands::guestSafe("/help") && Commands::guestSafe("/seed") && Commands::guestSafe("/dodivuv"));
    for (const char* verb : {"/fill", "/kill", "/clear", "/gamemode", "/give", "/summon", "/tornado", "/tp", "/time",
                             "/weather", "/gamerule", "/pvp", "/difficulty", "/dimension", "/effect"})
        CHECK(!Commands::guestSafe(verb));
}

void hardeningSpawnsDuringUpdate()
{
    World world;
    Player player;
    player.pos = {0.5f, 80.0f, 0.5f};
    Inventory inventory;
    EntityManager entities(world, 1, DimId::Overworld);
    entities.spawn(EntityType::Cow, {0.5f, 80.0f, 0.5f});
    Entity& fireball = entities.spawn(EntityType::Fireball, {0.5f, 80.6f, 0.5f});
    fireball.vel = glm::vec3(0.0f);
    fireball.shooterNetId = 0;
    entities.flushPending();

    int fired = 0;
    bool moved = false;
    const Entity* storage = entities.entities().data();
    const size_t length = entities.entities().size();
    entities.onIgniteTnt = [&](const glm::ivec3& cell) {
        ++fired;
        for (int i = 0; i < 8; ++i)
            entities.spawnPrimedTnt({cell.x + 0.5f, cell.y + 30.0f, cell.z + 0.5f}, BlockId::Tnt, 4.0f);
        if (!moved && (entities.entities().data() != storage || entities.entities().size() != length))
            moved = true;
        return false;
    };
    entities.update(player, inventory, 0.05f, 1.0, false, true, false, {}, 0.3f);

    CHECK(fired > 0);
    CHECK(!moved);
    int primed = 0;
    std::set<uint32_t> ids;
    bool zeroId = false;
    for (const Entity& e : entities.entities()) {
        if (e.alive && e.type == EntityType::PrimedTnt)
            ++primed;
        ids.insert(e.netId);
        zeroId = zeroId || e.netId == 0;
    }
    CHECK(primed == fired * 8);
    CHECK(ids.size() == entities.entities().size() && !zeroId);
}

void hardeningAtomicWriteThroughLink()
{
    ScratchFolder scratch("tevak2_selftest_linked_tmp");
    if (scratch.path.empty())
        return;
    const hardeningFs::path dir = scratch.path;
    {
        std::ofstream victim(dir / "victim.txt", std::ios::binary);
        victim << "keep";
    }
    std::error_code ec;
    hardeningFs::create_symlink(dir / "victim.txt", dir / "level.dat.tmp", ec);
    if (ec)
        return;
    CHECK(atomicFileWrite((dir / "level.dat").string(), std::vector<uint8_t>(4096, 0x41)));
    std::string kept;
    {
        std::ifstream victim(dir / "victim.txt");
        victim >> kept;
    }
    CHECK(kept == "keep");
    CHECK(hardeningFs::file_size(dir / "level.dat", ec) == 4096);
    CHECK(!hardeningFs::is_symlink(hardeningFs::symlink_status(dir / "level.dat", ec)));
}

void hardeningLevelCounts()
{
    ScratchFolder scratch("tevak2_selftest_level_counts");
    const std::string path = (hardeningFs::path(scratch.path) / "level.dat").string();
    LevelData d;
    d.worldName.assign(60000, 'W');
    LevelData::Grave grave;
    grave.dim = 0;
    grave.x = 1;
    grave.y = 2;
    grave.z = 3;
    d.graves.push_back(grave);
    LevelData back;
    CHECK(saveLevel(path, d));
    CHECK(loadLevel(path, back));
    CHECK(back.worldName.size() <= 96);
    CHECK(back.graves.size() == 1);
    CHECK(back.graves.empty() || back.graves[0].slots.capacity() < 1024);
}

void hardeningTimeAndFolderNames()
{
    Player player;
    Inventory inventory;
    Weather weather;
    weather.timeOfDay = 0.25f;
    CommandCtx ctx;
    ctx.player = &player;
    ctx.inventory = &inventory;
    ctx.weather = &weather;
    for (const char* line : {"/time set nan", "/time set inf"}) {
        Commands::run(line, ctx);
        CHECK(std::isfinite(weather.time()) && weather.time() == 0.25f);
    }

    struct FolderName {
        std::string input;
        std::string expected;
    };
    const FolderName names[] = {
        {"../../x", "_.._x"},
        {"..", "world"},
        {"a/b\\c:d", "a_b_c_d"},
        {"My World", "My World"},
    };
    for (const FolderName& row : names)
        CHECK(paths::safeWorldFolderName(row.input) == row.expected);
    CHECK(paths::safeWorldFolderName(std::string(500, 'n')).size() == 64);
}

void hardeningLevelSanity()
{
    ScratchFolder scratch("tevak2_selftest_level_sane");
    const hardeningFs::path dir = scratch.path;
    const std::string path = (dir / "level.dat").string();
    LevelData d;
    d.px = std::numeric_limits<double>::quiet_NaN();
    d.py = 5e18;
    d.pz = 3.0;
    d.health = std::numeric_limits<float>::infinity();
    d.attackStat.level = std::numeric_limits<int32_t>::min();
    LevelData back;
    CHECK(saveLevel(path, d));
    CHECK(loadLevel(path, back));
    CHECK(back.px == 0.0 && back.py == 80.0 && back.pz == 0.0);
    CHECK(std::isfinite(back.health));
    CHECK(back.attackStat.level == 0);
    std::error_code ec;
    hardeningFs::create_directories(dir / "notafile" / "level.dat", ec);
    CHECK(!loadLevel((dir / "notafile" / "level.dat").string(), back));
}

} // namespace

// Hostile input to one subsystem after another: each is refused, clamped or
// survived without damage.
void testUntrustedInputHardening()
{
    selftest::describe("untrusted input hardening");
    BlockRegistry::init();
    ItemRegistry::init();
    hardeningStoredIds();
    hardeningStringsPastTheirEnd();
    hardeningFillAndGuestLines();
    hardeningSpawnsDuringUpdate();
    hardeningAtomicWriteThroughLink();
    hardeningLevelCounts();
    hardeningTimeAndFolderNames();
    hardeningLevelSanity();
}

} // namespace tevak2
