#pragma once

#include <cstdint>

namespace tevak2 {

enum class GenMode : uint8_t;

constexpr int kGenModeCount = 17;

// Where a generator's climate (temperature and humidity) comes from.
enum class ClimateSource : uint8_t {
    Overworld,  // the warped noise climate, colder with altitude, with rain shadows
    JorvGenome, // the pocket genome's climate with a little noise
    BiomeStats, // the figures of the biome the generator picked
    PlainNoise, // the unwarped temperature and humidity noise
};

// What sets one generator apart in the code every generator shares.
struct GenModeInfo {
    GenMode mode;
    ClimateSource climate;
    bool overworldSurfaceRule; // its surface height is the river-carved overworld rule
};

// The row of a mode; any value past the table reads as a plain generator with
// the noise climate and the overworld surface rule.
const GenModeInfo& genModeInfo(GenMode mode);

} // namespace tevak2
