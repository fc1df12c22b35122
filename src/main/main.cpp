/*
 * Picks what the process does: a run mode that yields a status ends it with that code, otherwise
 * the game starts.
 */
#include "main/Args.h"
#include "main/GameLoop.h"
#include "main/RunModes.h"
#include "util/selftest/SelfTest.h"
#include "util/selftest/TopicRunners.h"

using namespace tevak2;

int main(int argc, char** argv)
{
    applyDeepLink(argc, argv);
    if (auto status = runModeOption(argc, argv, {runSelfTests, runLightingTests, runCraftingTests, runPathfinderTests, runMobAiTests}))
        return *status;
    return runGame(parseArgs(argc, argv));
}
