#pragma once

// Players drawn from their skins. Declared with no effect until the skin
// renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}
struct PlayerSkin;

class PlayerSkinRenderer {
public:
    bool init(rhi::Device& device) { return true; }
    void setActiveSkin(const PlayerSkin& skin) {}
};

} // namespace tevak2
