#pragma once

// A 64 x 64 player skin and the skin library. Declared with no effect until
// skins land: nothing is read or stored.

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

struct PlayerSkin {
    std::array<uint8_t, 64 * 64 * 4> pixels{};
    bool slim = false;

    struct Stored {
        bool ok = false;
        std::string path;
        std::string error;
    };

    static PlayerSkin makeDefault() { return {}; }
    static std::string libraryPath(const std::string& fileName) { return fileName; }
    static bool loadPng(const std::string& path, PlayerSkin& out, std::string& error)
    {
        error = "skins are not available in this build";
        return false;
    }
    static Stored saveToLibrary(const PlayerSkin& skin) { return {false, {}, "skins are not available in this build"}; }
    void normalizeBaseAlpha() {}
};

} // namespace tevak2
