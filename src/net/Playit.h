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

// The NES emulator block's ROM: a file chosen with the system's chooser (empty:
// cancelled or no chooser) and opened with the player's own emulator.
enum class NesLaunchResult { Launched, NeedEmulator, Failed };
inline std::string chooseNesRom()
{
    return {};
}
inline NesLaunchResult launchNesRom(const std::string& path)
{
    return NesLaunchResult::Failed;
}

} // namespace tevak2::playit
