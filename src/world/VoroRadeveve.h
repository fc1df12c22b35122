#pragma once

// Elemental dungeon runs. Declared with no effect until the machines land.

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

class VoroRadeveve {
public:
    void setFolder(const std::string& folder) {}
    static void setPlayerKills(int slot, const std::array<uint32_t, 10>& kills) {}
};

} // namespace tevak2
