#pragma once

// Every self-check suite: no arguments, no result; each reports through the
// check counters of SelfTest.h.
namespace tevak2 {

void testPackedChunkVertex();
void testDynamicLighting();
void testTextMetrics();
void testReturningPlayerOpening();
void testCoords();
void testRegistries();
void testDecorRegression();
void testChunkWorld();
// The tint and mesh phases that close testFluidMountainFlow.
void testFluidMountainFlowTintAndMesh();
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
void testPlainTextFieldPaste();
void testSnapshotLightRace();
void testSnapshotBorders();
void testPhantomChunkHeal();
void testMeshSchedulerWakesOnEdit();
void testNetDistributedTerrainGeneration();
void testPhysics();
void testSaving();
void testSwordCharge();
void testControllerInputMath();
void testWheeledMovement();
void testPlayerSlide();
void testGameModes();
void testDifficulty();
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
void testJadeTutorial();
void testMobAiIdleLife();
// Not a table row: the pathfinder and mob AI topic runners run it.
void testMobNavigationGym();
void testPassiveMobStepUp();
void testLeadAndFence();

} // namespace tevak2
