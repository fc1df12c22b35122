#pragma once

// Runners of fixed groups of suites, one per "--selftest-<topic>" option: zeroed
// counters, an optional banner, the group in order, the summary line; 0 when no
// check failed, else 1.
namespace tevak2 {

int runLightingTests();
int runCraftingTests();
int runPathfinderTests();
int runMobAiTests();
int runSecondTests();
int runAchievementTests();
int runToskoTests();
int runDodivuvTests();
int runAveldraTests();
int runFishingTests();

} // namespace tevak2
