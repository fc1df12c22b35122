#pragma once

// The outside desktop programs the game starts: the tunnelling agent that lets
// a direct host be reached from outside (found, started in a terminal, its
// tunnel page opened), the system's opener for URLs and folders, and the
// player's own emulator for a chosen ROM. Main thread only; stores and logs nothing.

#include <string>

namespace tevak2::playit {

enum class NesLaunchResult : int { Started = 0, InvalidRom = 1, LaunchFailed = 3 };

// Full path of the agent program; empty when none is found.
std::string agentPath();
bool installed();
bool launchInteractive();
bool openUrl(const char* target);
bool openDashboard();
// Blocks while the system's file chooser is open; empty when cancelled.
std::string chooseNesRom();
bool isNesRomPath(const std::string& path);
NesLaunchResult launchNesRom(const std::string& path);

} // namespace tevak2::playit
