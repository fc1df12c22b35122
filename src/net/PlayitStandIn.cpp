// No-op bodies of the tunnelling agent until the online services land.

#include "net/Playit.h"

namespace tevak2::playit {

bool installed()
{
    return false;
}

bool launchInteractive()
{
    return false;
}

bool openDashboard()
{
    return false;
}

} // namespace tevak2::playit
