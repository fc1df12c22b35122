#pragma once

// Mobs, dropped items and held items. Declared with no effect until the mob
// renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}
class Texture;

class MobRenderer {
public:
    bool init(rhi::Device& device) { return true; }
    void setItemAtlas(const Texture& atlas) {}
};

} // namespace tevak2
