#pragma once

// The tunnelling agent that lets a direct host be reached from outside. Declared
// with no effect until the online services land: the agent is never found.

#include <string>

namespace tevak2::playit {

inline bool installed()
{
    return false;
}
inline bool launchInteractive()
{
    return false;
}
inline bool openDashboard()
{
    return false;
}

} // namespace tevak2::playit
