#include "selftest/TopicRunners.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <cstdio>

namespace tevak2 {

namespace {

void beginTopic(const char* banner)
{
    selftest::failed = 0;
    selftest::checks = 0;
    if (banner != nullptr)
        std::puts(banner);
}

int endTopic()
{
    std::printf("==== %d checks, %d failed ====\n", selftest::checks, selftest::failed);
    std::fflush(stdout);
    return selftest::failed != 0 ? 1 : 0;
}

} // namespace

int runLightingTests()
{
    beginTopic("==== Tevak 2 lighting tests ====");
    testLighting();
    testDynamicLighting();
    testCrossChunkLighting();
    testRelightQueue();
    testIncrementalLightingMatchesFull();
    testIncrementalCrossChunkLightingMatchesFull();
    return endTopic();
}

int runCraftingTests()
{
    beginTopic("==== Tevak 2 crafting tests ====");
    testCrafting();
    return endTopic();
}

int runPathfinderTests()
{
    beginTopic("==== Tevak 2 pathfinder tests ====");
    BlockRegistry::init();
    ItemRegistry::init();
    testPathfinder();
    testMobWorldEdits();
    testNeighborGathering();
    testMobNavigationGym();
    return endTopic();
}

int runMobAiTests()
{
    beginTopic("==== Tevak 2 mob AI tests ====");
    BlockRegistry::init();
    ItemRegistry::init();
    testMobNavigationGym();
    testMobAiIdleLife();
    testMobAiDerivedAnimation();
    return endTopic();
}

int runSecondTests()
{
    beginTopic("==== Tevak 2 The Second tests ====");
    testRegistries();
    testAchievements();
    testSecondContent();
    return endTopic();
}

int runAchievementTests()
{
    beginTopic("==== Tevak 2 achievement tests ====");
    testAchievements();
    return endTopic();
}

int runToskoTests()
{
    beginTopic("==== Tevak 2 Tosko tests ====");
    testOhioToskoSpawning();
    testToskoPet();
    testStickyToskoSurfaces();
    testCameraScreenUpBlend();
    testToskoEdgeWrap();
    testGubbyPet();
    testSleepyStarBoss();
    testBouncyMobLedges();
    testToskoSpringBounce();
    testRiddenToskoMountainClimb();
    return endTopic();
}

int runDodivuvTests()
{
    beginTopic(nullptr);
    testDodivuv();
    return endTopic();
}

int runAveldraTests()
{
    beginTopic(nullptr);
    BlockRegistry::init();
    ItemRegistry::init();
    testMagicMushroomTrip();
    testMushroomHallucination();
    return endTopic();
}

int runFishingTests()
{
    beginTopic("==== Tevak 2 fishing/animal tests ====");
    testFishingGame();
    testLeadAndFence();
    return endTopic();
}

} // namespace tevak2
