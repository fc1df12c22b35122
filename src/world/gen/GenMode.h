#pragma once

#include <cstdint>

namespace tevak2 {

// Which generator fills a dimension's chunks. Stored by number; any value
// above Crucible generates as Overworld.
enum class GenMode : uint8_t {
    Overworld = 0,
    Inferno = 1,
    Second = 2,
    RevavAri = 3,
    Jade = 4,
    Weed = 5,
    Skyblock = 6,
    NoahsArk = 7,
    Fractal = 8,
    Poop = 9,
    Skygrid = 10,
    Superflat = 11,
    Dungeon = 12,
    Cirrus = 13,
    Zodazed = 14,
    JorvPocket = 15,
    Crucible = 16,
};

} // namespace tevak2
