#pragma once

// Starting the small games and the emulator entry from the main menu's extras,
// and starting a new copy of the game. Each program runs detached in its own
// folder with no arguments and its output discarded; the game never waits for it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

struct ExtraGame {
    int32_t action;           // the main-menu action that starts it
    const char* executable;   // file name of the program
    const char* title;        // name used in messages
    const char* assetFolder;  // folder of the last two candidate places
};

constexpr int kExtraGameCount = 5;
extern const ExtraGame kExtraGames[kExtraGameCount];

// The folders searched for a program.
struct ExtraSearchDirs {
    std::string exeDir;   // the running executable's folder
    std::string baseDir;  // the installation's base folder
    std::string assetDir; // the asset folder
};
ExtraSearchDirs defaultExtraSearchDirs();

// Where a program was found: run "./file" from the absolute folder.
struct ExtraLocation {
    std::string folder;
    std::string file;
};

// The first candidate place holding the program as a regular file: the extras
// folder beside the game, the base folder, then the asset folder's "../../NAME"
// with "bin/EXE" and then "EXE".
std::optional<ExtraLocation> findExtra(const ExtraGame& game, const ExtraSearchDirs& dirs);

// Starts folder/file with the working directory set to folder and the given
// arguments, in a session of its own, its input and output on /dev/null, without
// a shell; true when the program was started.
bool spawnDetached(const std::string& folder, const std::string& file, const std::vector<std::string>& args = {});

// Logs what it does; a program not found or not started gives a warning.
bool launchExtraFrom(const ExtraGame& game, const ExtraSearchDirs& dirs);
void launchExtra(const ExtraGame& game);

// A new copy of the program at path (made absolute), started from its folder;
// false when it is not a regular file or could not be started.
bool restartCurrentExecutable(const std::string& path);

} // namespace tevak2
