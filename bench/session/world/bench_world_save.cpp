// The whole save step of a world with 100 edited chunks: level record refresh,
// region images written and synced, then the level file.

#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/portalguns/PortalGun.h"
#include "server/WorldFiles.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "level/LevelData.h"
#include "world/machines/VoroRadeveve.h"
#include "world/dynamics/Weather.h"
#include "world/gen/WorldGen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace tevak2;

namespace {

// Measures saveWorld on a world kept in a temporary folder. Game owns all the state a save
// touches, and refs ties it together for the world functions; since refs holds addresses inside
// the same object, a Game must stay where it was built. The benchmark fills the world once, then
// changes a block in every chunk before each save.
struct Game {
    LevelData level;
    bool worldLoaded = false;
    uint32_t seed = 777;
    GenMode genMode = GenMode::Superflat;
    SuperflatConfig superflat;
    std::string worldFolder;
    std::array<std::unique_ptr<Dimension>, kDimCount> dimensions;
    Player player;
    Inventory inventory;
    PortalGunState portalGun;
    VoroRadeveve dungeons;
    WorldStepState state;
    DimId currentDim = DimId::Overworld;
    Weather weather;
    BusDriveState bus;
    std::vector<Car> cars;
    WorldRefs refs{level,     worldLoaded, seed,     genMode, superflat, worldFolder, dimensions, player, nullptr,
                   inventory, portalGun,   dungeons, state, currentDim,   &weather,  &bus,        &cars,      nullptr};
};

void BM_SaveWorld100DirtyChunks(benchmark::State& state)
{
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tevak2_bench_world." + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the world starts from an
    // empty folder.
    std::filesystem::remove_all(dir);
    Game g;
    resetGameSession(g.refs, g.seed, dir.string());
    createNewWorld(g.refs);
    Dimension& d = *g.dimensions[0];
    // A 10 x 10 square of terrain-like chunks with 40 full chests and 100 mobs.
    for (int cz = 0; cz < 10; ++cz)
        for (int cx = 0; cx < 10; ++cx) {
            // Shifts the square to chunks -5 to 4 on both axes, which is blocks -80 to 79.
            auto c = std::make_shared<Chunk>(ChunkPos{cx - 5, cz - 5});
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 64; ++y)
                        c->setBlock(x, y, z, y < 60 ? BlockId::Stone : (y < 63 ? BlockId::Dirt : BlockId::Grass));
            c->setState(Chunk::State::Generated);
            d.world.insertChunk(c);
        }
    for (int i = 0; i < 40; ++i) {
        ContainerStore::Slots slots;
        for (ItemStack& s : slots) {
            s.id = items::Diamond;
            s.count = 64;
        }
        // Puts the containers three blocks apart from x = -60 to 57, at the height just above the
        // grass layer at 63 and inside the filled chunks.
        d.containers.set({i * 3 - 60, 64, 7}, slots);
    }
    for (int i = 0; i < 100; ++i)
        d.entities->spawn(EntityType::Cow, {static_cast<float>(i - 50), 64.0f, 3.0f});
    d.entities->flushPending();
    int stamp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++stamp;
        // Stone on odd stamps and air on even ones, so each write differs from the block left by
        // the previous round. The x runs from -77 to 67 in steps of 16, which hits every chunk
        // once.
        for (int cz = 0; cz < 10; ++cz)
            for (int cx = 0; cx < 10; ++cx)
                d.world.setBlock((cx - 5) * 16 + 3, 70, (cz - 5) * 16 + 3, stamp & 1 ? BlockId::Stone : BlockId::Air);
        state.ResumeTiming();
        benchmark::DoNotOptimize(saveWorld(g.refs));
    }
    std::filesystem::remove_all(dir);
}
// Wall-clock time, because waiting for the disk to sync hardly shows in CPU time.
BENCHMARK(BM_SaveWorld100DirtyChunks)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
