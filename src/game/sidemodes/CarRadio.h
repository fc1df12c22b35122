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

RadioStationBank buildRadioBank(const std::vector<std::string>& musicFiles);

int radioAdvance(const RadioStationBank& bank, int station, int dir);
std::string radioStationName(const RadioStationBank& bank, int station);
bool radioStationIsChiptune(const RadioStationBank& bank, int station);

} // namespace tevak2
