#pragma once

// The skin creator. Declared with no effect until the feature screens land.

namespace tevak2 {

namespace rhi {
class Device;
}

class SkinCreatorScreen {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
