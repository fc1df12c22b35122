#pragma once

// The car radio. Declared with no effect until the side modes land.

#include <string>
#include <vector>

namespace tevak2 {

// The stations the car radio tunes through; station 0 is off, station n plays
// stations[n - 1].
struct RadioStationBank {
    std::vector<std::string> stations;
};

inline RadioStationBank buildRadioBank(const std::vector<std::string>& musicFiles)
{
    return {};
}

inline int radioAdvance(const RadioStationBank& bank, int station, int dir)
{
    return 0;
}
inline std::string radioStationName(const RadioStationBank& bank, int station)
{
    return "RADIO OFF";
}
inline bool radioStationIsChiptune(const RadioStationBank& bank, int station)
{
    return false;
}

} // namespace tevak2
