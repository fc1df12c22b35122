#pragma once

// Which music plays: the installation's music library, the menu music of the
// boot shell and the music of the world being played. Both choices do nothing
// in a capture run.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

struct Args;
class AudioManager;
class MusicPlayer;
class Dimension;
class FractalJourney;
enum class DimId : uint8_t;

// Sorted full paths of the music files the installation carries.
std::vector<std::string> musicLibraryFiles();
// The same over a music folder laid out as the installation's: its own files but
// the herocard theme, and the shared tracks found in their places.
std::vector<std::string> musicLibraryFiles(const std::string& folder);

struct MenuMusic {
    const Args& args;
    AudioManager& audio;
    MusicPlayer& music;
    bool& playing; // the session's menu-music-playing flag
    std::string herocardTheme;
    std::string whitespaceTheme;
};

// onlyWhenSilent: start only when no menu music plays.
void setMenuMusic(MenuMusic& menu, int bootShell, bool onlyWhenSilent);

struct MusicChoice {
    const Args& args;
    AudioManager& audio;
    MusicPlayer& music;
    const FractalJourney& journey;
    int& fractalTrack; // -1 none, 0 or 1
    uint8_t& lastBiome;
};

struct MusicPlace {
    DimId dim;
    Dimension* dimension = nullptr; // the active dimension, when it exists
    glm::vec3 playerPos{0.0f};
    bool speedrun = false;
    int theme = 0; // 1..4 boss themes, 5 storm, 0 none
};

void chooseMusic(MusicChoice& choice, const MusicPlace& place, bool fight, bool whitespace);

// The Fractal dimension's two tracks, under "music/"; the theme tracks are the boss cue files.
extern const char* const kFractalTracks[2];

} // namespace tevak2
