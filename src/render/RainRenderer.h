#pragma once

// Rain and snow. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class RainRenderer {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
