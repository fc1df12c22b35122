// Suites whose Parts fix how many checks they make: each runs alone, passes,
// and makes exactly that many, so a check added beside the specified ones (or
// one lost) shows here.

#include "support/SuiteTally.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

TEST(SuiteCounts, EachSuiteMakesTheChecksItsPartFixes)
{
    const struct {
        const char* suite;
        int checks;
    } rows[] = {
        // The mode, two biomes, four counts of the ark chunk, the altar and two of the open sea.
        {"testNoahsArkDimension", 10},
        {"testJorvTuningWheel", 16},
        {"testGameModeWheel", 18},
        {"testWildlifeUpdate", 115},
        // Nine of the turn and the view (one of them nine finite elements), then
        // ten of the ride up the wall, over the ceiling and back off.
        {"testStickyToskoSurfaces", 23},
        // 4 level views, 321 wall views twice plus three, 177 ceiling views twice, 10 of the eye, the roll.
        {"testCameraScreenUpBlend", 1014},
        {"testBouncyMobLedges", 6},
        {"testToskoSpringBounce", 4},
        // 1332 of the catalogue's 36 buildings and 630 pairs; the spawned villager is variant 4.
        {"testVillagerTrading", 1385},
        // 71 fixed at build time; ten cards of 50 rows in all.
        {"testModeGuide", 241},
        {"inventoryScreen.searchFocus", 24},
        {"inventoryScreen.emptyBackpackDrop", 168},
        {"player.slide", 26},
        {"testBusOrientation", 4},
        // 7225 of them in the prerequisite graph; 28 of the compass bar and the locator fold.
        {"testAdventureJournal", 7339},
        // Eleven and three fixed at build time; 65 table rows of four checks; the ephedra found.
        {"testAchievements", 321},
        // The registry checks round the atlas and asset checks, six asset pictures among them.
        {"testRegistries", 24552},
        // 14 checks of the whirlpool, the cow carried round the drain among them, and 19 of the currents.
        {"testWaterMotion", 33},
        // 43 for the school, 210 for the Ohio gate, 4097 for the caves and, at the
        // waterfall seed 1337 finds, 4 + 762 for its cells, seeds and river columns.
        {"testWorldPolish", 5116},
        // The Latte islands with fixed seeds; 276 of them are the two always-holding
        // checks of each of the 138 living kinds, between the pen and the caged boss.
        {"testCirrusDimension", 758118},
        // 34 checks and five that hold by construction.
        {"testMobWorldEdits", 39},
        // Six checks of the marker and the reward, five fixed ones, six of the cast and the hook.
        {"testFishingGame", 17},
        {"testCommands", 141},
        {"testGameRules", 54},
        // Eleven and three fixed at build time.
        {"testChatEditing", 14},
        {"testCommandSuggest", 5},
        {"testMobPackTactics", 5},
        {"testBlastlingNeutralTargeting", 4},
        {"testSpidersNeutralDuringDay", 2},
        {"testPebbleProjectile", 6},
        {"testTextMetrics", 4},
        {"inventoryScreen.tooltipText", 29},
        {"testJadePollution", 8},
        {"testLeadAndFence", 11},
        {"testPassiveMobStepUp", 4},
        // With the one note the board holds in the grid step.
        {"inventoryScreen.noteBoard", 22},
        // With a block that has a distinct front face.
        {"testItemModels", 31},
        {"testEvcoDealershipHeist", 70},
        {"testCrucibleExitRoute", 22},
        {"testRelayProxiedClients", 14},
        {"testWhitespaceHudDissolution", 4},
        {"testReturningPlayerOpening", 5},
        // 240 walking frames and 300 swimming frames among them.
        {"testViewBobbing", 568},
        // Two landings, the wall, three overlaps, four rays, the step up and two that
        // hold by construction before the downward ray's cell and face.
        {"testPhysics", 19},
        {"testWildfire", 46},
        // 11 of the chunk, 6 + 99 + 4 of the level records, 35 + 48 + 10 + 25 + 14
        // of the older images and the current format, and 19 of the region files.
        {"testSaving", 271},
        {"testAsteroidStrikes", 15},
        // The peer's portal seen closed counts once per entry of that peer (one).
        {"testNetChat", 27},
        // With the scratch folder that holds the id file and the socket.
        {"testDiscordPresence", 21},
        {"testAccountCodes", 6},
        {"testProfileSanitize", 7},
        // 3 of the mode with 6 and 5 fixed beside them, 10 pure moves, 3 + 4 + 2 on the strip, 2 of the stairs.
        {"testTerraMode", 35},
        // 12 layouts x (4 furnaces of 15, 10, two of 12, 10, the foundry 5), then 12 hotbar gaps and 4 search points.
        {"inventoryScreen.machineLayout", 1324},
        {"testTevak4", 77},
        // 26 + 9900 + 4 + 3, one per model vertex (288), then 8 + 4 + 6 + 5 + 5 + 7 + 6.
        {"testPumpShotgun", 10262},
        {"testDodivuv", 1405},
        // 294912 of them the fill hook's own height check, one per cell it is handed.
        {"testUntrustedInputHardening", 295018},
        // One per grant in order and one per edited cell of the clean pass.
        {"testNetDeliveryConsistency", 4871},
        // 22 of the command, 45 that hold by construction, 6 of the clock, fluid and fire.
        {"testTimeSpeed", 73},
        // 15 and one per surface site of the window, 33 in this world.
        {"testGoalTerrainStructures", 48},
        // 4225 macro samples, 1849 Inferno columns and 2304 ceiling cells among them.
        {"testMacroWorldgenV16", 8389},
        // Its 76 regions each check the bounding query.
        {"testOverworldV21Revamp", 94},
        // 97 uranium cells of the creek among them.
        {"testSnowyRevavAriAndOil", 151},
        // 506 of the nine flow phases, 116 of the tints, fluid cell edits and meshes.
        {"testFluidMountainFlow", 622},
        // 2589 spacing pairs of the three seeds' windows among them.
        {"testStructures", 2818},
        // 44 records, recipes and loot; 6533 of the Vadez Uzed world; 756 oil discs of 81 cells.
        {"testWildContentBatch", 71870},
        // 139011 loot stacks twice over, 256 floor cells of the rainbow run and of the far ground.
        {"testElementalGearAndDungeons", 278768},
        // Twelve dimension paths, one forge recipe listed with its steel output.
        {"testCrafting", 304},
        // One controller run per moveset and gravity: 15 runs.
        {"testPortalGun", 645},
        // One check per size code: 256.
        {"testCruciblePlatforms", 278},
        {"testLiquidLubeCrucible", 3237},
        {"testGraphicsPreset", 59},
        // With the two instrument fonts and the optional probe left unset.
        {"testMusic", 508},
        // 31 further gun takes and 11 loop beds.
        {"testDimensionalGunSounds", 137},
        {"testLighting", 7},
        // Seven of the torch at the border, five of the shaft, two of the stitch audit.
        {"testCrossChunkLighting", 14},
        {"testRelightQueue", 14},
        {"testRealisticTnt", 66},
        // Constant arithmetic of the chunk, cell, section and region rules.
        {"testCoords", 22},
        // The moves, camera, grabs and lives its scenarios name, with the fixed ones
        // beside the mode name and before the level file; the kinds of each move are
        // a unit test's.
        {"testSolMode", 746},
        {"testCrazyTnt", 145},
        {"testChiselsAndBits", 87},
        {"testNeighborGathering", 24},
        // 2 settled, 3 of the egg, 15 dimensions twice, 2 admitted, 4 restored.
        {"testVillagerRemoval", 41},
        {"testVillagerJobs", 10},
        {"testNeighborTactics", 23},
        // With the boss's three drop rows.
        {"testZorvek", 34},
        // 137 x 12 + 36 of the egg items and 412 of the spawn sweep among them.
        {"testSpawnEggs", 2583},
        // 65 that print on failure and 35 with constant conditions.
        {"testCombat", 100},
        // 91 kinds of three checks, then 7, 7 and 1.
        {"testThreatGuide", 288},
        {"testScareMode", 51},
        // Two at run time, 34 fixed at build time.
        {"testGameModes", 36},
        // All fixed at build time.
        {"testDifficulty", 21},
        {"testChunkArenaReclaimsEmptySlabs", 9},
        // 6 section masks, 6 + 9 + 2 of three maps, 32 random trials of 9, 2 of the detour.
        {"testOcclusionCulling", 313},
        // 359 and one per pair of takes of the eleven varied sounds (85 pairs).
        {"testMovementSounds", 444},
        // 379 of the items, doses, forage, audio and stacking; 1498 of the journey.
        {"testMagicMushroomTrip", 1877},
        {"testStolenCars", 68},
        // Three per column of 16641 among them, and 300 pairs of bird names.
        {"testClimateBirds", 50311},
        {"testNeighborBrainLearning", 28},
        {"testSkeletonBlastlingSiege", 4},
        // With a buried oil sample found.
        {"testJadeOilFields", 8},
        {"testPowerGrid", 43},
        {"testJadeMachines", 409},
        // With oil drained; 600 of them the ticks after the cut.
        {"testJadeTechEndToEnd", 611},
        // With every looked-up node present.
        {"testTechScanDiagnostics", 38},
        {"testJadeTutorial", 64},
        {"testJorvGenomeWire", 8},
        {"testCrucibleSolvable", 56},
        {"testCrucibleTurrets", 7},
        // With the wall spot found.
        {"testCrucibleCubesAndDrips", 9},
        // 11 for each of the two chambers with grills.
        {"testCrucibleGrillRules", 22},
        // Two per grill and one, five of containment, five of the carry.
        {"testCrucibleGrillsContainmentCarry", 17},
        // Six of the far edge and the top, six fixed at build time.
        {"testPackedChunkVertex", 12},
        {"testTransparentMeshOrder", 4},
        // Three fixed, then 16 with two of them again after compaction.
        {"testPaletteSection", 21},
        {"testSectionMemory", 3},
        {"testPhantomChunkHeal", 2},
        {"testSnapshotBorders", 4},
        {"testSnapshotLightRace", 4},
        {"testMeshSchedulerWakesOnEdit", 11},
        {"testIncrementalLightingMatchesFull", 2},
        {"testIncrementalCrossChunkLightingMatchesFull", 2},
        // The river column found, then four of its water.
        {"testGeneratedWaterSurvivesFlow", 5},
        {"testOverworldCavesAndAnthills", 2},
        // The Blank Room column found, then its snow.
        {"testWhitespaceBiome", 2},
        {"testDynamicLighting", 13},
        {"testVulkanDevicePolicy", 7},
        // With the one that always holds after the arrival line.
        {"testFluidPriorityBudget", 7},
        // Two of the 6000 frames, four that always hold.
        {"testFramePacing", 6},
        {"testGelApplyBatched", 7},
        {"testPlainTextFieldPaste", 8},
        {"testToskoEdgeWrap", 8},
        {"testRiddenToskoMountainClimb", 3},
        // Five of them fixed at build time before the asteroid's.
        {"testMeleeLosItemClumpAndMoonAsteroid", 16},
        // Two that always hold first in each.
        {"testToskoPet", 22},
        {"testGubbyPet", 13},
        // Ten of the fixed tables, ten of the journal steps.
        {"testMainBossProgression", 20},
        // 27 with the accepted fish made four times.
        {"testCampfireCooking", 30},
    };
    for (const auto& r : rows) {
        void (*fn)() = nullptr;
        for (int i = 0; i < kSelfTestCount; ++i)
            if (std::string(kSelfTests[i].name) == r.suite)
                fn = kSelfTests[i].fn;
        ASSERT_NE(fn, nullptr) << r.suite;
        const testsupport::SuiteTally tally = testsupport::runTallied([&] { fn(); });
        const std::string& out = tally.out;
        EXPECT_EQ(tally.checks, r.checks) << r.suite;
        EXPECT_EQ(tally.failed, 0) << r.suite << "\n" << out;
    }
}

// The pathfinder scenes make 25 checks when every path is found.
TEST(SuiteCounts, ThePathfinderScenesMakeTheirOwnChecks)
{
    const testsupport::SuiteTally tally = testsupport::runTallied([&] { testPathfinder(); });
    const std::string& out = tally.out;
    EXPECT_EQ(tally.checks, 25);
    EXPECT_EQ(tally.failed, 0) << out;
}

// The suites no row of the table runs (the topic runners and these tests run
// them) pass and make their own counts.
TEST(SuiteCounts, TheSuitesOutsideTheTablePass)
{
    const struct {
        void (*fn)();
        const char* suite;
        int checks;
    } rows[] = {
        {testChunkStreaming, "testChunkStreaming", 77},
        {testMobNavigationGym, "testMobNavigationGym", 11},
    };
    BlockRegistry::init();
    ItemRegistry::init();
    for (const auto& r : rows) {
        const testsupport::SuiteTally tally = testsupport::runTallied([&] { r.fn(); });
        const std::string& out = tally.out;
        EXPECT_EQ(tally.checks, r.checks) << r.suite;
        EXPECT_EQ(tally.failed, 0) << r.suite << "\n" << out;
    }
}

// The Jade progression (73 with one diamond stack on the page) and the
// foundry (50), which only its topic runner runs, each make their own count.
TEST(SuiteCounts, TheJadeProgressionAndTheFoundryMakeTheirOwnChecks)
{
    const struct {
        void (*fn)();
        int checks;
    } rows[] = {{testCompleteJadeMachineProgression, 73}, {testMetalFoundry, 50}};
    for (const auto& r : rows) {
        const testsupport::SuiteTally tally = testsupport::runTallied([&] { r.fn(); });
        const std::string& out = tally.out;
        EXPECT_EQ(tally.checks, r.checks);
        EXPECT_EQ(tally.failed, 0) << out;
    }
}

// Suites whose Parts give their checks step by step; each count is the sum of
// its steps, so a check added beside them (or one lost) shows here.
TEST(SuiteCounts, SuitesCountedStepByStepMakeTheirSteps)
{
    const struct {
        void (*fn)();
        const char* suite;
        int checks;
    } rows[] = {
        // 12 of the campus, 21 + 4 always-holding of the sea, 17 of the structures,
        // 20 + 1 always-holding of the campaign, 91 of the World Cup, 7 of the tick.
        {testScatlingExpansion, "testScatlingExpansion", 173},
        // 928 of the generators, table and registries; 37 of the world queries.
        {testSecondContent, "testSecondContent", 965},
        // 1 + 11 by construction + 1 + 2 + 11 markers, 57 route cells, 6 rays, 5 of the pet.
        {testWinterQuest, "testWinterQuest", 94},
        // 23 of the causeways, 21 of the chests and guides (with more than one lair).
        {testLatteGuideAndCauseways, "testLatteGuideAndCauseways", 44},
        {testNewEntityBehaviors, "testNewEntityBehaviors", 108},
        // 11 until the chunk arrives (the decoded record in one), 6 of the chunk and 1 per late edit.
        {testNetChunkServing, "testNetChunkServing", 18},
        // 3 layers, 2 of the hash, 4 of the legacy skin, the refusal, the file,
        // 18 arm directions, the rest pose twice and the offset.
        {testPlayerSkins, "testPlayerSkins", 32},
        // 2 + 2 of the faces and the box, 3 up the wall, 3 along the ceiling, 2
        // looking down, 4 letting go, the bare wall, the coat's edge, the side
        // wall and the 3 chambers.
        {testAdhesionWalk, "testAdhesionWalk", 22},
        // 8 of the sealed frames, 13 of the eleven invite rows, 6 of the links.
        {testRelayCrypto, "testRelayCrypto", 27},
        // 1 + 2 + 1 to the direct path, 4 after the stall, 3 on the relay's
        // return; 1 + 2 + 1 to the full seat, 1 after the second stall, 2 + 3
        // on the way back into it.
        {testNetRelayStallAndRejoin, "testNetRelayStallAndRejoin", 21},
        // 2 joins, 2 connected, 8 of the first exchange, 3 of the changed skin.
        {testNetPlayerSkins, "testNetPlayerSkins", 15},
    };
    // The winter suite leaves the tables to the runner.
    BlockRegistry::init();
    ItemRegistry::init();
    for (const auto& r : rows) {
        const testsupport::SuiteTally tally = testsupport::runTallied([&] { r.fn(); });
        const std::string& out = tally.out;
        EXPECT_EQ(tally.checks, r.checks) << r.suite;
        EXPECT_EQ(tally.failed, 0) << r.suite << "\n" << out;
    }
}

// The ragdoll's steps alone: 4 + 12 + 6 at the tumble, 4 standing, 4 getting up,
// 8 falling back, 3 recovering, 4 + 2 for the soft launch and jelly, four per
// body in each of 90 settling frames and one after, 3 + 3 at the end. The
// hand-set drive and tip rows live in the unit tests.
TEST(SuiteCounts, TheRagdollMakesOnlyItsStepChecks)
{
    const testsupport::SuiteTally tally = testsupport::runTallied([&] { testPlayerRagdoll(); });
    const std::string& out = tally.out;
    EXPECT_EQ(tally.checks, 2214);
    EXPECT_EQ(tally.failed, 0) << out;
}

// Shift-clicking a stack into each machine screen fills only the slots that
// screen shows; no row of the table runs it, so it runs here.
TEST(SuiteCounts, ShiftClickIntoAMachineFillsOnlyTheSlotsItShows)
{
    const testsupport::SuiteTally tally = testsupport::runTallied([&] { InventoryScreenTestAccess::machineShiftClick(); });
    const std::string& out = tally.out;
    EXPECT_EQ(tally.checks, 96);
    EXPECT_EQ(tally.failed, 0) << out;
}

// The loopback session suites, apart from the table so their waits run beside
// it. A machine with no IPv6 stack leaves the IPv6 suite out with no check.
TEST(SuiteCounts, TheLoopbackSessionSuitesMakeTheirSteps)
{
    const struct {
        void (*fn)();
        const char* suite;
        int checks;
        const char* skipLine;
    } rows[] = {
        {testNetConnectionPhases, "testNetConnectionPhases", 43, nullptr},
        {testNetReconnect, "testNetReconnect", 6, nullptr},
        // 5, then 7 in each of 300 cycles, then 1 and one per remaining id (3).
        {testNetPlayerIdRecycling, "testNetPlayerIdRecycling", 2109, nullptr},
        {testNetCrossBuildRefused, "testNetCrossBuildRefused", 8, nullptr},
        // 32 of them the opens of the flood sockets.
        {testNetDirectSealed, "testNetDirectSealed", 47, nullptr},
        {testNetPunchthrough, "testNetPunchthrough", 17, nullptr},
        {testNetPathMigration, "testNetPathMigration", 25, nullptr},
        {testNetPunchKeepalive, "testNetPunchKeepalive", 11, nullptr},
        {testNetIpv6Punchthrough, "testNetIpv6Punchthrough", 10, "  (skipped: no IPv6 stack)\n"},
        {testNetConcurrentWorldSync, "testNetConcurrentWorldSync", 35, nullptr},
        // With one request left of the duplicates.
        {testNetChunkRequestValidation, "testNetChunkRequestValidation", 10, nullptr},
        {testNetRelayHealthAndFallback, "testNetRelayHealthAndFallback", 18, nullptr},
        // The pristine chunk's count and its position are two.
        {testNetWorldSync, "testNetWorldSync", 30, nullptr},
        {testNetDistributedTerrainGeneration, "testNetDistributedTerrainGeneration", 2, nullptr},
        // Both chunks arrive.
        {testNetTwoClientChunkAgreement, "testNetTwoClientChunkAgreement", 15, nullptr},
        // 12 of the client's snapshot pages and fragments, then 39 of its own.
        {testNetRemoteActivityAnchors, "testNetRemoteActivityAnchors", 51, nullptr},
    };
    BlockRegistry::init();
    ItemRegistry::init();
    for (const auto& r : rows) {
        const testsupport::SuiteTally tally = testsupport::runTallied([&] { r.fn(); });
        const std::string& out = tally.out;
        const bool skipped = r.skipLine && out.find(r.skipLine) != std::string::npos;
        EXPECT_EQ(tally.checks, skipped ? 0 : r.checks) << r.suite << "\n" << out;
        EXPECT_EQ(tally.failed, 0) << r.suite << "\n" << out;
    }
}

// The chunk transfer suite makes 12 checks and two for each whole copy of the
// chunk that arrives; the repeated requests may bring more than one.
TEST(SuiteCounts, TheChunkTransferBoundMakesTwelveAndTwoPerCopy)
{
    const testsupport::SuiteTally tally = testsupport::runTallied([&] { testNetChunkTransferBound(); });
    const std::string& out = tally.out;
    const int made = tally.checks;
    EXPECT_GE(made, 14) << out;
    EXPECT_EQ((made - 12) % 2, 0) << made << "\n" << out;
    EXPECT_EQ(tally.failed, 0) << out;
}
