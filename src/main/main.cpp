#include "main/RunModes.h"
#include "main/Startup.h"
#include "util/selftest/SelfTest.h"
#include "util/selftest/TopicRunners.h"

using namespace tevak2;

int main(int argc, char** argv)
{
    applyDeepLink(argc, argv);
    if (auto status = runModeOption(argc, argv, {runSelfTests, runLightingTests, runCraftingTests}))
        return *status;

    Session session;
    if (auto status = startUp(session, argc, argv))
        return *status;
    // The frame loop is not part of this build yet: the session ends at once.
    shutDown(session);
    return 0;
}
