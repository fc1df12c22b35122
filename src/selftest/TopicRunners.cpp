/*
 * Runs the self-tests by topic, one function per topic, and returns 0 when no check failed, else
 * 1. A topic clears the global counters, prints its banner, sets up registries if it needs them,
 * calls its suites in a fixed order and ends with the summary. Most call their suites directly,
 * while a few hand a table of rows to runTopicGroup. As the counters are shared, one topic must
 * not be started inside another, or the inner one would wipe the outer one's counts.
 */
#include "selftest/TopicRunners.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/RevavAriFirehouseChecks.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/JadeChunkStreamingChecks.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "selftest/ZuvovozPhaseOneChecks.h"

#include <cstdio>
#include <iterator>

namespace tevak2 {

namespace {

// Must come before the first check of a topic, since whatever was counted before it is dropped. A
// null banner prints nothing, not even an empty line.
void beginTopic(const char* banner)
{
    selftest::failed = 0;
    selftest::checks = 0;
    if (banner != nullptr)
        std::puts(banner);
}

// Keeps the order of blocks first, then items, which the group runner by option follows too.
void initBlocksAndItems()
{
    BlockRegistry::init();
    ItemRegistry::init();
}

// Recipes go last, once the blocks and items are registered.
void initBlocksItemsAndRecipes()
{
    initBlocksAndItems();
    Crafting::init();
}

// Reads only the function of each row, not its name. The count is trusted as given, so it must not
// exceed the length of the array; with 0 nothing runs.
void runTopicRows(const SelfTestRow* rows, int count)
{
    for (int i = 0; i < count; ++i)
        rows[i].fn();
}

// The verdict is the failed checks alone; the summary shows a topic that checked nothing.
int endTopic()
{
    // Reads the counters without clearing them, so they still hold the topic's totals after it
    // returns.
    std::printf("==== %d checks, %d failed ====\n", selftest::checks, selftest::failed);
    std::fflush(stdout);
    return selftest::failed != 0 ? 1 : 0;
}

} // namespace

// An overload of the function that takes an option: here the caller passes the rows themselves, so
// no name is looked up and none can be missing. It sets up no registry, so a topic that needs one
// must do that between beginTopic and its suites, as the functions below do.
int runTopicGroup(const char* banner, const SelfTestRow* rows, int count)
{
    beginTopic(banner);
    runTopicRows(rows, count);
    return endTopic();
}

// Sets up no registry here, so the suites rely on their own set-up or on what ran earlier in the
// process. The same goes for the other topics that go straight from banner to suites.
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

// Calls testCrafting without registering recipes first, unlike runStrongholdTests, which does so
// before the same suite.
int runCraftingTests()
{
    beginTopic("==== Tevak 2 crafting tests ====");
    testCrafting();
    return endTopic();
}

// Blocks and items are registered before the first suite; recipes are not.
int runPathfinderTests()
{
    beginTopic("==== Tevak 2 pathfinder tests ====");
    initBlocksAndItems();
    testPathfinder();
    testMobWorldEdits();
    testNeighborGathering();
    testMobNavigationGym();
    return endTopic();
}

// Starts with testMobNavigationGym, which also closes the pathfinder topic, so a failure there
// shows up in both.
int runMobAiTests()
{
    beginTopic("==== Tevak 2 mob AI tests ====");
    initBlocksAndItems();
    testMobNavigationGym();
    testMobAiIdleLife();
    testMobAiDerivedAnimation();
    return endTopic();
}

// testAchievements can also be run alone through runAchievementTests, and testSecondContent is
// part of the engine-upgrade topic as well.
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

// All ten suites share one pair of counters, so the summary gives a total for the topic and not a
// result for each suite.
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

// Has no banner, so apart from what the suite prints, the summary is the only line.
int runDodivuvTests()
{
    beginTopic(nullptr);
    testDodivuv();
    return endTopic();
}

// The names only label the rows; the functions are bound at compile time, so a misspelt suite
// fails to build.
const SelfTestRow kDimensionExpansionTopic[] = {
    {"testDimensionExpansion", testDimensionExpansion},
    {"testAdventureJournal", testAdventureJournal},
    {"testFluidParcels", testFluidParcels},
    {"testJadeRareEquipmentAndUtilities", testJadeRareEquipmentAndUtilities},
};
// Taken from the array, so it follows when a row is added or removed: four rows give 4. The cast
// turns the unsigned size into the int that runTopicGroup expects.
const int kDimensionExpansionTopicCount = static_cast<int>(std::size(kDimensionExpansionTopic));

int runDimensionExpansionTests()
{
    return runTopicGroup(nullptr, kDimensionExpansionTopic, kDimensionExpansionTopicCount);
}

int runZodazedTests()
{
    beginTopic(nullptr);
    testZodazed();
    testWorldPolish();
    return endTopic();
}

// Holds the same 32 suites in the same order as the "--selftest-net" group of the option table.
// The two lists are separate, so a suite added to one does not appear in the other.
const SelfTestRow kNetworkTopic[] = {
    {"testDiscordPresence", testDiscordPresence},
    {"testNet", testNet},
    {"testNetWorldSync", testNetWorldSync},
    {"testNetConcurrentWorldSync", testNetConcurrentWorldSync},
    {"testNetChunkServing", testNetChunkServing},
    {"testNetDistributedTerrainGeneration", testNetDistributedTerrainGeneration},
    {"testNetRemoteActivityAnchors", testNetRemoteActivityAnchors},
    {"testNetIndependentDimensions", testNetIndependentDimensions},
    {"testNetJadeDimensionAuthority", testNetJadeDimensionAuthority},
    {"testNetTwoClientChunkAgreement", testNetTwoClientChunkAgreement},
    {"testNetDeliveryConsistency", testNetDeliveryConsistency},
    {"testNetInterp", testNetInterp},
    {"testNetCombat", testNetCombat},
    {"testNetReconnect", testNetReconnect},
    {"testNetPlayerIdRecycling", testNetPlayerIdRecycling},
    {"testNetConnectionPhases", testNetConnectionPhases},
    {"testNetRelayHealthAndFallback", testNetRelayHealthAndFallback},
    {"testNetRelayStallAndRejoin", testNetRelayStallAndRejoin},
    {"testNetPunchKeepalive", testNetPunchKeepalive},
    {"testNetChunkTransferBound", testNetChunkTransferBound},
    {"testNetChunkRequestValidation", testNetChunkRequestValidation},
    {"testNetChat", testNetChat},
    {"testNetPlayerSkins", testNetPlayerSkins},
    {"testNetCrossBuildRefused", testNetCrossBuildRefused},
    {"testNetDirectSealed", testNetDirectSealed},
    {"testNetPathMigration", testNetPathMigration},
    {"testNetPunchthrough", testNetPunchthrough},
    {"testAddressFamilies", testAddressFamilies},
    {"testNetIpv6Punchthrough", testNetIpv6Punchthrough},
    {"testRelayCrypto", testRelayCrypto},
    {"testRelayLoopback", testRelayLoopback},
    {"testRelay32Players", testRelay32Players},
};
const int kNetworkTopicCount = static_cast<int>(std::size(kNetworkTopic));

int runNetworkTests()
{
    return runTopicGroup("==== Tevak 2 network tests ====", kNetworkTopic, kNetworkTopicCount);
}

// Does more than the "--selftest-session" group, which lists testCommands alone.
int runSessionFeatureTests()
{
    beginTopic("==== Tevak 2 session + Jade streaming tests ====");
    initBlocksItemsAndRecipes();
    testCommands();
    // Called directly and counted with the rest, since it runs between beginTopic and endTopic.
    checkJadeChunkStreaming();
    return endTopic();
}

// Adds checkZuvovozPhaseOne to the one suite listed for "--selftest-zuvovoz". Both run on
// registered blocks and items.
int runZuvovozTests()
{
    beginTopic("==== Tevak 2 Zuvovoz phase-one tests ====");
    initBlocksAndItems();
    testScareMode();
    checkZuvovozPhaseOne();
    return endTopic();
}

int runControllerInputTests()
{
    beginTopic("==== Tevak 2 controller-input tests ====");
    testControllerInputMath();
    testPlainTextFieldPaste();
    return endTopic();
}

// Prints no banner but does register blocks and items, so a null banner does not mean that a topic
// needs no set-up.
int runAveldraTests()
{
    beginTopic(nullptr);
    initBlocksAndItems();
    testMagicMushroomTrip();
    testMushroomHallucination();
    return endTopic();
}

// Runs the same suites in the same order as the "--selftest-expansion" group, so a change to one
// list has to be made in the other to keep them equal. The first three suites are also the last
// three of the menu topic.
int runExpansionTests()
{
    beginTopic("==== Tevak 2 expansion tests ====");
    testJorvPortalGun();
    testJorvGenomeV2();
    testJorvTuningWheel();
    testLiquidLubeCrucible();
    testCrucibleSolvable();
    testCruciblePropulsionRun();
    testCrucibleTurrets();
    testCrucibleCubesAndDrips();
    testCruciblePlatforms();
    testCrucibleGrillsContainmentCarry();
    testCruciblePipeStreams();
    testCrucibleGrillRules();
    testCrucibleSignals();
    testCrucibleTurretLasers();
    testCrucibleExitRoute();
    testGelApplyBatched();
    testFramePacing();
    testAdhesionWalk();
    testGelAudio();
    testGameModeWheel();
    testMainBossProgression();
    testJorvGenomeWire();
    return endTopic();
}

int runMusicTests()
{
    beginTopic(nullptr);
    testMusic();
    testProceduralScore();
    return endTopic();
}

// Mixes plain suites with seven functions of InventoryScreenTestAccess, which fit because a row
// takes any function of the right type. Their dotted names are not in the "--selftest-menu" group,
// so only this table runs them as part of the topic.
const SelfTestRow kMenuTopic[] = {
    {"testBootShells", testBootShells},
    {"inventoryScreen.reachablePanes", InventoryScreenTestAccess::reachablePanes},
    {"inventoryScreen.equipmentPane", InventoryScreenTestAccess::equipmentPane},
    {"inventoryScreen.searchFocus", InventoryScreenTestAccess::searchFocus},
    {"inventoryScreen.emptyBackpackDrop", InventoryScreenTestAccess::emptyBackpackDrop},
    {"inventoryScreen.creativeDragging", InventoryScreenTestAccess::creativeDragging},
    {"inventoryScreen.machineLayout", InventoryScreenTestAccess::machineLayout},
    {"inventoryScreen.tooltipText", InventoryScreenTestAccess::tooltipText},
    {"testMobModelReadability", testMobModelReadability},
    {"testModeGuide", testModeGuide},
    {"testRayTracingAabbs", testRayTracingAabbs},
    {"testFarTerrain", testFarTerrain},
    {"testFarTerrainCoverage", testFarTerrainCoverage},
    {"testPortalGun", testPortalGun},
    {"testJorvPortalGun", testJorvPortalGun},
    {"testJorvGenomeV2", testJorvGenomeV2},
    {"testJorvTuningWheel", testJorvTuningWheel},
};
// Gives 17 for the rows above, the seven inventory screen rows included.
const int kMenuTopicCount = static_cast<int>(std::size(kMenuTopic));

int runMenuTests()
{
    return runTopicGroup("==== Tevak 2 menu/theme tests ====", kMenuTopic, kMenuTopicCount);
}

// Sets up no registry before this long run of suites, so a suite placed here must not count on
// this function for blocks, items or recipes.
int runEngineUpgradeTests()
{
    beginTopic("==== Tevak 2 engine-upgrade tests ====");
    testPackedChunkVertex();
    testFluidParcels();
    testWaterMotion();
    testFluidMountainFlow();
    testFluidPriorityBudget();
    testAsteroidStrikes();
    testTornado();
    testPlayerSkins();
    testDynamicLighting();
    testGenFluidSeeds();
    testGraphicsPreset();
    testVulkanDevicePolicy();
    testRayTracingAabbs();
    testFarTerrain();
    testFarTerrainCoverage();
    testPlayerRagdoll();
    testChunkArenaReclaimsEmptySlabs();
    testOcclusionCulling();
    testDensityTerrain();
    testCrossChunkLighting();
    testSaving();
    testMovementSounds();
    testGoalTerrainStructures();
    testCurrentGoalFeatures();
    testJadeCitySkygridAndMovementFixes();
    testWildContentBatch();
    testTutorialWorld();
    // This check and testMetalFoundry after it are absent from the "--selftest-engine-upgrades"
    // group, which goes from testTutorialWorld straight to testSecondContent.
    checkRevavAriFirehouse();
    testMetalFoundry();
    testSecondContent();
    testPoopDimension();
    testClimateBirds();
    testScatlingExpansion();
    return endTopic();
}

// Registers blocks, items and recipes first, although its first two suites also run in the
// engine-upgrade topic without that step.
int runPhysicsEffectsTests()
{
    beginTopic("==== Tevak 2 physics/effects regression tests ====");
    initBlocksItemsAndRecipes();
    testPackedChunkVertex();
    testPlayerRagdoll();
    testPhysicsBallVsMobs();
    testElementalGearAndDungeons();
    return endTopic();
}

int runProgressionTests()
{
    beginTopic(nullptr);
    testArkProgression();
    return endTopic();
}

// Joins testAdventureJournal with two suites that have topics of their own, runProgressionTests
// and runSavingTests.
int runAdventureJournalTests()
{
    beginTopic("==== Tevak 2 Adventure Journal tests ====");
    testAdventureJournal();
    testArkProgression();
    testSaving();
    return endTopic();
}

int runTextureTests()
{
    beginTopic("==== Tevak 2 texture tests ====");
    testRegistries();
    testSpawnEggs();
    testDecorRegression();
    return endTopic();
}

// Registers everything before testSaving, whereas the journal, engine-upgrade and Cirrus topics
// call the same suite with no set-up of their own.
int runSavingTests()
{
    beginTopic("==== Tevak 2 save-format tests ====");
    initBlocksItemsAndRecipes();
    testSaving();
    return endTopic();
}

// Recipes have to be in place before the suites start, as testCrafting is the second of them.
int runStrongholdTests()
{
    beginTopic("==== Tevak 2 stronghold tests ====");
    initBlocksItemsAndRecipes();
    testPortals();
    testCrafting();
    testStructures();
    return endTopic();
}

// Shares testLeadAndFence with the animal topic, so a change to that suite affects the totals of
// both.
int runFishingTests()
{
    beginTopic("==== Tevak 2 fishing/animal tests ====");
    testFishingGame();
    testLeadAndFence();
    return endTopic();
}

int runAnimalTests()
{
    beginTopic("==== Tevak 2 animal tests ====");
    testBreeding();
    testPassiveMobStepUp();
    testLeadAndFence();
    testNewEntityBehaviors();
    testClimateBirds();
    testVillagerRemoval();
    testVillagerTrading();
    testVillagerJobs();
    return endTopic();
}

// Registers blocks and items but no recipes, so testSaving runs here with less set-up than in
// runSavingTests.
int runRiverGraphTests()
{
    beginTopic("==== Tevak 2 river-graph tests ====");
    initBlocksAndItems();
    testRiverGraph();
    testSaving();
    return endTopic();
}

// Apart from testCirrusDimension, its suites are reused from other topics, so a failure here need
// not come from the first one.
int runCirrusTests()
{
    beginTopic("==== TEVAK 2 Cirrus tests ====");
    testCirrusDimension();
    testLiquidLubeCrucible();
    testSpawnEggs();
    testCrafting();
    testSaving();
    return endTopic();
}

int runTntTests()
{
    beginTopic("==== Tevak 2 TNT tests ====");
    testCrazyTnt();
    testRealisticTnt();
    return endTopic();
}

} // namespace tevak2
