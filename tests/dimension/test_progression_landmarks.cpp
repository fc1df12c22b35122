#include "dimension/ProgressionLandmarks.h"

#include "support/TempDir.h"
#include "dimension/Dimension.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/gen/WorldGen.h"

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

// The overworld's resumable search never builds site tiles on its caller: a
// column whose ground is not known yet holds the cursor, and the search goes
// on from there once the worker has answered, to the one-call search's site.
TEST(ProgressionLandmarks, ResumableOverworldSearchWaitsForColdGroundThenFindsTheSameSite)
{
    Dimension over(DimId::Overworld, 9191u, "", false, GenMode::Overworld, SuperflatConfig{});
    const ArkProgression::Site direct = ProgressionLandmarks::locate(over, {0, 0}, false, 0, 12);
    ASSERT_TRUE(direct.valid);
    ArkProgression::SiteSearch cursor;
    EXPECT_FALSE(ProgressionLandmarks::locate(over, {0, 0}, false, cursor).valid);
    EXPECT_EQ(cursor.ring, 0) << "held at the first candidate";
    EXPECT_EQ(cursor.offset, 0);
    ArkProgression::Site found;
    int calls = 1;
    for (; calls < 20000 && !found.valid; ++calls) {
        found = ProgressionLandmarks::locate(over, {0, 0}, false, cursor);
        if (!found.valid)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(found.valid);
    EXPECT_EQ(found.pos, direct.pos);
    // The found site is not passed: asked again, the search answers it at once.
    EXPECT_EQ(ProgressionLandmarks::locate(over, {0, 0}, false, cursor).pos, direct.pos);
}
