#pragma once

// The outside desktop programs the game starts: the tunnelling agent that lets
// a direct host be reached from outside (found, started in a terminal, its
// tunnel page opened), the system's opener for URLs and folders, and the
// player's own emulator for a chosen ROM. On macOS these are the system's own
// programs; elsewhere the freedesktop opener and the first file chooser and
// terminal found on the search path. Every program gets its arguments one by
// one, never through a shell. Main thread only; stores and logs nothing.

#include <string>
#include <vector>

namespace tevak2::playit {

enum class NesLaunchResult : int { Started = 0, InvalidRom = 1, LaunchFailed = 3 };

// The desktop's programs as the commands they start with; empty where the
// desktop has none.
struct DesktopPrograms {
    std::vector<std::string> opener;   // followed by a URL, file or folder
    std::vector<std::string> terminal; // followed by the program to run in a new window
    std::vector<std::string> chooser;  // the whole ROM chooser; prints the chosen path
};
// Looked up afresh on every call (the search path may change).
DesktopPrograms desktopPrograms();
// What to install where the desktop lacks a program, for the player to read.
const char* openerMissingText();
const char* terminalMissingText();
const char* chooserMissingText();

// Full path of the agent program; empty when none is found.
std::string agentPath();
bool installed();
bool launchInteractive();
bool openUrl(const char* target);
bool openDashboard();
// Blocks while the system's file chooser is open; empty when cancelled or
// when there is no chooser (desktopPrograms tells the two apart).
std::string chooseNesRom();
bool isNesRomPath(const std::string& path);
NesLaunchResult launchNesRom(const std::string& path);

} // namespace tevak2::playit
