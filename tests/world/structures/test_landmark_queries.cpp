#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/Structures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// Polls until the answer is known; the bound only keeps a broken worker from hanging the run.
std::optional<LandmarkQueries::Answer> answerOf(const WorldGen& gen, LandmarkQueries::Query query, int x, int z)
{
    for (int i = 0; i < 60000; ++i) {
        if (std::optional<LandmarkQueries::Answer> a = LandmarkQueries::ask(gen, query, x, z))
            return a;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

bool villageWithin72(const WorldGen& gen, int x, int z, glm::ivec3& v)
{
    return Structures::boymoderVillageNear(gen, x, z, 72, v);
}

bool nearSurfaceBuilding(const WorldGen& gen, int x, int z, glm::ivec3& out)
{
    out = {x, 0, z};
    return Structures::nearSurfaceStructure(gen, x, z, 18);
}

// A query that holds the worker until released, to show who waits for it.
std::atomic<bool> gRelease{false};
std::atomic<int> gHeldCalls{0};
std::atomic<bool> gHeldFinished{false};

bool heldQuery(const WorldGen&, int x, int z, glm::ivec3& out)
{
    ++gHeldCalls;
    for (int i = 0; i < 60000 && !gRelease.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out = {x, 7, z};
    gHeldFinished = true;
    return true;
}

std::atomic<int> gCountedCalls{0};

bool countedQuery(const WorldGen&, int x, int z, glm::ivec3& out)
{
    ++gCountedCalls;
    out = {x, 1, z};
    return true;
}

void resetHeld()
{
    gRelease = false;
    gHeldCalls = 0;
    gHeldFinished = false;
    gCountedCalls = 0;
}

} // namespace

TEST(LandmarkQueries, AnswersAreThoseOfTheDirectCall)
{
    BlockRegistry::init();
    const WorldGen over(1337u), poop(1337u, GenMode::Poop), jade(1337u, GenMode::Jade);
    const WorldGen inferno(1337u, GenMode::Inferno);
    struct Case {
        const WorldGen& gen;
        LandmarkQueries::Query query;
        int x, z;
    };
    // Found and not found, near the origin and far out, and queries asked in a world without their landmark.
    const Case cases[] = {
        {over, villageWithin72, 0, 0},
        {over, villageWithin72, 9000, -7000},
        {over, Structures::nearestBoymoderVillage, 300, 300},
        {over, Structures::nearestBunPalace, 0, 0},
        {over, Structures::nearestSteelMill, -4000, 2500},
        {over, nearSurfaceBuilding, 120, -80},
        {over, Structures::nearestStronghold, 0, 0},
        {poop, Structures::nearestStronghold, 0, 0},
        {poop, Structures::nearestScatlingSettlement, -3000, 1200},
        {poop, Structures::nearestSepticVault, 500, 500},
        {jade, Structures::nearestFirehouse, 0, 0},
        {inferno, Structures::nearestJadeCastle, 2000, -2000},
        {inferno, Structures::zodazedFortressAt, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.gen.mode()) << " at " << c.x << "," << c.z);
        const std::optional<LandmarkQueries::Answer> cached = answerOf(c.gen, c.query, c.x, c.z);
        ASSERT_TRUE(cached.has_value());
        glm::ivec3 direct{0};
        const bool found = c.query(c.gen, c.x, c.z, direct);
        EXPECT_EQ(cached->found, found);
        if (found) {
            EXPECT_EQ(cached->at, direct);
        }
        // Known now: answered on the spot, the same again.
        const std::optional<LandmarkQueries::Answer> again = LandmarkQueries::ask(c.gen, c.query, c.x, c.z);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, *cached);
    }
    // The answer belongs to the world, not to the generator object: a twin answers at once.
    const WorldGen twin(1337u, GenMode::Poop);
    EXPECT_TRUE(LandmarkQueries::ask(twin, Structures::nearestStronghold, 0, 0).has_value());
    // Another seed or another column is not answered from it.
    const WorldGen other(1338u, GenMode::Poop);
    EXPECT_FALSE(LandmarkQueries::ask(other, Structures::nearestStronghold, 0, 0).has_value());
    EXPECT_FALSE(LandmarkQueries::ask(poop, Structures::nearestStronghold, 0, 1).has_value());
}

TEST(LandmarkQueries, AColdAskReturnsWhileTheWorkerIsStillOnIt)
{
    resetHeld();
    const WorldGen gen(4401u, GenMode::Poop);
    EXPECT_FALSE(LandmarkQueries::ask(gen, heldQuery, 5, 6).has_value());
    // Asked again while the call runs: still not known, and not started twice.
    for (int i = 0; i < 100 && gHeldCalls.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(LandmarkQueries::ask(gen, heldQuery, 5, 6).has_value());
    EXPECT_FALSE(gHeldFinished.load());
    // Other columns queue behind it and are answered in turn.
    EXPECT_FALSE(LandmarkQueries::ask(gen, countedQuery, 1, 1).has_value());
    EXPECT_FALSE(LandmarkQueries::ask(gen, countedQuery, 2, 2).has_value());
    EXPECT_EQ(gCountedCalls.load(), 0);
    gRelease = true;
    const std::optional<LandmarkQueries::Answer> a = answerOf(gen, heldQuery, 5, 6);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->found);
    EXPECT_EQ(a->at, glm::ivec3(5, 7, 6));
    EXPECT_EQ(gHeldCalls.load(), 1);
    ASSERT_TRUE(answerOf(gen, countedQuery, 2, 2).has_value());
    ASSERT_TRUE(answerOf(gen, countedQuery, 1, 1).has_value());
    EXPECT_EQ(gCountedCalls.load(), 2);
}

TEST(LandmarkQueries, AGeneratorOutlivesItsQueries)
{
    resetHeld();
    auto held = std::make_unique<WorldGen>(4403u, GenMode::Poop);
    auto queued = std::make_unique<WorldGen>(4404u, GenMode::Poop);
    EXPECT_FALSE(LandmarkQueries::ask(*held, heldQuery, 0, 0).has_value());
    EXPECT_FALSE(LandmarkQueries::ask(*queued, countedQuery, 3, 3).has_value());
    for (int i = 0; i < 5000 && gHeldCalls.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(gHeldCalls.load(), 1);
    // A generator whose query is only queued goes at once, and the query never runs.
    queued.reset();
    // One whose query runs waits for it.
    std::atomic<bool> finishedBeforeGone{false};
    std::thread destroyer([&] {
        held.reset();
        finishedBeforeGone = gHeldFinished.load();
    });
    // Time for the destroyer to reach the generator's destructor first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gRelease = true;
    destroyer.join();
    EXPECT_TRUE(finishedBeforeGone.load());
    for (int i = 0; i < 5000 && !LandmarkQueries::idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(LandmarkQueries::idle());
    EXPECT_EQ(gCountedCalls.load(), 0);
    // The dropped column is asked afresh by a later generator of that world.
    const WorldGen again(4404u, GenMode::Poop);
    ASSERT_TRUE(answerOf(again, countedQuery, 3, 3).has_value());
    EXPECT_EQ(gCountedCalls.load(), 1);
}

namespace {

// A wider query that reads a fresh chunk: its top solid height per column of one row.
bool freshRowHeights(const WorldGen& gen, const LandmarkQueries::ChunkArgs& a, std::vector<uint32_t>& heights)
{
    Chunk c(ChunkPos{a[0], a[1]});
    gen.generateChunk(c);
    for (int x = 0; x < 16; ++x) {
        int y = 255;
        while (y > 0 && c.getBlock(x, y, a[2]) == BlockId::Air)
            --y;
        heights.push_back(static_cast<uint32_t>(y));
    }
    return heights[0] > static_cast<uint32_t>(a[3]);
}

std::optional<LandmarkQueries::ChunkAnswer> chunkAnswerOf(const WorldGen& gen, LandmarkQueries::ChunkQuery query,
                                                          const LandmarkQueries::ChunkArgs& args)
{
    for (int i = 0; i < 60000; ++i) {
        if (std::optional<LandmarkQueries::ChunkAnswer> a = LandmarkQueries::ask(gen, query, args))
            return a;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

} // namespace

TEST(LandmarkQueries, ChunkFormAnswersAreThoseOfTheDirectCallPerArgument)
{
    BlockRegistry::init();
    const WorldGen over(5501u);
    // Passing and failing verdicts; every argument tells answers apart.
    const LandmarkQueries::ChunkArgs cases[] = {
        {0, 0, 3, 0, 0}, {0, 0, 3, 255, 0}, {-4, 9, 3, 0, 0}, {0, 0, 11, 0, 0},
    };
    for (const LandmarkQueries::ChunkArgs& args : cases) {
        SCOPED_TRACE(testing::Message() << args[0] << "," << args[1] << "," << args[2] << "," << args[3] << ","
                                        << args[4]);
        const std::optional<LandmarkQueries::ChunkAnswer> cached = chunkAnswerOf(over, freshRowHeights, args);
        ASSERT_TRUE(cached.has_value());
        LandmarkQueries::ChunkAnswer direct;
        direct.pass = freshRowHeights(over, args, direct.values);
        EXPECT_EQ(*cached, direct);
        const std::optional<LandmarkQueries::ChunkAnswer> again = LandmarkQueries::ask(over, freshRowHeights, args);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, direct);
    }
}
