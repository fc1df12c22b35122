#include "main/RunModes.h"
#include "util/Log.h"

using namespace tevak2;

int main(int argc, char** argv)
{
    applyDeepLink(argc, argv);
    if (auto status = runModeOption(argc, argv))
        return *status;

    logError("main: this build has no playable game yet; run it with --selftest");
    return 1;
}
