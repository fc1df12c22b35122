#include "main/RunModes.h"
#include "main/Startup.h"

using namespace tevak2;

int main(int argc, char** argv)
{
    applyDeepLink(argc, argv);
    if (auto status = runModeOption(argc, argv))
        return *status;

    Session session;
    if (auto status = startUp(session, argc, argv))
        return *status;
    // The frame loop is not part of this build yet: the session ends at once.
    shutDown(session);
    return 0;
}
