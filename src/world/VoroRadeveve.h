#pragma once

// Elemental dungeon runs. Declared with no effect until the machines land.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tevak2 {

class VoroRadeveve {
public:
    // One running dungeon: what a save needs to resume it.
    struct Run {
        uint8_t element = 0;
        std::string instanceId;
        int32_t sourceX = 0, sourceY = 0, sourceZ = 0;
    };

    void setFolder(const std::string& folder) {}
    // Back to no runs and no kills.
    void reset() {}
    // Reopens a saved run; its id, 0 when it cannot be resumed.
    uint32_t restore(const Run& saved, uint32_t seed) { return 0; }
    // The run with that id, or null.
    static const Run* runById(uint32_t id) { return nullptr; }
    static void setPlayerKills(int slot, const std::array<uint32_t, 10>& kills) {}
    // The ten kill counters of a player slot (0 to 31).
    static std::array<uint32_t, 10> playerKills(int slot) { return {}; }

    // Exactly 20 ASCII letters or digits: safe as a folder name.
    static bool validInstanceId(std::string_view id)
    {
        if (id.size() != 20)
            return false;
        for (const char c : id) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!letter && !(c >= '0' && c <= '9'))
                return false;
        }
        return true;
    }
};

} // namespace tevak2
