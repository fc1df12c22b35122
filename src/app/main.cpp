#include "session/run/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/RunModes.h"
#include "selftest/NetInterop.h"
#include "selftest/SelfTest.h"
#include "selftest/TopicGroups.h"
#include "selftest/TopicRunners.h"

using namespace tevak2;

int main(int argc, char** argv)
{
    applyDeepLink(argc, argv);
    SelfCheckRunners selfChecks{runSelfTests,    runLightingTests,    runCraftingTests, runPathfinderTests, runMobAiTests,
                                runSecondTests,  runAchievementTests};
    selfChecks.tosko = runToskoTests;
    selfChecks.topic = runTopicGroup;
    selfChecks.dodivuv = runDodivuvTests;
    selfChecks.aveldra = runAveldraTests;
    selfChecks.fishing = runFishingTests;
    selfChecks.netInteropHost = runNetInteropHost;
    selfChecks.netInteropClient = runNetInteropClient;
    if (auto status = runModeOption(argc, argv, selfChecks))
        return *status;
    const CommandLine line = readCommandLine(argc, argv);
    if (line.verdict != CommandLineVerdict::Run)
        return answerCommandLine(line);
    return runGame(line.args);
}
