#pragma once

// The car radio. Declared with no effect until the side modes land.

#include <string>
#include <vector>

namespace tevak2 {

// The stations the car radio tunes through.
struct RadioStationBank {
    std::vector<std::string> stations;
};

inline RadioStationBank buildRadioBank(const std::vector<std::string>& musicFiles)
{
    return {};
}

} // namespace tevak2
