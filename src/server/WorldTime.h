#pragma once

// The world's pace, the same for a windowed game and a dedicated host: the cap
// of a simulation step, the autosave period and the time-speed option.

namespace tevak2 {

struct Args;
struct WorldClock;

inline constexpr float kMaxStepLength = 0.0333f; // seconds; a longer frame is simulated as this
inline constexpr double kAutosavePeriod = 45.0;  // seconds of a running world between saves

// The command line's time speed (capped at 1000) and whether the player follows
// it; nothing when the option is not given.
void applyTimeSpeedOption(const Args& args, WorldClock& clock);

} // namespace tevak2
