#pragma once

// The Fractal dimension's backdrop. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class FractalRenderer {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
