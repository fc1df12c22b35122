#pragma once

// The car radio. Declared with no effect until the side modes land.

#include <string>
#include <vector>

namespace tevak2 {

inline void buildRadioBank(const std::vector<std::string>& musicFiles) {}

} // namespace tevak2
