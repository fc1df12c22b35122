#pragma once

// Runners of fixed groups of suites, one per "--selftest-<topic>" option: zeroed
// counters, an optional banner, the group in order, the summary line; 0 when no
// check failed, else 1.

#include "selftest/SelfTest.h"

namespace tevak2 {

// The suites of three topics, in run order.
extern const SelfTestRow kDimensionExpansionTopic[];
extern const int kDimensionExpansionTopicCount;
extern const SelfTestRow kNetworkTopic[];
extern const int kNetworkTopicCount;
extern const SelfTestRow kMenuTopic[];
extern const int kMenuTopicCount;

// One group run as every runner runs it: counters from 0, the banner when
// there is one, the rows in order, the summary; 1 when a check failed.
int runTopicGroup(const char* banner, const SelfTestRow* rows, int count);

int runLightingTests();
int runCraftingTests();
int runPathfinderTests();
int runMobAiTests();
int runSecondTests();
int runAchievementTests();
int runToskoTests();
int runDodivuvTests();
int runDimensionExpansionTests();
int runZodazedTests();
int runNetworkTests();
int runSessionFeatureTests();
int runZuvovozTests();
int runControllerInputTests();
int runAveldraTests();
int runExpansionTests();
int runMusicTests();
int runMenuTests();
int runEngineUpgradeTests();
int runPhysicsEffectsTests();
int runProgressionTests();
int runAdventureJournalTests();
int runTextureTests();
int runSavingTests();
int runStrongholdTests();
int runFishingTests();
int runAnimalTests();
int runRiverGraphTests();
int runCirrusTests();
int runTntTests();

} // namespace tevak2
