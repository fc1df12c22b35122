#pragma once

// The staging's search for a first column around the origin.

#include <algorithm>
#include <cstdlib>

namespace tevak2 {

// Rings r = from, from + step, ... radius; on a ring z outer, x inner; first
// hit wins. Without one the answer is (0, 0) and false.
template <typename Test>
bool stagedRingSearch(int from, int radius, int step, Test test, int& outX, int& outZ)
{
    for (int r = from; r <= radius; r += step)
        for (int z = -r; z <= r; z += step) {
            const bool edgeRow = std::abs(z) == r;
            for (int x = -r; x <= r; x += edgeRow ? step : std::max(2 * r, step))
                if (test(x, z)) {
                    outX = x;
                    outZ = z;
                    return true;
                }
        }
    outX = 0;
    outZ = 0;
    return false;
}

} // namespace tevak2
