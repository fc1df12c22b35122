#pragma once

// The level record of a world save and its file. Declared with no effect until
// the level file lands: nothing is read or written.

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

struct LevelData {
    uint32_t seed = 1337;
    uint8_t genMode = 0;
    std::string superflatText = "bedrock:1,dirt:3,grass:1";
    uint8_t superflatBiome = 2;
    bool dodivuvEnabled = true; // the story-town switch of the world
    bool keepItemsOnDeath = true;
    std::array<uint64_t, 2> achievements{};
    std::array<std::array<uint32_t, 10>, 32> dungeonKills{};
};

inline bool loadLevel(const std::string& path, LevelData& out)
{
    return false;
}

inline bool saveLevel(const std::string& path, const LevelData& level)
{
    return false;
}

} // namespace tevak2
