// The dimension identities and the dimension container: seeds, folders, the
// generator, fluid gravity and optional systems each one gets, region files only
// where the dimension is saved, and the river currents of the overworld.

#include "support/TempDir.h"
#include "entity/EntityManager.h"
#include "game/storms/TornadoSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

TEST(DimIdentity, SeedsAreTheWorldSeedXorTheTag)
{
    for (uint32_t world : {0u, 1337u, 0xDEADBEEFu}) {
        EXPECT_EQ(dimSeed(world, DimId::Overworld), world);
        std::set<uint32_t> seen;
        for (int i = 0; i < kDimCount; ++i)
            seen.insert(dimSeed(world, static_cast<DimId>(i)));
        EXPECT_EQ(seen.size(), static_cast<size_t>(kDimCount)) << "two dimensions share a seed";
        EXPECT_NE(dimSeed(world, DimId::Inferno), dimSeed(world + 1, DimId::Inferno));
        EXPECT_EQ(dimSeed(world, static_cast<DimId>(15)), world);
    }
    EXPECT_EQ(dimSeed(0, DimId::Inferno), 0x4E657468u);
    EXPECT_EQ(dimSeed(0xFFFFFFFFu, DimId::Crucible), ~0x41504552u);
}

TEST(DimIdentity, FoldersBelowTheWorldFolder)
{
    struct Case {
        DimId id;
        const char* folder;
    };
    const Case cases[] = {
        {DimId::Overworld, "w"},         {DimId::Inferno, "w/DIM-INFERNO"},
        {DimId::RevavAri, "w/DIM-HAPPY-BOB"}, {DimId::Dungeon, "w/DIM-JADE-DUNGEONS"},
        {DimId::Latte, "w/DIM-LATTE"},    {DimId::JorvPocket, "w/DIM-JORV"},
        {DimId::Crucible, "w/DIM-CRUCIBLE/layout-2"}, {static_cast<DimId>(200), "w"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dimDir("w", c.id), c.folder);
    EXPECT_FALSE(dimInfo(DimId::Dungeon).persistent);
}

TEST(DimensionContainer, GeneratorGravityAndOptionalSystemsOfEachId)
{
    struct Case {
        DimId id;
        GenMode mode;
        float gravity;
        bool cataclysm, asteroids, scatling, currents;
    };
    const Case cases[] = {
        {DimId::Overworld, GenMode::Skygrid, 30.0f, false, false, false, true}, // the caller's mode
        {DimId::Second, GenMode::Second, 15.0f, false, false, false, false},
        {DimId::RevavAri, GenMode::RevavAri, 42.0f, true, false, false, false},
        {DimId::Weed, GenMode::Weed, 30.0f, false, true, false, false},
        {DimId::Poop, GenMode::Poop, 30.0f, false, false, true, false},
        {DimId::Dungeon, GenMode::Dungeon, 30.0f, false, false, false, false},
        {DimId::Latte, GenMode::Cirrus, 18.0f, false, false, false, false},
        {DimId::Crucible, GenMode::Crucible, 30.0f, false, false, false, false},
        {static_cast<DimId>(20), GenMode::Skygrid, 30.0f, false, false, false, false},
    };
    for (const Case& c : cases) {
        Dimension d(c.id, 99, "", false, GenMode::Skygrid, SuperflatConfig{});
        const int id = static_cast<int>(c.id);
        EXPECT_EQ(d.generator().mode(), c.mode) << id;
        EXPECT_EQ(d.generator().seed(), 99u) << id;
        EXPECT_EQ(d.fluid->gravity(), c.gravity) << id;
        EXPECT_EQ(d.cataclysm != nullptr, c.cataclysm) << id;
        EXPECT_EQ(d.asteroids != nullptr, c.asteroids) << id;
        EXPECT_EQ(d.scatling != nullptr, c.scatling) << id;
        EXPECT_EQ(static_cast<bool>(d.fluid->riverCurrent), c.currents) << id;
        ASSERT_TRUE(d.entities && d.tnt && d.fire && d.tornado);
        EXPECT_EQ(d.entities->rngState, 99u ^ 0xE17717u) << id;
        EXPECT_EQ(d.entities->worldGen(), &d.generator());
        EXPECT_TRUE(d.entities->fluidPush && d.fluid->windAt);
        EXPECT_EQ(d.tornado->fluid, d.fluid.get());
        EXPECT_EQ(d.fluid->windAt(glm::vec3(1.0f, 70.0f, 1.0f)), glm::vec3(0.0f)); // no storm anywhere yet
        EXPECT_TRUE(d.statePath.empty());
    }
}

TEST(DimensionContainer, APocketTakesItsGenome)
{
    JorvGenome genome;
    genome.version = 1; // a rolled genome gets its arrival from its terrain; a legacy one keeps its own
    genome.address = 0x1234;
    genome.env.gravity = 12.5f;
    genome.arrivalY = 140;
    Dimension d(DimId::JorvPocket, 0x1234, "", false, GenMode::Overworld, SuperflatConfig{}, &genome);
    EXPECT_EQ(d.generator().mode(), GenMode::JorvPocket);
    EXPECT_EQ(d.fluid->gravity(), 12.5f);
    EXPECT_EQ(d.generator().jorvArrivalY(), 140);
    EXPECT_TRUE(d.statePath.empty()) << "a pocket that is not saved keeps no state file";
}

TEST(DimensionContainer, RegionFilesOnlyWhereTheDimensionIsSaved)
{
    const fs::path dir = testsupport::freshTempDir("tevak2_dimension");
    {
        Dimension saved(DimId::Inferno, 5, (dir / "a").string(), true, GenMode::Overworld, SuperflatConfig{});
        ASSERT_TRUE(saved.regions);
        EXPECT_EQ(saved.cm->regions, saved.regions.get());
        EXPECT_TRUE(fs::is_directory(dir / "a/region"));

        Dimension scratch(DimId::Inferno, 5, (dir / "b").string(), false, GenMode::Overworld, SuperflatConfig{});
        ASSERT_TRUE(scratch.regions); // the folder exists, but nothing is read from it or written to it
        EXPECT_EQ(scratch.cm->regions, nullptr);

        JorvGenome genome;
        Dimension pocket(DimId::JorvPocket, 77, (dir / "c").string(), true, GenMode::Overworld, SuperflatConfig{},
                         &genome);
        EXPECT_EQ(pocket.statePath, (dir / "c/state.dat").string());
    }
    Dimension nowhere(DimId::Inferno, 5, "", true, GenMode::Overworld, SuperflatConfig{});
    EXPECT_FALSE(nowhere.regions);
    EXPECT_EQ(nowhere.cm->regions, nullptr);
    // A saved pocket of a world with no folder keeps no state file.
    Dimension pocketNowhere(DimId::JorvPocket, 77, "", true, GenMode::Overworld, SuperflatConfig{});
    EXPECT_TRUE(pocketNowhere.statePath.empty());
    fs::remove_all(dir);
}

// The current of a column once the landmark worker has answered it; the
// bound only keeps a broken worker from hanging the run.
glm::vec2 currentOnceKnown(Dimension& d, int x, int z)
{
    d.fluid->riverCurrent(x, z);
    for (int i = 0; i < 60000 && !LandmarkQueries::idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return d.fluid->riverCurrent(x, z);
}

TEST(DimensionContainer, RiverCurrentsFollowTheMainRivers)
{
    Dimension d(DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{});
    const WorldGen& gen = d.generator();
    // A column on a main river near the origin.
    RiverCrossing crossing;
    int rx = 0, rz = 0;
    bool found = false;
    for (int z = -1536; z <= 1536 && !found; z += 12)
        for (int x = -1536; x <= 1536 && !found; x += 12)
            if (gen.riverSampleAt(x, z).feature == 1 && gen.nearestMainRiver(x, z, 24, crossing) &&
                std::hypot(x - crossing.x, z - crossing.z) < crossing.width * 0.5f) {
                rx = x & ~3; // the first column of its 4 x 4 cell decides the cell
                rz = z & ~3;
                found = gen.riverSampleAt(rx, rz).feature == 1 && gen.nearestMainRiver(rx, rz, 24, crossing) &&
                        std::hypot(rx - crossing.x, rz - crossing.z) <= crossing.width * 0.5f + 2.0f;
            }
    ASSERT_TRUE(found) << "no main river near the origin of seed 1337";
    // Cold, the current is worked out on the landmark worker: the step that
    // asks goes on without it. A later column of the same cell asked at once
    // hears "not yet", or the cell's answer where the worker was already done.
    EXPECT_EQ(d.fluid->riverCurrent(rx, rz), glm::vec2(0.0f));
    const glm::vec2 soon = d.fluid->riverCurrent(rx + 3, rz + 2);
    const glm::vec2 flow = currentOnceKnown(d, rx, rz);
    EXPECT_TRUE(soon == glm::vec2(0.0f) || soon == flow) << soon.x << " " << soon.y;
    const float m = std::clamp(0.9f + 0.35f * crossing.order, 0.9f, 3.0f);
    EXPECT_NEAR(flow.x, crossing.dirX * m, 1e-5f);
    EXPECT_NEAR(flow.y, crossing.dirZ * m, 1e-5f);
    EXPECT_GT(glm::length(flow), 0.85f);
    // Every column of that cell answers the same: the first one asked decided it.
    EXPECT_EQ(d.fluid->riverCurrent(rx + 3, rz + 2), flow);

    // A dry column far from water: no current.
    for (int x = 0; x < 4096; x += 64)
        if (gen.riverSampleAt(x, 7000).feature == 0 && gen.riverSampleAt(x + 3, 7003).feature == 0) {
            EXPECT_EQ(currentOnceKnown(d, x & ~3, 7000 & ~3), glm::vec2(0.0f));
            break;
        }
}

} // namespace
} // namespace tevak2
