#pragma once

// Themes composed as Standard MIDI File bytes in memory: a 32-bar theme of five
// parts for a dimension and biome, and the fixed menu themes of the boot shells.
// Pure: equal arguments give byte-identical files.

#include <cstdint>
#include <vector>

namespace tevak2::Chiptune {

std::vector<uint8_t> generate(uint32_t seed);
// `dimension` is used modulo 10; biome 255 means none.
std::vector<uint8_t> generateTheme(uint32_t seed, uint8_t dimension, bool dream, uint8_t biome = 255);
std::vector<uint8_t> generateMenu();
// Boot shells 3 to 7 have their own theme; every other value the default one.
std::vector<uint8_t> generateMenuTheme(int shell);

// One channel event at an absolute tick.
struct Ev {
    uint32_t tick;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// The format 0 file of the events (stably sorted by tick) at the tempo (µs per quarter).
std::vector<uint8_t> finishSmf(std::vector<Ev> events, uint32_t tempo, const uint8_t (&programs)[4]);
void pushVarLen(std::vector<uint8_t>& out, uint32_t value);
void pushU32(std::vector<uint8_t>& out, uint32_t value);

} // namespace tevak2::Chiptune
