#pragma once

// The skin creator. Declared with no effect until the feature screens land.

#include <string>

namespace tevak2 {

struct PlayerSkin;

namespace rhi {
class Device;
}

class SkinCreatorScreen {
public:
    bool init(rhi::Device& device);
    // Opens the creator on the player's skin.
    void open(const PlayerSkin& skin);
    // Loads a dropped picture into the creator; false, with the reason, when it is no usable skin.
    bool importPng(const std::string& path, std::string& error);
};

} // namespace tevak2
