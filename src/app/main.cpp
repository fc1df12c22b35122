/*
 * Starts the program: it applies a deep link, offers the arguments to the run modes and
 * self-checks, and otherwise reads the command line and runs the game. Each stage may end the
 * program with its own exit status before the next begins.
 */
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "staging/RunModes.h"
#include "staging/StagedRuns.h"
#include "selftest/GelLandingBench.h"
#include "selftest/NetInterop.h"
#include "selftest/SelfTest.h"
#include "selftest/TopicRunners.h"
#include "util/Log.h"

using namespace tevak2;

int main(int argc, char** argv)
{
    // Comes before both readers of the arguments; the warnings it returns are kept until the game
    // is sure to run.
    const std::vector<std::string> dropped = applyDeepLink(argc, argv);
    // These seven are matched by position, so their order must follow the member order of
    // SelfCheckRunners; the rest are set by name and may stand in any order.
    SelfCheckRunners selfChecks{runSelfTests,    runLightingTests,    runCraftingTests, runPathfinderTests, runMobAiTests,
                                runSecondTests,  runAchievementTests};
    selfChecks.tosko = runToskoTests;
    selfChecks.dodivuv = runDodivuvTests;
    selfChecks.dimensions = runDimensionExpansionTests;
    selfChecks.fourest = runZodazedTests;
    selfChecks.net = runNetworkTests;
    selfChecks.session = runSessionFeatureTests;
    selfChecks.zuvovoz = runZuvovozTests;
    selfChecks.controller = runControllerInputTests;
    selfChecks.aveldra = runAveldraTests;
    selfChecks.expansion = runExpansionTests;
    selfChecks.music = runMusicTests;
    selfChecks.menu = runMenuTests;
    selfChecks.engineUpgrades = runEngineUpgradeTests;
    selfChecks.physicsEffects = runPhysicsEffectsTests;
    selfChecks.progression = runProgressionTests;
    selfChecks.journal = runAdventureJournalTests;
    selfChecks.textures = runTextureTests;
    selfChecks.saving = runSavingTests;
    selfChecks.strongholds = runStrongholdTests;
    selfChecks.fishing = runFishingTests;
    selfChecks.animals = runAnimalTests;
    selfChecks.riverGraph = runRiverGraphTests;
    selfChecks.cirrus = runCirrusTests;
    selfChecks.tnt = runTntTests;
    selfChecks.gelBench = runGelBench;
    selfChecks.netInteropHost = runNetInteropHost;
    selfChecks.netInteropClient = runNetInteropClient;
    // An engaged result is the exit status, even when it is 0.
    if (auto status = runModeOption(argc, argv, selfChecks))
        return *status;
    const CommandLine line = readCommandLine(argc, argv);
    if (line.verdict != CommandLineVerdict::Run)
        return answerCommandLine(line);
    // Reached only with the Run verdict. The text goes through "%s" so a percent sign in it is not
    // read as a format.
    for (const std::string& warning : dropped)
        logWarn("%s", warning.c_str());
    warnAboutCommandLine(line);
    return runGame(line.args, {}, stagedRuns());
}
