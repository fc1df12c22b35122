/*
 * Generates chunks of the tutorial world from its fixed seed and compares single cells with a
 * table of expected blocks. The same run checks the answers TutorialWorld gives about seeds, the
 * campus, the bridge, stages and the finale, and the containers it puts into an empty store.
 * Landmark lookups go through a cache, so a chunk is generated once however many landmarks lie in
 * it.
 */
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/ContainerStore.h"
#include "world/gen/WorldGen.h"
#include "world/themed/TutorialWorld.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace tevak2 {

namespace {

// Generated chunks of the tutorial world, made on first use.
struct TutorialChunkCache {
    // A reference, so the generator must outlive the cache; testTutorialWorld creates it before
    // the cache and outside the cache's scope.
    const WorldGen& gen;
    std::unordered_map<ChunkPos, std::unique_ptr<Chunk>> chunks;

    BlockId block(int x, int y, int z)
    {
        // Heights outside the column answer Air before a chunk is looked up or generated.
        if (y < 0 || y > 255)
            return BlockId::Air;
        // The shift rounds down for negative coordinates, where a division would round toward
        // zero. x = -25 gives chunk -2, and x & 15 below gives 7, since -2 * 16 + 7 = -25.
        const ChunkPos pos{x >> 4, z >> 4};
        auto it = chunks.find(pos);
        if (it == chunks.end()) {
            auto chunk = std::make_unique<Chunk>(pos);
            gen.generateChunk(*chunk);
            it = chunks.emplace(pos, std::move(chunk)).first;
        }
        return it->second->getBlock(x & 15, y, z & 15);
    }
};

bool tutorialContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

struct TutorialLandmark {
    int x, y, z;
    BlockId block;
};

const TutorialLandmark kTutorialLandmarks[] = {
    {0, 64, -29, BlockId::Planks},          {0, 65, -27, BlockId::Chest},      {-25, 65, -4, BlockId::CraftingTable},
    {21, 65, -4, BlockId::Furnace},         {37, 66, -5, BlockId::IronOre},    {0, 65, 34, BlockId::Wool},
    {0, 65, 56, BlockId::SleepyStarAltar},  {6, 65, 53, BlockId::JadeCrystal}, {-10, 65, 77, BlockId::Cobblestone},
    {-30, 66, 95, BlockId::Bookshelf},      {0, 67, 134, BlockId::InfernoPortal}, {70, 85, 101, BlockId::Lumenite},
    {31, 58, 123, BlockId::Chest},
};

struct TutorialStageCase {
    int stage;
    bool f0, f1, f2, f3;
    int count;
    int result;
};

// Each row moves by one stage or none. Stage 1 stays with f0 alone and goes to 2 once f1 is set
// too; stage 4 stays at a count of 3 and advances at 4; stage 5 remains 5 even at 99.
const TutorialStageCase kTutorialStageCases[] = {
    {0, true, false, false, false, 0, 1}, {1, true, false, false, false, 0, 1}, {1, true, true, false, false, 0, 2},
    {4, true, true, true, true, 3, 4},    {4, true, true, true, true, 4, 5},    {5, true, true, true, true, 99, 5},
};

} // namespace

void testTutorialWorld()
{
    selftest::describe("console-style tutorial world");
    CHECK(TutorialWorld::isSeed(TutorialWorld::kSeed));
    CHECK(TutorialWorld::isSeed(TutorialWorld::kLegacySeed));
    CHECK(TutorialWorld::inCampus(0, 100));
    CHECK(!TutorialWorld::inCampus(1000, 1000));

    auto gen = std::make_unique<WorldGen>(TutorialWorld::kSeed, GenMode::Overworld, SuperflatConfig{});
    CHECK(gen->terrainHeightAt(0, -29) == TutorialWorld::kGroundY);

    {
        TutorialChunkCache cache{*gen, {}};
        for (const TutorialLandmark& l : kTutorialLandmarks)
            CHECK(cache.block(l.x, l.y, l.z) == l.block);
    }

    CHECK(TutorialWorld::isBridgeBuildCell({0, 66, 16}));
    CHECK(!TutorialWorld::isBridgeBuildCell({8, 66, 16}));

    for (const TutorialStageCase& c : kTutorialStageCases)
        CHECK(TutorialWorld::nextStage(c.stage, c.f0, c.f1, c.f2, c.f3, c.count) == c.result);

    CHECK(TutorialWorld::finaleLessonAltarPosition() == glm::ivec3(0, 65, 56));
    CHECK(TutorialWorld::inFinaleLessonArea({0.5f, 66.0f, 56.5f}));
    CHECK(!TutorialWorld::inFinaleLessonArea({20.0f, 66.0f, 56.5f}));
    CHECK(tutorialContains(TutorialWorld::stageInstruction(5), "star altar"));
    CHECK(tutorialContains(TutorialWorld::finaleLessonLine(2), "six sockets"));
    CHECK(tutorialContains(TutorialWorld::finaleLessonLine(3), "retries are free"));

    ContainerStore store;
    TutorialWorld::stockContainers(store);
    CHECK(store.entries.size() == 9);
    const ContainerStore::Slots* shelter = store.get({0, 65, -27});
    CHECK(shelter != nullptr);
    // The null test is repeated because the CHECK above is not relied on to end the function; here
    // it guards the dereference.
    CHECK(shelter != nullptr && (*shelter)[0].id == itemOfBlock(BlockId::Planks));
    const ContainerStore::Slots* cellar = store.get({31, 58, 123});
    CHECK(cellar != nullptr);
    CHECK(cellar != nullptr && (*cellar)[0].id == items::DiamondSword);
}

} // namespace tevak2
