#pragma once

// The rules of one world that commands change and the level file keeps.
// Declared until the game-rule commands land: the record with its defaults.

#include <cstdint>

namespace tevak2 {

struct GameRules {
    bool spawnMobs = true;
    bool freezeTime = false;
    int32_t creativeBlockBreakingSpeed = 4; // ticks of 1/20 s between creative breaks

    bool operator==(const GameRules&) const = default;
};

} // namespace tevak2
