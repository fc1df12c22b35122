#pragma once

// Blob shadows under entities. Declared with no effect until the renderer lands.

namespace tevak2 {

namespace rhi {
class Device;
}

class BlobShadowRenderer {
public:
    bool init(rhi::Device& device) { return true; }
};

} // namespace tevak2
