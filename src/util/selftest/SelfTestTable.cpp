/*
 * Ties test names to the functions that run them, in one constant array with its length beside it.
 * Each row pairs a text with a function called without arguments, so code that walks the rows by
 * index or looks for a name needs no knowledge of the single suites. A new test needs a
 * declaration from one of the included headers and a row here; the length follows by itself.
 */
#include "util/selftest/InventoryScreenTestAccess.h"
#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

namespace tevak2 {

// The text need not equal the function's name: testFluidMountainFlow runs
// testFluidMountainFlowTintAndMesh, and player.slide runs testPlayerSlide. A static method fits
// too, as the tooltip row shows. A const array at namespace scope is private to its source file
// unless an extern declaration comes before it, so the header with that declaration has to be
// included above.
const SelfTestRow kSelfTests[] = {
    {"testSwordCharge", testSwordCharge},
    {"testPackedChunkVertex", testPackedChunkVertex},
    {"testDynamicLighting", testDynamicLighting},
    {"testTextMetrics", testTextMetrics},
    {"testReturningPlayerOpening", testReturningPlayerOpening},
    {"testCoords", testCoords},
    {"testWhitespaceHudDissolution", testWhitespaceHudDissolution},
    {"testRegistries", testRegistries},
    {"testChunkWorld", testChunkWorld},
    {"testFluidMountainFlow", testFluidMountainFlowTintAndMesh},
    {"testOhioBiome", testOhioBiome},
    {"testOverworldCavesAndAnthills", testOverworldCavesAndAnthills},
    {"testWhitespaceBiome", testWhitespaceBiome},
    {"testWorldGenShape", testWorldGenShape},
    {"testMacroWorldgenV16", testMacroWorldgenV16},
    {"testOverworldV21Revamp", testOverworldV21Revamp},
    {"testOverworldV22Features", testOverworldV22Features},
    {"testTransparentMeshOrder", testTransparentMeshOrder},
    {"testRiverGraph", testRiverGraph},
    {"testLighting", testLighting},
    {"testGenFluidSeeds", testGenFluidSeeds},
    {"testGraphicsPreset", testGraphicsPreset},
    {"testVulkanDevicePolicy", testVulkanDevicePolicy},
    {"testChunkArenaReclaimsEmptySlabs", testChunkArenaReclaimsEmptySlabs},
    {"testOcclusionCulling", testOcclusionCulling},
    {"testDensityTerrain", testDensityTerrain},
    {"testPaletteSection", testPaletteSection},
    {"testSectionMemory", testSectionMemory},
    {"testCrossChunkLighting", testCrossChunkLighting},
    {"testRelightQueue", testRelightQueue},
    {"testIncrementalLightingMatchesFull", testIncrementalLightingMatchesFull},
    {"testIncrementalCrossChunkLightingMatchesFull", testIncrementalCrossChunkLightingMatchesFull},
    {"testChatEditing", testChatEditing},
    {"testPlainTextFieldPaste", testPlainTextFieldPaste},
    {"testSnapshotLightRace", testSnapshotLightRace},
    {"testSnapshotBorders", testSnapshotBorders},
    {"testPhantomChunkHeal", testPhantomChunkHeal},
    {"testMeshSchedulerWakesOnEdit", testMeshSchedulerWakesOnEdit},
    {"testNetDistributedTerrainGeneration", testNetDistributedTerrainGeneration},
    {"testPhysics", testPhysics},
    {"testWheeledMovement", testWheeledMovement},
    {"testCrafting", testCrafting},
    {"testSaving", testSaving},
    {"testGameModes", testGameModes},
    {"testDifficulty", testDifficulty},
    {"testInvOps", testInvOps},
    {"player.slide", testPlayerSlide},
    {"inventoryScreen.tooltipText", InventoryScreenTestAccess::tooltipText},
    {"testFarTerrain", testFarTerrain},
    {"testFarTerrainCoverage", testFarTerrainCoverage},
    {"testViewBobbing", testViewBobbing},
};

// This division works because kSelfTests is a real array here, giving its 51 rows; on a pointer it
// would give something else.
const int kSelfTestCount = static_cast<int>(sizeof kSelfTests / sizeof kSelfTests[0]);

} // namespace tevak2
