#pragma once

// What each game of a test that plays several game processes at once needs: a
// clock for its deadlines, a home of its own with its player's name, the
// small window's options, and a log read back whole.

#include "server/Args.h"
#include "settings/Settings.h"
#include "support/PlayWindow.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline double processClock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// This process's own saves and settings, with the given player name.
inline void playerHome(const std::filesystem::path& root, const char* name)
{
    const std::filesystem::path home = root / name;
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    tevak2::Settings settings;
    settings.playerName = name;
    settings.gameModeHints = false;
    settings.save();
}

inline tevak2::Args playWindowArgs(int renderDistance)
{
    tevak2::Args args;
    usePlayWindow(args);
    args.vsync = false;
    args.mute = true;
    args.rd = renderDistance;
    return args;
}

inline std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace testsupport
