/*
 * Declares the suites so that a table in one source file can point at functions defined in many
 * others. They share the signature of SelfTestRow::fn, which lets a row hold the function's
 * address directly. Results travel through the process-wide counters instead of a return value, so
 * a suite has to make its checks on the thread that runs it. The order of the declarations has no
 * effect on the order of a run, which follows the table.
 */
#pragma once

// Every self-check suite: no arguments, no result; each reports through the
// check counters of SelfTest.h.
namespace tevak2 {

// A declaration alone runs nothing: runSelfTests reaches a suite through a row, and filters match
// the name in that row, not the function's name. A suite must also do its own setup, such as
// initialising the registries, because a filter can select it alone and then no earlier suite has
// run.
void testPackedChunkVertex();
void testDynamicLighting();
void testTextMetrics();
void testReturningPlayerOpening();
void testCoords();
void testRegistries();
void testDecorRegression();
void testChunkWorld();
void testFluidMountainFlow();
// The tint and mesh phases that close testFluidMountainFlow.
void testFluidMountainFlowTintAndMesh();
void testFluidPriorityBudget();
void testCrazyTnt();
void testRealisticTnt();
void testOhioBiome();
void testOverworldCavesAndAnthills();
void testWhitespaceBiome();
void testWorldGenShape();
void testMacroWorldgenV16();
void testOverworldV21Revamp();
void testOverworldV22Features();
void testTransparentMeshOrder();
void testRiverGraph();
void testLighting();
void testGenFluidSeeds();
void testGraphicsPreset();
void testVulkanDevicePolicy();
void testRayTracingAabbs();
void testChunkArenaReclaimsEmptySlabs();
void testOcclusionCulling();
void testDensityTerrain();
void testPaletteSection();
void testSectionMemory();
void testCrossChunkLighting();
void testRelightQueue();
void testIncrementalLightingMatchesFull();
void testIncrementalCrossChunkLightingMatchesFull();
void testChatEditing();
void testCommands();
void testCommandSuggest();
void testGameRules();
void testAttributes();
void testPlainTextFieldPaste();
void testSnapshotLightRace();
void testSnapshotBorders();
void testPhantomChunkHeal();
void testMeshSchedulerWakesOnEdit();
void testNetDistributedTerrainGeneration();
void testAddressFamilies();
void testPhysics();
void testSaving();
void testSwordCharge();
void testControllerInputMath();
void testWheeledMovement();
void testPlayerSlide();
void testGameModes();
void testDifficulty();
void testUltraMode();
void testTerraMode();
void testInvOps();
void testCrafting();
void testFarTerrain();
void testFarTerrainCoverage();
void testWhitespaceHudDissolution();
void testViewBobbing();
void testFramePacing();
void testPlayerRagdoll();
void testPathfinder();
void testNeighborBrainLearning();
void testNeighborTactics();
void testNeighborGathering();
void testMobWorldEdits();
void testPebbleProjectile();
void testBreeding();
void testCombat();
void testMeleeLosItemClumpAndMoonAsteroid();
void testJadeTutorial();
void testTutorialWorld();
// Not a table row: the topic runner of The Second runs it.
void testSecondContent();
void testMobAiIdleLife();
// Not a table row: the pathfinder and mob AI topic runners run it.
void testMobNavigationGym();
void testPassiveMobStepUp();
void testLeadAndFence();
void testCampfireCooking();
void testMetalFoundry();
void testJadeOilFields();
void testPowerGrid();
void testJadeMachines();
void testCompleteJadeMachineProgression();
void testJadePollution();
void testJadeTechEndToEnd();
void testTechScanDiagnostics();
void testPhysicsBallVsMobs();
void testNewEntityBehaviors();
void testSkeletonBlastlingSiege();
void testBlastlingNeutralTargeting();
void testSpidersNeutralDuringDay();

} // namespace tevak2
