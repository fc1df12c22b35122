#pragma once

// Decals on block faces. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class DecalRenderer {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
