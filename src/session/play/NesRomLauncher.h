#pragma once

// The NES emulator block's ROM: a file chosen with the desktop's chooser and
// opened with the player's own emulator (the program the desktop opens ".nes"
// files with), through the desktop programs of net/Playit.h.

#include <string>

namespace tevak2 {

enum class NesLaunchResult { Launched, NeedEmulator, Failed };

// Empty: cancelled or no chooser.
std::string chooseNesRom();
NesLaunchResult launchNesRom(const std::string& path);
// The chat line after the player used the block: the chosen path (empty when
// none) and, for a chosen one, how its launch went.
std::string nesRomLine(const std::string& rom, NesLaunchResult result);

} // namespace tevak2
