#pragma once

// The car radio: "RADIO OFF", one station per music file and a last station
// that plays the game's generated music.

#include <string>
#include <vector>

namespace tevak2 {

// Station 0 is off, 1..n the files in order, n + 1 the generated music.
struct RadioBank {
    std::vector<std::string> paths;
    std::vector<std::string> names;
};

RadioBank buildRadioBank(const std::vector<std::string>& paths);
int radioStationCount(const RadioBank& bank);
std::string radioStationName(const RadioBank& bank, int station);
bool radioStationIsChiptune(const RadioBank& bank, int station);
int radioAdvance(const RadioBank& bank, int station, int step);

} // namespace tevak2
