#pragma once

// The skin screens' message at the top centre of every screen, until it expires.

#include <string>

namespace tevak2 {

struct SkinBanner {
    std::string text;
    double until = 0.0;
};

} // namespace tevak2
