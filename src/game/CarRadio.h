#pragma once

// The car radio. Declared with no effect until the side modes land.

#include <string>
#include <vector>

namespace tevak2 {

inline void buildRadioBank(const std::vector<std::string>& musicFiles) {}

// The stations of the car radio; station 0 is off.
struct RadioBank {
    std::vector<std::string> files;
};
inline int radioAdvance(const RadioBank& bank, int station, int dir)
{
    return 0;
}
inline std::string radioStationName(const RadioBank& bank, int station)
{
    return "RADIO OFF";
}
inline bool radioStationIsChiptune(const RadioBank& bank, int station)
{
    return false;
}

} // namespace tevak2
