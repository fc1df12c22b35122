#pragma once

// Which effect a block's sound material makes when it breaks, is stepped on or
// is placed. Pure tables, shared by the world (which names the sounds it
// raises) and the sound bank.

#include "world/SoundId.h"

#include <cstdint>

namespace tevak2 {

enum class SfxMaterial : uint8_t; // block/BlockRegistry.h

SoundId breakSoundFor(SfxMaterial material);
// The lowest bit of `alternate` picks the second take of grass, stone, wood and sand.
SoundId stepSoundFor(SfxMaterial material, int alternate = 0);
SoundId placeSoundFor(SfxMaterial material);

} // namespace tevak2
