#pragma once

// The saved worlds under the save folder's "saves": whether there is one, and
// the list the world selection screen shows. Main thread, on demand only: the
// list reads every level file and decodes every thumbnail.

#include "render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tevak2 {

namespace rhi {
class Device;
}

struct WorldEntry {
    std::string path; // the saves folder, a slash, then the folder name
    std::string name; // the level's world name, else the folder name
    int32_t gamemode = 0;
    float playTime = 0.0f;
    int32_t lastBiome = -1;
    std::filesystem::file_time_type modified = std::filesystem::file_time_type::min(); // min: none
    Texture thumbnail;
    bool hasThumbnail = false;
    // Why the level file could not be read; empty when it was. Such a world is
    // listed under its folder name so that the player can act, and is not opened.
    std::string problem;
};

// Some folder directly inside "saves" holds an entry named "level.dat".
bool anyWorldExists();
// Every folder holding a level file, newest first, then by name; those whose
// level file is refused, and folders or links that cannot be looked into,
// carry the reason in problem.
std::vector<WorldEntry> scanWorlds(rhi::Device& device);

// The same over a given saves folder.
bool anyWorldExistsIn(const std::string& savesFolder);
std::vector<WorldEntry> scanWorldsIn(const std::string& savesFolder, rhi::Device& device);

} // namespace tevak2
