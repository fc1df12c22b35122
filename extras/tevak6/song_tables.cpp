// The song table and the bar patterns the charts are cut from.
#include "songs.h"

// title, opponent, stage, week, theme, bpm, beats, seed, colour
const SongDef SONGS[SONG_COUNT] = {
    {"FIRST STEPS", "ECHO", "BEDROOM BEAT", -1, 0, 100.0f, 64, 0x01060A11u, {126, 216, 255, 0}},
    {"DAYDREAM", "ECHO", "ROOFTOP", 0, 0, 106.0f, 96, 0x01060B22u, {119, 225, 255, 0}},
    {"CROSS TALK", "ECHO", "ROOFTOP", 0, 0, 120.0f, 112, 0x01060C33u, {255, 119, 196, 0}},
    {"AFTERIMAGE", "ECHO", "ROOFTOP", 0, 0, 132.0f, 128, 0x01060D44u, {255, 202, 83, 0}},
    {"NEON NERVE", "GLITCH", "NEON ALLEY", 1, 1, 138.0f, 112, 0x01060E55u, {80, 255, 202, 0}},
    {"FEVER PITCH", "GLITCH", "NEON ALLEY", 1, 1, 150.0f, 128, 0x01060F66u, {255, 83, 219, 0}},
    {"OVERDRIVE", "GLITCH", "NEON ALLEY", 1, 1, 162.0f, 144, 0x01061077u, {255, 229, 76, 0}},
    {"RED STATIC", "THE SHAPE", "DARK ROOM", 2, 2, 124.0f, 120, 0x01061188u, {255, 77, 91, 0}},
    {"WHITE NOISE", "THE SHAPE", "DARK ROOM", 2, 2, 144.0f, 136, 0x01061299u, {238, 238, 238, 0}},
    {"FINAL DREAM", "THE SHAPE", "DARK ROOM", 2, 2, 174.0f, 160, 0x010613AAu, {255, 57, 89, 0}},
};

// One bar of four beats per row, two columns per beat; -1 is a rest.
const int8_t PATTERNS[PATTERN_ROWS][PATTERN_COLUMNS] = {
    {0, 1, 2, 3, 0, 2, 1, 3},
    {0, -1, 0, 1, 2, -1, 2, 3},
    {3, 2, 1, 0, 3, 1, 2, 0},
    {0, 2, 3, 2, 1, 3, 0, 1},
    {1, 1, 2, 3, 2, 0, 3, 0},
    {-1, 0, 1, 0, -1, 2, 3, 2},
    {0, 3, 1, 2, 3, 0, 2, 1},
    {2, -1, 3, 1, 0, 0, 1, 3},
    {0, 1, 3, 1, 2, 3, 0, 2},
    {3, 3, 2, 0, 1, 2, 1, 0},
    {1, 0, 2, 1, 3, 2, 0, 3},
    {0, 2, 0, 3, 1, 3, 1, 2},
};
