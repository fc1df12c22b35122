#pragma once

// The skin library: imported skins stored under their content hash, found
// again by file name. Declared with no effect until the library lands: the
// name is used as it stands and nothing is stored.

#include <string>

namespace tevak2 {

struct PlayerSkin;

struct SkinLibrary {
    // Result of storing a skin in the library.
    struct Stored {
        bool ok = false;
        std::string path;
        std::string error;
    };

    // Where a library file of this name lives.
    static std::string path(const std::string& fileName);
    static Stored save(const PlayerSkin& skin);
};

} // namespace tevak2
