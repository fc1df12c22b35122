// The soundtrack tables. Declared with the library files only until the music
// player lands.

#include "audio/MusicPlayer.h"

namespace tevak2::rovedurar {

const SoundtrackEntry tracks[kTrackCount] = {
    {"", "rovedurar/shared_pockets_of_light.mp3"},
    {"", "rovedurar/shared_kettle_hill_morning.mp3"},
    {"", "rovedurar/shared_the_long_way_round.mp3"},
    {"", "rovedurar/shared_moth_radio.mp3"},
    {"", "rovedurar/shared_saturday_never_ends.mp3"},
    {"", "rovedurar/shared_faraway_kitchen_lights.mp3"},
    {"", "rovedurar/shared_weather_over_nowhere.mp3"},
};

} // namespace tevak2::rovedurar
