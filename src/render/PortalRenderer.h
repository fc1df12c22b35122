#pragma once

// Portal surfaces and their views. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class PortalRenderer {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
