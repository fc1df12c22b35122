#pragma once

// Distant terrain beyond the streamed chunks. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class FarTerrain {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
