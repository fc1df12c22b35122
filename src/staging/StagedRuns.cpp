/*
 * Fills one SessionStaging record with plain function pointers to the staging steps, so whoever
 * holds the record can run captures, demos and checks through its members without naming these
 * functions; no state is kept here.
 */
#include "staging/StagedRuns.h"

#include "staging/BenchmarkRun.h"
#include "staging/CaptureStaging.h"
#include "staging/DemoStage.h"
#include "staging/NetworkChecks.h"
#include "staging/RunReports.h"
#include "staging/StartScreen.h"
#include "staging/StartupChecks.h"

namespace tevak2 {

SessionStaging stagedRuns()
{
    SessionStaging staging;
    staging.capturePose = stageCapture;
    staging.startupChecks = runStartupChecks;
    staging.startScreen = stageStartScreen;
    staging.tornado = stageTornado;
    staging.afterNetworkStart = stageSessionStartScenes;
    staging.networkChecks = networkChecks;
    staging.runEndReports = runEndReports;
    staging.benchmarkPass = benchmarkPass;
    staging.firstPass = stageTravelPreview;
    return staging;
}

} // namespace tevak2
