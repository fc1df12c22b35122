#pragma once

// The off-screen target and its post effects. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class PostFX {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
