/*
 * Declares the read-only tables that composing and rendering share, with sizes fixed in the types
 * so that a row too many fails to compile.
 */
#pragma once

// Composition and instrument tables of the procedural score.

#include <array>

namespace tevak2::score {

struct Palette {
    int root; // MIDI note
    // Row of kScales, 0 to 5.
    int scale;
    int tempo; // beats per minute
    float arpeggio;
    float bell;
    float doubling;
};

extern const std::array<Palette, 14> kPalettes;
extern const std::array<std::array<int, 7>, 6> kScales;
extern const std::array<std::array<int, 8>, 4> kProgressions;
extern const std::array<std::array<int, 8>, 8> kMotifs;
extern const std::array<int, 8> kMelodySlotSteps;
extern const std::array<std::array<int, 3>, 14> kMelodyInstruments;
extern const std::array<std::array<int, 4>, 4> kArpeggioPatterns;
// Indexed by the number of ProceduralScore::Instrument, so its 19 entries must match
// kInstrumentCount.
extern const std::array<float, 19> kAttacks;
extern const std::array<float, 19> kReleases;
extern const std::array<const char*, 14> kThemeNames;
extern const std::array<std::array<const char*, 3>, 14> kTrackNames;

} // namespace tevak2::score
