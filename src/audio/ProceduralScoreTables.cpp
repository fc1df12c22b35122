/*
 * Constant data the score is composed from. A theme's palette row gives a root and a row of
 * kScales, while progressions and motifs hold scale degrees rather than notes, so the same figures
 * fit any key. In theme 0, with root 50 and the major row, degree 4 is 7 semitones up, MIDI note
 * 57. Motifs also use -1 and 7, degrees just outside the seven of a row. The header has to be
 * included here: its extern declarations give these const arrays external linkage.
 */
#include "audio/ProceduralScoreTables.h"

namespace tevak2::score {

// One row per theme: root, scale, tempo, arpeggio level, bell level, pad doubling.
const std::array<Palette, 14> kPalettes = {{
    {50, 0, 76, 0.75f, 0.15f, 0.7f},
    {40, 4, 112, 0.25f, 0.18f, 0.9f},
    {47, 1, 58, 0.35f, 0.65f, 0.4f},
    {53, 0, 94, 0.85f, 0.25f, 0.65f},
    {50, 3, 72, 0.9f, 0.4f, 0.65f},
    {48, 1, 68, 0.5f, 0.5f, 0.5f},
    {55, 3, 74, 0.8f, 0.3f, 0.65f},
    {46, 0, 70, 0.4f, 0.15f, 0.9f},
    {49, 3, 66, 0.6f, 0.75f, 0.5f},
    {48, 1, 90, 0.65f, 0.15f, 0.55f},
    {45, 2, 84, 0.35f, 0.2f, 0.85f},
    {55, 3, 78, 0.9f, 0.65f, 0.55f},
    {50, 1, 62, 0.6f, 0.6f, 0.7f},
    {51, 3, 80, 0.7f, 0.55f, 0.65f},
}};

// Major, dorian, natural minor, lydian, phrygian, harmonic minor.
const std::array<std::array<int, 7>, 6> kScales = {{
    {0, 2, 4, 5, 7, 9, 11},
    {0, 2, 3, 5, 7, 9, 10},
    {0, 2, 3, 5, 7, 8, 10},
    {0, 2, 4, 6, 7, 9, 11},
    {0, 1, 3, 5, 7, 8, 10},
    {0, 2, 3, 5, 7, 8, 11},
}};

// Chord-root degrees, one per two bars.
const std::array<std::array<int, 8>, 4> kProgressions = {{
    {0, 5, 3, 1, 4, 2, 3, 4},
    {0, 2, 3, 0, 5, 1, 4, 0},
    {5, 3, 0, 4, 1, 3, 4, 0},
    {0, 3, 5, 2, 3, 1, 4, 0},
}};

// Melody degrees of the eight melody slots.
const std::array<std::array<int, 8>, 8> kMotifs = {{
    {4, 2, 1, 0, 2, 4, 6, 4},
    {2, 4, 5, 4, 1, 2, 0, -1},
    {0, 2, 4, 3, 2, 1, 2, 0},
    {4, 5, 7, 6, 4, 2, 3, 2},
    {2, 1, 0, 4, 5, 4, 2, 1},
    {0, 4, 2, 1, 2, 5, 4, 2},
    {4, 2, 5, 4, 3, 2, 0, 1},
    {2, 3, 4, 6, 5, 4, 2, 0},
}};

// Sixteenth within the bar of slots 0-7; 0-3 play in even bars, 4-7 in odd bars.
const std::array<int, 8> kMelodySlotSteps = {0, 4, 7, 11, 2, 6, 10, 14};

// Melody instrument by theme and movement.
const std::array<std::array<int, 3>, 14> kMelodyInstruments = {{
    {0, 11, 4},
    {9, 11, 12},
    {2, 10, 13},
    {8, 12, 7},
    {1, 4, 2},
    {7, 13, 11},
    {1, 10, 4},
    {3, 12, 0},
    {2, 13, 8},
    {7, 12, 9},
    {3, 9, 11},
    {2, 8, 4},
    {4, 11, 10},
    {0, 13, 12},
}};

// Each row orders the same four values, 0, 2, 4 and 6. Read as scale degrees they are stacked
// thirds: on the major row, 0, 4, 2, 6 gives 0, 7, 4 and 11 semitones.
const std::array<std::array<int, 4>, 4> kArpeggioPatterns = {{
    {0, 4, 2, 6},
    {2, 6, 4, 0},
    {0, 2, 6, 4},
    {4, 0, 2, 6},
}};

// Seconds, by instrument.
const std::array<float, 19> kAttacks = {0.004f, 0.003f, 0.006f, 0.58f,  0.13f,  1.1f,  0.014f,
                                        0.007f, 0.003f, 0.022f, 0.38f,  0.004f, 0.085f, 0.012f,
                                        0.004f, 0.003f, 0.002f, 0.003f, 0.002f};
// Same order as kAttacks, so both tables must change together when an instrument moves. Index 5 is
// the slowest in both, with 1.1 s in and 2.3 s out. Keep the values above zero, since the envelope
// in render divides by a voice's attack and release.
const std::array<float, 19> kReleases = {0.85f, 0.65f, 1.4f, 1.5f,  0.42f, 2.3f, 0.22f,
                                         1.1f,  0.45f, 0.55f, 1.6f, 0.38f, 0.22f, 0.32f,
                                         0.09f, 0.16f, 0.13f, 0.24f, 0.6f};

// One name per palette row; dimension 14 wraps to row 0. A missing entry would still compile and
// leave a null pointer at the end.
const std::array<const char*, 14> kThemeNames = {
    "Where the Light Returns",
    "Embers Remember",
    "The Distance Between Stars",
    "A Small Impossible Joy",
    "Jade in the Rain",
    "Velvet Afterimages",
    "Above the Weather",
    "All That We Carry",
    "Prismatic Tides",
    "A Crooked Little Waltz",
    "Under the Stone",
    "Chicken Stars at Dawn",
    "Blue Leaves, Quiet Footsteps",
    "Postcards from Rovedurar",
};

// Rows follow kThemeNames. The first title repeats the theme name except in rows 1 and 12, so
// renaming a theme usually means editing both tables.
const std::array<std::array<const char*, 3>, 14> kTrackNames = {{
    {"Where the Light Returns", "Paper Kites at Sundown", "The Long Way Home"},
    {"Cathedral of Teeth", "Furnace Choir", "The Last Trumpet"},
    {"The Distance Between Stars", "No One Answers", "Event Horizon"},
    {"A Small Impossible Joy", "Brass on the Moon", "Saturday Forever"},
    {"Jade in the Rain", "Porcelain Rivers", "Lanterns over Glass"},
    {"Velvet Afterimages", "Midnight Frequency", "Loose Change on Venus"},
    {"Above the Weather", "Cloud Cathedral", "Air Letters"},
    {"All That We Carry", "The Flood Remembers", "Safe Harbor"},
    {"Prismatic Tides", "Impossible Clockwork", "Splintered Sunlight"},
    {"A Crooked Little Waltz", "Bad Plumbing Big Band", "The Sewer King"},
    {"Under the Stone", "Iron Vespers", "Run from the Walls"},
    {"Chicken Stars at Dawn", "Little Wings Big Sky", "Soft Constellations"},
    {"Blue Leaves Quiet Footsteps", "Moss and Moonlight", "The Trees Are Listening"},
    {"Postcards from Rovedurar", "Break the Multiverse", "Exit Through Tomorrow"},
}};

} // namespace tevak2::score
