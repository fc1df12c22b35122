#pragma once

// Music files, SoundFont MIDI, cues and the live score. Declared with no effect
// until the music player lands: nothing plays.

#include "audio/ProceduralScore.h"

#include <cstddef>
#include <string>

namespace tevak2 {

// A soundtrack file: its title and its path under the "music/" asset folder.
struct SoundtrackEntry {
    const char* title;
    const char* file;
};

namespace rovedurar {
constexpr size_t kTrackCount = 7;
extern const SoundtrackEntry tracks[kTrackCount];
} // namespace rovedurar

class MusicPlayer {
public:
    bool playFile(const std::string& path) { return false; }
    void playCue(const std::string& path) {}
    void playProcedural(const ProceduralScore::Context& context) {}
    void scheduleTransition(float seconds, const std::string& path) {}
    bool loadSoundFont(const std::string& path) { return false; }
    void stop() {}
    bool playing() const { return false; }
};

} // namespace tevak2
