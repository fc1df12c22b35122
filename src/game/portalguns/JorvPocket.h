#pragma once

// Addresses and folders of the pocket worlds the pocket-dimension gun opens.

#include "game/portalguns/JorvSample.h"
#include "world/gen/JorvGenome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// The pocket address of a world seed and a serial; 0 is no pocket, and callers
// that allot addresses move on to the next serial.
uint32_t jorvPocketAddress(uint32_t seed, uint32_t serial);

// The save folder of the pocket with that address, below base; empty when base is.
std::string jorvPocketDirectory(const std::string& base, uint32_t address);

// How the tuned samples lean the next roll (jorvGenomeRoll).
JorvBias jorvTuningBias(const std::vector<JorvSample>& samples);

} // namespace tevak2
