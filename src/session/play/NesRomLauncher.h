#pragma once

// The NES emulator block's ROM: a file chosen with the system's chooser (empty:
// cancelled or no chooser) and opened with the player's own emulator, through
// the desktop programs of net/Playit.h.

#include <string>

namespace tevak2 {

enum class NesLaunchResult { Launched, NeedEmulator, Failed };

std::string chooseNesRom();
NesLaunchResult launchNesRom(const std::string& path);

} // namespace tevak2
