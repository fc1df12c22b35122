#pragma once

// The staging rules of the session start that a command line sets.

#include <cstdint>
#include <optional>

namespace tevak2 {

class Weather;
struct Args;

// "--forget-host-pin ADDRESS" with no "--join": forgets that address's pinned
// host identity, says on standard output what it did, and the run ends there
// (0: forgotten; 1: none was pinned, or the pins could not be written).
std::optional<int> forgetHostPinAlone(const Args& args);

// The day clock a "--time" value starts at: its fractional part, or 0.3 when negative.
float startTimeOfDay(float time);
// "--rain": a spell of rain with 30 s left, run on for 18 s of weather (the day
// clock with it) so the first frames already show it falling.
void stageRain(Weather& weather);

// The flora system's random state for a world: the seed XOR 0xF10A17, never 0.
uint32_t floraSeedFor(uint32_t worldSeed);

} // namespace tevak2
