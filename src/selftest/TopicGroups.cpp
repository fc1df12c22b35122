/*
 * Maps a command-line option to a list of suite names and runs them as one group. The names are
 * looked up in the shared suite table only when the group runs, so this code needs no declaration
 * of the suites, but a misspelt name shows up at run time and not at compile time. Results gather
 * in the global counters of selftest, which are cleared before the first suite and turned into the
 * summary and exit status after the last.
 */
#include "selftest/TopicGroups.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "selftest/SelfTest.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace tevak2 {
namespace {

// Each value includes the set-up of the one before it. With None the group fills no registry, and
// its suites must manage with what they set up themselves or find already there.
enum class TopicInit { None, BlocksItems, BlocksItemsRecipes };

struct TopicGroup {
    const char* option;
    const char* banner; // null: none
    TopicInit init;
    // A view that does not own its names. The array behind it lives as long as the table entry it
    // was written in, so a copy of a group must not outlive the table.
    std::initializer_list<const char*> suites;
};

// Options must be unique, because the first match wins and later ones are never reached. A suite
// may be listed in several groups: testSaving, for one, is in the engine-upgrade, journal, saving,
// river-graph and Cirrus groups. Suites run from left to right.
const TopicGroup kTopicGroups[] = {
    {"--selftest-dodivuv", nullptr, TopicInit::None, {"testDodivuv"}},
    {"--selftest-dimensions", nullptr, TopicInit::None,
     {"testDimensionExpansion", "testAdventureJournal", "testFluidParcels", "testJadeRareEquipmentAndUtilities"}},
    {"--selftest-fourest", nullptr, TopicInit::None, {"testZodazed", "testWorldPolish"}},
    {"--selftest-net", "==== Tevak 2 network tests ====", TopicInit::None,
     {"testDiscordPresence", "testNet", "testNetWorldSync", "testNetConcurrentWorldSync", "testNetChunkServing",
      "testNetDistributedTerrainGeneration", "testNetRemoteActivityAnchors", "testNetIndependentDimensions",
      "testNetJadeDimensionAuthority", "testNetTwoClientChunkAgreement", "testNetDeliveryConsistency", "testNetInterp",
      "testNetCombat", "testNetReconnect", "testNetPlayerIdRecycling", "testNetConnectionPhases",
      "testNetRelayHealthAndFallback", "testNetRelayStallAndRejoin", "testNetPunchKeepalive",
      "testNetChunkTransferBound", "testNetChunkRequestValidation", "testNetChat", "testNetPlayerSkins",
      "testNetCrossBuildRefused", "testNetDirectSealed", "testNetPathMigration", "testNetPunchthrough",
      "testAddressFamilies", "testNetIpv6Punchthrough", "testRelayCrypto", "testRelayLoopback", "testRelay32Players"}},
    {"--selftest-session", "==== Tevak 2 session + Jade streaming tests ====", TopicInit::BlocksItemsRecipes,
     {"testCommands"}},
    {"--selftest-progression", nullptr, TopicInit::None, {"testArkProgression"}},
    {"--selftest-zuvovoz", "==== Tevak 2 Zuvovoz phase-one tests ====", TopicInit::BlocksItems, {"testScareMode"}},
    {"--selftest-controller", "==== Tevak 2 controller-input tests ====", TopicInit::None,
     {"testControllerInputMath", "testPlainTextFieldPaste"}},
    {"--selftest-menu", "==== Tevak 2 menu/theme tests ====", TopicInit::None,
     {"testBootShells", "testMobModelReadability", "testModeGuide", "testRayTracingAabbs", "testFarTerrain",
      "testFarTerrainCoverage", "testPortalGun", "testJorvPortalGun", "testJorvGenomeV2", "testJorvTuningWheel"}},
    {"--selftest-music", nullptr, TopicInit::None, {"testMusic", "testProceduralScore"}},
    {"--selftest-expansion", "==== Tevak 2 expansion tests ====", TopicInit::None,
     {"testJorvPortalGun", "testJorvGenomeV2", "testJorvTuningWheel", "testLiquidLubeCrucible", "testCrucibleSolvable",
      "testCruciblePropulsionRun", "testCrucibleTurrets", "testCrucibleCubesAndDrips", "testCruciblePlatforms",
      "testCrucibleGrillsContainmentCarry", "testCruciblePipeStreams", "testCrucibleGrillRules", "testCrucibleSignals",
      "testCrucibleTurretLasers", "testCrucibleExitRoute", "testGelApplyBatched", "testFramePacing",
      "testAdhesionWalk", "testGelAudio", "testGameModeWheel", "testMainBossProgression", "testJorvGenomeWire"}},
    {"--selftest-aveldra", nullptr, TopicInit::BlocksItems, {"testMagicMushroomTrip", "testMushroomHallucination"}},
    {"--selftest-engine-upgrades", "==== Tevak 2 engine-upgrade tests ====", TopicInit::None,
     {"testPackedChunkVertex", "testFluidParcels", "testWaterMotion", "testFluidMountainFlow",
      "testFluidPriorityBudget", "testAsteroidStrikes", "testTornado", "testPlayerSkins", "testDynamicLighting",
      "testGenFluidSeeds", "testGraphicsPreset", "testVulkanDevicePolicy", "testRayTracingAabbs", "testFarTerrain",
      "testFarTerrainCoverage", "testPlayerRagdoll", "testChunkArenaReclaimsEmptySlabs", "testOcclusionCulling",
      "testDensityTerrain", "testCrossChunkLighting", "testSaving", "testMovementSounds",
      "testGoalTerrainStructures", "testCurrentGoalFeatures", "testJadeCitySkygridAndMovementFixes",
      "testWildContentBatch", "testTutorialWorld", "testSecondContent", "testPoopDimension", "testClimateBirds",
      "testScatlingExpansion"}},
    {"--selftest-physics-effects", "==== Tevak 2 physics/effects regression tests ====",
     TopicInit::BlocksItemsRecipes,
     {"testPackedChunkVertex", "testPlayerRagdoll", "testPhysicsBallVsMobs", "testElementalGearAndDungeons"}},
    {"--selftest-journal", "==== Tevak 2 Adventure Journal tests ====", TopicInit::None,
     {"testAdventureJournal", "testArkProgression", "testSaving"}},
    {"--selftest-textures", "==== Tevak 2 texture tests ====", TopicInit::None,
     {"testRegistries", "testSpawnEggs", "testDecorRegression"}},
    {"--selftest-saving", "==== Tevak 2 save-format tests ====", TopicInit::BlocksItemsRecipes, {"testSaving"}},
    {"--selftest-strongholds", "==== Tevak 2 stronghold tests ====", TopicInit::BlocksItemsRecipes,
     {"testPortals", "testCrafting", "testStructures"}},
    {"--selftest-fishing", "==== Tevak 2 fishing/animal tests ====", TopicInit::None,
     {"testFishingGame", "testLeadAndFence"}},
    {"--selftest-animals", "==== Tevak 2 animal tests ====", TopicInit::None,
     {"testBreeding", "testPassiveMobStepUp", "testLeadAndFence", "testNewEntityBehaviors", "testClimateBirds",
      "testVillagerRemoval", "testVillagerTrading", "testVillagerJobs"}},
    {"--selftest-rivergraph", "==== Tevak 2 river-graph tests ====", TopicInit::BlocksItems,
     {"testRiverGraph", "testSaving"}},
    {"--selftest-cirrus", "==== TEVAK 2 Cirrus tests ====", TopicInit::None,
     {"testCirrusDimension", "testLiquidLubeCrucible", "testSpawnEggs", "testCrafting", "testSaving"}},
    {"--selftest-tnt", "==== Tevak 2 TNT tests ====", TopicInit::None, {"testCrazyTnt", "testRealisticTnt"}},
};

// Compares the text of the names, not their pointers, and must match exactly, including case. The
// result points into the shared table and is not to be freed; null means that no row has the name.
const SelfTestRow* topicSuite(const char* name)
{
    for (int i = 0; i < kSelfTestCount; ++i)
        if (std::strcmp(kSelfTests[i].name, name) == 0)
            return &kSelfTests[i];
    return nullptr;
}

} // namespace

int runTopicGroup(const char* option)
{
    for (const TopicGroup& g : kTopicGroups) {
        // Skips to the next group until the whole option matches, so a prefix such as
        // "--selftest-t" does not select "--selftest-tnt".
        if (std::strcmp(g.option, option) != 0)
            continue;
        // The counters are global and the checks add to them, so anything counted earlier in the
        // process would otherwise end up in this group's summary and exit status.
        selftest::failed = 0;
        selftest::checks = 0;
        if (g.banner != nullptr)
            std::puts(g.banner);
        // Blocks are set up before items, and recipes after both. BlocksItemsRecipes passes
        // through this branch as well as the next one.
        if (g.init != TopicInit::None) {
            BlockRegistry::init();
            ItemRegistry::init();
        }
        if (g.init == TopicInit::BlocksItemsRecipes)
            Crafting::init();
        // Collects unknown names so they can be reported together after the suites. The separator
        // goes in only once there is text, so two missing names a and b read "a, b".
        std::string missing;
        for (const char* name : g.suites) {
            // A found suite runs at once, and a missing one does not stop those after it.
            if (const SelfTestRow* row = topicSuite(name))
                row->fn();
            else
                missing += std::string(missing.empty() ? "" : ", ") + name;
        }
        // Missing names are only reported. They do not raise the failed count, so a group in which
        // no name was found prints 0 checks and still returns 0.
        if (!missing.empty())
            std::printf("[selftest] not in the suite table yet: %s\n", missing.c_str());
        std::printf("==== %d checks, %d failed ====\n", selftest::checks, selftest::failed);
        // Output to a file or pipe is usually buffered; flushing gets the summary out even if the
        // process ends abruptly afterwards.
        std::fflush(stdout);
        // Reduced to 0 or 1 because many systems keep only the low eight bits of an exit status:
        // 256 failures returned as they are would read as success.
        return selftest::failed != 0 ? 1 : 0;
    }
    // Reached only when no option matched, with the counters untouched and nothing printed.
    return -1;
}

} // namespace tevak2
