#include "dimension/ProgressionLandmarks.h"

#include "support/TempDir.h"
#include "dimension/Dimension.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/gen/ChunkGenCount.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

ArkProgression::State landmarkTestState()
{
    ArkProgression::State s;
    s.world = 5;
    s.gateway = {true, {40, 70, 40}};
    s.forge = {true, {10, 30, -10}};
    s.arkReturn = {true, {-20, 64, 0}};
    s.deposited = 3;
    return s;
}

SuperflatConfig landmarkFlat(BlockId top)
{
    SuperflatConfig c;
    c.layers = {{BlockId::Bedrock, 1}, {BlockId::Stone, 3}, {top, 1}};
    return c;
}

} // namespace

TEST(ProgressionLandmarks, EditsByDimension)
{
    const ArkProgression::State s = landmarkTestState();
    EXPECT_TRUE(ProgressionLandmarks::edits(s, DimId::Inferno, false).empty());
    EXPECT_EQ(ProgressionLandmarks::edits(s, DimId::Inferno, true).size(), 1773u);
    EXPECT_EQ(ProgressionLandmarks::edits(s, DimId::Overworld, true).size(), 1243u);
    const auto guarded = ProgressionLandmarks::edits(s, DimId::Overworld, false);
    ASSERT_FALSE(guarded.empty());
    for (const auto& p : guarded)
        EXPECT_TRUE(ArkProgression::protectedBlock(p.block));
    // The Ark's gate stands at its own site with the passage open.
    bool passage = false;
    for (const auto& p : ProgressionLandmarks::edits(s, DimId::NoahsArk, false)) {
        EXPECT_LE(std::abs(p.pos.x - s.arkReturn.pos.x), 6);
        passage |= p.block == BlockId::ArkPassage;
    }
    EXPECT_TRUE(passage);
    ArkProgression::State none;
    EXPECT_TRUE(ProgressionLandmarks::edits(none, DimId::Overworld, true).empty());
}

TEST(ProgressionLandmarks, SuperflatSitesNeedSolidGroundAndUnsavedChunks)
{
    Dimension grass(DimId::Overworld, 3u, "", false, GenMode::Superflat, landmarkFlat(BlockId::Grass));
    const ArkProgression::Site ok = ProgressionLandmarks::locate(grass, {5, 5}, false, 0, 0);
    ASSERT_TRUE(ok.valid);
    EXPECT_EQ(ok.pos.x, 5);
    EXPECT_EQ(ok.pos.z, 5);
    EXPECT_FALSE(ProgressionLandmarks::ready(grass, ok)) << "nothing is loaded yet";
    EXPECT_FALSE(ProgressionLandmarks::ready(grass, {}));

    Dimension water(DimId::Overworld, 3u, "", false, GenMode::Superflat, landmarkFlat(BlockId::Water));
    ArkProgression::SiteSearch cursor;
    EXPECT_FALSE(ProgressionLandmarks::locate(water, {0, 0}, false, 0, 2).valid);
    EXPECT_FALSE(ProgressionLandmarks::locate(water, {0, 0}, false, cursor).valid);
    EXPECT_EQ(cursor.ring, 2) << "16 candidates per call: ring 0, ring 1 and 7 of ring 2";
    EXPECT_EQ(cursor.offset, 7);

    // A chunk of the footprint that was saved once makes the column unusable.
    const auto dir = testsupport::freshTempDir("tevak2_landmark_saved");
    Dimension saved(DimId::Overworld, 3u, dir.string(), true, GenMode::Superflat, landmarkFlat(BlockId::Grass));
    ASSERT_NE(saved.regions, nullptr);
    EXPECT_TRUE(ProgressionLandmarks::locate(saved, {5, 5}, false, 0, 0).valid);
    Chunk chunk({-1, 0});
    saved.generator().generateChunk(chunk);
    saved.regions->saveChunk(chunk);
    EXPECT_FALSE(ProgressionLandmarks::locate(saved, {5, 5}, false, 0, 0).valid);
    EXPECT_TRUE(ProgressionLandmarks::locate(saved, {5 + 64, 5}, false, 0, 0).valid);
}

TEST(ProgressionLandmarks, ArkReturnSkipsTouchedCandidates)
{
    Dimension ark(DimId::NoahsArk, 7u, "", false, GenMode::NoahsArk, SuperflatConfig{});
    const ArkProgression::Site first = ProgressionLandmarks::locateArkReturn(ark);
    ASSERT_TRUE(first.valid);
    EXPECT_EQ(first.pos, glm::ivec3(-20, 64, 0));
    // A stored container inside the first candidate's gate moves the gate on.
    ark.containers.at({-20, 65, 0});
    const ArkProgression::Site next = ProgressionLandmarks::locateArkReturn(ark);
    ASSERT_TRUE(next.valid);
    EXPECT_EQ(next.pos, glm::ivec3(-20, 64, -7));
}

// The story town's square and roads are flat and untouched, the kind of ground
// the gate looks for; the gate goes elsewhere so the town's objectives stay free.
TEST(ProgressionLandmarks, GateStaysOffTheStoryTown)
{
    Dimension over(DimId::Overworld, 4242u, "", false, GenMode::Overworld, SuperflatConfig{});
    ASSERT_TRUE(over.generator().dodivuvEnabled());
    for (const glm::ivec2 c : {glm::ivec2{0, 0}, glm::ivec2{0, 34}, glm::ivec2{136, 0}, glm::ivec2{330, 0}})
        EXPECT_FALSE(ProgressionLandmarks::locate(over, c, false, 0, 0).valid) << c.x << "," << c.y;
}

namespace {

// Calls the resumable search until it answers, checking that no call
// generates a chunk on this thread; the bound only keeps a broken worker
// from hanging the run.
ArkProgression::Site searchUntilFound(Dimension& d, glm::ivec2 start, bool inferno, ArkProgression::SiteSearch& cursor,
                                      int& callerChunks)
{
    ArkProgression::Site found;
    for (int calls = 0; calls < 60000 && !found.valid; ++calls) {
        const uint64_t before = chunksGeneratedOnThisThread();
        found = ProgressionLandmarks::locate(d, start, inferno, cursor);
        callerChunks += static_cast<int>(chunksGeneratedOnThisThread() - before);
        if (!found.valid)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return found;
}

} // namespace

// The overworld's resumable search never builds site tiles on its caller: a
// column whose ground is not known yet holds the cursor, and the search goes
// on from there once the worker has answered, to the one-call search's site.
TEST(ProgressionLandmarks, ResumableOverworldSearchWaitsForColdGroundThenFindsTheSameSite)
{
    Dimension over(DimId::Overworld, 9191u, "", false, GenMode::Overworld, SuperflatConfig{});
    // The resumable search runs first, while the site tiles are cold.
    const uint64_t tilesBefore = Structures::siteTilesBuiltOnThisThread();
    ArkProgression::SiteSearch cursor;
    EXPECT_FALSE(ProgressionLandmarks::locate(over, {0, 0}, false, cursor).valid);
    EXPECT_EQ(cursor.ring, 0) << "held at the first candidate";
    EXPECT_EQ(cursor.offset, 0);
    int callerChunks = 0;
    const ArkProgression::Site found = searchUntilFound(over, {0, 0}, false, cursor, callerChunks);
    ASSERT_TRUE(found.valid);
    EXPECT_EQ(callerChunks, 0);
    EXPECT_EQ(Structures::siteTilesBuiltOnThisThread(), tilesBefore);
    const ArkProgression::Site direct = ProgressionLandmarks::locate(over, {0, 0}, false, 0, 12);
    ASSERT_TRUE(direct.valid);
    EXPECT_EQ(found.pos, direct.pos);
    // The count does count: a cold tile far off is built here.
    static_cast<void>(Structures::nearSurfaceStructure(over.generator(), 40000, 40000, 18));
    EXPECT_GT(Structures::siteTilesBuiltOnThisThread(), tilesBefore);
    // The found site is not passed: asked again, the search answers it at once.
    EXPECT_EQ(ProgressionLandmarks::locate(over, {0, 0}, false, cursor).pos, direct.pos);
}

// The forge search of a fresh Inferno judges its candidates' caves from fresh
// chunks; the resumable form leaves that to the worker, holds the cursor
// meanwhile and reaches the one-call search's site.
TEST(ProgressionLandmarks, ResumableInfernoSearchGeneratesNothingOnTheCallerAndFindsTheSameSite)
{
    for (const uint32_t seed : {42u, 4242u}) {
        SCOPED_TRACE(seed);
        Dimension inferno(DimId::Inferno, seed, "", false, GenMode::Overworld, SuperflatConfig{});
        const glm::ivec2 start{0, 0};
        const ArkProgression::Site direct = ProgressionLandmarks::locate(inferno, start, true, 0, 20);
        ASSERT_TRUE(direct.valid);

        // The one-call search answered on this thread and left the worker's answers cold.
        ArkProgression::SiteSearch cursor;
        const uint64_t before = chunksGeneratedOnThisThread();
        EXPECT_FALSE(ProgressionLandmarks::locate(inferno, start, true, cursor).valid);
        EXPECT_EQ(chunksGeneratedOnThisThread(), before);
        EXPECT_EQ(cursor.ring, 0) << "held at the first candidate";
        EXPECT_EQ(cursor.offset, 0);

        int callerChunks = 0;
        const ArkProgression::Site found = searchUntilFound(inferno, start, true, cursor, callerChunks);
        ASSERT_TRUE(found.valid);
        EXPECT_EQ(found.pos, direct.pos);
        EXPECT_EQ(callerChunks, 0);
    }
}

// A candidate whose cave was edited is still refused through the worker.
TEST(ProgressionLandmarks, ResumableInfernoSearchSkipsAnEditedSite)
{
    Dimension inferno(DimId::Inferno, 17u, "", false, GenMode::Overworld, SuperflatConfig{});
    const glm::ivec2 start{0, 0};
    const ArkProgression::Site first = ProgressionLandmarks::locate(inferno, start, true, 0, 20);
    ASSERT_TRUE(first.valid);
    const glm::ivec3 f = first.pos;
    inferno.generator().generateChunk(*inferno.world.getOrCreateChunk({f.x >> 4, f.z >> 4}));
    inferno.world.setBlock(f.x, f.y + 1, f.z, BlockId::Stone);
    const ArkProgression::Site moved = ProgressionLandmarks::locate(inferno, start, true, 0, 20);
    ASSERT_TRUE(moved.valid);
    ASSERT_NE(moved.pos, f);
    ArkProgression::SiteSearch cursor;
    int callerChunks = 0;
    EXPECT_EQ(searchUntilFound(inferno, start, true, cursor, callerChunks).pos, moved.pos);
    EXPECT_EQ(callerChunks, 0);
}

// The Ark return test compares loaded chunks with fresh ones; the waiting
// form has the fresh ones made on the worker and gives the direct answer.
TEST(ProgressionLandmarks, WaitingArkReturnMatchesTheDirectOne)
{
    Dimension ark(DimId::NoahsArk, 7u, "", false, GenMode::NoahsArk, SuperflatConfig{});
    bool waiting = true;
    // Nothing loaded or saved: every chunk is its fresh self, known at once.
    const uint64_t before = chunksGeneratedOnThisThread();
    const ArkProgression::Site untouched = ProgressionLandmarks::locateArkReturn(ark, waiting);
    EXPECT_EQ(chunksGeneratedOnThisThread(), before);
    EXPECT_FALSE(waiting);
    EXPECT_EQ(untouched.pos, glm::ivec3(-20, 64, 0));

    // The first candidate's gate edited in a loaded chunk, the second's loaded unedited.
    for (const ChunkPos pos : {ChunkPos{-2, 0}, ChunkPos{-2, -1}, ChunkPos{-1, -1}})
        ark.generator().generateChunk(*ark.world.getOrCreateChunk(pos));
    ark.world.setBlock(-20, 65, 0, BlockId::BlockDiamond);
    const ArkProgression::Site direct = ProgressionLandmarks::locateArkReturn(ark);
    ASSERT_TRUE(direct.valid);
    EXPECT_EQ(direct.pos, glm::ivec3(-20, 64, -7));

    const uint64_t searchBefore = chunksGeneratedOnThisThread();
    // Cold: the loaded chunks' fresh selves are not known yet.
    ArkProgression::Site found = ProgressionLandmarks::locateArkReturn(ark, waiting);
    EXPECT_FALSE(found.valid);
    EXPECT_TRUE(waiting);
    for (int calls = 0; calls < 60000 && !found.valid; ++calls) {
        found = ProgressionLandmarks::locateArkReturn(ark, waiting);
        if (!found.valid) {
            ASSERT_TRUE(waiting) << "never found, only not known yet";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(chunksGeneratedOnThisThread(), searchBefore);
    EXPECT_EQ(found.pos, direct.pos);
    EXPECT_FALSE(waiting);
}

namespace {

// The waiting check asked until it answers, with the chunks it generated on this thread.
bool stillSuitsOnceKnown(Dimension& d, const ArkProgression::Site& site, bool inferno, int& callerChunks)
{
    bool waiting = true;
    bool suits = false;
    for (int calls = 0; calls < 60000 && waiting; ++calls) {
        const uint64_t before = chunksGeneratedOnThisThread();
        suits = ProgressionLandmarks::stillSuits(d, site, inferno, waiting);
        callerChunks += static_cast<int>(chunksGeneratedOnThisThread() - before);
        if (waiting) {
            EXPECT_FALSE(suits);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_FALSE(waiting);
    return suits;
}

} // namespace

// A found site checked again when its chunks are loaded, before the gate is
// built: the waiting form leaves the ground and the fresh caves to the worker,
// holds the answer back meanwhile and then answers as the one-column search does.
TEST(ProgressionLandmarks, WaitingSiteCheckGeneratesNothingOnTheCallerAndMatchesTheDirectOne)
{
    struct Case {
        DimId dim;
        uint32_t seed;
        bool inferno;
    };
    for (const Case c : {Case{DimId::Inferno, 4747u, true}, Case{DimId::Overworld, 9393u, false}}) {
        SCOPED_TRACE(c.seed);
        Dimension d(c.dim, c.seed, "", false, GenMode::Overworld, SuperflatConfig{});
        const ArkProgression::Site site = ProgressionLandmarks::locate(d, {0, 0}, c.inferno, 0, 20);
        ASSERT_TRUE(site.valid);
        // The found column, a refused one nearby and the start column.
        const glm::ivec2 columns[] = {{site.pos.x, site.pos.z}, {site.pos.x + 5, site.pos.z - 40}, {0, 0}};
        int refused = 0;
        for (const glm::ivec2 column : columns) {
            SCOPED_TRACE(testing::Message() << column.x << "," << column.y);
            const ArkProgression::Site at{true, {column.x, 0, column.y}};
            const bool direct = ProgressionLandmarks::locate(d, column, c.inferno, 0, 0).valid;
            refused += direct ? 0 : 1;
            bool waiting = false;
            const uint64_t before = chunksGeneratedOnThisThread();
            EXPECT_FALSE(ProgressionLandmarks::stillSuits(d, at, c.inferno, waiting));
            EXPECT_TRUE(waiting) << "a cold check is never answered on its caller";
            EXPECT_EQ(chunksGeneratedOnThisThread(), before);
            int callerChunks = 0;
            EXPECT_EQ(stillSuitsOnceKnown(d, at, c.inferno, callerChunks), direct);
            EXPECT_EQ(callerChunks, 0);
        }
        EXPECT_GT(refused, 0) << "no refused column among the cases";

        // An edit in the site's loaded chunk refuses it at once.
        const glm::ivec3 f = site.pos;
        d.generator().generateChunk(*d.world.getOrCreateChunk({f.x >> 4, f.z >> 4}));
        d.world.setBlock(f.x, f.y + 1, f.z, BlockId::Stone);
        bool waiting = true;
        EXPECT_FALSE(ProgressionLandmarks::stillSuits(d, site, c.inferno, waiting));
        EXPECT_FALSE(waiting);
        EXPECT_FALSE(ProgressionLandmarks::locate(d, {f.x, f.z}, c.inferno, 0, 0).valid);
    }
}

// The forge's cave must be open for ten cells above its floor, and no more:
// these sites have cave rock overhanging a corner of the clearance, eleven
// above the floor where they are taken, ten above it where the site is refused.
TEST(ProgressionLandmarks, InfernoClearanceIsTenCellsHigh)
{
    struct Case {
        uint32_t seed;
        glm::ivec3 site;
        glm::ivec2 corner;
        int blockedAt;
        bool taken;
    };
    const Case cases[] = {
        {3u, {6542, 14, 2576}, {6550, 2569}, 11, true},
        {3u, {6552, 15, 2584}, {6560, 2577}, 11, true},
        {1u, {-6462, 17, 2570}, {-6454, 2563}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site.x);
        Dimension inferno(DimId::Inferno, c.seed, "", false, GenMode::Overworld, SuperflatConfig{});
        Chunk corner(ChunkPos{c.corner.x >> 4, c.corner.y >> 4});
        inferno.generator().generateChunk(corner);
        EXPECT_EQ(corner.getBlock(c.corner.x & 15, c.site.y + c.blockedAt, c.corner.y & 15), BlockId::Ashrock);
        EXPECT_EQ(corner.getBlock(c.corner.x & 15, c.site.y + c.blockedAt - 1, c.corner.y & 15), BlockId::Air);
        const ArkProgression::Site s = ProgressionLandmarks::locate(inferno, {c.site.x, c.site.z}, true, 0, 0);
        ASSERT_EQ(s.valid, c.taken);
        if (c.taken) {
            EXPECT_EQ(s.pos, c.site);
        }
    }
}
