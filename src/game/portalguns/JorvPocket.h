#pragma once

// Addresses and folders of Jorv pocket worlds. Declared with no effect until the
// portal guns land: no address is ever handed out and every pocket shares the
// dimension's own folder.

#include "game/portalguns/JorvSample.h"
#include "world/DimId.h"
#include "world/gen/JorvGenome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// The pocket address for a world seed and a counter; 0 is no address.
uint32_t jorvPocketAddress(uint32_t seed, uint32_t counter);

// The save folder of the pocket with that address.
std::string jorvPocketDirectory(const std::string& worldFolder, uint32_t address);

// How the tuned samples lean a roll (jorvGenomeRoll).
JorvBias jorvTuningBias(const std::vector<JorvSample>& samples);

} // namespace tevak2
