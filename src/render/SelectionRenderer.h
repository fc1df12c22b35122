#pragma once

// The block outline, crack stages and ghost block. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class SelectionRenderer {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
