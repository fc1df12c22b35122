// The ground a progression landmark claims: seventeen columns across and
// fifteen deep around its site. A chunk touched on any side of that footprint
// keeps the landmark away, one beyond it does not, and the landmark is built
// once every chunk under the footprint has been generated.

#include "support/TempDir.h"

#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace tevak2;

namespace {

SuperflatConfig footprintFlat()
{
    SuperflatConfig c;
    c.layers = {{BlockId::Bedrock, 1}, {BlockId::Stone, 3}, {BlockId::Grass, 1}};
    return c;
}

} // namespace

TEST(LandmarkFootprint, ASavedChunkRefusesTheSiteOnlyUnderTheFootprint)
{
    // The site (24, 23) claims x 16..32 and z 16..30: the chunks x 1..2, z 1.
    const glm::ivec2 site{24, 23};
    struct Case {
        ChunkPos saved;
        bool suits;
    };
    const Case cases[] = {
        {{1, 1}, false}, {{2, 1}, false}, {{0, 1}, true}, {{3, 1}, true}, {{1, 0}, true}, {{1, 2}, true},
    };
    for (const Case& c : cases) {
        const auto dir = testsupport::freshTempDir("tevak2-landmark-footprint");
        Dimension dim(DimId::Overworld, 3u, dir.string(), true, GenMode::Superflat, footprintFlat());
        ASSERT_NE(dim.regions, nullptr);
        Chunk chunk(c.saved);
        dim.generator().generateChunk(chunk);
        dim.regions->saveChunk(chunk);
        const ArkProgression::Site found = ProgressionLandmarks::locate(dim, site, false, 0, 0);
        EXPECT_EQ(found.valid, c.suits) << "saved chunk " << c.saved.x << "," << c.saved.z;
        if (found.valid) {
            EXPECT_EQ(glm::ivec2(found.pos.x, found.pos.z), site);
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(LandmarkFootprint, ReadyOnceEveryChunkUnderTheFootprintIsGenerated)
{
    // The site (24, 24) claims x 16..32 and z 17..31: the chunks x 1..2, z 1.
    const ArkProgression::Site site{true, {24, 70, 24}};
    const ChunkPos under[] = {{1, 1}, {2, 1}};
    for (int missing = -1; missing < 2; ++missing) {
        Dimension dim(DimId::Overworld, 3u, "", false, GenMode::Superflat, footprintFlat());
        for (int i = 0; i < 2; ++i) {
            if (i == missing)
                continue;
            auto chunk = std::make_shared<Chunk>(under[i]);
            chunk->setState(Chunk::State::Generated);
            dim.world.insertChunk(chunk);
        }
        EXPECT_EQ(ProgressionLandmarks::ready(dim, site), missing < 0) << "missing " << missing;
    }
    // A chunk still being generated is not ready.
    Dimension dim(DimId::Overworld, 3u, "", false, GenMode::Superflat, footprintFlat());
    for (const ChunkPos& p : under) {
        auto chunk = std::make_shared<Chunk>(p);
        chunk->setState(p.x == 2 ? Chunk::State::Generating : Chunk::State::Generated);
        dim.world.insertChunk(chunk);
    }
    EXPECT_FALSE(ProgressionLandmarks::ready(dim, site));
}

TEST(LandmarkFootprint, TheSearchTakesSitesUpToTheWorldLimitAndNoneBeyond)
{
    const glm::ivec2 starts[] = {{30000000, 5},  {-30000000, 5}, {5, 30000000},
                                 {5, -30000000}, {30000001, 5},  {5, -30000001}};
    for (const glm::ivec2& start : starts) {
        Dimension dim(DimId::Overworld, 3u, "", false, GenMode::Superflat, footprintFlat());
        ArkProgression::SiteSearch cursor;
        const ArkProgression::Site site = ProgressionLandmarks::locate(dim, start, false, cursor);
        const bool inside = std::abs(start.x) <= 30000000 && std::abs(start.y) <= 30000000;
        ASSERT_TRUE(site.valid) << start.x << "," << start.y;
        EXPECT_EQ(glm::ivec2(site.pos.x, site.pos.z) == start, inside) << start.x << "," << start.y;
        EXPECT_LE(std::abs(site.pos.x), 30000000);
        EXPECT_LE(std::abs(site.pos.z), 30000000);
    }
}
